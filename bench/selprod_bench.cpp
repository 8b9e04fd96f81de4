// The workbook writer over the program's grid: a grid of 5 sheets of 2000 rows × 20 columns,
// texts and integers, a few looks, written as a workbook. Goal: under 1.5 s.

#include "platform/ui/ssgrid.h"
#include "selprod/grid/gridworkbook.h"
#include "ui/ssheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int SHEETS = 5;
constexpr int ROWS = 2000;
constexpr int COLS = 20;

QApplication& App()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "selprod_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::unique_ptr<CSSheet> MakeGrid()
{
    App();
    auto grid = std::make_unique<CSSheet>();
    grid->Create(0, QRect(0, 0, 800, 600), nullptr, 1);
    SSSetSheetCount(grid.get(), SHEETS);
    for (int s = 1; s <= SHEETS; ++s) {
        SSSetSheet(grid.get(), s);
        SSSetMaxCols(grid.get(), COLS);
        SSSetMaxRows(grid.get(), ROWS);
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLS; ++c)
                SSSetData(grid.get(), c, r, c % 2 ? QString::number(r * c) : QStringLiteral("DN %1 valve").arg(r % 50));
        // Alternate row colours and a bordered header, as the program's lists have.
        SSSetBorderRange(grid.get(), 1, 1, COLS, 1, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0);
        for (int r = 2; r <= ROWS; r += 2)
            SSSetColorRange(grid.get(), 1, r, COLS, r, 0xF0F0F0, 0);
    }
    return grid;
}

void BM_WriteWorkbook(benchmark::State& state)
{
    const std::unique_ptr<CSSheet> grid = MakeGrid();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    CGridWorkbookWriter writer;
    for (auto _ : state)
        if (!writer.WriteBook(*grid, path, 0))
            state.SkipWithError("the workbook was not written");
    state.counters["cells"] = double(SHEETS) * ROWS * COLS;
}
BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
