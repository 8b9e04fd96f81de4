// The project print view: what a selection lists, the page lists of the sheet kinds, the job's
// sheets, and the pages as they reach a PDF.

#include "projprint_support.h"

#include "app/mainframe.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "reports/views/sheetlogdata.h"
#include "ui/ctrlmessages.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Kind = CRViewProj::EPrintKind;

// Fixture for choosing what the project view prints and comparing its page list with the PDF. Most
// tests choose with a call whose last argument is false, then call again with true to print that
// choice; PrintModule does both at once. Either way control reaches the view's FilePrint, which
// runs the job on PrintTo, or only counts the command when PrintTo is null. The page list can
// still be read after the job, so list and PDF are compared once printing is over.
class ProjPrintViewTest : public ProjPrintTest {
protected:
    void SetUp() override
    {
        ProjPrintTest::SetUp();
        // Off by default, so page lists hold the pages of the chosen kind alone; tests of the
        // information page switch it on themselves.
        SetInfoPage(false);
        // The view only borrows the printer. A test that wants the selection without a job sets
        // this back to null.
        m_View.PrintTo = &m_Pdf.Printer();
    }
    // A module holding the circuits named, at positions 1, 2, ...
    CDS_HydroMod* ModuleWithCircuits(CTable* parent, const QString& name, int pos, int circuits)
    {
        // For example "Attic" with two circuits gives "Attic.1" at position 1 and "Attic.2" at
        // position 2, both added as circuits and not as modules.
        CDS_HydroMod* hm = Add(parent, name, pos);
        for (int i = 1; i <= circuits; ++i)
            Add(hm, name + QStringLiteral(".%1").arg(i), i, false);
        return hm;
    }
    // The PDF's pages as pdftotext separates them.
    QStringList PdfPages() const
    {
        // pdftotext ends each page with a form feed, the last one included, so two pages split
        // into three parts; the blank tail is dropped to make the list size equal the page count.
        QStringList pages = m_Pdf.Text().split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    // The items keyed 0, 1, ... in their order.
    static void ListOf(CRankList& list, std::initializer_list<CData*> items)
    {
        // Rising keys keep the items in the order the test wrote them.
        int key = 0;
        for (CData* item : items)
            list.Add(QString(), key++, item, true, false);
    }

    // Successive jobs in a test write to the same file, so what is read back belongs to the latest
    // job.
    PdfPrinter m_Pdf;
};

// Children are added out of order on purpose, so the expected list can only come from their
// positions. Under Root these are A at 1, the circuit Plain at 2 and C at 3; C's children follow C
// directly, and neither Plain nor the module below it appears.
TEST_F(ProjPrintViewTest, RecursiveSelectionIsPreOrderByPositionAndSkipsCircuitSubtrees)
{
    CDS_HydroMod* root = Add(nullptr, QStringLiteral("Root"), 1);
    CDS_HydroMod* c = Add(root, QStringLiteral("C"), 3);
    Add(c, QStringLiteral("C2"), 2);
    Add(c, QStringLiteral("C1"), 1);
    CDS_HydroMod* circuit = Add(root, QStringLiteral("Plain"), 2, false);
    Add(circuit, QStringLiteral("UnderPlain"), 1);
    Add(root, QStringLiteral("A"), 1);
    // Only the selection matters here: FilePrint counts the command and prints nothing.
    m_View.PrintTo = nullptr;

    m_View.PrintModule(root, true);
    EXPECT_EQ(Names(m_View.GetModuleList()), (QStringList{"Root", "A", "C", "C1", "C2"}));
    EXPECT_EQ(m_View.GetPrintKind(), Kind::ModulePages);
    EXPECT_EQ(m_View.PrintCommands, 1);
    // From the network table: every top module's subtree, the table itself not listed.
    m_View.PrintModule(m_pPiping, true);
    EXPECT_EQ(Names(m_View.GetModuleList()), (QStringList{"Root", "A", "C", "C1", "C2"}));
}

// A single selection takes the object itself or nothing. Root is listed without its child Sub,
// while a circuit, the network table and null each give an empty list.
TEST_F(ProjPrintViewTest, SingleSelectionListsOnlyAModuleHoldingCircuits)
{
    CDS_HydroMod* root = Add(nullptr, QStringLiteral("Root"), 1);
    Add(root, QStringLiteral("Sub"), 1);
    CDS_HydroMod* circuit = Add(root, QStringLiteral("Plain"), 2, false);
    m_View.PrintTo = nullptr;
    const struct {
        CData* object;
        QStringList listed;
    } cases[] = {{root, {"Root"}}, {circuit, {}}, {m_pPiping, {}}, {nullptr, {}}};
    for (const auto& c : cases) {
        m_View.PrintModule(c.object, false);
        EXPECT_EQ(Names(m_View.GetModuleList()), c.listed);
        // The flag stays off although the kind reads ModulePages: that kind is also the answer
        // when no choice is flagged.
        EXPECT_FALSE(m_View.IsModulePagesFlag());
        EXPECT_EQ(m_View.GetPrintKind(), Kind::ModulePages);
    }
    // The print command goes out for all four cases, also the three with nothing to list.
    EXPECT_EQ(m_View.PrintCommands, 4);
}

// Each case names a choice, the kind it must lead to and how many modules stay listed. Choices
// that work without a module list must empty the one set before.
TEST_F(ProjPrintViewTest, EachChoiceClearsTheOthersAndTheKindFollowsTheFixedOrder)
{
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Root"), 1);
    CRankList list;
    ListOf(list, {hm});
    const struct {
        std::function<void()> choose;
        Kind kind;
        int listed;
    } cases[] = {
        {[&] { m_View.SetModulePages(&list, false); }, Kind::ModulePages, 1},
        {[&] { m_View.SetModulePages(&list, false); m_View.SetCircuitPages(); }, Kind::CircuitPages, 1},
        {[&] { m_View.SetNetworkTree(nullptr, false, true); }, Kind::NetworkTree, 0},
        {[&] { m_View.SetSelectedProducts(false); }, Kind::SelectedProducts, 0},
        {[&] { m_View.SetLoggedDataSummary(false); }, Kind::LoggedDataSummary, 0},
        {[&] { m_View.SetLoggedData(false); }, Kind::LoggedData, 0},
        {[&] { m_View.SetQuickMeasurements(&list, false); }, Kind::QuickMeasurements, 1},
    };
    for (const auto& c : cases) {
        // Every case starts from a full selection, with a module listed and circuit pages on, so
        // anything a choice fails to clear shows up in the kind, the list or the flag.
        m_View.SetModulePages(&list, false);
        m_View.SetCircuitPages();
        c.choose();
        EXPECT_EQ(m_View.GetPrintKind(), c.kind);
        EXPECT_EQ(int(m_View.GetModuleList().size()), c.listed);
        // Circuit pages are a refinement of module pages, so the flag is on for both kinds.
        EXPECT_EQ(m_View.IsModulePagesFlag(), c.kind == Kind::ModulePages || c.kind == Kind::CircuitPages);
    }
    // Print now keeps the selection as it is and only prints.
    m_View.PrintTo = nullptr;
    // The loop ended on quick measurements. Calling another kind's setter with true must not
    // switch to that kind; it prints what is already chosen.
    m_View.SetSelectedProducts(true);
    EXPECT_EQ(m_View.GetPrintKind(), Kind::QuickMeasurements);
    // A count of 1 also shows that none of the choices made in the loop started a print.
    EXPECT_EQ(m_View.PrintCommands, 1);
}

TEST_F(ProjPrintViewTest, RecursivePrintGivesEachModuleItsPagesAfterTheProjectInformationPage)
{
    SetProjectName(QStringLiteral("Harbour works"));
    SetInfoPage(true);
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    ModuleWithCircuits(root, QStringLiteral("West wing"), 2, 2);
    ModuleWithCircuits(root, QStringLiteral("East wing"), 1, 2);

    m_View.PrintModule(root, true);
    const QStringList pages = PdfPages();
    // List and PDF must match one to one, because the loop below uses the same index for both.
    ASSERT_EQ(pages.size(), m_View.GetPages().size()) << qPrintable(PageList().join(u' '));
    // No module, sheet 0, subpage 0: this is how the project information page appears in the list.
    EXPECT_EQ(PageList().value(0), QStringLiteral("-:0:0"));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Project: Harbour works"))) << qPrintable(pages[0]);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Module description")));
    // Each module's pages in the order collected, each page with its information block.
    QStringList order;
    // Starts at 1 to pass over the information page, whose pHM is null.
    for (int i = 1; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Module description:"))) << "page " << i + 1;
        const QString name = m_View.GetPages()[i].pHM->GetHMName();
        EXPECT_TRUE(pages[i].contains(name)) << "page " << i + 1;
        // A name is added only when it differs from the one before, so a module whose pages were
        // split by another's would appear twice and fail the comparison.
        if (order.isEmpty() || order.last() != name)
            order << name;
    }
    // East wing comes before West wing by position, 1 against 2, although it was created later.
    EXPECT_EQ(order, (QStringList{"Boiler room", "East wing", "West wing"}));
}

// Calculation mode is already on, set by the base fixture.
TEST_F(ProjPrintViewTest, ModulePagesInCalculationModePrintDistributionAndCircuitsOnly)
{
    CDS_HydroMod* hm = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 3);
    m_View.PrintModule(hm, false);
    EXPECT_EQ(SheetsOf(hm), (QList<int>{CSheetHMCalc::SheetDistribution, CSheetHMCalc::SheetCircuits}))
        << qPrintable(PageList().join(u' '));
    // The page list outlives the job, so it can still be compared with the finished PDF.
    EXPECT_EQ(m_Pdf.Pages(), int(m_View.GetPages().size()));
    // The print grid lives for the job only.
    EXPECT_EQ(m_View.GetPrintGrid(), nullptr);
}

TEST_F(ProjPrintViewTest, ModulePagesOutsideCalculationModeAddTheFifthSheetOfABalancedModule)
{
    // The base fixture switches calculation mode on, so it has to be switched off before the job
    // builds its pages.
    m_Project.SetHMCalcMode(false);
    CDS_HydroMod* balanced = ModuleWithCircuits(nullptr, QStringLiteral("Balanced"), 1, 2);
    // This measured state is the one difference between the two modules that matters here; it
    // brings in the diagnostic sheet.
    balanced->CreateMeasData()->m_eBalanced = CDS_HydroMod::CMeasData::ekelbmKelBalPlus;
    CDS_HydroMod* plain = ModuleWithCircuits(nullptr, QStringLiteral("Plain"), 2, 2);
    CRankList list;
    ListOf(list, {balanced, plain});
    m_View.SetModulePages(&list, false);
    // With true the list argument is not taken as a new selection: null leaves the two modules
    // chosen above in place.
    m_View.SetModulePages(nullptr, true);
    EXPECT_EQ(SheetsOf(balanced), (QList<int>{CSheetHMCalc::SheetMeasurements, CSheetHMCalc::SheetDiagnostic}))
        << qPrintable(PageList().join(u' '));
    EXPECT_EQ(SheetsOf(plain), (QList<int>{CSheetHMCalc::SheetMeasurements}));
}

TEST_F(ProjPrintViewTest, EveryPreviewPassPrintsTheSamePages)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    ModuleWithCircuits(root, QStringLiteral("East wing"), 1, 2);
    // PrintModule then only makes the selection, and the test drives the preview itself.
    m_View.PrintTo = nullptr;
    m_View.PrintModule(root, true);
    CPrintInfo info;
    info.m_pPrinter = &m_Pdf.Printer();
    info.m_bPreview = true;
    // Called once, ahead of both passes; each pass must be able to set up again what the previous
    // one released.
    ASSERT_TRUE(m_View.OnPreparePrinting(&info));
    QPainter dc(&m_Pdf.Printer());
    const int first = CPrintJob(&m_View).RunPreviewPass(&dc, &info);
    // Kept as text, so the list after the second pass can be compared with it.
    const QStringList pages = PageList();
    // The preview repaints: a second pass after the first ended the job's grid.
    EXPECT_EQ(CPrintJob(&m_View).RunPreviewPass(&dc, &info), first);
    EXPECT_EQ(PageList(), pages);
    EXPECT_EQ(first, int(pages.size()));
    // In calculation mode each module prints its distribution and its circuits sheet, so two
    // modules give at least 2 * 2 = 4 pages; a long sheet could add more.
    EXPECT_GE(first, 4) << "two sheets of two modules";
}

TEST_F(ProjPrintViewTest, CircuitPagesPrintOnePageAModuleHoweverLongItsSheet)
{
    // Registers itself on construction and withdraws on destruction, so it has to live for as long
    // as jobs are run.
    StandInPrintSheets sheets;
    sheets.CircuitRows = 400;
    SetInfoPage(true);
    CDS_HydroMod* first = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    CDS_HydroMod* second = ModuleWithCircuits(nullptr, QStringLiteral("Attic"), 2, 1);
    CRankList list;
    ListOf(list, {first, second});
    m_View.SetModulePages(&list, false);
    // Must follow SetModulePages: a new module selection clears the circuit choice and would give
    // ordinary module pages.
    m_View.SetCircuitPages();
    m_View.SetModulePages(nullptr, true);
    // Here the information page is listed as sheet 1, subpage 1, unlike the 0:0 it has with module
    // pages. Each module has a single entry in spite of its 400 rows.
    EXPECT_EQ(PageList(), (QStringList{"-:1:1", "Boiler room:1:1", "Attic:1:1"}));
    const QStringList pages = PdfPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Boiler room 1"))) << qPrintable(pages[1]);
    // The sheet scaled to fit its one page: its last row there too, nothing of the next module.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Boiler room 400")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Attic")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Attic 1")));
    // The sheet belongs to the job and is gone when the job ends.
    EXPECT_EQ(m_View.GetCircuitSheet(), nullptr);
}

TEST_F(ProjPrintViewTest, ProductPagesSwitchedOffOrEmptyAreSkippedTheOthersInOrder)
{
    StandInProductContainer container;
    // Product page number and the printed pages it yields. Numbers left out count as empty, so
    // they are skipped even though their part is switched on below.
    container.PageCounts = {{5, 1}, {0, 1}, {3, 2}, {13, 1}};
    // Only product page 5 is switched off. It does have content, so its absence from the output
    // comes from this setting.
    for (int p = 0; p < ISelProdPrintContainer::kPageCount; ++p)
        m_pPageSetup->m_arParts[p] = p == 5 ? 0 : 1;
    SetInfoPage(true);
    m_View.SetSelectedProducts(false);
    m_View.SetSelectedProducts(true);
    // Product page 3 yields two printed pages and so has subpages 1 and 2; the others have one
    // each.
    EXPECT_EQ(PageList(), (QStringList{"-:0:0", "-:0:1", "-:3:1", "-:3:2", "-:13:1"}));
    // Layout happens once for each product page, not for each printed one: 3 is there a single
    // time.
    EXPECT_EQ(container.LaidOut, (std::vector<int>{0, 3, 13}));
    const QStringList pages = PdfPages();
    ASSERT_EQ(pages.size(), 5);
    // Index 2 is the first page of product page 3, after the information page and product page 0;
    // the closing 1 is the row number.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Product page 3 1"))) << qPrintable(pages[2]);
    EXPECT_FALSE(m_Pdf.Text().contains(QStringLiteral("Product page 5")));
}

TEST_F(ProjPrintViewTest, ProductContainerThatCannotFillLeavesTheProjectInformationPageAlone)
{
    StandInProductContainer container;
    container.PageCounts = {{0, 2}};
    // The container still reports two pages for product page 0, so the refusal to fill must be
    // what keeps them out.
    container.Fills = false;
    SetInfoPage(true);
    m_View.SetSelectedProducts(false);
    m_View.SetSelectedProducts(true);
    EXPECT_EQ(PageList(), (QStringList{"-:0:0"}));
    EXPECT_EQ(m_Pdf.Pages(), 1);
}

TEST_F(ProjPrintViewTest, SummaryJobsReCreateTheirSheetTheQuickMeasurementSheetStaysToTheNextJob)
{
    StandInPrintSheets sheets;
    // Runs a job and returns a guarded pointer to the sheet it used. QPointer turns null when the
    // sheet is destroyed, so the caller can tell whether the sheet outlived its job without
    // touching freed memory.
    const auto job = [this](const std::function<void()>& choose) {
        QPointer<CSSheet> during;
        // Read right after the job's begin, when the sheet exists; once the job is over the
        // summary sheet can no longer be asked for.
        m_View.AfterBegin = [&] {
            during = m_View.GetPrintKind() == Kind::LoggedDataSummary ? static_cast<CSSheet*>(m_View.GetSummarySheet())
                                                                       : m_View.GetQuickMeasSheet();
        };
        choose();
        // The hook refers to a local of this lambda, so it must be removed before returning.
        m_View.AfterBegin = nullptr;
        return during;
    };
    const QPointer<CSSheet> first = job([this] {
        m_View.SetLoggedDataSummary(false);
        m_View.SetLoggedDataSummary(true);
    });
    EXPECT_TRUE(first.isNull()) << "destroyed with its job";
    EXPECT_EQ(m_View.GetSummarySheet(), nullptr);
    // No new choice is made: the summary selection from the first job is still in force and gets a
    // sheet of its own.
    const QPointer<CSSheet> second = job([this] { m_View.SetLoggedDataSummary(true); });
    EXPECT_TRUE(second.isNull());

    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Boiler room"), 1);
    CRankList list;
    ListOf(list, {hm});
    const auto quick = [&] { m_View.SetQuickMeasurements(&list, false); m_View.SetQuickMeasurements(nullptr, true); };
    const QPointer<CSSheet> kept = job(quick);
    ASSERT_FALSE(kept.isNull());
    // The very sheet used in the job, still owned by the view after it.
    EXPECT_EQ(m_View.GetQuickMeasSheet(), kept.data());
    // Its columns widened to the page: the width as the 900-unit design at 130 %.
    EXPECT_GT(sheets.FittedWidth, 900);
    const QPointer<CSSheet> next = job(quick);
    EXPECT_TRUE(kept.isNull()) << "replaced by the next job";
    EXPECT_FALSE(next.isNull());
}

TEST_F(ProjPrintViewTest, LoggedDataAndQuickMeasurementJobsNeverStartWithTheProjectInformationPage)
{
    StandInPrintSheets sheets;
    SetInfoPage(true);
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Boiler room"), 1);
    CRankList list;
    ListOf(list, {hm});
    m_View.SetLoggedData(false);
    m_View.SetLoggedData(true);
    // The information page is switched on, yet the list starts directly with sheet 1, subpage 1,
    // which belongs to the record itself.
    EXPECT_EQ(PageList(), (QStringList{"-:1:1"}));
    EXPECT_TRUE(m_Pdf.Text().contains(QStringLiteral("record 5")));
    m_View.SetQuickMeasurements(&list, false);
    m_View.SetQuickMeasurements(nullptr, true);
    EXPECT_EQ(PageList(), (QStringList{"-:1:1"}));
    EXPECT_EQ(m_Pdf.Pages(), 1);
}

TEST_F(ProjPrintViewTest, NewDocumentMakesTheNextJobUseTheNewProjectsPageSetupAtScale100)
{
    CKelDatastruct other;
    ASSERT_TRUE(other.Init());
    auto* setup = dynamic_cast<CDB_PageSetup*>(other.Get(QStringLiteral("PARAM_PAGESETUP")).MP);
    ASSERT_NE(setup, nullptr);
    setup->SetInfoShown(6, true);
    // Not 100, so the check below shows that the message resets it.
    m_View.m_iScale = 250;
    // The new project is installed only while the message is sent. The view must bind to it then
    // and keep it after the old one is back.
    SetProjectDatabase(&other);
    SendWindowMessage(&m_View, WM_USER_NEWDOCUMENT);
    SetProjectDatabase(&m_Project);
    EXPECT_EQ(m_View.GetPageSetup(), setup);
    EXPECT_EQ(m_View.m_iScale, 100);
    // This project's page setup has no information page; the new one has.
    CRankList none;
    // An empty selection leaves the information page as the sole page possible, so one page in the
    // PDF proves whose page setup was used.
    m_View.SetModulePages(&none, false);
    m_View.SetModulePages(nullptr, true);
    EXPECT_EQ(PageList(), (QStringList{"-:0:0"}));
    EXPECT_EQ(m_Pdf.Pages(), 1);
}

// A job that has nothing to print must neither create a file nor ask the user anything, whatever
// the reason for the empty page list.
TEST_F(ProjPrintViewTest, JobWithoutAnyPageEndsAtOnceWithoutOutputOrMessage)
{
    CDS_HydroMod* circuit = Add(nullptr, QStringLiteral("Plain"), 1, false);
    // Registered so that the circuit pages case is empty for want of modules and not because its
    // sheet cannot be made.
    StandInPrintSheets sheets;
    const struct {
        const char* what;
        std::function<void()> choose;
    } cases[] = {
        {"a circuit alone", [&] { m_View.PrintModule(circuit, false); }},
        {"no module as circuit pages", [&] {
             CRankList none;
             m_View.SetModulePages(&none, false);
             m_View.SetCircuitPages();
             m_View.SetModulePages(nullptr, true);
         }},
        {"a list of no network module", [&] {
             CRankList other;
             // The page setup is a project object but not a network module, so the list has an
             // item and still gives no page.
             ListOf(other, {m_pPageSetup});
             m_View.SetModulePages(&other, false);
             m_View.SetModulePages(nullptr, true);
         }},
        {"the network tree of an empty table", [&] {
             m_View.SetNetworkTree(dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP), true, false);
         }},
        {"selected products without their container", [&] {
             // Even with the information page on, a missing container means no output, unlike a
             // container that is there but cannot fill. This case stays last because the page
             // remains on, and an empty module list would then print it.
             SetInfoPage(true);
             m_View.SetSelectedProducts(false);
             m_View.SetSelectedProducts(true);
         }},
    };
    for (const auto& c : cases) {
        c.choose();
        EXPECT_FALSE(QFile::exists(m_Pdf.Path())) << c.what;
        EXPECT_TRUE(m_Services.Asked.empty()) << c.what;
    }
}

// Unlike a job that merely has no pages, one whose sheet cannot be made reports the failure,
// though only as text in the main frame.
TEST_F(ProjPrintViewTest, KindWhoseSheetCannotBeMadeEndsWithoutOutputAndSaysSoOnTheStatusBar)
{
    CMainFrame frame;
    // No sheets registered: the circuit sheet cannot be made (the logged-data and
    // quick-measurement sheets are the library's own).
    CDS_HydroMod* hm = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    CRankList list;
    ListOf(list, {hm});
    const std::function<void()> jobs[] = {
        [&] { m_View.SetModulePages(&list, false); m_View.SetCircuitPages(); m_View.SetModulePages(nullptr, true); },
    };
    for (const auto& job : jobs) {
        // Cleared before each job, so the text found afterwards was set by that job.
        frame.SetPromptText(QString());
        job();
        EXPECT_FALSE(QFile::exists(m_Pdf.Path()));
        EXPECT_TRUE(m_View.GetPages().isEmpty());
        EXPECT_EQ(frame.GetPromptText(), QStringLiteral("Command failed."));
    }
}

TEST_F(ProjPrintViewTest, ALoggedDataRecordPrintsAsItsListWithoutTheMarginColumn)
{
    CFixtureChartLog log(1, 3, 10);
    log.FillAll(1);
    // The record has to be known before the job starts, since the sheet is filled from it.
    m_View.SetLoggedDataRecord(&log);
    bool listed = false, marginHidden = false;
    m_View.AfterBegin = [&] {
        // The cast tells the library's list sheet from a plain grid. The results go into flags
        // because the sheet is looked at only while the job is running.
        auto* sheet = dynamic_cast<CSSheetLogData*>(m_View.GetLoggedDataSheet());
        listed = sheet != nullptr;
        marginHidden = sheet && SSIsColHidden(sheet, 1);
    };
    m_View.SetLoggedData(false);
    m_View.SetLoggedData(true);
    // The hook holds references to this test's locals, so it is taken off as soon as the job is
    // done.
    m_View.AfterBegin = nullptr;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(marginHidden);
    const QString text = m_Pdf.Text();
    for (const char* shown : {"Log 7: Data list", "10 sec.", "Index", "Flow"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
}

// Checks the page twice: its words through the text of the PDF, then its layout by rendering the
// page and looking for ink and colour where each part belongs.
TEST_F(ProjPrintViewTest, RenderedModulePageShowsHeaderInformationLineBandAndGrid)
{
    // Only the first page is looked at, and it has to carry the text set on the next line.
    m_pPageSetup->SetFirstPageDifferent(false);
    m_pPageSetup->SetText(1, QStringLiteral("Heating plant, level 2"));
    m_pPageSetup->SetInfoShown(0, true);
    m_pPageSetup->SetInfoShown(3, true);
    SetProjectName(QStringLiteral("School"));
    CDS_HydroMod* hm = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 4);
    m_View.PrintModule(hm, false);
    // Runs of spaces and line breaks become single spaces, so the layout of columns cannot split
    // the phrases searched for.
    const QString text = PdfPages().value(0).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Heating plant, level 2"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Project: School")));
    // The grid's "Distribution" sheet with its column heads.
    EXPECT_TRUE(text.contains(QStringLiteral("Distribution")) && text.contains(QStringLiteral("Dp available")))
        << qPrintable(text);

    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess tool;
    // Renders page 1 alone; with -singlefile the image is named prefix.png, without a page number.
    tool.start(QStringLiteral("pdftoppm"),
               {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", m_Pdf.Path(), prefix});
    ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
    const QImage page(prefix + QStringLiteral(".png"));
    // A4 at 300 dots an inch, give or take the rounding of the page's height.
    ASSERT_EQ(page.width(), 2480);
    const int w = page.width();
    // Header and information line in the top tenth, the band in the orange of the set, the grid
    // below the block.
    EXPECT_GT(InkIn(page, QRect(0, 0, w, page.height() / 10)), 2000);
    int orange = 0;
    // Looks at the top third only, taking every second pixel of a row, so the 2000 demanded below
    // stand for about 4000 on the page.
    for (int y = 0; y < page.height() / 3; ++y)
        for (int x = 0; x < w; x += 2) {
            const QColor c = page.pixelColor(x, y);
            // Strong red, medium green and little blue: this leaves out white paper, black text
            // and grey lines.
            if (c.red() > 200 && c.green() > 80 && c.green() < 200 && c.blue() < 80)
                ++orange;
        }
    EXPECT_GT(orange, 2000) << "name band";
    // The middle third of the page, below the header block, so its ink comes from the table.
    EXPECT_GT(InkIn(page, QRect(0, page.height() / 3, w, page.height() / 3)), 5000) << "grid";
}

} // namespace

namespace {

// A module page's table too wide for A4 portrait keeps its texts at the size of the printout's
// smallest body text (8 points, against the 11 points of the information block above it) and
// goes on over the pages that follow: every circuit and its long description are printed at that
// size.
TEST_F(ProjPrintViewTest, ATableTooWideForThePageGoesOnOverMorePagesAtTheBodySize)
{
    // The name has no spaces, so each circuit's name, such as the one ending in ".1", stays one
    // word in pdftotext's output.
    CDS_HydroMod* hm = ModuleWithCircuits(nullptr, QStringLiteral("AirHeaterOfTheNorthWingGroundFloor"), 1, 3);
    QStringList names;
    for (CHydroModBase* child : ModuleChildren(hm)) {
        auto* circuit = dynamic_cast<CDS_HydroMod*>(child);
        ASSERT_TRUE(circuit);
        names << circuit->GetHMName();
        // 8 + 70 = 78 characters without a space: the description cannot be broken between words
        // and makes the table too wide for the page.
        circuit->SetDescription(QStringLiteral("Frontend") + QString(70, u'x'));
    }
    m_View.PrintModule(hm, false);
    // In calculation mode the module has two sheets; if each fitted its page there would be
    // exactly 2 pages, so a third shows that one went on.
    EXPECT_GT(m_Pdf.Pages(), 2) << "a sheet wider than the page takes more than a page";

    // pdftotext's word boxes: each word's height in points.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_Pdf.Path(), QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000) && tool.exitCode() == 0);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    // Groups 2 and 4 are the top and bottom of the word's box and group 5 is its text; the
    // horizontal edges are captured but not used.
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                        "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::map<QString, double> smallest; // the smallest height each word is printed at
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
        // emplace leaves an existing entry alone and reports it through fresh, in which case the
        // smaller of the two heights is kept. One shrunken copy of a word is thus enough to fail.
        auto [at, fresh] = smallest.emplace(m.captured(5), height);
        if (!fresh)
            at->second = std::min(at->second, height);
    }
    ASSERT_TRUE(smallest.count(QStringLiteral("description:"))) << "the information block";
    // The information block is printed at 11 points, so its box height times 8/11 is what 8-point
    // text should measure. A box 11 high gives 8, and the 0.95 used below then allows down to 7.6.
    const double body = smallest[QStringLiteral("description:")] * 8.0 / 11.0;
    for (const QString& name : names) {
        ASSERT_TRUE(smallest.count(name)) << qPrintable(name);
        EXPECT_GE(smallest[name], 0.95 * body) << qPrintable(name);
    }
    // Found by its beginning, so the test does not depend on the whole long word coming back as
    // one piece.
    const auto description = std::find_if(smallest.begin(), smallest.end(),
                                          [](const auto& w) { return w.first.startsWith(QLatin1String("Frontend")); });
    ASSERT_NE(description, smallest.end());
    EXPECT_GE(description->second, 0.95 * body);
}

} // namespace
