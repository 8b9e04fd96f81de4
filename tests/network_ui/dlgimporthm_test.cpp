#include "network_ui/moduledialogs_support.h"

#include "app/quorradoc.h"

namespace {
// The places the six options lock; the shut-off valves are not among them.
constexpr int kOptionPlaces = ePipeDistS | ePipeDistR | ePipePrim | ePipeSec | eBVprim | eBVsec | eBVbyp | eDpC | eCV;
} // namespace

TEST_F(ImportCircuitsTest, CancelledFileDialogLeavesSourceEmpty)
{
    auto dialog = std::make_unique<CDlgImportHM>(m_Frame.get());
    dialog->OnInitDialog();
    EXPECT_EQ(dialog->SourceTree()->topLevelItemCount(), 0);
    EXPECT_EQ(dialog->SecondProject(), nullptr);
    EXPECT_TRUE(dialog->OpenButton()->isEnabled());
    EXPECT_FALSE(dialog->ImportButton()->isEnabled());
}

// A file that is no project, or one damaged after its header: the opening routine's message,
// nothing opened, the current document untouched.
TEST_F(ImportCircuitsTest, UnreadableFileKeepsEverything)
{
    Add(Piping(), "Kept", 1);
    const QString path = WriteOtherProject();
    // Damaged inside, its header and end intact: refused only while being read.
    QByteArray damaged = Read(path);
    damaged.replace(damaged.size() / 3, 256, QByteArray(256, '\xff'));
    for (const QByteArray& bytes : {QByteArray("not a project at all"), damaged}) {
        ASSERT_TRUE(Write(path, bytes));
        m_Boxes.clear();
        auto dialog = OpenImport(path);
        EXPECT_EQ(dialog->SecondProject(), nullptr);
        EXPECT_EQ(dialog->SourceTree()->topLevelItemCount(), 0);
        EXPECT_FALSE(AskedIds().isEmpty());
        EXPECT_EQ(ChildrenByPos(Piping()), QStringList{"Kept@1"});
        EXPECT_EQ(GetProjectDatabase(), &m_Project);
    }
}

// Each project opened for import is checked against the catalogue, before its circuits are
// offered: at the opening and again through "Open another project".
TEST_F(ImportCircuitsTest, EveryOpenedProjectGoesThroughTheOpeningCheck)
{
    std::vector<std::pair<CDataBase*, int>> checked;
    CDlgImportHM* shown = nullptr;
    RegisterProjectOpeningCheck([&](CDataBase* project) {
        checked.push_back({project, shown ? shown->SourceTree()->topLevelItemCount() : -1});
    });
    const QString path = WriteOtherProject();
    auto dialog = OpenImport(path);
    ASSERT_NE(dialog->SecondProject(), nullptr);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].first, dialog->SecondProject());
    EXPECT_NE(checked[0].first, GetProjectDatabase());

    shown = dialog.get();
    dialog->show();
    m_Files.push_back(path);
    QTest::mouseClick(dialog->OpenButton(), Qt::LeftButton, Qt::NoModifier, dialog->OpenButton()->rect().center());
    RegisterProjectOpeningCheck({});
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[1].first, dialog->SecondProject());
    EXPECT_EQ(checked[1].second, 0) << "checked before the source tree is filled";
    EXPECT_GT(dialog->SourceTree()->topLevelItemCount(), 0);
}

// Dropping a module with two sub-modules: three dropped items with the defaults, the old name
// in "*x.x(...)"; Import creates them with automatic names and the chosen locks.
TEST_F(ImportCircuitsTest, ImportsDroppedModuleWithChildrenAndLocks)
{
    SetDefaults(1);
    auto dialog = OpenImport(WriteOtherProject());
    ASSERT_NE(dialog->SecondProject(), nullptr);
    QTreeWidgetItem* boiler = Find(dialog->SourceTree(), QStringLiteral("Boiler"));
    ASSERT_NE(boiler, nullptr);
    QTreeWidgetItem* root = dialog->DestinationTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* added = Drop(*dialog, boiler, root, -1);
    EXPECT_EQ(added->text(0), QStringLiteral("*x.x(Boiler)"));
    ASSERT_EQ(added->childCount(), 2);
    for (QTreeWidgetItem* item : {added, added->child(0), added->child(1)}) {
        EXPECT_TRUE(CHMTreeListCtrl::IsAddedByDrop(item));
        EXPECT_EQ(CDlgImportHM::LockIconOf(item), CDlgImportHM::kIconAllLocks);
    }
    EXPECT_TRUE(dialog->ImportButton()->isEnabled());
    EXPECT_FALSE(dialog->OpenButton()->isEnabled());

    dialog->OnImport();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The second database is gone with the dialog; the copies stand on their own.
    dialog.reset();
    const QStringList top = ChildrenByPos(Piping());
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top.front(), QStringLiteral("*A@1"));
    auto* copy = dynamic_cast<CDS_HydroMod*>(Piping()->GetChildren().At(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ChildrenByPos(copy), (QStringList{"*A.1@1", "*A.2@2"}));
    EXPECT_EQ(m_Frame->GetLeftTabCtrl()->currentIndex(), 0);
    EXPECT_EQ(copy->GetLock() & eALL, kOptionPlaces);
    auto* left = dynamic_cast<CDS_HydroMod*>(copy->GetChildren().At(0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetLock() & eALL, kOptionPlaces);
}

TEST_F(ImportCircuitsTest, NoDefaultGivesIconFifteenAndUnlockedCopy)
{
    SetDefaults(0);
    auto dialog = OpenImport(WriteOtherProject());
    QTreeWidgetItem* pump = Find(dialog->SourceTree(), QStringLiteral("Pump"));
    ASSERT_NE(pump, nullptr);
    QTreeWidgetItem* added = Drop(*dialog, pump, dialog->DestinationTree()->topLevelItem(0), -1);
    EXPECT_EQ(CDlgImportHM::LockIconOf(added), CDlgImportHM::kIconNoLock);
    dialog->OnImport();
    auto* copy = dynamic_cast<CDS_HydroMod*>(Piping()->GetChildren().At(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLock() & kOptionPlaces, 0);
}

// Between the second and third child: the copy takes position 3, the later ones move up.
TEST_F(ImportCircuitsTest, DropBetweenChildrenGivesThatPosition)
{
    CDS_HydroMod* module = Add(Piping(), "Hall", 1);
    for (int i = 1; i <= 3; ++i)
        Add(module, QStringLiteral("C%1").arg(i).toLatin1().constData(), i, false);
    Tab()->RebuildTreeKeepSelection(false);
    auto dialog = OpenImport(WriteOtherProject());
    QTreeWidgetItem* hall = Find(dialog->DestinationTree(), QStringLiteral("Hall"));
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->childCount(), 3);
    Drop(*dialog, Find(dialog->SourceTree(), QStringLiteral("Pump")), hall, 2);
    dialog->OnImport();
    const QStringList children = ChildrenByPos(module);
    ASSERT_EQ(children.size(), 4);
    EXPECT_EQ(children[0], QStringLiteral("C1@1"));
    EXPECT_EQ(children[1], QStringLiteral("C2@2"));
    EXPECT_TRUE(children[2].startsWith(u'*') && children[2].endsWith(QStringLiteral("@3"))) << children[2].toStdString();
    EXPECT_EQ(children[3], QStringLiteral("C3@4"));
}

// New defaults apply to later drops only; a dropped item's own options come from its dialog.
TEST_F(ImportCircuitsTest, DefaultsChangedAfterDropKeepItemOptions)
{
    SetDefaults(0);
    auto dialog = OpenImport(WriteOtherProject());
    QTreeWidgetItem* added = Drop(*dialog, Find(dialog->SourceTree(), QStringLiteral("Pump")),
                                  dialog->DestinationTree()->topLevelItem(0), -1);
    OnNextModal([](QDialog* props) {
        props->findChild<QPushButton*>(QStringLiteral("673"))->click();
        props->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    dialog->OnImportProperties();
    EXPECT_EQ(CDlgImportHMProp::ReadDefaults(), (CDlgImportHMProp::Options{true, true, true, true, true, true}));
    EXPECT_EQ(CDlgImportHM::LockIconOf(added), CDlgImportHM::kIconNoLock);
    EXPECT_EQ(CHMTreeListCtrl::GetItemRecord(added)->Flags, (std::array<quint8, 6>{}));

    // The item's own dialog: one option set gives the mixed icon.
    OnNextModal([](QDialog* props) {
        props->findChild<QCheckBox*>(QStringLiteral("1115"))->setChecked(true);
        props->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    dialog->EditItemOptions(added);
    EXPECT_EQ(CDlgImportHM::LockIconOf(added), CDlgImportHM::kIconSomeLocks);
    EXPECT_EQ(CHMTreeListCtrl::GetItemRecord(added)->Flags, (std::array<quint8, 6>{0, 0, 1, 0, 0, 0}));
}

TEST_F(ImportCircuitsTest, LaunchersAreRegistered)
{
    EXPECT_TRUE(IsLauncherRegistered(9118));
    EXPECT_TRUE(IsLauncherRegistered(9066));
}
