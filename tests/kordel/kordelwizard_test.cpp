// The older instrument's wizard: connecting, the firmware check, the jobs and the transfer,
// against the emulated instrument, by clicks on the visible panels.

#include "kordel/kordel_support.h"

namespace {

TEST_F(KordelWizardTest, FirmwareAgainstTheCatalogueDecidesWhereNextLeads)
{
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
        TearDown();
        SetUp();
        if (c.level)
            Compatibility(c.level, c.edition);
        StartEmulator({QStringLiteral("--firmware"), QLatin1String(c.firmware)});
        Open();
        Next();
        EXPECT_EQ(AskedIds(), c.message ? QList<int>{c.message} : QList<int>{});
        EXPECT_EQ(m_pWizard->GetCurrentIndex(), c.panel);
        if (c.panel == 1) {
            EXPECT_EQ(Control<QLineEdit>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_FIRMWARE)->text(), QLatin1String(c.firmware));
            EXPECT_EQ(Job(0)->isEnabled(), c.sending);
            EXPECT_EQ(m_pWizard->GetPanel2()->m_strFirmwareCode, QLatin1String(c.firmware).mid(2, 2));
        }
    }
}

TEST_F(KordelWizardTest, NoInstrumentKeepsTheFirstPanel)
{
    Compatibility("1", "STD");
    StartEmulator({QStringLiteral("--reply1"), QStringLiteral("!")});
    ASSERT_EQ(m_pEmulator->Control("fault silence 5"), QStringLiteral("ok"));
    Open();
    Next();
    EXPECT_EQ(AskedIds(), QList<int>{22075});
    EXPECT_EQ(m_pWizard->GetCurrentIndex(), 0);
    EXPECT_TRUE(m_pWizard->isEnabled());
}

TEST_F(KordelWizardTest, PortsBeyondTheListAreMarkedButNotOffered)
{
    QStringList paths;
    for (int i = 1; i <= 65; ++i)
        paths << QStringLiteral("/dev/no-such-port-%1").arg(i);
    qputenv("TARVELLO_KORDEL_PORTS", paths.join(u':').toLocal8Bit());
    Open();
    auto* ports = Control<QComboBox>(m_pWizard->GetPanel1(), CPanelKordel1::IDC_PORTS);
    ASSERT_EQ(ports->count(), 64); // "Automatic" and ports 1..63
    EXPECT_EQ(ports->itemText(0), QStringLiteral("Automatic"));
    EXPECT_EQ(ports->itemText(63), QStringLiteral("Com 63"));
    EXPECT_TRUE(m_pWizard->IsPortAvailable(64));
    EXPECT_FALSE(m_pWizard->IsPortAvailable(65));
}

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
    Click(Job(0));
    EXPECT_TRUE(next->isEnabled());
    Click(Job(2));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(m_pWizard->GetBackButton()->isHidden()); // no way back to panel 1
}

TEST_F(KordelWizardTest, ErasingAsksAndTellsTheOutcome)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
    Next();
    auto* erase = Control<QPushButton>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_ERASESAVED);
    EXPECT_EQ(erase->toolTip(), QStringLiteral("Erase saved data"));
    m_Answers[22113] = IDCANCEL;
    Click(erase);
    EXPECT_FALSE(m_pEmulator->Log().contains(":000000867A"));
    m_Answers[22113] = IDOK;
    Click(erase);
    EXPECT_TRUE(m_pEmulator->Log().contains(":000000867A"));
    EXPECT_EQ(AskedIds(), (QList<int>{22113, 22113, 22117}));

    // The instrument gone: the port state is refreshed and 22075 shown.
    ASSERT_EQ(m_pEmulator->Control("fault silence 1"), QStringLiteral("ok"));
    m_Boxes.clear();
    Click(Control<QPushButton>(m_pWizard->GetPanel2(), CPanelKordel2::IDC_ERASELOGGED));
    EXPECT_EQ(AskedIds(), (QList<int>{22112, 22075}));
}

TEST_F(KordelWizardTest, OnlySendingAnEmptyProjectEndsWithFinish)
{
    Compatibility("1", "STD");
    StartEmulator();
    Open();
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
    EXPECT_TRUE(log.contains(":02000088333013"));
    EXPECT_TRUE(log.contains(":03000089333033DE"));
    EXPECT_FALSE(log.contains(" 93 "));
}

TEST_F(KordelWizardTest, PlantsAreCollectedIntoTheTemporaryTable)
{
    Compatibility("1", "STD");
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/store.txt"), store));
    StartEmulator({QStringLiteral("--store"), store});
    Open();
    const bool changed = Project().IsChanged();
    ASSERT_NO_FATAL_FAILURE(RunJobs({1}));
    ASSERT_TRUE(WaitCompleted());
    EXPECT_EQ(Project().IsChanged(), changed); // receiving leaves the project as it was
    CTable* tmp = Project().GetTable(QStringLiteral("TMPSAVEDATA_TAB"));
    ASSERT_TRUE(tmp);
    QList<CDB_MultiString*> plants;
    for (IDPTR p = tmp->GetFirst(); p.MP; p = tmp->GetNext()) {
        if (auto* r = dynamic_cast<CDB_MultiString*>(p.MP))
            plants << r;
    }
    ASSERT_EQ(plants.size(), 2);
    EXPECT_EQ(plants[0]->GetString(2), QStringLiteral("Boiler house"));
    EXPECT_EQ(plants[0]->GetString(1), QStringLiteral("0"));
    EXPECT_EQ(plants[0]->GetString(5), QStringLiteral("WATER"));
    auto* modules = dynamic_cast<CTable*>(Project().Get(plants[0]->GetString(0)).MP);
    ASSERT_TRUE(modules);
    ASSERT_EQ(modules->GetItemCount(), 3);
    auto* first = dynamic_cast<CDB_MultiString*>(modules->GetFirst().MP);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetString(0), QStringLiteral("0.12")); // the group line
    EXPECT_EQ(first->GetString(1), QStringLiteral("A"));
    EXPECT_EQ(first->GetString(4), QStringLiteral("Radiators"));
    EXPECT_EQ(first->GetString(16), QStringLiteral("0"));
    // The completion leads on only where a panel follows: here Finish closes.
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), QStringLiteral("Finish"));
}

TEST_F(KordelWizardTest, AFailedCollectionEmptiesTheTableAndOffersRetry)
{
    Compatibility("1", "STD");
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/store.txt"), store));
    StartEmulator({QStringLiteral("--store"), store});
    Open();
    int asked = 0;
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
    ASSERT_EQ(m_pEmulator->Control("fault no-eol"), QStringLiteral("ok"));
    Next();
    ASSERT_TRUE(WaitCompleted());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(AskedIds(), QList<int>{22075});
    EXPECT_EQ(Project().GetTable(QStringLiteral("TMPSAVEDATA_TAB"))->GetItemCount(), 4); // the retry got both plants
}

} // namespace
