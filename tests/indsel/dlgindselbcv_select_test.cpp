// The balancing-and-control valve dialog when nothing fits (the ladder of relaxed criteria and
// the size criterion), its bad inputs, storing a valve with its actuator and editing it.
#include "bcv_support.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "project/selectedinfos.h"
#include "project/waterchar.h"

#include <functional>

namespace {

// The dialog with its compatibility flag in the test's hand: cleared, an on-off request takes
// on-off valves only, and the ladder's steps 3 and 4 have something to add.
class BcvDialogUnderTest : public CDlgIndSelBCV {
public:
    using CDlgIndSelBCV::CDlgIndSelBCV;
    void AcceptCompatible(bool accept) { m_bAcceptCompatibleCtrlTypes = accept; }
};

std::vector<CDS_SSelBCv*> BcvRecords(CTable* table)
{
    std::vector<CDS_SSelBCv*> records;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
        if (auto* r = dynamic_cast<CDS_SSelBCv*>(p.MP))
            records.push_back(r);
    return records;
}

} // namespace

class IndSelBcvSelectTest : public IndSelBcvTest {
protected:
    // Two valves in the size window of 1 m3/h: a finds valves, b is one the selection passes
    // over (no characteristic); the others are hidden.
    struct Fixture {
        const char* familyA;
        int partA;
        int partB;
        bool onOffB;
        bool setOption;
        bool aSettable = true;
    };
    static constexpr const char* kKB = "FAM_BCV_KB";
    static constexpr const char* kKD = "FAM_DPCBCV_KD";

    void PrepareDatabases() override
    {
        IndSelBcvTest::PrepareDatabases();
        RegisterSelectionDialog(CDlgIndSelBCV::kKind,
                                [](QWidget* parent) -> CDialogExt* { return new BcvDialogUnderTest(parent); });
    }
    BcvDialogUnderTest* Dialog() const { return static_cast<BcvDialogUnderTest*>(m_pBcv); }

    // The catalogue of the fixture, the dialog on b's family with the control type and the set
    // option asked; the boxes asked meanwhile forgotten.
    void Arrange(const Fixture& f, int ctrlType, bool acceptCompatible)
    {
        std::vector<CDB_ControlValve*> v = Bcvs();
        ASSERT_EQ(v.size(), 6u);
        CDB_ControlValve* a = v[0];
        CDB_ControlValve* b = v[1];
        for (std::size_t i = 2; i < v.size(); ++i)
            SetHidden(v[i], true);
        SetFamily(a, f.familyA);
        SetPartOfSet(a, f.partA);
        if (!f.aSettable)
            SetCharact(a, QString());
        SetPartOfSet(b, f.partB);
        SetCharact(b, QString());
        if (f.onOffB) {
            SetCtrlCode("CP_PICV", 0);
            SetCtrlProps(b, "CP_PICV");
        }
        Dialog()->AcceptCompatible(acceptCompatible);
        ShowBcv();
        ChooseBcvCtrlType(ctrlType);
        QAbstractButton* set = m_pBcv->GetpCheckSet();
        if (set->isChecked() != f.setOption) {
            m_Answers.push_back(IDYES);
            set->click();
            // The click put the control type back on proportional.
            ChooseBcvCtrlType(ctrlType);
        }
        CExtComboBox* family = m_pBcv->GetpComboFamily();
        const int at = int(ItemIDs(family).indexOf(QString::fromLatin1(kKB)));
        ASSERT_GE(at, 0);
        Choose(family, at);
        ASSERT_EQ(set->isChecked(), f.setOption);
        m_Boxes.clear();
        m_Answers.clear();
    }
    // The family's name made longer than 31 characters.
    CDB_String* LongFamilyName(const char* familyID)
    {
        auto* family = dynamic_cast<CDB_String*>(DB().Get(QString::fromLatin1(familyID)).MP);
        if (!family)
            return nullptr;
        m_Undo.push_back([family, was = family->GetStoredText()] { family->SetString(was); });
        family->SetString(QString::fromLatin1(familyID) + QStringLiteral(": balancing and control valve, threaded ends"));
        return family;
    }
    // The first line of the no-device dialog for its on-off flag.
    static QString NoDevFirstLine(bool onOff) { return AppServices().LoadLocalizedString(onOff ? 23016 : 21799); }
};

TEST_F(IndSelBcvSelectTest, TheLadderOffersTheFirstStepThatFindsValvesOnce)
{
    const Fixture step0{kKB, 0, 3, false, true};
    const Fixture step1{kKD, 0, 0, false, false};
    const Fixture step2{kKD, 0, 3, false, true};
    // The criteria combos list on-off valves only: b controls on-off here, a is modulating.
    const Fixture onOff0{kKB, 0, 3, true, true};
    const Fixture onOff1{kKD, 0, 0, true, false};
    const Fixture onOff2{kKD, 0, 3, true, true};
    const Fixture step3{kKB, 0, 0, true, false};
    const Fixture step4{kKB, 0, 3, true, true};
    const Fixture none{kKB, 0, 0, false, false, false};
    const Fixture noneOnOff{kKB, 0, 0, true, false, false};
    const struct {
        const char* name;
        Fixture fixture;
        int ctrlType;
        bool acceptCompatible;
        int noDevices;    // no-device dialogs shown
        bool onOffFlag;   // the no-device dialog's flag
        QList<int> asked; // message boxes
    } cases[] = {
        {"step 0, proportional", step0, CDlgIndSelBCV::eCvProportional, true, 0, false, {24851}},
        {"step 1, proportional", step1, CDlgIndSelBCV::eCvProportional, true, 1, false, {}},
        {"step 2, proportional", step2, CDlgIndSelBCV::eCvProportional, true, 0, false, {24851}},
        {"step 0, on-off", onOff0, CDlgIndSelBCV::eCvOnOff, true, 0, false, {24851}},
        {"step 1, on-off", onOff1, CDlgIndSelBCV::eCvOnOff, true, 1, false, {}},
        {"step 2, on-off", onOff2, CDlgIndSelBCV::eCvOnOff, true, 0, false, {24851}},
        {"step 3, on-off valves only", step3, CDlgIndSelBCV::eCvOnOff, false, 1, true, {}},
        {"step 4, on-off valves only", step4, CDlgIndSelBCV::eCvOnOff, false, 0, false, {24851}},
        {"nothing, proportional", none, CDlgIndSelBCV::eCvProportional, true, 0, false, {22030}},
        {"nothing, on-off", noneOnOff, CDlgIndSelBCV::eCvOnOff, true, 0, false, {22030}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.fixture, c.ctrlType, c.acceptCompatible);
        if (HasFatalFailure())
            return;
        NoDevCtrlAnswer cancel;
        QString firstLine;
        cancel.script = [&firstLine](CDlgNoDevCtrlFound& dlg) {
            for (QLabel* label : dlg.findChildren<QLabel*>())
                if (GetDlgCtrlID(label) == 1394)
                    firstLine = label->text();
            return false;
        };
        cancel.Arm();
        // No to a question: the search ends with nothing shown.
        m_Answers = {IDNO};
        EXPECT_TRUE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(cancel.seen, c.noDevices);
        if (c.noDevices) {
            EXPECT_EQ(firstLine, NoDevFirstLine(c.onOffFlag));
        }
        EXPECT_EQ(AskedIds(), c.asked);
        EXPECT_TRUE(m_pBcvView->IsEmpty());
        // The catalogue back as shipped for the next case.
        UndoCatalogueChanges();
    }
}

TEST_F(IndSelBcvSelectTest, YesToTheInvertedSetOptionSuggestsWithItOnTheCriteriaWhole)
{
    ASSERT_NE(LongFamilyName(kKB), nullptr);
    // A second family, so that the family is a criterion of its own.
    SetFamily(Bcvs()[2], kKD);
    Arrange({kKB, 0, 3, false, true}, CDlgIndSelBCV::eCvProportional, true);
    SetHidden(Bcvs()[2], false);
    m_Answers = {IDYES};
    EXPECT_TRUE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
    ASSERT_EQ(AskedIds(), QList<int>{24851});
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("\"Select valve and actuator set\" switched the other way")));
    EXPECT_FALSE(m_pBcv->GetpCheckSet()->isChecked());
    EXPECT_EQ(m_pBcv->GetpComboFamily()->GetCBCurSelIDPtr().ID, QString::fromLatin1(kKB));
    // The posted Suggest finds the valve that is not sold as a set.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pBcvView->GetNames(), QStringList{QStringLiteral("KB 15")});
    EXPECT_EQ(AskedIds().size(), 1);
}

TEST_F(IndSelBcvSelectTest, OKInTheNoDeviceDialogTakesItsFamilyWholeAndSuggests)
{
    CDB_String* kd = LongFamilyName(kKD);
    ASSERT_NE(kd, nullptr);
    Arrange({kKD, 0, 0, false, false}, CDlgIndSelBCV::eCvProportional, true);
    NoDevCtrlAnswer accept;
    accept.script = [](CDlgNoDevCtrlFound&) { return true; };
    accept.Arm();
    EXPECT_TRUE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(accept.seen, 1);
    EXPECT_EQ(m_pBcv->GetpComboFamily()->GetCBCurSelIDPtr().ID, QString::fromLatin1(kKD));
    EXPECT_EQ(m_pBcv->GetpComboFamily()->currentText(), kd->GetString());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pBcvView->GetNames(), QStringList{QStringLiteral("KB 15")});
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelBcvSelectTest, ASizeMismatchAsksOnceForTheTechnicalParametersAndEndsTheSearch)
{
    // Suggest's own valves too large for the pipe at 1 m3/h; or those of ladder step 0: the
    // valve sold as a set is the largest, the other one cannot be set.
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"Suggest",
         [this] {
             for (CDB_ControlValve* v : Bcvs())
                 if (v->GetSizeKey() < 6)
                     SetHidden(v, true);
         }},
        {"step 0",
         [this] {
             std::vector<CDB_ControlValve*> v = Bcvs();
             for (std::size_t i = 1; i + 1 < v.size(); ++i)
                 SetHidden(v[i], true);
             SetPartOfSet(v.front(), 0);
             SetCharact(v.front(), QString());
             SetPartOfSet(v.back(), 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ShowBcv();
        if (m_pBcv->GetpCheckSet()->isChecked()) {
            m_Answers.push_back(IDYES);
            m_pBcv->GetpCheckSet()->click();
        }
        ExpectOnlyTheSizeQuestion([this] { return BcvSuggestFor(QStringLiteral("1")); });
        UndoCatalogueChanges();
    }
}

TEST_F(IndSelBcvSelectTest, BadInputsAreSaidBeforeSuggesting)
{
    // No flow, or one that is no number.
    for (const char* flow : {"", "0", "abc"}) {
        SCOPED_TRACE(flow);
        m_Boxes.clear();
        EXPECT_TRUE(BcvSuggestFor(QString::fromLatin1(flow)).isEmpty());
        EXPECT_EQ(AskedIds(), QList<int>{21589});
        EXPECT_EQ(QApplication::focusWidget(), m_pBcv->GetpEditFlow());
    }
    // A Dp checked without a value: No stops, Yes goes on without it.
    m_Boxes.clear();
    m_pBcv->GetpGroupDp()->GetTitleControl()->click();
    ASSERT_EQ(m_pBcv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    m_Answers = {IDNO};
    EXPECT_TRUE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{21503});
    EXPECT_EQ(m_pBcv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    m_Answers = {IDYES};
    EXPECT_FALSE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(m_pBcv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(AskedIds(), (QList<int>{21503, 21503}));
}

TEST_F(IndSelBcvSelectTest, AStoredValveWithItsActuatorComesBackForEditingInApplyMode)
{
    // As a new user: 1 m3/h, 10 kPa, Suggest, a valve and an actuator, Select, OK.
    Type(m_pBcv->GetpEditFlow(), QStringLiteral("1"));
    m_pBcv->GetpGroupDp()->GetTitleControl()->click();
    // In Pa, the unit of a new project.
    Type(m_pBcv->GetpEditDp(), QStringLiteral("10000"));
    ASSERT_FALSE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
    m_pBcvView->SelectRow(0);
    if (!m_pBcvView->GetSelectedActuator())
        m_pBcvView->OnCellClicked(m_pBcvView->Sheets().GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                                  CRViewSSelCtrl::ActColName, m_pBcvView->GetActuatorRow(0));
    CDB_Product* valve = m_pBcvView->GetSelectedProduct();
    CDB_Actuator* actuator = m_pBcvView->GetSelectedActuator();
    ASSERT_NE(valve, nullptr);
    ASSERT_NE(actuator, nullptr);
    ASSERT_TRUE(m_pBcv->GetpButtonSelect()->isEnabled());
    m_pBcv->GetpButtonSelect()->click();
    std::vector<CDS_SSelBCv*> records = BcvRecords(CvTable());
    ASSERT_EQ(records.size(), 1u);
    CDS_SSelBCv* record = records.front();
    EXPECT_EQ(record->GetProductIDPtr().MP, valve);
    EXPECT_EQ(record->GetActuatorIDPtr().MP, actuator);
    EXPECT_TRUE(record->IsSelectedAsAPackage(false));
    EXPECT_NEAR(record->GetQ() * 3600.0, 1.0, 1e-6);
    EXPECT_NEAR(record->GetDp(), 10000.0, 1e-6);
    EXPECT_EQ(record->GetFlowDef(), 0);
    EXPECT_EQ(record->GetCtrlType(), m_pBcv->GetSelCtrlType());
    EXPECT_EQ(record->GetConnectIDPtr().ID, QString());
    const QString power = m_pBcv->GetpComboPowerSupply()->GetCBCurSelIDPtr().ID;
    // The project moves on: another fluid, other inputs and criteria.
    CDS_WaterCharacteristic* wc = ProjectFluid();
    const double storedTemperature = wc->GetpWC()->GetTemp();
    wc->SetTemp(storedTemperature + 40.0);
    wc->UpdateFluidProps(storedTemperature + 40.0);
    Choose(m_pBcv->GetpComboConnect(), 2);
    ChooseBcvCtrlType(CDlgIndSelBCV::eCvOnOff);
    m_pBcv->GetpGroupDp()->GetTitleControl()->click();
    Type(m_pBcv->GetpEditFlow(), QStringLiteral("3"));
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELBCV, record->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelBCV::kKind);
    EXPECT_EQ(wc->GetpWC()->GetTemp(), storedTemperature);
    EXPECT_TRUE(m_pBcv->IsEditMode());
    EXPECT_EQ(m_pBcv->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_TRUE(m_pBcv->GetpButtonCancel()->isVisible());
    EXPECT_NEAR(m_pBcv->GetFlow() * 3600.0, 1.0, 1e-6);
    EXPECT_EQ(m_pBcv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_NEAR(m_pBcv->GetDpValue(), 10000.0, 1e-6);
    EXPECT_EQ(m_pBcv->GetSelCtrlType(), record->GetCtrlType());
    EXPECT_EQ(m_pBcv->GetpComboConnect()->currentIndex(), 0);
    EXPECT_EQ(m_pBcv->GetpComboPowerSupply()->GetCBCurSelIDPtr().ID, power);
    EXPECT_TRUE(m_pBcv->GetpCheckSet()->isChecked());
    // The posted Suggest ran with the stored valve chosen; Apply changes the same record.
    EXPECT_EQ(m_pBcvView->GetSelectedProduct(), valve);
    m_pBcv->GetpButtonSelect()->click();
    EXPECT_EQ(BcvRecords(CvTable()).size(), 1u);
    EXPECT_FALSE(m_pBcv->IsEditMode());
    EXPECT_EQ(m_pBcv->GetpButtonSelect()->text(), QStringLiteral("Select"));
}

TEST_F(IndSelBcvSelectTest, CancellingTheConfirmationLeavesNoRecordAndOKNumbersAfterTheHighest)
{
    const auto selectFirst = [this] {
        ASSERT_FALSE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
        m_pBcvView->SelectRow(0);
        if (!m_pBcvView->IsProductSelected())
            m_pBcvView->OnCellClicked(m_pBcvView->Sheets().GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                                      CRViewSSelCtrl::ActColName, m_pBcvView->GetActuatorRow(0));
        ASSERT_TRUE(m_pBcv->GetpButtonSelect()->isEnabled());
        m_pBcv->GetpButtonSelect()->click();
    };
    QString ID;
    {
        CScopedConfSelShown cancel([&ID](CDlgConfSel& dlg) {
            if (auto* record = dynamic_cast<CDS_SSelBCv*>(dlg.GetRecord()))
                ID = record->GetID();
            dlg.GetpButtonCancel()->click();
        });
        selectFirst();
    }
    ASSERT_FALSE(ID.isEmpty());
    EXPECT_EQ(CvTable()->GetItemCount(), 0);
    EXPECT_EQ(m_Project.Get(ID).MP, nullptr);
    // A stored selection numbered 4 already.
    IDPTR older;
    ASSERT_TRUE(m_Project.CreateObject(older, QStringLiteral("CDS_SSelBCv")));
    static_cast<CDS_SSelBCv*>(older.MP)->GetpSelInfos()->SetRowIndex(4);
    CvTable()->Insert(older);
    selectFirst();
    std::vector<int> rows;
    for (CDS_SSelBCv* r : BcvRecords(CvTable()))
        rows.push_back(r->GetpSelInfos()->GetRowIndex());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{4, 5}));
}

TEST_F(IndSelBcvSelectTest, TheResuggestMessageSuggestsAgain)
{
    ASSERT_FALSE(BcvSuggestFor(QStringLiteral("1")).isEmpty());
    const QStringList shown = m_pBcvView->GetNames();
    ChooseBcvCtrlType(CDlgIndSelBCV::eCv3point);
    ASSERT_TRUE(m_pBcvView->IsEmpty());
    PostWindowMessage(m_pBcv, WM_USER_BCVRESUGGEST);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pBcvView->GetNames(), shown);
}
