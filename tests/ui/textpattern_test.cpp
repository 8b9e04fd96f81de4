/*
 * Checks the text patterns that give grid cells their font, colours and alignment, and the cache
 * in which a CSSheet keeps them. SetTextPattern makes a preset current, SetTextPatternProperty
 * changes one property of the current look, and ApplyTextPattern writes the look to a cell range
 * and caches it if it is new. Cached patterns are shared, so a property change must make another
 * pattern current instead of altering the cached one. The tests prove this by comparing
 * CurrentPattern pointers and PatternCacheSize, and by reading the cells back through the SS
 * functions.
 */
#include "ui/ssheet.h"
#include "ui/textpattern.h"

#include <gtest/gtest.h>

namespace {

// The test framework builds a new fixture for each test, so every test starts with a freshly
// created sheet and sees no pattern that another test cached.
class TextPatterns : public ::testing::Test {
protected:
    void SetUp() override { m_Sheet.Create(0, QRect(0, 0, 200, 100), nullptr, 1); }
    CSSheet m_Sheet;
};

TEST_F(TextPatterns, TitleColours)
{
    struct Case {
        int A, B, C;
        qint64 Ex;
    };
    // Only the value 1 counts as set. {2, 0, 1} gives the colour of {0, 0, 1}, and {0, 0, 2} and
    // {-1, -1, -1} give that of {0, 0, 0}.
    const Case ex[] = {
        {1, 1, 1, 0x8889D5}, {1, 0, 1, 0x4141B4}, {1, 1, 0, 0x3396F2}, {1, 0, 0, 0x0073DC},
        {0, 1, 1, 0xB0B0E3}, {0, 0, 1, 0x6061C7}, {0, 1, 0, 0xDCDCDC}, {0, 0, 0, 0x878787},
        {2, 0, 1, 0x6061C7}, {0, 0, 2, 0x878787}, {-1, -1, -1, 0x878787},
    };
    for (const Case& c : ex)
        EXPECT_EQ(m_Sheet.GetTitleBackColorEx(c.A, c.B, c.C), c.Ex) << c.A << c.B << c.C;
    // C stays 0 because GetTitleBackColor takes only A and B. Here too 2 counts as 0: {1, 2}
    // answers like {1, 0} and {2, 0} like {0, 0}. The colours differ from the Ex table, so the two
    // methods can't stand in for each other.
    const Case plain[] = {{0, 0, 0, 0x0073DC}, {1, 0, 0, 0x878787}, {0, 1, 0, 0x4141B4},
                          {1, 1, 0, 0x78502D}, {1, 2, 0, 0x878787}, {2, 0, 0, 0x0073DC}};
    for (const Case& c : plain)
        EXPECT_EQ(m_Sheet.GetTitleBackColor(c.A, c.B), c.Ex) << c.A << c.B;
}

TEST(TextPatternStyles, StaticAndEditForms)
{
    struct Case {
        quint32 Edit, Static;
    };
    // The alignment bits are translated while 0x800000 and 0x40 pass through unchanged: 0x220000
    // becomes 0x0C, so 0xA20000 becomes 0x80000C and 0x220040 becomes 0x4C.
    const Case cases[] = {
        {0xA20000, 0x80000C}, {0x220000, 0x0C}, {0x120000, 0x09}, {0x220040, 0x4C},
        {0x410000, 0x12}, {0x140000, 0x21},
    };
    for (const Case& c : cases) {
        quint32 s = c.Edit;
        // Both conversions change their argument in place. The way back starts from the static
        // result, so the edit form must be recoverable from it without loss.
        CSSheet::ToStaticTextStyle(s);
        EXPECT_EQ(s, c.Static) << std::hex << c.Edit;
        CSSheet::ToEditStyle(s);
        EXPECT_EQ(s, c.Edit) << std::hex << c.Edit;
    }
}

TEST(TextPatternProperties, PresetsAndAcceptRules)
{
    // A default pattern carries id 5 but not that preset's values: the face is empty and the size
    // 0 until something fills them in.
    CTextPattern none;
    EXPECT_EQ(none.m_iId, 5);
    EXPECT_TRUE(none.m_FaceName.isEmpty());
    EXPECT_EQ(none.m_iSize, 0);

    // The second argument shows in preset 3, where true gives grey text (0x878787) and false gives
    // black (0).
    CTextPattern p3(3, true), p3b(3, false), p0(0, false), p9(9, false);
    EXPECT_EQ(p3.m_TextColor, 0x878787u);
    EXPECT_EQ(p3b.m_TextColor, 0u);
    EXPECT_EQ(p0.m_FaceName, QStringLiteral("Verdana"));
    EXPECT_EQ(p0.m_iSize, 16);
    EXPECT_EQ(p0.m_BackColor, 0x0073DCu);
    // An unknown preset number is refused by SetPreset. The constructor still stores the number as
    // id and leaves the face empty.
    EXPECT_FALSE(CTextPattern().SetPreset(9, false));
    EXPECT_TRUE(p9.m_FaceName.isEmpty());
    EXPECT_EQ(p9.m_iId, 9);

    CTextPattern p(7, false);
    struct Case {
        int Property;
        qintptr Value;
        int Get;       // what the property reads afterwards
        bool Modified; // whether the set changed the pattern
    };
    // The entries build on each other, starting from pattern 7, which is bold and of size 8. An
    // alignment that combines two bits is refused: 0x600000 is 0x400000 with 0x200000, so the old
    // 0x200000 stays. For the flags every nonzero value counts as 1, so bold 5 on a bold pattern
    // modifies nothing, while word wrap 3 switches it on. The unknown property 42 changes nothing
    // and reads as -1.
    const Case cases[] = {
        {TP_HALIGN, 0x600000, 0x200000, false}, {TP_HALIGN, 0x500000, 0x200000, false},
        {TP_HALIGN, 0x200000, 0x200000, false}, {TP_HALIGN, 0x400000, 0x400000, true},
        {TP_HALIGN, 0x100000, 0x100000, true},  {TP_VALIGN, 0x50000, 0x20000, false},
        {TP_VALIGN, 0x40000, 0x40000, true},    {TP_BOLD, 5, 1, false},
        {TP_BOLD, 0, 0, true},                  {TP_WORDWRAP, 3, 1, true},
        {TP_ELLIPSIS, 1, 1, true},              {TP_SIZE, 8, 8, false},
        {TP_SIZE, 10, 10, true},                {TP_TEXTCOLOR, 0xFF, 0xFF, true},
        {42, 1, -1, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own copy with all earlier entries replayed, so a failure in one case
        // can't upset the next. The replay stops by address, which works because both loops take
        // references into the same array.
        CTextPattern q(p);
        for (const Case& before : cases) {
            if (&before == &c)
                break;
            q.SetProperty(before.Property, before.Value);
        }
        // The replayed entries may have set the flag, so it is cleared to show the effect of this
        // case alone.
        q.m_bModified = false;
        // Changes has to foretell what SetProperty will do. It is asked first, because after the
        // set the value would be the pattern's own and the answer false.
        EXPECT_EQ(q.Changes(c.Property, c.Value), c.Modified) << c.Property << " " << std::hex << c.Value;
        q.SetProperty(c.Property, c.Value);
        EXPECT_EQ(q.GetProperty(c.Property), c.Get) << c.Property << " " << std::hex << c.Value;
        EXPECT_EQ(q.m_bModified, c.Modified) << c.Property << " " << std::hex << c.Value;
    }
    // Property 0 sets the face by address and reads as bold; null changes nothing.
    const QString face = QStringLiteral("Verdana");
    p.SetProperty(TP_FACENAME, reinterpret_cast<qintptr>(&face));
    EXPECT_EQ(p.m_FaceName, face);
    EXPECT_TRUE(p.m_bModified);
    p.m_bModified = false;
    p.SetProperty(TP_FACENAME, 0);
    EXPECT_EQ(p.m_FaceName, face);
    EXPECT_FALSE(p.m_bModified);
    // The answer is 1 because p was copied from, but never altered by, the loop above and is still
    // the bold pattern 7.
    EXPECT_EQ(p.GetProperty(TP_FACENAME), 1);
    // The comparison goes by the text behind the address, not by the address: face matches the
    // stored name and other does not. Null counts as no change.
    EXPECT_FALSE(p.Changes(TP_FACENAME, reinterpret_cast<qintptr>(&face)));
    const QString other = QStringLiteral("DejaVu Serif");
    EXPECT_TRUE(p.Changes(TP_FACENAME, reinterpret_cast<qintptr>(&other)));
    EXPECT_FALSE(p.Changes(TP_FACENAME, 0));
}

TEST_F(TextPatterns, APropertyGivenItsOwnValueOrAChangeMadeBeforeTakesTheCachedPattern)
{
    // A new sheet has one column, and the test writes to row 1 of columns 1 to 3.
    SSSetMaxCols(&m_Sheet, 3);
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, true));
    const CTextPattern* plain = m_Sheet.CurrentPattern();
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_BOLD, 1));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(2, 1, 2, 1, true));
    const CTextPattern* bold = m_Sheet.CurrentPattern();
    ASSERT_NE(bold, plain);
    // Counted after both the plain and the bold pattern were applied, so reusing either of them
    // must leave this number as it is.
    const int cached = m_Sheet.PatternCacheSize();

    // Its own value: the cached pattern stays current, unchanged.
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_BOLD, 1));
    EXPECT_EQ(m_Sheet.CurrentPattern(), bold);
    // The change made before from the plain pattern: the bold one at once, which the cache
    // applies as its own; neither pattern changed.
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_EQ(m_Sheet.CurrentPattern(), plain);
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_BOLD, 1));
    EXPECT_EQ(m_Sheet.CurrentPattern(), bold);
    EXPECT_FALSE(plain->m_bBold);
    EXPECT_TRUE(bold->m_bBold);
    ASSERT_TRUE(m_Sheet.ApplyCachedTextPattern(m_Sheet.CurrentPattern(), 3, 1, 3, 1, true));
    EXPECT_EQ(m_Sheet.PatternCacheSize(), cached);
    QFont second, third;
    ASSERT_GE(SSGetFont(&m_Sheet, 2, 1, &second), 0);
    ASSERT_GE(SSGetFont(&m_Sheet, 3, 1, &third), 0);
    EXPECT_EQ(third, second);
    EXPECT_TRUE(third.bold());

    // A look not made yet is a new variant, cached once applied.
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_TEXTCOLOR, 0x3366FF));
    // The new variant is already current while the count stands still, so until it is applied it
    // lives outside the cache.
    EXPECT_NE(m_Sheet.CurrentPattern(), bold);
    EXPECT_EQ(m_Sheet.PatternCacheSize(), cached);
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(3, 1, 3, 1, true));
    EXPECT_EQ(m_Sheet.PatternCacheSize(), cached + 1);
    quint32 back = 0, fore = 0;
    ASSERT_TRUE(SSGetColor(&m_Sheet, 3, 1, &back, &fore));
    EXPECT_EQ(fore, 0x3366FFu);
    // The colour change started from the bold pattern, which is shared with the cell in column 2
    // and so must keep its own colour.
    EXPECT_NE(bold->m_TextColor, 0x3366FFu);

    // A face is passed by the address of its text: the same address with another text is
    // another face.
    QString face = QStringLiteral("DejaVu Serif");
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_FACENAME, reinterpret_cast<qintptr>(&face)));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, true));
    // The variable keeps its address and only its text changes. A change remembered by address
    // alone would bring back the DejaVu Serif pattern.
    face = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_FACENAME, reinterpret_cast<qintptr>(&face)));
    EXPECT_EQ(m_Sheet.CurrentPattern()->m_FaceName, face);
}

TEST_F(TextPatterns, VariantOfACachedPatternIsCachedOnce)
{
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, true));
    const CTextPattern* cached = m_Sheet.CurrentPattern();
    const int before = m_Sheet.PatternCacheSize();
    // The first pass creates the bold variant and caches it on apply. The second asks for the same
    // look and has to end up with the one already there, so two passes add one pattern.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_Sheet.SetTextPattern(5));
        ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_BOLD, 1));
        EXPECT_NE(m_Sheet.CurrentPattern(), cached);
        EXPECT_FALSE(cached->m_bBold) << "the cached pattern is unchanged";
        ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, true));
    }
    EXPECT_EQ(m_Sheet.PatternCacheSize(), before + 1);
    QFont font;
    ASSERT_GE(SSGetFont(&m_Sheet, 1, 1, &font), 0);
    EXPECT_TRUE(font.bold());
    CGridCellType type;
    ASSERT_TRUE(SSGetCellType(&m_Sheet, 1, 1, &type));
    EXPECT_EQ(type.Style, 0x09u) << "left, vertically centred, static form";
}

TEST_F(TextPatterns, CachedPatternsKeepTheirPresetArgumentAndFace)
{
    ASSERT_TRUE(m_Sheet.SetTextPattern(3, false));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, false));
    // The same preset number was cached with black text just before. The lookup must tell the two
    // arguments apart, or this call would hand back the black one.
    ASSERT_TRUE(m_Sheet.SetTextPattern(3, true));
    EXPECT_EQ(m_Sheet.GetTextPatternProperty(TP_TEXTCOLOR), 0x878787) << "grey asked, grey given";
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, false));
    quint32 back = 0, fore = 0;
    ASSERT_TRUE(SSGetColor(&m_Sheet, 1, 1, &back, &fore));
    EXPECT_EQ(fore, 0x878787u);
    ASSERT_TRUE(m_Sheet.SetTextPattern(3, false));
    EXPECT_EQ(m_Sheet.GetTextPatternProperty(TP_TEXTCOLOR), 0);

    // Variants that differ only in the face do not share a font.
    const QString face = QStringLiteral("DejaVu Serif");
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_FACENAME, reinterpret_cast<qintptr>(&face)));
    // Taken after the face was set but before the apply, so the increase by one comes from the
    // apply alone.
    const int before = m_Sheet.PatternCacheSize();
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, false));
    EXPECT_EQ(m_Sheet.PatternCacheSize(), before + 1);
    QFont font;
    ASSERT_GE(SSGetFont(&m_Sheet, 1, 1, &font), 0);
    // QFont reports the family that was asked for, so this holds even where the face is not
    // installed.
    EXPECT_EQ(font.family(), face);
}

TEST_F(TextPatterns, CopyAndPasteACellsPattern)
{
    EXPECT_FALSE(m_Sheet.PasteCellTextPattern(1, 1)) << "nothing copied yet";
    SSSetMaxCols(&m_Sheet, 2);
    ASSERT_TRUE(m_Sheet.SetTextPattern(0));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, true));
    ASSERT_TRUE(m_Sheet.CopyCellTextPattern(1, 1));
    ASSERT_TRUE(m_Sheet.CopiedPattern());
    EXPECT_EQ(m_Sheet.CopiedPattern()->m_iId, 0);
    // Another pattern is made current before pasting, so the checks can tell the sources apart:
    // font and colours come from the copied pattern 0, the cell style from the current pattern 5.
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_TRUE(m_Sheet.PasteCellTextPattern(2, 1));
    QFont font;
    ASSERT_GE(SSGetFont(&m_Sheet, 2, 1, &font), 0);
    EXPECT_EQ(font.pointSize(), 16);
    quint32 back = 0, fore = 0;
    ASSERT_TRUE(SSGetColor(&m_Sheet, 2, 1, &back, &fore));
    EXPECT_EQ(back, 0x0073DCu);
    EXPECT_EQ(fore, 0xFFFFFFu);
    CGridCellType type;
    ASSERT_TRUE(SSGetCellType(&m_Sheet, 2, 1, &type));
    EXPECT_EQ(type.Style, 0x09u) << "the current pattern's style";
}

TEST_F(TextPatterns, ACachedPatternAppliedAgainGivesTheCellsTheLookItsPropertiesGave)
{
    SSSetMaxCols(&m_Sheet, 3);
    const QString face = QStringLiteral("DejaVu Serif");
    ASSERT_TRUE(m_Sheet.SetTextPattern(5));
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_FACENAME, reinterpret_cast<qintptr>(&face)));
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_BOLD, 1));
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_TEXTCOLOR, 0x3366FF));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(1, 1, 1, 1, true));
    // This pointer is used again after another pattern has been cached, so the cache must not move
    // or drop a pattern when it grows.
    const CTextPattern* kept = m_Sheet.CurrentPattern();
    // Another look in between, then the kept one on the next cell.
    ASSERT_TRUE(m_Sheet.SetTextPattern(0));
    ASSERT_TRUE(m_Sheet.ApplyTextPattern(3, 1, 3, 1, true));
    // Counted after preset 0 was added, so applying the kept pattern again must not raise it.
    const int cached = m_Sheet.PatternCacheSize();
    ASSERT_TRUE(m_Sheet.ApplyCachedTextPattern(kept, 2, 1, 2, 1, true));
    EXPECT_EQ(m_Sheet.CurrentPattern(), kept);
    EXPECT_EQ(m_Sheet.PatternCacheSize(), cached);
    QFont first, second;
    ASSERT_GE(SSGetFont(&m_Sheet, 1, 1, &first), 0);
    ASSERT_GE(SSGetFont(&m_Sheet, 2, 1, &second), 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.family(), face);
    // The foreground alone is checked against a fixed value; the background only has to equal that
    // of the first cell.
    quint32 back[2] = {}, fore[2] = {};
    ASSERT_TRUE(SSGetColor(&m_Sheet, 1, 1, &back[0], &fore[0]));
    ASSERT_TRUE(SSGetColor(&m_Sheet, 2, 1, &back[1], &fore[1]));
    EXPECT_EQ(back[1], back[0]);
    EXPECT_EQ(fore[1], 0x3366FFu);
    CGridCellType a, b;
    ASSERT_TRUE(SSGetCellType(&m_Sheet, 1, 1, &a));
    ASSERT_TRUE(SSGetCellType(&m_Sheet, 2, 1, &b));
    EXPECT_EQ(b.Style, a.Style);

    // A pattern the cache does not hold changes nothing.
    CTextPattern stranger(5, false);
    EXPECT_FALSE(m_Sheet.ApplyCachedTextPattern(&stranger, 3, 1, 3, 1, true));
    EXPECT_EQ(m_Sheet.CurrentPattern(), kept);
    QFont third;
    ASSERT_GE(SSGetFont(&m_Sheet, 3, 1, &third), 0);
    EXPECT_NE(third, first);
}

} // namespace
