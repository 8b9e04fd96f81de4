// The pick list's frame: opening at a cell, the list window and its placement, keys and clicks,
// the common steps of applying a choice. The kinds' fillers and choices live beside it.
#include "network_ui/picklists/dlgcomboboxhm.h"

#include "catalogue/values.h"
#include "core/database.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/waitcursor.h"
#include "project/prjparams.h"
#include "ui/textpattern.h"

#include <QKeyEvent>

#include <algorithm>

namespace {
// The dialog the popup stands for, and the id of its list.
constexpr int kPlDialogId = 386;
constexpr int kPlListId = 1022;
// Text patterns: list entries, header rows.
constexpr int kPlPatternEntry = 5, kPlPatternHeader = 3;
constexpr quint32 kPlRight = 0x400000;
} // namespace

CDlgComboBoxHM::CDlgComboBoxHM(CSSheet* host, const CWaterChar* fluid) : CDlgSpreadCB(kPlDialogId, host), m_pFluid(fluid)
{
}

CDlgComboBoxHM::~CDlgComboBoxHM()
{
    m_Candidates.PurgeAll();
    // The list is destroyed while this object is still complete, before the base destructor runs.
    // The pointer is already null during the deletion, so eventFilter no longer matches the dying
    // list.
    m_pList.reset();
}

// Module, kind and a cleared result are stored before any test, so a failed opening also leaves
// IsModified false. The kind then picks a filler by its range, and that filler's answer becomes
// the result.
bool CDlgComboBoxHM::OpenAtCell(CDS_HydroMod* module, int kind, int col, int row)
{
    m_iKind = kind;
    m_pHM = module;
    SetResult(false);
    if (!module || !SetCell(m_pGrid, col, row))
        return false;
    bool shown = false;
    // Within kinds 0 to 7 even numbers are series and odd ones sizes. The three balancing valves
    // take five kinds each from 9 on: kind 16 gives 7 % 5 = 2, the second attribute of the valve
    // whose product kind is 14, while kinds 9, 14 and 19 give 0 and list products.
    if (kind >= PLK_CircPipeSeries && kind <= PLK_SecPipeSize)
        shown = kind % 2 == 0 ? FillPipeSeries() : FillPipeSizes();
    else if (kind == PLK_MvLocation)
        shown = FillMvLocations();
    else if (kind >= PLK_BvPrimProduct && kind <= PLK_BvBypProduct + 4)
        shown = (kind - PLK_BvPrimProduct) % 5 == 0 ? FillBvProducts() : FillBvAttributes((kind - PLK_BvPrimProduct) % 5);
    else if (kind >= PLK_DpCType && kind <= PLK_DpCPN)
        shown = FillDpCAttributes(kind - PLK_DpCType + 1);
    else if (kind == PLK_DpCProduct)
        shown = FillDpCProducts();
    else if (kind == PLK_SvProduct)
        shown = FillSvProducts();
    else if (kind == PLK_CvKvs)
        shown = FillCvKvs();
    else if (kind == PLK_CvProduct)
        shown = FillCvProducts();
    else if (kind == PLK_CvLocation)
        shown = FillCvLocation();
    else if (kind >= PLK_CvConnect && kind <= PLK_CvPN)
        shown = FillCvAttributes(kind - PLK_CvConnect + 1, false);
    else if (kind == PLK_CvActuator)
        shown = FillCvActuators();
    else if (kind >= PLK_SvType && kind <= PLK_SvPN)
        shown = FillSvAttributes(kind - PLK_SvType);
    else if (kind == PLK_DpCBCvProduct)
        shown = FillDpCBCvProducts();
    else if (kind >= PLK_DpCBCvConnect && kind <= PLK_DpCBCvPN)
        shown = FillCvAttributes(kind - PLK_DpCBCvConnect + 1, true);
    else if (kind == PLK_TuFlowMode)
        shown = FillTuFlowModes();
    else if (kind == PLK_TuDpMode)
        shown = FillTuDpModes();
    else if (kind >= PLK_HubFirst && kind <= PLK_HubLast) {
        // Hub kinds work in two steps: the candidates are collected without a window, then
        // ShowCandidateList puts them into the popup.
        FillForColumn(module, kind);
        shown = ShowCandidateList();
    }
    // A one-column list is at least as wide as the popup.
    if (shown && m_pList && m_pList->GetColumnsInUse() == 1) {
        // The pixel width is converted to column units before it is compared with the widest text.
        // The changed column width alters the list's size, so the popup is placed once more.
        const double client = m_pList->LogUnitsToColWidth(m_pList->viewport()->width());
        SSSetColWidth(m_pList.get(), 1, std::max(client, m_pList->GetMaxTextColWidth(1)));
        PositionAndShow();
    }
    return shown;
}

void CDlgComboBoxHM::FillForColumn(CDS_HydroMod* module, int kind)
{
    m_pHM = module;
    m_iKind = kind;
    // Kinds outside the hub range return before the purge, so candidates of an earlier hub fill
    // stay in the list.
    if (kind < PLK_HubFirst || kind > PLK_HubLast)
        return;
    m_Candidates.PurgeAll();
    switch (kind) {
    case PLK_HubValve:
    case PLK_HubShutoff: FillHubValves(false); break;
    case PLK_HubDpC: FillHubValves(true); break;
    case PLK_HubStationBalType: FillStationBalTypes(); break;
    case PLK_HubStationCtrlType: FillStationCtrlTypes(); break;
    case PLK_HubStationValve: FillStationValves(); break;
    // Only PLK_HubStationActuator is left here, since the range test above has refused every kind
    // outside 44 to 50.
    default: FillHubStationActuators(); break;
    }
}

// Reads the candidate list, not the row selected in the popup. Both outputs are reset before the
// first test, and either pointer may be null.
bool CDlgComboBoxHM::GetSelection(QString* text, CData** object)
{
    if (text)
        text->clear();
    if (object)
        *object = nullptr;
    if (m_Candidates.GetCount() == 0)
        return false;
    QString first;
    void* data = nullptr;
    if (!m_Candidates.GetFirst(first, data))
        return false;
    if (text)
        *text = first;
    if (object)
        *object = static_cast<CData*>(data);
    return true;
}

// ---- window ------------------------------------------------------------------------------------

bool CDlgComboBoxHM::ShowPopup()
{
    // An open window is only placed again. True does not promise a list, since OnInitDialog drops
    // it when its creation fails; that is why FillTextList tests m_pList as well.
    if (IsWindowCreated()) {
        PositionAndShow();
        return true;
    }
    if (!Create())
        return false;
    show();
    return true;
}

bool CDlgComboBoxHM::OnInitDialog()
{
    CDlgSpreadCB::OnInitDialog();
    m_pList = std::make_unique<CSpreadComboBox>(this, this);
    // Any result but 1 counts as failure. The half-made list is released, so that a null m_pList
    // is the one sign other methods have to test.
    if (m_pList->Create(SS_WS_VISIBLE, QRect(0, 0, 50, 50), this, kPlListId) != 1) {
        m_pList.reset();
        return false;
    }
    m_pList->InitList();
    SSSetBool(m_pList.get(), 29, false);
    // The list gets the focus in PositionAndShow, so key presses reach it first; the filter lets
    // this dialog see Enter before the list does.
    m_pList->installEventFilter(this);
    m_Items.clear();
    m_iHeaderRows = 0;
    PositionAndShow();
    return true;
}

// Does nothing until both window and list exist. It measures the filled list, so it has to run
// again after rows or column widths change.
void CDlgComboBoxHM::PositionAndShow()
{
    if (!m_pList || !IsWindowCreated())
        return;
    CSpreadComboBox* list = m_pList.get();
    list->show();
    const int cols = list->GetColumnsInUse(), visibleRows = list->GetVisibleRows();
    const int maxCols = SSGetMaxCols(list), maxRows = SSGetMaxRows(list);
    // The range measure is used only when all its columns and rows exist. A list of 3 rows with 5
    // visible rows is measured as a whole sheet instead.
    const CSheetRect size = cols > maxCols || visibleRows > maxRows
                                ? list->GetSheetSizeInPixels(false)
                                : list->GetRangeSizeInPixels(1, 1, cols, visibleRows);
    int width = size.Width();
    // A list of 12 rows showing 5 scrolls, so it gets 20 pixels more; without them the bar would
    // cover part of the last column.
    if (maxRows > visibleRows)
        width += PL_SCROLLBAR_WIDTH;
    CSheetRect cell;
    const CSheetRect wanted{0, 0, width, size.Height()};
    if (!GetCellScreenRect(&cell, wanted))
        return;
    const int points = list->GetCellFontSize(0, 0);
    // Never narrower than the host cell. A font size of zero or less adds no height.
    setGeometry(cell.left, cell.top, std::max(width, cell.Width()), size.Height() + std::max(points, 0));
    list->setGeometry(rect());
    raise();
    list->viewport()->update();
    list->setFocus();
}

void CDlgComboBoxHM::resizeEvent(QResizeEvent* event)
{
    CDlgSpreadCB::resizeEvent(event);
    // A resize can arrive before OnInitDialog has made the list.
    if (m_pList)
        m_pList->setGeometry(rect());
}

void CDlgComboBoxHM::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses the active row instead of ending the dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_pList) {
        m_pList->OnItemClicked(1, m_pList->GetActiveRow());
        return;
    }
    CDlgSpreadCB::keyPressEvent(event);
}

bool CDlgComboBoxHM::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is handed to keyPressEvent and reported as handled, so the list does not process the
    // same key a second time. Other keys pass on to the base class.
    if (watched == m_pList.get() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            keyPressEvent(key);
            return true;
        }
    }
    return CDlgSpreadCB::eventFilter(watched, event);
}

void CDlgComboBoxHM::OnSpreadComboItemChosen(CSpreadComboBox* list, int, int row)
{
    if (list != m_pList.get() || row < 1)
        return;
    // A header row is never chosen: its highlight goes, the current row stays.
    if (row <= m_iHeaderRows || row > SSGetMaxRows(list)) {
        list->UnSelectRow(row, true, true);
        const int active = list->GetActiveRow();
        if (active > m_iHeaderRows)
            list->SelectItem(active);
        return;
    }
    ApplyAndClose();
}

// The choice is applied first, because the modified flag must be settled when CloseAndNotify tells
// the host. The popup closes even when nothing was changed.
void CDlgComboBoxHM::ApplyAndClose()
{
    CWaitCursor wait;
    ApplyChoice();
    CloseAndNotify();
}

// ---- filling -----------------------------------------------------------------------------------

void CDlgComboBoxHM::ResetList(int cols, int visibleRows)
{
    CSpreadComboBox* list = m_pList.get();
    // Redraw stays off until EndFill turns it on again, so a fill that starts here has to end
    // there. m_pList must exist.
    list->SetRedraw(false);
    list->InitList();
    SSSetBool(list, 29, false);
    // With no rows left, the first appended entry becomes row 1.
    SSSetMaxRows(list, 0);
    SSSetFreeze(list, 0, 0);
    list->SetColumnCount(cols, cols);
    list->ShowCols(1, cols, true);
    list->SetVisibleRows(visibleRows);
    list->SetTextPattern(kPlPatternEntry);
    // The row parameters are indexes into m_Items, so the items must go together with the rows.
    m_Items.clear();
    m_iHeaderRows = 0;
}

void CDlgComboBoxHM::AddHeaderRow(int row, const QStringList& texts, const std::vector<int>& edges)
{
    CSpreadComboBox* list = m_pList.get();
    list->SetTextPattern(kPlPatternHeader);
    list->SetTextPatternProperty(TP_BACKCOLOR, PL_COLOR_HEADER);
    for (int c = 0; c < texts.size(); ++c) {
        // The first text is appended and thereby creates the row; the others are written into the
        // given row number. That number must therefore be the next free row, and header rows have
        // to be added in order before any entry.
        list->AddItem(c + 1, c == 0 ? -1 : row, texts[c], 0, true);
        if (c < int(edges.size()))
            list->SetBorder(c + 1, row, c + 1, row, true, edges[c], SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    }
    // The last header added sets the limit: after header row 2, rows 1 and 2 are frozen and cannot
    // be chosen.
    m_iHeaderRows = row;
    SSSetFreeze(list, 0, row);
    list->SetTextPattern(kPlPatternEntry);
}

int CDlgComboBoxHM::AddObjectRow(const QString& text, const CData* object, int value)
{
    RowItem item;
    if (object) {
        item.ID = object->GetID();
        // The flag is set only when the user pipe database is a different one from the catalogue;
        // if both are the same, ResolveRow looks in the catalogue.
        item.bPipeDB = object->GetDB() == GetUserPipeDatabase() && object->GetDB() != GetCatalogueDatabase();
    }
    item.iValue = value;
    m_Items.push_back(item);
    // The parameter is the item's index plus one: the third item gets 3 and is read back as
    // m_Items[2]. That keeps 0 free for rows that stand for nothing.
    return m_pList->AddItem(1, -1, text, quintptr(m_Items.size()), true);
}

void CDlgComboBoxHM::SetRowCell(int col, int row, const QString& text)
{
    m_pList->SetTextPatternProperty(TP_HALIGN, kPlRight);
    m_pList->AddItem(col, row, text, 0, true);
    // Back to the entry pattern, so that the right alignment does not carry over to the next
    // entry.
    m_pList->SetTextPattern(kPlPatternEntry);
}

void CDlgComboBoxHM::SetRowBack(int row, quint32 colour)
{
    m_pList->SetBackColor(1, row, SSGetMaxCols(m_pList.get()), row, colour, true);
}

void CDlgComboBoxHM::EndFill(int current)
{
    // Zero means no current row, and a header row is not accepted either: with 2 header rows, row
    // 3 is the first that can be selected.
    if (current > m_iHeaderRows)
        m_pList->SelectItem(current);
    m_pList->SetRedraw(true);
    m_pList->viewport()->update();
    // Placed last, since the popup's size follows from the finished rows.
    PositionAndShow();
}

bool CDlgComboBoxHM::FillTextList(const std::map<int, CDB_StringID*>& choices, const CDB_StringID* present)
{
    // The empty case is tested first, so no window is created for it.
    if (choices.empty() || !ShowPopup() || !m_pList)
        return false;
    ResetList(1, 5);
    int current = 0;
    for (const auto& [key, choice] : choices) {
        const int row = AddObjectRow(choice->GetString(), choice);
        // The present choice is found by its text, not by its ID or address. Where several entries
        // share the text, the first in key order becomes current.
        if (present && !current && choice->GetString() == present->GetString())
            current = row;
    }
    EndFill(current);
    return true;
}

void CDlgComboBoxHM::HideUniformColumns(int col, int firstRow, int lastRow)
{
    if (firstRow > lastRow)
        return;
    const QString first = m_pList->GetCellText(col, firstRow);
    // One differing row keeps the column. A single candidate row counts as uniform, so its column
    // is hidden; an empty range has already left the column as it is.
    for (int r = firstRow + 1; r <= lastRow; ++r)
        if (m_pList->GetCellText(col, r) != first)
            return;
    m_pList->ShowCols(col, col, false);
}

// ---- choosing ----------------------------------------------------------------------------------

CData* CDlgComboBoxHM::ResolveRow(int row, int* value) const
{
    // Set before the tests, so -1 also stands for a row that could not be resolved.
    if (value)
        *value = -1;
    if (!m_pList || row <= m_iHeaderRows)
        return nullptr;
    // The parameter sits in column 1, where AddObjectRow put it; the other cells of a row carry 0.
    const quintptr param = m_pList->GetCellParam(1, row);
    if (param == 0 || param > m_Items.size())
        return nullptr;
    const RowItem& item = m_Items[param - 1];
    if (value)
        *value = item.iValue;
    // A row that stands for a plain value has no ID. It gives null while value is already filled,
    // so callers must not take null alone as a failure.
    if (item.ID.isEmpty())
        return nullptr;
    CDataBase* db = item.bPipeDB ? GetUserPipeDatabase() : GetCatalogueDatabase();
    return db ? db->Get(item.ID).MP : nullptr;
}

// Without a project, or without its GENERAL_PARAMS object, the calculation counts as not frozen.
bool CDlgComboBoxHM::IsFrozenCalculation() const
{
    CDataBase* project = GetProjectDatabase();
    auto* params = project ? dynamic_cast<CDS_ProjectParams*>(project->Get(QStringLiteral("GENERAL_PARAMS")).MP) : nullptr;
    return params && params->IsFreezeHMCalc();
}

void CDlgComboBoxHM::ApplyChoice()
{
    CWaitCursor wait;
    // Cleared first, so every early return below leaves the module reported as unchanged.
    SetResult(false);
    if (!m_pList || !m_pHM || IsFrozenCalculation())
        return;
    const int row = m_pList->GetSelectedRow();
    // Header rows stand for nothing and are never applied.
    if (row <= m_iHeaderRows || row > SSGetMaxRows(m_pList.get()))
        return;
    int value = -1;
    // For a row without an object chosen is null and only value counts, so the kinds that list
    // plain values are passed value.
    CData* chosen = ResolveRow(row, &value);
    if (m_iKind >= PLK_CircPipeSeries && m_iKind <= PLK_SecPipeSize) {
        if (m_iKind % 2 == 0)
            ApplyPipeSeries(chosen);
        else
            ApplyPipeSize(chosen);
    } else if (m_iKind >= PLK_MvLocation && m_iKind <= PLK_SvProduct && (m_iKind < PLK_CvKvs || m_iKind > PLK_CvActuator)) {
        // Covers kinds 8 to 35 except the control valve's 24 to 30: kind 33 comes here, kind 26
        // goes to ApplyCvChoice. Kinds 40 to 43 of the combined valve join the control valve
        // there.
        ApplyValveChoice(chosen, value);
    } else if ((m_iKind >= PLK_CvKvs && m_iKind <= PLK_CvActuator) || (m_iKind >= PLK_DpCBCvProduct && m_iKind <= PLK_DpCBCvPN)) {
        ApplyCvChoice(chosen, value);
    } else if (m_iKind >= PLK_SvType && m_iKind <= PLK_SvPN) {
        ApplySvAttribute(chosen);
    } else if (m_iKind == PLK_TuFlowMode) {
        // The terminal unit's two kinds pass only the number, since their rows stand for modes.
        ApplyTuFlowMode(value);
    } else if (m_iKind == PLK_TuDpMode) {
        ApplyTuDpMode(value);
    } else if (m_iKind >= PLK_HubFirst && m_iKind <= PLK_HubLast) {
        ApplyHubChoice(chosen, value);
    }
}
