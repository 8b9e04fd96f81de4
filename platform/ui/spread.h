#pragma once
// The grid window: a self-painted QAbstractScrollArea over the grid's sheets. It owns the sheets
// and their interned looks, the numbered options and the display settings, lays out the shown
// sheet (frozen panes, scroll position in whole columns and rows, scroll bars) and paints it
// through GridPaint. The SS... functions (ssgrid.h) are its interface; they change the model and
// then tell the window what changed. Window coordinates are the viewport's: the window has no
// frame, so they are also the widget's, and the scroll bars lie right and below the cell area.
//
// Invariant: after Layout() the shown sheet's first scrolled column and row are normalised (not
// hidden, within the scroll range) and the scroll bars, once synchronised, show them.

#include "platform/ui/gridlayout.h"
#include "platform/ui/gridpaint.h"

#include <QAbstractScrollArea>

#include <memory>
#include <vector>

// Numbered options (SSSetBool). Every number from 0 to SS_OPT_LAST is stored and read back;
// those with an effect:
//   0  SS_OPT_PROTECT: locked cells cannot be edited;
//   8  SS_OPT_REDRAW: painting; while off nothing paints, switching it on repaints once;
//   18 SS_OPT_READONLY: no cell can be edited;
//   29 SS_OPT_DRAG_PRESSED: a block dragged from a pressed cell is reported when dropped.
// Editing and dragging come with the editor (0, 18, 29 take effect there). The other numbers the
// program sets (3, 4, 9-13, 15, 16, 20, 22, 23, 25, 32, 33, 35, 36) have no effect in this grid.
constexpr int SS_OPT_PROTECT = 0;
constexpr int SS_OPT_REDRAW = 8;
constexpr int SS_OPT_READONLY = 18;
constexpr int SS_OPT_DRAG_PRESSED = 29;
constexpr int SS_OPT_LAST = 63;

// Switches the program sets and this grid keeps (SSSetUnitType and the others of ssgrid.h).
struct CGridModes {
    int UnitType = 0;
    int OperationMode = 0;
    int UserResize = 0;
    int SelBlockOptions = 0;
    int CellNoteIndicator = 0;
    int Appearance = 0;
    int AppearanceStyle = 0;
    int BackColorStyle = 0;
    int ActiveCellHighlightStyle = 0;
    quint32 GrayFore = SS_COLOR_NEUTRAL;
};

class TSpread : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSpread(QWidget* parent = nullptr);
    ~TSpread() override;

    // One empty sheet of one cell, the grid's own defaults, options and settings.
    void ResetGrid();

    CGridLooks& Looks() { return *m_pLooks; }
    // The sheet the SS... functions address, and the one on screen (the same one until the
    // grid has several).
    CGridSheet& Sheet() { return *m_Sheets[m_iSheet]; }
    CGridSheet& ShownSheet() { return *m_Sheets[m_iShown]; }

    bool Option(int option) const { return option >= 0 && option <= SS_OPT_LAST && (m_Options >> option) & 1; }
    // False for a number outside 0..SS_OPT_LAST.
    bool SetOption(int option, bool on);

    CGridModes& Modes() { return m_Modes; }
    CGridPaintSettings& PaintSettings() { return m_Paint; }

    // What the SS... functions report after changing the addressed sheet: contents or looks of
    // cells; anything that moves cells (counts, sizes, hidden lines, frozen lines, spans).
    void CellsChanged(const CGridRange& range);
    void GeometryChanged();
    // Settings that change how everything looks.
    void LooksChanged();

    // The shown sheet's layout, brought up to date.
    const CGridLayout& Layout();
    // Scrolls the shown sheet so that these are the first scrolled column and row (normalised).
    void ScrollTo(int firstCol, int firstRow);
    bool HorizontalBarShown();
    bool VerticalBarShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateGeometry();
    void SyncBars();
    void Repaint();

    std::unique_ptr<CGridLooks> m_pLooks;
    std::vector<std::unique_ptr<CGridSheet>> m_Sheets;
    int m_iSheet = 0;
    int m_iShown = 0;
    quint64 m_Options = 0;
    CGridModes m_Modes;
    CGridPaintSettings m_Paint;
    CGridTextCache m_Texts;

    CGridLayout m_Layout;
    bool m_bGeometryDirty = true;
    bool m_bBarsDirty = true;
    bool m_bBarsPosted = false;
    bool m_bInPaint = false;
    bool m_bSyncingBars = false;
    bool m_bNeedH = false;
    bool m_bNeedV = false;
};
