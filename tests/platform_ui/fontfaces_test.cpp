// The families the layouts were measured with are drawn by metric-compatible installed families
// (the install step brings them); where none is installed, the stand-in's own metrics fit widths.

#include "platform/ui/fontfaces.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

TEST(FontFaces, EveryMeasuredFamilyIsDrawnByAMetricCompatibleOne)
{
    fontfaces::InstallFaces();
    for (const char* named : {"Arial", "Helvetica", "Times New Roman", "Courier New", "Verdana", "Tahoma"}) {
        const QString family = QString::fromLatin1(named);
        EXPECT_TRUE(fontfaces::IsMetricCompatible(family))
            << named << " is drawn with " << qPrintable(fontfaces::ResolvedFamily(family))
            << "; scripts/install-deps installs the compatible families";
    }
}

TEST(FontFaces, CompatibleFamiliesDrawTheNamedFamilysWidths)
{
    fontfaces::InstallFaces();
    // Twins have the same advance for every text; the wide default face does not.
    const QString sample = QStringLiteral("Position in parent Module: 5.55 l/h Dezincification-resistant");
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(40);
    QFont liberation(QStringLiteral("Liberation Sans"));
    liberation.setPixelSize(40);
    QFont dejavu(QStringLiteral("DejaVu Sans"));
    dejavu.setPixelSize(40);
    const double width = QFontMetricsF(arial).horizontalAdvance(sample);
    EXPECT_DOUBLE_EQ(width, QFontMetricsF(liberation).horizontalAdvance(sample));
    EXPECT_GT(QFontMetricsF(dejavu).horizontalAdvance(sample), width * 1.1);
}

TEST(FontFaces, WidthsAreFittedToTheStandInsMeasuredAdvance)
{
    fontfaces::InstallFaces();
    const QString text = QStringLiteral("Dp 100% temp range");
    const struct {
        const char* family;
        bool compatible;
    } cases[] = {{"Arial", true}, {"Tahoma", true}, {"Arial Unicode MS", false}, {"No Such Family 7", false}};
    for (const auto& c : cases) {
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(13);
        const int advance = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        ASSERT_GT(advance, 20) << c.family;
        // A measured width that holds the text stays; one that is too narrow grows only where the
        // family is not drawn by a twin, and then to exactly what the stand-in needs.
        EXPECT_EQ(fontfaces::FittedWidth(font, advance + 7, text), advance + 7) << c.family;
        EXPECT_EQ(fontfaces::FittedWidth(font, 10, text), c.compatible ? 10 : advance) << c.family;
    }
}

TEST(FontFaces, StandInsAreTheNarrowInstalledFaceOfTheirKindNotTheWideDefault)
{
    fontfaces::InstallFaces();
    EXPECT_EQ(fontfaces::ResolvedFamily(QStringLiteral("Arial Unicode MS")), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(fontfaces::CompatibleFamilies(QStringLiteral("Unknown Face")).isEmpty());
    EXPECT_FALSE(fontfaces::IsMetricCompatible(QStringLiteral("Unknown Face")));
}

} // namespace
