/*
 * Runs the commands and grid events of a pane page that holds one grid per index, and passes to a
 * registered handler whatever concerns the batch behind it. Menu items, bar buttons and some
 * shortcuts meet in OnCommand, which resolves the current grid and its state, works on the grid
 * and calls Notify. Notify looks up the handler by event bit in the current state, so an event
 * without a handler is dropped. States come into being in OnOutputCreated; until then
 * SetCurrentOutput, registration and the facade's switches find nothing to work on. The facade's
 * calls go through Init first.
 */
#include "batch/output/dlgbatchselectionoutput.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "core/appservices.h"
#include "core/data.h"
#include "platform/ui/winmessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

using namespace DlgOutputHelper;

namespace {

constexpr int kIdsBatchTitle = 23877;
constexpr int kIdsClearAll = 23878;
constexpr int kIdsClearResults = 23893;
constexpr int kIdsPasteTooLarge = 23990;
constexpr int kVirtualKeyDelete = 46;
// Clipboard shortcuts the grid reports.
constexpr int kShortcutCopy = 1, kShortcutPaste = 3, kShortcutSelectAll = 4;

// Switches a grid's redraw off for a command and back on with one refresh, unless it was off.
class BatchRedrawPause {
public:
    // DisableRedraw tells whether this call did the switching. When a command already runs inside
    // another pause, the inner guard gets false and leaves the refresh to the outer one.
    explicit BatchRedrawPause(CDlgOutputSpreadContainer* grid) : m_pGrid(grid), m_bSwitched(grid->DisableRedraw()) {}
    ~BatchRedrawPause()
    {
        if (m_bSwitched)
            m_pGrid->EnableRedraw(true);
    }
    BatchRedrawPause(const BatchRedrawPause&) = delete;
    BatchRedrawPause& operator=(const BatchRedrawPause&) = delete;

private:
    CDlgOutputSpreadContainer* m_pGrid;
    bool m_bSwitched;
};

} // namespace

// ---- Message and facade ---------------------------------------------------------------------------

void CDlgBatchSelectionOutput::CBSMessage::Copy(const CMessageBase* other)
{
    const auto* message = dynamic_cast<const CBSMessage*>(other);
    // A null or foreign message leaves this one wholly unchanged, since the check comes before the
    // base copies its part.
    if (!message)
        return;
    CMessageBase::Copy(other);
    m_pOutput = message->m_pOutput;
}

bool CDlgBatchSelectionOutput::CBSMessage::SendToRow(int dataRow, bool refresh, int index)
{
    if (!m_pOutput)
        return false;
    // An index without a grid drops the row and still answers true, so the result does not tell
    // that a row was written.
    if (CDlgOutputSpreadContainer* container = m_pOutput->GetContainer(index)) {
        _sOutputState* state = m_pOutput->GetOutputState(index);
        container->AddMessageRow(this, state ? &state->FilterList : nullptr, dataRow, refresh);
    }
    return true;
}

bool CDlgBatchSelectionOutput::CBSInterface::Init()
{
    // Once bound, later calls end here. Before that, each one tries again, so a facade built
    // before the pane exists binds on the first call that finds it.
    if (m_pDlgOutput)
        return true;
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    auto* output = pane ? qobject_cast<CDlgBatchSelectionOutput*>(pane->GetToolPage(CToolsDockablePane::TabBatch))
                        : nullptr;
    if (!output)
        return false;
    if (m_pMessage)
        m_pMessage->Clear();
    else
        m_pMessage = std::make_unique<CBSMessage>(output);
    m_pBSOutput = output;
    m_pDlgOutput = output;
    return true;
}

bool CDlgBatchSelectionOutput::CBSInterface::EnableEditing(bool on, int index)
{
    _sOutputState* state = Init() ? m_pBSOutput->GetOutputState(index) : nullptr;
    return state && (state->bEditable = on, true);
}

bool CDlgBatchSelectionOutput::CBSInterface::EnableColumnMenus(bool on, int index)
{
    _sOutputState* state = Init() ? m_pBSOutput->GetOutputState(index) : nullptr;
    return state && (state->bColumnMenus = on, true);
}

CDlgBatchSelectionOutput::CBSMessage* CDlgBatchSelectionOutput::CBSInterface::GetMessage()
{
    return Init() ? m_pMessage.get() : nullptr;
}

bool CDlgBatchSelectionOutput::CBSInterface::RegisterNotificationHandler(IBSNotificationHandler* handler, qint32 mask,
                                                                         int index)
{
    return Init() && m_pBSOutput->RegisterBatchHandler(handler, mask, index);
}

bool CDlgBatchSelectionOutput::CBSInterface::UnregisterNotificationHandler(IBSNotificationHandler* handler, int index)
{
    return Init() && m_pBSOutput->UnregisterBatchHandler(handler, index);
}

// ---- The output -----------------------------------------------------------------------------------

CDlgBatchSelectionOutput::CDlgBatchSelectionOutput(QWidget* parent) : CDlgOutput(false, 1, true, parent) {}

CDlgBatchSelectionOutput::~CDlgBatchSelectionOutput() = default;

bool CDlgBatchSelectionOutput::OnInitDialog()
{
    if (!CDlgOutput::OnInitDialog())
        return false;
    setWindowTitle(AppServices().LoadLocalizedString(kIdsBatchTitle));
    // No kind has shown its grid yet.
    SetCurrentOutput(m_iCurrentOutput);
    AddNormalButton(BN_CLEARALL, kIdsClearAll, -1, -1, true, 80, 20);
    AddNormalButton(BN_CLEARRESULTS, kIdsClearResults, -1, -1, true, 80, 20);
    return true;
}

void CDlgBatchSelectionOutput::OnOutputCreated(int index, CDlgOutputSpreadContainer* container)
{
    if (!container)
        return;
    // A grid made again for the same index keeps its old state, and with it the registered
    // handlers.
    if (!m_mapStates.count(index))
        m_mapStates[index] = std::make_unique<_sOutputState>();
}

void CDlgBatchSelectionOutput::SetCurrentOutput(int index)
{
    m_iCurrentOutput = m_mapStates.count(index) ? index : -1;
}

CDlgBatchSelectionOutput::_sOutputState* CDlgBatchSelectionOutput::GetOutputState(int index)
{
    const auto it = m_mapStates.find(index == -1 ? m_iCurrentOutput : index);
    return it == m_mapStates.end() ? nullptr : it->second.get();
}

bool CDlgBatchSelectionOutput::RegisterBatchHandler(IBSNotificationHandler* handler, qint32 mask, int index)
{
    _sOutputState* state = GetOutputState(index);
    if (!state)
        return false;
    // The two steps overlap in one bit. A mask of 0x24, for example, gives 0x4 to the base and, in
    // the loop, enters the handler under both 0x4 and 0x20. The map holds plain pointers, so a
    // handler must unregister before it is destroyed.
    CDlgOutput::RegisterNotificationHandler(handler, mask & (EK_CLICK | EK_DBLCLICK | EK_EDITMODE), index);
    for (qint32 bit = EK_EDITMODE; bit <= BE_VALIDATE; bit <<= 1)
        if (mask & bit)
            state->mapHandlers[bit] = handler;
    return true;
}

bool CDlgBatchSelectionOutput::UnregisterBatchHandler(IBSNotificationHandler* handler, int index)
{
    _sOutputState* state = GetOutputState(index);
    if (!state)
        return false;
    CDlgOutput::UnregisterNotificationHandler(handler, index);
    std::erase_if(state->mapHandlers, [handler](const auto& entry) { return entry.second == handler; });
    return true;
}

bool CDlgBatchSelectionOutput::Reset(int index)
{
    if (!CDlgOutput::Reset(index))
        return false;
    // Here -1 stands for every index, not for the current one as in GetOutputState. The loop
    // leaves the handlers registered in the states.
    for (auto& [i, state] : m_mapStates)
        if (index == -1 || i == index) {
            state->bEditable = state->bColumnMenus = true;
            state->iClickedColumn = state->iClickedRow = -1;
        }
    return true;
}

// Both results are written even when the answer is false, so callers may rely on them only after
// true. Without a current index the grid is null and GetContainer is not asked.
bool CDlgBatchSelectionOutput::ResolveCurrent(CDlgOutputSpreadContainer** container, _sOutputState** state)
{
    *container = m_iCurrentOutput == -1 ? nullptr : GetContainer(-1);
    *state = GetOutputState(-1);
    return *container && *state;
}

CDlgBatchSelectionOutput::IBSNotificationHandler* CDlgBatchSelectionOutput::BatchHandler(qint32 bit)
{
    _sOutputState* state = GetOutputState(-1);
    if (!state)
        return nullptr;
    const auto it = state->mapHandlers.find(bit);
    return it == state->mapHandlers.end() ? nullptr : it->second;
}

// The handler is called at once and in the caller's scope, so it runs with redraw still off when
// the caller holds a pause.
template <class F> void CDlgBatchSelectionOutput::Notify(qint32 bit, F&& call)
{
    if (IBSNotificationHandler* handler = BatchHandler(bit))
        call(*handler);
}

void CDlgBatchSelectionOutput::OnButtonClicked(int ctrlId, int)
{
    if (ctrlId == BN_CLEARALL)
        OnCommand(ID_CLEARALL);
    else if (ctrlId == BN_CLEARRESULTS)
        OnCommand(ID_CLEARRESULTS);
}

// ---- Grid events ----------------------------------------------------------------------------------

void CDlgBatchSelectionOutput::OnCellRightClick(int outputId, int columnId, int row, int x, int y, const ParamCells&)
{
    CDlgOutputSpreadContainer* container = GetContainer(outputId);
    _sOutputState* state = GetOutputState(outputId);
    if (!container || !state)
        return;
    // CreateContextMenu reads the clicked cell when it picks the items, so it is stored first. It
    // also stays for a later Paste. The row is a grid row, header rows included, not a data row.
    state->iClickedColumn = columnId;
    state->iClickedRow = row;
    state->ptClicked = QPoint(x, y);
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (!menu)
        return;
    // The popup call returns at once while the menu is still open, so the unique_ptr has to let go
    // here; the menu deletes itself when it closes.
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(container->mapToGlobal(QPoint(x, y)));
}

void CDlgBatchSelectionOutput::OnClipboardKey(int, int shortcut)
{
    switch (shortcut) {
    case kShortcutCopy: OnCommand(ID_COPY); break;
    case kShortcutPaste: PasteFromClipboard(true); break;
    case kShortcutSelectAll: OnCommand(ID_SELECTALL); break;
    default: break; // Ctrl+X and the others cut nothing
    }
}

void CDlgBatchSelectionOutput::OnGridKeyDown(int outputId, int virtualKey)
{
    CDlgOutputSpreadContainer* container = GetContainer(outputId);
    IBSNotificationHandler* handler = GetOutputState(outputId) ? BatchHandler(BE_KEYDOWN) : nullptr;
    if (!container || !handler || !handler->OnKeyDown(virtualKey))
        return;
    if (virtualKey == kVirtualKeyDelete && container->HasSelection() && container->SelectionHasText())
        OnCommand(ID_DELETE);
}

bool CDlgBatchSelectionOutput::OnTypingRefused(int outputId)
{
    // This question shares the key event's bit, so a handler registered without BE_KEYDOWN is not
    // asked and the answer is false.
    IBSNotificationHandler* handler = GetOutputState(outputId) ? BatchHandler(BE_KEYDOWN) : nullptr;
    return handler && handler->OnTypingIntoResults();
}

// ---- Commands ---------------------------------------------------------------------------------------

void CDlgBatchSelectionOutput::OnCommand(int id)
{
    CDlgOutputSpreadContainer* container = nullptr;
    _sOutputState* state = nullptr;
    if (!ResolveCurrent(&container, &state))
        return;
    switch (id) {
    case ID_COPY: OnCmdCopy(container); break;
    case ID_PASTE: PasteFromClipboard(false); break;
    case ID_DELETE: OnCmdDelete(container); break;
    case ID_EDIT: container->StartCellEdit(); break;
    case ID_DELETEROWS: OnCmdDeleteRows(container); break;
    case ID_INSERTROWS: break;
    case ID_SELECTALL: {
        BatchRedrawPause pause(container);
        container->SelectAll();
        break;
    }
    case ID_CLEARALL: OnCmdClearAll(container); break;
    case ID_CLEARRESULTS:
        EnableButton(BN_CLEARRESULTS, false, -1);
        Notify(BE_CLEARRESULTS, [](IBSNotificationHandler& h) { h.OnClearResults(); });
        break;
    case ID_SUGGEST: Notify(BE_SUGGEST, [](IBSNotificationHandler& h) { h.OnSuggest(); }); break;
    case ID_VALIDATE: Notify(BE_VALIDATE, [](IBSNotificationHandler& h) { h.OnValidate(); }); break;
    case ID_EDITRESULT: OnCmdEditResult(container); break;
    case ID_QUICKREFSHEET: OnCmdSheet(*state, false); break;
    case ID_FULLCATSHEET: OnCmdSheet(*state, true); break;
    default:
        // Each range takes 49 ids: 8901 to 8949 and 8951 to 8999. The first of each means all
        // columns, which leaves 48 for single entries.
        if ((id >= ID_ADDALLCOLUMNS && id < ID_ADDALLCOLUMNS + 49) ||
            (id >= ID_REMOVEALLCOLUMNS && id < ID_REMOVEALLCOLUMNS + 49))
            OnCmdColumn(*state, id);
        break;
    }
}

void CDlgBatchSelectionOutput::OnCmdCopy(CDlgOutputSpreadContainer* container)
{
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    QString text, xml;
    // Both forms are made before the clipboard is touched; if either fails, its old content stays.
    if (!container->HasSelection() || !container->GetSelectionGridRange(&c1, &r1, &c2, &r2) ||
        !container->CopyRangeAsText(c1, r1, c2, r2, &text) || !container->CopyRangeAsSpreadsheetXml(c1, r1, c2, r2, &xml))
        return;
    // The document goes as UTF-8, which its XML declaration implies, so accents survive.
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kXmlSpreadsheetMime), xml.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

void CDlgBatchSelectionOutput::PasteFromClipboard(bool keyboard)
{
    CDlgOutputSpreadContainer* container = nullptr;
    _sOutputState* state = nullptr;
    if (!ResolveCurrent(&container, &state))
        return;
    qint32 columnId = -1;
    int dataRow = -1;
    // The two ways in count rows differently. GetSelection already gives data rows, while the
    // right-click stored a grid row that GridRowToDataRow converts in place.
    if (keyboard) {
        qint32 lastColumn = -1;
        int lastRow = -1;
        if (!container->GetSelection(&columnId, &dataRow, &lastColumn, &lastRow))
            return;
    } else {
        if (state->iClickedColumn == -1 || state->iClickedRow == -1)
            return;
        columnId = state->iClickedColumn;
        dataRow = state->iClickedRow;
        container->GridRowToDataRow(&dataRow);
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    // Any value but 0 keeps OnPasteDone from being sent, so text over the limits, which does not
    // reach PasteText, counts as not pasted.
    int status = 6;
    if (!CDlgOutputSpreadContainer::WithinPasteLimits(text)) {
        AppServices().MessageBoxById(kIdsPasteTooLarge, MB_OK | MB_ICONWARNING);
    } else {
        BatchRedrawPause pause(container);
        status = container->PasteText(text, columnId, dataRow);
    }
    if (status == 0)
        Notify(BE_PASTEDONE, [](IBSNotificationHandler& h) { h.OnPasteDone(); });
    EnableButton(BN_CLEARALL, true, -1);
}

void CDlgBatchSelectionOutput::OnCmdDelete(CDlgOutputSpreadContainer* container)
{
    BatchRedrawPause pause(container);
    qint32 c1 = -1, c2 = -1;
    int r1 = -1, r2 = -1;
    // The range is read before the cells are cleared, for the notification. The handler takes both
    // columns first and then both rows, unlike GetSelection, which fills column and row in turn.
    container->GetSelection(&c1, &r1, &c2, &r2);
    container->ClearSelectedCells();
    Notify(BE_SELECTIONCLEARED, [&](IBSNotificationHandler& h) { h.OnSelectionCleared(c1, c2, r1, r2); });
}

void CDlgBatchSelectionOutput::OnCmdDeleteRows(CDlgOutputSpreadContainer* container)
{
    int first = -1, last = -1;
    if (!container->HasRowSelection() || !container->GetSelectedRowRange(&first, &last))
        return;
    // The rows are gone when the handler is told; first and last are their numbers from before the
    // deletion. The handler runs inside the pause, so its own changes to the grid come in the same
    // refresh.
    BatchRedrawPause pause(container);
    container->DeleteSelectedRows();
    Notify(BE_ROWSDELETED, [&](IBSNotificationHandler& h) { h.OnRowsDeleted(first, last); });
}

void CDlgBatchSelectionOutput::OnCmdClearAll(CDlgOutputSpreadContainer* container)
{
    {
        // Unlike the delete commands, this one closes its pause before the handler is told, so
        // OnClearAll runs after the refresh and not before it.
        BatchRedrawPause pause(container);
        ClearData(false, -1);
    }
    EnableButton(BN_CLEARALL, false, -1);
    Notify(BE_CLEARALL, [](IBSNotificationHandler& h) { h.OnClearAll(); });
}

void CDlgBatchSelectionOutput::OnCmdEditResult(CDlgOutputSpreadContainer* container)
{
    qint32 c1 = -1, c2 = -1;
    int r1 = -1, r2 = -1;
    // The selection may span several columns but only one row: columns 2 to 5 of row 7 report row
    // 7, while rows 7 to 8 report nothing.
    if (container->GetSelection(&c1, &r1, &c2, &r2) && r1 == r2)
        Notify(BE_EDITRESULT, [&](IBSNotificationHandler& h) { h.OnEditResult(r1); });
}

void CDlgBatchSelectionOutput::OnCmdSheet(_sOutputState& state, bool fullCatalogue)
{
    if (!state.pSheetProduct || state.iSheetKind == kNoSheet)
        return;
    // The kind goes in the high word, the catalogue flag in the lowest bit: kind 3 with the full
    // catalogue gives 0x00030001.
    const quintptr wParam = (quintptr(state.iSheetKind & 0xFFFF) << 16) | (fullCatalogue ? 1u : 0u);
    // Queued, with its own copy of the product's ID: nothing points into the catalogue meanwhile.
    auto id = std::make_shared<QString>(state.pSheetProduct->GetID());
    if (CMainFrame* frame = GetMainFrame())
        QMetaObject::invokeMethod(
            frame, [frame, wParam, id] { SendMessageToDescendants(frame, WM_USER_DISPLAYDOCUMENTATION, wParam, 0, id); },
            Qt::QueuedConnection);
    // One answer of GetProductSheetInfo serves one request: the next sheet command needs a new
    // context menu to fill these in again.
    state.iSheetKind = kNoSheet;
    state.pSheetProduct = nullptr;
}

void CDlgBatchSelectionOutput::OnCmdColumn(_sOutputState& state, int id)
{
    // OnCommand lets through only ids of the two ranges, so one comparison tells them apart. Id
    // 8904 is offset 3 of the add menu, 8953 offset 2 of the remove menu; 8901 and 8951 skip the
    // search and send -1 for all columns.
    const bool add = id < ID_REMOVEALLCOLUMNS;
    const int first = add ? ID_ADDALLCOLUMNS : ID_REMOVEALLCOLUMNS;
    qint32 columnId = -1;
    if (id != first) {
        const auto it = state.mapMenuColumns.find(id - first);
        if (it == state.mapMenuColumns.end())
            return;
        columnId = it->second.iColumnId;
    }
    if (add)
        Notify(BE_ADDCOLUMN, [&](IBSNotificationHandler& h) { h.OnAddColumn(columnId); });
    else
        Notify(BE_REMOVECOLUMN, [&](IBSNotificationHandler& h) { h.OnRemoveColumn(columnId); });
}
