// The hub lists of the pick list on the shipped hub catalogue: their order (which gives the
// defaults read windowless), their filters, and what a choice at a cell writes into the hub.
#include "networksheet_support.h"

#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/hub.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "network/components/cv.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "network/module/location.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "platform/ui/ssgrid.h"

#include <QTest>

#include <cstdlib>
#include <set>

using namespace networksheet_test;

namespace {

// Builds hubs in the project's TMPHUB_TAB table and stations inside a hub, so that a list can be
// filled from a model object while the sheet shows a plain circuit.
class HubPickListTest : public NetworkSheetTest {
protected:
    CDS_HmHub* NewHub(const char* type = "RVTYPE_BV")
    {
        // Add creates by class name, so the name and the cast type must stay the same class. A
        // null result passes through the cast and is returned, hence the null tests in the
        // callers.
        auto* hub = static_cast<CDS_HmHub*>(Add(m_Project.GetTable(QStringLiteral("TMPHUB_TAB")), 0, "CDS_HmHub"));
        if (hub)
            hub->SetBalType(QLatin1String(type));
        return hub;
    }
    // pos is the station's place in the hub. cvMode goes to SetBalType together with the type, so
    // a test that needs a control valve has to ask for it here.
    CDS_HmHubStation* NewStation(CDS_HmHub* hub, int pos, const char* type = "RVTYPE_BV", int cvMode = 1)
    {
        auto* s = static_cast<CDS_HmHubStation*>(Add(hub, pos, "CDS_HmHubStation"));
        if (s)
            s->SetBalType(QLatin1String(type), cvMode);
        return s;
    }
    // The sheet with one circuit, so that its row 8 is a host cell.
    void ShowHost()
    {
        CDS_HydroMod* sub = Network(0);
        CDS_HydroMod* c = Add(sub, 1);
        c->SetHMName(QStringLiteral("C1"));
        c->SetModule(false);
        c->SetSchemeIDPtr(Ref("DC_BV"), true);
        Build(sub);
        // A failed ASSERT in a void helper leaves the helper and not the calling test, which then
        // goes on to its own checks.
        ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetCircuits));
        m_Sheet->show();
    }
};

// strtod stops at the first character that is not part of a number and gives 0 when there is none:
// "15 Numbered" yields 15 and "Zeta" yields 0. Names without a number therefore compare below
// those with a positive one.
double HubPlLeadingNumber(const QString& text) { return std::strtod(text.toLatin1().constData(), nullptr); }

// Fills the list twice per kind, first without a window for the default and then at a cell for the
// rows, and ties the two together through row 1.
TEST_F(HubPickListTest, HubValvesAreListedOnceAndNamesWithoutNumberComeFirst)
{
    CDS_HmHub* hub = NewHub();
    ASSERT_TRUE(hub);
    ShowHost();
    CDlgComboBoxHM list(m_Sheet.get());
    for (int kind : {PLK_HubValve, PLK_HubShutoff, PLK_HubDpC}) {
        list.FillForColumn(hub, kind);
        QString first;
        CData* object = nullptr;
        ASSERT_TRUE(list.GetSelection(&first, &object)) << kind;
        EXPECT_TRUE(dynamic_cast<CDB_HubValv*>(object)) << kind << " the default is a hub valve description";
        ASSERT_TRUE(list.OpenAtCell(hub, kind, CSheetHMCalc::Circ_Name, 8)) << kind;
        CSpreadComboBox* rows = list.GetList();
        std::set<QString> seen;
        // Starts below 0, so that a first row without a number, which counts as 0, passes the
        // comparison.
        double previous = -1.0;
        for (int r = 1; r <= SSGetMaxRows(rows); ++r) {
            const QString text = rows->GetCellText(1, r);
            EXPECT_TRUE(seen.insert(text).second) << kind << " " << text.toStdString() << " once";
            // Equal numbers are allowed, because names without a number all count as 0.
            EXPECT_GE(HubPlLeadingNumber(text), previous) << kind << " " << text.toStdString();
            previous = HubPlLeadingNumber(text);
        }
        EXPECT_EQ(rows->GetCellText(1, 1), first) << kind;
        list.CloseAndNotify();
    }
}

// Hub valve descriptions added to the shipped catalogue for one test, each on a copy of a
// shipped hub valve under a name of its own; removed again at the end.
class HubValveFixture {
public:
    explicit HubValveFixture(CKelDatabase* db) : m_pDB(db) {}
    // A description leaves the table before it is deleted, so the table is not left holding a
    // deleted object. The products go last, because the descriptions refer to them by ID.
    ~HubValveFixture()
    {
        CTable* valves = dynamic_cast<CTable*>(m_pDB->Get(QStringLiteral("HUBVALV_TAB")).MP);
        for (IDPTR& ref : m_Descriptions) {
            if (valves)
                valves->Remove(ref);
            m_pDB->DeleteObject(ref, true);
        }
        for (IDPTR& ref : m_Products)
            m_pDB->DeleteObject(ref, true);
    }
    // A return-side description of the balancing-valve family whose product is named name.
    bool Add(const QString& name)
    {
        // The number comes from the descriptions kept so far, so five successful calls give
        // HV_ORDER_1 to HV_ORDER_5. The test relies on this, since the IDs decide the order in
        // which the valves are found.
        const QString n = QString::number(m_Descriptions.size() + 1);
        IDPTR product, description;
        CData* model = m_pDB->Get(QStringLiteral("HUBBV_25")).MP;
        CTable* valves = dynamic_cast<CTable*>(m_pDB->Get(QStringLiteral("HUBVALV_TAB")).MP);
        if (!model || !valves || !m_pDB->CreateObject(product, QStringLiteral("CDB_RegulatingValve"), "HUBBV_ORDER_" + n) ||
            !m_pDB->CreateObject(description, QStringLiteral("CDB_HubValv"), "HV_ORDER_" + n))
            return false;
        m_Products.push_back(product);
        m_Descriptions.push_back(description);
        // The copy comes before SetName, so that the name given by the test is the one that
        // remains.
        model->Copy(product.MP);
        static_cast<CDB_Product*>(product.MP)->SetName(name);
        auto* d = static_cast<CDB_HubValv*>(description.MP);
        d->m_iKind = 2;
        d->m_Text1 = QStringLiteral("BV");
        d->m_Text2 = QStringLiteral("DN25");
        d->SetValveID(product.ID);
        valves->Insert(description, true);
        return true;
    }

private:
    // Borrowed: the database has to outlive the fixture, whose destructor still uses it.
    CKelDatabase* m_pDB;
    // Filled in step by Add, so equal indexes belong to one description and its product.
    std::vector<IDPTR> m_Descriptions, m_Products;
};

TEST_F(HubPickListTest, HubValveNamesWithoutNumberComeLastFoundFirstThenByTheirNumber)
{
    // Declared before the list and so destroyed after it: the added catalogue objects exist for as
    // long as the list does.
    HubValveFixture fixture(s_pDB.get());
    // Found in this order after the shipped valves; "Alpha" twice names one entry.
    for (const char* name : {"15 Numbered", "Zeta", "Alpha", "4 Numbered", "Alpha"})
        ASSERT_TRUE(fixture.Add(QLatin1String(name))) << name;
    CDS_HmHub* hub = NewHub();
    ASSERT_TRUE(hub);
    ShowHost();
    CDlgComboBoxHM list(m_Sheet.get());
    ASSERT_TRUE(list.OpenAtCell(hub, PLK_HubValve, CSheetHMCalc::Circ_Name, 8));
    QStringList rows;
    for (int r = 1; r <= SSGetMaxRows(list.GetList()); ++r)
        rows << list.GetList()->GetCellText(1, r);
    list.CloseAndNotify();
    // The joined rows serve as failure message, since a wrong order is understood only by seeing
    // the whole list.
    const std::string all = rows.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(rows.size(), 4) << all;
    EXPECT_EQ(rows.count(QStringLiteral("Alpha")), 1) << all;
    // The table keeps its descriptions by ID, so "Zeta" (HV_ORDER_2) is found before "Alpha"
    // (HV_ORDER_3), and both before the shipped HV_RET_... descriptions, which therefore lead.
    EXPECT_EQ(rows.indexOf(QStringLiteral("Zeta")), rows.indexOf(QStringLiteral("Alpha")) + 1) << all;
    // The order is by value and not by text: 4 comes before 15, although "15" sorts before "4" as
    // a string.
    EXPECT_EQ(rows.mid(rows.size() - 2), (QStringList{"4 Numbered", "15 Numbered"})) << all;
    for (int r = 0; r < rows.size() - 2; ++r)
        EXPECT_EQ(HubPlLeadingNumber(rows[r]), 0.0) << all;
}

TEST_F(HubPickListTest, ChoosingAHubValveTakesItAsReturnValve)
{
    CDS_HmHub* hub = NewHub();
    ShowHost();
    CDlgComboBoxHM list(m_Sheet.get());
    ASSERT_TRUE(list.OpenAtCell(hub, PLK_HubValve, CSheetHMCalc::Circ_Name, 8));
    // Takes the last row, so that with more than one row the choice differs from the default in
    // row 1.
    const int row = SSGetMaxRows(list.GetList());
    ASSERT_GT(row, 0);
    list.GetList()->SelectItem(row);
    list.ApplyChoice();
    EXPECT_FALSE(list.IsModified()) << "the hub re-sizes itself";
    // The hub holds the description, not the product. The name shown in the row is reached through
    // the description's valve ID, which is why two casts follow.
    const auto* chosen = dynamic_cast<const CDB_HubValv*>(hub->GetReturnValveIDPtr().MP);
    ASSERT_TRUE(chosen);
    const auto* product = dynamic_cast<const CDB_Product*>(chosen->GetValveIDPtr().MP);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->GetName(), list.GetList()->GetCellText(1, row));
    // The choice is the user's: the hub valve's place keeps its lock bit through the re-sizing
    // (IsLocked reads it only once the hub holds a valve there).
    EXPECT_TRUE(hub->GetLock() & eBVprim);
    list.CloseAndNotify();
}

TEST_F(HubPickListTest, StationActuatorsListNoneFirstOnlyForTheCombinedValve)
{
    CDS_HmHub* hub = NewHub();
    CDS_HmHubStation* plain = NewStation(hub, 1);
    // Without a sheet the list has no window; it is filled and its selection read directly.
    CDlgComboBoxHM list(nullptr);
    list.FillForColumn(plain, PLK_HubStationActuator);
    // Starts with a text, so that the empty result below proves that GetSelection overwrites it.
    QString text = QStringLiteral("x");
    CData* object = nullptr;
    // An empty text with a null object still counts as a selection here, so callers cannot take a
    // true result as a promise of an object.
    EXPECT_TRUE(list.GetSelection(&text, &object));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(object, nullptr);

    CDS_HmHubStation* combined = NewStation(hub, 2, "RVTYPE_BVC");
    list.FillForColumn(combined, PLK_HubStationActuator);
    EXPECT_TRUE(list.GetSelection(&text, &object));
    EXPECT_EQ(text, QStringLiteral("None"));
    EXPECT_EQ(object, nullptr);
}

TEST_F(HubPickListTest, StationListsOfferEachBalancingTypeOnceAndOnlyValvesTheControlTypeDrives)
{
    CDS_HmHub* hub = NewHub();
    CDS_HmHubStation* station = NewStation(hub, 1, "RVTYPE_BV", CDS_HmHubStation::eCvKv);
    ASSERT_TRUE(station && station->GetpCV());
    station->GetpCV()->SetCtrlType(CDS_HydroMod::CCv::eCvOnOff);
    ShowHost();
    CDlgComboBoxHM list(m_Sheet.get());
    for (int kind : {PLK_HubStationBalType, PLK_HubStationValve}) {
        // A kind that does not open is passed over, so uniqueness is checked just for the lists
        // that have rows.
        if (!list.OpenAtCell(station, kind, CSheetHMCalc::Circ_Name, 8))
            continue;
        std::set<QString> seen;
        for (int r = 1; r <= SSGetMaxRows(list.GetList()); ++r)
            EXPECT_TRUE(seen.insert(list.GetList()->GetCellText(1, r)).second) << kind;
        list.CloseAndNotify();
    }
    list.FillForColumn(station, PLK_HubStationValve);
    QString text;
    CData* object = nullptr;
    if (list.GetSelection(&text, &object)) {
        const auto* d = dynamic_cast<const CDB_HubStaValv*>(object);
        ASSERT_TRUE(d);
        const auto* rv = dynamic_cast<const CDB_RegulatingValve*>(d->GetValveIDPtr().MP);
        // The valve may be a product of another class; the cast is then null and the control type
        // is not checked.
        if (rv) {
            EXPECT_TRUE(rv->GetCtrlProp() && rv->GetCtrlProp()->IsCtrlTypeCompatible(CDS_HydroMod::CCv::eCvOnOff, false));
        }
    }
}

TEST_F(HubPickListTest, NewHubStationsTakeTheFirstBalancingTypeOnlyWithTheHookInstalled)
{
    CDlgComboBoxHM windowless(nullptr);
    windowless.FillForColumn(nullptr, PLK_HubStationBalType);
    CData* first = nullptr;
    // The text pointer may be null when the caller wants just the object.
    ASSERT_TRUE(windowless.GetSelection(nullptr, &first));
    ASSERT_TRUE(first);

    CHubPicture picture;
    IDPTR out;
    // Both calls work on the same picture and hub pointer. The second raises the station count
    // from 1 to 2, so station 1 dates from the build with the hook and station 2 from the one
    // without.
    const auto build = [&](int stations) {
        picture.BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, stations, 0, true, QStringLiteral("RVTYPE_BV"), IDPTR(), 1,
                         false, QStringLiteral("PROJ_WC"));
    };
    // Setting a hook returns the one in place before. It is put back ahead of the ASSERT below,
    // which could otherwise leave the test with the hook still changed.
    const HubListDefaultFn before = SetHubListDefaultHook(&CDlgComboBoxHM::FirstHubCandidate);
    build(1);
    SetHubListDefaultHook(nullptr);
    build(2);
    SetHubListDefaultHook(before);
    const auto* withHook = dynamic_cast<CDS_HmHubStation*>(picture.GetStation(1).MP);
    const auto* without = dynamic_cast<CDS_HmHubStation*>(picture.GetStation(2).MP);
    ASSERT_TRUE(withHook && without);
    EXPECT_EQ(withHook->GetBalTypeID(), first->GetID());
    // Without the hook the station keeps the type passed to BuildHub.
    EXPECT_EQ(without->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
}

TEST_F(HubPickListTest, TheDefaultHookAnswersOnlyTheModelsHubKinds)
{
    CDS_HmHub* hub = NewHub();
    QString text;
    CData* object = nullptr;
    EXPECT_TRUE(CDlgComboBoxHM::FirstHubCandidate(hub, PLK_HubValve, &text, &object));
    EXPECT_TRUE(dynamic_cast<CDB_HubValv*>(object));
    // One refused kind is a hub list that the sheet can open, the other lies just below the hub
    // range. The casts give both entries the type int, which the braced list needs.
    for (int kind : {int(PLK_HubShutoff), PLK_HubFirst - 1}) {
        EXPECT_FALSE(CDlgComboBoxHM::FirstHubCandidate(hub, kind, &text, &object)) << kind;
        // Text and object still hold the answer of the successful call above, so this shows that a
        // refusal clears them.
        EXPECT_TRUE(text.isEmpty() && !object) << kind;
    }
}

} // namespace
