/*
 * Carries numbered messages, with two integer parameters and a shared payload, through Qt's event
 * system. Sending runs the receiver at once and returns the result left in the event, while
 * posting only queues it. The broadcast functions walk a widget tree, parents before children, and
 * a notification goes from a control to its parent. A process-wide registry gives objects numeric
 * ids, which a notification header uses to name its sender.
 */
#include "platform/ui/winmessage.h"

#include <QCoreApplication>
#include <QHash>
#include <QWidget>

CWindowMessage::CWindowMessage(quint32 message, quintptr wParam, qintptr lParam, std::shared_ptr<void> payload)
    : QEvent(EventType()), m_Message(message), m_WParam(wParam), m_LParam(lParam), m_Payload(std::move(payload))
{
}

QEvent::Type CWindowMessage::EventType()
{
    // registerEventType() hands out a new number at each call, so the static keeps one for the
    // whole process.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

CWindowMessage* AsWindowMessage(QEvent* event)
{
    return event && event->type() == CWindowMessage::EventType() ? static_cast<CWindowMessage*>(event) : nullptr;
}

qint64 SendWindowMessage(QObject* target, quint32 message, quintptr wParam, qintptr lParam,
                         std::shared_ptr<void> payload)
{
    if (!target)
        return 0;
    CWindowMessage m(message, wParam, lParam, std::move(payload));
    QCoreApplication::sendEvent(target, &m);
    return m.Result;
}

bool PostWindowMessage(QObject* target, quint32 message, quintptr wParam, qintptr lParam,
                       std::shared_ptr<void> payload)
{
    if (!target)
        return false;
    // Qt's queue owns and deletes a posted event, so it must be on the heap; true means queued,
    // not handled.
    QCoreApplication::postEvent(target, new CWindowMessage(message, wParam, lParam, std::move(payload)));
    return true;
}

void SendMessageToDescendants(QWidget* top, quint32 message, quintptr wParam, qintptr lParam, std::shared_ptr<void> payload)
{
    // The receiver may delete top while handling the message; the guard then turns null and its
    // children are not visited.
    QPointer<QWidget> guard(top);
    SendWindowMessage(top, message, wParam, lParam, payload);
    if (guard)
        SendMessageToChildWindows(top, message, wParam, lParam, std::move(payload));
}

void SendMessageToChildWindows(QWidget* top, quint32 message, quintptr wParam, qintptr lParam, std::shared_ptr<void> payload)
{
    if (!top)
        return;
    // Children are taken before the walk: a receiver may add or remove widgets.
    QList<QPointer<QWidget>> children;
    for (QObject* child : top->children())
        if (child->isWidgetType())
            children.append(static_cast<QWidget*>(child));
    for (const QPointer<QWidget>& child : children)
        if (child)
            SendMessageToDescendants(child, message, wParam, lParam, payload);
}

namespace {

struct Registry {
    QHash<quint32, QPointer<QObject>> Objects;
    QHash<const QObject*, quint32> Ids;
    quint32 Next = 1;
};

Registry& Ids()
{
    static Registry r;
    return r;
}

} // namespace

quint32 WindowId(QObject* object)
{
    if (!object)
        return 0;
    Registry& r = Ids();
    // The id must still lead back to this very object, so an entry left under a reused address is
    // not taken for it.
    if (auto it = r.Ids.constFind(object); it != r.Ids.constEnd() && r.Objects.value(*it) == object)
        return *it;
    quint32 id = r.Next++;
    // After the counter wraps, 0 is skipped because it stands for no object.
    if (r.Next == 0)
        r.Next = 1;
    r.Ids.insert(object, id);
    r.Objects.insert(id, object);
    // Both maps are cleared by captured values, as the object is already being destroyed.
    QObject::connect(object, &QObject::destroyed, [id, object] {
        Registry& reg = Ids();
        reg.Objects.remove(id);
        reg.Ids.remove(object);
    });
    return id;
}

QObject* WindowFromId(quint32 id)
{
    return Ids().Objects.value(id).data();
}

void SetDlgCtrlID(QObject* control, int id)
{
    if (control)
        control->setProperty("controlId", id);
}

int GetDlgCtrlID(const QObject* control) { return control ? control->property("controlId").toInt() : 0; }

qint64 SendNotifyToParent(QWidget* control, quint32 code)
{
    if (!control || !control->parentWidget())
        return 0;
    auto header = std::make_shared<NMHDR>();
    header->hwndFrom = WindowId(control);
    header->idFrom = quintptr(GetDlgCtrlID(control));
    header->code = code;
    // The header travels as the payload, which keeps it alive for the receiver; lParam stays 0.
    return SendWindowMessage(control->parentWidget(), WM_NOTIFY, header->idFrom, 0, header);
}

const NMHDR* NotifyHeaderOf(QEvent* event)
{
    const CWindowMessage* m = AsWindowMessage(event);
    if (!m || m->Message() != WM_NOTIFY)
        return nullptr;
    // The cast is unchecked: whoever sends WM_NOTIFY must supply an NMHDR as payload. The pointer
    // is valid only while something holds that payload.
    return static_cast<const NMHDR*>(m->Payload().get());
}
