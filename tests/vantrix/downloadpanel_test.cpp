// The download panel as a user meets it: the wizard connected to the emulated instrument, the
// trees ticked with clicks on their check boxes, Download pressed, the project and the start
// panel looked at afterwards.
#include "vantrixpanels_support.h"

#include "catalogue/pipe.h"
#include "network/components/pipes.h"
#include "network/hmxpipe.h"
#include "project/prjparams.h"
#include "project/projectfile.h"
#include "project/tablehm.h"
#include "project/waterchar.h"
#include "instruments/vantrix/link/instrumentfolders.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// Seconds since 1970, 14:00 in UTC. The data file counts its other times from here in whole hours,
// so the items of one file get distinct times unless twins are asked for.
constexpr qint32 kStart = 1236952800; // 13 March 2009, 14:00

// Most tests here take the same road: write files into the emulated instrument, open the download
// panel, tick rows, press Download, wait for the start panel, then compare the project, the
// summary and the boxes shown. Helpers that use ASSERT return void, and such an assertion leaves
// just the helper; callers that must stop with it wrap the call in ASSERT_NO_FATAL_FAILURE.
class DownloadPanelTest : public VantrixPanelsTest {
protected:
    // keldsx.vtr: a quick-measurement pair, a single one and two loggings (twins: both named
    // "Boiler room" and started at the same time, as two loggers of one visit).
    void WriteDataFile(const QString& path, bool twins = false)
    {
        // The tables have to exist before anything is added: the loops below fetch QUICKMEAS_TAB
        // and LOGGEDDATA_TAB by name and insert through the pointer without testing it.
        CKelDataStructX x;
        ASSERT_TRUE(x.CreateTables());
        // The first two rows share an id and differ in their flags, which makes them one pair; the
        // third has an id of its own. Three measurements thus show as two rows in the tree.
        const struct {
            const char* name;
            const char* id;
            qint32 flags;
        } rows[] = {{"QM supply", "QM-PAIR", 1}, {"QM return", "QM-PAIR", 2}, {"QM single", "QM-ONE", 4}};
        // One counter serves both loops. The quick measurements start 0, 1 and 2 hours after
        // kStart and leave it at 3, so the two loggings start 3 * 7200 s and 4 * 7200 s after
        // kStart, which is 6 and 8 hours.
        int i = 0;
        for (const auto& r : rows) {
            IDPTR ref;
            ASSERT_TRUE(x.CreateObject(ref, CDS_HydroModX::StaticClassName()));
            static_cast<CTable*>(x.Get(QStringLiteral("QUICKMEAS_TAB")).MP)->Insert(ref, true);
            auto* m = static_cast<CDS_HydroModX*>(ref.MP);
            m->SetHMName(QLatin1String(r.name));
            m->SetQMID(QLatin1String(r.id));
            // The three measurements refer to the same fluid record by this ID; a later test
            // checks that a record of this ID arrives in the project with them.
            m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
            m->GetMeasData(1)->m_MeasDate = kStart + 3600 * i++;
            m->GetMeasData(1)->m_QMFlags = r.flags;
        }
        for (const char* name : {"Boiler room", twins ? "Boiler room" : "Riser 2"}) {
            IDPTR ref;
            ASSERT_TRUE(x.CreateObject(ref, CDS_LogDataX::StaticClassName()));
            static_cast<CTable*>(x.Get(QStringLiteral("LOGGEDDATA_TAB")).MP)->Insert(ref, true);
            auto* log = static_cast<CDS_LogDataX*>(ref.MP);
            log->SetName(QLatin1String(name));
            ASSERT_TRUE(log->CreateChannels(1, 1));
            // With twins the counter is not read at all and both loggings get kStart, so neither
            // name nor start time can tell them apart.
            log->SetTimeBase(twins ? kStart : kStart + 7200 * i++, 60);
        }
        ASSERT_TRUE(Save(x, path));
    }
    // The plants North (plant01.vtr) and South (plant02.vtr), and entries the panel must not list.
    void WriteInstrument(const QString& northProject = QStringLiteral("OTHER-PROJECT"))
    {
        // Writes the exchange file without twins. A test that wants other contents in keldsx.vtr
        // has to replace the file after this call, or it would be overwritten.
        WriteDataFile(InstrumentFile(QStringLiteral("keldsx.vtr")));
        // This names plant files but creates none. A test that fetches North must put plant01.vtr
        // in place itself; without it the fetch fails, which one test relies on.
        ASSERT_TRUE(WriteMeta({{QStringLiteral("North"), QStringLiteral("plant01.vtr"), northProject},
                               {QStringLiteral("Exchange"), QStringLiteral("keldsx.vtr"), QStringLiteral("X")},
                               {QStringLiteral("Escape"), QStringLiteral("../../x.vtr"), QStringLiteral("X")},
                               {QStringLiteral("South"), QStringLiteral("plant02.vtr"), QStringLiteral("OTHER-PROJECT")}}));
    }
    // The wizard on the download panel with its trees filled.
    void OpenDownload(bool expectPlants = true)
    {
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_DOWNLOAD, CDlgWizVantrix::kDownloadPanel));
        // Pass false where no plants are to be expected, as offline; the wait would otherwise run
        // its full 15 seconds and fail.
        if (expectPlants) {
            ASSERT_TRUE(WaitUntil([&] { return Panel()->GetPlantsTree()->topLevelItemCount() > 0; }, 15000));
        }
        // This works for an empty or unreadable exchange file too, because the tree then still
        // gets two top-level rows, either placeholders or groups without children.
        ASSERT_TRUE(WaitUntil([&] { return Panel()->GetMeasurementsTree()->topLevelItemCount() > 0; }, 15000));
    }
    // The emulator started, the wizard connected to it and on the download panel.
    void StartAndOpenDownload(bool expectPlants = true)
    {
        // The order matters: the wizard connects to a running emulator, and the panel is opened
        // from the connected start panel. To open the panel a second time in the same wizard, call
        // OpenDownload alone.
        StartEmulator();
        Connect();
        OpenDownload(expectPlants);
    }
    CDlgPanelVantrixDownload* Panel() const
    {
        // Looked up afresh on each call, since the wizard's current panel changes as the test goes
        // on. The cast gives null while another panel is shown, so Meas() and Plants() may be
        // called just while the download panel is open.
        auto* entry = m_pWizard->GetCurrentEntry();
        return entry ? dynamic_cast<CDlgPanelVantrixDownload*>(entry->panel) : nullptr;
    }
    // The plant ticked and downloaded, the wizard back on its start panel.
    void DownloadPlant(const QString& plant)
    {
        // Expects the download panel open and the plant not yet ticked, because Tick toggles.
        // Boxes that come up on the way are answered from m_Answers, so set the answer before
        // calling this.
        Tick(Plants(), plant);
        ClickNext();
        ASSERT_TRUE(BackOnStart());
    }
    // A plant "North" of `project` in `x` (its tables made) and its one module, named `name`,
    // whose circuit pipe is one the user's pipe database lacks.
    CDS_HydroModX* PlantWithAnUnknownPipe(CKelDataStructX& x, const QString& project, const QString& name)
    {
        // Callers test the result for null, which reports a table or module that could not be
        // created. The module belongs to the data in `x`: change it while `x` is in scope and save
        // `x` afterwards.
        if (!x.CreateTables())
            return nullptr;
        auto* info = static_cast<CDS_PlantX*>(x.Get(QStringLiteral("PLANT_INFO")).MP);
        info->SetString(0, QStringLiteral("North"));
        info->SetString(2, project);
        IDPTR ref;
        if (!x.CreateObject(ref, CDS_HydroModX::StaticClassName()))
            return nullptr;
        static_cast<CTable*>(x.Get(QStringLiteral("PIPING_TAB")).MP)->Insert(ref, true);
        auto* m = static_cast<CDS_HydroModX*>(ref.MP);
        m->SetHMName(name);
        // Any ID that the user's pipe database lacks would do here; it is what brings up the
        // question 23366 during the import.
        m->GetOrCreatePipe(1)->SetPipeID(QStringLiteral("NO_SUCH_PIPE"));
        m->GetOrCreatePipe(1)->SetLength(5);
        return m;
    }
    QTreeWidget* Meas() const { return Panel()->GetMeasurementsTree(); }
    QTreeWidget* Plants() const { return Panel()->GetPlantsTree(); }
    void Tick(QTreeWidget* tree, const QString& text)
    {
        // Clicks the check box as a user would, so a second call on the same row takes the tick
        // away again. The row has to exist, otherwise the helper fails with the text it looked
        // for.
        QTreeWidgetItem* item = Find(tree, text);
        ASSERT_TRUE(item) << text.toStdString();
        ClickAt(tree, CheckBox(tree, item));
    }
    // A row that is not in the tree counts as not ticked, so a false result says nothing about
    // whether the row is listed.
    bool Ticked(QTreeWidget* tree, const QString& text) { return Find(tree, text) && Find(tree, text)->checkState(0) == Qt::Checked; }
    QString Summary() const { return StartText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS); }
    // The table's measurements (the logging table holds a table of its own too).
    int Count(const char* table)
    {
        const CDataIndex& children = Project().GetTable(QLatin1String(table))->GetChildren();
        int n = 0;
        // Each child adds 0 or 1, as the two casts are joined by a logical or. Children of other
        // types, such as a nested table, add 0.
        for (int i = 0; i < children.GetCount(); ++i)
            n += dynamic_cast<CDS_LogDataX*>(children.At(i)) || dynamic_cast<CDS_HydroModX*>(children.At(i));
        return n;
    }
};
} // namespace

// Covers what the panel lists and how ticks behave: plants exclude one another, measurements do
// not, and Download is shown just while something is ticked.
TEST_F(DownloadPanelTest, ListsThePlantsAndMeasurementsAndTicksAtMostOnePlant)
{
    WriteInstrument();
    StartAndOpenDownload();
    EXPECT_EQ(Panel()->GetDlgItem(CDlgWizard::IDC_INFO)->property("text").toString(), m_App->LoadLocalizedString(23187));
    EXPECT_EQ(m_pWizard->GetNextButton()->text(), m_App->LoadLocalizedString(23220));
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), m_App->LoadLocalizedString(23219));
    // Neither the exchange file itself nor a name that leaves the Data folder is listed.
    EXPECT_EQ(Roots(Plants()), (QStringList {"North", "South"}));
    EXPECT_EQ(Roots(Meas()), (QStringList {m_App->LoadLocalizedString(23212), m_App->LoadLocalizedString(23213)}));
    // The pair once, by its first member.
    EXPECT_EQ(Texts(Meas()->topLevelItem(0)), (QStringList {"QM supply", "QM single"}));
    EXPECT_EQ(Texts(Meas()->topLevelItem(1)), (QStringList {"Boiler room", "Riser 2"}));
    EXPECT_FALSE(NextShown());

    // North goes on, then South goes on and takes North's tick away, then South is clicked again
    // and goes off. Nothing is ticked after that, so the Download button has to disappear.
    Tick(Plants(), QStringLiteral("North"));
    EXPECT_TRUE(Ticked(Plants(), QStringLiteral("North")));
    EXPECT_TRUE(NextShown());
    Tick(Plants(), QStringLiteral("South"));
    EXPECT_FALSE(Ticked(Plants(), QStringLiteral("North")));
    EXPECT_TRUE(Ticked(Plants(), QStringLiteral("South")));
    auto* info = Panel()->GetDlgItem(CDlgPanelVantrixDownload::IDC_PLANTINFO);
    EXPECT_TRUE(info->property("plainText").toString().contains(m_App->LoadLocalizedString(23229).arg(1).arg(3)));
    Tick(Plants(), QStringLiteral("South"));
    EXPECT_FALSE(Ticked(Plants(), QStringLiteral("South")));
    EXPECT_FALSE(NextShown());

    // A group ticks and unticks all its children.
    Tick(Meas(), m_App->LoadLocalizedString(23213));
    EXPECT_TRUE(Ticked(Meas(), QStringLiteral("Boiler room")) && Ticked(Meas(), QStringLiteral("Riser 2")));
    EXPECT_TRUE(NextShown());
    Tick(Meas(), m_App->LoadLocalizedString(23213));
    EXPECT_FALSE(Ticked(Meas(), QStringLiteral("Boiler room")) || Ticked(Meas(), QStringLiteral("Riser 2")));
    EXPECT_FALSE(NextShown());
}

// Downloads twice in one wizard. The first run adds three quick measurements and one logging; the
// second brings the same logging again and must leave the count at one.
TEST_F(DownloadPanelTest, MeasurementsJoinTheProjectAndALoggingDownloadedTwiceIsReplaced)
{
    WriteInstrument();
    StartAndOpenDownload();
    Tick(Meas(), QStringLiteral("QM supply"));
    Tick(Meas(), QStringLiteral("QM single"));
    Tick(Meas(), QStringLiteral("Riser 2"));
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    // The pair counts as two.
    EXPECT_EQ(Summary(), QStringLiteral("%1\n%2\n%3").arg(m_App->LoadLocalizedString(23261), m_App->LoadLocalizedString(23262).arg(3),
                                                           m_App->LoadLocalizedString(23263).arg(1)));
    // Two from the pair plus the single one. The project keeps its loggings in LOGDATA_TAB,
    // whereas the exchange file has them in LOGGEDDATA_TAB, so the names in this test and in
    // WriteDataFile differ on purpose.
    EXPECT_EQ(Count("QUICKMEAS_TAB"), 3);
    EXPECT_EQ(Count("LOGDATA_TAB"), 1);
    EXPECT_TRUE(Project().Get(QStringLiteral("PARAM_HMXWC")).MP) << "the measurements' fluid joins the project";

    // The emulator and the connection are still up from the first run, so the panel is just opened
    // again.
    OpenDownload();
    Tick(Meas(), QStringLiteral("Riser 2"));
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    EXPECT_EQ(Count("LOGDATA_TAB"), 1);
    // The summary speaks of additions. A logging that takes the place of an earlier one is not an
    // addition, so the text stays empty.
    EXPECT_EQ(Summary(), QString()) << "nothing was added";
    EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
}

// Identical name and start must not make the import take the second twin for a repeat of the
// first, yet a later download has to recognise both as already there.
TEST_F(DownloadPanelTest, TwoLoggingsOfOneNameAndStartBothJoinAndADownloadAgainReplacesThem)
{
    WriteInstrument();
    // Comes after WriteInstrument, which has just written the same file without twins.
    WriteDataFile(InstrumentFile(QStringLiteral("keldsx.vtr")), true);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        if (time == 1)
            StartAndOpenDownload();
        else
            OpenDownload();
        ASSERT_EQ(Texts(Meas()->topLevelItem(1)), (QStringList {"Boiler room", "Boiler room"}));
        Tick(Meas(), m_App->LoadLocalizedString(23213));
        ClickNext();
        ASSERT_TRUE(BackOnStart());
        // Two after either pass. Treating the twins as one logging would give 1 in the first pass,
        // and failing to recognise them in the second would give 4.
        EXPECT_EQ(Count("LOGDATA_TAB"), 2);
        EXPECT_EQ(Summary(), time == 1 ? QStringLiteral("%1\n%2").arg(m_App->LoadLocalizedString(23261), m_App->LoadLocalizedString(23263).arg(2))
                                       : QString());
    }
}

// The instrument's plant carries the open project's unique ID and was exported from that project,
// so the import should find its modules by themselves and ask nothing.
TEST_F(DownloadPanelTest, APlantOfTheOpenProjectUpdatesItsModulesWithoutAQuestion)
{
    CDS_HydroMod* riser = Module("Riser", "DC_BV", true);
    ASSERT_TRUE(riser);
    Module("Radiator", "DC_BV", false, riser);
    riser->SetModuleStatus(4);
    static_cast<CDS_HydroMod*>(riser->GetChildren().At(0))->SetModuleStatus(4);
    // The unique ID passed here is what marks North as a plant of the open project; the default
    // argument would make it a plant of another one.
    WriteInstrument(Project().GetUniqueID());
    ASSERT_TRUE(ExportProject(InstrumentFile(QStringLiteral("plant01.vtr")), QStringLiteral("North")));
    // Keyed by module name and taken before the download, so comparing it afterwards shows an
    // added, lost or exchanged module.
    const auto before = ProjectModules();
    StartAndOpenDownload();
    ASSERT_NO_FATAL_FAILURE(DownloadPlant(QStringLiteral("North")));
    EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
    EXPECT_EQ(ProjectModules(), before) << "the same modules, none new";
    // Only the plant: no measurement lines.
    EXPECT_EQ(Summary(), m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23264).arg("North"));
    EXPECT_EQ(Ref(), QStringLiteral("North"));
}

// The same plant is downloaded twice, first with the question cancelled and then with it
// confirmed. Each pass builds both projects, the exported one and the open one, from the start.
TEST_F(DownloadPanelTest, APlantOfAnotherProjectAsksAndStartsANewProjectOnlyOnOK)
{
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        // Empties the project so that the exported plant holds just Riser and Radiator, and
        // nothing from the previous pass.
        ASSERT_TRUE(Project().Init());
        SetRef(QStringLiteral("Other"));
        CDS_HydroMod* riser = Module("Riser", "DC_BV", true);
        riser->SetModuleStatus(4);
        Module("Radiator", "DC_BV", false, riser)->SetModuleStatus(4);
        ASSERT_TRUE(ExportProject(InstrumentFile(QStringLiteral("plant01.vtr")), QStringLiteral("North")));
        // The open project is another one with a module of its own.
        ASSERT_TRUE(Project().Init());
        SetRef(QStringLiteral("Mine"));
        Module("Mine only", "DC_BV", true);
        // The default project ID is used, which is not that of the open project, and that
        // difference raises the question.
        WriteInstrument();
        m_Boxes.clear();
        // Answers are kept by message number. Message 23242 is the question whether to start a new
        // project for the plant.
        m_Answers[23242] = answer;
        StartAndOpenDownload();
        ASSERT_NO_FATAL_FAILURE(DownloadPlant(QStringLiteral("North")));
        ASSERT_EQ(BoxIds(), QList<int> {23242});
        EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("'Mine'")) && m_Boxes[0].text.contains(QStringLiteral("'North'")));
        const auto modules = ProjectModules();
        if (answer == IDCANCEL) {
            // After Cancel the project still has its one module, its reference and no summary, as
            // if nothing had been downloaded. After OK its own module is gone and the plant's two
            // are there.
            EXPECT_EQ(modules.size(), 1u);
            EXPECT_EQ(modules.count(QStringLiteral("Mine only")), 1u);
            EXPECT_EQ(Ref(), QStringLiteral("Mine"));
            EXPECT_EQ(Summary(), QString());
        } else {
            EXPECT_EQ(modules.count(QStringLiteral("Mine only")), 0u);
            EXPECT_EQ(modules.count(QStringLiteral("Riser")), 1u);
            EXPECT_EQ(modules.count(QStringLiteral("Radiator")), 1u);
            EXPECT_EQ(Ref(), QStringLiteral("North"));
            EXPECT_TRUE(Summary().endsWith(m_App->LoadLocalizedString(23264).arg("North")));
        }
        // The wizard goes before the emulator it is connected to. The next pass starts both again,
        // so no connection or tick carries over.
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}

// A plant that cannot be fetched and a measurement are chosen together: the failure is reported
// with message 26750 and must not stop the measurement's import.
TEST_F(DownloadPanelTest, APlantThatCannotBeFetchedIsToldAndTheMeasurementsStillCome)
{
    WriteInstrument();
    // plant01.vtr is missing on the instrument: the fetch fails.
    StartAndOpenDownload();
    Tick(Plants(), QStringLiteral("North"));
    Tick(Meas(), QStringLiteral("QM single"));
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    EXPECT_EQ(BoxIds(), QList<int> {26750});
    EXPECT_EQ(Summary(), m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23262).arg(1));
    // The project had no modules and the plant did not come, so there must still be none.
    EXPECT_TRUE(ProjectModules().empty());
}

// Runs without an emulator: the exchange file lies in the data folder on this computer, and the
// plant would come from a file dialog.
TEST_F(DownloadPanelTest, OfflineDownloadIsOfferedAtOnceAndACancelledFileDialogStillImportsTheMeasurements)
{
    // The environment belongs to the whole process, so the variable is removed at the end of the
    // test to keep it from reaching later ones.
    qputenv("TARVELLO_VANTRIX_PORTS", "");
    const QString data = GetInstrumentDataFolder();
    ASSERT_FALSE(data.isEmpty());
    WriteDataFile(QDir(data).filePath(QStringLiteral("keldsx.vtr")));
    ShowWizard();
    auto* offline = qobject_cast<QCheckBox*>(Start()->GetDlgItem(CDlgPanelVantrixStart::IDC_OFFLINE));
    // Clicks near the left edge, where the box is drawn. The default position is the middle of the
    // widget, which can lie beyond the label and then does not toggle it.
    QTest::mouseClick(offline, Qt::LeftButton, {}, QPoint(4, offline->height() / 2));
    ASSERT_TRUE(StartButton(CDlgPanelVantrixStart::IDC_DOWNLOAD)->isEnabled());
    OpenDownload(false);
    // Connected, Download waits for a tick. Offline it is there without one, since a plant can
    // still be chosen in the file dialog.
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(Plants()->topLevelItemCount(), 0);
    Tick(Meas(), m_App->LoadLocalizedString(23212));
    m_strChosenFile.clear(); // the file dialog is cancelled
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    // Ticking the group took both members of the pair and the single one. Cancelling the file
    // dialog gives up just the plant.
    EXPECT_EQ(Count("QUICKMEAS_TAB"), 3);
    EXPECT_EQ(Summary(), m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23262).arg(3));
    qunsetenv("TARVELLO_VANTRIX_PORTS");
}

TEST(VantrixPlantNames, OnlyPlainNamesNameAFile)
{
    // Besides path separators, two dots in a row and characters outside ASCII are refused. The
    // last two cases mark the length limit: 30 characters fail and 29 pass, and they also show
    // that no extension is required.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"plant01.vtr", true}, {"", false}, {"../../x.vtr", false}, {"a/b.vtr", false}, {"a\\b.vtr", false},
        {"x..vtr", false}, {"caf\xc3\xa9.vtr", false}, {"123456789012345678901234567890", false}, {"12345678901234567890123456789", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgPanelVantrixDownload::IsPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

// Cancelling the question about unknown pipes must drop the whole plant, not just the pipe: no
// module, no summary and the old reference.
TEST_F(DownloadPanelTest, UnknownUserPipesAskAndCancelLeavesTheProjectAsItWas)
{
    ASSERT_TRUE(GetUserPipeDatabase());
    // As a plant of the open project North does not raise the new-project question, which leaves
    // the pipe question as the one box to expect.
    WriteInstrument(Project().GetUniqueID());
    {
        // A plant of this project whose module names a pipe the user's pipe database lacks.
        CKelDataStructX x;
        ASSERT_TRUE(PlantWithAnUnknownPipe(x, Project().GetUniqueID(), QStringLiteral("Riser")));
        ASSERT_TRUE(Save(x, InstrumentFile(QStringLiteral("plant01.vtr"))));
    }
    m_Answers[23366] = IDCANCEL;
    StartAndOpenDownload();
    ASSERT_NO_FATAL_FAILURE(DownloadPlant(QStringLiteral("North")));
    ASSERT_EQ(BoxIds(), QList<int> {23366});
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("\"North\"")));
    EXPECT_TRUE(ProjectModules().empty());
    EXPECT_EQ(Summary(), QString());
    // The test sets no reference itself, so this is the one the project had at the start; taking
    // over the plant would have made it North.
    EXPECT_EQ(Ref(), QStringLiteral("Open project"));
}

// The line breaks after part of the plant has arrived. The incomplete file must not be imported,
// asked about or left on this computer.
TEST_F(DownloadPanelTest, ALineDroppedInTheMiddleOfThePlantIsToldAndOnlyTheMeasurementsCome)
{
    // A plant of another project, long enough for several blocks of the transfer.
    CDS_HydroMod* riser = Module("Riser", "DC_BV", true);
    ASSERT_TRUE(riser);
    riser->SetModuleStatus(4);
    // Forty circuits make the file large enough. The size check below demands more than 8192
    // bytes, so that one block cannot hold the whole plant.
    for (int i = 1; i <= 40; ++i)
        Module(QStringLiteral("Radiator %1").arg(i).toLatin1().constData(), "DC_BV", false, riser, i)->SetModuleStatus(4);
    ASSERT_TRUE(ExportProject(InstrumentFile(QStringLiteral("plant01.vtr")), QStringLiteral("North")));
    ASSERT_GT(QFileInfo(InstrumentFile(QStringLiteral("plant01.vtr"))).size(), 2 * 4096);
    // Drops the modules that were needed for the export. Without this the later check for an empty
    // project could not tell them from imported ones.
    ASSERT_TRUE(Project().Init());
    SetRef(QStringLiteral("Open project"));
    WriteInstrument();
    StartAndOpenDownload();
    Tick(Plants(), QStringLiteral("North"));
    Tick(Meas(), QStringLiteral("QM single"));
    // Set after the lists are filled and the rows ticked, so the reading of the lists is untouched
    // and the break falls into the plant's transfer.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault hangup-after 1")), "ok");
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    ASSERT_EQ(BoxIds(), QList<int> {26750}) << "told, and no new-project question for a file that did not come";
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("North"))) << m_Boxes[0].text.toStdString();
    EXPECT_TRUE(ProjectModules().empty());
    EXPECT_EQ(Ref(), QStringLiteral("Open project"));
    EXPECT_FALSE(QFileInfo::exists(QDir(GetInstrumentDataFolder()).filePath(QStringLiteral("plant01.vtr")))) << "no half file left";
    EXPECT_EQ(Count("QUICKMEAS_TAB"), 1);
    EXPECT_EQ(Summary(), m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23262).arg(1));
}

// OK on the pipe question swaps the unknown pipe for one of the default series, chosen by pressure
// drop. The small pipe comes first in the series, so taking the first entry would fail the test.
TEST_F(DownloadPanelTest, OKOnUnknownUserPipesReplacesThemByTheNearestPipeOfTheDefaultSeries)
{
    // The default circuit series: a small pipe first, a large one the plant's pipe is nearest to.
    const double q = 0.001;
    // The same variable holds the series table first and each new pipe after that, which is why
    // the loop fetches the table by its ID when it inserts a pipe.
    IDPTR ref;
    ASSERT_TRUE(Pipes().CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("TEST_SERIES")));
    Pipes().GetpRootTable()->Insert(ref, true);
    for (auto [id, di] : {std::pair {"TEST_1_SMALL", 0.010}, std::pair {"TEST_2_LARGE", 0.050}}) {
        ASSERT_TRUE(Pipes().CreateObject(ref, CDB_Pipe::StaticClassName(), QLatin1String(id)));
        static_cast<CDB_Pipe*>(ref.MP)->SetDi(di);
        static_cast<CDB_Pipe*>(ref.MP)->SetRoughness(4.5e-5);
        static_cast<CTable*>(Pipes().Get(QStringLiteral("TEST_SERIES")).MP)->Insert(ref, true);
    }
    auto* params = dynamic_cast<CDS_ProjectParams*>(Project().Get(QStringLiteral("GENERAL_PARAMS")).MP);
    ASSERT_TRUE(params && params->GetpPrjParams());
    // Makes the test series the project's default for circuit pipes; the replacement is looked for
    // there.
    params->GetpPrjParams()->SetID(CPrjParams::PipeCircSerieID, QStringLiteral("TEST_SERIES"));
    const CWaterChar water;
    // The plant stores a resistance, not a drop, so the large pipe's drop per metre at this flow
    // is divided by the flow squared. With q = 0.001 that is a division by 0.000001, and
    // multiplying by q squared gives the drop back.
    const double rLarge = static_cast<CDB_Pipe*>(Pipes().Get(QStringLiteral("TEST_2_LARGE")).MP)->GetLinDp(q, water.GetDens(), water.GetKinVisc()) / (q * q);

    WriteInstrument(Project().GetUniqueID());
    {
        CKelDataStructX x;
        CDS_HydroModX* m = PlantWithAnUnknownPipe(x, Project().GetUniqueID(), QStringLiteral("Radiator"));
        ASSERT_TRUE(m);
        m->StoreSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), GetCatalogueDatabase()));
        CHMXPipe* pipe = m->GetOrCreatePipe(1);
        // Flow and resistance together describe the drop that the unknown pipe had. They equal
        // those of TEST_2_LARGE, which makes it the nearest match. Both must be set before the
        // file is saved.
        pipe->SetQ(q);
        pipe->SetRLin(rLarge);
        ASSERT_TRUE(Save(x, InstrumentFile(QStringLiteral("plant01.vtr"))));
    }
    m_Answers[23366] = IDOK;
    StartAndOpenDownload();
    ASSERT_NO_FATAL_FAILURE(DownloadPlant(QStringLiteral("North")));
    ASSERT_EQ(BoxIds(), QList<int> {23366});
    const auto modules = ProjectModules();
    ASSERT_EQ(modules.count(QStringLiteral("Radiator")), 1u);
    const CPipes* pipe = modules.at(QStringLiteral("Radiator"))->GetpCircuitPipe();
    ASSERT_TRUE(pipe);
    // Not merely the series' first pipe: the one whose drop per metre matches the plant's.
    EXPECT_EQ(pipe->GetIDPtr().ID, QStringLiteral("TEST_2_LARGE"));
    EXPECT_EQ(Summary(), m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23264).arg("North"));
}

// An unreadable exchange file shows the two ordinary groups without children. A readable file
// without entries is a different case and shows placeholders instead, as the next test checks.
TEST_F(DownloadPanelTest, AnExchangeFileThatDoesNotReadLeavesTheTwoGroupsAndSaysNothing)
{
    const struct {
        const char* what;
        bool cut; // else foreign bytes
    } cases[] = {{"foreign bytes", false}, {"cut in half", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes a good file again in each pass, so the second case cuts a valid file in half and
        // not the text left by the first.
        WriteInstrument();
        const QString path = InstrumentFile(QStringLiteral("keldsx.vtr"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The whole file has to be in memory before it is emptied, since the second case writes
        // its first half back.
        const QByteArray whole = f.readAll();
        f.resize(0);
        f.write(c.cut ? whole.left(whole.size() / 2) : QByteArray("no exchange database here, only text"));
        f.close();
        m_Boxes.clear();
        StartAndOpenDownload();
        EXPECT_EQ(Roots(Meas()), (QStringList {m_App->LoadLocalizedString(23212), m_App->LoadLocalizedString(23213)}));
        EXPECT_EQ(Meas()->topLevelItem(0)->childCount() + Meas()->topLevelItem(1)->childCount(), 0);
        EXPECT_EQ(Roots(Plants()), (QStringList {"North", "South"})) << "the plants do not depend on it";
        EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
        // Ticking a group of nothing offers no download.
        Tick(Meas(), m_App->LoadLocalizedString(23212));
        EXPECT_FALSE(NextShown());
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}

// "No logging" and "No quick measurement" only say that there is nothing: they carry no check
// box and a click where one would be ticks nothing and offers no download.
TEST_F(DownloadPanelTest, ThePlaceholdersOfAnEmptyInstrumentHaveNoCheckBox)
{
    WriteInstrument();
    // A valid file with tables but no entries. It replaces the file with measurements that
    // WriteInstrument has just written.
    CKelDataStructX empty;
    ASSERT_TRUE(empty.CreateTables());
    ASSERT_TRUE(Save(empty, InstrumentFile(QStringLiteral("keldsx.vtr"))));
    StartAndOpenDownload();
    const QStringList placeholders{m_App->LoadLocalizedString(23217), m_App->LoadLocalizedString(23218)};
    ASSERT_EQ(Roots(Meas()), placeholders);
    for (const QString& text : placeholders) {
        SCOPED_TRACE(text.toStdString());
        QTreeWidgetItem* item = Find(Meas(), text);
        ASSERT_TRUE(item);
        // Qt views draw a check box when the item has data for this role, whatever its flags say,
        // so the role must be unset and the user-checkable flag off as well.
        EXPECT_FALSE(item->data(0, Qt::CheckStateRole).isValid()) << "a check box is drawn";
        EXPECT_FALSE(item->flags() & Qt::ItemIsUserCheckable);
        ClickAt(Meas(), CheckBox(Meas(), item));
        // The space key toggles the current item in a Qt item view. The click before it was aimed
        // at this row, so both ways of ticking are tried on the placeholder.
        QTest::keyClick(Meas()->viewport(), Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_FALSE(item->data(0, Qt::CheckStateRole).isValid());
        EXPECT_FALSE(NextShown());
    }
}

// Input that arrives during a transfer must be ignored: a second press of Download, a click in
// either tree and the space key.
TEST_F(DownloadPanelTest, WhileThePlantIsFetchedASecondDownloadTreeClicksAndKeysDoNothing)
{
    CDS_HydroMod* riser = Module("Riser", "DC_BV", true);
    ASSERT_TRUE(riser);
    riser->SetModuleStatus(4);
    Module("Radiator", "DC_BV", false, riser)->SetModuleStatus(4);
    WriteInstrument(Project().GetUniqueID());
    ASSERT_TRUE(ExportProject(InstrumentFile(QStringLiteral("plant01.vtr")), QStringLiteral("North")));
    const auto before = ProjectModules();
    StartAndOpenDownload();
    Tick(Plants(), QStringLiteral("North"));
    // Slowed down after the lists are filled, so opening the panel is not held up as well.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 100")), "ok"); // a slow line: time to click
    QTreeWidget* meas = Meas();
    QTreeWidget* plants = Plants();
    // A click on its name makes the measurement the tree's current item without ticking it.
    ClickAt(meas, meas->visualItemRect(Find(meas, QStringLiteral("QM single"))));
    // The space key acts on the current item. If this did not hold, the key press below would
    // prove nothing, as it would not reach the measurement.
    ASSERT_EQ(meas->currentItem(), Find(meas, QStringLiteral("QM single")));
    ASSERT_FALSE(Ticked(meas, QStringLiteral("QM single")));
    // Hands over what is to be done during the transfer. The transfer itself starts with the
    // ClickNext after this block, so the ClickNext inside is the second press.
    WhileTransferring([&] {
        ClickNext();
        ClickAt(meas, CheckBox(meas, Find(meas, QStringLiteral("QM single"))));
        ClickAt(plants, CheckBox(plants, Find(plants, QStringLiteral("South"))));
        QTest::keyClick(meas, Qt::Key_Space); // the keyboard's tick
    });
    ClickNext();
    ASSERT_TRUE(BackOnStart(20000));
    // Without this check the ones below would also pass if the block had not run at all.
    EXPECT_TRUE(m_bActed) << "the clicks came while the plant was fetched";
    // A second download would have found the line taken (26750) or imported twice.
    EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
    EXPECT_EQ(ProjectModules(), before);
    EXPECT_EQ(Count("QUICKMEAS_TAB"), 0) << "neither the click nor the key ticked the measurement";
    EXPECT_EQ(Summary(), m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23264).arg("North"));
}

// A plant file that reads well can still describe an impossible fluid. The import reports it with
// message 26760, keeps both of the project's fluids and brings in the circuits.
TEST_F(DownloadPanelTest, APlantWhoseFluidCannotExistIsToldAndTheProjectKeepsItsFluid)
{
    for (const char* fixture : {"plant-fluid-unknown-additive.vtr", "plant-fluid-million-degrees.vtr"}) {
        SCOPED_TRACE(fixture);
        ASSERT_TRUE(Project().Init());
        auto* record = dynamic_cast<CDS_WaterCharacteristic*>(Project().Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(record);
        // Copies of the values and not pointers, because the download may change or replace the
        // records. The project's record is looked up again afterwards for the same reason.
        CWaterChar before, selection;
        before.Copy(*record->GetpWC());
        selection.Copy(*dynamic_cast<CDS_WaterCharacteristic*>(Project().Get(QStringLiteral("PARAM_WC")).MP)->GetpWC());
        WriteInstrument();
        // QFile::copy does not overwrite an existing file, so the plant of the previous pass has
        // to go first or the second copy would fail.
        QFile::remove(InstrumentFile(QStringLiteral("plant01.vtr")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/") + QLatin1String(fixture),
                                InstrumentFile(QStringLiteral("plant01.vtr"))));
        m_Boxes.clear();
        StartAndOpenDownload();
        ASSERT_NO_FATAL_FAILURE(DownloadPlant(QStringLiteral("North")));
        EXPECT_FALSE(BoxIds().contains(26750)) << "the plant itself reads";
        // Looked up by its number because other questions may appear during this import; their
        // number and order are not what is tested.
        const auto told = std::find_if(m_Boxes.begin(), m_Boxes.end(), [](const auto& b) { return b.id == 26760; });
        // Kept in a variable so that begin() and end() in the message below belong to the same
        // list; two calls of BoxIds() would give two lists.
        const QList<int> asked = BoxIds();
        EXPECT_NE(told, m_Boxes.end()) << "no message; asked " << testing::PrintToString(std::vector<int>(asked.begin(), asked.end()));
        if (told != m_Boxes.end()) {
            EXPECT_TRUE(told->text.contains(QStringLiteral("\"North\""))) << told->text.toStdString();
        }
        record = dynamic_cast<CDS_WaterCharacteristic*>(Project().Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->GetpWC()->IsEqual(before))
            << record->GetpWC()->GetAdditID().toStdString() << " " << record->GetpWC()->GetTemp() << " degC, "
            << record->GetpWC()->GetDens() << " kg/m3";
        EXPECT_TRUE(dynamic_cast<CDS_WaterCharacteristic*>(Project().Get(QStringLiteral("PARAM_WC")).MP)->GetpWC()->IsEqual(selection))
            << "the selection's fluid took it";
        EXPECT_FALSE(ProjectModules().empty()) << "the plant's circuits still come";
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}

// One logging of the fixture cannot be taken over. It has to be named in a message as soon as the
// panel opens, while the others stay on offer.
TEST_F(DownloadPanelTest, ALoggingThatWouldNotReadAgainIsToldByNameAndTheRestIsOffered)
{
    WriteInstrument();
    // The file from WriteInstrument is removed first, as QFile::copy refuses to replace it.
    QFile::remove(InstrumentFile(QStringLiteral("keldsx.vtr")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/exchange-channel-kinds-differ.vtr"),
                            InstrumentFile(QStringLiteral("keldsx.vtr"))));
    StartAndOpenDownload();
    ASSERT_EQ(BoxIds(), QList<int> {26761});
    const QString told = m_Boxes[0].text;
    const QStringList offered = Texts(Meas()->topLevelItem(1));
    EXPECT_EQ(Meas()->topLevelItem(1)->text(0), m_App->LoadLocalizedString(23213));
    EXPECT_EQ(offered.size(), 6) << qPrintable(offered.join(u'|'));
    for (int mode = 0; mode <= 6; ++mode) {
        const QString name = QStringLiteral("Logging mode %1").arg(mode);
        // The two sides must differ, so each name is either in the message or in the tree, not in
        // both and not in neither. With seven names and six offered, exactly one is reported.
        EXPECT_NE(told.contains(u'"' + name + u'"'), offered.contains(name)) << qPrintable(name) << ": " << qPrintable(told);
    }
    EXPECT_EQ(Roots(Plants()), (QStringList {"North", "South"})) << "the plants are still offered";
}

// Offline, the instrument's file kept on this computer: the same message, and every other logging
// joins the project, which saves and opens again.
TEST_F(DownloadPanelTest, OfflineALoggingThatWouldNotReadAgainIsToldAndTheOthersAreDownloaded)
{
    qputenv("TARVELLO_VANTRIX_PORTS", "");
    const QString data = GetInstrumentDataFolder();
    ASSERT_FALSE(data.isEmpty());
    // No emulator or earlier step has to have made this folder, and QFile::copy does not create
    // it.
    ASSERT_TRUE(QDir().mkpath(data));
    QFile::remove(QDir(data).filePath(QStringLiteral("keldsx.vtr")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/instruments/exchange-channel-kinds-differ.vtr"),
                            QDir(data).filePath(QStringLiteral("keldsx.vtr"))));
    ShowWizard();
    auto* offline = qobject_cast<QCheckBox*>(Start()->GetDlgItem(CDlgPanelVantrixStart::IDC_OFFLINE));
    QTest::mouseClick(offline, Qt::LeftButton, {}, QPoint(4, offline->height() / 2));
    OpenDownload(false);
    ASSERT_EQ(BoxIds(), QList<int> {26761});
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("\"Logging mode "))) << qPrintable(m_Boxes[0].text);
    Tick(Meas(), m_App->LoadLocalizedString(23213));
    m_strChosenFile.clear(); // no plant file
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    // The fixture's seven loggings less the one reported.
    EXPECT_EQ(Count("LOGDATA_TAB"), 6);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("downloaded.tvp"));
    // Saving alone would not show a logging that cannot be read back, so the file is opened again
    // into a separate project.
    ASSERT_TRUE(SaveProjectFile(Project(), path));
    CKelDatastruct reopened;
    EXPECT_EQ(OpenProjectFile(reopened, path), ProjectOpenResult::Opened);
    qunsetenv("TARVELLO_VANTRIX_PORTS");
}

// The line pulled while the panel reads what the instrument holds: two empty lists would read as
// an instrument without plants or measurements, so the panel says so and goes back.
TEST_F(DownloadPanelTest, ALinePulledWhileTheListsAreReadIsToldAndShowsNoEmptyLists)
{
    for (const char* fault : {"fault hangup-after 0", "fault hangup-after 1"}) {
        SCOPED_TRACE(fault);
        m_Boxes.clear();
        WriteInstrument();
        StartEmulator();
        Connect();
        // Set after Connect, so the connection itself succeeds and the break falls into the
        // reading of the lists.
        ASSERT_EQ(m_Emulator.Control(QLatin1String(fault)), "ok");
        // StartAndOpenDownload cannot be used here: it waits for rows in the trees, and this panel
        // closes without showing any.
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_DOWNLOAD, CDlgWizVantrix::kDownloadPanel));
        ASSERT_TRUE(BackOnStart());
        EXPECT_EQ(BoxIds(), QList<int> {26762});
        EXPECT_EQ(Summary(), QString());
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}
