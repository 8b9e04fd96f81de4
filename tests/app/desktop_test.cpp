// The main window as a desktop user meets it at 1280 x 800: its title, the left tabs, the
// start page, the ribbon's panels, disabled elements and the status prompt of a menu. The
// window is rendered; the pictures go to screenshots/ of the working folder for a look.

#include "app_support.h"

#include "app/lefttabctrl.h"
#include "catalogue/multistring.h"
#include "app/rviewstartpage.h"
#include "app/toolsdockablepane.h"
#include "helpers/contrast.h"
#include "helpers/testwait.h"
#include "ui/ribbonex.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

void SettleDesktop()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void SaveDesktopShot(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral("screenshots"));
    widget->grab().save(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
}

// The darkest grey level of the widget's picture (0 black, 255 white).
int DarkestGreyOf(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

class DesktopTest : public FrameTest {
protected:
    void ShowAt1280By800()
    {
        ASSERT_TRUE(m_Frame->CreateToolsPane());
        m_Frame->ActivateRightView(CMainFrame::kViewStartPage);
        m_Frame->resize(1280, 800);
        m_Frame->show();
        SettleDesktop();
    }
};

TEST_F(DesktopTest, TitleNamesTheProjectFileAndMarksAChange)
{
    // A new project has no file yet: it is named without the extension.
    EXPECT_EQ(m_Frame->windowTitle(), QStringLiteral("Untitled[*] - Tarvello"));
    EXPECT_FALSE(m_Frame->isWindowModified());
    // The project's editors set the flag directly: the title sees it on its own.
    Change();
    EXPECT_TRUE(WaitUntil([&] { return m_Frame->isWindowModified(); }, 5000));
    SaveAs(ProjectFolder() + QStringLiteral("Pump station.wbl"));
    EXPECT_EQ(m_Frame->windowTitle(), QStringLiteral("Pump station.wbl[*] - Tarvello"));
    EXPECT_FALSE(m_Frame->isWindowModified());
    Change();
    m_Doc->UpdateFrameTitle();
    EXPECT_TRUE(m_Frame->isWindowModified());
    // A name holding the mark's own characters keeps them.
    SaveAs(ProjectFolder() + QStringLiteral("Plan [*] 2.wbl"));
    EXPECT_EQ(m_Frame->windowTitle(), QStringLiteral("Plan [*][*] 2.wbl[*] - Tarvello"));
}

// The start-up value of the project folder: the user's documents, never the installation.
TEST_F(DesktopTest, SaveAsProposesTheProjectsFolderOfTheUsersDocuments)
{
    settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), QStringLiteral("Projects\\"));
    m_Doc->OnFileSaveAs(); // no file chosen
    ASSERT_EQ(m_Dialogs.size(), 1u);
    const QString folder = m_Dir.path() + QStringLiteral("/documents/Tarvello/DEMO/Projects/");
    EXPECT_TRUE(m_Dialogs[0].first);
    EXPECT_EQ(m_Dialogs[0].second, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(m_Dir.path() + QStringLiteral("/Projects/Untitled.wbl")));
}

// Save As proposes the project's name as the file name, as the workbook exports do.
TEST_F(DesktopTest, SaveAsProposesTheProjectsName)
{
    auto* refs = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_NE(refs, nullptr);
    refs->SetString(0, QStringLiteral("Pump station/East"));
    m_Frame->show();
    // The real dialog, answered Cancel.
    m_App->SetFileDialogAnswerer(nullptr);
    CFileDialogScript script({});
    m_Frame->GetCommand(CQuorraDoc::ID_FILE_SAVE_AS)->trigger();
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_TRUE(script.shown[0].save);
    EXPECT_EQ(script.shown[0].name, QStringLiteral("Pump station_East"));
    EXPECT_EQ(script.shown[0].suffix, QStringLiteral("wbl"));
    EXPECT_TRUE(m_Doc->IsUntitled());
}

// Each look of Home > Style keeps the ribbon's and the panes' texts readable, and going back to
// the first look gives every pane its first colours again, without a restart.
TEST_F(DesktopTest, EveryStyleKeepsTextsReadableAndTheFirstStyleComesBackWhole)
{
    ShowAt1280By800();
    auto* language = dynamic_cast<CRibbonComboBox*>(m_Frame->GetRibbonBar()->FindByID(9011));
    ASSERT_TRUE(language);
    ASSERT_TRUE(language->isVisible());
    QWidget* projectTab = m_Frame->GetLeftTabCtrl()->GetTabDialog(0);
    const auto colours = [&] {
        return QList<QColor>{projectTab->palette().color(projectTab->backgroundRole()),
                             projectTab->palette().color(projectTab->foregroundRole()),
                             language->palette().color(QPalette::Base), language->palette().color(QPalette::Text),
                             m_Frame->palette().color(QPalette::Window)};
    };
    m_Frame->GetCommand(215)->trigger();
    SettleDesktop();
    const QList<QColor> first = colours();
    for (int look : {216, 217, 218, 215}) {
        m_Frame->GetCommand(look)->trigger();
        SettleDesktop();
        SaveDesktopShot(m_Frame.get(), QStringLiteral("style-%1").arg(look));
        EXPECT_GE(TextContrast(language->grab().toImage()), 3.0) << "Language combo, look " << look;
        EXPECT_GE(ContrastRatio(projectTab->palette().color(projectTab->backgroundRole()),
                                projectTab->palette().color(projectTab->foregroundRole())),
                  4.5)
            << "Project tab, look " << look;
    }
    EXPECT_EQ(colours(), first);
}

TEST_F(DesktopTest, At1280By800TheTabsTheStartPageAndTheProjectPanelsAreWhole)
{
    ShowAt1280By800();
    // The four left tabs inside the pane, without scroll arrows.
    QTabBar* tabs = m_Frame->GetLeftTabCtrl()->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << i;
    EXPECT_LE(tabs->tabRect(3).right(), m_Frame->GetLeftPane()->width());
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());

    // The tools pane as high as its content, so that the start page needs no scrolling.
    CToolsDockablePane* tools = m_Frame->GetToolsPane();
    EXPECT_LE(tools->height(), std::clamp(tools->sizeHint().height(), tools->minimumHeight(), 800 / 2));
    auto* start = qobject_cast<CRViewStartPage*>(m_Frame->GetActiveView());
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->verticalScrollBar()->isVisible());
    EXPECT_FALSE(start->horizontalScrollBar()->isVisible());

    // The Project tab's row is wider than 1280 pixels in these fonts: one panel folds into its
    // button, and every element of the panels shown is as wide as it asks to be (an element
    // squeezed cuts its text); a wider window shows every panel at full size.
    CMFCRibbonBarEx* ribbon = m_Frame->GetRibbonBar();
    CRibbonCategory* project = m_Frame->GetRibbonCategory(CMainFrame::CategoryProject);
    ribbon->SetActiveCategory(project);
    SettleDesktop();
    int folded = 0;
    for (CRibbonPanel* panel : project->GetPanels()) {
        if (panel->IsCollapsed()) {
            ++folded;
            continue;
        }
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) &&
                                                                   !w->property("text").toString().isEmpty()))) {
                EXPECT_GE(w->width(), std::max(w->minimumWidth(), w->minimumSizeHint().width()))
                    << panel->GetName().toStdString() << ": " << w->metaObject()->className() << " "
                    << w->property("text").toString().toStdString();
            }
    }
    EXPECT_EQ(folded, 1);
    SaveDesktopShot(m_Frame.get(), QStringLiteral("frame-1280x800-project"));
    m_Frame->resize(1600, 800);
    SettleDesktop();
    for (CRibbonPanel* panel : project->GetPanels()) {
        EXPECT_FALSE(panel->IsCollapsed()) << panel->GetName().toStdString();
        EXPECT_FALSE(panel->IsCompact()) << panel->GetName().toStdString();
    }
    m_Frame->resize(1280, 800);
    SettleDesktop();
    ribbon->SetActiveCategory(m_Frame->GetRibbonCategory(CMainFrame::CategoryHome));
    SettleDesktop();
    SaveDesktopShot(m_Frame.get(), QStringLiteral("frame-1280x800-home"));
}

// Every look keeps Qt's disabled colours: a greyed command's text is lighter than an enabled
// one's.
TEST_F(DesktopTest, DisabledElementsAreDrawnDisabledInEveryLook)
{
    ShowAt1280By800();
    CMFCRibbonBarEx* ribbon = m_Frame->GetRibbonBar();
    // "User references" has no window in this version; "Release notes" has.
    QWidget* greyed = ribbon->FindByID(9058)->GetWidget();
    QWidget* enabled = ribbon->FindByID(9013)->GetWidget();
    for (int look : {215, 216, 217, 218, 219}) {
        SCOPED_TRACE(look);
        ASSERT_TRUE(m_Frame->RunCommand(look));
        SettleDesktop();
        ASSERT_FALSE(greyed->isEnabled());
        ASSERT_TRUE(enabled->isEnabled());
        const QPalette palette = QApplication::palette();
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), palette.color(QPalette::Active, QPalette::ButtonText));
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::WindowText), palette.color(QPalette::Active, QPalette::WindowText));
        // On the dark look the text is light: the greyed one is then the darker.
        const int window = qGray(palette.color(QPalette::Window).rgb());
        if (window > 128) {
            EXPECT_GT(DarkestGreyOf(greyed), DarkestGreyOf(enabled) + 30);
        }
        if (look == 215)
            SaveDesktopShot(ribbon, QStringLiteral("ribbon-disabled-elements"));
    }
}

TEST_F(DesktopTest, AMenusPromptIsClearedWhenTheMenuCloses)
{
    ShowAt1280By800();
    QMenu menu(m_Frame.get());
    QAction* save = menu.addAction(QStringLiteral("Save"));
    save->setData(9102);
    menu.popup(QPoint(300, 300));
    SettleDesktop();
    menu.setActiveAction(save);
    m_Frame->UpdatePopupMenuItem(&menu, save, QStringLiteral("Saves the project"));
    EXPECT_EQ(m_Frame->GetPromptText(), QStringLiteral("Saves the project"));
    menu.hide();
    SettleDesktop();
    EXPECT_EQ(m_Frame->GetPromptText(), QString());

    // The ribbon's menus too.
    auto* print = dynamic_cast<CRibbonButton*>(m_Frame->GetRibbonBar()->FindByID(9105));
    QMenu* ribbonMenu = print ? print->GetSubMenu() : nullptr;
    if (ribbonMenu) {
        ribbonMenu->popup(QPoint(100, 100));
        SettleDesktop();
        m_Frame->SetPromptText(QStringLiteral("Prints the project"));
        ribbonMenu->hide();
        SettleDesktop();
        EXPECT_EQ(m_Frame->GetPromptText(), QString());
    }
}

// The pane's own menu (a right click on its title) lists what can be shown or hidden: every
// entry names what it shows, none is an empty line.
TEST_F(DesktopTest, TheToolsPanesMenuNamesEveryEntry)
{
    ShowAt1280By800();
    CToolsDockablePane* tools = m_Frame->GetToolsPane();
    ASSERT_NE(tools, nullptr);
    QStringList entries;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    entries << action->text();
            menu->close();
        }
    });
    // The title band lies above the tabs.
    const QPoint title(tools->width() / 2, std::max(1, tools->widget()->geometry().top() / 2));
    // Through the window, as the platform delivers it: a right press there opens the menu.
    QTest::mouseClick(m_Frame->windowHandle(), Qt::RightButton, {}, tools->mapTo(m_Frame.get(), title));
    SettleDesktop();
    ASSERT_FALSE(entries.isEmpty()) << "no menu opened on the pane's title";
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.trimmed().isEmpty()) << "an entry without text among: "
                                                << entries.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
