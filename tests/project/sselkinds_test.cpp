// The stored DpC, radiator-set and pressure-maintenance selections and the directly selected
// actuators and accessories: computed values, sets, copying, comparing, and their records in
// the current and hand-built older forms.

#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/vessel.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "project/dsactuator.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "project/techparam.h"
#include "project_support.h"

#include <cmath>
#include <functional>

namespace {

// 0.2 m3/h: 36000 q = 2, so Dp = rho (2 / Kv)^2 for every Kv below.
constexpr double kQ = 0.2 / 3600.0;

double DpAt(double kv) { return kRho * (2.0 / kv) * (2.0 / kv); }

// The pressure-maintenance input as the stand-in model of these tests: one number and a fluid,
// in a record of its own version 1.
class StandInInput : public IPMInputUser {
public:
    void CopyFrom(const IPMInputUser& other) override
    {
        const auto& o = static_cast<const StandInInput&>(other);
        m_iValue = o.m_iValue;
        m_Fluid.Copy(o.m_Fluid);
    }
    void Write(CBinOStream& out) const override
    {
        // The version byte comes first. The test of an unreadable input overwrites exactly this
        // byte inside a selection's record.
        out.WriteU8(1);
        out.WriteI32(m_iValue);
        m_Fluid.Write(out);
    }
    bool Read(CBinIStream& in) override
    {
        quint8 version = 0;
        qint32 value = 0;
        // The checks stop at the first failure. The number goes into a local first, so m_iValue
        // keeps its old value when the record is refused, whereas m_Fluid is read in place.
        if (!in.ReadU8(version) || version != 1 || !in.ReadI32(value) || !m_Fluid.Read(in))
            return false;
        m_iValue = value;
        return true;
    }
    void SetFluid(const CWaterChar& fluid) override
    {
        m_Fluid.Copy(fluid);
        // Lets a test see that the owning selection handed over its fluid, and how many times it
        // did so.
        ++m_iFluidSet;
    }

    int m_iValue = 0;
    int m_iFluidSet = 0;
    CWaterChar m_Fluid;
};

std::unique_ptr<IPMInputUser> NewStandIn() { return std::make_unique<StandInInput>(); }

// Installs the stand-in model while it lives.
struct StandInModel {
    // Must come before the selections of a test are made: a CDS_SSelPMaint made with no factory
    // set has a null input, as the test without an input model shows.
    StandInModel() { SetPMInputUserFactory(&NewStandIn); }
    // Runs on an early return from a failed ASSERT as well, so the factory does not stay set for
    // the next test.
    ~StandInModel() { SetPMInputUserFactory(nullptr); }
};

class StoredKinds : public StoredSelection {
protected:
    // A controller selection with flow, measuring valve, valve setting and controller in place.
    // The mode, the place of the valve, Kvs and the branch pressure drop are left to the caller.
    CDS_SSelDpC* DpC(const QString& ID, const QString& dpc = QStringLiteral("DPC_DS15_A"))
    {
        auto* s = Make<CDS_SSelDpC>("CDS_SSelDpC", ID);
        s->SetQ(kQ);
        s->SetProductIDPtr(Ref("MV_DS15"));
        s->SetSetting(2); // Kv 0.75 on the valve's curve
        s->SetDpCIDPtr(Ref(dpc));
        return s;
    }
    // Switches a parameter of the whole project, so it acts on the selections already made too. A
    // failed ASSERT_NE in here leaves only this helper, not the calling test.
    void SetMvFullyOpen(bool on)
    {
        CDS_TechnicalParameter* tp = CKelDatastruct::GetpTechParams(&m_Project);
        ASSERT_NE(tp, nullptr);
        tp->SetValue(CDS_TechnicalParameter::eDpCMvFullyOpen, on ? 1 : 0);
    }
    // Makes a fresh object and reads the bytes into it. The result is null when either the making
    // or the reading fails, so round trips assert a non-null result and the damaged records expect
    // null.
    template <typename T>
    T* ReadRecord(const QString& cls, const QByteArray& bytes, const QString& ID, CReadReport* pReport = nullptr)
    {
        auto* p = Make<T>(cls, ID);
        CBinIStream in(bytes);
        // The report has to be attached before Read, since it is the stream that carries it.
        if (pReport)
            in.SetReport(pReport);
        return p && p->Read(in) ? p : nullptr;
    }
};

} // namespace

TEST_F(StoredKinds, DpCValuesMatchTheHandComputation)
{
    const double mvAtSetting = DpAt(0.75); // measuring valve at setting 2
    const double mvOpen = DpAt(2.5);       // measuring valve fully open (setting 4)
    const double dpcOpen = DpAt(2.5);      // controller through its Kvm
    const double cv = DpAt(0.8);           // control valve through Kvs 0.8
    // With mvLoc 1 the measuring valve lies inside the stabilized circuit: its drop joins
    // toStabilize, while dpMin stays the same sum. The fully-open parameter counts only for a
    // valve outside, so the fifth case has it on and still expects mvAtSetting. In mode 1 the
    // control valve's drop takes the place of the 10000 Pa, unless Kvs is 0.
    const struct {
        const char* name;
        int mode;
        double kvs;
        int mvLoc;
        bool mvFullyOpen;
        double toStabilize;
        double dpMin;
    } cases[] = {
        {"branch, valve outside", 0, 0, 0, false, 10000, dpcOpen + 10000 + mvAtSetting},
        {"branch, valve outside counted open", 0, 0, 0, true, 10000, dpcOpen + 10000 + mvOpen},
        {"branch, valve inside", 0, 0, 1, false, 10000 + mvAtSetting, dpcOpen + 10000 + mvAtSetting},
        {"control valve, outside", 1, 0.8, 0, false, cv, dpcOpen + cv + mvAtSetting},
        {"control valve, inside", 1, 0.8, 1, true, cv + mvAtSetting, dpcOpen + cv + mvAtSetting},
        {"mode 1 with Kvs 0 takes the branch", 1, 0, 0, false, 10000, dpcOpen + 10000 + mvAtSetting},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_SSelDpC* s = DpC(QStringLiteral("DPC%1").arg(n++));
        s->SetDpStab(c.mode);
        s->SetKvsCv(c.kvs);
        // This stores the entered branch value, while GetDpToStabilize returns the computed one.
        // The two differ once the control valve or an inside measuring valve counts; in the mode 1
        // cases with Kvs 0.8 the 10000 has no effect at all.
        s->SetDpToStabilize(10000);
        s->SetMvLoc(c.mvLoc);
        // Set in every case, on or off, so that no case inherits the parameter from the one
        // before.
        SetMvFullyOpen(c.mvFullyOpen);
        EXPECT_NEAR(s->GetDpToStabilize(), c.toStabilize, 1e-6);
        EXPECT_NEAR(s->GetDpCDpFullyOpen(), dpcOpen, 1e-9);
        // For the control valve cases the sum is (0.64 + 6.25 + 7.11) kRho, about 14 kRho, whether
        // the measuring valve lies inside or outside.
        EXPECT_NEAR(s->GetDpMin(), c.dpMin, 1e-6);
        const CDB_DpCCharacteristic* ch = s->GetDpC()->GetDpCCharacteristic();
        // The setting follows from the computed drop, not from the entered 10000, so the expected
        // value is looked up on the controller's own curve at c.toStabilize.
        EXPECT_NEAR(s->GetDpCSetting(), ch->GetSettingFromDpl(c.toStabilize), 1e-9);
        // Relative band 0.2: Dpcv / (Dps 1.2).
        EXPECT_NEAR(s->GetAuthority(), c.mode == 1 && c.kvs > 0 ? cv / (c.toStabilize * 1.2) : 0.0, 1e-12);
    }
    // The parameter lives in the project and not in the selection, so it is put back for the
    // checks below, whatever the last case used.
    SetMvFullyOpen(false);

    // A set point of the curve, and the limits of the controllable range included.
    CDS_SSelDpC* s = DpC("EDGES");
    const std::pair<double, double> settings[] = {{10000, 2.6}, {5000, 1}, {30000, 9}, {4999, 0}, {30001, 0}};
    // Both ends count as inside: 5000 gives 1 and 30000 gives 9. One pascal beyond either end
    // gives 0, not the nearest end of the curve.
    for (const auto& [dp, setting] : settings) {
        s->SetDpToStabilize(dp);
        EXPECT_NEAR(s->GetDpCSetting(), setting, 1e-9) << dp;
    }

    // Absolute band of 8000 Pa: Dpcv / (Dps + PB).
    CDS_SSelDpC* abs = DpC("ABS", "DPC_DF65");
    // The place of the measuring valve is not set here, and the expected value takes the valve as
    // outside: Dps is cv alone and the fixed 8000 Pa is added to it instead of a factor.
    abs->SetDpStab(1);
    abs->SetKvsCv(0.8);
    EXPECT_NEAR(abs->GetAuthority(), cv / (cv + 8000), 1e-12);

    // No flow with a relative band: 0, not a division by zero.
    CDS_SSelDpC* still = DpC("STILL");
    // Without flow both Dpcv and Dps are 0, and a relative band of 0 stays 0, so the plain
    // quotient would be 0 / 0. A NaN result would fail the comparison below as well, since NaN
    // equals nothing.
    still->SetQ(0);
    still->SetDpStab(1);
    still->SetKvsCv(0.8);
    EXPECT_EQ(still->GetAuthority(), 0.0);

    // Without a controller every value is 0.
    CDS_SSelDpC* none = DpC("NONE");
    none->SetDpCIDPtr(IDPTR());
    // A branch value is entered on purpose: it must not come through GetDpToStabilize when there
    // is no controller.
    none->SetDpToStabilize(10000);
    for (double v : {none->GetDpToStabilize(), none->GetDpCSetting(), none->GetDpCDpFullyOpen(), none->GetDpMin(), none->GetAuthority()})
        EXPECT_EQ(v, 0.0);
}

TEST_F(StoredKinds, DpCFindsItsSetAndComparesByItsController)
{
    CDS_SSelDpC* a = DpC("A");
    a->SetSelectedAsAPackage(true);
    // The set is found from the pair of measuring valve and controller, here MV_DS15 with
    // DPC_DS15_A.
    EXPECT_EQ(a->GetSetMvIDPtr().ID, QString("DPCMV_DS15_A"));
    EXPECT_TRUE(a->IsSelectedAsAPackage(true));
    a->SetDpCIDPtr(Ref("DPC_DS15_B"));
    EXPECT_EQ(a->GetSetMvIDPtr().ID, QString("DPCMV_DS15_A")); // cached until cleared
    // Changing the controller or the valve does not drop the cached set. Whoever changes one of
    // them has to clear it before asking again, or the set of the former pair comes back.
    a->ClearSetMvIDPtr();
    EXPECT_EQ(a->GetSetMvIDPtr().ID, QString("DPCMV_DS15_B"));
    a->SetProductIDPtr(Ref("MV_DS20"));
    a->ClearSetMvIDPtr();
    // MV_DS20 and DPC_DS15_B have no set in common, so the search ends with an empty pointer.
    EXPECT_TRUE(a->GetSetMvIDPtr().IsEmpty());
    // The package flag is still on. Asked with true, the answer also needs a matching set; asked
    // with false, the stored flag alone decides.
    EXPECT_FALSE(a->IsSelectedAsAPackage(true));
    EXPECT_TRUE(a->IsSelectedAsAPackage(false));

    // Key 40 on the controllers' sizes although both measuring valves are of one size.
    CDS_SSelDpC* b = DpC("B", "DPC_DS20_A");
    CDS_SSelDpC* c = DpC("C", "DPC_DS15_A");
    b->SetProductIDPtr(Ref("MV_DS15"));
    EXPECT_EQ(c->Compare(b, 40), -1);
    EXPECT_EQ(b->Compare(c, 40), 1);
    // The expected sign is worked out from the article numbers of the two controllers, so it
    // follows the catalogue data instead of a fixed value. Key 118 thus also goes by the
    // controller and not by the measuring valve.
    EXPECT_EQ(b->Compare(c, 118), CompareText(Ref("DPC_DS20_A").MP->GetArtNum(), Ref("DPC_DS15_A").MP->GetArtNum()));
    auto* bv = Make("CDS_SSelBv", "BV");
    bv->SetProductIDPtr(Ref("MV_DS20"));
    EXPECT_EQ(c->Compare(bv, 40), -1); // another class: the measuring valves

    // The two codes, then the pictures of the measuring valve and the controller.
    const auto* mv = dynamic_cast<const CDB_KelProduct*>(c->GetProductIDPtr().MP);
    const auto* dpc = dynamic_cast<const CDB_KelProduct*>(c->GetDpCIDPtr().MP);
    // A product that is not a CDB_KelProduct adds nothing, so the expected key then holds just the
    // codes and the other picture.
    const QString pictures = (mv ? mv->GetProdImgID() : QString()) + (dpc ? dpc->GetProdImgID() : QString());
    const std::pair<std::pair<int, int>, const char*> keys[] = {{{0, 0}, "00"}, {{1, 0}, "10"}, {{0, 1}, "01"}, {{1, 1}, "11"}};
    // The stabilizing mode gives the first digit and the place of the measuring valve the second:
    // mode 1 with the valve outside starts with "10".
    for (const auto& [codes, key] : keys) {
        c->SetDpStab(codes.first);
        c->SetMvLoc(codes.second);
        EXPECT_EQ(c->GetCompareKey(), QString(key) + pictures);
    }
}

TEST_F(StoredKinds, DpCRecordRoundTripsAndReadsItsOlderVersions)
{
    CDS_SSelDpC* s = DpC("SRC");
    Fill(*s);
    s->SetProductIDPtr(Ref("MV_DS15"));
    s->SetDpStab(1);
    s->SetMvLoc(1);
    s->SetDpToStabilize(12000);
    s->SetKvsCv(1.6);
    s->SetDpMax(90000);
    s->SetDpCIDPtr(Ref("DPC_DS15_A"));
    // One accessory is added with the trailing flag and one without, so the byte comparison covers
    // both forms of an entry.
    s->GetDpCAccessoryList().Add(Ref("ADP_CV_M30"), 0, nullptr, true);
    s->GetDpCAccessoryList().Add(Ref("ACC_MP_EXT"), 0);
    const QByteArray bytes = Bytes(*s);
    auto* back = ReadRecord<CDS_SSelDpC>("CDS_SSelDpC", bytes, "BACK");
    ASSERT_NE(back, nullptr);
    // Writing the object again and comparing bytes shows a field that was read wrongly or dropped,
    // without a getter for each field.
    EXPECT_EQ(Bytes(*back), bytes);
    EXPECT_EQ(back->GetSelectionKind(), 3);

    auto* copy = Make<CDS_SSelDpC>("CDS_SSelDpC", "COPY");
    // The target starts with an accessory and a list key of its own, to show what Copy replaces
    // and what it keeps.
    copy->GetDpCAccessoryList().Add(Ref("ACC_CABLE5"), 2);
    copy->SetListKey(7);
    s->Copy(copy);
    // Equal bytes mean that the target's ACC_CABLE5 is gone: the accessory list is replaced, not
    // merged.
    EXPECT_EQ(Bytes(*copy), bytes);
    // The list key stays with the target. It is not taken over from the source.
    EXPECT_EQ(copy->GetListKey(), 7);

    // Older forms, built from the CDS_SSel part of the record.
    auto* base = Make("CDS_SSel", "FORM");
    Fill(*base);
    const QByteArray sselBytes = Bytes(*base);
    // Versions 1 and 2 have an extra double before the list. Version 1 holds bare accessory IDs,
    // version 2 adds a count and categories, version 3 drops the double, and version 4 gives the
    // list its version byte and two flags per entry. The maximum pressure drop at the end comes
    // with version 5.
    for (int version : {1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        CBinOStream o;
        o.WriteU8(quint8(version));
        o.WriteBytes(sselBytes);
        // The order is fixed: mode, place of the measuring valve, branch pressure drop, Kvs.
        o.WriteI32(1);
        o.WriteI32(0);
        o.WriteDouble(15000);
        o.WriteDouble(2.5);
        // The reader has to pass over this value although nothing uses it. Otherwise the accessory
        // list that follows would be read eight bytes out of step.
        if (version <= 2)
            o.WriteDouble(123.0); // no longer used
        if (version == 1) {
            BareList(o, {"ADP_CV_M30", "ACC_MP_EXT"});
        } else {
            // The accessory-list form, with its version byte and flags only from version 4.
            if (version >= 4)
                o.WriteU8(3);
            o.WriteI32(2);
            for (const auto& [category, ID] : {std::pair{1, "ADP_CV_M30"}, std::pair{0, "ACC_MP_EXT"}}) {
                o.WriteI32(category);
                Str(o, ID);
                if (version >= 4)
                    o.WriteU8(0), o.WriteU8(0);
            }
        }
        Str(o, "DPC_DS20_A");
        auto* d = ReadRecord<CDS_SSelDpC>("CDS_SSelDpC", o.TakeData(), QStringLiteral("V%1").arg(version));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetDpStab(), 1);
        EXPECT_EQ(d->GetDpBranch(), 15000);
        EXPECT_EQ(d->GetKvsCv(), 2.5);
        // Holds for version 1 as well, where the test hands over the IDs without categories, so
        // the reader has to come to category 1 by another way.
        EXPECT_EQ(d->GetDpCAccessoryList().GetCategory(Ref("ADP_CV_M30")), 1);
        EXPECT_EQ(d->GetDpCAccessoryList().GetCount(), 2);
        EXPECT_EQ(d->GetDpCIDPtr().ID, QString("DPC_DS20_A"));
        // None of these four versions stores the maximum, so it stays at 0.
        EXPECT_EQ(d->GetDpMax(), 0);
        // This 2.5 comes from the CDS_SSel part that Fill prepared. It shows that the common part
        // is read correctly in front of each older form.
        EXPECT_EQ(d->GetSetting(), 2.5);
    }

    // Version 5 is the current one, so 6 and 0 lie just outside the known range. The record's last
    // field is an eight-byte double, and cutting four bytes leaves half of it.
    const std::pair<const char*, std::function<QByteArray()>> bad[] = {
        {"version 6", [&] { QByteArray b = bytes; b[0] = 6; return b; }},
        {"version 0", [&] { QByteArray b = bytes; b[0] = 0; return b; }},
        {"cut short", [&] { return bytes.left(bytes.size() - 4); }},
        {"a controller ID over 23 characters", [&] {
             // The rest of this record is complete and in the current form, so the 24-character ID
             // is the one thing that can make the read fail.
             CBinOStream o;
             o.WriteU8(5);
             o.WriteBytes(sselBytes);
             o.WriteI32(0), o.WriteI32(0), o.WriteDouble(0), o.WriteDouble(0);
             CAccessoryList().Write(o);
             Str(o, QString(24, u'D'));
             o.WriteDouble(0);
             return o.TakeData();
         }},
    };
    int n = 0;
    for (const auto& [name, build] : bad) {
        SCOPED_TRACE(name);
        CReadReport report;
        EXPECT_EQ(ReadRecord<CDS_SSelDpC>("CDS_SSelDpC", build(), QStringLiteral("BAD%1").arg(n++), &report), nullptr);
    }
}

namespace {
// A radiator-set record of the version, from its CDS_SSel part; the valve type as an i32 from
// version 3, else as the byte given.
QByteArray RadSetRecord(int version, const QByteArray& ssel, quint8 oldTypeByte, const QString& insertName = QStringLiteral("V-INS"))
{
    CBinOStream o;
    auto str = [&](const QString& s) { WriteBinString(o, s); };
    // Writes a list with a single entry. The list's own version byte and the two flags per entry
    // exist from record version 2.
    auto list = [&](const QString& ID, int category) {
        if (version >= 2)
            o.WriteU8(3);
        o.WriteI32(1);
        o.WriteI32(category);
        str(ID);
        // The first flag is the by-pair mark, set here so that a test can tell whether it was
        // read. The second stays off.
        if (version >= 2)
            o.WriteU8(1), o.WriteU8(0);
    };
    o.WriteU8(quint8(version));
    o.WriteBytes(ssel);
    str("FAM_RV");
    str("CONN_RV");
    str("VERS_RV");
    RadInfos r;
    r.dFlow = 1e-4;
    r.bAvailableDpChecked = true;
    r.dNCRoomT = 20;
    r.Write(o);
    o.WriteI32(1);
    o.WriteI32(4);
    // The same place in the record is four bytes wide from version 3 and one byte before that. A
    // reader that took the wrong width would misread the insert name right after it.
    if (version >= 3)
        o.WriteI32(3);
    else
        o.WriteU8(oldTypeByte);
    str(insertName);
    o.WriteU8(1);
    o.WriteDouble(0.65);
    // The last of the four IDs is the actuator itself, which GetActuatorIDPtr returns. Its
    // accessories follow directly; the return valve and its accessories come after the next
    // double.
    for (const char* ID : {"ACT_TYPE", "ACT_FAM", "ACT_VERS", "TEA_24NC"})
        str(ID);
    list("ACC_CABLE5", 0);
    o.WriteDouble(4500);
    str("MV_DS15");
    list("ACC_MP_EXT", 0);
    o.WriteDouble(3.5);
    o.WriteDouble(2200);
    return o.TakeData();
}
} // namespace

TEST_F(StoredKinds, RadiatorSetRoundTripsCopiesAndReadsItsOlderVersions)
{
    // The CDS_SSel part of a radiator-set record, kind 5 included.
    auto* base = Make<CDS_SSelRadSet>("CDS_SSelRadSet", "FORM");
    Fill(*base);
    CBinOStream sselPart;
    // The qualified call writes just the base class part, without the radiator-set fields, so
    // RadSetRecord can put its own version byte in front and its own fields behind.
    base->CDS_SSel::Write(sselPart);
    const QByteArray ssel = sselPart.TakeData();
    const QByteArray v3 = RadSetRecord(3, ssel, 0);
    auto* s = ReadRecord<CDS_SSelRadSet>("CDS_SSelRadSet", v3, "V3");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Bytes(*s), v3); // the radiator block byte for byte with the rest
    EXPECT_EQ(s->GetSelectionKind(), 5);
    EXPECT_EQ(s->GetRadValveType(), 3);
    EXPECT_EQ(s->GetActuatorIDPtr().ID, QString("TEA_24NC"));
    // Comparing the MP pointers shows that the stored ID was resolved to the catalogue's product,
    // not merely kept as text.
    EXPECT_EQ(s->GetReturnValveIDPtr().MP, Ref("MV_DS15").MP);
    // RadSetRecord does not write this ID itself. The supply valve comes from the CDS_SSel part.
    EXPECT_EQ(s->GetSupplyValveIDPtr().MP, Ref("CV_KV2_15_04").MP);
    EXPECT_TRUE(s->GetActrAccessoryList().GetFirst().ByPair);
    RadInfos r;
    s->GetRadInfos(&r);
    EXPECT_EQ(r.dFlow, 1e-4);
    EXPECT_TRUE(r.bAvailableDpChecked);
    // Both calls accept a null pointer and do nothing. The byte comparison after them shows that
    // the stored radiator data was not cleared.
    s->GetRadInfos(nullptr);
    s->SetRadInfos(nullptr);
    EXPECT_EQ(Bytes(*s), v3);

    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        // The old type byte is 3, not 0, so the check below can tell a dropped value from a kept
        // one.
        auto* old = ReadRecord<CDS_SSelRadSet>("CDS_SSelRadSet", RadSetRecord(version, ssel, 3), QStringLiteral("V%1").arg(version));
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->GetRadValveType(), 0); // the stored byte is dropped
        EXPECT_EQ(old->GetInsertName(), QString("V-INS"));
        // The last field of the record: 2200 can come out only if the reader stayed in step
        // through the narrower type field and the older lists.
        EXPECT_EQ(old->GetReturnValveDp(), 2200);
        // Version 1 lists have no flags, so by-pair reads as false there. Version 2 lists carry
        // the flag that was set.
        EXPECT_EQ(old->GetActrAccessoryList().GetFirst().ByPair, version == 2);
    }

    // A 31-character insert name survives copying; the two lists stay apart.
    const QString name31(31, u'n');
    auto* src = ReadRecord<CDS_SSelRadSet>("CDS_SSelRadSet", RadSetRecord(3, ssel, 0, name31), "SRC");
    ASSERT_NE(src, nullptr);
    auto* copy = Make<CDS_SSelRadSet>("CDS_SSelRadSet", "COPY");
    // An accessory the source does not have, so the count of 1 below proves that the list was
    // replaced.
    copy->GetRVAccessoryList().Add(Ref("ACC_CABLE10"), 0);
    src->Copy(copy);
    EXPECT_EQ(copy->GetInsertName(), name31);
    EXPECT_EQ(Bytes(*copy), Bytes(*src));
    EXPECT_EQ(copy->GetActrAccessoryList().GetFirst().IDPtr.ID, QString("ACC_CABLE5"));
    EXPECT_EQ(copy->GetRVAccessoryList().GetCount(), 1);
    EXPECT_EQ(copy->GetRVAccessoryList().GetFirst().IDPtr.ID, QString("ACC_MP_EXT"));
    copy->SetInsertName(QString(40, u'x'));
    EXPECT_EQ(copy->GetInsertName().size(), 31);
    auto* bv = Make("CDS_SSelBv", "BV");
    const QByteArray bvBefore = Bytes(*bv);
    // The target is of another class and has no radiator-set fields. Copy must leave it entirely
    // as it was, the common part included.
    src->Copy(bv);
    EXPECT_EQ(Bytes(*bv), bvBefore);

    // An ID takes four bytes of length and two per character: FAM_RV is 4 + 12 = 16, CONN_RV and
    // VERS_RV are 4 + 14 = 18 each. The third case therefore ends 100 bytes after those three IDs,
    // within the radiator block.
    const std::pair<const char*, std::function<QByteArray()>> bad[] = {
        {"version 4", [&] { QByteArray b = v3; b[0] = 4; return b; }},
        {"an insert name of 32 characters", [&] { return RadSetRecord(3, ssel, 0, QString(32, u'n')); }},
        {"a radiator block cut short", [&] { return v3.left(1 + ssel.size() + 16 + 18 + 18 + 100); }},
        {"cut short at the end", [&] { return v3.left(v3.size() - 1); }},
    };
    int n = 0;
    for (const auto& [caseName, build] : bad) {
        SCOPED_TRACE(caseName);
        CReadReport report;
        EXPECT_EQ(ReadRecord<CDS_SSelRadSet>("CDS_SSelRadSet", build(), QStringLiteral("BAD%1").arg(n++), &report), nullptr);
    }
}

TEST_F(StoredKinds, PressureMaintenanceRoundTripsAndReadsVersion2)
{
    StandInModel model;
    auto* s = Make<CDS_SSelPMaint>("CDS_SSelPMaint", "PM");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetpInputUser(), nullptr);
    // The selection owns the input, so this reference is good only as long as s keeps that object.
    auto& input = static_cast<StandInInput&>(*s->GetpInputUser());
    input.m_iValue = 42;
    input.m_Fluid.Copy(Glycol());
    s->GetpSelInfos()->GetWC().Copy(Glycol());
    s->GetpSelInfos()->SetQuantity(2);
    s->SetPMType(CDS_SSelPMaint::eCompressor);
    s->SetVesselIDPtr(Ref("ORVATO_N8_6"));
    s->SetVesselNumber(2);
    s->SetVesselInitPressureMinWR(150000);
    s->SetVesselInitPressureActualWR(160000);
    s->SetVesselActualWaterReserve(0.004);
    s->GetVesselAccessoryList().Add(Ref("ACC_MP_EXT"), 0);
    s->SetDromelIDPtr(Ref("DRAVANO_C10_1"));
    s->SetDromelNumber(1);
    s->SetIntermVesselIDPtr(Ref("ORVATO_N12_6"));
    s->SetSecondaryVesselIDPtr(Ref("SEC_C200_6"));
    s->SetSecondaryVesselNumber(1);
    s->SetWaterMakeUpIDPtr(Ref("BRUMO_FILL"));
    s->SetWaterMakeUpNumber(1);
    s->SetDegasserIDPtr(Ref("SKELO_S2"));
    s->SetDegasserNumber(1);
    s->GetDegasserAccessoryList().Add(Ref("ACC_CABLE5"), 0);
    const QByteArray v2Form = Bytes(*s); // refill and set still empty
    s->SetRefillIDPtr(Ref("CART_SOFT_6"));
    s->SetRefillNumber(3);
    s->GetRefillAccessoryList().Add(Ref("ACC_CABLE10"), 0);
    s->SetWaterMakeUpSetIDPtr(Ref("DPCMV_DS15_A"));
    const QByteArray bytes = Bytes(*s);

    auto* back = ReadRecord<CDS_SSelPMaint>("CDS_SSelPMaint", bytes, "BACK");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Bytes(*back), bytes);
    EXPECT_EQ(static_cast<StandInInput*>(back->GetpInputUser())->m_iValue, 42);
    EXPECT_EQ(back->GetRefillIDPtr().MP, Ref("CART_SOFT_6").MP);
    // For this type the pressurization unit counts as the main product, although a vessel is set
    // too.
    EXPECT_EQ(back->GetMainProduct(), Ref("DRAVANO_C10_1").MP);

    // The input takes the information's fluid, whatever its own record held.
    auto* other = Make<CDS_SSelPMaint>("CDS_SSelPMaint", "OTHER");
    static_cast<StandInInput*>(other->GetpInputUser())->m_Fluid.Copy(Glycol());
    // The two fluids are made to differ on purpose: glycol in the input's own record, water in the
    // selection information.
    other->GetpSelInfos()->GetWC().Copy(CWaterChar());
    auto* fluid = ReadRecord<CDS_SSelPMaint>("CDS_SSelPMaint", Bytes(*other), "FLUID");
    ASSERT_NE(fluid, nullptr);
    EXPECT_TRUE(static_cast<StandInInput*>(fluid->GetpInputUser())->m_Fluid.IsEqual(fluid->GetpSelInfos()->GetWC()));
    EXPECT_EQ(fluid->GetpSelInfos()->GetWC().GetAdditID(), QString("WATER"));
    // The reader sets the fluid once, after the input has read its own record. Done earlier, the
    // input's stored glycol would replace it again.
    EXPECT_EQ(static_cast<StandInInput*>(fluid->GetpInputUser())->m_iFluidSet, 1);

    // Version 2 ends after the degasser's accessories: refill (ID, count, list) and set missing.
    QByteArray v2 = v2Form.left(v2Form.size() - (4 + 2 + 5 + 4));
    // The 15 bytes cut off are the empty refill ID (4), its count (2), the empty list (version
    // byte and zero count, 5) and the empty set ID (4). They have these sizes only because v2Form
    // was taken before refill and set were filled.
    v2[0] = 2;
    auto* old = ReadRecord<CDS_SSelPMaint>("CDS_SSelPMaint", v2, "V2");
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->GetRefillIDPtr().IsEmpty());
    EXPECT_TRUE(old->GetWaterMakeUpSetIDPtr().IsEmpty());
    EXPECT_EQ(old->GetDegasserAccessoryList().GetCount(), 1);
    QByteArray v2Back = Bytes(*old);
    // The object is written in the current form. Setting the version byte back and ignoring the
    // tail leaves the part that both versions share.
    v2Back[0] = 2;
    EXPECT_EQ(v2Back.left(v2.size()), v2);

    auto* copy = Make<CDS_SSelPMaint>("CDS_SSelPMaint", "COPY");
    copy->GetVesselAccessoryList().Add(Ref("ACC_CABLE5"), 0);
    s->Copy(copy);
    EXPECT_EQ(Bytes(*copy), bytes);

    // Reset keeps the input and the information.
    copy->Reset();
    // -1 means that no type is chosen. With it GetMainProduct returns null even when a vessel is
    // set.
    EXPECT_EQ(copy->GetPMType(), -1);
    EXPECT_TRUE(copy->GetVesselIDPtr().IsEmpty());
    EXPECT_EQ(copy->GetVesselNumber(), 0);
    EXPECT_EQ(copy->GetVesselActualWaterReserve(), 0);
    EXPECT_EQ(copy->GetDegasserAccessoryList().GetCount(), 0);
    EXPECT_EQ(copy->GetpSelInfos()->GetQuantity(), 2);
    EXPECT_EQ(static_cast<StandInInput*>(copy->GetpInputUser())->m_iValue, 42);

    const std::pair<const char*, std::function<QByteArray()>> bad[] = {
        {"version 4", [&] { QByteArray b = bytes; b[0] = 4; return b; }},
        {"an input the model does not read", [&] {
             // Written only for its size: the version byte, the data part and the direct flag
             // stand before the input's record, which gives the index below.
             CBinOStream dataPart;
             DataPart(dataPart);
             QByteArray b = bytes;
             // StandInInput::Read accepts version 1 alone, and its failure has to fail the whole
             // selection.
             b[1 + dataPart.Size() + 1] = 9; // the input's own version byte, after the direct flag
             return b;
         }},
        {"cut short", [&] { return bytes.left(bytes.size() - 2); }},
    };
    int n = 0;
    for (const auto& [name, build] : bad) {
        SCOPED_TRACE(name);
        CReadReport report;
        EXPECT_EQ(ReadRecord<CDS_SSelPMaint>("CDS_SSelPMaint", build(), QStringLiteral("BAD%1").arg(n++), &report), nullptr);
    }
}

TEST_F(StoredKinds, PressureMaintenanceWithoutInputModelRefusesToReadOrWrite)
{
    QByteArray bytes;
    {
        StandInModel model;
        // The bytes are made while the model is installed, so they are a good record. The refusal
        // below is then due to the absent input and not to the data.
        bytes = Bytes(*Make<CDS_SSelPMaint>("CDS_SSelPMaint", "PM"));
    }
    auto* bare = Make<CDS_SSelPMaint>("CDS_SSelPMaint", "BARE");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetpInputUser(), nullptr);
    CReadReport report;
    CBinIStream in(bytes);
    in.SetReport(&report);
    // Without an input object the length of its record is unknown, so the fields behind it cannot
    // be reached and the read has to fail.
    EXPECT_FALSE(bare->Read(in));
    CBinOStream out;
    bare->Write(out);
    // The failure of a write shows on the stream, so callers have to check the stream after
    // writing.
    EXPECT_TRUE(out.Fail());
}

TEST_F(StoredKinds, PressureMaintenanceMainProductAndComparison)
{
    StandInModel model;
    // A direct selection ignores the type: its second case has type 2, yet the vessel wins over
    // the unit. Otherwise the type decides: 0 takes the vessel, 2 the unit, 3 the make-up and,
    // failing that, the degasser, and -1 nothing. Where two products are set, several cases set
    // the losing one first.
    const struct {
        const char* name;
        bool direct;
        int type;
        std::vector<std::pair<void (CDS_SSelPMaint::*)(const IDPTR&), const char*>> products;
        const char* main;
    } cases[] = {
        {"direct, only a degasser", true, -1, {{&CDS_SSelPMaint::SetDegasserIDPtr, "SKELO_S2"}}, "SKELO_S2"},
        {"direct, vessel first", true, 2, {{&CDS_SSelPMaint::SetDromelIDPtr, "DRAVANO_C10_1"}, {&CDS_SSelPMaint::SetVesselIDPtr, "ORVATO_N8_6"}}, "ORVATO_N8_6"},
        {"direct, nothing", true, 0, {}, nullptr},
        {"type 3, make-up and degasser", false, 3, {{&CDS_SSelPMaint::SetDegasserIDPtr, "SKELO_S2"}, {&CDS_SSelPMaint::SetWaterMakeUpIDPtr, "BRUMO_FILL"}}, "BRUMO_FILL"},
        {"type 3, degasser", false, 3, {{&CDS_SSelPMaint::SetDegasserIDPtr, "SKELO_S2"}}, "SKELO_S2"},
        {"type 0, the vessel", false, 0, {{&CDS_SSelPMaint::SetDromelIDPtr, "DRAVANO_C10_1"}, {&CDS_SSelPMaint::SetVesselIDPtr, "ORVATO_N8_6"}}, "ORVATO_N8_6"},
        {"type 2, the unit", false, 2, {{&CDS_SSelPMaint::SetDromelIDPtr, "MELTIRO_T_4_1"}, {&CDS_SSelPMaint::SetVesselIDPtr, "ORVATO_N8_6"}}, "MELTIRO_T_4_1"},
        {"type -1, none", false, -1, {{&CDS_SSelPMaint::SetVesselIDPtr, "ORVATO_N8_6"}}, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Make<CDS_SSelPMaint>("CDS_SSelPMaint", QStringLiteral("PM%1").arg(n++));
        s->SetDirectSelection(c.direct);
        s->SetPMType(c.type);
        // Calls the setter stored in the case, in the order listed.
        for (const auto& [set, ID] : c.products)
            (s->*set)(Ref(ID));
        EXPECT_EQ(s->GetMainProduct(), c.main ? Ref(c.main).MP : nullptr);
    }

    auto vessel = [&](const char* ID, const char* product) {
        auto* s = Make<CDS_SSelPMaint>("CDS_SSelPMaint", ID);
        s->SetPMType(0);
        s->SetVesselIDPtr(Ref(product));
        return s;
    };
    auto* small = vessel("SMALL", "ORVATO_N8_6");
    auto* large = vessel("LARGE", "ORVATO_N80_6");
    // Key 40 orders vessels by height. This checks that the catalogue data really has the two in
    // that order, as the fixed -1 and 1 below rely on it.
    ASSERT_LT(static_cast<CDB_Vessel*>(Ref("ORVATO_N8_6").MP)->m_dHeight, static_cast<CDB_Vessel*>(Ref("ORVATO_N80_6").MP)->m_dHeight);
    EXPECT_EQ(small->Compare(large, 40), -1);
    EXPECT_EQ(large->Compare(small, 40), 1);
    EXPECT_EQ(small->Compare(large, 39), CompareText(static_cast<CDB_Product*>(Ref("ORVATO_N8_6").MP)->GetName(),
                                                    static_cast<CDB_Product*>(Ref("ORVATO_N80_6").MP)->GetName()));
    auto* unit = Make<CDS_SSelPMaint>("CDS_SSelPMaint", "UNIT");
    unit->SetPMType(1);
    unit->SetDromelIDPtr(Ref("DRAVANO_C10_1"));
    // A vessel and a unit have no common size, so the order is left undecided, and it must be 0
    // from both sides to keep sorting consistent.
    EXPECT_EQ(small->Compare(unit, 40), 0);
    EXPECT_EQ(unit->Compare(small, 40), 0);
    EXPECT_EQ(unit->Compare(small, 39), 0);
    small->GetpSelInfos()->SetQuantity(1);
    unit->GetpSelInfos()->SetQuantity(4);
    // The quantity is in the selection information, which every kind has, so this key works
    // between a vessel and a unit: 1 against 4 gives -1.
    EXPECT_EQ(small->Compare(unit, 124), -1);
    EXPECT_EQ(small->Compare(nullptr, 40), 0);
}

TEST_F(StoredKinds, ActuatorAndAccessoryRecords)
{
    auto* a = Make<CDS_Actuator>("CDS_Actuator", "ACT");
    ASSERT_NE(a, nullptr);
    a->SetIDPtr(Ref("TEA_24NC"));
    a->AddAccessory(Ref("ACC_CABLE5"));
    a->AddAccessoryEntry({Ref("ACC_CABLE10"), true});
    a->GetpSelInfos()->SetReference(0, "Zone 1");
    a->GetpSelInfos()->GetWC().Copy(Glycol()); // read back as written (water is recomputed)
    EXPECT_EQ(a->GetIDPtr().MP, Ref("TEA_24NC").MP);
    // GetIDPtr of CDS_Actuator hides the one of CData. The first names the chosen catalogue
    // product, the second the object's own ID in the project, so the base version needs the
    // qualified call.
    EXPECT_EQ(a->CData::GetIDPtr().ID, QString("ACT"));
    const QByteArray bytes = Bytes(*a);
    auto* back = ReadRecord<CDS_Actuator>("CDS_Actuator", bytes, "BACK");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Bytes(*back), bytes);
    ASSERT_EQ(back->GetAccessories().size(), 2u);
    EXPECT_FALSE(back->GetAccessories()[0].ByPair);
    EXPECT_TRUE(back->GetAccessories()[1].ByPair);

    // Copying replaces the target's accessories.
    auto* target = Make<CDS_Actuator>("CDS_Actuator", "TARGET");
    target->AddAccessoryEntry({Ref("ACC_MP_EXT"), false});
    // Making and filling the objects may already have marked the project as changed. Clearing the
    // mark here ties the check below to CopyTo alone.
    m_Project.ResetChanged();
    a->CopyTo(*target);
    EXPECT_TRUE(m_Project.IsChanged());
    EXPECT_EQ(Bytes(*target), bytes);

    // Version 1: no by-pair byte.
    CBinOStream v1;
    v1.WriteU8(1);
    DataPart(v1);
    Str(v1, "TEA_24NO");
    // 3 is the row index, checked below to show that the information block was read at the right
    // place.
    InfosV1(v1, 3);
    v1.WriteI32(2);
    Str(v1, "ACC_CABLE5");
    Str(v1, "ACC_CABLE10");
    auto* old = ReadRecord<CDS_Actuator>("CDS_Actuator", v1.TakeData(), "V1");
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->GetAccessories().size(), 2u);
    EXPECT_FALSE(old->GetAccessories()[0].ByPair || old->GetAccessories()[1].ByPair);
    EXPECT_EQ(old->GetpSelInfos()->GetRowIndex(), 3);

    auto* acc = Make<CDS_Accessory>("CDS_Accessory", "ACC");
    ASSERT_NE(acc, nullptr);
    acc->SetIDPtr(Ref("ADP_CV_M30"));
    acc->GetpSelInfos()->SetReference(0, "Zone 2");
    acc->GetpSelInfos()->GetWC().Copy(Glycol());
    const QByteArray accBytes = Bytes(*acc);
    auto* accBack = ReadRecord<CDS_Accessory>("CDS_Accessory", accBytes, "ACC_BACK");
    ASSERT_NE(accBack, nullptr);
    EXPECT_EQ(Bytes(*accBack), accBytes);
    auto* accCopy = Make<CDS_Accessory>("CDS_Accessory", "ACC_COPY");
    acc->CopyTo(*accCopy);
    EXPECT_EQ(Bytes(*accCopy), accBytes);

    // Keys 39 and 118 within a class; the base keys between the two classes.
    auto* b = Make<CDS_Actuator>("CDS_Actuator", "ACT_B");
    b->SetIDPtr(Ref("TEA_24NO"));
    auto* actA = static_cast<CDB_Actuator*>(Ref("TEA_24NC").MP);
    auto* actB = static_cast<CDB_Actuator*>(Ref("TEA_24NO").MP);
    EXPECT_EQ(a->Compare(b, 118), CompareText(actA->GetReference(), actB->GetReference()));
    EXPECT_EQ(a->Compare(b, 39), CompareText(actA->GetName(), actB->GetName()));
    auto* emptyAct = Make<CDS_Actuator>("CDS_Actuator", "ACT_NONE");
    // An actuator without a product has no name to compare, which gives 0 and not an order before
    // or after the others.
    EXPECT_EQ(a->Compare(emptyAct, 39), 0);
    EXPECT_EQ(a->Compare(acc, 39), 0);
    // Key 1 goes by the reference text in the selection information. Both classes have that, so
    // actuators and accessories can be sorted together.
    EXPECT_EQ(a->Compare(acc, 1), CompareText("Zone 1", "Zone 2"));
    EXPECT_EQ(acc->Compare(a, 1), CompareText("Zone 2", "Zone 1"));
    auto* accB = Make<CDS_Accessory>("CDS_Accessory", "ACC_B");
    accB->SetIDPtr(Ref("ACC_CABLE5"));
    EXPECT_EQ(acc->Compare(accB, 118), CompareText(Ref("ADP_CV_M30").MP->GetArtNum(), Ref("ACC_CABLE5").MP->GetArtNum()));

    // A failed information read fails the record: the stream would be out of step.
    const std::pair<const char*, std::function<QByteArray()>> bad[] = {
        {"actuator version 3", [&] { QByteArray b = bytes; b[0] = 3; return b; }},
        {"accessory version 2", [&] { QByteArray b = accBytes; b[0] = 2; return b; }},
        {"actuator information of version 7", [&] {
             // The zero count after the unknown information version could pass for an empty
             // accessory list, so a reader that ignored the failed information would accept this
             // record.
             CBinOStream o;
             o.WriteU8(2);
             DataPart(o);
             Str(o, "TEA_24NC");
             o.WriteU8(7);
             o.WriteI32(0);
             return o.TakeData();
         }},
        {"accessory information of version 7", [&] {
             // Nothing follows the information in an accessory's record, so no later field could
             // reveal a failure that was ignored here.
             CBinOStream o;
             o.WriteU8(1);
             DataPart(o);
             Str(o, "ADP_CV_M30");
             o.WriteU8(7);
             return o.TakeData();
         }},
        {"the last accessory cut short", [&] { QByteArray b = bytes; b.chop(1); return b; }},
        {"a count beyond the record", [&] {
             // The count is 268435456 with no entry behind it. The reader must not take the count
             // at its word.
             CBinOStream o;
             o.WriteU8(2);
             DataPart(o);
             Str(o, "TEA_24NC");
             InfosV1(o, 0);
             o.WriteI32(0x10000000);
             return o.TakeData();
         }},
    };
    int n = 0;
    for (const auto& [name, build] : bad) {
        SCOPED_TRACE(name);
        CReadReport report;
        // The start of the case name chooses the class to read, so a new accessory case has to
        // begin with "accessory". "the last accessory cut short" does not, and is rightly read as
        // an actuator.
        const bool accessory = QString(name).startsWith("accessory");
        const QString ID = QStringLiteral("BAD%1").arg(n++);
        if (accessory)
            EXPECT_EQ(ReadRecord<CDS_Accessory>("CDS_Accessory", build(), ID, &report), nullptr);
        else
            EXPECT_EQ(ReadRecord<CDS_Actuator>("CDS_Actuator", build(), ID, &report), nullptr);
    }
}

TEST_F(StoredKinds, NumberingTakesPressureMaintenanceRowsAndSkipsDirectActuators)
{
    StandInModel model;
    // Row 0 marks a selection that has no number yet. Another value is a row already given.
    auto pm = [&](const char* ID, int row) {
        auto* s = dynamic_cast<CDS_SSelPMaint*>(MakeObject(m_Project, m_Project.GetTable("PRESSMAINT_TAB"), "CDS_SSelPMaint", ID));
        s->GetpSelInfos()->SetRowIndex(row);
        return s;
    };
    pm("PM_A", 3);
    auto* fresh = pm("PM_B", 0);
    m_Project.NumberNewSelections("CDS_SSelPMaint");
    // The highest row in use is 3, so the new selection gets 3 + 1 = 4.
    EXPECT_EQ(fresh->GetpSelInfos()->GetRowIndex(), 4);

    auto* act = dynamic_cast<CDS_Actuator*>(MakeObject(m_Project, m_Project.GetTable("CTRLVALVE_TAB"), "CDS_Actuator", "ACT"));
    // The actuator shares the table with the control valve and has a high row. If it counted, the
    // valve would get 10 and not 1.
    act->GetpSelInfos()->SetRowIndex(9);
    auto* cv = Make("CDS_SSelCv", "CV", "CTRLVALVE_TAB");
    m_Project.NumberNewSelections("CDS_SSelCv");
    EXPECT_EQ(cv->GetpSelInfos()->GetRowIndex(), 1);
    EXPECT_EQ(act->GetpSelInfos()->GetRowIndex(), 9);
}
