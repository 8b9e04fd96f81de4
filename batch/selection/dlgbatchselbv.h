#pragma once
// The batch selection of balancing valves (selection kind 11, the grid of output index 11):
// "Flow" or "Power/DT", the "Dp" box that adds the Dp input column, and the six criteria of each
// size range. Its choices are kept in PARAM_BATCHSEL under the "Bv" keys and its column layout
// in window 1, sheet 0 of that record's column-width container.
//
// Invariant: the check state of the Dp box is m_bDpColumn once the grid is set up; the box only
// switches the Dp column while no checked input is in the grid. GUI thread only.

#include "batch/selection/dlgbatchselbase.h"

class CDB_KelProduct;
class CDS_SSelBv;
class CDS_TechnicalParameter;
class CSelectedValve;
class QCheckBox;

class CDlgBatchSelBv : public CDlgBatchSelBase {
    Q_OBJECT
public:
    enum : int { IDD = 2082, kKind = 11 };
    // The result columns after the base's.
    enum : qint32 {
        ColName = ColFirstResult, ColBodyMaterial, ColConnection, ColVersion, ColPN, ColSize, ColSetting, ColDpSignal,
        ColDpValve, ColDpFullOpen, ColDpHalfOpen, ColTempRange, ColPipeName, ColPipeLinDp, ColPipeV
    };
    // Where the layout of this kind's grid is kept.
    static constexpr quint16 kLayoutWindow = 1;
    static constexpr quint16 kLayoutSheet = 0;

    explicit CDlgBatchSelBv(QWidget* parent = nullptr);
    ~CDlgBatchSelBv() override;

    // "Regulating valve".
    QString GetDlgCaption() const override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    void ActivateResultView() override;
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    CRViewSSelSS* GetLinkedRView() const override;
    bool CreateBatchSelData() override;
    QAbstractButton* GetDpCheckBox() const override;
    QPushButton* GetSuggestButton() const override { return m_pButtonSuggest; }
    QPushButton* GetValidateButton() const override { return m_pButtonValidate; }
    // The base columns, then the result columns 11 to 25, only "Name" fixed, all hidden.
    void InitColumns() override;
    // The base's default columns, then the name column.
    bool InitDefaultColumns() override;

    // Suggest: with an invalid cell the message 23885 (while shown) and Suggest off; with valid
    // input one valve for every row.
    // One valve per row by CBatchSelectBvList: the status icon and tip in column 1 (tip in column
    // 11 for several or none) and the result cells; false, the grid unchanged, without the
    // project's fluid or the grid's message.
    bool SuggestAllRows() override;
    // The shown result columns of a row with a selection list.
    // One result cell of the row's chosen valve, orange where a value leaves the technical
    // parameters and red for a fluid temperature outside the product's range; nothing without a
    // valve, a fluid or a result column.
    void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId) override;
    // The base's, the row's valve found once for all its cells.
    void FillResultCells(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row) override;
    // The base's, then after a Suggest the column's cell of every row; false without the grid's
    // message (the column stays shown).
    bool ShowColumn(qint32 columnId) override;
    // The Dp columns (which 1): with the row's Dp given "Dp 50%" leaves "Add all" and the grid;
    // the Dp columns the user had added come back. Then the base's input columns.
    void SwitchInputColumns(int which) override;
    // "Dp 50%" offered only while no Dp is given.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // The chosen valve behind columns 11 to 22; the pipe columns name no product.
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;

    // A new record of the row's chosen valve (the project's, in no table), its references those
    // of the valve and of the row; null without a chosen valve.
    CDS_SSelBv* CreateSSelBv(const BatchSelRow& row);

    // ---- The edit path: one row's valve chosen again in the result view ----
    // Apply: the valve chosen in the view becomes the row's, the row one of status 1 with its
    // cells written anew; false, still in edit mode, without a valve chosen among the row's.
    bool ApplyResultViewSelection() override;
    CDS_SSel* CreateRowSelection(BatchSelRow& row) override;
    // The edited row's Dp for the view; nothing without an edited row.
    void GetInputs(SSelectionInputs* inputs) override;

    // The Dp box clicked: the Dp column follows it unless checked input is in the grid.
    void OnBnClickedCheckDp();

    QCheckBox* GetCheckDp() const { return m_pCheckDp; }

private:
    void BuildControls() override;
    // The row's chosen valve, its product and the limits its cells are judged by.
    struct SRowValve {
        CSelectedValve* valve = nullptr;
        CDB_KelProduct* product = nullptr;
        const CDS_TechnicalParameter* tech = nullptr;
        double dpMax = 0.0;
    };
    SRowValve RowValve(const BatchSelRow& row) const;
    void WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, const SRowValve& chosen,
                        qint32 columnId);

    QCheckBox* m_pCheckDp = nullptr;
};
