// Expansion vessels for an input: how many in parallel, the pressure, pressure-volume, size and
// temperature checks, the initial pressures, then the order, the marks and the cheapest.
#include "pressure/select/selectpmlist.h"

#include "catalogue/dromel.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/pmtechparams.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using TP = CDS_TechnicalParameter;


// Tests the kind before the cast; null for anything that is not a vessel, and for a null pointer.
const CDB_Vessel* VesselOf(const CSelectedPMBase* p)
{
    return p && p->GetProductKind() == CSelectedPMBase::eVessel ? dynamic_cast<const CDB_Vessel*>(p->GetProduct())
                                                                 : nullptr;
}

// No installation puts more vessels side by side; far below INT_MAX.
constexpr double kMaxVesselCount = 100000.0;

// The cast is unchecked, so call it only for items for which VesselOf has returned a vessel.
int NumberOf(const CSelectedPMBase* p) { return static_cast<const CSelectedVssl*>(p)->GetNbreOfVssl(); }

// The height a vessel needs to be tilted up, m.
double TiltHeight(const CDB_Vessel& v) { return std::hypot(v.m_dHeight, v.m_dDiameter); }

// The width and height checks of n vessels (the secondary ones of a primary vessel too) against
// the input's limits (0 = none), in metres.
void AddSpaceTexts(const CDB_Vessel& vessel, int n, bool primary, double extraHeight, double maxWidth, double maxHeight,
                   QStringList& texts)
{
    if (maxWidth > 0 && vessel.m_dDiameter > maxWidth)
        texts << PMText(24455).arg(PMWithUnit(PHYS_LENGTH, vessel.m_dDiameter), PMWithUnit(PHYS_LENGTH, maxWidth));
    // The diagonal exceeds the height: a vessel 1.8 m high and 0.8 m wide needs about 1.97 m to be
    // tilted up, so it fails under a 1.9 m ceiling although it could stand there.
    double tilt = TiltHeight(vessel);
    // Secondary vessels come into play from the second vessel on. The larger tilt height of the
    // two types counts, since both must be set up in the same room.
    if (primary && n > 1) {
        if (const CDB_Vessel* secondary = vessel.GetSecondaryVessel()) {
            if (maxWidth > 0 && secondary->m_dDiameter > maxWidth)
                texts << PMText(24456).arg(PMWithUnit(PHYS_LENGTH, secondary->m_dDiameter),
                                               PMWithUnit(PHYS_LENGTH, maxWidth));
            tilt = std::max(tilt, TiltHeight(*secondary));
        }
    }
    if (maxHeight > 0 && tilt > maxHeight)
        texts << PMText(24457).arg(PMWithUnit(PHYS_LENGTH, tilt), PMWithUnit(PHYS_LENGTH, maxHeight));
    // The standing height is a check of its own because a unit on top of the vessel adds
    // extraHeight, which tilting does not involve. A vessel can therefore get both height texts.
    if (maxHeight > 0 && vessel.m_dHeight + extraHeight > maxHeight)
        texts << PMText(24458).arg(PMWithUnit(PHYS_LENGTH, vessel.m_dHeight + extraHeight),
                                       PMWithUnit(PHYS_LENGTH, maxHeight));
}

// The first pass of finalising over the sorted vessels: the best of each type (the fewest in
// parallel, the smallest first) and the not-priority, pressure-volume and too-many marks. limit
// (Pa m3) is -1 when unused. The running minimum starts above the maximum so that a vessel
// needing exactly the maximum can still be the best. Returns the best vessel of the last type.
const CDB_Vessel* MarkVessels(const std::vector<std::unique_ptr<CSelectedPMBase>>& work, int effectiveMax,
                              int maxInParallel, double limit, double psv)
{
    // Relies on the order of CompareProposedVessels: types in one block, volumes rising within it.
    // Each vessel is compared with the previous one and with the best so far, so an unsorted list
    // would give wrong marks.
    CSelectedPMBase* best = nullptr;
    const CDB_Vessel* bestVessel = nullptr;
    const CDB_Vessel* previous = nullptr;
    int fewest = effectiveMax + 1;
    for (const auto& item : work) {
        const CDB_Vessel* v = VesselOf(item.get());
        if (!v)
            continue;
        const int n = NumberOf(item.get());
        const bool sameType = previous && previous->GetTypeIDPtr().ID == v->GetTypeIDPtr().ID;
        // A new type starts its own contest. The best of the type before keeps its mark, but the
        // returned vessel then refers to the new type.
        if (previous && !sameType) {
            fewest = effectiveMax + 1;
            best = nullptr;
            bestVessel = nullptr;
        }
        // Of two neighbours alike in type, family and volume, the one with the lower pressure
        // rating came first and is preferred. The mark is lifted again below if this vessel turns
        // out to be the best.
        if (sameType && previous->GetFamilyIDPtr().ID == v->GetFamilyIDPtr().ID &&
            previous->m_dNominalVolume == v->m_dNominalVolume && previous->GetPmax() <= v->GetPmax())
            item->SetRejected(CSelectedPMBase::eNotPriority);
        // Such a vessel cannot become the best and leaves fewest unchanged. EvaluateVessel applies
        // the same limit by text except for pump units, so among proposed vessels this branch
        // concerns those for pump units.
        if (limit >= 0 && psv * v->m_dNominalVolume >= limit) {
            item->SetRejected(CSelectedPMBase::eBest, false);
            item->SetRejected(CSelectedPMBase::eNotPriority | CSelectedPMBase::ePressureVolume);
        } else if (n < fewest) {
            // A larger vessel takes over only by needing fewer in parallel. For a need of 500
            // litres, 200 litres needs 3, 250 needs 2, 300 needs 2 and 500 needs 1: the mark
            // passes from 200 to 250 to 500, and 300 becomes not-priority.
            if (best)
                best->SetRejected(CSelectedPMBase::eBest, false);
            best = item.get();
            bestVessel = v;
            item->SetRejected(CSelectedPMBase::eBest);
            item->SetRejected(CSelectedPMBase::eNotPriority, false);
            fewest = n;
        } else if (n > effectiveMax || (bestVessel && bestVessel->m_dNominalVolume < v->m_dNominalVolume)) {
            item->SetRejected(CSelectedPMBase::eBest, false);
            item->SetRejected(CSelectedPMBase::eNotPriority);
        }
        // Uses the configured maximum, not the raised one, so vessels admitted only by the raised
        // maximum still carry the mark.
        item->SetRejected(CSelectedPMBase::eTooManyInParallel, n > maxInParallel);
        previous = v;
    }
    return bestVessel;
}
} // namespace

// Sorts by type, volume, pressure rating, surplus volume and family. MarkVessels depends on the
// first three keys; changing them changes which vessel is best.
bool CompareProposedVessels(const CSelectedPMBase* a, const CSelectedPMBase* b)
{
    const CDB_Vessel* va = VesselOf(a);
    const CDB_Vessel* vb = VesselOf(b);
    if (!va || !vb)
        return false;
    const int ta = PMSortNumber(va->GetTypeIDPtr());
    const int tb = PMSortNumber(vb->GetTypeIDPtr());
    if (ta != tb)
        return ta < tb;
    if (va->m_dNominalVolume != vb->m_dNominalVolume)
        return va->m_dNominalVolume < vb->m_dNominalVolume;
    if (va->GetPmax() != vb->GetPmax())
        return va->GetPmax() < vb->GetPmax();
    // The surplus volume set by EvaluateVessel; the tighter fit comes first.
    if (a->GetValue1() != b->GetValue1())
        return a->GetValue1() < b->GetValue1();
    return PMSortNumber(va->GetFamilyIDPtr()) < PMSortNumber(vb->GetFamilyIDPtr());
}

// Fills the work lists with the vessels of one type and returns the number proposed, or -1 without
// an input. A result of 0 can still leave rejected vessels behind, which callers finalise
// separately.
int CSelectPMList::SelectVessels(int mask, const QString& vesselTypeID, bool anyBit, double extraHeight)
{
    if (!m_pInput)
        return -1;
    m_ProposedWork.clear();
    m_RejectedWork.clear();
    CDataBase* db = GetCatalogueDatabase();
    auto* table = db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("VSSL_TAB")).MP) : nullptr;
    if (!table)
        return 0;
    const bool primary = vesselTypeID == QLatin1String("VSSLTYPE_PRIM");
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        auto* vessel = dynamic_cast<CDB_Vessel*>(p->MP);
        if (!vessel || !vessel->IsSelectable(0) || vessel->GetTypeIDPtr().ID != vesselTypeID)
            continue;
        // With anyBit one common bit is enough; otherwise the vessel must have every bit of the
        // mask. For a mask of 514 that means both 512 and 2.
        if (anyBit ? !vessel->HasAnyCompatibilityFlag(mask) : !vessel->HasAllCompatibilityFlags(mask))
            continue;
        QStringList texts;
        std::unique_ptr<CSelectedVssl> selected = EvaluateVessel(*vessel, mask, anyBit, primary, extraHeight, texts);
        // Null drops the vessel from both lists; otherwise one text is enough to reject it.
        if (!selected)
            continue;
        selected->AddMessages(texts);
        (texts.isEmpty() ? m_ProposedWork : m_RejectedWork).push_back(std::move(selected));
    }
    return int(m_ProposedWork.size());
}

// Works out how many of this vessel are needed, collects the reasons against it and sets the
// pressures. Returns null for a vessel without volume or with an absurd count; other failings
// become texts, so the vessel can be shown as rejected.
std::unique_ptr<CSelectedVssl> CSelectPMList::EvaluateVessel(CDB_Vessel& vessel, int mask, bool anyBit, bool primary,
                                                             double extraHeight, QStringList& texts)
{
    const double nominal = vessel.m_dNominalVolume;
    // A vessel without volume is a catalogue fault, not a candidate: it could never hold anything.
    if (!(nominal > 0))
        return nullptr;
    CPMInputUser& in = *m_pInput;
    const double psv = in.GetSafetyValveResponsePressure();
    // Vessels for pump units are exempt from the pressure-volume and pressure-rating checks below.
    const bool forPump = (mask & (CDB_Dromel::kPumpT | CDB_Dromel::kPumpMQ)) != 0;
    if (vessel.IsDeleted())
        texts << PMText(24662);
    // Asked only when the mask has bit 2, as both masks for compressor units do.
    if (in.GetPMWQPrefs()->GetPrefValue(CPMWQPrefs::ePrefCompressorInternalCoating) && (mask & 2) != 0 &&
        (vessel.m_iCompatibilityFlags & 0x10) == 0)
        texts << PMText(24452);
    const double limit = PMTechValue(TP::ePressureVolumeLimit);
    // Reaching the limit exactly already rejects the vessel, the same boundary as in MarkVessels.
    if (in.IsPressureVolumeLimitUsed() && !forPump && limit <= nominal * psv)
        texts << PMText(24453).arg(TP::FormatPressureVolume(nominal * psv), TP::FormatPressureVolume(limit));
    if (!forPump && vessel.GetPmax() < psv)
        texts << PMText(24454).arg(PMWithUnit(PHYS_PRESSURE, vessel.GetPmax()), PMWithUnit(PHYS_PRESSURE, psv));

    double needed = anyBit ? in.GetIntermediateVesselVolume() : in.GetPressureFactor(mask != 1) * in.GetNominalVolume();
    // Lowers the need by the tolerance so that a slightly small vessel still qualifies. At 5 %, a
    // need of 510 litres becomes 484.5, and one vessel of 500 litres is enough with a surplus of
    // 15.5.
    needed -= needed / 100 * PMTechValue(TP::eVesselSelectionRangePercentage);
    int n = 1;
    double surplus = nominal - needed;
    if (needed > nominal) {
        // Bounded before it becomes an int: a vessel needed this many times (or a need that is
        // no number) is no candidate.
        const double count = std::ceil(needed / nominal);
        if (!(count <= kMaxVesselCount))
            return nullptr;
        // Rounded up, so the group covers the need: 1200 litres in vessels of 500 gives 3 and a
        // surplus of 300.
        n = int(count);
        surplus = n * nominal - needed;
    }

    // Comes after the count, which decides whether secondary vessels are checked.
    AddSpaceTexts(vessel, n, primary, extraHeight, in.GetMaxWidth(), in.GetMaxHeight(), texts);

    auto selected = std::make_unique<CSelectedVssl>();
    // The mask is stored with the vessel because SelectIntermediateVessels later selects by it.
    selected->SetCompatibilityMask(mask);
    selected->SetProductIDPtr(vessel.GetIDPtr());
    selected->SetNbreOfVssl(n);
    selected->SetValue1(surplus);
    int temperatures = 0;
    // A mark without a text, so the vessel stays proposed.
    if (CheckTemperatureRange(&vessel, &temperatures))
        selected->SetRejected(CSelectedPMBase::eTemperature, true, temperatures);
    // Intermediate vessels, selected with anyBit, get no initial pressure or reserve.
    if (!anyBit) {
        const double volume = n * nominal;
        // Turns the sizing round: the volume really installed, divided by the factor, is the water
        // it can serve, and what exceeds the expansion volume is reserve. With 1000 litres, a
        // factor of 2.5 and 250 litres of expansion, the reserve is 150.
        const double pf = in.GetPressureFactor(false);
        // Without a pressure factor (pe not above p0) nothing can be optimised: the input's
        // reserve stands.
        const double reserveOpt = pf > 0 ? volume / pf - in.GetExpansionVolume() : in.GetWaterReserve();
        // The first pressure goes with the reserve the user entered, the second with the reserve
        // the installed volume allows. They are equal when there is no pressure factor.
        selected->SetInitialPressure(in.GetVesselPressure(volume, in.GetWaterReserve()));
        selected->SetWaterReserveOpt(reserveOpt);
        selected->SetIniPressOpt(in.GetVesselPressure(volume, reserveOpt));
    }
    return selected;
}

// Sorts, marks and stores one work list. The proposed list must be finalised before the rejected
// one, because the second pass can move vessels into m_RejectedWork. An empty work list changes
// nothing, not even m_Cheapest.
void CSelectPMList::FinaliseVessels(int index, bool rejected)
{
    Owned& work = rejected ? m_RejectedWork : m_ProposedWork;
    if (work.empty() || !ValidIndex(index) || !m_pInput)
        return;
    // Order-keeping, so equal vessels stay in ID order and a run repeats exactly.
    std::stable_sort(work.begin(), work.end(),
                     [](const auto& a, const auto& b) { return CompareProposedVessels(a.get(), b.get()); });
    const int maxInParallel = int(PMTechValue(TP::eMaxNumberOfVesselsInParallel));
    const bool limitUsed = m_pInput->IsPressureVolumeLimitUsed();
    const double limit = PMTechValue(TP::ePressureVolumeLimit);
    const double psv = m_pInput->GetSafetyValveResponsePressure();
    // The last vessel in the order has the largest volume of its type. If even that one needs more
    // than the maximum, its count becomes the maximum: with 10 allowed and 12 needed, 12 are
    // accepted, so the proposal does not end up empty for this reason.
    int effectiveMax = maxInParallel;
    if (VesselOf(work.back().get()))
        effectiveMax = std::max(effectiveMax, NumberOf(work.back().get()));

    const CDB_Vessel* bestVessel = MarkVessels(work, effectiveMax, maxInParallel, limitUsed ? limit : -1, psv);

    // Second pass: too many in parallel or larger than the best leaves the proposal.
    SCheapest cheapest{nullptr, std::numeric_limits<double>::max()};
    Owned moving;
    // Walking a separate list allows vessels to be added to m_RejectedWork inside the loop.
    moving.swap(work);
    for (auto& item : moving) {
        if (rejected) {
            // Rejected vessels lose the marks that MarkVessels has just set; their texts explain
            // them instead.
            item->ResetFlags();
            m_Rejected[size_t(index)].push_back(std::move(item));
            continue;
        }
        const CDB_Vessel* v = VesselOf(item.get());
        QStringList texts;
        const int n = v ? NumberOf(item.get()) : 0;
        // Smaller vessels can still exceed the raised maximum, since they need more in parallel
        // than the last one.
        if (v && n > effectiveMax)
            texts << PMText(24493).arg(n).arg(effectiveMax);
        // For a need of 500 litres and a best vessel of 500, one of 600 is turned away here: it is
        // larger without saving a vessel.
        if (v && bestVessel && bestVessel->m_dNominalVolume < v->m_dNominalVolume)
            texts << PMText(24494).arg(PMWithUnit(PHYS_VOLUME, v->m_dNominalVolume),
                                           PMWithUnit(PHYS_VOLUME, bestVessel->m_dNominalVolume));
        if (!texts.isEmpty()) {
            item->AddMessages(texts);
            // Waits here for the caller's second call with rejected set, which moves it to its
            // lasting list.
            m_RejectedWork.push_back(std::move(item));
        } else {
            // The price of the group, not of one vessel, decides: 3 at 400 lose to 1 at 1000. An
            // unpriced vessel totals 0 and is passed over.
            const double total = n * PMProductPrice(v);
            if (total > 0 && total < cheapest.price)
                cheapest = {item.get(), total};
            m_Proposed[size_t(index)].push_back(std::move(item));
        }
    }
    if (!rejected)
        m_Cheapest[size_t(index)] = cheapest;
}

// Sizes the intermediate vessels for a vessel already selected, using its stored mask. Returns the
// number proposed, -1 without a vessel and 0 without an input.
int CSelectPMList::SelectIntermediateVessels(CSelectedPMBase* pVessel)
{
    if (!pVessel)
        return -1;
    if (!m_pInput)
        return 0;
    // Needed because FinaliseVessels appends to the list.
    ClearProducts(eIntermediateVessels);
    // The cheapest of the previous vessel went with its list.
    m_Cheapest[eIntermediateVessels] = SCheapest{nullptr, std::numeric_limits<double>::max()};
    if (SelectVessels(pVessel->GetCompatibilityMask(), QStringLiteral("VSSLTYPE_INTERM"), true, 0) > 0)
        FinaliseVessels(eIntermediateVessels, false);
    // Tested only after the proposed list is finalised, as that step may have added vessels here.
    if (!m_RejectedWork.empty())
        FinaliseVessels(eIntermediateVessels, true);
    return int(m_Proposed[eIntermediateVessels].size());
}

int CSelectPMList::SelectCompressorUnitVessels(CSelectedPMBase* pUnit)
{
    const auto* unit = pUnit ? dynamic_cast<const CDB_Dromel*>(pUnit->GetProduct()) : nullptr;
    if (!unit || !m_pInput)
        return 0;
    // A unit standing on its vessel needs one that carries it.
    const int mask = unit->m_iInstallationLayout == 512 ? 514 : 2;
    return SelectUnitVessels(*unit, mask, eCompressorVessels);
}

int CSelectPMList::SelectPumpUnitVessels(CSelectedPMBase* pUnit)
{
    const auto* unit = pUnit ? dynamic_cast<const CDB_Dromel*>(pUnit->GetProduct()) : nullptr;
    if (!unit || !m_pInput)
        return 0;
    const int type = unit->GetDromelType();
    // Just these two types have pump-unit vessels. The type itself then serves as the
    // compatibility mask, by which EvaluateVessel recognises a pump unit.
    if (type != CDB_Dromel::kPumpT && type != CDB_Dromel::kPumpMQ)
        return 0;
    return SelectUnitVessels(*unit, type, ePumpVessels);
}

// Replaces the vessels at index with those for this unit and returns the number proposed. Clearing
// the list and the cheapest entry first matters: if nothing fits, FinaliseVessels leaves both
// alone and the previous unit's would remain.
int CSelectPMList::SelectUnitVessels(const CDB_Dromel& unit, int mask, int index)
{
    // A unit that stands on its vessel adds its own height to the height check.
    const double extraHeight = (unit.m_iInstallationLayout & 0x200) != 0 ? unit.m_dHeight : 0.0;
    ClearProducts(index);
    m_Cheapest[size_t(index)] = SCheapest{nullptr, std::numeric_limits<double>::max()};
    SelectVessels(mask, QStringLiteral("VSSLTYPE_PRIM"), false, extraHeight);
    FinaliseVessels(index, false);
    if (!m_RejectedWork.empty())
        FinaliseVessels(index, true);

    // Each vessel's share of the package price: unit + primary + (n - 1) secondary vessels.
    const double unitPrice = PMProductPrice(&unit);
    // Shares need a full package price, so without a unit price the vessels get no index.
    if (unitPrice != 0) {
        for (const auto& item : m_Proposed[size_t(index)]) {
            auto* selected = static_cast<CSelectedVssl*>(item.get());
            const CDB_Vessel* v = VesselOf(selected);
            const double price = PMProductPrice(v);
            if (!v || price == 0)
                continue;
            const int n = selected->GetNbreOfVssl();
            double secondaryPrice = 0;
            if (n >= 2) {
                secondaryPrice = PMProductPrice(v->GetSecondaryVessel());
                // An unpriced secondary vessel leaves the total unknown, and this vessel goes
                // without shares.
                if (secondaryPrice == 0)
                    continue;
            }
            const double total = unitPrice + price + (n - 1) * secondaryPrice;
            // Here the index is a share of the package, not a comparison with the cheapest
            // solution. For 5000 + 1000 + 2 * 800 = 7600, the primary vessel gets about 13.2 % and
            // the two secondary ones together 21.1 %; the rest is the unit's.
            selected->SetPriceIndex(price / total * 100);
            if (secondaryPrice > 0)
                selected->SetSecVsslPriceIndex((n - 1) * secondaryPrice / total * 100);
        }
    }
    return int(m_Proposed[size_t(index)].size());
}
