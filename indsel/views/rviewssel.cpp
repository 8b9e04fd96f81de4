/*
 * Runs a result view made of several sheets, in which product rows, accessory boxes, links and
 * buttons are cell descriptions attached to their sheet. A click, or the space key on the focused
 * cell, finds the description, dispatches on its kind and gets back bits that say whether to lay
 * out the sheets again and scroll to the focus. The focus is shared state: its sheet, its
 * rectangle, the borders its frame covered and the item under it, and it has to be cleared before
 * it moves or its sheet is removed. Product sheets are filled row by row and then finished;
 * choosing a row drops the later sheets and fills the accessories again. Registered handlers hear
 * of selections, keys and a focus that leaves the view.
 */
#include "indsel/views/rviewssel.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/indselparameter.h"
#include "core/database.h"
#include "project/selparameter.h"
#include "project/ssel.h"
#include "selection/selectedproducts.h"
#include "selection/keldatabase.h"
#include "selprod/tender/tender.h"
#include "ui/tenderdlg.h"
#include "ui/textpattern.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Result bits of a click: reposition the sheets, keep the focus in view.
constexpr int kRepositionBit = 1;
constexpr int kShowFocusBit = 2;

// Gives null for a missing sheet as well as for a sheet without a grid, so one test at the head of
// a method covers both.
CSSheet* ResultGridOf(CSheetDescription* sheet) { return sheet ? sheet->GetSSheetPointer() : nullptr; }

// Gives null without a project database or when the entry has another type. The lower priorities
// then count as not shown, and a click on their button still toggles the rows but stores nothing.
CDS_IndSelParameter* ResultIndSelParameter()
{
    CDataBase* db = GetProjectDatabase();
    return db ? dynamic_cast<CDS_IndSelParameter*>(db->Get(QStringLiteral("PARAM_INDSEL")).MP) : nullptr;
}

// The sides of the focus frame, in the order of the saved borders.
constexpr int kFrameSides[4] = {SS_BORDER_LEFT, SS_BORDER_TOP, SS_BORDER_RIGHT, SS_BORDER_BOTTOM};

} // namespace

CRViewSSelSS::CRViewSSelSS(int viewIndex, QWidget* parent) : CMultiSpreadInView(viewIndex, false, 901, parent) {}

CRViewSSelSS::~CRViewSSelSS() = default;

// ---- Handlers -------------------------------------------------------------------------------

void CRViewSSelSS::RegisterNotificationHandler(INotificationHandler* handler, int mask)
{
    // The mask may combine events: 5 enters the handler in the lists of bits 1 and 4. Registering
    // it again does not make it hear an event twice. The lists hold plain pointers, so a handler
    // has to unregister before it is destroyed.
    if (!handler)
        return;
    for (int bit = 1; bit <= 0x8000; bit <<= 1) {
        if (!(mask & bit))
            continue;
        std::vector<INotificationHandler*>& list = m_Handlers[bit];
        if (std::find(list.begin(), list.end(), handler) == list.end())
            list.push_back(handler);
    }
}

// Takes the handler out of the lists of all events, whatever mask it came in with; an unknown
// handler changes nothing.
void CRViewSSelSS::UnregisterNotificationHandler(INotificationHandler* handler)
{
    for (auto& [bit, list] : m_Handlers)
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

// Returns a copy, so a handler may register or unregister while the caller's loop is running. The
// event must be a single bit, since a combined mask has no list of its own.
std::vector<CRViewSSelSS::INotificationHandler*> CRViewSSelSS::GetNotificationHandlers(int event) const
{
    const auto it = m_Handlers.find(event);
    return it == m_Handlers.end() ? std::vector<INotificationHandler*>() : it->second;
}

void CRViewSSelSS::NotifySelectionChanged(bool selected)
{
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelSelectionChanged(selected);
}

// A focus on one of the later sheets is cleared first, because ClearFocus still draws on that
// sheet's grid. Clearing sets m_pFocusSheet to null, which also ends the loop.
void CRViewSSelSS::RemoveSheetsAfter(int sheetId)
{
    CSheetDescription* kept = Sheets().GetSheetDescription(sheetId);
    for (CSheetDescription* s = Sheets().GetNextSheetDescription(kept); s && m_pFocusSheet;
         s = Sheets().GetNextSheetDescription(s))
        if (s == m_pFocusSheet)
            ClearFocus();
    Sheets().RemoveSheetsFrom(sheetId, false);
}

void CRViewSSelSS::OnSelect()
{
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelSelectProduct();
}

// Forgets the focus without restoring borders on the grid, unlike ClearFocus.
void CRViewSSelSS::Reset()
{
    m_pFocusSheet = nullptr;
    m_FocusRect = {};
    m_pRememberedItem = nullptr;
    std::fill(std::begin(m_SavedBorderStyles), std::end(m_SavedBorderStyles), 0);
    std::fill(std::begin(m_SavedBorderColors), std::end(m_SavedBorderColors), 0u);
    m_bEditMode = false;
    m_bKindOption = false;
    m_strDocumentProduct.clear();
    // Kind 2 means that no document is chosen; GetDocumentProduct and SendDocumentMessage both do
    // nothing with it.
    m_iDocumentKind = 2;
    CMultiSpreadInView::Reset();
}

void CRViewSSelSS::showEvent(QShowEvent* event)
{
    CMultiSpreadInView::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window returns. Only a
    // show from within the program tells the handlers.
    if (event->spontaneous())
        return;
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelLostFocusWithTabKey(false);
}

bool CRViewSSelSS::IsShowAllPriorities() const
{
    const CDS_IndSelParameter* p = ResultIndSelParameter();
    return p && p->m_bShowAllPriorities;
}

// ---- Cell descriptions ----------------------------------------------------------------------

CCellDescriptionProduct* CRViewSSelSS::CreateCellDescriptionProduct(int col, int row, CData* product,
                                                                    quintptr userParam, CSheetDescription* sheet)
{
    // As in the creators below, a sheet without a grid gives null. Otherwise the new description
    // is attached to the sheet, and the returned pointer must not be used once it has been removed
    // from there.
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* cell = new CCellDescriptionProduct(col, row, sheet, product, userParam);
    sheet->AddCellDescription(cell);
    return cell;
}

CCellDescriptionLink* CRViewSSelSS::CreateCellDescriptionLink(int col, int row, CSheetDescription* sheet,
                                                              quintptr userParam)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* cell = new CCellDescriptionLink(col, row, sheet, userParam);
    sheet->AddCellDescription(cell);
    return cell;
}

CCDButtonBox* CRViewSSelSS::CreateButtonBox(int col, int row, int state, CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* button = new CCDButtonBox(col, row, sheet, true, state);
    sheet->AddCellDescription(button);
    return button;
}

// A linked button toggles together with the linked ones on other sheets; an unlinked one follows
// clicks on its own sheet only. The two rows bound the lower-priority rows it governs.
CCDButtonShowAllPriorities* CRViewSSelSS::CreateShowAllPrioritiesButton(int col, int row, int state, bool linked,
                                                                        int firstRow, int lastRow,
                                                                        CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* button = new CCDButtonShowAllPriorities(col, row, sheet, true, state, linked, firstRow, lastRow);
    sheet->AddCellDescription(button);
    return button;
}

CCDButtonExpandCollapseRows* CRViewSSelSS::CreateExpandCollapseRowsButton(int col, int row, int state, int firstRow,
                                                                          int lastRow, CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* button = new CCDButtonExpandCollapseRows(col, row, sheet, true, state, firstRow, lastRow);
    sheet->AddCellDescription(button);
    return button;
}

CCDButtonExpandCollapseGroup* CRViewSSelSS::CreateExpandCollapseGroupButton(int col, int row, int state,
                                                                            int firstRow, int lastRow,
                                                                            CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* button = new CCDButtonExpandCollapseGroup(col, row, sheet, true, state, firstRow, lastRow);
    sheet->AddCellDescription(button);
    return button;
}

CCDBCheckboxAccessory* CRViewSSelSS::CreateCheckboxAccessory(int col, int row, bool checked, bool enabled,
                                                             const QString& text, CDB_Accessory* accessory,
                                                             CDB_RuledTableBase* rules,
                                                             std::vector<CCDBCheckboxAccessory*>* boxes,
                                                             CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    auto* box = new CCDBCheckboxAccessory(col, row, sheet, true, checked, enabled, text, accessory, rules);
    sheet->AddCellDescription(box);
    // The caller's vector refers to the same boxes as the sheet, for the rule checks. It has to be
    // emptied when the sheet goes, as ClickProductRow does.
    if (boxes)
        boxes->push_back(box);
    return box;
}

// Puts one button in each column of the title row, so that a double click anywhere on the title is
// recognised. The last one is returned, or null when the column range is empty.
CCDButtonTitleGroup* CRViewSSelSS::CreateTitleGroupButtons(int firstCol, int lastCol, int row,
                                                           CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    CCDButtonTitleGroup* last = nullptr;
    for (int c = firstCol; c <= lastCol; ++c) {
        last = new CCDButtonTitleGroup(c, row, sheet);
        sheet->AddCellDescription(last);
    }
    return last;
}

// Takes the caller's pointer by reference and sets it to null, so a second call does nothing. The
// button leaves the sheet last, because its column and row are still needed to reset the cell.
void CRViewSSelSS::DeleteExpandCollapseRowsButton(CCDButtonExpandCollapseRows*& button, CSheetDescription* sheet)
{
    if (!button)
        return;
    button->Clear();
    // The cell leads to the row's product cell again.
    if (CSSheet* grid = ResultGridOf(sheet))
        grid->SetCellParam(button->GetCol(), button->GetRow(), 0);
    if (sheet)
        sheet->RemoveCellDescription(button);
    button = nullptr;
}

CCDButtonBox* CRViewSSelSS::GetButtonBox(int col, int row, CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return nullptr;
    CCellDescription* cell = sheet->GetCellDescription(col, row);
    // The sheet's lookup can answer with another cell of the same row, so the position is compared
    // before the cell is accepted.
    return cell && cell->GetCol() == col && cell->GetRow() == row ? dynamic_cast<CCDButtonBox*>(cell) : nullptr;
}

// The first product cell of the sheet on the row (any row for -1) with the user parameter.
CCellDescriptionProduct* CRViewSSelSS::FindProductRow(int row, quintptr userParam, CSheetDescription* sheet)
{
    // Zero stands for a cell without a parameter and would match the first such cell, so it finds
    // nothing.
    if (!sheet || userParam == 0)
        return nullptr;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    for (CCellDescription* c : cells) {
        // The static cast relies on the list holding descriptions of the kind CD_PRODUCT alone.
        auto* product = static_cast<CCellDescriptionProduct*>(c);
        if ((row == -1 || product->GetRow() == row) && product->GetUserParam() == userParam)
            return product;
    }
    return nullptr;
}

// The first product cell of the sheet on the row (any row for -1) with the product.
CCellDescriptionProduct* CRViewSSelSS::FindCellDescriptionProduct(int row, CData* product, CSheetDescription* sheet)
{
    if (!sheet || !product)
        return nullptr;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    for (CCellDescription* c : cells) {
        auto* cell = static_cast<CCellDescriptionProduct*>(c);
        if ((row == -1 || cell->GetRow() == row) && cell->GetProduct() == product)
            return cell;
    }
    return nullptr;
}

// The product of the product cell found at the cell (through the sheet's row-wide lookup).
CData* CRViewSSelSS::GetCellDescriptionProduct(int col, int row, CSheetDescription* sheet,
                                               CCellDescriptionProduct** cell)
{
    auto* found = sheet ? dynamic_cast<CCellDescriptionProduct*>(sheet->GetCellDescription(col, row)) : nullptr;
    // Written even when nothing is found, so the caller's pointer never keeps an old cell.
    if (cell)
        *cell = found;
    return found ? found->GetProduct() : nullptr;
}

// ---- Focus ----------------------------------------------------------------------------------

void CRViewSSelSS::SelectCell(CSheetDescription* sheet, int col, int row, bool keepRemembered)
{
    // The order matters: clearing needs the old rectangle and its saved borders, and highlighting
    // saves the borders under the new rectangle before it draws there.
    ClearFocus();
    SetFocusCell(sheet, col, row, keepRemembered);
    HighlightFocus();
}

// Only records the focus and draws nothing; HighlightFocus has to follow to show it.
void CRViewSSelSS::SetFocusCell(CSheetDescription* sheet, int col, int row, bool keepRemembered)
{
    if (!sheet)
        return;
    if (!keepRemembered) {
        // The item under the focus is remembered so that a click on a checkbox can tell whether
        // the focus was on something else. A cell that is neither box nor product leaves it null.
        m_pRememberedItem = nullptr;
        CCellDescription* cell = sheet->GetCellDescription(col, row);
        if (auto* box = dynamic_cast<CCDBCheckboxAccessory*>(cell))
            m_pRememberedItem = static_cast<CData*>(box->GetAccessory());
        else if (auto* product = dynamic_cast<CCellDescriptionProduct*>(cell))
            m_pRememberedItem = product->GetProduct();
    }
    m_pFocusSheet = sheet;
    if (sheet->GetSelectionMode() == SD_ROW_MODE) {
        // In row mode the column passed in is ignored and the frame spans all highlight columns.
        m_FocusRect = {sheet->GetFirstHighlightColumn(), row, sheet->GetLastHighlightColumn(), row};
    } else {
        // Elsewhere an item may take several rows and the frame covers all of them: if the item
        // starts at row 7 and has 3 rows, row 8 gives a frame from 7 to 9. Without an item start,
        // the row itself is the top.
        const int first = sheet->GetItemFirstRow(row);
        const int top = first > 0 ? first : row;
        m_FocusRect = {col, top, col, top + sheet->GetRowsPerItem() - 1};
    }
}

// Has to run before the focus frame is drawn, or the frame would be saved as the border to
// restore. One corner cell stands for each whole side, so a side with mixed borders comes back
// with the style of that cell.
void CRViewSSelSS::SaveFocusBorders()
{
    CSSheet* grid = ResultGridOf(m_pFocusSheet);
    const int cells[4][2] = {{m_FocusRect.left, m_FocusRect.top},
                             {m_FocusRect.left, m_FocusRect.top},
                             {m_FocusRect.right, m_FocusRect.top},
                             {m_FocusRect.left, m_FocusRect.bottom}};
    for (int i = 0; i < 4; ++i) {
        quint16 style = 0;
        quint32 colour = 0;
        if (grid)
            grid->GetBorder(cells[i][0], cells[i][1], kFrameSides[i], &style, &colour);
        m_SavedBorderStyles[i] = style;
        m_SavedBorderColors[i] = colour;
    }
}

// Writes each saved side over its full length. A side saved with style 0 had no border and is
// switched off.
void CRViewSSelSS::RestoreFocusBorders()
{
    CSSheet* grid = ResultGridOf(m_pFocusSheet);
    if (!grid)
        return;
    const CSheetRect& r = m_FocusRect;
    const int ranges[4][4] = {{r.left, r.top, r.left, r.bottom},
                              {r.left, r.top, r.right, r.top},
                              {r.right, r.top, r.right, r.bottom},
                              {r.left, r.bottom, r.right, r.bottom}};
    for (int i = 0; i < 4; ++i)
        grid->SetBorder(ranges[i][0], ranges[i][1], ranges[i][2], ranges[i][3], m_SavedBorderStyles[i] != 0,
                        kFrameSides[i], m_SavedBorderStyles[i], m_SavedBorderColors[i]);
}

void CRViewSSelSS::HighlightFocus()
{
    CSSheet* grid = ResultGridOf(m_pFocusSheet);
    if (!grid || m_FocusRect == CSheetRect{})
        return;
    // Stays 0 when the sheet has no such variable, which then means that no product is chosen.
    qintptr selected = 0;
    m_pFocusSheet->GetUserVariable(SV_SELECTED_PRODUCT, &selected);
    auto* cell = reinterpret_cast<CCellDescriptionProduct*>(selected);
    // A focus on the chosen product keeps the selection colour, so the choice stays recognisable
    // under the frame.
    const quint32 back = cell && cell->GetRow() == m_FocusRect.top ? RV_COLOR_SELECTED : RV_COLOR_FOCUS;
    grid->SelectRows(m_FocusRect.top, m_FocusRect.bottom, m_FocusRect.left, m_FocusRect.right, back,
                     SS_COLOR_KEEP);
    SaveFocusBorders();
    grid->SetBorder(m_FocusRect.left, m_FocusRect.top, m_FocusRect.right, m_FocusRect.bottom, true,
                    SS_BORDER_LEFT | SS_BORDER_TOP | SS_BORDER_RIGHT | SS_BORDER_BOTTOM, SS_BORDER_STYLE_FINE_DOT,
                    SS_COLOR_NEUTRAL);
    // Gives the grid the keyboard, so that the next arrow or tab key arrives there.
    grid->setFocus();
}

void CRViewSSelSS::ClearFocus()
{
    if (CSSheet* grid = ResultGridOf(m_pFocusSheet)) {
        // The test for r > 0 keeps an empty rectangle, whose rows are 0, from touching the grid.
        for (int r = m_FocusRect.top; r <= m_FocusRect.bottom && r > 0; ++r)
            grid->UnSelectRow(r, true, true);
        // One saved style or colour is enough to restore all four sides; sides without a style are
        // switched off on the way.
        const bool anyStyle = std::any_of(std::begin(m_SavedBorderStyles), std::end(m_SavedBorderStyles),
                                          [](int s) { return s != 0; });
        const bool anyColour = std::any_of(std::begin(m_SavedBorderColors), std::end(m_SavedBorderColors),
                                           [](quint32 c) { return c != 0; });
        if (!(m_FocusRect == CSheetRect{}) && (anyStyle || anyColour))
            RestoreFocusBorders();
        else if (!(m_FocusRect == CSheetRect{}))
            // Nothing was framed there before: the frame goes.
            grid->SetBorder(m_FocusRect.left, m_FocusRect.top, m_FocusRect.right, m_FocusRect.bottom, false,
                            SS_BORDER_LEFT | SS_BORDER_TOP | SS_BORDER_RIGHT | SS_BORDER_BOTTOM, 0, 0);
    }
    // The state is reset even when the sheet has no grid, so later calls find no half-cleared
    // focus.
    m_pFocusSheet = nullptr;
    m_FocusRect = {};
    m_pRememberedItem = nullptr;
    std::fill(std::begin(m_SavedBorderStyles), std::end(m_SavedBorderStyles), 0);
    std::fill(std::begin(m_SavedBorderColors), std::end(m_SavedBorderColors), 0u);
}

// Both outputs are optional and are written even when the result is false. True means that the
// focused sheet has a grid.
bool CRViewSSelSS::GetFocusCell(CSheetDescription** sheet, CSheetRect* rect)
{
    if (sheet)
        *sheet = m_pFocusSheet;
    if (rect)
        *rect = m_FocusRect;
    return ResultGridOf(m_pFocusSheet) != nullptr;
}

void CRViewSSelSS::SetFocusFromDialog(bool forward)
{
    CViewDescription& sheets = Sheets();
    CSheetDescription* sheet = forward ? sheets.GetFirstSheetDescription() : sheets.GetLastSheetDescription();
    // Sheets without a selectable row are passed over, forwards from the first sheet or backwards
    // from the last. Within the sheet found, the focus takes the first selectable row in both
    // directions.
    while (sheet && sheet->GetFirstSelectableRow(1) < 0)
        sheet = forward ? sheets.GetNextSheetDescription(sheet) : sheets.GetPrevSheetDescription(sheet);
    if (!sheet)
        return;
    const int row = sheet->GetFirstSelectableRow(1);
    const int col = sheet->GetSelectionMode() == SD_ROW_MODE ? sheet->GetFirstHighlightColumn()
                                                             : sheet->GetFirstSelectionColumn();
    SelectCell(sheet, col, row, false);
}

void CRViewSSelSS::ScrollFocusIntoView()
{
    CSSheet* grid = ResultGridOf(m_pFocusSheet);
    if (!grid || m_FocusRect == CSheetRect{})
        return;
    const CSheetRect rect =
        grid->GetRangeClientRect(m_FocusRect.left, m_FocusRect.top, m_FocusRect.right, m_FocusRect.bottom);
    EnsureVisible(MS_SHOW_RECT, m_pFocusSheet, rect, false, m_FocusRect.top);
}

// ---- Keyboard -------------------------------------------------------------------------------

bool CRViewSSelSS::IsShiftDown() const
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

// Goes on to the next sheet that has a selectable row, or stays on the row just chosen. With Shift
// held the search runs backwards and answers TabPrevious, so the focus stays here as well.
void CRViewSSelSS::FocusAfterChoice(CSheetDescription* sheet, int nameCol, int row)
{
    int nextRow = -1;
    CSheetDescription* next = nullptr;
    if (TabToNextSheet(sheet, nameCol, row, false, &nextRow, &next, nullptr) == TabNext && next)
        SelectCell(next, next->GetFirstSelectionColumn(), nextRow, false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
}

// The direction comes from the Shift key as it is held now, not from an argument. The row and
// sheet outputs are set only for TabNext and TabPrevious, so callers must test the result first.
// Without fromKey a failed search changes nothing and gives TabNone.
int CRViewSSelSS::TabToNextSheet(CSheetDescription* sheet, int col, int row, bool fromKey, int* outRow,
                                 CSheetDescription** outSheet, bool* shift)
{
    (void)col, (void)row;
    const bool back = IsShiftDown();
    if (shift)
        *shift = back;
    if (!sheet)
        return TabNoSheet;
    CViewDescription& sheets = Sheets();
    for (CSheetDescription* s = back ? sheets.GetPrevSheetDescription(sheet) : sheets.GetNextSheetDescription(sheet);
         s; s = back ? sheets.GetPrevSheetDescription(s) : sheets.GetNextSheetDescription(s)) {
        const int first = s->GetFirstSelectableRow(1);
        if (first < 0)
            continue;
        if (outRow)
            *outRow = first;
        if (outSheet)
            *outSheet = s;
        return back ? TabPrevious : TabNext;
    }
    if (!fromKey)
        return TabNone;
    // With a real tab key the focus leaves the view. It is cleared before the handlers are called,
    // since they may set a focus of their own, and they learn the direction.
    ClearFocus();
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelLostFocusWithTabKey(back);
    return TabLeft;
}

void CRViewSSelSS::MoveFocus(CSheetDescription* sheet, int key)
{
    // Only the sheet that has the focus may move it, because the start position below is taken
    // from the focus rectangle.
    if (sheet != m_pFocusSheet || !ResultGridOf(sheet))
        return;
    SetSheetsRedraw(false);
    // In row mode the rectangle begins at the first highlight column, which need not be
    // selectable, so the search starts from the first selection column.
    const int focusCol = sheet->GetSelectionMode() == SD_ROW_MODE ? sheet->GetFirstSelectionColumn() : m_FocusRect.left;
    const int focusRow = m_FocusRect.top;
    CSheetDescription* target = nullptr;
    int targetCol = focusCol, targetRow = focusRow;
    int scroll = -1;
    if (key == RV_VK_TAB) {
        bool shift = false;
        int row = -1;
        CSheetDescription* next = nullptr;
        const int result = TabToNextSheet(sheet, focusCol, focusRow, true, &row, &next, &shift);
        if (result == TabNext || result == TabPrevious) {
            target = next;
            targetRow = row;
            targetCol = next->GetSelectionMode() == SD_ROW_MODE ? next->GetFirstHighlightColumn()
                                                                 : next->GetFirstSelectionColumn();
            scroll = MS_SHOW_RECT;
        } else {
            // With no sheet left in that direction the view scrolls to its top or end instead, so
            // that parts without selectable rows can be seen too.
            scroll = shift ? MS_SHOW_TOP : MS_SHOW_END;
        }
    } else if (key == RV_VK_LEFT || key == RV_VK_RIGHT) {
        const int col = key == RV_VK_LEFT ? sheet->GetPrevSelectionColumn(focusCol)
                                          : sheet->GetNextSelectionColumn(focusCol);
        // Left and right stay in the row and stop only at a product or accessory box; a column of
        // any other kind leaves the focus where it is.
        CCellDescription* cell = col > 0 ? sheet->GetCellDescription(col, focusRow) : nullptr;
        if (col > 0 && col != focusCol && cell
            && (cell->GetKind() == CD_PRODUCT || cell->GetKind() == CD_CHECKBOX_ACCESSORY)) {
            target = sheet;
            targetCol = col;
        }
    } else if (key == RV_VK_UP || key == RV_VK_DOWN) {
        int row = -1;
        CSheetDescription* found = nullptr;
        // The search may end on another sheet, so the sheet found has to be used along with the
        // row.
        const bool ok = key == RV_VK_DOWN ? Sheets().FindNextSelectableRow(sheet, focusCol, focusRow, 1, &row, &found)
                                          : Sheets().FindPrevSelectableRow(sheet, focusCol, focusRow, 1, &row, &found);
        if (ok && found) {
            target = found;
            targetRow = row;
            scroll = MS_SHOW_RECT;
        } else {
            scroll = key == RV_VK_UP ? MS_SHOW_TOP : MS_SHOW_END;
        }
    }
    if (target) {
        if (target != sheet && targetRow != focusRow)
            targetCol = target->GetSelectionMode() == SD_ROW_MODE ? target->GetFirstHighlightColumn()
                                                                  : target->GetFirstSelectionColumn();
        // In row mode the target is compared with the left edge of the frame, the column where the
        // frame actually begins.
        const int currentCol = sheet->GetSelectionMode() == SD_ROW_MODE ? m_FocusRect.left : focusCol;
        // A move that ends where it began is skipped, so the frame is not taken down and drawn
        // again for nothing.
        if (target != sheet || targetCol != currentCol || targetRow != focusRow) {
            ClearFocus();
            SetFocusCell(target, targetCol, targetRow, false);
            HighlightFocus();
        }
    }
    // Scrolling comes after drawing is switched on again, when the new focus rectangle is already
    // set.
    SetSheetsRedraw(true);
    if (scroll == MS_SHOW_RECT && target)
        ScrollFocusIntoView();
    else if (scroll == MS_SHOW_TOP || scroll == MS_SHOW_END)
        EnsureVisible(scroll, nullptr, {}, true, 0);
}

// Ignores the sheet passed in and works on the one that has the focus; without a focus the key is
// refused with false.
bool CRViewSSelSS::HandleKey(CSheetDescription* sheet, int key)
{
    (void)sheet;
    if (!ResultGridOf(m_pFocusSheet))
        return false;
    if (key == RV_VK_TAB || key == RV_VK_LEFT || key == RV_VK_UP || key == RV_VK_RIGHT || key == RV_VK_DOWN)
        MoveFocus(m_pFocusSheet, key);
    else if (key == RV_VK_SPACE)
        OnCellClicked(m_pFocusSheet, m_FocusRect.left, m_FocusRect.top);
    // The handlers get every key that arrives while there is a focus, also those without an effect
    // here, and after the focus has moved.
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelKeyboardEvent(key);
    return true;
}

void CRViewSSelSS::OnKeyDown(CSheetDescription* sheet, int key) { HandleKey(sheet, key); }

int CRViewSSelSS::OnKeyUp(CSheetDescription* sheet, int key)
{
    (void)sheet, (void)key;
    return 0;
}

// ---- Clicks ---------------------------------------------------------------------------------

void CRViewSSelSS::OnCellClicked(CSheetDescription* sheet, int col, int row)
{
    if (!ResultGridOf(sheet))
        return;
    CWaitCursor wait;
    CCellDescription* cell = sheet->GetCellDescription(col, row);
    if (!cell)
        return;
    // Drawing is switched off only after the last early return, so it is sure to be switched on
    // again below.
    SetSheetsRedraw(false);
    int bits = 0;
    switch (cell->GetKind()) {
    case CD_SHOW_ALL_PRIORITIES:
        // This handler lays out the sheets and corrects the scroll position itself and answers 0,
        // so nothing is repeated at the end.
        bits = OnShowAllPrioritiesClicked(static_cast<CCDButtonShowAllPriorities*>(cell), sheet);
        break;
    case CD_EXPAND_COLLAPSE_ROWS:
        bits = OnExpandCollapseRowsClicked(static_cast<CCDButtonExpandCollapseRows*>(cell), sheet);
        break;
    case CD_EXPAND_COLLAPSE_GROUP:
        bits = OnExpandCollapseGroupClicked(static_cast<CCDButtonExpandCollapseGroup*>(cell), sheet);
        break;
    case CD_CHECKBOX_ACCESSORY:
        bits = OnCheckboxAccessoryClicked(static_cast<CCDBCheckboxAccessory*>(cell), sheet);
        break;
    case CD_PRODUCT: {
        auto* product = static_cast<CCellDescriptionProduct*>(cell);
        // A cell without a product still counts when it has a user parameter, from which a product
        // can be found.
        if ((product->GetProduct() || product->GetUserParam()) && OnProductClicked(sheet, product, col, row))
            bits = kRepositionBit;
        break;
    }
    case CD_LINK: {
        auto* link = static_cast<CCellDescriptionLink*>(cell);
        OnLinkClicked(sheet, col, row, link->GetUserParam());
        break;
    }
    default:
        break;
    }
    SetSheetsRedraw(true);
    // Layout comes before scrolling, since moving the sheets changes where the focus lies.
    if (bits & kRepositionBit)
        RepositionSheets(true);
    if (bits & kShowFocusBit)
        ScrollFocusIntoView();
}

void CRViewSSelSS::OnCellDblClicked(CSheetDescription* sheet, int col, int row)
{
    if (!ResultGridOf(sheet))
        return;
    CCellDescription* cell = sheet->GetCellDescription(col, row);
    // Only the title cells answer a double click.
    if (!cell || cell->GetKind() != CD_TITLE_GROUP)
        return;
    SetSheetsRedraw(false);
    const int bits = OnTitleGroupDblClicked(sheet);
    SetSheetsRedraw(true);
    if (bits & kRepositionBit)
        RepositionSheets(true);
    if (bits & kShowFocusBit)
        ScrollFocusIntoView();
    if (bits) {
        viewport()->update();
        update();
    }
}

int CRViewSSelSS::OnShowAllPrioritiesClicked(CCDButtonShowAllPriorities* button, CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return 0;
    // Where the clicked cell stands in the view before the rows move.
    CSSheet* grid = ResultGridOf(sheet);
    // The position of the clicked button in the view is the top of its grid plus the top of its
    // cell within the grid.
    const int before = grid->geometry().top() + grid->GetRangeClientRect(button->GetCol(), button->GetRow(),
                                                                       button->GetCol(), button->GetRow()).top;
    int changed = 0;
    QList<CSheetDescription*> all;
    Sheets().GetAllSheetDescriptions(all);
    for (CSheetDescription* s : all) {
        QList<CCellDescription*> buttons;
        s->GetCellDescriptions(buttons, CD_SHOW_ALL_PRIORITIES);
        for (CCellDescription* c : buttons) {
            auto* b = static_cast<CCDButtonShowAllPriorities*>(c);
            // Linked buttons toggle on all sheets, while an unlinked one toggles only when it is
            // on the clicked sheet.
            if (b->IsLinked() || s == sheet) {
                b->Toggle(true);
                ++changed;
            }
        }
    }
    // Flipped once for each click, however many buttons were toggled. Tips and newly filled sheets
    // read it to know the state.
    if (CDS_IndSelParameter* p = ResultIndSelParameter())
        p->m_bShowAllPriorities = !p->m_bShowAllPriorities;
    if (changed) {
        RepositionSheets(true);
        QScrollBar* bar = verticalScrollBar();
        const int after = grid->geometry().top() + grid->GetRangeClientRect(button->GetCol(), button->GetRow(),
                                                                          button->GetCol(), button->GetRow()).top;
        // Scrolls by the distance the button has moved, so that it stays under the mouse. If it
        // stood at 300, now stands at 180 and the bar is at 500, the bar goes to 500 + 180 - 300 =
        // 380. The clamp keeps that within the range of the bar.
        if (GetTotalLayout().Height() > viewport()->height() && bar)
            bar->setValue(std::clamp(bar->value() + after - before, 0, bar->maximum()));
        viewport()->update();
    }
    return 0;
}

int CRViewSSelSS::OnExpandCollapseRowsClicked(CCDButtonExpandCollapseRows* button, CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return 0;
    button->Toggle(true);
    // The focused row may be among those just folded, so the focus moves to the row of the button.
    if (sheet == m_pFocusSheet)
        SelectCell(sheet, button->GetCol(), button->GetRow(), false);
    return kRepositionBit | kShowFocusBit;
}

int CRViewSSelSS::OnExpandCollapseGroupClicked(CCDButtonExpandCollapseGroup* button, CSheetDescription* sheet)
{
    if (!ResultGridOf(sheet))
        return 0;
    button->Toggle(true);
    // State 1 means folded. A folded sheet cannot keep the focus, so it passes to the next sheet,
    // or to the previous one if this is the last. Without a selectable row there, the view is left
    // without a focus.
    if (button->GetState() == 1 && sheet == m_pFocusSheet) {
        ClearFocus();
        CSheetDescription* other = Sheets().GetNextSheetDescription(sheet);
        if (!other)
            other = Sheets().GetPrevSheetDescription(sheet);
        const int row = other ? other->GetFirstSelectableRow(1) : -1;
        if (other && row > 0)
            SelectCell(other, other->GetFirstSelectionColumn(), row, false);
    }
    // Called after the focus has been settled, so a derived view sees the final state of button
    // and focus.
    OnExpandCollapseGroup(button, sheet);
    return kRepositionBit;
}

int CRViewSSelSS::OnCheckboxAccessoryClicked(CCDBCheckboxAccessory* box, CSheetDescription* sheet)
{
    if (!box || !ResultGridOf(sheet))
        return 0;
    // A disabled box is not toggled, yet the answer is the same as for an enabled one, so the view
    // still scrolls to the focus.
    if (!box->IsEnabled())
        return kRepositionBit | kShowFocusBit;
    const bool checked = box->Toggle(true) == 1;
    // The focus moves to the box only when another item was remembered under it. If the box
    // already has the focus, its frame is left alone.
    if (m_pRememberedItem && m_pRememberedItem != static_cast<CData*>(box->GetAccessory()))
        SelectCell(sheet, box->GetCol(), box->GetRow(), false);
    // Takes all boxes of the clicked sheet, so rules reach the boxes on this sheet and no others.
    std::vector<CCDBCheckboxAccessory*> boxes;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_CHECKBOX_ACCESSORY);
    for (CCellDescription* c : cells)
        boxes.push_back(static_cast<CCDBCheckboxAccessory*>(c));
    VerifyCheckboxAccessories(box->GetAccessory(), checked, &boxes, false);
    OnAccessoryChecked(box->GetAccessory(), checked);
    return kRepositionBit | kShowFocusBit;
}

namespace {

// The key of a box in a pass: its accessory's series (pass 0) or the accessory (pass 1).
const CData* AccessoryKey(const CCDBCheckboxAccessory* box, int pass)
{
    CDB_Accessory* accessory = box->GetAccessory();
    if (!accessory)
        return nullptr;
    return pass == 0 ? accessory->GetAccessorySeriesIDPtr().MP : accessory;
}

// Every box whose key of the pass is among the items gets the checked and enabled states.
void SetRuledBoxes(std::vector<CCDBCheckboxAccessory*>& boxes, int pass, const std::vector<CData*>& items,
                   bool checked, bool enabled)
{
    // Several boxes can belong to one series, so in pass 0 a single item may switch a whole group
    // of them.
    for (CCDBCheckboxAccessory* b : boxes) {
        const CData* key = AccessoryKey(b, pass);
        if (key && std::find(items.begin(), items.end(), key) != items.end()) {
            b->SetChecked(checked);
            b->SetEnabled(enabled);
        }
    }
}

} // namespace

// Works in stages that may overwrite one another: the changed box with its rules, the built-in
// accessories, then the rules of all ticked boxes. A null accessory, or one without a box, skips
// the first stage and just applies the other two again.
void CRViewSSelSS::VerifyCheckboxAccessories(CDB_Accessory* accessory, bool checked,
                                             std::vector<CCDBCheckboxAccessory*>* boxes, bool force)
{
    if (!boxes)
        return;
    struct Snapshot {
        bool checked;
        bool enabled;
    };
    // The states before any change, in the order of the vector, so that at the end only boxes that
    // differ are redrawn.
    std::vector<Snapshot> before;
    for (const CCDBCheckboxAccessory* b : *boxes)
        before.push_back({b->IsChecked(), b->IsEnabled()});
    CDataBase* db = GetpKELDB();
    // Without the series table pass 0 is skipped, and only the rules of the individual accessories
    // apply.
    auto* series = db ? dynamic_cast<CDB_RuledTableBase*>(db->Get(QStringLiteral("ACCSERIESRULES")).MP) : nullptr;
    auto tableOf = [series](const CCDBCheckboxAccessory* b, int pass) {
        return pass == 0 ? series : b->GetRuledTable();
    };

    // The changed box and what its rules (and its series' rules) exclude and imply.
    const auto changed = std::find_if(boxes->begin(), boxes->end(), [accessory](const CCDBCheckboxAccessory* b) {
        return b->GetAccessory() == accessory;
    });
    // A disabled box is held by some rule and keeps its state, unless the caller forces the
    // change.
    if (accessory && changed != boxes->end() && ((*changed)->IsEnabled() || force)) {
        (*changed)->SetChecked(checked);
        for (int pass = 0; pass < 2; ++pass) {
            CDB_RuledTableBase* table = tableOf(*changed, pass);
            const CData* key = AccessoryKey(*changed, pass);
            if (!table || !key)
                continue;
            std::vector<CData*> items;
            table->GetExcluded(key, items);
            // Ticking a box clears and locks the boxes it excludes. Unticking it unlocks them, but
            // they stay clear.
            SetRuledBoxes(*boxes, pass, items, false, !checked);
            items.clear();
            table->GetImplicated(key, items);
            // Implied boxes follow the changed one: ticking it ticks and locks them, unticking it
            // clears and unlocks them. A later stage locks them again if another ticked box still
            // implies them.
            SetRuledBoxes(*boxes, pass, items, checked, !checked);
        }
    }
    // Built-in accessories are ticked and fixed.
    for (CCDBCheckboxAccessory* b : *boxes) {
        if (!b->GetRuledTable())
            continue;
        std::vector<CData*> builtIn;
        b->GetRuledTable()->GetBuiltIn(builtIn);
        for (CData* item : builtIn) {
            const auto it = std::find_if(boxes->begin(), boxes->end(), [item](const CCDBCheckboxAccessory* o) {
                return o->GetAccessory() && static_cast<CData*>(o->GetAccessory()) == item;
            });
            if (it != boxes->end()) {
                (*it)->SetChecked(true);
                (*it)->SetEnabled(false);
            }
        }
    }
    // What every ticked box holds, in vector order.
    for (CCDBCheckboxAccessory* b : *boxes) {
        // The state is read as the loop arrives, so earlier boxes win: if the first two are ticked
        // and exclude each other, the first clears the second, whose own rules are then not
        // applied. A box ticked by an earlier one is handled in its turn, while one before the
        // current position is not visited again.
        if (!b->GetAccessory() || !b->IsChecked())
            continue;
        for (int pass = 0; pass < 2; ++pass) {
            CDB_RuledTableBase* table = tableOf(b, pass);
            const CData* key = AccessoryKey(b, pass);
            if (!table || !key)
                continue;
            std::vector<CData*> items;
            table->GetExcluded(key, items);
            SetRuledBoxes(*boxes, pass, items, false, false);
            items.clear();
            table->GetImplicated(key, items);
            SetRuledBoxes(*boxes, pass, items, true, false);
        }
    }
    for (size_t i = 0; i < boxes->size(); ++i) {
        CCDBCheckboxAccessory* b = (*boxes)[i];
        if (i >= before.size() || before[i].checked != b->IsChecked() || before[i].enabled != b->IsEnabled())
            b->Redraw();
    }
}

// Locks the boxes whose rules belong to another table; ticks are not changed. An empty tableID
// locks all boxes that have rules, and boxes without rules are left alone.
void CRViewSSelSS::DisableCheckboxAccessories(const QString& tableID, std::vector<CCDBCheckboxAccessory*>* boxes)
{
    if (!boxes)
        return;
    for (CCDBCheckboxAccessory* b : *boxes) {
        CDB_RuledTableBase* rules = b->GetRuledTable();
        if (!rules)
            continue;
        const QList<QString>& owners = rules->GetOwners();
        // Only the first owner decides. A table without owners counts as foreign, so its boxes are
        // locked.
        if (!tableID.isEmpty() && !owners.isEmpty() && owners.first() == tableID)
            continue;
        if (b->IsEnabled()) {
            b->SetEnabled(false);
            b->Redraw();
        }
    }
}

int CRViewSSelSS::OnTitleGroupDblClicked(CSheetDescription* sheet)
{
    CSSheet* grid = ResultGridOf(sheet);
    // InitColumnWidths must succeed first, because the widths applied below are those it leaves in
    // m_RememberedWidths. On failure the 0 keeps the caller from laying out or repainting.
    if (!grid || !InitColumnWidths(sheet->GetSheetID()))
        return 0;
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(sheet->GetSheetID()));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        SSSetColWidthInPixels(grid, it.key(), it.value());
    sheet->GetResizingColumnInfo()->Refresh();
    return kRepositionBit | kShowFocusBit;
}

// Brings out a lower-priority row by acting as a click on the button above it, so linked sheets
// and the stored parameter follow too. A button in another state already shows its rows and must
// not be toggled.
void CRViewSSelSS::ShowAllPrioritiesIfHidden(CSheetDescription* sheet, int row)
{
    if (!ResultGridOf(sheet))
        return;
    QList<CCellDescription*> buttons;
    sheet->GetCellDescriptions(buttons, CD_SHOW_ALL_PRIORITIES);
    for (CCellDescription* c : buttons) {
        auto* b = static_cast<CCDButtonShowAllPriorities*>(c);
        if (b->GetRow() < row && b->GetState() == 0) {
            OnShowAllPrioritiesClicked(b, sheet);
            // One click toggles all these buttons on the sheet, so the first match is enough.
            return;
        }
    }
}

// ---- Context menu ---------------------------------------------------------------------------

void CRViewSSelSS::OnRightClick(CSheetDescription* sheet, int col, int row, int x, int y)
{
    CSSheet* grid = ResultGridOf(sheet);
    if (!grid)
        return;
    CCellDescription* cell = sheet->GetCellDescription(col, row);
    // A click beside the described cells counts for the row, through its first selection column.
    if (!cell)
        cell = sheet->GetCellDescription(sheet->GetFirstSelectionColumn(), row);
    if (!cell)
        return;
    // Built even when the menu is not to be shown, since building also updates the main frame's
    // commands and the product whose documents can be requested.
    BuildContextMenu(sheet, cell, row);
    if (m_bShowMenu)
        m_pMenu->popup(grid->mapToGlobal(QPoint(x, y)));
}

void CRViewSSelSS::BuildContextMenu(CSheetDescription* sheet, CCellDescription* cell, int row)
{
    // The popup returns at once while the menu is still open, so the menu lives on as a member and
    // is deleted when the next one is built.
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    CMainFrame* frame = GetMainFrame();
    // A 0 stands for a separator. Separators carry no id in their data and read as 0 in the loops
    // below, so they match no command.
    const int ids[] = {ID_SSEL_SELECT, 0, ID_SSEL_TENDERTEXT, ID_SSEL_QUICKREF, ID_SSEL_FULLCAT};
    for (int id : ids) {
        if (!id) {
            m_pMenu->addSeparator();
            continue;
        }
        QAction* action = m_pMenu->addAction(LoadCommandStringPart(id, false));
        action->setData(id);
        // Every command starts disabled, in the menu and in the main frame alike; enable then
        // switches both on together, so the two start out in step.
        action->setEnabled(false);
        if (frame)
            frame->DisableCommand(unsigned(id));
    }
    auto enable = [&](int id) {
        for (QAction* a : m_pMenu->actions())
            if (a->data().toInt() == id)
                a->setEnabled(true);
        if (frame)
            frame->EnableCommand(unsigned(id));
    };
    qintptr selected = 0;
    sheet->GetUserVariable(SV_SELECTED_PRODUCT, &selected);
    auto* selectedCell = reinterpret_cast<CCellDescriptionProduct*>(selected);
    // Selecting is offered only on the row of the chosen product, not on any other row that was
    // clicked.
    if (IsProductSelected() && selectedCell && selectedCell->GetRow() == row)
        enable(ID_SSEL_SELECT);
    if (auto* productCell = dynamic_cast<CCellDescriptionProduct*>(cell)) {
        // A cell without a product pointer is resolved through its user parameter.
        CData* data = productCell->GetProduct() ? productCell->GetProduct()
                                                : GetProductFromUserParam(productCell->GetUserParam());
        if (auto* actuator = dynamic_cast<CDB_Actuator*>(data)) {
            m_strDocumentProduct = actuator->GetID();
            // The kind goes with the product id: 1 for an actuator and 0 for another product. Both
            // are needed later by the document commands.
            m_iDocumentKind = 1;
            if (actuator->HasDocumentation())
                enable(ID_SSEL_FULLCAT);
            if (actuator->IsQrsAvailable())
                enable(ID_SSEL_QUICKREF);
            enable(ID_SSEL_TENDERTEXT);
        } else if (auto* product = dynamic_cast<CDB_Product*>(data)) {
            m_strDocumentProduct = product->GetID();
            m_iDocumentKind = 0;
            if (product->HasDocumentation())
                enable(ID_SSEL_FULLCAT);
            if (product->IsQrsAvailable())
                enable(ID_SSEL_QUICKREF);
            enable(ID_SSEL_TENDERTEXT);
        }
    }
    if (!CTender::IsTenderTextUsed()) {
        // QWidget::actions returns a copy of the list, so removing an action does not disturb the
        // loop.
        for (QAction* a : m_pMenu->actions())
            if (a->data().toInt() == ID_SSEL_TENDERTEXT)
                m_pMenu->removeAction(a);
    } else if (!OnUpdateShowTenderText()) {
        // Enabled for every product by the steps above, yet only a text in the archive can be shown.
        for (QAction* a : m_pMenu->actions())
            if (a->data().toInt() == ID_SSEL_TENDERTEXT)
                a->setEnabled(false);
    }
    // Connected after the removal above, so only actions still in the menu get a slot.
    for (QAction* a : m_pMenu->actions()) {
        const int id = a->data().toInt();
        if (id == ID_SSEL_SELECT)
            connect(a, &QAction::triggered, this, &CRViewSSelSS::OnSelect);
        else if (id == ID_SSEL_TENDERTEXT)
            connect(a, &QAction::triggered, this, &CRViewSSelSS::OnShowTenderText);
        else if (id == ID_SSEL_QUICKREF)
            connect(a, &QAction::triggered, this, &CRViewSSelSS::OnGetQuickRefSheet);
        else if (id == ID_SSEL_FULLCAT)
            connect(a, &QAction::triggered, this, &CRViewSSelSS::OnGetFullCatSheet);
    }
    connect(m_pMenu, &QMenu::hovered, this, [this, frame](QAction* a) {
        if (frame)
            frame->UpdatePopupMenuItem(m_pMenu, a, LoadCommandStringPart(a->data().toInt(), true));
    });
}

CTender* CRViewSSelSS::Tender() const { return QORApp ? &QORApp->GetTender() : nullptr; }

CDB_Product* CRViewSSelSS::GetDocumentProduct() const
{
    CKelDatabase* db = GetpKELDB();
    // The id alone is not enough: kind 2 marks it as not chosen. An entry that is no product also
    // gives null.
    if (m_strDocumentProduct.isEmpty() || m_iDocumentKind == 2 || !db)
        return nullptr;
    return dynamic_cast<CDB_Product*>(db->Get(m_strDocumentProduct).MP);
}

bool CRViewSSelSS::OnUpdateShowTenderText() const
{
    CDB_Product* product = GetDocumentProduct();
    CTender* tender = Tender();
    // The article is looked up by the product's reference, not its id; a negative index means that
    // there is no text for it.
    return product && tender && tender->FindArticle(product->GetReference()) >= 0;
}

void CRViewSSelSS::OnShowTenderText()
{
    CDB_Product* product = GetDocumentProduct();
    CTender* tender = Tender();
    if (!product || !tender)
        return;
    QString text;
    tender->GetTenderText(product->GetReference(), text, true);
    CTenderDlg dialog(this);
    dialog.SetTexts(product->GetReference(), product->GetName(), text);
    dialog.exec();
}

// Works once for each right click: the product is forgotten at the end, whether or not a message
// was sent.
void CRViewSSelSS::SendDocumentMessage(int sheetKind)
{
    if (!m_strDocumentProduct.isEmpty() && m_iDocumentKind != 2) {
        // The ID travels whole in the payload: a pointer-sized parameter cannot hold 24 characters.
        const quintptr wParam = (quintptr(m_iDocumentKind) << 16) | quintptr(sheetKind);
        auto payload = std::make_shared<QString>(m_strDocumentProduct);
        // Without a main frame the message goes to the descendants of the view's own window.
        if (QWidget* top = GetMainFrame() ? static_cast<QWidget*>(GetMainFrame()) : window())
            SendMessageToDescendants(top, WM_USER_DISPLAYDOCUMENTATION, wParam, 0, payload);
    }
    m_iDocumentKind = 2;
    m_strDocumentProduct.clear();
}

// ---- Tips, titles, widths -------------------------------------------------------------------

bool CRViewSSelSS::ShowTip(CSheetDescription* sheet, const QString& tip, qint16* width, QString* text)
{
    if (tip.isEmpty() || !ResultGridOf(sheet))
        return false;
    if (text)
        *text = tip.left(SS_TIP_TEXT_MAX);
    // The width is measured on the same shortened text that is shown, so a very long tip does not
    // widen its window beyond what it displays.
    if (width)
        *width = qint16(ResultGridOf(sheet)->GetTipTextWidth(tip.left(SS_TIP_TEXT_MAX)));
    return true;
}

bool CRViewSSelSS::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                  QString* text, CGridTextTipNotify& request)
{
    (void)request;
    // While the view is not yet filled, no tip is given.
    if (!IsFilled() || !ResultGridOf(sheet))
        return false;
    if (lineMode)
        *lineMode = 2;
    CCellDescription* cell = sheet->GetCellDescription(col, row);
    // A value cut at the widest a column grows shows whole in its tip.
    if (!cell || cell->GetCol() != col || cell->GetRow() != row)
        return ShowTip(sheet, GetTextTipForTruncatedCell(col, row, sheet), width, text);
    QString tip;
    switch (cell->GetKind()) {
    case CD_SHOW_ALL_PRIORITIES:
        // The parameter decides which of the two texts appears, so the tip follows the last click
        // without the button being asked.
        tip = AppServices().LoadLocalizedString(IsShowAllPriorities() ? 23389 : 23388);
        break;
    case CD_EXPAND_COLLAPSE_ROWS:
        tip = AppServices().LoadLocalizedString(static_cast<CCDButtonExpandCollapseRows*>(cell)->GetState() == 0
                                                    ? 23404 : 23403);
        break;
    case CD_CHECKBOX_ACCESSORY:
        tip = static_cast<CCDBCheckboxAccessory*>(cell)->GetDescription();
        break;
    default:
        break;
    }
    return ShowTip(sheet, tip, width, text);
}

int CRViewSSelSS::FirstValueRowToFit(CSheetDescription* sheet)
{
    // Rows count from 1, so a smaller bound is raised to 1.
    return std::max(1, sheet->GetFirstSelectableRowBound());
}

QString CRViewSSelSS::GetTextTipForTruncatedCell(int col, int row, CSheetDescription* sheet)
{
    CSSheet* grid = ResultGridOf(sheet);
    // An empty text means that the cell is shown whole, and ShowTip then gives no tip.
    return grid && grid->IsCellTextCut(col, row) ? grid->GetCellText(col, row) : QString();
}

quint32 CRViewSSelSS::GetTitleBackgroundColor(CSheetDescription* sheet)
{
    CSSheet* grid = ResultGridOf(sheet);
    if (!grid)
        return 0;
    const qint64 first = grid->GetTitleBackColor(0, m_bEditMode ? 1 : 0);
    CSheetDescription* before = Sheets().GetPrevSheetDescription(sheet);
    qintptr previous = -1;
    // The second colour is taken only when the sheet before has the first, so titles alternate:
    // three sheets in a row get the first, the second and the first again.
    if (before && before->GetUserVariable(SV_TITLE_BACK_COLOR, &previous) && previous == first)
        return quint32(grid->GetTitleBackColor(1, m_bEditMode ? 1 : 0));
    return quint32(first);
}

bool CRViewSSelSS::RememberDefaultWidths(int sheetId, std::span<const double> widths)
{
    // Collected apart and stored only when every width could be measured, so a failure leaves the
    // remembered widths as they were. Index 0 of the list belongs to column 1.
    QMap<quint16, int> pixels;
    for (size_t c = 0; c < widths.size(); ++c) {
        const int measured = CharWidthsToPixels(widths[c]);
        if (measured < 0)
            return false;
        pixels[quint16(c + 1)] = measured;
    }
    m_RememberedWidths[quint16(sheetId)] = pixels;
    return true;
}

int CRViewSSelSS::CharWidthsToPixels(double width)
{
    // A hidden grid of the program's defaults measures the character unit, and the average
    // character of the values' font (pattern 5) where the font drawing it is wider.
    static std::unique_ptr<CSSheet> s_pMeasure;
    static double s_dAverageChar = 0;
    if (!s_pMeasure) {
        auto grid = std::make_unique<CSSheet>();
        // When the grid cannot be created nothing is kept, so the next call tries again.
        if (grid->Create(0, QRect(0, 0, 0, 0), nullptr, 0) != 1)
            return -1;
        QFont font;
        // If the font cannot be read the average stays 0 and the grid's own unit decides alone.
        if (grid->SetTextPattern(5) && grid->ApplyTextPattern(1, 1, 1, 1, true) && SSGetFont(grid.get(), 1, 1, &font) >= 0)
            s_dAverageChar = QFontMetricsF(font).averageCharWidth();
        s_pMeasure = std::move(grid);
    }
    const int units = SSColWidthToLogUnits(s_pMeasure.get(), width);
    // The wider of the two measures wins: a width of 10 with 70 units from the grid and an average
    // character of 7.4 gives ceil(74) = 74 pixels. A negative result is passed on as a failure.
    return units < 0 ? units : std::max(units, int(std::ceil(width * s_dAverageChar)));
}

void CRViewSSelSS::LoadSheetWidths(CDS_SelParameterBase* parameters, int windowId, int sheetId, int version)
{
    // The defaults come first and stored widths are laid over them, so a column without a stored
    // width keeps its default.
    InitColumnWidths(sheetId);
    CDS_SelParameterBase::CCWWindow* window = parameters ? parameters->GetCWWindow(quint16(windowId), true) : nullptr;
    CDS_SelParameterBase::CCWSheet* stored = window ? window->GetCWSheet(quint16(sheetId), false) : nullptr;
    // Widths saved for another layout version are ignored, because their column numbers may mean
    // other columns.
    if (!stored || stored->GetWidths().empty() || stored->GetLayoutVersion() != version)
        return;
    QMap<quint16, int>& widths = m_RememberedWidths[quint16(sheetId)];
    for (const auto& [col, pixels] : stored->GetWidths())
        widths[col] = pixels;
}

void CRViewSSelSS::SaveSheetWidths(CDS_SelParameterBase* parameters, int windowId, int sheetId, int version)
{
    CDS_SelParameterBase::CCWWindow* window = parameters ? parameters->GetCWWindow(quint16(windowId), true) : nullptr;
    CDS_SelParameterBase::CCWSheet* stored = window ? window->GetCWSheet(quint16(sheetId), true) : nullptr;
    if (!stored)
        return;
    // The version is stored with the widths, as LoadSheetWidths accepts them only when it matches.
    stored->SetLayoutVersion(quint16(version));
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(sheetId));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        stored->GetWidths()[it.key()] = it.value();
}

// ---- Views of one product sheet -------------------------------------------------------------

namespace {
// The accessories listed are those an individual selection may offer.
constexpr int kProductSheetAccessoryContext = 1;
} // namespace

// Draws two ranges, the product columns and the pipe columns, so the gap between them stays
// without a line.
void CRViewSSelSS::BorderProductRow(CSSheet* grid, const SProductColumns& c, int row, int sides, quint32 colour)
{
    grid->SetBorder(c.check, row, c.temp, row, true, sides, SS_BORDER_STYLE_SOLID, colour);
    grid->SetBorder(c.pipeName, row, c.pipeV, row, true, sides, SS_BORDER_STYLE_SOLID, colour);
}

// The fill callback builds the sheet and answers with the row of the edited product, or 0 or less
// when it is not listed. It has to run before the sheet is looked up.
void CRViewSSelSS::ShowProductSheet(const SProductColumns& c, SProductChoice& choice, CDS_SSel* edited,
                                    const std::function<int(CDB_KelProduct* edited)>& fill)
{
    auto* editedProduct = edited ? dynamic_cast<CDB_KelProduct*>(edited->GetProduct()) : nullptr;
    const int row = fill(editedProduct);
    CSheetDescription* sheet = Sheets().GetSheetDescription(c.sheetId);
    if (sheet && sheet->GetSSheetPointer()) {
        CCellDescriptionProduct* cell =
            row > 0 && editedProduct ? FindCellDescriptionProduct(row, editedProduct, sheet) : nullptr;
        if (!cell) {
            // Without an edited product in the list nothing is chosen; the focus just goes to the
            // first row.
            SelectCell(sheet, c.name, c.firstRow, false);
        } else {
            // Choosing the row as a click does also fills the accessory boxes, so the stored
            // accessories can be ticked only after it.
            OnProductClicked(sheet, cell, c.name, row);
            ShowAllPrioritiesIfHidden(sheet, row);
            CAccessoryList stored = edited->GetAccessoryList();
            // A category of -1 ends the list. Each accessory goes through the rules as if ticked
            // by hand, and one whose box is already locked keeps its state.
            for (CAccessoryList::AccessoryItem item = stored.GetFirst(); item.Category != -1; item = stored.GetNext())
                VerifyCheckboxAccessories(dynamic_cast<CDB_Accessory*>(item.IDPtr.MP), true, &choice.checkboxes,
                                          false);
        }
    }
    RepositionSheets(true);
    SetSheetsRedraw(true);
    // Set last, since tips are given only once the view counts as filled.
    SetFilled(true);
    viewport()->update();
}

// Returns the row of the edited product or -1, and sets separator to the row between best and
// lower priorities, or to 0. The best ones must come first in the list, because the button later
// governs all rows below the separator.
int CRViewSSelSS::FillSuggestedRows(CSheetDescription* sheet, const SProductColumns& c,
                                    const CSelectedProductList& list,
                                    const std::function<CDB_KelProduct*(CSelectedBase*)>& product,
                                    const std::function<bool(CSelectedBase*, CDB_KelProduct*)>& fillRow,
                                    int& separator)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    int rows = 0, lower = 0, editedRow = -1;
    separator = 0;
    for (const auto& [key, suggestion] : list.GetSelected()) {
        (void)key;
        // An empty suggestion, or one the callback finds no product for, takes no row and is not
        // counted.
        CDB_KelProduct* p = suggestion ? product(suggestion) : nullptr;
        if (!p)
            continue;
        if (suggestion->IsFlagSet(CSelectedBase::eNotBestPriority)) {
            // The separator is added just before the first suggestion that is not of the best
            // priority, so a list with best ones only has none.
            if (!separator) {
                sheet->AddRows(1, false);
                separator = sheet->GetLastRow();
                BorderProductRow(grid, c, separator, SS_BORDER_TOP | SS_BORDER_BOTTOM, RV_COLOR_BLACK);
                ++rows;
            }
            ++lower;
        }
        // The callback must add its row itself, as the sheet's last row is then taken for it. Only
        // the first row reported as edited is kept.
        if (fillRow(suggestion, p) && editedRow < 0)
            editedRow = sheet->GetLastRow();
        ++rows;
    }
    // The separator row counts among the rows, as the show-all-priorities range relies on.
    sheet->SetUserParam(SV_ROW_COUNT, rows);
    // With three best and two lower suggestions the row count is 6, the separator included, and
    // the lower count is 2.
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, lower);
    return editedRow;
}

void CRViewSSelSS::FinishProductSheetRows(CSheetDescription* sheet, const SProductColumns& c, int separatorRow,
                                          int titleId, const CTable* series)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    int rows = 0, lower = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &rows);
    sheet->GetUserParam(SV_LOWER_PRIORITY_COUNT, &lower);
    const int lastRow = sheet->GetLastRow();
    // Takes the separator out again: 6 counted rows with a separator are 5 products.
    const int products = separatorRow ? rows - 1 : rows;
    // A button is needed only when best and lower ones are both present. If all are lower, for
    // example 4 of 4, they simply stay visible and the separator row is hidden.
    if (separatorRow && lower < products) {
        CCDButtonShowAllPriorities* button = CreateShowAllPrioritiesButton(
            c.button, separatorRow, IsShowAllPriorities() ? 1 : 0, true, separatorRow + 1, lastRow, sheet);
        if (button)
            button->Redraw();
    } else if (separatorRow) {
        SSShowRow(grid, separatorRow, false);
    }
    // Pipes merge over equal runs unless two rows are split by the separator row.
    if (products > 2 || (products == 2 && lower != 1))
        grid->MergeEqualRows(c.firstRow, lastRow, {c.pipeName, c.pipeLinDp, c.pipeV});
    // A sheet without any product has its last row above firstRow and gets no closing line.
    if (lastRow >= c.firstRow)
        BorderProductRow(grid, c, lastRow, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
    // lastRow was read before the remarks are written, so they stay outside the button's range and
    // the resizing rows.
    sheet->WriteRemarks(lastRow + 1, c.check, c.gap);
    WriteSheetTitle(sheet, c.check, c.temp, titleId, c.pipeName, c.pipeV, series);
    grid->SetRedraw(true);
    // The variable holds the pointer of the chosen cell; 0 means that none is chosen after
    // filling.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);

    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, c.firstRow, lastRow, false);
    resizing->AddColumns(c.name, c.temp, 3, 4, false);
    resizing->AddColumns(c.pipeName, c.pipeV, 3, 4, false);
    CreateTitleGroupButtons(c.check, c.pipeV, 2, sheet);
}

// Chooses the clicked row, or drops the choice when it is clicked again. False means that the cell
// holds no suitable product and nothing was changed.
bool CRViewSSelSS::ClickProductRow(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row,
                                   const SProductColumns& c, SProductChoice& choice, bool hasChosen)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !cell || !dynamic_cast<CDB_KelProduct*>(cell->GetProduct()))
        return false;
    int rows = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &rows);
    if (hasChosen) {
        // The group button and the boxes belong to the sheets removed next, so the pointers to
        // them are dropped first.
        choice.groupButton = nullptr;
        choice.checkboxes.clear();
        RemoveSheetsAfter(c.sheetId);
        // Clicking the chosen row again, or the only row of the sheet, takes the choice back; the
        // later sheets are then gone and the handlers hear false.
        if (rows == 1 || row == choice.selectedRow) {
            sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
            grid->SetCheckBox(c.check, row, QString(), false, true);
            grid->UnSelectRow(row, true, false);
            choice.selectedRow = -1;
            DeleteExpandCollapseRowsButton(choice.rowsButton, sheet);
            SelectCell(sheet, sheet->GetClickColumn(), row, false);
            NotifySelectionChanged(false);
            return true;
        }
    }
    // Clearing the focus removes the colour of its rows, so it has to come before the new row gets
    // its selection colour.
    ClearFocus();
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    // A row of 0 or less means that no earlier choice has to be unticked.
    if (choice.selectedRow > 0) {
        grid->SetCheckBox(c.check, choice.selectedRow, QString(), false, true);
        grid->UnSelectRow(choice.selectedRow, true, false);
    }
    grid->SetCheckBox(c.check, row, QString(), true, true);
    choice.selectedRow = row;
    DeleteExpandCollapseRowsButton(choice.rowsButton, sheet);
    // A single row leaves nothing to fold away, so it gets no button.
    if (rows > 1) {
        choice.rowsButton = CreateExpandCollapseRowsButton(c.button, row, 0, sheet->GetFirstSelectableRow(1),
                                                           sheet->GetLastSelectableRow(0), sheet);
        if (choice.rowsButton)
            choice.rowsButton->Show(true);
    }
    grid->SelectRow(row, c.check, c.temp, RV_COLOR_SELECTED, SS_COLOR_KEEP);
    // Filled before the focus moves on, so that a new accessory sheet can be the next stop.
    FillProductAccessories(dynamic_cast<CDB_KelProduct*>(cell->GetProduct()), c, choice);
    int nextRow = -1;
    CSheetDescription* next = nullptr;
    if (TabToNextSheet(sheet, c.name, row, false, &nextRow, &next, nullptr) == TabNext && next)
        SelectCell(next, next->GetFirstSelectionColumn(), nextRow, false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
    // Reports what the view itself regards as selected, since a ticked row need not complete the
    // selection.
    NotifySelectionChanged(IsProductSelected());
    return true;
}

void CRViewSSelSS::FillProductAccessories(CDB_KelProduct* product, const SProductColumns& c, SProductChoice& choice)
{
    // The product's accessory group gives both the list of accessories and the rules between them.
    // Without it there is no accessory sheet.
    auto* group = product ? dynamic_cast<CDB_RuledTableBase*>(product->GetAccessoryGroupIDPtr().MP) : nullptr;
    CKelDatabase* db = GetpKELDB();
    CSheetDescription* sheet = Sheets().GetSheetDescription(c.sheetId);
    CSSheet* productGrid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!group || !db || !productGrid)
        return;
    CRankList accessories;
    // With an empty list or an error no sheet is made, and the focus then finds no accessory sheet
    // to go to.
    if (db->GetAccessoryList(&accessories, group, kProductSheetAccessoryContext) < 1)
        return;
    SAccessorySheet sheetLayout;
    sheetLayout.sheetId = c.accessorySheetId;
    sheetLayout.after = c.sheetId;
    sheetLayout.titleId = c.accessoryTitleId;
    sheetLayout.margin = productGrid->GetColWidthInPixels(c.button);
    // Lines the sheet up with the product sheet, leaving out its button and pointer columns: with
    // 600 pixels in all, 20 for the button and 30 for the pointer, the margin is 20 and the width
    // 550.
    sheetLayout.width = productGrid->GetSheetSizeInPixels(false).Width() - sheetLayout.margin -
                        productGrid->GetColWidthInPixels(c.pointer);
    // The boxes and the group button are handed back in the choice, where ClickProductRow clears
    // them before the sheet is removed.
    FillAccessoryItemSheet(sheetLayout, accessories, group, choice.checkboxes, choice.groupButton);
}
