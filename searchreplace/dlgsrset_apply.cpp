// The changes of the set replacement window: a split or a group written into the caller's
// circuit or selection, its history line, and Apply all.

#include "searchreplace/dlgsrset.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "searchreplace/srreplacelists.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/database.h"
#include "core/numformat.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/extlistctrl.h"

#include <QPushButton>

namespace {


// The entries of the circuit's accessory array (by its getter) without those whose object is
// missing or attached.
std::vector<IDPTR> LooseAccessories(const CDS_HydroMod::CCv* cv, int count, IDPTR (CDS_HydroMod::CCv::*get)(int) const)
{
    std::vector<IDPTR> kept;
    for (int i = 0; i < count; ++i) {
        const IDPTR ref = (cv->*get)(i);
        const auto* a = dynamic_cast<const CDB_Accessory*>(ref.MP);
        if (a && !a->IsAttached())
            kept.push_back(ref);
    }
    return kept;
}

// The list rebuilt with only the entries the filter keeps, in their order.
template <class Keep>
void FilterList(CAccessoryList& list, Keep keep)
{
    CAccessoryList old(list);
    list.Remove(-1);
    for (CAccessoryList::AccessoryItem item = old.GetFirst(); item.Category >= 0; item = old.GetNext())
        if (keep(item))
            list.AddEntry(item.Category, item);
}

} // namespace

QString CDlgSearchAndReplaceSet::HistoryLine() const
{
    const CDB_ControlValve* valve = nullptr;
    const CDB_Actuator* actuator = nullptr;
    const CDB_Set* set = nullptr;
    QString prefix;
    if (GetScope()) {
        const CDS_SSelCtrl* sel = CurrentSel();
        valve = sel ? dynamic_cast<const CDB_ControlValve*>(sel->GetProductIDPtr().MP) : nullptr;
        if (!valve)
            return QString();
        actuator = dynamic_cast<const CDB_Actuator*>(sel->GetActuatorIDPtr().MP);
        set = m_bSplitSets ? dynamic_cast<const CDB_Set*>(sel->GetActrSetIDPtr().MP) : CurrentSet();
        FormatStringById1(prefix, 23852, QString::number(m_iCurrentMatch + 1));
    } else {
        CDS_HydroMod* copy = GetHMCopy(m_iCurrentMatch);
        CDS_HydroMod::CCv* cv = copy ? copy->GetpCV() : nullptr;
        CDB_ControlValve* v = cv ? cv->GetControlValve() : nullptr;
        if (!v)
            return QString();
        valve = v;
        actuator = dynamic_cast<const CDB_Actuator*>(cv->GetActrIDPtr().MP);
        if (m_bSplitSets) {
            const CTableSet* table = actuator ? v->GetActrSetTab() : nullptr;
            set = table ? table->FindSet(v->GetID(), actuator->GetID()) : nullptr;
        } else {
            set = CurrentSet();
        }
        // The caller's name: a working copy carries a name of its own.
        prefix = CurrentHM()->GetHMName();
    }
    if (!set)
        return QString();
    const QString components = SRProductText(valve) + QStringLiteral("; ") + (actuator ? SRProductText(actuator) : QString());
    // Both ways the set is told with text 23792.
    const QString setText = SRProductText(set, true);
    const QString change = m_bSplitSets ? setText + QStringLiteral(" -> ") + components
                                        : components + QStringLiteral(" -> ") + setText;
    return prefix + QStringLiteral(" : ") + change;
}

void CDlgSearchAndReplaceSet::AddHistoryLine()
{
    const QString line = HistoryLine();
    if (line.isEmpty())
        return;
    AppendHistory(line);
}

void CDlgSearchAndReplaceSet::ApplyCurrent()
{
    if (IsApplied(m_iCurrentMatch))
        return;
    // A match without its picture of before is not worked on: its history could not be told.
    if (!GetCopy(m_iCurrentMatch))
        return;
    // A group without set changes nothing and tells nothing.
    if (!m_bSplitSets && !CurrentSet())
        return;
    if (GetScope())
        ApplyToSelection();
    else
        ApplyToCircuit();
}

void CDlgSearchAndReplaceSet::ApplyToCircuit()
{
    CDS_HydroMod* hm = CurrentHM();
    CDS_HydroMod::CCv* cv = hm ? hm->GetpCV() : nullptr;
    if (!cv)
        return;
    if (m_bSplitSets) {
        AddHistoryLine();
        cv->SetCvActrSetChoice(0);
        cv->SetActrRequested(1);
        cv->ResetSetAccessories();
        MarkApplied();
        return;
    }
    const CDB_Set* set = CurrentSet();
    const IDPTR valve = set ? set->GetFirstIDPtr() : IDPTR();
    const IDPTR actuator = set ? set->GetSecondIDPtr() : IDPTR();
    // A valve without accessory group is grouped too: the accessories kept are chosen by their
    // own attached flag, the group's rules play no part.
    if (!dynamic_cast<const CDB_Product*>(valve.MP) || !actuator.MP)
        return;
    AddHistoryLine();
    cv->SetActrIDPtr(actuator);
    cv->SetCvActrSetChoice(1);
    cv->SetActrRequested(1);
    // What comes attached to the products is part of the set's article.
    if (cv->GetCvAccessoryCount() > 0)
        cv->SetCvAccessories(LooseAccessories(cv, cv->GetCvAccessoryCount(), &CDS_HydroMod::CCv::GetCvAccessoryIDPtr));
    if (cv->GetActrAccessoryCount() > 0)
        cv->SetActrAccessories(
            LooseAccessories(cv, cv->GetActrAccessoryCount(), &CDS_HydroMod::CCv::GetActrAccessoryIDPtr));
    MarkApplied();
}

void CDlgSearchAndReplaceSet::ApplyToSelection()
{
    CDS_SSelCtrl* sel = CurrentSel();
    if (!sel)
        return;
    AddHistoryLine();
    if (m_bSplitSets) {
        sel->SetSelectedAsAPackage(false);
        sel->ClearActrSetIDPtr();
        FilterList(sel->GetAccessoryList(), [](const CAccessoryList::AccessoryItem& e) { return e.Category != 2; });
    } else {
        sel->SetSelectedAsAPackage(true);
        // Adapters stay even when attached: the set does not bring one.
        const auto loose = [](const CAccessoryList::AccessoryItem& e) {
            const auto* a = dynamic_cast<const CDB_Accessory*>(e.IDPtr.MP);
            return a && (e.Category == 1 || !a->IsAttached());
        };
        FilterList(sel->GetAccessoryList(), loose);
        FilterList(sel->GetActrAccessoryList(), loose);
        const CDB_Set* set = CurrentSet();
        if (auto* table = set ? dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP) : nullptr) {
            std::vector<CData*> builtIn;
            table->GetBuiltIn(builtIn);
            for (CData* p : builtIn)
                if (p)
                    sel->GetAccessoryList().Add(p->GetIDPtr(), 2);
        }
    }
    if (CDataBase* db = sel->GetDB())
        db->Modified();
    MarkApplied();
}

bool CDlgSearchAndReplaceSet::PrepareForApplyAll(bool shown)
{
    // The match shown keeps what it shows; every other one is prepared as showing it would,
    // without its checks.
    if ((!shown || (!m_bSplitSets && !CurrentSet())) && FindCandidateSets() && !m_bSplitSets)
        SelectFirstSet();
    return true;
}
