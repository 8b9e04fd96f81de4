#pragma once
// Helpers of the selection tests: a small catalogue written as text-database lines and read as
// the catalogue build reads its sources, installed as the process-wide catalogue while a test
// runs; and the shipped catalogue compiled once per test program.

#include "helpers/shippedsuite.h"
#include "helpers/qstringprint.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/hydraulics.h"
#include "core/test_support.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "helpers/cataloguetext.h"
#include "helpers/shippedcopy.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/registerproject.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/batchselcriteria.h"
#include "selection/batchselect.h"
#include "selection/indselpipes.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// m3/s per m3/h.
constexpr double kM3h = 1.0 / 3600.0;


// The IDs of a list's items, its texts and its keys, in list order.
inline QStringList Items(CSortedList& list)
{
    QStringList ids;
    list.ForEach([&](const QString&, double, void* data) { ids << (data ? static_cast<CData*>(data)->GetID() : QString()); });
    return ids;
}
inline QStringList Items(CRankList& list)
{
    QStringList ids;
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        ids << (data ? static_cast<CData*>(data)->GetID() : QString());
    return ids;
}
inline QStringList Texts(CSortedList& list)
{
    QStringList texts;
    list.ForEach([&](const QString& text, double, void*) { texts << text; });
    return texts;
}
inline QList<double> Keys(CSortedList& list)
{
    QList<double> keys;
    list.ForEach([&](const QString&, double key, void*) { keys << key; });
    return keys;
}

// A catalogue with the lookup tables every query reads (sizes DN_10 = 1 ... DN_65 = 8, pressure
// classes, versions), installed as the process-wide catalogue; each test adds its products.
class QueryCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        m_pPrevious = GetCatalogueDatabase();
        SetpKELDB(&m_DB);
        SetAppServices(&m_Services);
        CatalogueText t;
        t.Add(QStringLiteral("new:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n"));
        t.Table("DN_TAB");
        const char* const sizes[][2] = {{"DN_10", "1"}, {"DN_15", "2"}, {"DN_20", "3"}, {"DN_25", "4"},
                                        {"DN_32", "5"}, {"DN_40", "6"}, {"DN_50", "7"}, {"DN_65", "8"}};
        for (const auto& s : sizes)
            t.Entry(s[0], "DN_TAB", s[0], s[1]);
        t.Table("PN_TAB").Entry("PN_6", "PN_TAB", "PN 6", "600000").Entry("PN_10", "PN_TAB", "PN 10", "1000000");
        t.Entry("PN_16", "PN_TAB", "PN 16", "1600000").Entry("PN_25", "PN_TAB", "PN 25", "2500000");
        t.Table("VERSION_TAB").Entry("VERS_STD", "VERSION_TAB", "Standard", "1").Entry("VERS_EMPTY", "VERSION_TAB", "-", "0");
        t.Entry("VERS_LF", "VERSION_TAB", "Low flow", "2");
        t.Table("CONNECT_TAB").Entry("CONN_T", "CONNECT_TAB", "Thread", "1").Entry("CONN_F", "CONNECT_TAB", "Flange", "2");
        t.Table("BDY_TAB").Entry("BDY_BR", "BDY_TAB", "Bronze", "1").Entry("BDY_CI", "BDY_TAB", "Cast iron", "2");
        t.Table("FAMILY_TAB");
        Read(t);
    }
    void TearDown() override
    {
        SetAppServices(nullptr);
        SetCatalogueDatabase(m_pPrevious);
    }

    void Read(const CatalogueText& t) { ReadInto(m_DB, t); }
    static void ReadInto(CDataBase& db, const CatalogueText& t)
    {
        CBinIStream in = Utf16Stream(t.Get());
        int counter = 0;
        EXPECT_TRUE(db.ReadTextObjects(in, counter).isNull()) << "a line the reader does not take";
    }
    template <class T = CData>
    T* Get(const char* ID)
    {
        return dynamic_cast<T*>(m_DB.Get(QString::fromLatin1(ID)).MP);
    }
    CTable* Tab(const char* ID) { return Get<CTable>(ID); }
    // An object in no table, such as a characteristic that products name.
    void Create(const char* className, const char* ID)
    {
        IDPTR ref;
        ASSERT_TRUE(m_DB.CreateObject(ref, QString::fromLatin1(className), QString::fromLatin1(ID)));
    }

    CKelDatabase m_DB;
    CAppServices m_Services;

private:
    CDataBase* m_pPrevious = nullptr;
};

// The shipped sources compiled once for the test program (the build writes beside its sources,
// so a copy is compiled), installed as catalogue and user pipe database while a test runs.
class ShippedQueries : public ShippedSuite<::testing::Test> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        m_pPrevious = GetCatalogueDatabase();
        m_pPreviousPipes = GetUserPipeDatabase();
        SetpKELDB(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
    }
    void TearDown() override
    {
        SetUserPipeDatabase(m_pPreviousPipes);
        SetCatalogueDatabase(m_pPrevious);
    }


private:
    CDataBase* m_pPrevious = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
};

// The query catalogue's sizes, a user pipe database of hand-made series and a new project (its
// "PARAM_TECH" at the defaults: 10 to 200 Pa/m, 0.3 to 2 m/s, targets 150 Pa/m and 1 m/s),
// installed while a test runs; the fluid is water at 20 degC.
class PipeSuggestion : public QueryCatalogue {
protected:
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        RegisterProjectClasses();
        ASSERT_TRUE(m_Project.Init());
        ASSERT_TRUE(TechParams());
        m_Pipes.Init();
        SetUserPipeDatabase(&m_Pipes);
        SetProjectDatabase(&m_Project);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        SetUserPipeDatabase(nullptr);
        QueryCatalogue::TearDown();
    }
    CTable* AddSeries(const char* ID)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CTable"), QString::fromLatin1(ID)));
        GetPipeTable(&m_Pipes, true)->Insert(ref, true);
        return static_cast<CTable*>(ref.MP);
    }
    // A pipe of the series: size entry, bore and roughness in m, highest temperature in degC.
    CDB_Pipe* AddPipe(CTable* series, const char* ID, const char* size, double di, double k = 4.5e-5, double tmax = 120)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CDB_Pipe"), QString::fromLatin1(ID)));
        auto* pipe = static_cast<CDB_Pipe*>(ref.MP);
        pipe->SetSizeID(QString::fromLatin1(size));
        pipe->SetDi(di);
        pipe->SetRoughness(k);
        pipe->SetTmax(tmax);
        series->Insert(ref, true);
        return pipe;
    }
    CDS_TechnicalParameter* TechParams() { return CKelDatastruct::GetpTechParams(&m_Project); }

    // The pipe of the size ("DN_20" is "P_20").
    CDB_Pipe* Pipe(const char* size)
    {
        return dynamic_cast<CDB_Pipe*>(m_Pipes.Get(QStringLiteral("P_") + QString::fromLatin1(size).mid(3)).MP);
    }
    // The candidate list of the IDs, in that order.
    void Candidates(CSortedList& list, const QStringList& IDs)
    {
        double key = 0;
        for (const QString& ID : IDs)
            list.Add(ID, key++, m_DB.Get(ID).MP);
    }
    // A product of the class in the table, bronze, threaded, standard version, PN 16, -10 to
    // 120 degC; the case's keys come after and win.
    void Product(const char* cls, const char* ID, const char* table, const char* size, std::vector<const char*> keys)
    {
        const QByteArray sizeKey = QByteArray("CDB_KelProduct::SizeID=") + size;
        std::vector<const char*> all = {"CDB_Product::VersionID=VERS_STD", "CDB_KelProduct::ConnectID=CONN_T",
                                        "CDB_KelProduct::BodyMaterialID=BDY_BR", sizeKey.constData(),
                                        "CDB_HydroThing::Pmax=0\\1600000", "CDB_HydroThing::Tmin=-10",
                                        "CDB_HydroThing::Tmax=120"};
        all.insert(all.end(), keys.begin(), keys.end());
        QString s = QStringLiteral("new:%1(%2)->%3\nInherited()\n{\n")
                        .arg(QLatin1String(cls), QLatin1String(ID), QLatin1String(table));
        for (const char* k : all)
            s += QString::fromUtf8(k) + u'\n';
        CatalogueText t;
        t.Add(s + QStringLiteral("}\n}\n"));
        Read(t);
    }
    // The suggestions' IDs in display order, all or those with the flag; one suggestion by ID.
    static QStringList Shown(const CSelectedProductList& list)
    {
        QStringList out;
        for (const auto& [key, s] : list.GetSelected())
            out << s->GetIDPtr().ID;
        return out;
    }
    static QStringList Flagged(const CSelectedProductList& list, int flag)
    {
        QStringList out;
        for (const auto& [key, s] : list.GetSelected())
            if (s->IsFlagSet(flag))
                out << s->GetIDPtr().ID;
        return out;
    }
    static const CSelectedValve* Suggestion(const CSelectedProductList& list, const char* ID)
    {
        for (const auto& [key, s] : list.GetSelected())
            if (s->GetIDPtr().ID == QLatin1String(ID))
                return dynamic_cast<const CSelectedValve*>(s);
        return nullptr;
    }

    CDataBase m_Pipes;
    CKelDatastruct m_Project;
    CWaterChar m_Water;
};

// Sizes DN 10 (1) to DN 65 (8), a pipe of each, water of 1000 kg/m3 at 20 degC (1 m3/h through
// a Kv of 1 takes 100 kPa), the size window three sizes around the one pipe suggested,
// "ValvMinDp" 3 kPa.
class EverySizeSelection : public PipeSuggestion {
protected:
    void SetUp() override
    {
        PipeSuggestion::SetUp();
        m_Water.SetDens(1000);
        m_pSeries = AddSeries("SERIES");
        for (const char* size : {"DN_10", "DN_15", "DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65"}) {
            const QByteArray n = QByteArray(size).mid(3);
            AddPipe(m_pSeries, QByteArray("P_" + n).constData(), size, 0.001 * n.toDouble());
        }
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShiftAbove, 99);
        TechParams()->SetValue(CDS_TechnicalParameter::eValvMinDp, 3000);
    }

    CTable* m_pSeries = nullptr;
};

// The shipped steel series with the shipped water at 20 degC and the default limits.
class ShippedPipes : public ShippedQueries {
protected:
    void SetUp() override
    {
        ShippedQueries::SetUp();
        ASSERT_TRUE(project.Init());
        SetProjectDatabase(&project);
        water.SetAdditFamID(QStringLiteral("WATER_ADDIT"));
        water.SetAdditID(QStringLiteral("WATER"));
        ASSERT_TRUE(water.UpdateFluidProps(20));
        series = dynamic_cast<CTable*>(DB().Get(QStringLiteral("STEEL_GEN")).MP);
        ASSERT_TRUE(series);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        ShippedQueries::TearDown();
    }
    CKelDatastruct project;
    CWaterChar water;
    CTable* series = nullptr;
};

// The ribbon's pipe series and pipe size as the batch tests set them.
class TestRibbon : public IIndSelPipes {
public:
    CTable* GetIndSelPipeSeries() const override { return series; }
    CDB_Pipe* GetIndSelPipeSize() const override { return pipe; }
    CTable* series = nullptr;
    CDB_Pipe* pipe = nullptr;
};

// The shipped catalogue through the ribbon's steel series and no pipe size.
class ShippedBatch : public ShippedPipes {
protected:
    void SetUp() override
    {
        ShippedPipes::SetUp();
        m_Ribbon.series = series;
        SetIndSelPipes(&m_Ribbon);
    }
    void TearDown() override
    {
        SetIndSelPipes(nullptr);
        ShippedPipes::TearDown();
    }
    // The product of the row's best suggestion; null without one.
    static CDB_KelProduct* ProductOf(const CBatchSelectBaseList& list)
    {
        return list.GetBestProduct() ? dynamic_cast<CDB_KelProduct*>(list.GetBestProduct()->GetIDPtr().MP) : nullptr;
    }
    TestRibbon m_Ribbon;
};

// Batch rows: the query catalogue's sizes and DN 80 (key 9), the reference scheme "2WD_BV3" of a
// two-way category (valve function 0, control-valve function 0), a series with a pipe of each
// size DN 10 to DN 80 ("P_10" ... "P_80") chosen through the ribbon, and the dialog's criteria.
class BatchSelection : public PipeSuggestion {
protected:
    void SetUp() override
    {
        PipeSuggestion::SetUp();
        CatalogueText t;
        t.Entry("DN_80", "DN_TAB", "DN 80", "9");
        t.Table("CIRCSCHCAT_TAB").Table("CIRCSCHEME_TAB");
        t.Add(QStringLiteral("new:CDB_CircSchemeCateg(SCHCATEG_2WD)->CIRCSCHCAT_TAB\n{\n1\n\"N\"\n\"D\"\n0\n0\n0\n0\n0\n}\n"));
        t.Add(QStringLiteral("new:CDB_CircuitScheme(2WD_BV3)->CIRCSCHEME_TAB\n{\nSCHCATEG_2WD\n\"\"\n\"\"\n1\n0\n0\n0\n"
                             "NO_ID\n0\n0\n0\n0\n2\nSV\n}\n"));
        Read(t);
        m_pSeries = AddSeries("SERIES");
        for (const char* size : {"DN_10", "DN_15", "DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65", "DN_80"}) {
            const QByteArray n = QByteArray(size).mid(3);
            AddPipe(m_pSeries, QByteArray("P_" + n).constData(), size, 0.001 * n.toDouble());
        }
        m_Ribbon.series = m_pSeries;
        SetIndSelPipes(&m_Ribbon);
    }
    void TearDown() override
    {
        SetIndSelPipes(nullptr);
        PipeSuggestion::TearDown();
    }

    // Kv for the Dp at 1 m3/h of the fixture's water.
    double KvFor(double Dp) const { return CalcKvFromQDp(kM3h, Dp, m_Water.GetDens()); }
    // A valve characteristic from setting 0.5 to 4 whose Kv rises linearly from kv05 to kv4.
    void Char(const char* ID, double kv05, double kv4)
    {
        const QByteArray a = "0.5\\" + QByteArray::number(kv05, 'g', 17);
        const QByteArray b = "4\\" + QByteArray::number(kv4, 'g', 17);
        CatalogueText t;
        t.ValveChar(ID, {a.constData(), b.constData()});
        Read(t);
    }
    // A product of the class in the table with the key lines (their order kept); the table's
    // products are remembered for OnlyInTable.
    void Product(const char* cls, const char* ID, const char* table, const std::vector<QByteArray>& keys)
    {
        CatalogueText t;
        t.Object(cls, ID, table, keys);
        Read(t);
        m_Made[table] << QString::fromLatin1(ID);
    }
    // Exactly these products of the table stay in it, in that order; a query of the table
    // finds no other one the fixture made there.
    void OnlyInTable(const char* table, const QStringList& IDs)
    {
        for (const QString& ID : m_Made[table])
            Tab(table)->Remove(m_DB.Get(ID));
        for (const QString& ID : IDs)
            Tab(table)->Insert(m_DB.Get(ID), false);
    }
    static QString BestID(const CBatchSelectBaseList& list)
    {
        return list.GetBestProduct() ? list.GetBestProduct()->GetIDPtr().ID : QString();
    }
    // The IDs of the suggestions a run kept, in the order the list holds them.
    static QStringList Kept(const CBatchSelectBaseList& list)
    {
        QStringList out;
        for (const CSelectedBase* s : list.GetSuggestions())
            out << s->GetIDPtr().ID;
        return out;
    }

    TestRibbon m_Ribbon;
    CTable* m_pSeries = nullptr;
    BatchSelCriteria m_Criteria;
    std::map<QByteArray, QStringList> m_Made;
};
