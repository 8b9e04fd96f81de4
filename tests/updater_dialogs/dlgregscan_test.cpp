#include "dialogs_support.h"
#include "updater/dialogs/dlgprogressbar.h"
#include "updater/dialogs/dlgregscan.h"
#include "updater/updateprogress.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {
using RegScanTest = DialogsTest;

QStringList Entries(const CDlgRegScan& dlg)
{
    QStringList out;
    const auto* list = Control<QListWidget>(&dlg, 1002);
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST_F(RegScanTest, ListsKeysWithTheUpdaterSectionSorted)
{
    Registry("[Software/Norvellia/B/Tarvello/Morvady]\nAuto Update=1\n"
             "[Software/Norvellia/C/Tarvello/Files]\nLanguage=en\n"
             "[Software/Norvellia/A/Tarvello/Morvady]\nAuto Update=1\n"
             "[Software/Norvellia/Al-pha/Tarvello/Morvady]\nAuto Update=1\n");
    CDlgRegScan dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select application"));
    EXPECT_EQ(Entries(dlg), (QStringList{QStringLiteral("Tarvello - A"), QStringLiteral("Tarvello - Al-pha"),
                                         QStringLiteral("Tarvello - B")}));
    EXPECT_EQ(Control<QListWidget>(&dlg, 1002)->currentRow(), 0);
    EXPECT_EQ(dlg.GetApplicationName(), QStringLiteral("Tarvello"));
    EXPECT_EQ(dlg.GetKeyName(), QStringLiteral("A"));
    // A key name with "-" is cut at its last "-".
    Control<QListWidget>(&dlg, 1002)->setCurrentRow(1);
    EXPECT_EQ(dlg.GetApplicationName(), QStringLiteral("Tarvello - Al"));
    EXPECT_EQ(dlg.GetKeyName(), QStringLiteral("pha"));
    Control<QListWidget>(&dlg, 1002)->setCurrentRow(2);
    WhenModal([](QWidget* w) { Control<QPushButton>(w, 1)->click(); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetKeyName(), QStringLiteral("B"));
}

TEST_F(RegScanTest, WithoutMakerKeyOrSectionsNothingToChoose)
{
    const struct {
        const char* ini;
        bool ok;
    } cases[] = {{"[Software/Other/A/Tarvello/Morvady]\nAuto Update=1\n", false},
                 {"[Software/Norvellia/A/Tarvello/Files]\nLanguage=en\n", true}};
    for (const auto& c : cases) {
        Registry(c.ini);
        CDlgRegScan dlg;
        EXPECT_TRUE(Entries(dlg).isEmpty()) << c.ini;
        EXPECT_EQ(Control(&dlg, 1)->isVisibleTo(&dlg), c.ok) << c.ini;
        EXPECT_TRUE(dlg.GetApplicationName().isEmpty());
        EXPECT_TRUE(dlg.GetKeyName().isEmpty());
        WhenModal([](QWidget* w) { PressKey(w, Qt::Key_Escape); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

using SearchProgressTest = DialogsTest;

TEST_F(SearchProgressTest, BarRunsACycleOf2002Steps)
{
    morvady::CDlgProgressBar dlg;
    EXPECT_EQ(dlg.Show(true), 1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Searching..."));
    const auto* bar = Control<QProgressBar>(&dlg, 1013);
    EXPECT_EQ(bar->maximum(), 1000);
    for (int step = 1; step <= 2003; ++step) {
        ASSERT_FALSE(dlg.Step());
        const int expected = step <= 1000 ? step : step <= 2001 ? 1000 : step - 2002;
        ASSERT_EQ(bar->value(), expected) << step;
    }
}

TEST_F(SearchProgressTest, CancelBetweenStepsEndsTheNext)
{
    morvady::CDlgProgressBar dlg;
    dlg.Show(true);
    EXPECT_FALSE(dlg.Step());
    Control<QPushButton>(&dlg, 2)->click();
    EXPECT_TRUE(dlg.Step());
    EXPECT_TRUE(dlg.isVisible()); // the owner ends it
    // The folder search stops at the step that reports the cancel.
    IFolderSearchProgress* progress = &dlg;
    MakeFolder(QStringLiteral("kits/one/deep"));
    EXPECT_FALSE(m_App.FindFolder(Path(QStringLiteral("kits/")), QStringLiteral("deep"), true, true, progress));
}

} // namespace
