// The preferences, their record in its three versions, and the availability matrix.

#include "pressure_support.h"

#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/binstream.h"
#include "pressure/model/pmwqprefs.h"

namespace {
// A preferences record of the version: value 0, the redundancy text, 4 to 10, then 3 (from
// version 2) and 1, 2 (version 3).
QByteArray PrefsRecord(int version, const char* redundancy)
{
    CBinOStream out;
    out.WriteU8(quint8(version));
    out.WriteU8(1);
    WriteBinString(out, QString::fromLatin1(redundancy));
    // Values 4 to 10 alternate, starting with 1, so a reader that is one byte off ends up with a
    // different digit string.
    for (quint8 b : {1, 0, 1, 0, 1, 0, 1})
        out.WriteU8(b);
    // A version 1 record has no byte for value 3, so reading one has to leave that value as it
    // was.
    if (version >= 2)
        out.WriteU8(1);
    // Value 1 is off and value 2 on whatever the redundancy text says, so a version 3 record that
    // names the pumps shows which of the two the reader follows.
    if (version >= 3) {
        out.WriteU8(0);
        out.WriteU8(1);
    }
    return out.Data();
}

// Preference values 0 to 10 as a string of digits.
QString Values(const CPMWQPrefs& p)
{
    QString s;
    // The digit at position n is value n, so "00100000000" means that value 2 alone is on.
    for (int n = 0; n < CPMWQPrefs::ePrefCount; ++n)
        s += p.GetPrefValue(n) ? u'1' : u'0';
    return s;
}
} // namespace

TEST(CPMWQPrefs, RedundancyIDsMapToPreferencesOneAndTwo)
{
    CPMWQPrefs p;
    EXPECT_EQ(p.GetRedundancyID(), QStringLiteral("PM_REDDCY_NONE"));
    p.SetRedundancyID(QStringLiteral("PM_REDDCY_DROMEL"));
    EXPECT_EQ(Values(p), QStringLiteral("00100000000"));
    EXPECT_TRUE(p.IsRedundancy(QStringLiteral("PM_REDDCY_DROMEL")));
    p.SetRedundancyID(QString()); // null: nothing
    EXPECT_EQ(p.GetRedundancyID(), QStringLiteral("PM_REDDCY_DROMEL"));
    // Choosing the pumps also switches value 2 off. Both being on at once comes from SetPrefValue,
    // as in the next step.
    p.SetRedundancyID(QStringLiteral("PM_REDDCY_PUMPCOMP"));
    EXPECT_EQ(Values(p), QStringLiteral("01000000000"));
    p.SetPrefValue(CPMWQPrefs::ePrefRedundancyDromel, true);
    EXPECT_EQ(p.GetRedundancyID(), QStringLiteral("PM_REDDCY_PUMPCOMP")); // both: the pumps'
    // An unknown ID is not ignored like the null string: it switches both values off, which reads
    // back as no redundancy.
    p.SetRedundancyID(QStringLiteral("OTHER"));
    EXPECT_TRUE(p.IsRedundancy(QStringLiteral("PM_REDDCY_NONE")));
}

TEST(CPMWQPrefs, IndexOutsideTheElevenReadsZeroAndWritesNothing)
{
    CPMWQPrefs p;
    // -1 and 11 are the nearest indexes outside 0 to 10, where a bounds check that is off by one
    // would slip.
    for (int n : {-1, 11, 1000}) {
        p.SetPrefValue(n, true);
        p.SetPrefDisabled(n, true);
        EXPECT_FALSE(p.GetPrefValue(n));
        EXPECT_FALSE(p.IsPrefDisabled(n));
    }
    EXPECT_EQ(Values(p), QStringLiteral("00000000000"));
    p.SetPrefDisabled(10, true);
    CPMWQPrefs copy;
    // Set beforehand so that the copy has something to overwrite: value 3 must come back off, not
    // be merged with the source.
    copy.SetPrefValue(3, true);
    copy.CopyFrom(&p);
    EXPECT_TRUE(copy.IsPrefDisabled(10));
    EXPECT_FALSE(copy.GetPrefValue(3));
    copy.CopyFrom(nullptr);
    EXPECT_TRUE(copy.IsPrefDisabled(10));
}

TEST(CPMWQPrefs, ReadsEachVersionOfTheRecord)
{
    // In the second case value 0 is read as 1, the text turns 1 on and 2 off, 3 is read as 1 and 4
    // to 10 as 1010101, which gives "11011010101".
    const struct {
        int version;
        const char* redundancy;
        const char* before; // values before reading
        const char* after;
    } cases[] = {
        {3, "PM_REDDCY_PUMPCOMP", "00000000000", "10111010101"},
        {2, "PM_REDDCY_DROMEL", "00100000000", "11011010101"}, // the old text meant the pumps
        {2, "PM_REDDCY_NONE", "01100000000", "10011010101"},
        {1, "PM_REDDCY_PUMPCOMP", "00100000000", "11001010101"},
        {1, "SOMETHING", "00110000000", "10111010101"}, // 1, 2 and 3 left as they were
    };
    for (const auto& c : cases) {
        CPMWQPrefs p;
        for (int n = 0; n < 11; ++n)
            p.SetPrefValue(n, c.before[n] == '1');
        CBinIStream in(PrefsRecord(c.version, c.redundancy));
        ASSERT_TRUE(p.Read(in)) << c.version << c.redundancy;
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(Values(p), QString::fromLatin1(c.after)) << c.version << c.redundancy;
    }
    CPMWQPrefs p;
    for (int version : {0, 4}) {
        CBinIStream in(PrefsRecord(version, ""));
        EXPECT_FALSE(p.Read(in)) << version;
    }
    // The single-byte fields alone take 12 bytes in version 3, so 9 bytes end inside the record
    // and the read has to fail.
    CBinIStream shortRecord(PrefsRecord(3, "").left(9));
    EXPECT_FALSE(p.Read(shortRecord));
}

TEST(CPMWQPrefs, WritesVersionThreeInItsFieldOrder)
{
    CPMWQPrefs p;
    CBinIStream in(PrefsRecord(3, ""));
    ASSERT_TRUE(p.Read(in));
    p.SetPrefDisabled(4, true); // not stored
    CBinOStream out;
    p.Write(out);
    // The comparison is byte for byte, so a stored disabled flag, another version number or a
    // changed field order would fail it.
    EXPECT_EQ(out.Data(), PrefsRecord(3, ""));
}

TEST(CPMWQPrefsValidation, RowsCombinationsAndEntries)
{
    RegisterProjectClasses();
    CDataBase db;
    ASSERT_TRUE(db.Init());
    IDPTR membrane, primary, pump, other;
    ASSERT_TRUE(db.CreateObject(membrane, QStringLiteral("CDB_Vessel"), QStringLiteral("V1")));
    ASSERT_TRUE(db.CreateObject(primary, QStringLiteral("CDB_Vessel"), QStringLiteral("V2")));
    ASSERT_TRUE(db.CreateObject(pump, QStringLiteral("CDB_Dromel"), QStringLiteral("D")));
    ASSERT_TRUE(db.CreateObject(other, QStringLiteral("CTable"), QStringLiteral("T")));
    // The two vessels share a class and differ in type ID, and just the first gets a row: the row
    // follows from the type.
    static_cast<CDB_Vessel*>(membrane.MP)->SetTypeID(QStringLiteral("VSSLTYPE_ORVATOMEMBR"));
    static_cast<CDB_Vessel*>(primary.MP)->SetTypeID(QStringLiteral("VSSLTYPE_PRIM"));
    static_cast<CDB_Dromel*>(pump.MP)->SetTypeID(QStringLiteral("DROMELTYPE_MELTIRO_MQ"));
    CPMWQPrefsValidation v;
    EXPECT_EQ(v.GetRowIndex(membrane.MP), 6);
    EXPECT_EQ(v.GetRowIndex(pump.MP), 2);
    for (const IDPTR* none : {&primary, &other})
        EXPECT_EQ(v.GetRowIndex(none->MP), -1);
    EXPECT_EQ(v.GetRowIndex(nullptr), -1);
    // A product without a row has index -1, so the write is dropped and the entry reads false.
    v.SetEntry(primary.MP, 0, 3, true);
    EXPECT_FALSE(v.GetEntry(primary.MP, 0, 3));
    // Written through the product and read back through row 6: both forms reach the same entry.
    v.SetEntry(membrane.MP, 0, 3, true);
    EXPECT_TRUE(v.GetEntry(6, 0, 3));

    EXPECT_FALSE(v.IsCombinationPossible(2));
    // One entry in a single row is enough to make type 2 possible. It sits in combination 3, so
    // the type number is not the combination index.
    v.SetEntry(0, 3, CPMWQPrefs::ePrefCombinedFunctions, true);
    EXPECT_TRUE(v.IsEntrySet(0, 3));
    EXPECT_TRUE(v.IsCombinationPossible(2));
    EXPECT_FALSE(v.IsCombinationPossible(64)); // unmapped type
    v.SetEntry(0, 6, 1, true); // no combination 6
    EXPECT_FALSE(v.IsEntrySet(0, 6));

    // One call fills preference 9 in all six combinations of row 1 and raises the set flag of
    // each.
    v.SetForAllCombinations(1, 9, true);
    for (int combination : {0, 1, 2, 3, 4, 5})
        EXPECT_TRUE(v.GetEntry(1, combination, 9) && v.IsEntrySet(1, combination)) << combination;

    // Combination 1 of row 2 now counts as combined, so marking preference 7 passes over it but
    // still reaches combination 5.
    v.SetEntry(2, 1, CPMWQPrefs::ePrefCombinedFunctions, true);
    v.MarkWhereNotCombined(2, 7);
    EXPECT_FALSE(v.GetEntry(2, 0, 7)); // the first combination is never marked
    EXPECT_FALSE(v.GetEntry(2, 1, 7)); // combined
    EXPECT_TRUE(v.GetEntry(2, 5, 7));
    EXPECT_FALSE(v.IsEntrySet(2, 5)); // marking leaves the set flag

    CPMWQPrefsValidation copy;
    copy.CopyMatrixFrom(&v);
    EXPECT_TRUE(copy.IsCombinationPossible(2));
    copy.CopyMatrixFrom(nullptr);
    EXPECT_TRUE(copy.GetEntry(1, 4, 9));
    // The reset also has to clear the combined-functions entry taken over by the copy, or type 2
    // would stay possible.
    copy.ResetMatrix();
    for (int row = 0; row < 7; ++row)
        for (int combination : {0, 1, 2, 3, 4, 5})
            EXPECT_FALSE(copy.IsEntrySet(row, combination));
    for (int type : {2, 4, 8, 16, 32})
        EXPECT_FALSE(copy.IsCombinationPossible(type));
}
