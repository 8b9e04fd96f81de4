/*
 * Checks air vents, separators and components, three product classes that each add one member of
 * their own to a common base product. That member is followed through key lines, text, copies and
 * binary records, together with the base data that must travel with it. For the separator the
 * member is the ID of a characteristic, so the tests also follow the list of owners which that
 * characteristic keeps. Objects are made in one database and mostly read back into a second one,
 * copies.
 */
#include "catalogue/flowchar.h"
#include "catalogue/separator.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>

namespace {

class Separators : public ProductCatalogue {
protected:

    // The record of the base part as the older program wrote it, then the class's own member.
    static QByteArray Record(const CDB_KelProduct& base, quint8 version, void (*member)(CBinOStream&))
    {
        CBinOStream out;
        out.WriteU8(version);
        base.CDB_KelProduct::Write(out);
        member(out);
        return out.Data();
    }
};

TEST_F(Separators, TheRealComponentClassIsRegistered)
{
    auto* c = Make<CDB_Component>(db, "CDB_Component", "COMP_X");
    ASSERT_TRUE(c);
    c->SetReference(QStringLiteral("REF-9"));
    EXPECT_EQ(c->GetComponentReference(), QStringLiteral("REF-9"));
}

TEST_F(Separators, KeyLinesNeedTheClassName)
{
    auto* v = Make<CDB_AirVent>(db, "CDB_AirVent", "AV_1");
    ASSERT_TRUE(v);
    // The decimal comma is accepted: "2,5" reads as 2.5.
    QString line = QStringLiteral("CDB_AirVent::Dpp=2,5");
    EXPECT_TRUE(v->SetKeyValue(line));
    EXPECT_DOUBLE_EQ(v->Dpp, 2.5);
    // Without the class name the line belongs to the base parsers.
    QString dpmax = QStringLiteral("CDB_KelProduct::Dpmax=300000");
    EXPECT_TRUE(v->SetKeyValue(dpmax));
    EXPECT_DOUBLE_EQ(v->GetDpmax(), 300000.0);
    QString plain = QStringLiteral("::Dpp=7");
    v->SetKeyValue(plain);
    EXPECT_DOUBLE_EQ(v->Dpp, 2.5);
    // The class name with a key it does not have is refused, not handed down.
    QString wrong = QStringLiteral("CDB_AirVent::Dpmax=5");
    EXPECT_FALSE(v->SetKeyValue(wrong));
    EXPECT_DOUBLE_EQ(v->GetDpmax(), 300000.0);

    auto* c = Make<CDB_Component>(db, "CDB_Component", "COMP_1");
    // A key line cuts a long text to 23 characters, here A to W of the 26 letters. A binary record
    // with a text that is too long is refused instead, as BinaryRecords shows.
    QString ext = QStringLiteral("CDB_Component::IDext=ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_TRUE(c->SetKeyValue(ext));
    EXPECT_EQ(c->IDext, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW"));
}

// The separator holds its characteristic by ID, and the characteristic lists the IDs of its
// owners. Both sides have to change together: giving the separator a new ID, by setter or by key
// line, takes it off the old list and puts it on the new one, and DropReferences takes it off as
// well.
TEST_F(Separators, CharacteristicOwnershipFollowsTheID)
{
    auto* a = Make<CDB_QDpCharacteristic>(db, "CDB_QDpCharacteristic", "QDP_A");
    auto* b = Make<CDB_QDpCharacteristic>(db, "CDB_QDpCharacteristic", "QDP_B");
    auto* s = Make<CDB_Separator>(db, "CDB_Separator", "SEP_1");
    ASSERT_TRUE(a && b && s);

    s->SetCharactID(QStringLiteral("QDP_A"));
    EXPECT_EQ(s->GetQDpCharacteristic(), a);
    EXPECT_TRUE(a->GetOwners().contains(QStringLiteral("SEP_1")));

    QString line = QStringLiteral("CDB_Separator::CharactID=QDP_B");
    EXPECT_TRUE(s->SetKeyValue(line));
    EXPECT_FALSE(a->GetOwners().contains(QStringLiteral("SEP_1")));
    EXPECT_TRUE(b->GetOwners().contains(QStringLiteral("SEP_1")));
    EXPECT_EQ(s->GetQDpCharacteristic(), b);
    // The demonstration object lacks what the base check wants; the characteristic adds nothing.
    const bool baseCheck = s->CDB_KelProduct::CrossCheck();
    EXPECT_EQ(s->CrossCheck(), baseCheck);

    s->DropReferences();
    EXPECT_FALSE(b->GetOwners().contains(QStringLiteral("SEP_1")));

    // NO_ID means that no characteristic is wanted. It resolves to null like a missing ID, but
    // does not fail the check.
    s->SetCharactID(QStringLiteral("NO_ID"));
    EXPECT_EQ(s->GetQDpCharacteristic(), nullptr);
    EXPECT_EQ(s->CrossCheck(), baseCheck);

    // A missing ID, or one naming another class, fails the check and resolves to nothing.
    s->SetCharactID(QStringLiteral("MISSING"));
    EXPECT_EQ(s->GetQDpCharacteristic(), nullptr);
    EXPECT_FALSE(s->CrossCheck());
    s->SetCharactID(QStringLiteral("PN_10"));
    EXPECT_EQ(s->GetQDpCharacteristic(), nullptr);
    EXPECT_FALSE(s->CrossCheck());
}

TEST_F(Separators, TextAndCopyRoundTrips)
{
    auto* v = Make<CDB_AirVent>(db, "CDB_AirVent", "AV_R");
    v->SetReference(QStringLiteral("AV-R"));
    v->Dpp = 1234.5;
    auto* s = Make<CDB_Separator>(db, "CDB_Separator", "SEP_R");
    // No object QDP_Z exists yet; the ID is kept as text all the same and survives the round trip.
    s->SetCharactID(QStringLiteral("QDP_Z"));
    auto* c = Make<CDB_Component>(db, "CDB_Component", "COMP_R");
    c->SetIDext(QStringLiteral("EXT 1"));

    // The component's own line is the quoted text, whose quotes the reader drops.
    CBinOStream text;
    c->WriteText(text, QString());
    const QByteArray bytes = text.Data();
    // The stream holds UTF-16, two bytes to a character, hence the halved size. Lines end in
    // "\r\n", and nothing follows the closing brace.
    const QString written = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(written.endsWith(QStringLiteral("\"EXT 1\"\r\n}"))) << written.right(40).toStdString();

    auto* v2 = dynamic_cast<CDB_AirVent*>(TextRoundTrip(*v, copies));
    auto* s2 = dynamic_cast<CDB_Separator*>(TextRoundTrip(*s, copies));
    auto* c2 = dynamic_cast<CDB_Component*>(TextRoundTrip(*c, copies));
    ASSERT_TRUE(v2 && s2 && c2);
    EXPECT_DOUBLE_EQ(v2->Dpp, 1234.5);
    EXPECT_EQ(v2->GetReference(), QStringLiteral("AV-R"));
    EXPECT_EQ(s2->GetCharactID(), QStringLiteral("QDP_Z"));
    EXPECT_EQ(c2->IDext, QStringLiteral("EXT 1"));

    auto* vc = Make<CDB_AirVent>(db, "CDB_AirVent", "AV_C");
    // Copy writes from the object it is called on into its argument.
    v->Copy(vc);
    EXPECT_DOUBLE_EQ(vc->Dpp, 1234.5);
    auto* cc = Make<CDB_Component>(db, "CDB_Component", "COMP_C");
    c->Copy(cc);
    EXPECT_EQ(cc->IDext, QStringLiteral("EXT 1"));
    // The copy registers with the characteristic itself.
    auto* q = Make<CDB_QDpCharacteristic>(db, "CDB_QDpCharacteristic", "QDP_Z");
    auto* sc = Make<CDB_Separator>(db, "CDB_Separator", "SEP_C");
    s->Copy(sc);
    EXPECT_TRUE(q->GetOwners().contains(QStringLiteral("SEP_C")));
}

TEST_F(Separators, BinaryRecords)
{
    auto* base = Make<CDB_KelProduct>(db, "CDB_KelProduct", "BASE_R");
    base->SetReference(QStringLiteral("B-1"));

    const QByteArray vent = Record(*base, 1, [](CBinOStream& o) { WriteBinDouble(o, 42.0); });
    auto* v = dynamic_cast<CDB_AirVent*>(ReadRecord(copies, QStringLiteral("CDB_AirVent"), vent, QStringLiteral("V1")));
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->Dpp, 42.0);
    EXPECT_EQ(v->GetReference(), QStringLiteral("B-1"));

    const QByteArray sep = Record(*base, 1, [](CBinOStream& o) { WriteBinString(o, QStringLiteral("QDP_A")); });
    auto* s = dynamic_cast<CDB_Separator*>(ReadRecord(copies, QStringLiteral("CDB_Separator"), sep, QStringLiteral("S1")));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetCharactID(), QStringLiteral("QDP_A"));

    const QByteArray comp = Record(*base, 1, [](CBinOStream& o) { WriteBinString(o, QStringLiteral("X")); });
    auto* c = dynamic_cast<CDB_Component*>(ReadRecord(copies, QStringLiteral("CDB_Component"), comp, QStringLiteral("C1")));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->IDext, QStringLiteral("X"));

    // Another version, a too long text or a cut record are refused.
    const QByteArray v2 = Record(*base, 2, [](CBinOStream& o) { WriteBinDouble(o, 1.0); });
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_AirVent"), v2, QStringLiteral("V2")), nullptr);
    // 24 characters, one more than the 23 that fit. The same bytes serve both classes, since each
    // has a single text as its own member.
    const QByteArray longID =
        Record(*base, 1, [](CBinOStream& o) { WriteBinString(o, QString(24, QLatin1Char('A'))); });
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_Separator"), longID, QStringLiteral("S2")), nullptr);
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_Component"), longID, QStringLiteral("C2")), nullptr);
    // Three bytes are missing at the end, so the base part is complete and the cut falls in the
    // vent's own value.
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_AirVent"), vent.left(vent.size() - 3), QStringLiteral("V3")),
              nullptr);

    // What the classes write reads back.
    v->Dpp = 3.25;
    // v was read into copies, so this round trip goes the other way, into db.
    auto* vb = dynamic_cast<CDB_AirVent*>(BinaryRoundTrip(*v, db));
    ASSERT_TRUE(vb);
    EXPECT_DOUBLE_EQ(vb->Dpp, 3.25);
}

} // namespace
