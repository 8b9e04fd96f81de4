// The newer instrument's logging: its stored form and what a file may not hold, the physical and
// computed values, the time lookups, the extremes, the copy and the text export.

#include "exchange_support.h"

#include "catalogue/controlprops.h"
#include "catalogue/values.h"
#include "core/additproptable.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "instruments/exchange/logdatax.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using namespace exchange_test;

namespace {

using Curve = CFunctionCurve::SDescription;

// The formatter answers a shared text: each call's copy.
QString Fmt(int quantity, double value, bool withUnit) { return QString(FormatPhysValue(quantity, value, withUnit)); }

// raw * scale as a polynomial.
Curve Linear(double scale, qint32 kind = CFunctionCurve::ekPolynomial)
{
    Curve c;
    c.kind = kind;
    c.count = 2;
    c.coefficients = {0.0, scale};
    if (kind == CFunctionCurve::ekTable || kind == CFunctionCurve::ekUnsignedTable) {
        c.abscissae = {0, 65535};
        c.coefficients = {0.0, 65535 * scale};
    }
    return c;
}

Curve Thermistor()
{
    Curve c;
    c.kind = CFunctionCurve::ekThermistor;
    c.count = 3;
    c.coefficients = {1e-3, 2e-4, 1e-7};
    return c;
}

class LogDataX : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        CDS_LogDataX::SetClock(nullptr);
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
        ExchangeTest::TearDown();
    }
    // A log of the mode starting 13 March 2009 14:00:00 on the instrument's clock, 60 s apart;
    // Dp in Pa = raw, temperatures in degC = raw / 100.
    CDS_LogDataX& Log(int mode, int probes = 3, int interval = 60)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Other.CreateObject(ref, CDS_LogDataX::StaticClassName()));
        auto* log = static_cast<CDS_LogDataX*>(ref.MP);
        EXPECT_TRUE(log->CreateChannels(mode, probes));
        log->SetName(QStringLiteral("Log X"));
        log->SetTimeBase(1236952800, quint16(interval));
        for (int n : {0, 1, 2}) {
            if (auto* c = log->FindChannel(n))
                c->SetCurve(Linear(n == 0 ? 1.0 : 0.01));
        }
        return *log;
    }
    static void Samples(CDS_LogDataX& log, int number, std::vector<int> raws)
    {
        for (int r : raws)
            log.FindChannel(number)->AddSample(qint16(r));
    }
    static double Value(const CLog& log, int channel, int i)
    {
        double v = -1;
        EXPECT_TRUE(log.GetValue(channel, i, &v)) << channel << " " << i;
        return v;
    }
    // A power log (Kv 2.5) with the raw samples of Dp, T1 and T2.
    CDS_LogDataX& PowerLog(std::vector<int> dp, std::vector<int> t1, std::vector<int> t2)
    {
        CDS_LogDataX& log = Log(6);
        Samples(log, 0, std::move(dp));
        Samples(log, 1, std::move(t1));
        Samples(log, 2, std::move(t2));
        log.SetValve(false, 0, 2.5);
        return log;
    }
    bool ReadBack(const QByteArray& bytes, CDS_LogDataX& back)
    {
        CBinIStream in(bytes);
        return back.Read(in);
    }
    ScopedTimeZone m_Zone{"UTC"};
};

// The record of the table by version, with one Dp channel of two samples (raw 100, 200).
struct SRecord {
    int version = 4;
    QString valveID;
    bool glycol = false;
    qint32 mode = 0;
    qint32 start = 1236952800;
    qint32 key = 0;
    int physVersion = 2;
    quint32 slotCount = 2;
    quint32 channels = 1;
    QString name = QStringLiteral("Rec");
    QString description;
};

QByteArray RecordBytes(const SRecord& r)
{
    CBinOStream out;
    out.WriteU8(quint8(r.version));
    CDataBase db;
    CData probe(&db, QStringLiteral("REC"));
    probe.CData::Write(out);
    out.WriteI32(r.mode);
    out.WriteI64(7);        // extra
    WriteBinString(out, r.name);
    WriteBinString(out, r.description);
    out.WriteI32(r.start);
    out.WriteU16(10);
    out.WriteU8(0);
    WriteBinString(out, QString());
    WriteBinString(out, QString());
    WriteBinString(out, QStringLiteral("Plant"));
    WriteBinString(out, QStringLiteral("Module"));
    out.WriteU16(2);
    out.WriteI32(1);
    out.WriteI32(1);
    WriteBinString(out, r.valveID);
    if (r.version >= 2 || !r.valveID.isEmpty()) {
        out.WriteDouble(1.5);
        out.WriteDouble(2.5);
        CWaterChar fluid;
        if (r.glycol)
            fluid.SetDens(1040);
        fluid.Write(out);
    }
    if (r.version >= 3)
        out.WriteU8(0);
    out.WriteU32(r.channels);
    for (quint32 k = 0; k < r.channels; ++k) {
        out.WriteI32(r.key + qint32(k));
        out.WriteI32(0);
        out.WriteU8(quint8(r.physVersion));
        out.WriteU8(1);
        out.WriteI32(0);
        out.WriteI32(r.key + qint32(k));
        out.WriteU32(2);
        out.WriteU8(0);
        out.WriteI16(0);
        CFunctionCurve curve(CFunctionCurve::ekPolynomial, 0);
        curve.Assign(Linear(1.0));
        curve.Write(out);
        out.WriteU32(r.slotCount);
        out.WriteI16(100);
        out.WriteI16(200);
        if (r.physVersion == 2) {
            out.WriteU8(0);
            out.WriteU8(1);
        }
    }
    if (r.version == 4)
        out.WriteU16(9);
    return out.Data();
}

} // namespace

TEST_F(LogDataX, EveryVersionReadsItsItemsAndOnlyVersionFourAppliesTheFluid)
{
    const struct {
        int version;
        const char* valveID;
        double kv;       // 0: the items were not stored
        double density;  // of the log's fluid after reading
    } rows[] = {
        {1, "", 0, 998.2}, {1, "VALVE_A", 2.5, 998.2}, {2, "", 2.5, 998.2}, {3, "", 2.5, 998.2}, {4, "", 2.5, 1040},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        SRecord r;
        r.version = row.version;
        r.valveID = QLatin1String(row.valveID);
        r.glycol = true;
        CDS_LogDataX back(&m_Other, QStringLiteral("BACK"));
        ASSERT_TRUE(ReadBack(RecordBytes(r), back));
        EXPECT_EQ(back.GetCount(), 2); // the channel count followed where it belongs
        EXPECT_DOUBLE_EQ(Value(back, 0, 1), 200);
        EXPECT_DOUBLE_EQ(back.GetFluid(0).GetDens(), row.density);
        EXPECT_EQ(back.GetValveIndex(), 2);
        EXPECT_EQ(back.GetPlantName(), QString("Plant"));
        // The Kv is the record's when it was stored: its description shows it.
        EXPECT_EQ(back.GetValveDescription() != QStringLiteral("-"), row.kv > 0);
    }
}

TEST_F(LogDataX, RecordsTheFieldsCannotHoldFail)
{
    const std::vector<std::pair<const char*, std::function<void(SRecord&)>>> cases = {
        {"version 0", [](SRecord& r) { r.version = 0; }},
        {"version 5", [](SRecord& r) { r.version = 5; }},
        {"channel version 3", [](SRecord& r) { r.physVersion = 3; }},
        {"key 7", [](SRecord& r) { r.key = 7; }},
        {"seven channels", [](SRecord& r) { r.channels = 7; }},
        {"slots below the count", [](SRecord& r) { r.slotCount = 1; }},
        {"name of 41", [](SRecord& r) { r.name = QString(41, u'n'); }},
        {"description of 10001", [](SRecord& r) { r.description = QString(10001, u'd'); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        SRecord r;
        change(r);
        CDS_LogDataX back(&m_Other, QStringLiteral("BACK"));
        EXPECT_FALSE(ReadBack(RecordBytes(r), back));
    }
    // Cut short anywhere: refused, never read past the end.
    const QByteArray whole = RecordBytes(SRecord{});
    for (qsizetype n = 0; n < whole.size(); ++n) {
        CDS_LogDataX back(&m_Other, QStringLiteral("BACK"));
        EXPECT_FALSE(ReadBack(whole.left(n), back)) << n;
    }
}

TEST_F(LogDataX, StoredLogReadsBackAndAStartTheCalendarCannotTakeBecomesTheClocksTime)
{
    CDS_LogDataX& log = PowerLog({1000, 2000}, {2000, 2100}, {4000, 4100});
    const QByteArray bytes = Bytes(log);
    CDS_LogDataX back(&m_Other, QStringLiteral("BACK"));
    ASSERT_TRUE(ReadBack(bytes, back));
    // Without a catalogue the fluid record reads back as a user fluid, so the values are compared.
    EXPECT_EQ(back.GetMode(), 6);
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetTimeBase(), 60);
    EXPECT_EQ(back.GetValveDescription(), log.GetValveDescription());
    for (int ch = 0; ch < 6; ++ch) {
        for (int i : {0, 1})
            EXPECT_DOUBLE_EQ(Value(back, ch, i), Value(log, ch, i)) << ch << " " << i;
    }

    CDS_LogDataX::SetClock([] { return qint64(1300000000); });
    SRecord r;
    r.start = -1;
    ASSERT_TRUE(ReadBack(RecordBytes(r), back));
    qint32 start = 0;
    back.GetTimeBase(&start);
    EXPECT_EQ(start, 1300000000);
}

TEST_F(LogDataX, PhysicalValuesFollowTheCurveKind)
{
    CDS_LogDataX& log = Log(5);
    // Probe 1 a thermistor: raw 0 is the probe's "no reading".
    const Curve thermistor = Thermistor();
    log.FindChannel(1)->SetCurve(thermistor);
    log.FindChannel(2)->SetCurve(Linear(0.001, CFunctionCurve::ekUnsignedTable));
    Samples(log, 1, {0, 40000 - 65536});
    Samples(log, 2, {0, 40000 - 65536});
    EXPECT_DOUBLE_EQ(Value(log, 1, 0), -25);
    CFunctionCurve t(CFunctionCurve::ekThermistor, 0);
    t.Assign(thermistor);
    EXPECT_DOUBLE_EQ(Value(log, 1, 1), t.GetValue(40000)); // read as unsigned
    EXPECT_NEAR(Value(log, 2, 1), 40.0, 1e-9);

    // Dp: the zero reading's value comes off, never below 0.
    CDS_LogDataX& dp = Log(0);
    static_cast<CDS_LogDataX::CPhysChan*>(dp.FindChannel(0))->m_sZero = 500;
    Samples(dp, 0, {400, 1500});
    EXPECT_DOUBLE_EQ(Value(dp, 0, 0), 0);
    EXPECT_DOUBLE_EQ(Value(dp, 0, 1), 1000);
}

TEST_F(LogDataX, FlowTemperatureDifferenceAndPowerAreComputedPerSample)
{
    CDS_LogDataX& log = PowerLog({10000, 10000}, {6000, 4000}, {4000, 6000});
    const double q = Value(log, CLog::ChannelFlow, 0);
    EXPECT_NEAR(q, 2.198e-4, 1e-7);
    EXPECT_NEAR(q * 3600, 0.7913, 1e-4);
    EXPECT_DOUBLE_EQ(Value(log, CLog::ChannelDT, 0), 20);
    EXPECT_DOUBLE_EQ(Value(log, CLog::ChannelDT, 1), 20); // |T2 - T1| either way
    EXPECT_NEAR(Value(log, CLog::ChannelPower, 0), q * 20 * 998.2 * 4182, 1e-6);
    EXPECT_NEAR(1e-4 * 20 * 998.2 * 4182, 8348.9, 0.05);

    // Without a Kv the flow fails, and so does the power: no sample has a value, so neither
    // channel has extremes (a missing sample is no 0).
    log.SetValve(false, 0, 0);
    double v = 5;
    EXPECT_FALSE(log.GetValue(CLog::ChannelPower, 0, &v));
    EXPECT_EQ(v, 0);
    double lo = -1, hi = -1;
    EXPECT_FALSE(log.GetMin(CLog::ChannelPower, &lo));
    EXPECT_FALSE(log.GetMax(CLog::ChannelFlow, &hi));
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, -1);
    EXPECT_FALSE(log.GetMin(6, &lo));
    // The temperatures still have theirs.
    EXPECT_TRUE(log.GetMin(CLog::ChannelDT, &lo));
    EXPECT_DOUBLE_EQ(lo, 20);
}

TEST_F(LogDataX, ChannelExtremesCompareRawReadingsAndTheFirstWinsTies)
{
    CDS_LogDataX& log = Log(3, 1);
    Samples(log, 0, {300, 300, 300});
    Samples(log, 1, {2500, 1500, 2500});
    double v = 0;
    int at = -1;
    ASSERT_TRUE(log.FindChannel(0)->GetMin(v, &at));
    EXPECT_EQ(at, 0);
    ASSERT_TRUE(log.FindChannel(0)->GetMax(v, &at));
    EXPECT_EQ(at, 0);
    EXPECT_DOUBLE_EQ(v, 300);
    ASSERT_TRUE(log.FindChannel(1)->GetMax(v, &at));
    EXPECT_EQ(at, 0);
    ASSERT_TRUE(log.FindChannel(1)->GetMin(v, &at));
    EXPECT_EQ(at, 1);
    EXPECT_DOUBLE_EQ(v, 15);

    // A thermistor's reading falls as the temperature rises; raw 0 takes no part.
    const Curve thermistor = Thermistor();
    CDS_LogDataX& t = Log(2, 1);
    t.FindChannel(1)->SetCurve(thermistor);
    Samples(t, 1, {0, 20000, 10000});
    ASSERT_TRUE(t.FindChannel(1)->GetMax(v, &at));
    EXPECT_EQ(at, 2);
    ASSERT_TRUE(t.FindChannel(1)->GetMin(v, &at));
    EXPECT_EQ(at, 1);
}

// The log's extremes of each channel, measured or computed, are those of its samples' values;
// channels made anew for another mode answer for that mode alone.
TEST_F(LogDataX, TheLogsExtremesAreThoseOfEachChannelsValuesAfterItsChannelsChange)
{
    CDS_LogDataX& log = PowerLog({10000, 4000, 9000}, {6000, 4000, 5000}, {4000, 6000, 5500});
    const auto scanned = [&log](int channel, bool highest) {
        double best = 0;
        for (int i = 0; i < log.GetCount(); ++i) {
            const double v = Value(log, channel, i);
            if (i == 0 || (highest ? v > best : v < best))
                best = v;
        }
        return best;
    };
    for (int ch = 0; ch < CLog::ChannelCount; ++ch) {
        double lo = -1, hi = -1;
        ASSERT_TRUE(log.GetMin(ch, &lo)) << ch;
        ASSERT_TRUE(log.GetMax(ch, &hi)) << ch;
        EXPECT_DOUBLE_EQ(lo, scanned(ch, false)) << ch;
        EXPECT_DOUBLE_EQ(hi, scanned(ch, true)) << ch;
    }
    ASSERT_TRUE(log.CreateChannels(0, 0));
    EXPECT_TRUE(log.FindChannel(0));
    for (int ch = 1; ch < CLog::ChannelCount; ++ch)
        EXPECT_FALSE(log.FindChannel(ch)) << ch;
    log.FindChannel(0)->SetCurve(Linear(1.0));
    Samples(log, 0, {300, 200});
    double hi = -1;
    ASSERT_TRUE(log.GetMax(0, &hi));
    EXPECT_DOUBLE_EQ(hi, 300);
}

TEST_F(LogDataX, TimeLookupsFindTheSampleAndMoveTheTimeToIt)
{
    CDS_LogDataX& log = Log(0);
    Samples(log, 0, {100, 200, 300});
    const qint64 start = log.GetStartTime();
    ASSERT_NE(start, 0);
    double v = 0;
    qint64 t = start - 1;
    EXPECT_FALSE(log.GetValueAtTime(0, t, v));
    t = start;
    ASSERT_TRUE(log.GetValueAtTime(0, t, v));
    EXPECT_EQ(v, 100);
    t = start + 119;
    ASSERT_TRUE(log.GetValueAtTime(0, t, v));
    EXPECT_EQ(v, 200);
    EXPECT_EQ(t, start + 60);
    t = start + 100000;
    ASSERT_TRUE(log.GetValueAtTime(0, t, v));
    EXPECT_EQ(v, 300);
    EXPECT_EQ(t, start + 120);
    qint64 offset = 1000;
    ASSERT_TRUE(log.GetValueAtOffset(0, offset, v));
    EXPECT_EQ(offset, 120);

    EXPECT_FALSE(log.GetFirstValue(0, &v, 3)); // past the end
    ASSERT_TRUE(log.GetFirstValue(0, &v, 2));
    EXPECT_EQ(v, 300);
    EXPECT_FALSE(log.GetNextValue(0, &v));

    CDS_LogDataX& still = Log(0, 3, 0);
    Samples(still, 0, {1, 2});
    t = still.GetStartTime() + 10;
    EXPECT_FALSE(still.GetValueAtTime(0, t, v)); // no division by an interval of 0
    qint64 t1 = 0;
    ASSERT_TRUE(still.GetSampleTime(1, t1));
    EXPECT_EQ(t1, still.GetStartTime());
}

TEST_F(LogDataX, StartShowsTheInstrumentsWallClockUnderEveryZone)
{
    QTemporaryDir dir;
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        CDS_LogDataX& log = Log(0);
        Samples(log, 0, {1, 2});
        const QString path = dir.filePath(QStringLiteral("x.txt"));
        ASSERT_TRUE(log.ExportText(path, false, true, QStringLiteral(";")));
        const QStringList lines = ReadUtf16(path).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines[5], QString("Starting time: 13/03/09 @ 14:00:00"));
        EXPECT_EQ(log.GetSampleDateTime(1).time().toString(), QString("14:01:00"));
    }
}

TEST_F(LogDataX, CopyTakesEveryFieldAndChannel)
{
    CDS_LogDataX& log = PowerLog({1000, 2000}, {2000, 2100}, {4000, 4100});
    log.SetTexts(QStringLiteral("desc"), QStringLiteral("P"), QStringLiteral("M"));
    CDS_LogDataX& to = Log(0);
    Samples(to, 0, {5, 5, 5, 5});
    log.Copy(&to);
    EXPECT_EQ(to.GetMode(), 6);
    EXPECT_EQ(to.GetCount(), 2);
    EXPECT_EQ(to.GetDescription(), QString("desc"));
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_DOUBLE_EQ(Value(to, ch, 1), Value(log, ch, 1)) << ch;
    // The copy's channels are its own.
    log.FindChannel(0)->AddSample(7);
    EXPECT_EQ(to.FindChannel(0)->GetCount(), 2);
    to.DropReferences();
    EXPECT_EQ(to.GetCount(), 0);
    EXPECT_EQ(to.GetMode(), 0xff);
}

TEST_F(LogDataX, ExportWritesTheColumnsOfTheModeWithTheSeparatorsBetween)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QString sep = QStringLiteral(";");

    // Neither index nor header: title, empty line, samples; BOM and CR LF.
    CDS_LogDataX& dp = Log(0);
    Samples(dp, 0, {100, 200});
    ASSERT_TRUE(dp.ExportText(path, false, false, sep));
    QByteArray raw;
    const QString text = ReadUtf16(path, &raw);
    EXPECT_EQ(quint8(raw[0]), 0xFF);
    EXPECT_EQ(quint8(raw[1]), 0xFE);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString("Log X"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], "13/03/09;14:00:00;" + Fmt(PHYS_DIFFPRESS, 100, false));

    // Temperature on probe 2 only: one temperature cell, no separator after it.
    CDS_LogDataX& t2 = Log(2, 2);
    Samples(t2, 2, {2050});
    ASSERT_TRUE(t2.ExportText(path, true, true, sep));
    lines = ReadUtf16(path).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[12], QString("Index;Date;Time;Temp. (DpS-T2)"));
    EXPECT_EQ(lines[13], "1;13/03/09;14:00:00;" + Fmt(PHYS_TEMP, 20.5, false));

    // Power with both probes: power, flow, DT, T1, T2; the extremes leave the power out.
    CDS_LogDataX& power = PowerLog({10000}, {6000}, {4000});
    ASSERT_TRUE(power.ExportText(path, false, true, sep));
    lines = ReadUtf16(path).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[12], QString("Date;Time;Power;Flow;Diff. Temp.;Temp. (DpS-T1);Temp. (DpS-T2)"));
    const double q = Value(power, CLog::ChannelFlow, 0);
    EXPECT_EQ(lines[13].toStdString(), QString("13/03/09;14:00:00;" + Fmt(PHYS_POWER, Value(power, 5, 0), false) + sep +
                             Fmt(PHYS_FLOW, q, false) + sep + Fmt(PHYS_DIFFTEMP, 20, false) +
                             sep + Fmt(PHYS_TEMP, 60, false) + sep + Fmt(PHYS_TEMP, 40, false)).toStdString());
    EXPECT_EQ(lines[9], "Lowest sampled value: " + Fmt(PHYS_FLOW, q, true) + "/" +
                            Fmt(PHYS_DIFFTEMP, 20, true) + "/" + Fmt(PHYS_TEMP, 60, true) + "/" +
                            Fmt(PHYS_TEMP, 40, true));

    // A mode outside 0..6 still ends its lines.
    CDS_LogDataX none(&m_Other, QStringLiteral("ODD"));
    SRecord odd;
    odd.mode = 7;
    ASSERT_TRUE(ReadBack(RecordBytes(odd), none));
    ASSERT_TRUE(none.ExportText(path, false, true, sep));
    lines = ReadUtf16(path).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 16); // title, empty, 9 header lines, empty, heading, 2 samples, end
    EXPECT_EQ(lines[12], QString("Date;Time;"));
    EXPECT_EQ(lines[13], QString("13/03/09;14:00:00;"));

    // A folder that does not exist: false and no file.
    EXPECT_FALSE(dp.ExportText(dir.filePath(QStringLiteral("missing/log.txt")), false, false, sep));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/log.txt"))));
}

TEST_F(LogDataX, LogTableFindsALoggingByNameAndStartAndSummarisesItsLogs)
{
    auto* table = dynamic_cast<CDS_LogTable*>(m_X.Get(QStringLiteral("LOGGEDDATA_TAB")).MP);
    ASSERT_TRUE(table);
    auto add = [&](const char* id, const QString& name, qint32 start) {
        IDPTR ref;
        EXPECT_TRUE(m_X.CreateObject(ref, CDS_LogDataX::StaticClassName(), QLatin1String(id)));
        auto* log = static_cast<CDS_LogDataX*>(ref.MP);
        EXPECT_TRUE(log->CreateChannels(4, 2));
        log->SetName(name);
        log->SetTimeBase(start, 30);
        log->FindChannel(0)->AddSample(1);
        table->Insert(ref, true);
        return log;
    };
    const QString longName = QString(23, u'a');
    add("LOG_A", longName + QStringLiteral("first"), 1236952800);
    CDS_LogDataX* b = add("LOG_B", longName + QStringLiteral("second"), 1236952860);

    // Only the first 23 characters are compared, and the start must match too.
    CDS_LogDataX& probe = Log(0);
    probe.SetName(longName + QStringLiteral("other"));
    probe.SetTimeBase(1236952860, 10);
    IDPTR found;
    ASSERT_TRUE(table->FindLogData(probe, found));
    EXPECT_EQ(found.MP, b);
    probe.SetTimeBase(1236952861, 10);
    found = IDPTR();
    EXPECT_FALSE(table->FindLogData(probe, found));
    probe.SetName(QStringLiteral("b") + longName);
    probe.SetTimeBase(1236952860, 10);
    EXPECT_FALSE(table->FindLogData(probe, found));
    EXPECT_EQ(found.MP, nullptr);

    const std::vector<SLogInfo> logs = table->CollectLogInfo();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[1].iMode, 4);
    EXPECT_EQ(logs[1].strName, longName + QStringLiteral("second"));
    EXPECT_EQ(logs[1].iCount, 1);
    EXPECT_EQ(logs[1].iStart, 1236952860);
    EXPECT_EQ(logs[1].usInterval, 30);
}

// A logging made with a catalogue valve: the valve's characteristic at the logged setting (limited
// to its maximum) gives the flow, and the description names the product and its setting.
TEST_F(LogDataX, CatalogueValveGivesTheFlowOfItsCharacteristicAtTheLimitedSetting)
{
    CDS_LogDataX& log = PowerLog({10000, 2500}, {6000, 6000}, {4000, 4000});
    log.SetValveID(QStringLiteral("BV_LIN"));
    const struct {
        double setting;
        bool has;
        double q0; // m3/s at 10 kPa, water 998.2: Kv / 36000 * sqrt(Dp / rho)
    } cases[] = {
        {2.5, true, 2.5 / 36000 * std::sqrt(10000 / 998.2)},
        {9.0, true, 4.0 / 36000 * std::sqrt(10000 / 998.2)}, // limited to the maximum setting 4
        {0.0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        log.SetValve(true, c.setting, 7.0); // the Kv is not the catalogue valve's
        double q = -1;
        ASSERT_EQ(log.GetValue(CLog::ChannelFlow, 0, &q), c.has);
        if (!c.has)
            continue;
        EXPECT_NEAR(q, c.q0, 1e-9);
        EXPECT_NEAR(Value(log, CLog::ChannelFlow, 1), c.q0 / 2, 1e-9); // a quarter of the Dp
        EXPECT_NEAR(Value(log, CLog::ChannelPower, 0), c.q0 * 20 * 998.2 * 4182, 1e-6);
    }
    auto* product = dynamic_cast<CDB_RegulatingValve*>(m_Catalogue.Get(QStringLiteral("BV_LIN")).MP);
    ASSERT_TRUE(product);
    product->SetName(QStringLiteral("Valve 15"));
    log.SetValve(true, 2.5, 7.0);
    EXPECT_EQ(log.GetValveDescription(), QStringLiteral("Valve 15 - 2.50"));
    log.SetValve(true, 0, 7.0);
    EXPECT_EQ(log.GetValveDescription(), QStringLiteral("Valve 15"));

    // Not flagged as a product, or naming nothing the catalogue holds: the logged Kv.
    log.SetValve(false, 2.5, 7.0);
    EXPECT_NEAR(Value(log, CLog::ChannelFlow, 0), 7.0 / 36000 * std::sqrt(10000 / 998.2), 1e-9);
    EXPECT_TRUE(log.GetValveDescription().endsWith(QStringLiteral(" = ") + Fmt(PHYS_VALVCOEFF, 7.0, false)));
    log.SetValveID(QStringLiteral("NOT_THERE"));
    log.SetValve(true, 2.5, 7.0);
    EXPECT_NEAR(Value(log, CLog::ChannelFlow, 0), 7.0 / 36000 * std::sqrt(10000 / 998.2), 1e-9);
}

// The fluid follows the fluid-temperature probe through the additive's characteristic; a
// temperature the characteristic can only clamp keeps the last fluid.
TEST_F(LogDataX, FluidFollowsTheFluidTemperatureProbeThroughTheAdditive)
{
    IDPTR ref;
    ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_AdditCharacteristic"), QStringLiteral("AC_GLY")));
    auto* ac = static_cast<CDB_AdditCharacteristic*>(ref.MP);
    auto props = [](double c, double t) { return AdditValues{1000 + c - 0.2 * t, 1e-6 + 1e-8 * c, 4200 - 10 * c + t, 0}; };
    for (double c : {0.0, 50.0})
        for (int t = -20; t <= 100; t += 10)
            ASSERT_TRUE(ac->AddPoint(c, t, props(c, t)));
    ASSERT_TRUE(ac->BuildTempLimits());
    ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), QStringLiteral("GLYCOL")));
    static_cast<CDB_StringID*>(ref.MP)->SetID1(QStringLiteral("AC_GLY"));

    CDS_LogDataX& log = PowerLog({10000, 10000, 10000}, {6000, 3000, 20000}, {4000, 4000, 4000});
    CWaterChar glycol;
    glycol.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
    glycol.SetAdditID(QStringLiteral("GLYCOL"));
    glycol.SetPcWeight(30);
    glycol.SetTemp(20);
    glycol.SetDens(1026);
    glycol.SetTfreez(-15);
    log.SetFluid(glycol);

    // Without a channel whose curve carries the fluid-temperature code: the base fluid.
    EXPECT_EQ(&log.GetFluid(0), &log.GetFluid(-1));
    EXPECT_DOUBLE_EQ(log.GetFluid(0).GetDens(), 1026);

    Curve t1 = Linear(0.01);
    t1.parameter = 3;
    log.FindChannel(1)->SetCurve(t1);
    log.SetFluid(glycol); // forgets the channel it had looked for
    const CWaterChar& at0 = log.GetFluid(0);
    EXPECT_DOUBLE_EQ(at0.GetTemp(), 60);
    EXPECT_NEAR(at0.GetDens(), props(30, 60)[0], 1e-6);
    EXPECT_NEAR(at0.GetSpecifHeat(), props(30, 60)[2], 1e-6);
    EXPECT_NEAR(log.GetFluid(1).GetDens(), props(30, 30)[0], 1e-6);
    // 200 degC lies beyond the table: the fluid of the sample before stays.
    EXPECT_NEAR(log.GetFluid(2).GetDens(), props(30, 30)[0], 1e-6);
    EXPECT_DOUBLE_EQ(log.GetFluid(2).GetTemp(), 30);
    // The Kv path keeps the base fluid's density, as the power does.
    EXPECT_NEAR(Value(log, CLog::ChannelFlow, 0), 2.5 / 36000 * std::sqrt(10000 / 1026.0), 1e-9);
}

namespace {
// A record as the instruments' fixtures hold it.
QByteArray InstrumentRecord(const char* name)
{
    QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(LogDataX, AChannelWhoseListAndRecordDifferInKindIsRefusedWithTheLoggingsName)
{
    const QByteArray bytes = InstrumentRecord("logging-channel-kinds-differ.bin");
    ASSERT_FALSE(bytes.isEmpty());
    CDS_LogDataX back(&m_Other, QStringLiteral("BACK"));
    CReadReport report;
    CBinIStream in(bytes);
    in.SetReport(&report);
    const bool read = back.Read(in);
    if (read) {
        // Taken: then as it will be written, or every project holding it is lost.
        CBinOStream out;
        back.Write(out);
        CDS_LogDataX again(&m_Other, QStringLiteral("AGAIN"));
        CBinIStream written(out.Data());
        EXPECT_TRUE(again.Read(written)) << "read, but its written form does not read";
    }
    EXPECT_FALSE(read);
    ASSERT_EQ(report.ErrorCount(), 1) << qPrintable(report.Lines().join(u'\n'));
    EXPECT_TRUE(report.Messages().first().text.startsWith(QStringLiteral("logging \"Logging mode 6\": channel 1")))
        << qPrintable(report.Messages().first().text);
}

TEST_F(LogDataX, AWriteFailsForAChannelItsReaderWouldRefuse)
{
    // Each changes a channel of a power log; the reader takes the class from the kind and the key
    // from the number.
    const std::vector<std::pair<const char*, std::function<void(CDS_LogDataX&)>>> cases = {
        {"measured channel of a computed kind", [](CDS_LogDataX& l) { l.FindChannel(0)->m_iKind = 5; }},
        {"computed channel of a measured kind", [](CDS_LogDataX& l) { l.FindChannel(3)->m_iKind = 1; }},
        {"number other than its key", [](CDS_LogDataX& l) { l.FindChannel(2)->m_iNumber = 4; }},
    };
    {
        CBinOStream out;
        PowerLog({100, 400}, {6000, 6000}, {4000, 4000}).Write(out);
        ASSERT_FALSE(out.Fail());
    }
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        CDS_LogDataX& log = PowerLog({100, 400}, {6000, 6000}, {4000, 4000});
        change(log);
        CBinOStream out;
        log.Write(out);
        EXPECT_TRUE(out.Fail());
    }
}

TEST_F(LogDataX, AFluidNoDialogWouldTakeGivesNoFlowOrPowerAndNoValueShownIsInfinite)
{
    const QByteArray bytes = InstrumentRecord("logging-fluid-density-near-zero.bin");
    ASSERT_FALSE(bytes.isEmpty());
    // The logging's valve, with the characteristic of the catalogue's linear valve.
    IDPTR ref;
    ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("BVF_100")));
    static_cast<CDB_RegulatingValve*>(ref.MP)->SetCharactID(QStringLiteral("VC_LIN"));
    CDS_LogDataX log(&m_Other, QStringLiteral("LOG"));
    CBinIStream in(bytes);
    ASSERT_TRUE(log.Read(in));
    ASSERT_GT(log.GetCount(), 0);
    int flows = 0;
    for (int channel = 0; channel < CDS_LogDataX::kMaxChannels; ++channel) {
        double v = 0;
        for (int i = 0; i < log.GetCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << " sample " << i);
            const bool has = log.GetValue(channel, i, &v);
            EXPECT_TRUE(std::isfinite(v)) << v;
            if (has && (channel == CLog::ChannelFlow || channel == CLog::ChannelPower))
                ++flows;
        }
        for (bool highest : {false, true}) {
            if (highest ? log.GetMax(channel, &v) : log.GetMin(channel, &v)) {
                EXPECT_TRUE(std::isfinite(v)) << "channel " << channel;
            }
        }
    }
    EXPECT_EQ(flows, 0);
    // The same log with water as it is has its flow.
    CWaterChar water;
    log.SetFluid(water);
    double q = 0;
    EXPECT_TRUE(log.GetValue(CLog::ChannelFlow, 0, &q) || !log.FindChannel(CLog::ChannelFlow));
}
