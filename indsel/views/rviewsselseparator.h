#pragma once
// The result views of the products chosen by flow alone, and the separator view (right view 18).
//
// CRViewSSelFlowProduct: sheet 1 lists the suggested products of the dialog's selection list in
// the list's order, one row each with its catalogue values, pressure drop, temperature range and
// the pipe of the size; the best one green, a flagged Dp orange, a temperature range outside the
// fluid red (the row then faulty: name red, catalogue values black); lower-priority products
// behind a separator row with the show-all-priorities button; sheet 2, while a product with
// accessories is chosen, offers them as check boxes. FillInSelected writes the chosen product,
// the ticked accessories and the pipe into the record of the view's kind. A kind gives its
// column layout, titles and width record (SLayout) and its own rules through the hooks.
//
// CRViewSSelSeparator: air vents and separators (CDS_SSelAirVentSeparator); the Type, Connection
// and Version columns show only while the dialog lists all of them; the record takes the
// suggestion's Dp when it differs.
//
// Invariant: the rows button, the group button and the check boxes belong to the sheets shown
// (forgotten with them); the selected row is -1 exactly when sheet variable 7 of sheet 1 is 0;
// the list handed to Suggest outlives the rows (the dialog keeps it until its next selection).
// GUI thread only.

#include "core/data.h"
#include "indsel/dialogs/dlgindselseparator.h"
#include "indsel/views/rviewsselchoice.h"

#include <vector>

class CDB_KelProduct;
class CDS_TechnicalParameter;
class CSelectedBase;
class CSSheet;

class CRViewSSelFlowProduct : public CRViewSSelChoiceBase {
    Q_OBJECT
public:
    enum : int { kProductSheet = 1, kAccessorySheet = 2 };
    // The columns a kind may have, in sheet order; SLayout gives each its column (0: none).
    enum Field : int {
        FButton, FCheck, FName, FType, FMaterial, FConnection, FVersion, FPN, FSize, FDp, FTemp, FGap,
        FPipeName, FPipeLinDp, FPipeV, FPointer, kFieldCount
    };
    // The first product row.
    static constexpr int kFirstRow = 5;

    struct SLayout {
        int viewIndex;
        int category;         // of the dialog the inputs come from
        int widthWindow;      // column-width record of the parameters (version 2)
        int titleId;          // title of the product columns
        int accessoryTitleId; // title of the accessory sheet
        int col[kFieldCount];
        double width[kFieldCount]; // grid character units
    };

    CRViewSSelFlowProduct(const SLayout& layout, QWidget* parent);
    ~CRViewSSelFlowProduct() override;

    void FillInSelected(CDS_SSel* record) override;
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    bool IsProductSelected() override { return GetSelectedProduct() != nullptr; }

    // The column of a field, 0 when the kind has none.
    int Col(Field f) const { return m_Layout.col[f]; }
    int LastCol() const { return m_Layout.col[FPointer]; }
    // The product of the chosen row, null when none.
    CDB_KelProduct* GetSelectedProduct() { return ChosenProduct(); }
    CSheetDescription* GetProductSheet() { return Sheets().GetSheetDescription(kProductSheet); }

    // The product row of an index among them (0 the first), -1 when there is none.
    int GetProductRow(int index);
    // Clicks the product row of the index as the user would.
    void SelectRow(int index);

protected:
    bool InitColumnWidths(int sheetId) override;

    // The kind's hooks. The dialog's inputs taken again (before each fill); the columns its
    // choices hide; whether the record is of the kind; what the kind adds to the record.
    virtual void GetDialogInputs() = 0;
    virtual void ShowChoiceColumns(CSSheet* grid) = 0;
    virtual bool IsOwnRecord(const CDS_SSel* record) const = 0;
    virtual void FillInKind(CDS_SSel* record, const CSelectedBase* suggestion) { (void)record, (void)suggestion; }
    // The colour of a flagged Dp; faulty set when the row fails a hard limit. Orange here.
    virtual quint32 FlaggedDpColour(const CSelectedBase& suggestion, const CDB_KelProduct& product, bool& faulty);
    // The pipe series of the dialog, null when it gave none.
    virtual const CData* GetInputsPipeSeries() const = 0;


private:
    // The row of the edited product, -1 when none (0 without grid).
    int FillSheet(CDB_KelProduct* edited) override;
    void FillHeadings(CSSheet* grid) override;
    QString ProductTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product,
                       const CSelectedBase& suggestion) override;
    // One product row at the sheet's end; true when it is the edited product's.
    bool FillProductRow(CSheetDescription* sheet, const CSelectedBase* suggestion, CDB_KelProduct* product,
                        const CDB_KelProduct* edited);
    void FillPipe(CSSheet* grid, int row, CDB_KelProduct* product);
    void FinishProductSheet(CSheetDescription* sheet, int separatorRow);
    // The sheet's columns as the shared product-sheet mechanics take them.
    SProductColumns SheetColumns() const override;
    void Border(CSSheet* grid, int row, int sides, quint32 colour);
    QString PipeTip(CSheetDescription* sheet, int col, int row, const CDS_TechnicalParameter* tech);

    SLayout m_Layout;
};

class CRViewSSelSeparator : public CRViewSSelFlowProduct {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 18;
    enum : int { kWidthWindow = 6, kWidthVersion = 2 };
    enum : int {
        ColButton = 1, ColCheck, ColName, ColType, ColMaterial, ColConnection, ColVersion, ColPN, ColSize, ColDp,
        ColTemp, ColGap, ColPipeName, ColPipeLinDp, ColPipeV, ColPointer, ColLast = ColPointer
    };

    // The dialog's inputs: the Type, Connection and Version positions, -1 until given.
    struct Inputs : SSeparatorInputs {
        bool bValid = false;
    };

    explicit CRViewSSelSeparator(QWidget* parent = nullptr);
    ~CRViewSSelSeparator() override;

    CDB_KelProduct* GetSelectedSeparator() { return GetSelectedProduct(); }
    const Inputs& GetInputs() const { return m_Inputs; }

protected:
    void GetDialogInputs() override;
    void ShowChoiceColumns(CSSheet* grid) override;
    bool IsOwnRecord(const CDS_SSel* record) const override;
    void FillInKind(CDS_SSel* record, const CSelectedBase* suggestion) override;
    const CData* GetInputsPipeSeries() const override { return m_Inputs.PipeSeriesIDPtr.MP; }

private:
    Inputs m_Inputs;
};
