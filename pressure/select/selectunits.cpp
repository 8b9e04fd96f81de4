// Compressor and pump units for an input: the preferences, the application, the safety-valve
// pressure, the space and the working curve at qN and pman decide; then the order, the marks and
// the cheapest; and the lists the working-range charts draw.
#include "pressure/select/selectpmlist.h"

#include "catalogue/curves.h"
#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/pmwqprefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Doubles as the reserve of a unit without a curve and as the starting value when looking for the
// lowest price.
constexpr double kLargest = std::numeric_limits<double>::max();
// Functions bits.
constexpr int kFnDegassing = 0x1, kFnMakeUp = 0x2, kFnCompressor = 0x4, kFnPump = 0x8;
// DromelVariant bits.
constexpr int kVarCooling = 0x1, kVarEcoAuto = 0x2, kVarBreakTank = 0x4, kVarPendrik = 0x8, kVarExternalAir = 0x10,
              kVarBufferVessel = 0x20, kVarHModule = 0x40;
// Below this minimum temperature a unit of the H-module family needs its module, degC.
constexpr double kHModuleMinTemperature = 5.0;

const CDB_Dromel* UnitOf(const CSelectedPMBase* p) { return p ? dynamic_cast<const CDB_Dromel*>(p->GetProduct()) : nullptr; }

// Null when the unit has no curve or its curve record is of another type; callers must test for
// it.
const CDB_DromelCurve* CurveOf(const CDB_Dromel& unit)
{
    return dynamic_cast<const CDB_DromelCurve*>(unit.GetPumpCompressCurveIDPtr().MP);
}

bool FamilyIs(const CDB_Dromel& unit, const char* ID) { return unit.GetFamilyIDPtr().ID == QLatin1String(ID); }

// A plain number of the user's length unit.
QString PlainLength(double metres) { return QString(FormatPhysValue(PHYS_LENGTH, metres, false)); }
} // namespace

// Gives both numbers and then the unit name once, in the form width/depth unit. Without a unit
// database the name is left out.
QString PMWidthDepth(double width, double depth)
{
    const CUnitDatabase* units = GetUnitDB();
    return PlainLength(width) + u'/' + PlainLength(depth) + u' ' +
           (units ? units->GetDefaultUnitName(PHYS_LENGTH) : QString());
}

// Order for std::stable_sort, so it must stay a strict "comes before": each key decides only when
// the keys above it are equal. A pair with a non-unit counts as equal; SelectUnits puts only units
// into the work lists.
bool CompareProposedUnits(const CSelectedPMBase* a, const CSelectedPMBase* b)
{
    const CDB_Dromel* ua = UnitOf(a);
    const CDB_Dromel* ub = UnitOf(b);
    if (!ua || !ub)
        return false;
    const bool ta = a->IsRejected(CSelectedPMBase::eTemperature);
    const bool tb = b->IsRejected(CSelectedPMBase::eTemperature);
    // Units outside the temperature range stay in the list but move behind those within it,
    // whatever their other keys say.
    if (ta != tb)
        return !ta;
    const int sa = PMSortNumber(ua->GetTypeIDPtr());
    const int sb = PMSortNumber(ub->GetTypeIDPtr());
    if (sa != sb)
        return sa < sb;
    const int na = ua->m_iNbrPumpCompressor;
    const int nb = ub->m_iNbrPumpCompressor;
    // Units without a pump or compressor go last, so counts sort as 1, 2, 3, 0.
    if ((na > 0) != (nb > 0))
        return na > 0;
    if (na != nb)
        return na < nb;
    if (ua->m_iInstallationLayout != ub->m_iInstallationLayout)
        return ua->m_iInstallationLayout < ub->m_iInstallationLayout;
    if (ua->GetPmax() != ub->GetPmax())
        return ua->GetPmax() < ub->GetPmax();
    // The values are the pressure reserve and the largest flow set by EvaluateUnit. The smaller
    // reserve comes first, which puts the closest fit ahead of oversized units and external-air
    // units, with their largest possible reserve, at the end.
    if (na > 0 && nb > 0) {
        if (a->GetValue1() != b->GetValue1())
            return a->GetValue1() < b->GetValue1();
        if (a->GetValue2() != b->GetValue2())
            return a->GetValue2() < b->GetValue2();
    }
    return PMSortNumber(ua->GetFamilyIDPtr()) < PMSortNumber(ub->GetFamilyIDPtr());
}

// Fills the two work lists afresh and returns the number of proposed units, or -1 without an
// input. Nothing reaches the lasting lists until FinaliseUnits moves it there, so that call must
// follow before the next selection clears the work lists.
int CSelectPMList::SelectUnits(const QStringList& typeIDs, int unitKind)
{
    if (!m_pInput)
        return -1;
    m_ProposedWork.clear();
    m_RejectedWork.clear();
    // Flow and target pressure depend on the input and the unit kind alone, so they are computed
    // once for the whole scan.
    const double qN = m_pInput->ComputeEqualizationFlow();
    const double pman = m_pInput->GetTargetPressure(unitKind);
    CDataBase* db = GetCatalogueDatabase();
    CTable* table = PMCatalogueTable(QStringLiteral("DROMEL_TAB"));
    for (const QString& typeID : typeIDs) {
        if (!table || !db || !db->Get(typeID).MP)
            break;
        // The table itself remembers the scan position between GetFirst and GetNext, so the loop
        // body must not start another scan of it. An entry with an empty ID marks the end.
        for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
            const auto* unit = dynamic_cast<const CDB_Dromel*>(p->MP);
            if (!unit || !unit->IsSelectable(0) || unit->GetTypeIDPtr().ID != typeID)
                continue;
            QStringList texts;
            std::unique_ptr<CSelectedPMBase> selected = EvaluateUnit(*unit, unitKind, qN, pman, texts);
            // Null means the unit is no candidate at all: it appears in neither list, and the
            // texts gathered for it are dropped.
            if (!selected)
                continue;
            // The texts are the verdict: a single one sends the unit to the rejected list. Marks
            // set with SetRejected do not count here, so a unit marked only for its temperature is
            // still proposed.
            selected->AddMessages(texts);
            (texts.isEmpty() ? m_ProposedWork : m_RejectedWork).push_back(std::move(selected));
        }
    }
    return int(m_ProposedWork.size());
}

// Appends a text for each unmet preference and does not stop at the first, so a rejected unit
// shows its full set of reasons. Needs m_pInput to be set, which SelectUnits has checked.
void CSelectPMList::AddUnitPreferenceTexts(const CDB_Dromel& unit, QStringList& texts) const
{
    const CPMInputUser& in = *m_pInput;
    const CPMWQPrefs& prefs = *in.GetPMWQPrefs();
    const bool cooling = in.GetApplicationType() == 2;
    const int fn = unit.m_iFunctions;
    const int var = unit.m_iDromelVariant;
    const int pumps = unit.m_iNbrPumpCompressor;
    if (unit.IsDeleted())
        texts << PMText(24662);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefRedundancyPumpCompressor) && pumps < 2)
        texts << PMText(24433);
    if (!cooling && (var & kVarCooling))
        texts << PMText(24434);
    // For cooling, a unit without a compressor must have the cooling variant or belong to one of
    // the two named families.
    if (cooling && !(fn & kFnCompressor) && !(var & kVarCooling) && !FamilyIs(unit, "DROMELFAM_MELTIRO_MRW_P") &&
        !FamilyIs(unit, "DROMELFAM_MELTIRO_MQ"))
        texts << PMText(24637);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefPumpBufferVessel) && (fn & kFnPump) && !(var & kVarBufferVessel))
        texts << PMText(24396);
    if (prefs.GetPrefValue(CPMWQPrefs::ePrefCompressorExternalAir) && (fn & kFnCompressor) && !(var & kVarExternalAir))
        texts << PMText(24260);
    // The checks below ask for degassing and make-up within the unit itself. Without the
    // combined-functions preference, a unit lacking them is not rejected for it.
    if (!prefs.GetPrefValue(CPMWQPrefs::ePrefCombinedFunctions))
        return;
    if (in.GetDegassing() != 0) {
        if (!(fn & kFnDegassing))
            texts << PMText(24437);
        // The cooling variant is demanded here only if the application is cooling as well; the two
        // preferences after it apply to either application.
        if (cooling && prefs.GetPrefValue(CPMWQPrefs::ePrefDegassingCooling) && !(var & kVarCooling))
            texts << PMText(24439);
        if (prefs.GetPrefValue(CPMWQPrefs::ePrefDegassingEcoAuto) && !(var & kVarEcoAuto))
            texts << PMText(24440);
        if (prefs.GetPrefValue(CPMWQPrefs::ePrefDegassingPendrik) && !(var & kVarPendrik))
            texts << PMText(24441);
    }
    if (in.GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE")) {
        if (!(fn & kFnMakeUp))
            texts << PMText(24442);
        if (prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpBreakTank) && !(var & kVarBreakTank))
            texts << PMText(24444);
        // A single-pump unit gets this text in addition to the redundancy text above when both
        // preferences are set.
        if (prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpDutyStandBy) && pumps < 2)
            texts << PMText(24445);
    }
}

// Compares the unit's pressure rating with the safety valve and its size with the input's limits,
// where 0 means no limit.
void CSelectPMList::AddUnitSpaceTexts(const CDB_Dromel& unit, QStringList& texts) const
{
    const CPMInputUser& in = *m_pInput;
    const double psv = in.GetSafetyValveResponsePressure();
    if (unit.GetPmax() < psv)
        texts << PMText(24446).arg(PMWithUnit(PHYS_PRESSURE, psv), PMWithUnit(PHYS_PRESSURE, unit.GetPmax()));
    const double maxWidth = in.GetMaxWidth();
    // One side that fits is enough. With a limit of 0.8 m, a unit of 0.9 by 0.7 m passes and one
    // of 0.9 by 0.85 m is rejected.
    if (maxWidth > 0 && maxWidth < unit.m_dWidth && maxWidth < unit.m_dDepth) {
        texts << PMText(24447).arg(PMWidthDepth(unit.m_dWidth, unit.m_dDepth), PMWithUnit(PHYS_LENGTH, maxWidth));
    }
    const double maxHeight = in.GetMaxHeight();
    if (maxHeight > 0 && unit.m_dHeight > maxHeight)
        texts << PMText(24448).arg(PMWithUnit(PHYS_LENGTH, unit.m_dHeight), PMWithUnit(PHYS_LENGTH, maxHeight));
}

// Judges one unit: reasons for rejection go into texts, marks and sort values into the returned
// object. Returns null only when a unit that needs a curve has none.
std::unique_ptr<CSelectedPMBase> CSelectPMList::EvaluateUnit(const CDB_Dromel& unit, int unitKind, double qN,
                                                             double pman, QStringList& texts)
{
    const CPMInputUser& in = *m_pInput;
    AddUnitPreferenceTexts(unit, texts);
    AddUnitSpaceTexts(unit, texts);

    // The working point on the curve; a unit on external air has no curve of its own and always
    // counts as having the largest reserve.
    double reserve = kLargest;
    double qNmax = kLargest;
    if (!(unit.m_iDromelVariant & kVarExternalAir)) {
        const CDB_DromelCurve* curve = CurveOf(unit);
        if (!curve)
            return nullptr;
        // Column 0 of the curve is the highest pressure the unit reaches at flow qN; column 1,
        // where there is one, is the lowest it may work at.
        const double upper = curve->GetValue(qN, 0);
        if (curve->GetqNmax() < qN)
            texts << PMText(24449).arg(PMWithUnit(PHYS_FLOW, qN), PMWithUnit(PHYS_FLOW, curve->GetqNmax()));
        // At most one pressure text comes out of this chain. The overall limits are tested first,
        // then the curve at qN: with a curve maximum of 6 but only 4 reached at qN, a target of
        // 4.5 passes the first two tests and fails the last.
        if (pman > curve->GetPmax())
            texts << PMText(24450).arg(PMWithUnit(PHYS_PRESSURE, pman), PMWithUnit(PHYS_PRESSURE, curve->GetPmax()));
        else if (pman < curve->GetPmin())
            texts << PMText(24638).arg(PMWithUnit(PHYS_PRESSURE, pman), PMWithUnit(PHYS_PRESSURE, curve->GetPmin()));
        else if (upper < pman ||
                 (curve->GetCurve() && curve->GetCurve()->GetColumnCount() > 1 && curve->GetValue(qN, 1) > pman))
            texts << PMText(24451);
        // Distance from the target pressure to the nearer upper limit: with a maximum of 6, 5.2
        // reached at qN and a target of 4.5, the reserve is 0.7. It turns negative only for units
        // that already got a text above.
        reserve = std::min(curve->GetPmax(), upper) - pman;
        qNmax = curve->GetqNmax();
    }

    std::unique_ptr<CSelectedPMBase> selected;
    // The unit kind decides the class of the result; the buffer vessel belongs to the pump side
    // alone.
    if (unitKind == CDB_Dromel::kCompressor) {
        selected = std::make_unique<CSelectedDravano>();
    } else {
        auto meltiro = std::make_unique<CSelectedMeltiro>();
        if (CDataBase* db = GetCatalogueDatabase(); db) {
            const IDPTR buffer = db->Get(GetBufferVesselID(&unit));
            // The buffer vessel is attached only if the catalogue really holds its record.
            if (buffer.MP)
                meltiro->SetBufferVesselIDPtr(buffer);
        }
        selected = std::move(meltiro);
    }
    // Only a mark, not a text: the unit remains proposed and CompareProposedUnits moves it back.
    int temperatures = 0;
    if (CheckTemperatureRange(&unit, &temperatures))
        selected->SetRejected(CSelectedPMBase::eTemperature, true, temperatures);
    // Units of this family that already have the module skip both checks. A minimum temperature of
    // exactly 5 degC still passes.
    if (FamilyIs(unit, "DROMELFAM_MELTIRO_MZ_C") && !(unit.m_iDromelVariant & kVarHModule)) {
        if (in.GetReturnTemperature() > unit.GetTmax())
            texts << PMText(24600).arg(PMWithUnit(PHYS_TEMP, in.GetReturnTemperature()),
                                       PMWithUnit(PHYS_TEMP, unit.GetTmax()));
        if (in.GetMinTemperature() < kHModuleMinTemperature)
            texts << PMText(24606).arg(PMWithUnit(PHYS_TEMP, in.GetMinTemperature()),
                                       PMWithUnit(PHYS_TEMP, kHModuleMinTemperature));
    }
    // Like the temperature range, a make-up temperature above the limit marks the unit without
    // rejecting it.
    if ((unit.m_iFunctions & kFnMakeUp) && in.GetWaterMakeUpTemp() > unit.m_dTmaxWaterMakeUp)
        selected->SetRejected(CSelectedPMBase::eMakeUpAboveTmax);
    selected->SetProductIDPtr(unit.GetIDPtr());
    // CompareProposedUnits reads these two as its late keys, so their order and meaning must match
    // it.
    selected->SetValue1(reserve);
    selected->SetValue2(qNmax);
    return selected;
}

// Sorts one work list, then moves its items to the end of the lasting list for index. It does not
// clear that list. With an empty work list it returns at once and m_Cheapest keeps its old entry.
void CSelectPMList::FinaliseUnits(int index, bool rejected)
{
    Owned& work = rejected ? m_RejectedWork : m_ProposedWork;
    if (work.empty() || !ValidIndex(index))
        return;
    // Order-keeping, so equal units stay in ID order and a run repeats exactly.
    std::stable_sort(work.begin(), work.end(),
                     [](const auto& a, const auto& b) { return CompareProposedUnits(a.get(), b.get()); });
    SCheapest cheapest{nullptr, kLargest};
    bool first = true;
    // The swap empties the work list in one step, and the loop then hands each item over from
    // moving.
    Owned moving;
    moving.swap(work);
    for (auto& item : moving) {
        if (rejected) {
            // Flags go only now, after the sort, because the comparison still reads the
            // temperature mark.
            item->ResetFlags();
            m_Rejected[size_t(index)].push_back(std::move(item));
            continue;
        }
        // Exactly one proposed unit, the first in sorted order, is marked best; the rest become
        // not-priority.
        item->SetRejected(CSelectedPMBase::eBest, first);
        item->SetRejected(CSelectedPMBase::eNotPriority, !first);
        first = false;
        const CDB_Dromel* unit = UnitOf(item.get());
        const double price = PMProductPrice(unit);
        // The family left out here is also left out of the package ranking in RankUnitSlot. On
        // equal prices the unit sorted first stays the cheapest. The pointer is taken before the
        // move and remains valid, since the object itself stays put.
        if (unit && !FamilyIs(*unit, "DROMELFAM_DRAVANO_RY") && price != 0 && price < cheapest.price)
            cheapest = {item.get(), price};
        m_Proposed[size_t(index)].push_back(std::move(item));
    }
    if (!rejected)
        m_Cheapest[size_t(index)] = cheapest;
}

// Lists the units that share family, pump count, functions and variant with the given one. When
// the list or the unit's curve is missing, it returns 0 and leaves the list as it was.
int CSelectPMList::GetPumpUnitRange(CSortedList* pList, const CDB_Dromel* pUnit)
{
    const CDB_DromelCurve* own = pUnit ? CurveOf(*pUnit) : nullptr;
    if (!pList || !own)
        return 0;
    pList->PurgeAll();
    CTable* table = PMCatalogueTable(QStringLiteral("DROMEL_TAB"));
    if (!table)
        return 0;
    // Two-pump units of one range differ in their buffer tanks: only those of the unit's flow.
    const bool byFlow = pUnit->GetDromelType() == CDB_Dromel::kPumpMQ;
    // Flows are compared in whole steps of 1/360: 0.0100 and 0.0110 give 3.6 and 3.96, both class
    // 3, while 0.0112 gives 4.032 and falls into class 4.
    const auto flowClass = [](const CDB_DromelCurve* c) { return std::trunc(360.0 * c->GetqNmax()); };
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        auto* u = dynamic_cast<CDB_Dromel*>(p->MP);
        if (!u || u->GetFamilyIDPtr().ID != pUnit->GetFamilyIDPtr().ID ||
            u->m_iNbrPumpCompressor != pUnit->m_iNbrPumpCompressor || u->m_iFunctions != pUnit->m_iFunctions ||
            u->m_iDromelVariant != pUnit->m_iDromelVariant)
            continue;
        if (byFlow) {
            const CDB_DromelCurve* c = CurveOf(*u);
            // A unit without a curve has no flow class and is left out; own was tested at the
            // start.
            if (!c || flowClass(c) != flowClass(own))
                continue;
        }
        pList->Add(u->GetName(), u->m_dWeight, u);
    }
    return pList->GetCount();
}

// Lists the curves of the unit's own family first and those of one related family after them. It
// returns 0 before purging the list if the unit has no curve or belongs to the excluded family.
int CSelectPMList::GetCompressorCurves(CSortedList* pList, const CDB_Dromel* pUnit)
{
    if (!pList || !pUnit || FamilyIs(*pUnit, "DROMELFAM_DRAVANO_RY") || !CurveOf(*pUnit))
        return 0;
    pList->PurgeAll();
    CTable* table = PMCatalogueTable(QStringLiteral("DROMEL_TAB"));
    if (!table)
        return 0;
    const QString rqw = QStringLiteral("DROMELFAM_DRAVANO_RQW");
    const bool ownIsRqw = FamilyIs(*pUnit, "DROMELFAM_DRAVANO_RQW");
    // The second set is the RQW family, unless the unit is of that family itself; then it is the C
    // family. The two sets thus come from different families.
    const QString target = ownIsRqw ? QStringLiteral("DROMELFAM_DRAVANO_C") : pUnit->GetFamilyIDPtr().ID;
    // By curve ID, the first curve of an ID kept.
    std::map<QString, CDB_DromelCurve*> targetCurves, rqwCurves;
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        const auto* u = dynamic_cast<const CDB_Dromel*>(p->MP);
        auto* curve = u && u->GetDromelType() == CDB_Dromel::kCompressor
                          ? dynamic_cast<CDB_DromelCurve*>(u->GetPumpCompressCurveIDPtr().MP)
                          : nullptr;
        if (!curve)
            continue;
        const QString family = u->GetFamilyIDPtr().ID;
        // Several units may share a curve; the map keeps one entry per curve ID and also puts the
        // IDs in order.
        if (family == target)
            targetCurves.emplace(curve->GetID(), curve);
        if (family == rqw)
            rqwCurves.emplace(curve->GetID(), curve);
    }
    // The number runs on through both calls of output: with three curves in the first set they get
    // 0 to 2, and the second set starts at 3.
    int key = 0;
    const auto output = [&](const std::map<QString, CDB_DromelCurve*>& curves) {
        for (const auto& [ID, curve] : curves)
            pList->Add(ID, key++, curve);
    };
    output(ownIsRqw ? rqwCurves : targetCurves);
    output(ownIsRqw ? targetCurves : rqwCurves);
    return pList->GetCount();
}
