// The start page on the real frame: its geometry, the entries the switches offer, what the
// mouse lights and what a click does, and how the page looks (rendered to an image).

#include "app/rviewstartpage.h"
#include "app_support.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Every switch the start page reads, on.
const QStringList kAllSwitches = {"AirVSep Used=true", "PressMaint Used=true", "DpC Used=true", "PICv Used=true",
                                  "DpCBCV Used=true",  "Cv Used=true",         "Trv Used=true", "ShutOffV Used=true"};

class StartPageTest : public RibbonFrameTest {
protected:
    // A start page made over the switches (it reads them once, when it is made), shown at the
    // size.
    CRViewStartPage& Page(const QStringList& switches, QSize size = QSize(1000, 700))
    {
        SetRegionalSwitches(switches);
        m_Frame->FillProductGallery();
        m_Page = std::make_unique<CRViewStartPage>();
        m_Page->resize(size);
        m_Page->show();
        QCoreApplication::processEvents();
        return *m_Page;
    }
    QWidget* Canvas() const { return m_Page->widget(); }
    QPoint CellCentre(int index) const
    {
        const StartPageItem* item = m_Page->FindItem(index);
        return item ? m_Page->GetCellRect(*item).center() : QPoint(-1, -1);
    }
    void MoveTo(const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, Canvas()->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Canvas(), &move);
    }
    // A click on the entry; true when the project tree was rebuilt after it.
    bool Click(int index)
    {
        QSignalSpy rebuilt(m_Page.get(), &CRViewStartPage::ProjectTreeRebuilt);
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, CellCentre(index));
        return rebuilt.count() == 1;
    }
    void TearDown() override
    {
        m_Page.reset();
        RibbonFrameTest::TearDown();
    }
    std::unique_ptr<CRViewStartPage> m_Page;
};

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The lit text colour RGB(220, 115, 0) where a glyph covers the pixel (no icon colour is so
// free of blue).
bool IsOrange(QRgb c) { return qAbs(qRed(c) - 220) <= 12 && qAbs(qGreen(c) - 115) <= 12 && qBlue(c) <= 20; }
bool IsGreyText(QRgb c) { return qAbs(qRed(c) - qGreen(c)) < 12 && qAbs(qGreen(c) - qBlue(c)) < 12 && qRed(c) < 160; }

} // namespace

TEST_F(StartPageTest, LaysOutAPageAsWideAsItsEntriesNeedUpTo700By500)
{
    // At a height of 500 every entry shows whole from 619 pixels on; at 800 not below 700.
    const struct {
        QSize view;
        QSize page;
        bool horizontal, vertical;
    } cases[] = {
        {{600, 400}, {619, 500}, true, true},
        {{640, 400}, {626, 500}, false, true}, // the view less its vertical bar
        {{1000, 700}, {1000, 700}, false, false},
        {{650, 800}, {700, 0}, true, false}, // the page takes the height left by the bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view.width());
        CRViewStartPage& page = Page(kAllSwitches, c.view);
        const QRect rect = page.GetPageRect();
        EXPECT_EQ(rect.width(), c.page.width());
        if (c.page.height() > 0) {
            EXPECT_EQ(rect.height(), c.page.height());
        }
        EXPECT_EQ(Canvas()->size(), rect.size());
        EXPECT_EQ(page.horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(page.verticalScrollBar()->isVisible(), c.vertical);
    }

    // 1000 x 700: margins 100 and 10, columns of (800 - 100) / 2 with the margin between them,
    // rows of 680 / 15 = 45 whose cells reach to the bottom less the rows below.
    CRViewStartPage& page = Page(kAllSwitches, {1000, 700});
    EXPECT_EQ(page.GetInnerRect(), QRect(100, 10, 800, 680));
    EXPECT_EQ(page.GetColumnRect(0), QRect(100, 10, 350, 680));
    EXPECT_EQ(page.GetColumnRect(1), QRect(550, 10, 350, 680));
    EXPECT_EQ(page.GetCellRect(*page.FindItem(0)), QRect(100, 10, 350, 50));
    EXPECT_EQ(page.GetCellRect(*page.FindItem(28)), QRect(550, 640, 350, 50));
    EXPECT_EQ(page.GetCellRect(*page.FindItem(17)), QRect(550, 145, 350, 50));

    // Inner height 500: heading -20, normal -14, icons 32; larger pages step the icons by 16.
    const struct {
        int height, heading, normal, icon;
    } fonts[] = {{520, -20, -14, 32}, {700, -27, -19, 32}, {1100, -43, -30, 64}, {1500, -59, -42, 80}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.height);
        Page(kAllSwitches, {1000, f.height}).CreateFonts();
        EXPECT_EQ(m_Page->GetInnerRect().height(), f.height - 20);
        EXPECT_EQ(m_Page->GetHeadingFontHeight(), f.heading);
        EXPECT_EQ(m_Page->GetNormalFontHeight(), f.normal);
        EXPECT_EQ(m_Page->GetIconSize(), f.icon);
        EXPECT_EQ(m_Page->GetHeadingFont().pixelSize(), -f.heading);
        EXPECT_TRUE(m_Page->GetHeadingFont().bold());
        EXPECT_EQ(m_Page->GetNormalFont().family(), CRViewStartPage::PageFontFamily());
    }

    // A laptop's page, narrow for its height: an entry too long for its line takes two, whole,
    // and the page draws it so.
    Page(kAllSwitches, {700, 500}).CreateFonts();
    const QFontMetrics fm(m_Page->GetNormalFont(), m_Page->viewport());
    int wrapped = 0;
    for (const StartPageItem& item : m_Page->GetItems()) {
        const QString text = m_Page->GetItemText(item);
        if (item.heading || text.isEmpty())
            continue;
        SCOPED_TRACE(text.toStdString());
        const QRect room = m_Page->GetTextRect(item);
        EXPECT_TRUE(CRViewStartPage::FitsWrapped(fm, text, room));
        wrapped += fm.horizontalAdvance(text) > room.width() ? 1 : 0;
    }
    EXPECT_GT(wrapped, 0);
}

TEST_F(StartPageTest, ARecentFileWithALongerNameWidensThePageItsEntriesNeed)
{
    // The page's least width is measured once per height and set of texts: a recent file named
    // after the page was laid out still shows whole.
    CRViewStartPage& page = Page(kAllSwitches, {600, 400});
    ASSERT_EQ(page.GetPageRect().width(), 619);
    settings::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                 ProjectFolder() + QStringLiteral("Heating_and_cooling_of_the_north_wing.wbl"));
    const QRect rect = page.GetPageRect();
    EXPECT_GT(rect.width(), 619);
    const StartPageItem& recent = *page.FindItem(3);
    ASSERT_EQ(page.GetItemText(recent), QStringLiteral("Heating_and_cooling_of_the_north_wing.wbl"));
    page.CreateFonts();
    const QFontMetrics fm(page.GetNormalFont(), page.viewport());
    EXPECT_TRUE(rect.width() == 700 || CRViewStartPage::FitsWrapped(fm, page.GetItemText(recent), page.GetTextRect(recent)));
    // Back to the first texts, back to the first width.
    settings::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QString());
    EXPECT_EQ(page.GetPageRect().width(), 619);
}

namespace {

// The search the least width was found by before: the widths 1 to 700 bisected, every text
// measured and laid out at each width tried.
int SearchedLeastWidth(const std::vector<StartPageItem>& items, const QStringList& texts, int height,
                       const QFontMetrics& heading, const QFontMetrics& normal)
{
    std::vector<int> advances(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        advances[i] = texts[qsizetype(i)].isEmpty() ? 0 : (items[i].heading ? heading : normal).horizontalAdvance(texts[qsizetype(i)]);
    const auto fits = [&](int width) {
        const QRect page(0, 0, width, height);
        for (size_t i = 0; i < items.size(); ++i) {
            const QRect room = CRViewStartPage::TextRectOf(items[i], page);
            if (!texts[qsizetype(i)].isEmpty() && advances[i] > room.width() &&
                !CRViewStartPage::FitsWrapped(items[i].heading ? heading : normal, texts[qsizetype(i)], room))
                return false;
        }
        return true;
    };
    int low = 1, high = CRViewStartPage::kMinPageWidth;
    if (fits(high)) {
        while (low < high) {
            const int middle = (low + high) / 2;
            if (fits(middle))
                high = middle;
            else
                low = middle + 1;
        }
    }
    return high;
}

} // namespace

TEST_F(StartPageTest, TheLeastWidthFromTheAdvancesIsTheWidthTheSearchFound)
{
    CRViewStartPage& page = Page(kAllSwitches);
    const std::vector<StartPageItem>& items = page.GetItems();
    QStringList shown;
    for (const StartPageItem& item : items)
        shown.append(page.GetItemText(item));
    const auto each = [&shown](const std::function<QString(const QString&, int)>& change) {
        QStringList texts;
        for (int i = 0; i < shown.size(); ++i)
            texts.append(change(shown[i], i));
        return texts;
    };
    const struct {
        const char* name;
        QStringList texts;
    } textSets[] = {
        {"the page's", shown},
        {"long recent files", each([](const QString& t, int i) {
             const char* files[] = {"Heating_and_cooling_of_the_north_wing.wbl", "Plant room 2 (revised) east.wbl",
                                    "a b c d e f g h i j k.wbl", "X.wbl"};
             return i >= 3 && i <= 6 ? QString::fromLatin1(files[i - 3]) : t;
         })},
        {"each twice", each([](const QString& t, int) { return t.isEmpty() ? t : t + u' ' + t; })},
        {"each three times", each([](const QString& t, int) { return t.isEmpty() ? t : t + u' ' + t + u' ' + t; })},
        {"one word each", each([](const QString& t, int) { return QString(t).remove(u' '); })},
        {"spaces doubled and at the ends", each([](const QString& t, int) {
             return t.isEmpty() ? t : u' ' + QString(t).replace(u' ', QStringLiteral("  ")) + u' ';
         })},
        {"one long entry", each([](const QString& t, int i) {
             return i == 22 ? QStringLiteral("Thermostatic radiator valves and return shut-off valves of every size") : t;
         })},
        {"none but a heading", each([](const QString& t, int i) { return i == 14 ? t : QString(); })},
        {"none", each([](const QString&, int) { return QString(); })},
    };
    const QString families[] = {CRViewStartPage::PageFontFamily(), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")};
    for (const QString& family : families) {
        for (int height : {500, 530, 600, 648, 700, 768, 900, 1080, 1500}) {
            const int inner = height - 20;
            QFont headingFont(family), normalFont(family);
            headingFont.setBold(true);
            headingFont.setPixelSize(inner / 25);
            normalFont.setPixelSize(inner / 35);
            const QFontMetrics heading(headingFont, page.viewport()), normal(normalFont, page.viewport());
            for (const auto& set : textSets) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, %3 texts").arg(family).arg(height).arg(QLatin1String(set.name)).toStdString());
                EXPECT_EQ(CRViewStartPage::LeastPageWidth(items, set.texts, height, heading, normal),
                          SearchedLeastWidth(items, set.texts, height, heading, normal));
            }
        }
    }
}

TEST_F(StartPageTest, ShowsTheEntriesTheSwitchesOfferInTheirOwnRows)
{
    CRViewStartPage& all = Page(kAllSwitches);
    ASSERT_EQ(all.GetItems().size(), 29u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(all.GetItems()[size_t(i)].index, i);
        EXPECT_FALSE(all.GetItemText(all.GetItems()[size_t(i)]).isEmpty() && (i < 3 || i > 6)) << i;
    }
    const QRect balancing = all.GetCellRect(*all.FindItem(17));

    QStringList noPressMaint = kAllSwitches;
    noPressMaint.removeAll(QStringLiteral("PressMaint Used=true"));
    CRViewStartPage& page = Page(noPressMaint);
    EXPECT_EQ(page.GetItems().size(), 28u);
    EXPECT_EQ(page.FindItem(16), nullptr);
    // Row 2 of the right column stays empty; the entries below keep their rows.
    const QRect row2 = page.GetCellRect(StartPageItem{16, false, 0, 0, 1, 2, {}});
    EXPECT_EQ(page.HitTest(row2.center()), -1);
    EXPECT_EQ(page.GetCellRect(*page.FindItem(17)), balancing);
    EXPECT_EQ(page.HitTest(balancing.center()), 17);

    // Every switch off: only the entries always shown.
    EXPECT_EQ(Page({}).GetItems().size(), 29u - 8u);
}

TEST_F(StartPageTest, ClicksRunTheEntriesAndRebuildTheTreeWhenSomethingHappened)
{
    CRViewStartPage& page = Page(kAllSwitches);
    CMFCRibbonBarEx* ribbon = m_Frame->GetRibbonBar();
    const struct {
        int index;
        int category;
    } headings[] = {{0, CMainFrame::CategoryProject}, {7, CMainFrame::CategoryTools}, {25, CMainFrame::CategoryCommunication}};
    for (const auto& h : headings) {
        ribbon->SetActiveCategory(m_Frame->GetRibbonCategory(CMainFrame::CategoryHome));
        const int view = m_Frame->GetActiveRightViewIndex();
        EXPECT_TRUE(Click(h.index)) << h.index;
        EXPECT_EQ(ribbon->GetActiveCategory(), m_Frame->GetRibbonCategory(h.category)) << h.index;
        EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), view) << h.index;
    }

    // The "Selection" heading opens the separators, as their own entry does.
    CMFCRibbonGalleryEx* gallery = m_Frame->GetRibbonProductGallery();
    for (int index : {14, 15}) {
        m_Frame->ActivateRightView(CMainFrame::kViewStartPage);
        EXPECT_TRUE(Click(index));
        EXPECT_EQ(gallery->GetItemCategory(gallery->GetSelectedItem()), 8) << index;
        EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 18) << index;
    }
    EXPECT_TRUE(Click(23));
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 12);

    // "New": a changed project is asked about, then replaced by a new one.
    m_Doc->SetPathName(ProjectFolder() + QStringLiteral("old.wbl"), false);
    Change();
    m_Answers.push_back(IDNO);
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(m_Doc->GetPathName(), CQuorraDoc::UntitledPath());
    EXPECT_FALSE(m_Doc->IsModified());
    EXPECT_EQ(ribbon->GetActiveCategory(), m_Frame->GetRibbonCategory(CMainFrame::CategoryProject));

    // A tool's entry runs the tool's command.
    m_Boxes.clear();
    EXPECT_TRUE(Click(8));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes.front().text, QStringLiteral("The function 'Viscosity correction' is not available in this version of Tarvello."));
    EXPECT_EQ(ribbon->GetActiveCategory(), m_Frame->GetRibbonCategory(CMainFrame::CategoryTools));

    // The updater: looked for beside the program without an updater folder, portable or not;
    // a missing one is said so.
    m_App->SetUpdaterFolder(QString());
    for (bool portable : {false, true}) {
        m_App->SetPortable(portable);
        m_Boxes.clear();
        EXPECT_TRUE(Click(26)) << portable;
        EXPECT_EQ(AskedIds(), QList<int>{23844}) << portable;
    }

    // Outside every entry nothing happens.
    QSignalSpy rebuilt(&page, &CRViewStartPage::ProjectTreeRebuilt);
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(Canvas(), Qt::RightButton, Qt::NoModifier, CellCentre(0));
    EXPECT_EQ(rebuilt.count(), 0);
}

TEST_F(StartPageTest, RecentFilesShowTheirNamesAndOpenWhereTheyAreListed)
{
    // Two recent files: the first a project saved here, the second gone.
    const QString saved = ProjectFolder() + QStringLiteral("Plant.wbl");
    SaveAs(saved);
    const QString gone = ProjectFolder() + QStringLiteral("Gone.wbl");
    settings::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), gone);
    settings::WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File2"), saved);
    CRViewStartPage& page = Page(kAllSwitches);
    EXPECT_EQ(page.GetItemText(*page.FindItem(3)), QStringLiteral("Gone.wbl"));
    EXPECT_EQ(page.GetItemText(*page.FindItem(4)), QStringLiteral("Plant.wbl"));
    EXPECT_TRUE(page.GetItemText(*page.FindItem(5)).isEmpty());
    EXPECT_EQ(CRViewStartPage::GetRecentFileName(57617), saved);
    EXPECT_TRUE(CRViewStartPage::GetRecentFileName(57620).isEmpty());

    m_Doc->OnFileNew();
    const QStringList recent = m_Doc->GetRecentFiles();
    EXPECT_TRUE(Click(4));
    EXPECT_EQ(m_Doc->GetPathName(), saved);
    EXPECT_EQ(m_Doc->GetRecentFiles(), recent);
    // An empty entry does nothing and rebuilds nothing.
    m_Boxes.clear();
    EXPECT_FALSE(Click(5));
    EXPECT_EQ(m_Doc->GetPathName(), saved);
    EXPECT_TRUE(m_Boxes.empty());

    // An empty entry shows neither icon nor text: its cell stays white.
    QImage image(page.GetPageRect().size(), QImage::Format_RGB32);
    QPainter painter(&image);
    page.PaintPage(painter, QPoint(-1, -1));
    painter.end();
    const QRect empty = page.GetCellRect(*page.FindItem(5)).adjusted(0, 2, 0, -2);
    EXPECT_EQ(CountPixels(image, empty, [](QRgb c) { return qGray(c) < 200; }), 0);
    EXPECT_GT(CountPixels(image, page.GetCellRect(*page.FindItem(4)), [](QRgb c) { return qGray(c) < 200; }), 20);
}

TEST_F(StartPageTest, TheMouseLightsEntriesAndAHeadingCountsAsLit)
{
    CRViewStartPage& page = Page(kAllSwitches);
    // Over a heading: nothing lit in orange, but the heading's cell is the hot rectangle.
    MoveTo(CellCentre(14));
    const QRect heading = page.GetCellRect(*page.FindItem(14));
    EXPECT_EQ(page.GetHotRect(), heading);
    // Within it: no repaint; away from it into empty space: one repaint, then none.
    int paints = page.GetPaintCount();
    MoveTo(CellCentre(14) + QPoint(5, 0));
    EXPECT_EQ(page.GetPaintCount(), paints);
    MoveTo(QPoint(5, 5));
    EXPECT_EQ(page.GetPaintCount(), paints + 1);
    EXPECT_TRUE(page.GetHotRect().isEmpty());
    MoveTo(QPoint(6, 6));
    EXPECT_EQ(page.GetPaintCount(), paints + 1);
    // Onto an entry with icon: lit, and leaving the page clears it.
    MoveTo(CellCentre(1));
    EXPECT_EQ(page.GetHotRect(), page.GetCellRect(*page.FindItem(1)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Canvas(), &leave);
    EXPECT_TRUE(page.GetHotRect().isEmpty());
}

TEST_F(StartPageTest, TheRenderedPageShowsGreyEntriesAndLightsNewInOrange)
{
    CRViewStartPage& page = Page(kAllSwitches, {1000, 700});
    const int icon = page.GetIconSize();
    const QRect newCell = page.GetCellRect(*page.FindItem(1));
    // The text of an entry with icon begins two and a half icons into its cell.
    const QRect newText = newCell.adjusted(icon / 2 + 2 * icon, 0, 0, 0);
    const QRect headingCell = page.GetCellRect(*page.FindItem(0));

    MoveTo(QPoint(2, 2));
    QImage plain = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(plain.size(), QSize(1000, 700));
    EXPECT_EQ(CountPixels(plain, plain.rect(), IsOrange), 0);
    EXPECT_GT(CountPixels(plain, newText, IsGreyText), 10);
    EXPECT_GT(CountPixels(plain, headingCell, IsGreyText), 20);
    // The icon of "New" sits half an icon from the cell's left edge, centred in its height.
    const QRect iconRect(newCell.left() + icon / 2, newCell.center().y() - icon / 2, icon, icon);
    EXPECT_GT(CountPixels(plain, iconRect, [](QRgb c) { return qGray(c) < 230; }), icon);
    EXPECT_EQ(CountPixels(plain, QRect(newCell.left(), newCell.top(), icon / 2 - 1, newCell.height()),
                          [](QRgb c) { return qGray(c) < 230; }),
              0);
    // The watermark: a faint tint, never a strong colour.
    const int tinted = CountPixels(plain, plain.rect(), [](QRgb c) { return c != qRgb(255, 255, 255) && qGray(c) > 240; });
    EXPECT_GT(tinted, 1000);

    MoveTo(newCell.center());
    const QImage lit = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountPixels(lit, newText.translated(2, 2), IsOrange), 5);
    EXPECT_EQ(CountPixels(lit, newText.translated(2, 2), IsGreyText), 0);
    // Only that entry is lit.
    EXPECT_EQ(CountPixels(lit, QRect(0, newCell.bottom() + 3, 1000, 700), IsOrange), 0);
    // Shifted: the lit icon begins 2 px right of the plain one.
    const auto firstDark = [](const QImage& image, const QRect& area) {
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 230)
                    return x;
        return -1;
    };
    EXPECT_EQ(firstDark(lit, newCell.adjusted(0, 0, 0, 2)), firstDark(plain, newCell) + 2);

    // A text too long for its cell stays inside it: at 700 x 500 the combined valves' entry
    // would run into the right margin.
    Page(kAllSwitches, {700, 500});
    const QImage narrow = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = m_Page->GetCellRect(*m_Page->FindItem(21));
    EXPECT_GT(CountPixels(narrow, cell, IsGreyText), 20);
    EXPECT_EQ(CountPixels(narrow, QRect(cell.right() + 1, cell.top(), 700, cell.height()), IsGreyText), 0);
}
