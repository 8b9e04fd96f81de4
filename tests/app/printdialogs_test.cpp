// The print layout dialogs: the header and footer, the displayed project information, and the
// small shell dialogs (the list dialog, the rename dialog, the release notes), on the real
// widgets over a temporary profile.
#include "app_support.h"

#include "app/dlgdispref.h"
#include "app/dlgeditstring.h"
#include "app/dlgheader.h"
#include "app/dlghtmlview.h"
#include "app/dlglistbox.h"
#include "catalogue/pagesetup.h"
#include "core/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Runs the dialogs against a project that is sure to hold a page setup, and supplies the helpers
// that work the widgets as a user would: show and activate, type and leave the field, press OK.
// Tests call CleanProject() before they check whether a dialog marked the project as modified.
class PrintDialogTest : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        m_App->CreateMissingUserTables();
        // The object is made only where it is missing. If that fails, the fatal assertion in
        // SetUp() keeps the test body from running, so PageSetup() can dereference its result.
        if (!Project().Get(QStringLiteral("PARAM_PAGESETUP")).MP) {
            ASSERT_NE(Project().MakeObject(QStringLiteral("CDB_PageSetup"), QStringLiteral("PARAM_PAGESETUP")), nullptr);
        }
    }
    CDataBase& Project() { return *GetProjectDatabase(); }
    // Looked up anew on each call, so a test sees the object the project holds at that moment.
    CDB_PageSetup& PageSetup() { return *dynamic_cast<CDB_PageSetup*>(Project().Get(QStringLiteral("PARAM_PAGESETUP")).MP); }
    void CleanProject()
    {
        // The project keeps two separate marks, read by IsChanged() and IsUnsaved(), and both must
        // be down for a clean start.
        Project().ResetChanged();
        Project().ClearUnsaved();
    }
    // Qt gives the keyboard focus only within an active window, so the tests that move the focus
    // or send keys need this first. A failed wait returns from this helper only, not from the
    // calling test.
    static void ShowActive(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // A field edited as the user does: focus in, the text, focus elsewhere.
    static void Type(QWidget* field, const QString& text, QWidget* next)
    {
        // The focus has to be in the field first, or there would be no leaving it afterwards.
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText(text);
        else
            static_cast<QPlainTextEdit*>(field)->setPlainText(text);
        // setText() does not make a line edit emit editingFinished(); losing the focus does, so
        // this step stands for the user being done with the field.
        next->setFocus();
    }
    // The result is null when the ID belongs to a widget of another class, so T has to match the
    // control.
    template <class T>
    static T* Item(const CDlgHeader& dialog, int id) { return qobject_cast<T*>(dialog.GetItem(id)); }
    static void PressOk(CDlgHeader& dialog)
    {
        auto* ok = Item<QPushButton>(dialog, IDOK);
        // Focus goes to the button first, so a field still being edited is left before the dialog
        // closes.
        ok->setFocus();
        QTest::mouseClick(ok, Qt::LeftButton);
    }
};
} // namespace

TEST_F(PrintDialogTest, HeaderCancelAndUnchangedOkKeepTheProjectsModifiedState)
{
    // All four combinations are needed: a clean project shows that the dialog does not raise the
    // marks, a modified one that it does not clear them.
    for (const bool modifiedBefore : {false, true}) {
        for (const bool ok : {false, true}) {
            CleanProject();
            if (modifiedBefore)
                Project().Modified();
            // A copy of the values, because a reference would follow any change the dialog makes
            // and the comparison below would prove nothing.
            const PageSetup_struct before = PageSetup();
            {
                CDlgHeader dialog;
                ASSERT_TRUE(dialog.Prepare(&PageSetup()));
                ShowActive(dialog);
                if (ok)
                    PressOk(dialog);
                else
                    dialog.reject();
                EXPECT_FALSE(dialog.isVisible());
            }
            EXPECT_EQ(Project().IsUnsaved(), modifiedBefore) << modifiedBefore << ok;
            EXPECT_EQ(Project().IsChanged(), modifiedBefore) << modifiedBefore << ok;
            // The slots are numbered 0 and 1 for the header of the first page and of the other
            // pages, 2 and 3 for the footer in the same order.
            EXPECT_EQ(PageSetup().m_arSlots[1], before.m_arSlots[1]);
        }
    }
}

TEST_F(PrintDialogTest, HeaderOfferCentredReachesThePageSetupOnlyOnOk)
{
    CleanProject();
    // Cancel runs first. The second round then expects an empty text in the project again before
    // its own OK, which shows that the cancelled edit left nothing behind.
    for (const bool ok : {false, true}) {
        CDlgHeader dialog;
        ASSERT_TRUE(dialog.Prepare(&PageSetup()));
        ShowActive(dialog);
        // The choice between first and other pages stays hidden until a different first page is
        // asked for, so the edits below go to the other pages' set.
        EXPECT_FALSE(Item<QRadioButton>(dialog, CDlgHeader::IDC_FIRSTPAGE)->isVisible());
        Type(Item<QPlainTextEdit>(dialog, CDlgHeader::IDC_HEADERTEXT), QStringLiteral("Offer\nLine 2"),
             Item<QLineEdit>(dialog, CDlgHeader::IDC_TOPMARGIN));
        Item<QToolButton>(dialog, CDlgHeader::IDC_HEADERCENTER)->click();
        // The widget separates lines with a line feed alone, while the page setup stores a
        // carriage return and line feed.
        EXPECT_EQ(dialog.GetTemporary()->GetText(1), QStringLiteral("Offer\r\nLine 2")); // the other pages' set
        // Alignment 1 is centred; the first page test uses 2 for right.
        EXPECT_EQ(dialog.GetTemporary()->GetAlignment(1), 1);
        EXPECT_EQ(PageSetup().GetText(1), QString()); // nothing reaches the project before OK
        if (ok)
            PressOk(dialog);
        else
            dialog.reject();
    }
    EXPECT_EQ(PageSetup().GetText(1), QStringLiteral("Offer\r\nLine 2"));
    EXPECT_EQ(PageSetup().GetAlignment(1), 1);
    // The first page's header is a slot of its own and must not pick up the other pages' text.
    EXPECT_EQ(PageSetup().GetText(0), QString());
    EXPECT_TRUE(Project().IsUnsaved());
    // The temporary page setup is gone with the dialog.
    EXPECT_EQ(dynamic_cast<CDB_PageSetup*>(Project().Get(QStringLiteral("PARAM_PAGESETUP")).MP), &PageSetup());
}

TEST_F(PrintDialogTest, HeaderOkActsOnlyFromTheOkButton)
{
    CDlgHeader dialog;
    ASSERT_TRUE(dialog.Prepare(&PageSetup()));
    ShowActive(dialog);
    // One multi-line and one single-line field. In a QDialog, Return in a line edit normally
    // presses the default button, and that must not close this dialog.
    for (int id : {CDlgHeader::IDC_HEADERTEXT, CDlgHeader::IDC_TOPMARGIN}) {
        dialog.GetItem(id)->setFocus();
        QTest::keyClick(dialog.GetItem(id), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << id;
    }
    // The text edit cannot take more than the stored 250 characters.
    auto* text = Item<QPlainTextEdit>(dialog, CDlgHeader::IDC_FOOTERTEXT);
    // Setting the text from code bypasses the keyboard, so the limit has to hold for the content
    // and not just for keystrokes.
    text->setPlainText(QString(300, u'x'));
    EXPECT_EQ(text->toPlainText().size(), PageSlot_struct::kMaxText);
    PressOk(dialog);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PrintDialogTest, HeaderFirstPageDifferentCopiesTheOtherPagesTheFirstTimeOnly)
{
    // Only the other pages' slots 1 and 3 are filled; slots 0 and 2 are left for the dialog to
    // copy into.
    PageSetup().SetText(1, QStringLiteral("Header"));
    PageSetup().SetText(3, QStringLiteral("Footer"));
    PageSetup().SetAlignment(3, 2);
    CDlgHeader dialog;
    ASSERT_TRUE(dialog.Prepare(&PageSetup()));
    ShowActive(dialog);
    auto* first = Item<QCheckBox>(dialog, CDlgHeader::IDC_FIRSTDIFFERENT);
    auto* header = Item<QPlainTextEdit>(dialog, CDlgHeader::IDC_HEADERTEXT);
    auto* margin = Item<QLineEdit>(dialog, CDlgHeader::IDC_TOPMARGIN);
    // Ticking the box copies slot 1 to 0 and slot 3 to 2, then switches the view to the first
    // page.
    first->click();
    EXPECT_TRUE(Item<QRadioButton>(dialog, CDlgHeader::IDC_FIRSTPAGE)->isChecked());
    EXPECT_TRUE(Item<QRadioButton>(dialog, CDlgHeader::IDC_FIRSTPAGE)->isVisible());
    // A reference to the dialog's working copy, so the checks below follow each later click
    // without fetching it again.
    const CDB_PageSetup& edited = *dialog.GetTemporary();
    EXPECT_EQ(edited.GetText(0), QStringLiteral("Header"));
    EXPECT_EQ(edited.GetText(2), QStringLiteral("Footer"));
    EXPECT_EQ(edited.GetAlignment(2), 2);
    // The buttons have to follow the copied alignment 2, not just the stored value.
    EXPECT_TRUE(Item<QToolButton>(dialog, CDlgHeader::IDC_FOOTERRIGHT)->isChecked());

    // The first page is the set shown now, so this changes slot 0 and leaves "Header" in slot 1.
    Type(header, QStringLiteral("Cover"), margin);
    first->click(); // off: the other pages' set is shown
    EXPECT_EQ(header->toPlainText(), QStringLiteral("Header"));
    first->click(); // on again: the first page keeps its own text
    // A second copy would have put "Header" back here. The copy is made once, so turning the
    // option off and on does not cost the user the text.
    EXPECT_EQ(edited.GetText(0), QStringLiteral("Cover"));
    EXPECT_EQ(header->toPlainText(), QStringLiteral("Cover"));
    Item<QRadioButton>(dialog, CDlgHeader::IDC_OTHERPAGES)->click();
    EXPECT_EQ(header->toPlainText(), QStringLiteral("Header"));
}

TEST_F(PrintDialogTest, HeaderMarginsShowInTheChosenUnit)
{
    CUnitDatabase& units = CreateUnitDB();
    // Looks for two units whose factors differ by ten, as centimetre and millimetre do, so the
    // test does not depend on their position in the list. If several pairs fit, the last one found
    // is used.
    int small = -1, large = -1;
    for (int i = 0; i < units.GetUnitCount(PHYS_DIAMETER); ++i)
        for (int j = 0; j < units.GetUnitCount(PHYS_DIAMETER); ++j)
            if (qFuzzyCompare(units.GetUnit(PHYS_DIAMETER, j).GetFactor(), 10 * units.GetUnit(PHYS_DIAMETER, i).GetFactor()))
                std::tie(small, large) = std::pair(i, j);
    ASSERT_GE(small, 0) << "no unit ten times another";
    // The dialog takes its starting unit from the profile, so this must be written before the
    // dialog is built.
    settings::WriteProfileInt(QStringLiteral("Header"), QStringLiteral("Unit"), small);
    // Margins are stored independently of the unit shown. With factors of 0.001 and 0.01 the
    // stored value is 10 * 0.001 = 0.01, which reads 10 in the small unit and 1 in the large one.
    PageSetup().SetMargin(1, 10 * units.GetUnit(PHYS_DIAMETER, small).GetFactor());
    {
        CDlgHeader dialog;
        ASSERT_TRUE(dialog.Prepare(&PageSetup()));
        auto* margin = Item<QLineEdit>(dialog, CDlgHeader::IDC_TOPMARGIN);
        EXPECT_EQ(margin->text(), QStringLiteral("10"));
        auto* unit = Item<QComboBox>(dialog, CDlgHeader::IDC_UNIT);
        unit->setCurrentIndex(large);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        emit unit->activated(large);
        EXPECT_EQ(margin->text(), QStringLiteral("1"));
        // One combo box serves all margins, so the label beside the footer has to change with it.
        EXPECT_EQ(Item<QLabel>(dialog, CDlgHeader::IDC_FOOTERUNIT)->text(), unit->itemText(large));
        dialog.reject();
    }
    // The unit is kept on Cancel too.
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Header"), QStringLiteral("Unit"), -1), large);
}

TEST_F(PrintDialogTest, HeaderRefusesMarginsThatAreNoPositiveNumbers)
{
    CDlgHeader dialog;
    ASSERT_TRUE(dialog.Prepare(&PageSetup()));
    ShowActive(dialog);
    auto* margin = Item<QLineEdit>(dialog, CDlgHeader::IDC_BOTTOMMARGIN);
    auto* text = Item<QPlainTextEdit>(dialog, CDlgHeader::IDC_HEADERTEXT);
    // Taken from the unit the dialog has selected, so the expected values hold whichever unit that
    // is.
    const double metresPerUnit = CreateUnitDB().GetUnit(PHYS_DIAMETER, Item<QComboBox>(dialog, CDlgHeader::IDC_UNIT)->currentIndex()).GetFactor();
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
        double stored; // in the unit shown, -1: unchanged
    };
    // An empty field or a lone decimal separator counts as 0 without a message. Letters also end
    // as 0, but with a message box.
    const Case cases[] = {
        {"", "0", false, 0}, {"abc", "0", true, 0}, {"2.5", "2.5", false, 2.5}, {".", "0", false, 0}, {",", "0", false, 0},
    };
    for (const Case& c : cases) {
        m_Boxes.clear();
        // A value that no case expects, so a stored 0 proves that the field was really read and
        // not just left alone.
        dialog.GetTemporary()->SetMargin(3, 0.5);
        Type(margin, QLatin1String(c.typed), text);
        EXPECT_EQ(margin->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(AskedIds(), c.refused ? QList<int>{21468} : QList<int>{}) << c.typed;
        // The typed number is converted before it is stored: 2.5 with a factor of 0.001 becomes
        // 0.0025.
        EXPECT_DOUBLE_EQ(dialog.GetTemporary()->GetMargin(3), c.stored * metresPerUnit) << c.typed;
    }
    // A negative number is refused and the edit gets the focus back.
    m_Boxes.clear();
    Type(margin, QStringLiteral("-1"), text);
    // Type() has just moved the focus on to the text field. QTRY_VERIFY keeps processing events
    // until the focus is back or the time runs out.
    QTRY_VERIFY(margin->hasFocus());
    EXPECT_EQ(AskedIds(), QList<int>{21468});
    // Still the 0 that the last case above left; the negative number is not stored.
    EXPECT_DOUBLE_EQ(dialog.GetTemporary()->GetMargin(3), 0.0);
}

TEST_F(PrintDialogTest, FooterFromTheUsersReferences)
{
    const QString crlf = QStringLiteral("\r\n");
    // The texts go by position: name, company, street, postcode, town, country, telephone, fax and
    // e-mail. The list may be empty or stop early, as with four texts, where the postcode alone
    // gives "69001," and a line end. If all texts are empty, the footer is empty too, without
    // stray separators.
    const struct {
        QStringList texts;
        QString footer;
    } cases[] = {
        {{"", "", "", "", "Lyon", "France"}, QStringLiteral("Lyon,France") + crlf},
        {{}, QString()},
        {{"", "", "", "", "", "", "", "", ""}, QString()},
        {{"", "", "", "69001"}, QStringLiteral("69001,") + crlf},
        {{"Ann", "Acme", "1 Main St", "69001", "Lyon", "France", "123", "456", "a@acme.example"},
         QStringLiteral("Acme\r\nAnn\r\n1 Main St,69001 Lyon,France\r\nTel:123. Fax:456. e-mail :a@acme.example")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgHeader::FooterFromReferences(c.texts), c.footer) << c.texts.join(u'|').toStdString();

    // The button fills the footer of the set shown from the user database.
    auto* refs = dynamic_cast<CDB_MultiString*>(User().Get(QStringLiteral("USER_REF")).MP);
    ASSERT_NE(refs, nullptr);
    // Positions 4 and 5 are the town and the country, the same input as the first case above.
    refs->SetString(4, QStringLiteral("Lyon"));
    refs->SetString(5, QStringLiteral("France"));
    CDlgHeader dialog;
    ASSERT_TRUE(dialog.Prepare(&PageSetup()));
    Item<QToolButton>(dialog, CDlgHeader::IDC_USERREF)->click();
    // Slot 3 is the footer of the other pages, which are the set shown when the dialog opens.
    EXPECT_EQ(dialog.GetTemporary()->GetText(3), QStringLiteral("Lyon,France\r\n"));
    // The same text as the widget returns it, with the line feed alone.
    EXPECT_EQ(Item<QPlainTextEdit>(dialog, CDlgHeader::IDC_FOOTERTEXT)->toPlainText(), QStringLiteral("Lyon,France\n"));
}

TEST_F(PrintDialogTest, DisplayedInformationStoresOnlyChangedFlagsOnOk)
{
    CDB_PageSetup& setup = PageSetup();
    CleanProject();
    {
        CDlgDispRef dialog;
        for (int id : {1297, 1299, 1301, 1304, 1306, 1308})
            EXPECT_TRUE(dialog.GetBox(id)->isChecked()) << id;
        dialog.accept();
        // OK with all boxes as they were must not mark the project, or merely looking at the
        // dialog would lead to a question about saving.
        EXPECT_FALSE(Project().IsUnsaved());
    }
    {
        CDlgDispRef dialog;
        dialog.GetBox(CDlgDispRef::IDC_COMMENTS)->setChecked(false);
        dialog.GetBox(CDlgDispRef::IDC_DATE)->setChecked(false);
        dialog.reject();
        // Two boxes were cleared before the Cancel, so the flags are written on accept and not as
        // the boxes change.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(setup.IsInfoShown(i)) << i;
        EXPECT_FALSE(Project().IsUnsaved());
    }
    {
        CDlgDispRef dialog;
        // A single box is cleared this time, so the loop below can show that the other flags are
        // untouched.
        dialog.GetBox(CDlgDispRef::IDC_COMMENTS)->setChecked(false);
        dialog.accept();
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(setup.IsInfoShown(i)) << i;
    EXPECT_FALSE(setup.IsInfoShown(5));
    EXPECT_TRUE(setup.IsInfoShown(6)); // the seventh flag is not this dialog's
    EXPECT_TRUE(Project().IsUnsaved());
    // A new dialog starts from the stored flags, so the cleared box has to come back cleared.
    CDlgDispRef reopened;
    EXPECT_FALSE(reopened.GetBox(CDlgDispRef::IDC_COMMENTS)->isChecked());
}

namespace {
// A list dialog as a derived class fills it.
class CTestListBox : public CDlgListBox {
public:
    using CDlgListBox::m_aColumnTitles;
    using CDlgListBox::m_aCurrentLine;
    using CDlgListBox::m_aiColumnWidth;
    using CDlgListBox::m_bWidthInPercent;
    using CDlgListBox::m_iSortColumn;
};
} // namespace

TEST_F(PrintDialogTest, ListDetailsFillThePatternFromTheLinesColumns)
{
    CTestListBox dialog;
    dialog.SetColumnCount(3);
    // The last two arguments name the columns that fill %1 and %2. Here %1 takes column 1, the
    // valve's name; the pattern has no %2, so the final 0 has no effect.
    const auto* deleted = dialog.AddStrItem(0, QStringLiteral("Valve %1 was deleted.\r\nThe associated circuit will be deleted."), 0, 1, 0);
    // Uses both places: %1 from column 1 and %2 from column 2, which gives "[...|x]" for the line
    // added with it.
    const auto* both = dialog.AddStrItem(1, QStringLiteral("[%1|%2]"), 0, 1, 2);
    const auto* none = dialog.AddStrItemByID(0, 0, 1, 0);
    // Longer than the 48 characters of a column's text that go into the details, so the cut can be
    // seen.
    const QString longName(60, u'v');
    dialog.m_aCurrentLine = {QStringLiteral("a"), QStringLiteral("STAD-15"), QStringLiteral("x")};
    dialog.AddLine(deleted);
    // The first line must keep "STAD-15", so AddLine() has to store the texts as they are at the
    // call. The current line can then be changed and used again.
    dialog.m_aCurrentLine[1] = longName;
    dialog.AddLine(deleted);
    dialog.AddLine(both);
    dialog.AddLine(none);
    dialog.Prepare(QStringLiteral("Title"), QStringLiteral("Text"), QStringLiteral("Details"), 0, false);
    EXPECT_EQ(dialog.GetList()->topLevelItemCount(), 4);
    // Prepare() selects the first line itself, which is why the details are filled before anything
    // is clicked.
    EXPECT_EQ(dialog.GetList()->currentItem(), dialog.GetList()->topLevelItem(0));
    EXPECT_EQ(dialog.GetDetails()->toPlainText(), QStringLiteral("Valve STAD-15 was deleted.\nThe associated circuit will be deleted."));
    const struct {
        int line;
        QString details;
    } cases[] = {
        {1, QStringLiteral("Valve ") + longName.left(48) + QStringLiteral(" was deleted.\nThe associated circuit will be deleted.")},
        {2, QStringLiteral("[") + longName.left(48) + QStringLiteral("|x]")},
        {3, QString()},
        {0, QStringLiteral("Valve STAD-15 was deleted.\nThe associated circuit will be deleted.")},
    };
    for (const auto& c : cases) {
        dialog.GetList()->setCurrentItem(dialog.GetList()->topLevelItem(c.line)); // as a click selects it
        EXPECT_EQ(dialog.GetDetails()->toPlainText().replace(u'\r', QString()), c.details) << c.line;
    }
}

TEST_F(PrintDialogTest, ListColumnWidthsAreEqualOrInPercent)
{
    for (const bool percent : {false, true}) {
        CTestListBox dialog;
        dialog.SetColumnCount(4);
        dialog.m_bWidthInPercent = percent;
        // The widths add up to 100. In the first round they are set as well but must have no
        // effect.
        dialog.m_aiColumnWidth = {40, 30, 20, 10};
        dialog.Prepare(QString(), QString(), QString(), 0, false);
        // The list gets its final size from the layout when the dialog is shown, so the widths are
        // measured only after this.
        dialog.show();
        const QTreeWidget* list = dialog.GetList();
        EXPECT_GE(list->width(), list->minimumWidth());
        for (int i = 0; i < 4; ++i) {
            if (percent)
                EXPECT_EQ(list->columnWidth(i), list->width() * dialog.m_aiColumnWidth[size_t(i)] / 100) << i;
            else // a quarter of the list's inside
                EXPECT_EQ(list->columnWidth(i), list->viewport()->width() / 4) << i;
        }
        // Without lines nothing is selected and there are no details.
        EXPECT_EQ(list->currentItem(), nullptr);
        EXPECT_TRUE(dialog.GetDetails()->toPlainText().isEmpty());
    }
}

TEST_F(PrintDialogTest, ListSortsLinesByTheirEntryInTheOrderAdded)
{
    CTestListBox dialog;
    dialog.SetColumnCount(1);
    const auto* first = dialog.AddStrItem(0, QStringLiteral("first"), 0, 0, 0);
    const auto* second = dialog.AddStrItem(0, QStringLiteral("second"), 0, 0, 0);
    // The lines alternate between the two entries, so the order added and the order by entry give
    // different results.
    for (const auto& [text, entry] : {std::pair{"b1", second}, {"a1", first}, {"b2", second}, {"a2", first}}) {
        dialog.m_aCurrentLine[0] = QLatin1String(text);
        dialog.AddLine(entry);
    }
    const auto order = [&dialog] {
        QStringList texts;
        for (int i = 0; i < dialog.GetList()->topLevelItemCount(); ++i)
            texts.append(dialog.GetList()->topLevelItem(i)->text(0));
        return texts.join(u',');
    };
    dialog.Prepare(QString(), QString(), QString(), 0, false);
    // Without a sort column the lines stay as they were added.
    EXPECT_EQ(order(), QStringLiteral("b1,a1,b2,a2"));
    dialog.m_iSortColumn = 0;
    // Preparing the same dialog again rebuilds the list from the stored lines. Were they appended,
    // eight texts would come back instead of four.
    dialog.Prepare(QString(), QString(), QString(), 0, false);
    // The lines of the entry added first come first, and within one entry they keep the order in
    // which they were added.
    EXPECT_EQ(order(), QStringLiteral("a1,a2,b1,b2"));
}

TEST_F(PrintDialogTest, ListAnswersOkOrIgnoreAndNeverShowsCancel)
{
    for (const bool ignore : {false, true}) {
        CDlgListBox dialog;
        dialog.SetColumnCount(1);
        // DisplayById() blocks until the dialog closes, so the checks and the click are queued
        // beforehand and run inside its event loop.
        QTimer::singleShot(0, &dialog, [&dialog, ignore] {
            EXPECT_FALSE(dialog.GetItem(IDCANCEL)->isVisible());
            EXPECT_EQ(dialog.GetItem(CDlgListBox::IDC_IGNORE)->isVisible(), ignore);
            QTest::mouseClick(static_cast<QPushButton*>(dialog.GetItem(ignore ? int(CDlgListBox::IDC_IGNORE) : int(IDOK))), Qt::LeftButton);
        });
        // The answers are the Windows button codes, 1 for OK and 5 for Ignore.
        EXPECT_EQ(dialog.DisplayById(21765, 21772, 21766, 0, ignore), ignore ? 5 : 1);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Displayed Project information"));
    }
}

TEST_F(PrintDialogTest, EditStringSelectsTheTextAndChangesItOnlyOnOk)
{
    const struct {
        // Null and empty differ here: null leaves the field alone, while an empty string clears it
        // and must be accepted as the new text.
        QString typed; // null: untouched
        bool ok;
        int answer;
        QString result;
    } cases[] = {
        {QString(), true, IDOK, QStringLiteral("Old name")},
        {QStringLiteral(""), true, IDOK, QString()},
        {QStringLiteral("New name"), false, IDCANCEL, QStringLiteral("Old name")},
    };
    for (const auto& c : cases) {
        CDlgEditString dialog;
        QString text = QStringLiteral("Old name");
        // Display() is modal, so the user's part is queued first. The text is expected to be
        // selected and focused, so that typing replaces the old name at once.
        QTimer::singleShot(0, &dialog, [&dialog, &c] {
            EXPECT_TRUE(dialog.GetEdit()->hasSelectedText());
            EXPECT_EQ(dialog.GetEdit()->selectedText(), QStringLiteral("Old name"));
            EXPECT_EQ(dialog.focusWidget(), dialog.GetEdit());
            if (!c.typed.isNull())
                dialog.GetEdit()->setText(c.typed);
            if (c.ok)
                dialog.accept();
            else
                dialog.reject();
        });
        EXPECT_EQ(dialog.Display(QStringLiteral("Rename"), QStringLiteral("New project name:"), text), c.answer);
        // The caller's string is both input and output. After Cancel it must still hold the old
        // name, although the field contained the new one.
        EXPECT_EQ(text, c.result);
    }
}

TEST_F(PrintDialogTest, ReleaseNotesShowThePageAndTheInformationOnlyWhenGiven)
{
    const QString page = m_Dir.filePath(QStringLiteral("NewIn.htm"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>New in this release</h1><a href=\"https://example.org/\">site</a></body></html>");
    // Closing flushes the page to disk before the dialog reads it.
    file.close();
    for (const int info : {0, 23359}) {
        CDlgHtmlView dialog;
        dialog.Prepare(page, 23358, info);
        // isVisible() is false for children of a hidden window, so the dialog has to be shown for
        // the checks below to mean anything.
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("What's new"));
        EXPECT_TRUE(dialog.GetBrowser()->toPlainText().contains(QStringLiteral("New in this release")));
        // An ID of 0 means no information, and then the text and its icon both disappear, leaving
        // no empty frame.
        EXPECT_EQ(dialog.GetInformation()->isVisible(), info != 0);
        EXPECT_EQ(dialog.GetIcon()->isVisible(), info != 0);
        if (info) {
            EXPECT_TRUE(dialog.GetInformation()->toPlainText().startsWith(QStringLiteral("This information window")));
        }
    }
    // A missing page still opens, with a line that names it.
    CDlgHtmlView missing;
    const QString absent = m_Dir.filePath(QStringLiteral("absent.htm"));
    // The file is never created, and the page area carries the message itself, with the full path.
    missing.Prepare(absent, 23358, 0);
    EXPECT_EQ(missing.GetBrowser()->toPlainText(), QStringLiteral("The page '%1' could not be found.").arg(absent));
}
