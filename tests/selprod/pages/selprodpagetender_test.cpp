// The tender-text page over fictional order lists and tender archives written by the tests: the
// order and merging of its articles, the rows of a text, the local numbers, the page's absence
// without tender texts, an unreadable archive and the rendered page.
#include "selprodpages_support.h"

#include "platform/ui/ssgrid.h"
#include "selprod/gaeb/gaeb90.h"
#include "selprod/gaeb_support.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/pages/selprodpagetender.h"
#include "selprod/tender/tender.h"
#include "selprod/xlsxwriter.h"

#include <QJsonArray>

#include <QImage>
#include <QTemporaryDir>

using namespace selprod_test;

namespace {

// Overrides Tender() so that it hands out a reader held by the page object itself, which Archive()
// points at the zip of the running test.
class CReaderTenderPage : public CTestPage<CSelProdPageTender> {
public:
    using CTestPage<CSelProdPageTender>::CTestPage;
    // Public, because the tests set its path and the GAEB test passes this same reader to the
    // export.
    CTender reader;

protected:
    // In a const function the member is const, while the return type is not, hence the cast. It is
    // well defined because make_unique creates the page as a non-const object.
    CTender* Tender() const override { return const_cast<CTender*>(&reader); }
};

// An RTF text of one-byte characters whose plain text is the lines joined by CR LF.
QByteArray TenderRtf(const QStringList& lines)
{
    // The lines "One" and "Two" become "\ansi One", CR LF, "Two". toLatin1 gives one byte per
    // character, so lines must stay within Latin-1 to survive.
    return QByteArray("\\ansi ") + lines.join(QStringLiteral("\r\n")).toLatin1();
}

// The page points at m_List from SetUp on, and a test then calls Archive() and Group() in either
// order before Fill(). In the grid, row 4 is the header and each article takes two rows from row 5
// down: the article at index k has its text in row 5 + 2k and its details in row 6 + 2k.
class TenderPageTest : public SelProdTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested for here before the rest is built on it.
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        // The expected headers and the title come from these texts, so cell (2, 4) is compared
        // with what is stored under 21612. The degree sign is more than one byte in UTF-8, hence
        // fromUtf8.
        for (auto [id, text] : {std::pair{24499, "Tender Text"}, std::pair{21612, "Article N\u00b0"},
                                std::pair{22265, "Local Art. Nr."}, std::pair{21681, "Description"},
                                std::pair{21614, "Qty"}, std::pair{21615, "Price"}, std::pair{21616, "Total"}})
            m_Services.SetLocalizedString(id, QString::fromUtf8(text));
        // Without this switch Fill() returns false, whatever the list and the archive hold.
        m_Services.SetTenderTextUsed(true);
        // The page gets the address of the list, which is still empty here; groups a test adds
        // later are seen by the next Fill().
        m_Page = std::make_unique<CReaderTenderPage>(&m_List);
        ASSERT_TRUE(m_Dir.isValid());
        m_Path = m_Dir.filePath(QStringLiteral("tender.zip"));
    }
    void TearDown() override
    {
        // The page goes first, while the list and the services it works with are still there.
        m_Page.reset();
        m_Services.SetTenderTextUsed(false);
        SelProdTest::TearDown();
    }
    // Entries are named after the article number, so 10001.rtf holds the text of article 10001. A
    // failed write ends only this helper; the test goes on with the failure recorded.
    void Archive(const TenderEntries& entries)
    {
        ASSERT_TRUE(WriteTenderZip(m_Path, entries));
        m_Page->reader.SetPath(m_Path);
    }
    // One group per entry: its containers' articles (number, description), each with the
    // accessories given after a "+" in its number.
    void Group(std::initializer_list<std::pair<const char*, const char*>> containers)
    {
        CArticleGroup group;
        for (auto [number, description] : containers) {
            // "10001+90009" gives the main article 10001 and one accessory 90009. A number without
            // "+" gives a single part, and the accessory loop does not run.
            const QStringList parts = QString::fromLatin1(number).split(u'+');
            // Price 10 and quantity 2, so the total to expect in column 8 is 20.00.
            const CArticleInfo main = FixtureArticle(parts[0], QLatin1String(description), 10, 2);
            CArticleContainer* container = group.AddArticle(&main, false);
            for (qsizetype i = 1; i < parts.size(); ++i)
                CArticleGroup::AddSubArticle(container, new CArticleInfo(FixtureArticle(parts[i], "accessory", 1, 1)));
        }
        m_List.AddArticleGroup(&group);
    }
    // Goes through the page's cycle in its order: reset, prepare, fill. It returns false as soon
    // as the page has nothing to prepare, and a test may call it repeatedly after changing the
    // list or the options, since each run starts with Reset().
    bool Fill(bool printMode = false)
    {
        m_Page->Reset();
        // No items are passed in: what the page lists comes from m_List and the reader.
        if (!m_Page->PrepareList({}))
            return false;
        m_Page->resize(900, 600);
        m_Page->show();
        return m_Page->FillPage(false, printMode);
    }
    CSSheet* Grid() const { return m_Page->GetSheet()->GetSSheetPointer(); }
    // Column first, then row, as in the grid's own GetCellText.
    QString Cell(int col, int row) const { return Grid()->GetCellText(col, row); }
    // The texts of a column from row 5 down.
    QStringList Column(int col) const
    {
        // Element i is row 5 + i, so even indexes are text rows and odd ones are detail rows.
        QStringList out;
        for (int row = 5; row <= SSGetMaxRows(Grid()); ++row)
            out << Cell(col, row);
        return out;
    }

    // Declared before m_Page, which points to it: members are destroyed in reverse order, so the
    // list outlives the page.
    CArticleGroupList m_List;
    std::unique_ptr<CReaderTenderPage> m_Page;
    // A new directory for each test, removed with its contents at the end, so the fixed file names
    // in it cannot collide between tests.
    QTemporaryDir m_Dir;
    QString m_Path;
};

// Neither the archive entries nor the groups are in number order, so the sorted result cannot come
// from either of them.
TEST_F(TenderPageTest, ArticlesFollowTheirNumbersWhateverTheGroupOrderAndThoseWithoutTextAreLeftOut)
{
    Archive({{"30-003.rtf", TenderRtf({"Third text"})},
             {"10-001.rtf", TenderRtf({"First text"})},
             {"20-002.rtf", TenderRtf({"Second text"})}});
    Group({{"30-003", "third"}});
    Group({{"10-001", "first"}, {"40-004", "no text"}});
    Group({{"20-002", "second"}});
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Cell(2, 4), QStringLiteral("Article N\u00b0"));
    EXPECT_EQ(Cell(3, 4), QStringLiteral("Tender Text"));
    // Three articles fill rows 5 to 10, the number in the first row of each pair. 40-004 has no
    // entry in the archive and adds no rows, not even empty ones.
    EXPECT_EQ(Column(2), (QStringList{"10-001", "", "20-002", "", "30-003", ""}));
    EXPECT_EQ(Column(3), (QStringList{"First text", "", "Second text", "", "Third text", ""}));
    // The description, quantity and prices go to the hidden columns of the second row.
    EXPECT_EQ(Cell(5, 6), QStringLiteral("first"));
    EXPECT_EQ(Cell(6, 6), QStringLiteral("2"));
    // The price of 10 times the quantity of 2 that Group() gives each main article.
    EXPECT_EQ(Cell(8, 6), QStringLiteral("20.00"));
}

// The hidden price columns reach the workbook: they carry the article list's headers and its
// prices to the cent, never rounded to two significant digits (nor a half to the even digit).
TEST_F(TenderPageTest, PricesAndTotalsAreThoseOfTheArticleListUnderItsHeaders)
{
    Archive({{"10001.rtf", TenderRtf({"First"})}, {"20002.rtf", TenderRtf({"Second"})},
             {"30003.rtf", TenderRtf({"Third"})}, {"40004.rtf", TenderRtf({"Fourth"})}});
    // The prices are chosen to expose rounding: to two significant digits 147.5 would become 150,
    // and 48.5 and 32.5 would become 48 and 32 with halves going to the even digit. The totals
    // follow from the quantity, 3 x 48.50 = 145.50, and a price of 0 shows as a dash in both
    // columns.
    const struct {
        const char* number;
        double price;
        int quantity;
        const char *unit, *total;
    } cases[] = {{"10001", 147.5, 1, "147.50", "147.50"},
                 {"20002", 48.5, 3, "48.50", "145.50"},
                 {"30003", 32.5, 2, "32.50", "65.00"},
                 {"40004", 0, 1, "-", "-"}};
    // The groups are built by hand because Group() gives every main article the same price and
    // quantity.
    for (const auto& c : cases) {
        CArticleGroup group;
        const CArticleInfo main = FixtureArticle(QLatin1String(c.number), QStringLiteral("valve"), c.price, c.quantity);
        group.AddArticle(&main, false);
        m_List.AddArticleGroup(&group);
    }
    m_Page->options.bPriceUsed = true;
    ASSERT_TRUE(Fill());
    // Only the beginning is compared, which leaves open what stands between the brackets.
    EXPECT_TRUE(Cell(7, 4).startsWith(QStringLiteral("Price\r\n["))) << Cell(7, 4).toStdString();
    EXPECT_TRUE(Cell(8, 4).startsWith(QStringLiteral("Total\r\n["))) << Cell(8, 4).toStdString();
    // The details stand in the second row of each pair: 6, 8, 10 and 12. The cases are in
    // ascending number order, so they match the page's order.
    int row = 6;
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(7, row), QLatin1String(c.unit)) << c.number;
        EXPECT_EQ(Cell(8, row), QLatin1String(c.total)) << c.number;
        row += 2;
    }
}

// Filled for a workbook, the page shows there what the screen leaves out: each article's
// description, quantity, price and total, the prices to the cent. The title stands once, in the
// first cell of its merged range.
TEST_F(TenderPageTest, TheWorkbookShowsDescriptionQuantityAndPricesToTheCentAndTheTitleOnce)
{
    Archive({{"10001.rtf", TenderRtf({"First"})}, {"20002.rtf", TenderRtf({"Second"})}});
    for (auto [number, price, quantity] : {std::tuple{"10001", 147.5, 1}, std::tuple{"20002", 48.5, 3}}) {
        CArticleGroup group;
        const CArticleInfo main = FixtureArticle(QLatin1String(number), QStringLiteral("valve"), price, quantity);
        group.AddArticle(&main, false);
        m_List.AddArticleGroup(&group);
    }
    m_Page->options.bPriceUsed = true;
    // Has to precede Fill(): whether the detail columns are hidden is settled while the page is
    // filled, which is why the end of this test fills again after switching back.
    m_Page->SetOnScreen(false);
    ASSERT_TRUE(Fill());
    const QString path = m_Dir.filePath(QStringLiteral("tender.xlsx"));
    // The writer is given only a pointer to the source, so both stay in scope until Write() has
    // run.
    CGridXlsxSource source(*Grid());
    CXlsxWriter writer;
    writer.AddSheet(&source);
    ASSERT_TRUE(writer.Write(path));

    const QJsonArray sheets = ReadWorkbookAsJson(path).value("sheets").toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets.at(0).toObject();
    const QJsonObject cells = sheet.value("cells").toObject();
    // E to H are columns 5 to 8: description, quantity, price and total.
    for (const char* column : {"E", "F", "G", "H"})
        EXPECT_FALSE(sheet.value("hidden").toArray().contains(QLatin1String(column))) << column;
    EXPECT_EQ(WorkbookValue(cells, 5, 4), QStringLiteral("Description"));
    EXPECT_TRUE(WorkbookValue(cells, 7, 4).startsWith(QStringLiteral("Price"))) << qPrintable(WorkbookValue(cells, 7, 4));
    // The workbook holds plain numbers, 147.5 and not "147.50"; the two decimals come from the
    // cell format checked below. The second total is 3 x 48.5 = 145.5.
    const struct {
        int row;
        const char *quantity, *price, *total;
    } rows[] = {{6, "1", "147.5", "147.5"}, {8, "3", "48.5", "145.5"}};
    for (const auto& r : rows) {
        EXPECT_EQ(WorkbookValue(cells, 5, r.row), QStringLiteral("valve")) << r.row;
        EXPECT_EQ(WorkbookValue(cells, 6, r.row), QLatin1String(r.quantity)) << r.row;
        EXPECT_EQ(WorkbookValue(cells, 7, r.row), QLatin1String(r.price)) << r.row;
        EXPECT_EQ(WorkbookValue(cells, 8, r.row), QLatin1String(r.total)) << r.row;
        for (int col : {7, 8}) {
            // MakeCellRef takes the row first, the reverse of Cell() and WorkbookValue(): row 6
            // and column 7 give G6.
            const QJsonObject cell = cells.value(CXlsxWriter::MakeCellRef(r.row, col)).toObject();
            EXPECT_EQ(cell.value("format").toString(), QStringLiteral("0.00")) << r.row << "," << col;
        }
    }
    EXPECT_TRUE(sheet.value("merges").toArray().contains(QStringLiteral("B2:H2")));
    EXPECT_EQ(WorkbookValue(cells, 2, 2), QStringLiteral("Tender Text"));
    // Collects the cells of row 2 that hold a value. Two characters ending in 2 mean one column
    // letter and row 2, so B2 counts while B12 does not; a title repeated across the merged range
    // would add C2 and so on.
    QStringList titleCells;
    for (const QJsonValue& ref : sheet.value("valued").toArray())
        if (ref.toString().endsWith(u'2') && ref.toString().size() == 2)
            titleCells << ref.toString();
    EXPECT_EQ(titleCells, QStringList{"B2"});

    // On screen these columns stay hidden.
    m_Page->SetOnScreen(true);
    // The same page object is filled again, so the columns shown for the workbook must be hidden
    // anew.
    ASSERT_TRUE(Fill());
    for (int col = 5; col <= 8; ++col)
        EXPECT_TRUE(SSIsColHidden(Grid(), col)) << col;
}

TEST_F(TenderPageTest, TheSameArticleTwiceGivesOnePairOfRowsFromTheLaterContainer)
{
    Archive({{"10001.rtf", TenderRtf({"Valve text"})}});
    // Both containers are in one group and differ only in the description, which tells them apart
    // in cell (5, 6).
    Group({{"10001", "earlier"}, {"10001", "later"}});
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Column(2), (QStringList{"10001", ""}));
    EXPECT_EQ(Cell(5, 6), QStringLiteral("later"));
}

// The accessory has a text of its own in the archive, so it is missing because it is an accessory
// and not for want of a text.
TEST_F(TenderPageTest, AccessoryArticlesAreNeverListed)
{
    Archive({{"10001.rtf", TenderRtf({"Valve text"})}, {"90009.rtf", TenderRtf({"Accessory text"})}});
    Group({{"10001+90009", "valve"}});
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Column(2), (QStringList{"10001", ""}));
    EXPECT_FALSE(Column(3).contains(QStringLiteral("Accessory text")));
}

// The height the grid measures for the text, with each of its line breaks adding 19 units over
// three, but never below that measure.
TEST_F(TenderPageTest, ATextOfSeveralLinesGetsARowAsHighAsItsLines)
{
    Archive({{"10001.rtf", TenderRtf({"One", "Two", "Three", "Four"})}, {"20002.rtf", TenderRtf({"Single"})}});
    Group({{"10001", "four lines"}});
    Group({{"20002", "one line"}});
    ASSERT_TRUE(Fill());
    // The text rows of the two articles, with three line breaks in row 5 and none in row 7.
    for (int row : {5, 7}) {
        const QString text = Cell(3, row);
        double width = 0, measured = 0, height = 0;
        ASSERT_TRUE(SSGetMaxTextCellSize(Grid(), 3, row, &width, &measured));
        ASSERT_TRUE(SSGetRowHeight(Grid(), row, &height));
        const double breaks = text.count(QStringLiteral("\r\n"));
        EXPECT_EQ(breaks, row == 5 ? 3 : 0);
        // With three breaks the second term is (57 + measured) / 3, which is the larger one only
        // while the measure is below 28.5. Without breaks it is a third of the measure, so the
        // measure wins.
        EXPECT_DOUBLE_EQ(height, std::max(measured, (breaks * 19 + measured) / 3)) << row;
        EXPECT_GE(height, measured) << "the whole text shows, row " << row;
    }
}

TEST_F(TenderPageTest, LocalNumbersInUseWithHiddenArticleNumbersShowOneRowBelowEachText)
{
    Archive({{"10001.rtf", TenderRtf({"Valve text"})}});
    Group({{"10001", "valve"}});
    // The list gives its articles out as const, so the cast reaches the stored article. It must
    // follow Group(), which puts the article there, and precede Fill(), which reads it.
    const_cast<CArticleInfo&>(m_List.GetAt(0)->GetAt(0)->GetMainArticle()).SetLocArtNum(QStringLiteral("L-77"));
    m_Page->options.bLANUsed = true;
    m_Page->options.bHideKelArt = true;
    ASSERT_TRUE(Fill());
    EXPECT_TRUE(SSIsColHidden(Grid(), 2));
    EXPECT_FALSE(SSIsColHidden(Grid(), 4));
    // The article number is left out of the cells as well as hidden with its column, while the
    // local number goes to the second row of the pair.
    EXPECT_EQ(Column(2), (QStringList{"", ""}));
    EXPECT_EQ(Column(4), (QStringList{"", "L-77"}));
    EXPECT_EQ(Cell(4, 4), QStringLiteral("Local Art. Nr."));
    EXPECT_EQ(Cell(3, 5), QStringLiteral("Valve text"));
}

// Each call of Fill() differs from the next in one condition, and the last one succeeds, which
// shows that the two refusals come from the empty list and from the switch.
TEST_F(TenderPageTest, WithoutTenderTextsOrArticlesThereIsNoPage)
{
    Archive({{"10001.rtf", TenderRtf({"Valve text"})}});
    EXPECT_FALSE(Fill()) << "an empty order list";
    Group({{"10001", "valve"}});
    m_Services.SetTenderTextUsed(false);
    EXPECT_FALSE(Fill());
    m_Services.SetTenderTextUsed(true);
    EXPECT_TRUE(Fill());
}

TEST_F(TenderPageTest, AnArchiveThatCannotBeReadLeavesTheTitleAndHeaderOnly)
{
    // Written directly, since Archive() produces only readable zips. Closing the file puts the
    // bytes on disk before the reader looks at it.
    QFile damaged(m_Path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not an archive");
    damaged.close();
    m_Page->reader.SetPath(m_Path);
    Group({{"10001", "valve"}});
    // The page still exists: an unreadable archive is no reason for Fill() to fail, unlike an
    // empty order list.
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Cell(3, 4), QStringLiteral("Tender Text"));
    // Joining the column makes the check independent of how many empty rows the grid has.
    EXPECT_EQ(Column(2).join(QString()), QString());
    EXPECT_EQ(Column(3).join(QString()), QString());
}

// The GAEB export of the same order list and archive carries the page's texts as long texts.
TEST_F(TenderPageTest, TheGaebExportCarriesThePagesTextsAsLongTexts)
{
    Archive({{"10001.rtf", TenderRtf({"Body of brass", "Thread G 3/4"})}, {"20002.rtf", TenderRtf({"Actuator 24 V"})}});
    Group({{"10001", "valve"}});
    Group({{"20002", "actuator"}});
    ASSERT_TRUE(Fill());
    GaebResult result = GaebResult::Ok;
    // The reader of the page serves the export too, so both draw on the same archive. The fixed
    // date keeps the output the same on any day.
    const QByteArray file = BuildGaeb90(CollectGaebItems(m_List), false, QDate(2026, 1, 2), &m_Page->reader, result);
    ASSERT_EQ(result, GaebResult::Ok);
    for (int row : {5, 7}) {
        // An empty text would split into one empty line, which every file contains, and the check
        // below would pass for nothing.
        ASSERT_FALSE(Cell(3, row).isEmpty()) << row;
        const QStringList lines = Cell(3, row).split(QStringLiteral("\r\n"));
        for (const QString& line : lines)
            EXPECT_TRUE(file.contains(line.toLatin1())) << line.toStdString();
    }
}

// Every line of a four-line text leaves ink inside its row, and the row below stays clear of it.
TEST_F(TenderPageTest, RendersMultiLineTextsWhole)
{
    Archive({{"10001.rtf", TenderRtf({"Line one", "Line two", "Line three", "Line four"})}});
    Group({{"10001", "valve"}});
    ASSERT_TRUE(Fill());
    // The same 900 by 600 that Fill() gives the page.
    m_Page->ResizeColumns(900, 600);
    const QImage image = m_Page->grab().toImage();
    // The picture is saved only when the environment variable names a directory; the checks below
    // do not depend on it.
    if (const QByteArray out = qgetenv("TARVELLO_RENDER_DIR"); !out.isEmpty())
        image.save(QString::fromLocal8Bit(out) + QStringLiteral("/tenderpage.png"));
    // The cell rectangle is in the grid's coordinates but the image covers the whole page, so this
    // offset is added to every pixel read.
    const QPoint origin = Grid()->mapTo(m_Page.get(), QPoint(0, 0));
    const CSheetRect cell = Grid()->GetCellRectInPixels(3, 5);
    std::vector<int> inkRows;
    for (int y = cell.top; y < cell.bottom; ++y) {
        int ink = 0;
        // A pixel darker than mid-grey counts as ink; the comparison adds 0 or 1.
        for (int x = cell.left; x < cell.right; ++x)
            ink += qGray(image.pixel(x + origin.x(), y + origin.y())) < 128;
        if (ink > 0)
            inkRows.push_back(y);
    }
    // Fatal, because back() below needs at least one element.
    ASSERT_FALSE(inkRows.empty());
    // Four bands of ink, the last ending above the row's bottom edge.
    int bands = 1;
    // The rows are in ascending order, so a step of more than one starts a new band: 10, 11, 12,
    // 15, 16 make two. The tall L of each line spans the gap under the dot of the i, so a line
    // stays one band.
    for (size_t i = 1; i < inkRows.size(); ++i)
        bands += inkRows[i] > inkRows[i - 1] + 1;
    EXPECT_EQ(bands, 4);
    // bottom is exclusive, so bottom - 1 is the last pixel row of the cell, and the ink must end
    // before it.
    EXPECT_LT(inkRows.back(), cell.bottom - 1);
}

} // namespace
