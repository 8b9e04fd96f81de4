#pragma once
// The system colours the program's controls name by their platform index (COLOR_BTNFACE, ...),
// taken from the application palette of the moment, so that a style or palette change carries
// through. GUI thread only.

#include <QColor>

enum SysColorIndex : int {
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_HIGHLIGHT = 13,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
};

// The colour of the index in the application palette; black for an index not listed above.
QColor GetSysColor(int index);
