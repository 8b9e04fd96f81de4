// The network calculation view on a real network grid (heading laid out for 900 pixels, sheet
// switching, Esc over a pending cut or copy, nothing printed) and the recursive export's progress
// window (walk order, size limit, pause, resume and cancel).
#include "network_ui/networksheet_support.h"

#include "reports/drawset.h"
#include "reports/print/dlgprogressbar.h"
#include "reports/views/rviewhmcalc.h"
#include "project/datastruct.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace networksheet_test;

namespace {

// Adds the tree builder, the export run and the sized view that the tests below share; the grid
// and the project come from the base fixture.
class NetworkCalcViewTest : public NetworkSheetTest {
protected:
    // A root holding n sub-modules (positions n down to 1, so the table order is not the walk's),
    // each with one circuit.
    CDS_HydroMod* Branch(int n)
    {
        // The walk meets n + 1 modules, the root and its n sub-modules; the circuits are not
        // exported on their own. Branch(5) therefore exports 6 and Branch(200) has 201.
        CDS_HydroMod* root = Make(nullptr, 1, "Root", true, "STEEL_GEN_20");
        for (int i = n; i >= 1; --i) {
            CDS_HydroMod* sub = Make(root, i, QStringLiteral("M%1").arg(i).toLatin1().constData(), true, "STEEL_GEN_20");
            Make(sub, 1, "C", false, "STEEL_GEN_20");
        }
        return root;
    }
    // The export run over the branch with the limit; the stop question answers by answer() and
    // Esc is pressed after the module at position pressAt (0: never).
    struct SRun {
        // What one run left behind. An exportedWhenAsked of -1 means the stop question was never
        // put, which 0 could not tell apart from a question before the first module.
        bool complete = false;
        int exported = 0;
        CDlgProgBarExportXls::EState askedIn = CDlgProgBarExportXls::EState::Idle;
        int exportedWhenAsked = -1;
        bool offGuiThread = false;
    };
    SRun Export(CData* start, int limit, int pressAt, bool yes)
    {
        SRun run;
        CDlgProgBarExportXls dialog(nullptr, QStringLiteral("Generating Excel file"));
        // The range only scales the progress display and does not bound the walk: a run over
        // Branch(200) goes far past 10.
        dialog.SetRange(1, 10);
        dialog.SetJob(m_Sheet.get(), start, limit);
        // The question is answered from inside RunExport, so state and count are recorded at that
        // moment, before the run resumes or ends. Returning true stops the export, false lets it
        // go on.
        dialog.SetStopQuestion([&] {
            run.askedIn = dialog.GetState();
            run.exportedWhenAsked = dialog.GetExported();
            return yes;
        });
        // The direct connection runs the slot in the thread that emits the signal, so the thread
        // check sees where the export really works. A queued one would run it in the dialog's own
        // thread and could not notice a wrong one.
        QObject::connect(&dialog, &CDlgProgBarExportXls::Progress, &dialog, [&](int position, const QString&) {
            run.offGuiThread |= QThread::currentThread() != qApp->thread();
            // The reported position is one ahead of the count: position 3 comes with 2 modules
            // exported. The reject is queued, so it arrives like a key press once the export lets
            // events through, not in the middle of the signal.
            if (position == pressAt)
                QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
        }, Qt::DirectConnection);
        run.complete = dialog.RunExport();
        run.exported = dialog.GetExported();
        return run;
    }
    std::unique_ptr<CRViewHMCalc> ShownView(CDS_HydroMod* hm, int width)
    {
        auto view = std::make_unique<CRViewHMCalc>();
        view->resize(width, 600);
        view->show();
        QCoreApplication::processEvents();
        // The viewport can be narrower than the view, so the view is widened by what was lost.
        // With width 700 and a viewport of 684, 1400 - 684 = 716 gives a viewport of 700. The
        // events before this line must be processed, or the viewport would not have its size yet.
        view->resize(2 * width - view->viewport()->width(), 600);
        view->RefreshForProjectItem(4, hm);
        QCoreApplication::processEvents();
        return view;
    }
};

TEST_F(NetworkCalcViewTest, ANarrowClientLaysTheBlockOutFor900AndTheBandWithinTheClientWhileTheGridKeepsTheClient)
{
    CDS_HydroMod* sub = Network(3);
    const auto view = ShownView(sub, 700);
    ASSERT_EQ(view->viewport()->width(), 700);
    CSheetHMCalc* grid = view->GetSheet();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetShownModule(), sub);
    EXPECT_EQ(view->m_rcPage.right, 900);
    // The grid fills what lies below the heading; the last term takes off the height the view
    // loses around its viewport.
    EXPECT_EQ(grid->geometry(), QRect(0, view->GetGridTop(), 700, 600 - view->GetGridTop() - (view->height() - view->viewport()->height())));

    // The block is drawn on a 900-pixel page; the band, centred in what the view shows, ends
    // inside the client's 700 pixels.
    QImage page(900, view->GetGridTop(), QImage::Format_RGB32);
    // The image gets the viewport's resolution, so sizes derived from it come out as on screen and
    // the returned top can be compared with GetGridTop. At 96 dpi that is 96 / 0.0254, about 3780
    // dots per metre.
    page.setDotsPerMeterX(qRound(view->viewport()->logicalDpiX() / 0.0254));
    page.setDotsPerMeterY(qRound(view->viewport()->logicalDpiY() / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    const int top = view->DrawHeading(&painter, true);
    painter.end();
    // The pictures go to the temporary folder for looking at; no check reads them.
    page.save(QDir::temp().filePath(QStringLiteral("tarvello-network-calc-heading.png")));
    EXPECT_EQ(top, view->GetGridTop());
    EXPECT_EQ(page.pixelColor(650, view->Gap() + 5), view->m_BandColor) << "the band at x 650";
    // x 850 lies on the 900-pixel page but outside the 700-pixel client, so a band laid out for
    // the page width would show here.
    EXPECT_EQ(page.pixelColor(850, view->Gap() + 5), QColor(Qt::white)) << "the band at x 850";
    view->grab().save(QDir::temp().filePath(QStringLiteral("tarvello-network-calc-view.png")));
}

TEST_F(NetworkCalcViewTest, CtrlTabOnTheLastVisibleSheetShowsTheFirstAndBack)
{
    const auto view = ShownView(Network(3), 1000);
    CSheetHMCalc* grid = view->GetSheet();
    // Sheets count from 1, so the loop includes the sheet count itself. Hiding these leaves the
    // circuits sheet as the last visible one, from which the next step has to wrap.
    for (int s = CSheetHMCalc::SheetInjection; s <= SSGetSheetCount(grid); ++s)
        SSSetSheetVisible(grid, s, false);
    ASSERT_TRUE(grid->ActivateSheet(CSheetHMCalc::SheetCircuits));
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(grid->GetActiveSheetNumber(), CSheetHMCalc::SheetDistribution);
    // Qt reports Shift+Tab as Key_Backtab, so the backward step is sent with that key and not with
    // Key_Tab.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid->GetActiveSheetNumber(), CSheetHMCalc::SheetCircuits);
}

TEST_F(NetworkCalcViewTest, EscDropsAPendingCutButKeepsACopysClipboardAndMarks)
{
    CDS_HydroMod* sub = Network(3);
    auto* circuit = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
    ASSERT_TRUE(circuit);
    const struct {
        int mode;
        bool kept;
    } cases[] = {{1, true}, {0, false}};
    // Mode 1 is a pending copy, 0 a pending cut, and -1 is what the view reports when neither is
    // pending. Esc on a cut empties the clipboard too, while a copy keeps mode, marks and
    // clipboard.
    for (const auto& c : cases) {
        const auto view = ShownView(sub, 1000);
        m_Project.CopyHMToClipboard(circuit);
        ASSERT_EQ(m_Project.CountClipboardHM(), 1);
        view->SetCutCopyMode(c.mode);
        view->MarkModules({circuit});
        ASSERT_TRUE(view->HasMarkedModules());
        QTest::keyClick(view->GetSheet(), Qt::Key_Escape);
        EXPECT_EQ(view->HasMarkedModules(), c.kept) << c.mode;
        EXPECT_EQ(m_Project.CountClipboardHM(), c.kept ? 1 : 0) << c.mode;
        EXPECT_EQ(view->GetCutCopyMode(), c.kept ? c.mode : -1) << c.mode;
        EXPECT_EQ(view->GetSheet()->GetShownModule(), sub);
        // The copy case leaves its module on the clipboard; without this the next case would not
        // start from an empty one.
        m_Project.ClearClipboard();
    }
}

TEST_F(NetworkCalcViewTest, PrintAndPreviewOfTheViewDrawNothing)
{
    const auto view = ShownView(Network(3), 1000);
    CPrintInfo info;
    EXPECT_FALSE(view->OnPreparePrinting(&info)) << "no print of its own";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QTemporaryDir dir;
    printer.setOutputFileName(dir.filePath(QStringLiteral("view.pdf")));
    {
        // The block ends the painter, which completes the PDF before pdftotext reads it.
        QPainter painter(&printer);
        view->OnPrint(&painter, &info);
        const int before = view->GetGridTop();
        EXPECT_EQ(view->DrawHeading(&painter, true), before);
    }
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("Sub")));
}

TEST_F(NetworkCalcViewTest, ACircuitShowsItsModuleWithTheCircuitSelected)
{
    CDS_HydroMod* sub = Network(3);
    auto* circuit = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
    const auto view = ShownView(sub, 1000);
    // Item kind 5 is used with a circuit, 4 with a module. The circuit has no page of its own
    // here: the view shows its parent module and selects the circuit's row.
    view->RefreshForProjectItem(5, circuit);
    EXPECT_EQ(view->GetSheet()->GetShownModule(), sub);
    EXPECT_EQ(view->GetSheet()->GetSelectedModule(), circuit);
    EXPECT_TRUE(view->SelectModuleRow(sub));
    EXPECT_FALSE(view->SelectModuleRow(sub->GetParentModule())) << "not shown";
}

TEST_F(NetworkCalcViewTest, TheWalkIsPreOrderOverSubModulesByPosition)
{
    CDS_HydroMod* root = Branch(2);
    CDS_HydroMod* m2 = nullptr;
    // M2 is looked up by position because the sub-modules were created in descending order.
    for (CHydroModBase* hm : ModuleChildren(root))
        if (hm->GetPos() == 2)
            m2 = dynamic_cast<CDS_HydroMod*>(hm);
    ASSERT_TRUE(m2);
    CDS_HydroMod* deep = Make(m2, 2, "Deep", true);
    Make(m2, 1, "Leaf", false);
    std::vector<QString> names;
    for (CDS_HydroMod* hm : ExportModuleOrder(root))
        names.push_back(hm->GetHMName());
    // A module comes before its sub-modules, and siblings follow their positions. The circuits C
    // and Leaf do not appear.
    EXPECT_EQ(names, (std::vector<QString>{"Root", "M1", "M2", "Deep"}));
    ASSERT_TRUE(deep);
    const std::vector<CDS_HydroMod*> alone = ExportModuleOrder(deep);
    EXPECT_EQ(alone, std::vector<CDS_HydroMod*>{deep}) << "a root without sub-modules exports alone";
    EXPECT_TRUE(ExportModuleOrder(nullptr).empty());
}

TEST_F(NetworkCalcViewTest, TheExportFillsEveryModuleOnTheGuiThread)
{
    CDS_HydroMod* root = Branch(5);
    const SRun run = Export(root, 950, 0, true);
    EXPECT_TRUE(run.complete);
    EXPECT_EQ(run.exported, 6);
    EXPECT_FALSE(run.offGuiThread);
    // The grid refuses builds from other threads: a block of five sheets for every module.
    EXPECT_EQ(SSGetSheetCount(m_Sheet.get()), 30);
}

TEST_F(NetworkCalcViewTest, EscThenNoResumesWhereTheExportPaused)
{
    // Two of six modules are done when the question comes; after the no, the remaining four follow
    // and none is repeated.
    const SRun run = Export(Branch(5), 950, 3, false);
    EXPECT_EQ(run.askedIn, CDlgProgBarExportXls::EState::Paused);
    EXPECT_EQ(run.exportedWhenAsked, 2);
    EXPECT_TRUE(run.complete);
    EXPECT_EQ(run.exported, 6);
}

TEST_F(NetworkCalcViewTest, EscThenYesCancelsTheExportIncomplete)
{
    const SRun run = Export(Branch(5), 950, 3, true);
    EXPECT_EQ(run.exportedWhenAsked, 2);
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.exported, 2);
}

TEST_F(NetworkCalcViewTest, YesAfterTheWalkFinishedEndsIncomplete)
{
    // Two modules are all there is, so position 3 is reported when the walk is over. The queued
    // Esc then meets a finished export, and the yes still makes the result incomplete although
    // both modules were written.
    const SRun run = Export(Branch(1), 950, 3, true);
    EXPECT_EQ(run.askedIn, CDlgProgBarExportXls::EState::Finished);
    EXPECT_EQ(run.exported, 2);
    EXPECT_FALSE(run.complete);
}

TEST_F(NetworkCalcViewTest, TheSizeLimitStopsTheWalkAfterMoreThanAFifthOfIt)
{
    // The network view's limit 950: 191 of the branch's 201 modules.
    const SRun run = Export(Branch(200), 950, 0, true);
    // With five sheets per module, 190 modules make 950, which is not yet over the limit; the
    // 191st makes 955 and ends the walk.
    EXPECT_EQ(run.exported, 191);
    EXPECT_FALSE(run.complete);
}

TEST_F(NetworkCalcViewTest, NoGridOrNoStartEndsWithoutWork)
{
    CDlgProgBarExportXls dialog;
    dialog.SetJob(nullptr, Branch(1), 950);
    EXPECT_FALSE(dialog.RunExport());
    EXPECT_EQ(dialog.GetExported(), 0);
    dialog.SetJob(m_Sheet.get(), nullptr, 950);
    EXPECT_FALSE(dialog.RunExport());
}

TEST_F(NetworkCalcViewTest, TheCounterPassesTheMaximumWhileTheBarStopsAtItsEnd)
{
    CDlgProgressBar bar(nullptr, QStringLiteral("Copy"));
    bar.SetRange(1, 4);
    bar.Display(true);
    bar.SetProgress(6, QStringLiteral("Exporting M5"));
    EXPECT_EQ(bar.GetCounterText(), QStringLiteral("6/4"));
    EXPECT_EQ(bar.GetBarValue(), 4);
    EXPECT_EQ(bar.GetMessageText(), QStringLiteral("Exporting M5"));
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Copy"));
}

} // namespace
