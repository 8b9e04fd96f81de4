// The shell's main window reached as a user reaches it: the application menu, the ribbon, the
// keyboard's Ctrl+N, Ctrl+O and Ctrl+S, and the real message boxes and file dialogs they open,
// answered by clicks and typed names. What the user then sees (titles, ticks, enabled states)
// and what was stored are checked.

#include "app_support.h"

#include "app/calccmds.h"
#include "app/lefttabctrl.h"
#include "catalogue/multistring.h"
#include "helpers/testwait.h"
#include "network/module/hydromod.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project/techparam.h"
#include "ui/ribbonex.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>

namespace {

// A text as the user reads it: no mnemonic marks, line breaks as blanks.
QString Plain(const QString& text)
{
    QString plain = text;
    plain.remove(u'&');
    return plain.replace(u'\n', u' ').trimmed();
}

// The visible button under the root that reads as the text (a ribbon button by its whole
// text, another by its first line); null when none.
QAbstractButton* FindButton(QWidget* root, const QString& text)
{
    if (!root)
        return nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        if (auto* rb = dynamic_cast<CRibbonButton*>(b); rb && Plain(rb->GetText()) == text)
            return b;
        if (Plain(b->text().section(u'\n', 0, 0)) == text || Plain(b->text()) == text)
            return b;
    }
    return nullptr;
}

// Steps for the modal windows the next clicks open, each run on the next modal window that was
// not seen before (a message box, a file dialog), in their order.
class CModalScript {
public:
    CModalScript()
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }
    void Then(std::function<void(QWidget*)> step) { m_Steps.push_back(std::move(step)); }
    bool Done() const { return m_Steps.empty(); }
    const QStringList& Texts() const { return m_Texts; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_pLast)
            return;
        m_pLast = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            m_Texts.append(box->text());
        if (m_Steps.empty()) {
            // A window nobody expected: the test fails instead of hanging on it.
            auto* box = qobject_cast<QMessageBox*>(modal);
            ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << " " << (box ? qPrintable(box->text()) : "");
            modal->close();
            return;
        }
        auto step = std::move(m_Steps.front());
        m_Steps.pop_front();
        step(modal);
    }
    QTimer m_Timer;
    std::deque<std::function<void(QWidget*)>> m_Steps;
    QPointer<QWidget> m_pLast;
    QStringList m_Texts;
};

// A step that clicks the button of the modal window that reads as the text.
std::function<void(QWidget*)> Press(const QString& text)
{
    return [text](QWidget* modal) {
        QAbstractButton* b = FindButton(modal, text);
        ASSERT_TRUE(b) << qPrintable(text);
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

// A step that types the path as the file name of a file dialog and presses Return.
std::function<void(QWidget*)> TypeFileName(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        name->clear();
        // A file of the folder the dialog shows is named by its name alone.
        const QFileInfo file(path);
        QTest::keyClicks(name, QDir(file.absolutePath()) == dialog->directory() ? file.fileName() : path);
        // The suggestions that typing brought up are dismissed, as a user does with Escape.
        if (QCompleter* completer = name->completer(); completer && completer->popup()->isVisible())
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
        // Then the dialog's Open or Save button.
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        QAbstractButton* accept = buttons->button(QDialogButtonBox::Open);
        if (!accept)
            accept = buttons->button(QDialogButtonBox::Save);
        ASSERT_TRUE(accept && accept->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
    };
}

// The selected-products view as the shell reaches it: it counts its refreshes.
class CStandInResultsView : public QWidget, public CSelProdPages {
public:
    explicit CStandInResultsView(QWidget* parent) : QWidget(parent) {}
    void RefreshPages() override { ++refreshed; }
    int refreshed = 0;
};

} // namespace

class ShellInputTest : public RibbonFrameTest {
protected:
    void PrepareDatabases() override
    {
        RibbonFrameTest::PrepareDatabases();
        RegisterRightView(CMainFrame::kViewSelectedProducts, [this](QWidget* parent) { return m_pResults = new CStandInResultsView(parent); });
    }
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The real boxes and dialogs, answered by the script's clicks.
        m_App->SetMessageBoxAnswerer({});
        m_App->SetFileDialogAnswerer({});
        m_Frame->resize(1280, 800);
        m_Frame->show();
        m_Frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
        Settle();
    }
    void TearDown() override
    {
        // A step left over would act on the next test's windows.
        EXPECT_TRUE(m_Script.Done());
        RibbonFrameTest::TearDown();
        RegisterRightView(CMainFrame::kViewSelectedProducts, {});
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    CRibbonBar* Bar() const { return m_Frame->GetRibbonBar(); }
    QWidget* Menu() const { return Bar()->GetApplicationMenu(); }
    // Opens the application menu with a click on its button.
    void OpenMenu()
    {
        QTest::mouseClick(Bar()->GetApplicationButton(), Qt::LeftButton);
        Settle();
        ASSERT_TRUE(Menu()->isVisible());
    }
    // The visible button of the open application menu that reads as the text.
    QAbstractButton* MenuButton(const QString& text) const { return FindButton(Menu(), text); }
    void ClickMenu(const QString& text)
    {
        QAbstractButton* b = MenuButton(text);
        ASSERT_TRUE(b) << qPrintable(text);
        ASSERT_TRUE(b->isEnabled()) << qPrintable(text);
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
    }
    // The ribbon's tab of the category, clicked.
    void ClickTab(int category)
    {
        CRibbonCategory* c = m_Frame->GetRibbonCategory(category);
        ASSERT_TRUE(c);
        QWidget* row = Bar()->GetTabRow();
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->mapFrom(Bar(), Bar()->GetTabRect(c).center()));
        Settle();
        ASSERT_EQ(Bar()->GetActiveCategory(), c);
    }
    // The left pane's tab that reads as the text, clicked.
    void ClickLeftTab(const QString& text)
    {
        QTabBar* bar = m_Frame->GetLeftTabCtrl()->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (Plain(bar->tabText(i)) == text) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                Settle();
                return;
            }
        ADD_FAILURE() << "no left tab " << qPrintable(text);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // The window the user types into is the active one again once a box has closed.
        if (!m_Frame->isActiveWindow()) {
            m_Frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_Frame.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        Settle();
    }
    // Text 0 of the project's references: its name.
    QString ProjectName() const
    {
        auto* ref = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
        return ref ? ref->GetString(0) : QString();
    }
    void SetProjectName(const QString& name)
    {
        auto* ref = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
        ASSERT_TRUE(ref);
        ref->SetString(0, name);
        m_Project.Modified();
    }
    QCheckBox* FreezeBox() const
    {
        CRibbonCheckBox* box = m_Frame->GetRibbonCheckBox(9020);
        return box ? box->GetCheckBox() : nullptr;
    }
    // A module at the root of the network, as the project tab makes one.
    void AddRootModule(const char* ID, const char* name)
    {
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod"), QLatin1String(ID)));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        ASSERT_TRUE(hm);
        m_Project.GetPipingTable()->Insert(ref, true);
        hm->SetLevel(0);
        hm->SetPos(1);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(true);
        // It takes part in the circuit calculation.
        hm->SetHMCalc(true);
    }
    // A project file in circuit-calculation mode with one module, written as Save writes it.
    QString WriteNetworkProject(const QString& name)
    {
        AddRootModule("HM_1", "Riser A");
        m_Project.SetHMCalcMode(true);
        const QString path = ProjectFolder() + name;
        EXPECT_TRUE(m_Doc->WriteProjectFile(path, false));
        return path;
    }
    // Ctrl+O with the file's name typed into the open dialog.
    void OpenWithKeys(const QString& path)
    {
        m_Script.Then(TypeFileName(path));
        Key(Qt::Key_O);
        EXPECT_TRUE(m_Script.Done());
        ASSERT_EQ(m_Doc->GetPathName(), path);
    }

    CModalScript m_Script;
    CStandInResultsView* m_pResults = nullptr;
};

// ---- Application menu ----------------------------------------------------------------------

TEST_F(ShellInputTest, ExportAndImportMenusOpenOnAClickAndTheirItemsFollowTheirOwnStates)
{
    OpenMenu();
    // The two menu buttons only open their items, so they are enabled whatever the project.
    for (const char* parent : {"Export data", "Import data"}) {
        QAbstractButton* b = MenuButton(QLatin1String(parent));
        ASSERT_TRUE(b) << parent;
        EXPECT_TRUE(b->isEnabled()) << parent;
    }
    // An empty project: nothing to export of the project, the user's pipes always.
    const struct {
        const char* parent;
        const char* item;
        bool enabled;
    } items[] = {
        {"Export data", "Export selected products", false}, {"Export data", "Export logged data chart", false},
        {"Export data", "Export logged data list", false},  {"Export data", "Export quick measurements", false},
        {"Export data", "Export user defined pipes", true}, {"Import data", "Import user defined pipes", true},
    };
    for (const auto& i : items) {
        ClickMenu(QLatin1String(i.parent));
        ASSERT_TRUE(Menu()->isVisible()) << i.parent;
        QAbstractButton* item = MenuButton(QLatin1String(i.item));
        ASSERT_TRUE(item) << i.item;
        EXPECT_EQ(item->isEnabled(), i.enabled) << i.item;
    }
}

TEST_F(ShellInputTest, UserPipesGoOutAndComeBackThroughTheApplicationMenu)
{
    const QString file = ProjectFolder() + QStringLiteral("pipes.exp");
    OpenMenu();
    ClickMenu(QStringLiteral("Export data"));
    m_Script.Then(TypeFileName(file));
    ClickMenu(QStringLiteral("Export user defined pipes"));
    EXPECT_TRUE(m_Script.Done());
    EXPECT_FALSE(Menu()->isVisible());
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_GT(QFileInfo(file).size(), 0);

    // The same pipes again: the import is refused, and says why.
    OpenMenu();
    ClickMenu(QStringLiteral("Import data"));
    m_Script.Then(TypeFileName(file));
    m_Script.Then(Press(QStringLiteral("OK")));
    ClickMenu(QStringLiteral("Import user defined pipes"));
    EXPECT_TRUE(m_Script.Done());
    ASSERT_EQ(m_Script.Texts().size(), 1);
    EXPECT_TRUE(m_Script.Texts()[0].startsWith(QStringLiteral("Pipes cannot be imported."))) << qPrintable(m_Script.Texts()[0]);
}

TEST_F(ShellInputTest, ARecentFileOfTheApplicationMenuOpensThatProject)
{
    SetProjectName(QStringLiteral("Pump station east"));
    const QString path = ProjectFolder() + QStringLiteral("Pump station.wbl");
    OpenMenu();
    m_Script.Then(TypeFileName(path));
    ClickMenu(QStringLiteral("Save As"));
    ASSERT_EQ(m_Doc->GetPathName(), path);
    // Saved: New asks nothing.
    Key(Qt::Key_N);
    ASSERT_TRUE(m_Doc->IsUntitled());
    ASSERT_NE(ProjectName(), QStringLiteral("Pump station east"));

    OpenMenu();
    ClickMenu(QStringLiteral("1 Pump station.wbl"));
    EXPECT_EQ(m_Doc->GetPathName(), path);
    EXPECT_EQ(ProjectName(), QStringLiteral("Pump station east"));
    EXPECT_EQ(m_Frame->windowTitle(), QStringLiteral("Pump station.wbl[*] - Tarvello"));
    EXPECT_FALSE(m_Frame->isWindowModified());
}

// ---- The save question ----------------------------------------------------------------------

TEST_F(ShellInputTest, TheSaveQuestionNamesTheUntitledProjectAndCancelKeepsIt)
{
    const QString other = ProjectFolder() + QStringLiteral("Other.wbl");
    ASSERT_TRUE(m_Doc->WriteProjectFile(other, false));
    // What each road to another project does: New, Open, Exit.
    const struct {
        const char* road;
        std::function<void()> act;
    } roads[] = {
        {"Ctrl+N", [this] { Key(Qt::Key_N); }},
        {"Ctrl+O", [this] { Key(Qt::Key_O); }},
        {"Exit", [this] {
             OpenMenu();
             ClickMenu(QStringLiteral("Exit"));
         }},
    };
    EXPECT_EQ(m_Frame->windowTitle(), QStringLiteral("Untitled[*] - Tarvello"));
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        SetProjectName(QStringLiteral("Boiler room"));
        QStringList buttons;
        m_Script.Then([&buttons](QWidget* modal) {
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    buttons.append(Plain(b->text()));
            Press(QStringLiteral("Cancel"))(modal);
        });
        r.act();
        ASSERT_TRUE(m_Script.Done());
        const QString asked = m_Script.Texts().last();
        EXPECT_TRUE(asked.startsWith(QStringLiteral("The file 'Untitled' has been changed."))) << qPrintable(asked);
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}));
        // Cancel: the project stays as it was, changed, and the window stays open.
        EXPECT_TRUE(m_Doc->IsUntitled());
        EXPECT_TRUE(m_Doc->IsModified());
        EXPECT_EQ(ProjectName(), QStringLiteral("Boiler room"));
        EXPECT_TRUE(m_Frame->isVisible());
    }
}

// ---- Opening ------------------------------------------------------------------------------

TEST_F(ShellInputTest, CtrlOOpensAProjectThatIsNotChanged)
{
    const QString path = WriteNetworkProject(QStringLiteral("Plant.wbl"));
    Key(Qt::Key_N);
    // The results view is made when the Results tab first shows it.
    ClickLeftTab(QStringLiteral("Results"));
    ASSERT_TRUE(m_pResults);
    ASSERT_TRUE(m_pResults->isVisible());
    const int refreshed = m_pResults->refreshed;
    OpenWithKeys(path);
    // The shown results follow the opened project.
    EXPECT_GT(m_pResults->refreshed, refreshed);
    Settle();
    EXPECT_FALSE(m_Doc->IsModified());
    EXPECT_FALSE(m_Frame->isWindowModified());
    EXPECT_EQ(m_Frame->windowTitle(), QStringLiteral("Plant.wbl[*] - Tarvello"));
}

TEST_F(ShellInputTest, TheFreezeSwitchComesBackAsItWasSaved)
{
    const QString path = WriteNetworkProject(QStringLiteral("Frozen.wbl"));
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "saved frozen" : "saved not frozen");
        Key(Qt::Key_N);
        OpenWithKeys(path);
        ClickTab(CMainFrame::CategoryProject);
        // The frame's idle pass brings the elements' states up to date.
        m_Frame->UpdateCommandStates();
        QCheckBox* freeze = FreezeBox();
        ASSERT_TRUE(freeze && freeze->isVisible());
        ASSERT_TRUE(freeze->isEnabled());
        if (freeze->isChecked() != frozen)
            QTest::mouseClick(freeze, Qt::LeftButton);
        Settle();
        ASSERT_EQ(freeze->isChecked(), frozen);
        Key(Qt::Key_S);
        ASSERT_FALSE(m_Doc->IsModified());

        Key(Qt::Key_N);
        OpenWithKeys(path);
        m_Frame->UpdateCommandStates();
        Settle();
        freeze = FreezeBox();
        EXPECT_EQ(freeze->isChecked(), frozen);
        // What the freeze leaves to the user: the project type, the automatic check.
        CMFCRibbonComboBoxEx* type = m_Frame->GetRibbonKeyedCombo(9065);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetCombo()->isEnabled(), !frozen);
        EXPECT_EQ(m_Frame->GetRibbonCheckBox(9071)->GetCheckBox()->isEnabled(), !frozen);
        EXPECT_FALSE(m_Frame->isWindowModified());
    }
}

// ---- Communication ------------------------------------------------------------------------

TEST_F(ShellInputTest, UpdateTellsTheUserWhenNoUpdaterLiesBesideTheProgram)
{
    // An installed program without an updater folder of its own, and no updater beside it.
    m_App->SetPortable(false);
    m_App->SetUpdaterFolder(QString());
    ClickTab(CMainFrame::CategoryCommunication);
    QAbstractButton* update = FindButton(Bar(), QStringLiteral("Update Tarvello"));
    ASSERT_TRUE(update && update->isEnabled());
    m_Script.Then(Press(QStringLiteral("OK")));
    QTest::mouseClick(update, Qt::LeftButton);
    Settle();
    ASSERT_TRUE(m_Script.Done());
    EXPECT_EQ(m_Script.Texts().value(0), QStringLiteral("The program 'Morvady' is not installed."));
}

TEST_F(ShellInputTest, UpdateStartsTheUpdaterBesideTheProgram)
{
    m_App->SetPortable(false);
    m_App->SetUpdaterFolder(QString());
    // A folder the user may write to (no raised rights), and an updater that notes how it was
    // started.
    ASSERT_TRUE(Write(m_Dir.path() + QStringLiteral("/KELDB.key"), QByteArray("key")));
    const QString marker = m_Dir.path() + QStringLiteral("/started.txt");
    const QString updater = m_Dir.path() + QStringLiteral("/morvady");
    ASSERT_TRUE(Write(updater, QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ClickTab(CMainFrame::CategoryCommunication);
    QTest::mouseClick(FindButton(Bar(), QStringLiteral("Update Tarvello")), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(marker).size() > 0; }, 10000));
    EXPECT_EQ(QString::fromUtf8(Read(marker)).trimmed(), QStringLiteral("Tarvello"));
    EXPECT_TRUE(m_Script.Texts().isEmpty());
}

TEST_F(ShellInputTest, UpdateFromAnInstallationOthersMayChangeSaysWhyAndStartsNothing)
{
    m_App->SetPortable(false);
    m_App->SetUpdaterFolder(QString());
    // A user who may not write the installation, whose folder anybody may change: no root's
    // rights for its updater.
    m_App->SetElevationProbe([](const QString&) { return true; });
    ASSERT_TRUE(Write(m_Dir.path() + QStringLiteral("/KELDB.key"), QByteArray("key")));
    const QString marker = m_Dir.path() + QStringLiteral("/started.txt");
    const QString updater = m_Dir.path() + QStringLiteral("/morvady");
    ASSERT_TRUE(Write(updater, QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QFile::Permissions before = QFile::permissions(m_Dir.path());
    ASSERT_TRUE(QFile::setPermissions(m_Dir.path(), before | QFile::WriteOther | QFile::ExeOther | QFile::ReadOther));
    ClickTab(CMainFrame::CategoryCommunication);
    m_Script.Then(Press(QStringLiteral("OK")));
    QTest::mouseClick(FindButton(Bar(), QStringLiteral("Update Tarvello")), Qt::LeftButton);
    Settle();
    QFile::setPermissions(m_Dir.path(), before);
    m_App->SetElevationProbe({});
    ASSERT_TRUE(m_Script.Done());
    const QString text = m_Script.Texts().value(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tarvello cannot be updated from here: the installation folder ") +
                                QDir::toNativeSeparators(m_Dir.path()) + u','))
        << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(marker)) << "the updater was started";
}

// The companions are built beside the program, where it looks for them.
TEST(ProgramFolder, HoldsTheCompanionsBesideTarvello)
{
    const QDir folder = QFileInfo(QStringLiteral(TARVELLO_PROGRAM)).absoluteDir();
    for (const char* companion : {"morvady", "pelvorn", "strennix"})
        EXPECT_TRUE(QFileInfo(folder.filePath(QLatin1String(companion))).isExecutable()) << companion;
}
