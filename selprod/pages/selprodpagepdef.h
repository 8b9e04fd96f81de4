#pragma once
// Page 9 of the selected products, the partially defined valves: the valves known only by the
// instrument description of a network module (a size text, a size in inches or a Kv/Cv value)
// instead of a catalogue product. It lists the direct records of "PARTDEF_TAB" without product,
// each through the module it names, then the network modules handed to the page (component
// items are not listed). The page shows references, fluid, the description, pipe and quantity;
// these valves have no article, so nothing goes to the order list and the article, price and
// remark columns stay hidden. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CDS_DirectSel;

class CSelProdPagePDef : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPagePDef(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without "PARTDEF_TAB", or without a child in it and without network items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22725; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // Each answers the grid's last row; a record whose module is gone shows "-".
    int WritePartDefRows(CSheetDescription* sheet, int row, CDS_DirectSel* record, CRowBlock* block = nullptr);
    int WriteNetworkPartDefRows(CSheetDescription* sheet, int row, CDS_HydroMod* module);

private:
    // The product page's columns but the technical one, article, prices and remark.
    static std::vector<SColumnSpec> Columns();
    // The records without product with their row and remark numbers.
    std::vector<CDS_DirectSel*> NumberRecords(bool renumber);
    // The module items from the row, one block each; the last row written.
    int WriteNetworkSection(CSheetDescription* sheet, int row);
    // The module's description lines in column 5 from the row ("-" without any).
    void WriteDescription(CSheetDescription* sheet, int row, const CDS_HydroMod* module);
    CDS_HydroMod* RecordModule(const CDS_DirectSel* record) const;

    CSheetDescription* m_pSheet = nullptr;
};
