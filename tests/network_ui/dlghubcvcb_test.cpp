// The hub station's control-valve pop-up on a test sheet: its choices by the user's unit, the
// cascade of its lists and what losing activation writes into the station.
#include "networksheet_support.h"

#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/module/location.h"
#include "network/hub/hmhub.h"
#include "network_ui/picklists/dlghubcvcb.h"
#include "ui/extcombobox.h"

#include <QLabel>
#include <QTest>

using namespace networksheet_test;

namespace {

// Each test starts with a hub station whose valve is given by a Kv with proportional control. The
// pop-up object exists from SetUp on, but it is opened only by the test itself, so a test can
// still change the station first.
class HubCvPopupTest : public NetworkSheetTest {
protected:
    void SetUp() override
    {
        NetworkSheetTest::SetUp();
        m_Sheet->show();
        // The pop-up opens over a cell and reacts to activation, so the sheet has to be really on
        // screen before a test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Sheet.get()));
        CDS_HydroMod* sub = Network(0);
        CDS_HydroMod* circuit = Add(sub, 1);
        circuit->SetHMName(QStringLiteral("C1"));
        circuit->SetModule(false);
        circuit->SetSchemeIDPtr(Ref("DC_BV"), true);
        Build(sub);
        ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetCircuits));
        // The hub is added after Build, so the sheet has no row for it. That does not matter,
        // because OpenAtCell is given the station separately and uses the cell at row 8 only as a
        // place.
        m_Hub = dynamic_cast<CDS_HmHub*>(Add(sub, 2, "CDS_HmHub"));
        ASSERT_TRUE(m_Hub);
        m_Station = dynamic_cast<CDS_HmHubStation*>(Add(m_Hub, 1, "CDS_HmHubStation"));
        ASSERT_TRUE(m_Station);
        m_Station->SetCvMode(CDS_HmHubStation::eCvKv, CDS_HydroMod::CCv::eCvProportional);
        m_Popup = std::make_unique<CDlgHubCvCB>(m_Sheet.get());
    }
    void TearDown() override
    {
        // The pop-up was created on the sheet, so it is closed and destroyed before the base class
        // takes the sheet down.
        if (m_Popup && m_Popup->IsWindowCreated())
            m_Popup->CloseAndNotify();
        m_Popup.reset();
        NetworkSheetTest::TearDown();
    }
    bool Open() { return m_Popup->OpenAtCell(m_Station, CSheetHMCalc::Circ_CvName, 8); }
    CExtComboBox* Combo(CDlgHubCvCB::Combo c) { return m_Popup->GetCombo(c); }

    CDS_HmHub* m_Hub = nullptr;
    CDS_HmHubStation* m_Station = nullptr;
    std::unique_ptr<CDlgHubCvCB> m_Popup;
};

TEST_F(HubCvPopupTest, TheValueChoiceReadsKvOrCvByTheUsersUnit)
{
    CUnitDatabase& units = CreateUnitDB();
    // The unit setting is shared by the whole program, so the previous index is kept and put back
    // at the end.
    const int previous = units.GetDefaultUnitIndex(PHYS_VALVCOEFF);
    const struct {
        int unit;
        const char* text;
    } cases[] = {{0, "Work with Kv values"}, {1, "Work with CV values"}};
    for (const auto& k : cases) {
        units.SetDefaultUnitIndex(PHYS_VALVCOEFF, k.unit);
        // The text is chosen on opening, so the pop-up has to be opened again after each change of
        // unit.
        ASSERT_TRUE(Open()) << k.unit;
        CExtComboBox* choice = Combo(CDlgHubCvCB::CvChoice);
        ASSERT_GE(choice->count(), 2) << k.unit;
        EXPECT_EQ(choice->itemText(0), QStringLiteral("None")) << k.unit;
        EXPECT_EQ(choice->itemText(1), QLatin1String(k.text)) << k.unit;
        EXPECT_EQ(choice->currentData().toInt(), int(CDS_HmHubStation::eCvKv)) << "the station's choice";
        // A value given as a Kv offers both control types and no catalogue attributes.
        EXPECT_EQ(Combo(CDlgHubCvCB::CtrlType)->count(), 2) << k.unit;
        EXPECT_TRUE(Combo(CDlgHubCvCB::CtrlType)->isEnabled()) << k.unit;
        EXPECT_EQ(Combo(CDlgHubCvCB::Connection)->count(), 0) << k.unit;
    }
    units.SetDefaultUnitIndex(PHYS_VALVCOEFF, previous);
}

TEST_F(HubCvPopupTest, NoneClearsAndDisablesTheLowerListsAndSavingLeavesAStationWithoutValve)
{
    ASSERT_TRUE(Open());
    CExtComboBox* choice = Combo(CDlgHubCvCB::CvChoice);
    // The entry is looked up by its data and not by a fixed index. Selecting it is enough to empty
    // the lists below it.
    choice->setCurrentIndex(choice->findData(int(CDS_HmHubStation::eCvNone)));
    for (auto c : {CDlgHubCvCB::CtrlType, CDlgHubCvCB::Connection, CDlgHubCvCB::Version, CDlgHubCvCB::PN}) {
        EXPECT_EQ(Combo(c)->count(), 0) << c;
        EXPECT_FALSE(Combo(c)->isEnabled()) << c;
        EXPECT_FALSE(m_Popup->GetLabel(c)->isEnabled()) << c;
    }
    // Losing activation is what saves; no button is pressed. With None chosen, the station gets
    // the scheme DC_BV and no longer has a control valve.
    m_Popup->OnActivate(WA_INACTIVE);
    ASSERT_TRUE(m_Station->GetSchemeIDPtr().MP);
    EXPECT_EQ(m_Station->GetSchemeIDPtr().ID, QStringLiteral("DC_BV"));
    EXPECT_EQ(m_Station->GetpCV(), nullptr);
    EXPECT_EQ(m_Station->GetCvMode(), int(CDS_HmHubStation::eCvNone));
}

TEST_F(HubCvPopupTest, TheRangeCascadesItsListsAndSavingTakesTheChosenAttributes)
{
    m_Station->CreatePipes(false, ePipePrim);
    ASSERT_TRUE(m_Station->GetpCircuitPipe());
    m_Station->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
    ASSERT_TRUE(Open());
    CExtComboBox* choice = Combo(CDlgHubCvCB::CvChoice);
    // findData returns -1 if the entry is missing, which the next check turns into a clear
    // message.
    const int range = choice->findData(int(CDS_HmHubStation::eCvRange));
    ASSERT_GE(range, 0) << "the catalogue has control valves";
    EXPECT_EQ(choice->itemText(range), QStringLiteral("From Norvellia range"));
    choice->setCurrentIndex(range);
    ASSERT_GT(Combo(CDlgHubCvCB::CtrlType)->count(), 0);
    for (auto c : {CDlgHubCvCB::CtrlType, CDlgHubCvCB::Connection, CDlgHubCvCB::Version, CDlgHubCvCB::PN}) {
        // A list with one entry shows it but cannot be opened, and one with two or more is
        // enabled. An empty list has no selection, so its index is -1.
        EXPECT_EQ(Combo(c)->isEnabled(), Combo(c)->count() > 1) << c << " a single entry is fixed";
        EXPECT_EQ(Combo(c)->currentIndex(), Combo(c)->count() > 0 ? 0 : -1) << c;
    }
    ASSERT_GT(Combo(CDlgHubCvCB::Connection)->count(), 0);
    EXPECT_GT(Combo(CDlgHubCvCB::Version)->count(), 0) << "filled for the selected connection";
    // The connection is read now because the next step ends the editing, and the saved valve is
    // compared with it afterwards.
    const QString connection = Combo(CDlgHubCvCB::Connection)->currentData().toString();

    m_Popup->OnActivate(WA_INACTIVE);
    // A valve from the range changes the scheme as well, and the connection chosen in the list is
    // kept on the valve as the user's choice.
    EXPECT_EQ(m_Station->GetSchemeIDPtr().ID, QStringLiteral("2WD_BV1"));
    CDS_HydroMod::CCv* cv = m_Station->GetpCV();
    ASSERT_TRUE(cv);
    EXPECT_TRUE(cv->IsKelCv());
    ASSERT_TRUE(cv->GetUserChoiceConn());
    EXPECT_EQ(cv->GetUserChoiceConn()->GetID(), connection);
}

TEST_F(HubCvPopupTest, ASecondOpeningReinitialisesTheWindowForTheOtherStation)
{
    ASSERT_TRUE(Open());
    QWidget* window = m_Popup.get();
    CDS_HmHubStation* other = dynamic_cast<CDS_HmHubStation*>(Add(m_Hub, 2, "CDS_HmHubStation"));
    ASSERT_TRUE(other);
    // This station has no valve while the first has a Kv, so anything left over from the first
    // opening would show in the lists.
    other->SetCvMode(CDS_HmHubStation::eCvNone, 0);
    // The pop-up is opened again without being closed. It has to switch to the new station and
    // refill its lists from it.
    ASSERT_TRUE(m_Popup->OpenAtCell(other, CSheetHMCalc::Circ_CvName, 8));
    EXPECT_EQ(m_Popup.get(), window);
    EXPECT_EQ(m_Popup->GetStation(), other);
    EXPECT_EQ(Combo(CDlgHubCvCB::CvChoice)->currentData().toInt(), int(CDS_HmHubStation::eCvNone));
    EXPECT_FALSE(Combo(CDlgHubCvCB::CtrlType)->isEnabled());
}

} // namespace
