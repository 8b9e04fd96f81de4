// Placement of component pictures on a base picture, the capillary lines and the stacking of
// pipe pictures, on small synthetic pictures.

#include "schemes_support.h"

#include "network_ui/schemes/patchwork.h"
#include "network_ui/schemes/schemecomponent.h"

namespace {

constexpr QRgb kPwtRed = 0xFFFF0000, kPwtBlue = 0xFF0000FF;
constexpr unsigned int kPwtGreyLine = schemecolour::kCapillary;

// A 20 x 40 component: a blue pipe down x 4, one red pixel at (3, 5) that shows every turn and
// flip, exits 3 at (15, 20) and 4 (when asked) at (16, 30).
QImage PwtMarkedComponent()
{
    QImage img = SchemeTestPicture(20, 40);
    for (int y = 0; y < 40; ++y)
        img.setPixel(4, y, kPwtBlue);
    img.setPixel(3, 5, kPwtRed);
    return img;
}

class PatchWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Lib.Add(QStringLiteral("KEL_T"), PwtMarkedComponent(),
                  R"({"points": [[4, 0], [4, 39], null, [15, 20]], "angles": [0, 0, 0]})");
        m_Lib.Add(QStringLiteral("KEL_T4"), PwtMarkedComponent(),
                  R"({"points": [[4, 0], [4, 39], null, null, [16, 30]], "angles": [0, 0, 0]})");
        m_Pw.SetImage(SchemeTestPicture(200, 200));
        m_Pw.SetComponentCache(&m_Cache);
    }
    CEnBitmapComponentFile& Component(const char* name, int function)
    {
        auto c = std::make_unique<CEnBitmapComponentFile>();
        c->InitFromDescription(m_Lib.Get().GetProductPicture(QLatin1String(name)), function);
        m_Cache.Add(c.get());
        m_Components.push_back(std::move(c));
        return *m_Components.back();
    }
    // Where the red pixel landed; (-1, -1) when it is nowhere.
    QPoint RedAt() const
    {
        for (int y = 0; y < m_Pw.Height(); ++y)
            for (int x = 0; x < m_Pw.Width(); ++x)
                if (m_Pw.GetPixel(x, y) == (kPwtRed & 0xFFFFFF))
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
    int CountColour(unsigned int rgb) const
    {
        int n = 0;
        for (int y = 0; y < m_Pw.Height(); ++y)
            for (int x = 0; x < m_Pw.Width(); ++x)
                n += m_Pw.GetPixel(x, y) == rgb;
        return n;
    }

    SchemeTestLibrary m_Lib;
    CEnBitmapPatchWork m_Pw{&m_Lib.Get()};
    CEnBitmapCompMngr m_Cache;
    std::vector<std::unique_ptr<CEnBitmapComponentFile>> m_Components;
};

TEST_F(PatchWork, ComponentIsTurnedByItsDirectionAboutItsPlacementPoint)
{
    Component("KEL_T", CAnchorPt::CV_P);
    // Red pixel (3, 5) relative to the placement point (4, 0), turned counter-clockwise by
    // direction + 90 about the anchor (100, 100).
    const struct {
        int direction;
        QSize drawn;
        QPoint red;
    } cases[] = {
        {270, {20, 40}, {99, 105}}, // south: unturned, placement point on the anchor
        {0, {40, 20}, {105, 100}},  // east: a quarter turn counter-clockwise
        {90, {20, 40}, {100, 94}},  // north: half a turn
        {180, {40, 20}, {94, 99}},  // west: three quarters
    };
    for (const auto& c : cases) {
        m_Pw.DeleteObject();
        m_Pw.SetImage(SchemeTestPicture(200, 200));
        m_Pw.SetAnchors({CAnchorPt(QPoint(100, 100), CAnchorPt::PlaceFirst, c.direction, CAnchorPt::CV_P, false,
                                   CAnchorPt::ExitNone, 0)});
        m_Pw.DrawAll();
        const CAnchorPt& a = m_Pw.GetAnchors()[0];
        EXPECT_EQ(QSize(a.GetDrawnWidth(), a.GetDrawnHeight()), c.drawn) << c.direction;
        EXPECT_EQ(RedAt(), c.red) << c.direction;
    }
}

TEST_F(PatchWork, MirroredComponentIsFlippedLeftRightBeforeTurning)
{
    Component("KEL_T", CAnchorPt::CV_P);
    // Mirrored: red at (16, 5), placement x 20 - 4 - 1 = 15; then half a turn about the anchor.
    m_Pw.SetAnchors(
        {CAnchorPt(QPoint(100, 100), CAnchorPt::PlaceFirst, 90, CAnchorPt::CV_P, true, CAnchorPt::ExitNone, 0)});
    m_Pw.DrawAll();
    EXPECT_EQ(RedAt(), QPoint(98, 94));
    ExpectGoldenPicture(m_Pw.GetImage(), QStringLiteral("mirrored_north"));
}

TEST_F(PatchWork, BackgroundOfAComponentLeavesTheBasePictureVisible)
{
    m_Pw.DeleteObject();
    m_Pw.SetImage(SchemeTestPicture(200, 200, 0xFF00FF00));
    Component("KEL_T", CAnchorPt::CV_P);
    m_Pw.SetAnchors(
        {CAnchorPt(QPoint(100, 100), CAnchorPt::PlaceFirst, 0, CAnchorPt::CV_P, false, CAnchorPt::ExitNone, 0)});
    m_Pw.DrawAll();
    EXPECT_EQ(CountColour(0xFFFFFF), 0);  // none of the component's white
    EXPECT_EQ(CountColour(0x0000FF), 40); // its whole pipe
    ExpectGoldenPicture(m_Pw.GetImage(), QStringLiteral("turned_east"));
}

TEST_F(PatchWork, PrimaryValveIsTurnedOverByTheSideOfItsExitPoint)
{
    CEnBitmapComponentFile& only3 = Component("KEL_T", CAnchorPt::BV_P);
    CEnBitmapComponentFile& only4 = Component("KEL_T4", CAnchorPt::DpC);
    const CAnchorPt bv(QPoint(50, 50), CAnchorPt::PlaceMiddle, 270, CAnchorPt::BV_P, false,
                       CAnchorPt::ExitByArrangement, 1);
    const CAnchorPt bvOff(QPoint(50, 50), CAnchorPt::PlaceMiddle, 270, CAnchorPt::BV_P, false, CAnchorPt::ExitNone, 1);
    const CAnchorPt dpc(QPoint(50, 50), CAnchorPt::PlaceMiddle, 270, CAnchorPt::DpC, false, CAnchorPt::ExitFirst, 1);
    const struct {
        int mv, dpc;
        const CEnBitmapComponent* comp;
        const CAnchorPt* anchor;
        bool flipped;
    } cases[] = {
        {1, 1, &only3, &bv, true},                                  // same side, only exit 3
        {1, 1, &only4, &bv, false},                                 // same side, only exit 4
        {0, 0, &only3, &bv, true},                                  // same side too
        {0, 1, &only4, &bv, true},                                  // other sides, only exit 4
        {0, 1, &only3, &bv, false},  {1, 1, &only3, &bvOff, false}, // not on a line
        {1, 1, &only3, &dpc, false},                                // not a primary balancing valve
    };
    for (const auto& c : cases) {
        m_Pw.SetLocations(c.mv, c.dpc);
        EXPECT_EQ(m_Pw.IsFlipped(*c.comp, *c.anchor), c.flipped) << c.mv << c.dpc << c.anchor->GetLineExit();
    }
}

TEST_F(PatchWork, TurnedOverValveIsFlippedTopToBottomBeforeTurning)
{
    Component("KEL_T", CAnchorPt::BV_P);
    // Same side, only exit 3: red (3, 5) goes to (3, 34), the placement point (4, 0) to (4, 39).
    m_Pw.SetLocations(1, 1);
    m_Pw.SetAnchors({CAnchorPt(QPoint(100, 100), CAnchorPt::PlaceFirst, 270, CAnchorPt::BV_P, false,
                               CAnchorPt::ExitByArrangement, 2)});
    m_Pw.DrawAll();
    EXPECT_EQ(RedAt(), QPoint(99, 95));
    ExpectGoldenPicture(m_Pw.GetImage(), QStringLiteral("flipped_valve"));
}

TEST_F(PatchWork, LineOfTwoComponentsIsDrawnOnlyWithAFullBezierCount)
{
    Component("KEL_T", CAnchorPt::DpC);
    Component("KEL_T4", CAnchorPt::BV_P);
    const auto build = [&](std::initializer_list<QPoint> freePoints) {
        m_Pw.DeleteObject();
        m_Pw.SetImage(SchemeTestPicture(200, 200));
        std::vector<CAnchorPt> anchors{
            CAnchorPt(QPoint(60, 40), CAnchorPt::PlaceMiddle, 270, CAnchorPt::DpC, false, CAnchorPt::ExitFirst, 5),
            CAnchorPt(QPoint(140, 40), CAnchorPt::PlaceMiddle, 270, CAnchorPt::BV_P, false,
                      CAnchorPt::ExitSecondOrFirst, 5)};
        for (const QPoint& p : freePoints)
            anchors.emplace_back(p, CAnchorPt::PlaceFree, quint16(5));
        m_Pw.SetAnchors(anchors);
    };

    build({QPoint(100, 150)});
    for (CAnchorPt a : m_Pw.GetAnchors())
        if (a.GetPlacement() < CAnchorPt::PlaceFree)
            m_Pw.DrawComponent(a);
    for (const CAnchorPt& a : m_Pw.GetAnchors())
        if (a.GetPlacement() == CAnchorPt::PlaceFree)
            m_Pw.AddLinePoint(a, nullptr);
    ASSERT_TRUE(m_Pw.GetLine(5));
    const std::vector<QPoint> line = *m_Pw.GetLine(5);
    ASSERT_EQ(line.size(), 5u);
    // First exit (15, 20) of the middle-placed DpC at (60, 40): (60 - 4 + 15, 40 - 19 + 20); its
    // control point one picture length (40) along angle 0; the second exit, then the free point.
    EXPECT_EQ(line[0], QPoint(71, 41));
    EXPECT_EQ(line[1], QPoint(111, 41));
    EXPECT_EQ(line[3], QPoint(152, 51));
    EXPECT_EQ(line[4], QPoint(100, 150));
    m_Pw.DrawLine(5);
    EXPECT_FALSE(m_Pw.GetLine(5));
    EXPECT_EQ(CountColour(kPwtGreyLine), 0);

    build({QPoint(100, 150), QPoint(40, 120), QPoint(170, 120)});
    m_Pw.DrawAll();
    EXPECT_GT(CountColour(kPwtGreyLine), 100);
    EXPECT_FALSE(m_Pw.GetLine(5));
    ExpectGoldenPicture(m_Pw.GetImage(), QStringLiteral("line_two_segments"));
}

TEST_F(PatchWork, StackingKeepsTheWidthAndRecoloursMagenta)
{
    QImage top = SchemeTestPicture(300, 10);
    top.setPixel(150, 5, 0xFFFF00FF); // beyond the base's width: cut
    top.setPixel(20, 5, 0xFFFF00FF);
    QImage bottom = SchemeTestPicture(100, 20);
    bottom.setPixel(30, 10, 0xFFFF00FF);
    m_Lib.Add(QStringLiteral("SCH_TOP"), top, R"({"anchors": []})");
    m_Lib.Add(QStringLiteral("SCH_BOTTOM"), bottom, R"({"anchors": []})");
    QImage base = SchemeTestPicture(120, 50);
    base.setPixel(0, 49, 0xFFFF00FF);
    base.setPixel(5, 5, kPwtRed);
    m_Pw.DeleteObject();
    m_Pw.SetImage(base);

    m_Pw.StackPictures(QString(), 0, QString(), 0, 0);
    EXPECT_EQ(m_Pw.GetImage(), base.convertToFormat(QImage::Format_ARGB32));

    m_Pw.StackPictures(QString(), 0, QStringLiteral("SCH_BOTTOM"), 0x123456, 0);
    ASSERT_EQ(QSize(m_Pw.Width(), m_Pw.Height()), QSize(120, 70));
    EXPECT_EQ(m_Pw.GetPixel(5, 5), kPwtRed & 0xFFFFFF); // the top part did not move
    EXPECT_EQ(m_Pw.GetPixel(30, 60), 0x123456u);
    EXPECT_EQ(m_Pw.GetPixel(0, 49), 0x123456u);   // magenta of the base too
    EXPECT_EQ(m_Pw.GetPixel(110, 60), 0xFFFFFFu); // right of the narrower piece: background

    m_Pw.StackPictures(QStringLiteral("SCH_TOP"), 0x654321, QStringLiteral("SCH_UNKNOWN"), 0, 0);
    ASSERT_EQ(QSize(m_Pw.Width(), m_Pw.Height()), QSize(120, 80));
    EXPECT_EQ(m_Pw.GetPixel(5, 15), kPwtRed & 0xFFFFFF);
    EXPECT_EQ(m_Pw.GetPixel(20, 5), 0x654321u);
    ExpectGoldenPicture(m_Pw.GetImage(), QStringLiteral("stacked"));
}

TEST_F(PatchWork, StackingWithAMarginWidensThePieceOnBothSides)
{
    QImage top = SchemeTestPicture(20, 10);
    top.setPixel(0, 5, kPwtRed);
    m_Lib.Add(QStringLiteral("SCH_TOP"), top, R"({"anchors": []})");
    m_Pw.StackPictures(QStringLiteral("SCH_TOP"), 0, QString(), 0, 7);
    EXPECT_EQ(m_Pw.Height(), 210);
    EXPECT_EQ(m_Pw.GetPixel(7, 5), kPwtRed & 0xFFFFFF);
}

} // namespace
