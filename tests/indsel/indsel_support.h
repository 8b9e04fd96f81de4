#pragma once
// The real frame over the shipped catalogue (compiled once for the test program from a copy, as
// catalogue and user pipe database), with the individual selection library registered: the
// balancing-valve dialog in the Selection tab (category 0 shown) and its result view, which
// counts its resets. Flows read in m3/h. The project's fluid is water at 20 degC; the shown
// confirmation is confirmed with OK, the no-device dialog comes up for real. BvViewTest adds
// selection lists whose suggestions a test writes, and the view's sheets and cells to read.
#include "indsel_frame.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/table.h"
#include "core/test_support.h"
#include "core/units.h"
#include "helpers/shippedcopy.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgindselbcv.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/dialogs/dlgindselcv.h"
#include "indsel/dialogs/dlgindseldpc.h"
#include "indsel/dialogs/dlgindseldpcbcv.h"
#include "indsel/dialogs/dlgindselhub.h"
#include "indsel/dialogs/dlgindselpicv.h"
#include "indsel/dialogs/dlgindselseparator.h"
#include "indsel/dialogs/dlgindselsv.h"
#include "indsel/dialogs/dlgindseltrv.h"
#include "indsel/registerindsel.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "indsel/views/rviewsselbcv.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsselcv.h"
#include "indsel/views/rviewsseldpc.h"
#include "indsel/views/rviewsselpicv.h"
#include "indsel/views/rviewsselseparator.h"
#include "indsel/views/rviewsselsv.h"
#include "indsel/views/rviewsseltrv.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the no-device dialog of the kind once it is up: the script sees the dialog and says
// whether to press OK (with the focus on it, as a click gives it) or Cancel. Counts the dialogs.
template <class NoDev>
struct NoDevAnswerer {
    std::function<bool(NoDev&)> script;
    int seen = 0;

    void Arm()
    {
        QTimer::singleShot(0, [this] {
            auto* dlg = qobject_cast<NoDev*>(QApplication::activeModalWidget());
            if (!dlg) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            ++seen;
            if (script && script(*dlg)) {
                dlg->GetpButtonOK()->setFocus();
                dlg->GetpButtonOK()->click();
            } else {
                dlg->GetpButtonCancel()->click();
            }
        });
    }
};

// The balancing-valve view, counting how often the dialog reset it.
class CountingBvView : public CRViewSSelBv {
public:
    using CRViewSSelBv::CRViewSSelBv;
    using CRViewSSelBv::OnProductClicked;
    using CRViewSSelBv::TabToNextSheet;
    void Reset() override
    {
        ++resets;
        CRViewSSelBv::Reset();
    }
    // SHIFT as the test holds it.
    bool IsShiftDown() const override { return shift; }
    int resets = 0;
    bool shift = false;
};

class IndSelBvTest : public IndSelFrameTest {
protected:
    void PrepareDatabases() override
    {
        IndSelFrameTest::PrepareDatabases();
        if (HasFatalFailure())
            return;
        // Flows in m3/h, as the user types them.
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 1);
        RegisterLibraryWithView<CountingBvView>(CRViewSSelBv::kRightViewIndex, m_pView);
    }
    void SetUp() override
    {
        OpenSelectionTab();
        if (HasFatalFailure())
            return;
        m_pTab->ChangeProductCategory(0);
        // What the program sends once its first project is there.
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        QCoreApplication::processEvents();
        // A first start widens the left pane once the window is painted; the views are laid out
        // for the window the user meets.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_Frame->IsLeftPaneFitPending(); }, 10000));
        QCoreApplication::processEvents();
        m_pDlg = dynamic_cast<CDlgIndSelBv*>(m_pTab->GetDialogByKey(0));
        ASSERT_NE(m_pDlg, nullptr);
        ASSERT_TRUE(m_pDlg->isVisible());
        ASSERT_NE(m_pView, nullptr);
        ASSERT_EQ(m_pDlg->GetLinkedRView(), m_pView);
    }
    CTable* BvTable() const { return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("REGVALV_TAB")).MP); }
    // The flow typed in m3/h, then Suggest pressed; the view's names.
    QStringList SuggestFor(const QString& flowText)
    {
        Type(m_pDlg->GetpEditFlow(), flowText);
        m_pDlg->GetpButtonSuggest()->setFocus();
        m_pDlg->GetpButtonSuggest()->click();
        return m_pView->GetNames();
    }
    CDlgIndSelBv* m_pDlg = nullptr;
    CountingBvView* m_pView = nullptr;
};

// A selection list whose suggestions the test writes, in the order added, over the pipes of the
// dialog's series at 1 m3/h.
class FixtureList : public CSelectList {
public:
    FixtureList(const CWaterChar* fluid, CTable* series) : CSelectList(fluid)
    {
        SelectPipes(series, nullptr, 1.0 / 3600.0);
    }
    CSelectedValve* Add(CDB_KelProduct* product, quint32 flags = 0, double dp = 3000.0)
    {
        auto* v = new CSelectedValve;
        v->Init(product->GetIDPtr());
        for (quint32 bit = 1; bit <= 0x200; bit <<= 1)
            if (flags & bit)
                v->SetFlag(int(bit), true);
        v->SetDp(dp);
        v->SetDpFullOpen(dp / 2);
        v->SetDpHalfOpen(dp * 2);
        v->SetSetting(2.5);
        // Descending keys keep the order of adding.
        m_mapSelected.emplace(1000.0 - double(m_mapSelected.size()), v);
        return v;
    }
};

// While a test runs, the BVT valves take the general valve accessories in place of their own, so
// the tests meet the larger set of rules the valve group carries.
class BvViewTest : public IndSelBvTest {
protected:
    void SetUp() override
    {
        IndSelBvTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pView->SetShowContextMenu(false);
        m_pView->resize(900, 600);
        for (CDB_KelProduct* p : Valves(QStringLiteral("RVTYPE_BV")))
            if (p->GetFamilyIDPtr().ID == QLatin1String("FAM_BVT")) {
                m_SavedGroups.emplace_back(p, p->GetAccessGroupID());
                p->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
            }
    }
    void TearDown() override
    {
        for (auto& [product, group] : m_SavedGroups)
            product->SetAccessGroupID(group);
        IndSelBvTest::TearDown();
    }
    // Every valve of the catalogue of a type, in catalogue order.
    std::vector<CDB_KelProduct*> Valves(const QString& typeID)
    {
        CSortedList list;
        DB().GetBvList(&list, typeID, QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0, false);
        std::vector<CDB_KelProduct*> out;
        QString text;
        void* data = nullptr;
        for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
            if (auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data)))
                out.push_back(p);
        return out;
    }
    std::unique_ptr<FixtureList> NewList()
    {
        return std::make_unique<FixtureList>(ProjectFluid()->GetpWC(),
                                             dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP));
    }
    void Show(FixtureList* list, CDS_SSel* edited = nullptr)
    {
        m_pView->Suggest(list, edited, edited != nullptr, false);
    }
    CSheetDescription* Sheet(int id) { return m_pView->Sheets().GetSheetDescription(id); }
    CSSheet* Grid(int id = CRViewSSelBv::kValveSheet)
    {
        CSheetDescription* s = Sheet(id);
        return s ? s->GetSSheetPointer() : nullptr;
    }
    int Row(int index) { return m_pView->GetValveRow(index); }
    bool Ticked(int index) { return Grid()->GetCellText(CRViewSSelBv::ColCheck, Row(index)) == QLatin1String("1"); }
    bool Hidden(int row) { return SSIsRowHidden(Grid(), row); }
    bool ColHidden(int col) { return SSIsColHidden(Grid(), col); }
    quint32 Fore(int col, int row) { return quint32(Grid()->GetForeColor(col, row)); }
    void Click(int index) { m_pView->OnCellClicked(Sheet(1), CRViewSSelBv::ColName, Row(index)); }
    void ClickCell(int col, int row, int sheet = 1) { m_pView->OnCellClicked(Sheet(sheet), col, row); }
    // The regulating valves of the catalogue that have accessories, then the others.
    std::vector<CDB_KelProduct*> BalancingValves()
    {
        std::vector<CDB_KelProduct*> with, without;
        for (CDB_KelProduct* p : Valves(QStringLiteral("RVTYPE_BV")))
            (p->GetAccessoryGroupIDPtr().MP ? with : without).push_back(p);
        with.insert(with.end(), without.begin(), without.end());
        return with;
    }

    std::vector<std::pair<CDB_KelProduct*, QString>> m_SavedGroups;
};
