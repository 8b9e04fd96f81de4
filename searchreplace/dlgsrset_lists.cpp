// The two lists of the set replacement window: what each shows of a match.

#include "searchreplace/dlgsrset.h"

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
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpageset.h"
#include "searchreplace/srreplacelists.h"
#include "ui/extlistctrl.h"

#include <QLabel>
#include <QPushButton>

namespace {

// An entry of an accessory list as the lists show it.
struct SListedAccessory {
    // Not null in a finished list: both collectors skip entries without a product, so the writers
    // can use it directly.
    CData* product = nullptr;
    int category = 0;
    // Puts "2x " before the name in the list. A circuit entry takes it from the rules table it is
    // collected with, a selection entry from its stored item.
    bool byPair = false;
    // False as well when the product is no CDB_Accessory. Only the right list of a group leaves
    // attached entries out.
    bool attached = false;
};

// A circuit's valve accessories (category 0, by the valve's accessory group), its adapter
// (category 1) and, when a set is given, the control-set accessories (category 2, by the set's
// accessory table); the actuator accessories by the actuator's accessory group.
void CircuitAccessories(CDS_HydroMod::CCv* cv, const CDB_ControlValve* valve, const CDB_Set* set,
                        std::vector<SListedAccessory>& valveList, std::vector<SListedAccessory>& actuatorList)
{
    // Builds one entry for each of the four sources below. Without a rules table, as for the
    // adapter, byPair stays false.
    const auto listed = [](const IDPTR& ref, int category, const CDB_RuledTableBase* rules) {
        SListedAccessory e;
        e.product = ref.MP;
        e.category = category;
        e.byPair = rules && rules->IsByPair(ref);
        const auto* a = dynamic_cast<const CDB_Accessory*>(ref.MP);
        e.attached = a && a->IsAttached();
        return e;
    };
    // The cast is the gate for the whole loop: a valve whose group is no CDB_RuledTable
    // contributes no category 0 entry, whatever the circuit's array holds.
    if (const auto* rules = valve ? dynamic_cast<const CDB_RuledTable*>(valve->GetAccessoryGroupIDPtr().MP) : nullptr)
        for (int i = 0; i < cv->GetCvAccessoryCount(); ++i)
            if (const IDPTR ref = cv->GetCvAccessoryIDPtr(i); ref.MP)
                valveList.push_back(listed(ref, 0, rules));
    // Outside the gate above, so the adapter is listed even for a valve without accessory group.
    if (const IDPTR adapter = cv->GetAdapterIDPtr(); adapter.MP)
        valveList.push_back(listed(adapter, 1, nullptr));
    // The circuit's own actuator decides here, not the one of the set passed in; a circuit without
    // actuator leaves actuatorList empty.
    const auto* actuator = dynamic_cast<const CDB_Actuator*>(cv->GetActrIDPtr().MP);
    if (const auto* rules = actuator ? dynamic_cast<const CDB_RuledTable*>(actuator->GetActAccessGroupIDPtr().MP) : nullptr)
        for (int i = 0; i < cv->GetActrAccessoryCount(); ++i)
            if (const IDPTR ref = cv->GetActrAccessoryIDPtr(i); ref.MP)
                actuatorList.push_back(listed(ref, 0, rules));
    // Passing a null set is how a caller keeps the category 2 entries out of the list.
    if (const auto* rules = set ? dynamic_cast<const CDB_RuledTable*>(set->GetAccessoryTableIDPtr().MP) : nullptr)
        for (int i = 0; i < cv->GetSetAccessoryCount(); ++i)
            if (const IDPTR ref = cv->GetSetAccessoryIDPtr(i); ref.MP)
                valveList.push_back(listed(ref, 2, rules));
}

// Walks a copy, so the caller's const list stays as it is. An item with a negative Category ends
// the walk, and the order of the entries is kept.
void SelectionAccessories(const CAccessoryList& list, std::vector<SListedAccessory>& out)
{
    CAccessoryList walk(list);
    for (CAccessoryList::AccessoryItem item = walk.GetFirst(); item.Category >= 0; item = walk.GetNext()) {
        SListedAccessory e;
        e.product = item.IDPtr.MP;
        if (!e.product)
            continue;
        e.category = item.Category;
        e.byPair = item.ByPair;
        const auto* a = dynamic_cast<const CDB_Accessory*>(item.IDPtr.MP);
        e.attached = a && a->IsAttached();
        out.push_back(e);
    }
}

// The result points into the list and holds only as long as the list is neither changed nor
// destroyed. Null when the category has no entry; used for the adapter, which gets a single block
// of rows.
const SListedAccessory* FirstOf(const std::vector<SListedAccessory>& list, int category)
{
    for (const SListedAccessory& e : list)
        if (e.category == category)
            return &e;
    return nullptr;
}

// Picks one category out of a mixed list, in list order. With category 0 and skipAttached, a loose
// valve accessory, an attached one and an adapter give rows for the loose one alone.
void WriteAccessories(CSRReplaceListWriter& w, const std::vector<SListedAccessory>& list, int category, bool inSet,
                      bool skipAttached)
{
    for (const SListedAccessory& e : list)
        if (e.category == category && !(skipAttached && e.attached))
            w.WriteAccessoryRows(e.product, inSet, e.byPair);
}

// Looks the pair up in the valve's own table by both IDs. A missing valve, actuator or table gives
// null before any ID is read.
CDB_Set* FindPairSet(CDB_ControlValve* valve, const CData* actuator)
{
    CTableSet* table = valve && actuator ? valve->GetActrSetTab() : nullptr;
    return table ? table->FindSet(valve->GetID(), actuator->GetID()) : nullptr;
}

// No "Control type" line and no higher-functionality marks; applied valve rows on the button face.
SSRListOptions SetListOptions()
{
    SSRListOptions o;
    o.bValveControlType = false;
    o.bHigherFunctionalityMarks = false;
    o.bValveRowsOnBtnFace = true;
    return o;
}

// Keeps a stored quantity of 0 apart from a selection without infos: both return 0, only the first
// sets has.
int QuantityOf(const CDS_SSelCtrl* sel, bool& has)
{
    const CSelectedInfos* infos = sel ? sel->GetpSelInfos() : nullptr;
    has = infos != nullptr;
    return infos ? infos->GetQuantity() : 0;
}

} // namespace

// What a list shows of a match: its products and their accessory lists.
struct CDlgSearchAndReplaceSet::SListedMatch {
    CDB_ControlValve* valve = nullptr;
    CDB_Actuator* actuator = nullptr;
    // Null means the products are listed one by one; FillMatchList chooses its whole layout by
    // this.
    CDB_Set* set = nullptr;
    // Categories 0, 1 and 2 together; the writing methods pick them out by category.
    std::vector<SListedAccessory> valveList;
    std::vector<SListedAccessory> actuatorList;
    // Stays false for a circuit, for which no quantity is collected.
    bool hasQuantity = false;
    int quantity = 0;
};

namespace {

// A selection's own accessory lists and quantity.
void CollectSelection(const CDS_SSelCtrl* sel, std::vector<SListedAccessory>& valveList,
                      std::vector<SListedAccessory>& actuatorList, bool& hasQuantity, int& quantity)
{
    // The selection must not be null: its lists are read before QuantityOf makes its own null
    // check.
    SelectionAccessories(sel->GetAccessoryList(), valveList);
    SelectionAccessories(sel->GetActrAccessoryList(), actuatorList);
    quantity = QuantityOf(sel, hasQuantity);
}

} // namespace

// Reads the working copy, so the left list still tells the state of before once Apply has changed
// the caller's object. On false, m may be partly filled and must not be shown.
bool CDlgSearchAndReplaceSet::CollectCopy(SListedMatch& m) const
{
    if (GetScope()) {
        CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch);
        m.valve = copy ? dynamic_cast<CDB_ControlValve*>(copy->GetProductIDPtr().MP) : nullptr;
        // The valve test comes first because it also proves that the copy exists before it is
        // handed on.
        if (!m.valve || !SelectionSetAndActuator(copy, m_bSplitSets, m.set, m.actuator))
            return false;
        CollectSelection(copy, m.valveList, m.actuatorList, m.hasQuantity, m.quantity);
        return true;
    }
    CDS_HydroMod* copy = GetHMCopy(m_iCurrentMatch);
    CDS_HydroMod::CCv* cv = copy ? copy->GetpCV() : nullptr;
    m.valve = cv ? cv->GetControlValve() : nullptr;
    // Testing the valve first keeps cv from being read when the copy has no control valve.
    m.actuator = m.valve ? dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP) : nullptr;
    if (!m.actuator || (m_bSplitSets && !m.valve->GetActrSetTab()))
        return false;
    // Before a group the set stays null, which makes the left list show separate products and
    // keeps category 2 out. Before a split the lookup may still find nothing, and the match is
    // then listed in the same way.
    if (m_bSplitSets)
        m.set = FindPairSet(m.valve, m.actuator);
    CircuitAccessories(cv, m.valve, m.set, m.valveList, m.actuatorList);
    return true;
}

// Reads the caller's live object, so the accessory lists are those Apply leaves behind once the
// match is applied, and the unchanged ones before. As with CollectCopy, a false result may leave m
// partly filled.
bool CDlgSearchAndReplaceSet::CollectResult(SListedMatch& m, bool applied) const
{
    if (CDS_HydroMod* hm = CurrentHM()) {
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        m.valve = cv ? cv->GetControlValve() : nullptr;
        if (!m.valve)
            return false;
        m.actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP);
        // Once grouped, the circuit holds the set's actuator, so the set is found again from the
        // pair; before that it is the chosen candidate. The assignment inside the condition keeps
        // the set, and a null one ends the method.
        if (!m_bSplitSets && !(m.set = applied ? FindPairSet(m.valve, m.actuator) : CurrentSet()))
            return false;
        // The set accessories are not listed after a split, nor before a group.
        CircuitAccessories(cv, m.valve, nullptr, m.valveList, m.actuatorList);
        return true;
    }
    CDS_SSelCtrl* sel = CurrentSel();
    if (!sel)
        return false;
    CollectSelection(sel, m.valveList, m.actuatorList, m.hasQuantity, m.quantity);
    if (m_bSplitSets) {
        m.valve = dynamic_cast<CDB_ControlValve*>(sel->GetProductIDPtr().MP);
        m.actuator = dynamic_cast<CDB_Actuator*>(sel->GetActuatorIDPtr().MP);
    } else {
        m.set = applied ? dynamic_cast<CDB_Set*>(sel->GetActrSetIDPtr().MP) : CurrentSet();
        if (!m.set)
            return false;
        // The products shown are the set's members, first the valve and second the actuator, the
        // same order ApplyToCircuit relies on.
        m.valve = dynamic_cast<CDB_ControlValve*>(m.set->GetFirstIDPtr().MP);
        m.actuator = dynamic_cast<CDB_Actuator*>(m.set->GetSecondIDPtr().MP);
    }
    // Only the valve is required: without an actuator WriteActuatorRows writes nothing and the
    // other rows still stand.
    return m.valve != nullptr;
}

void CDlgSearchAndReplaceSet::FillMatchList()
{
    // Reset before the early return, so a match that cannot be collected does not keep the mark of
    // the one shown before.
    m_bSetGreyed = false;
    SListedMatch m;
    if (!CollectCopy(m))
        return;
    const bool inSet = m.set != nullptr;
    SetLeftTitle(GetScope() ? QString() : CurrentHM()->GetHMName());

    m_pLeftList->ClearStyles();
    // The writer is told "not applied" even after Apply, since this side pictures the match before
    // the change.
    CSRReplaceListWriter w(m_pLeftList, false, SetListOptions());
    // Either head leaves its block open: the valve's description that follows shares the rows and
    // colours it has set up.
    if (inSet)
        w.WriteSetRows(m.set);
    else
        w.WriteProductArticleRows(m.valve);
    w.WriteValveRows(m.valve);
    // WriteSetRows is what sets the writer's mark, so it can only be read after the head.
    m_bSetGreyed = w.IsSetGreyed();
    WriteAccessories(w, m.valveList, 0, false, false);
    if (const SListedAccessory* adapter = FirstOf(m.valveList, 1))
        w.WriteAdapterRows(adapter->product, inSet);
    w.WriteActuatorRows(m.actuator, m.valve, inSet);
    WriteAccessories(w, m.actuatorList, 0, false, false);
    if (inSet)
        WriteAccessories(w, m.valveList, 2, true, false);
    if (GetScope() && m.hasQuantity)
        w.WriteQuantityRows(m.quantity);

    UpdateWalkButtons();
    ShowCircuitInTree();
}

void CDlgSearchAndReplaceSet::FillSolutionList()
{
    // Emptied before anything can return, so it does not keep accessories of the previous set;
    // only a group fills it again.
    m_vecShownSetAccessories.clear();
    const bool applied = IsApplied(m_iCurrentMatch);
    SListedMatch m;
    if (!CollectResult(m, applied))
        return;
    m_pRightList->ClearStyles();
    CSRReplaceListWriter w(m_pRightList, applied, SetListOptions());
    m_pRightTitle->setText(SRText(applied ? (m_bSplitSets ? 23854 : 23853) : m_iRightTitleId));
    if (m_bSplitSets)
        WriteSplitRows(w, m);
    else
        WriteGroupedRows(w, m, applied);
    if (GetScope() && m.hasQuantity)
        w.WriteQuantityRows(m.quantity);
    // Nothing in this method enables the buttons again for a match not yet applied; that has to
    // happen elsewhere.
    if (applied) {
        m_pBtnApply->setEnabled(false);
        m_pBtnApplyAll->setEnabled(false);
    }
}

// Attached accessories are skipped because the group drops them from the object. Before Apply the
// object still holds them, so the preview has to filter them itself to look like the result.
void CDlgSearchAndReplaceSet::WriteGroupedRows(CSRReplaceListWriter& w, const SListedMatch& m, bool applied)
{
    w.WriteSetRows(m.set);
    w.WriteValveRows(m.valve);
    WriteAccessories(w, m.valveList, 0, false, true);
    // A proposal shows the adapter found for the candidate set, an applied match the one its
    // object holds.
    CData* adapter = m_pAdapter;
    if (applied) {
        const SListedAccessory* own = FirstOf(m.valveList, 1);
        adapter = own ? own->product : nullptr;
    }
    if (adapter)
        w.WriteAdapterRows(adapter, true);
    w.WriteActuatorRows(m.actuator, m.valve, true);
    WriteAccessories(w, m.actuatorList, 0, false, true);
    // These come from the built-in products of the set's table, not from category 2 entries of the
    // match, and are remembered for later use by the window.
    w.WriteSetAccessoryRows(m.set, &m_vecShownSetAccessories);
}

// Nothing is skipped here and inSet is false throughout, so each product shows its own article
// number, attached accessories included.
void CDlgSearchAndReplaceSet::WriteSplitRows(CSRReplaceListWriter& w, const SListedMatch& m)
{
    w.WriteProductArticleRows(m.valve);
    w.WriteValveRows(m.valve);
    WriteAccessories(w, m.valveList, 0, false, false);
    if (const SListedAccessory* adapter = FirstOf(m.valveList, 1))
        w.WriteAdapterRows(adapter->product, false);
    w.WriteActuatorRows(m.actuator, m.valve, false);
    WriteAccessories(w, m.actuatorList, 0, false, false);
}
