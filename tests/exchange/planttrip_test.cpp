// A plant's trip to the instrument and back as a user makes it: two modules with five circuits,
// one module sent boxed, exported into an exchange network, measured on site, and taken back into
// the project it came from and into a new project.

#include "exchange_support.h"

#include "network/components/measdata.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "instruments/exchange/networkexchange.h"

#include <map>

using namespace exchange_test;

namespace {
constexpr qint32 kMeasured = 1236952800; // 13 March 2009, 14:00
constexpr quint8 kTicked = 0x4;
constexpr quint8 kBoxed = 0x1;

class PlantTrip : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        ExchangeTest::TearDown();
    }
    static CTable* Network(CKelDatastruct& project) { return project.GetTable(QStringLiteral("PIPING_TAB")); }
    // A project module of the scheme under the parent (the network when null), ticked with the status.
    CDS_HydroMod* Module(const char* name, const char* scheme, bool module, quint8 status, CTable* parent, int pos)
    {
        auto* m = dynamic_cast<CDS_HydroMod*>(m_Project.CreateHMForScheme(parent ? parent : Network(m_Project), Scheme(scheme).MP, 0,
                                                                          false, !module, 0));
        EXPECT_TRUE(m) << scheme;
        if (!m)
            return nullptr;
        m->SetHMName(QLatin1String(name));
        m->SetModule(module);
        m->SetModuleStatus(status);
        m->SetPos(pos);
        return m;
    }
    // A with circuits A.1 to A.3, and B (boxed) with B.1 and B.2.
    void MakePlant()
    {
        CDS_HydroMod* a = Module("A", "DC_BV", true, kTicked, nullptr, 1);
        CDS_HydroMod* b = Module("B", "DC_BV", true, kTicked | kBoxed, nullptr, 2);
        ASSERT_TRUE(a && b);
        for (int i = 1; i <= 3; ++i)
            Module(qPrintable(QStringLiteral("A.%1").arg(i)), "DC_BV", false, kTicked, a, i);
        for (int i = 1; i <= 2; ++i)
            Module(qPrintable(QStringLiteral("B.%1").arg(i)), "DC_BV", false, kTicked | 0x8, b, i);
    }
    bool Export() { return ExportModulesToHMX(*Network(m_Project), *Piping(), QStringLiteral("PARAM_HMXWC"), 998.2); }
    // Every module of the project's network by name, with its class and the names of its children.
    static std::map<QString, std::pair<QString, QStringList>> Tree(CKelDatastruct& project)
    {
        std::map<QString, std::pair<QString, QStringList>> out;
        std::function<void(CTable*)> walk = [&](CTable* t) {
            for (int i = 0; i < t->GetChildren().GetCount(); ++i) {
                auto* m = dynamic_cast<CDS_HydroMod*>(t->GetChildren().At(i));
                if (!m)
                    continue;
                out[m->GetHMName()].first = m->GetClassName();
                if (auto* owner = dynamic_cast<CDS_HydroMod*>(t))
                    out[owner->GetHMName()].second << m->GetHMName();
                walk(m);
            }
        };
        walk(Network(project));
        return out;
    }
    CDS_HydroModX* Record(CTable& t, const char* name)
    {
        for (int i = 0; i < t.GetChildren().GetCount(); ++i) {
            auto* x = dynamic_cast<CDS_HydroModX*>(t.GetChildren().At(i));
            if (x && x->GetHMName() == QLatin1String(name))
                return x;
        }
        return nullptr;
    }

    CKelDatastruct m_Project;
};
} // namespace

TEST_F(PlantTrip, ThePlantComesBackOntoItsModulesAndIntoANewProjectWithItsClassesAndDates)
{
    MakePlant();
    const auto before = Tree(m_Project);
    ASSERT_EQ(before.size(), 7u);
    ASSERT_TRUE(Export());
    CDS_HydroModX* a = Record(*Piping(), "A");
    CDS_HydroModX* b = Record(*Piping(), "B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetChildren().GetCount(), 3);
    EXPECT_EQ(b->GetChildren().GetCount(), 0) << "the boxed module goes without its circuits";
    EXPECT_EQ(b->m_ucExportFlags & CDS_HydroModX::eChildrenNotExported, CDS_HydroModX::eChildrenNotExported);

    // Measured on site: a circuit of A, and B itself an hour later.
    CDS_HydroModX* a2 = Record(*a, "A.2");
    ASSERT_TRUE(a2);
    a2->GetOrCreateMeasData(1)->m_MeasDate = kMeasured;
    b->GetOrCreateMeasData(1)->m_MeasDate = kMeasured + 3600;

    // Into the project it came from: every module found, none new, B keeps its circuits.
    ASSERT_TRUE(ImportModulesFromHMX(m_Project, 0, *Piping(), nullptr, 0));
    EXPECT_EQ(Tree(m_Project), before);
    qint64 first = 0, last = 0;
    ASSERT_TRUE(GetProjectMeasDateRange(*Network(m_Project), first, last));
    EXPECT_EQ(first, kMeasured);
    EXPECT_EQ(last, kMeasured + 3600);

    // Into a new project: the modules are made with their classes, B without circuits.
    CKelDatastruct fresh;
    ASSERT_TRUE(fresh.Init());
    SetProjectDatabase(&fresh);
    ASSERT_TRUE(ImportModulesFromHMX(fresh, 1, *Piping(), nullptr, 0));
    const auto made = Tree(fresh);
    EXPECT_EQ(made.size(), 5u);
    for (const char* name : {"A", "A.1", "A.2", "A.3", "B"}) {
        ASSERT_TRUE(made.count(QLatin1String(name))) << name;
        EXPECT_EQ(made.at(QLatin1String(name)).first, before.at(QLatin1String(name)).first) << name;
    }
    EXPECT_EQ(made.at(QStringLiteral("A")).second, before.at(QStringLiteral("A")).second);
    EXPECT_TRUE(made.at(QStringLiteral("B")).second.isEmpty());
    first = last = 0;
    ASSERT_TRUE(GetProjectMeasDateRange(*Network(fresh), first, last));
    EXPECT_EQ(first, kMeasured);
    EXPECT_EQ(last, kMeasured + 3600);
    SetProjectDatabase(&m_Project);
}

// The scheme's shut-off valves are optional: a module without them comes back without them (made
// here they would have no product, stay locked and be reported by every computation), and one
// with them keeps them.
TEST_F(PlantTrip, OptionalShutOffValvesTheModuleLackedAreNotAddedOnTheWayBack)
{
    for (bool withValves : {false, true}) {
        SCOPED_TRACE(withValves);
        ASSERT_TRUE(m_Project.Init());
        CKelDataStructX x;
        ASSERT_TRUE(x.CreateTables());
        auto* network = static_cast<CTable*>(x.Get(QStringLiteral("PIPING_TAB")).MP);
        CDS_HydroMod* m = Module("Riser", "W2_DPC", false, kTicked, nullptr, 1);
        ASSERT_TRUE(m);
        // Made with every valve of its scheme; without them as the circuit wizard leaves a circuit
        // whose optional valves were not chosen.
        if (!withValves) {
            m->DeleteSv(eSVsupply);
            m->DeleteSv(eSVreturn);
        }
        ASSERT_EQ(m->GetSv(eSVsupply) != nullptr, withValves);
        const bool returnValve = m->GetSv(eSVreturn) != nullptr;
        ASSERT_TRUE(ExportModulesToHMX(*Network(m_Project), *network, QStringLiteral("PARAM_HMXWC"), 998.2));
        ASSERT_TRUE(ImportModulesFromHMX(m_Project, 0, *network, nullptr, 0));
        EXPECT_EQ(Tree(m_Project).size(), 1u);
        EXPECT_EQ(m->GetSv(eSVsupply) != nullptr, withValves);
        EXPECT_EQ(m->GetSv(eSVreturn) != nullptr, returnValve) << "a side the module had no valve on gets none";
        EXPECT_TRUE(m->GetpDpC() && m->GetpCV()) << "the scheme's required components are still there";
    }
}
