/*
 * Drives five calculation dialogs through their widgets as a user would, and checks what they
 * show, store and send against hand-computed numbers or the core formulas. A fixture first puts
 * the fluid, the limits, the units and the catalogue in a known state, then builds and shows its
 * dialog, because typing needs a visible window that can take the focus. The tests type, click or
 * choose, then read back the edits, the computed rows, the fluid records in the project and the
 * message numbers gathered in m_Services.Asked. The default units are shared state outside the
 * dialogs, so a fixture that switches the flow unit puts it back in TearDown. A few tests also
 * grab the window as a picture and count coloured pixels.
 */
#include "helpers/shippedsuite.h"
#include "dialogs_support.h"

#include "core/hydraulics.h"
#include "core/numformat.h"
#include "app/mainframe.h"
#include "catalogue/values.h"
#include "core/table.h"
#include "catalogue/pipe.h"
#include "catalogue/characteristic.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/valves.h"
#include "helpers/shippedcopy.h"
#include "dialogs/tools/dlgextkvcvinput.h"
#include "dialogs/tools/dlgkvseries.h"
#include "dialogs/tools/dlgpipedp.h"
#include "dialogs/tools/dlgvisccorr.h"
#include "dialogs/tools/dlgwaterchar.h"
#include "project/pipetable.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/ssheet.h"
#include "platform/ui/ssgrid.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

using TP = CDS_TechnicalParameter;

// Water as the fixture's fluid: 998.2 kg/m3, 1.004e-6 m2/s.
CDS_WaterCharacteristic* Fluid(CDataBase& project, const char* ID)
{
    // The cast gives null when the ID leads to no object or to one of another class, so the
    // fixtures assert the result once before the tests dereference it.
    return dynamic_cast<CDS_WaterCharacteristic*>(project.Get(QString::fromLatin1(ID)).MP);
}

// Types as the user does: the edit has the focus while its text changes.
void Type(QWidget* dialog, QLineEdit* edit, const QString& text)
{
    // Qt hands the keyboard focus only to a widget of the active window, so the window is
    // activated first. setText emits textChanged, which is what starts the dialog's evaluation;
    // there is no separate confirming key.
    dialog->activateWindow();
    edit->setFocus();
    edit->setText(text);
}

// Turns m3/h into the text a user would type in the current flow unit. The value goes through SI
// first: 1.0 m3/h is 1/3600 = 2.7778e-4 m3/s, which is then converted. Twelve digits keep the
// rounding of the text far below the tolerances of the tests.
QString FlowText(double m3PerHour)
{
    return QString::number(ConvertSIToUser(PHYS_FLOW, m3PerHour / 3600.0), 'g', 12);
}

// The calculator over one pipe series, "Steel", that starts empty; a test adds its pipes before it
// opens the dialog or types a flow.
class PipeDpTest : public DialogsTest {
protected:
    // Sets limits so wide that no pipe of these tests exceeds them, and switches the velocity
    // target off. A test that is about a limit or a target then changes just that one.
    void SetUp() override
    {
        DialogsTest::SetUp();
        ASSERT_TRUE(Fluid(m_Project, "PARAM_WC"));
        CWaterChar water;
        // A default-constructed CWaterChar supplies the density and viscosity that the expected
        // numbers below are computed with.
        Fluid(m_Project, "PARAM_WC")->SetWC(water);
        m_pTech->SetValue(TP::ePipeMaxVel, 100);
        m_pTech->SetValue(TP::ePipeMaxDp, 1e9);
        m_pTech->SetValue(TP::ePipeVtargUsed, 0);
        m_pSeries = AddSeries("SERIES_A", "Steel");
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes down the databases it works on, and before
        // the main window it was given.
        m_pDialog.reset();
        DialogsTest::TearDown();
    }
    // Creates the table in the pipe database, hangs it into the pipe table and names it. The check
    // is an EXPECT because the ASSERT macros of GoogleTest return without a value and so cannot
    // stand in a function that returns one.
    CTable* AddSeries(const char* ID, const char* name)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CTable"), QString::fromLatin1(ID)));
        GetPipeTable(&m_Pipes, true)->Insert(ref, true);
        static_cast<CTable*>(ref.MP)->SetName(QString::fromLatin1(name));
        return static_cast<CTable*>(ref.MP);
    }
    // Adds a pipe to the series; di and k are in metres, so the default roughness is 0.045 mm. The
    // name equals the ID, which lets the grid tests recognise pipes by the ID they were created
    // with.
    CDB_Pipe* AddPipe(const QString& ID, double di, double k = 4.5e-5)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CDB_Pipe"), ID));
        auto* pipe = static_cast<CDB_Pipe*>(ref.MP);
        pipe->SetName(ID);
        pipe->SetDi(di);
        pipe->SetRoughness(k);
        m_pSeries->Insert(ref, true);
        return pipe;
    }
    // Ten pipes of 10 to 55 mm.
    void AddTenPipes()
    {
        // P_0 is 10 mm, P_2 is 20 mm and P_9 is 55 mm, so the number in the name is also the index
        // in the rows sorted by diameter.
        for (int i = 0; i < 10; ++i)
            AddPipe(QStringLiteral("P_%1").arg(i), 0.010 + 0.005 * i);
    }
    CDlgPipeDp& Open()
    {
        // Assigning a new dialog destroys the one before it, so a test may open several in turn.
        m_pDialog = std::make_unique<CDlgPipeDp>(&m_MainWindow);
        m_pDialog->Init();
        EXPECT_TRUE(m_pDialog->OnInitDialog());
        m_pDialog->show();
        // Focus and painting work only once the window is really on the screen, hence the wait
        // before the reference is handed out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    void TypeFlow(double m3PerHour) { Type(m_pDialog.get(), m_pDialog->GetFlowEdit(), FlowText(m3PerHour)); }
    // The pipe names of the grid's data rows, top first.
    QStringList GridNames() const
    {
        QStringList names;
        CSSheet* sheet = m_pDialog->GetSheet();
        // Grid rows count from 1 and the header rows come first, so the first pipe is in row
        // kHeaderRows + 1. Cells are addressed column first, and column 3 holds the name.
        for (int row = CDlgPipeDp::kHeaderRows + 1; row <= SSGetMaxRows(sheet); ++row)
            names << sheet->GetCellText(3, row);
        return names;
    }

    // Declared before m_pDialog and so destroyed after it. In the other order a parent window
    // would delete its child dialog and the unique_ptr would delete it once more.
    MessageCounter m_MainWindow;
    CTable* m_pSeries = nullptr;
    std::unique_ptr<CDlgPipeDp> m_pDialog;
};

TEST_F(PipeDpTest, ComputesDropVelocityAndRegimeOfEachPipe)
{
    AddPipe(QStringLiteral("DN20"), 0.0213);
    AddPipe(QStringLiteral("DN25"), 0.0273);
    Open();
    // The only series is already chosen on opening, which is why these tests type a flow without
    // touching the combo.
    EXPECT_EQ(m_pDialog->GetSeriesCombo()->currentText(), QStringLiteral("Steel"));
    // One case per flow regime, with the drop in Pa/m. The Reynolds numbers are 12904 for 1 m3/h
    // in 27.3 mm, about 827 for 0.05 m3/h in 21.3 mm and about 2581 for 0.2 m3/h in 27.3 mm. The
    // laminar drop can be checked by hand: 64/827 * 998.2 * 0.03898^2 / 2 / 0.0213 = 2.755.
    struct Case {
        double flow; // m3/h
        int row;     // 0: 21.3 mm, 1: 27.3 mm
        double linDp, tolerance;
        const char* regime;
    } cases[] = {
        {1.0, 1, 130.1, 0.05, "Turbulent"},
        {0.05, 0, 2.755, 0.0005, "Laminar"},
        {0.2, 1, 5.32, 0.005, "Intermediary"},
    };
    for (const Case& c : cases) {
        TypeFlow(c.flow);
        const auto& rows = m_pDialog->GetRows();
        // Fatal on purpose: the next lines index the rows, which would read past the end of a
        // shorter list.
        ASSERT_EQ(rows.size(), 2u) << c.flow;
        EXPECT_NEAR(rows[size_t(c.row)].linDp, c.linDp, c.tolerance) << c.flow;
        EXPECT_EQ(rows[size_t(c.row)].regime, QString::fromLatin1(c.regime)) << c.flow;
    }
    TypeFlow(1.0);
    // 1/3600 m3/s through a bore of 27.3 mm, an area of 5.8535e-4 m2, gives 0.4746 m/s.
    EXPECT_NEAR(m_pDialog->GetRows()[1].v, 0.4746, 0.00005);
    // The Reynolds number v * d / nu is rebuilt from the velocity, which ties the velocity to the
    // regime expected above.
    EXPECT_NEAR(m_pDialog->GetRows()[1].v * 0.0273 / 1.004e-6, 12904, 1);
}

TEST_F(PipeDpTest, RegimeLimitsAreStrict)
{
    // A limit value itself still belongs to the lower regime: 3500 gives the same text as
    // 2300.001, and 2300 gives the one below. The middle regime is thus above 2300 up to and
    // including 3500.
    EXPECT_EQ(CDlgPipeDp::RegimeTextId(3500), 22033);
    EXPECT_EQ(CDlgPipeDp::RegimeTextId(3500.001), 22031);
    EXPECT_EQ(CDlgPipeDp::RegimeTextId(2300), 22032);
    EXPECT_EQ(CDlgPipeDp::RegimeTextId(2300.001), 22033);
}

TEST_F(PipeDpTest, ShowsTheWindowAroundTheBestPipeLargestOnTop)
{
    AddTenPipes();
    // The target is the pressure drop of the third pipe at this flow.
    const double q = 1.0 / 3600;
    // With the target equal to the drop of the 20 mm pipe, P_2 misses it by nothing and must win,
    // however the distance to the target is weighted.
    m_pTech->SetValue(TP::ePipeTargDp, CalcPipeLinDp(q, 998.2, 1.004e-6, 4.5e-5, 0.020, 1e-8));
    Open();
    TypeFlow(1.0);
    // The window reaches four pipes to either side of the best one and is cut at the ends of the
    // series: around index 2 that is -2 to 6, which leaves P_0 to P_6.
    EXPECT_EQ(GridNames(), QStringList({"P_6", "P_5", "P_4", "P_3", "P_2", "P_1", "P_0"}));
    // Three header rows come first and P_2 is the fifth name from the top, so it stands in row 3 +
    // 5 = 8.
    EXPECT_EQ(m_pDialog->GetBestGridRow(), 8);
    EXPECT_TRUE(m_pDialog->GetSheet()->IsPictureCell(2, 8));
    EXPECT_EQ(m_pDialog->GetSheet()->GetForeColor(3, 8), qint64(CDlgPipeDp::kBestColour));
    EXPECT_FALSE(m_pDialog->GetSheet()->IsPictureCell(2, 7));

    // No pipe within the limits: centred on the largest, nothing marked.
    m_pTech->SetValue(TP::ePipeMaxVel, 0);
    // Setting a parameter directly does not reach the open dialog, so the list has to be
    // recomputed by hand.
    m_pDialog->RefreshPipeList();
    // The same window of four around index 9: 5 to 13, cut at the largest pipe, leaves five rows.
    EXPECT_EQ(GridNames(), QStringList({"P_9", "P_8", "P_7", "P_6", "P_5"}));
    // Zero stands for "no best row"; it cannot be mistaken for a real one because grid rows count
    // from 1.
    EXPECT_EQ(m_pDialog->GetBestGridRow(), 0);
    // GetRows holds the whole series from the smallest pipe up, not just the part the grid shows,
    // so this covers the pipes outside the window too.
    for (const sPipeDpRow& r : m_pDialog->GetRows())
        EXPECT_FALSE(r.best);
}

// P_B goes in first but is larger and sorts last. P_A and P_C have the same diameter, so the sort
// must be stable to keep them in the order they were inserted.
TEST_F(PipeDpTest, EqualDiametersKeepTheirOrderAndATieMarksTheFirst)
{
    AddPipe(QStringLiteral("P_B"), 0.030);
    AddPipe(QStringLiteral("P_A"), 0.020);
    AddPipe(QStringLiteral("P_C"), 0.020);
    Open();
    TypeFlow(0.5);
    const auto& rows = m_pDialog->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("P_A"));
    EXPECT_EQ(rows[1].name, QStringLiteral("P_C"));
    // Both 20 mm pipes have the same roughness and so exactly the same drop. Each meets this
    // target fully, and the mark has to stay with the first instead of moving on to an equal one.
    m_pTech->SetValue(TP::ePipeTargDp, rows[0].linDp);
    m_pDialog->RefreshPipeList();
    // The rows are fetched again because the refresh has rebuilt them.
    EXPECT_TRUE(m_pDialog->GetRows()[0].best);
    EXPECT_FALSE(m_pDialog->GetRows()[1].best);
}

TEST_F(PipeDpTest, VelocityTargetCountsOnlyWhenUsed)
{
    AddTenPipes();
    // A far drop target leaves every drop term near 1: the smallest pipe, closest to it, wins.
    m_pTech->SetValue(TP::ePipeTargDp, 1e6);
    Open();
    TypeFlow(1.0);
    EXPECT_TRUE(m_pDialog->GetRows()[0].best);
    // The target is now exactly the velocity of the 35 mm pipe, about 0.289 m/s, but the switch is
    // still off, so the choice must not move.
    m_pTech->SetValue(TP::ePipeTargVel, m_pDialog->GetRows()[5].v);
    m_pDialog->RefreshPipeList();
    EXPECT_TRUE(m_pDialog->GetRows()[0].best);
    // Once the target counts, the velocity term of row 5 is zero, while the drop terms stay near 1
    // for the whole series and cannot outweigh it.
    m_pTech->SetValue(TP::ePipeVtargUsed, 1);
    m_pDialog->RefreshPipeList();
    EXPECT_TRUE(m_pDialog->GetRows()[5].best);
    // The velocity limit still excludes pipes.
    m_pTech->SetValue(TP::ePipeMaxVel, m_pDialog->GetRows()[6].v);
    // The limit is now the velocity of the 40 mm pipe, about 0.221 m/s. Row 5 would still match
    // the target best but is faster than that and drops out. Row 6 lies exactly on the limit and
    // is admitted, so the limit is inclusive.
    m_pDialog->RefreshPipeList();
    EXPECT_TRUE(m_pDialog->GetRows()[6].best);
}

TEST_F(PipeDpTest, FlowTextIsJudgedWhileTyping)
{
    AddTenPipes();
    Open();
    TypeFlow(1.0);
    ASSERT_EQ(m_pDialog->GetRows().size(), 10u);
    // Beginnings of a number that a user passes through on the way to something like ".5" or
    // "1e-3"; a message at this point would interrupt the typing.
    for (const char* partial : {".", ",", "1e", "1e+", "1e-"}) {
        Type(m_pDialog.get(), m_pDialog->GetFlowEdit(), QString::fromLatin1(partial));
        EXPECT_TRUE(m_Services.Asked.empty()) << partial;
    }
    // The last list stays.
    EXPECT_EQ(m_pDialog->GetRows().size(), 10u);
    // No further typing can turn "1x" into a number, so it is refused at once: one message, and
    // the edit is emptied.
    Type(m_pDialog.get(), m_pDialog->GetFlowEdit(), QStringLiteral("1x"));
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21468});
    EXPECT_TRUE(m_pDialog->GetFlowEdit()->text().isEmpty());
    // Emptying the edit after a refusal is not the same as the user clearing it: the last valid
    // flow and its list survive here, whereas a cleared edit leaves the headers alone.
    EXPECT_EQ(m_pDialog->GetRows().size(), 10u);
    EXPECT_GT(m_pDialog->GetFlow(), 0);
}

TEST_F(PipeDpTest, NoFlowNoSeriesOrNegativeFlowShowHeadersOnly)
{
    AddTenPipes();
    Open();
    // Three rows are the headers without any pipe, the state that the other cases below have to
    // fall back to.
    EXPECT_EQ(SSGetMaxRows(m_pDialog->GetSheet()), 3);
    EXPECT_EQ(m_pDialog->GetSheet()->GetCellText(4, 2), QStringLiteral("Lin Dp"));
    // A negative flow is a valid number, so it is not refused as text, but it gives no pipes.
    TypeFlow(-1.0);
    EXPECT_EQ(SSGetMaxRows(m_pDialog->GetSheet()), 3);
    TypeFlow(1.0);
    EXPECT_GT(SSGetMaxRows(m_pDialog->GetSheet()), 3);
    Type(m_pDialog.get(), m_pDialog->GetFlowEdit(), QString());
    EXPECT_EQ(SSGetMaxRows(m_pDialog->GetSheet()), 3);
    TypeFlow(1.0);
    // The combo was filled with "Steel" when the dialog opened. After the rename the refresh no
    // longer finds a series for that choice, and a list from the old one must not stay behind.
    m_pSeries->SetName(QStringLiteral("Renamed"));
    m_pDialog->RefreshPipeList();
    EXPECT_EQ(SSGetMaxRows(m_pDialog->GetSheet()), 3);
}

TEST_F(PipeDpTest, FluidChangeRefreshesOnlyForTheSelectionFluid)
{
    AddTenPipes();
    Open();
    TypeFlow(1.0);
    const double before = m_pDialog->GetRows()[0].linDp;
    // Denser and about five times as viscous as the water before, so a recalculation has to give a
    // clearly higher drop.
    CWaterChar thick;
    thick.SetDens(1100);
    thick.SetKinVisc(5e-6);
    Fluid(m_Project, "PARAM_WC")->SetWC(thick);
    // The first parameter says whose fluid changed. With 1 the calculator must ignore the message,
    // and the exact comparison below holds because nothing was computed again although the record
    // already differs. With 3 it has to refresh.
    SendWindowMessage(m_pDialog.get(), WM_USER_WATERCHANGE, 1, 0);
    EXPECT_EQ(m_pDialog->GetRows()[0].linDp, before);
    SendWindowMessage(m_pDialog.get(), WM_USER_WATERCHANGE, 3, 0);
    EXPECT_GT(m_pDialog->GetRows()[0].linDp, before);
}

TEST_F(PipeDpTest, FluidButtonEditsTheSelectionFluidAndTheListFollows)
{
    // The shipped data must be loaded before the lambda asks the fluid for its properties at 80
    // degC.
    LoadShippedFluids();
    AddTenPipes();
    Open();
    TypeFlow(1.0);
    const double before = m_pDialog->GetRows()[0].linDp;
    bool seen = false;
    // The fluid dialog comes up for the selection fluid; the fluid changes while it is open
    // (its own editing is tested below), and whatever it answers the calculator follows.
    QTimer::singleShot(0, [&] {
        // The click further down opens a modal dialog and does not return until it closes. The
        // timer is queued beforehand and fires inside the modal event loop, where the fluid dialog
        // is the active modal widget.
        auto* fluid = qobject_cast<CDlgWaterChar*>(QApplication::activeModalWidget());
        if (!fluid)
            return;
        seen = fluid->GetFlags() == CDlgWaterChar::kSelectionFluid;
        Fluid(m_Project, "PARAM_WC")->UpdateFluidProps(80);
        // Ends the modal loop; without it the click would not come back and the test would hang.
        fluid->reject();
    });
    m_pDialog->GetFluidButton()->click();
    // If the dialog had not come up, the lambda would have returned early and changed nothing;
    // this flag tells that apart from a list that failed to follow.
    EXPECT_TRUE(seen);
    EXPECT_EQ(Fluid(m_Project, "PARAM_WC")->GetpWC()->GetTemp(), 80);
    EXPECT_TRUE(m_pDialog->GetFluidLine(1)->text().contains(FormatPhysValue(PHYS_TEMP, 80, false)));
    // Hot water is thinner: less friction.
    EXPECT_LT(m_pDialog->GetRows()[0].linDp, before);
}

TEST_F(PipeDpTest, RendersTheListWithTheBestRowInGreen)
{
    AddTenPipes();
    // Gives the 20 mm pipe an exact hit again, so that there is a marked row to paint.
    m_pTech->SetValue(TP::ePipeTargDp, CalcPipeLinDp(1.0 / 3600, 998.2, 1.004e-6, 4.5e-5, 0.020, 1e-8));
    Open();
    TypeFlow(1.0);
    // Pending layout and paint events are worked off first, so that the grab shows the final
    // state.
    QCoreApplication::processEvents();
    const QImage image = m_pDialog->grab().toImage();
    image.save(QStringLiteral("dialogs_pipedp.png"));
    // Pixels of a colour range are counted instead of comparing with a stored picture, because
    // fonts and smoothing differ between machines. Adding the bool adds 1 for each hit. The low
    // thresholds only prove that the marks and the text are there.
    int green = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c.green() > 100 && c.red() < 60 && c.blue() < 60;
            dark += c.lightness() < 80;
        }
    EXPECT_GT(green, 20);
    EXPECT_GT(dark, 200);
}

// The fluid dialog over the shipped fluids.
class WaterCharTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        LoadShippedFluids();
        ASSERT_TRUE(Fluid(m_Project, "PARAM_WC") && Fluid(m_Project, "PROJ_WC"));
        // With type 1 the dialog applies the temperature-difference rule and stores its heating
        // defaults; tests for the other kind change it before opening.
        m_pTech->SetValue(TP::eApplicationType, 1);
        m_pTech->SetDefaultISDT(10);
        // Preparing the project may have marked it as changed. EscapeWritesNothing needs a clean
        // flag here, or it could not tell its own effect from that of the set-up.
        m_Project.ClearUnsaved();
    }
    void TearDown() override
    {
        m_pDialog.reset();
        DialogsTest::TearDown();
    }
    CDlgWaterChar& Open(unsigned flags)
    {
        m_pDialog = std::make_unique<CDlgWaterChar>(&m_MainWindow);
        // The flags choose whose fluid is edited, so they must be in place before OnInitDialog
        // fills the controls.
        m_pDialog->Prepare(nullptr, flags);
        EXPECT_TRUE(m_pDialog->OnInitDialog());
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    // Picks an entry by its visible text. A missing entry is fatal for this helper alone; the
    // calling test continues, with the failure recorded.
    void Choose(QComboBox* combo, const char* text)
    {
        const int i = combo->findText(QString::fromLatin1(text));
        ASSERT_GE(i, 0) << text;
        combo->setCurrentIndex(i);
    }
    // Takes the value in the base unit of the quantity, degC for temperatures, and converts it
    // with the physical type of the edit itself, so that one helper serves each kind of edit
    // whatever unit is shown.
    void TypeIn(CExtEdit* edit, double si)
    {
        Type(m_pDialog.get(), edit, QString::number(ConvertSIToUser(edit->m_iPhysType, si), 'g', 10));
    }
    void PressOk()
    {
        // Moving the focus first makes the edit being left run its check, as it would for a user.
        // A disabled button ignores the click, so a refused input leaves the dialog open.
        m_pDialog->GetOkButton()->setFocus();
        QTest::mouseClick(m_pDialog->GetOkButton(), Qt::LeftButton);
    }
    // The order matters: the family fills the additive list and brings up the concentration edit,
    // which plain water does not have.
    void PropyleneGlycol(double percent)
    {
        Choose(m_pDialog->GetFamilyCombo(), "IDS_GLYCOL_ADDIT");
        Choose(m_pDialog->GetAdditiveCombo(), "IDS_PROPYL_GLYC");
        Type(m_pDialog.get(), m_pDialog->GetPcWeightEdit(), QString::number(percent));
    }

    MessageCounter m_MainWindow;
    std::unique_ptr<CDlgWaterChar> m_pDialog;
};

TEST_F(WaterCharTest, FamiliesWaterFirstOtherLastAndAdditivesReversed)
{
    Open(CDlgWaterChar::kSelectionFluid);
    QStringList families;
    for (int i = 0; i < m_pDialog->GetFamilyCombo()->count(); ++i)
        families << m_pDialog->GetFamilyCombo()->itemText(i);
    // The test strings come out as their resource keys, so the entries are compared and chosen by
    // names such as IDS_GLYCOL_ADDIT.
    EXPECT_EQ(families, QStringList({"IDS_WATER_ADDIT", "IDS_GLYCOL_ADDIT", "IDS_OTHER_ADDIT"}));
    // Water: no additive list, no concentration (its table is 0/100 alone), computed values.
    EXPECT_FALSE(m_pDialog->GetAdditiveCombo()->isVisibleTo(m_pDialog.get()));
    EXPECT_FALSE(m_pDialog->GetPcWeightEdit()->isVisibleTo(m_pDialog.get()));
    EXPECT_EQ(m_pDialog->GetPcWeight(), 0);
    EXPECT_TRUE(m_pDialog->GetDensityEdit()->isReadOnly());
    EXPECT_FALSE(m_pDialog->GetDensityEdit()->text().isEmpty());
    Choose(m_pDialog->GetFamilyCombo(), "IDS_GLYCOL_ADDIT");
    EXPECT_EQ(m_pDialog->GetAdditiveCombo()->itemText(0), QStringLiteral("IDS_PROPYL_GLYC"));
    EXPECT_EQ(m_pDialog->GetAdditiveCombo()->itemText(1), QStringLiteral("IDS_ETHYL_GLYC"));
    EXPECT_TRUE(m_pDialog->GetPcWeightEdit()->isVisibleTo(m_pDialog.get()));
}

TEST_F(WaterCharTest, FreezingFluidIsWarnedAndOkDisabled)
{
    Open(CDlgWaterChar::kSelectionFluid);
    PropyleneGlycol(30);
    // A mixture with 30 percent propylene glycol is already frozen at -15 degC. The dialog must
    // then show no properties, since values for a solid would mean nothing here.
    TypeIn(m_pDialog->GetTempEdit(), -15);
    EXPECT_EQ(m_pDialog->GetStatusPicture(), CDlgWaterChar::kFrozenPicture);
    EXPECT_EQ(m_pDialog->GetNoticeTextId(), 21472);
    EXPECT_TRUE(m_pDialog->IsNoticeRed());
    EXPECT_FALSE(m_pDialog->GetOkButton()->isEnabled());
    EXPECT_TRUE(m_pDialog->GetDensityEdit()->text().isEmpty());

    // The block is not final: a temperature above the freezing point brings back the picture, the
    // button and the computed values.
    TypeIn(m_pDialog->GetTempEdit(), 10);
    EXPECT_EQ(m_pDialog->GetStatusPicture(), CDlgWaterChar::kLiquidPicture);
    EXPECT_TRUE(m_pDialog->GetOkButton()->isEnabled());
    EXPECT_FALSE(m_pDialog->GetDensityEdit()->text().isEmpty());
    EXPECT_GT(m_pDialog->GetDensity(), 1000);
}

TEST_F(WaterCharTest, FreezingPointEqualToTheTemperatureIsAccepted)
{
    // The temperature minus the difference must also stay above freezing. A difference of 0 keeps
    // that rule out of the way, so that just the comparison with the freezing point is tested.
    m_pTech->SetDefaultISDT(0);
    Open(CDlgWaterChar::kSelectionFluid);
    PropyleneGlycol(30);
    const double tf = m_pDialog->GetFreezingPoint();
    // Plain water would freeze at 0 degC; a value below -5 proves that the glycol was really taken
    // into account before the limit is used.
    ASSERT_LT(tf, -5);
    TypeIn(m_pDialog->GetTempEdit(), tf);
    EXPECT_FALSE(m_pDialog->IsNoticeRed());
    PressOk();
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(Fluid(m_Project, "PARAM_WC")->GetpWC()->GetTemp(), tf);
}

TEST_F(WaterCharTest, DTRuleAppliesOnlyOutsideCooling)
{
    // The same input under both application types. With 1 the rule holds the dialog open with
    // notice 21478; with 2 OK goes through.
    for (int type : {1, 2}) {
        m_pTech->SetValue(TP::eApplicationType, type);
        m_pTech->SetDefaultISDT(20);
        Open(CDlgWaterChar::kSelectionFluid);
        PropyleneGlycol(30);
        // 5 degC minus 20 K lies below the freezing point.
        TypeIn(m_pDialog->GetTempEdit(), 5);
        TypeIn(m_pDialog->GetDTEdit(), 20);
        // 5 - 20 = -15 degC, the temperature at which this mixture is frozen in the test above,
        // although 5 degC alone would be accepted.
        PressOk();
        EXPECT_EQ(m_pDialog->isVisible(), type == 1) << type;
        EXPECT_EQ(m_pDialog->GetNoticeTextId() == 21478, type == 1) << type;
    }
}

TEST_F(WaterCharTest, OtherFluidUntickingSpecificHeatStoresZero)
{
    Open(CDlgWaterChar::kSelectionFluid);
    Choose(m_pDialog->GetFamilyCombo(), "IDS_OTHER_ADDIT");
    EXPECT_FALSE(m_pDialog->GetFreezingEdit()->isVisibleTo(m_pDialog.get()));
    EXPECT_FALSE(m_pDialog->GetDensityEdit()->isReadOnly());
    QCheckBox* cp = m_pDialog->GetSpecifHeatCheck();
    ASSERT_TRUE(cp->isVisibleTo(m_pDialog.get()));
    // The first click ticks the box and makes the heat count; the second one below takes it back
    // after a value has been typed.
    cp->click();
    TypeIn(m_pDialog->GetSpecifHeatEdit(), 3500);
    TypeIn(m_pDialog->GetDensityEdit(), 1050);
    EXPECT_EQ(m_pDialog->GetSpecifHeat(), 3500);
    cp->click();
    PressOk();
    // Zero is how the record says that the specific heat is unknown. The 3500 typed before must
    // not slip through just because it is still in the edit.
    const CWaterChar* wc = Fluid(m_Project, "PARAM_WC")->GetpWC();
    EXPECT_EQ(wc->GetAdditFamID(), QStringLiteral("OTHER_ADDIT"));
    EXPECT_EQ(wc->GetDens(), 1050);
    EXPECT_EQ(wc->GetSpecifHeat(), 0);
    EXPECT_FALSE(wc->IsSpecifHeatKnown());
}

TEST_F(WaterCharTest, LeavingAnEditRevertsToTheLastValidValue)
{
    Open(CDlgWaterChar::kSelectionFluid);
    TypeIn(m_pDialog->GetDTEdit(), 8);
    Type(m_pDialog.get(), m_pDialog->GetDTEdit(), QStringLiteral("8x"));
    // The invalid text may stand while the edit has the focus; leaving it is what puts back the
    // last valid value, formatted like any other.
    m_pDialog->GetTempEdit()->setFocus();
    EXPECT_EQ(m_pDialog->GetDT(), 8);
    EXPECT_EQ(m_pDialog->GetDTEdit()->text(), FormatPhysValue(PHYS_DIFFTEMP, 8, false));
}

TEST_F(WaterCharTest, TemperatureBelowAbsoluteZeroIsRefused)
{
    Open(CDlgWaterChar::kSelectionFluid);
    TypeIn(m_pDialog->GetTempEdit(), 30);
    // -300 degC is below -273.15. The value is not taken over while it is typed, so 30 stays
    // current, but the message waits until the edit is left.
    TypeIn(m_pDialog->GetTempEdit(), -300);
    EXPECT_EQ(m_pDialog->GetTemp(), 30);
    m_pDialog->GetDTEdit()->setFocus();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21469});
    EXPECT_EQ(m_pDialog->GetTempEdit()->text(), FormatPhysValue(PHYS_TEMP, 30, false));
}

TEST_F(WaterCharTest, AdditiveWithoutCharacteristicShowsNoDataAndKeepsTheRecord)
{
    IDPTR ref;
    // Builds a glycol entry whose characteristic ID leads nowhere, so that the dialog can offer
    // the additive but has no table to compute from.
    ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), QStringLiteral("LOST_GLYC")));
    auto* entry = static_cast<CDB_StringID*>(ref.MP);
    entry->SetString(QStringLiteral("Lost glycol"));
    entry->SetID1(QStringLiteral("NO_SUCH_CHAR"));
    static_cast<CTable*>(m_Catalogue.Get(QStringLiteral("GLYCOL_ADDIT")).MP)->Insert(ref, true);
    // Copied by value, because OK writes into the very record this pointer leads to.
    const CWaterChar before = *Fluid(m_Project, "PARAM_WC")->GetpWC();
    Open(CDlgWaterChar::kSelectionFluid);
    Choose(m_pDialog->GetFamilyCombo(), "IDS_GLYCOL_ADDIT");
    Choose(m_pDialog->GetAdditiveCombo(), "Lost glycol");
    EXPECT_EQ(m_pDialog->GetStatusPicture(), CDlgWaterChar::kNoDataPicture);
    EXPECT_TRUE(m_pDialog->GetDensityEdit()->text().isEmpty());
    // Missing data does not block OK the way a frozen fluid does. The choice of additive is
    // stored, while density and viscosity keep their former numbers instead of turning into zero.
    PressOk();
    const CWaterChar* wc = Fluid(m_Project, "PARAM_WC")->GetpWC();
    EXPECT_EQ(wc->GetAdditID(), QStringLiteral("LOST_GLYC"));
    EXPECT_EQ(wc->GetDens(), before.GetDens());
    EXPECT_EQ(wc->GetKinVisc(), before.GetKinVisc());
}

TEST_F(WaterCharTest, RecommendationsAndUnitChanges)
{
    Open(CDlgWaterChar::kSelectionFluid);
    m_pDialog->GetRecommendButton()->click();
    EXPECT_EQ(m_MainWindow.Count(WM_USER_SHOWTEXTMESSAGE), 1);
    const QString celsius = m_pDialog->GetTempEdit()->text();
    const double stored = m_pDialog->GetTemp();
    const int unit = CreateUnitDB().GetDefaultUnitIndex(PHYS_TEMP);
    // Any other unit will do, so index 1 replaces 0 and 0 replaces the rest. The old index is
    // restored before the checks because later tests read the same unit database.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, unit == 0 ? 1 : 0);
    SendWindowMessage(m_pDialog.get(), WM_USER_UNITCHANGE, 0, 0);
    const QString other = m_pDialog->GetTempEdit()->text();
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, unit);
    EXPECT_NE(other, celsius);
    // A unit change rewrites the text alone. Reading the value back from rounded text would shift
    // it a little with each change.
    EXPECT_EQ(m_pDialog->GetTemp(), stored);
}

TEST_F(WaterCharTest, EscapeWritesNothing)
{
    const CWaterChar before = *Fluid(m_Project, "PARAM_WC")->GetpWC();
    Open(CDlgWaterChar::kSelectionFluid);
    PropyleneGlycol(30);
    TypeIn(m_pDialog->GetTempEdit(), 10);
    // The key goes to the edit that has the focus and has to travel up to the dialog, as it does
    // for a user in the middle of typing.
    QTest::keyClick(m_pDialog->GetTempEdit(), Qt::Key_Escape);
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_TRUE(Fluid(m_Project, "PARAM_WC")->GetpWC()->IsEqual(before));
    // Holds because SetUp cleared the flag; the typing before Escape must have worked on a copy in
    // the dialog.
    EXPECT_FALSE(m_Project.IsUnsaved());
    EXPECT_EQ(m_MainWindow.Count(WM_USER_WATERCHANGE), 0);
}

TEST_F(WaterCharTest, OkWritesTheDefaultsOfTheFluidsKind)
{
    Open(CDlgWaterChar::kSelectionFluid);
    TypeIn(m_pDialog->GetTempEdit(), 45);
    TypeIn(m_pDialog->GetDTEdit(), 15);
    // Return in the temperature edit runs OK.
    QTest::keyClick(m_pDialog->GetTempEdit(), Qt::Key_Return);
    EXPECT_FALSE(m_pDialog->isVisible());
    // The values land in two places: the defaults for the kind of application and the fluid record
    // itself.
    EXPECT_EQ(m_pTech->GetValue(TP::eDefaultISHeatingTps), 45);
    EXPECT_EQ(m_pTech->GetDefaultISDT(), 15);
    EXPECT_EQ(Fluid(m_Project, "PARAM_WC")->GetpWC()->GetTemp(), 45);

    // For the project fluid the project type decides between the defaults, not the application
    // type, so 2 sends the values to the cooling pair and to PROJ_WC.
    m_pTech->SetValue(TP::eProjectType, 2);
    Open(CDlgWaterChar::kProjectFluid);
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("Fluid Characteristics for Project Selection"));
    TypeIn(m_pDialog->GetTempEdit(), 7);
    TypeIn(m_pDialog->GetDTEdit(), 5);
    PressOk();
    EXPECT_EQ(m_pTech->GetValue(TP::eDefaultPrjCoolingTps), 7);
    EXPECT_EQ(m_pTech->GetValue(TP::eDefaultPrjCoolingDT), 5);
    EXPECT_EQ(Fluid(m_Project, "PROJ_WC")->GetpWC()->GetTemp(), 7);
}

// Records who got 2817 and in which order.
class OrderedListener : public QWidget {
public:
    OrderedListener(QWidget* parent, std::vector<QString>* log, const char* name)
        : QWidget(parent), m_pLog(log), m_Name(QString::fromLatin1(name)) {}
    // Notes the name and the first parameter of a fluid-change message, for example "main2". Other
    // window messages are swallowed too, and ordinary Qt events go on to the base class.
    bool event(QEvent* e) override
    {
        if (const CWindowMessage* m = AsWindowMessage(e)) {
            if (m->Message() == WM_USER_WATERCHANGE)
                m_pLog->push_back(m_Name + QString::number(m->WParam()));
            return true;
        }
        return QWidget::event(e);
    }
    // Borrowed, not owned: the log has to outlive the listeners, so the test declares it before
    // them.
    std::vector<QString>* m_pLog;
    QString m_Name;
};

TEST_F(WaterCharTest, OkTellsTheMainWindowFirstThenEachListenerOnce)
{
    std::vector<QString> log;
    OrderedListener main(nullptr, &log, "main");
    // Owned by its parent, which deletes it at the end of the test.
    new OrderedListener(&main, &log, "view");
    m_pDialog = std::make_unique<CDlgWaterChar>(&main);
    m_pDialog->Prepare(nullptr, 7); // any flags but 1 count as 2
    m_pDialog->OnInitDialog();
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    PressOk();
    // The order is part of the contract: the main window hears of the change before its views. A
    // second entry with the same name would mean that a listener was told twice.
    EXPECT_EQ(log, std::vector<QString>({"main2", "view2"}));
    // The dialog is held by the fixture and would outlive the local main window, which deletes its
    // children as their parent. It is released here, so that TearDown does not delete it a second
    // time.
    m_pDialog.reset();
}

TEST_F(WaterCharTest, RendersTheFrozenWarning)
{
    Open(CDlgWaterChar::kSelectionFluid);
    PropyleneGlycol(30);
    // The same frozen mixture as above, here to see the notice really painted in red.
    TypeIn(m_pDialog->GetTempEdit(), -15);
    QCoreApplication::processEvents();
    const QImage image = m_pDialog->grab().toImage();
    image.save(QStringLiteral("dialogs_waterchar.png"));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 30);
}

} // namespace

// ---- Kv of elements in series (the pipe series of the pressure-drop tests for the zeta page)

class KvSeriesTest : public PipeDpTest {
protected:
    // Fixes the units that the expected texts are written in: Kv, and m3/h for the flow.
    void SetUp() override
    {
        PipeDpTest::SetUp();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 0);
        m_iFlowUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_FLOW);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 1); // m3/h
        // At 1000 kg/m3 the density factor in the Kv formula is 1, which leaves numbers that can
        // be checked by hand.
        Density(1000);
        // A failed ASSERT inside Reopen leaves only Reopen. This wrapper passes the failure on, so
        // that no test starts on a window that did not come up.
        ASSERT_NO_FATAL_FAILURE(Reopen());
    }
    // A new dialog over the units and pipes as they are now.
    void Reopen()
    {
        // Destroys the old dialog before the new one is built; the assignment alone would do it
        // the other way round and have both alive for a moment.
        m_pKvDialog.reset();
        m_pKvDialog = std::make_unique<CDlgKvSeries>();
        m_pKvDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pKvDialog.get()));
    }
    void TearDown() override
    {
        m_pKvDialog.reset();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, m_iFlowUnit);
        PipeDpTest::TearDown();
    }
    // Replaces the whole fluid by default water with another density. This changes the record
    // silently: an open dialog sees it only when something makes it compute again.
    void Density(double rho)
    {
        CWaterChar water;
        water.SetDens(rho);
        Fluid(m_Project, "PARAM_WC")->SetWC(water);
    }
    // The tab chosen as the user does, then the texts typed in the page's edits and Add.
    void Tab(int index) { m_pKvDialog->GetpTab()->setCurrentIndex(index); }
    void Add() { m_pKvDialog->GetpButtonAdd()->click(); }
    // The Kv and the Cv tab share this edit, so the tab chosen before decides how the number is
    // understood.
    void AddKv(const char* text)
    {
        Type(m_pKvDialog.get(), m_pKvDialog->GetpKvCv()->m_pCoefficient, QString::fromLatin1(text));
        Add();
    }
    QStringList Column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < m_pKvDialog->GetpList()->topLevelItemCount(); ++i)
            texts << m_pKvDialog->GetpList()->topLevelItem(i)->text(c);
        return texts;
    }
    QString Total() const { return m_pKvDialog->GetpTotal()->text(); }

    std::unique_ptr<CDlgKvSeries> m_pKvDialog;
    int m_iFlowUnit = 0;
};

TEST_F(KvSeriesTest, TwoKvOfTwoInSeriesGiveOnePointFourOneFour)
{
    Tab(CDlgKvSeries::eKv);
    AddKv("2");
    EXPECT_EQ(Total(), QStringLiteral("2"));
    AddKv("2");
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(1), (QStringList{"Kv=2", "Kv=2"}));
    // Resistances in series add up as 1/Kv^2: 1/4 + 1/4 = 1/2, so the total is the root of 2,
    // shown with four digits.
    EXPECT_EQ(Total(), QStringLiteral("1.414"));
    EXPECT_EQ(m_pKvDialog->GetpList()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 65536 + 2);
    EXPECT_EQ(m_pKvDialog->GetpTotal()->font().pixelSize(), 16);
    EXPECT_EQ(m_pKvDialog->GetpTotal()->font().weight(), QFont::DemiBold);
}

TEST_F(KvSeriesTest, ZetaAndNominalConditionGiveTheirKvAndFollowTheFluid)
{
    Tab(CDlgKvSeries::eZeta);
    CDlgKvSeriesTabDzeta* zeta = m_pKvDialog->GetpDzeta();
    EXPECT_TRUE(zeta->m_pTyped->isChecked());
    Type(m_pKvDialog.get(), zeta->m_pZeta, QStringLiteral("1"));
    Type(m_pKvDialog.get(), zeta->m_pDiameter, QString::number(ConvertSIToUser(PHYS_DIAMETER, 0.020)));
    // A bore of 20 mm has 3.1416e-4 m2; times the root of 2 * 1e5 / 1000, which is 14.142 m/s,
    // times 3600 gives 15.99 m3/h at 1 bar.
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QStringLiteral("15.99"));
    Tab(CDlgKvSeries::eNomCond);
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QString());
    CDlgKvSeriesTabNomCond* nominal = m_pKvDialog->GetpNomCond();
    Type(m_pKvDialog.get(), nominal->m_pFlow, FlowText(1.0));
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QString()) << "the Dp is still missing";
    Type(m_pKvDialog.get(), nominal->m_pDp, QString::number(ConvertSIToUser(PHYS_DIFFPRESS, 10000)));
    // 10 kPa is 0.1 bar, and 1 m3/h divided by the root of 0.1 is 3.162.
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QStringLiteral("3.162"));
    Add();
    Tab(CDlgKvSeries::eKv);
    AddKv("2");
    // The fluid dialog changes the density: the nominal condition follows, the Kv stays.
    bool seen = false;
    // Queued before the click for the same reason as in the calculator test: it runs inside the
    // modal loop of the fluid dialog and closes it again.
    QTimer::singleShot(0, [&] {
        auto* fluid = qobject_cast<CDlgWaterChar*>(QApplication::activeModalWidget());
        if (!fluid)
            return;
        seen = fluid->GetFlags() == CDlgWaterChar::kSelectionFluid;
        Density(998.2);
        fluid->reject();
    });
    // The button is on a page that is not in front at the moment; click() works on it all the
    // same, and the list below is refreshed whichever tab is shown.
    nominal->m_pFluidButton->click();
    EXPECT_TRUE(seen);
    // 3.162 times the root of 0.9982 is 3.159. The item keeps its flow and drop and derives its Kv
    // anew, while the typed Kv of 2 has no density in it.
    EXPECT_EQ(Column(2), (QStringList{"3.159", "2"}));
    EXPECT_EQ(Column(1)[0], QStringLiteral("q=1 m3/h; Dp=10 kPa"));
}

TEST_F(KvSeriesTest, TheCvUnitShowsAndSumsCv)
{
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    // The labels and the column title name the coefficient, so the dialog is built again after the
    // unit has changed.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(m_pKvDialog->GetpTotalLabel()->text(), QStringLiteral("Cv Total :"));
    EXPECT_EQ(m_pKvDialog->GetpCurrentLabel()->text(), QStringLiteral("Current Cv :"));
    EXPECT_EQ(m_pKvDialog->GetpList()->headerItem()->text(2), QStringLiteral("Cv"));
    Tab(CDlgKvSeries::eCv);
    EXPECT_EQ(m_pKvDialog->GetpKvCv()->m_pLabel->text(), QStringLiteral("Cv Coefficient"));
    AddKv("10");
    const UnitDesc& cv = CreateUnitDB().GetUnit(PHYS_VALVCOEFF, 1);
    // The unit table converts with offset first, then factor. The list keeps the Kv found this
    // way, and showing it in Cv has to lead back to the 10 that was typed.
    const double kv = (10 + cv.GetOffset()) * cv.GetFactor();
    EXPECT_EQ(Column(1), QStringList{"Cv=10"});
    EXPECT_EQ(Column(2), QStringList{QString(FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, kv), 4, 0, true))});
    EXPECT_EQ(Column(2), QStringList{"10"});
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QStringLiteral("10"));
    EXPECT_EQ(Total(), QStringLiteral("10"));
    // A Kv of the same value counts as the Kv, shown in Cv.
    Tab(CDlgKvSeries::eKv);
    AddKv("10");
    // 10 typed on the Kv tab is another size than 10 on the Cv tab, so the second row shows the
    // converted number although both inputs read the same.
    EXPECT_EQ(Column(2)[1], QString(FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, 10), 4, 0, true)));
}

TEST_F(KvSeriesTest, UntickedTheZetaPageTakesTheChosenPipesDiameter)
{
    AddPipe(QStringLiteral("DN15"), 0.0160);
    AddPipe(QStringLiteral("DN20"), 0.0213);
    // The pipes were added after SetUp had opened the dialog, so a new one is needed to offer
    // them.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    Tab(CDlgKvSeries::eZeta);
    CDlgKvSeriesTabDzeta* zeta = m_pKvDialog->GetpDzeta();
    Type(m_pKvDialog.get(), zeta->m_pZeta, QStringLiteral("2"));
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QString()) << "no diameter typed yet";
    zeta->m_pTyped->click();
    EXPECT_FALSE(zeta->m_pDiameter->isEnabled());
    ASSERT_EQ(zeta->m_pSizes->count(), 2);
    zeta->m_pSizes->setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the signal
    // is sent by hand to reach the code behind it.
    emit zeta->m_pSizes->activated(1);
    // The locked edit shows the bore of the chosen pipe, so the user can see which diameter goes
    // into the Kv.
    EXPECT_EQ(zeta->m_pDiameter->text(), QString(FormatDouble(ConvertSIToUser(PHYS_DIAMETER, 0.0213), 4, 1, false)));
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QString(FormatDouble(CalcKvFromZeta(2, 0.0213), 4, 0, true)));
    Add();
    EXPECT_EQ(Column(1), QStringList{QStringLiteral("Zeta=2; Di=%1 %2")
                                         .arg(QString(FormatDouble(ConvertSIToUser(PHYS_DIAMETER, 0.0213), 4, 0, true)),
                                              CreateUnitDB().GetDefaultUnitName(PHYS_DIAMETER))});
}

TEST_F(KvSeriesTest, RemovingTheLastItemLetsTheNextReuseItsNumber)
{
    Tab(CDlgKvSeries::eKv);
    AddKv("2");
    AddKv("3");
    // A newly added item is selected at once, which is why Remove works here without a click in
    // the list.
    EXPECT_TRUE(m_pKvDialog->GetpButtonRemove()->isEnabled());
    m_pKvDialog->GetpButtonRemove()->click();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21550});
    EXPECT_EQ(Column(0), QStringList{"1"});
    // After the removal nothing is selected, so there is nothing that Remove could act on.
    EXPECT_FALSE(m_pKvDialog->GetpButtonRemove()->isEnabled());
    EXPECT_EQ(Total(), QStringLiteral("2"));
    // The number 2 became free with the removed item and is given out again; it does not continue
    // at 3.
    AddKv("4");
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    // Both selected: the question for all of them; the list empty, no total.
    m_pKvDialog->GetpList()->selectAll();
    m_pKvDialog->GetpButtonRemove()->click();
    // Several selected items are asked about once, with a message of their own, and not one by
    // one.
    EXPECT_EQ(m_Services.Asked.back(), 21555);
    EXPECT_EQ(m_pKvDialog->GetpList()->topLevelItemCount(), 0);
    EXPECT_EQ(Total(), QString());
}

TEST_F(KvSeriesTest, AnotherTabEmptiesTheInputAndAddWaitsForAValue)
{
    Tab(CDlgKvSeries::eKv);
    Type(m_pKvDialog.get(), m_pKvDialog->GetpKvCv()->m_pCoefficient, QStringLiteral("5"));
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QStringLiteral("5"));
    // Both tabs use the same edit. Without emptying it, the 5 typed as Kv would silently turn into
    // a Cv of 5.
    Tab(CDlgKvSeries::eCv);
    EXPECT_EQ(m_pKvDialog->GetpKvCv()->m_pCoefficient->text(), QString());
    EXPECT_EQ(m_pKvDialog->GetpCurrentKv()->text(), QString());
    Add();
    EXPECT_EQ(m_pKvDialog->GetpList()->topLevelItemCount(), 0);
}

TEST_F(KvSeriesTest, TextThatIsNoNumberIsRefusedAndANegativeOneOnLeaving)
{
    Tab(CDlgKvSeries::eKv);
    QLineEdit* edit = m_pKvDialog->GetpKvCv()->m_pCoefficient;
    const struct {
        const char* text;
        bool message;
        const char* left;
    } cases[] = {{"1e", false, "1e"}, {"1e-", false, "1e-"}, {",", false, ","}, {"1x", true, ""}};
    for (const auto& c : cases) {
        m_Services.Asked.clear();
        Type(m_pKvDialog.get(), edit, QString::fromLatin1(c.text));
        EXPECT_EQ(m_Services.Asked.size(), c.message ? 1u : 0u) << c.text;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.left)) << c.text;
    }
    m_Services.Asked.clear();
    // "-2" is a complete number, and typing has to pass through a minus for exponents anyway, so
    // the sign is judged when the edit is left. The focus then returns to the edit, where the
    // value can be corrected.
    Type(m_pKvDialog.get(), edit, QStringLiteral("-2"));
    EXPECT_TRUE(m_Services.Asked.empty()) << "refused only on leaving";
    m_pKvDialog->GetpButtonAdd()->setFocus();
    EXPECT_EQ(m_Services.Asked, std::vector<int>{21468});
    EXPECT_TRUE(edit->hasFocus());
    // Add is tried with the negative value still in the edit and must not put it into the list.
    Add();
    EXPECT_EQ(m_pKvDialog->GetpList()->topLevelItemCount(), 0);
}

TEST_F(KvSeriesTest, RendersTheTotalInTheBigFont)
{
    Tab(CDlgKvSeries::eKv);
    AddKv("2");
    AddKv("2");
    QCoreApplication::processEvents();
    const QImage image = m_pKvDialog->grab().toImage();
    image.save(QStringLiteral("dialogs_kvseries.png"));
    // Only the area of the total is searched. geometry() counts from the parent of the label, so
    // the lookup fits as long as the label lies directly in the dialog and the picture has one
    // pixel per unit.
    const QRect total = m_pKvDialog->GetpTotal()->geometry();
    int dark = 0;
    for (int y = total.top(); y <= total.bottom(); ++y)
        for (int x = total.left(); x <= total.right(); ++x)
            dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 40) << "the total is drawn";
    EXPECT_GE(m_pKvDialog->GetpTotal()->fontMetrics().height(), 16);
}

// ---- Kv input

class KvInputTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 0);
    }
    CDlgExtKvCvInput& Open(double flow)
    {
        m_pDialog = std::make_unique<CDlgExtKvCvInput>();
        // The dialog gets the address of m_dKv and writes to it while the user types, so the
        // variable has to live as long as the dialog.
        m_pDialog->Prepare(&m_dKv, flow);
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    void TypeKv(const char* text) { Type(m_pDialog.get(), m_pDialog->GetpEditKv(), QString::fromLatin1(text)); }

    double m_dKv = 0;
    std::unique_ptr<CDlgExtKvCvInput> m_pDialog;
};

TEST_F(KvInputTest, OpensOnTheKvWithThreeDigitsAndShowsItsDp)
{
    m_dKv = 2.537;
    CDlgExtKvCvInput& dlg = Open(1.0 / 3600.0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Input Kv value"));
    EXPECT_EQ(dlg.GetpEditKv()->text(), QStringLiteral("2.54"));
    // Opening already rounds 2.537 to the three digits shown and writes 2.54 back, before OK is
    // pressed. The stored value and the visible one thus agree, and the drop is computed from the
    // same number.
    EXPECT_DOUBLE_EQ(m_dKv, 2.54);
    // This dialog takes the density of the project fluid, unlike the series dialog above, which
    // follows the selection fluid.
    const double rho = Fluid(m_Project, "PROJ_WC")->GetpWC()->GetDens();
    EXPECT_EQ(dlg.GetpEditDp()->text(),
              QString(FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, CalcDpFromQKv(1.0 / 3600.0, 2.54, rho)), 3, 0, false)));
    EXPECT_TRUE(dlg.GetpButtonOK()->isEnabled());
    dlg.GetpButtonOK()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(m_dKv, 2.54);
}

TEST_F(KvInputTest, WithoutFlowNoDp)
{
    CDlgExtKvCvInput& dlg = Open(0.0);
    EXPECT_EQ(dlg.GetpEditFlow()->text(), QString());
    TypeKv("4");
    // A missing flow suppresses the pressure drop only; the Kv itself is still taken over.
    EXPECT_DOUBLE_EQ(m_dKv, 4.0);
    EXPECT_EQ(dlg.GetpEditDp()->text(), QString());
}

TEST_F(KvInputTest, InvalidOrNegativeTextKeepsOkDisabledAndTheValue)
{
    CDlgExtKvCvInput& dlg = Open(1.0 / 3600.0);
    // The Kv starts at 0, which counts as no value: the edit is empty and there is nothing to
    // confirm yet.
    EXPECT_FALSE(dlg.GetpButtonOK()->isEnabled()) << "nothing typed yet";
    TypeKv("3");
    ASSERT_TRUE(dlg.GetpButtonOK()->isEnabled());
    // The message differs between unfinished and wrong text, but the result is the same: OK
    // locked, no drop shown, and the 3 from the last valid input kept. Here a negative number is
    // refused while it is typed, not on leaving the edit.
    const struct {
        const char* text;
        bool message;
    } cases[] = {{"1e", false}, {"1e+", false}, {".", false}, {"1x", true}, {"-1", true}};
    for (const auto& c : cases) {
        m_Services.Asked.clear();
        TypeKv(c.text);
        EXPECT_EQ(m_Services.Asked, c.message ? std::vector<int>{21468} : std::vector<int>{}) << c.text;
        EXPECT_FALSE(dlg.GetpButtonOK()->isEnabled()) << c.text;
        EXPECT_EQ(dlg.GetpEditDp()->text(), QString()) << c.text;
        EXPECT_DOUBLE_EQ(m_dKv, 3.0) << c.text;
    }
    // The refused text stays but is selected, so the next key replaces it.
    EXPECT_EQ(dlg.GetpEditKv()->selectedText(), QStringLiteral("-1"));
}

TEST_F(KvInputTest, TheCvUnitStoresTheKvOfTheTypedCv)
{
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    CDlgExtKvCvInput& dlg = Open(1.0 / 3600.0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Input Cv value"));
    TypeKv("10");
    const UnitDesc& cv = CreateUnitDB().GetUnit(PHYS_VALVCOEFF, 1);
    // The caller receives a Kv whatever unit is shown; the typed Cv is converted before it is
    // stored.
    EXPECT_DOUBLE_EQ(m_dKv, (10 + cv.GetOffset()) * cv.GetFactor());
}

TEST_F(KvInputTest, RendersItsFields)
{
    m_dKv = 2.5;
    CDlgExtKvCvInput& dlg = Open(1.0 / 3600.0);
    QCoreApplication::processEvents();
    const QImage image = dlg.grab().toImage();
    image.save(QStringLiteral("dialogs_kvinput.png"));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 100);
}

// ---- Viscosity correction over the shipped catalogue (its demonstration valves carry viscosity
// data), water at 20 degC as the selection fluid.

class ViscCorrTest : public ShippedSuite<DialogsTest> {
protected:
    using V = CDlgViscCorr;
    void SetUp() override
    {
        DialogsTest::SetUp();
        ASSERT_TRUE(s_bCompiled);
        // The compiled catalogue must be in place before the dialog is prepared, because its lists
        // are filled from it.
        SetCatalogueDatabase(s_pDB.get());
        m_iFlowUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_FLOW);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 1); // m3/h
        m_pDialog = std::make_unique<CDlgViscCorr>();
        m_pDialog->Prepare();
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    void TearDown() override
    {
        m_pDialog.reset();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, m_iFlowUnit);
        DialogsTest::TearDown();
    }
    // The demonstration family and its first device chosen as the user does.
    void ChooseDemonstration()
    {
        QComboBox* families = m_pDialog->GetpComboFamily();
        int at = -1;
        // Entries carry a pointer to their catalogue object, so the family is found by its ID and
        // not by a display text. An entry without an object is skipped by the null test.
        for (int i = 0; i < families->count(); ++i)
            if (auto* f = static_cast<CData*>(families->itemData(i).value<void*>()); f && f->GetID() == u"FAM_VDX")
                at = i;
        ASSERT_GE(at, 0);
        families->setCurrentIndex(at);
        // Sent by hand because setCurrentIndex alone does not count as a choice by the user; the
        // dialog then picks the first device of the family itself.
        emit families->activated(at);
        ASSERT_TRUE(m_pDialog->GetDevice());
        ASSERT_EQ(m_pDialog->GetDevice()->GetName(), QStringLiteral("VDX 15"));
    }
    // Makes a and b the inputs by their selectors.
    void Inputs(int a, int b)
    {
        // Two quantities are inputs at a time, and choosing a third pushes out the older one. To
        // get from setting and Dp to setting and chart flow, the setting is chosen anew so that it
        // is the newer, and the click on chart flow then pushes out Dp.
        if (!m_pDialog->IsInput(a))
            m_pDialog->GetpSelector(a)->click();
        if (!m_pDialog->IsInput(b)) {
            if (m_pDialog->IsInput(a) && !m_pDialog->IsInput(b)) {
                // a must be the newer one so that the other goes.
                m_pDialog->GetpSelector(a)->click();
                // Clicking a selector that is already on may switch it off; the second click
                // brings it back as the newest.
                if (!m_pDialog->IsInput(a))
                    m_pDialog->GetpSelector(a)->click();
            }
            m_pDialog->GetpSelector(b)->click();
        }
        ASSERT_TRUE(m_pDialog->IsInput(a) && m_pDialog->IsInput(b)) << a << b;
    }
    // A value typed in SI: Dp in Pa, flows in m3/s, the setting as is.
    void TypeValue(int q, double si)
    {
        // The setting has no unit and is typed as it is. Seventeen digits carry a double through
        // text without loss, so the dialog computes from the same numbers as the test.
        const double shown = q == V::eSetting ? si : ConvertSIToUser(q == V::eDp ? PHYS_DIFFPRESS : PHYS_FLOW, si);
        Type(m_pDialog.get(), m_pDialog->GetpEdit(q), QString::number(shown, 'g', 17));
    }
    QString Shown(int q) const { return m_pDialog->GetpEdit(q)->text(); }
    static QString Flow(double q) { return QString(FormatDouble(ConvertSIToUser(PHYS_FLOW, q), 3, 1, false)); }
    static QString Dp(double dp) { return QString(FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, dp), 3, 1, false)); }
    // Settings are formatted with the decimals of their curve, so the expected text has to ask the
    // curve too.
    QString Setting(double s) const
    {
        return QString(FormatDouble(s, 3, Curve()->GetSettingDecimals(), Curve()->IsDiscrete()));
    }
    const CDB_ValveCharacteristic* Curve() const { return m_pDialog->GetDevice()->GetValveCharacteristic(); }
    const CWaterChar& Water() { return *Fluid(m_Project, "PARAM_WC")->GetpWC(); }

    std::unique_ptr<CDlgViscCorr> m_pDialog;
    int m_iFlowUnit = 0;
};

TEST_F(ViscCorrTest, OffersOnlyTypesWithViscosityDataAndSettingAndDpAsInputs)
{
    QComboBox* types = m_pDialog->GetpComboType();
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(static_cast<CData*>(types->itemData(0).value<void*>())->GetID(), QStringLiteral("RVTYPE_BV"));
    // With a single type to offer there is nothing to choose, so the combo is locked.
    EXPECT_FALSE(types->isEnabled());
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    EXPECT_EQ(m_pDialog->GetpSettingLabel()->text(), QStringLiteral("Setting ( 0.50 - 4.00 )"));
    EXPECT_TRUE(m_pDialog->GetpTurns()->isVisibleTo(m_pDialog.get()));
    for (int q = 0; q < V::kQuantityCount; ++q) {
        // Setting and Dp are the inputs on opening. The other quantities are results and stay
        // read-only until their selector is chosen.
        EXPECT_EQ(m_pDialog->IsInput(q), q == V::eSetting || q == V::eDp) << q;
        EXPECT_EQ(m_pDialog->GetpEdit(q)->isReadOnly(), !m_pDialog->IsInput(q)) << q;
    }
}

// A mask adds 1 for the setting, 2 for Dp, 4 for the chart flow and 8 for the true flow: 3 is
// setting and Dp, 10 is Dp and true flow. The sixth pair, 12, is both flows and has a test of its
// own.
TEST_F(ViscCorrTest, EachPairOfInputsGivesTheCurvesOwnValues)
{
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    const CDB_ValveCharacteristic* c = Curve();
    const double rho = Water().GetDens(), nu = Water().GetKinVisc();
    const double s = 2.0, dp = 10000.0;
    const double kv = c->GetKv(s, 0);
    // The chart flow is what the valve's diagram says: plain Kv at 1000 kg/m3, without any
    // influence of viscosity. The true flow comes from the curve with the density and viscosity of
    // the fluid.
    const double chart = CalcQFromKvDp(kv, dp, 1000.0);
    double flow = 0;
    ASSERT_TRUE(c->GetFlow(&flow, dp, s, rho, nu, 0));
    // If the two flows were equal, mixing them up in the dialog would go unnoticed by the checks
    // below.
    ASSERT_GT(std::fabs(flow - chart) / chart, 1e-4) << "the viscosity changes the flow";
    // Mask 3: setting and Dp.
    TypeValue(V::eSetting, s);
    TypeValue(V::eDp, dp);
    EXPECT_EQ(Shown(V::eChartFlow), Flow(chart));
    EXPECT_EQ(Shown(V::eTrueFlow), Flow(flow));
    // Mask 5: setting and chart flow.
    Inputs(V::eSetting, V::eChartFlow);
    TypeValue(V::eSetting, s);
    TypeValue(V::eChartFlow, chart);
    double flow5 = 0;
    // The drop is first rebuilt from the chart flow and then fed to the curve, the same path the
    // dialog has to take for this pair.
    c->GetFlow(&flow5, CalcDpFromQKv(chart, kv, 1000.0), s, rho, nu, 0);
    EXPECT_EQ(Shown(V::eDp), Dp(CalcDpFromQKv(chart, kv, 1000.0)));
    EXPECT_EQ(Shown(V::eTrueFlow), Flow(flow5));
    // Mask 6: Dp and chart flow.
    Inputs(V::eDp, V::eChartFlow);
    TypeValue(V::eDp, dp);
    TypeValue(V::eChartFlow, chart);
    // The setting is found by reading the curve backwards and need not come out as exactly 2.0, so
    // the true flow is computed from s6 and not from s.
    const double s6 = c->GetSetting(CalcKvFromQDp(chart, dp, 1000.0), 0);
    double flow6 = 0;
    c->GetFlow(&flow6, dp, s6, rho, nu, 0);
    EXPECT_EQ(Shown(V::eSetting), Setting(s6));
    EXPECT_EQ(Shown(V::eTrueFlow), Flow(flow6));
    // Mask 9: setting and true flow.
    Inputs(V::eSetting, V::eTrueFlow);
    TypeValue(V::eSetting, s);
    TypeValue(V::eTrueFlow, flow);
    // Here the true flow is given, so the viscosity correction is solved for the drop first, and
    // the chart flow follows from that drop.
    double dp9 = 0;
    ASSERT_TRUE(c->GetDp(flow, &dp9, s, rho, nu, 0));
    EXPECT_EQ(Shown(V::eDp), Dp(dp9));
    EXPECT_EQ(Shown(V::eChartFlow), Flow(CalcQFromKvDp(kv, dp9, 1000.0)));
    // Mask 10: Dp and true flow.
    Inputs(V::eDp, V::eTrueFlow);
    TypeValue(V::eDp, dp);
    TypeValue(V::eTrueFlow, flow);
    double s10 = 0;
    ASSERT_TRUE(c->GetSettingFromQDp(flow, dp, &s10, rho, nu, 1));
    EXPECT_EQ(Shown(V::eSetting), Setting(s10));
    EXPECT_EQ(Shown(V::eChartFlow), Flow(CalcQFromKvDp(c->GetKv(s10, 0), dp, 1000.0)));
}

TEST_F(ViscCorrTest, AComputedSettingBelowFivePercentOfTheRangeIsStarredInRed)
{
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    const CDB_ValveCharacteristic* c = Curve();
    // For the range of 0.50 to 4.00 shown in the label, 5 percent of 3.5 is 0.175, so settings
    // below 0.675 are starred.
    const double low = c->GetMinSetting(), range = c->GetMaxSetting() - c->GetMinSetting();
    const double dp = 10000.0;
    Inputs(V::eDp, V::eChartFlow);
    const struct {
        double share;
        // The first share sits a hair above the limit, so that the rounding on the way from
        // setting to Kv to flow and back does not push it under. The second gives about 0.6747 and
        // has to be starred.
        bool shown;
    } cases[] = {{0.05 + 1e-9, true}, {0.05 - 1e-4, false}, {0.5, true}};
    for (const auto& k : cases) {
        const double chart = CalcQFromKvDp(c->GetKv(low + k.share * range, 0), dp, 1000.0);
        TypeValue(V::eDp, dp);
        TypeValue(V::eChartFlow, chart);
        EXPECT_EQ(Shown(V::eSetting) != QStringLiteral(" *******"), k.shown) << k.share;
        EXPECT_EQ(Shown(V::eTrueFlow) != QStringLiteral(" *******"), k.shown) << k.share;
        // The value behind the stars is the marker kOutOfRange, so code that reads the number can
        // recognise the state as well.
        EXPECT_EQ(m_pDialog->GetValue(V::eSetting) == V::kOutOfRange, !k.shown) << k.share;
        const QColor text = m_pDialog->GetpSettingLabel()->palette().color(QPalette::WindowText);
        EXPECT_EQ(text == QColor(255, 0, 0), !k.shown) << k.share;
    }
}

TEST_F(ViscCorrTest, AStarredSettingFeedsNothingToTheCurve)
{
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    TypeValue(V::eDp, 10000.0);
    TypeValue(V::eSetting, 9.0);
    // 9.0 is above the upper end of 4.00. The marker replaces the typed number and must not reach
    // the curve as if it were a setting.
    EXPECT_EQ(m_pDialog->GetValue(V::eSetting), V::kOutOfRange);
    // The other input typed again: still nothing computed.
    TypeValue(V::eDp, 20000.0);
    // A new Dp starts a new calculation, but the setting is still out of range, so both flows stay
    // starred and the label red.
    EXPECT_EQ(Shown(V::eChartFlow), QStringLiteral(" *******"));
    EXPECT_EQ(Shown(V::eTrueFlow), QStringLiteral(" *******"));
    EXPECT_EQ(m_pDialog->GetpSettingLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(ViscCorrTest, TextBeingTypedIsSilentAndOtherTextIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    TypeValue(V::eSetting, 2.0);
    const struct {
        const char* text;
        bool message;
    } cases[] = {{"1e", false}, {"1x", true}};
    for (const auto& k : cases) {
        m_Services.Asked.clear();
        Type(m_pDialog.get(), m_pDialog->GetpEdit(V::eDp), QString::fromLatin1(k.text));
        EXPECT_EQ(m_Services.Asked, k.message ? std::vector<int>{21468} : std::vector<int>{}) << k.text;
        // Whether the text is unfinished or wrong, results of an earlier Dp must not stay beside
        // it as if they belonged to it.
        EXPECT_EQ(Shown(V::eChartFlow), QStringLiteral(" *******")) << k.text;
        EXPECT_EQ(Shown(V::eTrueFlow), QStringLiteral(" *******")) << k.text;
    }
    // Leaving the bad text: the focus stays in the edit.
    m_pDialog->GetpButtonQuit()->setFocus();
    // The "1x" of the last case is still in the edit, so the dialog does not let the focus go to
    // the button.
    EXPECT_TRUE(m_pDialog->GetpEdit(V::eDp)->hasFocus());
}

TEST_F(ViscCorrTest, BothFlowsAsInputsStarEverythingUntilTheSettingIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    TypeValue(V::eSetting, 2.0);
    TypeValue(V::eDp, 10000.0);
    Inputs(V::eChartFlow, V::eTrueFlow);
    for (int q = 0; q < V::kQuantityCount; ++q) {
        // Two flows alone fix neither the setting nor the drop, so nothing can be computed and
        // even the two chosen inputs are locked.
        EXPECT_EQ(Shown(q), QStringLiteral(" *******")) << q;
        EXPECT_TRUE(m_pDialog->GetpEdit(q)->isReadOnly()) << q;
    }
    m_pDialog->GetpSelector(V::eSetting)->click();
    // The setting pushes out the older input, the chart flow. The remaining pair can be solved
    // again, so both edits are emptied and open for typing.
    EXPECT_TRUE(m_pDialog->IsInput(V::eSetting) && m_pDialog->IsInput(V::eTrueFlow));
    EXPECT_EQ(Shown(V::eSetting), QString());
    EXPECT_EQ(Shown(V::eTrueFlow), QString());
    EXPECT_FALSE(m_pDialog->GetpEdit(V::eSetting)->isReadOnly());
}

TEST_F(ViscCorrTest, RendersTheValuesWithTheirMarks)
{
    ASSERT_NO_FATAL_FAILURE(ChooseDemonstration());
    TypeValue(V::eSetting, 2.0);
    TypeValue(V::eDp, 10000.0);
    QCoreApplication::processEvents();
    const QImage image = m_pDialog->grab().toImage();
    image.save(QStringLiteral("dialogs_visccorr.png"));
    // The marks beside the edits are told apart by colour: green for what is typed, red for what
    // is computed.
    int green = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c.green() > 100 && c.red() < 60 && c.blue() < 60;
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(green, 40) << "the two input marks";
    EXPECT_GT(red, 40) << "the two output marks";
}
