/*
 * Builds a small vessel catalogue from text and checks how vessels are read, linked, checked,
 * stored and copied. The fixture puts VS_SEC, VS_PRIM and VS_PRIM2 into db before each test.
 * VS_PRIM names VS_SEC as its secondary vessel, and VS_PRIM2 inherits from VS_PRIM and changes
 * four values. The record tests write a vessel from db and read it back into copies, so the result
 * can't be mistaken for the source. Tests change the loaded vessels freely, because the catalogue
 * is built anew for each one.
 */
#include "catalogue/vessel.h"
#include "core/binstream.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>

namespace {

class Vessels : public PressureMaintenance {
protected:
    // The base set-up has to run first: the text below refers to CONN_PM, the DN sizes and
    // BRUMO_TAB but doesn't define them.
    void SetUp() override
    {
        PressureMaintenance::SetUp();
        // After the product block the values are positional: volume, factory pressure, connection,
        // size, height, diameter, weight, layout, compatibility flags, secondary vessel, brumo.
        // Moving one line shifts each value after it. VS_PRIM2 uses keys instead, in three forms:
        // with the name of the base class, with that of the vessel class, and with a bare "::".
        ReadObjects(db, QStringLiteral("new:CTable(VSSL_TAB)->ROOT_TABLE\n{\n\"Vessels\"\n}\n"
                                       "new:CDB_Vessel(VS_SEC)->VSSL_TAB\n{\n") +
                            ProductBlock(QStringLiteral("SEC-50"), QStringLiteral("VSSLTYPE_SEC")) +
                            QStringLiteral("0.05\n150000\nCONN_PM\nDN_25\n0.6\n0.4\n12\n#PM_A|#PM_B\n#PM_B\nNO_ID\nNO_ID\n}\n"
                                           "new:CDB_Vessel(VS_PRIM)->VSSL_TAB\n{\n") +
                            ProductBlock(QStringLiteral("PRIM-200"), QStringLiteral("VSSLTYPE_PRIM")) +
                            QStringLiteral("0.2\n150000.5\nCONN_PM\nDN_32\n1.2\n0.6\n45.5\n#PM_A\n#PM_A|#PM_B\nVS_SEC\nBRUMO_TAB\n}\n"
                                           "new:CDB_Vessel(VS_PRIM2)->VSSL_TAB\nInherited(VS_PRIM)\n{\n"
                                           "CDB_Product::Reference=\"PRIM-300\"\n"
                                           "CDB_Vessel::NominalVolume=0.3\n"
                                           "::CompatibilityFlags=#PM_FN\n"
                                           "::SizeID=DN_40\n}\n}\n"));
    }
    CDB_Vessel* Vessel(const char* ID) { return Get<CDB_Vessel>(ID); }
};

TEST_F(Vessels, PositionalAndInheritedBodies)
{
    CDB_Vessel* v = Vessel("VS_PRIM");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetReference(), QStringLiteral("PRIM-200"));
    EXPECT_DOUBLE_EQ(v->m_dNominalVolume, 0.2);
    EXPECT_DOUBLE_EQ(v->m_dFactoryP0, 150000.5);
    EXPECT_DOUBLE_EQ(v->m_dHeight, 1.2);
    EXPECT_DOUBLE_EQ(v->m_dDiameter, 0.6);
    EXPECT_DOUBLE_EQ(v->m_dWeight, 45.5);
    // Constants joined by | are combined as bits: #PM_A alone gives layout 1, and #PM_A|#PM_B
    // gives flags 5.
    EXPECT_EQ(v->m_iInstallationLayout, 1);
    EXPECT_EQ(v->m_iCompatibilityFlags, 5);
    // GetConnect answers with a text taken from the connection object, "Rp", and not with the
    // stored ID CONN_PM. For the size the expected text happens to equal the ID.
    EXPECT_EQ(v->GetConnect(), QStringLiteral("Rp"));
    EXPECT_EQ(v->GetSize(), QStringLiteral("DN_32"));
    EXPECT_EQ(v->GetBrumoIDPtr().ID, QStringLiteral("BRUMO_TAB"));
    EXPECT_TRUE(v->GetBrumoIDPtr().MP);
    EXPECT_EQ(v->GetSecondaryVessel(), Vessel("VS_SEC"));

    // Reference, volume, flags and size are overridden in the body of VS_PRIM2. Weight 45.5 and
    // the link to VS_SEC appear only in VS_PRIM, so they prove the inheritance.
    CDB_Vessel* inh = Vessel("VS_PRIM2");
    ASSERT_TRUE(inh);
    EXPECT_EQ(inh->GetReference(), QStringLiteral("PRIM-300"));
    EXPECT_DOUBLE_EQ(inh->m_dNominalVolume, 0.3);
    EXPECT_DOUBLE_EQ(inh->m_dWeight, 45.5);
    EXPECT_EQ(inh->m_iCompatibilityFlags, 7);
    EXPECT_EQ(inh->GetSize(), QStringLiteral("DN_40"));
    EXPECT_EQ(inh->GetSecondaryVessel(), Vessel("VS_SEC"));

    for (const char* id : {"VS_SEC", "VS_PRIM", "VS_PRIM2"})
        EXPECT_TRUE(Vessel(id)->CrossCheck()) << id;

    // Keys of another class go down the chain; an unknown key of this class is refused.
    QString price = QStringLiteral("CDB_Product::Price=12");
    EXPECT_TRUE(v->SetKeyValue(price));
    EXPECT_DOUBLE_EQ(v->GetPrice(), 12);
    QString unknown = QStringLiteral("CDB_Vessel::Volume=3");
    EXPECT_FALSE(v->SetKeyValue(unknown));
    // A fresh vessel has the layout default; an unknown constant is INT_MAX.
    auto* fresh = MakeProduct<CDB_Vessel>("CDB_Vessel", "VS_FRESH");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->m_iInstallationLayout, 256);
    // Without a connection the getter gives a dash, not an empty string.
    EXPECT_EQ(fresh->GetConnect(), QStringLiteral("-"));
    QString bad = QStringLiteral("::InstallationLayout=#NOT_A_CONSTANT");
    // The call succeeds although the constant is unknown, so its result alone doesn't reveal a bad
    // value; the field has to be looked at.
    EXPECT_TRUE(fresh->SetKeyValue(bad));
    EXPECT_EQ(fresh->m_iInstallationLayout, INT_MAX);
}

TEST_F(Vessels, TypeCodesAndSecondaryVessel)
{
    CDB_Vessel* v = Vessel("VS_PRIM");
    ASSERT_TRUE(v);
    struct Case {
        const char* type;
        int code;
    };
    // Codes 0 to 5 belong to the six exact names. The match respects case and covers the whole
    // name, so "vssltype_prim", "VSSLTYPE_PRIMX" and an empty type all fall to 6.
    const Case cases[] = {
        {"VSSLTYPE_ORVATO", 0}, {"VSSLTYPE_ORVATOMEMBR", 1}, {"VSSLTYPE_PRIM", 2}, {"VSSLTYPE_SEC", 3},
        {"VSSLTYPE_INTERM", 4}, {"VSSLTYPE_LINDORO", 5},     {"vssltype_prim", 6}, {"VSSLTYPE_PRIMX", 6},
        {"", 6},
    };
    for (const Case& c : cases) {
        // The same vessel is retyped in each turn and keeps its link to VS_SEC, so a change in the
        // secondary vessel's answer can come only from the type.
        v->SetTypeID(QString::fromLatin1(c.type));
        EXPECT_EQ(v->GetVesselType(), c.code) << c.type;
        // Only a primary vessel answers with its secondary one.
        EXPECT_EQ(v->GetSecondaryVessel() != nullptr, c.code == 2) << c.type;
    }
    // The type goes back to primary first. Otherwise the null below would already follow from the
    // last type of the loop and say nothing about the ID that leads nowhere.
    v->SetTypeID(QStringLiteral("VSSLTYPE_PRIM"));
    v->SetSecVsslID(QStringLiteral("VS_GONE"));
    EXPECT_EQ(v->GetSecondaryVessel(), nullptr);
    // The secondary vessel keeps its reference but does not answer with it.
    CDB_Vessel* sec = Vessel("VS_SEC");
    // VS_PRIM exists and is a vessel, so the null answer comes from the type of VS_SEC and not
    // from a failed lookup.
    sec->SetSecVsslID(QStringLiteral("VS_PRIM"));
    EXPECT_EQ(sec->GetSecondaryVessel(), nullptr);
}

TEST_F(Vessels, CompatibilityMasks)
{
    CDB_Vessel* v = Vessel("VS_PRIM");
    struct Case {
        int flags, mask;
        bool all, any;
    };
    // An empty mask is met by "all" and never by "any". With flags 5 and mask 6 the common bit is
    // 4: not the whole mask, so "all" is false, but enough for "any". Mask 32 on its own differs:
    // "all" accepts it when the flag is set while "any" stays false, so "any" is not a plain test
    // of flags & mask. The pair 16 and 64 answers true to both.
    const Case cases[] = {
        {5, 0, true, false},   {0, 0, true, false},    {5, 4, true, true},    {5, 6, false, true},
        {5, 2, false, false},  {0x3F, 32, true, false}, {32, 32, true, false}, {0x1F, 0x1F, true, true},
        {16 | 64, 64 | 16, true, true},
    };
    for (const Case& c : cases) {
        v->m_iCompatibilityFlags = c.flags;
        EXPECT_EQ(v->HasAllCompatibilityFlags(c.mask), c.all) << c.flags << " " << c.mask;
        EXPECT_EQ(v->HasAnyCompatibilityFlag(c.mask), c.any) << c.flags << " " << c.mask;
    }
}

TEST_F(Vessels, CrossCheckNamesExactClasses)
{
    CDB_Vessel* v = Vessel("VS_SEC");
    ASSERT_TRUE(v->CrossCheck());
    struct Case {
        // A pointer to the setter lets one loop try all four references of a vessel.
        void (CDB_Vessel::*set)(const QString&);
        const char* ID;
        bool ok;
    };
    // NO_ID counts as no reference and passes, while an ID that leads nowhere, such as MISSING,
    // fails. So does an ID given to the wrong kind of reference, such as CONN_PM as a size.
    const Case cases[] = {
        {&CDB_Vessel::SetConnectID, "DN_20", false},    {&CDB_Vessel::SetConnectID, "NO_ID", true},
        {&CDB_Vessel::SetSizeID, "CONN_PM", false},     {&CDB_Vessel::SetSizeID, "MISSING", false},
        {&CDB_Vessel::SetSecVsslID, "DN_20", false},    {&CDB_Vessel::SetSecVsslID, "VS_PRIM", true},
        {&CDB_Vessel::SetBrumoID, "REFILL_GRP", false}, {&CDB_Vessel::SetBrumoID, "BRUMO_TAB", true},
    };
    for (const Case& c : cases) {
        // Each case starts from a new vessel with its other references unset, so the outcome
        // depends on the one reference set here.
        CDB_Vessel* t = MakeProduct<CDB_Vessel>("CDB_Vessel", "VS_CHECK");
        ASSERT_TRUE(t);
        (t->*c.set)(QString::fromLatin1(c.ID));
        EXPECT_EQ(t->CrossCheck(), c.ok) << c.ID;
        IDPTR ref = t->GetIDPtr();
        // The next turn makes a vessel with the same ID VS_CHECK, so this one has to leave the
        // database first.
        db.DeleteObject(ref, true);
    }
}

TEST_F(Vessels, RecordsOfBothVersions)
{
    CDB_Vessel* v = Vessel("VS_PRIM");
    // The cast gives null both for a failed read and for an object of another class, so the
    // assertion after it covers the two.
    auto* back = dynamic_cast<CDB_Vessel*>(BinaryRoundTrip(*v, copies));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetReference(), QStringLiteral("PRIM-200"));
    EXPECT_DOUBLE_EQ(back->m_dFactoryP0, 150000.5);
    EXPECT_DOUBLE_EQ(back->m_dWeight, 45.5);
    EXPECT_EQ(back->m_iInstallationLayout, 1);
    EXPECT_EQ(back->m_iCompatibilityFlags, 5);
    EXPECT_EQ(back->GetSecVsslIDPtr().ID, QStringLiteral("VS_SEC"));
    EXPECT_EQ(back->GetBrumoIDPtr().ID, QStringLiteral("BRUMO_TAB"));

    // Version 1 ends after the secondary vessel.
    auto record = [v](quint8 version, const QString& secondary, bool withBrumo) {
        CBinOStream out;
        out.WriteU8(version);
        // The qualified call skips virtual dispatch and writes just the product part; a plain
        // Write would put a whole vessel record here.
        v->CDB_Product::Write(out);
        for (double d : {0.08, 2e5})
            WriteBinDouble(out, d);
        WriteBinString(out, QStringLiteral("CONN_PM"));
        WriteBinString(out, QStringLiteral("DN_25"));
        for (double d : {0.7, 0.45, 14.0})
            WriteBinDouble(out, d);
        out.WriteI32(256);
        out.WriteI32(3);
        WriteBinString(out, secondary);
        if (withBrumo)
            WriteBinString(out, QStringLiteral("BRUMO_TAB"));
        return out.Data();
    };
    const QString cls = QStringLiteral("CDB_Vessel");
    auto* v1 = dynamic_cast<CDB_Vessel*>(ReadRecord(copies, cls, record(1, QStringLiteral("VS_SEC"), false), QStringLiteral("V1")));
    ASSERT_TRUE(v1);
    EXPECT_DOUBLE_EQ(v1->m_dNominalVolume, 0.08);
    EXPECT_DOUBLE_EQ(v1->m_dWeight, 14.0);
    EXPECT_EQ(v1->m_iCompatibilityFlags, 3);
    EXPECT_EQ(v1->GetSecVsslIDPtr().ID, QStringLiteral("VS_SEC"));
    // The field that version 1 lacks stays empty and doesn't make the read fail.
    EXPECT_TRUE(v1->GetBrumoIDPtr().ID.isEmpty());
    EXPECT_TRUE(ReadRecord(copies, cls, record(2, QStringLiteral("VS_SEC"), true), QStringLiteral("V2")));

    // The bodies here are those accepted above for versions 2 and 1, so only the version byte, 3
    // or 0, causes the refusal.
    EXPECT_FALSE(ReadRecord(copies, cls, record(3, QStringLiteral("VS_SEC"), true), QStringLiteral("V3")));
    EXPECT_FALSE(ReadRecord(copies, cls, record(0, QStringLiteral("VS_SEC"), false), QStringLiteral("V0")));
    // An ID longer than its field, and a record cut short.
    EXPECT_FALSE(ReadRecord(copies, cls, record(1, QString(24, u'X'), false), QStringLiteral("VL")));
    // Version 2 promises a brumo ID, but the bytes stop after the secondary vessel.
    EXPECT_FALSE(ReadRecord(copies, cls, record(2, QStringLiteral("VS_SEC"), false), QStringLiteral("VS")));
}

TEST_F(Vessels, TextRoundTripAndCopy)
{
    CDB_Vessel* v = Vessel("VS_PRIM2");
    // VS_PRIM2 is written with its inherited values as well: the factory pressure 150000.5 was set
    // only in VS_PRIM and still has to come back.
    auto* back = dynamic_cast<CDB_Vessel*>(TextRoundTrip(*v, copies));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetReference(), QStringLiteral("PRIM-300"));
    EXPECT_DOUBLE_EQ(back->m_dNominalVolume, 0.3);
    EXPECT_DOUBLE_EQ(back->m_dFactoryP0, 150000.5);
    EXPECT_EQ(back->m_iInstallationLayout, 1);
    EXPECT_EQ(back->m_iCompatibilityFlags, 7);
    // Comparing the stored IDs keeps these checks independent of whether copies holds the objects
    // they refer to.
    EXPECT_EQ(back->GetConnectIDPtr().ID, QStringLiteral("CONN_PM"));
    EXPECT_EQ(back->GetSizeIDPtr().ID, QStringLiteral("DN_40"));
    EXPECT_EQ(back->GetSecVsslIDPtr().ID, QStringLiteral("VS_SEC"));
    EXPECT_EQ(back->GetBrumoIDPtr().ID, QStringLiteral("BRUMO_TAB"));
    // An empty reference is written as "NO_ID" and stays no reference.
    CDB_Vessel* sec = Vessel("VS_SEC");
    auto* secBack = dynamic_cast<CDB_Vessel*>(TextRoundTrip(*sec, copies));
    ASSERT_TRUE(secBack);
    EXPECT_TRUE(secBack->GetSecondaryVessel() == nullptr);
    EXPECT_EQ(secBack->m_iInstallationLayout, 5);

    auto* copy = MakeProduct<CDB_Vessel>("CDB_Vessel", "VS_COPY");
    // Copy writes into its argument: v is the source and copy the target.
    v->Copy(copy);
    EXPECT_DOUBLE_EQ(copy->m_dNominalVolume, 0.3);
    EXPECT_EQ(copy->GetSize(), QStringLiteral("DN_40"));
    // The copy points to the same VS_SEC object; the secondary vessel isn't duplicated.
    EXPECT_EQ(copy->GetSecondaryVessel(), sec);
    // Only a vessel of the same class takes the copy.
    auto* unit = MakeProduct<CDB_Dromel>("CDB_Dromel", "UNIT_X");
    v->Copy(unit);
    EXPECT_TRUE(unit->GetReference().isEmpty());
}

} // namespace
