// The catalogue queries on the compiled shipped catalogue. The catalogue grows, so the tests
// check the queries' rules against what it holds rather than counts.

#include "selection_support.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/values.h"

#include <QSet>
#include <climits>
#include <functional>
#include <tuple>
#include <vector>

namespace {

TEST_F(ShippedQueries, BalancingValvesListEveryOfferedValveFromDN10ToDN300)
{
    CSortedList list;
    // The empty criteria leave family, material, connection and the rest open, so only the type
    // narrows the list.
    const int n = DB().GetBvList(&list, "RVTYPE_BV", "", "", "", "", 1, 0, INT_MAX, 0, false);
    ASSERT_GT(n, 0);

    // What the list must hold, found without the query.
    QSet<QString> expected;
    const CTable* pValves = dynamic_cast<const CTable*>(DB().Get("REGVALV_TAB").MP);
    ASSERT_TRUE(pValves);
    for (int i = 0; i < pValves->GetChildren().GetCount(); ++i) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(pValves->GetChildren().At(i));
        // A child that is not a product gives null and is skipped before anything is read from it.
        // The rest repeats the query's rule by hand: right type, selectable, lowest bit of the
        // second free integer clear, a characteristic and a known size. A change to the query's
        // rule has to be made here too.
        if (p && p->GetTypeIDPtr().ID == "RVTYPE_BV" && p->IsSelectable(0) && (p->GetFreeInt2() & 1) == 0 &&
            p->GetCharacteristic() && p->GetSizeKey() >= 0)
            expected.insert(p->GetID());
    }
    const QStringList listed = Items(list);
    EXPECT_EQ(listed.size(), n);
    // Compared as sets, so the order of the list does not matter here.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), expected);

    list.ForEach([](const QString& text, double, void* data) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(static_cast<CData*>(data));
        // ASSERT_TRUE returns only from this call of the lambda; the walk over the remaining
        // entries goes on.
        ASSERT_TRUE(p);
        EXPECT_EQ(text, p->GetCharacteristic()->GetID()) << p->GetID().toStdString();
    });
    CDB_StringID* pSmallest = nullptr;
    CDB_StringID* pLargest = nullptr;
    EXPECT_TRUE(DB().GetDNRangeOfList(&list, pSmallest, pLargest));
    // Both pointers are filled in by the call above and are read below, so a null has to end the
    // test here.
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
    // A count of 1 rules out both a missing series and one listed twice. Only these three are
    // named, so further series can be added without changing the test.
    for (const char* series : {"STEEL_GEN", "COPPER", "PEX_S5"})
        EXPECT_EQ(ids.count(series), 1) << series;
    // Doubled names would merge in the set and make it smaller than the list.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "one series per name";
    QStringList sorted = names;
    // QStringList sorts by character code and with regard to case by default, so the query has to
    // order its names in the same way.
    sorted.sort();
    EXPECT_EQ(names, sorted) << "by name";
}

// The named choice queries against the one they hand their request to: each kind's cascade is
// walked down from the catalogue's first choice at every level, and at each level the named
// member and GetChoiceList must give the same entries (text, key, item) in the same order.
using Entry = std::tuple<QString, double, void*>;
std::vector<Entry> Entries(CSortedList& list)
{
    // The items are kept as addresses, so two lists are equal only if they hand out the very same
    // objects in the same order, not just objects with equal contents.
    std::vector<Entry> entries;
    list.ForEach([&](const QString& text, double key, void* data) { entries.emplace_back(text, key, data); });
    return entries;
}

using Named = std::function<int(const CKelDatabase&, CSortedList*, const SChoiceRequest&)>;
// One step of a cascade. The query members take different arguments, so each is wrapped in a call
// that picks what it needs from the request, and the walk can treat them all alike.
struct NamedLevel {
    const char* name;
    EChoiceLevel level;
    Named call;
};

// The order of the steps matters: each level's choice is written into the request before the next
// step runs, so a level must come after those whose values it passes on. Many arguments share a
// type, so two in the wrong order would still compile and show up only as differing lists.
std::vector<NamedLevel> NamedLevelsOf(EProductKind kind)
{
    using L = EChoiceLevel;
    using R = const SChoiceRequest&;
    using D = const CKelDatabase&;
    switch (kind) {
    case EProductKind::BalancingValve:
        return {
            {"GetBvTypeList", L::Type, [](D db, CSortedList* l, R r) { return db.GetBvTypeList(l, r.context, r.minSize, r.maxSize, r.excludeFixedOrifice, r.excludeMeasuringValve, r.measuringOnly); }},
            {"GetBvFamilyList", L::Family, [](D db, CSortedList* l, R r) { return db.GetBvFamilyList(l, r.type, r.context, r.minSize, r.maxSize, r.measuringOnly); }},
            {"GetBvBdyMatList", L::BodyMaterial, [](D db, CSortedList* l, R r) { return db.GetBvBdyMatList(l, r.type, r.family, r.context, r.minSize, r.maxSize, r.measuringOnly); }},
            {"GetBvConnList", L::Connect, [](D db, CSortedList* l, R r) { return db.GetBvConnList(l, r.type, r.family, r.bodyMaterial, r.context, r.minSize, r.maxSize, r.measuringOnly); }},
            {"GetBvVersList", L::Version, [](D db, CSortedList* l, R r) { return db.GetBvVersList(l, r.type, r.family, r.bodyMaterial, r.connect, r.context, r.minSize, r.maxSize, r.measuringOnly); }},
            {"GetBvPNList", L::PN, [](D db, CSortedList* l, R r) { return db.GetBvPNList(l, r.type, r.family, r.bodyMaterial, r.connect, r.version, r.context, r.minSize, r.maxSize, r.measuringOnly); }},
        };
    // The type query takes no sizes and the PN query no version, though the request given to
    // GetChoiceList may hold both. Equal answers are expected all the same, which the case with
    // minSize 9 puts to the test at the type level.
    case EProductKind::DpController:
        return {
            {"GetDpCTypeList", L::Type, [](D db, CSortedList* l, R r) { return db.GetDpCTypeList(l, r.context, r.dpcLocation); }},
            {"GetDpCFamilyList", L::Family, [](D db, CSortedList* l, R r) { return db.GetDpCFamilyList(l, r.dpcLocation, r.type, r.context, r.minSize, r.maxSize); }},
            {"GetDpCBdyMatList", L::BodyMaterial, [](D db, CSortedList* l, R r) { return db.GetDpCBdyMatList(l, r.dpcLocation, r.type, r.family, r.context, r.minSize, r.maxSize); }},
            {"GetDpCConnList", L::Connect, [](D db, CSortedList* l, R r) { return db.GetDpCConnList(l, r.dpcLocation, r.type, r.family, r.bodyMaterial, r.context, r.minSize, r.maxSize); }},
            {"GetDpCVersList", L::Version, [](D db, CSortedList* l, R r) { return db.GetDpCVersList(l, r.dpcLocation, r.type, r.family, r.bodyMaterial, r.connect, r.context, r.minSize, r.maxSize); }},
            {"GetDpCPNList", L::PN, [](D db, CSortedList* l, R r) { return db.GetDpCPNList(l, r.dpcLocation, r.type, r.family, r.bodyMaterial, r.connect, r.context, r.minSize, r.maxSize); }},
        };
    case EProductKind::ControlValve:
        return {
            {"GetCvTypeList", L::Type, [](D db, CSortedList* l, R r) { return db.GetCvTypeList(l, r.cvKind, r.ctrlTypeFlag, r.valveFunction, r.ctrlPropType, r.ctrlType, r.context, r.minSize, r.maxSize); }},
            {"GetCvFamilyList", L::Family, [](D db, CSortedList* l, R r) { return db.GetCvFamilyList(l, r.cvKind, r.ctrlTypeFlag, r.valveFunction, r.type, r.ctrlPropType, r.ctrlType, r.context, r.minSize, r.maxSize); }},
            {"GetCvBdyMatList", L::BodyMaterial, [](D db, CSortedList* l, R r) { return db.GetCvBdyMatList(l, r.cvKind, r.ctrlTypeFlag, r.valveFunction, r.type, r.family, r.ctrlPropType, r.ctrlType, r.context, r.minSize, r.maxSize); }},
            {"GetCvConnList", L::Connect, [](D db, CSortedList* l, R r) { return db.GetCvConnList(l, r.cvKind, r.ctrlTypeFlag, r.valveFunction, r.type, r.family, r.bodyMaterial, r.ctrlPropType, r.ctrlType, r.context, r.minSize, r.maxSize); }},
            {"GetCvVersList", L::Version, [](D db, CSortedList* l, R r) { return db.GetCvVersList(l, r.cvKind, r.ctrlTypeFlag, r.valveFunction, r.type, r.family, r.bodyMaterial, r.connect, r.ctrlPropType, r.ctrlType, r.context, r.minSize, r.maxSize); }},
            {"GetCvPNList", L::PN, [](D db, CSortedList* l, R r) { return db.GetCvPNList(l, r.cvKind, r.ctrlTypeFlag, r.valveFunction, r.type, r.family, r.bodyMaterial, r.connect, r.version, r.ctrlPropType, r.ctrlType, r.context, r.minSize, r.maxSize); }},
        };
    // Separators have no body material or PN step, so their cascade has four levels instead of
    // six. The type query takes only the context, although one of the cases limits the sizes to 6
    // and 7.
    case EProductKind::Separator:
        return {
            {"GetSepTypeList", L::Type, [](D db, CSortedList* l, R r) { return db.GetSepTypeList(l, r.context); }},
            {"GetSepFamilyList", L::Family, [](D db, CSortedList* l, R r) { return db.GetSepFamilyList(l, r.type, r.context, r.minSize, r.maxSize); }},
            {"GetSepConnList", L::Connect, [](D db, CSortedList* l, R r) { return db.GetSepConnList(l, r.type, r.family, r.context, r.minSize, r.maxSize); }},
            {"GetSepVersList", L::Version, [](D db, CSortedList* l, R r) { return db.GetSepVersList(l, r.type, r.family, r.connect, r.context, r.minSize, r.maxSize); }},
        };
    case EProductKind::ShutOffValve:
        return {
            {"GetSvTypeList", L::Type, [](D db, CSortedList* l, R r) { return db.GetSvTypeList(l, r.context, r.minSize, r.maxSize); }},
            {"GetSvFamilyList", L::Family, [](D db, CSortedList* l, R r) { return db.GetSvFamilyList(l, r.type, r.context, r.minSize, r.maxSize); }},
            {"GetSvBdyMatList", L::BodyMaterial, [](D db, CSortedList* l, R r) { return db.GetSvBdyMatList(l, r.type, r.family, r.context, r.minSize, r.maxSize); }},
            {"GetSvConnList", L::Connect, [](D db, CSortedList* l, R r) { return db.GetSvConnList(l, r.type, r.family, r.bodyMaterial, r.context, r.minSize, r.maxSize); }},
            {"GetSvVersList", L::Version, [](D db, CSortedList* l, R r) { return db.GetSvVersList(l, r.type, r.family, r.bodyMaterial, r.connect, r.context, r.minSize, r.maxSize); }},
            {"GetSvPNList", L::PN, [](D db, CSortedList* l, R r) { return db.GetSvPNList(l, r.type, r.family, r.bodyMaterial, r.connect, r.version, r.context, r.minSize, r.maxSize); }},
        };
    }
    // A kind without a branch above has no steps, so a case of that kind would compare nothing and
    // still pass.
    return {};
}

// Gives the place in the request where the choice made at a level is stored. The pointer leads
// into r and is valid only as long as r is.
QString* FieldOf(SChoiceRequest& r, EChoiceLevel level)
{
    switch (level) {
    case EChoiceLevel::Type: return &r.type;
    case EChoiceLevel::Family: return &r.family;
    case EChoiceLevel::BodyMaterial: return &r.bodyMaterial;
    case EChoiceLevel::Connect: return &r.connect;
    case EChoiceLevel::Version: return &r.version;
    // PN is the last level, so there is nothing below it for its choice to narrow.
    case EChoiceLevel::PN: return nullptr;
    }
    return nullptr;
}

TEST_F(ShippedQueries, NamedChoiceQueriesAnswerAsTheRequestTheyMake)
{
    ASSERT_TRUE(s_bCompiled);
    using K = EProductKind;
    // Members that are not named keep the defaults of SChoiceRequest. The cases for a kind vary
    // the filters its queries pass on, such as size limits, location or control type, because a
    // filter left at its default could be dropped by a named query without any difference showing.
    const SChoiceRequest cases[] = {
        {.kind = K::BalancingValve, .context = 1},
        {.kind = K::BalancingValve, .context = 3, .minSize = 0, .maxSize = 8, .excludeFixedOrifice = true, .excludeMeasuringValve = true},
        {.kind = K::BalancingValve, .context = 1, .measuringOnly = true},
        {.kind = K::DpController, .context = 1},
        {.kind = K::DpController, .context = 1, .dpcLocation = 0},
        {.kind = K::DpController, .context = 3, .minSize = 9, .dpcLocation = 1},
        {.kind = K::ControlValve, .context = 1, .cvKind = 1},
        {.kind = K::ControlValve, .context = 1, .cvKind = 2, .ctrlTypeFlag = true, .ctrlType = 0},
        {.kind = K::ControlValve, .context = 3, .cvKind = 3, .valveFunction = 1},
        {.kind = K::ControlValve, .context = 1, .cvKind = 7},
        {.kind = K::Separator, .context = 1},
        {.kind = K::Separator, .context = 2, .minSize = 6, .maxSize = 7},
        {.kind = K::ShutOffValve, .context = 1},
        {.kind = K::ShutOffValve, .context = 3, .maxSize = 8},
    };
    QSet<QString> namesWithEntries;
    for (const SChoiceRequest& c : cases) {
        // The walk writes its choices into this copy, and the case itself stays as listed.
        SChoiceRequest r = c;
        for (const NamedLevel& step : NamedLevelsOf(c.kind)) {
            SCOPED_TRACE(step.name);
            CSortedList byName;
            CSortedList byRequest;
            const int n = step.call(DB(), &byName, r);
            EXPECT_EQ(n, DB().GetChoiceList(&byRequest, step.level, r));
            const std::vector<Entry> got = Entries(byName);
            EXPECT_EQ(got, Entries(byRequest));
            // With no entry there is no first choice to go down with, so the lower levels are left
            // out for this case. Both lists being empty has already been checked as equal.
            if (got.empty())
                break;
            namesWithEntries.insert(QString::fromLatin1(step.name));
            // The ID of the first entry goes into the request and narrows the next level: once
            // GetBvTypeList has answered, GetBvFamilyList is asked for the families of that first
            // type only. Both queries of a step see the same request, because it changes only
            // after they have been compared.
            if (QString* field = FieldOf(r, step.level))
                *field = static_cast<CData*>(std::get<2>(got.front()))->GetID();
        }
    }
    // Every one of the 28 answered something somewhere, so the comparison saw real lists.
    EXPECT_EQ(namesWithEntries.size(), 28) << namesWithEntries.values().join(' ').toStdString();
}

} // namespace
