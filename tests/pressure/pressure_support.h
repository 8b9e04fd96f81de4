#pragma once
// Helpers of the pressure-maintenance engine tests: the shipped fluids as the catalogue (the
// water's expansion and vapour pressure come from its table), a new project whose technical
// parameters a test may change, and the input model installed for the stored selections; for the
// product selection a small fixture catalogue made in code, or the shipped catalogue compiled
// once per suite, and the shipped English texts.

#include "project/project_support.h"

#include "catalogue/curves.h"
#include "catalogue/dromel.h"
#include "catalogue/refill.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "helpers/shippedcopy.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/registerpressure.h"
#include "pressure/select/selectpmlist.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <gtest/gtest.h>

class PressureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        ASSERT_TRUE(catalogue.Init());
        const QString fluids = ReadFile(TV_CATALOGUE_MASTER("Keldb/20-fluids.txt"));
        ASSERT_FALSE(fluids.isEmpty());
        ReadMain(catalogue, fluids);
        SetCatalogueDatabase(&catalogue);
        NewProject(project);
        SetProjectDatabase(&project);
        RegisterPressureEngine();
    }
    void TearDown() override
    {
        SetPMInputUserFactory(nullptr);
        SetProjectDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
    }

    CDS_TechnicalParameter* TechParams() { return CKelDatastruct::GetpTechParams(&project); }

    // A heating input under the norm, water at 20 degC.
    static CPMInputUser Heating(const char* norm)
    {
        CPMInputUser in;
        in.SetNormID(QString::fromLatin1(norm));
        return in;
    }

    CKelDatabase catalogue;
    CKelDatastruct project;
};

// The selection over a fixture catalogue: tables, vessel types and labelled fictional vessels
// added by the test, and a heating input of PF 3.5 (psv 3 bar, p0 1.5 bar) for 1 m3 at 80 degC.
class PMSelectTest : public PressureTest {
protected:
    void SetUp() override
    {
        PressureTest::SetUp();
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        vessels = AddTable("VSSL_TAB");
        types = AddTable("VSSLTYPE_TAB");
        plainTypes = AddTable("PMT_EXPVSSL_TAB", true);
        CPMInputUser& in = *list.GetpInputUser();
        in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_EXPVSSL_TAB"));
        CWaterChar hot;
        hot.UpdateFluidProps(80);
        in.SetFluid(hot);
        in.SetMaxTemperature(80);
        in.SetMinTemperature(10);
        in.SetReturnTemperature(60);
        in.SetSystemVolume(1);
        in.SetSafetyValveResponsePressure(300000);
        in.SetNPSH(150000);
    }
    void TearDown() override
    {
        list.Clean();
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
        PressureTest::TearDown();
    }

    CTable* AddTable(const char* ID, bool ordered = false)
    {
        IDPTR ref;
        const QLatin1String className(ordered ? "CTableOrdered" : "CTable");
        EXPECT_TRUE(catalogue.CreateObject(ref, className, QLatin1String(ID)));
        catalogue.GetpRootTable()->Insert(ref);
        return static_cast<CTable*>(ref.MP);
    }
    // A vessel type of the sort number, listed as a plain-vessel type when asked.
    void AddType(const char* ID, int sortNumber, bool plain = true)
    {
        IDPTR ref;
        ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), QLatin1String(ID)));
        static_cast<CDB_StringID*>(ref.MP)->SetID1(QString::number(sortNumber));
        types->Insert(ref);
        if (plain)
            plainTypes->Insert(ref, false);
    }
    // A vessel 0.5 m high, 0.4 m wide, for 110 degC down to -10 degC.
    CDB_Vessel* AddVessel(const char* ID, const char* type, double volume, double pmax = 600000, int flags = 1)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Vessel"), QLatin1String(ID)));
        auto* v = static_cast<CDB_Vessel*>(ref.MP);
        v->SetTypeID(QLatin1String(type));
        v->m_dNominalVolume = volume;
        v->SetPmax(pmax);
        v->SetTmax(110);
        v->SetTmin(-10);
        v->m_iCompatibilityFlags = flags;
        v->m_dHeight = 0.5;
        v->m_dDiameter = 0.4;
        vessels->Insert(ref);
        return v;
    }
    // The volume the plain vessels are sized for, PF x Vn, m3.
    double Needed()
    {
        CPMInputUser& in = *list.GetpInputUser();
        in.Compute();
        return in.GetPressureFactor(false) * in.GetNominalVolume();
    }
    // The product IDs of a list, front to back.
    QStringList IDsOf(int index, bool rejected = false)
    {
        QStringList IDs;
        for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, rejected); p;
             p = list.GetNextProductInOrder(index, rejected))
            IDs << p->GetProductIDPtr().ID;
        return IDs;
    }
    static QString Text(int id) { return GetRcTab().GetText(id); }

    CSelectPMList list;
    CTable* vessels = nullptr;
    CTable* types = nullptr;
    CTable* plainTypes = nullptr;
};

// The units over the fixture catalogue: unit types and families with their sort numbers, curves
// and labelled fictional units added by the test, and qN and pman of the input for 100 kW.
class PMUnitTest : public PMSelectTest {
protected:
    void SetUp() override
    {
        PMSelectTest::SetUp();
        units = AddTable("DROMEL_TAB");
        AddTable("PMCURVE_TAB");
        AddTable("DROMELTYPE_TAB");
        AddTable("DROMELFAM_TAB");
        AddTable("PMT_WITHCOMPRESS_TAB");
        AddTable("PMT_WITHPUMP_TAB");
        for (auto [ID, n] : {std::pair{"DROMELTYPE_DRAVANO", 1}, {"DROMELTYPE_MELTIRO_T", 2}, {"DROMELTYPE_MELTIRO_MQ", 3}})
            AddEntry("DROMELTYPE_TAB", ID, n);
        for (auto [ID, n] : {std::pair{"DROMELFAM_DRAVANO_C", 1}, {"DROMELFAM_DRAVANO_RQW", 2}, {"DROMELFAM_DRAVANO_RY", 3},
                             {"DROMELFAM_MELTIRO_T", 4}, {"DROMELFAM_MELTIRO_MQ", 5}})
            AddEntry("DROMELFAM_TAB", ID, n);
        CPMInputUser& in = *list.GetpInputUser();
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHCOMPRESS_TAB"));
        in.SetInstalledPower(100000);
        in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_NONE"));
        in.Compute();
        qN = in.ComputeEqualizationFlow();
        pman = in.GetTargetPressure(CDB_Dromel::kCompressor);
        ASSERT_GT(qN, 0.0);
        ASSERT_GT(pman, 0.0);
    }

    void AddEntry(const char* table, const char* ID, int sortNumber)
    {
        IDPTR ref;
        ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), QLatin1String(ID)));
        static_cast<CDB_StringID*>(ref.MP)->SetID1(QString::number(sortNumber));
        static_cast<CTable*>(catalogue.Get(QLatin1String(table)).MP)->Insert(ref);
    }
    // A working curve over 0 .. qNmax with its pressure range; points (flow, upper[, lower]).
    void AddCurve(const char* ID, double qNmax, double pmin, double pmax, const std::vector<std::vector<double>>& points)
    {
        const auto n = [](double v) { return QString::number(v, 'g', 17); };
        QString text = QStringLiteral("new:CDB_DromelCurve(%1)->PMCURVE_TAB\n{\n{\n%2\n").arg(QLatin1String(ID)).arg(points[0].size() - 1);
        for (const auto& p : points) {
            QStringList values;
            for (double v : p)
                values << n(v);
            text += values.join(u'\\') + u'\n';
        }
        text += QStringLiteral("}\n0\\%1\n%2\\%3\n\"%4\"\n}\nEND\n").arg(n(qNmax), n(pmin), n(pmax), QLatin1String(ID));
        CBinIStream in(Utf16File(text));
        int counter = 0;
        ASSERT_EQ(catalogue.ReadTextObjects(in, counter), QStringLiteral("END"));
        ASSERT_TRUE(dynamic_cast<CDB_DromelCurve*>(catalogue.Get(QLatin1String(ID)).MP)) << ID;
    }
    // A unit with two compressors (or pumps), PS 10 bar, 0.5 m wide and deep, 1.2 m high.
    CDB_Dromel* AddUnit(const char* ID, const char* type, const char* family, const char* curve, double price = 0)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Dromel"), QLatin1String(ID)));
        auto* u = static_cast<CDB_Dromel*>(ref.MP);
        u->SetName(QLatin1String(ID));
        u->SetTypeID(QLatin1String(type));
        u->SetFamilyID(QLatin1String(family));
        if (curve)
            u->SetPumpCompressCurveID(QLatin1String(curve));
        u->SetPmax(1000000);
        u->SetTmax(90);
        u->SetTmin(0);
        u->m_iNbrPumpCompressor = 2;
        u->m_iFunctions = QLatin1String(type) == QLatin1String("DROMELTYPE_DRAVANO") ? 0x4 : 0x8;
        u->m_dWidth = 0.5;
        u->m_dDepth = 0.5;
        u->m_dHeight = 1.2;
        u->m_dWeight = 50;
        u->m_dTmaxWaterMakeUp = 60;
        if (price > 0) {
            u->SetReference(QLatin1String(ID));
            AddPrice(ID, price);
        }
        units->Insert(ref);
        return u;
    }
    // The article's price in the catalogue's price list (made with the first price).
    void AddPrice(const char* artNum, double price)
    {
        m_Prices += QStringLiteral("%1\\%2\n").arg(QLatin1String(artNum)).arg(price);
        if (IDPTR old = catalogue.Get(QStringLiteral("PRICE_LIST")); old.MP)
            catalogue.DeleteObject(old, true);
        CBinIStream in(Utf16File(QStringLiteral("new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE\n{\n") + m_Prices +
                                 QStringLiteral("}\nEND\n")));
        int counter = 0;
        ASSERT_EQ(catalogue.ReadTextObjects(in, counter), QStringLiteral("END"));
    }
    // A curve flat at the pressure over twice the flow asked.
    void FlatCurve(const char* ID, double p, double pmin = 0, double pmax = 0)
    {
        AddCurve(ID, 2 * qN, pmin, pmax > 0 ? pmax : 2 * p, {{0, p}, {2 * qN, p}});
    }
    // The messages of the list's products by product ID.
    std::map<QString, QStringList> Messages(int index, bool rejected)
    {
        std::map<QString, QStringList> out;
        for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, rejected); p;
             p = list.GetNextProductInOrder(index, rejected)) {
            QStringList& texts = out[p->GetProductIDPtr().ID];
            for (QString t = p->GetFirstMessage(); !t.isEmpty(); t = p->GetNextMessage())
                texts << t;
        }
        return out;
    }

    CTable* units = nullptr;
    QString m_Prices;
    double qN = 0;
    double pman = 0;
};

// The price ranking over the fixture units: the catalogue's price-index switch on for the
// test, the types "PMT_ALL_TAB" and "PMT_NONE_TAB" and the primary vessel type listed.
class PMRankTest : public PMUnitTest {
protected:
    void SetUp() override
    {
        PMUnitTest::SetUp();
        AddTable("PMT_ALL_TAB");
        AddTable("PMT_NONE_TAB");
        AddType("VSSLTYPE_PRIM", 3, false);
        AppServices().SetPMPriceIndexUsed(true);
    }
    void TearDown() override
    {
        AppServices().SetPMPriceIndexUsed(false);
        PMUnitTest::TearDown();
    }
    // The product sold under its own ID at the price.
    void Price(CDB_Product* product, double price)
    {
        product->SetReference(product->GetIDPtr().ID);
        AddPrice(product->GetIDPtr().ID.toLatin1().constData(), price);
    }
};

// The selection over the shipped catalogue, compiled once for the suite.
class PMShippedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterProjectClasses();
        ASSERT_TRUE(CompileShippedCopy(s_Dir, s_Catalogue));
    }
    static void TearDownTestSuite()
    {
        s_Catalogue.reset();
        s_Dir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Catalogue);
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        SetCatalogueDatabase(s_Catalogue.get());
        NewProject(project);
        SetProjectDatabase(&project);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    }

    // A heating input of the pressure-maintenance type: 80/60 degC, 10 degC minimum, psv 3 bar.
    static void Heating(CPMInputUser& in, const char* type, double systemVolume)
    {
        in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
        in.SetPressureMaintenanceTypeID(QLatin1String(type));
        CWaterChar hot;
        hot.UpdateFluidProps(80);
        in.SetFluid(hot);
        in.SetMaxTemperature(80);
        in.SetMinTemperature(10);
        in.SetReturnTemperature(60);
        in.SetSystemVolume(systemVolume);
        in.SetSafetyValveResponsePressure(300000);
        in.SetStaticHeight(10);
    }

    static inline std::unique_ptr<QTemporaryDir> s_Dir;
    static inline std::unique_ptr<CKelDatabase> s_Catalogue;
    CKelDatastruct project;
};

// The water-quality products over the fixture catalogue: labelled fictional degassers, make-up
// devices, cartridges in a refill group and combination sets added by the test, and an input
// without pressure maintenance for 1 m3 (degasser connection 2 bar, network 4 bar, make-up 15 degC).
class PMWaterQualityTest : public PMUnitTest {
protected:
    void SetUp() override
    {
        PMUnitTest::SetUp();
        AddEntry("DROMELTYPE_TAB", "DROMELTYPE_SKELO", 4);
        AddEntry("DROMELTYPE_TAB", "DROMELTYPE_BRUMO", 5);
        AddEntry("DROMELFAM_TAB", "DROMELFAM_SKELO", 6);
        refills = AddTable("REFILL_TAB");
        IDPTR ref;
        ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_RuledTable"), QStringLiteral("REFILL_GRP")));
        catalogue.GetpRootTable()->Insert(ref);
        group = static_cast<CTable*>(ref.MP);
        sets = AddTable("BRUMOREFILLCOMB_TAB");
        CPMInputUser& in = *list.GetpInputUser();
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_NONE_TAB"));
        in.SetDegassing(1);
        in.SetSystemVolume(1);
        in.SetDegasserPressure(200000);
        in.SetDegasserMaxTemp(70);
        in.SetWaterNetworkStaticPressure(400000);
        in.SetWaterMakeUpTemp(15);
    }
    // A device of the functions (bit 0 degassing, bit 1 make-up) serving 2 m3: PS 10 bar, DPp 0.5
    // to 2.5 bar, 0 to 90 degC, make-up water 5 to 30 degC, no pump.
    CDB_DromelBrumoSkelo* AddSkelo(const char* ID, int functions = 1, double systemVolume = 2, double price = 0)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_DromelBrumoSkelo"), QLatin1String(ID)));
        auto* d = static_cast<CDB_DromelBrumoSkelo*>(ref.MP);
        d->SetTypeID(QLatin1String(functions & 1 ? "DROMELTYPE_SKELO" : "DROMELTYPE_BRUMO"));
        d->SetFamilyID(QStringLiteral("DROMELFAM_SKELO"));
        d->SetPmax(1000000);
        d->SetTmax(90);
        d->SetTmin(5);
        d->m_dTmaxWaterMakeUp = 30;
        d->m_iFunctions = functions;
        d->m_iNbrPumpCompressor = 0;
        d->m_iRefillable = 1;
        d->m_dSystemVolume = systemVolume;
        d->m_dWorkingPressRangeMin = 50000;
        d->m_dWorkingPressRangeMax = 250000;
        d->m_dWidth = d->m_dDepth = 0.5;
        d->m_dHeight = 1;
        if (price > 0) {
            d->SetReference(QLatin1String(ID));
            AddPrice(ID, price);
        }
        units->Insert(ref);
        return d;
    }
    // A cartridge of the functions (bit 0 softening, bit 1 desalination) in the refill group:
    // supply 2 to 6 bar, 5 to 30 degC.
    CDB_BrumoRefill* AddRefill(const char* ID, int functions, double capacity)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_BrumoRefill"), QLatin1String(ID)));
        auto* r = static_cast<CDB_BrumoRefill*>(ref.MP);
        r->m_iFunctions = functions;
        r->m_dCapacity = capacity;
        r->m_dMinSupplyWaterP = 200000;
        r->m_dMaxSupplyWaterP = 600000;
        r->SetTmin(5);
        r->SetTmax(30);
        refills->Insert(ref);
        group->Insert(ref, false);
        return r;
    }
    // A combination set of "BRUMOREFILLCOMB_TAB": make-up device (or "NOTHING_ID") and cartridge.
    void AddSet(const char* ID, const char* device, const char* refill, const char* accessories = "NO_ID")
    {
        const QString text = QStringLiteral("new:CDB_Set(%1)->BRUMOREFILLCOMB_TAB\n{\n{\n0\n1\n0\n0\n0\n0\n}\n\"%1\"\n"
                                            "\"%1\"\n%2\n%3\n%4\n\"\"\n}\nEND\n")
                                 .arg(QLatin1String(ID), QLatin1String(device), QLatin1String(refill),
                                      QLatin1String(accessories));
        CBinIStream in(Utf16File(text));
        int counter = 0;
        ASSERT_EQ(catalogue.ReadTextObjects(in, counter), QStringLiteral("END"));
        ASSERT_TRUE(catalogue.Get(QLatin1String(ID)).MP) << ID;
    }
    void Drop(const char* ID)
    {
        if (IDPTR ref = catalogue.Get(QLatin1String(ID)); ref.MP)
            catalogue.DeleteObject(ref, true);
    }
    // The rejection texts of a product, in order.
    static QStringList TextsOf(CSelectedPMBase* p)
    {
        QStringList texts;
        for (QString t = p ? p->GetFirstMessage() : QString(); !t.isEmpty(); t = p->GetNextMessage())
            texts << t;
        return texts;
    }
    // The first product of the list (proposed or rejected) with that ID; null when none.
    CSelectedPMBase* Find(int index, const char* ID)
    {
        for (bool rejected : {false, true})
            for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, rejected); p;
                 p = list.GetNextProductInOrder(index, rejected))
                if (p->GetProductIDPtr().ID == QLatin1String(ID))
                    return p;
        return nullptr;
    }

    CTable* refills = nullptr;
    CTable* group = nullptr;
    CTable* sets = nullptr;
};
