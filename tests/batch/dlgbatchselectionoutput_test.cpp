// The batch selection output on its real window, offscreen, with a handler of the tests' own:
// the context menu for each state of the batch, the commands it runs, the keys, and the
// clipboard both ways.
#include "output_support.h"

#include "batch/output/dlgbatchselectionoutput.h"
#include "core/data.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>

using namespace DlgOutputHelper;

namespace {

using BSOutput = CDlgBatchSelectionOutput;

// Answers what a test sets and records what it hears.
class BatchHandler : public BSOutput::IBSNotificationHandler {
public:
    // Clicks and edit mode changes leave no entry in heard, so the tests can compare that list
    // exactly without counting them.
    void OnCellClicked(int, int, int) override {}
    void OnCellDblClicked(int, int, int) override {}
    void OnEditModeChanged(int, int, int, qint32) override {}
    void OnClearAll() override { heard.push_back("clear all"); }
    void OnClearResults() override { heard.push_back("clear results"); }
    void OnPasteDone() override { heard.push_back("paste"); }
    void OnRowsDeleted(qint32, qint32) override { heard.push_back("rows deleted"); }
    // Hands over a copy of the list the test has filled. It starts empty, which gives a menu
    // without column submenus.
    void GetOptionalColumns(BSOutput::ColumnMenuList* list) override { *list = columns; }
    void OnAddColumn(qint32 id) override { heard.push_back("add " + std::to_string(id)); }
    void OnRemoveColumn(qint32 id) override { heard.push_back("remove " + std::to_string(id)); }
    // The answer decides whether the output goes on with the key: with false the Delete key leaves
    // the cells as they are, with true it clears them.
    bool OnKeyDown(qint32) override { return keyAnswer; }
    void GetInputState(bool* rows, bool* valid) override { *rows = inputRows, *valid = allValid; }
    void GetResultState(bool* shown, bool* done) override { *shown = results, *done = validated; }
    // One flag drives all three answers, so the product pointer is null exactly when neither sheet
    // is offered.
    void GetProductSheetInfo(qint32, qint32, bool* quick, bool* full, CData** product, qint32* kind) override
    {
        *quick = *full = sheets;
        *product = sheets ? &productRecord : nullptr;
        *kind = 0;
    }
    void OnSelectionCleared(qint32 c1, qint32 c2, qint32 r1, qint32 r2) override
    {
        // The four numbers are joined without separators, columns first: "cleared 1211" means
        // columns 1 to 2 and rows 1 to 1. This stays readable as long as the tests use one-digit
        // positions.
        heard.push_back("cleared " + std::to_string(c1) + std::to_string(c2) + std::to_string(r1) + std::to_string(r2));
    }
    void OnEditResult(qint32 row) override { heard.push_back("edit result " + std::to_string(row)); }
    // The comma operator records the call first and then returns true as the answer.
    bool OnSuggest() override { return heard.push_back("suggest"), true; }
    bool OnValidate() override { return heard.push_back("validate"), true; }

    // The defaults describe a batch with valid input rows, no results and no product sheets. A
    // test changes just the flags its case is about, before it builds the menu.
    bool keyAnswer = true, inputRows = true, allValid = true, results = false, validated = false, sheets = false;
    BSOutput::ColumnMenuList columns;
    std::vector<std::string> heard;
    // The record lives inside the handler, so the pointer given out by GetProductSheetInfo is good
    // for as long as the handler exists.
    CData productRecord{nullptr, QStringLiteral("PROD_ID")};
};

// Kind 11 shown: input columns 1..3 (text; pasted, copied, edited, block-selected) under one
// header row, data rows as asked, the empty input row, the handler registered for everything.
struct BatchGrid {
    // The order of the steps matters. The kind has to be shown first, because before that there is
    // no container to take columns or rows. The handler is registered after the rows are in, so
    // nothing done while filling the grid ends up in heard.
    explicit BatchGrid(int rows = 2)
    {
        EXPECT_TRUE(output.OnInitDialog());
        output.resize(700, 300);
        output.show();
        EXPECT_TRUE(output.ShowOutput(11, true));
        // The kind argument -1 in these calls stands for the output currently shown, here kind 11.
        for (qint32 id = 1; id <= 3; ++id) {
            CColumnDef def = OutputColumn(CK_TEXT);
            def.m_bPaste = def.m_bCopy = def.m_bEditable = def.m_bBlockSelect = true;
            output.AddHeaderColumn(id, def, -1);
            output.AddDataColumn(id, def, -1);
        }
        output.SetHeaderRowCount(1, -1);
        for (qint32 id = 1; id <= 3; ++id)
            output.SetHeaderText(id, 1, QStringLiteral("Input %1").arg(id), -1.0, false, -1);
        output.SetEmptyRowAtEnd(true, -1);
        output.EnableBlockSelection(true, 1, 0, -1);
        for (int r = 1; r <= rows; ++r) {
            // Row r gets "Réf r" in column 1 and r * 10 in column 2, so row 2 reads "Réf 2" and
            // "20". Column 3 gets no text. The accent is there for the encoding check of the copy
            // test.
            CMessageBase message;
            message.SetText(1, QStringLiteral("Réf %1").arg(r), true);
            message.SetText(2, QStringLiteral("%1").arg(r * 10), true);
            Grid()->AddMessageRow(&message, nullptr, -1, false);
        }
        EXPECT_TRUE(output.RegisterBatchHandler(&handler, BSOutput::BE_ALL, -1));
        // The clipboard belongs to the whole application. Setting a known text here keeps a test
        // from starting with whatever the one before it left behind.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QApplication::processEvents();
    }
    CDlgOutputSpreadContainer* Grid() { return output.GetContainer(11); }
    int Col(qint32 id)
    {
        // Starts at 0 so that the result is defined even if the lookup writes nothing.
        int col = 0;
        Grid()->GetColumnIndex(id, &col);
        return col;
    }
    // A right click on the cell (data row 0: the header row), then the menu as prepared.
    std::unique_ptr<QMenu> MenuAt(qint32 columnId, int dataRow)
    {
        // The click is written straight into the output's state instead of being sent as a mouse
        // event. It stays there after the menu is built, so a later OnCommand, such as Paste,
        // still works on this cell.
        BSOutput::_sOutputState* state = output.GetOutputState(-1);
        state->iClickedColumn = columnId;
        // Turns the data row into a sheet row: 0 lands on the last header row, 1 on the first data
        // row below it.
        state->iClickedRow = Grid()->LastHeaderRow() + dataRow;
        QRect cell;
        EXPECT_TRUE(SSGetCellRect(Grid()->GetSheet(), Col(columnId), state->iClickedRow, &cell));
        // The cell's rectangle is in the sheet's coordinates, while the click point is kept in
        // those of the container around it, hence the mapping.
        state->ptClicked = Grid()->GetSheet()->mapTo(Grid(), cell.center());
        return output.CreateContextMenu();
    }
    // A failed ASSERT_TRUE returns from this helper alone; the calling test records the failure
    // and runs on.
    void Select(qint32 c1, int r1, qint32 c2, int r2) { ASSERT_TRUE(output.SetSelection(c1, r1, c2, r2, -1)); }

    // Declared ahead of the output, so the texts exist before the output is constructed and go
    // away after it.
    ShippedTexts texts;
    BSOutput output;
    BatchHandler handler;
};

// Collects the command numbers of the top-level actions that carry data. Actions without data,
// such as plain separators, are left out. Being a set, it tells whether a command is present but
// not how often.
std::set<int> MenuItems(QMenu* menu)
{
    std::set<int> ids;
    for (QAction* action : menu->actions())
        if (action->data().isValid())
            ids.insert(action->data().toInt());
    return ids;
}

// Gives false both for a disabled item and for one that is not in the menu, so a caller that needs
// to tell them apart has to check MenuItems as well.
bool ItemEnabled(QMenu* menu, int id)
{
    for (QAction* action : menu->actions())
        if (action->data().toInt() == id)
            return action->isEnabled();
    return false;
}

// The index counts submenus alone, skipping plain actions, and null comes back past the last one.
// The submenu belongs to the menu passed in, so the pointer must not be used after that menu is
// gone.
QMenu* SubMenu(QMenu* menu, int index)
{
    std::vector<QMenu*> menus;
    for (QAction* action : menu->actions())
        if (action->menu())
            menus.push_back(action->menu());
    return index < int(menus.size()) ? menus[size_t(index)] : nullptr;
}

} // namespace

// Until ShowOutput has run, -1 resolves to no kind at all: container, state and menu are null and
// the current output is -1. Showing kind 12 then makes -1 mean that kind.
TEST(BatchOutput, NoGridUntilAKindShowsItsIndex)
{
    ShippedTexts texts;
    BSOutput output;
    ASSERT_TRUE(output.OnInitDialog());
    EXPECT_EQ(output.GetContainer(-1), nullptr);
    EXPECT_EQ(output.GetOutputState(-1), nullptr);
    EXPECT_EQ(output.CreateContextMenu(), nullptr);
    EXPECT_EQ(output.GetCurrentOutput(), -1);
    ASSERT_TRUE(output.ShowOutput(12, true));
    EXPECT_NE(output.GetOutputState(-1), nullptr);
    EXPECT_EQ(output.GetCurrentOutput(), 12);
    // The button is 20 high and centred in the strip above the grid, which ends at kGridTop. It
    // spans x from 4 up to 84, and the second button starts at 91, which leaves a gap of 7.
    EXPECT_EQ(output.FindButton(BSOutput::BN_CLEARALL)->GetWnd()->geometry(), QRect(4, (CDlgOutput::kGridTop - 20) / 2, 80, 20));
    EXPECT_EQ(output.FindButton(BSOutput::BN_CLEARRESULTS)->GetWnd()->x(), 91);
}

TEST(BatchOutput, TheMenuFollowsTheInputState)
{
    // Both lists name items by presence. Whether an item can be used is checked separately, after
    // the loops over present and absent.
    struct Case {
        const char* what;
        int rows;
        qint32 column;
        int dataRow;
        std::set<int> present, absent;
    } cases[] = {
        {"header cell", 2, 1, 0, {BSOutput::ID_SELECTALL, BSOutput::ID_CLEARALL, BSOutput::ID_SUGGEST, BSOutput::ID_VALIDATE},
         {BSOutput::ID_PASTE, BSOutput::ID_INSERTROWS, BSOutput::ID_EDITRESULT, BSOutput::ID_CLEARRESULTS}},
        {"data cell", 2, 1, 1, {BSOutput::ID_PASTE, BSOutput::ID_CLEARALL}, {BSOutput::ID_COPY, BSOutput::ID_INSERTROWS}},
        {"one data row", 1, 1, 1, {BSOutput::ID_PASTE}, {BSOutput::ID_CLEARALL, BSOutput::ID_INSERTROWS}},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case keeps the click and the handler's flags of one case out of
        // the next.
        BatchGrid g(c.rows);
        const std::unique_ptr<QMenu> menu = g.MenuAt(c.column, c.dataRow);
        ASSERT_NE(menu, nullptr);
        const std::set<int> items = MenuItems(menu.get());
        for (int id : c.present)
            EXPECT_TRUE(items.count(id)) << c.what << " " << id;
        for (int id : c.absent)
            EXPECT_FALSE(items.count(id)) << c.what << " " << id;
        // Follows from the handler's default answers: valid input rows allow Suggest, and without
        // results there is nothing to validate.
        EXPECT_TRUE(ItemEnabled(menu.get(), BSOutput::ID_SUGGEST)) << c.what;
        EXPECT_FALSE(ItemEnabled(menu.get(), BSOutput::ID_VALIDATE)) << c.what;
    }
}

TEST(BatchOutput, TheMenuFollowsTheResultState)
{
    // Both cases have results on show. They differ in whether the handler reports them as
    // validated already, and that turns Validate off.
    struct Case {
        const char* what;
        bool validated;
        bool validateEnabled;
    } cases[] = {{"results shown", false, true}, {"after Validate", true, false}};
    for (const Case& c : cases) {
        BatchGrid g;
        g.handler.results = true;
        g.handler.validated = c.validated;
        // The batch dialog clears editing while results are shown.
        g.output.GetOutputState(-1)->bEditable = false;
        // With one cell selected, Edit and Delete would normally be in the menu, as the selection
        // test shows. Their absence below is therefore down to the results and the editing
        // switched off, not to a missing selection.
        g.Select(1, 1, 1, 1);
        const std::unique_ptr<QMenu> menu = g.MenuAt(1, 1);
        const std::set<int> items = MenuItems(menu.get());
        for (int id : {BSOutput::ID_EDIT, BSOutput::ID_DELETEROWS, BSOutput::ID_PASTE, BSOutput::ID_DELETE, BSOutput::ID_INSERTROWS})
            EXPECT_FALSE(items.count(id)) << c.what << " " << id;
        for (int id : {BSOutput::ID_EDITRESULT, BSOutput::ID_CLEARRESULTS, BSOutput::ID_SUGGEST, BSOutput::ID_VALIDATE,
                       BSOutput::ID_COPY})
            EXPECT_TRUE(items.count(id)) << c.what << " " << id;
        // Suggest is in the menu but disabled. The presence check above is what separates this
        // from a missing item.
        EXPECT_FALSE(ItemEnabled(menu.get(), BSOutput::ID_SUGGEST)) << c.what;
        EXPECT_EQ(ItemEnabled(menu.get(), BSOutput::ID_VALIDATE), c.validateEnabled) << c.what;
    }
}

TEST(BatchOutput, TheMenuFollowsTheSelection)
{
    // c2 and r2 are the far corner of a selection that starts at column 1, row 1. The flags sheets
    // and edit say whether those items are expected for it.
    struct Case {
        const char* what;
        qint32 c2;
        int r2;
        bool sheets, edit;
    } cases[] = {{"one cell", 1, 1, true, true}, {"two cells", 2, 1, false, false}, {"two rows", 1, 2, false, false}};
    for (const Case& c : cases) {
        BatchGrid g;
        // The handler offers the sheets in all three cases, so the selection alone decides whether
        // the items appear.
        g.handler.sheets = true;
        g.Select(1, 1, c.c2, c.r2);
        const std::unique_ptr<QMenu> menu = g.MenuAt(1, 1);
        const std::set<int> items = MenuItems(menu.get());
        EXPECT_EQ(items.count(BSOutput::ID_QUICKREFSHEET) == 1, c.sheets) << c.what;
        EXPECT_EQ(items.count(BSOutput::ID_FULLCATSHEET) == 1, c.sheets) << c.what;
        EXPECT_EQ(items.count(BSOutput::ID_EDIT) == 1, c.edit) << c.what;
        EXPECT_TRUE(items.count(BSOutput::ID_COPY)) << c.what;
        EXPECT_TRUE(items.count(BSOutput::ID_DELETE)) << c.what;
        // Edit result needs a selection within one row. Two cells side by side still reach the
        // handler once, while two rows reach it not at all. Building the menu beforehand records
        // nothing, so the count is that of this command.
        g.output.OnCommand(BSOutput::ID_EDITRESULT);
        EXPECT_EQ(g.handler.heard.size(), c.r2 == 1 ? 1u : 0u) << c.what;
    }
}

TEST(BatchOutput, TheColumnSubmenusComeFromTheHandlersList)
{
    BatchGrid g;
    EXPECT_EQ(SubMenu(g.MenuAt(1, 1).get(), 0), nullptr); // an empty list: no submenus
    // The keys give the order in the menu. The entries are a caption, a shown column with id 12, a
    // separator and a hidden column with id 13.
    g.handler.columns[1] = {-1, QStringLiteral("Results"), false, false, false};
    g.handler.columns[2] = {12, QStringLiteral("Kvs"), true, true, false};
    g.handler.columns[3] = {-1, QString(), false, false, true};
    g.handler.columns[4] = {13, QStringLiteral("Dp"), false, true, false};
    // The menu is kept in a variable because the submenus read below belong to it.
    const std::unique_ptr<QMenu> menu = g.MenuAt(1, 1);
    QMenu* add = SubMenu(menu.get(), 0);
    QMenu* remove = SubMenu(menu.get(), 1);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    const QList<QAction*> items = add->actions();
    // Six items: "Add all columns" and its separator, followed by the four entries of the
    // handler's list.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Add all columns"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Results"));
    EXPECT_FALSE(items[2]->isEnabled()); // a caption
    EXPECT_FALSE(items[3]->isEnabled()); // Kvs is shown: nothing to add
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_TRUE(items[5]->isEnabled()); // Dp is hidden
    // The item's data is a command number and not the column id. The id 13 reaches the handler
    // when the item is triggered, as "add 13" below.
    EXPECT_EQ(items[5]->data().toInt(), 8905);
    // The remove submenu has the same positions with the enabling turned round: Kvs at 3 is shown
    // and can go, Dp at 5 is hidden already.
    EXPECT_TRUE(remove->actions()[3]->isEnabled());
    EXPECT_FALSE(remove->actions()[5]->isEnabled());
    // "Add all columns" reports the id -1 instead of calling the handler once per column.
    items[0]->trigger();
    items[5]->trigger();
    remove->actions()[3]->trigger();
    EXPECT_EQ(g.handler.heard, (std::vector<std::string>{"add -1", "add 13", "remove 12"}));
}

TEST(BatchOutput, DeleteRunsOnlyWhenTheHandlerLetsTheKeyThroughAndCtrlXDoesNothing)
{
    BatchGrid g;
    g.Select(1, 1, 2, 1);
    // With the handler refusing the key, Delete has to leave the cell texts alone and report
    // nothing.
    g.handler.keyAnswer = false;
    g.output.OnGridKeyDown(11, 46);
    // Clipboard key 2 is the cut key; 1 copies and 3 pastes in the tests below.
    g.output.OnClipboardKey(11, 2);
    EXPECT_TRUE(g.handler.heard.empty());
    EXPECT_EQ(g.Grid()->GetSheet()->GetCellText(g.Col(1), g.Grid()->LastHeaderRow() + 1), QStringLiteral("Réf 1"));
    g.handler.keyAnswer = true;
    g.output.OnGridKeyDown(11, 46);
    // Columns 1 to 2 of data row 1 were cleared and reported in a single call. No "rows deleted"
    // follows: Delete empties the cells and keeps the row.
    EXPECT_EQ(g.handler.heard, (std::vector<std::string>{"cleared 1211"}));
    EXPECT_EQ(g.Grid()->GetSheet()->GetCellText(g.Col(1), g.Grid()->LastHeaderRow() + 1), QString());
}

TEST(BatchOutput, CopyPutsTabTextAndTheUtf8SpreadsheetDocumentOnTheClipboard)
{
    BatchGrid g;
    g.Select(1, 1, 2, 2);
    g.output.OnClipboardKey(11, 1);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Tabs part the columns and CR LF the rows, with no line end after the last row.
    EXPECT_EQ(data->text(), QStringLiteral("Réf 1\t10\r\nRéf 2\t20"));
    // If the format were missing, this would be an empty array and the comparison of the values
    // below would fail.
    const QByteArray bytes = data->data(QString::fromLatin1(BSOutput::kXmlSpreadsheetMime));
    // A reader of the document finds the same values in the same cells, accents intact.
    QXmlStreamReader reader(bytes);
    QStringList values;
    // atEnd also becomes true when the reader hits an error, so malformed XML ends the loop too.
    // The hasError check afterwards tells the two endings apart.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Data"))
            values.append(reader.readElementText());
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The values come in document order, row by row, which is why "10" stands between the two
    // references.
    EXPECT_EQ(values, QStringList({QStringLiteral("Réf 1"), QStringLiteral("10"), QStringLiteral("Réf 2"),
                                   QStringLiteral("20")}));
}

TEST(BatchOutput, PasteFillsTheClickedCellTellsTheHandlerAndRefusesTooLargeTexts)
{
    BatchGrid g;
    // Switched off on purpose, so that finding it enabled after the paste shows that the paste
    // switched it on.
    g.output.EnableButton(BSOutput::BN_CLEARALL, false, -1);
    QApplication::clipboard()->setText(QStringLiteral("x\ty\r\n"));
    // Called for the clicked cell it leaves behind, column 2 in data row 2; the returned menu is
    // dropped at once.
    g.MenuAt(2, 2);
    g.output.OnCommand(BSOutput::ID_PASTE);
    // The paste starts at the clicked cell, so "x" goes to column 2 and "y" to column 3. The
    // closing line end does not count as a further row.
    EXPECT_EQ(g.Grid()->GetSheet()->GetCellText(g.Col(3), g.Grid()->LastHeaderRow() + 2), QStringLiteral("y"));
    EXPECT_EQ(g.handler.heard, (std::vector<std::string>{"paste"}));
    EXPECT_TRUE(g.output.FindButton(BSOutput::BN_CLEARALL)->IsEnabled());

    // One row more than the limit. The text is refused as a whole: the grid keeps its two rows and
    // the handler hears of no second paste.
    QApplication::clipboard()->setText(QStringLiteral("1\n").repeated(CDlgOutputSpreadContainer::kMaxPasteRows + 1));
    g.output.OnCommand(BSOutput::ID_PASTE);
    EXPECT_EQ(g.Grid()->GetRowCount(), 2);
    EXPECT_EQ(g.handler.heard.size(), 1u);
    // Ctrl+V without a selection pastes nothing.
    QApplication::clipboard()->setText(QStringLiteral("k"));
    g.output.OnClipboardKey(11, 3);
    EXPECT_EQ(g.handler.heard.size(), 1u);
    // Without text on the clipboard nothing happens.
    QApplication::clipboard()->clear();
    g.output.OnCommand(BSOutput::ID_PASTE);
    EXPECT_EQ(g.handler.heard.size(), 1u);
}

TEST(BatchOutput, ClearAllAndTheCommandsOfTheHandlerAreForwarded)
{
    BatchGrid g;
    // Sent as a real mouse click, so the path from the button to the output is covered too. The
    // rows go, the button switches itself off and the handler is told.
    QTest::mouseClick(g.output.FindButton(BSOutput::BN_CLEARALL)->GetWnd(), Qt::LeftButton);
    EXPECT_EQ(g.Grid()->GetRowCount(), 0);
    EXPECT_FALSE(g.output.FindButton(BSOutput::BN_CLEARALL)->IsEnabled());
    g.output.OnCommand(BSOutput::ID_CLEARRESULTS);
    g.output.OnCommand(BSOutput::ID_SUGGEST);
    g.output.OnCommand(BSOutput::ID_VALIDATE);
    g.output.OnCommand(BSOutput::ID_INSERTROWS);
    // Insert rows was run as well but leaves no entry, so the list holds the button click and
    // three commands.
    EXPECT_EQ(g.handler.heard, (std::vector<std::string>{"clear all", "clear results", "suggest", "validate"}));
    EXPECT_FALSE(g.output.FindButton(BSOutput::BN_CLEARRESULTS)->IsEnabled());
}

TEST_F(OutputFrameTest, TheBatchFacadeBindsToTheSecondTabAndWorksOnceAKindShowsItsGrid)
{
    // Created without being given an output; it finds the one on the batch tab of the frame by
    // itself.
    BSOutput::CBSInterface facade;
    auto* output = qobject_cast<BSOutput*>(m_Frame->GetToolsPane()->GetToolPage(CToolsDockablePane::TabBatch));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(facade.GetpDlgOutput(), output);
    BatchHandler handler;
    // No kind has shown its grid: the batch operations are refused.
    EXPECT_FALSE(facade.RegisterNotificationHandler(&handler, BSOutput::BE_ALL));
    EXPECT_FALSE(facade.EnableEditing(false));
    // From here on kind 14 has a container and a state, so the calls refused above now succeed.
    ASSERT_TRUE(output->ShowOutput(14, true));
    ASSERT_TRUE(facade.RegisterNotificationHandler(&handler, BSOutput::BE_ALL));
    ASSERT_TRUE(facade.EnableEditing(false));
    EXPECT_FALSE(output->GetOutputState(14)->bEditable);
    ASSERT_TRUE(facade.AddDataColumn(1, OutputColumn(CK_TEXT)));
    BSOutput::CBSMessage* message = facade.GetMessage();
    ASSERT_NE(message, nullptr);
    message->SetText(1, QStringLiteral("row"), true);
    // Row -1 appends: the grid has no rows yet and holds one afterwards.
    EXPECT_TRUE(message->SendToRow(-1, false));
    int rows = 0;
    ASSERT_TRUE(facade.GetRowCount(&rows));
    EXPECT_EQ(rows, 1);
    facade.EnableButton(BSOutput::BN_CLEARALL, true);
    output->OnButtonClicked(BSOutput::BN_CLEARALL, 1);
    EXPECT_EQ(handler.heard, (std::vector<std::string>{"clear all"}));
    // After this the Suggest command below finds no handler and the count stays at 1. The handler
    // is a local object, so it must be unregistered before the test ends.
    ASSERT_TRUE(facade.UnregisterNotificationHandler(&handler));
    output->OnCommand(BSOutput::ID_SUGGEST);
    EXPECT_EQ(handler.heard.size(), 1u);
    // A reset gives editing back.
    ASSERT_TRUE(facade.Reset());
    EXPECT_TRUE(output->GetOutputState(14)->bEditable);
}

namespace {

// Records the documentation requests that reach it.
class DocumentationListener : public QWidget {
public:
    using QWidget::QWidget;
    bool event(QEvent* e) override
    {
        // The message number is tested before the payload is touched, because the static cast does
        // not check the type. A missing payload is recorded as an empty string, and other events
        // go on to QWidget.
        if (const CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_DISPLAYDOCUMENTATION) {
            const auto id = std::static_pointer_cast<QString>(m->Payload());
            requests.push_back({m->WParam(), id ? *id : QString()});
            return true;
        }
        return QWidget::event(e);
    }
    // The message's WParam with the product ID sent along.
    std::vector<std::pair<quintptr, QString>> requests;
};

} // namespace

TEST_F(OutputFrameTest, ASheetCommandPostsTheProductsIdToTheFrameAndForgetsTheProduct)
{
    auto* output = qobject_cast<BSOutput*>(m_Frame->GetToolsPane()->GetToolPage(CToolsDockablePane::TabBatch));
    ASSERT_TRUE(output->ShowOutput(11, true));
    CColumnDef def = OutputColumn(CK_TEXT);
    // The column has to allow block selection for SetSelection further down; the menu is then
    // built for that one selected cell.
    def.m_bBlockSelect = def.m_bCopy = true;
    ASSERT_TRUE(output->AddDataColumn(1, def, -1));
    CMessageBase message;
    message.SetText(1, QStringLiteral("row"), true);
    ASSERT_TRUE(output->GetContainer(-1)->AddMessageRow(&message, nullptr, -1, false));
    ASSERT_TRUE(output->EnableBlockSelection(true, 1, 0, -1));
    ASSERT_TRUE(output->SetSelection(1, 1, 1, 1, -1));
    BatchHandler handler;
    handler.sheets = true;
    ASSERT_TRUE(output->RegisterBatchHandler(&handler, BSOutput::BE_ALL, -1));
    // Made a child of the frame, which also deletes it.
    auto* listener = new DocumentationListener(m_Frame.get());

    const std::unique_ptr<QMenu> menu = output->CreateContextMenu();
    // Building the menu is what asks the handler for the product and stores it in the state; the
    // sheet commands use that stored pointer later.
    EXPECT_EQ(output->GetOutputState(-1)->pSheetProduct, &handler.productRecord);
    output->OnCommand(BSOutput::ID_FULLCATSHEET);
    EXPECT_EQ(output->GetOutputState(-1)->pSheetProduct, nullptr);
    EXPECT_TRUE(listener->requests.empty()); // queued
    // Delivers the posted message. The state has dropped the product before this, so the ID must
    // already travel with the message.
    QApplication::processEvents();
    ASSERT_EQ(listener->requests.size(), 1u);
    EXPECT_EQ(listener->requests[0].first, 1u);
    EXPECT_EQ(listener->requests[0].second, QStringLiteral("PROD_ID"));
    // Forgotten: a second request does nothing.
    output->OnCommand(BSOutput::ID_QUICKREFSHEET);
    QApplication::processEvents();
    EXPECT_EQ(listener->requests.size(), 1u);
    // The output belongs to the frame and outlives the local handler, so the handler is taken off
    // before it goes out of scope.
    output->UnregisterBatchHandler(&handler, -1);
}
