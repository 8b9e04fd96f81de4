#pragma once
// Page 8 of the selected products, the hubs: an empty page. It has no content, never shows and
// fills nothing, whatever the project holds; it keeps the base's list preparation.

#include "selprod/pages/selprodpagebase.h"

class CSelProdPageHub : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageHub(CArticleGroupList* articles, QWidget* parent = nullptr);

    bool HasContent() const override { return false; }
    bool IsVisiblePage() const override { return false; }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 22722; }
};
