#pragma once
// Page 8 of the selected products, the hubs: every hub stored by the hub selection
// ("SELHUB_TAB") as one article of its own. Its first row names it (the hub's order code, its
// name and description, its total flow, the quantity and the price typed in its confirmation);
// the rows below list its content, the valves and actuators it is assembled from, by article
// and count, priced in the hub. The order list gets the hub as one line with its content as
// sub-articles. The hub's valves appear on no other page. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CDS_HmHub;

class CSelProdPageHub : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageHub(CArticleGroupList* articles, QWidget* parent = nullptr);

    // Keeps "SELHUB_TAB" when it holds a hub; the network items are not used.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable != nullptr; }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22722; }
    // A stored hub is edited in the hub selection (and quick-edited in its confirmation) while
    // the installation offers hubs.
    bool IsKindInUse(const CData* object) const override;
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // The order code every hub is ordered by, as its configuration export names it.
    static QString HubOrderCode();
    // The products a hub is assembled from, in the order of its own valves and then its
    // stations', each with its count.
    static std::vector<std::pair<CData*, int>> HubContent(CDS_HmHub* hub);

private:
    void SetColumns(CSheetDescription* sheet, bool printMode);
    std::vector<CDS_HmHub*> NumberedHubs(bool renumber);
    // The hub's rows from the row, its block filed; the last row written.
    int WriteHubBlock(CSheetDescription* sheet, int row, CDS_HmHub* hub, bool first);
    int WriteHubRow(CSheetDescription* sheet, int row, CDS_HmHub* hub);
    int WriteContentRow(CSheetDescription* sheet, int row, CData* product, int count);
    void AddHubArticles(CDS_HmHub* hub, const std::vector<std::pair<CData*, int>>& content);

    CSheetDescription* m_pSheet = nullptr;
};
