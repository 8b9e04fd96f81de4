#pragma once
// A grid window of a fixed size, shown on the offscreen platform, and what a person would see
// of it: the window rendered into an image.

#include "platform/ui/ssgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

class GridTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 400;

    void SetUp() override
    {
        m_Grid.resize(WIDTH, HEIGHT);
        m_Grid.show();
        QApplication::processEvents();
    }

    TSpread* Grid() { return &m_Grid; }

    // The grid as it paints now (scroll bars included), on a magenta ground so that unpainted
    // pixels show.
    QImage Render()
    {
        QApplication::processEvents();
        QImage image(m_Grid.size(), QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        m_Grid.render(&image);
        return image;
    }

    QRect Cell(int col, int row)
    {
        QRect r;
        EXPECT_TRUE(SSGetCellRect(Grid(), col, row, &r));
        return r;
    }

    static QColor At(const QImage& image, QPoint p) { return image.pixelColor(p); }

    // True when any pixel of the rectangle has the colour.
    static bool HasColour(const QImage& image, const QRect& r, const QColor& c)
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == c)
                    return true;
        return false;
    }

    TSpread m_Grid;
};
