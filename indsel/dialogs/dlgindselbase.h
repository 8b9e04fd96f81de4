#pragma once
// The base of the individual selection dialogs: one set of design values (a flow, or a power
// with its temperature difference, and a differential pressure when known), Suggest, Select and
// Cancel, and the state of editing a stored selection. Values are kept in SI (m3/s, Pa, W, K);
// the edits show them in the user's units.
//
// How a kind is built: what every kind does alike lives here (the design values, the checks
// before Suggest, showing the suggestions, the button texts, frame icons and combo tips, the
// reactions to pipe, unit, fluid and technical-parameter changes, the edit of a stored record);
// a family's base or shared helper holds what its kinds do alike (CDlgIndSelCtrlBase and
// CCriteriaCascade for the actuated valves); a kind adds only its criteria, its query and
// selection, its record's fields and its PARAM_INDSEL fields. An operation a kind names is the
// kind's override stating only what differs, or the inherited one.
//
// Invariant: m_bEditMode follows m_EditedSSelIDPtr through UpdateEditModeButtons (the edited
// record looked up again each time, so a record deleted meanwhile ends edit mode); change
// notifications of the edits are ignored while m_bRefreshing. Controls are found by their ids
// (a template without one makes its getter null and every operation skips it). GUI thread only.

#include "indsel/dialogs/dlgselectionbase.h"

#include <QComboBox>

#include <functional>
#include <initializer_list>
#include <utility>

class CDlgConfSel;
class CExtComboBox;
class CExtEdit;
class CMyToolTipCtrl;
class CSelectedProductList;
class CSortedList;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;

class CDlgIndSelBase : public CDlgSelectionBase {
    Q_OBJECT
public:
    // Control ids of the shared input block.
    enum : int {
        IDC_EDITFLOW = 1038,
        IDC_EDITDP = 1039,
        IDC_STATICQUNIT = 1040,
        IDC_STATICPUNIT = 1041,
        IDC_EDITDT = 1042,
        IDC_STATICDTUNIT = 1043,
        IDC_STATICDPUNIT = 1046,
        IDC_EDITPOWER = 1052,
        IDC_GROUPDP = 1053,
        IDC_COMBOCTRLTYPE = 1055,
        IDC_COMBO2W3W = 1060,
        IDC_BUTTONSUGGEST = 1070,
        IDC_BUTTONSELECT = 1071,
        IDC_BUTTONCANCEL = 1073,
        IDC_GROUPQ = 1176,
        IDC_STATICDT = 1376,
        IDC_COMBOTYPE = 1631,
        IDC_RADIOFLOW = 1751,
        IDC_RADIOPOWER = 1752,
        IDC_COMBOKVS = 1781,
    };
    // Control ids of the product criteria combos of most kinds; a kind with other ids declares
    // its own.
    enum : int {
        IDC_COMBOCONNECT = 1045,
        IDC_COMBOVERSION = 1050,
        IDC_COMBOPN = 1108,
        IDC_COMBOFAMILY = 1185,
        IDC_COMBOMATERIAL = 1778,
    };

    CDlgIndSelBase(int selectionKind, int dialogId, QWidget* parent = nullptr);
    ~CDlgIndSelBase() override;

    double GetFlow() const { return m_dFlow; }
    double GetDpValue() const { return m_dDp; }
    double GetPower() const { return m_dPower; }
    double GetDTValue() const { return m_dDT; }
    int GetFlowOrPower() const { return m_iFlowOrPower; }
    const IDPTR& GetEditedSSelIDPtr() const { return m_EditedSSelIDPtr; }

    // 1. The kind's "Select control set" check box; false here.
    virtual bool IsSelectAsPackageChecked() { return false; }
    // 2-4. The buttons; Cancel (visible while editing) ends edit mode and suggests again.
    virtual void OnBnClickedSuggest() {}
    virtual void OnBnClickedSelect() {}
    virtual void OnBnClickedCancel();
    // 5. The radios: power mode empties and disables the flow edit, flow mode the power and DT.
    virtual void OnBnClickedFlowOrPower();
    // 6-9. Text changes of the edits.
    virtual void OnEnChangeFlow();
    virtual void OnEnChangePower();
    virtual void OnEnChangeDT() { OnEnChangePower(); }
    virtual void OnEnChangeDp() {}
    // 10-13. Focus loss: the edit's value into its member (invalid, negative or 0 gives 0).
    virtual void OnEnKillFocusFlow();
    virtual void OnEnKillFocusPower();
    virtual void OnEnKillFocusDT();
    virtual void OnEnKillFocusDp();
    // 17. Enter in an input: the value is committed and Suggest is pressed once this is done.
    virtual void OnEditEnter(QWidget* input);

    // 18-34. The controls of the block; null where the dialog has none.
    CExtEdit* GetpEditFlow() const;
    CExtEdit* GetpEditPower() const;
    CExtEdit* GetpEditDT() const;
    CExtEdit* GetpEditDp() const;
    QAbstractButton* GetpRadioFlow() const;
    QAbstractButton* GetpRadioPower() const;
    QLabel* GetpStaticFlowUnit() const;
    QLabel* GetpStaticPowerUnit() const;
    QLabel* GetpStaticDTUnit() const;
    QLabel* GetpStaticDpUnit() const;
    QPushButton* GetpButtonSuggest() const;
    QPushButton* GetpButtonSelect() const;
    QPushButton* GetpButtonCancel() const;
    CXGroupBox* GetpGroupQ() const;
    CXGroupBox* GetpGroupDp() const;
    // The check that says the Dp is known: the Dp group box here.
    virtual CXGroupBox* GetpDpCheck() const { return GetpGroupDp(); }
    // The combos' tips; null before CreateComboTips.
    CMyToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    // 35. Combo 1060 from the selectable control valves of the product table: one item per
    // function value (0, 1, 2) that occurs; the wanted one selected, else the first.
    void Fill2w3wCombo(const QString& tableID, int wanted);
    // 36. Combo 1055 from the control types of the kind code for the type of combo 1631 and
    // Get2w3w; the wanted type selected, else the first.
    void FillCtrlTypeCombo(int kind, int wanted);
    // Item data of combo 1060: 0 to 2; 0 when nothing valid is selected; 3 without the combo.
    int Get2w3w() const;

    // Readers: the edit in the user's unit into the member (cleared first) and out, unless the
    // text is invalid; a negative value is not stored. True only for a value above 0. False
    // without the edit.
    bool ReadFlow(double& out);
    bool ReadDp(double& out);
    bool ReadPower(double& out);
    bool ReadDT(double& out);
    // Writers: the member (0 unless above 0) and the edit in the user's unit, empty for 0.
    void SetFlow(double v);
    void SetDp(double v);
    void SetPower(double v);
    void SetDT(double v);
    // Empties the four edits and runs their focus-loss handlers: the four values become 0.
    void ResetInputEdits();
    void EnableSelectButton(bool enable);
    // The range a design value (PHYS_FLOW, PHYS_POWER, PHYS_DIFFTEMP or PHYS_DIFFPRESS) must lie
    // in, SI: the flow up to the largest any product of the kind takes, the Dp up to the largest
    // such a product is allowed, the DT below the span of the project's fluid, the power what
    // the largest flow carries over that span.
    struct SDesignRange {
        double dMin = 0.0;
        double dMax = 0.0;
    };
    SDesignRange GetDesignRange(int quantity) const;
    // Before a Suggest: true when each design value typed (the Dp only while checked) lies in its
    // range; else a message names the first outside and its range, and its edit takes the focus.
    bool CheckDesignRanges();
    // Before a Suggest: m_dDp = -1 unless the Dp is checked and valid; checked without a value
    // asks 21503 (No: false, nothing changed; Yes: the check goes off and the Suggest goes on).
    bool CheckDpInput();
    // 0: Dp unknown ("Unknown", read-only, disabled); 1: known (writable, empty, focused).
    void OnDpCheckChanged(int state);
    // In power mode, flow = P / (rho cp DT) with the project's fluid (CalcQFromPower); 0 when an
    // input or the fluid is missing. Into m_dFlow and the flow edit.
    void ComputeFlowFromPower();
    // Select reads "Apply" and Cancel shows while the edited record exists; else "Select"
    // (disabled) and no Cancel.
    void UpdateEditModeButtons();
    // Forgets the edited record unless keep, then UpdateEditModeButtons.
    void SetEditMode(bool keep);
    // The package check from the part-of-a-set values (0 to 3) met among the list's products.
    void UpdatePackageCheck(CSelectedProductList* list);
    // The same from the products of a catalogue list (items CData*).
    void UpdatePackageCheck(const CSortedList& products);
    int GetPackageCheck() const { return m_iPackageCheck; }
    bool IsPackageCheckEnabled() const { return m_bPackageCheckEnabled != 0; }

    void ClearResults() override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    qint64 OnPipeChange(quintptr wParam, qintptr lParam) override;
    qint64 OnTechParamChange(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    qint64 OnWaterChange(quintptr wParam, qintptr lParam) override;

    // The result view's notifications, acting only while the dialog is shown.
    void OnRViewSSelSelectProduct() override;
    void OnRViewSSelSelectionChanged(bool selected) override;
    void OnRViewSSelKeyboardEvent(int key) override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Every product of the catalogue the kind's Suggest may offer, whatever the criteria (items
    // CData*); nothing here, and the ranges then keep to physics alone.
    virtual void GetKindProducts(CSortedList& out) const { (void)out; }
    // Makes the shared block's controls with their ids (flow, power, DT, the Dp group and edit,
    // the three buttons) as children; the kind places them. Connects every control the dialog
    // has to its handler: call once, after the kind made its own controls.
    void CreateInputBlock();
    // The flow or power block laid out in its group: flow, power and DT rows with their edits and
    // units; the group, ready to be added to the dialog's layout.
    CXGroupBox* LayoutFlowPowerGroup();
    // The Suggest, Select and Cancel buttons side by side; the layout, ready to be added.
    QHBoxLayout* LayoutButtonRow();
    // The criteria group `groupId`: per level a label (id and text id of labels[i]) and a combo
    // (ids[i]) made into combos[i], cut rather than widening the narrow pane.
    CXGroupBox* LayoutCriteriaCombos(int groupId, int count, const int* ids, const int (*labels)[2],
                                     CExtComboBox** combos);
    void ConnectInputBlock();
    // The parameter record of the project; null when it has none.
    class CDS_IndSelParameter* GetIndSelParameter() const;
    // The project's fluid; null without PARAM_WC.
    const class CWaterChar* GetProjectWC() const;
    // The edited record, looked up again; null when it has gone.
    CData* FindEditedRecord() const;
    // What the edit of any stored selection starts with: the record the edited one with the
    // inputs not ready, the Selection tab, the product
    // category, batch mode off, the record's fluid into the project (field by field, so a
    // differing value marks it modified) and its pipes into the ribbon.
    void BeginEditOfRecord(const class CDS_SSel* record, int category);
    // The record's fluid into the project's, field by field, and the ribbon's technical
    // parameters shown again; nothing without the project's fluid or the record's.
    void TakeRecordFluid(const class CDS_SSel* record);
    // The end of the set-up of an edit: inputs ready, Select on, edit mode, Suggest posted.
    void FinishEditOfRecord();
    // The record's design flow back into the dialog: the flow, or the power and DT (with the flow
    // computed from them), the radios following.
    void ShowRecordFlow(const class CDS_SSel* record);
    // The power radio (else the flow radio) set and its consequence applied.
    void SelectFlowOrPower(bool power);
    // What the kinds share on their way to Suggest and back from the view:
    // whether this kind's tab is the current one;
    bool IsOwnTabCurrent() const;
    // the design ranges hold and the flow reads above zero (else false after message 21589,
    // the focus in the flow edit);
    bool CheckFlowGiven();
    // the suggestions into the linked view, the edit-mode buttons following;
    void ShowSuggestions(CSelectedProductList* list, bool package);
    // the flow handler of the kinds whose first typed change empties the results;
    void ClearResultsOnFirstFlowEdit();
    // the power radio checked;
    bool IsPowerRadioChecked() const;
    // the Suggest, Select and Cancel texts (0 leaves a button's text);
    void SetButtonRowTexts(int suggestText, int selectText, int cancelText);
    // the icons of shared image lists 3 and 4 (normal and second state) on these frames.
    void SetFrameIconPairs(std::initializer_list<std::pair<CXGroupBox*, int>> frames);
    // A tip on each combo (once), its current item's text; UpdateTip takes the text again.
    void CreateComboTips(std::initializer_list<QComboBox*> combos);
    void UpdateTip(QComboBox* combo);
    // m_iFlowOrPower from the radios (1 with the power radio checked); the value.
    int ReadFlowOrPowerRadio();
    // The kinds' answers to a change that makes shown results stale: the base's handling, then
    // the result view emptied. ownOnly: only a change of the selection's own pipes or units
    // (wParam 0) is the dialog's; another passes by untouched.
    qint64 PipeChangeClearsView(quintptr wParam, qintptr lParam, bool ownOnly);
    qint64 TechParamChangeClearsView(quintptr wParam, qintptr lParam);
    qint64 UnitChangeClearsView(quintptr wParam, qintptr lParam, bool ownOnly);
    // Only a fluid change that concerns the selections (bit 2) is the dialog's.
    qint64 WaterChangeClearsView(quintptr wParam, qintptr lParam);
    // The flow into the record and, when the power radio is set, the power and DT read again.
    void WriteRadioFlow(CDS_SSel* record);
    // The record's design flow (m_dFlow), and the power (W) and DT (K) it came from when the user
    // gave a power; zeros and flow definition 0 when the flow was given.
    void StoreFlowOrPower(CDS_SSel* record, bool fromPower, double power, double dt) const;
    // The project's fluid into the record's selection infos when it differs; the project marked
    // modified then.
    void WriteRecordFluid(CDS_SSel* record);
    // A selection the user has confirmed: a new one goes into its project table and is numbered
    // after the highest of its class (false and the record deleted without the table); an edit
    // ends and the dialog suggests again. The Select button is enabled.
    bool StoreConfirmedSelection(IDPTR ref, bool created, const QString& tableId, const QString& className);
    // Select of a dialog storing one record of `TRecord` (class `className`): the edited record
    // or a new one, written by `write` (false drops a new record), shown in the linked view,
    // confirmed in the confirmation dialog `confirm` sets up, then stored in `tableId`. A new
    // record the user does not confirm goes again; an edited one keeps what was written. Nothing
    // happens while hidden, without a project or with a flow that cannot be read.
    template <class TRecord>
    void SelectRecord(const QString& className, const QString& tableId, const std::function<bool(TRecord*)>& write,
                      const std::function<void(CDlgConfSel&, TRecord*)>& confirm)
    {
        SelectRecordOfKind(
            className, tableId, [](CData* d) -> CDS_SSel* { return dynamic_cast<TRecord*>(d); },
            [&write](CDS_SSel* r) { return write(static_cast<TRecord*>(r)); },
            [&confirm](CDlgConfSel& dlg, CDS_SSel* r) { confirm(dlg, static_cast<TRecord*>(r)); });
    }
    void SelectRecordOfKind(const QString& className, const QString& tableId, CDS_SSel* (*asKind)(CData*),
                            const std::function<bool(CDS_SSel*)>& write,
                            const std::function<void(CDlgConfSel&, CDS_SSel*)>& confirm);

    // The end of a Suggest: `found` suggestions without a size mismatch are shown by the linked
    // view from `list`; otherwise `searchAlternatives` runs, and when it answers true (the user
    // accepts the size mismatch) the technical parameters open on `techParamPage`. True when the
    // view shows suggestions.
    bool ShowSuggestionsOrAlternatives(int found, bool sizeMismatch, CSelectedProductList* list, int techParamPage,
                                       const std::function<bool()>& searchAlternatives);
    // The item whose text is `text`, whole, letter case ignored (as the search of an exact
    // string in a combo); -1 for none.
    static int FindComboText(const QComboBox* combo, const QString& text)
    {
        return combo->findText(text, Qt::MatchFixedString);
    }
    // The message texts of the search of alternatives.
    struct SAlternativeTexts {
        int sizeMismatch;  // Yes/No: open the technical parameters' size page
        int invertedSet;   // Yes/No: take the valves with the set option inverted
        int noValve;       // OK: nothing found at any step
    };
    // The search of alternatives when nothing fits the user's criteria: steps 0 to stepCount - 1,
    // each relaxing more, are tried through `queryAndRun` (the valves found, a size mismatch
    // reported). The first step finding valves is offered: an odd one in the no-device dialog of
    // `productKind` (from step 3 on as on-off valves), an even one by asking whether the inverted
    // set option will do; `apply` sets the combos to what the user took. True only when the user
    // accepts the size-mismatch question (the caller opens the technical parameters).
    bool SearchAlternativeSteps(int productKind, int stepCount, const SAlternativeTexts& ids, bool sizeMismatch,
                                const QString (&texts)[7], bool setOption,
                                const std::function<int(int step, CSortedList& valves, bool& mismatch)>& queryAndRun,
                                const std::function<void(const QString (&texts)[7], bool setOption)>& apply);

    void ClearInputs();

    double m_dFlow = 0;
    double m_dDp = 0;
    double m_dPower = 0;
    double m_dDT = 0;
    bool m_bFlowChanged = false;
    bool m_bPowerChanged = false;
    bool m_bAcceptCompatibleCtrlTypes = false;
    IDPTR m_EditedSSelIDPtr;
    int m_iFlowOrPower = 0;
    bool m_bFocusDTOnPowerMode = false;
    int m_iPackageCheck = 0;
    int m_bPackageCheckEnabled = 1;
    bool m_bPackageWanted = false;
    bool m_abPartOfSet[4] = {false, false, false, false};
    bool m_bRefreshing = false;
    CMyToolTipCtrl* m_pToolTip = nullptr;

private:
    // The edit's value: the parse result, out in SI (0 unless valid).
    int ReadEdit(CExtEdit* edit, int quantity, double& out) const;
    void WriteEdit(CExtEdit* edit, int quantity, double value);
    // The edit's kill-focus reading into the member.
    void CommitEdit(CExtEdit* edit, int quantity, double& member);
    template <typename T>
    T* Child(int id) const;
    // The check and its enabling from m_abPartOfSet.
    void ApplyPartOfSet();
};
