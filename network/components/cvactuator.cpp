// The control valve's actuator: the actuators that can close against the circuit's Dp, the
// automatic choice from the project defaults, the close-off check and the set accessories.
#include "network/components/cv.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/fastcast.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"

#include <algorithm>
#include <cfloat>

namespace {
constexpr int kNetworkContext = 3;

// Null for a null module as well as for one without project parameters, so callers test the result
// once before they read a default.
const CPrjParams* PrjParamsOf(const CDS_HydroMod* hm)
{
    const CDS_ProjectParams* params = hm ? hm->GetpPrjParams() : nullptr;
    return params ? params->GetpPrjParams() : nullptr;
}

// An empty ID in the project defaults counts as "not set" and gives the null reference. Only a
// filled ID is looked up in the catalogue; callers still test ID or MP, depending on what they
// need.
IDPTR DefaultRef(const CDS_HydroMod* hm, int index)
{
    const CPrjParams* prj = PrjParamsOf(hm);
    const IDPTR ref = prj ? prj->GetID(index) : _NULL_IDPTR;
    return ref.ID.isEmpty() ? _NULL_IDPTR : FollowRef(ref.ID, GetCatalogueDatabase());
}

bool SameIDs(const std::vector<IDPTR>& a, const std::vector<IDPTR>& b)
{
    // The four-iterator form of std::equal also compares the lengths. Order counts, the objects
    // behind the references do not: only the IDs are compared.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IDPTR& x, const IDPTR& y) { return x.ID == y.ID; });
}

// The list's entries in its order.
std::vector<CListEntry> ListEntries(CRankList& list)
{
    std::vector<CListEntry> out;
    CListEntry e;
    // The key is read along with text and data because the narrowing in SelectActuator puts whole
    // entries back with AddTail when it replays a kept result.
    for (int more = list.GetFirst(e.text, e.data, &e.key); more; more = list.GetNext(e.text, e.data, &e.key))
        out.push_back(e);
    return out;
}

// Entries whose data is no actuator are dropped. The list's order is kept, and SelectActuator
// relies on it where the first of equal values wins.
std::vector<CDB_Actuator*> Entries(CRankList& list)
{
    std::vector<CDB_Actuator*> out;
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data)) {
        if (auto* a = network_cast::FastCast<CDB_Actuator>(static_cast<CData*>(data)))
            out.push_back(a);
    }
    return out;
}
} // namespace

// -1.0 stands for "no usable close-off data": no valve, no characteristic, a characteristic whose
// second integer is not 0, or no actuator. It compares below any head of zero or more, so callers
// need no separate test.
double CDS_HydroMod::CCv::CloseOffDp(const CDB_Actuator* pActuator) const
{
    const CDB_ControlValve* cv = GetControlValve();
    const CDB_CloseOffChar* c = cv ? cv->GetCloseOffChar() : nullptr;
    if (!c || c->GetSecondInt() != 0 || !pActuator)
        return -1.0;
    return c->GetCloseOffDp(pActuator->GetMaxForceTorque(0));
}

// Reads the head at the module that FindDpCModule names, with the other reading when that is not
// the valve's own module. Without a parent or such a module the result is 0.0, and any actuator
// with a close-off Dp of zero or more passes.
double CDS_HydroMod::CCv::GetDpToCloseAgainst() const
{
    if (!m_pParent)
        return 0.0;
    CDS_HydroMod* ref = m_pParent->FindDpCModule();
    if (!ref)
        return 0.0;
    return Head(ref, ref != m_pParent);
}

// Returns the number of actuators found; pOut may be null when only the number matters. It is
// cleared before the early exits, so a caller never sees old entries. The map is keyed by
// close-off Dp, the lowest first.
int CDS_HydroMod::CCv::FillActuatorList(std::multimap<double, CDB_Actuator*>* pOut) const
{
    if (pOut)
        pOut->clear();
    CDB_ControlValve* cv = GetControlValve();
    CKelDatabase* db = GetpKELDB();
    if (!cv || !db)
        return 0;
    const double dp0 = GetDpToCloseAgainst();
    // The set table is allowed unless the valve's choice refuses sets. The catalogue's answer is
    // kept for the rest of a network computation, which asks it at every sizing of the valve.
    const bool sets = m_CvActrSetChoice != 0;
    // The result may be null, and then the catalogue is asked on each call. A kept list that is
    // empty is asked for again too.
    std::vector<CDB_Actuator*>* kept = sizing::KeptActuators(cv, sets);
    std::vector<CDB_Actuator*> own;
    if (!kept || kept->empty()) {
        CRankList candidates;
        db->GetActuatorListForCv(&candidates, cv, sets, kNetworkContext);
        own = Entries(candidates);
        if (kept)
            *kept = own;
    }
    // A reference to one of the two lists, without a copy; own is declared outside the block above
    // so that it lives as long as this reference.
    const std::vector<CDB_Actuator*>& all = kept && !kept->empty() ? *kept : own;
    std::multimap<double, CDB_Actuator*> fitting;
    for (CDB_Actuator* a : all) {
        const double c = CloseOffDp(a);
        if (c >= dp0)
            fitting.emplace(c, a);
    }
    if (fitting.empty()) {
        // None can close against dp0: the strongest ones (all of them without close-off data).
        double best = -1.0;
        // Example: close-off Dps of 200, 350 and 350 kPa against 400 kPa. 200 replaces the start
        // value, the first 350 clears the map, the second equals best and joins it, so two
        // actuators are left.
        for (CDB_Actuator* a : all) {
            const double c = CloseOffDp(a);
            if (c == best) {
                fitting.emplace(c, a);
            } else if (c > best) {
                fitting.clear();
                best = c;
                fitting.emplace(c, a);
            }
        }
    }
    if (pOut)
        *pOut = fitting;
    return int(fitting.size());
}

// Sets the set choice back to -1, undecided, so that the next SelectActuator takes it from the
// project again. m_ActrRequested is left alone, and the set's accessories are only marked for a
// new search.
void CDS_HydroMod::CCv::ClearActuator()
{
    m_ActrIDPtr.Clear();
    m_ActrInputSignalIDPtr.Clear();
    m_ActrPowerSupplyIDPtr.Clear();
    m_AdapterIDPtr.Clear();
    m_bSetAccessoriesKept = false;
    m_CvActrSetChoice = -1;
    m_arActrAccessoryIDPtr.clear();
    MarkModified();
}

// Starts from the actuators that fit by close-off, narrows them by power supply, input signal and
// fail-safe, then picks one and completes its supply, signal and adapter. Null means the valve
// ends without an actuator, or that valve or database is missing.
CDB_Actuator* CDS_HydroMod::CCv::SelectActuator()
{
    CDB_ControlValve* cv = GetControlValve();
    CKelDatabase* db = GetpKELDB();
    if (!cv || !db)
        return nullptr;
    const CPrjParams* prj = PrjParamsOf(m_pParent);
    const bool automatic = prj && prj->IsActuatorAutomaticallySelected();
    const IDPTR current = GetActrIDPtr();
    // A request of 0 withstands the automatic choice as long as no actuator is present. In the
    // other branch an existing actuator or an earlier request of 1 gives 1, and an undecided
    // request becomes 0.
    if (automatic && m_ActrRequested != 0)
        SetActrRequested(1);
    else
        SetActrRequested(current.MP || m_ActrRequested == 1 ? 1 : 0);
    if (m_ActrRequested == 0) {
        ClearActuator();
        return nullptr;
    }

    // Decides the path below: a former actuator passes on its supply, signal and fail-safe,
    // otherwise the project defaults are used.
    const bool hadActuator = current.MP != nullptr;
    // Decided before the fitting list, which takes the set table only when sets are chosen.
    if (m_CvActrSetChoice == -1)
        SetCvActrSetChoice(prj && prj->IsActuatorSelectedByPackage() ? 1 : 0);
    std::multimap<double, CDB_Actuator*> fitting;
    FillActuatorList(&fitting);
    CDB_ControlValve::ActuatorMap inSet;
    cv->GetCompatibleActuators(&fitting, &inSet);
    const CDB_ControlValve::ActuatorMap* source = &fitting;
    // Sets count only when they are chosen and at least one fitting actuator belongs to one.
    // Otherwise the choice is stored as 0 and stays so until ClearActuator makes it undecided
    // again.
    if (m_CvActrSetChoice == 1 && !inSet.empty())
        source = &inSet;
    else
        SetCvActrSetChoice(0);
    CRankList list;
    for (const auto& [closeOff, a] : *source)
        list.Add(a->GetName(), closeOff, a, true);

    // One narrowing step; a step that finds nothing leaves the list as it was. Its outcome
    // depends on the valve, the list and the step alone: a network computation works it out once.
    auto narrow = [&](const QString& supply, const QString& signal, int failSafe) {
        bool known = false;
        // The list's present entries are part of the key, so the same supply or signal asked after
        // a different earlier step is a separate case.
        sizing::NarrowedActuators* kept = sizing::KeptNarrowing({cv, Entries(list), supply, signal, failSafe}, &known);
        if (known) {
            if (!kept->found)
                return false;
            list.PurgeAll();
            for (const CListEntry& e : kept->entries)
                list.AddTail(e);
            return true;
        }
        CRankList narrowed;
        if (db->GetActuatorList(&narrowed, &list, supply, signal, failSafe, kNetworkContext) == 0)
            return false;
        // Purged only now, since the query above reads the list as its input.
        list.PurgeAll();
        for (CDB_Actuator* a : Entries(narrowed))
            list.Add(a->GetName(), CloseOffDp(a), a, true);
        // Stored after the actuators were entered again, so that a replay restores the same order
        // and keys.
        if (kept)
            *kept = {true, ListEntries(list)};
        return true;
    };
    if (hadActuator) {
        // The steps below need the former actuator's fail-safe, which is read from a
        // CDB_ElectroActuator; any other kind is cleared without a successor.
        const auto* e = network_cast::FastCast<const CDB_ElectroActuator>(current.MP);
        if (!e) {
            ClearActuator();
            return nullptr;
        }
        // A supply or signal that no candidate offers is dropped instead of emptying the list. The
        // gap is filled further down from the project default or the chosen actuator.
        if (!narrow(m_ActrPowerSupplyIDPtr.ID, QString(), -1))
            SetActrPowerSupplyIDPtr(_NULL_IDPTR);
        if (!narrow(QString(), m_ActrInputSignalIDPtr.ID, -1))
            SetActrInputSignalIDPtr(_NULL_IDPTR);
        narrow(QString(), QString(), e->GetFailSafe());
    } else {
        const IDPTR supply = DefaultRef(m_pParent, CPrjParams::ActuatorPowerSupplyID);
        if (!supply.ID.isEmpty() && narrow(supply.ID, QString(), -1))
            SetActrPowerSupplyIDPtr(supply);
        else
            SetActrPowerSupplyIDPtr(_NULL_IDPTR);
        IDPTR signal;
        // An on-off valve tries the on-off signal first; the project's default signal is used only
        // when no candidate takes that one.
        if (IsOnOff()) {
            const IDPTR onOff = db->Get(QStringLiteral("SIG_ON-OFF"));
            if (onOff.MP && narrow(QString(), onOff.ID, -1))
                signal = onOff;
        }
        if (signal.ID.isEmpty()) {
            const IDPTR def = DefaultRef(m_pParent, CPrjParams::ActuatorInputSignalID);
            if (!def.ID.isEmpty() && narrow(QString(), def.ID, -1))
                signal = def;
        }
        SetActrInputSignalIDPtr(signal);
        const int failSafe = cv->GetActrFailSafe(prj ? prj->GetActuatorFailSafe() : 0);
        // -1 means that no fail-safe is demanded, so the list stays as it is.
        if (failSafe != -1)
            narrow(QString(), QString(), failSafe);
    }
    const std::vector<CDB_Actuator*> left = Entries(list);
    if (left.empty()) {
        ClearActuator();
        return nullptr;
    }

    CDB_Actuator* chosen = nullptr;
    if (hadActuator) {
        for (CDB_Actuator* a : left) {
            // The former actuator stays when it survived the steps above, even if a weaker one
            // would do.
            if (a == current.MP)
                chosen = a;
        }
    }
    if (!chosen) {
        // With a close-off characteristic the weakest that does, else the strongest; only a
        // strictly better value replaces, so the first of equal values wins.
        const bool closeOff = cv->GetCloseOffChar() != nullptr;
        // DBL_MIN is the smallest positive normal value, not the most negative one: forces of zero
        // or less never win here and the first entry is taken instead. With a close-off
        // characteristic, 400, 250 and 250 N give the first of the two 250 N actuators.
        double best = closeOff ? DBL_MAX : DBL_MIN;
        for (CDB_Actuator* a : left) {
            const double v = a->GetMaxForceTorque(0);
            if (closeOff ? v < best : v > best) {
                chosen = a;
                best = v;
            }
        }
        if (!chosen)
            chosen = left.front();
    }
    SetActrIDPtr(chosen->GetIDPtr());
    // The set's accessories depend on the pair of valve and actuator, so they must be looked up
    // again.
    m_bSetAccessoriesKept = false;
    if (const auto* e = network_cast::FastCast<const CDB_ElectroActuator>(chosen)) {
        if (m_ActrPowerSupplyIDPtr.ID.isEmpty()) {
            const IDPTR def = DefaultRef(m_pParent, CPrjParams::ActuatorPowerSupplyID);
            // The default is taken only if this actuator offers it, else the actuator's first one.
            // The same holds for the signal below.
            SetActrPowerSupplyIDPtr(def.MP && e->HasPowerSupply(def.MP) ? def : e->GetPowerSupplyIDPtr(0));
        }
        if (m_ActrInputSignalIDPtr.ID.isEmpty()) {
            const IDPTR def = DefaultRef(m_pParent, CPrjParams::ActuatorInputSignalID);
            SetActrInputSignalIDPtr(def.MP && e->HasInputSignal(def.MP) ? def : e->GetInputSignalIDPtr(0));
        }
    }
    const CDB_Accessory* adapter = cv->GetMatchingAdapter(chosen, false);
    // Written in both cases, so that the adapter of a former actuator does not stay behind.
    SetAdapterIDPtr(adapter ? adapter->GetIDPtr() : _NULL_IDPTR);
    return chosen;
}

// Missing close-off data gives -1.0 and so fails against any head of zero or more. An actuator
// that is no CDB_ElectroActuator is refused as well.
bool CDS_HydroMod::CCv::IsCloseOffOk() const
{
    const auto* a = network_cast::FastCast<const CDB_ElectroActuator>(GetActrIDPtr().MP);
    if (!a || !GetControlValve())
        return false;
    return CloseOffDp(a) >= GetDpToCloseAgainst();
}

void CDS_HydroMod::CCv::SetCvAccessories(const std::vector<IDPTR>& refs)
{
    if (!SameIDs(refs, m_arCvAccessoryIDPtr))
        MarkModified();
    // Assigned even when the IDs are equal, as the references may differ in the object they point
    // to; only a change of IDs marks the valve modified.
    m_arCvAccessoryIDPtr = refs;
}

void CDS_HydroMod::CCv::SetActrAccessories(const std::vector<IDPTR>& refs)
{
    if (!SameIDs(refs, m_arActrAccessoryIDPtr))
        MarkModified();
    m_arActrAccessoryIDPtr = refs;
}

void CDS_HydroMod::CCv::ResetSetAccessories()
{
    if (!m_arSetAccessoryIDPtr.empty() || !m_bSetAccessoriesKept)
        MarkModified();
    m_arSetAccessoryIDPtr.clear();
    // Kept empty: a refresh would find the set's accessories again from valve and actuator.
    m_bSetAccessoriesKept = true;
}

// Works once and then waits until SelectActuator, ClearActuator or TakeProduct drops the kept
// flag. Without a valve, an actuator or a set table the flag stays down and the next call tries
// again; a search that finds no set does count as done.
void CDS_HydroMod::CCv::RefreshSetAccessories()
{
    if (m_bSetAccessoriesKept)
        return;
    m_arSetAccessoryIDPtr.clear();
    const CDB_ControlValve* cv = GetControlValve();
    const IDPTR actuator = GetActrIDPtr();
    const CTableSet* sets = cv && actuator.MP ? cv->GetActrSetTab() : nullptr;
    if (!sets)
        return;
    if (const CDB_Set* set = sets->FindSet(cv->GetID(), actuator.ID)) {
        if (auto* table = network_cast::FastCast<CDB_RuledTableBase>(set->GetAccessoryTableIDPtr().MP)) {
            std::vector<CData*> builtIn;
            table->GetBuiltIn(builtIn);
            for (CData* p : builtIn)
                m_arSetAccessoryIDPtr.push_back(p->GetIDPtr());
        }
    }
    m_bSetAccessoriesKept = true;
}
