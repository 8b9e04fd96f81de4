/*
 * Hover texts are served through an event filter: registering a window installs this object on it,
 * and each tooltip event then looks the text up afresh in the shared tool list, so an updated text
 * shows at the next hover.
 */
#include "ui/mytooltipctrl.h"

#include <QHelpEvent>
#include <algorithm>
#include <QToolTip>

CMyToolTipCtrl::CMyToolTipCtrl(QObject* parent) : QObject(parent) {}

CMyToolTipCtrl::~CMyToolTipCtrl() = default;

bool CMyToolTipCtrl::AddToolForWindow(QWidget* window, const QString& text)
{
    if (!window)
        return false;
    // One filter per window, however many tools it has.
    const bool watched =
        std::any_of(m_Tools.begin(), m_Tools.end(), [window](const Tool& t) { return t.Window == window; });
    // The search above must come before this, or the new entry would match itself and no filter
    // would be installed.
    m_Tools.push_back({window, window->parentWidget(), text});
    if (!watched)
        window->installEventFilter(this);
    return true;
}

QString CMyToolTipCtrl::GetToolText(const QWidget* window) const
{
    // A destroyed window leaves a null pointer here, which without the first test would match a
    // null argument.
    for (const Tool& t : m_Tools)
        if (t.Window && t.Window == window)
            return t.Text;
    return {};
}

bool CMyToolTipCtrl::UpdateTipText(const QWidget* window, const QString& text)
{
    for (Tool& t : m_Tools)
        if (t.Window && t.Window == window) {
            t.Text = text;
            return true;
        }
    return false;
}

bool CMyToolTipCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const QString text = GetToolText(window);
        // With an empty text the event goes on to the window, whose own tooltip can still show.
        if (!text.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, window);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
