#pragma once
// The differential-pressure controller result view (right view 11): sheet 1 lists the
// controllers of the dialog's CSelectDpCList in the list's order with Dp min, Dpl range, Dp max,
// temperature range and the pipe of the size, those outside a hard limit red; choosing one shows
// its accessories (sheet 2) and the measuring valves the list pairs with it (sheet 3, from the
// controller's sets in set mode); choosing a valve shows its accessories (sheet 4) and writes
// into sheet 1 the controllers' presettings for the Dp they then stabilise. The dialog's
// information window follows the choice. FillInSelected writes controller, measuring valve,
// setting, pipe and both accessory lists into a CDS_SSelDpC.
//
// Invariant: the rows and group buttons and the check boxes belong to the sheets shown (forgotten
// with them); the chosen controller row is 0 exactly when sheet variable 7 of sheet 1 is 0, the
// chosen valve row likewise for sheet 3; the list handed to Suggest outlives the rows (the dialog
// keeps it until its next selection). GUI thread only.

#include "indsel/dialogs/dlgindseldpc.h"
#include "indsel/views/rviewssel.h"

#include <vector>

class CAccessoryList;
class CDB_DpController;
class CDB_RuledTableBase;
class CDS_SSelDpC;
class CRankList;
class CDB_KelProduct;
class CDB_Product;
class CDlgInfoSSelDpC;
class CSelectDpCList;
class CSelectList;
class CSelectPipeList;
class CSelectedValve;
class CSSheet;

class CRViewSSelDpC : public CRViewSSelSS {
    Q_OBJECT
public:
    // The frame's right view of product category 1.
    static constexpr int kRightViewIndex = 11;
    enum : int { kDpCSheet = 1, kDpCAccessorySheet = 2, kMvSheet = 3, kMvAccessorySheet = 4 };
    // Column-width record of the parameters and the layout versions of sheets 1 and 3.
    enum : int { kWidthWindow = 3, kDpCWidthVersion = 4, kMvWidthVersion = 2 };
    // Columns shared by both product sheets.
    enum : int { ColButton = 1, ColSet, ColCheck, ColName, ColMaterial, ColConnection, ColVersion, ColPN, ColSize };
    // Columns of sheet 1.
    enum : int {
        DpCColPresetting = 10, DpCColDpMin, DpCColDplRange, DpCColDpMax, DpCColTemp, DpCColGap, DpCColPipeName,
        DpCColPipeLinDp, DpCColPipeV, DpCColPointer, DpCColLast = DpCColPointer
    };
    // Columns of sheet 3.
    enum : int {
        MvColSetting = 10, MvColDpSignal, MvColDp, MvColDpFullOpen, MvColDpHalfOpen, MvColTemp, MvColGap,
        MvColPipeName, MvColPipeLinDp, MvColPipeV, MvColPointer, MvColLast = MvColPointer
    };
    // The first product row of sheets 1 and 3.
    static constexpr int kFirstRow = 5;

    // The dialog's inputs; positions 2 and values -1 until the dialog gave them.
    struct Inputs : SDpCInputs {
        Inputs()
        {
            iDpStab = iMvLoc = iDpCLoc = 2;
            dFlow = dDpOrKvs = dDpMax = dKvs = -1.0;
        }
    };

    explicit CRViewSSelDpC(QWidget* parent = nullptr);
    ~CRViewSSelDpC() override;

    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    bool HoldsList(const CSelectedProductList* list) const override;
    void FillInSelected(CDS_SSel* record) override;
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    // A chosen controller, and in set mode for a controller sold as a set its chosen valve too.
    bool IsProductSelected() override;
    void Reset() override;
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

    // The products of the chosen rows; null for none.
    CDB_DpController* GetSelectedDpC();
    CDB_Product* GetSelectedMv();
    // The chosen controller and valve into the window the dialog hands (nothing for null).
    void RefreshInfoDialog(CDlgInfoSSelDpC* window);
    CSheetDescription* GetDpCSheet() { return Sheets().GetSheetDescription(kDpCSheet); }
    CSheetDescription* GetMvSheet() { return Sheets().GetSheetDescription(kMvSheet); }
    const std::vector<CCDBCheckboxAccessory*>& GetDpCCheckboxes() const { return m_DpCBoxes; }
    const std::vector<CCDBCheckboxAccessory*>& GetMvCheckboxes() const { return m_MvBoxes; }
    // The Dp to stabilise the view quotes by default (Pa); -1 when none.
    double GetDpToStabiliseShown() const { return m_dDpToStabilise; }

    // The names of the product rows of sheet 1 (controllers, with their Dpl range) and sheet 3.
    QStringList GetNames();
    QStringList GetMvNames();
    // The product row of an index among a sheet's rows (0 the first); -1 when there is none.
    int GetProductRowOf(int sheetId, int index);
    // Clicks the row of the index as the user would; -1 clicks the chosen row again.
    void SelectRow(int index);
    void SelectMvRow(int index);

protected:
    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    bool InitColumnWidths(int sheetId) override;

private:
    void ClearSelectionState();
    void GetDialogInputs();
    CSelectDpCList* GetSelectList() const { return m_pList; }
    CSelectList* GetMvSelectList() const;
    // The first suggestion of the list whose product it is; null for none.
    static CSelectedValve* FindSuggestion(const CSelectedProductList* list, const CData* product);
    // The first product row of the product in the sheet; -1 when none.
    bool IsSetController(const CDB_Product* dpc) const;
    bool IsSetMode() const { return m_bKindOption; }

    // Sheet 1.
    int FillDpCSheet(const CData* dpcToFind);
    void InitDpCSheetHeader(CSheetDescription* sheet);
    int FillDpCRow(CSheetDescription* sheet, CSelectedValve* suggestion, const CData* dpcToFind);
    void RestoreEdited(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, CDS_SSelDpC* record);
    // The stored accessories ticked among the boxes, with their rules.
    void TickStored(const CAccessoryList& stored, std::vector<CCDBCheckboxAccessory*>& boxes);
    bool OnDpCClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row);
    void ForgetDependentChoices(CSheetDescription* sheet);
    // The chosen row clicked again: nothing chosen, the sheets below gone.
    void ReleaseDpC(CSheetDescription* sheet, int row, bool setController);
    void UpdateDpCPresettings(bool clear);
    // The Dp the controllers stabilise (Pa) from the inputs: the branch Dp or the control valve's.
    double DpToStabiliseFromInputs() const;
    void RefreshInfoDialogDpC();
    void RefreshInfoDialog();

    // Sheets 2 to 4.
    void FillAccessorySheet(int sheetId, CDB_Product* product, int productSheetId,
                            std::vector<CCDBCheckboxAccessory*>& boxes, CCDButtonExpandCollapseGroup*& button);
    void FillMvSheet(const CSelectedValve* dpcSuggestion);
    void InitMvSheetHeader(CSheetDescription* sheet);
    int FillMvRow(CSheetDescription* sheet, CSelectedValve* suggestion);
    bool OnMvClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, bool userClick);
    void ReleaseMv(CSheetDescription* sheet, int row, bool setController);
    // The set boxes of the chosen controller row and the valve row to the state.
    void SetSetBoxes(int mvRow, int state);

    // Shared by the product sheets.
    void WriteHeaderRows(CSSheet* grid, int lastCol);
    int AddProductRow(CSheetDescription* sheet, const CDB_KelProduct* product, int lastCol);
    void WriteProductFacts(CSheetDescription* sheet, int row, CDB_KelProduct* product, const CSelectedValve* s,
                           bool faulty);
    void WritePipeCells(CSSheet* grid, int row, const CSelectPipeList* list, const CDB_KelProduct* product,
                        int firstCol);
    // After the rows: separator button, joined pipes, last border, remarks, title, resizing.
    void FinishProductSheet(CSheetDescription* sheet, int separatorRow, int products, int lower, int titleId,
                            bool mvSheet);
    void SetTitle(CSheetDescription* sheet, int firstCol, int lastCol, int titleId, int pipeCol, int pipeLastCol);
    void ApplyWidths(CSheetDescription* sheet);

    // Tips.
    QString DpCTip(int col, int row, CDB_DpController* dpc, const CSelectedValve* s);
    QString MvTip(int col, int row, CDB_KelProduct* valve, const CSelectedValve* s);
    QString PipeTip(CSheetDescription* sheet, int col, int row, bool linDp);
    QString AccessoryTip(CSheetDescription* sheet, int col, int row);

    int m_iDpCRow = 0;
    int m_iMvRow = 0;
    std::vector<CCDBCheckboxAccessory*> m_DpCBoxes;
    std::vector<CCDBCheckboxAccessory*> m_MvBoxes;
    CCDButtonExpandCollapseRows* m_pDpCRowsButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pDpCGroupButton = nullptr;
    CCDButtonExpandCollapseRows* m_pMvRowsButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pMvGroupButton = nullptr;
    double m_dDpToStabilise = -1.0;
    Inputs m_Inputs;
    CSelectDpCList* m_pList = nullptr; // the dialog's
};
