// The upload panel as a user meets it: the project's network ticked and boxed with clicks on the
// tree's state images and box icons, the preview button, Upload against the emulated instrument,
// and the file the instrument received looked at.
#include "vantrixpanels_support.h"

#include "core/checksum.h"
#include "instruments/vantrix/link/instrumentfolders.h"

#include <QCheckBox>
#include <QDateTime>

namespace {
// Fixture for the upload tests. A test builds the network, starts the emulator, connects and opens
// the panel, in that order; the offline test shows the wizard without an emulator instead. Clicks
// go to the panel's own tree, and results are read back from the instrument's folder and the start
// panel.
class UploadPanelTest : public VantrixPanelsTest {
protected:
    // Riser (scheme) holding Branch (no scheme), Floor (scheme, with circuit Radiator 2) and the
    // circuit Radiator 1.
    void MakeNetwork()
    {
        m_pRiser = Module("Riser", "DC_BV", true, nullptr, 1);
        // A fatal assertion returns from this helper alone, so it stops here before a null Riser
        // could be passed on as a parent. A null parent is what makes Riser itself a root module.
        ASSERT_TRUE(m_pRiser);
        m_pBranch = ModuleWithoutScheme("Branch", m_pRiser, 1);
        m_pFloor = Module("Floor", "DC_BV", true, m_pRiser, 2);
        ASSERT_TRUE(m_pBranch && m_pFloor);
        Module("Radiator 2", "DC_BV", false, m_pFloor, 1);
        Module("Radiator 1", "DC_BV", false, m_pRiser, 3);
    }
    void OpenUpload()
    {
        // The press in OpenPanel needs an enabled button, so this waits up to ten seconds for it.
        ASSERT_TRUE(WaitUntil([&] { return StartButton(CDlgPanelVantrixStart::IDC_UPLOAD)->isEnabled(); }, 10000));
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_UPLOAD, CDlgWizVantrix::kUploadPanel));
        ASSERT_TRUE(Panel());
    }
    // Null whenever another panel is current, which includes the start panel after Upload has
    // returned. Tests that look at the upload panel or its tree after that must keep their own
    // pointer or search the wizard.
    CDlgPanelVantrixUpload* Panel() const
    {
        auto* entry = m_pWizard->GetCurrentEntry();
        return entry ? dynamic_cast<CDlgPanelVantrixUpload*>(entry->panel) : nullptr;
    }
    // Valid only while the upload panel is current, because Panel() is dereferenced unchecked.
    CHMTreeListCtrl* Tree() const { return Panel()->GetProjectTree(); }
    QTreeWidgetItem* Item(const char* name) const { return Find(Tree(), QLatin1String(name)); }
    int State(const char* name) const { return CHMTreeListCtrl::GetStateImage(Item(name)); }
    void TickItem(const char* name)
    {
        QTreeWidgetItem* item = Item(name);
        ASSERT_TRUE(item) << name;
        ClickAt(Tree(), Tree()->GetStateImageRect(item));
    }
    // Toggles the box icon in column 1: one call closes the box, the next opens it again.
    void Box(const char* name)
    {
        QTreeWidgetItem* item = Item(name);
        ASSERT_TRUE(item) << name;
        const QRect r = Tree()->GetColumnImageRect(item, 1);
        // An empty rectangle means that the row shows no box icon, so the helper fails here
        // instead of clicking somewhere else.
        ASSERT_FALSE(r.isEmpty()) << name;
        ClickAt(Tree(), r);
    }
    void Preview()
    {
        // The button is enabled only while something is ticked, so a test ticks a module first.
        // The wizard's Next button, which serves as Upload, appears together with the preview.
        ASSERT_TRUE(Panel()->GetPreviewButton()->isEnabled());
        Click(Panel()->GetPreviewButton());
        ASSERT_TRUE(NextShown());
    }
    QString Summary() const { return StartText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS); }
    // The .vtr files the instrument holds, but keldsx.vtr.
    QStringList Received() const
    {
        QStringList files = QDir(Instrument()).entryList({QStringLiteral("*.vtr")}, QDir::Files);
        // The instrument's data file has the same extension as an uploaded plant. Without this
        // removal, the tests that expect exactly one received file would miscount.
        files.removeAll(QStringLiteral("keldsx.vtr"));
        return files;
    }
    // The plant summary of a received file (its trailer cut off).
    QString ReceivedText(const QString& file, int index)
    {
        QFile f(InstrumentFile(file));
        // The two marker texts tell a file that could not be opened from one that could not be
        // parsed, and neither can be mistaken for a plant name.
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<none>");
        QByteArray bytes = f.readAll();
        // The last two bytes are the checksum and not part of the serialized structure.
        bytes.chop(2);
        CKelDataStructX x;
        CBinIStream in(bytes);
        if (!x.Read(in))
            return QStringLiteral("<unreadable>");
        // Reading a text also records the file's identifier. Tests that compare m_strReceivedID
        // must call ReceivedText for that file first; a failed read leaves the previous value
        // standing.
        m_strReceivedID = x.GetUniqueID();
        return Plant(x)->GetString(index);
    }
    static CDS_PlantX* Plant(CKelDataStructX& x) { return dynamic_cast<CDS_PlantX*>(x.Get(QStringLiteral("PLANT_INFO")).MP); }
    // The instrument's plant list: file name -> plant name.
    QMap<QString, QString> PlantList() const
    {
        QMap<QString, QString> out;
        CKelMetaData meta;
        // A list that cannot be loaded gives an empty map, the same result as a list without
        // plants.
        if (!meta.LoadFile(InstrumentFile(QStringLiteral("MetaFile.kmd"))))
            return out;
        // The cast passes over children that are not plants. The map is keyed by file name, so two
        // entries with the same file name would show up as one.
        for (int i = 0; i < meta.GetpRootTable()->GetChildren().GetCount(); ++i)
            if (auto* p = dynamic_cast<CDS_PlantX*>(meta.GetpRootTable()->GetChildren().At(i)))
                out.insert(p->GetFileName(), p->GetString(0));
        return out;
    }
    // True means that the wizard came back to the start panel, not that the plant was sent:
    // cancelled, refused and interrupted uploads return true as well. Tests tell success by the
    // summary and the received files.
    bool Upload()
    {
        ClickNext();
        return BackOnStart();
    }

    // Set by MakeNetwork and replaced on each call. They point into the open project, so they are
    // stale once the project is initialised again.
    CDS_HydroMod* m_pRiser = nullptr;
    CDS_HydroMod* m_pBranch = nullptr;
    CDS_HydroMod* m_pFloor = nullptr;
    // Identifier of the file last read by ReceivedText.
    QString m_strReceivedID;
};
} // namespace

TEST_F(UploadPanelTest, TicksFollowTheSchemesAndEveryChangeRemovesThePreview)
{
    MakeNetwork();
    StartEmulator();
    Connect();
    OpenUpload();
    EXPECT_EQ(m_pWizard->GetNextButton()->text(), m_App->LoadLocalizedString(23235));
    EXPECT_EQ(Panel()->GetPreviewButton()->toolTip(), m_App->LoadLocalizedString(23248));
    // Three kinds of row: the project and the circuits have no tick box, a module without a scheme
    // has one that cannot be ticked, and a module with a scheme can be ticked.
    EXPECT_EQ(State("Open project"), CDlgPanelVantrixUpload::kNoBox);
    EXPECT_EQ(State("Radiator 1"), CDlgPanelVantrixUpload::kNoBox);
    EXPECT_EQ(State("Branch"), CDlgPanelVantrixUpload::kNotTickable);
    EXPECT_EQ(CHMTreeListCtrl::GetItemOverlay(Item("Branch")), 2);
    EXPECT_EQ(CHMTreeListCtrl::GetColumnImage(Item("Floor"), 1), CDlgPanelVantrixUpload::kBoxOpen);
    EXPECT_FALSE(Panel()->GetPreviewButton()->isEnabled());
    EXPECT_FALSE(NextShown());

    // A module without a scheme cannot be ticked by itself.
    TickItem("Branch");
    EXPECT_EQ(State("Branch"), CDlgPanelVantrixUpload::kNotTickable);
    EXPECT_FALSE(Panel()->GetPreviewButton()->isEnabled());

    // Through its parent, the siblings with a scheme are ticked and it is not.
    TickItem("Riser");
    EXPECT_EQ(State("Riser"), CDlgPanelVantrixUpload::kTicked);
    EXPECT_EQ(State("Floor"), CDlgPanelVantrixUpload::kTickedByParent);
    EXPECT_EQ(State("Branch"), CDlgPanelVantrixUpload::kNotTickable);
    EXPECT_EQ(m_pRiser->GetModuleStatus(), CDlgPanelVantrixUpload::kStatusTicked);
    // The tree tells Floor's inherited tick from one of its own, but the status kept on the module
    // does not: Riser and Floor both carry kStatusTicked.
    EXPECT_EQ(m_pFloor->GetModuleStatus(), CDlgPanelVantrixUpload::kStatusTicked);
    EXPECT_EQ(m_pBranch->GetModuleStatus(), 0);

    Preview();
    QTreeWidget* preview = Panel()->GetPreviewTree();
    ASSERT_EQ(preview->topLevelItemCount(), 1);
    EXPECT_TRUE(Find(preview, QStringLiteral("Floor")) && Find(preview, QStringLiteral("Radiator 1")));
    EXPECT_FALSE(Find(preview, QStringLiteral("Branch")));

    // A tick change and a box change both take the preview away.
    TickItem("Riser");
    EXPECT_EQ(preview->topLevelItemCount(), 0);
    EXPECT_FALSE(NextShown());
    // Unticking Riser also takes away the tick that Floor had through it.
    EXPECT_EQ(State("Floor"), CDlgPanelVantrixUpload::kUnticked);
    // Nothing is ticked at this point and the preview button would be disabled. Floor's own tick
    // allows a new preview, which boxing the unticked Riser must then remove.
    TickItem("Floor");
    Preview();
    Box("Riser");
    EXPECT_EQ(preview->topLevelItemCount(), 0);
    EXPECT_FALSE(NextShown());
}

TEST_F(UploadPanelTest, BoxingGreysTheChildrenAndUnboxingGivesTheirOwnTicksBack)
{
    MakeNetwork();
    StartEmulator();
    Connect();
    OpenUpload();
    TickItem("Floor");
    TickItem("Riser");
    TickItem("Riser"); // Riser alone unticked again: Floor keeps nothing of it
    TickItem("Floor");
    // Shows that unticking Riser left Floor unticked. Had Floor's first tick survived, the click
    // just before would have removed it and Floor would not read as ticked here.
    ASSERT_EQ(State("Floor"), CDlgPanelVantrixUpload::kTicked);
    TickItem("Riser");
    Box("Riser");
    EXPECT_EQ(CHMTreeListCtrl::GetColumnImage(Item("Riser"), 1), CDlgPanelVantrixUpload::kBoxClosed);
    for (const char* child : {"Floor", "Radiator 1", "Radiator 2", "Branch"})
        EXPECT_EQ(CHMTreeListCtrl::GetItemTextColor(Item(child)), QColor(192, 192, 192)) << child;
    EXPECT_EQ(State("Floor"), CDlgPanelVantrixUpload::kTickedByParent);
    // Floor was never boxed itself. Its icon reads closed because its parent is boxed, and its
    // status has its own bit for that, kStatusInBoxed.
    EXPECT_EQ(CHMTreeListCtrl::GetColumnImage(Item("Floor"), 1), CDlgPanelVantrixUpload::kBoxClosed);
    EXPECT_EQ(m_pRiser->GetModuleStatus(), CDlgPanelVantrixUpload::kStatusTicked | CDlgPanelVantrixUpload::kStatusBoxed);
    EXPECT_TRUE(m_pFloor->GetModuleStatus() & CDlgPanelVantrixUpload::kStatusInBoxed);

    // The preview shows the boxed module with the overlay of a module sent without its children.
    Preview();
    QTreeWidgetItem* riser = Find(Panel()->GetPreviewTree(), QStringLiteral("Riser"));
    ASSERT_TRUE(riser);
    EXPECT_EQ(CHMTreeListCtrl::GetItemOverlay(riser), 5);
    EXPECT_EQ(riser->childCount(), 0);

    Box("Riser");
    // An invalid QColor means that the row has no colour of its own, so the grey is gone. Floor
    // remains ticked by its parent because opening the box did not untick Riser.
    EXPECT_EQ(CHMTreeListCtrl::GetItemTextColor(Item("Floor")), QColor());
    EXPECT_EQ(State("Branch"), CDlgPanelVantrixUpload::kNotTickable);
    EXPECT_EQ(State("Floor"), CDlgPanelVantrixUpload::kTickedByParent);
    // The same round with Riser unticked. The untick clears Floor, so closing and opening the box
    // must give back an unticked Floor, an open box icon and a status without the in-boxed bit.
    TickItem("Riser");
    Box("Riser");
    Box("Riser");
    EXPECT_EQ(State("Floor"), CDlgPanelVantrixUpload::kUnticked);
    EXPECT_EQ(CHMTreeListCtrl::GetColumnImage(Item("Floor"), 1), CDlgPanelVantrixUpload::kBoxOpen);
    EXPECT_EQ(m_pFloor->GetModuleStatus() & CDlgPanelVantrixUpload::kStatusInBoxed, 0);
}

TEST_F(UploadPanelTest, UploadSendsTheTimeStampedFileWithItsTrailerAndTellsTheStartPanel)
{
    MakeNetwork();
    StartEmulator();
    Connect();
    OpenUpload();
    TickItem("Riser");
    Preview();
    // The file is named after the second in which it is made, somewhere inside Upload(). Names for
    // each second from before to after are accepted: a start at :07 and an end at :09 allow three.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(Upload());
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const QStringList received = Received();
    ASSERT_EQ(received.size(), 1);
    QStringList names;
    for (qint64 t = before; t <= after; ++t)
        names << CDlgPanelVantrixUpload::ExchangeFileName(t);
    EXPECT_TRUE(names.contains(received[0])) << received[0].toStdString();
    const QByteArray bytes = [&] {
        QFile f(InstrumentFile(received[0]));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(bytes.size(), 2);
    // The checksum covers the whole file except its last two bytes and is stored high byte first:
    // 0x1234 would end the file with 12 34. Modbus itself sends the low byte first, so the order
    // matters here.
    const quint16 crc = CalcCrc16Modbus(bytes.left(bytes.size() - 2));
    EXPECT_EQ(quint8(bytes[bytes.size() - 2]), crc >> 8);
    EXPECT_EQ(quint8(bytes[bytes.size() - 1]), crc & 0xFF);
    EXPECT_EQ(ReceivedText(received[0], 0), QStringLiteral("Open project"));
    // Relies on the ReceivedText call just above, which filled in the identifier.
    EXPECT_EQ(m_strReceivedID, Project().GetUniqueID());
    EXPECT_FALSE(QFileInfo::exists(QDir(GetInstrumentDataFolder()).filePath(received[0]))) << "the local copy is gone";
    // The instrument lists the received plant under its file name.
    EXPECT_EQ(PlantList().value(received[0]), QStringLiteral("Open project"));
    // The counts of what was sent: Riser and Floor (Branch has no scheme), no circuit measured.
    EXPECT_EQ(Summary(), QStringLiteral("%1\n%2\n%3").arg(m_App->LoadLocalizedString(23265), m_App->LoadLocalizedString(23266).arg("Open project"),
                                                           m_App->LoadLocalizedString(23267).arg(QStringLiteral("2"), QStringLiteral("0"))));
}

// Each case puts plants on the instrument, uploads the project "Open project" and checks the
// question asked, the name sent and what became of the project and the older plant.
TEST_F(UploadPanelTest, ClashesWithThePlantsOnTheInstrumentAreSettledOrCancelled)
{
    const struct {
        const char* what;
        bool sameID;
        // Names of the plants already on the instrument; null fills an unused place.
        const char* onInstrument[2];
        // The message expected, or 0 when the upload must go through without a question.
        int question;
        int answer;
        // Null when the answer cancels the upload, so that nothing may be sent.
        const char* sentName;
    } cases[] = {
        {"same name, other project", false, {"Open project", "Open project-1"}, 23250, IDOK, "Open project-2"},
        {"same name, other project, cancelled", false, {"Open project", nullptr}, 23250, IDCANCEL, nullptr},
        {"same project, other name", true, {"Old name", nullptr}, 23365, IDOK, "Open project"},
        {"same project, other name, cancelled", true, {"Old name", nullptr}, 23365, IDCANCEL, nullptr},
        {"same project and name", true, {"Open project", nullptr}, 23249, IDOK, "Open project"},
        {"none", false, {"Elsewhere", nullptr}, 0, IDOK, "Open project"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have renamed the project or given it a new identifier. Each case
        // therefore starts from a fresh project, and ownID is read only after that.
        ASSERT_TRUE(Project().Init());
        SetRef(QStringLiteral("Open project"));
        MakeNetwork();
        const QString ownID = Project().GetUniqueID();
        std::vector<std::array<QString, 3>> plants;
        for (const char* name : c.onInstrument) {
            // The number is the count of plants so far, which gives p0.vtr and then p1.vtr. "ELSE"
            // stands for the identifier of some other project.
            if (name)
                plants.push_back({QLatin1String(name), QStringLiteral("p%1.vtr").arg(plants.size()), c.sameID ? ownID : QStringLiteral("ELSE")});
        }
        // Files sent in an earlier case would otherwise be counted among this one's.
        for (const QString& f : Received())
            QFile::remove(InstrumentFile(f));
        ASSERT_TRUE(WriteMeta(plants));
        // The plant list and the files must agree, so each listed plant gets a file. Its content
        // is a dummy that the test never parses.
        for (const auto& p : plants)
            ASSERT_TRUE(WriteFileBytes(InstrumentFile(p[1]), "plant"));
        m_Boxes.clear();
        m_Answers.clear();
        if (c.question)
            m_Answers[c.question] = c.answer;
        StartEmulator();
        Connect();
        OpenUpload();
        TickItem("Riser");
        Preview();
        ASSERT_TRUE(Upload());
        // The whole list is compared, so a second question or an unexpected message fails the case
        // too.
        EXPECT_EQ(BoxIds(), c.question ? QList<int> {c.question} : QList<int> {});
        // The proposed name is the first free "-k".
        if (c.question == 23250) {
            // With "Open project" and "Open project-1" both taken, "-2" is proposed; with only
            // "Open project" taken, "-1" is.
            EXPECT_TRUE(m_Boxes[0].text.contains(c.onInstrument[1] ? QStringLiteral("'Open project-2'") : QStringLiteral("'Open project-1'")))
                << m_Boxes[0].text.toStdString();
        }
        QStringList sent = Received();
        // What remains after the prepared plants are taken out is what this upload added. A
        // prepared file that the upload deleted is simply not in the list.
        for (const auto& p : plants)
            sent.removeAll(p[1]);
        if (!c.sentName) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(Summary(), QString());
        } else {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(ReceivedText(sent[0], 0), QLatin1String(c.sentName));
            // A new name accepted at the question is given to the open project as well, not just
            // to the file.
            EXPECT_EQ(Ref(), QLatin1String(c.sentName));
        }
        // The identifier changed on OK stays changed, and the sent file carries it.
        if (c.question == 23365) {
            EXPECT_EQ(Project().GetUniqueID() != ownID, c.answer == IDOK);
            if (c.answer == IDOK) {
                EXPECT_EQ(m_strReceivedID, Project().GetUniqueID());
                // The plant summary repeats the identifier at index 2, and it must agree with the
                // identifier of the structure around it.
                EXPECT_EQ(ReceivedText(sent[0], 2), Project().GetUniqueID());
            }
        }
        if (c.question == 23249) {
            // A plant of the same project and name is replaced: the new file has its own
            // time-stamped name, so the old p0.vtr has to go.
            EXPECT_FALSE(QFileInfo::exists(InstrumentFile(QStringLiteral("p0.vtr"))));
            EXPECT_EQ(PlantList().count(QStringLiteral("p0.vtr")), 0) << "its entry went with it";
        }
        // The wizard goes before the emulator it talks to, and the next case starts with a new
        // pair.
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}

TEST_F(UploadPanelTest, OfflineTheFileStaysInTheDataFolderAndAFailedWriteLeavesNothing)
{
    MakeNetwork();
    qputenv("TARVELLO_VANTRIX_PORTS", "");
    ShowWizard();
    auto* offline = qobject_cast<QCheckBox*>(Start()->GetDlgItem(CDlgPanelVantrixStart::IDC_OFFLINE));
    // Clicks near the left edge, where the check box draws its indicator, since the widget may be
    // wider than its text.
    QTest::mouseClick(offline, Qt::LeftButton, {}, QPoint(4, offline->height() / 2));
    OpenUpload();
    TickItem("Riser");
    Preview();
    ASSERT_TRUE(Upload());
    const QString data = GetInstrumentDataFolder();
    const QStringList kept = QDir(data).entryList({QStringLiteral("*.vtr")}, QDir::Files);
    // Without an instrument the file in the data folder is the result, so it stays; after an
    // upload to the instrument the local copy is deleted.
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(BoxIds(), QList<int> {26751});
    EXPECT_TRUE(m_Boxes[0].text.contains(QDir::toNativeSeparators(data))) << m_Boxes[0].text.toStdString();
    EXPECT_TRUE(Summary().startsWith(m_App->LoadLocalizedString(23265)));

    // A Data folder that cannot take the file: told, no file left, no summary.
    ASSERT_TRUE(QDir(data).removeRecursively());
    // A plain file under the folder's name keeps the folder from being created again, so the write
    // must fail.
    QFile blocker(data);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_Boxes.clear();
    OpenUpload();
    // One click ticks Riser again, so the ticks of the first upload were not carried over.
    // Otherwise it would untick Riser, and Preview() would find its button disabled.
    TickItem("Riser");
    Preview();
    ASSERT_TRUE(Upload());
    EXPECT_EQ(BoxIds(), QList<int> {26752});
    // The successful upload before this left a summary, which the failed one must have cleared.
    EXPECT_EQ(Summary(), QString());
    EXPECT_TRUE(QFileInfo(data).isFile());
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    qunsetenv("TARVELLO_VANTRIX_PORTS");
}

// The name is the two-digit year, month and day, a dash, then hours, minutes and seconds, each
// padded with zeros: 09:05:07 on 18 December 2026 gives 261218-090507.vtr. The trailing Z in the
// inputs makes them UTC, so the test machine's time zone has no influence.
TEST(VantrixUploadFileName, IsTheUtcTimeOfTheUpload)
{
    const struct {
        const char* utc;
        const char* name;
    } cases[] = {
        {"2026-12-18T09:05:07Z", "261218-090507.vtr"},
        {"2000-01-01T00:00:00Z", "000101-000000.vtr"},
        {"2099-12-31T23:59:59Z", "991231-235959.vtr"},
    };
    for (const auto& c : cases) {
        const qint64 t = QDateTime::fromString(QLatin1String(c.utc), Qt::ISODate).toSecsSinceEpoch();
        EXPECT_EQ(CDlgPanelVantrixUpload::ExchangeFileName(t), QLatin1String(c.name));
    }
}

TEST_F(UploadPanelTest, AnUploadedPlantDownloadsIntoANewProjectWithTheSameModules)
{
    MakeNetwork();
    StartEmulator();
    Connect();
    OpenUpload();
    TickItem("Riser");
    Preview();
    ASSERT_TRUE(Upload());
    ASSERT_EQ(Received().size(), 1);

    // The open project counts as another one now: the plant goes into a new project.
    Project().SetUniqueID(MakeTimeStampID());
    m_Answers[23242] = IDOK;
    ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_DOWNLOAD, CDlgWizVantrix::kDownloadPanel));
    // Panel() casts to the upload panel and would give null here, so the download panel is taken
    // from the current entry directly.
    auto* panel = dynamic_cast<CDlgPanelVantrixDownload*>(m_pWizard->GetCurrentEntry()->panel);
    ASSERT_TRUE(panel);
    QTreeWidget* plants = panel->GetPlantsTree();
    ASSERT_TRUE(WaitUntil([&] { return plants->topLevelItemCount() > 0; }, 15000));
    QTreeWidgetItem* plant = Find(plants, QStringLiteral("Open project"));
    ASSERT_TRUE(plant);
    ClickAt(plants, CheckBox(plants, plant));
    ClickNext();
    ASSERT_TRUE(BackOnStart());
    EXPECT_EQ(BoxIds(), QList<int> {23242});
    const auto modules = ProjectModules();
    QStringList names;
    for (const auto& [name, m] : modules)
        names << name;
    // Branch is missing because a module without a scheme is not uploaded. The circuits arrive
    // with the modules they belong to.
    EXPECT_EQ(names, (QStringList {"Floor", "Radiator 1", "Radiator 2", "Riser"}));
}

TEST_F(UploadPanelTest, ARefusedTransferGivesNoSummaryAndDeletesTheLocalFile)
{
    MakeNetwork();
    StartEmulator();
    Connect();
    OpenUpload();
    TickItem("Riser");
    Preview();
    // Slower replies stretch the transfer, so that the fault can be set while it is still running.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 50")), "ok");
    // The instrument answers an error in the middle of the transfer.
    WhileTransferring([&] { ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault error 1")), "ok"); });
    ASSERT_TRUE(Upload());
    EXPECT_TRUE(m_bActed);
    EXPECT_EQ(Summary(), QString());
    EXPECT_TRUE(Received().isEmpty());
    // The wizard is back on the start panel and Panel() gives null, but the upload panel still
    // exists as a child of the wizard and remembers its file.
    const QString local = m_pWizard->findChild<CDlgPanelVantrixUpload*>()->GetFilePath();
    // An empty path would make the next check pass without proving anything.
    ASSERT_FALSE(local.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(local)) << local.toStdString();
    EXPECT_TRUE(QDir(GetInstrumentDataFolder()).entryList({QStringLiteral("*.vtr")}, QDir::Files).isEmpty());
}

TEST_F(UploadPanelTest, WhileThePlantIsSentASecondUploadAndTreeClicksDoNothing)
{
    MakeNetwork();
    StartEmulator();
    Connect();
    OpenUpload();
    TickItem("Riser");
    Preview();
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 100")), "ok");
    // Both pointers are taken before the upload, because Tree() and Item() cannot be used once the
    // start panel is current again.
    CHMTreeListCtrl* tree = Tree();
    QTreeWidgetItem* riser = Item("Riser");
    WhileTransferring([&] {
        // Presses Upload a second time during the transfer; exactly one received file and no
        // message show that it was ignored.
        ClickNext();
        ClickAt(tree, tree->GetStateImageRect(riser));
        ClickAt(tree, tree->GetColumnImageRect(riser, 1));
    });
    ASSERT_TRUE(Upload());
    EXPECT_TRUE(m_bActed) << "the clicks came while the plant was sent";
    EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
    EXPECT_EQ(Received().size(), 1);
    EXPECT_TRUE(Summary().startsWith(m_App->LoadLocalizedString(23265)));
    // The tree kept the ticks and boxes it had when Upload was pressed.
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(riser), CDlgPanelVantrixUpload::kTicked);
    EXPECT_EQ(CHMTreeListCtrl::GetColumnImage(riser, 1), CDlgPanelVantrixUpload::kBoxOpen);
    // An exact comparison: a box click that got through would have added kStatusBoxed, and a tick
    // click would have cleared kStatusTicked.
    EXPECT_EQ(m_pRiser->GetModuleStatus(), CDlgPanelVantrixUpload::kStatusTicked);
}

// The line cut after the first frame of the file, or before its end: told by the plant's name, no
// summary, and nothing left in the data folder.
TEST_F(UploadPanelTest, ALineCutDuringTheTransferIsToldByThePlantsName)
{
    // One project serves both rounds. A cut transfer leaves no plant on the instrument, so the
    // second round meets no name or identifier clash.
    MakeNetwork();
    for (const char* fault : {"fault hangup-after 1", "fault hangup-after 0"}) {
        SCOPED_TRACE(fault);
        // The messages are compared as a whole list below, so those of the first round must be
        // gone.
        m_Boxes.clear();
        StartEmulator();
        Connect();
        OpenUpload();
        TickItem("Riser");
        Preview();
        ASSERT_EQ(m_Emulator.Control(QLatin1String(fault)), "ok");
        ASSERT_TRUE(Upload());
        ASSERT_EQ(BoxIds(), QList<int> {26753});
        EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("Open project"))) << m_Boxes[0].text.toStdString();
        EXPECT_EQ(Summary(), QString());
        EXPECT_TRUE(Received().isEmpty());
        EXPECT_TRUE(QDir(GetInstrumentDataFolder()).entryList({QStringLiteral("*.vtr")}, QDir::Files).isEmpty());
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}
