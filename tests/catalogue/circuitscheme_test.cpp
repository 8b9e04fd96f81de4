// Circuit schemes with their anchor points, categories, pair lists, singularities and the
// nominal conditions of radiators.

#include "catalogue_support.h"

#include "core/test_support.h"

#include "catalogue/circuitscheme.h"

#include "core/anchorpt.h"
#include "core/appservices.h"
#include "core/units.h"
#include "core/xmltab.h"

#include <gtest/gtest.h>


namespace {

// Lines with ## define named numbers that the objects use as #NAME. Case does not count, so
// #sch_two is 2; names join as bits, so #SCH_TWO|#SCH_FOUR is 2|4 = 6; and a name without a
// definition reads as 2147483647. SCHEME_1 has both references and a mixed anchor line, SCHEME_2
// has NO_ID in both places. The tests below check the exact numbers, so a change here must be
// carried over to them.
const char* kSchemeSource = "##SCH_TWO = 2\n"
                            "##SCH_FOUR = 4\n"
                            "new:CDB_CircSchemeCateg(CATEG_1)->\n"
                            "{\n"
                            "  3\n"
                            "  \"IDS_VALVE\"\n"
                            "  \"Distribution circuits\"\n"
                            "  #sch_two\n"
                            "  #SCH_TWO|#SCH_FOUR\n"
                            "  -1\n"
                            "  #UNDEFINED\n"
                            "  1\n"
                            "}\n"
                            "new:CDB_MultiPair(PAIRS_1)->\n"
                            "{\n"
                            "  2\n"
                            "  1\\10\n"
                            "  2.9\\-20\n"
                            "}\n"
                            "new:CDB_CircuitScheme(SCHEME_1)->\n"
                            "{\n"
                            "  CATEG_1\n"
                            "  \"Mixing circuit\"\n"
                            "  \"With a three-way valve\"\n"
                            "  1\n  #SCH_TWO\n  0\n  7\n"
                            "  PAIRS_1\n"
                            "  0\n  1\n  2\n  3\n  #SCH_FOUR\n"
                            "  BV_P; *CV_P, PUMP, pump, XX,,\n"
                            "}\n"
                            "new:CDB_CircuitScheme(SCHEME_2)->\n"
                            "{\n"
                            "  NO_ID\n"
                            "  \"\"\n  \"\"\n"
                            "  1\n  0\n  0\n  0\n"
                            "  NO_ID\n"
                            "  0\n  0\n  0\n  0\n  2\n"
                            "  SV\n"
                            "}\n"
                            "new:CDB_Singularity(SING_1)->\n"
                            "{\n"
                            "  \"Tee, branch\"\n"
                            "  1\n"
                            "  0.5\\2.5\\7\n"
                            "  0.1\\4\n" // a missing value reads as 0
                            "  1.0\\1.5\\6\n"
                            "}\n"
                            "new:CDB_RadNomCond(RAD_NOM)->\n"
                            "{\n  75\n  65\n  20\n}\n"
                            "END\n";

// The source is read into a new database before each test, so a test may change or add objects
// without touching the others.
class Schemes : public ::testing::Test {
protected:
    // The reader returns the word it stopped at. Getting END shows that it passed through the
    // whole source and did not stop inside an object.
    void SetUp() override { ASSERT_EQ(ReadObjects(m_DB, kSchemeSource), QStringLiteral("END")); }

    // Gives null both for an unknown ID and for an object of another class, which is why the
    // callers assert the pointer before they use it.
    template <class T>
    T* Get(const char* id)
    {
        return dynamic_cast<T*>(m_DB.Get(QString::fromLatin1(id)).MP);
    }

    CDataBase m_DB;
};

} // namespace

// The anchor line mixes separators, case, an unknown name and a star. Names are matched with their
// case, and the star marks a point as optional without becoming part of its code, so CV_P is found
// under its plain value.
TEST_F(Schemes, AnchorPointsFromText)
{
    auto* s = Get<CDB_CircuitScheme>("SCHEME_1");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->GetAnchorPtCount(), 3); // "pump", "XX" and empty tokens dropped
    EXPECT_EQ(s->GetAnchorPt(0), int(CAnchorPt::BV_P));
    EXPECT_EQ(s->GetAnchorPt(1), int(CAnchorPt::CV_P));
    EXPECT_EQ(s->GetAnchorPt(2), int(CAnchorPt::PUMP));
    // An index past either end gives 0 rather than failing, so callers can loop without a check of
    // their own.
    EXPECT_EQ(s->GetAnchorPt(3), 0);
    EXPECT_EQ(s->GetAnchorPt(-1), 0);
    EXPECT_TRUE(s->IsAnchorPtOptional(CAnchorPt::CV_P));
    EXPECT_FALSE(s->IsAnchorPtOptional(CAnchorPt::BV_P));
    EXPECT_FALSE(s->IsAnchorPtOptional(CAnchorPt::SV));
    EXPECT_TRUE(s->IsAnchorPtExist(CAnchorPt::PUMP));
    EXPECT_FALSE(s->IsAnchorPtExist(CAnchorPt::SV));

    EXPECT_EQ(s->GetAnchorPtData(CAnchorPt::BV_P), CDB_CircuitScheme::kNoAnchorData);
    // Data is kept per anchor point: a second call for the same point replaces the value, so 5
    // gives way to 6. The optional bit is dropped from the key, so what is set for CV_P with the
    // bit is found again under CV_P without it. PUMP was not set and still answers with the
    // no-data constant.
    s->SetAnchorPtData(CAnchorPt::BV_P, 5);
    s->SetAnchorPtData(CAnchorPt::BV_P, 6);
    s->SetAnchorPtData(CAnchorPt::CV_P | CAnchorPt::kOptional, 9);
    EXPECT_EQ(s->GetAnchorPtData(CAnchorPt::BV_P), 6);
    EXPECT_EQ(s->GetAnchorPtData(CAnchorPt::CV_P), 9);
    EXPECT_EQ(s->GetAnchorPtData(CAnchorPt::PUMP), CDB_CircuitScheme::kNoAnchorData);

    auto* one = Get<CDB_CircuitScheme>("SCHEME_2");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetAnchorPtCount(), 1);
    EXPECT_TRUE(one->IsAnchorPtExist(CAnchorPt::SV));
}

// Follows the named numbers into the integer fields and the references from a scheme to its
// category and pair list, then checks the names that the scheme takes from its category.
TEST_F(Schemes, CodesReferencesAndNames)
{
    auto* c = Get<CDB_CircSchemeCateg>("CATEG_1");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_iOrder, 3);
    EXPECT_EQ(c->m_iCode[0], 2);
    EXPECT_EQ(c->m_iCode[1], 6);
    EXPECT_EQ(c->m_iCode[2], -1);
    EXPECT_EQ(c->m_iCode[3], 2147483647);
    EXPECT_TRUE(c->m_bFlag);

    auto* s = Get<CDB_CircuitScheme>("SCHEME_1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_iCodeA[1], 2);
    EXPECT_EQ(s->m_iCodeA[3], 7);
    EXPECT_EQ(s->m_iCodeB[4], 4);
    EXPECT_EQ(s->GetSchemeCateg(), c);
    EXPECT_EQ(s->GetSchemeCategIDPtr().MP, c);
    EXPECT_EQ(s->GetMultiPairIDPtr().MP, m_DB.Get("PAIRS_1").MP);
    EXPECT_EQ(s->GetMultiPairItem(0), CDB_MultiPair::Pair(1, 10));
    // The text has 2.9 as the first number of this pair; it is cut to 2, not rounded to 3. The
    // next index lies past the end of the list and gives the pair 0, 0.
    EXPECT_EQ(s->GetMultiPairItem(1), CDB_MultiPair::Pair(2, -20));
    EXPECT_EQ(s->GetMultiPairItem(2), CDB_MultiPair::Pair(0, 0));
    EXPECT_EQ(s->GetSchCategDescr(), QStringLiteral("Distribution circuits"));
    EXPECT_EQ(s->GetName(), QStringLiteral("Mixing circuit"));

    // The table path is relative, so the program folder has to be set before the load.
    AppServices().SetProgramFolder(FixturesDir());
    GetIdsTab().Load(QStringLiteral("DATA\\KELdbST.xml"), QStringLiteral("en"));
    EXPECT_EQ(s->GetSchCategName(), QStringLiteral("Balancing valve"));
    // Loading a file that does not exist leaves the table without the text, and the category name
    // falls back to its key. The table and the folder are shared by the whole program, so the
    // folder is also set back to empty for the tests that follow.
    GetIdsTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    AppServices().SetProgramFolder(QString());
    EXPECT_EQ(s->GetSchCategName(), QStringLiteral("IDS_VALVE"));

    auto* none = Get<CDB_CircuitScheme>("SCHEME_2");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->GetSchemeCateg());
    EXPECT_TRUE(none->GetSchCategName().isEmpty());
    EXPECT_TRUE(none->GetName().isEmpty());
    EXPECT_EQ(none->GetMultiPairItem(0), CDB_MultiPair::Pair(0, 0));

    // A scheme made by the program has empty references.
    auto* fresh = Make<CDB_CircuitScheme>(m_DB, "CDB_CircuitScheme", "SCHEME_NEW");
    EXPECT_TRUE(fresh->GetSchemeCategIDPtr().ID.isEmpty());
    EXPECT_TRUE(fresh->CrossCheck());
}

// A reference passes when it is NO_ID or names an object of the right class. An ID that exists but
// belongs to another class fails just as a missing one does.
TEST_F(Schemes, CrossCheck)
{
    EXPECT_TRUE(Get<CDB_CircuitScheme>("SCHEME_1")->CrossCheck());
    EXPECT_TRUE(Get<CDB_CircuitScheme>("SCHEME_2")->CrossCheck()); // NO_ID passes

    const std::pair<const char*, const char*> bad[] = {
        {"PAIRS_1", "PAIRS_1"}, // a pair list named as category
        {"CATEG_1", "CATEG_1"}, // a category named as pair list
        {"MISSING", "PAIRS_1"},
    };
    // Numbers the IDs, so that the three bad schemes stay apart in the database as BAD_0, BAD_1
    // and BAD_2.
    int n = 0;
    for (const auto& [categ, pairs] : bad) {
        const QString id = QStringLiteral("BAD_%1").arg(n++);
        ReadObjects(m_DB, QStringLiteral("new:CDB_CircuitScheme(%1)->\n{\n%2\n\"\"\n\"\"\n1\n0\n0\n0\n%3\n0\n0\n0\n0\n2\nNU\n}\n")
                              .arg(id, QLatin1String(categ), QLatin1String(pairs)));
        auto* s = dynamic_cast<CDB_CircuitScheme*>(m_DB.Get(id).MP);
        ASSERT_TRUE(s) << categ;
        EXPECT_FALSE(s->CrossCheck()) << categ << " " << pairs;
    }
    // The bad schemes are still in the database, so the check over the whole database has to fail
    // as well.
    IDPTR failed;
    EXPECT_FALSE(m_DB.CheckReferences(failed));
}

// Copies the objects through text into one database and through records into another, then runs
// the same checks on both. The scheme copy must point to the category copy of its own database,
// not to the source object.
TEST_F(Schemes, TextAndBinaryRoundTrips)
{
    CDataBase textDb, binDb;
    // The references of the copies resolve in their own database: the targets go first.
    for (const char* id : {"CATEG_1", "PAIRS_1", "SCHEME_1", "SCHEME_2", "SING_1", "RAD_NOM"}) {
        CData* p = m_DB.Get(id).MP;
        ASSERT_TRUE(TextRoundTrip<CData>(*p, textDb)) << id;
        ASSERT_TRUE(BinaryRoundTrip<CData>(*p, binDb)) << id;
    }
    for (CDataBase* db : {&textDb, &binDb}) {
        SCOPED_TRACE(db == &textDb ? "text" : "binary");
        auto* c = dynamic_cast<CDB_CircSchemeCateg*>(db->Get("CATEG_1").MP);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->m_iOrder, 3);
        EXPECT_EQ(c->GetName(), QStringLiteral("IDS_VALVE"));
        EXPECT_EQ(c->GetDescr(), QStringLiteral("Distribution circuits"));
        EXPECT_EQ(std::vector<int>(c->m_iCode, c->m_iCode + 4), (std::vector<int>{2, 6, -1, 2147483647}));
        EXPECT_TRUE(c->m_bFlag);

        auto* s = dynamic_cast<CDB_CircuitScheme*>(db->Get("SCHEME_1").MP);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetSchemeCateg(), c);
        EXPECT_EQ(s->GetDescr(), QStringLiteral("With a three-way valve"));
        EXPECT_EQ(s->GetMultiPairItem(1), CDB_MultiPair::Pair(2, -20));
        EXPECT_EQ(std::vector<int>(s->m_iCodeA, s->m_iCodeA + 4), (std::vector<int>{1, 2, 0, 7}));
        EXPECT_EQ(std::vector<int>(s->m_iCodeB, s->m_iCodeB + 5), (std::vector<int>{0, 1, 2, 3, 4}));
        ASSERT_EQ(s->GetAnchorPtCount(), 3);
        EXPECT_EQ(s->GetAnchorPt(2), int(CAnchorPt::PUMP));
        EXPECT_TRUE(s->IsAnchorPtOptional(CAnchorPt::CV_P));
        EXPECT_TRUE(s->CrossCheck());

        auto* sing = dynamic_cast<CDB_Singularity*>(db->Get("SING_1").MP);
        ASSERT_TRUE(sing);
        EXPECT_EQ(sing->m_iN, 2);
        EXPECT_EQ(sing->m_iKind, 1);
        EXPECT_EQ(sing->GetName(), QStringLiteral("Tee, branch"));
        ASSERT_EQ(sing->GetCurve()->GetCount(), 3);
        // The source lists the points as 0.5, 0.1, 1.0, but the curve is ordered by x, so index 0
        // is 0.1 and index 2 is 1.0. The point 0.1 has one y value in the source, and its second
        // column is stored as 0.
        EXPECT_EQ(sing->GetCurve()->GetPointX(0), 0.1);
        EXPECT_EQ(sing->GetCurve()->GetPointY(0, 1), 0.0);
        EXPECT_EQ(sing->GetCurve()->GetPointY(2, 1), 6.0);

        auto* rad = dynamic_cast<CDB_RadNomCond*>(db->Get("RAD_NOM").MP);
        ASSERT_TRUE(rad);
        EXPECT_EQ(rad->GetNomTemp(0), 75.0);
        EXPECT_EQ(rad->GetNomTemp(2), 20.0);
        // The source gives three temperatures and no flag, so 1 is the value the object has
        // without being told.
        EXPECT_EQ(rad->m_bFlag, 1);
    }
    // A scheme without anchor points writes a line that reads back as none.
    auto* fresh = Make<CDB_CircuitScheme>(m_DB, "CDB_CircuitScheme", "SCHEME_NEW");
    auto* copy = TextRoundTrip<CDB_CircuitScheme>(*fresh, textDb);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetAnchorPtCount(), 0);
    EXPECT_EQ(copy->m_iCodeA[0], 1);
    EXPECT_EQ(copy->m_iCodeB[4], 2);
}

// Patches the version byte of a good record, then builds records by hand to pin the field order
// and the way bad counts are refused.
TEST_F(Schemes, BinaryVersionsAndHostileRecords)
{
    const QByteArray good = RecordOf(*m_DB.Get("SCHEME_1").MP);
    auto* target = Make<CDB_CircuitScheme>(m_DB, "CDB_CircuitScheme", "TARGET");
    // Only the first byte changes, and versions 1, 6 and 7 read the same bytes, so the layout
    // after that byte is the same for them. Versions 0 and 8 lie just outside the accepted range.
    for (quint8 version : {0, 1, 6, 7, 8}) {
        QByteArray bytes = good;
        bytes[0] = char(version);
        CBinIStream in(bytes);
        EXPECT_EQ(target->Read(in), version >= 1 && version <= 7) << int(version);
    }
    // Three reads succeeded on this one object. If a read added to the list instead of replacing
    // it, the count would be 9.
    EXPECT_EQ(target->GetAnchorPtCount(), 3);

    // The high half of each stored anchor word is ignored.
    CBinOStream out;
    // Field order of a scheme record: version, base part, category ID, name, description, four
    // integers, pair list ID, five integers, then the anchor count and one 32-bit word per anchor
    // point.
    out.WriteU8(1);
    PutCDataPart(out);
    WriteBinString(out, "CATEG_1");
    WriteBinString(out, "Name");
    WriteBinString(out, "");
    for (int i = 0; i < 4; ++i)
        out.WriteI32(i);
    WriteBinString(out, "");
    for (int i = 0; i < 5; ++i)
        out.WriteI32(10 + i);
    // Copied before the anchor count is written, so the same beginning can be used again below
    // with another count.
    const QByteArray head = out.Data();
    out.WriteI32(1);
    out.WriteU32(0xABCD0000u | CAnchorPt::kOptional | CAnchorPt::DpC);
    CBinIStream in(out.Data());
    ASSERT_TRUE(target->Read(in));
    EXPECT_EQ(target->GetAnchorPtCount(), 1);
    EXPECT_EQ(target->GetAnchorPt(0), int(CAnchorPt::DpC));
    EXPECT_TRUE(target->IsAnchorPtOptional(CAnchorPt::DpC));
    EXPECT_EQ(target->m_iCodeB[4], 14);
    EXPECT_TRUE(target->GetMultiPairIDPtr().ID.isEmpty());

    CBinOStream hostile;
    hostile.WriteBytes(head);
    // The count claims 1073741824 anchor words, yet nothing follows it. At 4 bytes a word that is
    // 2^32 bytes, a product that becomes 0 in 32 bits, so the count has to be checked against the
    // data left without that overflow.
    hostile.WriteI32(0x40000000);
    CBinIStream hin(hostile.Data());
    EXPECT_FALSE(target->Read(hin));
    EXPECT_EQ(target->GetAnchorPtCount(), 1); // a failed read keeps the object

    CBinOStream longName;
    longName.WriteU8(7);
    PutCDataPart(longName);
    WriteBinString(longName, "");
    WriteBinString(longName, QString(1024, u'x'));
    CBinIStream lin(longName.Data());
    EXPECT_FALSE(target->Read(lin));
}

// Covers the value lookup, the stored order of the points, refused records and a point that is not
// a number. The lookup uses the first y column and holds the end values outside the range of x.
TEST_F(Schemes, Singularity)
{
    auto* s = Get<CDB_Singularity>("SING_1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_iN, 2);
    EXPECT_EQ(s->GetValue(-5), 4.0); // below the first point: its first y value
    EXPECT_EQ(s->GetValue(50), 1.5);
    EXPECT_EQ(s->GetValue(0.5), 2.5);

    // Points are stored from the last to the first.
    const QByteArray bytes = RecordOf(*s);
    CBinIStream in(bytes);
    quint8 version = 0;
    in.ReadU8(version);
    auto* scratch = Make<CData>(m_DB, "CData", "SCRATCH");
    // The qualified call reads only the base part of the record and leaves the stream at the first
    // field of the derived class, so the fields after it can be read one by one.
    ASSERT_TRUE(scratch->CData::Read(in));
    qint32 n = 0, kind = 0, count = 0;
    QString name;
    in.ReadI32(n);
    ReadBinWString(in, name);
    in.ReadI32(kind);
    in.ReadI32(count);
    double x = 0;
    ReadBinDouble(in, x);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(x, 1.0);

    auto* target = Make<CDB_Singularity>(m_DB, "CDB_Singularity", "SING_T");
    // Builds a record with the given sizes. A point takes one x and the stated number of y values,
    // so 3 points with 1 column need 3 * 2 = 6 numbers. A negative size writes no numbers at all.
    auto record = [](qint32 columns, qint32 points) {
        CBinOStream out;
        out.WriteU8(1);
        PutCDataPart(out);
        out.WriteI32(columns);
        WriteBinString(out, "Valve");
        out.WriteI32(0);
        out.WriteI32(points);
        for (int i = 0; i < points * (columns + 1); ++i)
            WriteBinDouble(out, 1.0);
        return out.TakeData();
    };
    // Refused in turn: a negative column count, a column count that is too large, six numbers of
    // which the last is cut off, and a negative point count.
    for (const auto& [columns, points] : {std::pair(-1, 0), std::pair(5000, 0), std::pair(1, 3), std::pair(0, -1)}) {
        QByteArray b = record(columns, points);
        if (points > 0)
            b.chop(8); // one value short
        CBinIStream bin(b);
        EXPECT_FALSE(target->Read(bin)) << columns << " " << points;
    }
    // None of the refused records left a partly filled curve behind, and without a curve the
    // lookup answers 0.
    EXPECT_FALSE(target->GetCurve());
    EXPECT_EQ(target->GetValue(1), 0.0);

    WarningCapture warnings;
    // The point with nan is dropped with a warning and the rest of the object is still read. Only
    // the point 2, 3 remains, so asking for x = 1 gives 3.
    ReadObjects(m_DB, "new:CDB_Singularity(SING_2)->\n{\n\"Bend\"\n0\n1\\nan\n2\\3\n}\nEND\n");
    auto* bend = Get<CDB_Singularity>("SING_2");
    ASSERT_TRUE(bend);
    EXPECT_EQ(bend->GetCurve()->GetCount(), 1);
    EXPECT_EQ(bend->GetValue(1), 3.0);
    EXPECT_TRUE(warnings.Contains("not a finite number"));
}

TEST_F(Schemes, RadiatorNominalConditions)
{
    auto* rad = Get<CDB_RadNomCond>("RAD_NOM");
    ASSERT_TRUE(rad);
    CUnitDatabase& units = CreateUnitDB();
    // The default unit belongs to the shared unit database. The old index is kept and set again at
    // the end, otherwise later tests would get their temperatures in Fahrenheit.
    const int previous = units.SetDefaultUnitIndex(PHYS_TEMP, 0);
    EXPECT_EQ(rad->GetNomCondStr(), QStringLiteral("75/65/20"));
    units.SetDefaultUnitIndex(PHYS_TEMP, 1); // degrees Fahrenheit
    // The stored values stay in Celsius and only the text is converted: 75 * 1.8 + 32 = 167, 65
    // gives 149 and 20 gives 68.
    EXPECT_EQ(rad->GetNomCondStr(), QStringLiteral("167/149/68"));
    units.SetDefaultUnitIndex(PHYS_TEMP, previous);

    CDataBase other;
    auto* target = Make<CDB_RadNomCond>(other, "CDB_RadNomCond", "RAD_2");
    // Clears the changed mark after the target has been made, so that the mark seen below can only
    // come from CopyValues.
    other.ResetChanged();
    rad->CopyValues(target);
    EXPECT_TRUE(other.IsChanged());
    EXPECT_EQ(target->GetNomTemp(1), 65.0);

    QByteArray bytes = RecordOf(*rad);
    bytes[0] = 2;
    CBinIStream in(bytes);
    EXPECT_FALSE(target->Read(in));
}
