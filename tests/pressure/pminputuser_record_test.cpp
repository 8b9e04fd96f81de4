// The record of the pressure-maintenance input in its seven versions, the writer rule of the
// degasser pressure, damaged records, and a stored selection through a project file.

#include "pressure_support.h"

#include "core/binstream.h"
#include "core/table.h"
#include "project/sselpmaint.h"

#include <QTemporaryDir>

namespace {
// A string is stored as a 32-bit count followed by two bytes for each character, so
// "PMT_WITHPUMP_TAB" takes 4 + 32 bytes. The cut offsets in DamagedRecordsFailKeepingWhatWasRead
// count on this.
void WriteText(CBinOStream& out, const char* text) { WriteBinString(out, QString::fromLatin1(text)); }

// Where a record builder may stop or spoil a nested list.
enum class Spoil { None, TruncatedHeatList, ConsumerVersion2 };

// An input record of the version laid out field by field as that version stored it; the
// values tell the fields apart.
QByteArray InputRecord(int version, bool withDegasserPressure, Spoil spoil = Spoil::None)
{
    // The fields must follow in the order the reader takes them, as nothing in the stream marks
    // where one begins. Later versions add fields in the middle as well as at the end, which is
    // why the version is tested several times on the way down.
    CBinOStream out;
    out.WriteU8(quint8(version));
    out.WriteI32(4);
    WriteText(out, "PMT_WITHPUMP_TAB");
    if (version >= 6)
        WriteText(out, "WMUP_TYPE_STD");
    else
        out.WriteI32(77); // the old placeholder
    out.WriteI32(1);
    WriteText(out, "PM_NORM_EN12828");
    for (double v : {1.5, 0.2, 80000.0, 12.0, 600000.0, 110.0, 5.0})
        out.WriteDouble(v);
    if (version >= 2)
        out.WriteDouble(95);
    for (double v : {70.0, 50.0, 12.0})
        out.WriteDouble(v);
    out.WriteI32(1);
    for (double v : {40000.0, 20000.0, 1.2, 2.1, 75.0, 350000.0, 11.0})
        out.WriteDouble(v);
    // Preferences, version 3: 0, "", 4 to 10, 3, 1, 2.
    out.WriteU8(3);
    out.WriteU8(1);
    out.WriteI32(0);
    // In the order given above, these ten bytes set preferences 7, 3 and 2 and leave the other
    // seven off.
    for (quint8 b : {0, 0, 0, 1, 0, 0, 0, 1, 0, 1})
        out.WriteU8(b);
    // Heat generators, version 1: one steel boiler.
    out.WriteU8(1);
    out.WriteDouble(100000);
    out.WriteDouble(0.25);
    out.WriteU8(0);
    out.WriteI32(1);
    WriteText(out, "PM_HG_STEELBOILER");
    // The count of one generator and its type ID are written but its figures are not, so the
    // reader runs out of data inside the row.
    if (spoil == Spoil::TruncatedHeatList)
        return out.Data();
    out.WriteDouble(100000);
    out.WriteDouble(0.25);
    out.WriteU8(0);
    // Consumers, version 1, and pipes, version 1: empty.
    out.WriteU8(spoil == Spoil::ConsumerVersion2 ? 2 : 1);
    out.WriteDouble(0);
    out.WriteDouble(0.05);
    out.WriteI32(0);
    out.WriteU8(1);
    out.WriteDouble(0);
    out.WriteI32(0);
    // Versions 1 and 2 end with the pipes; the minimum temperature flag and what follows it came
    // with version 3.
    if (version <= 2)
        return out.Data();
    out.WriteU8(1);
    // The parameter decides here rather than the version, because version 3 exists both with and
    // without this value.
    if (withDegasserPressure)
        out.WriteDouble(210000);
    if (version >= 5) {
        out.WriteU8(2); // chillers
        out.WriteDouble(0);
        out.WriteDouble(0);
        out.WriteDouble(32);
        out.WriteI32(0);
        out.WriteU8(2); // cooling consumers
        out.WriteDouble(0);
        out.WriteDouble(0.01);
        out.WriteI32(0);
    }
    if (version >= 7)
        out.WriteDouble(14.5);
    return out.Data();
}

// An input whose fields show which ones a read left alone.
CPMInputUser Marked()
{
    // These values differ from those in InputRecord, so a getter tells whether its field came from
    // the record: a maximum temperature of 95 was read, 99 was left alone.
    CPMInputUser in;
    in.SetMaxTemperature(99);
    in.SetWaterMakeUpTypeID(QStringLiteral("KEEP"));
    in.SetDegasserPressure(-7);
    in.SetWaterHardness(-3);
    in.GetColdGeneratorList()->SetDesignOutdoorTemp(-1);
    return in;
}

const SPMFileWriter kCurrentWriter{QStringLiteral("Tarvello"), QStringLiteral("1.0.0.1")};
} // namespace

TEST_F(PressureTest, ReadsEveryVersionOfTheRecord)
{
    const struct {
        int version;
        SPMFileWriter writer;
        bool degasserPressure; // written and expected
    } cases[] = {
        {1, kCurrentWriter, false},
        {2, kCurrentWriter, false},
        {3, kCurrentWriter, false},
        {3, {QStringLiteral("Quorra 4"), QStringLiteral("4.4.0.2")}, true},
        {3, {QStringLiteral("Tarvello"), QString()}, true},
        {3, {QString(), QString()}, false},
        {4, kCurrentWriter, true},
        {5, kCurrentWriter, true},
        {6, kCurrentWriter, true},
        {7, kCurrentWriter, true},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("v%1 by '%2' '%3'").arg(c.version).arg(c.writer.name, c.writer.version);
        CPMInputUser in = Marked();
        CBinIStream stream(InputRecord(c.version, c.degasserPressure));
        ASSERT_TRUE(in.Read(stream, c.writer)) << qPrintable(what);
        // A reader that passed over the degasser pressure in a version 3 record would leave its 8
        // bytes behind.
        EXPECT_TRUE(stream.AtEnd()) << qPrintable(what);
        EXPECT_EQ(in.GetApplicationType(), 4);
        EXPECT_EQ(in.GetPressureMaintenanceTypeID(), QStringLiteral("PMT_WITHPUMP_TAB"));
        EXPECT_EQ(in.GetNormID(), QStringLiteral("PM_NORM_EN12828"));
        EXPECT_EQ(in.GetSafetyValveResponsePressure(), 600000);
        EXPECT_EQ(in.GetWaterMakeUpTemp(), 11);
        EXPECT_EQ(in.GetHeatGeneratorList()->GetCount(), 1);
        EXPECT_EQ(in.GetConsumersList()->GetOtherVolume(), 0.05);
        EXPECT_TRUE(in.GetPMWQPrefs()->GetPrefValue(CPMWQPrefs::ePrefCombinedFunctions));
        EXPECT_EQ(in.GetMaxTemperature(), c.version >= 2 ? 95 : 99) << qPrintable(what);
        EXPECT_EQ(in.GetWaterMakeUpTypeID(), c.version >= 6 ? QStringLiteral("WMUP_TYPE_STD") : QStringLiteral("KEEP"))
            << qPrintable(what);
        EXPECT_EQ(in.IsMinTemperatureChecked(), c.version >= 3) << qPrintable(what);
        EXPECT_EQ(in.GetDegasserPressure(), c.degasserPressure ? 210000 : -7) << qPrintable(what);
        EXPECT_EQ(in.GetColdGeneratorList()->GetDesignOutdoorTemp(), c.version >= 5 ? 32 : -1) << qPrintable(what);
        EXPECT_EQ(in.GetWaterHardness(), c.version >= 7 ? 14.5 : -3) << qPrintable(what);
    }
}

TEST_F(PressureTest, RecordRoundTripsAndRewritesItself)
{
    CPMInputUser in;
    CBinIStream stream(InputRecord(7, true));
    ASSERT_TRUE(in.Read(stream, kCurrentWriter));
    CBinOStream out;
    in.Write(out);
    // Write puts out the version 7 layout, so a record of that version must come back byte for
    // byte.
    EXPECT_EQ(out.Data(), InputRecord(7, true));
    CPMInputUser back;
    CBinIStream again(out.Data());
    // A version 7 record needs no writer to tell whether the degasser pressure is there.
    ASSERT_TRUE(back.Read(again, SPMFileWriter{}));
    EXPECT_TRUE(again.AtEnd());
    EXPECT_EQ(back.GetDegasserPressure(), 210000);
}

TEST_F(PressureTest, DamagedRecordsFailKeepingWhatWasRead)
{
    const auto cut = [](QByteArray b, qsizetype n) { return b.left(n); };
    const QByteArray v7 = InputRecord(7, true);
    QByteArray badCount = v7;
    // Byte 0 is the version and bytes 1 to 4 are the application type, so the count of the first
    // string lies in bytes 5 to 8; with all bits set it reads as -1.
    badCount[5] = char(0xFF); // the type ID's count becomes negative
    badCount[6] = badCount[7] = badCount[8] = char(0xFF);
    // Application type 1 and volume 0 are what a new input holds, so a bad version must be refused
    // before these fields are set, while the other cases keep what came before the damage. The cut
    // among the doubles keeps 121 bytes: 109 up to the end of the norm ID, 8 for the volume 1.5
    // and half of the next double. The cut in the cold lists takes off the hardness and one byte
    // of the cooling consumers' count.
    const struct {
        const char* what;
        QByteArray bytes;
        int applicationType; // what the read left
        double systemVolume;
    } cases[] = {
        {"version 0", [&] { QByteArray b = v7; b[0] = 0; return b; }(), 1, 0},
        {"version 8", [&] { QByteArray b = v7; b[0] = 8; return b; }(), 1, 0},
        {"negative string count", badCount, 4, 0},
        {"end of stream among the doubles", cut(v7, 1 + 4 + (4 + 32) + (4 + 26) + 4 + (4 + 30) + 8 + 4), 4, 1.5},
        {"truncated heat generator list", InputRecord(7, true, Spoil::TruncatedHeatList), 4, 1.5},
        {"consumer list of an unknown version", InputRecord(7, true, Spoil::ConsumerVersion2), 4, 1.5},
        {"end of stream in the cold lists", cut(v7, v7.size() - 8 - 1), 4, 1.5},
    };
    for (const auto& c : cases) {
        CPMInputUser in;
        CBinIStream stream(c.bytes);
        EXPECT_FALSE(in.Read(stream, kCurrentWriter)) << c.what;
        EXPECT_EQ(in.GetApplicationType(), c.applicationType) << c.what;
        EXPECT_EQ(in.GetSystemVolume(), c.systemVolume) << c.what;
    }
}

TEST_F(PressureTest, WriterComesFromTheCreatorText)
{
    ScriptedServices services;
    services.SetLocalizedString(22543, QStringLiteral("v"));
    // The name is what stands before the bracket less its last ten characters, trimmed: "Quorra 4
    // ABCDEFGHIJ" gives "Quorra 4", and "Other" is too short to give one. The version runs from
    // after the "v" to the closing bracket or, without one, to the end of the text.
    const struct {
        const char* creator;
        const char* name;
        const char* version;
    } cases[] = {
        {"Tarvello0123456789(v1.0.0.1); Catalogue; Version: 1.2\r\n", "Tarvello", "1.0.0.1"},
        {"Quorra 4 ABCDEFGHIJ(v4.4.0.2); x", "Quorra 4", "4.4.0.2"},
        {"Tarvello0123456789(); x", "Tarvello", ""},
        {"Other(v2", "", "2"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const SPMFileWriter w = SPMFileWriter::FromCreatorText(QString::fromLatin1(c.creator));
        EXPECT_EQ(w.name, QString::fromLatin1(c.name)) << c.creator;
        EXPECT_EQ(w.version, QString::fromLatin1(c.version)) << c.creator;
    }
}

TEST_F(PressureTest, StoredSelectionSurvivesSaveAndReopen)
{
    IDPTR ref;
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_1")));
    project.GetTable(QStringLiteral("PRESSMAINT_TAB"))->Insert(ref, true);
    auto* input = dynamic_cast<CPMInputUser*>(static_cast<CDS_SSelPMaint*>(ref.MP)->GetpInputUser());
    ASSERT_NE(input, nullptr);
    input->SetNormID(QStringLiteral("PM_NORM_SWKI"));
    input->SetInstalledPower(45000);
    input->SetDegasserPressure(150000);
    input->SetWaterHardness(8.5);
    // -1 asks for the content to be worked out: 45000 W at 2.5e-6 m3/W give the 0.1125 m3 checked
    // after reopening.
    input->GetHeatGeneratorList()->AddGenerator(QStringLiteral("PM_HG_STEELBOILER"), 45000, -1);
    input->GetColdConsumersList()->AddConsumer(QStringLiteral("PM_C_SURFACECOOLING"), 0, -1, 16, 19, false, 26, 0, 1, 10);
    input->GetPMWQPrefs()->SetRedundancyID(QStringLiteral("PM_REDDCY_DROMEL"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pm.tsp"));
    ASSERT_TRUE(project.SaveFile(path));

    CKelDatastruct reopened;
    // The project pointer is switched before loading, so lookups made through it reach the
    // reopened project rather than the one just saved.
    SetProjectDatabase(&reopened);
    ASSERT_TRUE(reopened.LoadFile(path));
    auto* stored = dynamic_cast<CDS_SSelPMaint*>(reopened.Get(QStringLiteral("PM_1")).MP);
    ASSERT_NE(stored, nullptr);
    auto* back = dynamic_cast<CPMInputUser*>(stored->GetpInputUser());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNormID(), QStringLiteral("PM_NORM_SWKI"));
    EXPECT_EQ(back->GetInstalledPower(), 45000);
    EXPECT_EQ(back->GetDegasserPressure(), 150000);
    EXPECT_EQ(back->GetWaterHardness(), 8.5);
    EXPECT_DOUBLE_EQ(back->GetHeatGeneratorList()->GetTotalContent(), 45000 * 2.5e-6);
    EXPECT_DOUBLE_EQ(back->GetColdConsumersList()->GetItem(0)->content, 0.01);
    EXPECT_EQ(back->GetPMWQPrefs()->GetRedundancyID(), QStringLiteral("PM_REDDCY_DROMEL"));
    // reopened is destroyed at the end of this scope, so the pointer goes back to the fixture's
    // project first.
    SetProjectDatabase(&project);
}
