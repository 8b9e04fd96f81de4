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
#include "searchreplace/dlgsrmatchwalk.h"

#include <QString>

#include <map>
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
class CSRReplaceListWriter;
class QScrollBar;

class CDlgSearchAndReplaceActuator : public CDlgSRMatchWalk {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2079;
    enum : int { IDC_SCROLL = 1163 };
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

    // The solutions of the match in hand, for the page and the tests.
    int GetSolutionCount() const;
    int GetCurrentSolution() const { return m_iCurrentSolution; }
    bool AreSetSolutions() const { return m_bSetSolutions; }
    const std::vector<CDB_Actuator*>& GetActuatorSolutions() const { return m_vecActrSolutions; }
    const std::vector<CDB_Set*>& GetSetSolutions() const { return m_vecSetSolutions; }
    CData* GetAdapter() const { return m_pAdapter; }

protected:
    void ShowCurrentMatch() override;
    void ApplyCurrent() override;
    bool PrepareForApplyAll(bool shown) override;
    int WrapQuestionId() const override;
    int AppliedCountId() const override;
    // The message also stops the scroll bar.
    void ShowMessage(int textId, bool red) override;

private:
    void OnScroll(int action);

    // ---- The lists (dlgsractuatorlists.cpp) ----
    void FillMatchList();
    void FillMatchListFromSelection(CSRReplaceListWriter& writer, CDS_SSelCtrl* copy);
    void FillMatchListFromCircuit(CSRReplaceListWriter& writer, CDS_HydroMod* copy);
    // The left list's rows of a match: the set or the valve, the valve's accessories and adapter,
    // the actuator (remove mode) and its accessories, the set's accessories.
    void WriteMatchRows(CSRReplaceListWriter& writer, const CDB_ControlValve* valve, const CDB_Set* set,
                        const CDB_Actuator* actuator, CAccessoryList& accessories,
                        CAccessoryList& actuatorAccessories);
    void FillSolutionList();
    void FillSolutionListForCircuit(CSRReplaceListWriter& writer, CDS_HydroMod* hm);
    void FillSolutionListForSelection(CSRReplaceListWriter& writer, CDS_SSelCtrl* sel);
    void SetRightTitle();
    // The right list in add mode: the set or the valve, its accessories, the adapter, the
    // actuator and the set's accessories.
    void WriteAddedRows(CSRReplaceListWriter& writer, const CDB_ControlValve* valve, CDB_Set* set,
                        CDB_Actuator* actuator, const CData* adapter, CAccessoryList& accessories);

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
    void ApplyToCircuit();
    void ApplyToSelection();
    // The solution in hand as it is added: its set (or null), its actuator (null: nothing to add)
    // and the change's text after the valve's.
    struct SAddedSolution {
        CDB_Set* set = nullptr;
        CDB_Actuator* actuator = nullptr;
        QString change;
    };
    SAddedSolution AddedSolution(const QString& valveText) const;
    void NoteApplied(const QString& historyLine);
    // The match prepared as showing it prepares it, without the checks; false without a copy.
    bool PrepareMatch();
    int FilterMode() const { return GetScope() == 0 ? 3 : 1; }

    CDB_ControlValve* CopyValve() const;
    CDB_Actuator* CurrentSolutionActuator() const;
    CDB_Set* CurrentSolutionSet() const;

    bool m_bRemoveActuators;
    bool m_bSetFound = false;
    CDB_Set* m_pSetFound = nullptr;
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

    QScrollBar* m_pScroll;
};
