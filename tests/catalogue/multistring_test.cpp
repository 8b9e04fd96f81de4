/*
 * Checks the catalogue's indexed text lists: how they are read from text bodies and binary
 * records, searched by key, edited and written back. Text input goes through ReadObjects as "new:"
 * entries, binary input through ReadRecord as bytes put together by MultiRecord and OrderedRecord,
 * which makes old versions and damaged records possible. The resulting objects are then fetched
 * from a CDataBase and compared as maps from index to text. Where a loop reads the same object
 * repeatedly, each round gets a fresh database, so nothing from an earlier round can answer for
 * it.
 */
#include "catalogue/multistring.h"
#include "catalogue_support.h"
#include "core/units.h"

#include <map>

namespace {
using Texts = std::map<int, QString>;

class MultiStrings : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatalogueClasses(); }

    // Gives null both for an unknown ID and for an object that is not a T, so one ASSERT_TRUE on
    // the result checks existence and class.
    template <typename T = CDB_MultiString>
    T* Get(const QString& ID)
    {
        return dynamic_cast<T*>(db.Get(ID).MP);
    }

    // className has to name T or a class derived from it, since the texts are set through the cast
    // pointer. The object stays in db after the local reference is gone, so the plain pointer can
    // be used for the rest of the test.
    template <typename T = CDB_MultiString>
    T* Create(const QString& className, const QString& ID, const Texts& texts = {})
    {
        IDPTR ref;
        if (!db.CreateObject(ref, className, ID))
            return nullptr;
        auto* p = dynamic_cast<T*>(ref.MP);
        for (const auto& [i, t] : texts)
            p->SetString(i, t);
        return p;
    }

    CDataBase db;
};

// A multi-string record: version, CData part, count, entries with or without index.
QByteArray MultiRecord(quint8 version, const Texts& texts, bool withIndex)
{
    CBinOStream out;
    out.WriteU8(version);
    PutCDataPart(out);
    out.WriteI32(qint32(texts.size()));
    // The map runs in ascending index order. Without indexes only that order is left in the
    // record, and a reader can do no more than count from 0.
    for (const auto& [i, t] : texts) {
        if (withIndex)
            out.WriteI32(i);
        WriteBinString(out, t);
    }
    return out.TakeData();
}

// The version argument is that of the outer record only; the multi-string inside is a complete
// version 2 record with its own version byte. The order follows as the last four bytes.
QByteArray OrderedRecord(const Texts& texts, qint32 order, quint8 version = 1)
{
    CBinOStream out;
    out.WriteU8(version);
    out.WriteBytes(MultiRecord(2, texts, true));
    out.WriteI32(order);
    return out.TakeData();
}
} // namespace

TEST_F(MultiStrings, TextBodyGivesIndexesInOrderAndReplacesTheMap)
{
    // Each quoted line takes the next index from 0. The empty text counts as an entry, and the
    // double blank inside "one  1" must survive.
    ReadObjects(db, QStringLiteral("new:CDB_MultiString(MS)\n{\n\"zero\"\n\"one  1\"\n\"\"\n}\n"));
    auto* ms = Get(QStringLiteral("MS"));
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->GetStrings(), (Texts{{0, "zero"}, {1, "one  1"}, {2, ""}}));

    // Index 7 is there to be lost: ReadText on a filled object has to drop the old texts, not
    // merge the new ones into them.
    ms->SetString(7, QStringLiteral("seven"));
    CBinIStream in = Utf16Stream(QStringLiteral("{\n\"again\"\n}\n"));
    int counter = 0;
    ms->ReadText(in, counter);
    EXPECT_EQ(ms->GetStrings(), (Texts{{0, "again"}}));
}

TEST_F(MultiStrings, BodiesOverTheLimitAreReadToTheirClosingLine)
{
    QString many = QStringLiteral("new:CDB_MultiString(MANY)\n{\n");
    // Five texts more than the 100 that are kept. The reader still has to consume t100 to t104 and
    // the closing brace, or the entries that follow would be read from the middle of this body.
    for (int i = 0; i < 105; ++i)
        many += QStringLiteral("\"t%1\"\n").arg(i);
    // CDB_Doc keeps four texts, so "e" is dropped, but the inner body must still be read to its
    // brace for the 12 after it to arrive as the order.
    many += QStringLiteral("}\nnew:CDB_Doc(DOC)\n{\n{\n\"a\"\n\"b.pdf\"\n\"1\"\n\"d\"\n\"e\"\n}\n12\n}\n"
                           "new:CDB_MultiString(AFTER)\n{\n\"after\"\n}\n");
    WarningCapture warnings;
    ReadObjects(db, many);
    ASSERT_TRUE(Get(QStringLiteral("MANY")));
    EXPECT_EQ(Get(QStringLiteral("MANY"))->GetCount(), 100);
    EXPECT_EQ(Get(QStringLiteral("MANY"))->GetString(99), QStringLiteral("t99"));
    auto* doc = Get<CDB_Doc>(QStringLiteral("DOC"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetStrings(), (Texts{{0, "a"}, {1, "b.pdf"}, {2, "1"}, {3, "d"}}));
    EXPECT_EQ(doc->GetOrder(), 12);
    ASSERT_TRUE(Get(QStringLiteral("AFTER")));
    EXPECT_EQ(Get(QStringLiteral("AFTER"))->GetString(0), QStringLiteral("after"));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("more than 100 texts")));
}

TEST_F(MultiStrings, ExtendedBodiesTakeTheirIndexesFromConstants)
{
    // The constants put the texts at 10 and 3, whatever the order of the lines. A name without a
    // constant (idx_c) adds nothing, and the last line, which has no text, leaves "three" at index
    // 3 as it was.
    ReadObjects(db, QStringLiteral("##idx_a=3\n##idx_b=10\n"
                                   "new:CDB_MultiStringExt(EXT)\n{\n"
                                   "#idx_b\"ten  10\"\n"
                                   "#idx_a \"three\"\n"
                                   "#idx_c\"unknown\"\n"
                                   "#idx_a\n"
                                   "}\n"));
    auto* ext = Get<CDB_MultiStringExt>(QStringLiteral("EXT"));
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->GetStrings(), (Texts{{3, "three"}, {10, "ten  10"}}));
}

TEST_F(MultiStrings, OrderLinesAndDocumentationBodies)
{
    // The order is the leading number of the line: "-3x" stops at the x and gives -3, a plus sign
    // is accepted, and a line without a number gives 0.
    struct Case {
        const char* line;
        int order;
    } cases[] = {{"12", 12}, {"-3x", -3}, {"abc", 0}, {"+7", 7}};
    for (const Case& c : cases) {
        CDataBase local;
        ReadObjects(local, QStringLiteral("new:CDB_MultiStringOrdered(O)\n{\n{\n\"a\"\n}\n%1\n}\n").arg(QString::fromLatin1(c.line)));
        auto* o = dynamic_cast<CDB_MultiStringOrdered*>(local.Get(QStringLiteral("O")).MP);
        ASSERT_TRUE(o) << c.line;
        EXPECT_EQ(o->GetOrderKey(), c.order) << c.line;
        EXPECT_EQ(o->GetString(0), QStringLiteral("a"));
    }

    // Documentation texts lose their last character and every quote; "++" numbers the entries.
    ReadObjects(db, QStringLiteral("new:CTable(DOC_TAB)\n{\n\"Docs\"\n}\n"
                                   "new:CDB_Doc(DOC_A)->DOC_TAB\n{\n{\n\"Data sheet\"\n\"sheet_a.pdf\"\n}\n++\n}\n"
                                   "new:CDB_Doc(DOC_B)->DOC_TAB\n{\n{\n\"Manual\"\n\"ma\"nual.pdf\"x\n}\n++\n}\n"));
    // In DOC_B the line "ma"nual.pdf"x first loses the x and then its three quotes, which leaves
    // manual.pdf. For an ordinary line the lost last character is just the closing quote.
    auto* a = Get<CDB_Doc>(QStringLiteral("DOC_A"));
    auto* b = Get<CDB_Doc>(QStringLiteral("DOC_B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetStrings(), (Texts{{0, "Data sheet"}, {1, "sheet_a.pdf"}}));
    // The two documents share DOC_TAB, and the second "++" continues from the first: 2, then 3.
    EXPECT_EQ(a->GetOrderKey(), 2);
    EXPECT_EQ(b->GetString(1), QStringLiteral("manual.pdf"));
    EXPECT_EQ(b->GetOrderKey(), 3);
}

TEST_F(MultiStrings, RecordsOfBothVersions)
{
    const Texts stored{{2, "two"}, {5, "five"}, {9, "nine"}};
    // What a version number means depends on the class. CDB_MultiString and CDB_DefaultUnits store
    // indexes from version 2 on, so in version 1 the texts of 2, 5 and 9 come back as 0, 1 and 2.
    // CDB_MultiStringExt has its indexes in version 1 already.
    struct Case {
        const char* className;
        quint8 version;
        bool withIndex;
        Texts expected;
    } cases[] = {
        {"CDB_MultiString", 2, true, stored},
        {"CDB_DefaultUnits", 2, true, stored},
        {"CDB_MultiString", 1, false, {{0, "two"}, {1, "five"}, {2, "nine"}}},
        {"CDB_DefaultUnits", 1, false, {{0, "two"}, {1, "five"}, {2, "nine"}}},
        {"CDB_MultiStringExt", 1, true, stored},
    };
    for (const Case& c : cases) {
        CDataBase local;
        auto* p = dynamic_cast<CDB_MultiString*>(
            ReadRecord(local, QString::fromLatin1(c.className), MultiRecord(c.version, stored, c.withIndex)));
        ASSERT_TRUE(p) << c.className << " " << int(c.version);
        EXPECT_EQ(p->GetStrings(), c.expected) << c.className << " " << int(c.version);
    }
    // Version 1 of an ordered multi-string wraps a version 1 multi-string record without indexes.
    CBinOStream out;
    // Put together by hand because OrderedRecord always wraps a version 2 record. The reader must
    // take the inner layout from the inner version byte and still find the order, 4, right behind
    // the last text.
    out.WriteU8(1);
    out.WriteBytes(MultiRecord(1, stored, false));
    out.WriteI32(4);
    CDataBase local;
    auto* o = dynamic_cast<CDB_MultiStringOrdered*>(ReadRecord(local, QStringLiteral("CDB_MultiStringOrdered"), out.Data()));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetStrings(), (Texts{{0, "two"}, {1, "five"}, {2, "nine"}}));
    EXPECT_EQ(o->GetOrderKey(), 4);
}

TEST_F(MultiStrings, BadRecordsFail)
{
    // Writes exactly one entry whatever count it announces, so each count other than 1 contradicts
    // the data. MultiRecord can't do this, as it takes the count from its map.
    auto withCount = [](qint32 count) {
        CBinOStream out;
        out.WriteU8(2);
        PutCDataPart(out);
        out.WriteI32(count);
        out.WriteI32(0);
        WriteBinString(out, QStringLiteral("x"));
        return out.TakeData();
    };
    // Each record has a single defect, so a failure points to one check in the reader. The last
    // case loses one byte and so ends with three of the four bytes of the order.
    struct Case {
        const char* what;
        const char* className;
        QByteArray bytes;
    } cases[] = {
        {"version 3", "CDB_MultiString", MultiRecord(3, {{0, "a"}}, true)},
        {"version 0", "CDB_MultiString", MultiRecord(0, {{0, "a"}}, true)},
        {"negative count", "CDB_MultiString", withCount(-1)},
        {"count beyond the data", "CDB_MultiString", withCount(0x10000000)},
        {"two entries, one there", "CDB_MultiString", withCount(2)},
        {"text of 10000", "CDB_MultiString", MultiRecord(2, {{0, QString(10000, u'x')}}, true)},
        {"ordered version 2", "CDB_MultiStringOrdered", OrderedRecord({{0, "a"}}, 1, 2)},
        {"ordered without order", "CDB_Doc", OrderedRecord({{0, "a"}}, 1).chopped(1)},
    };
    for (const Case& c : cases) {
        CDataBase local;
        // A failed read shows as a null result; a partly filled object must not come back.
        EXPECT_EQ(ReadRecord(local, QString::fromLatin1(c.className), c.bytes), nullptr) << c.what;
    }
}

TEST_F(MultiStrings, DocumentNamesKeepTheirStoredFormAndGetThePlaceholderToOpen)
{
    struct Case {
        const char* stored;
        const char* toOpen;
    } cases[] = {
        {"a.pdf", "a???.pdf"},
        {".pdf", ".pdf"},
        {"sheet???.pdf", "sheet???.pdf"}, // written after an earlier read by older versions
        {"notes.PDF", "notes.PDF"},
        {"x.pdf.pdf", "x.pdf???.pdf"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CDataBase local;
        auto* doc = dynamic_cast<CDB_Doc*>(ReadRecord(
            local, QStringLiteral("CDB_Doc"), OrderedRecord({{0, "Data sheet"}, {1, QString::fromLatin1(c.stored)}}, 3)));
        ASSERT_TRUE(doc) << c.stored;
        // GetString must still give the stored name; the placeholder appears only in the result of
        // GetFileNameToOpen.
        EXPECT_EQ(doc->GetString(1), QString::fromLatin1(c.stored));
        EXPECT_EQ(doc->GetFileNameToOpen(), QString::fromLatin1(c.toOpen)) << c.stored;
        // Read, save and read again keeps the name as it was.
        CDataBase again;
        auto* back = dynamic_cast<CDB_Doc*>(BinaryRoundTrip(*doc, again));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetString(1), QString::fromLatin1(c.stored));
        EXPECT_EQ(back->GetOrderKey(), 3);
    }
}

TEST_F(MultiStrings, FindStringAndIsTrue)
{
    // The order matters: FindString returns the first text that contains the key, so "TEMP" stops
    // at PHYS_DIFFTEMP in index 0, while "PHYS_TEMP" does not occur there and reaches index 1.
    auto* ms = Create(QStringLiteral("CDB_MultiString"), QStringLiteral("MS"),
                      {{0, "PHYS_DIFFTEMP=K"},
                       {1, "PHYS_TEMP=  \u00B0C"},
                       {2, "SWITCH_A : TRUE"},
                       {3, "NOSEPARATOR"},
                       {4, "tRuE"},
                       {5, "true "},
                       {6, "KEY;a=b"}});
    // With strip set, the result is what follows the first separator, without the blanks around
    // it: "KEY;a=b" is cut at the semicolon and keeps "a=b". A text without separator is returned
    // whole. The search is case-sensitive, and a key not found gives an empty string.
    struct Case {
        const char* key;
        bool strip;
        QString expected;
    } cases[] = {
        {"PHYS_TEMP", true, QStringLiteral("\u00B0C")},
        {"PHYS_TEMP", false, QStringLiteral("PHYS_TEMP=  \u00B0C")},
        {"TEMP", false, QStringLiteral("PHYS_DIFFTEMP=K")},
        {"SWITCH_A", true, QStringLiteral("TRUE")},
        {"NOSEP", true, QStringLiteral("NOSEPARATOR")},
        {"KEY", true, QStringLiteral("a=b")},
        {"phys_temp", true, QString()},
        {"ABSENT", true, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ms->FindString(QString::fromLatin1(c.key), c.strip), c.expected) << c.key;

    // Upper and lower case don't matter here, but the whole text must be the word: "SWITCH_A :
    // TRUE" at index 2 is not true, and neither is the absent index 42.
    EXPECT_TRUE(ms->IsTrue(4));
    EXPECT_FALSE(ms->IsTrue(5)); // a trailing blank makes another word
    EXPECT_FALSE(ms->IsTrue(2));
    EXPECT_FALSE(ms->IsTrue(42));

    // From here on GetString gives the translation for a text that is an entry of this table.
    ScopedIdsTab ids({{"IDS_ON", "True"}});
    ms->SetString(8, QStringLiteral("IDS_ON"));
    EXPECT_EQ(ms->GetString(8), QStringLiteral("True"));
    EXPECT_TRUE(ms->IsTrue(8)); // the translation is what counts
    EXPECT_EQ(ms->GetString(99), QString());
}

TEST_F(MultiStrings, FindSwitchMatchesTheWholeKeyBeforeTheSeparator)
{
    // "PICv Used" and "Hub Price Used" come first: they contain the later keys but do not name them.
    auto* ms = Create(QStringLiteral("CDB_MultiString"), QStringLiteral("SWITCHES"),
                      {{0, "PICv Used=true"},
                       {1, "Cv Used=false"},
                       {2, "Hub Price Used : TRUE"},
                       {3, "Price Used;\tyes"},
                       {4, "  LocPrefix =  LOC-"},
                       {5, "Hub Used"},
                       {6, "Cv Family,Standard"}});
    // Unlike FindString, a part of a key is no match, so "Used" finds nothing, and a text without
    // separator gives an empty result instead of itself. Blanks before the key and blanks or tabs
    // around the value are dropped, and the comma counts as a separator too.
    const struct {
        const char* key;
        QString expected;
    } cases[] = {
        {"Cv Used", QStringLiteral("false")}, {"PICv Used", QStringLiteral("true")},
        {"Price Used", QStringLiteral("yes")}, {"Hub Price Used", QStringLiteral("TRUE")},
        {"LocPrefix", QStringLiteral("LOC-")}, {"Hub Used", QString()}, // no separator
        {"Cv Family", QStringLiteral("Standard")}, {"cv used", QString()}, {"Used", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ms->FindSwitch(QString::fromLatin1(c.key)), c.expected) << c.key;
}

TEST_F(MultiStrings, DefaultUnitsFindTheirUnitsAndSurviveMisspeltOnes)
{
    CreateUnitDB();
    // The blanks around "=" and after "m H2O" must not prevent the match. The expected indexes
    // depend on the units that CreateUnitDB sets up, so it has to run before the lookups.
    auto* units = Create<CDB_DefaultUnits>(QStringLiteral("CDB_DefaultUnits"), QStringLiteral("DEF_UNITS"),
                                           {{0, "PHYS_PRESSURE=m H2O  "},
                                            {1, "PHYS_DIFFTEMP = K"},
                                            {2, "PHYS_TEMP=\u00B0F"},
                                            {3, "PHYS_FLOW=litre per fortnight"}});
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_PRESSURE), 4);
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_DIFFTEMP), 3);
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_TEMP), 1);
    // Index 0 is the fallback for a type without an entry as well as for type numbers that don't
    // fit, such as -1, and none of these may fail.
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_POWER), 0); // no entry
    EXPECT_EQ(units->GetDefaultUnitIndex(-1), 0);
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_COUNT), 0);

    // The same misspelt unit is looked up twice but must be reported once; both lookups fall back
    // to index 0.
    WarningCapture warnings;
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_FLOW), 0);
    EXPECT_EQ(units->GetDefaultUnitIndex(PHYS_FLOW), 0);
    ASSERT_EQ(warnings.Get().size(), 1);
    EXPECT_EQ(warnings.Get().first(),
              QStringLiteral("Unit dimension : litre per fortnight for type PHYS_FLOW in localDB.txt is not correctly written."));
}

TEST_F(MultiStrings, EveryKindReadsBackFromTextAndBinary)
{
    // Index 2 is left out on purpose, and the quotes inside a text must survive the quoting of the
    // text form.
    const Texts plain{{0, "zero"}, {1, "one  \"quoted\""}, {3, "three after a gap"}};
    auto* ms = Create(QStringLiteral("CDB_MultiString"), QStringLiteral("MS"), plain);
    auto* units = Create(QStringLiteral("CDB_DefaultUnits"), QStringLiteral("UNITS"), {{0, "PHYS_PRESSURE=kPa"}});
    // The negative and widely spaced indexes must survive in both forms, which works in text only
    // if the indexes are written along with the texts.
    auto* ext = Create<CDB_MultiStringExt>(QStringLiteral("CDB_MultiStringExt"), QStringLiteral("EXT"),
                                           {{-4, "minus four"}, {7, "seven"}, {250, "far"}});
    auto* ord = Create<CDB_MultiStringOrdered>(QStringLiteral("CDB_MultiStringOrdered"), QStringLiteral("ORD"),
                                               {{0, "a"}, {1, "b"}});
    ord->SetOrder(-8);
    auto* doc = Create<CDB_Doc>(QStringLiteral("CDB_Doc"), QStringLiteral("DOC"),
                                {{0, "Data sheet"}, {1, "sheet.pdf"}, {2, "1"}, {3, "last"}});
    doc->SetOrder(5);
    // A list without texts has to come back as an existing, empty object.
    auto* none = Create(QStringLiteral("CDB_MultiString"), QStringLiteral("NONE"));

    for (int binary = 0; binary < 2; ++binary) {
        SCOPED_TRACE(binary ? "binary" : "text");
        CDataBase target;
        auto back = [&](const CData* p) { return binary ? BinaryRoundTrip(*p, target) : TextRoundTrip(*p, target); };
        // ms is not in this list because its gap keeps the maps from being equal after the text
        // form; it is compared separately below.
        const CDB_MultiString* originals[] = {units, ext, ord, doc, none};
        for (const CDB_MultiString* p : originals) {
            auto* b = dynamic_cast<CDB_MultiString*>(back(p));
            ASSERT_TRUE(b) << qPrintable(p->GetID());
            EXPECT_EQ(b->GetClassName(), p->GetClassName());
            EXPECT_EQ(b->GetStrings(), p->GetStrings()) << qPrintable(p->GetID());
            EXPECT_EQ(b->GetOrderKey(), p->GetOrderKey());
        }
        auto* m = dynamic_cast<CDB_MultiString*>(back(ms));
        ASSERT_TRUE(m);
        // A plain text body has no indexes, so the gap at 2 can only be kept as an empty text.
        // GetString gives an empty string for that as well as for an absent index, so the
        // comparison by index holds in both forms; index 4 checks that nothing was added at the
        // end.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m->GetString(i), ms->GetString(i)) << i;
        // The binary record stores the indexes, so here the gap itself must come back and the maps
        // must be equal.
        if (binary) {
            EXPECT_EQ(m->GetStrings(), plain);
        }
    }
}

TEST_F(MultiStrings, ReplaceStringStoresAndMarksOnlyADifferentText)
{
    CDB_MultiString* p = Create("CDB_MultiString", "M", {{0, "Name"}});
    // The cases build on each other. Index 3 is absent at first, which counts as equal to an empty
    // text; then "x" is stored there, and the same "x" again changes nothing. "Name" and "name"
    // are different texts.
    struct Case {
        int index;
        QString text;
        bool changes;
    } cases[] = {
        {0, "Name", false}, {0, "name", true}, {3, "", false}, {3, "x", true}, {3, "x", false},
    };
    for (const Case& c : cases) {
        // Clears the mark left by the case before; otherwise one real change would make the later
        // cases look changed too.
        db.ResetChanged();
        p->ReplaceString(c.index, c.text);
        EXPECT_EQ(db.IsChanged(), c.changes) << c.index << " " << qPrintable(c.text);
        EXPECT_EQ(p->GetString(c.index), c.text);
    }
    EXPECT_EQ(p->GetCount(), 2); // an empty text for an absent index is not stored
}
