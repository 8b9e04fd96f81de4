// The shut-off valve dialog on the shipped catalogue and the fixture's ball valves: the criteria
// cascade, the PN outside the candidates, the valve-to-pipe size question before any
// alternative, the unit notification.
#include "separator_support.h"

namespace {

using L = CDlgIndSelSv;

// The suggestion of SelectSv for the flow (m3/s) over the catalogue list of the five IDs.
struct SvRun {
    // Names in the order in which GetSelected yields the valves.
    QStringList names;
    // Written by SelectSv through its reference parameter. It tells a result that is empty over
    // the pipe size from one that is merely empty.
    bool sizeMismatch = false;
};
// Runs the selection without the dialog, so that a test can look for a flow with a wanted outcome
// before it drives the dialog to it. IDs must hold five entries in the order type, family, body
// material, connection, version; an empty one leaves its level open.
SvRun RunSv(CKelDatabase& db, const CWaterChar* wc, CTable* series, const QStringList& IDs, double q)
{
    CSortedList candidates;
    db.GetSvList(&candidates, IDs[0], IDs[1], IDs[2], IDs[3], IDs[4], 1, 0, INT_MAX, 0);
    CSelectShutoffList list(wc, 1);
    // The pipes for the flow are chosen before the valves on the same list, since the size
    // question sets the valves against the pipe.
    list.SelectPipes(series, nullptr, q);
    SvRun run;
    bool best = false;
    list.SelectSv(&candidates, run.sizeMismatch, q, best);
    // A selected entry whose pointer is no CDB_Product is skipped, so names may be shorter than
    // the selection.
    for (const auto& [key, s] : list.GetSelected())
        if (auto* p = dynamic_cast<CDB_Product*>(s->GetIDPtr().MP))
            run.names.append(p->GetName());
    return run;
}

} // namespace

TEST_F(SvTest, ATypeChangeRefillsFamilyToPNOnTheirFirstItemsAndClearsTheView)
{
    QComboBox* type = m_pKind->GetpCombo(L::eType);
    // The types have no all-entries item.
    EXPECT_FALSE(ItemIDs(type).contains(QString()));
    const QString first = ItemIDs(type).front();
    // Counts the levels left with one entry. The check after the loops fails if no type led to
    // such a level, because the disabled combo would then have gone untested.
    int singles = 0;
    for (const QString& t : ItemIDs(type)) {
        SCOPED_TRACE(t.toStdString());
        // Results of the first type shown, then the change.
        ChooseID(type, first);
        // The view must hold results before the change, otherwise finding it empty afterwards
        // would prove nothing.
        ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
        const int resets = m_pKindView->resets;
        ChooseID(type, t);
        EXPECT_GT(m_pKindView->resets, resets);
        EXPECT_TRUE(m_pKindView->GetNames().isEmpty());
        // Each level filtered by the first items above it: the all-entries item, or the only one.
        QString IDs[L::kLevelCount] = {t};
        // Works from the top level down. The IDs of the levels not reached yet are still empty, so
        // each list depends on the choices above it alone.
        for (int level = L::eFamily; level < L::kLevelCount; ++level) {
            CSortedList list;
            DB().GetChoiceList(&list, EChoiceLevel(level),
                               {.kind = EProductKind::ShutOffValve,
                                .type = t,
                                .family = IDs[1],
                                .bodyMaterial = IDs[2],
                                .connect = IDs[3],
                                .version = IDs[4],
                                .context = 1});
            // One entry gives its own ID, as no all-entries item is put before it. With three
            // entries, or none, the ID stays empty and does not filter the levels below.
            IDs[level] = list.GetCount() == 1 ? ListIDs(list).front() : QString();
            QComboBox* combo = m_pKind->GetpCombo(L::Level(level));
            EXPECT_EQ(ItemIDs(combo), Expected(list)) << level;
            EXPECT_EQ(combo->currentIndex(), 0) << level;
            EXPECT_EQ(combo->isEnabled(), list.GetCount() > 1) << level;
            EXPECT_EQ(m_pKind->GetID(L::Level(level)), IDs[level]) << level;
            singles += list.GetCount() == 1;
        }
    }
    EXPECT_GT(singles, 0);
}

TEST_F(SvTest, ThePNChoiceNeverChangesTheCandidates)
{
    // The list suggested before a PN is picked here is the reference. Each later entry of the
    // combo must give the same names in the same order.
    QComboBox* PN = m_pKind->GetpCombo(L::ePN);
    ASSERT_GT(PN->count(), 1);
    const QStringList all = KindSuggestFor(QStringLiteral("2"));
    ASSERT_FALSE(all.isEmpty());
    for (int i = 1; i < PN->count(); ++i) {
        SCOPED_TRACE(i);
        Choose(PN, i);
        EXPECT_EQ(KindSuggestFor(QStringLiteral("2")), all);
    }
}

TEST_F(SvTest, ASizeMismatchWithNoValveAsksForTheTechnicalParametersAndSearchesNothing)
{
    // A flow whose pipe is larger than every valve of the type's window.
    const CWaterChar* wc = ProjectFluid()->GetpWC();
    const QString type = m_pKind->GetID(L::eType);
    double flow = 0; // m3/h
    // All four flows are tried, but the test on zero keeps the first match. The catalogue is in
    // m3/s, so 100 m3/h goes in as about 0.0278.
    for (double q : {100.0, 300.0, 1000.0, 3000.0}) {
        const SvRun run = RunSv(DB(), wc, PipeSeries(), {type, {}, {}, {}, {}}, q / 3600.0);
        if (!flow && run.names.isEmpty() && run.sizeMismatch)
            flow = q;
    }
    ASSERT_GT(flow, 0.0);
    // Armed although it should not be needed: its counter shows at the end that no alternative was
    // offered.
    NoDevAnswerer<CDlgNoDevFound> none;
    none.Arm();
    // The answer has to be queued before Suggest, which raises the question while it runs.
    m_Answers.push_back(IDNO);
    EXPECT_TRUE(KindSuggestFor(QString::number(flow)).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{23034});
    // Lets pending events run first, so that a dialog opened late would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(none.seen, 0);
}

TEST_F(SvTest, AnAcceptedAlternativeSuggestsAgainWithTheTypeKept)
{
    // A type with a family that has nothing at a flow where the type has something.
    const CWaterChar* wc = ProjectFluid()->GetpWC();
    QString type, family;
    double flow = 0; // m3/h
    for (const QString& t : ItemIDs(m_pKind->GetpCombo(L::eType))) {
        CSortedList families;
        DB().GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::ShutOffValve, .type = t, .context = 1});
        for (const QString& f : ListIDs(families))
            for (double q : {0.2, 2.0, 8.0, 20.0}) {
                // The pair wanted has no valve for the family, no size mismatch that would raise
                // the other question, and a valve once the family is left open. More than one
                // family is needed for an alternative to exist. The first match is kept.
                const SvRun narrow = RunSv(DB(), wc, PipeSeries(), {t, f, {}, {}, {}}, q / 3600.0);
                if (type.isEmpty() && families.GetCount() > 1 && narrow.names.isEmpty() && !narrow.sizeMismatch
                    && !RunSv(DB(), wc, PipeSeries(), {t, {}, {}, {}, {}}, q / 3600.0).names.isEmpty())
                    type = t, family = f, flow = q;
            }
    }
    ASSERT_FALSE(type.isEmpty());
    // The type goes first, because changing it refills the family combo and would drop a family
    // chosen earlier.
    ChooseID(m_pKind->GetpCombo(L::eType), type);
    ChooseID(m_pKind->GetpCombo(L::eFamily), family);
    NoDevAnswerer<CDlgNoDevFound> accept;
    QString taken;
    // Takes the last family offered. setCurrentIndex does not emit activated, so the signal a
    // user's choice would send is emitted by hand.
    accept.script = [&taken](CDlgNoDevFound& dlg) {
        QComboBox* offered = dlg.GetpCombo(1);
        offered->setCurrentIndex(offered->count() - 1);
        emit offered->activated(offered->count() - 1);
        taken = ItemIDs(offered).back();
        return true;
    };
    accept.Arm();
    EXPECT_FALSE(KindSuggestFor(QString::number(flow)).isEmpty());
    EXPECT_EQ(accept.seen, 1);
    EXPECT_EQ(m_pKind->GetID(L::eType), type);
    EXPECT_EQ(m_pKind->GetID(L::eFamily), taken);
    EXPECT_NE(taken, family);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(SvTest, AUnitChangeWithANonZeroArgumentDoesNothing)
{
    ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
    const int resets = m_pKindView->resets;
    // Only the first argument differs between the two calls: with 1 the results stay, with 0 the
    // view is reset.
    m_pKind->OnUnitChange(1, 0);
    EXPECT_EQ(m_pKindView->resets, resets);
    EXPECT_FALSE(m_pKindView->GetNames().isEmpty());
    m_pKind->OnUnitChange(0, 0);
    EXPECT_GT(m_pKindView->resets, resets);
}

TEST_F(SvTest, TheDialogFitsTheSelectionPaneWithItsCriteriaFilled)
{
    // Suggesting first gives the size hint the width of a dialog in use, with its flow typed.
    ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
    EXPECT_LE(m_pKind->minimumSizeHint().width(), m_pTab->width());
}

TEST_F(SvTest, AFlowAboveWhatAnyValveTakesIsRefusedWithItsRange)
{
    // Both texts are finite doubles, 1e308 lying just under the largest one, so they are refused
    // for their range and not as unreadable numbers.
    for (const char* flow : {"99999999999999999999999", "1e308"}) {
        SCOPED_TRACE(flow);
        // Drops the box of the previous flow, so that the front one below belongs to this round.
        m_Boxes.clear();
        EXPECT_TRUE(KindSuggestFor(QString::fromLatin1(flow)).isEmpty());
        ASSERT_EQ(AskedIds(), QList<int>{31744});
        EXPECT_TRUE(m_Boxes.front().text.startsWith(QLatin1String("Flow is outside its range: type a value from ")));
        EXPECT_EQ(QApplication::focusWidget(), m_pKind->GetpEditFlow());
    }
}
