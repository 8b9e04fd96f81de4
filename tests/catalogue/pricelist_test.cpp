// Currency entries, the price list with its skipped source lines, and text maps.

#include "core/test_support.h"
#include "catalogue_support.h"

#include "catalogue/pricelist.h"

#include <gtest/gtest.h>


namespace {

const char* kPriceSource = "new:CDB_PriceList(PRICE_LIST)->\n"
                           "{\n"
                           "  12 345-67 \\ 12.50\n"     // line 3
                           "  4711\t\\\t3.25   // comment\n" // line 4: tabs around the separator
                           "  ABC-9 \\ 0\n"              // line 5: no price
                           "  99\\-4\n"                  // line 6: negative price
                           "  no separator 17\n"         // line 7
                           "  --- \\ 5\n"                // line 8: no letters or digits
                           "  12-34567 \\ 99\n"          // line 9: the same number again
                           "  ABC9 \\ 7.5xyz\n"          // line 10
                           "}\n"
                           "END\n";

} // namespace

TEST(Currency, TextBodyAndRoundTrips)
{
    CDataBase db;
    // The returned END is the line that follows the last object. 978.9abc checks that the number
    // is read up to the first character that is no digit.
    EXPECT_EQ(ReadObjects(db, "new:CDB_Currency(CUR_EUR)->\n{\n\"EUR \"\n\"\"\n\"IDS_EURO\"\n978.9abc\n}\nEND\n"),
              QStringLiteral("END"));
    auto* cur = dynamic_cast<CDB_Currency*>(db.Get("CUR_EUR").MP);
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->GetDisplayText(), QStringLiteral("EUR "));
    EXPECT_EQ(cur->GetSecondText(), QString());
    EXPECT_EQ(cur->GetRawName(), QStringLiteral("IDS_EURO"));
    EXPECT_EQ(cur->GetName(), QStringLiteral("IDS_EURO")); // no translation loaded
    EXPECT_EQ(cur->GetNumber(), 978);

    CDataBase textDb, binDb;
    for (CDB_Currency* copy : {TextRoundTrip<CDB_Currency>(*cur, textDb), BinaryRoundTrip<CDB_Currency>(*cur, binDb)}) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetDisplayText(), cur->GetDisplayText());
        EXPECT_EQ(copy->GetSecondText(), cur->GetSecondText());
        EXPECT_EQ(copy->GetRawName(), cur->GetRawName());
        EXPECT_EQ(copy->GetNumber(), 978);
    }

    QByteArray bytes = RecordOf(*cur);
    // The record starts with its version byte; with 2 there Read must refuse it.
    bytes[0] = 2;
    CBinIStream in(bytes);
    EXPECT_FALSE(binDb.Get("CUR_EUR").MP->Read(in));
}

TEST(PriceList, SourceLinesSkippedAndReported)
{
    CDataBase db;
    CReadReport report(QStringLiteral("DATA/PriceDB.txt"));
    EXPECT_EQ(ReadObjects(db, kPriceSource, &report), QStringLiteral("END"));
    auto* list = dynamic_cast<CDB_PriceList*>(db.Get("PRICE_LIST").MP);
    ASSERT_TRUE(list);

    EXPECT_EQ(list->GetCount(), 3);
    // Blanks and hyphens drop out of the number asked for as they did from the one stored, so this
    // finds 1234567.
    EXPECT_DOUBLE_EQ(list->GetPrice(QStringLiteral("  12 345-67  ")), 12.5);
    EXPECT_DOUBLE_EQ(list->GetPrice(QStringLiteral("1234567")), 12.5); // the first price stays
    EXPECT_DOUBLE_EQ(list->GetPrice(QStringLiteral("4711")), 3.25);
    EXPECT_DOUBLE_EQ(list->GetPrice(QStringLiteral("ABC9")), 7.5);
    EXPECT_EQ(list->GetPrice(QStringLiteral("ABC-9")), 7.5); // the lookup normalises too
    // GetPrice answers 0 for an article it does not hold, so a stored price of 0 could not be told
    // from a missing one.
    EXPECT_EQ(list->GetPrice(QStringLiteral("99")), 0.0);
    EXPECT_EQ(list->GetPrice(QString()), 0.0);

    const QStringList expected = {
        "DATA/PriceDB.txt:5: Error when reading price list in line 5 - Price is not correct",
        "DATA/PriceDB.txt:6: Error when reading price list in line 6 - Price is not correct",
        "DATA/PriceDB.txt:7: Error when reading price list in line 7 - Price is not correct",
        "DATA/PriceDB.txt:8: Error when reading price list in line 8 - Article number not correct",
        "DATA/PriceDB.txt:9: Error when reading price list in line 9 - Article number duplicated",
    };
    EXPECT_EQ(report.Lines(), expected);
}

TEST(PriceList, NormalizeArtNum)
{
    // Letters and digits stay in their order, with their case, and the rest goes. Ä counts as a
    // letter, so the rule is not limited to ASCII.
    const std::pair<QString, QString> cases[] = {
        {" 52 187-015 ", "52187015"}, {"A-1/B.2", "A1B2"}, {"---", ""}, {"", ""}, {"Ärt 7", "Ärt7"}};
    for (const auto& [in, out] : cases) {
        QString s = in;
        CDB_PriceList::NormalizeArtNum(s);
        EXPECT_EQ(s, out) << qPrintable(in);
    }
}

TEST(PriceList, RoundTrips)
{
    CDataBase db;
    CReadReport skipped;
    ReadObjects(db, kPriceSource, &skipped);
    auto* list = dynamic_cast<CDB_PriceList*>(db.Get("PRICE_LIST").MP);
    ASSERT_TRUE(list);
    // Starts after the faulty source has been read, so the five lines turned down there do not
    // count. What is left must be written and read back without a warning.
    WarningCapture warnings;
    CDataBase textDb, binDb;
    for (CDB_PriceList* copy :
         {TextRoundTrip<CDB_PriceList>(*list, textDb), BinaryRoundTrip<CDB_PriceList>(*list, binDb)}) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetCount(), 3);
        EXPECT_TRUE(std::equal(copy->GetPrices().begin(), copy->GetPrices().end(), list->GetPrices().begin(),
                               list->GetPrices().end()));
    }
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
}

TEST(PriceList, BinaryRecords)
{
    // Writes a record by hand: version, base part, count, then number and price pairs with the
    // prices 1, 2, 3 in list order. The count is passed apart from the numbers so that it can
    // disagree with them.
    auto record = [](qint32 count, const QStringList& numbers, quint8 version = 1) {
        CBinOStream out;
        out.WriteU8(version);
        PutCDataPart(out);
        out.WriteI32(count);
        double price = 1;
        for (const QString& n : numbers) {
            WriteBinString(out, n);
            WriteBinDouble(out, price++);
        }
        return out.TakeData();
    };
    CDataBase db;
    auto* list = Make<CDB_PriceList>(db, "CDB_PriceList", "PRICE_LIST");
    ASSERT_TRUE(list);

    {   // A repeated number keeps the last price.
        // 111 gets 1 and later 3, and 3 stays, unlike in the text source, where the first price
        // wins.
        CBinIStream in(record(3, {"111", "222", "111"}));
        ASSERT_TRUE(list->Read(in));
        EXPECT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetPrice("111"), 3.0);
    }
    struct Bad {
        const char* what;
        QByteArray bytes;
    };
    const Bad bad[] = {
        {"version 2", record(1, {"1"}, 2)},
        {"number of 24 characters", record(1, {QString(24, u'7')})},
        {"negative count", record(-1, {})},
        {"count beyond the data", record(1000000, {"1", "2"})},
        {"short record", record(2, {"1"})},
    };
    for (const Bad& b : bad) {
        CBinIStream in(b.bytes);
        EXPECT_FALSE(list->Read(in)) << b.what;
        // The list still holds 111 and 222 from the good record above, so Read must not touch the
        // stored prices before the whole record has proved readable.
        EXPECT_EQ(list->GetCount(), 2) << b.what; // a failed read keeps the list
    }
    // 23 characters are the longest number accepted, one less than in the refused record above.
    CBinIStream in(record(1, {QString(23, u'7')}));
    EXPECT_TRUE(list->Read(in));
}

TEST(PriceList, KeysInAnyOrderMakeTheSameMapWhenPlacedFromTheEnd)
{
    const QStringList cases[] = {
        {"1", "2", "3"}, {"3", "2", "1"}, {"2", "1", "3", "1"}, {"1", "1"}, {"", "A", "a", "B"},
        {"10", "9", "100", "9", "1"}, {},
    };
    for (const QStringList& keys : cases) {
        CTemplateMap<QString, double> plain, fromEnd;
        // The value grows with each key, so a repeated key shows which value was kept. In 2, 1, 3,
        // 1 the key 1 is given 2 and then 4, and both ways of filling must settle on the same one.
        double value = 1;
        for (const QString& k : keys) {
            plain.SetAt(k, value);
            fromEnd.SetAtEnd(QString(k), value);
            ++value;
        }
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), fromEnd.begin(), fromEnd.end())) << qPrintable(keys.join(u','));
        EXPECT_EQ(plain.GetCount(), fromEnd.GetCount());
    }
}

TEST(MapStrStr, ValuesAndRecords)
{
    CDataBase db;
    auto* map = Make<CDB_MapStrStr>(db, "CDB_MapStrStr", "MAP");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->GetValue("x").isEmpty());
    map->SetValue("b", "1");
    map->SetValue("a", "2");
    map->SetValue("b", "3");
    EXPECT_EQ(map->GetValue("b"), QStringLiteral("3"));
    EXPECT_EQ(map->GetMap().GetCount(), 2);
    // The map is ordered by key, so a comes first although b was set before it.
    EXPECT_EQ(map->GetMap().begin()->first, QStringLiteral("a"));

    CDataBase binDb;
    auto* copy = BinaryRoundTrip<CDB_MapStrStr>(*map, binDb);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetValue("a"), QStringLiteral("2"));
    EXPECT_EQ(copy->GetValue("b"), QStringLiteral("3"));

    // No text body: its entry is the object header alone and reads back as an empty map.
    CDataBase textDb;
    auto* fromText = TextRoundTrip<CDB_MapStrStr>(*map, textDb);
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->GetMap().GetCount(), 0);

    CBinOStream empty;
    empty.WriteU8(1);
    PutCDataPart(empty);
    empty.WriteI32(0);
    auto* fresh = Make<CDB_MapStrStr>(db, "CDB_MapStrStr", "MAP2");
    CBinIStream in(empty.TakeData());
    EXPECT_TRUE(fresh->Read(in));
    EXPECT_EQ(fresh->GetMap().GetCount(), 0);

    // The count promises far more pairs than the data holds, and even the first pair lacks its
    // value. Read must fail here instead of relying on the count.
    CBinOStream hostile;
    hostile.WriteU8(1);
    PutCDataPart(hostile);
    hostile.WriteI32(0x7FFFFFFF);
    WriteBinString(hostile, "k");
    CBinIStream hin(hostile.TakeData());
    EXPECT_FALSE(fresh->Read(hin));
}
