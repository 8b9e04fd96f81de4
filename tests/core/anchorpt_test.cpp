/*
 * Checks how anchor points read their function and direction from text, how lists of them are
 * accessed, and what component descriptions return for present and absent entries. Unknown text
 * and bad indexes give a defined answer in each case: a reserved code, an empty optional, null or
 * zero.
 */
#include "core/anchorpt.h"
#include "core/componentdesc.h"

#include <gtest/gtest.h>

namespace {

TEST(AnchorPt, ParseFunction)
{
    // A leading star adds 0x8000 to the code, so "*CV_P" gives 0x8004. Just one star is taken off:
    // "**PUMP" leaves "*PUMP", which is unknown and gives 10 plus the star bit. Case and spaces
    // matter here.
    const struct {
        const char* text;
        quint16 code;
    } cases[] = {
        {"NU", 0},         {"BV_P", 1},   {"BV_Byp", 2},          {"BV_S", 3},     {"CV_P", 4},
        {"DpC", 5},        {"PICV", 6},   {"PUMP", 7},            {"SV", 8},       {"DPCBCV", 9},
        {"*CV_P", 0x8004}, {"pump", 10},  {"", 10},               {"*", 0x800A},   {"**PUMP", 0x800A},
        {" PUMP", 10},     {"PUMP*", 10}, {"*DPCBCV", 0x8009},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAnchorPt::ParseFunction(QString::fromLatin1(c.text)), c.code) << c.text;
}

TEST(AnchorPt, ListAccessorsReturnTheElementsThemselves)
{
    CAnchorPtList list{{QPoint(1, 2), CAnchorPt::BV_P}, {QPoint(3, 4), CAnchorPt::PUMP | CAnchorPt::kOptional}};
    EXPECT_EQ(GetAnchorPtCount(list), 2);
    // Comparing addresses shows that the caller gets the element in the list and not a copy, so
    // changes made through the pointer reach the list.
    ASSERT_EQ(GetAnchorPtAt(list, 1), &list[1]);
    EXPECT_EQ(GetAnchorPtAt(list, 1)->GetFunction(), CAnchorPt::PUMP | CAnchorPt::kOptional);
    EXPECT_EQ(GetAnchorPtAt(list, 2), nullptr);
    EXPECT_EQ(GetAnchorPtAt(list, -1), nullptr);
    const CAnchorPtList& constList = list;
    EXPECT_EQ(GetAnchorPtAt(constList, 0)->GetPos(), QPoint(1, 2));
    EXPECT_EQ(GetAnchorPtCount(CAnchorPtList{}), 0);
}

TEST(AnchorPt, DirectionsAreDegreesReducedIntoOneTurn)
{
    // A plain remainder in C++ would keep the sign, -90 % 360 being -90, so negative angles need a
    // further turn to reach 270.
    const struct {
        int degrees, expected;
    } cases[] = {{0, 0}, {450, 90}, {-90, 270}, {78, 78}, {360, 0}, {-720, 0}, {269, 269}};
    for (const auto& c : cases) {
        CAnchorPt a;
        a.SetDirection(c.degrees);
        EXPECT_EQ(a.GetDirection(), c.expected) << c.degrees;
    }
    // Compass letters only from text; numbers there are degrees too.
    const struct {
        const char* text;
        std::optional<int> degrees;
    } texts[] = {{"E", 0}, {"n", 90}, {"W", 180}, {"s", 270}, {"78", 78}, {" N ", 90}, {"NE", std::nullopt}, {"", std::nullopt}};
    // Unlike function names, directions ignore case and surrounding spaces. Text that is neither a
    // letter nor a number gives no value, which can't be confused with 0 for east.
    for (const auto& t : texts)
        EXPECT_EQ(CAnchorPt::ParseDirection(QString::fromLatin1(t.text)), t.degrees) << t.text;

    const CAnchorPt fresh;
    EXPECT_EQ(fresh.GetFunction(), CAnchorPt::eFuncLast);
    EXPECT_EQ(fresh.GetPos(), QPoint(-1, -1));
    EXPECT_EQ(fresh.GetDirection(), 90);
    EXPECT_EQ(fresh.GetPlacement(), CAnchorPt::PlaceFree);
    EXPECT_EQ(fresh.GetLineExit(), CAnchorPt::ExitByArrangement);
    EXPECT_EQ(fresh.GetDrawnWidth(), -1);
    // The constructor reduces the angle just as SetDirection does.
    const CAnchorPt turned(QPoint(1, 2), CAnchorPt::PlaceMiddle, -90, CAnchorPt::DpC, true, CAnchorPt::ExitFirst, 4);
    EXPECT_EQ(turned.GetDirection(), 270);
}

TEST(ComponentDesc, AccessorsAndTheirRanges)
{
    SComponentDesc desc;
    EXPECT_EQ(desc.nValue1, 1);
    EXPECT_EQ(desc.nValue2, 1);
    desc.anchorOffsets[5] = SComponentDesc::SAnchorOffset{-3, 7};
    desc.values = {1.5, 2.5, 3.5};

    ASSERT_NE(desc.GetAnchorOffset(5), nullptr);
    EXPECT_EQ(desc.GetAnchorOffset(5)->x, -3);
    EXPECT_EQ(desc.GetAnchorOffset(5)->y, 7);
    // A missing offset is null, which differs from a stored offset of 0, 0. GetValue can't make
    // that distinction: outside the list it returns 0.0.
    EXPECT_EQ(desc.GetAnchorOffset(0), nullptr);
    EXPECT_EQ(desc.GetAnchorOffset(6), nullptr);
    EXPECT_EQ(desc.GetAnchorOffset(-1), nullptr);
    EXPECT_EQ(desc.GetValue(2), 3.5);
    EXPECT_EQ(desc.GetValue(3), 0.0);
    EXPECT_EQ(desc.GetValue(-1), 0.0);
}

} // namespace
