/*
 * Converts fonts both ways between LogFont_struct and QFont. Reading builds a fresh QFont from the
 * record; writing starts from a copy of a base record and overwrites what the QFont states.
 * Passing the record a font was read from as base therefore keeps its other fields. Both
 * directions use the same family and pitch constants, so a change to one switch needs its
 * counterpart in the other.
 */
#include "ui/pagefont.h"

#include <QtMath>
#include <cstdlib>

namespace {
// The low two bits of lfPitchAndFamily.
constexpr quint8 kFixedPitch = 1;
constexpr quint8 kVariablePitch = 2;
// The family in the high nibble.
constexpr quint8 kFamilyRoman = 0x10;
constexpr quint8 kFamilySwiss = 0x20;
constexpr quint8 kFamilyModern = 0x30;
constexpr quint8 kFamilyScript = 0x40;
constexpr quint8 kFamilyDecorative = 0x50;

constexpr int kWeightNormal = 400;
} // namespace

QFont LogFontToQFont(const LogFont_struct& lf)
{
    QFont font(lf.lfFaceName);
    // The sign is dropped: 16 and -16 both give 16 pixels, and 0 leaves the default size of QFont.
    const int height = std::abs(lf.lfHeight);
    if (height > 0)
        font.setPixelSize(height);
    // Zero and negative weights count as 400; others are held to the range QFont accepts, so 1200
    // becomes 1000.
    const int weight = lf.lfWeight <= 0 ? kWeightNormal : qBound(1, int(lf.lfWeight), 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    switch (lf.lfPitchAndFamily & 0xF0) {
    case kFamilyRoman:
        font.setStyleHint(QFont::Serif);
        break;
    case kFamilySwiss:
        font.setStyleHint(QFont::SansSerif);
        break;
    case kFamilyModern:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case kFamilyScript:
        font.setStyleHint(QFont::Cursive);
        break;
    case kFamilyDecorative:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    if ((lf.lfPitchAndFamily & 0x03) == kFixedPitch)
        font.setFixedPitch(true);
    return font;
}

LogFont_struct QFontToLogFont(const QFont& font, const LogFont_struct& base)
{
    LogFont_struct lf = base;
    lf.SetFaceName(font.family());
    // A font set in points has pixelSize() -1 and is converted: 12 points give 12 * 96 / 72 = 16,
    // stored as -16. Without either size the height of base stays.
    int pixels = font.pixelSize();
    if (pixels <= 0 && font.pointSizeF() > 0)
        pixels = qRound(font.pointSizeF() * 96.0 / 72.0);
    // The character height, as font dialogs give it.
    if (pixels > 0)
        lf.lfHeight = -pixels;
    const int weight = int(font.weight());
    // A base weight of 0 survives a normal font, since reading turned that 0 into 400. With base
    // 700 the same font stores 400.
    lf.lfWeight = weight == kWeightNormal && base.lfWeight == 0 ? 0 : weight;
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // A style hint without a case below keeps the family of base.
    quint8 family = base.lfPitchAndFamily & 0xF0;
    switch (font.styleHint()) {
    case QFont::Serif:
        family = kFamilyRoman;
        break;
    case QFont::SansSerif:
        family = kFamilySwiss;
        break;
    case QFont::TypeWriter:
        family = kFamilyModern;
        break;
    case QFont::Cursive:
        family = kFamilyScript;
        break;
    case QFont::Decorative:
        family = kFamilyDecorative;
        break;
    default:
        break;
    }
    // A font not marked fixed only displaces a fixed pitch (1 becomes 2); a base pitch of 0 or 2
    // stays.
    quint8 pitch = base.lfPitchAndFamily & 0x03;
    if (font.fixedPitch())
        pitch = kFixedPitch;
    else if (pitch == kFixedPitch)
        pitch = kVariablePitch;
    lf.lfPitchAndFamily = quint8(family | pitch);
    return lf;
}
