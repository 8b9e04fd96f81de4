#pragma once
// Work a window's first sight does not need, run once that sight is there: a job waits for the
// widget's first paint event to be through, then runs on the next turn of the event loop. The job
// never runs when the widget goes before it painted, and runs at most once. GUI thread only.

#include <functional>

class QWidget;

// Runs job after widget's first paint (see above); nothing for a null widget or job.
void RunAfterFirstPaint(QWidget* widget, std::function<void()> job);
