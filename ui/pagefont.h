#pragma once
// Page header and footer fonts between their stored record and QFont. Heights are logical units,
// taken as pixels; a font given in points counts 96 pixels to the inch.

#include "catalogue/logfont.h"

#include <QFont>

QFont LogFontToQFont(const LogFont_struct& lf);
// What QFont does not carry (width, angles, character set, precisions, quality) comes from base.
LogFont_struct QFontToLogFont(const QFont& font, const LogFont_struct& base = LogFont_struct());
