#pragma once
// Page 12 of the selected products: the order list the other pages fed while they were filled,
// one line per article, the groups sorted by the article number of their first article, with
// local number, description, quantity and, with prices used, unit price and total. Sub-articles
// (accessories under a product) follow their product in column 3 without a quantity of their
// own; a group's further containers are indented by four spaces. Articles with a tender text get
// an icon in column 1 whose click shows the text. GUI thread only.

#include "selprod/pages/selprodpagebase.h"

class CArticleGroup;
class CTender;

class CSelProdPageArtList : public CSelProdPageBase {
    Q_OBJECT
public:
    explicit CSelProdPageArtList(CArticleGroupList* articles, QWidget* parent = nullptr);

    bool FillPage(bool renumber, bool printMode) override;
    bool HasContent() const override;
    bool IsVisiblePage() const override { return HasContent(); }
    int GetTitleId() const override { return 22724; }
    CSheetDescription* GetSheet() const { return m_pSheet; }
    // 1 for a click on column 1 while tender texts are available, else 0; an article the
    // archive has a text for shows it in the tender-text dialog (modal).
    int OnSheetCellClick(int col, int row);
    void OnCellClicked(CSheetDescription* sheet, int col, int row) override;

protected:
    // The position of the article in the tender archive, -1 when it has no text or there is
    // no archive.
    virtual int FindTenderArticle(const QString& articleNumber) const;
    virtual bool IsTenderTextUsed() const;
    // The program's tender archive; null without the application.
    virtual CTender* Tender() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WriteHeaderRow(CSheetDescription* sheet);
    // The group's last row; the start row for a group without container.
    int WriteGroupRows(CSheetDescription* sheet, int row, CArticleGroup* group);
    void WriteDescription(CSheetDescription* sheet, int row, const QString& text);
    void WritePrices(CSheetDescription* sheet, int row, double price, int quantity);

    bool m_bShowArticleNumber = true;
    bool m_bShowLocalNumber = false;
    CSheetDescription* m_pSheet = nullptr;
};
