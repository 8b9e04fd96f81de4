// The frame of a printed page: header with its logo, footer with its logo and page number, and
// the information line, drawn from the project's page setup.

#include "reports_support.h"

#include <QDate>
#include <QLocale>

namespace {

// Slot numbers of the page setup: header and footer each have one set of text, font, colour and
// margin for a first page that differs and one for the other pages.
constexpr int kFirstHeader = 0, kOtherHeader = 1, kFirstFooter = 2, kOtherFooter = 3;

// Paints the parts of a page into an image and counts pixels in chosen regions to tell what was
// painted and where. The parts share the set's page rectangle: the header moves its top down and
// the footer moves its bottom up, and what lies between is left for the body. Tests that draw
// several pages therefore clear the image and, for the footer, reset the bottom first.
class PageFrameTest : public ReportProjectTest {
protected:
    // An A4 page at 300 dpi with the set's metrics for it.
    void SetUp() override
    {
        ReportProjectTest::SetUp();
        m_Page = PageImage(2480, 3508, 300);
        // The painter must be active on the image before the metrics are taken, since they depend
        // on its device; 2480 × 3508 dots at 300 dpi are 210 × 297 mm.
        m_Dc.begin(&m_Page);
        m_Set.InitPageMetrics(&m_Dc);
    }
    void TearDown() override { m_Dc.end(); }

    // The colour has red in its lowest byte: 0x0000C8 is red 200 and 0xC80000 is blue 200. The
    // margin is in metres; alignment 0 puts the text at the left and 2 at the right.
    void SetSlot(int slot, const QString& text, int alignment, int colorref, double margin = 0.01)
    {
        m_pPageSetup->SetText(slot, text);
        m_pPageSetup->SetAlignment(slot, alignment);
        m_pPageSetup->SetFontColor(slot, colorref);
        m_pPageSetup->SetMargin(slot, margin);
        LogFont_struct font;
        font.lfHeight = 14;
        font.lfWeight = 700;
        m_pPageSetup->SetFont(slot, font);
    }

    // Sets only the date and project entries; the others keep what the page setup holds.
    void SetInfo(bool date, bool project)
    {
        m_pPageSetup->m_arInfo[0] = date ? 1 : 0;
        m_pPageSetup->m_arInfo[3] = project ? 1 : 0;
    }

    // Pixels of the region near the colour.
    int ColourIn(const QRect& region, const QColor& colour) const
    {
        int n = 0;
        // Clipped to the image, as reading a pixel outside it gives no valid colour. The three
        // channel differences are added and must stay below 60: (220, 20, 15) is 55 away from
        // (200, 0, 0) and still counts, which takes in some of the blended edges of letters.
        const QRect r = region.intersected(m_Page.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = m_Page.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) < 60)
                    ++n;
            }
        return n;
    }

    int Left() const { return m_Set.m_rcPage.left; }
    int Middle() const { return (m_Set.m_rcPage.left + m_Set.m_rcPage.right) / 2; }

    // Declared before the painter, so it is destroyed after it: a painter must not outlive the
    // image it paints on.
    QImage m_Page;
    QPainter m_Dc;
};

// The first-page set applies only when the option is on and the page is 1; page 1 with the option
// off and page 2 with it on both take the other set. Different colours, sides and logo settings
// show which one was used.
TEST_F(PageFrameTest, FirstPageDifferentChoosesTheFirstPageSetOnPageOneOnly)
{
    const QColor red(200, 0, 0), blue(0, 0, 200), logoOrange(235, 140, 30);
    SetSlot(kFirstHeader, QStringLiteral("FIRST PAGE HEADER"), 2, 0x0000C8, 0.02);
    SetSlot(kOtherHeader, QStringLiteral("OTHER PAGES"), 0, 0xC80000, 0.01);
    m_pPageSetup->SetFirstPageLogo(false);
    m_pPageSetup->SetLogo(true);
    // Only measures, so the same rectangle serves the case without a logo, where it must hold no
    // logo colour.
    const QRect logo = m_Set.DrawHeaderLogo(&m_Dc, false);
    const struct {
        bool firstDifferent;
        int page;
        bool firstSet;
    } cases[] = {{true, 1, true}, {false, 1, false}, {true, 2, false}};
    for (const auto& c : cases) {
        m_Page.fill(Qt::white);
        m_pPageSetup->SetFirstPageDifferent(c.firstDifferent);
        const int top = m_Set.DrawHeader(&m_Dc, Left(), 0, c.page, true);
        EXPECT_EQ(m_Set.m_rcPage.top, top);
        const QRect textBand(0, 0, m_Page.width(), top);
        if (c.firstSet) {
            // Its margin (0.02 m: 57 points at scale 199), no logo, red text at the right.
            EXPECT_GT(top, 57 * m_Set.m_iScale / 100) << c.page;
            EXPECT_LT(top, logo.bottom()) << c.page;
            EXPECT_EQ(ColourIn(logo, logoOrange), 0) << c.page;
            EXPECT_GT(ColourIn(QRect(Middle(), 0, Middle(), top), red), 0) << c.page;
            EXPECT_EQ(ColourIn(QRect(0, 0, Middle(), top), red), 0) << c.page;
            EXPECT_EQ(ColourIn(textBand, blue), 0) << c.page;
        } else {
            // Below the logo, blue text at the left.
            EXPECT_GT(ColourIn(logo, logoOrange), 0) << c.page;
            EXPECT_GT(top, logo.bottom() + m_Set.DesignToDevice(m_Set.m_iIndent)) << c.page;
            EXPECT_GT(ColourIn(QRect(Left(), logo.bottom(), Middle() - Left(), top - logo.bottom()), blue), 0) << c.page;
            EXPECT_EQ(ColourIn(textBand, red), 0) << c.page;
        }
    }
}

// Without text the header still takes its margin: 28 points at scale 199 are 55 dots, so a top of
// 100 becomes 155. With a logo, the top instead lies 20 design units below the logo's bottom edge.
TEST_F(PageFrameTest, EmptyHeaderTextStillMovesTheTopByTheMarginAndTheLogo)
{
    SetSlot(kOtherHeader, QString(), 0, 0);
    m_pPageSetup->SetLogo(false);
    const int margin = 28 * m_Set.m_iScale / 100; // 0.01 m: 28 points
    EXPECT_EQ(m_Set.DrawHeader(&m_Dc, Left(), 100, 2, true), 100 + margin);
    EXPECT_EQ(InkIn(m_Page, m_Page.rect()), 0);

    m_pPageSetup->SetLogo(true);
    const QRect logo = m_Set.DrawHeaderLogo(&m_Dc, false);
    EXPECT_EQ(m_Set.DrawHeader(&m_Dc, Left(), 0, 2, false), logo.y() + logo.height() + m_Set.DesignToDevice(20));
    EXPECT_EQ(InkIn(m_Page, m_Page.rect()), 0) << "measuring painted";
}

TEST_F(PageFrameTest, HeaderMarginIsTakenInPoints)
{
    SetSlot(kOtherHeader, QString(), 0, 0);
    m_pPageSetup->SetLogo(false);
    // At scale 100 one point is one device unit, so the expected values are plain points, rounded
    // to the nearest: 0.025 m is 70.87 points and gives 71, 0.001 m is 2.83 and gives 3.
    m_Set.m_iScale = 100;
    const struct {
        double metres;
        int points;
    } margins[] = {{0.01, 28}, {0.0, 0}, {0.025, 71}, {0.001, 3}};
    for (const auto& m : margins) {
        m_pPageSetup->SetMargin(kOtherHeader, m.metres);
        EXPECT_EQ(m_Set.DrawHeader(&m_Dc, Left(), 10, 3, false), 10 + m.points) << m.metres;
    }
}

// The footer logo appears although both logo options are off; those concern the header.
TEST_F(PageFrameTest, FooterLogoOnEveryPageAndTheBodyEndsAboveTheFooter)
{
    SetSlot(kFirstFooter, QStringLiteral("first footer"), 0, 0);
    SetSlot(kOtherFooter, QStringLiteral("Footer text"), 1, 0);
    m_pPageSetup->SetFirstPageDifferent(true);
    m_pPageSetup->SetLogo(false);
    m_pPageSetup->SetFirstPageLogo(false);
    const QRect logo = m_Set.DrawFooterLogo(&m_Dc, false);
    EXPECT_EQ(logo.y() + logo.height(), m_Page.height() - CDrawSet::MmToDevice(&m_Dc, 10));
    EXPECT_EQ(logo.x() + logo.width(), m_Page.width() - CDrawSet::MmToDevice(&m_Dc, 15));
    for (int page : {1, 2, 3}) {
        m_Page.fill(Qt::white);
        // DrawFooter moves this bottom up, so it goes back to the full page before each pass. The
        // return value is just the y passed in, 77; the new end of the body is found only in the
        // rectangle.
        m_Set.m_rcPage.bottom = m_Page.height();
        EXPECT_EQ(m_Set.DrawFooter(&m_Dc, Left(), 77, page, true), 77);
        EXPECT_GT(InkIn(m_Page, logo), 0) << page;
        // The footer text's bottom lies on the base line (logo top + margin); the body ends 5 mm
        // above the text's top.
        const int base = logo.y() + 28 * m_Set.m_iScale / 100;
        const int gap = CDrawSet::MmToDevice(&m_Dc, 5, true);
        EXPECT_LT(m_Set.m_rcPage.bottom, base - gap) << page;
        // Two checks enclose the text: there is ink between its top and the base line, and none
        // anywhere above it.
        EXPECT_GT(InkIn(m_Page, QRect(0, m_Set.m_rcPage.bottom + gap, m_Page.width(), base - m_Set.m_rcPage.bottom - gap)), 0)
            << page;
        EXPECT_EQ(InkIn(m_Page, QRect(0, 0, m_Page.width(), m_Set.m_rcPage.bottom + gap)), 0) << page;
    }
}

// With both parts off the line returns y itself. An empty project name still costs the gap
// although nothing is painted, because the part is switched on.
TEST_F(PageFrameTest, InformationLineTakesRoomOnlyForWhatItShows)
{
    const int y = 500;
    const int gap = m_Set.Gap();
    const struct {
        bool date;
        bool project;
        QString name;
        bool room; // more than the gap
        bool gapOnly;
    } cases[] = {
        {false, false, QStringLiteral("Plant room"), false, false},
        {false, true, QString(), false, true}, // an empty name hides the project part
        {true, false, QStringLiteral("Plant room"), true, false},
        {false, true, QStringLiteral("Plant room"), true, false},
    };
    for (const auto& c : cases) {
        m_Page.fill(Qt::white);
        SetInfo(c.date, c.project);
        SetProjectName(c.name);
        const int bottom = m_Set.DrawInfoLine(&m_Dc, y, true);
        if (c.room) {
            EXPECT_GT(bottom, y + gap) << c.date << c.project;
            EXPECT_GT(InkIn(m_Page, QRect(0, y + gap, m_Page.width(), bottom - y - gap)), 0);
        } else {
            EXPECT_EQ(bottom, c.gapOnly ? y + gap : y) << c.date << c.project;
            EXPECT_EQ(InkIn(m_Page, m_Page.rect()), 0);
        }
        // The date stays in the left half, the project part is centred.
        if (c.date) {
            EXPECT_EQ(InkIn(m_Page, QRect(Middle(), 0, Middle(), m_Page.height())), 0);
        }
        if (c.project && !c.name.isEmpty()) {
            // A strip of 80 dots around the middle is enough to find centred text without knowing
            // its width.
            EXPECT_GT(InkIn(m_Page, QRect(Middle() - 40, y, 80, bottom - y)), 0);
        }
    }
}

// Draws the parts in page order, each starting where the one before ended: the header's return
// value is the top of the information line. The footer text is empty, yet its logo and the page
// number must still appear.
TEST_F(PageFrameTest, RenderedPageShowsHeaderLogosInformationLineAndPageNumber)
{
    SetSlot(kOtherHeader, QStringLiteral("Heating plant, level 2"), 0, 0);
    SetSlot(kOtherFooter, QString(), 0, 0);
    m_pPageSetup->SetFirstPageDifferent(false);
    m_pPageSetup->SetLogo(true);
    SetInfo(true, true);
    SetProjectName(QStringLiteral("School"));
    const QRect headerLogo = m_Set.DrawHeaderLogo(&m_Dc, false);
    const QRect footerLogo = m_Set.DrawFooterLogo(&m_Dc, false);

    // QRect's bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // the logo.
    const int textTop = headerLogo.bottom() + 1 + m_Set.DesignToDevice(m_Set.m_iIndent);
    const int top = m_Set.DrawHeader(&m_Dc, Left(), 0, 1, true);
    const int infoBottom = m_Set.DrawInfoLine(&m_Dc, top, true);
    m_Set.DrawFooter(&m_Dc, Left(), 0, 1, true);

    EXPECT_GT(InkIn(m_Page, headerLogo), 1000);
    EXPECT_GT(InkIn(m_Page, footerLogo), 1000);
    EXPECT_GT(InkIn(m_Page, QRect(Left(), textTop, Middle() - Left(), top - textTop)), 0) << "header text";
    EXPECT_GT(InkIn(m_Page, QRect(Left(), top, 200, infoBottom - top)), 0) << "date";
    EXPECT_GT(InkIn(m_Page, QRect(Middle() - 40, top, 80, infoBottom - top)), 0) << "project";
    // "1" in Arial 10 points (42 px at 300 dpi) at the left, 15 mm below the footer's base line.
    const int numberTop = footerLogo.y() + 28 * m_Set.m_iScale / 100 + CDrawSet::MmToDevice(&m_Dc, 15, true);
    const QRect number(Left(), numberTop, 60, 50);
    EXPECT_GT(InkIn(m_Page, number), 20) << "page number";
    EXPECT_EQ(InkIn(m_Page, QRect(Left() + 60, numberTop, footerLogo.x() - Left() - 60, 50)), 0);
    // Nothing else on the page: the body between the information line and the footer is empty.
    EXPECT_EQ(InkIn(m_Page, QRect(0, infoBottom + 1, m_Page.width(), footerLogo.y() - infoBottom - 2)), 0);
}

TEST_F(PageFrameTest, PrintedInformationLineNamesTodayAndTheProject)
{
    PdfPrinter pdf;
    QPainter dc(&pdf.Printer());
    CDrawSet set;
    // This set is the test's own, so it has to be bound to the project before it can find the page
    // setup and the project's name.
    set.BindToProject(&m_Project);
    set.InitPageMetrics(&dc);
    SetInfo(true, true);
    SetProjectName(QStringLiteral("Harbour works"));
    EXPECT_GT(set.DrawInfoLine(&dc, 200, true), 200 + set.Gap());
    // Ends the painter so that the PDF is complete before its text is read.
    dc.end();
    const QString text = pdf.Text().simplified();
    // Built from the system locale's name, this locale has the standard formats of that language
    // and country, not the user's own changes to them; the printed date must follow the same rule.
    const QString today = QLocale(QLocale::system().name()).toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_TRUE(text.contains(QStringLiteral("Date: ") + today)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Project: Harbour works"))) << qPrintable(text);
}

} // namespace
