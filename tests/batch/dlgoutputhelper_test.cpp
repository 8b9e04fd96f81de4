// The output grids' cell values, font records, messages and filters.
#include "batch/output/dlgoutputhelper.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"

#include <gtest/gtest.h>

using namespace DlgOutputHelper;

namespace {

// Colours hold red in the lowest byte and blue in the highest of the three, the reverse of the
// usual RRGGBB notation.
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kBlue = 0xFF0000;

// The user's flow unit is l/h while a test runs, and back to the defaults after.
class OutputCellUnits : public ::testing::Test {
protected:
    void SetUp() override { CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 4); }
    // Runs after a failed assertion too, so the l/h setting cannot leak into later tests of the
    // same process.
    void TearDown() override { CreateUnitDB().ResetDefaultUnits(); }
};

} // namespace

TEST(OutputFontDef, DefaultsAlignmentIndexesAndColours)
{
    CFontDef font;
    EXPECT_EQ(font.m_strFaceName, QStringLiteral("Arial Unicode MS"));
    EXPECT_EQ(font.m_iSize, 9);
    EXPECT_EQ(font.GetHorzAlign(), 0);
    EXPECT_EQ(font.GetVertAlign(), 1);
    EXPECT_EQ(font.m_crText, 0u);
    EXPECT_EQ(font.m_crBack, 0xFFFFFFu);

    font.SetHorzAlign(2);
    // Indexes outside 0..2 are ignored: 3 leaves the 2 set just before, and -1 below leaves the
    // default vertical index 1.
    font.SetHorzAlign(3);
    font.SetVertAlign(-1);
    EXPECT_EQ(font.GetHorzAlign(), 2);
    // The field keeps a flag value, not the index: horizontal index 2 is stored as 0x400000, and
    // vertical index 0 further down as 0x10000. Read the index through the getters.
    EXPECT_EQ(font.m_iHorzAlign, 0x400000);
    EXPECT_EQ(font.GetVertAlign(), 1);

    // Background first, text second; an index outside 0..2 keeps the default.
    const CFontDef set(QStringLiteral("Sans"), 11, 5, 0, true, false, true, kRed, kBlue);
    EXPECT_EQ(set.m_crBack, kRed);
    EXPECT_EQ(set.m_crText, kBlue);
    EXPECT_EQ(set.GetHorzAlign(), 0);
    EXPECT_EQ(set.m_iVertAlign, 0x10000);
    // The three flags of the constructor are bold, italic and underline, in that order; only the
    // middle one was false.
    EXPECT_TRUE(set.m_bBold && set.m_bUnderline && !set.m_bItalic);
}

TEST(OutputCells, TextCellResolvesItsTextIdUntilALiteralIsSet)
{
    // Registers a text for an id used by this test alone; the last line blanks it again, as the
    // text table outlives the test.
    AppServices().SetLocalizedString(990001, QStringLiteral("Warning"));
    CCellText cell(4);
    cell.m_iTextId = 990001;
    EXPECT_EQ(cell.GetText(), QStringLiteral("Warning"));
    cell.SetText(QStringLiteral("Own"));
    // Setting a literal drops the id to -1, so the localized text can no longer win over it.
    EXPECT_EQ(cell.GetTextId(), -1);
    EXPECT_EQ(cell.GetText(), QStringLiteral("Own"));
    AppServices().SetLocalizedString(990001, QString());
}

TEST_F(OutputCellUnits, NumberCellShowsTheUserUnitAndKeepsATextThatDoesNotParse)
{
    // Values are held in m³/s whatever the user's unit: 0.5 m³/h divided by 3600 is shown as 500
    // l/h.
    CCellNumber cell(3, 0.5 / 3600.0, PHYS_FLOW, -1, -1);
    EXPECT_EQ(cell.GetNumberText(), QStringLiteral("500"));
    EXPECT_EQ(cell.m_iState, PARSE_VALID);
    EXPECT_EQ(cell.GetText(), QString()); // a number's text is read with GetNumberText

    // Text that is not a plain number marks the cell invalid but is kept as typed, so the user's
    // input is not lost.
    cell.SetText(QStringLiteral("12 l"));
    EXPECT_EQ(cell.m_iState, PARSE_INVALID);
    EXPECT_EQ(cell.GetNumberText(), QStringLiteral("12 l"));

    cell.SetText(QStringLiteral("3600"));
    double value = 0.0;
    EXPECT_EQ(cell.GetValue(&value), PARSE_VALID);
    // 3600 l/h is 1 l/s, hence 0.001 m³/s: the text is read in the user's unit and converted back.
    // GetValue returns the parse state and writes the number through the pointer.
    EXPECT_NEAR(value, 0.001, 1e-9);
    EXPECT_EQ(cell.GetNumberText(), QStringLiteral("3600")); // not reformatted
}

TEST(OutputCells, CompareFollowsTheOperatorTableOfEachKind)
{
    // The operator describes the tested cell as seen from the reference: CO_OTHER_GREATER with
    // reference 2 and tested 3 is true.
    struct Case {
        const char* what;
        std::unique_ptr<CCellBase> reference;
        std::unique_ptr<CCellBase> tested;
        qint32 op;
        bool expected;
    };
    auto text = [](qint32 col, const char* s) { return std::make_unique<CCellText>(col, QString::fromLatin1(s)); };
    auto number = [](qint32 col, double v) { return std::make_unique<CCellNumber>(col, v, 0, -1, -1); };
    auto bitmap = [](qint32 col, qint32 id) {
        auto cell = std::make_unique<CCellBitmap>(col);
        cell->m_iBitmapId = id;
        return cell;
    };
    auto param = [](qint32 col, qint32 v) {
        auto cell = std::make_unique<CCellParam>(col);
        cell->m_iParam = v;
        return cell;
    };
    // "x" does not parse, which makes this a number cell without a valid value; such a cell equals
    // nothing.
    auto invalid = std::make_unique<CCellNumber>(1, QStringLiteral("x"), 0, -1, -1);
    // Filled with push_back, because Case holds unique_ptr members and cannot be copied out of an
    // initializer list.
    std::vector<Case> cases;
    cases.push_back({"text equal, case-sensitive", text(1, "E"), text(1, "e"), CO_EQUAL, false});
    cases.push_back({"text equal", text(1, "E"), text(1, "E"), CO_EQUAL, true});
    cases.push_back({"text differs", text(1, "E"), text(1, "e"), CO_DIFFERENT, true});
    cases.push_back({"text other column", text(1, "E"), text(2, "E"), CO_EQUAL, false});
    cases.push_back({"number other greater", number(1, 2.0), number(1, 3.0), CO_OTHER_GREATER, true});
    cases.push_back({"number other not greater", number(1, 2.0), number(1, 1.0), CO_OTHER_GREATER, false});
    cases.push_back({"number other smaller", number(1, 2.0), number(1, 1.0), CO_OTHER_SMALLER, true});
    cases.push_back({"number invalid other", number(1, -1.0), std::move(invalid), CO_EQUAL, false});
    // 9 is greater than 5, yet the answer is false: bitmap ids and parameters know only equal and
    // different, and an ordering operator never matches them.
    cases.push_back({"bitmap greater never", bitmap(1, 5), bitmap(1, 9), CO_OTHER_GREATER, false});
    cases.push_back({"bitmap equal", bitmap(1, 5), bitmap(1, 5), CO_EQUAL, true});
    cases.push_back({"param smaller never", param(1, 5), param(1, 1), CO_OTHER_SMALLER, false});
    cases.push_back({"param differs", param(1, 5), param(1, 1), CO_DIFFERENT, true});
    // The same 5 as text and as parameter is not equal, since the kinds are compared before the
    // values count.
    cases.push_back({"kind differs", text(1, "5"), param(1, 5), CO_EQUAL, false});
    cases.push_back({"null other", text(1, "5"), nullptr, CO_EQUAL, false});
    for (const Case& c : cases)
        EXPECT_EQ(c.reference->Compare(c.tested.get(), c.op), c.expected) << c.what;

    CCellFilter filter(new CCellBitmap(1), CO_OTHER_GREATER);
    const auto shown = bitmap(1, 7);
    EXPECT_FALSE(filter.Matches(shown.get()));
    // A filter without reference cell matches nothing and reports column -1.
    const CCellFilter empty(nullptr, CO_EQUAL);
    EXPECT_FALSE(empty.Matches(shown.get()));
    EXPECT_EQ(empty.GetColumnId(), -1);
}

TEST(OutputMessage, SetOperationsKeepOneCellPerColumnAndRefuseAnotherKind)
{
    CMessageBase message;
    // The last argument allows a missing cell to be created; without it an empty column answers
    // null.
    EXPECT_EQ(message.SetText(1, QStringLiteral("a"), false), nullptr);
    CCellText* text = message.SetText(1, QStringLiteral("a"), true);
    ASSERT_NE(text, nullptr);
    // A second call on the column changes the existing cell and returns the same pointer.
    EXPECT_EQ(message.SetText(1, QStringLiteral("b"), true), text);
    EXPECT_EQ(text->GetText(), QStringLiteral("b"));
    // Column 1 already holds a text, so another kind is refused with null even though creating is
    // allowed, and the text stays as it was.
    EXPECT_EQ(message.SetNumber(1, 2.0, 0, -1, -1, true), nullptr);
    EXPECT_EQ(message.SetBitmap(1, 7, true), nullptr);
    EXPECT_EQ(message.Cells().size(), 1u);
    EXPECT_EQ(text->GetText(), QStringLiteral("b"));
}

TEST(OutputMessage, CopyTakesEveryCellKindAndTheSpanJobs)
{
    CMessageBase source;
    source.SetText(1, QStringLiteral("t"), true)->m_strTextTip = QStringLiteral("tip");
    source.SetNumber(2, 4.0, 0, -1, -1, true);
    source.SetBitmap(3, 12, true);
    auto param = std::make_unique<CCellParam>(4);
    param->m_iParam = 77;
    source.AppendCell(std::move(param));
    auto* span = new CPreJobSpan;
    span->m_iFirstColumnId = 1;
    span->m_iLastColumnId = 3;
    source.AddPreJob(span);

    CMessageBase copy;
    // Copy replaces and does not merge: this cell has to be gone afterwards, leaving just the four
    // of the source.
    copy.SetText(9, QStringLiteral("old"), true);
    copy.Copy(&source);
    ASSERT_EQ(copy.Cells().size(), 4u);
    EXPECT_EQ(copy.FindCell(9), nullptr);
    EXPECT_EQ(copy.FindCell(1)->GetText(), QStringLiteral("t"));
    EXPECT_EQ(copy.FindCell(1)->GetTextTip(), QStringLiteral("tip"));
    double value = 0.0;
    ASSERT_NE(copy.FindCell(2), nullptr);
    EXPECT_EQ(copy.FindCell(2)->GetValue(&value), PARSE_VALID);
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(copy.FindCell(3)->GetBitmapId(), 12);
    EXPECT_EQ(copy.FindCell(4)->GetParam(), 77);
    EXPECT_TRUE(copy.HasPreJobs());
    auto* copied = dynamic_cast<CPreJobSpan*>(copy.GetFirstPreJob());
    ASSERT_NE(copied, nullptr);
    // The copy has a span job of its own, so clearing one message cannot take the job from the
    // other.
    EXPECT_NE(copied, span);
    EXPECT_EQ(copied->m_iLastColumnId, 3);
    // GetFirstPreJob starts a walk that the message itself remembers, and GetNextPreJob moves it
    // on; null marks its end.
    EXPECT_EQ(copy.GetNextPreJob(), nullptr);

    copy.Clear();
    EXPECT_EQ(copy.GetFirstPreJob(), nullptr);
    EXPECT_FALSE(copy.HasPreJobs());
    EXPECT_TRUE(copy.Cells().empty());
}

TEST(OutputFilters, FilterListKeepsTheFirstListOfAKeyAndVisitsKeysInOrder)
{
    CFilterList lists;
    auto* first = new CCellFilterList;
    // On the stack, because the list is to be refused; an accepted one passes to the FilterList,
    // as the two made with new do.
    CCellFilterList second;
    EXPECT_TRUE(lists.Add(5, first));
    EXPECT_FALSE(lists.Add(5, &second)); // left with its owner
    EXPECT_FALSE(lists.Add(6, nullptr));
    EXPECT_EQ(lists.Get(5), first);
    auto* low = new CCellFilterList;
    // Added after key 5 but visited before it: the walk follows the keys, not the order of adding.
    lists.Add(-2, low);
    EXPECT_EQ(lists.GetFirst(), low);
    EXPECT_EQ(lists.GetNext(), first);
    EXPECT_EQ(lists.GetNext(), nullptr);
    EXPECT_FALSE(first->m_bActive);
}

TEST(OutputFilters, CellHolderOffersNoNumberCell)
{
    // Covers the four known kinds and 7, which is none; a number and an unknown kind both leave
    // the holder without a cell, so callers must check for null.
    for (qint32 kind : {0, 1, 2, 3, 7}) {
        CCellHolder holder(3, kind);
        CCellBase* cell = holder.GetCell();
        if (kind == CK_NUMBER || kind == 7) {
            EXPECT_EQ(cell, nullptr) << kind;
        } else {
            ASSERT_NE(cell, nullptr) << kind;
            EXPECT_EQ(cell->m_eKind, kind);
            EXPECT_EQ(cell->m_iColumnId, 3);
        }
    }
}
