#pragma once
// The base of the batch selections of control valves with an actuator (balancing-and-control
// valves, pressure-independent control valves): one valve per row from the kind's list and the
// actuator that fits it best; the valve's columns under "Valve output" and the actuator's under
// "Actuator output", the valve behind the one range of columns and its actuator behind the
// other; the choices kept in the kind's PARAM_BATCHSEL fields; the view's valve and actuator
// applied to an edited row and a row's record.
//
// How a kind is built: it hands its SCtrlKind (layout record, columns, texts, record class and
// stored fields) to the constructor, calls SetUpCtrlKind at the end of its own, and gives what
// differs: its heading combos, its control-type combo, the fill of its criteria, its row list,
// its valve cells and what its record and view take besides the shared. GUI thread only.

#include "batch/selection/dlgbatchselbase.h"

#include <functional>
#include <memory>
#include <vector>

struct BatchSelectionParameters;
class CBatchCandidateCache;
class CDB_ControlValve;
class CDS_SSelCtrl;
class QComboBox;

class CDlgBatchSelCtrlBase : public CDlgBatchSelBase {
    Q_OBJECT
public:
    // The PARAM_BATCHSEL fields a kind keeps its choices in.
    struct SStoredFields {
        int BatchSelectionParameters::*radioFlow;
        int BatchSelectionParameters::*ctrlType;
        QString BatchSelectionParameters::*criteria[2][kLevels];
        QString BatchSelectionParameters::*powerSupply;
        QString BatchSelectionParameters::*inputSignal;
        int BatchSelectionParameters::*failSafe;
    };
    // What a kind is: where its grid's layout is kept, its result columns (the runs every control
    // valve with an actuator has) and the texts of their titles (valve and actuator, their output
    // titles, the characteristic and closing direction columns), the texts of the actuator
    // frame's labels (power supply, input signal, fail safe; the frame takes its combos with
    // frameCollects), the class of its records and its stored fields.
    struct SCtrlKind {
        quint16 layoutWindow, layoutSheet;
        SCvResultRuns runs;
        int titles[6];
        int actuatorTexts[3];
        bool frameCollects;
        const char* recordClass;
        // Whether a control-type change suggests again at the end of each range.
        bool ctrlTypeSuggests;
        SStoredFields stored;
    };

    CDlgBatchSelCtrlBase(int kind, int idd, const SCtrlKind& ctrlKind, QWidget* parent);
    ~CDlgBatchSelCtrlBase() override;

    // The base's, the heading labels' texts, the actuator frame's, the buttons' states.
    bool OnInitDialog() override;
    // The base's, then the kind's stored fields from the controls; nothing without PARAM_BATCHSEL.
    void SaveSelectionParameters() override;
    // The base's, then the stored criteria into the combos (the kind's fill for the headings and
    // both ranges), the actuator chain and the radios; -1, combos unfilled, without PARAM_BATCHSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    // Validate off outside edit mode; nothing without the linked view.
    void ActivateResultView() override;
    // The kind's control type when it is 0, 1 or 2; 0 otherwise, also for an empty combo.
    int GetCtrlType() const override;
    bool CreateBatchSelData() override;
    QPushButton* GetSuggestButton() const override { return m_pButtonSuggest; }
    QPushButton* GetValidateButton() const override { return m_pButtonValidate; }
    // The base's, the heading combos (a combo with one entry or none offers no choice) and labels,
    // then the actuator chain.
    void EnableCriteria(bool enable) override;

    // One result cell of the row's chosen valve or its actuator; nothing without the kind's
    // valve, fluid or result id.
    void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId) override;
    // Under "Valve output" and "Actuator output" the columns that are not fixed, off where the
    // kind says so. Empty while the dialog is hidden.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // The chosen valve behind its columns up to the temperature range (kind 0), its actuator
    // behind the actuator's (kind 1).
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;
    // One valve per row by the kind's list and, for a solved row, its best actuator (none when no
    // actuator fits); false, the grid unchanged, without fluid or the grid's message.
    bool SuggestAllRows() override;
    // Apply: the valve and actuator chosen in the view become the row's, the row one of status 1
    // with its cells written anew; false, still in edit mode, without a valve among the row's.
    bool ApplyResultViewSelection() override;
    // A new record of the row's valve and actuator (the project's, in no table); null without
    // the kind's valve chosen.
    CDS_SSel* CreateRowSelection(BatchSelRow& row) override;
    // The kind's inputs, then the actuator criteria and the pipe series for the view; nothing
    // without an edited row or for another kind's inputs.
    void GetInputs(SSelectionInputs* inputs) override;

    // The confirmed change refills both ranges and the actuator chain; a refused one is put back.
    void OnCbnSelChangeCtrlType();

protected:
    // A heading combo above the size ranges with its label and the label's text.
    struct SHeading {
        QComboBox* combo;
        int labelId;
        int text;
    };
    const SCtrlKind& CtrlKind() const { return m_CtrlKind; }
    // The valve's columns and the actuator's after them, from the kind's runs and titles.
    const SValveActuatorColumns& Columns() const { return m_Columns; }
    // How a kind's constructor ends (SetUpKind with the kind's layout record).
    void SetUpCtrlKind();
    // The frames of both size ranges, each level's combo (made by make in its frame) under its
    // label, added to layout.
    void BuildRangeGroups(QVBoxLayout* layout,
                          const std::function<QComboBox*(QWidget* box, int range, int level)>& make);
    // A control-type change the user has confirmed: both ranges run down to PN again and the
    // actuator chain from its power supply; with noCascade without suggesting, the answer given
    // to the first question holding for the whole chain.
    void ApplyCtrlType(bool noCascade);

    // ---- What the kinds give ----
    virtual std::vector<SHeading> Headings() const = 0;
    // The control type as the kind's combo holds it (any number).
    virtual int CtrlTypeData() const = 0;
    // A refused change: the kind's combo shows ctrlType again.
    virtual void RestoreCtrlType(int ctrlType) = 0;
    // The confirmed control type taken (before the ranges are refilled).
    virtual void OnCtrlTypeAccepted() {}
    // The ID a range's level shows, as the kind's combos hold it.
    virtual QString SelectedCriterionID(bool above50, int level) const = 0;
    // A level of a range filled again for ID (the first entry when it is not offered).
    virtual void RefillCriterion(bool above50, int level, QString& ID) { FillCombo(above50, level, ID); }
    // The heading combos and both ranges filled from the stored criteria, which then follow what
    // the combos show; the kind's own stored options taken.
    virtual void RestoreKindCriteria(const CDS_BatchSelParameter& parameters, BatchSelCriteria& criteria) = 0;
    // The kind's own stored fields besides the shared.
    virtual void SaveKindParameters(CDS_BatchSelParameter& parameters) const { (void)parameters; }
    // A new list of the kind for one row, made with the Suggest's candidate cache, and the row's
    // valves selected in it (its result flags).
    virtual std::shared_ptr<CBatchSelectBaseList> NewRowList(const CWaterChar* fluid, CBatchCandidateCache* cache) const = 0;
    virtual int SelectRowValves(CBatchSelectBaseList& list, const BatchSelRow& row) const = 0;
    // The row's chosen valve when it is of the kind; null otherwise.
    virtual const CDB_ControlValve* ChosenValve(const BatchSelRow& row) const = 0;
    // Whether a suggestion the view offers is one of the kind's valves.
    virtual bool IsKindSuggestion(const CSelectedBase* selected) const = 0;
    // The kind's fields of a row's record besides the shared.
    virtual void WriteKindRecord(CDS_SSelCtrl* record, const BatchSelRow& row) const { (void)record, (void)row; }
    // The kind's inputs for the view; false for inputs of another kind.
    virtual bool WriteKindInputs(SSelectionInputs* inputs, const BatchSelRow& row) const = 0;
    // A valve cell of the kind (the columns before the actuator's).
    virtual void WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                                const CDB_ControlValve& valve, qint32 columnId) = 0;
    // Whether an optional column is offered on in the column menu.
    virtual bool IsOptionalColumnOn(qint32 columnId) const
    {
        (void)columnId;
        return true;
    }

private:
    const SCtrlKind& m_CtrlKind;
    const SValveActuatorColumns m_Columns;
};
