// The exchange file as it travels: written by the exchange library, served by the emulated
// instrument from its stored files, fetched over the link and read back with the same records;
// a file sent to the instrument comes back as it went.

#include "exchange_support.h"

#include "helpers/vantrixemulator.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace exchange_test;

namespace {

// Returns true only when the whole database reached the disk. The bytes are built in memory first,
// so a failing Write never touches the target. QSaveFile replaces an existing file only on commit;
// after a short write it is discarded and the old content stays.
bool SaveDatabase(CDataBase& db, const QString& path)
{
    CBinOStream out;
    if (!db.Write(out))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Size() && file.commit();
}

// Every record of the table, depth first, with its stored bytes.
void Collect(const CTable& table, std::vector<std::pair<QString, QByteArray>>& out)
{
    // A table's own entry comes before those of its children, so two databases with the same tree
    // give lists that can be compared index by index.
    for (int i = 0; i < table.GetChildren().GetCount(); ++i) {
        CData* child = table.GetChildren().At(i);
        CBinOStream bytes;
        child->Write(bytes);
        out.emplace_back(child->GetID(), bytes.TakeData());
        // The cast yields null for a leaf record. A module is itself a table, which is how its
        // circuits get into the list.
        if (auto* t = dynamic_cast<CTable*>(child))
            Collect(*t, out);
    }
}
} // namespace

class ExchangeLink : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        // "samples" is handed to the emulator as its file source, "instrument" is its own
        // directory, where sent files arrive, and "pc" is the local end of the transfer.
        for (const char* sub : {"samples", "instrument", "pc"})
            ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QLatin1String(sub)));
        // The scale is static and outlives the fixture, so TearDown must put it back to 100 for
        // the tests that follow.
        CInstrumentPort::SetTimeScalePercent(30);
        // Water as the catalogue names it, so that the loggings' fluid reads back as water.
        for (const char* ID : {"WATER_ADDIT", "WATER"}) {
            IDPTR ref;
            ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), QLatin1String(ID)));
        }
    }
    void TearDown() override
    {
        // GoogleTest also runs this after a fatal failure, so the port may never have been opened
        // nor the emulator started. The port closes while its peer still exists.
        m_Port.Close();
        m_Emulator.Stop();
        CInstrumentPort::SetTimeScalePercent(100);
        ExchangeTest::TearDown();
    }
    QString Path(const char* sub, const QString& name) const { return m_Dir.filePath(QLatin1String(sub) + u'/' + name); }
    // A network of a module with circuits of three kinds, a quick measurement and a logging.
    void Fill()
    {
        CDS_HydroModX* riser = Add();
        riser->SetHMName(QStringLiteral("Riser"));
        riser->SetModule(true);
        riser->StoreSchemeIDPtr(Scheme("DC_BV"));
        for (const char* scheme : {"DC_BV", "W2_PICV", "W2_DPC"}) {
            CDS_HydroModX* c = Add(riser);
            c->SetHMName(QLatin1String(scheme));
            c->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
            c->StoreSchemeIDPtr(Scheme(scheme));
            // The components are made before the measured values are set, because SetMeasDp
            // ignores a location that has no measurement record.
            c->CreateComponents(dynamic_cast<const CDB_CircuitScheme*>(Scheme(scheme).MP), false, true, true);
            c->SetFlow(0.0004);
            c->GetOrCreatePipe(1)->SetLength(12.5);
            c->SetMeasDp(1, 7000);
            c->SetMeasDate(1, 1236952800);
        }
        IDPTR ref;
        ASSERT_TRUE(m_X.CreateObject(ref, CDS_HydroModX::StaticClassName()));
        dynamic_cast<CTable*>(m_X.Get(QStringLiteral("QUICKMEAS_TAB")).MP)->Insert(ref, true);
        // The static_cast relies on the class name passed to CreateObject above; ref is reused for
        // the logging afterwards.
        auto* qm = static_cast<CDS_HydroModX*>(ref.MP);
        qm->SetHMName(QStringLiteral("QM"));
        qm->SetQMID(QStringLiteral("QM-1"));
        qm->SetKvMode(3.0);
        qm->SetMeasTemperature(1, 1, 65.5);
        ASSERT_TRUE(m_X.CreateObject(ref, CDS_LogDataX::StaticClassName()));
        dynamic_cast<CTable*>(m_X.Get(QStringLiteral("LOGGEDDATA_TAB")).MP)->Insert(ref, true);
        auto* log = static_cast<CDS_LogDataX*>(ref.MP);
        ASSERT_TRUE(log->CreateChannels(6, 3));
        log->SetName(QStringLiteral("Power"));
        log->SetTimeBase(1236952800, 60);
        log->SetValve(false, 0, 2.5);
        // Channel 0 gets 1000 to 1049, channel 1 2000 to 2049 and channel 2 3000 to 3049. All fit
        // a qint16, and no two channels share a value, so swapped channels would show in the byte
        // comparison.
        for (int n = 0; n < 3; ++n)
            for (int i = 0; i < 50; ++i)
                log->FindChannel(n)->AddSample(qint16(1000 * (n + 1) + i));
    }
    // The fixed table order gives the test its indexes: 0 is the riser, 1 to 3 its circuits, 4 the
    // quick measurement and 5 the logging.
    std::vector<std::pair<QString, QByteArray>> Records(CDataBase& db)
    {
        std::vector<std::pair<QString, QByteArray>> out;
        for (const char* table : {"PIPING_TAB", "QUICKMEAS_TAB", "LOGGEDDATA_TAB"})
            Collect(*dynamic_cast<CTable*>(db.Get(QLatin1String(table)).MP), out);
        return out;
    }

    // Declared first and so destroyed last, after the port and the emulator that use its
    // directories.
    QTemporaryDir m_Dir;
    CVantrixEmulator m_Emulator;
    CInstrumentPort m_Port;
};

TEST_F(ExchangeLink, ExchangeFileFetchedFromTheInstrumentHoldsTheRecordsWritten)
{
    Fill();
    const QString name = QStringLiteral("keldsx.vtr");
    ASSERT_TRUE(SaveDatabase(m_X, Path("samples", name)));
    ASSERT_TRUE(m_Emulator.Start(m_Dir.filePath(QStringLiteral("instrument")),
                                 {QStringLiteral("--files"), m_Dir.filePath(QStringLiteral("samples"))}));
    ASSERT_TRUE(m_Port.Open(m_Emulator.Path()));
    ASSERT_EQ(InstrumentGetFile(m_Port, name, Path("pc", name), nullptr), instrument::kDone);

    CKelDataStructX back;
    ASSERT_TRUE(back.LoadFile(Path("pc", name)));
    const auto written = Records(m_X);
    ASSERT_EQ(written.size(), 6u); // riser, three circuits, the quick measurement, the logging
    const auto read = Records(back);
    // Must be fatal, since the loop indexes both lists with one counter.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, written[i].first);
        const QByteArray& a = read[i].second;
        const QByteArray& b = written[i].second;
        // Finds the first differing byte for the message. If one record is a prefix of the other,
        // it stops at the shorter length.
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        EXPECT_EQ(a, b) << "record " << i << " differs at byte " << at << " of " << b.size() << ": "
                        << a.mid(at, 24).toHex().constData() << " / " << b.mid(at, 24).toHex().constData();
    }
    auto* log = dynamic_cast<CDS_LogDataX*>(back.Get(written.back().first).MP);
    ASSERT_TRUE(log);
    // Samples count per channel, so 50 and not 150.
    EXPECT_EQ(log->GetCount(), 50);

    // Changed on the PC and sent: the instrument keeps what it was sent.
    auto* qm = dynamic_cast<CDS_HydroModX*>(back.Get(written[4].first).MP);
    ASSERT_TRUE(qm);
    qm->SetHMName(QStringLiteral("QM renamed"));
    // Overwrites the fetched copy, so the file sent back differs from the one in "samples".
    ASSERT_TRUE(SaveDatabase(back, Path("pc", name)));
    ASSERT_EQ(InstrumentPutFile(m_Port, Path("pc", name), false, nullptr), instrument::kDone);
    QFile sent(Path("instrument", name)), kept(Path("pc", name));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
    // Compares raw bytes, which proves the transfer itself; loading the file below shows that the
    // new name is really in it.
    EXPECT_EQ(sent.readAll(), kept.readAll());
    CKelDataStructX onInstrument;
    ASSERT_TRUE(onInstrument.LoadFile(Path("instrument", name)));
    EXPECT_EQ(dynamic_cast<CDS_HydroModX*>(onInstrument.Get(written[4].first).MP)->GetHMName(), QStringLiteral("QM renamed"));
}
