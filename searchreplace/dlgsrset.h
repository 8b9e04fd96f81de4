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

#include <QDialog>
#include <QString>

#include <map>
#include <vector>

class CData;
class CDB_ControlValve;
class CDB_Product;
class CDB_Set;
class CDS_HydroMod;
class CDS_SSelCtrl;
class CDlgSRPageSet;
class CExtListCtrl;
class CSRWorkingCopies;
class QLabel;
class QPushButton;

class CDlgSearchAndReplaceSet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2078;
    enum : int {
        IDC_TITLE_LEFT = 1266,
        IDC_TITLE_RIGHT = 1267,
        IDC_LIST_LEFT = 1268,
        IDC_LIST_RIGHT = 1269,
        IDC_HISTORY = 1271,
        IDC_MESSAGE = 1281,
        IDC_APPLY = 1158,
        IDC_APPLYALL = 1157,
        IDC_PREVIOUS = 1660,
        IDC_NEXT = 1161,
        IDC_CLOSE = 1167,
    };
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

    int GetScope() const { return m_iScope; }
    int GetMatchCount() const;
    int GetCurrentMatch() const { return m_iCurrentMatch; }
    bool IsApplied(int match) const;
    int GetAppliedCount() const { return m_iAppliedCount; }
    const std::vector<CDB_Set*>& GetCandidateSets() const { return m_vecCandidateSets; }
    // The adapter shown with the candidate set, or null.
    CData* GetAdapter() const { return m_pAdapter; }
    CExtListCtrl* GetLeftList() const { return m_pListLeft; }
    CExtListCtrl* GetRightList() const { return m_pListRight; }
    CExtListCtrl* GetHistory() const { return m_pHistory; }
    QLabel* GetLeftTitle() const { return m_pTitleLeft; }
    QLabel* GetRightTitle() const { return m_pTitleRight; }
    QLabel* GetMessage() const { return m_pMessage; }
    // The working copy of the match at the index; null when it has none.
    CDS_HydroMod* GetHMCopy(int match) const;
    CDS_SSelCtrl* GetSelCopy(int match) const;

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    // Escape and the close box act as Close.
    void reject() override { OnClose(); }

private:
    void BuildControls();
    bool OnInitDialog();
    void RestorePosition();

    // ---- The walk -----------------------------------------------------------------------------
    bool StartWalk();
    bool MoveNext();
    bool HasNext() const;
    void ShowCurrentMatch();
    CDS_HydroMod* CurrentHM() const;
    CDS_SSelCtrl* CurrentSel() const;
    // Whether the caller's object at the current index is taken as a set, and its valve.
    bool CurrentIsSet(CDB_ControlValve*& valve) const;
    void ShowNoActionMessage();
    void ShowSetNotSeparableMessage();
    void ShowMessage(int textId, quint32 colour);
    void ClearLists();
    void FitColumns();

    // ---- Candidates ---------------------------------------------------------------------------
    bool FindCandidateSets();
    bool SelectFirstSet();
    void FindSetAdapter();
    CDB_Set* CurrentSet() const;

    // ---- Lists (dlgsrset_lists.cpp) -----------------------------------------------------------
    void FillMatchList();
    void FillSolutionList();
    void UpdateWalkButtons();

    // ---- Changes (dlgsrset_apply.cpp) ---------------------------------------------------------
    void ApplyToCircuit();
    void ApplyToSelection();
    void ApplyCurrent();
    // The history line of the change about to be made on the current match; empty when a
    // product it names is missing.
    QString HistoryLine() const;
    void AddHistoryLine();
    void ApplyAll();
    void ShowAppliedCount();
    void MarkApplied();

    // ---- Buttons ------------------------------------------------------------------------------
    void OnPrevious();
    void OnNext();
    void OnApply();
    void OnApplyAll();
    void OnClose();
    void ResetForMove();

    CDlgSRPageSet* m_pParent;
    int m_iScope = 0;
    bool m_bSplitSets = false;
    bool m_bInitialized = false;
    bool m_bInitDone = false;
    int m_iLeftTitleId = 0;
    int m_iRightTitleId = 0;
    int m_iCurrentMatch = -1;
    // The set written into the left list is not available or deleted.
    bool m_bSetGreyed = false;
    const std::vector<CDS_HydroMod*>* m_pvecHM = nullptr;
    const std::vector<CDS_SSelCtrl*>* m_pvecSSel = nullptr;
    CSRWorkingCopies* m_pCopies = nullptr;
    std::map<int, bool> m_mapApplied;
    std::vector<CDB_Set*> m_vecCandidateSets;
    int m_iCurrentSet = -1;
    CData* m_pAdapter = nullptr;
    std::vector<CData*> m_vecShownSetAccessories;
    int m_iAppliedCount = 0;

    QLabel* m_pTitleLeft;
    QLabel* m_pTitleRight;
    CExtListCtrl* m_pListLeft;
    CExtListCtrl* m_pListRight;
    CExtListCtrl* m_pHistory;
    QLabel* m_pMessage;
    QPushButton* m_pBtnApply;
    QPushButton* m_pBtnApplyAll;
    QPushButton* m_pBtnPrevious;
    QPushButton* m_pBtnNext;
    QPushButton* m_pBtnClose;
};
