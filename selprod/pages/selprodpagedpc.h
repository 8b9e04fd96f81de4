#pragma once
// Page 3 of the selected products, the Dp controllers: the stored Dp-controller selections of
// "DPCONTR_TAB" (those of the individual selection, then those of the direct selection, one empty
// row apart, each under its title), the legend of the installation schemes they use, the numbered
// remarks, then the network's Dp controllers under a third title. A stored selection is one row
// block: the controller with its technical lines and accessories, then its measuring valve (the
// balancing-valve page's writers) with its accessories, parts separated by thin borders; a
// network controller is followed by its circuit's balancing valve. Everything listed feeds the
// order list.
//
// Every fill gives each stored selection its scheme number: the rank of its compare key among
// the distinct non-empty keys (0 for an empty key). Records whose controller does not resolve and
// network controllers without product are not listed. Values SI. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CDB_DpController;
class CDB_KelProduct;
class CDS_SSelDpC;

class CSelProdPageDpC : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageDpC(CArticleGroupList* articles, QWidget* parent = nullptr);
    ~CSelProdPageDpC() override;

    // False without "DPCONTR_TAB", or without a child in it and without network items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    // False without content or grid.
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22720; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // Product and technical columns; each answers the grid's last row.
    int WriteSSelDpC(CSheetDescription* sheet, int row, CDS_SSelDpC* selection);
    int WriteNetworkDpC(CSheetDescription* sheet, int row, CDS_HydroMod* module);
    // Product lines in column 5, quantity and prices, article number (of the set when given).
    void WriteDpCProduct(CSheetDescription* sheet, int row, CDB_DpController* product, int quantity, CData* set,
                         const QString& articleNumber);
    // One scheme of two rows per number from the row, for every number in use (only the
    // selection's with one); the grid's last row.
    int WriteSchemeLegend(CSheetDescription* sheet, int row, CDS_SSelDpC* selection = nullptr);
    // The articles of a stored selection's controller (product and quantity from it), or of a
    // network product; nothing without either.
    void AddDpCArticles(CDS_SSelDpC* selection, CDB_KelProduct* product, int quantity);

private:
    // The listed selections with row, remark and scheme numbers; false when the table holds
    // no Dp-controller selection.
    bool CollectSelections(bool renumber, std::vector<CDS_SSelDpC*>& selections);
    int WriteGroup(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSelDpC*>& selections);
    int WriteSelectionBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_SSelDpC* selection);
    int WriteMeasuringValve(CSheetDescription* sheet, int last, CDS_SSelDpC* selection, CRowBlock& block);
    int WriteNetworkSection(CSheetDescription* sheet, int row);
    // The technical lines of a stored selection from the row; the next row.
    int WriteSSelTechLines(CSheetDescription* sheet, int row, CDS_SSelDpC* selection, CDB_DpController* dpc);
    int WriteNetworkTechLines(CSheetDescription* sheet, int row, CDS_HydroMod* module, CDB_DpController* dpc);
    void PlaceSchemePicture(CSheetDescription* sheet, int row, CDS_SSelDpC* selection, CDB_DpController* dpc);

    CSheetDescription* m_pSheet = nullptr;
    std::vector<CDS_SSelDpC*> m_Selections;
    std::vector<qintptr> m_Pictures;
};
