#pragma once
// The base of the program's dialogs: a QDialog that remembers its resource id, paints the
// program's shared dialog background colour and, given a profile section, reopens where the user
// left it. The colour is one setting of the grid and control layer that the shell's looks
// change; dialogs built after a change take the new colour. Labels, buttons and sliders are
// drawn on that colour; edits and combo boxes keep their own base colour.
//
// Placement: the section holds "ScreenXPos", "ScreenYPos" (outer top-left corner, screen
// pixels), "DialogWidth" and "DialogHeight" (outer size, pixels). A missing or non-numeric value
// takes its default: centred on the main window, the size the dialog was built with.
// Invariant: nothing is written before OnInitDialog has restored the placement
// (m_bInitialized), and never for a dialog without section. GUI thread only.

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

class QKeyEvent;

// The background colour dialogs take when they ask for the program's; RGB(240, 240, 240) until set.
QColor DialogBackgroundColor();
void SetDialogBackgroundColor(const QColor& colour);
// Black or white, whichever stands out more on the colour.
QColor ReadableTextOn(const QColor& colour);

// Return, Enter or Escape: the keys a dialog closes on, which the program's embedded pages
// (selection dialogs, left tabs, output grids) take for themselves so that they close nothing.
bool IsDialogClosingKey(const QKeyEvent* e);

// The available area of the screen the window opens on: its parent window's screen, else the
// main window's, else the primary screen's; empty without a screen.
QRect AvailableAreaFor(const QWidget* window);
// Resizes the window to the wanted size (client pixels), each side no more than the available
// area of its screen leaves beside the window frame (the frame as shown, else a title bar's
// and borders' allowance). Nothing when there is no screen.
void ResizeWithinScreen(QWidget* window, const QSize& wanted);
// The width the window's frame needs to show its title whole: the title in the bold title
// font beside the frame's icon and three buttons, each a title bar high.
int TitleBarWidth(const QWidget* window);
// The outer top-left corner where a window of the outer size lies beside what the widget shows
// of itself without covering it: to its right, else to its left, inside the widget's screen
// (pressed against the screen's edge when neither side has the room).
QPoint CornerBeside(const QWidget* widget, const QSize& outer);

class CDialogExt : public QDialog {
    Q_OBJECT
public:
    // The program's colour as background, or RGB(240, 240, 240) without it.
    explicit CDialogExt(int dialogId, QWidget* parent = nullptr, bool programColour = true);
    ~CDialogExt() override;

    int GetDialogId() const { return m_iDialogId; }
    // Runs once when the window is made; restores the placement of a dialog with a section and
    // sets m_bInitialized for it. False when the dialog cannot be set up.
    virtual bool OnInitDialog();
    // Hook of the derived pages that colour their controls; nothing here.
    virtual void SetBackColor(const QColor& colour);
    // The dialog's own background colour, repainted at once.
    void SetBackgroundColor(const QColor& colour);

    // The localised text of the string id on the child with the control id (its "controlId",
    // else its object name being the number); nothing without such a child.
    void SetDlgItemTextById(int controlId, int stringId);
    // The localised text on the window (a label's, a button's, an edit's text; else its title).
    static void SetWndTextById(QWidget* window, int stringId);
    // The dialog's own caption.
    void SetTitleById(int stringId);
    // The child with the control id, null when none.
    QWidget* GetDlgItem(int controlId) const;

protected:
    // Paints the background colour behind every child that does not paint its own.
    void SetBackground(const QColor& colour);
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    bool m_bInitialized = false;
    // The profile section that keeps the placement; empty: nothing is remembered.
    QString m_strSectionName;
    // A dialog that informs on a page opens, until the user places it, beside that page rather
    // than centred on the main window over the page's fields; null: centred. Placed there, it
    // follows the page while the page (or what holds it) grows or moves, as a pane does when its
    // window first lays out, until the user moves it.
    QPointer<QWidget> m_pOpensBeside;

    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RestorePlacement();
    // Watches the page and each widget that holds it, up to its window.
    void FollowOpensBeside();
    void PlaceBesideOpensBeside();
    bool StoresPlacement() const { return m_bInitialized && !m_strSectionName.isEmpty() && isWindow(); }

    int m_iDialogId = 0;
    bool m_bFollowing = false;
    bool m_bPlacePending = false;
    // Where the dialog last put itself beside its page.
    QPoint m_ptPlaced;
    // The children found by control id: a dialog asks for the same controls again and again,
    // and a scan reads a property of every child. An entry is trusted only while the child
    // lives, is still ours and still carries that id.
    mutable QHash<int, QPointer<QWidget>> m_ControlsById;
};
