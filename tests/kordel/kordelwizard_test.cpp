// The older instrument's wizard: connecting, the firmware check, the jobs and the transfer,
// against the emulated instrument, by clicks on the visible panels.

#include "kordel/kordel_support.h"
#include "platform/ui/picturelib.h"
#include "project/waterchar.h"

#include <QImage>

namespace {

// Each row runs against a new fixture. A message does not by itself hold the wizard back: the
// QK4A.1 row shows 22220 and still reaches panel 1, but with the sending job disabled, whereas
// 22218 and 22219 leave it on panel 0.
TEST_F(KordelWizardTest, FirmwareAgainstTheCatalogueDecidesWhereNextLeads)
{
    // The rows for QK3A show the effect of the level. Firmware .1 passes levels 1 and 2 but gets
    // 22218 at level 3, while .3 against level 2 gets 22219. QK3A1, without its dot, is refused
    // even at level 1.
    const struct {
        const char* firmware;
        const char* level; // null: no compatibility record
        const char* edition;
        int message;       // 0: none
        int panel;         // where Next leads
        bool sending;      // the first job offered
    } cases[] = {
        {"QK3A.1 STD", "1", "STD", 0, 1, true},
        {"QK3A.1 STD", "2", "STD", 0, 1, true},
        {"QK3A.3 STD", "2", "STD", 22219, 0, false},
        {"QK3A.1 STD", "3", "STD", 22218, 0, false},
        {"QK3A1 STD", "1", "STD", 22218, 0, false},
        {"ZZ3A.1 STD", "1", "STD", 22218, 0, false},
        {"QK3A.1 STD", nullptr, nullptr, 22219, 0, false},
        {"QK5A.1 STD", "1", "EU", 0, 1, true},
        {"QK4A.1 STD", "1", "EU", 22220, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " against " + (c.level ? c.level : "no record"));
        // The framework has already run SetUp once and will run TearDown once more after the body,
        // so calling them in this order keeps the pairs balanced while no catalogue record or
        // emulator of the previous row is carried over.
        TearDown();
        SetUp();
        if (c.level)
            Compatibility(c.level, c.edition);
        StartEmulator({QStringLiteral("--firmware"), QLatin1String(c.firmware)});
        Open();
        Next();
        // The whole list is compared, so a row with message 0 also fails when an unexpected box
        // appears.
        EXPECT_EQ(AskedIds(), c.message ? QList<int>{c.message} : QList<int>{});
        EXPECT_EQ(m_pWizard->GetCurrentIndex(), c.panel);
        if (c.panel == 1) {
            EXPECT_EQ(Control<QLineEdit>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_FIRMWARE)->text(), QLatin1String(c.firmware));
            EXPECT_EQ(Job(0)->isEnabled(), c.sending);
            // The code is the two characters after the prefix: "QK3A.1 STD" gives "3A".
            EXPECT_EQ(m_pWizard->GetPanel2()->m_strFirmwareCode, QLatin1String(c.firmware).mid(2, 2));
        }
    }
}

TEST_F(KordelWizardTest, NoInstrumentKeepsTheFirstPanel)
{
    Compatibility("1", "STD");
    StartEmulator({QStringLiteral("--reply1"), QStringLiteral("!")});
    // The fault is set before the wizard opens, and the emulator has to confirm it. Without the
    // "ok" the rest would run against an instrument that may well answer.
    ASSERT_EQ(m_pEmulator->Control("fault silence 5"), QStringLiteral("ok"));
    Open();
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), QStringLiteral("Cancel"));
    Next();
    EXPECT_EQ(AskedIds(), QList<int>{22075});
    EXPECT_EQ(m_pWizard->GetCurrentIndex(), 0);
    // The wizard has to be usable again after the failed connection, so that the user can choose
    // another port or press Next once more.
    EXPECT_TRUE(m_pWizard->isEnabled());
}

TEST_F(KordelWizardTest, APortRefreshDuringAnExchangeWaitsForIt)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
    // A refresh queued when Next starts the connection runs while the link pumps messages: it
    // must not close the port under the identify exchange.
    m_pWizard->PostRefreshPorts();
    Next();
    // A port closed under the exchange would show up here as a message, or below as a wizard still
    // on panel 0.
    EXPECT_EQ(AskedIds(), QList<int>{});
    EXPECT_EQ(m_pWizard->GetCurrentIndex(), 1);
}

TEST_F(KordelWizardTest, PortsBeyondTheListAreMarkedButNotOffered)
{
    QStringList paths;
    // One path more than the wizard marks and two more than the list shows, so both limits are
    // passed in a single run.
    for (int i = 1; i <= 65; ++i)
        paths << QStringLiteral("/dev/no-such-port-%1").arg(i);
    qputenv("TARVELLO_KORDEL_PORTS", paths.join(u':').toLocal8Bit());
    Open();
    auto* ports = Control<QComboBox>(m_pWizard->GetPanel1(), CPanelKordel1::IDC_PORTS);
    ASSERT_EQ(ports->count(), 64); // "Automatic" and ports 1..63
    EXPECT_EQ(ports->itemText(0), QStringLiteral("Automatic"));
    // "Automatic" takes index 0, so a port's number equals its index in the list.
    EXPECT_EQ(ports->itemText(63), QStringLiteral("Com 63"));
    // Two limits differ here: port 64 is marked as available although the list ends at 63, and
    // port 65 is not even marked.
    EXPECT_TRUE(m_pWizard->IsPortAvailable(64));
    EXPECT_FALSE(m_pWizard->IsPortAvailable(65));
}

// Next follows the set of ticked jobs and not the last click. The clicks tick job 0, add job 2,
// take job 0 away and then take away job 2 as well, and the button goes off only at that last
// step.
TEST_F(KordelWizardTest, NextOnlyWhileAJobIsTicked)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
    Next();
    ASSERT_EQ(m_pWizard->GetCurrentIndex(), 1);
    QPushButton* next = m_pWizard->GetNextButton();
    EXPECT_FALSE(next->isEnabled());
    Click(Job(0));
    EXPECT_TRUE(next->isEnabled());
    Click(Job(2));
    // This second click unticks job 0. Job 2 is still ticked, so Next must stay enabled.
    Click(Job(0));
    EXPECT_TRUE(next->isEnabled());
    Click(Job(2));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(m_pWizard->GetBackButton()->isHidden()); // no way back to panel 1
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), QStringLiteral("Cancel"));
}

TEST_F(KordelWizardTest, ErasingAsksAndTellsTheOutcome)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
    Next();
    auto* erase = Control<QPushButton>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_ERASESAVED);
    EXPECT_EQ(erase->toolTip(), QStringLiteral("Erase saved data"));
    // Cancel must stop the erasing before anything goes over the line, which is why the emulator's
    // log is searched for the erase record and not just the boxes counted.
    m_Answers[22113] = IDCANCEL;
    Click(erase);
    EXPECT_FALSE(m_pEmulator->Log().contains(":000000867A"));
    m_Answers[22113] = IDOK;
    Click(erase);
    EXPECT_TRUE(m_pEmulator->Log().contains(":000000867A"));
    // The first 22113 was cancelled and has no sequel. The second was confirmed and is followed by
    // 22117, which tells the outcome.
    EXPECT_EQ(AskedIds(), (QList<int>{22113, 22113, 22117}));

    // The instrument gone: the port state is refreshed and 22075 shown.
    ASSERT_EQ(m_pEmulator->Control("fault silence 1"), QStringLiteral("ok"));
    // The boxes of the first part are dropped, so that the next list holds the second erasing
    // alone.
    m_Boxes.clear();
    Click(Control<QPushButton>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_ERASELOGGED));
    EXPECT_EQ(AskedIds(), (QList<int>{22112, 22075}));
}

// With no modules in the project, the sending consists of the header record. As no collection was
// chosen there is nothing to show on a later panel, so Next is hidden and the right-most button
// changes from Cancel to Finish.
TEST_F(KordelWizardTest, OnlySendingAnEmptyProjectEndsWithFinish)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
    // A fatal failure inside a helper returns from the helper alone. The macro makes it end the
    // test as well, before later lines rely on jobs that never ran.
    ASSERT_NO_FATAL_FAILURE(RunJobs({0}));
    ASSERT_TRUE(WaitCompleted());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("All selected operations have been achieved")));
    const QByteArray log = m_pEmulator->Log();
    EXPECT_TRUE(log.contains(" 90 project header"));
    EXPECT_FALSE(log.contains(" 91 ")); // no module
    QPushButton* finish = m_pWizard->GetFinishButton();
    EXPECT_EQ(finish->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(m_pWizard->GetNextButton()->isHidden());
    Click(finish);
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_TRUE(AskedIds().isEmpty());
}

// Answering No to 22114 gives up job 0 alone. Jobs 1 and 2, chosen in the same run, must still be
// carried out.
TEST_F(KordelWizardTest, AHeaderRefusedAndNotReplacedLeavesTheCollectionsToRun)
{
    Compatibility("1", "STD");
    StartEmulator();
    ASSERT_EQ(m_pEmulator->Control("fault error-header"), QStringLiteral("ok"));
    m_Answers[22114] = IDNO;
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({0, 1, 2}));
    ASSERT_TRUE(WaitCompleted());
    EXPECT_EQ(AskedIds(), QList<int>{22114});
    const QByteArray log = m_pEmulator->Log();
    // These two records belong to the collections and show that both were requested after the
    // header had been refused. No record of command 93 may appear in that case.
    EXPECT_TRUE(log.contains(":02000088333013"));
    EXPECT_TRUE(log.contains(":03000089333033DE"));
    EXPECT_FALSE(log.contains(" 93 "));
}

TEST_F(KordelWizardTest, PlantsAreCollectedIntoTheTemporaryTable)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(StartOnFixtureStore(dir));
    Open();
    // Taken after Open and before the jobs, so that a difference found later can come from the
    // receiving alone.
    const bool changed = Project().IsChanged();
    ASSERT_NO_FATAL_FAILURE(RunJobs({1}));
    ASSERT_TRUE(WaitCompleted());
    EXPECT_EQ(Project().IsChanged(), changed); // receiving leaves the project as it was
    CTable* tmp = Project().GetTable(QStringLiteral("TMPSAVEDATA_TAB"));
    ASSERT_TRUE(tmp);
    QList<CDB_MultiString*> plants;
    // The walk ends at the first null MP. The table itself keeps the place between GetFirst and
    // GetNext, so do not start a second walk of the same table inside the loop. Entries of other
    // types are passed over by the cast.
    for (IDPTR p = tmp->GetFirst(); p.MP; p = tmp->GetNext()) {
        if (auto* r = dynamic_cast<CDB_MultiString*>(p.MP))
            plants << r;
    }
    ASSERT_EQ(plants.size(), 2);
    EXPECT_EQ(plants[0]->GetString(2), QStringLiteral("Boiler house"));
    EXPECT_EQ(plants[0]->GetString(1), QStringLiteral("0"));
    EXPECT_EQ(plants[0]->GetString(5), QStringLiteral("WATER"));
    // String 0 of a plant row is the ID of another object in the project: the table that holds the
    // plant's modules.
    auto* modules = dynamic_cast<CTable*>(Project().Get(plants[0]->GetString(0)).MP);
    ASSERT_TRUE(modules);
    ASSERT_EQ(modules->GetItemCount(), 3);
    auto* first = dynamic_cast<CDB_MultiString*>(modules->GetFirst().MP);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetString(0), QStringLiteral("0.12")); // the group line
    EXPECT_EQ(first->GetString(1), QStringLiteral("A"));
    EXPECT_EQ(first->GetString(4), QStringLiteral("Radiators"));
    EXPECT_EQ(first->GetString(16), QStringLiteral("0"));
    // The completion leads on to the plant panel.
    EXPECT_TRUE(m_pWizard->GetNextButton()->isVisible());
    EXPECT_TRUE(m_pWizard->GetNextButton()->isEnabled());
    // Unlike after a run that just sends, Finish stays disabled here, because the received plants
    // are still to be dealt with on the next panel.
    EXPECT_FALSE(m_pWizard->GetFinishButton()->isEnabled());
}

TEST_F(KordelWizardTest, AFailedCollectionEmptiesTheTableAndOffersRetry)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(StartOnFixtureStore(dir));
    Open();
    // Counts the 22075 boxes. The first is answered with Retry; a second one would get Cancel, so
    // a retry that fails again ends the test instead of looping.
    int asked = 0;
    // The answerer stands in for the prepared answers, so it has to record the boxes itself for
    // AskedIds to find them.
    m_App->SetMessageBoxAnswerer([&](int id, int type, const QString& text) {
        m_Boxes.push_back({id, type, text});
        if (id == 22075 && ++asked == 1) {
            // The line broke off in the middle: nothing half received stays.
            EXPECT_EQ(Project().GetTable(QStringLiteral("TMPSAVEDATA_TAB"))->GetItemCount(), 0);
            return int(IDRETRY);
        }
        return int(IDCANCEL);
    });
    Next();
    Click(Job(1));
    // Set after the first Next has connected and before the second starts the transfer, so the
    // fault hits the collection and not the identify exchange.
    ASSERT_EQ(m_pEmulator->Control("fault no-eol"), QStringLiteral("ok"));
    Next();
    ASSERT_TRUE(WaitCompleted());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(AskedIds(), QList<int>{22075});
    EXPECT_EQ(Project().GetTable(QStringLiteral("TMPSAVEDATA_TAB"))->GetItemCount(), 4); // the retry got both plants
}

} // namespace

namespace {

// Returns the loggings of the temporary table in table order. A missing table gives an empty list,
// because the loop then starts with an empty IDPTR and never touches tmp. The pointers still
// belong to the project and must not be deleted or kept beyond it.
QList<CDS_LoggedData*> Loggings(CKelDatastruct& project)
{
    QList<CDS_LoggedData*> logs;
    CTable* tmp = project.GetTable(QStringLiteral("TMPLOGDATA_TAB"));
    for (IDPTR p = tmp ? tmp->GetFirst() : IDPTR(); p.MP; p = tmp->GetNext()) {
        if (auto* log = dynamic_cast<CDS_LoggedData*>(p.MP))
            logs << log;
    }
    return logs;
}

TEST_F(KordelWizardTest, LoggingsAreCollectedIntoTheTemporaryTable)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(StartOnFixtureStore(dir));
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({2}));
    ASSERT_TRUE(WaitCompleted());
    const QList<CDS_LoggedData*> logs = Loggings(Project());
    ASSERT_EQ(logs.size(), 3);
    // Names in the order received; values in base units by the mode.
    EXPECT_EQ(logs[0]->GetName(), QStringLiteral("Log 1"));
    EXPECT_EQ(logs[2]->GetName(), QStringLiteral("Log 3"));
    EXPECT_EQ(logs[0]->GetPlantName(), QStringLiteral("Boiler house"));
    EXPECT_EQ(logs[1]->GetModuleName(), QStringLiteral("B"));
    EXPECT_EQ(logs[0]->GetInterval(), 60);
    ASSERT_EQ(logs[0]->GetList(0).size(), 4u);
    // The instrument gives bar and the project keeps pascal: 0.110 * 100000 = 11000.
    EXPECT_NEAR(logs[0]->GetList(0)[0], 11000.0, 1e-6); // 0.110 bar
    ASSERT_EQ(logs[1]->GetList(0).size(), 3u);
    // Flow arrives in m3/h and is kept in m3/s: 1.2 / 3600 is about 0.000333, hence the much
    // smaller tolerance.
    EXPECT_NEAR(logs[1]->GetList(0)[1], 1.2 / 3600.0, 1e-12); // m3/h
    // Mode 3: differential pressures and temperatures alternate.
    EXPECT_EQ(logs[2]->GetList(0).size(), 2u);
    ASSERT_EQ(logs[2]->GetList(1).size(), 2u);
    // Temperatures go into the second list and are kept as received, without conversion.
    EXPECT_DOUBLE_EQ(logs[2]->GetList(1)[1], 44.5);
}

TEST_F(KordelWizardTest, OddSamplesOfModeThreeAndALineThatIsNoNumber)
{
    Compatibility("1", "STD");
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each logging is plant, module, valve index, date, time, interval, sample count, mode and
    // then the samples, closed by an empty line. The second and third state a count of 0 but carry
    // three samples, so the empty line and not the count must end the reading.
    f.write("PLANTS\n\nLOGS\nP\nM\n300\n2009.03.18\n10:00:00\n60\n3\n3\n0.2\n45\n0.3\n\nP\nM\n1\nd\nt\n60\n0\n7\n1\n2\n3\n\nP\nM\n1\nd\nt\n60\n0\n3\n0.1\n20\n0.2\n\n\n");
    f.close();
    StartEmulator({QStringLiteral("--store"), store});
    // The fault puts one extra line before the samples of the first logging. The second and third
    // keep their samples as written, as the values expected below show.
    ASSERT_EQ(m_pEmulator->Control("fault bad-number"), QStringLiteral("ok"));
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({2}));
    ASSERT_TRUE(WaitCompleted());
    const QList<CDS_LoggedData*> logs = Loggings(Project());
    ASSERT_EQ(logs.size(), 3);
    // The value must become 0 and not wrap round to 300 - 256 = 44, which would look like a real
    // valve.
    EXPECT_EQ(logs[0]->GetValveIndex(), 0); // 300 does not fit the byte field
    // "abc" before the samples reads 0; with it four samples: both lists trimmed to two.
    ASSERT_EQ(logs[0]->GetList(0).size(), 2u);
    EXPECT_EQ(logs[0]->GetList(1).size(), 2u);
    EXPECT_DOUBLE_EQ(logs[0]->GetList(0)[0], 0.0);
    // The extra line shifts the alternation by one. The samples 0, 0.2, 45 and 0.3 put 0 and 45
    // into the pressures, and 0.2 and 0.3 into the temperatures.
    EXPECT_DOUBLE_EQ(logs[0]->GetList(1)[0], 0.2);
    // Mode 7: the raw values alternate between the two lists.
    EXPECT_EQ(logs[1]->GetList(0), (std::vector<double>{1, 3}));
    // Nothing is trimmed in this mode: the samples 1, 2, 3 leave two values in the first list and
    // one in the second.
    EXPECT_EQ(logs[1]->GetList(1), (std::vector<double>{2}));
    // Mode 3 with three samples: the last differential pressure dropped.
    ASSERT_EQ(logs[2]->GetList(0).size(), 1u);
    // 0.1 bar is 10000 Pa. The 0.2 that follows has no temperature to go with it and is left out,
    // so both lists have the same length.
    EXPECT_NEAR(logs[2]->GetList(0)[0], 10000.0, 1e-6);
    EXPECT_EQ(logs[2]->GetList(1), (std::vector<double>{20}));
}

} // namespace

namespace {

// The decoded data of the records of a command in the emulator's log, in order.
QList<QByteArray> Sent(const QByteArray& log, const char* command)
{
    QList<QByteArray> data;
    // The blanks around the command are part of the marker, so the same two digits inside the
    // hexadecimal data do not count as a match.
    const QByteArray marker = QByteArray("  ") + command + ' ';
    for (const QByteArray& line : log.split('\n')) {
        const qsizetype at = line.indexOf(" data ");
        // A line without " data " gives -1 and is skipped. Otherwise the bytes start six
        // characters further on, after that word and its two blanks.
        if (line.contains(marker) && at > 0)
            data << QByteArray::fromHex(line.mid(at + 6));
    }
    return data;
}

// The entry of SELHUB_TAB has position 1, the pump 2 and the other distributor 3, and the modules
// must go in that order although they are created in another. A partner valve goes as a module of
// its own, just before the module it belongs to.
TEST_F(KordelWizardTest, ModulesGoByPositionWithTheirPartnerValves)
{
    Compatibility("1", "STD");
    StartEmulator({QStringLiteral("--imperial"), QStringLiteral("1")});
    CTable* piping = Project().GetTable(QStringLiteral("PIPING_TAB"));
    CTable* hubs = Project().GetTable(QStringLiteral("SELHUB_TAB"));
    ASSERT_TRUE(piping && hubs);
    CDS_HydroMod* pump = AddModule(Project(), piping, QStringLiteral("Pump"), 2, true, 5);
    CDS_HydroMod* circuit = AddModule(Project(), pump, QStringLiteral("Circ1"), 1, false, 2.5);
    // 360 l/h is 0.0001 m3/s, the unit SetQ takes. It has to come out of the record as 360.00
    // again.
    circuit->SetQ(360.0 / 3600.0 / 1000.0); // 360 l/h
    AddModule(Project(), piping, QStringLiteral("Distributor"), 3, true, 4);
    AddModule(Project(), hubs, QStringLiteral("Distributor"), 1, true, 4);
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({0}));
    ASSERT_TRUE(WaitCompleted());
    QList<QByteArray> modules;
    for (const QByteArray& d : Sent(m_pEmulator->Log(), "91"))
        modules << d.left(d.indexOf('\0')).trimmed();
    // Names are cut to ten characters, so "Distributor" loses its last letter. The two
    // distributors would also give the same partner valve name; the second gets an A at the end to
    // stay distinct.
    EXPECT_EQ(modules, (QList<QByteArray>{"PV_Dist%", "Distributo", "PV_Pump", "Pump", "PV_Dist%A", "Distributo"}));
    // The circuit's valve: given by its Kv, with the instrument in imperial units.
    const QList<QByteArray> valves = Sent(m_pEmulator->Log(), "92");
    // Three partner valves and one circuit. In sending order they are those of the first
    // distributor and of the pump, then Circ1 at index 2, then that of the last distributor.
    ASSERT_EQ(valves.size(), 4);
    const QByteArray& c = valves[2];
    EXPECT_EQ(c[0], '\x01');
    EXPECT_EQ(c.mid(4, 5), QByteArray("Circ1"));
    // The fields have fixed places and are filled up with blanks: type from byte 15, size from 27,
    // flow from 33 and the Kv from 44. A change in the length of one field moves those behind it.
    EXPECT_EQ(c.mid(15, 12), QByteArray("Cv-Mod      "));
    EXPECT_EQ(c.mid(27, 6), QByteArray("..    "));
    EXPECT_EQ(c.mid(33, 6), QByteArray("360.00"));
    EXPECT_EQ(c.mid(44, 4), QByteArray("2.50"));
    // The partner valve went as position 1; the module keeps its own.
    EXPECT_EQ(valves[1][3], '\x01');
    EXPECT_EQ(pump->GetPos(), 2);
    EXPECT_NE(pump->GetUid(), 0); // numbered for the instrument
}

} // namespace

namespace {

// An error among the problems keeps job 0 from being chosen, while collecting is still possible,
// as it does not depend on the project's valves.
TEST_F(KordelWizardTest, AnUndefinedValveWithholdsTheSending)
{
    Compatibility("1", "STD");
    StartEmulator();
    CTable* piping = Project().GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* pump = AddModule(Project(), piping, QStringLiteral("Pump"), 1, true, 0);
    AddModule(Project(), pump, QStringLiteral("Circ1"), 1, false, 0); // no valve, no flow
    Open();
    Next();
    ASSERT_EQ(m_pWizard->GetCurrentIndex(), 1);
    EXPECT_FALSE(Job(0)->isEnabled());
    EXPECT_TRUE(Job(1)->isEnabled());
    // Just the circuit is reported. The 0 given for the pump is no problem, and the test that
    // sends a project and reads it back uses the same value.
    ASSERT_EQ(m_pWizard->GetPanel2()->Problems().size(), 1);
    auto* problems = Control<QPushButton>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_PROBLEMS);
    ASSERT_TRUE(problems->isVisible());
    // The list shows the problem as the user reads it; an error leaves no Ignore.
    QStringList shown;
    QStringList heads;
    // Starts as true so that the test fails if the code in the timer never reaches the dialog.
    bool ignoreOffered = true;
    // The click below opens a modal list and does not return until it is closed, so the reading of
    // the list must be queued beforehand. It runs inside the dialog's own event loop and closes
    // the dialog at the end.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<CDlgListBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        for (const auto& line : list->GetLines())
            shown << line->aTexts;
        heads << list->windowTitle() << qobject_cast<QPlainTextEdit*>(list->GetItem(CDlgListBox::IDC_TEXT))->toPlainText()
              << qobject_cast<QLabel*>(list->GetItem(CDlgListBox::IDC_LABEL))->text();
        ignoreOffered = list->GetItem(CDlgListBox::IDC_IGNORE)->isVisible();
        list->accept();
    });
    Click(problems);
    // The columns are the problem, the module, the circuit, a further text and the circuit's
    // position in its module.
    EXPECT_EQ(shown, (QStringList{"Undefined valve", "Pump", "Circ1", "?", "1"}));
    // The list's own title, its introduction and the caption of the description.
    EXPECT_EQ(heads, (QStringList{AppServices().LoadLocalizedString(22247), AppServices().LoadLocalizedString(22248),
                                  AppServices().LoadLocalizedString(22249)}));
    // Comparing with the loaded strings would also pass if a text were missing on both sides, so
    // an empty text and one that starts with '#' are ruled out separately.
    for (const QString& head : heads)
        EXPECT_FALSE(head.isEmpty() || head.startsWith(QLatin1Char('#'))) << head.toStdString();
    EXPECT_FALSE(ignoreOffered);
    EXPECT_FALSE(Job(0)->isEnabled());
}

// A list with nothing but warnings offers Ignore, and pressing it makes job 0 available again.
// Closing the same list with OK changes nothing.
TEST_F(KordelWizardTest, IgnoringAWarningsOnlyListAllowsTheSending)
{
    Compatibility("1", "STD");
    StartEmulator();
    CTable* piping = Project().GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* pump = AddModule(Project(), piping, QStringLiteral("Pump"), 1, true, 0);
    // A valve described by the instrument's type and size, which the catalogue does not hold.
    CDS_HydroMod* circuit = AddModule(Project(), pump, QStringLiteral("Circ1"), 1, false, 0);
    circuit->SetVDescrType(CDS_HydroMod::edt_KordelSizeValve);
    circuit->SetKordelType(QStringLiteral("XYZ"));
    circuit->SetKordelSize(QStringLiteral("15"));
    circuit->SetQ(1e-4);
    Open();
    Next();
    ASSERT_EQ(m_pWizard->GetCurrentIndex(), 1);
    EXPECT_FALSE(Job(0)->isEnabled());
    auto* problems = Control<QPushButton>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_PROBLEMS);
    ASSERT_TRUE(problems->isVisible());
    // OK has to come first: once Ignore has been pressed the job is enabled, and the round with OK
    // could no longer show that it leaves the job disabled.
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "Ignore" : "OK");
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<CDlgListBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(list);
            for (const auto& line : list->GetLines())
                shown << line->aTexts.front();
            auto* button = qobject_cast<QAbstractButton*>(list->GetItem(ignore ? int(CDlgListBox::IDC_IGNORE) : int(IDOK)));
            ASSERT_TRUE(button && button->isVisible());
            // A real click on the button, not a call of accept, so the test covers what each
            // button returns to the panel.
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        });
        Click(problems);
        EXPECT_EQ(shown, QStringList{"Undetermined valve status"});
        // Only Ignore lets the sending be chosen again.
        EXPECT_EQ(Job(0)->isEnabled(), ignore);
    }
    // An enabled job must also work as usual: it can be ticked, and Next follows it.
    Click(Job(0));
    EXPECT_TRUE(Job(0)->isChecked());
    EXPECT_TRUE(m_pWizard->GetNextButton()->isEnabled());
}

} // namespace

namespace {

// A store with one logging of n samples of flow.
QString LongLoggingStore(const QTemporaryDir& dir, int n)
{
    const QString path = dir.filePath(QStringLiteral("store"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("PLANTS\n\nLOGS\nPlant\nModule\n1\n2009.03.18\n10:00:00\n60\n");
    // The count comes first, then mode 1, which is flow.
    f.write(QByteArray::number(n) + "\n1\n");
    for (int i = 0; i < n; ++i)
        f.write("1.5\n");
    // The first empty line ends the samples and the second ends the list of loggings.
    f.write("\n\n");
    return path;
}

// No lets the reception go on to its end without losing a sample, and Yes closes the wizard. At
// 19200 baud, about 1920 characters a second, 1500 lines of "1.5" take three seconds or more, so a
// click after 300 ms falls into the reception.
TEST_F(KordelWizardTest, StoppingDuringACollectionAsksFirst)
{
    QTemporaryDir dir;
    for (int answer : {int(IDNO), int(IDYES)}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        TearDown();
        SetUp();
        Compatibility("1", "STD");
        // Paced as the real line: the reception lasts some seconds.
        StartEmulator({QStringLiteral("--store"), LongLoggingStore(dir, 1500), QStringLiteral("--baud"), QStringLiteral("19200")});
        m_Answers[22053] = answer;
        Open();
        Next();
        ASSERT_NO_FATAL_FAILURE(Click(Job(2)));
        // The right-most button, pressed while the samples arrive; then the close box.
        QTimer::singleShot(300, [this] { QTest::mouseClick(m_pWizard->GetFinishButton(), Qt::LeftButton); });
        // The timer had to be started before this call, because the reception runs inside it and
        // the click can be handled only while the link pumps messages.
        Next();
        ASSERT_TRUE(WaitCompleted());
        EXPECT_EQ(AskedIds(), QList<int>{22053});
        const QList<CDS_LoggedData*> logs = Loggings(Project());
        if (answer == IDNO) {
            // The reception went on with the next sample, to the end.
            EXPECT_TRUE(m_pWizard->isVisible());
            ASSERT_EQ(logs.size(), 1);
            EXPECT_EQ(logs[0]->GetCount(), 1500);
        } else {
            EXPECT_FALSE(m_pWizard->isVisible());
        }
    }
}

TEST_F(KordelWizardTest, RetryAfterTheInstrumentIsPluggedInAgainRepeatsTheCollection)
{
    Compatibility("1", "STD");
    QTemporaryDir dir;
    StartEmulator({QStringLiteral("--store"), LongLoggingStore(dir, 1500), QStringLiteral("--baud"), QStringLiteral("19200"),
                   QStringLiteral("--link"), dir.filePath(QStringLiteral("kordel"))});
    int asked = 0;
    m_App->SetMessageBoxAnswerer([&](int id, int type, const QString& text) {
        m_Boxes.push_back({id, type, text});
        // Only the first 22075 is answered with Retry. Any other box, and a second 22075, gets
        // Cancel, so that a failed retry cannot go on for ever.
        if (id != 22075 || ++asked > 1)
            return int(IDCANCEL);
        // Nothing half received stays; the user plugs the instrument in again and retries.
        EXPECT_TRUE(Loggings(Project()).isEmpty());
        // Plugged in before the answer is returned, so the port is there again when the repeated
        // collection starts.
        EXPECT_TRUE(m_pEmulator->Control("plug").startsWith(QStringLiteral("ok")));
        return int(IDRETRY);
    });
    Open();
    Next();
    ASSERT_NO_FATAL_FAILURE(Click(Job(2)));
    // The cable pulled while the samples arrive.
    QTimer::singleShot(300, [this] { m_pEmulator->Control("unplug"); });
    Next();
    ASSERT_TRUE(WaitCompleted());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(AskedIds(), QList<int>{22075});
    const QList<CDS_LoggedData*> logs = Loggings(Project());
    ASSERT_EQ(logs.size(), 1);
    // The full count in a single logging shows that the collection began again from the start and
    // was not added to the part received before the cable was pulled.
    EXPECT_EQ(logs[0]->GetCount(), 1500);
}

TEST_F(KordelWizardTest, ClosingDuringACollectionWaitsForIt)
{
    Compatibility("1", "STD");
    QTemporaryDir dir;
    StartEmulator({QStringLiteral("--store"), LongLoggingStore(dir, 600), QStringLiteral("--baud"), QStringLiteral("19200")});
    m_Answers[22053] = IDYES;
    Open();
    Next();
    ASSERT_NO_FATAL_FAILURE(Click(Job(2)));
    // Starts as false, so the test also fails if the timer never fires.
    bool stillShown = false;
    QTimer::singleShot(300, [&] {
        // The close box asks the same question as the button. Even after Yes the window must still
        // be there when close returns, and it goes once the exchange has ended.
        m_pWizard->close();
        stillShown = m_pWizard->isVisible(); // not closed under the running exchange
    });
    Next();
    // Waits for the window to disappear and not for a completion, since the collection is broken
    // off.
    ASSERT_TRUE(WaitUntil([this] { return !m_pWizard->isVisible(); }, 20000));
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(AskedIds(), QList<int>{22053});
}

} // namespace

namespace {

// Job 0 stores the project in the instrument and job 1 then reads the plants from it, so this also
// relies on the jobs being run in that order. The emulator starts without a store, so the project
// must be the one plant that comes back.
TEST_F(KordelWizardTest, TheSentProjectComesBackAmongThePlants)
{
    Compatibility("1", "STD");
    StartEmulator();
    CTable* piping = Project().GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* pump = AddModule(Project(), piping, QStringLiteral("Pump"), 1, true, 0);
    AddModule(Project(), pump, QStringLiteral("Circ1"), 1, false, 2.5)->SetQ(1e-4);
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({0, 1}));
    ASSERT_TRUE(WaitCompleted());
    const auto* ref = dynamic_cast<const CDB_MultiString*>(Project().Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_TRUE(ref);
    QStringList plants;
    CTable* tmp = Project().GetTable(QStringLiteral("TMPSAVEDATA_TAB"));
    for (IDPTR p = tmp->GetFirst(); p.MP; p = tmp->GetNext()) {
        if (auto* r = dynamic_cast<CDB_MultiString*>(p.MP))
            plants << r->GetString(2);
    }
    // The name of a plant is limited to 20 characters, so a longer project name returns cut.
    EXPECT_EQ(plants, QStringList{ref->GetString(0).left(20)});
}

} // namespace

namespace {

// The store text written into the folder; empty when it could not be.
QString WrittenStore(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.filePath(QStringLiteral("store"));
    QFile f(path);
    // Latin-1 makes one byte of each character, so the number of bytes written can be compared
    // with the length of the text. An empty text counts as a failure too, which the caller can
    // check by the empty path.
    return !text.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toLatin1()) == text.size() ? path
                                                                                                                        : QString();
}

// The header lines never stop. Either the user ends the reception with the button, which asks
// 22053 and closes the wizard, or the collection must give up by itself and show 22075. In neither
// case may part of a logging stay in the table.
TEST_F(KordelWizardTest, AHeaderThatNeverEndsCanBeStoppedAndOtherwiseFailsTheCollection)
{
    QTemporaryDir dir;
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "left to run");
        TearDown();
        SetUp();
        Compatibility("1", "STD");
        // Paced as the real line, so that the header lines come for a while.
        StartEmulator({QStringLiteral("--store"), FixtureStore(dir), QStringLiteral("--baud"), QStringLiteral("9600")});
        m_Answers[22053] = IDYES;
        m_Answers[22075] = IDCANCEL;
        Open();
        Next();
        ASSERT_NO_FATAL_FAILURE(Click(Job(2)));
        // Set once the connection stands and the job is ticked, so that it touches the logging
        // header and not the identify exchange.
        ASSERT_EQ(m_pEmulator->Control("fault endless-header"), QStringLiteral("ok"));
        // The right-most button, pressed while the header lines arrive.
        if (stop)
            QTimer::singleShot(200, [this] { QTest::mouseClick(m_pWizard->GetFinishButton(), Qt::LeftButton); });
        Next();
        const int question = stop ? 22053 : 22075;
        // Waits for the question itself, because a reception that never gives up would not
        // complete either. The limit of 15 seconds turns such a case into a failure.
        ASSERT_TRUE(WaitUntil([&] { return AskedIds().contains(question); }, 15000)) << "asked " << AskedIds().size();
        EXPECT_EQ(AskedIds(), QList<int>{question});
        EXPECT_TRUE(Loggings(Project()).isEmpty());
        if (stop) {
            EXPECT_FALSE(m_pWizard->isVisible());
        }
    }
}

TEST_F(KordelWizardTest, ADateOutOfRangeIsTakenAsNoDate)
{
    QTemporaryDir dir;
    Compatibility("1", "STD");
    const QString store = WrittenStore(dir, StoreFromReplies(QStringLiteral("older-logs-date-int-min.txt")));
    // Stops here if the recorded replies could not be read or written; otherwise the emulator
    // would start with an empty path.
    ASSERT_FALSE(store.isEmpty());
    StartEmulator({QStringLiteral("--store"), store});
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({2}));
    ASSERT_TRUE(WaitCompleted());
    const QList<CDS_LoggedData*> logs = Loggings(Project());
    ASSERT_EQ(logs.size(), 1);
    // 0 stands for a start time that is not known.
    EXPECT_EQ(logs[0]->GetStartTime(), 0);
    // The samples come all the same.
    EXPECT_EQ(logs[0]->GetList(0).size(), 3u);
}

} // namespace

// The erase buttons say what they erase, with a picture of their own (a sheet or a chart and an
// eraser), not the magnifier and the arrow of the image list.
TEST_F(KordelWizardTest, TheEraseButtonsCarryTheirTextAndAnErasePicture)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
    Next();
    const struct {
        int id;
        const char* text;
        int picture;
    } buttons[] = {{CPanelKordel2::IDC_ERASESAVED, "Erase saved data", 2176}, {CPanelKordel2::IDC_ERASELOGGED, "Erase logged data", 2177}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.text);
        auto* button = Control<QPushButton>(m_pWizard->GetPanel2(), b.id);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QLatin1String(b.text));
        // Both pictures are brought to the same format first, so that the comparison depends on
        // the pixels and not on how each image is stored.
        const QImage shown = button->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = ProgramPicture(b.picture).toImage().convertToFormat(QImage::Format_ARGB32);
        // Two null images compare as equal, so without this check a missing picture could pass
        // unnoticed.
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(shown, drawn);
        // The whole text shows beside the picture.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width());
    }
}

// A circuit whose fluid is not the project's is refused, and the problem says what differs.
TEST_F(KordelWizardTest, AnotherFluidIsToldWithWhatDiffers)
{
    Compatibility("1", "STD");
    StartEmulator();
    CTable* piping = Project().GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* riser = AddModule(Project(), piping, QStringLiteral("Riser"), 1, true, 2.0);
    CDS_HydroMod* radiator = AddModule(Project(), riser, QStringLiteral("Radiator"), 1, false, 1.5);
    CDS_HydroMod* loop = AddModule(Project(), riser, QStringLiteral("Loop"), 2, false, 1.5);
    auto* warm = static_cast<CDS_WaterCharacteristic*>(
        MakeObject(Project(), Project().GetTable(QStringLiteral("WC_TAB")), QStringLiteral("CDS_WaterCharacteristic"), QStringLiteral("LOOP_WC")));
    ASSERT_TRUE(warm && radiator && loop);
    // A copy of the fluid of a circuit that was given none of its own. Everything but the
    // temperature changed below therefore agrees with the project, and the problem can name that
    // one difference.
    CWaterChar fluid = *radiator->GetpWC();
    const double projectTemp = fluid.GetTemp();
    fluid.SetTemp(projectTemp + 20);
    warm->SetWC(fluid);
    // The circuit refers to its fluid by ID, so the object had to be created under this name
    // first. Radiator keeps the project's fluid and serves as the counterpart that must not be
    // reported.
    loop->SetWaterCharID(QStringLiteral("LOOP_WC"));
    Open();
    Next();
    QStringList told;
    // Other problems are left aside; just the entries about a different fluid are compared.
    for (const auto& p : m_pWizard->GetPanel2()->Problems())
        if (p.titleId == 22734)
            told << p.texts.join(u'|');
    // One entry, for Loop alone. If the project had 20.0 °C, the text would give 40.0 against
    // 20.0. The texts behind it are the module, the circuit, an empty column and Loop's position
    // 2.
    EXPECT_EQ(told, QStringList {QStringLiteral("Different water characteristics: %1 °C where the project has %2 °C|Riser|Loop||2")
                                     .arg(projectTemp + 20, 0, 'f', 1)
                                     .arg(projectTemp, 0, 'f', 1)});
    EXPECT_FALSE(Job(0)->isEnabled());
}
