// Component pictures, their cache and the picture library's reading of its descriptions.

#include "schemes_support.h"

#include "network/hub/hubpicture.h"
#include "network_ui/schemes/schemecomponent.h"

namespace {

// Builds a component from pairs of point number and position. Points that are not listed stay
// unset, which the tests below rely on.
CEnBitmapComponentFile SctComponentWithPoints(std::initializer_list<std::pair<int, QPoint>> points)
{
    CEnBitmapComponentFile c;
    for (const auto& [i, p] : points)
        c.anchorOffsets[std::size_t(i)] = SComponentDesc::SAnchorOffset{qint16(p.x()), qint16(p.y())};
    return c;
}

TEST(SchemeComponent, PlacementPointByPlacement)
{
    // Placement 0 gives point 0 and placement 2 gives point 1. Placement 1 gives the middle, and
    // an unknown value such as 7 is treated the same way.
    const struct {
        QPoint p0, p1;
        std::optional<QPoint> p2;
        int placement;
        QPoint expected;
    } cases[] = {
        {{5, 10}, {5, 15}, std::nullopt, 0, {5, 10}}, {{5, 10}, {7, 15}, std::nullopt, 2, {7, 15}},
        {{5, 10}, {5, 15}, std::nullopt, 1, {5, 12}}, // halfway, rounded towards point 0
        {{5, 15}, {5, 10}, std::nullopt, 1, {5, 13}}, {{5, 10}, {5, 15}, QPoint(30, 11), 1, {5, 11}},
        {{5, 10}, {5, 15}, std::nullopt, 7, {5, 12}},
    };
    for (const auto& c : cases) {
        CEnBitmapComponentFile comp = SctComponentWithPoints({{0, c.p0}, {1, c.p1}});
        if (c.p2)
            comp.anchorOffsets[2] = SComponentDesc::SAnchorOffset{qint16(c.p2->x()), qint16(c.p2->y())};
        EXPECT_EQ(comp.GetPlacementPoint(c.placement), c.expected) << c.placement << " " << c.p0.y();
    }
}

TEST(SchemeComponent, ExitPointsAndAnglesBySelector)
{
    CEnBitmapComponentFile none;
    EXPECT_FALSE(none.GetExitPoint(0));
    EXPECT_FALSE(none.GetExitPoint(1));

    // Selector 0 reads point 4 and the second angle, selector 1 reads point 3 and the first angle.
    // With only point 4 set, selector 1 still has an angle but no point.
    CEnBitmapComponentFile only4 = SctComponentWithPoints({{4, {9, 8}}});
    only4.values = {30.0, 60.0, 0.0};
    EXPECT_EQ(only4.GetExitPoint(0), QPoint(9, 8));
    EXPECT_EQ(only4.GetExitAngle(0), 60.0);
    EXPECT_FALSE(only4.GetExitPoint(1));
    EXPECT_EQ(only4.GetExitAngle(1), 30.0);
    // A selector other than 0 and 1 has no exit point.
    EXPECT_FALSE(only4.GetExitPoint(2));

    CEnBitmapComponentFile both = SctComponentWithPoints({{3, {1, 2}}, {4, {9, 8}}});
    EXPECT_EQ(both.GetExitPoint(1), QPoint(1, 2));
    // A point number without a point gives an empty result.
    EXPECT_FALSE(both.GetPoint(6));
}

TEST(SchemeComponent, FileComponentLoadsOnceAndTakesItsBackgroundFromTheCorner)
{
    SchemeTestLibrary lib;
    // The red pixel lies away from the corners, so the corner still shows the ground colour that
    // is expected as background.
    QImage pic = SchemeTestPicture(6, 4, 0xFF102030);
    pic.setPixel(3, 2, 0xFFFF0000);
    lib.Add(QStringLiteral("KEL_X"), pic, R"({"points": [[1, 0], [1, 3]], "angles": [90, 0, 0]})");

    CEnBitmapComponentFile comp;
    comp.InitFromDescription(nullptr, 4); // nothing known: nothing changes
    EXPECT_EQ(comp.GetId(), 0);
    EXPECT_EQ(comp.GetBitmap(), nullptr);

    // The id is the second argument and does not come from the description. Points and angles are
    // taken over from the JSON text.
    comp.InitFromDescription(lib.Get().GetProductPicture(QStringLiteral("KEL_X")), 4);
    EXPECT_EQ(comp.GetId(), 4);
    EXPECT_EQ(comp.GetPoint(1), QPoint(1, 3));
    EXPECT_EQ(comp.GetAngle(0), 90.0);
    // The caller owns each bitmap it gets, so it may recolour it freely.
    const std::unique_ptr<CEnBitmap> a = comp.GetBitmap();
    ASSERT_TRUE(a);
    // Colours are compared without the alpha byte that the QImage was filled with.
    EXPECT_EQ(comp.GetBackgroundColour(), 0x102030u);
    EXPECT_EQ(a->GetPixel(3, 2), 0xFF0000u);
    // Copies: changing one leaves the component's picture as it was.
    a->ReplaceColour(0xFF0000, 0x00FF00);
    EXPECT_EQ(comp.GetBitmap()->GetPixel(3, 2), 0xFF0000u);
}

TEST(SchemeComponent, CacheFindsByFunctionAndALaterComponentReplaces)
{
    // The cache is given the addresses of local objects, so it must not delete them, and they have
    // to outlive it.
    CEnBitmapComponentFile a, b;
    a.SetId(CAnchorPt::BV_P);
    // Both have the same id, and the id is the key of the cache. The second Add therefore takes
    // the place of the first entry.
    b.SetId(CAnchorPt::BV_P);
    CEnBitmapCompMngr cache;
    cache.Add(&a);
    EXPECT_EQ(cache.Lookup(CAnchorPt::BV_P), &a);
    cache.Add(&b);
    EXPECT_EQ(cache.Lookup(CAnchorPt::BV_P), &b);
    EXPECT_EQ(cache.Lookup(CAnchorPt::DpC), nullptr);
}

TEST(SchemeLibrary, ReadsAnchorsWithTheirDirectionsFromTextAndNumbers)
{
    SchemeTestLibrary lib;
    // The anchors cover a direction as a letter in either case and as a number, the optional star,
    // and left out keys for placement, exit and line.
    lib.Add(QStringLiteral("SCH_A"), SchemeTestPicture(100, 80),
            R"({"anchors": [
                 {"function": "*BV_P", "x": 10, "y": 20, "placement": 1, "direction": "N", "exit": 2, "line": 5},
                 {"function": "DpC", "x": 30, "y": 40, "placement": 0, "direction": 78, "mirrored": true, "exit": 1},
                 {"function": "NU", "x": 50, "y": 60, "direction": "s"},
                 {"function": "CV_P", "x": 1, "y": 1, "direction": 450}]})");
    const SDynCircSch* s = lib.Get().GetDynCircSch(QStringLiteral("SCH_A"));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->anchors.size(), 4u);
    const CAnchorPt& bv = s->anchors[0];
    // The star is no part of the name. It is kept as a flag bit added to the function, so a
    // comparison with the plain function would fail here.
    EXPECT_EQ(bv.GetFunction(), CAnchorPt::BV_P | CAnchorPt::kOptional);
    EXPECT_EQ(bv.GetPos(), QPoint(10, 20));
    EXPECT_EQ(bv.GetDirection(), 90);
    EXPECT_EQ(bv.GetLineExit(), 2);
    EXPECT_EQ(bv.GetLineId(), 5);
    // A width of -1 stands for an anchor at which nothing has been drawn yet.
    EXPECT_EQ(bv.GetDrawnWidth(), -1);
    // 78 is the code of "N", but a number is degrees.
    EXPECT_EQ(s->anchors[1].GetDirection(), 78);
    EXPECT_TRUE(s->anchors[1].IsMirrored());
    // The small letter "s" is read like "S" and means 270 degrees.
    EXPECT_EQ(s->anchors[2].GetDirection(), 270);
    // A missing placement or exit gets the value for free or none, and is not reported as an
    // error.
    EXPECT_EQ(s->anchors[2].GetPlacement(), CAnchorPt::PlaceFree);
    EXPECT_EQ(s->anchors[2].GetLineExit(), CAnchorPt::ExitNone);
    // Degrees beyond a full turn are brought back into range: 450 - 360 = 90.
    EXPECT_EQ(s->anchors[3].GetDirection(), 90);
    EXPECT_TRUE(lib.Report().IsEmpty()) << lib.Report().Lines().join(u'\n').toStdString();
    // A component name is not a scheme.
    EXPECT_EQ(lib.Get().GetProductPicture(QStringLiteral("SCH_A")), nullptr);
}

TEST(SchemeLibrary, DropsWhatLiesOutsideThePictureOrIsNoNumber)
{
    SchemeTestLibrary lib;
    // In a picture of 100 x 80 the last valid pixel is (99, 79), so SV just fits while x = 100 and
    // y = -1 are outside. The unknown direction "Q" costs PUMP its whole anchor.
    lib.Add(QStringLiteral("SCH_B"), SchemeTestPicture(100, 80),
            R"({"anchors": [{"function": "BV_P", "x": 100, "y": 20}, {"function": "SV", "x": 99, "y": 79},
                            {"function": "DpC", "x": 5, "y": -1},
                            {"function": "PUMP", "x": 5, "y": 5, "direction": "Q"}]})");
    // Point 1 lies one column outside the width of 20, and point 2 has three numbers instead of
    // two.
    lib.Add(QStringLiteral("KEL_B"), SchemeTestPicture(20, 40),
            R"({"points": [[0, 0], [20, 39], [3, 3, 3], null, [19, 39]], "angles": [null, "x", 45]})");
    const SDynCircSch* s = lib.Get().GetDynCircSch(QStringLiteral("SCH_B"));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->anchors.size(), 1u);
    EXPECT_EQ(s->anchors[0].GetFunction(), CAnchorPt::SV);

    const SLibComponent* c = lib.Get().GetProductPicture(QStringLiteral("KEL_B"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->desc.GetAnchorOffset(0));
    EXPECT_FALSE(c->desc.GetAnchorOffset(1));
    EXPECT_FALSE(c->desc.GetAnchorOffset(2));
    // A dropped entry leaves a gap and does not move the later ones, so point 4 and the angle 45
    // keep their numbers.
    EXPECT_TRUE(c->desc.GetAnchorOffset(4));
    // An angle that cannot be read counts as 0.
    EXPECT_EQ(c->desc.GetValue(0), 0.0);
    EXPECT_EQ(c->desc.GetValue(2), 45.0);

    const QStringList lines = lib.Report().Lines();
    // Three messages belong to the dropped anchors of SCH_B, which leaves four for KEL_B, starting
    // at index 3.
    EXPECT_EQ(lines.size(), 7) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("IMVORA/SCH_B.json"))) << lines.value(0).toStdString();
    EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("IMVORA/KEL_B.json"))) << lines.value(3).toStdString();
}

TEST(SchemeLibrary, UnknownNamesAndDamagedDescriptionsGiveNothing)
{
    SchemeTestLibrary lib;
    lib.Add(QStringLiteral("SCH_BAD"), SchemeTestPicture(10, 10), "{\n\"anchors\": [\n");
    EXPECT_EQ(lib.Get().GetDynCircSch(QStringLiteral("SCH_BAD")), nullptr);
    EXPECT_EQ(lib.Get().GetDynCircSch(QStringLiteral("SCH_NONE")), nullptr);
    EXPECT_EQ(lib.Get().GetProductPicture(QString()), nullptr);
    // Only the damaged description is reported. The unknown and the empty name give null without a
    // message.
    ASSERT_EQ(lib.Report().Messages().size(), 1);
    EXPECT_EQ(lib.Report().Messages()[0].line, 3);
    EXPECT_EQ(lib.Report().ErrorCount(), 1);
}

TEST(SchemeLibrary, EveryShippedPictureHasAUsableDescription)
{
    CReadReport report;
    const QString folder = QStringLiteral(TARVELLO_DATA_DIR "/IMVORA/");
    // The library asks this function for the path of each picture, and the folder is captured by
    // value.
    CSchemePictureLibrary lib([folder](const QString& name) { return folder + name + QStringLiteral(".png"); },
                              &report);
    const QStringList pictures = QDir(folder).entryList({QStringLiteral("*.png")});
    // Without this check a wrong or empty folder would let the loop pass without testing anything.
    ASSERT_GT(pictures.size(), 30);
    for (const QString& file : pictures) {
        // Cuts off the four characters of ".png".
        const QString name = file.chopped(4);
        // A component is first asked for as a scheme. That null answer must not leave a message
        // either, since the report has to be empty at the end.
        EXPECT_TRUE(lib.GetDynCircSch(name) || lib.GetProductPicture(name)) << name.toStdString();
    }
    EXPECT_TRUE(report.IsEmpty()) << report.Lines().join(u'\n').toStdString();
}

TEST(SchemeRow, RowJoinsPiecesTopAlignedAndAnEmptyRowIsRefused)
{
    CEnBitmapRow empty;
    EXPECT_THROW(empty.Compose(), std::invalid_argument);

    // This colour fills whatever the pieces do not cover.
    CEnBitmapRow row(0x00FF00);
    QImage a(40, 30, QImage::Format_RGB32), b(60, 20, QImage::Format_RGB32);
    // A new QImage has undefined contents, so both pieces are filled completely.
    a.fill(Qt::red);
    b.fill(Qt::blue);
    row.AddBitmap(a);
    row.AddBitmap(b);
    const QImage joined = row.Compose();
    // The widths add up, 40 + 60 = 100, and the height is that of the higher piece, 30.
    ASSERT_EQ(joined.size(), QSize(100, 30));
    // The last pixel of the red piece and the first of the blue one are neighbours, so there is
    // neither a gap nor an overlap.
    EXPECT_EQ(joined.pixel(39, 29), QColor(Qt::red).rgb());
    EXPECT_EQ(joined.pixel(40, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(joined.pixel(99, 19), QColor(Qt::blue).rgb());
    EXPECT_EQ(joined.pixel(40, 20), QColor(0, 255, 0).rgb()); // below the lower piece
}

} // namespace
