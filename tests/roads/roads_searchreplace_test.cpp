// The search and replace as a new user reaches it: a network built in the wizard, Project ›
// "Search and Replace", the module ticked in the dialog's tree, another pipe series chosen,
// Start, Replace All in the "Replace" window, Close.
#include "roads/roadhelpers.h"

#include "catalogue/pipe.h"
#include "core/table.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsrpagepipes.h"
#include "ui/hmtreelistctrl.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace road;

class RoadSearchReplace : public RoadTest {};

TEST_F(RoadSearchReplace, TheCircuitsOfATickedModuleTakeAnotherPipeSeries)
{
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    auto* riser = dynamic_cast<CDS_HydroMod*>(Project()->GetTable(QStringLiteral("PIPING_TAB"))->GetFirst().MP);
    ASSERT_NE(riser, nullptr);

    QString chosen;
    QStringList log;
    bool started = false;
    std::unique_ptr<CModalStep> replaceAll;
    auto dialogStep = OnNextModal([&](QWidget* window) {
        auto* dlg = qobject_cast<CDlgSearchReplace*>(window);
        ASSERT_NE(dlg, nullptr) << window->windowTitle().toStdString();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Search and Replace"));
        CHMTreeListCtrl* tree = dlg->GetTree();
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (!item && (*it)->text(0).startsWith(module))
                item = *it;
        ASSERT_NE(item, nullptr);
        ClickTreeItem(tree, item);
        auto* page = static_cast<CDlgSRPagePipes*>(dlg->GetPage(CDlgSearchReplace::kPagePipes));
        QComboBox* series = nullptr;
        QComboBox* found = nullptr;
        for (QComboBox* c : page->findChildren<QComboBox*>()) {
            if (GetDlgCtrlID(c) == CDlgSRPagePipes::IDC_REPL_SERIES)
                series = c;
            if (GetDlgCtrlID(c) == CDlgSRPagePipes::IDC_FIND_SERIES)
                found = c;
        }
        ASSERT_TRUE(series && found);
        // Another series than the one the circuits have, chosen by keys.
        series->setFocus();
        for (int i = 0; i < series->count() && series->currentText() == found->currentText(); ++i)
            QTest::keyClick(series, Qt::Key_Down);
        chosen = series->currentText();
        ASSERT_NE(chosen, found->currentText());
        ASSERT_TRUE(dlg->GetStartButton()->isEnabled());
        replaceAll = OnNextModal([&](QWidget* popup) {
            auto* replace = qobject_cast<CDlgReplacePopup*>(popup);
            ASSERT_NE(replace, nullptr);
            started = true;
            ClickButton(popup, QStringLiteral("Replace All"));
        });
        Click(dlg->GetStartButton());
        log = page->GetLog().split(u'\n', Qt::SkipEmptyParts);
        ClickButton(dlg, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Search and Replace")));
    ASSERT_TRUE(dialogStep->Done());
    ASSERT_TRUE(started);

    // Each circuit's circuit and distribution pipes, and the module's distribution pipe, were
    // replaced; the computation keeps the circuits' pipes in the series (a root module's own
    // distribution pipe goes back to the default series when the network is computed).
    int segments = riser->GetpDistrSupplyPipe() ? 1 : 0;
    for (IDPTR ref = riser->GetFirst(); ref.MP; ref = riser->GetNext()) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        for (CPipes* p : {hm ? hm->GetpDistrSupplyPipe() : nullptr, hm ? hm->GetpCircuitPipe() : nullptr}) {
            if (!p)
                continue;
            ++segments;
            ASSERT_NE(p->GetPipeSerie(), nullptr);
            EXPECT_EQ(p->GetPipeSerie()->GetName().toStdString(), chosen.toStdString()) << hm->GetHMName().toStdString();
        }
    }
    EXPECT_EQ(segments, 7);
    EXPECT_EQ(log.size(), segments) << log.join(u'\n').toStdString();
    // The project tree was rebuilt and still shows the module.
    EXPECT_NE(FindTreeItem(ProjectTree(), module), nullptr);
}
