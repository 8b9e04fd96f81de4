// The pipe page: what it finds among the checked circuits, when Start may go, and the walk
// through the "Replace" window with its log and the one computation at its close.

#include "searchreplace_support.h"

#include "catalogue/pipe.h"
#include "core/table.h"
#include "project/pipetable.h"
#include "searchreplace/dlgsrpagepipes.h"

#include <QCheckBox>

using namespace searchreplace_test;

class PagePipesTest : public SearchReplaceTest {
protected:
    CDlgSRPagePipes* Page() { return static_cast<CDlgSRPagePipes*>(m_pDialog->GetPage(CDlgSearchReplace::kPagePipes)); }
    QCheckBox* Check(int id)
    {
        for (QCheckBox* c : Page()->findChildren<QCheckBox*>())
            if (GetDlgCtrlID(c) == id)
                return c;
        return nullptr;
    }
    static CDB_Pipe* Pipe(const char* ID) { return dynamic_cast<CDB_Pipe*>(PipeRef(ID).MP); }
    static QString SeriesOf(const CPipes* p) { return p && p->GetPipeSerie() ? p->GetPipeSerie()->GetName() : QString(); }
    QStringList Log() { return Page()->GetLog().split(u'\n', Qt::SkipEmptyParts); }
    // A replacement series other than the first series found.
    QString OtherSeries()
    {
        const QStringList found = Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES);
        for (const QString& s : Entries(Page(), CDlgSRPagePipes::IDC_REPL_SERIES))
            if (!found.contains(s))
                return s;
        return QString();
    }
};

TEST_F(PagePipesTest, FindListsFollowTheCheckedCircuits)
{
    PipeNetwork();
    Open(0);
    ASSERT_EQ(m_pDialog->GetCurrentPageIndex(), CDlgSearchReplace::kPagePipes);
    // Nothing checked: nothing to find, Start disabled.
    EXPECT_TRUE(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).isEmpty());
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());

    // One series: listed alone and disabled; its sizes with "** All Sizes **" first.
    ClickItem(QStringLiteral("A"));
    EXPECT_EQ(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).size(), 1);
    EXPECT_FALSE(Combo(Page(), CDlgSRPagePipes::IDC_FIND_SERIES)->isEnabled());
    const QStringList sizes = Entries(Page(), CDlgSRPagePipes::IDC_FIND_SIZE);
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes[0], QStringLiteral("** All Sizes **"));

    // Two series: "** All pipe series **" first and selected.
    ClickItem(QStringLiteral("C3"));
    const QStringList series = Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES);
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0], QStringLiteral("** All pipe series **"));
    EXPECT_EQ(Combo(Page(), CDlgSRPagePipes::IDC_FIND_SERIES)->currentIndex(), 0);
    EXPECT_TRUE(m_pDialog->GetStartButton()->isEnabled());
}

TEST_F(PagePipesTest, TheSameFindAndReplaceKeepsStartDisabled)
{
    PipeNetwork("STEEL_GEN_20", "STEEL_GEN_20", "STEEL_GEN_20", "STEEL_GEN_20", "STEEL_GEN_20");
    Open(0);
    ClickItem(QStringLiteral("C1"));
    const QString found = Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).value(0);
    ASSERT_FALSE(found.isEmpty());
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SERIES, found);
    // Find: that series and its one size, listed alone; replace: the same.
    const QStringList sizes = Entries(Page(), CDlgSRPagePipes::IDC_FIND_SIZE);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_FALSE(Combo(Page(), CDlgSRPagePipes::IDC_FIND_SIZE)->isEnabled());
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SIZE, sizes[0]);
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    // The series alone in place of that size makes it a change.
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SIZE, QStringLiteral("** All Sizes **"));
    EXPECT_TRUE(m_pDialog->GetStartButton()->isEnabled());
}

TEST_F(PagePipesTest, LockedPipesAndUncheckedKindsAreLeftOut)
{
    PipeNetwork();
    m_pC2->GetpCircuitPipe()->SetLock(true, false);
    Open(0);
    ClickItem(QStringLiteral("C2"));
    // C2's distribution and locked circuit pipe: both taken while 1125 is checked.
    EXPECT_EQ(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).size(), 1);
    ClickCheck(Check(CDlgSRPagePipes::IDC_CHK_LOCKED));
    ClickCheck(Check(CDlgSRPagePipes::IDC_CHK_DISTRIBUTION));
    // Only circuit pipes, and C2's is locked: nothing left.
    EXPECT_FALSE(Check(CDlgSRPagePipes::IDC_CHK_CIRCUIT)->isEnabled());
    EXPECT_TRUE(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).isEmpty());
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
}

TEST_F(PagePipesTest, FindNextToTheLastThenReplaceClosesWithSkippedMatchesLeft)
{
    PipeNetwork();
    Open(0);
    ClickItem(QStringLiteral("A"));
    const QString other = OtherSeries();
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SERIES, other);
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    const QString steel = SeriesOf(m_pC2->GetpCircuitPipe());
    QStringList shown;
    StartAndAnswer([&](CDlgReplacePopup& popup) {
        shown << popup.GetItemLabel()->text();
        // A's distribution pipe, C1's circuit and distribution pipes, C2's: five matches.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(popup.GetFindNextButton(), Qt::LeftButton);
            shown << popup.GetItemLabel()->text();
        }
        EXPECT_FALSE(popup.GetFindNextButton()->isEnabled());
        QTest::mouseClick(popup.GetReplaceButton(), Qt::LeftButton);
        EXPECT_FALSE(popup.isVisible());
    });
    EXPECT_EQ(shown, QStringList({"A - Distribution pipe", "C1 - Circuit pipe", "C1 - Distribution pipe",
                                  "C2 - Circuit pipe", "C2 - Distribution pipe"}));
    // Only the last shown one was replaced: moved to the series (the computation sizes it) and
    // unlocked.
    EXPECT_EQ(SeriesOf(m_pC2->GetpCircuitPipe()), steel);
    EXPECT_EQ(SeriesOf(m_pC2->GetpDistrSupplyPipe()), other);
    EXPECT_FALSE(m_pC2->GetpDistrSupplyPipe()->IsLocked());
    EXPECT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log().value(0).startsWith(QStringLiteral("C2: Distribution pipe set to "))) << qPrintable(Log().value(0));
    EXPECT_EQ(m_pRoot->computations, 1);
}

TEST_F(PagePipesTest, ReplaceAllHandlesEveryMatchFromTheFirstAndComputesOnce)
{
    PipeNetwork();
    Open(0);
    ClickItem(QStringLiteral("Net"));
    const QStringList series = Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES);
    ASSERT_EQ(series[0], QStringLiteral("** All pipe series **"));
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SERIES, Entries(Page(), CDlgSRPagePipes::IDC_REPL_SERIES).first());
    const QString replSeries = Combo(Page(), CDlgSRPagePipes::IDC_REPL_SERIES)->currentText();
    // A size: the pipes take it and are locked.
    QTest::keyClick(Combo(Page(), CDlgSRPagePipes::IDC_REPL_SIZE), Qt::Key_End);
    const QString size = Combo(Page(), CDlgSRPagePipes::IDC_REPL_SIZE)->currentText();
    StartAndAnswer([&](CDlgReplacePopup& popup) {
        // One skipped before Replace All.
        QTest::mouseClick(popup.GetFindNextButton(), Qt::LeftButton);
        QTest::mouseClick(popup.GetReplaceAllButton(), Qt::LeftButton);
        EXPECT_FALSE(popup.isVisible());
    });
    for (CDS_HydroMod* hm : {m_pA, m_pB, m_pC1, m_pC2, m_pC3}) {
        for (CPipes* p : {hm->GetpDistrSupplyPipe(), hm->GetpCircuitPipe()}) {
            if (!p)
                continue;
            ASSERT_TRUE(p->GetpPipe()) << qPrintable(hm->GetHMName());
            EXPECT_EQ(p->GetpPipe()->GetName(), size) << qPrintable(hm->GetHMName()) << p->GetLocation();
            EXPECT_TRUE(p->IsLocked()) << qPrintable(hm->GetHMName()) << p->GetLocation();
        }
    }
    // A, B: distribution; C1-C3: circuit and distribution. The root's distribution pipe, which
    // no sheet shows, is left to the computation.
    EXPECT_EQ(Log().size(), 8);
    EXPECT_EQ(Log().value(0), QStringLiteral("A: Distribution pipe set to %1, %2").arg(replSeries, size));
    EXPECT_EQ(m_pRoot->computations, 1);
}

TEST_F(PagePipesTest, EscapeInTheReplaceWindowStillComputes)
{
    PipeNetwork();
    Open(0);
    ClickItem(QStringLiteral("C1"));
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SERIES, OtherSeries());
    StartAndAnswer([&](CDlgReplacePopup& popup) {
        QTest::mouseClick(popup.GetReplaceButton(), Qt::LeftButton);
        QTest::keyClick(&popup, Qt::Key_Escape);
    });
    EXPECT_EQ(Log().size(), 1);
    EXPECT_EQ(m_pRoot->computations, 1);
}

TEST_F(PagePipesTest, ReplaceWindowMessagesWithoutAnOpenWindowDoNothing)
{
    PipeNetwork();
    Open(0);
    ClickItem(QStringLiteral("Net"));
    const QString before = SeriesOf(m_pC1->GetpCircuitPipe());
    for (quint32 message : {WM_USER_REPLACEPOPUP_FINDNEXT, WM_USER_REPLACEPOPUP_REPLACE, WM_USER_REPLACEPOPUP_REPLACEALL,
                            WM_USER_REPLACEPOPUP_CLOSING})
        SendWindowMessage(Page(), message, 0, 0);
    EXPECT_EQ(SeriesOf(m_pC1->GetpCircuitPipe()), before);
    EXPECT_TRUE(Page()->GetLog().isEmpty());
    EXPECT_EQ(m_pRoot->computations, 0);
}

// The sizes found in a series are listed once each, smallest first, whatever order the walk
// meets them in; the pipes live in a pipe database of their own, their sizes in the catalogue,
// as in the program.
TEST_F(PagePipesTest, FoundSizesAreListedOnceEachSmallestFirst)
{
    // Outlives the project that refers to its pipes.
    static CDataBase pipes;
    ASSERT_TRUE(pipes.Init());
    CTable* pipeTab = GetPipeTable(&pipes, true);
    ASSERT_NE(pipeTab, nullptr);
    IDPTR series;
    ASSERT_TRUE(pipes.CreateObject(series, QStringLiteral("CTable"), QStringLiteral("OWN_STEEL")));
    pipeTab->Insert(series);
    std::map<int, CDB_Pipe*> bySize;
    for (int dn : {15, 20, 25}) {
        IDPTR ref;
        ASSERT_TRUE(pipes.CreateObject(ref, QStringLiteral("CDB_Pipe"), QStringLiteral("OWN_STEEL_%1").arg(dn)));
        auto* pipe = static_cast<CDB_Pipe*>(ref.MP);
        pipe->SetName(QStringLiteral("DN %1").arg(dn));
        pipe->SetSizeID(QStringLiteral("DN_%1").arg(dn));
        pipe->SetDi(dn / 1000.0);
        static_cast<CTable*>(series.MP)->Insert(ref);
        bySize[dn] = pipe;
    }
    SetUserPipeDatabase(&pipes);
    PipeNetwork();
    // Met as 25 (Net, A), 15 (C1), 25 (C2), 20 (B, C3).
    const std::pair<CDS_HydroMod*, int> sizes[] = {{m_pRoot, 25}, {m_pA, 25}, {m_pC1, 15}, {m_pC2, 25},
                                                  {m_pB, 20},    {m_pC3, 20}};
    for (auto [hm, dn] : sizes)
        for (CPipes* p : {hm->GetpDistrSupplyPipe(), hm->GetpCircuitPipe()})
            if (p)
                p->SetIDPtr(bySize[dn]->GetIDPtr(), false);
    Open(0);
    ClickItem(QStringLiteral("Net"));
    ASSERT_EQ(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).size(), 1);
    EXPECT_EQ(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SIZE), QStringList({"** All Sizes **", "DN 15", "DN 20", "DN 25"}));
    m_pDialog.reset();
    SetUserPipeDatabase(s_pDB.get());
}

// A module's own circuit pipe shows on no sheet: the page neither finds nor replaces it, and the
// log names only the pipes that took the replacement.
TEST_F(PagePipesTest, AModulesOwnCircuitPipeIsNeitherFoundNorLogged)
{
    PipeNetwork();
    for (CDS_HydroMod* module : {m_pA, m_pB}) {
        module->CreatePipes(false, ePipePrim);
        ASSERT_NE(module->GetpCircuitPipe(), nullptr);
        module->GetpCircuitPipe()->SetIDPtr(PipeRef("PEX_S5_20"), false);
    }
    Open(0);
    ClickItem(QStringLiteral("A"));
    // A, C1 and C2 are steel; A's own circuit pipe would add a second series.
    ASSERT_EQ(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).size(), 1)
        << qPrintable(Entries(Page(), CDlgSRPagePipes::IDC_FIND_SERIES).join(u','));
    const QString other = OtherSeries();
    ASSERT_FALSE(other.isEmpty());
    Choose(Page(), CDlgSRPagePipes::IDC_REPL_SERIES, other);
    QStringList shown;
    StartAndAnswer([&](CDlgReplacePopup& popup) {
        shown << popup.GetItemLabel()->text();
        while (popup.GetFindNextButton()->isEnabled()) {
            QTest::mouseClick(popup.GetFindNextButton(), Qt::LeftButton);
            shown << popup.GetItemLabel()->text();
        }
        QTest::mouseClick(popup.GetReplaceAllButton(), Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringList({"A - Distribution pipe", "C1 - Circuit pipe", "C1 - Distribution pipe",
                                  "C2 - Circuit pipe", "C2 - Distribution pipe"}));
    const QStringList log = Log();
    EXPECT_EQ(log.size(), 5) << qPrintable(log.join(u'\n'));
    for (const QString& line : log) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("A: Circuit pipe"))) << qPrintable(line);
        EXPECT_TRUE(line.contains(QStringLiteral(" set to ") + other + u',')) << qPrintable(line);
    }
}
