/*
 * Checks what the radiator-set page writes into its grid and into the order list for thermostatic
 * valves. Valves reach the page by two routes: sets stored in the project's RADSET_TAB, which the
 * page finds itself, and control valves of network circuits, which are passed to it in m_Items. A
 * test builds its data with StoredSet() or NetworkTrv(), calls Fill(), then compares whole columns
 * of text, where 5 is the product, 6 the technical data and 7 the radiator. Some tests change
 * catalogue objects or default units that outlast the page, and put them back before they end.
 */
#include "selprodpages_support.h"

#include "catalogue/actuator.h"
#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "core/xmltab.h"
#include "network/components/cv.h"
#include "project/sselradset.h"
#include "selprod/pages/selprodpagetrv.h"

#include <QImage>

using namespace selprod_test;

namespace {

// The radiator-set page over the shipped catalogue, with the program's English texts.
class TrvPageTest : public ShippedPageTest<CSelProdPageTrv> {
protected:
    // Null when the object is not a product, since dynamic_cast then fails; the callers use IDs of
    // the shipped catalogue.
    static CDB_KelProduct* Product(const char* ID) { return dynamic_cast<CDB_KelProduct*>(Ref(ID).MP); }
    // A stored set of the supply valve (null: an insert by its Kv), 0.1 m3/h, 10 kPa available.
    CDS_SSelRadSet* StoredSet(const char* valve, int quantity = 1)
    {
        // The set is created in the project and then entered in RADSET_TAB, where the page looks
        // for it; nothing is added to m_Items. EXPECT is used because the fatal ASSERT cannot
        // stand in a function that returns a value.
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelRadSet")));
        m_Project.GetTable(QStringLiteral("RADSET_TAB"))->Insert(ref, true);
        auto* set = static_cast<CDS_SSelRadSet*>(ref.MP);
        if (valve)
            set->SetProductIDPtr(Ref(valve));
        else
            set->SetInsertInKv(true);
        set->GetpSelInfos()->SetQuantity(quantity);
        // Stored in SI units: 0.1 m3/h is about 2.8e-5 m3/s, and the pressures below are in Pa.
        set->SetQ(0.1 / 3600);
        set->SetDp(10000);
        set->SetSupplyValveDp(3000);
        return set;
    }
    // A circuit whose control valve is the thermostatic valve at the setting.
    CDS_HydroMod::CCv* NetworkTrv(const char* valve, double setting, const char* actuator = nullptr)
    {
        // Modules are numbered from 1 by the count of items so far, so the first circuit is module
        // 1 with the name C1 and the second is 2 with C2.
        CDS_HydroMod* hm = Add(nullptr, int(m_Items.size()) + 1);
        hm->SetHMName(QStringLiteral("C%1").arg(m_Items.size() + 1));
        EXPECT_TRUE(hm->CreateCv(0));
        // The valve belongs to the module and exists only after CreateCv(), so the pointer is
        // fetched after that call.
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        cv->SetCvIDPtr(Ref(valve));
        cv->SetSetting(setting);
        if (actuator)
            cv->SetActrIDPtr(Ref(actuator));
        // Unlike a stored set, a network valve is listed only if it is among the items handed to
        // PrepareList(), under the kind epCv.
        m_Items.push_back({CSelProdPageBase::epCv, cv});
        return cv;
    }
    // Returns false when either preparing or filling fails. m_Items may be empty, as in the tests
    // that use stored sets alone.
    bool Fill()
    {
        m_Page->Reset();
        if (!m_Page->PrepareList(m_Items))
            return false;
        m_Page->resize(1000, 700);
        m_Page->show();
        return m_Page->FillPage(false, false);
    }
    // Compares whole cells: a cell that merely contains the text does not count, so the expected
    // strings include every blank.
    static bool Has(const QStringList& texts, const QString& text) { return texts.contains(text); }
};

} // namespace

TEST_F(TrvPageTest, ASetWithHeadAndReturnValveIsOneBlockOfItsParts)
{
    CDS_SSelRadSet* set = StoredSet("TRV_TV_15_STR", 2);
    // Looked up as a thermostatic valve because the test needs its characteristic; the assertion
    // below covers both a failed cast and a missing characteristic.
    auto* valve = dynamic_cast<CDB_ThermostaticValve*>(Product("TRV_TV_15_STR"));
    ASSERT_TRUE(valve && valve->GetThermoCharacteristic());
    // The highest setting the characteristic allows, so the value is valid whatever the catalogue
    // gives as the range.
    set->SetSetting(valve->GetThermoCharacteristic()->GetMaxSetting());
    set->SetActuatorIDPtr(Ref("THD_BUILTIN"));
    set->SetReturnValveIDPtr(Ref("RVINS_RI15"));
    set->SetRVMode(2);
    set->SetReturnValveDp(2000);
    RadInfos radiator;
    // Supply 70 and return 55 give the page a difference of 15 for its dT line.
    radiator.dRequiredHeatOutput = 800;
    radiator.dSupplyTemperature = 70;
    radiator.dReturnTemperature = 55;
    radiator.dRoomTemperature = 20;
    set->SetRadInfos(&radiator);
    ASSERT_TRUE(Fill());

    const QStringList product = Column(5), tech = Column(6), rad = Column(7);
    EXPECT_TRUE(Has(product, valve->GetName()));
    EXPECT_TRUE(Has(product, dynamic_cast<CDB_Actuator*>(Ref("THD_BUILTIN").MP)->GetName()));
    EXPECT_TRUE(Has(product, Product("RVINS_RI15")->GetName()));
    EXPECT_TRUE(Starts(tech, QStringLiteral("Setting = ")));
    // The setting must carry an asterisk at its end, and the same cell must hold both the label
    // and the mark.
    EXPECT_TRUE(std::any_of(tech.begin(), tech.end(), [](const QString& t) { return t.startsWith(u"Setting = ") && t.endsWith(u'*'); }));
    EXPECT_TRUE(Starts(rad, QStringLiteral("Preq = ")));
    EXPECT_TRUE(Starts(rad, QStringLiteral("dT = ")));
    // Capillary length 0: not given.
    EXPECT_TRUE(Has(product, QStringLiteral("Capillary length : - ")));
    // One block holding the valve, the head and the return valve.
    CSelProdPageBase::CRowBlock block;
    ASSERT_TRUE(m_Page->GetFirstBlock(block));
    EXPECT_EQ(block.m_pObject, set);
    // No further block follows, so the head and the return valve are parts of the set's block and
    // not blocks of their own.
    EXPECT_FALSE(m_Page->GetNextBlock(block, block));
    // Three products in the order list.
    std::set<QString> ordered;
    // Gathers the main articles of every container in every group. Being a set it drops repeats,
    // so the comparison tells which products are ordered and not how many times.
    for (int g = 0; g < m_Articles.GetCount(); ++g)
        for (int c = 0; c < m_Articles.GetAt(g)->GetCount(); ++c)
            ordered.insert(m_Articles.GetAt(g)->GetAt(c)->GetMainArticle().GetID());
    EXPECT_EQ(ordered, (std::set<QString>{QStringLiteral("TRV_TV_15_STR"), QStringLiteral("THD_BUILTIN"), QStringLiteral("RVINS_RI15")}));

    const QImage image = Rendered("trvpage.png");
    int title = 0;
    // Counts the pixels of exactly the title's colour. Blended pixels at the edges of letters do
    // not match, so the threshold of 20 asks only that some title text has been painted.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            title += image.pixel(x, y) == qRgb(0xDC, 0x73, 0x00);
    EXPECT_GT(title, 20);
}

// Each case has a function that stores its sets and one that checks the product, technical and
// radiator columns. The loop at the end restores the starting state before each case, so the cases
// do not depend on their order.
TEST_F(TrvPageTest, StoredSetEdges)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void(const QStringList& product, const QStringList& tech, const QStringList& rad)> check;
    };
    const std::vector<Case> cases = {
        {"a set of a network module is not listed",
         [this] {
             CDS_SSelRadSet* linked = StoredSet("TRV_TV_15_STR");
             // The link to the piping is the only thing that sets this one apart; the second set
             // has none and shows that the page is otherwise filled.
             linked->SetProjectLinkIDPtr(m_pPiping->GetIDPtr());
             StoredSet("TRV_TN_15");
         },
         [](const QStringList& product, const QStringList&, const QStringList&) {
             EXPECT_FALSE(Has(product, Product("TRV_TV_15_STR")->GetName()));
             EXPECT_TRUE(Has(product, Product("TRV_TN_15")->GetName()));
         }},
        {"a valve that is not presettable has no setting line",
         [this] { StoredSet("TRV_TN_15")->SetSetting(2); },
         [](const QStringList&, const QStringList& tech, const QStringList&) {
             // A setting of 2 is stored in the set, yet the line must be missing because the valve
             // cannot be preset.
             EXPECT_FALSE(Starts(tech, QStringLiteral("Setting")));
         }},
        {"an insert shows its Kv and its quantity without price",
         [this] {
             // StoredSet() gives every set pressure differences, so both fields are switched off
             // to show that no line beginning with Dp is left. The change stays in the page setup
             // until the loop applies the preset again.
             PageSetup()->m_arFields[epfRD7TECHINFODP] = 0;
             PageSetup()->m_arFields[epfRD7TECHINFODPTOT] = 0;
             m_Page->options.bPriceUsed = true;
             StoredSet(nullptr, 4)->SetInsertKv(2.5);
         },
         [this](const QStringList& product, const QStringList& tech, const QStringList&) {
             EXPECT_TRUE(Has(product, QStringLiteral("Other insert")));
             EXPECT_TRUE(Has(tech, GetKvsLabel() + QStringLiteral(" = 2.50"))) << tech.join(u'|').toStdString();
             EXPECT_FALSE(Starts(tech, QStringLiteral("Dp")));
             const int row = RowOf(5, QStringLiteral("Other insert"));
             EXPECT_EQ(Grid()->GetCellText(10, row), QStringLiteral("4"));
             // The price cell is empty although prices are switched on, while the quantity of 4
             // still shows.
             EXPECT_TRUE(Grid()->GetCellText(11, row).isEmpty());
         }},
        {"room and supply temperatures share one line",
         [this] {
             RadInfos r;
             r.dRoomTemperature = 20;
             r.dSupplyTemperature = 70;
             StoredSet("TRV_TN_15")->SetRadInfos(&r);
         },
         [](const QStringList&, const QStringList&, const QStringList& rad) {
             // Built with the page's own formatter, so the expected line follows whatever
             // temperature unit is the default.
             const QString line = QStringLiteral("Ti = ") + QString(FormatPhysValue(PHYS_TEMP, 20, true)) +
                                  QStringLiteral("; Ts = ") + QString(FormatPhysValue(PHYS_TEMP, 70, true));
             EXPECT_TRUE(Has(rad, line)) << rad.join(u'|').toStdString();
         }},
        {"a flow-limited valve without characteristic",
         [this] {
             // A product created with nothing but its ID and type, so it has no flow or pressure
             // data for the page to show.
             IDPTR ref;
             ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDB_FlowLimitedControlValve"), QStringLiteral("FLCV_BARE")));
             static_cast<CDB_KelProduct*>(ref.MP)->SetTypeID(QStringLiteral("TRVTYPE_FLOWLIMITED"));
             CDS_SSelRadSet* set = StoredSet(nullptr);
             // StoredSet(nullptr) marks the set as an insert given by its Kv. The mark is taken
             // off before a product is assigned.
             set->SetInsertInKv(false);
             set->SetProductIDPtr(ref);
         },
         [](const QStringList&, const QStringList& tech, const QStringList&) {
             const QString none = GetNumberPunctuation();
             // Missing values show as the punctuation text in place of a number. The range keeps
             // its brackets and its unit, with the placeholder at both ends.
             EXPECT_TRUE(Has(tech, QStringLiteral("Dpmin =") + none)) << tech.join(u'|').toStdString();
             EXPECT_TRUE(Has(tech, QStringLiteral("Flow range = [%1;%1] ").arg(none) + CreateUnitDB().GetDefaultUnitName(PHYS_FLOW)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty table, the preset fields and default options. Without
        // this the sets of earlier cases would be listed too, and the switched-off Dp fields and
        // the price option would carry over.
        m_Project.GetTable(QStringLiteral("RADSET_TAB"))->RemoveAll();
        PageSetup()->SetPreset(1);
        m_Page->options = SSelProdOptions();
        c.make();
        // A fatal failure here ends the whole test, so the cases after it do not run; the trace
        // names the one that failed.
        ASSERT_TRUE(Fill());
        c.check(Column(5), Column(6), Column(7));
    }
}

TEST_F(TrvPageTest, NetworkValvesWithTheirActuators)
{
    auto* t2 = Product("TRV_T2_15");
    // Confirms the family first, so a valve moved to another family in the catalogue is reported
    // here and not as an odd setting text below.
    ASSERT_EQ(t2->GetFamilyIDPtr().ID, QStringLiteral("FAM_TRV2"));
    NetworkTrv("TRV_T2_15", 0.5, "TEA_24NC");
    ASSERT_TRUE(Fill());
    const QStringList product = Column(5), tech = Column(6);
    // A setting of 0.5 lies below 1 and is shown as "<1", followed by two asterisks.
    EXPECT_TRUE(Has(tech, QStringLiteral("Setting = <1**")));
    EXPECT_TRUE(Has(product, QStringLiteral("Output Signal :    -"))) << product.join(u'|').toStdString();
    EXPECT_TRUE(Has(Column(2), QStringLiteral("Thermostatic valves (from hydraulic circuit calculation)")));
}

// Calls AddActuatorArticle() directly, without Fill(), so the order list holds this one article
// and its description can be read from the first group and container.
TEST_F(TrvPageTest, ARotaryActuatorsArticleGivesItsTorqueInTheUsersUnit)
{
    auto* rotary = dynamic_cast<CDB_Actuator*>(Ref("EMR_10_24_3P").MP);
    // A non-zero opening type is what makes the actuator a rotary one here, with a torque in place
    // of a force.
    ASSERT_TRUE(rotary && rotary->GetOpeningType() != 0);
    m_Page->AddActuatorArticle(rotary, 1, nullptr, false);
    ASSERT_EQ(m_Articles.GetCount(), 1);
    const QString description = m_Articles.GetAt(0)->GetAt(0)->GetMainArticle().GetDescription();
    EXPECT_TRUE(description.contains(QStringLiteral("Actuating torque = ") +
                                     QString(FormatPhysValue(PHYS_TORQUE, rotary->GetMaxForceTorque(0), true))))
        << description.toStdString();
}

// Each of the head's and the radiator's quantities in its own unit: the setting range in the
// temperature unit, the capillary in the length unit, the supply-return difference in the
// temperature-difference unit (K, never a temperature: 15 K is no 59 degF).
TEST_F(TrvPageTest, TheHeadAndRadiatorValuesShowInTheirOwnUnits)
{
    // A reference to the program's unit database, so changes made through it last beyond this
    // test. The current indexes are read before anything is set.
    CUnitDatabase& units = CreateUnitDB();
    const int temp = units.GetDefaultUnitIndex(PHYS_TEMP), diff = units.GetDefaultUnitIndex(PHYS_DIFFTEMP);
    units.SetDefaultUnitIndex(PHYS_TEMP, 1);
    units.SetDefaultUnitIndex(PHYS_DIFFTEMP, 3);
    // The destructor puts the units back on every way out, including the early return of a failed
    // ASSERT.
    struct Restore {
        CUnitDatabase& units;
        int temp, diff;
        ~Restore()
        {
            units.SetDefaultUnitIndex(PHYS_TEMP, temp);
            units.SetDefaultUnitIndex(PHYS_DIFFTEMP, diff);
        }
    } restore{units, temp, diff};
    auto* head = dynamic_cast<CDB_ThermostaticActuator*>(Ref("THD_REMOTE").MP);
    ASSERT_TRUE(head);
    // The shipped head's range is a room temperature range above its frost protection, its
    // capillary a few metres.
    EXPECT_GT(head->GetMinSetting(), head->GetFrostProtection());
    EXPECT_LE(head->GetMaxSetting(), 32);
    EXPECT_GE(head->GetCapillaryLength(), 1);
    EXPECT_LE(head->GetCapillaryLength(), 10);
    CDS_SSelRadSet* set = StoredSet("TRV_TV_15_STR");
    set->SetActuatorIDPtr(head->GetIDPtr());
    RadInfos radiator;
    radiator.dRequiredHeatOutput = 800;
    radiator.dSupplyTemperature = 70;
    radiator.dReturnTemperature = 55;
    radiator.dRoomTemperature = 20;
    set->SetRadInfos(&radiator);
    ASSERT_TRUE(Fill());
    const QStringList product = Column(5), rad = Column(7);
    // 70 - 55 = 15, formatted as a temperature difference. Taken as a temperature, the same number
    // would be converted with an offset and read differently.
    const QString dT = QStringLiteral("dT = ") + FormatPhysValue(PHYS_DIFFTEMP, 15, true);
    EXPECT_TRUE(Has(rad, dT)) << dT.toStdString() << " in " << rad.join(" | ").toStdString();
    // Formatted after the units have been switched, so the expected texts use the same units as
    // the page.
    const QString low = FormatPhysValue(PHYS_TEMP, head->GetMinSetting(), true);
    const QString range =
        QStringLiteral("Setting range : ") + low + QStringLiteral(" - ") + FormatPhysValue(PHYS_TEMP, head->GetMaxSetting(), true);
    EXPECT_TRUE(Has(product, range)) << range.toStdString();
    const QString capillary =
        QStringLiteral("Capillary length : ") + FormatPhysValue(PHYS_LENGTH, head->GetCapillaryLength(), true);
    EXPECT_TRUE(Has(product, capillary)) << capillary.toStdString() << " in " << product.join(" | ").toStdString();
}

TEST_F(TrvPageTest, ADeletedHeadIsRedAndSaysSo)
{
    auto* head = dynamic_cast<CDB_Actuator*>(Ref("THD_REMOTE").MP);
    ASSERT_TRUE(head);
    // Marks the catalogue's own object and not a copy, so every user of this head sees it as
    // deleted until the flag is cleared.
    head->SetDeleted(true);
    StoredSet("TRV_TN_15")->SetActuatorIDPtr(head->GetIDPtr());
    // The result is kept and checked only after the flag is cleared: an ASSERT around Fill() would
    // return on failure and leave the head deleted.
    const bool filled = Fill();
    head->SetDeleted(false);
    ASSERT_TRUE(filled);
    EXPECT_TRUE(Has(Column(8), QStringLiteral("(deleted)")));
}
