// The circuit page and the circuit replacement window: which properties take part and what their
// lists offer, when Start may go, the candidates the window proposes, and the walk through the
// window (Apply, Apply All's chain, Next, Close computing each changed network once).

#include "searchreplace_support.h"

#include "../network_ui/schemes_support.h"

#include "catalogue/circuitscheme.h"
#include "core/table.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpagecircuit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>

using namespace searchreplace_test;

using Page = CDlgSRPageCircuit;
using Window = CDlgSearchAndReplaceCircuits;

class PageCircuitTest : public SearchReplaceTest {
protected:
    Page* CircuitPage() { return static_cast<Page*>(m_pDialog->GetPage(CDlgSearchReplace::kPageCircuit)); }
    QCheckBox* Check(int id)
    {
        for (QCheckBox* c : CircuitPage()->findChildren<QCheckBox*>())
            if (GetDlgCtrlID(c) == id)
                return c;
        return nullptr;
    }
    // A circuit of the scheme under the parent, with a terminal unit of 200 l/h and 5 kPa; a
    // control valve, when the scheme has one, given by its Kvs.
    CDS_HydroMod* Circuit(CTable* parent, int pos, const char* name, const char* scheme)
    {
        CDS_HydroMod* hm = Make(parent, pos, name, false, "STEEL_GEN_20");
        hm->SetSchemeIDPtr(Ref(scheme), true);
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
        const auto* s = hm->GetCircuitScheme();
        if (s && s->m_iCodeA[3] != 0 && !hm->GetpCV())
            hm->CreateCv(s->m_iCodeB[3]);
        if (CDS_HydroMod::CCv* cv = hm->GetpCV()) {
            cv->SetKelCv(false);
            cv->SetKvs(1.6);
        }
        return hm;
    }
    // Two networks: "Net" with module "A" holding C1 and C2, and "Net2" holding C3, every
    // circuit of the scheme.
    void TwoNetworks(const char* scheme)
    {
        m_pRoot = static_cast<ComputeCountingHM*>(Make(nullptr, 1, "Net", true, "STEEL_GEN_20", "ComputeCountingHM"));
        m_pA = Make(m_pRoot, 1, "A", true, "STEEL_GEN_20");
        m_pC1 = Circuit(m_pA, 1, "C1", scheme);
        m_pC2 = Circuit(m_pA, 2, "C2", scheme);
        m_pRoot2 = static_cast<ComputeCountingHM*>(Make(nullptr, 2, "Net2", true, "STEEL_GEN_20", "ComputeCountingHM"));
        m_pC3 = Circuit(m_pRoot2, 1, "C3", scheme);
    }
    // The circuit page shown, the named items ticked.
    void OpenCircuitPage(const QStringList& items)
    {
        Open(0);
        for (const QString& item : items)
            ClickItem(item);
        QComboBox* pages = nullptr;
        for (QComboBox* c : m_pDialog->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == CDlgSearchReplace::IDC_COMBO_PAGES)
                pages = c;
        ASSERT_TRUE(pages);
        const int at = pages->findText(QStringLiteral("Search and replace hydraulic circuits"));
        ASSERT_GE(at, 0);
        pages->setFocus();
        QTest::keyClick(pages, Qt::Key_Home);
        for (int i = 0; i < at; ++i)
            QTest::keyClick(pages, Qt::Key_Down);
        ASSERT_EQ(m_pDialog->GetCurrentPageIndex(), CDlgSearchReplace::kPageCircuit);
        ASSERT_TRUE(CircuitPage()->isVisible());
    }
    QString Current(int id) { return Combo(CircuitPage(), id)->currentText(); }
    // Clicks Start and runs act inside the replacement window's modal run; the window is closed
    // by its Close button afterwards when act left it open.
    void StartAndAnswer(const std::function<void(Window&)>& act)
    {
        bool ran = false;
        QTimer::singleShot(0, m_pDialog.get(), [&] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window);
            ran = true;
            act(*window);
            if (QApplication::activeModalWidget() == window)
                Click(window, QStringLiteral("Close"));
        });
        QTest::mouseClick(m_pDialog->GetStartButton(), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }
    static QStringList LogLines(const Window& w) { return w.GetLog().split(u'\n', Qt::SkipEmptyParts); }
    static QString SchemeOf(const CTable* parent, int pos)
    {
        for (int i = 0; i < parent->GetChildren().GetCount(); ++i)
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(parent->GetChildren().At(i)); hm && hm->GetPos() == pos)
                return hm->GetSchemeIDPtr().ID;
        return QString();
    }
    // The index of the candidate of the scheme; -1 when not offered.
    static int CandidateOf(const Window& w, const char* scheme)
    {
        for (int i = 0; i < w.GetCandidateCount(); ++i)
            if (w.GetCandidate(i)->pScheme && w.GetCandidate(i)->pScheme->GetID() == QLatin1String(scheme))
                return i;
        return -1;
    }
    // Steps the window's scroll bar down by its arrow until the scheme shows.
    void ScrollTo(Window& w, const char* scheme)
    {
        const int wanted = CandidateOf(w, scheme);
        ASSERT_GE(wanted, 0) << scheme;
        QScrollBar* bar = w.GetScrollBar();
        for (int guard = 0; w.GetCurrentCandidate() != wanted && guard < 50; ++guard) {
            if (w.GetCurrentCandidate() < wanted)
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            else
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        }
        ASSERT_EQ(w.GetCurrentCandidate(), wanted);
    }

    ComputeCountingHM* m_pRoot2 = nullptr;
};

TEST_F(PageCircuitTest, BalancingAndCircuitTypeAlwaysTakePartAndModulesAndCircuitsHoldEachOther)
{
    TwoNetworks("2WD_BV1");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    // The page's own frame, not the pipe page's "Find where :".
    QGroupBox* frame = nullptr;
    for (QGroupBox* g : CircuitPage()->findChildren<QGroupBox*>())
        if (GetDlgCtrlID(g) == Page::IDC_GROUP)
            frame = g;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), QStringLiteral("Find where:"));
    for (int id : {Page::IDC_CHK_BALTYPE, Page::IDC_CHK_CIRCUITTYPE}) {
        QCheckBox* box = Check(id);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isChecked());
        ClickCheck(box);
        EXPECT_TRUE(box->isChecked()) << id;
    }
    // Unticking Modules disables Circuits, which stays ticked; and back.
    ClickCheck(Check(Page::IDC_MODULES));
    EXPECT_FALSE(Check(Page::IDC_MODULES)->isChecked());
    EXPECT_FALSE(Check(Page::IDC_CIRCUITS)->isEnabled());
    EXPECT_TRUE(Check(Page::IDC_CIRCUITS)->isChecked());
    ClickCheck(Check(Page::IDC_MODULES));
    EXPECT_TRUE(Check(Page::IDC_CIRCUITS)->isEnabled());
    ClickCheck(Check(Page::IDC_CIRCUITS));
    EXPECT_FALSE(Check(Page::IDC_MODULES)->isEnabled());
    // Without plain circuits nothing is found.
    EXPECT_TRUE(Entries(CircuitPage(), Page::IDC_FIND_BALTYPE).isEmpty());
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
}

TEST_F(PageCircuitTest, ListsFollowWhatIsPresentAndWhatTheCatalogueOffers)
{
    TwoNetworks("2WD_BV1");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    // One value present: shown alone in a disabled list; the replacement offers Dp control.
    EXPECT_EQ(Entries(CircuitPage(), Page::IDC_FIND_BALTYPE), QStringList{QStringLiteral("Manual Balancing")});
    EXPECT_FALSE(Combo(CircuitPage(), Page::IDC_FIND_BALTYPE)->isEnabled());
    EXPECT_TRUE(Entries(CircuitPage(), Page::IDC_REPL_BALTYPE).contains(QStringLiteral("Diff. pressure control")));
    EXPECT_EQ(Entries(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE).first(), QStringLiteral("Distribution circuit"));
    // Every find equal to its replacement: nothing would change.
    EXPECT_EQ(Current(Page::IDC_REPL_BALTYPE), QStringLiteral("Manual Balancing"));
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, Current(Page::IDC_FIND_CIRCUITTYPE));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    EXPECT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    // A choice refills the lists after it: the circuit type starts again at its first entry.
    EXPECT_EQ(Current(Page::IDC_REPL_CIRCUITTYPE), QStringLiteral("Distribution circuit"));
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, Current(Page::IDC_FIND_CIRCUITTYPE));

    // Work for control valves: the find side knows only Kvs valves here; "with Kvs values"
    // leaves no valve type on that side.
    ClickCheck(Check(Page::IDC_CHK_WORKFORCV));
    EXPECT_EQ(Entries(CircuitPage(), Page::IDC_FIND_WORKFORCV), QStringList{QStringLiteral("with Kvs values")});
    ClickCheck(Check(Page::IDC_CHK_CVTYPE));
    EXPECT_TRUE(Entries(CircuitPage(), Page::IDC_FIND_CVTYPE).isEmpty());
    EXPECT_FALSE(Combo(CircuitPage(), Page::IDC_FIND_CVTYPE)->isEnabled());
    Choose(CircuitPage(), Page::IDC_REPL_WORKFORCV, QStringLiteral("with Kvs values"));
    EXPECT_TRUE(Entries(CircuitPage(), Page::IDC_REPL_CVTYPE).isEmpty());
    EXPECT_FALSE(Combo(CircuitPage(), Page::IDC_REPL_CVTYPE)->isEnabled());
}

TEST_F(PageCircuitTest, DistributionCircuitsLockOrClearTheValveProperties)
{
    TwoNetworks("DC_BV");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    ASSERT_EQ(Entries(CircuitPage(), Page::IDC_FIND_CIRCUITTYPE), QStringList{QStringLiteral("Distribution circuit")});
    // Distribution for distribution: the three valve properties are cleared and disabled.
    ASSERT_EQ(Current(Page::IDC_REPL_CIRCUITTYPE), QStringLiteral("Distribution circuit"));
    for (int id : {Page::IDC_CHK_WORKFORCV, Page::IDC_CHK_CTRLTYPE, Page::IDC_CHK_CVTYPE}) {
        EXPECT_FALSE(Check(id)->isChecked()) << id;
        EXPECT_FALSE(Check(id)->isEnabled()) << id;
    }
    // A valve circuit in place of a distribution circuit: how it works must be chosen.
    const QString twoWay = Entries(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE).value(1);
    ASSERT_FALSE(twoWay.isEmpty());
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, twoWay);
    for (int id : {Page::IDC_CHK_WORKFORCV, Page::IDC_CHK_CTRLTYPE}) {
        EXPECT_TRUE(Check(id)->isChecked()) << id;
        EXPECT_FALSE(Check(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Entries(CircuitPage(), Page::IDC_REPL_WORKFORCV).isEmpty());
    EXPECT_TRUE(m_pDialog->GetStartButton()->isEnabled());
}

TEST_F(PageCircuitTest, ApplyAllReplacesTheSameKindWithoutStoppingAndCloseComputesEachNetworkOnce)
{
    TwoNetworks("2WD_BV1");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, Current(Page::IDC_FIND_CIRCUITTYPE));
    const int before1 = m_pRoot->computations, before2 = m_pRoot2->computations;
    int computed = 0;
    QStringList log;
    StartAndAnswer([&](Window& w) {
        ASSERT_TRUE(w.GetHydroMod());
        EXPECT_EQ(w.GetHydroMod()->GetHMName(), QStringLiteral("C1"));
        // The two-way circuits keep their control valve: the candidates are two-way schemes.
        for (int i = 0; i < w.GetCandidateCount(); ++i)
            EXPECT_NE(w.GetCandidate(i)->pScheme->m_iCodeA[3], 0);
        ASSERT_GT(w.GetCandidateCount(), 0);
        // Every candidate keeps the control valve and has Dp control.
        for (int i = 0; i < w.GetCandidateCount(); ++i)
            EXPECT_EQ(w.GetCandidate(i)->pScheme->m_iCodeA[0], 2);
        Click(&w, QStringLiteral("Apply all"));
        // The chain runs through posted messages.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        log = LogLines(w);
        Click(&w, QStringLiteral("Close"));
        computed = w.GetComputedNetworkCount();
    });
    ASSERT_EQ(log.size(), 3);
    for (const QString& line : log)
        EXPECT_TRUE(line.endsWith(QStringLiteral(", replacement performed"))) << qPrintable(line);
    // Both networks computed, each once.
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(m_pRoot->computations, before1 + 1);
    EXPECT_EQ(m_pRoot2->computations, before2 + 1);
    // The replacements sit in the circuits' places with Dp control; the tree points at them.
    for (auto [parent, pos] : {std::pair<CTable*, int>{m_pA, 1}, {m_pA, 2}, {m_pRoot2, 1}}) {
        const QString scheme = SchemeOf(parent, pos);
        const auto* s = dynamic_cast<CDB_CircuitScheme*>(Ref(scheme.toLatin1().constData()).MP);
        ASSERT_TRUE(s) << qPrintable(scheme);
        EXPECT_EQ(s->m_iCodeA[0], 2) << qPrintable(scheme);
    }
    QTreeWidgetItem* c1 = Item(QStringLiteral("C1"));
    ASSERT_TRUE(c1);
    auto* shown = CDlgSearchReplace::ModuleOf(c1);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(shown ? shown->GetOwnerTable() : nullptr, m_pA);
    ASSERT_TRUE(shown && shown->GetCircuitScheme());
    EXPECT_EQ(shown->GetCircuitScheme()->m_iCodeA[0], 2);
}

TEST_F(PageCircuitTest, ApplyStopsTheChainNextLeavesAndNoCandidateReplacesNothing)
{
    TwoNetworks("2WD_BV1");
    // C2 is of another kind (an on-off valve): the choice made for C1 does not fit it.
    ASSERT_TRUE(m_pC2->GetpCV());
    m_pC2->GetpCV()->SetCtrlType(CDS_HydroMod::CCv::eCvOnOff);
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, Current(Page::IDC_FIND_CIRCUITTYPE));
    QString stoppedAt;
    int logAfterChain = -1;
    QString afterNext;
    StartAndAnswer([&](Window& w) {
        Click(&w, QStringLiteral("Apply all"));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        // C1 replaced; C2 waits for the user.
        stoppedAt = w.GetHydroMod() ? w.GetHydroMod()->GetHMName() : QString();
        logAfterChain = int(LogLines(w).size());
        Click(&w, QStringLiteral("Next"));
        afterNext = w.GetHydroMod() ? w.GetHydroMod()->GetHMName() : QString();
        // C3 is the last one: Next and Apply All are off.
        EXPECT_FALSE(Button(&w, QStringLiteral("Next"))->isEnabled());
        EXPECT_FALSE(Button(&w, QStringLiteral("Apply all"))->isEnabled());
    });
    EXPECT_EQ(stoppedAt, QStringLiteral("C2"));
    EXPECT_EQ(logAfterChain, 1);
    EXPECT_EQ(SchemeOf(m_pA, 2), QStringLiteral("2WD_BV1"));
    // After Next, apply-all mode is still on: C3, of C1's kind, was replaced without stopping.
    EXPECT_NE(SchemeOf(m_pRoot2, 1), QStringLiteral("2WD_BV1"));
    EXPECT_FALSE(afterNext.isEmpty());
}

TEST_F(PageCircuitTest, CandidatesFollowChildrenAndTheRequestedCircuitType)
{
    // Distribution circuits throughout; the module A (holding circuits) of such a scheme too.
    TwoNetworks("DC_BV");
    m_pA->SetSchemeIDPtr(Ref("DC_BV"), false);
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    ASSERT_EQ(Current(Page::IDC_REPL_CIRCUITTYPE), QStringLiteral("Distribution circuit"));
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    std::vector<std::pair<QString, std::vector<const CDB_CircuitScheme*>>> seen;
    StartAndAnswer([&](Window& w) {
        for (int guard = 0; guard < 5 && w.GetHydroMod(); ++guard) {
            std::vector<const CDB_CircuitScheme*> schemes;
            for (int i = 0; i < w.GetCandidateCount(); ++i)
                schemes.push_back(w.GetCandidate(i)->pScheme);
            seen.emplace_back(w.GetHydroMod()->GetHMName(), schemes);
            // One candidate or none: no scroll bar.
            EXPECT_EQ(w.GetScrollBar()->isVisible(), w.GetCandidateCount() > 1);
            QPushButton* next = Button(&w, QStringLiteral("Next"));
            if (!next->isEnabled())
                break;
            Click(&w, QStringLiteral("Next"));
        }
    });
    ASSERT_FALSE(seen.empty());
    for (const auto& [name, schemes] : seen)
        for (const CDB_CircuitScheme* s : schemes) {
            ASSERT_TRUE(s);
            // A distribution circuit is asked for: no scheme with a control valve.
            EXPECT_EQ(s->m_iCodeA[3], 0) << qPrintable(name) << " " << qPrintable(s->GetID());
            // A circuit holding circuits never gets a scheme for terminal units only; one
            // without children never a scheme without terminal unit.
            if (name == QLatin1String("A"))
                EXPECT_NE(s->m_iCodeA[2], 2) << qPrintable(s->GetID());
            else
                EXPECT_NE(s->m_iCodeA[2], 0) << qPrintable(s->GetID());
        }
}

TEST_F(PageCircuitTest, ScrollingStopsAtTheEndsAndADpControllerOnTheMeasuringSideIsFixed)
{
    TwoNetworks("DC_BV");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    const int before = m_pRoot->computations;
    int firstAfterUp = -1, lastAfterDown = -1, last = -1;
    QString category;
    StartAndAnswer([&](Window& w) {
        ASSERT_GT(w.GetCandidateCount(), 1);
        ASSERT_TRUE(w.GetScrollBar()->isVisible());
        w.GetScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        firstAfterUp = w.GetCurrentCandidate();
        last = w.GetCandidateCount() - 1;
        for (int i = 0; i <= last + 1; ++i)
            w.GetScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        lastAfterDown = w.GetCurrentCandidate();
        // The scheme whose measuring valve has location 1 (secondary side).
        ScrollTo(w, "DC_DP12");
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (GetDlgCtrlID(e) == Window::IDC_EDIT_CATEGORY)
                category = e->text();
        Click(&w, QStringLiteral("Apply"));
        // Escape acts as Close: the changed network is computed.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(m_pRoot->computations, before + 1);
    EXPECT_EQ(firstAfterUp, 0);
    EXPECT_EQ(lastAfterDown, last);
    EXPECT_FALSE(category.isEmpty());
    CDS_HydroMod* replaced = nullptr;
    for (int i = 0; i < m_pA->GetChildren().GetCount(); ++i)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(m_pA->GetChildren().At(i)); hm && hm->GetPos() == 1)
            replaced = hm;
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetSchemeIDPtr().ID, QStringLiteral("DC_DP12"));
    ASSERT_TRUE(replaced->GetpDpC());
    EXPECT_EQ(replaced->GetpDpC()->GetMvLoc(), 1);
    EXPECT_TRUE(replaced->GetpDpC()->IsMvLocLocked());
}

TEST_F(PageCircuitTest, RendersTheReplacementWindow)
{
    TwoNetworks("2WD_BV1");
    m_pC1->SetDescription(QStringLiteral("North wing"));
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    const std::unique_ptr<CSchemePictureLibrary> library = ShippedSchemeLibrary();
    CircuitPage()->SetPictureLibrary(library.get());
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, Current(Page::IDC_FIND_CIRCUITTYPE));
    QImage image;
    QString name;
    StartAndAnswer([&](Window& w) {
        QCoreApplication::processEvents();
        image = w.grab().toImage();
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (GetDlgCtrlID(e) == Window::IDC_EDIT_CIRCUIT)
                name = e->text();
    });
    ASSERT_FALSE(image.isNull());
    image.save(QStringLiteral("searchreplace_circuits.png"));
    EXPECT_EQ(name, QStringLiteral("C1 - North wing"));
    // Both pictures drawn, each in its half: coloured component pixels on either side.
    const auto colouredIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y).saturation() > 80;
        return n;
    };
    EXPECT_GT(colouredIn(0, image.width() / 2), 200);
    EXPECT_GT(colouredIn(image.width() / 2, image.width()), 200);
}

TEST_F(PageCircuitTest, WithoutCandidateTheRightSideStaysEmptyAndApplyReplacesNothing)
{
    // No three-way scheme of the catalogue has Dp control.
    TwoNetworks("2WD_BV1");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    Choose(CircuitPage(), Page::IDC_REPL_BALTYPE, QStringLiteral("Diff. pressure control"));
    Choose(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE, Entries(CircuitPage(), Page::IDC_REPL_CIRCUITTYPE).value(2));
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    QString category = QStringLiteral("?"), shownAfterApply, log = QStringLiteral("?");
    bool barShown = true;
    StartAndAnswer([&](Window& w) {
        ASSERT_TRUE(w.GetHydroMod());
        EXPECT_EQ(w.GetHydroMod()->GetHMName(), QStringLiteral("C1"));
        EXPECT_EQ(w.GetCandidate(0) ? w.GetCandidate(0)->pScheme : nullptr, nullptr);
        barShown = w.GetScrollBar()->isVisible();
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (GetDlgCtrlID(e) == Window::IDC_EDIT_CATEGORY)
                category = e->text();
        Click(&w, QStringLiteral("Apply"));
        shownAfterApply = w.GetHydroMod() ? w.GetHydroMod()->GetHMName() : QString();
        log = w.GetLog();
    });
    EXPECT_FALSE(barShown);
    EXPECT_TRUE(category.isEmpty());
    EXPECT_TRUE(log.isEmpty());
    // The walk moved on; C1 is as it was.
    EXPECT_EQ(shownAfterApply, QStringLiteral("C2"));
    EXPECT_EQ(SchemeOf(m_pA, 1), QStringLiteral("2WD_BV1"));
}

TEST_F(PageCircuitTest, TwoWayCircuitsBecomeDistributionCircuitsOfTheirBalancingType)
{
    // The replacement's circuit type left at its first entry: distribution, balancing kept.
    TwoNetworks("2WD_BV1");
    OpenCircuitPage({QStringLiteral("A"), QStringLiteral("Net2")});
    ASSERT_EQ(Current(Page::IDC_REPL_BALTYPE), QStringLiteral("Manual Balancing"));
    ASSERT_EQ(Current(Page::IDC_REPL_CIRCUITTYPE), QStringLiteral("Distribution circuit"));
    ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    std::vector<const CDB_CircuitScheme*> offered;
    bool barMatchesCount = false;
    StartAndAnswer([&](Window& w) {
        for (int i = 0; i < w.GetCandidateCount(); ++i)
            offered.push_back(w.GetCandidate(i)->pScheme);
        barMatchesCount = w.GetScrollBar()->isVisible() == (w.GetCandidateCount() > 1) &&
                          w.GetScrollBar()->isEnabled() == (w.GetCandidateCount() > 1);
        ScrollTo(w, "DC_BV");
        Click(&w, QStringLiteral("Apply"));
    });
    ASSERT_FALSE(offered.empty());
    for (const CDB_CircuitScheme* s : offered) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_iCodeA[3], 0) << qPrintable(s->GetID());
        EXPECT_EQ(s->m_iCodeA[0], 1) << qPrintable(s->GetID());
    }
    EXPECT_TRUE(barMatchesCount);
    EXPECT_EQ(SchemeOf(m_pA, 1), QStringLiteral("DC_BV"));
    EXPECT_EQ(SchemeOf(m_pA, 2), QStringLiteral("2WD_BV1"));
}
