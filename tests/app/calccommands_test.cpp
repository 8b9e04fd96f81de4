// The frame's calculation, fluid, technical-parameter and pressure-maintenance commands on the
// real frame: what they store, ask, compute and send.

#include "app_support.h"

#include "app/calccmds.h"
#include "app/lefttabproject.h"
#include "catalogue/controlprops.h"
#include "core/classfactory.h"
#include "core/numformat.h"
#include "project/hmoutput.h"
#include "project/hydromodbase.h"
#include "project/tablehm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Template argument for NewFakeModuleKind, whose instance Module registers as the factory function
// of CFakeCalcModule.
constexpr int kFakeModuleKind = 0;

// sendEvent delivers before it returns, so whatever the edit does on losing the focus is finished
// when the caller makes its next check. The event is built by hand, so the test does not depend on
// the widget really holding the keyboard focus.
void LoseFocus(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &out);
}

// Takes the network check's lines.
class CheckLines : public CHMOutputSink {
public:
    // The object is the output sink for exactly its own lifetime. The destructor sets the sink to
    // null instead of restoring an earlier one, so two of these must not overlap.
    CheckLines() { SetHMOutputSink(this); }
    ~CheckLines() override { SetHMOutputSink(nullptr); }
    void ClearData() override { lines.clear(); }
    void BlockOutput() override {}
    void ReleaseOutput() override {}
    // The analysis lines alone; the checks' own findings are not asked about here.
    bool AddMessage(int textId, int, CHydroModBase*, const QStringList& texts) override
    {
        // Keeps the text number and the first text, so text 11028 with "A" becomes "11028 A".
        // value(0) gives an empty string for an empty list, where operator[] would be out of
        // range.
        if (textId == 11028 || textId == 11029)
            lines.append(QString::number(textId) + u' ' + texts.value(0));
        // Lines that are filtered out are reported as taken too, so the check sees the same answer
        // for each message.
        return true;
    }
    QStringList lines;
};

// The selected-products view and the diversity-factor window as the frame reaches them.
class PagesView : public QWidget, public CSelProdPages {
public:
    // The two view classes here only count the calls that reach them through their interfaces. The
    // tests compare the running totals, which are not reset between steps.
    explicit PagesView(QWidget* parent) : QWidget(parent) {}
    void RefreshPages() override { ++refreshed; }
    int refreshed = 0;
};
class DiversityWindow : public QWidget, public CDiversityFactorState {
public:
    explicit DiversityWindow(QWidget* parent) : QWidget(parent) {}
    void UpdateState() override { ++updates; }
    int updates = 0;
};

} // namespace

// The ribbon frame with a third redundancy entry, a window that counts what reaches the
// descendants and a stand-in selection tab.
class CalcCommandTest : public RibbonFrameTest {
protected:
    // Adds PM_RED_UNIT after the base class has filled the catalogue. The redundancy combo then
    // has three entries, and the tests rely on the new one being item 2.
    void PrepareDatabases() override
    {
        RibbonFrameTest::PrepareDatabases();
        // A fatal assertion in the base method only returns from that method, so the failure has
        // to be asked for before the catalogue is touched.
        if (HasFatalFailure())
            return;
        CKelDatabase& catalogue = *m_App->GetpTADB();
        auto* table = dynamic_cast<CTable*>(catalogue.Get(QStringLiteral("PMREDUNDANCY_TAB")).MP);
        ASSERT_TRUE(table);
        auto* unit = static_cast<CDB_StringID*>(MakeObject(catalogue, table, QStringLiteral("CDB_StringID"), QStringLiteral("PM_RED_UNIT")));
        unit->SetString(QStringLiteral("Control unit"));
    }
    // The base method has to run first, since the recorder is attached to the central widget of
    // the frame it leaves in m_Frame. A test that rebuilds the frame must make a new recorder as
    // well.
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Recorder = new CNotificationRecorder(m_Frame->centralWidget());
        SetSelectionTab(&m_Tab);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture goes and before the base class takes its part down.
        SetSelectionTab(nullptr);
        RibbonFrameTest::TearDown();
    }

    // A module of the network with the calculation flag, named automatically.
    FakeHydroMod* Module(const QString& ID, int pos)
    {
        // The factory is a single instance shared by the tests of the process, so the class may
        // already be registered by an earlier test or an earlier call.
        if (!CClassFactory::Instance().IsRegistered(QStringLiteral("CFakeCalcModule")))
            CClassFactory::Instance().Register(QStringLiteral("CFakeCalcModule"), &NewFakeModuleKind<kFakeModuleKind>);
        FakeHydroMod* hm = AddModule(m_Project, m_Project.GetPipingTable(), ID, pos, QStringLiteral("*"), true,
                                     QStringLiteral("CFakeCalcModule"));
        // Passes a null result on to the caller instead of failing here. The flag m_bCalc is what
        // makes the network check report a module.
        if (hm)
            hm->m_bCalc = true;
        return hm;
    }
    int Sent(quint32 message) const { return m_Recorder->Count(message); }
    // Looks the message up with find, so a message that was not received gives an empty list and
    // leaves the map unchanged.
    std::vector<quintptr> WParams(quint32 message) const
    {
        const auto it = m_Recorder->wParams.find(message);
        return it == m_Recorder->wParams.end() ? std::vector<quintptr>{} : it->second;
    }
    // What a user does: type into the ribbon edit and leave it.
    void Type(int id, const QString& text)
    {
        QLineEdit* ctrl = Edit(id)->GetEditCtrl();
        ASSERT_TRUE(ctrl) << id;
        // keyClicks types at the cursor and does not replace the text, so without the clear the
        // new digits would be added to the old value.
        ctrl->clear();
        QTest::keyClicks(ctrl, text);
        // Typing alone does not finish the entry. The tests check stored values and messages only
        // after this loss of focus.
        LoseFocus(ctrl);
    }
    // The fluid as ethylene glycol of the concentration at the temperature.
    CDS_WaterCharacteristic& Glycol(const char* ID, double percent, double t)
    {
        // The additive, its concentration and the temperature are set before UpdateFluidProps,
        // which computes the properties from them. A non-fatal EXPECT is used because a fatal
        // assertion cannot stand in a function that returns a value.
        CDS_WaterCharacteristic& wc = Fluid(ID);
        wc.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
        wc.SetAdditID(QStringLiteral("ETHYL_GLYC"));
        wc.SetPcWeight(percent);
        wc.SetTemp(t);
        EXPECT_TRUE(wc.UpdateFluidProps(t));
        return wc;
    }
    static QString Profile(const char* key) { return settings::GetProfileString(QStringLiteral("DialogTechParam"), QLatin1String(key)); }

    // Points to the recorder of the current frame and is set again by the test that rebuilds it.
    CNotificationRecorder* m_Recorder = nullptr;
    // Stands for the selection tab the frame asks. Tests set key and pmDialog to choose what is
    // shown, and read the stored preferences back from prefs.
    CStandInSelectionTab m_Tab;
};

// ---- Circuit calculation -------------------------------------------------------------------

TEST_F(CalcCommandTest, TheModeSwitchesWithoutNetworkAtOnceAndOffKeepsTheStoredMode)
{
    ASSERT_FALSE(m_Frame->IsHMCalcMode());
    // The project has no modules yet, so the command needs no question and sets both the frame's
    // flag and the project's stored mode.
    ASSERT_TRUE(m_Frame->RunCommand(9064));
    EXPECT_TRUE(m_Frame->IsHMCalcMode());
    EXPECT_TRUE(m_Project.IsHMCalcMode());
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), 1);

    ASSERT_TRUE(m_Frame->RunCommand(9064));
    EXPECT_FALSE(m_Frame->IsHMCalcMode());
    // Only the frame's flag goes; the project keeps its stored byte.
    EXPECT_TRUE(m_Project.IsHMCalcMode());
    EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), 2);
    EXPECT_EQ(m_Frame->GetCommandState(9064).checked, 0);
    // The services report the frame's flag, not the project's stored mode, which is still on at
    // this point.
    EXPECT_FALSE(AppServices().IsCircuitCalcMode());
    // The project coming in again takes its stored mode, and the services (a paste reads it) follow.
    m_Frame->OnNewDocument();
    EXPECT_TRUE(m_Frame->IsHMCalcMode());
    EXPECT_TRUE(AppServices().IsCircuitCalcMode());
}

TEST_F(CalcCommandTest, SwitchingOnOverANetworkAsksConvertsAndComputesAsTheProjectNeeds)
{
    // Each row gives the starting state, the prepared answer and the outcome. The expected project
    // mode is modeOn or storedMode, because a refusal leaves the stored mode as it was while an
    // accepted switch turns it on.
    const struct {
        const char* name;
        bool partialValve;
        bool storedMode;
        int answer;
        QList<int> asked;
        bool modeOn;
        int converted; // 0 not, 1 prepared, 2 converted with locks
        int computed;
    } cases[] = {
        {"a partially defined valve refuses", true, false, IDYES, {23066}, false, 0, 0},
        {"No to the conversion", false, false, IDNO, {23065}, false, 0, 0},
        {"Yes converts with locks and computes", false, false, IDYES, {23065}, true, 2, 1},
        {"a project already in the mode is prepared without asking", false, true, IDYES, {}, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Initialises the project for each row, so HM_1 can be added again at position 1 with its
        // counters at their starting values.
        ASSERT_TRUE(m_Project.Init());
        // The rows that succeed leave the mode on. Without this reset the next command 9064 would
        // switch it off instead of on.
        m_Frame->SetHMCalcModeFlag(false);
        m_Project.SetHMCalcMode(c.storedMode);
        FakeHydroMod* hm = Module(QStringLiteral("HM_1"), 1);
        ASSERT_TRUE(hm);
        // This one value is enough to make the valve count as partially defined. The row answers
        // IDYES, yet the mode stays off, so message 23066 ends the switch whatever is answered.
        if (c.partialValve)
            hm->m_dKvCv = 2.5;
        m_Boxes.clear();
        m_Answers = {c.answer};
        // Clears what the set-up and the earlier rows sent, so the count below belongs to this one
        // command.
        m_Recorder->counts.clear();

        ASSERT_TRUE(m_Frame->RunCommand(9064));
        EXPECT_EQ(AskedIds(), c.asked);
        EXPECT_EQ(m_Frame->IsHMCalcMode(), c.modeOn);
        EXPECT_EQ(m_Project.IsHMCalcMode(), c.modeOn || c.storedMode);
        EXPECT_EQ(hm->m_iConverted, c.converted);
        EXPECT_EQ(hm->m_iComputed, c.computed);
        // A refused switch refreshes nothing.
        EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), c.modeOn ? 1 : 0);
    }
}

TEST_F(CalcCommandTest, UnfreezingRecomputesInTheModeAndRefreshesTheShownProductPages)
{
    // Mode off: the flag toggles and the tree is refreshed, nothing is computed.
    FakeHydroMod* hm = Module(QStringLiteral("HM_1"), 1);
    // The frozen flag starts as true here, so the first toggle clears it and the second sets it
    // again. Each toggle sends one tree refresh, which makes two.
    CDS_ProjectParams* params = m_Project.GetpPrjParams();
    params->SetFreezeHMCalc(true);
    m_Frame->OnToggleFreezeCalculation();
    EXPECT_FALSE(params->IsFreezeHMCalc());
    m_Frame->OnToggleFreezeCalculation();
    EXPECT_TRUE(params->IsFreezeHMCalc());
    EXPECT_EQ(hm->m_iComputed, 0);
    EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), 2);

    // A frame with the selected-products view shown and the diversity-factor window open.
    PagesView* pages = nullptr;
    // Both pointers stay null until the frame calls the registered factories, which is why they
    // are asserted before use.
    DiversityWindow* diversity = nullptr;
    // The factories write to local variables by reference. They must be unregistered at the end of
    // the test, or a later frame would write to variables that no longer exist.
    RegisterRightView(9, [&pages](QWidget* parent) { return pages = new PagesView(parent); });
    RegisterModelessWindow(2049, [&diversity](QWidget* parent) { return diversity = new DiversityWindow(parent); });
    Rebuild();
    // The earlier recorder was attached to the central widget of the frame before Rebuild, so the
    // new frame gets its own.
    m_Recorder = new CNotificationRecorder(m_Frame->centralWidget());
    m_Frame->CreateRightViews();
    m_Frame->show();
    m_Frame->ActivateRightView(9);
    ASSERT_TRUE(m_Frame->RunCommand(320));
    ASSERT_TRUE(pages && diversity);
    // Sets the flag directly instead of running 9064, which would ask about the conversion and
    // compute. The module's counter therefore still stands at 0 before the first unfreezing.
    m_Frame->SetHMCalcModeFlag(true);

    // The project is frozen at this point, so this command unfreezes it. That is the direction
    // which computes the network and refreshes the shown pages.
    ASSERT_TRUE(m_Frame->RunCommand(9020));
    EXPECT_FALSE(params->IsFreezeHMCalc());
    EXPECT_EQ(hm->m_iComputed, 1);
    EXPECT_EQ(pages->refreshed, 1);
    EXPECT_EQ(diversity->updates, 1);
    // Freezing computes nothing and leaves the pages.
    ASSERT_TRUE(m_Frame->RunCommand(9020));
    EXPECT_TRUE(params->IsFreezeHMCalc());
    EXPECT_EQ(hm->m_iComputed, 1);
    EXPECT_EQ(pages->refreshed, 1);
    EXPECT_EQ(diversity->updates, 2);
    // A hidden view is not refreshed.
    m_Frame->ActivateRightView(4);
    // The project was frozen by the step before, so this unfreezes it again. The page counter
    // would go to 2 if view 9 were still the active one.
    ASSERT_TRUE(m_Frame->RunCommand(9020));
    EXPECT_EQ(pages->refreshed, 1);
    // The mode switch tells the diversity window too.
    ASSERT_TRUE(m_Frame->RunCommand(9064));
    // Three freeze toggles and this mode switch make four updates. Unlike the pages, the window is
    // told in both directions of the toggle.
    EXPECT_EQ(diversity->updates, 4);
    m_Frame->hide();
    RegisterRightView(9, {});
    RegisterModelessWindow(2049, {});
}

TEST_F(CalcCommandTest, TheCheckReportsEveryFlaggedRootModuleAndTheAutoCheckToggles)
{
    FakeHydroMod* a = Module(QStringLiteral("HM_A"), 1);
    FakeHydroMod* b = Module(QStringLiteral("HM_B"), 2);
    // The module without the flag is the counterexample: no line may carry it, although it lies in
    // the same network.
    Module(QStringLiteral("HM_C"), 3)->m_bCalc = false;
    a->SetHMName(QStringLiteral("A"));
    b->SetHMName(QStringLiteral("B"));
    // The check runs here with the mode on and the calculation not frozen, so its analysis lines
    // do not depend on the stored defaults.
    m_Frame->SetHMCalcModeFlag(true);
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
    {
        // The inner block ends the sink's life before the second run of the command, which then
        // finds no output registered.
        CheckLines output;
        ASSERT_TRUE(m_Frame->RunCommand(9072));
        // Each flagged module gives the pair 11028 and 11029 before the next module starts, in the
        // order of the positions 1 and 2.
        EXPECT_EQ(output.lines, (QStringList{"11028 A", "11029 A", "11028 B", "11029 B"}));
    }
    // Without the tools pane's output the check still runs, into the log.
    ASSERT_TRUE(m_Frame->RunCommand(9072));
    EXPECT_EQ(HMOutputSink(), nullptr);

    CDS_ProjectParams* params = m_Project.GetpPrjParams();
    // Compares with the value found instead of a fixed one, so the test holds whichever default
    // the project starts with.
    const bool before = params->IsAutoCheckHM();
    ASSERT_TRUE(m_Frame->RunCommand(9071));
    EXPECT_EQ(params->IsAutoCheckHM(), !before);
    ASSERT_TRUE(m_Frame->RunCommand(9071));
    EXPECT_EQ(params->IsAutoCheckHM(), before);
}

TEST_F(CalcCommandTest, KordelCompatibilityAsksOnlyWhenSwitchedOnOverANetworkAndRenamesThen)
{
    CDS_ProjectParams* params = m_Project.GetpPrjParams();
    // Without network: on at once, no question.
    ASSERT_TRUE(m_Frame->RunCommand(9059));
    EXPECT_TRUE(params->IsKordelCompatible());
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), 1);

    // From here on the network has a module whose name is still the placeholder "*". A changed
    // name shows that the renaming ran.
    FakeHydroMod* hm = Module(QStringLiteral("HM_1"), 1);
    // Switched off: never asks, never renames.
    ASSERT_TRUE(m_Frame->RunCommand(9059));
    EXPECT_FALSE(params->IsKordelCompatible());
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(hm->GetHMName(), QStringLiteral("*"));
    // Still the one refresh from the first switch: switching off sends none.
    EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), 1);

    m_Answers = {IDNO};
    ASSERT_TRUE(m_Frame->RunCommand(9059));
    // The question comes before anything is changed, so declining it leaves both the flag and the
    // name as they were.
    EXPECT_EQ(AskedIds(), QList<int>{23992});
    EXPECT_FALSE(params->IsKordelCompatible());
    EXPECT_EQ(hm->GetHMName(), QStringLiteral("*"));

    m_Answers = {IDYES};
    ASSERT_TRUE(m_Frame->RunCommand(9059));
    EXPECT_TRUE(params->IsKordelCompatible());
    // The automatic name is composed anew.
    EXPECT_NE(hm->GetHMName(), QStringLiteral("*"));
    // The two refreshes come from the switch without a network and from the accepted one. Neither
    // the switch-off nor the declined question adds to them.
    EXPECT_EQ(Sent(WM_USER_PROJTAB_REFRESH), 2);
}

// ---- Application types and fluids ----------------------------------------------------------

TEST_F(CalcCommandTest, TheProjectTypeTakesItsSupplyTemperatureOnlyWhenItChanges)
{
    using T = CDS_TechnicalParameter;
    Tech().SetValue(T::eProjectType, 1);
    Tech().SetValue(T::eDefaultPrjCoolingTps, 7);
    Tech().SetValue(T::eDefaultPrjCoolingDT, 5);
    Tech().SetValue(T::eDefaultPrjHeatingTps, 75);
    // 60 is neither the heating default 75 nor the cooling default 7, so a temperature taken over
    // by mistake would show.
    Fluid("PROJ_WC").SetTemp(60);
    CMFCRibbonComboBoxEx* type = Combo(9065);
    m_Frame->SetHMCalcModeFlag(true);
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);

    type->SelectItem(0); // heating, as stored: nothing happens
    // Cleared after the selection and just before the command, so a set flag could only come from
    // the command itself.
    m_Project.ClearUnsaved();
    ASSERT_TRUE(m_Frame->RunCommand(9065));
    EXPECT_DOUBLE_EQ(Fluid("PROJ_WC").GetpWC()->GetTemp(), 60);
    EXPECT_FALSE(m_Project.IsUnsaved());

    type->SelectItem(1);
    ASSERT_TRUE(m_Frame->RunCommand(9065));
    // The combo's items count from 0 and the stored types from 1, so item 1 is stored as type 2,
    // cooling.
    EXPECT_EQ(Tech().GetInt(T::eProjectType), 2);
    EXPECT_DOUBLE_EQ(Fluid("PROJ_WC").GetpWC()->GetTemp(), 7);
    EXPECT_TRUE(m_Project.IsUnsaved());
    // The project edits show the cooling fluid and difference.
    EXPECT_DOUBLE_EQ(Edit(9019)->GetValue(), 7);
    EXPECT_DOUBLE_EQ(Edit(9069)->GetValue(), 5);
}

TEST_F(CalcCommandTest, TheApplicationTypeCommandKeepsTheTemperatureWithinTheFluidsLimits)
{
    using T = CDS_TechnicalParameter;
    // Glycol whose upper limit minus the difference lies below the cooling default.
    CDS_WaterCharacteristic& wc = Glycol("PARAM_WC", 30, 20);
    // The highest temperature the additive allows at 30 percent. The rows below are built from it
    // and from the freezing point, so they hold no fixed property values.
    const double top = wc.GetAdditChar()->GetMaxTemp(30);
    const double freeze = wc.GetpWC()->GetTfreez();
    ASSERT_LT(freeze, 0);
    // The expected value is the default, lowered to the limit minus the difference and then raised
    // to the freezing point if needed. In the second row top - (top - freeze + 20) gives freeze -
    // 20, so the freezing point is used. In the third, 6 + 5 = 11 stays within the limit.
    const struct {
        const char* name;
        double coolingT, coolingDT;
        double expected;
    } cases[] = {
        {"the limit minus the difference", top, 10, top - 10},
        {"never below freezing", top, top - freeze + 20, freeze},
        {"the default within the limits", 6, 5, 6},
    };
    CMFCRibbonComboBoxEx* application = Combo(9120);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the type back to 1 so that selecting item 1, stored as 2, is a real change in each
        // row.
        Tech().SetValue(T::eApplicationType, 1);
        Tech().SetValue(T::eDefaultISCoolingTps, c.coolingT);
        Tech().SetValue(T::eDefaultISCoolingDT, c.coolingDT);
        application->SelectItem(1);
        ASSERT_TRUE(m_Frame->RunCommand(9120));
        EXPECT_EQ(Tech().GetInt(T::eApplicationType), 2);
        EXPECT_NEAR(wc.GetpWC()->GetTemp(), c.expected, 1e-9);
        EXPECT_NEAR(Edit(9035)->GetValue(), c.expected, 1e-9);
    }
}

TEST_F(CalcCommandTest, FluidDialogsRunOnlyForATemperatureTheFluidTakes)
{
    QList<int> launched;
    // Replaces both dialogs by a launcher that notes its command and answers IDOK. It holds a
    // reference to the local list, so it is removed again at the end of the test.
    for (int id : {9018, 9034})
        RegisterCommandLauncher(id, [&launched](const SCommandCall& call) {
            launched.append(call.id);
            return int(IDOK);
        });
    CDS_WaterCharacteristic& project = Glycol("PROJ_WC", 30, 20);
    const double freeze = project.GetpWC()->GetTfreez();
    // One degree below freezing. The command reads the edit itself, so the value counts without
    // the edit being left; the refusal shows message 21472 and the fluid keeps its 20 degrees.
    Edit(9019)->SetValue(freeze - 1);
    ASSERT_TRUE(m_Frame->RunCommand(9018));
    EXPECT_EQ(AskedIds(), QList<int>{21472});
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_DOUBLE_EQ(project.GetpWC()->GetTemp(), 20);

    Edit(9019)->SetValue(40);
    // Taken while the fluid is still at 20 degrees; only the edit holds 40 so far. A different
    // density afterwards shows that the properties were computed anew and not just the temperature
    // stored.
    const double density = project.GetpWC()->GetDens();
    ASSERT_TRUE(m_Frame->RunCommand(9018));
    EXPECT_EQ(launched, QList<int>{9018});
    EXPECT_DOUBLE_EQ(project.GetpWC()->GetTemp(), 40);
    EXPECT_NE(project.GetpWC()->GetDens(), density);

    ASSERT_TRUE(m_Frame->RunCommand(9034));
    EXPECT_EQ(launched, (QList<int>{9018, 9034}));
    for (int id : {9018, 9034})
        RegisterCommandLauncher(id, {});
}

TEST_F(CalcCommandTest, AFluidTemperatureBecomesTheTypesSupplyAndTheDifferenceKeepsAboveFreezing)
{
    using T = CDS_TechnicalParameter;
    const double freeze = Glycol("PROJ_WC", 30, 20).GetpWC()->GetTfreez();
    Glycol("PARAM_WC", 30, 20);
    // For heating and solar the return is the supply minus the difference, so the difference is
    // cut to t - freeze when it would go lower. With 60 and 20 the return is 40 and the difference
    // stays. Cooling keeps its 40 even one degree above freezing.
    const struct {
        const char* name;
        bool selection;
        int type;
        double t, dt;
        T::Field supply;
        double expectedDT;
    } cases[] = {
        {"project heating near freezing", false, 1, 5, 40, T::eDefaultPrjHeatingTps, 5 - freeze},
        {"project heating far from freezing", false, 1, 60, 20, T::eDefaultPrjHeatingTps, 20},
        {"project cooling keeps its difference", false, 2, freeze + 1, 40, T::eDefaultPrjCoolingTps, 40},
        {"selection solar near freezing", true, 4, 5, 40, T::eDefaultISHeatingTps, 5 - freeze},
        {"selection cooling keeps its difference", true, 2, freeze + 1, 40, T::eDefaultISCoolingTps, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tech().SetValue(c.selection ? T::eApplicationType : T::eProjectType, c.type);
        if (c.selection)
            Tech().SetDefaultISDT(c.dt);
        else
            Tech().SetValue(c.type == 2 ? T::eDefaultPrjCoolingDT : T::eDefaultPrjHeatingDT, c.dt);
        // Brings the stored values into the ribbon edits, so typing starts from this row's state.
        m_Frame->OnTechParamChange();
        m_Recorder->wParams.clear();
        const int edit = c.selection ? 9035 : 9019;
        // The text has two decimals, so the stored temperature may differ from c.t by up to 0.005,
        // which sets the tolerances below.
        Type(edit, QString::number(c.t, 'f', 2));
        const char* fluid = c.selection ? "PARAM_WC" : "PROJ_WC";
        EXPECT_NEAR(Tech().GetValue(c.supply), c.t, 0.005);
        EXPECT_NEAR(Fluid(fluid).GetpWC()->GetTemp(), c.t, 0.005);
        const double dt = c.selection ? Tech().GetDefaultISDT() : Tech().GetValue(c.type == 2 ? T::eDefaultPrjCoolingDT : T::eDefaultPrjHeatingDT);
        EXPECT_NEAR(dt, c.expectedDT, 0.01);
        EXPECT_NEAR(Edit(c.selection ? 9070 : 9069)->GetValue(), dt, 1e-9);
        // Exactly one message per entry; its parameter names the fluid, 1 for the project's and 2
        // for the selection's.
        EXPECT_EQ(WParams(WM_USER_WATERCHANGE), std::vector<quintptr>{quintptr(c.selection ? 2 : 1)});
    }
}

TEST_F(CalcCommandTest, ADifferenceThatWouldFreezeTheReturnIsRefusedAndTheOldOneKept)
{
    using T = CDS_TechnicalParameter;
    // Both fluids stand at 2 degrees. A typed difference of 40 would put a heating return at 2 -
    // 40 = -38, below the freezing point, while 10 is stored beforehand as the value to fall back
    // on.
    Glycol("PROJ_WC", 30, 2);
    Glycol("PARAM_WC", 30, 2);
    const struct {
        const char* name;
        bool selection;
        int type;
        bool refused;
    } cases[] = {
        {"project heating", false, 1, true},
        {"project cooling", false, 2, false},
        {"selection heating", true, 1, true},
        {"selection solar", true, 4, true},
        {"selection cooling never asks", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const T::Field typeField = c.selection ? T::eApplicationType : T::eProjectType;
        Tech().SetValue(typeField, c.type);
        // Reads the difference anew at each call, so the same expression serves for the check of
        // the store and of the edit.
        const auto stored = [&] {
            return c.selection ? Tech().GetDefaultISDT() : Tech().GetValue(c.type == 2 ? T::eDefaultPrjCoolingDT : T::eDefaultPrjHeatingDT);
        };
        if (c.selection)
            Tech().SetDefaultISDT(10);
        else
            Tech().SetValue(c.type == 2 ? T::eDefaultPrjCoolingDT : T::eDefaultPrjHeatingDT, 10);
        m_Frame->OnTechParamChange();
        m_Boxes.clear();
        m_Recorder->wParams.clear();
        const int edit = c.selection ? 9070 : 9069;
        Type(edit, QStringLiteral("40"));
        EXPECT_EQ(AskedIds(), c.refused ? QList<int>{21478} : QList<int>{});
        EXPECT_DOUBLE_EQ(stored(), c.refused ? 10 : 40);
        // After a refusal the edit has to show the stored 10 again, not the 40 that was typed.
        EXPECT_DOUBLE_EQ(Edit(edit)->GetValue(), stored());
        EXPECT_EQ(WParams(WM_USER_WATERCHANGE).size(), c.refused ? 0u : 1u);
    }
}

// ---- Technical-parameter edits -------------------------------------------------------------

TEST_F(CalcCommandTest, SizeShiftsAreWholeCountsInBothEditsStoredWithTheirSign)
{
    using T = CDS_TechnicalParameter;
    // The maximum lies above each value typed below, so the results show only the cutting to whole
    // numbers and the sign.
    Tech().SetValue(T::eMaxSizeShift, 6);
    Tech().SetValue(T::eSizeShiftAbove, 1);
    Tech().SetValue(T::eSizeShift, -1);
    m_Frame->OnTechParamChange();
    // Decimals are cut off, not rounded, and the eSizeShift edits show the amount without its
    // sign: 3.9 is shown as 3 and stored as -3. The rows build on each other, and each types a
    // value that differs from the one stored.
    const struct {
        int edit, other;
        const char* text;
        T::Field field;
        int stored;
        const char* shown;
        const char* key;
    } cases[] = {
        {9005, 9919, "4.8", T::eSizeShiftAbove, 4, "4", "SizeShiftAbove"},
        {9919, 9005, "2.7", T::eSizeShiftAbove, 2, "2", "SizeShiftAbove"},
        {9006, 9920, "2", T::eSizeShift, -2, "2", "SizeShift"},
        {9920, 9006, "3.9", T::eSizeShift, -3, "3", "SizeShift"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_Recorder->counts.clear();
        Type(c.edit, QLatin1String(c.text));
        EXPECT_EQ(Tech().GetInt(c.field), c.stored);
        // Whichever of the two edits was typed into, both must follow, in the ribbon element's own
        // text and in its edit control.
        for (int id : {c.edit, c.other}) {
            EXPECT_EQ(Edit(id)->GetEditText(), QLatin1String(c.shown)) << id;
            EXPECT_EQ(Edit(id)->GetEditCtrl()->text(), QLatin1String(c.shown)) << id;
        }
        // The default 99 is none of the expected values, so a key that was not written fails the
        // comparison.
        EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogTechParam"), QLatin1String(c.key), 99), c.stored);
        EXPECT_EQ(Sent(WM_USER_TECHPARCHANGE), 1);
    }
}

TEST_F(CalcCommandTest, APipeTargetNeverStaysAboveItsMaximum)
{
    using T = CDS_TechnicalParameter;
    // The value typed last wins and its partner is moved only if the target would exceed the
    // maximum. A maximum of 100 pulls the target from 150 to 100, a target of 400 lifts the
    // maximum from 300 to 400, and a target of 120 leaves 300 alone. writtenKeys lists the values
    // that changed.
    const struct {
        const char* name;
        int edit;
        double value;
        double targDp, maxDp, targVel, maxVel;
        QStringList writtenKeys;
    } cases[] = {
        {"lower maximum Dp moves the target", 9008, 100, 100, 100, 0.8, 1.5, {"PipeMaxDp", "PipeTargDp"}},
        {"higher target Dp raises the maximum", 9921, 400, 400, 400, 0.8, 1.5, {"PipeTargDp", "PipeMaxDp"}},
        {"target Dp below the maximum", 9007, 120, 120, 300, 0.8, 1.5, {"PipeTargDp"}},
        {"lower maximum velocity moves the target", 9924, 0.5, 150, 300, 0.5, 0.5, {"PipeMaxVel", "PipeTargVel"}},
        {"higher target velocity raises the maximum", 9009, 2, 150, 300, 2, 2, {"PipeTargVel", "PipeMaxVel"}},
        {"maximum velocity above the target", 9010, 1.2, 150, 300, 0.8, 1.2, {"PipeMaxVel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tech().SetValue(T::ePipeTargDp, 150);
        Tech().SetValue(T::ePipeMaxDp, 300);
        Tech().SetValue(T::ePipeTargVel, 0.8);
        Tech().SetValue(T::ePipeMaxVel, 1.5);
        m_Frame->OnTechParamChange();
        // Blanks the four keys for each row, so a key with text afterwards was written by this
        // row's entry.
        for (const char* key : {"PipeTargDp", "PipeMaxDp", "PipeTargVel", "PipeMaxVel"})
            settings::WriteProfileString(QStringLiteral("DialogTechParam"), QLatin1String(key), QString());
        // Typed in the user's units.
        const int quantity = Edit(c.edit)->GetQuantity();
        // The table holds SI values, but the edit reads its text in the user's units, so the value
        // is converted first. Ten significant digits keep the rounding of the text small.
        Type(c.edit, QString::number(ConvertSIToUser(quantity, c.value), 'g', 10));
        // Each limit has two edits on the ribbon, and both must show the same value, including the
        // partner that was moved without being typed into.
        const struct {
            T::Field field;
            int home, context;
            const char* key;
            double expected;
        } limits[] = {
            {T::ePipeTargDp, 9007, 9921, "PipeTargDp", c.targDp},
            {T::ePipeMaxDp, 9008, 9922, "PipeMaxDp", c.maxDp},
            {T::ePipeTargVel, 9009, 9923, "PipeTargVel", c.targVel},
            {T::ePipeMaxVel, 9010, 9924, "PipeMaxVel", c.maxVel},
        };
        for (const auto& l : limits) {
            SCOPED_TRACE(l.key);
            EXPECT_NEAR(Tech().GetValue(l.field), l.expected, 1e-9);
            EXPECT_NEAR(Edit(l.home)->GetValue(), l.expected, 1e-9);
            EXPECT_NEAR(Edit(l.context)->GetValue(), l.expected, 1e-9);
            const QString written = Profile(l.key);
            EXPECT_EQ(!written.isEmpty(), c.writtenKeys.contains(QLatin1String(l.key)));
            if (!written.isEmpty()) {
                double back = 0;
                ASSERT_EQ(ReadDoubleText(written, back), PARSE_VALID);
                // The text read back is compared with the SI value, so the profile keeps SI and
                // not the unit typed.
                EXPECT_NEAR(back, l.expected, 1e-9);
            }
        }
    }
}

TEST_F(CalcCommandTest, MaximumDevicesInParallelAreWholeNumbers)
{
    using T = CDS_TechnicalParameter;
    for (const auto& [id, field, key] : {std::tuple{9926, T::eMaxNumberOfVesselsInParallel, "MaxNumberOfVesselsInParallel"},
                                         std::tuple{9927, T::eMaxNumberOfSkeloInParallel, "MaxNumberOfSkeloInParallel"}}) {
        SCOPED_TRACE(key);
        m_Recorder->counts.clear();
        // 3.9 tells cutting from rounding: the result must be 3, not 4. The edit shows the whole
        // number again as well.
        Type(id, QStringLiteral("3.9"));
        EXPECT_EQ(Tech().GetInt(field), 3);
        EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogTechParam"), QLatin1String(key), 0), 3);
        EXPECT_DOUBLE_EQ(Edit(id)->GetValue(), 3);
        EXPECT_EQ(Sent(WM_USER_TECHPARCHANGE), 1);
    }
}

// ---- Pressure-maintenance preferences ------------------------------------------------------

TEST_F(CalcCommandTest, PreferencesToggleOnlyWithThePressureMaintenanceDialog)
{
    CRibbonComboBox* redundancy = m_Frame->GetRibbonRedundancyCombo();
    ASSERT_EQ(redundancy->GetCount(), 3);
    // No dialog: nothing (the rule disables the commands; the operation itself does nothing).
    m_Tab.key = 8;
    m_Tab.pmDialog = false;
    // RunCommand returns false for a disabled command, so with pmDialog off the preference is not
    // touched and no message is sent.
    EXPECT_FALSE(m_Frame->RunCommand(9080));
    EXPECT_EQ(Sent(WM_USER_PMPREFCHANGE), 0);

    m_Tab.pmDialog = true;
    const auto& prefs = m_Tab.prefs;
    // The steps build on each other, each starting from the preferences the one before left.
    // Preferences 1 and 2 exclude each other: 9081 in the second step sets 2 and clears 1. The
    // code sent is the preference plus one, as 6 gives 7 and 10 gives 11, except that preference 0
    // sends 0.
    const struct {
        int id;
        int pref;
        bool now;
        bool pref1, pref2;
        int item;
        quintptr code;
    } steps[] = {
        {9080, 1, true, true, false, 1, 2},
        {9081, 2, true, false, true, 2, 3},
        {9081, 2, false, false, false, 0, 3},
        {9080, 1, true, true, false, 1, 2},
        {9080, 1, false, false, false, 0, 2},
        {9079, 0, true, false, false, 0, 0},
        {9073, 0, false, false, false, 0, 0},
        {9085, 6, true, false, false, 0, 7},
        {9089, 10, true, false, false, 0, 11},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        // Cleared in each step, so the comparison below also proves that a step which clears the
        // other preference still sends just one message.
        m_Recorder->wParams.clear();
        ASSERT_TRUE(m_Frame->RunCommand(s.id));
        EXPECT_EQ(prefs.values[s.pref], s.now);
        EXPECT_EQ(prefs.values[1], s.pref1);
        EXPECT_EQ(prefs.values[2], s.pref2);
        // Only these two commands move the redundancy combo: item 1 for preference 1, item 2 for
        // preference 2 and item 0 when both are off.
        if (s.id == 9080 || s.id == 9081) {
            EXPECT_EQ(redundancy->GetCurSel(), s.item);
        }
        EXPECT_EQ(WParams(WM_USER_PMPREFCHANGE), std::vector<quintptr>{s.code});
        EXPECT_EQ(m_Frame->GetCommandState(s.id).checked, s.now ? 1 : 0);
    }
}

// What 2873 carries to a window below the frame.
class PMPrefListener : public QWidget {
public:
    explicit PMPrefListener(QWidget* parent) : QWidget(parent) {}
    QList<std::pair<quintptr, QString>> got;

protected:
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_PMPREFCHANGE) {
            const auto ID = std::static_pointer_cast<QString>(m->Payload());
            got.append({m->WParam(), ID ? *ID : QStringLiteral("<none>")});
            return true;
        }
        return QWidget::event(e);
    }
};

TEST_F(CalcCommandTest, TheRedundancyTravelsByIDAndTheDialogsComboFollowsTheStoredChoice)
{
    auto* listener = new PMPrefListener(m_Frame->centralWidget());
    m_Tab.key = 8;
    m_Tab.pmDialog = true;
    CRibbonComboBox* redundancy = m_Frame->GetRibbonRedundancyCombo();
    // Item 1 is the entry PM_RED_PUMP. The message carries this ID as its payload, so a receiver
    // does not depend on the order of the combo's items.
    redundancy->SelectItem(1);
    ASSERT_TRUE(m_Frame->RunCommand(9074));
    EXPECT_EQ(m_Tab.prefs.redundancy, QStringLiteral("PM_RED_PUMP"));
    ASSERT_EQ(listener->got.size(), 1);
    EXPECT_EQ(listener->got[0], (std::pair<quintptr, QString>{1, QStringLiteral("PM_RED_PUMP")}));

    // The dialog: cancelled sends nothing, the combo follows what is stored; a change sends 12.
    int answer = IDCANCEL;
    // Stores a new choice even when it answers IDCANCEL, which separates the two effects: the
    // combo follows the store in either case, while the message depends on the answer. The answer
    // is captured by reference, so changing the variable changes the next run.
    RegisterCommandLauncher(9075, [&](const SCommandCall&) {
        m_Tab.prefs.redundancy = QStringLiteral("PM_RED_UNIT");
        return answer;
    });
    listener->got.clear();
    redundancy->SelectItem(0);
    ASSERT_TRUE(m_Frame->RunCommand(9075));
    EXPECT_TRUE(listener->got.isEmpty());
    // Item 2 is PM_RED_UNIT, the entry added in PrepareDatabases.
    EXPECT_EQ(redundancy->GetCurSel(), 2);
    answer = IDOK;
    ASSERT_TRUE(m_Frame->RunCommand(9075));
    ASSERT_EQ(listener->got.size(), 1);
    EXPECT_EQ(listener->got[0].first, 12u);
    // An ID that names no entry selects the first item.
    RegisterCommandLauncher(9075, [&](const SCommandCall&) {
        m_Tab.prefs.redundancy = QStringLiteral("PM_RED_GONE");
        return int(IDCANCEL);
    });
    ASSERT_TRUE(m_Frame->RunCommand(9075));
    EXPECT_EQ(redundancy->GetCurSel(), 0);
    // Key 19 shown: there is no batch pressure maintenance, the command is disabled.
    m_Tab.key = 19;
    // The launcher that stores PM_RED_GONE is still registered and would bring the combo back to
    // item 0. Staying at item 2 shows that the disabled command did not run it.
    redundancy->SelectItem(2);
    EXPECT_FALSE(m_Frame->RunCommand(9075));
    EXPECT_EQ(redundancy->GetCurSel(), 2);
    // The launcher refers to this fixture's m_Tab, so it must not stay registered after the test.
    RegisterCommandLauncher(9075, {});
}
