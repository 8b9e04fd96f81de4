#pragma once
// The grid wrapper every grid of the program is or derives from: the own grid window (TSpread)
// with the program's defaults, its text patterns (the looks of titles, headers and values) and
// the listeners of its mouse, keyboard and size events (CMessageManager).
//
// Invariant: every operation first tests created (set by Init, cleared by Create while the
// window is made and by DestroyLater) and, when it is false, changes nothing and answers its
// neutral result: false, -1 for numeric getters, an empty text, 255 for a cell type, a zero
// rectangle. Init itself runs its steps while created is still false. GUI thread only.

#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "ui/messagemanager.h"
#include "ui/textpattern.h"

#include <QCursor>
#include <QMap>
#include <QPixmap>

#include <memory>
#include <optional>
#include <vector>

// Window style bit that shows the grid when it is created.
constexpr quint32 SS_WS_VISIBLE = 0x10000000;
// The name of the control id property Create sets.
constexpr const char* SS_CONTROL_ID = "controlId";
// Picture numbers of the cursors the wrapper gives the grid.
constexpr int SS_ICON_DRAG_ALLOWED = 760;
constexpr int SS_ICON_DRAG_REFUSED = 761;
constexpr int SS_ICON_ROW_SELECT = 2059;

class CSSheet : public TSpread, public CMessageManager {
    Q_OBJECT
public:
    explicit CSSheet(QWidget* parent = nullptr);
    ~CSSheet() override;

    // Places the window (style bit SS_WS_VISIBLE shows it), gives it the control id and runs
    // Init; 1, or 0 with created false when it cannot.
    virtual int Create(quint32 style, const QRect& rect, QWidget* parent, int id);
    // Takes the grid out of its own listener lists, empties it and runs Init.
    virtual void Reset();
    // Hooks of derived sheets: a popup cell combo closed; an event of another grid arrived.
    virtual void OnSpreadComboClosed(QWidget* popup, bool result);
    virtual int OnMessageManagerMessage(quintptr wParam, qintptr lParam);

    // One static, centred cell in pattern 7 with the program's grid options; sets created.
    void Init();
    bool IsCreated() const { return m_bCreated; }
    // Created false at once (every operation does nothing), the object deleted later.
    void DestroyLater();
    // Redrawing (grid option 8) on or off; false while not created.
    bool SetRedraw(bool on);
    // Handles every event waiting for the grid window.
    void ProcessPendingMessages();
    // Sheet 1 as the leftmost tab of the sheet tabs.
    bool ShowFirstSheetTab();

    // The active cell; -1 while not created.
    int GetActiveCol();
    int GetActiveRow();

    // Text patterns. SetTextPattern reuses an unmodified cached pattern of the same preset and
    // argument; SetTextPatternProperty gives a cached current pattern way to an unfonted copy
    // first; ApplyTextPattern creates the font once per distinct look.
    bool SetTextPattern(int id, bool arg = false);
    bool SetTextPatternProperty(int property, qintptr value);
    int GetTextPatternProperty(int property);
    bool ApplyTextPattern(int col1, int row1, int col2, int row2, bool applyStyle);
    bool CopyCellTextPattern(int col, int row);
    bool PasteCellTextPattern(int col, int row);
    // Title back colours; a flag counts only when exactly 1. -1 while not created.
    qint64 GetTitleBackColor(int a, int b);
    qint64 GetTitleBackColorEx(int a, int b, int c);
    // Alignment between the edit form of patterns and the static-text form (gridlooks.h).
    static void ToStaticTextStyle(quint32& style);
    static void ToEditStyle(quint32& style);

    const CTextPattern* CurrentPattern() const { return m_pCurrent; }
    int PatternCacheSize() const { return int(m_Cache.size()); }
    const CTextPattern* CopiedPattern() const { return m_pCopied; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void OnCaptureChanged(QWidget* gainer) override;

    // Operations test this: created, or Init under way.
    bool Live() const { return m_bCreated || m_bInInit; }
    bool InCache(const CTextPattern* p) const;
    // Makes p current, deleting the previous current pattern when the cache does not hold it.
    void SetCurrent(CTextPattern* p, std::unique_ptr<CTextPattern> owned);

    // A cell highlighting changed, kept to undo it.
    struct CSavedCell {
        int Col = 0, Row = 0;
        quint32 Back = 0, Fore = 0;
    };
    // Sheet index to row to stack of saved-cell arrays.
    QMap<int, QMap<int, QList<QList<CSavedCell>>>> m_RowHighlights;
    bool m_bCreated = false;
    bool m_bInInit = false;
    std::vector<std::unique_ptr<CTextPattern>> m_Cache;
    CTextPattern* m_pCurrent = nullptr;
    std::unique_ptr<CTextPattern> m_pUncached; // the current pattern while the cache lacks it
    CTextPattern* m_pCopied = nullptr;
    // Sheet index to the picture handles copied for picture cells; normal to selected and back.
    QMap<quint16, QList<qintptr>> m_PictureCopies;
    QMap<qintptr, qintptr> m_SelectedPictures;
    QPixmap m_DragAllowedIcon;
    QPixmap m_DragRefusedIcon;
    // Cell block selection and its auto-scroll.
    struct CBlockSelection {
        bool Selecting = false;
        int Col1 = 0, Row1 = 0, Col2 = 0, Row2 = 0;
        int TimerId = 0;
    } m_BlockSel;
    // Row selection with the mouse.
    struct CMouseRowSelection {
        bool Selecting = false;
        int FirstRow = 0, LastRow = 0;
        QPixmap Cursor;
    } m_RowSel;
    // Saved selection state.
    bool m_bSelectionSaved = false;
    QMap<int, bool> m_SavedRows;
    int m_SavedCorners[4] = {0, 0, 0, 0};
    // Auto-scroll ticks and block-selection mouse moves do not run inside each other.
    std::optional<bool> m_ScrollBusy;

private:
    void FreePictureCopies();
    quint32 Id() { return WindowId(this); }
};
