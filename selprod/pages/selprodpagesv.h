#pragma once
// Page 6 of the selected products: the stored shut-off valve selections ("SHUTOFF_TAB"), those of
// the individual selection first, then those of the direct selection, each section under its
// title, and the network's shut-off valves under a third. Each valve shows its references, fluid,
// product lines, flow and fully open Dp, article number, pipe, quantity, prices and remark
// number, then its accessories, and feeds the order list. The column widths of the product and
// technical columns follow the balancing-valve fields. The combined-valve page reuses the row
// writers for the shut-off valve of its selections.
//
// Invariant: a stored selection is listed only when its product is a catalogue product with
// hydronic data; a module lists the valve at its supply, or at its return when it has none at the
// supply. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CDB_KelProduct;
class CDS_SSel;
class CDS_SSelDpCBCV;

class CSelProdPageSv : public CSelProdPageBase {
    Q_OBJECT
public:
    static constexpr int kPageNumber = 6;

    explicit CSelProdPageSv(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without "SHUTOFF_TAB"; the table is kept when it has records; false with neither
    // records nor items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 24684; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // The header row, with "Radiator Info" over the hidden column 7.
    void WriteColumnHeaders(CSheetDescription* sheet);
    // Column 5 from the row (the "-" placeholder first), quantity and prices, the article number;
    // the row after the last product line (the row itself when none was written).
    int WriteSvProduct(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity);
    // Column 6 from the row: the flow (above 0) and the Dp, the given one when above 0, else the
    // fully open Dp of the characteristic at that flow (left out without characteristic or when
    // it has none there). Values in SI (m3/s, Pa, kg/m3, m2/s); the row after the last line.
    int WriteSvTechInfo(CSheetDescription* sheet, int row, CDB_KelProduct* product, double flow, double dp,
                        double density, double viscosity);
    // A stored selection from the row; the grid's last row (the row without grid or object).
    int WriteSelectionSv(CSheetDescription* sheet, int row, CDS_SSel* selection, CDB_KelProduct* product);
    // The module's listed valve when the component is it; nothing for the module's other valve
    // (the grid's last row) or a module without valve (the row). The product into outProduct.
    int WriteModuleSv(CSheetDescription* sheet, int row, CDS_HydroMod* module, const void* component,
                      CDB_KelProduct** outProduct = nullptr);
    // The combined valve's shut-off valve with its accessories, the selection's quantity, then
    // its connection pieces; nothing when it has no shut-off valve.
    void AddDpCBCVSvArticles(CDS_SSelDpCBCV* selection);

private:
    CSheetDescription* m_pSheet = nullptr;
};
