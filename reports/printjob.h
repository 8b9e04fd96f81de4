#pragma once
// CPrintJob: the program's print loop over a view's print hooks (ui/printinfo.h). Printing
// prepares the job (print dialog unless direct), opens the printer, begins, lays out and prints
// the pages of the chosen range one by one while the view lets the job go on, and ends. A preview
// pass runs the same loop on the preview's printer from page 1; Qt's preview takes every page of
// a pass at once, so a pass counts the pages the view lets it draw. A view ends a job whose page
// count is open by clearing the continue flag in OnPrepareDC, or by setting the last page to the
// page it is printing.
// A job that cannot open its printer ends before OnBeginPrinting and reports false. GUI thread
// only.

class CPrintInfo;
class IPrintView;
class QPainter;
class QPrinter;

class CPrintJob {
public:
    explicit CPrintJob(IPrintView* view) : m_pView(view) {}

    // The print command on the printer; direct skips the print dialog. A page range set on the
    // printer is the job's range. False when the view or the user refused the job, or the printer
    // could not be opened or take another page.
    bool Print(QPrinter* printer, bool direct);
    // One preview pass on the painter open on the preview's printer: begin, the pages, end. The
    // info must have been prepared (m_bPreview set). Returns the number of pages drawn.
    int RunPreviewPass(QPainter* dc, CPrintInfo* info);

private:
    // The page loop from the info's first page to its last, read anew before each page; the
    // number of pages drawn, -1 when the printer refused a new page.
    int RunPages(QPainter* dc, QPrinter* printer, CPrintInfo* info);

    IPrintView* m_pView;
};

// The application's printer: the printer and the settings the user chose last (one for the
// program, made on first use).
QPrinter* ApplicationPrinter();
