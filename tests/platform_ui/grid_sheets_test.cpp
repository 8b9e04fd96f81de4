#include "grid_support.h"

#include "platform/ui/gridexport.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>

namespace {

class GridSheets : public GridTest {
protected:
    // Three sheets of 4 × 4 cells; cell (1, 1) of sheet n reads "sheet n" on its own colour.
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(SSSetSheetCount(Grid(), 3));
        for (int s = 1; s <= 3; ++s) {
            ASSERT_TRUE(SSSetSheet(Grid(), s));
            SSSetMaxCols(Grid(), 4);
            SSSetMaxRows(Grid(), 4);
            SSSetData(Grid(), 1, 1, QStringLiteral("sheet %1").arg(s));
            SSSetColor(Grid(), 1, 1, Colours[s - 1], SS_COLOR_DEFAULT);
        }
        SSSetSheet(Grid(), 2);
        SSSetFreeze(Grid(), 0, 2);
        SSSetSheet(Grid(), 1);
    }

    void ClickTab(int tab)
    {
        QTabBar* tabs = Grid()->TabStrip();
        const QPoint at = tabs->tabRect(tab).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &press);
        QApplication::sendEvent(tabs, &release);
    }

    static QColor Colour(quint32 c) { return GridResolveColor(c, true); }
    static constexpr quint32 Colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
};

TEST_F(GridSheets, EachSheetKeepsItsOwnCellsAndTheTabClickSwitches)
{
    QString text;
    for (int s = 1; s <= 3; ++s) {
        SSSetSheet(Grid(), s);
        SSGetData(Grid(), 1, 1, &text);
        EXPECT_EQ(text, QStringLiteral("sheet %1").arg(s));
        int cols = -1, rows = -1;
        SSGetFreeze(Grid(), &cols, &rows);
        EXPECT_EQ(rows, s == 2 ? 2 : 0) << s;
        EXPECT_EQ(SSGetMaxCols(Grid()), 4);
    }
    // Addressing a sheet does not show it.
    EXPECT_EQ(SSGetSheet(Grid()), 1);
    const QImage first = Render();
    const QPoint cell = Cell(1, 1).topLeft();
    EXPECT_EQ(At(first, cell), Colour(Colours[0]));
    EXPECT_FALSE(HasColour(first, first.rect(), Colour(Colours[1])));

    std::vector<std::pair<int, int>> heard;
    QObject::connect(Grid(), &TSpread::SheetChanged, [&](CGridSheetNotify& n) {
        EXPECT_EQ(n.Code, SSN_SHEETCHANGED);
        heard.emplace_back(n.OldSheet, n.NewSheet);
    });
    ASSERT_EQ(Grid()->TabStrip()->count(), 3);
    ASSERT_TRUE(Grid()->TabStrip()->isVisible());
    ClickTab(1);
    ASSERT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(SSGetSheet(Grid()), 2);
    const QImage second = Render();
    EXPECT_EQ(At(second, cell), Colour(Colours[1]));
    EXPECT_FALSE(HasColour(second, second.rect(), Colour(Colours[0])));
    EXPECT_FALSE(HasColour(second, second.rect(), Colour(Colours[2])));
    // Clicking the shown sheet's tab says nothing.
    ClickTab(1);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(GridSheets, TheClickAddressesTheSheetItShows)
{
    ClickTab(2);
    SSSetData(Grid(), 2, 2, QStringLiteral("on three"));
    SSSetSheet(Grid(), 3);
    QString text;
    SSGetData(Grid(), 2, 2, &text);
    EXPECT_EQ(text, QStringLiteral("on three"));
}

TEST_F(GridSheets, EachSheetKeepsItsOwnActiveCell)
{
    ASSERT_TRUE(SSSetActiveCell(Grid(), 2, 2));
    ASSERT_TRUE(SSSetActiveSheet(Grid(), 2));
    int col = -1, row = -1;
    SSGetActiveCell(Grid(), &col, &row);
    EXPECT_EQ(std::pair(col, row), std::pair(0, 0));
    ASSERT_TRUE(SSSetActiveCell(Grid(), 3, 4));
    ASSERT_TRUE(SSSetActiveSheet(Grid(), 1));
    SSGetActiveCell(Grid(), &col, &row);
    EXPECT_EQ(std::pair(col, row), std::pair(2, 2));
    ASSERT_TRUE(SSSetActiveSheet(Grid(), 2));
    SSGetActiveCell(Grid(), &col, &row);
    EXPECT_EQ(std::pair(col, row), std::pair(3, 4));
}

TEST_F(GridSheets, HiddenSheetsHaveNoTabAndCannotBeShown)
{
    ASSERT_TRUE(SSSetSheetName(Grid(), 1, QStringLiteral("Level 0")));
    ASSERT_TRUE(SSSetSheetVisible(Grid(), 2, false));
    EXPECT_FALSE(SSGetSheetVisible(Grid(), 2));
    QTabBar* tabs = Grid()->TabStrip();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Level 0"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Sheet3"));
    EXPECT_FALSE(SSSetActiveSheet(Grid(), 2));
    EXPECT_EQ(SSGetSheet(Grid()), 1);
    // Hiding the shown sheet shows the next visible one; the last visible one stays.
    EXPECT_TRUE(SSSetSheetVisible(Grid(), 1, false));
    EXPECT_EQ(SSGetSheet(Grid()), 3);
    EXPECT_FALSE(SSSetSheetVisible(Grid(), 3, false));
    EXPECT_TRUE(SSGetSheetVisible(Grid(), 3));
    // The strip starts at its left sheet.
    SSSetSheetVisible(Grid(), 1, true);
    SSSetSheetVisible(Grid(), 2, true);
    ASSERT_TRUE(SSSetTabStripLeftSheet(Grid(), 2));
    EXPECT_EQ(tabs->count(), 2);
    ASSERT_TRUE(SSSetTabStripRatio(Grid(), 0.3));
    QApplication::processEvents();
    EXPECT_EQ(tabs->width(), qRound(WIDTH * 0.3));
    QString name;
    EXPECT_EQ(SSGetSheetName(Grid(), 1, &name), 7);
    EXPECT_EQ(name, QStringLiteral("Level 0"));
}

TEST_F(GridSheets, AHiddenGridShowsTheTabsOfItsLatestSheetsOnceShown)
{
    Grid()->hide();
    ASSERT_TRUE(SSSetSheetCount(Grid(), 4));
    ASSERT_TRUE(SSSetSheetName(Grid(), 4, QStringLiteral("Last")));
    ASSERT_TRUE(SSSetSheetVisible(Grid(), 2, false));
    ASSERT_TRUE(SSSetActiveSheet(Grid(), 4));
    Grid()->show();
    QCoreApplication::processEvents();
    QTabBar* tabs = Grid()->TabStrip();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Last"));
    EXPECT_EQ(tabs->currentIndex(), 2);
}

// An export adds its sheets one by one to a grid nobody sees, asking for its layout between
// them: the strip waits to be filled until the grid shows (filling it at each change would lay
// out every tab again), and the bar's row keeps the tabs' height meanwhile.
TEST_F(GridSheets, AHiddenGridFillsItsTabsOnceWhenShownAndKeepsTheirRowHeight)
{
    QApplication::processEvents();
    const int row = Grid()->horizontalScrollBar()->sizeHint().height();
    // Not TabStrip(): asking for the strip fills it.
    const QTabBar* strip = Grid()->findChild<QTabBar*>();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->count(), 3);
    Grid()->hide();
    constexpr int kSheets = 120;
    for (int n = 4; n <= kSheets; ++n) {
        ASSERT_TRUE(SSSetSheetCount(Grid(), n));
        ASSERT_TRUE(SSSetSheetName(Grid(), n, QStringLiteral("Module %1").arg(n)));
        ASSERT_TRUE(SSSetSheet(Grid(), n));
        SSSetMaxRows(Grid(), 10);
        ASSERT_EQ(Grid()->horizontalScrollBar()->sizeHint().height(), row) << n;
    }
    EXPECT_EQ(strip->count(), 3) << "the hidden grid's tabs were laid out again";
    Grid()->show();
    QApplication::processEvents();
    ASSERT_EQ(strip->count(), kSheets);
    EXPECT_EQ(strip->tabText(kSheets - 1), QStringLiteral("Module %1").arg(kSheets));
    EXPECT_EQ(Grid()->horizontalScrollBar()->sizeHint().height(), row);

    // A grid never shown has no tabs yet: its row is measured as high as the strip it will show.
    TSpread fresh;
    fresh.resize(WIDTH, 200);
    ASSERT_TRUE(SSSetSheetCount(&fresh, 5));
    const int hidden = fresh.horizontalScrollBar()->sizeHint().height();
    fresh.show();
    QApplication::processEvents();
    EXPECT_EQ(fresh.findChild<QTabBar*>()->count(), 5);
    EXPECT_EQ(hidden, fresh.horizontalScrollBar()->sizeHint().height());
    EXPECT_EQ(hidden, row);
}

TEST_F(GridSheets, SheetNumbersOutsideTheCountChangeNothing)
{
    for (int bad : {0, 4, -1}) {
        EXPECT_FALSE(SSSetSheet(Grid(), bad)) << bad;
        EXPECT_FALSE(SSSetActiveSheet(Grid(), bad)) << bad;
        EXPECT_FALSE(SSSetSheetName(Grid(), bad, QStringLiteral("x"))) << bad;
        EXPECT_FALSE(SSSetSheetVisible(Grid(), bad, false)) << bad;
        EXPECT_FALSE(SSSetTabStripLeftSheet(Grid(), bad)) << bad;
        EXPECT_EQ(SSGetSheetName(Grid(), bad, nullptr), -1) << bad;
    }
    EXPECT_FALSE(SSSetSheetCount(Grid(), 0));
    EXPECT_FALSE(SSSetSheetCount(Grid(), SS_MAX_SHEETS + 1));
    EXPECT_FALSE(SSSetTabStripRatio(Grid(), 1.5));
    EXPECT_EQ(SSGetSheetCount(Grid()), 3);
    EXPECT_EQ(SSGetSheet(Grid()), 1);
    // Fewer sheets: the shown one moves to the last left, one sheet has no tabs.
    SSSetActiveSheet(Grid(), 3);
    ASSERT_TRUE(SSSetSheetCount(Grid(), 1));
    EXPECT_EQ(SSGetSheet(Grid()), 1);
    QApplication::processEvents();
    EXPECT_FALSE(Grid()->TabStrip()->isVisible());
    QString text;
    SSGetData(Grid(), 1, 1, &text);
    EXPECT_EQ(text, QStringLiteral("sheet 1"));
}

// A grid of one sheet wider than its window: its scroll bar shows, and a tab strip beside it
// either shows whole or not at all (one sheet has no tabs).
TEST_F(GridSheets, AOneSheetGridWithItsScrollBarShowsNoClippedTab)
{
    ASSERT_TRUE(SSSetSheetCount(Grid(), 1));
    ASSERT_TRUE(SSSetSheetName(Grid(), 1, QStringLiteral("Summary")));
    SSSetMaxCols(Grid(), 60);
    QApplication::processEvents();
    ASSERT_TRUE(Grid()->horizontalScrollBar()->isVisible());
    const QTabBar* tabs = Grid()->TabStrip();
    if (tabs->isVisible()) {
        EXPECT_GE(tabs->height(), tabs->sizeHint().height()) << "the tab '" << tabs->tabText(0).toStdString() << "' clipped";
    }
    EXPECT_FALSE(tabs->isVisible());
}

// Sheet names wider than the strip's share: the strip widens until its tabs read whole, as long as
// the bar beside it keeps its least width; on a narrower grid the bar keeps that width and the
// strip scrolls its tabs.
TEST_F(GridSheets, TheTabStripWidensToItsTabsWhileTheBarKeepsItsLeastWidth)
{
    const char* const names[] = {"Distribution", "Circuits", "Inj. circ.", "Measurements", "Kel-Diagnostic"};
    ASSERT_TRUE(SSSetSheetCount(Grid(), int(std::size(names))));
    for (int s = 1; s <= int(std::size(names)); ++s) {
        ASSERT_TRUE(SSSetSheetName(Grid(), s, QString::fromLatin1(names[s - 1])));
        SSSetSheet(Grid(), s);
        SSSetMaxCols(Grid(), 60);
    }
    SSSetSheet(Grid(), 1);
    ASSERT_TRUE(SSSetTabStripRatio(Grid(), 0.3));
    QApplication::processEvents();
    QTabBar* tabs = Grid()->TabStrip();
    const QScrollBar* bar = Grid()->horizontalScrollBar();
    const int needed = tabs->sizeHint().width();
    ASSERT_GT(needed, qRound(WIDTH * 0.3)) << "the names fit the share";
    ASSERT_LT(needed + bar->minimumSizeHint().width() + 40, WIDTH) << "the names do not fit the grid";
    const struct {
        int width;
        bool whole;
    } cases[] = {{WIDTH, true}, {needed / 2 + bar->minimumSizeHint().width(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Grid()->resize(c.width, HEIGHT);
        QApplication::processEvents();
        ASSERT_TRUE(tabs->isVisible() && bar->isVisible());
        EXPECT_GE(bar->width(), bar->minimumSizeHint().width());
        EXPECT_GE(tabs->width(), qRound(c.width * 0.3));
        if (c.whole) {
            EXPECT_GE(tabs->width(), needed);
            for (int i = 0; i < tabs->count(); ++i)
                EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
        } else {
            EXPECT_LT(tabs->width(), needed);
        }
    }
}

// A workbook writer that notes what it was given.
class NotingWriter : public IGridWorkbookWriter {
public:
    bool WriteBook(TSpread& grid, const QString& path, int flags) override
    {
        Path = path;
        Flags = flags;
        for (int i = 0; i < grid.SheetCount(); ++i)
            Texts.append(grid.SheetAt(i).At(1, 1).Data);
        return Answer;
    }
    QString Path;
    int Flags = -1;
    QStringList Texts;
    bool Answer = true;
};

TEST_F(GridSheets, TheWorkbookExportGoesToTheRegisteredWriter)
{
    EXPECT_FALSE(SSExportExcelBook(Grid(), QStringLiteral("/tmp/book.xlsx"), 0));
    NotingWriter writer;
    GridRegisterXlsxWriter(&writer);
    EXPECT_TRUE(SSExportExcelBook(Grid(), QStringLiteral("/tmp/book.xlsx"), 0));
    EXPECT_EQ(writer.Path, QStringLiteral("/tmp/book.xlsx"));
    EXPECT_EQ(writer.Flags, 0);
    EXPECT_EQ(writer.Texts, (QStringList{QStringLiteral("sheet 1"), QStringLiteral("sheet 2"), QStringLiteral("sheet 3")}));
    writer.Answer = false;
    EXPECT_FALSE(SSExportExcelBook(Grid(), QStringLiteral("/tmp/book.xlsx"), 0));
    EXPECT_FALSE(SSExportExcelBook(Grid(), QString(), 0));
    GridRegisterXlsxWriter(nullptr);
    EXPECT_FALSE(SSExportExcelBook(Grid(), QStringLiteral("/tmp/book.xlsx"), 0));
}

} // namespace
