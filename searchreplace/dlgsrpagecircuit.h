#pragma once
// The circuit page of "Search and Replace": among the checked modules and circuits of the tree it
// finds circuits by five properties of their definition (balancing type, circuit type, work for
// control valves, control type, control-valve type) and hands them, one by one, to the circuit
// replacement window, which replaces their scheme. Each property that takes part has a value to
// find (among those present) and one to put in place (among those the catalogue offers); each
// list depends on the lists before it.
//
// Invariant: the balancing type and the circuit type always take part; Start is enabled only
// while some circuit matches and some taking property would change. The walk names circuits by
// their IDs: a replaced circuit is gone and its address may serve a new module. GUI thread only.

#include "dialogs/proppages/dlgctrlproppage.h"

#include <map>
#include <vector>

class CDS_HydroMod;
class CDlgSearchAndReplaceCircuits;
class CExtComboBox;
class CSchemePictureLibrary;
class QCheckBox;
class QGroupBox;
class QLabel;

class CDlgSRPageCircuit : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2026;
    enum : int {
        IDC_GROUP = 1128,
        IDC_MODULES = 1166,
        IDC_CIRCUITS = 1167,
        IDC_LOCKED = 1125,
        IDC_CHK_BALTYPE = 1146,
        IDC_CHK_WORKFORCV = 1147,
        IDC_CHK_CTRLTYPE = 1148,
        IDC_CHK_CVTYPE = 1149,
        IDC_CHK_CIRCUITTYPE = 1150,
        IDC_FIND_BALTYPE = 1156,
        IDC_REPL_BALTYPE = 1157,
        IDC_FIND_WORKFORCV = 1158,
        IDC_REPL_WORKFORCV = 1159,
        IDC_FIND_CTRLTYPE = 1160,
        IDC_REPL_CTRLTYPE = 1161,
        IDC_FIND_CVTYPE = 1162,
        IDC_REPL_CVTYPE = 1163,
        IDC_FIND_CIRCUITTYPE = 1164,
        IDC_REPL_CIRCUITTYPE = 1165,
    };
    // The properties in the order of the chain of lists.
    enum Prop : int { ePropBalType, ePropCircuitType, ePropWorkForCv, ePropCtrlType, ePropCvType, ePropCount };
    enum Side : int { eFind, eReplace };

    explicit CDlgSRPageCircuit(QWidget* parent = nullptr);
    ~CDlgSRPageCircuit() override;

    void SetTree(CHMTreeListCtrl* tree) override;
    void Init(bool fromCatalogue) override;
    bool Apply(const std::vector<quintptr>& params) override;

    // The library the replacement window draws from (not owned); the application's while null.
    void SetPictureLibrary(CSchemePictureLibrary* library) { m_pLibrary = library; }
    // The replacement window while it runs; null otherwise.
    CDlgSearchAndReplaceCircuits* GetCircuitsDlg() const { return m_pCircuitsDlg; }

protected:
    bool event(QEvent* e) override;

private:
    // A circuit taken from the tree: its address as the tree holds it (a key only, once the
    // circuit may be gone) and its ID.
    struct sTaken {
        CDS_HydroMod* pOriginal = nullptr;
        QString ID;
    };

    void BuildControls();
    void OnSelChange();
    void OnPropertyClicked(int prop);
    // Fills the side's list of the property and goes on down the chain, then UpdateStart.
    void FillFrom(int prop, int side);
    void FillList(int prop, int side);
    void FillFindList(int prop);
    void FillReplaceList(int prop);
    bool Matches(const CDS_HydroMod* hm, int filling) const;
    // The item data of the selected entry; -1 for an empty list.
    int Selected(int prop, int side) const;
    void UpdateStart();
    void UpdatePropertyStates();
    bool SomethingChanges() const;
    int CountMatches() const;
    bool CatalogueHasCv(int valveFunction, int ctrlType, int cvType) const;
    void OnFindNext();
    void OnReplace(quintptr record, bool all);
    void OnReplaceClosed();
    QString ValueText(int prop, int value) const;

    CHMTreeListCtrl* m_pTree = nullptr;
    CSchemePictureLibrary* m_pLibrary = nullptr;
    QGroupBox* m_pGroup;
    QCheckBox* m_pChkModules;
    QCheckBox* m_pChkCircuits;
    QCheckBox* m_pChkLocked;
    QCheckBox* m_pChk[ePropCount];
    CExtComboBox* m_pCombo[ePropCount][2];
    bool m_bApplyAll = false;
    bool m_bUpdating = false;
    CDlgSearchAndReplaceCircuits* m_pCircuitsDlg = nullptr;
    std::map<int, CDS_HydroMod*> m_mapModules;
    // The matches of the run, in tree order; m_iCurrent is the next one to hand over.
    std::vector<sTaken> m_vecWalk;
    size_t m_iCurrent = 0;
    // ID of a replaced circuit -> ID of its replacement, for the current run.
    std::map<QString, QString> m_mapReplaced;
};
