// The network view's context menu as far as the grid carries its items out (Edit, Delete, the
// locks); the other items are listed disabled.
#include "reports/views/rviewhmcalc.h"

#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {
// The menu's texts, in the order of CRViewHMCalc::EMenuItem.
constexpr const char* kHMCalcMenuTexts[CRViewHMCalc::MenuItemCount] = {
    "Add circuit", "Edit", "Rename", "Delete", "Cut", "Copy", "Paste in", "Paste before", "Edit accessories",
    "Copy accessories", "Paste accessories", "Lock", "UnLock", "Lock column", "Unlock column",
    "Lock all in circuit", "Unlock all in circuit", "Print", "Print recursive", "Export", "Export recursive",
    "Get quick ref. sheet", "Get full cat. sheet"};
} // namespace

std::unique_ptr<QMenu> CRViewHMCalc::BuildContextMenu(const QPoint& screen)
{
    m_iClickedCol = m_iClickedRow = 0;
    m_pProductUnderCursor = nullptr;
    int col = -1, row = -1;
    if (!HasGrid() || !m_bRightClickAllowed || m_pSheet->IsEditing() || !m_pSheet->GetModuleAtPoint(screen, &col, &row))
        return nullptr;
    m_iClickedCol = col;
    m_iClickedRow = row;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("RvHMCalc"));
    const int lockHere = m_pSheet->GetLockLocationAtCell(col, row);
    const bool lockColumn = m_pSheet->GetLockLocationInColumn(col);
    for (int item = 0; item < MenuItemCount; ++item) {
        if (item == MenuEditAccessories || item == MenuLock || item == MenuPrint || item == MenuQuickRefSheet)
            menu->addSeparator();
        QAction* action = menu->addAction(QLatin1String(kHMCalcMenuTexts[item]));
        action->setData(item);
        switch (item) {
        case MenuEdit:
        case MenuDelete: break;
        case MenuLock:
        case MenuUnlock: action->setEnabled(lockHere != 0 && m_pSheet->GetSelectedModule()); break;
        case MenuLockColumn:
        case MenuUnlockColumn: action->setEnabled(lockColumn); break;
        default: action->setEnabled(false); break;
        }
    }
    return menu;
}

void CRViewHMCalc::ShowContextMenu(const QPoint& viewportPoint)
{
    if (!HasGrid())
        return;
    const std::unique_ptr<QMenu> menu = BuildContextMenu(m_pSheet->viewport()->mapToGlobal(viewportPoint));
    if (!menu)
        return;
    if (QAction* chosen = menu->exec(QCursor::pos()))
        OnMenuItem(chosen->data().toInt());
}

void CRViewHMCalc::OnMenuItem(int item)
{
    if (!HasGrid())
        return;
    switch (item) {
    case MenuEdit: m_pSheet->EditCircuitWithWizard(); break;
    case MenuDelete: m_pSheet->DeleteSelectedModules(); break;
    case MenuLock:
    case MenuUnlock: SetLocks(item == MenuLock, false); break;
    case MenuLockColumn:
    case MenuUnlockColumn: SetLocks(item == MenuLockColumn, true); break;
    default: break;
    }
}

void CRViewHMCalc::SetLocks(bool lock, bool column)
{
    CDS_HydroMod* shown = m_pSheet->GetShownModule();
    if (!shown)
        return;
    if (column) {
        int location = 0;
        if (!m_pSheet->GetLockLocationInColumn(m_iClickedCol, &location))
            return;
        QList<CDS_HydroMod*> modules;
        m_pSheet->GetShownModules(modules);
        for (CDS_HydroMod* hm : modules)
            hm->SetLock(location, lock, true);
    } else {
        QList<int> rows;
        m_pSheet->GetSelectedRows(&rows);
        CDS_HydroMod* hm = m_pSheet->GetSelectedModule();
        const int location = hm && !rows.isEmpty() ? m_pSheet->GetLockLocationAtCell(m_iClickedCol, rows.first()) : 0;
        if (!location)
            return;
        hm->SetLock(location, lock, true);
    }
    RebuildSheet(shown);
}
