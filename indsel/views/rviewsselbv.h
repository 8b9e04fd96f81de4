#pragma once
// The balancing-valve result view (right view 10): sheet 1 lists the suggested valves of the
// dialog's selection list in the list's order, one row each with setting, pressure drops,
// temperature range and the pipe of the size, the best one green, values outside a limit orange
// or red with a tip naming the limit, lower-priority valves behind a separator row with the
// show-all-priorities button; sheet 2, while a valve with accessories is chosen, offers them as
// check boxes. FillInSelected writes the chosen valve, its setting, the ticked accessories and
// the pipe into a CDS_SSelBv.
//
// Invariant: the rows button, the group button and the check boxes belong to the sheets shown
// (forgotten with them); the selected row is -1 exactly when sheet variable 7 of sheet 1 is 0;
// the list handed to Suggest outlives the rows (the dialog keeps it until it empties the view)
// and is forgotten with them by Reset.
// GUI thread only.

#include "indsel/dialogs/dlgindselbv.h"
#include "indsel/views/rviewsselchoice.h"

#include <vector>

class CDB_KelProduct;
class CDS_TechnicalParameter;
class CSelectList;
class CSelectedValve;

class CRViewSSelBv : public CRViewSSelChoiceBase {
    Q_OBJECT
public:
    // The frame's right view of product category 0.
    static constexpr int kRightViewIndex = 10;
    enum : int { kValveSheet = 1, kAccessorySheet = 2 };
    // Column-width records of the parameters.
    enum : int { kWidthWindow = 1, kWidthVersion = 2 };
    // Columns of the valve sheet.
    enum : int {
        ColButton = 1, ColCheck, ColName, ColMaterial, ColConnection, ColVersion, ColPN, ColSize, ColSetting,
        ColDpSignal, ColDp, ColDpFullOpen, ColDpHalfOpen, ColTemp, ColGap, ColPipeName, ColPipeLinDp, ColPipeV,
        ColPointer, ColLast = ColPointer
    };
    // The first valve row.
    static constexpr int kFirstRow = 5;

    // The dialog's inputs; Dp -1 until the dialog gave one.
    struct Inputs : SBvInputs {
        Inputs() { dDp = -1.0; }
    };

    explicit CRViewSSelBv(QWidget* parent = nullptr);
    ~CRViewSSelBv() override;

    void FillInSelected(CDS_SSel* record) override;
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    bool IsProductSelected() override { return GetSelectedBv() != nullptr; }

    // The product of the chosen row, null when none.
    CDB_KelProduct* GetSelectedBv() { return ChosenProduct(); }
    void SetSelectedProductCell(CCellDescriptionProduct* cell);
    CSheetDescription* GetValveSheet() { return Sheets().GetSheetDescription(kValveSheet); }
    const Inputs& GetInputs() const { return m_Inputs; }

    // The valve row of an index among them (0 the first), -1 when there is none.
    int GetValveRow(int index);
    // Clicks the valve row of the index as the user would; -1 deselects the chosen one.
    void SelectRow(int index);

protected:
    bool InitColumnWidths(int sheetId) override;

private:
    void GetDialogInputs();
    SProductColumns SheetColumns() const override;
    // The row of the edited product, -1 when none (0 without grid).
    int FillSheet(CDB_KelProduct* edited) override;
    void FillHeadings(CSSheet* grid) override;
    QString ProductTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product,
                       const CSelectedBase& suggestion) override;
    // One valve row at the sheet's end; true when it is the edited product's.
    bool FillValveRow(CSheetDescription* sheet, CSelectedValve* valve, CDB_KelProduct* product, CDB_KelProduct* edited);
    bool FillValveValues(CSheetDescription* sheet, int row, CSelectedValve* valve, CDB_KelProduct* product);
    void FillValvePipe(CSSheet* grid, int row, CDB_KelProduct* product);
    void ShowValveColumns(CSSheet* grid, bool hasCharacteristic, bool kvSignal);
    void FinishValveSheet(CSheetDescription* sheet, int separatorRow);
    // The list's suggestion of the product as a valve; null when none.
    const CSelectedValve* FindValve(const CData* product) const;
    QString ValveTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product, const CSelectedValve* valve);
    QString DpTip(const CSelectedValve* valve, const CDB_KelProduct* product, double minDp, double maxDp);
    QString SignalTip(const CSelectedValve* valve, CDB_KelProduct* product, const CDS_TechnicalParameter* tech);
    QString PipeTip(CSheetDescription* sheet, int col, int row, const CDS_TechnicalParameter* tech);
    void SetTextColor(CSSheet* grid, int col, int row, quint32 colour);

    Inputs m_Inputs;
};
