// The catalogue queries on the compiled shipped catalogue. The catalogue grows, so the tests
// check the queries' rules against what it holds rather than counts.

#include "selection_support.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/values.h"

#include <QSet>
#include <climits>

namespace {

TEST_F(ShippedQueries, BalancingValvesListEveryOfferedValveFromDN10ToDN300)
{
    CSortedList list;
    const int n = DB().GetBvList(&list, "RVTYPE_BV", "", "", "", "", 1, 0, INT_MAX, 0, false);
    ASSERT_GT(n, 0);

    // What the list must hold, found without the query.
    QSet<QString> expected;
    const CTable* pValves = dynamic_cast<const CTable*>(DB().Get("REGVALV_TAB").MP);
    ASSERT_TRUE(pValves);
    for (int i = 0; i < pValves->GetChildren().GetCount(); ++i) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(pValves->GetChildren().At(i));
        if (p && p->GetTypeIDPtr().ID == "RVTYPE_BV" && p->IsSelectable(0) && (p->GetFreeInt2() & 1) == 0 &&
            p->GetCharacteristic() && p->GetSizeKey() >= 0)
            expected.insert(p->GetID());
    }
    const QStringList listed = Items(list);
    EXPECT_EQ(listed.size(), n);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), expected);

    list.ForEach([](const QString& text, double, void* data) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(static_cast<CData*>(data));
        ASSERT_TRUE(p);
        EXPECT_EQ(text, p->GetCharacteristic()->GetID()) << p->GetID().toStdString();
    });
    CDB_StringID* pSmallest = nullptr;
    CDB_StringID* pLargest = nullptr;
    EXPECT_TRUE(DB().GetDNRangeOfList(&list, pSmallest, pLargest));
    ASSERT_TRUE(pSmallest && pLargest);
    EXPECT_EQ(pSmallest->GetID(), "DN_10");
    EXPECT_EQ(pLargest->GetID(), "DN_300");
}

TEST_F(ShippedQueries, PipeSeriesAreTheShippedSeriesEachOnce)
{
    CRankList list;
    ASSERT_GT(DB().GetPipeSerieList(&list, 3), 0);
    QStringList ids;
    QStringList names;
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data)) {
        ids << static_cast<CData*>(data)->GetID();
        names << text;
    }
    for (const char* series : {"STEEL_GEN", "COPPER", "PEX_S5"})
        EXPECT_EQ(ids.count(series), 1) << series;
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "one series per name";
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted) << "by name";
}

} // namespace
