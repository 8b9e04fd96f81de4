// The search and replace as a new user reaches it: a network built in the wizard, Project ›
// "Search and Replace", the module ticked in the dialog's tree, another pipe series chosen,
// Start, Replace All in the "Replace" window, Close; the module and its circuits given Dp
// control on the circuit page through Apply all in the circuit replacement window; stored
// pressure-independent control valves given actuators on the actuator page; and two circuits'
// valves and actuators grouped into their catalogue sets on the set page.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "platform/ui/winmessage.h"

#include <QDockWidget>

#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/pipe.h"
#include "core/table.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "dialogs/techparam/tppagehc.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsractuator.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpageactuator.h"
#include "searchreplace/dlgsrpagecircuit.h"
#include "searchreplace/dlgsrpageset.h"
#include "searchreplace/dlgsrset.h"
#include "searchreplace/dlgsrpagepipes.h"
#include "platform/ui/spread.h"
#include "project/sselctrl.h"
#include "ui/extcombobox.h"
#include "ui/extlistctrl.h"
#include "ui/hmtreelistctrl.h"
#include "ui/ribbon.h"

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

    // Project › "Search and Replace", the set page with the operation of the radio button, the
    // circuits ticked, Start; the set window handed to the function, then closed with the
    // dialog. False when a window did not come.
    static bool OnSetPage(int radio, const std::vector<CDS_HydroMod*>& circuits,
                   const std::function<void(CDlgSearchAndReplaceSet*)>& act)
    {
        bool started = false;
        const bool shown = InSearchAndReplace([&](CDlgSearchReplace* dlg) {
            ASSERT_TRUE(StepComboTo(ComboOf(dlg, CDlgSearchReplace::IDC_COMBO_PAGES),
                                    QStringLiteral("Constitute or split control valve and actuator sets")));
            // The operation's text stands beside its radio button.
            for (QAbstractButton* b : dlg->GetPage(CDlgSearchReplace::kPageSet)->findChildren<QAbstractButton*>())
                if (GetDlgCtrlID(b) == radio)
                    Click(b);
            Settle();
            for (CDS_HydroMod* hm : circuits)
                ClickTreeItem(dlg->GetTree(), FindTreeItem(dlg->GetTree(), hm->GetHMName()));
            ASSERT_TRUE(dlg->GetStartButton()->isEnabled());
            auto window = OnNextModal([&](QWidget* popup) {
                auto* set = qobject_cast<CDlgSearchAndReplaceSet*>(popup);
                ASSERT_NE(set, nullptr) << popup->windowTitle().toStdString();
                started = true;
                Settle();
                act(set);
                ClickButton(popup, QStringLiteral("Close"));
            });
            Click(dlg->GetStartButton());
            EXPECT_TRUE(window->Done());
            ClickButton(dlg, QStringLiteral("Close"));
        });
        return shown && started;
    }

    // Project › "Search and Replace", the dialog handed to the function; false when it did not
    // come or the function left it open.
    static bool InSearchAndReplace(const std::function<void(CDlgSearchReplace*)>& act)
    {
        auto dialogStep = OnNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgSearchReplace*>(w);
            ASSERT_NE(dlg, nullptr) << w->windowTitle().toStdString();
            act(dlg);
        });
        if (!ClickRibbonTab(QStringLiteral("Project")) || !ClickRibbonButton(QStringLiteral("Search and Replace")))
            return false;
        return dialogStep->Done();
    }

    // The history rows of a replacement window, top to bottom.
    static QStringList Rows(const CExtListCtrl* list)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0);
        return rows;
    }

    // Actuators chosen apart from their valves and of a 3-point signal in the technical
    // parameters (the function, when given, makes further choices in that dialog before OK);
    // then a network, and two two-way control circuits added to its module in the wizard, given
    // back in their order of the module.
    void BuildTwoControlledCircuits(std::vector<CDS_HydroMod*>& controlled,
                                    const std::function<void(QWidget*)>& more = {})
    {
        ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Home")));
        auto tech = OnNextModal([&more](QWidget* dialog) {
            QTreeWidget* pages = Visible<QTreeWidget>(dialog).empty() ? nullptr : Visible<QTreeWidget>(dialog).front();
            ASSERT_NE(pages, nullptr);
            ClickTreeItem(pages, FindTreeItem(pages, QStringLiteral("Actuators")));
            QAbstractButton* set = FindButton(dialog, QStringLiteral("Select valve and actuator set"));
            ASSERT_NE(set, nullptr) << Describe(dialog).toStdString();
            if (set->isChecked())
                Click(set);
            ASSERT_TRUE(ChooseInLabelledCombo(dialog, QStringLiteral("Input signal"), QStringLiteral("3-point")));
            if (more)
                more(dialog);
            ClickButton(dialog, QStringLiteral("OK"));
        });
        ASSERT_TRUE(ClickPanelLauncher(QStringLiteral("Technical parameters")));
        ASSERT_TRUE(tech->Done());

        // A network, and two two-way control circuits added to its module in the wizard.
        const QString module = BuildThreeCircuitNetwork();
        ASSERT_FALSE(module.isEmpty());
        QTreeWidget* tree = ProjectTree();
        auto wizard = OnNextModal([](QWidget* w) {
            TSpread* schemes = Grids(w).empty() ? nullptr : Grids(w).front();
            ASSERT_NE(schemes, nullptr);
            if (SchemePicture(schemes, QStringLiteral("Two-way control")).isNull())
                ClickButton(w, QStringLiteral("Terminal Unit"));
            Settle();
            const QPoint picture = SchemePicture(schemes, QStringLiteral("Two-way control"));
            ASSERT_FALSE(picture.isNull()) << DescribeGrid(schemes).toStdString();
            ClickCell(schemes, picture.x(), picture.y());
            ClickButton(w, QStringLiteral("Next >>"));
            Settle();
            TSpread* sheet = Grids(w).front();
            // The value cell two columns after the label of the box whose title reads as given.
            const auto value = [sheet](const QString& box, const QString& label) {
                const QPoint title = FindCell(sheet, box);
                for (const int col : {title.x(), title.x() - 1})
                    if (const int row = !title.isNull() && col >= 1 ? FindRow(sheet, col, label, title.y() + 1) : 0)
                        return QPoint(col + 2, row);
                return QPoint();
            };
            const std::tuple<const char*, const char*, const char*, int> inputs[] = {
                {"Terminal Unit", "Flow", "300", Qt::Key_Return},
                {"Terminal Unit", "Dp", "5", Qt::Key_Tab},
                {"Circuit pipe", "Length", "10", Qt::Key_Return},
            };
            for (const auto& [box, label, text, key] : inputs) {
                const QPoint cell = value(QLatin1String(box), QLatin1String(label));
                ASSERT_FALSE(cell.isNull()) << box << " " << label << "\n" << DescribeGrid(sheet).toStdString();
                ClickCell(sheet, cell.x(), cell.y());
                Type(QLatin1String(text));
                Press(key);
                Settle();
            }
            for (int i = 0; i < 2; ++i) {
                ClickButton(w, QStringLiteral("Add"));
                Settle();
            }
            ClickButton(w, QStringLiteral("Cancel"));
        });
        ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")});
        ASSERT_TRUE(wizard->Done());
        Settle();

        auto* top = dynamic_cast<CDS_HydroMod*>(Project()->GetTable(QStringLiteral("PIPING_TAB"))->GetFirst().MP);
        ASSERT_NE(top, nullptr);
        for (IDPTR ref = top->GetFirst(); ref.MP; ref = top->GetNext())
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP); hm && hm->GetpCV() && hm->GetpCV()->GetControlValve())
                controlled.push_back(hm);
        ASSERT_EQ(controlled.size(), 2u);
        controlled.resize(2);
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

    // Each circuit's circuit and distribution pipes were replaced, and the computation keeps them
    // in the series; the root module's own pipes, which no sheet shows and the computation puts
    // back, were neither offered nor logged.
    int segments = 0;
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
    EXPECT_EQ(segments, 6);
    EXPECT_EQ(log.size(), segments) << log.join(u'\n').toStdString();
    for (const QString& line : log)
        EXPECT_FALSE(line.startsWith(riser->GetHMName() + u':')) << line.toStdString();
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
    const bool shown = InSearchAndReplace([&](CDlgSearchReplace* dlg) {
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
            history = Rows(static_cast<CDlgSearchAndReplaceActuator*>(popup)->GetHistory());
            ClickButton(popup, QStringLiteral("Close"));
        });
        Click(dlg->GetStartButton());
        ClickButton(dlg, QStringLiteral("Close"));
    });
    ASSERT_TRUE(shown);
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

TEST_F(RoadSearchReplace, TwoCircuitsValvesAndActuatorsAreGroupedIntoTheirSetThenOfferedForSplitting)
{
    // Actuators chosen apart from their valves, and of a 3-point signal, for which the
    // catalogue holds a set with each two-way valve.
    std::vector<CDS_HydroMod*> controlled;
    ASSERT_NO_FATAL_FAILURE(BuildTwoControlledCircuits(controlled));
    for (CDS_HydroMod* hm : controlled) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        ASSERT_EQ(hm->GetpCV()->GetActrIDPtr().ID, QStringLiteral("EML_S24_3P"));
        ASSERT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 0);
    }

    // Grouped on the set page: the set of each pair proposed, then made by Apply all.
    QString title, rightTitle, count;
    QStringList history;
    ASSERT_TRUE(OnSetPage(CDlgSRPageSet::IDC_GROUP, controlled, [&](CDlgSearchAndReplaceSet* w) {
        title = w->windowTitle();
        rightTitle = w->GetRightTitle()->text();
        auto total = AnswerNext(QStringLiteral("OK"));
        ClickButton(w, QStringLiteral("Apply all"));
        EXPECT_TRUE(total->Done());
        count = total->Text();
        history = Rows(w->GetHistory());
    }));
    EXPECT_EQ(title, QStringLiteral("Group valves and actuators into control valve and actuator sets"));
    EXPECT_EQ(rightTitle, QStringLiteral("Corresponding control valve and actuator set"));
    EXPECT_EQ(count, QStringLiteral("Total of control valves and actuators grouped into set = 2."));
    ASSERT_EQ(history.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(history[i].startsWith(controlled[size_t(i)]->GetHMName() + QStringLiteral(" : [36 0")) &&
                    history[i].contains(QStringLiteral("; [11 001] EML S 24 V 3-point -> [80 0")) &&
                    history[i].endsWith(QStringLiteral(" (Set)")))
            << history[i].toStdString();
    for (CDS_HydroMod* hm : controlled) {
        EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 1) << hm->GetHMName().toStdString();
        EXPECT_EQ(hm->GetpCV()->GetActrIDPtr().ID, QStringLiteral("EML_S24_3P"));
    }

    // The tree then offers them for splitting; the shipped valves are never sold apart from
    // their set, so the window tells so and leaves them as they are.
    QString message;
    bool applicable = true;
    ASSERT_TRUE(OnSetPage(CDlgSRPageSet::IDC_SPLIT, controlled, [&](CDlgSearchAndReplaceSet* w) {
        title = w->windowTitle();
        message = w->GetMessage()->isVisible() ? w->GetMessage()->text() : QString();
        applicable = FindButton(w, QStringLiteral("Apply"))->isEnabled() || FindButton(w, QStringLiteral("Apply all"))->isEnabled();
    }));
    EXPECT_EQ(title, QStringLiteral("Split control valve and actuator sets into separated components"));
    EXPECT_EQ(message, QStringLiteral("This control valve and actuator set can't be sold separately"));
    EXPECT_FALSE(applicable);
    for (CDS_HydroMod* hm : controlled)
        EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 1) << hm->GetHMName().toStdString();
    EXPECT_EQ(Project()->Get(QString::fromLatin1(CDlgSearchAndReplaceSet::kHMCopyTable)).MP, nullptr);
}

TEST_F(RoadSearchReplace, TwoCircuitsValvesSoldAloneOrInASetAreGroupedWithTheSetsAccessoryThenSplitBack)
{
    // The technical parameters also take the family of two-way valves below DN 65 that is sold
    // alone as well as in a set with the 3-point actuator.
    const QString family = QStringLiteral("KE2 threaded two-way valve, alone or in a set");
    std::vector<CDS_HydroMod*> controlled;
    ASSERT_NO_FATAL_FAILURE(BuildTwoControlledCircuits(controlled, [&](QWidget* dialog) {
        QTreeWidget* pages = Visible<QTreeWidget>(dialog).front();
        CDlgTPPageHC* page = nullptr;
        for (QTreeWidgetItemIterator it(pages); *it && !page; ++it) {
            if ((*it)->text(0) != QStringLiteral("Control valves"))
                continue;
            ClickTreeItem(pages, *it);
            for (CDlgTPPageHC* shown : Visible<CDlgTPPageHC>(dialog))
                page = shown;
        }
        ASSERT_NE(page, nullptr) << Describe(dialog).toStdString();
        ASSERT_TRUE(StepComboTo(page->GetCombo(0, CDlgTPPageHC::kType), QStringLiteral("Two-way control valve")));
        ASSERT_TRUE(StepComboTo(page->GetCombo(0, CDlgTPPageHC::kFamily), family)) << Describe(page).toStdString();
    }));
    for (CDS_HydroMod* hm : controlled) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        ASSERT_TRUE(hm->GetpCV()->GetControlValve()->GetID().startsWith(QStringLiteral("CV_KE2_15_")))
            << hm->GetpCV()->GetControlValve()->GetID().toStdString();
        ASSERT_EQ(hm->GetpCV()->GetActrIDPtr().ID, QStringLiteral("EML_S24_3P"));
        ASSERT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 0);
    }

    // Grouped: the set proposed with the cable it ships with, then made by Apply all.
    QString rightTitle, count;
    QStringList right, history;
    ASSERT_TRUE(OnSetPage(CDlgSRPageSet::IDC_GROUP, controlled, [&](CDlgSearchAndReplaceSet* w) {
        rightTitle = w->GetRightTitle()->text();
        for (int i = 0; i < w->GetRightList()->topLevelItemCount(); ++i)
            right << w->GetRightList()->topLevelItem(i)->text(0) + u'|' + w->GetRightList()->topLevelItem(i)->text(1);
        w->grab().toImage().save(QStringLiteral("road_searchreplace_set_group.png"));
        auto total = AnswerNext(QStringLiteral("OK"));
        ClickButton(w, QStringLiteral("Apply all"));
        EXPECT_TRUE(total->Done());
        count = total->Text();
        history = Rows(w->GetHistory());
    }));
    EXPECT_EQ(rightTitle, QStringLiteral("Corresponding control valve and actuator set"));
    // A member of the set shows no article number of its own.
    EXPECT_TRUE(right.contains(QStringLiteral("-|Cable 5 m"))) << right.join(u'\n').toStdString();
    EXPECT_EQ(count, QStringLiteral("Total of control valves and actuators grouped into set = 2."));
    ASSERT_EQ(history.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(history[i].startsWith(controlled[size_t(i)]->GetHMName() + QStringLiteral(" : [36 10")) &&
                    history[i].contains(QStringLiteral("; [11 001] EML S 24 V 3-point -> [80 14")) &&
                    history[i].endsWith(QStringLiteral(" (Set)")))
            << history[i].toStdString();
    for (CDS_HydroMod* hm : controlled)
        EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 1) << hm->GetHMName().toStdString();

    // Split back: the valve and the actuator apart again, with nothing in the way.
    QString message;
    bool applicable = false;
    ASSERT_TRUE(OnSetPage(CDlgSRPageSet::IDC_SPLIT, controlled, [&](CDlgSearchAndReplaceSet* w) {
        message = w->GetMessage()->isVisible() ? w->GetMessage()->text() : QString();
        applicable = FindButton(w, QStringLiteral("Apply all"))->isEnabled();
        auto total = AnswerNext(QStringLiteral("OK"));
        ClickButton(w, QStringLiteral("Apply all"));
        EXPECT_TRUE(total->Done());
        count = total->Text();
        history = Rows(w->GetHistory());
    }));
    EXPECT_EQ(message, QString());
    EXPECT_TRUE(applicable);
    EXPECT_EQ(count, QStringLiteral("Total of control valve and actuator set split into separated components = 2."));
    ASSERT_EQ(history.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(history[i].startsWith(controlled[size_t(i)]->GetHMName() + QStringLiteral(" : [80 14")) &&
                    history[i].contains(QStringLiteral(" (Set) -> [36 10")) &&
                    history[i].endsWith(QStringLiteral("; [11 001] EML S 24 V 3-point")))
            << history[i].toStdString();
    for (CDS_HydroMod* hm : controlled) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        EXPECT_EQ(hm->GetpCV()->GetCvActrSetChoice(), 0);
        EXPECT_TRUE(hm->GetpCV()->GetControlValve()->GetID().startsWith(QStringLiteral("CV_KE2_15_")));
        EXPECT_EQ(hm->GetpCV()->GetActrIDPtr().ID, QStringLiteral("EML_S24_3P"));
        EXPECT_EQ(hm->GetpCV()->GetSetAccessoryCount(), 0);
    }
    EXPECT_EQ(Project()->Get(QString::fromLatin1(CDlgSearchAndReplaceSet::kHMCopyTable)).MP, nullptr);
}
