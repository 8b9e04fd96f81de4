/*
 * Drives the pipe series editor dialog through its real widgets and checks what that does to the
 * pipe database, the project, the profile and the main window. The fixture fills the databases
 * before a dialog exists; a test then adds user series or network references, calls Open() and
 * works through helpers that click, type and move the focus. Focus is part of the input: it
 * decides whether a button acts on a series or a pipe, when a typed value is checked and whether
 * OK may close. Message boxes are answered by m_Services, which records their numbers in Asked, so
 * most refusals are checked as an exact list of numbers. Pipes and series are looked up by ID,
 * tree rows by the series' current name.
 */
#include "dialogs_support.h"

#include "catalogue/pipe.h"
#include "catalogue/registercatalogue.h"
#include "core/numformat.h"
#include "core/table.h"
#include "dialogs/tools/dlgcustpipe.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/registernetwork.h"
#include "project/pipetable.h"
#include "project/prjparams.h"
#include "ui/extcombobox.h"
#include "ui/rcimagemanager.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kSeriesSection = QStringLiteral("Pipe Series");

// The editor over the shipped pipe series (STEEL_GEN, COPPER, PEX_S5: all fixed) in the user
// pipe database, three valve sizes in the catalogue, and the shared image lists.
class CustPipeTest : public DialogsTest {
protected:
    void SetUp() override
    {
        // The base comes first and the classes are registered before any text is read, because the
        // reader creates objects by the class names in the text, such as CTable and CDB_StringID.
        // A failed ASSERT here skips the test body but still runs TearDown().
        DialogsTest::SetUp();
        RegisterCatalogueClasses();
        RegisterNetworkClasses();
        QFile file(QStringLiteral(TARVELLO_DATA_DIR "/DATA/Pipedb.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBinIStream pipes(file.readAll());
        int line = 0;
        m_Pipes.ReadTextObjects(pipes, line);
        // Runs once all objects are in the database; the export test keeps the same order when it
        // reads its file back.
        ResolvePipeTable(&m_Pipes);
        ASSERT_TRUE(Series("PEX_S5"));
        // Builds the size table as database text. The sizes are written as 32, 20, 25 on purpose:
        // the first test expects DN 20 at the top of the combo box, which a plain copy of the
        // table order would not give.
        QString sizes = QStringLiteral("new:CTable(DN_TAB)->ROOT_TABLE\n{\n\"Sizes\"\n}\n");
        for (int dn : {32, 20, 25})
            sizes += QStringLiteral("new:CDB_StringID(DN_%1)->DN_TAB\n{\n{\n\"DN %1\"\n}\n%1\n%1\n}\n").arg(dn);
        ReadText(m_Catalogue, sizes);
        ASSERT_TRUE(m_Catalogue.Get(QStringLiteral("DN_25")).MP);
        // Makes STEEL_GEN the project's default series. Tests rely on it: it cannot be hidden, it
        // lacks one menu entry, and Cancel has to return to it.
        m_pTech->SetText(TP::eDefaultPipeSerieID, QStringLiteral("STEEL_GEN"));
        m_pImages = std::make_unique<CRCImageManager>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the image lists and the databases it was given still exist.
        m_pDialog.reset();
        m_pImages.reset();
        DialogsTest::TearDown();
    }
    // Turns a literal into what the text reader takes: line ends become CR LF and the text becomes
    // UTF-16 behind the byte order mark FF FE. size() counts 16-bit units, hence the factor 2 for
    // bytes. utf16() gives units in the host's byte order, so they agree with the mark on a
    // little-endian host.
    static void ReadText(CDataBase& db, const QString& text)
    {
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QByteArray utf16("\xff\xfe", 2);
        utf16.append(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
        CBinIStream in(utf16);
        int line = 0;
        db.ReadTextObjects(in, line);
    }
    // Gives null for an unknown ID and also for an object of another class. Tests call it again
    // instead of keeping the pointer, so they see the object that is in the database now.
    CTable* Series(const char* ID) { return dynamic_cast<CTable*>(m_Pipes.Get(QString::fromLatin1(ID)).MP); }
    CDB_Pipe* Pipe(const char* ID) { return dynamic_cast<CDB_Pipe*>(m_Pipes.Get(QString::fromLatin1(ID)).MP); }

    // Shows the editor as the user gets it.
    CDlgCustPipe& Open()
    {
        // Replaces the dialog of an earlier call, so a reference returned before is dead
        // afterwards. The new dialog is built before the old one is destroyed.
        m_pDialog = std::make_unique<CDlgCustPipe>(&m_MainWindow);
        m_pDialog->Prepare(&m_Catalogue);
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        // Focus moves reach a widget only in the active window, and both the value checks and OK
        // depend on them.
        m_pDialog->activateWindow();
        return *m_pDialog;
    }
    // Finds the row by its text, so it works only while the row shows the series' current name.
    // With equal names the first row wins; without a match the result is null, which the other
    // helpers do not check.
    QTreeWidgetItem* Item(const CTable* series) const
    {
        QTreeWidget* tree = m_pDialog->GetpTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == series->GetName())
                return tree->topLevelItem(i);
        return nullptr;
    }
    // Clicks the series' name in the tree.
    void Choose(const CTable* series)
    {
        QTreeWidget* tree = m_pDialog->GetpTree();
        // A row outside the visible area has no point to click, so it is scrolled into view first.
        // The click goes to the viewport, because visualItemRect() is in viewport coordinates.
        tree->scrollToItem(Item(series));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(Item(series)).center());
        ASSERT_EQ(tree->currentItem(), Item(series));
    }
    // The row counts in the order shown, not in table order. The focus goes to the list first:
    // Delete and Create then act on a pipe, while after Choose() they act on a series. A later
    // click() on the button does not move the focus.
    void ChoosePipe(int row)
    {
        m_pDialog->GetpList()->setFocus();
        m_pDialog->GetpList()->setCurrentRow(row);
    }
    // Types into a value edit and leaves it.
    void Type(int editId, const QString& text)
    {
        QLineEdit* edit = m_pDialog->GetpEdit(editId);
        edit->setFocus();
        edit->setText(text);
        // setText() alone does not finish an edit. Moving the focus to the list is what makes the
        // dialog check the value, and after a refusal the dialog has to bring the focus back
        // itself.
        m_pDialog->GetpList()->setFocus();
        Deliver();
    }
    void ClickCheckBox(const CTable* series, bool checked)
    {
        // Sets the state on the item instead of clicking the box. An item that already has this
        // state reports no change, so the dialog sees nothing then. The dialog may turn the mark
        // back, so callers read the state again through Item().
        Item(series)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        Deliver();
    }
    void PressOk()
    {
        QPushButton* ok = m_pDialog->GetpButton(IDOK);
        // The dialog accepts only while OK has the focus, and click() does not set it as a mouse
        // press would.
        ok->setFocus();
        ok->click();
    }
    // A circuit of the network whose circuit pipe is the pipe.
    void UseInNetwork(const CDB_Pipe* pipe)
    {
        CTable* piping = m_Project.GetTable(QStringLiteral("PIPING_TAB"));
        ASSERT_TRUE(piping);
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        piping->Insert(ref, true);
        auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
        hm->SetModule(false);
        // The pipes have to exist before the next line reaches into the circuit pipe.
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR);
        // The network refers to the pipe through its ID pointer. This makes the pipe and its
        // series count as used, and it is the reference that must still resolve after Cancel has
        // put the pipe table back.
        hm->GetpCircuitPipe()->SetIDPtr(pipe->GetIDPtr(), false);
    }
    // A user's series with one pipe copied from a shipped one.
    CTable* AddUserSeries(const QString& name, const char* pipeID = nullptr)
    {
        // Without pipeID the series stays empty. It gets no chosen ID, so tests find it by the
        // returned pointer or by name.
        IDPTR ref;
        EXPECT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CTable")));
        auto* series = static_cast<CTable*>(ref.MP);
        series->SetName(name);
        GetPipeTable(&m_Pipes, false)->Insert(ref, true);
        if (pipeID) {
            IDPTR pipe;
            EXPECT_TRUE(m_Pipes.CreateObject(pipe, QStringLiteral("CDB_Pipe"), QString::fromLatin1(pipeID)));
            // The copy brings in all values of the shipped pipe, so the fixed mark and the name
            // are set after it; set before, they could be overwritten.
            Pipe("STEEL_GEN_20")->Copy(pipe.MP);
            static_cast<CDB_Pipe*>(pipe.MP)->SetFixed(0);
            static_cast<CDB_Pipe*>(pipe.MP)->SetName(QStringLiteral("Own 20"));
            series->Insert(pipe, true);
        }
        return series;
    }

    // Parent of every dialog the fixture opens. It counts the messages it receives, and tests read
    // number 2820 to see whether OK has told it about a change.
    MessageCounter m_MainWindow;
    std::unique_ptr<CRCImageManager> m_pImages;
    std::unique_ptr<CDlgCustPipe> m_pDialog;
};

TEST_F(CustPipeTest, TreeListsSeriesByNameWithMarksAndPipesByDiameterWithTheirValues)
{
    // Hidden before the dialog opens, so the unchecked mark and the flags of the pipes must come
    // from opening it, not from a click.
    Series("COPPER")->SetHidden(true);
    CDlgCustPipe& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Customize Pipes"));
    QTreeWidget* tree = dialog.GetpTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << tree->topLevelItem(i)->text(0);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(Item(Series("COPPER"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Item(Series("STEEL_GEN"))->checkState(0), Qt::Checked);
    // The hidden series' pipes take its flag.
    EXPECT_TRUE(Pipe("COPPER_22")->IsHidden());
    Choose(Series("STEEL_GEN"));
    QListWidget* list = dialog.GetpList();
    ASSERT_EQ(list->count(), 12);
    // The rows count from 0 in order of diameter, so row 3 is the fourth smallest of the twelve
    // pipes.
    ChoosePipe(3);
    const CDB_Pipe* pipe = dialog.GetSelectedPipe();
    ASSERT_EQ(pipe, Pipe("STEEL_GEN_25"));
    // The expected text goes through the same conversion and formatting as the dialog's, so the
    // test holds whatever length unit the user settings give.
    EXPECT_EQ(dialog.GetpEdit(CDlgCustPipe::IDC_EDIT_DI)->text(),
              FormatDouble(ConvertSIToUser(PHYS_DIAMETER, pipe->GetDi()), 4, 0, true));
    EXPECT_EQ(dialog.GetpComboSize()->currentText(), QStringLiteral("DN 25"));
    // Sizes by their number, not by table order.
    EXPECT_EQ(dialog.GetpComboSize()->itemText(0), QStringLiteral("DN 20"));
    // A catalogue pipe is not edited.
    EXPECT_TRUE(dialog.GetpEdit(CDlgCustPipe::IDC_EDIT_DI)->isReadOnly());
    EXPECT_FALSE(dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_DELETE)->isEnabled());
}

TEST_F(CustPipeTest, CreateSeriesGivesUniqueNamesAndAFirstPipeFromTheTemplate)
{
    CDlgCustPipe& dialog = Open();
    Choose(Series("STEEL_GEN"));
    // The tree has the focus after Choose(), so this creates a series, and with it a first pipe.
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_CREATE)->click();
    CTable* created = dialog.GetSelectedSeries();
    ASSERT_TRUE(created);
    // The number takes two places, filled with a space: "_ 1" up to "_ 9", then "_10".
    EXPECT_EQ(created->GetName(), QStringLiteral("New Pipe Series_ 1"));
    EXPECT_TRUE(created->GetID().endsWith(QStringLiteral("_UPIPS")));
    // Nine generated characters and the six of "_UPIPS" make 15.
    EXPECT_EQ(created->GetID().size(), 15);
    ASSERT_EQ(dialog.GetpList()->count(), 1);
    EXPECT_EQ(dialog.GetpList()->item(0)->text(), QStringLiteral("New Pipe_ 1"));
    CDB_Pipe* pipe = dialog.GetSelectedPipe();
    ASSERT_TRUE(pipe);
    const CDB_Pipe* model = Pipe("STEEL_GEN_25");
    EXPECT_FALSE(pipe->IsFixed());
    EXPECT_EQ(pipe->GetDi(), model->GetDi());
    EXPECT_EQ(pipe->GetSizeID(), model->GetSizeID());
    // The new pipe's low pressure comes from the template's maximum pressure, not from its low
    // one.
    EXPECT_EQ(pipe->GetPlow(), model->GetPmax());
    EXPECT_EQ(pipe->GetTmin(), -50.0);
    EXPECT_TRUE(pipe->GetID().endsWith(QStringLiteral("_UPIPE")));
    EXPECT_TRUE(dialog.IsModified());
    // Di 30 mm goes to the pipe in metres.
    Type(CDlgCustPipe::IDC_EDIT_DI, FormatDouble(ConvertSIToUser(PHYS_DIAMETER, 0.03), 4, 0, true));
    EXPECT_DOUBLE_EQ(pipe->GetDi(), 0.03);
    // The next names count on; from 10 on without the space.
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_CREATE)->click();
    // Type() left the focus in the list, so this click added a second pipe to the same series.
    // Choosing a series in the tree first makes the next click create a series again.
    EXPECT_EQ(dialog.GetpList()->count(), 2);
    Choose(Series("STEEL_GEN"));
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_CREATE)->click();
    EXPECT_EQ(dialog.GetSelectedSeries()->GetName(), QStringLiteral("New Pipe Series_ 2"));
    for (int n = 3; n <= 9; ++n)
        AddUserSeries(QStringLiteral("New Pipe Series_ %1").arg(n));
    // The series were put straight into the database, so the dialog has to read them again. With 1
    // to 9 taken, the next free number is 10.
    dialog.FillSeriesTree();
    EXPECT_EQ(dialog.MakeUniqueName(QStringLiteral("New Pipe Series"), true), QStringLiteral("New Pipe Series_10"));
}

TEST_F(CustPipeTest, NothingIsCreatedWithoutAFreeNameOrTheTemplatePipe)
{
    // Takes every number from 1 to 99 in the form the dialog itself produces, with a space before
    // a single digit. The search for a free name must then give up.
    for (int n = 1; n <= 99; ++n)
        AddUserSeries(QString::fromLatin1(n < 10 ? "New Pipe Series_ %1" : "New Pipe Series_%1").arg(n));
    CTable* own = AddUserSeries(QStringLiteral("Own"));
    for (int n = 1; n <= 99; ++n) {
        IDPTR ref;
        ASSERT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CDB_Pipe")));
        static_cast<CDB_Pipe*>(ref.MP)->SetName(QString::fromLatin1(n < 10 ? "New Pipe_ %1" : "New Pipe_%1").arg(n));
        // Gives each pipe its own diameter, from 0.0101 m for n = 1 to 0.0199 m for n = 99.
        static_cast<CDB_Pipe*>(ref.MP)->SetDi(0.01 + n * 1e-4);
        own->Insert(ref, true);
    }
    CDlgCustPipe& dialog = Open();
    const int series = GetPipeTable(&m_Pipes, false)->GetItemCount();
    dialog.CreateSeries();
    // The attempt must leave nothing half made: no extra series in the table, no hundredth pipe
    // and no change mark.
    EXPECT_EQ(GetPipeTable(&m_Pipes, false)->GetItemCount(), series);
    Choose(own);
    dialog.CreatePipe();
    EXPECT_EQ(own->GetItemCount(), 99);
    EXPECT_FALSE(dialog.IsModified());

    // Without the template pipe a new pipe is refused with its message.
    CTable* steel = Series("STEEL_GEN");
    IDPTR model = Pipe("STEEL_GEN_25")->GetIDPtr();
    // Taken out of its series before the object is deleted, so the series keeps no entry for a
    // pipe that is gone.
    steel->Remove(model);
    m_Pipes.DeleteObject(model, true);
    CTable* empty = AddUserSeries(QStringLiteral("Empty"));
    dialog.FillSeriesTree(QStringLiteral("Empty"));
    // Clears the record so that the exact comparison below sees only the message of this one
    // attempt.
    m_Services.Asked.clear();
    dialog.CreatePipe();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21759});
    EXPECT_EQ(empty->GetItemCount(), 0);
}

TEST_F(CustPipeTest, SeriesTheProjectNeedsStayShownAndOthersHideWithTheirPipes)
{
    UseInNetwork(Pipe("COPPER_22"));
    CDlgCustPipe& dialog = Open();
    struct Case {
        const char* series;
        bool hidden; // after the click
    };
    // COPPER is held by the network reference made above and STEEL_GEN by being the default, so
    // only PEX_S5 can be hidden.
    for (const Case& c : {Case{"COPPER", false}, Case{"STEEL_GEN", false}, Case{"PEX_S5", true}}) {
        SCOPED_TRACE(c.series);
        ClickCheckBox(Series(c.series), false);
        EXPECT_EQ(Series(c.series)->IsHidden(), c.hidden);
        // After a refused click the mark has to be back on. A mark left off would show a state the
        // series does not have.
        EXPECT_EQ(Item(Series(c.series))->checkState(0), c.hidden ? Qt::Unchecked : Qt::Checked);
    }
    EXPECT_TRUE(Pipe("PEX_S5_20")->IsHidden());
    // Hiding every unused series leaves the used ones; showing all brings them back.
    ClickCheckBox(Series("PEX_S5"), true);
    EXPECT_FALSE(Series("PEX_S5")->IsHidden());
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_HIDEUNUSED)->click();
    EXPECT_TRUE(Series("PEX_S5")->IsHidden());
    EXPECT_FALSE(Series("COPPER")->IsHidden());
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_SHOWALL)->click();
    EXPECT_FALSE(Series("PEX_S5")->IsHidden());
    // Hiding and showing do not count as a change, so Cancel would not ask about them.
    EXPECT_FALSE(dialog.IsModified());
}

TEST_F(CustPipeTest, AFixedSeriesKeepsItsNameAndItsDeletionStopsAtItsFirstPipe)
{
    CDlgCustPipe& dialog = Open();
    CTable* pex = Series("PEX_S5");
    const QString name = pex->GetName();
    EXPECT_FALSE(Item(pex)->flags() & Qt::ItemIsEditable);
    // The missing edit flag stops only the user's typing, not a call. Setting the text directly
    // checks that the dialog itself refuses the new name and keeps the old one.
    Item(pex)->setText(0, QStringLiteral("Mine"));
    Deliver();
    EXPECT_EQ(pex->GetName(), name);
    Choose(pex);
    const int pipes = pex->GetItemCount();
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_DELETE)->click();
    // 21533 is asked when a series is to be deleted, 21534 when it is a pipe. The second number is
    // the reason why the deletion stopped; no pipe may be gone by then.
    EXPECT_EQ(m_Services.Asked, (std::vector<int>{21533, 21532}));
    EXPECT_EQ(Series("PEX_S5"), pex);
    EXPECT_EQ(pex->GetItemCount(), pipes);
}

TEST_F(CustPipeTest, AUserSeriesIsRenamedOnlyToAFreeNonEmptyName)
{
    CTable* own = AddUserSeries(QStringLiteral("Own"), "OWN_20");
    CDlgCustPipe& dialog = Open();
    for (const char* typed : {"", "IDS_PIPE_STEEL_GEN", "Renamed"}) {
        SCOPED_TRACE(typed);
        // Item() searches by the series' current name. After a refused text the dialog must have
        // put that name back in the row, or the next pass would find no row.
        Item(own)->setText(0, QString::fromLatin1(typed));
        Deliver();
    }
    EXPECT_EQ(own->GetName(), QStringLiteral("Renamed"));
    EXPECT_EQ(dialog.GetSelectedSeries(), own);
    // A pipe name the same way.
    QListWidgetItem* row = dialog.GetpList()->item(0);
    row->setText(QStringLiteral("Mine 20"));
    Deliver();
    EXPECT_EQ(Pipe("OWN_20")->GetName(), QStringLiteral("Mine 20"));
    EXPECT_FALSE(dialog.IsModified());
}

TEST_F(CustPipeTest, AnInvalidValueIsRefusedWithItsMessageAndKeepsTheFocus)
{
    AddUserSeries(QStringLiteral("Own"), "OWN_20");
    struct Case {
        int edit;
        const char* typed;
        int message; // 0: accepted, or partial input left alone
        bool emptied;
    };
    // Each row gives the edit, the text, the message and whether the edit is cleared. Text that is
    // no number is cleared with 21467, while a number out of range stays for correction with
    // 21468. A lone minus is left alone for a temperature, which may be negative, but is no start
    // of a diameter.
    const Case cases[] = {
        {CDlgCustPipe::IDC_EDIT_DI, "x", 21467, true},        {CDlgCustPipe::IDC_EDIT_DI, "0", 21468, false},
        {CDlgCustPipe::IDC_EDIT_ROUGHNESS, "-1", 21468, false}, {CDlgCustPipe::IDC_EDIT_PMAX, "0", 21468, false},
        {CDlgCustPipe::IDC_EDIT_TMAX, "-", 0, false},          {CDlgCustPipe::IDC_EDIT_DI, "1e", 0, false},
        {CDlgCustPipe::IDC_EDIT_DI, "-", 21467, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new dialog for each case, so no refused text or focus from the case before plays a
        // part.
        CDlgCustPipe& dialog = Open();
        Choose(Pipe("OWN_20")->GetOwnerTable());
        ChoosePipe(0);
        m_Services.Asked.clear();
        Type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(m_Services.Asked, c.message ? std::vector<int>{c.message} : std::vector<int>{});
        EXPECT_EQ(dialog.GetpEdit(c.edit)->text().isEmpty(), c.emptied);
        // Type() moved the focus to the list, so the dialog must have fetched it back, even for
        // partial input that brings no message.
        EXPECT_TRUE(dialog.GetpEdit(c.edit)->hasFocus());
        EXPECT_FALSE(dialog.IsModified());
    }
    // The temperature stops at the absolute zero; a pressure sets both ends of the range.
    CDlgCustPipe& dialog = Open();
    Choose(Pipe("OWN_20")->GetOwnerTable());
    ChoosePipe(0);
    Type(CDlgCustPipe::IDC_EDIT_PMAX, FormatDouble(ConvertSIToUser(PHYS_PRESSURE, 5e5), 4, 0, true));
    EXPECT_DOUBLE_EQ(Pipe("OWN_20")->GetPmax(), 5e5);
    EXPECT_DOUBLE_EQ(Pipe("OWN_20")->GetPlow(), 5e5);
    // Written with 8 instead of the usual 4 as precision, because the limit and the refused value
    // differ by only 0.01 degrees. The pipe is compared with the value read back from this text,
    // so rounding in the text cannot fail the test.
    const QString zero = FormatDouble(ConvertSIToUser(PHYS_TEMP, -273.15), 8, 0, true);
    m_Services.Asked.clear();
    Type(CDlgCustPipe::IDC_EDIT_TMAX, zero);
    EXPECT_DOUBLE_EQ(Pipe("OWN_20")->GetTmax(), ConvertUserToSI(PHYS_TEMP, zero.toDouble()));
    // One hundredth of a degree below the limit gives a message of its own, 21469.
    Type(CDlgCustPipe::IDC_EDIT_TMAX, FormatDouble(ConvertSIToUser(PHYS_TEMP, -273.16), 8, 0, true));
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21469});
    EXPECT_TRUE(dialog.IsModified());
}

TEST_F(CustPipeTest, APipeOrSeriesTheProjectUsesIsNotDeleted)
{
    CTable* own = AddUserSeries(QStringLiteral("Own"), "OWN_20");
    UseInNetwork(Pipe("OWN_20"));
    CDlgCustPipe& dialog = Open();
    Choose(own);
    ChoosePipe(0);
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_DELETE)->click();
    // The question comes first and the refusal after it. The series below gives the same pair with
    // its own numbers, 21533 and 22974, because one of its pipes is in use.
    EXPECT_EQ(m_Services.Asked, (std::vector<int>{21534, 22975}));
    EXPECT_TRUE(Pipe("OWN_20"));
    m_Services.Asked.clear();
    Choose(own);
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_DELETE)->click();
    EXPECT_EQ(m_Services.Asked, (std::vector<int>{21533, 22974}));
    EXPECT_EQ(own->GetItemCount(), 1);
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(CDlgCustPipe::InUseText(22975, QStringLiteral("Own 20")),
              QStringLiteral("Pipe Own 20 is used in the currently opened project.\n"
                             "Replace this pipe (series) by another one before deleting it."));
}

TEST_F(CustPipeTest, AnEmptySeriesIsOfferedForRemovalAtOk)
{
    CTable* own = AddUserSeries(QStringLiteral("Own"), "OWN_20");
    CDlgCustPipe& dialog = Open();
    Choose(own);
    ChoosePipe(0);
    dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_DELETE)->click();
    EXPECT_FALSE(Pipe("OWN_20"));
    // Deleting the last pipe leaves the series in the tree; it is dealt with only at OK.
    ASSERT_TRUE(Item(own));
    m_Services.Asked.clear();
    // Answering No calls off the whole OK: the dialog stays open and the main window hears
    // nothing.
    m_Services.Answers[21536] = IDNO;
    PressOk();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21536});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_MainWindow.Count(2820), 0);
    m_Services.Answers[21536] = IDYES;
    // Copied before the second OK, which deletes the series, so own must not be used after it.
    const QString ID = own->GetID();
    PressOk();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(m_Pipes.Get(ID).MP);
}

TEST_F(CustPipeTest, OkWritesTheShownStatesAndTellsTheMainWindowOnce)
{
    CDlgCustPipe& dialog = Open();
    ClickCheckBox(Series("PEX_S5"), false);
    // Return in an edit (accept without the OK button's focus) closes nothing.
    dialog.GetpEdit(CDlgCustPipe::IDC_EDIT_DI)->setFocus();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // The click has already hidden the series in the database, but the profile is written only by
    // a successful OK.
    EXPECT_FALSE(settings::HasProfileValue(kSeriesSection, QStringLiteral("PEX_S5")));
    PressOk();
    EXPECT_EQ(settings::GetProfileString(kSeriesSection, QStringLiteral("Default Pipe Series")),
              QStringLiteral("STEEL_GEN"));
    // The profile holds 1 for shown and 0 for hidden under the series' ID. The fallback -1 keeps a
    // missing entry apart from both.
    EXPECT_EQ(settings::GetProfileInt(kSeriesSection, QStringLiteral("PEX_S5"), -1), 0);
    EXPECT_EQ(settings::GetProfileInt(kSeriesSection, QStringLiteral("COPPER"), -1), 1);
    EXPECT_EQ(m_MainWindow.Count(2820), 1);
    EXPECT_TRUE(Series("PEX_S5")->IsHidden());
}

TEST_F(CustPipeTest, TheDefaultSeriesGoesToTheProjectAndTheProfileAndCancelPutsItBack)
{
    CDlgCustPipe& dialog = Open();
    Choose(Series("COPPER"));
    QPushButton* button = dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_DEFAULT);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(m_pTech->GetDefaultPipeSerieID(), QStringLiteral("COPPER"));
    CPrjParams* params = m_Project.GetpPrjParams()->GetpPrjParams();
    // One click has to reach the technical data, three project parameters and three profile keys,
    // so that none of them still names the old default.
    for (int index : {14, 15, 54})
        EXPECT_EQ(params->GetIDStr(index), QStringLiteral("COPPER")) << index;
    for (const char* key : {"PipeCircSerieID", "PipeDistSupplySerieID", "PipeDistReturnSerieID"})
        EXPECT_EQ(Profile(key), QStringLiteral("COPPER")) << key;
    // The default cannot be hidden, and is the default already.
    ClickCheckBox(Series("COPPER"), false);
    EXPECT_FALSE(Series("COPPER")->IsHidden());
    Choose(Series("COPPER"));
    EXPECT_FALSE(button->isEnabled());
    dialog.GetpButton(IDCANCEL)->click();
    // A new default does not count as a change either: Cancel takes it back without asking.
    EXPECT_TRUE(m_Services.Asked.empty());
    EXPECT_EQ(m_pTech->GetDefaultPipeSerieID(), QStringLiteral("STEEL_GEN"));
    EXPECT_EQ(params->GetIDStr(CPrjParams::PipeCircSerieID), QStringLiteral("STEEL_GEN"));
}

TEST_F(CustPipeTest, CancelAsksOnlyAfterAChangeAndPutsThePipeTableBack)
{
    CTable* own = AddUserSeries(QStringLiteral("Own"), "OWN_20");
    UseInNetwork(Pipe("OWN_20"));
    // Renaming and hiding: back without asking.
    {
        CDlgCustPipe& dialog = Open();
        Item(own)->setText(0, QStringLiteral("Renamed"));
        Deliver();
        ClickCheckBox(Series("PEX_S5"), false);
        // Makes sure the hiding took effect, or finding the series shown after Cancel would prove
        // nothing.
        ASSERT_TRUE(Series("PEX_S5")->IsHidden());
        dialog.GetpButton(IDCANCEL)->click();
        EXPECT_TRUE(m_Services.Asked.empty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(Series("PEX_S5")->IsHidden());
        ASSERT_TRUE(Series(own->GetID().toLatin1().constData()));
        own = Series(own->GetID().toLatin1().constData());
        EXPECT_EQ(own->GetName(), QStringLiteral("Own"));
    }
    // A value change: asked; No stays, Yes restores and the network finds its pipe again.
    CDlgCustPipe& dialog = Open();
    Choose(own);
    ChoosePipe(0);
    // Kept as a number, since the pipe itself is about to change and Cancel is measured against
    // this value.
    const double di = Pipe("OWN_20")->GetDi();
    Type(CDlgCustPipe::IDC_EDIT_DI, FormatDouble(ConvertSIToUser(PHYS_DIAMETER, 0.05), 4, 0, true));
    ASSERT_DOUBLE_EQ(Pipe("OWN_20")->GetDi(), 0.05);
    m_Services.Answers[21535] = IDNO;
    // With No, reject() must return with the dialog open and the new value still in place, so the
    // second call is asked again and can restore.
    dialog.reject();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21535});
    EXPECT_TRUE(dialog.isVisible());
    m_Services.Answers[21535] = IDYES;
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(Pipe("OWN_20")->GetDi(), di);
    auto* hm = dynamic_cast<CDS_HydroMod*>(m_Project.GetTable(QStringLiteral("PIPING_TAB"))->GetChildren().At(0));
    ASSERT_TRUE(hm);
    // Compared with a new lookup: the reference must lead to the pipe now in the database, not to
    // an object from before the restore.
    EXPECT_EQ(hm->GetpCircuitPipe()->GetpPipe(), Pipe("OWN_20"));
}

TEST_F(CustPipeTest, TheMenusOfferWhatTheSeriesAndPipeAllow)
{
    CTable* own = AddUserSeries(QStringLiteral("Own"), "OWN_20");
    CDlgCustPipe& dialog = Open();
    // Writes a menu as its command numbers in order, with a minus behind a disabled one: "9953-
    // 9955" means 9953 is greyed and 9955 can be chosen.
    const auto entries = [](const QMenu& menu) {
        QStringList out;
        for (const QAction* a : menu.actions())
            out << QString::number(a->data().toInt()) + (a->isEnabled() ? QString() : QStringLiteral("-"));
        return out.join(u' ');
    };
    struct Case {
        CTable* series;
        const char* expected;
    };
    // STEEL_GEN: fixed, the default and always shown; COPPER fixed; the user's series.
    for (const Case& c : {Case{Series("STEEL_GEN"), "9953- 9955"}, Case{Series("COPPER"), "9952 9953 9955"},
                          Case{own, "9950 9952 9953- 9954 9955"}}) {
        SCOPED_TRACE(c.expected);
        Choose(c.series);
        QMenu menu;
        dialog.BuildSeriesMenu(menu);
        EXPECT_EQ(entries(menu), QString::fromLatin1(c.expected));
    }
    // The loop ended on the user's series with no pipe chosen yet, so only 9942 is offered.
    // Choosing a pipe adds 9940 and 9941.
    QMenu pipes;
    dialog.BuildPipeMenu(pipes);
    EXPECT_EQ(entries(pipes), QStringLiteral("9942"));
    ChoosePipe(0);
    QMenu pipe;
    dialog.BuildPipeMenu(pipe);
    EXPECT_EQ(entries(pipe), QStringLiteral("9940 9941 9942"));
    EXPECT_EQ(pipe.actions().front()->text(), QStringLiteral("Edit pipe name"));
}

TEST_F(CustPipeTest, TheExportWritesTheShownSeriesThatTheTextReaderReadsBack)
{
    AddUserSeries(QStringLiteral("Own"), "OWN_20");
    CDlgCustPipe& dialog = Open();
    ClickCheckBox(Series("PEX_S5"), false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name is given with .dat, but the export is expected under .txt: the dialog replaces the
    // extension.
    ASSERT_TRUE(dialog.ExportText(dir.filePath(QStringLiteral("pipes.dat"))));
    QFile file(dir.filePath(QStringLiteral("pipes.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xff\xfe"));
    CDataBase back;
    ASSERT_TRUE(back.Init());
    // An empty database needs its pipe table before the text is read, so that the exported series
    // have a place to go.
    ASSERT_TRUE(GetPipeTable(&back, true));
    CBinIStream in(bytes);
    int line = 0;
    back.ReadTextObjects(in, line);
    ResolvePipeTable(&back);
    auto* pipe = dynamic_cast<CDB_Pipe*>(back.Get(QStringLiteral("OWN_20")).MP);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->GetRawName(), QStringLiteral("Own 20"));
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the text has to carry the
    // diameter at almost full precision.
    EXPECT_DOUBLE_EQ(pipe->GetDi(), Pipe("OWN_20")->GetDi());
    EXPECT_TRUE(back.Get(QStringLiteral("COPPER_22")).MP);
    EXPECT_FALSE(back.Get(QStringLiteral("PEX_S5")).MP);
    // STEEL_GEN, COPPER and the user's series; the hidden PEX_S5 is left out.
    EXPECT_EQ(GetPipeTable(&back, false)->GetItemCount(), 3);
    // A folder that is not there: refused, nothing written.
    EXPECT_FALSE(dialog.ExportText(dir.filePath(QStringLiteral("missing/pipes.txt"))));
}

TEST_F(CustPipeTest, TheEditorRendersItsTreeListAndValues)
{
    CDlgCustPipe& dialog = Open();
    Choose(Series("STEEL_GEN"));
    ChoosePipe(2);
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Kept only for looking at. The result is not checked, so a folder that cannot be written does
    // not fail the test.
    image.save(QStringLiteral("/tmp/dlgcustpipe.png"));
    // The tree stands left of the list, the values right of it, the export button hidden.
    EXPECT_LT(dialog.GetpTree()->geometry().right(), dialog.GetpList()->geometry().left());
    EXPECT_LT(dialog.GetpList()->geometry().right(), dialog.GetpEdit(CDlgCustPipe::IDC_EDIT_DI)->geometry().left());
    EXPECT_FALSE(dialog.GetpButton(CDlgCustPipe::IDC_BUTTON_EXPORT)->isVisible());
    EXPECT_FALSE(Item(Series("STEEL_GEN"))->icon(0).isNull());
}

} // namespace
