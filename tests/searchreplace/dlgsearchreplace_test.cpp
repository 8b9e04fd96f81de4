// The search-and-replace dialog: which scope it opens in, the check marks the user clicks in the
// network tree and what Start and Close do with them.

#include "searchreplace_support.h"

#include "project/prjparams.h"
#include "project/sselctrl.h"

#include <QRadioButton>

using namespace searchreplace_test;

namespace {

// Searches the dialog's whole child tree for the radio button with this control id, null when
// there is none. The test uses the result without a check, so the id has to be one the dialog
// really creates.
QRadioButton* Radio(QWidget* dialog, int id)
{
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
        if (GetDlgCtrlID(r) == id)
            return r;
    return nullptr;
}

} // namespace

class DlgSearchReplaceTest : public SearchReplaceTest {
protected:
    // A stored control-valve selection, so that scope 1 has something to offer.
    void StoreSelection()
    {
        // ASSERT_TRUE leaves just this helper when it fails, not the calling test, so the case
        // would go on without a stored selection and fail at its later checks.
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelCv")));
        m_Project.GetTable(QStringLiteral("CTRLVALVE_TAB"))->Insert(ref, true);
    }
};

TEST_F(DlgSearchReplaceTest, OpensInTheScopeTheProjectAllows)
{
    struct Case {
        const char* what;
        bool network, frozen, selection;
        int requested, expectedScope;
        bool hmEnabled, selEnabled;
    };
    // The requested scope gives way when the project cannot offer it: with the calculation frozen
    // a request for 0 ends in 1 and the network button is disabled. With neither network nor
    // selections the dialog still opens in scope 1, the selection button enabled.
    const Case cases[] = {
        {"network, asked for the network", true, false, true, 0, 0, true, true},
        {"network, asked for selections", true, false, true, 1, 1, true, true},
        {"frozen calculation, asked for the network", true, true, true, 0, 1, false, true},
        {"network without selections, asked for selections", true, false, false, 1, 0, true, false},
        {"neither", false, false, false, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest runs SetUp and TearDown once around the whole test, so each case renews the
        // fixture by hand; otherwise the network and the selection of one case would still be
        // there in the next. The pairs stay balanced with the framework's own calls.
        TearDown();
        SetUp();
        if (c.network)
            PipeNetwork();
        if (c.selection)
            StoreSelection();
        m_Project.GetpPrjParams()->SetFreezeHMCalc(c.frozen);
        CDlgSearchReplace* dlg = Open(c.requested);
        EXPECT_EQ(dlg->GetScope(), c.expectedScope);
        EXPECT_EQ(Radio(dlg, CDlgSearchReplace::IDC_RADIO_HM)->isChecked(), c.expectedScope == 0);
        EXPECT_EQ(Radio(dlg, CDlgSearchReplace::IDC_RADIO_HM)->isEnabled(), c.hmEnabled);
        EXPECT_EQ(Radio(dlg, CDlgSearchReplace::IDC_RADIO_SEL)->isEnabled(), c.selEnabled);
        EXPECT_FALSE(dlg->GetStartButton()->isEnabled());
        if (c.expectedScope == 1) {
            for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
                EXPECT_FALSE(CDlgSearchReplace::IsChecked(CDlgSearchReplace::GetState(Tree()->topLevelItem(i))));
        }
    }
}

TEST_F(DlgSearchReplaceTest, AClickChecksTheItemAndTheAvailableOnesBelowTheRootOnlyWhenAllAre)
{
    PipeNetwork();
    Open(0);
    const QString root = Tree()->topLevelItem(0)->text(0);
    EXPECT_EQ(State(QStringLiteral("C1")), CDlgSearchReplace::kAvailable);

    ClickItem(QStringLiteral("C1"));
    EXPECT_EQ(State(QStringLiteral("C1")), CDlgSearchReplace::kAvailableChecked);
    EXPECT_EQ(State(QStringLiteral("C2")), CDlgSearchReplace::kAvailable);
    // One checked circuit is not enough for the root: C2 is still open here, and the root is
    // expected to change when the last item below it is checked.
    EXPECT_EQ(State(root), CDlgSearchReplace::kAvailable);

    // A module takes everything below it.
    ClickItem(QStringLiteral("B"));
    EXPECT_EQ(State(QStringLiteral("B")), CDlgSearchReplace::kAvailableChecked);
    EXPECT_EQ(State(QStringLiteral("C3")), CDlgSearchReplace::kAvailableChecked);
    EXPECT_EQ(State(root), CDlgSearchReplace::kAvailable);

    // Items that an earlier click already took along are passed over, because a second click on a
    // checked item would clear it again, as the click on C3 further down does.
    for (const char* name : {"Net", "A", "C2"})
        if (State(QLatin1String(name)) == CDlgSearchReplace::kAvailable)
            ClickItem(QLatin1String(name));
    EXPECT_EQ(State(root), CDlgSearchReplace::kAvailableChecked);

    // Unchecking one below the root leaves the root's mark as it was until all are unchecked.
    ClickItem(QStringLiteral("C3"));
    EXPECT_EQ(State(QStringLiteral("C3")), CDlgSearchReplace::kAvailable);
    EXPECT_EQ(State(root), CDlgSearchReplace::kAvailableChecked);
    // A single click on the still checked Net clears everything below it, C1 included, which was
    // checked by the first click of the test.
    ClickItem(QStringLiteral("Net"));
    EXPECT_EQ(State(QStringLiteral("C1")), CDlgSearchReplace::kAvailable);
    EXPECT_EQ(State(root), CDlgSearchReplace::kAvailable);
}

TEST_F(DlgSearchReplaceTest, SelectAllAndUnselectAllFollowTheRoot)
{
    PipeNetwork();
    CDlgSearchReplace* dlg = Open(0);
    // The two buttons are recognised by their tool tips; both must be found before the clicks,
    // since the pointers are used directly.
    QPushButton* all = nullptr;
    QPushButton* none = nullptr;
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
        if (b->toolTip() == QStringLiteral("Select all"))
            all = b;
        if (b->toolTip() == QStringLiteral("Unselect all"))
            none = b;
    }
    ASSERT_TRUE(all && none);
    QTest::mouseClick(all, Qt::LeftButton);
    for (const char* name : {"Net", "A", "C1", "C2", "B", "C3"})
        EXPECT_EQ(State(QLatin1String(name)), CDlgSearchReplace::kAvailableChecked) << name;
    QTest::mouseClick(none, Qt::LeftButton);
    for (const char* name : {"Net", "A", "C1", "C2", "B", "C3"})
        EXPECT_EQ(State(QLatin1String(name)), CDlgSearchReplace::kAvailable) << name;
}

TEST_F(DlgSearchReplaceTest, CheckedModulesAreCollectedInTreeOrderWithTheirFlags)
{
    PipeNetwork();
    Open(0);
    ClickItem(QStringLiteral("A"));
    ClickItem(QStringLiteral("C3"));
    // The map is sorted by its integer key, so walking it gives the names in the order the dialog
    // numbered them, and the joined text checks that order together with the choice.
    const auto collect = [&](bool modules, bool circuits) {
        std::map<int, CDS_HydroMod*> out;
        int count = 0;
        m_pDialog->CollectCheckedModules(out, count, 0, modules, circuits);
        QStringList names;
        for (const auto& [order, hm] : out)
            names << hm->GetHMName();
        return names.join(u',');
    };
    // The click on A took C1 and C2 along, while C3 was clicked by itself. B is therefore missing
    // from the result, although one of its circuits is in it.
    EXPECT_EQ(collect(true, true), QStringLiteral("A,C1,C2,C3"));
    EXPECT_EQ(collect(true, false), QStringLiteral("A"));
    EXPECT_EQ(collect(false, true), QStringLiteral("C1,C2,C3"));
}

TEST_F(DlgSearchReplaceTest, CloseRefreshesTheProjectTreeAlsoWithoutReplacement)
{
    PipeNetwork();
    CDlgSearchReplace* dlg = Open(0);
    Click(dlg, QStringLiteral("Close"));
    // The count goes to 1 here and to 2 after the second dialog is closed, so opening a dialog
    // adds no refresh of its own.
    EXPECT_EQ(m_Refresh.refreshes, 1);
    EXPECT_FALSE(dlg->isVisible());
    // Escape is Close too.
    Open(0);
    QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    EXPECT_EQ(m_Refresh.refreshes, 2);
}

TEST_F(DlgSearchReplaceTest, TheShownModuleIsOrangeUntilTheNextOne)
{
    PipeNetwork();
    Open(0);
    m_pDialog->OnShowItem(m_pC1);
    EXPECT_EQ(Item(QStringLiteral("C1"))->foreground(0).color(), CDlgSearchReplace::HighlightColor());
    m_pDialog->OnShowItem(m_pC3);
    EXPECT_NE(Item(QStringLiteral("C1"))->foreground(0).color(), CDlgSearchReplace::HighlightColor());
    EXPECT_EQ(Item(QStringLiteral("C3"))->foreground(0).color(), CDlgSearchReplace::HighlightColor());
    // Null takes the mark off the last shown module without giving it to another one.
    m_pDialog->OnShowItem(nullptr);
    EXPECT_NE(Item(QStringLiteral("C3"))->foreground(0).color(), CDlgSearchReplace::HighlightColor());
}

TEST_F(DlgSearchReplaceTest, UnavailableItemsDoNotReact)
{
    // The selection scope offers its valve kinds only to a page that finds selections of them;
    // without one every kind is grey.
    StoreSelection();
    CDlgSearchReplace* dlg = Open(1);
    ASSERT_EQ(dlg->GetScope(), 1);
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    // The click on a grey kind must change nothing: its state stays unavailable, the kind does not
    // count as checked, and Start stays disabled.
    ClickItem(QStringLiteral("Control valve"));
    EXPECT_EQ(State(QStringLiteral("Control valve")), CDlgSearchReplace::kUnavailable);
    EXPECT_FALSE(dlg->IsKindChecked(CDlgSearchReplace::kKindCv));
    EXPECT_FALSE(dlg->GetStartButton()->isEnabled());
}
