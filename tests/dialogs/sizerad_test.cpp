// The two-pipe radiator sizing window over the shipped catalogue's radiator valves, and the
// dialog that adds a nominal condition to the user database. Water of 998.2 kg/m3 and
// 4182 J/(kg K) is the selection fluid; the user database holds the shipped conditions.

#include "helpers/shippedsuite.h"
#include "dialogs_support.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/registercatalogue.h"
#include "core/table.h"
#include "dialogs/tools/dlgaddnc.h"
#include "dialogs/tools/dlgsizerad.h"
#include "helpers/shippedcopy.h"
#include "helpers/widgetfit.h"
#include "project/waterchar.h"
#include "ui/extcombobox.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The shipped conditions copied into the user database, as a new user's database has them.
void SizeRadCopyShippedConditions(const CDataBase& catalogue, CDataBase& user)
{
    // The table is made and entered under the root first, so the copied conditions have a place to
    // go. The assertions in here leave only this function, not the SetUp() that calls it.
    auto* target = static_cast<CTable*>(user.MakeObject(QStringLiteral("CTable"), QStringLiteral("RADNOMCOND_TAB")));
    ASSERT_NE(target, nullptr);
    user.GetpRootTable()->Insert(target->GetIDPtr(), true);
    auto* shipped = dynamic_cast<CTable*>(catalogue.Get(QStringLiteral("RADNOMCOND_TAB")).MP);
    ASSERT_NE(shipped, nullptr);
    // The table itself keeps the position of the walk, and a reference with a null MP ends it. A
    // second walk of the same table inside this loop would move that position.
    for (const IDPTR* p = &shipped->GetFirst(); p->MP; p = &shipped->GetNext()) {
        IDPTR ref;
        // Each copy keeps the ID of its shipped condition.
        ASSERT_TRUE(user.CreateObject(ref, QStringLiteral("CDB_RadNomCond"), p->ID));
        target->Insert(ref, true);
        // The values go from the object the method is called on to its argument, here from the
        // catalogue to the user's copy.
        static_cast<CDB_RadNomCond*>(p->MP)->CopyValues(static_cast<CDB_RadNomCond*>(ref.MP));
    }
}

CTable* SizeRadConditions(const CDataBase& user) { return dynamic_cast<CTable*>(user.Get(QStringLiteral("RADNOMCOND_TAB")).MP); }

int SizeRadCountConditions(const CDataBase& user)
{
    int n = 0;
    // The table must exist, because the walk uses the pointer without asking; an empty table gives
    // 0.
    CTable* table = SizeRadConditions(user);
    for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext())
        ++n;
    return n;
}

// Types into the edit, its window active, and leaves it as the user does with Tab.
void SizeRadTypeAndLeave(QWidget* window, QLineEdit* edit, const QString& text)
{
    // Qt gives an edit the keyboard focus only in the active window, so the window is activated
    // before setFocus().
    QApplication::setActiveWindow(window);
    edit->setFocus();
    edit->selectAll();
    // An empty text sends no keys at all, so the selected content is deleted explicitly. Otherwise
    // the first typed character replaces it.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // The event is sent by hand, so the edit handles being left although the focus has not moved.
    // Tests can then see whether the dialog keeps the focus there after refusing the input.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

class SizeRadTest : public ShippedSuite<DialogsTest> {
protected:
    using S = CDlgSizeRad;
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The shipped catalogue sits in static members and is shared by the tests of the suite;
        // without it there are no valves to size with.
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
        ASSERT_NE(fluid, nullptr);
        fluid->SetDens(998.2);
        fluid->SetSpecifHeat(4182.0);
        ASSERT_TRUE(m_User.Init());
        SizeRadCopyShippedConditions(*s_pDB, m_User);
        // Filling the database counts as changing it, so the mark is cleared here;
        // AddedConditionIsSelectedAndAnEqualOneReused relies on this when it asks IsChanged().
        m_User.ResetChanged();
        SetUserDatabase(&m_User);
        m_Owner = std::make_unique<MessageCounter>();
    }
    void TearDown() override
    {
        // The window goes first, as it was built on the owner. The user database is then
        // unregistered, since m_User ends with the fixture and must not stay reachable.
        m_pDialog.reset();
        m_Owner.reset();
        SetUserDatabase(nullptr);
        DialogsTest::TearDown();
    }
    // The window opened as the radiator-valve selection opens it, for presettable valves of
    // the family TV with any return valve (kind 2 has no valve data).
    void Open(int kind = 1)
    {
        // The new window is built before the assignment destroys the old one, so a test may call
        // Open() repeatedly and gets a fresh window each time.
        m_pDialog = std::make_unique<S>(m_Owner.get());
        m_pDialog->CreateModeless();
        sSizeRadFilter filter;
        filter.kind = kind;
        filter.IDs[0] = QStringLiteral("FAM_TRV_TV");
        m_pDialog->SetSelectionFilter(&filter);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    QLineEdit* Edit(int id) const { return m_pDialog->GetpEdit(id); }
    QPushButton* Button(int id) const { return m_pDialog->GetpButton(id); }
    void Type(int id, const QString& text) { SizeRadTypeAndLeave(m_pDialog.get(), Edit(id), text); }
    void ChooseCondition(const QString& text)
    {
        CExtComboBox* combo = m_pDialog->GetpComboNomCond();
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        // As setCurrentIndex() alone emits no activated(), the signal is sent by hand to let the
        // dialog treat this as the user's choice.
        emit combo->activated(at);
    }
    // 1000 W at Ti 20 degC, Ts 70 degC against 75/65/20: the first step.
    void SizeExample(const QString& output = QStringLiteral("1000"))
    {
        // Neither the Dp nor the required DT is entered here. Unless a test typed a required DT
        // before, the dialog fills in its own.
        Type(S::IDC_EDIT_PREQ, output);
        Type(S::IDC_EDIT_TI, QStringLiteral("20"));
        Type(S::IDC_EDIT_TS, QStringLiteral("70"));
        ChooseCondition(QStringLiteral("75/65/20"));
        Button(S::IDC_BUTTON_CALCPOWER)->click();
    }
    sSizeRadResults Results() const
    {
        // A copy of the state at this moment, so it has to be fetched again after each step.
        sSizeRadResults r;
        m_pDialog->GetResults(&r);
        return r;
    }
    // Which of 1217, 1199, 1220 are enabled, as "110".
    QString Steps() const
    {
        QString s;
        // In the order of the steps: powers, flow, copy. So 110 means that the powers are known
        // and the flow can be calculated, but there is nothing to hand over yet.
        for (int id : {S::IDC_BUTTON_CALCPOWER, S::IDC_BUTTON_CALCFLOW, S::IDC_BUTTON_COPY})
            s += Button(id)->isEnabled() ? u'1' : u'0';
        return s;
    }

    // Members are destroyed in reverse order, so the window goes before its owner, and both before
    // the database.
    CDataBase m_User;
    std::unique_ptr<MessageCounter> m_Owner;
    std::unique_ptr<S> m_pDialog;
};

TEST_F(SizeRadTest, OpensWithTheTechnicalDefaultsAndTheConditionsOfTheUserDatabase)
{
    // These must be set before Open(), which reads them. The pressure is kept in Pa and shown in
    // kPa, 12000 as 12, while the results keep the Pa.
    m_pTech->SetValue(TP::eTrvDefDpTot, 12000);
    m_pTech->SetValue(TP::eTrvDefRoomT, 21);
    m_pTech->SetValue(TP::eTrvDefSupplyT, 65);
    Open();
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("Two pipe radiator sizing"));
    EXPECT_EQ(Edit(S::IDC_EDIT_DP)->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(S::IDC_EDIT_TI)->text(), QStringLiteral("21.0"));
    EXPECT_EQ(Edit(S::IDC_EDIT_TS)->text(), QStringLiteral("65.0"));
    EXPECT_EQ(m_pDialog->GetUnitText(S::IDC_EDIT_DP), QStringLiteral("kPa"));
    const sSizeRadResults r = Results();
    EXPECT_TRUE(r.DpKnown);
    EXPECT_DOUBLE_EQ(r.Dp, 12000.0);
    EXPECT_DOUBLE_EQ(r.Ti, 21.0);
    EXPECT_DOUBLE_EQ(r.Ts, 65.0);
    CExtComboBox* combo = m_pDialog->GetpComboNomCond();
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    EXPECT_EQ(shown, QStringList({QStringLiteral("55/45/20"), QStringLiteral("70/55/20"), QStringLiteral("75/65/20"),
                                  QStringLiteral("90/70/20")}));
    // No output has been typed, yet the first button is enabled: it needs only a selected
    // condition, as WithoutNominalConditionsNothingCanBeSized shows from the other side.
    EXPECT_EQ(Steps(), QStringLiteral("100"));
    // The catalogue's conditions are not the user's to delete.
    EXPECT_FALSE(Button(S::IDC_BUTTON_DELETENC)->isEnabled());
    // Conditions read in the user's temperature unit.
    const int unit = CreateUnitDB().GetDefaultUnitIndex(PHYS_TEMP);
    // The first condition of the list, 55/45/20, is the selected one: 55 x 1.8 + 32 = 131, and
    // likewise 113 and 68.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, 1);
    EXPECT_EQ(S::FormatNomCond(*m_pDialog->GetSelectedNomCond()), QStringLiteral("131/113/68"));
    // The unit setting is shared by the whole program, so it is put back for the tests that
    // follow.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, unit);
}

TEST_F(SizeRadTest, ExampleGivesPowersThenReturnTemperatureAndFlowAndHandsThemOver)
{
    Open();
    SizeExample();
    sSizeRadResults r = Results();
    // Kv of the largest TV valve at 10 kPa: the valve passes far more than needed.
    EXPECT_LT(r.dTmin, 12.5);
    // With no required DT typed, a quarter of the span is taken, (70 - 20) / 4 = 12.5 K, provided
    // that dTmin is not larger.
    EXPECT_DOUBLE_EQ(r.dTreq, 12.5);
    // 1000 (55 x 45 / (37.5 x 50))^0.65, and P25 is the same power.
    EXPECT_NEAR(r.Pmin, 1197.8, 0.05);
    EXPECT_DOUBLE_EQ(r.Prec, r.Pmin);
    EXPECT_EQ(Edit(S::IDC_EDIT_DTREQ)->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(Edit(S::IDC_EDIT_PMIN)->text().isEmpty());
    EXPECT_EQ(Steps(), QStringLiteral("110"));

    // An installed power below the minimum is refused.
    Type(S::IDC_EDIT_PINST, QStringLiteral("1000"));
    Button(S::IDC_BUTTON_CALCFLOW)->click();
    // 1000 W lies below the 1197.8 W just found. Asked isn't cleared afterwards, so its size of 1
    // at the end also shows that no other message followed.
    EXPECT_EQ(m_Services.Asked, std::vector<int>({22044}));
    EXPECT_TRUE(Edit(S::IDC_EDIT_FLOW)->text().isEmpty());

    Type(S::IDC_EDIT_PINST, QStringLiteral("1500"));
    Button(S::IDC_BUTTON_CALCFLOW)->click();
    r = Results();
    // The return temperature at which 1500 W installed gives just 1000 W: 1.5^(1 / 0.65) = 1.866,
    // and 2475 / (50 x 1.866) = 26.53 K above the room of 20 degC.
    EXPECT_NEAR(r.Tr, 46.53, 0.005);
    // The flow carries the output of 1000 W, not the installed 1500 W: 1000 / (23.47 x 998.2 x
    // 4182) = 1.0206e-5 m3/s, multiplied by 3.6e6 for l/h.
    EXPECT_NEAR(r.q * 3.6e6, 36.74, 0.005); // l/h
    EXPECT_FALSE(Edit(S::IDC_EDIT_TR)->text().isEmpty());
    EXPECT_EQ(Steps(), QStringLiteral("111"));

    Button(S::IDC_BUTTON_COPY)->click();
    Deliver();
    EXPECT_EQ(m_Owner->Received, QList<quint32>({WM_USER_RADSIZERESULT}));
    // Closing leaves the window to the owner.
    Button(S::IDC_BUTTON_CLOSE)->click();
    m_pDialog->close();
    Deliver();
    // The close button and close() each send the owner one message, hence 2. The window doesn't
    // hide itself, so it is still visible below.
    EXPECT_EQ(m_Owner->Count(WM_USER_RADSIZECLOSE), 2);
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(m_Services.Asked.size(), 1u);
}

TEST_F(SizeRadTest, OutputsNoValveCanDeliverAreRefused)
{
    // Kind 2 has no valve data: no flow at all, so any positive output is too much.
    for (const char* output : {"1", "1000", "1000000"}) {
        Open(2);
        // Each round has a new window but the same message list, which is cleared so that exactly
        // one refusal per output is counted.
        m_Services.Asked.clear();
        SizeExample(QLatin1String(output));
        // Even 1 W is refused, so a flow of zero has to be recognised as such and not only
        // compared with large outputs.
        EXPECT_EQ(m_Services.Asked, std::vector<int>({22045})) << output;
        EXPECT_TRUE(Edit(S::IDC_EDIT_PMIN)->text().isEmpty()) << output;
        EXPECT_EQ(QApplication::focusWidget(), Edit(S::IDC_EDIT_TS)) << output;
    }
}

TEST_F(SizeRadTest, RequiredDTOfTheWholeSpanIsRefused)
{
    // At Ts - Ti the radiator keeps no mean excess temperature: the power would be infinite.
    for (const char* dt : {"50", "60"}) {
        Open();
        m_Services.Asked.clear();
        // Typed before the other values, it must survive their entry: if it were cleared, the
        // default of 12.5 K would apply and no message would come. With a span of 50 K, 50 puts
        // the return at room temperature and makes the divisor zero; 60 makes it negative.
        Type(S::IDC_EDIT_DTREQ, QLatin1String(dt));
        SizeExample();
        EXPECT_EQ(m_Services.Asked, std::vector<int>({22046})) << dt;
        EXPECT_TRUE(Edit(S::IDC_EDIT_PMIN)->text().isEmpty()) << dt;
        // A refused calculation must not leave an infinite or undefined power in the results
        // handed out.
        EXPECT_TRUE(std::isfinite(Results().Pmin)) << dt;
    }
    EXPECT_EQ(AppServices().LoadLocalizedString(22046), QStringLiteral("The required DT must be below Ts - Ti."));
}

TEST_F(SizeRadTest, RequiredDTBelowTheMinimumIsRaisedAndShown)
{
    Open();
    SizeExample();
    // dTmin grows with the output at the same valve flow: 30 K needs this output.
    const double output = 1000.0 * 30.0 / Results().dTmin;
    Type(S::IDC_EDIT_DTREQ, QStringLiteral("5"));
    // Six decimals, because the checks below allow a deviation of only 1e-6.
    Type(S::IDC_EDIT_PREQ, QString::number(output, 'f', 6));
    Button(S::IDC_BUTTON_CALCPOWER)->click();
    const sSizeRadResults r = Results();
    EXPECT_NEAR(r.dTmin, 30.0, 1e-6);
    // The 5 K typed above is less than the valve flow allows for this output, so the dialog
    // replaces it, both in the results and in the edit.
    EXPECT_DOUBLE_EQ(r.dTreq, r.dTmin);
    EXPECT_EQ(Edit(S::IDC_EDIT_DTREQ)->text(), QStringLiteral("30"));
    // A difference of 30 K is above a quarter of the span: the minimum is recommended.
    EXPECT_DOUBLE_EQ(r.Prec, r.Pmin);
    // With 30 K the return is 40 degC, 20 K above the room, which gives 55 x 45 / (20 x 50) =
    // 2.475 under the exponent.
    EXPECT_NEAR(r.Pmin, output * std::pow(55.0 * 45.0 / (20.0 * 50.0), 0.65), 1e-6);
}

TEST_F(SizeRadTest, ChangingAnInputWithdrawsTheLaterSteps)
{
    Open();
    const struct {
        const char* what;
        std::function<void()> change;
        // The installed power enters only the last calculation, so changing it keeps the powers
        // and the second step, 110. The other changes take the powers away too and leave 100.
        bool requiredDTKept;
        const char* steps;
    } cases[] = {
        {"output", [this] { Type(S::IDC_EDIT_PREQ, QStringLiteral("900")); }, false, "100"},
        {"required DT", [this] { Type(S::IDC_EDIT_DTREQ, QStringLiteral("10")); }, true, "100"},
        {"installed power", [this] { Type(S::IDC_EDIT_PINST, QStringLiteral("1600")); }, true, "110"},
        {"condition", [this] { ChooseCondition(QStringLiteral("90/70/20")); }, false, "100"},
        {"Dp box", [this] { m_pDialog->GetpCheckDp()->click(); }, false, "100"},
    };
    for (const auto& c : cases) {
        // A case may leave the box unticked with Unknown in the edit. Ticking it gives an empty
        // edit, so the Dp is typed anew in each round and the order of the cases doesn't matter.
        if (!m_pDialog->GetpCheckDp()->isChecked())
            m_pDialog->GetpCheckDp()->click();
        Type(S::IDC_EDIT_DP, QStringLiteral("10"));
        // Emptied so that the value shown after sizing is the dialog's own; the check at the end
        // of the round can then tell it from one typed by the case.
        Type(S::IDC_EDIT_DTREQ, QString());
        SizeExample();
        Type(S::IDC_EDIT_PINST, QStringLiteral("1500"));
        Button(S::IDC_BUTTON_CALCFLOW)->click();
        // Fatal, since a later step that was not reached could not be withdrawn and the checks
        // below would prove nothing.
        ASSERT_EQ(Steps(), QStringLiteral("111")) << c.what;
        c.change();
        EXPECT_EQ(Steps(), QLatin1String(c.steps)) << c.what;
        EXPECT_TRUE(Edit(S::IDC_EDIT_FLOW)->text().isEmpty()) << c.what;
        EXPECT_TRUE(Edit(S::IDC_EDIT_TR)->text().isEmpty()) << c.what;
        const bool powersKept = QLatin1String(c.what) == QLatin1String("installed power");
        EXPECT_EQ(Edit(S::IDC_EDIT_PMIN)->text().isEmpty(), !powersKept) << c.what;
        EXPECT_EQ(Edit(S::IDC_EDIT_DTREQ)->text().isEmpty(), !c.requiredDTKept) << c.what;
    }
    EXPECT_TRUE(m_Services.Asked.empty());
}

TEST_F(SizeRadTest, UntickedDpShowsUnknownAndSizesWithTheSubstitute)
{
    // Differs from the known Dp the window opens with, so the results show which of the two was
    // used.
    m_pTech->SetValue(TP::eRadDefDp, 25000);
    Open();
    m_pDialog->GetpCheckDp()->click();
    EXPECT_EQ(Edit(S::IDC_EDIT_DP)->text(), QStringLiteral("Unknown"));
    EXPECT_TRUE(Edit(S::IDC_EDIT_DP)->isReadOnly());
    SizeExample();
    sSizeRadResults r = Results();
    EXPECT_FALSE(r.DpKnown);
    // The edit reads Unknown, but the results carry the pressure that was really used, with
    // DpKnown telling the two cases apart.
    EXPECT_DOUBLE_EQ(r.Dp, 25000.0);
    EXPECT_FALSE(Edit(S::IDC_EDIT_PMIN)->text().isEmpty());
    // Ticked again: an empty edit to type into.
    m_pDialog->GetpCheckDp()->click();
    EXPECT_TRUE(Edit(S::IDC_EDIT_DP)->text().isEmpty());
    EXPECT_FALSE(Edit(S::IDC_EDIT_DP)->isReadOnly());
    // DpKnown follows the tick alone: it is true again although no value has been typed yet.
    EXPECT_TRUE(Results().DpKnown);
}

// The flow for an installed power follows from the power, the temperatures and the fluid alone:
// ticked or not, the Dp only decides the minimum power. Warmer water (about 70 degC) carries the
// same 1000 W at a larger flow than the fixture's colder water.
TEST_F(SizeRadTest, TheFlowOfAnInstalledPowerIsTheSameWithAndWithoutAKnownDp)
{
    const struct {
        double rho, cp; // kg/m3, J/(kg K)
    } fluids[] = {{998.2, 4182.0}, {977.76, 4189.5}};
    auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    ASSERT_NE(fluid, nullptr);
    for (const auto& f : fluids) {
        fluid->SetDens(f.rho);
        fluid->SetSpecifHeat(f.cp);
        double flows[2] = {0, 0};
        for (const bool untick : {false, true}) {
            SCOPED_TRACE(untick ? "Dp unknown" : "Dp known");
            Open();
            // Unticking comes before the sizing because a change of the box withdraws steps
            // already calculated.
            if (untick)
                m_pDialog->GetpCheckDp()->click();
            SizeExample();
            Type(S::IDC_EDIT_PINST, QStringLiteral("1500"));
            Button(S::IDC_BUTTON_CALCFLOW)->click();
            const sSizeRadResults r = Results();
            EXPECT_EQ(r.DpKnown, !untick);
            // The return temperature follows from the ratio of installed power to output and from
            // the temperatures, so it is the same for both fluids.
            EXPECT_NEAR(r.Tr, 46.53, 0.005);
            // 1000 W / ((70 - Tr) rho cp).
            EXPECT_NEAR(r.q, 1000.0 / ((70.0 - r.Tr) * f.rho * f.cp), 1e-12);
            flows[untick ? 1 : 0] = r.q * 3.6e6;
            m_pDialog.reset();
        }
        EXPECT_DOUBLE_EQ(flows[0], flows[1]) << "l/h";
    }
}

TEST_F(SizeRadTest, InvalidInputIsRefusedAndMissingInputDoesNothing)
{
    Open();
    Type(S::IDC_EDIT_PREQ, QStringLiteral("1000"));
    Type(S::IDC_EDIT_PREQ, QStringLiteral("-5"));
    EXPECT_EQ(m_Services.Asked, std::vector<int>({21468}));
    // The refused -5 doesn't replace the last valid output.
    EXPECT_DOUBLE_EQ(Results().Preq, 1000.0);
    EXPECT_EQ(QApplication::focusWidget(), Edit(S::IDC_EDIT_PREQ));
    // The focus stays there until the value is mended.
    Edit(S::IDC_EDIT_PINST)->setFocus();
    EXPECT_EQ(m_Services.Asked, std::vector<int>({21468, 21468}));
    EXPECT_EQ(QApplication::focusWidget(), Edit(S::IDC_EDIT_PREQ));
    m_Services.Asked.clear();
    Type(S::IDC_EDIT_PREQ, QStringLiteral("1000"));
    Type(S::IDC_EDIT_PINST, QStringLiteral("1500"));
    Type(S::IDC_EDIT_PINST, QStringLiteral("abc"));
    EXPECT_EQ(m_Services.Asked, std::vector<int>({21468}));
    // Other than the output, a refused installed power is not kept: the 1500 typed before is gone
    // and 0 stands for none.
    EXPECT_DOUBLE_EQ(Results().Pinst, 0.0);
    // A room at 0 degC or no output: the buttons do nothing, silently.
    Type(S::IDC_EDIT_PINST, QStringLiteral("1500"));
    m_Services.Asked.clear();
    for (const auto& [edit, text] : {std::pair{S::IDC_EDIT_TI, "0"}, std::pair{S::IDC_EDIT_PREQ, ""}}) {
        // Each round first sizes successfully, so an empty result afterwards shows both that the
        // changed input withdrew the old powers and that the button produced no new ones.
        SizeExample();
        Type(edit, QLatin1String(text));
        Button(S::IDC_BUTTON_CALCPOWER)->click();
        EXPECT_TRUE(Edit(S::IDC_EDIT_PMIN)->text().isEmpty()) << text;
        Button(S::IDC_BUTTON_CALCFLOW)->click();
        EXPECT_TRUE(Edit(S::IDC_EDIT_FLOW)->text().isEmpty()) << text;
    }
    EXPECT_TRUE(m_Services.Asked.empty());
}

TEST_F(SizeRadTest, WithoutNominalConditionsNothingCanBeSized)
{
    // Emptied before the window opens, so the list has nothing to show from the start and no
    // condition is selected. Typing an output afterwards must not enable a step either.
    SizeRadConditions(m_User)->RemoveAll();
    Open();
    EXPECT_EQ(m_pDialog->GetpComboNomCond()->count(), 0);
    EXPECT_EQ(m_pDialog->GetSelectedNomCond(), nullptr);
    EXPECT_EQ(Steps(), QStringLiteral("000"));
    Type(S::IDC_EDIT_PREQ, QStringLiteral("1000"));
    EXPECT_EQ(Steps(), QStringLiteral("000"));
}

TEST_F(SizeRadTest, OnlyTheUsersOwnConditionsCanBeDeleted)
{
    IDPTR ref;
    ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CDB_RadNomCond")));
    SizeRadConditions(m_User)->Insert(ref, true);
    auto* own = static_cast<CDB_RadNomCond*>(ref.MP);
    own->m_dNomTemp[0] = 80, own->m_dNomTemp[1] = 60, own->m_dNomTemp[2] = 20;
    // A flag of 0 marks a condition as the user's own, and conditions added through the dialog
    // carry it too. The shipped copies differ in this, which keeps the delete button disabled for
    // them.
    own->m_bFlag = 0;
    Open();
    ChooseCondition(QStringLiteral("75/65/20"));
    EXPECT_FALSE(Button(S::IDC_BUTTON_DELETENC)->isEnabled());
    ChooseCondition(QStringLiteral("80/60/20"));
    ASSERT_TRUE(Button(S::IDC_BUTTON_DELETENC)->isEnabled());
    // Presets the reply to the confirmation. After No the four shipped conditions and the own one
    // are still there, 5; after Yes 4 remain.
    m_Services.Answers[21550] = IDNO;
    Button(S::IDC_BUTTON_DELETENC)->click();
    EXPECT_EQ(SizeRadCountConditions(m_User), 5);
    m_Services.Answers[21550] = IDYES;
    Button(S::IDC_BUTTON_DELETENC)->click();
    EXPECT_EQ(m_Services.Asked, std::vector<int>({21550, 21550}));
    EXPECT_EQ(SizeRadCountConditions(m_User), 4);
    EXPECT_EQ(m_pDialog->GetpComboNomCond()->findText(QStringLiteral("80/60/20")), -1);
    // After a deletion the selection falls back to the first entry, so the window still has a
    // condition to size with.
    EXPECT_EQ(m_pDialog->GetpComboNomCond()->currentIndex(), 0);
}

TEST_F(SizeRadTest, AddedConditionIsSelectedAndAnEqualOneReused)
{
    Open();
    QString firstID;
    for (int round = 0; round < 2; ++round) {
        // The click below opens a modal dialog and returns only when that is closed, so the typing
        // has to be scheduled beforehand; the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* add = qobject_cast<CDlgAddNC*>(QApplication::activeModalWidget());
            ASSERT_NE(add, nullptr);
            SizeRadTypeAndLeave(add, add->GetpEdit(CDlgAddNC::IDC_EDIT_TS), QStringLiteral("80"));
            SizeRadTypeAndLeave(add, add->GetpEdit(CDlgAddNC::IDC_EDIT_TR), QStringLiteral("60"));
            SizeRadTypeAndLeave(add, add->GetpEdit(CDlgAddNC::IDC_EDIT_TI), QStringLiteral("20"));
            add->GetpButtonOK()->click();
        });
        Button(S::IDC_BUTTON_ADDNC)->click();
        ASSERT_NE(m_pDialog->GetSelectedNomCond(), nullptr) << round;
        EXPECT_EQ(m_pDialog->GetpComboNomCond()->currentText(), QStringLiteral("80/60/20")) << round;
        EXPECT_EQ(m_pDialog->GetSelectedNomCond()->m_bFlag, 0) << round;
        EXPECT_TRUE(Button(S::IDC_BUTTON_DELETENC)->isEnabled()) << round;
        if (round == 0)
            firstID = m_pDialog->GetSelectedNomCond()->GetID();
        // In the first round this compares the ID with itself. The second round is the real check:
        // typing the same temperatures must select the existing condition, and the count stays 5.
        EXPECT_EQ(m_pDialog->GetSelectedNomCond()->GetID(), firstID) << round;
        EXPECT_EQ(SizeRadCountConditions(m_User), 5) << round;
    }
    EXPECT_TRUE(m_User.IsChanged());
}

// Each condition of the list, chosen with the keys, shows whole in the combo, as every other
// control of the window does: in either temperature unit, and after a condition wider than the
// shipped ones was added to the open window.
TEST_F(SizeRadTest, EveryNominalConditionShowsWholeInItsCombo)
{
    const struct {
        const char* name;
        int unit;
        bool addWider;
    } cases[] = {{"degC", 0, false}, {"degF", 1, false}, {"a wider one added", 0, true}};
    const int unit = CreateUnitDB().GetDefaultUnitIndex(PHYS_TEMP);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, c.unit);
        Open();
        if (c.addWider) {
            // Scheduled before the click for the same reason as above. The text 100/80/20 has nine
            // characters against eight of the shipped ones, and it arrives when the window is
            // already laid out.
            QTimer::singleShot(0, [] {
                auto* add = qobject_cast<CDlgAddNC*>(QApplication::activeModalWidget());
                ASSERT_NE(add, nullptr);
                SizeRadTypeAndLeave(add, add->GetpEdit(CDlgAddNC::IDC_EDIT_TS), QStringLiteral("100"));
                SizeRadTypeAndLeave(add, add->GetpEdit(CDlgAddNC::IDC_EDIT_TR), QStringLiteral("80"));
                SizeRadTypeAndLeave(add, add->GetpEdit(CDlgAddNC::IDC_EDIT_TI), QStringLiteral("20"));
                add->GetpButtonOK()->click();
            });
            QTest::mouseClick(Button(S::IDC_BUTTON_ADDNC), Qt::LeftButton);
        }
        CExtComboBox* combo = m_pDialog->GetpComboNomCond();
        ASSERT_GE(combo->count(), 4);
        if (c.addWider) {
            ASSERT_GE(combo->findText(QStringLiteral("100/80/20")), 0);
        }
        QApplication::setActiveWindow(m_pDialog.get());
        combo->setFocus();
        // Home selects the first entry, and each Down then moves on by one, so the combo is driven
        // as by a user and passes through the whole list.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count(); ++i) {
            if (i > 0)
                QTest::keyClick(combo, Qt::Key_Down);
            // Fatal, because a key without effect would leave the same entry shown and the later
            // ones unchecked.
            ASSERT_EQ(combo->currentIndex(), i);
            // An empty list means that no control is cut off. Joining the entries into one string
            // makes a failure print the controls concerned.
            EXPECT_EQ(widgetfit::CutControls(m_pDialog.get()).join(u'\n').toStdString(), std::string())
                << combo->currentText().toStdString();
        }
        m_pDialog.reset();
    }
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, unit);
}

TEST_F(SizeRadTest, WindowReopensWhereItWasLeftAndCentredWhenThatIsOnNoScreen)
{
    Open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint left = screen.topLeft() + QPoint(40, 30);
    m_pDialog->move(left);
    // Lets the move be processed before the window is destroyed, so the position to be remembered
    // is the new one.
    Deliver();
    m_pDialog.reset();
    Open();
    EXPECT_EQ(m_pDialog->frameGeometry().topLeft(), left);
    m_pDialog.reset();
    // Written while no window exists, so that none can replace it with its own position. Only x is
    // off the screen; y stays as it was left.
    settings::WriteProfileInt(QStringLiteral("DialogRadiatorSize"), QStringLiteral("ScreenXPos"), screen.right() + 5000);
    Open();
    // Only the centre is checked, so the outcome doesn't depend on the exact size of the window or
    // its frame.
    EXPECT_TRUE(screen.contains(m_pDialog->frameGeometry().center())) << m_pDialog->frameGeometry().x();
}

TEST_F(SizeRadTest, RendersItsFieldsAndTheRadiatorPicture)
{
    Open();
    SizeExample();
    const QImage image = m_pDialog->grab().toImage();
    image.save(QDir::tempPath() + QStringLiteral("/tarvello_dlgsizerad.png"));
    ASSERT_FALSE(image.isNull());
    // The picture's red supply and blue return pipes inside the window.
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each comparison adds 0 or 1, so these are pixel counts. The limits take in a range
            // of shades around pure red and blue, and the 100 pixels asked for below rule out a
            // few stray ones.
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            blue += c.blue() > 180 && c.red() < 80 && c.green() < 120;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

// ---- Adding a nominal condition -------------------------------------------------------------

class AddNCTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        ASSERT_TRUE(m_User.Init());
        auto* table = static_cast<CTable*>(m_User.MakeObject(QStringLiteral("CTable"), QStringLiteral("RADNOMCOND_TAB")));
        m_User.GetpRootTable()->Insert(table->GetIDPtr(), true);
        // The fixed ID lets a test recognise this very condition when equal temperatures are typed
        // again.
        auto* shipped = static_cast<CDB_RadNomCond*>(m_User.MakeObject(QStringLiteral("CDB_RadNomCond"), QStringLiteral("RADNOM_75_65_20")));
        table->Insert(shipped->GetIDPtr(), true);
        // The order is supply, return, room, the same as in the displayed 75/65/20.
        shipped->m_dNomTemp[0] = 75, shipped->m_dNomTemp[1] = 65, shipped->m_dNomTemp[2] = 20;
        m_User.ResetChanged();
        m_pDialog = std::make_unique<CDlgAddNC>();
        // The dialog gets its database directly here and not through the global setting that
        // SizeRadTest uses.
        m_pDialog->SetUserDatabase(&m_User);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    void TearDown() override
    {
        m_pDialog.reset();
        DialogsTest::TearDown();
    }
    QLineEdit* Edit(int id) const { return m_pDialog->GetpEdit(id); }
    void Type(int id, const QString& text) { SizeRadTypeAndLeave(m_pDialog.get(), Edit(id), text); }
    void TypeAll(const char* ts, const char* tr, const char* ti)
    {
        Type(CDlgAddNC::IDC_EDIT_TS, QLatin1String(ts));
        Type(CDlgAddNC::IDC_EDIT_TR, QLatin1String(tr));
        Type(CDlgAddNC::IDC_EDIT_TI, QLatin1String(ti));
    }

    CDataBase m_User;
    std::unique_ptr<CDlgAddNC> m_pDialog;
};

TEST_F(AddNCTest, TemperaturesOutOfOrderAreRefusedWithTheLabels)
{
    const struct {
        const char *ts, *tr, *ti;
        // The focus goes to the temperature that should be the higher one of the failing pair: Ts
        // when it doesn't exceed Tr, Tr when it doesn't exceed Ti. Equal values are refused as
        // well.
        int focus;
    } cases[] = {
        {"70", "70", "20", CDlgAddNC::IDC_EDIT_TS},
        {"60", "70", "20", CDlgAddNC::IDC_EDIT_TS},
        {"70", "20", "20", CDlgAddNC::IDC_EDIT_TR},
    };
    for (const auto& c : cases) {
        m_Services.Asked.clear();
        TypeAll(c.ts, c.tr, c.ti);
        m_pDialog->GetpButtonOK()->click();
        EXPECT_EQ(m_Services.Asked, std::vector<int>({22039})) << c.ts << c.tr << c.ti;
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.focus)) << c.ts << c.tr << c.ti;
        EXPECT_TRUE(m_pDialog->isVisible());
        // No ID is set after a refusal, so a caller can tell that nothing was added.
        EXPECT_TRUE(m_pDialog->GetNomCondID().isEmpty());
    }
    EXPECT_EQ(AppServices().LoadLocalizedString(22039), QStringLiteral("%1 must be greater than %2."));
    EXPECT_FALSE(m_User.IsChanged());
}

TEST_F(AddNCTest, ZeroOrNegativeIsRefusedWhileTypingAndPartialInputIsNot)
{
    const struct {
        const char* typed;
        // A point, 1e and 1e- are not numbers yet but can become one with the next key, so they
        // pass without a message. What cannot become a positive number is refused.
        bool refused;
    } cases[] = {{"0", true}, {"-3", true}, {"x", true}, {".", false}, {"1e", false}, {"1e-", false}, {"55", false}};
    for (const auto& c : cases) {
        m_Services.Asked.clear();
        QLineEdit* edit = Edit(CDlgAddNC::IDC_EDIT_TI);
        QApplication::setActiveWindow(m_pDialog.get());
        edit->setFocus();
        edit->clear();
        // The keys are sent without leaving the edit afterwards, so the messages counted here come
        // from typing alone.
        QTest::keyClicks(edit, QLatin1String(c.typed));
        EXPECT_EQ(m_Services.Asked.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(m_Services.Asked.front(), 21468) << c.typed;
        }
    }
    // Ti 0 typed stays refused at OK; 55 typed last counts.
    TypeAll("75", "65", "0");
    // TypeAll() itself already brings up messages for the 0, so the list is cleared and only the
    // one from OK is counted.
    m_Services.Asked.clear();
    m_pDialog->GetpButtonOK()->click();
    EXPECT_EQ(m_Services.Asked, std::vector<int>({21468}));
}

TEST_F(AddNCTest, NewConditionIsAddedAndAnEqualOneTypedInFahrenheitReused)
{
    TypeAll("80", "60", "20");
    // An emptied edit keeps the value read last.
    Type(CDlgAddNC::IDC_EDIT_TI, QString());
    m_pDialog->GetpButtonOK()->click();
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    const QString ID = m_pDialog->GetNomCondID();
    auto* added = dynamic_cast<CDB_RadNomCond*>(m_User.Get(ID).MP);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetOwnerTable(), SizeRadConditions(m_User));
    EXPECT_EQ(added->m_bFlag, 0);
    // Ti was emptied before OK and still arrives as 20, the value read last.
    EXPECT_DOUBLE_EQ(added->GetNomTemp(0), 80.0);
    EXPECT_DOUBLE_EQ(added->GetNomTemp(1), 60.0);
    EXPECT_DOUBLE_EQ(added->GetNomTemp(2), 20.0);
    EXPECT_TRUE(m_User.IsChanged());

    const int unit = CreateUnitDB().GetDefaultUnitIndex(PHYS_TEMP);
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, 1);
    CDlgAddNC again;
    again.SetUserDatabase(&m_User);
    again.show();
    // The shipped condition in Fahrenheit: (167 - 32) / 1.8 = 75, and likewise 149 gives 65 and 68
    // gives 20. Conditions must therefore be compared after conversion, not as typed.
    SizeRadTypeAndLeave(&again, again.GetpEdit(CDlgAddNC::IDC_EDIT_TS), QStringLiteral("167"));
    SizeRadTypeAndLeave(&again, again.GetpEdit(CDlgAddNC::IDC_EDIT_TR), QStringLiteral("149"));
    SizeRadTypeAndLeave(&again, again.GetpEdit(CDlgAddNC::IDC_EDIT_TI), QStringLiteral("68"));
    again.GetpButtonOK()->click();
    // Put back before the checks, so the shared unit setting is restored whatever their outcome.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, unit);
    EXPECT_EQ(again.GetNomCondID(), QStringLiteral("RADNOM_75_65_20"));
    // The shipped condition and the one added first; the second dialog must not have added a
    // third.
    EXPECT_EQ(SizeRadCountConditions(m_User), 2);
}

} // namespace
