// An output grid of the tools pane offscreen: 2,000 rows of 12 columns written between
// BlockOutput and ReleaseOutput, shown and painted once at the release (goal: at most 300 ms); 5,000
// rows of 6 fields pasted as text into a batch-like grid with its empty input row and painted (goal:
// at most 500 ms).

#include "bench_app.h"
#include "batch/output/dlgoutputspreadcontainer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using namespace DlgOutputHelper;

namespace {

constexpr int ROWS = 2000;
constexpr int COLS = 12;

// A shown container with a margin row, one title row over two groups and one header row;
// every third column holds numbers, the others texts.
std::unique_ptr<CDlgOutputSpreadContainer> MakeContainer()
{
    BenchApplication("output_bench");
    auto container = std::make_unique<CDlgOutputSpreadContainer>(1);
    container->resize(1200, 700);
    container->show();
    for (int id = 0; id < COLS; ++id) {
        CColumnDef def(id % 3 == 2 ? CK_NUMBER : CK_TEXT, 10.0, 0, id < COLS / 2 ? 0 : 1, false, true, true, true,
                       false, false, false, false, false);
        container->AddHeaderColumn(id, def);
        container->AddDataColumn(id, def);
    }
    container->SetHeaderRowCount(1);
    for (int id = 0; id < COLS; ++id)
        container->SetHeaderText(id, 1, QStringLiteral("Column %1").arg(id), -1.0, true);
    container->AddTopMarginRow(-1.0);
    CColumnDef group;
    container->AddGroupTitle(0, 0, group, QStringLiteral("Input"));
    container->AddGroupTitle(0, 1, group, QStringLiteral("Output"));
    QApplication::processEvents();
    return container;
}

void BM_BlockedRows(benchmark::State& state)
{
    CMessageBase message;
    for (auto _ : state) {
        state.PauseTiming();
        auto container = MakeContainer();
        state.ResumeTiming();
        container->BlockOutput();
        for (int r = 0; r < ROWS; ++r) {
            message.Clear();
            for (int id = 0; id < COLS; ++id) {
                if (id % 3 == 2)
                    message.SetNumber(id, r * 0.001 + id, 0, -1, -1, true);
                else
                    message.SetText(id, QStringLiteral("Row %1 col %2").arg(r).arg(id), true);
            }
            container->AddMessageRow(&message, nullptr, -1, false);
        }
        container->ReleaseOutput();
        PaintNow(*container);
        benchmark::DoNotOptimize(container->GetRowCount());
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BlockedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Six pastable input columns, the empty input row, no data row yet.
std::unique_ptr<CDlgOutputSpreadContainer> MakeInputContainer()
{
    BenchApplication("output_bench");
    auto container = std::make_unique<CDlgOutputSpreadContainer>(11);
    container->resize(1200, 700);
    container->show();
    for (int id = 1; id <= 6; ++id) {
        CColumnDef def(id >= 4 ? CK_NUMBER : CK_TEXT, 10.0, -1, -1, false, true, true, true, true, false, true, true,
                       true);
        container->AddHeaderColumn(id, def);
        container->AddDataColumn(id, def);
        container->SetHeaderText(id, 1, QStringLiteral("Input %1").arg(id), -1.0, false);
    }
    container->SetHeaderRowCount(1);
    container->SetEmptyRowAtEnd(true);
    QApplication::processEvents();
    return container;
}

void BM_PasteRows(benchmark::State& state)
{
    constexpr int PASTED_ROWS = 5000;
    QString text;
    for (int r = 0; r < PASTED_ROWS; ++r)
        text += QStringLiteral("Ref %1\tRoom %1\tLevel 2\t%2\t12.5\t\r\n").arg(r).arg(0.1 + r * 0.01);
    for (auto _ : state) {
        state.PauseTiming();
        auto container = MakeInputContainer();
        state.ResumeTiming();
        const int status = container->PasteText(text, 1, 1);
        PaintNow(*container);
        state.PauseTiming();
        if (status != 0 || container->GetRowCount() != PASTED_ROWS)
            state.SkipWithError("the paste failed");
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
