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
    CData* product = nullptr;
    int category = 0;
    bool byPair = false;
    bool attached = false;
};

// A circuit's valve accessories (category 0, by the valve's accessory group), its adapter
// (category 1) and, when a set is given, the control-set accessories (category 2, by the set's
// accessory table); the actuator accessories by the actuator's accessory group.
void CircuitAccessories(CDS_HydroMod::CCv* cv, const CDB_ControlValve* valve, const CDB_Set* set,
                        std::vector<SListedAccessory>& valveList, std::vector<SListedAccessory>& actuatorList)
{
    const auto listed = [](const IDPTR& ref, int category, const CDB_RuledTableBase* rules) {
        SListedAccessory e;
        e.product = ref.MP;
        e.category = category;
        e.byPair = rules && rules->IsByPair(ref);
        const auto* a = dynamic_cast<const CDB_Accessory*>(ref.MP);
        e.attached = a && a->IsAttached();
        return e;
    };
    if (const auto* rules = valve ? dynamic_cast<const CDB_RuledTable*>(valve->GetAccessoryGroupIDPtr().MP) : nullptr)
        for (int i = 0; i < cv->GetCvAccessoryCount(); ++i)
            if (const IDPTR ref = cv->GetCvAccessoryIDPtr(i); ref.MP)
                valveList.push_back(listed(ref, 0, rules));
    if (const IDPTR adapter = cv->GetAdapterIDPtr(); adapter.MP)
        valveList.push_back(listed(adapter, 1, nullptr));
    const auto* actuator = dynamic_cast<const CDB_Actuator*>(cv->GetActrIDPtr().MP);
    if (const auto* rules = actuator ? dynamic_cast<const CDB_RuledTable*>(actuator->GetActAccessGroupIDPtr().MP) : nullptr)
        for (int i = 0; i < cv->GetActrAccessoryCount(); ++i)
            if (const IDPTR ref = cv->GetActrAccessoryIDPtr(i); ref.MP)
                actuatorList.push_back(listed(ref, 0, rules));
    if (const auto* rules = set ? dynamic_cast<const CDB_RuledTable*>(set->GetAccessoryTableIDPtr().MP) : nullptr)
        for (int i = 0; i < cv->GetSetAccessoryCount(); ++i)
            if (const IDPTR ref = cv->GetSetAccessoryIDPtr(i); ref.MP)
                valveList.push_back(listed(ref, 2, rules));
}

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

const SListedAccessory* FirstOf(const std::vector<SListedAccessory>& list, int category)
{
    for (const SListedAccessory& e : list)
        if (e.category == category)
            return &e;
    return nullptr;
}

void WriteAccessories(CSRReplaceListWriter& w, const std::vector<SListedAccessory>& list, int category, bool inSet,
                      bool skipAttached)
{
    for (const SListedAccessory& e : list)
        if (e.category == category && !(skipAttached && e.attached))
            w.WriteAccessoryRows(e.product, inSet, e.byPair);
}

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

int QuantityOf(const CDS_SSelCtrl* sel, bool& has)
{
    const CSelectedInfos* infos = sel ? sel->GetpSelInfos() : nullptr;
    has = infos != nullptr;
    return infos ? infos->GetQuantity() : 0;
}

} // namespace

void CDlgSearchAndReplaceSet::UpdateWalkButtons()
{
    m_pBtnNext->setEnabled(m_iCurrentMatch + 1 < GetMatchCount());
    m_pBtnPrevious->setEnabled(m_iCurrentMatch >= 1);
    if (GetMatchCount() < 2)
        m_pBtnApplyAll->setEnabled(false);
}

void CDlgSearchAndReplaceSet::FillMatchList()
{
    m_bSetGreyed = false;
    CDB_ControlValve* valve = nullptr;
    CDB_Actuator* actuator = nullptr;
    CDB_Set* set = nullptr;
    std::vector<SListedAccessory> valveList, actuatorList;
    bool hasQuantity = false;
    int quantity = 0;
    QString name;
    if (m_iScope) {
        CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch);
        valve = copy ? dynamic_cast<CDB_ControlValve*>(copy->GetProductIDPtr().MP) : nullptr;
        if (!valve)
            return;
        if (m_bSplitSets) {
            set = dynamic_cast<CDB_Set*>(copy->GetActrSetIDPtr().MP);
            if (!set)
                return;
            actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
        } else {
            actuator = dynamic_cast<CDB_Actuator*>(copy->GetActuatorIDPtr().MP);
        }
        SelectionAccessories(copy->GetAccessoryList(), valveList);
        SelectionAccessories(copy->GetActrAccessoryList(), actuatorList);
        quantity = QuantityOf(copy, hasQuantity);
    } else {
        CDS_HydroMod* copy = GetHMCopy(m_iCurrentMatch);
        CDS_HydroMod::CCv* cv = copy ? copy->GetpCV() : nullptr;
        valve = cv ? cv->GetControlValve() : nullptr;
        if (!valve)
            return;
        actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP);
        if (!actuator)
            return;
        if (m_bSplitSets) {
            if (!valve->GetActrSetTab())
                return;
            set = FindPairSet(valve, actuator);
        }
        CircuitAccessories(cv, valve, set, valveList, actuatorList);
        name = CurrentHM()->GetHMName();
    }
    const bool inSet = set != nullptr;

    const QString counter = QStringLiteral("%1/%2").arg(m_iCurrentMatch + 1).arg(GetMatchCount());
    QString title;
    if (m_iScope)
        FormatStringById1(title, m_iLeftTitleId, counter);
    else
        FormatStringById2(title, m_iLeftTitleId, name, counter);
    m_pTitleLeft->setText(title);

    m_pListLeft->ClearStyles();
    CSRReplaceListWriter w(m_pListLeft, false, SetListOptions());
    if (inSet)
        w.WriteSetRows(set);
    else
        w.WriteProductArticleRows(valve);
    w.WriteValveRows(valve);
    m_bSetGreyed = w.IsSetGreyed();
    WriteAccessories(w, valveList, 0, false, false);
    if (const SListedAccessory* adapter = FirstOf(valveList, 1))
        w.WriteAdapterRows(adapter->product, inSet);
    w.WriteActuatorRows(actuator, valve, inSet);
    WriteAccessories(w, actuatorList, 0, false, false);
    if (inSet)
        WriteAccessories(w, valveList, 2, true, false);
    if (m_iScope && hasQuantity)
        w.WriteQuantityRows(quantity);

    UpdateWalkButtons();
    if (!m_iScope && m_pParent)
        SendWindowMessage(m_pParent, WM_USER_SRFINDNEXT, reinterpret_cast<quintptr>(CurrentHM()), 0);
}

void CDlgSearchAndReplaceSet::FillSolutionList()
{
    m_vecShownSetAccessories.clear();
    const bool applied = IsApplied(m_iCurrentMatch);
    CDB_ControlValve* valve = nullptr;
    CDB_Actuator* actuator = nullptr;
    CDB_Set* set = nullptr;
    std::vector<SListedAccessory> valveList, actuatorList;
    bool hasQuantity = false;
    int quantity = 0;
    if (CDS_HydroMod* hm = CurrentHM()) {
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        valve = cv ? cv->GetControlValve() : nullptr;
        if (!valve)
            return;
        actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP);
        if (!m_bSplitSets) {
            set = applied ? FindPairSet(valve, actuator) : CurrentSet();
            if (!set)
                return;
        }
        // The set accessories are not listed after a split, nor before a group.
        CircuitAccessories(cv, valve, nullptr, valveList, actuatorList);
    } else if (CDS_SSelCtrl* sel = CurrentSel()) {
        SelectionAccessories(sel->GetAccessoryList(), valveList);
        SelectionAccessories(sel->GetActrAccessoryList(), actuatorList);
        if (m_bSplitSets) {
            valve = dynamic_cast<CDB_ControlValve*>(sel->GetProductIDPtr().MP);
            actuator = dynamic_cast<CDB_Actuator*>(sel->GetActuatorIDPtr().MP);
        } else {
            set = applied ? dynamic_cast<CDB_Set*>(sel->GetActrSetIDPtr().MP) : CurrentSet();
            if (!set)
                return;
            valve = dynamic_cast<CDB_ControlValve*>(set->GetFirstIDPtr().MP);
            actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
        }
        if (!valve)
            return;
        quantity = QuantityOf(sel, hasQuantity);
    } else {
        return;
    }

    m_pListRight->ClearStyles();
    CSRReplaceListWriter w(m_pListRight, applied, SetListOptions());
    if (!m_bSplitSets) {
        m_pTitleRight->setText(SRText(applied ? 23853 : m_iRightTitleId));
        w.WriteSetRows(set);
        w.WriteValveRows(valve);
        WriteAccessories(w, valveList, 0, false, true);
        CData* adapter = nullptr;
        if (!applied)
            adapter = m_pAdapter;
        else if (const SListedAccessory* own = FirstOf(valveList, 1))
            adapter = own->product;
        if (adapter)
            w.WriteAdapterRows(adapter, true);
        w.WriteActuatorRows(actuator, valve, true);
        WriteAccessories(w, actuatorList, 0, false, true);
        w.WriteSetAccessoryRows(set, &m_vecShownSetAccessories);
    } else {
        m_pTitleRight->setText(SRText(applied ? 23854 : m_iRightTitleId));
        w.WriteProductArticleRows(valve);
        w.WriteValveRows(valve);
        WriteAccessories(w, valveList, 0, false, false);
        if (const SListedAccessory* adapter = FirstOf(valveList, 1))
            w.WriteAdapterRows(adapter->product, false);
        w.WriteActuatorRows(actuator, valve, false);
        WriteAccessories(w, actuatorList, 0, false, false);
    }
    if (m_iScope && hasQuantity)
        w.WriteQuantityRows(quantity);
    if (applied) {
        m_pBtnApply->setEnabled(false);
        m_pBtnApplyAll->setEnabled(false);
    }
}
