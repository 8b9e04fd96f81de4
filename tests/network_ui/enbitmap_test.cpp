// The bitmap kit of the scheme pictures: canvas, transparent copies, turns and the dimension
// line with its arrowheads.

#include "schemes_support.h"

#include "network_ui/schemes/enbitmap.h"

namespace {

constexpr QRgb kEbtRed = 0xFFFF0000;

CEnBitmap EbtMarked(int w, int h, QPoint red, unsigned int background = 0xFFFFFF)
{
    CEnBitmap b(background);
    QImage img = SchemeTestPicture(w, h, 0xFF000000 | background);
    img.setPixel(red, kEbtRed);
    b.SetImage(img);
    return b;
}

TEST(EnBitmap, CanvasMovesThePictureAndFillsWithTheBackground)
{
    CEnBitmap b = EbtMarked(10, 10, {2, 3}, 0x112233);
    b.EnlargeCanvas(30, 20, 5, 7);
    ASSERT_EQ(QSize(b.Width(), b.Height()), QSize(30, 20));
    EXPECT_EQ(b.GetPixel(7, 10), 0xFF0000u);
    EXPECT_EQ(b.GetPixel(29, 19), 0x112233u);
    EXPECT_EQ(b.GetPixel(40, 40), 0x112233u); // outside: the background
}

TEST(EnBitmap, CopyIntoLeavesOutTheTransparentColourAndClips)
{
    CEnBitmap target = EbtMarked(20, 20, {0, 0}, 0x00FF00);
    QImage piece = SchemeTestPicture(6, 6);
    piece.setPixel(1, 1, 0xFF0000FF);
    target.CopyInto(piece, 17, 17, 0xFFFFFF);
    EXPECT_EQ(target.GetPixel(18, 18), 0x0000FFu);
    EXPECT_EQ(target.GetPixel(19, 19), 0x00FF00u); // white left out
    target.CopyInto(piece, -1, -1);
    EXPECT_EQ(target.GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(target.GetPixel(3, 3), 0xFFFFFFu); // without a transparent colour all is copied
}

TEST(EnBitmap, RotateAndFlipMoveEveryPixel)
{
    const struct {
        double degrees;
        bool h, v;
        QSize size;
        QPoint red;
    } cases[] = {
        {90, false, false, {40, 20}, {5, 17}}, // counter-clockwise: x -> y, y -> w - 1 - x
        {-90, false, false, {40, 20}, {34, 2}}, {180, false, false, {20, 40}, {17, 34}},
        {0, true, false, {20, 40}, {17, 5}},    {0, false, true, {20, 40}, {2, 34}},
    };
    for (const auto& c : cases) {
        CEnBitmap b = EbtMarked(20, 40, {2, 5});
        b.Flip(c.h, c.v);
        if (c.degrees != 0)
            b.Rotate(c.degrees);
        ASSERT_EQ(QSize(b.Width(), b.Height()), c.size) << c.degrees;
        EXPECT_EQ(b.GetPixel(c.red.x(), c.red.y()), 0xFF0000u) << c.degrees << c.h << c.v;
    }
}

TEST(EnBitmap, DimensionLineHasAnArrowheadAtEachEnd)
{
    CEnBitmap b = EbtMarked(200, 60, {0, 0});
    b.DrawDimensionLine(QPoint(20, 30), QPoint(180, 30));
    EXPECT_EQ(b.GetPixel(100, 30), 0u);
    // Heads: tip on the end point, 10 px wide to each side 20 px back from it.
    for (int x : {21, 179})
        EXPECT_EQ(b.GetPixel(x, 30), 0u) << x;
    for (QPoint p : {QPoint(39, 21), QPoint(39, 39), QPoint(160, 21), QPoint(160, 39), QPoint(30, 26)})
        EXPECT_EQ(b.GetPixel(p.x(), p.y()), 0u) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(42, 25), QPoint(100, 28), QPoint(40, 18), QPoint(15, 30)})
        EXPECT_EQ(b.GetPixel(p.x(), p.y()), 0xFFFFFFu) << p.x() << "," << p.y();
    ExpectGoldenPicture(b.GetImage(), QStringLiteral("dimension_line"));
}

TEST(EnBitmap, TextTurnedAQuarterStandsOnItsLowerLeftCorner)
{
    CEnBitmap b = EbtMarked(200, 200, {199, 199});
    b.DrawText(QStringLiteral("Hmin"), 50, 150, -90, 0, SchemeLabelFont());
    QRect ink;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (b.GetPixel(x, y) == 0)
                ink = ink.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(ink.isEmpty());
    // Reading downwards: taller than wide, right of x 50 and above y 150.
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_GE(ink.left(), 50);
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_LT(ink.left(), 50 + 30);
}

} // namespace
