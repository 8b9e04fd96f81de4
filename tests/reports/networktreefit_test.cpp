// The printed network tree of a computed two-level network over the shipped catalogue: every
// label beside its drawing, measured from the font it is drawn in: no text over a name band or
// a scheme picture but its own name, none over another text or a connector, each whole (no
// ellipsis) inside the tree; and the same labels whole in the PDF that pdftotext reads back.

#include "helpers/shippedsuite.h"
#include "projprint_support.h"

#include "helpers/shippedcopy.h"
#include "selection/keldatabase.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "reports/print/networkcard.h"
#include "reports/print/networktreepages.h"

#include <QFontMetricsF>

#include <algorithm>
#include <memory>

namespace {

// Lays out, prints and checks the network tree of a small computed plant. MakeNetwork fills the
// project; then one test sends the layout and the pages to recording paint devices and compares
// rectangles, while the other prints to PDF and searches the extracted text. The layout stays in
// the view after Layout returns, so the first test can ask it for a page's cards and for the
// tree's rectangle. Both tests need the catalogue that SetUp installs before the network is built,
// because pipes and schemes are looked up in it by id.
class NetworkTreeFitTest : public ShippedSuite<ProjPrintTest> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        ProjPrintTest::SetUp();
        SetInfoPage(false);
    }
    void TearDown() override
    {
        // The base is torn down while the databases are still set; the global pointers are cleared
        // last so that neither outlives this test.
        ProjPrintTest::TearDown();
        SetUserPipeDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
    }
    IDPTR Ref(const char* id) const { return FollowRef(QLatin1String(id), s_pDB.get()); }
    CDS_HydroMod* Piped(CTable* parent, const QString& name, int pos, bool module)
    {
        CDS_HydroMod* hm = Add(parent, name, pos, module);
        hm->CreatePipes(false, ePipeDistS | ePipeDistR);
        for (CPipes* pipe : {hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()})
            if (pipe) {
                pipe->SetIDPtr(Ref("STEEL_GEN_20"), false);
                pipe->SetLength(5, false);
            }
        return hm;
    }
    // The plant room's two modules of three direct circuits each (300 l/h, 5 kPa, 10 m of
    // circuit pipe), computed; the first module's name is wider than its band.
    void MakeNetwork()
    {
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
        CDS_HydroMod* plant = Piped(nullptr, QStringLiteral("Plant room"), 1, true);
        plant->SetInitialized(true);
        const QString names[] = {QStringLiteral("Boiler house, north wing, second floor"), QStringLiteral("South wing")};
        for (int m = 0; m < 2; ++m) {
            CDS_HydroMod* module = Piped(plant, names[m], m + 1, true);
            module->SetDescription(QStringLiteral("Radiators of the %1 floor").arg(m + 1));
            module->SetInitialized(true);
            for (int c = 1; c <= 3; ++c) {
                CDS_HydroMod* hm = Piped(module, QStringLiteral("%1.%2").arg(QChar(u'A' + m)).arg(c), c, false);
                hm->SetSchemeIDPtr(Ref("DC_BV"), true);
                if (CPipes* pipe = hm->GetpCircuitPipe())
                    pipe->SetLength(10, false);
                hm->CreateTermUnit();
                // The flow is stored in m³/s: 0.3 m³/h over 3600 s is 300 l/h, about 8.3e-5.
                hm->GetpTermUnit()->SetQ(0.3 / 3600, false);
                hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
                hm->SetInitialized(true);
            }
            module->ComputeAll();
        }
        plant->ComputeAll();
    }
    int Layout(QPaintDevice& device)
    {
        // The printing steps are called by hand here; the PDF test passes true as the second
        // argument and has its print when the call returns.
        m_View.SetNetworkTree(nullptr, false, false);
        QPainter dc(&device);
        CPrintInfo info;
        m_View.OnBeginPrinting(&dc, &info);
        return m_View.GetTreePages().GetPageCount();
    }

};

// A drawing of the page: what lies there and whose it is.
struct SDrawn {
    QRectF rect;
    // Empty for a picture, so that no text is excused for lying on it.
    QString owner; // the name a band may carry
    QString what;
};

QString DescribeRect(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

TEST_F(NetworkTreeFitTest, EveryLabelOfTheStructureLiesBesideItsDrawingWholeAndApart)
{
    MakeNetwork();
    RecordingPage measure;
    const int pages = Layout(measure);
    ASSERT_GE(pages, 1);
    const CNetworkTreePages& tree = m_View.GetTreePages();
    int texts = 0;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const CNetworkTreePages::SPage* stored = tree.GetPage(p);
        if (!stored)
            continue;
        RecordingPage page;
        {
            QPainter dc(&page);
            CPrintInfo info;
            info.m_nCurPage = p;
            m_View.OnPrint(&dc, &info);
        }
        // The drawings: each card's band and picture, as the card measures them.
        std::vector<SDrawn> drawings;
        {
            QPainter dc(&measure);
            const int band = CDrawSet::MmToDevice(&dc, CNetworkCard::kBandWidthMm);
            for (const auto& card : stored->Cards) {
                // Drawn on the measuring device, so nothing is added to the texts recorded for the
                // page. The returned rectangle is the picture's, and its top is where the band
                // ends.
                const QRect rect = tree.Card().Draw(&dc, card.pModule, card.x, card.y, false);
                drawings.push_back({QRectF(card.x, card.y, band, rect.top() - card.y), card.pModule->GetHMName(),
                                    QStringLiteral("band of ") + card.pModule->GetHMName()});
                drawings.push_back({QRectF(card.x, rect.top(), band, rect.height()), QString(),
                                    QStringLiteral("picture of ") + card.pModule->GetHMName()});
            }
        }
        const double right = tree.GetTreeRect().right;
        std::vector<SDrawn> labels;
        for (const auto& t : page.Engine().Texts) {
            const QFontMetricsF fm(t.font, &page);
            // The recorded point is taken as the left end of the baseline: at y 100, with ascent
            // 12 and descent 4, the label reaches from 88 to 104.
            const QRectF rect(t.at.x(), t.at.y() - fm.ascent(), fm.horizontalAdvance(t.text), fm.ascent() + fm.descent());
            labels.push_back({rect, QString(), t.text});
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            const SDrawn& label = labels[i];
            const bool inTree = label.rect.top() >= tree.GetTreeRect().top && label.rect.bottom() <= tree.GetTreeRect().bottom;
            if (!inTree)
                continue; // the page's header and footer
            ++texts;
            // Half a unit off each side lets neighbours touch or round into each other: a label
            // ending at 100.4 beside one starting at 100 passes, since its inner edge is 99.9.
            const QRectF inner = label.rect.adjusted(0.5, 0.5, -0.5, -0.5);
            EXPECT_FALSE(label.what.contains(QChar(0x2026))) << "cut: " << qPrintable(label.what);
            EXPECT_LE(label.rect.right(), right + 1) << qPrintable(label.what);
            // A band's owner equals the text of its own name, so that one label may lie on it.
            for (const SDrawn& drawing : drawings)
                if (drawing.owner != label.what) {
                    EXPECT_FALSE(inner.intersects(drawing.rect))
                        << "'" << qPrintable(label.what) << "' " << qPrintable(DescribeRect(label.rect)) << " over the "
                        << qPrintable(drawing.what) << " " << qPrintable(DescribeRect(drawing.rect));
                }
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(inner.intersects(labels[j].rect))
                    << "'" << qPrintable(label.what) << "' over '" << qPrintable(labels[j].what) << "'";
            for (const QLineF& line : page.Engine().Lines) {
                // A horizontal line has a box of no height, which QRectF::intersects never reports
                // as hit, so the box is grown: (10,50) to (40,50) becomes 31 by 1. Normalizing
                // covers lines drawn leftwards or upwards.
                const QRectF box = QRectF(line.p1(), line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
                EXPECT_FALSE(inner.intersects(box)) << "'" << qPrintable(label.what) << "' over a connector";
            }
        }
    }
    // Without a lower bound, pages that drew no text inside the tree would pass the checks above.
    EXPECT_GT(texts, 30) << "the cards' texts";
}

TEST_F(NetworkTreeFitTest, ThePdfOfTheStructureHoldsEveryLabelWhole)
{
    MakeNetwork();
    PdfPrinter pdf;
    // Set before SetNetworkTree, because that call prints.
    m_View.PrintTo = &pdf.Printer();
    m_View.SetNetworkTree(nullptr, true, false);
    // pdftotext's words joined by single blanks, lines and columns alike.
    const QString text = pdf.Text().simplified();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QChar(0x2026))) << qPrintable(text);
    int parts = 0;
    auto* plant = dynamic_cast<CDS_HydroMod*>(m_pPiping->GetFirst().MP);
    ASSERT_NE(plant, nullptr);
    // GetFirst and GetNext keep the position inside the table, so the inner loop may walk the
    // module but must not restart the plant's own walk.
    for (IDPTR top = plant->GetFirst(); top.MP; top = plant->GetNext()) {
        auto* module = dynamic_cast<CDS_HydroMod*>(top.MP);
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(text.contains(module->GetHMName())) << qPrintable(module->GetHMName());
        for (IDPTR ref = module->GetFirst(); ref.MP; ref = module->GetNext()) {
            auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
            // The expected lines come from the networkcard functions: the test shows that the text
            // arrives whole, not that its values are right.
            const QString lines[] = {networkcard::FlowLine(*hm), networkcard::TerminalUnitLine(*hm),
                                     networkcard::PipeText(hm->GetpCircuitPipe(), 22455),
                                     networkcard::BalancingValveLine(*hm)};
            // A line may be broken at a line end or after a semicolon, so its pieces are searched
            // one by one: "a; b\r\nc" is looked for as a, b and c.
            for (const QString& line : lines)
                for (const QString& part : QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("; ")).split(QStringLiteral("; "))) {
                    if (part.trimmed().isEmpty())
                        continue;
                    ++parts;
                    EXPECT_TRUE(text.contains(part.simplified())) << hm->GetHMName().toStdString() << ": " << qPrintable(part);
                }
        }
    }
    // Six circuits must give more than four pieces each on average, which catches lines that came
    // out empty.
    EXPECT_GT(parts, 24);
}

} // namespace
