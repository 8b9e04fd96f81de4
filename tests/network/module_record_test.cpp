/*
 * Checks the stored form of a module and what depends on it: automatic names, scheme IDs, copying
 * and the text dump. Records of the current version are written from a live module, while older
 * ones are assembled byte by byte in OldRecord, because the writer produces only the newest
 * version. Both kinds go through ReadBack, which reads them into a fresh module and checks whether
 * reading succeeded. The record is positional, so the order of the writes in OldRecord must match
 * the reader exactly. Damaged records are made by patching or cutting such bytes at computed
 * offsets.
 */
#include "network_support.h"

#include "core/readreport.h"

#include <cmath>
#include <functional>

using namespace network_test;

namespace {

class ModuleRecord : public NetworkTest {
protected:
    // Reads the bytes into a new module at position 1 and checks the outcome against expectOk. The
    // module is returned even after a refused read, and it belongs to the network, so the caller
    // must not delete it.
    CDS_HydroMod* ReadBack(const QByteArray& bytes, bool expectOk = true)
    {
        CDS_HydroMod* hm = Add(nullptr, 1);
        CBinIStream in(bytes);
        CReadReport report;
        // The report is local and the stream keeps a pointer to it, so both live only for this
        // call.
        in.SetReport(&report);
        EXPECT_EQ(hm->Read(in), expectOk);
        return hm;
    }
    // The table part of an older record: that of a fresh module without children.
    const CTable& Base() { return *Add(nullptr, 99); }
    static QByteArray RecordOf(const CDS_HydroMod& hm)
    {
        CBinOStream out;
        hm.Write(out);
        return out.TakeData();
    }
};

// An older record written field by field as the table of versions gives it.
struct OldRecord {
    int version;
    QString scheme = QStringLiteral("DC_BV_372");
    // The eight values kept in the module itself up to version 3. The tests use index 6 as a
    // measured flow and index 7 as a measured pressure drop; all zero means nothing was measured.
    double older[8] = {};
    bool terminalUnit = false;
    bool pipes = false;
    qint32 measCount = 0;
    quint8 secondaryPipe = 0;

    // A pipe segment record of version 1 without pipe and singularities.
    static void WritePipe(CBinOStream& out, int place)
    {
        out.WriteU8(1);
        WriteBinString(out, QString());
        out.WriteDouble(0);
        out.WriteDouble(0);
        out.WriteI32(place);
        WriteBinString(out, QString());
        out.WriteI32(0);
    }

    // Writes the fields in stored order and adds each group from the version that introduced it.
    // It covers versions 1 to 7; a version 8 record is made by the caller from a version 7 body.
    QByteArray Bytes(const CTable& base) const
    {
        CBinOStream out;
        out.WriteU8(quint8(version));
        // The qualified call writes only the table part. A virtual call would dispatch to the
        // module behind the reference and could put a whole current record here.
        base.CTable::Write(out);
        WriteBinString(out, QStringLiteral("Old"));
        WriteBinString(out, QStringLiteral("Descr"));
        out.WriteI32(0);
        out.WriteU16(7);
        out.WriteI32(2);
        out.WriteU8(0);
        WriteBinString(out, QString());
        if (version >= 5)
            WriteBinString(out, QString());
        WriteBinString(out, QStringLiteral("T"));
        WriteBinString(out, QStringLiteral("S"));
        out.WriteDouble(0.5);
        out.WriteDouble(1000);
        out.WriteDouble(3.5);
        // These doubles end with version 3; from version 4 on, measurements are stored as a
        // counted list further down.
        if (version <= 3)
            for (double v : older)
                out.WriteDouble(v);
        out.WriteI32(3);
        out.WriteDouble(4.2);
        // A version 1 record ends here, so it has no scheme, lock or components.
        if (version >= 2) {
            WriteBinString(out, scheme);
            WriteBinString(out, QStringLiteral("Rem"));
            out.WriteDouble(20000);
            out.WriteU8(1);
            out.WriteDouble(300000);
            out.WriteU16(eBVprim);
            // One byte says whether pipes follow. If so, the distribution supply pipe comes before
            // the circuit pipe.
            out.WriteU8(pipes ? 1 : 0);
            if (pipes) {
                WritePipe(out, ePipeDistS);
                WritePipe(out, ePipePrim);
            }
            // Six optional components in fixed order, each with a presence byte of its own. An
            // absent one still takes its byte, and index 4 is the terminal unit.
            for (int i = 0; i < 6; ++i) {
                const bool tu = i == 4 && terminalUnit;
                out.WriteU8(tu ? 1 : 0);
                if (tu) {
                    // A version-1 unit: a Dp of mode 1 (three values, the last counts), a flow.
                    out.WriteU8(1);
                    WriteBinString(out, QStringLiteral("TU"));
                    out.WriteI32(etudpDp);
                    out.WriteI32(etuqFlow);
                    for (double v : {1.0, 2.0, 8000.0, 0.25})
                        out.WriteDouble(v);
                    out.WriteU8(0);
                }
            }
        }
        if (version >= 3) {
            out.WriteU8(0);
            out.WriteU8(0);
            WriteBinString(out, QStringLiteral("PROJ_WC"));
        }
        // The count comes before the records and a single byte after them. With no records the
        // group is five bytes long, which the damage test relies on to find the count.
        if (version >= 4) {
            out.WriteI32(measCount);
            for (int i = 0; i < measCount; ++i)
                CDS_HydroMod::CMeasData(nullptr).Write(out);
            out.WriteU8(1);
        }
        // 0.8 is the diversity factor. Records before version 6 lack it and read as -1.
        if (version >= 6) {
            out.WriteDouble(0.8);
            out.WriteU8(0);
        }
        // The secondary pipe has its own presence byte, apart from the other two pipes. The two
        // temperatures follow whether or not it is there.
        if (version >= 7) {
            out.WriteU8(secondaryPipe);
            if (secondaryPipe)
                WritePipe(out, ePipeSec);
            out.WriteDouble(55.0);
            out.WriteDouble(45.0);
        }
        return out.TakeData();
    }
};

TEST_F(ModuleRecord, AutomaticNamesFollowLevelAndPosition)
{
    CDS_HydroMod* a = Add(nullptr, 1);
    CDS_HydroMod* aa = Add(nullptr, 27);
    // Letters run like spreadsheet columns: 26 is Z, 27 is AA and 28 is AB. Modules below the top
    // level add a dot and their position as a number.
    CDS_HydroMod* ab = Add(nullptr, 28);
    CDS_HydroMod* a1 = Add(a, 1);
    CDS_HydroMod* aa3 = Add(aa, 3);
    CDS_HydroMod* ab2 = Add(ab, 2);
    // The top-level modules are named before their children, whose names begin with that of the
    // parent.
    for (CDS_HydroMod* hm : {a, aa, ab, a1, aa3, ab2})
        hm->ComposeHMName();
    EXPECT_EQ(a->GetHMName(), QStringLiteral("*A"));
    EXPECT_EQ(aa->GetHMName(), QStringLiteral("*AA"));
    EXPECT_EQ(ab->GetHMName(), QStringLiteral("*AB"));
    EXPECT_EQ(a1->GetHMName(), QStringLiteral("*A.1"));
    EXPECT_EQ(aa3->GetHMName(), QStringLiteral("*AA.3"));
    EXPECT_EQ(ab2->GetHMName(), QStringLiteral("*AB.2"));
    EXPECT_EQ(aa3->GetParentModule(), aa);
    EXPECT_EQ(aa3->GetRootModule(), aa);
    EXPECT_EQ(aa->GetParentModule(), nullptr);
    EXPECT_EQ(aa3->GetNetworkTable(), m_pPiping);

    // A user's name stays unless forced; too long a name becomes "*Named", unique.
    CDS_HydroMod* user = Add(nullptr, 2);
    user->SetHMName(QStringLiteral("Boiler room east"));
    EXPECT_EQ(user->ComposeHMName(), QStringLiteral("Boiler room east"));
    // With this setting a name may have at most 10 characters. "Boiler room east" alone has 16, so
    // the names of both children must fall back to the short form.
    m_Project.GetpPrjParams()->SetKordelCompatible(true);
    CDS_HydroMod* c1 = Add(user, 1);
    CDS_HydroMod* c2 = Add(user, 2);
    const QString n1 = c1->ComposeHMName();
    const QString n2 = c2->ComposeHMName();
    EXPECT_TRUE(n1.startsWith(QStringLiteral("*Named"))) << n1.toStdString();
    EXPECT_TRUE(n2.startsWith(QStringLiteral("*Named"))) << n2.toStdString();
    EXPECT_NE(n1, n2);
    EXPECT_LE(n1.size(), 10);
    // Forcing drops the user's name and composes one from position 2, hence B.
    EXPECT_EQ(user->ComposeHMName(true), QStringLiteral("*B"));

    // Names are limited to 63 characters; the rest is cut off without an error.
    user->SetHMName(QString(70, u'x'));
    EXPECT_EQ(user->GetHMName(), QString(63, u'x'));
}

TEST_F(ModuleRecord, SchemeIdsOfOlderFilesAreNormalised)
{
    // Only one trailing suffix is removed, so A_45_45 keeps its first _45. Some rows need two
    // changes: 2WD_BV1B_45 loses the suffix and then the B, and 3WDU_BV_KEL loses both the suffix
    // and the U.
    const std::pair<const char*, const char*> cases[] = {
        {"DC_BV_372", "DC_BV"},  {"2WD_BV1B_45", "2WD_BV1"}, {"DC_BVB_KEL", "DC_BV"}, {"DC_BV_KEL", "DC_BV"},
        {"DC_BVB_372", "DC_BV"}, {"A_45_45", "A_45"},        {"3WDU_BV", "3WD_BV"},   {"3WDU_BV_KEL", "3WD_BV"},
        {"PLAIN", "PLAIN"},      {"", ""},
    };
    for (auto [stored, normal] : cases)
        EXPECT_EQ(CDS_HydroMod::NormalizeSchemeID(QLatin1String(stored)), QLatin1String(normal)) << stored;

    // The same rule seen through a real record. An ID that the catalogue does not know even after
    // normalising leaves the module without a scheme.
    for (auto [stored, normal] : {std::pair{"DC_BV_372", "DC_BV"}, std::pair{"2WD_BV1B_45", "2WD_BV1"},
                                  std::pair{"UNKNOWN_45", ""}}) {
        OldRecord old{8};
        old.version = 7; // a v7 body is a v8 body without its last two fields
        old.scheme = QLatin1String(stored);
        CBinOStream out;
        out.WriteBytes(old.Bytes(Base()));
        out.WriteI32(0);
        out.WriteU8(0);
        QByteArray bytes = out.TakeData();
        // Only now does the record claim version 8. Its body was written as version 7 and extended
        // by the two fields above, so the version byte and the length agree again.
        bytes[0] = 8;
        CDS_HydroMod* hm = ReadBack(bytes);
        EXPECT_EQ(hm->GetSchemeID(), QLatin1String(normal)) << stored;
    }
}

TEST_F(ModuleRecord, Version9RoundTripsFieldByField)
{
    CDS_HydroMod* src = Add(nullptr, 3);
    src->SetHMName(QStringLiteral("Riser 1"));
    // Longer than the 1023 characters that a record gives back, so the check below also covers the
    // cut.
    src->SetDescription(QString(1100, u'd'));
    src->SetUid(42);
    src->SetKordelType(QStringLiteral("TYPE"));
    src->SetKordelSize(QStringLiteral("SIZE"));
    src->SetQ(0.00125);
    src->SetDpd(12000);
    src->SetPresetting(2.5);
    src->SetDiversityFactor(0.7);
    src->SetVDescrType(CDS_HydroMod::edt_KvCv);
    src->SetKvCv(6.3);
    src->SetSchemeID(QStringLiteral("2WINJ"));
    src->SetRemL1(QStringLiteral("remark"));
    src->SetCirIndex(true);
    src->SetHavail(25000);
    src->SetHPressInt(310000);
    src->SetTemps(70, 50);
    src->SetInitialized(true);
    // The secondary pipe goes with the injection scheme set above.
    src->CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS);
    // CreatePipes does not ask for a distribution return pipe, yet one is expected after reading,
    // along with return type 1 on the circuit pipe.
    src->SetReturnType(1);
    src->CreateBv(eBVprim);
    src->GetpBv()->SetIDPtr(FollowRef(QStringLiteral("BV_1"), &m_Catalogue));
    src->CreateBv(eBVsec);
    src->CreateDpC();
    src->CreateCv(2);
    src->CreateSv(eSVreturn);
    src->CreateTermUnit();
    src->SetModule(true); // the unit learns it stands for children
    src->CreatePump();
    // Measuring data with a fluid of the user's own, which reads back as it was in a catalogue
    // without additives; located, since a record of no location reads back as a primary one.
    for (int i = 0; i < 2; ++i) {
        CDS_HydroMod::CMeasData* md = src->CreateMeasData();
        md->m_Locate = CDS_HydroMod::CMeasData::InPrimary + i;
        CWaterChar& wc = md->m_WaterChar;
        wc.SetAdditFamID(QStringLiteral("OTHER_ADDIT"));
        wc.SetAdditID(QStringLiteral("OTHER_FLUID"));
    }
    // The lock is a bit mask that mixes valve and pipe places; both bits must come back together.
    src->SetLock(eBVprim | ePipeDistS, true, false, true);
    src->SetPrintFlag(true);

    const QByteArray bytes = RecordOf(*src);
    EXPECT_EQ(quint8(bytes[0]), 9);
    CDS_HydroMod* dst = ReadBack(bytes);
    EXPECT_TRUE(dst->IsPrintFlag());
    EXPECT_EQ(dst->GetHMName(), src->GetHMName());
    EXPECT_EQ(dst->GetDescription(), QString(1023, u'd'));
    EXPECT_EQ(dst->GetLevel(), 0);
    EXPECT_EQ(dst->GetUid(), 42);
    EXPECT_EQ(dst->GetPos(), 3);
    EXPECT_TRUE(dst->IsaModule());
    EXPECT_EQ(dst->GetKordelType(), QStringLiteral("TYPE"));
    EXPECT_EQ(dst->GetKordelSize(), QStringLiteral("SIZE"));
    EXPECT_EQ(dst->GetQ(), 0.00125);
    EXPECT_EQ(dst->GetDpd(), 12000);
    EXPECT_EQ(dst->GetPresetting(), 2.5);
    EXPECT_EQ(dst->GetDiversityFactor(), 0.7);
    EXPECT_EQ(dst->GetVDescrType(), CDS_HydroMod::edt_KvCv);
    EXPECT_EQ(dst->GetKvCv(), 6.3);
    EXPECT_EQ(dst->GetSchemeID(), QStringLiteral("2WINJ"));
    EXPECT_TRUE(dst->IsInjectionCircuit());
    EXPECT_EQ(dst->GetRemL1(), QStringLiteral("remark"));
    EXPECT_TRUE(dst->IsCirIndex());
    EXPECT_EQ(dst->GetHavail(), 25000);
    EXPECT_EQ(dst->GetHPressInt(), 310000);
    EXPECT_EQ(dst->GetTemp1(), 70);
    EXPECT_EQ(dst->GetTemp2(), 50);
    EXPECT_EQ(dst->GetLock(), eBVprim | ePipeDistS);
    // Nothing in this test sets the ID; it is the value a new module starts with.
    EXPECT_EQ(dst->GetWaterCharID(), QStringLiteral("PROJ_WC"));
    EXPECT_EQ(dst->GetReturnType(), 1);
    EXPECT_TRUE(dst->IsInitialized());
    EXPECT_TRUE(dst->GetpCircuitPipe() && dst->GetpDistrSupplyPipe() && dst->GetpSecondaryPipe() && dst->GetpDistrReturnPipe());
    EXPECT_EQ(dst->GetpCircuitPipe()->GetReturnType(), 1);
    ASSERT_TRUE(dst->GetpBv());
    EXPECT_EQ(dst->GetpBv()->GetIDPtr().ID, QStringLiteral("BV_1"));
    // The valve must belong to the module that was read, not to the one it was written from.
    EXPECT_EQ(dst->GetpBv()->GetpParent(), dst);
    // Places that were never filled must stay empty between filled ones. A presence byte read out
    // of step would show here as a valve in the wrong place.
    EXPECT_FALSE(dst->GetpBypBv());
    EXPECT_TRUE(dst->GetpSecBv() && dst->GetpDpC() && dst->GetpCV() && dst->GetpReturnSV() && dst->GetpTermUnit() && dst->GetpPump());
    EXPECT_FALSE(dst->GetpSupplySV());
    EXPECT_EQ(dst->GetMeasDataSize(), 2);
    // What was read writes the same bytes again.
    EXPECT_EQ(RecordOf(*dst), bytes);
}

TEST_F(ModuleRecord, OlderVersionsReadWithTheirDefaults)
{
    {
        OldRecord v1{1};
        // One non-zero older value is enough for the reader to build a measuring record. It takes
        // over the flow, marks it as a flow measurement and copies the module's design flow 0.5.
        v1.older[6] = 0.002; // a measured flow
        CDS_HydroMod* hm = ReadBack(v1.Bytes(Base()));
        EXPECT_EQ(hm->GetHMName(), QStringLiteral("Old"));
        EXPECT_EQ(hm->GetSchemeID(), QString());
        EXPECT_EQ(hm->GetLock(), 0);
        ASSERT_EQ(hm->GetMeasDataSize(), 1);
        const CDS_HydroMod::CMeasData* md = hm->GetMeasData(0);
        EXPECT_EQ(md->m_qf, 0.002);
        EXPECT_EQ(md->m_dDesignQ, 0.5);
        EXPECT_EQ(md->m_QMType, CDS_HydroMod::CMeasData::QMFlow);
        EXPECT_EQ(md->m_dT[3], -273.15);
        EXPECT_FALSE(hm->IsInitialized());
        EXPECT_EQ(hm->GetDiversityFactor(), -1);
    }
    {
        OldRecord v1{1};
        v1.older[7] = 500; // a measured pressure drop alone
        // The type follows from which value is set: a pressure drop without a flow gives QMDp.
        CDS_HydroMod* hm = ReadBack(v1.Bytes(Base()));
        ASSERT_EQ(hm->GetMeasDataSize(), 1);
        EXPECT_EQ(hm->GetMeasData(0)->m_QMType, CDS_HydroMod::CMeasData::QMDp);
        EXPECT_EQ(hm->GetMeasData(0)->m_dMeasDp, 500);
    }
    {
        OldRecord v2{2};
        v2.terminalUnit = true;
        CDS_HydroMod* hm = ReadBack(v2.Bytes(Base()));
        // The record stores DC_BV_372, so this also shows that normalising applies to version 2.
        EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("DC_BV"));
        EXPECT_EQ(hm->GetLock(), eBVprim);
        // Among the records before version 4 in this test, the one with a terminal unit comes out
        // initialised, while those without components do not.
        EXPECT_TRUE(hm->IsInitialized());
        EXPECT_EQ(hm->GetMeasDataSize(), 0);
        EXPECT_FALSE(hm->GetpSupplySV());
        EXPECT_EQ(hm->GetDiversityFactor(), -1);
        EXPECT_EQ(hm->GetTemp1(), -273.15);
        ASSERT_TRUE(hm->GetpTermUnit());
        EXPECT_EQ(hm->GetpTermUnit()->GetDescription(), QStringLiteral("TU"));
        // Of the three stored pressure values 1, 2 and 8000 the last one is taken, and the double
        // after them is the flow.
        EXPECT_EQ(hm->GetpTermUnit()->GetDp(), 8000.0);
        EXPECT_EQ(hm->GetpTermUnit()->GetQ(), 0.25);
    }
    {
        OldRecord v3{3}; // all older values 0: no measuring data
        CDS_HydroMod* hm = ReadBack(v3.Bytes(Base()));
        EXPECT_EQ(hm->GetMeasDataSize(), 0);
        EXPECT_FALSE(hm->IsInitialized());
    }
    {
        OldRecord v5{5};
        v5.pipes = true;
        v5.measCount = 2;
        CDS_HydroMod* hm = ReadBack(v5.Bytes(Base()));
        EXPECT_TRUE(hm->GetpCircuitPipe() && hm->GetpDistrSupplyPipe());
        EXPECT_FALSE(hm->GetpSecondaryPipe());
        EXPECT_EQ(hm->GetMeasDataSize(), 2);
        EXPECT_TRUE(hm->IsInitialized());
        // Version 5 ends before the diversity factor, so the unset value -1 remains.
        EXPECT_EQ(hm->GetDiversityFactor(), -1);
        EXPECT_FALSE(hm->GetpPump());
    }
    {
        OldRecord v7{7};
        v7.secondaryPipe = 1; // stored for a scheme without injection: made and read
        CDS_HydroMod* hm = ReadBack(v7.Bytes(Base()));
        EXPECT_TRUE(hm->GetpSecondaryPipe());
        EXPECT_EQ(hm->GetDiversityFactor(), 0.8);
        EXPECT_EQ(hm->GetTemp1(), 55.0);
        EXPECT_EQ(hm->GetTemp2(), 45.0);
        EXPECT_EQ(hm->GetReturnType(), 0);
    }
}

TEST_F(ModuleRecord, DamagedRecordsFailCleanly)
{
    CDS_HydroMod* src = Add(nullptr, 1);
    src->SetHMName(QStringLiteral("*A"));
    src->SetSchemeID(QStringLiteral("2WINJ"));
    src->CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS);
    src->CreateBv(eBVprim);
    src->CreateTermUnit();
    src->CreateMeasData();
    src->CreatePump();
    const QByteArray bytes = RecordOf(*src);
    // Every length from nothing to one byte short of the whole must be refused. The source has
    // pipes, a valve, a unit, measuring data and a pump, so the cuts also fall inside nested
    // records.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        ReadBack(bytes.left(cut), false);
    }
    // The nearest values on either side of the accepted range. The upper one follows kVersion, so
    // the test stays right when a new version is added.
    for (quint8 version : {quint8(0), quint8(CDS_HydroMod::kVersion + 1)}) {
        QByteArray wrong = bytes;
        wrong[0] = char(version);
        ReadBack(wrong, false);
    }
    // The measuring-data count (after the water characteristic ID) negative or beyond the bytes.
    OldRecord v4{4};
    for (qint32 count : {-1, 1000000}) {
        v4.measCount = 0;
        QByteArray b = v4.Bytes(Base());
        // With no measuring records the four-byte count and one last byte close a version 4
        // record, so the count starts five bytes from the end.
        const qsizetype at = b.size() - 5;
        // Stores the count with its lowest byte first: 1000000 becomes 40 42 0F 00 in hex, and -1
        // becomes four FF bytes. The cast to unsigned makes the shifts of a negative count well
        // defined.
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((quint32(count) >> (8 * i)) & 0xFF);
        ReadBack(b, false);
    }
    // A name longer than its field fails the record instead of shifting what follows.
    OldRecord v2{2};
    QByteArray b = v2.Bytes(Base());
    CBinOStream table;
    Base().CTable::Write(table);
    // The name follows the version byte and the table part. Each call of Base makes another
    // module, so this offset counts on their table parts having equal length.
    const qsizetype nameAt = 1 + table.TakeData().size();
    // Sets the length of the name "Old" to 64, one more than the 63 characters a name may have.
    b[nameAt] = char(64);
    ReadBack(b, false);
}

TEST_F(ModuleRecord, CopyToKeepsIdentityAndValidDiversity)
{
    CDS_HydroMod* src = Add(nullptr, 4);
    src->SetHMName(QStringLiteral("Source"));
    src->SetLevel(2);
    src->SetQ(0.01);
    src->SetTemps(60, 40);
    src->SetKordelType(QStringLiteral("K"));
    src->CreateBv(eBVprim);
    src->CreateBv(eBVbyp);
    src->CreateTermUnit();
    src->SetLock(eBVprim, true, false, true);

    CDS_HydroMod* keep = Add(nullptr, 9);
    keep->SetHMName(QStringLiteral("Target"));
    keep->SetLevel(1);
    // With both flags true the components come over, but the target keeps its name, position and
    // level. The call further down with both false does the reverse: identity is taken and no
    // valve is copied.
    src->CopyTo(keep, true, true, 0, false);
    EXPECT_EQ(keep->GetHMName(), QStringLiteral("Target"));
    EXPECT_EQ(keep->GetPos(), 9);
    EXPECT_EQ(keep->GetLevel(), 1);
    EXPECT_EQ(keep->GetQ(), 0.01);
    EXPECT_EQ(keep->GetTemp2(), 40);
    EXPECT_EQ(keep->GetKordelType(), QStringLiteral("K"));
    EXPECT_EQ(keep->GetLock(), eBVprim);
    EXPECT_TRUE(keep->GetpBv() && keep->GetpTermUnit() && keep->GetpCircuitPipe());
    EXPECT_FALSE(keep->GetpBypBv()); // only a 3-way circuit takes the bypass valve
    // Copying must leave the target reacting to events again.
    EXPECT_TRUE(keep->IsEventsEnabled());

    CDS_HydroMod* copy = Add(nullptr, 10);
    src->CopyTo(copy, false, false, 0, false);
    EXPECT_EQ(copy->GetHMName(), QStringLiteral("Source"));
    EXPECT_EQ(copy->GetPos(), 4);
    EXPECT_EQ(copy->GetLevel(), 2);
    EXPECT_FALSE(copy->GetpBv());

    // A factor is copied only if it is above 0 and at most 1. Others, such as 0 and 1.2, turn into
    // the unset value -1.
    const std::pair<double, double> diversity[] = {{0.5, 0.5}, {1.0, 1.0}, {0.0, -1}, {1.2, -1}, {-1, -1}};
    for (auto [factor, expected] : diversity) {
        src->SetDiversityFactor(factor);
        src->CopyTo(copy, true, false, 0, false);
        EXPECT_EQ(copy->GetDiversityFactor(), expected) << factor;
    }
    src->SetDiversityFactor(0.5);
    // The same valid 0.5 as in the table, but with the last argument true the target gets -1.
    src->CopyTo(copy, true, false, 0, true);
    EXPECT_EQ(copy->GetDiversityFactor(), -1);
    src->CopyTo(nullptr, false, true, 0, false); // nothing happens
}

TEST_F(ModuleRecord, DropDataOfAModuleWithAChild)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    root->SetHMName(QStringLiteral("*A"));
    root->CreatePipes(true, ePipePrim | ePipeDistS);
    root->CreateBv(eBVprim);
    root->GetpBv()->SetIDPtr(FollowRef(QStringLiteral("BV_1"), &m_Catalogue));
    CDS_HydroMod* child = Add(root, 1);
    child->SetHMName(QStringLiteral("*A.1"));
    child->SetModule(false);
    child->CreateMeasData();
    CBinOStream out;
    root->DropData(out, 0);
    const QString text = QString::fromLatin1(out.Data());
    // %1, %2 and %3 stand for a zero flow, differential pressure and pressure, %4 and %5 for the
    // dumps of the two pipes. The text stops after the child's name, which is already indented by
    // one tab.
    const QString golden = QStringLiteral(
        "HMName = *A\nDescription = \nLevel = 0\nuid = 0\nPos = 1\nbModule = true\nm_DeprecatedSelThingID = \n"
        "KordelType = \nKordelSize = \nm_qd = %1\nDpd = %2\nm_Havail = %2\nPresetting = -1\n"
        "m_dDiversityFactor = -1\nVDescrType = edt_KELDBValve\nTreatment = ett_None\nm_SchemeIDPtr.ID = \n"
        "RemL1 = \nm_bCirIndex = false\nm_HPressInt = %3\nm_Lock = 0\nm_WaterCharID = PROJ_WC\n"
        "Distribution pipe:\n%4"
        "There is no distribution return pipe\n"
        "Circuit pipe:\n%5"
        "There is no secondary pipe\nm_KordelValveIDPtr.ID = \n"
        "There is no differential pressure controller\nThere is no control valve\n"
        "Balancing valve:\n\tm_IDPtr.ID = BV_1\n\tm_DiversityIDPtr.ID = \n\tm_IDPtrBestBV.ID = \n\tm_Q = %1\n"
        "\tm_Dp = %2\n\tm_DpSignal = %2\n\tm_Setting = 0\n\tm_Located = eBVprim\n\tm_pSelBVType is not defined\n"
        "\tm_pSelBVConn is not defined\n\tm_pSelBVVers is not defined\n\tm_pSelBVPN is not defined\n"
        "\tm_pUserChoiceBVType is not defined\n\tm_pUserChoiceBVConn is not defined\n"
        "\tm_pUserChoiceBVVers is not defined\n\tm_pUserChoiceBVPN is not defined\n\tm_ValidtyFlags = 0\n\t\n"
        "There is no bypass balancing valve\nThere is no balancing valve on secondary\n"
        "There is no shut-off valve on supply\nThere is no shut-off valve on return\n"
        "There is no terminal unit\nThere is no pump\n"
        "m_ValidityFlag = 2047\nm_bComputeAllInCourse = false\nm_DN50 = 50\nm_DN15 = 15\n"
        "m_CurrentMeasDataIndex = 0\nm_ModuleStatus = 0\nThere is no measuring data\n\n"
        "\tHMName = *A.1\n");
    // The segments' own dump, as the pipe tests check it.
    auto pipe = [](ComponentLocation place) {
        // Dumps a new segment at the given place with one level of indent, as the module does for
        // its own pipes. This holds only while the pipes of root are left as created.
        CBinOStream dump;
        CPipes(nullptr, place).DropData(dump, 1);
        return QString::fromLatin1(dump.Data());
    };
    // All values go into one arg call, which replaces the markers in a single pass. Chained calls
    // would search the inserted dumps for markers again.
    QString expected = golden.arg(QString(FormatPhysValue(PHYS_FLOW, 0, true)), QString(FormatPhysValue(PHYS_DIFFPRESS, 0, true)),
                                  QString(FormatPhysValue(PHYS_PRESSURE, 0, true)), pipe(ePipeDistS), pipe(ePipePrim));
    // Only the beginning is compared word for word. The child's dump holds the time of its
    // measuring record, which changes from run to run, so selected lines are looked up instead.
    EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\tLevel = 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\tbModule = false\n")));
    // Two tabs: one for the child and one for its measuring record. The value after the equals
    // sign is left out because it is a time.
    EXPECT_TRUE(text.contains(QStringLiteral("\tMeasuring data:\n\t\tm_MeasDateAndTime = ")));
}

} // namespace
