// The control valve on the shipped catalogue: its rounding and series, its checks, its records
// of every version from hand-built bytes, the instrument's actuator block, its copy, its sizing
// outside the catalogue and locked, and the product and actuator choices.

#include "network_support.h"

#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/product.h"
#include "core/hydraulics.h"
#include "network/components/termunit.h"
#include "network/module/hydromodx.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <cmath>
#include <functional>

using namespace network_test;
using CCv = CDS_HydroMod::CCv;

namespace {


// Fixture for a single valve, used without a network run. Circuit gives a complete circuit with
// scheme, pipe, unit and flow, for the sizing and selection tests; PlainValve gives a bare valve
// for the tests of records, rounding and accessories. Changes to the technical parameters go
// through Tech.
class ControlValve : public ShippedPipeNetwork {
protected:
    CDS_TechnicalParameter* Tech() { return m_Project.GetpTechParams(&m_Project); }
    // A circuit of the scheme with a catalogue control valve on the primary side.
    CDS_HydroMod* Circuit(const char* scheme, double qM3h, const char* pipe = "STEEL_GEN_20")
    {
        CDS_HydroMod* hm = Add(nullptr, 1);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        hm->SetModule(false);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef(pipe), false);
        // No ComputeAll hands the flow down here, so pipe and valve each get it directly. qM3h is
        // in m3/h and kM3h turns it into m3/s.
        hm->GetpCircuitPipe()->SetRealQ(qM3h * kM3h);
        hm->CreateTermUnit();
        hm->CreateCv(1);
        hm->GetpCV()->SetKelCv(true);
        hm->GetpCV()->SetQ(qM3h * kM3h);
        hm->SetInitialized(true);
        return hm;
    }
    // Each call adds another module and returns its new valve, so a loop can call it once per case
    // without carrying values over. The module has no scheme, pipes or terminal unit.
    CCv* PlainValve()
    {
        CDS_HydroMod* hm = Add(nullptr, 1);
        hm->CreateCv(0);
        return hm->GetpCV();
    }
};

// The actuator block: version, four strings, two ints and three lists.
QByteArray Block(quint8 version, const QStringList& ids, const std::vector<QStringList>& lists)
{
    return Bytes([&](CBinOStream& out) {
        // The length counts characters without the closing zero, and an empty string is the bare
        // length 0 with no zero after it. TEA_24NC takes 4 bytes for the length, 16 for the text
        // and 2 for the zero.
        auto string = [&](const QString& s) {
            out.WriteI32(qint32(s.size()));
            if (!s.isEmpty()) {
                out.WriteUtf16(s);
                out.WriteU16(0);
            }
        };
        out.WriteU8(version);
        for (const QString& s : ids)
            string(s);
        // The 1 is what the import test later reads back through GetActrRequested; a valve that
        // has read no block gives -1 there.
        out.WriteI32(1);
        out.WriteI32(0);
        for (const QStringList& l : lists) {
            out.WriteI32(qint32(l.size()));
            for (const QString& s : l)
                string(s);
        }
    });
}

// ---------------------------------------------------------------------------------------------

TEST_F(ControlValve, BestKvsRoundsHalfUpByMagnitude)
{
    // Two decimals below 1, one decimal from 1 to 10, whole numbers above: 0.456 gives 0.46, 4.56
    // gives 4.6 and 45.6 gives 46. The case 0.575 is the delicate one: its nearest double lies
    // slightly under 0.575, and plain rounding of that value would end at 0.57.
    CCv* cv = PlainValve();
    const std::pair<double, double> cases[] = {{0.575, 0.58}, {6.25, 6.3}, {12.5, 13}, {0.456, 0.46},
                                               {4.56, 4.6},   {45.6, 46},  {0.4, 0.4}};
    for (auto [in, out] : cases) {
        cv->SetBestKvs(in);
        EXPECT_DOUBLE_EQ(cv->GetBestKvs(), out) << in;
        EXPECT_TRUE(cv->IsBestKvs(out));
    }
}

// A value between two members goes to the neighbour in the direction asked: 3.4 becomes 4 upwards
// and 3.15 downwards. A member of the series stays as it is both ways. Where the series has no
// member in that direction, as for 5000 upwards or 0.01 downwards, the value comes back unchanged.
TEST_F(ControlValve, KvsFromTheShippedSeries)
{
    CCv* cv = PlainValve();
    const struct {
        double k;
        bool up;
        double expected;
    } cases[] = {{3.4, true, 4}, {3.4, false, 3.15}, {4, true, 4}, {4, false, 4}, {5000, true, 5000}, {0.01, false, 0.01}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(cv->GetKvsFromSeries(c.k, c.up), c.expected) << c.k << " " << c.up;
}

// A record of the version from the fields, in the order and encodings of that version.
struct Fields {
    QString diversity = QStringLiteral("CV_KV2_20_63"), best = QStringLiteral("CV_KV2_15_4"),
            product = QStringLiteral("CV_KV2_15_25"), actuator = QStringLiteral("TEA_24NC");
    // The valve accessory is unknown to the catalogue on purpose, so that reading has something to
    // drop.
    QStringList cvAcc{QStringLiteral("NO_SUCH_ACC")}, actrAcc, setAcc;
    double kvs = 2.5, q = 0.0004, kvsmax = 3, auth = 0.4, bestKvs = 2.5, setting = 1.5;
    // Control type 1 reads as on-off. Location 2 differs from the 0 that older records give, so a
    // location that was really read can be told apart.
    int ctrlType = 1, location = 2;
};
// Later versions only append to the earlier layout, apart from the control type, which grew from a
// byte to an int, and a double that only version 1 has. The function therefore writes from the top
// and returns where the requested version ends. A new field belongs at the end, behind its own
// version test.
QByteArray Record(int v, const Fields& f)
{
    return Bytes([&](CBinOStream& out) {
        auto list = [&](const QStringList& l) {
            out.WriteI32(qint32(l.size()));
            for (const QString& s : l)
                WriteBinString(out, s);
        };
        out.WriteU8(quint8(v));
        WriteBinString(out, QStringLiteral("text"));
        WriteBinString(out, f.diversity);
        WriteBinString(out, f.best);
        out.WriteI32(3);
        out.WriteDouble(f.kvs);
        // Versions 1 and 2 hold the control type in one byte, later ones in four; a reader that
        // takes the wrong width shifts all that follows.
        if (v > 2)
            out.WriteI32(f.ctrlType);
        else
            out.WriteU8(quint8(f.ctrlType));
        out.WriteU8(1);
        for (double d : {f.q, f.kvsmax, f.auth, f.bestKvs})
            out.WriteDouble(d);
        // An extra number that only version 1 carries. The reader must step over it to reach the
        // end of the record.
        if (v < 2)
            out.WriteDouble(77);
        if (v <= 2)
            return;
        // Version 3 adds the product and its setting.
        WriteBinString(out, f.product);
        out.WriteDouble(f.setting);
        if (v == 3)
            return;
        // Version 4 adds the actuator and the accessory lists of valve and actuator.
        WriteBinString(out, f.actuator);
        list(f.cvAcc);
        list(f.actrAcc);
        if (v == 4)
            return;
        // Version 5 adds three IDs, of which the middle one comes back as the power supply, and
        // two ints.
        for (const char* id : {"", "POW_24VAC", "SIG_ON-OFF"})
            WriteBinString(out, QLatin1String(id));
        out.WriteI32(1);
        out.WriteI32(1);
        if (v == 5)
            return;
        for (const char* id : {"", "NO_SUCH", ""})
            WriteBinString(out, QLatin1String(id));
        if (v == 6)
            return;
        // Version 7 adds the list of set accessories and one more int; version 8 follows with the
        // location.
        list(f.setAcc);
        out.WriteI32(0);
        if (v == 8)
            out.WriteI32(f.location);
    });
}

// One set of fields is written in all eight layouts. The flags in the table say from which version
// on a value must arrive: the product from 3, the actuator from 4, the supply from 5, the set
// accessories from 7 and the location from 8. The diversity ID stands in all records but is
// expected only from version 4 on.
TEST_F(ControlValve, RecordsOfEveryVersionRead)
{
    Fields f;
    f.actrAcc = {QStringLiteral("TEA_24NO"), QStringLiteral("TEA_24NC")};
    f.setAcc = {QStringLiteral("TEA_24NO")};
    const struct {
        int v;
        int ctrlType;
        bool diversity, product, actuator, supply, setKept;
        int location;
    } cases[] = {
        {1, CCv::eCvOnOff, false, false, false, false, false, 0}, {2, CCv::eCvOnOff, false, false, false, false, false, 0},
        {3, CCv::eCvOnOff, false, true, false, false, false, 0},  {4, CCv::eCvOnOff, true, true, true, false, false, 0},
        {5, CCv::eCvOnOff, true, true, true, true, false, 0},     {6, CCv::eCvOnOff, true, true, true, true, false, 0},
        {7, CCv::eCvOnOff, true, true, true, true, true, 0},      {8, CCv::eCvOnOff, true, true, true, true, true, 2},
    };
    for (const auto& c : cases) {
        CCv* cv = PlainValve();
        CBinIStream in(Record(c.v, f));
        ASSERT_TRUE(cv->Read(in)) << c.v;
        // Reading must stop exactly at the end; a field skipped or read twice would show here even
        // if the values compared below were right.
        EXPECT_TRUE(in.AtEnd()) << c.v;
        EXPECT_EQ(cv->GetCtrlType(), c.ctrlType) << c.v;
        EXPECT_EQ(cv->GetDescription(), QStringLiteral("text"));
        EXPECT_EQ(cv->GetNWay(), 3);
        EXPECT_DOUBLE_EQ(cv->GetStoredAuth(), 0.4);
        EXPECT_EQ(!cv->GetDiversityIDPtr().ID.isEmpty(), c.diversity) << c.v;
        EXPECT_EQ(cv->GetCvIDPtr().ID, c.product ? f.product : QString()) << c.v;
        // Versions 1 and 2 have no setting, so the valve shows 0; from version 3 on the 1.5 of the
        // fields must appear.
        EXPECT_EQ(cv->GetSetting(), c.product ? 1.5 : 0.0) << c.v;
        EXPECT_EQ(cv->GetActrIDPtr().ID, c.actuator ? f.actuator : QString()) << c.v;
        // The unknown valve accessory is dropped, the two actuator accessories kept.
        EXPECT_EQ(cv->GetCvAccessoryCount(), 0) << c.v;
        EXPECT_EQ(cv->GetActrAccessoryCount(), c.actuator ? 2 : 0) << c.v;
        EXPECT_EQ(cv->GetActrPowerSupplyIDPtr().ID, c.supply ? QStringLiteral("POW_24VAC") : QString()) << c.v;
        // Where the record has no such choice, the value stays at -1, which is different from a
        // stored 0.
        EXPECT_EQ(cv->GetCvActrSetChoice(), c.supply ? 1 : -1) << c.v;
        // No version filter comes out of the records, not even from the three IDs that version 6
        // adds, two of them empty and one unknown.
        EXPECT_FALSE(cv->GetUserChoiceVers());
        EXPECT_EQ(cv->AreSetAccessoriesKept(), c.setKept) << c.v;
        // For records before version 7 only the kept flag is checked, not the number of set
        // accessories.
        if (c.setKept) {
            EXPECT_EQ(cv->GetSetAccessoryCount(), 1) << c.v;
        }
        EXPECT_EQ(cv->GetCvLocation(), c.location) << c.v;
    }
    // A version 2 record with another control byte reads as proportional.
    f.ctrlType = 0;
    CCv* cv = PlainValve();
    CBinIStream in(Record(2, f));
    ASSERT_TRUE(cv->Read(in));
    EXPECT_EQ(cv->GetCtrlType(), CCv::eCvProportional);
}

// A record is taken whole or not at all. The description stands right after the version byte, so a
// reader that filled the valve while reading would already have replaced "kept" by "text" when it
// met the damage further on.
TEST_F(ControlValve, BadRecordsAreRefusedAndChangeNothing)
{
    Fields f;
    QByteArray badVersion0 = Record(8, f);
    // The first byte is the version, and only 1 to 8 are accepted; the rest of both records is a
    // valid version 8.
    badVersion0[0] = 0;
    QByteArray badVersion9 = Record(8, f);
    badVersion9[0] = 9;
    // A list count that the bytes left cannot hold.
    QByteArray longCount = Bytes([&](CBinOStream& out) {
        const QByteArray head = Record(3, f);
        out.WriteBytes(head);
        WriteBinString(out, f.actuator);
        out.WriteI32(1000000);
    });
    // The bytes begin as a version 3 record and go on with an actuator and a list count, which is
    // the layout of version 4. The version byte is changed last, so the count of 1000000 with
    // nothing behind it is the only damage.
    longCount[0] = 4;
    // Forty bytes end in the middle of the record, long before its last field.
    const QByteArray shortRecord = Record(8, f).left(40);
    for (const QByteArray& bytes : {badVersion0, badVersion9, longCount, shortRecord}) {
        CCv* cv = PlainValve();
        cv->SetDescription(QStringLiteral("kept"));
        CBinIStream in(bytes);
        EXPECT_FALSE(cv->Read(in));
        EXPECT_EQ(cv->GetDescription(), QStringLiteral("kept"));
        // The record with the long count holds a valid product before the damage, and that must
        // not reach the valve either.
        EXPECT_TRUE(cv->GetCvIDPtr().ID.isEmpty());
    }
}

TEST_F(ControlValve, WrittenRecordReadsBackTheSame)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    cv->SetCvIDPtr(Ref("CV_KV2_15_25"));
    cv->SetActrIDPtr(Ref("TEA_24NC"));
    cv->AddActrAccessory(Ref("TEA_24NO"));
    cv->SetDescription(QStringLiteral("d"));
    cv->SetCtrlType(CCv::eCvOnOff);
    CBinOStream out;
    cv->Write(out);
    // The target is created with CreateCv(0), unlike the source with 1, so the location found at
    // the end can only come from the record.
    CDS_HydroMod* other = Add(nullptr, 2);
    other->CreateCv(0);
    CBinIStream in(out.TakeData());
    ASSERT_TRUE(other->GetpCV()->Read(in));
    CBinOStream again;
    other->GetpCV()->Write(again);
    // The first stream gave its bytes away to the reader, so the source is written a second time
    // for the comparison. Comparing whole records covers each field that is written.
    CBinOStream first;
    cv->Write(first);
    EXPECT_EQ(again.TakeData(), first.TakeData());
    EXPECT_EQ(other->GetpCV()->GetCvLocation(), 1);
    EXPECT_TRUE(other->GetpCV()->AreSetAccessoriesKept());
}

TEST_F(ControlValve, ActuatorBlockRoundTripsAndRefusesDamage)
{
    CCv* cv = PlainValve();
    FakeHmx hmx;
    // The export fails as long as the instrument holds no valve; after GetOrCreateCv it has one to
    // write to.
    EXPECT_FALSE(cv->ExportToHMX(&hmx));
    hmx.GetOrCreateCv(1);
    const QStringList ids{QStringLiteral("TEA_24NC"), QString(), QStringLiteral("POW_24VAC"), QStringLiteral("SIG_ON-OFF")};
    // No valve accessory, two actuator accessories (one unknown, dropped) and one set accessory.
    hmx.cv.block = Block(1, ids, {{}, {QStringLiteral("TEA_24NO"), QStringLiteral("GONE"), QStringLiteral("TEA_24NC")},
                                  {QStringLiteral("TEA_24NO")}});
    ASSERT_TRUE(cv->ImportFromHMX(&hmx));
    EXPECT_EQ(cv->GetActrIDPtr().ID, QStringLiteral("TEA_24NC"));
    EXPECT_EQ(cv->GetActrInputSignalIDPtr().ID, QStringLiteral("SIG_ON-OFF"));
    EXPECT_EQ(cv->GetActrRequested(), 1);
    EXPECT_EQ(cv->GetCvAccessoryCount(), 0);
    ASSERT_EQ(cv->GetActrAccessoryCount(), 2);
    // Accessories count from 0. With GONE dropped the list is TEA_24NO, TEA_24NC, so index 1 is
    // the second and index 2, past the end, gives an empty ID.
    EXPECT_EQ(cv->GetActrAccessoryIDPtr(1).ID, QStringLiteral("TEA_24NC"));
    EXPECT_TRUE(cv->GetActrAccessoryIDPtr(2).ID.isEmpty());
    ASSERT_TRUE(cv->ExportToHMX(&hmx));
    const QByteArray exported = hmx.cv.block;
    // The export equals a block built by hand without the unknown accessory; the other IDs, the
    // two ints and the order of the lists are unchanged.
    EXPECT_EQ(exported, Block(1, ids, {{}, {QStringLiteral("TEA_24NO"), QStringLiteral("TEA_24NC")}, {QStringLiteral("TEA_24NO")}}));

    QByteArray overLong = Block(1, ids, {{}, {}, {}});
    overLong[1] = char(0x7f); // the actuator ID claims more characters than the block holds
    // Four kinds of damage: a version other than 1, a block cut off inside its last string, a
    // length beyond the end, and no bytes at all.
    for (const QByteArray& bad : {Block(2, ids, {{}, {}, {}}), exported.left(exported.size() - 3), overLong, QByteArray()}) {
        CCv* other = PlainValve();
        hmx.cv.block = bad;
        EXPECT_FALSE(other->ImportFromHMX(&hmx));
        EXPECT_TRUE(other->GetActrIDPtr().ID.isEmpty());
        // -1 is the value of a valve that has read no block, so a refused import has left it
        // untouched.
        EXPECT_EQ(other->GetActrRequested(), -1);
    }
}

TEST_F(ControlValve, FillsTheInstrumentRecord)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    FakeHmx hmx;
    // Without a product there is nothing to transfer, and the call reports that by false.
    EXPECT_FALSE(cv->FillHMXCv(&hmx));
    cv->SetCvIDPtr(Ref("CV_KV2_15_25"));
    ASSERT_TRUE(cv->FillHMXCv(&hmx));
    EXPECT_EQ(hmx.cv.location, 1);
    EXPECT_EQ(hmx.cv.id, QStringLiteral("CV_KV2_15_25"));
    EXPECT_DOUBLE_EQ(hmx.cv.q, 1.0 * kM3h);
    // The record carries the same actuator block that the valve builds by itself, so both ways to
    // the instrument stay in step.
    EXPECT_EQ(hmx.cv.block, cv->BuildActuatorBlock());
}

TEST_F(ControlValve, CopyReplacesTheTargetsAccessories)
{
    CCv* source = PlainValve();
    // One ID comes twice on purpose: the copy must keep three entries and not merge equal ones.
    for (const char* id : {"TEA_24NO", "TEA_24NC", "TEA_24NO"})
        source->AddActrAccessory(Ref(id));
    source->SetKvs(3.2);
    CCv* fresh = PlainValve();
    source->CopyTo(fresh, false);
    EXPECT_EQ(fresh->GetActrAccessoryCount(), 3);
    EXPECT_EQ(fresh->GetCvAccessoryCount(), 0);
    EXPECT_DOUBLE_EQ(fresh->GetStoredKvs(), 3.2);
    // Copied again onto a valve that has accessories: not doubled.
    fresh->AddCvAccessory(Ref("TEA_24NC"));
    source->CopyTo(fresh, true);
    EXPECT_EQ(fresh->GetActrAccessoryCount(), 3);
    // The accessory added to the target alone has to disappear, because the source has none of
    // that kind.
    EXPECT_EQ(fresh->GetCvAccessoryCount(), 0);
}

TEST_F(ControlValve, SettingNeedsAProduct)
{
    CCv* cv = PlainValve();
    cv->SetSetting(2.0);
    // A setting only has a meaning for a given product, so without one the 2.0 does not show.
    EXPECT_EQ(cv->GetSetting(), 0.0);
}

TEST_F(ControlValve, UserFiltersTakeTheirClassAndNotify)
{
    CountingHM* hm = AddCounting(nullptr, 1);
    hm->CreateCv(1);
    CCv* cv = hm->GetpCV();
    // A valve product is not a version, so the filter ignores it and stays unset.
    cv->SetUserChoiceVers(Ref("CV_KV2_15_25").MP);
    EXPECT_FALSE(cv->GetUserChoiceVers());
    cv->SetUserChoiceVers(Ref("VERS_STD").MP);
    EXPECT_TRUE(cv->GetUserChoiceVers());
    ASSERT_EQ(hm->events.size(), 2u);
    // The events arrive at the module that holds the valve. The first in the list is eceCVVers, so
    // CreateCv before it left no event there.
    EXPECT_EQ(hm->events[0], eceCVVers);
}

TEST_F(ControlValve, AuthorityChecksWithTheirTolerances)
{
    // The limits are fixed here so that the figures in the table do not depend on the default
    // parameters. With a minimum of 0.3, an authority of 0.296 still passes and 0.294 does not.
    Tech()->SetValue(CDS_TechnicalParameter::eCvMinAuthor, 0.3);
    Tech()->SetValue(CDS_TechnicalParameter::eCVMinDpOnoff, 2000);
    const struct {
        double auth;
        bool ok;
        double reported;
    } cases[] = {{0.296, true, 0.296}, {0.294, false, 0.294}, {1.5, true, 0.99}};
    for (const auto& c : cases) {
        // A valve outside the catalogue without head: the stored authority stands.
        Fields f;
        f.auth = c.auth;
        CCv* cv = PlainValve();
        CBinIStream in(Record(8, f));
        ASSERT_TRUE(cv->Read(in));
        cv->SetKelCv(false);
        // An authority of 1 or more is reported as 0.99: the stored 1.5 shows as 0.99, while
        // GetStoredAuth still returns 1.5.
        EXPECT_NEAR(cv->GetAuth(), c.reported, 1e-12);
        EXPECT_EQ(cv->IsAuthOk(), c.ok) << c.auth;
        EXPECT_EQ(cv->IsAuthorityOk(cv->GetAuth()), c.ok) << "the authority as shown, tested: " << c.auth;
        EXPECT_DOUBLE_EQ(cv->GetStoredAuth(), c.auth);
    }
    // On-off: 1 % below the minimum Dp still passes.
    CCv* cv = PlainValve();
    cv->SetCtrlType(CCv::eCvOnOff);
    cv->SetKelCv(false);
    const double q = 1.0 * kM3h;
    for (auto [dp, ok] : {std::pair{1980.0, true}, std::pair{1970.0, false}}) {
        cv->SetQ(q);
        // The Kvs is calculated back from the wanted Dp, so the valve has just that Dp at flow q.
        // With a minimum of 2000 Pa, 1 % less is 1980, which passes; 1970 does not.
        cv->SetKvs(CalcKvFromQDp(q, dp, kRho));
        EXPECT_EQ(cv->IsDpOk(), ok) << dp;
    }
}

TEST_F(ControlValve, ValveOutsideTheCatalogueTakesSeriesValues)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    cv->SetKelCv(false);
    const double q = 1.0 * kM3h;
    // The upper limit matters for the second sizing below, where the lower series value would
    // exceed it.
    Tech()->SetValue(CDS_TechnicalParameter::eCVMaxDpProp, 80000);
    // 10 kPa asks Kv 3.16: down to 3.15.
    double dp = 10000;
    EXPECT_DOUBLE_EQ(cv->SizeKvs(dp, false, true), 3.15);
    EXPECT_DOUBLE_EQ(cv->GetStoredKvs(), 3.15);
    // SizeKvs changes dp to the real drop of the chosen valve. For Kvs 3.15 at 1 m3/h that is
    // slightly more than the 10 kPa asked, because the Kvs was rounded down.
    EXPECT_NEAR(dp, CalcDpFromQKv(q, 3.15, kRho), 1e-9);
    // Kvsmax keeps the calculated Kv before it goes to the series, about 3.16 here.
    EXPECT_NEAR(cv->GetKvsmax(), CalcKvFromQDp(q, 10000, kRho), 1e-12);
    // 90 kPa asks Kv 1.05, down to 1, whose Dp is above 80 kPa: up to 1.25 from Kv(80 kPa) = 1.117.
    dp = 90000;
    EXPECT_DOUBLE_EQ(cv->SizeKvs(dp, false, false), 1.25);
    // Locked with a Kvs: kept, only the best Kvs follows.
    hm->SetLock(eCV, true, false, true);
    // The call before has overwritten dp, so it must be set again.
    dp = 10000;
    // The return value is what sizing would choose, 3.15, while the locked valve keeps its 1.25.
    // The best Kvs is that result rounded to one decimal, 3.2.
    EXPECT_DOUBLE_EQ(cv->SizeKvs(dp, false, false), 3.15);
    EXPECT_DOUBLE_EQ(cv->GetStoredKvs(), 1.25);
    EXPECT_DOUBLE_EQ(cv->GetBestKvs(), 3.2);
}

TEST_F(ControlValve, LockedCatalogueValveKeepsItsProduct)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    cv->SetCvIDPtr(Ref("CV_KV2_15_04"));
    hm->SetHavail(20000); // a head to compute the authority with: the valve is completely defined
    hm->SetLock(eCV, true, false, true);
    // The lock has to hold before sizing, or the test would only show an ordinary choice that
    // happened to keep the product.
    ASSERT_TRUE(hm->IsLocked(eCV));
    double dp = 10000;
    // Sizing still searches for a locked valve, but the find goes into the best product and best
    // Kvs instead of replacing the chosen product.
    const double k = cv->SizeKvs(dp, false, false);
    EXPECT_EQ(cv->GetCvIDPtr().ID, QStringLiteral("CV_KV2_15_04"));
    EXPECT_FALSE(cv->GetBestCvIDPtr().ID.isEmpty());
    EXPECT_NE(cv->GetBestCvIDPtr().ID, QStringLiteral("CV_KV2_15_04"));
    EXPECT_DOUBLE_EQ(cv->GetBestKvs(), k);
}

TEST_F(ControlValve, StandardValveChoiceTakesTheNearestKvsAtOrBelow)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    const double k = cv->SelectBestCv(3.0, false);
    ASSERT_GT(k, 0);
    auto* best = dynamic_cast<CDB_ControlValve*>(cv->GetBestCvIDPtr().MP);
    ASSERT_TRUE(best);
    // The number returned is the Kvs of the product found, not the 3.0 asked for.
    EXPECT_DOUBLE_EQ(k, best->GetKvs());
    EXPECT_LE(k, 3.0);
    // No larger Kvs at or below 3 among the candidates.
    for (const auto& [size, c] : cv->GetCandidateMap())
        EXPECT_FALSE(c->GetKvs() <= 3.0 && c->GetKvs() > k && c->GetTypeIDPtr().MP == best->GetTypeIDPtr().MP) << c->GetID().toStdString();
    std::map<QString, CDB_StringID*> connections;
    EXPECT_GT(cv->FillConnectList(&connections), 0);
}

TEST_F(ControlValve, NumberedChoiceListsHoldOneObjectPerLeadingNumber)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    ASSERT_GT(cv->SelectBestCv(3.0, false), 0);
    // The selection only fills the best product; it has to be taken over as the valve's product
    // before the lists that follow the product are filled.
    cv->TakeProduct(cv->GetBestCvIDPtr().MP, true);
    std::map<QString, CDB_StringID*> byText;
    std::map<int, CDB_StringID*> byNumber;
    ASSERT_GT(cv->FillConnectList(&byNumber), 0);
    cv->FillConnectList(&byText);
    // Several connections with different texts can share a leading number and then fall on one
    // entry, so the numbered list may be shorter but not longer.
    EXPECT_LE(byNumber.size(), byText.size());
    for (const auto& [number, connection] : byNumber) {
        int own = -1;
        // The key must be the first number in the object's own ID; -1 would remain visible if
        // nothing were read.
        ASSERT_TRUE(connection->GetIDAsInt(0, own));
        EXPECT_EQ(own, number);
    }
    // Versions and pressure classes follow the product's connection (and version).
    std::map<int, CDB_StringID*> versions, classes;
    EXPECT_GT(cv->FillVersionList(&versions), 0);
    EXPECT_GT(cv->FillPNList(&classes), 0);
}

TEST_F(ControlValve, UserFiltersEndingOnTheDefaultsAreCleared)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    CCv* cv = hm->GetpCV();
    ASSERT_GT(cv->SelectBestCv(3.0, false), 0);
    cv->TakeProduct(cv->GetBestCvIDPtr().MP, true);
    auto* product = dynamic_cast<CDB_KelProduct*>(cv->GetCvIDPtr().MP);
    ASSERT_TRUE(product);
    // The filter asks for the product's own version, which is the project default; events off so
    // that the module does not consume it at once.
    hm->EnableEvents(false);
    const CPrjParams* prj = m_Project.GetpPrjParams()->GetpPrjParams();
    // States the condition the test rests on: the product's version is the default of the project.
    // If the catalogue or the defaults change, it fails here and not in the checks further down.
    ASSERT_EQ(prj->GetIDStr(CPrjParams::CvBlw65VersionID), product->GetVersionIDPtr().ID);
    cv->SetUserChoiceVers(product->GetVersionIDPtr().MP);
    ASSERT_TRUE(cv->GetUserChoiceVers());
    // The selection itself clears the filter once its result matches the defaults, so this call
    // must come between the two checks of the filter.
    ASSERT_GT(cv->SelectBestCv(3.0, false), 0);
    EXPECT_FALSE(cv->GetUserChoiceVers());
    EXPECT_FALSE(cv->GetUserChoiceConn());
}

TEST_F(ControlValve, OnOffValveGetsAnOnOffActuator)
{
    m_Project.GetpPrjParams()->GetpPrjParams()->SetActuatorAutomaticallySelected(true);
    // Not as a set: the valve's sets hold proportional and 3-point actuators only.
    m_Project.GetpPrjParams()->GetpPrjParams()->SetActuatorSelectedByPackage(false);
    CDS_HydroMod* hm = Circuit("2WD_BV1", 0.3);
    CCv* cv = hm->GetpCV();
    // The control type is set before the actuator is chosen, because the choice has to match it:
    // an on-off valve needs the signal SIG_ON-OFF.
    cv->SetCtrlType(CCv::eCvOnOff);
    cv->SetCvIDPtr(Ref("CV_KV2_15_1"));
    CDB_Actuator* a = cv->SelectActuator();
    ASSERT_TRUE(a);
    EXPECT_EQ(cv->GetActrRequested(), 1);
    EXPECT_EQ(cv->GetActrInputSignalIDPtr().ID, QStringLiteral("SIG_ON-OFF"));
    // Refused by the user: everything goes.
    cv->SetActrRequested(0);
    cv->ClearActuator();
    m_Project.GetpPrjParams()->GetpPrjParams()->SetActuatorAutomaticallySelected(false);
    // By now the request is 0 and the automatic choice is off as well, so the null result does not
    // tell which of the two would be enough alone.
    EXPECT_FALSE(cv->SelectActuator());
    EXPECT_TRUE(cv->GetActrIDPtr().ID.isEmpty());
}

TEST_F(ControlValve, PressureIndependentValveIsReChosenOnlyAboveItsDpmax)
{
    CDS_HydroMod* hm = Circuit("2WD_PICV", 0.5);
    CCv* cv = hm->GetpCV();
    ASSERT_TRUE(cv->IsPICv());
    // With no head given, the first call chooses a product, its setting and the candidates that
    // the later steps compare with.
    cv->SizeCv(0.0);
    auto* first = dynamic_cast<CDB_PIControlValve*>(cv->GetCvIDPtr().MP);
    ASSERT_TRUE(first);
    EXPECT_GT(cv->GetSetting(), 0.0);
    // A pressure-independent valve has a fixed authority of 1, beyond the 0.99 at which an
    // ordinary valve's is capped.
    EXPECT_DOUBLE_EQ(cv->GetAuth(), 1.0);
    const size_t candidates = cv->GetCandidateMap().size();
    ASSERT_GT(candidates, 0u);
    // Within Dpmax: not chosen again.
    cv->SetBestCvIDPtr(_NULL_IDPTR);
    cv->SizeCv(first->GetDpmax() * 0.5);
    // The best product was emptied before this call, so a new selection would have filled it.
    // Product and candidates stay the same too.
    EXPECT_TRUE(cv->GetBestCvIDPtr().ID.isEmpty());
    EXPECT_EQ(cv->GetCvIDPtr().MP, first);
    EXPECT_EQ(cv->GetCandidateMap().size(), candidates);
    // Above: chosen again among the valves that take that Dp only.
    const double x = first->GetDpmax() * 1.5;
    cv->SizeCv(x);
    // The first product can no longer be a candidate, as its Dpmax is below x, so the list has to
    // become shorter.
    EXPECT_LT(cv->GetCandidateMap().size(), candidates);
    for (const auto& [size, c] : cv->GetCandidateMap())
        EXPECT_GE(c->GetDpmax(), x);
}

TEST_F(ControlValve, CombinedValveRangeHoldsTheTerminalUnitsDp)
{
    CDS_HydroMod* hm = Circuit("2WD_DPCBCV", 0.5);
    CCv* cv = hm->GetpCV();
    ASSERT_TRUE(cv->IsDpCBCV());
    const auto* valve = dynamic_cast<const CDB_DpCBCValve*>(Ref("DPCBCV_KD_15").MP);
    ASSERT_TRUE(valve);
    const double lo = valve->GetDplmin();
    // The upper end depends on the flow, so it is taken at the valve's own q; the lower end is a
    // fixed value of the product.
    const double hi = valve->GetDpExcess(cv->GetQ());
    ASSERT_GT(lo, 0.0);
    ASSERT_GT(hi, lo);
    const struct {
        // The answer has three values: 1 inside the range with both ends included, 0 outside it,
        // and -1 where the question cannot be answered, that is with no Dp at the terminal unit or
        // a product that is not a combined valve.
        double tuDp;
        const CDB_KelProduct* product;
        int expected;
    } cases[] = {{0.0, valve, -1},        {lo - 1.0, valve, 0}, {lo, valve, 1}, {(lo + hi) / 2, valve, 1},
                 {hi, valve, 1},          {hi + 1.0, valve, 0},
                 {(lo + hi) / 2, dynamic_cast<const CDB_KelProduct*>(Ref("BCV_KB_15").MP), -1}};
    for (const auto& c : cases) {
        hm->GetpTermUnit()->SetDp(etudpDp, c.tuDp, 0, false);
        EXPECT_EQ(cv->IsDplInRange(c.product), c.expected) << c.tuDp;
    }
}

TEST_F(ControlValve, PresettableValveTakesTheSettingForItsDp)
{
    CDS_HydroMod* hm = Circuit("2WD_BV3", 0.5);
    CCv* cv = hm->GetpCV();
    // True before any product is set, so at this point it comes from the scheme.
    ASSERT_TRUE(cv->IsPresettable());
    cv->SetCvIDPtr(Ref("BCV_KB_15"));
    const auto* product = dynamic_cast<CDB_KelProduct*>(cv->GetCvIDPtr().MP);
    ASSERT_TRUE(product && product->GetValveCharacteristic());
    const CDB_ValveCharacteristic* vc = product->GetValveCharacteristic();
    const double minDp = Tech()->GetValue(CDS_TechnicalParameter::eCVMinDpProp);
    // The Dp asked, raised to the technical minimum, x 1.000001.
    for (auto [asked, expected] : {std::pair{25000.0, 25000.0}, std::pair{100.0, minDp}}) {
        cv->SizeSetting(asked);
        ASSERT_FALSE(cv->GetCvIDPtr().ID.isEmpty()) << asked;
        double dp = 0;
        // The check goes the other way round: from flow and setting the characteristic gives the
        // Dp, which must be the one asked for. An order of 100 Pa comes out at the technical
        // minimum instead.
        ASSERT_TRUE(vc->GetDp(0.5 * kM3h, &dp, cv->GetSetting(), kRho, kNu, 0));
        // A discrete characteristic has only certain settings, so the Dp can miss the target by up
        // to 30 %; a continuous one must meet it within 0.01 %.
        if (vc->GetDiscrete() == 1)
            EXPECT_NEAR(dp, expected, expected * 0.3) << asked;
        else
            EXPECT_NEAR(dp, expected * 1.000001, expected * 1e-4) << asked;
        // The module reports the same presetting as its valve.
        EXPECT_DOUBLE_EQ(hm->GetPresetting(), cv->GetSetting());
        EXPECT_EQ(cv->IsSettingOk(), vc->GetMinRecSetting() <= cv->GetSetting() ? 1 : 0);
    }
}

TEST_F(ControlValve, ZeroHeadSizesForTheMinimumAndReturnsTheBranch)
{
    CDS_HydroMod* hm = Circuit("2WD_BV1", 1.0);
    hm->GetpTermUnit()->SetQ(1.0 * kM3h, false);
    // The unit's 9000 Pa is part of the head that SizeCv returns, so it must be set before the
    // sizing.
    hm->GetpTermUnit()->SetDp(etudpDp, 9000, 0, false);
    CCv* cv = hm->GetpCV();
    cv->SetKelCv(false);
    const double minDp = Tech()->GetValue(CDS_TechnicalParameter::eCVMinDpProp);
    const double need = cv->SizeCv(0.0);
    // The series Kvs at or below Kv(q, CvMinDpProp), and the circuit's rest behind it.
    const double kvs = cv->GetKvsFromSeries(CalcKvFromQDp(1.0 * kM3h, minDp, kRho), false);
    // Rounding the Kvs down means that the valve's Dp is at least the minimum and not below it.
    EXPECT_DOUBLE_EQ(cv->GetStoredKvs(), kvs);
    const double pipe = hm->GetpCircuitPipe()->GetPipeDp() + hm->GetpCircuitPipe()->GetSingularityDp(true);
    // The result is the need of the whole branch: valve, terminal unit, pipe and the fittings in
    // the pipe, not the valve's drop alone.
    EXPECT_NEAR(need, CalcDpFromQKv(1.0 * kM3h, kvs, kRho) + 9000 + pipe, 1e-6);
}

TEST_F(ControlValve, DumpNamesItsMembers)
{
    CCv* cv = PlainValve();
    cv->SetCtrlType(CCv::eCvOnOff);
    cv->AddActrAccessory(Ref("TEA_24NO"));
    CBinOStream out;
    // The second argument is the indent: member lines start with one tab and list entries with
    // two. The lines for m_nWay and m_bKelCv show values this test has not set.
    cv->DropData(out, 1);
    const QString text = QString::fromLocal8Bit(out.TakeData());
    for (const char* line : {"\tm_CtrlType = eCvOnOff\n", "\tm_nWay = CV2W\n", "\tm_bKelCv = false\n",
                             "\tThere is no selected CV accessories\n", "\tSelected actuator accessories:\n",
                             "\t\tTEA_24NO\n", "\tm_pTmpCVConn is not defined\n", "\tm_pRHSerie = 0.1 ;0.125 ;"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
}

} // namespace
