// The print preview window: its texts from the text table, the one/two-page button, and a preview
// run as a user runs it, printed from the preview to a PDF file.

#include "reports_support.h"

#include "reports/mypreviewviewex.h"
#include "reports/registerreports.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using Preview = CMyPreviewViewEx;

// The open preview windows.
QList<Preview*> OpenPreviews()
{
    // StartPrintPreview returns only success or failure, so the window is looked up among the
    // top-level widgets. The test for visibility leaves out a window that is closed but not yet
    // deleted.
    QList<Preview*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<Preview*>(w); p && p->isVisible())
            found << p;
    return found;
}

// Holds a report of three pages, the form that starts the preview and a printer that writes to a
// PDF file. The tests connect the report to the form with a notification where they need a running
// preview.
class PreviewTest : public ReportProjectTest {
protected:
    void SetUp() override
    {
        ReportProjectTest::SetUp();
        RegisterReportsLibrary();
        // This text is printed on every page, so counting it in the PDF counts the pages that
        // carry it.
        m_pPageSetup->SetText(1, QStringLiteral("Pump station east"));
        m_Report.BindToProject(&m_Project);
    }
    void TearDown() override
    {
        // Open previews are closed first, while the form and the printer they work with still
        // exist.
        for (Preview* p : OpenPreviews())
            p->close();
        // Closing leaves the deletion to a posted event, which has to be delivered by hand because
        // no event loop runs here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The starter belongs to the program's start-up, not to the tests.
        SetPrintPreviewStarter(nullptr);
    }

    PagedReportView m_Report{3};
    CFormViewEx m_Form{0};
    PdfPrinter m_Pdf;
};

TEST_F(PreviewTest, ButtonsAndIndicatorsTakeTheirTextsFromTheTextTable)
{
    // The window is built directly and never started, so its texts must be complete after
    // construction.
    Preview preview(&m_Form, &m_Pdf.Printer());
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Print Preview"));
    const struct {
        int id;
        const char* text;
        const char* description;
        const char* tip;
    } buttons[] = {
        {Preview::ID_PREVIEW_PRINT, "Print", "Print document", "Print"},
        {Preview::ID_PREVIEW_ZOOMIN, "Zoom &In", "Zoom in", "Zoom In"},
        {Preview::ID_PREVIEW_ZOOMOUT, "Zoom &Out", "Zoom out", "Zoom Out"},
        {Preview::ID_PREVIEW_NUMPAGE, "&Two Pages", "Toggle the display to one/two pages", "One/Two Pages"},
        {Preview::ID_PREVIEW_NEXT, "&Next Page", "Next page", "Next Page"},
        {Preview::ID_PREVIEW_PREV, "Pre&vious Page", "Previous page", "Previous Page"},
        {Preview::ID_PREVIEW_CLOSE, "&Close", "Close print preview", "Close"},
    };
    for (const auto& b : buttons) {
        QAction* action = preview.GetButton(b.id);
        ASSERT_NE(action, nullptr) << b.id;
        EXPECT_EQ(action->text(), QString::fromUtf8(b.text)) << b.id;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(b.description)) << b.id;
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(b.tip)) << b.id;
        EXPECT_FALSE(action->icon().isNull()) << b.id;
    }
    // An id that belongs to none of the buttons gives null.
    EXPECT_EQ(preview.GetButton(57607), nullptr);
    const char* indicators[] = {"CAP", "NUM", "SCRL"};
    // Panes are counted from 1 and the array from 0, hence pane - 1.
    for (int pane = 1; pane <= 3; ++pane) {
        ASSERT_NE(preview.GetIndicator(pane), nullptr);
        EXPECT_EQ(preview.GetIndicator(pane)->text(), QLatin1String(indicators[pane - 1]));
        EXPECT_GE(preview.GetIndicator(pane)->minimumWidth(), 30);
    }
}

TEST_F(PreviewTest, PromptWithoutLineBreakSetsOnlyTheTooltip)
{
    // The text has no line break, so all of it becomes the tooltip and the status tip set below
    // must survive.
    m_Services.SetLocalizedString(99001, QStringLiteral("Only a tip"));
    QAction action(QStringLiteral("Label"));
    action.setStatusTip(QStringLiteral("kept"));
    Preview::ApplyCommandPrompt(&action, 99001);
    EXPECT_EQ(action.toolTip(), QStringLiteral("Only a tip"));
    EXPECT_EQ(action.statusTip(), QStringLiteral("kept"));
    // This text has both parts: what stands before the line break becomes the status tip, what
    // follows it the tooltip.
    Preview::ApplyCommandPrompt(&action, 23298);
    EXPECT_EQ(action.statusTip(), QStringLiteral("Close print preview"));
    EXPECT_EQ(action.toolTip(), QStringLiteral("Close"));
}

TEST_F(PreviewTest, PageButtonChangesLabelImageAndKeyTipTogetherOnARealChangeOnly)
{
    Preview preview(&m_Form, &m_Pdf.Printer());
    QAction* button = preview.GetButton(Preview::ID_PREVIEW_NUMPAGE);
    ASSERT_NE(button, nullptr);
    QSignalSpy changes(button, &QAction::changed);
    // Label and key tip name the state a click leads to, while the image constant goes with the
    // state shown. One page on display therefore offers Two Pages with key 2.
    const struct {
        int pages;
        const char* text;
        int image;
        const char* keyTip;
    } states[] = {{1, "&Two Pages", Preview::kImageOnePage, "2"}, {2, "&One Page", Preview::kImageTwoPages, "1"},
                  {1, "&Two Pages", Preview::kImageOnePage, "2"}};
    for (size_t i = 0; i < std::size(states); ++i) {
        // The first entry is the state after construction; each later one is reached by a single
        // press of the button.
        if (i > 0) {
            ASSERT_TRUE(preview.OnCommand(Preview::ID_PREVIEW_NUMPAGE));
        }
        EXPECT_EQ(preview.GetPagesShown(), states[i].pages);
        EXPECT_EQ(button->text(), QLatin1String(states[i].text));
        EXPECT_EQ(preview.GetButtonImage(Preview::ID_PREVIEW_NUMPAGE), states[i].image);
        EXPECT_EQ(preview.GetButtonKeyTip(Preview::ID_PREVIEW_NUMPAGE), QLatin1String(states[i].keyTip));
        // Signals from the press itself are dropped, so the count covers only the update that
        // follows.
        changes.clear();
        EXPECT_FALSE(preview.OnUpdateNumPageChange());
        EXPECT_EQ(changes.count(), 0) << "an update in the same state changed the button";
    }
}

TEST_F(PreviewTest, PreviewThatCannotStartLeavesTheViewAsItWas)
{
    // No notification: the view refuses the job.
    EXPECT_FALSE(m_Form.StartPrintPreview());
    EXPECT_EQ(m_Services.Asked, std::vector<int>{CFormViewEx::kIdsCommandFailed});
    EXPECT_TRUE(OpenPreviews().isEmpty());
    // No preview window in the program.
    SetPrintPreviewStarter(nullptr);
    ForwardingNotification notification(&m_Report);
    m_Form.SetPrintNotification(&notification);
    EXPECT_FALSE(m_Form.StartPrintPreview());
    // The second failure adds one more message. The notification received no call at all, so a
    // missing starter is noticed before the report is asked to prepare anything.
    EXPECT_EQ(m_Services.Asked.size(), 2u);
    EXPECT_TRUE(notification.Calls.isEmpty());
}

TEST_F(PreviewTest, UserPreviewsTogglesPagesAndPrintsToPdf)
{
    ForwardingNotification notification(&m_Report);
    // The print button would otherwise need a real printer; this sends its job to the PDF file.
    notification.PrintTo = &m_Pdf.Printer();
    m_Form.SetPrintNotification(&notification);
    ASSERT_TRUE(m_Form.StartPrintPreview());
    ASSERT_EQ(OpenPreviews().size(), 1);
    Preview* preview = OpenPreviews().front();
    // The preview needs its events handled before its pages can be counted.
    QApplication::processEvents();
    // The report's job ended on page 3: three pages to look at.
    SetProjectName(QStringLiteral("Boiler house 2"));
    SetProjectDatabase(&m_Project);
    EXPECT_EQ(preview->GetPreviewWidget()->pageCount(), 3);
    EXPECT_EQ(preview->GetPageCount(), 3);
    // The preview asked for each page once and in order, and stopped at the end of the job.
    EXPECT_EQ(m_Report.Printed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(m_Services.Asked.empty());

    ASSERT_TRUE(preview->OnCommand(Preview::ID_PREVIEW_NUMPAGE));
    EXPECT_EQ(preview->GetPagesShown(), 2);
    EXPECT_EQ(preview->GetButton(Preview::ID_PREVIEW_NUMPAGE)->text(), QStringLiteral("&One Page"));
    ASSERT_TRUE(preview->OnCommand(Preview::ID_PREVIEW_NEXT));

    preview->GetButton(Preview::ID_PREVIEW_PRINT)->trigger();
    // Without a finished print job there would be no file to read, so the test stops here on
    // failure.
    ASSERT_TRUE(notification.Printed);
    const QString text = m_Pdf.Text();
    // Once on each page: all three are printed, although the preview shows two at a time and has
    // moved on.
    EXPECT_EQ(text.count(QStringLiteral("Pump station east")), 3) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Body of page 3")));
    EXPECT_EQ(m_Pdf.Pages(), 3);
    // The PDF carries the project's name as its title.
    EXPECT_EQ(m_Pdf.Title(), QStringLiteral("Boiler house 2"));
    // The project must not stay current after the test, since the fixture destroys it.
    SetProjectDatabase(nullptr);

    preview->GetButton(Preview::ID_PREVIEW_CLOSE)->trigger();
    // Carries out the deletion posted by the close, so that the window is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OpenPreviews().isEmpty());
    // Preparing is the first call and ending the preview the last, with the print job started from
    // the window in between.
    EXPECT_EQ(notification.Calls.last(), QStringLiteral("endpreview"));
    EXPECT_EQ(notification.Calls.front(), QStringLiteral("prepare"));
}

// Next and Previous page are offered only where there is such a page, as the user walks the pages.
TEST_F(PreviewTest, PageButtonsAreDisabledWhereThereIsNoSuchPage)
{
    ForwardingNotification notification(&m_Report);
    m_Form.SetPrintNotification(&notification);
    ASSERT_TRUE(m_Form.StartPrintPreview());
    ASSERT_EQ(OpenPreviews().size(), 1);
    Preview* preview = OpenPreviews().front();
    QApplication::processEvents();
    ASSERT_EQ(preview->GetPreviewWidget()->pageCount(), 3);
    // Finds the visible tool button that belongs to a command, or null. The test clicks the widget
    // and does not trigger the action, so the click passes through the enabled state as a user's
    // would.
    const auto button = [preview](int id) -> QToolButton* {
        QAction* action = preview->GetButton(id);
        for (QToolBar* bar : preview->findChildren<QToolBar*>())
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action)); b && b->isVisible())
                return b;
        return nullptr;
    };
    QToolButton* next = button(Preview::ID_PREVIEW_NEXT);
    QToolButton* prev = button(Preview::ID_PREVIEW_PREV);
    ASSERT_TRUE(next && prev);
    // The first step only checks the starting page. The fourth clicks Next on page 3, where the
    // button is disabled, and the page must stay 3.
    const struct {
        QToolButton* click;
        int page;
        bool nextEnabled, prevEnabled;
    } steps[] = {{nullptr, 1, true, false}, {next, 2, true, true}, {next, 3, false, true},
                 {next, 3, false, true},    {prev, 2, true, true}, {prev, 1, true, false}};
    for (const auto& s : steps) {
        if (s.click)
            QTest::mouseClick(s.click, Qt::LeftButton);
        // The page change and the new button states are read only after the events of the click
        // have been handled.
        QApplication::processEvents();
        EXPECT_EQ(preview->GetPreviewWidget()->currentPage(), s.page);
        EXPECT_EQ(next->isEnabled(), s.nextEnabled) << s.page;
        EXPECT_EQ(prev->isEnabled(), s.prevEnabled) << s.page;
    }
}

} // namespace
