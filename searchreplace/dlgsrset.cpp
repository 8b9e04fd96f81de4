/*
 * Shows the matches of a split or group run one at a time, each with the products that would take
 * its place. ShowCurrentMatch drives this: for a match not yet applied it checks the match, lets
 * FindCandidateSets look up the catalogue sets, selects the first and looks for its adapter, then
 * fills the solution list. The candidates, the index of the current set and the adapter belong
 * together and are reset together. Init has to succeed and the mode has to be set before
 * OnInitDialog, which chooses the texts by mode and scope.
 */
#include "searchreplace/dlgsrset.h"

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "core/sortedlist.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsrpageset.h"
#include "selection/keldatabase.h"
#include "ui/extlistctrl.h"
#include "ui/syscolors.h"

#include <QPushButton>

#include <algorithm>
#include <set>

namespace {

constexpr int kIdsCaptionSplit = 23774;
constexpr int kIdsCaptionGroup = 23775;
constexpr int kIdsLeftCircuit = 23861;
constexpr int kIdsLeftSelection = 23860;
constexpr int kIdsRightSplit = 23793;
constexpr int kIdsRightGroup = 23794;
constexpr int kIdsArticleNumber = 23781;
constexpr int kIdsDescription = 23782;
constexpr int kIdsNotSeparable = 23857;
constexpr int kIdsNoAction = 23858;
constexpr int kIdsContinueFromStart = 23855;
constexpr int kIdsSplitCount = 23806;
constexpr int kIdsGroupCount = 23807;
// The catalogue filter of the queries: circuits of the network, stored selections.
constexpr int kNetworkContext = 3;
constexpr int kSelectionContext = 1;

} // namespace

CDlgSearchAndReplaceSet::CDlgSearchAndReplaceSet(CDlgSRPageSet* page)
    : CDlgSRMatchWalk(kTemplate, page, ProfileSection(), kIdsArticleNumber, kIdsDescription)
{
}

CDlgSearchAndReplaceSet::~CDlgSearchAndReplaceSet() = default;

bool CDlgSearchAndReplaceSet::Init(const std::vector<quintptr>& params)
{
    // The size is tested first, so InitMatches never sees a list of any other length than two.
    return params.size() == 2 && InitMatches(params, kHMCopyTable, kSelCopyTable);
}

bool CDlgSearchAndReplaceSet::OnInitDialog()
{
    SetTitleById(m_bSplitSets ? kIdsCaptionSplit : kIdsCaptionGroup);
    // The title ids are stored before the base class initialises, so that they are in place when
    // it runs.
    m_iLeftTitleId = GetScope() ? kIdsLeftSelection : kIdsLeftCircuit;
    m_iRightTitleId = m_bSplitSets ? kIdsRightSplit : kIdsRightGroup;
    return CDlgSRMatchWalk::OnInitDialog();
}

int CDlgSearchAndReplaceSet::WrapQuestionId() const { return kIdsContinueFromStart; }

int CDlgSearchAndReplaceSet::AppliedCountId() const { return m_bSplitSets ? kIdsSplitCount : kIdsGroupCount; }

void CDlgSearchAndReplaceSet::ShowCurrentMatch()
{
    if (m_iCurrentMatch < 0 || m_iCurrentMatch >= GetMatchCount())
        return;
    ClearLists();
    m_vecShownSetAccessories.clear();
    // An applied match keeps its candidates, set and adapter; it is neither checked nor searched
    // again, only listed and greyed.
    const bool applied = IsApplied(m_iCurrentMatch);
    if (!applied) {
        // No candidate of another match may stay behind a message.
        m_vecCandidateSets.clear();
        m_iCurrentSet = -1;
        m_pAdapter = nullptr;
    }
    FillMatchList();
    FitLists();
    if (!applied) {
        // The match list is already filled here, so a match that fails the check still shows its
        // own side, while the solution side stays empty.
        if (!CheckCurrentMatch(m_bSplitSets, kIdsNoAction, kIdsNotSeparable))
            return;
        if (!FindCandidateSets()) {
            // A group match without any set: nothing to show and nothing to apply.
            m_pRightTitle->clear();
            m_pBtnApply->setEnabled(false);
            return;
        }
        // Splitting uses no catalogue set, so the index stays at -1 and the solution list is
        // filled without one.
        if (!m_bSplitSets)
            SelectFirstSet();
    }
    FillSolutionList();
    FitLists();
    if (applied)
        PaintAppliedBackground();
}

void CDlgSearchAndReplaceSet::PaintAppliedBackground()
{
    const QColor face = GetSysColor(COLOR_BTNFACE);
    // Packs the colour with red in the lowest byte, then green, then blue: red 240, green 241,
    // blue 242 gives 0xF2F1F0.
    const quint32 back = quint32(face.red()) | (quint32(face.green()) << 8) | (quint32(face.blue()) << 16);
    // Only cells without a background of their own, reported as a negative value, are greyed;
    // cells already coloured keep their colour.
    for (int row = 0; row < m_pRightList->topLevelItemCount(); ++row)
        for (int column = 0; column < 2; ++column)
            if (m_pRightList->GetCellBackground(row, column) < 0)
                m_pRightList->SetItemBackground(row, column, back);
}

// ---------------------------------------------------------------------------------------------
// Candidates

bool CDlgSearchAndReplaceSet::FindCandidateSets()
{
    // True means that the caller may go on, not that a set was found: an applied match and a split
    // both return it without searching.
    if (IsApplied(m_iCurrentMatch))
        return true;
    m_vecCandidateSets.clear();
    m_iCurrentSet = -1;
    m_pAdapter = nullptr;
    if (m_bSplitSets)
        return true;
    CDB_ControlValve* valve = nullptr;
    CData* actuator = nullptr;
    // The copy of a selection is tried first, then the copy of a circuit, which must have a
    // control valve component. A product that is not a CDB_ControlValve leaves valve null through
    // the cast.
    if (CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch)) {
        valve = dynamic_cast<CDB_ControlValve*>(copy->GetProductIDPtr().MP);
        actuator = copy->GetActuatorIDPtr().MP;
    } else if (CDS_HydroMod* hm = GetHMCopy(m_iCurrentMatch); hm && hm->GetpCV()) {
        valve = hm->GetpCV()->GetControlValve();
        actuator = hm->GetpCV()->GetActrIDPtr().MP;
    }
    // Sets are looked up by the pair of IDs, so both valve and actuator are needed; if either is
    // missing, or the valve has no set table, the result is false.
    CTableSet* sets = valve && actuator ? valve->GetActrSetTab() : nullptr;
    if (!sets)
        return false;
    std::set<CDB_Set*> found;
    sets->FindSets(found, valve->GetID(), actuator->GetID());
    m_vecCandidateSets.assign(found.begin(), found.end());
    // In the table's ID order, the order in which the set of a pair is found again later: the
    // set's addresses are no order at all.
    std::sort(m_vecCandidateSets.begin(), m_vecCandidateSets.end(),
              [](const CDB_Set* a, const CDB_Set* b) { return CompareID(a->GetID(), b->GetID()) < 0; });
    return !m_vecCandidateSets.empty();
}

bool CDlgSearchAndReplaceSet::SelectFirstSet()
{
    m_iCurrentSet = -1;
    if (m_vecCandidateSets.empty())
        return false;
    // The index has to be set before the adapter search, which reads it through CurrentSet.
    m_iCurrentSet = 0;
    FindSetAdapter();
    return true;
}

CDB_Set* CDlgSearchAndReplaceSet::CurrentSet() const
{
    // Covers both the -1 of no selection and an index beyond the candidates.
    if (m_iCurrentSet < 0 || m_iCurrentSet >= int(m_vecCandidateSets.size()))
        return nullptr;
    return m_vecCandidateSets[size_t(m_iCurrentSet)];
}

void CDlgSearchAndReplaceSet::FindSetAdapter()
{
    // Reset first, so every early return below leaves no adapter rather than that of the set
    // chosen before.
    m_pAdapter = nullptr;
    const CDB_Set* set = CurrentSet();
    if (m_bSplitSets || !set)
        return;
    // Both parts of the set must be of the expected types; with either cast null there is no
    // adapter search.
    auto* valve = dynamic_cast<CDB_ControlValve*>(set->GetFirstIDPtr().MP);
    auto* actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
    CKelDatabase* db = GetpKELDB();
    if (!valve || !actuator || !db)
        return;
    CDB_ElectroActuator::CMatchCriteria criteria;
    criteria.requestedFailSafe = 3;
    const CDB_ControlProperties* props = valve->GetCtrlProp();
    // A valve without control properties is searched with signal kind -1.
    criteria.signalKind = props ? props->GetCtrlType() : -1;
    criteria.extended = true;
    CRankList list;
    CDB_RuledTableBase* rules = nullptr;
    // Exactly one adapter is taken; with several the choice is not this window's to make.
    if (db->GetCvAdapterList(valve, &list, &rules, criteria, true, GetScope() ? kSelectionContext : kNetworkContext) != 1)
        return;
    QString text;
    void* data = nullptr;
    // The list hands the entry back as an untyped pointer; by the test above it is the only one.
    if (list.GetFirst(text, data))
        m_pAdapter = static_cast<CData*>(data);
}
