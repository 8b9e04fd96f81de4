// The set replacement window, reached as a user does: the set page of "Search and Replace",
// split or group, the matches ticked in the tree, Start; then Apply, Apply all, Previous, Next and
// Close clicked on the window. The matches use the catalogue objects of
// fixtures/srset/srset_catalogue.txt, added to the shipped catalogue.

#include "searchreplace_support.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/localartnum.h"
#include "core/binstream.h"
#include "catalogue/productset.h"
#include "network/components/cv.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsrpageset.h"
#include "searchreplace/dlgsrset.h"
#include "ui/extlistctrl.h"

#include "helpers/cataloguetext.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace searchreplace_test;


// Builds circuits or stored selections in a project, lets the real search dialog open the set
// window on them, and checks both what the window shows and what ends up in the project. The suite
// setup loads the catalogue once and records success in a shared flag; the setup before each test
// checks that flag and creates the module that holds the circuits. A test creates its data first,
// then opens the set page with the items ticked, then hands a callback to the helper that presses
// Start. The window runs modally inside that press, so callbacks copy texts into locals and most
// expectations follow once it has closed.
class DlgSRSetTest : public SearchReplaceTest {
protected:

    using Window = CDlgSearchAndReplaceSet;

    // Every text of a list, row by row, the two columns joined by " | ".
    static QStringList Rows(const CExtListCtrl* list)
    {
        // A row whose two columns are both empty comes out as " | ", so blank rows still count and
        // can be matched at the end of a text.
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + QStringLiteral(" | ") + list->topLevelItem(i)->text(1);
        return out;
    }

    // Joins the rows into one string so that tests can check how a list starts, what it contains
    // and how it ends without fixing row numbers.
    static QString Text(const CExtListCtrl* list) { return Rows(list).join(u'\n'); }

    static QStringList History(const Window& w)
    {
        QStringList out;
        for (int i = 0; i < w.GetHistory()->topLevelItemCount(); ++i)
            out << w.GetHistory()->topLevelItem(i)->text(0);
        return out;
    }

    // Finds a button by its control ID rather than its caption. Returns null when there is none;
    // Enabled() and ClickButton() check for that.
    static QPushButton* WindowButton(QWidget& w, int id)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (GetDlgCtrlID(b) == id)
                return b;
        return nullptr;
    }

    // Which of Apply, Apply all, Previous and Next are enabled, as "AAPN" with "-" for a disabled one.
    static QString Enabled(QWidget& w)
    {
        // The order is fixed, so position tells the two "A" apart: "AA-N" is a first match of
        // several with both apply buttons on, "--P-" a last match that cannot be applied. A button
        // that does not exist also reads as "-".
        QString out;
        const std::pair<int, QChar> buttons[] = {
            {Window::IDC_APPLY, u'A'}, {Window::IDC_APPLYALL, u'A'}, {Window::IDC_PREVIOUS, u'P'}, {Window::IDC_NEXT, u'N'}};
        for (const auto& [id, c] : buttons) {
            QPushButton* b = WindowButton(w, id);
            out += b && b->isEnabled() ? c : u'-';
        }
        return out;
    }

    // Looks in the current catalogue database, so one must be set at the time of the call.
    static IDPTR Catalogue(const char* ID) { return GetCatalogueDatabase()->Get(QLatin1String(ID)); }

    static std::vector<QString> IDs(const std::vector<IDPTR>& refs)
    {
        std::vector<QString> out;
        for (const IDPTR& r : refs)
            out.push_back(r.ID);
        return out;
    }

    // The (category, ID) entries of a selection's list, in order.
    static std::vector<std::pair<int, QString>> ListEntries(const CAccessoryList& list)
    {
        std::vector<std::pair<int, QString>> out;
        // The walk steps through a copy, so the list passed in is not itself moved. It ends at the
        // first entry with a negative category.
        CAccessoryList walk(list);
        for (auto e = walk.GetFirst(); e.Category >= 0; e = walk.GetNext())
            out.emplace_back(e.Category, e.IDPtr.ID);
        return out;
    }


    static void SetUpTestSuite()
    {
        // The base class goes first because s_pDB, which the fixture is read into, is tested right
        // after.
        SearchReplaceTest::SetUpTestSuite();
        QFile source(QStringLiteral(TARVELLO_FIXTURES_DIR "/srset/srset_catalogue.txt"));
        // The conditions run left to right: without a database or a readable file nothing is
        // parsed, and a result other than "END" counts as failure. SetUp() then fails the tests
        // through this flag.
        s_bFixture = s_pDB && source.open(QIODevice::ReadOnly) &&
                     ReadCatalogueLines(*s_pDB, QString::fromUtf8(source.readAll())) == QStringLiteral("END");
        // One local article number, of a valve only one test uses.
        QTemporaryDir dir;
        // The directory is deleted when this function ends, so the table has to be loaded before
        // that.
        const QString path = dir.filePath(QStringLiteral("LanTab.txt"));
        QFile numbers(path);
        if (s_bFixture && numbers.open(QIODevice::WriteOnly)) {
            CBinOStream bytes;
            // The byte order mark comes ahead of the UTF-16 text. The line after it pairs the
            // article number 36 903 with the local number L-36-903, which the last test expects in
            // the history.
            bytes.WriteU16(0xFEFF);
            bytes.WriteUtf16(QStringLiteral("36 903;L-36-903\r\n"));
            numbers.write(bytes.TakeData());
            // Closing flushes the buffered bytes to disk; Load() opens the file by its path and
            // would otherwise risk reading it incomplete.
            numbers.close();
            // The database is made current just for the load and reset to null afterwards, so the
            // suite setup leaves no current catalogue behind.
            SetCatalogueDatabase(s_pDB.get());
            GetLocArtNumTab().Load(path);
            SetCatalogueDatabase(nullptr);
        }
    }
    void SetUp() override
    {
        SearchReplaceTest::SetUp();
        // A fatal failure in SetUp() makes the framework skip the test body, so no test runs on a
        // catalogue without the added objects.
        ASSERT_TRUE(s_bFixture);
        // The cast relies on the class name passed as the last argument: Make() is asked for a
        // ComputeCountingHM by name but its result has to be cast to that type.
        m_pRoot = static_cast<ComputeCountingHM*>(Make(nullptr, 1, "Net", true, "STEEL_GEN_20", "ComputeCountingHM"));
        m_pModule = Make(m_pRoot, 1, "M", true, "STEEL_GEN_20");
    }

    // A circuit of the module with the valve, the actuator, taken as a set or not, and the
    // accessories.
    CDS_HydroMod* Circuit(int pos, const char* name, const char* valve, const char* actuator, bool asSet,
                          std::initializer_list<const char*> cvAccessories = {},
                          std::initializer_list<const char*> actrAccessories = {}, const char* adapter = nullptr)
    {
        // The circuit hangs under m_pModule, so clearing the module between rounds removes it
        // again.
        CDS_HydroMod* hm = Make(m_pModule, pos, name, false, "STEEL_GEN_20");
        // A scheme with a control valve, which the window's working copy takes over.
        hm->SetSchemeIDPtr(Ref("2WD_BV1"), true);
        // Creates a control valve if the scheme has not already brought one; the pointer fetched
        // next is used without another check.
        EXPECT_TRUE(hm->GetpCV() || hm->CreateCv(1));
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        cv->SetKelCv(true);
        cv->SetCvIDPtr(Catalogue(valve));
        cv->SetActrIDPtr(Catalogue(actuator));
        // 1 takes valve and actuator as a set, 0 keeps them apart. The set's own accessory need
        // not be passed in: the first splitting test gives none and still finds one set accessory
        // on the circuit.
        cv->SetCvActrSetChoice(asSet ? 1 : 0);
        for (const char* a : cvAccessories)
            cv->AddCvAccessory(Catalogue(a));
        for (const char* a : actrAccessories)
            cv->AddActrAccessory(Catalogue(a));
        if (adapter)
            cv->SetAdapterIDPtr(Catalogue(adapter));
        return hm;
    }
    // A stored control-valve selection with the accessory entries (category, ID) and a quantity.
    CDS_SSelCtrl* Selection(const char* valve, const char* actuator, bool package,
                            std::initializer_list<std::pair<int, const char*>> accessories = {},
                            std::initializer_list<const char*> actrAccessories = {})
    {
        // CreateObject() fills the reference, and its MP then points at the new object. Inserting
        // it into CTRLVALVE_TAB puts it among the project's control valve selections.
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelCv")));
        m_Project.GetTable(QStringLiteral("CTRLVALVE_TAB"))->Insert(ref, true);
        auto* sel = static_cast<CDS_SSelCtrl*>(ref.MP);
        sel->SetProductIDPtr(Catalogue(valve));
        sel->SetActrIDPtr(Catalogue(actuator));
        sel->SetSelectedAsAPackage(package);
        // The category sorts the entries: the tests use 0 for ordinary accessories, 1 for adapters
        // and 2 for the set's own accessories. Actuator accessories go into their own list, all
        // under 0.
        for (const auto& [category, ID] : accessories)
            EXPECT_TRUE(sel->GetAccessoryList().Add(Catalogue(ID), category));
        for (const char* ID : actrAccessories)
            EXPECT_TRUE(sel->GetActrAccessoryList().Add(Catalogue(ID), 0));
        // The quantity 3 comes back in the window as the row "Quantity | 3".
        if (sel->GetpSelInfos())
            sel->GetpSelInfos()->SetQuantity(3);
        return sel;
    }

    // The set page with its operation clicked and the items ticked in the tree.
    void OpenSetPage(int scope, bool split, const QStringList& items)
    {
        Open(scope);
        // The page is picked in the combo box by its own title, as a user would, so the test does
        // not depend on the order of the combo entries.
        Choose(m_pDialog.get(), CDlgSearchReplace::IDC_COMBO_PAGES,
               m_pDialog->GetPage(CDlgSearchReplace::kPageSet)->GetTitle());
        ASSERT_EQ(m_pDialog->GetCurrentPageIndex(), CDlgSearchReplace::kPageSet);
        auto* page = m_pDialog->GetPage(CDlgSearchReplace::kPageSet);
        // Split and group are told apart by control ID; the one matching the wanted operation is
        // clicked before any item is ticked.
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (GetDlgCtrlID(b) == (split ? CDlgSRPageSet::IDC_SPLIT : CDlgSRPageSet::IDC_GROUP))
                ClickCheck(b);
        for (const QString& item : items)
            ClickItem(item);
        // An enabled Start button shows that the ticked items gave the page something to work on.
        ASSERT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    }
    // Clicks Start and runs act inside the set window's modal run; the window is closed by its
    // Close button afterwards when act left it open. False when no window came.
    bool StartAndWork(const std::function<void(Window&)>& act)
    {
        // Set from inside the callback, so it stays false when the click on Start returns without
        // a set window having been active.
        bool ran = false;
        // The click on Start does not return while the window is open, so the work has to be
        // queued before it. The zero timer fires in the window's own event loop; if some other
        // widget or none is modal then, the cast gives null and nothing is run.
        QTimer::singleShot(0, m_pDialog.get(), [&] {
            auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!w)
                return;
            ran = true;
            // Lets pending show and layout events finish, so that act sees the window as a user
            // would.
            QCoreApplication::processEvents();
            act(*w);
            // The window is clicked only if it is still the active modal one; act may have closed
            // it already.
            if (QApplication::activeModalWidget() == w)
                QTest::mouseClick(WindowButton(*w, Window::IDC_CLOSE), Qt::LeftButton);
        });
        // Blocks until the window is closed. Locals captured by reference in the callback are
        // therefore still alive while it runs.
        QTest::mouseClick(m_pDialog->GetStartButton(), Qt::LeftButton);
        return ran;
    }
    // Clicks the button; every message box it opens is answered (Yes to a question, OK else)
    // and its text kept.
    QStringList ClickAnswering(Window& w, int id)
    {
        QStringList texts;
        // A message box blocks the click that opened it, so it has to be answered from a timer
        // running in the box's event loop. The timer repeats, which lets one click open several
        // boxes in a row; their texts are kept in the order they came.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // On a tick with no box open the active modal widget is the set window itself; the
            // cast then gives null and the tick does nothing.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            // A Yes button marks a question; a plain notice has none and is accepted instead.
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                QTest::mouseClick(yes, Qt::LeftButton);
            else
                box->accept();
        });
        timer.start();
        QTest::mouseClick(WindowButton(w, id), Qt::LeftButton);
        timer.stop();
        return texts;
    }
    void ClickButton(Window& w, int id)
    {
        // Checked first, so a missing button is reported as a test failure instead of being
        // clicked through a null pointer.
        QPushButton* b = WindowButton(w, id);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Shared by all tests of the suite: written once in SetUpTestSuite(), read in SetUp().
    static inline bool s_bFixture = false;
    CDS_HydroMod* m_pModule = nullptr;
};

// The accessories come in pairs, one attached (ATT) and one loose (LOOSE), for the valve and for
// the actuator. Grouping must drop the attached one of each pair and keep the loose one, in the
// proposal as well as in the circuit.
TEST_F(DlgSRSetTest, GroupingOneCircuitShowsTheFirstSetWithItsAccessoriesAndDropsAttachedOnes)
{
    CDS_HydroMod* hm = Circuit(1, "C1", "SRS_CV", "SRS_ACT", false, {"SRS_ACC_ATT", "SRS_ACC_LOOSE"},
                               {"SRS_ACT_ATT", "SRS_ACT_LOOSE"});
    OpenSetPage(0, false, {QStringLiteral("C1")});
    QString before, after, caption, leftTitle, rightTitle, buttons, appliedTitle, appliedButtons;
    QStringList history;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        caption = w.windowTitle();
        leftTitle = w.GetLeftTitle()->text();
        rightTitle = w.GetRightTitle()->text();
        buttons = Enabled(w);
        before = Text(w.GetLeftList());
        after = Text(w.GetRightList());
        // Two sets fit this valve and actuator, yet the right list shows 80 901 and not 80 902:
        // the first candidate is the one proposed.
        ASSERT_EQ(w.GetCandidateSets().size(), 2u);
        ClickButton(w, Window::IDC_APPLY);
        appliedTitle = w.GetRightTitle()->text();
        appliedButtons = Enabled(w);
        history = History(w);
    }));
    EXPECT_EQ(caption, QStringLiteral("Group valves and actuators into control valve and actuator sets"));
    EXPECT_EQ(leftTitle, QStringLiteral("Hydronic circuit C1 (1/1)"));
    EXPECT_EQ(rightTitle, QStringLiteral("Corresponding control valve and actuator set"));
    // One match: Previous, Next and Apply all disabled from the start.
    EXPECT_EQ(buttons, QStringLiteral("A---"));
    // Left, the circuit as it was: the valve apart, both accessories, the actuator with its own.
    EXPECT_TRUE(before.startsWith(QStringLiteral("36 901 | KV2 15 T"))) << qPrintable(before);
    for (const char* t : {"Fitted insulation", "2x Measuring point", "11 901 | EML S T", "Fitted cable", "Auxiliary switch"})
        EXPECT_TRUE(before.contains(QLatin1String(t))) << t;
    // Right, the first of the two sets of the pair, its built-in accessory, no attached accessory.
    EXPECT_TRUE(after.startsWith(QStringLiteral("80 901 | KV2 15 T + EML S T"))) << qPrintable(after);
    EXPECT_FALSE(after.contains(QStringLiteral("80 902")));
    EXPECT_TRUE(after.contains(QStringLiteral("- | Set label")));
    EXPECT_TRUE(after.contains(QStringLiteral("2x Measuring point")));
    EXPECT_TRUE(after.contains(QStringLiteral("Auxiliary switch")));
    // Both attached accessories have texts starting with "Fitted", the insulation and the cable,
    // so this one check covers the two.
    EXPECT_FALSE(after.contains(QStringLiteral("Fitted")));

    // Applied on the last match: the result stays shown, nothing more can be applied.
    EXPECT_EQ(appliedTitle, QStringLiteral("Set already created"));
    EXPECT_EQ(appliedButtons, QStringLiteral("----"));
    ASSERT_EQ(history.size(), 1);
    // The history line reads circuit, old parts, arrow, new part, with article numbers in square
    // brackets and "(Set)" after a set.
    EXPECT_EQ(history[0], QStringLiteral("C1 : [36 901] KV2 15 T; [11 901] EML S T -> [80 901] KV2 15 T + EML S T (Set)"));
    CDS_HydroMod::CCv* cv = hm->GetpCV();
    EXPECT_EQ(cv->GetCvActrSetChoice(), 1);
    EXPECT_EQ(cv->GetActrRequested(), 1);
    // Grouping keeps the actuator reference on the circuit; what changes is the set choice, not
    // the stored parts.
    EXPECT_EQ(cv->GetActrIDPtr().ID, QStringLiteral("SRS_ACT"));
    EXPECT_EQ(cv->GetCvAccessoryCount(), 1);
    EXPECT_EQ(cv->GetCvAccessoryIDPtr(0).ID, QStringLiteral("SRS_ACC_LOOSE"));
    EXPECT_EQ(cv->GetActrAccessoryCount(), 1);
    EXPECT_EQ(cv->GetActrAccessoryIDPtr(0).ID, QStringLiteral("SRS_ACT_LOOSE"));
    // The set's own accessory follows the circuit from now on.
    EXPECT_EQ(IDs(cv->GetSetAccessories()), std::vector<QString>{QStringLiteral("SRS_SETACC")});
}

// Two sets are split, the second one (SRS_CVP) marked as not sold separately. The window refuses
// it when it is the match on show, while Apply all, started from the first match, takes it along.
TEST_F(DlgSRSetTest, SplittingAnUnseparableSetIsRefusedWhenShownYetApplyAllSplitsIt)
{
    CDS_HydroMod* a = Circuit(1, "C1", "SRS_CV", "SRS_ACT", true);
    CDS_HydroMod* p = Circuit(2, "C2", "SRS_CVP", "SRS_ACT", true);
    // Makes sure there is a set accessory to lose; otherwise the count of 0 after splitting would
    // prove nothing.
    ASSERT_EQ(a->GetpCV()->GetSetAccessoryCount(), 1);
    OpenSetPage(0, true, {QStringLiteral("C1"), QStringLiteral("C2")});
    QString first, second, message, secondTitle;
    bool messageShown = false;
    QStringList boxes, history;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        first = Enabled(w);
        ClickButton(w, Window::IDC_NEXT);
        second = Enabled(w);
        messageShown = w.GetMessage()->isVisible();
        message = w.GetMessage()->text();
        secondTitle = w.GetRightTitle()->text();
        // Apply all is disabled while the refused match is shown ("--P-"), so the test has to go
        // back to the first match before it can click it.
        ClickButton(w, Window::IDC_PREVIOUS);
        boxes = ClickAnswering(w, Window::IDC_APPLYALL);
        history = History(w);
    }));
    EXPECT_EQ(first, QStringLiteral("AA-N"));
    EXPECT_EQ(second, QStringLiteral("--P-"));
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(message, QStringLiteral("This control valve and actuator set can't be sold separately"));
    EXPECT_TRUE(secondTitle.isEmpty());
    // The total of 2 includes C2, which could not be applied on its own.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Total of control valve and actuator set split into separated components = 2.")});
    EXPECT_EQ(history, (QStringList{
                           QStringLiteral("C1 : [80 901] KV2 15 T + EML S T (Set) -> [36 901] KV2 15 T; [11 901] EML S T"),
                           QStringLiteral("C2 : [80 903] KV2 15 P + EML S T (Set) -> [36 902] KV2 15 P; [11 901] EML S T"),
                       }));
    for (CDS_HydroMod* hm : {a, p}) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 0);
        EXPECT_EQ(hm->GetpCV()->GetActrRequested(), 1);
        // The actuator stays; the control-set accessories go.
        EXPECT_EQ(hm->GetpCV()->GetActrIDPtr().ID, QStringLiteral("SRS_ACT"));
        EXPECT_EQ(hm->GetpCV()->GetSetAccessoryCount(), 0);
    }
}

// Runs the same walk in both directions, three circuits each time: apply the first, go back to
// look at it, go forward, then apply the rest.
TEST_F(DlgSRSetTest, WalkingBackShowsTheAppliedMatchAndTheCountIncludesSingleApplies)
{
    struct Case {
        const char* what;
        bool split;
        const char* appliedTitle;
        const char* count;
    };
    const Case cases[] = {
        {"group", false, "Set already created", "Total of control valves and actuators grouped into set = 3."},
        {"split", true, "Set already splitted", "Total of control valve and actuator set split into separated components = 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog of the previous round is destroyed before its circuits are removed, so no
        // dialog is left holding matches that no longer exist.
        m_pDialog.reset();
        m_pModule->RemoveAll();
        // The split flag also decides the starting state: circuits to be split begin as sets,
        // circuits to be grouped begin as separate parts.
        for (int i = 1; i <= 3; ++i)
            Circuit(i, qPrintable(QStringLiteral("C%1").arg(i)), "SRS_CV", "SRS_ACT", c.split);
        OpenSetPage(0, c.split, {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")});
        QString backTitle, backButtons, backRight;
        QStringList boxes;
        int applied = 0;
        ASSERT_TRUE(StartAndWork([&](Window& w) {
            // Apply moves on to the next match.
            ClickButton(w, Window::IDC_APPLY);
            // Match indexes start at 0, so applying C1 at index 0 moves the window to C2 at index
            // 1.
            ASSERT_EQ(w.GetCurrentMatch(), 1);
            ClickButton(w, Window::IDC_PREVIOUS);
            backTitle = w.GetRightTitle()->text();
            backButtons = Enabled(w);
            backRight = Text(w.GetRightList());
            ClickButton(w, Window::IDC_NEXT);
            // Starts on C2 with C1 already applied, so two matches remain: 1 single apply + 2 from
            // Apply all = 3, the total in the message and in GetAppliedCount().
            boxes = ClickAnswering(w, Window::IDC_APPLYALL);
            applied = w.GetAppliedCount();
        }));
        EXPECT_EQ(backTitle, QLatin1String(c.appliedTitle));
        // Back on C1, both apply buttons are off because it is done and Previous is off because it
        // is the first; Next is all that remains.
        EXPECT_EQ(backButtons, QStringLiteral("---N"));
        EXPECT_FALSE(backRight.isEmpty());
        // Started on the second match with the first applied already: no question asked.
        EXPECT_EQ(boxes, QStringList{QLatin1String(c.count)});
        EXPECT_EQ(applied, 3);
    }
}

TEST_F(DlgSRSetTest, CircuitsOfAShippedValveWithoutAccessoryGroupAreGroupedByApplyAll)
{
    // The shipped control valves have no accessory group; their sets are grouped all the same.
    CDS_HydroMod* a = Circuit(1, "C1", "CV_KV2_15_063", "EML_S24_P", false);
    CDS_HydroMod* b = Circuit(2, "C2", "CV_KV2_15_063", "EML_S24_P", false);
    const auto* valve = dynamic_cast<const CDB_Product*>(Catalogue("CV_KV2_15_063").MP);
    ASSERT_TRUE(valve);
    // Guards the point of the test: if the shipped valve ever gained an accessory group, this
    // stops the test instead of letting it pass for another reason.
    ASSERT_FALSE(valve->GetAccessoryGroupIDPtr().MP);
    OpenSetPage(0, false, {QStringLiteral("C1"), QStringLiteral("C2")});
    QStringList boxes, history;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        boxes = ClickAnswering(w, Window::IDC_APPLYALL);
        history = History(w);
    }));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Total of control valves and actuators grouped into set = 2.")});
    ASSERT_EQ(history.size(), 2);
    // Checks the line up to the set's article number and leaves the set's name open.
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("C1 : [36 002] KV2 15; [11 002] EML S 24 V 0-10 V -> [80 004] ")))
        << qPrintable(history[0]);
    for (CDS_HydroMod* hm : {a, b}) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 1);
        EXPECT_EQ(hm->GetpCV()->GetActrIDPtr().ID, QStringLiteral("EML_S24_P"));
    }
}

// Two selections are stored so that the second can be worked on: its position shows in the title
// as (2/2) and in the history as "Ind. sel. 2".
TEST_F(DlgSRSetTest, GroupingASelectionKeepsItsAdaptersAndAddsTheSetsAccessories)
{
    Selection("SRS_CV", "SRS_ACT", false, {{0, "SRS_ACC_LOOSE"}});
    CDS_SSelCtrl* sel = Selection("SRS_CV", "SRS_ACT", false, {{0, "SRS_ACC_ATT"}, {0, "SRS_ACC_LOOSE"}, {1, "SRS_ADP"}},
                                  {"SRS_ACT_ATT", "SRS_ACT_LOOSE"});
    OpenSetPage(1, false, {SRText(23776)});
    QString leftTitle, right;
    QString proposedAdapter;
    QStringList history;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        ClickButton(w, Window::IDC_NEXT);
        leftTitle = w.GetLeftTitle()->text();
        // GetAdapter() may return null when nothing is proposed; an empty text then fails the
        // comparison below instead of crashing the callback.
        proposedAdapter = w.GetAdapter() ? w.GetAdapter()->GetID() : QString();
        ClickButton(w, Window::IDC_APPLY);
        // Read after Apply on the last match, so this is the applied result, not the proposal.
        right = Text(w.GetRightList());
        history = History(w);
    }));
    EXPECT_EQ(leftTitle, QStringLiteral("Individual selection (2/2)"));
    // The valve's one adapter is proposed beside the set, yet the stored one is kept: the
    // result shows it inside the set, the quantity below.
    EXPECT_EQ(proposedAdapter, QStringLiteral("ADP_CV_M30"));
    EXPECT_TRUE(right.contains(QStringLiteral("- | Bonnet adapter"))) << qPrintable(right);
    EXPECT_TRUE(right.contains(QStringLiteral("- | Set label"))) << qPrintable(right);
    // The list closes with the quantity row followed by one blank row, which Rows() renders as " |
    // ".
    EXPECT_TRUE(right.endsWith(QStringLiteral("Quantity | 3\n | "))) << qPrintable(right);
    EXPECT_EQ(history, QStringList{QStringLiteral(
                           "Ind. sel. 2 : [36 901] KV2 15 T; [11 901] EML S T -> [80 901] KV2 15 T + EML S T (Set)")});
    EXPECT_TRUE(sel->IsSelectedAsAPackage());
    // From {ACC_ATT, ACC_LOOSE, ADP} the attached accessory is gone, the loose one and the adapter
    // keep categories 0 and 1, and the set's own accessory is added under 2.
    const std::vector<std::pair<int, QString>> valveList = {
        {0, QStringLiteral("SRS_ACC_LOOSE")}, {1, QStringLiteral("SRS_ADP")}, {2, QStringLiteral("SRS_SETACC")}};
    EXPECT_EQ(ListEntries(sel->GetAccessoryList()), valveList);
    EXPECT_EQ(ListEntries(sel->GetActrAccessoryList()),
              (std::vector<std::pair<int, QString>>{{0, QStringLiteral("SRS_ACT_LOOSE")}}));
    EXPECT_EQ(sel->GetActuatorIDPtr().ID, QStringLiteral("SRS_ACT"));
    EXPECT_EQ(sel->GetActrSetIDPtr().ID, QStringLiteral("SRS_SET_A"));
}

// The counterpart of grouping: attached accessories and adapters stay with the parts, and the
// entry of category 2 alone is removed.
TEST_F(DlgSRSetTest, SplittingASelectionDropsOnlyItsSetAccessories)
{
    CDS_SSelCtrl* sel = Selection("SRS_CV", "SRS_ACT", true,
                                  {{0, "SRS_ACC_ATT"}, {1, "SRS_ADP"}, {2, "SRS_SETACC"}, {0, "SRS_ACC_LOOSE"}},
                                  {"SRS_ACT_ATT"});
    // The set is found from the valve and actuator pair; the selection was never given a set
    // reference.
    ASSERT_EQ(sel->GetActrSetIDPtr().ID, QStringLiteral("SRS_SET_A"));
    OpenSetPage(1, true, {SRText(23776)});
    QString left, right, rightTitle;
    QStringList history;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        left = Text(w.GetLeftList());
        // Read before Apply, so the right list is checked here as a proposal.
        right = Text(w.GetRightList());
        rightTitle = w.GetRightTitle()->text();
        ClickButton(w, Window::IDC_APPLY);
        history = History(w);
    }));
    EXPECT_TRUE(left.startsWith(QStringLiteral("80 901 | KV2 15 T + EML S T"))) << qPrintable(left);
    EXPECT_TRUE(left.contains(QStringLiteral("- | Set label"))) << qPrintable(left);
    EXPECT_EQ(rightTitle, QStringLiteral("Control valve and actuator separated"));
    EXPECT_TRUE(right.startsWith(QStringLiteral("36 901 | KV2 15 T"))) << qPrintable(right);
    EXPECT_FALSE(right.contains(QStringLiteral("Set label")));
    EXPECT_EQ(history, QStringList{QStringLiteral(
                           "Ind. sel. 1 : [80 901] KV2 15 T + EML S T (Set) -> [36 901] KV2 15 T; [11 901] EML S T")});
    EXPECT_FALSE(sel->IsSelectedAsAPackage());
    // The entries were added in the categories 0, 1, 2, 0; with the 2 removed they are walked as
    // 0, 0, 1, ordered by category and not by insertion.
    EXPECT_EQ(ListEntries(sel->GetAccessoryList()),
              (std::vector<std::pair<int, QString>>{
                  {0, QStringLiteral("SRS_ACC_ATT")}, {0, QStringLiteral("SRS_ACC_LOOSE")}, {1, QStringLiteral("SRS_ADP")}}));
    EXPECT_EQ(ListEntries(sel->GetActrAccessoryList()), (std::vector<std::pair<int, QString>>{{0, QStringLiteral("SRS_ACT_ATT")}}));
    EXPECT_EQ(sel->GetActuatorIDPtr().ID, QStringLiteral("SRS_ACT"));
}

TEST_F(DlgSRSetTest, TheWorkingCopiesLeaveTheProjectAtCloseAndACopyTableInTheWayShowsNothing)
{
    CDS_HydroMod* hm = Circuit(1, "C1", "SRS_CV", "SRS_ACT", false);
    Circuit(2, "C2", "SRS_CV", "SRS_ACT", false);
    // Counted after the circuits exist and before the window opens, so an equal count later means
    // the window left no object in the project.
    const int objects = m_Project.GetObjectCount();
    OpenSetPage(0, false, {QStringLiteral("C1"), QStringLiteral("C2")});
    int copies = 0;
    QString copyName;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        auto* table = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("DLGSRSET_HMCOPY")).MP);
        // -1 stands for no table under that ID, which keeps it apart from a table with 0 entries.
        // Two matches should give 2 copies.
        copies = table ? table->GetItemCount() : -1;
        // The copy pictures its own circuit, not merely the one at its index.
        copyName = w.GetHMCopy(1) ? w.GetHMCopy(1)->GetpCV()->GetCvIDPtr().ID : QString();
    }));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(copyName, QStringLiteral("SRS_CV"));
    EXPECT_FALSE(m_Project.Get(QStringLiteral("DLGSRSET_HMCOPY")).MP);
    EXPECT_EQ(m_Project.GetObjectCount(), objects);

    // Another object holds the table's ID: the window cannot keep its copies and does not open.
    IDPTR blocker;
    // The object is of another class than the table but has the same ID, which is taken for as
    // long as this object exists.
    ASSERT_TRUE(m_Project.CreateObject(blocker, QStringLiteral("CDS_SSelCv"), QStringLiteral("DLGSRSET_HMCOPY")));
    // The dialog from the first run is still open with its items ticked, so pressing Start again
    // is enough. StartAndWork() returns false because no set window became modal.
    bool opened = StartAndWork([](Window&) {});
    EXPECT_FALSE(opened);
    EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 0);
}

// Init() takes its arguments as plain integers: first the scope, then the address of the match
// vector. Other counts and a null address must be rejected.
TEST_F(DlgSRSetTest, InitTakesExactlyTheScopeAndTheMatches)
{
    CDS_HydroMod* hm = Circuit(1, "C1", "SRS_CV", "SRS_ACT", false);
    std::vector<CDS_HydroMod*> matches{hm};
    CDlgSRPageSet page;
    struct Case {
        const char* what;
        std::vector<quintptr> params;
        bool accepted;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"the scope only", {0}, false},
        {"three items", {0, reinterpret_cast<quintptr>(&matches), 0}, false},
        {"no match vector", {0, 0}, false},
        {"scope and matches", {0, reinterpret_cast<quintptr>(&matches)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for every case, destroyed at the end of the round without being shown. The
        // check after the loop thus also covers the accepted case, whose copy table must be gone
        // with its window.
        Window w(&page);
        EXPECT_EQ(w.Init(c.params), c.accepted);
    }
    EXPECT_FALSE(m_Project.Get(QStringLiteral("DLGSRSET_HMCOPY")).MP);
}

TEST_F(DlgSRSetTest, RendersTheWindowInGroupMode)
{
    Circuit(1, "C1", "SRS_CV", "SRS_ACT", false, {"SRS_ACC_ATT", "SRS_ACC_LOOSE"}, {"SRS_ACT_LOOSE"});
    Circuit(2, "C2", "SRS_CV", "SRS_ACT", false);
    OpenSetPage(0, false, {QStringLiteral("C1"), QStringLiteral("C2")});
    QImage image, applied;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        // Lets outstanding layout and paint work finish so that the grabbed picture is complete.
        QCoreApplication::processEvents();
        image = w.grab().toImage();
        ClickButton(w, Window::IDC_APPLY);
        // Apply has moved on to C2; going back shows C1 in its applied state for the second
        // picture.
        ClickButton(w, Window::IDC_PREVIOUS);
        QCoreApplication::processEvents();
        applied = w.grab().toImage();
        // Every text of the lists is whole in its column.
        for (CExtListCtrl* list : {w.GetLeftList(), w.GetRightList()})
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                for (int column = 0; column < 2; ++column) {
                    QFont f = list->font();
                    // Bold text is wider, so the width is measured with the weight the cell is
                    // drawn in. The 4 pixels added are room for the cell's margin.
                    f.setBold(list->IsCellBold(row, column));
                    EXPECT_LE(QFontMetrics(f).horizontalAdvance(list->topLevelItem(row)->text(column)) + 4,
                              list->columnWidth(column))
                        << qPrintable(list->topLevelItem(row)->text(column));
                }
    }));
    ASSERT_FALSE(image.isNull());
    // The pictures are written to the working directory for viewing. The test itself compares them
    // with each other and not with a stored reference.
    image.save(QStringLiteral("searchreplace_set_group.png"));
    applied.save(QStringLiteral("searchreplace_set_group_applied.png"));
    EXPECT_NE(image, applied);
}

// The suite setup gave a local number to 36 903 alone, so the valve reads "36 903(L-36-903)" while
// the actuator 11 901 and the set 80 904 stand without brackets of their own.
TEST_F(DlgSRSetTest, ALocalArticleNumberStandsInBracketsInTheHistory)
{
    Circuit(1, "C1", "SRS_CVL", "SRS_ACT", false);
    OpenSetPage(0, false, {QStringLiteral("C1")});
    QStringList history;
    ASSERT_TRUE(StartAndWork([&](Window& w) {
        ClickButton(w, Window::IDC_APPLY);
        history = History(w);
    }));
    EXPECT_EQ(history, QStringList{QStringLiteral(
                           "C1 : [36 903(L-36-903)] KV2 15 L; [11 901] EML S T -> [80 904] KV2 15 L + EML S T (Set)")});
}
