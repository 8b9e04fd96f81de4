#pragma once
// The network view (right view 5) until the network view of the reports library replaces it: a
// plain view that hosts the network sheet (control 1022), rebuilds it for every project item
// shown (save, reset, build, restore), forwards the sheet's clicks, right clicks, tab switches
// and scrolls, and answers the Project tab's questions about marked modules, editing and row
// selection. Its context menu ("RvHMCalc") lists the network view's items; those the sheet
// carries out (Edit, Delete) and the lock items act, the others wait for the real view.
// Ctrl+Tab and Ctrl+Shift+Tab switch to the next and previous visible sheet.
//
// Invariant: the sheet is created with the view and lives as long as it; it shows nothing
// until the first item. GUI thread only.

#include "app/hmcalcmoduleedit.h"
#include "app/lefttabproject.h"

#include <QWidget>

#include <memory>

class CSheetHMCalc;
class QMenu;

class CRViewHMCalcStandIn : public QWidget, public IProjectItemView, public IHMCalcMarks, public IHMCalcModuleEdit {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 5;
    explicit CRViewHMCalcStandIn(QWidget* parent = nullptr);
    ~CRViewHMCalcStandIn() override;

    CSheetHMCalc* GetSheet() const { return m_pSheet; }

    // Kinds 4 and 5: the sheet rebuilt for the object (a circuit shows its parent module) and
    // the object's row selected alone.
    void RefreshForProjectItem(int kind, CData* object) override;

    bool HasMarkedModules() const override;
    void ClearSheetMarks() override;
    int GetCutCopyMode() const override { return m_iCutCopyMode; }
    void SetCutCopyMode(int mode) override { m_iCutCopyMode = mode; }
    void MarkModules(const QList<CHydroModBase*>& modules) override;

    void SelectModule(CHydroModBase* module) override;
    bool SelectModuleRow(CHydroModBase* module) override;

    // Items of the context menu, in its order.
    enum EMenuItem {
        MenuAddCircuit, MenuEdit, MenuRename, MenuDelete, MenuCut, MenuCopy, MenuPasteIn, MenuPasteBefore,
        MenuEditAccessories, MenuCopyAccessories, MenuPasteAccessories, MenuLock, MenuUnlock, MenuLockColumn,
        MenuUnlockColumn, MenuLockAllInCircuit, MenuUnlockAllInCircuit, MenuPrint, MenuPrintRecursive, MenuExport,
        MenuExportRecursive, MenuQuickRefSheet, MenuFullCatSheet, MenuItemCount
    };
    // The menu for a right click at the screen point: null off a module row or while a cell is
    // edited. Each action's data is its EMenuItem; the clicked cell is kept for OnMenuItem.
    std::unique_ptr<QMenu> BuildContextMenu(const QPoint& screen);
    void OnMenuItem(int item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild(CDS_HydroMod* module);

    void ShowContextMenu(const QPoint& viewportPoint);
    // The lock state of the location of the selected row (the clicked column's, or the whole
    // column's for every shown module); the sheet rebuilt.
    void SetLocks(bool lock, bool column);

    CSheetHMCalc* m_pSheet = nullptr;
    int m_iCutCopyMode = -1;
    int m_iMenuCol = -1, m_iMenuRow = -1;
};
