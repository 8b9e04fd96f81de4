#pragma once
// The set replacement window of "Search and Replace": one match at a time (a circuit of the
// network or a stored control-valve selection), its valve and actuator split from their catalogue
// set into separate products, or grouped into the catalogue set made of exactly that valve and
// that actuator. Left, the match as it was when the window opened (its working copy); right, the
// result; below, one history line per change. Apply, Apply all, Previous, Next and Close (Escape,
// the close box) drive the walk; nothing is computed, Close marks the project modified and
// refreshes the selected products.
//
// Invariant: the working copies are keyed by the match they picture and live in the project
// tables "DLGSRSET_HMCOPY" / "DLGSRSET_SELCTRLCOPY" only while the window exists; changes go into
// the caller's objects, never into a copy. The operation is fixed once shown. GUI thread only.

#include "searchreplace/dlgsrmatchwalk.h"

#include <QString>

#include <vector>

class CData;
class CDB_ControlValve;
class CDB_Set;
class CDlgSRPageSet;
class CSRReplaceListWriter;

class CDlgSearchAndReplaceSet : public CDlgSRMatchWalk {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2078;
    static constexpr const char* kHMCopyTable = "DLGSRSET_HMCOPY";
    static constexpr const char* kSelCopyTable = "DLGSRSET_SELCTRLCOPY";
    // The profile section of the window's position.
    static QString ProfileSection() { return QStringLiteral("DlgSearchAndReplaceSet"); }

    explicit CDlgSearchAndReplaceSet(CDlgSRPageSet* page);
    ~CDlgSearchAndReplaceSet() override;

    // Exactly two items: the scope (0 circuits, else selections) and a pointer to the vector of
    // matches (CDS_HydroMod* or CDS_SSelCtrl*), valid until the window closes. Makes the working
    // copies; false (nothing shown) for another item count or copy tables that cannot be made.
    bool Init(const std::vector<quintptr>& params);
    // 1 split, 0 group; set after Init, before the window is shown.
    void SetSplitSets(bool split) { m_bSplitSets = split; }
    bool IsSplitSets() const { return m_bSplitSets; }

    bool OnInitDialog() override;

    const std::vector<CDB_Set*>& GetCandidateSets() const { return m_vecCandidateSets; }
    // The adapter shown with the candidate set, or null.
    CData* GetAdapter() const { return m_pAdapter; }

protected:
    void ShowCurrentMatch() override;
    void ApplyCurrent() override;
    bool PrepareForApplyAll(bool shown) override;
    int WrapQuestionId() const override;
    int AppliedCountId() const override;

private:
    // An applied result stands on the button face as a whole, its empty cells included.
    void PaintAppliedBackground();

    // ---- Candidates ---------------------------------------------------------------------------
    bool FindCandidateSets();
    bool SelectFirstSet();
    void FindSetAdapter();
    CDB_Set* CurrentSet() const;

    // ---- Lists (dlgsrset_lists.cpp) -----------------------------------------------------------
    struct SListedMatch;
    // The match as it was (its copy); false, nothing to write, when a product is missing.
    bool CollectCopy(SListedMatch& m) const;
    // The caller's object as the right list shows it, applied or proposed; false as above.
    bool CollectResult(SListedMatch& m, bool applied) const;
    void FillMatchList();
    void FillSolutionList();
    // The right list of a group: the set with its valve, the loose accessories, the adapter, the
    // actuator and the set's own accessories.
    void WriteGroupedRows(CSRReplaceListWriter& w, const SListedMatch& m, bool applied);
    // The right list of a split: the valve and the actuator apart, with their accessories.
    void WriteSplitRows(CSRReplaceListWriter& w, const SListedMatch& m);

    // ---- Changes (dlgsrset_apply.cpp) ---------------------------------------------------------
    void ApplyToCircuit();
    void ApplyToSelection();
    // The history line of the change about to be made on the current match; empty when a
    // product it names is missing.
    QString HistoryLine() const;
    void AddHistoryLine();

    bool m_bSplitSets = false;
    std::vector<CDB_Set*> m_vecCandidateSets;
    int m_iCurrentSet = -1;
    CData* m_pAdapter = nullptr;
    std::vector<CData*> m_vecShownSetAccessories;
};
