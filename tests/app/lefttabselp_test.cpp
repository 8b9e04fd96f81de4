// The Results tab on the real frame: its sort lists, the named page setups (save, overwrite,
// delete), and the sorting and numbering the lists of selected products use.

#include "app_support.h"
#include "app/calccmds.h"
#include "app/lefttabctrl.h"
#include "app/lefttabselp.h"
#include "catalogue/pagesetup.h"
#include "project/legacysel.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

class ResultsTabTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        CDataBase* user = GetUserDatabase();
        ASSERT_TRUE(user);
        // The user tables the program makes at start-up.
        m_App->CreateMissingUserTables();
        m_pSetups = dynamic_cast<CTable*>(user->Get(QStringLiteral("PAGE_SETUP_TAB")).MP);
        ASSERT_TRUE(m_pSetups);
        m_pTab = dynamic_cast<CDlgLeftTabSelP*>(m_Frame->GetLeftTabCtrl()->GetTabDialog(2));
        ASSERT_TRUE(m_pTab);
    }
    QStringList Titles() const
    {
        QStringList titles;
        for (IDPTR p = m_pSetups->GetFirst(); p.MP; p = m_pSetups->GetNext())
            titles << static_cast<CDB_PageSetup*>(p.MP)->GetTitle();
        return titles;
    }
    void Type(const QString& title) { m_pTab->GetPageSetupCombo()->setEditText(title); }
    static std::vector<int> Keys(const QComboBox* list)
    {
        std::vector<int> keys;
        for (int i = 0; i < list->count(); ++i)
            keys.push_back(list->itemData(i).toInt());
        return keys;
    }
    CData* Selection(const QString& reference, int quantity, const QString& remark = QString())
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
        auto* sel = static_cast<CDS_SSel*>(ref.MP);
        sel->GetpSelInfos()->SetReference(0, reference);
        sel->GetpSelInfos()->SetQuantity(quantity);
        sel->GetpSelInfos()->SetRemark(remark);
        return sel;
    }

    CTable* m_pSetups = nullptr;
    CDlgLeftTabSelP* m_pTab = nullptr;
};

TEST_F(ResultsTabTest, UnitPriceOnlyInTheFirstTwoListsWithPrices)
{
    const std::vector<int> plain{0, 1, 2, 39, 40, 124, 118};
    const std::vector<int> priced{0, 1, 2, 39, 40, 126, 124, 118};
    for (int i = 0; i < CDlgLeftTabSelP::kSortListCount; ++i)
        EXPECT_EQ(Keys(m_pTab->GetSortList(i)), plain) << i;
    SetRegionalSwitches({QStringLiteral("Price Used=true")});
    {
        CDlgLeftTabSelP tab;
        EXPECT_EQ(Keys(tab.GetSortList(0)), priced);
        EXPECT_EQ(Keys(tab.GetSortList(1)), priced);
        EXPECT_EQ(Keys(tab.GetSortList(2)), plain);
        EXPECT_EQ(tab.GetSortList(0)->currentIndex(), 0);
    }
    EXPECT_EQ(pDlgLeftTabSelP, m_pTab);
}

TEST_F(ResultsTabTest, SavingATitleTwiceAsksAndAnotherCaseMakesASecondEntry)
{
    m_pTab->GetSortList(0)->setCurrentIndex(m_pTab->GetSortList(0)->findData(39));
    Type(QStringLiteral("Offer"));
    m_pTab->GetSaveButton()->click();
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("Offer")});
    EXPECT_TRUE(m_Boxes.empty());
    auto* saved = static_cast<CDB_PageSetup*>(m_pSetups->GetFirst().MP);
    EXPECT_EQ(saved->GetOption(0), 39);

    // Yes overwrites the entry with the keys now chosen; No keeps it and clears the title.
    m_pTab->GetSortList(0)->setCurrentIndex(m_pTab->GetSortList(0)->findData(40));
    Type(QStringLiteral("Offer"));
    m_Answers.push_back(IDYES);
    m_pTab->GetSaveButton()->click();
    EXPECT_EQ(AskedIds(), QList<int>{21587});
    EXPECT_EQ(Titles().size(), 1);
    EXPECT_EQ(saved->GetOption(0), 40);
    m_pTab->GetSortList(0)->setCurrentIndex(0);
    Type(QStringLiteral("Offer"));
    m_Answers.push_back(IDNO);
    m_pTab->GetSaveButton()->click();
    EXPECT_EQ(saved->GetOption(0), 40);
    EXPECT_EQ(m_pTab->GetPageSetupCombo()->currentText(), QString());

    Type(QStringLiteral("offer"));
    m_pTab->GetSaveButton()->click();
    EXPECT_EQ(Titles().size(), 2);
    EXPECT_EQ(m_pTab->GetPageSetupCombo()->count(), 2);

    // Empty titles do nothing.
    Type(QString());
    m_Boxes.clear();
    m_pTab->GetSaveButton()->click();
    m_pTab->GetDeleteButton()->click();
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(Titles().size(), 2);
}

TEST_F(ResultsTabTest, DeleteAsksForAMatchAndClearsATitleThatMatchesNothing)
{
    Type(QStringLiteral("Offer"));
    m_pTab->GetSaveButton()->click();
    Type(QStringLiteral("Nothing"));
    m_pTab->GetDeleteButton()->click();
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(m_pTab->GetPageSetupCombo()->currentText(), QString());
    EXPECT_EQ(Titles().size(), 1);
    Type(QStringLiteral("OFFER"));
    m_Answers.push_back(IDYES);
    m_pTab->GetDeleteButton()->click();
    EXPECT_EQ(AskedIds(), QList<int>{21588});
    EXPECT_TRUE(Titles().isEmpty());
    EXPECT_EQ(m_pTab->GetPageSetupCombo()->count(), 0);
}

TEST_F(ResultsTabTest, ChoosingANamedSetupLoadsItsKeys)
{
    m_pTab->GetSortList(1)->setCurrentIndex(m_pTab->GetSortList(1)->findData(124));
    Type(QStringLiteral("Offer"));
    m_pTab->GetSaveButton()->click();
    m_pTab->GetSortList(1)->setCurrentIndex(0);
    QComboBox* combo = m_pTab->GetPageSetupCombo();
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(m_pTab->GetSortList(1)->currentData().toInt(), 124);
    auto* project = dynamic_cast<CDB_PageSetup*>(m_Project.Get(QStringLiteral("PARAM_PAGESETUP")).MP);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetTitle(), QStringLiteral("Offer"));
    EXPECT_EQ(project->GetOption(1), 124);
}

TEST_F(ResultsTabTest, SortsByFirstReferenceThenQuantity)
{
    std::vector<CData*> items{Selection("b", 5), Selection("a", 3), Selection("b", 1), Selection("a", 9), Selection("c", 2),
                              Selection("a", 1)};
    CDlgLeftTabSelP::SortSelections(items, int(items.size()) - 1, {1, 124, 0});
    QStringList order;
    for (CData* item : items) {
        const CSelectedInfosBase* infos = item->GetpSelectedInfos();
        order << infos->GetReference(0) + QString::number(infos->GetQuantity());
    }
    EXPECT_EQ(order, (QStringList{"a1", "a3", "a9", "b1", "b5", "c2"}));
    // No keys: nothing moves.
    std::vector<CData*> same = items;
    std::reverse(same.begin(), same.end());
    std::vector<CData*> copy = same;
    CDlgLeftTabSelP::SortSelections(same, int(same.size()) - 1, {0, 0, 0});
    EXPECT_EQ(same, copy);
}

TEST_F(ResultsTabTest, RemarksAreNumberedOncePerText)
{
    std::vector<CData*> items{Selection("r", 1, "x"), Selection("r", 1), Selection("r", 1, "y"), Selection("r", 1, "x")};
    const auto numbers = [&items] {
        std::vector<int> n;
        for (CData* item : items)
            n.push_back(static_cast<CSelectedInfos*>(item->GetpSelectedInfos())->GetTempIndex());
        return n;
    };
    EXPECT_EQ(CDlgLeftTabSelP::NumberRemarks(QStringLiteral("CDS_SSelBv"), items, 4, 0), 3);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 0, 2, 1}));
    // Continued numbering, and letter case counts.
    static_cast<CSelectedInfos*>(items[3]->GetpSelectedInfos())->SetRemark(QStringLiteral("X"));
    EXPECT_EQ(CDlgLeftTabSelP::NumberRemarks(QStringLiteral("CData"), items, 4, 5), 8);
    EXPECT_EQ(numbers(), (std::vector<int>{5, 0, 6, 7}));
    EXPECT_EQ(CDlgLeftTabSelP::NumberRemarks(QStringLiteral("CDS_Unknown"), items, 4, 0), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{5, 0, 6, 7}));

    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_DirectSel")));
    auto* direct = static_cast<CDS_DirectSel*>(ref.MP);
    direct->SetRemark(QStringLiteral("z"));
    EXPECT_EQ(CDlgLeftTabSelP::NumberRemarks(QStringLiteral("CDS_DirectSel"), {direct}, 1, 0), 2);
    EXPECT_EQ(direct->GetTmpIndex(), 1);
}

TEST_F(ResultsTabTest, DpCGroupsFollowTheKeysIgnoringCase)
{
    EXPECT_EQ(CDlgLeftTabSelP::NumberGroupsByKey({"beta", "alpha", "Beta", "gamma"}), (std::vector<int>{2, 1, 2, 3}));
    EXPECT_EQ(CDlgLeftTabSelP::NumberGroupsByKey({"", "b", "", "a"}), (std::vector<int>{0, 2, 0, 1}));
    EXPECT_TRUE(m_pTab->GetDpCGroupKey(1).isEmpty());
}

TEST_F(ResultsTabTest, ActivationShowsTheProductsAndTheHubExportNeedsAStoredHub)
{
    m_pTab->OnTabActivated(2, 0);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), CMainFrame::kViewSelectedProducts);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Results"));
    EXPECT_TRUE(m_pTab->GetHubGroup()->isHidden());
    EXPECT_TRUE(m_pTab->GetGaebGroup()->isHidden());

    const QString pictures = m_App->GetProgramFolder() + QStringLiteral("OSTRELL/");
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_TRUE(Write(pictures + QStringLiteral("manifest.txt"), "# none\n"));
    SetRegionalSwitches({QStringLiteral("Hub Used=true")});
    m_pTab->UpdateHubExportButton();
    EXPECT_FALSE(m_pTab->GetHubGroup()->isHidden());
    EXPECT_FALSE(m_pTab->GetHubExportButton()->isEnabled());
    IDPTR hub;
    ASSERT_TRUE(m_Project.CreateObject(hub, QStringLiteral("CDS_HmHub")));
    m_Project.GetTable(QStringLiteral("SELHUB_TAB"))->Insert(hub, true);
    m_pTab->UpdateHubExportButton();
    EXPECT_TRUE(m_pTab->GetHubExportButton()->isEnabled());
}

// Without the displayed-fields dialog, Format columns says so by its own name, not the code's.
TEST_F(ResultsTabTest, FormatColumnsNamesItselfAsTheUserKnowsIt)
{
    m_Frame->resize(1000, 800);
    m_Frame->show();
    QTabBar* tabs = m_Frame->GetLeftTabCtrl()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QPushButton* button = nullptr;
    for (QPushButton* b : m_pTab->findChildren<QPushButton*>())
        if (b->text() == GetRcTab().GetText(21885))
            button = b;
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    m_Boxes.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, QStringLiteral("The function 'Format columns' is not available in this version of Tarvello."));
}

// A selected-products view that records how it was asked to refresh: "R" for a plain refresh,
// "S" for one in the stored order.
class CRecordingSelProdView : public QWidget, public CSelProdPages {
public:
    explicit CRecordingSelProdView(QString& log, QWidget* parent) : QWidget(parent), m_Log(log) {}
    void RefreshPages() override { m_Log += u'R'; }
    void RefreshPagesInStoredOrder() override { m_Log += u'S'; }

private:
    QString& m_Log;
};

// The Results tab shown by a click on its tab, over a view that records its refreshes, and the
// displayed-fields dialog replaced by one that records its runs.
class ResultsTabButtonsTest : public ResultsTabTest {
protected:
    void SetUp() override
    {
        RegisterRightView(CMainFrame::kViewSelectedProducts,
                          [this](QWidget* parent) -> QWidget* { return new CRecordingSelProdView(m_Log, parent); });
        RegisterDisplayedFieldsDialog([this](QWidget* parent) {
            m_Log += u'D';
            m_DialogParent = parent;
            return IDOK;
        });
        ResultsTabTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->resize(1200, 800);
        m_Frame->show();
        QTabBar* bar = m_Frame->GetLeftTabCtrl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
        ASSERT_TRUE(m_pTab->isVisible());
        m_Log.clear();
    }
    void TearDown() override
    {
        ResultsTabTest::TearDown();
        RegisterRightView(CMainFrame::kViewSelectedProducts, {});
        RegisterDisplayedFieldsDialog({});
    }
    // Moves sort list i down by steps entries with the keyboard, as the user picks a key.
    void PickKey(int i, int steps)
    {
        QComboBox* list = m_pTab->GetSortList(i);
        list->setFocus();
        for (int n = 0; n < steps; ++n)
            QTest::keyClick(list, Qt::Key_Down);
    }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); }

    QString m_Log;
    QWidget* m_DialogParent = nullptr;
};

} // namespace

// With no sort key the pages go back to the stored order; any key, in any list, sorts instead.
TEST_F(ResultsTabButtonsTest, ApplySortingAsksForTheStoredOrderOnlyWithAllThreeKeysEmpty)
{
    struct SCase {
        int list;
        const char* log;
    };
    // -1: no key picked.
    for (const SCase& c : {SCase{-1, "S"}, SCase{0, "R"}, SCase{2, "R"}}) {
        for (int i = 0; i < CDlgLeftTabSelP::kSortListCount; ++i)
            m_pTab->GetSortList(i)->setCurrentIndex(0);
        if (c.list >= 0)
            PickKey(c.list, 1);
        ASSERT_EQ(m_pTab->GetSortKeys()[std::max(c.list, 0)] != 0, c.list >= 0);
        m_Log.clear();
        Click(m_pTab->GetApplySortButton());
        EXPECT_EQ(m_Log, QLatin1String(c.log)) << c.list;
    }
    EXPECT_TRUE(m_Boxes.empty());
}

// "Format columns..." runs the displayed-fields dialog on the tab and refreshes the view after it.
TEST_F(ResultsTabButtonsTest, FormatColumnsRunsTheDisplayedFieldsDialogThenRefreshes)
{
    QPushButton* button = m_pTab->GetFormatColumnsButton();
    ASSERT_EQ(button->text(), QStringLiteral("Format columns..."));
    Click(button);
    EXPECT_EQ(m_Log, QStringLiteral("DR"));
    EXPECT_EQ(m_DialogParent, m_pTab);
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front().text.toStdString();
}
