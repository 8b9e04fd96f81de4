#pragma once
// CRScrollView: the base of the report views that draw their pages themselves. A scroll view
// (one device unit a pixel, 100 x 100 until the derived view sets its size) with a drawing set
// and the page protocol of a print job whose page count is open: the job's last page is 1000
// until the view, having drawn its last page, clears m_bMorePages; the next page asked for then
// ends the job (printing) or fixes the page count there (preview).
// For the length of a job the print font set is at printer size ("Comic Sans MS" 132 and 108,
// "Arial" 60, 66, 66 bold, in device units); after it the set keeps those faces at screen sizes
// and the scale is 100 again. On the new-document message (2818) the view binds its drawing set
// to the project's page setup. GUI thread only.

#include "reports/drawset.h"
#include "ui/printinfo.h"

#include <QAbstractScrollArea>
#include <QSize>

class CRScrollView : public QAbstractScrollArea, public CDrawSet, public IPrintView {
    Q_OBJECT
public:
    static constexpr int kJobLastPage = 1000;

    explicit CRScrollView(QWidget* parent = nullptr);
    ~CRScrollView() override;

    // Scroll sizes from the total size, the scale back to 100; the derived views set their own
    // sizes afterwards.
    virtual void OnInitialUpdate();
    // The page counters 0, then the standard preparation (the print dialog unless direct).
    bool OnPreparePrinting(CPrintInfo* info) override;
    // Print fonts at printer size, last page 1000, more pages, page 1.
    void OnBeginPrinting(QPainter* dc, CPrintInfo* info) override;
    // On a printer: without more pages the job's last page becomes the current one in preview and
    // 0xFFFF when printing; the job goes on while there are more pages.
    void OnPrepareDC(QPainter* dc, CPrintInfo* info) override;
    // The page: OnDraw on the printer's painter.
    void OnPrint(QPainter* dc, CPrintInfo* info) override;
    // Print fonts back to screen sizes, scale 100.
    void OnEndPrinting(QPainter* dc, CPrintInfo* info) override;
    // The print command on the application's printer: the print dialog, then the pages. False
    // when it did not print.
    virtual bool FilePrint();

    // Draws the view (the screen, or a page of a job); the base draws nothing.
    virtual void OnDraw(QPainter* dc) { (void)dc; }

    QSize GetTotalSize() const { return m_TotalSize; }
    void SetTotalSize(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetPrintFonts(const int (&heights)[kFontCount], const int (&weights)[kFontCount]);
    void UpdateScrollRanges();

    QSize m_TotalSize{100, 100};
};
