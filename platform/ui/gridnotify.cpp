/*
 * Turns notification numbers into the grid's Qt signals and key events into the codes that key
 * records carry. GridNotifySignal goes from number to name in the table and from name to method in
 * TSpread's meta-object, while the two key functions are independent of it and of each other.
 */
#include "platform/ui/gridnotify.h"

#include "platform/ui/spread.h"

#include <QKeyEvent>

// The names are matched as text at run time: a signal renamed in TSpread but not here still
// compiles, and its number then yields an invalid QMetaMethod.
const CGridNotifySignal GRID_NOTIFY_SIGNALS[19] = {
    {SSN_DBLCLK, "DblClick"},
    {SSN_EDITMODEON, "EditModeOn"},
    {SSN_EDITMODEOFF, "EditModeOff"},
    {SSN_LEAVECELL, "LeaveCell"},
    {SSN_CLICK, "Click"},
    {SSN_KEYDOWN, "KeyDown"},
    {SSN_RBUTTONDOWN, "RightClick"},
    {SSN_CONTENTSIZE, "ContentSizeChanged"},
    {SSN_DRAGDROP, "DragDrop"},
    {SSN_KEYPRESS, "KeyPress"},
    {SSN_DROPDOWN, "DropDown"},
    {SSN_CLOSEUP, "CloseUp"},
    {SSN_TEXTTIPFETCH, "TextTipFetch"},
    {SSN_EDITCHANGE, "EditChange"},
    {SSN_SHEETCHANGED, "SheetChanged"},
    {SSN_CMD_BUTTONCLICKED, "Command"},
    {SSN_CMD_TOPLEFTCOL, "Command"},
    {SSN_CMD_TOPLEFTROW, "Command"},
    {SSN_CMD_TOPLEFTBOTH, "Command"},
};

QMetaMethod GridNotifySignal(int code)
{
    const QMetaObject& mo = TSpread::staticMetaObject;
    for (const CGridNotifySignal& s : GRID_NOTIFY_SIGNALS)
        if (s.Code == code)
            for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
                // Counting from methodOffset leaves out inherited methods, so a base class signal
                // of the same name is not picked.
                const QMetaMethod m = mo.method(i);
                if (m.methodType() == QMetaMethod::Signal && m.name() == s.Signal)
                    return m;
            }
    return {};
}

int GridVirtualKey(const QKeyEvent& e)
{
    const int k = e.key();
    // Qt numbers letters, digits and function keys consecutively, so an offset is enough: Key_F5
    // gives 112 + 4 = 116.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int GridShiftState(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers m = e.modifiers();
    // GridVirtualKey reports Backtab as plain Tab, so the shift bit is set for it here even if the
    // event's modifiers lack it.
    return ((m & Qt::ShiftModifier) || e.key() == Qt::Key_Backtab ? SS_SHIFT : 0) |
           (m & Qt::ControlModifier ? SS_CONTROL : 0) | (m & Qt::AltModifier ? SS_ALT : 0);
}
