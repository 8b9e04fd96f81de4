#pragma once
// The control-valve fixture's frame with the three control-valve result views reachable: the
// control-valve view (13) over its real dialog, and the balancing-and-control (15) and
// pressure-independent (14) views, whose dialogs are stand-ins of the tab that hand over the
// inputs a test writes. Suggestion lists are written by the tests: CtrlFixtureList for the
// generic kinds, CvFixtureList with the control-valve targets (flow 1 m3/h).
#include "cv_support.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "project/indselparameter.h"
#include "project/selparameter.h"
#include "project/sselctrl.h"
#include "project/techparam.h"
#include "selection/selectbcvlist.h"
#include "selection/selectctrllist.h"

// The tab's dialog of a category without a real one yet: its inputs are the test's.
class FakeCtrlDialog : public CDlgSelectionBase {
public:
    FakeCtrlDialog(int key, QWidget* parent) : CDlgSelectionBase(key, 0, parent) {}
    QString GetDlgCaption() const override { return QStringLiteral("Fake control dialog"); }
    void GetInputs(SSelectionInputs* inputs) override
    {
        if (auto* b = dynamic_cast<CRViewSSelBCv::Inputs*>(inputs))
            *b = bcv;
        else if (auto* p = dynamic_cast<CRViewSSelPICv::Inputs*>(inputs))
            *p = picv;
    }
    CRViewSSelBCv::Inputs bcv;
    CRViewSSelPICv::Inputs picv;
};

// Suggestions written in the order added, over the pipes of a series at 1 m3/h; the setting
// and the minimum Dp (value 1) of each are the test's.
template <class Base>
class CtrlListOf : public Base {
public:
    CtrlListOf(const CWaterChar* fluid, CTable* series) : Base(fluid)
    {
        this->SelectPipes(series, nullptr, 1.0 / 3600.0);
    }
    CSelectedValve* Add(CDB_KelProduct* product, quint32 flags = 0, double dp = 3000.0, double setting = 2.5)
    {
        auto* v = new CSelectedValve;
        v->Init(product->GetIDPtr());
        for (quint32 bit = 1; bit <= 0x200; bit <<= 1)
            if (flags & bit)
                v->SetFlag(int(bit), true);
        v->SetDp(dp);
        v->SetDpFullOpen(dp / 2);
        v->SetDpHalfOpen(dp * 2);
        v->SetSetting(setting);
        v->SetValue1(dp / 4);
        // Descending keys keep the order of adding.
        this->m_mapSelected.emplace(1000.0 - double(this->m_mapSelected.size()), v);
        return v;
    }
};
using CtrlFixtureList = CtrlListOf<CSelectList>;

class CvFixtureList : public CtrlListOf<CSelectCVList> {
public:
    using CtrlListOf::CtrlListOf;
    // The wanted Kvs (m3/h), the wanted Dp and the best Dp found (Pa); 0 none.
    void Targets(double kvs, double dp, double dpFound)
    {
        m_dKvsCv = kvs;
        m_dDpCv = dp;
        m_dDpFound = dpFound;
    }
};

class BcvFixtureList : public CtrlListOf<CSelectBCVList> {
public:
    using CtrlListOf::CtrlListOf;
    // Pa: the Dp the list ran at.
    void SetListDp(double dp) { m_dDpBCv = dp; }
};

class CtrlViewTest : public IndSelCvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelCvTest::PrepareDatabases();
        RegisterRightView(CRViewSSelBCv::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pBcvView = new CRViewSSelBCv(parent);
            return m_pBcvView;
        });
        RegisterRightView(CRViewSSelPICv::kRightViewIndex, [this](QWidget* parent) -> QWidget* {
            m_pPicvView = new CRViewSSelPICv(parent);
            return m_pPicvView;
        });
        for (int key : {kBcvKey, kPicvKey})
            RegisterSelectionDialog(key, [key](QWidget* parent) -> CDialogExt* { return new FakeCtrlDialog(key, parent); });
    }
    void SetUp() override
    {
        IndSelCvTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_pBcvView, nullptr);
        ASSERT_NE(m_pPicvView, nullptr);
        // The tab's own dialogs, kept while the frame lives (one made only to measure is not).
        CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
        ASSERT_NE(tab, nullptr);
        m_pBcvDlg = dynamic_cast<FakeCtrlDialog*>(tab->GetDialogByKey(kBcvKey));
        m_pPicvDlg = dynamic_cast<FakeCtrlDialog*>(tab->GetDialogByKey(kPicvKey));
        ASSERT_NE(m_pBcvDlg, nullptr);
        ASSERT_NE(m_pPicvDlg, nullptr);
        for (CRViewSSelCtrl* view : {static_cast<CRViewSSelCtrl*>(m_pCvView), static_cast<CRViewSSelCtrl*>(m_pBcvView),
                                     static_cast<CRViewSSelCtrl*>(m_pPicvView)}) {
            view->SetShowContextMenu(false);
            view->resize(1100, 600);
        }
    }
    void TearDown() override
    {
        for (IDPTR& ref : m_Records)
            m_Project.DeleteObject(ref, true);
        IndSelCvTest::TearDown();
        RegisterSelectionDialog(kBcvKey, {});
        RegisterSelectionDialog(kPicvKey, {});
    }

    // Every product of a catalogue table of the class, in table order.
    template <class T>
    static std::vector<T*> Products(const char* tableID)
    {
        std::vector<T*> out;
        auto* table = dynamic_cast<CTable*>(DB().Get(QString::fromLatin1(tableID)).MP);
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* product = dynamic_cast<T*>(p.MP))
                out.push_back(product);
        return out;
    }
    std::vector<CDB_ControlValve*> ControlValves() { return Products<CDB_ControlValve>("CTRLVALV_TAB"); }
    std::vector<CDB_PIControlValve*> PICVs() { return Products<CDB_PIControlValve>("PICTRLVALV_TAB"); }
    CTable* Series() const { return dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP); }
    template <class L = CtrlFixtureList>
    std::unique_ptr<L> NewList()
    {
        return std::make_unique<L>(ProjectFluid()->GetpWC(), Series());
    }
    // Shows the list in the view, as its dialog's Suggest would.
    static void Show(CRViewSSelCtrl* view, CSelectedProductList* list, CDS_SSel* edited = nullptr,
                     bool setMode = false)
    {
        view->Suggest(list, edited, edited != nullptr, setMode);
    }
    static CSheetDescription* ValveSheet(CRViewSSelCtrl* view) { return view->GetValveSheet(); }
    static CSSheet* Grid(CRViewSSelCtrl* view)
    {
        CSheetDescription* s = view->GetValveSheet();
        return s ? s->GetSSheetPointer() : nullptr;
    }
    static QString Text(CRViewSSelCtrl* view, int col, int row) { return Grid(view)->GetCellText(col, row); }
    static quint32 Fore(CRViewSSelCtrl* view, int col, int row) { return quint32(Grid(view)->GetForeColor(col, row)); }
    static bool ColHidden(CRViewSSelCtrl* view, int col) { return SSIsColHidden(Grid(view), col); }
    static bool Ticked(CRViewSSelCtrl* view, int index)
    {
        return Text(view, CRViewSSelCtrl::ColCheck, view->GetValveRow(index)) == QLatin1String("1");
    }
    static void Click(CRViewSSelCtrl* view, int index)
    {
        view->OnCellClicked(view->GetValveSheet(), CRViewSSelCtrl::ColName, view->GetValveRow(index));
    }
    static CSheetDescription* SheetOf(CRViewSSelCtrl* view, int id) { return view->Sheets().GetSheetDescription(id); }
    static CSSheet* GridOf(CRViewSSelCtrl* view, int id)
    {
        CSheetDescription* s = SheetOf(view, id);
        return s ? s->GetSSheetPointer() : nullptr;
    }
    // Clicks the name of the actuator row of the index, as the user would.
    static void ClickActuator(CRViewSSelCtrl* view, int index)
    {
        view->OnCellClicked(SheetOf(view, CRViewSSelCtrl::kActuatorSheet), CRViewSSelCtrl::ActColName,
                            view->GetActuatorRow(index));
    }
    static bool ActuatorTicked(CRViewSSelCtrl* view, int index)
    {
        return GridOf(view, CRViewSSelCtrl::kActuatorSheet)
                   ->GetCellText(CRViewSSelCtrl::ActColCheck, view->GetActuatorRow(index)) == QLatin1String("1");
    }
    // The ids of the sheets in display order.
    static QList<int> SheetIds(CRViewSSelCtrl* view)
    {
        QList<int> ids;
        for (CSheetDescription* s = view->Sheets().GetFirstSheetDescription(); s; s = view->Sheets().GetNextSheetDescription(s))
            ids.append(s->GetSheetID());
        return ids;
    }
    // The tip of a cell of a sheet, empty when none.
    static QString SheetTip(CRViewSSelCtrl* view, int sheetId, int col, int row)
    {
        qint16 lineMode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        return view->OnTextTipFetch(SheetOf(view, sheetId), col, row, &lineMode, &width, &text, request) ? text
                                                                                                       : QString();
    }
    // The tip of a valve-sheet cell, empty when none.
    static QString Tip(CRViewSSelCtrl* view, int col, int row)
    {
        qint16 lineMode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        return view->OnTextTipFetch(view->GetValveSheet(), col, row, &lineMode, &width, &text, request) ? text
                                                                                                    : QString();
    }
    template <class T>
    T* NewRecord(const char* className)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QString::fromLatin1(className)));
        m_Records.push_back(ref);
        return dynamic_cast<T*>(ref.MP);
    }
    CDS_IndSelParameter* Parameters() const
    {
        return dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    }
    // The valve's Kvs for the test, given back at TearDown.
    void SetKvs(CDB_ControlValve* valve, double kvs)
    {
        m_Undo.push_back([valve, was = valve->GetStoredKvs()] { valve->SetKvs(was); });
        valve->SetKvs(kvs);
    }

    static constexpr int kBcvKey = 3;
    static constexpr int kPicvKey = 5;
    CRViewSSelBCv* m_pBcvView = nullptr;
    CRViewSSelPICv* m_pPicvView = nullptr;
    FakeCtrlDialog* m_pBcvDlg = nullptr;
    FakeCtrlDialog* m_pPicvDlg = nullptr;
    std::vector<IDPTR> m_Records;
};
