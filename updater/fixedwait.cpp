#include "updater/fixedwait.h"

#include <QThread>
#include <atomic>
#include <algorithm>
#include <cmath>

namespace {
std::atomic<double> g_dScale{1.0};
}

void FixedWait(int ms)
{
    const double scaled = std::max(0.0, ms * g_dScale.load());
    if (scaled > 0)
        QThread::msleep(static_cast<unsigned long>(std::lround(scaled)));
}

void SetFixedWaitScale(double scale) { g_dScale = scale; }
