#pragma once
// The batch selection of dirt separators and air vents (selection kind 18, the grid of output
// index 18): "Flow" or "Power/DT" and one cascade of four criteria (type, family, connection,
// version) for every size; each row is sized on its flow alone. Its choices are kept in
// PARAM_BATCHSEL under the "Sep" keys and its column layout in window 6, sheet 0 of that
// record's column-width container.
//
// Invariant: the four criteria IDs live in the small-size fields of m_pBatchSelData->m_Criteria
// (type, family, connection, version; the others stay empty) and are those of the combos'
// current items once a cascade ended; the size-range combos and frames of the base are null.
// GUI thread only.

#include "batch/selection/dlgbatchselbase.h"

class CDS_SSelAirVentSeparator;

class CDlgBatchSelSeparator : public CDlgBatchSelBase {
    Q_OBJECT
public:
    enum : int { IDD = 2087, kKind = 18 };
    // The criteria combos and their labels.
    enum : int {
        IDC_COMBOTYPE = 1631, IDC_COMBOFAMILY = 1185, IDC_COMBOCONNECT = 1045, IDC_COMBOVERSION = 1050,
        IDC_LABELTYPE = 1453, IDC_LABELFAMILY = 1454, IDC_LABELCONNECT = 1341, IDC_LABELVERSION = 1310
    };
    // The cascade's levels, type first.
    enum : int { SepType, SepFamily, SepConnect, SepVersion, kSepLevels };
    // The result columns after the base's.
    enum : qint32 {
        ColName = ColFirstResult, ColType, ColBodyMaterial, ColConnection, ColVersion, ColPN, ColSize, ColDp,
        ColTempRange, ColPipeName, ColPipeLinDp, ColPipeV
    };
    // Where the layout of this kind's grid is kept.
    static constexpr quint16 kLayoutWindow = 6;
    static constexpr quint16 kLayoutSheet = 0;

    explicit CDlgBatchSelSeparator(QWidget* parent = nullptr);
    ~CDlgBatchSelSeparator() override;

    // "Water quality".
    QString GetDlgCaption() const override;
    bool OnInitDialog() override;
    // The base's, then the Flow radio and the four IDs under the "Sep" keys, then the layout.
    void SaveSelectionParameters() override;
    // Validate off unless a result-view choice is being applied, then the separator view shown.
    void ActivateResultView() override;
    // The stored IDs refill the cascade, the radios follow the stored mode and the grid is set
    // up anew; 0, or -1 without "PARAM_BATCHSEL".
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    CRViewSSelSS* GetLinkedRView() const override;
    bool CreateBatchSelData() override;
    // No size ranges: every size-range combo and frame is none.
    CExtComboBox* GetCombo(bool above50, int level) const override;
    CXGroupBox* GetGroupBelow65() const override { return nullptr; }
    CXGroupBox* GetGroupAbove50() const override { return nullptr; }
    QPushButton* GetSuggestButton() const override { return m_pButtonSuggest; }
    QPushButton* GetValidateButton() const override { return m_pButtonValidate; }
    // The combo and label of a cascade level; null outside 0 to 3.
    CExtComboBox* GetSepCombo(int level) const;
    QLabel* GetSepLabel(int level) const;

    // The base columns, then the result columns 11 to 22, only "Name" fixed, none shown.
    void InitColumns() override;
    // The base's default columns, then the name column.
    bool InitDefaultColumns() override;
    // The four combos and their labels; a combo with one item or none stays disabled.
    void EnableCriteria(bool enable) override;

    // ---- The cascade: type -> family -> connection -> version ----
    // Each refills its level for the IDs stored above it, the stored ID preselected (else the
    // first item, whose ID is then stored).
    void FillSepTypeCombo();
    void FillSepFamilyCombo();
    void FillSepConnectCombo();
    void FillSepVersionCombo();
    // A pick in a level's combo: the question 23900 once per cascade while results are shown
    // (a refusal puts the stored item back); the levels below refilled and handled in turn; at
    // the version level the results cleared and suggested again, else the result view shown.
    void OnCbnSelChangeSepType() { OnSepSelChange(SepType); }
    void OnCbnSelChangeSepFamily() { OnSepSelChange(SepFamily); }
    void OnCbnSelChangeSepConnect() { OnSepSelChange(SepConnect); }
    void OnCbnSelChangeSepVersion() { OnSepSelChange(SepVersion); }

    // Suggest: with an invalid cell the message 23885 (while shown) and Suggest off; with valid
    // input one product for every row.
    // One product per row by CBatchSelectSeparatorList: the status icon and tip in column 1 (tip
    // in column 11 for several or none) and the result cells; false, the grid unchanged, without
    // the project's fluid or the grid's message.
    bool SuggestAllRows() override;
    // The shown result columns of a row.
    // One result cell of the row's chosen separator: the temperature range red outside the
    // fluid's temperature, the pipe's Dp and velocity orange outside the technical parameters;
    // nothing without a CDB_Separator chosen, a fluid or a result column.
    void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId) override;
    // The base's, then after a Suggest the column's cell of every row; false without the grid's
    // message (the column stays shown).
    bool ShowColumn(qint32 columnId) override;
    // The chosen product behind columns 11 to 19; the pipe columns name no product.
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;

    // A new record of the row's chosen separator (the project's, in no table), its references
    // those of the product and of the row, quantity 1; null without a chosen product.
    CDS_SSelAirVentSeparator* CreateSSelAirVentSeparator(const BatchSelRow& row);

    // ---- The edit path: one row's product chosen again in the result view ----
    // Apply: the product chosen in the view becomes the row's, the row one of status 1 with its
    // cells written anew; false, still in edit mode, without a product chosen among the row's.
    bool ApplyResultViewSelection() override;
    CDS_SSel* CreateRowSelection(BatchSelRow& row) override;
    // The combo positions of type, connection and version and the pipe series for the view;
    // nothing without an edited row.
    void GetInputs(SSelectionInputs* inputs) override;

private:
    void BuildControls() override;
    void FillSepCombo(int level);
    void OnSepSelChange(int level);
    // The criteria field of a level (small-size record).
    QString& SepID(int level);

    CExtComboBox* m_pSepCombos[kSepLevels] = {};
    QLabel* m_pSepLabels[kSepLevels] = {};
};
