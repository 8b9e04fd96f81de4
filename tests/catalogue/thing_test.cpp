/*
 * Covers the two base levels of a product, CDB_Thing with its flags and CDB_HydroThing with
 * pressures, temperatures and PN. The same values arrive by key lines, positional text bodies,
 * inheriting bodies, binary records and copies, and the tests compare what the getters then say.
 * The fixture's db is the filled catalogue with the table PN_TAB, while copies is a second
 * database that receives objects read back. PN texts and ends are looked up in PN_TAB from the
 * stored pressures unless the product names a range table, which then decides.
 */
#include "catalogue/thing.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "catalogue_support.h"

#include <cfloat>

namespace {
// Creates an object of the named class in db and returns it typed. The result is null if the
// object cannot be created or is not a T.
template <typename T>
T* Create(CDataBase& db, const char* className, const char* ID)
{
    IDPTR ref;
    if (!db.CreateObject(ref, QString::fromLatin1(className), QString::fromLatin1(ID)))
        return nullptr;
    return dynamic_cast<T*>(ref.MP);
}

// The thing part of a version 2 record: the version, the common data part, then just three
// integers. Version 1 has six, as it repeats the flags.
void PutThingV2(CBinOStream& out, qint32 fixed, quint32 free1, quint32 free2)
{
    out.WriteU8(2);
    PutCDataPart(out);
    out.WriteI32(fixed);
    out.WriteU32(free1);
    out.WriteU32(free2);
}

// Collects the texts in the order in which the list visits them, so a comparison also checks the
// sorting.
QStringList ListTexts(CSortedList& list)
{
    QStringList texts;
    list.ForEach([&](const QString& text, double, void*) { texts.append(text); });
    return texts;
}
} // namespace

TEST_F(ProductCatalogue, KeyLinesGoToTheClassLevelThatNamesThem)
{
    struct Case {
        const char* line;
        bool taken;
    } cases[] = {
        {"CDB_Thing::FreeInt1=0110", true},
        {"CDB_Thing::Hidden=1", true},
        {"CDB_Thing::Colour=1", false},           // the class does not have the key
        {"CDB_HydroThing::Tmax=90", true},
        {"CDB_HydroThing::Tmin=2,5", true},       // decimal comma
        {"CDB_HydroThing::Colour=1", false},
        {"::Tmax=5", false},                       // no class name: no level takes it
        {"CDB_Unknown::Hidden=1", false},
    };
    // One object takes all the lines in turn; the getters after the loop see the sum of the
    // accepted ones.
    auto* p = Create<CDB_HydroThing>(db, "CDB_HydroThing", "HT");
    ASSERT_TRUE(p);
    for (const Case& c : cases) {
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(p->SetKeyValue(line), c.taken) << c.line;
    }
    // "0110" is read as binary digits: 4 + 2 = 6.
    EXPECT_EQ(p->GetFreeInt1(), 6u);
    EXPECT_TRUE(p->IsHidden());
    EXPECT_EQ(p->GetTmax(), 90.0);
    EXPECT_EQ(p->GetTmin(), 2.5);
    EXPECT_FALSE(p->IsDeleted());

    // The pressure value: "d" spans; a plain low part spans in the key parser when it is not
    // the PN 1 value.
    struct Pressure {
        const char* value;
        double plow, pmax;
        bool span;
    } pressures[] = {
        {"d600000\\1600000", 600000, 1600000, true},
        {"600000\\1600000", 600000, 1600000, true},
        {"100000\\1600000", 100000, 1600000, false},
        {"1600000\\1600000", 1600000, 1600000, false},
        {"D0\\DBL_MAX", 0, DBL_MAX, true},
    };
    // Without a "d", 600000 spans up to 1600000, but 100000 is the PN 1 value and only counts as a
    // lower limit. Equal ends are no span. The letter may be a capital, and DBL_MAX is accepted as
    // a word.
    for (const Pressure& c : pressures) {
        QString line = QStringLiteral("CDB_HydroThing::Pmax=") + QString::fromLatin1(c.value);
        EXPECT_TRUE(p->SetKeyValue(line));
        EXPECT_EQ(p->GetPlow(), c.plow) << c.value;
        EXPECT_EQ(p->GetPmax(), c.pmax) << c.value;
        EXPECT_EQ(p->IsPNSpan(), c.span) << c.value;
    }
    // The loop ended with 0 to DBL_MAX, which would contain every pressure tested below.
    QString line = QStringLiteral("CDB_HydroThing::Pmax=d600000\\1600000");
    p->SetKeyValue(line);
    EXPECT_TRUE(p->IsPressureInRange(1000000));
    // The lower end belongs to the range; 1600001 is just past the upper one.
    EXPECT_TRUE(p->IsPressureInRange(600000));
    EXPECT_FALSE(p->IsPressureInRange(500000));
    EXPECT_FALSE(p->IsPressureInRange(1600001));
}

// The inner block holds deleted, available, hidden, fixed and the two free integers as binary
// digits; the outer one follows with pressure, PN range, Tmax and Tmin.
TEST_F(ProductCatalogue, PositionalBodiesReadEveryLevel)
{
    // The text reader spans a plain low part only above the PN 1 value; DBL_MAX and DBL_MIN
    // stand for no limit.
    ReadObjects(copies, QStringLiteral("new:CDB_HydroThing(H1)\n{\n{\n1\n0.9\n1\n7.8\n101\n10\n}\n"
                                       "600000\\1600000\nNO_ID\nDBL_MAX\nDBL_MIN\n}\n"
                                       "new:CDB_HydroThing(H2)\n{\n{\n0\n1\n0\n0\n0\n0\n}\n"
                                       "50000\\1600000\nPNR_6_16\n90abc\n-10\n}\n"));
    auto* h1 = Get<CDB_HydroThing>("H1");
    EXPECT_FALSE(h1) << "read into the other database";
    h1 = dynamic_cast<CDB_HydroThing*>(copies.Get(QStringLiteral("H1")).MP);
    auto* h2 = dynamic_cast<CDB_HydroThing*>(copies.Get(QStringLiteral("H2")).MP);
    ASSERT_TRUE(h1 && h2);
    EXPECT_TRUE(h1->IsDeleted());
    EXPECT_FALSE(h1->IsAvailable(0)) << "0.9 has the integer part 0";
    EXPECT_TRUE(h1->IsHidden());
    // 7.8 is cut to its integer part, not rounded.
    EXPECT_EQ(h1->GetFixed(), 7);
    // The digits 101 are binary, 4 + 1 = 5; the 10 on the next line gives 2.
    EXPECT_EQ(h1->GetFreeInt1(), 5u);
    EXPECT_EQ(h1->GetFreeInt2(), 2u);
    EXPECT_TRUE(h1->IsPNSpan()) << "without a PN 1 object its value is 0";
    EXPECT_EQ(h1->GetTmax(), DBL_MAX);
    // As a lower limit, "no limit" is stored as absolute zero in degrees Celsius, whereas DBL_MAX
    // stays as it is for Tmax.
    EXPECT_EQ(h1->GetTmin(), -273.15);
    EXPECT_EQ(h2->GetPlow(), 50000.0);
    EXPECT_EQ(h2->GetPNRangeID(), QStringLiteral("PNR_6_16"));
    EXPECT_EQ(h2->GetTmax(), 90.0) << "the leading number of a line counts";

    // In the catalogue, where PN 1 is 100000.
    ReadObjects(db, QStringLiteral("new:CDB_HydroThing(H3)\n{\n{\n0\n1\n0\n0\n0\n0\n}\n"
                                   "600000\\1600000\nNO_ID\n90\n-10\n}\n"
                                   "new:CDB_HydroThing(H4)\n{\n{\n0\n1\n0\n0\n0\n0\n}\n"
                                   "50000\\1600000\nNO_ID\n90\n-10\n}\n"));
    // 600000 is above 100000 and spans; the 50000 of H4 is below it and does not.
    EXPECT_TRUE(Get<CDB_HydroThing>("H3")->IsPNSpan());
    EXPECT_FALSE(Get<CDB_HydroThing>("H4")->IsPNSpan());
}

// Argument 0 asks for the normal mode, 1 for the special one. A product is available in one of the
// two at most, unless the database shows everything.
TEST_F(ProductCatalogue, SpecialProductsAreAvailableOnlyInTheSpecialMode)
{
    auto* p = Create<CDB_Thing>(db, "CDB_Thing", "T");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->IsAvailable(0));
    EXPECT_FALSE(p->IsAvailable(1));
    // Either of the bits 2 and 4 makes the product special; bit 1 is set along with them and does
    // not change the outcome.
    for (quint32 bits : {2u, 4u, 6u}) {
        p->SetFreeInt1(bits | 1u);
        EXPECT_FALSE(p->IsAvailable(0)) << bits;
        EXPECT_TRUE(p->IsAvailable(1)) << bits;
    }
    p->SetAvailable(false);
    EXPECT_FALSE(p->IsAvailable(1));
    // Overrides even the cleared availability flag. It applies to the whole database, so it is
    // switched off again before the copy checks.
    db.SetShowEverything(true);
    EXPECT_TRUE(p->IsAvailable(1));
    db.SetShowEverything(false);

    // A copy takes the availability of the source's own mode and makes Fixed a flag.
    p->SetAvailable(true);
    p->SetFixed(5);
    auto* t = Create<CDB_Thing>(db, "CDB_Thing", "T2");
    // Cleared beforehand, so that the availability seen after the copy must come from the source.
    t->SetAvailable(false);
    p->Copy(t);
    // FreeInt1 is still 6 | 1 = 7 from the last round of the loop, so the source is special and
    // mode 1 is its own mode.
    EXPECT_TRUE(t->IsAvailable(1));
    EXPECT_EQ(t->GetFixed(), 1);
    EXPECT_EQ(t->GetFreeInt1(), 7u);
    CData* plain = Create<CData>(db, "CData", "PLAIN");
    // Source and target differ in this flag on purpose; a copy across the classes would show up as
    // hidden.
    plain->SetHidden(false);
    p->SetHidden(true);
    p->Copy(plain);
    EXPECT_FALSE(plain->IsHidden()) << "another class is left untouched";
}

// Nineteen Tmax lines and one Price line use up the 20 that are applied. The 21st is reported and
// dropped, so Price stays 7 instead of 99.
TEST_F(ProductCatalogue, InheritingBodyAppliesTwentyKeyLinesInOrder)
{
    QString text = QStringLiteral("new:CDB_KelProduct(P20)->BV_TAB\nInherited(BV_15)\n{\n");
    for (int i = 1; i <= 19; ++i)
        text += QStringLiteral("CDB_HydroThing::Tmax=%1\n").arg(i);
    text += QStringLiteral("CDB_Product::Price=7\n");
    text += QStringLiteral("CDB_Product::Price=99\n"); // the 21st line
    text += QStringLiteral("}\n}\nnew:CDB_String(AFTER)\n{\n\"after\"\n}\n");
    WarningCapture warnings;
    ReadObjects(db, text);
    auto* p = Get<CDB_KelProduct>("P20");
    ASSERT_TRUE(p);
    // A later line overwrites an earlier one for the same key, so the last of 1 to 19 remains.
    EXPECT_EQ(p->GetTmax(), 19.0);
    EXPECT_EQ(p->GetPrice(), 7.0);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("more than 20 lines")));
    EXPECT_TRUE(Get<CDB_String>("AFTER")) << "the reader stays in step after the block";
    // Copied from the base, then changed by the lines.
    EXPECT_EQ(p->GetReference(), QStringLiteral("BV-15"));
    EXPECT_EQ(p->GetPmax(), 1600000.0);

    // An unknown base copies nothing and is reported.
    ReadObjects(db, QStringLiteral("new:CDB_Product(P21)\nInherited(NOWHERE)\n{\nCDB_Product::Price=3\n}\n}\n"));
    // The object exists in spite of the missing base, and its own key lines are applied to the
    // empty values.
    ASSERT_TRUE(Get<CDB_Product>("P21"));
    EXPECT_EQ(Get<CDB_Product>("P21")->GetReference(), QString());
    EXPECT_EQ(Get<CDB_Product>("P21")->GetPrice(), 3.0);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("NOWHERE")));
}

// The text is Tmin, a slash and Tmax, with "-" for an end at or below absolute zero.
TEST_F(ProductCatalogue, TemperatureRangeText)
{
    auto* p = Create<CDB_HydroThing>(db, "CDB_HydroThing", "TR");
    p->SetTmin(10);
    p->SetTmax(-300);
    // Formatted by the same function as the tested text, so the expectation follows the display
    // unit instead of assuming one.
    const QString ten = FormatPhysValue(PHYS_TEMP, 10, false);
    EXPECT_EQ(p->GetTempRange(false), ten + QStringLiteral("/-"));
    EXPECT_EQ(p->GetTempRange(true), ten + QStringLiteral("/- ") + CreateUnitDB().GetDefaultUnitName(PHYS_TEMP));
    p->SetTmax(120);
    const QString hundredTwenty = FormatPhysValue(PHYS_TEMP, 120, false);
    EXPECT_EQ(p->GetTempRange(false), ten + u'/' + hundredTwenty);
    // Absolute zero itself also counts as not set, not just impossible values such as -300.
    p->SetTmin(-273.15);
    p->SetTmax(-273.15);
    EXPECT_EQ(p->GetTempRange(false), QStringLiteral("-/-"));
}

TEST_F(ProductCatalogue, PNOfSingleClassSpanAndRange)
{
    CDB_KelProduct* single = Kel("BV_15"); // 1600000 \ 1600000
    CDB_KelProduct* span = Kel("BV_20");   // d600000 \ 1600000
    CDB_KelProduct* range = Kel("BV_PNR"); // PN_6, PN_10, PN_16 by table
    ASSERT_TRUE(single && span && range);

    EXPECT_EQ(single->GetPN(), QStringLiteral("PN 16"));
    // A single class is both the lowest and the highest end; true asks for the highest.
    EXPECT_EQ(single->GetPNIDPtr(false).ID, QStringLiteral("PN_16"));
    EXPECT_EQ(single->GetPNValue(true), 1600000.0);
    EXPECT_TRUE(single->IsPNIncluded(QStringLiteral("PN_16")));
    EXPECT_FALSE(single->IsPNIncluded(QStringLiteral("PN_10")));
    EXPECT_FALSE(single->IsPNIncluded(QString()));

    EXPECT_EQ(span->GetPN(), QStringLiteral("PN 6-PN 16"));
    // The result lives until the next call: copy the first end before asking for the second.
    const IDPTR high = span->GetPNIDPtr(true);
    EXPECT_EQ(span->GetPNIDPtr(false).ID, QStringLiteral("PN_6"));
    EXPECT_EQ(high.ID, QStringLiteral("PN_16"));
    EXPECT_TRUE(span->IsPNIncluded(QStringLiteral("PN_10")));
    EXPECT_FALSE(span->IsPNIncluded(QStringLiteral("PN_25")));
    EXPECT_FALSE(span->IsPNIncluded(QStringLiteral("DN15"))) << "a lookup entry whose number lies below the span";

    // A range table lists its own children in ID order.
    EXPECT_EQ(range->GetPN(), QStringLiteral("PN 10/PN 16/PN 6"));
    // The ends are the first and last child in that order, not the smallest and largest pressure:
    // as text, PN_10 comes before PN_16 and PN_6, so PN_6 is the "highest".
    EXPECT_EQ(range->GetPNIDPtr(false).ID, QStringLiteral("PN_10"));
    EXPECT_EQ(range->GetPNIDPtr(true).ID, QStringLiteral("PN_6"));
    EXPECT_TRUE(range->IsPNIncluded(QStringLiteral("PN_6")));
    EXPECT_FALSE(range->IsPNIncluded(QStringLiteral("PN_25")));

    CSortedList list;
    span->GetPNList(&list);
    EXPECT_EQ(ListTexts(list), (QStringList{QStringLiteral("PN 6"), QStringLiteral("PN 10"), QStringLiteral("PN 16")}));
    range->GetPNList(&list); // the same keys are not added again
    EXPECT_EQ(list.GetCount(), 3);
    // The list collects over several calls, so it has to be emptied before the single class can be
    // checked alone.
    list.PurgeAll();
    single->GetPNList(&list);
    EXPECT_EQ(ListTexts(list), QStringList{QStringLiteral("PN 16")});
    // A null list is accepted and ignored.
    single->GetPNList(nullptr);

    // A span whose two ends are equal stops at the first class.
    list.PurgeAll();
    QString line = QStringLiteral("CDB_HydroThing::Pmax=d1000000\\1000000");
    span->SetKeyValue(line);
    span->GetPNList(&list);
    EXPECT_EQ(ListTexts(list), QStringList{QStringLiteral("PN 10")});

    // Below every class there is no PN; without "PN_TAB" neither.
    line = QStringLiteral("CDB_HydroThing::Pmax=0\\50000");
    // The upper pressure 50000 is below the lowest class of the table. The text is then empty and
    // the value -1, not 0.
    span->SetKeyValue(line);
    EXPECT_EQ(span->GetPN(), QString());
    EXPECT_EQ(span->GetPNValue(true), -1.0);
    // 1600000 gives PN 16 in db; here the table is missing, so the result is empty.
    auto* lone = Create<CDB_HydroThing>(copies, "CDB_HydroThing", "LONE");
    lone->SetPmax(1600000);
    EXPECT_TRUE(lone->GetPNIDPtr(true).IsEmpty());
}

// The numbers of the PN table taken once give the PN looking them up each time gives, for every
// pressure and either end; a scale of another table is not used.
TEST_F(ProductCatalogue, PNFromATakenScaleIsThePNLookedUp)
{
    auto* pn = dynamic_cast<CTable*>(db.Get(QStringLiteral("PN_TAB")).MP);
    ASSERT_TRUE(pn);
    // Taken once before the loops, while the plain GetPNIDPtr call looks into the table each time.
    const SPNScale scale = TakePNScale(pn);
    // With an empty scale the comparison below would prove nothing about the taken numbers.
    EXPECT_FALSE(scale.entries.empty());
    // Belongs to the root table and not to PN_TAB; passing it must lead to the ordinary lookup,
    // hence the same result.
    const SPNScale other = TakePNScale(dynamic_cast<CTable*>(db.GetpRootTable()));
    // Holds values on a class, just below one (599999), below and above all classes, and a
    // negative one. Combining each with each also covers a lower pressure above the upper one.
    const double pressures[] = {0, 50000, 599999, 600000, 1000000, 1600000, 2500000, 1e12, DBL_MAX, -1};
    for (const char* ID : {"BV_15", "BV_20", "BV_PNR"}) {
        CDB_KelProduct* p = Kel(ID);
        ASSERT_TRUE(p) << ID;
        for (double low : pressures) {
            for (double high : pressures) {
                p->SetPlow(low);
                p->SetPmax(high);
                for (bool highest : {true, false}) {
                    // All three are stored as copies, because a returned result only lasts until
                    // the next call.
                    const IDPTR looked = p->GetPNIDPtr(highest);
                    const IDPTR taken = p->GetPNIDPtr(highest, scale);
                    const IDPTR unused = p->GetPNIDPtr(highest, other);
                    EXPECT_EQ(taken.ID, looked.ID) << ID << " " << low << " " << high << " " << highest;
                    EXPECT_EQ(taken.MP, looked.MP) << ID << " " << low << " " << high << " " << highest;
                    EXPECT_EQ(unused.MP, looked.MP) << ID << " " << low << " " << high << " " << highest;
                }
            }
        }
    }
}

TEST_F(ProductCatalogue, PNRangeReferenceRules)
{
    auto* p = Create<CDB_HydroThing>(db, "CDB_HydroThing", "R");
    // Having no range at all is valid.
    EXPECT_TRUE(p->CrossCheck());
    // With false the ID replaces whatever is there; with true it is set only if there is none yet.
    p->SetPNRangeID(QStringLiteral("PN_TAB"), false); // a table, but not a rule table
    EXPECT_FALSE(p->CrossCheck());
    p->SetPNRangeID(QStringLiteral("PNR_6_16"), true);
    EXPECT_EQ(p->GetPNRangeID(), QStringLiteral("PN_TAB")) << "an existing reference is kept";
    p->SetPNRangeID(QString(), false);
    p->SetPNRangeID(QStringLiteral("PNR_6_16_AND_A_VERY_LONG_TAIL"), false);
    // Longer IDs are cut to 23 characters.
    EXPECT_EQ(p->GetPNRangeID(), QStringLiteral("PNR_6_16_AND_A_VERY_LON"));
    QString line = QStringLiteral("CDB_HydroThing::PNRange=PNR_6_16");
    EXPECT_TRUE(p->SetKeyValue(line));
    EXPECT_TRUE(p->CrossCheck());
    ASSERT_TRUE(p->GetPNRangeTable());
    // NO_ID is the written form of "no range" and clears the reference.
    line = QStringLiteral("CDB_HydroThing::PNRange=NO_ID");
    EXPECT_TRUE(p->SetKeyValue(line));
    EXPECT_FALSE(p->GetPNRangeTable());

    // A copy passes the range on only to a target without one.
    auto* target = Create<CDB_HydroThing>(db, "CDB_HydroThing", "T");
    // The water-carrying level alone: a valve copies itself only onto another valve.
    Kel("BV_PNR")->CDB_HydroThing::Copy(target);
    EXPECT_EQ(target->GetPNRangeID(), QStringLiteral("PNR_6_16"));
    auto* other = Create<CDB_HydroThing>(db, "CDB_HydroThing", "O");
    other->SetPNRangeID(QStringLiteral("PN_TAB"), true);
    Kel("BV_PNR")->CDB_HydroThing::Copy(other);
    EXPECT_EQ(other->GetPNRangeID(), QStringLiteral("PN_TAB"));
}

TEST_F(ProductCatalogue, ThingRecordsOfEveryVersion)
{
    // Version 1 keeps the flags a second time, as integers.
    CBinOStream v1;
    v1.WriteU8(1);
    PutCDataPart(v1);
    // In order: deleted, available, hidden, fixed and the two free integers.
    for (qint32 v : {1, 0, 1, 5, 6, 3})
        v1.WriteI32(v);
    auto* t = dynamic_cast<CDB_Thing*>(ReadRecord(copies, QStringLiteral("CDB_Thing"), v1.Data(), QStringLiteral("T1")));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->IsDeleted());
    // FreeInt1 is 6, so mode 1 is the one that counts for this product; the false comes from the
    // stored availability of 0.
    EXPECT_FALSE(t->IsAvailable(1));
    EXPECT_TRUE(t->IsHidden());
    EXPECT_EQ(t->GetFixed(), 5);
    EXPECT_EQ(t->GetFreeInt1(), 6u);
    EXPECT_EQ(t->GetFreeInt2(), 3u);

    // The versions just outside the valid 1 and 2. The body has the version 2 layout, so the
    // version byte is the only thing wrong.
    for (quint8 bad : {0, 3}) {
        CBinOStream b;
        b.WriteU8(bad);
        PutCDataPart(b);
        for (int i = 0; i < 3; ++i)
            b.WriteI32(0);
        EXPECT_FALSE(ReadRecord(copies, QStringLiteral("CDB_Thing"), b.Data(), QStringLiteral("BAD%1").arg(bad))) << bad;
    }

    // A version-1 water-carrying record ends after Tmin: Plow becomes Pmax.
    CBinOStream h1;
    h1.WriteU8(1);
    PutThingV2(h1, 0, 0, 0);
    // Pmax, Tmax, Tmin, in this order. The record has no lower pressure, so both ends become equal
    // and there is no span.
    WriteBinDouble(h1, 1000000);
    WriteBinDouble(h1, 110);
    WriteBinDouble(h1, -20);
    auto* h = dynamic_cast<CDB_HydroThing*>(ReadRecord(copies, QStringLiteral("CDB_HydroThing"), h1.Data(), QStringLiteral("H1")));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetPlow(), 1000000.0);
    EXPECT_EQ(h->GetPmax(), 1000000.0);
    EXPECT_EQ(h->GetTmax(), 110.0);
    EXPECT_EQ(h->GetTmin(), -20.0);
    EXPECT_FALSE(h->IsPNSpan());

    // Version 2 with a PN range that is read later; a truncated record fails.
    CBinOStream h2;
    h2.WriteU8(2);
    PutThingV2(h2, 1, 2, 0);
    // Pmax, Tmax, Tmin as in version 1, followed by the Plow that version 2 adds.
    for (double v : {1600000.0, 90.0, 0.0, 600000.0})
        WriteBinDouble(h2, v);
    h2.WriteU8(1);
    WriteBinString(h2, QStringLiteral("PNR_6_16"));
    h = dynamic_cast<CDB_HydroThing*>(ReadRecord(copies, QStringLiteral("CDB_HydroThing"), h2.Data(), QStringLiteral("H2")));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetPlow(), 600000.0);
    EXPECT_TRUE(h->IsPNSpan());
    EXPECT_EQ(h->GetPNRangeID(), QStringLiteral("PNR_6_16"));
    EXPECT_EQ(h->GetPN(), QStringLiteral("PN 10/PN 16/PN 6")) << "resolved in the catalogue";
    QByteArray cut = h2.Data();
    // Cuts into the range ID, the last field of the record, so the fields before it still read
    // normally.
    cut.chop(3);
    EXPECT_FALSE(ReadRecord(copies, QStringLiteral("CDB_HydroThing"), cut, QStringLiteral("H3")));
}

TEST_F(ProductCatalogue, ThingsRoundTripThroughTextAndBinary)
{
    auto* p = Create<CDB_HydroThing>(db, "CDB_HydroThing", "RT");
    p->SetHidden(true);
    p->SetFixed(1);
    // Makes the product special, which is why the check expects it in mode 1 and not in mode 0.
    p->SetFreeInt1(0x6);
    // Uses the top and the lowest bit, so a signed conversion or a lost leading digit would be
    // noticed.
    p->SetFreeInt2(0x80000001u);
    QString line = QStringLiteral("CDB_HydroThing::Pmax=d600000\\1600000");
    p->SetKeyValue(line);
    line = QStringLiteral("CDB_HydroThing::PNRange=PNR_6_16");
    p->SetKeyValue(line);
    p->SetTmax(DBL_MAX);
    // Needs 17 significant digits in the text to come back as exactly the same double.
    p->SetTmin(-12.345678901234567);
    // Shared by the text and the binary round trip, so both formats must preserve the same set of
    // values.
    auto check = [&](CData* c) {
        auto* q = dynamic_cast<CDB_HydroThing*>(c);
        ASSERT_TRUE(q);
        EXPECT_TRUE(q->IsHidden());
        EXPECT_TRUE(q->IsAvailable(1));
        EXPECT_FALSE(q->IsAvailable(0));
        EXPECT_EQ(q->GetFixed(), 1);
        EXPECT_EQ(q->GetFreeInt1(), 0x6u);
        EXPECT_EQ(q->GetFreeInt2(), 0x80000001u);
        EXPECT_EQ(q->GetPlow(), 600000.0);
        EXPECT_EQ(q->GetPmax(), 1600000.0);
        EXPECT_TRUE(q->IsPNSpan());
        EXPECT_EQ(q->GetPNRangeID(), QStringLiteral("PNR_6_16"));
        EXPECT_EQ(q->GetTmax(), DBL_MAX);
        EXPECT_EQ(q->GetTmin(), -12.345678901234567);
    };
    check(TextRoundTrip(*p, copies));
    // A fresh database, as copies already holds the object from the text round trip.
    CDataBase binary;
    check(BinaryRoundTrip(*p, binary));

    // The plain thing level is also written on its own, without the pressure and temperature
    // fields around it.
    auto* thing = Create<CDB_Thing>(db, "CDB_Thing", "TH");
    thing->SetDeleted(true);
    thing->SetFreeInt1(6);
    CDataBase more;
    auto* back = dynamic_cast<CDB_Thing*>(TextRoundTrip(*thing, more));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsDeleted());
    EXPECT_EQ(back->GetFreeInt1(), 6u);
}
