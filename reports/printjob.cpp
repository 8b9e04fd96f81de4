#include "reports/printjob.h"

#include "core/database.h"
#include "project/persistdata.h"
#include "ui/printinfo.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

bool CPrintJob::Print(QPrinter* printer, bool direct)
{
    if (!m_pView || !printer)
        return false;
    CPrintInfo info;
    info.m_pPrinter = printer;
    info.m_bDirect = direct;
    if (printer->printRange() == QPrinter::PageRange) {
        info.SetFromPage(printer->fromPage());
        info.SetToPage(printer->toPage());
    }
    if (!m_pView->OnPreparePrinting(&info))
        return false;
    // The job's name is the title of a PDF written through the print dialog.
    if (const QString name = ProjectNameOf(GetProjectDatabase()); !name.isEmpty())
        printer->setDocName(name);
    QPainter dc;
    if (!dc.begin(printer))
        return false;
    m_pView->OnBeginPrinting(&dc, &info);
    const int pages = RunPages(&dc, printer, &info);
    m_pView->OnEndPrinting(&dc, &info);
    return dc.end() && pages >= 0;
}

int CPrintJob::RunPreviewPass(QPainter* dc, CPrintInfo* info)
{
    if (!m_pView || !dc || !dc->isActive() || !info)
        return 0;
    auto* printer = dc->device()->devType() == QInternal::Printer ? static_cast<QPrinter*>(dc->device()) : nullptr;
    info->m_bContinuePrinting = true;
    m_pView->OnBeginPrinting(dc, info);
    const int pages = RunPages(dc, printer, info);
    m_pView->OnEndPrinting(dc, info);
    return std::max(0, pages);
}

int CPrintJob::RunPages(QPainter* dc, QPrinter* printer, CPrintInfo* info)
{
    // The last page is read before every page: a view ends an open count through the continue
    // flag of OnPrepareDC, or by making the page it prints the last one.
    const QRect area(0, 0, dc->device()->width(), dc->device()->height());
    int drawn = 0;
    for (int page = info->GetFromPage(); page <= info->GetToPage(); ++page) {
        info->m_nCurPage = page;
        info->m_rectDraw = area;
        m_pView->OnPrepareDC(dc, info);
        if (!info->m_bContinuePrinting)
            break;
        if (drawn > 0 && printer && !printer->newPage())
            return -1;
        m_pView->OnPrint(dc, info);
        ++drawn;
    }
    return drawn;
}

QPrinter* ApplicationPrinter()
{
    // Made once and kept to the end of the process: a printer outliving the application object
    // would be torn down after the platform it belongs to.
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return printer;
}
