// The balancing-valve dialog's Suggest on the compiled shipped catalogue, from the button to the
// filled result list: the candidate query of the criteria combos ("RVTYPE_BV", all others), the
// pipe suggestion on the steel series, SelectBv and the list's rows. Goal: under 10 ms per press
// over 0.05 to 50 m3/h.

#include "shipped_selection.h"

#include "app/selectiontab.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/views/rviewsselbv.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "indsel_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The tab as the frame would have it: the balancing-valve dialog shown.
class ShownBvTab : public ISelectionTab {
public:
    int ShowProductCategory(int) override { return CRViewSSelBv::kRightViewIndex; }
    void SetApplicationType(int) override {}
    int GetCurrentDialogKey() const override { return CDlgIndSelBv::kKind; }
};

// The dialog without a frame: the bench's view and the steel series stand for the frame's.
class BenchBvDialog : public CDlgIndSelBv {
public:
    BenchBvDialog(CRViewSSelBv* view, CTable* series) : m_pView(view), m_pSeries(series) {}
    CRViewSSelSS* GetLinkedRView() const override { return m_pView; }
    IDPTR GetPipeSeriesIDPtr() const override { return m_pSeries ? m_pSeries->GetIDPtr() : IDPTR(); }
    IDPTR GetPipeSizeIDPtr() const override { return IDPTR(); }

private:
    CRViewSSelBv* m_pView;
    CTable* m_pSeries;
};

// Argument: the flow in 10^-2 m3/h.
void BM_SuggestToFilledList(benchmark::State& state)
{
    App();
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShownBvTab tab;
    SetSelectionTab(&tab);
    CRViewSSelBv view;
    BenchBvDialog dlg(&view, s.series);
    dlg.show();
    dlg.OnNewDocument(0, 0);
    dlg.SetFlow(double(state.range(0)) / 100.0 / 3600.0);
    QPushButton* suggest = dlg.GetpButtonSuggest();
    int rows = 0;
    for (auto _ : state) {
        suggest->click();
        rows = int(view.GetNames().size());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    SetSelectionTab(nullptr);
}
BENCHMARK(BM_SuggestToFilledList)->Arg(5)->Arg(100)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
