/*
 * Tests what CSSheet does to single cells and ranges: tags, cell kinds, texts, pictures, spans,
 * colours, fonts, borders, hidden lines and measurements. Most tests change a created 8 × 8 sheet
 * through CSSheet and read the outcome back partly through CSSheet and partly through the grid's
 * own SS functions. The central shared state is the cell tag, which packs property bits and the
 * low 32 bits of a parameter into six characters; a wider parameter also needs storage beside the
 * tag. Ranges may be given with reversed ends in many of the calls. The last test covers a sheet
 * that was not created, where calls return neutral values.
 */
#include "ui/ssheet.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/picturelib.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <iterator>
#include <tuple>

namespace {

// A created sheet of 8 × 8 cells.
class SheetCells : public ::testing::Test {
protected:
    // A failed assertion here ends the set-up, and the test framework then skips the test body, so
    // the tests can count on 8 columns and 8 rows.
    void SetUp() override
    {
        ASSERT_EQ(m_Sheet.Create(0, QRect(0, 0, 400, 300), nullptr, 1), 1);
        ASSERT_TRUE(SSSetMaxCols(&m_Sheet, 8));
        ASSERT_TRUE(SSSetMaxRows(&m_Sheet, 8));
    }

    CGridCellType Type(int col, int row)
    {
        CGridCellType t;
        // A failed read is recorded but does not stop the test; the caller then gets a default
        // cell type.
        EXPECT_TRUE(SSGetCellType(&m_Sheet, col, row, &t));
        return t;
    }

    // Reads the bits from the raw tag instead of through IsCellProperty. An empty or foreign tag
    // gives 0, because decoding sets the bits to 0 when it fails.
    quint32 Bits(int col, int row)
    {
        QString tag;
        SSGetCellTag(&m_Sheet, col, row, &tag);
        quint32 bits = 0;
        CSSheet::DecodeCellTag(tag, &bits, nullptr);
        return bits;
    }

    QImage Render()
    {
        // Handles pending events first, so that the picture shows the current state of the sheet.
        QApplication::processEvents();
        QImage image(m_Sheet.size(), QImage::Format_RGB32);
        // Magenta marks whatever the sheet leaves unpainted, so it cannot pass for one of the
        // colours searched for.
        image.fill(QColor(255, 0, 255));
        m_Sheet.render(&image);
        return image;
    }

    static bool HasColour(const QImage& image, const QRect& r, const QColor& c)
    {
        // QRect's right and bottom are the last pixels inside, hence <=. An empty rectangle has
        // right below left and gives false.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == c)
                    return true;
        return false;
    }

    CSSheet m_Sheet;
};

TEST(CellTagCodec, WordsRoundTripThroughTheirCharacters)
{
    struct Case {
        quint32 Word;
        char16_t C1, C2, C3;
    };
    // A 32-bit word becomes three characters: the top 2 bits, the middle 15 and the low 15, each
    // plus 1. For 0x40008001 each part is 1, giving 2, 2, 2; for 0x7FFF the parts are 0, 0 and
    // 32767, giving 1, 1, 32768. The added 1 keeps the zero character out of a tag, and the
    // highest value, 32768, stays below the UTF-16 surrogates.
    const Case cases[] = {
        {0x40008001, 2, 2, 2},       {0x7FFF, 1, 1, 32768},  {0x80000000, 3, 1, 1},
        {0xFFFFFFFF, 4, 32768, 32768}, {0, 1, 1, 1},          {0x3FFFFFFF, 1, 32768, 32768},
    };
    for (const Case& c : cases) {
        // As the property word, then as the parameter.
        const QString asBits = CSSheet::EncodeCellTag(c.Word, 0x12345678);
        ASSERT_EQ(asBits.size(), 6);
        EXPECT_EQ(asBits[0].unicode(), c.C1) << std::hex << c.Word;
        EXPECT_EQ(asBits[1].unicode(), c.C2) << std::hex << c.Word;
        EXPECT_EQ(asBits[2].unicode(), c.C3) << std::hex << c.Word;
        const QString asParam = CSSheet::EncodeCellTag(0, c.Word);
        // The parameter takes characters 3 to 5 in the same form that the property word has in 0
        // to 2.
        EXPECT_EQ(asParam.mid(3), asBits.left(3));
        // Preset to 1, so that a decoded 0 shows that the value was really written.
        quint32 bits = 1, param = 1;
        ASSERT_TRUE(CSSheet::DecodeCellTag(asBits, &bits, &param));
        EXPECT_EQ(bits, c.Word);
        EXPECT_EQ(param, 0x12345678u);
        ASSERT_TRUE(CSSheet::DecodeCellTag(asParam, &bits, &param));
        EXPECT_EQ(bits, 0u);
        EXPECT_EQ(param, c.Word);
    }
}

TEST(CellTagCodec, ForeignTagsReadAsNoBitsAndParameterZero)
{
    const QString good = CSSheet::EncodeCellTag(0x20, 7);
    // Returns the valid tag with one character exchanged, so that each range limit is tested
    // alone.
    auto with = [&](int at, char16_t c) {
        QString t = good;
        t[at] = QChar(c);
        return t;
    };
    // Wrong lengths come first: 0, 5 and 7 characters. Then come values out of range: characters 0
    // and 3 may be 1 to 4, the others 1 to 0x8000, so 0, 5 and 0x8001 fail in their places.
    // "abcdef" has the right length, but its first letter is far above 4.
    const QString tags[] = {
        QString(), good.left(5), good + QChar(u'\x01'), with(0, 0), with(0, 5), with(1, 0x8001),
        with(2, 0), with(3, 5), with(4, 0xFFFF), with(5, 0x8001), QStringLiteral("abcdef"),
    };
    for (const QString& tag : tags) {
        // Preset to 1 to show that a failed decode writes 0 to both and does not leave them alone.
        quint32 bits = 1, param = 1;
        EXPECT_FALSE(CSSheet::DecodeCellTag(tag, &bits, &param)) << tag.size();
        EXPECT_EQ(bits, 0u);
        EXPECT_EQ(param, 0u);
    }
}

TEST_F(SheetCells, PropertiesAndParametersShareTheTag)
{
    // A parameter on an untagged cell brings no property bits.
    ASSERT_TRUE(m_Sheet.SetCellParam(2, 2, 99));
    EXPECT_EQ(Bits(2, 2), 0u);
    // Asking for no bits is true for a cell with a readable tag. Further down it is false for the
    // foreign tag "xyz".
    EXPECT_TRUE(m_Sheet.IsCellProperty(2, 2, 0));
    EXPECT_FALSE(m_Sheet.IsCellProperty(2, 2, SSP_EDIT_TEXT));
    // A property keeps the parameter; a parameter keeps the properties.
    ASSERT_TRUE(m_Sheet.SetCellProperty(2, 2, SSP_EDIT_TEXT | SSP_NO_CLICKS, true));
    EXPECT_EQ(m_Sheet.GetCellParam(2, 2), 99u);
    ASSERT_TRUE(m_Sheet.SetCellParam(2, 2, 5));
    EXPECT_TRUE(m_Sheet.IsCellProperty(2, 2, SSP_EDIT_TEXT | SSP_NO_CLICKS));
    EXPECT_FALSE(m_Sheet.IsCellProperty(2, 2, SSP_EDIT_TEXT | SSP_COLOR_FIXED)) << "every bit asked must be set";
    ASSERT_TRUE(m_Sheet.SetCellProperty(2, 2, SSP_NO_DBLCLICK, false));
    // SSP_NO_CLICKS covers the left, right and double click bits, so clearing the double click
    // leaves the other two.
    EXPECT_EQ(Bits(2, 2), SSP_EDIT_TEXT | SSP_NO_LCLICK | SSP_NO_RCLICK);
    // The last argument drops the earlier properties before the new one is set; the parameter 5
    // survives that.
    ASSERT_TRUE(m_Sheet.SetCellProperty(2, 2, SSP_COLOR_FIXED, true, true));
    EXPECT_EQ(Bits(2, 2), SSP_COLOR_FIXED) << "from nothing";
    EXPECT_EQ(m_Sheet.GetCellParam(2, 2), 5u);

    // A whole address survives; the tag carries its low 32 bits.
    int object = 0;
    const auto address = reinterpret_cast<quintptr>(&object);
    // On 64-bit builds the upper half is not zero, so the value comes back whole only if it is not
    // taken from the 32 bits in the tag alone.
    const quintptr wide = sizeof(quintptr) == 8 ? quintptr(0xFEDCBA9876543210ull) : quintptr(0x87654321u);
    for (quintptr value : {address, wide}) {
        ASSERT_TRUE(m_Sheet.SetCellParam(3, 3, value));
        EXPECT_EQ(m_Sheet.GetCellParam(3, 3), value);
        QString tag;
        SSGetCellTag(&m_Sheet, 3, 3, &tag);
        quint32 low = 0;
        ASSERT_TRUE(CSSheet::DecodeCellTag(tag, nullptr, &low));
        EXPECT_EQ(low, quint32(value));
    }
    // A tag written alone (a copied or foreign tag) is what counts.
    ASSERT_TRUE(SSSetCellTag(&m_Sheet, 3, 3, CSSheet::EncodeCellTag(0, 77)));
    EXPECT_EQ(m_Sheet.GetCellParam(3, 3), 77u);
    ASSERT_TRUE(SSSetCellTag(&m_Sheet, 3, 3, QStringLiteral("xyz")));
    EXPECT_EQ(m_Sheet.GetCellParam(3, 3), 0u);
    EXPECT_FALSE(m_Sheet.IsCellProperty(3, 3, 0));
    // Properties on a cell whose tag was lost start again without the old parameter.
    ASSERT_TRUE(m_Sheet.SetCellProperty(3, 3, SSP_EDIT_NUMBER, true));
    EXPECT_EQ(m_Sheet.GetCellParam(3, 3), 0u);

    // Ranges: every cell inside the grid, reversed ends taken in order.
    ASSERT_TRUE(m_Sheet.SetCellPropertyRange(5, 6, 4, 5, SSP_NO_BLOCK_SELECT, true));
    ASSERT_TRUE(m_Sheet.SetCellParamRange(4, 5, 5, 6, 8));
    for (int r = 5; r <= 6; ++r)
        for (int c = 4; c <= 5; ++c) {
            EXPECT_TRUE(m_Sheet.IsCellProperty(c, r, SSP_NO_BLOCK_SELECT)) << c << r;
            EXPECT_EQ(m_Sheet.GetCellParam(c, r), 8u);
        }
}

// A range sets each cell as the one-cell call would, whatever tag each holds and however the
// tags repeat: cells of one tag share its result, a foreign tag still loses its parameter.
TEST_F(SheetCells, APropertyRangeSetsEachCellAsTheCellCallDoes)
{
    const auto User = [this](int col, int row) {
        // Preset to 1, so that a stored 0 can be told from a value that was not written.
        quintptr value = 1;
        EXPECT_TRUE(SSGetCellUserValue(&m_Sheet, col, row, &value));
        return value;
    };
    const QString own = CSSheet::EncodeCellTag(SSP_EDIT_TEXT, 7);
    // Eight states fill four columns and two rows. Empty, own and foreign tags repeat in mixed
    // order, so a result shared between equal tags must not reach a neighbour with another tag.
    const QString states[] = {QString(), own, QStringLiteral("xyz"), own, QStringLiteral("xyz"), QString(),
                              CSSheet::EncodeCellTag(SSP_NO_CLICKS, 3), own};
    constexpr int kCols = 4;
    // Rows 1-2 are set cell by cell, rows 5-6 as one range; the parameters differ per cell.
    for (int i = 0; i < int(std::size(states)); ++i) {
        // For i = 6 this gives column 1 + 6 % 4 = 3 and row 1 + 6 / 4 = 2, with the twin cell in
        // row 6.
        const int c = 1 + i % kCols, r = 1 + i / kCols;
        for (int row : {r, r + 4}) {
            ASSERT_TRUE(SSSetCellTag(&m_Sheet, c, row, states[i]));
            // The user values differ even where the tags are equal, which reveals a range call
            // that copies one cell's value to the others.
            ASSERT_TRUE(SSSetCellUserValue(&m_Sheet, c, row, quintptr(100 + i)));
        }
    }
    // The changes build on each other: set a bit, clear another, then start from nothing. Both row
    // pairs go through the same sequence and are compared after each change.
    for (const auto& [bits, set, fromNothing] : {std::tuple{SSP_NO_BLOCK_SELECT, true, false},
                                                 std::tuple{SSP_EDIT_TEXT, false, false},
                                                 std::tuple{SSP_COLOR_FIXED, true, true}}) {
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= kCols; ++c)
                ASSERT_TRUE(m_Sheet.SetCellProperty(c, r, bits, set, fromNothing));
        // The columns and rows are reversed here too and still mean columns 1 to 4 of rows 5 and
        // 6.
        ASSERT_TRUE(m_Sheet.SetCellPropertyRange(kCols, 6, 1, 5, bits, set, fromNothing));
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= kCols; ++c) {
                QString expected, got;
                SSGetCellTag(&m_Sheet, c, r, &expected);
                SSGetCellTag(&m_Sheet, c, r + 4, &got);
                EXPECT_EQ(got, expected) << c << "," << r << " bits " << bits;
                EXPECT_EQ(User(c, r + 4), User(c, r)) << c << "," << r << " bits " << bits;
            }
    }
    // Cell (2, 5) is state 1, own, whose tag holds 7. The parameter outlives all three changes,
    // the one from nothing included.
    EXPECT_EQ(m_Sheet.GetCellParam(2, 5), 7u);
    // Cell (3, 5) is state 2, the foreign "xyz", and its stored value was 102 at first.
    EXPECT_EQ(User(3, 5), quintptr(0)) << "a foreign tag's parameter is gone";
}

TEST_F(SheetCells, CellsOutsideTheGridGetNoTag)
{
    struct Case {
        int Col, Row;
    };
    // Column or row 0 is a header, 9 is one past the last of 8, and -1, which other calls take as
    // all, names no single cell here.
    const Case outside[] = {{0, 1}, {1, 0}, {9, 1}, {1, 9}, {-1, -1}};
    for (const Case& c : outside) {
        EXPECT_FALSE(m_Sheet.SetCellProperty(c.Col, c.Row, SSP_EDIT_TEXT, true)) << c.Col << c.Row;
        EXPECT_FALSE(m_Sheet.SetCellParam(c.Col, c.Row, 1));
        EXPECT_FALSE(m_Sheet.IsCellProperty(c.Col, c.Row, 0));
        EXPECT_EQ(m_Sheet.GetCellParam(c.Col, c.Row), 0u);
    }
    // Looks at the raw tag to confirm that the refused calls above wrote nothing to the header
    // cell.
    QString tag;
    SSGetCellTag(&m_Sheet, 0, 1, &tag);
    EXPECT_TRUE(tag.isEmpty());
    // A static text over every cell (-1) writes no tag at all.
    ASSERT_TRUE(m_Sheet.SetStaticText(-1, -1, -1, -1, QString(), 0x220000, false, false, true));
    SSGetCellTag(&m_Sheet, 1, 1, &tag);
    EXPECT_TRUE(tag.isEmpty());
}

TEST_F(SheetCells, PhysicalValuesInTheUsersUnit)
{
    struct Case {
        double Value;
        bool ZeroBlank;
        QString Text;
    };
    // The expected texts come from the free formatting function, so the test does not depend on
    // the unit or number format in use.
    const QString zero = FormatPhysValue(PHYS_FLOW, 0.0, false);
    const QString some = FormatPhysValue(PHYS_FLOW, 0.0005, false);
    // Zero needs a visible text, or the blank and non-blank cases below could not be told apart.
    ASSERT_FALSE(zero.isEmpty());
    // The blank option matters for a value of zero only; 0.0005 is shown either way.
    const Case cases[] = {{0.0, true, QString()}, {0.0, false, zero}, {0.0005, true, some}, {0.0005, false, some}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_Sheet.SetCellPhysValue(1, 1, PHYS_FLOW, c.Value, c.ZeroBlank));
        EXPECT_EQ(m_Sheet.GetCellText(1, 1), c.Text) << c.Value << c.ZeroBlank;
    }

    // As an editable number that ignores clicks.
    ASSERT_TRUE(m_Sheet.FormatEditPhysValue(2, 1, PHYS_FLOW, 0.0005, 0x120000, false, false, false, true));
    CGridCellType t = Type(2, 1);
    EXPECT_EQ(t.Type, SS_TYPE_EDIT);
    EXPECT_EQ(t.MaxLength, 31);
    EXPECT_EQ(t.Style, 0x120000u);
    // The number mark and the click bits come from this one call; the last argument asks for the
    // click bits.
    EXPECT_EQ(Bits(2, 1), SSP_EDIT_NUMBER | SSP_NO_CLICKS);
    EXPECT_EQ(m_Sheet.GetCellText(2, 1), some);
    // As static text with no text: the old text stays, the clicks count again.
    ASSERT_TRUE(m_Sheet.FormatPhysValue(2, 1, PHYS_FLOW, 1.0, 0x220000, true, false, true));
    t = Type(2, 1);
    EXPECT_EQ(t.Type, SS_TYPE_STATICTEXT);
    // Static text has its own style values: the argument 0x220000 is stored as 0x0C.
    EXPECT_EQ(t.Style, 0x0Cu);
    EXPECT_EQ(m_Sheet.GetCellText(2, 1), some);
    // Changing to static text clears the click bits but leaves the number mark from the edit
    // format, so a property does not prove the cell's kind.
    EXPECT_EQ(Bits(2, 1), SSP_EDIT_NUMBER);
    // A combo shows the value even when it is zero.
    ASSERT_TRUE(m_Sheet.FormatComboPhysValue(3, 1, PHYS_FLOW, 0.0, 0x220000, 4));
    EXPECT_EQ(m_Sheet.GetCellText(3, 1), zero);
    EXPECT_EQ(m_Sheet.GetCellParam(3, 1), 4u);
}

TEST_F(SheetCells, KeepStyleCarriesTheLookAcrossKinds)
{
    // A centred static cell with word wrap becomes an edit cell that looks the same.
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 1, 1, 1, QStringLiteral("a"), 0x220040));
    // The alignment 0x220000 becomes 0x0C and the wrap bit 0x40 keeps its value, which together
    // give 0x4C.
    ASSERT_EQ(Type(1, 1).Style, 0x4Cu);
    // Changes the current pattern after cell (1, 1) was formatted, so a pattern wrongly applied by
    // the next call would turn the cell's background green.
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_BACKCOLOR, 0x00FF00));
    ASSERT_TRUE(m_Sheet.FormatEditText(1, 1, QStringLiteral("b"), 0x100000, 10, false, true));
    CGridCellType t = Type(1, 1);
    EXPECT_EQ(t.Type, SS_TYPE_EDIT);
    // The old 0x4C is translated back to the edit form, 0x220040; the style argument 0x100000 is
    // ignored.
    EXPECT_EQ(t.Style, 0x220040u);
    EXPECT_EQ(t.MaxLength, 10);
    EXPECT_EQ(m_Sheet.GetBackColor(1, 1), 0xFFFFFF) << "the current pattern is not applied";
    EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("b"));
    EXPECT_TRUE(m_Sheet.IsCellProperty(1, 1, SSP_EDIT_TEXT));

    // Back to static text: the static form, an edit cell's 0x200 dropped.
    CGridCellType edit;
    // Builds the edit type directly through the grid, because the kept style has to contain the
    // 0x200 bit.
    SSSetTypeEdit(&m_Sheet, &edit, 0x420200, 5, 0, 1);
    SSSetCellType(&m_Sheet, 2, 1, edit);
    ASSERT_TRUE(m_Sheet.SetStaticText(2, 1, 2, 1, QString(), 0, true, true));
    t = Type(2, 1);
    EXPECT_EQ(t.Type, SS_TYPE_STATICTEXT);
    // 0x420200 loses 0x200, and the remaining 0x420000 is 0x0A in the static form. The style
    // argument 0 plays no part.
    EXPECT_EQ(t.Style, 0x0Au);

    // Without keep style the style argument and the current pattern.
    ASSERT_TRUE(m_Sheet.FormatEditLongText(3, 1, QStringLiteral("c"), 0x410000));
    t = Type(3, 1);
    EXPECT_EQ(t.Style, 0x410000u);
    EXPECT_EQ(t.MaxLength, 32000);
    EXPECT_EQ(m_Sheet.GetBackColor(3, 1), 0x00FF00);
    // Without further arguments the long form marks the cell as a number and does not set
    // SSP_EDIT_TEXT.
    EXPECT_EQ(Bits(3, 1), SSP_EDIT_NUMBER);
}

TEST_F(SheetCells, EditRangesRunDownAColumn)
{
    // Rows 2 and 3 static with their own alignment, row 4 an edit cell.
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 2, 1, 2, QString(), 0x110000));
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 3, 1, 3, QString(), 0x440000));
    ASSERT_TRUE(m_Sheet.FormatEditText(1, 4, QString(), 0x220000, 3));
    // Keep style, not uniform, rows reversed: each cell keeps its own style.
    ASSERT_TRUE(m_Sheet.FormatEditTextRange(1, 4, 2, false, QStringLiteral("x"), 0, 12, false, true));
    // Indexed by r - 2. The static cells of rows 2 and 3 get back the edit form of the style they
    // were given; row 4 was an edit cell already.
    const quint32 own[] = {0x110000, 0x440000, 0x220000};
    for (int r = 2; r <= 4; ++r) {
        const CGridCellType t = Type(1, r);
        EXPECT_EQ(t.Type, SS_TYPE_EDIT) << r;
        EXPECT_EQ(t.Style, own[r - 2]) << r;
        EXPECT_EQ(t.MaxLength, 12);
        EXPECT_TRUE(m_Sheet.IsCellProperty(1, r, SSP_EDIT_TEXT));
        EXPECT_EQ(m_Sheet.GetCellText(1, r), QStringLiteral("x"));
    }
    // Uniform: one type for all, the long form marks numbers and ignores clicks.
    ASSERT_TRUE(m_Sheet.FormatEditLongTextRange(1, 2, 4, true, QString(), 0x120000, true, true, true));
    for (int r = 2; r <= 4; ++r) {
        const CGridCellType t = Type(1, r);
        EXPECT_EQ(t.Style, 0x120000u) << r;
        EXPECT_EQ(t.MaxLength, 32000);
        // SSP_EDIT_TEXT is left from the range call before. The new call adds its bits and does
        // not replace those present.
        EXPECT_TRUE(m_Sheet.IsCellProperty(1, r, SSP_EDIT_TEXT | SSP_EDIT_NUMBER | SSP_NO_CLICKS));
        EXPECT_EQ(m_Sheet.GetCellText(1, r), QStringLiteral("x")) << "no text";
    }
}

TEST_F(SheetCells, CheckBoxesShowTheirState)
{
    struct Case {
        bool Checked, Enabled;
        const char* Data;
        QString Picture;
    };
    // One cell runs through all cases, so the two enabled ones also have to undo the lock and the
    // grey picture that the disabled ones left.
    const Case cases[] = {
        {true, false, "1", QString::fromLatin1(SS_CHECKBOX_GREY_CHECKED)},
        {false, false, "0", QString::fromLatin1(SS_CHECKBOX_GREY_UNCHECKED)},
        {true, true, "1", QString()},
        {false, true, "0", QString()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_Sheet.SetCheckBox(2, 2, QStringLiteral("box"), c.Checked, c.Enabled));
        const CGridCellType t = Type(2, 2);
        EXPECT_EQ(t.Type, SS_TYPE_CHECKBOX);
        EXPECT_EQ(t.Style, 0x20000u);
        EXPECT_EQ(t.Text, QStringLiteral("box"));
        EXPECT_EQ(t.PictureName, c.Picture);
        // Picture kind 2 goes with the named grey picture. An enabled box has kind 0 and no name,
        // which leaves the drawing to the grid.
        EXPECT_EQ(t.PictureKind, c.Enabled ? 0 : 2);
        EXPECT_EQ(m_Sheet.GetCellText(2, 2), QString::fromLatin1(c.Data));
        EXPECT_EQ(SSGetLock(&m_Sheet, 2, 2), !c.Enabled);
        if (!c.Enabled) {
            EXPECT_TRUE(GridNamedPicture(c.Picture)) << "the program's picture is known to the grid";
        }
    }
    // What the user sees: the grey face of the program's picture in a disabled box.
    ASSERT_FALSE(ProgramNamedPicture(QString::fromLatin1(SS_CHECKBOX_GREY_CHECKED)).isNull());
    ASSERT_TRUE(m_Sheet.SetCheckBox(2, 2, QString(), true, false));
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(&m_Sheet, 2, 2, &cell));
    EXPECT_TRUE(HasColour(Render(), cell, QColor(230, 230, 230)));
}

TEST_F(SheetCells, ComboListsKeepOrReplaceTheirItems)
{
    ASSERT_TRUE(m_Sheet.FormatComboList(1, 1, QStringLiteral("one"), 0x120000, 11));
    EXPECT_EQ(m_Sheet.GetCellType(1, 1), SS_TYPE_COMBOBOX);
    // The text given to the format call becomes the single item and is also the selection.
    EXPECT_EQ(SSComboBoxSendMessage(&m_Sheet, 1, 1, CB_GETCOUNT, 0, nullptr), 1);
    EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("one"));
    EXPECT_EQ(m_Sheet.GetCellParam(1, 1), 11u);
    for (QString item : {QStringLiteral("two"), QStringLiteral("three")})
        SSComboBoxSendMessage(&m_Sheet, 1, 1, CB_ADDSTRING, 0, &item);
    // Selects the last of the three items, so the later index 0 shows that the selection was moved
    // and not merely left alone.
    SSComboBoxSendMessage(&m_Sheet, 1, 1, CB_SETCURSEL, 2, nullptr);

    // Keep list: the items stay and the first is chosen; the text is not added.
    ASSERT_TRUE(m_Sheet.FormatComboList(1, 1, QStringLiteral("four"), 0x120000, 12, true, true));
    EXPECT_EQ(SSComboBoxSendMessage(&m_Sheet, 1, 1, CB_GETCOUNT, 0, nullptr), 3);
    EXPECT_EQ(SSComboBoxSendMessage(&m_Sheet, 1, 1, CB_GETCURSEL, 0, nullptr), 0);
    EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("one"));
    EXPECT_EQ(m_Sheet.GetCellParam(1, 1), 12u);
    EXPECT_TRUE(m_Sheet.IsCellProperty(1, 1, SSP_NO_CLICKS));

    // Without: the text is the only item.
    ASSERT_TRUE(m_Sheet.FormatComboList(1, 1, QStringLiteral("five"), 0x120000, 13));
    // The old three items are gone, and the click bits from the previous call are cleared as well.
    EXPECT_EQ(SSComboBoxSendMessage(&m_Sheet, 1, 1, CB_GETCOUNT, 0, nullptr), 1);
    EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("five"));
    EXPECT_FALSE(m_Sheet.IsCellProperty(1, 1, SSP_NO_LCLICK));
}

TEST_F(SheetCells, PictureCellsAndTheirCopies)
{
    // The left half is red and the right half transparent, so pixel (3, 0) tells a copy on white
    // from the original.
    QPixmap source(4, 4);
    source.fill(Qt::transparent);
    {
        QPainter p(&source);
        p.fillRect(0, 0, 2, 4, Qt::red);
    }
    // The test registered these two pictures itself and has to unregister them at the end; the
    // sheet frees only the copies it made.
    const qintptr picture = GridRegisterPicture(source);
    QPixmap other(4, 4);
    other.fill(Qt::blue);
    const qintptr highlighted = GridRegisterPicture(other);

    // Bad handles leave the cell as it was.
    ASSERT_TRUE(m_Sheet.SetCellText(1, 1, QStringLiteral("keep")));
    // An invalid, a zero and an unregistered handle. They are refused before the cell is changed,
    // so type and text stay.
    for (qintptr bad : {qintptr(-1), qintptr(0), qintptr(999999)}) {
        EXPECT_FALSE(m_Sheet.SetPictureCell(bad, 1, 1, false, SS_PICTURE_BITMAP_STYLE)) << bad;
        EXPECT_EQ(m_Sheet.GetCellType(1, 1), SS_TYPE_STATICTEXT);
        EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("keep"));
    }

    // Shown as it is, paired with its highlighted picture both ways.
    ASSERT_TRUE(m_Sheet.SetPictureCell(picture, 1, 1, false, SS_PICTURE_ICON_STYLE, highlighted));
    EXPECT_TRUE(m_Sheet.IsPictureCell(1, 1));
    EXPECT_EQ(Type(1, 1).Picture, picture);
    EXPECT_EQ(Type(1, 1).Style, SS_PICTURE_ICON_STYLE);
    EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(m_Sheet.PairedPicture(picture), highlighted);
    EXPECT_EQ(m_Sheet.PairedPicture(highlighted), picture);

    // A bitmap copy on white, owned by the sheet until its copies are freed.
    ASSERT_TRUE(m_Sheet.SetPictureCell(picture, 2, 1, true, SS_PICTURE_BITMAP_STYLE));
    // The copy has a handle of its own, which can be read only from the cell.
    const qintptr copy = Type(2, 1).Picture;
    ASSERT_NE(copy, picture);
    ASSERT_TRUE(GridPicture(copy));
    const QImage copied = GridPicture(copy)->toImage();
    EXPECT_EQ(copied.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(copied.pixelColor(3, 0), QColor(Qt::white));
    // Not a bitmap style: no copy.
    ASSERT_TRUE(m_Sheet.SetPictureCell(picture, 3, 1, true, SS_PICTURE_ICON_STYLE));
    EXPECT_EQ(Type(3, 1).Picture, picture);

    // With -1 the copies are freed without naming a handle. The pairing of pictures is forgotten
    // too, hence the -1 from PairedPicture.
    m_Sheet.FreePictureCopies(-1);
    EXPECT_FALSE(GridPicture(copy));
    EXPECT_TRUE(GridPicture(picture)) << "only the sheet's own copies go";
    EXPECT_EQ(m_Sheet.PairedPicture(picture), -1);
    GridUnregisterPicture(picture);
    GridUnregisterPicture(highlighted);
}

TEST_F(SheetCells, ResourcePicturesSpanTheirRange)
{
    // Without this picture the calls below would fail for a reason that has nothing to do with
    // spans.
    ASSERT_FALSE(ProgramPicture(SS_ICON_ROW_SELECT).isNull());
    // Reversed ends: columns 3 to 2 and rows 4 to 2 become a span anchored at (2, 2) with 2
    // columns and 3 rows. The last argument chooses the icon style over the bitmap style.
    ASSERT_TRUE(m_Sheet.SetPictureFromResource(SS_ICON_ROW_SELECT, 3, 4, 2, 2, true));
    int col = 0, row = 0, cols = 0, rows = 0;
    // Asks from (3, 3), which is not the anchor; a covered cell reports the anchor and size of its
    // whole span.
    ASSERT_EQ(SSGetCellSpan(&m_Sheet, 3, 3, &col, &row, &cols, &rows), 1);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 3);
    const CGridCellType t = Type(2, 2);
    EXPECT_EQ(t.Type, SS_TYPE_PICTURE);
    EXPECT_EQ(t.Style, SS_PICTURE_ICON_STYLE);
    // One shared handle per picture.
    ASSERT_TRUE(m_Sheet.SetPictureFromResource(SS_ICON_ROW_SELECT, 5, 5, 5, 5, false));
    EXPECT_EQ(Type(5, 5).Picture, t.Picture);
    EXPECT_EQ(Type(5, 5).Style, SS_PICTURE_BITMAP_STYLE);
    EXPECT_EQ(SSGetCellSpan(&m_Sheet, 5, 5, nullptr, nullptr, nullptr, nullptr), 0);

    // A picture that does not load: false, no span, the cell as it was.
    EXPECT_FALSE(m_Sheet.SetPictureFromResource(-5, 6, 6, 7, 7, false));
    EXPECT_EQ(SSGetCellSpan(&m_Sheet, 6, 6, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m_Sheet.GetCellType(6, 6), SS_TYPE_STATICTEXT);
}

TEST_F(SheetCells, TextsTakeThePatternAndFitWithoutShrinking)
{
    AppServices().SetLocalizedString(990001, QStringLiteral("localised"));
    // Sets only the horizontal part of the pattern; the middle alignment in the check below was
    // there before.
    ASSERT_TRUE(m_Sheet.SetTextPatternProperty(TP_HALIGN, 0x400000));
    ASSERT_TRUE(m_Sheet.SetCellTextByID(1, 1, 990001));
    EXPECT_EQ(m_Sheet.GetCellText(1, 1), QStringLiteral("localised"));
    EXPECT_EQ(Type(1, 1).Style, 0x0Au) << "right, middle: the pattern's style in the static form";
    // Columns 2 to 4 of row 2.
    ASSERT_TRUE(m_Sheet.SetRowTextByID(2, 4, 2, 990001));
    ASSERT_TRUE(m_Sheet.SetColText(5, 3, 5, QStringLiteral("c")));
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(m_Sheet.GetCellText(c, 2), QStringLiteral("localised"));
    // The rows are given as 5 to 3. A loop that did not put them in order would visit no row and
    // call the column empty.
    EXPECT_FALSE(m_Sheet.IsColEmpty(5, 5, 3));
    EXPECT_TRUE(m_Sheet.IsColEmpty(6, 1, 8));
    // Row 8 is the end of the range tested, so the next check shows that the last row counts.
    ASSERT_TRUE(m_Sheet.SetData(6, 8, QStringLiteral("d")));
    EXPECT_FALSE(m_Sheet.IsColEmpty(6, 1, 8));

    // Fit width: a long text widens, a short one never narrows.
    const double before = m_Sheet.GetColWidth(7);
    // The last argument chooses the direction: true fits the column width, false the row height.
    ASSERT_TRUE(m_Sheet.SetCellTextAutoFit(7, 1, QStringLiteral("a rather long text for a column"), true));
    const double wide = m_Sheet.GetColWidth(7);
    EXPECT_GT(wide, before);
    ASSERT_TRUE(m_Sheet.SetCellTextAutoFit(7, 1, QStringLiteral("a"), true));
    EXPECT_EQ(m_Sheet.GetColWidth(7), wide);
    // Fit height: several lines heighten the row, one line never lowers it.
    ASSERT_TRUE(SSSetRowHeight(&m_Sheet, 3, 40));
    ASSERT_TRUE(m_Sheet.SetCellTextAutoFit(7, 3, QStringLiteral("x"), false));
    double height = 0;
    SSGetRowHeight(&m_Sheet, 3, &height);
    EXPECT_EQ(height, 40);
    ASSERT_TRUE(m_Sheet.SetCellTextAutoFit(7, 3, QStringLiteral("1\n2\n3\n4\n5\n6"), false));
    SSGetRowHeight(&m_Sheet, 3, &height);
    EXPECT_GT(height, 40);
}

TEST_F(SheetCells, CutTextIsOnlyAnEllipsisCellsConcern)
{
    const QString longText = QStringLiteral("a text far too long for its narrow column");
    // 0xA20000 is 0x220000 plus the ellipsis bit 0x800000. The third cell below has the same long
    // text without that bit and does not count as cut.
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 1, 1, 1, longText, 0xA20000));
    EXPECT_TRUE(m_Sheet.IsCellTextCut(1, 1));
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 2, 1, 2, QStringLiteral("a"), 0xA20000));
    EXPECT_FALSE(m_Sheet.IsCellTextCut(1, 2));
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 3, 1, 3, longText, 0x220000));
    EXPECT_FALSE(m_Sheet.IsCellTextCut(1, 3)) << "no ellipsis bit";
}

TEST_F(SheetCells, MergeEqualRowsJoinsRunsOfEqualKeys)
{
    struct Case {
        QStringList Keys;
        QList<QPair<int, int>> Runs; // first row, rows
    };
    // In the first case rows 1 to 3 hold X and give {1, 3}, row 4 is empty, and rows 5 and 6 give
    // {5, 2}. Empty keys do not join even when adjacent, equal keys must be neighbours, a single
    // row gets no span, and "a" differs from "A".
    const Case cases[] = {
        {{"X", "X", "X", "", "Y", "Y"}, {{1, 3}, {5, 2}}},
        {{"K", "", "K"}, {}},
        {{"A", "A", "B", "B", "B", ""}, {{1, 2}, {3, 3}}},
        {{"", "B", "B"}, {{2, 2}}},
        {{"", "", ""}, {}},
        {{"a", "A"}, {}},
    };
    for (const Case& c : cases) {
        // Removes texts and spans of the previous case; the grid size is set again after it.
        m_Sheet.Reset();
        SSSetMaxCols(&m_Sheet, 3);
        SSSetMaxRows(&m_Sheet, 8);
        for (int r = 0; r < c.Keys.size(); ++r) {
            // The key is the texts of columns 1 and 3 together.
            m_Sheet.SetData(1, r + 1, c.Keys[r]);
            m_Sheet.SetData(3, r + 1, c.Keys[r]);
            // A different text in each row of column 2, which must neither break up the runs nor
            // receive a span.
            m_Sheet.SetData(2, r + 1, QString::number(r)); // not listed
        }
        ASSERT_TRUE(m_Sheet.MergeEqualRows(1, int(c.Keys.size()), {1, 3}));
        for (int r = 1; r <= c.Keys.size(); ++r) {
            // Rows stays 0 when no expected run contains this row; otherwise first and rows hold
            // the run's anchor row and length.
            int first = 0, rows = 0, cols = 0;
            for (const auto& run : c.Runs)
                if (r >= run.first && r < run.first + run.second)
                    first = run.first, rows = run.second;
            for (int col : {1, 3}) {
                int anchorCol = 0, anchorRow = 0, spanRows = 0;
                // Asked for each row of a run and not just its first, so covered rows have to name
                // the same anchor.
                const bool spanned = SSGetCellSpan(&m_Sheet, col, r, &anchorCol, &anchorRow, &cols, &spanRows) == 1;
                EXPECT_EQ(spanned, rows > 0) << c.Keys.join(u',').toStdString() << " row " << r << " col " << col;
                if (spanned) {
                    EXPECT_EQ(anchorCol, col);
                    EXPECT_EQ(anchorRow, first);
                    EXPECT_EQ(cols, 1);
                    EXPECT_EQ(spanRows, rows);
                }
            }
            EXPECT_EQ(SSGetCellSpan(&m_Sheet, 2, r, nullptr, nullptr, nullptr, nullptr), 0);
        }
    }
    // The texts count apart: "ab" and "c" are not "a" and "bc".
    m_Sheet.Reset();
    SSSetMaxCols(&m_Sheet, 3);
    SSSetMaxRows(&m_Sheet, 8);
    // Both rows read "abc" when their texts are simply put together, which is how a careless key
    // would merge them.
    m_Sheet.SetData(1, 1, QStringLiteral("ab"));
    m_Sheet.SetData(3, 1, QStringLiteral("c"));
    m_Sheet.SetData(1, 2, QStringLiteral("a"));
    m_Sheet.SetData(3, 2, QStringLiteral("bc"));
    ASSERT_TRUE(m_Sheet.MergeEqualRows(1, 2, {1, 3}));
    EXPECT_EQ(SSGetCellSpan(&m_Sheet, 1, 2, nullptr, nullptr, nullptr, nullptr), 0);
    // Removing the spans of a range, row by row.
    ASSERT_TRUE(m_Sheet.AddCellSpan(1, 1, 2, 2));
    ASSERT_TRUE(m_Sheet.AddCellSpan(3, 3, 1, 2));
    // The range from (3, 3) back to (1, 1) contains both anchors. Cell (3, 4) lies outside it but
    // is freed as well, because its span is removed as a whole.
    ASSERT_TRUE(m_Sheet.RemoveCellSpanRange(3, 3, 1, 1));
    EXPECT_EQ(SSGetCellSpan(&m_Sheet, 2, 2, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SSGetCellSpan(&m_Sheet, 3, 4, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(SheetCells, ColoursTakeTheOtherColourFromTheFirstCell)
{
    // Only the first cell gets these colours. The text colour 0x222222 then has to reach the whole
    // range, although the call below names just a background.
    ASSERT_TRUE(SSSetColor(&m_Sheet, 1, 1, 0x111111, 0x222222));
    ASSERT_TRUE(m_Sheet.SetCellPropertyRange(1, 1, 3, 2, SSP_COLOR_FIXED | SSP_EDIT_TEXT, true));

    ASSERT_TRUE(m_Sheet.SetBackColor(1, 1, 3, 2, 0x0073DC, false));
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(m_Sheet.GetBackColor(c, r), 0x0073DC);
            EXPECT_EQ(m_Sheet.GetForeColor(c, r), 0x222222);
            EXPECT_EQ(Bits(c, r), SSP_EDIT_TEXT) << "fix false clears 0x80 everywhere";
        }
    ASSERT_TRUE(m_Sheet.SetBackColor(1, 1, 1, 1, 0x0073DC, true));
    EXPECT_EQ(Bits(1, 1), SSP_EDIT_TEXT | SSP_COLOR_FIXED);

    ASSERT_TRUE(m_Sheet.SetForeColor(2, 1, 3, 1, 0x00FF00, false));
    // The background of (3, 1) stays 0x0073DC, the colour of the range's first cell, (2, 1).
    EXPECT_EQ(m_Sheet.GetForeColor(3, 1), 0x00FF00);
    EXPECT_EQ(m_Sheet.GetBackColor(3, 1), 0x0073DC);
    EXPECT_EQ(Bits(3, 1), SSP_EDIT_TEXT) << "fix false leaves the properties";
    // The two setters treat the flag differently: false clears SSP_COLOR_FIXED in SetBackColor but
    // leaves it in SetForeColor, and true adds 0x780 here, a group of bits that includes
    // SSP_COLOR_FIXED.
    ASSERT_TRUE(m_Sheet.SetForeColor(2, 1, 3, 1, 0x00FF00, true));
    EXPECT_EQ(Bits(3, 1), SSP_EDIT_TEXT | 0x780u);
}

TEST_F(SheetCells, BoldAndUnderlineFromTheFirstCellsFont)
{
    ASSERT_TRUE(m_Sheet.SetTextPattern(5)); // normal weight
    ASSERT_TRUE(m_Sheet.SetStaticText(1, 1, 3, 1, QStringLiteral("t"), 0x120000));
    ASSERT_FALSE(m_Sheet.IsCellBold(1, 1));
    const int font = SSGetFont(&m_Sheet, 1, 1, nullptr);
    // Bold is an integer of which 0 and 1 are accepted; 2 and -1 are refused and leave the font as
    // it was.
    EXPECT_FALSE(m_Sheet.SetRangeBold(1, 1, 3, 1, 2));
    EXPECT_FALSE(m_Sheet.SetRangeBold(1, 1, 3, 1, -1));
    EXPECT_EQ(SSGetFont(&m_Sheet, 1, 1, nullptr), font) << "bold 2 changes nothing";
    ASSERT_TRUE(m_Sheet.SetRangeBold(1, 1, 3, 1, 1));
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(m_Sheet.IsCellBold(c, 1));
    // Makes column 2 differ from column 1, on which the underline check below depends.
    ASSERT_TRUE(m_Sheet.SetCellBold(2, 1, 0));
    EXPECT_FALSE(m_Sheet.IsCellBold(2, 1));
    EXPECT_TRUE(m_Sheet.IsCellBold(3, 1));
    // The range takes the font of (1, 1), adds the underline and applies it to both cells, so cell
    // 2 becomes bold again.
    ASSERT_TRUE(m_Sheet.SetRangeUnderline(1, 1, 2, 1, true));
    QFont f;
    SSGetFont(&m_Sheet, 2, 1, &f);
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.bold()) << "a copy of the first cell's font, bold with it";
    EXPECT_EQ(m_Sheet.GetCellFontSize(1, 1), 8);
    EXPECT_EQ(m_Sheet.GetCellFontSize(0, 99), -1);
}

TEST_F(SheetCells, BordersReadInTheOrderLeftTopRightBottom)
{
    // Each side gets a colour equal to its own bit, left 1, right 2, top 4 and bottom 8, so the
    // colour returned names the side that was read.
    ASSERT_TRUE(m_Sheet.SetBorder(1, 1, 1, 1, true, SS_BORDER_LEFT, 1, 0x000001));
    ASSERT_TRUE(m_Sheet.SetBorder(1, 1, 1, 1, true, SS_BORDER_RIGHT, 1, 0x000002));
    ASSERT_TRUE(m_Sheet.SetBorder(1, 1, 1, 1, true, SS_BORDER_TOP, 13, 0x000004));
    ASSERT_TRUE(m_Sheet.SetBorder(1, 1, 1, 1, true, SS_BORDER_BOTTOM, 1, 0x000008));
    struct Case {
        int Sides;
        bool Result;
        quint16 Style;
        quint32 Colour;
    };
    // When several sides are asked for, the first of left, top, right, bottom answers. 10 is right
    // and bottom and gives right; 6 is right and top and gives top, although right has the lower
    // bit. No side at all gives false.
    const Case cases[] = {
        {10, true, 1, 0x000002}, {6, true, 13, 0x000004}, {15, true, 1, 0x000001},
        {8, true, 1, 0x000008},  {0, false, 0, SS_COLOR_NEUTRAL},
    };
    for (const Case& c : cases) {
        quint16 style = 99;
        quint32 colour = 99;
        EXPECT_EQ(m_Sheet.GetBorder(1, 1, c.Sides, &style, &colour), c.Result) << c.Sides;
        EXPECT_EQ(style, c.Style) << c.Sides;
        EXPECT_EQ(colour, c.Colour) << c.Sides;
    }
    // Cleared sides: style 0, neutral colour; a cell outside reads as no border.
    ASSERT_TRUE(m_Sheet.SetBorder(1, 1, 1, 1, false, SS_BORDER_RIGHT | SS_BORDER_TOP, 1, 0x123456));
    quint16 style = 99;
    quint32 colour = 99;
    // True although the side was cleared: the result says that the side could be read, not that a
    // line is there. The style 0 says that.
    EXPECT_TRUE(m_Sheet.GetBorder(1, 1, SS_BORDER_RIGHT, &style, &colour));
    EXPECT_EQ(style, 0);
    EXPECT_EQ(colour, SS_COLOR_NEUTRAL);
    EXPECT_FALSE(m_Sheet.GetBorder(99, 1, SS_BORDER_LEFT, &style, &colour));
    EXPECT_EQ(colour, SS_COLOR_NEUTRAL);
}

TEST_F(SheetCells, HiddenColumnsAndTheirUserData)
{
    // Column 3 has data of its own, which hiding and showing must leave in place beside the hidden
    // bit.
    ASSERT_TRUE(SSSetColUserData(&m_Sheet, 3, 0x5));
    // The last argument means hide here, while in ShowCols it means show; mixing them up reverses
    // the effect.
    ASSERT_TRUE(m_Sheet.ShowColRange(4, 2, true));
    for (int c = 2; c <= 4; ++c) {
        EXPECT_TRUE(SSIsColHidden(&m_Sheet, c));
        qint32 data = 0;
        ASSERT_TRUE(SSGetColUserData(&m_Sheet, c, &data));
        EXPECT_EQ(quint32(data), SS_USERDATA_HIDDEN | (c == 3 ? 0x5u : 0u));
    }
    // ShowCols shows but leaves the hidden bit; ShowColRange clears it.
    ASSERT_TRUE(m_Sheet.ShowCols(2, 4, true));
    qint32 data = 0;
    EXPECT_FALSE(SSIsColHidden(&m_Sheet, 2));
    SSGetColUserData(&m_Sheet, 2, &data);
    EXPECT_EQ(quint32(data), SS_USERDATA_HIDDEN);
    ASSERT_TRUE(m_Sheet.ShowColRange(2, 4, false));
    SSGetColUserData(&m_Sheet, 3, &data);
    EXPECT_EQ(data, 0x5);
    // Clearing gives no user data to a line without.
    ASSERT_TRUE(m_Sheet.SetRowUserDataBits(1, 2, 0x10, false));
    EXPECT_FALSE(SSGetRowUserData(&m_Sheet, 1, &data));
    ASSERT_TRUE(m_Sheet.SetRowUserDataBits(1, 2, 0x10, true));
    ASSERT_TRUE(SSGetRowUserData(&m_Sheet, 2, &data));
    EXPECT_EQ(data, 0x10);

    EXPECT_EQ(m_Sheet.GetLastVisibleCol(), 8);
    ASSERT_TRUE(m_Sheet.ShowCols(6, 8, false));
    EXPECT_EQ(m_Sheet.GetLastVisibleCol(), 5);
    // With all rows hidden the last visible row is 0; -1 is what the column counterpart returns on
    // a sheet that was not created.
    ASSERT_TRUE(SSShowRow(&m_Sheet, -1, false));
    EXPECT_EQ(m_Sheet.GetLastVisibleRow(), 0);
}

TEST_F(SheetCells, GeometryInSheetPixels)
{
    // Column c is 10 * c pixels wide, so a wrong column in a sum changes the result.
    for (int c = 1; c <= 8; ++c)
        ASSERT_TRUE(SSSetColWidthInPixels(&m_Sheet, c, 10 * c));
    for (int r = 1; r <= 8; ++r)
        ASSERT_TRUE(SSSetRowHeight(&m_Sheet, r, GridPixelsToRowUnits(20)));
    ASSERT_TRUE(SSShowCol(&m_Sheet, 2, false));
    struct Case {
        int Col1, Row1, Col2, Row2;
        int Width, Height;
    };
    // Sizes add up visible lines: columns 1 and 3 give 10 + 30 and two rows give 40. A range that
    // starts at column or row 0 measures 0 in that direction, although column 1 alone would be 10
    // wide.
    const Case sizes[] = {
        {1, 1, 3, 2, 10 + 30, 40}, // column 2 hidden
        {4, 1, 3, 2, 0, 40},       // first column after the last: no width, rows still summed
        {0, 1, 1, 1, 0, 20},       {1, 0, 1, 1, 10, 0},
        {2, 2, 2, 2, 0, 20},
    };
    for (const Case& c : sizes) {
        const CSheetRect r = m_Sheet.GetRangeSizeInPixels(c.Col1, c.Row1, c.Col2, c.Row2);
        EXPECT_EQ(r, (CSheetRect{0, 0, c.Width, c.Height})) << c.Col1 << "," << c.Row1 << "," << c.Col2 << "," << c.Row2;
    }
    // Column 3 starts right after column 1, as column 2 is hidden: left 10, right 10 + 30 = 40.
    // Row 2 runs from 20 to 40.
    EXPECT_EQ(m_Sheet.GetCellRectInPixels(3, 2), (CSheetRect{10, 20, 40, 40}));
    EXPECT_EQ(m_Sheet.GetCellRectInPixels(2, 1), (CSheetRect{10, 0, 10, 20})) << "hidden: no width";
    // Columns 3 and 4 end at 10 + 30 + 40 = 80, and rows 2 and 3 at 60.
    EXPECT_EQ(m_Sheet.GetRangeClientRect(3, 2, 4, 3), (CSheetRect{10, 20, 80, 60}));
    // The header column counts once it has a size.
    ASSERT_TRUE(SSSetColWidthInPixels(&m_Sheet, 0, 5));
    EXPECT_EQ(m_Sheet.GetCellRectInPixels(1, 1), (CSheetRect{5, 0, 15, 20}));

    // The visible columns without column 2, 340 in all. The header's 5 pixels are not part of the
    // sheet size, although they shift the cell rectangles.
    const int width = 10 + 30 + 40 + 50 + 60 + 70 + 80;
    EXPECT_EQ(m_Sheet.GetSheetSizeInPixels(false), (CSheetRect{0, 0, width, 160}));
    EXPECT_EQ(m_Sheet.GetSheetWidthInColUnits(), GridPixelsToColUnits(width));
    EXPECT_EQ(m_Sheet.GetSheetHeightInRowUnits(), GridPixelsToRowUnits(160));
    // The scroll bars count only while shown.
    const int extent = m_Sheet.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_Sheet);
    ASSERT_GT(extent, 0);
    struct Window {
        int Width, Height;
        bool Across, Down;
    };
    // 340 × 160 pixels of cells fit into the first window and overflow the second in both
    // directions.
    const Window windows[] = {{400, 300, false, false}, {200, 100, true, true}};
    m_Sheet.show();
    for (const Window& w : windows) {
        m_Sheet.resize(w.Width, w.Height);
        QApplication::processEvents();
        ASSERT_EQ(SSIsHorizontalScrollBarVisible(&m_Sheet), w.Across);
        ASSERT_EQ(SSIsVerticalScrollBarVisible(&m_Sheet), w.Down);
        const CSheetRect bars = m_Sheet.GetSheetSizeInPixels(true);
        // The vertical bar widens the sheet and the horizontal one heightens it, which is why the
        // flags look crossed.
        EXPECT_EQ(bars.right, width + (w.Down ? extent : 0)) << w.Width;
        EXPECT_EQ(bars.bottom, 160 + (w.Across ? extent : 0)) << w.Width;
    }

    EXPECT_EQ(m_Sheet.GetColWidthInPixels(3), 30);
    EXPECT_EQ(m_Sheet.GetColWidth(3), GridPixelsToColUnits(30));
    EXPECT_EQ(m_Sheet.GetRowHeightInPixels(1), 20);
    EXPECT_EQ(m_Sheet.GetColWidthInPixels(99), -1);
    EXPECT_EQ(m_Sheet.LogUnitsToColWidth(70), 10.0);
    ASSERT_TRUE(SSSetFreeze(&m_Sheet, 2, 1));
    EXPECT_EQ(m_Sheet.GetFrozenCols(), 2);
    EXPECT_EQ(m_Sheet.GetFrozenRows(), 1);
    // With two frozen columns and one frozen row, the scrolling part starts at column 3 and row 2.
    EXPECT_EQ(m_Sheet.GetLeftCol(), 3);
    EXPECT_EQ(m_Sheet.GetTopRow(), 2);
}

TEST_F(SheetCells, TwipsAndPixelsTruncate)
{
    // The numbers below hold at 96 dots per inch only, where a pixel is 1440 / 96 = 15 twips.
    ASSERT_EQ(m_Sheet.logicalDpiX(), 96);
    ASSERT_EQ(m_Sheet.logicalDpiY(), 96);
    CSheetRect r{1000, 1440, 15, -1000};
    m_Sheet.TwipsToPixels(r);
    // 1000 / 15 = 66.7 becomes 66 and -1000 becomes -66, so the cut goes towards zero and not
    // downwards.
    EXPECT_EQ(r, (CSheetRect{66, 96, 1, -66}));
    CSheetRect p{66, 96, 1, 7};
    m_Sheet.PixelsToTwips(p);
    // 66 pixels give 66 * 15 = 990 twips and not the 1000 from above; a trip there and back loses
    // the remainder.
    EXPECT_EQ(p, (CSheetRect{990, 1440, 15, 105}));
}

TEST_F(SheetCells, TipTextWidthInTheTipFont)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(14);
    ASSERT_TRUE(SSSetTextTip(&m_Sheet, 2, 250, font, 0xC4FFFF, 0));
    const QString text = QStringLiteral("A&B tip");
    // With flags 0 the ampersand is measured as a visible character and not taken as a shortcut
    // mark. The 5 is a fixed addition, which is all that remains for an empty text below.
    const int expected = QFontMetrics(font, &m_Sheet).boundingRect(QRect(), 0, text).width() + 5;
    EXPECT_EQ(m_Sheet.GetTipTextWidth(text), expected);
    EXPECT_GT(m_Sheet.GetTipTextWidth(text), m_Sheet.GetTipTextWidth(QStringLiteral("A")));
    EXPECT_EQ(m_Sheet.GetTipTextWidth(QString()), 5);
}

// The grid was never created, so the calls answer without touching it: false for changes, an empty
// text, 255 as the cell type, 0 as the parameter, -1 for colours and measures, and an empty
// rectangle for sizes.
TEST(SheetCellsNotCreated, EveryOperationAnswersNeutrally)
{
    CSSheet sheet;
    EXPECT_FALSE(sheet.SetStaticText(1, 1, 1, 1, QStringLiteral("a"), 0));
    EXPECT_FALSE(sheet.FormatEditText(1, 1, QStringLiteral("a"), 0, 5));
    EXPECT_FALSE(sheet.FormatPhysValue(1, 1, PHYS_FLOW, 1, 0, true, false));
    EXPECT_FALSE(sheet.FormatComboList(1, 1, QStringLiteral("a"), 0, 1));
    EXPECT_FALSE(sheet.SetCheckBox(1, 1, QString(), true, true));
    EXPECT_FALSE(sheet.SetPictureFromResource(SS_ICON_ROW_SELECT, 1, 1, 1, 1, true));
    EXPECT_FALSE(sheet.SetCellText(1, 1, QStringLiteral("a")));
    EXPECT_TRUE(sheet.GetCellText(1, 1).isEmpty());
    EXPECT_EQ(sheet.GetCellType(1, 1), 255);
    EXPECT_FALSE(sheet.SetCellParam(1, 1, 1));
    EXPECT_EQ(sheet.GetCellParam(1, 1), 0u);
    EXPECT_EQ(sheet.GetBackColor(1, 1), -1);
    EXPECT_EQ(sheet.GetForeColor(1, 1), -1);
    EXPECT_EQ(sheet.GetCellFontSize(1, 1), -1);
    EXPECT_FALSE(sheet.SetRangeBold(1, 1, 1, 1, 1));
    EXPECT_FALSE(sheet.MergeEqualRows(1, 2, {1}));
    EXPECT_FALSE(sheet.ShowColRange(1, 1, true));
    EXPECT_FALSE(SSIsColHidden(&sheet, 1)) << "the grid is not touched";
    EXPECT_EQ(sheet.GetLastVisibleCol(), -1);
    EXPECT_EQ(sheet.GetRangeSizeInPixels(1, 1, 1, 1), CSheetRect{});
    EXPECT_EQ(sheet.GetSheetSizeInPixels(true), CSheetRect{});
    EXPECT_EQ(sheet.GetColWidth(1), -1);
    EXPECT_EQ(sheet.GetFrozenRows(), -1);
    EXPECT_EQ(sheet.GetTipTextWidth(QStringLiteral("a")), -1);
    CSheetRect r{1440, 0, 0, 0};
    sheet.TwipsToPixels(r);
    // The rectangle is left as passed in; on a created sheet at 96 dots per inch 1440 would have
    // become 96.
    EXPECT_EQ(r.left, 1440);
}

} // namespace
