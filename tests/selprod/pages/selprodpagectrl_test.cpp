/*
 * Checks how the control products page turns project records into grid rows and order articles.
 * Stored and Direct insert records into the project's CTRLVALVE_TAB, while Network collects valves
 * of hydraulic modules in m_Items, which Fill hands to PrepareList. Records must be complete
 * before Fill, and cells, columns and articles are read after it. Catalogue objects reached
 * through Ref are shared: tests that change a shipped one put it back with a local Restore object,
 * and added ones are created only when a lookup by ID finds none.
 */
#include "selprodpages_support.h"

#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "core/xmltab.h"
#include "network/components/cv.h"
#include "project/dsactuator.h"
#include "project/sselctrl.h"
#include "selprod/pages/selprodpagectrl.h"

#include <QImage>

using namespace selprod_test;

namespace {

// The control products page over the shipped catalogue (control valves, their sets without
// accessory table, linear actuators), with the program's English texts and prices on.
class CtrlPageTest : public ShippedPageTest<CSelProdPageCtrl> {
protected:
    void SetUp() override
    {
        ShippedPageTest::SetUp();
        // Leaves when the base fixture failed, since m_Page is dereferenced right below.
        if (HasFatalFailure())
            return;
        m_Page->options.bPriceUsed = true;
        // Prices are keyed by the article number that column 8 shows, not by catalogue ID. "80
        // 002" at 400 gives "400.00" in column 11 and, for two sets, "800.00" in column 12.
        m_Page->prices = {{QStringLiteral("80 002"), 400},
                          {QStringLiteral("36 002"), 100},
                          {QStringLiteral("11 002"), 200},
                          {QStringLiteral("11 001"), 150}};
    }
    CTable* Table() { return m_Project.GetTable(QStringLiteral("CTRLVALVE_TAB")); }
    // Creates a project object of class cls and puts its reference into the control valve table.
    // The cast is unchecked, so cls must name Record or a class derived from it; "CDS_SSelPICv" is
    // used this way as a CDS_SSelCtrl.
    template <class Record>
    Record* Insert(const char* cls)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QLatin1String(cls)));
        Table()->Insert(ref, true);
        return static_cast<Record*>(ref.MP);
    }
    // A stored selection of the valve (an unknown ID stays unresolved) with its actuator.
    CDS_SSelCtrl* Stored(const char* cls, const char* valve, const char* actuator = nullptr, int quantity = 1)
    {
        auto* s = Insert<CDS_SSelCtrl>(cls);
        IDPTR ref = Ref(valve);
        // An ID that the catalogue does not have yields no object, so the bare ID is written into
        // the reference. The selection then names a valve that cannot be resolved, as "CV_GONE"
        // does.
        if (!ref.MP)
            ref.SetID(QLatin1String(valve));
        s->SetProductIDPtr(ref);
        if (actuator)
            s->SetActrIDPtr(Ref(actuator));
        s->GetpSelInfos()->SetQuantity(quantity);
        // A default flow of 0.2 per hour, converted to per second. Tests that depend on the flow
        // call SetQ again on the returned selection.
        s->SetQ(0.2 / 3600);
        return s;
    }
    // Adds one accessory under its category, which is given both in the item and as the list's
    // key. With byPair set, one selected piece needs two accessories.
    static void AddAccessory(CAccessoryList& list, const char* ID, int category, bool byPair = false)
    {
        CAccessoryList::AccessoryItem item;
        item.IDPtr = Ref(ID);
        item.Category = category;
        item.ByPair = byPair;
        list.AddEntry(category, item);
    }
    CDS_Actuator* Direct(const char* actuator, int quantity)
    {
        auto* a = Insert<CDS_Actuator>("CDS_Actuator");
        a->SetIDPtr(Ref(actuator));
        a->GetpSelInfos()->SetQuantity(quantity);
        return a;
    }
    // Builds a module with a control valve and queues the valve for the next Fill. Position and
    // name come from the number of items so far, so the first module is "C1". With a null valve
    // the control valve exists without a catalogue product, and setChoice 1 asks for valve and
    // actuator as a set.
    CDS_HydroMod::CCv* Network(const char* valve, const char* actuator = nullptr, int setChoice = 0)
    {
        CDS_HydroMod* hm = Add(nullptr, int(m_Items.size()) + 1);
        hm->SetHMName(QStringLiteral("C%1").arg(m_Items.size() + 1));
        EXPECT_TRUE(hm->CreateCv(0));
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        if (valve) {
            cv->SetKelCv(true);
            cv->SetCvIDPtr(Ref(valve));
        }
        if (actuator)
            cv->SetActrIDPtr(Ref(actuator));
        cv->SetCvActrSetChoice(setChoice);
        m_Items.push_back({CSelProdPageBase::epCv, cv});
        return cv;
    }
    bool Fill(bool renumber = false)
    {
        // The article list is emptied before each fill, so Articles and Main report the latest
        // page and not the sum of several fills.
        m_Articles.RemoveAll();
        m_Page->Reset();
        if (!m_Page->PrepareList(m_Items))
            return false;
        m_Page->resize(1100, 800);
        m_Page->show();
        return m_Page->FillPage(renumber, false);
    }
    // The main articles of the order list as "ID xquantity".
    QStringList Articles()
    {
        // Walks the groups and their entries and takes the main article of each; accessories are
        // left out. Entries that were merged appear once with their total quantity.
        QStringList out;
        for (int g = 0; g < m_Articles.GetCount(); ++g)
            for (int c = 0; c < m_Articles.GetAt(g)->GetCount(); ++c) {
                const CArticleInfo& a = m_Articles.GetAt(g)->GetAt(c)->GetMainArticle();
                out << a.GetID() + QStringLiteral(" x%1").arg(a.GetQuantity());
            }
        return out;
    }

    // The main article of that catalogue ID; null when none.
    const CArticleInfo* Main(const char* ID)
    {
        // Returns the first match as a pointer into m_Articles, so it must be used before the next
        // Fill, which empties that list.
        for (int g = 0; g < m_Articles.GetCount(); ++g)
            for (int c = 0; c < m_Articles.GetAt(g)->GetCount(); ++c)
                if (const CArticleInfo& a = m_Articles.GetAt(g)->GetAt(c)->GetMainArticle(); a.GetID() == QLatin1String(ID))
                    return &a;
        return nullptr;
    }

};

} // namespace

TEST_F(CtrlPageTest, SetPlainValveAndDirectActuatorMakeThreeGroups)
{
    // Valve, actuator and adapter together match the shipped set CS_KV2_15_04_SP, whose article
    // number is "80 002". The second selection stays without the package mark and so is priced
    // piece by piece.
    CDS_SSelCtrl* set = Stored("CDS_SSelCv", "CV_KV2_15_04", "EML_S24_P", 2);
    set->SetSelectedAsAPackage(true);
    AddAccessory(set->GetAccessoryList(), "ADP_CV_M30", 1);
    Stored("CDS_SSelCv", "CV_KV2_15_063", "EML_S24_3P");
    Direct("EML_S24_P", 1);
    ASSERT_TRUE(Fill());

    // Stored group first (titles on rows 6 and after), then the direct actuators.
    EXPECT_EQ(Cell(2, 6), Text(22861));
    const int direct = RowOf(2, Text(22890));
    ASSERT_GT(direct, 6);
    EXPECT_TRUE(Cell(2, direct - 1).isEmpty());
    // Two titles, not three: the set and the plain valve share the stored group, and the direct
    // actuator opens the other.
    EXPECT_EQ(Column(2).filter(QStringLiteral("(from")).size(), 2);

    // The set block: the set's article and price once; the actuator "-" without price but with
    // its quantity.
    const int setRow = RowOf(8, QStringLiteral("80 002"));
    ASSERT_GT(setRow, 0);
    EXPECT_EQ(Cell(10, setRow), QStringLiteral("2"));
    EXPECT_EQ(Cell(11, setRow), QStringLiteral("400.00"));
    EXPECT_EQ(Cell(12, setRow), QStringLiteral("800.00"));
    const int actuatorRow = RowOf(5, Ref("EML_S24_P").MP ? static_cast<CDB_Actuator*>(Ref("EML_S24_P").MP)->GetName() : QString());
    ASSERT_GT(actuatorRow, setRow);
    EXPECT_EQ(Cell(8, actuatorRow), QStringLiteral("-"));
    EXPECT_EQ(Cell(10, actuatorRow), QStringLiteral("2"));
    EXPECT_EQ(Cell(11, actuatorRow), QStringLiteral("-"));
    // The plain valve's actuator is priced and has no output signal.
    const int plainActuator = RowOf(8, QStringLiteral("11 001"));
    ASSERT_GT(plainActuator, 0);
    EXPECT_EQ(Cell(11, plainActuator), QStringLiteral("150.00"));
    EXPECT_TRUE(Column(5).contains(Text(22473) + QStringLiteral(" :    -")));

    const QStringList articles = Articles();
    EXPECT_TRUE(articles.contains(QStringLiteral("CS_KV2_15_04_SP x2")));
    // The two actuators inside the sets must not become articles of their own. They would appear
    // as x2, or as x3 if merged with the direct one; the x1 expected below rules out the latter.
    EXPECT_FALSE(articles.contains(QStringLiteral("EML_S24_P x2")));
    EXPECT_TRUE(articles.contains(QStringLiteral("CV_KV2_15_063 x1")));
    EXPECT_TRUE(articles.contains(QStringLiteral("EML_S24_3P x1")));
    EXPECT_TRUE(articles.contains(QStringLiteral("EML_S24_P x1")));
}

TEST_F(CtrlPageTest, ColumnsFollowPricesAndPrintMode)
{
    Stored("CDS_SSelCv", "CV_KV2_15_063");
    struct Case {
        bool price, print;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        m_Page->options.bPriceUsed = c.price;
        m_Page->Reset();
        // Prepared and filled by hand because Fill passes false for printing.
        ASSERT_TRUE(m_Page->PrepareList(m_Items));
        ASSERT_TRUE(m_Page->FillPage(false, c.print));
        SCOPED_TRACE(testing::Message() << "price " << c.price << " print " << c.print);
        // Price and print act independently: price decides the headers of columns 11 and 12, print
        // hides columns 1 and 14, and column 7 is hidden in all three cases. With both on, the
        // prices stay while 1 and 14 go.
        EXPECT_EQ(Cell(11, 4).isEmpty(), !c.price);
        EXPECT_EQ(Cell(12, 4).isEmpty(), !c.price);
        EXPECT_EQ(SSIsColHidden(Grid(), 11), !c.price);
        EXPECT_EQ(SSIsColHidden(Grid(), 1), c.print);
        EXPECT_EQ(SSIsColHidden(Grid(), 14), c.print);
        EXPECT_TRUE(SSIsColHidden(Grid(), 7));
        EXPECT_EQ(Cell(8, 4), Text(21612));
    }
}

TEST_F(CtrlPageTest, OrphanedPackageBecomesActuatorAndAdapterRecords)
{
    // The valve cannot be resolved but its actuator can, so the fill has something to rescue.
    // Quantity, reference and remark are set to check that they move to the new records.
    CDS_SSelCtrl* orphan = Stored("CDS_SSelCv", "CV_GONE", "EML_S24_P", 3);
    orphan->SetSelectedAsAPackage(true);
    orphan->GetpSelInfos()->SetReference(0, QStringLiteral("AHU 1"));
    orphan->GetpSelInfos()->SetRemark(QStringLiteral("keep dry"));
    AddAccessory(orphan->GetAccessoryList(), "ADP_CV_M30", 1);
    // Two adapters go in, but a single accessory record is expected below, for ADP_CV_M30. The
    // cable sits in the actuator's own list and moves with the actuator, keeping its by-pair mark.
    AddAccessory(orphan->GetAccessoryList(), "ADP_CV_YOKE", 1);
    AddAccessory(orphan->GetActrAccessoryList(), "ACC_CABLE5", 0, true);
    // A selection that resolves to nothing at all stays and is not listed.
    Stored("CDS_SSelCv", "CV_GONE_TOO");
    ASSERT_TRUE(Fill());

    // The one selection left is CV_GONE_TOO; the orphan is gone from the table once its parts have
    // records of their own.
    EXPECT_EQ(Table()->GetItemCount(QStringLiteral("CDS_SSelCv")), 1);
    ASSERT_EQ(Table()->GetItemCount(QStringLiteral("CDS_Actuator")), 1);
    ASSERT_EQ(Table()->GetItemCount(QStringLiteral("CDS_Accessory")), 1);
    auto* actuator = dynamic_cast<CDS_Actuator*>(Table()->GetFirst(QStringLiteral("CDS_Actuator")).MP);
    auto* adapter = dynamic_cast<CDS_Accessory*>(Table()->GetFirst(QStringLiteral("CDS_Accessory")).MP);
    // The dynamic casts give null for a record of another class, so both are checked before use.
    ASSERT_TRUE(actuator && adapter);
    EXPECT_EQ(actuator->GetIDPtr().ID, QStringLiteral("EML_S24_P"));
    ASSERT_EQ(actuator->GetAccessories().size(), 1u);
    EXPECT_TRUE(actuator->GetAccessories()[0].ByPair);
    EXPECT_EQ(adapter->GetIDPtr().ID, QStringLiteral("ADP_CV_M30"));
    for (CSelectedInfos* infos : {actuator->GetpSelInfos(), adapter->GetpSelInfos()}) {
        EXPECT_EQ(infos->GetQuantity(), 3);
        EXPECT_EQ(infos->GetReference(0), QStringLiteral("AHU 1"));
        EXPECT_EQ(infos->GetRemark(), QStringLiteral("keep dry"));
    }
    // Listed in the same fill, in their direct groups; a second fill gives the same page.
    const QStringList first = Column(2);
    EXPECT_TRUE(first.contains(Text(22890)));
    EXPECT_TRUE(first.contains(Text(22891)));
    EXPECT_TRUE(Column(10).contains(QStringLiteral("2")));  // the by-pair cable of one actuator
    // A directly selected accessory shows no prices.
    const int adapterRow = RowOf(5, static_cast<CDB_Accessory*>(Ref("ADP_CV_M30").MP)->GetName());
    ASSERT_GT(adapterRow, 0);
    EXPECT_EQ(Cell(10, adapterRow), QStringLiteral("3"));
    EXPECT_TRUE(Cell(11, adapterRow).isEmpty());
    // The first fill changed the project, so a second one starts from the converted records and
    // must not convert or add anything again.
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Column(2), first);
}

TEST_F(CtrlPageTest, RowNumbersOrderTheBlocks)
{
    struct Case {
        const char* name;
        std::vector<int> rows;       // stored row numbers, in table order
        bool renumber;
        std::vector<int> listed;     // table indices top to bottom
        std::vector<int> afterwards; // row numbers after the fill
    };
    // In the second case 0 means no number yet: the record gets 5 + 1 = 6, and the order 2, 5, 6
    // lists table indices 2, 1, 0. In the third case the stored 4, 1, 0 are ignored and replaced
    // by 1, 2, 3 in table order.
    const Case cases[] = {
        {"equal numbers: the later record first", {1, 1}, false, {1, 0}, {1, 1}},
        {"a new record goes after the largest", {0, 5, 2}, false, {2, 1, 0}, {6, 5, 2}},
        {"renumbering follows the table", {4, 1, 0}, true, {0, 1, 2}, {1, 2, 3}},
    };
    // Three different valves, so each block can be found by its own reference in column 8.
    const char* valves[] = {"CV_KV2_15_04", "CV_KV2_15_063", "CV_KV2_15_1"};
    for (const Case& c : cases) {
        Table()->RemoveAll();
        std::vector<CDS_SSelCtrl*> records;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            records.push_back(Stored("CDS_SSelCv", valves[i]));
            records.back()->GetpSelInfos()->SetRowIndex(c.rows[i]);
        }
        ASSERT_TRUE(Fill(c.renumber)) << c.name;
        std::vector<int> listed, afterwards;
        std::vector<std::pair<int, int>> at;
        for (size_t i = 0; i < records.size(); ++i) {
            // Pairs the grid row with the table index. Sorting by row then leaves the indices in
            // the order in which the page lists them from top to bottom.
            at.emplace_back(RowOf(8, static_cast<CDB_ControlValve*>(Ref(valves[i]).MP)->GetReference()), int(i));
            afterwards.push_back(records[i]->GetpSelInfos()->GetRowIndex());
        }
        std::sort(at.begin(), at.end());
        for (const auto& [row, index] : at)
            listed.push_back(index);
        EXPECT_EQ(listed, c.listed) << c.name;
        EXPECT_EQ(afterwards, c.afterwards) << c.name;
    }
}

TEST_F(CtrlPageTest, WhatIsNotListed)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        bool page;        // the page is shown at all
        int title;        // a group title expected (0: none)
        int absentTitle;  // a group title not expected (0: none)
    };
    const std::vector<Case> cases = {
        {"a selection linked to a network module", [this] {
             // The link alone keeps this selection out of the stored group. The fill still
             // succeeds, so the case expects a page but no title.
             Stored("CDS_SSelCv", "CV_KV2_15_04")->SetProjectLinkIDPtr(m_Project.Get(QStringLiteral("PIPING_TAB")));
         }, true, 0, 22861},
        {"a network valve known by its Kvs only", [this] { Network(nullptr); }, false, 0, 22851},
        {"a network PICV goes to its own group", [this] { Network("PICV_PI_15LF"); }, true, 23001, 22851},
        {"a plain network valve", [this] { Network("CV_KV2_15_04", "EML_S24_P"); }, true, 22851, 23001},
    };
    for (const Case& c : cases) {
        // Both sources have to be emptied: stored selections live in the table, network valves in
        // m_Items. A leftover from an earlier case could bring back a title that this case expects
        // to be absent.
        Table()->RemoveAll();
        m_Items.clear();
        c.make();
        const bool shown = Fill();
        if (!c.page) {
            // Accepts either outcome, no page at all or a page without the group. The column is
            // read only when the fill succeeded.
            EXPECT_TRUE(!shown || !Column(2).contains(Text(c.absentTitle))) << c.name;
            continue;
        }
        ASSERT_TRUE(shown) << c.name;
        if (c.title) {
            EXPECT_TRUE(Column(2).contains(Text(c.title))) << c.name;
        }
        EXPECT_FALSE(Column(2).contains(Text(c.absentTitle))) << c.name;
    }
}

TEST_F(CtrlPageTest, TechnicalColumnEdges)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void(const QStringList& tech)> check;
    };
    const std::vector<Case> cases = {
        {"a direct selection shows only a dash", [this] {
             // The two checks work together: one cell contains a dash and one cell is exactly a
             // dash, so no technical line with a dash in it can slip through.
             Stored("CDS_SSelCv", "CV_KV2_15_04")->SetDirectSelection(true);
         }, [](const QStringList& tech) { EXPECT_EQ(tech.filter(QStringLiteral("-")).size(), 1); EXPECT_TRUE(tech.contains(QStringLiteral("-"))); }},
        {"a PICV above its Qmax shows a dashed Dpmin and no presetting", [this] {
             // Flows are per second, so 1.0 means 3600 per hour, against 0.05 per hour in the case
             // below.
             Stored("CDS_SSelPICv", "PICV_PI_15LF")->SetQ(1.0);
         }, [](const QStringList& tech) {
             // The dashed value is a cell equal to GetNumberPunctuation(), with no "Dpmin" label
             // in the column.
             EXPECT_TRUE(tech.contains(GetNumberPunctuation()));
             EXPECT_FALSE(tech.filter(QStringLiteral("Dpmin")).size() > 0);
         }},
        {"a PICV within its range shows Dpmin", [this] {
             Stored("CDS_SSelPICv", "PICV_PI_15LF")->SetQ(0.05 / 3600);
         }, [](const QStringList& tech) { EXPECT_EQ(tech.filter(QStringLiteral("Dpmin = ")).size(), 1); }},
    };
    for (const Case& c : cases) {
        Table()->RemoveAll();
        c.make();
        ASSERT_TRUE(Fill()) << c.name;
        SCOPED_TRACE(c.name);
        c.check(Column(6).mid(1));  // without the header
    }
}

TEST_F(CtrlPageTest, AccessoryQuantitiesAndPrices)
{
    // By pair doubles the selection's quantity; the BX-C set without accessory table includes the
    // adapter common to valve and set actuator, which is then unpriced.
    CDS_SSelCtrl* plain = Stored("CDS_SSelCv", "CV_KV2_15_063", nullptr, 3);
    // Three valves with a by-pair accessory need 3 * 2 = 6 pieces, which column 10 shows; the unit
    // price in column 11 stays that of one piece.
    AddAccessory(plain->GetAccessoryList(), "ACC_MP_PAIR", 0, true);
    CDS_SSelCtrl* braxel = Stored("CDS_SSelCv", "CV_BXC_65_40", "EML_M24_P", 1);
    braxel->SetSelectedAsAPackage(true);
    AddAccessory(braxel->GetAccessoryList(), "ADP_CV_YOKE", 1);
    m_Page->prices[QStringLiteral("85 003")] = 10;
    // The adapter is given a price on purpose. The "-" expected in column 11 then shows that the
    // set includes it, not that a price was missing.
    m_Page->prices[static_cast<CDB_Accessory*>(Ref("ADP_CV_YOKE").MP)->GetArtNum()] = 30;
    // The page can treat the adapter as included only if valve and actuator are accepted as a
    // package, so this is checked first.
    ASSERT_TRUE(braxel->IsSelectedAsAPackage(true));
    ASSERT_TRUE(Fill());

    const int pair = RowOf(8, QStringLiteral("85 003"));
    ASSERT_GT(pair, 0);
    EXPECT_EQ(Cell(10, pair), QStringLiteral("6"));
    EXPECT_EQ(Cell(11, pair), QStringLiteral("10.00"));
    const int yoke = RowOf(2, static_cast<CDB_Accessory*>(Ref("ADP_CV_YOKE").MP)->GetName());
    ASSERT_GT(yoke, 0);
    EXPECT_EQ(Cell(8, yoke), QStringLiteral("-"));
    EXPECT_EQ(Cell(11, yoke), QStringLiteral("-"));
    std::set<CDB_Accessory*> included;
    // Asks the page's static helper directly for the accessories that come with sets of this
    // valve, the basis for leaving the adapter unpriced.
    EXPECT_GT(CSelProdPageCtrl::CollectSetAccessories(static_cast<CDB_ControlValve*>(Ref("CV_BXC_65_40").MP), included), 0);
    EXPECT_TRUE(included.count(static_cast<CDB_Accessory*>(Ref("ADP_CV_YOKE").MP)));
}

TEST_F(CtrlPageTest, CloseOffLineByCharacteristicKindAndSource)
{
    auto* valve = static_cast<CDB_ControlValve*>(Ref("CV_KV2_15_063").MP);
    CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
    ASSERT_TRUE(closeOff);
    const int kind = closeOff->GetFirstInt();
    // The characteristic belongs to the shared catalogue. The destructor puts its first integer
    // back even when a failed ASSERT leaves the test early.
    struct Restore {
        CDB_CloseOffChar* c;
        int v;
        ~Restore() { c->SetFirstInt(v); }
    } restore{closeOff, kind};
    closeOff->SetFirstInt(1);
    Stored("CDS_SSelCv", "CV_KV2_15_063", "EML_S24_3P");
    Network("CV_KV2_15_063", "EML_S24_3P");
    ASSERT_TRUE(Fill());
    const QStringList lines = Column(5);
    // The same valve and actuator are listed twice, stored and from the network. With kind 1, just
    // one of them shows an inlet pressure, with a value, and a dashed close-off line appears as
    // well.
    EXPECT_EQ(lines.filter(QStringLiteral("Max. inlet pressure : ")).size(), 1);
    EXPECT_FALSE(lines.contains(QStringLiteral("Max. inlet pressure : -")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Close-off Dp : -")));

    closeOff->SetFirstInt(0);
    ASSERT_TRUE(Fill());
    // With kind 0 the source no longer matters: both blocks show a close-off line containing a
    // digit, so a dash would not be counted.
    EXPECT_EQ(Column(5).filter(QStringLiteral("Close-off Dp : ")).filter(QRegularExpression(QStringLiteral("\\d"))).size(), 2);
}

TEST_F(CtrlPageTest, DirectActuatorLines)
{
    // A head without setting range, made for the test from a shipped one, and a rotary actuator.
    if (!Ref("TEST_HEAD0").MP) {
        CData* copy = s_pDB->MakeObject(QStringLiteral("CDB_ThermostaticActuator"), QStringLiteral("TEST_HEAD0"));
        ASSERT_TRUE(copy);
        // Copy writes into its argument. It must run before MinSetting is set, or the shipped
        // head's value would overwrite the 0.
        Ref("THD_BUILTIN").MP->Copy(copy);
        ASSERT_TRUE(static_cast<CDB_ThermostaticActuator*>(copy)->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::MinSetting=0")));
    }
    auto* rotary = dynamic_cast<CDB_ElectroActuator*>(Ref("EMR_10_24_3P").MP);
    // Checks that the shipped actuator has a non-zero opening type; the torque text below is
    // tested on the strength of that.
    ASSERT_TRUE(rotary && rotary->GetOpeningType() != 0);
    CDS_Actuator* head = Direct("TEST_HEAD0", 1);
    head->GetpSelInfos()->SetReference(0, QStringLiteral("R1"));
    Direct("EMR_10_24_3P", 1);
    ASSERT_TRUE(Fill());
    const QStringList lines = Column(5);
    EXPECT_TRUE(lines.contains(Text(23425) + QStringLiteral(" : - ")));
    EXPECT_EQ(lines.filter(Text(22893) + QStringLiteral(" : ")).size(), 1);
    // References of direct actuators are edit cells.
    EXPECT_TRUE(Column(2).contains(QStringLiteral("R1")));

    // The rotary torque is described in the user's torque unit.
    const CArticleInfo* article = Main("EMR_10_24_3P");
    ASSERT_TRUE(article);
    EXPECT_TRUE(article->GetDescription().contains(Text(22866) + QStringLiteral(" = ") +
                                                   CSelProdPageBase::PhysText(PHYS_TORQUE, rotary->GetMaxForceTorque(0), true)))
        << article->GetDescription().toStdString();
}

TEST_F(CtrlPageTest, EqualSelectionsMergeInTheOrderList)
{
    for (int i = 0; i < 2; ++i) {
        CDS_SSelCtrl* s = Stored("CDS_SSelCv", "CV_KV2_15_063", nullptr, 2);
        AddAccessory(s->GetAccessoryList(), "ACC_MP_PAIR", 0);
    }
    ASSERT_TRUE(Fill());
    // Compared with a list of one entry, so two separate x2 entries would fail: 2 + 2 must arrive
    // as a single x4.
    EXPECT_EQ(Articles().filter(QStringLiteral("CV_KV2_15_063")), QStringList{QStringLiteral("CV_KV2_15_063 x4")});
    const CArticleInfo* valve = Main("CV_KV2_15_063");
    ASSERT_TRUE(valve);
    const CArticleInfo& main = *valve;
    EXPECT_TRUE(main.GetDescription().startsWith(static_cast<CDB_ControlValve*>(Ref("CV_KV2_15_063").MP)->GetName() +
                                                 QStringLiteral("; ") + GetKvsLabel() + QStringLiteral(" = ")))
        << main.GetDescription().toStdString();
}

TEST_F(CtrlPageTest, RendersASetBlock)
{
    CDS_SSelCtrl* set = Stored("CDS_SSelCv", "CV_KV2_15_04", "EML_S24_P", 2);
    set->SetSelectedAsAPackage(true);
    AddAccessory(set->GetAccessoryList(), "ADP_CV_M30", 1);
    ASSERT_TRUE(Fill());
    const QImage image = Rendered("ctrlpage.png");
    int title = 0;
    // Looks for one exact colour in the rendered page. The low bound proves that it is drawn
    // without depending on fonts or layout.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            title += image.pixel(x, y) == qRgb(0xDC, 0x73, 0x00);
    EXPECT_GT(title, 20);
}

TEST_F(CtrlPageTest, NetworkValveBoughtAsASet)
{
    // The shipped sets carry no accessory table: one with a by-pair accessory is lent to a set.
    if (!Ref("TEST_SETACC").MP) {
        // MakeObject adds the table to the shared catalogue, where it outlives this test; hence
        // the lookup before it. The by-pair check confirms that the rule line was read as
        // intended.
        auto* rules = static_cast<CDB_RuledTable*>(s_pDB->MakeObject(QStringLiteral("CDB_RuledTable"), QStringLiteral("TEST_SETACC")));
        ASSERT_TRUE(rules);
        CReadReport report;
        rules->ParseRuleLine(QStringLiteral(">*ACC_MP_PAIR"), report, 1);
        ASSERT_TRUE(rules->IsByPair(Ref("ACC_MP_PAIR")));
    }
    auto* set = static_cast<CDB_Set*>(Ref("CS_KV2_15_04_SP").MP);
    ASSERT_TRUE(set->SetKeyValue(QStringLiteral("CDB_Set::AccGroupID=TEST_SETACC")));
    // Takes the lent accessory table away again on leaving the test, early returns included, so
    // other tests see the set as shipped.
    struct Restore {
        CDB_Set* s;
        ~Restore() { s->SetKeyValue(QStringLiteral("CDB_Set::AccGroupID=NO_ID")); }
    } restore{set};
    // With a price on file for the accessory, the "-" in its price column shows that the set
    // covers it.
    m_Page->prices[QStringLiteral("85 003")] = 10;

    struct Case {
        const char* name;
        const char* actuator;
        const char* article;    // column 8 of the valve row
        QStringList articles;   // main articles expected
        QStringList absent;     // main articles not expected
        bool accessoryRow;      // the set's accessory listed, 2 pieces, unpriced
    };
    const Case cases[] = {
        {"a found set: its article once, its accessory, no actuator article", "EML_S24_P", "80 002",
         {QStringLiteral("CS_KV2_15_04_SP x1")}, {QStringLiteral("EML_S24_P x1"), QStringLiteral("CV_KV2_15_04 x1")}, true},
        {"no set of that pair: the valve's own article", "TEA_24NC", "36 001",
         {QStringLiteral("CV_KV2_15_04 x1")}, {QStringLiteral("CS_KV2_15_04_SP x1")}, false},
    };
    for (const Case& c : cases) {
        m_Items.clear();
        // Both cases ask for a set. Whether one is found depends on the actuator: without a match
        // the page falls back to the valve's own article "36 001".
        CDS_HydroMod::CCv* cv = Network("CV_KV2_15_04", c.actuator, 1);
        ASSERT_TRUE(Fill()) << c.name;
        SCOPED_TRACE(c.name);
        EXPECT_GT(RowOf(8, QLatin1String(c.article)), 0);
        const int pair = RowOf(8, QStringLiteral("-"));
        if (c.accessoryRow) {
            const int accessory = RowOf(2, static_cast<CDB_Accessory*>(Ref("ACC_MP_PAIR").MP)->GetName());
            ASSERT_GT(accessory, 0) << Column(2).join(u'|').toStdString() << " / " << Column(8).join(u'|').toStdString();
            // One valve gives one set, and its by-pair accessory counts 1 * 2 = 2.
            EXPECT_EQ(Cell(10, accessory), QStringLiteral("2"));
            EXPECT_EQ(Cell(11, accessory), QStringLiteral("-"));
            EXPECT_GT(pair, 0);
        }
        // Checked in both directions: the valve itself has set accessories when a set was found
        // and none when it was not.
        EXPECT_EQ(cv->GetSetAccessoryCount() > 0, c.accessoryRow);
        const QStringList articles = Articles();
        for (const QString& a : c.articles)
            EXPECT_TRUE(articles.contains(a)) << a.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(articles.contains(a)) << a.toStdString();
    }
}

TEST_F(CtrlPageTest, BalancingAndControlValvesHaveTheirOwnGroups)
{
    // The shipped catalogue has no balancing-and-control valve: a copy of a control valve with
    // balancing control properties in the kind's table stands for one.
    if (!Ref("TEST_BCV").MP) {
        IDPTR tableRef = Ref("BALCTRLVALV_TAB");
        if (!tableRef.MP) {
            ASSERT_TRUE(s_pDB->CreateObject(tableRef, QStringLiteral("CTable"), QStringLiteral("BALCTRLVALV_TAB")));
        }
        IDPTR ref;
        ASSERT_TRUE(s_pDB->CreateObject(ref, QStringLiteral("CDB_ControlValve"), QStringLiteral("TEST_BCV")));
        // The copy comes first, so that the control properties set on the next line replace those
        // taken over from the source valve.
        Ref("CV_KV2_15_063").MP->Copy(ref.MP);
        static_cast<CDB_ControlValve*>(ref.MP)->SetCtrlPropID(QStringLiteral("CP_PICV"));
        static_cast<CTable*>(tableRef.MP)->Insert(ref, true);
    }
    auto* bcv = static_cast<CDB_ControlValve*>(Ref("TEST_BCV").MP);
    // The rest relies on the copy being recognised as this kind and assigned to its table, so both
    // are checked before a selection is made.
    ASSERT_TRUE(bcv->IsBCv());
    ASSERT_EQ(bcv->GetCvTableType(), CDB_ControlValve::eCvTableBCv);

    struct Case {
        bool direct;
        int title, absent;
    };
    for (const Case c : {Case{false, 23386, 23387}, Case{true, 23387, 23386}}) {
        Table()->RemoveAll();
        Stored("CDS_SSelBCv", "TEST_BCV")->SetDirectSelection(c.direct);
        ASSERT_TRUE(Fill());
        SCOPED_TRACE(c.direct);
        EXPECT_EQ(Cell(2, 6), Text(c.title));
        EXPECT_FALSE(Column(2).contains(Text(c.absent)));
        EXPECT_FALSE(Column(2).contains(Text(22861)));
        // Without an opening the pressure drop and the presetting are dashes.
        const QStringList tech = Column(6).mid(1);
        // A calculated selection gives one dash each for pressure drop and presetting. A direct
        // one has a single dash for the whole column.
        EXPECT_EQ(tech.count(QStringLiteral("-")), c.direct ? 1 : 2);
    }
}
