#pragma once
// What the report views read of a logged-data record (a logging made with a hand-held
// instrument, stored in the project's "LOGDATA_TAB"): the project's CLog. A child of the table
// that is none is no record for the views.

#include "project/logdata.h"
