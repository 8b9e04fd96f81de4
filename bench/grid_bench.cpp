// The grid component offscreen: filling a large sheet, painting a screenful into an image, a
// page scroll with its repaint and the columns fitted to the values of every row. Goals: fill
// under 50 ms, one paint under 5 ms, a fit of the filled sheet (200,000 texts, none alike) under
// 30 ms.

#include "bench_app.h"
#include "platform/ui/ssgrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <vector>

namespace {

constexpr int ROWS = 10000;
constexpr int COLS = 20;

std::vector<QString> Texts()
{
    std::vector<QString> texts;
    texts.reserve(size_t(ROWS) * COLS);
    for (int r = 1; r <= ROWS; ++r)
        for (int c = 1; c <= COLS; ++c)
            texts.push_back(QString::number(r * 0.125 + c));
    return texts;
}

void Fill(TSpread* grid, const std::vector<QString>& texts)
{
    SSSetMaxRows(grid, ROWS);
    size_t i = 0;
    for (int r = 1; r <= ROWS; ++r)
        for (int c = 1; c <= COLS; ++c)
            SSSetData(grid, c, r, texts[i++]);
}

// A shown grid of 1280 × 800 cell pixels, in the looks of the program's sheets.
std::unique_ptr<TSpread> MakeGrid()
{
    BenchApplication("grid_bench");
    auto grid = std::make_unique<TSpread>();
    grid->resize(1280 + grid->verticalScrollBar()->sizeHint().width(),
                 800 + grid->horizontalScrollBar()->sizeHint().height());
    grid->show();
    SSSetMaxCols(grid.get(), COLS);
    CGridCellType type;
    SSSetTypeStaticText(grid.get(), &type, 1 | 8 | SS_STYLE_ELLIPSIS);
    SSSetCellTypeRange(grid.get(), -1, -1, -1, -1, type);
    SSSetBorderRange(grid.get(), -1, -1, -1, -1, SS_BORDER_BOTTOM | SS_BORDER_RIGHT, 1, SS_COLOR_NEUTRAL);
    SSSetFreeze(grid.get(), 2, 2);
    QApplication::processEvents();
    return grid;
}

void BM_FillSheet(benchmark::State& state)
{
    auto grid = MakeGrid();
    const std::vector<QString> texts = Texts();
    for (auto _ : state) {
        state.PauseTiming();
        SSSetMaxRows(grid.get(), 0);
        state.ResumeTiming();
        Fill(grid.get(), texts);
    }
}
BENCHMARK(BM_FillSheet)->Unit(benchmark::kMillisecond);

void PaintOnce(TSpread* grid, QImage& image)
{
    QPainter p(&image);
    const CGridLayout& layout = grid->Layout();
    GridPaint(p, grid->ShownSheet(), layout, grid->PaintSettings(), layout.Client);
}

void BM_PaintScreen(benchmark::State& state)
{
    auto grid = MakeGrid();
    Fill(grid.get(), Texts());
    QImage image(1280, 800, QImage::Format_RGB32);
    for (auto _ : state)
        PaintOnce(grid.get(), image);
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

void BM_PageScroll(benchmark::State& state)
{
    auto grid = MakeGrid();
    Fill(grid.get(), Texts());
    QImage image(1280, 800, QImage::Format_RGB32);
    QScrollBar* bar = grid->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum())
            bar->setValue(bar->minimum());
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        PaintOnce(grid.get(), image);
    }
}
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMillisecond);

// The columns grown to every row's values, as a sheet does after each fill: the texts measured
// at the first fit are known to the looks at the next ones.
void BM_FitColumnsToValues(benchmark::State& state)
{
    auto grid = MakeGrid();
    Fill(grid.get(), Texts());
    for (auto _ : state) {
        state.PauseTiming();
        for (int c = 1; c <= COLS; ++c)
            SSSetColWidthInPixels(grid.get(), c, 10);
        state.ResumeTiming();
        SSFitColsToTexts(grid.get(), 1, COLS, 1, ROWS, 420);
    }
}
BENCHMARK(BM_FitColumnsToValues)->Unit(benchmark::kMillisecond);

} // namespace
