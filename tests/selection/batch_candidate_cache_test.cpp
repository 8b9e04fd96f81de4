// The catalogue answers a batch keeps for a whole Suggest: every kind's rows on the shipped
// catalogue choose, with one cache shared by all rows and kinds, exactly what rows that ask the
// catalogue themselves choose.

#include "selection/batchselectbcv.h"
#include "selection/batchselectbv.h"
#include "selection/batchselectdpc.h"
#include "selection/batchselectsep.h"

#include "catalogue/product.h"
#include "core/sortedlist.h"
#include "selection_support.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {
using R = CBatchSelectBaseList;

// What a row's run ends in: its code, its best product and every kept suggestion in order with
// its sort key, with the measuring valve's of a Dp controller.
QString Outcome(const R& list, int result)
{
    auto id = [](const CSelectedBase* s) { return s ? s->GetIDPtr().ID : QStringLiteral("none"); };
    QString out = QStringLiteral("%1 best %2:").arg(result).arg(id(list.GetBestProduct()));
    for (const auto& [key, s] : list.GetSelected())
        out += QStringLiteral(" %1@%2").arg(id(s)).arg(key, 0, 'f', 0);
    if (const auto* dpc = dynamic_cast<const CBatchSelectDpCList*>(&list); dpc && dpc->GetBvList())
        out += QStringLiteral(" / measuring ") + Outcome(*dpc->GetBvList(), 0);
    return out;
}

// A kind's row: a fresh list, run at the row's flow (m3/s) and Dp (Pa); its outcome.
using Row = std::function<QString(R& list, double q, double Dp)>;
using MakeList = std::function<std::unique_ptr<R>()>;

class ShippedBatchCache : public ShippedBatch {};

TEST_F(ShippedBatchCache, EveryKindChoosesWithTheCachedAnswersWhatItChoosesAskingTheCatalogue)
{
    BatchSelCriteria bv; // another type above DN 50 than below
    bv.Below65.TypeID = QStringLiteral("RVTYPE_BV");
    bv.Above50.TypeID = QStringLiteral("RVTYPE_VV");
    BatchSelCriteria sets = bv;
    sets.Below65.TypeID = QStringLiteral("RVTYPE_CS");
    sets.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    BatchSelCriteria proportional;
    proportional.Below65.TypeID = proportional.Above50.TypeID = QStringLiteral("BCVTYPE_STD");
    proportional.CtrlType = 0;
    BatchSelCriteria onOff = proportional; // runs the looser second query too
    onOff.CtrlType = 1;
    BatchSelCriteria sep;
    sep.Below65.TypeID = QStringLiteral("SEPTYPE_DIRT");
    BatchSelCriteria branch;
    branch.Below65.TypeID = branch.Above50.TypeID = QStringLiteral("DPCTYPE_STD");
    BatchSelCriteria onValve = branch;
    onValve.DpStab = 1;
    BatchSelCriteria mv;
    mv.Below65.TypeID = mv.Above50.TypeID = QStringLiteral("RVTYPE_BV");

    auto bvList = [this] { return std::make_unique<CBatchSelectBvList>(&water, 1); };
    auto bcvList = [this] { return std::make_unique<CBatchSelectBCVList>(&water, 1); };
    auto sepList = [this] { return std::make_unique<CBatchSelectSeparatorList>(&water, 1); };
    auto dpcList = [this] { return std::make_unique<CBatchSelectDpCList>(&water, 1); };
    auto bvRow = [](const BatchSelCriteria& c) {
        return [&c](R& l, double q, double Dp) { return Outcome(l, static_cast<CBatchSelectBvList&>(l).SelectBv(q, Dp, &c)); };
    };
    auto bcvRow = [](const BatchSelCriteria& c) {
        return [&c](R& l, double q, double Dp) { return Outcome(l, static_cast<CBatchSelectBCVList&>(l).SelectBCv(q, Dp, &c)); };
    };
    struct SKind {
        const char* what;
        MakeList make;
        Row row;
        bool mvOfTheControllersSize = false; // the measuring valves then differ per controller
    };
    auto dpcRow = [&](R& l, double q, double Dp) {
        // Every second row stabilised on a control valve, as a grid of both would run.
        auto& d = static_cast<CBatchSelectDpCList&>(l);
        return Outcome(l, Dp > 0 ? d.SelectDpC(q, 20000, 4, &onValve, &mv) : d.SelectDpC(q, 20000, 0, &branch, &mv));
    };
    const SKind kinds[] = {
        {"balancing valves", bvList, bvRow(bv)},
        {"commissioning sets", bvList, bvRow(sets)},
        {"proportional BCVs", bcvList, bcvRow(proportional)},
        {"on-off BCVs", bcvList, bcvRow(onOff)},
        {"separators",
         sepList,
         [&sep](R& l, double q, double) { return Outcome(l, static_cast<CBatchSelectSeparatorList&>(l).SelectSeparator(q, &sep)); }},
        {"Dp controllers", dpcList, dpcRow},
        {"Dp controllers with measuring valves of their size", dpcList, dpcRow, true},
    };
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&project);
    ASSERT_TRUE(tech);
    const double sameSize = tech->GetValue(CDS_TechnicalParameter::eMvWithSameSize);
    // One Suggest's, shared by every kind; a change of the technical parameters comes with a new
    // Suggest and so a new cache.
    auto cache = std::make_unique<CBatchCandidateCache>();
    int chosen = 0;
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        if (kind.mvOfTheControllersSize) {
            tech->SetValue(CDS_TechnicalParameter::eMvWithSameSize, 1);
            cache = std::make_unique<CBatchCandidateCache>();
        }
        for (int step = 0; step < 48; ++step) {
            const double m3h = 0.02 * std::pow(10.0, step / 12.0); // 0.02 to 150 m3/h
            const double Dp = step % 2 ? 15000.0 : 0.0;
            SCOPED_TRACE(::testing::Message() << m3h << " m3/h, Dp " << Dp);
            std::unique_ptr<R> asking = kind.make();
            const QString expected = kind.row(*asking, m3h * kM3h, Dp);
            std::unique_ptr<R> cached = kind.make();
            cached->SetCandidateCache(cache.get());
            EXPECT_EQ(kind.row(*cached, m3h * kM3h, Dp), expected);
            chosen += asking->GetBestProduct() != nullptr;
        }
    }
    tech->SetValue(CDS_TechnicalParameter::eMvWithSameSize, sameSize);
    // The sweep is worth something only when most rows get a product.
    EXPECT_GT(chosen, 7 * 48 / 2);
}

} // namespace
