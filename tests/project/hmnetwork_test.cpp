/*
 * Tests the calculations and checks that run over a whole tree of modules: flags, flow sums,
 * computing every installation, and the messages a check produces. Each fake module carries a view
 * of plain values that the checks read, so a test sets up a fault by filling in that view.
 * CollectingOutput registers itself as the project's message output and records both the messages
 * and the calls around them. The tests then compare message ids, kinds and order, so an additional
 * message fails a test just as a missing one does.
 */
#include "project/hmoutput.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project/techparam.h"
#include "project_support.h"

namespace {
// One message as it arrived. The module is kept by name and not by pointer, so a line stays
// readable after the module is deleted.
struct Line {
    int id;
    int kind;
    QString module;
    QStringList texts;
};

// Collects the output's lines and what was asked of it.
class CollectingOutput : public CHMOutputSink {
public:
    // Use one object at a time: the destructor sets the output to null whatever was registered
    // before it.
    CollectingOutput() { SetHMOutputSink(this); }
    ~CollectingOutput() override { SetHMOutputSink(nullptr); }
    // Drops the collected lines but not the record of calls, so the order of a run can still be
    // checked afterwards.
    void ClearData() override { m_Calls << QStringLiteral("clear"), m_Lines.clear(); }
    void BlockOutput() override { m_Calls << QStringLiteral("block"); }
    void ReleaseOutput() override { m_Calls << QStringLiteral("release"); }
    // A message may come without a module and then gets an empty name. True means accepted; with
    // no output registered the sender gets false instead.
    bool AddMessage(int id, int kind, CHydroModBase* hm, const QStringList& texts) override
    {
        m_Lines.push_back({id, kind, hm ? hm->GetHMName() : QString(), texts});
        return true;
    }
    QList<int> Ids() const
    {
        QList<int> ids;
        for (const Line& l : m_Lines)
            ids << l.id;
        return ids;
    }
    std::vector<Line> m_Lines;
    QStringList m_Calls;
};

class HMNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewProject(m_Project);
        m_pPiping = m_Project.GetPipingTable();
        ASSERT_NE(m_pPiping, nullptr);
        m_pTech = CKelDatastruct::GetpTechParams(&m_Project);
        ASSERT_NE(m_pTech, nullptr);
    }
    // A null parent stands for the piping table. The id is also the name, so expected lists can
    // refer to modules by their ids.
    FakeHydroMod* Add(CTable* parent, const char* id, int pos, bool module = true)
    {
        return AddModule(m_Project, parent ? parent : m_pPiping, QString::fromLatin1(id), pos,
                         QString::fromLatin1(id), module);
    }
    CKelDatastruct m_Project;
    CTableHM* m_pPiping = nullptr;
    CDS_TechnicalParameter* m_pTech = nullptr;
};
} // namespace

TEST_F(HMNetwork, CalculationFlagAndPartialValvesAcrossTheBranch)
{
    // There are three answers: -1 when the project has no modules, 1 when those looked at are all
    // to be calculated, 0 when one of them is not.
    EXPECT_EQ(m_Project.HasHydroModWithFlag(), -1);
    EXPECT_FALSE(m_Project.HasPartiallyDefinedValve());
    FakeHydroMod* root = Add(nullptr, "A", 1);
    FakeHydroMod* leaf = Add(root, "A1", 1, false);
    EXPECT_EQ(m_Project.HasHydroModWithFlag(), 1);
    leaf->m_bCalc = false;
    EXPECT_EQ(m_Project.HasHydroModWithFlag(), 0);
    // With true only modules are looked at. The leaf is a circuit, so its cleared flag does not
    // matter, and the answer turns to 0 only when the root's flag is cleared too.
    EXPECT_EQ(m_Project.HasHydroModWithFlag(nullptr, true), 1);
    root->m_bCalc = false;
    EXPECT_EQ(m_Project.HasHydroModWithFlag(nullptr, true), 0);
    EXPECT_EQ(m_Project.HasHydroModWithFlag(leaf, false), 1); // an empty given table

    leaf->m_iVDescrType = 2;
    EXPECT_TRUE(m_Project.HasPartiallyDefinedValve());
    // Type 2 counts as partially defined at once, type 3 only when a value such as the 2.5 below
    // is entered.
    leaf->m_iVDescrType = 3;
    EXPECT_FALSE(m_Project.HasPartiallyDefinedValve());
    leaf->m_dKvCv = 2.5;
    EXPECT_TRUE(m_Project.HasPartiallyDefinedValve());

    // Null stands for the whole tree, so the module and the circuit below it are both converted.
    m_Project.ConvertToHMCalcMode(nullptr, true);
    EXPECT_EQ(root->m_iConverted, 2);
    EXPECT_EQ(leaf->m_iConverted, 2);

    EXPECT_FALSE(m_Project.IsHMCalcMode());
    m_Project.SetHMCalcMode(true);
    EXPECT_TRUE(m_Project.IsHMCalcMode());
    EXPECT_FALSE(m_Project.IsOldHMCalcProject());
}

TEST_F(HMNetwork, SumChildFlows)
{
    // M starts with a flow of 9.0, so 9.0 as the result means it was left alone, and 0.3 that it
    // was summed from 0.1 and 0.2. The 5.0 of the circuit marked m_bPDG must not appear in the
    // sum.
    const struct {
        const char* what;
        double factor;
        bool injection;
        double expected;
    } cases[] = {
        {"no diversity", -1.0, false, 0.3},
        {"factor 1.0", 1.0, false, 0.3},
        {"factor 0.6 keeps the flow", 0.6, false, 9.0},
        {"injection keeps the flow", -1.0, true, 9.0},
    };
    for (const auto& c : cases) {
        // A project for each row, so that flows and modules of the row before cannot enter the
        // sum.
        CKelDatastruct project;
        NewProject(project);
        CTable* piping = project.GetPipingTable();
        FakeHydroMod* top = AddModule(project, piping, QStringLiteral("T"), 1, QStringLiteral("T"));
        FakeHydroMod* m = AddModule(project, top, QStringLiteral("M"), 1, QStringLiteral("M"));
        m->m_q = 9.0;
        m->m_df = c.factor;
        m->m_bInjection = c.injection;
        FakeHydroMod* a = AddModule(project, m, QStringLiteral("M1"), 1, QStringLiteral("M1"), false);
        FakeHydroMod* b = AddModule(project, m, QStringLiteral("M2"), 2, QStringLiteral("M2"), false);
        FakeHydroMod* pdg = AddModule(project, m, QStringLiteral("M3"), 3, QStringLiteral("M3"), false);
        a->m_q = 0.1, b->m_q = 0.2, pdg->m_q = 5.0, pdg->m_bPDG = true;
        // From a leaf: the top ancestor is summed first, through M.
        project.SumChildFlows(a, true);
        // In binary, 0.1 + 0.2 is not exactly 0.3, so this needs the comparison that allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(m->m_q, c.expected) << c.what;
        EXPECT_DOUBLE_EQ(top->m_q, c.expected) << c.what;
    }
}

TEST_F(HMNetwork, AModuleWithoutSubModulesKeepsItsOwnFlow)
{
    // A module the instrument sent boxed comes without its circuits but with its flow.
    CKelDatastruct project;
    NewProject(project);
    FakeHydroMod* top = AddModule(project, project.GetPipingTable(), QStringLiteral("T"), 1, QStringLiteral("T"));
    FakeHydroMod* boxed = AddModule(project, top, QStringLiteral("B"), 1, QStringLiteral("B"));
    FakeHydroMod* circuit = AddModule(project, top, QStringLiteral("C"), 2, QStringLiteral("C"), false);
    boxed->m_q = 4.0, circuit->m_q = 0.5;
    // Starts at the table and sums from below. Summing B's missing circuits would set it to 0 and
    // leave T with 0.5; with its own flow kept, T gets 4.0 + 0.5 = 4.5.
    project.SumChildFlows(project.GetPipingTable(), false);
    EXPECT_DOUBLE_EQ(boxed->m_q, 4.0);
    EXPECT_DOUBLE_EQ(top->m_q, 4.5);
}

TEST_F(HMNetwork, ComputeAllInstallationReleasesTheOutputOnEveryPath)
{
    CollectingOutput output;
    FakeHydroMod* a = Add(nullptr, "A", 1);
    FakeHydroMod* b = Add(nullptr, "B", 2);
    FakeHydroMod* c = Add(nullptr, "C", 3);
    m_Project.GetpPrjParams()->SetAutoCheckHM(true);
    EXPECT_TRUE(m_Project.ComputeAllInstallation());
    EXPECT_EQ(output.m_Calls, (QStringList{"clear", "block", "release"}));
    EXPECT_EQ(a->m_iComputed + b->m_iComputed + c->m_iComputed, 3);
    EXPECT_FALSE(m_Project.IsComputeAllRunning());

    // The run stops at B: A before it is computed a second time, C after it is not. The release
    // must come all the same, or the output would stay blocked.
    b->m_bCalc = false;
    output.m_Calls.clear();
    EXPECT_FALSE(m_Project.ComputeAllInstallation());
    EXPECT_EQ(output.m_Calls, (QStringList{"clear", "block", "release"}));
    EXPECT_EQ(a->m_iComputed, 2);
    EXPECT_EQ(c->m_iComputed, 1); // not computed after the stop
    EXPECT_FALSE(m_Project.IsComputeAllRunning());

    // With the automatic check off, the output is neither cleared nor blocked, yet the release is
    // still sent.
    m_Project.GetpPrjParams()->SetAutoCheckHM(false);
    output.m_Calls.clear();
    EXPECT_FALSE(m_Project.ComputeAllInstallation());
    EXPECT_EQ(output.m_Calls, QStringList{"release"});
}

TEST_F(HMNetwork, WithoutOutputMessagesAreRefused)
{
    // No output is registered in this test, so the message is refused with false, and the other
    // two calls only have to return.
    CHMInterface output;
    EXPECT_FALSE(output.AddMessage(11000, 2, nullptr));
    output.ClearData();
    output.ReleaseOutput();
}

TEST_F(HMNetwork, ChecksOfOneModule)
{
    // The limits the rows below are measured against. A row about one limit keeps the other values
    // inside theirs, so that only its own message appears.
    m_pTech->SetValue(CDS_TechnicalParameter::ePipeMinDp, 50);
    m_pTech->SetValue(CDS_TechnicalParameter::ePipeMaxDp, 200);
    m_pTech->SetValue(CDS_TechnicalParameter::ePipeMinVel, 0.3);
    m_pTech->SetValue(CDS_TechnicalParameter::ePipeMaxVel, 1.0);
    // A small shortfall below these minima is tolerated, and it is not a fixed amount: 0.397
    // passes against 0.4, but 0.247 fails against 0.25, although both are 0.003 short. Rounding to
    // two decimals would not do either, since it would let 0.247 pass.
    m_pTech->SetValue(CDS_TechnicalParameter::eCvMinAuthor, 0.25);
    m_pTech->SetValue(CDS_TechnicalParameter::eCvMinAuthCstFlow, 0.4);
    m_pTech->SetValue(CDS_TechnicalParameter::eDpCMinDp, 10000);
    m_pTech->SetValue(CDS_TechnicalParameter::eProjectType, 1);
    // The rows on actuators get their messages only with this switch on;
    // ActuatorChecksNeedTheDefaultProductsSwitch has the same faults with it off.
    m_Project.GetpPrjParams()->GetpPrjParams()->SetActuatorAutomaticallySelected(true);

    using V = SHMCheckView;
    // 100 lies between 50 and 200, and 0.5 between 0.3 and 1.0, so such a pipe gives no message.
    auto okPipe = [](V::Pipe& p) { p = {true, 100, 0.5}; };
    // The product is set so that no message about a missing one appears and the authority alone
    // decides.
    auto cv = [](V& v, double auth) {
        v.cv.present = v.cv.hasProduct = true;
        v.cv.authority = auth;
    };
    // Each row changes only a few values of a module's default view. Where a device has no
    // product, its later checks are skipped: the PICV row has authority 0 and still gives only
    // 11025.
    const struct {
        const char* what;
        // Also chooses the minimum authority: a circuit is held to 0.4, a module to 0.25.
        // Three-way mixing is the exception, where a module with 0.3 is reported because it is
        // held to 0.4.
        bool module;
        std::function<void(V&)> set;
        // The kind can depend on how far a value is off: against a maximum of 200, a pipe with
        // 1200 gives kind 1 and one with 600 gives kind 2. Each pipe reports its Dp before its
        // velocity.
        std::vector<std::pair<int, int>> expected; // id, kind
        // Compared with the first text of the first message only; a row that leaves it null does
        // not check the text.
        QString firstText;
    } cases[] = {
        {"nothing present", false, [](V&) {}, {}, {}},
        {"1 partner valve", false, [](V& v) { v.schemeCategID = "SCHCATEG_SP"; }, {{11000, 2}}, {}},
        {"2 flow not defined", false, [](V& v) { v.hasTermUnit = true; }, {{23737, 1}}, {}},
        {"2 flow defined", false, [](V& v) { v.hasTermUnit = true, v.termUnitQ = 1e-4; }, {}, {}},
        {"3 pump without secondary valve", false, [](V& v) { v.hasPump = true; }, {{11000, 2}}, {}},
        {"3 pump category wants the primary valve", false,
         [](V& v) { v.hasPump = true, v.schemeCategID = "SCHCATEG_PUMP", v.secondaryBv.present = v.secondaryBv.hasProduct = true; },
         {{11000, 2}}, {}},
        {"4 pump head below its minimum", false,
         [](V& v) { v.hasPump = v.secondaryBv.present = v.secondaryBv.hasProduct = true, v.pumpHead = 1000, v.pumpHmin = 2000; },
         {{11002, 2}}, {}},
        {"5 injection temperatures, heating", false, [](V& v) { v.injection = true, v.injectionTempsOk = false; },
         {{11022, 1}}, {}},
        {"6 linear Dp 6 x the maximum", false, [](V& v) { v.circuitPipe = {true, 1200, 0.5}; }, {{11007, 1}}, {}},
        {"6 linear Dp 3 x the maximum", false, [](V& v) { v.circuitPipe = {true, 600, 0.5}; }, {{11007, 2}}, {}},
        {"6 linear Dp below the minimum", false, [](V& v) { v.secondaryPipe = {true, 20, 0.5}; }, {{11007, 2}}, {}},
        {"7 slow pipe", false, [](V& v) { v.circuitPipe = {true, 100, 0.1}; }, {}, {}},
        {"7 fast pipe", false, [](V& v) { v.distReturnPipe = {true, 100, 1.5}; }, {{11008, 2}}, {}},
        {"pipes in order", false,
         [&](V& v) { okPipe(v.circuitPipe), v.distSupplyPipe = {true, 10, 2}, v.distReturnPipe = {true, 300, 0.5}; },
         {{11007, 2}, {11008, 2}, {11007, 2}}, {}},
        {"8 valves without product", false,
         [](V& v) { v.primaryBv.present = v.secondaryBv.present = v.bypassBv.present = true; },
         {{11003, 1}, {11004, 1}}, {}},
        {"9 valve flags", false,
         [](V& v) { v.primaryBv.present = v.primaryBv.hasProduct = true, v.primaryBv.flags = 0x02 | 0x08, v.primaryBv.text = "STAD 20"; },
         {{11015, 1}, {11032, 1}}, "STAD 20"},
        {"10 bypass setting below its minimum, no label", false,
         [](V& v) { v.bypassBv.present = v.bypassBv.hasProduct = true, v.bypassBv.setting = 0.5, v.bypassBv.minRecSetting = 1.0; },
         {{11001, 2}}, ""},
        {"11 DpC without product", false, [](V& v) { v.dpc.present = true; }, {{11021, 1}}, {}},
        {"13 DpMin -1 says nothing", false, [](V& v) { v.dpc.present = v.dpc.hasProduct = true; }, {}, {}},
        {"13 DpMin below the minimum", false, [](V& v) { v.dpc.present = v.dpc.hasProduct = true, v.dpc.dpMin = 5000; },
         {{11019, 2}}, {}},
        {"14 Dp to stabilise outside DpL", false,
         [](V& v) { v.dpc.present = v.dpc.hasProduct = true, v.dpc.dplMin = 5000, v.dpc.dplMax = 30000, v.dpc.dpToStabilize = 40000; },
         {{11020, 1}}, {}},
        {"15 PICV without product skips the rest", false,
         [](V& v) { v.cv.present = v.cv.isPICv = true, v.cv.authority = 0; }, {{11025, 1}}, {}},
        {"15 combined valve without product", false, [](V& v) { v.cv.present = v.cv.isDpCBCV = true; }, {{24707, 1}}, {}},
        {"15 control valve without product", false, [](V& v) { v.cv.present = true; }, {{11024, 1}}, {}},
        {"17 and 18 actuator mismatch and too weak", false,
         [&](V& v) {
             // Authority 1 passes either minimum, so only the actuator is reported. The mismatch
             // comes first and carries the actuator's name.
             cv(v, 1), v.cv.electricActuator = true, v.cv.actuatorName = "MC15", v.cv.actuatorMatchesDefaults = false;
             // Gives 23736 as long as the close-off characteristic is known; the next row takes
             // that away and gets 24186 instead.
             v.cv.closeOffOk = false;
         },
         {{23735, 2}, {23736, 2}}, "MC15"},
        {"18 without close-off characteristic", false,
         [&](V& v) { cv(v, 1), v.cv.electricActuator = true, v.cv.hasCloseOffChar = false, v.cv.closeOffOk = false; },
         {{24186, 2}}, {}},
        {"19 circuit at constant flow: 0.397 against 0.4", false, [&](V& v) { cv(v, 0.397); }, {}, {}},
        {"19 circuit at constant flow: 0.395 against 0.4", false, [&](V& v) { cv(v, 0.395); }, {{11026, 2}}, "0.395"},
        {"19 module at variable flow: 0.248 against 0.25", true, [&](V& v) { cv(v, 0.248); }, {}, {}},
        {"19 module at variable flow: 0.247 against 0.25", true, [&](V& v) { cv(v, 0.247); }, {{11026, 2}}, "0.247"},
        {"19 three-way mixing takes the constant-flow minimum", true,
         [&](V& v) { cv(v, 0.3), v.schemeCvType = 1, v.schemeCvFunction = 2; }, {{11026, 2}}, {}},
        {"19 Dp across the valve: the DpC module's flow", false,
         [&](V& v) { cv(v, 0.3), v.dpStabilizedOnCv = true; }, {}, {}},
        {"19 on-off valve", false, [&](V& v) { cv(v, 0.1), v.cv.onOff = true; }, {}, {}},
        {"19 valve outside the catalogue", true, [&](V& v) { v.cv.present = true, v.cv.fromCatalogue = false; }, {{11026, 2}}, {}},
        {"20 and 21 shut-off valves in check order", false,
         [](V& v) { v.supplySv = {true, true, "SV", 0x04}, v.returnSv.present = true; },
         {{24706, 1}, {11027, 1}}, {}},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so its lines are from this row alone; the one before has already
        // withdrawn as the output.
        CollectingOutput output;
        FakeHydroMod* hm = Add(nullptr, "X", 1, c.module);
        c.set(hm->m_View);
        m_Project.CheckNetwork(nullptr, false);
        std::vector<std::pair<int, int>> got;
        for (const Line& l : output.m_Lines)
            got.emplace_back(l.id, l.kind);
        EXPECT_EQ(got, c.expected) << c.what;
        // If no line came although some were expected, the comparison above has already failed,
        // and reading the first line would go past the end.
        if (!c.firstText.isNull() && !output.m_Lines.empty()) {
            ASSERT_FALSE(output.m_Lines[0].texts.isEmpty()) << c.what;
            EXPECT_EQ(output.m_Lines[0].texts[0], c.firstText) << c.what;
        }
        // The rows share one project, so a module left behind would be checked again, with its
        // faults, in the next row.
        m_Project.DeleteTree(hm, true);
    }
}

TEST_F(HMNetwork, ActuatorChecksNeedTheDefaultProductsSwitch)
{
    CollectingOutput output;
    m_Project.GetpPrjParams()->GetpPrjParams()->SetActuatorAutomaticallySelected(false);
    FakeHydroMod* hm = Add(nullptr, "X", 1, false);
    hm->m_View.cv.present = hm->m_View.cv.hasProduct = hm->m_View.cv.electricActuator = true;
    hm->m_View.cv.authority = 1;
    // The same faults as in the rows on actuators. Authority 1 keeps that check quiet, so an empty
    // output shows the effect of the switch.
    hm->m_View.cv.actuatorMatchesDefaults = hm->m_View.cv.closeOffOk = false;
    m_Project.CheckNetwork(nullptr, false);
    EXPECT_TRUE(output.m_Lines.empty());
}

TEST_F(HMNetwork, CheckOrderAndDeviceFlagOrder)
{
    CollectingOutput output;
    FakeHydroMod* a = Add(nullptr, "A", 2);
    FakeHydroMod* b = Add(nullptr, "B", 1);
    FakeHydroMod* b2 = Add(nullptr, "C", 1); // the later child of equal position replaces B
    FakeHydroMod* skipped = Add(nullptr, "D", 3);
    FakeHydroMod* a1 = Add(a, "A1", 1, false);
    // This category without a partner valve gives exactly one 11000 line, so each module that is
    // checked shows up once.
    for (FakeHydroMod* hm : {a, b, b2, skipped, a1})
        hm->m_View.schemeCategID = "SCHCATEG_SP";
    skipped->m_bCalc = false;
    m_Project.CheckAllNetworks();
    QStringList seen;
    for (const Line& l : output.m_Lines)
        seen << QString::number(l.id) + u':' + l.module;
    EXPECT_EQ(seen, (QStringList{"11028:A", "11000:A", "11000:A1", "11029:A", "11028:B", "11000:B", "11029:B",
                                 "11028:C", "11000:C", "11029:C"}));
    EXPECT_EQ(output.m_Calls, (QStringList{"clear", "block", "release"}));
    EXPECT_FALSE(m_Project.IsComputeAllRunning());

    output.m_Lines.clear();
    // Goes by position instead, with one module for each: C has taken position 1 from B, then
    // comes A with its circuit. One line per module shows that the enclosing pair is not sent
    // here.
    m_Project.CheckNetwork(nullptr, false);
    seen.clear();
    for (const Line& l : output.m_Lines)
        seen << l.module;
    EXPECT_EQ(seen, (QStringList{"C", "A", "A1"}));

    output.m_Lines.clear();
    // With all eight bits set, the messages do not follow the order of the bits: 0x04 alone gives
    // 11027 in the shut-off valve row, yet 11027 is seventh here.
    m_Project.ReportDeviceFlags(a, QStringLiteral("dev"), 0xFF);
    EXPECT_EQ(output.Ids(), (QList<int>{11014, 11015, 23924, 11016, 11017, 11018, 11027, 11032}));
    QList<int> kinds;
    // The kind belongs to the single flag and not to the call: 11016 and 11018 are sent with kind
    // 2, the other six with kind 1.
    for (const Line& l : output.m_Lines)
        kinds << l.kind;
    EXPECT_EQ(kinds, (QList<int>{1, 1, 1, 2, 1, 2, 1, 1}));
}
