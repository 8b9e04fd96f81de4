// The balancing-valve dialog on the shipped catalogue: the criteria cascade, Suggest and its
// widened search, and what reaches the result view.
#include "indsel_support.h"

#include "catalogue/product.h"
#include "core/numformat.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "selection/selectlist.h"

#include <QSignalSpy>
#include <QTimer>

#include <functional>

#include <climits>

namespace {

// The names SelectBv gives for the flow with the candidates of the type alone, the project's
// fluid and the ribbon's pipe series: what the dialog should show.
QStringList DirectSuggestion(CKelDatabase& db, const CWaterChar* wc, CTable* series, const QString& typeID, double q)
{
    // Repeats the selection without the dialog. The pipes are selected first, for the same flow in
    // cubic metres per second, and the valves after them. The names keep the order of the
    // selection, so a comparison also covers the sequence of the rows.
    CSortedList candidates;
    // The empty strings leave the other criteria open, so all fitting valves of the type are
    // candidates.
    db.GetBvList(&candidates, typeID, QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0, false);
    CSelectList list(wc);
    list.SelectPipes(series, nullptr, q);
    list.SelectBv(&candidates, QString(), -1.0, false);
    QStringList names;
    for (const auto& [key, s] : list.GetSelected())
        if (auto* p = dynamic_cast<CDB_Product*>(s->GetIDPtr().MP))
            names.append(p->GetName());
    return names;
}

// The item IDs of a combo, "" for the all-entries item.
QStringList ComboIDs(const QComboBox* combo)
{
    // The item data is a plain pointer that is read back as CData*, so it must have been stored as
    // exactly that type. A null pointer stands for the all item and gives an empty ID.
    QStringList IDs;
    for (int i = 0; i < combo->count(); ++i) {
        auto* object = static_cast<CData*>(combo->itemData(i).value<void*>());
        IDs.append(object ? object->GetID() : QString());
    }
    return IDs;
}

} // namespace

// Compares the dialog's result with a direct selection on the same fluid, pipe series and type, so
// the expected names are not written down here and follow the catalogue.
TEST_F(IndSelBvTest, SuggestionsForOneCubicMetrePerHourEqualSelectBv)
{
    EXPECT_EQ(m_pDlg->GetTypeID(), QStringLiteral("RVTYPE_BV"));
    const QStringList shown = SuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(m_pDlg->IsRViewEmpty());
    // The dialog takes 1 m3/h as typed, while the direct selection takes cubic metres per second,
    // hence 1.0 / 3600.0.
    const QStringList direct = DirectSuggestion(DB(), ProjectFluid()->GetpWC(),
                                                dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP),
                                                QStringLiteral("RVTYPE_BV"), 1.0 / 3600.0);
    EXPECT_EQ(shown, direct);
    // Select waits for a chosen row.
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
    m_pView->SelectRow(0);
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
}

// Builds the expected list from the type table itself: a type counts if the catalogue returns at
// least one valve for it, and the order of the table is kept.
TEST_F(IndSelBvTest, TheTypeComboListsTheTypesWithValvesButNeverTheMeasuringValve)
{
    auto* table = dynamic_cast<CTable*>(DB().Get(QStringLiteral("RVTYPE_TAB")).MP);
    ASSERT_NE(table, nullptr);
    QStringList expected;
    bool measuringValveInTable = false;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        // Remembers whether the measuring valve occurs in the table at all. If it did not, its
        // absence from the combo would say nothing.
        measuringValveInTable |= p.ID == QStringLiteral("RVTYPE_MV");
        CSortedList valves;
        if (p.ID != QStringLiteral("RVTYPE_MV")
            && DB().GetBvList(&valves, p.ID, QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0, false) > 0)
            expected.append(p.ID);
    }
    EXPECT_TRUE(measuringValveInTable);
    EXPECT_EQ(ItemIDs(m_pDlg->GetpComboType()), expected);
    // The combo must be shorter than the table, as the measuring valve at least is left out.
    EXPECT_LT(expected.size(), table->GetItemCount());
}

// Goes through all types, because each choice refills the five combos below, and sorts every combo
// by its number of items. An empty combo is passed over without a check.
TEST_F(IndSelBvTest, ACriteriaComboShowsItsAllItemOnlyOverTwoEntries)
{
    int single = 0, several = 0;
    for (int t = 0; t < m_pDlg->GetpComboType()->count(); ++t) {
        Choose(m_pDlg->GetpComboType(), t);
        const QComboBox* lower[] = {m_pDlg->GetpComboFamily(), m_pDlg->GetpComboMaterial(), m_pDlg->GetpComboConnect(),
                                    m_pDlg->GetpComboVersion(), m_pDlg->GetpComboPN()};
        for (const QComboBox* combo : lower) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(m_pDlg->GetTypeID()).arg(GetDlgCtrlID(combo)).toStdString());
            const QStringList IDs = ItemIDs(combo);
            // A single entry has to be a real value with an ID, and the combo is disabled because
            // there is nothing to choose.
            if (IDs.size() == 1) {
                ++single;
                EXPECT_FALSE(IDs[0].isEmpty());
                EXPECT_FALSE(combo->isEnabled());
            } else if (IDs.size() > 1) {
                ++several;
                EXPECT_TRUE(IDs[0].isEmpty());
                // A null and an empty QString compare equal, so this finds any further item
                // without an ID behind the all item.
                EXPECT_FALSE(IDs.mid(1).contains(QString()));
                EXPECT_EQ(combo->currentIndex(), 0);
                EXPECT_TRUE(combo->isEnabled());
            }
        }
    }
    // The shipped catalogue has both kinds.
    EXPECT_GT(single, 0);
    // The two counters make sure that both branches above were reached; otherwise the loop could
    // pass without having checked one of them.
    EXPECT_GT(several, 0);
}

TEST_F(IndSelBvTest, AFamilyChangeRefillsTheFourBelowAndResetsTheView)
{
    const QStringList first = SuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(first.isEmpty());
    QComboBox* family = m_pDlg->GetpComboFamily();
    // The all item and at least two families are needed, because the change below has to go from
    // one real family to another.
    ASSERT_GT(family->count(), 2);
    // The criteria of the first suggestion, which fit, narrowed down to the PN.
    auto* valve = dynamic_cast<CDB_KelProduct*>(m_pView->GetCellDescriptionProduct(
        CRViewSSelBv::ColPointer, m_pView->GetValveRow(0), m_pView->GetValveSheet()));
    ASSERT_NE(valve, nullptr);
    // The criteria come from a valve that was just suggested, so they surely fit the flow. The PN
    // is left empty here and chosen separately below if there is a choice.
    m_pDlg->SelectCombosByIDs(valve->GetFamilyIDPtr().ID, valve->GetBodyMaterialIDPtr().ID, valve->GetConnectIDPtr().ID,
                              valve->GetVersionIDPtr().ID, QString());
    QComboBox* lower[] = {m_pDlg->GetpComboMaterial(), m_pDlg->GetpComboConnect(), m_pDlg->GetpComboVersion(),
                          m_pDlg->GetpComboPN()};
    if (m_pDlg->GetpComboPN()->count() > 1)
        Choose(m_pDlg->GetpComboPN(), 1);
    // Suggested again after narrowing, so the view holds rows that the family change has to clear.
    ASSERT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    const int chosen = family->currentIndex();
    ASSERT_GT(chosen, 0);
    const int resets = m_pView->resets;
    // Picks a real family other than the chosen one: from index 1 it goes to 2, from any other,
    // such as 3, to 1. The view must be reset exactly once, not once for each combo refilled.
    Choose(family, chosen == 1 ? 2 : 1);
    EXPECT_EQ(m_pView->resets, resets + 1);
    EXPECT_TRUE(m_pView->IsEmpty());
    for (QComboBox* combo : lower) {
        SCOPED_TRACE(GetDlgCtrlID(combo));
        EXPECT_EQ(combo->currentIndex(), 0);
        if (combo->count() > 1) {
            EXPECT_TRUE(ItemIDs(combo)[0].isEmpty());
        }
    }
}

TEST_F(IndSelBvTest, TheFixedOrificeTypeGreysTheDpGroupAndShowsUnknown)
{
    CXGroupBox* dp = m_pDlg->GetpGroupDp();
    dp->SetCheck(CXGroupBox::BST_CHECKED);
    // The handler is called by hand after SetCheck, so that the Dp edit follows the new state and
    // becomes writable.
    m_pDlg->OnDpCheckChanged(1);
    ASSERT_FALSE(m_pDlg->GetpEditDp()->isReadOnly());
    const QStringList types = ItemIDs(m_pDlg->GetpComboType());
    ASSERT_TRUE(types.contains(QStringLiteral("RVTYPE_FO")));
    Choose(m_pDlg->GetpComboType(), int(types.indexOf(QStringLiteral("RVTYPE_FO"))));
    // The type change must take back a checked group as well as disable it, and the edit shows a
    // word in place of a value.
    EXPECT_EQ(dp->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_FALSE(dp->isEnabled());
    EXPECT_EQ(m_pDlg->GetpEditDp()->text(), QStringLiteral("Unknown"));
    EXPECT_TRUE(m_pDlg->GetpEditDp()->isReadOnly());
    // Another type gives the group back, unchecked.
    Choose(m_pDlg->GetpComboType(), int(types.indexOf(QStringLiteral("RVTYPE_BV"))));
    // The group can be used again but does not return to the checked state it had before the fixed
    // orifice was chosen.
    EXPECT_TRUE(dp->isEnabled());
    EXPECT_EQ(dp->GetCheck(), CXGroupBox::BST_UNCHECKED);
}

TEST_F(IndSelBvTest, ZeroFlowIsRefusedWithAMessageAndTheFocusInTheFlowEdit)
{
    // An empty edit counts as zero flow and is refused in the same way.
    SuggestFor(QString());
    EXPECT_EQ(AskedIds(), QList<int>{21589});
    EXPECT_EQ(QApplication::focusWidget(), m_pDlg->GetpEditFlow());
    EXPECT_TRUE(m_pView->IsEmpty());
}

// The group is checked but the edit holds no value, so Suggest has to ask first. Both answers are
// run one after the other from the same state, as No changes nothing.
TEST_F(IndSelBvTest, AKnownDpWithoutValueAsksBeforeSuggesting)
{
    CXGroupBox* dp = m_pDlg->GetpGroupDp();
    dp->SetCheck(CXGroupBox::BST_CHECKED);
    m_pDlg->OnDpCheckChanged(1);
    // No: nothing changes.
    m_Answers.push_back(IDNO);
    SuggestFor(QStringLiteral("1"));
    EXPECT_EQ(AskedIds(), QList<int>{21503});
    EXPECT_TRUE(m_pView->IsEmpty());
    EXPECT_EQ(dp->GetCheck(), CXGroupBox::BST_CHECKED);
    // Yes: the Dp becomes unknown and the Suggest runs.
    m_Answers.push_back(IDYES);
    EXPECT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(dp->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(m_pDlg->GetpEditDp()->text(), QStringLiteral("Unknown"));
}

namespace {

// A family of the type whose valves do not fit the flow while other valves of the type do; empty
// when the catalogue has none at the flows tried. The flow in m3/h comes out.
QString FamilyThatFitsNot(CKelDatabase& db, const CWaterChar* wc, CTable* series, const QComboBox* families, double& flow)
{
    // Tries each flow against each family and stops at the first pair that serves. The flow is
    // converted for the selection, so 5 m3/h becomes about 0.00139 m3/s, and is handed out
    // unconverted for typing. Without a match it is left as the caller set it.
    for (double q : {0.01, 0.05, 5.0, 20.0, 60.0})
        for (const QString& ID : ComboIDs(families)) {
            if (ID.isEmpty())
                continue;
            CSortedList candidates;
            db.GetBvList(&candidates, QStringLiteral("RVTYPE_BV"), ID, QString(), QString(), QString(), 1, 0, INT_MAX, 0, false);
            CSelectList list(wc);
            list.SelectPipes(series, nullptr, q / 3600.0);
            // Two conditions are needed: the family alone gives no valve, and the whole type gives
            // some. Without the second there would be nothing to offer in the widened search.
            if (list.SelectBv(&candidates, QString(), -1.0, false) == 0
                && !DirectSuggestion(db, wc, series, QStringLiteral("RVTYPE_BV"), q / 3600.0).isEmpty()) {
                flow = q;
                return ID;
            }
        }
    return QString();
}

} // namespace

namespace {

using NoDevAnswer = NoDevAnswerer<CDlgNoDevFound>;

} // namespace

// Runs the same failing search twice, first cancelled and then accepted. The first run must leave
// the criteria as they were, or the second would not open the dialog.
TEST_F(IndSelBvTest, WhenTheCriteriaFitNotTheNoDeviceDialogOffersTheTypesValves)
{
    double q = 0;
    const QString family = FamilyThatFitsNot(DB(), ProjectFluid()->GetpWC(),
                                             dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP),
                                             m_pDlg->GetpComboFamily(), q);
    ASSERT_FALSE(family.isEmpty());
    Choose(m_pDlg->GetpComboFamily(), int(ItemIDs(m_pDlg->GetpComboFamily()).indexOf(family)));
    const QString flowText = QString::number(q);
    // Cancelled: nothing shown, the criteria kept. The dialog lists the type and the families
    // that fit, not the one chosen.
    NoDevAnswer cancel;
    QStringList offered;
    // The script runs while the dialog is open and its return value is the answer: false cancels,
    // true accepts. The offered IDs are copied out, since the combos go with the dialog.
    cancel.script = [&offered](CDlgNoDevFound& dlg) {
        EXPECT_NE(dlg.GetList(), nullptr);
        EXPECT_EQ(ItemIDs(dlg.GetpCombo(0)).back(), QStringLiteral("RVTYPE_BV"));
        offered = ItemIDs(dlg.GetpCombo(1));
        return false;
    };
    // Armed before Suggest, because the dialog opens and is answered within that call.
    cancel.Arm();
    EXPECT_TRUE(SuggestFor(flowText).isEmpty());
    EXPECT_EQ(cancel.seen, 1);
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_FALSE(offered.isEmpty());
    // The chosen family does not fit at this flow, so it must be missing from the offer.
    EXPECT_FALSE(offered.contains(family));
    EXPECT_EQ(ItemIDs(m_pDlg->GetpComboFamily())[m_pDlg->GetpComboFamily()->currentIndex()], family);
    // Accepted on the last family offered: the combos take it and the suggestions follow them.
    NoDevAnswer accept;
    QString taken;
    accept.script = [&taken](CDlgNoDevFound& dlg) {
        QComboBox* families = dlg.GetpCombo(1);
        families->setCurrentIndex(families->count() - 1);
        // QComboBox sends activated only for a choice made by the user, so it is emitted here
        // after the index is set in code.
        emit families->activated(families->count() - 1);
        taken = ItemIDs(families).back();
        return true;
    };
    accept.Arm();
    const QStringList shown = SuggestFor(flowText);
    EXPECT_EQ(accept.seen, 1);
    ASSERT_FALSE(shown.isEmpty());
    // The main dialog must now stand on the family accepted in the other one, which also has to
    // differ from the family that failed.
    EXPECT_EQ(ItemIDs(m_pDlg->GetpComboFamily())[m_pDlg->GetpComboFamily()->currentIndex()], taken);
    EXPECT_NE(taken, family);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelBvTest, NoValveOfTheTypeAtAllIsSaidSo)
{
    NoDevAnswer none;
    // Armed although no dialog is expected: should one open, it would be answered and counted
    // instead of holding up the run.
    none.Arm();
    // The return valves stop well below 100 m3/h.
    Choose(m_pDlg->GetpComboType(), int(ItemIDs(m_pDlg->GetpComboType()).indexOf(QStringLiteral("RVTYPE_RV"))));
    EXPECT_TRUE(SuggestFor(QStringLiteral("100")).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{22030});
    // Gives anything still pending its turn before the count is read, so that zero really means
    // the dialog did not appear.
    QCoreApplication::processEvents();
    EXPECT_EQ(none.seen, 0);
}

TEST_F(IndSelBvTest, ADesignValueOutsideItsRangeIsRefusedWithItsNameAndRange)
{
    // Flows in m3/h, Dp in kPa, power in kW, DT in K as typed; each is refused before any
    // selection with a message naming the field, and nothing is suggested or stored.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    // A null text means the field plays no part in the case. A given power switches to power mode,
    // which then needs a DT as well; without a power the flow must be given.
    struct Case {
        const char* flow;
        const char* power;
        const char* dt;
        const char* dp;
        const char* field;
    };
    // Each row holds one value out of range while the others are plausible, so the field named in
    // the message is unambiguous. A power of 10 goes with the huge DT, and a DT of 20 with the
    // huge power.
    const Case cases[] = {
        {"99999999999999999999999", nullptr, nullptr, nullptr, "Flow"},
        {"1e308", nullptr, nullptr, nullptr, "Flow"},
        {"1", nullptr, nullptr, "99999999999999999999999", "Dp"},
        {nullptr, "10", "99999999999999999999999", nullptr, "DT"},
        {nullptr, "99999999999999999999999", "20", nullptr, "Power"},
    };
    const int records = BvTable()->GetItemCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        m_Boxes.clear();
        const bool power = c.power != nullptr;
        QTest::mouseClick(power ? m_pDlg->GetpRadioPower() : m_pDlg->GetpRadioFlow(), Qt::LeftButton);
        CXGroupBox* dpGroup = m_pDlg->GetpGroupDp();
        // Clicks only when the wanted state differs from the present one. The Dp row finds the
        // group unchecked and checks it; the DT row after it needs no Dp and unchecks it again.
        if ((c.dp != nullptr) != (dpGroup->GetCheck() == CXGroupBox::BST_CHECKED)) {
            dpGroup->ClickTitle();
            QCoreApplication::processEvents();
        }
        if (c.dp)
            Type(m_pDlg->GetpEditDp(), QString::fromLatin1(c.dp));
        if (power) {
            Type(m_pDlg->GetpEditPower(), QString::fromLatin1(c.power));
            Type(m_pDlg->GetpEditDT(), QString::fromLatin1(c.dt));
        } else {
            Type(m_pDlg->GetpEditFlow(), QString::fromLatin1(c.flow));
        }
        // A click made in code does not move the focus, so it is moved by hand and the edit loses
        // it before Suggest, as it would under a real mouse click.
        m_pDlg->GetpButtonSuggest()->setFocus();
        m_pDlg->GetpButtonSuggest()->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(AskedIds(), QList<int>{31744});
        const QString text = m_Boxes.front().text;
        EXPECT_TRUE(text.startsWith(QLatin1String(c.field) + QLatin1String(" is outside its range: type a value from ")))
            << text.toStdString();
        // Both ends are shown, the upper one a finite number.
        EXPECT_FALSE(text.contains(QLatin1String("inf"))) << text.toStdString();
        EXPECT_TRUE(m_pView->IsEmpty());
        EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
        // Neither a suggestion nor a stored record may come out of a refused value.
        EXPECT_EQ(BvTable()->GetItemCount(), records);
    }
    // A plausible flow still suggests.
    QTest::mouseClick(m_pDlg->GetpRadioFlow(), Qt::LeftButton);
    // Puts the dialog back to a flow with unknown Dp, whichever case ran last.
    if (m_pDlg->GetpGroupDp()->GetCheck() == CXGroupBox::BST_CHECKED) {
        m_pDlg->GetpGroupDp()->ClickTitle();
        QCoreApplication::processEvents();
    }
    // The last refusal is still in the list and has to go before the check that no message
    // appears.
    m_Boxes.clear();
    EXPECT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
}
