// The network sheet's frame: building by module, sheet numbering of exports, the row order and
// the state kept across a rebuild.
#include "networksheet_support.h"

#include <thread>

using namespace networksheet_test;

namespace {

class SheetFrameTest : public NetworkSheetTest {};

TEST_F(SheetFrameTest, MultiModuleExportGivesABlockOfFiveSheetsPerModule)
{
    // With five sheets per module, three modules give 3 * 5 = 15. Indexes start at 0 and Circuits
    // is at offset 2 in a block, so the third module's is 2 * 5 + 2 = 12. The summary sheet adds
    // one to both numbers.
    struct Case {
        bool summary;
        int sheets, thirdCircuits;
    } cases[] = {{false, 15, 12}, {true, 16, 13}};
    for (const Case& c : cases) {
        auto sheet = NewSheet();
        sheet->SetSummarySheet(c.summary);
        CDS_HydroMod* modules[3] = {Make(nullptr, 1, "Pump 1*", true), Make(nullptr, 2, "B", true),
                                    Make(nullptr, 3, "Third", true)};
        // All three modules go into the same sheet object, with n as the block's index, so the
        // count below covers the blocks together.
        for (int n = 0; n < 3; ++n)
            sheet->InitForModule(modules[n], false, n, true);
        EXPECT_EQ(SSGetSheetCount(sheet.get()), c.sheets);
        QString name;
        SSGetSheetName(sheet.get(), c.thirdCircuits, &name);
        EXPECT_EQ(name, QStringLiteral("Third Circuits"));
        // Distribution is at offset 1 of the first block, or 2 once the summary sheet has shifted
        // it.
        SSGetSheetName(sheet.get(), c.summary ? 2 : 1, &name);
        EXPECT_EQ(name, QStringLiteral("Pump 1 Distribution")) << "'*' removed from the module's name";
        EXPECT_EQ(sheet->GetLogicalSheet(c.thirdCircuits), CSheetHMCalc::SheetCircuits);
    }
}

TEST_F(SheetFrameTest, ExportMovesTitlesOffHiddenColumnsAndDeletesThem)
{
    Build(Network(1), true); // direct return: the return columns are hidden
    SSSetSheet(m_Sheet.get(), 1);
    m_Sheet->SetTextPattern(2);
    m_Sheet->SetCellText(CSheetHMCalc::Dist_ReturnSeries, 1, QStringLiteral("Return"));
    // The span is three columns wide and two rows high, and its anchor is on a hidden column.
    // Deleting that column must move the title to a column that stays, leaving 3 - 1 = 2 columns.
    m_Sheet->AddCellSpan(CSheetHMCalc::Dist_ReturnSeries, 1, 3, 2);
    SSShowCol(m_Sheet.get(), CSheetHMCalc::Dist_ReturnSize, true); // the span's second column stays
    m_Sheet->PrepareSpansForExport();

    SSSetSheet(m_Sheet.get(), 1);
    int found = 0;
    // The title is searched for by its text because deleting columns shifts the indexes, so
    // Dist_ReturnSeries no longer tells where it is.
    for (int col = 1; col <= SSGetMaxCols(m_Sheet.get()); ++col) {
        if (m_Sheet->GetCellText(col, 1) == QLatin1String("Return"))
            found = col;
        int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
        // Only a span's anchor cell is checked; the other columns it covers may be hidden.
        if (SSGetCellSpan(m_Sheet.get(), col, 1, &anchorCol, &anchorRow, &cols, &rows) && anchorCol == col) {
            EXPECT_FALSE(SSIsColHidden(m_Sheet.get(), col)) << "a title anchored on a hidden column, " << col;
        }
    }
    // Stops the test here if the title was lost, as 0 is not a column the loop searched.
    ASSERT_GT(found, 0);
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    ASSERT_TRUE(SSGetCellSpan(m_Sheet.get(), found, 1, &anchorCol, &anchorRow, &cols, &rows));
    EXPECT_EQ(cols, 2) << "one column narrower";
    // Starting at -1 keeps an unwritten result from passing as width 0.
    int width = -1;
    EXPECT_TRUE(SSGetColWidthInPixels(m_Sheet.get(), 3, &width));
    EXPECT_EQ(width, 0) << "the inserted column";
}

TEST_F(SheetFrameTest, InteractiveTabsKeepTheirPlainNames)
{
    Build(Network(1));
    EXPECT_EQ(SheetName(1), QStringLiteral("Distribution"));
    EXPECT_EQ(SheetName(2), QStringLiteral("Circuits"));
}

TEST_F(SheetFrameTest, ACircuitShowsItsParentModule)
{
    CDS_HydroMod* sub = Network(2);
    // Build gets the child, yet the sheet must show its parent, with the parent itself in row 6.
    Build(dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP));
    EXPECT_EQ(m_Sheet->GetShownModule(), sub);
    EXPECT_EQ(m_Sheet->GetModuleAtRow(6), sub);
    EXPECT_EQ(Text(CSheetHMCalc::Dist_Name, 6), QStringLiteral("Sub"));
}

TEST_F(SheetFrameTest, ChildrenSharingAPositionAreBothShownTheLaterIDFirst)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* a = Make(sub, 2, "A", false);
    CDS_HydroMod* b = Make(sub, 2, "B", false);
    CDS_HydroMod* c = Make(sub, 1, "C", false);
    Build(sub);
    QList<CDS_HydroMod*> shown;
    m_Sheet->GetShownModules(shown);
    // The expected order is taken from the actual IDs, so the test does not depend on how they are
    // assigned. C comes first because its position is 1, against 2 for the other two.
    CDS_HydroMod* later = a->GetID() > b->GetID() ? a : b;
    CDS_HydroMod* earlier = later == a ? b : a;
    EXPECT_EQ(shown, (QList<CDS_HydroMod*>{sub, c, later, earlier}));
    EXPECT_EQ(m_Sheet->GetModuleAtRow(7), nullptr) << "the separator row";
}

TEST_F(SheetFrameTest, ARebuildSelectsTheSavedModulesOrElseRow6)
{
    CDS_HydroMod* sub = Network(3);
    Build(sub);
    // Row 6 is the module, row 7 the separator and children start at row 8, so row 9 is the second
    // child.
    m_Sheet->SelectRowAt(9);
    CDS_HydroMod* kept = m_Sheet->GetModuleAtRow(9);
    // The state must be saved before Reset and restored only after Build, when there are rows to
    // select again.
    const auto rebuild = [&] {
        m_Sheet->SaveState();
        m_Sheet->Reset(false);
        Build(sub);
        m_Sheet->RestoreState();
    };
    rebuild();
    EXPECT_EQ(m_Sheet->GetSelectedModule(), kept);

    m_Sheet->SelectRowAt(10);
    // The ID is fetched while the module still exists, since deletion needs it and the selection
    // saved next refers to a module that is gone.
    IDPTR gone = m_Sheet->GetModuleAtRow(10)->GetIDPtr();
    ASSERT_TRUE(m_Project.DeleteObject(gone, true));
    rebuild();
    EXPECT_EQ(Selected(), QList<int>{6});
}

TEST_F(SheetFrameTest, EmptyNetworkAndPipelessModulesGiveEmptyCells)
{
    Build(nullptr); // nothing chosen yet
    EXPECT_EQ(m_Sheet->GetShownModule(), nullptr);
    CDS_HydroMod* bare = Make(nullptr, 1, "Bare", true);
    Make(bare, 1, "NoPipe", false);
    Build(bare);
    EXPECT_EQ(Text(CSheetHMCalc::Dist_Name, 8), QStringLiteral("NoPipe"));
    EXPECT_TRUE(Text(CSheetHMCalc::Dist_SupplySize, 8).isEmpty());
}

TEST_F(SheetFrameTest, BuildsOffTheGuiThreadAreRefused)
{
    CDS_HydroMod* sub = Network(1);
    std::thread worker([&] { m_Sheet->InitForModule(sub, false, 0, true); });
    // Joining first means the flag is read only after the worker has finished.
    worker.join();
    EXPECT_FALSE(m_Sheet->IsInitialized());
}

} // namespace
