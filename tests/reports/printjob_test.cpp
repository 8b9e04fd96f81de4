// Print jobs over the view bases: the page protocol of a report view, its print fonts, page
// ranges, and the form view that hands its hooks to a print notification.

#include "reports_support.h"

#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "ui/dialogext.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// Runs CPrintJob over small report views and checks which pages are drawn, in which fonts and
// through which hooks. Tests of finished output call Print and read the PDF back; preview tests
// call RunPreviewPass with a painter and a CPrintInfo filled in by hand. SetUp puts one text into
// the page setup, and the tests that count it on the pages bind their view to the project first.
// The form view tests let a notification do the printing, and the last two, outside the fixture,
// look at background brushes without printing.
class PrintJobTest : public ReportProjectTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line already uses the inherited page setup.
        ReportProjectTest::SetUp();
        m_pPageSetup->SetText(1, QStringLiteral("Substation north"));
    }
    void Bind(CDrawSet& view) { view.BindToProject(&m_Project); }
};

TEST_F(PrintJobTest, PrintingEndsWhereTheViewClearsMorePages)
{
    PdfPrinter pdf;
    PagedReportView view(3);
    Bind(view);
    ASSERT_TRUE(CPrintJob(&view).Print(&pdf.Printer(), true));
    EXPECT_EQ(view.Printed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pdf.Pages(), 3);
    // The page setup's text is drawn once on each page, so its count has to match the page count.
    EXPECT_EQ(pdf.Text().count(QStringLiteral("Substation north")), 3);
}

TEST_F(PrintJobTest, JobThatNeverEndsStopsAtItsLastPageOfThousand)
{
    // Previewed: the preview's pages are recorded, not written out.
    PagedReportView view(0, true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewWidget preview(&printer);
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bPreview = true;
    int pages = 0;
    // Connected before updatePreview, which emits paintRequested and returns after the handler has
    // run; pages is therefore set when it is read below.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
        QPainter dc(p);
        pages = CPrintJob(&view).RunPreviewPass(&dc, &info);
    });
    preview.updatePreview();
    EXPECT_EQ(pages, CRScrollView::kJobLastPage);
    EXPECT_EQ(preview.pageCount(), 1000);
    ASSERT_EQ(view.Printed.size(), 1000u);
    EXPECT_EQ(view.Printed.back(), 1000);
}

// Calls the begin and prepare hooks directly, once as preview and once as print, to compare what
// each leaves as the last page number.
TEST_F(PrintJobTest, PageAskedForAfterTheLastFixesTheCountInPreviewOnly)
{
    PdfPrinter pdf;
    QPainter dc(&pdf.Printer());
    PagedReportView view(3);
    for (bool preview : {true, false}) {
        CPrintInfo info;
        info.m_pPrinter = &pdf.Printer();
        info.m_bPreview = preview;
        view.OnBeginPrinting(&dc, &info);
        EXPECT_EQ(info.GetMaxPage(), 1000);
        // This is how a view says it has no further page; the next OnPrepareDC turns it into the
        // end of the job.
        view.m_bMorePages = false;
        info.m_nCurPage = 5;
        view.OnPrepareDC(&dc, &info);
        EXPECT_FALSE(info.m_bContinuePrinting);
        // In preview the page asked for becomes the last one, here 5; in a real print the upper
        // limit is 0xFFFF instead.
        EXPECT_EQ(info.GetMaxPage(), preview ? 5 : 0xFFFF);
    }
    // A preview pass counts the pages the view drew before the one that ended it.
    CPrintInfo info;
    info.m_pPrinter = &pdf.Printer();
    info.m_bPreview = true;
    view.Printed.clear();
    // Pages 1 to 3 are drawn, then page 4 is asked for and ends the pass: the result is 3, but the
    // maximum page is 4. The pass also has to undo the m_bMorePages = false left by the loop, or
    // it would draw nothing.
    EXPECT_EQ(CPrintJob(&view).RunPreviewPass(&dc, &info), 3);
    EXPECT_EQ(info.GetMaxPage(), 4);
    EXPECT_EQ(view.Printed, (std::vector<int>{1, 2, 3}));
}

TEST_F(PrintJobTest, PrintFontsAreAtPrinterSizeForTheJobOnly)
{
    PdfPrinter pdf;
    PagedReportView view(1);
    // Leftover values, so that the zeros and the 100 expected below can only come from the job's
    // own reset.
    view.m_iPageCounter2 = view.m_iPageCounter3 = 7;
    view.m_iScale = 250;
    ASSERT_TRUE(CPrintJob(&view).Print(&pdf.Printer(), true));
    EXPECT_EQ(view.m_iPageCounter2, 0);
    EXPECT_EQ(view.m_iPageCounter3, 0);
    EXPECT_EQ(view.m_iScale, 100);
    EXPECT_EQ(view.FontsDuringJob.family(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(view.FontsDuringJob.pixelSize(), 132);
    // The during sizes are six times the after sizes, for example 22 * 6 = 132 and 11 * 6 = 66;
    // index i is the font's number in the set.
    const struct {
        const char* face;
        int during;
        int after;
        int weightAfter;
    } fonts[] = {{"Comic Sans MS", 132, 22, 700}, {"Comic Sans MS", 108, 18, 400}, {"Arial", 60, 10, 400},
                 {"Arial", 66, 11, 400}, {"Arial", 66, 11, 900}};
    for (int i = 0; i < CDrawSet::kFontCount; ++i) {
        EXPECT_EQ(view.m_arPrintFonts[i].family(), QLatin1String(fonts[i].face)) << i;
        EXPECT_EQ(view.m_arPrintFonts[i].pixelSize(), fonts[i].after) << i;
        EXPECT_EQ(int(view.m_arPrintFonts[i].weight()), fonts[i].weightAfter) << i;
        // The screen set never changes.
        EXPECT_NE(view.m_arScreenFonts[i].family(), QStringLiteral("Comic Sans MS")) << i;
    }
    // During the job: the print set at printer size.
    CPrintInfo info;
    QPainter dc(&pdf.Printer());
    // Begin is called without its end, which holds the view in the state of a running job while
    // the fonts are read.
    view.OnBeginPrinting(&dc, &info);
    for (int i = 0; i < CDrawSet::kFontCount; ++i)
        EXPECT_EQ(view.Font(&dc, i).pixelSize(), fonts[i].during) << i;
    EXPECT_EQ(view.m_iCurrentPage, 1);
    // The job above ended with this flag cleared, so a new begin must set it again.
    EXPECT_TRUE(view.m_bMorePages);
}

TEST_F(PrintJobTest, PageRangePrintsThoseOfTheViewsPages)
{
    PdfPrinter pdf;
    pdf.Printer().setPrintRange(QPrinter::PageRange);
    // Pages 2 and 3 out of five: page 1 is not even handed to the view's printing, so Printed
    // starts at 2.
    pdf.Printer().setFromTo(2, 3);
    PagedReportView view(5);
    Bind(view);
    ASSERT_TRUE(CPrintJob(&view).Print(&pdf.Printer(), true));
    EXPECT_EQ(view.Printed, (std::vector<int>{2, 3}));
    const QString text = pdf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Body of page 2"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Body of page 1")));
    EXPECT_EQ(text.count(QStringLiteral("Substation north")), 2);
}

TEST_F(PrintJobTest, FormViewHandsTheFourHooksToItsNotification)
{
    PagedReportView report(2);
    Bind(report);
    ForwardingNotification notification(&report);
    CFormViewEx form(0);
    form.SetPrintNotification(&notification);
    form.SetPrintNotification(nullptr); // ignored: the notification stays
    PdfPrinter pdf;
    ASSERT_TRUE(CPrintJob(&form).Print(&pdf.Printer(), true));
    // One call to prepare, begin and end, and one print for each of the report's two pages.
    EXPECT_EQ(notification.Calls, (QStringList{"prepare", "begin", "print", "print", "end"}));
    EXPECT_EQ(pdf.Pages(), 2);
    form.RequestPrint();
    EXPECT_EQ(notification.Calls.last(), QStringLiteral("request"));
}

TEST_F(PrintJobTest, FormViewWithoutLivingNotificationNeverPrints)
{
    PdfPrinter pdf;
    CFormViewEx form(0);
    EXPECT_FALSE(CPrintJob(&form).Print(&pdf.Printer(), true));
    PagedReportView report(1);
    // On the heap, so that its life can end in the middle of the test while the form still lives.
    auto* notification = new ForwardingNotification(&report);
    form.SetPrintNotification(notification);
    ASSERT_EQ(form.GetPrintNotification(), notification);
    // Its owner closes it: the view must not reach it any more.
    delete notification;
    EXPECT_EQ(form.GetPrintNotification(), nullptr);
    EXPECT_FALSE(CPrintJob(&form).Print(&pdf.Printer(), true));
    CPrintInfo info;
    // The hooks are called directly, with a null painter: without a notification they have to
    // return before using it.
    form.OnPrint(nullptr, &info);
    form.OnEndPrintPreview(nullptr, &info, QPoint(), nullptr);
    form.RequestPrint();
    EXPECT_TRUE(report.Printed.empty());
    EXPECT_FALSE(QFileInfo::exists(pdf.Path()));
}

TEST_F(PrintJobTest, NewDocumentBindsTheReportViewToTheProjectsPageSetup)
{
    CDataBase* before = GetProjectDatabase();
    SetProjectDatabase(&m_Project);
    PagedReportView view;
    view.m_iScale = 398;
    SendWindowMessage(&view, WM_USER_NEWDOCUMENT);
    // Restored before the checks, so the view must have taken its project while it handled the
    // message.
    SetProjectDatabase(before);
    EXPECT_EQ(view.GetPageSetup(), m_pPageSetup);
    EXPECT_EQ(view.m_pTADS, &m_Project);
    EXPECT_EQ(view.m_iScale, 100);
}

TEST_F(PrintJobTest, PrintCommandAsksThePrintDialogFirst)
{
    PagedReportView view(1);
    // The user cancels the print dialog: nothing is printed.
    bool asked = false;
    // Queued before FilePrint because that call blocks in the dialog; the dialog's own event loop
    // then runs the timer.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    EXPECT_FALSE(view.FilePrint());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(view.Printed.empty());
}

TEST(FormViewEx, BrushShowsThroughPlainControlsOnly)
{
    CFormViewEx form(0);
    auto* label = new QLabel(QStringLiteral("Flow"), form.viewport());
    auto* button = new QPushButton(QStringLiteral("Apply"), form.viewport());
    auto* slider = new QSlider(form.viewport());
    auto* lower = new QLabel(QStringLiteral("lower case"), form.viewport());
    // Same widget type as the first label, but the class name is now spelled in lower case; it
    // gets no brush, so the comparison is case-sensitive.
    lower->setProperty("windowClass", QStringLiteral("static"));
    auto* edit = new QLineEdit(form.viewport());
    form.SetBackgroundColor(0x00FF00);
    ASSERT_NE(form.BackgroundBrush(), nullptr);
    const struct {
        QWidget* control;
        const char* cls;
        bool takes;
    } controls[] = {{label, "Static", true},   {button, "Button", true},  {slider, "msctls_trackbar32", true},
                    {lower, "static", false},  {edit, "QLineEdit", false}};
    for (const auto& c : controls) {
        EXPECT_EQ(ControlClassName(c.control), QLatin1String(c.cls));
        EXPECT_EQ(form.OnCtlColor(c.control), c.takes) << c.cls;
        // Checked both ways: a control that takes the brush turns green, and one that is refused
        // must not.
        EXPECT_EQ(c.control->palette().color(QPalette::Window) == QColor(0, 255, 0), c.takes) << c.cls;
    }
    // No colour, no brush: every control keeps its own.
    form.SetBackgroundColor(-1);
    EXPECT_EQ(form.BackgroundBrush(), nullptr);
    EXPECT_FALSE(form.OnCtlColor(label));
}

TEST(FormViewEx, LookChangeRemakesTheBrushOfAViewNotShown)
{
    // The dialog colour is shared beyond this form, so it is kept here and put back at the end.
    const QColor before = DialogBackgroundColor();
    CFormViewEx form(0);
    ASSERT_FALSE(form.isVisible());
    form.OnInitialUpdate();
    ASSERT_NE(form.BackgroundBrush(), nullptr);
    // The view keeps colours as 8-bit channels; a look set earlier may carry finer ones.
    EXPECT_EQ(form.BackgroundBrush()->color().rgb(), before.rgb());
    SetDialogBackgroundColor(QColor(10, 20, 30));
    form.SetBackColor(216);
    EXPECT_EQ(form.GetApplicationLook(), 216);
    ASSERT_NE(form.BackgroundBrush(), nullptr);
    EXPECT_EQ(form.BackgroundBrush()->color(), QColor(10, 20, 30));
    // Red sits in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, which gives 0x1E140A.
    EXPECT_EQ(form.GetBackgroundColor(), 0x1E140A);
    SetDialogBackgroundColor(before);
}

} // namespace
