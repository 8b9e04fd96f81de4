// The older instrument's logging: its channels by mode, values by sample, time and offset, the
// trimming of its two lists, the name, the stored form and the text export.

#include "exchange_support.h"

#include "core/xmltab.h"
#include "instruments/exchange/loggeddata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace exchange_test;

namespace {

// Fixture for loggings that live in m_Other. SetUp loads the English text table, and the export
// tests compare its labels literally. Log fills list 0 and list 1 through the setters, and tests
// then read back by channel kind, which the mode maps to a list. List indexes and channel kinds
// are different numbers, so a call has to be read with care about which one it takes.
class LoggedData : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
        ExchangeTest::TearDown();
    }
    // A logging of the mode starting 13 March 2009 14:00:00 local time, 60 s apart, with the
    // values of list 0 and list 1.
    CDS_LoggedData& Log(int mode, std::vector<double> list0, std::vector<double> list1 = {},
                        const char* date = "2009.3.13", int interval = 60)
    {
        // The caller goes on using the returned reference after this local pointer is gone, so the
        // object has to live on in m_Other.
        IDPTR ref;
        EXPECT_TRUE(m_Other.CreateObject(ref, CDS_LoggedData::StaticClassName()));
        auto* log = static_cast<CDS_LoggedData*>(ref.MP);
        log->SetMode(mode);
        log->SetInterval(interval);
        log->SetDate(QLatin1String(date));
        log->SetTime(QStringLiteral("14:00:00"));
        log->SetName(QStringLiteral("Log A"));
        log->SetPlant(QStringLiteral("Plant 1"));
        log->SetModule(QStringLiteral("Riser"));
        for (double v : list0)
            log->AddValue(0, v);
        for (double v : list1)
            log->AddValue(1, v);
        return *log;
    }
    // Start times are worked out from local time, so the zone is fixed for the whole test. With
    // UTC, 14:00 on 13 March 2009 is 1236952800.
    ScopedTimeZone m_Zone{"UTC"};
};

} // namespace

TEST_F(LoggedData, ChannelsFollowTheMode)
{
    // The dp, t and flow columns are list indexes, with 6 meaning that the mode has no list for
    // that kind; main is a channel kind instead. It follows whichever kind sits in list 0: Dp
    // gives 0, T1 gives 1 and flow gives 3. Mode 5 has nothing in list 0 and gives 6.
    const struct {
        int mode;
        int dp, t, flow, main;
    } rows[] = {
        {0, 0, 6, 6, 0}, {1, 1, 6, 0, 3}, {2, 6, 0, 6, 1}, {3, 0, 1, 6, 0}, {4, 2, 1, 0, 3}, {5, 6, 6, 6, 6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        CDS_LoggedData& log = Log(r.mode, {1.0});
        EXPECT_EQ(log.GetChannelList(CLog::ChannelDp), r.dp);
        EXPECT_EQ(log.GetChannelList(CLog::ChannelT1), r.t);
        EXPECT_EQ(log.GetChannelList(CLog::ChannelFlow), r.flow);
        EXPECT_EQ(log.GetChannelList(CLog::ChannelPower), 6);
        EXPECT_EQ(log.GetMainChannelKind(), r.main);
    }
    // A mode-1 logging has no Dp channel to scan.
    CDS_LoggedData& flow = Log(1, {0.001, 0.002});
    double v = -1;
    // The table above maps Dp to list 1 in mode 1, and this logging fills list 0 only, so the scan
    // meets no value and reports failure.
    EXPECT_FALSE(flow.GetMin(CLog::ChannelDp, &v));
    EXPECT_TRUE(flow.GetMin(CLog::ChannelFlow, &v));
    EXPECT_DOUBLE_EQ(v, 0.001);
    EXPECT_TRUE(flow.GetMax(CLog::ChannelFlow, &v));
    EXPECT_DOUBLE_EQ(v, 0.002);
}

TEST_F(LoggedData, ValuesByTimeAndOffset)
{
    CDS_LoggedData& log = Log(3, {1000, 2000, 3000}, {20, 21, 22});
    const qint64 start = log.GetStartTime();
    EXPECT_EQ(start, 1236952800);
    double v = -1;
    // The time goes in and out by reference. One second before the first sample there is nothing
    // to return, and a failed lookup must leave the caller's time as it was.
    qint64 t = start - 1;
    EXPECT_FALSE(log.GetValueAtTime(CLog::ChannelT1, t, v));
    EXPECT_EQ(t, start - 1);
    t = start;
    ASSERT_TRUE(log.GetValueAtTime(CLog::ChannelT1, t, v));
    EXPECT_DOUBLE_EQ(v, 20);
    // Between two samples: the earlier one, the time moved to it.
    t = start + 119;
    // 119 s at 60 s apart is index 1 after whole division, hence 2000 and a time of start + 60.
    ASSERT_TRUE(log.GetValueAtTime(CLog::ChannelDp, t, v));
    EXPECT_DOUBLE_EQ(v, 2000);
    EXPECT_EQ(t, start + 60);
    // After the last sample: the last one.
    t = start + 100000;
    // 100000 / 60 would be index 1666; the lookup stops at the last index, 2, and moves the time
    // back to start + 120.
    ASSERT_TRUE(log.GetValueAtTime(CLog::ChannelT1, t, v));
    EXPECT_DOUBLE_EQ(v, 22);
    EXPECT_EQ(t, start + 120);
    qint64 offset = 150;
    // Offsets count from the start and round down in the same way: 150 / 60 gives index 2, so the
    // offset becomes 120.
    ASSERT_TRUE(log.GetValueAtOffset(CLog::ChannelDp, offset, v));
    EXPECT_EQ(offset, 120);
    // No channel of the kind.
    EXPECT_FALSE(log.GetValueAtTime(CLog::ChannelFlow, t, v));
    // Sample times; none past the end.
    ASSERT_TRUE(log.GetSampleTime(2, t));
    EXPECT_EQ(t, start + 120);
    EXPECT_FALSE(log.GetSampleTime(3, t));

    // Without an interval no sample can be found by time.
    CDS_LoggedData& still = Log(0, {1, 2}, {}, "2009.3.13", 0);
    t = still.GetStartTime() + 10;
    offset = 10;
    EXPECT_FALSE(still.GetValueAtTime(CLog::ChannelDp, t, v));
    EXPECT_FALSE(still.GetValueAtOffset(CLog::ChannelDp, offset, v));
    // Lookup by index needs no division by the interval, so it still works at 0 s. Sample 1 lies
    // at start + 1 * 0, the start itself.
    ASSERT_TRUE(still.GetSampleTime(1, t));
    EXPECT_EQ(t, still.GetStartTime());
}

TEST_F(LoggedData, DateWithTheDayFirstDoesNotParse)
{
    // The order must be year, month, day with three parts present. 2039.1.1 has that form and is
    // still refused; its seconds since 1970, 2177452800, would not fit a signed 32-bit number.
    for (const char* date : {"17.3.2009", "2039.1.1", "2009.13.1", "", "2009.3"}) {
        SCOPED_TRACE(date);
        CDS_LoggedData& log = Log(0, {1, 2}, {}, date);
        // A start of 0 stands for a date that could not be read. Lookups must refuse it and not
        // count samples from 1970.
        EXPECT_EQ(log.GetStartTime(), 0);
        // This time would hit the first sample of a logging dated 13 March, so the failures below
        // come from the date alone.
        qint64 t = 1236952800;
        double v = 0;
        EXPECT_FALSE(log.GetValueAtTime(CLog::ChannelDp, t, v));
        EXPECT_FALSE(log.GetSampleTime(0, t));
        EXPECT_FALSE(log.GetSampleDateTime(0).isValid());
    }
    // The start is local time: in a zone with daylight saving 14:00 of 13 March is 13:00 UTC.
    ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(Log(0, {1}).GetStartTime(), 1236952800 - 3600);
    // The offset belongs to the logging's own date: July is in summer time, two hours ahead of
    // UTC, while March 13 is still one hour ahead.
    EXPECT_EQ(Log(0, {1}, {}, "2009.7.1").GetStartTime(), 1246456800 - 7200);
}

TEST_F(LoggedData, TrimmingCutsTheLongerListInModesThreeAndFour)
{
    std::vector<double> ten(10, 0.001), eleven(11, 20.0);
    CDS_LoggedData& four = Log(4, ten, eleven);
    // The result is true when the lists already matched and false when values were cut. The first
    // call cuts list 1 from 11 to 10 and returns false; the repeat finds nothing to do.
    EXPECT_FALSE(four.TrimChannels());
    EXPECT_EQ(four.GetList(0).size(), 10u);
    EXPECT_EQ(four.GetList(1).size(), 10u);
    EXPECT_TRUE(four.TrimChannels());
    CDS_LoggedData& three = Log(3, eleven, ten);
    EXPECT_FALSE(three.TrimChannels());
    EXPECT_EQ(three.GetList(0).size(), 10u);
    // Mode 0 is left alone, so unequal lists count as fine and list 1 keeps its 11 values.
    CDS_LoggedData& zero = Log(0, ten, eleven);
    EXPECT_TRUE(zero.TrimChannels());
    EXPECT_EQ(zero.GetList(1).size(), 11u);
    // List indexes, not channel kinds; outside 0..5 nothing.
    EXPECT_FALSE(zero.AddValue(6, 1.0));
    // Index 10 is one past the ten values. SetValue replaces existing values only and does not
    // append.
    EXPECT_FALSE(zero.SetValue(0, 10, 1.0));
    EXPECT_TRUE(zero.SetValue(0, 9, 5.0));
    double v = 0;
    // SetValue took list 0 and GetValue takes a kind; they meet here because mode 0 maps Dp to
    // list 0.
    ASSERT_TRUE(zero.GetValue(CLog::ChannelDp, 9, &v));
    EXPECT_DOUBLE_EQ(v, 5.0);
    EXPECT_FALSE(zero.GetValue(CLog::ChannelDp, -1, &v));
    EXPECT_FALSE(zero.GetFirstValue(CLog::ChannelDp, &v, 10));
}

TEST_F(LoggedData, RenameKeepsThirtyOneCharactersAndMarksOnlyOnAChange)
{
    CDS_LoggedData& log = Log(0, {1});
    log.SetName(QString(40, u'n'));
    EXPECT_EQ(log.GetName(), QString(31, u'n'));
    // Building the logging and the first rename have already touched the document, so the mark is
    // cleared before the case under test.
    m_Other.ResetChanged();
    log.SetName(QString(40, u'n')); // the same first 31 characters
    // The new name has to be cut before it is compared. The uncut 40 characters would differ from
    // the stored 31 and mark the document for nothing.
    EXPECT_FALSE(m_Other.IsChanged());
    log.SetName(QStringLiteral("other"));
    EXPECT_TRUE(m_Other.IsChanged());
}

TEST_F(LoggedData, StoredFormReadsBackAndRefusesWhatTheFieldsCannotHold)
{
    CDS_LoggedData& log = Log(4, {0.001, 0.002}, {20, 21});
    log.SetValveIndex(3);
    const QByteArray bytes = Bytes(log);
    CDS_LoggedData back(&m_Other, QStringLiteral("BACK"));
    CBinIStream in(bytes);
    ASSERT_TRUE(back.Read(in));
    // Writing the read object again and comparing bytes covers the whole stored form without
    // listing its fields.
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_EQ(back.GetStartTime(), 1236952800);
    EXPECT_EQ(back.GetValveIndex(), 3);

    // Builds a stored form with a name of a chosen length. SetName would cut it to 31 characters,
    // so a longer name can only be put in by splicing the bytes.
    auto withName = [&](const QString& name) {
        CDS_LoggedData probe(&m_Other, QStringLiteral("P"));
        probe.SetMode(0);
        QByteArray b = Bytes(probe);
        // The name follows the version and the stored-object record: replace the empty one.
        CBinOStream head;
        head.WriteU8(1);
        // The qualified call writes just the base class record, not the whole logging, so the size
        // of head is the offset at which the name begins.
        static_cast<const CData&>(probe).CData::Write(head);
        const qsizetype at = head.Size();
        CBinOStream named;
        WriteBinString(named, name);
        // The empty name takes 4 bytes, which are skipped before the rest is appended.
        return b.left(at) + named.Data() + b.mid(at + 4);
    };
    QByteArray badVersion = bytes;
    badVersion[0] = 2;
    QByteArray hugeCount = bytes;
    // The first list's count sits 4 + 2 * 8 + 4 + 2 * 8 bytes before the end.
    const qsizetype countAt = bytes.size() - (4 + 16 + 4 + 16);
    // This raises the count from 2 to far more values than the remaining bytes can hold. Read must
    // check it against the data and fail.
    hugeCount[countAt + 3] = 0x7F;
    const struct {
        const char* what;
        QByteArray b;
        bool ok;
    } cases[] = {
        {"name of 31", withName(QString(31, u'x')), true},
        {"name of 32", withName(QString(32, u'x')), false},
        {"version 2", badVersion, false},
        {"count beyond the bytes", hugeCount, false},
        {"cut", bytes.chopped(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, so that a refused read cannot influence the next one.
        CDS_LoggedData r(&m_Other, QStringLiteral("R"));
        CBinIStream s(c.b);
        EXPECT_EQ(r.Read(s), c.ok);
    }
}

TEST_F(LoggedData, ExportWritesUtf16LinesOfTheModesColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    CDS_LoggedData& flow = Log(1, {0.001, 0.002});
    // The two flags are the index column and the header block, in that order; both are off here.
    ASSERT_TRUE(flow.ExportText(path, false, false, QStringLiteral(";")));
    QByteArray raw;
    QString text = ReadUtf16(path, &raw);
    ASSERT_GE(raw.size(), 2);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(quint8(raw[0]), 0xFF);
    EXPECT_EQ(quint8(raw[1]), 0xFE);
    // Every break is CR LF.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Name, blank line and two samples make four lines; the fifth piece is the empty text after
    // the final line break.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString("Log A"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("13/03/09;14:00:00;"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("13/03/09;14:01:00;")));
    EXPECT_EQ(lines[2].count(u';'), 2); // only the flow column
    EXPECT_EQ(lines[4], QString());

    // With index and header, a mode-3 logging: both columns and the extremes of both.
    CDS_LoggedData& dpt = Log(3, {1000, 3000}, {20, 25});
    ASSERT_TRUE(dpt.ExportText(path, true, true, QStringLiteral("\t")));
    const QStringList full = ReadUtf16(path).split(QStringLiteral("\r\n"));
    EXPECT_EQ(full[2], QString("Plant: Plant 1"));
    EXPECT_EQ(full[3], QString("Module: Riser"));
    EXPECT_EQ(full[5], QString("Starting time: 13/03/09 @ 14:00:00"));
    // The end is the time of the last sample, start + (2 - 1) * 60 s, not one interval after it.
    EXPECT_EQ(full[6], QString("Ending time: 13/03/09 @ 14:01:00"));
    EXPECT_EQ(full[7], QString("Nbr. of points: 2"));
    EXPECT_EQ(full[8], QString("Dt between points: 60 sec."));
    EXPECT_TRUE(full[9].startsWith(QStringLiteral("Lowest sampled value: "))) << full[9].toStdString();
    EXPECT_TRUE(full[9].contains(u'/'));
    EXPECT_EQ(full[11], QString());
    EXPECT_EQ(full[12], QString("Index\tDate\tTime\tDp\tTemperature"));
    // The printed index counts from 1, while sample indexes in the code count from 0.
    EXPECT_TRUE(full[13].startsWith(QStringLiteral("1\t13/03/09\t14:00:00\t")));
    EXPECT_TRUE(full[13].endsWith(QStringLiteral("\t20")));

    // A date that does not parse prints time 0; a mode outside 0..4 still ends its lines.
    CDS_LoggedData& odd = Log(7, {1, 2}, {}, "17.3.2009");
    ASSERT_TRUE(odd.ExportText(path, false, true, QStringLiteral(";")));
    const QStringList oddLines = ReadUtf16(path).split(QStringLiteral("\r\n"));
    EXPECT_EQ(oddLines[5], QString("Starting time: 01/01/70 @ 00:00:00"));
    EXPECT_EQ(oddLines[12], QString("Date;Time;"));
    // With no channel to print, the line still keeps the separator after the time, in step with
    // the header line above.
    EXPECT_EQ(oddLines[13], QString("01/01/70;00:00:00;"));
}

TEST_F(LoggedData, FailedExportLeavesNoFileAndKeepsAnEarlierOne)
{
    QTemporaryDir dir;
    CDS_LoggedData& log = Log(0, {1, 2});
    EXPECT_FALSE(log.ExportText(dir.filePath(QStringLiteral("missing/log.txt")), false, false, QStringLiteral(";")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/log.txt"))));
    // A target that is a folder cannot be replaced: the folder stays, nothing is left beside it.
    const QString folder = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(log.ExportText(folder, false, false, QStringLiteral(";")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Only files are counted, so the folder itself does not disturb the check, while a partly
    // written file left next to it would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(LoggedData, ASampleThatIsNoNumberIsShownAsMissingAndTheNextOnesStillFollow)
{
    QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/older-logging-nan-sample.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CBinIStream in(f.readAll());
    CDS_LoggedData stored(&m_Other, QStringLiteral("STORED"));
    ASSERT_TRUE(stored.Read(in));
    const std::vector<double> nan {1.5, std::nan(""), std::numeric_limits<double>::infinity(), 2.5};
    // The same checks run on a logging read from stored bytes and on one filled through AddValue,
    // since bad numbers can enter by either way.
    for (CDS_LoggedData* log : {&stored, &Log(0, nan)}) {
        SCOPED_TRACE(log->GetID().toStdString());
        int missing = 0;
        for (int channel = 0; channel < CLog::ChannelCount; ++channel) {
            double v = 0;
            for (int i = 0; i < log->GetCount(); ++i) {
                if (!log->GetValue(channel, i, &v))
                    ++missing;
                else
                    EXPECT_TRUE(std::isfinite(v)) << channel << " " << i;
            }
            // Infinity would win a plain search for the maximum, so the extremes have to pass over
            // samples that are not finite.
            if (log->GetMax(channel, &v)) {
                EXPECT_TRUE(std::isfinite(v)) << channel;
            }
            if (log->GetMin(channel, &v)) {
                EXPECT_TRUE(std::isfinite(v)) << channel;
            }
        }
        EXPECT_GT(missing, 0);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        ASSERT_TRUE(log->ExportText(path, true, true, QStringLiteral(";")));
        const QString text = ReadUtf16(path);
        // The header is switched on so that the lines with the extremes are searched as well as
        // the sample lines.
        EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << text.toStdString();
    }
    // The samples after a missing one keep their lines: the fourth shows 2.5 bar.
    CDS_LoggedData& mixed = Log(0, {1e5, std::nan(""), 2e5, 2.5e5});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(mixed.ExportText(path, true, false, QStringLiteral(";")));
    const QStringList lines = ReadUtf16(path).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    // Without a header the samples start at lines[2], so lines[3] is the second one. It keeps its
    // index and time and has an empty value.
    EXPECT_EQ(lines[3], QStringLiteral("2;13/03/09;14:01:00;"));
    // An empty value here would mean that output stopped at the missing sample. The check only
    // asks for some text after the time, not for its exact format.
    EXPECT_NE(lines[5], QStringLiteral("4;13/03/09;14:03:00;")) << "the sample after the missing one is lost";
}
