#include "platform/ui/firstpaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// Watches for the first paint as the widget's child, so that it goes with the widget.
class CFirstPaintWatch : public QObject {
public:
    CFirstPaintWatch(QWidget* widget, std::function<void()> job) : QObject(widget), m_Job(std::move(job))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched == parent() && m_Job) {
            watched->removeEventFilter(this);
            // After the paint, not inside it: the job may change what is being painted.
            QTimer::singleShot(0, parent(), std::move(m_Job));
            m_Job = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_Job;
};
} // namespace

void RunAfterFirstPaint(QWidget* widget, std::function<void()> job)
{
    if (widget && job)
        new CFirstPaintWatch(widget, std::move(job));
}
