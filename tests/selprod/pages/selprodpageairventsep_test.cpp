/*
 * Selections of air vents and separators are stored in the project, the shipped page is filled
 * from them, and the cells of its grid are read back. Stored() must run before Fill(), since the
 * page lists what it finds at that moment. The tests cover how the rows are split into sections,
 * which technical values a row shows, how selections without a row number are numbered, and what a
 * network module leaves empty.
 */
#include "selprodpages_support.h"

#include "catalogue/separator.h"
#include "core/numformat.h"
#include "selprod/pages/selprodpageairventsep.h"

using namespace selprod_test;

namespace {

class AirVentSepPageTest : public ShippedPageTest<CSelProdPageAirVentSep> {
protected:
    // Flow and pressure drop default to 0, which stands for a selection that was never sized. The
    // quantity is 1, and the row index is left as created unless a test sets it.
    CDS_SSelAirVentSeparator* Stored(const char* product, bool direct, double flow = 0, double dp = 0)
    {
        auto* s = Create<CDS_SSelAirVentSeparator>("CDS_SSelAirVentSeparator", "AIRVENTSEP_TAB");
        s->SetProductIDPtr(Ref(product));
        s->SetDirectSelection(direct);
        s->SetQ(flow);
        s->SetDp(dp);
        s->GetpSelInfos()->SetQuantity(1);
        return s;
    }
    // The ID must be that of a product in the catalogue, because the result of the cast is used
    // without a check.
    static QString Name(const char* ID) { return dynamic_cast<CDB_Product*>(Ref(ID).MP)->GetName(); }
};

} // namespace

TEST_F(AirVentSepPageTest, ThreeSectionsAndAnIndividualAirVentIsNotListed)
{
    // Neither selected directly nor given a flow: this is the combination the page leaves out,
    // while the directly selected AVA_15 below is listed.
    CDS_SSelAirVentSeparator* individualVent = Stored("AVA_10", false);
    CDS_SSelAirVentSeparator* sized = Stored("SEPD_20", false, 1.0 / 3600, 2500);
    CDS_SSelAirVentSeparator* directSeparator = Stored("SEPD_25", true, 1.0 / 3600, 2500);
    CDS_SSelAirVentSeparator* directVent = Stored("AVA_15", true);
    ASSERT_TRUE(Fill());

    // The sections do not follow the numbers of their title texts: 23946 comes before 23945.
    const int sectionRows[3] = {RowOf(2, Text(23944)), RowOf(2, Text(23946)), RowOf(2, Text(23945))};
    EXPECT_GT(sectionRows[0], 0);
    EXPECT_GT(sectionRows[1], sectionRows[0]);
    EXPECT_GT(sectionRows[2], sectionRows[1]);
    EXPECT_TRUE(Cell(2, sectionRows[2] - 1).isEmpty()) << "one empty row between sections";
    CSelProdPageBase::CRowBlock block;
    EXPECT_FALSE(m_Page->FindBlockOfObject(individualVent, block));
    EXPECT_FALSE(Column(5).contains(Name("AVA_10")));

    EXPECT_EQ(BlockTexts(sized, 6),
              (QStringList{QString(FormatPhysValue(PHYS_FLOW, 1.0 / 3600, true)), QString(FormatPhysValue(PHYS_DIFFPRESS, 2500, true))}));
    // This separator has the same flow and pressure drop as the sized one, so only the direct
    // selection can empty the column.
    EXPECT_TRUE(BlockTexts(directSeparator, 6).isEmpty()) << "no technical column from the direct selection";
    const QString dpp = Text(23960) + QStringLiteral(" = ") +
                        FormatPhysValue(PHYS_DIFFPRESS, dynamic_cast<CDB_AirVent*>(Ref("AVA_15").MP)->Dpp, true);
    EXPECT_TRUE(BlockTexts(directVent, 5).contains(dpp)) << BlockTexts(directVent, 5).join(u'|').toStdString();
    EXPECT_TRUE(BlockTexts(sized, 5).filter(Text(23960)).isEmpty()) << "no Dpp for a separator";
    // The header has no radiator column.
    EXPECT_TRUE(Cell(7, 4).isEmpty());
    EXPECT_EQ(Cell(6, 4), Text(21611));
}

TEST_F(AirVentSepPageTest, ASeparatorWithoutFlowAndDpShowsADash)
{
    CDS_SSelAirVentSeparator* s = Stored("SEPD_20", false);
    ASSERT_TRUE(Fill());
    // Both values are 0, and the block then has a single dash instead of one row for each value.
    EXPECT_EQ(BlockTexts(s, 6), QStringList{QStringLiteral("-")});
}

TEST_F(AirVentSepPageTest, ANewSelectionGoesAfterTheNumberedOnesWhateverTheSortKeys)
{
    CDS_SSelAirVentSeparator* late = Stored("SEPD_40", false);
    CDS_SSelAirVentSeparator* a = Stored("SEPD_20", false);
    CDS_SSelAirVentSeparator* b = Stored("SEPD_25", false);
    // Index 0 means not yet numbered. The others hold 5 and 2, so this one gets the largest plus
    // one, 5 + 1 = 6, and the gaps at 1, 3 and 4 are not filled.
    late->GetpSelInfos()->SetRowIndex(0);
    a->GetpSelInfos()->SetRowIndex(5);
    b->GetpSelInfos()->SetRowIndex(2);
    // A sort key is set although the numbered selections must keep their order; it may not move
    // them or pull the new one forward.
    PageSetup()->m_arOptions[0] = 39;
    ASSERT_TRUE(Fill());
    EXPECT_EQ(a->GetpSelInfos()->GetRowIndex(), 5);
    EXPECT_EQ(b->GetpSelInfos()->GetRowIndex(), 2);
    EXPECT_EQ(late->GetpSelInfos()->GetRowIndex(), 6);
    const int rows[3] = {RowOf(5, Name("SEPD_25")), RowOf(5, Name("SEPD_20")), RowOf(5, Name("SEPD_40"))};
    EXPECT_LT(rows[0], rows[1]);
    EXPECT_LT(rows[1], rows[2]);
}

TEST_F(AirVentSepPageTest, ANetworkModuleShowsOnlyItsModuleColumns)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->SetHMName(QStringLiteral("Boiler room"));
    // The module is handed to the page as an item of its own, without any stored separator or air
    // vent.
    m_Items.push_back({CSelProdPageBase::epHydroMod, hm});
    ASSERT_TRUE(Fill());
    const int title = RowOf(2, Text(23948));
    ASSERT_GT(title, 0);
    EXPECT_EQ(Cell(2, title + 1), QStringLiteral("Boiler room"));
    // The product columns stay empty in the module's row; only its name in column 2 is filled.
    for (int col : {5, 6, 8, 10})
        EXPECT_TRUE(Cell(col, title + 1).isEmpty()) << col;
}
