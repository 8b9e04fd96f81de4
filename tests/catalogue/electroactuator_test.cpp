/*
 * Checks electric actuators read from catalogue text: their actuating times, display strings,
 * matching, list key, key lines and binary records. The fixture builds text for lookup entries and
 * three actuators and reads it into one database before each test, while a second database gets
 * the constants from that text. The tests fetch an actuator by ID and query it, or send it through
 * text, a record or Copy and compare the result with the source. Several tests change one actuator
 * or one set of criteria step by step, so the order of their lines matters.
 */
#include "catalogue/electroactuator.h"
#include "core/numformat.h"
#include "core/units.h"
#include "catalogue_support.h"

namespace {

// A line with ## defines a name that a body uses with a single #, so #eFS_RET in E_LIN reads as 2.
// The definitions stand ahead of the bodies that use them.
const char* const kElectroConstants = "##eOPENTYPE_Linear=0\r\n##eOPENTYPE_Circular=1\r\n##eFS_RET=2\r\n";

// One arg call fills the three markers in a single pass. Chained calls would break SIG_0-10V: the
// %1 inside its own text would be taken for a marker and filled with the number 2.
QString Entry(const char* ID, const char* text, const char* id1)
{
    return QStringLiteral("new:CDB_StringID(%1)->ROOT_TABLE\r\n{\r\n{\r\n\"%2\"\r\n}\r\n%3\r\n0\r\n}\r\n")
        .arg(QLatin1String(ID), QString::fromUtf8(text), QLatin1String(id1));
}

QString Electro(const char* ID, const char* opening, const char* forces, const char* times, const char* supplies,
                const char* inputs, const char* failSafe)
{
    // %1 is used twice, as the object's ID and within its reference, which is why the copy test
    // expects "E-E_ROT" for E_ROT.
    return QStringLiteral("new:CDB_ElectroActuator(%1)->ROOT_TABLE\r\n{\r\n{\r\n{\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n}\r\n"
                          "\"E-%1\"\r\n\"Name\"\r\n\"\"\r\nFAM_A\r\nNO_ID\r\nNO_ID\r\nNO_ID\r\nNO_ID\r\n%2\r\n%3\r\n0.02\r\n"
                          "NO_ID\r\nNO_ID\r\n}\r\n%4\r\n\"IP54\"\r\n\"IP43\"\r\n%5\r\nNO_ID\r\n%6\r\nSIG_ON-OFF\r\n%7\r\n}\r\n")
        .arg(QLatin1String(ID), QLatin1String(opening), QLatin1String(forces), QLatin1String(times),
             QLatin1String(supplies), QLatin1String(inputs), QLatin1String(failSafe));
}

class ElectroTest : public ProductCatalogue {
protected:
    void SetUp() override
    {
        ProductCatalogue::SetUp();
        QString text = QString::fromUtf8(kElectroConstants);
        text += Entry("PS_24", "24 V", "24") + Entry("PS_230", "230 V", "230");
        text += Entry("SIG_ON-OFF", "On-off", "0") + Entry("SIG_3POINT", "3-point", "1");
        text += Entry("SIG_0-10V", "0-10 V%1", "2") + Entry("SIG_2-10V", "2-10 V", "2");
        text += Electro("E_ROT", "#eOPENTYPE_Circular", "10\\20", "90\\180*", "PS_230\\PS_24", "SIG_0-10V\\SIG_2-10V", "0");
        text += Electro("E_LIN", "#eOPENTYPE_Linear", "500", "15*\\30", "PS_24", "SIG_2-10V", "#eFS_RET");
        text += Electro("E_ONE", "#eOPENTYPE_Linear", "500", "15", "NO_ID", "NO_ID", "1");
        ReadObjects(db, text);
        ReadObjects(copies, QString::fromUtf8(kElectroConstants));
    }
    CDB_ElectroActuator* E(const char* ID) { return Get<CDB_ElectroActuator>(ID); }
};

TEST_F(ElectroTest, BodyTimesAndTexts)
{
    ScopedIdsTab ids({{"IDS_ACTUATING_TIME_SDEG", "s/deg"}, {"IDS_ELECTROACTRFAILSAFE_RET", "Return"}});
    CDB_ElectroActuator* r = E("E_ROT");
    ASSERT_TRUE(r);
    // Times of a circular actuator come out per degree: 90 and 180 divided by 90 give 1 and 2. The
    // star after 180 marks the default, hence index 1.
    EXPECT_EQ(r->GetActuatingTimes(), (std::vector<double>{1, 2}));
    EXPECT_EQ(r->GetDefaultTimeIndex(), 1);
    EXPECT_DOUBLE_EQ(r->GetDefaultActuatingTime(), 2);
    EXPECT_EQ(r->GetActuatingTime(2), -1);
    const QString one = FormatPhysValue(PHYS_TIME, 1, false);
    const QString two = FormatPhysValue(PHYS_TIME, 2, false);
    EXPECT_EQ(r->GetActuatingTimesStr(0, true), one + "; " + two + "* s/deg");
    EXPECT_EQ(r->GetIPxxFull(), "IP54(IP43)");
    EXPECT_EQ(r->GetPowerSupplyStr(), "230 V; 24 V");
    // Two input signals of the same kind share one text, that of the first, whose %1 is filled to
    // read "(2)".
    EXPECT_EQ(r->GetSignalsStr(true), "0-10 V(2)");
    EXPECT_EQ(r->GetSignalsStr(false), "On-off");
    EXPECT_TRUE(r->HasPowerSupply(db.Get("PS_24").MP));
    EXPECT_FALSE(r->HasInputSignal(db.Get("SIG_ON-OFF").MP));
    EXPECT_EQ(r->GetPowerSupplyIDPtr(5).ID, "");
    EXPECT_TRUE(r->CrossCheck());

    CDB_ElectroActuator* l = E("E_LIN");
    const QString a = FormatPhysValue(PHYS_TIME, 0.3, false);
    const QString b = FormatPhysValue(PHYS_TIME, 0.6, false);
    // The argument scales the times: 15 * 0.02 = 0.3 and 30 * 0.02 = 0.6. The star stays with the
    // time that carried it in the body.
    EXPECT_EQ(l->GetActuatingTimesStr(0.02, false), a + "*; " + b);
    EXPECT_EQ(l->GetSignalsStr(true), "2-10 V");
    EXPECT_EQ(l->GetFailSafe(), 2);
    EXPECT_EQ(CDB_ElectroActuator::GetFailSafeStr(2, true), "Return");
    EXPECT_EQ(CDB_ElectroActuator::GetFailSafeStr(0, false), "IDS_ELECTROACTRFAILSAFE_NONEACTR");
    EXPECT_EQ(CDB_ElectroActuator::GetFailSafeStr(7, true), "");

    CDB_ElectroActuator* o = E("E_ONE");
    EXPECT_EQ(o->GetActuatingTimesStr(0.02, false), FormatPhysValue(PHYS_TIME, 0.3, false));
    // Missing input signals show as a dash, but a missing power supply gives an empty string.
    EXPECT_EQ(o->GetSignalsStr(true), "-");
    EXPECT_EQ(o->GetPowerSupplyStr(), "");
}

TEST_F(ElectroTest, MatchingAndListKeys)
{
    CDB_ElectroActuator* l = E("E_LIN"); // only input signal has kind 2
    // The criteria are never reset below, so each check builds on the values set before it. Moving
    // a line changes what the later checks test.
    CDB_ElectroActuator::CMatchCriteria c;
    c.requestedFailSafe = 3;
    c.resultingFailSafe = 2;
    c.signalKind = 1;
    EXPECT_FALSE(l->IsMatching(c));
    c.extended = true;
    // Setting extended is enough to turn the refusal into a match: 3 was requested, yet the
    // actuator's own function 2, given as the resulting one, is accepted.
    EXPECT_TRUE(l->IsMatching(c));
    c.powerSupply.ID = QStringLiteral("PS_230");
    EXPECT_FALSE(l->IsMatching(c));
    c.powerSupply.ID = QStringLiteral("PS_24");
    c.requestedFailSafe = 4;
    EXPECT_FALSE(l->IsMatching(c));
    c.requestedFailSafe = 1;
    EXPECT_FALSE(l->IsMatching(c));
    c.requestedFailSafe = 2;
    c.extended = false;
    c.inputSignal.ID = QStringLiteral("SIG_2-10V");
    // signalKind is still 1 although the actuator's signal has kind 2. With the signal named by
    // its ID, that difference does not prevent the match.
    EXPECT_TRUE(l->IsMatching(c));

    // Bases by fail-safe function, then the force and the smallest supply number.
    EXPECT_DOUBLE_EQ(E("E_ROT")->GetListKey(), 2e9 + 1e8 - 10 + 1 - 2.4);
    // Fail-safe 0, 2 and 1 give the bases 2e9, 1.5e9 and 1e9. A supply adds 1 minus a tenth of its
    // number, so 24 V gives 1 - 2.4 and this key is 1599999498.6. E_ONE has no supply and lacks
    // that term.
    EXPECT_DOUBLE_EQ(l->GetListKey(), 1.5e9 + 1e8 - 500 + 1 - 2.4);
    EXPECT_DOUBLE_EQ(E("E_ONE")->GetListKey(), 1e9 + 1e8 - 500);
}

TEST_F(ElectroTest, RoundTripsAndCopy)
{
    for (const char* ID : {"E_ROT", "E_LIN"}) {
        CDB_ElectroActuator* e = E(ID);
        // Both targets are new for each actuator and get no lookup entries here, so the checks
        // compare IDs and counts rather than resolved objects.
        CDataBase textCopies, binCopies;
        ReadObjects(textCopies, QString::fromUtf8(kElectroConstants));
        for (CDataBase* target : {&textCopies, &binCopies}) {
            auto* c = dynamic_cast<CDB_ElectroActuator*>(target == &textCopies ? TextRoundTrip(*e, *target)
                                                                               : BinaryRoundTrip(*e, *target));
            ASSERT_TRUE(c) << ID;
            EXPECT_EQ(c->GetActuatingTimes(), e->GetActuatingTimes()) << ID;
            EXPECT_EQ(c->GetDefaultTimeIndex(), e->GetDefaultTimeIndex()) << ID;
            EXPECT_EQ(c->GetIPxxFull(), e->GetIPxxFull());
            EXPECT_EQ(c->GetPowerSupplyCount(), e->GetPowerSupplyCount());
            EXPECT_EQ(c->GetInputSignalIDPtr(0).ID, e->GetInputSignalIDPtr(0).ID);
            EXPECT_EQ(c->GetOutputSignalIDPtr(0).ID, "SIG_ON-OFF");
            EXPECT_EQ(c->GetFailSafe(), e->GetFailSafe());
            EXPECT_EQ(c->GetMaxForceTorqueList(), e->GetMaxForceTorqueList());
        }
    }

    CDB_ElectroActuator* r = E("E_ROT");
    // Twelve times are accepted without an error, but no more than ten are kept, as the size of
    // the copy shows.
    QString line = QStringLiteral("CDB_ElectroActuator::ActuatingTimes=1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12");
    ASSERT_TRUE(r->SetKeyValue(line));
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_ElectroActuator"), QStringLiteral("COPY")));
    r->Copy(ref.MP);
    auto* c = dynamic_cast<CDB_ElectroActuator*>(ref.MP);
    EXPECT_EQ(c->GetActuatingTimes().size(), 10u);
    EXPECT_EQ(c->GetPowerSupplyStr(), "230 V; 24 V");
    EXPECT_EQ(c->GetReference(), "E-E_ROT");
}

TEST_F(ElectroTest, KeyLinesAndCrossCheck)
{
    CDB_ElectroActuator* l = E("E_LIN");
    QString line = QStringLiteral("CDB_ElectroActuator::IPxxAuto=\"IP67ABCDEF\"");
    EXPECT_TRUE(l->SetKeyValue(line));
    // A key line cuts the protection class to 7 characters, whereas a binary record with a longer
    // one is refused.
    EXPECT_EQ(l->GetIPxxAuto(), "IP67ABC");
    line = QStringLiteral("CDB_ElectroActuator::Nope=1");
    EXPECT_FALSE(l->SetKeyValue(line));
    line = QStringLiteral("CDB_ElectroActuator::InputSignalIDs=FAM_A\\NO_ID");
    EXPECT_TRUE(l->SetKeyValue(line));
    // NO_ID in a list stands for no entry and is not counted.
    EXPECT_EQ(l->GetInputSignalCount(), 1);
    EXPECT_TRUE(l->CrossCheck()); // FAM_A is a lookup entry
    line = QStringLiteral("CDB_ElectroActuator::FrequencyID=DOC_CAT");
    EXPECT_TRUE(l->SetKeyValue(line));
    // Setting an ID does not check what it refers to; the wrong target shows up only in
    // CrossCheck.
    EXPECT_FALSE(l->CrossCheck());
    // A key with the base class's name is handled too, through the same SetKeyValue.
    line = QStringLiteral("CDB_Actuator::Reference=\"X\"");
    EXPECT_TRUE(l->SetKeyValue(line));
    EXPECT_EQ(l->GetReference(), "X");
}

TEST_F(ElectroTest, DamagedRecordsFail)
{
    CBinOStream good;
    E("E_LIN")->Write(good);
    const QByteArray bytes = good.TakeData();
    ASSERT_TRUE(ReadRecord(copies, "CDB_ElectroActuator", bytes, "OK"));
    QByteArray v2 = bytes;
    // The first byte is the record version, and 2 is refused although the rest of the record is
    // unchanged.
    v2[0] = 2;
    EXPECT_FALSE(ReadRecord(copies, "CDB_ElectroActuator", v2, "B1"));
    for (int cut : {1, 8, 40})
        EXPECT_FALSE(ReadRecord(copies, "CDB_ElectroActuator", bytes.left(bytes.size() - cut),
                                QStringLiteral("C%1").arg(cut)));
    // A protection class longer than 7 characters.
    IDPTR ref;
    ASSERT_TRUE(copies.CreateObject(ref, QStringLiteral("CDB_ElectroActuator"), QStringLiteral("LONG")));
    auto* e = dynamic_cast<CDB_ElectroActuator*>(ref.MP);
    CBinOStream act;
    // The qualified call bypasses virtual dispatch and writes just the base part, which the
    // hand-built record needs right after its version byte.
    E("E_LIN")->CDB_Actuator::Write(act);
    CBinOStream rec;
    rec.WriteU8(1);
    rec.WriteBytes(act.TakeData());
    rec.WriteI32(0);
    rec.WriteI32(0);
    WriteBinString(rec, QStringLiteral("IP12345678"));
    CBinIStream in(rec.TakeData());
    EXPECT_FALSE(e->Read(in));
}

} // namespace
