#include "selprod/pages/selprodpageartlist.h"

#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "project/techparam.h"
#include "selprod/articles/articlegroup.h"
#include "selprod/tender/tender.h"
#include "ui/tenderdlg.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr int kArtListColumns = 10;
constexpr int kAlIdsTitle = 21677;
constexpr int kAlIdsArticle = 21612;
constexpr int kAlIdsLocal = 22265;
constexpr int kAlIdsDescription = 21681;
constexpr int kAlIdsQuantity = 21614;
constexpr int kAlTenderIcon = 2137;
constexpr qintptr kAlAlignLeft = 0x100000;
constexpr qintptr kAlAlignCentre = 0x200000;
constexpr quint32 kAlRed = 0x0000FF;

QString ArtText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPageArtList::CSelProdPageArtList(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(12, articles, true, parent)
{
    installEventFilter(this);
}

bool CSelProdPageArtList::HasContent() const { return m_pArticles && m_pArticles->GetCount() > 0; }

bool CSelProdPageArtList::IsTenderTextUsed() const { return CTender::IsTenderTextUsed(); }

CTender* CSelProdPageArtList::Tender() const { return QORApp ? &QORApp->GetTender() : nullptr; }

int CSelProdPageArtList::FindTenderArticle(const QString& articleNumber) const
{
    CTender* tender = Tender();
    return tender ? tender->FindArticle(articleNumber) : -1;
}

bool CSelProdPageArtList::FillPage(bool renumber, bool printMode)
{
    (void)renumber;
    if (!HasContent())
        return false;
    m_pSheet = OpenSheet(kArtListColumns, printMode);
    if (!m_pSheet)
        return false;
    const SSelProdOptions opts = Options();
    m_bShowArticleNumber = !(opts.bLANUsed && opts.bHideKelArt);
    m_bShowLocalNumber = opts.bLANUsed;
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    const struct {
        double width;
        bool shown;
    } columns[kArtListColumns] = {{2, !printMode}, {10, m_bShowArticleNumber}, {21, m_bShowArticleNumber},
                                  {10, m_bShowLocalNumber}, {55, true}, {5, true}, {7, opts.bPriceUsed},
                                  {7, opts.bPriceUsed}, {2, !printMode}, {0, false}};
    for (int col = 1; col <= kArtListColumns; ++col) {
        SetColumnWidth(m_pSheet, col, columns[col - 1].shown ? columns[col - 1].width : 0);
        SSShowCol(grid, col, columns[col - 1].shown);
    }
    GetSheetInfo(m_pSheet)->dNaturalWidth = grid->GetSheetSizeInPixels(false).Width();
    WriteTitleRow(m_pSheet, kAlIdsTitle, true);
    WriteHeaderRow(m_pSheet);

    // Equal numbers: the group that entered the list later comes first.
    CRankList order;
    for (int i = 0; i < m_pArticles->GetCount(); ++i) {
        CArticleContainer* first = m_pArticles->GetAt(i)->GetAt(0);
        order.AddSortedByText(first ? first->GetMainArticle().GetArticleNumber() : QString(), i, nullptr);
    }
    int row = SSGetMaxRows(grid) + 1;
    QString text;
    void* data = nullptr;
    double key = 0;
    for (int more = order.GetFirst(text, data, &key); more; more = order.GetNext(text, data, &key)) {
        const int last = WriteGroupRows(m_pSheet, row, m_pArticles->GetAt(int(key)));
        grid->SetBorder(2, last, 8, last, true, 8, 1, quint32(-1));
        row = last + 1;
    }
    RepositionSheets(true);
    return true;
}

void CSelProdPageArtList::WriteHeaderRow(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = 4;
    grid->SetTextPattern(7);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    grid->SetTextPatternProperty(TP_HALIGN, kAlAlignLeft);
    if (m_bShowArticleNumber) {
        grid->SetCellText(2, row, ArtText(kAlIdsArticle));
        grid->AddCellSpan(2, row, 2, 1);
    }
    if (m_bShowLocalNumber)
        grid->SetCellText(4, row, ArtText(kAlIdsLocal));
    grid->SetCellText(5, row, ArtText(kAlIdsDescription));
    grid->SetTextPatternProperty(TP_HALIGN, kAlAlignCentre);
    grid->SetCellText(6, row, ArtText(kAlIdsQuantity));
    if (Options().bPriceUsed) {
        grid->SetTextPatternProperty(TP_WORDWRAP, true);
        grid->SetCellText(7, row, PriceHeader(false));
        grid->SetCellText(8, row, PriceHeader(true));
    }
    grid->SetBorder(2, row, 8, row, true, 12, 1, 0);
    SSSetFreeze(grid, 0, 4);
}

void CSelProdPageArtList::WriteDescription(CSheetDescription* sheet, int row, const QString& text)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (m_bPrintMode) {
        grid->SetTextPatternProperty(TP_WORDWRAP, true);
        WriteCellText(sheet, 5, row, text, false);
        double w = 0, h = 0;
        SSGetMaxTextCellSize(grid, 5, row, &w, &h);
        double current = 0;
        SSGetRowHeight(grid, row, &current);
        if (h > current)
            SSSetRowHeight(grid, row, h);
        grid->SetTextPatternProperty(TP_WORDWRAP, false);
    } else {
        // One line on screen, cut to the cell.
        grid->SetTextPatternProperty(TP_ELLIPSIS, true);
        WriteCellText(sheet, 5, row, text, false);
        grid->SetTextPatternProperty(TP_ELLIPSIS, false);
    }
}

void CSelProdPageArtList::WritePrices(CSheetDescription* sheet, int row, double price, int quantity)
{
    if (!Options().bPriceUsed)
        return;
    WriteCellText(sheet, 7, row, PriceText(price, price), false);
    WriteCellText(sheet, 8, row, PriceText(price, price * quantity), false);
}

int CSelProdPageArtList::WriteGroupRows(CSheetDescription* sheet, int row, CArticleGroup* group)
{
    if (!group || group->GetCount() == 0)
        return row;
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool tender = IsTenderTextUsed();
    bool first = true;
    for (CArticleContainer* container = group->GetFirst(); container; container = group->GetNext()) {
        const CArticleInfo& main = container->GetMainArticle();
        StartDataRows(grid);
        grid->SetTextPatternProperty(TP_HALIGN, kAlAlignLeft);
        if (!main.IsAvailable() || main.IsDeleted())
            grid->SetTextPatternProperty(TP_TEXTCOLOR, kAlRed);
        if (m_bShowArticleNumber) {
            WriteCellText(sheet, 2, row, (first ? QString() : QStringLiteral("    ")) + main.GetArticleNumber(), false);
            grid->AddCellSpan(2, row, 2, 1);
        }
        if (tender && FindTenderArticle(main.GetArticleNumber()) != -1)
            grid->SetPictureFromResource(kAlTenderIcon, 1, row, 1, row, true);
        if (m_bShowLocalNumber)
            WriteCellText(sheet, 4, row, main.GetLocArtNum(), false);
        grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
        WriteDescription(sheet, row, main.GetDescription());
        WritePrices(sheet, row, main.GetPrice(), main.GetQuantity());
        grid->SetTextPatternProperty(TP_HALIGN, kAlAlignCentre);
        WriteCellText(sheet, 6, row, QString::number(main.GetQuantity()), false);
        grid->SetTextPatternProperty(TP_HALIGN, kAlAlignLeft);
        for (CArticleInfo* sub = container->GetFirstSubArticle(); sub; sub = container->GetNextSubArticle()) {
            ++row;
            if (m_bShowArticleNumber)
                WriteCellText(sheet, 3, row, sub->GetArticleNumber(), false);
            if (m_bShowLocalNumber)
                WriteCellText(sheet, 4, row, sub->GetLocArtNum(), false);
            WriteDescription(sheet, row, sub->GetDescription());
            WritePrices(sheet, row, sub->GetPrice(), sub->GetQuantity());
            if (sub->IsPartOfMain()) {
                grid->SetTextPatternProperty(TP_HALIGN, kAlAlignCentre);
                WriteCellText(sheet, 6, row, QString::number(sub->GetQuantity()), false);
                grid->SetTextPatternProperty(TP_HALIGN, kAlAlignLeft);
            }
        }
        row = SSGetMaxRows(grid) + 1;
        first = false;
    }
    return SSGetMaxRows(grid);
}

int CSelProdPageArtList::OnSheetCellClick(int col, int row)
{
    if (col != 1 || !IsTenderTextUsed() || !m_pSheet)
        return 0;
    const QString number = m_pSheet->GetSSheetPointer()->GetCellText(2, row).trimmed();
    CTender* tender = Tender();
    if (tender && FindTenderArticle(number) != -1) {
        QString text;
        tender->GetTenderText(number, text, true);
        CTenderDlg dialog(this);
        dialog.SetTexts(QString(), number, text);
        dialog.exec();
    }
    return 1;
}

void CSelProdPageArtList::OnCellClicked(CSheetDescription* sheet, int col, int row)
{
    if (OnSheetCellClick(col, row) == 0)
        CSelProdPageBase::OnCellClicked(sheet, col, row);
}

bool CSelProdPageArtList::eventFilter(QObject* watched, QEvent* event)
{
    // A press inside the page gives its grid the focus when the focus is elsewhere.
    if (watched == this && event->type() == QEvent::MouseButtonPress && m_pSheet && m_pSheet->GetSSheetPointer()) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != this && !isAncestorOf(focus)))
            m_pSheet->GetSSheetPointer()->setFocus();
    }
    return CSelProdPageBase::eventFilter(watched, event);
}
