#pragma once
// Page 2 of the selected products: the stored balancing-valve selections ("REGVALV_TAB"), those
// of the individual or batch selection first, then those of the direct selection, each section
// under its title, and the network's balancing valves under a third. Each valve shows its
// references, fluid, product lines, flow, Dp and setting, article number, pipe, quantity, prices
// and remark number, then its accessories, and feeds the order list. The Dp controller page
// reuses the row writers. Stored selections whose product is no catalogue product with hydronic
// data are not listed. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CDB_KelProduct;
class CDS_SSelBv;

class CSelProdPageBv : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageBv(CArticleGroupList* articles, QWidget* parent = nullptr);

    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22719; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // The row after the product lines.
    int WriteProductColumn(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity, bool withPrice);
    // The row after the technical lines; values in SI (m3/s, Pa, kg/m3, m2/s).
    int WriteTechInfoColumn(CSheetDescription* sheet, int row, CDB_KelProduct* valve, double flow, double dp,
                            double setting, double density, double viscosity);
    // The grid's last row.
    int WriteSSelValveRows(CSheetDescription* sheet, int row, CDS_SSelBv* selection, CDB_KelProduct* product);
    // The grid's last row (the start row without module or valve); the product into outProduct.
    int WriteNetworkValveRows(CSheetDescription* sheet, int row, CDS_HydroMod* module, void* component,
                              CDB_KelProduct** outProduct);

private:
    // The stored selections of one kind (direct or not) whose product is a catalogue product.
    static std::vector<CDS_SSel*> ListedSelections(const std::vector<CDS_SSel*>& selections, bool direct);
    // The section's selections from the row; the last row written, or row - 1 with none.
    int WriteSection(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSel*>& selections);

    CSheetDescription* m_pSheet = nullptr;
};
