// The network printed as a tree of module cards: the layout over pages (positions in device units
// on a 300-dpi page), the pages as drawn, the cards, and the jobs as they reach a PDF.

#include "projprint_support.h"

#include "core/numformat.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/termunit.h"
#include "platform/ui/picturelib.h"
#include "reports/print/networkcard.h"
#include "reports/print/networktreepages.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Card = CNetworkTreePages::SCard;

// Sets up a project and a print view whose tree layout the tests inspect. Layout, PrintPage and
// Measure each open their own painter, and Qt allows one at a time on a device, so a test must end
// its painter before calling them on that device.
class NetworkTreeTest : public ProjPrintTest {
protected:
    void SetUp() override
    {
        ProjPrintTest::SetUp();
        // The default units are shared by the whole program and one test changes them. They are
        // reset before and after each test so that no test depends on the order of the run.
        CreateUnitDB().ResetDefaultUnits();
        // Without the information page the tree starts on page 1; tests that want it switch it on
        // themselves.
        SetInfoPage(false);
    }
    void TearDown() override
    {
        CreateUnitDB().ResetDefaultUnits();
        ProjPrintTest::TearDown();
    }

    // A chain of modules, each the only child of the one before, named prefix1, prefix2, ...
    std::vector<CDS_HydroMod*> Chain(CTable* parent, const QString& prefix, int depth)
    {
        // Level 1 hangs under the given parent and each further module under the one added last,
        // so the vector's index is the depth below the first.
        std::vector<CDS_HydroMod*> chain;
        for (int level = 1; level <= depth; ++level)
            chain.push_back(Add(level == 1 ? parent : chain.back(), prefix + QString::number(level), 1));
        return chain;
    }
    CDS_HydroMod* ModuleWithCircuits(CTable* parent, const QString& name, int pos, int circuits)
    {
        // Gives circuits + 1 cards in all. The circuit numbers are padded to three digits, so that
        // a text search for Riser.001 cannot also hit a longer number such as Riser.0010 would be
        // without a fixed width.
        CDS_HydroMod* hm = Add(parent, name, pos);
        for (int i = 1; i <= circuits; ++i)
            Add(hm, QStringLiteral("%1.%2").arg(name).arg(i, 3, 10, QChar(u'0')), i, false);
        return hm;
    }
    // Lays the tree out on the device (the job's OnBeginPrinting); the page count.
    int Layout(QPaintDevice& device, CTable* root, bool compact)
    {
        // With false as the second argument nothing is printed yet; the tests that pass true get
        // the whole job run by this one call, on the printer set in PrintTo.
        m_View.SetNetworkTree(root, false, compact);
        QPainter dc(&device);
        CPrintInfo info;
        m_View.OnBeginPrinting(&dc, &info);
        return m_View.GetTreePages().GetPageCount();
    }
    // Page n of the laid-out job drawn on the device.
    void PrintPage(QPaintDevice& device, int page)
    {
        // Draws from the layout the view still holds. Card positions are in device units, so the
        // device should have the size and resolution that the layout was made with.
        QPainter dc(&device);
        CPrintInfo info;
        info.m_nCurPage = page;
        m_View.OnPrint(&dc, &info);
    }
    const std::vector<Card>& CardsOf(int page) const
    {
        // Pages without a tree layout, such as the information page, yield this static empty list,
        // so the returned reference is valid in that case too. A reference to a real page's cards
        // belongs to the current layout and must not be used after a new one.
        static const std::vector<Card> none;
        const auto* stored = m_View.GetTreePages().GetPage(page);
        return stored ? stored->Cards : none;
    }
    QStringList NamesOf(int page) const
    {
        QStringList names;
        for (const Card& card : CardsOf(page))
            names << card.pModule->GetHMName();
        return names;
    }
    int ColumnOf(const Card& card) const
    {
        const CNetworkTreePages& tree = m_View.GetTreePages();
        // Undoes the layout's formula x = left + indent + 2 * column * indent. With an indent of
        // 47, an offset of 188 leaves no remainder by 94 and gives column 2.
        const int offset = card.x - tree.GetTreeRect().left - tree.GetIndent();
        EXPECT_EQ(offset % (2 * tree.GetIndent()), 0) << "card off the column grid";
        return offset / (2 * tree.GetIndent());
    }
    QRect Measure(QPaintDevice& device, const Card& card) const
    {
        // Gives the rectangle a card takes at its laid-out position. It depends on the device's
        // resolution, so it is asked on a device like the one laid out on.
        QPainter dc(&device);
        return m_View.DrawModuleCard(&dc, card.pModule, card.x, card.y, false);
    }
    // A 300-dpi image page, white.
    static QImage Page300(int width = 2480, int height = 3508) { return PageImage(width, height, 300); }
};

// Tells the marker's blue from white paper, whose red and green are at 255, and from black lines,
// whose blue is low.
bool IsBlue(QRgb rgb) { return qBlue(rgb) > 200 && qRed(rgb) < 60 && qGreen(rgb) < 60; }

TEST_F(NetworkTreeTest, CardsSitInColumnsOfTwoIndentsAndGapsFollowTheMode)
{
    CDS_HydroMod* a = Add(nullptr, QStringLiteral("A"), 1);
    CDS_HydroMod* a1 = Add(a, QStringLiteral("A1"), 1);
    Add(a1, QStringLiteral("A11"), 1, false);
    Add(nullptr, QStringLiteral("B"), 2);
    RecordingPage page;
    QPainter probe(&page);
    const int indent = CDrawSet::MmToDevice(&probe, 4, true);
    const int margin = CDrawSet::MmToDevice(&probe, 10, true);
    // The probe has to end here, because Layout opens another painter on the same page.
    probe.end();
    ASSERT_EQ(indent, 47) << "4 mm at 300 dpi";
    for (const auto& [compact, gapMm] : {std::pair{true, 4}, std::pair{false, 25}}) {
        // Full cards are tall: four of them fill an A4 page.
        ASSERT_EQ(Layout(page, nullptr, compact), compact ? 1 : 2);
        const CNetworkTreePages& tree = m_View.GetTreePages();
        QPainter dc(&page);
        // The gap depends on the mode, 4 mm condensed and 25 mm full, which at 300 dpi is 47 and
        // 295 units; the indent stays 4 mm in both.
        EXPECT_EQ(tree.GetVerticalGap(), CDrawSet::MmToDevice(&dc, gapMm, true)) << compact;
        dc.end();
        EXPECT_EQ(tree.GetTreeRect().left, margin);
        EXPECT_EQ(tree.GetTreeRect().right, 2480 - margin);
        std::vector<Card> cards = CardsOf(1);
        if (!compact)
            cards.insert(cards.end(), CardsOf(2).begin(), CardsOf(2).end());
        ASSERT_EQ(cards.size(), 4u) << compact;
        const char* names[] = {"A", "A1", "A11", "B"};
        // The expected depth of each card: A and B are top level, A1 is under A and A11 under A1.
        // For A11 this gives left + 47 + 2 * 2 * 47 = left + 235.
        const int columns[] = {0, 1, 2, 0};
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i].pModule->GetHMName(), QLatin1String(names[i]));
            EXPECT_EQ(cards[i].x, tree.GetTreeRect().left + indent + 2 * columns[i] * indent) << compact << i;
            // In the full mode the fourth card opens page 2, so its gap is measured from the top
            // of the tree area and not from the card before it, which is on page 1.
            const bool pageTop = i == 0 || (!compact && i == 3);
            const int above = pageTop ? tree.GetTreeRect().top : Measure(page, cards[i - 1]).bottom();
            EXPECT_EQ(cards[i].y - above, tree.GetVerticalGap()) << compact << i;
        }
    }
}

TEST_F(NetworkTreeTest, NetworkThatFitsPrintsOneTreePageAfterTheOptionalInformationPage)
{
    CDS_HydroMod* a = ModuleWithCircuits(nullptr, QStringLiteral("A"), 1, 3);
    (void)a;
    RecordingPage page;
    // The information page shifts the numbering: the same four cards are on page 1 without it and
    // on page 2 with it, and the page count includes it.
    for (const auto& [info, pages, treePage] : {std::tuple{false, 1, 1}, std::tuple{true, 2, 2}}) {
        SetInfoPage(info);
        EXPECT_EQ(Layout(page, nullptr, true), pages) << info;
        EXPECT_EQ(CardsOf(treePage).size(), 4u) << info;
        EXPECT_EQ(m_View.GetPages().size(), pages) << info;
        if (info) {
            EXPECT_EQ(m_View.GetTreePages().GetPage(1), nullptr) << "the project information page";
        }
    }
}

TEST_F(NetworkTreeTest, TheViewsTreeStepsLayOutDrawAndFreeTheJobsPages)
{
    ModuleWithCircuits(nullptr, QStringLiteral("A"), 1, 3);
    SetInfoPage(false);
    m_View.SetNetworkTree(nullptr, false, true);
    QImage page = Page300();
    {
        // The inner block ends this painter before Measure opens its own on the same image.
        QPainter dc(&page);
        CPrintInfo info;
        EXPECT_EQ(m_View.BuildTreePages(&dc, &info), 1);
    }
    ASSERT_EQ(CardsOf(1).size(), 4u);
    // The page's cards drawn alone: each card's rectangle is painted.
    QImage drawn = Page300();
    {
        QPainter dc(&drawn);
        m_View.DrawTreePage(&dc, 1);
    }
    EXPECT_NE(drawn, Page300());
    for (const Card& card : CardsOf(1))
        EXPECT_FALSE(Measure(page, card).isEmpty()) << card.pModule->GetHMName().toStdString();
    // Freeing drops the stored pages, so asking for page 1 afterwards gives null; the cards have
    // to be read before this step.
    m_View.FreeTreePages();
    EXPECT_EQ(m_View.GetTreePages().GetPage(1), nullptr);
}

TEST_F(NetworkTreeTest, PrintingFromAModulePutsItInColumnZeroAndItsChildrenInColumnOne)
{
    Add(nullptr, QStringLiteral("Other"), 1);
    CDS_HydroMod* root = Add(nullptr, QStringLiteral("Root"), 2);
    // Second is created before First, so the printed order can only come from the positions 2 and
    // 1.
    Add(root, QStringLiteral("Second"), 2, false);
    Add(root, QStringLiteral("First"), 1, false);
    RecordingPage page;
    ASSERT_EQ(Layout(page, root, false), 1);
    ASSERT_EQ(NamesOf(1), QStringList({"Root", "First", "Second"}));
    const auto& cards = CardsOf(1);
    EXPECT_EQ(ColumnOf(cards[0]), 0);
    EXPECT_EQ(ColumnOf(cards[1]), 1);
    EXPECT_EQ(ColumnOf(cards[2]), 1);
    // Only the last sibling carries the flag that ends the chain of connecting lines in its
    // column.
    EXPECT_TRUE(cards[2].bLast);
    EXPECT_FALSE(cards[1].bLast);
}

TEST_F(NetworkTreeTest, SubtreePassingTheRightEdgeMovesToItsOwnPageAndLeavesAMark)
{
    // 75 mm wide: the band of a third-level card passes the right edge.
    SetInfoPage(true);
    const std::vector<CDS_HydroMod*> chain = Chain(nullptr, QStringLiteral("Level "), 5);
    // 75 mm at 300 dpi is 886 units. With 10 mm margins the tree ends at 886 - 118 = 768. A card
    // in column 1 starts at 118 + 3 * 47 = 259 and its 38 mm band ends at 708, which fits; in
    // column 2 it would start at 353 and end at 802, past the edge.
    RecordingPage layout(886, 75);
    // Each moved subtree starts with its own module in the first column, its children in the
    // second; one whose children still do not fit moves again, one level deeper.
    ASSERT_EQ(Layout(layout, nullptr, true), 5);
    EXPECT_EQ(NamesOf(2), QStringList({"Level 1", "Level 2"}));
    EXPECT_EQ(NamesOf(3), QStringList({"Level 2", "Level 3"}));
    EXPECT_EQ(NamesOf(4), QStringList({"Level 3", "Level 4"}));
    EXPECT_EQ(NamesOf(5), QStringList({"Level 4", "Level 5"}));
    EXPECT_EQ(ColumnOf(CardsOf(3)[0]), 0);
    EXPECT_EQ(ColumnOf(CardsOf(3)[1]), 1);
    // Level 2 appears twice: here as the child that sends the reader on, and on page 3 as the head
    // of its own subtree. Only the first carries the mark.
    const Card& parent = CardsOf(2)[1];
    EXPECT_TRUE(parent.bContinued);
    EXPECT_EQ(parent.iContinuationPage, 3);
    EXPECT_EQ(CardsOf(3)[1].iContinuationPage, 4);
    EXPECT_FALSE(CardsOf(3)[0].bContinued) << "the head of its own page";
    // The way back: for a moved module this is the page where its mark stands, not the page it
    // moved to.
    EXPECT_EQ(m_View.GetTreePages().GetContinuationSource(chain[1]), 2);

    RecordingPage drawn(886, 75);
    PrintPage(drawn, 2);
    const QRect card = Measure(drawn, parent);
    const auto& texts = drawn.Engine().Texts;
    // The mark must stand below its card, inside the gap to the next one, and at least two indents
    // to the right, where the column of the missing children would be.
    const auto mark = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Page : 3"; });
    ASSERT_NE(mark, texts.end()) << qPrintable(drawn.Texts().join(u'|'));
    EXPECT_GT(mark->at.y(), card.bottom());
    EXPECT_LT(mark->at.y(), card.bottom() + m_View.GetTreePages().GetVerticalGap());
    EXPECT_GE(mark->at.x(), card.left() + 2 * m_View.GetTreePages().GetIndent());
}

TEST_F(NetworkTreeTest, SiblingChainCutByAPageEndGoesOnFromTheNextPagesTop)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Riser"), 1, 80);
    (void)root;
    RecordingPage layout;
    ASSERT_GE(Layout(layout, nullptr, true), 2);
    const CNetworkTreePages& tree = m_View.GetTreePages();
    const CSheetRect area = tree.GetTreeRect();
    // The line of a column runs one indent left of its cards. Cards of column 1 start at left + 3
    // indents, so their chain is drawn at left + 2 indents.
    const int chainX = area.left + 2 * tree.GetIndent();
    // The size is asserted first because the next line indexes entry 1, the entry of column 1.
    ASSERT_GT(tree.GetPage(1)->OpenColumns.size(), 1u);
    EXPECT_EQ(tree.GetPage(1)->OpenColumns[1], 1) << "the chain of column 1 goes on";
    EXPECT_FALSE(CardsOf(1).back().bLast);
    EXPECT_EQ(ColumnOf(CardsOf(2).front()), 1);

    // Looks for one vertical line on the chain's x with exactly these ends. The lower and higher y
    // are sorted first, so it does not matter in which direction the line was drawn.
    const auto vertical = [chainX](const RecordingPage& page, int from, int to) {
        const auto& lines = page.Engine().Lines;
        return std::any_of(lines.begin(), lines.end(), [&](const QLineF& l) {
            return qRound(l.x1()) == chainX && qRound(l.x2()) == chainX && qRound(std::min(l.y1(), l.y2())) == from &&
                   qRound(std::max(l.y1(), l.y2())) == to;
        });
    };
    RecordingPage first, second;
    PrintPage(first, 1);
    PrintPage(second, 2);
    const Card& lastOnFirst = CardsOf(1).back();
    // The last card on the page is not the last sibling, so its line starts at the bottom of the
    // card above and runs on to the end of the tree area.
    EXPECT_TRUE(vertical(first, lastOnFirst.y - tree.GetVerticalGap(), area.bottom)) << "down to the tree bottom";
    EXPECT_TRUE(vertical(second, area.top, area.bottom)) << "the full-height line of the open column";
    const Card& firstOnSecond = CardsOf(2).front();
    const QRect card = Measure(second, firstOnSecond);
    // No card stands above the first one on page 2, so its connector starts at the tree top and
    // ends at half the card's height.
    EXPECT_TRUE(vertical(second, area.top, card.top() + card.height() / 2)) << "connector from the tree top";
}

TEST_F(NetworkTreeTest, CardTallerThanTheTreeAreaTakesAPageOfItsOwnAndNoPageIsLeftEmpty)
{
    ModuleWithCircuits(nullptr, QStringLiteral("Riser"), 1, 2);
    // A strip 6 cm high: no full card fits between the header and the footer.
    QImage strip = PageImage(2480, 700, 300);
    ASSERT_EQ(Layout(strip, nullptr, false), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(CardsOf(page).size(), 1u) << page;
    EXPECT_EQ(CardsOf(1)[0].y, m_View.GetTreePages().GetTreeRect().top + m_View.GetTreePages().GetVerticalGap());
}

TEST_F(NetworkTreeTest, PageRangeTwoToThreePrintsThosePagesOnly)
{
    ModuleWithCircuits(nullptr, QStringLiteral("Riser"), 1, 150);
    PdfPrinter pdf;
    pdf.Printer().setPrintRange(QPrinter::PageRange);
    pdf.Printer().setFromTo(2, 3);
    // The printer and its range must be set before SetNetworkTree, because that call with true
    // runs the whole job.
    m_View.PrintTo = &pdf.Printer();
    std::vector<int> printed;
    QStringList firstNames;
    // The hook runs once for each printed page while the job's layout exists, so the names found
    // there are those the PDF must show.
    m_View.DuringPage = [&](int page) {
        printed.push_back(page);
        firstNames << NamesOf(page).value(0);
    };
    m_View.SetNetworkTree(nullptr, true, true);
    EXPECT_EQ(printed, (std::vector<int>{2, 3}));
    const QString text = pdf.Text();
    EXPECT_EQ(pdf.Pages(), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("Riser.001"))) << "page 1 is not printed";
    for (const QString& name : firstNames)
        EXPECT_TRUE(text.contains(name)) << qPrintable(name);
}

namespace {
// The words of a PDF page as pdftotext places them: the word and its top and bottom, points.
struct SPdfWord {
    // Positions count down from the top of the page, so a larger value lies lower, and they are in
    // points whatever the printer's resolution.
    QString text;
    double top = 0, bottom = 0;
};
std::vector<SPdfWord> PdfWords(const QString& path, int page)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), path, QStringLiteral("-")});
    // A tool that fails or hangs gives an empty list, so the callers find no word and stop at
    // their assertion.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    // The groups come in the order of the attributes: yMin, yMax, then the word. That is why the
    // word is taken from group 3.
    static const QRegularExpression word(QStringLiteral(R"re(<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<SPdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}
// Returns the first word with exactly this text, or null. The pointer leads into the given vector,
// which must outlive it; a name with a space would not be found, as the tool splits at spaces.
const SPdfWord* FindWord(const std::vector<SPdfWord>& words, const QString& text)
{
    const auto it = std::find_if(words.begin(), words.end(), [&](const SPdfWord& w) { return w.text == text; });
    return it == words.end() ? nullptr : &*it;
}
} // namespace

// The condensed tree starts below the information line whatever the printer's resolution: the
// header is measured at the scale it is drawn at, so the page looks the same at 300 and 1200 dpi.
TEST_F(NetworkTreeTest, TheTreeClearsTheInformationLineAtEveryResolution)
{
    CDS_HydroMod* plant = Add(nullptr, QStringLiteral("Plant"), 1);
    Add(plant, QStringLiteral("Floor"), 1, false);
    std::map<int, std::pair<double, double>> at; // dpi -> the date's bottom, the root card's top
    for (const int dpi : {300, 1200}) {
        PdfPrinter pdf;
        pdf.Printer().setResolution(dpi);
        // A printer may settle on another resolution than the one asked for; the comparison below
        // would then say nothing about 300 and 1200 dpi.
        ASSERT_EQ(pdf.Printer().resolution(), dpi);
        m_View.PrintTo = &pdf.Printer();
        m_View.SetNetworkTree(nullptr, true, true);
        const std::vector<SPdfWord> words = PdfWords(pdf.Path(), 1);
        const SPdfWord* date = FindWord(words, QStringLiteral("Date:"));
        const SPdfWord* root = FindWord(words, QStringLiteral("Plant"));
        ASSERT_TRUE(date && root) << dpi << " " << words.size();
        // The two gaps of 4 mm make 8 mm, which is 8 / 25.4 * 72 = 22.7 points; one point is
        // allowed for rounding and for the word's own box.
        at[dpi] = {date->bottom, root->top};
        // The tree's top is a gap below the line, the root card a gap below that.
        EXPECT_GT(root->top - date->bottom, 2 * 4 / 25.4 * 72 - 1) << dpi;
    }
    EXPECT_NEAR(at[1200].first, at[300].first, 1.0);
    EXPECT_NEAR(at[1200].second, at[300].second, 1.0);
}

// With the project information page, page 1 carries the information block and its date once:
// no information line above it.
TEST_F(NetworkTreeTest, TheProjectInformationPageShowsTheDateOnce)
{
    SetInfoPage(true);
    CDS_HydroMod* plant = Add(nullptr, QStringLiteral("Plant"), 1);
    Add(plant, QStringLiteral("Floor"), 1, false);
    for (const bool compact : {true, false}) {
        PdfPrinter pdf;
        pdf.Printer().setResolution(1200);
        m_View.PrintTo = &pdf.Printer();
        m_View.SetNetworkTree(nullptr, true, compact);
        // pdftotext ends each page with a form feed, so index 0 is the information page and index
        // 1 the first tree page.
        const QStringList pages = pdf.Text().split(u'\f');
        ASSERT_GE(pages.size(), 2) << compact;
        EXPECT_EQ(pages[0].count(QStringLiteral("Date:")), 1) << compact << qPrintable(pages[0]);
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Plant"))) << "no card on the information page";
        EXPECT_EQ(pages[1].count(QStringLiteral("Date:")), 1) << compact;
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Plant")));
    }
}

TEST_F(NetworkTreeTest, CondensedStructureOfThirtyModulesPrintsEveryNameOnce)
{
    SetInfoPage(true);
    QStringList names;
    for (int riser = 1; riser <= 6; ++riser) {
        // The riser numbers stay single digits, so no name is part of another and each one's count
        // in the text can be exactly 1.
        CDS_HydroMod* top = Add(nullptr, QStringLiteral("Riser %1").arg(riser), riser);
        names << top->GetHMName();
        for (int floor = 1; floor <= 4; ++floor)
            names << Add(top, QStringLiteral("Floor %1-%2").arg(riser).arg(floor), floor, false)->GetHMName();
    }
    ASSERT_EQ(names.size(), 30);
    PdfPrinter pdf;
    m_View.PrintTo = &pdf.Printer();
    m_View.SetNetworkTree(nullptr, true, true);
    const QString text = pdf.Text();
    EXPECT_GE(pdf.Pages(), 2) << "the information page and the tree";
    for (const QString& name : names)
        EXPECT_EQ(text.count(name), 1) << qPrintable(name);
}

TEST_F(NetworkTreeTest, PreviewPassDrawsTheProjectInformationPageAndEveryTreePage)
{
    SetInfoPage(true);
    // Each zone has one circuit, so there are 30 * 2 = 60 cards.
    for (int i = 1; i <= 30; ++i)
        ModuleWithCircuits(nullptr, QStringLiteral("Zone %1").arg(i), i, 1);
    PdfPrinter pdf;
    m_View.SetNetworkTree(nullptr, false, true);
    CPrintInfo info;
    info.m_pPrinter = &pdf.Printer();
    info.m_bPreview = true;
    ASSERT_TRUE(m_View.OnPreparePrinting(&info));
    int pages = 0;
    // The count is read as soon as the layout is done and kept, so the check after the pass does
    // not depend on the pages still being there.
    m_View.AfterBegin = [&] { pages = m_View.GetTreePages().GetPageCount(); };
    QPainter dc(&pdf.Printer());
    EXPECT_GE(CPrintJob(&m_View).RunPreviewPass(&dc, &info), 3) << "60 cards need a second tree page";
    EXPECT_EQ(info.GetMaxPage(), pages);
}

TEST_F(NetworkTreeTest, EmptyNetworkPrintsAtMostTheProjectInformationPage)
{
    // Without modules and without the information page there is nothing to print, and no file must
    // appear; pages are counted only in the case that has a file.
    for (const auto& [info, pdfPages] : {std::pair{false, 0}, std::pair{true, 1}}) {
        SetInfoPage(info);
        PdfPrinter pdf;
        m_View.PrintTo = &pdf.Printer();
        m_View.SetNetworkTree(nullptr, true, false);
        EXPECT_EQ(QFile::exists(pdf.Path()), pdfPages > 0) << info;
        if (pdfPages > 0) {
            EXPECT_EQ(pdf.Pages(), pdfPages);
        }
    }
}

TEST_F(NetworkTreeTest, CompactCardShowsTheIconOfItsKindAndNothingBelowTheBand)
{
    CDS_HydroMod* module = Add(nullptr, QStringLiteral("Module"), 1, true);
    CDS_HydroMod* circuit = Add(nullptr, QStringLiteral("Circuit"), 2, false);
    // The module is marked as index on purpose: the condensed card must not draw the diamond,
    // which the last check of the loop looks for left of the card.
    module->SetCirIndex(true);
    CNetworkCard card(m_View);
    for (const auto& [hm, icon] :
         {std::pair{module, CNetworkCard::kModuleIcon}, std::pair{circuit, CNetworkCard::kCircuitIcon}}) {
        QImage page = Page300(1200, 600);
        QImage expected = Page300(1200, 600);
        QPainter dc(&page);
        card.SetTree(true, CDrawSet::MmToDevice(&dc, 4, true), 1100, false);
        const QRect rect = card.Draw(&dc, hm, 200, 100, true);
        const int side = CDrawSet::MmToDevice(&dc, 3);
        const int band = CDrawSet::MmToDevice(&dc, 38);
        dc.end();
        // The icon is drawn alone at the same place on a second image, so the comparison covers
        // its exact pixels without a stored picture.
        QPainter ref(&expected);
        QRect square(200, 100, side, side);
        m_View.DrawPicture(&ref, 200, 100, QString(), icon, true, &square, true);
        ref.end();
        EXPECT_EQ(page.copy(square), expected.copy(square)) << icon;
        // The rectangle is built from its corner points, so its right side is at 200 plus the
        // band's 38 mm, not one unit less.
        EXPECT_EQ(rect, QRect(QPoint(200, 100), QPoint(200 + band, rect.bottom())));
        EXPECT_EQ(InkIn(page, QRect(0, rect.bottom() + 2, 1200, 600)), 0) << "no picture, lines or marker";
        EXPECT_EQ(InkIn(page, QRect(0, 0, 199, 600)), 0) << "no index diamond";
    }
}

TEST_F(NetworkTreeTest, ControlValveLineNamesTheCoefficientAndLeavesOutTheAuthorityOfOnOffValves)
{
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Coil"), 1, false);
    ASSERT_TRUE(hm->CreateCv(0));
    CDS_HydroMod::CCv& cv = *hm->GetpCV();
    // Without this setting and a Kvs of its own the valve would not have a fixed coefficient to
    // name in the line.
    cv.SetKelCv(false);
    cv.SetKvs(2.5);
    const struct {
        int unit;
        int ctrlType;
        const char* start;
        bool authority;
    } cases[] = {
        {0, CDS_HydroMod::CCv::eCvProportional, "CV:Kvs=", true},
        {1, CDS_HydroMod::CCv::eCvProportional, "CV:Cv=", true},
        {0, CDS_HydroMod::CCv::eCvOnOff, "CV:Kvs=", false},
    };
    for (const auto& c : cases) {
        // The label follows the unit chosen for valve coefficients, Kvs for unit 0 and Cv for unit
        // 1. The choice is program-wide, and TearDown takes it back.
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, c.unit);
        cv.SetCtrlType(c.ctrlType);
        const QString line = networkcard::ControlValveLine(*hm);
        EXPECT_TRUE(line.startsWith(QLatin1String(c.start))) << qPrintable(line);
        EXPECT_TRUE(line.contains(QStringLiteral("; Dp="))) << qPrintable(line);
        EXPECT_EQ(line.contains(QStringLiteral("Auth. Min./Design=")), c.authority) << qPrintable(line);
    }
}

TEST_F(NetworkTreeTest, FullCardOfAModuleWithoutComponentsShowsBandDescriptionPictureAndAvailableHead)
{
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Bare"), 1, false);
    hm->SetDescription(QStringLiteral("Nothing fitted"));
    RecordingPage page;
    QPainter dc(&page);
    CNetworkCard card(m_View);
    // The right edge 2362 is the 2480-unit page less a 10 mm margin of 118.
    card.SetTree(false, CDrawSet::MmToDevice(&dc, 25, true), 2362, false);
    const QRect rect = card.Draw(&dc, hm, 200, 400, true);
    const int pictureHeight = CDrawSet::MmToDevice(&dc, 22, true);
    dc.end();
    // The three texts are name, description and available head; a component that is not fitted
    // adds no line, not even an empty one.
    ASSERT_EQ(page.Texts().size(), 3) << qPrintable(page.Texts().join(u'|'));
    EXPECT_EQ(page.Texts()[0], QStringLiteral("Bare"));
    EXPECT_EQ(page.Texts()[1], QStringLiteral("Nothing fitted"));
    EXPECT_TRUE(page.Texts()[2].startsWith(QStringLiteral("Havail.="))) << qPrintable(page.Texts()[2]);
    // The 22 mm picture alone sets the height here. The difference of the corners is compared, as
    // QRect::height() would count one unit more.
    EXPECT_EQ(rect.bottom() - rect.top(), pictureHeight) << "the card is the picture";
}

TEST_F(NetworkTreeTest, FullCardWritesItsDesignDataBesideThePictureEndingAtTheTreesRightEdge)
{
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Coil"), 1, false);
    // A description of 200 letters without a space cannot be broken, so it has to be shortened
    // with an ellipsis.
    hm->SetDescription(QString(200, u'x'));
    hm->SetHMCalc(true);
    ASSERT_TRUE(hm->CreateTermUnit());
    hm->GetpTermUnit()->SetDp(1, 5000.0, 0.0, false);
    ASSERT_TRUE(hm->CreateCv(0));
    hm->GetpCV()->SetKelCv(false);
    hm->GetpCV()->SetKvs(1.6);
    RecordingPage page;
    QPainter dc(&page);
    CNetworkCard card(m_View);
    card.SetTree(false, CDrawSet::MmToDevice(&dc, 25, true), 1200, false);
    const QRect rect = card.Draw(&dc, hm, 200, 400, true);
    const int band = CDrawSet::MmToDevice(&dc, 38);
    dc.end();
    const QStringList texts = page.Texts();
    // Seven texts: the name, the description, the flow line, the terminal unit, the control valve
    // on two lines and the available head.
    ASSERT_EQ(texts.size(), 7) << qPrintable(texts.join(u'|'));
    EXPECT_TRUE(texts[1].endsWith(QChar(0x2026))) << "the description stops at the right edge";
    EXPECT_TRUE(texts[2].contains(QStringLiteral("; Hmin="))) << qPrintable(texts[2]);
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("TU: Dp="))) << qPrintable(texts[3]);
    // Too long for the room left of the edge: broken between its values, none cut.
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("CV:Kvs="))) << qPrintable(texts[4]);
    EXPECT_TRUE(texts[4].endsWith(u';')) << qPrintable(texts[4]);
    EXPECT_TRUE(texts[5].startsWith(QStringLiteral("Auth. Min./Design="))) << qPrintable(texts[5]);
    EXPECT_TRUE(texts[6].startsWith(QStringLiteral("Havail.="))) << qPrintable(texts[6]);
    // Each text that is not shortened must end by the tree's right edge at 1200; the half unit
    // allows for fractions in the measured width.
    for (const auto& item : page.Engine().Texts)
        if (!item.text.endsWith(QChar(0x2026))) {
            EXPECT_LE(item.at.x() + QFontMetricsF(item.font, &page).horizontalAdvance(item.text), 1200.5) << qPrintable(item.text);
        }
    // The lines widen the card; the lines below the flow line start lower down.
    EXPECT_GT(rect.right(), 200 + band);
    const auto& items = page.Engine().Texts;
    EXPECT_LT(items[2].at.y(), items[3].at.y());
    EXPECT_LT(items[3].at.y(), items[4].at.y());
}

TEST_F(NetworkTreeTest, ALineTooLongForItsRoomBreaksBetweenItsValuesAndKeepsEachWhole)
{
    QImage page = Page300(1200, 400);
    QPainter dc(&page);
    dc.setFont(CDrawSet::CreatePointFont(&dc, nullptr, 8, 400, QStringLiteral("Arial")));
    const QFontMetrics fm(dc.font(), &page);
    const QString a = QStringLiteral("BV: BVT 15"), b = QStringLiteral("Dp=4.41 kPa"), c = QStringLiteral("Presetting=2.54");
    // The width of the first two values includes the semicolon that stays at the end of a broken
    // line; leaving it out would make the second case too narrow.
    const int two = fm.horizontalAdvance(a + QStringLiteral("; ") + b + u';');
    // Room for two values puts the third on a new line. With a room of 1 each value gets its own
    // line and still stays whole, even when it is too wide. A line break in the text splits it,
    // unless a single line is asked for, where it becomes a space.
    const struct {
        QString text;
        bool singleLine;
        int room;
        QStringList lines;
    } cases[] = {
        {a + QStringLiteral("; ") + b + QStringLiteral("; ") + c, true, 100000, {a + QStringLiteral("; ") + b + QStringLiteral("; ") + c}},
        {a + QStringLiteral("; ") + b + QStringLiteral("; ") + c, true, two + 2, {a + QStringLiteral("; ") + b + u';', c}},
        {a + QStringLiteral("; ") + b, true, 1, {a + u';', b}},
        {c, true, 1, {c}},
        {a + QStringLiteral("\r\n") + b, false, 100000, {a, b}},
        {a + QStringLiteral("\r\n") + b, true, 100000, {a + u' ' + b}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(CNetworkCard::FitLines(fm, t.text, t.singleLine, t.room), t.lines) << qPrintable(t.text) << " in " << t.room;
}

TEST_F(NetworkTreeTest, IndexCircuitHasABlueDiamondSixMillimetresAboveThePicturesBottom)
{
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Far end"), 1, false);
    for (const bool index : {true, false}) {
        hm->SetCirIndex(index);
        QImage page = Page300(1600, 800);
        QPainter dc(&page);
        CNetworkCard card(m_View);
        card.SetTree(false, CDrawSet::MmToDevice(&dc, 25, true), 1500, false);
        const QRect rect = card.Draw(&dc, hm, 300, 200, true);
        // At 300 dpi the point lies 24 units left of the card and 71 above its bottom. The same
        // point is tested without the index flag, where it must not be blue.
        const QPoint centre(rect.left() - CDrawSet::MmToDevice(&dc, 2),
                            rect.bottom() - CDrawSet::MmToDevice(&dc, 6, true));
        dc.end();
        EXPECT_EQ(IsBlue(page.pixel(centre)), index) << index;
    }
}

TEST_F(NetworkTreeTest, RenderedTreePageMatchesTheReferenceImage)
{
    m_pPageSetup->SetFirstPageDifferent(false);
    // The print date would change the picture from day to day.
    m_pPageSetup->SetInfoShown(0, false);
    m_pPageSetup->SetInfoShown(3, true);
    SetProjectName(QStringLiteral("School"));
    CDS_HydroMod* plant = Add(nullptr, QStringLiteral("Plant room"), 1);
    plant->SetDescription(QStringLiteral("Boilers and main pumps"));
    Add(plant, QStringLiteral("North"), 1, false)->SetCirIndex(true);
    Add(plant, QStringLiteral("South"), 2, false);
    // An A4 page at 150 dpi, 210 by 297 mm; the reference picture must have the same size, since
    // the pixels are compared one by one.
    QImage page = PageImage(1240, 1754, 150);
    ASSERT_EQ(Layout(page, nullptr, false), 1);
    PrintPage(page, 1);
    const QString reference = QStringLiteral(TARVELLO_FIXTURES_DIR "/reports/networktree_page.png");
    // With the variable set, the page is written as the new reference and then compared with
    // itself. Only a run without it checks the drawing against the stored picture.
    if (qEnvironmentVariableIsSet("TARVELLO_WRITE_REFERENCES"))
        page.save(reference);
    const QImage expected(reference);
    ASSERT_EQ(expected.size(), page.size());
    // A pixel counts when its grey differs by more than 64 of 255. One in a thousand may do so,
    // which is 2174 of the 1240 * 1754 pixels.
    int differing = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (std::abs(qGray(page.pixel(x, y)) - qGray(expected.pixel(x, y))) > 64)
                ++differing;
    // Text smoothing may shift a few glyph edges; a moved card or line would change thousands.
    EXPECT_LT(differing, page.width() * page.height() / 1000) << differing;
    // Two blank pictures would also match, so the page must carry a fair amount of ink as well.
    EXPECT_GT(InkIn(page, QRect(0, 0, page.width(), page.height())), 5000) << "a drawn page";
}

} // namespace
