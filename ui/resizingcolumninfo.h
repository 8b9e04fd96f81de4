#pragma once
// Column resizing with the mouse, for the columns a sheet declares resizable over a band of rows
// (the grid's own resizing is off). Near a registered column's right edge inside the band the
// pointer becomes the grid's column-resize cursor; a left press starts a drag that shows a thin
// vertical line following the pointer; losing the mouse capture (the button released) sets the
// column's new width and tells every window of the top window that a column width changed
// (message 2861); a double click fits the column to its widest text. One per sheet
// description; the mouse arrives as the grid's events (messagemanager.h), through
// CViewDescription::OnMouseEvent.
//
// Sheet x: the grid's client x plus the scroll offset (the pixels scrolled away to the left of
// the first scrolled column). Hot zones map every sheet x from a registered visible column's
// right edge - 3 (not below 0) to right edge + 3 onto the column; a position already taken keeps
// its earlier column. The drag line is an overlay widget over the grid: the grid is not
// repainted while it moves. GUI thread only.

#include <QCursor>
#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class CSheetDescription;
class CSSheet;
class QWidget;

class CResizingColumnInfo {
public:
    struct CColumn {
        int ID = 0;
        int Left = 0; // sheet pixels
        bool IsResizing = false;
        int PrevPos = 0; // sheet x of the line drawn, 0 when none
        int CurPos = 0;  // sheet x of the pointer: the right edge a drag sets
        int ScrollOffset = 0;
    };

    static constexpr qint16 HOT_ZONE_HALF_WIDTH = 3;
    static constexpr qint16 HYSTERESIS = 2;
    static constexpr qint16 MINIMUM_WIDTH = 20;
    static constexpr quint32 BORDER_COLOUR = 0xC0C0C0;

    explicit CResizingColumnInfo(CSheetDescription* owner);
    ~CResizingColumnInfo();
    CResizingColumnInfo(const CResizingColumnInfo&) = delete;
    CResizingColumnInfo& operator=(const CResizingColumnInfo&) = delete;

    // Nothing when the owner has no grid.
    void SetResizingParams(bool enabled, bool autoFitOff, int autoFitFirstRow, int autoFitLastRow, bool drawBorders);
    // Registers the columns min(a, b)..max(a, b) over the band rows (last -1: the first); false,
    // nothing changed, without grid, for columns or rows below 1, a band row beyond the grid, or
    // against another band already set.
    bool AddColumns(int colA, int colB, int bandFirstRow, int bandLastRow, bool setBand);
    // Registers the same columns again, so that the hot zones follow changed widths.
    void Refresh();
    // Forgets band, hover, records and registered columns; keeps limits, auto-fit rows, switches.
    void ClearState();
    // Back to the initial values; the grid leaves the listener lists of its own event manager.
    void Reset();
    // A grid mouse event (kinds of CSSheetMEMsg), x and y in the grid's client coordinates; 0.
    int OnMouseEvent(int kind, int col, int row, int x, int y);
    void OnMouseMove(int x, int y);
    void AutoFit(int col, int row, int x, int y);
    // The hot zones, one line each, to the logging category lcSheetDescription (debug).
    void DumpHotZones(const QString& title) const;

    bool IsEnabled() const { return m_bEnabled; }
    bool IsHovering() const { return m_bHovering; }
    const CColumn* ActiveColumn() const { return m_pActive; }
    // The column whose hot zone holds the sheet x, -1 when none.
    int HotZoneColumn(int sheetX) const;
    const QList<int>& RegisteredColumns() const { return m_Registered; }
    int BandTop() const { return m_iBandTop; }
    int BandBottom() const { return m_iBandBottom; }
    // The drag line, null until a drag first draws it.
    QWidget* DragLine() const { return m_pLine; }

private:
    CSSheet* Grid() const;
    int ScrollOffset() const;
    bool Register(int col, int bandFirstRow, int bandLastRow);
    void StartDrag();
    void DrawLine();
    void RestorePixels();
    void EndDrag();
    void EndHover();
    void FreeRecords();

    CSheetDescription* m_pOwner;
    QMap<int, CColumn*> m_HotZones;
    std::vector<std::unique_ptr<CColumn>> m_Records;
    QList<int> m_Registered;
    bool m_bDrawBorders = true;
    int m_iBandTop = 0, m_iBandBottom = 0;
    int m_iBandFirstRow = 0, m_iBandLastRow = 0;
    int m_iAutoFitFirstRow = 0, m_iAutoFitLastRow = 0;
    bool m_bEnabled = false;
    bool m_bAutoFitOnDblClk = false;
    qint16 m_iHalfWidth = HOT_ZONE_HALF_WIDTH;
    qint16 m_iHysteresis = HYSTERESIS;
    qint16 m_iMinWidth = MINIMUM_WIDTH;
    bool m_bBandRowsInAutoFit = true;
    bool m_bHovering = false;
    bool m_bCursorSaved = false;
    std::optional<QCursor> m_SavedCursor;
    CColumn* m_pActive = nullptr;
    QPointer<QWidget> m_pLine;
    int m_iLineHeight = -1;
};
