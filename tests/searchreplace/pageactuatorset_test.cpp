// The actuator and set pages of "Search and Replace": the options the actuator page offers from
// the catalogue, which circuits and selections the tree offers for each operation, and what Start
// hands over.

#include "searchreplace_support.h"

#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "core/sortedlist.h"
#include "network/components/cv.h"
#include "project/prjparams.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsractuator.h"
#include "searchreplace/dlgsrpageactuator.h"
#include "searchreplace/dlgsrpageset.h"
#include "selection/keldatabase.h"
#include "ui/listfill.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

using namespace searchreplace_test;

namespace {

// Searches all descendants of the widget, not just its direct children, and returns the first W
// with that control id, or null. Hidden controls are found too, so a caller that needs a visible
// one has to check that itself.
template <class W>
W* Control(QWidget* in, int id)
{
    for (W* w : in->findChildren<W*>())
        if (GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

// Every visible control of the page lies inside it, whole: no text is cut at the page's edge.
void ExpectNothingCut(QWidget* page)
{
    // The page's own rectangle, starting at (0, 0); the controls are mapped into the same
    // coordinates below.
    const QRect area(QPoint(0, 0), page->size());
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Options of the operation not chosen are hidden, and their geometry says nothing about
        // what the user sees.
        if (!w->isVisible())
            continue;
        // A control may sit in a nested container, where its pos() is relative to that container;
        // mapTo gives its place on the page itself.
        const QRect onPage(w->mapTo(page, QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(onPage)) << GetDlgCtrlID(w);
        // A button or label can lie wholly inside the page and still clip its own text, so its
        // width is also compared with the width its size hint asks for.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width())
                << GetDlgCtrlID(w) << " " << w->property("text").toString().toStdString();
        }
    }
}

} // namespace

// Fixture for both pages. SetUp picks a valve, an actuator that forms a set with it and one that
// does not. A test then stores its data with ValveNetwork or StoreSelection, opens the dialog with
// scope 0 (network) or 1 (selections), and drives it through ChoosePage and ClickControl. The data
// comes before Open in every test.
class PageActuatorSetTest : public SearchReplaceTest {
protected:
    // The base set-up runs first, before the catalogue is searched. A failed ASSERT in
    // FindCatalogueSet is a fatal failure during SetUp, and GoogleTest then skips the test body,
    // so the tests use the three pointers without checking them.
    void SetUp() override
    {
        SearchReplaceTest::SetUp();
        FindCatalogueSet();
    }

    // The first selectable set of the control-valve set table whose valve has that table: its
    // valve and actuator.
    void FindCatalogueSet()
    {
        auto* sets = dynamic_cast<CTableSet*>(GetCatalogueDatabase()->Get(QStringLiteral("CVACTSET_TAB")).MP);
        ASSERT_TRUE(sets);
        const CDataIndex& index = sets->GetChildren();
        // Stops at the first match, because m_pSetValve starts as null and is part of the loop
        // condition.
        for (int i = 0; i < index.GetCount() && !m_pSetValve; ++i) {
            auto* set = dynamic_cast<CDB_Set*>(index.At(i));
            // The first reference of a set is its valve, the second its actuator. An entry of
            // another type makes a cast yield null and is passed over.
            auto* valve = set ? dynamic_cast<CDB_ControlValve*>(set->GetFirstIDPtr().MP) : nullptr;
            auto* actuator = set ? dynamic_cast<CDB_ElectroActuator*>(set->GetSecondIDPtr().MP) : nullptr;
            // Two conditions beyond the types: the valve must name this very table as its set
            // table, and a lookup by the two IDs must find the pair. Otherwise the "Set" circuit
            // below would not stand for a catalogue set.
            if (valve && actuator && valve->GetActrSetTab() == sets && sets->FindSet(valve->GetID(), actuator->GetID())) {
                m_pSetValve = valve;
                m_pSetActuator = actuator;
            }
        }
        ASSERT_TRUE(m_pSetValve);
        // An actuator that forms no set with that valve.
        const CDataIndex& actuators =
            dynamic_cast<CTable*>(GetCatalogueDatabase()->Get(QStringLiteral("ACTUATOR_TAB")).MP)->GetChildren();
        // Takes the first actuator for which the set table has no entry together with the chosen
        // valve. It may well form a set with some other valve.
        for (int i = 0; i < actuators.GetCount() && !m_pLoneActuator; ++i)
            if (auto* a = dynamic_cast<CDB_ElectroActuator*>(actuators.At(i)))
                if (!sets->FindSet(m_pSetValve->GetID(), a->GetID()))
                    m_pLoneActuator = a;
        ASSERT_TRUE(m_pLoneActuator);
    }

    // A circuit under the parent whose control valve is the set's valve with the actuator (none
    // for null), taken as a set or not.
    CDS_HydroMod* ValveCircuit(CTable* parent, int pos, const char* name, const CData* actuator, bool asSet)
    {
        CDS_HydroMod* hm = Make(parent, pos, name, false, "STEEL_GEN_20");
        // Uses the control valve the new circuit already has and creates one only if there is
        // none; the lines below need it to exist.
        EXPECT_TRUE(hm->GetpCV() || hm->CreateCv(1));
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        cv->SetKelCv(true);
        cv->SetCvIDPtr(m_pSetValve->GetIDPtr());
        // An empty IDPTR stands for "no actuator", which is what makes the circuit "Bare".
        cv->SetActrIDPtr(actuator ? actuator->GetIDPtr() : IDPTR());
        // This is only the circuit's choice, not proof that the catalogue has such a set: "Lone"
        // gets 1 here although its pair is not in the set table.
        cv->SetCvActrSetChoice(asSet ? 1 : 0);
        return hm;
    }
    // The network "Net" with the module "M" holding: Set (valve and actuator as a set), Apart
    // (the same pair as two products), Lone (an actuator without set, taken as a set) and Bare
    // (no actuator).
    void ValveNetwork()
    {
        // The downcast relies on the class name passed as the last argument, which makes Make
        // create a ComputeCountingHM.
        m_pRoot = static_cast<ComputeCountingHM*>(Make(nullptr, 1, "Net", true, "STEEL_GEN_20", "ComputeCountingHM"));
        CDS_HydroMod* m = Make(m_pRoot, 1, "M", true, "STEEL_GEN_20");
        ValveCircuit(m, 1, "Set", m_pSetActuator, true);
        ValveCircuit(m, 2, "Apart", m_pSetActuator, false);
        ValveCircuit(m, 3, "Lone", m_pLoneActuator, true);
        ValveCircuit(m, 4, "Bare", nullptr, false);
    }
    // A stored selection of the set's valve with the actuator (none for null).
    CDS_SSelCtrl* StoreSelection(const CData* actuator, bool package)
    {
        // CreateObject fills the reference; its MP is the new object, which is then entered in the
        // control-valve selection table.
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelCv")));
        m_Project.GetTable(QStringLiteral("CTRLVALVE_TAB"))->Insert(ref, true);
        auto* sel = static_cast<CDS_SSelCtrl*>(ref.MP);
        sel->SetProductIDPtr(m_pSetValve->GetIDPtr());
        // Without an actuator the reference is left as the new object has it, which gives a
        // selection of the valve alone.
        if (actuator)
            sel->SetActrIDPtr(actuator->GetIDPtr());
        // The flag is all that distinguishes a package from the same pair apart: both have the
        // same valve and actuator.
        sel->SetSelectedAsAPackage(package);
        return sel;
    }

    // Picks the page in the dialog's combo by keys.
    void ChoosePage(int page)
    {
        Choose(m_pDialog.get(), CDlgSearchReplace::IDC_COMBO_PAGES, m_pDialog->GetPage(page)->GetTitle());
        // A failed ASSERT leaves only this helper; the calling test runs on with the wrong page
        // shown.
        ASSERT_EQ(m_pDialog->GetCurrentPageIndex(), page);
    }
    // Pages reuse ids (the circuit page has its own 1146): a control is looked for on the page
    // shown first, then on the dialog itself.
    template <class W>
    W* ShownControl(int id)
    {
        if (W* onPage = Control<W>(m_pDialog->GetPage(m_pDialog->GetCurrentPageIndex()), id))
            return onPage;
        // The wider search can return a control that is not visible, which is why callers test
        // isVisible() before they click.
        return Control<W>(m_pDialog.get(), id);
    }
    void ClickControl(int id)
    {
        auto* button = ShownControl<QAbstractButton>(id);
        ASSERT_TRUE(button) << id;
        ASSERT_TRUE(button->isVisible()) << id;
        // Clicks near the left edge at half height, where the indicator of a check box or radio
        // button lies. The middle of a wide button with short text can fall outside the area that
        // reacts.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    CDlgSRPageActuator* ActuatorPage() const
    {
        // The cast relies on the actuator page standing at index kPageActuator.
        return static_cast<CDlgSRPageActuator*>(m_pDialog->GetPage(CDlgSearchReplace::kPageActuator));
    }
    // Clicks Start and closes the actuator replacement window it opens by its Close button.
    void StartAndClose()
    {
        bool shown = false;
        // The replacement window is modal, so the click on Start does not return until it closes.
        // The timer must therefore be queued before the click; it fires inside the window's own
        // event loop and closes it from there.
        QTimer::singleShot(0, m_pDialog.get(), [&] {
            if (auto* window = qobject_cast<CDlgSearchAndReplaceActuator*>(QApplication::activeModalWidget())) {
                shown = true;
                Click(window, SRText(21688));
            }
        });
        QTest::mouseClick(m_pDialog->GetStartButton(), Qt::LeftButton);
        // Stays false when Start opened no modal window of the expected class.
        EXPECT_TRUE(shown);
    }
    QList<int> States(const QStringList& names) const
    {
        // Keeps the order of the names, so a test can compare the whole list with its expected
        // states at once.
        QList<int> out;
        for (const QString& n : names)
            out << State(n);
        return out;
    }

    // These three point to objects of the catalogue; the fixture does not own or delete them.
    // Their null start value also ends the searches in FindCatalogueSet at the first match.
    CDB_ControlValve* m_pSetValve = nullptr;
    CDB_ElectroActuator* m_pSetActuator = nullptr;
    CDB_ElectroActuator* m_pLoneActuator = nullptr;
};

// Runs each operation over the same four circuits and compares their states in the tree as one
// list.
TEST_F(PageActuatorSetTest, EachOperationOffersOnlyTheCircuitsItCanWorkOn)
{
    ValveNetwork();
    Open(0);
    const QStringList names = {"Set", "Apart", "Lone", "Bare"};
    constexpr int A = CDlgSearchReplace::kAvailable, U = CDlgSearchReplace::kUnavailable;
    // The clicks are made in the order given; the expected states follow the order of the names:
    // Set, Apart, Lone, Bare.
    struct Case {
        const char* what;
        int page;
        QList<int> clicks;
        QList<int> expected;
    };
    // "Lone" shows that the catalogue decides, not the circuit's choice alone. It is taken as a
    // set but its pair is not in the set table, so split leaves it grey, while remove offers it
    // even without breaking allowed, as it does "Apart".
    const Case cases[] = {
        {"split: only the pair taken as a catalogue set", CDlgSearchReplace::kPageSet, {CDlgSRPageSet::IDC_SPLIT}, {A, U, U, U}},
        {"group: only the pair standing apart", CDlgSearchReplace::kPageSet, {CDlgSRPageSet::IDC_GROUP}, {U, A, U, U}},
        {"remove: a catalogue set only when breaking is allowed", CDlgSearchReplace::kPageActuator,
         {CDlgSRPageActuator::IDC_REMOVE}, {U, A, A, U}},
        {"remove, breaking allowed", CDlgSearchReplace::kPageActuator,
         {CDlgSRPageActuator::IDC_REMOVE, CDlgSRPageActuator::IDC_ALLOWBREAK}, {A, A, A, U}},
        {"add: only the valve without actuator", CDlgSearchReplace::kPageActuator, {CDlgSRPageActuator::IDC_ADD},
         {U, U, U, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChoosePage(c.page);
        // A click toggles the box, so one left ticked by an earlier case would distort the next.
        // After "remove, breaking allowed" it is still ticked and visible when the "add" case
        // begins, and is cleared here. A hidden box cannot be clicked and is left alone.
        if (auto* allow = ShownControl<QCheckBox>(CDlgSRPageActuator::IDC_ALLOWBREAK);
            allow && allow->isChecked() && allow->isVisible())
            ClickControl(CDlgSRPageActuator::IDC_ALLOWBREAK);
        for (int id : c.clicks)
            ClickControl(id);
        EXPECT_EQ(States(names), c.expected);
    }
}

TEST_F(PageActuatorSetTest, StartOnTheNetworkHandsOverTheCheckedFittingCircuits)
{
    ValveNetwork();
    Open(0);
    ChoosePage(CDlgSearchReplace::kPageActuator);
    ClickControl(CDlgSRPageActuator::IDC_ADD);
    // A grey circuit does not react; the available one is checked.
    ClickItem("Set");
    ClickItem("Bare");
    EXPECT_EQ(State("Set"), CDlgSearchReplace::kUnavailable);
    EXPECT_EQ(State("Bare"), CDlgSearchReplace::kAvailableChecked);
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    StartAndClose();
    const std::vector<quintptr>& handed = ActuatorPage()->GetHandedParams();
    // Seven values: the scope, the list of circuits and five options of the add operation.
    ASSERT_EQ(handed.size(), 7u);
    EXPECT_EQ(handed[0], 0u);
    // The second value is the address of a vector passed as an integer. Its element type depends
    // on the scope: circuits for 0, stored selections for 1. It is read after the window has
    // closed, so the list has to outlive that window.
    const auto* modules = reinterpret_cast<const std::vector<CDS_HydroMod*>*>(handed[1]);
    ASSERT_EQ(modules->size(), 1u);
    EXPECT_EQ((*modules)[0]->GetHMName(), QStringLiteral("Bare"));

    // The circuit a replacement window reports to either page is shown in orange in the tree,
    // and only the last one reported.
    for (int pageIndex : {CDlgSearchReplace::kPageActuator, CDlgSearchReplace::kPageSet}) {
        SCOPED_TRACE(pageIndex);
        // The actuator page stays the current one throughout, so the set page has to handle the
        // message while it is not shown.
        CDlgCtrlPropPage* page = m_pDialog->GetPage(pageIndex);
        // The message carries the address of the circuit as its first parameter.
        SendWindowMessage(page, 2845, reinterpret_cast<quintptr>((*modules)[0]), 0);
        EXPECT_EQ(Item("Bare")->foreground(0).color(), CDlgSearchReplace::HighlightColor());
        // A null circuit takes the orange away without marking another one.
        SendWindowMessage(page, 2845, reinterpret_cast<quintptr>(static_cast<CDS_HydroMod*>(nullptr)), 0);
        EXPECT_NE(Item("Bare")->foreground(0).color(), CDlgSearchReplace::HighlightColor());
    }
}

// Three stored selections share one valve and differ in actuator and package flag, so the number
// of matches tells which of them an operation accepts.
TEST_F(PageActuatorSetTest, SelectionsOfferedPerOperationAndKindChecksClearedOnEveryChange)
{
    StoreSelection(m_pSetActuator, true);  // a package
    StoreSelection(m_pSetActuator, false); // the same pair apart
    StoreSelection(nullptr, false);        // no actuator
    Open(1);
    ASSERT_EQ(m_pDialog->GetScope(), 1);
    const QString kind = SRText(23776);
    struct Case {
        const char* what;
        int page;
        int click;
        size_t matches;
    };
    // The order matters: the break option is visible only in remove mode, so its case has to
    // follow the "remove" case. The count then goes from 1 to 2, the package joining the pair
    // apart; the selection without actuator is not counted in either.
    const Case cases[] = {
        {"split: the package", CDlgSearchReplace::kPageSet, CDlgSRPageSet::IDC_SPLIT, 1},
        {"group: the pair apart", CDlgSearchReplace::kPageSet, CDlgSRPageSet::IDC_GROUP, 1},
        {"add: the valve without actuator", CDlgSearchReplace::kPageActuator, CDlgSRPageActuator::IDC_ADD, 1},
        {"remove: the pair apart only", CDlgSearchReplace::kPageActuator, CDlgSRPageActuator::IDC_REMOVE, 1},
        {"remove, breaking allowed: both with actuator", CDlgSearchReplace::kPageActuator,
         CDlgSRPageActuator::IDC_ALLOWBREAK, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_pDialog->GetCurrentPageIndex() != c.page)
            ChoosePage(c.page);
        // Checked before the change: the change clears the check and disables Start.
        if (State(kind) == CDlgSearchReplace::kAvailable)
            ClickItem(kind);
        ClickControl(c.click);
        // The check is gone but the kind stays available, and the matches are counted although
        // nothing is checked.
        EXPECT_FALSE(m_pDialog->IsKindChecked(CDlgSearchReplace::kKindCv));
        EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
        EXPECT_EQ(State(kind), CDlgSearchReplace::kAvailable);
        // The other kind has no stored selection in this test and so stays grey.
        EXPECT_EQ(State(SRText(23777)), CDlgSearchReplace::kUnavailable);
        EXPECT_EQ(m_pDialog->GetMatchedSelections().size(), c.matches);
    }
    // A change of page clears the check as well.
    ClickItem(kind);
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    // From the actuator page to the set page, with no operation clicked in between.
    ChoosePage(CDlgSearchReplace::kPageSet);
    EXPECT_FALSE(m_pDialog->IsKindChecked(CDlgSearchReplace::kKindCv));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    EXPECT_EQ(State(kind), CDlgSearchReplace::kAvailable);
}

// One selection fits each operation: the pair for remove, the bare valve for add. The same dialog
// is started twice in a row.
TEST_F(PageActuatorSetTest, StartOnSelectionsHandsOverTheFittingOnesOfCheckedKinds)
{
    CDS_SSelCtrl* bare = StoreSelection(nullptr, false);
    StoreSelection(m_pSetActuator, false);
    Open(1);
    ChoosePage(CDlgSearchReplace::kPageActuator);
    // Unchecked kind: Start stays disabled.
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    struct Case {
        const char* what;
        int operation;
        size_t items;
    };
    // Remove gives 2 values, scope and list; add gives 2 + 5 = 7.
    const Case cases[] = {
        {"remove hands over the scope and the matches", CDlgSRPageActuator::IDC_REMOVE, 2},
        {"add appends the five options", CDlgSRPageActuator::IDC_ADD, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The operation comes before the kind. Switching from remove to add clears the check, so
        // the click on the kind that follows ticks it again; in the other order Start would end up
        // disabled.
        ClickControl(c.operation);
        ClickItem(SRText(23776));
        ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
        StartAndClose();
        // Fetched again in each round, since each Start hands over its own values.
        const std::vector<quintptr>& handed = ActuatorPage()->GetHandedParams();
        ASSERT_EQ(handed.size(), c.items);
        EXPECT_EQ(handed[0], 1u);
        const auto* selections = reinterpret_cast<const std::vector<CDS_SSelCtrl*>*>(handed[1]);
        ASSERT_EQ(selections->size(), 1u);
        if (c.items == 7) {
            // Compares addresses: the stored object itself is handed over, not a copy.
            EXPECT_EQ((*selections)[0], bare);
            // "** All power supply **" is chosen when the project names no default.
            const auto* power = reinterpret_cast<const IDPTR*>(handed[2]);
            QComboBox* combo = Combo(ActuatorPage(), CDlgSRPageActuator::IDC_POWER);
            EXPECT_EQ(power->MP, static_cast<CData*>(GetItemData(combo, combo->currentIndex())));
            // The last two options are 0 here, where the test has ticked no box.
            EXPECT_EQ(handed[5], 0u);
            EXPECT_EQ(handed[6], 0u);
        }
    }
}

TEST_F(PageActuatorSetTest, PowerSupplyListsTheCatalogueWithAllFirstAndRefillsTheOthers)
{
    StoreSelection(nullptr, false);
    // The project's default power supply.
    CRankList supplies;
    auto* actuators = dynamic_cast<CTable*>(GetCatalogueDatabase()->Get(QStringLiteral("ACTUATOR_TAB")).MP);
    // The expected numbers are asked from the catalogue database, not written down, so the test
    // follows the catalogue's contents.
    const int count = GetpKELDB()->GetActPowerSupplyList(&supplies, actuators, 1);
    // With a single supply the loop below could not show that the other lists change with the
    // choice.
    ASSERT_GT(count, 1);
    Open(1);
    ChoosePage(CDlgSearchReplace::kPageActuator);
    ClickControl(CDlgSRPageActuator::IDC_ADD);
    CDlgSRPageActuator* page = ActuatorPage();
    QComboBox* power = Combo(page, CDlgSRPageActuator::IDC_POWER);
    QComboBox* input = Combo(page, CDlgSRPageActuator::IDC_INPUT);
    QComboBox* failSafe = Combo(page, CDlgSRPageActuator::IDC_FAILSAFE);
    ASSERT_TRUE(power && input && failSafe);
    ASSERT_TRUE(power->isVisible());
    // One row more than the catalogue has supplies, for "all" at the top.
    EXPECT_EQ(power->count(), count + 1);
    EXPECT_EQ(power->itemText(0), SRText(23670));
    EXPECT_TRUE(power->isEnabled());
    const QString defaultID = m_Project.GetpPrjParams()->GetpPrjParams()->GetIDStr(CPrjParams::ActuatorPowerSupplyID);
    // A project may name no default supply; then there is no preselection to compare here.
    if (!defaultID.isEmpty()) {
        EXPECT_EQ(static_cast<CData*>(GetItemData(power, power->currentIndex()))->GetID(), defaultID);
    }

    // Every power supply in turn: the signalCount are those of its actuators, with "all" on top only
    // with more than one, and the fail safeCount follow.
    for (int i = 1; i < power->count(); ++i) {
        // Row 0 is "all", so the loop starts at 1, where each row's data is a catalogue object
        // with an ID.
        const QString id = static_cast<CData*>(GetItemData(power, i))->GetID();
        SCOPED_TRACE(qPrintable(id));
        Choose(page, CDlgSRPageActuator::IDC_POWER, power->itemText(i));
        CRankList signalList;
        const int signalCount = GetpKELDB()->GetActInputSignalList(&signalList, actuators, id, 1);
        // Three signals give four rows, "all" included; a single signal gives one row and a
        // disabled combo, as there is nothing to choose.
        EXPECT_EQ(input->count(), signalCount > 1 ? signalCount + 1 : signalCount);
        EXPECT_EQ(input->isEnabled(), signalCount > 1);
        if (signalCount > 1) {
            EXPECT_EQ(input->itemText(0), SRText(23671));
        }
        // The current row may carry no object, as "all" or an empty combo does. The empty ID then
        // asks for the fail safes without narrowing by signal.
        const QString signalID =
            GetItemData(input, input->currentIndex())
                ? static_cast<CData*>(GetItemData(input, input->currentIndex()))->GetID()
                : QString();
        CRankList safeList;
        // The fail safes depend on both the supply and the signal now selected, so they are
        // counted only after the signal is known.
        const int safeCount = GetpKELDB()->GetActFailSafeList(&safeList, actuators, nullptr, id, signalID, 1);
        EXPECT_EQ(failSafe->count(), safeCount > 1 ? safeCount + 1 : safeCount);
        EXPECT_EQ(failSafe->isEnabled(), safeCount > 1);
        if (safeCount > 1) {
            EXPECT_EQ(failSafe->itemText(0), SRText(23672));
            // Fail-safe rows carry a number as their item data, not a pointer to an object; "all"
            // carries 3.
            EXPECT_EQ(reinterpret_cast<quintptr>(GetItemData(failSafe, 0)), 3u);
        }
    }
    // "** All power supply **" lists the signalCount of every actuator.
    Choose(page, CDlgSRPageActuator::IDC_POWER, SRText(23670));
    CRankList allSignals;
    // An empty supply ID asks for the signals of all supplies.
    const int signalCount = GetpKELDB()->GetActInputSignalList(&allSignals, actuators, QString(), 1);
    EXPECT_EQ(input->count(), signalCount > 1 ? signalCount + 1 : signalCount);
}

TEST_F(PageActuatorSetTest, RemoveShowsOnlyTheBreakOptionAndAddOnlyTheProductOptions)
{
    StoreSelection(nullptr, false);
    Open(1);
    ChoosePage(CDlgSearchReplace::kPageActuator);
    CDlgSRPageActuator* page = ActuatorPage();
    const QList<int> addOnly = {CDlgSRPageActuator::IDC_POWER, CDlgSRPageActuator::IDC_INPUT,
                                CDlgSRPageActuator::IDC_FAILSAFE, CDlgSRPageActuator::IDC_ALTERNATIVES,
                                CDlgSRPageActuator::IDC_FORCESET, CDlgSRPageActuator::IDC_STATIC_POWER};
    // Ends with remove again, so that hiding the add options is also tested after they have been
    // shown.
    for (bool add : {false, true, false}) {
        SCOPED_TRACE(add ? "add" : "remove");
        ClickControl(add ? CDlgSRPageActuator::IDC_ADD : CDlgSRPageActuator::IDC_REMOVE);
        // The controls are found by id whether visible or not, so the same lookup serves both
        // modes.
        EXPECT_EQ(Control<QWidget>(page, CDlgSRPageActuator::IDC_ALLOWBREAK)->isVisible(), !add);
        for (int id : addOnly)
            EXPECT_EQ(Control<QWidget>(page, id)->isVisible(), add) << id;
    }
    // The wrapped text of the higher-functionality option ticks its box like a box's own text.
    ClickControl(CDlgSRPageActuator::IDC_ADD);
    // The label is found by its text in the program's language, as it is a widget separate from
    // the check box.
    QLabel* text = nullptr;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text() == SRText(23873))
            text = l;
    ASSERT_TRUE(text && text->isVisible());
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(Control<QCheckBox>(page, CDlgSRPageActuator::IDC_ALTERNATIVES)->isChecked());
}

TEST_F(PageActuatorSetTest, RendersTheSetPageWithItsOperationsWhole)
{
    StoreSelection(m_pSetActuator, true);
    Open(1);
    // With a package stored, the dialog opens on the set page without any choice being made.
    ASSERT_EQ(m_pDialog->GetCurrentPageIndex(), CDlgSearchReplace::kPageSet);
    CDlgCtrlPropPage* page = m_pDialog->GetPage(CDlgSearchReplace::kPageSet);
    ASSERT_TRUE(page->isVisible());
    // Lets pending layout and paint events run, so that the picture and the sizes checked below
    // are final.
    QCoreApplication::processEvents();
    const QImage image = m_pDialog->grab().toImage();
    // Leaves the picture in the working directory for viewing; whether saving worked is not
    // checked.
    image.save(QStringLiteral("searchreplace_set.png"));
    ASSERT_FALSE(image.isNull());
    ExpectNothingCut(page);
    // A click on an operation's text chooses it, as on the button.
    for (const int textId : {23775, 23774}) {
        QLabel* text = nullptr;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->text() == SRText(textId))
                text = l;
        ASSERT_TRUE(text) << textId;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(10, 5));
        // Group is clicked before split, so whichever of the two was chosen at first, at least one
        // click has to move the choice.
        auto* chosen = Control<QRadioButton>(page, textId == 23775 ? CDlgSRPageSet::IDC_GROUP : CDlgSRPageSet::IDC_SPLIT);
        EXPECT_TRUE(chosen->isChecked()) << textId;
    }
}

TEST_F(PageActuatorSetTest, RendersTheActuatorPageInAddModeInsideTheDialog)
{
    StoreSelection(nullptr, false);
    Open(1);
    ChoosePage(CDlgSearchReplace::kPageActuator);
    ClickControl(CDlgSRPageActuator::IDC_ADD);
    CDlgSRPageActuator* page = ActuatorPage();
    // The page must be embedded in the dialog, not a top-level window of its own.
    EXPECT_FALSE(page->isWindow());
    EXPECT_FALSE(m_pDialog->GetPage(CDlgSearchReplace::kPageSet)->isVisible());
    QCoreApplication::processEvents();
    const QImage image = m_pDialog->grab().toImage();
    image.save(QStringLiteral("searchreplace_actuator_add.png"));
    ASSERT_FALSE(image.isNull());
    ExpectNothingCut(page);
    // geometry() is relative to the page's parent, so it can be held against the dialog's own
    // rectangle. ExpectNothingCut looks only inside the page and would not notice a page reaching
    // beyond the dialog.
    EXPECT_TRUE(m_pDialog->rect().contains(page->geometry()));
}

TEST_F(PageActuatorSetTest, FailSafeOfTheProjectIsPreselectedOnlyWhenOffered)
{
    StoreSelection(nullptr, false);
    CPrjParams* params = m_Project.GetpPrjParams()->GetpPrjParams();
    auto* actuators = dynamic_cast<CTable*>(GetCatalogueDatabase()->Get(QStringLiteral("ACTUATOR_TAB")).MP);
    CRankList list;
    // Asks for the fail safes under the project's default supply and signal, the combination the
    // page is expected to start with.
    const int count = GetpKELDB()->GetActFailSafeList(&list, actuators, nullptr,
                                                      params->GetIDStr(CPrjParams::ActuatorPowerSupplyID),
                                                      params->GetIDStr(CPrjParams::ActuatorInputSignalID), 1);
    // With one fail safe or none the combo has no "all" row, and the two fallback cases could not
    // be tested.
    ASSERT_GT(count, 1) << "the default supply and signal offer several fail safes";
    QList<int> offered;
    QString text;
    void* data = nullptr;
    // GetFirst and GetNext return 0 at the end of the list. The data pointer holds the fail-safe
    // code itself and is never dereferenced.
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        offered << int(reinterpret_cast<quintptr>(data));
    struct Case {
        const char* what;
        int projectCode;
        int expectedData;
    };
    // The first two cases take real codes from the list, so the expected row carries the same
    // number. With -1 or 7 no row matches and the selection falls back to "all".
    const Case cases[] = {
        {"the last code offered", offered.last(), offered.last()},
        {"the first code offered", offered.first(), offered.first()},
        {"no code yet: all", -1, CDlgSRPageActuator::kAllFailSafe},
        {"a code outside 0 to 3: all", 7, CDlgSRPageActuator::kAllFailSafe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The code is set before the dialog is opened anew in each round, since the preselection
        // under test is the one made for a fresh dialog.
        params->SetActuatorFailSafe(c.projectCode);
        Open(1);
        ChoosePage(CDlgSearchReplace::kPageActuator);
        ClickControl(CDlgSRPageActuator::IDC_ADD);
        QComboBox* failSafe = Combo(ActuatorPage(), CDlgSRPageActuator::IDC_FAILSAFE);
        // Checks that the "all" row is there before the selected row's data is compared.
        ASSERT_EQ(failSafe->count(), count + 1);
        EXPECT_EQ(int(reinterpret_cast<quintptr>(GetItemData(failSafe, failSafe->currentIndex()))), c.expectedData);
    }
}
