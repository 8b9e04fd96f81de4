/*
 * Compares sizes before and after a diversity factor as the page counts, tabulates and charts
 * them. Module, ValvedCircuit and SetPipes build a network whose valves and pipes carry both
 * states, and Fill makes the page collect them. Tests then read the collected maps, the grid
 * cells, the chart images and the cursor. The earlier state has to be saved before the present
 * product is set, because both go through the same SetIDPtr.
 */
#include "selprodpages_support.h"

#include "catalogue/values.h"
#include "network/components/bv.h"
#include "platform/ui/gridsheet.h"
#include "selprod/pages/selprodpagediversity.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

using namespace selprod_test;

namespace {

// Makes OnMouseMove public, so a test can pass a column and row directly without producing mouse
// events.
class DiversityPage : public CSelProdPageDiversityFactor {
public:
    DiversityPage() : CSelProdPageDiversityFactor(nullptr) {}
    using CSelProdPageDiversityFactor::OnMouseMove;
};

class DiversityPageTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        for (auto [id, text] : {std::pair{23585, "Diversity factor"}, std::pair{23601, "Diversity factor coefficient applied on"},
                                std::pair{23602, "There is no diversity factor applied."},
                                std::pair{23603, "Click here to see diversity factor dialog"}, std::pair{23599, "With DF"},
                                std::pair{23600, "Without DF"}, std::pair{23593, "Valves before applying\ndiversity factor"}})
            m_Services.SetLocalizedString(id, QString::fromUtf8(text));
        // Sizes "DN n" keyed n; the fixture's DN_15 and DN_50 get their texts.
        for (int n : {10, 15, 20, 25, 32, 40, 50, 65, 80, 100}) {
            const QString id = QStringLiteral("DN_%1").arg(n);
            IDPTR size = m_Catalogue.Get(id);
            if (!size.MP) {
                ASSERT_TRUE(m_Catalogue.CreateObject(size, QStringLiteral("CDB_StringID"), id));
            }
            auto* entry = static_cast<CDB_StringID*>(size.MP);
            entry->SetID1(QString::number(n));
            entry->SetString(QStringLiteral("DN %1").arg(n));
        }
    }
    // A catalogue valve of the size (0: none).
    CDB_KelProduct* SizedValve(int size)
    {
        // One product per size, found again by its ID, so circuits of equal size share a valve.
        // Size 0 gives a product without a size ID.
        const QByteArray id = "BV_" + QByteArray::number(size);
        if (auto* known = dynamic_cast<CDB_KelProduct*>(m_Catalogue.Get(QLatin1String(id)).MP))
            return known;
        CDB_KelProduct* valve = Valve(id.constData(), id.constData());
        if (size)
            valve->SetSizeID(QStringLiteral("DN_%1").arg(size));
        return valve;
    }
    // A circuit whose primary valve had the size before before the factor and has now.
    CDS_HydroMod* ValvedCircuit(CTable* parent, int pos, int before, int now)
    {
        CDS_HydroMod* hm = Circuit(parent, pos);
        EXPECT_TRUE(hm->CreateBv(eBVprim));
        CDS_HydroMod::CBV* bv = hm->GetpBv();
        // The order matters: the first product is set, SaveDiversityProduct keeps it as the state
        // before the factor, and then the present one replaces it. For 32 and 20 the valve counts
        // as a change from DN 32 to DN 20.
        bv->SetIDPtr(SizedValve(before)->GetIDPtr());
        bv->SaveDiversityProduct();
        bv->SetIDPtr(SizedValve(now)->GetIDPtr());
        return hm;
    }
    CDS_HydroMod* Module(CTable* parent, int pos, const char* name, double factor = -1)
    {
        CDS_HydroMod* hm = Add(parent, pos);
        hm->SetModule(true);
        hm->SetHMName(QLatin1String(name));
        // Creates supply and return pipes up front, because SetPipes dereferences the segment it
        // is given. A factor of -1, the default, does not count as applied.
        hm->CreatePipes(false, ePipeDistS | ePipeDistR);
        hm->SetDiversityFactor(factor);
        return hm;
    }
    static void SetPipes(CPipes* segment, const IDPTR& before, const IDPTR& now, double length)
    {
        segment->SetIDPtr(before, false);
        segment->SetDiversityIDPtr(before);
        segment->SetIDPtr(now, false);
        segment->SetLength(length, false);
        // Without this mark the page ignores the earlier pipe and counts the present size on both
        // sides.
        segment->SetDiversityApplied(true);
    }
    bool Fill()
    {
        m_Page.Reset();
        if (!m_Page.PrepareList({}))
            return false;
        m_Page.resize(900, 700);
        m_Page.show();
        return m_Page.FillPage(false, false);
    }
    CSSheet* Grid() { return m_Page.GetSheet()->GetSSheetPointer(); }
    DiversityPage m_Page;
};

} // namespace

TEST_F(DiversityPageTest, ShowsOnlyWhereAModuleCarriesAFactorBelowOne)
{
    struct Case {
        double moduleFactor, circuitFactor;
        bool shown;
    };
    // Just the last case has a module with a factor below one. Neither -1 nor 1 qualifies, and 0.5
    // on a circuit that is not a module does not show the page.
    for (const Case& c : {Case{-1, -1, false}, Case{1, -1, false}, Case{-1, 0.5, false}, Case{0.7, -1, true}}) {
        SCOPED_TRACE(testing::Message() << c.moduleFactor << " " << c.circuitFactor);
        m_pPiping->RemoveAll();
        CDS_HydroMod* module = Module(nullptr, 1, "M", c.moduleFactor);
        ValvedCircuit(module, 1, 20, 20)->SetDiversityFactor(c.circuitFactor);
        EXPECT_EQ(Fill(), c.shown);
        EXPECT_EQ(m_Page.HasContent(), c.shown);
    }
}

TEST_F(DiversityPageTest, NamesAtMostThreeModulesAscendingAndEachNameOnce)
{
    const QString lead = QStringLiteral("Diversity factor coefficient applied on ");
    struct Case {
        std::vector<const char*> names;
        QString text;
    };
    // Names are sorted and cut after three, with "..." for the rest. Two modules named X give the
    // name once, and the "..." still follows.
    const std::vector<Case> cases = {
        {{}, QStringLiteral("There is no diversity factor applied.")},
        {{"B", "A"}, lead + QStringLiteral("A; B.")},
        {{"C", "A", "B"}, lead + QStringLiteral("A; B; C.")},
        {{"D", "C", "B", "A"}, lead + QStringLiteral("A; B; C;...")},
        {{"X", "X"}, lead + QStringLiteral("X;...")},
    };
    for (const Case& c : cases) {
        std::vector<CDS_HydroMod*> modules;
        int pos = 0;
        for (const char* name : c.names)
            modules.push_back(Module(nullptr, ++pos, name, 0.7));
        EXPECT_EQ(CSelProdPageDiversityFactor::AppliedOnText(modules), c.text);
    }
}

TEST_F(DiversityPageTest, ValveTableRunsFromTheLargestSizeBeforeAndShadesChangedSizes)
{
    CDS_HydroMod* root = Module(nullptr, 1, "Root");
    CDS_HydroMod* module = Module(root, 1, "Floor 1", 0.7);
    ValvedCircuit(module, 1, 32, 20);
    ValvedCircuit(module, 2, 25, 25);
    ValvedCircuit(module, 3, 25, 15);
    ValvedCircuit(module, 4, 0, 0); // no size: counted nowhere
    ASSERT_TRUE(Fill());
    // The outer key is the size before, the inner one the size after. Of the two DN 25 valves one
    // stays and one becomes DN 15, so 25 has two entries of one each.
    const CSelProdPageDiversityFactor::CountChanges changes = {{32, {{20, 1}}}, {25, {{15, 1}, {25, 1}}}};
    EXPECT_EQ(m_Page.GetValveChanges(), changes);
    // 32 only without the factor: no count with it, drawn as a bar of 0.
    const CSelProdPageDiversityFactor::CountsBySize counts = {
        {15, {{true, 1}}}, {20, {{true, 1}}}, {25, {{false, 2}, {true, 1}}}, {32, {{false, 1}}}};
    EXPECT_EQ(m_Page.GetValveCounts(), counts);
    EXPECT_EQ(Cell(Grid(), 2, 4), QStringLiteral("Diversity factor coefficient applied on Floor 1."));
    struct Row {
        int row;
        const char *before, *after;
        bool shaded;
    };
    // Rows run from the largest size before and, within one such size, from the smallest after, so
    // 25 to 15 stands above 25 to 25.
    for (const Row& r : {Row{10, "DN 32", "DN 20", true}, Row{11, "DN 25", "DN 15", true}, Row{12, "DN 25", "DN 25", false}}) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Cell(Grid(), 2, r.row), QStringLiteral("1"));
        EXPECT_EQ(Cell(Grid(), 3, r.row), QLatin1String(r.before));
        EXPECT_EQ(Cell(Grid(), 6, r.row), QLatin1String(r.after));
        for (int col = 2; col <= 6; ++col) {
            quint32 back = 0, fore = 0;
            SSGetColor(Grid(), col, r.row, &back, &fore);
            EXPECT_EQ(back == 0xDCDCDC, r.shaded) << col;
        }
    }
    // Three changes fill rows 10 to 12 and the sheet ends there, so the valve without a size
    // leaves no row behind.
    EXPECT_EQ(SSGetMaxRows(Grid()), 12);
}

TEST_F(DiversityPageTest, PipesOfRootModulesAndOfDirectReturnsAreNotCounted)
{
    CDS_HydroMod* root = Module(nullptr, 1, "Root");
    SetPipes(root->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_100"), PipeRef("STEEL_GEN_80"), 50);
    CDS_HydroMod* module = Module(root, 1, "Floor", 0.7);
    SetPipes(module->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_40"), PipeRef("STEEL_GEN_32"), 10);
    // A return pipe left from a reverse return no longer counts.
    module->SetReturnType(1);
    module->CreatePipes(false, ePipeDistR);
    SetPipes(module->GetpDistrReturnPipe(), PipeRef("STEEL_GEN_65"), PipeRef("STEEL_GEN_65"), 10);
    module->SetReturnType(0);
    CDS_HydroMod* reverse = Circuit(module, 1, 1);
    SetPipes(reverse->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_25"), PipeRef("STEEL_GEN_20"), 4);
    SetPipes(reverse->GetpDistrReturnPipe(), PipeRef("STEEL_GEN_25"), PipeRef("STEEL_GEN_20"), 3);
    // Without the diversity mark the pipe counts as unchanged.
    CDS_HydroMod* unmarked = Circuit(module, 2);
    SetPipes(unmarked->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_25"), PipeRef("STEEL_GEN_15"), 2);
    unmarked->GetpDistrSupplyPipe()->SetDiversityApplied(false);
    ASSERT_TRUE(Fill());
    // The root module's 50 is absent. Supply and return of the reverse circuit add up to 4 + 3 = 7
    // for 25 to 20, and the unmarked pipe counts as 15 to 15, not 25 to 15.
    const CSelProdPageDiversityFactor::LengthChanges changes = {{40, {{32, 10.0}}}, {25, {{20, 7.0}}}, {15, {{15, 2.0}}}};
    EXPECT_EQ(m_Page.GetPipeChanges(), changes);
    EXPECT_EQ(Cell(Grid(), 9, 10), QStringLiteral("DN 40"));
    EXPECT_EQ(Cell(Grid(), 12, 10), QStringLiteral("DN 32"));
    EXPECT_EQ(Cell(Grid(), 8, 11), QString(FormatPhysValue(PHYS_LENGTH, 7.0, true)));
    EXPECT_TRUE(Cell(Grid(), 8, 11).endsWith(CreateUnitDB().GetDefaultUnitName(PHYS_LENGTH)));
}

TEST_F(DiversityPageTest, ChartsArePicturesOfBothSeriesAndLeaveTheClipboardAlone)
{
    // Set before the fill, so that a chart passing through the clipboard would replace the text
    // and fail the last check.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
    CDS_HydroMod* module = Module(nullptr, 1, "M", 0.5);
    int pos = 0;
    // DN 10 becomes DN 15 and the others stay. DN 10 still needs a place in the chart for its
    // count before, which makes 8 * 50 = 400 pixels.
    for (int size : {10, 15, 20, 25, 32, 40, 50, 65})
        ValvedCircuit(module, ++pos, size, size == 10 ? 15 : size);
    ASSERT_TRUE(Fill());
    // Eight sizes: 50 pixels each; the row takes the taller chart.
    EXPECT_EQ(m_Page.GetChartImage(0).height(), 400);
    EXPECT_EQ(m_Page.GetChartImage(1).height(), 350);
    EXPECT_NEAR(Grid()->GetRowHeightInPixels(7), 400, 1);
    const QImage image = m_Page.grab().toImage();
    if (const QByteArray out = qgetenv("TARVELLO_RENDER_DIR"); !out.isEmpty())
        image.save(QString::fromLocal8Bit(out) + QStringLiteral("/diversitypage.png"));
    int orange = 0, grey = 0;
    // Counts two exact colours in the rendered page; both have to appear, so a chart that drew a
    // single series would fail.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            orange += p == qRgb(0xF9, 0xCB, 0x99);
            grey += p == qRgb(0xF0, 0xF0, 0xF0);
        }
    EXPECT_GT(orange, 200);
    EXPECT_GT(grey, 200);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));
}

TEST_F(DiversityPageTest, TheLinkShowsTheHandOnlyOverItsCells)
{
    ValvedCircuit(Module(nullptr, 1, "M", 0.5), 1, 20, 15);
    ASSERT_TRUE(Fill());
    struct Move {
        int col, row;
        bool hand;
    };
    // The link covers columns 2 to 5 of row 5; column 6 and row 4 lie just outside. The moves
    // alternate between inside and outside, so the hand must also go away and come back.
    for (const Move& m : {Move{3, 5, true}, Move{5, 5, true}, Move{6, 5, false}, Move{2, 5, true}, Move{2, 4, false}}) {
        m_Page.OnMouseMove(m_Page.GetSheet(), m.col, m.row);
        EXPECT_EQ(m_Page.IsHandShown(), m.hand) << m.col << "," << m.row;
        std::optional<QCursor> cursor;
        SSGetCursor(Grid(), SS_CURSOR_CELLS, &cursor);
        // The cursor is optional, so its presence is tested before its shape; with no cell cursor
        // set, the hand counts as not shown.
        EXPECT_EQ(cursor.has_value() && cursor->shape() == Qt::PointingHandCursor, m.hand);
    }
    EXPECT_EQ(Cell(Grid(), 2, 5), QStringLiteral("(Click here to see diversity factor dialog)"));
}
