#pragma once
// The actuator replacement window of "Search and Replace": the circuits or stored control-valve
// selections the actuator page found, one at a time. The left list shows the match as it was when
// the window opened (its working copy), the right list the actuator or set proposed for it (a
// scroll bar steps through several) or, once applied, the result; the history below lists every
// change. Apply changes the match in hand, Apply all every match from it on; Previous and Next
// walk; Close (Escape, the close box) marks the project modified and refreshes the selected
// products. Nothing is computed and nothing applied is undone.
//
// Invariant: the copies are found by their match, so a match without copy (another class of
// selection, a copy that could not be made) shows "No available action ..." and is never
// changed; every index used stays inside the match and solution vectors; the copies and their
// table leave the project when the window goes. GUI thread only.

#include "core/data.h"
#include "ui/dialogext.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CAccessoryList;
class CData;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_Product;
class CDB_Set;
class CDS_HydroMod;
class CDS_SSelCtrl;
class CDlgCtrlPropPage;
class CExtListCtrl;
class CSRReplaceListWriter;
class CSRWorkingCopies;
class QLabel;
class QPushButton;
class QScrollBar;

class CDlgSearchAndReplaceActuator : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2079;
    enum : int {
        IDC_STATIC_LEFT = 1266,
        IDC_STATIC_RIGHT = 1267,
        IDC_LIST_LEFT = 1268,
        IDC_LIST_RIGHT = 1269,
        IDC_SCROLL = 1163,
        IDC_LIST_HISTORY = 1271,
        IDC_STATIC_MESSAGE = 1281,
        IDC_APPLY = 1158,
        IDC_APPLYALL = 1157,
        IDC_PREVIOUS = 1660,
        IDC_NEXT = 1161,
        IDC_CLOSE = 1167,
    };
    static constexpr const char* kHMCopyTable = "DLGSRACTR_HMCOPY";
    static constexpr const char* kSelCopyTable = "DLGSRACTR_SELCTRLCOPY";

    // The page receives 2845 with each circuit shown; the caller sets the operation before Init.
    explicit CDlgSearchAndReplaceActuator(CDlgCtrlPropPage* page, bool removeActuators);
    ~CDlgSearchAndReplaceActuator() override;

    // Items: 0 the scope (0 circuits, else selections), 1 the matches (std::vector<CDS_HydroMod*>
    // or std::vector<CDS_SSelCtrl*>); in add mode 2 the power supply (IDPTR*), 3 the input signal
    // (IDPTR*), 4 the fail safe, 5 higher functionality allowed, 6 a set forced (0/1). False, no
    // copy left, for another count, a missing vector or a copy table that cannot be made.
    bool Init(const std::vector<quintptr>& params);

    bool OnInitDialog() override;

    // The walk, for the page and the tests.
    int GetMatchCount() const;
    int GetCurrentMatch() const { return m_iCurrentMatch; }
    bool IsApplied(int match) const;
    int GetAppliedCount() const { return m_iAppliedCount; }
    int GetSolutionCount() const;
    int GetCurrentSolution() const { return m_iCurrentSolution; }
    bool AreSetSolutions() const { return m_bSetSolutions; }
    const std::vector<CDB_Actuator*>& GetActuatorSolutions() const { return m_vecActrSolutions; }
    const std::vector<CDB_Set*>& GetSetSolutions() const { return m_vecSetSolutions; }
    CData* GetAdapter() const { return m_pAdapter; }
    // The working copy of the match at the index; null when it has none.
    CData* GetCopy(int match) const;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void BuildControls();
    QString ProfileSection() const { return QStringLiteral("DlgSearchAndReplaceActuator"); }

    // ---- The walk (dlgsractuator.cpp) ----
    bool StartWalk();
    bool MoveNext();
    bool HasNext() const;
    void ShowCurrentMatch();
    void ClearLists();
    void OnApply();
    void OnApplyAll();
    void OnPrevious();
    void OnNext();
    void OnClose();
    void OnScroll(int action);
    void AppendHistory(const QString& line);
    void EnableWalkButtons();
    int Ask(int textId, const QString& arg, int type);

    // ---- The lists (dlgsractuatorlists.cpp) ----
    void FillMatchList();
    void FillMatchListFromSelection(CSRReplaceListWriter& writer, CDS_SSelCtrl* copy);
    void FillMatchListFromCircuit(CSRReplaceListWriter& writer, CDS_HydroMod* copy);
    void FillSolutionList();
    void FillSolutionListForCircuit(CSRReplaceListWriter& writer, CDS_HydroMod* hm);
    void FillSolutionListForSelection(CSRReplaceListWriter& writer, CDS_SSelCtrl* sel);
    void SetRightTitle();
    // The right list in add mode: the set or the valve, its accessories, the adapter, the
    // actuator and the set's accessories.
    void WriteAddedRows(CSRReplaceListWriter& writer, const CDB_ControlValve* valve, CDB_Set* set,
                        CDB_Actuator* actuator, const CData* adapter, CAccessoryList& accessories);
    // The right list in remove mode: the valve, its accessories and adapter.
    void WriteRemovedRows(CSRReplaceListWriter& writer, const CDB_ControlValve* valve, CAccessoryList& accessories);
    void SetLeftTitle(const QString& name);

    // ---- Solutions and changes (dlgsractuatorsolve.cpp) ----
    // The checks of a shown match and its solutions; false when a message stands instead.
    bool CheckAndSearch();
    bool ComputeSolutions();
    void SearchSets(CDB_ControlValve* valve);
    void SearchActuators(CDB_ControlValve* valve);
    bool IsMatchingActuator(const CDB_Actuator* actuator, const CDB_ControlValve* valve, bool higher) const;
    bool SelectFirstSolution();
    void SelectSolution(int index);
    void FindSolutionAdapter();
    // The set accessories of the current set solution, as the right list lists them.
    void CollectShownSetAccessories();
    // The set found for a circuit in remove mode.
    void FindRemovedSet(CDS_HydroMod* copy);
    void ApplyCurrent();
    void ApplyToCircuit();
    void ApplyToSelection();
    void NoteApplied(const QString& historyLine);
    void ApplyAll();
    // The match prepared as showing it prepares it, without the checks; false without a copy.
    bool PrepareMatch();
    void ShowAppliedCount();
    void ShowMessage(int textId, bool red);
    int FilterMode() const { return m_iScope == 0 ? 3 : 1; }

    // Matches and their copies.
    CDS_HydroMod* MatchHM(int index) const;
    CDS_SSelCtrl* MatchSel(int index) const;
    CDS_HydroMod* CopyHM(int index) const;
    CDS_SSelCtrl* CopySel(int index) const;
    CDB_ControlValve* CopyValve() const;
    CDB_Actuator* CurrentSolutionActuator() const;
    CDB_Set* CurrentSolutionSet() const;

    CDlgCtrlPropPage* m_pParent;
    int m_iScope = 0;
    bool m_bRemoveActuators;
    int m_iLeftTitleId = 0, m_iRightTitleId = 0;
    int m_iCurrentMatch = -1;
    bool m_bInitDone = false;
    std::vector<CDS_HydroMod*>* m_pvecHM = nullptr;
    std::vector<CDS_SSelCtrl*>* m_pvecSSel = nullptr;
    std::unique_ptr<CSRWorkingCopies> m_pCopies;
    bool m_bSetFound = false;
    CDB_Set* m_pSetFound = nullptr;
    bool m_bSetGreyed = false;
    std::map<int, bool> m_mapApplied;
    IDPTR* m_pPowerSupplyIDPtr = nullptr;
    IDPTR* m_pInputSignalIDPtr = nullptr;
    int m_iFailSafe = -1;
    bool m_bAllowHigherFunctionality = false;
    bool m_bForceSet = false;
    std::vector<CDB_Actuator*> m_vecActrSolutions;
    std::vector<CDB_Set*> m_vecSetSolutions;
    int m_iCurrentSolution = -1;
    bool m_bSetSolutions = false;
    std::map<const CDB_Actuator*, bool> m_mapHigherFunctionality;
    CData* m_pAdapter = nullptr;
    std::vector<CData*> m_vecShownSetAccessories;
    int m_iAppliedCount = 0;

    QLabel* m_pLeftTitle;
    QLabel* m_pRightTitle;
    CExtListCtrl* m_pLeftList;
    CExtListCtrl* m_pRightList;
    QScrollBar* m_pScroll;
    CExtListCtrl* m_pHistory;
    QLabel* m_pMessage;
    QPushButton* m_pBtnApply;
    QPushButton* m_pBtnApplyAll;
    QPushButton* m_pBtnPrevious;
    QPushButton* m_pBtnNext;
    QPushButton* m_pBtnClose;
};
