// The sample files of the emulated instrument, made by vantrix-samples and read back as the
// download reads them: the exchange file with modules of several circuit kinds, quick
// measurements with a measurement pair and loggings of every mode, and the metadata file listing
// the two plant files beside it.

#include "exchange_support.h"

#include "network/components/measdata.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "selection/keldatabase.h"
#include "instruments/exchange/networkexchange.h"
#include "helpers/shippedcopy.h"
#include "instruments/exchange/logdatax.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

using namespace exchange_test;

TEST(VantrixSamples, FillAFolderThatReadsBack)
{
    RegisterExchangeClasses();
    // The shipped catalogue compiled here: the build tree's DATA holds only its sources.
    std::unique_ptr<QTemporaryDir> shipped;
    std::unique_ptr<CKelDatabase> compiled;
    ASSERT_TRUE(CompileShippedCopy(shipped, compiled));
    const QString catalogue = shipped->filePath(QStringLiteral("DATA/KELDB.DB"));
    ASSERT_TRUE(QFileInfo::exists(catalogue));
    QTemporaryDir dir;
    QProcess run;
    run.start(QStringLiteral(TARVELLO_DATA_DIR "/vantrix-samples"), {dir.path(), QStringLiteral("--catalogue"), catalogue});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    CKelDatabase products;
    ASSERT_TRUE(products.LoadFile(catalogue));
    SetCatalogueDatabase(&products);

    CKelDataStructX exchange;
    ASSERT_TRUE(exchange.LoadFile(dir.filePath(QStringLiteral("keldsx.vtr"))));
    auto* piping = dynamic_cast<CTable*>(exchange.Get(QStringLiteral("PIPING_TAB")).MP);
    ASSERT_TRUE(piping);
    ASSERT_EQ(piping->GetChildren().GetCount(), 1);
    auto* riser = dynamic_cast<CDS_HydroModX*>(piping->GetChildren().At(0));
    ASSERT_TRUE(riser);
    EXPECT_EQ(riser->GetHMName(), QString("Riser"));
    QSet<int> kinds;
    for (int i = 0; i < riser->GetChildren().GetCount(); ++i)
        kinds.insert(static_cast<CDS_HydroModX*>(riser->GetChildren().At(i))->GetCircuitKind());
    EXPECT_EQ(riser->GetChildren().GetCount(), 7);
    EXPECT_GE(kinds.size(), 4) << "circuit kinds of the samples";
    auto* qm = dynamic_cast<CDS_QMTable*>(exchange.Get(QStringLiteral("QUICKMEAS_TAB")).MP);
    ASSERT_TRUE(qm);
    ASSERT_EQ(qm->GetChildren().GetCount(), 4);
    int pair = 0;
    for (int i = 0; i < 4; ++i)
        pair += static_cast<CDS_HydroModX*>(qm->GetChildren().At(i))->GetQMID() == QLatin1String("QM-PAIR");
    EXPECT_EQ(pair, 2);

    // A logging of every mode; the one of the catalogue valve and the power logging compute.
    auto* logs = dynamic_cast<CTable*>(exchange.Get(QStringLiteral("LOGGEDDATA_TAB")).MP);
    ASSERT_TRUE(logs);
    ASSERT_EQ(logs->GetChildren().GetCount(), 7);
    QSet<int> modes;
    for (int i = 0; i < 7; ++i) {
        auto* log = dynamic_cast<CDS_LogDataX*>(logs->GetChildren().At(i));
        ASSERT_TRUE(log);
        SCOPED_TRACE(log->GetName().toStdString());
        modes.insert(log->GetMode());
        EXPECT_EQ(log->GetCount(), 120);
        double lo = 0, hi = 0;
        switch (log->GetMode()) {
        case 1:
            EXPECT_NE(log->GetValveDescription(), QStringLiteral("-"));
            EXPECT_FALSE(log->GetValveDescription().contains(QLatin1Char('=')))
                << log->GetValveDescription().toStdString(); // a product, not a Kv
            ASSERT_TRUE(log->GetMin(CLog::ChannelFlow, &lo) && log->GetMax(CLog::ChannelFlow, &hi));
            EXPECT_GT(lo, 0);
            EXPECT_GT(hi, lo);
            break;
        case 2: // through the thermistor curve
            ASSERT_TRUE(log->GetMin(CLog::ChannelT1, &lo) && log->GetMax(CLog::ChannelT1, &hi));
            EXPECT_GT(lo, 30);
            EXPECT_LT(hi, 70);
            break;
        case 6:
            ASSERT_TRUE(log->GetMin(CLog::ChannelPower, &lo));
            EXPECT_GT(lo, 0);
            break;
        default: break;
        }
    }
    EXPECT_EQ(modes, (QSet<int>{0, 1, 2, 3, 4, 5, 6}));

    CKelMetaData meta;
    ASSERT_TRUE(meta.LoadFile(dir.filePath(QStringLiteral("MetaFile.kmd"))));
    QStringList files;
    QMap<QString, const CDS_PlantX*> listed;
    for (int i = 0; i < meta.GetpRootTable()->GetChildren().GetCount(); ++i)
        if (auto* p = dynamic_cast<CDS_PlantX*>(meta.GetpRootTable()->GetChildren().At(i))) {
            files << p->GetFileName();
            listed.insert(p->GetFileName(), p);
        }
    files.sort();
    EXPECT_EQ(files, QStringList({"plant01.vtr", "plant02.vtr"}));
    for (const QString& f : files) {
        CKelDataStructX plant;
        ASSERT_TRUE(plant.LoadFile(dir.filePath(f))) << f.toStdString();
        // Every circuit was measured by its Dp, the Kv circuit by its flow too, on the valve that
        // carries its design flow; together the circuits carry every kind of measurement.
        auto* network = dynamic_cast<CTable*>(plant.Get(QStringLiteral("PIPING_TAB")).MP);
        ASSERT_TRUE(network);
        ASSERT_EQ(network->GetChildren().GetCount(), 1);
        auto* top = static_cast<CDS_HydroModX*>(network->GetChildren().At(0));
        qint32 seen = 0;
        for (int i = 0; i < top->GetChildren().GetCount(); ++i) {
            auto* c = static_cast<CDS_HydroModX*>(top->GetChildren().At(i));
            SCOPED_TRACE(c->GetHMName().toStdString());
            EXPECT_NE(c->GetQMFlags(1), 0);
            EXPECT_GT(c->GetMeasDp(1), 0.0);
            seen |= c->GetQMFlags(1);
            if (c->GetCircuitKind() != 0) {
                EXPECT_GT(c->ComputeFlow(1), 0.0);
            }
            const CDS_HydroModX::CBase* v = c->GetMeasuringValve(1);
            // Flow is measured only where there is a valve to measure it on.
            if (c->HasQMFlags(1, CDS_HydroModX::QMFlowFlag) || c->HasQMFlags(1, CDS_HydroModX::QMPowerFlag)) {
                EXPECT_TRUE(v);
            }
            if (v) {
                EXPECT_GT(c->GetMeasQ(nullptr, 1), 0.0);
            }
        }
        EXPECT_EQ(seen, CDS_HydroModX::QMDpFlag | CDS_HydroModX::QMFlowFlag | CDS_HydroModX::QMTempFlag
                            | CDS_HydroModX::QMPowerFlag | CDS_HydroModX::QMDplFlag);
        // The list carries the statistics of the plant's own network, as the panel shows them.
        const auto* info = dynamic_cast<const CDS_PlantX*>(plant.Get(QStringLiteral("PLANT_INFO")).MP);
        ASSERT_TRUE(info);
        EXPECT_GT(info->m_PlantStats.usModules, 0) << f.toStdString();
        EXPECT_GT(info->m_PlantStats.dTotalFlow, 0.0) << f.toStdString();
        EXPECT_EQ(listed.value(f)->m_PlantStats.usModules, info->m_PlantStats.usModules) << f.toStdString();
        EXPECT_EQ(listed.value(f)->m_PlantStats.dTotalFlow, info->m_PlantStats.dTotalFlow) << f.toStdString();
    }
    SetCatalogueDatabase(nullptr);
}

// A sample plant taken into a new project as the download takes it: each circuit's measurement
// keeps its kind, its measured Dp and, where it was measured on a valve, its design flow and
// the measured flow.
TEST(VantrixSamples, APlantImportsWithItsMeasurements)
{
    RegisterExchangeClasses();
    std::unique_ptr<QTemporaryDir> shipped;
    std::unique_ptr<CKelDatabase> compiled;
    ASSERT_TRUE(CompileShippedCopy(shipped, compiled));
    const QString catalogue = shipped->filePath(QStringLiteral("DATA/KELDB.DB"));
    QTemporaryDir dir;
    QProcess run;
    run.start(QStringLiteral(TARVELLO_DATA_DIR "/vantrix-samples"), {dir.path(), QStringLiteral("--catalogue"), catalogue});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardError().toStdString(), ""); // the catalogue held a measuring valve
    CKelDatabase products;
    ASSERT_TRUE(products.LoadFile(catalogue));
    SetCatalogueDatabase(&products);
    CKelDataStructX plant;
    ASSERT_TRUE(plant.LoadFile(dir.filePath(QStringLiteral("plant01.vtr"))));
    auto* source = dynamic_cast<CDS_HMXTable*>(plant.Get(QStringLiteral("PIPING_TAB")).MP);
    ASSERT_TRUE(source);
    CKelDatastruct project;
    ASSERT_TRUE(project.Init());
    SetProjectDatabase(&project);
    NumberHMXMeasDates(*source, *source);
    ASSERT_TRUE(ImportModulesFromHMX(project, 1, *source, nullptr, 0));
    CTable* network = project.GetTable(QStringLiteral("PIPING_TAB"));
    ASSERT_TRUE(network && network->GetChildren().GetCount() == 1);
    auto* riser = dynamic_cast<CDS_HydroMod*>(network->GetChildren().At(0));
    ASSERT_TRUE(riser);
    int circuits = 0;
    for (IDPTR ref = riser->GetFirst(); ref.MP; ref = riser->GetNext()) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm)
            continue;
        ++circuits;
        SCOPED_TRACE(hm->GetHMName().toStdString());
        ASSERT_GT(hm->GetMeasDataSize(), 0);
        const CDS_HydroMod::CMeasData* m = hm->GetMeasData(0);
        const int kind = hm->GetHMName().right(1).toInt();
        EXPECT_NE(m->m_QMType, 0);
        EXPECT_DOUBLE_EQ(m->m_dMeasDp, 5000 + 500 * kind);
        if (kind == 0)
            continue; // no valve, no design flow
        EXPECT_GT(hm->GetQ(), 0.0);
        if (m->m_QMType & CDS_HydroMod::CMeasData::QMFlow) {
            EXPECT_GT(m->m_dDesignQ, 0.0);
            EXPECT_GT(m->GetMeasFlow(), 0.0);
        }
    }
    EXPECT_EQ(circuits, 7);
    SetProjectDatabase(nullptr);
    SetCatalogueDatabase(nullptr);
}

// Every instrument tool answers --help with its usage on standard output and refuses an option it
// does not know, writing nothing.
TEST(InstrumentTools, AnswerHelpAndRefuseUnknownOptions)
{
    for (const char* tool : {"vantrix-samples", "vantrix-emulator", "vantrix-link", "kordel-emulator", "kordel-link"}) {
        SCOPED_TRACE(tool);
        const QString program = QStringLiteral(TARVELLO_DATA_DIR "/") + QLatin1String(tool);
        QTemporaryDir dir;
        QProcess help;
        help.setWorkingDirectory(dir.path());
        help.start(program, {QStringLiteral("--help")});
        ASSERT_TRUE(help.waitForFinished(20000));
        EXPECT_EQ(help.exitCode(), 0);
        EXPECT_TRUE(help.readAllStandardOutput().startsWith("usage: ")) << "no usage on standard output";
        QProcess unknown;
        unknown.setWorkingDirectory(dir.path());
        unknown.start(program, {QStringLiteral("--no-such-option"), QStringLiteral("x")});
        ASSERT_TRUE(unknown.waitForFinished(20000));
        EXPECT_EQ(unknown.exitCode(), 2);
        EXPECT_TRUE(unknown.readAllStandardError().contains("usage: "));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "it wrote into its folder";
    }
}
