// The actuator, adapter and accessory queries of CKelDatabase (declared in keldatabase.h).

#include "selection/keldatabase.h"
#include "selection/keldbitems.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {
// The supply query for a valve list needs this table to exist but lists the entries that the
// actuators themselves refer to. The signal query, in contrast, looks its entries up in the signal
// table by ID.
const QString kPowerSupplyTab = QStringLiteral("POWSUPPLY_TAB");
const QString kSignalTab = QStringLiteral("SIG_TAB");
const QString kDpCMvSetTab = QStringLiteral("DPCMVSET_TAB");
const QString kActuatorTab = QStringLiteral("ACTUATOR_TAB");
// GetCvAdapterList files the rule table it builds under this ID and finds the previous one by it,
// so whatever object is stored under this ID is deleted by the next special query.
const QString kAdapterRules = QStringLiteral("CVADAPTERRULES");
const QString kPlaceholder = QStringLiteral("%1");

using keldb::EntryNumber;
using keldb::FromItem;
using keldb::Item;
using keldb::Table;
// Packs a plain number into the data pointer of a list entry, so 2 becomes a pointer of value 2
// and 0 a null pointer. Whoever reads such an entry must convert it back to a number and must not
// dereference it or treat it as a catalogue object.
void* ValueItem(int v) { return reinterpret_cast<void*>(static_cast<intptr_t>(v)); }

// The callback returns true to go on and false to stop the walk, so a filter that merely skips a
// child must return true. A null table gives no calls at all, which lets callers pass the result
// of a failed cast straight in.
template <class Fn>
void ForEachChild(const CTable* pTable, Fn&& fn)
{
    if (!pTable)
        return;
    const CDataIndex& children = pTable->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        if (!fn(children.At(i)))
            return;
}

// Sets in ID order: the set table answers them in pointer order, which is no order at all.
std::vector<CDB_Set*> SetsOf(const CTableSet* pSets, const QString& firstID)
{
    std::vector<CDB_Set*> v;
    if (!pSets)
        return v;
    std::set<CDB_Set*> found;
    pSets->FindSets(found, firstID, QString());
    v.assign(found.begin(), found.end());
    // The set above has already dropped duplicate pointers but is ordered by address, which can
    // change from run to run. Sorting by ID makes the lists built from the sets repeatable,
    // provided the IDs differ.
    std::sort(v.begin(), v.end(), [](CDB_Set* a, CDB_Set* b) { return CompareID(a->GetID(), b->GetID()) < 0; });
    return v;
}

// An empty ID puts no restriction on the supply. Otherwise the ID texts must be equal character
// for character; the rank list queries instead resolve the ID to an object and ask the actuator
// about that.
bool HasPowerSupplyID(const CDB_ElectroActuator& a, const QString& ID)
{
    if (ID.isEmpty())
        return true;
    for (int i = 0; i < a.GetPowerSupplyCount(); ++i)
        if (a.GetPowerSupplyIDPtr(i).ID == ID)
            return true;
    return false;
}

// Follows the same rule as the supply test: an empty ID accepts every actuator, and an actuator
// without any signal fails as soon as an ID is asked for.
bool HasInputSignalID(const CDB_ElectroActuator& a, const QString& ID)
{
    if (ID.isEmpty())
        return true;
    for (int i = 0; i < a.GetInputSignalCount(); ++i)
        if (a.GetInputSignalIDPtr(i).ID == ID)
            return true;
    return false;
}

// The walk of a valve list: the control valves (with the packages flag those sold in sets,
// remembered for the set test) and their actuator groups, each group once in order of meeting.
struct ValveGroups {
    // Stays empty unless packages are asked for, so the set test has valves to try only in that
    // case.
    std::vector<CDB_ControlValve*> setValves;
    std::vector<CTable*> groups;
};

ValveGroups CollectGroups(CSortedList& valves, bool packages)
{
    ValveGroups g;
    valves.ForEach([&](const QString&, double, void* data) {
        auto* pValve = dynamic_cast<CDB_ControlValve*>(FromItem(data));
        if (!pValve)
            return;
        if (packages) {
            // With packages, a valve outside any set contributes neither itself nor its actuator
            // group.
            if (pValve->GetPartOfaSet() == 0)
                return;
            // The valve is remembered before its group is looked at, so a valve without a usable
            // group still counts in the set test.
            g.setValves.push_back(pValve);
        }
        auto* pGroup = dynamic_cast<CTable*>(pValve->GetActuatorGroupIDPtr().MP);
        // A linear search keeps the groups in order of meeting, which an ordered set of pointers
        // would lose. Valves often share a group, and a repeated group would only repeat the same
        // actuators.
        if (pGroup && std::find(g.groups.begin(), g.groups.end(), pGroup) == g.groups.end())
            g.groups.push_back(pGroup);
    });
    return g;
}

// One valve of the list that forms a set with the actuator is enough, and it need not be a valve
// whose own group holds that actuator. With no remembered valves the answer is false, which is why
// callers ask only when packages is set.
bool FormsSetWithAny(const ValveGroups& g, const CDB_Actuator& a)
{
    for (const CDB_ControlValve* pValve : g.setValves) {
        const CTableSet* pSets = pValve->GetActrSetTab();
        if (pSets && pSets->FindSet(pValve->GetID(), a.GetID()))
            return true;
    }
    return false;
}

// QString::remove edits the string in place, so the work is done on a copy and the catalogue's own
// text keeps its placeholder.
QString WithoutPlaceholder(const QString& text) { return QString(text).remove(kPlaceholder); }

// The actuators of a rank list, walked once (a consuming list is emptied).
template <class Fn>
void ForEachEntry(CRankList& list, Fn&& fn)
{
    QString text;
    void* data = nullptr;
    // The loop ends when the list reports no further entry, so an empty list makes no call.
    // Because the walk may empty the list, a caller that needs the actuators twice has to gather
    // them again.
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        fn(FromItem(data));
}

// Compares by CompareID rather than by pointer, so two different objects with matching IDs count
// as the same entry. A null table holds nothing.
bool HoldsID(const CTable* pTable, const QString& ID)
{
    bool found = false;
    ForEachChild(pTable, [&](CData* p) {
        found = p && CompareID(p->GetID(), ID) == 0;
        return !found;
    });
    return found;
}

// Only a ruled table can mark an adapter as built in; a null group or a plain table answers false.
bool MarksBuiltIn(const CData* pGroup, const CData* pAdapter)
{
    const auto* pRules = dynamic_cast<const CDB_RuledTableBase*>(pGroup);
    return pRules && pRules->IsInBuiltIn(pAdapter);
}
} // namespace

// ---- Choices offered for a valve list --------------------------------------------------------

int CKelDatabase::GetCvActPowerSupplyList(CSortedList* pList, CSortedList* pValves, bool packages, int context) const
{
    // These checks come before the purge, so a refused call returns 0 and leaves the old entries
    // of the list in place. A caller must not read the list as the result in that case.
    if (!pList || !pValves || pValves->GetCount() == 0 || !Table(*this, kPowerSupplyTab))
        return 0;
    pList->PurgeAll();
    const ValveGroups g = CollectGroups(*pValves, packages);
    // Entries are told apart by number, not by pointer or text. If two actuators both refer to the
    // entry numbered 3, it is listed once, from the first actuator met.
    std::set<int> keys;
    for (CTable* pGroup : g.groups) {
        ForEachChild(pGroup, [&](CData* p) {
            auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
            // Each failed test returns true to pass over this one actuator; returning false would
            // end the walk of the whole group.
            if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context) || (packages && !FormsSetWithAny(g, *a)))
                return true;
            for (int i = 0; i < a->GetPowerSupplyCount(); ++i) {
                auto* pEntry = dynamic_cast<CDB_StringID*>(a->GetPowerSupplyIDPtr(i).MP);
                if (pEntry && keys.insert(EntryNumber(pEntry)).second)
                    pList->Add(pEntry->GetString(), EntryNumber(pEntry), Item(pEntry), true);
            }
            return true;
        });
    }
    return pList->GetCount();
}

int CKelDatabase::GetCvActInputSignalList(CSortedList* pList, CSortedList* pValves, int ctrlType, bool packages,
                                          const QString& powerSupplyID, int context) const
{
    CTable* pSignals = Table(*this, kSignalTab);
    if (!pList || !pValves || pValves->GetCount() == 0 || !pSignals)
        return 0;
    pList->PurgeAll();
    const ValveGroups g = CollectGroups(*pValves, packages);
    std::set<int> keys;
    for (CTable* pGroup : g.groups) {
        ForEachChild(pGroup, [&](CData* p) {
            auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
            if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context) || (packages && !FormsSetWithAny(g, *a))
                || !HasPowerSupplyID(*a, powerSupplyID))
                return true;
            for (int i = 0; i < a->GetInputSignalCount(); ++i) {
                // A signal "SIG_TAB" does not hold is passed over.
                auto* pEntry = dynamic_cast<CDB_StringID*>(pSignals->Get(a->GetInputSignalIDPtr(i).ID));
                // Two numbers of the entry are at work: number 0 must equal the wanted control
                // type, and number 1 is the list key. With ctrlType 1, an entry numbered (1, 4) is
                // listed under key 4, a second one numbered (1, 4) adds nothing, and one numbered
                // (2, 5) is passed over.
                if (!pEntry || EntryNumber(pEntry, 0) != ctrlType)
                    continue;
                const int key = EntryNumber(pEntry, 1);
                // The key is recorded only after the control type test, so a signal of another
                // type cannot block a wanted one that has the same key.
                if (keys.insert(key).second)
                    pList->Add(WithoutPlaceholder(pEntry->GetString()), key, Item(pEntry), true);
            }
            return true;
        });
    }
    return pList->GetCount();
}

int CKelDatabase::GetCvActFailSafeList(CSortedList* pList, CSortedList* pValves, bool packages,
                                       const QString& powerSupplyID, const QString& inputSignalID, int context) const
{
    if (!pList || !pValves || pValves->GetCount() == 0)
        return 0;
    pList->PurgeAll();
    // These two flags are the whole result of the walk. Once both are set nothing further can
    // change the list, so the group walk stops and the remaining valves return at once.
    bool closing = false;
    bool opening = false;
    std::set<const CTable*> walked;
    pValves->ForEach([&](const QString&, double, void* data) {
        auto* pValve = dynamic_cast<CDB_ControlValve*>(FromItem(data));
        if (!pValve || (closing && opening) || (packages && pValve->GetPartOfaSet() == 0))
            return;
        auto* pGroup = dynamic_cast<CTable*>(pValve->GetActuatorGroupIDPtr().MP);
        // The insert both tests and records the group, so later valves that share it skip the
        // walk.
        if (!pGroup || !walked.insert(pGroup).second)
            return;
        ForEachChild(pGroup, [&](CData* p) {
            auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
            if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context) || !HasPowerSupplyID(*a, powerSupplyID)
                || !HasInputSignalID(*a, inputSignalID))
                return true;
            // The actuator's own fail-safe code is translated by the valve into the effect on the
            // valve. Result 1 counts as closing and 2 as opening; any other result sets no flag.
            const int fs = pValve->GetValveFailSafe(a->GetFailSafe());
            closing = closing || fs == 1;
            opening = opening || fs == 2;
            return !(closing && opening);
        });
    });
    // Entry 0 is added whether or not an actuator was found, so past the first check the list is
    // not empty. If only opening was found, entries 0 and 2 are added and closing is left out.
    pList->Add(CDB_ControlValve::GetFailSafeStr(0), 0, ValueItem(0), true);
    if (opening)
        pList->Add(CDB_ControlValve::GetFailSafeStr(2), 2, ValueItem(2), true);
    if (closing)
        pList->Add(CDB_ControlValve::GetFailSafeStr(1), 1, ValueItem(1), true);
    return pList->GetCount();
}

int CKelDatabase::GetCvActuatorList(CSortedList* pList, CDB_ControlValve* pValve, bool packages,
                                    const QString& powerSupplyID, const QString& inputSignalID,
                                    const QString& failSafeText, int context) const
{
    if (!pList || !pValve)
        return 0;
    // The purge comes before the packages test, so a valve that belongs to no set yields an empty
    // list and not the entries of an earlier query.
    pList->PurgeAll();
    if (packages && pValve->GetPartOfaSet() == 0)
        return 0;
    // Without packages no set table is needed and the pointer stays null. With packages a null
    // pointer makes the test below pass over every actuator.
    const CTableSet* pSets = packages ? pValve->GetActrSetTab() : nullptr;
    ForEachChild(dynamic_cast<CTable*>(pValve->GetActuatorGroupIDPtr().MP), [&](CData* p) {
        auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
        if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context) || !HasPowerSupplyID(*a, powerSupplyID)
            || !HasInputSignalID(*a, inputSignalID))
            return true;
        if (packages && !(pSets && pSets->FindSet(pValve->GetID(), a->GetID())))
            return true;
        // The fail-safe is matched by its display text, so the caller must pass exactly what
        // GetFailSafeStr gives with false as its second argument. An empty text accepts every
        // fail-safe.
        if (!failSafeText.isEmpty() && CDB_ElectroActuator::GetFailSafeStr(a->GetFailSafe(), false) != failSafeText)
            return true;
        // The maximum force or torque goes in as the number of the entry, where the supply and
        // signal lists put an entry number.
        pList->Add(a->GetName(), a->GetMaxForceTorque(0), Item(a), true);
        return true;
    });
    return pList->GetCount();
}

// ---- Actuators of one valve or group ---------------------------------------------------------

int CKelDatabase::GetActuatorListForCv(CRankList* pList, CDB_ControlValve* pValve, bool packages, int context) const
{
    // This query does not purge: it adds to what the list already holds, and the returned count
    // covers the earlier entries as well.
    if (!pList || !pValve)
        return 0;
    // Only a valve that is part of a set takes the set path. For any other valve the packages flag
    // has no effect and the actuators come from its group.
    if (packages && pValve->GetPartOfaSet() != 0) {
        // Walking the sets in ID order makes the actuators go into the list in the same order each
        // time.
        for (CDB_Set* pSet : SetsOf(pValve->GetActrSetTab(), pValve->GetID())) {
            auto* a = dynamic_cast<CDB_Actuator*>(pSet->GetSecondIDPtr().MP);
            // The set decides what is sold: no visibility test here.
            if (a && !IsProductExcluded(a, context))
                pList->Add(a->GetName(), a->GetListKey(), Item(a), false, false);
        }
    } else if (auto* pGroup = dynamic_cast<CTable*>(pValve->GetActuatorGroupIDPtr().MP)) {
        GetActuatorListFromGroup(pList, pGroup, QString(), QString(), -1, 0);
    }
    return pList->GetCount();
}

// Copies the table's entries into a temporary rank list and leaves the filtering to
// GetActuatorList. The result is the number of actuators added by this call, not the length of the
// list.
int CKelDatabase::GetActuatorListFromGroup(CRankList* pList, CTable* pGroup, const QString& powerSupplyID,
                                           const QString& inputSignalID, int failSafe, int context) const
{
    if (!pList || !pGroup)
        return 0;
    CRankList actuators(true);
    actuators.AddTableItems(pGroup);
    return GetActuatorList(pList, &actuators, powerSupplyID, inputSignalID, failSafe, context);
}

int CKelDatabase::GetActuatorList(CRankList* pList, CRankList* pActuators, const QString& powerSupplyID,
                                  const QString& inputSignalID, int failSafe, int context) const
{
    if (!pList || !pActuators)
        return 0;
    // The IDs are resolved once, before the walk. An ID that is not found becomes null just as an
    // empty one does, so the tests below look at the ID text again to tell "no restriction" from
    // "nothing matches".
    const CData* pSupply = powerSupplyID.isEmpty() ? nullptr : Get(powerSupplyID).MP;
    const CData* pSignal = inputSignalID.isEmpty() ? nullptr : Get(inputSignalID).MP;
    int added = 0;
    ForEachEntry(*pActuators, [&](CData* p) {
        auto* a = dynamic_cast<CDB_Actuator*>(p);
        if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context))
            return;
        // Supply, signal and fail-safe restrict electric actuators alone. An actuator of another
        // class has none of these to compare and is listed whatever was asked, once it is
        // selectable and not excluded.
        if (const auto* e = dynamic_cast<const CDB_ElectroActuator*>(a)) {
            // An ID that names nothing matches no actuator.
            if ((!powerSupplyID.isEmpty() && !e->HasPowerSupply(pSupply))
                || (!inputSignalID.isEmpty() && !e->HasInputSignal(pSignal))
                || (failSafe != -1 && e->GetFailSafe() != failSafe))
                return;
        }
        // Counts only what the list accepted, so the result can be lower than the number of
        // actuators that passed the filters.
        if (pList->Add(a->GetName(), a->GetListKey(), Item(a), false, false))
            ++added;
    });
    return added;
}

// ---- Choices of one actuator table -----------------------------------------------------------

int CKelDatabase::GetActPowerSupplyList(CRankList* pList, CTable* pActuators, int context) const
{
    if (!pList || !pActuators)
        return 0;
    // The table is turned into a rank list so that one method serves both a single table and
    // actuators gathered from several groups.
    CRankList in(true);
    in.AddTableItems(pActuators);
    return GetActPowerSupplyListFromGroups(pList, &in, context);
}

int CKelDatabase::GetActPowerSupplyListFromGroups(CRankList* pList, CRankList* pActuators, int context) const
{
    if (!pList || !pActuators)
        return 0;
    // Knows only the entries met in this call. Entries the caller already had in the list are not
    // looked at, and the result counts the distinct supplies found here.
    std::set<int> keys;
    int added = 0;
    ForEachEntry(*pActuators, [&](CData* p) {
        auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
        if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context))
            return;
        for (int i = 0; i < a->GetPowerSupplyCount(); ++i) {
            auto* pEntry = dynamic_cast<CDB_StringID*>(a->GetPowerSupplyIDPtr(i).MP);
            if (pEntry && keys.insert(EntryNumber(pEntry)).second) {
                pList->Add(pEntry->GetString(), EntryNumber(pEntry), Item(pEntry), true, true);
                ++added;
            }
        }
    });
    return added;
}

int CKelDatabase::GetActInputSignalList(CRankList* pList, CTable* pActuators, const QString& powerSupplyID,
                                        int context) const
{
    if (!pList || !pActuators)
        return 0;
    CRankList in(true);
    in.AddTableItems(pActuators);
    return GetActInputSignalListFromGroups(pList, &in, powerSupplyID, context);
}

int CKelDatabase::GetActInputSignalListFromGroups(CRankList* pList, CRankList* pActuators,
                                                  const QString& powerSupplyID, int context) const
{
    if (!pList || !pActuators)
        return 0;
    // Resolved once for the whole walk. The filter tests the ID text first, so an unknown supply
    // ID yields no signals instead of all of them.
    const CData* pSupply = powerSupplyID.isEmpty() ? nullptr : Get(powerSupplyID).MP;
    std::set<int> keys;
    int added = 0;
    ForEachEntry(*pActuators, [&](CData* p) {
        auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
        if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context)
            || (!powerSupplyID.isEmpty() && !a->HasPowerSupply(pSupply)))
            return;
        for (int i = 0; i < a->GetInputSignalCount(); ++i) {
            auto* pEntry = dynamic_cast<CDB_StringID*>(a->GetInputSignalIDPtr(i).MP);
            // Number 1 of the entry identifies the signal here, as in the valve list query, but
            // there is no control type filter: signals of every type are offered together.
            if (!pEntry || !keys.insert(EntryNumber(pEntry, 1)).second)
                continue;
            QString text;
            FormatString1(text, pEntry->GetString(), QString());
            pList->Add(text, EntryNumber(pEntry, 1), Item(pEntry), true, true);
            ++added;
        }
    });
    return added;
}

int CKelDatabase::GetActFailSafeList(CRankList* pList, CTable* pActuators, CDB_ControlValve* pValve,
                                     const QString& powerSupplyID, const QString& inputSignalID, int unused) const
{
    if (!pList || !pActuators)
        return 0;
    CRankList in(true);
    in.AddTableItems(pActuators);
    return GetActFailSafeListFromGroups(pList, &in, pValve, powerSupplyID, inputSignalID, unused);
}

int CKelDatabase::GetActFailSafeListFromGroups(CRankList* pList, CRankList* pActuators, CDB_ControlValve* pValve,
                                               const QString& powerSupplyID, const QString& inputSignalID, int) const
{
    if (!pList || !pActuators)
        return 0;
    const CData* pSupply = powerSupplyID.isEmpty() ? nullptr : Get(powerSupplyID).MP;
    const CData* pSignal = inputSignalID.isEmpty() ? nullptr : Get(inputSignalID).MP;
    std::set<int> values;
    int added = 0;
    // Several actuators often lead to the same value, so each value is listed and counted the
    // first time it turns up. The list data is the number itself, not an object.
    const auto add = [&](int v) {
        if (!values.insert(v).second)
            return;
        pList->Add(CDB_ControlValve::GetFailSafeStr(v), v, ValueItem(v), true, true);
        ++added;
    };
    ForEachEntry(*pActuators, [&](CData* p) {
        auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
        if (!a || !a->IsSelectable(0) || (!powerSupplyID.isEmpty() && !a->HasPowerSupply(pSupply))
            || (!inputSignalID.isEmpty() && !a->HasInputSignal(pSignal)))
            return;
        if (pValve) {
            // With a valve known, the effect on that valve is definite and each actuator gives a
            // single value.
            add(pValve->GetValveFailSafe(a->GetFailSafe()));
        } else if (a->GetFailSafe() != 0) {
            // Without a valve, a fail-safe actuator may end up closing or opening, depending on
            // the valve it is later mounted on, so both are offered. Actuators with codes 0 and 2
            // thus give the values 0, 1 and 2 and a result of 3.
            add(1);
            add(2);
        } else {
            add(0);
        }
    });
    return added;
}

// ---- Adapters and accessories ----------------------------------------------------------------

int CKelDatabase::GetCvAdapterList(CDB_ControlValve* pValve, CRankList* pList, CDB_RuledTableBase** ppRules,
                                   const CDB_ElectroActuator::CMatchCriteria& criteria, bool packages, int context) const
{
    // A call refused here leaves both the list and the rules pointer untouched, so the caller
    // should set the pointer to null beforehand.
    if (!pValve || !pList || !ppRules || pValve->GetAdapterListMode() == CDB_ControlValve::eCVAdapterListNA)
        return 0;
    CTable* pValveAdapters = dynamic_cast<CTable*>(pValve->GetCvAdapterGroupIDPtr().MP);
    // In normal mode the valve's own adapter group serves as the rule table and nothing is built.
    // If that group is not a ruled table, the pointer becomes null and the list stays empty.
    if (pValve->GetAdapterListMode() == CDB_ControlValve::eCVAdapterListNormal) {
        pList->PurgeAll();
        *ppRules = dynamic_cast<CDB_RuledTableBase*>(pValveAdapters);
        if (*ppRules)
            GetAccessoryList(pList, *ppRules, 0);
        return pList->GetCount();
    }

    pList->PurgeAll();
    *ppRules = nullptr;
    CTable* pActuatorGroup = dynamic_cast<CTable*>(pValve->GetActuatorGroupIDPtr().MP);
    // Without packages an adapter has to be found through both groups, so a missing one ends the
    // query. With packages a set can name its accessory directly, and the walks further down
    // accept a null group.
    if (!packages && (!pValveAdapters || !pActuatorGroup))
        return 0;

    // The vector keeps the adapters in order of meeting and free of duplicates; the set beside it
    // only answers whether one of them is built in.
    std::vector<CDB_Accessory*> taken;
    std::set<const CData*> builtIn;
    const auto usable = [&](CData* p) -> CDB_Accessory* {
        auto* acc = dynamic_cast<CDB_Accessory*>(p);
        return acc && acc->IsSelectable(0) && !IsProductExcluded(acc, context) ? acc : nullptr;
    };
    // The same adapter can arrive with several actuators. It is stored once, but the built-in test
    // runs each time, so one group that marks it is enough. Without an actuator only the valve's
    // group is asked.
    const auto take = [&](CDB_Accessory* acc, const CDB_Actuator* a) {
        if (std::find(taken.begin(), taken.end(), acc) == taken.end())
            taken.push_back(acc);
        if ((a && MarksBuiltIn(a->GetActAdapterGroupIDPtr().MP, acc)) || MarksBuiltIn(pValveAdapters, acc))
            builtIn.insert(acc);
    };
    const auto matching = [&](CData* p) -> CDB_ElectroActuator* {
        auto* a = dynamic_cast<CDB_ElectroActuator*>(p);
        if (!a || !a->IsSelectable(0) || IsProductExcluded(a, context))
            return nullptr;
        // The caller's criteria are copied because the resulting fail-safe differs from actuator
        // to actuator: it depends on the actuator's own code as seen through this valve.
        CDB_ElectroActuator::CMatchCriteria c = criteria;
        c.resultingFailSafe = pValve->GetValveFailSafe(a->GetFailSafe());
        return a->IsMatching(c) ? a : nullptr;
    };
    // The first adapter of the valve's group that the actuator's adapter group also names.
    const auto shared = [&](CDB_ElectroActuator* a, CData* pAdapter) {
        return HoldsID(dynamic_cast<CTable*>(a->GetActAdapterGroupIDPtr().MP), pAdapter->GetID());
    };

    if (!packages) {
        // The adapters form the outer loop, so they are taken in the order of the valve's group.
        // The inner loop stops at the first matching actuator that shares the adapter, and that
        // actuator's group is the one asked about the built-in mark.
        ForEachChild(pValveAdapters, [&](CData* pAdapter) {
            ForEachChild(pActuatorGroup, [&](CData* p) {
                CDB_ElectroActuator* a = matching(p);
                if (!a || !shared(a, pAdapter))
                    return true;
                if (CDB_Accessory* acc = usable(pAdapter))
                    take(acc, a);
                return false;
            });
            return true;
        });
    } else {
        for (CDB_Set* pSet : SetsOf(pValve->GetActrSetTab(), pValve->GetID())) {
            auto* pActuator = dynamic_cast<CDB_Actuator*>(pSet->GetSecondIDPtr().MP);
            // An accessory named by the set settles the matter: it is taken if usable, without
            // checking the actuator against the criteria or searching the groups.
            if (CData* pNamed = pSet->GetAccessoryTableIDPtr().MP) {
                if (CDB_Accessory* acc = usable(pNamed))
                    take(acc, pActuator);
                continue;
            }
            // The actuator reference may have led to nothing or to a non-electric actuator;
            // matching() answers null for both and the set is passed over.
            CDB_ElectroActuator* a = matching(pActuator);
            if (!a)
                continue;
            ForEachChild(pValveAdapters, [&](CData* pAdapter) {
                if (shared(a, pAdapter))
                    if (CDB_Accessory* acc = usable(pAdapter))
                        take(acc, a);
                return true;
            });
        }
    }

    // The rule table of the previous special query goes whatever this one finds.
    auto* self = const_cast<CKelDatabase*>(this);
    IDPTR old = Get(kAdapterRules);
    // Any pointer that an earlier special query handed out through ppRules refers to this object
    // and is dead from here on. Callers must not keep it across calls.
    if (old.MP)
        self->DeleteObject(old, true);
    // With no adapter there is nothing to rule on, so no table is created and the rules pointer
    // stays null.
    if (taken.empty())
        return 0;
    IDPTR created;
    CTable* pRoot = GetpRootTable();
    // The root is tested first, so no object is created when there is no table to put it in.
    if (!pRoot || !self->CreateObject(created, QStringLiteral("CDB_RuledTableBase"), kAdapterRules))
        return 0;
    auto* pRules = dynamic_cast<CDB_RuledTableBase*>(created.MP);
    // An object that has the wrong class or could not be inserted is deleted again, and the rules
    // pointer stays null. It is set only once the table is complete.
    if (!pRules || !pRoot->Insert(created, true)) {
        self->DeleteObject(created, true);
        return 0;
    }
    // Each adapter excludes all the others, so at most one can be chosen. Three adapters give 3 x
    // 2 = 6 exclusions, one for each direction of a pair; a built-in adapter gets one more rule
    // that points to itself. A single adapter that is not built in leaves the table without rules.
    for (CDB_Accessory* a : taken) {
        pList->AddSortedByText(a->GetName(), 0, Item(a), false, true);
        for (CDB_Accessory* b : taken)
            if (b != a)
                pRules->AddRule(a->GetID(), b->GetIDPtr(), CDB_RuledTableBase::eExcluded);
        if (builtIn.count(a))
            pRules->AddRule(a->GetID(), a->GetIDPtr(), CDB_RuledTableBase::eBuiltIn);
    }
    *ppRules = pRules;
    return pList->GetCount();
}

int CKelDatabase::GetAccessoryList(CRankList* pList, CTable* pTable, int context) const
{
    // Adds to the list without purging, so the result also counts what was there before. A null
    // table adds nothing.
    if (!pList)
        return 0;
    ForEachChild(pTable, [&](CData* p) {
        auto* acc = dynamic_cast<CDB_Accessory*>(p);
        if (acc && acc->IsSelectable(0) && !IsProductExcluded(acc, context))
            pList->AddSortedByText(acc->GetName(), 0, Item(acc), false, true);
        return true;
    });
    return pList->GetCount();
}

int CKelDatabase::GetDpCMvSetList(CRankList* pList, CDB_Product* pDpController) const
{
    if (!pList || !pDpController)
        return 0;
    // A controller outside any set is a normal case with nothing to add, so the answer is the
    // current length of the list, whereas a missing set table answers 0.
    if (pDpController->GetPartOfaSet() == 0)
        return pList->GetCount();
    auto* pSets = dynamic_cast<CTableSet*>(Table(*this, kDpCMvSetTab));
    if (!pSets)
        return 0;
    for (CDB_Set* pSet : SetsOf(pSets, pDpController->GetID())) {
        auto* pValve = dynamic_cast<CDB_Product*>(pSet->GetSecondIDPtr().MP);
        if (pValve)
            pList->Add(pValve->GetName(), pValve->GetOrderKey(), Item(pValve), true, false);
    }
    return pList->GetCount();
}

// ---- Actuator attribute lists ----------------------------------------------------------------

namespace {
// The values index the table names in ActAttributeList, so the order here and the order there must
// change together.
enum class ActAttr { Type, Family, Version };

int ActAttributeList(const CKelDatabase& db, CSortedList* pList, ActAttr attr, const QString& typeID,
                     const QString& familyID, int context)
{
    static const QString kTables[] = {QStringLiteral("ACTTYPE_TAB"), QStringLiteral("ACTFAM_TAB"),
                                      QStringLiteral("ACTVERSION_TAB")};
    CTable* pEntries = Table(db, kTables[int(attr)]);
    // A missing attribute table adds nothing and answers the list's present length. The list is
    // not purged on any path, so clearing it is up to the caller.
    if (!pList || !pEntries)
        return pList ? pList->GetCount() : 0;
    std::set<int> keys;
    ForEachChild(Table(db, kActuatorTab), [&](CData* p) {
        auto* a = dynamic_cast<CDB_Actuator*>(p);
        if (!a || !a->IsSelectable(0) || db.IsProductExcluded(a, context))
            return true;
        // The filters follow the cascade: types are listed unfiltered, families obey the chosen
        // type, and versions obey both type and family. An empty ID leaves its level open.
        if (attr != ActAttr::Type && !typeID.isEmpty() && a->GetTypeIDPtr().ID != typeID)
            return true;
        if (attr == ActAttr::Version && !familyID.isEmpty() && a->GetFamilyIDPtr().ID != familyID)
            return true;
        const IDPTR ref = attr == ActAttr::Type ? a->GetTypeIDPtr()
                                                : (attr == ActAttr::Family ? a->GetFamilyIDPtr() : a->GetVersionIDPtr());
        // The entry is looked up by ID in the table of the attribute asked for, so an actuator
        // whose reference is not found there contributes nothing.
        auto* pEntry = dynamic_cast<CDB_StringID*>(pEntries->Get(ref.ID));
        // Many actuators share one type or family, so each entry number is let through once.
        if (pEntry && keys.insert(EntryNumber(pEntry)).second)
            pList->Add(pEntry->GetString(), EntryNumber(pEntry), Item(pEntry), true);
        return true;
    });
    return pList->GetCount();
}
} // namespace

int CKelDatabase::GetActTypeList(CSortedList* pList, int context) const
{
    return ActAttributeList(*this, pList, ActAttr::Type, QString(), QString(), context);
}

// Only the type can narrow the families; the family argument is left empty because it is the level
// being listed.
int CKelDatabase::GetActFamilyList(CSortedList* pList, const QString& typeID, int context) const
{
    return ActAttributeList(*this, pList, ActAttr::Family, typeID, QString(), context);
}

int CKelDatabase::GetActVersionList(CSortedList* pList, const QString& typeID, const QString& familyID, int context) const
{
    return ActAttributeList(*this, pList, ActAttr::Version, typeID, familyID, context);
}
