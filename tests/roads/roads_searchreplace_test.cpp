// The search and replace as a new user reaches it: a network built in the wizard, Project ›
// "Search and Replace", the module ticked in the dialog's tree, another pipe series chosen,
// Start, Replace All in the "Replace" window, Close; the module and its circuits given Dp
// control on the circuit page through Apply all in the circuit replacement window; and stored
// pressure-independent control valves given actuators on the actuator page.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "core/table.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsractuator.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpageactuator.h"
#include "searchreplace/dlgsrpagecircuit.h"
#include "searchreplace/dlgsrpagepipes.h"
#include "platform/ui/spread.h"
#include "project/sselctrl.h"
#include "ui/extlistctrl.h"
#include "ui/hmtreelistctrl.h"

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace road;

class RoadSearchReplace : public RoadTest {
protected:
    // In the Select tab: a pressure-independent control valve of the family sold without set
    // for 500 l/h, the recommended suggestion clicked without an actuator, Select, and the
    // confirmation given the reference; false when a part was not shown.
    static bool SelectValveWithoutActuator(const QString& reference)
    {
        if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(QStringLiteral("Press.-indep. bal. & control valves")))
            return false;
        QWidget* pane = GetMainFrame()->GetLeftPane();
        if (!TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500")) ||
            !ChooseInLabelledCombo(pane, QStringLiteral("Family"),
                                   QStringLiteral("WLH 318 linear pressure-independent control valves for heat exchangers")))
            return false;
        ClickButton(pane, QStringLiteral("Suggest"));
        Settle();
        const std::vector<TSpread*> grids = ViewGrids();
        const QPoint recommended = grids.empty() ? QPoint() : FindColouredCell(grids.front(), kRecommendedGreen);
        if (recommended.isNull()) {
            ADD_FAILURE() << "no green suggestion\n" << DescribeViewGrids().toStdString();
            return false;
        }
        ClickCell(grids.front(), recommended.x(), recommended.y());
        QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
        if (!select || !WaitUntilEnabled(select)) {
            ADD_FAILURE() << "Select is not enabled for the valve alone\n" << Describe(pane).toStdString();
            return false;
        }
        auto confirm = OnNextModal([&](QWidget* dialog) {
            TypeIntoLabelled(dialog, QStringLiteral("First reference:"), reference);
            ClickButton(dialog, QStringLiteral("OK"));
        });
        Click(select);
        const bool done = confirm->Done();
        Settle();
        return done;
    }

    // The combo box of the control id among the window's children; null when none.
    static QComboBox* ComboOf(QWidget* root, int id)
    {
        for (QComboBox* c : root->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == id)
                return c;
        return nullptr;
    }

    // The combo box stepped by the arrow keys until it shows the text; false when it never does.
    static bool StepComboTo(QComboBox* combo, const QString& text)
    {
        if (!combo)
            return false;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        Settle();
        return combo->currentText() == text;
    }
};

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

TEST_F(RoadSearchReplace, ThreeStoredValvesWithoutActuatorTakeOneEachAndTheResultsListThem)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(SelectValveWithoutActuator(QStringLiteral("Coil %1").arg(i)));
    CTable* stored = Project()->GetTable(QStringLiteral("CTRLVALVE_TAB"));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetItemCount(), 3);

    QString title, count;
    QStringList history;
    bool started = false;
    std::unique_ptr<CModalStep> window;
    auto dialogStep = OnNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgSearchReplace*>(w);
        ASSERT_NE(dlg, nullptr) << w->windowTitle().toStdString();
        if (dlg->GetScope() != 1)
            ClickButton(dlg, QStringLiteral("Individual selected product"));
        ASSERT_EQ(dlg->GetScope(), 1);
        ASSERT_TRUE(StepComboTo(ComboOf(dlg, CDlgSearchReplace::IDC_COMBO_PAGES),
                                QStringLiteral("Add or remove actuator on selected product")));
        QWidget* page = dlg->GetPage(CDlgSearchReplace::kPageActuator);
        ClickButton(page, QStringLiteral("Add actuators on control valves"));
        Settle();
        ASSERT_TRUE(StepComboTo(ComboOf(page, CDlgSRPageActuator::IDC_POWER), QStringLiteral("** All power supply **")));
        ClickTreeItem(dlg->GetTree(), FindTreeItem(dlg->GetTree(), QStringLiteral("Press.-indep. bal. & control valve")));
        ASSERT_TRUE(dlg->GetStartButton()->isEnabled());
        window = OnNextModal([&](QWidget* popup) {
            ASSERT_NE(qobject_cast<CDlgSearchAndReplaceActuator*>(popup), nullptr) << popup->windowTitle().toStdString();
            started = true;
            Settle();
            title = popup->windowTitle();
            popup->grab().toImage().save(QStringLiteral("road_searchreplace_actuators.png"));
            // The first one as shown, then the two others at once.
            ClickButton(popup, QStringLiteral("Apply"));
            Settle();
            auto total = AnswerNext(QStringLiteral("OK"));
            ClickButton(popup, QStringLiteral("Apply all"));
            EXPECT_TRUE(total->Done());
            count = total->Text();
            auto* list = static_cast<CDlgSearchAndReplaceActuator*>(popup)->GetHistory();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                history << list->topLevelItem(i)->text(0);
            ClickButton(popup, QStringLiteral("Close"));
        });
        Click(dlg->GetStartButton());
        ClickButton(dlg, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Search and Replace")));
    ASSERT_TRUE(dialogStep->Done());
    ASSERT_TRUE(started);

    EXPECT_EQ(title, QStringLiteral("Add actuators on control valves"));
    EXPECT_EQ(count, QStringLiteral("Total of actuators added to control valve = 3."));
    ASSERT_EQ(history.size(), 3) << history.join(u'\n').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(history[i].startsWith(QStringLiteral("Ind. sel. %1 : [65 001] WLH 318 20 -> [65 001] WLH 318 20; [").arg(i + 1)))
            << history[i].toStdString();
    for (int i = 0; i < stored->GetItemCount(); ++i) {
        auto* sel = dynamic_cast<CDS_SSelCtrl*>(stored->GetChildren().At(i));
        ASSERT_NE(sel, nullptr);
        EXPECT_NE(sel->GetActuatorIDPtr().MP, nullptr) << i;
    }
    // The copies left with the window.
    EXPECT_EQ(Project()->Get(QString::fromLatin1(CDlgSearchAndReplaceActuator::kSelCopyTable)).MP, nullptr);

    // The article list of the Results tab lists the actuators beside the valves.
    TSpread* articles = ShowArticleList();
    ASSERT_NE(articles, nullptr);
    int actuators = 0;
    for (const QPoint& cell : AllCells(articles))
        actuators += CellText(articles, cell.x(), cell.y()).contains(QStringLiteral("Actuating force")) ? 1 : 0;
    EXPECT_GE(actuators, 1) << DescribeGrid(articles).toStdString();
    EXPECT_FALSE(FindCell(articles, QStringLiteral("WLH 318 20"), true).isNull());
}
