#pragma once
// A grid window of a fixed size, shown on the offscreen platform, and what a person would see
// of it: the window rendered into an image.

#include "platform/ui/ssgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

// Records every notification of a grid as its number and the values of its record, in order.
// Answer, when set, is called with each record before it is recorded, to answer it.
class GridListener {
public:
    struct Heard {
        int Code = 0;
        std::vector<int> Values;
    };
    std::vector<Heard> Log;
    std::function<void(CGridNotify&)> Answer;

    explicit GridListener(TSpread* grid)
    {
        auto cell = [this](CGridCellNotify& n) { Record(n, {n.Col, n.Row}); };
        QObject::connect(grid, &TSpread::DblClick, cell);
        QObject::connect(grid, &TSpread::EditModeOn, cell);
        QObject::connect(grid, &TSpread::Click, cell);
        QObject::connect(grid, &TSpread::RightClick, cell);
        QObject::connect(grid, &TSpread::DropDown, cell);
        QObject::connect(grid, &TSpread::EditChange, cell);
        QObject::connect(grid, &TSpread::EditModeOff,
                         [this](CGridEditEndNotify& n) { Record(n, {n.Col, n.Row, n.Changed}); });
        QObject::connect(grid, &TSpread::LeaveCell, [this](CGridLeaveCellNotify& n) {
            Record(n, {n.Col, n.Row, n.NewCol, n.NewRow});
        });
        auto key = [this](CGridKeyNotify& n) { Record(n, {n.Key, n.Shift}); };
        QObject::connect(grid, &TSpread::KeyDown, key);
        QObject::connect(grid, &TSpread::KeyPress, key);
        QObject::connect(grid, &TSpread::ContentSizeChanged, [this](CGridNotify& n) { Record(n, {}); });
        QObject::connect(grid, &TSpread::Command, [this](CGridNotify& n) { Record(n, {}); });
        QObject::connect(grid, &TSpread::DragDrop, [this](CGridDragDropNotify& n) {
            Record(n, {n.Col1, n.Row1, n.Col2, n.Row2, n.NewCol1, n.NewRow1, n.NewCol2, n.NewRow2});
        });
        QObject::connect(grid, &TSpread::CloseUp,
                         [this](CGridListClosedNotify& n) { Record(n, {n.Col, n.Row, n.Value}); });
        QObject::connect(grid, &TSpread::TextTipFetch,
                         [this](CGridTextTipNotify& n) { Record(n, {n.Col, n.Row}); });
        QObject::connect(grid, &TSpread::SheetChanged,
                         [this](CGridSheetNotify& n) { Record(n, {n.OldSheet, n.NewSheet}); });
    }

    int Count(int code) const
    {
        int n = 0;
        for (const Heard& h : Log)
            n += h.Code == code;
        return n;
    }
    // The values of the last notification of the number (empty when none).
    std::vector<int> Last(int code) const
    {
        for (auto it = Log.rbegin(); it != Log.rend(); ++it)
            if (it->Code == code)
                return it->Values;
        return {};
    }
    std::vector<int> Codes() const
    {
        std::vector<int> c;
        for (const Heard& h : Log)
            c.push_back(h.Code);
        return c;
    }

private:
    void Record(CGridNotify& n, std::vector<int> values)
    {
        if (Answer)
            Answer(n);
        Log.push_back({n.Code, std::move(values)});
    }
};

class GridTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 400;

    void SetUp() override
    {
        m_Grid.resize(WIDTH, HEIGHT);
        m_Grid.show();
        QApplication::processEvents();
        // QTest's double click leaves its button down in the application's state, which an
        // earlier test of the process may have done: every test starts with no button held.
        if (QApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(&m_Grid, QApplication::mouseButtons() & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton);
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
