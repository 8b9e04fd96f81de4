/*
 * Checks that CDlgFontScaler turns a point size and a DPI into a pixel-sized font on a panel, that
 * the child label follows, and that the panel's former font comes back on Detach or when the
 * scaler ends. The tests that need a panel attach a scaler to a fresh one and read fonts or sizes
 * back from the widgets; no window is shown.
 */
#include "ui/dlgfontscaler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

struct Panel {
    // The member initializers run before this body, so the widget exists here although it is
    // declared below. It owns the layout and the label, which go with it.
    Panel()
    {
        auto* layout = new QVBoxLayout(widget.get());
        label = new QLabel(QStringLiteral("Balancing valve on the return pipe"), widget.get());
        layout->addWidget(label);
    }
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    QLabel* label = nullptr;
};

TEST(DlgFontScaler, PixelHeightOfPointSizes)
{
    EXPECT_EQ(CDlgFontScaler::PixelHeight(8, 96), 11); // 10.67 + 0.5, cut
    // 10 * 96 / 72 = 13.33; with 0.5 added, 13.83 is cut to 13.
    EXPECT_EQ(CDlgFontScaler::PixelHeight(10, 96), 13);
    EXPECT_EQ(CDlgFontScaler::PixelHeight(8, 120), 13);
    EXPECT_EQ(CDlgFontScaler::PixelHeight(9, 96), 12);
}

TEST(DlgFontScaler, PanelWithoutOwnFontGetsEightPointTahoma)
{
    Panel panel;
    CDlgFontScaler scaler;
    scaler.Attach(panel.widget.get(), 389, 96);
    EXPECT_TRUE(scaler.IsAttached());
    EXPECT_EQ(scaler.GetTemplateId(), 389);
    EXPECT_EQ(panel.widget->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(panel.widget->font().pixelSize(), 11);
    EXPECT_EQ(panel.widget->font().weight(), QFont::Normal);
    EXPECT_FALSE(panel.widget->font().italic());
    // The controls follow the panel.
    EXPECT_EQ(panel.label->font().pixelSize(), 11);

    scaler.Detach();
    EXPECT_FALSE(scaler.IsAttached());
    // Without a font of its own the panel inherits again, which takes the label back to the
    // application's font.
    EXPECT_FALSE(panel.widget->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(panel.label->font(), QApplication::font());
}

TEST(DlgFontScaler, PanelFontGivesSizeWeightAndFace)
{
    Panel panel;
    QFont design(QStringLiteral("DejaVu Sans"), 10, QFont::Bold, true);
    panel.widget->setFont(design);
    {
        CDlgFontScaler scaler;
        scaler.Attach(panel.widget.get(), 390, 96);
        const QFont f = panel.widget->font();
        EXPECT_EQ(f.pixelSize(), 13);
        EXPECT_EQ(f.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(f.weight(), QFont::Bold);
        EXPECT_TRUE(f.italic());
        // Attaching again starts from the design font, not from the scaled one.
        scaler.Attach(panel.widget.get(), 390, 120);
        EXPECT_EQ(panel.widget->font().pixelSize(), 17); // 10 * 120 / 72 = 16.67
    }
    // The scaler's end gives the previous font back.
    EXPECT_EQ(panel.widget->font(), design);
}

TEST(DlgFontScaler, WindowGrowsWithItsFont)
{
    Panel panel;
    panel.widget->adjustSize();
    const QSize before = panel.widget->size();
    CDlgFontScaler scaler;
    // At 384 DPI, 8 points become 43 pixels (42.67 + 0.5, cut), enough to outgrow the size
    // measured before.
    scaler.Attach(panel.widget.get(), 389, 96 * 4);
    EXPECT_GT(panel.widget->width(), before.width());
    EXPECT_GT(panel.widget->height(), before.height());
}

TEST(DlgFontScaler, PanelGoneBeforeTheScaler)
{
    CDlgFontScaler scaler;
    {
        Panel panel;
        scaler.Attach(panel.widget.get(), 389, 96);
    }
    EXPECT_FALSE(scaler.IsAttached());
    // The panel died while attached, so there is no widget left to restore; the call must still be
    // harmless.
    scaler.Detach();
}

} // namespace
