/*
 * Checks the product page that lists valves known by a description instead of a catalogue product.
 * The fixture creates modules with a kind, type name, size and Kv, links records to them, and
 * Fill() then builds the grid from the project and the item list. Rows are found again through the
 * module name in column 2, and the description is read from column 5. Units and page field
 * switches steer that text, so the tests set them before Fill(). The last test builds a hub page
 * of its own and expects it to stay hidden.
 */
#include "selprodpages_support.h"

#include "core/numformat.h"
#include "project/legacysel.h"
#include "selprod/pages/selprodpagehub.h"
#include "selprod/pages/selprodpagepdef.h"

using namespace selprod_test;

namespace {

class PDefPageTest : public ShippedPageTest<CSelProdPagePDef> {
protected:
    // The unit index is put back before the base teardown, so a test that switches to Cv does not
    // change the texts later tests expect.
    void TearDown() override
    {
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, m_iKvUnit);
        ShippedPageTest::TearDown();
    }
    // A module described for the instrument, and a record without product naming it.
    CDS_HydroMod* Described(int type, const char* text, const char* size, double kv)
    {
        // The counter rises before use, so the modules are M1, M2 and so on in call order, and the
        // tests look rows up by these names.
        CDS_HydroMod* hm = Add(nullptr, ++m_iModules);
        hm->SetHMName(QStringLiteral("M%1").arg(m_iModules));
        hm->SetVDescrType(type);
        hm->SetKordelType(QLatin1String(text));
        hm->SetKordelSize(QLatin1String(size));
        hm->SetKvCv(kv);
        return hm;
    }
    CDS_DirectSel* Record(CDS_HydroMod* hm, int quantity = 1)
    {
        auto* record = Create<CDS_DirectSel>("CDS_DirectSel", "PARTDEF_TAB");
        record->SetModuleLink(hm->GetID());
        record->SetQuantity(quantity);
        // The reference repeats the module's name, which lets one name find the row whether it
        // came from a record or from a network module.
        record->SetReference(0, hm->GetHMName());
        return record;
    }
    // Column 5 of the row of the first reference and the row below.
    QStringList Description(const QString& reference) const
    {
        // RowOf() answers 0 for a missing row. The list is then empty and differs from every
        // two-line expectation, so a missing row fails the comparison.
        const int row = RowOf(2, reference);
        return row ? QStringList{Cell(5, row), Cell(5, row + 1)} : QStringList();
    }

    int m_iModules = 0;
    int m_iKvUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF);
};

} // namespace

TEST_F(PDefPageTest, RecordsWithoutProductAreListedThroughTheirModule)
{
    CDS_DirectSel* listed = Record(Described(CDS_HydroMod::edt_KordelSizeValve, "STAD", "DN 20", 0), 3);
    CDS_DirectSel* withProduct = Record(Described(CDS_HydroMod::edt_KordelSizeValve, "STAD", "DN 25", 0));
    // A product ID alone takes the record off this page; its description stays complete, so
    // nothing else explains the missing M2 row.
    withProduct->SetProductID(QStringLiteral("MV_DS15"));
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Cell(2, 4), Text(21607));
    const int row = RowOf(2, QStringLiteral("M1"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(Description(QStringLiteral("M1")), (QStringList{QStringLiteral("STAD"), QStringLiteral("DN 20")}));
    EXPECT_EQ(Cell(10, row), QStringLiteral("3"));
    EXPECT_EQ(RowOf(2, QStringLiteral("M2")), 0);
    CSelProdPageBase::CRowBlock block;
    EXPECT_TRUE(m_Page->FindBlockOfObject(listed, block));
    EXPECT_FALSE(m_Page->FindBlockOfObject(withProduct, block));
    EXPECT_EQ(listed->GetRowNumber(), 1);
    EXPECT_EQ(m_Articles.GetCount(), 0) << "these valves have no article";
}

TEST_F(PDefPageTest, TheDescriptionByKindUnitAndFields)
{
    struct Case {
        const char* name;
        int type;
        bool cvUnit, nameField, sizeField;
        QStringList expected;
    };
    const QString kv = QString(FormatPhysValue(PHYS_VALVCOEFF, 2.5, false));
    const std::vector<Case> cases = {
        {"Kv in Kv", CDS_HydroMod::edt_KvCv, false, true, true, {QStringLiteral("Kv = ") + kv, QString()}},
        {"inch size", CDS_HydroMod::edt_KordelSizeInchValve, false, true, true, {QStringLiteral("STAD"), QStringLiteral("3/4\"")}},
        {"size only", CDS_HydroMod::edt_KordelSizeInchValve, false, false, true, {QStringLiteral("3/4\""), QString()}},
        {"every product field off", CDS_HydroMod::edt_KordelSizeValve, false, false, false, {QStringLiteral("-"), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case's own record may be listed. The preset comes before the two switches, as
        // it could otherwise overwrite them.
        m_Project.GetTable(QStringLiteral("PARTDEF_TAB"))->RemoveAll();
        PageSetup()->SetPreset(1);
        PageSetup()->m_arFields[epfPDINFOPRODUCTNAME] = c.nameField;
        PageSetup()->m_arFields[epfPDINFOPRODUCTSIZE] = c.sizeField;
        CDS_DirectSel* record = Record(Described(c.type, "STAD", "3/4", 2.5));
        ASSERT_TRUE(Fill());
        EXPECT_EQ(Description(record->GetReference(0)), c.expected);
    }
    // Described by its Kv while the user works in Cv: the line says so, in Cv.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    // The last case switched both product fields off, so the preset is applied again. The expected
    // text below is formatted after the unit change and therefore shows the stored 2.5 converted
    // to the new unit.
    PageSetup()->SetPreset(1);
    CDS_DirectSel* record = Record(Described(CDS_HydroMod::edt_KvCv, "", "", 2.5));
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Description(record->GetReference(0)).value(0),
              QStringLiteral("Cv = ") + FormatPhysValue(PHYS_VALVCOEFF, 2.5, false));
}

TEST_F(PDefPageTest, NoPricesArticlesOrTechnicalColumnsShow)
{
    // Prices are switched on deliberately: the columns below must keep width 0 even then.
    m_Page->options.bPriceUsed = true;
    Record(Described(CDS_HydroMod::edt_KvCv, "", "", 2.5));
    ASSERT_TRUE(Fill());
    for (int col : {6, 7, 8, 11, 12, 13, 15})
        EXPECT_EQ(Grid()->GetColWidthInPixels(col), 0) << col;
    for (int col : {2, 3, 4, 5, 9, 10})
        EXPECT_GT(Grid()->GetColWidthInPixels(col), 0) << col;
}

TEST_F(PDefPageTest, NetworkModulesAreListedWithQuantityOneAndComponentsSkipped)
{
    CDS_HydroMod* hm = Described(CDS_HydroMod::edt_KordelSizeValve, "MDFO", "DN 32", 0);
    m_Items.push_back({CSelProdPageBase::epHydroMod, hm});
    CDS_HydroMod* other = Described(CDS_HydroMod::edt_KordelSizeValve, "STAD", "DN 40", 0);
    // Either the component is created now or the module already had one; both give the pointer
    // needed for the item below.
    ASSERT_TRUE(other->CreateBv(eBVprim) || other->GetpBv());
    m_Items.push_back({CSelProdPageBase::epBv, other->GetpBv()});
    ASSERT_TRUE(Fill());
    const int row = RowOf(2, QStringLiteral("M1"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(Cell(5, row), QStringLiteral("MDFO"));
    EXPECT_EQ(Cell(10, row), QStringLiteral("1"));
    EXPECT_EQ(RowOf(2, QStringLiteral("M2")), 0);
}

TEST_F(PDefPageTest, TheHubPageShowsNothingWithoutStoredHubs)
{
    CSelProdPageHub hub(&m_Articles);
    // The list holds a plain module, so the page is given something to look at and must still find
    // no content. Its title ID is available all the same.
    CSelProdPageBase::ItemList items{{CSelProdPageBase::epHydroMod, Add(nullptr, 1)}};
    hub.PrepareList(items);
    EXPECT_FALSE(hub.HasContent());
    EXPECT_FALSE(hub.IsVisiblePage());
    EXPECT_FALSE(hub.FillPage(true, false));
    EXPECT_EQ(hub.GetTitleId(), 22722);
}
