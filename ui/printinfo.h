#pragma once
// What a print job tells the view it prints: CPrintInfo (the printer, preview or not, the page
// range, the page being laid out and whether the job goes on), the view's print hooks
// (IPrintView) that a job calls in their order, and IFormViewPrintNotification, through which a
// form view hands its hooks to another object.
//
// A job runs: OnPreparePrinting (false abandons it) → OnBeginPrinting → per page OnPrepareDC
// (which may end the job through m_bContinuePrinting) then OnPrint → OnEndPrinting; a preview
// ends with OnEndPrintPreview. Pages count from 1; a maximum of 0xFFFF stands for "not known".
// The device context of a hook is the painter open on the job's printer; it is null only for
// OnEndPrintPreview, which runs when the preview's pages are gone. GUI thread only.

#include <QPoint>
#include <QRect>

class QPainter;
class QPrinter;
class QWidget;

class CPrintInfo {
public:
    static constexpr int kUnknownMaxPage = 0xFFFF;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
    // The range the user chose (the whole document unless a range was given), within min..max.
    int GetFromPage() const;
    int GetToPage() const;
    void SetFromPage(int page) { m_nFromPage = page; }
    void SetToPage(int page) { m_nToPage = page; }

    QPrinter* m_pPrinter = nullptr; // not owned
    bool m_bPreview = false;
    bool m_bDirect = false;          // no print dialog
    bool m_bContinuePrinting = true;
    int m_nCurPage = 1;
    QRect m_rectDraw;                // the page's printable area, device units

private:
    int m_nMinPage = 1;
    int m_nMaxPage = kUnknownMaxPage;
    int m_nFromPage = 0; // 0: from the first page
    int m_nToPage = 0;   // 0: to the last page
};

// The standard preparation of a print job: in preview or for a direct job, true; else the print
// dialog on the job's printer with the info's page limits, true when the user prints (the range
// chosen goes to the info). False without a printer.
bool DoPreparePrinting(CPrintInfo* info);

class IPrintView {
public:
    virtual ~IPrintView() = default;
    virtual bool OnPreparePrinting(CPrintInfo* info) = 0;
    virtual void OnBeginPrinting(QPainter* dc, CPrintInfo* info) = 0;
    // Without a known page count only page 1 prints.
    virtual void OnPrepareDC(QPainter* dc, CPrintInfo* info);
    virtual void OnPrint(QPainter* dc, CPrintInfo* info) = 0;
    virtual void OnEndPrinting(QPainter* dc, CPrintInfo* info) = 0;
    // The preview closed; the base does nothing.
    virtual void OnEndPrintPreview(QPainter* dc, CPrintInfo* info, QPoint point, QWidget* preview);
};

// Implemented by a QObject (a form view watches it go); the hooks have the view hooks' arguments.
class IFormViewPrintNotification {
public:
    virtual ~IFormViewPrintNotification() = default;
    virtual bool OnPreparePrinting(CPrintInfo* info) = 0;
    virtual void OnBeginPrinting(QPainter* dc, CPrintInfo* info) = 0;
    virtual void OnPrint(QPainter* dc, CPrintInfo* info) = 0;
    virtual void OnEndPrinting(QPainter* dc, CPrintInfo* info) = 0;
    virtual void OnEndPrintPreview(QPainter* dc, CPrintInfo* info, QPoint point, QWidget* preview) = 0;
    virtual void OnRequestPrint() = 0;
};
