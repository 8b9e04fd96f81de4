#pragma once
// A page's line for what is not available yet; the Results tab lives in app/lefttabselp.h.
// GUI thread only.

#include "app/lefttabbase.h"
#include "app/lefttabselp.h"

class QLabel;

// A page's "<name>: not available yet" line.
QLabel* AddNotAvailableLine(QWidget* page, const QString& name);
