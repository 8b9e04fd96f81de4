#pragma once
// The network calculation view (right view 5): a title band with the shown module's name (and
// "(Frozen)" for a frozen project in circuit calculation) and the module's information block,
// above the multi-sheet network grid (control 1022, owned). It forwards the grid's notifications,
// keeps what the menus need (clicked cell, product under the cursor, the pending cut or copy),
// switches sheets with Ctrl+Tab / Ctrl+Shift+Tab and serves the project tree: rebuild, select,
// mark. Its context menu is the project layout (menu 815) or, in circuit calculation, the
// calculation layout (menu 816), built anew for the selected rows at each right click; its
// commands edit, move and lock circuits, handle pipe accessories, print, export and open
// documentation, the module commands through the project tree's.
//
// Invariant: one instance (GetRViewHMCalc); the band and the block are laid out for at least
// 900 pixels while the grid keeps the client width, from the grid top down. Every operation does
// nothing while the grid has no window. It draws nothing on a printing device: printing goes
// through the project view. GUI thread only.

#include "app/hmcalcmoduleedit.h"
#include "app/lefttabproject.h"
#include "reports/drawset.h"
#include "ui/formviewex.h"

#include <QMap>

#include <memory>

class CDB_Product;
class CDS_HydroMod;
class CPipes;
class CSheetHMCalc;
class QMenu;

class CRViewHMCalc : public CFormViewEx, public CDrawSet, public IProjectItemView, public IHMCalcMarks,
                     public IHMCalcModuleEdit {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 5;
    static constexpr int kMinimumWidth = 900;
    // The circuit rows the sheet keeps room for below its header, where the view can give it.
    static constexpr int kShownCircuitRows = 5;

    explicit CRViewHMCalc(QWidget* parent = nullptr);
    ~CRViewHMCalc() override;

    // Null when the grid could not be made.
    CSheetHMCalc* GetSheet() const { return m_pSheet; }
    int GetGridTop() const { return m_iGridTop; }

    // Kinds 4 and 5: the grid rebuilt for the object (a circuit shows its parent module) and the
    // object's row selected alone.
    void RefreshForProjectItem(int kind, CData* object) override;
    // The grid saved, reset, filled for the module and restored; the band and block follow.
    void RebuildSheet(CDS_HydroMod* module);

    bool HasMarkedModules() const override;
    // Clears the tree's and the grid's marks (the tree's cut marks included).
    void ClearSheetMarks() override;
    // True when the grid had marked rows.
    bool ClearSheetMarksAndTell();
    int GetCutCopyMode() const override { return m_iCutCopyMode; }
    void SetCutCopyMode(int mode) override { m_iCutCopyMode = mode; }
    void MarkModules(const QList<CHydroModBase*>& modules) override;

    // Selects the module's row alone and opens the circuit wizard on it.
    void SelectModule(CHydroModBase* module) override;
    bool SelectModuleRow(CHydroModBase* module) override;

    // The band and block at the top (screen only; nothing on a printing device) with the page
    // rectangle at least kMinimumWidth wide; returns the grid top they leave. Where the full
    // block would leave the sheet less than SheetRoomNeeded, the compact block, the band at the
    // top edge.
    int DrawHeading(QPainter* dc, bool draw);

    // The menu state: the cell and the product under the cursor when the menu opened.
    int GetClickedRow() const { return m_iClickedRow; }
    int GetClickedCol() const { return m_iClickedCol; }
    CDB_Product* GetProductUnderCursor() const { return m_pProductUnderCursor; }

    // The menu for a right click at the screen point: null off a circuit row, while a cell is
    // edited, without selected rows or without a shown module. Each action's data is its command
    // id; the clicked cell, the product there and the prompts are kept for the commands.
    std::unique_ptr<QMenu> BuildContextMenu(const QPoint& screen);
    // A command of either layout (9819 to 9842, 9859 to 9881); nothing for another id or without
    // grid. Paste commands read the paste mode from the id.
    void OnCommand(int id);
    // The status-bar prompt of an item whose text the last menu set; empty when none.
    QString GetMenuPrompt(int id) const { return m_Prompts.value(id); }
    // The private clipboard type of copied pipe accessories: the block CPipes writes, whose
    // first 32-bit integer is its whole size.
    static constexpr const char* kAccessoriesMime = "application/x-tarvello-pipe-accessories";
    // The most modules below a module that one recursive export writes.
    static constexpr int kMaxExportModules = 190;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HasGrid() const;
    // The sheet's header rows, module row, separator and kShownCircuitRows rows, and its bars,
    // in pixels.
    int SheetRoomNeeded() const;
    void ConnectGrid();
    // The heading measured for the viewport's device and the grid moved below it.
    void Relayout();
    void PlaceGrid();
    // Ctrl+Tab, Esc and right buttons on the way to the grid; true when consumed.
    bool PreTranslateKey(const QKeyEvent* key);
    // The menu of a right click at the screen point, run, its command done.
    void ShowContextMenu(const QPoint& screen);
    // The menu's parts (rviewhmcalc_menu.cpp).
    struct SMenuState;
    void ReadSelection(SMenuState& state);
    void BuildCalcLayout(SMenuState& state);
    void BuildProjectLayout(SMenuState& state);
    void AddPasteItems(SMenuState& state);
    // The commands (rviewhmcalc_commands.cpp).
    QList<CDS_HydroMod*> SelectedCircuits();
    // The marks and the module clipboard go.
    void ClearMarksAndClipboard();
    void PostRefresh(CDS_HydroMod* module);
    // The tree's selection set to the grid's selected circuits; false when none has an item.
    bool SelectInTree();
    void AddCircuit();
    void EditModule();
    // The tree's rename with the label text (0: the module's).
    void Rename(int labelId);
    void Cut(int id);
    void Copy();
    void Paste(bool before);
    void EditAccessories();
    void CopyAccessories();
    void PasteAccessories();
    void SetLocks(bool lock, bool column);
    void SetLocksInCircuits(bool lock);
    void PrintModule(bool recursive);
    void Export(bool recursive);
    void SendDocumentation(int sheet);

    CSheetHMCalc* m_pSheet = nullptr;
    int m_iClickedRow = 0;
    int m_iClickedCol = 0;
    int m_iGridTop = 0;
    CDB_Product* m_pProductUnderCursor = nullptr;
    // The pipe Edit and Copy accessories act on (item data of the last menu).
    CPipes* m_pMenuPipe = nullptr;
    QMap<int, QString> m_Prompts;
    bool m_bRightClickAllowed = true;
    int m_iCutCopyMode = -1;
};

// The view while it lives, else null.
CRViewHMCalc* GetRViewHMCalc();
