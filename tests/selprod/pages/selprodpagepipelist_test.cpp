/*
 * Checks the page that lists a project's pipes by size. Circuits with pipes are put into the
 * project, Fill() prepares and fills the page, and the grid is compared with lengths and volumes
 * worked out here from the catalogue's inner diameters. A last test renders the page and counts
 * pixels of the title and selection colours.
 */
#include "selprodpages_support.h"

#include "catalogue/pipe.h"
#include "core/numformat.h"
#include "core/units.h"

#include <QImage>

#include <map>
#include <numbers>

using namespace selprod_test;

namespace {

class PipeListTest : public SelProdTest {
protected:
    // Prepared and filled; false when the page has nothing to show.
    bool Fill()
    {
        m_Page.Reset();
        // The item list is empty on purpose: the page collects the pipes from the project itself.
        // Without any it reports false, and FillPage() is not reached.
        if (!m_Page.PrepareList({}))
            return false;
        m_Page.resize(700, 400);
        m_Page.show();
        return m_Page.FillPage(false, false);
    }
    CSSheet* Grid() { return m_Page.GetSheet()->GetSSheetPointer(); }
    CSelProdPagePipeList m_Page{nullptr};
};

} // namespace

TEST_F(PipeListTest, NetworkWithoutPipeLengthShowsNothing)
{
    PipedCircuit(nullptr, 1, "STEEL_GEN_20", 0);
    EXPECT_FALSE(Fill());
    EXPECT_FALSE(m_Page.HasContent());
}

TEST_F(PipeListTest, OneRowPerSizeWithSummedLengthsAndTheirTotalVolume)
{
    CDS_HydroMod* module = Add(nullptr, 1);
    module->SetModule(true);
    // One circuit lies inside a module and the others at the top level. The two of size 20 must
    // meet in one row of 4 + 6 = 10, while size 10 keeps its 2.
    PipedCircuit(module, 1, "STEEL_GEN_20", 4);
    PipedCircuit(nullptr, 2, "STEEL_GEN_20", 6);
    PipedCircuit(nullptr, 3, "STEEL_GEN_10", 2);
    ASSERT_TRUE(Fill());
    ASSERT_EQ(m_Page.GetPipes().size(), 2);
    EXPECT_EQ(Cell(Grid(), 2, 4), QStringLiteral("Pipe series"));
    EXPECT_EQ(Cell(Grid(), 4, 4), QStringLiteral("Total length (%1)").arg(GetUnitDB()->GetDefaultUnitName(PHYS_LENGTH)));
    const double d20 = Pipe("STEEL_GEN_20")->GetDi(), d10 = Pipe("STEEL_GEN_10")->GetDi();
    const double v20 = std::numbers::pi / 4 * d20 * d20 * 10, v10 = std::numbers::pi / 4 * d10 * d10 * 2;
    // Each size's row: its summed length and its volume, keyed by series and inner diameter.
    std::map<QString, std::pair<QString, QString>> rows;
    // The loop stops before the last row, which holds the total volume and is checked separately
    // at the end.
    for (int row = 5; row < SSGetMaxRows(Grid()); ++row)
        if (!Cell(Grid(), 3, row).isEmpty())
            rows[Cell(Grid(), 3, row)] = {Cell(Grid(), 4, row), Cell(Grid(), 5, row)};
    // Copies: the formatter answers one reused string.
    auto row = [](double length, double volume) {
        const QString l = FormatPhysValue(PHYS_LENGTH, length, false);
        return std::pair{l, QString(FormatPhysValue(PHYS_VOLUME, volume, false))};
    };
    const std::map<QString, std::pair<QString, QString>> expected = {{Pipe("STEEL_GEN_20")->GetName(), row(10, v20)},
                                                                     {Pipe("STEEL_GEN_10")->GetName(), row(2, v10)}};
    EXPECT_EQ(rows, expected);
    EXPECT_NEAR(m_Page.GetTotalVolume(), v20 + v10, 1e-15);
    EXPECT_EQ(Cell(Grid(), 5, SSGetMaxRows(Grid())),
              QString(FormatPhysValue(PHYS_VOLUME, v20 + v10, false)) + u' ' + GetUnitDB()->GetDefaultUnitName(PHYS_VOLUME));
}

TEST_F(PipeListTest, RendersItsTitleAndTheSelectedBlock)
{
    PipedCircuit(nullptr, 1, "STEEL_GEN_20", 4);
    PipedCircuit(nullptr, 2, "STEEL_GEN_10", 2);
    ASSERT_TRUE(Fill());
    m_Page.ResizeColumns(700, 400);
    m_Page.SelectFirstBlock();
    ASSERT_EQ(m_Page.GetSelectedCount(), 1);
    const QImage image = m_Page.grab().toImage();
    // With the variable set, the image is also saved there for viewing; the checks below do not
    // depend on it.
    if (const QByteArray out = qgetenv("TARVELLO_RENDER_DIR"); !out.isEmpty())
        image.save(QString::fromLocal8Bit(out) + QStringLiteral("/pipelist.png"));
    int title = 0, selected = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each comparison adds 0 or 1. Only exact matches count, so blended pixels at the
            // edges of letters are left out and the limits below can stay low.
            title += p == qRgb(0xDC, 0x73, 0x00);
            selected += p == qRgb(249, 203, 153);
        }
    EXPECT_GT(title, 20);
    EXPECT_GT(selected, 200);
}
