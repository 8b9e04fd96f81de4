#pragma once
// The base of the result views that list the suggestions of a selection list on one product
// sheet (sheet 1), the accessories of the chosen row below them: the balancing valves and the
// flow products (separators, shut-off valves). It keeps the dialog's list and the choice,
// suggests through the kind's columns and fill, finds a product's suggestion, clicks a row and
// writes the chosen accessories and the pipe into a record; a kind writes its rows and what its
// record takes besides.
//
// Invariant: the list is the dialog's; Reset forgets it before the rows go. GUI thread only.

#include "indsel/views/rviewssel.h"

class CDB_KelProduct;
class CSelectedBase;
struct SSelectionInputs;

class CRViewSSelChoiceBase : public CRViewSSelSS {
    Q_OBJECT
public:
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    bool HoldsList(const CSelectedProductList* list) const override;
    void Reset() override;

    // The product of the chosen row, null when none.
    CDB_KelProduct* ChosenProduct();
    int GetSelectedRow() const { return m_Choice.selectedRow; }
    CCDButtonExpandCollapseRows* GetRowsButton() const { return m_Choice.rowsButton; }
    CCDButtonExpandCollapseGroup* GetGroupButton() const { return m_Choice.groupButton; }
    const std::vector<CCDBCheckboxAccessory*>& GetCheckboxes() const { return m_Choice.checkboxes; }
    // The names of the product rows, top down (every row, shown or hidden).
    QStringList GetNames();
    // The base's tips, then the accessory sheet's cut names and descriptions (columns 2 and 3),
    // then on the product sheet the kind's tip of a suggested row.
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

protected:
    CRViewSSelChoiceBase(int viewIndex, QWidget* parent);

    // The product sheet's columns, and its fill: the row of the edited product, -1 when none (0
    // without grid).
    virtual SProductColumns SheetColumns() const = 0;
    virtual int FillSheet(CDB_KelProduct* edited) = 0;
    // The kind's headings of rows 3 and 4 (the grid on text pattern 3, not bold) and the
    // border below them.
    virtual void FillHeadings(CSSheet* grid) = 0;
    // The tip of a cell of the suggestion's row; empty for none.
    virtual QString ProductTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product,
                               const CSelectedBase& suggestion) = 0;

    // The inputs of the selection dialog of the category into inputs; untouched without it.
    void ReadDialogInputs(int category, SSelectionInputs* inputs);
    // A new product sheet on a fresh result grid; null without grid.
    CSheetDescription* NewProductSheet();
    // The list's first suggestion; null without list or suggestions.
    const CSelectedBase* FirstSuggestion() const;
    // The frame every product sheet has: lastCol columns, the four heading rows on the static
    // background with their heights and the kind's headings, rows chosen from row 4, the
    // remembered widths (the defaults first), the pointer column selecting, clicks on the name,
    // check to temperature highlighted.
    void LayOutProductSheet(CSheetDescription* sheet, int lastCol);
    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    // The list's suggestion of the product; null when none.
    const CSelectedBase* FindSuggestion(const CData* product) const;
    // The checked accessories into the record, and the list's pipe for the product's size.
    void WriteChoiceInto(CDS_SSel* record, const CDB_KelProduct* product);

    CSelectedProductList* m_pList = nullptr; // the dialog's (an individual or a batch row's list)
    SProductChoice m_Choice;
};
