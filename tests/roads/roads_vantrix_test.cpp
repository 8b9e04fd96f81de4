// The newer instrument's download as a new user walks it: an emulated instrument holding the
// sample files, Communication › "Vantrix communication", Download, a plant, the first member of a
// quick-measurement pair and a logging ticked at their check boxes, Download (the questions
// answered OK), the summary on the start panel, Close; the plant's module and the logging in the
// project tree, the circuits' measurements in the riser's Measurements sheet, the pair's
// temperatures under the probes that took them in the Quick Measurements sheet, the logging
// charted on the chart view's first show. The download goes into a new project over one the user built,
// whose calculation lines leave the output.
#include "roads/roadhelpers.h"

#include "app/mainframe.h"
#include "app/startuprules.h"
#include "batch/output/dlgoutputspreadcontainer.h"
#include "helpers/textfit.h"
#include "helpers/vantrixemulator.h"
#include "reports/views/loggeddatachart.h"
#include "reports/views/rviewchart.h"
#include "ui/ssheet.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "platform/ui/ssgrid.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace road;


class RoadVantrix : public RoadTest {
protected:
    void TearDown() override
    {
        m_Emulator.Stop();
        RoadTest::TearDown();
    }
    CVantrixEmulator m_Emulator;
};

TEST_F(RoadVantrix, APlantAPairAndALoggingDownloadedFromTheInstrumentJoinTheProject)
{
    // A project of the user's first, whose analysis lines the output shows.
    const QString previous = BuildThreeCircuitNetwork();
    ASSERT_FALSE(previous.isEmpty());
    const auto previousLines = [&] {
        return OutputTexts().filter(QStringLiteral("'") + Plain(previous) + QStringLiteral("'"));
    };
    const bool hadLines = !previousLines().isEmpty();

    // The instrument's files as the sample maker writes them, on the catalogue the program built.
    const QString folder = OutputPath(QStringLiteral("instrument"));
    QProcess samples;
    samples.start(QStringLiteral(TARVELLO_DATA_DIR "/vantrix-samples"),
                  {folder, QStringLiteral("--catalogue"), Installation() + QStringLiteral("/DATA/KELDB.DB")});
    ASSERT_TRUE(samples.waitForFinished(60000) && samples.exitCode() == 0) << samples.readAllStandardError().toStdString();
    ASSERT_TRUE(m_Emulator.Start(folder));

    QString summary;
    // The new-project question, then the one about the sample's circuit pipes, which name no
    // pipe: both answered OK.
    std::unique_ptr<CModalStep> projectQuestion;
    std::unique_ptr<CModalStep> saveQuestion;
    std::unique_ptr<CModalStep> pipesQuestion;
    auto wizardStep = OnNextModal([&](QWidget* window) {
        auto* wizard = qobject_cast<CDlgWizVantrix*>(window);
        ASSERT_NE(wizard, nullptr) << window->windowTitle().toStdString();
        QAbstractButton* download = FindButton(wizard, QStringLiteral("Download"));
        ASSERT_NE(download, nullptr);
        ASSERT_TRUE(WaitFor([&] { return download->isEnabled(); }, 20000)) << "the instrument was not found";
        // A click while the start panel's poll talks to the instrument is not taken: again.
        ASSERT_TRUE(WaitFor([&] {
            if (!TreeListing(wizard, QStringLiteral("Plant North")) && download->isVisible())
                Click(download);
            return TreeListing(wizard, QStringLiteral("Plant North")) != nullptr;
        }, 20000)) << "the download panel listed no plant";
        QTreeWidget* plants = TreeListing(wizard, QStringLiteral("Plant North"));
        QTreeWidget* measurements = TreeListing(wizard, QStringLiteral("Logging mode 6"));
        ASSERT_TRUE(plants && measurements);
        // The pair once, by its first member.
        EXPECT_TRUE(FindAnyItem(measurements, QStringLiteral("QM supply")));
        EXPECT_FALSE(FindAnyItem(measurements, QStringLiteral("QM return")));
        for (const char* name : {"QM supply", "Logging mode 6"}) {
            Click(measurements->viewport(), ItemCheckBox(measurements, FindAnyItem(measurements, QLatin1String(name))));
            Settle();
        }
        Click(plants->viewport(), ItemCheckBox(plants, FindAnyItem(plants, QStringLiteral("Plant North"))));
        Settle();
        // The new project asks whether the user's project is to be saved first: No.
        projectQuestion = OnNextModal([&](QWidget* box) {
            saveQuestion = OnNextModal([&](QWidget* save) {
                pipesQuestion = AnswerNext(QStringLiteral("OK"));
                ClickButton(save, QStringLiteral("No"));
            });
            ClickButton(box, QStringLiteral("OK"));
        });
        QAbstractButton* next = wizard->GetNextButton();
        ASSERT_TRUE(next->isVisible() && next->text() == QStringLiteral("Download"));
        Click(next);
        ASSERT_TRUE(WaitFor([&] { return wizard->GetCurrentIndex() == CDlgWizVantrix::kStartPanel; }, 30000));
        Settle();
        auto* status = qobject_cast<QLabel*>(wizard->GetStartPanel()->GetDlgItem(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS));
        ASSERT_NE(status, nullptr);
        summary = status->isVisible() ? status->text() : QString();
        ClickButton(wizard, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Communication")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Vantrix communication")));
    ASSERT_TRUE(wizardStep->Done());
    ASSERT_TRUE(projectQuestion && projectQuestion->Done() && saveQuestion && saveQuestion->Done() && pipesQuestion
                && pipesQuestion->Done());
    EXPECT_TRUE(projectQuestion->Text().contains(QStringLiteral("plant 'Plant North' from the Vantrix"))) << projectQuestion->Text().toStdString();
    EXPECT_TRUE(pipesQuestion->Text().contains(QStringLiteral("unknown user's pipes"))) << pipesQuestion->Text().toStdString();
    EXPECT_EQ(summary, QStringLiteral("Downloaded:\nQuick measurements: 2\nData logging: 1\nPlant name: Plant North"));

    // The new project's output holds nothing of the previous one.
    EXPECT_TRUE(hadLines) << "the first project left no analysis line: " << OutputTexts().join(u'|').toStdString();
    EXPECT_EQ(previousLines().join(u'|').toStdString(), "");

    // The plant's module and the logging in the project tree; the logging opens its chart.
    QTreeWidget* tree = ProjectTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(OpenTreePath(tree, {QStringLiteral("Plant North"), QStringLiteral("Hydraulic Network"), QStringLiteral("Plant North Riser")}));

    // The riser's Measurements sheet shows what the instrument measured on each circuit: its
    // measured Dp (5.0 kPa and 0.5 kPa more per circuit), the design flow the plant holds, and
    // the measured flow of those whose flow was measured on their valve (the first a Kv of 2.50).
    ClickTreeItem(tree, FindTreeItem(tree, QStringLiteral("Plant North Riser")));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Measurements")));
    TSpread* sheet = ViewGridShowing(QStringLiteral("Plant North Circuit 1"));
    ASSERT_NE(sheet, nullptr);
    const QPoint first = FindCell(sheet, QStringLiteral("Plant North Circuit 1"));
    const QList<int> dps = ShownColumns(sheet, QStringLiteral("Meas. Dp"));
    const QList<int> flows = ShownColumns(sheet, QStringLiteral("Meas. flow"));
    const QList<int> designs = ShownColumns(sheet, QStringLiteral("Design flow"));
    ASSERT_FALSE(dps.isEmpty() || flows.isEmpty() || designs.isEmpty()) << DescribeGrid(sheet).toStdString();
    for (int kind = 0; kind <= 6; ++kind) {
        const QString name = QStringLiteral("Plant North Circuit %1").arg(kind);
        SCOPED_TRACE(name.toStdString());
        const int row = FindRow(sheet, first.x(), name);
        ASSERT_GT(row, 0) << DescribeGrid(sheet).toStdString();
        bool found = false;
        for (int col : dps) {
            bool ok = false;
            const double dp = CellNumber(sheet, col, row, &ok);
            found = found || (ok && std::abs(dp - (5.0 + 0.5 * kind)) < 1e-6);
        }
        EXPECT_TRUE(found) << DescribeGrid(sheet).toStdString();
        if (kind == 0)
            continue; // no valve: no design flow
        bool ok = false;
        EXPECT_GT(CellNumber(sheet, designs.front(), row, &ok), 0.0) << DescribeGrid(sheet).toStdString();
        EXPECT_TRUE(ok);
        if (kind == 2)
            continue; // measured by its Dp and temperatures only
        EXPECT_GT(CellNumber(sheet, flows.front(), row, &ok), 0.0) << DescribeGrid(sheet).toStdString();
        EXPECT_TRUE(ok);
    }
    // A circuit's name cut in its cell shows whole in the tip over it. The sheet widens its
    // columns to their names: the column is made narrower than the names first.
    {
        auto* measured = dynamic_cast<CSSheet*>(sheet);
        ASSERT_NE(measured, nullptr);
        SSSetColWidthInPixels(sheet, first.x(), sheet->fontMetrics().horizontalAdvance(QStringLiteral("Plant North")));
        Settle();
        int cutRow = 0;
        for (int row = first.y(); row <= SSGetMaxRows(sheet) && !cutRow; ++row)
            if (measured->IsCellTextCut(first.x(), row) && sheet->viewport()->rect().contains(CellRect(sheet, first.x(), row)))
                cutRow = row;
        ASSERT_GT(cutRow, 0) << "no circuit name is cut: " << DescribeGrid(sheet).toStdString();
        const STipShown tip = RestOnCell(sheet, first.x(), cutRow);
        EXPECT_TRUE(tip.shown) << "no tip over " << CellText(sheet, first.x(), cutRow).toStdString();
        EXPECT_EQ(tip.text, measured->GetCellText(first.x(), cutRow));
        EXPECT_TRUE(tip.whole && tip.inside);
    }
    // Circuit 1 was measured with the Dp sensor's two probes (70 and 55 degC): each under the
    // heading that names its probe, and nothing under the hand-held's own.
    {
        const int row = FindRow(sheet, first.x(), QStringLiteral("Plant North Circuit 1"));
        for (int col : ShownColumns(sheet, QStringLiteral("Temp. on HH")))
            EXPECT_EQ(CellText(sheet, col, row), QString()) << DescribeGrid(sheet).toStdString();
        const struct {
            const char* heading;
            double measured;
        } probes[] = {{"Temp. 1 on DPS", 70.0}, {"Temp. 2 on DPS", 55.0}};
        for (const auto& p : probes) {
            const QList<int> cols = ShownColumns(sheet, QLatin1String(p.heading));
            ASSERT_FALSE(cols.isEmpty()) << p.heading << ": " << DescribeGrid(sheet).toStdString();
            bool ok = false;
            EXPECT_DOUBLE_EQ(CellNumber(sheet, cols.front(), row, &ok), p.measured) << p.heading << ": " << DescribeGrid(sheet).toStdString();
            EXPECT_TRUE(ok) << p.heading;
        }
    }
    // The Quick Measurements sheet: the pair's first member was taken with the Dp sensor's two
    // probes (70 and 55 degC), the hand-held's own probe measured nothing.
    ASSERT_TRUE(OpenTreePath(tree, {QStringLiteral("Plant North"), QStringLiteral("Quick Measurements")}));
    TSpread* quick = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (quick = ViewGridShowing(QStringLiteral("QM supply"))) != nullptr; }, 10000));
    const int supply = FindCell(quick, QStringLiteral("QM supply")).y();
    // The column of a heading the sheet shows, 0 when it shows none.
    const auto shownHeading = [&](const QString& text) {
        for (const QPoint& cell : AllCells(quick))
            if (cell.y() < supply && CellText(quick, cell.x(), cell.y()) == text && CellRect(quick, cell.x(), cell.y()).width() > 0)
                return cell.x();
        return 0;
    };
    EXPECT_EQ(shownHeading(QStringLiteral("Temp. on HH")), 0) << "an empty column is shown: " << DescribeGrid(quick).toStdString();
    const struct {
        const char* heading;
        double measured;
    } probes[] = {{"Temp. 1 on DPS", 70.0}, {"Temp. 2 on DPS", 55.0}};
    for (const auto& p : probes) {
        const int col = shownHeading(QLatin1String(p.heading));
        ASSERT_GT(col, 0) << p.heading << ": " << DescribeGrid(quick).toStdString();
        bool ok = false;
        EXPECT_DOUBLE_EQ(CellNumber(quick, col, supply, &ok), p.measured) << p.heading;
        EXPECT_TRUE(ok) << p.heading;
    }
    // In the window a 1366 x 768 screen opens, the sheet's headings show whole: its columns
    // follow the view's width, and a narrower view wraps a heading into more lines.
    Frame()->setGeometry(DefaultWindowPlacement(QRect(0, 0, 1366, 768)));
    Settle();
    QStringList cutHeadings;
    const QRegularExpression cellAt(QStringLiteral("^(\\d+),(\\d+) "));
    for (const QString& line : textfit::CutTexts(quick))
        if (const QRegularExpressionMatch m = cellAt.match(line); m.hasMatch() && m.captured(2).toInt() < supply)
            cutHeadings << line;
    EXPECT_EQ(cutHeadings.join(u'\n').toStdString(), std::string()) << "the view " << quick->width() << " px wide";
    ASSERT_TRUE(OpenTreePath(tree, {QStringLiteral("Plant North"), QStringLiteral("Logged Data"), QStringLiteral("Logging mode 6")}));
    EXPECT_TRUE(WaitFor([&] { return Frame()->GetActiveRightViewIndex() == CMainFrame::kViewLoggedDataChart; }, 10000));
    // The view's first show: the chart it made then is drawn whole, one curve per channel.
    auto* view = qobject_cast<CRViewChart*>(Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(WaitFor([&] { return view->GetChart()->isVisible() && view->GetChart()->width() > 400; }, 10000));
    EXPECT_EQ(view->GetChart()->SeriesCount(), 6);
    EXPECT_EQ(view->GetChart()->GetLog(), view->GetLog());
}
