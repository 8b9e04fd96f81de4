// A commissioning day as the technician walks it: the designer's project of the school opened on
// site, Communication › "Vantrix communication", Upload of its plant to the emulated instrument,
// the visit measured on the instrument (the emulator's measure), Download of the plant back into
// the open project, Close. The design comes back as it went, field by field and in what the
// calculation reports; the circuits' measured flows and their deviation from the design flow
// show in the Measurements sheet.
#include "roads/roadhelpers.h"

#include "app/mainframe.h"
#include "catalogue/multistring.h"
#include "helpers/schoolplant.h"
#include "helpers/vantrixemulator.h"
#include "instruments/vantrix/dlgpanelvantrixdownload.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgpanelvantrixupload.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "project/datastruct.h"
#include "ui/ssheet.h"
#include "ui/hmtreelistctrl.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

#include <cmath>
#include <map>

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
} // namespace

class RoadCommissioning : public RoadTest {
protected:
    void TearDown() override
    {
        m_Emulator.Stop();
        RoadTest::TearDown();
    }
    CTable* Piping() const { return Project()->GetTable(QStringLiteral("PIPING_TAB")); }
    CVantrixEmulator m_Emulator;
};

TEST_F(RoadCommissioning, TheSchoolMeasuredOnTheInstrumentComesBackWithItsDesignAndItsBalancingShows)
{
    // The designer's project: the school in calculation mode, named, saved and opened again on site.
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Hydronic circuit calculation")));
    Settle();
    ASSERT_EQ(school::Build(*Project()), QString());
    auto* reference = dynamic_cast<CDB_MultiString*>(Project()->Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_TRUE(reference);
    reference->ReplaceString(0, QLatin1String(kPlant));
    ASSERT_TRUE(SaveAsAndReopen(QStringLiteral("School.wbl")));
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

    // The balancing state in the sheets: *A's Measurements sheet shows each radiator circuit's
    // measured flow within the visit's 15 % of its design flow, and that deviation.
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
    QuitProgramDiscarding();
}
