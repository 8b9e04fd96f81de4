/*
 * Exercises the stored settings of the individual and the batch selection, which travel by two
 * routes: text values in profile sections and a versioned binary record. The round trips fill a
 * section with distinct values, load the record from it, and compare what the record writes back
 * by either route. Column widths are kept in a separate store of windows, sheets and columns with
 * its own binary profile values. The remaining tests cover older versions, cut or overlong data,
 * and the fallback to the default pipe series.
 */
#include "project/batchselparameter.h"
#include "project/indselparameter.h"

#include "core/binstream.h"
#include "core/readreport.h"
#include "project/techparam.h"
#include "project_support.h"

namespace {
using Base = CDS_SelParameterBase;
using Batch = CDS_BatchSelParameter;

const QString kInd = QStringLiteral("DlgIndSelection");
const QString kRad = QStringLiteral("DlgIndSelection\\RadInfos");
const QString kBatch = QStringLiteral("DlgBatchSelection");

// Takes ints so that values such as 0xFF can be listed without a narrowing error; each is cut to
// one byte.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

// A new project (its PARAM_INDSEL and PARAM_BATCHSEL) with the profile sections emptied.
class SelParameterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewProject(m_Project);
        m_pInd = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get("PARAM_INDSEL").MP);
        m_pBatch = dynamic_cast<Batch*>(m_Project.Get("PARAM_BATCHSEL").MP);
        ASSERT_TRUE(m_pInd && m_pBatch);
        // Emptied only after the project exists, so the test starts without stored values whatever
        // creating the project left in the sections.
        m_Profile.Clear();
    }
    // Every key of the record's section gets a value other than its default: the record writes
    // its defaults, then each value is replaced by one told apart by its position.
    static void DistinctProfile(CDS_SelParameterBase& record, const QStringList& sections)
    {
        // Writing the defaults first creates the keys, so the loop can ask the profile for their
        // names and needs no list of its own.
        record.WriteToRegistry();
        int n = 0;
        for (const QString& section : sections)
        for (const QString& name : settings::ProfileValueNames(section)) {
            // Counts across both sections and also for skipped keys, so no position number is used
            // twice. The third key becomes 103 if its default is an integer, ID_3 if it is text,
            // and 3.25 if it is a radiator value.
            ++n;
            // Column width values are binary and have no text to replace.
            if (name.startsWith(QLatin1String("CW_")))
                continue;
            bool isInt = false;
            settings::GetProfileString(section, name).toInt(&isInt);
            QString value = isInt ? QString::number(100 + n) : QStringLiteral("ID_%1").arg(n);
            // Flags cannot carry a position number, because they are written back as a flag and
            // the comparison would fail; 1 survives the round trip.
            if (name == QLatin1String("ShowAllPriorities") || name == QLatin1String("TrvSVInsertInKv") ||
                name == QLatin1String("PMWaterMakeupBreakTank") || name == QLatin1String("AvailableDpChecked"))
                value = QStringLiteral("1");
            else if (name == QLatin1String("PMApplicationType"))
                value = QStringLiteral("4");
            else if (section == kRad || name == QLatin1String("TrvSVInsertKvValue"))
                value = QString::number(n + 0.25);
            settings::WriteProfileString(section, name, value);
        }
    }
    static QByteArray Record(const CData& record)
    {
        CBinOStream out;
        record.Write(out);
        return out.Data();
    }

    ProfileSections m_Profile{{kInd, kRad, kBatch}};
    CKelDatastruct m_Project;
    CDS_IndSelParameter* m_pInd = nullptr;
    Batch* m_pBatch = nullptr;
};

TEST_F(SelParameterTest, ColumnWidthStoreWritesAndReadsTheProfile)
{
    Base::CCWContainer* store = m_pInd->GetCWContainer();
    ASSERT_TRUE(store);
    // With false as the last argument the call only looks up and returns null for an unknown
    // window; with true it creates the entry. The empty map on the next line shows that the lookup
    // added nothing.
    EXPECT_FALSE(m_pInd->GetCWWindow(5, false));
    EXPECT_TRUE(store->GetWindows().empty());

    Base::CCWSheet* sheet = m_pInd->GetCWWindow(5, true)->GetCWSheet(7, true);
    EXPECT_EQ(sheet->GetLayoutVersion(), 0xFFFF);
    sheet->SetLayoutVersion(3);
    sheet->GetWidths() = {{1, 120}, {4, -1}};
    m_pInd->GetCWWindow(2, true)->GetCWSheet(0, true)->GetWidths()[9] = 80;
    // Asking again gives the same sheet, so a caller can hold the pointer while it edits the
    // widths.
    EXPECT_EQ(m_pInd->GetCWWindow(5, true)->GetCWSheet(7, false), sheet);
    store->Write(kInd);

    // The container value lists window numbers as 16-bit values, low byte first, closed by 0xFFFF.
    // Window 5 was created first, yet 2 comes first, because the numbers are written in ascending
    // order.
    EXPECT_EQ(settings::GetProfileBinary(kInd, "CW_Container"), Bytes({0x02, 0x00, 0x05, 0x00, 0xFF, 0xFF}));
    // Reads as sheet 7, layout version 3, column 1 with width 120, column 4 with width -1, then
    // 0xFFFF to end the columns and 0xFFFF to end the sheets. Widths take four bytes, so the -1
    // looks like two end marks and the data can only be split by walking it in order.
    EXPECT_EQ(settings::GetProfileBinary(kInd, "CW_Window_5"),
              Bytes({7, 0, 3, 0, 1, 0, 120, 0, 0, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(settings::HasProfileValue(kInd, "CW_Window_2"));
    // The window number in the value name is hexadecimal: 43 is 2B.
    EXPECT_EQ(Base::CCWWindow::ValueName(43), QStringLiteral("CW_Window_2B"));

    // Emptied before reading, so the checks below see what came from the profile and not what was
    // set above.
    store->Clear();
    store->Read(kInd);
    EXPECT_TRUE(store->IsNewFormat());
    ASSERT_EQ(store->GetWindows().size(), 2u);
    Base::CCWSheet* back = m_pInd->GetCWWindow(5, false)->GetCWSheet(7, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetLayoutVersion(), 3);
    EXPECT_EQ(back->GetWidths(), (std::map<quint16, qint32>{{1, 120}, {4, -1}}));
    EXPECT_EQ(m_pInd->GetCWWindow(2, false)->GetCWSheet(0, false)->GetWidths().at(9), 80);
}

TEST_F(SelParameterTest, ColumnWidthStoreReadsTheOlderValueAndStopsAtTheEndOfTheData)
{
    // Windows 0 and 2 to 5 absent (-1); window 1: two sheets (3: columns 6 and 2; 9: none).
    CBinOStream legacy;
    // The older value holds 32-bit numbers with counts instead of end marks. Windows have no
    // number of their own; their position from 0 to 5 identifies them, so an absent one still
    // needs its -1.
    legacy.WriteI32(-1);
    legacy.WriteI32(2);
    legacy.WriteI32(3);
    legacy.WriteI32(2);
    for (int v : {6, 55, 2, 70})
        legacy.WriteI32(v);
    legacy.WriteI32(9);
    legacy.WriteI32(0);
    for (int i = 0; i < 4; ++i)
        legacy.WriteI32(-1);
    settings::WriteProfileBinary(kInd, "ColumnWidth", legacy.Data());

    Base::CCWContainer* store = m_pInd->GetCWContainer();
    store->Read(kInd);
    EXPECT_FALSE(store->IsNewFormat());
    ASSERT_EQ(store->GetWindows().size(), 1u);
    Base::CCWWindow* window = m_pInd->GetCWWindow(1, false);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetSheets().size(), 2u);
    // The stored order, 6 before 2, is lost because the map sorts by column.
    EXPECT_EQ(window->GetCWSheet(3, false)->GetWidths(), (std::map<quint16, qint32>{{2, 70}, {6, 55}}));
    // The older data has no layout version, so its sheets get a fixed one that sets them apart
    // from sheets read in the new format.
    for (const auto& [id, sheet] : window->GetSheets())
        EXPECT_EQ(sheet->GetLayoutVersion(), Base::kLegacyLayoutVersion) << id;

    // With the new value present the older one is not read.
    settings::WriteProfileBinary(kInd, "CW_Container", Bytes({0x04, 0x00, 0xFF, 0xFF}));
    // The older value is still in the profile at this point. Window 1, which came from it, has to
    // be gone after this read.
    store->Read(kInd);
    EXPECT_TRUE(store->IsNewFormat());
    ASSERT_EQ(store->GetWindows().size(), 1u);
    EXPECT_TRUE(m_pInd->GetCWWindow(4, false));
    EXPECT_TRUE(m_pInd->GetCWWindow(4, false)->GetSheets().empty()); // its value is absent

    // Data ending without terminators keep what was read; an older count the bytes cannot hold
    // stops the read.
    settings::WriteProfileBinary(kInd, "CW_Container", Bytes({0x04, 0x00, 0x06}));
    // Sheet 1, layout version 2, column 5 with width 10, then column 6 with a single byte of its
    // width. The incomplete column is dropped, as is the half window number that ends the
    // container value above.
    settings::WriteProfileBinary(kInd, "CW_Window_4", Bytes({1, 0, 2, 0, 5, 0, 10, 0, 0, 0, 6, 0, 1}));
    store->Read(kInd);
    ASSERT_EQ(store->GetWindows().size(), 1u);
    EXPECT_EQ(m_pInd->GetCWWindow(4, false)->GetCWSheet(1, false)->GetWidths(), (std::map<quint16, qint32>{{5, 10}}));
    // The older value is only consulted once the new one is gone.
    settings::RemoveProfileValue(kInd, "CW_Container");
    CBinOStream huge;
    // Claims over two billion sheets in a value of four bytes, so the count has to be held against
    // the remaining data before anything is built from it.
    huge.WriteI32(0x7FFFFFFF);
    settings::WriteProfileBinary(kInd, "ColumnWidth", huge.Data());
    store->Read(kInd);
    for (const auto& [id, window] : store->GetWindows())
        EXPECT_TRUE(window->GetSheets().empty()) << id;
}

TEST_F(SelParameterTest, BatchSheetsStreamTheirColumns)
{
    // The batch record hands out its own sheet type through the shared window interface; the cast
    // fails if a plain sheet was created instead.
    auto* sheet = dynamic_cast<Batch::CCWBatchSelSheet*>(m_pBatch->GetCWWindow(3, true)->GetCWSheet(1, true));
    ASSERT_TRUE(sheet);
    sheet->GetColumns() = {{2, {true, 0, -1}}, {5, {false, -1, -1}}, {7, {true, 90, 2}}};
    m_pBatch->GetCWContainer()->Write(kBatch);
    m_pBatch->GetCWContainer()->Read(kBatch);
    auto* back = dynamic_cast<Batch::CCWBatchSelSheet*>(m_pBatch->GetCWWindow(3, false)->GetCWSheet(1, false));
    ASSERT_TRUE(back);
    // A shown column narrower than 1 reads as 50; a hidden one keeps -1.
    EXPECT_EQ(back->GetColumns(), (std::map<quint16, Batch::SColumn>{{2, {true, 50, -1}}, {5, {false, -1, -1}}, {7, {true, 90, 2}}}));

    // Another format version leaves the columns as they were.
    CBinOStream other;
    other.WriteI32(2);
    // A shown column 9 of width 10 follows the version. If it were taken over, the column count
    // checked below would no longer be 3.
    other.WriteU16(9);
    other.WriteU8(1);
    other.WriteI32(10);
    other.WriteI32(-1);
    other.WriteU16(0xFFFF);
    CBinIStream in(other.Data());
    EXPECT_FALSE(back->Read(in));
    EXPECT_EQ(back->GetColumns().size(), 3u);
}

TEST_F(SelParameterTest, IndividualRecordKeepsEveryFieldThroughProfileAndFile)
{
    DistinctProfile(*m_pInd, {kInd, kRad});
    const auto section = ProfileSections::Values(kInd), rad = ProfileSections::Values(kRad);
    // Fixed counts make a key that is added, dropped or stored in the wrong section fail here,
    // before the comparisons.
    ASSERT_EQ(section.size(), 120 + 1); // every field but the radiator data, and "CW_Container"
    ASSERT_EQ(rad.size(), 15);

    m_pInd->ReadFromRegistry();
    EXPECT_NE(m_pInd->m_dTrvSVInsertKvValue, 0);
    EXPECT_NE(m_pInd->m_RadInfos.dNCRoomT, 0);
    // Emptied so that what is compared next can only come from the record's members. A field that
    // was not loaded writes its default and differs from the distinct value.
    m_Profile.Clear();
    m_pInd->WriteToRegistry();
    EXPECT_EQ(ProfileSections::Values(kInd), section);
    EXPECT_EQ(ProfileSections::Values(kRad), rad);

    // The binary record (version 23) gives the same back.
    const QByteArray bytes = Record(*m_pInd);
    EXPECT_EQ(bytes.at(0), char(23));
    CDS_IndSelParameter copy(nullptr, QStringLiteral("PARAM_INDSEL"));
    CBinIStream in(bytes);
    ASSERT_TRUE(copy.Read(in));
    // Equal fields alone would not show surplus bytes; the reader has to consume exactly what the
    // writer produced.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Record(copy), bytes);
    m_Profile.Clear();
    copy.WriteToRegistry();
    EXPECT_EQ(ProfileSections::Values(kRad), rad);
    auto copied = ProfileSections::Values(kInd);
    EXPECT_EQ(copied, section);
}

TEST_F(SelParameterTest, IndividualRecordReadsOlderVersions)
{
    // Version 5: retired strings after "DpCDpChecked", "TrvDpCheckBox", "CvPNID" and "PICvPNID",
    // the reserved value after the Cv group.
    CBinOStream out;
    out.WriteU8(5);
    // The version byte comes before the base class part, so a plain CData with the same ID can
    // supply that part of the record.
    CData(nullptr, QStringLiteral("PARAM_INDSEL")).Write(out);
    auto str = [&](const char* s) { WriteBinString(out, QString::fromLatin1(s)); };
    out.WriteI32(1);                                          // BvDpCheckBox
    str("RVTYPE_X");                                          // BvTypeID
    for (const char* s : {"CONN", "VERS", "PN", "PIPES", "SIZE"})
        str(s);
    for (int v : {2, 3, 4})                                   // DpCDpStab, DpCMvLoc, DpCDpChecked
        out.WriteI32(v);
    // Nothing keeps these two strings, but they must be read past. Skipping one too few would make
    // TrvDpCheckBox take bytes of the next string instead of 5.
    str("OLD1"), str("OLD2");
    out.WriteI32(5);                                          // TrvDpCheckBox
    str("OLD3"), str("OLD4");
    for (const char* s : {"TF", "TRF", "TV", "TRV", "TC", "TRC"})
        str(s);
    out.WriteI32(6);                                          // TrvRVMode
    for (const char* s : {"DT", "DC", "DPN"})
        str(s);
    for (int v : {7, 8, 1})                                   // CvCheckDpKvs, CvRadioKvs, CvCB2W3W
        out.WriteI32(v);
    str("CVT");
    out.WriteI32(2);                                          // CvCBCtrlType
    for (const char* s : {"CF", "CM", "CC", "CVV", "CPN", "OLD5", "OLD6"})
        str(s);
    // No member takes this number. If it were left in the stream, the strings after it would be
    // read from the wrong place and PT would not arrive.
    out.WriteI32(99);                                         // reserved
    str("PT");
    out.WriteI32(1);                                          // PICvCBCtrlType
    for (const char* s : {"PF", "PM", "PC", "PV", "PPN", "OLD7", "OLD8"})
        str(s);
    CBinIStream in(out.Data());
    ASSERT_TRUE(m_pInd->Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(m_pInd->m_BvTypeID, "RVTYPE_X");
    EXPECT_EQ(m_pInd->m_PipeNameID, "PIPES");
    EXPECT_EQ(m_pInd->m_iDpCDpChecked, 4);
    EXPECT_EQ(m_pInd->m_iTrvDpCheckBox, 5);
    EXPECT_EQ(m_pInd->m_TrvRVConnectID, "TRC");
    EXPECT_EQ(m_pInd->m_DpCPNID, "DPN");
    EXPECT_EQ(m_pInd->m_iCvCB2W3W, 1);
    EXPECT_EQ(m_pInd->m_CvPNID, "CPN");
    EXPECT_EQ(m_pInd->m_PICvCBTypeID, "PT");
    EXPECT_EQ(m_pInd->m_PICvPNID, "PPN");
    EXPECT_TRUE(m_pInd->m_BvFamilyID.isEmpty()); // from version 8
    EXPECT_EQ(m_pInd->m_iDpCInfoWnd, 1);         // from version 11: still the default

    // "TrvRadiatorValveType" is carried from version 13 but kept only from version 15.
    CDS_IndSelParameter source(nullptr, QStringLiteral("PARAM_INDSEL"));
    source.m_iTrvRadiatorValveType = 3;
    source.m_SeparatorTypeID = QStringLiteral("SEP");
    for (const auto& [version, kept] : {std::pair(14, 0), std::pair(15, 3)}) {
        // The bytes are a full version-23 record with only the version lowered. The reader stops
        // where the older version ends and leaves the rest, which is why the end of the stream is
        // not checked here.
        QByteArray bytes = Record(source);
        bytes[0] = char(version);
        CDS_IndSelParameter target(nullptr, QStringLiteral("PARAM_INDSEL"));
        CBinIStream v(bytes);
        ASSERT_TRUE(target.Read(v)) << version;
        EXPECT_EQ(target.m_iTrvRadiatorValveType, kept) << version;
        EXPECT_TRUE(target.m_SeparatorTypeID.isEmpty()) << version; // from version 16
    }
}

TEST_F(SelParameterTest, DamagedRecordsFail)
{
    CDS_IndSelParameter ind(nullptr, QStringLiteral("PARAM_INDSEL"));
    ind.m_BvTypeID = QStringLiteral("T");
    ind.m_PipeNameID = QString(24, u'P'); // over 23 characters: the reader refuses it
    Batch batch(nullptr, QStringLiteral("PARAM_BATCHSEL"));
    batch.m_PipeSeriesID = QStringLiteral("S");
    batch.m_BvTypeBelow65ID = QString(24, u'B');
    for (CData* record : {static_cast<CData*>(&ind), static_cast<CData*>(&batch)}) {
        const QByteArray bytes = Record(*record);
        for (int version : {0, int(bytes.at(0)) + 1}) {
            QByteArray b = bytes;
            b[0] = char(version);
            CDS_IndSelParameter i(nullptr, QStringLiteral("X"));
            Batch j(nullptr, QStringLiteral("X"));
            CBinIStream in(b);
            EXPECT_FALSE(record == &ind ? i.Read(in) : j.Read(in)) << version;
        }
    }
    // The fields read before the over-long string keep their new values.
    CDS_IndSelParameter i(nullptr, QStringLiteral("X"));
    // The type ID comes before the overlong pipe name in the stream and is assigned as soon as it
    // is read. After a failed read the object therefore holds a mix of new and old values, unlike
    // CSelectPipe, which leaves its target untouched.
    CBinIStream in(Record(ind));
    EXPECT_FALSE(i.Read(in));
    EXPECT_EQ(i.m_BvTypeID, "T");
    Batch j(nullptr, QStringLiteral("X"));
    CBinIStream in2(Record(batch));
    EXPECT_FALSE(j.Read(in2));
    EXPECT_EQ(j.m_PipeSeriesID, "S");
}

TEST_F(SelParameterTest, RecordsCutInTheirLastBytesFailAndReport)
{
    CDS_IndSelParameter ind(nullptr, QStringLiteral("PARAM_INDSEL"));
    Batch batch(nullptr, QStringLiteral("PARAM_BATCHSEL"));
    for (CData* record : {static_cast<CData*>(&ind), static_cast<CData*>(&batch)}) {
        const QByteArray bytes = Record(*record);
        // The last field of either record is a number; a cut anywhere inside it must not pass.
        for (int cut : {1, 3, 4}) {
            SCOPED_TRACE(record->GetID().toStdString() + " cut by " + std::to_string(cut));
            CReadReport report;
            CBinIStream in(bytes.left(bytes.size() - cut));
            in.SetReport(&report);
            CDS_IndSelParameter i(nullptr, QStringLiteral("X"));
            Batch j(nullptr, QStringLiteral("X"));
            EXPECT_FALSE(record == &ind ? i.Read(in) : j.Read(in));
            // One missing field gives one error, not a further one for each step that fails after
            // it.
            EXPECT_EQ(report.ErrorCount(), 1);
        }
        // The same bytes uncut must pass, which shows that the failures above come from the cut.
        CBinIStream whole(bytes);
        CDS_IndSelParameter i(nullptr, QStringLiteral("X"));
        Batch j(nullptr, QStringLiteral("X"));
        EXPECT_TRUE(record == &ind ? i.Read(whole) : j.Read(whole));
    }
}

TEST_F(SelParameterTest, IndividualProfileReadRules)
{
    // The norm and the break tank come from the project's technical parameters even when the
    // profile has no section, so both members are first set to something else.
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    tech->SetText(CDS_TechnicalParameter::ePMNormID, QStringLiteral("PM_NORM_SWKI"));
    tech->SetValue(CDS_TechnicalParameter::ePMBreakTank, 0);
    m_pInd->m_PMNorm = QStringLiteral("OLD_NORM");
    m_pInd->m_bPMWaterMakeupBreakTank = true;
    m_pInd->m_dTrvSVInsertKvValue = 1.5;
    m_pInd->m_RadInfos.dFlow = 0.5;

    // Without a section: nothing changes but the norm and the break tank.
    m_pInd->ReadFromRegistry();
    EXPECT_EQ(m_pInd->m_PMNorm, "PM_NORM_SWKI");
    EXPECT_FALSE(m_pInd->m_bPMWaterMakeupBreakTank);
    EXPECT_EQ(m_pInd->m_PipeNameID, "STEEL_GEN_PIPES");
    EXPECT_EQ(m_pInd->m_iDpCInfoWnd, 1);

    struct Case {
        const char* key;
        const char* text;
    };
    // Neither a zero nor text that is no number replaces a stored value; the 1.5 and 0.5 set above
    // stay.
    for (const Case& c : {Case{"TrvSVInsertKvValue", "0"}, Case{"TrvSVInsertKvValue", "abc"}}) {
        settings::WriteProfileString(kInd, c.key, c.text);
        settings::WriteProfileString(kRad, "Flow", c.text);
        m_pInd->ReadFromRegistry();
        EXPECT_EQ(m_pInd->m_dTrvSVInsertKvValue, 1.5) << c.text;
        EXPECT_EQ(m_pInd->m_RadInfos.dFlow, 0.5) << c.text;
    }
    // A decimal comma is accepted as well as a point, and so is exponent notation.
    settings::WriteProfileString(kInd, "TrvSVInsertKvValue", "2,5");
    settings::WriteProfileString(kRad, "Flow", "1e-05");
    settings::WriteProfileInt(kInd, "PMApplicationType", 3);
    // Overlong profile text is cut, not refused as in the binary record: IDs to 23 characters,
    // this name to 31.
    settings::WriteProfileString(kInd, "BvTypeID", QString(30, u'x'));
    settings::WriteProfileString(kInd, "TrvSVInsertName", QString(40, u'n'));
    // The two flags treat numbers other than 0 and 1 differently: the same 2 is read as false here
    // and as true for ShowAllPriorities.
    settings::WriteProfileInt(kInd, "TrvSVInsertInKv", 2);
    settings::WriteProfileInt(kInd, "ShowAllPriorities", 2);
    m_pInd->ReadFromRegistry();
    EXPECT_EQ(m_pInd->m_dTrvSVInsertKvValue, 2.5);
    EXPECT_EQ(m_pInd->m_RadInfos.dFlow, 1e-5);
    EXPECT_EQ(m_pInd->m_iPMApplicationType, 1);
    EXPECT_EQ(m_pInd->m_BvTypeID, QString(23, u'x'));
    EXPECT_EQ(m_pInd->m_TrvSVInsertName, QString(31, u'n'));
    EXPECT_FALSE(m_pInd->m_bTrvSVInsertInKv);
    EXPECT_TRUE(m_pInd->m_bShowAllPriorities);
}

TEST_F(SelParameterTest, PipeSeriesCheckFallsBackOnTheDefaultSeries)
{
    CDataBase pipes;
    ASSERT_TRUE(pipes.Init());
    CTable* good = AddPipeSeries(pipes, "GOOD", {"GOOD_15"});
    CTable* deleted = AddPipeSeries(pipes, "GONE", {"GONE_15"});
    CTable* unavailable = AddPipeSeries(pipes, "OFF", {"OFF_15"});
    CTable* hidden = AddPipeSeries(pipes, "HIDDEN", {"HIDDEN_15"});
    deleted->SetDeleted(true);
    unavailable->SetAvailable(false);
    hidden->SetHidden(true);
    MakeObject(pipes, nullptr, "CDB_StringID", "NOT_A_SERIES");
    // Declared after the pipe database it points to, so it is destroyed first.
    InstalledDatabases installed(nullptr, &pipes, &m_Project);
    CKelDatastruct::GetpTechParams(&m_Project)->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, "GOOD");
    (void)good;
    // An empty, unknown, deleted, unavailable or hidden ID falls back on the default series, and
    // so does an ID whose object is no pipe series.
    for (const char* ID : {"", "UNKNOWN", "GONE", "OFF", "HIDDEN", "NOT_A_SERIES"}) {
        QString id = QString::fromLatin1(ID);
        EXPECT_EQ(m_pInd->CheckPipeSeriesID(id), "GOOD") << ID;
        QString other = QString::fromLatin1(ID);
        // The argument itself is rewritten and returned by reference, so a caller has to pass a
        // string it is willing to see changed.
        EXPECT_EQ(&m_pBatch->CheckPipeSeriesID(other), &other);
        EXPECT_EQ(other, "GOOD") << ID;
    }
    QString kept = QStringLiteral("GOOD");
    // The check looks at the current state of the series: the ID refused in the loop is accepted
    // once the series is shown again.
    hidden->SetHidden(false);
    QString shown = QStringLiteral("HIDDEN");
    EXPECT_EQ(m_pInd->CheckPipeSeriesID(kept), "GOOD");
    EXPECT_EQ(m_pInd->CheckPipeSeriesID(shown), "HIDDEN");
}

TEST_F(SelParameterTest, BatchRecordKeepsEveryFieldThroughProfileAndFile)
{
    DistinctProfile(*m_pBatch, {kBatch});
    const auto section = ProfileSections::Values(kBatch);
    ASSERT_EQ(section.size(), Batch::kKeyCount + 1); // and "CW_Container"
    m_pBatch->ReadFromRegistry();
    m_Profile.Clear();
    m_pBatch->WriteToRegistry();
    EXPECT_EQ(ProfileSections::Values(kBatch), section);

    const QByteArray bytes = Record(*m_pBatch);
    EXPECT_EQ(bytes.at(0), char(6));
    Batch copy(nullptr, QStringLiteral("PARAM_BATCHSEL"));
    CBinIStream in(bytes);
    ASSERT_TRUE(copy.Read(in));
    EXPECT_TRUE(in.AtEnd());
    m_Profile.Clear();
    copy.WriteToRegistry();
    EXPECT_EQ(ProfileSections::Values(kBatch), section);
    // "BCvCB2W3W" is the last entry, from version 6: a version-5 record keeps the value.
    EXPECT_EQ(bytes.right(4), QByteArray::fromRawData(reinterpret_cast<const char*>(&copy.m_iBCvCB2W3W), 4));
    QByteArray v5 = bytes;
    v5[0] = char(5);
    Batch older(nullptr, QStringLiteral("PARAM_BATCHSEL"));
    // Set to a value of its own, so the test can tell a field that was left alone from one that
    // was read. The four unread bytes checked below are this entry.
    older.m_iBCvCB2W3W = 1;
    CBinIStream in5(v5);
    ASSERT_TRUE(older.Read(in5));
    EXPECT_EQ(in5.Remaining(), 4);
    EXPECT_EQ(older.m_iBCvCB2W3W, 1);
    EXPECT_EQ(older.m_DpCBvPNAbove50ID, copy.m_DpCBvPNAbove50ID);
}
} // namespace
