// The hidden print and workbook containers of the selected products: the pages they fill and
// offer as sheets, the row page breaks they place between blocks, what a printed page starts
// with, and the workbook read back as a spreadsheet user's tools read it.

#include "selprodpages_support.h"

#include "app/app_support.h"

#include "selprod/pane/rviewselprod.h"
#include "selprod/pane/selprodcontainer.h"
#include "selprod/xlsxwriter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace selprod_test;

namespace {

// The fixture page under a title of its own, visible while it lists modules, its blocks marked
// as the product pages mark them and one article per module for the article list.
class CBlockPage : public CFixturePage {
public:
    CBlockPage(int pageNumber, int titleId, CArticleGroupList* list) : CFixturePage(pageNumber, list), m_iTitle(titleId) {}
    bool FillPage(bool renumber, bool printMode) override
    {
        // The base page lays out the blocks that the loop below marks, so its refusal ends the
        // page before any span, text or article is added to it.
        if (!CFixturePage::FillPage(renumber, printMode))
            return false;
        for (size_t i = 0; i < modules.size(); ++i) {
            // Blocks start at row 6 and take three rows each: module 0 has rows 6 to 8, module 1
            // rows 9 to 11. The tests' clicks on row 9 and their checks of rows 9 to 11 rest on
            // this.
            const int first = 6 + 3 * int(i);
            Grid()->SetRowsInGroup(first, first + 2, true);
            // Two columns by two rows from column 3. For the second block that is columns C and D
            // of rows 9 and 10, which the workbook has to give back as the merge C9:D10.
            Grid()->AddCellSpan(3, first, 2, 2);
            WriteCellText(sheet, 3, first, QStringLiteral("Spanned %1").arg(i + 1), false);
            CArticleInfo article;
            article.SetID(QStringLiteral("ART_%1_%2").arg(GetPageNumber()).arg(i));
            // Page number and index together keep the numbers apart: module 1 of page 2 gets 52
            // 851-201. With a hundred modules or more on a page the numbers would run into those
            // of the next page.
            article.SetArticleNumber(QStringLiteral("52 851-%1").arg(100 * GetPageNumber() + int(i)));
            article.SetDescription(QStringLiteral("Valve body"));
            article.SetQuantity(1);
            CArticleGroup group;
            group.AddArticle(&article, false);
            AddArticleGroup(&group);
        }
        return true;
    }
    // An empty module list hides the page, so a test can put an empty block page in place of a
    // real one to keep that page out of the result.
    bool IsVisiblePage() const override { return !modules.empty(); }
    int GetTitleId() const override { return m_iTitle; }

private:
    int m_iTitle;
};

// A page that stacks two grids, each of blocks of the given row counts (text "grid-block-row").
class CStackPage : public CSelProdPageBase {
public:
    CStackPage(int pageNumber, int titleId, CArticleGroupList* list)
        : CSelProdPageBase(pageNumber, list, false), m_iTitle(titleId)
    {
    }
    // The collected items are ignored; the block list alone decides whether there is anything to
    // fill.
    bool PrepareList(const ItemList&) override { return !blocks.empty(); }
    bool FillPage(bool, bool printMode) override
    {
        for (int g = 1; g <= 2; ++g) {
            CSheetDescription* sheet = CreateSSheet(g);
            if (!sheet || !PrepareSheet(sheet, 6, printMode, false))
                return false;
            for (int col = 1; col <= 6; ++col)
                SetColumnWidth(sheet, col, 6.0);
            CSSheet* grid = sheet->GetSSheetPointer();
            // Counts on through all blocks of one grid and starts again at 1 for the second.
            // Blocks of 2 and 3 rows take rows 1 to 2 and 3 to 5 of each grid.
            int row = 1;
            for (size_t b = 0; b < blocks.size(); ++b) {
                // The grid is grown to the block's last row before the rows are written and
                // grouped.
                EnsureRowCount(sheet, row + blocks[b] - 1);
                for (int i = 0; i < blocks[b]; ++i)
                    WriteCellText(sheet, 2, row + i, QStringLiteral("%1-%2-%3").arg(g).arg(b).arg(i), false);
                // The group mark is what keeps a block together when row page breaks are placed.
                grid->SetRowsInGroup(row, row + blocks[b] - 1, true);
                row += blocks[b];
            }
        }
        return true;
    }
    bool IsVisiblePage() const override { return !blocks.empty(); }
    int GetTitleId() const override { return m_iTitle; }
    std::vector<int> blocks;

private:
    int m_iTitle;
};

// The print container with the test's pages in place of the real ones it names.
class CTestContainer : public CContainerForPrint {
public:
    using CContainerForPrint::CContainerForPrint;
    // Factories by page number instead of finished pages: Build may run several times in a test,
    // and each call of MakePage has to give a new page. A factory gets the container's own article
    // group list, so that the page's articles end up in this container's article list.
    std::map<int, std::function<CSelProdPageBase*(CArticleGroupList*)>> pages;

protected:
    CSelProdPageBase* MakePage(int pageNumber) override
    {
        // A number without a factory gets the real page. That is how the tests obtain the real
        // pipe list and article list without naming them.
        const auto it = pages.find(pageNumber);
        return it == pages.end() ? CContainerForPrint::MakePage(pageNumber) : it->second(&GetArticleGroupList());
    }
};

// Rows of 17 pixels (12.75 units), 10 to a page of 170.
constexpr int kRowPixels = 17;
// At 17 pixels a row this gives a page height of 170 pixels, which the expected breaks are worked
// out from.
constexpr int kPageRows = 10;

// A created grid of blocks of the given row counts after `frozen` frozen header rows.
std::unique_ptr<CSSheet> BlockSheet(const std::vector<int>& blocks, int frozen = 0)
{
    auto grid = std::make_unique<CSSheet>();
    grid->Create(0, QRect(0, 0, 400, 300), nullptr, 1);
    int rows = frozen;
    for (int b : blocks)
        rows += b;
    SSSetMaxCols(grid.get(), 4);
    SSSetMaxRows(grid.get(), rows);
    // Row -1 addresses all rows. The height is set after the row count, so that it covers each row
    // the blocks need.
    SSSetRowHeight(grid.get(), -1, 12.75);
    SSSetFreeze(grid.get(), 0, frozen);
    // The first block follows the frozen rows: with two of them it starts at row 3.
    int row = frozen + 1;
    for (int b : blocks) {
        grid->SetRowsInGroup(row, row + b - 1, true);
        row += b;
    }
    return grid;
}

// The rows that begin a new page. A break belongs to the row after it: for blocks of 3 and 5 rows
// followed by one that no longer fits, the answer is row 9, not row 8.
std::vector<int> Breaks(CSSheet* grid)
{
    std::vector<int> out;
    for (int row = 1; row <= SSGetMaxRows(grid); ++row)
        if (grid->IsRowPageBreak(row))
            out.push_back(row);
    return out;
}

// Two piped circuits in the project and a container with an owner that is not yet built. A test
// registers its pages first, then calls Build, and only then prepares the sheets or exports; pages
// registered after Build need another Build.
class ContainerTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        // A fatal assertion in the base's SetUp leaves only that function, so it has to be asked
        // for here before the project is used.
        if (HasFatalFailure())
            return;
        CXmlRcTab texts;
        texts.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        // Page titles are looked up by text ID. With the real English texts loaded, the worksheets
        // can be checked by the titles a user would read.
        for (const auto& [id, text] : texts.GetTexts())
            m_Services.SetLocalizedString(id, text);
        m_A = PipedCircuit(nullptr, 1, "STEEL_GEN_20", 4, "A");
        m_B = PipedCircuit(nullptr, 2, "STEEL_GEN_10", 6, "B");
        m_Owner.resize(800, 600);
    }
    void TearDown() override
    {
        // Cleared here and not at the end of the test that sets it, because a failed assertion
        // leaves that test early.
        m_Services.SetTenderTextUsed(false);
        SelProdTest::TearDown();
    }
    // Page n as a block page of the title listing the modules.
    void BlockPage(int n, int titleId, std::vector<CData*> modules)
    {
        // Everything is captured by value, since the factory runs during Build, long after this
        // helper has returned. The modules are plain pointers, so they have to live until the last
        // Build.
        m_Container.pages[n] = [=](CArticleGroupList* list) {
            auto* page = new CBlockPage(n, titleId, list);
            page->modules = modules;
            return page;
        };
    }
    void StackPage(int n, int titleId, std::vector<int> blocks)
    {
        m_Container.pages[n] = [=](CArticleGroupList* list) {
            auto* page = new CStackPage(n, titleId, list);
            page->blocks = blocks;
            return page;
        };
    }
    // The workbook as the reader script (python3 with openpyxl) sees it.
    static QJsonObject ReadBook(const QString& path) { return ReadWorkbookAsJson(path); }

    CDS_HydroMod* m_A = nullptr;
    CDS_HydroMod* m_B = nullptr;
    QWidget m_Owner;
    // Declared after m_Owner, so that it is constructed with an owner that already exists and
    // destroyed before it. Changing the order of the two would break both.
    CTestContainer m_Container{&m_Owner};
    QTemporaryDir m_Dir;
};

// The export as the view runs it, over the application with its file dialog and boxes answered.
class WorkbookExportTest : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        if (HasFatalFailure())
            return;
        // Stands in for the file dialog: it insists on a save dialog, counts the call and answers
        // with m_Chosen as it is at that moment, so a test can change the answer between two
        // exports.
        m_App->SetFileDialogAnswerer([this](bool save, const QString&) {
            EXPECT_TRUE(save);
            ++m_Asked;
            return m_Chosen;
        });
    }
    // The path the dialog answers with; empty means cancelled.
    QString m_Chosen;
    int m_Asked = 0;
    QWidget m_Owner;
    CTestContainer m_Container{&m_Owner};
};

} // namespace

// With ten rows to a page, blocks of 3 and 5 fill eight rows and the block of 12 does not fit, so
// row 9 starts page 2. That block is longer than a page and is split after ten rows, at row 19;
// its last two rows and the block of 3 then share page 3.
TEST(RowPageBreaks, FallBetweenBlocksAndSplitOnlyABlockLongerThanAPage)
{
    struct Case {
        const char* what;
        std::vector<int> blocks;
        int frozen;
        std::vector<int> breaks;
    } cases[] = {
        {"blocks of 3, 5, 12 and 3 rows", {3, 5, 12, 3}, 0, {9, 19}},
        {"a page filled exactly", {5, 5, 5}, 0, {11}},
        {"a block of two pages and a half", {25}, 0, {11, 21}},
        {"the frozen rows' height kept free on every page", {4, 4, 4, 4, 4}, 2, {11, 19}},
        {"one-row blocks", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, {11}},
    };
    for (const Case& c : cases) {
        auto grid = BlockSheet(c.blocks, c.frozen);
        // The expected lists do not contain row 2, so placing the breaks has to remove those that
        // were there before.
        grid->SetRowPageBreak(2, true); // an earlier pagination's
        // Two frozen rows take 34 of the 170 pixels and leave room for eight rows, so blocks of 4
        // starting at row 3 break at rows 11 and 19.
        const int header = c.frozen * kRowPixels;
        CContainerBase::PlaceRowPageBreaks(grid.get(), c.frozen + 1, header, kPageRows * kRowPixels);
        EXPECT_EQ(Breaks(grid.get()), c.breaks) << c.what;
    }
}

TEST(RowPageBreaks, TheSecondPrintedPageStartsWithABlocksFirstRow)
{
    // First rows of blocks red, the others white: the top of page 2 shows which one it begins with.
    auto grid = BlockSheet({3, 5, 12, 3});
    // IsRowInGroup answers false for a block's first row and true for the rows that continue it.
    // Colours are in blue-green-red order, so 0x0000FF is red.
    for (int row = 1; row <= SSGetMaxRows(grid.get()); ++row)
        SSSetColor(grid.get(), -1, row, grid->IsRowInGroup(row) ? 0xFFFFFF : 0x0000FF, 0);
    const QRect area(0, 0, 300, kPageRows * kRowPixels);
    auto topOfPage2 = [&] {
        QImage image(area.size(), QImage::Format_RGB32);
        // 3780 dots per metre are 96 dots per inch, the resolution at which a row of 12.75 points
        // is 17 pixels high.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        // Black is neither of the two row colours, so a page on which nothing was painted cannot
        // pass for either result.
        image.fill(Qt::black);
        QPainter painter(&image);
        EXPECT_TRUE(grid->PrintPageOnDC(&painter, CSheetRect{0, 0, area.width(), area.height()}, 2, false));
        painter.end();
        // Three pixels down lies inside the first printed row, as that row is 17 pixels high and
        // the sheet has no frozen rows above it.
        return QColor(image.pixel(10, 3));
    };
    // Ten rows fill page 1, so page 2 starts with row 11, the third row of the block in rows 9 to
    // 20, which is white. With the breaks placed it starts with row 9, which is red.
    EXPECT_EQ(topOfPage2(), QColor(Qt::white)) << "without breaks the page is filled to its last row";
    CContainerBase::PlaceRowPageBreaks(grid.get(), 1, 0, area.height());
    EXPECT_EQ(topOfPage2(), QColor(Qt::red));
}

TEST_F(ContainerTest, NothingHappensBeforeBuildOrWithoutOwner)
{
    // Two different refusals: without an owner Build itself fails, while the container with an
    // owner answers false to everything else because Build was not called.
    CTestContainer orphan(nullptr);
    EXPECT_FALSE(orphan.Build());
    EXPECT_FALSE(m_Container.PrepareSheetsForPrint());
    EXPECT_FALSE(m_Container.IsPageNotEmpty(10));
    EXPECT_FALSE(m_Container.ExportToWorkbook(m_Dir.filePath("none.xlsx")));
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("none.xlsx")));
    EXPECT_FALSE(m_Container.isVisible());
}

TEST_F(ContainerTest, ArticleListAndTenderPagesCountAsSoonAsAProductPageIsVisible)
{
    struct Case {
        const char* what;
        int visiblePage;
        bool articleList;
    } cases[] = {
        {"a product page", 2, true},
        {"the tender page", 13, true},
        {"the diversity-factor page", 11, false},
    };
    for (const Case& c : cases) {
        m_Container.pages.clear();
        // Page 10 is replaced as well, because the fixture's two circuits would make the real pipe
        // list visible in each case. Page 12 is left out, so the real article list is the one
        // asked.
        for (int n : {0, 2, 10, 11, 13})
            BlockPage(n, 22719, n == c.visiblePage ? std::vector<CData*>{m_A} : std::vector<CData*>{});
        ASSERT_TRUE(m_Container.Build());
        ASSERT_TRUE(m_Container.PrepareSheetsForPrint());
        // The block page 11 adds an article like the others, and still the article list does not
        // count. What decides is which page is visible, not whether there are articles.
        EXPECT_EQ(m_Container.IsPageNotEmpty(12), c.articleList) << c.what;
        EXPECT_EQ(m_Container.IsPageNotEmpty(13), c.articleList) << c.what;
        EXPECT_EQ(m_Container.IsPageNotEmpty(c.visiblePage), true) << c.what;
        EXPECT_FALSE(m_Container.IsPageNotEmpty(0)) << c.what;
    }
}

TEST_F(ContainerTest, AStackedPageGetsOneMergedSheetAndTheTenderPageOnlyWithTenderTexts)
{
    StackPage(1, 24098, {2, 3});
    StackPage(13, 24499, {2});
    for (bool tender : {false, true}) {
        m_Services.SetTenderTextUsed(tender);
        ASSERT_TRUE(m_Container.Build());
        ASSERT_TRUE(m_Container.PrepareSheetsForPrint());
        CSSheet* merged = m_Container.GetPageSheet(1);
        ASSERT_TRUE(merged) << tender;
        // The merged sheet belongs to the container; the page keeps its two grids untouched.
        EXPECT_NE(merged, m_Container.GetPage(1)->GetFirstSSheet());
        // Blocks of 2 and 3 rows make five rows in a grid, and there are two grids.
        EXPECT_EQ(SSGetMaxRows(merged), 10) << "both grids one below the other";
        // Page 13 has blocks in both rounds, so only the tender switch can make the difference.
        EXPECT_EQ(m_Container.GetPageSheet(13) != nullptr, tender);
        EXPECT_EQ(m_Container.GetPageSheetRect(1), merged->GetSheetSizeInPixels(false));
        EXPECT_EQ(m_Container.GetPageSheetRect(5), CSheetRect{}) << "a page without sheet";
    }
}

TEST_F(ContainerTest, AStackedPagesSheetBreaksBetweenBlocksFromItsFirstRowWithColumnsOfOneWidth)
{
    StackPage(1, 24098, {3, 5, 12});
    ASSERT_TRUE(m_Container.Build());
    ASSERT_TRUE(m_Container.PrepareSheetsForPrint());
    CSSheet* merged = m_Container.GetPageSheet(1);
    ASSERT_TRUE(merged);
    SSSetRowHeight(merged, -1, 12.75);
    // The frozen rows of an export sheet count as rows like the others.
    SSSetFreeze(merged, 0, 2);
    // Taken before the pagination, as the expected widths are multiples of the original one.
    const double unit = merged->GetColWidth(1);
    const int cols = SSGetMaxCols(merged);
    m_Container.PaginatePageSheet(1, nullptr, CSheetRect{0, 0, 300, kPageRows * kRowPixels}, 2.0);
    EXPECT_DOUBLE_EQ(merged->GetColWidth(2), unit * 2);
    // The factor still reaches column cols - 2 but no longer cols - 1, which fixes where the
    // widening ends.
    EXPECT_DOUBLE_EQ(merged->GetColWidth(cols - 2), unit * 2);
    EXPECT_DOUBLE_EQ(merged->GetColWidth(cols - 1), unit);
    // Grid 1 in rows 1-20, grid 2 in rows 21-40, each of blocks of 3, 5 and 12.
    EXPECT_EQ(Breaks(merged), (std::vector<int>{9, 19, 29, 39}));
}

TEST_F(ContainerTest, APrintRefreshLeavesThePaneOnScreenAsItWas)
{
    CFixturePane pane;
    pane.modules = {m_A, m_B};
    pane.resize(800, 500);
    pane.show();
    pane.Refresh(false, false, false, false);
    // Row 9 opens the second block, so the selection moves to m_B, away from the first block that
    // a refresh selects by default.
    pane.FixturePage()->Click(9);
    // Raises the refresh flag before the container works on the same project, to show that a print
    // refresh does not use it up.
    m_Project.Modified();
    BlockPage(2, 22719, {m_A, m_B});
    ASSERT_TRUE(m_Container.Build());
    ASSERT_TRUE(m_Container.PrepareSheetsForPrint());
    EXPECT_EQ(pane.FixturePage()->Selected(), std::vector<CData*>{m_B});
    EXPECT_TRUE(m_Project.IsChanged()) << "the refresh flag stays for the pane's next refresh";
    EXPECT_EQ(pane.GetTabs()->count(), 2);
}

TEST_F(ContainerTest, WritesOneWorksheetPerShownPageWithTheBlocksCellsAndMerges)
{
    BlockPage(0, 23939, {m_A});
    BlockPage(2, 22719, {m_A, m_B});
    StackPage(1, 24098, {2, 3});
    ASSERT_TRUE(m_Container.Build());
    const QString path = m_Dir.filePath("products.xlsx");
    ASSERT_TRUE(m_Container.ExportToWorkbook(path));
    const QJsonObject book = ReadBook(path);
    const QJsonArray sheets = book.value("sheets").toArray();
    QStringList titles;
    for (const QJsonValue& s : sheets)
        titles << s.toObject().value("title").toString();
    // Fatal, because the loop below indexes five titles. Three pages come from the factories; the
    // pipe list and the article list are the real ones.
    ASSERT_EQ(titles.size(), 5) << titles.join(", ").toStdString();
    const char* leads[] = {"Air vents & Separators", "Pressure maintenance prod.", "Balancing valves", "Pipe list",
                           "Article list"};
    // The leads stand in page-number order, 0, 1, 2, 10 and 12, although page 1 was registered
    // last.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(titles[i].startsWith(QLatin1String(leads[i]))) << titles[i].toStdString();
    EXPECT_EQ(m_Container.GetExportedSheetCount(), 5);

    // The second block of the balancing valves: rows 9 to 11 as on the page.
    CSSheet* grid = m_Container.GetPageSheet(2);
    ASSERT_TRUE(grid);
    const QJsonObject bv = sheets.at(2).toObject();
    const QJsonObject cells = bv.value("cells").toObject();
    for (int row = 9; row <= 11; ++row)
        for (int col = 2; col <= 3; ++col) {
            const QString text = grid->GetCellText(col, row);
            if (!text.isEmpty()) {
                // MakeCellRef takes the row first and GetCellText the column first; swapping
                // either would compare different cells.
                EXPECT_EQ(cells.value(CXlsxWriter::MakeCellRef(row, col)).toObject().value("value").toString(), text)
                    << row << "," << col;
            }
        }
    const QJsonArray merges = bv.value("merges").toArray();
    EXPECT_TRUE(merges.contains(QStringLiteral("C9:D10"))) << QJsonDocument(merges).toJson().toStdString();
}

TEST_F(ContainerTest, TheViewHandsThePrintJobOneContainerFilledForPrintWhileItLives)
{
    {
        CRViewSelProd view;
        // The view registers itself as the print source when it is made and is gone from there
        // once the inner scope ends.
        ASSERT_EQ(GetSelProdPrintSource(), &view);
        ISelProdPrintContainer* container = view.GetContainerForPrint();
        ASSERT_TRUE(container);
        EXPECT_EQ(view.GetContainerForPrint(), container);
        ASSERT_TRUE(container->FillForPrint());
        EXPECT_TRUE(container->IsPageNotEmpty(10)) << "the pipe list";
        EXPECT_TRUE(container->IsPageNotEmpty(12));
        // The project holds circuits but no valves, so the real balancing-valve page has nothing
        // to show.
        EXPECT_FALSE(container->IsPageNotEmpty(2));
        CSSheet* sheet = container->GetPageSheet(10);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(container->GetPageRect(10), sheet->GetSheetSizeInPixels(false));
        EXPECT_EQ(container->GetPageSheet(2), nullptr);
    }
    EXPECT_EQ(GetSelProdPrintSource(), nullptr);
}

TEST_F(ContainerTest, AShownPageWithoutTitleTextStillGetsItsWorksheet)
{
    BlockPage(2, 99999, {m_A});
    // An empty block page takes the place of the pipe list, which would otherwise add a third
    // worksheet.
    m_Container.pages[10] = [](CArticleGroupList* list) { return new CBlockPage(10, 22739, list); };
    ASSERT_TRUE(m_Container.Build());
    const QString path = m_Dir.filePath("untitled.xlsx");
    ASSERT_TRUE(m_Container.ExportToWorkbook(path));
    // The block page and the article list its article fills.
    EXPECT_EQ(m_Container.GetExportedSheetCount(), 2);
    EXPECT_EQ(ReadBook(path).value("sheets").toArray().size(), 2);
}

TEST_F(ContainerTest, AFailedWriteOrNoShownPageAnswersFalse)
{
    m_Container.pages[10] = [](CArticleGroupList* list) { return new CBlockPage(10, 22739, list); };
    ASSERT_TRUE(m_Container.Build());
    EXPECT_FALSE(m_Container.ExportToWorkbook(m_Dir.filePath("empty.xlsx")));
    EXPECT_EQ(m_Container.GetExportedSheetCount(), 0);
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("empty.xlsx")));

    m_Container.pages.clear();
    ASSERT_TRUE(m_Container.Build());
    EXPECT_FALSE(m_Container.ExportToWorkbook(m_Dir.filePath("missing/folder.xlsx")));
    // The count tells how many pages were turned into worksheets, not whether the file was saved.
    // After a false answer it separates a failed write from a project with nothing to show.
    EXPECT_GT(m_Container.GetExportedSheetCount(), 0) << "the pipe list was shown";
}

TEST_F(WorkbookExportTest, AsksForTheFileOnlyWithoutPathAndSaysWhatKeptTheWorkbookUnwritten)
{
    auto boxIds = [&] {
        std::vector<int> ids;
        for (const SAskedBox& box : m_Boxes)
            ids.push_back(box.id);
        return ids;
    };
    // Cancelled: nothing written, nothing said.
    EXPECT_FALSE(ExportSelProdWorkbook(m_Container, QString()));
    // m_Chosen is still empty here, which the export takes as a cancelled dialog.
    EXPECT_EQ(m_Asked, 1);
    EXPECT_TRUE(m_Boxes.empty());
    // An empty project shows no page.
    m_Chosen = m_Dir.filePath(QStringLiteral("empty.xlsx"));
    EXPECT_FALSE(ExportSelProdWorkbook(m_Container, QString()));
    EXPECT_EQ(boxIds(), std::vector<int>{31600});
    EXPECT_FALSE(QFile::exists(m_Chosen));

    // Any object will do: the block page only needs a non-empty list to become visible, and the
    // root table exists even in an empty project.
    CData* listed = GetProjectDatabase()->GetpRootTable();
    m_Container.pages[2] = [listed](CArticleGroupList* list) {
        auto* page = new CBlockPage(2, 22719, list);
        page->modules = {listed};
        return page;
    };
    const QString missing = m_Dir.filePath(QStringLiteral("missing/products.xlsx"));
    EXPECT_FALSE(ExportSelProdWorkbook(m_Container, missing));
    // The boxes add up over the whole test, so the one for the failed write comes second. Its text
    // has to name the path that could not be written.
    ASSERT_EQ(boxIds(), (std::vector<int>{31600, 23845}));
    EXPECT_TRUE(m_Boxes.back().text.contains(missing)) << m_Boxes.back().text.toStdString();

    const QString written = m_Dir.filePath(QStringLiteral("products.xlsx"));
    EXPECT_TRUE(ExportSelProdWorkbook(m_Container, written));
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(m_Boxes.size(), 2u);
    EXPECT_EQ(m_Asked, 2) << "a given path is not asked for";
}
