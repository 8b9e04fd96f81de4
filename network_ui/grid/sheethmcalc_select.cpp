// Row selection and marked modules of the network sheet.
#include "network_ui/grid/sheethmcalc.h"

#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"

#include <QGuiApplication>

// The last column's cell parameter is a 1-based index into m_RowModuleIDs, with 0 for a row
// without a module. The module is fetched from the project database by ID on each call, so no
// pointer is kept between calls. The result is null before initialisation, without a project, or
// when the ID leads to an object that is not a CDS_HydroMod.
CDS_HydroMod* CSheetHMCalc::GetModuleAtRow(int row)
{
    if (!m_bInitialized || row < 1 || row > Rows())
        return nullptr;
    const quintptr param = GetCellParam(SSGetMaxCols(this), row);
    // With three IDs stored, parameter 3 reads index 2 and parameter 4 is refused.
    if (param == 0 || param > quintptr(m_RowModuleIDs.size()))
        return nullptr;
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CDS_HydroMod*>(project->Get(m_RowModuleIDs[int(param - 1)]).MP) : nullptr;
}

// Stricter than GetModuleAtRow: a row above kFirstModuleRow is refused even when its parameter
// leads to a module.
bool CSheetHMCalc::IsModuleRow(int row) { return row >= kFirstModuleRow && row <= Rows() && GetModuleAtRow(row); }

bool CSheetHMCalc::IsRowSelected(int row)
{
    QList<int> rows;
    GetSelectedRows(&rows);
    return rows.contains(row);
}

// Gives a module only for a selection of exactly one row; none or several give null.
CDS_HydroMod* CSheetHMCalc::GetSelectedModule()
{
    if (!m_bInitialized)
        return nullptr;
    QList<int> rows;
    GetSelectedRows(&rows);
    return rows.size() == 1 ? GetModuleAtRow(rows.first()) : nullptr;
}

void CSheetHMCalc::GetShownModules(QList<CDS_HydroMod*>& out)
{
    out.clear();
    const int rows = Rows();
    for (int row = kFirstModuleRow; row <= rows; ++row)
        if (CDS_HydroMod* hm = GetModuleAtRow(row))
            out.append(hm);
}

// The search starts at row 1, not at kFirstModuleRow, and stops at the first row that shows the
// module.
bool CSheetHMCalc::SelectModuleRow(CDS_HydroMod* module)
{
    if (!m_bInitialized || !module)
        return false;
    const int rows = Rows();
    for (int row = 1; row <= rows; ++row)
        if (GetModuleAtRow(row) == module) {
            SelectOneRow(row);
            SSShowCell(this, 1, row, 3);
            return true;
        }
    return false;
}

// False means that the row has no module or that a modifier took it out of the selection.
// SelectNextRow and SelectPreviousRow depend on this result to decide whether to walk on.
bool CSheetHMCalc::SelectRowAt(int row)
{
    if (!IsModuleRow(row))
        return false;
    // A set m_ModifierSource replaces the keyboard; otherwise Qt is asked for the keys held at
    // this moment, not those of the last event.
    const Qt::KeyboardModifiers keys =
        m_ModifierSource ? m_ModifierSource() : QGuiApplication::queryKeyboardModifiers();
    const bool shift = keys & Qt::ShiftModifier;
    const bool ctrl = keys & Qt::ControlModifier;
    QList<int> selected;
    GetSelectedRows(&selected);
    if (!selected.isEmpty()) {
        // Shift or Ctrl on a selected row removes it. The anchor must not stay on a removed row,
        // so it moves to the first row left in the list, or to 0 (no anchor) when the selection is
        // empty.
        if ((shift || ctrl) && selected.contains(row)) {
            UnSelectRow(row, true, false);
            selected.removeAll(row);
            if (selected.isEmpty())
                m_lAnchorRow = 0;
            else if (m_lAnchorRow == row)
                m_lAnchorRow = selected.first();
            return false;
        }
        if (!shift && !ctrl)
            UnSelectRow(-1, true, false);
    }
    if (!shift && !ctrl) {
        m_lAnchorRow = row;
        SelectOneRow(row);
    } else if (shift && !ctrl) {
        // The range is rebuilt around an anchor that stays put: with anchor 5, Shift on row 8
        // selects 5 to 8, and Shift on row 3 then selects 3 to 5. Rows without a module inside the
        // range are skipped.
        UnSelectRow(-1, true, false);
        if (m_lAnchorRow == 0)
            m_lAnchorRow = row;
        for (int r = std::min(m_lAnchorRow, row); r <= std::max(m_lAnchorRow, row); ++r)
            if (IsModuleRow(r))
                SelectOneRow(r);
    } else if (ctrl && !shift) {
        m_lAnchorRow = row;
        SelectOneRow(row);
    }
    return true;
}

bool CSheetHMCalc::SelectNextRow(int row)
{
    const int rows = Rows();
    if (row < 2 || row > rows)
        return false;
    for (int r = row + 1; r <= rows; ++r) {
        if (!IsModuleRow(r))
            continue;
        // Must be read before SelectRowAt, which changes the selection.
        const bool wasSelected = IsRowSelected(r);
        const bool result = SelectRowAt(r);
        // A modifier toggled the row off: the walk goes on to the next module row.
        if (!result && wasSelected)
            continue;
        return true;
    }
    // No further row took the selection, so the starting row goes through SelectRowAt again and
    // the caller hears false.
    SelectRowAt(row);
    return false;
}

bool CSheetHMCalc::SelectPreviousRow(int row)
{
    if (row < kFirstModuleRow + 1 || row > Rows())
        return false;
    // No IsModuleRow test is needed: SelectRowAt returns false for rows without a module as well
    // as for rows toggled off, and both let the walk go on upwards.
    for (int r = row - 1; r >= kFirstModuleRow; --r)
        if (SelectRowAt(r))
            return true;
    SelectRowAt(row);
    return false;
}

void CSheetHMCalc::OnSheetChanged(int previousSheet, int newSheet)
{
    (void)previousSheet;
    if (!m_bInitialized)
        return;
    // Carried by module: a row number names another module on a sheet with extra rows.
    QList<int> rows;
    GetSelectedRows(&rows);
    QList<CDS_HydroMod*> modules;
    for (int row : std::as_const(rows))
        if (CDS_HydroMod* hm = GetModuleAtRow(row))
            modules.append(hm);
    // The modules are already collected here, because after ActivateSheet the row lookups answer
    // for the new sheet. The old selection is cleared while its own sheet is still active.
    UnSelectRow(-1, true, false);
    ActivateSheet(newSheet);
    SetRedraw(false);
    int lastRow = 0;
    const int count = Rows();
    for (CDS_HydroMod* hm : std::as_const(modules))
        for (int row = kFirstModuleRow; row <= count; ++row)
            if (GetModuleAtRow(row) == hm) {
                SelectOneRow(row);
                lastRow = row;
                break;
            }
    // Our grid has no cell in column 0: the row's first column takes the active cell.
    if (lastRow > 0) {
        SSSetActiveCell(this, 1, lastRow);
    } else if (!rows.isEmpty()) {
        // Rows were selected but none of their modules is on the new sheet, so the first module
        // row stands in. With nothing selected before, nothing is selected now.
        for (int row = kFirstModuleRow; row <= count; ++row)
            if (IsModuleRow(row)) {
                SelectOneRow(row);
                SSSetActiveCell(this, 1, row);
                break;
            }
    }
    SetRedraw(true);
    viewport()->update();
}

void CSheetHMCalc::OnRButtonDown(int col, int row)
{
    (void)col;
    // A click inside the selection leaves it whole, so several selected rows survive a right
    // click.
    if (IsRowSelected(row))
        return;
    if (row >= 1 && row <= Rows() && GetModuleAtRow(row))
        SelectRowAt(row);
}

// Appends the IDs of all descendants, each child before its own children. The direct children are
// gathered first because GetFirst and GetNext keep their position in the module itself. Needs a
// module tree without cycles.
void CSheetHMCalc::AddMarkedChildren(CDS_HydroMod* module)
{
    QList<CDS_HydroMod*> children;
    for (const IDPTR* p = &module->GetFirst(); p->MP; p = &module->GetNext())
        if (auto* child = dynamic_cast<CDS_HydroMod*>(p->MP))
            children.append(child);
    for (CDS_HydroMod* child : std::as_const(children)) {
        m_vecMarkedModules.append(child->GetID());
        if (child->IsaModule())
            AddMarkedChildren(child);
    }
}

// Replaces the earlier marks by the given modules and their descendants; a null list just clears
// them. IDs are stored, and one that occurs twice does not disturb the lookup in IsMarkedModule.
void CSheetHMCalc::SetMarkedRows(const QList<CDS_HydroMod*>* modules)
{
    m_vecMarkedModules.clear();
    if (!modules)
        return;
    for (CDS_HydroMod* hm : *modules) {
        if (!hm)
            continue;
        m_vecMarkedModules.append(hm->GetID());
        if (hm->IsaModule())
            AddMarkedChildren(hm);
    }
}

bool CSheetHMCalc::ClearMarkedRows()
{
    // Taken before the clearing, so the caller learns whether any mark was removed.
    const bool had = !m_vecMarkedModules.isEmpty();
    m_vecMarkedModules.clear();
    return had;
}

bool CSheetHMCalc::IsMarkedModule(const CDS_HydroMod* module) const
{
    return module && m_vecMarkedModules.contains(module->GetID());
}
