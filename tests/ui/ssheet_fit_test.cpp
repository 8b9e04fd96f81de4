// Columns that fit their texts: headings wrap at words inside their cells, values widen their
// columns, up to the widest a column grows, beyond which the value is cut with an ellipsis
// and counts as cut for its tip. Measured independently with helpers/textfit.h.
#include "ui/ssheet.h"

#include "helpers/textfit.h"

#include "helpers/qstringprint.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>

namespace {

constexpr quint32 kEllipsisStatic = 0xA20000; // static text, centred, ellipsis (the result views' header form)

// A created sheet of 4 columns of 8 units (56 pixels): rows 1 and 2 headings, rows 3 to 6 values.
class SheetFit : public ::testing::Test {
protected:
    void SetUp() override { Prepare(m_Sheet); }
    static void Prepare(CSSheet& sheet)
    {
        ASSERT_EQ(sheet.Create(0, QRect(0, 0, 900, 300), nullptr, 1), 1);
        ASSERT_TRUE(SSSetMaxCols(&sheet, 4));
        ASSERT_TRUE(SSSetMaxRows(&sheet, 6));
        ASSERT_TRUE(SSSetColWidth(&sheet, -1, 8));
        ASSERT_TRUE(sheet.SetStaticText(1, 1, 4, 6, QString(), kEllipsisStatic));
    }
    void Text(int col, int row, const QString& text) { ASSERT_TRUE(m_Sheet.SetData(col, row, text)); }
    int Width(int col) { return m_Sheet.GetColWidthInPixels(col); }
    quint32 Style(int col, int row)
    {
        CGridCellType t;
        EXPECT_TRUE(SSGetCellType(&m_Sheet, col, row, &t));
        return t.Style;
    }

    CSSheet m_Sheet;
};

TEST_F(SheetFit, HeadingsWrapAtWordsAndValuesWidenTheirColumnsWithoutNarrowingAny)
{
    Text(1, 1, QStringLiteral("Differential pressure at full opening"));
    Text(1, 3, QStringLiteral("12.5"));
    Text(2, 2, QStringLiteral("[kPa]"));
    Text(2, 4, QStringLiteral("Dezincification-resistant brass"));
    Text(3, 3, QStringLiteral("a"));
    const int narrow = Width(3);
    ASSERT_FALSE(textfit::CutTexts(&m_Sheet).isEmpty()) << "the fixture starts with cut texts";

    ASSERT_TRUE(m_Sheet.FitColumnsToTexts(3));
    EXPECT_EQ(textfit::CutTexts(&m_Sheet), QStringList());
    EXPECT_EQ(textfit::CutTexts(&m_Sheet, 1200), QStringList());
    // The heading wraps: its column takes its longest word, not the whole title, and its row
    // grows to the lines.
    QFont font;
    SSGetFont(&m_Sheet, 1, 1, &font);
    const QFontMetrics fm(font);
    EXPECT_LT(Width(1), fm.horizontalAdvance(QStringLiteral("Differential pressure at full opening")));
    EXPECT_TRUE(Style(1, 1) & SS_STYLE_WORDWRAP);
    EXPECT_FALSE(Style(1, 1) & SS_STYLE_ELLIPSIS);
    EXPECT_GT(m_Sheet.GetRowHeightInPixels(1), m_Sheet.GetRowHeightInPixels(5));
    // A value is shown on one line, whole.
    EXPECT_FALSE(Style(2, 4) & SS_STYLE_WORDWRAP);
    EXPECT_EQ(Width(3), narrow) << "a short text never narrows its column";
    // Fitting again changes nothing.
    const int widths[] = {Width(1), Width(2), Width(3), Width(4)};
    ASSERT_TRUE(m_Sheet.FitColumnsToTexts(3));
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(Width(c), widths[c - 1]) << c;
}

TEST_F(SheetFit, AValueBeyondTheWidestColumnIsCutWithAnEllipsisAndCountsAsCut)
{
    const QString huge = QString(40, u'W') + QStringLiteral(" ") + QString(40, u'W');
    Text(1, 4, huge);
    Text(2, 4, QStringLiteral("fits"));
    ASSERT_TRUE(SSSetCellType(&m_Sheet, 1, 4, [&] {
        CGridCellType t;
        SSGetCellType(&m_Sheet, 1, 4, &t);
        t.Style &= ~SS_STYLE_ELLIPSIS;
        return t;
    }()));
    ASSERT_TRUE(m_Sheet.FitColumnsToTexts(3));
    EXPECT_EQ(Width(1), SS_FIT_MAX_COL_PIXELS);
    EXPECT_TRUE(Style(1, 4) & SS_STYLE_ELLIPSIS);
    EXPECT_TRUE(m_Sheet.IsCellTextCut(1, 4)) << "so that its tip shows it whole";
    EXPECT_FALSE(m_Sheet.IsCellTextCut(2, 4));
}

TEST_F(SheetFit, SpansHiddenWidthsAndPicturesAreLeftAlone)
{
    // A title over three columns is its span's to fit; a column of width 0 stays closed.
    ASSERT_TRUE(m_Sheet.AddCellSpan(1, 1, 3, 1));
    Text(1, 1, QStringLiteral("A title over three columns of the sheet"));
    ASSERT_TRUE(SSSetColWidthInPixels(&m_Sheet, 4, 0));
    Text(4, 3, QStringLiteral("a value of a closed column"));
    const int before[] = {Width(1), Width(2), Width(3)};
    ASSERT_TRUE(m_Sheet.FitColumnsToTexts(3));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(Width(c), before[c - 1]) << c;
    EXPECT_EQ(Width(4), 0);
}

TEST_F(SheetFit, OnlyTheRowsFromTheFirstMeasuredOneCount)
{
    Text(1, 3, QStringLiteral("a value measured before"));
    Text(2, 3, QStringLiteral("a long value not measured"));
    Text(2, 5, QStringLiteral("x"));
    ASSERT_TRUE(m_Sheet.FitColumnsToTexts(3, 5));
    EXPECT_EQ(Width(1), GridColUnitsToPixels(8));
    EXPECT_EQ(Width(2), GridColUnitsToPixels(8));
    Text(2, 6, QStringLiteral("a long value measured now"));
    ASSERT_TRUE(m_Sheet.FitColumnsToTexts(3, 5));
    EXPECT_GT(Width(2), GridColUnitsToPixels(8));
}

// Texts are measured once and remembered: a cell changed after a fit is measured anew, so its
// column is as wide as its widest text and a wrapping heading's row as high as its lines.
TEST_F(SheetFit, ACellChangedAfterAFitIsMeasuredAnew)
{
    const struct {
        const char* change;
        std::function<void(CSSheet&)> apply;
        bool headingWraps = false; // onto more lines than at first
    } cases[] = {
        {"a longer text", [](CSSheet& s) { s.SetData(2, 4, QStringLiteral("a much longer value than the first one")); }},
        {"a larger font",
         [](CSSheet& s) {
             QFont font;
             SSGetFont(&s, 2, 4, &font);
             font.setPointSize(font.pointSize() * 2);
             SSSetFont(&s, 2, 4, font, 0);
         }},
        {"a bold font",
         [](CSSheet& s) {
             QFont font;
             SSGetFont(&s, 2, 4, &font);
             font.setBold(true);
             SSSetFont(&s, 2, 4, font, 0);
         }},
        {"a narrower heading column", [](CSSheet& s) { SSSetColWidthInPixels(&s, 1, 60); }, true},
        {"a list cell's button",
         [](CSSheet& s) {
             CGridCellType list;
             list.Type = SS_TYPE_COMBOBOX;
             list.Items = {QStringLiteral("Brass and bronze")};
             SSSetCellType(&s, 2, 4, list);
         }},
    };
    for (const auto& c : cases) {
        CSSheet sheet;
        Prepare(sheet);
        ASSERT_TRUE(sheet.SetData(1, 1, QStringLiteral("Differential pressure at full opening")));
        ASSERT_TRUE(sheet.SetData(2, 4, QStringLiteral("Brass and bronze")));
        // The heading's column wide enough for its one line.
        ASSERT_TRUE(SSSetColWidthInPixels(&sheet, 1, 400));
        ASSERT_TRUE(sheet.FitColumnsToTexts(3));
        ASSERT_EQ(textfit::CutTexts(&sheet), QStringList()) << c.change;
        const int height = sheet.GetRowHeightInPixels(1);
        c.apply(sheet);
        ASSERT_TRUE(sheet.FitColumnsToTexts(3));
        EXPECT_EQ(textfit::CutTexts(&sheet), QStringList()) << c.change;
        if (c.headingWraps) {
            EXPECT_GT(sheet.GetRowHeightInPixels(1), height) << c.change;
        }
    }
}

TEST_F(SheetFit, APrintedTableFitsItsTextsBeforeItIsLaidOutOnThePage)
{
    // The rows the header freezes are its headings.
    ASSERT_TRUE(SSSetFreeze(&m_Sheet, 0, 2));
    Text(1, 1, QStringLiteral("Flow"));
    Text(1, 2, QStringLiteral("[l/h]"));
    Text(1, 3, QStringLiteral("5.5555556"));
    Text(2, 1, QStringLiteral("Balancing valve"));
    Text(2, 3, QStringLiteral("BVT 20 with measuring points"));
    ASSERT_FALSE(textfit::CutTexts(&m_Sheet, 1200).isEmpty()) << "the fixture starts with cut texts";
    QImage page(9920, 14032, QImage::Format_RGB32);
    page.setDotsPerMeterX(47244); // 1200 dpi
    page.setDotsPerMeterY(47244);
    page.fill(Qt::white);
    QPainter dc(&page);
    int pages = 0;
    ASSERT_GT(m_Sheet.PrintOnDC(&dc, CSheetRect{600, 600, 9300, 13400}, &pages), 0);
    EXPECT_EQ(textfit::CutTexts(&m_Sheet, 1200), QStringList());
    EXPECT_TRUE(Style(2, 1) & SS_STYLE_WORDWRAP) << "a frozen header row wraps";
    EXPECT_FALSE(Style(2, 3) & SS_STYLE_WORDWRAP);
}

TEST(SheetFitNotCreated, ChangesNothing)
{
    CSSheet sheet;
    EXPECT_FALSE(sheet.FitColumnsToTexts(1));
}

} // namespace
