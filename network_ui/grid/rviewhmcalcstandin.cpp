/*
 * Hosts one network sheet that fills the widget, and turns requests of the shell and events of the
 * sheet into calls on it. A project item enters through RefreshForProjectItem, which rebuilds the
 * sheet and then selects the item's row. A right click passes through ShowContextMenu,
 * BuildContextMenu and OnMenuItem; the cell stored by the second is what the lock commands of the
 * third work on. Lock changes end in a rebuild, so the cells show the new state.
 */
#include "network_ui/grid/rviewhmcalcstandin.h"

#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/gridnotify.h"

#include <QAction>
#include <QMenu>
#include <QResizeEvent>

namespace {
// The network view's menu items, in the order of CRViewHMCalcStandIn::EMenuItem.
constexpr const char* kStandInMenuTexts[CRViewHMCalcStandIn::MenuItemCount] = {
    "Add circuit", "Edit", "Rename", "Delete", "Cut", "Copy", "Paste in", "Paste before", "Edit accessories",
    "Copy accessories", "Paste accessories", "Lock", "UnLock", "Lock column", "Unlock column",
    "Lock all in circuit", "Unlock all in circuit", "Print", "Print recursive", "Export", "Export recursive",
    "Get quick ref. sheet", "Get full cat. sheet"};
} // namespace

CRViewHMCalcStandIn::CRViewHMCalcStandIn(QWidget* parent) : QWidget(parent), m_pSheet(new CSheetHMCalc(this))
{
    // The rectangle is only a starting size; resizeEvent fits the sheet to the view from then on.
    m_pSheet->Create(SS_WS_VISIBLE, rect(), this, kHMCalcGridId);
    // The row selection follows the active cell (leave-cell notice); right clicks reach the
    // sheet through its own grid events.
    m_pSheet->ConnectEditNotifications();
    connect(m_pSheet, &TSpread::SheetChanged, this,
            [this](CGridSheetNotify& n) { m_pSheet->OnSheetChanged(n.OldSheet, n.NewSheet); });
    // A scroll: the sheet keeps its top-left cell for the next rebuild.
    connect(m_pSheet, &TSpread::Command, this, [this](CGridNotify& n) {
        // Only the codes from SSN_CMD_TOPLEFTCOL to SSN_CMD_TOPLEFTBOTH report a scroll; other
        // commands must not touch the stored cell.
        if (n.Code < SSN_CMD_TOPLEFTCOL || n.Code > SSN_CMD_TOPLEFTBOTH)
            return;
        int col = 0, row = 0;
        if (SSGetTopLeftCell(m_pSheet, &col, &row))
            m_pSheet->SetTopLeftCell(col, row);
    });
    m_pSheet->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pSheet->viewport(), &QWidget::customContextMenuRequested, this, &CRViewHMCalcStandIn::ShowContextMenu);
    for (const bool forward : {true, false}) {
        auto* next = new QAction(this);
        // Qt reports Shift+Tab as Key_Backtab, so the backward shortcut has to name that key.
        next->setShortcut(forward ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
        // Works while the focus is in this view or a child such as the sheet, and leaves the keys
        // free elsewhere in the window.
        next->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(next, &QAction::triggered, this, [this, forward] { m_pSheet->ActivateNextSheet(forward); });
        addAction(next);
    }
}

CRViewHMCalcStandIn::~CRViewHMCalcStandIn() = default;

void CRViewHMCalcStandIn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pSheet->setGeometry(rect());
}

void CRViewHMCalcStandIn::Rebuild(CDS_HydroMod* module)
{
    // Painting is held back so the emptied and half-built sheet does not flicker.
    setUpdatesEnabled(false);
    // The order matters: the state must be read before Reset clears it, and can be put back only
    // on the rebuilt sheet. Reset(false) keeps the marked modules across the rebuild.
    m_pSheet->SaveState();
    m_pSheet->Reset(false);
    m_pSheet->InitForModule(module, false, 0, false);
    m_pSheet->RestoreState();
    setUpdatesEnabled(true);
}

void CRViewHMCalcStandIn::RefreshForProjectItem(int kind, CData* object)
{
    if (kind != 4 && kind != 5)
        return;
    // A null object or one of another class empties the sheet, and its marks are forgotten as
    // well.
    auto* hm = dynamic_cast<CDS_HydroMod*>(object);
    if (!hm) {
        m_pSheet->Reset(true);
        return;
    }
    Rebuild(hm);
    // RestoreState has just selected the earlier rows again; this replaces them with the row of
    // the object asked for.
    SelectModuleRow(hm);
}

bool CRViewHMCalcStandIn::HasMarkedModules() const { return m_pSheet->HasMarkedRows(); }

void CRViewHMCalcStandIn::ClearSheetMarks()
{
    m_pSheet->ClearMarkedRows();
    // The project tab may not exist; when it does, its marks go together with the sheet's so the
    // two agree.
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->ClearCutMarks();
}

void CRViewHMCalcStandIn::MarkModules(const QList<CHydroModBase*>& modules)
{
    // The sheet takes only the modules that are CDS_HydroMod, while the tab below gets the full
    // list.
    QList<CDS_HydroMod*> list;
    for (CHydroModBase* m : modules)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(m))
            list.append(hm);
    m_pSheet->SetMarkedRows(&list);
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->MarkCutModules(modules);
}

void CRViewHMCalcStandIn::SelectModule(CHydroModBase* module)
{
    // In-place editing belongs to the real network view; the stand-in shows the row.
    SelectModuleRow(module);
}

bool CRViewHMCalcStandIn::SelectModuleRow(CHydroModBase* module)
{
    auto* hm = dynamic_cast<CDS_HydroMod*>(module);
    QList<CDS_HydroMod*> shown;
    m_pSheet->GetShownModules(shown);
    // Tested before anything is unselected, so a module that is not on the sheet leaves the
    // present selection alone.
    if (!hm || !shown.contains(hm))
        return false;
    m_pSheet->UnSelectRow(-1, true, false);
    return m_pSheet->SelectModuleRow(hm);
}

std::unique_ptr<QMenu> CRViewHMCalcStandIn::BuildContextMenu(const QPoint& screen)
{
    // Cleared first, so an early return before the hit test leaves no column of an earlier click
    // behind.
    m_iMenuCol = m_iMenuRow = -1;
    if (m_pSheet->IsEditing() || !m_pSheet->GetModuleAtPoint(screen, &m_iMenuCol, &m_iMenuRow))
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("RvHMCalc"));
    const int lockHere = m_pSheet->GetLockLocationAtCell(m_iMenuCol, m_iMenuRow);
    const bool lockColumn = m_pSheet->GetLockLocationInColumn(m_iMenuCol);
    for (int item = 0; item < MenuItemCount; ++item) {
        if (item == MenuEditAccessories || item == MenuLock || item == MenuPrint || item == MenuQuickRefSheet)
            menu->addSeparator();
        QAction* action = menu->addAction(QLatin1String(kStandInMenuTexts[item]));
        action->setData(item);
        switch (item) {
        case MenuEdit:
        case MenuDelete: break;
        case MenuLock:
        // A row lock needs both a lock location under the click and a selected module to apply it
        // to.
        case MenuUnlock: action->setEnabled(lockHere != 0 && m_pSheet->GetSelectedModule()); break;
        case MenuLockColumn:
        case MenuUnlockColumn: action->setEnabled(lockColumn); break;
        default: action->setEnabled(false); break; // the real network view's own commands
        }
    }
    return menu;
}

void CRViewHMCalcStandIn::ShowContextMenu(const QPoint& viewportPoint)
{
    const std::unique_ptr<QMenu> menu = BuildContextMenu(m_pSheet->viewport()->mapToGlobal(viewportPoint));
    if (!menu)
        return;
    // The result is null when the menu is closed without a choice. The action belongs to the menu,
    // which therefore has to live until its data has been read.
    if (QAction* chosen = menu->exec(QCursor::pos()))
        OnMenuItem(chosen->data().toInt());
}

void CRViewHMCalcStandIn::OnMenuItem(int item)
{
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

// Sets one lock location, either in each shown module (column) or in the selected module alone.
// Location 0 means that there is nothing to lock, and then the sheet is not rebuilt.
void CRViewHMCalcStandIn::SetLocks(bool lock, bool column)
{
    CDS_HydroMod* shown = m_pSheet->GetShownModule();
    if (!shown)
        return;
    if (column) {
        int location = 0;
        if (!m_pSheet->GetLockLocationInColumn(m_iMenuCol, &location))
            return;
        QList<CDS_HydroMod*> modules;
        m_pSheet->GetShownModules(modules);
        for (CDS_HydroMod* hm : modules)
            hm->SetLock(location, lock, true);
    } else {
        QList<int> rows;
        m_pSheet->GetSelectedRows(&rows);
        CDS_HydroMod* hm = m_pSheet->GetSelectedModule();
        // The column is the clicked one, but the row is the first selected one, not the clicked
        // row.
        const int location = hm ? m_pSheet->GetLockLocationAtCell(m_iMenuCol, rows.first()) : 0;
        if (!location)
            return;
        hm->SetLock(location, lock, true);
    }
    // Uses the module fetched before the change, so the same module stays on display.
    Rebuild(shown);
}
