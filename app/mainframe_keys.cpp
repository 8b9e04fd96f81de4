// The main frame's keyboard road between its parts: F6 and Ctrl+Tab (Shift+F6 and Ctrl+Shift+Tab
// back) go from the ribbon to the left pane to the shown view and round; the shown view has the
// focus when the window comes up with none.
#include "app/lefttabctrl.h"
#include "app/mainframe.h"
#include "ui/ribbonex.h"

#include <QApplication>
#include <QDockWidget>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

namespace {

// The first control under the root that the Tab key would reach, in the focus chain; null when
// none.
QWidget* FirstTabStop(QWidget* root)
{
    if (!root)
        return nullptr;
    QWidget* w = root;
    do {
        if ((w == root || root->isAncestorOf(w)) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
        w = w->nextInFocusChain();
    } while (w && w != root);
    return nullptr;
}

} // namespace

void CMainFrame::CreatePaneKeys()
{
    const auto add = [this](const QList<QKeySequence>& keys, bool forward) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        // Shift+Tab comes as Backtab or as Tab with Shift, depending on the keyboard: both are
        // bound, and a key that matches both is still this one move.
        connect(shortcut, &QShortcut::activated, this, [this, forward] { FocusNextPane(forward); });
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, forward] { FocusNextPane(forward); });
    };
    add({QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)}, true);
    // A control that had the focus and went (hidden, disabled, deleted with its view) leaves the
    // window without any: the shown view takes it, so that the keys still reach the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && now->window() == this && QApplication::mouseButtons() != Qt::NoButton)
            m_bFocusClickedSinceLeft = true;
        if (!now && old && old->window() == this)
            QTimer::singleShot(0, this, [this] { FocusActiveViewIfNone(); });
    });
    add({QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        false);
}

QWidget* CMainFrame::PaneFocusTarget(int pane) const
{
    switch (pane) {
    case 0:
        return m_pRibbon && m_pRibbon->isVisible() ? m_pRibbon->GetTabRow() : nullptr;
    case 1:
        return m_pLeftPane && m_pLeftPane->isVisible() && m_pLeftTabs ? m_pLeftTabs->tabBar() : nullptr;
    default: {
        QWidget* view = GetActiveView();
        if (!view || !view->isVisible())
            return nullptr;
        // Back where the user was in the view; else its first control.
        if (QWidget* last = view->focusWidget(); last && last != view && last->isVisible() && last->isEnabled())
            return last;
        QWidget* first = FirstTabStop(view);
        return first ? first : view;
    }
    }
}

void CMainFrame::FocusNextPane(bool forward)
{
    // The user chose where the focus goes: a late activation of the start must not take it back.
    m_bStartFocusGiven = true;
    constexpr int kPanes = 3;
    const QWidget* focus = QApplication::focusWidget();
    const auto holds = [focus](const QWidget* part) { return part && focus && (part == focus || part->isAncestorOf(focus)); };
    // Anything else of the window (the tools pane, a bar) counts as the view's side.
    int current = 2;
    if (holds(m_pRibbon))
        current = 0;
    else if (holds(m_pLeftPane))
        current = 1;
    for (int step = 1; step <= kPanes; ++step) {
        const int pane = (current + (forward ? step : kPanes - step)) % kPanes;
        if (QWidget* target = PaneFocusTarget(pane)) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void CMainFrame::FocusActiveViewIfNone()
{
    if (!isActiveWindow())
        return;
    // What Qt gives the focus to at the first activation is only the first control of its chain
    // (a tab bar that may not even stay shown): the start has the view's instead. Later only a
    // window left without focus gets it.
    const QWidget* focus = QApplication::focusWidget();
    // Back from a dialog (the start's release notes and tip among them): Qt gives the focus to
    // the first control of its chain (the tools pane's tabs) when the one that had it was hidden
    // meanwhile, while the user left it elsewhere. Where the program put the focus meanwhile (the
    // ribbon, the left pane, the view) and a control the user clicked to come back keep it.
    QWidget* left = m_pFocusWhenLeft.data();
    m_pFocusWhenLeft = nullptr;
    const auto holds = [focus](const QWidget* part) { return part && focus && (part == focus || part->isAncestorOf(focus)); };
    const bool chosen = holds(m_pRibbon) || holds(m_pLeftPane) || holds(GetActiveView());
    if (!chosen && !m_bFocusClickedSinceLeft && left && left != focus && left->window() == this && left->isVisible()
        && left->isEnabled() && QApplication::mouseButtons() == Qt::NoButton) {
        left->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    const bool none = !focus || focus == this || focus->window() != this || !focus->isVisible();
    if (!none && m_bStartFocusGiven)
        return;
    // Already in the view (Qt's first control may be there): that is the start's focus.
    if (!none && GetActiveView() && GetActiveView()->isAncestorOf(focus)) {
        m_bStartFocusGiven = true;
        return;
    }
    if (QWidget* target = PaneFocusTarget(2)) {
        target->setFocus(Qt::ActiveWindowFocusReason);
        m_bStartFocusGiven = true;
    }
}
