// What a cell's text measures, however the grid comes to it, is what a full layout of the text
// gives: every kind of text a grid shows, in the fonts the program's grids use, in one-line
// cells of every kind that measures a text.

#include "platform/ui/gridpaint.h"
#include "platform/ui/ssgrid.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <algorithm>
#include <random>

namespace {

// A one-line cell's text laid out in full: the layout's rectangle, no narrower than the advance
// of its first line, with the cell's margins and what its kind adds beside the text.
QSize LaidOut(const QFont& font, QString text, int extra)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetrics fm(font);
    QSize size = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text).size();
    size.setWidth(std::max(size.width(), fm.horizontalAdvance(text.section(QLatin1Char('\n'), 0, 0))));
    return QSize(size.width() + extra, size.height() + 2 * GRID_TEXT_MARGIN_Y);
}

QFont Font(const char* family, int points, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(QString::fromLatin1(family), points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

TEST(GridTextMeasure, EveryOneLineTextMeasuresWhatItsFullLayoutGives)
{
    const QFont fonts[] = {
        Font("Arial Unicode MS", 8),        Font("Arial Unicode MS", 8, true),
        Font("Arial Unicode MS", 9),        Font("Verdana", 9, true),
        Font("Arial", 10, false, false, true), Font("Tahoma", 8),
        Font("Times New Roman", 12, false, true), QFont(),
    };
    const char16_t* texts[] = {
        // digits and decimal signs, as the result columns show them
        u"0", u"7", u"1111", u"11.1", u"12.5", u"1 234,56", u"-0.001", u"+12", u"1e-05", u"100%",
        u"3/4\"", u"(20)", u"999999.9",
        // letters: references, article names, pairs that kern, ligatures
        u"R1", u"R10000", u"DN 20", u"STAD 20", u"AVATAR", u"Tea, Wave, LT", u"office fluffier",
        u"WAWA.yy", u"x", u"...", u"a_b", u"{}[]|~^`@#$", u"Typ: \"A\"", u"fi", u"ff1", u"jf7", u"f",
        u"Tf", u"r/", u"V-", u"y,", u"20 f", u"1 T", u"x y", u"B 7", u"a 7", u"(r", u"DN 7", u"W",
        // spaces: leading, doubled, trailing (a layout leaves these out, an advance keeps them)
        u" lead", u"two  spaces", u"trail ", u"   ", u"end  ",
        // mnemonic marks, tabs and breaks
        u"&Save", u"a && b", u"&", u"tab\there", u"\t", u"line\nbreak", u"cr\rret", u"crlf\r\nnext",
        // beyond ASCII: accents, other scripts, symbols, a ligature character
        u"\u00d6lk\u00fchler", u"40 \u00b0C", u"\u0416\u0438\u0434\u043a\u043e\u0441\u0442\u044c",
        u"\u6c34\u6cf5", u"\ufb01", u"a\u2014b", u"\u0645\u0627\u0621", u"e\u0301", u"\u00a0nbsp",
    };
    TSpread grid;
    SSSetMaxCols(&grid, 3);
    SSSetMaxRows(&grid, 1);
    CGridCellType text, edit, list;
    SSSetTypeStaticText(&grid, &text, 2 | 8);
    SSSetTypeEdit(&grid, &edit, 0x400000, 0, 0, 1);
    SSSetTypeComboBoxEx(&grid, &list, 0, {QStringLiteral("one")});
    SSSetCellType(&grid, 1, 1, text);
    SSSetCellType(&grid, 2, 1, edit);
    SSSetCellType(&grid, 3, 1, list);
    const int extra[] = {2 * GRID_TEXT_MARGIN_X, 2 * GRID_TEXT_MARGIN_X, 2 * GRID_TEXT_MARGIN_X + GRID_LIST_BUTTON_WIDTH};
    for (const QFont& font : fonts) {
        SSSetFontRange(&grid, 1, 1, 3, 1, font, 0);
        for (const char16_t* t : texts) {
            const QString s = QString::fromUtf16(t);
            SCOPED_TRACE(::testing::Message() << font.toString().toStdString() << " \"" << s.toStdString() << '"');
            for (int col = 1; col <= 3; ++col) {
                SSSetData(&grid, col, 1, s);
                const QSize full = LaidOut(font, s, extra[col - 1]);
                EXPECT_EQ(GridTextSize(grid.Sheet(), col, 1), full) << "column " << col;
                EXPECT_EQ(GridTextNeededWidth(grid.Sheet(), col, 1), full.width()) << "column " << col;
            }
        }
    }
}

// Many texts no table lists: random lines of the characters numbers, references and article
// names are made of, in sizes and faces the grids draw, against their full layout. A fixed seed,
// so a text that differs shows again.
TEST(GridTextMeasure, RandomLinesOfPlainCharactersMeasureWhatTheirFullLayoutGives)
{
    const QString alphabet = QStringLiteral("0123456789.,-+/%()\"' :;_*=<>[]ABCDEFKLMNPRSTVWXYZabcdefijklmnrstvwxyzfiTAVW");
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> length(1, 14);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    TSpread grid;
    SSSetMaxCols(&grid, 1);
    SSSetMaxRows(&grid, 1);
    CGridCellType text;
    SSSetTypeStaticText(&grid, &text, 2 | 8);
    SSSetCellType(&grid, 1, 1, text);
    int differing = 0;
    for (const QFont& font : {Font("Arial Unicode MS", 8), Font("Arial Unicode MS", 9, true), Font("Verdana", 9, true),
                              Font("Tahoma", 8), Font("Times New Roman", 11, false, true), Font("Arial", 10)}) {
        SSSetFontRange(&grid, 1, 1, 1, 1, font, 0);
        for (int i = 0; i < 1500; ++i) {
            QString s;
            for (int n = length(random); n > 0; --n)
                s += alphabet[pick(random)];
            SSSetData(&grid, 1, 1, s);
            const QSize full = LaidOut(font, s, 2 * GRID_TEXT_MARGIN_X);
            const QSize measured = GridTextSize(grid.Sheet(), 1, 1);
            if (measured != full && ++differing <= 10)
                ADD_FAILURE() << font.toString().toStdString() << " \"" << s.toStdString() << "\": " << measured.width()
                              << "x" << measured.height() << " against " << full.width() << "x" << full.height();
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

// A grid remembers what its texts measured across its resets, whose looks number fonts anew:
// after a reset the same text in another font (now holding the first font's number) and in the
// first font again measures what its layout gives, in every cell kind.
TEST(GridTextMeasure, TextsMeasureTheirLayoutAfterTheGridIsResetWithItsFontsNumberedAnew)
{
    const QFont first = Font("Arial", 10), other = Font("Verdana", 9, true), third = Font("Tahoma", 8, false, true);
    const QString texts[] = {QStringLiteral("WAWA 1234"), QStringLiteral("12.5"), QStringLiteral("Tf V-"),
                             QStringLiteral("M7")};
    const auto Fill = [](TSpread& grid, const QFont& font) {
        SSSetMaxCols(&grid, 2);
        SSSetMaxRows(&grid, 1);
        CGridCellType text, box;
        SSSetTypeStaticText(&grid, &text, 2 | 8);
        SSSetTypeCheckBox(&grid, &box, 0x20000, QStringLiteral("WAWA box"), QString(), 0);
        SSSetCellType(&grid, 1, 1, text);
        SSSetCellType(&grid, 2, 1, box);
        SSSetFontRange(&grid, 1, 1, 2, 1, font, 0);
    };
    TSpread grid;
    const QFont rounds[][2] = {{first, third}, {other, first}, {third, other}, {first, first}};
    for (const auto& round : rounds) {
        SSReset(&grid);
        // The round's first font takes the looks' first free number.
        Fill(grid, round[0]);
        Fill(grid, round[1]);
        const std::string font = round[1].toString().toStdString();
        for (const QString& s : texts) {
            SSSetData(&grid, 1, 1, s);
            EXPECT_EQ(GridTextSize(grid.Sheet(), 1, 1), LaidOut(round[1], s, 2 * GRID_TEXT_MARGIN_X))
                << font << " \"" << s.toStdString() << '"';
        }
        // A check box measures its own text, as in a grid that never measured anything.
        TSpread fresh;
        Fill(fresh, round[1]);
        EXPECT_EQ(GridTextSize(grid.Sheet(), 2, 1), GridTextSize(fresh.Sheet(), 2, 1)) << font;
    }
}

} // namespace
