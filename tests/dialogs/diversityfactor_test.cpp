/*
 * Runs the diversity factor dialog over a small network built in the test project. BuildPlant
 * makes the modules, Open shows a dialog on them, and the helpers check tree items, type a factor
 * and find buttons; the tests then call the dialog's handlers and read the factors back from the
 * modules themselves. A factor of -1 is what a module without one reports. The plant and any
 * factors it should start with are set before Open, and a later change of the plant is shown by
 * opening a new dialog.
 */
#include "dialogs_support.h"

#include "dialogs/tools/dlgdiversityfactor.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "platform/ui/gridlooks.h"
#include "ui/extcombobox.h"
#include "ui/hmtreelistctrl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// The window as in calculation mode (the main window is not part of these tests).
class EditableDiversityDialog : public CDlgDiversityFactor {
public:
    // Has to be cleared before OnInitDialog to get the window in its display-only state.
    bool editable = true;

protected:
    bool IsEditable() const override { return editable; }
};

// The modules belong to the project, so the pointers here are plain references to them. The dialog
// goes with the fixture, after TearDown but before the project and the services of the base class
// are destroyed.
class DiversityFactorTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this test the
        // set-up would go on with a half-built project.
        if (HasFatalFailure())
            return;
        // Add creates its modules by class name, so the network classes are registered here, ahead
        // of any Add.
        RegisterNetworkClasses();
        m_pNetwork = m_Project.GetTable(QStringLiteral("PIPING_TAB"));
        ASSERT_TRUE(m_pNetwork);
    }
    // A module (or a circuit) under the parent, the network when null.
    CDS_HydroMod* Add(CTable* parent, int pos, const char* name, bool module = true)
    {
        IDPTR ref;
        // EXPECT, not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
        (parent ? parent : m_pNetwork)->Insert(ref, true);
        // Gives null for the network as well as for a null parent, which makes the module a root
        // at level 0. In BuildPlant R gets level 0, A and B level 1, A1 level 2.
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetModule(module);
        hm->SetHMName(QLatin1String(name));
        return hm;
    }
    // Root R with modules A (A1 below it) and B, two circuits each.
    void BuildPlant()
    {
        m_pRoot = Add(nullptr, 1, "R");
        m_pA = Add(m_pRoot, 1, "A");
        m_pB = Add(m_pRoot, 2, "B");
        m_pA1 = Add(m_pA, 1, "A1");
        // Circuits are objects of the same class with the module flag off. These four are what the
        // tree has to leave out.
        for (CDS_HydroMod* m : {m_pA1, m_pB})
            for (int pos : {1, 2})
                Add(m, pos, "c", false);
    }
    void Open()
    {
        // The new dialog is constructed before the assignment destroys the one opened earlier.
        m_Dialog = std::make_unique<EditableDiversityDialog>();
        m_Dialog->OnInitDialog();
        m_Dialog->show();
        m_Dialog->activateWindow();
        // Type needs the keyboard focus, and Qt gives it only to a widget in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_Dialog.get()));
    }
    CHMTreeListCtrl* Tree() const { return m_Dialog->GetTreeContainer()->GetTree(); }
    QTreeWidgetItem* Item(const CDS_HydroMod* module) const
    {
        // Walks all levels and compares the module pointer kept with each item; null when the
        // module has no item.
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            if (CHMTreeListCtrl::GetItemParameter(*it) == module)
                return *it;
        return nullptr;
    }
    bool Checked(const CDS_HydroMod* module) const
    {
        QTreeWidgetItem* item = Item(module);
        // A module without an item counts as unchecked too.
        return item && item->checkState(0) == Qt::Checked;
    }
    // The module must have an item in the tree. Setting the state raises the tree's itemChanged
    // signal, as a click on the box does.
    void Check(const CDS_HydroMod* module, bool on) { Item(module)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    // Typed into the edit as the user does, with the focus in it.
    void Type(const QString& text)
    {
        QLineEdit* edit = m_Dialog->GetFactorEdit();
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        // With everything selected, insert replaces the old text in one change, so "0.7" is not
        // judged as "0" first.
        edit->selectAll();
        edit->insert(text);
    }
    QPushButton* Button(int id) const { return Control<QPushButton>(m_Dialog.get(), id); }

    CTable* m_pNetwork = nullptr;
    CDS_HydroMod *m_pRoot = nullptr, *m_pA = nullptr, *m_pB = nullptr, *m_pA1 = nullptr;
    std::unique_ptr<EditableDiversityDialog> m_Dialog;
};

} // namespace

TEST_F(DiversityFactorTest, TreeShowsModulesOnlyAndChecksFollowTheBranches)
{
    BuildPlant();
    Open();
    // Modules only: R, A, A1, B.
    int items = 0;
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
        ++items;
    // The plant has eight objects, four modules and four circuits.
    EXPECT_EQ(items, 4);
    EXPECT_TRUE(Tree()->topLevelItem(0)->isExpanded());
    // A deep check checks its ancestors; an uncheck clears the branch below.
    Check(m_pA1, true);
    EXPECT_TRUE(Checked(m_pA) && Checked(m_pRoot));
    EXPECT_FALSE(Checked(m_pB));
    Check(m_pA, false);
    EXPECT_FALSE(Checked(m_pA1) || Checked(m_pA));
    // Clearing goes downwards only: A takes A1 with it, but the root above stays checked.
    EXPECT_TRUE(Checked(m_pRoot));
    const QColor unchecked = GridResolveColor(CDlgTreeContainer::kUncheckedColour, true);
    EXPECT_EQ(Item(m_pA)->background(0).color(), unchecked);
}

TEST_F(DiversityFactorTest, SliderChecksWholeLevels)
{
    BuildPlant();
    Open();
    QSlider* slider = m_Dialog->GetTreeContainer()->GetSlider();
    Tree()->expandAll();
    m_Dialog->GetTreeContainer()->LayoutSlider();
    // Levels below the root: A and B, then A1.
    EXPECT_EQ(slider->minimum(), 0);
    // One step for each module level: position 2 checks R, A and B and leaves A1 open, position 0
    // checks nothing. The cases run from 3 down to 0, so each move also has to clear a level.
    EXPECT_EQ(slider->maximum(), 3);
    struct Case {
        int position;
        bool root, a, a1;
    };
    for (const Case& c : {Case{3, true, true, true}, Case{2, true, true, false}, Case{1, true, false, false},
                          Case{0, false, false, false}}) {
        slider->setValue(c.position);
        EXPECT_EQ(Checked(m_pRoot), c.root) << c.position;
        EXPECT_EQ(Checked(m_pA) && Checked(m_pB), c.a) << c.position;
        EXPECT_EQ(Checked(m_pA1), c.a1) << c.position;
    }
    // A check by hand moves the slider to the deepest full level.
    Check(m_pA, true);
    // Checking A has already checked the root, but its own level is full only with B. A1 is still
    // open, hence position 2 and not 3.
    Check(m_pB, true);
    EXPECT_EQ(slider->value(), 2);
}

TEST_F(DiversityFactorTest, FactorIsCheckedWhileTyped)
{
    BuildPlant();
    Open();
    struct Case {
        const char* text;
        int message; // 0: none
        bool apply;
    };
    // Unreadable text, a negative number and one above 1 each have their own message. 0 is
    // accepted without a message but cannot be applied; 1 can.
    for (const Case& c : {Case{"abc", 21467, false}, Case{"-0.5", 21468, false}, Case{"1.5", 23590, false},
                          Case{"0", 0, false}, Case{"0.7", 0, true}, Case{"1", 0, true}}) {
        m_Services.Asked.clear();
        Type(QLatin1String(c.text));
        EXPECT_EQ(m_Services.Asked, c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.text;
        EXPECT_EQ(Button(CDlgDiversityFactor::IDC_APPLY)->isEnabled(), c.apply) << c.text;
    }
}

TEST_F(DiversityFactorTest, ApplyStoresTheFactorOnTheDeepestCheckedModulesOnly)
{
    BuildPlant();
    m_pB->SetDiversityFactor(0.5);
    Open();
    // B's factor is met: B checked, its factor shown, to be typed again.
    EXPECT_TRUE(Checked(m_pB));
    EXPECT_EQ(m_Dialog->GetFactorEdit()->text(), QStringLiteral("0.50"));
    m_Services.Asked.clear();
    m_Dialog->OnApply();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{23592});

    // This leaves the root checked, so with A the checked branch is R and A.
    Check(m_pB, false);
    Check(m_pA, true);
    Type(QStringLiteral("0.7"));
    m_Dialog->OnApply();
    EXPECT_DOUBLE_EQ(m_pA->GetDiversityFactor(), 0.7);
    // The root is checked but gets nothing, because A below it is checked too. B, unchecked since,
    // has lost its 0.5.
    for (CDS_HydroMod* other : {m_pRoot, m_pB, m_pA1})
        EXPECT_EQ(other->GetDiversityFactor(), -1.0);
    EXPECT_TRUE(Button(CDlgDiversityFactor::IDC_CANCEL)->isEnabled());

    // The root alone.
    Check(m_pA, false);
    Type(QStringLiteral("1"));
    m_Dialog->OnApply();
    // With A unchecked the root is itself the deepest checked module, and the 0.7 of A is gone.
    EXPECT_DOUBLE_EQ(m_pRoot->GetDiversityFactor(), 1.0);
    EXPECT_EQ(m_pA->GetDiversityFactor(), -1.0);

    // Nothing checked.
    Check(m_pRoot, false);
    m_Services.Asked.clear();
    m_Dialog->OnApply();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{23591});
}

TEST_F(DiversityFactorTest, CancelRestoresTheFactorsOfTheOpeningAndResetCloseKeepsTheReset)
{
    BuildPlant();
    m_pB->SetDiversityFactor(0.5);
    Open();
    // Cancel is disabled until there is something to take back; the test above finds it enabled
    // after an Apply.
    EXPECT_FALSE(Button(CDlgDiversityFactor::IDC_CANCEL)->isEnabled());
    Check(m_pA1, true);
    Type(QStringLiteral("0.6"));
    m_Dialog->OnApply();
    m_Dialog->OnReset();
    EXPECT_EQ(m_pB->GetDiversityFactor(), -1.0);
    // Goes back past both the reset and the Apply to the state found by OnInitDialog, not just one
    // step.
    m_Dialog->OnCancel();
    EXPECT_DOUBLE_EQ(m_pB->GetDiversityFactor(), 0.5);
    EXPECT_EQ(m_pA1->GetDiversityFactor(), -1.0);

    // Reset then Close: the reset stays.
    Open();
    // The reset writes to the modules at once, as the check above right after OnReset shows, so
    // Close has nothing left to store.
    m_Dialog->OnReset();
    m_Dialog->OnClose();
    EXPECT_EQ(m_pB->GetDiversityFactor(), -1.0);
    EXPECT_FALSE(m_Dialog->isVisible());
}

TEST_F(DiversityFactorTest, RootsWithoutNameAreNotListedAndOneRootDisablesTheList)
{
    Add(nullptr, 1, "");
    Open();
    EXPECT_EQ(m_Dialog->GetRootCombo()->count(), 0);
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    BuildPlant();
    Open();
    // The project now has two roots, but the one with the empty name is not counted. A list with a
    // single choice is disabled; the root S added below enables it.
    EXPECT_EQ(m_Dialog->GetRootCombo()->count(), 1);
    EXPECT_FALSE(m_Dialog->GetRootCombo()->isEnabled());
    Add(nullptr, 2, "S");
    Open();
    EXPECT_TRUE(m_Dialog->GetRootCombo()->isEnabled());
}

TEST_F(DiversityFactorTest, AModuleDeletedWhileOpenIsSkipped)
{
    BuildPlant();
    m_pA1->SetDiversityFactor(0.8);
    Open();
    Check(m_pB, true);
    Type(QStringLiteral("0.5"));
    m_Dialog->OnApply();
    // A copy of the reference, still needed once the module is out of its parent's table. It is
    // removed there first and then deleted from the project.
    IDPTR gone = m_pA1->GetIDPtr();
    m_pA->Remove(gone);
    ASSERT_TRUE(m_Project.DeleteObject(gone, true));
    m_pA1 = nullptr;
    // A1 had a factor when the dialog opened but no longer exists. Cancel has to pass over it and
    // still put B back to -1.
    m_Dialog->OnCancel();
    EXPECT_EQ(m_pB->GetDiversityFactor(), -1.0);
    Open();
    EXPECT_EQ(Item(m_pA)->childCount(), 0);
}

TEST_F(DiversityFactorTest, OutsideCalculationModeTheFactorsAreOnlyShown)
{
    BuildPlant();
    m_Dialog = std::make_unique<EditableDiversityDialog>();
    // Open is not used here, because the mode must be set between construction and OnInitDialog.
    // The enabled states can be read without showing the window.
    m_Dialog->editable = false;
    m_Dialog->OnInitDialog();
    EXPECT_FALSE(m_Dialog->GetTreeContainer()->isEnabled());
    EXPECT_FALSE(m_Dialog->GetFactorEdit()->isEnabled());
    EXPECT_FALSE(Button(CDlgDiversityFactor::IDC_APPLY)->isEnabled());
    EXPECT_TRUE(m_Dialog->GetInstructions()->toPlainText().startsWith(QStringLiteral("In this mode you can just see")));
}
