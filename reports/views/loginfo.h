#pragma once
// What the report views read of a logged-data record (a logging made with a hand-held
// instrument, stored in the project's "LOGDATA_TAB"): the project's CLog. A child of the table
// that is none is no record for the views.

#include "project/logdata.h"

#include <QString>

// The time of point i in the text table's date-time pattern patternId; "Unknown" when the record
// cannot tell it (an unreadable start date), never a made-up 1970.
QString LogPointTimeText(const CLog& log, int i, int patternId);
