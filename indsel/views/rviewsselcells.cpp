/*
 * Draws the buttons and check boxes of the result sheets into their own cells and lets some of
 * them show or hide rows to match their state. A toggle flips the stored state and, when asked,
 * calls the virtual Redraw, which paints the cell and then adjusts the rows. The row-range base
 * asks WalkedRows which rows to touch, so its two kinds differ in the walk and share the saving
 * and restoring. Collapse must have run before Restore has anything to give back, and both need
 * the same walk, because the saved flags are matched by position.
 */
#include "indsel/views/rviewsselcells.h"

#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"

#include <algorithm>

// CCellDescriptionButton

CCellDescriptionButton::CCellDescriptionButton(int kind, int col, int row, CSheetDescription* sheet, bool shown,
                                               bool linked, int state, bool isIcon)
    : CCellDescription(kind, col, row, sheet), m_bShown(shown), m_bLinked(linked), m_iState(state), m_bIsIcon(isIcon)
{
}

CSSheet* CCellDescriptionButton::Grid() const
{
    return m_pSheetDescription ? m_pSheetDescription->GetSSheetPointer() : nullptr;
}

// Returns 0 for a state without a picture, which Show takes as nothing to draw. The lookup uses
// find because operator[] would insert an entry.
int CCellDescriptionButton::GetPicture(int state) const
{
    const auto it = m_Pictures.find(state);
    return it == m_Pictures.end() ? 0 : it->second;
}

void CCellDescriptionButton::Show(bool shown)
{
    m_bShown = shown;
    CSSheet* grid = Grid();
    if (!grid)
        return;
    // Clear is virtual, so hiding a collapsed row-range button also gives its rows back.
    if (!shown) {
        Clear();
        return;
    }
    if (const int picture = GetPicture(m_iState))
        grid->SetPictureFromResource(picture, m_iCol, m_iRow, m_iCol, m_iRow, m_bIsIcon);
}

void CCellDescriptionButton::Clear()
{
    if (CSSheet* grid = Grid())
        grid->SetStaticText(m_iCol, m_iRow, m_iCol, m_iRow, QString(), 0, false, true);
}

// Calls Show and not Redraw: a shown button whose rows depend on Redraw gets its new picture here,
// while its rows stay as they are. The state is stored as given, without a range check.
int CCellDescriptionButton::SetState(int state, bool redraw)
{
    m_iState = state;
    if (redraw)
        Show(m_bShown);
    return m_iState;
}

// CCDButtonBox

CCDButtonBox::CCDButtonBox(int col, int row, CSheetDescription* sheet, bool shown, int state)
    : CCellDescriptionButton(CD_BUTTON_BOX, col, row, sheet, shown, true, state, true)
{
    SetPicture(0, PIC_BOX_OFF);
    SetPicture(1, PIC_BOX_ON);
}

int CCDButtonBox::Toggle(bool redraw)
{
    // Any nonzero state counts as on, so the result is 0 or 1 whatever was stored before.
    m_iState = m_iState ? 0 : 1;
    if (redraw)
        Redraw();
    return m_iState;
}

// CCDButtonShowAllPriorities

CCDButtonShowAllPriorities::CCDButtonShowAllPriorities(int col, int row, CSheetDescription* sheet, bool shown,
                                                       int state, bool linked, int firstRow, int lastRow)
    : CCellDescriptionButton(CD_SHOW_ALL_PRIORITIES, col, row, sheet, shown, linked, state, false),
      m_iFirstRow(firstRow), m_iLastRow(lastRow)
{
    SetPicture(0, PIC_PRIORITIES_HIDDEN);
    SetPicture(1, PIC_PRIORITIES_SHOWN);
}

int CCDButtonShowAllPriorities::Toggle(bool redraw)
{
    m_iState = m_iState ? 0 : 1;
    if (redraw)
        Redraw();
    return m_iState;
}

// Sets every row of the inclusive range to the same visibility and remembers nothing, unlike the
// row-range buttons. A first row beyond the last changes no row.
void CCDButtonShowAllPriorities::Redraw()
{
    CCellDescriptionButton::Redraw();
    if (CSSheet* grid = Grid())
        for (int r = m_iFirstRow; r <= m_iLastRow; ++r)
            SSShowRow(grid, r, m_iState == 1);
}

// CCDButtonRowRange

void CCDButtonRowRange::SetRange(int firstRow, int lastRow)
{
    // For a button in row 7, SetRange(0, 5) first gives 7 and 5, and the swap turns them into 5 to
    // 7. The walks count upwards and would be empty without it.
    m_iFirstRow = firstRow <= 0 ? m_iRow : firstRow;
    m_iLastRow = lastRow <= 0 ? m_iRow : lastRow;
    if (m_iFirstRow > m_iLastRow)
        std::swap(m_iFirstRow, m_iLastRow);
}

int CCDButtonRowRange::Toggle(bool redraw)
{
    m_iState = m_iState ? 0 : 1;
    if (redraw)
        Redraw();
    return m_iState;
}

void CCDButtonRowRange::Collapse()
{
    CSSheet* grid = Grid();
    if (!grid)
        return;
    // Emptied first so that entry i belongs to row i of this walk.
    m_SavedVisible.clear();
    for (int r : WalkedRows()) {
        // The visibility is read before the row is hidden. Rows 5 shown, 6 hidden and 7 shown save
        // 1, 0, 1, so Restore later leaves row 6 hidden.
        m_SavedVisible.push_back(SSIsRowHidden(grid, r) ? 0 : 1);
        SSShowRow(grid, r, false);
    }
}

void CCDButtonRowRange::Restore()
{
    CSSheet* grid = Grid();
    if (!grid)
        return;
    const std::vector<int> rows = WalkedRows();
    // Nothing saved yet (never collapsed): the rows stay as they are.
    for (size_t i = 0; i < rows.size() && i < m_SavedVisible.size(); ++i)
        SSShowRow(grid, rows[i], m_SavedVisible[i] != 0);
}

void CCDButtonRowRange::Redraw()
{
    CCellDescriptionButton::Redraw();
    if (m_iState == 1)
        Collapse();
    else
        Restore();
}

void CCDButtonRowRange::Clear()
{
    if (m_iState == 1)
        Restore();
    CCellDescriptionButton::Clear();
}

// CCDButtonExpandCollapseRows

CCDButtonExpandCollapseRows::CCDButtonExpandCollapseRows(int col, int row, CSheetDescription* sheet, bool shown,
                                                         int state, int firstRow, int lastRow)
    : CCDButtonRowRange(CD_EXPAND_COLLAPSE_ROWS, col, row, sheet, shown, true, state, false)
{
    SetPicture(0, PIC_ROWS_SHOWN);
    SetPicture(1, PIC_ROWS_HIDDEN);
    // Stores the range but hides nothing yet: a button built with state 1 folds its rows at its
    // first Redraw.
    SetRange(firstRow, lastRow);
}

std::vector<int> CCDButtonExpandCollapseRows::WalkedRows() const
{
    // A range of 4 to 8 with the button in row 5 gives 4, 6, 7, 8, so the button stays in reach to
    // unfold the others.
    std::vector<int> rows;
    for (int r = m_iFirstRow; r <= m_iLastRow; ++r)
        if (r != m_iRow)
            rows.push_back(r);
    return rows;
}

// CCDButtonExpandCollapseGroup

CCDButtonExpandCollapseGroup::CCDButtonExpandCollapseGroup(int col, int row, CSheetDescription* sheet, bool shown,
                                                           int state, int firstRow, int lastRow)
    : CCDButtonRowRange(CD_EXPAND_COLLAPSE_GROUP, col, row, sheet, shown, true, state, false)
{
    SetPicture(0, PIC_GROUP_SHOWN);
    SetPicture(1, PIC_GROUP_HIDDEN);
    SetRange(firstRow, lastRow);
}

std::vector<int> CCDButtonExpandCollapseGroup::WalkedRows() const
{
    // The last item's other rows belong to the group too.
    const int perItem = m_pSheetDescription ? std::max(1, m_pSheetDescription->GetRowsPerItem()) : 1;
    std::vector<int> rows;
    // The last row is the first row of the last item, hence the extension: a range of 6 to 8 with
    // two rows per item walks 6 to 9. The button's own row is not left out here.
    for (int r = m_iFirstRow; r <= m_iLastRow + perItem - 1; ++r)
        rows.push_back(r);
    return rows;
}

// CCDButtonCheckbox

CCDButtonCheckbox::CCDButtonCheckbox(int kind, int col, int row, CSheetDescription* sheet, bool shown, bool checked,
                                     bool enabled, const QString& text)
    : CCellDescriptionButton(kind, col, row, sheet, shown, true, checked ? 1 : 0, false), m_bEnabled(enabled),
      m_strText(text)
{
    // Prepares the look of the cell; the box itself appears at the first Show or Redraw.
    CSSheet* grid = Grid();
    if (!grid)
        return;
    grid->SetTextPattern(5);
    if (!enabled)
        grid->SetTextPatternProperty(TP_BACKCOLOR, CD_DISABLED_BACK);
    grid->ApplyTextPattern(col, row, col, row, false);
}

int CCDButtonCheckbox::Toggle(bool redraw)
{
    m_iState = m_iState ? 0 : 1;
    if (redraw)
        Redraw();
    return m_iState;
}

void CCDButtonCheckbox::Redraw()
{
    CSSheet* grid = Grid();
    if (!grid)
        return;
    if (!m_bShown) {
        Clear();
        return;
    }
    grid->SetCheckBox(m_iCol, m_iRow, m_strText, m_iState == 1, m_bEnabled);
    // The face follows the enabled state, which the rules change after construction.
    quint32 back = 0, fore = 0;
    // The text colour is read back so that setting the face does not change it.
    SSGetColor(grid, m_iCol, m_iRow, &back, &fore);
    SSSetColor(grid, m_iCol, m_iRow, m_bEnabled ? SS_COLOR_DEFAULT : CD_DISABLED_BACK, fore);
}

// The base's Redraw calls Show, while here Show calls Redraw. The Redraw of this class must
// therefore not call the base's, or the two would recurse without end.
void CCDButtonCheckbox::Show(bool shown)
{
    m_bShown = shown;
    Redraw();
}

// CCDBCheckboxAccessory

CCDBCheckboxAccessory::CCDBCheckboxAccessory(int col, int row, CSheetDescription* sheet, bool shown, bool checked,
                                             bool enabled, const QString& text, CDB_Accessory* accessory,
                                             CDB_RuledTableBase* rules)
    : CCDButtonCheckbox(CD_CHECKBOX_ACCESSORY, col, row, sheet, shown, checked, enabled, text),
      m_pAccessory(accessory), m_pRules(rules)
{
}

// CCDButtonTitleGroup

CCDButtonTitleGroup::CCDButtonTitleGroup(int col, int row, CSheetDescription* sheet)
    : CCellDescriptionButton(CD_TITLE_GROUP, col, row, sheet, false, true, 0, true)
{
}

int CCDButtonTitleGroup::Toggle(bool redraw)
{
    (void)redraw;
    return m_iState;
}
