// What every control-valve result view shares, through the balancing-and-control valve view:
// choosing and releasing a valve, set mode, an edited selection coming back, the stored widths,
// writing the choice into the record and the lists it cannot show.
#include "ctrlview_support.h"

#include "catalogue/pipe.h"
#include "project/selectpipe.h"
#include "project/ssel.h"

#include <functional>

namespace {

using V = CRViewSSelCtrl;

// The loop suggests the given number of valves and hands the shown view to check, which needs no
// captures because it gets all it uses through that pointer.
struct CtrlChoiceCase {
    const char* name;
    int valves;
    std::function<void(CRViewSSelCtrl*)> check;
};

} // namespace

// Each case works on a freshly shown list and clicks through the choice, so the state after a
// click depends on the clicks before it in the same case.
TEST_F(CtrlViewTest, AValveIsChosenAndReleasedAndASecondOneTakesTheTick)
{
    const std::vector<CDB_ControlValve*> cv = ControlValves();
    ASSERT_GE(cv.size(), 3u);
    const CtrlChoiceCase cases[] = {
        {"a single valve: chosen without rows button, released with its second click", 1,
         [](CRViewSSelCtrl* view) {
             Click(view, 0);
             EXPECT_TRUE(Ticked(view, 0));
             // With one row there are no others to fold, so no rows button appears.
             EXPECT_EQ(view->GetValveRowsButton(), nullptr);
             EXPECT_EQ(quint32(Grid(view)->GetBackColor(V::ColName, view->GetValveRow(0))), RV_COLOR_SELECTED);
             EXPECT_TRUE(view->IsProductSelected());
             Click(view, 0);
             EXPECT_FALSE(Ticked(view, 0));
             EXPECT_EQ(view->GetSelectedCv(), nullptr);
             // Row 0 stands for no chosen valve.
             EXPECT_EQ(view->GetSelectedValveRow(), 0);
             EXPECT_FALSE(view->IsProductSelected());
         }},
        {"a second valve moves the tick and folds the others behind its button", 3,
         [](CRViewSSelCtrl* view) {
             Click(view, 0);
             // The second click comes without releasing the first valve, so the view has to move
             // the tick on its own.
             Click(view, 1);
             EXPECT_FALSE(Ticked(view, 0));
             EXPECT_TRUE(Ticked(view, 1));
             EXPECT_NE(quint32(Grid(view)->GetBackColor(V::ColName, view->GetValveRow(0))), RV_COLOR_SELECTED);
             ASSERT_NE(view->GetValveRowsButton(), nullptr);
             EXPECT_EQ(view->GetValveRowsButton()->GetRow(), view->GetValveRow(1));
             // No press on the rows button was needed: choosing the valve has already hidden the
             // rows on both sides of it.
             EXPECT_TRUE(SSIsRowHidden(Grid(view), view->GetValveRow(0)));
             EXPECT_TRUE(SSIsRowHidden(Grid(view), view->GetValveRow(2)));
             EXPECT_EQ(view->GetSelectedValveRow(), view->GetValveRow(1));
             // Released, the folded rows come back.
             Click(view, 1);
             EXPECT_FALSE(SSIsRowHidden(Grid(view), view->GetValveRow(0)));
             EXPECT_EQ(view->GetValveRowsButton(), nullptr);
         }},
    };
    for (const CtrlChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = NewList();
        // The position in cv, in the list and among the valve rows is the same, so index 1 in a
        // check means cv[1].
        for (int i = 0; i < c.valves; ++i)
            list->Add(cv[std::size_t(i)]);
        Show(m_pBcvView, list.get());
        c.check(m_pBcvView);
        m_pBcvView->Reset();
    }
}

// The same valve and list are shown in both modes. In set mode the valve alone does not count as a
// complete choice; outside it the click on the valve is enough.
TEST_F(CtrlViewTest, InSetModeAValveSoldAsASetNeedsItsActuator)
{
    CDB_ControlValve* valve = ControlValves().front();
    // The valve is a catalogue object that outlives the test. The capture reads the old value at
    // this point, before the next line changes it, so the order of the two lines matters.
    m_Undo.push_back([valve, was = valve->GetPartOfaSet()] { valve->SetPartOfaSet(was); });
    valve->SetPartOfaSet(1);
    // Any fail-safe function: both set actuators fit, so neither is chosen by itself.
    m_pBcvDlg->bcv.iCtrlType = 0;
    m_pBcvDlg->bcv.iFailSafe = 3;
    auto list = NewList();
    list->Add(valve);
    for (const bool setMode : {true, false}) {
        SCOPED_TRACE(setMode ? "set mode" : "outside set mode");
        Show(m_pBcvView, list.get(), nullptr, setMode);
        EXPECT_EQ(m_pBcvView->IsSetMode(), setMode);
        // The set column is there in set mode only.
        EXPECT_EQ(ColHidden(m_pBcvView, V::ColSet), !setMode);
        Click(m_pBcvView, 0);
        ASSERT_EQ(m_pBcvView->GetSelectedCv(), valve);
        EXPECT_EQ(m_pBcvView->IsProductSelected(), !setMode);
        if (setMode) {
            // Two actuators fit, so the view leaves the choice open. The count is asserted because
            // the next line clicks the first of them.
            ASSERT_EQ(m_pBcvView->GetActuatorNames().size(), 2);
            ClickActuator(m_pBcvView, 0);
            EXPECT_TRUE(m_pBcvView->IsProductSelected());
        }
    }
}

// Shows the view with a record whose product was chosen earlier. The product is looked up among
// the suggestions: found, it is ticked and brought into sight; not found, the view starts without
// a choice.
TEST_F(CtrlViewTest, AnEditedSelectionStillSuggestedComesBackChosenAndOneNoLongerSuggestedWaitsOnTheFirstRow)
{
    const std::vector<CDB_ControlValve*> cv = ControlValves();
    ASSERT_GE(cv.size(), 4u);
    auto list = NewList();
    list->Add(cv[0]);
    // Lower priorities are normally folded away, so a stored valve from this group comes into
    // sight only if the view opens them.
    list->Add(cv[1], CSelectedBase::eNotBestPriority);
    list->Add(cv[2], CSelectedBase::eNotBestPriority);
    auto* record = NewRecord<CDS_SSelBCv>("CDS_SSelBCv");
    ASSERT_NE(record, nullptr);
    const struct {
        const char* name;
        CDB_ControlValve* stored;
        // Position in the list: cv[1] was added second and has index 1, while cv[3] was left out
        // of the list and has none.
        int chosenIndex; // -1: none
    } cases[] = {{"still suggested, below the separator", cv[1], 1}, {"no longer suggested", cv[3], -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One record serves both cases. The product has to be in it before Show, which is where
        // the view reads it.
        record->SetProductIDPtr(c.stored->GetIDPtr());
        Show(m_pBcvView, list.get(), record);
        if (c.chosenIndex >= 0) {
            EXPECT_EQ(m_pBcvView->GetSelectedCv(), c.stored);
            EXPECT_TRUE(Ticked(m_pBcvView, c.chosenIndex));
            // In sight, the others folded behind its button.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(SSIsRowHidden(Grid(m_pBcvView), m_pBcvView->GetValveRow(i)), i != c.chosenIndex) << i;
            EXPECT_TRUE(m_pBcvView->IsShowAllPriorities());
        } else {
            EXPECT_EQ(m_pBcvView->GetSelectedCv(), nullptr);
            EXPECT_EQ(m_pBcvView->GetFocusSheet(), ValveSheet(m_pBcvView));
            // The focus may cover more than one column, so it is enough that its range includes
            // the name.
            EXPECT_LE(m_pBcvView->GetFocusRect().left, V::ColName);
            EXPECT_GE(m_pBcvView->GetFocusRect().right, V::ColName);
            EXPECT_EQ(m_pBcvView->GetFocusRow(), V::kFirstRow);
        }
    }
    // A record of another kind shows nothing at all.
    auto* other = NewRecord<CDS_SSelBv>("CDS_SSelBv");
    ASSERT_NE(other, nullptr);
    Show(m_pBcvView, list.get(), other);
    // The view does not fall back to an empty selection: not even the valve sheet is made.
    EXPECT_EQ(ValveSheet(m_pBcvView), nullptr);
}

// Saves the widths, changes one in the stored record and loads again. The changed width counts as
// long as the layout version matches, and is dropped for the default when it does not.
TEST_F(CtrlViewTest, StoredWidthsOfAnotherLayoutVersionAreIgnored)
{
    CDS_IndSelParameter* p = Parameters();
    ASSERT_NE(p, nullptr);
    // View 15 keeps its widths in window record 0, view 13 in record 2.
    const std::pair<CRViewSSelCtrl*, quint16> views[] = {{m_pBcvView, 0}, {m_pCvView, 2}};
    for (const auto& [view, window] : views) {
        SCOPED_TRACE(window);
        view->LoadColumnWidths(p);
        // Read before anything is saved, so this is the width to fall back on.
        const int defaultWidth = view->GetColumnWidthTable().value(V::kValveSheet).value(V::ColName);
        ASSERT_GT(defaultWidth, 0);
        view->SaveColumnWidths(p);
        CDS_SelParameterBase::CCWWindow* record = p->GetCWWindow(window, false);
        ASSERT_NE(record, nullptr);
        CDS_SelParameterBase::CCWSheet* valves = record->GetCWSheet(V::kValveSheet, false);
        ASSERT_NE(valves, nullptr);
        ASSERT_NE(record->GetCWSheet(V::kActuatorSheet, false), nullptr);
        // The version is kept for each sheet, not for the window: 4 for the valves and 3 for the
        // actuators.
        EXPECT_EQ(valves->GetLayoutVersion(), 4);
        EXPECT_EQ(record->GetCWSheet(V::kActuatorSheet, false)->GetLayoutVersion(), 3);
        // Changed directly in the stored record. The extra 21 makes the stored width differ from
        // the default, so the two results below cannot be confused.
        valves->GetWidths()[V::ColName] = defaultWidth + 21;
        view->LoadColumnWidths(p);
        EXPECT_EQ(view->GetColumnWidthTable().value(V::kValveSheet).value(V::ColName), defaultWidth + 21);
        // The wider value is still in the record, but version 3 is not the valve sheet's 4, so
        // loading must pass it over.
        valves->SetLayoutVersion(3);
        view->LoadColumnWidths(p);
        EXPECT_EQ(view->GetColumnWidthTable().value(V::kValveSheet).value(V::ColName), defaultWidth);
    }
}

// The record is filled with leftovers first, so that empty lists at the end prove they were
// cleared and not merely never used.
TEST_F(CtrlViewTest, FillInSelectedWritesValveSettingAndPipeAfterEmptyingTheAccessoryLists)
{
    const std::vector<CDB_ControlValve*> cv = ControlValves();
    auto list = NewList();
    CDB_ControlValve* valve = nullptr;
    // Takes the first valve whose size has a pipe; without one the pipe check at the end would
    // have nothing to compare.
    for (CDB_ControlValve* v : cv) {
        CSelectPipe pipe;
        list->GetPipe(v->GetSizeKey(), pipe);
        if (pipe.GetpPipe()) {
            valve = v;
            break;
        }
    }
    ASSERT_NE(valve, nullptr);
    // No marks, 3000 Pa and a setting of 3.25, which must arrive in the record unchanged.
    list->Add(valve, 0, 3000.0, 3.25);
    auto* record = NewRecord<CDS_SSelBCv>("CDS_SSelBCv");
    ASSERT_NE(record, nullptr);
    const IDPTR accessory = DB().Get(QStringLiteral("ACC_MP_PAIR"));
    ASSERT_NE(accessory.MP, nullptr);
    // Entries under two different categories, so clearing just one of them would be noticed.
    record->GetAccessoryList().Add(accessory, 0);
    record->GetAccessoryList().Add(accessory, 2);
    record->GetActrAccessoryList().Add(accessory, 0);
    record->SetActrIDPtr(accessory);
    // The record is not passed here, so its old accessories do not reach the view as ticks.
    Show(m_pBcvView, list.get());
    Click(m_pBcvView, 0);
    m_pBcvView->FillInSelected(record);
    EXPECT_EQ(record->GetProductIDPtr().MP, valve);
    EXPECT_DOUBLE_EQ(record->GetSetting(), 3.25);
    EXPECT_EQ(record->GetAccessoryList().GetCount(), 0);
    EXPECT_EQ(record->GetActrAccessoryList().GetCount(), 0);
    // No actuator was clicked, so the one stored before has to be removed as well.
    EXPECT_EQ(record->GetActuatorIDPtr().MP, nullptr);
    ASSERT_NE(record->GetpSelPipe(), nullptr);
    CSelectPipe expected;
    // Asked from the same list with the same size key, so the record must hold the very same pipe
    // object.
    list->GetPipe(valve->GetSizeKey(), expected);
    EXPECT_EQ(record->GetpSelPipe()->GetpPipe(), expected.GetpPipe());

    // Another kind of record is left as it is.
    auto* other = NewRecord<CDS_SSelBv>("CDS_SSelBv");
    ASSERT_NE(other, nullptr);
    other->GetAccessoryList().Add(accessory, 0);
    m_pBcvView->FillInSelected(other);
    EXPECT_EQ(other->GetProductIDPtr().MP, nullptr);
    // The accessory is still there, so the kind of the record is checked before anything is
    // emptied.
    EXPECT_EQ(other->GetAccessoryList().GetCount(), 1);
}

TEST_F(CtrlViewTest, WithoutListTheSheetKeepsItsHeaderAndOtherProductsAreSkipped)
{
    // No list: the header only.
    Show(m_pBcvView, nullptr);
    ASSERT_NE(Grid(m_pBcvView), nullptr);
    EXPECT_EQ(Text(m_pBcvView, V::ColName, 3), QStringLiteral("Name"));
    EXPECT_TRUE(m_pBcvView->GetNames().isEmpty());
    // The four rows are the header; the column titles stand in row 3.
    EXPECT_EQ(SSGetMaxRows(Grid(m_pBcvView)), 4);
    // Suggestions of something else than a control valve get no row.
    const std::vector<CDB_ControlValve*> cv = ControlValves();
    auto list = NewList();
    list->Add(cv[0]);
    // The suggestion stays in the list but now holds an accessory, so it must be left out of the
    // names.
    list->Add(cv[1])->Init(DB().Get(QStringLiteral("ACC_MP_PAIR")));
    list->Add(cv[2]);
    // The casts give both pointers the base type, without which the braces would not form one list
    // to loop over.
    for (CRViewSSelCtrl* view : {static_cast<CRViewSSelCtrl*>(m_pBcvView), static_cast<CRViewSSelCtrl*>(m_pPicvView)}) {
        Show(view, list.get());
        // The pressure-independent view takes only its own kind.
        const QStringList expected = view == m_pBcvView ? QStringList{cv[0]->GetName(), cv[2]->GetName()} : QStringList{};
        EXPECT_EQ(view->GetNames(), expected);
    }
}
