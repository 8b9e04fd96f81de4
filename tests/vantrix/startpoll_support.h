#pragma once
// The start panel's poll brought forward in tests: a test that needs what the next poll finds
// waits for that poll, not out the panel's pause before it (500 ms at first, then 1000 ms after
// each poll). The polls themselves run as on the screen, from the panel's own timer.

#include "helpers/testwait.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"

#include <QTimer>

#include <functional>

// The panel's poll timer, its one QTimer of its own.
inline QTimer* StartPollTimer(const CDlgPanelVantrixStart* panel)
{
    return panel ? panel->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Waits up to timeoutMs for done; while done is false, a poll the panel has pending runs at once.
inline bool WaitPolled(const CDlgPanelVantrixStart* panel, const std::function<bool()>& done, int timeoutMs)
{
    return WaitUntil([&] {
        if (done())
            return true;
        QTimer* timer = StartPollTimer(panel);
        if (timer && timer->isActive() && timer->remainingTime() > 0)
            timer->start(0);
        return false;
    }, timeoutMs);
}
