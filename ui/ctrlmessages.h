#pragma once
// The private messages the program's own controls listen to, and the notification code they
// send: the application-wide notifications arrive as window messages (platform/ui/winmessage.h)
// sent to every descendant of the main window; the Enter key goes to the control's parent as a
// WM_NOTIFY with the code below.

#include <QtGlobal>

// WM_USER + 1792: the user's units changed; both parameters 0.
constexpr quint32 WM_USER_UNITCHANGE = 2816;
// WM_USER + 1793: a fluid changed; wParam 1 the project's (PROJ_WC), 2 the individual
// selection's (PARAM_WC), 3 both.
constexpr quint32 WM_USER_WATERCHANGE = 2817;
// WM_USER + 1794: a project was created, opened or reloaded; both parameters 0.
constexpr quint32 WM_USER_NEWDOCUMENT = 2818;
// WM_NOTIFY code: Enter was pressed in a value edit, a database combo box or a tree.
constexpr quint32 NM_ENTERKEY = 2841;
// WM_USER + 1819: an item was dropped into a network tree list; wParam the drop effect
// (1 copy, 2 move, 4 link), lParam the new QTreeWidgetItem, valid while the message is handled.
constexpr quint32 WM_USER_HMTREE_ITEMDROPPED = 2843;
// WM_USER + 1824: items were dropped into, or deleted from, a network tree list; both 0.
constexpr quint32 WM_USER_HMTREE_CHANGED = 2848;
