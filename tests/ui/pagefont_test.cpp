// Page header and footer fonts: the stored record and its conversion to and from QFont.

#include "ui/pagefont.h"

#include <gtest/gtest.h>

namespace {

LogFont_struct Sample()
{
    LogFont_struct lf;
    lf.lfHeight = -16;
    lf.lfWidth = 7;
    lf.lfEscapement = 900;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfCharSet = 238;
    lf.lfPitchAndFamily = 0x22; // variable pitch, sans serif
    lf.lfFaceName = QStringLiteral("DejaVu Sans");
    return lf;
}

} // namespace

TEST(PageFont, QFontConversion)
{
    const LogFont_struct lf = Sample();
    const QFont font = LogFontToQFont(lf);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);

    // What QFont does not carry comes back from the base record.
    EXPECT_EQ(QFontToLogFont(font, lf), lf);
    const LogFont_struct plain = QFontToLogFont(font);
    EXPECT_EQ(plain.lfEscapement, 0);
    EXPECT_EQ(plain.lfCharSet, 0);
    EXPECT_EQ(plain.lfHeight, -16);

    // The default record: a cell height of 12 becomes 12 pixels and "any" weight stays.
    const LogFont_struct def;
    const QFont arial = LogFontToQFont(def);
    EXPECT_EQ(arial.pixelSize(), 12);
    EXPECT_EQ(arial.weight(), QFont::Normal);
    const LogFont_struct back = QFontToLogFont(arial, def);
    EXPECT_EQ(back.lfWeight, 0);
    EXPECT_EQ(back.lfHeight, -12);

    QFont points(QStringLiteral("Liberation Serif"));
    points.setPointSize(12);
    points.setStrikeOut(true);
    points.setFixedPitch(true);
    const LogFont_struct fromPoints = QFontToLogFont(points);
    EXPECT_EQ(fromPoints.lfHeight, -16);
    EXPECT_EQ(fromPoints.lfStrikeOut, 1);
    EXPECT_EQ(fromPoints.lfPitchAndFamily & 0x03, 1);
    EXPECT_TRUE(LogFontToQFont(fromPoints).fixedPitch());

    QFont longName(QString(40, u'n'));
    EXPECT_EQ(QFontToLogFont(longName).lfFaceName.size(), 31);
}
