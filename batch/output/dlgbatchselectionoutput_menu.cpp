// The batch output's context menu, made in code and prepared for the state of the batch: the
// items kept or removed by the tables of the grid and of the handler's answers, Suggest and
// Validate always there but enabled only when they can run, the column submenus from the
// handler's optional columns.
#include "batch/output/dlgbatchselectionoutput.h"

#include "app/mainframe.h"
#include "core/appservices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace {

constexpr int kIdsAddColumn = 23896;
constexpr int kIdsRemoveColumn = 23897;
constexpr int kIdsAddAllColumns = 23988;
constexpr int kIdsRemoveAllColumns = 23989;

// The main menu's items in their order (0: a separator) with the ids of their texts.
struct BatchMenuItem {
    int command;
    int textId;
};
// Every item is created first, and PrepareMainMenu then takes out what does not fit. A new item
// therefore needs a row in its table as well, or it always shows, and a case in OnCommand.
constexpr BatchMenuItem kBatchMenuItems[] = {
    {CDlgBatchSelectionOutput::ID_COPY, 23881},       {CDlgBatchSelectionOutput::ID_PASTE, 23882},
    {CDlgBatchSelectionOutput::ID_DELETE, 23923},     {0, 0},
    {CDlgBatchSelectionOutput::ID_EDIT, 24022},       {CDlgBatchSelectionOutput::ID_DELETEROWS, 24640},
    {CDlgBatchSelectionOutput::ID_INSERTROWS, 24641}, {CDlgBatchSelectionOutput::ID_SELECTALL, 22062},
    {CDlgBatchSelectionOutput::ID_CLEARALL, 23883},   {0, 0},
    {CDlgBatchSelectionOutput::ID_SUGGEST, 24024},    {CDlgBatchSelectionOutput::ID_VALIDATE, 24025},
    {CDlgBatchSelectionOutput::ID_EDITRESULT, 24023}, {CDlgBatchSelectionOutput::ID_CLEARRESULTS, 23922},
    {0, 0},
    {CDlgBatchSelectionOutput::ID_QUICKREFSHEET, 24026}, {CDlgBatchSelectionOutput::ID_FULLCATSHEET, 24027},
    {0, 0},
};

// The short text of a string: after its last newline, the whole string without one.
QString ShortText(int textId)
{
    const QString text = AppServices().LoadLocalizedString(textId);
    // For a text made of a prompt, a newline and the word Copy, this gives Copy; a text ending in
    // a newline gives an empty string.
    const qsizetype newline = text.lastIndexOf(u'\n');
    return newline < 0 ? text : text.mid(newline + 1);
}

QAction* MenuAction(QMenu* menu, int command)
{
    // Searches this menu only, not its submenus. Separators and submenu titles have no data and
    // read as 0, so 0 is no id to look for.
    for (QAction* action : menu->actions())
        if (action->data().toInt() == command)
            return action;
    return nullptr;
}

} // namespace

// What the main menu's tables read, gathered once.
struct CDlgBatchSelectionOutput::sMenuFacts {
    // These defaults stand when no handler answers, so the items that need input, results or a
    // sheet are then removed or disabled.
    bool inputRows = false, allValid = false, results = false, validated = false;
    bool selection = false, singleCell = false;
    qint32 col1 = -1, col2 = -1;
    int row1 = -1, row2 = -1;
    bool quickRef = false, fullCat = false;
};

void CDlgBatchSelectionOutput::SetCommandEnabled(QAction* action, bool enabled)
{
    if (!action)
        return;
    action->setEnabled(enabled);
    // The main frame keeps its own record of disabled commands under the same ids; it is brought
    // in step with the item here.
    if (CMainFrame* frame = GetMainFrame()) {
        const unsigned id = action->data().toUInt();
        if (enabled)
            frame->EnableCommand(id);
        else if (!frame->IsCommandDisabled(id))
            frame->DisableCommand(id);
    }
}

std::unique_ptr<QMenu> CDlgBatchSelectionOutput::CreateContextMenu()
{
    CDlgOutputSpreadContainer* container = nullptr;
    _sOutputState* state = nullptr;
    if (!ResolveCurrent(&container, &state))
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // Items are removed later, which can leave separators side by side or at an end; Qt hides
    // those.
    menu->setSeparatorsCollapsible(true);
    for (const BatchMenuItem& item : kBatchMenuItems) {
        if (!item.command) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(ShortText(item.textId));
        action->setData(item.command);
        connect(action, &QAction::triggered, this, [this, id = item.command] { OnCommand(id); });
    }
    QMenu* add = menu->addMenu(ShortText(kIdsAddColumn));
    QMenu* remove = menu->addMenu(ShortText(kIdsRemoveColumn));

    ColumnMenuList list;
    // An empty list, whether from the flag, a missing handler or a handler with nothing to offer,
    // makes PrepareMainMenu take both submenus off.
    if (state->bColumnMenus)
        Notify(BE_OPTIONALCOLUMNS, [&](IBSNotificationHandler& h) { h.GetOptionalColumns(&list); });
    const bool columnMenus = !list.empty();
    if (columnMenus) {
        PrepareColumnMenu(add, true, list, *state);
        PrepareColumnMenu(remove, false, list, *state);
    }
    PrepareMainMenu(menu.get(), container, *state, columnMenus, list);
    // The item under the pointer shows its prompt in the status bar.
    QMenu* shown = menu.get();
    for (QMenu* popup : {shown, add, remove})
        connect(popup, &QMenu::hovered, this, [popup](QAction* action) {
            if (CMainFrame* frame = GetMainFrame(); frame && action->data().isValid())
                frame->UpdatePopupMenuItem(popup, action, QString());
        });
    return menu;
}

void CDlgBatchSelectionOutput::PrepareColumnMenu(QMenu* menu, bool add, const ColumnMenuList& list,
                                                 _sOutputState& state)
{
    bool possible = false;
    // The item for all columns can run when at least one column would change: for adding, an
    // enabled one that is hidden; for removing, an enabled one that is shown.
    for (const auto& [key, entry] : list)
        if (entry.iColumnId != -1 && entry.bEnabled && entry.bShown != add)
            possible = true;
    const int first = add ? ID_ADDALLCOLUMNS : ID_REMOVEALLCOLUMNS;
    QAction* all = menu->addAction(ShortText(add ? kIdsAddAllColumns : kIdsRemoveAllColumns));
    all->setData(first);
    connect(all, &QAction::triggered, this, [this, first] { OnCommand(first); });
    SetCommandEnabled(all, possible);
    menu->addSeparator();
    // Both submenus share this map. The second call clears and refills it from the same list, so
    // an offset means the same column in either menu.
    state.mapMenuColumns.clear();
    int command = first + 1;
    for (const auto& [key, entry] : list) {
        // Captions and separators use up an id too, which keeps offsets tied to list positions.
        // With a column, a separator and a column, the add menu gets 8902 and 8904, stored as
        // offsets 1 and 3.
        const int id = command++;
        if (entry.iColumnId == -1) {
            if (entry.bSeparator)
                menu->addSeparator();
            else
                menu->addAction(entry.strText)->setEnabled(false);
            continue;
        }
        QAction* action = menu->addAction(entry.strText);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        SetCommandEnabled(action, entry.bEnabled && entry.bShown != add);
        state.mapMenuColumns[id - first] = entry;
    }
}

CDlgBatchSelectionOutput::sMenuFacts CDlgBatchSelectionOutput::ReadMenuFacts(CDlgOutputSpreadContainer* container,
                                                                             _sOutputState& state)
{
    sMenuFacts f;
    Notify(BE_INPUTSTATE, [&](IBSNotificationHandler& h) { h.GetInputState(&f.inputRows, &f.allValid); });
    Notify(BE_RESULTSTATE, [&](IBSNotificationHandler& h) { h.GetResultState(&f.results, &f.validated); });
    f.selection = container->HasSelection() && container->GetSelection(&f.col1, &f.row1, &f.col2, &f.row2);
    f.singleCell = f.selection && f.col1 == f.col2 && f.row1 == f.row2;
    // The handler writes the product and kind straight into the state, where OnCmdSheet finds them
    // once an item is picked. For a larger selection it is not asked, both flags stay false and
    // the sheet items go.
    if (f.singleCell)
        Notify(BE_SHEETINFO, [&](IBSNotificationHandler& h) {
            h.GetProductSheetInfo(f.col1, f.row1, &f.quickRef, &f.fullCat, &state.pSheetProduct, &state.iSheetKind);
        });
    return f;
}

void CDlgBatchSelectionOutput::PrepareMainMenu(QMenu* menu, CDlgOutputSpreadContainer* container,
                                               _sOutputState& state, bool columnMenus, const ColumnMenuList&)
{
    const sMenuFacts f = ReadMenuFacts(container, state);
    if (!columnMenus) {
        // The loop walks a copy, since it removes from the menu's own list. The submenu titles are
        // only detached, not deleted: they belong to the submenus, which go with the menu.
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions)
            if (action->menu())
                menu->removeAction(action);
    }
    // A right-click outside the selection offers neither Copy nor Delete, since both act on the
    // selection and not on the clicked cell.
    const bool copy = container->HasSelection() && container->SelectionHasText() &&
                      container->IsPointInSelection(state.ptClicked);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Both sides are grid rows here; the change to a data row waits until PasteFromClipboard.
    const bool paste = state.bEditable && state.iClickedColumn >= 0 && state.iClickedRow > 0 &&
                       state.iClickedRow > container->LastHeaderRow() &&
                       container->IsColumnPastable(state.iClickedColumn) && clip && clip->hasText();
    bool editable = false;
    // The cell test has two answers, the return value and the flag, and both must be true. It
    // comes after singleCell, so it gets the one selected cell.
    const bool edit = f.selection && !f.results && f.singleCell && container->IsCellEditable(f.col1, f.row1, &editable) &&
                      editable;
    const std::pair<int, bool> kept[] = {
        {ID_COPY, copy},
        {ID_PASTE, paste},
        {ID_DELETE, state.bEditable && copy},
        {ID_EDIT, edit},
        {ID_DELETEROWS, !f.results && container->HasRowSelection()},
        {ID_INSERTROWS, false},
        {ID_SELECTALL, f.inputRows},
        {ID_CLEARALL, container->GetRowCount() > 1},
        {ID_EDITRESULT, f.results},
        {ID_CLEARRESULTS, f.results},
        {ID_QUICKREFSHEET, f.quickRef},
        {ID_FULLCATSHEET, f.fullCat},
    };
    for (const auto& [id, keep] : kept) {
        QAction* action = MenuAction(menu, id);
        if (!action)
            continue;
        if (keep) {
            SetCommandEnabled(action, true);
        } else {
            // Removing only detaches the action; without the delete it would live on as a child
            // until the menu goes.
            menu->removeAction(action);
            delete action;
        }
    }
    // Results decide between the two, so they are never enabled together: without results Suggest
    // waits for valid input, with results Validate stays on until they are validated.
    SetCommandEnabled(MenuAction(menu, ID_SUGGEST), f.allValid && !f.results);
    SetCommandEnabled(MenuAction(menu, ID_VALIDATE), f.results && !f.validated);
}
