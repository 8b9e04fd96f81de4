#pragma once
// The pressure-maintenance result view shown alone (offscreen) over a small fixture catalogue
// made in code, and FixturePMSource: a selection source whose proposals a test writes kind by
// kind (owned by the source, walked back to front as the engine does), with the dialog's
// membrane offer, the price-index switch and the technical parameters' limits as fields,
// follow-ups that only count their calls, and the real charts and gauge drawn from its input
// (or none, to try a failed drawing). FixturePMGraphs puts them on a real graphs page.
#include "batch/output/dlgpmgraphsoutput.h"
#include "catalogue/accessory.h"
#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/ruledtable.h"
#include "catalogue/vessel.h"
#include "core/table.h"
#include "core/test_support.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "indsel/views/pm/pmresultsource.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "pressure/charts/pmcharts.h"
#include "pressure/charts/pmgauge.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "selection/keldatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>

#include <array>
#include <memory>
#include <vector>

// A plain proposal of a make-up device or refill (the engine's plain kinds).
class PlainPMProposal : public CSelectedPMBase {
public:
    PlainPMProposal() : CSelectedPMBase(eMakeUp) {}
};

class FixturePMSource : public IPMResultSource {
public:
    CPMInputUser* GetInput() override { return withInput ? &input : nullptr; }
    CSelectedPMBase* GetFirstProduct(int kind) override
    {
        cursor[size_t(kind)] = int(lists[size_t(kind)].size()) - 1;
        return At(kind);
    }
    CSelectedPMBase* GetNextProduct(int kind) override
    {
        --cursor[size_t(kind)];
        return At(kind);
    }
    bool HasProducts(int kind) override { return !lists[size_t(kind)].empty(); }
    bool HasRejectedProducts(int kind) override { return rejected[size_t(kind)]; }
    CSelectedPMBase* GetBestProduct(int slot) override { return slot == bestSlot ? best : nullptr; }
    double GetBestRankValue(int slot) override { return slot >= 0 && slot < 4 ? bestRank[size_t(slot)] : 0; }
    double GetPriceIndexBase() override { return indexBase; }
    bool IsPMTypeOffered(const QString& typeID) override
    {
        return typeID != QLatin1String("PMT_EXPVSSLMBR_TAB") || membrane;
    }
    bool IsPriceIndexUsed() override { return priceIndex; }
    int GetMaxInParallel(bool degassers) override { return degassers ? maxDegassers : maxVessels; }
    int SelectUnitVessels(CSelectedPMBase* unit, int kind) override
    {
        (void)unit;
        ++followUps;
        return int(lists[size_t(kind)].size());
    }
    int SelectIntermediateVessels(CSelectedPMBase* vessel) override
    {
        (void)vessel;
        return int(lists[CSelectPMList::eIntermediateVessels].size());
    }
    void SelectSkeloAndBrumo(CSelectedPMBase* chosen, bool degassers) override
    {
        (void)chosen, (void)degassers, ++followUps;
    }
    void SelectBrumoRefills(CSelectedPMBase* makeUp) override { (void)makeUp, ++followUps; }
    QWidget* DrawVesselPressureGraph(CSelectedPMBase* vessel, QWidget* parent) override
    {
        return drawFails ? nullptr : ::DrawVesselPressureGraph(Charts(), vessel, parent);
    }
    // The fixture's units have no working curves: an empty chart stands for theirs.
    QWidget* DrawDravanoChart(CDB_Dromel* unit, double pressure, double flow, QWidget* parent) override
    {
        (void)unit, (void)pressure, (void)flow;
        return drawFails ? nullptr : new QChartView(parent);
    }
    QWidget* DrawMeltiroChart(CDB_Dromel* unit, double pressure, double flow, QWidget* parent) override
    {
        (void)unit, (void)pressure, (void)flow;
        return drawFails ? nullptr : new QChartView(parent);
    }
    QImage DrawPressureGauge(double min, double first, double second, double max) override
    {
        gauge = {min, first, second, max};
        return ::DrawPressureGauge(Charts(), min, first, second, max);
    }

    // Adds a proposal of the class to the kind; the first added is shown first.
    template <class T>
    T* Add(int kind, CData* product, quint32 marks = 0)
    {
        auto p = std::make_unique<T>();
        if (product)
            p->SetProductIDPtr(product->GetIDPtr());
        if (marks)
            p->SetRejected(marks);
        T* raw = p.get();
        auto& list = lists[size_t(kind)];
        list.insert(list.begin(), std::move(p));
        return raw;
    }

    // The proposal shown at the index (0 the first).
    CSelectedPMBase* Shown(int kind, int index)
    {
        auto& list = lists[size_t(kind)];
        return list[list.size() - 1 - size_t(index)].get();
    }

    CPMInputUser input;
    bool withInput = true;
    bool membrane = true;
    bool priceIndex = false;
    int maxVessels = 2;
    int maxDegassers = 1;
    int bestSlot = -1;
    CSelectedPMBase* best = nullptr;
    std::array<double, 4> bestRank{};
    double indexBase = 0;
    int followUps = 0;
    bool drawFails = false;
    // The gauge's pressures of the last drawing: min, first and second needle, max.
    std::array<double, 4> gauge{};
    std::array<bool, CSelectPMList::eListCount> rejected{};
    std::array<std::vector<std::unique_ptr<CSelectedPMBase>>, CSelectPMList::eListCount> lists;

private:
    // The charts read the input through a selection list.
    CSelectPMList& Charts()
    {
        m_Charts.GetpInputUser()->CopyFrom(input);
        return m_Charts;
    }
    CSelectedPMBase* At(int kind)
    {
        const int i = cursor[size_t(kind)];
        return i >= 0 && i < int(lists[size_t(kind)].size()) ? lists[size_t(kind)][size_t(i)].get() : nullptr;
    }
    std::array<int, CSelectPMList::eListCount> cursor{};
    CSelectPMList m_Charts;
};

// The real graphs page, counting how often the view empties it.
class FixturePMGraphs : public IPMGraphsOutput {
public:
    FixturePMGraphs() { page.OnInitDialog(); }
    void ClearData() override { ++clears, page.ClearData(false, -1); }
    int GetRequiredHeight() override { return page.GetRequiredHeight(); }
    bool AddChart(QWidget* chart) override { return page.AddChart(qobject_cast<QChartView*>(chart)); }
    bool AddBitmap(const QPixmap& bitmap) override { return page.AddBitmap(bitmap); }
    CDlgPMGraphsOutput page;
    int clears = 0;
};

class PMViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        ASSERT_TRUE(catalogue.Init());
        m_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(&catalogue);
        // The frame tests load the texts once for the process: they stay as they were found.
        m_bLoadedTexts = GetRcTab().GetTexts().empty();
        if (m_bLoadedTexts)
            GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        CreateUnitDB().ResetDefaultUnits();
        table = AddTable("PM_FIXTURE_TAB");
        CPMInputUser& in = source.input;
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_ALL_TAB"));
        in.SetMinTemperature(10);
        in.SetMaxTemperature(80);
        in.SetReturnTemperature(60);
        view = std::make_unique<CRViewSSelPM>();
        view->resize(1400, 900);
        view->show();
        view->SetSource(&source);
        view->SetGraphsOutput(&graphs);
    }
    void TearDown() override
    {
        view.reset();
        if (m_bLoadedTexts)
            GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
        CreateUnitDB().ResetDefaultUnits();
        SetCatalogueDatabase(m_pPrevious);
    }

    CTable* AddTable(const char* ID)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CTable"), QLatin1String(ID)));
        catalogue.GetpRootTable()->Insert(ref);
        return static_cast<CTable*>(ref.MP);
    }
    template <class T>
    T* Make(const char* className, const QString& ID, const QString& name)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QLatin1String(className), ID));
        table->Insert(ref);
        auto* p = static_cast<T*>(ref.MP);
        p->SetName(name);
        p->SetTmin(-10);
        p->SetTmax(110);
        p->SetPmax(600000);
        return p;
    }
    // A vessel "V<n>" of n x 10 l.
    CDB_Vessel* Vessel(int n)
    {
        auto* v = Make<CDB_Vessel>("CDB_Vessel", QStringLiteral("PMV_%1").arg(n), QStringLiteral("V%1").arg(n));
        v->m_dNominalVolume = n * 0.01;
        return v;
    }
    CDB_Dromel* Unit(const QString& name)
    {
        return Make<CDB_Dromel>("CDB_Dromel", QStringLiteral("PMU_") + name, name);
    }
    CDB_DromelBrumoSkelo* Device(const QString& name)
    {
        return Make<CDB_DromelBrumoSkelo>("CDB_DromelBrumoSkelo", QStringLiteral("PMD_") + name, name);
    }
    // The accessory group ID of the product: its accessories "A<name>" in that order.
    CDB_RuledTable* Accessories(CDB_Product* product, const char* ID, const QStringList& names)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_RuledTable"), QLatin1String(ID)));
        catalogue.GetpRootTable()->Insert(ref);
        auto* group = static_cast<CDB_RuledTable*>(ref.MP);
        for (const QString& name : names) {
            IDPTR accessory = catalogue.Get(QStringLiteral("PMA_") + name);
            if (!accessory.MP) {
                EXPECT_TRUE(catalogue.CreateObject(accessory, QStringLiteral("CDB_Accessory"), QStringLiteral("PMA_") + name));
                table->Insert(accessory);
                static_cast<CDB_Accessory*>(accessory.MP)->SetName(QStringLiteral("A") + name);
                static_cast<CDB_Accessory*>(accessory.MP)->SetDescription(QStringLiteral("About A") + name);
            }
            group->Insert(accessory, false);
        }
        product->SetAccessGroupID(QLatin1String(ID));
        return group;
    }
    // The article's price in the catalogue's price list, made anew with every price given.
    void AddPrice(const char* artNum, double price)
    {
        m_Prices += QStringLiteral("%1\\%2\n").arg(QLatin1String(artNum)).arg(price);
        if (IDPTR old = catalogue.Get(QStringLiteral("PRICE_LIST")); old.MP)
            catalogue.DeleteObject(old, true);
        CBinIStream in(Utf16File(QStringLiteral("new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE\n{\n") + m_Prices
                                 + QStringLiteral("}\nEND\n")));
        int counter = 0;
        ASSERT_EQ(catalogue.ReadTextObjects(in, counter), QStringLiteral("END"));
    }
    // A set of the two products, as a water-treatment combination names it.
    CDB_Set* Set(const char* ID, const QString& firstID, const QString& secondID)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Set"), QLatin1String(ID)));
        table->Insert(ref);
        auto* set = static_cast<CDB_Set*>(ref.MP);
        set->SetKeyValue(QStringLiteral("CDB_Set::FirstID=") + firstID);
        set->SetKeyValue(QStringLiteral("CDB_Set::SecondID=") + secondID);
        return set;
    }
    // n proposals of each main kind: vessels, membrane vessels, compressor and pump units.
    void FourSolutions(int n)
    {
        for (int i = 1; i <= n; ++i) {
            source.Add<CSelectedVssl>(CSelectPMList::eVessels, Vessel(i))->SetNbreOfVssl(1);
            source.Add<CSelectedVssl>(CSelectPMList::eVesselsMembrane, Vessel(100 + i))->SetNbreOfVssl(1);
            source.Add<CSelectedDravano>(CSelectPMList::eCompressorUnits, Unit(QStringLiteral("C%1").arg(i)));
            source.Add<CSelectedMeltiro>(CSelectPMList::ePumpUnits, Unit(QStringLiteral("P%1").arg(i)));
        }
    }
    void SetType(const char* type) { source.input.SetPressureMaintenanceTypeID(QLatin1String(type)); }

    // The sheet ids in display order.
    QList<int> Ids() const { return view->Sheets().GetDisplayOrder(); }
    CSheetDescription* Sheet(int id) { return view->Sheets().GetSheetDescription(id); }
    CSSheet* Grid(int id) { return Sheet(id) ? Sheet(id)->GetSSheetPointer() : nullptr; }
    int Row(int id, int index) { return CRViewSSelSS::ProductRowOf(Sheet(id), index); }
    QString Tip(int id, int col, int row)
    {
        qint16 mode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        return view->OnTextTipFetch(Sheet(id), col, row, &mode, &width, &text, request) ? text : QString();
    }

    CKelDatabase catalogue;
    CTable* table = nullptr;
    FixturePMSource source;
    FixturePMGraphs graphs;
    std::unique_ptr<CRViewSSelPM> view;

private:
    QString m_Prices;
    CDataBase* m_pPrevious = nullptr;
    bool m_bLoadedTexts = false;
};
