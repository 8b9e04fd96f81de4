#pragma once
// The balancing-and-control fixture's frame with the combined Dp controller valve category shown
// ("DpCBCV Used" on): the real dialog of kind 9 over the shipped KD valves (DN 15 to 50, one type
// and family, sold as sets or alone) and view 21, the kind's own.
// Changes of the catalogue a test makes (m_Undo) are given back at TearDown.
#include "bcv_support.h"

#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgindseldpcbcv.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "indsel/views/rviewsseldpcbcv.h"
#include "project/sselctrl.h"

// View 21, the kind's own, counting the suggestions and keeping the dialog's inputs of the last.
class DpcbcvTestView : public CRViewSSelDpCBCV {
public:
    explicit DpcbcvTestView(QWidget* parent) : CRViewSSelDpCBCV(parent) {}
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override
    {
        ++suggests;
        lastKindOption = kindOption;
        TakeInputs();
        CRViewSSelDpCBCV::Suggest(list, edited, editMode, kindOption);
    }
    void TakeInputs()
    {
        inputs = DpCBCVInputs();
        CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
        if (auto* dialog = tab ? dynamic_cast<CDlgSelectionBase*>(tab->GetSelectionDialog(CDlgIndSelDpCBCV::kCategory))
                               : nullptr)
            dialog->GetInputs(&inputs);
    }
    // The sheets written again from the list as it stands.
    void Refill() { CRViewSSelDpCBCV::Suggest(m_pList, nullptr, false, IsSetMode()); }
    DpCBCVInputs inputs;
    int suggests = 0;
    bool lastKindOption = false;
};

class IndSelDpcbcvTest : public IndSelBcvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelBcvTest::PrepareDatabases();
        m_App->SetDpCBCVUsed(true);
        // No scheme window unless a test makes one.
        RegisterDpCBCVInfoWindow({});
        RegisterRightView(CDlgIndSelDpCBCV::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pDpcbcvView = new DpcbcvTestView(parent);
            return m_pDpcbcvView;
        });
    }
    void SetUp() override
    {
        IndSelBcvTest::SetUp();
        if (HasFatalFailure())
            return;
        // The plain view offers only actuators that close against the valve's largest Dp (6 bar
        // here), which the kind's own view weighs otherwise: none is asked of them.
        for (CDB_ControlValve* v : Dpcbcvs()) {
            m_Undo.push_back([v, was = v->GetDpmax()] { v->SetDpmax(was); });
            v->SetDpmax(0.0);
        }
        ShowDpcbcv();
    }
    void TearDown() override
    {
        IndSelBcvTest::TearDown();
        RegisterRightView(CDlgIndSelDpCBCV::kRightViewIndex, {});
    }
    // The category chosen in the ribbon's gallery and the dialog restored from the project (the
    // cascade reads the catalogue as it stands).
    void ShowDpcbcv()
    {
        m_Frame->SelectProductCategory(CDlgIndSelDpCBCV::kCategory);
        QCoreApplication::processEvents();
        m_pDpcbcv = dynamic_cast<CDlgIndSelDpCBCV*>(m_pTab->GetDialogByKey(CDlgIndSelDpCBCV::kKind));
        ASSERT_NE(m_pDpcbcv, nullptr);
        ASSERT_TRUE(m_pDpcbcv->isVisible());
        ASSERT_EQ(m_pDpcbcv->OnNewDocument(0, 0), 0);
        ASSERT_TRUE(m_pDpcbcv->IsInputsReady());
        ASSERT_NE(m_pDpcbcvView, nullptr);
        ASSERT_EQ(m_pDpcbcv->GetLinkedRView(), m_pDpcbcvView);
    }
    // The shipped combined valves, in table order.
    static std::vector<CDB_ControlValve*> Dpcbcvs()
    {
        std::vector<CDB_ControlValve*> out;
        auto* table = dynamic_cast<CTable*>(DB().Get(QStringLiteral("DPCBALCTRLVALV_TAB")).MP);
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* v = dynamic_cast<CDB_ControlValve*>(p.MP))
                out.push_back(v);
        return out;
    }
    void SetDpcbcvType(CDB_ControlValve* valve, const char* typeID)
    {
        m_Undo.push_back([valve, was = valve->GetTypeIDPtr().ID] { valve->SetTypeID(was); });
        valve->SetTypeID(QString::fromLatin1(typeID));
    }
    CTable* DpcbcvTable() const
    {
        return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("DPCBCVALVE_TAB")).MP);
    }
    std::vector<CDS_SSelDpCBCV*> DpcbcvRecords() const
    {
        std::vector<CDS_SSelDpCBCV*> records;
        CTable* table = DpcbcvTable();
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* r = dynamic_cast<CDS_SSelDpCBCV*>(p.MP))
                records.push_back(r);
        return records;
    }
    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList DpcbcvSuggestFor(const QString& flowText)
    {
        Type(m_pDpcbcv->GetpEditFlow(), flowText);
        m_pDpcbcv->GetpButtonSuggest()->setFocus();
        m_pDpcbcv->GetpButtonSuggest()->click();
        return m_pDpcbcvView->GetNames();
    }
    // Ticks "Dp to stabilize" as the user would and types the Dp in kPa.
    void TypeDpToStabilize(const QString& text)
    {
        if (m_pDpcbcv->GetpGroupDpToStabilize()->GetCheck() != CXGroupBox::BST_CHECKED)
            m_pDpcbcv->GetpGroupDpToStabilize()->GetTitleControl()->click();
        Type(m_pDpcbcv->GetpEditDpToStabilize(), text);
        m_pDpcbcv->GetpEditFlow()->setFocus();
    }
    // Every shipped valve hidden but the one kept (after the cascade read them: the combos go on
    // offering what they offered).
    void OnlyVisible(const CDB_ControlValve* kept)
    {
        for (CDB_ControlValve* v : Dpcbcvs())
            if (v != kept)
                SetHidden(v, true);
    }
    // The valve Suggest ranks first for the flow, given another type known to the cascade.
    CDB_ControlValve* FittingValveOfAnotherType(const QString& flowText)
    {
        if (DpcbcvSuggestFor(flowText).isEmpty())
            return nullptr;
        m_pDpcbcvView->SelectRow(0);
        auto* fit = dynamic_cast<CDB_ControlValve*>(m_pDpcbcvView->GetSelectedProduct());
        if (fit)
            SetDpcbcvType(fit, "BCVTYPE_STD");
        return fit;
    }
    void ChooseDpcbcvCtrlType(int type)
    {
        CCriteriaComboBox* combo = m_pDpcbcv->GetpComboCtrlType();
        const int at = m_pDpcbcv->GetComboHelper()->SelectItemByData(combo, type);
        ASSERT_GE(at, 0) << "control type " << type;
        Choose(combo, at);
    }
    CDlgIndSelDpCBCV* m_pDpcbcv = nullptr;
    DpcbcvTestView* m_pDpcbcvView = nullptr;
};
