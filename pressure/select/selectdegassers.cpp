// Vacuum degassers for an input, alone or for a picked vessel or unit: the preferences, the
// pressures and the space decide; the system volume gives the number in parallel; then the
// order, the marks and the cheapest.
#include "pressure/select/selectpmlist.h"

#include "catalogue/dromel.h"
#include "core/database.h"
#include "core/table.h"
#include "core/units.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/pmtechparams.h"
#include "pressure/model/pmwqprefs.h"
#include "project/datastruct.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Functions bits of a BrumoSkelo.
constexpr int kSkeloDegassing = 0x1, kSkeloMakeUp = 0x2, kSkeloPressure = 0x4 | 0x8;
// DromelVariant bits.
constexpr int kSkeloCooling = 0x1, kSkeloEcoAuto = 0x2, kSkeloBreakTank = 0x4, kSkeloPendrik = 0x8;

// Null for a null entry as well as for a product of another class, so callers need a single test.
const CDB_DromelBrumoSkelo* SkeloOf(const CSelectedPMBase* p)
{
    return p ? dynamic_cast<const CDB_DromelBrumoSkelo*>(p->GetProduct()) : nullptr;
}

// Anything that is not a CSelectedSkelo counts as one device, which keeps the price product in
// FinaliseDegassers meaningful.
int DegasserCount(const CSelectedPMBase* p)
{
    const auto* skelo = dynamic_cast<const CSelectedSkelo*>(p);
    return skelo ? skelo->GetNumberOfDevices() : 1;
}

QString SkeloPressure(double pa) { return PMWithUnit(PHYS_PRESSURE, pa); }
} // namespace

// Orders by type, then installation layout, then Pmax, then family; each later key counts only
// when the earlier ones are equal. The make-up list is sorted with it too, so a change here
// reorders both lists.
bool CompareProposedWaterQualityDevices(const CSelectedPMBase* a, const CSelectedPMBase* b)
{
    const CDB_DromelBrumoSkelo* da = SkeloOf(a);
    const CDB_DromelBrumoSkelo* db = SkeloOf(b);
    if (!da || !db)
        return false;
    const int sa = PMSortNumber(da->GetTypeIDPtr());
    const int sb = PMSortNumber(db->GetTypeIDPtr());
    if (sa != sb)
        return sa < sb;
    if (da->m_iInstallationLayout != db->m_iInstallationLayout)
        return da->m_iInstallationLayout < db->m_iInstallationLayout;
    if (da->GetPmax() != db->GetPmax())
        return da->GetPmax() < db->GetPmax();
    return PMSortNumber(da->GetFamilyIDPtr()) < PMSortNumber(db->GetFamilyIDPtr());
}

// Adds one text for every requirement the device misses, without stopping at the first, so a
// rejected device shows all its reasons. The return value is the number needed in parallel, which
// the caller judges separately. m_pInput must be set; SelectDegassers checks that.
int CSelectPMList::AddDegasserTexts(const CDB_DromelBrumoSkelo& device, bool withProduct, bool makeUp,
                                    QStringList& texts) const
{
    const CPMInputUser& in = *m_pInput;
    const CPMWQPrefs& prefs = *in.GetPMWQPrefs();
    const int fn = device.m_iFunctions;
    const int var = device.m_iDromelVariant;
    if (device.IsDeleted())
        texts << PMText(24662);
    // The wish for combined functions counts only when no vessel or unit has been picked.
    if (!withProduct && makeUp && prefs.GetPrefValue(CPMWQPrefs::ePrefCombinedFunctions) && !(fn & kSkeloMakeUp))
        texts << PMText(24475);
    if (in.GetApplicationType() == 2 && !(var & kSkeloCooling))
        texts << PMText(24637);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefDegassingCooling) && !(var & kSkeloCooling))
        texts << PMText(24477);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefDegassingEcoAuto) && !(var & kSkeloEcoAuto))
        texts << PMText(24478);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefDegassingPendrik) && !(var & kSkeloPendrik))
        texts << PMText(24479);
    // The make-up wishes apply only to a degasser that makes water up itself; for the others they
    // are tested on the separate make-up device in CheckWaterMakeUpDevice.
    if (makeUp && (fn & kSkeloMakeUp)) {
        if (prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpBreakTank) && !(var & kSkeloBreakTank))
            texts << PMText(24480);
        if (prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpDutyStandBy) && device.m_iNbrPumpCompressor < 2)
            texts << PMText(24481);
    }
    const double psv = in.GetSafetyValveResponsePressure();
    if (device.GetPmax() < psv)
        texts << PMText(24482).arg(SkeloPressure(device.GetPmax()), SkeloPressure(psv));
    const double maxWidth = in.GetMaxWidth();
    // The device fails only when both sides exceed the limit: 0.6 m by 0.9 m passes a limit of 0.7
    // m because the narrow side fits. A limit of 0 means none.
    if (maxWidth > 0 && maxWidth < device.m_dWidth && maxWidth < device.m_dDepth)
        texts << PMText(24483).arg(PMWidthDepth(device.m_dWidth, device.m_dDepth), PMWithUnit(PHYS_LENGTH, maxWidth));
    const double maxHeight = in.GetMaxHeight();
    if (maxHeight > 0 && device.m_dHeight > maxHeight)
        texts << PMText(24484).arg(PMWithUnit(PHYS_LENGTH, device.m_dHeight), PMWithUnit(PHYS_LENGTH, maxHeight));
    // One device serves SystemVolume; more volume takes ceil(Vsys / SystemVolume) in parallel.
    const double vsys = in.GetSystemVolume();
    // 25 m3 with 10 m3 per device gives ceil(2.5) = 3, while exactly 10 m3 gives 1. A device
    // volume of 0 skips the division and counts as one device.
    if (device.m_dSystemVolume > 0 && vsys > device.m_dSystemVolume)
        return int(std::ceil(vsys / device.m_dSystemVolume));
    return 1;
}

// The picked product decides which pressures must lie in the device's working range: the degasser
// pressure without a product, the optimised initial and the final pressure for a vessel, the
// initial and the unit's own final pressure for a unit. Values equal to a limit pass.
void CSelectPMList::AddDegasserPressureTexts(const CDB_DromelBrumoSkelo& device, CSelectedPMBase* pProduct,
                                             QStringList& texts)
{
    CPMInputUser& in = *m_pInput;
    const double low = device.m_dWorkingPressRangeMin;
    const double high = device.m_dWorkingPressRangeMax;
    const int kind = pProduct ? pProduct->GetProductKind() : 0;
    if (kind == 0) {
        const double p = in.GetDegasserPressure();
        if (p < low)
            texts << PMText(24485).arg(SkeloPressure(p), SkeloPressure(low));
        if (p > high)
            texts << PMText(24486).arg(SkeloPressure(p), SkeloPressure(high));
    } else if (kind == CSelectedPMBase::eVessel) {
        const auto* vessel = dynamic_cast<const CSelectedVssl*>(pProduct);
        const double paopt = vessel ? vessel->GetIniPressOpt() : 0;
        if (vessel && paopt < low)
            texts << PMText(24487).arg(SkeloPressure(paopt), SkeloPressure(low));
        const double pe = in.GetFinalPressure();
        if (pe > high)
            texts << PMText(24488).arg(SkeloPressure(pe), SkeloPressure(high));
    } else if (kind == CSelectedPMBase::ePumpUnit || kind == CSelectedPMBase::eCompressorUnit) {
        const double pa = in.GetInitialPressure();
        if (pa < low)
            texts << PMText(24489).arg(SkeloPressure(pa), SkeloPressure(low));
        const auto* unit = dynamic_cast<const CDB_Dromel*>(pProduct->GetProduct());
        // The final pressure depends on the dromel type, so it is asked for per unit and not taken
        // from GetFinalPressure as for a vessel.
        const double pe = unit ? in.GetUnitFinalPressure(unit->GetDromelType()) : 0;
        if (pe > high)
            texts << PMText(24490).arg(SkeloPressure(pe), SkeloPressure(high));
    }
}

// Sorts each candidate into one of two work lists by whether it collected texts, then finalises
// both. Returns the number of proposed devices, 0 also when the input asks for no degassing or the
// picked unit already degasses.
int CSelectPMList::SelectDegassers(CSelectedPMBase* pProduct)
{
    if (!m_pInput)
        return 0;
    // Clearing comes before the exits below, so a run that ends early leaves no rows of the
    // previous one in the work lists.
    ClearProducts(eDegassers);
    m_ProposedWork.clear();
    m_RejectedWork.clear();
    CPMInputUser& in = *m_pInput;
    CTable* table = PMCatalogueTable(QStringLiteral("DROMEL_TAB"));
    // The maximum in parallel is the project's: without its technical parameters nothing is sized.
    if (in.GetDegassing() == 0 || !table || !CKelDatastruct::GetpTechParams(GetProjectDatabase()) ||
        (pProduct && pProduct->GetProductIDPtr().ID.isEmpty()))
        return 0;
    const auto* unit = pProduct ? dynamic_cast<const CDB_Dromel*>(pProduct->GetProduct()) : nullptr;
    if (unit && (unit->m_iFunctions & kSkeloDegassing))
        return 0;
    const int maxInParallel = int(PMTechValue(CDS_TechnicalParameter::eMaxNumberOfSkeloInParallel));
    const bool makeUp = in.GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE");
    // Heating (1) and solar (4) start from their lowest temperature, the others from the return.
    const bool heatingLike = in.GetApplicationType() == 1 || in.GetApplicationType() == 4;
    // Stays true only if each candidate needs more devices than the maximum. With a maximum of 2
    // and numbers 3, 4 and 6 it stays true and smallest ends at 3.
    bool allOverMaximum = true;
    int smallest = std::numeric_limits<int>::max();
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        const auto* device = dynamic_cast<const CDB_DromelBrumoSkelo*>(p->MP);
        // Devices that also hold pressure are passed over without a row; they are not listed as
        // rejected.
        if (!device || !device->IsSelectable(0) || !(device->m_iFunctions & kSkeloDegassing) ||
            (device->m_iFunctions & kSkeloPressure))
            continue;
        QStringList texts;
        const int n = AddDegasserTexts(*device, pProduct != nullptr, makeUp, texts);
        // Counted before the texts decide, so devices that end up rejected influence
        // allOverMaximum and smallest as well.
        if (n <= maxInParallel)
            allOverMaximum = false;
        smallest = std::min(smallest, n);
        AddDegasserPressureTexts(*device, pProduct, texts);

        auto selected = std::make_unique<CSelectedSkelo>();
        selected->SetNumberOfDevices(n);
        selected->SetProductIDPtr(device->GetIDPtr());
        // Temperature limits set criterion bits, not texts: the device stays proposed, but a
        // marked one is passed over for best as long as an unmarked one exists.
        if (in.GetDegasserMaxTemp() > device->GetTmax())
            selected->SetRejected(CSelectedPMBase::eDegasserAboveTmax);
        if (makeUp && (device->m_iFunctions & kSkeloMakeUp) && in.GetWaterMakeUpTemp() > device->m_dTmaxWaterMakeUp)
            selected->SetRejected(CSelectedPMBase::eMakeUpAboveTmax);
        // The Tmin test runs only with a picked product; alone, a degasser gets no mark for it.
        const double lowest = heatingLike ? in.GetMinTemperature() : in.GetReturnTemperature();
        if (pProduct && device->GetTmin() > lowest)
            selected->SetRejected(CSelectedPMBase::eDegasserBelowTmin);
        selected->AddMessages(texts);
        (texts.isEmpty() ? m_ProposedWork : m_RejectedWork).push_back(std::move(selected));
    }
    // The proposed pass must run first: it can move devices with too high a number into
    // m_RejectedWork, and the second pass then finalises them with the rest.
    if (!m_ProposedWork.empty())
        FinaliseDegassers(false, allOverMaximum, smallest);
    if (!m_RejectedWork.empty())
        FinaliseDegassers(true, allOverMaximum, smallest);
    return int(m_Proposed[eDegassers].size());
}

// The proposed pass sets the marks, finds the cheapest and moves out devices whose number is too
// high; the rejected pass only clears the bits and hands the rows over. Both take over their work
// list and leave it empty, apart from what the proposed pass adds to the rejected one.
void CSelectPMList::FinaliseDegassers(bool rejected, bool allOverMaximum, int smallestNumber)
{
    Owned& work = rejected ? m_RejectedWork : m_ProposedWork;
    if (work.empty())
        return;
    // Order-keeping, so equal devices stay in ID order and a run repeats exactly.
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) {
        return CompareProposedWaterQualityDevices(a.get(), b.get());
    });
    const int maxInParallel = int(PMTechValue(CDS_TechnicalParameter::eMaxNumberOfSkeloInParallel));
    Owned& target = m_Proposed[eDegassers];
    Owned& targetRejected = m_Rejected[eDegassers];
    SCheapest cheapest{nullptr, std::numeric_limits<double>::max()};
    int best = -1;
    int appended = 0;
    Owned moving;
    // Takes the items out first, so the loop walks a local list while it adds to m_RejectedWork.
    moving.swap(work);
    for (auto& item : moving) {
        if (rejected) {
            // Already rejected with its own texts (a device the proposed pass moved here carries
            // its number's text as well).
            item->ResetFlags();
            targetRejected.push_back(std::move(item));
            continue;
        }
        const int n = DegasserCount(item.get());
        QStringList texts;
        // When no candidate keeps to the maximum, those with the smallest number stay, marked as
        // too many: of 3, 3 and 5 devices the 5 is rejected. As smallest also counts rejected
        // devices, target can stay empty.
        if (allOverMaximum) {
            if (n != smallestNumber)
                texts << PMText(24492).arg(n).arg(smallestNumber);
            item->SetRejected(CSelectedPMBase::eTooManyDegassers);
        } else if (n > maxInParallel) {
            texts << PMText(24491).arg(n).arg(maxInParallel);
        }
        if (!texts.isEmpty()) {
            item->AddMessages(texts);
            m_RejectedWork.push_back(std::move(item));
            continue;
        }
        // Must precede the eNotPriority mark below, which would make the criteria non-zero for
        // every item. The index counts from 0 and so relies on target having been empty at the
        // start.
        if (best < 0 && item->GetCriteria() == 0)
            best = appended;
        item->SetRejected(CSelectedPMBase::eNotPriority);
        // Compares the whole parallel set: 3 devices at 1000 count as 3000. A price of 0 is left
        // out, or it would win as the cheapest.
        const double price = n * PMProductPrice(item->GetProduct());
        // The raw pointer stays valid after the move below, because only the owning pointer
        // changes place, not the object.
        if (price != 0 && price < cheapest.price)
            cheapest = {item.get(), price};
        target.push_back(std::move(item));
        ++appended;
    }
    if (rejected || target.empty())
        return;
    // With no unmarked device best is still -1, and the first in the sort order takes the mark.
    CSelectedPMBase* first = target[size_t(std::max(best, 0))].get();
    first->SetRejected(CSelectedPMBase::eBest);
    first->SetRejected(CSelectedPMBase::eNotPriority, false);
    m_Cheapest[eDegassers] = cheapest;
}

// SelectWaterMakeUp asks this to decide whether a separate make-up device is still needed, so it
// reads the degasser list as the last selection left it.
bool CSelectPMList::IsFirstDegasserMultiFunction()
{
    if (m_Proposed[eDegassers].empty())
        return false;
    const CDB_DromelBrumoSkelo* first = SkeloOf(GetFirstProductInOrder(eDegassers));
    return first && first->GetNbrOfFunctions() > 1;
}

// Degassers come first because the make-up selection looks at the first of them. With
// withoutDegassers the list already there is used as it stands.
int CSelectPMList::SelectWaterQualityProducts(CSelectedPMBase* pProduct, bool withoutDegassers)
{
    if (!withoutDegassers)
        SelectDegassers(pProduct);
    return SelectWaterMakeUp(pProduct);
}
