// A commissioning day as the technician walks it: the designer's project of the school opened on
// site, Communication › "Vantrix communication", Upload of its plant to the emulated instrument,
// the visit measured on the instrument (the emulator's measure), Download of the plant back into
// the open project, Close. The design comes back as it went, field by field and in what the
// calculation reports; the circuits' measured flows and their deviation from the design flow
// show in the Measurements sheet. The older instrument's half of the day goes the same way
// through Communication › "Kordel communication": the project sent, measured on the emulated
// older instrument, its plant collected back and merged into the project.
#include "roads/roadhelpers.h"

#include "app/dlglistbox.h"
#include "app/mainframe.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "helpers/kordelemulator.h"
#include "helpers/schoolplant.h"
#include "helpers/vantrixemulator.h"
#include "instruments/kordel/panelkordel2.h"
#include "instruments/kordel/panelkordel3.h"
#include "instruments/kordel/panelkordelplant.h"
#include "instruments/kordel/wizardkordel.h"
#include "instruments/vantrix/dlgpanelvantrixdownload.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgpanelvantrixupload.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "project/datastruct.h"
#include "ui/ssheet.h"
#include "ui/hmtreelistctrl.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

#include <cmath>
#include <map>
#include <memory>

using namespace road;

namespace {
constexpr auto kPlant = "School";

// The text of the start panel's status line, empty while it is hidden.
QString StatusText(CDlgWizVantrix* wizard, int id)
{
    auto* label = qobject_cast<QLabel*>(wizard->GetStartPanel()->GetDlgItem(id));
    return label && label->isVisible() ? label->text() : QString();
}

// On the start panel: the operation's button clicked (again while the start panel's poll keeps
// it from being taken) until the wizard shows the panel.
bool OpenOperation(CDlgWizVantrix* wizard, const QString& button, int panel)
{
    QAbstractButton* b = FindButton(wizard, button);
    if (!b || !WaitFor([&] { return b->isEnabled(); }, 20000))
        return false;
    return WaitFor([&] {
        if (wizard->GetCurrentIndex() != panel && b->isVisible() && b->isEnabled())
            Click(b);
        return wizard->GetCurrentIndex() == panel;
    }, 20000);
}

// The older instrument's wizard: its panels, as Next leads to them.
enum { kKordelPorts, kKordelJobs, kKordelTransfer, kKordelPlants };

// The panel's control of the id; null when none.
template<class T> T* Control(QWidget* panel, int id)
{
    for (T* w : panel->findChildren<T*>())
        if (w->property("controlId").toInt() == id)
            return w;
    return nullptr;
}

// From the first panel ("Automatic") to the jobs: Next, and the instrument is found.
bool ReachTheJobs(CWizardKordel* wizard)
{
    Click(wizard->GetNextButton());
    return WaitFor([&] { return wizard->GetCurrentIndex() == kKordelJobs; }, 20000);
}

// The job ticked at its box, Next, and the transfer waited for to its end; its status text.
QString RunJob(CWizardKordel* wizard, int job)
{
    auto* box = Control<QCheckBox>(wizard->GetPanel2(), CPanelKordel2::IDC_SENDPROJECT + job);
    if (!box || !box->isEnabled()) {
        ADD_FAILURE() << "job " << job << " is not offered";
        return {};
    }
    Click(box, QPoint(8, box->height() / 2));
    Click(wizard->GetNextButton());
    auto* status = Control<QPlainTextEdit>(wizard->GetPanel3(), CPanelKordel3::IDC_STATUS);
    if (!status || !WaitFor([&] { return status->toPlainText().startsWith(QStringLiteral("All selected operations")); }, 60000)) {
        ADD_FAILURE() << "the transfer did not end: " << (status ? status->toPlainText().toStdString() : std::string());
        return {};
    }
    return status->toPlainText();
}

// Runs the older instrument's wizard, which Communication › "Kordel communication" opens, through
// the steps; a step that failed leaves it closed as the user would, by its right-most button.
bool InKordelWizard(const std::function<void(CWizardKordel*)>& steps)
{
    auto step = OnNextModal([&](QWidget* window) {
        auto* wizard = qobject_cast<CWizardKordel*>(window);
        ASSERT_NE(wizard, nullptr) << window->windowTitle().toStdString();
        const auto close = qScopeGuard([wizard] {
            if (wizard->isVisible())
                Click(wizard->GetFinishButton());
        });
        steps(wizard);
    });
    if (!ClickRibbonTab(QStringLiteral("Communication")) || !ClickRibbonButton(QStringLiteral("Kordel communication")))
        return false;
    const bool done = step->Done(120000);
    Settle();
    return done;
}
} // namespace

class RoadCommissioning : public RoadTest {
protected:
    void TearDown() override
    {
        m_Emulator.Stop();
        m_pKordel.reset();
        qunsetenv("TARVELLO_KORDEL_PORTS");
        RoadTest::TearDown();
    }
    CTable* Piping() const { return Project()->GetTable(QStringLiteral("PIPING_TAB")); }
    // The designer's project: the school in calculation mode, named (and made fit for the older
    // instrument's names when asked), saved and opened again on site.
    void OpenTheDesign(bool kordelNames);
    // The balancing state in the sheets: *A's Measurements sheet shows each radiator circuit's
    // measured flow within the visit's 15 % of its design flow, and that deviation.
    void ExpectTheRadiatorsBalancingShown();

    CVantrixEmulator m_Emulator;
    std::unique_ptr<CKordelEmulator> m_pKordel;
};

void RoadCommissioning::OpenTheDesign(bool kordelNames)
{
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Hydronic circuit calculation")));
    Settle();
    ASSERT_EQ(school::Build(*Project()), QString());
    auto* reference = dynamic_cast<CDB_MultiString*>(Project()->Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_TRUE(reference);
    reference->ReplaceString(0, QLatin1String(kPlant));
    if (kordelNames) {
        // The network holds modules: the program asks before it renames what the older
        // instrument cannot show.
        auto renames = AnswerNext(QStringLiteral("Yes"));
        ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Kordel compatibility")));
        ASSERT_TRUE(renames->Done(10000));
        Settle();
    }
    ASSERT_TRUE(SaveAsAndReopen(QStringLiteral("School.wbl")));
}

void RoadCommissioning::ExpectTheRadiatorsBalancingShown()
{
    QTreeWidget* tree = ProjectTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(OpenTreePath(tree, {QLatin1String(kPlant), QStringLiteral("Hydraulic Network"), QStringLiteral("*A")}))
        << "the project tree: " << Describe(tree).toStdString();
    ClickTreeItem(tree, FindTreeItem(tree, QStringLiteral("*A")));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Measurements")));
    TSpread* sheet = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (sheet = ViewGridShowing(QStringLiteral("*A.1"))) != nullptr; }, 10000));
    const QPoint first = FindCell(sheet, QStringLiteral("*A.1"));
    const QList<int> flows = ShownColumns(sheet, QStringLiteral("Meas. flow"));
    const QList<int> designs = ShownColumns(sheet, QStringLiteral("Design flow"));
    ASSERT_FALSE(flows.isEmpty() || designs.isEmpty()) << DescribeGrid(sheet).toStdString();
    // The flow group opens at its button beside the design flow to show the deviation.
    auto* measurements = dynamic_cast<CSSheet*>(sheet);
    ASSERT_NE(measurements, nullptr);
    int button = 0;
    for (int col = designs.front() + 1; col <= designs.front() + 3 && !button; ++col)
        if (measurements->IsExpandCollapseColumnsButton(col, 2))
            button = col;
    ASSERT_GT(button, 0) << DescribeGrid(sheet).toStdString();
    ClickCell(sheet, button, 2);
    Settle();
    const QList<int> deviations = ShownColumns(sheet, QStringLiteral("Flow deviation"));
    ASSERT_FALSE(flows.isEmpty() || designs.isEmpty() || deviations.isEmpty()) << DescribeGrid(sheet).toStdString();
    double spread = 0;
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("*A.%1").arg(i);
        SCOPED_TRACE(name.toStdString());
        const int row = FindRow(sheet, first.x(), name);
        ASSERT_GT(row, 0) << DescribeGrid(sheet).toStdString();
        bool okFlow = false, okDesign = false, okDeviation = false;
        const double flow = CellNumber(sheet, flows.front(), row, &okFlow);
        const double design = CellNumber(sheet, designs.front(), row, &okDesign);
        const double deviation = CellNumber(sheet, deviations.front(), row, &okDeviation);
        ASSERT_TRUE(okFlow && okDesign && okDeviation) << DescribeGrid(sheet).toStdString();
        ASSERT_GT(design, 0);
        EXPECT_NEAR(flow / design, 1.0, 0.17) << DescribeGrid(sheet).toStdString();
        EXPECT_NEAR(deviation, 100.0 * (flow - design) / design, 1.0) << DescribeGrid(sheet).toStdString();
        spread = std::max(spread, std::abs(deviation));
    }
    EXPECT_GT(spread, 1.0) << "no circuit deviates";
}

TEST_F(RoadCommissioning, TheSchoolMeasuredOnTheInstrumentComesBackWithItsDesignAndItsBalancingShows)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheDesign(false));
    const auto before = school::Fields(Piping());
    ASSERT_EQ(before.size(), 16u);
    const QStringList checkBefore = OutputTexts();
    // The network check's five warnings: the top modules' distribution pipes at 0 Pa/m and two
    // control valves' authority.
    EXPECT_EQ(checkBefore.filter(QStringLiteral("defined in technical parameters")).size(), 5) << checkBefore.join(u'\n').toStdString();

    const QString folder = OutputPath(QStringLiteral("instrument"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(m_Emulator.Start(folder, {QStringLiteral("--catalogue"), QStringLiteral(TARVELLO_DATA_DIR "/DATA")}));

    QString uploaded, measured, plantInfo, downloaded;
    std::map<QString, QStringList> sent;
    auto wizardStep = OnNextModal([&](QWidget* window) {
        auto* wizard = qobject_cast<CDlgWizVantrix*>(window);
        ASSERT_NE(wizard, nullptr) << window->windowTitle().toStdString();
        // A step that failed leaves the wizard as the user would: closed.
        const auto close = qScopeGuard([wizard] {
            if (wizard->isVisible())
                ClickButton(wizard, QStringLiteral("Close"));
        });
        // Upload: the school's three modules ticked at their state pictures, then the preview.
        ASSERT_TRUE(OpenOperation(wizard, QStringLiteral("Upload"), CDlgWizVantrix::kUploadPanel)) << Describe(wizard).toStdString();
        auto* upload = dynamic_cast<CDlgPanelVantrixUpload*>(wizard->GetCurrentEntry()->panel);
        ASSERT_TRUE(upload);
        CHMTreeListCtrl* modules = upload->GetProjectTree();
        for (const char* name : {"*A", "*B", "*C"}) {
            QTreeWidgetItem* item = FindAnyItem(modules, QLatin1String(name));
            ASSERT_TRUE(item) << name;
            if (CHMTreeListCtrl::GetStateImage(item) != CDlgPanelVantrixUpload::kTicked) {
                modules->scrollToItem(item);
                Click(modules->viewport(), modules->GetStateImageRect(item).center());
                Settle();
            }
            EXPECT_EQ(CHMTreeListCtrl::GetStateImage(item), CDlgPanelVantrixUpload::kTicked) << name;
        }
        ASSERT_TRUE(WaitFor([&] { return upload->GetPreviewButton()->isEnabled(); }, 10000)) << "nothing ticked to upload";
        Click(upload->GetPreviewButton());
        Settle();
        ASSERT_TRUE(wizard->GetNextButton()->isVisible());
        Click(wizard->GetNextButton());
        ASSERT_TRUE(WaitFor([&] { return wizard->GetCurrentIndex() == CDlgWizVantrix::kStartPanel; }, 30000));
        uploaded = StatusText(wizard, CDlgPanelVantrixStart::IDC_UPLOADSTATUS);
        sent = school::Fields(Piping());

        // The visit: every circuit measured on the instrument.
        measured = m_Emulator.Control(QStringLiteral("measure 7"));

        // Download: the plant ticked, downloaded into the open project it came from.
        ASSERT_TRUE(OpenOperation(wizard, QStringLiteral("Download"), CDlgWizVantrix::kDownloadPanel));
        ASSERT_TRUE(WaitFor([&] { return TreeListing(wizard, QLatin1String(kPlant)) != nullptr; }, 20000)) << Describe(wizard).toStdString();
        QTreeWidget* plants = TreeListing(wizard, QLatin1String(kPlant));
        Click(plants->viewport(), ItemCheckBox(plants, FindAnyItem(plants, QLatin1String(kPlant))));
        Settle();
        // The instrument's list tells what the visit did to the plant.
        if (QWidget* info = wizard->GetCurrentEntry()->panel->GetDlgItem(CDlgPanelVantrixDownload::IDC_PLANTINFO))
            plantInfo = info->property("plainText").toString();
        ASSERT_TRUE(wizard->GetNextButton()->isVisible());
        Click(wizard->GetNextButton());
        ASSERT_TRUE(WaitFor([&] { return wizard->GetCurrentIndex() == CDlgWizVantrix::kStartPanel; }, 30000));
        Settle();
        downloaded = StatusText(wizard, CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS);
    });
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Communication")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Vantrix communication")));
    ASSERT_TRUE(wizardStep->Done(120000));
    Settle();
    EXPECT_TRUE(uploaded.contains(QLatin1String(kPlant))) << uploaded.toStdString();
    // Twelve circuits, the valves of the four modules and the floor heating's secondary side.
    EXPECT_EQ(measured, QStringLiteral("ok measured 1 plants 17 circuits 0 without kv"));
    EXPECT_TRUE(downloaded.contains(QLatin1String(kPlant))) << downloaded.toStdString();
    // All four modules balanced, all seventeen valves adjusted.
    EXPECT_TRUE(plantInfo.contains(QStringLiteral("Balanced modules: 4/4")) && plantInfo.contains(QStringLiteral("Adjusted valves: 17/17")))
        << plantInfo.toStdString();

    // The upload's ticks are all it changed; the download gives the design back as it was sent,
    // every module now carrying the visit's measurements; the calculation tells what it told
    // before.
    QStringList ticks = school::Differences(before, sent);
    ticks.removeIf([](const QString& line) { return line.endsWith(QStringLiteral(": m_ModuleStatus = 0 -> m_ModuleStatus = 4")); });
    EXPECT_TRUE(ticks.isEmpty()) << ticks.join(u'\n').toStdString();
    int measuredModules = 0;
    const auto after = school::WithoutMeasurements(school::Fields(Piping()), &measuredModules);
    const QStringList differ = school::Differences(school::WithoutMeasurements(sent), after);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
    EXPECT_EQ(measuredModules, 16);
    EXPECT_EQ(OutputTexts().join(u'\n').toStdString(), checkBefore.join(u'\n').toStdString());

    ASSERT_NO_FATAL_FAILURE(ExpectTheRadiatorsBalancingShown());
    QuitProgramDiscarding();
}

// The older instrument's half of the day: it takes one fluid only, so the whole school is refused
// for its floor heating, which the technician then takes out of the project; the rest is sent,
// measured on the instrument (the emulator's measure), collected back into the project it came
// from, and compared field by field; the measured flows show in the Measurements sheet.
TEST_F(RoadCommissioning, TheSchoolWithoutItsFloorHeatingMeasuredOnTheOlderInstrumentComesBackWithItsDesign)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheDesign(true));
    m_pKordel = std::make_unique<CKordelEmulator>(QStringList {QStringLiteral("--store"), OutputPath(QStringLiteral("kordel-store.txt"))});
    ASSERT_TRUE(m_pKordel->IsRunning());

    // The whole school: sending is not offered, and the list of problems says which circuit has
    // another fluid and behind which injection circuit.
    bool sendingOffered = true;
    QStringList refused;
    ASSERT_TRUE(InKordelWizard([&](CWizardKordel* wizard) {
        ASSERT_TRUE(ReachTheJobs(wizard)) << Describe(wizard).toStdString();
        sendingOffered = Control<QCheckBox>(wizard->GetPanel2(), CPanelKordel2::IDC_SENDPROJECT)->isEnabled();
        auto* problems = Control<QPushButton>(wizard->GetPanel2(), CPanelKordel2::IDC_PROBLEMS);
        ASSERT_TRUE(problems && problems->isVisible());
        auto list = OnNextModal([&](QWidget* window) {
            auto* box = qobject_cast<CDlgListBox*>(window);
            ASSERT_NE(box, nullptr) << window->windowTitle().toStdString();
            for (const auto& line : box->GetLines())
                refused << line->aTexts.join(u'|');
            ClickButton(box, QStringLiteral("OK"));
        });
        Click(problems);
        ASSERT_TRUE(list->Done(10000));
    }));
    EXPECT_FALSE(sendingOffered);
    ASSERT_EQ(refused.size(), 1) << refused.join(u'\n').toStdString();
    EXPECT_TRUE(refused.front().startsWith(QStringLiteral("Different water characteristics: ")));
    EXPECT_TRUE(refused.front().endsWith(QStringLiteral(", on the secondary side of the injection circuit *B.4|*B.4|*B.4.1||1")))
        << refused.front().toStdString();

    // The older instrument's wizard sends the whole network, no module ticked apart: the
    // technician takes the floor heating out from the project tree, as the refusal tells, and
    // the network computed without it is the design sent (built whole first, so that the
    // refusal is met as on site).
    QTreeWidget* tree = ProjectTree();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* floor = OpenTreePath(tree, {QLatin1String(kPlant), QStringLiteral("Hydraulic Network"), QStringLiteral("*B"), QStringLiteral("*B.4")});
    ASSERT_TRUE(floor) << Describe(tree).toStdString();
    auto yes = AnswerNext(QStringLiteral("Yes"));
    ASSERT_TRUE(ChooseInTreeMenu(tree, floor, {QStringLiteral("Delete")}));
    ASSERT_TRUE(yes->Done(10000));
    EXPECT_TRUE(yes->Text().contains(QStringLiteral("*B.4"))) << yes->Text().toStdString();
    Settle();
    const auto before = school::Fields(Piping());
    ASSERT_EQ(before.size(), 14u);
    const QStringList checkBefore = OutputTexts();

    // Sent; then the visit measures every circuit on the instrument.
    QString sentStatus;
    ASSERT_TRUE(InKordelWizard([&](CWizardKordel* wizard) {
        ASSERT_TRUE(ReachTheJobs(wizard)) << Describe(wizard).toStdString();
        sentStatus = RunJob(wizard, 0);
    }));
    EXPECT_FALSE(sentStatus.isEmpty());
    const auto sent = school::Fields(Piping());
    const QString measured = m_pKordel->Control("measure 7");

    // Collected: the plant ticked on the plant panel and Finish merges it into the project.
    bool calcModeAfter = true;
    QStringList plants;
    ASSERT_TRUE(InKordelWizard([&](CWizardKordel* wizard) {
        ASSERT_TRUE(ReachTheJobs(wizard)) << Describe(wizard).toStdString();
        ASSERT_FALSE(RunJob(wizard, 1).isEmpty());
        Click(wizard->GetNextButton());
        ASSERT_TRUE(WaitFor([&] { return wizard->GetCurrentIndex() == kKordelPlants; }, 10000));
        QTreeWidget* list = wizard->GetPlantPanel()->GetList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            plants << list->topLevelItem(i)->text(0);
        QTreeWidgetItem* school = FindAnyItem(list, QLatin1String(kPlant));
        ASSERT_TRUE(school);
        Click(list->viewport(), ItemCheckBox(list, school));
        ASSERT_EQ(school->checkState(0), Qt::Checked);
        Click(wizard->GetFinishButton());
        ASSERT_TRUE(WaitFor([&] { return !wizard->isVisible(); }, 30000));
        calcModeAfter = Frame()->IsHMCalcMode();
    }));
    EXPECT_EQ(plants, QStringList {QLatin1String(kPlant)});
    // Eleven circuits and the three modules' own valves.
    EXPECT_EQ(measured, QStringLiteral("ok measured 14 circuits"));

    // Sending numbers nothing the school has not; the collection gives the design back as it was
    // sent, every valve now carrying the visit's measurements. What the merge itself writes is
    // all that differs besides: each valve's type and size as the instrument knows them, which
    // are its catalogue product's, and the mark of a module found again at its place. Finish
    // turns the circuit calculation's switch off, as a download does, and leaves the project's
    // own mode, so the calculation tells what it told before.
    const QStringList bySending = school::Differences(before, sent);
    EXPECT_TRUE(bySending.isEmpty()) << bySending.join(u'\n').toStdString();
    int measuredModules = 0;
    const auto after = school::WithoutMeasurements(school::Fields(Piping()), &measuredModules);
    QStringList differ = school::Differences(school::WithoutMeasurements(sent), after);
    QStringList merged;
    for (const auto& [name, fields] : after) {
        CDS_HydroMod* module = school::Module(Piping(), name);
        const auto* valve = dynamic_cast<const CDB_KelProduct*>(module ? module->GetKordelValveIDPtr().MP : nullptr);
        ASSERT_TRUE(valve && !valve->GetKordelType().isEmpty()) << name.toStdString();
        merged << QStringLiteral("%1: KordelType = -> KordelType = %2").arg(name, valve->GetKordelType())
               << QStringLiteral("%1: KordelSize = -> KordelSize = %2").arg(name, valve->GetKordelSize())
               << QStringLiteral("%1: Treatment = ett_None -> Treatment = ett_Kept").arg(name);
    }
    differ.sort();
    merged.sort();
    EXPECT_EQ(differ.join(u'\n').toStdString(), merged.join(u'\n').toStdString());
    EXPECT_EQ(measuredModules, 14);
    EXPECT_FALSE(calcModeAfter);
    EXPECT_TRUE(Project()->IsHMCalcMode());
    EXPECT_EQ(OutputTexts().join(u'\n').toStdString(), checkBefore.join(u'\n').toStdString());

    ASSERT_NO_FATAL_FAILURE(ExpectTheRadiatorsBalancingShown());
    QuitProgramDiscarding();
}
