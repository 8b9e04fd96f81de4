// The hub selection dialog over the shipped catalogue in the real frame: the temporary hub built
// at the first showing of the category, the application choice, the station connection, the
// measuring-valve choice, the flow limit of Select, hubs stored one after the other with their
// positions and names, and a stored hub edited through its copy.

#include "indsel_support.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/hub.h"
#include "catalogue/product.h"
#include "catalogue/multistring.h"
#include "indsel/dialogs/dlgindselhub.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "network/module/location.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "project/hmoutput.h"
#include "project/selectedinfos.h"
#include "project/techparam.h"
#include "reports/hub/rviewsselhub.h"
#include "reports/hub/sheetsorvane.h"
#include "ui/mytooltipctrl.h"

#include <QRadioButton>

#include <functional>
#include <set>

namespace {

struct HubAtExit {
    std::function<void()> f;
    ~HubAtExit() { f(); }
};

QStringList HubItemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The first Dp controller below the table, depth first.
CDB_DpController* HubFirstDpC(CTable* table)
{
    std::vector<IDPTR> children;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        children.push_back(ref);
    for (const IDPTR& ref : children) {
        if (auto* p = dynamic_cast<CDB_DpController*>(ref.MP); p && p->IsSelectable(0))
            return p;
        if (auto* sub = dynamic_cast<CTable*>(ref.MP))
            if (CDB_DpController* found = HubFirstDpC(sub))
                return found;
    }
    return nullptr;
}

// Hubs on, the Selection tab on the balancing valves (the hub dialog hidden) after a new document.
class IndSelHubTest : public IndSelBvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelBvTest::PrepareDatabases();
        m_App->SetHubUsed(true);
        RegisterHubSelectionView();
        // The program's own default for the hub lists: their first candidate.
        m_PreviousHook = SetHubListDefaultHook(&CDlgComboBoxHM::FirstHubCandidate);
    }
    void SetUp() override
    {
        IndSelBvTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pHub = dynamic_cast<CDlgIndSelHub*>(m_pTab->GetDialogByKey(CDlgIndSelHub::kKind));
        ASSERT_NE(m_pHub, nullptr);
        ASSERT_EQ(pDlgIndSelHub, m_pHub);
        m_pTemporary = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP);
        m_pSelected = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("SELHUB_TAB")).MP);
        ASSERT_TRUE(m_pTemporary && m_pSelected);
    }
    // The hub category as the ribbon's gallery shows it.
    void ShowHubs()
    {
        m_Frame->SelectProductCategory(CDlgIndSelHub::kCategory);
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_pHub->isVisible());
    }
    CDS_HmHub* Hub() const { return m_pHub->GetTmpHub(); }
    CRViewSSelHub* View() const
    {
        return qobject_cast<CRViewSSelHub*>(m_Frame->GetExistingRightView(CDlgIndSelHub::kRightViewIndex));
    }
    QPushButton* Select() const { return m_pHub->GetpButtonSelect(); }
    std::vector<CDS_HmHub*> Stored() const
    {
        std::vector<CDS_HmHub*> hubs;
        for (IDPTR ref = m_pSelected->GetFirst(); ref.MP; ref = m_pSelected->GetNext())
            if (auto* hub = dynamic_cast<CDS_HmHub*>(ref.MP))
                hubs.push_back(hub);
        return hubs;
    }
    // A return-side hub valve carrying the first Dp controller of the catalogue, so that the
    // partner valve type "DPCTYPE_STD" is offered; taken out again when the test ends.
    void AddDpCPartnerValve()
    {
        CDB_DpController* product = HubFirstDpC(DB().GetpRootTable());
        ASSERT_NE(product, nullptr);
        m_pDpCProduct = product;
        // Products of hub valves are sold with the hubs only: special ones.
        m_uDpCFreeInt1 = product->GetFreeInt1();
        product->SetFreeInt1(m_uDpCFreeInt1 | 2);
        auto* valves = dynamic_cast<CTable*>(DB().Get(QStringLiteral("HUBVALV_TAB")).MP);
        ASSERT_NE(valves, nullptr);
        ASSERT_TRUE(DB().CreateObject(m_DpCValve, QStringLiteral("CDB_HubValv"), QStringLiteral("HUBTEST_HV_DPC")));
        auto* valve = static_cast<CDB_HubValv*>(m_DpCValve.MP);
        valve->SetValveID(product->GetID());
        valve->SetName(QStringLiteral("HUBTEST DpC"));
        valve->m_iKind = 2;
        valves->Insert(m_DpCValve, true);
        // The hub lists reach a return valve through the supply/return link of the hub's type.
        auto* links = dynamic_cast<CTable*>(DB().Get(QStringLiteral("HUBSUPRET_TAB")).MP);
        ASSERT_NE(links, nullptr);
        ASSERT_TRUE(
            DB().CreateObject(m_DpCLink, QStringLiteral("CDB_HubSupRetLnk"), QStringLiteral("HUBTEST_LNK_DPC")));
        auto* link = static_cast<CDB_HubSupRetLnk*>(m_DpCLink.MP);
        link->SetLinkID(QStringLiteral("DPCTYPE_STD"));
        link->m_Text1 = QStringLiteral("SV");
        link->m_Text2 = QStringLiteral("HUBTEST_DPC");
        valve->m_Text1 = link->m_Text2;
        links->Insert(m_DpCLink, true);
    }
    void TearDown() override
    {
        if (m_DpCValve.MP)
            DB().DeleteObject(m_DpCValve, true);
        if (m_DpCLink.MP)
            DB().DeleteObject(m_DpCLink, true);
        if (m_pDpCProduct)
            m_pDpCProduct->SetFreeInt1(m_uDpCFreeInt1);
        IndSelBvTest::TearDown();
        RegisterRightView(CRViewSSelHub::kRightViewIndex, {});
        SetHubListDefaultHook(m_PreviousHook);
    }
    // The partner valve of the type chosen as the user would.
    void ChoosePartner(const QString& typeID)
    {
        CExtComboBox* combo = m_pHub->GetpComboPartner();
        for (int i = 0; i < combo->count(); ++i) {
            auto* entry = dynamic_cast<CDB_StringID*>(static_cast<CData*>(combo->itemData(i).value<void*>()));
            if (entry && entry->GetIDstr(1) == typeID) {
                Choose(combo, i);
                return;
            }
        }
        ADD_FAILURE() << "no partner valve of type " << typeID.toStdString();
    }
    void ChooseApplication(int application)
    {
        CExtComboBox* combo = m_pHub->GetpComboApplication();
        Choose(combo, combo->findData(application));
    }
    // Select, then OK in the confirmation.
    void SelectHub()
    {
        ASSERT_TRUE(Select()->isEnabled());
        Select()->click();
    }

    CDlgIndSelHub* m_pHub = nullptr;
    CTable* m_pTemporary = nullptr;
    CTable* m_pSelected = nullptr;
    IDPTR m_DpCValve;
    IDPTR m_DpCLink;
    CDB_DpController* m_pDpCProduct = nullptr;
    quint32 m_uDpCFreeInt1 = 0;
    HubListDefaultFn m_PreviousHook = nullptr;
};

} // namespace

TEST_F(IndSelHubTest, AHiddenDialogBuildsItsHubAtTheFirstShowingOfTheCategory)
{
    EXPECT_EQ(m_pTemporary->GetItemCount(), 0);
    EXPECT_TRUE(m_pHub->IsTmpHubRebuildPending());
    ShowHubs();
    EXPECT_FALSE(m_pHub->IsTmpHubRebuildPending());
    EXPECT_FALSE(m_pHub->IsRViewEmpty());
    ASSERT_EQ(m_pTemporary->GetItemCount(), 1);
    CDS_HmHub* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetOwnerTable(), m_pTemporary);
    EXPECT_EQ(hub->CountChildren(false, false), 8);
    EXPECT_EQ(hub->GetMainPipesSide(), 0);
    EXPECT_EQ(hub->GetSelectionMode(), 0);
    EXPECT_EQ(hub->GetApplication(), 0);
    EXPECT_EQ(hub->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_EQ(hub->GetStationConnectIDPtr().ID, QStringLiteral("HUBCONN_CONE34"));
    EXPECT_EQ(hub->GetPos(), 0);
    EXPECT_EQ(m_pHub->GetpComboApplication()->currentText(), QStringLiteral("Select One"));
    EXPECT_EQ(m_pHub->GetpComboStations()->currentText(), QStringLiteral("8"));
    // Partner valves backed by a return-side hub valve, by their sort number.
    EXPECT_EQ(m_pHub->GetpComboPartner()->count(), 2);
    EXPECT_TRUE(m_pHub->GetpRadioMode(0)->isChecked());
    EXPECT_TRUE(m_pHub->GetpRadioLeft()->isChecked());
    // Only the application is open until it is chosen.
    EXPECT_TRUE(m_pHub->IsApplicationNotSet());
    for (QWidget* w : std::initializer_list<QWidget*>{m_pHub->GetpComboPartner(), m_pHub->GetpComboStations(),
                                                      m_pHub->GetpComboConnect(), m_pHub->GetpRadioLeft(),
                                                      m_pHub->GetpRadioMode(3)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(Select()->text(), QStringLiteral("Select"));
    EXPECT_EQ(m_pHub->GetpButtonNew()->text(), QStringLiteral("New"));

    // Shown again, the hub is updated in place, not built anew.
    const QString ID = hub->GetID();
    m_Frame->SelectProductCategory(0);
    ShowHubs();
    EXPECT_EQ(Hub()->GetID(), ID);
    EXPECT_EQ(m_pTemporary->GetItemCount(), 1);
}

TEST_F(IndSelHubTest, ChoosingAnApplicationRemovesSelectOneForGoodWithoutRebuildingTheHub)
{
    ShowHubs();
    const QString ID = Hub()->GetID();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    EXPECT_EQ(HubItemTexts(m_pHub->GetpComboApplication()), (QStringList{"Heating", "Cooling"}));
    EXPECT_FALSE(m_pHub->IsApplicationNotSet());
    EXPECT_TRUE(m_pHub->GetpComboPartner()->isEnabled());
    EXPECT_TRUE(m_pHub->GetpRadioMode(3)->isEnabled());
    EXPECT_EQ(Hub()->GetID(), ID);
    EXPECT_EQ(Hub()->GetApplication(), 1);
    ChooseApplication(CDlgIndSelHub::eAppCooling);
    EXPECT_EQ(m_pHub->GetpComboApplication()->count(), 2);
    EXPECT_EQ(Hub()->GetApplication(), 2);

    // 4 stations: the same hub, four stations, the view redrawn from it.
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(4));
    EXPECT_EQ(Hub()->GetID(), ID);
    EXPECT_EQ(Hub()->CountChildren(false, false), 4);

    // New brings "Select One" back with a fresh hub of the defaults.
    m_pHub->GetpButtonNew()->click();
    EXPECT_EQ(m_pHub->GetpComboApplication()->currentText(), QStringLiteral("Select One"));
    EXPECT_NE(Hub()->GetID(), ID);
    EXPECT_EQ(Hub()->CountChildren(false, false), 8);
    EXPECT_EQ(m_pTemporary->GetItemCount(), 1);
}

TEST_F(IndSelHubTest, ASingleStationConnectionStaysDisabledAfterTheApplicationIsChosen)
{
    // Two of the three station connections taken out of the catalogue for the test.
    std::vector<CData*> hidden;
    for (const char* ID : {"HUBCONN_CONE34", "HUBCONN_EXT34"}) {
        CData* entry = DB().Get(QLatin1String(ID)).MP;
        ASSERT_NE(entry, nullptr);
        entry->SetAvailable(false);
        hidden.push_back(entry);
    }
    HubAtExit restore{[&hidden] {
        for (CData* entry : hidden)
            entry->SetAvailable(true);
    }};
    ShowHubs();
    m_pHub->GetpButtonNew()->click();
    EXPECT_EQ(HubItemTexts(m_pHub->GetpComboConnect()), QStringList{"G 3/4 male, flat seal"});
    EXPECT_EQ(Hub()->GetStationConnectIDPtr().ID, QStringLiteral("HUBCONN_FLAT34"));
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    EXPECT_FALSE(m_pHub->GetpComboConnect()->isEnabled());
    EXPECT_TRUE(m_pHub->GetpComboPartner()->isEnabled());
}

TEST_F(IndSelHubTest, TheMeasuringValveChoiceFollowsThePartnerValveTheFixedSideAndTheDplLimit)
{
    AddDpCPartnerValve();
    ASSERT_FALSE(HasFatalFailure());
    ShowHubs();
    m_pHub->GetpButtonNew()->click();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    CExtComboBox* mv = m_pHub->GetpComboMvLoc();
    // A balancing valve has no controller: nothing to choose.
    EXPECT_EQ(Hub()->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_EQ(mv->count(), 0);
    EXPECT_FALSE(mv->isEnabled());

    ChoosePartner(QStringLiteral("DPCTYPE_STD"));
    ASSERT_EQ(Hub()->GetBalTypeID(), QStringLiteral("DPCTYPE_STD"));
    ASSERT_NE(Hub()->GetpDpC(), nullptr);
    EXPECT_EQ(HubItemTexts(mv), (QStringList{"primary", "secondary"}));
    EXPECT_EQ(mv->currentData().toInt(), 0);
    EXPECT_TRUE(mv->isEnabled());
    EXPECT_EQ(m_pHub->GetToolTip()->GetToolText(mv), QStringLiteral("Measuring valve is not part of the stabilized Dp"));

    // The technical parameters fix the side: filled, but not to be changed.
    auto* tech = dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
    ASSERT_NE(tech, nullptr);
    const double before = tech->GetValue(CDS_TechnicalParameter::eHubMvLocLocked);
    tech->SetValue(CDS_TechnicalParameter::eHubMvLocLocked, 1.0);
    m_pHub->FillComboMvLoc();
    EXPECT_EQ(mv->count(), 2);
    EXPECT_FALSE(mv->isEnabled());
    tech->SetValue(CDS_TechnicalParameter::eHubMvLocLocked, before);

    // On the secondary side a controller that cannot hold so small a Dp leaves no choice.
    Choose(mv, 1);
    CDS_HydroMod::CDpC* dpc = Hub()->GetpDpC();
    ASSERT_NE(dpc, nullptr);
    EXPECT_TRUE(dpc->IsMvLocLocked());
    if (!dpc->GetDpController())
        dpc->SetIDPtr(m_pDpCProduct->GetIDPtr());
    ASSERT_NE(dpc->GetDpController(), nullptr);
    ASSERT_TRUE(dpc->IsMvLocSecondary());
    m_pHub->FillComboMvLoc();
    EXPECT_EQ(mv->currentData().toInt(), 1);
    EXPECT_EQ(mv->isEnabled(), dpc->GetDpController()->GetDplmin() <= dpc->GetDpToStabilize(-1));
    EXPECT_GT(dpc->GetDpController()->GetDplmin(), dpc->GetDpToStabilize(-1));
}

namespace {
// A hub of two stations of the given total flow, every valve chosen as the hub view would,
// computed by the dialog.
void HubDefineTwoStations(CDlgIndSelHub* dlg, double totalFlow)
{
    CDS_HmHub* hub = dlg->GetTmpHub();
    hub->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
    for (int pos = 1; pos <= 2; ++pos) {
        auto* station = dynamic_cast<CDS_HmHubStation*>(dlg->GetHubPicture()->GetStation(pos).MP);
        ASSERT_NE(station, nullptr);
        station->SetReturnValveID(QStringLiteral("HSV_RET_BV_15"));
        station->SetSupplyValveID(QStringLiteral("HSV_SUP_SV_15"));
        station->GetpTermUnit()->SetQ(totalFlow / 2, true);
    }
    dlg->UpdateTmpHub(false);
}
} // namespace

TEST_F(IndSelHubTest, SelectTakesAHubUpToTheFlowLimitAndAnyHubInDirectSelection)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(2));
    const struct {
        double flow;
        bool selectable;
    } cases[] = {{0.00125, true}, {0.0012501, false}, {0.001, true}};
    for (const auto& c : cases) {
        HubDefineTwoStations(m_pHub, c.flow);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Hub()->IsHubCompletelyDefined());
        EXPECT_DOUBLE_EQ(Hub()->GetQ(), c.flow);
        EXPECT_EQ(Select()->isEnabled(), c.selectable) << c.flow;
        // The view shows a hub flow above the limit in red.
        EXPECT_EQ(View()->GetHubSheet()->GetForeColor(6, 6) == 0x0000FF, !c.selectable) << c.flow;
    }

    // Direct selection takes the hub whatever its flow, and so does the view's check after a
    // change made there.
    m_pHub->GetpRadioMode(3)->click();
    EXPECT_TRUE(Select()->isEnabled());
    for (int pos = 1; pos <= 2; ++pos)
        dynamic_cast<CDS_HydroMod*>(m_pHub->GetHubPicture()->GetStation(pos).MP)->GetpTermUnit()->SetQ(0.0012501 / 2, true);
    Hub()->ComputeAll();
    ASSERT_GT(Hub()->GetQ(), CDlgIndSelHub::kMaxTotalFlow);
    Select()->setEnabled(false);
    View()->UpdateDialogSelectButton(Hub());
    EXPECT_TRUE(Select()->isEnabled());

    // Without a hub nothing can be selected.
    m_pHub->UpdateSelectButton(nullptr);
    EXPECT_FALSE(Select()->isEnabled());
}

TEST_F(IndSelHubTest, HubsSelectedInARowTakeTheNextPositionsAndNamesOfTheirOwn)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    m_pHub->GetpRadioMode(3)->click();
    for (int i = 0; i < 3; ++i) {
        SelectHub();
        ASSERT_FALSE(HasFatalFailure());
    }
    const std::vector<CDS_HmHub*> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    std::set<QString> names;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i]->GetPos(), i);
        EXPECT_EQ(stored[i]->GetApplication(), 1);
        EXPECT_EQ(stored[i]->GetSelectionMode(), 3);
        names.insert(stored[i]->GetHMName());
    }
    EXPECT_EQ(names.size(), 3u);
    // The next identical hub waits, numbered after them.
    ASSERT_EQ(m_pTemporary->GetItemCount(), 1);
    EXPECT_EQ(Hub()->GetOwnerTable(), m_pTemporary);
    EXPECT_EQ(Hub()->GetPos(), 3);
    EXPECT_EQ(Hub()->GetSelectionMode(), 3);
    EXPECT_EQ(names.count(Hub()->GetHMName()), 0u);
    EXPECT_EQ(Select()->text(), QStringLiteral("Select"));
}

TEST_F(IndSelHubTest, TheNextHubTakesANameThatNoStoredHubBears)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    m_pHub->GetpRadioMode(3)->click();
    SelectHub();
    SelectHub();
    ASSERT_EQ(Stored().size(), 2u);
    // The first stored hub deleted: the one after it moves down, and the hub now waiting has the
    // position that the next one will be given again.
    m_Project.DeleteHydroMod(Stored().front());
    SelectHub();
    std::set<QString> names;
    for (CDS_HmHub* hub : Stored())
        names.insert(hub->GetHMName().toUpper());
    EXPECT_EQ(names.size(), Stored().size());
    ASSERT_NE(Hub(), nullptr);
    EXPECT_EQ(Hub()->GetPos(), int(Stored().size()));
    EXPECT_EQ(names.count(Hub()->GetHMName().toUpper()), 0u) << Hub()->GetHMName().toStdString();
}

TEST_F(IndSelHubTest, ACancelledConfirmationStoresNothing)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    m_pHub->GetpRadioMode(3)->click();
    const QString ID = Hub()->GetID();
    CScopedConfSelShown cancel{[](CDlgConfSel& dlg) { dlg.GetpButtonCancel()->click(); }};
    SelectHub();
    EXPECT_EQ(m_pSelected->GetItemCount(), 0);
    ASSERT_EQ(m_pTemporary->GetItemCount(), 1);
    EXPECT_EQ(Hub()->GetID(), ID);
}

TEST_F(IndSelHubTest, AppliedModificationsReplaceTheEditedStoredHub)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    m_pHub->GetpRadioMode(3)->click();
    SelectHub();
    SelectHub();
    ASSERT_EQ(Stored().size(), 2u);
    const QString editedID = Stored()[0]->GetID();
    const QString keptID = Stored()[1]->GetID();
    const int w = m_pHub->GetpButtonNew()->width();
    const int right = Select()->geometry().right();
    const int top = Select()->geometry().top();

    m_Frame->SelectProductCategory(0);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELHUB, editedID);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_pHub->isVisible());
    ASSERT_EQ(m_pTemporary->GetItemCount(), 1);
    ASSERT_NE(m_pHub->GetEditedStoredHub(), nullptr);
    EXPECT_EQ(m_pHub->GetEditedStoredHub()->GetID(), editedID);
    EXPECT_EQ(Select()->text(), QStringLiteral("Apply modifications"));
    EXPECT_EQ(m_pHub->GetpButtonNew()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Select()->width(), int(w * 1.6 + 0.5));
    EXPECT_EQ(Select()->geometry().right(), right);
    EXPECT_EQ(Select()->geometry().top(), top);
    EXPECT_EQ(Select()->height(), m_pHub->GetpButtonNew()->height());
    EXPECT_EQ(m_pHub->GetpComboApplication()->currentText(), QStringLiteral("Heating"));
    EXPECT_TRUE(m_pHub->GetpRadioMode(3)->isChecked());

    // Four stations, then Apply: the copy takes the stored hub's place.
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(4));
    const QString copyID = Hub()->GetID();
    SelectHub();
    const std::vector<CDS_HmHub*> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->GetID(), keptID);
    EXPECT_EQ(stored[1]->GetID(), copyID);
    EXPECT_EQ(stored[1]->CountChildren(false, false), 4);
    EXPECT_TRUE(stored[1]->GetSelectedInfos()->GetEditedObjIDPtr().ID.isEmpty());
    // Then a plain next hub again.
    ASSERT_EQ(m_pTemporary->GetItemCount(), 1);
    EXPECT_EQ(m_pHub->GetEditedStoredHub(), nullptr);
    EXPECT_EQ(Select()->text(), QStringLiteral("Select"));
    EXPECT_EQ(m_pHub->GetpButtonNew()->text(), QStringLiteral("New"));
    EXPECT_EQ(Select()->width(), w);
    EXPECT_EQ(Select()->geometry().right(), right);
}

TEST_F(IndSelHubTest, EditingAnotherHubMeanwhileAsksFirstAndNoChangesNothing)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    m_pHub->GetpRadioMode(3)->click();
    SelectHub();
    SelectHub();
    const std::vector<CDS_HmHub*> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(m_pHub->OnEditHub(stored[0]), 0);
    ASSERT_NE(m_pHub->GetEditedStoredHub(), stored[1]);
    const QString copyID = Hub()->GetID();
    m_Boxes.clear();

    m_Answers.push_back(IDNO);
    m_pHub->OnEditHub(stored[1]);
    EXPECT_EQ(AskedIds(), QList<int>{22728});
    ASSERT_EQ(m_pTemporary->GetItemCount(), 1);
    EXPECT_EQ(Hub()->GetID(), copyID);
    EXPECT_EQ(m_pHub->GetEditedStoredHub(), stored[0]);
    EXPECT_EQ(Stored(), stored);

    // Cancel leaves the stored hub as it was and goes on with a new hub.
    m_pHub->GetpButtonNew()->click();
    EXPECT_EQ(m_pHub->GetEditedStoredHub(), nullptr);
    EXPECT_EQ(Select()->text(), QStringLiteral("Select"));
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(m_pTemporary->GetItemCount(), 1);
}

TEST_F(IndSelHubTest, WithHubsOffNoHubIsBuiltAndEditsAreIgnored)
{
    m_App->SetHubUsed(false);
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    ShowHubs();
    m_pHub->GetpButtonNew()->click();
    EXPECT_EQ(m_pTemporary->GetItemCount(), 0);
    EXPECT_EQ(Hub(), nullptr);
    EXPECT_FALSE(Select()->isEnabled());

    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub")));
    m_pSelected->Insert(ref, true);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELHUB, ref.ID);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTemporary->GetItemCount(), 0);
    EXPECT_EQ(Hub(), nullptr);
}

TEST_F(IndSelHubTest, ANewDocumentWhileShownBuildsAFreshHubAtOnce)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppCooling);
    // A new project, as the document makes it, then the notification.
    ASSERT_TRUE(m_Doc->OnNewDocument());
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_FALSE(m_pHub->IsTmpHubRebuildPending());
    ASSERT_NE(Hub(), nullptr);
    auto* temporary = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetItemCount(), 1);
    EXPECT_EQ(Hub()->GetOwnerTable(), temporary);
    EXPECT_EQ(m_pHub->GetpComboApplication()->currentText(), QStringLiteral("Select One"));
    EXPECT_EQ(Hub()->GetApplication(), 0);
}

TEST_F(IndSelHubTest, AStationRemovedInTheViewBringsTheStationCountAlong)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    ASSERT_TRUE(View()->PrepareContextMenu(View()->GetStationSheet(), 4, 13));
    View()->RunCommand(CRViewSSelHub::ID_DELETE);
    ASSERT_EQ(Hub()->CountChildren(false, false), 7);
    EXPECT_EQ(m_pHub->GetpComboStations()->currentText(), QStringLiteral("7"));
}

TEST_F(IndSelHubTest, TheViewShowsTheHubOfTheDialogAndFollowsItsSelectionMode)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(4));
    ASSERT_EQ(Hub()->GetItemCount(), 4);
    CRViewSSelHub* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetHubSheet()->GetModuleAtRow(6), Hub());
    EXPECT_EQ(SSGetMaxRows(view->GetStationSheet()), 9);
    EXPECT_TRUE(SSIsColHidden(view->GetStationSheet(), 43));

    // "Flow and loop details": the loop terminal unit and pipe groups.
    m_pHub->GetpRadioMode(2)->click();
    for (int col : {31, 43, 44, 45})
        EXPECT_FALSE(SSIsColHidden(view->GetStationSheet(), col)) << col;

    ASSERT_TRUE(view->PrepareContextMenu(view->GetStationSheet(), 4, 7));
    view->RunCommand(CRViewSSelHub::ID_DELETE);
    ASSERT_EQ(Hub()->GetItemCount(), 3);
    EXPECT_EQ(SSGetMaxRows(view->GetStationSheet()), 8);
    for (int pos = 1; pos <= 3; ++pos)
        EXPECT_EQ(view->GetStationSheet()->GetCellText(2, 5 + pos), QString::number(pos));
    EXPECT_EQ(m_pHub->GetpComboStations()->currentText(), QStringLiteral("3"));
}

TEST_F(IndSelHubTest, TheHubRowOfAControllerHubOffersNoLockOnItsBalancingValve)
{
    AddDpCPartnerValve();
    ASSERT_FALSE(HasFatalFailure());
    ShowHubs();
    m_pHub->GetpButtonNew()->click();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    ChoosePartner(QStringLiteral("DPCTYPE_STD"));
    ASSERT_EQ(Hub()->GetBalTypeID(), QStringLiteral("DPCTYPE_STD"));
    // Flows give the controller its product.
    for (int pos = 1; pos <= Hub()->GetItemCount(); ++pos)
        dynamic_cast<CDS_HydroMod*>(m_pHub->GetHubPicture()->GetStation(pos).MP)->GetpTermUnit()->SetQ(0.0001, true);
    m_pHub->UpdateTmpHub(false);
    CSSheetSorvane* sheet = View()->GetHubSheet();
    // The controller's group replaces the main supply valve's, with the partner valve's name.
    EXPECT_FALSE(SSIsColHidden(sheet, 24));
    EXPECT_FALSE(Hub()->GetSupRetID().isEmpty());
    EXPECT_EQ(sheet->GetCellText(24, 6), QStringLiteral("HUBTEST DpC"));
    EXPECT_TRUE(SSIsColHidden(sheet, 11));
    // The measuring valve is the hub's balancing valve: its cell stands for it, yet offers no lock.
    ASSERT_EQ(sheet->GetLockLocation(16, 6), int(eBVprim));
    ASSERT_TRUE(View()->PrepareContextMenu(sheet, 16, 6));
    EXPECT_FALSE(View()->IsCommandEnabled(CRViewSSelHub::ID_LOCK));
    EXPECT_FALSE(View()->IsCommandEnabled(CRViewSSelHub::ID_UNLOCK));
    EXPECT_TRUE(View()->IsCommandEnabled(CRViewSSelHub::ID_LOCKALL));
}

TEST_F(IndSelHubTest, AHubLeftInTheTemporaryTableIsNotTakenForTheNextOne)
{
    // A project saved with a temporary hub of its own brings it back.
    IDPTR leftover;
    ASSERT_TRUE(m_Project.CreateObject(leftover, QStringLiteral("CDS_HmHub")));
    m_pTemporary->Insert(leftover, true);
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    m_pHub->GetpRadioMode(3)->click();
    CScopedConfSelShown confirm{[](CDlgConfSel& dlg) {
        dlg.GetpEditRef1()->setText(QStringLiteral("Flat 3"));
        dlg.GetpButtonOK()->click();
    }};
    SelectHub();
    ASSERT_EQ(Stored().size(), 1u);
    ASSERT_NE(Hub(), nullptr);
    // The next hub is the copy of the stored one, references included; the other hub stays.
    EXPECT_EQ(Hub()->GetSelectedInfos()->GetReference(0), QStringLiteral("Flat 3"));
    EXPECT_EQ(Hub()->GetPos(), 1);
    EXPECT_EQ(m_pTemporary->Get(leftover.ID), leftover.MP);
}

TEST_F(IndSelHubTest, WhileTheApplicationIsOpenTheSheetsReactToTheirGroupButtonsOnly)
{
    ShowHubs();
    ASSERT_TRUE(m_pHub->IsApplicationNotSet());
    CSSheetSorvane* sheet = View()->GetStationSheet();
    auto* station = dynamic_cast<CDS_HydroMod*>(m_pHub->GetHubPicture()->GetStation(2).MP);
    ASSERT_NE(station, nullptr);
    const double flow = station->GetpTermUnit()->GetQ();

    CGridCellNotify click;
    click.Code = SSN_CLICK;
    click.Col = 6;
    click.Row = 7;
    emit sheet->Click(click);
    QList<int> highlighted;
    sheet->GetSelectedRows(&highlighted);
    EXPECT_TRUE(highlighted.isEmpty());

    sheet->SetData(6, 7, QStringLiteral("2"));
    CGridCellNotify edit;
    edit.Code = SSN_EDITCHANGE;
    edit.Col = 6;
    edit.Row = 7;
    emit sheet->EditChange(edit);
    CGridLeaveCellNotify leave;
    leave.Code = SSN_LEAVECELL;
    leave.Col = 6;
    leave.Row = 7;
    leave.NewCol = 6;
    leave.NewRow = 8;
    emit sheet->LeaveCell(leave);
    EXPECT_EQ(leave.Answer, 1);
    EXPECT_FALSE(sheet->HasPendingChange());
    EXPECT_DOUBLE_EQ(station->GetpTermUnit()->GetQ(), flow);

    QList<int> buttons;
    sheet->GetExpandCollapseColumnsButtons(2, &buttons);
    ASSERT_FALSE(buttons.isEmpty());
    const int state = sheet->IsColumnGroupCollapsed(buttons.first(), 2);
    click.Col = buttons.first();
    click.Row = 2;
    emit sheet->Click(click);
    EXPECT_EQ(sheet->IsColumnGroupCollapsed(buttons.first(), 2), 1 - state);
}

TEST_F(IndSelHubTest, FlowsAloneMakeAHubSelectableInEveryFlowModeAndAModeSwitchKeepsThem)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(4));
    auto station = [&](int pos) {
        return dynamic_cast<CDS_HmHubStation*>(m_pHub->GetHubPicture()->GetStation(pos).MP);
    };
    // Only the flows, as the hub view takes them: the valves and pipes are the computation's.
    for (int pos = 1; pos <= 4; ++pos) {
        ASSERT_NE(station(pos), nullptr);
        station(pos)->GetpTermUnit()->SetQ(0.0001 * pos, true);
    }
    for (int mode : {0, 1, 2}) {
        m_pHub->GetpRadioMode(mode)->click();
        ASSERT_EQ(Hub()->GetSelectionMode(), mode);
        for (int pos = 1; pos <= 4; ++pos)
            EXPECT_DOUBLE_EQ(station(pos)->GetpTermUnit()->GetQ(), 0.0001 * pos) << "mode " << mode << " station " << pos;
        EXPECT_NEAR(Hub()->GetQ(), 0.001, 1e-12) << "mode " << mode;
        EXPECT_TRUE(Hub()->IsHubCompletelyDefined()) << "mode " << mode;
        EXPECT_TRUE(Select()->isEnabled()) << "mode " << mode;
    }
    // Direct selection starts from no flow: the hub's total follows its stations.
    m_pHub->GetpRadioMode(3)->click();
    for (int pos = 1; pos <= 4; ++pos)
        EXPECT_EQ(station(pos)->GetpTermUnit()->GetQ(), 0.0);
    EXPECT_EQ(Hub()->GetQ(), 0.0);
}

namespace {
// The calculation output's lines as text id and kind, in place of the pane's while it lives.
class HubOutputRecorder : public CHMOutputSink {
public:
    HubOutputRecorder() : m_pPrevious(HMOutputSink()) { SetHMOutputSink(this); }
    ~HubOutputRecorder() override { SetHMOutputSink(m_pPrevious); }
    void ClearData() override {}
    void BlockOutput() override {}
    void ReleaseOutput() override {}
    bool AddMessage(int textId, int kind, CHydroModBase*, const QStringList&) override
    {
        lines.emplace_back(textId, kind);
        return true;
    }
    std::vector<std::pair<int, int>> lines;

private:
    CHMOutputSink* m_pPrevious;
};
} // namespace

TEST_F(IndSelHubTest, AHubStoredAndTheNextPreparedWriteNothingIntoTheCheckOutput)
{
    m_Project.GetpPrjParams()->SetAutoCheckHM(true);
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(4));
    HubOutputRecorder output;
    for (int pos = 1; pos <= 4; ++pos)
        dynamic_cast<CDS_HmHubStation*>(m_pHub->GetHubPicture()->GetStation(pos).MP)->GetpTermUnit()->SetQ(0.0001 * pos, true);
    m_pHub->UpdateTmpHub(false);
    SelectHub();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Stored().size(), 1u);
    // The check output speaks of the user's network; the hubs in the selection tables are none.
    int errors = 0;
    for (const auto& [id, kind] : output.lines)
        errors += kind == CHMInterface::ekError;
    EXPECT_EQ(errors, 0);
    QStringList written;
    for (const auto& [id, kind] : output.lines)
        written << QStringLiteral("%1/%2").arg(id).arg(kind);
    EXPECT_TRUE(output.lines.empty()) << written.join(u' ').toStdString();
}

// The valve a station is sized with is one of the hub's own station valves, so that the name its
// row shows and the figures beside it are those of one valve, at small flows and large.
TEST_F(IndSelHubTest, TheHubAndEachStationAreSizedWithTheHubValvesTheirRowsName)
{
    ShowHubs();
    ChooseApplication(CDlgIndSelHub::eAppHeating);
    Choose(m_pHub->GetpComboStations(), m_pHub->GetpComboStations()->findData(4));
    const double flows[] = {40, 150, 300, 900}; // l/h
    for (int pos = 1; pos <= 4; ++pos) {
        auto* station = dynamic_cast<CDS_HmHubStation*>(m_pHub->GetHubPicture()->GetStation(pos).MP);
        ASSERT_NE(station, nullptr);
        station->GetpTermUnit()->SetQ(flows[pos - 1] / 3600.0 / 1000.0, true);
    }
    Hub()->OnComponentChanged(eceResize, nullptr);
    Hub()->ComputeAll();
    View()->Redraw();
    // The hub's own balancing valve on the main return likewise.
    ASSERT_TRUE(Hub()->GetpBv());
    const auto* main = dynamic_cast<const CDB_HubValv*>(Hub()->GetReturnValveIDPtr().MP);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Hub()->GetpBv()->GetIDPtr().MP, main->GetValveIDPtr().MP)
        << "hub: sized with " << Hub()->GetpBv()->GetIDPtr().ID.toStdString() << ", named "
        << main->GetValveIDPtr().ID.toStdString();
    CSSheetSorvane* sheet = View()->GetStationSheet();
    for (int pos = 1; pos <= 4; ++pos) {
        auto* station = dynamic_cast<CDS_HmHubStation*>(m_pHub->GetHubPicture()->GetStation(pos).MP);
        ASSERT_TRUE(station && station->GetpBv());
        const auto* valve = dynamic_cast<const CDB_HubStaValv*>(station->GetReturnValveIDPtr().MP);
        ASSERT_NE(valve, nullptr) << "station " << pos;
        EXPECT_EQ(station->GetpBv()->GetIDPtr().MP, valve->GetValveIDPtr().MP)
            << "station " << pos << ": sized with " << station->GetpBv()->GetIDPtr().ID.toStdString() << ", named "
            << valve->GetValveIDPtr().ID.toStdString();
        EXPECT_GT(station->GetpBv()->GetSetting(), 0.0) << "station " << pos;
        // The row names the valve by its product's name.
        const auto* product = dynamic_cast<const CDB_Product*>(station->GetpBv()->GetIDPtr().MP);
        ASSERT_NE(product, nullptr);
        bool named = false;
        for (int col = 1; col <= SSGetMaxCols(sheet); ++col)
            named = named || sheet->GetCellText(col, 5 + pos) == product->GetName();
        EXPECT_TRUE(named) << "station " << pos << ": " << product->GetName().toStdString();
    }
}
