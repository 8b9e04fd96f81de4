// The whole newer-instrument wizard against the emulated instrument, as a user goes through it:
// the real five panels, clicks on the visible buttons, trees and lists, questions answered. One
// round goes connect -> download a plant -> upload it under another name -> clean up -> forced
// reload -> update; the other rows cut the line ("fault hangup-after 1") in the middle of every
// instrument operation and look at what is left: the message, the working folders, the project,
// and whether the wizard works again once the instrument is plugged back in.
#include "vantrixpanels_support.h"

#include "vantrixpack_support.h"

#include "core/files.h"
#include "helpers/qstringprint.h"

#include "ui/dlgtreelist.h"
#include "instruments/vantrix/dlgpanelvantrixmaintenance.h"
#include "instruments/vantrix/dlgpanelvantrixupdate.h"
#include "instruments/vantrix/link/instrumentfolders.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace wizard_e2e {

using UP = CDlgPanelVantrixUpdate;
using MP = CDlgPanelVantrixMaintenance;
constexpr qint32 kMeasured = 1236952800; // 13 March 2009, 14:00

using vantrix_pack::kNewPack;
using vantrix_pack::kOldPack;
using vantrix_pack::MakePack;

class VantrixWizardEndToEnd : public VantrixPanelsTest {
protected:
    void SetUp() override
    {
        VantrixPanelsTest::SetUp();
        UP::SetPauseScalePercent(5);
        // The instrument's own reply times: a whole round on a loaded machine must not run
        // into a shortened wait (a cut line is noticed at once all the same).
        CInstrumentPort::SetTimeScalePercent(100);
        // A question stays up as long as a user reads it (m_iReadMs), the events going on as
        // under a message box.
        m_App->SetMessageBoxAnswerer([this](int id, int type, const QString& shown) {
            m_Boxes.push_back({id, type, shown});
            if (m_iReadMs > 0)
                WaitUntil([] { return false; }, m_iReadMs);
            const auto it = m_Answers.find(id);
            return it != m_Answers.end() ? it->second : DefaultButtonAnswer(type);
        });
    }
    void TearDown() override
    {
        UP::SetPauseScalePercent(100);
        VantrixPanelsTest::TearDown();
    }

    // --- the instrument and the PC before the wizard opens ---

    // The pack below the documents folder and the older table on the instrument: an update is due.
    void InstallPacks()
    {
        ASSERT_TRUE(MakePack(GetDocumentsFolder(), kNewPack));
        QTemporaryDir old;
        ASSERT_TRUE(MakePack(old.path(), kOldPack));
        ASSERT_TRUE(QFile::copy(old.filePath(QStringLiteral("Tarvello/vantrix/DEMO/hft-vantrix.txt")), InstrumentFile(QStringLiteral("hft-vantrix.txt"))));
    }
    // keldsx.vtr with a quick measurement and a logging; the plant North (plant01.vtr, with its
    // twin plant01.bak) of another project, listed in MetaFile.kmd.
    void WriteInstrument()
    {
        {
            CKelDataStructX x;
            ASSERT_TRUE(x.CreateTables());
            IDPTR ref;
            ASSERT_TRUE(x.CreateObject(ref, CDS_HydroModX::StaticClassName()));
            static_cast<CTable*>(x.Get(QStringLiteral("QUICKMEAS_TAB")).MP)->Insert(ref, true);
            auto* qm = static_cast<CDS_HydroModX*>(ref.MP);
            qm->SetHMName(QStringLiteral("QM single"));
            qm->SetQMID(QStringLiteral("QM-ONE"));
            qm->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
            qm->GetMeasData(1)->m_MeasDate = kMeasured;
            qm->GetMeasData(1)->m_QMFlags = 4;
            ASSERT_TRUE(x.CreateObject(ref, CDS_LogDataX::StaticClassName()));
            static_cast<CTable*>(x.Get(QStringLiteral("LOGGEDDATA_TAB")).MP)->Insert(ref, true);
            auto* log = static_cast<CDS_LogDataX*>(ref.MP);
            log->SetName(QStringLiteral("Boiler room"));
            ASSERT_TRUE(log->CreateChannels(1, 1));
            log->SetTimeBase(kMeasured + 7200, 60);
            ASSERT_TRUE(Save(x, InstrumentFile(QStringLiteral("keldsx.vtr"))));
        }
        // The plant is another project's network: Riser with its circuit Radiator.
        ASSERT_TRUE(Project().Init());
        SetRef(QStringLiteral("Other"));
        CDS_HydroMod* riser = Module("Riser", "DC_BV", true);
        ASSERT_TRUE(riser);
        riser->SetModuleStatus(4);
        Module("Radiator", "DC_BV", false, riser)->SetModuleStatus(4);
        ASSERT_TRUE(ExportProject(InstrumentFile(QStringLiteral("plant01.vtr")), QStringLiteral("North")));
        ASSERT_TRUE(QFile::copy(InstrumentFile(QStringLiteral("plant01.vtr")), InstrumentFile(QStringLiteral("plant01.bak"))));
        ASSERT_TRUE(WriteMeta({{QStringLiteral("North"), QStringLiteral("plant01.vtr"), Project().GetUniqueID()}}));
        ASSERT_TRUE(Project().Init());
        SetRef(QStringLiteral("Open project"));
    }
    // The emulator behind a link of the test's own: plugged in again, the instrument gets a new
    // pseudo-terminal, and the freed one's name may already be another program's.
    void StartLogged(const QStringList& options = {})
    {
        StartEmulator(QStringList {QStringLiteral("--link"), m_Dir.filePath(QStringLiteral("vantrix")), QStringLiteral("--log"), LogPath(),
                          QStringLiteral("--reboot-ms"), QStringLiteral("200")}
            + options);
    }
    QString LogPath() const { return m_Dir.filePath(QStringLiteral("frames.log")); }
    QString Control(const QString& line) { return m_Emulator.Control(line); }
    bool Status(const QString& tail) { return Control(QStringLiteral("status")).endsWith(tail); }

    // --- what the user sees ---

    template <class P>
    P* Current() const
    {
        sPanelEntry* entry = m_pWizard ? m_pWizard->GetCurrentEntry() : nullptr;
        return entry ? dynamic_cast<P*>(entry->panel) : nullptr;
    }
    int CurrentValue() const { return m_pWizard->GetCurrentEntry() ? m_pWizard->GetCurrentEntry()->value : -1; }
    QString Version() const { return StartText(CDlgPanelVantrixStart::IDC_VERSION); }
    bool Connected(int ms = 20000) const
    {
        return WaitUntil([&] { return Version() == QStringLiteral("1.2.3.4") && StartButton(CDlgPanelVantrixStart::IDC_DOWNLOAD)->isEnabled(); }, ms);
    }
    bool NotConnected(int ms = 20000) const
    {
        return WaitUntil([&] { return Version() == m_App->LoadLocalizedString(23170) && !StartButton(CDlgPanelVantrixStart::IDC_DOWNLOAD)->isEnabled(); }, ms);
    }
    CDlgPanelVantrixDownload* Download() const { return Current<CDlgPanelVantrixDownload>(); }
    CDlgPanelVantrixUpload* Upload() const { return Current<CDlgPanelVantrixUpload>(); }
    MP* Maintenance() const { return Current<MP>(); }
    UP* Update() const { return Current<UP>(); }
    QPushButton* MaintenanceButton(int id) const { return qobject_cast<QPushButton*>(Maintenance()->GetDlgItem(id)); }
    QString UpdateText(int id) const { return qobject_cast<QLabel*>(Update()->GetDlgItem(id))->text(); }
    bool Shown(int id) const { return Start()->GetDlgItem(id)->isVisible(); }

    // --- the user's steps ---

    // The download panel with both trees filled from the instrument.
    void OpenDownload()
    {
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_DOWNLOAD, CDlgWizVantrix::kDownloadPanel));
        ASSERT_TRUE(WaitUntil([&] { return Download()->GetPlantsTree()->topLevelItemCount() > 0; }, 15000));
        ASSERT_TRUE(WaitUntil([&] { return Find(Download()->GetMeasurementsTree(), QStringLiteral("QM single")); }, 15000));
    }
    void Tick(QTreeWidget* tree, const QString& text)
    {
        QTreeWidgetItem* item = Find(tree, text);
        ASSERT_TRUE(item) << text.toStdString();
        ClickAt(tree, CheckBox(tree, item));
        ASSERT_EQ(item->checkState(0), Qt::Checked) << text.toStdString();
    }
    // The upload panel with the project's first module ticked and previewed.
    void OpenUploadAndPreview(const char* module)
    {
        ASSERT_TRUE(WaitUntil([&] { return StartButton(CDlgPanelVantrixStart::IDC_UPLOAD)->isEnabled(); }, 10000));
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_UPLOAD, CDlgWizVantrix::kUploadPanel));
        CHMTreeListCtrl* tree = Upload()->GetProjectTree();
        QTreeWidgetItem* item = Find(tree, QLatin1String(module));
        ASSERT_TRUE(item) << module;
        ClickAt(tree, tree->GetStateImageRect(item));
        ASSERT_TRUE(Upload()->GetPreviewButton()->isEnabled());
        Click(Upload()->GetPreviewButton());
        ASSERT_TRUE(NextShown());
    }
    void OpenMaintenance()
    {
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_MAINTENANCE, CDlgWizVantrix::kMaintenancePanel));
        ASSERT_TRUE(WaitUntil([&] { return Maintenance()->GetDlgItem(MP::IDC_CLEANINSTRUMENT)->isEnabled(); }, 15000));
    }
    // The update panel by the start panel's link, idle with Update on offer.
    void OpenUpdateByLink()
    {
        QLabel* link = qobject_cast<QLabel*>(Start()->GetDlgItem(CDlgPanelVantrixStart::IDC_UPDATELINK));
        ASSERT_TRUE(WaitUntil([&] {
            if (Update())
                return true;
            if (link->isVisible() && !m_pWizard->m_bPortOpen) {
                const QPoint at(QFontMetrics(link->font()).horizontalAdvance(QStringLiteral("Van")), link->height() / 2);
                QTest::mouseClick(link, Qt::LeftButton, {}, at);
            }
            return Update() != nullptr;
        }, 15000));
        WaitForUpdateOnOffer();
    }
    void WaitForUpdateOnOffer()
    {
        ASSERT_TRUE(WaitUntil([&] { return m_pWizard->GetNextButton()->isVisible() && m_pWizard->GetNextButton()->isEnabled(); }, 15000));
    }
    void UntickBackup()
    {
        auto* box = qobject_cast<QCheckBox*>(Update()->GetDlgItem(UP::IDC_BACKUP));
        if (box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_FALSE(box->isChecked());
    }
    // Update pressed: the update runs inside the click, as on the screen.
    void PressUpdate()
    {
        WaitForUpdateOnOffer();
        ASSERT_EQ(m_pWizard->GetNextButton()->text(), m_App->LoadLocalizedString(23179));
        Click(m_pWizard->GetNextButton());
    }
    // The plant list of the clean-up, answered once it shows: the named plants ticked from the
    // keyboard, then OK (Cancel when none); what it offered lands in m_Offered.
    void AnswerPlantList(const QStringList& tick, int holdMs = 0)
    {
        QTimer::singleShot(100, m_pWizard.get(), [this, tick, holdMs] { TickAndClose(tick, holdMs, 150); });
    }
    void TickAndClose(const QStringList& tick, int holdMs, int attempts)
    {
        auto* list = qobject_cast<CDlgTreeList*>(QApplication::activeModalWidget());
        if (!list || !list->isVisible() || !QTest::qWaitForWindowExposed(list, 5000)) {
            if (attempts > 1)
                QTimer::singleShot(100, m_pWizard.get(), [this, tick, holdMs, attempts] { TickAndClose(tick, holdMs, attempts - 1); });
            return;
        }
        m_Offered.clear();
        QTreeWidget* tree = list->GetTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            m_Offered << item->text(0);
            if (tick.contains(item->text(0))) {
                tree->setFocus();
                tree->setCurrentItem(item);
                // Space ticks the current item, as a user does from the keyboard.
                WaitUntil([&] {
                    if (item->checkState(0) != Qt::Checked)
                        QTest::keyClick(tree, Qt::Key_Space);
                    return item->checkState(0) == Qt::Checked;
                }, 5000);
            }
        }
        if (!tick.isEmpty())
            WaitUntil([&] { return list->GetOkButton()->isEnabled(); }, 5000);
        // The list stays up as long as a user reads it: the start panel's poll must keep away.
        if (holdMs > 0)
            WaitUntil([] { return false; }, holdMs);
        const bool ok = !tick.isEmpty() && list->GetOkButton()->isEnabled();
        QTest::mouseClick(ok ? list->GetOkButton() : list->GetCancelButton(), Qt::LeftButton);
    }

    // --- what is left ---

    // Files in the instrument's working folders that a cut transfer may have left: anything
    // that is not a whole file of its kind (temporary copies, partial fetches).
    QStringList LeftOvers() const
    {
        QStringList out;
        for (const QString& folder : {GetInstrumentDataFolder(), GetInstrumentBackupFolder(), GetInstrumentMaintenanceFolder()}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                out << QDir(GetDocumentsFolder()).relativeFilePath(it.next());
        }
        out.sort();
        return out;
    }
    // The last frames the emulator logged, for a failure's message.
    QString LogTail(int lines = 30) const
    {
        QFile f(LogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> all = f.readAll().split('\n');
        QStringList out;
        for (qsizetype i = qMax<qsizetype>(0, all.size() - lines); i < all.size(); ++i)
            out << QString::fromLatin1(all.at(i).left(60));
        return out.join(u'\n');
    }
    // A file of a working folder as LeftOvers names it.
    static QString Rel(const QString& folder, const char* name) { return QDir(GetDocumentsFolder()).relativeFilePath(QDir(folder).filePath(QLatin1String(name))); }
    // The instrument's files of a kind, as it lists them.
    QStringList OnInstrument(const QString& pattern) const { return QDir(Instrument()).entryList({pattern}, QDir::Files, QDir::Name); }
    int Count(const char* table)
    {
        const CDataIndex& children = Project().GetTable(QLatin1String(table))->GetChildren();
        int n = 0;
        for (int i = 0; i < children.GetCount(); ++i)
            n += dynamic_cast<CDS_LogDataX*>(children.At(i)) || dynamic_cast<CDS_HydroModX*>(children.At(i));
        return n;
    }
    // The start panel's polls that talked to the instrument while fn ran.
    int PollsDuring(const std::function<void()>& fn)
    {
        const int before = Start()->GetPollCount();
        fn();
        return Start()->GetPollCount() - before;
    }
    // The wizard back at work once the instrument is plugged in again.
    void PlugBackIn()
    {
        ASSERT_EQ(Control(QStringLiteral("plug")), "ok");
        if (CurrentValue() != CDlgWizVantrix::kStartPanel) {
            ASSERT_TRUE(WaitUntil([&] { return m_pWizard->GetFinishButton()->isEnabled(); }, 10000));
            Click(m_pWizard->GetFinishButton());
        }
        if (CurrentValue() == CDlgWizVantrix::kStartPanel) {
            ASSERT_TRUE(Connected()) << Version().toStdString();
        }
    }

    QStringList m_Offered;
    int m_iReadMs = 0;
};

} // namespace wizard_e2e

using namespace wizard_e2e;

// connect -> download a plant -> upload it under another name -> clean up -> forced reload ->
// update -> the start panel shows the pack's versions.
TEST_F(VantrixWizardEndToEnd, OneRoundThroughEveryPanel)
{
    InstallPacks();
    WriteInstrument();
    StartLogged();
    ShowWizard();
    ASSERT_TRUE(Connected());
    EXPECT_TRUE(WaitUntil([&] { return Shown(CDlgPanelVantrixStart::IDC_UPDATELINK); }, 10000)) << "the older table on the instrument";

    // Download North with the quick measurement: a new project, since North is another's. The
    // questions of this round are read a while: the start panel's poll keeps away meanwhile.
    m_iReadMs = 1500;
    m_Answers[23242] = IDOK;
    // The panel's preparation fetches the plant list and the exchange file inside the click.
    ASSERT_TRUE(WaitUntil([&] { return StartButton(CDlgPanelVantrixStart::IDC_DOWNLOAD)->isEnabled(); }, 10000));
    EXPECT_EQ(PollsDuring([&] { Click(StartButton(CDlgPanelVantrixStart::IDC_DOWNLOAD)); }), 0);
    OpenDownload();
    Tick(Download()->GetPlantsTree(), QStringLiteral("North"));
    Tick(Download()->GetMeasurementsTree(), QStringLiteral("QM single"));
    EXPECT_EQ(PollsDuring([&] { ClickNext(); }), 0);
    ASSERT_TRUE(BackOnStart());
    EXPECT_EQ(BoxIds(), QList<int> {23242});
    EXPECT_EQ(ProjectModules().count(QStringLiteral("Riser")), 1u);
    EXPECT_EQ(ProjectModules().count(QStringLiteral("Radiator")), 1u);
    EXPECT_EQ(Ref(), QStringLiteral("North"));
    EXPECT_EQ(Count("QUICKMEAS_TAB"), 1);
    EXPECT_TRUE(StartText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS).endsWith(m_App->LoadLocalizedString(23264).arg("North")))
        << StartText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS).toStdString();

    // Upload it: North is on the instrument already under another project, so it goes as North-1.
    m_Boxes.clear();
    OpenUploadAndPreview("Riser");
    EXPECT_EQ(PollsDuring([&] { ClickNext(); }), 0);
    ASSERT_TRUE(BackOnStart());
    EXPECT_EQ(BoxIds(), QList<int> {23250});
    const QMap<QString, QString> plants = [&] {
        QMap<QString, QString> out;
        CKelMetaData meta;
        if (meta.LoadFile(InstrumentFile(QStringLiteral("MetaFile.kmd"))))
            for (int i = 0; i < meta.GetpRootTable()->GetChildren().GetCount(); ++i)
                if (auto* p = dynamic_cast<CDS_PlantX*>(meta.GetpRootTable()->GetChildren().At(i)))
                    out.insert(p->GetString(0), p->GetFileName());
        return out;
    }();
    ASSERT_EQ(plants.keys(), (QStringList {"North", "North-1"}));
    EXPECT_TRUE(StartText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS).contains(QStringLiteral("North-1")));
    EXPECT_TRUE(OnInstrument(QStringLiteral("*.vtr")).contains(plants.value(QStringLiteral("North-1"))));
    EXPECT_TRUE(QDir(GetInstrumentDataFolder()).entryList({QStringLiteral("[0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].vtr")}, QDir::Files).isEmpty()) << "the sent file is gone";

    // Clean up: the original North goes with its twin, and the measurements on Yes; the plant
    // list stays up a while, and the start panel's poll stays away meanwhile.
    OpenMaintenance();
    m_Boxes.clear();
    m_Answers[23257] = IDYES;
    AnswerPlantList({QStringLiteral("North")}, 1500);
    EXPECT_EQ(PollsDuring([&] { Click(MaintenanceButton(MP::IDC_CLEANINSTRUMENT)); }), 0);
    EXPECT_EQ(m_Offered, (QStringList {"North", "North-1"}));
    EXPECT_EQ(BoxIds(), QList<int> {23257});
    EXPECT_EQ(OnInstrument(QStringLiteral("plant01.*")), QStringList());
    EXPECT_TRUE(OnInstrument(QStringLiteral("*.vtr")).contains(plants.value(QStringLiteral("North-1"))));
    EXPECT_TRUE(Status(QStringLiteral("quick 0 logged 0")));

    // Forced reload: the update panel with the whole pack.
    Click(MaintenanceButton(MP::IDC_FORCEUPDATE));
    ASSERT_TRUE(Update());
    WaitForUpdateOnOffer();
    EXPECT_EQ(UpdateText(UP::IDC_NEWHANDHELD), QStringLiteral("Handheld: 1.2.3.5"));
    ASSERT_TRUE(m_pWizard->GetUpdateList());
    EXPECT_EQ(m_pWizard->GetUpdateList()->GetCount(), 4);

    // Update, with the backup: the backup holds the instrument's plants.
    WaitForUpdateOnOffer();
    EXPECT_EQ(PollsDuring([&] { PressUpdate(); }), 0);
    EXPECT_EQ(UpdateText(UP::IDC_ACTION), m_App->LoadLocalizedString(23207));
    const QString backup = m_pWizard->LastBackupFolder();
    EXPECT_TRUE(QDir(backup).entryList(QDir::Files).contains(plants.value(QStringLiteral("North-1")))) << backup.toStdString();

    // Back on the start panel: the handheld runs the pack's software and nothing is due.
    ASSERT_TRUE(WaitUntil([&] { return m_pWizard->GetFinishButton()->isEnabled(); }, 15000));
    Click(m_pWizard->GetFinishButton());
    ASSERT_TRUE(BackOnStart());
    EXPECT_TRUE(WaitUntil([&] { return Version() == QStringLiteral("1.2.3.5"); }, 20000)) << Version().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !Shown(CDlgPanelVantrixStart::IDC_UPDATELINK) && !Shown(CDlgPanelVantrixStart::IDC_UPDATEMESSAGE); }, 10000));
    EXPECT_TRUE(Control(QStringLiteral("status")).contains(QLatin1String("plugged")));
    // Whole files only: the fetched plant, the plant list, the instrument's table, the backup.
    EXPECT_EQ(LeftOvers().filter(QRegularExpression(QStringLiteral("^(?!.*/Backup/)"))),
        (QStringList {Rel(GetInstrumentDataFolder(), "plant01.vtr"), Rel(GetInstrumentMaintenanceFolder(), "MetaFile.kmd"),
            Rel(GetInstrumentMaintenanceFolder(), "hft-vantrix.txt")}));
}

namespace wizard_e2e {

// One instrument operation with the line cut in its middle, and what must hold afterwards.
class VantrixWizardLineCut : public VantrixWizardEndToEnd {
public:
    // The start panel's poll: the first contact's update check fetches the instrument's table.
    void CutPoll()
    {
        InstallPacks();
        StartLogged();
        ASSERT_EQ(Control(QStringLiteral("fault hangup-after 1")), "ok");
        ShowWizard();
        ASSERT_TRUE(WaitUntil([&] { return Control(QStringLiteral("status")).contains(QLatin1String("unplugged")); }, 20000));
        ASSERT_TRUE(NotConnected()) << Version().toStdString();
        EXPECT_EQ(LeftOvers(), QStringList());
        EXPECT_TRUE(m_Boxes.empty()) << "the start panel shows no message box";
        PlugBackIn();
        EXPECT_TRUE(WaitUntil([&] { return Shown(CDlgPanelVantrixStart::IDC_UPDATELINK); }, 10000)) << "the check done again";
        EXPECT_FALSE(Shown(CDlgPanelVantrixStart::IDC_UPDATEMESSAGE));
    }
    // The plant fetch of Download: told, the ticked measurements come all the same.
    void CutDownload()
    {
        WriteInstrument();
        StartLogged();
        ShowWizard();
        ASSERT_TRUE(Connected());
        OpenDownload();
        Tick(Download()->GetPlantsTree(), QStringLiteral("North"));
        Tick(Download()->GetMeasurementsTree(), QStringLiteral("QM single"));
        ASSERT_EQ(Control(QStringLiteral("fault hangup-after 1")), "ok");
        ClickNext();
        ASSERT_TRUE(BackOnStart());
        EXPECT_EQ(BoxIds(), QList<int> {26750});
        EXPECT_TRUE(ProjectModules().empty());
        EXPECT_EQ(Ref(), QStringLiteral("Open project"));
        EXPECT_EQ(Count("QUICKMEAS_TAB"), 1);
        EXPECT_EQ(StartText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS),
            m_App->LoadLocalizedString(23261) + QLatin1Char('\n') + m_App->LoadLocalizedString(23262).arg(1));
        // What the panel's preparation fetched whole stays; of the cut plant nothing.
        EXPECT_EQ(LeftOvers(), (QStringList {Rel(GetInstrumentDataFolder(), "keldsx.vtr"), Rel(GetInstrumentMaintenanceFolder(), "MetaFile.kmd")}));
        PlugBackIn();
        m_Boxes.clear();
        m_Answers[23242] = IDOK;
        OpenDownload();
        Tick(Download()->GetPlantsTree(), QStringLiteral("North"));
        ClickNext();
        ASSERT_TRUE(BackOnStart());
        EXPECT_EQ(BoxIds(), QList<int> {23242});
        EXPECT_EQ(ProjectModules().count(QStringLiteral("Riser")), 1u);
    }
    // The plant's transfer of Upload: no summary, nothing received, the local file gone.
    void CutUpload()
    {
        WriteInstrument();
        CDS_HydroMod* riser = Module("Riser", "DC_BV", true);
        ASSERT_TRUE(riser);
        for (int i = 1; i <= 12; ++i)
            Module(QStringLiteral("Radiator %1").arg(i).toLatin1().constData(), "DC_BV", false, riser, i);
        StartLogged();
        ShowWizard();
        ASSERT_TRUE(Connected());
        OpenUploadAndPreview("Riser");
        ASSERT_EQ(Control(QStringLiteral("fault hangup-after 1")), "ok");
        ClickNext();
        ASSERT_TRUE(BackOnStart());
        EXPECT_EQ(StartText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS), QString());
        EXPECT_EQ(OnInstrument(QStringLiteral("*.vtr")), (QStringList {"keldsx.vtr", "plant01.vtr"}));
        EXPECT_EQ(LeftOvers(), QStringList {Rel(GetInstrumentMaintenanceFolder(), "MetaFile.kmd")});
        EXPECT_EQ(Ref(), QStringLiteral("Open project"));
        PlugBackIn();
        OpenUploadAndPreview("Riser");
        ClickNext();
        ASSERT_TRUE(BackOnStart());
        EXPECT_TRUE(StartText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS).contains(QStringLiteral("Open project")));
        EXPECT_EQ(OnInstrument(QStringLiteral("*.vtr")).size(), 3);
    }
    // The backup before an update: the failed backup is told and the update can be given up.
    void CutBackup()
    {
        InstallPacks();
        WriteInstrument();
        StartLogged();
        ShowWizard();
        ASSERT_TRUE(Connected());
        OpenUpdateByLink();
        m_Boxes.clear();
        m_Answers[23191] = IDYES;
        ASSERT_EQ(Control(QStringLiteral("fault hangup-after 1")), "ok");
        PressUpdate();
        EXPECT_EQ(BoxIds(), QList<int> {23191});
        EXPECT_EQ(UpdateText(UP::IDC_ACTION), m_App->LoadLocalizedString(23208));
        EXPECT_FALSE(OnInstrument(QStringLiteral("app.bin")).size());
        EXPECT_EQ(LeftOvers(), QStringList {Rel(GetInstrumentMaintenanceFolder(), "hft-vantrix.txt")});
        EXPECT_TRUE(QDir(GetInstrumentBackupFolder()).isEmpty()) << "no empty backup folder passes for a backup";
        PlugBackIn();
        OpenUpdateByLink();
        m_Boxes.clear();
        PressUpdate();
        EXPECT_EQ(UpdateText(UP::IDC_ACTION), m_App->LoadLocalizedString(23207));
        EXPECT_TRUE(QDir(m_pWizard->LastBackupFolder()).entryList(QDir::Files).contains(QStringLiteral("plant01.vtr")))
            << m_pWizard->LastBackupFolder().toStdString() << ": " << QDir(m_pWizard->LastBackupFolder()).entryList(QDir::Files).join(u' ').toStdString()
            << " boxes " << BoxIds().size() << " left " << LeftOvers().join(u' ').toStdString();
    }
    // The transfer of the first pack file: the update failed, nothing restarted.
    void CutUpdate()
    {
        InstallPacks();
        StartLogged();
        ShowWizard();
        ASSERT_TRUE(Connected());
        OpenUpdateByLink();
        UntickBackup();
        ASSERT_EQ(Control(QStringLiteral("fault hangup-after 1")), "ok");
        PressUpdate();
        EXPECT_EQ(UpdateText(UP::IDC_ACTION), m_App->LoadLocalizedString(23206));
        EXPECT_TRUE(m_pWizard->GetFinishButton()->isEnabled());
        EXPECT_EQ(OnInstrument(QStringLiteral("app.bin")), QStringList());
        EXPECT_EQ(LeftOvers(), QStringList {Rel(GetInstrumentMaintenanceFolder(), "hft-vantrix.txt")});
        PlugBackIn();
        OpenUpdateByLink();
        UntickBackup();
        PressUpdate();
        EXPECT_EQ(UpdateText(UP::IDC_ACTION), m_App->LoadLocalizedString(23207));
    }
    // The metadata fetch of the clean-up: no list, no question, nothing deleted.
    void CutCleanUp()
    {
        WriteInstrument();
        StartLogged();
        ShowWizard();
        ASSERT_TRUE(Connected());
        OpenMaintenance();
        ASSERT_EQ(Control(QStringLiteral("fault hangup-after 1")), "ok");
        m_Answers[23257] = IDYES;
        AnswerPlantList({QStringLiteral("North")});
        Click(MaintenanceButton(MP::IDC_CLEANINSTRUMENT));
        EXPECT_TRUE(m_Offered.isEmpty());
        EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
        EXPECT_TRUE(m_pWizard->m_bAutoCheck);
        EXPECT_EQ(OnInstrument(QStringLiteral("plant01.*")), (QStringList {"plant01.bak", "plant01.vtr"}));
        EXPECT_TRUE(WaitUntil([&] { return !MaintenanceButton(MP::IDC_CLEANINSTRUMENT)->isEnabled(); }, 20000));
        EXPECT_EQ(LeftOvers(), QStringList());
        ASSERT_EQ(Control(QStringLiteral("plug")), "ok");
        ASSERT_TRUE(WaitUntil([&] { return MaintenanceButton(MP::IDC_CLEANINSTRUMENT)->isEnabled(); }, 20000));
        AnswerPlantList({QStringLiteral("North")});
        Click(MaintenanceButton(MP::IDC_CLEANINSTRUMENT));
        EXPECT_EQ(m_Offered, QStringList {"North"});
        EXPECT_EQ(OnInstrument(QStringLiteral("plant01.*")), QStringList()) << LogTail().toStdString();
        EXPECT_TRUE(Status(QStringLiteral("quick 0 logged 0"))) << BoxIds().size();
    }
};

struct SLineCut {
    const char* name;
    void (VantrixWizardLineCut::*run)();
};
const SLineCut kLineCuts[] = {
    {"Poll", &VantrixWizardLineCut::CutPoll},
    {"Download", &VantrixWizardLineCut::CutDownload},
    {"Upload", &VantrixWizardLineCut::CutUpload},
    {"Backup", &VantrixWizardLineCut::CutBackup},
    {"Update", &VantrixWizardLineCut::CutUpdate},
    {"CleanUp", &VantrixWizardLineCut::CutCleanUp},
};

} // namespace wizard_e2e

class VantrixWizardLineCutTest : public wizard_e2e::VantrixWizardLineCut, public ::testing::WithParamInterface<wizard_e2e::SLineCut> {};

TEST_P(VantrixWizardLineCutTest, InTheMiddleOfTheOperation)
{
    (this->*GetParam().run)();
}
INSTANTIATE_TEST_SUITE_P(EveryOperation, VantrixWizardLineCutTest, ::testing::ValuesIn(wizard_e2e::kLineCuts),
    [](const ::testing::TestParamInfo<wizard_e2e::SLineCut>& info) { return std::string(info.param.name); });

namespace wizard_e2e {

// The wizard closed by its close box on each panel: gone, the line free, nothing running.
struct SClosePanel {
    const char* name;
    int value;
};
const SClosePanel kClosePanels[] = {
    {"Start", CDlgWizVantrix::kStartPanel},
    {"Download", CDlgWizVantrix::kDownloadPanel},
    {"Upload", CDlgWizVantrix::kUploadPanel},
    {"Maintenance", CDlgWizVantrix::kMaintenancePanel},
    {"Update", CDlgWizVantrix::kUpdatePanel},
};

} // namespace wizard_e2e

class VantrixWizardCloseTest : public wizard_e2e::VantrixWizardEndToEnd, public ::testing::WithParamInterface<wizard_e2e::SClosePanel> {};

TEST_P(VantrixWizardCloseTest, ClosesCleanly)
{
    InstallPacks();
    WriteInstrument();
    Module("Riser", "DC_BV", true);
    StartLogged();
    ShowWizard();
    ASSERT_TRUE(Connected());
    switch (GetParam().value) {
    case CDlgWizVantrix::kDownloadPanel: OpenDownload(); break;
    case CDlgWizVantrix::kUploadPanel: ASSERT_NO_FATAL_FAILURE(OpenUploadAndPreview("Riser")); break;
    case CDlgWizVantrix::kMaintenancePanel: OpenMaintenance(); break;
    case CDlgWizVantrix::kUpdatePanel: OpenUpdateByLink(); break;
    default: break;
    }
    ASSERT_EQ(CurrentValue(), GetParam().value);
    m_pWizard->close();
    EXPECT_TRUE(WaitUntil([&] { return !m_pWizard->isVisible(); }, 10000));
    EXPECT_FALSE(m_pWizard->m_bPortOpen);
    EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
    // Nothing polls any more: the closed wizard opens no port (the emulator's log may lag on a
    // loaded machine, so the program itself is watched).
    bool opened = false;
    WaitUntil([&] {
        opened = opened || m_pWizard->m_bPortOpen || m_pWizard->GetPort();
        return false;
    }, 2000);
    EXPECT_FALSE(opened);
    m_pWizard.reset();
    EXPECT_TRUE(Control(QStringLiteral("status")).contains(QLatin1String(" plugged")));
}
INSTANTIATE_TEST_SUITE_P(EveryPanel, VantrixWizardCloseTest, ::testing::ValuesIn(wizard_e2e::kClosePanels),
    [](const ::testing::TestParamInfo<wizard_e2e::SClosePanel>& info) { return std::string(info.param.name); });

namespace wizard_e2e {

// The wizard's close box pressed in the middle of a panel's exchange: the exchange ends first
// and no port stays open; the clean-up then closes the wizard, the transfers keep it (their
// panels take no click while a transfer runs) and it goes on working.
struct SCloseDuring {
    const char* name;
    int panel;
    bool closes;
};
const SCloseDuring kClosesDuring[] = {
    {"Download", CDlgWizVantrix::kDownloadPanel, false},
    {"Upload", CDlgWizVantrix::kUploadPanel, false},
    {"CleanUp", CDlgWizVantrix::kMaintenancePanel, true},
};

} // namespace wizard_e2e

class VantrixWizardCloseDuringWorkTest : public wizard_e2e::VantrixWizardEndToEnd,
                                         public ::testing::WithParamInterface<wizard_e2e::SCloseDuring> {};

TEST_P(VantrixWizardCloseDuringWorkTest, WaitsForTheRunningExchange)
{
    WriteInstrument();
    Module("Riser", "DC_BV", true);
    StartLogged();
    ShowWizard();
    ASSERT_TRUE(Connected());
    m_Answers[23242] = IDCANCEL;
    m_Answers[23257] = IDNO;
    switch (GetParam().panel) {
    case CDlgWizVantrix::kDownloadPanel:
        OpenDownload();
        Tick(Download()->GetPlantsTree(), QStringLiteral("North"));
        break;
    case CDlgWizVantrix::kUploadPanel: ASSERT_NO_FATAL_FAILURE(OpenUploadAndPreview("Riser")); break;
    default: OpenMaintenance(); AnswerPlantList({});
    }
    // Every reply a little late, so that the close comes while a port is open.
    ASSERT_EQ(Control(QStringLiteral("delay 60")), "ok");
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!closed && m_pWizard->m_bPortOpen) {
            closed = true;
            m_pWizard->close();
        }
    });
    closer.start(5);
    if (GetParam().panel == CDlgWizVantrix::kMaintenancePanel)
        Click(MaintenanceButton(MP::IDC_CLEANINSTRUMENT));
    else
        ClickNext();
    closer.stop();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m_pWizard->m_bPortOpen);
    ASSERT_EQ(Control(QStringLiteral("delay 0")), "ok");
    if (GetParam().closes) {
        EXPECT_TRUE(WaitUntil([&] { return !m_pWizard->isVisible(); }, 10000));
    } else {
        EXPECT_TRUE(m_pWizard->isVisible());
        ASSERT_TRUE(BackOnStart());
        EXPECT_TRUE(Connected());
    }
    m_pWizard.reset();
    EXPECT_TRUE(Control(QStringLiteral("status")).contains(QLatin1String(" plugged")));
}
INSTANTIATE_TEST_SUITE_P(EveryTransfer, VantrixWizardCloseDuringWorkTest, ::testing::ValuesIn(wizard_e2e::kClosesDuring),
    [](const ::testing::TestParamInfo<wizard_e2e::SCloseDuring>& info) { return std::string(info.param.name); });
