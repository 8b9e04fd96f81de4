/*
 * Works out the page range of a print job, prepares the job through the print dialog where one is
 * wanted, and supplies default view hooks.
 */
#include "ui/printinfo.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

int CPrintInfo::GetFromPage() const
{
    // With a minimum of 2, a from page of 0 or 1 gives 2.
    return std::max(m_nMinPage, m_nFromPage > 0 ? m_nFromPage : m_nMinPage);
}

int CPrintInfo::GetToPage() const
{
    return std::min(m_nMaxPage, m_nToPage > 0 ? m_nToPage : m_nMaxPage);
}

bool DoPreparePrinting(CPrintInfo* info)
{
    if (!info || !info->m_pPrinter)
        return false;
    if (info->m_bPreview || info->m_bDirect)
        return true;
    QPrintDialog dialog(info->m_pPrinter);
    dialog.setMinMax(info->GetMinPage(), info->GetMaxPage());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Any other choice in the dialog leaves the stored range as it was.
    if (info->m_pPrinter->printRange() == QPrinter::PageRange) {
        info->SetFromPage(info->m_pPrinter->fromPage());
        info->SetToPage(info->m_pPrinter->toPage());
    }
    return true;
}

// With an unknown maximum, page 1 goes on and page 2 ends the job. With a known one the flag is
// set to true on each call, so an override that ends the job must clear it after calling this.
void IPrintView::OnPrepareDC(QPainter*, CPrintInfo* info)
{
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != CPrintInfo::kUnknownMaxPage || info->m_nCurPage == 1;
}

void IPrintView::OnEndPrintPreview(QPainter*, CPrintInfo*, QPoint, QWidget*) {}
