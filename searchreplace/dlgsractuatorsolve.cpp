// What the actuator replacement window decides for a match: whether it can be changed, the
// actuators or sets that fit its control valve and the adapter that goes with one, and the change
// itself written into the caller's circuit or selection.

#include "searchreplace/dlgsractuator.h"

#include "catalogue/accessory.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/srreplacelists.h"
#include "selection/keldatabase.h"

#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace {

constexpr int kIdsNoAction = 23859;
constexpr int kIdsSetNotSeparable = 23856;
constexpr int kIdsNoSolution = 23848;
constexpr int kIdsIndSel = 23851;

// Gives -1 when there is no valve or it has no control properties; the matching criteria receive
// that value as signalKind.
int ControlTypeOf(const CDB_ControlValve* valve)
{
    const CDB_ControlProperties* props = valve ? valve->GetCtrlProp() : nullptr;
    return props ? props->GetCtrlType() : -1;
}

IDPTR Chosen(const IDPTR* ref) { return ref ? *ref : IDPTR(); }

// The list is taken by value, so the walk moves the cursor of a local list rather than the
// caller's.
CData* FirstCategoryEntry(CAccessoryList list, int category)
{
    for (auto item = list.GetFirst(category); item.Category != -1; item = list.GetNext(category))
        if (item.IDPtr.MP)
            return item.IDPtr.MP;
    return nullptr;
}

} // namespace

// In both scopes the valve is read from the copy of the match, not from the live circuit or
// selection. Null means there is no copy or no control valve in it.
CDB_ControlValve* CDlgSearchAndReplaceActuator::CopyValve() const
{
    if (GetScope() == 1) {
        CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch);
        return copy ? dynamic_cast<CDB_ControlValve*>(copy->GetProductIDPtr().MP) : nullptr;
    }
    CDS_HydroMod* copy = GetHMCopy(m_iCurrentMatch);
    return copy && copy->GetpCV() ? copy->GetpCV()->GetControlValve() : nullptr;
}

// Returns null while sets are the solutions, so at most one of this and CurrentSolutionSet gives a
// product for the same index. An index of -1 means nothing is chosen.
CDB_Actuator* CDlgSearchAndReplaceActuator::CurrentSolutionActuator() const
{
    if (m_bSetSolutions || m_iCurrentSolution < 0 || m_iCurrentSolution >= int(m_vecActrSolutions.size()))
        return nullptr;
    return m_vecActrSolutions[size_t(m_iCurrentSolution)];
}

CDB_Set* CDlgSearchAndReplaceActuator::CurrentSolutionSet() const
{
    if (!m_bSetSolutions || m_iCurrentSolution < 0 || m_iCurrentSolution >= int(m_vecSetSolutions.size()))
        return nullptr;
    return m_vecSetSolutions[size_t(m_iCurrentSolution)];
}

// Checks the match first and then searches; a search without result shows its own message. When
// removing, ComputeSolutions succeeds without any solution, so an unapplied match ends with
// m_iCurrentSolution at -1 and true is still returned.
bool CDlgSearchAndReplaceActuator::CheckAndSearch()
{
    // Only removing breaks a set.
    if (!CheckCurrentMatch(m_bRemoveActuators, kIdsNoAction, kIdsSetNotSeparable))
        return false;
    if (!ComputeSolutions()) {
        ShowMessage(kIdsNoSolution, false);
        return false;
    }
    SelectFirstSolution();
    return true;
}

bool CDlgSearchAndReplaceActuator::IsMatchingActuator(const CDB_Actuator* actuator, const CDB_ControlValve* valve,
                                                      bool higher) const
{
    const auto* electric = dynamic_cast<const CDB_ElectroActuator*>(actuator);
    // An actuator that is null, not electric or not selectable is turned down here, so the search
    // loops can pass in the result of a failed cast.
    if (!electric || !electric->IsSelectable(0) || !valve)
        return false;
    CDB_ElectroActuator::CMatchCriteria criteria;
    criteria.powerSupply = Chosen(m_pPowerSupplyIDPtr);
    criteria.inputSignal = Chosen(m_pInputSignalIDPtr);
    criteria.requestedFailSafe = m_iFailSafe;
    // The resulting fail-safe depends on the valve as well as on the actuator, so it is worked out
    // per pair.
    criteria.resultingFailSafe = valve->GetValveFailSafe(electric->GetFailSafe());
    criteria.signalKind = ControlTypeOf(valve);
    criteria.extended = higher;
    return electric->IsMatching(criteria);
}

// Drops the solutions of the previous match and searches again. With m_bForceSet sets are tried
// first, and single actuators follow if no set fits. An applied match returns true with the old
// state left as it was.
bool CDlgSearchAndReplaceActuator::ComputeSolutions()
{
    if (IsApplied(m_iCurrentMatch))
        return true;
    CDB_ControlValve* valve = CopyValve();
    if (!m_bRemoveActuators && !valve)
        return false;
    // The reset comes before the exit for removing, so that case leaves no solution of an earlier
    // match behind either.
    m_vecActrSolutions.clear();
    m_vecSetSolutions.clear();
    m_mapHigherFunctionality.clear();
    m_pAdapter = nullptr;
    m_bSetSolutions = false;
    m_iCurrentSolution = -1;
    m_pScroll->setEnabled(false);
    if (m_bRemoveActuators)
        return true;
    if (m_bForceSet)
        SearchSets(valve);
    if (!m_bSetSolutions)
        SearchActuators(valve);
    const int count = GetSolutionCount();
    // For 3 solutions the range is 0 to 2, so the bar's position equals the solution index.
    if (count > 1) {
        m_pScroll->setEnabled(true);
        m_pScroll->setRange(0, count - 1);
        m_pScroll->setPageStep(1);
        m_pScroll->setSingleStep(1);
        m_pScroll->setValue(0);
    }
    return count > 0;
}

void CDlgSearchAndReplaceActuator::SearchSets(CDB_ControlValve* valve)
{
    CTableSet* table = valve->GetActrSetTab();
    if (!table)
        return;
    std::set<CDB_Set*> found;
    table->FindSets(found, valve->GetID(), QString());
    // The table's own order (by ID), not the order of their addresses.
    std::vector<CDB_Set*> sets;
    // Null pointers are dropped before the sort, because its comparison dereferences both sides.
    for (CDB_Set* s : found)
        if (s && s->IsSelectable(0))
            sets.push_back(s);
    std::sort(sets.begin(), sets.end(), [](const CDB_Set* a, const CDB_Set* b) { return a->GetID() < b->GetID(); });
    // The second pass, with extended criteria, runs if it is allowed and the first found nothing,
    // so ordinary and higher matches do not mix. The flag is tested between passes, not inside
    // one, so a pass goes on to collect further sets that fit.
    for (int pass = 0; pass < (m_bAllowHigherFunctionality ? 2 : 1) && !m_bSetSolutions; ++pass)
        for (CDB_Set* set : sets) {
            const IDPTR second = set->GetSecondIDPtr();
            if (second.ID.isEmpty())
                continue;
            auto* actuator = dynamic_cast<CDB_Actuator*>(second.MP);
            if (!IsMatchingActuator(actuator, valve, pass == 1))
                continue;
            m_vecSetSolutions.push_back(set);
            // Sets that share an actuator write the same value here, since the solutions come from
            // a single pass.
            m_mapHigherFunctionality[actuator] = pass == 1;
            m_bSetSolutions = true;
        }
}

// Works like SearchSets on the valve's actuator group, keeping the order in which the rank list
// hands out its entries. Without a group or a database there are no solutions.
void CDlgSearchAndReplaceActuator::SearchActuators(CDB_ControlValve* valve)
{
    auto* group = dynamic_cast<CTable*>(valve->GetActuatorGroupIDPtr().MP);
    CKelDatabase* db = GetpKELDB();
    if (!group || !db)
        return;
    CRankList list;
    db->GetActuatorListFromGroup(&list, group, QString(), QString(), -1, FilterMode());
    for (int pass = 0; pass < (m_bAllowHigherFunctionality ? 2 : 1) && m_vecActrSolutions.empty(); ++pass) {
        QString text;
        void* data = nullptr;
        for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data)) {
            auto* actuator = dynamic_cast<CDB_Actuator*>(static_cast<CData*>(data));
            if (!IsMatchingActuator(actuator, valve, pass == 1))
                continue;
            m_vecActrSolutions.push_back(actuator);
            m_mapHigherFunctionality[actuator] = pass == 1;
        }
    }
}

// Chooses index 0 and looks for its adapter. With both vectors empty the index stays at -1, which
// PrepareForApplyAll takes as nothing to apply when adding.
bool CDlgSearchAndReplaceActuator::SelectFirstSolution()
{
    m_iCurrentSolution = -1;
    if (m_vecActrSolutions.empty() && m_vecSetSolutions.empty())
        return false;
    m_iCurrentSolution = 0;
    FindSolutionAdapter();
    return true;
}

// An index out of range leaves choice and adapter unchanged. The adapter is looked up again
// because it depends on the chosen actuator.
void CDlgSearchAndReplaceActuator::SelectSolution(int index)
{
    if (index < 0 || index >= GetSolutionCount())
        return;
    m_iCurrentSolution = index;
    FindSolutionAdapter();
}

void CDlgSearchAndReplaceActuator::FindSolutionAdapter()
{
    m_pAdapter = nullptr;
    // An adapter the match already has stays.
    if (GetScope() == 1) {
        if (CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch))
            m_pAdapter = FirstCategoryEntry(copy->GetAccessoryList(), 1);
    } else if (CDS_HydroMod* copy = GetHMCopy(m_iCurrentMatch); copy && copy->GetpCV()) {
        m_pAdapter = copy->GetpCV()->GetAdapterIDPtr().MP;
    }
    if (m_pAdapter)
        return;
    CDB_ControlValve* valve = CopyValve();
    CDB_Actuator* actuator = m_bSetSolutions ? nullptr : CurrentSolutionActuator();
    if (CDB_Set* set = CurrentSolutionSet())
        actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
    CKelDatabase* db = GetpKELDB();
    if (!valve || !actuator || !db)
        return;
    CDB_ElectroActuator::CMatchCriteria criteria;
    const auto higher = m_mapHigherFunctionality.find(actuator);
    // The adapter search uses the same widened criteria under which the actuator was found.
    criteria.extended = higher != m_mapHigherFunctionality.end() && higher->second;
    criteria.powerSupply = Chosen(m_pPowerSupplyIDPtr);
    criteria.inputSignal = Chosen(m_pInputSignalIDPtr);
    criteria.requestedFailSafe = m_iFailSafe;
    criteria.signalKind = ControlTypeOf(valve);
    CRankList adapters;
    CDB_RuledTableBase* rules = nullptr;
    db->GetCvAdapterList(valve, &adapters, &rules, criteria, m_bSetSolutions, FilterMode());
    // A set for which the first query gives no adapter is tried once more with the set flag off,
    // as if valve and actuator were separate.
    if (adapters.GetCount() == 0 && m_bSetSolutions)
        db->GetCvAdapterList(valve, &adapters, &rules, criteria, false, FilterMode());
    // Of several adapters none is chosen for the user.
    if (adapters.GetCount() != 1)
        return;
    QString text;
    void* data = nullptr;
    if (adapters.GetFirst(text, data))
        m_pAdapter = static_cast<CData*>(data);
}

// Gathers what ApplyToSelection adds for a set. PrepareMatch needs it because it does not draw the
// right list, which otherwise fills the vector. Without a set or its table the vector ends empty.
void CDlgSearchAndReplaceActuator::CollectShownSetAccessories()
{
    m_vecShownSetAccessories.clear();
    CDB_Set* set = CurrentSolutionSet();
    auto* table = set ? dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP) : nullptr;
    if (table)
        table->GetBuiltIn(m_vecShownSetAccessories);
}

void CDlgSearchAndReplaceActuator::ApplyCurrent()
{
    if (GetScope() == 0)
        ApplyToCircuit();
    else
        ApplyToSelection();
}

void CDlgSearchAndReplaceActuator::NoteApplied(const QString& historyLine)
{
    MarkApplied();
    AppendHistory(historyLine);
}

// Pairs the chosen products with the text for the history. With valve V and actuator A the text
// reads V -> V; A, and with set S it reads V -> S. A null actuator tells the callers that there is
// nothing to apply.
CDlgSearchAndReplaceActuator::SAddedSolution CDlgSearchAndReplaceActuator::AddedSolution(const QString& valveText) const
{
    SAddedSolution added;
    added.set = CurrentSolutionSet();
    added.actuator = added.set ? dynamic_cast<CDB_Actuator*>(added.set->GetSecondIDPtr().MP) : CurrentSolutionActuator();
    if (added.actuator)
        added.change = valveText + QStringLiteral(" -> ") +
                       (added.set ? SRProductText(added.set, true)
                                  : valveText + QStringLiteral("; ") + SRProductText(added.actuator));
    return added;
}

void CDlgSearchAndReplaceActuator::ApplyToCircuit()
{
    CDS_HydroMod* hm = CurrentHM();
    CDS_HydroMod::CCv* cv = hm ? hm->GetpCV() : nullptr;
    // An applied match is refused, so a change cannot be written or logged twice.
    if (!cv || !GetCopy(m_iCurrentMatch) || IsApplied(m_iCurrentMatch))
        return;
    const QString valveText = SRProductText(cv->GetControlValve());
    QString change;
    if (m_bRemoveActuators) {
        // The text is built before the circuit is changed, as the removal clears the actuator it
        // names.
        const QString removed = m_bSetFound ? SRProductText(m_pSetFound, false)
                                            : valveText + QStringLiteral("; ") +
                                                  SRProductText(dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP));
        change = removed + QStringLiteral(" -> ") + valveText;
        // The adapter goes with the actuator.
        cv->ClearActuator();
        cv->SetCvActrSetChoice(0);
        cv->SetActrRequested(0);
        cv->RefreshSetAccessories();
    } else {
        const SAddedSolution added = AddedSolution(valveText);
        if (!added.actuator)
            return;
        change = added.change;
        cv->SetCvActrSetChoice(added.set ? 1 : 0);
        // An adapter already on the valve is kept; the one found fills an empty place.
        if (m_pAdapter && !cv->GetAdapterIDPtr().MP)
            cv->SetAdapterIDPtr(m_pAdapter->GetIDPtr());
        cv->SetActrIDPtr(added.actuator->GetIDPtr());
        cv->SetActrRequested(1);
        if (dynamic_cast<CDB_ElectroActuator*>(added.actuator)) {
            cv->SetActrPowerSupplyIDPtr(Chosen(m_pPowerSupplyIDPtr));
            cv->SetActrInputSignalIDPtr(Chosen(m_pInputSignalIDPtr));
        }
    }
    NoteApplied(hm->GetHMName() + QStringLiteral(" : ") + change);
}

void CDlgSearchAndReplaceActuator::ApplyToSelection()
{
    CDS_SSelCtrl* sel = CurrentSel();
    if (!sel || !GetCopy(m_iCurrentMatch) || IsApplied(m_iCurrentMatch))
        return;
    const QString valveText = SRProductText(dynamic_cast<CDB_Product*>(sel->GetProductIDPtr().MP));
    // A reference, so the edits below reach the selection itself, while the methods that fill the
    // lists work on local ones.
    CAccessoryList& accessories = sel->GetAccessoryList();
    QString change;
    if (m_bRemoveActuators) {
        // Read before the flag is cleared below, because it decides both the text and whether the
        // set's accessories go.
        const bool package = sel->IsSelectedAsAPackage(false);
        const QString removed =
            package ? SRProductText(dynamic_cast<CDB_Set*>(sel->GetActrSetIDPtr().MP), false)
                    : valveText + QStringLiteral("; ") + SRProductText(dynamic_cast<CDB_Actuator*>(sel->GetActuatorIDPtr().MP));
        change = removed + QStringLiteral(" -> ") + valveText;
        sel->SetActrIDPtr(IDPTR());
        sel->SetActrPowerSupplyIDPtr(IDPTR());
        sel->SetActrInputSignalIDPtr(IDPTR());
        sel->SetFailSafe(-1);
        sel->GetActrAccessoryList().Remove(-1);
        // Adapters (category 1) stay with the valve.
        if (package)
            accessories.Remove(2);
        sel->ClearActrSetIDPtr();
        sel->SetSelectedAsAPackage(false);
    } else {
        const SAddedSolution added = AddedSolution(valveText);
        if (!added.actuator)
            return;
        change = added.change;
        // Category 1 is checked first so that the selection does not get a second adapter.
        if (m_pAdapter && accessories.GetCount(1) == 0)
            accessories.Add(m_pAdapter->GetIDPtr(), 1);
        sel->SetActrIDPtr(added.actuator->GetIDPtr());
        if (added.set) {
            if (dynamic_cast<CDB_ElectroActuator*>(added.actuator)) {
                sel->SetActrPowerSupplyIDPtr(Chosen(m_pPowerSupplyIDPtr));
                sel->SetActrInputSignalIDPtr(Chosen(m_pInputSignalIDPtr));
                sel->SetFailSafe(m_iFailSafe);
            }
            for (CData* accessory : m_vecShownSetAccessories)
                accessories.Add(accessory->GetIDPtr(), 2);
        }
        // The set is looked up again from valve and actuator when it is next asked for.
        sel->ClearActrSetIDPtr();
        sel->SetSelectedAsAPackage(added.set != nullptr);
    }
    // The early returns above leave the database unmarked, since they change nothing.
    if (CDataBase* db = sel->GetDB())
        db->Modified();
    // Selections are counted from one in the history, so match index 0 is logged as 1.
    QString line;
    FormatStringById1(line, kIdsIndSel, QString::number(m_iCurrentMatch + 1));
    NoteApplied(line + QStringLiteral(" : ") + change);
}

// Readies a match the user has not been shown. For a removal in a circuit the set is looked up
// again, because ApplyToCircuit takes the history text from m_pSetFound; a selection reads its set
// directly.
bool CDlgSearchAndReplaceActuator::PrepareMatch()
{
    if (!GetCopy(m_iCurrentMatch))
        return false;
    if (m_bRemoveActuators) {
        ComputeSolutions();
        m_bSetFound = false;
        m_pSetFound = nullptr;
        if (GetScope() == 0)
            FindRemovedSet(GetHMCopy(m_iCurrentMatch));
        return true;
    }
    if (!ComputeSolutions() || !SelectFirstSolution())
        return false;
    CollectShownSetAccessories();
    return true;
}

// A false result means the match has nothing to apply. The match on show must not be prepared
// again, as that would reset the solution the user scrolled to.
bool CDlgSearchAndReplaceActuator::PrepareForApplyAll(bool shown)
{
    // The match on show goes as shown; every other one is prepared as showing it would.
    if (shown)
        return m_bRemoveActuators || m_iCurrentSolution >= 0;
    return PrepareMatch();
}
