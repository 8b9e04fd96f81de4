// The actuator pop-up of a circuit's control valve: the set box, the cascade of the four lists,
// the actuator's data, what OK writes, the closing and the placement under the cell.

#include "dialogs_support.h"

#include "app/componentdialogs.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/registercatalogue.h"
#include "core/test_support.h"
#include "dialogs/registerdialogs.h"
#include "dialogs/tools/dlgselectactuator.h"
#include "helpers/cataloguetext.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "platform/ui/ssgrid.h"
#include "project/prjparams.h"
#include "ui/xgroupbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// A grid that records what its pop-ups tell it.
class ActuatorHostSheet : public CSSheet {
public:
    // Keeps a record of the close notices, so a test can tell how many came, from which pop-up,
    // and whether result was true, as it is after OK.
    void OnSpreadComboClosed(QWidget* popup, bool result) override { Closed.append({popup, result}); }
    QList<QPair<QWidget*, bool>> Closed;
};

// Power supplies 24 V and 230 V; signals 0-10 V and on-off; actuators A (24 V, 0-10 V, no
// fail-safe, no output signal), B (24 V and 230 V, 0-10 V and on-off, fail-safe 1, 0-10 V out),
// C (230 V, on-off, fail-safe 2), D (24 V, 0-10 V, no fail-safe); groups GRP_AB, GRP_AD and
// GRP_BC; valves CV_AB and CV_AD on their groups, CV_SET (sold in a set with C, adapter AD_C) on
// GRP_BC, CV_COC on GRP_AD closing 300 kPa at the actuators' 100 N. A module with a control valve on a shown grid.
class SelectActuatorTest : public DialogsTest {
protected:
    // The catalogue is built from several small texts, one Read() each, because Group() looks its
    // actuators up in the catalogue and so needs them there already. The module, the shown grid
    // and, last, the pop-up follow, since the pop-up is constructed on the grid.
    void SetUp() override
    {
        DialogsTest::SetUp();
        // A fatal failure in the base SetUp() only leaves that function, so it has to be asked for
        // here before anything relies on the base fixture.
        if (HasFatalFailure())
            return;
        RegisterCatalogueClasses();
        RegisterNetworkClasses();
        CatalogueText t;
        t.Table("DN_TAB").Entry("DN_15", "DN_TAB", "DN 15", "2");
        t.Table("POWSUPPLY_TAB").Entry("POW_24", "POWSUPPLY_TAB", "24 V", "1").Entry("POW_230", "POWSUPPLY_TAB", "230 V", "3");
        t.Table("SIG_TAB").Entry("SIG_PROP", "SIG_TAB", "0-10 V", "0", "2").Entry("SIG_ONOFF", "SIG_TAB", "On-off", "1", "1");
        t.Add(QStringLiteral("new:CDB_ControlProperties(CP_FS)->\n{\n0\n1\n2\n0\n1\n0\n}\n"));
        t.Table("ACTUATOR_TAB").Table("CTRLVALV_TAB").Table("ADAPTER_TAB");
        t.Table("CVACTSET_TAB", "ROOT_TABLE", nullptr, "CTableSet");
        Read(t);
        Actuator("ACT_A", "POW_24", "SIG_PROP", "", 0);
        // The escaped pair leaves one backslash in the text, which separates the IDs of a list:
        // ACT_B gets two supplies and two input signals.
        Actuator("ACT_B", "POW_24\\POW_230", "SIG_PROP\\SIG_ONOFF", "SIG_PROP", 1);
        Actuator("ACT_C", "POW_230", "SIG_ONOFF", "", 2);
        Actuator("ACT_D", "POW_24", "SIG_PROP", "", 0);
        // ACT_A and ACT_B sit in two groups each, so what the pop-up lists depends on the group of
        // the chosen valve and not just on the actuator table.
        Group("GRP_AB", {"ACT_A", "ACT_B"});
        Group("GRP_AD", {"ACT_A", "ACT_D"});
        Group("GRP_BC", {"ACT_B", "ACT_C"});
        Valve("CV_AB", "GRP_AB");
        Valve("CV_AD", "GRP_AD");
        Valve("CV_SET", "GRP_BC", "CDB_Product::PartOfaSet=1");
        CatalogueText coc;
        // The pair 100 and 300000 meets the MaxForceTorque of 100 that Actuator() gives to all its
        // objects; the data text shows the 300000 as 300 kPa.
        coc.Add(QStringLiteral("new:CDB_CloseOffChar(COC)->\n{\n0\n0\n100\\300000\n}\n"));
        Read(coc);
        Valve("CV_COC", "GRP_AD", "CDB_ControlValve::CloseOffCharID=COC");
        CatalogueText a;
        a.Object("CDB_Accessory", "AD_C", "ADAPTER_TAB", {"CDB_Accessory::Name=\"AD_C\""});
        // The set refers to the valve, the actuator and the adapter by ID alone. It comes after
        // all three, the adapter standing just before it in the same text.
        a.Add(QStringLiteral("new:CDB_Set(S_C)->CVACTSET_TAB\n{\n{\n0\n1\n0\n0\n0\n0\n}\n\"S_C\"\n\"S_C\"\nCV_SET\nACT_C\nAD_C\n\"\"\n}\n"));
        Read(a);

        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        m_Project.GetTable(QStringLiteral("PIPING_TAB"))->Insert(ref, true);
        m_pHM = static_cast<CDS_HydroMod*>(ref.MP);
        m_pHM->SetModule(false);
        ASSERT_TRUE(m_pHM->CreateCv(1));
        m_pCv = m_pHM->GetpCV();
        // Marks the valve as one from the catalogue.
        // AnIncompleteChoiceOnlySetsTheRequestedFlagAndStaysOpen turns this off to get empty
        // lists.
        m_pCv->SetKelCv(true);
        // The parameter starts switched off, so a test that expects the set box to be ticked by it
        // must switch it on before Open().
        Params()->SetActuatorSelectedByPackage(false);

        ASSERT_EQ(m_Grid.Create(SS_WS_VISIBLE, QRect(100, 100, 400, 300), nullptr, 1), 1);
        // Six columns and eight rows cover the cells the tests open at: (3, 4) and the last one,
        // (6, 8).
        ASSERT_TRUE(SSSetMaxCols(&m_Grid, 6));
        ASSERT_TRUE(SSSetMaxRows(&m_Grid, 8));
        m_Grid.show();
        // Placement maps cells to screen coordinates and one test sends real mouse clicks, so the
        // grid has to be on the screen before the pop-up is made.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Grid));
        m_pPopup = std::make_unique<CDlgSelectActuator>(3, true, &m_Grid);
    }
    void TearDown() override
    {
        // The pop-up was made on m_Grid and works on a module of m_Project, so it is destroyed
        // while both still exist.
        m_pPopup.reset();
        DialogsTest::TearDown();
    }

    void Read(const CatalogueText& t)
    {
        CBinIStream in = Utf16Stream(t.Get());
        int counter = 0;
        // A null result stands for a text read without error. The check isn't fatal, which is why
        // Actuator() and Valve() go on to ask through Get() whether their object arrived.
        EXPECT_TRUE(m_Catalogue.ReadTextObjects(in, counter).isNull());
    }
    void Actuator(const char* ID, const char* supplies, const char* inputs, const char* outputs, int failSafe)
    {
        std::vector<QByteArray> keys = {QByteArray("CDB_Actuator::Name=\"") + ID + '"',
                                        QByteArray("CDB_Actuator::MaxForceTorque=100"),
                                        QByteArray("CDB_ElectroActuator::PowerSupplyIDs=") + supplies,
                                        QByteArray("CDB_ElectroActuator::InputSignalIDs=") + inputs,
                                        QByteArray("CDB_ElectroActuator::FailSafe=") + QByteArray::number(failSafe)};
        // Without outputs the key is left out altogether instead of being written empty. ACT_A is
        // such an actuator, and its data text shows the dash.
        if (*outputs)
            keys.push_back(QByteArray("CDB_ElectroActuator::OutputSignalIDs=") + outputs);
        CatalogueText t;
        t.Object("CDB_ElectroActuator", ID, "ACTUATOR_TAB", keys);
        Read(t);
        ASSERT_TRUE(Get<CDB_ElectroActuator>(ID)) << ID;
    }
    void Group(const char* ID, std::initializer_list<const char*> members)
    {
        CatalogueText t;
        // The text only creates an empty table; the members are then inserted by hand, so they
        // must have been read before the group.
        t.Table(ID);
        Read(t);
        for (const char* m : members)
            Get<CTable>(ID)->Insert(m_Catalogue.Get(QString::fromLatin1(m)), false);
    }
    void Valve(const char* ID, const char* group, const char* more = "")
    {
        CatalogueText t;
        // The argument more goes in as one extra line of the block, so it must be a complete
        // key=value pair; when empty it leaves a blank line. The three arguments are substituted
        // in one pass, so a percent sign in one of them isn't expanded again.
        t.Add(QStringLiteral("new:CDB_ControlValve(%1)->CTRLVALV_TAB\nInherited()\n{\nCDB_ControlValve::CtrlPropID=CP_FS\n"
                             "CDB_KelProduct::SizeID=DN_15\nCDB_ControlValve::ActuatorGroupID=%2\n%3\n}\n}\n")
                  .arg(QLatin1String(ID), QLatin1String(group), QLatin1String(more)));
        Read(t);
        ASSERT_TRUE(Get<CDB_ControlValve>(ID)) << ID;
    }
    template <class T = CData>
    T* Get(const char* ID)
    {
        // The cast gives null for an object of another class as well as for a missing one, so the
        // checks in Actuator() and Valve() cover the type too.
        return dynamic_cast<T*>(m_Catalogue.Get(QString::fromLatin1(ID)).MP);
    }
    IDPTR Ref(const char* ID) { return m_Catalogue.Get(QString::fromLatin1(ID)); }
    CPrjParams* Params() { return m_Project.GetpPrjParams()->GetpPrjParams(); }

    // The valve as the module's catalogue product; the requested flag as given.
    void OnValve(const char* ID, bool requested = true)
    {
        m_pCv->SetCvIDPtr(Ref(ID));
        m_pCv->SetActrRequested(requested ? 1 : 0);
    }
    void Open()
    {
        // Column 3, row 4. The OK test moves the active cell elsewhere and expects to find it here
        // again afterwards.
        m_pPopup->OpenAtCell(m_pHM, 3, 4);
        ASSERT_TRUE(m_pPopup->IsShown());
    }
    static QStringList Items(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // In Qt setCurrentIndex() doesn't emit activated(), which reports a user's choice only.
        // Without this line the lists further down the cascade would not be told of the change.
        emit combo->activated(index);
    }
    QStringList InfoLines() const
    {
        // Accepts the three usual line ends. The two-character one is tried first, or it would
        // count as two breaks and add empty lines.
        return m_pPopup->GetInfoEdit()->toPlainText().split(QRegularExpression(QStringLiteral("\r?\n|\r")));
    }

    ActuatorHostSheet m_Grid;
    std::unique_ptr<CDlgSelectActuator> m_pPopup;
    // Plain pointers into the project's data, filled by SetUp(); they don't own what they point
    // to.
    CDS_HydroMod* m_pHM = nullptr;
    CDS_HydroMod::CCv* m_pCv = nullptr;
};

TEST_F(SelectActuatorTest, AValveWithoutSetsLeavesTheSetBoxDisabledAndListsItsFittingActuators)
{
    OnValve("CV_AB");
    // With the parameter on, an unticked box can only mean that no set contains CV_AB.
    Params()->SetActuatorSelectedByPackage(true);
    Open();
    EXPECT_FALSE(m_pPopup->GetSetCheck()->isEnabled());
    EXPECT_FALSE(m_pPopup->GetSetCheck()->isChecked());
    EXPECT_EQ(Items(m_pPopup->GetPowerCombo()), (QStringList{"24 V", "230 V"}));
    EXPECT_TRUE(m_pPopup->GetPowerCombo()->isEnabled());
    // The choice must rebuild the lists below it: ACT_A has 24 V only and drops out, while both
    // signals of ACT_B remain.
    Choose(m_pPopup->GetPowerCombo(), QStringLiteral("230 V"));
    EXPECT_EQ(Items(m_pPopup->GetInputCombo()), (QStringList{"On-off", "0-10 V"})) << "B alone offers 230 V";
    EXPECT_EQ(Items(m_pPopup->GetActuatorCombo()), (QStringList{"ACT_B"}));
}

TEST_F(SelectActuatorTest, ASingleChoiceIsSelectedAndDisabledAndTheCascadeGoesOn)
{
    OnValve("CV_AD");
    Open();
    // ACT_A and ACT_D agree in supply, signal and fail-safe, so the first three lists shrink to
    // one entry each and only the actuator list leaves a choice.
    for (QComboBox* combo : {m_pPopup->GetPowerCombo(), m_pPopup->GetInputCombo(), m_pPopup->GetFailSafeCombo()}) {
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_FALSE(combo->isEnabled());
    }
    EXPECT_EQ(m_pPopup->GetPowerCombo()->currentText(), QStringLiteral("24 V"));
    EXPECT_EQ(Items(m_pPopup->GetActuatorCombo()).size(), 2) << "A and D at the end of the cascade";
    EXPECT_TRUE(m_pPopup->GetActuatorCombo()->isEnabled());
}

TEST_F(SelectActuatorTest, TheStoredChoiceIsPreselectedAndAnActuatorNoLongerListedFallsBackToTheFirst)
{
    OnValve("CV_AD");
    m_pCv->SetActrIDPtr(Ref("ACT_D"));
    Open();
    EXPECT_EQ(m_pPopup->GetActuatorCombo()->currentText(), QStringLiteral("ACT_D"));
    // Needed before the next Open(): opening at the cell where the pop-up already stands closes it
    // instead.
    m_pPopup->ClosePopup();

    // ACT_C is not in GRP_AD, so the stored actuator can't be found in the list and the first
    // entry is selected instead of none.
    m_pCv->SetActrIDPtr(Ref("ACT_C"));
    Open();
    EXPECT_EQ(m_pPopup->GetActuatorCombo()->currentIndex(), 0);
}

TEST_F(SelectActuatorTest, TheSetBoxFollowsTheSetChoiceAndTheTechnicalParameter)
{
    OnValve("CV_SET");
    // Without actuator: the parameter alone.
    Params()->SetActuatorSelectedByPackage(true);
    Open();
    EXPECT_TRUE(m_pPopup->GetSetCheck()->isEnabled());
    EXPECT_TRUE(m_pPopup->GetSetCheck()->isChecked());
    // GRP_BC also holds ACT_B, but the ticked box leaves only the actuators that a set joins with
    // this valve.
    EXPECT_EQ(Items(m_pPopup->GetActuatorCombo()), (QStringList{"ACT_C"}));
    m_pPopup->ClosePopup();
    // With an actuator: choice 1, or undecided with the parameter on.
    const struct {
        // An explicit choice outweighs the parameter in both directions: 1 ticks the box with the
        // parameter off, 0 leaves it clear with the parameter on. Only the undecided -1 takes the
        // parameter's value.
        int choice;
        bool byPackage;
        bool checked;
    } cases[] = {{1, false, true}, {0, true, false}, {-1, true, true}, {-1, false, false}};
    m_pCv->SetActrIDPtr(Ref("ACT_C"));
    for (const auto& c : cases) {
        m_pCv->SetCvActrSetChoice(c.choice);
        Params()->SetActuatorSelectedByPackage(c.byPackage);
        Open();
        EXPECT_EQ(m_pPopup->GetSetCheck()->isChecked(), c.checked) << c.choice << ' ' << c.byPackage;
        m_pPopup->ClosePopup();
    }
}

TEST_F(SelectActuatorTest, TheDataTextShowsADashForMissingOutputSignalsAndCloseOffOnlyWithACharacteristic)
{
    m_pCv->SetActrIDPtr(Ref("ACT_A"));
    // Both valves use GRP_AD, so the same actuator is shown twice and the close-off line is the
    // only difference between the rounds.
    for (const char* valve : {"CV_AD", "CV_COC"}) {
        OnValve(valve);
        Open();
        ASSERT_EQ(m_pPopup->GetActuatorCombo()->currentText(), QStringLiteral("ACT_A"));
        const QStringList lines = InfoLines();
        // Fatal, because the indexing and last() below need a list that is long enough.
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines[0], QStringLiteral("ACT_A"));
        EXPECT_EQ(lines[1], QString());
        EXPECT_TRUE(lines.contains(QStringLiteral("Output Signal :    -"))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Power Supply : 24 V"))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Actuating time : ")));
        const bool closeOff = QLatin1String(valve) == QLatin1String("CV_COC");
        EXPECT_EQ(lines.contains(QStringLiteral("Close-off Dp : 300 kPa")), closeOff) << lines.join(u'|').toStdString();
        // Searches for the label alone as well: for CV_AD the exact line above would also be
        // absent if a close-off line with another value were shown.
        EXPECT_EQ(m_pPopup->GetInfoEdit()->toPlainText().contains(QStringLiteral("Close-off Dp")), closeOff) << valve;
        m_pPopup->ClosePopup();
    }
}

TEST_F(SelectActuatorTest, OkWritesTheCompleteChoiceAndTheGridHearsFlagOne)
{
    OnValve("CV_SET");
    Params()->SetActuatorSelectedByPackage(true);
    Open();
    // Moves the active cell away from (3, 4), so that finding it there at the end is the work of
    // OK.
    SSSetActiveCell(&m_Grid, 1, 1);
    QTest::mouseClick(m_pPopup->GetOkButton(), Qt::LeftButton);
    // Nothing was chosen by hand. The ticked box leaves ACT_C alone, with its single supply and
    // signal, so the choice is complete as soon as the pop-up opens.
    EXPECT_EQ(m_pCv->GetActrIDPtr().ID, QStringLiteral("ACT_C"));
    EXPECT_EQ(m_pCv->GetActrPowerSupplyIDPtr().ID, QStringLiteral("POW_230"));
    EXPECT_EQ(m_pCv->GetActrInputSignalIDPtr().ID, QStringLiteral("SIG_ONOFF"));
    EXPECT_EQ(m_pCv->GetCvActrSetChoice(), 1);
    EXPECT_TRUE(m_pCv->GetAdapterIDPtr().ID.isEmpty()) << "the adapter is asked outside the sets: none joins them";
    EXPECT_EQ(m_pCv->GetActrRequested(), 1);
    EXPECT_FALSE(m_pPopup->IsShown());
    EXPECT_EQ(m_Grid.Closed, (QList<QPair<QWidget*, bool>>{{m_pPopup.get(), true}}));
    int col = 0, row = 0;
    SSGetActiveCell(&m_Grid, &col, &row);
    EXPECT_EQ(QPoint(col, row), QPoint(3, 4)) << "the cell made active again";
}

TEST_F(SelectActuatorTest, AnIncompleteChoiceOnlySetsTheRequestedFlagAndStaysOpen)
{
    // A valve outside the catalogue: empty lists.
    OnValve("CV_AB", false);
    m_pCv->SetKelCv(false);
    Open();
    EXPECT_EQ(m_pPopup->GetPowerCombo()->count(), 0);
    EXPECT_TRUE(m_pPopup->GetInfoEdit()->toPlainText().isEmpty());
    // The requested flag starts at 0 here, so the 1 read after OK must come from this tick.
    m_pPopup->GetUseGroup()->SetCheck(CXGroupBox::BST_CHECKED);
    m_pPopup->OnOK();
    EXPECT_EQ(m_pCv->GetActrRequested(), 1);
    EXPECT_TRUE(m_pCv->GetActrIDPtr().ID.isEmpty());
    EXPECT_TRUE(m_pPopup->IsShown());
    EXPECT_TRUE(m_Grid.Closed.isEmpty());
}

TEST_F(SelectActuatorTest, OkWithTheGroupClearedRemovesTheActuator)
{
    OnValve("CV_AD");
    m_pCv->SetActrIDPtr(Ref("ACT_A"));
    Open();
    QAbstractButton* use = m_pPopup->GetUseGroup()->GetTitleControl();
    ASSERT_TRUE(use);
    ASSERT_TRUE(use->isChecked());
    // Clicking the title button runs the group's handlers as a user's click does. The lists are
    // disabled at once, whereas the valve is changed only by OK.
    use->click();
    EXPECT_FALSE(m_pPopup->GetActuatorCombo()->isEnabled()) << "a cleared group disables its lists";
    m_pPopup->OnOK();
    EXPECT_EQ(m_pCv->GetActrRequested(), 0);
    EXPECT_TRUE(m_pCv->GetActrIDPtr().ID.isEmpty());
    EXPECT_FALSE(m_pPopup->IsShown());
}

TEST_F(SelectActuatorTest, WithoutModuleOkDoesNothingAndStaysOpen)
{
    // With a null module there is no valve to write to, so OK has to return early, without closing
    // and without a notice to the grid.
    m_pPopup->OpenAtCell(nullptr, 3, 4);
    ASSERT_TRUE(m_pPopup->IsShown());
    m_pPopup->OnOK();
    EXPECT_TRUE(m_pPopup->IsShown());
    EXPECT_TRUE(m_Grid.Closed.isEmpty());
}

TEST_F(SelectActuatorTest, OpeningTheSameCellAgainClosesItOnce)
{
    OnValve("CV_AD");
    Open();
    m_pPopup->OpenAtCell(m_pHM, 3, 4);
    // The pop-up may still be shown when OpenAtCell() returns, so its closing is awaited for up to
    // a second. The count is taken after Deliver(), so that a late second notice would be noticed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pPopup->IsShown(); }, 1000));
    Deliver();
    EXPECT_EQ(m_Grid.Closed.size(), 1);
    EXPECT_FALSE(m_pPopup->isVisible());
    EXPECT_EQ(m_pCv->GetActrIDPtr().ID, QString()) << "only OK writes";
}

TEST_F(SelectActuatorTest, TheShellsOpenerKeepsOnePopupPerGridAndASecondClickClosesIt)
{
    OnValve("CV_AD");
    RegisterComponentDialogs();
    // The opener makes a pop-up of its own for the grid; the fixture's m_pPopup is not opened in
    // this test.
    ASSERT_TRUE(OpenActuatorPopup(&m_Grid, m_pHM, 3, 4));
    auto* popup = dynamic_cast<CDlgSelectActuator*>(CDlgSpreadCB::GetCurrentPopup());
    ASSERT_TRUE(popup);
    EXPECT_NE(popup, m_pPopup.get());
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->GetModule(), m_pHM);
    ASSERT_TRUE(OpenActuatorPopup(&m_Grid, m_pHM, 3, 4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->IsShown(); }, 1000));
    EXPECT_EQ(m_Grid.Closed.size(), 1);
    ASSERT_TRUE(OpenActuatorPopup(&m_Grid, m_pHM, 3, 4));
    EXPECT_EQ(CDlgSpreadCB::GetCurrentPopup(), popup) << "the grid's one pop-up again";
    popup->ClosePopup();
    // The openers are registered outside the fixture and would outlast it, so both are replaced by
    // empty ones for the tests that follow.
    RegisterActuatorPopupOpener({});
    RegisterAccessoryDialogOpener({});
}

TEST_F(SelectActuatorTest, ThePopupStaysOnTheScreenBesideAndAboveTheCell)
{
    const QRect area(0, 0, 1000, 800);
    const QSize size(300, 200);
    const struct {
        QRect cell;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 80, 20), QPoint(100, 120)}, // under the cell from its left edge
        {QRect(900, 100, 80, 20), QPoint(680, 120)}, // right edge: aligned with the cell's right edge
        {QRect(100, 700, 80, 20), QPoint(100, 500)}, // no room below: above the cell
        {QRect(900, 700, 80, 20), QPoint(680, 500)}, // the corner
        {QRect(-50, 100, 30, 20), QPoint(0, 120)},   // never left of the area
    };
    // For the corner: 900 + 300 passes 1000, so x becomes the cell's right edge less the width,
    // 980 - 300 = 680; 720 + 200 passes 800, so y becomes 700 - 200 = 500.
    for (const auto& c : cases)
        EXPECT_EQ(CDlgSelectActuator::PopupPosition(c.cell, size, area), c.at) << c.cell.x() << ',' << c.cell.y();
}

TEST_F(SelectActuatorTest, OpenedNearTheScreensBottomRightItShowsWhollyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() and bottom() name the last pixel inside, one less than left plus width, hence
    // the + 1 that puts the frame's last pixel on the screen's last.
    m_Grid.move(screen.right() - m_Grid.frameGeometry().width() + 1, screen.bottom() - m_Grid.frameGeometry().height() + 1);
    QTest::qWait(10);
    OnValve("CV_AB");
    // The last cell of the grid lies nearest to the corner, so the pop-up has no room below it.
    m_pPopup->OpenAtCell(m_pHM, 6, 8);
    ASSERT_TRUE(m_pPopup->IsShown());
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(&m_Grid, 6, 8, &cell));
    const QPoint cellTop = m_Grid.mapToGlobal(cell.topLeft());
    EXPECT_TRUE(screen.contains(m_pPopup->frameGeometry())) << m_pPopup->frameGeometry().x() << ',' << m_pPopup->frameGeometry().y();
    EXPECT_LE(m_pPopup->frameGeometry().bottom(), cellTop.y()) << "above the cell";
}

TEST_F(SelectActuatorTest, RendersTheChoiceAndItsData)
{
    OnValve("CV_AB");
    m_pCv->SetActrIDPtr(Ref("ACT_B"));
    // The stored supply and signal fit ACT_A as well, so ACT_B is preselected only if the stored
    // actuator itself is followed.
    m_pCv->SetActrPowerSupplyIDPtr(Ref("POW_24"));
    m_pCv->SetActrInputSignalIDPtr(Ref("SIG_PROP"));
    Open();
    EXPECT_EQ(m_pPopup->GetActuatorCombo()->currentText(), QStringLiteral("ACT_B"));
    const QImage image = m_pPopup->grab().toImage();
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 150);
    // The picture is written only when the environment variable names a directory; otherwise the
    // test leaves no file behind.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/selectactuator.png"));
}

} // namespace
