/*
 * Checks the valve classes, which hold IDs of characteristics and take their Kv values from the
 * objects behind them. The tests load a few characteristics from text, create valves, point them
 * at those objects and compare the results, including the owner lists kept on the referenced side.
 * Further tests send valves through binary records and text bodies and compare the text form
 * before and after, which covers the stored fields without naming them one by one.
 */
#include "catalogue/characteristic.h"
#include "catalogue/flowchar.h"
#include "catalogue/valves.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>

namespace {
// Succeeds only if the record is accepted and used up to its last byte, so a reader that takes too
// few bytes fails as well. The object is created before the read, and this function does not
// remove it when the read fails.
CData* ReadBack(CharDb& db, const QString& cls, const QByteArray& bytes, const QString& ID)
{
    CData* p = db.Create(cls, ID);
    CBinIStream in(bytes);
    return p && p->Read(in) && in.AtEnd() ? p : nullptr;
}

// The numbers return in the tests: FO gives an orifice Kv of 2.5 and a signal Kv of 40, VE a
// signal Kv of 12.5, and the last curve point 1\3.6 of VC36 gives its Kvs of 3.6.
const QString kChars = QStringLiteral(R"(new:CDB_FixOCharacteristic(FO)->
{
	2.5
	40
}
new:CDB_VenturiCharacteristic(VE)->
{
	12.5
}
new:CDB_ValveCharacteristic(VC36)->
{
	{
		1
		1
	}
	0
	0
	1
	0\0
	1\3.6
}
)");
} // namespace

TEST(Valves, ReferencesResolveRegisterAndCheckExactClass)
{
    CharDb db;
    db.Read(kChars);
    auto* fo = dynamic_cast<CDB_FixedOrifice*>(db.Create(QStringLiteral("CDB_FixedOrifice"), QStringLiteral("FIX")));
    ASSERT_TRUE(fo);
    // -1 stands for "no value" here: the valve has no characteristic yet. A reference of NO_ID
    // gives the same answer further down.
    EXPECT_EQ(fo->GetKvSignal(), -1.0);
    fo->SetFixOCharID(QStringLiteral("FO"));
    EXPECT_DOUBLE_EQ(fo->GetKvOrifice(), 2.5);
    EXPECT_DOUBLE_EQ(fo->GetKvSignal(), 40);
    EXPECT_TRUE(fo->IsKvSignal());
    // Setting a reference also enters the valve's ID among the owners of the target. Changing the
    // reference has to take it out again, or FO would go on listing a valve that no longer uses
    // it.
    EXPECT_TRUE(db.Get<CData>(QStringLiteral("FO"))->GetOwners().contains(QStringLiteral("FIX")));
    fo->SetFixOCharID(QStringLiteral("VE"));
    EXPECT_FALSE(db.Get<CData>(QStringLiteral("FO"))->GetOwners().contains(QStringLiteral("FIX")));
    // VE exists, but it is a Venturi characteristic, so the check fails on its class and not on a
    // missing object.
    EXPECT_FALSE(fo->CrossCheck());
    fo->SetFixOCharID(QStringLiteral("NO_ID"));
    EXPECT_EQ(fo->GetKvOrifice(), -1.0);

    auto* rv = dynamic_cast<CDB_RegulatingValve*>(db.Create(QStringLiteral("CDB_RegulatingValve"), QStringLiteral("RV")));
    ASSERT_TRUE(rv);
    rv->SetCharactID(QStringLiteral("NO_ID"));
    EXPECT_EQ(rv->GetKvs(), -1.0);
    EXPECT_FALSE(rv->IsCtrlPropMatching(3, 4));
    QString line = QStringLiteral("CDB_FixedOrifice::FixOCharID=FO_2");
    EXPECT_FALSE(rv->SetKeyValue(line));
    // The key names the class it belongs to, so the regulating valve refuses it and the fixed
    // orifice takes it. The line is built anew so that the second call does not depend on what the
    // first did to its argument. No object FO_2 exists, yet the ID is stored.
    QString line2 = QStringLiteral("CDB_FixedOrifice::FixOCharID=FO_2");
    EXPECT_TRUE(fo->SetKeyValue(line2));
    EXPECT_EQ(fo->GetFixOCharID(), QStringLiteral("FO_2"));
}

// A file read again into the database that holds it: the objects it replaces go without taking
// their references out of the objects that come in under the same IDs.
TEST(Valves, AFileReadAgainInPlaceKeepsTheOwnersItGives)
{
    CharDb db;
    db.Read(kChars);
    auto* fo = dynamic_cast<CDB_FixedOrifice*>(db.Create(QStringLiteral("CDB_FixedOrifice"), QStringLiteral("FIX")));
    ASSERT_TRUE(fo);
    fo->SetFixOCharID(QStringLiteral("FO"));
    CBinOStream out;
    ASSERT_TRUE(db.DB().Write(out));
    CDataBase loaded;
    for (int pass = 1; pass <= 3; ++pass) {
        // The same bytes are read from the start in every pass. The first pass fills an empty
        // database; the second and third replace objects that already refer to each other.
        CBinIStream in(out.Data());
        ASSERT_TRUE(loaded.Read(in)) << pass;
        const CData* ch = loaded.Get(QStringLiteral("FO")).MP;
        ASSERT_TRUE(ch) << pass;
        EXPECT_EQ(ch->GetOwners(), db.Get<CData>(QStringLiteral("FO"))->GetOwners()) << pass;
        // Equal owner lists would also match if both were empty, so the expected entry is checked
        // by name.
        EXPECT_TRUE(ch->GetOwners().contains(QStringLiteral("FIX"))) << pass;
    }
}

TEST(Valves, ShutoffPressureDrop)
{
    CharDb db;
    db.Read(kChars);
    auto* sv = dynamic_cast<CDB_ShutoffValve*>(db.Create(QStringLiteral("CDB_ShutoffValve"), QStringLiteral("SV")));
    ASSERT_TRUE(sv);
    // Without a curve, zero flow still gives a drop of zero, while a real flow gives -1 because
    // there is no Kvs to work with.
    EXPECT_EQ(sv->GetDp(0, 1000), 0.0);
    EXPECT_EQ(sv->GetDp(0.001, 1000), -1.0);
    // 3.6 m3/h through a Kvs of 3.6 is one bar.
    sv->SetValveCurveID(QStringLiteral("VC36"));
    EXPECT_DOUBLE_EQ(sv->GetKvs(), 3.6);
    // The flow is in m3/s and the drop in Pa: 0.001 * 3600 = 3.6 m3/h, and (3.6 / 3.6)^2 = 1 bar =
    // 100000 Pa at a density of 1000.
    EXPECT_NEAR(sv->GetDp(0.001, 1000), 100000.0, 1e-6);
}

// The characteristic reference is checked for its exact class, although the getter takes any
// valve characteristic.
TEST(Valves, ThermostaticCharacteristicFailsTheRegulatingValveCheck)
{
    CharDb db;
    ASSERT_TRUE(db.Create(QStringLiteral("CDB_ThermoCharacteristic"), QStringLiteral("TC")));
    auto* rv = dynamic_cast<CDB_RegulatingValve*>(db.Create(QStringLiteral("CDB_RegulatingValve"), QStringLiteral("RV")));
    ASSERT_TRUE(rv);
    // The three references are first set to NO_ID and the check passes, so the later failure can
    // only come from the characteristic.
    rv->SetCatFileID(QStringLiteral("NO_ID"));
    rv->SetQrsFileID(QStringLiteral("NO_ID"));
    rv->SetCharactID(QStringLiteral("NO_ID"));
    EXPECT_TRUE(rv->CrossCheck());
    rv->SetCharactID(QStringLiteral("TC"));
    EXPECT_TRUE(rv->GetValveCharacteristic());
    EXPECT_FALSE(rv->CrossCheck());
}

TEST(Valves, CopyOnlyOntoSameClassAndRecordsRoundTrip)
{
    CharDb db;
    db.Read(kChars);
    auto* vv = dynamic_cast<CDB_VenturiValve*>(db.Create(QStringLiteral("CDB_VenturiValve"), QStringLiteral("VV")));
    auto* other = dynamic_cast<CDB_VenturiValve*>(db.Create(QStringLiteral("CDB_VenturiValve"), QStringLiteral("VV2")));
    auto* rv = dynamic_cast<CDB_RegulatingValve*>(db.Create(QStringLiteral("CDB_RegulatingValve"), QStringLiteral("RV")));
    ASSERT_TRUE(vv && other && rv);
    vv->SetVenturiCharID(QStringLiteral("VE"));
    vv->SetVvCurveID(QStringLiteral("VC"));
    // Copying onto another class leaves the target as it was. Onto the same class the IDs are
    // taken over, and the 12.5 shows that the copied reference resolves in the new object as well.
    vv->Copy(rv);
    EXPECT_EQ(rv->GetCharactID(), QString());
    vv->Copy(other);
    EXPECT_EQ(other->GetVenturiCharID(), QStringLiteral("VE"));
    EXPECT_DOUBLE_EQ(other->GetKvSignal(), 12.5);

    auto* fo = dynamic_cast<CDB_FixedOrifice*>(db.Create(QStringLiteral("CDB_FixedOrifice"), QStringLiteral("FO1")));
    auto* cs = dynamic_cast<CDB_CommissioningSet*>(db.Create(QStringLiteral("CDB_CommissioningSet"), QStringLiteral("CS1")));
    auto* sv = dynamic_cast<CDB_ShutoffValve*>(db.Create(QStringLiteral("CDB_ShutoffValve"), QStringLiteral("SV1")));
    ASSERT_TRUE(fo && cs && sv);
    fo->SetFixOCharID(QStringLiteral("FO"));
    cs->SetFixOCharID(QStringLiteral("FO"));
    cs->SetDrvCurveID(QStringLiteral("VC"));
    sv->SetValveCurveID(QStringLiteral("VC36"));
    rv->SetCharactID(QStringLiteral("VC36"));

    // The characteristics are not loaded into this database, so what makes the trip is the IDs and
    // not the values behind them.
    CharDb target;
    // The casts give the list a single element type, which the braces need in order to be deduced.
    for (const CData* p : {static_cast<const CData*>(vv), static_cast<const CData*>(rv), static_cast<const CData*>(fo),
                           static_cast<const CData*>(cs), static_cast<const CData*>(sv)}) {
        CBinOStream out;
        p->Write(out);
        CData* back = ReadBack(target, p->GetClassName(), out.Data(), p->GetID());
        ASSERT_TRUE(back) << p->GetClassName().toStdString();
        EXPECT_EQ(TextOf(*back), TextOf(*p));
        QByteArray bad = out.Data();
        // The first byte of a record is a version number; 2 must be refused even though the rest
        // of the bytes is unchanged.
        bad[0] = 2;
        EXPECT_FALSE(ReadBack(target, p->GetClassName(), bad, QStringLiteral("BAD")));
    }
}

TEST(Valves, TextBodiesReadBack)
{
    CharDb db;
    auto* rv = dynamic_cast<CDB_RegulatingValve*>(db.Create(QStringLiteral("CDB_RegulatingValve"), QStringLiteral("RV")));
    auto* cs = dynamic_cast<CDB_CommissioningSet*>(db.Create(QStringLiteral("CDB_CommissioningSet"), QStringLiteral("CS")));
    auto* fo = dynamic_cast<CDB_FixedOrifice*>(db.Create(QStringLiteral("CDB_FixedOrifice"), QStringLiteral("FO")));
    auto* vv = dynamic_cast<CDB_VenturiValve*>(db.Create(QStringLiteral("CDB_VenturiValve"), QStringLiteral("VV")));
    auto* sv = dynamic_cast<CDB_ShutoffValve*>(db.Create(QStringLiteral("CDB_ShutoffValve"), QStringLiteral("SV")));
    ASSERT_TRUE(rv && cs && fo && vv && sv);
    rv->SetCharactID(QStringLiteral("VC"));
    cs->SetFixOCharID(QStringLiteral("FO"));
    cs->SetDrvCurveID(QStringLiteral("DRV"));
    fo->SetFixOCharID(QStringLiteral("FOC"));
    vv->SetVenturiCharID(QStringLiteral("VE"));
    vv->SetVvCurveID(QStringLiteral("VC"));
    sv->SetValveCurveID(QStringLiteral("VC36"));
    for (const CData* p : {static_cast<const CData*>(rv), static_cast<const CData*>(cs), static_cast<const CData*>(fo),
                           static_cast<const CData*>(vv), static_cast<const CData*>(sv)}) {
        // Each body is read into an empty database, so the object found under the ID can only come
        // from the text. The line break added after it closes the last line.
        CharDb target;
        target.Read(TextOf(*p) + QStringLiteral("\r\n"));
        const CData* back = target.Get<CData>(p->GetID());
        ASSERT_TRUE(back) << p->GetClassName().toStdString();
        EXPECT_EQ(TextOf(*back), TextOf(*p));
    }
    // Comparing two texts would not notice a field missing from both, so the second reference is
    // also looked for in the output, quotes included.
    EXPECT_TRUE(TextOf(*cs).contains(QStringLiteral("\"DRV\"")));
}
