// The pressure-independent control valve dialog over the shipped PICVs: the path of a new user
// (suggest, select, store), the Dp max, an alternative of another family, and the edit of a
// stored selection (the query and the search the control-valve kinds share: ctrlsearch_test.cpp).
#include "picv_support.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "project/sselctrl.h"

namespace {

std::vector<CDS_SSelPICv*> PicvRecords(CTable* table)
{
    std::vector<CDS_SSelPICv*> records;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
        if (auto* r = dynamic_cast<CDS_SSelPICv*>(p.MP))
            records.push_back(r);
    return records;
}

} // namespace

class IndSelPicvDialogTest : public IndSelPicvTest {
protected:
    // The valve of the view's first row chosen with an actuator, then Select (the confirmation
    // is confirmed); the record stored.
    CDS_SSelPICv* SelectFirst()
    {
        m_pPicvView->SelectRow(0);
        if (!m_pPicvView->GetSelectedActuator() && m_pPicvView->GetActuatorRow(0) >= 0)
            m_pPicvView->OnCellClicked(m_pPicvView->Sheets().GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                                       CRViewSSelCtrl::ActColName, m_pPicvView->GetActuatorRow(0));
        if (!m_pPicv->GetpButtonSelect()->isEnabled())
            return nullptr;
        m_pPicv->GetpButtonSelect()->click();
        const std::vector<CDS_SSelPICv*> records = PicvRecords(CvTable());
        return records.size() == 1 ? records.front() : nullptr;
    }
    void CheckDpMax(const QString& text)
    {
        m_pPicv->GetpGroupDpMax()->GetTitleControl()->click();
        Type(m_pPicv->GetpEditDpMax(), text);
        m_pPicv->GetpEditFlow()->setFocus();
    }
};

TEST_F(IndSelPicvDialogTest, ANewUserSuggestsSelectsAndStoresAValve)
{
    EXPECT_EQ(m_pPicv->GetDlgCaption(), AppServices().LoadLocalizedString(24000));
    EXPECT_EQ(m_pPicv->GetpEditDpMax()->text(), AppServices().LoadLocalizedString(21497));
    EXPECT_FALSE(m_pPicv->GetpEditDpMax()->isEnabled());
    EXPECT_EQ(m_pPicv->GetpEditDp(), nullptr);
    const QStringList names = PicvSuggestFor(QStringLiteral("0.5"));
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
    CDS_SSelPICv* record = SelectFirst();
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->GetQ() * 3600.0, 0.5, 1e-6);
    EXPECT_EQ(record->GetDpMax(), 0.0);
    EXPECT_EQ(record->GetTypeIDPtr().ID, m_pPicv->GetComboHelper()->GetSelID(m_pPicv->GetpComboType()));
    EXPECT_FALSE(record->GetTypeIDPtr().ID.isEmpty());
    EXPECT_EQ(record->GetCtrlType(), m_pPicv->GetSelCtrlType());
    EXPECT_NE(record->GetProductIDPtr().MP, nullptr);
    EXPECT_FALSE(m_pPicv->IsEditMode());
}

TEST_F(IndSelPicvDialogTest, ADpMaxIsGivenToTheViewAndABadOneCountsAsNone)
{
    // The first valve suggested rated for less than the Dp max typed next.
    ASSERT_FALSE(PicvSuggestFor(QStringLiteral("0.5")).isEmpty());
    CDB_ControlValve* low = FirstSuggested();
    ASSERT_NE(low, nullptr);
    m_Undo.push_back([low, was = low->GetDpmax()] { low->SetDpmax(was); });
    low->SetDpmax(40000.0);
    // In Pa, the unit of a new project; Enter in the edit suggests.
    m_pPicvView->Reset();
    m_pPicv->GetpGroupDpMax()->GetTitleControl()->click();
    Type(m_pPicv->GetpEditDpMax(), QStringLiteral("50000"));
    QTest::keyClick(m_pPicv->GetpEditDpMax(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(m_pPicv->GetDpMax(), 50000.0);
    const QStringList names = m_pPicvView->GetNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(m_pPicvView->GetInputs().bDpMaxGiven);
    EXPECT_DOUBLE_EQ(m_pPicvView->GetInputs().dDpMax, 50000.0);
    CSSheet* grid = m_pPicvView->GetValveSheet()->GetSSheetPointer();
    int reds = 0;
    for (int i = 0; i < names.size(); ++i) {
        const int row = m_pPicvView->GetValveRow(i);
        m_pPicvView->SelectRow(i);
        const bool red = quint32(grid->GetForeColor(CRViewSSelCtrl::ColDpMax, row)) == RV_COLOR_ERROR;
        EXPECT_EQ(red, m_pPicvView->GetSelectedProduct() == low) << names[i].toStdString();
        reds += red ? 1 : 0;
    }
    EXPECT_EQ(reds, 1);
    // Not a Dp above 0: Suggest unticks the group and goes on without a Dp max.
    Type(m_pPicv->GetpEditDpMax(), QStringLiteral("0"));
    ASSERT_FALSE(PicvSuggestFor(QStringLiteral("0.5")).isEmpty());
    EXPECT_EQ(m_pPicv->GetpGroupDpMax()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(m_pPicv->GetpEditDpMax()->text(), AppServices().LoadLocalizedString(21497));
    EXPECT_FALSE(m_pPicvView->GetInputs().bDpMaxGiven);
    EXPECT_EQ(m_pPicv->GetDpMax(), 0.0);
    // No flow: 21589 and nothing suggested.
    EXPECT_TRUE(PicvSuggestFor(QStringLiteral("0")).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{21589});
}

TEST_F(IndSelPicvDialogTest, AnAlternativeOfAnotherFamilyFindsItsBodyMaterialsBelow)
{
    // The first family's valves of a body material no other family has; they are gone after
    // the cascade read them: step 1 (any product criteria) offers the others in the no-device
    // dialog.
    CCriteriaComboBox* family = m_pPicv->GetpComboFamily();
    ASSERT_GE(family->count(), 3) << "All and two families";
    Choose(family, 1);
    const QString chosen = m_pPicv->GetComboHelper()->GetSelID(family);
    for (CDB_ControlValve* v : Picvs())
        if (v->GetFamilyIDPtr().ID == chosen) {
            m_Undo.push_back([v, was = v->GetBodyMaterialIDPtr().ID] { v->SetBodyMaterialID(was); });
            v->SetBodyMaterialID(QStringLiteral("BDY_PLASTIC"));
        }
    ShowPicv();
    Choose(family, 1);
    ASSERT_EQ(m_pPicv->GetComboHelper()->GetSelID(family), chosen);
    const QString plastic = m_pPicv->GetpComboMaterial()->currentText();
    ASSERT_FALSE(plastic.isEmpty());
    for (CDB_ControlValve* v : Picvs())
        if (v->GetFamilyIDPtr().ID == chosen)
            SetHidden(v, true);
    NoDevCtrlAnswer accept;
    accept.script = [](CDlgNoDevCtrlFound&) { return true; };
    accept.Arm();
    EXPECT_TRUE(PicvSuggestFor(QStringLiteral("0.5")).isEmpty());
    EXPECT_EQ(accept.seen, 1);
    const QString taken = m_pPicv->GetComboHelper()->GetSelID(family);
    EXPECT_NE(taken, chosen);
    // Below the family the cascade lists what the new family offers, and the posted Suggest
    // finds valves.
    const CDlgSelComboHelperBase::SItemRecord* material =
        m_pPicv->GetComboHelper()->GetItemEntries(m_pPicv->GetpComboMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_FALSE(material->entries.empty());
    EXPECT_LT(m_pPicv->GetpComboMaterial()->findText(plastic), 0) << "the gone family's material";
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pPicvView->GetNames().isEmpty());
}

TEST_F(IndSelPicvDialogTest, AStoredSelectionWithoutDpMaxLoadsDisabledAndSuggests)
{
    ASSERT_FALSE(PicvSuggestFor(QStringLiteral("0.5")).isEmpty());
    CDS_SSelPICv* record = SelectFirst();
    ASSERT_NE(record, nullptr);
    const QString family = record->GetFamilyIDPtr().ID;
    CheckDpMax(QStringLiteral("30000"));
    Type(m_pPicv->GetpEditFlow(), QStringLiteral("2"));
    m_pPicvView->Reset();
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELPICV, record->GetID());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelPICv::kKind);
    EXPECT_TRUE(m_pPicv->IsEditMode());
    EXPECT_NEAR(m_pPicv->GetFlow() * 3600.0, 0.5, 1e-6);
    EXPECT_EQ(m_pPicv->GetpGroupDpMax()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_FALSE(m_pPicv->GetpEditDpMax()->isEnabled());
    EXPECT_EQ(m_pPicv->GetDpMax(), 0.0);
    EXPECT_EQ(m_pPicv->GetComboHelper()->GetSelID(m_pPicv->GetpComboFamily()), family);
    // The posted Suggest ran; it shows "Unknown" again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pPicvView->GetNames().isEmpty());
    EXPECT_EQ(m_pPicv->GetpEditDpMax()->text(), AppServices().LoadLocalizedString(21497));
    // Apply keeps the one record.
    m_pPicv->GetpButtonSelect()->click();
    EXPECT_EQ(PicvRecords(CvTable()).size(), 1u);
}

TEST_F(IndSelPicvDialogTest, ASizeMismatchAsksOnceForTheTechnicalParametersAndEndsTheSearch)
{
    // Only valves of DN 65 and above, too large for the pipe at 1 m3/h: met by Suggest itself,
    // or (of another type, on-off) by step 5 of the search.
    auto* dn65 = dynamic_cast<CDB_StringID*>(DB().Get(QStringLiteral("DN_65")).MP);
    ASSERT_NE(dn65, nullptr);
    const int large = dn65->GetID1().toInt();
    const struct {
        const char* name;
        bool otherType;
    } cases[] = {{"Suggest", false}, {"step 5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoosePicvCtrlType(CDlgIndSelPICv::eCvOnOff);
        if (HasFatalFailure())
            return;
        for (CDB_ControlValve* v : Picvs()) {
            if (v->GetSizeKey() < large)
                SetHidden(v, true);
            else if (c.otherType)
                SetType(v, "PICVTYPE_OTHER");
        }
        ExpectOnlyTheSizeQuestion([this] { return PicvSuggestFor(QStringLiteral("1")); });
        UndoCatalogueChanges();
    }
}

TEST_F(IndSelPicvDialogTest, AUnitChangeRewritesADpMaxAndKeepsUnknown)
{
    // Unchecked: "Unknown" stays.
    m_pPicv->OnUnitChange(0, 0);
    EXPECT_EQ(m_pPicv->GetpEditDpMax()->text(), AppServices().LoadLocalizedString(21497));
    CheckDpMax(QStringLiteral("50000"));
    ASSERT_DOUBLE_EQ(m_pPicv->GetDpMax(), 50000.0);
    // The fixture's TearDown puts the default units back.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    ASSERT_EQ(CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS), QStringLiteral("kPa"));
    m_pPicv->OnUnitChange(0, 0);
    EXPECT_EQ(m_pPicv->GetpEditDpMax()->text(), QStringLiteral("50"));
    auto* unit = qobject_cast<QLabel*>(m_pPicv->GetDlgItem(CDlgIndSelPICv::IDC_STATICDPMAXUNIT));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("kPa"));
    EXPECT_DOUBLE_EQ(m_pPicv->GetDpMax(), 50000.0);
}
