#pragma once
// The middle class of the result views that sell a control valve with its actuator (13 control
// valves, 14 pressure-independent, 15 balancing-and-control, 21 DpC/BCV): sheet 1 lists the valves
// the kind's selection list suggests in the shared 29-column layout; the base writes its header,
// the row rules every kind shares (separator of the lower-priority rows, check box, set box, the
// control columns 11-16, the pipe columns 26-28, the closing border, footnotes and title), chooses
// and releases a valve, builds under the chosen valve its accessories (sheet 2), the electric
// actuators that fit it and the user's criteria (4, relaxed step by step when nothing fits
// strictly) and its adapters (3), and under a chosen actuator its accessories (5) and, in set
// mode, those of the valve-actuator set (6); it ticks the adapter that joins the two, greys the
// actuators an adapter ticked by the user does not fit, tells the dialog whether the choice is
// complete (in set mode a valve sold as a set needs its actuator), writes the choice into a
// CDS_SSelCtrl and keeps the widths of the valve and actuator sheets. The kinds fill the rows'
// values and marks.
//
// Invariant: the check-box vectors and buttons only point into the sheets shown (forgotten, not
// freed, with them); m_iSelectedValveRow is 0 exactly when sheet variable 7 of sheet 1 is 0; the
// list handed to Suggest outlives the rows (the dialog keeps it until its next selection); the set
// mode is the kind option of the last Suggest; m_iSelectedActuatorRow is 0 exactly when sheet
// variable 7 of sheet 4 is 0 or there is no sheet 4. GUI thread only.

#include "indsel/dialogs/dlgselectionbase.h"
#include "indsel/views/rviewssel.h"

#include <vector>

class CDB_Accessory;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_ElectroActuator;
class CDB_Product;
class CDB_RuledTableBase;
class CDS_TechnicalParameter;
class CRankList;
class CSelectCtrlList;
class CSelectedValve;
class CTable;

// What the control-valve kinds without a dialog record of their own take from their dialog.
struct SCtrlViewInputs : SSelectionInputs {
    int iCtrlType = -1; // 0 proportional, 1 on-off, 2 three-point
    IDPTR PowerSupplyIDPtr; // empty: any
    IDPTR InputSignalIDPtr; // empty: any
    int iFailSafe = 0;  // item value of the fail-safe list; 3 any
    IDPTR PipeSeriesIDPtr;
};

class CRViewSSelCtrl : public CRViewSSelSS {
    Q_OBJECT
public:
    enum : int {
        kValveSheet = 1,
        kValveAccessorySheet = 2,
        kAdapterSheet = 3,
        kActuatorSheet = 4,
        kActuatorAccessorySheet = 5,
        kSetAccessorySheet = 6,
    };
    // Layout versions of the stored widths of sheets 1 and 4.
    enum : int { kValveWidthVersion = 4, kActuatorWidthVersion = 3 };
    // Columns of the valve sheet.
    enum : int {
        ColButton = 1, ColSet, ColCheck, ColName, ColFc, ColMaterial, ColConnection, ColVersion, ColSize, ColPN,
        ColRangeability, ColLeakage, ColStroke, ColCharPicture, ColPictureGap, ColPushPull, ColKvs, ColPresetting,
        ColDp, ColDpFullOpen, ColDpHalfOpen, ColDplRange, ColDpMax, ColTemp, ColGap, ColPipeName, ColPipeLinDp,
        ColPipeV, ColPointer, ColLast = ColPointer
    };
    // Columns of the actuator sheet.
    enum : int {
        ActColButton = 1, ActColSet, ActColCheck, ActColName, ActColCloseOff, ActColTime, ActColIP, ActColPower,
        ActColInput, ActColOutput, ActColFailSafe, ActColPointer, ActColLast = ActColPointer
    };
    // Sheet variable of the actuator sheet: the number of actuator rows.
    enum : int { SV_ACTUATOR_COUNT = 5 };
    // Kinds of a close-off characteristic (its second integer).
    enum : int { kCloseOffDp = 0, kCloseOffInletPressure = 1 };
    // Pa: the least inlet pressure an actuator must close against to be offered for a valve whose
    // close-off characteristic gives the maximum inlet pressure.
    static constexpr double kMinInletPressure = 500000.0;
    static constexpr int kFirstRow = 5;
    // Static, centred cells in the grid's edit form, of every sheet of the view.
    static constexpr quint32 kStaticCellStyle = 0xA20000;
    // The accessories and actuators listed are those an individual selection may offer.
    static constexpr int kSelectionContext = 1;
    // Pictures of the control columns.
    enum : int {
        PIC_PUSH_TO_CLOSE = 788,
        PIC_PULL_TO_CLOSE = 789,
        PIC_LINEAR = 790,
        PIC_EQUAL_PERCENTAGE = 791,
        PIC_UNDEFINED_CHARACTERISTIC = 792,
        PIC_LINEAR_HEAT_EXCHANGER = 793,
    };
    // Characteristic (fourth field) and push/pull kind (fifth) of the control properties.
    enum : int { kCharUndefined = 0, kCharLinear = 1, kCharEqualPercentage = 2 };
    enum : int { kPullToClose = 0, kPushToClose = 1, kPushPullNone = -1 };

    CRViewSSelCtrl(int viewIndex, QWidget* parent = nullptr);
    ~CRViewSSelCtrl() override;

    // Rows for the list's suggestions; an edited CDS_SSelCtrl whose valve is still suggested is
    // chosen again with its valve and adapter accessories and its actuator, else the focus waits
    // on the first valve row. An edited record of another class shows nothing.
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    bool HoldsList(const CSelectedProductList* list) const override;
    // Only into a CDS_SSelCtrl: actuator and both accessory lists emptied, then the chosen valve,
    // its setting, the ticked boxes by category (0 valve, 1 adapter, 2 set) and the pipe of its
    // size; the chosen actuator with its accessories.
    void FillInSelected(CDS_SSel* record) override;
    // Sheets 1 and 4 of the view's window record (13: 2, 14: 4, 15: 0, 21: 9, others 13); a
    // stored sheet of another layout version is ignored.
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    // A valve is chosen and, in set mode for a valve sold as a set, its actuator too.
    bool IsProductSelected() override;
    void Reset() override;
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

    CDB_ControlValve* GetSelectedCv();
    CDB_Actuator* GetSelectedActuator();
    // The list of the last Suggest as the kinds' common list; null when none or another kind.
    CSelectCtrlList* GetCurrentSelectList() const;
    CSheetDescription* GetValveSheet() { return Sheets().GetSheetDescription(kValveSheet); }
    int GetSelectedValveRow() const { return m_iSelectedValveRow; }
    CCDButtonExpandCollapseRows* GetValveRowsButton() const { return m_pValveRowsButton; }
    bool IsSetMode() const { return m_bKindOption; }
    bool IsRelaxedActuatorMatch() const { return m_bRelaxedActuatorMatch; }
    int GetSelectedActuatorRow() const { return m_iSelectedActuatorRow; }
    CDB_Accessory* GetRememberedAdapter() const { return m_pRememberedAdapter; }
    const std::vector<CCDBCheckboxAccessory*>& GetValveAccessoryBoxes() const { return m_ValveAccessoryBoxes; }
    const std::vector<CCDBCheckboxAccessory*>& GetAdapterBoxes() const { return m_AdapterBoxes; }
    const std::vector<CCDBCheckboxAccessory*>& GetActuatorAccessoryBoxes() const { return m_ActuatorAccessoryBoxes; }
    const std::vector<CCDBCheckboxAccessory*>& GetSetAccessoryBoxes() const { return m_SetAccessoryBoxes; }
    CCDButtonExpandCollapseRows* GetActuatorRowsButton() const { return m_pActuatorRowsButton; }

    // The electric actuators offered for the valve, in sheet order: the valve's set actuators
    // (set mode, a valve sold as a set) or its group's, of the first of the passes strict,
    // relaxed input signal, any fail-safe that gives one; descending sort key, of equal keys the
    // later candidate first. Sets the relaxed flag after pass 2 or 3; the count (0 for nulls).
    int GetActuatorList(CDB_ControlValve* valve, CRankList* list);
    // The names of the actuator rows, top down; empty without actuator sheet.
    QStringList GetActuatorNames();
    // The actuator row of an index (0 the first), -1 when none.
    int GetActuatorRow(int index);

    // The names of the valve rows, top down (shown or hidden).
    QStringList GetNames();
    // The valve row of an index among them (0 the first), -1 when none.
    int GetValveRow(int index);
    // Clicks the valve of the index as the user would unless it is chosen already; -1 releases
    // the chosen one.
    void SelectRow(int index);
    // The product of the chosen valve row, null when none.
    CDB_Product* GetSelectedProduct();

    // The characteristic and push/pull kinds of a valve's control properties; undefined and none
    // without them.
    static int CharacteristicOf(const CDB_ControlValve* valve);
    static int PushPullOf(const CDB_ControlValve* valve);

protected:
    // What one valve sheet fill gathers across its rows.
    struct ValveSheetState {
        int rows = 0;          // rows written, the separator included
        int lower = 0;         // lower-priority rows
        int separator = 0;     // row of the lower-priority separator, 0 when none
        int resultRow = -1;    // row of the valve to select
        bool setBox = false;   // a set box was made
        bool charUsed = false; // a linear or equal-percentage picture was written
        bool pushPullUsed = false;
        bool pushPullMissing = false;
        bool heatExchangerRemark = false;
    };

    // True when the electric actuator may drive the valve under the kind's criteria.
    virtual bool IsActuatorSuitable(CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal,
                                    bool anyFailSafe) = 0;
    // The header of sheet 1 and 0; -1 without sheet or grid. The kinds fill the rows and answer
    // the row of the valve to select, -1 when not listed.
    virtual int FillValveSheet(CDB_ControlValve* valveToSelect);
    // The adapters between the valve and its actuators and their rule table; the count. Here
    // without the user's criteria, relaxed and outside set mode.
    virtual int GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules);
    // The selectable accessories of the actuator's accessory group; the count.
    virtual int GetActuatorAccessoryList(CDB_Actuator* actuator, CRankList* list, CDB_RuledTableBase** rules);
    // For a valve sold as a set: the accessories of its set with the actuator; the count.
    virtual int GetSetAccessoryList(CDB_ControlValve* valve, CDB_Actuator* actuator, CRankList* list,
                                    CDB_RuledTableBase** rules);
    // 1: every sheet after the valve sheet goes; 4: the sheets below the actuator sheet go but
    // the adapter sheet; any other id nothing.
    virtual void RemoveSheetsBelow(int sheetId);
    virtual void OnValveSelected(CSelectedValve* suggestion) { (void)suggestion; }
    virtual void OnSuggestDone(CDS_SSel* edited) { (void)edited; }

    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    bool InitColumnWidths(int sheetId) override;
    // Adapters ("ADAPTFAM_" family) ticked or unticked: the actuators that cannot carry a ticked
    // one turn grey, a chosen one among them is released with its accessory sheets.
    void OnAccessoryChecked(CDB_Accessory* accessory, bool checked) override;

    // The actuator test every kind shares, with the criteria of its inputs: selectable, and
    // matching power supply, input signal (of the control type's kind, relaxed when asked) and
    // fail-safe (3 any, or the valve's resulting one).
    static bool ActuatorMatches(CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal, bool anyFailSafe,
                                const IDPTR& powerSupply, const IDPTR& inputSignal, int ctrlType, int failSafe);
    // The same with the criteria of a kind's inputs (power supply, input signal, control type and
    // fail-safe fields).
    template <class Inputs>
    static bool ActuatorMatchesInputs(const Inputs& in, CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal,
                                      bool anyFailSafe)
    {
        return ActuatorMatches(actuator, valve, relaxSignal, anyFailSafe, in.PowerSupplyIDPtr, in.InputSignalIDPtr,
                               in.iCtrlType, in.iFailSafe);
    }
    // What the Selection tab's dialog of the product category hands its view; inputs as they were
    // when no such dialog is there.
    static void ReadDialogInputs(int category, SSelectionInputs* inputs);
    // The adapters for the given criteria; the count.
    int GetCvAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules, const IDPTR& power,
                         const IDPTR& signal, int failSafe, int ctrlType, bool relaxed, bool packages);

    // Row building for the kinds, in the order they call them.
    // A new row at the sheet's end (after the separator when the first lower-priority one comes),
    // black static cells, the unticked check box and the set box; its row.
    int BeginValveRow(CSheetDescription* sheet, const CSelectedValve* valve, const CDB_ControlValve* product,
                      ValveSheetState& state);
    // Columns 11-16; the picture of column 14 given (0: by the characteristic).
    void WriteControlCells(CSSheet* grid, int row, const CDB_ControlValve* product, int charPicture,
                           ValveSheetState& state);
    // Column 4, a deleted or unavailable valve as a red footnote remark.
    void WriteName(CSheetDescription* sheet, int row, const CDB_ControlValve* product, quint32 colour);
    // Columns 6-10.
    void WriteFacts(CSSheet* grid, int row, const CDB_ControlValve* product, quint32 colour);
    // Columns 24 (in the colour) and 26-28: the pipe of the valve's size, orange outside the limits.
    void WriteTemperature(CSSheet* grid, int row, const CDB_ControlValve* product, quint32 colour);
    void WritePipeCells(CSSheet* grid, int row, const CDB_ControlValve* product);
    // A row's end after the kind's own cells (error: one of them is faulty): the temperature, red
    // and an error too when it is flagged; the name red with an error, else in the best's colour;
    // the facts in the best's colour without error; the pipes; then EndValveRow.
    void FinishValveRow(CSheetDescription* sheet, int row, const CSelectedValve* valve, CDB_ControlValve* product,
                        bool error, const CDB_ControlValve* toSelect, ValveSheetState& state);
    // The product cell, the row border, the result row.
    void EndValveRow(CSheetDescription* sheet, int row, CDB_ControlValve* product, const CDB_ControlValve* toSelect,
                     ValveSheetState& state);
    // Counts, set column, show-all-priorities button or hidden separator, pipe merging when asked,
    // last border.
    void CloseValveRows(CSheetDescription* sheet, const ValveSheetState& state, bool mergePipes);
    // Footnotes from the row, the title (text id; the series' name over the pipe columns), the
    // resizable columns and the title-group buttons from the column to 28.
    void WriteValveTitle(CSheetDescription* sheet, int remarksRow, int titleId, const IDPTR& pipeSeries,
                         int firstTitleGroupCol);
    void SetTextColor(CSSheet* grid, int col, int row, quint32 colour);
    // The suggestion of the product in the list of the last Suggest; null when none.
    CSelectedValve* FindSuggestion(const CData* product) const;
    CDS_TechnicalParameter* GetTechParams() const;
    // The formatters of the tips: a value of the quantity, with its unit name when asked.
    static QString Value(int quantity, double si, bool withUnit);
    static QString Compose(int textId, const QString& detail);
    // The base's tips of the valve sheet (columns 14, 16, 24, 27, 28); empty for another cell.
    QString ValveSheetTip(CSheetDescription* sheet, int col, int row, CDB_ControlValve* product,
                          const CSelectedValve* valve);

    CSelectedProductList* m_pList = nullptr; // the dialog's

private:
    void ReTickEdited(CDS_SSel* edited);
    void ReleaseValve(CSheetDescription* sheet, CSSheet* grid, int row);
    void ForgetDependentSheets();
    // The sheets under a chosen valve, in the order 2, 4, 3; each only when it has something.
    void FillValveAccessorySheet(CDB_ControlValve* valve);
    void FillActuatorSheet(CDB_ControlValve* valve);
    void FillAdapterSheet(CDB_ControlValve* valve);
    // Sheets 5 and (set mode) 6 of a chosen actuator.
    void FillActuatorAccessorySheets(CDB_ControlValve* valve, CDB_Actuator* actuator);
    // An accessory sheet of a title (23033 sheet 2, 23014 sheet 3, 22803 sheet 5, 22872 sheet 6)
    // after the last sheet: two boxes per row pair with the descriptions below, the rules
    // applied, the group button; nothing for another title or an empty list.
    void FillAccessoryGroupSheet(int titleId, CRankList* list, CDB_RuledTableBase* rules);
    void WriteActuatorHeader(CSheetDescription* sheet, bool setColumn, int closeOffKind);
    // One actuator row at the sheet's end with its product cell.
    void WriteActuatorRow(CSheetDescription* sheet, CDB_ControlValve* valve, CDB_ElectroActuator* actuator,
                          int closeOffKind, double closeOffValue);
    // In set mode the only actuator of a set valve is chosen with it; true when it was.
    bool ChooseOnlySetActuator(CDB_ControlValve* valve);
    // The close-off value the actuator row shows: the first of the actuator's forces or torques
    // whose value reaches the suggested Dp (or Dpmax when that Dp is 0); false when the actuator
    // is not listed. *value stays -1 without close-off characteristic.
    static bool ShownCloseOff(const CDB_ControlValve* valve, const CDB_Actuator* actuator, double suggestedDp,
                              double* value);
    // A click on an actuator row (byUser false for the automatic choice of a single set actuator).
    bool OnActuatorClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, bool byUser);
    void ReleaseActuator(CSheetDescription* sheet, CSSheet* grid, int row, bool asSet);
    // Unticks the remembered adapter through the rules, then follows it in the actuator sheet.
    void UntickRememberedAdapter();
    void SelectMatchingAdapter(CDB_ControlValve* valve, CDB_Actuator* actuator);
    void SetSetBoxes(int actuatorRow, bool ticked);
    QString ActuatorSheetTip(CSheetDescription* sheet, int col, int row);
    CCellDescriptionProduct* GetActuatorCell(int index);

    int m_iSelectedValveRow = 0;
    int m_iSelectedActuatorRow = 0;
    std::vector<CCDBCheckboxAccessory*> m_ValveAccessoryBoxes;
    std::vector<CCDBCheckboxAccessory*> m_AdapterBoxes;
    std::vector<CCDBCheckboxAccessory*> m_ActuatorAccessoryBoxes;
    std::vector<CCDBCheckboxAccessory*> m_SetAccessoryBoxes;
    CCDButtonExpandCollapseRows* m_pValveRowsButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pValveAccessoryGroupButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pAdapterGroupButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pActuatorAccessoryGroupButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pSetAccessoryGroupButton = nullptr;
    CCDButtonExpandCollapseRows* m_pActuatorRowsButton = nullptr;
    std::size_t m_iAdapterCursor = 0;
    CDB_Accessory* m_pRememberedAdapter = nullptr;
    bool m_bRelaxedActuatorMatch = false;
};

// The result view of a kind whose dialog (of product category Category) hands it a TInputs: the
// inputs read again before each use, and the actuator test on their criteria.
template <class TInputs, int Category>
class CRViewSSelCtrlKind : public CRViewSSelCtrl {
public:
    using Inputs = TInputs;
    // The product category of its dialog.
    static constexpr int kCategory = Category;

    const Inputs& GetInputs() const { return m_Inputs; }

protected:
    using CRViewSSelCtrl::CRViewSSelCtrl;

    bool IsActuatorSuitable(CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal,
                            bool anyFailSafe) override
    {
        GetDialogInputs();
        return ActuatorMatchesInputs(m_Inputs, actuator, valve, relaxSignal, anyFailSafe);
    }
    void GetDialogInputs()
    {
        m_Inputs = Inputs();
        ReadDialogInputs(kCategory, &m_Inputs);
    }

    Inputs m_Inputs;
};
