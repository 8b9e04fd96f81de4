// The Project tab's Print and Export commands on the real frame: what the project view, the
// export libraries, the progress dialog and the workbook writer are asked (fakes), the real save
// dialog answered from a script, the row limit of the recursive export.
#include "app_support.h"

#include "app/lefttabproject.h"
#include "catalogue/multistring.h"
#include "core/table.h"
#include "network/module/hydromod.h"

namespace {

// Sends both print commands for M1 and reads what the fake project view was asked. 9834 first
// clears the print list and passes 0 for the module alone; 9835 passes 1 for the module with its
// branch and does not clear the list.
TEST_F(ProjectExportTest, PrintAsksTheProjectViewForTheModuleOrItsBranch)
{
    CDS_HydroMod* m1 = AddModule(Table("PIPING_TAB"), "HM_M1", "M1", 1, true, 0.001);
    AddModule(m1, "HM_S1", "S1", 1, true, 0.001);
    Show();
    CFakeHMCalcView* sheet = FakeNetworkSheet();
    ASSERT_NE(sheet, nullptr);
    // The project view, made when it is first asked for.
    ASSERT_NE(m_Frame->GetRightView(4), nullptr);
    struct Case {
        int command;
        QStringList asked;
    };
    const Case cases[] = {
        {9834, {QStringLiteral("ClearPrintList"), QStringLiteral("PrintModule M1 0")}},
        {9835, {QStringLiteral("PrintModule M1 1")}},
    };
    for (const Case& c : cases) {
        // The fake view keeps a running log, so it is emptied before each command; otherwise the
        // second case would also see the calls of the first.
        m_Views[4]->asked.clear();
        Click(Item("M1"));
        Tab()->Copy();
        // Puts a module on the clipboard first, so that the count of 0 after the command proves
        // that the command emptied it.
        ASSERT_EQ(m_Project.CountClipboardHM(), 1);
        sheet->marked = true;
        const int cleared = sheet->cleared;
        EXPECT_TRUE(Tab()->OnMenuCommand(c.command));
        EXPECT_EQ(m_Views[4]->asked, c.asked) << c.command;
        // The sheet's marks and the clipboard go before the print.
        EXPECT_GT(sheet->cleared, cleared) << c.command;
        EXPECT_EQ(m_Project.CountClipboardHM(), 0) << c.command;
    }
}

// Runs the export twice with a scripted save dialog: once answered with an unusable folder and
// then cancelled, once answered with a bare file name. The first run shows what the dialog
// proposes, the second what becomes of the name.
TEST_F(ProjectExportTest, TheSaveDialogProposesTheProjectNameAsAWorkbookInTheProjectFolder)
{
    // String 0 of PROJECT_REF is where the proposed file name comes from. The slash in it is
    // replaced, so Plant/North is offered as Plant_North.
    auto* refs = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_NE(refs, nullptr);
    // A name with a separator is proposed as a file name of the folder, never as a path.
    refs->SetString(0, QStringLiteral("Plant/North"));
    AddModule(Table("PIPING_TAB"), "HM_M1", "M1", 1, true, 0.001);
    Show();
    // A folder that is not there is not taken: the dialog shows again; then Cancel.
    {
        CFileDialogScript script({m_Dir.path() + QStringLiteral("/missing/book.xlsx")});
        Run("M1", 9836);
        // One answer was scripted but the dialog appeared twice: the missing folder sent it back,
        // and the second showing had no answer left, which counts as Cancel.
        ASSERT_EQ(script.shown.size(), 2u);
        const CFileDialogScript::SShown& shown = script.shown.front();
        EXPECT_EQ(shown.filters, (QStringList{QStringLiteral("Microsoft Excel files (*.xlsx)"), QStringLiteral("All files (*.*)")}));
        // Compared as QDir and not as text, so that a trailing separator makes no difference.
        EXPECT_EQ(QDir(shown.folder), QDir(ProjectFolder()));
        EXPECT_EQ(shown.name, QStringLiteral("Plant_North"));
        EXPECT_EQ(shown.suffix, QStringLiteral("xlsx"));
        EXPECT_TRUE(shown.save);
        EXPECT_TRUE(shown.confirmsOverwrite);
        // Cancel: nothing built, nothing written.
        EXPECT_TRUE(m_Libraries.asked.isEmpty());
    }
    // A name without extension becomes a workbook.
    CFileDialogScript script({ProjectFolder() + QStringLiteral("Report")});
    Run("M1", 9836);
    // The list of written workbooks is not reset between the two runs, so a size of 1 also shows
    // that the cancelled run wrote nothing.
    ASSERT_EQ(m_Libraries.written.size(), 1u);
    EXPECT_EQ(m_Libraries.written.front().path, ProjectFolder() + QStringLiteral("Report.xlsx"));
}

// Each kind of tree item exports through a sheet class of its own, and the log of the fake
// libraries fixes the order: make the grid, fill it, write it. The module's sheet has one more
// step, PrepareSpansForExport, between filling and writing.
TEST_F(ProjectExportTest, ExportWritesTheSheetOfWhatTheItemShows)
{
    AddModule(Table("PIPING_TAB"), "HM_M1", "M1", 1, true, 0.001);
    Show();
    CFakeHMCalcView* sheet = FakeNetworkSheet();
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char* item;
        int command;
        QStringList asked;
        bool clearsMarks;
    };
    // The flag in the last column is checked through the clipboard: where it is true the count
    // must drop to 0, elsewhere the copy of M1 made before the command must remain.
    const Case cases[] = {
        {"Quick Measurements", 9837,
         {QStringLiteral("new CSSheetQuickMeas"), QStringLiteral("Init CSSheetQuickMeas"), QStringLiteral("write CSSheetQuickMeas")}, false},
        {"Hydraulic Network", 9836,
         {QStringLiteral("new CSSheetHMSumm"), QStringLiteral("Init CSSheetHMSumm into itself"), QStringLiteral("write CSSheetHMSumm")}, false},
        {"M1", 9836,
         {QStringLiteral("new CSheetHMCalc"), QStringLiteral("InitForModule M1"), QStringLiteral("PrepareSpansForExport"),
          QStringLiteral("write CSheetHMCalc")},
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case starts with M1 copied, whichever item it exports. The call log is emptied
        // after the copy, so that it holds the export alone.
        Click(Item("M1"));
        Tab()->Copy();
        m_Libraries.asked.clear();
        // The counter gives each case a new file name and is also the number of workbooks expected
        // so far, since the written list grows over the loop.
        const QString path = ProjectFolder() + QStringLiteral("book%1.xlsx").arg(++n);
        CFileDialogScript script({path});
        Run(c.item, c.command);
        EXPECT_EQ(m_Libraries.asked, c.asked) << c.item;
        ASSERT_EQ(m_Libraries.written.size(), size_t(n)) << c.item;
        const CFakeExportLibraries::SWritten& w = m_Libraries.written.back();
        EXPECT_EQ(w.path, path);
        // A hidden grid of the main window, its rows unselected.
        EXPECT_TRUE(w.hidden);
        EXPECT_TRUE(w.belowFrame);
        EXPECT_EQ(w.id, 1026);
        EXPECT_LE(w.selectedRows, 0) << c.item;
        // Only the module's export takes the clipboard away.
        EXPECT_EQ(m_Project.CountClipboardHM(), c.clearsMarks ? 0 : 1) << c.item;
    }
    // A write that fails is said; nothing claims it was written.
    m_Libraries.writes = false;
    const QString path = ProjectFolder() + QStringLiteral("failed.xlsx");
    CFileDialogScript script({path});
    Run("M1", 9836);
    ASSERT_FALSE(m_Boxes.empty());
    // The message about the failed write has to name the file, so the user can tell which export
    // did not arrive.
    EXPECT_EQ(m_Boxes.back().id, 23845);
    EXPECT_TRUE(m_Boxes.back().text.contains(path));
}

// The limit is on 1000, reached by 5 for each module plus 1 for the summary of the network root.
// That is why 200 modules fit when exported from T1 but not from the network. The cases build on
// one another: the module added in the second one is still there in the third.
TEST_F(ProjectExportTest, ExportRecursiveTakesAtMost200ModulesAWorkbook)
{
    // T1 > BR > 198 modules: 199 modules below the top level. Circuits and the top-level
    // modules themselves do not count.
    CDS_HydroMod* t1 = AddModule(Table("PIPING_TAB"), "HM_T1", "T1", 1, true, 0.001);
    AddModule(Table("PIPING_TAB"), "HM_T2", "T2", 2, true, 0.001);
    AddModule(Table("PIPING_TAB"), "HM_TC", "TC", 3, false, 0.001);
    CDS_HydroMod* branch = AddModule(t1, "HM_BR", "BR", 1, true, 0.001);
    AddModule(t1, "HM_C1", "C1", 2, false, 0.001);
    for (int i = 1; i <= 198; ++i)
        AddModule(branch, qPrintable(QStringLiteral("HM_B%1").arg(i)), qPrintable(QStringLiteral("B%1").arg(i)), i, true, 0.001);
    struct Case {
        const char* item;
        int addModules;
        int count;
        bool refused;
        // Null in the refused case, where nothing is started. The loop leaves that case before the
        // value is compared.
        CData* start;
        QString grid;
    };
    const Case cases[] = {
        // 5 x 199 + 1 = 996.
        {"Hydraulic Network", 0, 199, false, Table("PIPING_TAB"), QStringLiteral("CSheetHMCalc")},
        // One more: 5 x 200 + 1 = 1001 for the network, 5 x 200 = 1000 for the branch of T1.
        {"Hydraulic Network", 1, 200, true, nullptr, QString()},
        {"T1", 0, 200, false, t1, QStringLiteral("CSheetHMCalc")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Raises the branch from 198 to 199 modules. With BR itself that makes 200 below the top
        // level, both for the network and for T1, because T1 does not count itself.
        for (int i = 0; i < c.addModules; ++i)
            AddModule(branch, "HM_B199", "B199", 199, true, 0.001);
        Show();
        const bool root = c.start == Table("PIPING_TAB");
        // The progress log is not emptied between cases, so the new run is recognised by the size
        // growing by one.
        const size_t progressBefore = m_Libraries.progress.size();
        m_Boxes.clear();
        m_Libraries.asked.clear();
        const QString path = ProjectFolder() + QStringLiteral("branch%1.xlsx").arg(++n);
        CFileDialogScript script({path});
        Run(c.item, 9838);
        // Run has left the exported item selected, so the count is asked for the same item the
        // command worked on.
        EXPECT_EQ(Tab()->ExportModuleCount(Tab()->GetCurrentItem()), c.count) << c.item;
        // The refusal comes before anything else happens: one warning, no save dialog and no grid
        // made.
        if (c.refused) {
            ASSERT_EQ(m_Boxes.size(), 1u);
            EXPECT_TRUE(m_Boxes.front().text.startsWith(QStringLiteral(
                "You have asked for exporting 200 hydronic modules. A maximum of 200 modules can be exported in a single Excel file.")))
                << m_Boxes.front().text.toStdString();
            EXPECT_EQ(m_Boxes.front().type, int(MB_OK | MB_ICONWARNING));
            EXPECT_TRUE(script.shown.empty());
            EXPECT_TRUE(m_Libraries.asked.isEmpty());
            continue;
        }
        EXPECT_TRUE(m_Boxes.empty()) << c.item;
        ASSERT_EQ(script.shown.size(), 1u) << c.item;
        ASSERT_EQ(m_Libraries.progress.size(), progressBefore + 1) << c.item;
        const CFakeExportLibraries::SProgress& p = m_Libraries.progress.back();
        EXPECT_EQ(p.title, QStringLiteral("Generating Excel file"));
        EXPECT_EQ(p.low, 1);
        // The network root takes one step more than its modules, for its summary: 199 + 1 = 200.
        // T1 reaches the same 200 from its modules alone.
        EXPECT_EQ(p.high, c.count + (root ? 1 : 0)) << c.item;
        EXPECT_EQ(p.start, c.start) << c.item;
        EXPECT_EQ(p.limit, 1000);
        EXPECT_EQ(p.grid, c.grid);
        // The network root's sheet carries the network summary.
        const QStringList built =
            root ? QStringList{QStringLiteral("new CSheetHMCalc with summary"), QStringLiteral("new CSSheetHMSumm"),
                               QStringLiteral("Init CSSheetHMSumm into CSheetHMCalc")}
                 : QStringList{QStringLiteral("new CSheetHMCalc")};
        // Looks at the first entries of the log alone, which show how the grid was set up. The
        // steps that follow are the subject of the next test.
        EXPECT_EQ(m_Libraries.asked.mid(0, built.size()), built) << c.item;
        EXPECT_EQ(m_Libraries.written.back().path, path);
    }
}

// The grid is made and handed to the progress dialog either way; whether it is prepared and
// written depends on how that dialog ends. An interrupted run must not leave a half-filled
// workbook.
TEST_F(ProjectExportTest, ARecursiveExportIsWrittenOnlyWhenTheProgressCompletes)
{
    CDS_HydroMod* m1 = AddModule(Table("PIPING_TAB"), "HM_M1", "M1", 1, true, 0.001);
    AddModule(m1, "HM_S1", "S1", 1, true, 0.001);
    Show();
    struct Case {
        bool completes;
        QStringList asked;
    };
    const Case cases[] = {
        {false, {QStringLiteral("new CSheetHMCalc"), QStringLiteral("progress")}},
        {true,
         {QStringLiteral("new CSheetHMCalc"), QStringLiteral("progress"), QStringLiteral("PrepareSpansForExport"),
          QStringLiteral("write CSheetHMCalc")}},
    };
    for (const Case& c : cases) {
        m_Libraries.asked.clear();
        m_Libraries.completes = c.completes;
        CFileDialogScript script({ProjectFolder() + QStringLiteral("m1.xlsx")});
        Run("M1", 9838);
        EXPECT_EQ(m_Libraries.asked, c.asked) << c.completes;
    }
    // Two runs, one workbook: the interrupted run added nothing to the list.
    ASSERT_EQ(m_Libraries.written.size(), 1u);
    // The rows the worker selected are unselected before writing.
    EXPECT_EQ(m_Libraries.written.front().selectedRows, 0);
}

// These two exports do not go through the sheet libraries. The tab passes a command on to the view
// that shows the data: 9839 on a log reaches view 8 as 9052, and 9840 on the data list reaches
// view 7 as 9111.
TEST_F(ProjectExportTest, ChartAndDataListExportsAreTheirViewsOwnCommands)
{
    AddPlain(Table("LOGDATA_TAB"), "LD_1");
    Show();
    Run("Log LD_1", 9839);
    Run("Data list", 9840);
    EXPECT_EQ(m_Views[8]->commands, QList<quintptr>{9052});
    EXPECT_EQ(m_Views[7]->commands, QList<quintptr>{9111});
}

// Without the project view and the export libraries.
class ProjectExportBareTest : public ProjectMenuTest {};

// Each command must answer with a single message that carries its own menu name, and must do so
// before it touches anything. The return value is still true, since the command was recognised and
// dealt with.
TEST_F(ProjectExportBareTest, WithoutTheLibrariesTheCommandsSayTheyAreNotAvailable)
{
    CDS_HydroMod* m1 = AddModule(Table("PIPING_TAB"), "HM_M1", "M1", 1, true, 0.001);
    AddModule(m1, "HM_S1", "S1", 1, true, 0.001);
    Show();
    struct Case {
        const char* item;
        int command;
        QString text;
    };
    const Case cases[] = {
        {"M1", 9834, QStringLiteral("The function 'Print' is not available in this version of Tarvello.")},
        {"M1", 9835, QStringLiteral("The function 'Print recursive' is not available in this version of Tarvello.")},
        {"M1", 9836, QStringLiteral("The function 'Export' is not available in this version of Tarvello.")},
        {"Quick Measurements", 9837, QStringLiteral("The function 'Export' is not available in this version of Tarvello.")},
        {"M1", 9838, QStringLiteral("The function 'Export recursive' is not available in this version of Tarvello.")},
    };
    for (const Case& c : cases) {
        // M1 is copied first so that a command that clears the clipboard too early would be
        // noticed. The item of the case is selected afterwards, because the copy needed the
        // selection on M1.
        Click(Item("M1"));
        Tab()->Copy();
        m_Boxes.clear();
        CFileDialogScript script({ProjectFolder() + QStringLiteral("never.xlsx")});
        Click(Item(c.item));
        EXPECT_TRUE(Tab()->OnMenuCommand(c.command));
        ASSERT_EQ(m_Boxes.size(), 1u) << c.command;
        EXPECT_EQ(m_Boxes.front().id, 23865);
        EXPECT_EQ(m_Boxes.front().text, c.text);
        // Nothing else: no file asked for, the clipboard kept.
        EXPECT_TRUE(script.shown.empty()) << c.command;
        EXPECT_EQ(m_Project.CountClipboardHM(), 1) << c.command;
    }
}

} // namespace
