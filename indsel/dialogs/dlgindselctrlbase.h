#pragma once
// The base of the individual selection dialogs of control valves (control valves, balancing and
// control valves, pressure-independent valves, Dp controllers with a balancing-and-control
// valve): the frames of the control, valve and actuator criteria, the actuator chain of power
// supply, input signal and fail safe filled from the valves the kind's criteria admit, the set
// option, and the result view emptied by every change that makes it stale.
//
// How a kind is built: the base owns the three criteria frames, the actuator chain and the set
// option (made, laid out, connected, remembered and restored here), the frames' icons, the
// button texts and the queries of the control-valve criteria lists; a kind adds
// its criteria combos and their cascade, its own Dp input, its valve query (ActuatorValves,
// UpdateSetOption), its rule for the set option, its PARAM_INDSEL fields and its Suggest and
// Select. A handler a kind names stays on the kind, stating only what differs.
//
// Invariant: each actuator combo holds the actuators of the valves ActuatorValves gives for the
// choices before it, headed by its "all" item, and is enabled only with two entries or more; an
// empty one empties and disables those after it. A change of one refills those after it and
// empties the result view. GUI thread only.

#include "indsel/dialogs/dlgindselbase.h"

#include <QComboBox>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class CCheckedDpFrame;
class CCriteriaCascade;
class CDS_SSel;
class CDS_SSelCtrl;
class CExtComboBox;
class CSortedList;
class CXGroupBox;
class QGridLayout;
class QVBoxLayout;

class CDlgIndSelCtrlBase : public CDlgIndSelBase {
    Q_OBJECT
public:
    enum : int {
        IDC_GROUPVALVE = 1030,
        IDC_GROUPCTRL = 1036,
        IDC_GROUPACTR = 1235,
        IDC_COMBOPOWERSUPPLY = 1238,
        IDC_COMBOINPUTSIGNAL = 1239,
        IDC_COMBOFAILSAFE = 1241,
    };
    // Item data of the fail-safe combo's all-values item.
    static constexpr int kFailSafeAll = 3;

    CDlgIndSelCtrlBase(int selectionKind, int dialogId, QWidget* parent = nullptr);
    ~CDlgIndSelCtrlBase() override;

    // The set option's box.
    bool IsSelectAsPackageChecked() override;
    // A change of the selection's own pipe series (wParam 0) empties the result view; another
    // pipe change is not the dialog's.
    qint64 OnPipeChange(quintptr wParam, qintptr lParam) override;
    qint64 OnTechParamChange(quintptr wParam, qintptr lParam) override;
    // The base's, the kind's own values in the new unit, then the result view emptied.
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    // Only a fluid change that concerns the selections (bit 2) is handled; it empties the view.
    qint64 OnWaterChange(quintptr wParam, qintptr lParam) override;

    // The control type the kind's criteria give: 0, 1 or 2.
    virtual int GetSelCtrlType() const = 0;
    // Item data of the fail-safe: 0 to 3; -1 for anything else.
    int GetSelFailSafe() const;
    // The actuator fills from the valves the criteria admit; each takes what to re-select (the
    // "all" item when it is gone).
    void FillPowerSupplyCombo(const QString& ID);
    void FillInputSignalCombo(const QString& ID);
    void FillFailSafeCombo(int wanted);
    // The set option from the part-of-a-set values of the valves the criteria admit.
    virtual void UpdateSetOption() = 0;
    // After the criteria changed: the set option, then the whole chain refilled at its "all"
    // items; the results go and Select waits for a Suggest.
    void RefillActuatorChain();
    // The chain: each refills those after it; the results go and Select waits for a Suggest.
    void OnCbnSelChangePowerSupply();
    void OnCbnSelChangeInputSignal();
    void OnCbnSelChangeFailSafe();
    // The set option's box was clicked: the kind's rule for taking or giving up a set.
    virtual void OnBnClickedSetOption() = 0;

    // The catalogue criteria of the kinds that list them from the catalogue (the control valves
    // and the balancing-and-control valves; null combos elsewhere): each fill takes the ID
    // (value) to re-select, else the first item.
    void FillCombo2w3w(int wanted);
    void FillComboCtrlType(int wanted);
    void FillTypeCombo(const QString& typeID);
    void FillFamilyCombo(const QString& ID);
    void FillBodyMaterialCombo(const QString& ID);
    void FillConnectCombo(const QString& ID);
    void FillVersionCombo(const QString& ID);
    void FillPNCombo(const QString& ID);
    CExtComboBox* GetpCombo2w3w() const { return m_pCombo2w3w; }
    CExtComboBox* GetpComboType() const { return m_pComboType; }
    CExtComboBox* GetpComboCtrlType() const { return m_pComboCtrlType; }
    CExtComboBox* GetpComboFamily() const { return m_pComboFamily; }
    CExtComboBox* GetpComboMaterial() const { return m_pComboMaterial; }
    CExtComboBox* GetpComboConnect() const { return m_pComboConnect; }
    CExtComboBox* GetpComboVersion() const { return m_pComboVersion; }
    CExtComboBox* GetpComboPN() const { return m_pComboPN; }

    CExtComboBox* GetpComboPowerSupply() const { return m_pComboPowerSupply; }
    CExtComboBox* GetpComboInputSignal() const { return m_pComboInputSignal; }
    CExtComboBox* GetpComboFailSafe() const { return m_pComboFailSafe; }
    QAbstractButton* GetpCheckSet() const { return m_pCheckSet; }

protected:
    // One row of a frame's grid: a label of this id and text left of the widget.
    struct SLabelledRow {
        int labelId;
        int textId;
        QWidget* widget;
    };

    // Whether Suggest may run: this kind's tab is current with its view, the design ranges hold
    // and the flow reads above zero (else the user is told and the flow edit has the focus).
    bool SuggestionInputsRead();
    // The view cleared and, outside an edit, Select disabled; whether the inputs are ready.
    bool ClearForSuggestion();
    // Refills a criteria combo from the list, the ID's item selected (else the "all" item).
    static void FillCriteriaCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID, int allTextId);
    // The valves whose actuators the chain offers, for the set option as it is.
    virtual void ActuatorValves(CSortedList& valves) = 0;
    // One actuator list into its combo, the ID's item selected (else the "all" item).
    virtual void FillActuatorCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID, int allTextId);
    // What a kind shows in the user's units besides the base's edits; nothing here.
    virtual void ShowValuesInNewUnits() {}

    // The criteria-list queries of the control valves: the kind's product kind and the choices
    // a level's list reads (those below it are not read).
    struct SCvCriteria {
        int productKind = 0;
        int func = 0;
        QString type, family, material, connect, version;
        int ctrlType = 0;
    };
    enum ECvCriterion : int { eCvFamily, eCvMaterial, eCvConnect, eCvVersion, eCvPN };
    // One criterion's list under the choices above it into its combo, the ID's item selected
    // (else the "all" item); nothing is read without catalogue.
    void FillCvCriterionCombo(ECvCriterion which, CExtComboBox* combo, const SCvCriteria& above, const QString& ID);
    // What a kind with catalogue criteria lists from: the table of its 2-way/3-way values, its
    // product kind, and whether its type narrows the lists below it.
    struct SCvListKind {
        const char* table = "";
        int productKind = 0;
        bool typeNarrows = false;
    };
    virtual SCvListKind CvListKind() const { return {}; }
    // The criteria the lists read, as the combos stand.
    SCvCriteria Criteria() const;
    // The combos' current IDs, empty for an all-values item.
    QString TypeID() const { return CurrentID(m_pComboType); }
    QString FamilyID() const { return CurrentID(m_pComboFamily); }
    QString MaterialID() const { return CurrentID(m_pComboMaterial); }
    QString ConnectID() const { return CurrentID(m_pComboConnect); }
    QString VersionID() const { return CurrentID(m_pComboVersion); }
    QString PNID() const { return CurrentID(m_pComboPN); }
    // The stored criteria into the combos, from the 2-way/3-way choice down to the PN.
    void RestoreCriteria(int func, const QString& typeID, int ctrlType, const QString& familyID,
                         const QString& materialID, const QString& connectID, const QString& versionID,
                         const QString& PNID);

    // One step of the search of alternatives of a kind with a type criterion: what its query asks.
    struct STypeLadderStep {
        bool acceptCompatible;
        bool anyType;
        bool withCriteria;
        int ctrlType;
        bool setOnly;
    };
    // The valves of such a kind's catalogue under a step: the cascade's type unless anyType, its
    // five product criteria with withCriteria; nothing without catalogue.
    void QueryCascadeStep(CSortedList& out, int productKind, const CCriteriaCascade& cascade,
                          const STypeLadderStep& step) const;
    // The search of alternatives of such a kind: each step relaxes more (the set option
    // inverted, then any product criteria, then, for on-off only, modulating valves taken as
    // on-off ones, at last of any type); queryAndRun queries a step's valves and runs the
    // selection on them. As SearchAlternativeSteps answers.
    bool SearchTypeLadder(int productKind, bool sizeMismatch, const QString (&texts)[7],
                          const std::function<int(const STypeLadderStep&, CSortedList&, bool&)>& queryAndRun,
                          const std::function<void(const QString (&texts)[7], bool setOption)>& apply);

    // What each kind's constructor runs: its controls made, laid out, the base's input block and
    // then its own controls connected, the dialog initialised.
    void BuildDialog();
    virtual void BuildControls() = 0;
    virtual void LayoutControls() = 0;
    virtual void ConnectControls() = 0;
    // The kind's own checked Dp frame (of these ids, on this value) in place of the base's Dp
    // group, which goes.
    std::unique_ptr<CCheckedDpFrame> ReplaceDpGroup(int groupId, int editId, int unitId, double& value);
    // The control, valve and actuator frames.
    void CreateCriteriaFrames();
    // The frames, then the eight catalogue criteria combos of the control and balancing-and-
    // control valves: 2-way/3-way, then type and control type in the kind's tab order
    // (typeFirst), in the control frame; family, material, connection, version, PN in the valve
    // frame.
    void CreateCatalogueCriteria(bool typeFirst);
    // The three criteria frames, then the Suggest, Select and Cancel row, into the layout.
    void AddCriteriaFramesAndButtons(QVBoxLayout* layout);
    // The three actuator combos and the set option's box (of this id) in the actuator frame.
    void CreateActuatorCombos(int checkSetId);
    // The icons of shared image list 3: the flow frame's, the kind's Dp frame's (when given)
    // and the criteria frames'.
    void SetFrameIcons(CXGroupBox* dpFrame = nullptr, int dpIcon = 0);
    // The texts of the set option and of the Suggest, Select and Cancel buttons.
    void SetButtonTexts(int setOptionText, int suggestText, int selectText, int cancelText);
    // Each criteria combo's activation to the kind's handler.
    template <class Kind>
    void ConnectCriteria(Kind* kind, std::initializer_list<std::pair<QComboBox*, void (Kind::*)()>> combos)
    {
        for (const auto& entry : combos) {
            const auto handler = entry.second;
            connect(entry.first, &QComboBox::activated, this, [kind, handler] { (kind->*handler)(); });
        }
    }
    // The actuator combos to the chain's handlers and the set option's box to the kind's.
    void ConnectActuatorControls();
    // The set option's box as m_iPackageCheck and m_bPackageCheckEnabled say.
    void ShowSetOption();
    // UpdatePackageCheck over these valves, then the box.
    void ApplySetOption(const CSortedList& valves);
    // The set option's box clicked. Unticked where sets are preferred, a No to "give up the
    // set?" ticks it again, keeps everything else and returns false; otherwise the tick is the
    // user's wish, the results go, and true: the kind refills its criteria.
    bool TakeSetOptionClick();
    // The remembered actuator choices back: the set option, the chain re-selecting them (the
    // "all" items where they are gone); the results go and Select waits for a Suggest.
    void RestoreActuatorChain(const QString& powerSupply, const QString& inputSignal, int failSafe);
    // Where a kind's PARAM_INDSEL keeps the actuator choices and the set option.
    struct SStoredActuator {
        QString& powerSupply;
        QString& inputSignal;
        int& failSafe;
        int& packageChecked;
    };
    // The choices into those fields, IDs cut to the kind's stored length.
    void StoreActuatorChoice(const SStoredActuator& to, int idLength) const;
    // Whether a flow change is the user's first typing (no refresh, the edit has the focus).
    bool IsUserFlowEdit() const;
    // The rows, one a grid row from 0, in a new grid of the frame; the grid.
    static QGridLayout* AddLabelledRows(CXGroupBox* group, std::initializer_list<SLabelledRow> rows);
    // The actuator frame's rows (power supply, input signal, fail safe, under these texts), then
    // the set option's box across the grid.
    void AddActuatorRows(int powerSupplyText, int inputSignalText, int failSafeText);
    // The control type, the actuator chain's choices and the pipe series for the view.
    template <class Inputs>
    void WriteActuatorInputs(Inputs* in) const
    {
        in->iCtrlType = GetSelCtrlType();
        in->PowerSupplyIDPtr = ActuatorIDPtr(m_pComboPowerSupply);
        in->InputSignalIDPtr = ActuatorIDPtr(m_pComboInputSignal);
        in->iFailSafe = SelectedFailSafeData();
        in->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
    }
    // The design flow into the record: the flow, and in power mode the power and DT read again
    // (0 for an invalid one).
    void WriteDesignFlow(CDS_SSel* record);
    // The ribbon's pipes into the record where their IDs differ (they come without database).
    void WriteRecordPipes(CDS_SSel* record);
    // The chosen power supply and input signal into the record.
    void WriteActuatorChoice(CDS_SSelCtrl* record) const;
    // The ID of a combo's selected entry; empty without one.
    static QString CurrentID(const CExtComboBox* combo);

    CExtComboBox* m_pCombo2w3w = nullptr;
    CExtComboBox* m_pComboType = nullptr;
    CExtComboBox* m_pComboCtrlType = nullptr;
    CExtComboBox* m_pComboFamily = nullptr;
    CExtComboBox* m_pComboMaterial = nullptr;
    CExtComboBox* m_pComboConnect = nullptr;
    CExtComboBox* m_pComboVersion = nullptr;
    CExtComboBox* m_pComboPN = nullptr;
    CExtComboBox* m_pComboPowerSupply = nullptr;
    CExtComboBox* m_pComboInputSignal = nullptr;
    CExtComboBox* m_pComboFailSafe = nullptr;
    QAbstractButton* m_pCheckSet = nullptr;
    CXGroupBox* m_pGroupCtrl = nullptr;
    CXGroupBox* m_pGroupValve = nullptr;
    CXGroupBox* m_pGroupActr = nullptr;

private:
    static IDPTR ActuatorIDPtr(const CExtComboBox* combo);
    // The fail-safe item's data as the view reads it (3 any); -1 without a selected item.
    int SelectedFailSafeData() const;
};
