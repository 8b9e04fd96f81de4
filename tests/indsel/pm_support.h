#pragma once
// The pressure-maintenance result view shown alone (offscreen) over a small fixture catalogue
// made in code, and FixturePMSource: a selection source whose proposals a test writes kind by
// kind (owned by the source, walked back to front as the engine does), with the dialog's
// membrane offer, the price-index switch and the technical parameters' limits as fields, and
// follow-ups that only count their calls.
#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/vessel.h"
#include "core/table.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "indsel/views/pm/pmresultsource.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "project/registerproject.h"
#include "selection/keldatabase.h"

#include <gtest/gtest.h>

#include <QApplication>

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
    void SelectSkeloAndBrumo(CSelectedPMBase* chosen) override { (void)chosen, ++followUps; }
    void SelectBrumoRefills(CSelectedPMBase* makeUp) override { (void)makeUp, ++followUps; }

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
    int followUps = 0;
    std::array<bool, CSelectPMList::eListCount> rejected{};
    std::array<std::vector<std::unique_ptr<CSelectedPMBase>>, CSelectPMList::eListCount> lists;

private:
    CSelectedPMBase* At(int kind)
    {
        const int i = cursor[size_t(kind)];
        return i >= 0 && i < int(lists[size_t(kind)].size()) ? lists[size_t(kind)][size_t(i)].get() : nullptr;
    }
    std::array<int, CSelectPMList::eListCount> cursor{};
};

// Counts how often the view empties the graphs.
class FixturePMGraphs : public IPMGraphsOutput {
public:
    void ClearData() override { ++clears; }
    int GetRequiredHeight() override { return 120; }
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
    CDataBase* m_pPrevious = nullptr;
    bool m_bLoadedTexts = false;
};
