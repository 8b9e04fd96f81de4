// A school's heating plant on the shipped catalogue sent to the instrument and taken back: three
// modules and twelve circuits (radiators on balancing valves, two-way control circuits with their
// shut-off valves, a floor heating behind an injection circuit), computed, exported into an
// exchange file, stored and read back as the instrument keeps it, and imported into the project it
// came from. With nothing measured the project is the one it was, field by field and in what the
// calculation reports; with measurements only the measurement records are added.

#include "network/network_support.h"
#include "helpers/schoolplant.h"

#include "core/binstream.h"
#include "network/components/measdata.h"
#include "network/components/pipes.h"
#include "network/compute/kinds.h"
#include "project/keldatastructx.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/networkexchange.h"
#include "instruments/exchange/registerexchange.h"

#include <functional>
#include <map>

using namespace network_test;

namespace {

class DesignTrip : public ShippedPipeNetwork {
protected:
    static constexpr qint32 kMeasured = 1236952800; // 13 March 2009, 14:00

    static void SetUpTestSuite()
    {
        RegisterExchangeClasses();
        ShippedPipeNetwork::SetUpTestSuite();
    }
    // The school of the shared builder, numbered as the program numbers its modules.
    void BuildSchool()
    {
        SSchoolPlant plant;
        BuildSchoolPlant(m_Project, s_pDB.get(), plant);
        m_pFloor = plant.floor;
        ASSERT_TRUE(m_pFloor);
    }
    QStringList Compute()
    {
        RecordingSink sink;
        EXPECT_TRUE(m_Project.ComputeAllInstallation());
        QStringList out;
        for (const QString& call : sink.calls)
            out << call;
        return out;
    }
    // Every module of the network, depth first.
    std::vector<CDS_HydroMod*> Modules()
    {
        std::vector<CDS_HydroMod*> out;
        std::function<void(CTable*)> walk = [&](CTable* t) {
            for (int i = 0; i < t->GetChildren().GetCount(); ++i) {
                if (auto* m = dynamic_cast<CDS_HydroMod*>(t->GetChildren().At(i))) {
                    out.push_back(m);
                    walk(m);
                }
            }
        };
        walk(m_pPiping);
        return out;
    }
    CDS_HydroMod* Module(const char* name)
    {
        for (CDS_HydroMod* m : Modules())
            if (m->GetHMName() == QLatin1String(name))
                return m;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // Each module's own fields as its dump lists them (class, components, pipes with their series,
    // sizes, flows and fittings, settings, locks, terminal unit, pump), keyed by module name.
    // Without the fittings, whose connection entries the calculation makes.
    std::map<QString, QStringList> Fields(bool fittings = true)
    {
        std::map<QString, QStringList> out;
        for (CDS_HydroMod* m : Modules()) {
            CBinOStream dump;
            m->DropData(dump, 0);
            QStringList lines = QString::fromUtf8(dump.Data()).split(u'\n');
            QStringList own {QStringLiteral("class = ") + m->GetClassName()};
            qsizetype fittingDepth = -1;
            for (const QString& line : lines) {
                if (line.isEmpty())
                    break; // the children follow
                const qsizetype depth = line.size() - line.trimmed().size();
                if (fittingDepth >= 0 && depth > fittingDepth)
                    continue;
                fittingDepth = !fittings && line.trimmed() == QLatin1String("Singularity list") ? depth : -1;
                own << line;
            }
            if (auto* inj = dynamic_cast<CDS_HmInj*>(m))
                own << QStringLiteral("secondary = %1 / %2").arg(inj->GetSecSupplyTemp()).arg(inj->GetSecReturnTemp());
            out[m->GetHMName()] = own;
        }
        return out;
    }
    // The fields that differ, module by module, as "module: before -> after".
    static QStringList Differences(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
    {
        QStringList out;
        for (const auto& [name, fields] : before) {
            const auto it = after.find(name);
            if (it == after.end()) {
                out << name + QStringLiteral(": missing");
                continue;
            }
            const int n = std::max(fields.size(), it->second.size());
            for (int i = 0; i < n; ++i) {
                const QString was = i < fields.size() ? fields[i] : QString();
                const QString is = i < it->second.size() ? it->second[i] : QString();
                if (was != is)
                    out << QStringLiteral("%1: %2 -> %3").arg(name, was.trimmed(), is.trimmed());
            }
        }
        for (const auto& [name, fields] : after)
            if (!before.count(name))
                out << name + QStringLiteral(": new");
        return out;
    }
    // The network exported into an exchange file, kept by the instrument as bytes and read back.
    std::unique_ptr<CKelDataStructX> SendAndKeep()
    {
        CKelDataStructX sent;
        EXPECT_TRUE(sent.CreateTables());
        EXPECT_TRUE(m_Project.ExportToInstrumentDB(&sent));
        CBinOStream bytes;
        sent.Write(bytes);
        auto kept = std::make_unique<CKelDataStructX>();
        CBinIStream in(bytes.Data());
        EXPECT_TRUE(kept->Read(in));
        return kept;
    }
    // Into the project it came from, as the download panel takes it.
    void TakeBack(CKelDataStructX& file)
    {
        auto* network = static_cast<CDS_HMXTable*>(file.Get(QStringLiteral("PIPING_TAB")).MP);
        ASSERT_TRUE(network);
        NumberHMXMeasDates(*network, *network);
        ASSERT_TRUE(ImportModulesFromHMX(m_Project, 0, *network, nullptr, 0));
        m_Project.RenumberHMPos();
        m_Project.SumChildFlows(m_pPiping, false);
    }
    static CDS_HydroModX* Record(CTable& t, const QString& name)
    {
        for (int i = 0; i < t.GetChildren().GetCount(); ++i) {
            auto* x = dynamic_cast<CDS_HydroModX*>(t.GetChildren().At(i));
            if (!x)
                continue;
            if (x->GetHMName() == name || x->GetHMName() == name.mid(1))
                return x;
            if (CDS_HydroModX* below = Record(*x, name))
                return below;
        }
        return nullptr;
    }

    CDS_HydroMod* m_pFloor = nullptr;
};
} // namespace

TEST_F(DesignTrip, TheSchoolSentAndTakenBackUnmeasuredIsTheProjectItWas)
{
    BuildSchool();
    const QStringList checkBefore = Compute();
    const auto before = Fields();
    const auto designed = Fields(false);

    std::unique_ptr<CKelDataStructX> file = SendAndKeep();
    // The injection circuit's record carries both sides: the design flow on the primary side, the
    // loop's on the secondary.
    CDS_HydroModX* floor = Record(*static_cast<CTable*>(file->Get(QStringLiteral("PIPING_TAB")).MP), m_pFloor->GetHMName());
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->ComputeFlowConst(1), m_pFloor->GetQ(), 1e-12) << "primary";
    EXPECT_NEAR(floor->ComputeFlowConst(2), m_pFloor->GetpTermUnit()->GetQ(), 1e-12) << "secondary";
    EXPECT_GT(m_pFloor->GetpTermUnit()->GetQ(), m_pFloor->GetQ());

    TakeBack(*file);
    QStringList differ = Differences(designed, Fields(false));
    EXPECT_TRUE(differ.isEmpty()) << "as imported:\n" << differ.join(u'\n').toStdString();
    EXPECT_EQ(Compute().join(u'\n').toStdString(), checkBefore.join(u'\n').toStdString()) << "the calculation's messages";
    differ = Differences(before, Fields());
    EXPECT_TRUE(differ.isEmpty()) << "computed again:\n" << differ.join(u'\n').toStdString();
}

TEST_F(DesignTrip, MeasurementsBroughtBackAddOnlyTheirRecords)
{
    BuildSchool();
    const QStringList checkBefore = Compute();
    const auto before = Fields();

    std::unique_ptr<CKelDataStructX> file = SendAndKeep();
    auto* network = static_cast<CTable*>(file->Get(QStringLiteral("PIPING_TAB")).MP);
    // Measured on site: a radiator circuit and the floor heating's both sides.
    for (const auto& [name, location] : {std::pair{"*A.3", 1}, std::pair{"*B.4", 1}, std::pair{"*B.4", 2}}) {
        CDS_HydroModX* x = Record(*network, QLatin1String(name));
        ASSERT_TRUE(x) << name;
        CDS_HydroModX::CMeasData* m = x->GetOrCreateMeasData(location);
        m->m_MeasDate = kMeasured;
        m->m_dMeasDp = 9000;
    }
    TakeBack(*file);
    EXPECT_EQ(Compute().join(u'\n').toStdString(), checkBefore.join(u'\n').toStdString()) << "the calculation's messages";
    auto after = Fields();
    for (const char* name : {"*A.3", "*B.4"}) {
        QStringList& fields = after[QLatin1String(name)];
        const int at = fields.indexOf(QStringLiteral("Measuring data:"));
        ASSERT_GE(at, 0) << name;
        // The records themselves are the download's; what precedes them is the design.
        fields = fields.mid(0, at);
        fields.insert(at, QStringLiteral("There is no measuring data"));
        fields << before.at(QLatin1String(name)).mid(at + 1);
    }
    const QStringList differ = Differences(before, after);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
    EXPECT_EQ(Module("*A.3")->GetMeasDataSize(), 1);
    EXPECT_EQ(Module("*B.4")->GetMeasDataSize(), 2);
}

#ifdef TARVELLO_VANTRIX_EMULATOR
#include <QProcess>
#include <QTemporaryDir>

namespace {
// The school's file as the emulated instrument keeps it, measured by it with the seed: its answer
// and the file's bytes afterwards.
std::pair<QString, QByteArray> MeasuredOnSite(const QByteArray& plant, const char* seed)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("plant01.vtr")));
    if (!f.open(QIODevice::WriteOnly) || f.write(plant) != plant.size())
        return {};
    f.close();
    QProcess emulator;
    emulator.start(QStringLiteral(TARVELLO_VANTRIX_EMULATOR),
                   {QStringLiteral("--folder"), dir.path(), QStringLiteral("--catalogue"), QStringLiteral(TARVELLO_DATA_DIR "/DATA"),
                    QStringLiteral("--measure"), QLatin1String(seed)});
    if (!emulator.waitForFinished(60000))
        return {};
    const QString answer = QString::fromLocal8Bit(emulator.readAllStandardOutput()).trimmed();
    QFile measured(dir.filePath(QStringLiteral("plant01.vtr")));
    return {answer, measured.open(QIODevice::ReadOnly) ? measured.readAll() : QByteArray()};
}
} // namespace

// Every valve of the school read at its design opening: the flows the catalogue's Kv gives from
// the Dps it recorded lie within the visit's 15 % (and the characteristic's reading) of the design flows, the same seed gives the same visit, and
// the download takes the readings in as measurements and changes nothing of the design.
TEST_F(DesignTrip, TheEmulatedInstrumentMeasuresEveryCircuitFromItsDesign)
{
    BuildSchool();
    const QStringList checkBefore = Compute();
    const auto before = Fields();
    std::unique_ptr<CKelDataStructX> sent = SendAndKeep();
    CBinOStream bytes;
    sent->Write(bytes);
    const auto [answer, measured] = MeasuredOnSite(bytes.Data(), "7");
    // Twelve circuits, the valves of the four modules and the floor heating's secondary side.
    ASSERT_EQ(answer, QStringLiteral("ok measured 1 plants 17 circuits 0 without kv"));
    EXPECT_EQ(MeasuredOnSite(bytes.Data(), "7").second, measured) << "the same seed, the same visit";
    EXPECT_NE(MeasuredOnSite(bytes.Data(), "8").second, measured);

    CKelDataStructX file;
    CBinIStream in(measured);
    ASSERT_TRUE(file.Read(in));
    auto* network = static_cast<CTable*>(file.Get(QStringLiteral("PIPING_TAB")).MP);
    double lowest = 2, highest = 0;
    for (CDS_HydroMod* m : Modules()) {
        CDS_HydroModX* x = Record(*network, m->GetHMName());
        ASSERT_TRUE(x) << m->GetHMName().toStdString();
        for (int location : {1, 2}) {
            if (location == 2 && m != m_pFloor)
                continue;
            SCOPED_TRACE(m->GetHMName().toStdString() + " at " + std::to_string(location));
            ASSERT_TRUE(x->GetMeasData(location));
            EXPECT_GT(x->GetMeasDate(location), 0);
            const double design = location == 1 ? x->ComputeFlowConst(1) : x->ComputeFlowConst(2);
            const double ratio = x->GetMeasQ(nullptr, location) / design;
            EXPECT_NEAR(ratio, 1.0, 0.17) << "within the deviation, read through the catalogue's characteristic";
            lowest = std::min(lowest, ratio);
            highest = std::max(highest, ratio);
        }
    }
    EXPECT_GT(highest - lowest, 0.05) << "the circuits deviate each their own way";

    TakeBack(file);
    EXPECT_EQ(Compute().join(u'\n').toStdString(), checkBefore.join(u'\n').toStdString());
    auto after = Fields();
    for (CDS_HydroMod* m : Modules()) {
        QStringList& fields = after[m->GetHMName()];
        const int at = fields.indexOf(QStringLiteral("Measuring data:"));
        ASSERT_GE(at, 0) << m->GetHMName().toStdString();
        EXPECT_EQ(m->GetMeasDataSize(), m == m_pFloor ? 2 : 1);
        fields = fields.mid(0, at);
        fields << before.at(m->GetHMName()).mid(at);
    }
    const QStringList differ = Differences(before, after);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
}
#endif
