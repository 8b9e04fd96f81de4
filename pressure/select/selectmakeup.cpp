// Water make-up devices, water-treatment combinations and refill cartridges for an input, alone
// or for a picked vessel or unit: the treatment, the preferences, the space and the network
// pressure decide; then the order, the marks and the cheapest.
#include "pressure/select/selectpmlist.h"

#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/ruledtable.h"
#include "catalogue/vessel.h"
#include "core/database.h"
#include "core/table.h"
#include "core/units.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/pmwqprefs.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int kBrumoDegassing = 0x1, kBrumoMakeUp = 0x2;
constexpr int kBrumoBreakTank = 0x4;
constexpr int kRefillSoftening = 0x1, kRefillDesalination = 0x2;
// Refillable: 0 only without a water-treatment module, 2 only with one.
constexpr int kWithoutModuleOnly = 0, kWithModuleOnly = 2;
// Network pressure margins above p0 for a plain vessel and a compressor unit, the least network
// pressure for a pump unit and the most any make-up takes, Pa.
constexpr double kVesselMargin = 170000, kCompressorMargin = 190000, kPumpLeast = 200000, kNetworkMost = 1000000;

QString BrumoPressure(double pa) { return PMWithUnit(PHYS_PRESSURE, pa); }

bool MakeUpTypeIs(const QString& type, const char* ID) { return type == QLatin1String(ID); }

// Null for a null entry or a product that is no refill cartridge.
const CDB_BrumoRefill* RefillOf(const CSelectedPMBase* p)
{
    return p ? dynamic_cast<const CDB_BrumoRefill*>(p->GetProduct()) : nullptr;
}
} // namespace

// Smaller capacity first. If either side is no cartridge the answer is false both ways, so the
// sort treats the two as equal.
bool CompareRefillCartridges(const CSelectedPMBase* a, const CSelectedPMBase* b)
{
    const CDB_BrumoRefill* ra = RefillOf(a);
    const CDB_BrumoRefill* rb = RefillOf(b);
    return ra && rb && ra->m_dCapacity < rb->m_dCapacity;
}

// Adds texts for pressures that do not suit the device and the picked product. False comes back
// only when a product of vessel kind is not a CSelectedVssl; the device is then dropped by
// SelectWaterMakeUp, not listed as rejected.
bool CSelectPMList::AddMakeUpPressureTexts(const CDB_DromelBrumoSkelo& device, CSelectedPMBase* pProduct,
                                           QStringList& texts)
{
    CPMInputUser& in = *m_pInput;
    const double network = in.GetWaterNetworkStaticPressure();
    const int kind = pProduct ? pProduct->GetProductKind() : 0;
    // This splits the rules: without pumps the water network must bring the pressure itself, so
    // the network pressure is tested; with pumps the system's pressures must lie in the device's
    // working range.
    const bool pumps = device.m_iNbrPumpCompressor > 0;
    const double low = device.m_dWorkingPressRangeMin;
    const double high = device.m_dWorkingPressRangeMax;
    // Without a picked product only the network pressure against the device's Pmax is tested, with
    // or without pumps.
    if (kind == 0) {
        if (network > device.GetPmax())
            texts << PMText(24656).arg(BrumoPressure(network), BrumoPressure(device.GetPmax()));
    } else if (kind == CSelectedPMBase::eVessel) {
        const double psv = in.GetSafetyValveResponsePressure();
        if (!pumps && device.GetPmax() < psv)
            texts << PMText(24464).arg(BrumoPressure(device.GetPmax()), BrumoPressure(psv));
        const auto* vessel = dynamic_cast<const CSelectedVssl*>(pProduct);
        if (!vessel)
            return false;
        if (!pumps) {
            // With a minimum pressure of 150000 Pa the network must bring 320000 Pa; 300000 Pa
            // adds the text, 320000 Pa passes.
            const double least = in.GetMinimumPressure() + kVesselMargin;
            if (network < least)
                texts << PMText(24465).arg(BrumoPressure(network), BrumoPressure(least));
            if (network > kNetworkMost)
                texts << PMText(24466).arg(BrumoPressure(network), BrumoPressure(kNetworkMost));
        } else {
            // For a vessel the optimised initial pressure is held against both ends of the range;
            // for a unit, further down, the low end takes the initial and the high end the final
            // pressure.
            const double paopt = vessel->GetIniPressOpt();
            if (paopt < low)
                texts << PMText(24467).arg(BrumoPressure(paopt), BrumoPressure(low));
            if (paopt > high)
                texts << PMText(24468).arg(BrumoPressure(paopt), BrumoPressure(high));
        }
    } else if (kind == CSelectedPMBase::ePumpUnit || kind == CSelectedPMBase::eCompressorUnit) {
        if (!pumps) {
            if (kind == CSelectedPMBase::eCompressorUnit) {
                // The same rule as for a vessel with the larger margin: 150000 Pa minimum pressure
                // asks for 340000 Pa from the network. A pump unit has the fixed floor kPumpLeast
                // instead, whatever the minimum pressure.
                const double least = in.GetMinimumPressure() + kCompressorMargin;
                if (network < least)
                    texts << PMText(24470).arg(BrumoPressure(network), BrumoPressure(least));
            } else if (network < kPumpLeast) {
                texts << PMText(24654).arg(BrumoPressure(network), BrumoPressure(kPumpLeast));
            }
            if (network > kNetworkMost)
                texts << PMText(24471).arg(BrumoPressure(network), BrumoPressure(kNetworkMost));
        } else {
            const double pa = in.GetInitialPressure();
            if (pa < low)
                texts << PMText(24472).arg(BrumoPressure(pa), BrumoPressure(low));
            const auto* unit = dynamic_cast<const CDB_Dromel*>(pProduct->GetProduct());
            // A product that is no dromel gives 0 here, so no text about the final pressure arises
            // from it.
            const double pe = unit ? in.GetUnitFinalPressure(unit->GetDromelType()) : 0;
            if (pe > high)
                texts << PMText(24473).arg(BrumoPressure(pe), BrumoPressure(high));
        }
    }
    return true;
}

// Has two kinds of failure. False means the device is no candidate at all: null, not selectable or
// without usable pressure data for the product. True with entries in texts means a candidate that
// misses requirements and is to be shown as rejected. A null device is allowed, because the
// combination selection passes its lookup result straight in.
bool CSelectPMList::CheckWaterMakeUpDevice(const CDB_DromelBrumoSkelo* pDevice, CSelectedPMBase* pProduct,
                                           QStringList& texts)
{
    if (!pDevice || !pDevice->IsSelectable(0) || !m_pInput)
        return false;
    const CPMInputUser& in = *m_pInput;
    const CPMWQPrefs& prefs = *in.GetPMWQPrefs();
    const bool standard = MakeUpTypeIs(in.GetWaterMakeUpTypeID(), "WMUP_TYPE_STD");
    if (pDevice->IsDeleted())
        texts << PMText(24662);
    // Standard make-up runs without a treatment module, each other type with one. A refillable
    // value of 1 passes both tests.
    if (standard && pDevice->m_iRefillable == kWithModuleOnly)
        texts << PMText(24604);
    else if (!standard && pDevice->m_iRefillable == kWithoutModuleOnly)
        texts << PMText(24605);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpBreakTank) && !(pDevice->m_iDromelVariant & kBrumoBreakTank))
        texts << PMText(24459);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpDutyStandBy) && pDevice->m_iNbrPumpCompressor < 2)
        texts << PMText(24460);
    const double maxWidth = in.GetMaxWidth();
    // As for the degassers, one side within the limit is enough, and a limit of 0 switches the
    // test off.
    if (maxWidth > 0 && maxWidth < pDevice->m_dWidth && maxWidth < pDevice->m_dDepth)
        texts << PMText(24461).arg(PMWidthDepth(pDevice->m_dWidth, pDevice->m_dDepth),
                                   PMWithUnit(PHYS_LENGTH, maxWidth));
    const double maxHeight = in.GetMaxHeight();
    if (maxHeight > 0 && pDevice->m_dHeight > maxHeight)
        texts << PMText(24462).arg(PMWithUnit(PHYS_LENGTH, pDevice->m_dHeight), PMWithUnit(PHYS_LENGTH, maxHeight));
    return AddMakeUpPressureTexts(*pDevice, pProduct, texts);
}

// Narrows the source table by the picked product, leaves early when the water is already made up
// elsewhere, and otherwise tests each device. Unit products with a treatment type and a
// combination table go to SelectWaterTreatmentCombinations instead. Returns the number of proposed
// rows.
int CSelectPMList::SelectWaterMakeUp(CSelectedPMBase* pProduct)
{
    if (!m_pInput)
        return 0;
    // Clearing before the exits means that a make-up type of none also empties the work lists left
    // by another selection, which share the same two members.
    ClearProducts(eMakeUp);
    m_ProposedWork.clear();
    m_RejectedWork.clear();
    const CPMInputUser& in = *m_pInput;
    const QString type = in.GetWaterMakeUpTypeID();
    CTable* dromels = PMCatalogueTable(QStringLiteral("DROMEL_TAB"));
    if (MakeUpTypeIs(type, "WMUP_TYPE_NONE") || type.isEmpty() || !dromels ||
        (pProduct && pProduct->GetProductIDPtr().ID.isEmpty()))
        return 0;
    const auto* unit = pProduct ? dynamic_cast<const CDB_Dromel*>(pProduct->GetProduct()) : nullptr;
    const auto* vessel = pProduct ? dynamic_cast<const CDB_Vessel*>(pProduct->GetProduct()) : nullptr;
    CTable* makeUps = nullptr;
    CTable* combinations = nullptr;
    // A unit or vessel can name its own table of matching make-up devices; only units name
    // combinations. Without a table of its own, or without a product, the whole DROMEL_TAB is
    // searched.
    if (unit) {
        makeUps = dynamic_cast<CTable*>(unit->GetBrumoIDPtr().MP);
        combinations = dynamic_cast<CTable*>(unit->GetWaterTreatmentCombIDPtr().MP);
    } else if (vessel) {
        makeUps = dynamic_cast<CTable*>(vessel->GetBrumoIDPtr().MP);
    }
    if (!makeUps)
        makeUps = dromels;
    // A multi-function degasser or a unit of its own already makes the water up.
    if (unit && (unit->m_iFunctions & kBrumoMakeUp))
        return 0;
    // Depends on the degasser list being current, which is why SelectWaterQualityProducts fills it
    // before calling here.
    if (in.GetDegassing() != 0 && IsFirstDegasserMultiFunction())
        return 0;
    // Without a combination table a treatment type goes on to the single devices below, where
    // CheckWaterMakeUpDevice rejects those that take no module.
    if (!MakeUpTypeIs(type, "WMUP_TYPE_STD") && combinations)
        return SelectWaterTreatmentCombinations(pProduct, *combinations);

    const double temperature = in.GetWaterMakeUpTemp();
    for (const IDPTR* p = &makeUps->GetFirst(); !p->ID.isEmpty(); p = &makeUps->GetNext()) {
        const auto* device = dynamic_cast<const CDB_DromelBrumoSkelo*>(p->MP);
        QStringList texts;
        // Devices that also degas are left to the degasser selection and get no row here.
        if (!device || (device->m_iFunctions & kBrumoDegassing) || !CheckWaterMakeUpDevice(device, pProduct, texts))
            continue;
        auto selected = std::make_unique<CSelectedPMBase>(CSelectedPMBase::eMakeUp);
        selected->SetProductIDPtr(device->GetIDPtr());
        // The limits themselves already count as outside: with Tmin 5 and make-up water at 5 the
        // device is marked. The mark adds no text, so the device stays proposed but ranks behind
        // unmarked ones for best.
        if (device->GetTmin() >= temperature)
            selected->SetRejected(CSelectedPMBase::eMakeUpBelowTmin);
        else if (temperature >= device->m_dTmaxWaterMakeUp)
            selected->SetRejected(CSelectedPMBase::eMakeUpAboveTmax);
        selected->AddMessages(texts);
        (texts.isEmpty() ? m_ProposedWork : m_RejectedWork).push_back(std::move(selected));
    }
    if (!m_ProposedWork.empty())
        FinaliseWaterMakeUp(false);
    if (!m_RejectedWork.empty())
        FinaliseWaterMakeUp(true);
    return int(m_Proposed[eMakeUp].size());
}

// Builds one row per set from two parts, each checked by its own rules; a text on either part
// rejects the whole set. Rows go straight to the result lists in table order, without the work
// lists, so FinaliseWaterMakeUp takes no part and no best or cheapest is chosen here. m_pInput
// must be set, as SelectWaterMakeUp ensures.
int CSelectPMList::SelectWaterTreatmentCombinations(CSelectedPMBase* pProduct, CTable& combinations)
{
    CTable* sets = PMCatalogueTable(QStringLiteral("BRUMOREFILLCOMB_TAB"));
    CTable* dromels = PMCatalogueTable(QStringLiteral("DROMEL_TAB"));
    if (!sets || !dromels)
        return 0;
    const double temperature = m_pInput->GetWaterMakeUpTemp();
    for (const IDPTR* p = &combinations.GetFirst(); !p->ID.isEmpty(); p = &combinations.GetNext()) {
        // The unit's table only supplies IDs; the set object comes from the general table, and an
        // ID that is no set there is skipped.
        auto* set = dynamic_cast<CDB_Set*>(sets->Get(p->ID));
        if (!set)
            continue;
        auto combination = std::make_unique<CSelectedWaterTreatmentCombination>();
        bool withTexts = false;
        // The make-up part by the make-up device's rules; on the limits themselves it passes.
        if (const QString first = set->GetFirstIDPtr().ID; first != QLatin1String("NOTHING_ID")) {
            QStringList texts;
            const auto* device = dynamic_cast<const CDB_DromelBrumoSkelo*>(dromels->Get(first));
            CSelectedPMBase& part = *combination->GetMakeUpPart();
            // The product is entered only after the check has passed, since a null device gives
            // false; that also protects the accesses to device below.
            if (CheckWaterMakeUpDevice(device, pProduct, texts)) {
                part.SetProductIDPtr(device->GetIDPtr());
                if (temperature < device->GetTmin())
                    part.SetRejected(CSelectedPMBase::eMakeUpBelowTmin);
                else if (temperature > device->m_dTmaxWaterMakeUp)
                    part.SetRejected(CSelectedPMBase::eMakeUpAboveTmax);
            }
            // The texts stay on the part, so the row can tell whether the device or the cartridge
            // is at fault.
            part.AddMessages(texts);
            withTexts = withTexts || !texts.isEmpty();
        }
        // The cartridge part by the cartridge's own rules, not the make-up device's.
        const IDPTR second = set->GetSecondIDPtr();
        if (const auto* refill = dynamic_cast<const CDB_BrumoRefill*>(second.MP);
            second.ID != QLatin1String("NOTHING_ID") && refill && refill->IsSelectable(0)) {
            // A fresh list for this part; only withTexts carries the result of both parts on.
            QStringList texts;
            CSelectedPMBase& part = *combination->GetRefillPart();
            part.SetProductIDPtr(refill->GetIDPtr());
            CheckRefill(*refill, texts, part);
            part.AddMessages(texts);
            withTexts = withTexts || !texts.isEmpty();
        }
        // The set is only referenced; the combination's destructor deletes its two parts and not
        // the set.
        combination->SetSet(set);
        if (withTexts) {
            // Rejected through its parts: the texts stay with them.
            combination->SetHasMessages();
            // Also clears the temperature bits of both parts. The has-texts flag set just before
            // survives, because ResetFlags touches the criterion bits only.
            combination->ResetFlags();
            m_Rejected[eMakeUp].push_back(std::move(combination));
        } else {
            m_Proposed[eMakeUp].push_back(std::move(combination));
        }
    }
    return int(m_Proposed[eMakeUp].size());
}

// Sorts one work list and moves it to its result list. Proposed devices also get their marks: all
// become not priority, then the best one is lifted out again. Rejected devices lose their bits and
// keep their texts.
void CSelectPMList::FinaliseWaterMakeUp(bool rejected)
{
    Owned& work = rejected ? m_RejectedWork : m_ProposedWork;
    if (work.empty())
        return;
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) {
        return CompareProposedWaterQualityDevices(a.get(), b.get());
    });
    Owned& target = (rejected ? m_Rejected : m_Proposed)[eMakeUp];
    // Remembers where this run's rows begin, so the fallback for best is taken from them and not
    // from rows already in the list.
    const size_t start = target.size();
    SCheapest cheapest{nullptr, std::numeric_limits<double>::max()};
    CSelectedPMBase* best = nullptr;
    for (auto& item : work) {
        if (rejected) {
            item->ResetFlags();
        } else {
            // The first unmarked device in sort order. The test has to come before eNotPriority is
            // set, after which no item has criteria 0.
            if (!best && item->GetCriteria() == 0)
                best = item.get();
            item->SetRejected(CSelectedPMBase::eNotPriority);
            const double price = PMProductPrice(item->GetProduct());
            // A price of 0 counts as no price. If no device has one, cheapest keeps its null
            // product and is stored like that.
            if (price != 0 && price < cheapest.price)
                cheapest = {item.get(), price};
        }
        target.push_back(std::move(item));
    }
    work.clear();
    // The rejected pass ends here and so leaves the cheapest found by the proposed pass untouched.
    if (rejected || target.size() == start)
        return;
    // Every device carries a temperature mark in this case, so the first in sort order is taken;
    // its mark stays beside eBest.
    if (!best)
        best = target[start].get();
    best->SetRejected(CSelectedPMBase::eBest);
    // Takes back the mark the loop gave to every device, so the best one does not carry both.
    best->SetRejected(CSelectedPMBase::eNotPriority, false);
    m_Cheapest[eMakeUp] = cheapest;
}

// A wrong treatment function or an unsuitable network pressure adds a text and so rejects the
// cartridge; a temperature outside its limits only sets a bit on part. Both the cartridge list and
// the combinations use it, with part being the row itself or the combination's refill part. A
// make-up type other than the two named here sets no demand on the function.
void CSelectPMList::CheckRefill(const CDB_BrumoRefill& refill, QStringList& texts, CSelectedPMBase& part) const
{
    const CPMInputUser& in = *m_pInput;
    const QString type = in.GetWaterMakeUpTypeID();
    if (MakeUpTypeIs(type, "WMUP_TYPE_WITHSOFT") && !(refill.m_iFunctions & kRefillSoftening))
        texts << PMText(24602);
    if (MakeUpTypeIs(type, "WMUP_TYPE_WITHDESAL") && !(refill.m_iFunctions & kRefillDesalination))
        texts << PMText(24603);
    const double network = in.GetWaterNetworkStaticPressure();
    // Both limits are allowed values: with a range of 200000 to 800000 Pa a network at 200000 Pa
    // passes and one at 150000 Pa gets the first text.
    if (refill.m_dMinSupplyWaterP > network)
        texts << PMText(24655).arg(BrumoPressure(network), BrumoPressure(refill.m_dMinSupplyWaterP));
    if (network > refill.m_dMaxSupplyWaterP)
        texts << PMText(24656).arg(BrumoPressure(network), BrumoPressure(refill.m_dMaxSupplyWaterP));
    const double temperature = in.GetWaterMakeUpTemp();
    // Unlike the single make-up device, a cartridge exactly at Tmin or Tmax gets no mark.
    if (refill.GetTmin() > temperature)
        part.SetRejected(CSelectedPMBase::eRefillBelowTmin);
    else if (temperature > refill.GetTmax())
        part.SetRejected(CSelectedPMBase::eRefillAboveTmax);
}

// Lists the cartridges that go with a picked device or set. If both are given the set's table is
// used and the device is ignored. Returns the number proposed, 0 also for make-up types that need
// no cartridge.
int CSelectPMList::SelectRefillCartridges(const CDB_DromelBrumoSkelo* pDevice, CDB_Set* pSet)
{
    ClearProducts(eRefills);
    m_ProposedWork.clear();
    m_RejectedWork.clear();
    if (!m_pInput || (!pDevice && !pSet))
        return 0;
    const QString type = m_pInput->GetWaterMakeUpTypeID();
    if (type.isEmpty() || MakeUpTypeIs(type, "WMUP_TYPE_NONE") || MakeUpTypeIs(type, "WMUP_TYPE_STD"))
        return 0;
    // pDevice is read only when pSet is null, and the check above has then ensured that it is not
    // null.
    auto* cartridges =
        dynamic_cast<CDB_RuledTable*>(pSet ? pSet->GetAccessoryTableIDPtr().MP : pDevice->GetRefillGroupIDPtr().MP);
    if (!cartridges)
        return 0;
    for (const IDPTR* p = &cartridges->GetFirst(); !p->ID.isEmpty(); p = &cartridges->GetNext()) {
        const auto* refill = dynamic_cast<const CDB_BrumoRefill*>(p->MP);
        if (!refill || !refill->IsSelectable(0))
            continue;
        QStringList texts;
        auto selected = std::make_unique<CSelectedPMBase>(CSelectedPMBase::eRefill);
        selected->SetProductIDPtr(refill->GetIDPtr());
        CheckRefill(*refill, texts, *selected);
        selected->AddMessages(texts);
        (texts.isEmpty() ? m_ProposedWork : m_RejectedWork).push_back(std::move(selected));
    }
    // The two calls need no check for empty lists and may run in either order, since neither pass
    // moves rows into the other's list.
    FinaliseRefillCartridges(false);
    FinaliseRefillCartridges(true);
    return int(m_Proposed[eRefills].size());
}

// Sorts by capacity, so the smallest cartridge comes first and equal ones keep their table order.
// No best or cheapest is chosen here. Proposed rows keep their temperature bits, rejected ones
// lose theirs.
void CSelectPMList::FinaliseRefillCartridges(bool rejected)
{
    Owned& work = rejected ? m_RejectedWork : m_ProposedWork;
    std::stable_sort(work.begin(), work.end(),
                     [](const auto& a, const auto& b) { return CompareRefillCartridges(a.get(), b.get()); });
    for (auto& item : work) {
        if (rejected)
            item->ResetFlags();
        else
            item->SetRejected(CSelectedPMBase::eNotPriority, false);
        (rejected ? m_Rejected : m_Proposed)[eRefills].push_back(std::move(item));
    }
    // The loop has moved the items out and left empty pointers behind; they must go before the
    // next selection uses the list.
    work.clear();
}
