// The search and replace as a new user reaches it: a network built in the wizard, Project ›
// "Search and Replace", the module ticked in the dialog's tree, another pipe series chosen,
// Start, Replace All in the "Replace" window, Close; and the module and its circuits given Dp
// control on the circuit page through Apply all in the circuit replacement window.
#include "roads/roadhelpers.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "core/table.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpagecircuit.h"
#include "searchreplace/dlgsrpagepipes.h"
#include "ui/hmtreelistctrl.h"

#include <QComboBox>
#include <QImage>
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

TEST_F(RoadSearchReplace, TheTickedModulesCircuitsTakeDpControlThroughApplyAll)
{
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());

    QStringList log;
    bool started = false;
    std::unique_ptr<CModalStep> replaceAll;
    auto dialogStep = OnNextModal([&](QWidget* window) {
        auto* dlg = qobject_cast<CDlgSearchReplace*>(window);
        ASSERT_NE(dlg, nullptr) << window->windowTitle().toStdString();
        CHMTreeListCtrl* tree = dlg->GetTree();
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (!item && (*it)->text(0).startsWith(module))
                item = *it;
        ASSERT_NE(item, nullptr);
        ClickTreeItem(tree, item);
        QComboBox* pages = nullptr;
        for (QComboBox* c : dlg->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == CDlgSearchReplace::IDC_COMBO_PAGES)
                pages = c;
        ASSERT_TRUE(pages);
        pages->setFocus();
        for (int i = 0; i < pages->count() && pages->currentText() != QStringLiteral("Search and replace hydraulic circuits"); ++i)
            QTest::keyClick(pages, Qt::Key_Down);
        ASSERT_EQ(dlg->GetCurrentPageIndex(), CDlgSearchReplace::kPageCircuit);
        auto* page = dlg->GetPage(CDlgSearchReplace::kPageCircuit);
        QComboBox* balancing = nullptr;
        for (QComboBox* c : page->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == CDlgSRPageCircuit::IDC_REPL_BALTYPE)
                balancing = c;
        ASSERT_TRUE(balancing);
        balancing->setFocus();
        for (int i = 0; i < balancing->count() && balancing->currentText() != QStringLiteral("Diff. pressure control"); ++i)
            QTest::keyClick(balancing, Qt::Key_Down);
        ASSERT_EQ(balancing->currentText(), QStringLiteral("Diff. pressure control"));
        ASSERT_TRUE(dlg->GetStartButton()->isEnabled());
        replaceAll = OnNextModal([&](QWidget* popup) {
            auto* circuits = qobject_cast<CDlgSearchAndReplaceCircuits*>(popup);
            ASSERT_NE(circuits, nullptr);
            EXPECT_EQ(popup->windowTitle(), QStringLiteral("Search and replace hydraulic circuits"));
            started = true;
            Settle();
            popup->grab().toImage().save(QStringLiteral("road_searchreplace_circuits.png"));
            ClickButton(popup, QStringLiteral("Apply all"));
            Settle();
            log = circuits->GetLog().split(u'\n', Qt::SkipEmptyParts);
            ClickButton(popup, QStringLiteral("Close"));
        });
        Click(dlg->GetStartButton());
        ClickButton(dlg, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Search and Replace")));
    ASSERT_TRUE(dialogStep->Done());
    ASSERT_TRUE(started);

    // The module (a direct circuit holding the others) and its three circuits were replaced by
    // Dp-controlled ones, each logged; the new module holds the circuits.
    ASSERT_EQ(log.size(), 4) << log.join(u'\n').toStdString();
    for (const QString& line : log)
        EXPECT_TRUE(line.endsWith(QStringLiteral(", replacement performed"))) << line.toStdString();
    auto* top = dynamic_cast<CDS_HydroMod*>(Project()->GetTable(QStringLiteral("PIPING_TAB"))->GetFirst().MP);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->GetCircuitScheme());
    EXPECT_EQ(top->GetCircuitScheme()->m_iCodeA[0], 2);
    int circuits = 0;
    for (IDPTR ref = top->GetFirst(); ref.MP; ref = top->GetNext()) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm || !hm->GetCircuitScheme())
            continue;
        ++circuits;
        EXPECT_EQ(hm->GetCircuitScheme()->m_iCodeA[0], 2) << hm->GetHMName().toStdString();
    }
    EXPECT_EQ(circuits, 3);
    EXPECT_NE(FindTreeItem(ProjectTree(), module), nullptr);
}
