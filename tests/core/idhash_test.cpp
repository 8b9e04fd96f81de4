// The hash of a database's IDs answers every lookup as the index does, also once the database
// has changed under it.

#include "core/database.h"
#include "core/idhash.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(IDHashTest, AnswersAsTheIndexBeforeAndAfterChanges)
{
    CDataBase db;
    CDataBase other;
    const QString longest(kMaxIDLength, QLatin1Char('X'));
    for (const QString& id : {QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("ABC_DEF"), QStringLiteral("PUMP_1"),
                              QStringLiteral("ZZ_GONE"), longest}) {
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CData"), id)) << qPrintable(id);
    }
    IDPTR elsewhere;
    ASSERT_TRUE(other.CreateObject(elsewhere, QStringLiteral("CData"), QStringLiteral("ONLY_OTHER")));

    struct Case {
        QString id;
        bool found; // in db as first built
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral(""), false},
        {QStringLiteral("A"), true},
        {QStringLiteral("AB"), true},
        {QStringLiteral("ABC"), false},         // a prefix of a stored ID
        {QStringLiteral("ABC_DEF"), true},
        {QStringLiteral("abc_def"), false},     // IDs keep their case
        {QStringLiteral("ABC_DEFG"), false},    // a stored ID is a prefix of it
        {longest, true},
        {longest + u'Y', true},                 // only 23 units are compared
        {QString(kMaxIDLength - 1, QLatin1Char('X')), false},
        {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), true}, // a zero unit ends an ID
        {QString(QChar(0)), false},
        {QStringLiteral("PUMP_2"), false},
        {QStringLiteral("ZZ_GONE"), true},
        {QStringLiteral("NEW_1"), false},
        {QStringLiteral("ONLY_OTHER"), false},  // in the other database only
    };
    const auto checkAll = [&](const char* when, bool firstState) {
        for (const Case& c : cases) {
            const IDPTR& viaIndex = db.Get(c.id);
            EXPECT_EQ(&LookUpID(&db, c.id), &viaIndex) << when << ": " << qPrintable(c.id);
            if (firstState)
                EXPECT_EQ(viaIndex.MP != nullptr, c.found) << when << ": " << qPrintable(c.id);
        }
        EXPECT_EQ(LookUpID(nullptr, QStringLiteral("A")).MP, nullptr) << when;
        EXPECT_EQ(LookUpID(&other, QStringLiteral("ONLY_OTHER")).MP, elsewhere.MP) << when;
    };

    checkAll("without a hash", true);
    {
        const CScopedIDHash hash(db);
        checkAll("through the hash", true);
        {
            // A scope for another database answers only for that one.
            const CScopedIDHash inner(other);
            checkAll("under a scope for another database", true);
        }
        // The database changes under the hash: a new object and a removed one.
        IDPTR added;
        ASSERT_TRUE(db.CreateObject(added, QStringLiteral("CData"), QStringLiteral("NEW_1")));
        IDPTR gone = db.Get(QStringLiteral("ZZ_GONE"));
        ASSERT_TRUE(db.DeleteObject(gone, true));
        checkAll("after changes", false);
        EXPECT_EQ(LookUpID(&db, QStringLiteral("NEW_1")).MP, added.MP);
        EXPECT_EQ(LookUpID(&db, QStringLiteral("ZZ_GONE")).MP, nullptr);
    }
    checkAll("after the scope", false);
}

} // namespace
