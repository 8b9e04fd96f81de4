// The help pages the installation ships: copied where the program reads them, and opened from
// the Home tab as a new user does, with the program's own viewer.

#include "app/app_support.h"
#include "core/versionstamp.h"

#include "app/dlghtmlview.h"
#include "app/helppages.h"
#include "core/files.h"
#include "ui/ribbon.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

class HelpPagesTest : public RibbonFrameTest {
protected:
    QString HelpFolder() const { return GetDocumentsFolder() + QStringLiteral("/Tarvello/Help"); }
    // The installation as the build lays it out: the shipped pages beside DATA.
    static QString Installation() { return QStringLiteral(TARVELLO_DATA_DIR); }

    void ShowHome()
    {
        m_Frame->resize(1400, 800);
        m_Frame->show();
        m_Frame->GetRibbonBar()->SetActiveCategory(m_Frame->GetRibbonCategory(CMainFrame::CategoryHome));
        QApplication::processEvents();
        m_Frame->UpdateCommandStates();
        QApplication::processEvents();
    }
    // The visible ribbon button that reads the text.
    QAbstractButton* Button(const QString& text) const
    {
        // A large button breaks its text over two lines.
        for (auto* b : m_Frame->findChildren<CRibbonButton*>())
            if (b->isVisible() && b->text().simplified() == text)
                return b;
        return nullptr;
    }
    struct SShown {
        bool shown = false;
        QString title, text;
    };
    // Clicks the button and takes what the viewer shows, then closes it.
    SShown ClickAndRead(QAbstractButton* button)
    {
        SShown shown;
        QTimer::singleShot(0, [&shown] {
            auto* viewer = qobject_cast<CDlgHtmlView*>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            shown = {true, viewer->windowTitle(), viewer->GetBrowser()->toPlainText()};
            viewer->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QApplication::processEvents();
        return shown;
    }
};

// The release notes name the program and the version they describe, as About does.
TEST_F(HelpPagesTest, TheReleaseNotesNameTheVersionTheyDescribe)
{
    const QString notes = QString::fromUtf8(Read(Installation() + QStringLiteral("/Help/NewIn.htm")));
    const QString version = QStringLiteral("%1.%2").arg(kProgramVersion.major).arg(kProgramVersion.minor);
    EXPECT_TRUE(notes.contains(QStringLiteral("<title>What's new in Tarvello ") + version + QStringLiteral("</title>")));
    EXPECT_TRUE(notes.contains(QStringLiteral("<h1>What's new in Tarvello ") + version + QStringLiteral("</h1>")));
}

TEST_F(HelpPagesTest, TheShippedPagesAreCopiedOnceAndAChangedOneIsReplaced)
{
    EXPECT_EQ(InstallHelpPages(Installation(), HelpFolder()), 2);
    const QString notes = HelpFolder() + QStringLiteral("/NewIn.htm");
    const QString guide = HelpFolder() + QStringLiteral("/en/Tarvello User Guide.htm");
    ASSERT_TRUE(QFile::exists(notes));
    ASSERT_TRUE(QFile::exists(guide));
    EXPECT_EQ(Read(notes), Read(Installation() + QStringLiteral("/Help/NewIn.htm")));
    // Pages that are the shipped ones stay as they are.
    EXPECT_EQ(InstallHelpPages(Installation(), HelpFolder()), 0);
    // A page of an earlier version gives way to this version's.
    ASSERT_TRUE(Write(notes, "<html><body>Old notes</body></html>"));
    EXPECT_EQ(InstallHelpPages(Installation(), HelpFolder()), 1);
    EXPECT_EQ(Read(notes), Read(Installation() + QStringLiteral("/Help/NewIn.htm")));
    // Without shipped pages nothing happens.
    EXPECT_EQ(InstallHelpPages(m_Dir.path() + QStringLiteral("/nowhere"), HelpFolder()), 0);
}

TEST_F(HelpPagesTest, ReleaseNotesAndUserManualOpenFromHomeInTheProgramsViewer)
{
    ASSERT_GE(InstallHelpPages(Installation(), HelpFolder()), 0);
    ShowHome();

    QAbstractButton* notes = Button(QStringLiteral("Release notes"));
    ASSERT_NE(notes, nullptr);
    const SShown release = ClickAndRead(notes);
    EXPECT_TRUE(release.shown);
    EXPECT_EQ(release.title, QStringLiteral("What's new"));
    EXPECT_TRUE(release.text.contains(QStringLiteral("What's new in Tarvello"))) << release.text.toStdString();
    EXPECT_TRUE(release.text.contains(QStringLiteral("tender texts"), Qt::CaseInsensitive));
    EXPECT_TRUE(m_Boxes.empty()) << AskedIds().size();

    QAbstractButton* manual = Button(QStringLiteral("User Manual"));
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->isEnabled());
    const SShown guide = ClickAndRead(manual);
    EXPECT_TRUE(guide.shown);
    EXPECT_EQ(guide.title, QStringLiteral("User Manual"));
    // What the program does and its main roads, step by step.
    for (const char* heading : {"Select a valve", "Batch selection", "Build and compute a network", "Pressure maintenance",
                                "Print and export", "Save and open"})
        EXPECT_TRUE(guide.text.contains(QLatin1String(heading))) << heading;
    EXPECT_TRUE(m_Boxes.empty()) << AskedIds().size();
}

} // namespace
