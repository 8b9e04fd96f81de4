/*
 * Drives the real technical parameters dialog with synthetic clicks and keystrokes and checks what
 * reaches the project record, the profile section and the main window. A typical test seeds
 * m_pTech, calls Open with a page number, changes controls found through PageAt and ends with
 * PressOk or OnCancel. The assertions then read m_pTech in base units such as Pa, the profile as
 * text and m_Services.Asked as the message ids in the order they were raised. Some tests go on to
 * m_Project.Init(), which builds a new project from the defaults just written. Open replaces the
 * dialog held by the fixture, so page pointers have to be fetched again afterwards.
 */
#include "dialogs_support.h"

#include "app/componentdialogs.h"
#include "app/mainframe.h"
#include "app/dlgwizcircuit.h"
#include "app/quorradoc.h"
#include "project/hmpastedialog.h"
#include "app/techparamdefaults.h"
#include "dialogs/registerdialogs.h"
#include "dialogs/techparam/dlgtechparam.h"
#include "dialogs/techparam/tppagegeneral.h"
#include "dialogs/techparam/tppagehc.h"
#include "dialogs/techparam/tppagevalves.h"
#include "project/persistdata.h"
#include "project/prjparams.h"
#include "ui/extedit.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The profile section the dialog's pages write to. Tests that seed, list or empty keys have to use
// the same name, otherwise they would look at a section the dialog does not touch.
const QString kSection = QStringLiteral("DialogTechParam");

// The real dialog, opened without its own event loop (the test is the user), over the project
// of DialogsTest, with a main window that counts the notifications.
class TechParamTest : public DialogsTest {
protected:
    // The dialog works on the project that DialogsTest sets up, so it is destroyed before the base
    // tears down. Left to the member destructors, it would outlive DialogsTest::TearDown.
    void TearDown() override
    {
        m_pDialog.reset();
        DialogsTest::TearDown();
    }
    // Replaces the dialog of an earlier call. The new object is constructed before the assignment
    // destroys the old one, but OnInitDialog runs when the old one is gone. That order matters
    // because a second dialog cannot open while a first is still active. The checks are EXPECT and
    // not ASSERT because the function returns a value, and ASSERT needs a void function.
    CDlgTechParam& Open(int page = 0)
    {
        m_pDialog = std::make_unique<CDlgTechParam>(page, &m_MainWindow);
        EXPECT_TRUE(m_pDialog->OnInitDialog());
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    // Gives null both for a number without a page and for a page of another class, so a wrong
    // number shows up as a failed ASSERT_TRUE(page) instead of a bad cast.
    template <class Page>
    Page* PageAt(int number) const
    {
        return dynamic_cast<Page*>(m_pDialog->GetPage(number));
    }
    // Searches the whole tree, not just the two roots, for the exact title. Null means the title
    // is absent, which the category tests use to prove that a page is left out.
    QTreeWidgetItem* ItemOf(const QString& title) const
    {
        const auto found = m_pDialog->GetTree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Rectangles from visualItemRect are in viewport coordinates, so the click goes to the
    // viewport and not to the tree widget. The item has to be visible: under a collapsed parent
    // its rectangle would be empty. A failed ASSERT leaves this helper only, and the calling test
    // continues.
    void ClickItem(const QString& title)
    {
        QTreeWidget* tree = m_pDialog->GetTree();
        QTreeWidgetItem* item = ItemOf(title);
        ASSERT_TRUE(item) << qPrintable(title);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // OK pressed as the user does: the button has the focus.
    void PressOk()
    {
        m_pDialog->GetOkButton()->setFocus();
        QTest::mouseClick(m_pDialog->GetOkButton(), Qt::LeftButton);
    }
    // Without a current page this gives an empty string, so a test fails on the comparison instead
    // of crashing on a null page.
    QString CurrentTitle() const
    {
        return m_pDialog->GetCurrentPage() ? m_pDialog->GetCurrentPage()->GetTitle() : QString();
    }

    // Declared before m_pDialog because members are destroyed in reverse order: the dialog must go
    // before the window that was passed to it as parent.
    MessageCounter m_MainWindow;
    std::unique_ptr<CDlgTechParam> m_pDialog;
};

// Covers the start page and its fallback. A number without a page (42) and the page of a category
// switched off (5 without Picv) both end on General, and the tree's current item has to follow the
// page shown.
TEST_F(TechParamTest, OpensOnTheGivenPageUnderTwoExpandedRoots)
{
    struct Case {
        int page;
        bool picv;
        const char* shown;
    };
    // The case without Picv has to stay last. The checks after the loop look at the dialog it
    // leaves in m_pDialog, cancelled but still alive, and expect a tree without the
    // pressure-independent page.
    for (const Case& c : {Case{0, true, "General"}, Case{6, true, "Dp controllers"},
                          Case{5, true, "Press.-indep. bal. & control valves"}, Case{10, true, "Device sizes"},
                          Case{42, true, "General"}, Case{5, false, "General"}}) {
        m_Services.SetProductCategorySwitch(ProductCategory::Picv, c.picv ? 1 : 0);
        Open(c.page);
        EXPECT_EQ(CurrentTitle(), QString::fromLatin1(c.shown)) << c.page << " " << c.picv;
        EXPECT_EQ(m_pDialog->GetTree()->currentItem(), ItemOf(QString::fromLatin1(c.shown)));
        m_pDialog->OnCancel();
    }
    QTreeWidget* tree = m_pDialog->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("General"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Hydronic circuit calculation"));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    QStringList children;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        children << tree->topLevelItem(0)->child(i)->text(0);
    // Without the pressure-independent category its page is neither in the tree nor created.
    EXPECT_EQ(children, (QStringList{"Pressure maintenance", "Water quality", "Balancing", "Control", "Dp controllers",
                                     "Fixed orifices", "Radiator valves", "Pipes", "Device sizes"}));
    // GetPage(5) still returns an object here. Page numbers stay fixed whatever the categories
    // are, and just the window of the page is missing.
    EXPECT_FALSE(m_pDialog->GetPage(5)->IsWindowCreated());
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("Technical Parameters"));
    EXPECT_EQ(m_pDialog->GetResetButton()->text(), QStringLiteral("Reset to default"));
    m_Services.SetProductCategorySwitch(ProductCategory::Picv, 1);
}

// An empty edit raises 21468 and a minimum above the maximum raises 21481. With 5 and an empty
// maximum there is a single message, so the comparison is skipped when there is nothing to compare
// with. Equal limits such as 15 and 15 pass.
TEST_F(TechParamTest, BalancingVerifyJudgesTheMaximumFirst)
{
    struct Case {
        const char* min;
        const char* max;
        std::vector<int> messages;
        bool valid;
        double minStored, maxStored; // Pa in the project after OK, 0: OK refused
    };
    // The order matters, because m_pTech lives on from case to case. The refused cases expect the
    // catalogue's 4000 and 200000 Pa and so must come before the accepted ones: after 15 / 15 the
    // record holds 15000 Pa in both.
    const Case cases[] = {
        {"", "", {21468, 21468}, false, 0, 0},
        {"20", "10", {21481}, false, 0, 0},
        {"5", "", {21468}, false, 0, 0},
        {"15", "15", {}, true, 15000, 15000},
        {"4.5", "150", {}, true, 4500, 150000},
    };
    for (const Case& c : cases) {
        Open(3);
        auto* page = PageAt<CDlgTPPageBv>(3);
        ASSERT_TRUE(page);
        page->GetMinEdit()->setText(QString::fromLatin1(c.min));
        page->GetMaxEdit()->setText(QString::fromLatin1(c.max));
        // Cleared just before Verify and compared before PressOk, since OK verifies the pages
        // again and would append the same ids a second time.
        m_Services.Asked.clear();
        EXPECT_EQ(page->Verify(), c.valid) << c.min << " / " << c.max;
        EXPECT_EQ(m_Services.Asked, c.messages) << c.min << " / " << c.max;
        PressOk();
        EXPECT_EQ(m_pDialog->isVisible(), !c.valid);
        if (c.valid) {
            EXPECT_EQ(m_pTech->GetValue(TP::eValvMinDp), c.minStored);
            EXPECT_EQ(m_pTech->GetValue(TP::eValvMaxDp), c.maxStored);
            // The page can still be read after OK, because closing hides the dialog without
            // destroying it. The text must come back unchanged from the conversion: 4.5 kPa is
            // stored as 4500 Pa and still reads 4.5.
            EXPECT_EQ(page->GetMinEdit()->text(), QString::fromLatin1(c.min));
        } else {
            // The project's values, from the catalogue.
            EXPECT_EQ(m_pTech->GetValue(TP::eValvMinDp), 4000);
            EXPECT_EQ(m_pTech->GetValue(TP::eValvMaxDp), 200000);
            m_pDialog->OnCancel();
        }
    }
}

// A click in the tree asks the page being left to verify itself. With its maximum empty the page
// refuses, and both the page and the tree's selection have to stay on Balancing, or the tree would
// point to a page that is not shown. Once the maximum is 100 the same click goes through.
TEST_F(TechParamTest, LeavingAPageThatRefusesKeepsItShown)
{
    Open(3);
    auto* page = PageAt<CDlgTPPageBv>(3);
    page->GetMaxEdit()->setText(QString());
    ClickItem(QStringLiteral("Control"));
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21468});
    EXPECT_EQ(CurrentTitle(), QStringLiteral("Balancing"));
    EXPECT_EQ(m_pDialog->GetTree()->currentItem(), ItemOf(QStringLiteral("Balancing")));
    page->GetMaxEdit()->setText(QStringLiteral("100"));
    ClickItem(QStringLiteral("Control"));
    EXPECT_EQ(CurrentTitle(), QStringLiteral("Control"));
}

// The counterpart of the balancing test with the roles swapped: here it is the empty minimum
// beside a maximum of 3 that gives a single 21468 and no comparison. Verify is called directly and
// the dialog cancelled, so no case leaves values behind for the next.
TEST_F(TechParamTest, FixedOrificesJudgeTheMinimumFirst)
{
    struct Case {
        const char* min;
        const char* max;
        std::vector<int> messages;
        bool valid;
    };
    for (const Case& c : {Case{"", "", {21468, 21468}, false}, Case{"8", "3", {21481}, false},
                          Case{"", "3", {21468}, false}, Case{"3", "3", {}, true}}) {
        Open(7);
        auto* page = PageAt<CDlgTPPageFo>(7);
        ASSERT_TRUE(page);
        page->GetMinEdit()->setText(QString::fromLatin1(c.min));
        page->GetMaxEdit()->setText(QString::fromLatin1(c.max));
        m_Services.Asked.clear();
        EXPECT_EQ(page->Verify(), c.valid) << c.min << " / " << c.max;
        EXPECT_EQ(m_Services.Asked, c.messages) << c.min << " / " << c.max;
        m_pDialog->OnCancel();
    }
}

// Verify on this page does not stop at the first refusal, and it keeps the maximum it accepts for
// the next call. Calling it twice with the same texts can therefore give two different results,
// which the second half of the test relies on.
TEST_F(TechParamTest, ControlPageRunsEveryStepAndComparesWithTheMaximumAcceptedSoFar)
{
    Open(4);
    auto* page = PageAt<CDlgTPPageCv>(4);
    ASSERT_TRUE(page);
    // Five emptied edits must give five messages. A Verify that returned at the first empty one
    // would give one.
    for (int id : {1799, 1807, 1798, 1795, 1797})
        page->GetEdit(id)->setText(QString());
    EXPECT_FALSE(page->Verify());
    EXPECT_EQ(m_Services.Asked, (std::vector<int>{21468, 21468, 21468, 21468, 21468}));

    // Both proportional limits raised above the old maximum (65 kPa) at once: one 21481, then
    // the new maximum stands and the next Verify passes.
    page->GetEdit(1799)->setText(QStringLiteral("0.3"));
    page->GetEdit(1807)->setText(QStringLiteral("0.5"));
    page->GetEdit(1798)->setText(QStringLiteral("3"));
    page->GetEdit(1795)->setText(QStringLiteral("80"));
    page->GetEdit(1797)->setText(QStringLiteral("90"));
    m_Services.Asked.clear();
    EXPECT_FALSE(page->Verify());
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21481});
    m_Services.Asked.clear();
    // The first call compared 80 with the old 65 kPa and refused, but took 90 as the new maximum.
    // Now 80 is compared with 90 and passes, although no text has changed in between.
    EXPECT_TRUE(page->Verify());
    EXPECT_TRUE(m_Services.Asked.empty());
    PressOk();
    EXPECT_EQ(m_pTech->GetValue(TP::eCvMinAuthor), 0.3);
    EXPECT_EQ(m_pTech->GetValue(TP::eCVMinDpOnoff), 3000);
    EXPECT_EQ(m_pTech->GetValue(TP::eCVMinDpProp), 80000);
    EXPECT_EQ(m_pTech->GetValue(TP::eCVMaxDpProp), 90000);
}

// Follows one value the whole way: typed in kPa, stored in the record in Pa, written to the
// profile as text and read from there by a new project.
TEST_F(TechParamTest, DpControllerLimitReachesProfileAndNewProjects)
{
    Open(6);
    auto* page = PageAt<CDlgTPPageDpC>(6);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetMinDpEdit()->text(), QStringLiteral("7"));
    // Typed in kPa against the limits in Pa: 60 kPa is above the controllers' 50 kPa.
    page->GetMinDpEdit()->clear();
    // The 6 is taken, as 6 kPa is 6000 Pa. The 0 would make it 60000 Pa, above 50000, so that
    // keystroke is dropped and 6 remains. If the typed figure were compared with the limit without
    // conversion, 60 would pass.
    QTest::keyClicks(page->GetMinDpEdit(), QStringLiteral("60"));
    EXPECT_EQ(page->GetMinDpEdit()->text(), QStringLiteral("6"));
    page->GetMinDpEdit()->setText(QStringLiteral("25"));
    QTest::mouseClick(page->GetHideCheck(), Qt::LeftButton);
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(page->GetMinDpEdit()->text(), QStringLiteral("25"));
    EXPECT_EQ(m_pTech->GetValue(TP::eDpCMinDp), 25000);
    EXPECT_EQ(m_pTech->GetInt(TP::eDpCHide), 1);
    // Doubles with 14 significant digits, trailing zeros kept.
    EXPECT_EQ(Profile("DpCMinDp"), QStringLiteral("25000.000000000"));
    EXPECT_EQ(Profile("DpCHide"), QStringLiteral("1"));
    // Every page wrote its keys, the ones never visited included.
    EXPECT_EQ(Profile("ValvMaxDp"), QStringLiteral("200000.00000000"));
    // The digits before the point count towards the 14: 2000 leaves ten decimals, 25000 nine and
    // 200000 eight.
    EXPECT_EQ(Profile("FoMinDp"), QStringLiteral("2000.0000000000"));

    // Init gives the project new records, so the technical parameters are fetched again through
    // GetpTechParams instead of being read through the old m_pTech.
    ASSERT_TRUE(m_Project.Init());
    TP* fresh = CKelDatastruct::GetpTechParams(&m_Project);
    EXPECT_EQ(fresh->GetValue(TP::eDpCMinDp), 25000);
    EXPECT_EQ(fresh->GetInt(TP::eDpCHide), 1);
}

// The seeded spelling holds 12000 and the page then saves 15 kPa. The save has to replace the
// existing value whatever its letter case. With two entries side by side, a new project could pick
// up the old 12000 instead of 15000.
TEST_F(TechParamTest, ControlKeysInEitherLetterCaseAreOneValue)
{
    // What the new-project reader spells in its own case, from an earlier version.
    settings::WriteProfileString(kSection, QStringLiteral("CVMinDpProp"), QStringLiteral("12000"));
    Open(4);
    PageAt<CDlgTPPageCv>(4)->GetEdit(1795)->setText(QStringLiteral("15"));
    PressOk();
    // Counts the names that match regardless of case, each match adding 1. A second spelling left
    // in the section would make it 2.
    int named = 0;
    for (const QString& name : settings::ProfileValueNames(kSection))
        named += name.compare(QStringLiteral("cvmindpprop"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(named, 1);
    ASSERT_TRUE(m_Project.Init());
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&m_Project)->GetValue(TP::eCVMinDpProp), 15000);
}

// The notification count is cumulative over the three dialogs: 0 after an OK without edits, then
// 1, then 2. One OK with a change must therefore send exactly one message.
TEST_F(TechParamTest, OkTellsTheProgramOnlyOfAChange)
{
    Open();
    PressOk();
    EXPECT_EQ(m_MainWindow.Count(WM_USER_TECHPARCHANGE), 0);
    EXPECT_FALSE(m_Project.IsUnsaved());
    // No record may remain under this ID once the dialog has closed. The test for Cancel after a
    // reset checks the same.
    EXPECT_FALSE(m_Project.Get(QStringLiteral("PARAM_TECHSAVED")).MP);

    // Only the pipe safety margin changes (the pipes page stores it in GENERAL_PARAMS).
    Open();
    PageAt<CDlgTPPageHCPipes>(19)->GetMarginEdit()->setText(QStringLiteral("10"));
    PressOk();
    // A margin of 10 % is stored as the factor 1 + 10/100 = 1.1. The technical parameters are the
    // same as before, so a comparison of those alone would miss this change and send no
    // notification.
    EXPECT_DOUBLE_EQ(m_Project.GetpPrjParams()->GetSafetyFactor(), 1.1);
    EXPECT_EQ(m_MainWindow.Count(WM_USER_TECHPARCHANGE), 1);

    Open(3);
    PageAt<CDlgTPPageBv>(3)->GetMinEdit()->setText(QStringLiteral("6"));
    PressOk();
    EXPECT_EQ(m_MainWindow.Count(WM_USER_TECHPARCHANGE), 2);
}

// OK has to verify pages other than the one shown, and to do so before anything is saved. The page
// that refuses is brought to the front, with its tree item selected, so that the user sees which
// edit the message is about.
TEST_F(TechParamTest, OkVerifiesEveryPageAndShowsTheFirstThatRefuses)
{
    Open(3);
    // The fixed-orifice page was left by keyboard, which asks no Verify, with its maximum empty.
    PageAt<CDlgTPPageFo>(7)->GetMaxEdit()->setText(QString());
    PageAt<CDlgTPPageBv>(3)->GetMinEdit()->setText(QStringLiteral("6"));
    PressOk();
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21468});
    EXPECT_EQ(CurrentTitle(), QStringLiteral("Fixed orifices"));
    EXPECT_EQ(m_pDialog->GetTree()->currentItem(), ItemOf(QStringLiteral("Fixed orifices")));
    // The 6 kPa on the balancing page was valid in itself, yet neither the record nor the profile
    // has it. Saving page by page during the verification would leave half the input stored behind
    // an OK that was refused.
    EXPECT_EQ(m_pTech->GetValue(TP::eValvMinDp), 4000);
    EXPECT_FALSE(settings::HasProfileValue(kSection, QStringLiteral("ValvMinDp")));
}

// A QDialog normally turns Return into a click on its default button. Here Return in an edit or in
// the tree must not do that: the dialog stays open and the 30 typed in stays out of the record,
// which keeps 7000 Pa.
TEST_F(TechParamTest, EnterAnywhereButOnOkClosesNothing)
{
    Open(6);
    CExtEdit* edit = PageAt<CDlgTPPageDpC>(6)->GetMinDpEdit();
    m_pDialog->activateWindow();
    edit->setFocus();
    edit->setText(QStringLiteral("30"));
    QTest::keyClick(edit, Qt::Key_Return);
    m_pDialog->GetTree()->setFocus();
    QTest::keyClick(m_pDialog->GetTree(), Qt::Key_Return);
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(m_pTech->GetValue(TP::eDpCMinDp), 7000);
}

// Reset changes the project's own record at once, before OK, so Cancel has real work to do: it
// must bring back the values, the pipe series and the unchanged state, and leave nothing in the
// profile.
TEST_F(TechParamTest, CancelAfterResetLeavesTheProjectAsOpened)
{
    // Values that differ from the catalogue, whose minimum is 4000. Otherwise a reset would change
    // nothing, and the check after Cancel would pass without any restoring.
    m_pTech->SetValue(TP::eValvMinDp, 9000);
    m_pTech->SetValue(TP::eProjectType, 2);
    CPrjParams* products = m_Project.GetpPrjParams()->GetpPrjParams();
    const QString pipeSeries = products->GetIDStr(CPrjParams::PipeCircSerieID);
    // Setting up the values marks the project as changed. Both flags are cleared here so that what
    // the test finds at the end comes from the dialog.
    m_Project.ResetChanged();
    m_Project.ClearUnsaved();
    auto before = std::make_unique<TP>(nullptr, QStringLiteral("BEFORE"));
    // Copy writes into its argument, so it is the BEFORE record that receives the project's
    // values. Compare returns 0 below when the two are equal.
    m_pTech->Copy(before.get());

    Open(3);
    auto* page = PageAt<CDlgTPPageBv>(3);
    QTest::mouseClick(m_pDialog->GetResetButton(), Qt::LeftButton);
    // The catalogue's defaults at once, the project's own project type kept.
    EXPECT_EQ(page->GetMinEdit()->text(), QStringLiteral("4"));
    EXPECT_EQ(m_pTech->GetValue(TP::eValvMinDp), 4000);
    EXPECT_EQ(m_pTech->GetInt(TP::eProjectType), 2);
    QTest::mouseClick(m_pDialog->GetCancelButton(), Qt::LeftButton);

    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(m_pTech->Compare(before.get()), 0);
    EXPECT_EQ(products->GetIDStr(CPrjParams::PipeCircSerieID), pipeSeries);
    EXPECT_FALSE(m_Project.IsChanged());
    EXPECT_FALSE(m_Project.IsUnsaved());
    EXPECT_FALSE(m_Project.Get(QStringLiteral("PARAM_TECHSAVED")).MP);
    EXPECT_TRUE(settings::ProfileValueNames(kSection).isEmpty());
    EXPECT_EQ(m_MainWindow.Count(WM_USER_TECHPARCHANGE), 0);
}

// Two ways in which opening fails: the working copy exists already, or the technical parameters
// are gone. DoModal can be called without a user here because it must give up with IDCANCEL before
// it waits for input.
TEST_F(TechParamTest, ProjectWithoutItsRecordsIsNotEdited)
{
    // A second dialog while one is open: the working copy's ID is taken.
    Open();
    CDlgTechParam second(0, &m_MainWindow);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(m_Services.Asked, std::vector<int>{CDlgTechParam::kIdsCannotOpen});
    m_pDialog->OnCancel();

    IDPTR tech = m_Project.Get(QStringLiteral("PARAM_TECH"));
    ASSERT_TRUE(m_Project.DeleteObject(tech, true));
    // Deleting the record counts as a change of the project. It is reset so that the last check
    // tells whether the failed dialog changed anything.
    m_Project.ResetChanged();
    CDlgTechParam third(0, &m_MainWindow);
    EXPECT_EQ(third.DoModal(), IDCANCEL);
    // Asked has not been cleared since the second dialog, so the total of two means one more
    // message from the third.
    EXPECT_EQ(m_Services.Asked.size(), 2);
    EXPECT_TRUE(third.GetPageArray().empty());
    EXPECT_FALSE(m_Project.IsChanged());
}

// The start of the label depends on the user's unit for valve coefficients: Kvs before the change,
// Cv with index 1. The dialog is cancelled and opened again after the change, so the label is read
// from a page built under the new unit.
TEST_F(TechParamTest, ReynardCheckSpeaksOfTheUsersValveCoefficient)
{
    Open(4);
    EXPECT_EQ(PageAt<CDlgTPPageCv>(4)->GetReynardCheck()->text(), QStringLiteral("Kvs values selected from Reynard series"));
    EXPECT_TRUE(PageAt<CDlgTPPageCv>(4)->GetReynardCheck()->isChecked());
    m_pDialog->OnCancel();
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    Open(4);
    EXPECT_EQ(PageAt<CDlgTPPageCv>(4)->GetReynardCheck()->text(), QStringLiteral("Cv values selected from Reynard series"));
}

// SaveTechParamDefaults is called with no dialog in sight. It gets to the dialog library through
// the saver that RegisterDialogsLibrary installs, so the registration has to come first.
TEST_F(TechParamTest, DefaultsOfNewAndExitGoThroughTheRegisteredSaver)
{
    m_pTech->SetValue(TP::eProjectType, 1);
    m_pTech->SetValue(TP::eDefaultPrjHeatingTps, 82.5);
    m_pTech->SetText(TP::eDefaultPipeSerieID, QStringLiteral("STEEL_GEN"));
    RegisterDialogsLibrary();
    SaveTechParamDefaults();
    // Registering an empty function takes an entry out again. The registrations are global to the
    // process, so those made here are cleared to keep them from reaching tests that run later.
    RegisterTechParamDefaultsSaver({});
    // The tools' launchers are registered with the others.
    for (int id : {9119, 319, 9000, 9025, 9060, 9031}) {
        // Checked before the entry is emptied on the next line; the other way round the check
        // would have nothing left to find.
        EXPECT_TRUE(IsLauncherRegistered(id)) << id;
        RegisterCommandLauncher(id, {});
    }
    for (int id : {9004, 9014, 9016, 9018, 9022, 9023, 9024, 9034, 9055, 9058, 9811})
        RegisterCommandLauncher(id, {});
    RegisterProjectOpeningCheck({});
    SetPasteHMDialog(nullptr);
    RegisterWizCircuitDialog({});
    RegisterModelessWindow(2049, {});
    RegisterActuatorPopupOpener({});
    RegisterAccessoryDialogOpener({});
    EXPECT_EQ(Profile("ProjectType"), QStringLiteral("1"));
    EXPECT_EQ(Profile("DefaultPrjHeatingTps"), QStringLiteral("82.500000000000"));
    EXPECT_EQ(Profile("DefaultPipeSerieID"), QStringLiteral("STEEL_GEN"));
    EXPECT_EQ(Profile("ApplicationType"), QStringLiteral("2"));
    // The dialog was never shown: no page wrote anything.
    EXPECT_FALSE(settings::HasProfileValue(kSection, QStringLiteral("ValvMinDp")));
}

// New and the exit write the general defaults without building the dialog: the same keys and
// values as the save of a dialog never opened, whatever the project holds.
TEST_F(TechParamTest, GeneralDefaultsAloneWriteWhatTheUnopenedDialogWrites)
{
    struct SCase {
        int projectType, applicationType;
        double prjHeatingTps, prjCoolingDT, isCoolingTps;
        const char* series;
    };
    // Fractions, a negative temperature, 1e-3 and 1e5 exercise the number format. The expected
    // text is not spelled out, since it is enough that both ways write the same.
    const SCase cases[] = {
        {1, 2, 82.5, 5, 7, "STEEL_GEN"},
        {2, 1, 70, 6.25, 12.125, ""},
        {1, 4, -3.125, 1e-3, 1e5, "NO_SUCH_SERIES"},
    };
    // The section as written, then emptied for the next save.
    auto taken = [] {
        // A map sorted by name makes the two saves comparable even if they wrote their keys in a
        // different order.
        QMap<QString, QString> values;
        for (const QString& name : settings::ProfileValueNames(kSection))
            values.insert(name, settings::GetProfileString(kSection, name));
        // Without this the keys of the first save would still be there for the second, and the
        // maps would match even if the second save wrote nothing.
        settings::RemoveKeyTree(settings::Store::Profile, kSection);
        return values;
    };
    // Saves through a dialog that is constructed but not opened, then through the static function,
    // and compares what the two wrote. The inner block destroys the dialog before the second save.
    // The key count is checked as well, because two empty maps would also be equal.
    auto bothWays = [&](const char* what, qsizetype expectedKeys) {
        {
            CDlgTechParam dialog(0, &m_MainWindow);
            dialog.SaveDefaults();
        }
        const QMap<QString, QString> byDialog = taken();
        CDlgTechParam::SaveGeneralDefaults();
        const QMap<QString, QString> alone = taken();
        EXPECT_EQ(alone, byDialog) << what;
        EXPECT_EQ(alone.size(), expectedKeys) << what;
    };
    for (const SCase& c : cases) {
        m_pTech->SetValue(TP::eProjectType, c.projectType);
        m_pTech->SetValue(TP::eApplicationType, c.applicationType);
        m_pTech->SetValue(TP::eDefaultPrjHeatingTps, c.prjHeatingTps);
        m_pTech->SetValue(TP::eDefaultPrjCoolingDT, c.prjCoolingDT);
        m_pTech->SetValue(TP::eDefaultISCoolingTps, c.isCoolingTps);
        m_pTech->SetText(TP::eDefaultPipeSerieID, QString::fromLatin1(c.series));
        bothWays(c.series, 11);
    }
    // Without the technical parameters neither writes anything.
    IDPTR tech = m_Project.Get(QStringLiteral("PARAM_TECH"));
    ASSERT_TRUE(m_Project.DeleteObject(tech, true));
    // The record it pointed to has just been deleted, so the pointer is cleared rather than left
    // dangling.
    m_pTech = nullptr;
    bothWays("no PARAM_TECH", 0);
}

// A page without a window has no edits to read, so Save must take the value from the project: 7500
// Pa goes to the profile as it stands and the record stays as it was. This is what lets OK write
// the keys of pages that were not created.
TEST_F(TechParamTest, PageNeverCreatedWritesTheProjectsValues)
{
    m_pTech->SetValue(TP::eFoMaxDp, 7500);
    CDlgTPPageFo page;
    page.Save(kSection);
    EXPECT_EQ(Profile("FoMaxDp"), QStringLiteral("7500.0000000000"));
    EXPECT_EQ(m_pTech->GetValue(TP::eFoMaxDp), 7500);
}

// Looks at rendered pixels instead of properties. Widget coordinates are used directly as image
// positions, which holds while the device pixel ratio is 1.
TEST_F(TechParamTest, BalancingPageRendersItsBandAndHeading)
{
    Open(3);
    const QImage image = m_pDialog->grab().toImage();
    // The saved picture is for looking at. No check depends on it, and a failed save does not fail
    // the test.
    image.save(QStringLiteral(TARVELLO_DATA_DIR "/../dialogs_balancing_page.png"));
    const QRect area = m_pDialog->GetPageArea();
    const QRect band(area.left(), area.top(), area.width(), CDlgCtrlPropPageMng::kBandHeight);
    // The heading in the dark blue of the default look on the band's colour, the page below.
    int dark = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x < band.left() + 200; ++x)
            dark += image.pixelColor(x, y).lightness() < 100;
    // Counts pixels instead of comparing a picture, so small differences in font rendering do not
    // matter. A heading that is missing or drawn too light falls below the threshold.
    EXPECT_GT(dark, 20);
    // Two pixels in from the right and the top, clear of both the heading and the edge.
    EXPECT_EQ(image.pixelColor(band.right() - 2, band.top() + 2), DialogBackgroundColor());
    EXPECT_EQ(image.pixelColor(area.right() - 2, area.bottom() - 2), CDlgCtrlPropPage::PageColor());
    // QRect::bottom() is the last row inside the rectangle, so the page has to start one row
    // further down: no gap and no overlap with the band.
    EXPECT_EQ(PageAt<CDlgTPPageBv>(3)->geometry().top(), band.bottom() + 1);
}

// The user's unit of a quantity for one test.
class UnitChoice {
public:
    // The old index is read in the initialiser list, before the body overwrites it. The object
    // needs a name in the test: an unnamed temporary would put the old unit back at the end of its
    // own statement. It also has to come before Open, so that the pages are filled in the chosen
    // unit.
    UnitChoice(int quantity, int index) : m_iQuantity(quantity), m_iOld(CreateUnitDB().GetDefaultUnitIndex(quantity))
    {
        CreateUnitDB().SetDefaultUnitIndex(quantity, index);
    }
    // Runs also when an ASSERT leaves the test early, so the unit does not carry over into the
    // next test.
    ~UnitChoice() { CreateUnitDB().SetDefaultUnitIndex(m_iQuantity, m_iOld); }

private:
    int m_iQuantity;
    int m_iOld;
};

// A click on the indicator of a radio button or check box: a button wider than its text takes
// no click beyond it.
void ClickButton(QAbstractButton* button)
{
    // Without a position mouseClick aims at the centre, which on a wide button can lie beyond the
    // text. Six pixels from the left edge is on the indicator in a left-to-right layout.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Types a text into an edit that has the focus, then moves the focus on as the user does.
void TypeAndLeave(QLineEdit* edit, const QString& text, QWidget* next)
{
    // Sends real key events where setText would bypass the keyboard path, and ends with a loss of
    // focus, which is when an edit finishes its input. Deleting the selection first lets an empty
    // text clear the edit. Focus events need an active window, so callers activate the dialog
    // beforehand.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    next->setFocus();
}

// One category governs both pages, 1 and 2. Switched off, neither has a tree item or a window, and
// asking for page 1 ends on General.
TEST_F(TechParamTest, PressureMaintenancePagesOnlyWithTheirCategory)
{
    m_Services.SetProductCategorySwitch(ProductCategory::PressureMaintenance, 0);
    Open(1);
    EXPECT_EQ(CurrentTitle(), QStringLiteral("General"));
    EXPECT_FALSE(ItemOf(QStringLiteral("Pressure maintenance")));
    EXPECT_FALSE(ItemOf(QStringLiteral("Water quality")));
    EXPECT_FALSE(m_pDialog->GetPage(1)->IsWindowCreated());
    EXPECT_FALSE(m_pDialog->GetPage(2)->IsWindowCreated());
    m_pDialog->OnCancel();
    m_Services.SetProductCategorySwitch(ProductCategory::PressureMaintenance, 1);
    Open(2);
    EXPECT_EQ(CurrentTitle(), QStringLiteral("Water quality"));
}

// A stored 2 selects 1106, but only while the picture library is loaded; otherwise the choice
// falls back to 1104. The same button stands for no value at all and for an unknown one such as 7,
// whereas 0 selects 1105.
TEST_F(TechParamTest, GeneralPageShowsTheImageTypeTheLibraryAllows)
{
    struct Case {
        const char* profile; // null: no value
        bool library;
        int checked;
    };
    for (const Case& c : {Case{"2", false, 1104}, Case{"2", true, 1106}, Case{"0", false, 1105},
                          Case{nullptr, false, 1104}, Case{"7", true, 1104}}) {
        // The null case removes the value that the case before it wrote. Without the removal it
        // would test a leftover 0 instead of an absent value.
        if (c.profile)
            settings::WriteProfileString(kSection, QStringLiteral("Valve image type"), QString::fromLatin1(c.profile));
        else
            settings::RemoveProfileValue(kSection, QStringLiteral("Valve image type"));
        m_Services.SetLocalizedPictureLibraryLoaded(c.library);
        Open(0);
        auto* page = PageAt<CDlgTPPageGen>(0);
        ASSERT_TRUE(page);
        EXPECT_EQ(CurrentTitle(), QStringLiteral("General"));
        for (int id : {1104, 1105, 1106})
            EXPECT_EQ(page->GetRadio(id)->isChecked(), id == c.checked) << (c.profile ? c.profile : "-") << " " << id;
        EXPECT_EQ(page->GetRadio(1106)->isEnabled(), c.library);
        EXPECT_EQ(page->GetRadio(1106)->text(), QStringLiteral("Localized HVAC symbols"));
        m_pDialog->OnCancel();
    }
}

// The sample point lies inside the box's top edge near its right corner, where a box painting its
// own background would show a different colour. The second part makes sure that the box does not
// cover the controls on it.
TEST_F(TechParamTest, GeneralPageBoxTakesThePageColour)
{
    Open(0);
    auto* page = PageAt<CDlgTPPageGen>(0);
    const QImage image = page->grab().toImage();
    const QRect box = Control<QWidget>(page, CDlgTPPageGen::IDC_GROUP)->geometry();
    const QRect radio = page->GetRadio(1105)->geometry();
    // The caption's strip, right of the caption text: the box's own background.
    const QPoint strip(box.right() - 6, box.top() + 2);
    EXPECT_EQ(image.pixelColor(strip), CDlgCtrlPropPage::PageColor());
    // Walks along the middle row of one radio button. Its indicator and text leave dark pixels
    // there, and a button hidden under the box would leave none.
    int dark = 0;
    for (int x = radio.left(); x < radio.right(); ++x)
        dark += image.pixelColor(x, radio.center().y()).lightness() < 100;
    EXPECT_GT(dark, 5);
}

// The two settings go to different places: the old valves switch into the project's PERSIST_DATA
// record, the image type into the profile and the running application. Neither is part of the
// technical parameters, which is why Reset leaves both alone.
TEST_F(TechParamTest, GeneralPageSavesTheImageTypeAndTheOldValvesSwitch)
{
    auto* persist = dynamic_cast<CDS_PersistData*>(m_Project.Get(QStringLiteral("PERSIST_DATA")).MP);
    ASSERT_TRUE(persist);
    EXPECT_FALSE(persist->IsShowOldValves());
    Open(0);
    auto* page = PageAt<CDlgTPPageGen>(0);
    QTest::mouseClick(page->GetOldValvesCheck(), Qt::LeftButton);
    ClickButton(page->GetRadio(1105));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_TRUE(persist->IsShowOldValves());
    // The pictures ask the application's setting: it changes at once.
    EXPECT_EQ(AppServices().GetValveImageType(), 0);
    EXPECT_EQ(Profile("Valve image type"), QStringLiteral("0"));

    // Reset to default leaves the page as it is.
    Open(0);
    page = PageAt<CDlgTPPageGen>(0);
    EXPECT_TRUE(page->GetOldValvesCheck()->isChecked());
    QTest::mouseClick(m_pDialog->GetResetButton(), Qt::LeftButton);
    EXPECT_TRUE(page->GetRadio(1105)->isChecked());
    EXPECT_TRUE(page->GetOldValvesCheck()->isChecked());
}

// The sizes below the pipe are kept as a negative shift and shown as a positive count: -2 reads as
// 2, and one step up stores -3. The sizes above keep their sign. Losing the sign in either
// direction would turn smaller devices into larger ones.
TEST_F(TechParamTest, DeviceSizesShowCountsAndStoreSizesBelowAsANegativeShift)
{
    m_pTech->SetValue(TP::eSizeShift, -2);
    m_pTech->SetValue(TP::eSizeShiftAbove, 0);
    Open(10);
    auto* page = PageAt<CDlgTPPageDevSize>(10);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->GetUptoRadio()->isChecked());
    EXPECT_EQ(page->GetAboveSpin()->value(), 0);
    EXPECT_EQ(page->GetBelowSpin()->value(), 2);
    EXPECT_EQ(page->GetBelowSpin()->maximum(), 4);
    EXPECT_TRUE(page->GetBelowSpin()->isEnabled());

    // Counts up: one above and three below the pipe.
    page->GetAboveSpin()->stepUp();
    page->GetBelowSpin()->stepUp();
    PressOk();
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShiftAbove), 1);
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), -3);
    EXPECT_EQ(Profile("SizeShift"), QStringLiteral("-3"));
    EXPECT_EQ(Profile("SizeShiftAbove"), QStringLiteral("1"));

    // A new project starts from them, and the page shows them back as counts.
    ASSERT_TRUE(m_Project.Init());
    // The fixture's pointer is moved to the record of the new project, since the one it held
    // belonged to the project before Init.
    m_pTech = CKelDatastruct::GetpTechParams(&m_Project);
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), -3);
    Open(10);
    page = PageAt<CDlgTPPageDevSize>(10);
    EXPECT_EQ(page->GetAboveSpin()->value(), 1);
    EXPECT_EQ(page->GetBelowSpin()->value(), 3);
}

// Choosing the same size has to store 0 in both shifts, even though the record started at -2. Two
// zero shifts are in turn enough for the page to select this button the next time it opens.
TEST_F(TechParamTest, DeviceSizesOfTheSameSizeStoreNoShift)
{
    m_pTech->SetValue(TP::eSizeShift, -2);
    m_pTech->SetValue(TP::eSizeShiftAbove, 0);
    Open(10);
    auto* page = PageAt<CDlgTPPageDevSize>(10);
    ClickButton(page->GetSameRadio());
    EXPECT_FALSE(page->GetAboveSpin()->isEnabled());
    EXPECT_FALSE(page->GetBelowSpin()->isEnabled());
    PressOk();
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), 0);
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShiftAbove), 0);
    EXPECT_EQ(Profile("SizeShift"), QStringLiteral("0"));

    Open(10);
    page = PageAt<CDlgTPPageDevSize>(10);
    EXPECT_TRUE(page->GetSameRadio()->isChecked());
    EXPECT_FALSE(page->GetBelowSpin()->isEnabled());
    // "upto:" again takes the counts the page still shows, none yet.
    ClickButton(page->GetUptoRadio());
    ASSERT_TRUE(page->GetUptoRadio()->isChecked());
    ASSERT_TRUE(page->GetBelowSpin()->isEnabled());
    // After the zeros were stored the counts start at 0, so a number has to be set here; with upto
    // and a count of 0 the stored shift would still be 0.
    page->GetBelowSpin()->setValue(1);
    PressOk();
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), -1);
}

// One OK reports both empty edits, so the check does not stop at the first. In the second round 12
// is scaled from kPa to 12000 Pa, while the temperatures 21.5 and 75 are stored as typed.
TEST_F(TechParamTest, RadiatorPageReportsEveryEmptyEdit)
{
    Open(8);
    auto* page = PageAt<CDlgTPPageRad>(8);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetEdit(1552)->text(), QStringLiteral("10"));
    page->GetEdit(1554)->setText(QString());
    page->GetEdit(1558)->setText(QString());
    PressOk();
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(m_Services.Asked, (std::vector<int>{21468, 21468}));
    EXPECT_EQ(CurrentTitle(), QStringLiteral("Radiator valves"));

    page->GetEdit(1552)->setText(QStringLiteral("12"));
    page->GetEdit(1554)->setText(QStringLiteral("21.5"));
    page->GetEdit(1558)->setText(QStringLiteral("75"));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(m_pTech->GetValue(TP::eTrvDefDpTot), 12000);
    EXPECT_EQ(m_pTech->GetValue(TP::eTrvDefRoomT), 21.5);
    EXPECT_EQ(m_pTech->GetValue(TP::eTrvDefSupplyT), 75);
    EXPECT_EQ(Profile("TrvDefRoomT"), QStringLiteral("21.500000000000"));
}

// 1161 is the target and 1162 the maximum, both in Pa per metre and stored without scaling. A
// target of 250 over a maximum of 200 is refused with 22485, and the record keeps its 150 and 200.
TEST_F(TechParamTest, PipeTargetDpAboveTheMaximumStoresNeither)
{
    Open(9);
    auto* page = PageAt<CDlgTPPagePipes>(9);
    ASSERT_TRUE(page);
    page->GetEdit(1161)->setText(QStringLiteral("250"));
    page->GetEdit(1162)->setText(QStringLiteral("200"));
    PressOk();
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(m_Services.Asked, std::vector<int>{22485});
    m_pDialog->OnCancel();
    EXPECT_EQ(m_pTech->GetValue(TP::ePipeTargDp), 150);
    EXPECT_EQ(m_pTech->GetValue(TP::ePipeMaxDp), 200);
}

// An unused target may exceed the maximum: 3 over 2 is stored as it is. Once it is used, the same
// pair is refused with 22485. An empty edit is refused in both states, so switching the target off
// does not excuse a missing value.
TEST_F(TechParamTest, PipeVelocitiesAreComparedOnlyWhileTheTargetIsUsed)
{
    struct Case {
        bool used;
        const char* target;
        const char* max;
        std::vector<int> messages;
        double targetStored, maxStored; // m/s after OK; 0: OK refused
    };
    const Case cases[] = {
        {false, "3", "2", {}, 3, 2},
        {true, "3", "2", {22485}, 0, 0},
        {true, "", "2", {21468}, 0, 0},
        {false, "", "2", {21468}, 0, 0},
        {true, "1.5", "", {21468}, 0, 0},
        {true, "1.5", "2.5", {}, 1.5, 2.5},
    };
    for (const Case& c : cases) {
        m_pTech->SetValue(TP::ePipeVtargUsed, c.used ? 1 : 0);
        Open(9);
        auto* page = PageAt<CDlgTPPagePipes>(9);
        EXPECT_EQ(page->GetEdit(1163)->isEnabled(), c.used);
        // Set by program, which works on a disabled edit too and does not trigger the adjustment
        // that typing a lower maximum does. That is how the first case can keep 3 above 2.
        page->GetEdit(1163)->setText(QString::fromLatin1(c.target));
        page->GetEdit(1164)->setText(QString::fromLatin1(c.max));
        m_Services.Asked.clear();
        PressOk();
        EXPECT_EQ(m_Services.Asked, c.messages) << c.used << " " << c.target << " / " << c.max;
        EXPECT_EQ(m_pDialog->isVisible(), c.targetStored == 0);
        if (c.targetStored != 0) {
            EXPECT_EQ(m_pTech->GetValue(TP::ePipeTargVel), c.targetStored);
            EXPECT_EQ(m_pTech->GetValue(TP::ePipeMaxVel), c.maxStored);
        } else {
            m_pDialog->OnCancel();
        }
    }
}

// While the target is not in use, the maximum drags it along: with a target of 1.5, typing 1.2 as
// the maximum lowers the target to 1.2 as well. Real typing and a change of focus are needed to
// set this off, hence TypeAndLeave and the activated window.
TEST_F(TechParamTest, LoweredMaximumVelocityPullsTheUnusedTargetDown)
{
    m_pTech->SetValue(TP::ePipeTargVel, 1.5);
    Open(9);
    auto* page = PageAt<CDlgTPPagePipes>(9);
    m_pDialog->activateWindow();
    ASSERT_FALSE(page->GetEdit(1163)->isEnabled());
    // An emptied maximum pulls nothing down.
    TypeAndLeave(page->GetEdit(1164), QString(), page->GetEdit(1162));
    EXPECT_EQ(page->GetEdit(1163)->text(), QStringLiteral("1.5"));
    TypeAndLeave(page->GetEdit(1164), QStringLiteral("1.2"), page->GetEdit(1162));
    EXPECT_EQ(page->GetEdit(1163)->text(), QStringLiteral("1.2"));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(m_pTech->GetValue(TP::ePipeTargVel), 1.2);
    EXPECT_EQ(m_pTech->GetValue(TP::ePipeMaxVel), 1.2);

    // Checking the box brings the target back: raising the maximum leaves it alone.
    Open(9);
    page = PageAt<CDlgTPPagePipes>(9);
    m_pDialog->activateWindow();
    QTest::mouseClick(page->GetTargetVelocityCheck(), Qt::LeftButton);
    EXPECT_TRUE(page->GetEdit(1163)->isEnabled());
    // With the target in use, even a maximum below it, 1 against 1.2, leaves the edit as it is.
    // Comparing the two is then a matter for Verify.
    TypeAndLeave(page->GetEdit(1164), QStringLiteral("1"), page->GetEdit(1162));
    EXPECT_EQ(page->GetEdit(1163)->text(), QStringLiteral("1.2"));
}

// The stored value is in Pa per metre whatever the unit on the page: 10 mm H2O/m times 9.81 gives
// 98.1, and 20 gives 196.2. The product is not an exact double, hence EXPECT_DOUBLE_EQ.
TEST_F(TechParamTest, PipeDpTypedInAHeadUnitIsStoredInPascalPerMetre)
{
    const UnitChoice head(PHYS_LINDP, 2); // mm H2O/m
    Open(9);
    auto* page = PageAt<CDlgTPPagePipes>(9);
    EXPECT_EQ(Control<QLabel>(page, 1056)->text(), QStringLiteral("mm H2O/m"));
    page->GetEdit(1161)->setText(QStringLiteral("10"));
    page->GetEdit(1162)->setText(QStringLiteral("20"));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_DOUBLE_EQ(m_pTech->GetValue(TP::ePipeTargDp), 98.1);
    EXPECT_DOUBLE_EQ(m_pTech->GetValue(TP::ePipeMaxDp), 196.2);
    EXPECT_EQ(Profile("PipeMaxDp"), QStringLiteral("196.20000000000"));
}

TEST_F(TechParamTest, PressureVolumeLimitOnlyWhereTheRecordAllowsIt)
{
    const UnitChoice bar(PHYS_PRESSURE, 2);
    const UnitChoice litre(PHYS_VOLUME, 2);
    for (int editable : {0, 1}) {
        // Both flags are set anew in each round, because the OK of the first one stored the use of
        // the limit as 1 and the click would otherwise untick the box.
        m_pTech->SetValue(TP::ePressureVolumeLimitEditable, editable);
        m_pTech->SetValue(TP::eUseVesselPressureVolumeLimit, 0);
        Open(1);
        auto* page = PageAt<CDlgTPPagePM>(1);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->GetEdit(1389)->text(), QStringLiteral("3000"));
        EXPECT_EQ(Control<QLabel>(page, 1390)->text(), QStringLiteral("bar.l"));
        EXPECT_FALSE(page->GetEdit(1389)->isEnabled());
        QTest::mouseClick(page->GetLimitCheck(), Qt::LeftButton);
        EXPECT_EQ(page->GetEdit(1389)->isEnabled(), editable == 1) << editable;
        PressOk();
        EXPECT_FALSE(m_pDialog->isVisible());
        EXPECT_EQ(m_pTech->GetInt(TP::eUseVesselPressureVolumeLimit), 1);
        // Untouched, the limit keeps its exact value.
        EXPECT_EQ(m_pTech->GetValue(TP::ePressureVolumeLimit), 300000);
    }
    // The record still has both flags at 1 from the last round, so the limit is in use and
    // editable without another click. Typing 2500 bar.l gives 250000, this time through the
    // conversion and hence compared as a rounded double.
    Open(1);
    auto* page = PageAt<CDlgTPPagePM>(1);
    page->GetEdit(1389)->setText(QStringLiteral("2500"));
    PressOk();
    EXPECT_DOUBLE_EQ(m_pTech->GetValue(TP::ePressureVolumeLimit), 250000);
    EXPECT_EQ(Profile("UseVesselPressureVolumeLimit"), QStringLiteral("1"));
}

// Two kinds of refusal: a percentage out of range is stopped at the keystroke, whereas a count of
// 0 is marked with a warning frame when the edit is left.
TEST_F(TechParamTest, PressureMaintenanceEditsRefuseWhatTheirLimitsExclude)
{
    Open(1);
    auto* page = PageAt<CDlgTPPagePM>(1);
    m_pDialog->activateWindow();
    EXPECT_EQ(page->GetEdit(1388)->text(), QStringLiteral("4"));
    // 7 % cannot be typed; 4.5 can.
    CExtEdit* derogation = page->GetEdit(1435);
    derogation->setFocus();
    derogation->clear();
    QTest::keyClicks(derogation, QStringLiteral("7"));
    EXPECT_EQ(derogation->text(), QString());
    // The limits are applied to the text after each key, so 4 and then the unfinished "4." have to
    // be let through on the way to 4.5.
    QTest::keyClicks(derogation, QStringLiteral("4.5"));
    EXPECT_EQ(derogation->text(), QStringLiteral("4.5"));
    // 0 vessels is not taken: the count stays.
    TypeAndLeave(page->GetEdit(1388), QStringLiteral("0"), page->GetEdit(1392));
    EXPECT_TRUE(page->GetEdit(1388)->IsWarningFrameShown());
    TypeAndLeave(page->GetEdit(1392), QStringLiteral("3"), page->GetEdit(1388));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    // The refused 0 does not hold up OK, unlike an empty edit. The dialog closes, the record keeps
    // its 4, and the valid 3 typed into the other edit is stored.
    EXPECT_EQ(m_pTech->GetInt(TP::eMaxNumberOfVesselsInParallel), 4);
    EXPECT_EQ(m_pTech->GetInt(TP::eMaxNumberOfSkeloInParallel), 3);
    EXPECT_EQ(m_pTech->GetValue(TP::eVesselSelectionRangePercentage), 4.5);
}

// The emptied edit is on a page that was not on screen. OK has to find it, switch from Balancing
// to that page and leave the stored 2 alone.
TEST_F(TechParamTest, EmptyPressureMaintenanceEditKeepsTheDialogOpen)
{
    Open(3);
    PageAt<CDlgTPPagePM>(1)->GetEdit(1392)->setText(QString());
    PressOk();
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21468});
    EXPECT_EQ(CurrentTitle(), QStringLiteral("Pressure maintenance"));
    EXPECT_EQ(m_pTech->GetInt(TP::eMaxNumberOfSkeloInParallel), 2);
}

// The hardness typed here is saved with the project, and its key also appears in the profile, but
// a new project takes its value from the catalogue. The tooltip tells the user so.
TEST_F(TechParamTest, HardnessIsTheProjectsOnlyAndSaysSo)
{
    const UnitChoice degrees(PHYS_WATERHARDNESS, 1); // °dH
    Open(2);
    auto* page = PageAt<CDlgTPPageWQ>(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetHardnessEdit()->text(), QStringLiteral("10"));
    // Control ids are unique within a page only: 1388 is a label here and an edit on the pressure
    // maintenance page, so the lookup starts from the page.
    EXPECT_EQ(Control<QLabel>(page, 1388)->text(), QStringLiteral("\u00B0dH"));
    EXPECT_EQ(page->GetHardnessEdit()->toolTip(),
              QStringLiteral("New projects take their make-up water hardness from the product database."));
    page->GetHardnessEdit()->setText(QString());
    PressOk();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21468});
    page->GetHardnessEdit()->setText(QStringLiteral("15"));
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_DOUBLE_EQ(m_pTech->GetValue(TP::eWaterHardness), 15 * 0.178324958);
    EXPECT_FALSE(Profile("WaterHardness").isEmpty());

    // The catalogue gets a value different from the one just saved. The new project shows 2.5 and
    // not about 2.675 (15 times 0.178324958), so it did not read the profile key.
    m_pCatalogueTech->SetValue(TP::eWaterHardness, 2.5);
    ASSERT_TRUE(m_Project.Init());
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&m_Project)->GetValue(TP::eWaterHardness), 2.5);
}

// The catalogue is given values unlike the project's, so an edit that shows them must have been
// refreshed by the reset. Pages 8, 9 and 1 are checked without being shown, since Reset has to
// refill their controls too: an old text left in one would be written back by OK.
TEST_F(TechParamTest, ResetShowsTheCataloguesValuesOnTheGeneralPages)
{
    m_pCatalogueTech->SetValue(TP::eSizeShift, -1);
    m_pCatalogueTech->SetValue(TP::eSizeShiftAbove, 1);
    m_pCatalogueTech->SetValue(TP::eTrvDefRoomT, 18);
    m_pCatalogueTech->SetValue(TP::ePipeMaxVel, 1.6);
    m_pCatalogueTech->SetValue(TP::eMaxNumberOfVesselsInParallel, 6);
    m_pCatalogueTech->SetValue(TP::eWaterHardness, 3.5);
    m_pTech->SetValue(TP::eSizeShift, 0);
    m_pTech->SetValue(TP::eSizeShiftAbove, 0);
    Open(10);
    auto* sizes = PageAt<CDlgTPPageDevSize>(10);
    EXPECT_TRUE(sizes->GetSameRadio()->isChecked());
    QTest::mouseClick(m_pDialog->GetResetButton(), Qt::LeftButton);
    EXPECT_TRUE(sizes->GetUptoRadio()->isChecked());
    EXPECT_EQ(sizes->GetBelowSpin()->value(), 1);
    EXPECT_EQ(sizes->GetAboveSpin()->value(), 1);
    EXPECT_EQ(PageAt<CDlgTPPageRad>(8)->GetEdit(1554)->text(), QStringLiteral("18"));
    EXPECT_EQ(PageAt<CDlgTPPagePipes>(9)->GetEdit(1164)->text(), QStringLiteral("1.6"));
    EXPECT_EQ(PageAt<CDlgTPPagePM>(1)->GetEdit(1388)->text(), QStringLiteral("6"));
    PressOk();
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), -1);
    // The hardness edit was not touched, so the exact 3.5 remains and a plain comparison is
    // enough.
    EXPECT_EQ(m_pTech->GetValue(TP::eWaterHardness), 3.5);
}

// Changes several pages in one session, then rebuilds the project. A key that the page and the
// new-project reader spell differently, or one left out on either side, would show up here as an
// old default.
TEST_F(TechParamTest, NewProjectStartsFromEveryValueTheGeneralPagesWrote)
{
    Open(9);
    auto* pipes = PageAt<CDlgTPPagePipes>(9);
    QTest::mouseClick(pipes->GetTargetVelocityCheck(), Qt::LeftButton);
    pipes->GetEdit(1161)->setText(QStringLiteral("120"));
    pipes->GetEdit(1162)->setText(QStringLiteral("180"));
    pipes->GetEdit(1163)->setText(QStringLiteral("0.8"));
    pipes->GetEdit(1164)->setText(QStringLiteral("1.8"));
    auto* rad = PageAt<CDlgTPPageRad>(8);
    rad->GetEdit(1554)->setText(QStringLiteral("22"));
    auto* pm = PageAt<CDlgTPPagePM>(1);
    QTest::mouseClick(pm->GetLimitCheck(), Qt::LeftButton);
    pm->GetEdit(1388)->setText(QStringLiteral("3"));
    pm->GetEdit(1392)->setText(QStringLiteral("1"));
    pm->GetEdit(1435)->setText(QStringLiteral("2.5"));
    PageAt<CDlgTPPageDevSize>(10)->GetAboveSpin()->setValue(2);
    PressOk();
    ASSERT_FALSE(m_pDialog->isVisible());

    ASSERT_TRUE(m_Project.Init());
    const TP* fresh = CKelDatastruct::GetpTechParams(&m_Project);
    EXPECT_EQ(fresh->GetValue(TP::ePipeTargDp), 120);
    EXPECT_EQ(fresh->GetValue(TP::ePipeMaxDp), 180);
    EXPECT_EQ(fresh->GetValue(TP::ePipeTargVel), 0.8);
    EXPECT_EQ(fresh->GetValue(TP::ePipeMaxVel), 1.8);
    EXPECT_EQ(fresh->GetInt(TP::ePipeVtargUsed), 1);
    EXPECT_EQ(fresh->GetValue(TP::eTrvDefRoomT), 22);
    EXPECT_EQ(fresh->GetInt(TP::eUseVesselPressureVolumeLimit), 1);
    EXPECT_EQ(fresh->GetInt(TP::eMaxNumberOfVesselsInParallel), 3);
    EXPECT_EQ(fresh->GetInt(TP::eMaxNumberOfSkeloInParallel), 1);
    EXPECT_EQ(fresh->GetValue(TP::eVesselSelectionRangePercentage), 2.5);
    EXPECT_EQ(fresh->GetInt(TP::eSizeShiftAbove), 2);
    // The count below the pipe was not changed in this test. Its shift of -2 was written along
    // with the rest and has to arrive with its sign.
    EXPECT_EQ(fresh->GetInt(TP::eSizeShift), -2);
}

} // namespace
