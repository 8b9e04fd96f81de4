// The balancing-valve dialog's Suggest on the compiled shipped catalogue, from the button to the
// filled result list: the candidate query of the criteria combos ("RVTYPE_BV", all others), the
// pipe suggestion on the steel series, SelectBv and the list's rows. Goal: under 10 ms per press
// over 0.05 to 50 m3/h.
// The balancing-valve view alone: 100 fixture suggestions of the BVT valves filled into the valve
// sheet and painted (goal: at most 7 ms), and a click on a valve row that builds its accessory sheet (goal:
// under 30 ms).
// The control-valve sheets: choosing a valve whose actuator group holds 40 electric actuators
// builds its actuator sheet (the three passes over the candidates, a row each) and its adapter
// sheet. Goal: under 50 ms per choice.
// The criteria cascade of the PICV dialog: PrepareProducts reading the shipped PICVs and their
// actuator groups (goal: under 20 ms), and the refill of the six combos below the type after a
// type change, from the cached trees (goal: under 2 ms).
// The pressure-maintenance view: four solutions of 25 fixture proposals each (vessels, membrane
// vessels, compressor and pump units) filled in by its Suggest. Goal: under 200 ms.

#include "bench_app.h"
#include "shipped_selection.h"

#include "app/selectiontab.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/product.h"
#include "catalogue/dromel.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/vessel.h"
#include "core/table.h"
#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "indsel/views/pm/pmresultsource.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "indsel/views/rviewsselbcv.h"
#include "indsel/views/rviewsselbv.h"
#include "selection/selectlist.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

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
    BenchApplication("indsel_bench");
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

// A list of the BVT valves in turn, n suggestions, the first the best, over the steel pipes at
// 1 m3/h.
class BenchFixtureList : public CSelectList {
public:
    BenchFixtureList(Shipped& s, int n) : CSelectList(&s.water)
    {
        SelectPipes(s.series, nullptr, 1.0 / 3600.0);
        CSortedList candidates;
        s.db.GetBvList(&candidates, QStringLiteral("RVTYPE_BV"), QString(), QString(), QString(), QString(), 1, 0,
                       INT_MAX, 0, false);
        std::vector<CDB_KelProduct*> valves;
        QString text;
        void* data = nullptr;
        for (bool more = candidates.GetFirst(text, data); more; more = candidates.GetNext(text, data))
            if (auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data)))
                valves.push_back(p);
        for (int i = 0; i < n && !valves.empty(); ++i) {
            auto* v = new CSelectedValve;
            v->Init(valves[size_t(i) % valves.size()]->GetIDPtr());
            if (i == 0)
                v->SetFlag(CSelectedBase::eBest, true);
            v->SetDp(3000.0);
            v->SetSetting(2.5);
            m_mapSelected.emplace(double(n - i), v);
        }
    }
};

void BM_FillHundredSuggestions(benchmark::State& state)
{
    BenchApplication("indsel_bench");
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    BenchFixtureList list(s, 100);
    CRViewSSelBv view;
    view.resize(1100, 700);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.Suggest(&list, nullptr, false, false);
        PaintNow(view);
    }
    state.counters["rows"] = double(view.GetNames().size());
    if (view.GetNames().size() != 100)
        state.SkipWithError("the view did not show the hundred suggestions");
}
BENCHMARK(BM_FillHundredSuggestions)->Unit(benchmark::kMillisecond);

// One iteration picks the first row (its accessory sheet built) and unpicks it again; the time
// of one click is half of it. While it runs, the valves take the general valve accessories, the
// larger set, in place of their own.
void BM_RowClickWithAccessories(benchmark::State& state)
{
    BenchApplication("indsel_bench");
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    BenchFixtureList list(s, 10);
    std::vector<std::pair<CDB_Product*, QString>> saved;
    for (const auto& [key, suggestion] : list.GetSelected()) {
        (void)key;
        if (auto* p = dynamic_cast<CDB_Product*>(suggestion->GetIDPtr().MP)) {
            saved.emplace_back(p, p->GetAccessGroupID());
            p->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
        }
    }
    CRViewSSelBv view;
    view.resize(1100, 700);
    view.Suggest(&list, nullptr, false, false);
    for (auto _ : state) {
        view.SelectRow(0);
        view.SelectRow(0);
    }
    view.SelectRow(0);
    state.counters["accessories"] = double(view.GetCheckboxes().size());
    view.Reset();
    for (auto& [product, group] : saved)
        product->SetAccessGroupID(group);
}
BENCHMARK(BM_RowClickWithAccessories)->Unit(benchmark::kMillisecond);

// One suggestion of the valve at 3 kPa over the steel pipes at 1 m3/h.
class BenchCtrlList : public CSelectList {
public:
    BenchCtrlList(Shipped& s, CDB_ControlValve* valve) : CSelectList(&s.water)
    {
        SelectPipes(s.series, nullptr, 1.0 / 3600.0);
        auto* v = new CSelectedValve;
        v->Init(valve->GetIDPtr());
        v->SetDp(3000.0);
        m_mapSelected.emplace(1.0, v);
    }
};

// One iteration chooses the valve (its actuator and adapter sheets built) and releases it; the
// release only drops the sheets. The valve's group is a bench table of 40 copies of the 0-10 V
// actuator, which the view's criteria (none given) admit with the relaxed signal, so every pass
// up to the second runs over all of them.
void BM_ChooseValveWithFortyActuators(benchmark::State& state)
{
    BenchApplication("indsel_bench");
    Shipped& s = Catalogue();
    auto* valve = s.ok ? dynamic_cast<CDB_ControlValve*>(s.db.Get(QStringLiteral("CV_KV2_15_04")).MP) : nullptr;
    auto* model = s.ok ? dynamic_cast<CDB_ElectroActuator*>(s.db.Get(QStringLiteral("EML_S24_P")).MP) : nullptr;
    if (!valve || !model) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    static CTable* group = nullptr;
    if (!group) {
        group = dynamic_cast<CTable*>(s.db.MakeObject(QStringLiteral("CTable"), QStringLiteral("BENCH_ACTGRP")));
        for (int i = 0; group && i < 40; ++i)
            if (CData* copy = s.db.MakeObject(QStringLiteral("CDB_ElectroActuator"),
                                              QStringLiteral("BENCH_ACT_%1").arg(i))) {
                model->Copy(copy);
                group->Insert(copy->GetIDPtr());
            }
    }
    if (!group) {
        state.SkipWithError("the bench actuator group could not be made");
        return;
    }
    const QString was = valve->GetActuatorGroupID();
    valve->SetActuatorGroupID(group->GetID());
    BenchCtrlList list(s, valve);
    CRViewSSelBCv view;
    view.resize(1100, 700);
    view.Suggest(&list, nullptr, false, false);
    for (auto _ : state) {
        view.SelectRow(0);
        view.SelectRow(-1);
    }
    view.SelectRow(0);
    state.counters["actuators"] = double(view.GetActuatorNames().size());
    view.Reset();
    valve->SetActuatorGroupID(was);
}
BENCHMARK(BM_ChooseValveWithFortyActuators)->Unit(benchmark::kMillisecond);

// A combo that only keeps its items, as the cascade fills it.
struct BenchCriteriaCombo : ICriteriaCombo {
    std::vector<std::pair<QString, int>> items;
    int current = -1;
    void ClearItems() override { items.clear(), current = -1; }
    void AppendItem(const QString& text, int data) override { items.emplace_back(text, data); }
    int ItemCount() const override { return int(items.size()); }
    int CurrentItem() const override { return current; }
    void SetCurrentItem(int index) override { current = index; }
    int ItemDataAt(int index) const override { return index >= 0 && index < ItemCount() ? items[index].second : -1; }
    void EnableCombo(bool) override {}
};

void BM_PicvCascadePrepareProducts(benchmark::State& state)
{
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    CDlgSelComboHelperPIBCV cascade(0);
    BenchCriteriaCombo type;
    for (auto _ : state) {
        cascade.PrepareProducts();
        cascade.FillComboType(&type, 0, QString());
    }
    state.counters["types"] = type.ItemCount();
}
BENCHMARK(BM_PicvCascadePrepareProducts)->Unit(benchmark::kMillisecond);

void BM_PicvCascadeTypeChangeRefill(benchmark::State& state)
{
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    CDlgSelComboHelperPIBCV cascade(0);
    BenchCriteriaCombo combos[7];
    cascade.PrepareProducts();
    cascade.FillComboType(&combos[0], 0, QString());
    int families = 0;
    for (auto _ : state) {
        cascade.SaveSelection(&combos[0]);
        cascade.FillComboCtrlType(&combos[1], 0, CDlgSelComboHelperBase::kNoCtrlType);
        cascade.FillComboFamily(&combos[2], 0, QString());
        cascade.FillComboBodyMaterial(&combos[3], 0, QString());
        cascade.FillComboConnect(&combos[4], 0, QString());
        cascade.FillComboVersion(&combos[5], 0, QString());
        cascade.FillComboPN(&combos[6], 0, QString());
        families = combos[2].ItemCount();
        benchmark::DoNotOptimize(families);
    }
    state.counters["families"] = families;
}
BENCHMARK(BM_PicvCascadeTypeChangeRefill)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The four solutions' proposals, made once in a catalogue of their own, walked back to front.
class BenchPMSource : public IPMResultSource {
public:
    explicit BenchPMSource(int n)
    {
        RegisterCatalogueClasses();
        m_DB.Init();
        IDPTR tab;
        m_DB.CreateObject(tab, QStringLiteral("CTable"), QStringLiteral("PM_BENCH_TAB"));
        m_DB.GetpRootTable()->Insert(tab);
        m_Input.SetPressureMaintenanceTypeID(QStringLiteral("PMT_ALL_TAB"));
        for (int i = 0; i < n; ++i)
            for (int kind : {CSelectPMList::eVessels, CSelectPMList::eVesselsMembrane, CSelectPMList::eCompressorUnits,
                             CSelectPMList::ePumpUnits}) {
                const bool vessel = kind < 2;
                IDPTR ref;
                m_DB.CreateObject(ref, QLatin1String(vessel ? "CDB_Vessel" : "CDB_Dromel"),
                                  QStringLiteral("PMB_%1_%2").arg(kind).arg(i));
                static_cast<CTable*>(tab.MP)->Insert(ref);
                static_cast<CDB_Product*>(ref.MP)->SetName(QStringLiteral("PM %1").arg(i));
                std::unique_ptr<CSelectedPMBase> p;
                if (vessel) {
                    auto v = std::make_unique<CSelectedVssl>();
                    v->SetNbreOfVssl(1 + i % 3);
                    p = std::move(v);
                } else if (kind == CSelectPMList::eCompressorUnits) {
                    p = std::make_unique<CSelectedDravano>();
                } else {
                    p = std::make_unique<CSelectedMeltiro>();
                }
                p->SetProductIDPtr(ref.MP->GetIDPtr());
                if (i % 4 == 3)
                    p->SetRejected(CSelectedPMBase::eNotPriority);
                m_Lists[size_t(kind)].push_back(std::move(p));
            }
    }
    CPMInputUser* GetInput() override { return &m_Input; }
    CSelectedPMBase* GetFirstProduct(int kind) override
    {
        m_Cursor[size_t(kind)] = int(m_Lists[size_t(kind)].size()) - 1;
        return At(kind);
    }
    CSelectedPMBase* GetNextProduct(int kind) override
    {
        --m_Cursor[size_t(kind)];
        return At(kind);
    }
    bool HasProducts(int kind) override { return !m_Lists[size_t(kind)].empty(); }
    bool HasRejectedProducts(int) override { return true; }
    CSelectedPMBase* GetBestProduct(int) override { return nullptr; }
    double GetBestRankValue(int) override { return 0; }
    bool IsPMTypeOffered(const QString&) override { return true; }
    bool IsPriceIndexUsed() override { return true; }
    double GetPriceIndexBase() override { return 100; }
    int GetMaxInParallel(bool) override { return 2; }
    int SelectUnitVessels(CSelectedPMBase*, int) override { return 0; }
    int SelectIntermediateVessels(CSelectedPMBase*) override { return 0; }
    void SelectSkeloAndBrumo(CSelectedPMBase*, bool) override {}
    void SelectBrumoRefills(CSelectedPMBase*) override {}
    // The fill is timed without graphs: nothing is chosen.
    QWidget* DrawVesselPressureGraph(CSelectedPMBase*, QWidget*) override { return nullptr; }
    QWidget* DrawDravanoChart(CDB_Dromel*, double, double, QWidget*) override { return nullptr; }
    QWidget* DrawMeltiroChart(CDB_Dromel*, double, double, QWidget*) override { return nullptr; }
    QImage DrawPressureGauge(double, double, double, double) override { return {}; }

private:
    CSelectedPMBase* At(int kind)
    {
        const int i = m_Cursor[size_t(kind)];
        return i >= 0 ? m_Lists[size_t(kind)][size_t(i)].get() : nullptr;
    }
    CKelDatabase m_DB;
    CPMInputUser m_Input;
    std::array<std::vector<std::unique_ptr<CSelectedPMBase>>, CSelectPMList::eListCount> m_Lists;
    std::array<int, CSelectPMList::eListCount> m_Cursor{};
};

void BM_FillFourPMSolutions(benchmark::State& state)
{
    BenchApplication("indsel_bench");
    BenchPMSource source(25);
    CRViewSSelPM view;
    view.resize(1400, 900);
    view.SetSource(&source);
    for (auto _ : state) {
        view.Suggest(nullptr, false);
        benchmark::DoNotOptimize(view.Sheets().GetCount());
    }
    state.counters["sheets"] = double(view.Sheets().GetCount());
}
BENCHMARK(BM_FillFourPMSolutions)->Unit(benchmark::kMillisecond);

} // namespace

