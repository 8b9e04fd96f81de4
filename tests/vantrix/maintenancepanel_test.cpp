// The maintenance panel as a user meets it: reached by the start panel's Maintenance button with
// the emulated instrument plugged in, its three buttons clicked, the questions answered and the
// plant list ticked on the screen.
#include "vantrixwizard_support.h"

#include "core/files.h"
#include "core/table.h"
#include "project/keldatastructx.h"
#include "ui/dlgtreelist.h"
#include "instruments/exchange/plantx.h"
#include "instruments/exchange/registerexchange.h"
#include "instruments/vantrix/dlgpanelvantrixmaintenance.h"
#include "instruments/vantrix/link/instrumentfolders.h"

#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

namespace {

using MaintPanel = CDlgPanelVantrixMaintenance;

// Drives the real maintenance panel by mouse and keyboard with the emulator behind it. Message
// boxes never wait for a user: the answerer set in SetUp notes each id in m_Asked and replies from
// m_Answers. The plant list is modal, so AnswerPlantList arms a timer before the click that opens
// it, and the timer ticks and closes the list from inside its event loop. Tests store the
// instrument's files first, call OpenPanel, click, and then check the questions, the files and the
// sent codes.
class VantrixMaintenanceTest : public VantrixWizardTest {
protected:
    void SetUp() override
    {
        VantrixWizardTest::SetUp();
        // WriteMetaData and WriteMeasurements create objects by class name, so the classes are
        // registered before any test body runs.
        RegisterExchangeClasses();
        RegisterVantrixPanel(CDlgWizVantrix::kMaintenancePanel, [](CDlgWizVantrix* w) { return new CDlgPanelVantrixMaintenance(w); });
        RegisterVantrixPanel(CDlgWizVantrix::kUpdatePanel, [](CDlgWizVantrix*) { return new CStandInPanel; });
        // An id without an entry in m_Answers gets the default for its box type, so a test sets
        // only the answers it depends on.
        m_Texts.SetMessageBoxAnswerer([this](int id, int type) {
            m_Asked << id;
            return m_Answers.contains(id) ? m_Answers.value(id) : DefaultMessageBoxAnswer(type);
        });
    }
    void TearDown() override
    {
        // The answerer captures this fixture, so it is removed before the fixture is destroyed.
        m_Texts.SetMessageBoxAnswerer(nullptr);
        VantrixWizardTest::TearDown();
    }
    QString InstrumentFile(const QString& name) const { return m_Dir.filePath(QStringLiteral("instrument/") + name); }
    void Touch(const QString& path) const
    {
        // QFile does not create folders, so the parents are made first, as for a backup file
        // inside 260101-120000.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed ASSERT in a helper like this one leaves only the helper; the calling test is
        // marked failed but goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The instrument's metadata listing plants by name and file name.
    void WriteMetaData(const QList<std::pair<QString, QString>>& plants) const
    {
        CKelMetaData meta;
        ASSERT_TRUE(meta.Init());
        for (const auto& [name, file] : plants) {
            IDPTR ref;
            ASSERT_TRUE(meta.CreateObject(ref, CDS_PlantX::StaticClassName()));
            meta.GetpRootTable()->Insert(ref, true);
            // The static cast holds because the object was created under this very class name just
            // above.
            auto* plant = static_cast<CDS_PlantX*>(ref.MP);
            plant->SetString(0, name);
            // The file name goes in unchecked, so a test can list names such as "../x.vtr" that
            // the panel has to turn down.
            plant->SetFileName(file);
        }
        ASSERT_TRUE(meta.SaveFile(InstrumentFile(QStringLiteral("MetaFile.kmd"))));
    }
    // The wizard open on the maintenance panel, reached by a click, the instrument answering.
    void OpenPanel(const QStringList& options = {})
    {
        StartEmulator(options);
        ShowWizard();
        ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
        QPushButton* maintenance = Button(CDlgPanelVantrixStart::IDC_MAINTENANCE);
        // A disabled button ignores clicks, so the click has to wait until the start panel has
        // enabled it.
        ASSERT_TRUE(WaitUntil([&] { return maintenance->isEnabled(); }, 10000));
        QTest::mouseClick(maintenance, Qt::LeftButton);
        // ThePanel is null until the wizard has switched panels, so it is tested before its
        // visibility.
        ASSERT_TRUE(WaitUntil([&] { return ThePanel() && ThePanel()->isVisible(); }, 5000));
    }
    // Null when there is no current entry or another panel is current, so a non-null result also
    // proves which panel the wizard shows.
    MaintPanel* ThePanel() const
    {
        sPanelEntry* entry = m_pWizard->GetCurrentEntry();
        return entry ? dynamic_cast<MaintPanel*>(entry->panel) : nullptr;
    }
    // Needs the maintenance panel to be current, since ThePanel is used without a null check.
    QPushButton* PanelButton(int id) const { return qobject_cast<QPushButton*>(ThePanel()->GetDlgItem(id)); }
    bool InstrumentButtonsOn() const
    {
        return PanelButton(MaintPanel::IDC_CLEANINSTRUMENT)->isEnabled() && PanelButton(MaintPanel::IDC_FORCEUPDATE)->isEnabled();
    }
    // Not the opposite of InstrumentButtonsOn: with one button on and one off both are false, so
    // waiting for either state waits for both buttons.
    bool InstrumentButtonsOff() const
    {
        return !PanelButton(MaintPanel::IDC_CLEANINSTRUMENT)->isEnabled() && !PanelButton(MaintPanel::IDC_FORCEUPDATE)->isEnabled();
    }
    // Ticks the plant list's items whose texts are given, then presses OK (Cancel when empty),
    // once the list shows; what it offered.
    void AnswerPlantList(const QStringList& tick)
    {
        // Call this before the click that opens the list: the click does not return until the
        // modal list closes. With the wizard as context, the timer is dropped if the wizard goes
        // first.
        QTimer::singleShot(100, this->m_pWizard.get(), [this, tick] { TickAndClose(tick, 100); });
    }
    // Looks for the list every 100 ms, at most attempts times (the wizard's life bounds it too).
    void TickAndClose(const QStringList& tick, int attempts)
    {
        // Any other modal window gives null here too and counts as one more attempt. 100 attempts
        // at 100 ms make about 10 seconds.
        auto* list = qobject_cast<CDlgTreeList*>(QApplication::activeModalWidget());
        if (!list) {
            if (attempts > 1)
                QTimer::singleShot(100, this->m_pWizard.get(), [this, tick, attempts] { TickAndClose(tick, attempts - 1); });
            return;
        }
        // Cleared only once a list is found, so without one the earlier content stays.
        m_Offered.clear();
        QTreeWidget* tree = list->GetTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            // Noted before the tick test, so the items left unticked are in m_Offered as well.
            m_Offered << item->text(0);
            if (!tick.contains(item->text(0)))
                continue;
            // Space on the current item ticks its box, as a user does from the keyboard.
            tree->setCurrentItem(item);
            QTest::keyClick(tree, Qt::Key_Space);
        }
        // The list enables OK when its posted check notice arrives.
        if (!tick.isEmpty())
            WaitUntil([&] { return list->GetOkButton()->isEnabled(); }, 2000);
        // A list whose ticks did not take cannot be left by OK: Cancel, so the test fails and ends.
        const bool ok = !tick.isEmpty() && list->GetOkButton()->isEnabled();
        QTest::mouseClick(ok ? list->GetOkButton() : list->GetCancelButton(), Qt::LeftButton);
    }
    // The instrument's own exchange file with one quick measurement and one logging.
    void WriteMeasurements() const
    {
        CKelDataStructX exchange;
        ASSERT_TRUE(exchange.Init() && exchange.CreateTables());
        // Each table with the class of the one object put into it.
        const std::pair<const char*, QString> objects[] = {
            {"QUICKMEAS_TAB", QStringLiteral("CDS_HydroModX")}, {"LOGGEDDATA_TAB", QStringLiteral("CDS_LogDataX")}};
        for (const auto& [table, cls] : objects) {
            IDPTR ref;
            ASSERT_TRUE(exchange.CreateObject(ref, cls));
            // The handle is generic; the cast gives null if the name does not lead to a table, and
            // the check below stops there.
            auto* owner = dynamic_cast<CTable*>(exchange.Get(QString::fromLatin1(table)).MP);
            ASSERT_TRUE(owner);
            owner->Insert(ref, true);
        }
        // Stored before the emulator starts, this file makes its status report "quick 1 logged 1".
        ASSERT_TRUE(exchange.SaveFile(InstrumentFile(QStringLiteral("keldsx.vtr"))));
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(InstrumentFile(name)); }

    // Ids of the boxes shown, in order. They add up over a test, so a test clears the list before
    // a step it wants to see alone.
    QList<int> m_Asked;
    QHash<int, int> m_Answers;
    // The item texts of the last plant list, in the order shown.
    QStringList m_Offered;
};

} // namespace

TEST_F(VantrixMaintenanceTest, TheInstrumentButtonsFollowTheInstrument)
{
    OpenPanel();
    EXPECT_EQ(PanelButton(MaintPanel::IDC_DELETELOCAL)->text(), m_Texts.Text(23252));
    // On this panel the wizard's Finish button carries another text and serves as Cancel; Next and
    // Back are hidden.
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), m_Texts.Text(23251));
    EXPECT_FALSE(m_pWizard->GetNextButton()->isVisible());
    EXPECT_FALSE(m_pWizard->GetBackButton()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return InstrumentButtonsOn(); }, 10000));
    EXPECT_EQ(qobject_cast<QLabel*>(ThePanel()->GetDlgItem(MaintPanel::IDC_VERSION))->text(), QStringLiteral("1.2.3.4"));

    ASSERT_EQ(m_Emulator.Control(QStringLiteral("unplug")), "ok");
    // Noticed once the start panel's poll and then the panel's own check have timed out: on a
    // loaded machine that takes several seconds.
    ASSERT_TRUE(WaitUntil([&] { return InstrumentButtonsOff(); }, 20000));
    EXPECT_TRUE(PanelButton(MaintPanel::IDC_DELETELOCAL)->isEnabled()) << "the PC's copies can go without an instrument";
    // No version is no blank: the line says so, as the start panel does.
    EXPECT_EQ(qobject_cast<QLabel*>(ThePanel()->GetDlgItem(MaintPanel::IDC_VERSION))->text(), m_Texts.Text(23170));
}

TEST_F(VantrixMaintenanceTest, DeletingTheDownloadedFilesEmptiesTheThreeFoldersOnYesOnly)
{
    OpenPanel();
    const QString data = GetInstrumentDataFolder(), backup = GetInstrumentBackupFolder(), maint = GetInstrumentMaintenanceFolder();
    Touch(data + QStringLiteral("/keldsx.vtr"));
    // One level deeper than the others, so emptying the folder has to remove subfolders too.
    Touch(backup + QStringLiteral("/260101-120000/keldsx.vtr"));
    Touch(maint + QStringLiteral("/MetaFile.kmd"));
    const QString outside = m_Home.filePath(QStringLiteral("keep.txt"));
    Touch(outside);
    // A deletion that followed this link would destroy keep.txt, which lies outside the three
    // folders.
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/link.txt")));

    m_Answers[23255] = IDNO;
    QTest::mouseClick(PanelButton(MaintPanel::IDC_DELETELOCAL), Qt::LeftButton);
    // The question was asked, and the No alone kept the file.
    EXPECT_EQ(m_Asked, QList<int>({23255}));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/keldsx.vtr")));

    m_Answers[23255] = IDYES;
    QTest::mouseClick(PanelButton(MaintPanel::IDC_DELETELOCAL), Qt::LeftButton);
    // The System filter matters for the link: on Unix it also lists broken links, so a leftover
    // one cannot make a folder look empty.
    for (const QString& folder : {data, backup, maint})
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a link is deleted as a link";
    EXPECT_FALSE(m_Asked.contains(27000));
    // Only the PC's copies go: no delete command was sent to the instrument.
    EXPECT_FALSE(SentCodes().contains(0x13));
}

TEST_F(VantrixMaintenanceTest, FoldersThatCannotBeFoundDeleteNothing)
{
    OpenPanel();
    // Both paths are taken now, because the getters give nothing once the Backup folder is
    // blocked.
    const QString data = GetInstrumentDataFolder(), backup = GetInstrumentBackupFolder();
    Touch(data + QStringLiteral("/keldsx.vtr"));
    // A file where the Backup folder belongs: the folder getters answer nothing.
    ASSERT_TRUE(QDir(backup).removeRecursively());
    Touch(backup);
    m_Answers[23255] = IDYES;
    QTest::mouseClick(PanelButton(MaintPanel::IDC_DELETELOCAL), Qt::LeftButton);
    // First the question, then the failure message.
    EXPECT_EQ(m_Asked, QList<int>({23255, 27000}));
    // The data folder itself was in order, yet its file stays: one folder that cannot be found
    // stops the deletion in all three.
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/keldsx.vtr")));
    EXPECT_NE(m_Texts.Text(27000), QString());
}

TEST_F(VantrixMaintenanceTest, TheCleanUpOffersTheStoredPlantsAndDeletesTheTickedWithTheirTwins)
{
    // Only A has a twin, so deleting plant A must send two deletes and leave B alone.
    for (const char* name : {"A.vtr", "A.bak", "B.vtr"})
        Touch(InstrumentFile(QString::fromLatin1(name)));
    WriteMeasurements();
    // Four entries, two of them to be offered: the instrument's own data file and a name leading
    // out of its folder must not appear in the list.
    WriteMetaData({{QStringLiteral("Plant A"), QStringLiteral("A.vtr")}, {QStringLiteral("Plant B"), QStringLiteral("B.vtr")},
        {QStringLiteral("Own"), QStringLiteral("keldsx.vtr")}, {QStringLiteral("Escape"), QStringLiteral("../x.vtr")}});
    OpenPanel();
    ASSERT_TRUE(WaitUntil([&] { return InstrumentButtonsOn(); }, 10000));
    // The starting point: without a measurement of each kind, the zeros at the end would prove
    // nothing.
    EXPECT_TRUE(m_Emulator.Control(QStringLiteral("status")).endsWith(QLatin1String("quick 1 logged 1")));
    ClearLog();
    m_Answers[23257] = IDYES;
    AnswerPlantList({QStringLiteral("Plant A")});
    // The click returns only when the list and the question have been answered, so the results can
    // be checked at once.
    QTest::mouseClick(PanelButton(MaintPanel::IDC_CLEANINSTRUMENT), Qt::LeftButton);
    EXPECT_EQ(m_Offered, QStringList({"Plant A", "Plant B"}));
    EXPECT_FALSE(Exists(QStringLiteral("A.vtr")));
    EXPECT_FALSE(Exists(QStringLiteral("A.bak")));
    EXPECT_TRUE(Exists(QStringLiteral("B.vtr")));
    EXPECT_TRUE(Exists(QStringLiteral("keldsx.vtr")));
    EXPECT_EQ(m_Asked, QList<int>({23257}));
    // One for A.vtr and one for A.bak.
    EXPECT_EQ(SentCodes().count(0x13), 2);
    // The measurements are cleared by a single command of their own, and keldsx.vtr stays as a
    // file.
    EXPECT_EQ(SentCodes().count(0x9D), 1);
    EXPECT_TRUE(m_Emulator.Control(QStringLiteral("status")).endsWith(QLatin1String("quick 0 logged 0")));
    // The clean-up must leave the regular check switched on, or the wizard would stop noticing the
    // instrument.
    EXPECT_TRUE(m_pWizard->m_bAutoCheck);
}

TEST_F(VantrixMaintenanceTest, ACancelledPlantListOrAMissingMetadataFileDeletesNoPlant)
{
    Touch(InstrumentFile(QStringLiteral("A.vtr")));
    WriteMetaData({{QStringLiteral("Plant A"), QStringLiteral("A.vtr")}});
    OpenPanel();
    ASSERT_TRUE(WaitUntil([&] { return InstrumentButtonsOn(); }, 10000));
    ClearLog();
    m_Answers[23257] = IDNO;
    // An empty list of ticks makes the helper press Cancel.
    AnswerPlantList({});
    QTest::mouseClick(PanelButton(MaintPanel::IDC_CLEANINSTRUMENT), Qt::LeftButton);
    EXPECT_EQ(m_Offered, QStringList({"Plant A"}));
    EXPECT_TRUE(Exists(QStringLiteral("A.vtr")));
    EXPECT_EQ(m_Asked, QList<int>({23257})) << "the measurement question is asked all the same";
    EXPECT_FALSE(SentCodes().contains(0x13));
    EXPECT_FALSE(SentCodes().contains(0x9D));

    // Without a metadata file there is no list and no question.
    QFile::remove(InstrumentFile(QStringLiteral("MetaFile.kmd")));
    // Drops the question from the first round, so the check below sees only this click. No plant
    // list is armed, as none should open.
    m_Asked.clear();
    QTest::mouseClick(PanelButton(MaintPanel::IDC_CLEANINSTRUMENT), Qt::LeftButton);
    EXPECT_TRUE(m_Asked.isEmpty());
    // The early way out must leave the regular check on as well.
    EXPECT_TRUE(m_pWizard->m_bAutoCheck);
}

TEST_F(VantrixMaintenanceTest, AReloadGoesToTheUpdatePanelOrSaysThePackIsMissing)
{
    OpenPanel();
    ASSERT_TRUE(WaitUntil([&] { return InstrumentButtonsOn(); }, 10000));
    QTest::mouseClick(PanelButton(MaintPanel::IDC_FORCEUPDATE), Qt::LeftButton);
    // No update pack has been made yet, so the click ends in message 23256 and the panel stays.
    EXPECT_EQ(m_Asked, QList<int>({23256}));
    EXPECT_TRUE(ThePanel()) << "still on the maintenance panel";

    QProcess pack;
    pack.start(QStringLiteral(TARVELLO_VANTRIX_EMULATOR),
        {QStringLiteral("--make-pack"), GetDocumentsFolder(), QStringLiteral("--market"), QStringLiteral("DEMO"), QStringLiteral("--app"), QStringLiteral("1.2.3.5")});
    ASSERT_TRUE(pack.waitForFinished(10000));
    ASSERT_EQ(pack.exitCode(), 0);
    m_Asked.clear();
    QTest::mouseClick(PanelButton(MaintPanel::IDC_FORCEUPDATE), Qt::LeftButton);
    EXPECT_TRUE(m_Asked.isEmpty());
    // The same click now changes panels without a message, and the update list is already there
    // for the next panel.
    EXPECT_EQ(m_pWizard->GetCurrentEntry()->value, CDlgWizVantrix::kUpdatePanel);
    ASSERT_TRUE(m_pWizard->GetUpdateList());
}

TEST_F(VantrixMaintenanceTest, TheCancelButtonReturnsToTheStartPanel)
{
    OpenPanel();
    QTest::mouseClick(m_pWizard->GetFinishButton(), Qt::LeftButton);
    EXPECT_EQ(m_pWizard->GetCurrentEntry()->value, CDlgWizVantrix::kStartPanel);
    // Cancel leaves the panel, not the wizard.
    EXPECT_TRUE(m_pWizard->isVisible());
}

// PlantFilesToDelete is static and works on the name alone, so no wizard or emulator is needed.
TEST(VantrixMaintenanceNames, OnlyPlainPlantNamesAreDeletedWithTheirTwins)
{
    // An empty list means nothing may be deleted: names with a slash or backslash, the empty name
    // and the last one, 35 characters long, are turned down. Other names give themselves, and a
    // .vtr with something before the dot its .bak as well.
    const struct {
        const char* name;
        QStringList files;
    } cases[] = {
        {"plant1.vtr", {"plant1.vtr", "plant1.bak"}},
        {"notes.txt", {"notes.txt"}},
        {".vtr", {".vtr"}},
        {"../x.vtr", {}},
        {"a/b.vtr", {}},
        {"a\\b.vtr", {}},
        {"", {}},
        {"0123456789012345678901234567890.vtr", {}}, // longer than the header holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgPanelVantrixMaintenance::PlantFilesToDelete(QString::fromLatin1(c.name)), c.files) << c.name;
}
