// The price ranking of the pressure-maintenance solutions: every priced vessel, unit package,
// make-up device and degasser gets its price as a percentage of the cheapest solution, and each
// of the six solution slots its best proposed product.
#include "pressure/select/selectpmlist.h"

#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "pressure/model/pminputuser.h"

#include <algorithm>
#include <limits>

namespace {
// Stands for "no price": running minimums start from it, and a reference at or above it counts as
// absent.
constexpr double kRankNone = std::numeric_limits<double>::max();

// What a proposal costs as sold: n vessels or degassers in parallel, else one product; 0 when
// it has no price.
double RankTotalPrice(const CSelectedPMBase* p)
{
    const double price = PMProductPrice(p->GetProduct());
    // Parallel devices multiply the catalogue price: 3 vessels at 400 give 1200.
    if (const auto* v = dynamic_cast<const CSelectedVssl*>(p))
        return v->GetNbreOfVssl() * price;
    if (const auto* d = dynamic_cast<const CSelectedSkelo*>(p))
        return d->GetNumberOfDevices() * price;
    return price;
}

// The lowest index among the proposed products; a later equal one does not replace it.
struct SRankBest {
    CSelectedPMBase* pProduct = nullptr;
    double index = kRankNone;
    void Offer(CSelectedPMBase* p, double i)
    {
        // The strict comparison also keeps an index of kRankNone out, so pProduct stays null until
        // a real index is offered.
        if (i < index)
            pProduct = p, index = i;
    }
};
} // namespace

// Takes the lowest reference price found in slots 0 to 3. Slots 4 and 5 stay out because
// RankOwnPriceSlot measures them against their own cheapest product. Returns 0 when there is no
// usable reference, which RankByPriceIndex turns back into kRankNone.
double CSelectPMList::GetPriceIndexBase() const
{
    double W = kRankNone;
    for (int slot = 0; slot <= 3; ++slot)
        W = std::min(W, m_Solutions[size_t(slot)].referencePrice);
    return W > 0 && W < kRankNone ? W : 0;
}

// Works in two passes, and pass 1 must come first: it stores a reference price per solution, and
// pass 0 divides by the lowest of them. With references of 2000 and 2500 the base is 2000, so a
// solution at 2500 reads 125 %.
void CSelectPMList::RankByPriceIndex(int pass)
{
    if (!m_pInput)
        return;
    // Make-up devices and degassers are measured against their own kind here, so they need no
    // shared base and pass 1 has nothing to do.
    if (IsTypeOf(QStringLiteral("PMT_NONE_TAB"))) {
        if (pass == 0) {
            RankOwnPriceSlot(4, eMakeUp);
            RankOwnPriceSlot(5, eDegassers);
        }
        return;
    }
    const double base = GetPriceIndexBase();
    const double W = pass == 0 && base > 0 ? base : kRankNone;
    const bool all = IsTypeOf(QStringLiteral("PMT_ALL_TAB"));
    if (all || IsTypeOf(QStringLiteral("PMT_EXPVSSL_TAB")))
        RankVesselSlot(0, eVessels, pass, W);
    if (all || IsTypeOf(QStringLiteral("PMT_EXPVSSLMBR_TAB")))
        RankVesselSlot(1, eVesselsMembrane, pass, W);
    if (all || IsTypeOf(QStringLiteral("PMT_WITHCOMPRESS_TAB")))
        RankUnitSlot(2, eCompressorUnits, pass, W);
    if (all || IsTypeOf(QStringLiteral("PMT_WITHPUMP_TAB")))
        RankUnitSlot(3, ePumpUnits, pass, W);
}

// Pass 1 copies the cheapest total already kept in m_Cheapest; pass 0 writes the percentages and
// picks the best. An empty proposed list leaves the slot as it is.
void CSelectPMList::RankVesselSlot(int slot, int index, int pass, double W)
{
    if (m_Proposed[size_t(index)].empty())
        return;
    SSolution& solution = m_Solutions[size_t(slot)];
    if (pass == 1) {
        solution.referencePrice = m_Cheapest[size_t(index)].price;
        return;
    }
    // Without any reference there is nothing to compare with: an index of a near-zero share of
    // the largest double would read as 0 %.
    if (W >= kRankNone)
        return;
    SRankBest best;
    // Rejected vessels get a percentage too, but are not offered as the slot's best.
    for (bool rejected : {false, true}) {
        for (const auto& item : *ListOf(index, rejected)) {
            const double total = RankTotalPrice(item.get());
            if (total == 0 || !dynamic_cast<CSelectedVssl*>(item.get()))
                continue;
            const double percent = total / W * 100;
            item->SetPriceIndex(percent);
            if (!rejected)
                best.Offer(item.get(), percent);
        }
    }
    solution.pProduct = best.pProduct;
    solution.bestIndex = best.index;
}

// Ranks units by the price of the whole package. UnitPackagePrice refills the vessel lists as it
// prices a unit, so afterwards they no longer hold what they held before the call. The unit list
// walked here is a different one, so the loop stays valid.
void CSelectPMList::RankUnitSlot(int slot, int index, int pass, double W)
{
    const int vesselIndex = index == eCompressorUnits ? eCompressorVessels : ePumpVessels;
    SSolution& solution = m_Solutions[size_t(slot)];
    if (pass == 0 && W >= kRankNone)
        return;
    SRankBest best;
    double reference = kRankNone;
    for (bool rejected : {false, true}) {
        for (const auto& item : *ListOf(index, rejected)) {
            const auto* unit = dynamic_cast<const CDB_Dromel*>(item->GetProduct());
            if (!unit || unit->GetFamilyIDPtr().ID == QLatin1String("DROMELFAM_DRAVANO_RY"))
                continue;
            const double total = UnitPackagePrice(item.get(), vesselIndex);
            if (total == 0)
                continue;
            if (pass == 1) {
                reference = std::min(reference, total);
                continue;
            }
            const double percent = total / W * 100;
            item->SetPriceIndex(percent);
            if (!rejected)
                best.Offer(item.get(), percent);
        }
    }
    if (pass == 1) {
        solution.referencePrice = reference;
        return;
    }
    solution.pProduct = best.pProduct;
    solution.bestIndex = best.index;
}

// Adds unit, primary vessel and secondary vessels: 5000 + 1000 + (3 - 1) * 800 = 7600 for three
// vessels. Returns 0 when a part has no price, and RankUnitSlot skips such a unit.
double CSelectPMList::UnitPackagePrice(CSelectedPMBase* unit, int vesselIndex)
{
    const double U = PMProductPrice(unit->GetProduct());
    if (U == 0)
        return 0;
    // Must run before m_Cheapest is read, since it replaces the vessel list and its cheapest entry
    // with those for this unit.
    if (vesselIndex == eCompressorVessels)
        SelectCompressorUnitVessels(unit);
    else
        SelectPumpUnitVessels(unit);
    // The cheapest entry is only this unit's while its proposed list holds vessels.
    if (m_Proposed[size_t(vesselIndex)].empty())
        return 0;
    // Just the vessel is taken from the cheapest entry. The price stored beside it is n times the
    // primary vessel's and knows nothing of secondary vessels.
    const auto* selected = dynamic_cast<const CSelectedVssl*>(m_Cheapest[size_t(vesselIndex)].pProduct);
    const auto* vessel = selected ? dynamic_cast<const CDB_Vessel*>(selected->GetProduct()) : nullptr;
    const double P = PMProductPrice(vessel);
    if (P == 0)
        return 0;
    const int n = selected->GetNbreOfVssl();
    double S = 0;
    if (n >= 2) {
        if (const CDB_Vessel* secondary = vessel->GetSecondaryVessel()) {
            S = PMProductPrice(secondary);
            // Counting an unpriced secondary vessel as 0 would make the package look too cheap.
            if (S == 0)
                return 0;
        }
    }
    return U + P + (n - 1) * S;
}

void CSelectPMList::RankOwnPriceSlot(int slot, int index)
{
    const double cheapest = m_Cheapest[size_t(index)].price;
    // Rules out a division by zero or by the "no price" value; the slot then keeps its contents.
    if (!m_Cheapest[size_t(index)].pProduct || cheapest <= 0 || cheapest >= kRankNone)
        return;
    SRankBest best;
    for (bool rejected : {false, true}) {
        for (const auto& item : *ListOf(index, rejected)) {
            // Water-treatment combinations carry no index.
            if (!dynamic_cast<const CDB_DromelBrumoSkelo*>(item->GetProduct()))
                continue;
            const double price = PMProductPrice(item->GetProduct());
            if (price == 0)
                continue;
            const double percent = price / cheapest * 100;
            item->SetPriceIndex(percent);
            if (!rejected)
                best.Offer(item.get(), percent);
        }
    }
    m_Solutions[size_t(slot)] = SSolution{best.pProduct, cheapest, best.index};
}

// Takes ownership: with no list for the index, the product is destroyed on return. m_Cheapest
// keeps a plain pointer into the list, which stays valid when the list grows because only the
// owning pointers move.
void CSelectPMList::AppendProduct(int index, bool rejected, std::unique_ptr<CSelectedPMBase> product)
{
    Owned* list = ListOf(index, rejected);
    if (!list || !product)
        return;
    if (!rejected) {
        // Priced before the push, as the move leaves product empty. On equal totals the earlier
        // product stays the cheapest.
        const double total = RankTotalPrice(product.get());
        SCheapest& cheapest = m_Cheapest[size_t(index)];
        if (total > 0 && (!cheapest.pProduct || total < cheapest.price))
            cheapest = SCheapest{product.get(), total};
    }
    list->push_back(std::move(product));
}

bool CSelectPMList::IsPriceRankingDue() const
{
    if (!AppServices().IsPMPriceIndexUsed())
        return false;
    // Rejected products alone do not make a ranking due.
    return std::any_of(m_Proposed.begin(), m_Proposed.end(), [](const Owned& list) { return !list.empty(); });
}
