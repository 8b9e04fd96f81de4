// The Distribution sheet's columns and rows, and the routines its fills share.
#include "networksheet_support.h"

using namespace networksheet_test;

namespace {

// Cell addresses are the same throughout these tests: row 1 holds the column titles, row 5 the
// icons, and the circuits start at row 8. While no accessories take extra rows, the circuit at
// position n is therefore found at row 7 + n.
class DistributionSheetTest : public NetworkSheetTest {
protected:
    // Circuit 1 of a sub-module whose supply pipe carries the flows.
    CPipes* LoadedPipe(CDS_HydroMod* sub, double real, double total)
    {
        // Needs a sub-module that already has a circuit, such as one from Network(1), because the
        // result of the cast is used at once.
        auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
        CPipes* p = c1->GetpDistrSupplyPipe();
        p->SetRealQ(real);
        p->SetTotalQ(total);
        p->SetDiversityApplied(true);
        return p;
    }
};

TEST_F(DistributionSheetTest, OneCommonSeriesHidesTheSeriesColumnAndNamesItUnderTheTitle)
{
    // The circuits made by Network share one pipe series. The column would repeat that series in
    // every row, so it is hidden and the series name becomes the second line of the size title.
    CDS_HydroMod* sub = Network(2);
    Build(sub);
    CTable* steel = dynamic_cast<CTable*>(Ref("STEEL_GEN").MP);
    ASSERT_TRUE(steel);
    EXPECT_EQ(m_Sheet->GetCommonSupplySeries(), steel);
    EXPECT_TRUE(SSIsColHidden(m_Sheet.get(), CSheetHMCalc::Dist_SupplySeries));
    EXPECT_EQ(Text(CSheetHMCalc::Dist_SupplySize, 1), QStringLiteral("Distribution Pipe\r\n") + steel->GetName());

    // One pipe of another series is enough to end the common series. The next Build then brings
    // the column back under its own title.
    Make(sub, 3, "Copper", false, "COPPER_18");
    Make(sub, 4, "NoSeries", false); // no pipe: does not break a common series
    Build(sub);
    EXPECT_EQ(m_Sheet->GetCommonSupplySeries(), nullptr);
    EXPECT_FALSE(SSIsColHidden(m_Sheet.get(), CSheetHMCalc::Dist_SupplySeries));
    EXPECT_EQ(Text(CSheetHMCalc::Dist_SupplySeries, 1), QStringLiteral("Distribution Pipe"));
}

TEST_F(DistributionSheetTest, ReturnColumnsFollowTheModuleOrItsFirstChild)
{
    CDS_HydroMod* direct = Network(1);
    Build(direct);
    EXPECT_FALSE(m_Sheet->IsReverseReturn());
    EXPECT_TRUE(SSIsColHidden(m_Sheet.get(), CSheetHMCalc::Dist_ReturnSize));

    // Neither Root2 nor Sub2 is given the last argument that Rev gets, so the answer for Sub2 can
    // only come from its first child.
    CDS_HydroMod* root = Make(nullptr, 2, "Root2", true);
    CDS_HydroMod* sub = Make(root, 1, "Sub2", true, "STEEL_GEN_20");
    Make(sub, 1, "Rev", false, "STEEL_GEN_20", 1);
    Build(sub);
    EXPECT_TRUE(m_Sheet->IsReverseReturn());
    EXPECT_TRUE(Text(CSheetHMCalc::Dist_SupplySize, 1).startsWith(QStringLiteral("Distribution supply pipe")));
    EXPECT_TRUE(Text(CSheetHMCalc::Dist_ReturnSize, 1).startsWith(QStringLiteral("Distribution return pipe")));
    EXPECT_FALSE(Text(CSheetHMCalc::Dist_ReturnSize, 8).isEmpty());
}

TEST_F(DistributionSheetTest, DiversityRatioShowsOnlyAboveATenth)
{
    // The ratio is the real flow over the total flow. 0.75 / 1.0 is printed as 0.75, while 0.1 /
    // 1.0 is exactly a tenth and leaves the cell empty, so the limit itself does not count as
    // above.
    struct Case {
        double real, total;
        const char* text;
    } cases[] = {{0.1, 1.0, ""}, {0.75, 1.0, "0.75"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case gets its own sub-module, and the flows are set before Build because Build
        // fills the cells from them.
        CDS_HydroMod* sub = Network(1);
        sub->SetDiversityFactor(0.5);
        LoadedPipe(sub, c.real, c.total);
        Build(sub);
        EXPECT_EQ(Text(CSheetHMCalc::Dist_SupplyDiversity, 8), QLatin1String(c.text));
        // An empty expected text starts with its terminating zero, so this is false for the first
        // case. The comparison below then also proves that the colour is absent when no ratio is
        // shown.
        const bool green = *c.text != 0;
        for (int col : {CSheetHMCalc::Dist_Pos, CSheetHMCalc::Dist_SupplyFlow, CSheetHMCalc::Dist_SupplyDiversity})
            EXPECT_EQ(m_Sheet->GetBackColor(col, 8) == 0xC7DAC7, green) << col;
    }
}

TEST_F(DistributionSheetTest, FrozenCalculationShowsSeriesAndSizeAsBoldStaticText)
{
    CDS_HydroMod* sub = Network(1);
    Make(sub, 2, "Copper", false, "COPPER_18"); // no common series: column 9 filled
    Build(sub);
    // A title cell serves as the sample of plain static text. While the calculation is not frozen,
    // the size cell must be of some other type.
    EXPECT_NE(m_Sheet->GetCellType(CSheetHMCalc::Dist_SupplySize, 8), m_Sheet->GetCellType(CSheetHMCalc::Dist_Name, 1));
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Dist_SupplySize, 5));

    // The flag belongs to the project and not to the sheet, so the cells change only when the
    // sheet is built again.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    Build(sub);
    for (int col : {CSheetHMCalc::Dist_SupplySeries, CSheetHMCalc::Dist_SupplySize, CSheetHMCalc::Dist_SupplyLength}) {
        // The circuit type of the same row is the reference for static text here, which spares the
        // test from naming a cell type number.
        EXPECT_EQ(m_Sheet->GetCellType(col, 8), m_Sheet->GetCellType(CSheetHMCalc::Dist_CircuitType, 8)) << col;
        EXPECT_TRUE(m_Sheet->IsCellBold(col, 8)) << col;
        EXPECT_FALSE(m_Sheet->IsPictureCell(col, 5)) << "no pick-list or edit icon while frozen";
    }
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Dist_Name, 5)) << "name and description keep their pencils";
}

TEST_F(DistributionSheetTest, IndexCircuitIsBlueAndBold)
{
    CDS_HydroMod* sub = Network(2);
    auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
    c1->SetCirIndex(true);
    Build(sub);
    // Position 1 gives row 8 and position 2 gives row 9.
    const int row = 8 + (c1->GetPos() - 1);
    for (int col : {CSheetHMCalc::Dist_Pos, CSheetHMCalc::Dist_HAvail}) {
        // The colour keeps blue in its high byte, as a Windows COLORREF does, so 0xFF0000 is blue
        // and not red.
        EXPECT_EQ(m_Sheet->GetForeColor(col, row), 0xFF0000) << col;
        EXPECT_TRUE(m_Sheet->IsCellBold(col, row)) << col;
    }
    // The other of the two circuits, in row 9 or 8, must stay black, otherwise colouring every row
    // would pass.
    EXPECT_EQ(m_Sheet->GetForeColor(CSheetHMCalc::Dist_Pos, row == 8 ? 9 : 8), 0);
}

TEST_F(DistributionSheetTest, MarkingAModuleMarksEveryModuleBelowItAndGreysItsRow)
{
    CDS_HydroMod* sub = Network(1);
    CDS_HydroMod* inner = Make(sub, 2, "Inner", true);
    CDS_HydroMod* deep = Make(inner, 1, "Deep", false);
    CDS_HydroMod* root = dynamic_cast<CDS_HydroMod*>(sub->GetOwnerTable());
    // Only the root is listed. Deep lies three levels below it, by way of the sub-module and
    // Inner, so the marking has to follow the whole branch.
    const QList<CDS_HydroMod*> cut = {root};
    m_Sheet->SetMarkedRows(&cut);
    EXPECT_TRUE(m_Sheet->IsMarkedModule(deep));
    EXPECT_TRUE(m_Sheet->IsMarkedModule(inner));
    Build(sub);
    // The sub-module being shown is itself below the marked root, so its own row 6 takes the grey
    // of marked modules.
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Dist_Flow, 6), 0xE0C8C6);
    EXPECT_TRUE(m_Sheet->ClearMarkedRows());
    EXPECT_FALSE(m_Sheet->HasMarkedRows());
}

TEST_F(DistributionSheetTest, PrintingGivesEveryAccessoryARowOfTheLargerPipeList)
{
    // Zero circuits are asked for, so First and Second are the only ones and First starts at row
    // 8.
    CDS_HydroMod* sub = Network(0, "STEEL_GEN_20", 1);
    CDS_HydroMod* first = Make(sub, 1, "First", false, "STEEL_GEN_20", 1);
    Make(sub, 2, "Second", false, "STEEL_GEN_20", 1);
    first->GetpDistrSupplyPipe()->AddSingularity(QStringLiteral("s1"), eSingDp, 100, 0);
    for (const char* name : {"r1", "r2", "r3"})
        first->GetpDistrReturnPipe()->AddSingularity(QLatin1String(name), eSingDp, 100, 0);
    m_Sheet->InitForModule(sub, true, 0, false);
    // The return pipe's three accessories need three rows, though the supply pipe has one.
    EXPECT_EQ(Text(CSheetHMCalc::Dist_Name, 8), QStringLiteral("First"));
    // First takes max(1, 3) = 3 rows, 8 to 10. Its third return accessory therefore stands in row
    // 10 and Second moves down to row 11.
    EXPECT_EQ(Text(CSheetHMCalc::Dist_ReturnAccDescription, 10), QStringLiteral("r3"));
    EXPECT_EQ(Text(CSheetHMCalc::Dist_Name, 11), QStringLiteral("Second"));
    // The lookup from row to module must allow for the same extra rows, or a row would lead to the
    // wrong circuit.
    EXPECT_EQ(m_Sheet->GetModuleAtRow(11)->GetHMName(), QStringLiteral("Second"));
}

TEST_F(DistributionSheetTest, FlowRangeHeaderKeepsTheNumbersAsWritten)
{
    // The header gives the smallest and the largest value: 85, 110 and 97 become 85% / 110%. A
    // single value stands alone, empty cells are skipped, and with no value at all there is no
    // header. A decimal comma is read as a number but printed as it was written.
    struct Case {
        QStringList values;
        const char* header;
    } cases[] = {
        {{"85", "110", "97"}, "Flow\r\n85% / 110%"},
        {{"100"}, "Flow\r\n100%"},
        {{"97,5", "", "110,25"}, "Flow\r\n97,5% / 110,25%"},
        {{""}, ""},
    };
    for (const Case& c : cases) {
        auto sheet = NewSheet();
        // Five rows lie above the values, which begin at row 6, so the sheet needs 5 plus one row
        // per value.
        SSSetMaxRows(sheet.get(), 5 + int(c.values.size()));
        SSSetMaxCols(sheet.get(), 4);
        sheet->SetTextPattern(5);
        for (int i = 0; i < c.values.size(); ++i)
            sheet->SetCellText(3, 6 + i, c.values[i]);
        sheet->WriteFlowRangeHeader(3);
        EXPECT_EQ(sheet->GetCellText(3, 1), QLatin1String(c.header));
    }
}

TEST_F(DistributionSheetTest, OrphanSeparatorsAreHidden)
{
    auto sheet = NewSheet();
    SSSetMaxCols(sheet.get(), 34);
    SSSetMaxRows(sheet.get(), 8);
    for (int col = 18; col <= 29; ++col)
        SSShowCol(sheet.get(), col, false); // nothing visible after separator 17 until 30
    sheet->HideOrphanSeparators(33, 17, 6, CSheetHMCalc::SheetDistribution);
    // With columns 18 to 29 hidden, separators 17 and 30 would stand side by side. The later one
    // is hidden and the earlier one stays.
    EXPECT_TRUE(SSIsColHidden(sheet.get(), 30));
    EXPECT_FALSE(SSIsColHidden(sheet.get(), 17));
}

TEST_F(DistributionSheetTest, RenderedReverseReturnSheetShowsGroupTitlesAndTheIndexColour)
{
    CDS_HydroMod* sub = Network(3, "STEEL_GEN_20", 1);
    dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP)->SetCirIndex(true);
    Build(sub);
    m_Sheet->show();
    const QImage image = m_Sheet->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is left in the temporary folder for viewing. The test does not depend on whether
    // saving works.
    image.save(QDir::temp().filePath(QStringLiteral("tarvello-distribution.png")));
    int groupGrey = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The titles have a flat fill, so an exact match works for the grey. Text has smoothed
            // edges, so the blue is counted within limits. Each comparison adds 0 or 1 to its
            // count.
            groupGrey += c == QColor(180, 180, 180);
            blue += c.blue() > 180 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(groupGrey, 500) << "both pipe group titles";
    EXPECT_GT(blue, 5) << "the index circuit's position";
}

} // namespace
