/*
 * Checks curves given as lists of points, in a plain kind and a Dromel kind that adds two number
 * pairs and a name. Most tests fill a database of their own from text, then query the objects,
 * copy them or write them out. Binary records are also built by hand, so that the reader's limits
 * on counts, versions and length can be tried one at a time. Text reading is more lenient than the
 * record format: it keeps a curve that cannot be stored, and the refusal comes on writing.
 */
#include "catalogue/curves.h"
#include "catalogue_support.h"

#include <cfloat>

namespace {
// The first body line is the number of value columns; each later line is an argument followed by
// one value per column. So 10000\0.2\5 gives 0.2 in column 0 and 5 in column 1 at 10000.
const QString kCurve = QStringLiteral(R"(
new:CDB_Curve(PB_CURVE)->
{
	2
	10000\0.2\5
	20000\0.4\6
	40000\0.5\8
}
)");
} // namespace

TEST(CatalogueCurve, ValueIsClampedToTheCurveAndUndefinedWithoutIt)
{
    CharDb db;
    db.Read(kCurve);
    auto* p = db.Get<CDB_Curve>(QStringLiteral("PB_CURVE"));
    ASSERT_TRUE(p && p->GetCurve());
    EXPECT_EQ(p->GetCurve()->GetColumnCount(), 2);
    EXPECT_EQ(p->GetCurve()->GetCount(), 3);
    // 5000 lies below the first argument, so the first point's 0.2 holds; 1e6 lies beyond 40000,
    // so the last point's 8 does.
    EXPECT_DOUBLE_EQ(p->GetValue(5000, 0), 0.2);
    EXPECT_DOUBLE_EQ(p->GetValue(1e6, 1), 8.0);
    EXPECT_DOUBLE_EQ(p->GetValue(20000, 1), 6.0);

    // An object fresh from Create has no curve. The answer is then the smallest positive normal
    // double, so a caller that looks for a negative or zero result would miss it.
    auto* empty = static_cast<CDB_Curve*>(db.Create(QStringLiteral("CDB_Curve"), QStringLiteral("EMPTY")));
    EXPECT_EQ(empty->GetValue(1.0, 0), 2.2250738585072014e-308);
}

TEST(CatalogueCurve, MalformedPointEndsTheCurveAndTheNextObjectStillReads)
{
    CharDb db;
    WarningCapture warnings;
    // With one column a point has two fields, so 2\20\99 is malformed. Reading of C1 stops there
    // and drops the well-formed 3\30 as well, leaving one point. The rest of the body must still
    // be skipped up to its brace, or C2 would be lost.
    db.Read(QStringLiteral(R"(
new:CDB_Curve(C1)->
{
	x
	1\10
	2\20\99
	3\30
}
new:CDB_Curve(C2)->
{
	1
	0\1
	1\2
}
)"));
    auto* c1 = db.Get<CDB_Curve>(QStringLiteral("C1"));
    ASSERT_TRUE(c1 && c1->GetCurve());
    EXPECT_EQ(c1->GetCurve()->GetColumnCount(), 1); // a column count that is no number stays 1
    EXPECT_EQ(c1->GetCurve()->GetCount(), 1);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("C1")));
    auto* c2 = db.Get<CDB_Curve>(QStringLiteral("C2"));
    ASSERT_TRUE(c2 && c2->GetCurve());
    EXPECT_EQ(c2->GetCurve()->GetCount(), 2);
}

TEST(CatalogueCurve, RecordsTheReaderRejects)
{
    CharDb db;
    // Each point takes columns + 1 doubles, the argument and its values: record(2, 1) holds 0 to
    // 3, that is the points (0, 1) and (2, 3). The payload always fits the counts, so a refusal
    // comes from the header values and not from missing data.
    const auto record = [](qint32 count, qint32 columns, int version = 1) {
        CBinOStream out;
        out.WriteU8(quint8(version));
        PutCDataPart(out);
        out.WriteI32(count);
        out.WriteI32(columns);
        for (int i = 0; i < count * (columns + 1); ++i)
            out.WriteDouble(i);
        return out.TakeData();
    };
    // Two points with one or five columns are accepted. The refused records below have one point,
    // six columns, no points and columns at all, and version 2.
    EXPECT_NE(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), record(2, 1), QStringLiteral("A")), nullptr);
    EXPECT_NE(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), record(2, 5), QStringLiteral("B")), nullptr);
    EXPECT_EQ(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), record(1, 1), QStringLiteral("C")), nullptr);
    EXPECT_EQ(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), record(3, 6), QStringLiteral("D")), nullptr);
    EXPECT_EQ(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), record(0, 0), QStringLiteral("E")), nullptr);
    EXPECT_EQ(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), record(2, 1, 2), QStringLiteral("F")), nullptr);
    // Four points of three doubles make 12; cutting 8 bytes removes exactly the last one, so the
    // header stays valid and only the data runs short.
    QByteArray cut = record(4, 2);
    cut.chop(8);
    EXPECT_EQ(ReadRecord<CDB_Curve>(db, QStringLiteral("CDB_Curve"), cut, QStringLiteral("G")), nullptr);
}

TEST(CatalogueCurve, CurveTheReaderWouldRejectIsNotWritten)
{
    CharDb db;
    WarningCapture warnings;
    // The text reader keeps both objects, although one has a single point and the other seven
    // columns, both outside what a record may hold.
    db.Read(QStringLiteral("new:CDB_Curve(ONE_POINT)->\n{\n1\n0\\1\n}\nnew:CDB_Curve(SEVEN)->\n{\n7\n0\\1\\2\\3\\4\\5\\6\\7\n}\n"));
    for (const char* id : {"ONE_POINT", "SEVEN"}) {
        auto* p = db.Get<CDB_Curve>(QLatin1String(id));
        ASSERT_TRUE(p) << id;
        EXPECT_FALSE(p->IsStorable()) << id;
        CBinOStream out;
        // Write has its refusal checked through the stream's fail state.
        p->Write(out);
        EXPECT_TRUE(out.Fail()) << id;
    }
    EXPECT_TRUE(warnings.Contains(QStringLiteral("SEVEN")));
    // The whole file is refused rather than saved unreadable.
    CBinOStream file;
    EXPECT_FALSE(db.DB().Write(file));

    // The counter-check: a database holding a storable curve does write, so the failure above
    // comes from the two bad curves.
    CharDb good;
    good.Read(kCurve);
    CBinOStream file2;
    EXPECT_TRUE(good.DB().Write(file2));
}

TEST(CatalogueDromelCurve, PositionalBodyAndCurveNameQuotes)
{
    CharDb db;
    // The order of the body is fixed: the curve's own block, the qN pair, the P pair, then the
    // name.
    db.Read(QStringLiteral(R"(
new:CDB_DromelCurve(UNIT_A)->
{
	{
		2
		0\300000\350000
		0.002\250000\300000
	}
	0.0005\0.002
	100000\400000
	"IDS_UNIT A"
}
)"));
    auto* p = db.Get<CDB_DromelCurve>(QStringLiteral("UNIT_A"));
    ASSERT_TRUE(p && p->GetCurve());
    EXPECT_EQ(p->GetCurve()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(p->GetValue(0.002, 1), 300000);
    EXPECT_DOUBLE_EQ(p->GetqNmin(), 0.0005);
    EXPECT_DOUBLE_EQ(p->GetqNmax(), 0.002);
    EXPECT_DOUBLE_EQ(p->GetPmin(), 100000);
    EXPECT_DOUBLE_EQ(p->GetPmax(), 400000);
    EXPECT_EQ(p->GetCurveName(), QStringLiteral("IDS_UNIT A"));

    // At most one quote is taken from each end, and each end on its own, so an unpaired quote goes
    // too and a doubled one leaves a single quote in the name.
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"::CurveName=\"Quoted\"", "Quoted"},
        {"::CurveName=\"Leading", "Leading"},
        {"CDB_DromelCurve::CurveName=Trailing\"", "Trailing"},
        {"::CurveName=\"\"Twice\"\"", "\"Twice\""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(p->SetKeyValue(QLatin1String(c.line))) << c.line;
        EXPECT_EQ(p->GetCurveNameKey(), QLatin1String(c.name)) << c.line;
    }
    // A key of this class with a bad value throws, while a foreign class or an unknown key only
    // returns false.
    EXPECT_THROW(p->SetKeyValue(QStringLiteral("::CurveName=\"\"")), std::invalid_argument);
    EXPECT_THROW(p->SetKeyValue(QStringLiteral("::PminPmax=5")), std::invalid_argument);
    EXPECT_FALSE(p->SetKeyValue(QStringLiteral("CDB_Other::PminPmax=1\\2")));
    EXPECT_FALSE(p->SetKeyValue(QStringLiteral("::Unknown=1")));
}

TEST(CatalogueDromelCurve, InheritedBodyCopiesTheBaseAndMalformedKeysAreReported)
{
    CharDb db;
    WarningCapture warnings;
    // DERIVED starts as a copy of BASE and its key lines then replace single values. The lone 7 is
    // no pair: it ends in a warning, and reading goes on to AFTER.
    db.Read(QStringLiteral(R"(
new:CDB_DromelCurve(BASE)->
{
	{
		1
		0\3
		1\2
	}
	1\2
	3\4
	IDS_BASE
}
new:CDB_DromelCurve(DERIVED)->
Inherited(BASE)
{
	CDB_DromelCurve::PminPmax=30\40
	::qNminqNmax=7
}
}
new:CDB_Curve(AFTER)->
{
	1
	0\1
	1\1
}
)"));
    auto* p = db.Get<CDB_DromelCurve>(QStringLiteral("DERIVED"));
    ASSERT_TRUE(p && p->GetCurve());
    EXPECT_EQ(p->GetCurve()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(p->GetqNmax(), 2); // the malformed pair changed nothing
    EXPECT_DOUBLE_EQ(p->GetPmin(), 30);
    EXPECT_DOUBLE_EQ(p->GetPmax(), 40);
    EXPECT_EQ(p->GetCurveNameKey(), QStringLiteral("IDS_BASE"));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("qNminqNmax")));
    EXPECT_NE(db.Get<CDB_Curve>(QStringLiteral("AFTER")), nullptr);
}

TEST(CatalogueDromelCurve, CopyFromAPlainCurveTakesOnlyThePoints)
{
    CharDb db;
    db.Read(kCurve);
    auto* target = static_cast<CDB_DromelCurve*>(db.Create(QStringLiteral("CDB_DromelCurve"), QStringLiteral("T")));
    // Name and pressures are set beforehand so that a copy that overwrote them would show.
    target->SetKeyValue(QStringLiteral("::CurveName=IDS_KEEP"));
    target->SetKeyValue(QStringLiteral("::PminPmax=1\\2"));
    db.Get<CDB_Curve>(QStringLiteral("PB_CURVE"))->Copy(target);
    ASSERT_TRUE(target->GetCurve());
    EXPECT_EQ(target->GetCurve()->GetCount(), 3);
    EXPECT_EQ(target->GetCurveNameKey(), QStringLiteral("IDS_KEEP"));
    EXPECT_DOUBLE_EQ(target->GetPmax(), 2);

    // A Dromel curve copies nothing into a plain curve.
    auto* plain = static_cast<CDB_Curve*>(db.Create(QStringLiteral("CDB_Curve"), QStringLiteral("P")));
    target->Copy(plain);
    EXPECT_EQ(plain->GetCurve(), nullptr);
}

TEST(CatalogueDromelCurve, RecordKeepsTheTextKeyAndReadsVersionOne)
{
    ScopedIdsTab ids({{"IDS_UNIT_CURVE", "Pump curve"}});
    CharDb db;
    db.Read(QStringLiteral("new:CDB_DromelCurve(U)->\n{\n{\n1\n0\\5\n1\\4\n}\n1\\2\n3\\4\nIDS_UNIT_CURVE\n}\n"));
    auto* p = db.Get<CDB_DromelCurve>(QStringLiteral("U"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCurveName(), QStringLiteral("Pump curve"));
    // The record has to carry the key and not the translated "Pump curve", so that the name can be
    // looked up again after loading.
    auto* back = ReadRecord<CDB_DromelCurve>(db, QStringLiteral("CDB_DromelCurve"), RecordOf(*p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCurveNameKey(), QStringLiteral("IDS_UNIT_CURVE"));
    EXPECT_EQ(back->GetCurveName(), QStringLiteral("Pump curve"));

    // The version 1 layout is a version byte, a complete curve record with a version byte of its
    // own, then the four limits. It ends without a name, so the key reads back empty.
    CBinOStream v1;
    v1.WriteU8(1);
    v1.WriteU8(1);
    PutCDataPart(v1);
    v1.WriteI32(2);
    v1.WriteI32(1);
    PutPoints(v1, {{0.0, 5.0}, {1.0, 4.0}});
    for (double v : {0.1, 0.2, 3.0, 4.0})
        v1.WriteDouble(v);
    auto* old = ReadRecord<CDB_DromelCurve>(db, QStringLiteral("CDB_DromelCurve"), v1.Data(), QStringLiteral("OLD"));
    ASSERT_TRUE(old);
    EXPECT_DOUBLE_EQ(old->GetqNmax(), 0.2);
    EXPECT_DOUBLE_EQ(old->GetPmax(), 4.0);
    EXPECT_TRUE(old->GetCurveNameKey().isEmpty());
    EXPECT_DOUBLE_EQ(old->GetValue(1.0, 0), 4.0);
}
