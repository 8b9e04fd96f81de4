/*
 * Formats the time of one logged point, falling back to a localized text when the record gives no
 * time.
 */
#include "reports/views/loginfo.h"

#include "core/appservices.h"
#include "core/files.h"

namespace {
constexpr int kLogInfoUnknown = 21497;
}

QString LogPointTimeText(const CLog& log, int i, int patternId)
{
    qint64 seconds = 0;
    if (!log.GetSampleTime(i, seconds))
        return AppServices().LoadLocalizedString(kLogInfoUnknown);
    return FormatDateTime(std::time_t(seconds), patternId, false);
}
