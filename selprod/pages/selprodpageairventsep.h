#pragma once
// Page 0 of the selected products, air vents and separators: the stored selections of
// "AIRVENTSEP_TAB" in three sections (separators of the individual selection, separators of the
// direct selection, air vents of the direct selection), the numbered remarks, then the network
// modules handed to the page, which show their module columns only. Each stored product shows
// its references, fluid, product lines, the flow and Dp of a separator sized by the individual
// selection, article number, pipe, quantity, prices and remark number, then its accessories, and
// feeds the order list. An air vent of the individual selection and a record whose product is
// neither kind are not listed. Values SI. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CDB_AirVent;
class CDB_KelProduct;
class CDB_Separator;
class CDS_SSelAirVentSeparator;

class CSelProdPageAirVentSep : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageAirVentSep(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without "AIRVENTSEP_TAB", or without a child in it and without network items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 23939; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // The header row: the standard one without column 7.
    void WriteColumnHeaders(CSheetDescription* sheet);
    // Each answers the grid's last row.
    int WriteSSelAirVentRows(CSheetDescription* sheet, int row, CDS_SSelAirVentSeparator* selection, CDB_AirVent* airVent);
    int WriteSSelSeparatorRows(CSheetDescription* sheet, int row, CDS_SSelAirVentSeparator* selection,
                               CDB_Separator* separator);
    // Writes nothing: a network item shows its module columns only.
    int WriteNetworkSeparatorRows(CSheetDescription* sheet, int row, CDS_HydroMod* module);
    // Each answers the row after its lines.
    int WriteAirVentProductColumn(CSheetDescription* sheet, int row, CDB_AirVent* airVent, int quantity);
    int WriteSeparatorProductColumn(CSheetDescription* sheet, int row, CDB_Separator* separator, int quantity);
    int WriteSeparatorTechInfo(CSheetDescription* sheet, int row, CDB_Separator* separator, double flow, double dp);

private:
    // The product lines of either kind (Dpp for an air vent), quantity, prices, article number.
    int WriteProductColumn(CSheetDescription* sheet, int row, CDB_KelProduct* product, const QString& dppLine, int quantity);
    std::vector<CDS_SSelAirVentSeparator*> NumberSelections(bool renumber);
    // The section's selections from the row; the last row written, or row - 1 with none.
    int WriteSection(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSel*>& selections);

    CSheetDescription* m_pSheet = nullptr;
};
