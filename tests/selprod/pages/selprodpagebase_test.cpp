/*
 * A fixture page with four blocks of three rows each is driven through clicks, keys and direct
 * calls, and the tests then look at the selection or the grid. This covers how clicks and keys
 * move the selection, how it is saved and restored by object ID, and how double clicks ask for
 * editing. The rest covers column widths, item order and the helpers that write articles, prices,
 * remarks and accessories. Many steps build on the state left by the step before, so their order
 * matters.
 */
#include "selprodpages_support.h"

#include "catalogue/accessory.h"
#include "catalogue/product.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

using namespace selprod_test;

namespace {

// A shown fixture page listing three circuits of the network and one circuit below a module
// (another owner table), blocks at rows 6-8, 9-11, 12-14 and 15-17.
class PageBaseTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        for (int i = 1; i <= 3; ++i)
            m_Net.push_back(PipedCircuit(nullptr, i, "STEEL_GEN_20", 1, qPrintable(QStringLiteral("C%1").arg(i))));
        // The inner circuit lives in the table of this module, not in that of the network, which
        // gives the page objects from two owner tables.
        CDS_HydroMod* module = Add(nullptr, 4);
        module->SetModule(true);
        m_Inner = PipedCircuit(module, 1, "STEEL_GEN_20", 1, "Inner");
        m_Page.Reset();
        // The order here is the order of the blocks: the first takes rows 6 to 8, the inner
        // circuit rows 15 to 17.
        m_Page.modules = {m_Net[0], m_Net[1], m_Net[2], m_Inner};
        m_Page.resize(600, 400);
        m_Page.show();
        ASSERT_TRUE(m_Page.FillPage(false, false));
    }
    std::vector<CDS_HydroMod*> m_Net;
    CDS_HydroMod* m_Inner = nullptr;
    CFixturePage m_Page;
};

} // namespace

TEST_F(PageBaseTest, ClicksSelectByModeAndKeepToOneOwnerTable)
{
    const std::vector<CData*> none;
    // Each step starts from the selection the previous one left. Any row of a block stands for the
    // whole block, so row 7 selects the first circuit and row 13 the third.
    struct Step {
        int row;
        Qt::KeyboardModifiers mods;
        std::vector<CData*> selected;
    } steps[] = {
        {7, Qt::NoModifier, {m_Net[0]}},
        {13, Qt::ControlModifier, {m_Net[0], m_Net[2]}},
        // Another owner table: nothing changes.
        {16, Qt::ControlModifier, {m_Net[0], m_Net[2]}},
        // Ctrl on a selected block takes it out.
        {6, Qt::ControlModifier, {m_Net[2]}},
        {10, Qt::NoModifier, {m_Net[1]}},
        // From the anchor forward, then backward from the anchor to the clicked block.
        {14, Qt::ShiftModifier, {m_Net[1], m_Net[2]}},
        {16, Qt::NoModifier, {m_Inner}},
    };
    for (const Step& s : steps) {
        m_Page.Click(s.row, s.mods);
        EXPECT_EQ(m_Page.Selected(), s.selected) << "row " << s.row;
    }
    // The anchor is now the third circuit, and Shift on row 7 selects back to the first, so all
    // three are taken in list order and not in click order.
    m_Page.Click(13);
    m_Page.Click(7, Qt::ShiftModifier);
    EXPECT_EQ(m_Page.Selected(), (std::vector<CData*>{m_Net[0], m_Net[1], m_Net[2]}));
    // The selected rows carry the selection colours between columns 2 and 13.
    quint32 back = 0, fore = 0;
    // Row 10 belongs to the second circuit, which only the Shift range has selected. Column 13 is
    // the last coloured one, column 14 stays as it was.
    ASSERT_TRUE(SSGetColor(m_Page.Grid(), 13, 10, &back, &fore));
    EXPECT_EQ(back, SELPROD_SELECTED_BACK);
    ASSERT_TRUE(SSGetColor(m_Page.Grid(), 14, 10, &back, &fore));
    EXPECT_NE(back, SELPROD_SELECTED_BACK);
    // A plain click elsewhere must also take the colours off the rows that are no longer selected.
    m_Page.Click(16);
    ASSERT_TRUE(SSGetColor(m_Page.Grid(), 2, 10, &back, &fore));
    EXPECT_NE(back, SELPROD_SELECTED_BACK);
}

TEST_F(PageBaseTest, ShiftClickWithNothingSelectedChangesNothing)
{
    // There is no anchor yet, so no range can be formed; the focus index stays at -1, which means
    // none.
    m_Page.Click(10, Qt::ShiftModifier);
    EXPECT_EQ(m_Page.GetSelectedCount(), 0);
    EXPECT_EQ(m_Page.GetFocusIndex(), -1);
}

TEST_F(PageBaseTest, DownAndUpMoveBlockByBlockAndStopAtTheEnds)
{
    // The page is made low so that not all rows fit and the view has to scroll to follow the
    // selection.
    m_Page.resize(600, 150);
    // Row 12 starts the third block. Key 40 moves down to the inner circuit: unlike Ctrl clicks, a
    // move by key may cross into another owner table, because it replaces the selection.
    m_Page.Click(12);
    m_Page.HandleKeyDown(m_Page.sheet, 40);
    EXPECT_EQ(m_Page.Selected(), std::vector<CData*>{m_Inner});
    // Down on the last block keeps it and shows the grid's end.
    m_Page.HandleKeyDown(m_Page.sheet, 40);
    EXPECT_EQ(m_Page.Selected(), std::vector<CData*>{m_Inner});
    EXPECT_TRUE(SSGetVisible(m_Page.Grid(), 2, SSGetMaxRows(m_Page.Grid()), SS_VISIBLE_ALL));
    // Key 36 goes to the first block and 35 to the last, whatever is selected; 38 moves up and
    // stays on the first block.
    m_Page.HandleKeyDown(m_Page.sheet, 36);
    EXPECT_EQ(m_Page.Selected(), std::vector<CData*>{m_Net[0]});
    m_Page.HandleKeyDown(m_Page.sheet, 38);
    EXPECT_EQ(m_Page.Selected(), std::vector<CData*>{m_Net[0]});
    m_Page.HandleKeyDown(m_Page.sheet, 35);
    EXPECT_EQ(m_Page.Selected(), std::vector<CData*>{m_Inner});
    // Other keys and Ctrl are not the page's.
    EXPECT_FALSE(m_Page.HandleKeyDown(m_Page.sheet, 65));
    // The same key 40 that moved the selection above is refused while Ctrl is held, so the caller
    // can pass it on.
    m_Page.modifiers = Qt::ControlModifier;
    EXPECT_FALSE(m_Page.HandleKeyDown(m_Page.sheet, 40));
}

TEST_F(PageBaseTest, SavedSelectionFindsTheObjectByIdAndNotAGoneOne)
{
    m_Page.Click(10);
    // The record belongs to the caller, who hands it back to FreeSelection at the end.
    CSelProdPageBase::SSavedSelection* record = m_Page.SaveSelection();
    EXPECT_EQ(record->ObjectID, m_Net[1]->GetID());
    // Cleared first, so that the selection seen afterwards can only come from the record.
    m_Page.ClearSelection();
    EXPECT_TRUE(m_Page.RestoreSelection(record));
    EXPECT_EQ(m_Page.Selected(), std::vector<CData*>{m_Net[1]});
    // A record of another marker or of an object no longer listed restores nothing.
    record->uMarker = 0;
    EXPECT_FALSE(m_Page.RestoreSelection(record));
    // The right marker is put back, so that the next refusal is due to the unknown ID alone.
    record->uMarker = CSelProdPageBase::kSavedSelectionMarker;
    record->ObjectID = QStringLiteral("GONE");
    EXPECT_FALSE(m_Page.RestoreSelection(record));
    CSelProdPageBase::FreeSelection(record);
}

// Collects the IDs that edit requests (2871) carry.
struct EditRequests : QWidget {
    // Events that are not window messages give a null pointer and are passed over. The ID is
    // copied out of the payload, and the base class still gets every event.
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_SELPRODEDIT)
            ids.append(*static_cast<const QString*>(m->Payload().get()));
        return QWidget::event(e);
    }
    QStringList ids;
};

TEST_F(PageBaseTest, DoubleClickAsksToEditByIdOnlyForAKindInUse)
{
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelDpC")));
    // The object needs its place in a project table before the page can list it.
    m_Project.GetTable(QStringLiteral("DPCONTR_TAB"))->Insert(ref, true);
    m_Page.ClearSelection();
    m_Page.Reset();
    // The new list has two blocks, the circuit at rows 6 to 8 and the new object at rows 9 to 11.
    m_Page.modules = {m_Net[0], ref.MP};
    ASSERT_TRUE(m_Page.FillPage(false, false));
    auto requests = std::make_unique<EditRequests>();
    // The requests go to the page's parent, so the collecting widget takes that place.
    m_Page.setParent(requests.get(), Qt::Window);
    // The first pass must add nothing. The second one clicks row 10 and then row 7, which gives
    // the expected order of the two IDs.
    for (bool used : {false, true}) {
        m_Page.kindInUse = used;
        m_Page.OnCellDblClicked(m_Page.sheet, 2, 10);
        m_Page.OnCellDblClicked(m_Page.sheet, 2, 7);
        // Requests still waiting in the queue are delivered before the next pass changes the
        // switch.
        QCoreApplication::sendPostedEvents();
    }
    // A Qt parent deletes its children, and the page is a member of the fixture; it must be taken
    // out before the collecting widget is destroyed.
    m_Page.setParent(nullptr);
    EXPECT_EQ(requests->ids, (QStringList{ref.MP->GetID(), m_Net[0]->GetID()}));
}

TEST_F(PageBaseTest, ResizeColumnsFillsAWiderAreaExactly)
{
    CSelProdPageBase::CSheetInfo* info = m_Page.GetSheetInfo(m_Page.sheet);
    ASSERT_TRUE(info);
    // The natural width is the sum of the recorded widths of columns 1 to 14.
    int natural = 0;
    for (int col = 1; col <= 14; ++col)
        natural += info->ColumnWidths[col];
    // The sum has to match to the pixel, so what rounding leaves over must also be given to some
    // column: 333 does not divide evenly by 14.
    for (int width : {natural + 333, natural + 1000}) {
        m_Page.ResizeColumns(width, 2000);
        int sum = 0;
        for (int col = 1; col <= 14; ++col)
            sum += m_Page.Grid()->GetColWidthInPixels(col);
        EXPECT_EQ(sum, width);
        // The outer columns 1 and 14 stay equally wide, which keeps the content centred.
        EXPECT_EQ(m_Page.Grid()->GetColWidthInPixels(1), m_Page.Grid()->GetColWidthInPixels(14));
    }
    // Narrower than the natural width, for the print and the workbook: the recorded widths.
    m_Page.SetOnScreen(false);
    m_Page.ResizeColumns(natural / 2, 2000);
    // Off screen the columns keep their full width even though only half of it is offered.
    EXPECT_EQ(m_Page.Grid()->GetColWidthInPixels(5), info->ColumnWidths[5]);
    // On screen the columns come down towards the view, none wider than recorded.
    m_Page.SetOnScreen(true);
    m_Page.ResizeColumns(natural / 2, 2000);
    int narrowed = 0;
    for (int col = 1; col <= 14; ++col) {
        EXPECT_LE(m_Page.Grid()->GetColWidthInPixels(col), info->ColumnWidths[col]) << col;
        narrowed += m_Page.Grid()->GetColWidthInPixels(col);
    }
    // The check asks only for a smaller sum, not for the exact view width, which the columns need
    // not reach.
    EXPECT_LT(narrowed, natural);
}

TEST_F(PageBaseTest, ItemsWithoutSortKeyFollowLevelAndPositionAndByNameWithOne)
{
    using Item = CSelProdPageBase::Item;
    m_Net[0]->SetHMName(QStringLiteral("b"));
    m_Net[1]->SetHMName(QStringLiteral("A"));
    const Item first{CSelProdPageBase::epHydroMod, m_Net[0]};
    const Item second{CSelProdPageBase::epHydroMod, m_Net[1]};
    const Item inner{CSelProdPageBase::epHydroMod, m_Inner};
    // Without a sort key the names b and A play no part; the position in the network decides, 1
    // before 2.
    EXPECT_TRUE(m_Page.CompareItems(first, second));
    EXPECT_TRUE(m_Page.CompareItems(second, inner)) << "level 0 at position 2 before level 1 at position 1";
    // A missing module compares equal.
    EXPECT_FALSE(m_Page.CompareItems({CSelProdPageBase::epHydroMod, nullptr}, first));
    // Neither order may count as less. If a missing module were less one way round, a sort would
    // get contradictory answers.
    EXPECT_FALSE(m_Page.CompareItems(first, {CSelProdPageBase::epHydroMod, nullptr}));
    // Option 0 holds the first sort key, and 1 sorts by name. The same pair now compares the other
    // way round.
    PageSetup()->SetOption(0, 1);
    EXPECT_TRUE(m_Page.CompareItems(second, first)) << "\"A\" before \"b\", letters folded";
    // The option belongs to the page set-up and not to the page, so it is put back to no key.
    PageSetup()->SetOption(0, 0);
}

TEST_F(PageBaseTest, ArticleTextGivesOneRowPerPart)
{
    IDPTR product;
    ASSERT_TRUE(m_Catalogue.CreateObject(product, QStringLiteral("CDB_KelProduct"), QStringLiteral("ART_P")));
    // The ampersand separates the parts: three parts starting at row 20 fill rows 20 to 22, and
    // row 23 must stay untouched.
    m_Page.WriteArticleNumber(m_Page.sheet, 8, 20, product.MP, QStringLiteral("A&B&C"));
    EXPECT_EQ(Cell(m_Page.Grid(), 8, 20), QStringLiteral("A"));
    EXPECT_EQ(Cell(m_Page.Grid(), 8, 21), QStringLiteral("B"));
    EXPECT_EQ(Cell(m_Page.Grid(), 8, 22), QStringLiteral("C"));
    EXPECT_EQ(Cell(m_Page.Grid(), 8, 23), QString());
}

TEST_F(PageBaseTest, PriceOfZeroShowsDashesAndAPriceItsValue)
{
    IDPTR product;
    ASSERT_TRUE(m_Catalogue.CreateObject(product, QStringLiteral("CDB_KelProduct"), QStringLiteral("ART_Q")));
    auto* kel = static_cast<CDB_KelProduct*>(product.MP);
    m_Page.options.bPriceUsed = true;
    // No price is recorded for the article yet, so the price and the total show a dash, while the
    // quantity is written all the same.
    m_Page.WriteQuantityAndPrice(m_Page.sheet, 20, kel, 3, true);
    EXPECT_EQ(Cell(m_Page.Grid(), 10, 20), QStringLiteral("3"));
    EXPECT_EQ(Cell(m_Page.Grid(), 11, 20), QStringLiteral("-"));
    EXPECT_EQ(Cell(m_Page.Grid(), 12, 20), QStringLiteral("-"));
    // Prices are looked up by article number. With 12.5 and a quantity of 3 the total is 37.50.
    m_Page.prices[kel->GetArtNum()] = 12.5;
    m_Page.WriteQuantityAndPrice(m_Page.sheet, 21, kel, 3, true);
    EXPECT_EQ(Cell(m_Page.Grid(), 11, 21), QStringLiteral("12.50"));
    EXPECT_EQ(Cell(m_Page.Grid(), 12, 21), QStringLiteral("37.50"));
}

TEST_F(PageBaseTest, RemarksAreNumberedOneLinePerRowAndStrayNumbersIgnored)
{
    CTable* table = m_Project.GetTable(QStringLiteral("REGVALV_TAB"));
    ASSERT_TRUE(table);
    // The entries are stored out of order on purpose. Numbers 9 and 0 must not produce a row, and
    // the missing number 2 must not leave a gap.
    struct Remark {
        int number;
        const char* text;
    } remarks[] = {{3, "First line\r\nsecond line"}, {1, "One"}, {9, "Stray"}, {0, "Unnumbered"}};
    for (const Remark& r : remarks) {
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
        table->Insert(ref, true);
        auto* infos = static_cast<CDS_SelProd*>(ref.MP)->GetpSelInfos();
        infos->SetRemark(QString::fromUtf8(r.text));
        infos->SetTempIndex(r.number);
    }
    // The remarks are read from the page's table, so it has to be set before they are written.
    m_Page.SetPageTable(table);
    bool written = false;
    m_Page.WriteRemarks(m_Page.sheet, 20, written);
    EXPECT_TRUE(written);
    // A remark with a line break takes one row for each line, and only its first line carries the
    // number.
    const QStringList expected = {"[1] One", "[3] First line", "second line", ""};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Cell(m_Page.Grid(), 2, 20 + i), expected[i]) << "row " << 20 + i;
    // The numbers are given again before the next fill.
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        EXPECT_EQ(static_cast<CDS_SelProd*>(ref.MP)->GetpSelInfos()->GetTempIndex(), 0);
}

TEST_F(PageBaseTest, AccessoriesAreWrittenByNameWithTheirQuantities)
{
    IDPTR valve;
    ASSERT_TRUE(m_Catalogue.CreateObject(valve, QStringLiteral("CDB_KelProduct"), QStringLiteral("ACC_VALVE")));
    CAccessoryList list;
    const struct {
        const char* ID;
        bool byPair;
    } accessories[] = {{"Zeta", false}, {"Alpha", true}, {"Mid", false}};
    // They are added as Zeta, Alpha, Mid, so the expected order can only come from sorting by
    // name.
    for (const auto& a : accessories) {
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_Accessory"), QLatin1String(a.ID)));
        static_cast<CDB_Accessory*>(ref.MP)->SetName(QLatin1String(a.ID));
        CAccessoryList::AccessoryItem item;
        item.IDPtr = ref;
        item.Category = 0;
        item.ByPair = a.byPair;
        list.AddEntry(0, item);
    }
    CSelProdPageBase::CRowBlock block;
    // The call gets the last used row and returns the new one: from 20, three accessories fill
    // rows 21 to 23.
    EXPECT_EQ(m_Page.WriteAccessories(m_Page.sheet, 20, list, 3, 1, &block), 23);
    const QStringList names = {"Alpha", "Mid", "Zeta"};
    // The quantity of the product is 3; an accessory used by pair counts twice, 3 * 2 = 6.
    const QStringList quantities = {"6", "3", "3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cell(m_Page.Grid(), 2, 21 + i), names[i]);
        EXPECT_EQ(Cell(m_Page.Grid(), 10, 21 + i), quantities[i]);
    }
    // The block covers just the rows written, without the start row 20.
    EXPECT_EQ(block.m_iFirstRow, 21);
    EXPECT_EQ(block.m_iLastRow, 23);
    CAccessoryList empty;
    // An empty list writes no row and returns the row it was given. The block may be left out.
    EXPECT_EQ(m_Page.WriteAccessories(m_Page.sheet, 30, empty, 3, 1), 30);
}
