// The update panel driven as a user drives it: the start panel's update link clicked, "Update"
// (then "Cancel") pressed on the wizard, message boxes answered by the test. The update pack is
// written below the test's documents folder by the emulator's --make-pack; the instrument's own
// table (what an older pack left on it) decides what is due.
#include "vantrixwizard_support.h"

#include "vantrixpack_support.h"

#include "core/files.h"
#include "core/filetable.h"
#include "instruments/vantrix/dlgpanelvantrixupdate.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentfolders.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QProgressBar>
#include <QTreeWidget>

namespace updatepanel {

using UP = CDlgPanelVantrixUpdate;

using vantrix_pack::kNewPack;
using vantrix_pack::kOldPack;
using vantrix_pack::MakePack;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VantrixUpdatePanelTest : public VantrixWizardTest {
protected:
    void SetUp() override
    {
        VantrixWizardTest::SetUp();
        RegisterVantrixPanel(CDlgWizVantrix::kUpdatePanel, [](CDlgWizVantrix* w) { return new CDlgPanelVantrixUpdate(w); });
        UP::SetPauseScalePercent(5);
    }
    void TearDown() override
    {
        if (m_pSampler)
            m_pSampler->stop();
        UP::SetPauseScalePercent(100);
        VantrixWizardTest::TearDown();
    }
    QString PackFolder() const { return GetDocumentsFolder() + QStringLiteral("/Tarvello/vantrix/DEMO"); }
    QString InstrumentFile(const QString& name) const { return m_Dir.filePath(QStringLiteral("instrument/") + name); }
    // The installed pack, and the instrument's table from an older pack (none when oldPack is empty).
    void InstallPacks(const QStringList& newPack, const QStringList& oldPack)
    {
        ASSERT_TRUE(MakePack(GetDocumentsFolder(), newPack));
        if (oldPack.isEmpty())
            return;
        QTemporaryDir old;
        ASSERT_TRUE(MakePack(old.path(), oldPack));
        QFile::remove(InstrumentFile(QStringLiteral("hft-vantrix.txt")));
        ASSERT_TRUE(QFile::copy(old.filePath(QStringLiteral("Tarvello/vantrix/DEMO/hft-vantrix.txt")), InstrumentFile(QStringLiteral("hft-vantrix.txt"))));
    }
    void StoreOnInstrument(const QString& name, const QByteArray& bytes) const
    {
        QFile f(InstrumentFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The wizard with the start panel's check done; the update panel through the link a user clicks.
    void OpenByLink(const QStringList& emulatorOptions = {})
    {
        StartEmulator(QStringList {QStringLiteral("--reboot-ms"), QStringLiteral("200")} + emulatorOptions);
        ShowWizard();
        QLabel* link = Label(CDlgPanelVantrixStart::IDC_UPDATELINK);
        ASSERT_TRUE(WaitPolled(Panel(), [&] { return link->isVisible() && !m_pWizard->m_bPortOpen; }, 10000));
        // The link is the label's whole text: a click on its first letters follows it.
        const QPoint at(QFontMetrics(link->font()).horizontalAdvance(QStringLiteral("Van")), link->height() / 2);
        QTest::mouseClick(link, Qt::LeftButton, {}, at);
        ASSERT_TRUE(WaitUntil([&] { return UpdatePanel() && UpdatePanel()->isVisible(); }, 3000));
        WaitForIdleVersions();
    }
    // The update panel through the maintenance entry: the whole pack.
    void OpenForced(const QStringList& emulatorOptions = {})
    {
        StartEmulator(QStringList {QStringLiteral("--reboot-ms"), QStringLiteral("200")} + emulatorOptions);
        ShowWizard();
        ASSERT_TRUE(WaitPolled(Panel(), [&] { return (!m_pWizard->m_arVersions[0].isEmpty() || m_pWizard->m_bBootMode) && !m_pWizard->m_bPortOpen; }, 10000));
        m_pWizard->m_bAutoCheck = false;
        ASSERT_TRUE(m_pWizard->ShowUpdatePanel(true));
        m_pWizard->m_bAutoCheck = true;
        ASSERT_TRUE(UpdatePanel()->isVisible());
        WaitForIdleVersions();
    }
    void WaitForIdleVersions()
    {
        ASSERT_TRUE(WaitUntil([&] { return NextButton()->isEnabled() && !m_pWizard->m_bPortOpen; }, 8000));
    }
    UP* UpdatePanel() const { return m_pWizard->findChild<UP*>(); }
    QPushButton* NextButton() const { return m_pWizard->GetNextButton(); }
    QString PanelText(int id) const { return qobject_cast<QLabel*>(UpdatePanel()->GetDlgItem(id))->text(); }
    QTreeWidget* List() const { return qobject_cast<QTreeWidget*>(UpdatePanel()->GetDlgItem(UP::IDC_CATEGORIES)); }
    QStringList Rows(int column) const
    {
        QStringList rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows << List()->topLevelItem(i)->text(column);
        return rows;
    }
    // Unticks the backup check box as a user does.
    void UntickBackup()
    {
        auto* box = qobject_cast<QCheckBox*>(UpdatePanel()->GetDlgItem(UP::IDC_BACKUP));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_FALSE(box->isChecked());
    }
    // Ends one case of a table: wizard, emulator, answerer and the instrument's files.
    void EndCase()
    {
        m_Texts.SetMessageBoxAnswerer({});
        m_pWizard.reset();
        m_Emulator.Stop();
        QDirIterator files(m_Dir.filePath(QStringLiteral("instrument")), QDir::Files);
        while (files.hasNext())
            QFile::remove(files.next());
    }
    // Presses "Update": the update runs inside the click, as on the screen. The automatic check
    // goes off and the line is let go first, so that no poll holds the line at the press.
    void PressUpdate()
    {
        m_pWizard->m_bAutoCheck = false;
        ASSERT_TRUE(WaitUntil([&] { return !m_pWizard->m_bPortOpen && NextButton()->isEnabled(); }, 5000));
        ASSERT_EQ(NextButton()->text(), m_Texts.Text(23179));
        ASSERT_TRUE(NextButton()->isVisible() && NextButton()->isEnabled());
        ClearLog();
        QTest::mouseClick(NextButton(), Qt::LeftButton);
    }
    // Calls fn every 5 ms while the test runs (in the middle of an update too).
    void Sample(std::function<void()> fn)
    {
        m_pSampler = std::make_unique<QTimer>();
        m_pSampler->setInterval(5);
        QObject::connect(m_pSampler.get(), &QTimer::timeout, std::move(fn));
        m_pSampler->start();
    }
    // The commands sent with the file each named, in order: (code, name) of 0x12, 0x16, 0x89, 0x8C.
    QList<QPair<int, QString>> FileCommands() const
    {
        QList<QPair<int, QString>> out;
        for (const QByteArray& line : ReadAll(LogPath()).split('\n')) {
            const qsizetype at = line.indexOf(" > ");
            if (at < 0)
                continue;
            const QByteArray frame = QByteArray::fromHex(line.mid(at + 3).replace(' ', ""));
            const int code = frame.isEmpty() ? -1 : quint8(frame.at(0));
            if (code == 0x12 || code == 0x16 || code == 0x89 || code == 0x8C)
                out << qMakePair(code, QString::fromLatin1(frame.mid(1)));
        }
        return out;
    }
    bool SentWith(int code, const QString& name) const
    {
        for (const auto& [c, text] : FileCommands()) {
            if (c == code && text.contains(name))
                return true;
        }
        return false;
    }
    // The texts on show that their control cuts off: too wide on one line, too tall when wrapped.
    static QStringList CutTexts(QWidget* panel)
    {
        QStringList cut;
        for (QLabel* l : panel->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            if (l->wordWrap() ? l->heightForWidth(l->width()) > l->height() : l->sizeHint().width() > l->width())
                cut << l->text();
        }
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->sizeHint().width() > b->width())
                cut << b->text();
        }
        return cut;
    }
    static void SaveShot(QWidget* w, const QString& name)
    {
        QDir().mkpath(QStringLiteral("screenshots"));
        w->grab().save(QStringLiteral("screenshots/vantrix-update-") + name + QStringLiteral(".png"));
    }

    std::unique_ptr<QTimer> m_pSampler;
};


TEST(VantrixUpdateProgress, StatusAndBarsOfACategory)
{
    EXPECT_EQ(UP::FormatCategoryStatus(204800, 50), QStringLiteral("100.0/200.0 kB"));
    EXPECT_EQ(UP::FormatCategoryStatus(49152, 25), QStringLiteral("12.0/48.0 kB"));
    const struct {
        double done, total;
        bool finished;
        double percent;
    } cases[] = {{0, 0, false, 0}, {0, 0, true, 100}, {50, 200, false, 25}, {300, 200, false, 100}, {200, 200, true, 100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(UP::ProgressPercent(c.done, c.total, c.finished), c.percent) << c.done << "/" << c.total;
}

TEST_F(VantrixUpdatePanelTest, IdleLinesFollowTheInstrumentAndThePack)
{
    InstallPacks(kNewPack, kOldPack);
    OpenByLink();
    // The pack's versions, and what the handheld reports.
    EXPECT_EQ(PanelText(UP::IDC_NEWHANDHELD), QStringLiteral("Handheld: 1.2.3.5"));
    EXPECT_EQ(PanelText(UP::IDC_NEWDATABASE), QStringLiteral("Database: 5.7.0-DEMO"));
    EXPECT_EQ(PanelText(UP::IDC_NEWWIRELESS), QStringLiteral("Wireless: 2.2.0"));
    EXPECT_EQ(PanelText(UP::IDC_NEWSENSOR), QStringLiteral("Dp sensor: 1.4.0"));
    EXPECT_TRUE(WaitUntil([&] { return PanelText(UP::IDC_CURHANDHELD) == QStringLiteral("Handheld: 1.2.3.4"); }, 3000));
    EXPECT_EQ(PanelText(UP::IDC_CURDATABASE), QStringLiteral("Database: 5.6.7-DEMO"));
    EXPECT_EQ(PanelText(UP::IDC_CURWIRELESS), QStringLiteral("Wireless: 2.1.0"));
    EXPECT_EQ(PanelText(UP::IDC_CURSENSOR), QStringLiteral("Dp sensor: 1.3.0"));
    EXPECT_EQ(Rows(0), (QStringList {m_Texts.Text(23192), m_Texts.Text(23194), m_Texts.Text(23193), m_Texts.Text(23210)}));
    EXPECT_EQ(Rows(1), QStringList(4, m_Texts.Text(23196)));
    EXPECT_FALSE(m_pWizard->GetBackButton()->isVisible());
    SaveShot(m_pWizard.get(), QStringLiteral("idle"));
    EXPECT_EQ(CutTexts(UpdatePanel()).join(u'|').toStdString(), "");

    // The instrument goes: the not-connected line, dashes, and no Update.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("unplug")), "ok");
    EXPECT_TRUE(WaitUntil([&] { return !NextButton()->isEnabled(); }, 8000));
    EXPECT_EQ(PanelText(UP::IDC_CURHANDHELD), QStringLiteral("Handheld:  Not connected"));
    for (const auto& [id, line] : {std::pair {UP::IDC_CURDATABASE, "Database: -"}, std::pair {UP::IDC_CURWIRELESS, "Wireless: -"},
             std::pair {UP::IDC_CURSENSOR, "Dp sensor: -"}})
        EXPECT_EQ(PanelText(id), QLatin1String(line));

    // Close goes back to the start panel.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("plug")), "ok");
    QTest::mouseClick(m_pWizard->GetFinishButton(), Qt::LeftButton);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_FALSE(UpdatePanel()->isVisible());
}

// The first pass sends the application and postpones the wireless firmware it is too old for;
// after the restart the second pass programs it, and the instrument then reports the pack.
TEST_F(VantrixUpdatePanelTest, TwoPassesBringTheHandheldToThePack)
{
    QStringList pack = kNewPack;
    pack << QStringLiteral("--compat") << QStringLiteral("1.2.3.5");
    QStringList old = kOldPack;
    old << QStringLiteral("--compat") << QStringLiteral("1.2.3.5");
    InstallPacks(pack, old);
    StoreOnInstrument(QStringLiteral("p1.vtr"), "plant");
    StoreOnInstrument(QStringLiteral("p1.bak"), "plant backup");
    StoreOnInstrument(QStringLiteral("x.txt"), "other");
    StoreOnInstrument(QStringLiteral("keldsx.vtr"), "data");
    OpenByLink();
    // Replies a little slower than a line could carry them, so the rows' progress shows.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 40")), "ok");

    QStringList statuses;
    bool shot = false;
    Sample([&] {
        if (!UpdatePanel()->IsUpdating())
            return;
        const QString s = List()->topLevelItem(0) ? List()->topLevelItem(0)->text(1) : QString();
        if (statuses.isEmpty() || statuses.last() != s)
            statuses << s;
        if (!shot && s.endsWith(QLatin1String(" kB"))) {
            shot = true;
            SaveShot(m_pWizard.get(), QStringLiteral("during-category"));
            EXPECT_EQ(CutTexts(UpdatePanel()).join(u'|').toStdString(), "");
        }
    });
    PressUpdate();
    m_pSampler->stop();
    // The backup: the data file and the instrument's plants, not its other files.
    const QString backup = m_pWizard->LastBackupFolder();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_EQ(QDir(backup).entryList(QDir::Files, QDir::Name), (QStringList {"keldsx.vtr", "p1.bak", "p1.vtr"}));
    // The rows went from waiting through their progress to done.
    EXPECT_EQ(statuses.value(0), m_Texts.Text(23196));
    // The first category holds two files of 12 kB.
    const QStringList progress = statuses.filter(QRegularExpression(QStringLiteral("^\\d+\\.\\d/24\\.0 kB$")));
    EXPECT_FALSE(progress.isEmpty()) << statuses.join(u'|').toStdString();
    for (qsizetype i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].section(u'/', 0, 0).toDouble(), progress[i - 1].section(u'/', 0, 0).toDouble());
    EXPECT_EQ(statuses.last(), m_Texts.Text(23197));
    // The application and the firmware it must run first go as update files; the firmware waits.
    EXPECT_TRUE(SentWith(0x16, QStringLiteral("app.bin")));
    EXPECT_TRUE(SentWith(0x16, QStringLiteral("handheld.srec")));
    EXPECT_FALSE(SentWith(0x89, QStringLiteral("handheld.srec")));
    EXPECT_TRUE(SentWith(0x12, QStringLiteral("hft-vantrix.txt")));
    EXPECT_TRUE(SentCodes().contains(0x87));
    const QByteArray source = ReadAll(PackFolder() + QStringLiteral("/handheld.srec"));
    EXPECT_EQ(ReadAll(InstrumentFile(QStringLiteral("handheld.srec"))).size(), source.size() + 2);
    EXPECT_TRUE(m_Texts.BoxIds().contains(23413));
    EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23207));
    EXPECT_EQ(UpdatePanel()->HandheldFirmwareState(), UP::kFirmwarePostponed);
    EXPECT_TRUE(QDir(GetInstrumentMaintenanceFolder()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("\\.(bin|srec|xdb)$"))).isEmpty());
    SaveShot(m_pWizard.get(), QStringLiteral("outcome"));
    EXPECT_EQ(CutTexts(UpdatePanel()).join(u'|').toStdString(), "");

    // Update is offered again, once the restarted handheld answers with its new application.
    EXPECT_TRUE(NextButton()->isVisible());
    EXPECT_EQ(NextButton()->text(), m_Texts.Text(23179));
    EXPECT_FALSE(m_pWizard->GetFinishButton()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return PanelText(UP::IDC_CURHANDHELD) == QStringLiteral("Handheld: 1.2.3.5"); }, 8000));
    WaitForIdleVersions();
    m_Texts.m_Boxes.clear();
    UntickBackup();
    PressUpdate();
    EXPECT_TRUE(SentWith(0x12, QStringLiteral("handheld.srec")));
    EXPECT_TRUE(SentWith(0x89, QStringLiteral("handheld.srec")));
    EXPECT_TRUE(SentWith(0x8C, QStringLiteral("sensorunit.srec")));
    EXPECT_FALSE(m_Texts.BoxIds().contains(23413));
    EXPECT_EQ(Rows(1).last(), m_Texts.Text(23197));
    EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23207));
    EXPECT_FALSE(NextButton()->isVisible());
    EXPECT_TRUE(m_pWizard->GetFinishButton()->isEnabled());

    // The instrument reports the pack; back on the start panel nothing is due.
    ASSERT_TRUE(WaitUntil([&] { return PanelText(UP::IDC_CURWIRELESS) == QStringLiteral("Wireless: 2.2.0"); }, 8000));
    EXPECT_EQ(PanelText(UP::IDC_CURHANDHELD), QStringLiteral("Handheld: 1.2.3.5"));
    EXPECT_EQ(PanelText(UP::IDC_CURSENSOR), QStringLiteral("Dp sensor: 1.4.0"));
    QTest::mouseClick(m_pWizard->GetFinishButton(), Qt::LeftButton);
    ASSERT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return Version() == QStringLiteral("1.2.3.5") && !m_pWizard->m_bPortOpen; }, 8000));
    // The start panel's next check, of the new handheld, has run.
    const int polls = Panel()->GetPollCount();
    ASSERT_TRUE(WaitPolled(Panel(), [&] { return Panel()->GetPollCount() > polls && !m_pWizard->m_bPortOpen; }, 8000));
    EXPECT_FALSE(Label(CDlgPanelVantrixStart::IDC_UPDATELINK)->isVisible());
    EXPECT_EQ(m_pWizard->CheckForUpdate(false), 2);
}

TEST_F(VantrixUpdatePanelTest, PlainFilesGoWithoutTrailer)
{
    QStringList pack = kNewPack;
    pack << QStringLiteral("--file") << QStringLiteral("tips.vnb:1.0.0:3000") << QStringLiteral("--file") << QStringLiteral("help.txt:1.0.0:2000");
    InstallPacks(pack, kOldPack);
    OpenByLink();
    EXPECT_EQ(Rows(0).value(3), m_Texts.Text(23195));
    UntickBackup();
    PressUpdate();
    EXPECT_TRUE(SentWith(0x12, QStringLiteral("tips.vnb")));
    EXPECT_TRUE(SentWith(0x16, QStringLiteral("help.txt")));
    EXPECT_EQ(ReadAll(InstrumentFile(QStringLiteral("tips.vnb"))), ReadAll(PackFolder() + QStringLiteral("/tips.vnb")));
    EXPECT_EQ(ReadAll(InstrumentFile(QStringLiteral("hft-vantrix.txt"))), ReadAll(PackFolder() + QStringLiteral("/hft-vantrix.txt")));
    EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23207));
}

TEST_F(VantrixUpdatePanelTest, AnEmptyListSendsTheTableAndRestarts)
{
    InstallPacks(kNewPack, {});
    // A pack table without records: nothing to send but itself.
    QFile table(PackFolder() + QStringLiteral("/hft-vantrix.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.close();
    OpenForced();
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    UntickBackup();
    PressUpdate();
    EXPECT_EQ(FileCommands().size(), 1);
    EXPECT_TRUE(SentWith(0x12, QStringLiteral("hft-vantrix.txt")));
    EXPECT_TRUE(SentCodes().contains(0x87));
    EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23207));
    EXPECT_TRUE(m_pWizard->GetFinishButton()->isEnabled());
}

TEST_F(VantrixUpdatePanelTest, BootModeSendsNoFirmware)
{
    InstallPacks(kNewPack, kOldPack);
    OpenByLink({QStringLiteral("--boot")});
    EXPECT_EQ(Rows(0), (QStringList {m_Texts.Text(23192), m_Texts.Text(23194), m_Texts.Text(23193)}));
    UntickBackup();
    PressUpdate();
    EXPECT_TRUE(SentWith(0x16, QStringLiteral("app.bin")));
    for (const char* firmware : {"handheld.srec", "sensorunit.srec"}) {
        EXPECT_FALSE(SentWith(0x12, QLatin1String(firmware))) << firmware;
        EXPECT_FALSE(SentWith(0x16, QLatin1String(firmware))) << firmware;
    }
    EXPECT_FALSE(SentCodes().contains(0x89));
    EXPECT_FALSE(SentCodes().contains(0x8C));
    EXPECT_TRUE(SentCodes().contains(0x87));
    EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23207));
}

// Cancel confirmed between two files, by the Cancel button or by closing the wizard.
TEST_F(VantrixUpdatePanelTest, ACancelledUpdateDoesNotRestartTheHandheld)
{
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close box" : "Cancel button");
        InstallPacks(kNewPack, kOldPack);
        OpenByLink();
        UntickBackup();
        m_Texts.m_Boxes.clear();
        m_Texts.SetMessageBoxAnswerer([](int id, int) { return id == 23191 ? IDYES : IDOK; });
        bool pressed = false;
        Sample([&] {
            // As soon as the first file is on the instrument.
            if (pressed || !QFileInfo::exists(InstrumentFile(QStringLiteral("app.bin"))) || !UpdatePanel()->IsUpdating())
                return;
            pressed = true;
            EXPECT_EQ(NextButton()->text(), m_Texts.Text(23180));
            if (byClose)
                m_pWizard->close();
            else
                QTest::mouseClick(NextButton(), Qt::LeftButton);
        });
        PressUpdate();
        m_pSampler->stop();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(m_Texts.BoxIds(), QList<int> {23191});
        EXPECT_EQ(m_Texts.m_Boxes.front().second, MB_ICONERROR | MB_YESNO);
        EXPECT_FALSE(SentCodes().contains(0x87));
        EXPECT_FALSE(SentWith(0x12, QStringLiteral("hft-vantrix.txt")));
        EXPECT_FALSE(QFileInfo::exists(InstrumentFile(QStringLiteral("keldb.xdb"))));
        if (byClose) {
            EXPECT_FALSE(m_pWizard->isVisible());
        } else {
            EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23208));
            EXPECT_TRUE(m_pWizard->GetFinishButton()->isEnabled());
        }
        EndCase();
    }
}

TEST_F(VantrixUpdatePanelTest, ACutTransferFailsTheUpdate)
{
    InstallPacks(kNewPack, kOldPack);
    OpenByLink();
    UntickBackup();
    // The third block of the first file never arrives: the line is gone.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault hangup-after 2")), "ok");
    PressUpdate();
    EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23206));
    EXPECT_EQ(Rows(1).value(0), QString());
    EXPECT_EQ(Rows(1).value(1), m_Texts.Text(23196)); // the next category never started
    EXPECT_FALSE(SentCodes().contains(0x87));
    EXPECT_FALSE(SentWith(0x12, QStringLiteral("hft-vantrix.txt")));
    EXPECT_TRUE(QDir(GetInstrumentMaintenanceFolder()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("\\.(bin|srec|xdb)$"))).isEmpty());
    EXPECT_TRUE(m_pWizard->GetFinishButton()->isEnabled());
}

// A failed backup asks whether to cancel: No goes on with the update, Yes ends it.
TEST_F(VantrixUpdatePanelTest, AFailedBackupAsksWhetherToCancel)
{
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        InstallPacks(kNewPack, kOldPack);
        StoreOnInstrument(QStringLiteral("p1.vtr"), "plant");
        OpenByLink();
        // A listed plant that cannot be fetched, and a name that would leave the backup folder.
        ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault name ghost.vtr")), "ok");
        ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault name ../x.vtr")), "ok");
        m_Texts.m_Boxes.clear();
        m_Texts.SetMessageBoxAnswerer([answer](int id, int) { return id == 23191 ? answer : IDOK; });
        PressUpdate();
        EXPECT_EQ(m_Texts.BoxIds().value(0), 23191);
        EXPECT_TRUE(QFileInfo::exists(QDir(m_pWizard->LastBackupFolder()).filePath(QStringLiteral("p1.vtr"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(m_pWizard->LastBackupFolder()).filePath(QStringLiteral("ghost.vtr"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(m_pWizard->LastBackupFolder()).filePath(QStringLiteral("../x.vtr"))));
        EXPECT_EQ(SentCodes().contains(0x87), answer == IDNO);
        EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(answer == IDNO ? 23207 : 23208));
        EndCase();
    }
}

// The Dp sensor step waits for a sensor: Cancel leaves it undone, Retry once it is there programs it.
TEST_F(VantrixUpdatePanelTest, TheSensorStepWaitsForTheSensor)
{
    for (const bool plugIn : {false, true}) {
        SCOPED_TRACE(plugIn ? "plugged in at the question" : "cancelled");
        InstallPacks(kNewPack, kOldPack);
        OpenByLink();
        UntickBackup();
        ASSERT_EQ(m_Emulator.Control(QStringLiteral("sensor off")), "ok");
        m_Texts.m_Boxes.clear();
        int asked = 0;
        m_Texts.SetMessageBoxAnswerer([&](int id, int) {
            if (id != 23209)
                return int(IDOK);
            if (++asked == 2 && plugIn) {
                EXPECT_EQ(m_Emulator.Control(QStringLiteral("sensor on")), "ok");
            }
            return asked < 2 || plugIn ? int(IDRETRY) : int(IDCANCEL);
        });
        PressUpdate();
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(m_Texts.m_Boxes.front().second, MB_ICONWARNING | MB_RETRYCANCEL);
        EXPECT_EQ(SentWith(0x8C, QStringLiteral("sensorunit.srec")), plugIn);
        EXPECT_EQ(UpdatePanel()->SensorFirmwareState(), plugIn ? UP::kFirmwareDone : UP::kFirmwareDue);
        EXPECT_TRUE(SentWith(0x89, QStringLiteral("handheld.srec")));
        EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23207));
        EndCase();
    }
}

// A refused table or firmware step fails the update, but the handheld still restarts onto what it
// holds; the handheld's step runs after a failed sensor step. Next stays disabled from the
// firmware steps through the restart's wait.
TEST_F(VantrixUpdatePanelTest, AFailedTableOrFirmwareStepStillRestartsTheHandheld)
{
    const struct {
        const char* fault;
        bool firmwareFailed;
    } cases[] = {
        {"fault refuse 0x12 hft-vantrix.txt", false},
        {"fault refuse 0x8C", true},
        {"fault refuse 0x89", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        InstallPacks(kNewPack, kOldPack);
        OpenByLink();
        UntickBackup();
        ASSERT_EQ(m_Emulator.Control(QLatin1String(c.fault)), "ok");
        QStringList nextDuringWait;
        Sample([&] {
            if (!UpdatePanel()->IsUpdating())
                return;
            const QString action = PanelText(UP::IDC_ACTION);
            if (action == m_Texts.Text(23205) || action == m_Texts.Text(23203) || action == m_Texts.Text(23204))
                nextDuringWait << (NextButton()->isEnabled() ? action : QString());
        });
        PressUpdate();
        m_pSampler->stop();
        EXPECT_EQ(PanelText(UP::IDC_ACTION), m_Texts.Text(23206));
        EXPECT_TRUE(SentCodes().contains(0x87));
        EXPECT_TRUE(SentWith(0x89, QStringLiteral("handheld.srec")));
        EXPECT_TRUE(SentWith(0x8C, QStringLiteral("sensorunit.srec")));
        EXPECT_EQ(Rows(1).last(), m_Texts.Text(c.firmwareFailed ? 23199 : 23197));
        EXPECT_FALSE(nextDuringWait.isEmpty());
        nextDuringWait.removeAll(QString());
        EXPECT_EQ(nextDuringWait.join(u'|').toStdString(), "") << "Next enabled while waiting";
        EXPECT_TRUE(m_pWizard->GetFinishButton()->isEnabled());
        EndCase();
    }
}

// The panel's right-most button keeps the wizard's own caption.
TEST_F(VantrixUpdatePanelTest, TheRightMostButtonReadsFinish)
{
    InstallPacks(kNewPack, kOldPack);
    OpenByLink();
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), m_Texts.Text(22069));
}

} // namespace updatepanel
