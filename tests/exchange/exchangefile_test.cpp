// The newer instrument's exchange database and metadata file: the tables of a new exchange file,
// the header records written and read back, the instrument's bad files refused with the database
// left as it was, and the project's export into an exchange database.

#include "project/project_support.h"
#include "catalogue/multistring.h"
#include "core/binstream.h"
#include "core/readreport.h"
#include "core/xmltab.h"
#include "project/keldatastructx.h"
#include "project/persistdata.h"
#include "project/tablehm.h"
#include "project/waterchar.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/plantx.h"
#include "instruments/exchange/registerexchange.h"

namespace {

// Holds an exchange database with its tables made. The class factory and the text table are shared
// by the whole process, so SetUp and TearDown bring them to a known state around each test.
class ExchangeDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        RegisterExchangeClasses();
        // The plant's name comes from the text table.
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        // Has to run between the two loads: the plant takes its name while the tables are made,
        // and the first test expects "Untitled" from the English texts.
        ASSERT_TRUE(m_X.CreateTables());
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    }
    // A test may take the plant class away; the next one finds it again.
    void TearDown() override { RegisterExchangeClasses(); }
    // Null when the database has no plant or the object is of another class; tests that may meet
    // this check it before use.
    CDB_MultiString* Plant(CDataBase& db) { return dynamic_cast<CDB_MultiString*>(db.Get(QStringLiteral("PLANT_INFO")).MP); }
    // Gives the complete file, with signature, header and objects. A failed write is recorded by
    // the EXPECT, but the bytes written so far are still returned.
    static QByteArray Bytes(CDataBase& db)
    {
        CBinOStream out;
        EXPECT_TRUE(db.Write(out));
        return out.Data();
    }

    CKelDataStructX m_X;
};

// Writes the header of the first form: version 1 and one text, no unique identifier.
class ExchangeV1 : public CKelDataStructX {
public:
    // Lets the base class write its header into a scratch stream, reads past the three leading
    // parts, and copies the rest unchanged behind a version 1 start. The summary block therefore
    // stays exactly as the base class writes it.
    void WriteHeader(CBinOStream& out) override
    {
        CBinOStream full;
        CKelDataStructX::WriteHeader(full);
        // Version 2's header: u16, the identifier, the empty text, then the summary block.
        CBinIStream in(full.Data());
        quint16 v = 0;
        QString id, empty;
        // Reading the parts moves the stream to the start of the summary block, whatever the
        // length of the identifier. If one cannot be read, nothing is written to out.
        ASSERT_TRUE(in.ReadU16(v) && ReadBinString(in, id, 1023) && ReadBinString(in, empty, 255));
        out.WriteU16(1);
        WriteBinString(out, QStringLiteral("first form"));
        out.WriteBytes(full.Data().mid(in.Pos()));
    }
};

TEST_F(ExchangeDatabase, NewFileHoldsTheParameterTableAndFiveTables)
{
    auto* params = dynamic_cast<CTable*>(m_X.Get(QStringLiteral("PARAM_TAB")).MP);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->GetName(), QString("Parameter table"));
    QStringList children;
    for (int i = 0; i < params->GetChildren().GetCount(); ++i)
        children << params->GetChildren().At(i)->GetID() + ":" + params->GetChildren().At(i)->GetClassName();
    // Sorted so that the test does not depend on the order in which the children were added.
    children.sort();
    EXPECT_EQ(children, QStringList({"PARAM_HMXWC:CDS_WaterCharacteristic", "PARAM_TECH:CDS_TechnicalParameter",
                                     "PARAM_WC:CDS_WaterCharacteristic", "PLANT_INFO:CDS_PlantX"}));
    const struct {
        const char* id;
        const char* cls;
        const char* name;
    } tables[] = {
        {"WC_TAB", "CTable", "Water char table QM and Log"},  {"PIPING_TAB", "CDS_HMXTable", "Piping table"},
        {"QUICKMEAS_TAB", "CDS_QMTable", "Quick measurement table"}, {"QMTEMP_TAB", "CDS_QMTable", "Temporary QM table"},
        {"LOGGEDDATA_TAB", "CDS_LogTable", "Logged data table"},
    };
    for (const auto& t : tables) {
        auto* table = dynamic_cast<CTable*>(m_X.Get(t.id).MP);
        ASSERT_TRUE(table) << t.id;
        EXPECT_EQ(table->GetClassName(), QString(t.cls));
        EXPECT_EQ(table->GetName(), QString(t.name));
        // Get finds an object anywhere in the database; this line also demands that the table
        // hangs directly under the root.
        EXPECT_TRUE(m_X.GetpRootTable()->GetChildren().Find(t.id).MP) << t.id;
    }
    // The parameter table and the five listed above, so an extra table under the root fails the
    // test too.
    EXPECT_EQ(m_X.GetpRootTable()->GetChildren().GetCount(), 6);
    EXPECT_EQ(Plant(m_X)->GetString(0), QString("Untitled"));

    // Without the plant class the tables stop at PLANT_INFO; what came before stays.
    CClassFactory::Instance().Unregister(CDS_PlantX::StaticClassName());
    CKelDataStructX bare;
    EXPECT_FALSE(bare.CreateTables());
    // PARAM_TECH is made before the plant and WC_TAB after it, so this pair shows where the
    // creation stopped and that nothing was rolled back.
    EXPECT_TRUE(bare.Get(QStringLiteral("PARAM_TECH")).MP);
    EXPECT_FALSE(bare.Get(QStringLiteral("WC_TAB")).MP);
}

TEST_F(ExchangeDatabase, WrittenFilesReadBackWithTheirHeaders)
{
    m_X.SetUniqueID(QStringLiteral("20261215-plant"));
    Plant(m_X)->SetString(1, QStringLiteral("second text"));
    const QByteArray bytes = Bytes(m_X);
    // Joins the first two bytes, low byte first; the quint8 casts keep a byte above 127 from
    // turning negative. A version of 4030 lies as 190 and 15, and 190 + 15 * 256 = 4030.
    EXPECT_EQ(quint8(bytes[0]) | quint8(bytes[1]) << 8, CKelDataStructX::kFileVersion);

    // No CreateTables here: the tables and the plant must come from the file.
    CKelDataStructX back;
    CBinIStream in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.GetUniqueID(), QString("20261215-plant"));
    EXPECT_EQ(back.GetVersion(), QString("4030"));
    EXPECT_EQ(Plant(back)->GetString(1), QString("second text"));
    // The passing summary object leaves nothing behind.
    EXPECT_EQ(back.GetObjectCount(), m_X.GetObjectCount());

    // The first header form has no unique identifier.
    ExchangeV1 first;
    ASSERT_TRUE(first.CreateTables());
    // The base header would carry this identifier, but ExchangeV1 drops it, so it must not turn up
    // after reading.
    first.SetUniqueID(QStringLiteral("not written"));
    CBinIStream v1(Bytes(first));
    // Reads into the database that still holds the first file, so the empty identifier expected
    // below also shows that the old one is replaced.
    ASSERT_TRUE(back.Read(v1));
    EXPECT_EQ(back.GetUniqueID(), QString());
    EXPECT_TRUE(back.Get(QStringLiteral("LOGGEDDATA_TAB")).MP);

    // Without its plant summary a file is not written: it would not read back.
    CKelDataStructX noPlant;
    // Init alone makes no plant, which is the one difference from the databases above that matters
    // here.
    ASSERT_TRUE(noPlant.Init());
    CBinOStream out;
    EXPECT_FALSE(noPlant.Write(out));
}

TEST_F(ExchangeDatabase, BadFilesAreRefusedAndLeaveTheDatabaseAsItWas)
{
    m_X.SetUniqueID(QStringLiteral("kept"));
    // Taken after the identifier is set, because the cut positions below count on its four
    // characters.
    const QByteArray good = Bytes(m_X);
    // Where the header's parts lie: u16 version + signature, then the header.
    CBinIStream probe(good);
    CKelDataStructX scratch;
    // Moves the probe past the version and signature, so the header's start is measured and not
    // assumed.
    ASSERT_GT(scratch.ReadSignature(probe), 0);
    const qsizetype header = probe.Pos();
    // Returns a changed copy and leaves the good bytes alone. Values go in low byte first, so 3
    // becomes 3, 0.
    auto withU16 = [&](qsizetype at, quint16 v) {
        QByteArray b = good;
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
        return b;
    };
    // The same for four bytes: 1024 becomes 0, 4, 0, 0.
    auto withI32 = [&](qsizetype at, qint32 v) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray badSignature = good;
    // Index 4 lies behind the two version bytes, inside the signature. The XOR changes the byte
    // whatever its value is.
    badSignature[4] = char(badSignature[4] ^ 0x55);
    // The identifier's count stands at header + 2, behind the header version. 1024 is one above
    // the limit, while 1000 is within it and has to be refused for another reason. The cut at
    // header + 5 leaves three of the count's four bytes. The summary cut first passes 2 + 4 + 8 +
    // 4 = 18 bytes, which are the version, the count, "kept" and the empty text, and then ends 26
    // bytes into the summary.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"bad signature", badSignature},
        {"header version 3", withU16(header, 3)},
        {"header version 0", withU16(header, 0)},
        {"identifier longer than 1023", withI32(header + 2, 1024)},
        {"identifier count beyond the bytes", withI32(header + 2, 1000)},
        {"cut in the header", good.left(header + 5)},
        {"cut in the summary", good.left(header + 2 + 4 + 2 * 4 + 4 + 1 + 4 + 2 * 9 + 3)},
        {"cut in the objects", good.left(good.size() - 7)},
        {"empty", QByteArray()},
    };
    // One target serves all the cases and has its own identifier and plant name, so anything a
    // refused read leaves behind shows at once or in a later case.
    CKelDataStructX target;
    ASSERT_TRUE(target.CreateTables());
    target.SetUniqueID(QStringLiteral("before"));
    Plant(target)->SetString(0, QStringLiteral("mine"));
    const int objects = target.GetObjectCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBinIStream in(c.bytes);
        EXPECT_FALSE(target.Read(in));
        EXPECT_EQ(target.GetUniqueID(), QString("before"));
        ASSERT_TRUE(Plant(target));
        EXPECT_EQ(Plant(target)->GetString(0), QString("mine"));
        // Catches objects that were created before the failure and not removed again.
        EXPECT_EQ(target.GetObjectCount(), objects);
    }
}

TEST_F(ExchangeDatabase, MetadataFileHasItsOwnVersionAndHeader)
{
    CKelMetaData meta;
    ASSERT_TRUE(meta.Init());
    const QByteArray bytes = Bytes(meta);
    CBinIStream in(bytes);
    CKelMetaData back;
    EXPECT_EQ(back.ReadSignature(in), CKelMetaData::kFileVersion);
    quint16 headerVersion = 0;
    QString text;
    // Leaves the stream just behind the text; the position is used below to find the header again.
    ASSERT_TRUE(in.ReadU16(headerVersion) && ReadBinString(in, text, 1023));
    EXPECT_EQ(headerVersion, 1);
    EXPECT_EQ(text, QString("Vantrix MetaData:"));

    CBinIStream whole(bytes);
    ASSERT_TRUE(back.Read(whole));
    EXPECT_EQ(back.GetVersion(), QString("4002"));
    QByteArray zero = bytes;
    // Steps back over the text, its count and the version to the header's first byte. With 17
    // characters that is 34 + 4 + 2 = 40 bytes.
    zero[in.Pos() - 2 - 4 - 2 * text.size()] = 0; // header version 0
    zero[in.Pos() - 2 - 4 - 2 * text.size() + 1] = 0;
    CBinIStream bad(zero);
    EXPECT_FALSE(back.Read(bad));
    // The refused read must not disturb what the successful one before it set.
    EXPECT_EQ(back.GetVersion(), QString("4002"));
}

// Records what the network export was asked.
class ExportHooks : public CInstrumentHooks {
public:
    ExportHooks() { SetInstrumentHooks(this); }
    ~ExportHooks() override { SetInstrumentHooks(nullptr); }
    bool ExportToHMX(CTableHM& piping, CTable& target, const CWaterChar& fluid) override
    {
        m_From = piping.GetID();
        m_To = target.GetID();
        m_Temperature = fluid.GetTemp();
        // Reports success, so a failed export in the test comes from the project's side and not
        // from the hook.
        return true;
    }
    QString m_From, m_To;
    double m_Temperature = 0.0;
};

TEST_F(ExchangeDatabase, ProjectExportFillsTheSummaryFluidAndNetwork)
{
    CKelDatastruct project;
    NewProject(project);
    auto* ref = dynamic_cast<CDB_MultiString*>(project.Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_TRUE(ref);
    ref->SetString(0, QStringLiteral("Block C"));
    ref->SetString(1, QStringLiteral("third floor"));
    ref->SetString(2, QStringLiteral("REF-42"));
    auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(project.Get(QStringLiteral("PROJ_WC")).MP);
    ASSERT_TRUE(wc);
    wc->SetTemp(55.0);
    // The exchange file's network fluid is made in WC_TAB when missing.
    IDPTR hmxwc = m_X.Get(QStringLiteral("PARAM_HMXWC"));
    // CreateTables had put this object under PARAM_TAB. Once it is gone, the export has to make a
    // new one, which is looked for under WC_TAB below.
    ASSERT_TRUE(m_X.DeleteObject(hmxwc, true));

    ExportHooks hooks;
    // A null target is refused.
    EXPECT_FALSE(project.ExportToInstrumentDB(nullptr));
    EXPECT_TRUE(project.ExportToInstrumentDB(&m_X));
    EXPECT_EQ(m_X.GetUniqueID(), project.GetUniqueID());
    EXPECT_EQ(Plant(m_X)->GetString(0), QString("Block C"));
    EXPECT_EQ(Plant(m_X)->GetString(1), QString("third floor"));
    // The third text of the plant carries the project's identifier, not the project's own third
    // text "REF-42".
    EXPECT_EQ(Plant(m_X)->GetString(2), project.GetUniqueID());
    // The project keeps its own texts.
    EXPECT_EQ(ref->GetString(0), QString("Block C"));
    EXPECT_EQ(ref->GetString(2), QString("REF-42"));
    auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_X.Get(QStringLiteral("PARAM_HMXWC")).MP);
    ASSERT_TRUE(fluid);
    EXPECT_TRUE(dynamic_cast<CTable*>(m_X.Get(QStringLiteral("WC_TAB")).MP)->GetChildren().Find(QStringLiteral("PARAM_HMXWC")).MP);
    EXPECT_DOUBLE_EQ(fluid->GetpWC()->GetTemp(), 55.0);
    // Both sides use the same ID for their network table, so the two names are equal although the
    // tables belong to different databases.
    EXPECT_EQ(hooks.m_From, QString("PIPING_TAB"));
    EXPECT_EQ(hooks.m_To, QString("PIPING_TAB"));
    EXPECT_DOUBLE_EQ(hooks.m_Temperature, 55.0);

    // Without a network table on either side nothing is exported.
    IDPTR piping = m_X.Get(QStringLiteral("PIPING_TAB"));
    ASSERT_TRUE(m_X.DeleteObject(piping, true));
    // Clears what the first export recorded; otherwise the last check could not tell whether the
    // hook was called again.
    hooks.m_From.clear();
    EXPECT_FALSE(project.ExportToInstrumentDB(&m_X));
    EXPECT_TRUE(hooks.m_From.isEmpty());
}

} // namespace

TEST_F(ExchangeDatabase, AnExchangeFileIsReadOnlyAsItWillBeWritten)
{
    // The instrument's data file with one logging whose channel record names another kind than
    // its list: read, it would be saved in a form that never reads again.
    QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/exchange-channel-kinds-differ.vtr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CKelDataStructX file;
    file.SetVersion(QStringLiteral("4030"));
    CReadReport report;
    CBinIStream in(f.readAll());
    // The report must be attached before the read, since it collects the reasons while the objects
    // are read.
    in.SetReport(&report);
    const bool read = file.Read(in);
    // Entered only if the file is accepted. It then shows whether the accepted contents survive a
    // write and a second read, which tells more than the plain failure below.
    if (read) {
        CKelDataStructX again;
        again.SetVersion(QStringLiteral("4030"));
        CBinIStream written(Bytes(file));
        EXPECT_TRUE(again.Read(written)) << "read, but its written form does not read";
    }
    EXPECT_FALSE(read);
    // The refusal has to name the logging concerned; on failure the message adds all report lines
    // and the position the reader reached.
    EXPECT_TRUE(report.Lines().join(u'\n').contains(QStringLiteral("logging \""))) << qPrintable(report.Lines().join(u'\n'))
                                                                                   << " at " << in.Pos() << " of " << in.Data().size();
}

TEST_F(ExchangeDatabase, AReaderThatRemovesRefusedLoggingsReadsTheRestOfTheFile)
{
    QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/exchange-channel-kinds-differ.vtr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CKelDataStructX file;
    file.SetVersion(QStringLiteral("4030"));
    CReadReport report;
    CBinIStream in(f.readAll());
    in.SetReport(&report);
    // Has to exist before the read and during it. The same file is refused as a whole in the test
    // above; with this object alive the read succeeds and the logging is listed here instead.
    const CRefusedLoggings refused;
    ASSERT_TRUE(file.Read(in)) << qPrintable(report.Lines().join(u'\n'));
    ASSERT_EQ(refused.Entries().size(), 1u);
    EXPECT_EQ(refused.Entries()[0].name, QStringLiteral("Logging mode 0"));
    const auto* logs = dynamic_cast<CTable*>(file.Get(QStringLiteral("LOGGEDDATA_TAB")).MP);
    ASSERT_TRUE(logs);
    // The count includes the refused logging: it stays in the table until the caller deletes it.
    EXPECT_EQ(logs->GetChildren().GetCount(), 7) << "every logging of the file is read";
    IDPTR ref = file.Get(refused.Entries()[0].id);
    // The entry's ID leads to the object, so the caller can remove exactly the refused logging;
    // the count then drops from 7 to 6.
    ASSERT_TRUE(file.DeleteObject(ref, true));
    EXPECT_EQ(logs->GetChildren().GetCount(), 6);
    // Without the refused one the file writes a form that reads again.
    CKelDataStructX again;
    again.SetVersion(QStringLiteral("4030"));
    CBinIStream written(Bytes(file));
    EXPECT_TRUE(again.Read(written));
}
