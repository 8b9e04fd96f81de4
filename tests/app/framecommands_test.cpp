// The frame's commands on the real frame: what they do, their enable and check rules, and the
// application-wide notifications the frame sends and handles.

#include "app_support.h"

#include "catalogue/multistring.h"
#include "project/techparam.h"
#include "core/units.h"
#include "ui/dialogext.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <algorithm>

namespace {

CDB_MultiString* ProjectRef(CKelDatastruct& project)
{
    return dynamic_cast<CDB_MultiString*>(project.Get(QStringLiteral("PROJECT_REF")).MP);
}

// Waits until the file holds at least the number of lines (a started program writes it).
QStringList WaitForLines(const QString& path, int lines)
{
    QElapsedTimer timer;
    timer.start();
    QStringList got;
    while (timer.elapsed() < 10000) {
        got = QString::fromUtf8(ReadFileBytes(path)).split(u'\n', Qt::SkipEmptyParts);
        if (got.size() >= lines)
            break;
        QTest::qWait(50);
    }
    return got;
}

// A measurement date: days from 30 December 1899 with the time as the fraction; not valid
// for an invalid date-time.
SMeasurementDate Days(const QDateTime& when)
{
    if (!when.isValid())
        return {0.0, false};
    return {double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0, true};
}

// Runs the command's handler whatever its state says.
void RunAnyway(CMainFrame& frame, int id)
{
    QAction* action = frame.GetCommand(id);
    action->setEnabled(true);
    action->trigger();
}

} // namespace

TEST_F(FrameCommandTest, ACommandWithoutItsWindowIsGreyedAndSaysSoInTheProgramsWords)
{
    // The viscosity correction is served by a library not there yet: greyed, and run anyway
    // (as the start page does) it names the function by its ribbon text.
    EXPECT_TRUE(IsLauncherCommand(9022));
    EXPECT_FALSE(Enabled(9022));
    EXPECT_FALSE(m_Frame->RunCommand(9022));
    RunAnyway(*m_Frame, 9022);
    EXPECT_EQ(NotAvailableTexts(), QStringList{NotInThisVersion(QStringLiteral("Viscosity correction"))});
    // The name is the text without its shortcut.
    EXPECT_EQ(LauncherCommandName(9811), QStringLiteral("Enter user password"));

    // A registered launcher enables its command and runs instead, with its command.
    int calls = 0;
    RegisterCommandLauncher(9022, [&](const SCommandCall& call) {
        ++calls;
        EXPECT_EQ(call.id, 9022);
        EXPECT_EQ(call.frame, m_Frame.get());
        return int(IDOK);
    });
    m_Boxes.clear();
    EXPECT_TRUE(Enabled(9022));
    EXPECT_TRUE(m_Frame->RunCommand(9022));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m_Boxes.empty());
    RegisterCommandLauncher(9022, {});
    EXPECT_FALSE(Enabled(9022));
    // Ids outside the table are not taken.
    RegisterCommandLauncher(12345, [](const SCommandCall&) { return int(IDOK); });
    EXPECT_FALSE(IsLauncherCommand(12345));
}

// The hidden-products password has no button: Ctrl+Shift+P on the frame runs it, and only it.
TEST_F(FrameCommandTest, CtrlShiftPOpensTheHiddenProductsPassword)
{
    std::vector<int> ran;
    for (int id : {9811, 9016})
        RegisterCommandLauncher(id, [&ran](const SCommandCall& call) {
            ran.push_back(call.id);
            return int(IDOK);
        });
    m_Frame->show();
    QApplication::setActiveWindow(m_Frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
    // The states as the frame's idle pass takes them.
    m_Frame->UpdateCommandStates();
    QTest::keyClick(m_Frame.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ran, std::vector<int>{9811});
    EXPECT_EQ(m_Frame->GetCommand(9811)->text(), QStringLiteral("Enter user password"));
    for (int id : {9811, 9016})
        RegisterCommandLauncher(id, {});
}

// The menu texts name their shortcuts after a tab ("Print...\tCtrl+P"), and each named key runs
// its command on the frame: New, Open, Save, Print and the hidden-products password.
TEST_F(FrameCommandTest, EveryShortcutTheMenusNameRunsItsCommand)
{
    m_Frame->show();
    QApplication::setActiveWindow(m_Frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
    m_Frame->UpdateCommandStates();
    const struct {
        int id;
        const char* keys;
    } cases[] = {{9100, "Ctrl+N"}, {9101, "Ctrl+O"}, {9102, "Ctrl+S"}, {9105, "Ctrl+P"}, {9811, "Ctrl+Shift+P"}};
    for (const auto& c : cases) {
        const QString text = AppServices().LoadLocalizedString(c.id);
        EXPECT_TRUE(text.endsWith(QStringLiteral("\t") + QLatin1String(c.keys))) << c.id << " " << text.toStdString();
        QAction* action = m_Frame->FindCommand(c.id);
        ASSERT_TRUE(action) << c.id;
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(c.keys))) << c.id;
    }
    // Print on a project without data does nothing but is reached; the key alone, no click.
    int printed = 0;
    QObject::connect(m_Frame->FindCommand(9105), &QAction::triggered, m_Frame.get(), [&printed] { ++printed; });
    QTest::keyClick(m_Frame.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 1);
}

// No text a missing window shows names a class of the code: every launcher, the two modeless
// windows and the module commands of the project tab.
TEST_F(FrameCommandTest, NoNotAvailableTextNamesAClassOfTheCode)
{
    for (int id = 0; id < 30000; ++id)
        if (IsLauncherCommand(id))
            RunAnyway(*m_Frame, id);
    // The print (9117) and diversity (320) windows, greyed on a new project.
    RunAnyway(*m_Frame, 9117);
    RunAnyway(*m_Frame, 320);
    const QStringList shown = NotAvailableTexts();
    EXPECT_GE(shown.size(), 28);
    EXPECT_TRUE(shown.contains(NotInThisVersion(QStringLiteral("Print"))));
    EXPECT_TRUE(shown.contains(NotInThisVersion(QStringLiteral("Diversity Factor"))));
    // A class name: "C" and a capital, then letters ("CDlgRef", "CAboutDlg"), or a scope.
    const QRegularExpression className(QStringLiteral(R"(\bC[A-Z][A-Za-z]+|::|\bDlg)"));
    for (const QString& text : shown) {
        EXPECT_FALSE(className.match(text).hasMatch()) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1String("is not available in this version of Tarvello."))) << text.toStdString();
    }
}

TEST_F(FrameCommandTest, EveryRibbonCommandRunsOnANewProjectWithoutCrashing)
{
    const QList<int> ribbon = m_Frame->GetRibbonCommandIds();
    // In the order of their ids, every time: a command may change what a later one may do (the
    // frozen calculation greys the fluid), and a set's order changes from process to process.
    QList<int> ids = QSet<int>(ribbon.begin(), ribbon.end()).values();
    std::sort(ids.begin(), ids.end());
    // Exit closes the window; it is tried on its own.
    ids.removeAll(9116);
    ASSERT_GT(ids.size(), 100);
    QStringList expected;
    for (int id : ids) {
        const qsizetype before = NotAvailableTexts().size();
        const bool ran = m_Frame->RunCommand(id);
        QCoreApplication::processEvents();
        // A launcher runs only where its own rule enables it without its window.
        if (ran && IsLauncherCommand(id))
            expected.append(NotInThisVersion(LauncherCommandName(id)));
        // A command that did not run shows nothing.
        if (!ran) {
            EXPECT_EQ(NotAvailableTexts().size(), before) << id;
        }
    }
    QStringList shown = NotAvailableTexts();
    // The print window is not there either.
    shown.removeAll(NotInThisVersion(QStringLiteral("Print")));
    expected.sort();
    shown.sort();
    EXPECT_EQ(shown, expected);
    // The project's fluid keeps its rule: enabled on a new project.
    EXPECT_TRUE(expected.contains(NotInThisVersion(QStringLiteral("Fluid characteristics")))) << expected.join(u'|').toStdString();
}

TEST_F(FrameCommandTest, AutosaveAndInstrumentMaintenanceToggleAndAreStoredAtOnce)
{
    const struct {
        int id;
        const char* section;
        const char* value;
        std::function<bool()> flag;
    } cases[] = {
        {9012, "Preference", "Auto Saving Actif", [this] { return m_App->IsAutoSave(); }},
        {9063, "Vantrix", "Maintain files", [this] { return m_App->IsMaintainFiles(); }},
    };
    for (const auto& c : cases) {
        const bool start = c.flag();
        EXPECT_EQ(Checked(c.id), start ? 1 : 0) << c.id;
        for (int turn = 1; turn <= 2; ++turn) {
            ASSERT_TRUE(m_Frame->RunCommand(c.id));
            const bool now = turn == 1 ? !start : start;
            EXPECT_EQ(c.flag(), now) << c.id;
            // The next start reads what was written.
            EXPECT_EQ(settings::GetProfileInt(QString::fromLatin1(c.section), QString::fromLatin1(c.value), -1), now ? 1 : 0);
            EXPECT_EQ(Checked(c.id), now ? 1 : 0) << c.id;
            EXPECT_TRUE(Enabled(c.id));
        }
    }
}

TEST_F(FrameCommandTest, PrintAndDiversityWindowsAreMadeOnceAndFreedWhenTheyClose)
{
    int made = 0;
    RegisterModelessWindow(391, [&](QWidget* parent) {
        ++made;
        auto* w = new QWidget(parent, Qt::Window);
        return w;
    });
    // 9105 on an empty project does nothing; 9117 opens, a second time only shows it.
    EXPECT_TRUE(m_Frame->RunCommand(9105));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(m_Frame->GetPrintWindow(), nullptr);
    EXPECT_FALSE(m_Frame->RunCommand(9117));
    // 9117 wants project data: a selection gives it.
    AddChild(QStringLiteral("REGVALV_TAB"), QStringLiteral("SEL_1"));
    ASSERT_TRUE(m_Frame->RunCommand(9117));
    QWidget* window = m_Frame->GetPrintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(m_Frame->RunCommand(9105));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(m_Frame->GetPrintWindow(), window);

    // The window posts that it closed: the frame frees it later, from the loop.
    QPointer<QWidget> guard(window);
    PostWindowMessage(m_Frame.get(), WM_USER_PRINTDIALOGCLOSED);
    EXPECT_NE(m_Frame->GetPrintWindow(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Frame->GetPrintWindow(), nullptr);
    EXPECT_TRUE(guard.isNull());

    // A window that cannot be made stays null; 2864 without window does nothing.
    RegisterModelessWindow(2049, [&](QWidget*) { return static_cast<QWidget*>(nullptr); });
    AddChild(QStringLiteral("PIPING_TAB"), QStringLiteral("HM_1"));
    EXPECT_TRUE(m_Frame->RunCommand(320));
    EXPECT_EQ(m_Frame->GetDiversityFactorWindow(), nullptr);
    SendWindowMessage(m_Frame.get(), WM_USER_DIVERSITYFACTORCLOSED);
    EXPECT_EQ(m_Frame->GetDiversityFactorWindow(), nullptr);
    RegisterModelessWindow(391, {});
    RegisterModelessWindow(2049, {});
}

TEST_F(FrameCommandTest, UserPipesTravelThroughTheExportAndImportCommands)
{
    AddPipeSeries(Pipes(), QStringLiteral("MY_SERIES"), {QStringLiteral("MY_15")});
    QDir().mkpath(m_Dir.path() + QStringLiteral("/elsewhere"));
    const QString path = m_Dir.path() + QStringLiteral("/elsewhere/mine.exp");

    // Export: the file is written and its folder becomes the project folder.
    m_Files.push_back(path);
    ASSERT_TRUE(m_Frame->RunCommand(9113));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"))),
              QDir(m_Dir.path() + QStringLiteral("/elsewhere")));
    EXPECT_TRUE(m_Dialogs.back().first);

    // The same file back: its IDs exist already.
    m_Files.push_back(path);
    ASSERT_TRUE(m_Frame->RunCommand(9115));
    EXPECT_EQ(AskedIds(), QList<int>{22561});

    // A file without the validity record names itself.
    const QString plain = m_Dir.path() + QStringLiteral("/elsewhere/plain.exp");
    CPipeUserDatabase other;
    AddPipeSeries(other, QStringLiteral("NEW_SERIES"), {QStringLiteral("NEW_15")});
    ASSERT_TRUE(other.SaveFile(plain));
    m_Boxes.clear();
    m_Files.push_back(plain);
    ASSERT_TRUE(m_Frame->RunCommand(9115));
    ASSERT_EQ(AskedIds(), QList<int>{21654});
    EXPECT_EQ(m_Boxes[0].text, QStringLiteral("The file 'plain.exp'  is not a valid importation file."));
    EXPECT_FALSE(Pipes().Get(QStringLiteral("NEW_15")).MP);

    // A valid file of new series is imported and told to the main window alone.
    const QString fresh = m_Dir.path() + QStringLiteral("/elsewhere/fresh.exp");
    ASSERT_TRUE(other.ExportExchangeFile(fresh));
    m_Boxes.clear();
    m_Files.push_back(fresh);
    ASSERT_TRUE(m_Frame->RunCommand(9115));
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_TRUE(Pipes().Get(QStringLiteral("NEW_15")).MP);
    EXPECT_EQ(m_Recorder->Count(WM_USER_PIPECHANGE), 0);

    // Cancelled dialogs change nothing.
    ASSERT_TRUE(m_Frame->RunCommand(9113));
    ASSERT_TRUE(m_Frame->RunCommand(9115));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(FrameCommandTest, TheDefaultPipeSeriesChangesOnlyForAnotherUsableSeries)
{
    AddPipeSeries(Pipes(), QStringLiteral("SERIES_A"), {QStringLiteral("A_15")});
    AddPipeSeries(Pipes(), QStringLiteral("SERIES_HIDDEN"), {QStringLiteral("H_15")})->SetHidden(true);
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_NE(tech, nullptr);
    tech->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, QStringLiteral("SERIES_A"));
    CMFCRibbonComboBoxEx* combo = m_Frame->GetRibbonKeyedCombo(9061);
    ASSERT_NE(combo, nullptr);
    AddPipeSeries(Pipes(), QStringLiteral("SERIES_B"), {QStringLiteral("B_15")});
    for (const char* key : {"SERIES_A", "SERIES_HIDDEN", "SERIES_B", "NO_SUCH_SERIES"})
        combo->AddKeyedItem(QString::fromLatin1(key), QString::fromLatin1(key));

    // The current default, a hidden series and an unknown key: nothing changes, nothing is sent.
    for (int index : {0, 1, 3}) {
        combo->SelectItem(index);
        ASSERT_TRUE(m_Frame->RunCommand(9061));
        EXPECT_EQ(tech->GetDefaultPipeSerieID(), QStringLiteral("SERIES_A")) << index;
    }
    EXPECT_EQ(m_Recorder->Count(WM_USER_PIPECHANGE), 0);

    combo->SelectItem(2);
    ASSERT_TRUE(m_Frame->RunCommand(9061));
    EXPECT_EQ(tech->GetDefaultPipeSerieID(), QStringLiteral("SERIES_B"));
    CPrjParams* defaults = Params()->GetpPrjParams();
    for (int index : {CPrjParams::PipeCircSerieID, CPrjParams::PipeDistSupplySerieID, CPrjParams::PipeDistReturnSerieID})
        EXPECT_EQ(defaults->GetIDStr(index), QStringLiteral("SERIES_B")) << index;
    for (const char* name : {"PipeCircSerieID", "PipeDistSupplySerieID", "PipeDistReturnSerieID"})
        EXPECT_EQ(settings::GetProfileString(QStringLiteral("DialogTechParam"), QString::fromLatin1(name)), QStringLiteral("SERIES_B"));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Pipe Series"), QStringLiteral("Default Pipe Series")), QStringLiteral("SERIES_B"));
    ASSERT_EQ(m_Recorder->Count(WM_USER_PIPECHANGE), 1);
    EXPECT_EQ(m_Recorder->wParams[WM_USER_PIPECHANGE].back(), 1u);
}

TEST_F(FrameCommandTest, BatchProjectNameAndUnitCommandsNotifyTheDescendants)
{
    // 9037 twice: 2867 with 1, then 0; the check mark follows.
    ASSERT_TRUE(m_Frame->RunCommand(9037));
    EXPECT_EQ(Checked(9037), 1);
    ASSERT_TRUE(m_Frame->RunCommand(9037));
    EXPECT_EQ(Checked(9037), 0);
    EXPECT_EQ(m_Recorder->wParams[WM_USER_BATCHMODECHANGE], (std::vector<quintptr>{1, 0}));
    // Without batch selection available the button is disabled.
    m_Frame->SetSelectionFlags(false, false);
    EXPECT_FALSE(Enabled(9037));

    // 9017 stores a changed name (text 0, compared as text) and always sends 2836.
    CMFCRibbonEditEx* name = m_Frame->GetRibbonValueEdit(9017);
    ASSERT_NE(name, nullptr);
    name->SetEditText(QStringLiteral("Boiler room"));
    m_Project.ClearUnsaved();
    ASSERT_TRUE(m_Frame->RunCommand(9017));
    EXPECT_EQ(ProjectRef(m_Project)->GetString(0), QStringLiteral("Boiler room"));
    EXPECT_TRUE(m_Project.IsUnsaved());
    m_Project.ClearUnsaved();
    ASSERT_TRUE(m_Frame->RunCommand(9017));
    EXPECT_FALSE(m_Project.IsUnsaved());
    EXPECT_EQ(m_Recorder->Count(WM_USER_PROJECTREFCHANGE), 2);
    // A name beyond the limit is cut to it.
    name->SetEditText(QString(60, u'x'));
    ASSERT_TRUE(m_Frame->RunCommand(9017));
    EXPECT_EQ(ProjectRef(m_Project)->GetString(0).size(), AppServices().GetMaxNameLength());
    // 2836 to the frame shows the stored name.
    ProjectRef(m_Project)->SetString(0, QStringLiteral("Chiller plant"));
    SendWindowMessage(m_Frame.get(), WM_USER_PROJECTREFCHANGE);
    EXPECT_EQ(name->GetEditText(), QStringLiteral("Chiller plant"));

}

TEST_F(FrameCommandTest, UnitCommandsChangeTheUserUnitsAndTellTheDescendants)
{
    CUnitDatabase& units = CreateUnitDB();
    ASSERT_GE(units.GetUnitCount(PHYS_FLOW), 3);
    auto* flow = dynamic_cast<CRibbonComboBox*>(m_Frame->GetRibbonBar()->FindByID(9001));
    ASSERT_NE(flow, nullptr);
    flow->RemoveAllItems();
    // Nothing chosen: nothing changes.
    ASSERT_TRUE(m_Frame->RunCommand(9001));
    EXPECT_EQ(m_Recorder->Count(WM_USER_UNITCHANGE), 0);
    for (int i = 0; i < units.GetUnitCount(PHYS_FLOW); ++i)
        flow->AddItem(units.GetUnit(PHYS_FLOW, i).GetName());
    flow->SelectItem(2);
    ASSERT_TRUE(m_Frame->RunCommand(9001));
    EXPECT_EQ(units.GetDefaultUnitIndex(PHYS_FLOW), 2);
    EXPECT_EQ(m_Recorder->Count(WM_USER_UNITCHANGE), 1);

    // The default-units dialog works on a copy taken over on OK only.
    for (int answer : {int(IDCANCEL), int(IDOK)}) {
        RegisterCommandLauncher(9000, [&](const SCommandCall& call) {
            EXPECT_NE(call.units, &units);
            call.units->SetDefaultUnitIndex(PHYS_FLOW, 1);
            return answer;
        });
        ASSERT_TRUE(m_Frame->RunCommand(9000));
        EXPECT_EQ(units.GetDefaultUnitIndex(PHYS_FLOW), answer == IDOK ? 1 : 2);
        EXPECT_EQ(flow->GetCurSel(), answer == IDOK ? 1 : 2);
    }
    EXPECT_EQ(m_Recorder->Count(WM_USER_UNITCHANGE), 2);
    RegisterCommandLauncher(9000, {});
}

TEST_F(FrameCommandTest, LooksStartPageAndExitAct)
{
    // A look: stored, and the dialog background follows its palette.
    const QColor before = DialogBackgroundColor();
    ASSERT_TRUE(m_Frame->RunCommand(216));
    EXPECT_EQ(m_Frame->GetApplicationLook(), 216);
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), 0), 216);
    EXPECT_NE(DialogBackgroundColor(), before);
    // 212 keeps the colour variant of 216.
    const QColor dark = DialogBackgroundColor();
    ASSERT_TRUE(m_Frame->RunCommand(212));
    EXPECT_EQ(DialogBackgroundColor(), dark);
    ASSERT_TRUE(m_Frame->RunCommand(218));
    EXPECT_NE(DialogBackgroundColor(), dark);

    // The start page: view 20 active, the ribbon on "Project", the contexts left as they are.
    m_Frame->ActivateRightView(10);
    ASSERT_TRUE(m_Frame->RunCommand(24529));
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 20);
    EXPECT_EQ(m_Frame->GetActiveView(), m_Frame->GetRightView(20));
    EXPECT_EQ(m_Frame->GetRibbonBar()->GetActiveCategory(), m_Frame->GetRibbonCategory(CMainFrame::CategoryProject));
    bool productShown = false;
    for (CRibbonCategory* c : m_Frame->GetRibbonBar()->GetVisibleTabs())
        productShown |= c == m_Frame->GetRibbonCategory(CMainFrame::CategoryProduct);
    EXPECT_TRUE(productShown);

    // Exit asks the document: Cancel keeps the frame, No lets it close.
    Change();
    m_Answers.push_back(IDCANCEL);
    ASSERT_TRUE(m_Frame->RunCommand(9116));
    EXPECT_TRUE(m_Frame->IsAutoSaveTimerActive());
    m_Answers.push_back(IDNO);
    ASSERT_TRUE(m_Frame->RunCommand(9116));
    EXPECT_FALSE(m_Frame->IsAutoSaveTimerActive());
}

TEST_F(FrameCommandTest, TheUpdaterStartsOnceAutomaticWhenPendingElsePlain)
{
    const QString log = m_Dir.path() + QStringLiteral("/updater.log");
    const QString script = m_Dir.path() + QStringLiteral("/morvady");
    ASSERT_TRUE(Write(script, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8()));
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_App->SetAutoUpdatePending(true);
    ASSERT_TRUE(m_Frame->RunCommand(9028));
    EXPECT_FALSE(m_App->IsAutoUpdatePending());
    ASSERT_EQ(WaitForLines(log, 1), QStringList{QStringLiteral("Tarvello *Auto")});
    // 2829 is the same command: now the plain start.
    SendWindowMessage(m_Frame.get(), WM_USER_STARTUPDATER);
    EXPECT_EQ(WaitForLines(log, 2), QStringList({QStringLiteral("Tarvello *Auto"), QStringLiteral("Tarvello")}));
}

// An installed package keeps the updater beside the program, not in the sibling folder the
// program's path names: the automatic start finds it there as the ribbon's start does.
TEST_F(FrameCommandTest, TheAutomaticUpdaterStartsFromTheProgramsFolderWhenNoSiblingFolderHoldsIt)
{
    const QString log = m_Dir.path() + QStringLiteral("/updater.log");
    const QString script = m_Dir.path() + QStringLiteral("/morvady");
    ASSERT_TRUE(Write(script, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8()));
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_App->SetUpdaterFolder(m_Dir.path() + QStringLiteral("/Morvady-DEMO/"));

    m_App->StartSilentUpdate();
    EXPECT_EQ(WaitForLines(log, 1), QStringList{QStringLiteral("Tarvello *Silent")});
    ASSERT_TRUE(m_Frame->RunCommand(9028));
    EXPECT_EQ(WaitForLines(log, 2), QStringList({QStringLiteral("Tarvello *Silent"), QStringLiteral("Tarvello")}));
}

TEST_F(FrameCommandTest, ThePeriodShowsInTheUsersLocaleWithTheDateAloneAtMidnight)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 3, 2), QTime(14, 30));
    const struct {
        QDateTime start, end;
        QString startText, endText;
    } cases[] = {
        {start, end, QLocale().toString(start.date(), QLocale::ShortFormat), QLocale().toString(end, QLocale::ShortFormat)},
        {QDateTime(), end, QString(), QLocale().toString(end, QLocale::ShortFormat)},
    };
    for (const auto& c : cases) {
        RegisterCommandLauncher(9055, [&](const SCommandCall& call) {
            call.frame->SetMeasurementPeriod(Days(c.start), Days(c.end));
            return int(IDOK);
        });
        m_Frame->ActivateRightView(17);
        ASSERT_TRUE(m_Frame->RunCommand(9055));
        EXPECT_EQ(m_Frame->GetRibbonPeriodEdit(9056)->GetEditText(), c.startText);
        EXPECT_EQ(m_Frame->GetRibbonPeriodEdit(9057)->GetEditText(), c.endText);
    }
    // A date and time wider than the box's given width shows whole: the box widens.
    CRibbonEdit* period = m_Frame->GetRibbonPeriodEdit(9057);
    period->CreateEdit(period);
    for (const QString& text : {QStringLiteral("1"), QStringLiteral("Wednesday 13 March 2009 14:00:00")}) {
        period->SetEditText(text);
        QLineEdit* edit = period->GetEditCtrl();
        ASSERT_TRUE(edit);
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins margins = edit->textMargins();
        // QLineEdit keeps 2 px on each side of its text.
        EXPECT_GE(contents.width() - margins.left() - margins.right() - 4, edit->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        EXPECT_GE(edit->width(), period->GetWidth());
    }
    // Cancel leaves the texts.
    RegisterCommandLauncher(9055, [](const SCommandCall& call) {
        call.frame->SetMeasurementPeriod(Days(QDateTime()), Days(QDateTime()));
        return int(IDCANCEL);
    });
    ASSERT_TRUE(m_Frame->RunCommand(9055));
    EXPECT_FALSE(m_Frame->GetRibbonPeriodEdit(9057)->GetEditText().isEmpty());
    RegisterCommandLauncher(9055, {});
}

TEST_F(FrameCommandTest, CommandStatesFollowTheProjectAndTheFrame)
{
    // A new empty project.
    EXPECT_TRUE(Enabled(9105));
    for (int id : {9117, 9109, 320, 9072, 9112, 9110, 9111, 9056, 9057})
        EXPECT_FALSE(Enabled(id)) << id;

    // Mode on and frozen.
    m_Frame->SetHMCalcModeFlag(true);
    Params()->SetFreezeHMCalc(true);
    EXPECT_TRUE(Enabled(9020));
    EXPECT_EQ(Checked(9020), 1);
    EXPECT_EQ(Checked(9064), 1);
    for (int id : {9071, 9065, 9066, 9072, 9018, 9019, 9069, 9067, 9925})
        EXPECT_FALSE(Enabled(id)) << id;
    AddChild(QStringLiteral("REGVALV_TAB"), QStringLiteral("SEL_1"));
    EXPECT_TRUE(Enabled(9067));
    EXPECT_TRUE(Enabled(9117));

    // Mode on, not frozen, with a network.
    Params()->SetFreezeHMCalc(false);
    AddChild(QStringLiteral("PIPING_TAB"), QStringLiteral("HM_1"));
    for (int id : {9071, 9065, 9066, 9072, 320, 9018, 9019, 9069})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(Checked(9071), Params()->IsAutoCheckHM() ? 1 : 0);

    // Mode off: 9020 disabled, the fluid commands enabled whatever the freeze flag.
    m_Frame->SetHMCalcModeFlag(false);
    Params()->SetFreezeHMCalc(true);
    EXPECT_FALSE(Enabled(9020));
    EXPECT_EQ(Checked(9064), 0);
    for (int id : {9018, 9019, 9069})
        EXPECT_TRUE(Enabled(id)) << id;

    // Rule P: the hydronic view wants dated measurements, the quick measurements always.
    m_Frame->ActivateRightView(5);
    EXPECT_FALSE(Enabled(9055));
    RegisterMeasurementDateRanges(
        [](CTable*, SMeasurementDate& earliest, SMeasurementDate& latest) {
            earliest = {46000.0, true};
            latest = {46001.5, true};
            return true;
        },
        {});
    EXPECT_TRUE(m_Frame->InitMeasurementDateRange());
    EXPECT_TRUE(Enabled(9055));
    m_Frame->ActivateRightView(17);
    RegisterMeasurementDateRanges({}, {});
    EXPECT_FALSE(m_Frame->InitMeasurementDateRange());
    EXPECT_TRUE(Enabled(9055));
    m_Frame->ActivateRightView(4);
    EXPECT_FALSE(Enabled(9055));

    // The instrument switch.
    EXPECT_FALSE(Enabled(9027));
    Params()->SetKordelCompatible(true);
    EXPECT_TRUE(Enabled(9027));
    EXPECT_EQ(Checked(9059), 1);

    // The looks: a radio mark on the current one.
    ASSERT_TRUE(m_Frame->RunCommand(217));
    for (int id : {205, 215, 217, 219})
        EXPECT_EQ(Checked(id), id == 217 ? 1 : 0) << id;
}

TEST_F(FrameCommandTest, LanguageAndPressureMaintenanceStatesReadTheirSources)
{
    // One language: the combo is disabled (the language command's handler stands in here).
    QObject::connect(m_Frame->GetCommand(9011), &QAction::triggered, [] {});
    auto* language = dynamic_cast<CRibbonComboBox*>(m_Frame->GetRibbonBar()->FindByID(9011));
    ASSERT_NE(language, nullptr);
    language->RemoveAllItems();
    language->AddItem(QStringLiteral("English"));
    EXPECT_FALSE(Enabled(9011));
    language->AddItem(QStringLiteral("Deutsch"));
    EXPECT_TRUE(Enabled(9011));

    // Pressure-maintenance preferences: only with its individual dialog shown (there is no batch
    // one), not when marked disabled.
    const struct {
        int key;
        bool dialog;
        bool redundancy; // 9074
        bool pref1;      // 9080
        bool pref2;      // 9081, marked disabled
    } cases[] = {
        {-1, false, false, false, false},
        {8, false, true, false, false},
        {8, true, true, true, false},
        {19, true, false, false, false},
        {3, true, false, false, false},
    };
    m_SelectionTab.prefs.disabled[2] = true;
    m_SelectionTab.prefs.values[1] = true;
    for (const auto& c : cases) {
        m_SelectionTab.key = c.key;
        m_SelectionTab.pmDialog = c.dialog;
        EXPECT_EQ(Enabled(9074), c.redundancy) << c.key;
        EXPECT_EQ(Enabled(9080), c.pref1) << c.key;
        EXPECT_EQ(Enabled(9081), c.pref2) << c.key;
        EXPECT_EQ(Checked(9080), c.dialog ? 1 : 0) << c.key;
    }
    // A rule's state reaches the ribbon element.
    m_SelectionTab.key = -1;
    m_Frame->UpdateCommandState(9080);
    EXPECT_FALSE(m_Frame->GetRibbonBar()->FindByID(9080)->IsEnabled());
}

TEST_F(FrameCommandTest, TheFrameHandlesTheNotificationsItIsSent)
{
    // 2820 with 1 leaves the product-context pipe lists; with 0 they follow the default series.
    CMFCRibbonComboBoxEx* home = m_Frame->GetRibbonKeyedCombo(9061);
    CMFCRibbonComboBoxEx* series = m_Frame->GetRibbonKeyedCombo(9032);
    for (CMFCRibbonComboBoxEx* combo : {home, series}) {
        combo->AddKeyedItem(QStringLiteral("A"), QStringLiteral("SERIES_A"));
        combo->AddKeyedItem(QStringLiteral("B"), QStringLiteral("SERIES_B"));
        combo->SelectItem(0);
    }
    home->SelectItem(1);
    SendWindowMessage(m_Frame.get(), WM_USER_PIPECHANGE, 1);
    EXPECT_EQ(series->GetCurSel(), 0);
    EXPECT_EQ(m_Recorder->Count(WM_USER_PIPECHANGE), 0);
    SendWindowMessage(m_Frame.get(), WM_USER_PIPECHANGE, 0);
    EXPECT_EQ(series->GetCurSel(), 1);
    EXPECT_EQ(m_Recorder->wParams[WM_USER_PIPECHANGE], std::vector<quintptr>{0});
    // A series chosen in the context: only the descendants hear of it, the frame keeps the choice.
    series->SelectItem(0);
    ASSERT_TRUE(m_Frame->RunCommand(9032));
    EXPECT_EQ(series->GetCurSel(), 0);
    EXPECT_EQ(m_Recorder->Count(WM_USER_PIPECHANGE), 2);

    // 2817 with 0 only relays out.
    m_Frame->GetRibbonProjectFluidLabel()->SetText(QStringLiteral("untouched"));
    SendWindowMessage(m_Frame.get(), WM_USER_WATERCHANGE, 0);
    EXPECT_EQ(m_Frame->GetRibbonProjectFluidLabel()->GetText(), QStringLiteral("untouched"));

    // 2818: frozen without network 0, with a network 1; a new project is not made modified.
    Params()->SetFreezeHMCalc(true);
    m_Project.ClearUnsaved();
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT);
    EXPECT_FALSE(Params()->IsFreezeHMCalc());
    EXPECT_FALSE(m_Project.IsUnsaved());
    AddChild(QStringLiteral("PIPING_TAB"), QStringLiteral("HM_1"));
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT);
    EXPECT_TRUE(Params()->IsFreezeHMCalc());
    // The mode follows the project's stored mode.
    m_Project.SetHMCalcMode(true);
    SendWindowMessage(m_Frame.get(), WM_USER_NEWDOCUMENT);
    EXPECT_TRUE(m_Frame->IsHMCalcMode());

    // 2874: the box's button is the answer; OK for an OK box.
    EXPECT_EQ(SendWindowMessage(m_Frame.get(), WM_USER_SHOWTEXTMESSAGE, 21653, MB_OK | MB_ICONINFORMATION), IDOK);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().id, 21653);
    EXPECT_EQ(m_Boxes.back().type, int(MB_OK | MB_ICONINFORMATION));
    m_Answers.push_back(IDCANCEL);
    EXPECT_EQ(SendWindowMessage(m_Frame.get(), WM_USER_SHOWTEXTMESSAGE, 21653, MB_OKCANCEL), IDCANCEL);
}

namespace {

// A right view of a library above the shell: it records the commands and exports it is asked for.
class CRecordingView : public QWidget, public CSelProdExporter {
public:
    explicit CRecordingView(QWidget* parent) : QWidget(parent) {}
    QStringList exports;
    QList<quintptr> commands;
    void ExportXlsx(const QString& path) override { exports.append(path.isEmpty() ? QStringLiteral("<ask>") : path); }

protected:
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_COMMAND) {
            commands.append(m->WParam());
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

TEST_F(FrameCommandTest, ExportsReachTheViewsOnlyWhenTheyExist)
{
    // Without the views (placeholders) the exports do nothing.
    AddChild(QStringLiteral("REGVALV_TAB"), QStringLiteral("SEL_1"));
    EXPECT_TRUE(m_Frame->RunCommand(9109));
    EXPECT_EQ(m_Frame->GetExistingRightView(9), nullptr);
    auto path = std::make_shared<QString>(QStringLiteral("/tmp/never.xlsx"));
    SendWindowMessage(m_Frame.get(), WM_USER_EXPORTSELPRODTO, 0, 0, path);

    // A frame whose libraries registered the views.
    QHash<int, CRecordingView*> views;
    for (int index : {7, 8, 9, 17})
        RegisterRightView(index, [&views, index](QWidget* parent) { return views[index] = new CRecordingView(parent); });
    {
        auto frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->OnCreate());
        frame->CreateRightViews();
        ASSERT_TRUE(frame->RunCommand(9109));
        SendWindowMessage(frame.get(), WM_USER_EXPORTSELPRODTO, 0, 0, path);
        EXPECT_EQ(views[9]->exports, QStringList({QStringLiteral("<ask>"), *path}));
        // The chart and list exports run when their view is the project tab's current one.
        EXPECT_FALSE(frame->RunCommand(9110));
        frame->ActivateRightView(8);
        ASSERT_TRUE(frame->RunCommand(9110));
        frame->ActivateRightView(7);
        ASSERT_TRUE(frame->RunCommand(9111));
        EXPECT_EQ(views[8]->commands, QList<quintptr>{9052});
        EXPECT_EQ(views[7]->commands, QList<quintptr>{9111});
        // The quick measurements' export wants measurements.
        EXPECT_FALSE(frame->RunCommand(9112));
        AddChild(QStringLiteral("QUICKMEAS_TAB"), QStringLiteral("QM_1"));
        ASSERT_TRUE(frame->RunCommand(9112));
        EXPECT_EQ(views[17]->commands, QList<quintptr>{9112});
    }
    for (int index : {7, 8, 9, 17})
        RegisterRightView(index, {});
}
