#pragma once
// The pipe page of "Search and Replace": among the checked circuits of the dialog's tree it finds
// the distribution and circuit pipes of a series and size (or of all) and puts another series,
// and optionally a size, in place, match by match through the "Replace" window; each
// replacement is logged on the page, and the network is computed once when the window closes.
//
// Invariant: the matches are pipe segments of the checked modules, ordered by module level x 1000
// + position, the circuit pipe of a module before its distribution pipe; they are valid while
// the Replace window runs. GUI thread only.

#include "searchreplace/srpopuppage.h"

#include <vector>

class CDB_Pipe;
class CExtComboBox;
class CPipes;
class CRankList;
class CTable;
class QCheckBox;
class QTreeWidgetItem;

class CDlgSRPagePipes : public CDlgSRPopupPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 1964;
    enum : int {
        IDC_FIND_SERIES = 1642,
        IDC_FIND_SIZE = 1131,
        IDC_REPL_SERIES = 1644,
        IDC_REPL_SIZE = 1643,
        IDC_GROUP_WHERE = 1128,
        IDC_CHK_DISTRIBUTION = 1114,
        IDC_CHK_CIRCUIT = 1117,
        IDC_CHK_LOCKED = 1125,
    };
    // What WalkPipes gathers.
    enum : int { kWalkSeries = 0, kWalkSizes = 1, kWalkMatches = 2 };

    explicit CDlgSRPagePipes(QWidget* parent = nullptr);
    ~CDlgSRPagePipes() override;

    bool OnInitDialog() override;
    // Keeps the tree, fills the replacement series and sizes, refills the find lists.
    void SetTree(CHMTreeListCtrl* tree) override;
    // Collects the matches and runs the Replace window; true.
    bool Apply(const std::vector<quintptr>& params) override;

    // The segments of the checked modules (image exactly 2) below the start item (the root when
    // null) that the kind asks for, into the list.
    void WalkPipes(CRankList& list, int kind, QTreeWidgetItem* start = nullptr) const;
    // The matches still to be replaced in this run.
    const std::vector<CPipes*>& GetMatches() const { return m_Matches; }

private:
    void BuildControls();
    void RefillFindSeries();
    void RefillFindSizes();
    void RefillReplSizes();
    void FillCombo(CRankList& list, CExtComboBox* combo);
    void UpdateStart();
    void OnSelChange() override { RefillFindSeries(); }
    void OnFindNext() override;
    void ShowPipe(CPipes* pipe);
    void OnReplace() override;
    void ReplaceOne(CPipes* pipe);
    void OnReplaceAll() override;
    void OnReplaceClosed() override;
    void AppendLog(CPipes* pipe);
    CTable* FindSeries() const;
    CDB_Pipe* FindSize() const;
    CTable* ReplSeries() const;
    CDB_Pipe* ReplSize() const;

    CExtComboBox* m_pComboFindSeries;
    CExtComboBox* m_pComboFindSize;
    CExtComboBox* m_pComboReplSeries;
    CExtComboBox* m_pComboReplSize;
    QCheckBox* m_pChkDistribution;
    QCheckBox* m_pChkCircuit;
    QCheckBox* m_pChkLocked;
    CHMTreeListCtrl* m_pTree = nullptr;
    std::vector<CPipes*> m_Matches;
    size_t m_iNext = 0;
    CPipes* m_pCurPipe = nullptr;
};
