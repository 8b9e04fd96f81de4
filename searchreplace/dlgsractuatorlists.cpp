// The two product lists of the actuator replacement window: the match as it was (left) and the
// solution or the result (right).

#include "searchreplace/dlgsractuator.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/numformat.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/srreplacelists.h"
#include "ui/extlistctrl.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int kIdsActuatorAdded = 23849;
constexpr int kIdsActuatorRemoved = 23850;

// Gives null when the reference holds no object or one that is not a ruled table; the callers then
// leave out the accessories that depend on it.
const CDB_RuledTableBase* RuledTable(const IDPTR& ref) { return dynamic_cast<const CDB_RuledTableBase*>(ref.MP); }

// Every entry of the category in the list's order (the list keeps one cursor).
std::vector<CAccessoryList::AccessoryItem> Entries(CAccessoryList& list, int category)
{
    // The entries are copied out first so that the caller's loop no longer depends on the list's
    // cursor. The walk ends at an item whose Category is -1, and entries without an object are
    // dropped.
    std::vector<CAccessoryList::AccessoryItem> out;
    for (auto item = list.GetFirst(category); item.Category != -1; item = list.GetNext(category))
        if (item.IDPtr.MP)
            out.push_back(item);
    return out;
}

// Adapters are filed under category 1. The first one with an object is taken and further ones are
// ignored; an empty category gives null.
CData* FirstAdapter(CAccessoryList& list)
{
    const auto adapters = Entries(list, 1);
    return adapters.empty() ? nullptr : adapters.front().IDPtr.MP;
}

// The circuit's selected valve accessories, with the rules of the valve's accessory group (none
// without the group).
void SRCircuitValveAccessories(CDS_HydroMod::CCv* cv, const CDB_ControlValve* valve, CAccessoryList& out)
{
    if (const CDB_RuledTableBase* rules = RuledTable(valve->GetAccessoryGroupIDPtr()))
        for (int i = 0; i < cv->GetCvAccessoryCount(); ++i)
            out.Add(cv->GetCvAccessoryIDPtr(i), 0, rules);
}

// The valve's block and what hangs on it: the set (when given) or the valve's article rows, the
// valve, its accessories (category 0) and the adapter (when given).
void WriteValveBlock(CSRReplaceListWriter& writer, const CDB_ControlValve* valve, const CDB_Set* set,
                     CAccessoryList& accessories, const CData* adapter)
{
    if (set)
        writer.WriteSetRows(set);
    else
        writer.WriteProductArticleRows(valve);
    writer.WriteValveRows(valve);
    // The valve's accessories are written with false, in the place where WriteMatchRows passes its
    // in-set flag for the actuator's accessories.
    for (const auto& item : Entries(accessories, 0))
        writer.WriteAccessoryRows(item.IDPtr.MP, false, item.ByPair);
    if (adapter)
        writer.WriteAdapterRows(adapter, set != nullptr);
}

} // namespace

// Fills the left list from the copy of the match, while the name in the title comes from the
// circuit itself. Reading the copy keeps the old products on show after the change has been
// written into the circuit or selection.
void CDlgSearchAndReplaceActuator::FillMatchList()
{
    CSRReplaceListWriter writer(m_pLeftList, false);
    writer.Clear();
    // Reset before the fill because the fill methods can return before writing anything, and a set
    // found for the previous match would otherwise remain.
    m_bSetGreyed = false;
    m_bSetFound = false;
    m_pSetFound = nullptr;
    CDS_HydroMod* hm = MatchHM(m_iCurrentMatch);
    SetLeftTitle(hm ? hm->GetHMName() : QString());
    if (GetScope() == 1) {
        if (CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch))
            FillMatchListFromSelection(writer, copy);
    } else if (CDS_HydroMod* copy = GetHMCopy(m_iCurrentMatch)) {
        FillMatchListFromCircuit(writer, copy);
    }
    m_bSetGreyed = writer.IsSetGreyed();
    FitLists();
    UpdateWalkButtons();
    ShowCircuitInTree();
}

// Leaves the list empty when the product is not a control valve or, when removing, when
// SelectionSetAndActuator fails. When adding, that helper is not called, so set and actuator stay
// null.
void CDlgSearchAndReplaceActuator::FillMatchListFromSelection(CSRReplaceListWriter& writer, CDS_SSelCtrl* copy)
{
    auto* valve = dynamic_cast<CDB_ControlValve*>(copy->GetProductIDPtr().MP);
    if (!valve)
        return;
    CDB_Actuator* actuator = nullptr;
    CDB_Set* set = nullptr;
    // Adding, the valve stands alone.
    if (m_bRemoveActuators && !SelectionSetAndActuator(copy, copy->IsSelectedAsAPackage(false), set, actuator))
        return;
    CAccessoryList accessories = copy->GetAccessoryList();
    CAccessoryList actuatorAccessories = copy->GetActrAccessoryList();
    WriteMatchRows(writer, valve, set, actuator, accessories, actuatorAccessories);
    if (const CSelectedInfosBase* infos = copy->GetpSelectedInfos())
        writer.WriteQuantityRows(infos->GetQuantity());
}

// The circuit gives its set choice and its actuator, and the set itself is found in the valve's
// set table by the two IDs. Both members are cleared first, so a circuit without valve or
// actuator, or with a choice other than 1, ends with no set.
void CDlgSearchAndReplaceActuator::FindRemovedSet(CDS_HydroMod* copy)
{
    m_bSetFound = false;
    m_pSetFound = nullptr;
    CDS_HydroMod::CCv* cv = copy ? copy->GetpCV() : nullptr;
    CDB_ControlValve* valve = cv ? cv->GetControlValve() : nullptr;
    CData* actuator = cv ? cv->GetActrIDPtr().MP : nullptr;
    if (!valve || !actuator || cv->GetCvActrSetChoice() != 1)
        return;
    if (CTableSet* table = valve->GetActrSetTab()) {
        m_pSetFound = table->FindSet(valve->GetID(), actuator->GetID());
        m_bSetFound = m_pSetFound != nullptr;
    }
}

void CDlgSearchAndReplaceActuator::FillMatchListFromCircuit(CSRReplaceListWriter& writer, CDS_HydroMod* copy)
{
    CDS_HydroMod::CCv* cv = copy->GetpCV();
    CDB_ControlValve* valve = cv ? cv->GetControlValve() : nullptr;
    if (!valve)
        return;
    auto* actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP);
    if (m_bRemoveActuators && !actuator)
        return;
    // A circuit marked as a set whose valve has no set table gets no rows. If the table exists but
    // lacks the pair, the rows are still written, as valve and separate actuator.
    if (m_bRemoveActuators && cv->GetCvActrSetChoice() == 1 && !valve->GetActrSetTab())
        return;
    CAccessoryList accessories;
    SRCircuitValveAccessories(cv, valve, accessories);
    // The adapter goes in under category 1, where FirstAdapter looks for it in WriteMatchRows.
    if (cv->GetAdapterIDPtr().MP)
        accessories.Add(cv->GetAdapterIDPtr(), 1);
    CAccessoryList actuatorAccessories;
    if (actuator)
        if (const CDB_RuledTableBase* rules = RuledTable(actuator->GetActAccessGroupIDPtr()))
            for (int i = 0; i < cv->GetActrAccessoryCount(); ++i)
                actuatorAccessories.Add(cv->GetActrAccessoryIDPtr(i), 0, rules);
    if (m_bRemoveActuators)
        FindRemovedSet(copy);
    // FindRemovedSet has to run before this line, since it decides m_bSetFound for this copy.
    const bool inSet = m_bRemoveActuators && m_bSetFound;
    // Category 2 keeps the set's accessories apart from the valve's (0) and the adapter (1), so
    // WriteMatchRows can list them last.
    if (inSet)
        if (const CDB_RuledTableBase* rules = RuledTable(m_pSetFound->GetAccessoryTableIDPtr()))
            for (int i = 0; i < cv->GetSetAccessoryCount(); ++i)
                accessories.Add(cv->GetSetAccessoryIDPtr(i), 2, rules);
    WriteMatchRows(writer, valve, inSet ? m_pSetFound : nullptr, actuator, accessories, actuatorAccessories);
}

// Writes the valve block, the actuator when removing, the actuator's accessories and finally those
// of the set. The actuator may be null when adding, as its rows are then skipped.
void CDlgSearchAndReplaceActuator::WriteMatchRows(CSRReplaceListWriter& writer, const CDB_ControlValve* valve,
                                                  const CDB_Set* set, const CDB_Actuator* actuator,
                                                  CAccessoryList& accessories, CAccessoryList& actuatorAccessories)
{
    const bool inSet = set != nullptr;
    WriteValveBlock(writer, valve, set, accessories, FirstAdapter(accessories));
    if (m_bRemoveActuators)
        writer.WriteActuatorRows(actuator, valve, inSet);
    for (const auto& item : Entries(actuatorAccessories, 0))
        writer.WriteAccessoryRows(item.IDPtr.MP, inSet, item.ByPair);
    if (inSet)
        for (const auto& item : Entries(accessories, 2))
            writer.WriteAccessoryRows(item.IDPtr.MP, true, item.ByPair);
}

void CDlgSearchAndReplaceActuator::FillSolutionList()
{
    const bool applied = IsApplied(m_iCurrentMatch);
    CSRReplaceListWriter writer(m_pRightList, applied);
    writer.Clear();
    // WriteAddedRows fills this vector again when a set is shown, and ApplyToSelection later adds
    // its content to the selection, so leftovers from another solution must not stay.
    m_vecShownSetAccessories.clear();
    if (GetScope() == 0)
        FillSolutionListForCircuit(writer, MatchHM(m_iCurrentMatch));
    else
        FillSolutionListForSelection(writer, MatchSel(m_iCurrentMatch));
    FitLists();
    // A match already changed can neither be changed again nor browsed for other solutions.
    if (applied) {
        m_pScroll->setEnabled(false);
        m_pBtnApply->setEnabled(false);
        m_pBtnApplyAll->setEnabled(false);
    }
}

// An addition not yet applied shows its position among the solutions, counted from one: index 0 of
// 3 solutions gives 1/3. Removing has a single outcome, so its title has no count.
void CDlgSearchAndReplaceActuator::SetRightTitle()
{
    const bool applied = IsApplied(m_iCurrentMatch);
    QString title;
    if (m_bRemoveActuators)
        title = SRText(applied ? kIdsActuatorRemoved : m_iRightTitleId);
    else if (applied)
        title = SRText(kIdsActuatorAdded);
    else
        FormatStringById1(title, m_iRightTitleId,
                          QStringLiteral("%1/%2").arg(m_iCurrentSolution + 1).arg(GetSolutionCount()));
    m_pRightTitle->setText(title);
}

void CDlgSearchAndReplaceActuator::FillSolutionListForCircuit(CSRReplaceListWriter& writer, CDS_HydroMod* hm)
{
    CDS_HydroMod::CCv* cv = hm ? hm->GetpCV() : nullptr;
    CDB_ControlValve* valve = cv ? cv->GetControlValve() : nullptr;
    if (!valve)
        return;
    CAccessoryList accessories;
    SRCircuitValveAccessories(cv, valve, accessories);
    SetRightTitle();
    if (m_bRemoveActuators) {
        // SRCircuitValveAccessories files its entries under category 0, so FirstAdapter finds none
        // here and the result is shown without an adapter, in line with ApplyToCircuit.
        WriteValveBlock(writer, valve, nullptr, accessories, FirstAdapter(accessories));
        return;
    }
    CDB_Actuator* actuator = nullptr;
    CDB_Set* set = nullptr;
    CData* adapter = nullptr;
    // For a changed match the products are read back from the circuit, because ComputeSolutions
    // returns early for it and the solution vectors may still belong to another match.
    if (IsApplied(m_iCurrentMatch)) {
        actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP);
        // The set is looked up again by valve and actuator ID. If it is not found, no rows are
        // written, rather than showing a set as separate products.
        if (cv->GetCvActrSetChoice() == 1) {
            CTableSet* table = valve->GetActrSetTab();
            set = table && actuator ? table->FindSet(valve->GetID(), actuator->GetID()) : nullptr;
            if (!set)
                return;
        }
        adapter = cv->GetAdapterIDPtr().MP;
    } else {
        actuator = CurrentSolutionActuator();
        set = CurrentSolutionSet();
        adapter = m_pAdapter;
    }
    WriteAddedRows(writer, valve, set, actuator, adapter, accessories);
}

void CDlgSearchAndReplaceActuator::FillSolutionListForSelection(CSRReplaceListWriter& writer, CDS_SSelCtrl* sel)
{
    auto* valve = sel ? dynamic_cast<CDB_ControlValve*>(sel->GetProductIDPtr().MP) : nullptr;
    if (!valve)
        return;
    CAccessoryList accessories = sel->GetAccessoryList();
    SetRightTitle();
    if (m_bRemoveActuators) {
        WriteValveBlock(writer, valve, nullptr, accessories, FirstAdapter(accessories));
    } else {
        CDB_Actuator* actuator = nullptr;
        CDB_Set* set = nullptr;
        CData* adapter = nullptr;
        if (IsApplied(m_iCurrentMatch)) {
            // For a package just the set is read, as WriteAddedRows takes the actuator from the
            // set's second product.
            if (sel->IsSelectedAsAPackage(false))
                set = dynamic_cast<CDB_Set*>(sel->GetActrSetIDPtr().MP);
            else
                actuator = dynamic_cast<CDB_Actuator*>(sel->GetActuatorIDPtr().MP);
            adapter = FirstAdapter(accessories);
        } else {
            actuator = CurrentSolutionActuator();
            set = CurrentSolutionSet();
            adapter = m_pAdapter;
        }
        WriteAddedRows(writer, valve, set, actuator, adapter, accessories);
    }
    if (const CSelectedInfosBase* infos = sel->GetpSelectedInfos())
        writer.WriteQuantityRows(infos->GetQuantity());
}

void CDlgSearchAndReplaceActuator::WriteAddedRows(CSRReplaceListWriter& writer, const CDB_ControlValve* valve,
                                                  CDB_Set* set, CDB_Actuator* actuator, const CData* adapter,
                                                  CAccessoryList& accessories)
{
    // The set's second product wins over the actuator passed in. If it is not an actuator, no rows
    // are written.
    if (set)
        actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
    if (!actuator)
        return;
    const bool inSet = set != nullptr;
    WriteValveBlock(writer, valve, set, accessories, adapter);
    // The lookup uses find so that it adds no entry; an actuator missing from the map counts as an
    // ordinary match. The row for higher functionality also needs the option to be on.
    const auto higher = m_mapHigherFunctionality.find(actuator);
    const bool higherOnly = m_bAllowHigherFunctionality && higher != m_mapHigherFunctionality.end() && higher->second;
    writer.WriteActuatorRows(actuator, valve, inSet, higherOnly, m_pInputSignalIDPtr ? *m_pInputSignalIDPtr : IDPTR());
    if (higherOnly)
        writer.WriteHigherFunctionalityRow();
    if (set)
        writer.WriteSetAccessoryRows(set, &m_vecShownSetAccessories);
}
