#include "selprod/pages/selprodpagetender.h"

#include "app/quorraapp.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "platform/ui/gridlooks.h"
#include "selprod/articles/articlegroup.h"
#include "selprod/tender/tender.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kTenderColumns = 10;
constexpr int kTenderIdsArticle = 21612;
constexpr int kTenderIdsLocal = 22265;
constexpr int kTenderIdsDescription = 21681;
constexpr int kTenderIdsQuantity = 21614;
constexpr qintptr kTenderAlignLeft = 0x100000;
constexpr qintptr kTenderAlignCentre = 0x200000;
constexpr qintptr kTenderAlignTop = 0x10000;
constexpr quint32 kTenderRed = 255;
// Each line break of a text adds two half lines of 9.5 row units to the grid's measure and the sum
// is shared out over three: the height of a grid that measured one line only. This grid measures
// the whole wrapped text, so the row never gets less than that measure (the text stays whole).
constexpr double kTenderHalfLine = 9.5;
constexpr double kTenderHeightShare = 3;

QString TenderPageText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPageTender::CSelProdPageTender(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(kPageNumber, articles, true, parent)
{
}

CTender* CSelProdPageTender::Tender() const { return QORApp ? &QORApp->GetTender() : nullptr; }

bool CSelProdPageTender::IsTenderTextUsed() const { return CTender::IsTenderTextUsed(); }

bool CSelProdPageTender::HasContent() const { return m_pArticles && m_pArticles->GetCount() > 0; }

bool CSelProdPageTender::PrepareList(const ItemList& items)
{
    (void)items;
    return IsTenderTextUsed() && HasContent();
}

bool CSelProdPageTender::FillPage(bool renumber, bool printMode)
{
    (void)renumber;
    if (!HasContent())
        return false;
    m_pSheet = OpenSheet(kTenderColumns, printMode);
    if (!m_pSheet)
        return false;
    m_bPrintMode = printMode;
    const SSelProdOptions opts = Options();
    m_bShowArticleNumber = !(opts.bLANUsed && opts.bHideKelArt);
    m_bShowLocalNumber = opts.bLANUsed;
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // A workbook shows what the screen leaves to the article list: each article's description,
    // quantity and, where prices are used, its price and total, as wide as the article list has them.
    const bool workbook = !printMode && !m_bOnScreen;
    const bool prices = workbook && opts.bPriceUsed;
    const struct {
        double width;
        bool shown;
    } columns[kTenderColumns] = {{2, !printMode},           {10, m_bShowArticleNumber}, {21, true},
                                 {10, m_bShowLocalNumber}, {55, workbook},             {5, workbook},
                                 {prices ? 7.0 : 0.0, prices}, {prices ? 7.0 : 0.0, prices},
                                 {2, !printMode},           {0, false}};
    // A hidden article or local-number column takes no width either; the other hidden columns
    // keep theirs.
    for (int col = 1; col <= kTenderColumns; ++col) {
        const bool collapsed = (col == 2 || col == 4 || col == 1 || col == 9) && !columns[col - 1].shown;
        SetColumnWidth(m_pSheet, col, collapsed ? 0 : columns[col - 1].width);
        SSShowCol(grid, col, columns[col - 1].shown);
    }
    GetSheetInfo(m_pSheet)->dNaturalWidth = grid->GetSheetSizeInPixels(false).Width();
    WriteTitleRow(m_pSheet, GetTitleId(), true);
    WriteHeaderRow(m_pSheet);

    // The groups by the article number of their first article; then every container's own
    // article by its number, the later one of a number replacing the earlier.
    CRankList order;
    for (int i = 0; i < m_pArticles->GetCount(); ++i) {
        CArticleContainer* first = m_pArticles->GetAt(i)->GetAt(0);
        order.AddSortedByText(first ? first->GetMainArticle().GetArticleNumber() : QString(), i, nullptr);
    }
    std::map<QString, const CArticleInfo*> byNumber;
    QString text;
    void* data = nullptr;
    double key = 0;
    for (int more = order.GetFirst(text, data, &key); more; more = order.GetNext(text, data, &key)) {
        CArticleGroup* group = m_pArticles->GetAt(int(key));
        for (int c = 0; group && c < group->GetCount(); ++c) {
            const CArticleInfo& article = group->GetAt(c)->GetMainArticle();
            byNumber[article.GetArticleNumber()] = &article;
        }
    }
    // The first article on the title area's last row, under the header.
    int row = SSGetMaxRows(grid);
    for (const auto& [number, article] : byNumber) {
        const int last = WriteArticleRows(m_pSheet, row, *article);
        if (last < row)
            continue;
        grid->SetBorder(2, last, 8, last, true, 8, 1, SS_COLOR_DEFAULT);
        row = last + 1;
    }
    RepositionSheets(true);
    update();
    return true;
}

void CSelProdPageTender::WriteHeaderRow(CSheetDescription* sheet)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    const int row = 4;
    grid->SetTextPattern(7);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    grid->SetTextPatternProperty(TP_HALIGN, kTenderAlignLeft);
    if (m_bShowArticleNumber)
        WriteCellText(sheet, 2, row, TenderPageText(kTenderIdsArticle), false);
    WriteCellText(sheet, 3, row, TenderPageText(GetTitleId()), false);
    if (m_bShowLocalNumber)
        WriteCellText(sheet, 4, row, TenderPageText(kTenderIdsLocal), false);
    WriteCellText(sheet, 5, row, TenderPageText(kTenderIdsDescription), false);
    grid->SetTextPatternProperty(TP_HALIGN, kTenderAlignCentre);
    WriteCellText(sheet, 6, row, TenderPageText(kTenderIdsQuantity), false);
    // The price columns are headed as on the article list: a workbook shows them.
    WriteCellText(sheet, 7, row, PriceHeader(false), false);
    WriteCellText(sheet, 8, row, PriceHeader(true), false);
    grid->SetBorder(2, row, 8, row, true, 12, 1, SS_COLOR_DEFAULT);
    SSSetFreeze(grid, 0, 4);
}

int CSelProdPageTender::WriteArticleRows(CSheetDescription* sheet, int row, const CArticleInfo& article)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CTender* tender = Tender();
    if (!grid || !tender || !IsTenderTextUsed() || tender->FindArticle(article.GetArticleNumber()) == -1)
        return row - 1;
    QString text;
    tender->GetTenderText(article.GetArticleNumber(), text, true);
    StartDataRows(grid);
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    grid->SetTextPatternProperty(TP_VALIGN, kTenderAlignTop);
    grid->SetTextPatternProperty(TP_HALIGN, kTenderAlignLeft);
    if (!article.IsAvailable() || article.IsDeleted())
        grid->SetTextPatternProperty(TP_TEXTCOLOR, kTenderRed);
    if (m_bShowArticleNumber)
        WriteCellText(sheet, 2, row, article.GetArticleNumber(), false);
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    WriteCellText(sheet, 3, row, text, false);
    double width = 0, height = 0;
    SSGetMaxTextCellSize(grid, 3, row, &width, &height);
    const double breaks = text.count(QStringLiteral("\r\n"));
    SSSetRowHeight(grid, row, std::max(height, (breaks * kTenderHalfLine * 2 + height) / kTenderHeightShare));

    const int below = row + 1;
    if (m_bShowLocalNumber)
        WriteCellText(sheet, 4, below, article.GetLocArtNum(), false);
    if (m_bPrintMode) {
        grid->SetTextPatternProperty(TP_WORDWRAP, 1);
        EnsureRowCount(sheet, below);
        grid->SetCellText(5, below, article.GetDescription());
    } else {
        grid->SetTextPatternProperty(TP_ELLIPSIS, 1);
        WriteCellText(sheet, 5, below, article.GetDescription(), false);
        grid->SetTextPatternProperty(TP_ELLIPSIS, 0);
    }
    // The prices as the article list gives them: a workbook shows these columns.
    const double price = article.GetPrice();
    WriteCellText(sheet, 7, below, PriceText(price, price), false);
    grid->SetTextPatternProperty(TP_HALIGN, kTenderAlignCentre);
    WriteCellText(sheet, 8, below, PriceText(price, article.GetQuantity() * price), false);
    grid->SetTextPatternProperty(TP_HALIGN, kTenderAlignLeft);
    WriteCellText(sheet, 6, below, FormatDouble(article.GetQuantity(), 0, 0, true), false);
    return SSGetMaxRows(grid);
}
