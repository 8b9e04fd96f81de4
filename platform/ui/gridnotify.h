#pragma once
// The grid's notifications to its host and the key codes they carry. Each notification keeps its
// number, so a host's table of numbers maps one to one onto the grid's signals (spread.h). A
// signal passes its record by reference and is delivered synchronously: the handler fills the
// answer (or another field it owns) before the grid goes on. Every record starts with its number.
//
// Numbers and what their record holds:
//   1281 double click, 1282 edit mode on, 1290 click, 1293 right button pressed, 1304 drop-down
//        button of a list cell, 1313 text of the edited cell changed: CGridCellNotify;
//   1283 edit mode off: CGridEditEndNotify (Changed: the text written back differs; Cancelled:
//        Esc ended it, nothing was written back and nothing typed may be applied later);
//   1289 active cell about to be left: CGridLeaveCellNotify (Answer != 0 keeps the active cell;
//        the edit ends all the same, so that no key typed next lands in the cell left; -1 as the
//        new cell: none);
//   1291 key down (virtual key and shift state), 1302 key pressed (character code):
//        CGridKeyNotify (Answer != 0: the grid does nothing more with the key);
//   1296 content size changed (the lines' total width or height), raised once after a batch of
//        changes, when the grid has settled its layout: CGridNotify;
//   1299 block dragged and dropped: CGridDragDropNotify (the grid moves nothing);
//   1305 drop-down list closed: CGridListClosedNotify (Value: the chosen item, -1 none);
//   1312 text-tip fetch: CGridTextTipNotify;
//   1317 active sheet switched: CGridSheetNotify;
//   commands 59 (a check box was clicked or toggled; the host reads the active cell), 61 (the
//        top-left column changed), 62 (the top-left row changed), 63 (both changed): CGridNotify.
// Answers other than those named are not read.

#include <QMetaMethod>
#include <QString>

class QKeyEvent;

constexpr int SSN_DBLCLK = 1281;
constexpr int SSN_EDITMODEON = 1282;
constexpr int SSN_EDITMODEOFF = 1283;
constexpr int SSN_LEAVECELL = 1289;
constexpr int SSN_CLICK = 1290;
constexpr int SSN_KEYDOWN = 1291;
constexpr int SSN_RBUTTONDOWN = 1293;
constexpr int SSN_CONTENTSIZE = 1296;
constexpr int SSN_DRAGDROP = 1299;
constexpr int SSN_KEYPRESS = 1302;
constexpr int SSN_DROPDOWN = 1304;
constexpr int SSN_CLOSEUP = 1305;
constexpr int SSN_TEXTTIPFETCH = 1312;
constexpr int SSN_EDITCHANGE = 1313;
constexpr int SSN_SHEETCHANGED = 1317;
constexpr int SSN_CMD_BUTTONCLICKED = 59;
constexpr int SSN_CMD_TOPLEFTCOL = 61;
constexpr int SSN_CMD_TOPLEFTROW = 62;
constexpr int SSN_CMD_TOPLEFTBOTH = 63;

struct CGridNotify {
    int Code = 0;
    qint64 Answer = 0;
};

struct CGridCellNotify : CGridNotify {
    int Col = 0, Row = 0;
};

struct CGridEditEndNotify : CGridCellNotify {
    bool Changed = false;
    bool Cancelled = false;
};

struct CGridLeaveCellNotify : CGridCellNotify {
    int NewCol = -1, NewRow = -1;
};

// Shift state bits (the high word of a key-down parameter).
constexpr int SS_SHIFT = 1;
constexpr int SS_CONTROL = 2;
constexpr int SS_ALT = 4;

struct CGridKeyNotify : CGridNotify {
    int Key = 0;   // 1291: the virtual key; 1302: the character code
    int Shift = 0; // SS_SHIFT | SS_CONTROL | SS_ALT
    // The key-down message word: key code in the low 16 bits, shift state in the high 16.
    quint32 Param() const { return quint32(Key & 0xFFFF) | (quint32(Shift & 0xFFFF) << 16); }
};

struct CGridDragDropNotify : CGridNotify {
    int Col1 = 0, Row1 = 0, Col2 = 0, Row2 = 0;             // the block dragged
    int NewCol1 = 0, NewRow1 = 0, NewCol2 = 0, NewRow2 = 0; // where it was dropped
};

struct CGridListClosedNotify : CGridCellNotify {
    int Value = -1;
};

// The longest tip text; a handler's longer text is cut there.
constexpr int SS_TIP_TEXT_MAX = 1024;

// Multi-line modes of a tip: 0 one line as given, 1 words wrapped at Width pixels (0: the tip's
// natural width).
struct CGridTextTipNotify : CGridNotify {
    qint32 Show = 0;     // the handler sets it to show Text
    qint16 MultiLine = 0;
    qint16 Width = 0;
    int Col = 0, Row = 0;
    QString Text;        // at most SS_TIP_TEXT_MAX characters are shown
    qint32 Reserved = 0; // callers zero it; the grid never reads it
};

struct CGridSheetNotify : CGridNotify {
    int OldSheet = 0, NewSheet = 0;
};

// Which signal of the grid carries a number (several for the commands: one signal).
struct CGridNotifySignal {
    int Code;
    const char* Signal;
};
extern const CGridNotifySignal GRID_NOTIFY_SIGNALS[19];
// The grid's signal for a number; invalid for an unknown number.
QMetaMethod GridNotifySignal(int code);

// Virtual-key codes of the keys the grid and its hosts read: Backspace 8, Tab 9, Enter 13,
// Shift 16, Control 17, Alt 18, Esc 27, Space 32, Page Up 33, Page Down 34, End 35, Home 36,
// arrows 37-40 (left, up, right, down), Insert 45, Delete 46, digits 48-57, letters 65-90,
// F1-F12 112-123. 0 for any other key. Shift+Tab is Tab with the shift state.
int GridVirtualKey(const QKeyEvent& event);
int GridShiftState(const QKeyEvent& event);
