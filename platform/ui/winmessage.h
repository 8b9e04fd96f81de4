#pragma once
// Private window messages between widgets: an event carrying a message number, two pointer-sized
// parameters and an optional shared payload. Sending is a synchronous call of the receiver's
// event(); posting queues the event. The payload is shared by every event that carries it and
// goes with the last of them, delivered or not.
//
// Window ids: widgets named in message parameters and payloads are named by a 32-bit id of the
// registry below, never by their address (addresses do not fit 32 bits and may dangle). An id
// is handed out once and forgotten when its object is destroyed. GUI thread only.

#include <QEvent>
#include <QPointer>

#include <memory>

class QWidget;

class CWindowMessage : public QEvent {
public:
    CWindowMessage(quint32 message, quintptr wParam, qintptr lParam, std::shared_ptr<void> payload = {});
    // The event type all window messages use.
    static QEvent::Type EventType();

    quint32 Message() const { return m_Message; }
    quintptr WParam() const { return m_WParam; }
    qintptr LParam() const { return m_LParam; }
    const std::shared_ptr<void>& Payload() const { return m_Payload; }
    // What a receiver answers to a sent message (0 unless it sets one).
    qint64 Result = 0;

private:
    quint32 m_Message;
    quintptr m_WParam;
    qintptr m_LParam;
    std::shared_ptr<void> m_Payload;
};

// The message of an event, null when it is not a window message.
CWindowMessage* AsWindowMessage(QEvent* event);

// Calls the target's event() now and answers its Result; 0 for a null target.
qint64 SendWindowMessage(QObject* target, quint32 message, quintptr wParam = 0, qintptr lParam = 0,
                         std::shared_ptr<void> payload = {});
// Queues the message for the target; false (nothing queued) for a null target.
bool PostWindowMessage(QObject* target, quint32 message, quintptr wParam = 0, qintptr lParam = 0,
                       std::shared_ptr<void> payload = {});
// Sends to the widget, then depth first to every descendant widget (children in their order);
// every receiver shares the one payload. A receiver that deletes a widget of the tree stops the
// walk below it.
void SendMessageToDescendants(QWidget* top, quint32 message, quintptr wParam = 0, qintptr lParam = 0,
                              std::shared_ptr<void> payload = {});
// The same for the descendants alone: the widget itself gets nothing.
void SendMessageToChildWindows(QWidget* top, quint32 message, quintptr wParam = 0, qintptr lParam = 0,
                               std::shared_ptr<void> payload = {});

// The id of an object, given on first asking (never 0); 0 for null.
quint32 WindowId(QObject* object);
// The living object of an id, null when unknown or destroyed.
QObject* WindowFromId(quint32 id);

// Control ids: a control's id within its dialog, kept in the object's property "controlId"
// (the property the grid wrapper sets too); 0 when none was given.
constexpr quint32 WM_NOTIFY = 0x004E;
// WM_COMMAND: wParam the command or control id (low word) and notification code (high word).
constexpr quint32 WM_COMMAND = 0x0111;
void SetDlgCtrlID(QObject* control, int id);
int GetDlgCtrlID(const QObject* control);

// The header a WM_NOTIFY carries as its payload: the sending control (a window id), its control
// id and the notification code.
struct NMHDR {
    quint32 hwndFrom = 0;
    quintptr idFrom = 0;
    quint32 code = 0;
};
// Sends WM_NOTIFY to the control's parent widget: wParam the control id, the header as payload;
// the parent's answer, 0 without parent.
qint64 SendNotifyToParent(QWidget* control, quint32 code);
// The header of a WM_NOTIFY, null for any other event (WM_NOTIFY goes only through the function
// above, so its payload is always a header).
const NMHDR* NotifyHeaderOf(QEvent* event);
