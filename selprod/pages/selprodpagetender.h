#pragma once
// Page 13 of the selected products, the tender texts: each distinct article of the order list
// once, in the order of its article-number text, with its article number and its tender text
// from the archive, and its local number in the row below. Only while the product database uses
// tender texts. Accessory articles (sub-articles) are never listed; an article without text in
// the archive gets no rows.
//
// Invariant: every listed article takes exactly two rows, a bottom border under the second; the
// later of two containers with the same article number is the one listed. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CArticleInfo;
class CTender;

class CSelProdPageTender : public CSelProdPageBase {
    Q_OBJECT
public:
    static constexpr int kPageNumber = 13;

    explicit CSelProdPageTender(CArticleGroupList* articles, QWidget* parent = nullptr);

    // True when tender texts are used and the order list holds a group.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override;
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 24499; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // Row 4: the column titles under a top and bottom border; the sheet frozen above row 5.
    void WriteHeaderRow(CSheetDescription* sheet);
    // The article's two rows from the row; the last row written, or row - 1 when the article has
    // no text (nothing written).
    int WriteArticleRows(CSheetDescription* sheet, int row, const CArticleInfo& article);

protected:
    // The program's tender reader; null without application. Tests hand their own.
    virtual CTender* Tender() const;
    virtual bool IsTenderTextUsed() const;

private:
    bool m_bShowArticleNumber = true;
    bool m_bShowLocalNumber = false;
    CSheetDescription* m_pSheet = nullptr;
};
