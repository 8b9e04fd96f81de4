// Texts shown whole, walked as a new user walks the program at its default window size: every
// result view with the suggestions of its dialog, the batch output and every selected-products
// page, each header and value text measured against its cell on the screen and at 1200 dots an
// inch (helpers/textfit.h); the technical parameters, the circuit wizard, the network sheets,
// the start page and the left pane's tabs, their controls measured against their room
// (helpers/widgetfit.h). ctest runs the suite on a 1366 x 768 screen and on a 1920 x 1080 one.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/lefttabbase.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/startuprules.h"
#include "helpers/schoolplant.h"
#include "helpers/textfit.h"
#include "helpers/vantrixemulator.h"
#include "helpers/widgetfit.h"
#include "app/rviewstartpage.h"
#include "app/toolsdockablepane.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "dialogs/proppages/dlgctrlproptree.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "network_ui/grid/sheethmcalc.h"
#include "project/projectfile.h"
#include "reports/hub/rviewsselhub.h"
#include "reports/hub/sheetsorvane.h"
#include "reports/views/rviewhmcalc.h"
#include "reports/views/reportsheets.h"
#include "reports/views/rviewsheets.h"
#include "selprod/pages/selprodpagebase.h"
#include "platform/ui/gridpaint.h"
#include "platform/ui/ssgrid.h"
#include "ui/extlistctrl.h"
#include "ui/ribbon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <limits>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QWindow>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace road;

namespace {

constexpr int kPrinterDpi = 1200;

// Every text of every shown grid that does not fit its cell, on the screen and at the printer's
// resolution, a line each naming its grid; empty when all fit. A failure when no text was shown.
std::string CutTextsOf(const std::vector<TSpread*>& grids)
{
    QStringList cut;
    int measured = 0;
    for (size_t i = 0; i < grids.size(); ++i) {
        if (!grids[i]->isVisible())
            continue;
        for (const int dpi : {0, kPrinterDpi})
            for (const QString& line : textfit::CutTexts(grids[i], dpi, &measured))
                cut << QStringLiteral("grid %1 at %2 dpi: %3").arg(i).arg(dpi ? dpi : grids[i]->logicalDpiX()).arg(line);
    }
    EXPECT_GT(measured, 0) << "no text shown";
    return cut.join(u'\n').toStdString();
}

std::vector<TSpread*> ShownViewGrids()
{
    std::vector<TSpread*> shown;
    for (TSpread* g : ViewGrids())
        if (g->isVisible())
            shown.push_back(g);
    return shown;
}

// The pages of the Results tab's view: the tabs of the bar that holds the article list.
QStringList ResultsPages()
{
    QStringList pages;
    for (QTabBar* bar : Visible<QTabBar>(GetMainFrame()))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == QLatin1String("Article list"))
                for (int j = 0; j < bar->count(); ++j)
                    pages << bar->tabText(j);
    return pages;
}

QString PastTheShownPagesView();

// Each of the Results tab's pages shown in turn: inside its view, and no text cut in its grids.
void ExpectEveryPageWhole(const QStringList& pages)
{
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        ASSERT_TRUE(ClickTab(GetMainFrame(), page));
        Settle();
        EXPECT_EQ(PastTheShownPagesView().toStdString(), std::string());
        EXPECT_EQ(CutTextsOf(ShownViewGrids()), std::string());
    }
}

// Suggest pressed in the left pane.
void Suggest(QWidget* pane)
{
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
}

// The first recommended (green) product of the first grid clicked, so that the sheets that depend
// on the chosen product are shown too; false when there is none.
bool ClickRecommended()
{
    const std::vector<TSpread*> grids = ShownViewGrids();
    if (grids.empty())
        return false;
    const QPoint green = FindColouredCell(grids.front(), kRecommendedGreen);
    if (green.isNull())
        return false;
    ClickCell(grids.front(), green.x(), green.y());
    Settle();
    return true;
}

// The kinds of the product gallery, by their tips.
const char* const kGalleryKinds[] = {
    "Manual balancing valves",
    "Dp controllers",
    "Balancing and control valves",
    "Press.-indep. bal. & control valves",
    "Combined Dp controller and bal. & ctrl. valves",
    "Control valves",
    "Shut-off valves",
    "Separators",
    "Radiator valves",
    "Pressure maintenance",
};

// The kinds a flow alone selects (by their gallery tips), with a flow each offers products for.
const std::pair<const char*, const char*> kFlowKinds[] = {
    {"Manual balancing valves", "1000"},
    {"Dp controllers", "1000"},
    {"Balancing and control valves", "1000"},
    {"Press.-indep. bal. & control valves", "1000"},
    {"Combined Dp controller and bal. & ctrl. valves", "1000"},
    {"Control valves", "1000"},
    {"Shut-off valves", "2000"},
    {"Separators", "2000"},
};

// The main window at the size it first opens with on the screen the road runs on.
// How far the window reaches past the screen's free height once a window manager frames it (its
// frame margins, or a title bar and border of 30 pixels where the platform draws none): the window
// is never smaller than its layout's minimum, so a minimum taller than the screen hides the bottom
// of the left pane and its tabs. Empty when it fits.
std::string PastTheScreen(QWidget* frame)
{
    const QMargins margins = frame->windowHandle() ? frame->windowHandle()->frameMargins() : QMargins();
    const int decoration = margins.top() + margins.bottom() > 0 ? margins.top() + margins.bottom() : 30;
    const int room = frame->screen()->availableGeometry().height();
    const int needed = std::max(frame->height(), frame->minimumSizeHint().height()) + decoration;
    if (needed <= room)
        return std::string();
    return QStringLiteral("the window needs %1 of the screen's %2 pixels (at least %3 for its layout)")
        .arg(needed)
        .arg(room)
        .arg(frame->minimumSizeHint().height())
        .toStdString();
}

void OpenAtDefaultSize(QWidget* frame)
{
    frame->setGeometry(DefaultWindowPlacement(QGuiApplication::primaryScreen()->geometry()));
    Settle();
}

// What of the shown selection dialog a user cannot see without dragging the pane: a horizontal
// bar over the page, a Select button or a combo past the page's right edge, a combo whose
// current text is wider than its text field. Empty when everything shows.
QString HiddenInShownDialog()
{
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    QWidget* dialog = tab ? tab->GetCurrentSelDialog() : nullptr;
    if (!dialog)
        return QStringLiteral("no dialog shown");
    QStringList hidden;
    if (tab->GetHScrollBar()->isVisible())
        hidden << QStringLiteral("a horizontal scroll bar");
    const int page = tab->width() - (tab->GetVScrollBar()->isVisible() ? tab->GetVScrollBar()->width() : 0);
    const auto pastEdge = [&](QWidget* w) { return w->mapTo(tab, QPoint(w->width(), 0)).x() > page; };
    bool select = false;
    for (QPushButton* b : Visible<QPushButton>(dialog))
        if (Plain(b->text()) == QLatin1String("Select")) {
            select = true;
            if (pastEdge(b))
                hidden << QStringLiteral("the Select button past the edge");
        }
    if (!select)
        hidden << QStringLiteral("no Select button");
    for (QComboBox* combo : Visible<QComboBox>(dialog)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            needed += combo->iconSize().width() + 4;
        if (needed > field.width())
            hidden << QStringLiteral("'%1' needs %2 of %3").arg(combo->currentText()).arg(needed).arg(field.width());
        if (pastEdge(combo))
            hidden << QStringLiteral("'%1' past the edge").arg(combo->currentText());
    }
    return hidden.join(QStringLiteral("; "));
}

} // namespace

class RoadTextsFit : public RoadTest {};

TEST_F(RoadTextsFit, EverySelectionDialogShowsItsCombosWholeAndItsSelectButtonWithoutDragging)
{
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    for (const char* kind : kGalleryKinds) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(ClickGalleryItem(QString::fromUtf8(kind)));
        // The pane widens as the window lays itself out again.
        WaitFor([] { return HiddenInShownDialog().isEmpty(); }, 15000);
        EXPECT_EQ(HiddenInShownDialog().toStdString(), std::string());
    }
}

TEST_F(RoadTextsFit, APaneTheUserDraggedNarrowerStaysSoAndIsRememberedAtTheNextStart)
{
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    QDockWidget* pane = Frame()->GetLeftPane();
    ASSERT_TRUE(WaitFor([] { return HiddenInShownDialog().isEmpty(); }, 15000)) << HiddenInShownDialog().toStdString();
    const int fitted = pane->width();

    // The separator lies between the pane and the views, in the frame itself.
    const int viewsLeft = Frame()->centralWidget()->geometry().left();
    const QPoint grip((pane->geometry().right() + viewsLeft) / 2 + 1, pane->geometry().center().y());
    // Through the window, as the pointer's events come (the moves then carry the held button).
    QWindow* window = Frame()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window, grip - QPoint(10 * step, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grip - QPoint(80, 0));
    ASSERT_TRUE(WaitFor([&] { return pane->width() < fitted - 40; }, 10000)) << pane->width() << " of " << fitted << " grip " << grip.x() << " views " << viewsLeft;
    const int dragged = pane->width();

    // Another kind, whose combos would ask for more room, leaves the user's width as it is.
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Control valves")));
    Settle();
    EXPECT_EQ(pane->width(), dragged);

    QuitProgramDiscarding();
    ASSERT_TRUE(StartProgram());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    Settle();
    EXPECT_EQ(Frame()->GetLeftPane()->width(), dragged);
}

TEST_F(RoadTextsFit, TheRoomTheBatchGridsTookIsGivenBackOnTheOtherTabs)
{
    OpenAtDefaultSize(Frame());
    QDockWidget* pane = Frame()->GetLeftPane();
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Press.-indep. bal. & control valves")));
    ASSERT_TRUE(WaitFor([] { return HiddenInShownDialog().isEmpty(); }, 15000)) << HiddenInShownDialog().toStdString();
    const int single = pane->width();
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Batch")));
    Settle();
    const int batch = pane->width();
    ASSERT_GT(batch, single) << "the batch grids did not widen the pane";

    // The Results and Project tabs need no more than the single selection did.
    for (const char* tab : {"Results", "Project"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(ClickLeftTab(QString::fromUtf8(tab)));
        Settle();
        EXPECT_LE(pane->width(), single) << "the pane keeps the batch's " << pane->width();
    }
    // Back on the batch, its grids are whole again.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    Settle();
    EXPECT_GE(pane->width(), batch);
}

TEST_F(RoadTextsFit, EveryResultViewShowsItsHeadersAndValuesWhole)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    QWidget* pane = Frame()->GetLeftPane();
    // The kinds a flow alone selects, and the supply valve of a radiator set.
    std::vector<std::pair<const char*, const char*>> kinds(std::begin(kFlowKinds), std::end(kFlowKinds));
    kinds.emplace_back("Radiator valves", "100");
    for (const auto& [tip, flow] : kinds) {
        SCOPED_TRACE(tip);
        ASSERT_TRUE(ClickGalleryItem(QString::fromUtf8(tip)));
        ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QString::fromUtf8(flow)))
            << Describe(pane).toStdString();
        Suggest(pane);
        ASSERT_FALSE(ShownViewGrids().empty()) << Describe(pane).toStdString();
        EXPECT_EQ(CutTextsOf(ShownViewGrids()), std::string());
        if (ClickRecommended()) {
            EXPECT_EQ(CutTextsOf(ShownViewGrids()), std::string()) << "with the recommended product chosen";
        }
    }

    // A new hub with its stations.
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Sorvane")));
    ClickButton(pane, QStringLiteral("New"));
    Settle();
    ASSERT_FALSE(ShownViewGrids().empty()) << Describe(pane).toStdString();
    EXPECT_EQ(CutTextsOf(ShownViewGrids()), std::string()) << "the hub";

    // Pressure maintenance of a heating system.
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Pressure maintenance")));
    const std::pair<const char*, const char*> inputs[] = {
        {"Water content [Vs]:", "2000"},
        {"Installed power [Qs]:", "150"},
        {"Static height [Hst]:", "12"},
    };
    for (const auto& [label, value] : inputs)
        ASSERT_TRUE(TypeIntoLabelled(pane, QString::fromUtf8(label), QString::fromUtf8(value)));
    Suggest(pane);
    ASSERT_FALSE(ShownViewGrids().empty());
    EXPECT_EQ(CutTextsOf(ShownViewGrids()), std::string()) << "pressure maintenance";
    if (ClickRecommended()) {
        EXPECT_EQ(CutTextsOf(ShownViewGrids()), std::string()) << "pressure maintenance, a vessel chosen";
    }
}

TEST_F(RoadTextsFit, TheBatchOutputAndEverySelectedProductsPageShowTheirTextsWhole)
{
    // A few design points of balancing valves, suggested in the batch output.
    ASSERT_NE(PasteBalancingValveBatch(QStringLiteral("Riser north\t\t450\r\nRiser south\t\t1800\r\nV3\t\t35000\r\n")),
              nullptr);
    QWidget* pane = Frame()->GetLeftPane();
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    EXPECT_EQ(CutTextsOf(Grids(Frame()->GetToolsPane())), std::string()) << "the batch output";
    auto told = AnswerNext(QStringLiteral("OK"));
    ClickButton(pane, QStringLiteral("Validate"));
    ASSERT_TRUE(told->Done());
    Settle();

    // A vessel as well, then every page of the Results tab.
    SChosen vessel;
    ASSERT_TRUE(SelectHeatingVessel(vessel));
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Article list")));
    const QStringList pages = ResultsPages();
    ASSERT_GE(pages.size(), 3) << pages.join(u',').toStdString();
    ExpectEveryPageWhole(pages);
}

namespace {

// What of the shown selected-products page the user has to scroll sideways to: a horizontal bar
// over it, a grid whose shown columns are wider than what the window shows of the grid. Empty
// when the page fits its view.
QString PastTheShownPagesView()
{
    CMainFrame* frame = GetMainFrame();
    const std::vector<CSelProdPageBase*> pages = Visible<CSelProdPageBase>(frame);
    if (pages.empty())
        return QStringLiteral("no page shown");
    QStringList past;
    if (pages.size() > 1)
        past << QStringLiteral("%1 pages shown at once").arg(pages.size());
    // The pages cover the whole view area, no strip of it left beside them.
    QWidget* views = frame->centralWidget();
    const int viewsLeft = views->mapTo(frame, QPoint(0, 0)).x();
    const int viewsRight = viewsLeft + views->width();
    for (CSelProdPageBase* page : pages) {
        const int left = page->mapTo(frame, QPoint(0, 0)).x();
        const int right = left + page->width();
        if (left > viewsLeft + 1 || right < viewsRight - 1)
            past << QStringLiteral("the page lies at %1-%2 in the view area's %3-%4").arg(left).arg(right).arg(viewsLeft).arg(viewsRight);
        for (QScrollBar* bar : Visible<QScrollBar>(page))
            if (bar->orientation() == Qt::Horizontal && bar->maximum() > bar->minimum())
                past << QStringLiteral("a horizontal bar of %1 px").arg(bar->maximum() - bar->minimum());
        for (TSpread* grid : Visible<TSpread>(page)) {
            int columns = 0;
            for (int col = 1; col <= SSGetMaxCols(grid); ++col) {
                int pixels = 0;
                if (!SSIsColHidden(grid, col) && SSGetColWidthInPixels(grid, col, &pixels))
                    columns += pixels;
            }
            // A grid scrolled away below is left to the vertical bar.
            const QRect part = widgetfit::ShownPart(grid->viewport(), frame).intersected(frame->rect());
            const int shown = part.height() > 0 ? part.width() : columns;
            if (columns > shown)
                past << QStringLiteral("columns of %1 px in %2 px shown").arg(columns).arg(shown);
        }
    }
    return past.join(QStringLiteral("; "));
}

} // namespace

TEST_F(RoadTextsFit, EverySelectedProductsPageFitsItsViewAtTheDefaultSize)
{
    OpenAtDefaultSize(Frame());
    // Valves of the batch, a radiator set and a vessel stored.
    ASSERT_NE(PasteBalancingValveBatch(QStringLiteral("Riser north\t\t450\r\nRiser south\t\t1800\r\nV3\t\t35000\r\n")),
              nullptr);
    QWidget* pane = Frame()->GetLeftPane();
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    auto told = AnswerNext(QStringLiteral("OK"));
    ClickButton(pane, QStringLiteral("Validate"));
    ASSERT_TRUE(told->Done());
    Settle();
    SChosen set, vessel;
    ASSERT_TRUE(SelectRadiatorSet(set));
    ASSERT_TRUE(SelectHeatingVessel(vessel));

    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Article list")));
    const QStringList pages = ResultsPages();
    for (const char* page : {"Balancing valves", "Radiator sets", "Pressure maintenance prod."})
        EXPECT_TRUE(pages.contains(QLatin1String(page))) << page << " not among " << pages.join(u',').toStdString();
    ExpectEveryPageWhole(pages);
}

namespace {

// The combos of the shown dialog whose longest item is wider than the combo's text field.
QString CombosCuttingAnItem(QWidget* dialog)
{
    QStringList cut;
    for (QComboBox* combo : Visible<QComboBox>(dialog)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (!combo->itemIcon(i).isNull())
                needed += combo->iconSize().width() + 4;
            if (needed > field.width())
                cut << QStringLiteral("'%1' needs %2 of %3").arg(combo->itemText(i)).arg(needed).arg(field.width());
        }
    }
    return cut.join(QStringLiteral("; "));
}

// The visible control of the dialog lowest down.
QWidget* LowestControl(QWidget* dialog)
{
    QWidget* lowest = nullptr;
    int bottom = -1;
    for (QWidget* w : Visible<QWidget>(dialog)) {
        if (w == dialog || !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            continue;
        const int b = w->mapTo(dialog, QPoint(0, w->height())).y();
        if (b > bottom) {
            bottom = b;
            lowest = w;
        }
    }
    return lowest;
}

// The part of the widget the user sees in the selection tab: inside the tab's page (less its
// bars and the logo) and inside what the left pane shows of the tab.
bool ShownWholeInPane(QWidget* w, CMainFrame* frame)
{
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    QDockWidget* pane = frame->GetLeftPane();
    const QRect inTab(w->mapTo(tab, QPoint(0, 0)), w->size());
    QRect page = tab->rect();
    if (tab->GetVScrollBar()->isVisible())
        page.setRight(tab->GetVScrollBar()->x() - 1);
    if (tab->GetHScrollBar()->isVisible())
        page.setBottom(tab->GetHScrollBar()->y() - 1);
    const QRect shownOfTab(tab->mapFrom(pane, QPoint(0, 0)), pane->size());
    return page.intersected(shownOfTab).contains(inTab);
}

// The page's vertical bar clicked at its lower arrow until done or at its end.
void ScrollDown(CDlgLeftTabSelManager* tab, const std::function<bool()>& done)
{
    QScrollBar* bar = tab->GetVScrollBar();
    for (int i = 0; i < 200 && !done() && bar->isVisible() && bar->value() < bar->maximum(); ++i) {
        Click(bar, QPoint(bar->width() / 2, bar->height() - 3));
        Settle();
    }
}

} // namespace

TEST_F(RoadTextsFit, ThePressureMaintenanceDialogShowsItsLongestTypeWholeAndScrollsToItsLastControl)
{
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Pressure maintenance")));
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    QWidget* dialog = tab->GetCurrentSelDialog();
    ASSERT_NE(dialog, nullptr);
    WaitFor([&] { return CombosCuttingAnItem(dialog).isEmpty() && HiddenInShownDialog().isEmpty(); }, 15000);
    EXPECT_EQ(CombosCuttingAnItem(dialog).toStdString(), std::string());
    EXPECT_EQ(HiddenInShownDialog().toStdString(), std::string());

    QCheckBox* degassing = nullptr;
    for (QCheckBox* box : Visible<QCheckBox>(dialog))
        if (Plain(box->text()) == QLatin1String("Vacuum degassing"))
            degassing = box;
    ASSERT_NE(degassing, nullptr);
    // Without, then with the degassing group: the dialog at its shortest and at its tallest.
    for (const bool withGroup : {false, true}) {
        SCOPED_TRACE(withGroup ? "with vacuum degassing" : "without");
        if (degassing->isChecked() != withGroup) {
            ScrollDown(tab, [&] { return ShownWholeInPane(degassing, Frame()); });
            Click(degassing, QPoint(8, degassing->height() / 2));
            Settle();
        }
        ASSERT_EQ(degassing->isChecked(), withGroup);
        QWidget* last = LowestControl(dialog);
        ASSERT_NE(last, nullptr);
        QLabel* logo = tab->GetLogoLabel();
        ASSERT_NE(logo, nullptr);
        // Scrolled to the end, the last control and the logo below it show whole, apart.
        const auto reached = [&] {
            return ShownWholeInPane(last, Frame()) && ShownWholeInPane(logo, Frame())
                   && !QRect(last->mapTo(tab, QPoint(0, 0)), last->size()).intersects(logo->geometry());
        };
        ScrollDown(tab, reached);
        EXPECT_TRUE(reached()) << Describe(dialog).toStdString() << " last " << last->metaObject()->className()
                               << " at " << last->mapTo(tab, QPoint(0, 0)).y() << "+" << last->height() << ", logo at "
                               << logo->y() << "+" << logo->height() << ", page " << tab->height();
    }
}

namespace {

// The screen the road runs on, for the failures' messages ("1366 x 768").
std::string ScreenName()
{
    const QSize s = QGuiApplication::primaryScreen()->geometry().size();
    return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()).toStdString();
}

QString Lines(const QStringList& lines) { return lines.join(u'\n'); }

// What of the technical parameters' shown page is not whole: its controls, the tree's items,
// its heading in the band above it, and the dialog itself past the screen.
QString CutInTechnicalParameters(CDlgCtrlPropTree* dialog)
{
    QStringList cut = widgetfit::CutControls(dialog) + widgetfit::CutTreeItems(dialog->GetTree());
    if (CDlgCtrlPropPage* page = dialog->GetCurrentPage(); page && !page->GetHeading().isEmpty()) {
        const int needed = QFontMetrics(QApplication::font()).horizontalAdvance(page->GetHeading()) + 3;
        if (needed > dialog->GetPageArea().width())
            cut << QStringLiteral("heading '%1' needs %2 of %3").arg(page->GetHeading()).arg(needed).arg(dialog->GetPageArea().width());
    }
    const QRect screen = dialog->screen()->availableGeometry();
    if (!screen.contains(dialog->frameGeometry()))
        cut << QStringLiteral("the dialog %1,%2 %3 x %4 past the screen")
                   .arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y())
                   .arg(dialog->frameGeometry().width()).arg(dialog->frameGeometry().height());
    return Lines(cut);
}

// The start page's entries whose text neither fits the room its cell leaves beside the icon nor
// wraps into it.
QString CutOnStartPage(CRViewStartPage* page)
{
    QStringList cut;
    page->CreateFonts();
    for (const StartPageItem& item : page->GetItems()) {
        const QString text = page->GetItemText(item);
        if (text.isEmpty())
            continue;
        const QRect cell = page->GetTextRect(item);
        // Whole on its line, or wrapped at words into the cell's height.
        const QFontMetrics fm(item.heading ? page->GetHeadingFont() : page->GetNormalFont(), page->viewport());
        const int lines = fm.boundingRect(QRect(0, 0, cell.width(), 1 << 20), Qt::TextWordWrap, text).height();
        int widestWord = 0;
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, fm.horizontalAdvance(word));
        if (fm.horizontalAdvance(text) > cell.width() && (widestWord > cell.width() || lines > cell.height()))
            cut << QStringLiteral("'%1' needs %2 of %3 x %4").arg(text).arg(fm.horizontalAdvance(text)).arg(cell.width()).arg(cell.height());
    }
    return Lines(cut);
}

// The circuit rows of the network sheet a person sees: those whose cells lie whole inside the
// grid's viewport, below its frozen header rows and off the tools pane. The room counts how many
// rows of the circuit row height the sheet has from its first circuit row down.
struct SShownRows {
    int whole = 0;
    int room = 0;
    QString covered;
};

SShownRows ShownCircuitRows(CSheetHMCalc* sheet, const QStringList& circuits, int nameCol)
{
    SShownRows shown;
    QWidget* viewport = sheet->viewport();
    QRect visible = viewport->rect();
    // The tools pane, docked or slid out, takes what it lies over.
    CToolsDockablePane* pane = GetMainFrame()->GetToolsPane();
    if (pane && pane->isVisible()) {
        const QRect paneRect(viewport->mapFromGlobal(pane->mapToGlobal(QPoint(0, 0))), pane->size());
        if (paneRect.intersects(visible)) {
            shown.covered = QStringLiteral("the tools pane lies over the sheet's rows %1 to %2")
                                .arg(paneRect.top()).arg(visible.bottom());
            visible.setBottom(paneRect.top() - 1);
        }
    }
    // The view's own edge (the grid may reach below what its parent shows).
    const QRect parentShown(viewport->mapFrom(sheet->parentWidget(), QPoint(0, 0)), sheet->parentWidget()->size());
    visible = visible.intersected(parentShown);
    int firstTop = std::numeric_limits<int>::max();
    int rowHeight = 0;
    for (const QString& name : circuits) {
        const int row = FindRow(sheet, nameCol, name, CSheetHMCalc::kFirstModuleRow);
        QRect cell;
        if (row <= 0 || !SSGetCellRect(sheet, nameCol, row, &cell))
            continue;
        rowHeight = std::max(rowHeight, cell.height());
        firstTop = std::min(firstTop, cell.top());
        if (visible.contains(cell))
            ++shown.whole;
    }
    if (rowHeight > 0)
        shown.room = (visible.bottom() + 1 - firstTop) / rowHeight;
    return shown;
}

// The header texts of the network sheet that do not fit their cells, on the screen and at the
// printer's resolution. Its circuit rows end a text too long for its column in an ellipsis and
// show it whole in the tip, as they are meant to.
QString HeaderTextsCut(CSheetHMCalc* sheet)
{
    QStringList cut;
    const QRegularExpression cell(QStringLiteral("^(\\d+),(\\d+) "));
    for (const int dpi : {0, kPrinterDpi})
        for (const QString& line : textfit::CutTexts(sheet, dpi))
            if (const QRegularExpressionMatch m = cell.match(line);
                m.hasMatch() && m.captured(2).toInt() < CSheetHMCalc::kFirstModuleRow)
                cut << QStringLiteral("at %1 dpi: %2").arg(dpi ? dpi : sheet->logicalDpiX()).arg(line);
    return Lines(cut);
}

// The sheet tabs the network view shows.
QStringList NetworkSheetTabs()
{
    static const char* const kTabs[] = {"Distribution", "Circuits", "Inj. circ.", "Measurements", "Kel-Diagnostic"};
    QStringList tabs;
    for (const char* tab : kTabs)
        tabs << QString::fromUtf8(tab);
    return tabs;
}

} // namespace

TEST_F(RoadTextsFit, TheTechnicalParametersShowEveryPageWholeWithinTheScreen)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Home")));
    QStringList walked;
    auto tech = OnNextModal([&walked](QWidget* window) {
        auto* dialog = qobject_cast<CDlgCtrlPropTree*>(window);
        ASSERT_NE(dialog, nullptr);
        QTreeWidget* tree = dialog->GetTree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            ClickTreeItem(tree, *it);
            Settle();
            walked << (*it)->text(0);
            EXPECT_EQ(CutInTechnicalParameters(dialog).toStdString(), std::string()) << (*it)->text(0).toStdString();
        }
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(ClickPanelLauncher(QStringLiteral("Technical parameters")));
    ASSERT_TRUE(tech->Done());
    EXPECT_GE(walked.size(), 19) << Lines(walked).toStdString();
}

// The shown fields of the dialog, on the screen, that the window covers; empty when none.
QString FieldsCoveredBy(QWidget* dialog, const QRect& window)
{
    QStringList covered;
    const QWidget* page = dialog->parentWidget() ? dialog->parentWidget() : dialog;
    const QRect shown(page->mapToGlobal(QPoint(0, 0)), page->size());
    const auto check = [&](QWidget* field, const QString& name) {
        const QRect rect = QRect(field->mapToGlobal(QPoint(0, 0)), field->size()) & shown;
        if (!rect.isEmpty() && rect.intersects(window))
            covered << name;
    };
    for (QComboBox* combo : Visible<QComboBox>(dialog))
        check(combo, QStringLiteral("combo '%1'").arg(combo->currentText()));
    for (QLineEdit* edit : Visible<QLineEdit>(dialog))
        if (!qobject_cast<QComboBox*>(edit->parentWidget()))
            check(edit, QStringLiteral("edit '%1'").arg(edit->text()));
    return covered.join(QStringLiteral("; "));
}

TEST_F(RoadTextsFit, TheInformationOnSelectionOpensBesideTheDialogOverNoneOfItsFields)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Dp controllers")));
    QWidget* pane = Frame()->GetLeftPane();
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    QWidget* dialog = tab ? tab->GetCurrentSelDialog() : nullptr;
    ASSERT_NE(dialog, nullptr);
    for (QCheckBox* box : Visible<QCheckBox>(dialog))
        if (Plain(box->text()) == QLatin1String("Show DpC connection scheme") && !box->isChecked())
            Click(box);
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("1000"))) << Describe(pane).toStdString();
    Settle();
    QWidget* info = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Information on selection"))
                info = w;
        return info != nullptr;
    }, 15000)) << "no information window";
    WaitFor([&] { return FieldsCoveredBy(dialog, info->frameGeometry()).isEmpty(); }, 15000);
    EXPECT_EQ(FieldsCoveredBy(dialog, info->frameGeometry()).toStdString(), std::string());
    EXPECT_TRUE(info->screen()->availableGeometry().contains(info->frameGeometry()));
}

TEST_F(RoadTextsFit, TheCircuitWizardAndTheNetworkSheetsShowTheirTextsWholeAndTheirCircuitRows)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    int looks = 0;
    const QString module = BuildThreeCircuitNetwork([&looks](QWidget* wizard) {
        ++looks;
        EXPECT_EQ(Lines(widgetfit::CutControls(wizard)).toStdString(), std::string()) << "the circuit wizard, look " << looks;
        EXPECT_EQ(CutTextsOf(Grids(wizard)), std::string()) << "the circuit wizard's sheets, look " << looks;
        // Its boxes side by side in the window, none past its right edge.
        for (TSpread* grid : Grids(wizard)) {
            const int cols = SSGetMaxCols(grid);
            QRect last;
            if (cols > 1 && SSGetCellRect(grid, cols - 1, 1, &last)) {
                EXPECT_LE(last.right(), grid->viewport()->width()) << "the wizard's sheet is cut at its right, look " << looks;
            }
        }
    });
    ASSERT_FALSE(module.isEmpty());
    EXPECT_EQ(looks, 2);

    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    Settle();
    QStringList circuits;
    if (QTreeWidgetItem* item = FindTreeItem(tree, module))
        for (int i = 0; i < item->childCount(); ++i)
            circuits << Plain(item->child(i)->text(0));
    ASSERT_EQ(circuits.size(), 3);
    int tabs = 0;
    for (const QString& tab : NetworkSheetTabs()) {
        if (!ClickTab(Frame(), tab))
            continue;
        ++tabs;
        SCOPED_TRACE(tab.toStdString());
        Settle();
        auto* sheet = dynamic_cast<CSheetHMCalc*>(ViewGridShowing(module));
        ASSERT_NE(sheet, nullptr) << DescribeViewGrids().toStdString();
        EXPECT_EQ(HeaderTextsCut(sheet).toStdString(), std::string());
        // The sheet tabs below it, as high as their texts, inside the grid.
        const QTabBar* tabs = sheet->TabStrip();
        ASSERT_NE(tabs, nullptr);
        const QRect strip(tabs->mapTo(sheet, QPoint(0, 0)), tabs->size());
        EXPECT_GE(tabs->height(), tabs->sizeHint().height()) << "the sheet tabs";
        EXPECT_TRUE(sheet->rect().contains(strip)) << "the sheet tabs past the grid's edge";
        const QPoint name = FindCell(sheet, circuits.front());
        ASSERT_FALSE(name.isNull()) << DescribeGrid(sheet).toStdString();
        const SShownRows shown = ShownCircuitRows(sheet, circuits, name.x());
        EXPECT_EQ(shown.covered.toStdString(), std::string());
        EXPECT_EQ(shown.whole, 3) << "circuit rows shown whole, the sheet " << sheet->viewport()->height() << " high";
        EXPECT_GE(shown.room, 5) << "room for circuit rows beside the tools pane";
    }
    EXPECT_GE(tabs, 2);
}

namespace {

// The rows of the grid that hold a text and show whole inside its window, less its bars.
int WholeTextRows(TSpread* grid)
{
    QRect client;
    if (!grid->isVisible() || !SSGetClientRect(grid, &client))
        return 0;
    int whole = 0;
    for (int row = 1; row <= SSGetMaxRows(grid); ++row)
        for (int col = 1; col <= SSGetMaxCols(grid); ++col) {
            QRect cell;
            if (!CellText(grid, col, row).isEmpty() && SSGetCellRect(grid, col, row, &cell)) {
                if (cell.top() >= client.top() && cell.bottom() <= client.bottom())
                    ++whole;
                break;
            }
        }
    return whole;
}

} // namespace

// The calculation's messages under the network sheets: the output pane, as high as the sheets
// leave it, shows at least one message whole beside the counts, not a sliver under a bar.
TEST_F(RoadTextsFit, TheOutputPaneUnderTheNetworkSheetsShowsAWholeMessage)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    Settle();
    for (const char* tab : {"Distribution", "Circuits"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(ClickTab(Frame(), QString::fromUtf8(tab)));
        Settle();
        const std::vector<TSpread*> grids = Grids(Frame()->GetToolsPane());
        ASSERT_FALSE(grids.empty()) << "no output pane";
        int whole = 0;
        QStringList seen;
        for (TSpread* grid : grids) {
            whole += WholeTextRows(grid);
            QRect client;
            SSGetClientRect(grid, &client);
            int rowHeight = 0;
            SSGetRowHeightInPixels(grid, SSGetMaxRows(grid), &rowHeight);
            seen << QStringLiteral("%1 x %2 of %3 x %4, horizontal bar %5, rows %6 high")
                        .arg(client.width()).arg(client.height()).arg(grid->width()).arg(grid->height())
                        .arg(SSIsHorizontalScrollBarVisible(grid) ? "shown" : "hidden").arg(rowHeight);
            // Made narrower, its texts still show whole.
            EXPECT_EQ(Lines(textfit::CutTexts(grid, 0)).toStdString(), std::string());
        }
        EXPECT_GE(whole, 1) << "no message shows whole in the output pane: " << Lines(seen).toStdString();
    }
}

TEST_F(RoadTextsFit, TheStartPageAndTheLeftPanesTabsShowTheirTextsWholeAndApart)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    std::vector<CRViewStartPage*> pages = Visible<CRViewStartPage>(Frame());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CutOnStartPage(pages.front()).toStdString(), std::string()) << "the start page";

    QDockWidget* pane = Frame()->GetLeftPane();
    EXPECT_EQ(PastTheScreen(Frame()), std::string()) << "the start";
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    for (const char* kind : kGalleryKinds) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(ClickGalleryItem(QString::fromUtf8(kind)));
        Settle();
        // The caption reads as the kind's title, an "&" once.
        EXPECT_FALSE(pane->windowTitle().contains(QLatin1String("&&"))) << pane->windowTitle().toStdString();
        EXPECT_EQ(Lines(widgetfit::OverlappingControls(pane)).toStdString(), std::string());
        // The ribbon shows its selection tools, a row taller: the tabs below still show.
        EXPECT_EQ(PastTheScreen(Frame()), std::string());
    }
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    Settle();
    EXPECT_EQ(PastTheScreen(Frame()), std::string()) << "the Results tab";
    EXPECT_EQ(Lines(widgetfit::OverlappingControls(pane)).toStdString(), std::string()) << "the Results tab";
    EXPECT_EQ(Lines(widgetfit::CutControls(pane)).toStdString(), std::string()) << "the Results tab";
}

TEST_F(RoadTextsFit, TheWheelOverTheSelectionPaneScrollsItAndChangesNoCriterionNotClickedInto)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    Settle();
    auto* material = qobject_cast<QComboBox*>(LabelledField(Frame()->GetLeftPane(), QStringLiteral("Body Material")));
    ASSERT_TRUE(material && material->count() > 1);
    const QString before = material->currentText();
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : GetDlgLeftTabSelManager()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible() && b->orientation() == Qt::Vertical)
            bar = b;
    const int top = bar ? bar->value() : 0;

    WheelOver(material, 3);
    EXPECT_EQ(material->currentText().toStdString(), before.toStdString()) << "a criterion the user never clicked changed under the wheel";
    if (bar) {
        EXPECT_GT(bar->value(), top) << "the pane did not scroll";
    }

    // Clicked into (its list opened and closed again), the combo takes the wheel.
    QTest::mouseClick(material, Qt::LeftButton);
    Settle();
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
    ASSERT_TRUE(material->hasFocus());
    WheelOver(material, 1);
    EXPECT_NE(material->currentText(), before);
}

namespace {

// Whether the widget shows whole: nothing of it clipped by the widgets it lies in.
bool ShownWhole(QWidget* w) { return w->isVisible() && w->visibleRegion().boundingRect() == w->rect(); }

} // namespace

TEST_F(RoadTextsFit, TheResultsTabShowsItsLastButtonOrScrollsToIt)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    Settle();
    QPushButton* last = nullptr;
    for (QPushButton* b : Visible<QPushButton>(Frame()->GetLeftPane()))
        if (Plain(b->text()) == QLatin1String("Export configuration file..."))
            last = b;
    ASSERT_NE(last, nullptr) << Describe(Frame()->GetLeftPane()).toStdString();
    // Its vertical bar's lower arrow clicked until the button shows, as a user scrolls.
    for (int i = 0; i < 100 && !ShownWhole(last); ++i) {
        QWidget* tab = last;
        while (tab && !dynamic_cast<CDlgLeftTabBase*>(tab))
            tab = tab->parentWidget();
        ASSERT_NE(tab, nullptr);
        QScrollBar* bar = nullptr;
        for (QScrollBar* b : Visible<QScrollBar>(tab))
            if (b->orientation() == Qt::Vertical)
                bar = b;
        if (!bar || bar->value() >= bar->maximum())
            break;
        Click(bar, QPoint(bar->width() / 2, bar->height() - 3));
        Settle();
    }
    EXPECT_TRUE(ShownWhole(last)) << "the button at " << last->mapTo(Frame()->GetLeftPane(), QPoint(0, 0)).y() << "+"
                                  << last->height() << " of a pane " << Frame()->GetLeftPane()->height() << " high";
}

TEST_F(RoadTextsFit, TheApplicationMenuShowsItsSubItemsWholeInsideTheScreen)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    EXPECT_EQ(Lines(CutApplicationMenuTexts()).toStdString(), std::string());
}

namespace {

// The context captions of the ribbon that are wider than the span of their tabs, drawn over it:
// each context shown in turn, as its view shows it, and measured in the tab row's font.
QString CutContextCaptions(CRibbonBar* bar)
{
    QStringList cut;
    QList<int> contexts;
    for (CRibbonCategory* category : bar->GetCategories())
        if (category->GetContextID() && !contexts.contains(category->GetContextID()))
            contexts << category->GetContextID();
    for (const int context : contexts) {
        bar->ShowContextCategories(context, true);
        Settle();
        QRect span;
        for (CRibbonCategory* category : bar->GetVisibleTabs())
            if (category->GetContextID() == context)
                span |= bar->GetTabRect(category);
        const QString caption = bar->GetContextCaption(context);
        const int needed = QFontMetrics(bar->GetTabRow()->font()).horizontalAdvance(caption);
        if (needed > span.width())
            cut << QStringLiteral("'%1' needs %2 of %3").arg(caption).arg(needed).arg(span.width());
        bar->ShowContextCategories(context, false);
    }
    if (contexts.isEmpty())
        cut << QStringLiteral("no context category");
    return Lines(cut);
}

} // namespace

TEST_F(RoadTextsFit, EveryContextCaptionOfTheRibbonShowsWholeOverItsTabs)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    CRibbonBar* bar = Frame()->findChild<CRibbonBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CutContextCaptions(bar).toStdString(), std::string());
}

TEST_F(RoadTextsFit, AModuleWithoutCircuitsShowsItsDistributionHeadersWhole)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = AddModuleWithoutCircuits();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    Settle();
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Distribution")));
    Settle();
    auto* sheet = dynamic_cast<CSheetHMCalc*>(ViewGridShowing(module));
    ASSERT_NE(sheet, nullptr) << DescribeViewGrids().toStdString();
    EXPECT_EQ(HeaderTextsCut(sheet).toStdString(), std::string());
}

TEST_F(RoadTextsFit, TheCircuitWizardShowsALongNameWholeInItsNameField)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = AddModuleWithoutCircuits();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    // As long a name as a module may have.
    const QString name = QStringLiteral("Boiler house, north wing, riser 1 west");
    bool typed = false;
    InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 if (!ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                     return;
                 typed = TypeIntoLabelled(wizard, QStringLiteral("Name"), name);
                 Press(Qt::Key_Tab);
                 Settle();
                 auto* field = qobject_cast<QLineEdit*>(LabelledField(wizard, QStringLiteral("Name")));
                 EXPECT_TRUE(field && field->text() == name) << (field ? field->text().toStdString() : "no Name field");
                 EXPECT_EQ(Lines(widgetfit::CutEdits(wizard)).toStdString(), std::string());
                 EXPECT_EQ(Lines(widgetfit::CutControls(wizard)).toStdString(), std::string());
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    EXPECT_TRUE(typed) << "no Name field";
}

namespace {

QPoint ActiveCell(TSpread* sheet)
{
    int col = 0, row = 0;
    SSGetActiveCell(sheet, &col, &row);
    return QPoint(col, row);
}

// Where the cell lies in the sheet's window now, without scrolling to it.
QRect CellAt(TSpread* sheet, QPoint cell)
{
    QRect r;
    SSGetCellRect(sheet, cell.x(), cell.y(), &r);
    return r;
}

// The cell's part the user does not see: empty when it lies whole inside the sheet's window.
QString CellNotShown(TSpread* sheet, QPoint cell)
{
    QRect client;
    SSGetClientRect(sheet, &client);
    const QRect r = CellAt(sheet, cell);
    if (!r.isEmpty() && client.contains(r))
        return QString();
    return QStringLiteral("cell %1,%2 at %3,%4 %5 x %6 of a window %7 x %8")
        .arg(cell.x()).arg(cell.y()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        .arg(client.width()).arg(client.height());
}

} // namespace

// The circuit wizard's sheet typed into as a spreadsheet: a cell clicked, a value typed, Return.
// The next value cell becomes current and shows whole, and the sheet stays where it was, so the
// cell just clicked is still under the same pixels and the next click lands where the user aims.
TEST_F(RoadTextsFit, ReturnInTheCircuitWizardGoesToTheNextCellWithoutMovingTheSheet)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = AddModuleWithoutCircuits();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    const struct {
        const char* box;
        const char* label;
        const char* value;
    } typed[] = {
        {"Terminal Unit", "Flow", "300"},
        {"Terminal Unit", "Dp", "5"},
        {"Circuit pipe", "Length", "10"},
    };
    int walked = 0;
    InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 if (!ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                     return;
                 const std::vector<TSpread*> grids = Grids(wizard);
                 ASSERT_FALSE(grids.empty());
                 TSpread* sheet = grids.front();
                 for (const auto& cell : typed) {
                     SCOPED_TRACE(cell.label);
                     const QPoint at = ValueOfLabel(sheet, QString::fromUtf8(cell.box), QString::fromUtf8(cell.label));
                     ASSERT_FALSE(at.isNull()) << DescribeGrid(sheet).toStdString();
                     ClickCell(sheet, at.x(), at.y());
                     const QRect clicked = CellAt(sheet, at);
                     Type(QString::fromUtf8(cell.value));
                     Press(Qt::Key_Return);
                     Settle();
                     EXPECT_EQ(CellAt(sheet, at).top(), clicked.top()) << "the sheet moved under the pointer";
                     EXPECT_NE(ActiveCell(sheet), at) << "Return stayed in the cell";
                     EXPECT_EQ(CellNotShown(sheet, ActiveCell(sheet)).toStdString(), std::string());
                 }
                 // Return on through every value cell until it comes back to the first: none
                 // needs the sheet to move.
                 const QPoint first = ActiveCell(sheet);
                 for (int step = 0; step < 40; ++step) {
                     const QPoint from = ActiveCell(sheet);
                     const QRect before = CellAt(sheet, from);
                     Press(Qt::Key_Return);
                     Settle();
                     ++walked;
                     EXPECT_EQ(CellAt(sheet, from).top(), before.top()) << "Return from cell " << from.x() << "," << from.y() << " moved the sheet";
                     EXPECT_EQ(CellNotShown(sheet, ActiveCell(sheet)).toStdString(), std::string());
                     if (ActiveCell(sheet) == first || ActiveCell(sheet) == from)
                         break;
                 }
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    EXPECT_GE(walked, 3);
}

// Opened again, the wizard keeps the size it had: its circuit sheet still fits its columns to
// the window it shows them in, with no bar to drag sideways.
TEST_F(RoadTextsFit, TheCircuitWizardOpenedAgainAtItsRememberedSizeShowsItsSheetWithoutASidewaysBar)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        bool looked = false;
        InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")}); },
                 [&](QWidget* wizard) {
                     if (!ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                         return;
                     const std::vector<TSpread*> grids = Grids(wizard);
                     ASSERT_FALSE(grids.empty());
                     TSpread* sheet = grids.front();
                     looked = true;
                     QRect last;
                     ASSERT_TRUE(SSGetCellRect(sheet, SSGetMaxCols(sheet), 1, &last));
                     EXPECT_FALSE(SSIsHorizontalScrollBarVisible(sheet))
                         << "the columns reach " << last.right() << " in a window " << sheet->viewport()->width() << " wide";
                     EXPECT_LE(last.right(), sheet->viewport()->width());
                     ClickButton(wizard, QStringLiteral("Cancel"));
                 });
        EXPECT_TRUE(looked);
        tree = ProjectTree();
    }
}

namespace {

// The texts of the grid that do not lie whole inside its window (less its bars), as it shows
// them now.
QStringList TextsNotShown(TSpread* grid)
{
    QStringList hidden;
    QRect client;
    SSGetClientRect(grid, &client);
    for (int row = 1; row <= SSGetMaxRows(grid); ++row)
        for (int col = 1; col <= SSGetMaxCols(grid); ++col) {
            const QString text = CellText(grid, col, row);
            QRect cell;
            if (!text.isEmpty() && SSGetCellRect(grid, col, row, &cell) && !client.contains(cell))
                hidden << QStringLiteral("'%1' at %2,%3 %4 x %5 of a window %6 x %7")
                              .arg(text).arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())
                              .arg(client.width()).arg(client.height());
        }
    return hidden;
}

} // namespace

// The wizard's first page offers the schemes: at the default window size each scheme of the
// network's first level shows with its name, none below the page's edge to scroll to.
TEST_F(RoadTextsFit, TheCircuitWizardShowsEverySchemeWithItsNameWithoutScrolling)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Hydronic circuit calculation")));
    Settle();
    QTreeWidget* tree = ProjectTree();
    QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    ASSERT_NE(network, nullptr);
    int names = 0;
    InWizard([&] { ChooseInTreeMenu(tree, network, {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 const std::vector<TSpread*> grids = Grids(wizard);
                 ASSERT_FALSE(grids.empty());
                 TSpread* sheet = grids.front();
                 for (int row = 1; row <= SSGetMaxRows(sheet); ++row)
                     for (int col = 1; col <= SSGetMaxCols(sheet); ++col)
                         names += CellText(sheet, col, row).isEmpty() ? 0 : 1;
                 EXPECT_EQ(Lines(TextsNotShown(sheet)).toStdString(), std::string());
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    EXPECT_GT(names, 5) << "the schemes of two rows";
}

TEST_F(RoadTextsFit, TheStartPageFitsItsViewsWidthAtTheDefaultSize)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    std::vector<CRViewStartPage*> pages = Visible<CRViewStartPage>(Frame());
    ASSERT_EQ(pages.size(), 1u);
    CRViewStartPage* page = pages.front();
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible())
        << "the page " << page->widget()->width() << " wide in a view " << page->viewport()->width() << " wide";
    EXPECT_LE(page->widget()->width(), page->viewport()->width());
    EXPECT_EQ(CutOnStartPage(page).toStdString(), std::string());
}

namespace {

// How far the title band's text keeps from the band's left and right ends, read from the shown
// pixels: the band is the first coloured rows of the view, its text whatever differs from it.
std::pair<int, int> TitleBandTextGaps(CRViewHMCalc* view)
{
    const QImage shot = view->viewport()->grab().toImage();
    const QColor white(Qt::white);
    const int probe = 8;
    int top = 0;
    while (top < view->GetGridTop() && shot.pixelColor(probe, top) == white)
        ++top;
    const QColor band = shot.pixelColor(probe, top);
    int bottom = top;
    while (bottom < view->GetGridTop() && shot.pixelColor(probe, bottom) == band)
        ++bottom;
    int bandLeft = probe, bandRight = probe;
    while (bandLeft > 0 && shot.pixelColor(bandLeft - 1, top) == band)
        --bandLeft;
    while (bandRight + 1 < shot.width() && shot.pixelColor(bandRight + 1, top) == band)
        ++bandRight;
    int first = shot.width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = bandLeft; x <= bandRight; ++x)
            if (shot.pixelColor(x, y) != band) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last < 0)
        return {-1, -1};
    return {first - bandLeft, bandRight - last};
}

} // namespace

TEST_F(RoadTextsFit, TheNetworkViewCentresALongModuleNameWholeInItsTitleBand)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = AddModuleWithoutCircuits();
    ASSERT_FALSE(module.isEmpty());
    const QString name = QStringLiteral("Boiler house, south wing, basement");
    QTreeWidget* tree = ProjectTree();
    InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Rename")}); },
             [&](QWidget* dialog) {
                 std::vector<QLineEdit*> edits = Visible<QLineEdit>(dialog);
                 ASSERT_FALSE(edits.empty()) << Describe(dialog).toStdString();
                 edits.front()->selectAll();
                 QTest::keyClicks(edits.front(), name);
                 ClickButton(dialog, QStringLiteral("OK"));
             });
    Settle();
    tree = ProjectTree();
    ASSERT_NE(FindTreeItem(tree, name), nullptr) << "the module was not renamed";
    ClickTreeItem(tree, FindTreeItem(tree, name));
    Settle();
    std::vector<CRViewHMCalc*> views = Visible<CRViewHMCalc>(Frame());
    ASSERT_EQ(views.size(), 1u);
    const auto [left, right] = TitleBandTextGaps(views.front());
    ASSERT_GE(left, 0) << "no title text in the band";
    // Centred and whole: as much room on its right as on its left.
    EXPECT_GT(right, 2) << "the title runs to the band's right end, " << left << " px from its left";
    EXPECT_LE(std::abs(left - right), 8) << left << " px on the left, " << right << " on the right";
}

TEST_F(RoadTextsFit, TheNetworkListShowsEveryColumnWholeOrScrollsToIt)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_FALSE(AddModuleWithoutCircuits().isEmpty());
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, QStringLiteral("Hydraulic Network")));
    Settle();
    std::vector<CRViewHMSumm*> views = Visible<CRViewHMSumm>(Frame());
    ASSERT_EQ(views.size(), 1u) << DescribeViewGrids().toStdString();
    CReportSheet* sheet = views.front()->Sheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    // The sheet keeps its least width and scrolls: the last column, scrolled to as the user
    // scrolls, is whole inside what the sheet shows.
    QRect client;
    ASSERT_TRUE(SSGetClientRect(sheet, &client));
    for (int col = 2; col <= 6; ++col) {
        const QRect cell = CellRect(sheet, col, 5);
        EXPECT_TRUE(client.contains(cell)) << "column " << col << " at " << cell.left() << "-" << cell.right() << " of "
                                           << client.left() << "-" << client.right() << " shown";
    }
    EXPECT_EQ(CutTextsOf({sheet}), std::string());
}

TEST_F(RoadTextsFit, TheDirectSelectionShowsEveryCategoryNameWhole)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    QString cut;
    auto direct = OnNextModal([&](QWidget* dialog) {
        const std::vector<QTreeWidget*> trees = Visible<QTreeWidget>(dialog);
        ASSERT_GE(trees.size(), 2u) << Describe(dialog).toStdString();
        QTreeWidget* categories = trees[0];
        // Each category opened to its last level, as "*" opens a branch.
        for (int i = 0; i < categories->topLevelItemCount(); ++i) {
            ClickTreeItem(categories, categories->topLevelItem(i));
            QTest::keyClick(categories, Qt::Key_Asterisk);
            Settle();
        }
        cut = Lines(widgetfit::CutTreeItems(categories));
        // The wider tree keeps the dialog on the screen.
        EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " " << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height() << " on " << dialog->screen()->availableGeometry().width() << " x " << dialog->screen()->availableGeometry().height();
        ClickButton(dialog, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Direct")));
    ASSERT_TRUE(direct->Done());
    EXPECT_EQ(cut.toStdString(), std::string());
}

namespace {

// Every row of a description list whose text runs past its column or the list's viewport: the
// list draws " " + text from the column's left edge, the last column to the row's end, bold
// cells bold; a last column that wraps needs each word inside and its lines inside the row.
// The list is never scrolled sideways (the info list is disabled), so the viewport's right edge
// is the room.
QStringList CutDescriptionRows(CExtListCtrl* list, const QString& name)
{
    QStringList cut;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        for (int column = 0; column < list->columnCount(); ++column) {
            const QString text = list->topLevelItem(row)->text(column);
            if (text.isEmpty() || list->isColumnHidden(column))
                continue;
            QFont font = list->font();
            if (list->IsCellBold(row, column))
                font.setWeight(QFont::Bold);
            const QFontMetrics fm(font);
            const int left = list->header()->sectionViewportPosition(column);
            const bool last = column + 1 == list->columnCount();
            const int room = last ? list->viewport()->width() - left : list->columnWidth(column);
            const QString line = QStringLiteral("%1 row %2 '%3'").arg(name).arg(row).arg(text);
            if (last && list->IsLastColumnWrapped()) {
                int widestWord = 0;
                for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
                    widestWord = std::max(widestWord, fm.horizontalAdvance(word));
                const int blank = fm.horizontalAdvance(QLatin1Char(' '));
                const int lines = fm.boundingRect(QRect(0, 0, room - blank, 1 << 20), Qt::TextWordWrap, text).height();
                const int height = list->visualItemRect(list->topLevelItem(row)).height();
                if (blank + widestWord > room || lines > height)
                    cut << line + QStringLiteral(" needs %1 x %2 of %3 x %4").arg(blank + widestWord).arg(lines).arg(room).arg(height);
                continue;
            }
            const int needed = fm.horizontalAdvance(QLatin1Char(' ') + text);
            if (needed > room || left + needed > list->viewport()->width())
                cut << line + QStringLiteral(" needs %1 of %2").arg(needed).arg(room);
        }
    return cut;
}

} // namespace

TEST_F(RoadTextsFit, TheDirectSelectionShowsEveryArticleAndItsDescriptionsWhole)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    QStringList cut;
    int families = 0, described = 0;
    auto direct = OnNextModal([&](QWidget* dialog) {
        const std::vector<QTreeWidget*> trees = Visible<QTreeWidget>(dialog);
        ASSERT_GE(trees.size(), 2u) << Describe(dialog).toStdString();
        QTreeWidget* categories = trees[0];
        QTreeWidget* articles = nullptr;
        std::vector<CExtListCtrl*> lists;
        for (QTreeWidget* t : trees)
            if (auto* list = qobject_cast<CExtListCtrl*>(t))
                lists.push_back(list);
        ASSERT_EQ(lists.size(), 2u);
        for (QTreeWidget* t : trees)
            if (t != categories && !qobject_cast<CExtListCtrl*>(t))
                articles = t;
        ASSERT_TRUE(articles);
        CExtListCtrl* info = lists[0]->isEnabled() ? lists[1] : lists[0];
        CExtListCtrl* selection = info == lists[0] ? lists[1] : lists[0];
        for (int i = 0; i < categories->topLevelItemCount(); ++i) {
            ClickTreeItem(categories, categories->topLevelItem(i));
            QTest::keyClick(categories, Qt::Key_Asterisk);
        }
        std::vector<QTreeWidgetItem*> leaves;
        for (QTreeWidgetItemIterator it(categories); *it; ++it)
            if ((*it)->childCount() == 0)
                leaves.push_back(*it);
        for (QTreeWidgetItem* family : leaves) {
            ClickTreeItem(categories, family);
            if (articles->topLevelItemCount() == 0)
                continue;
            ++families;
            const QString where = family->text(0);
            // Each product checked in turn shows its rows and its accessories' in the selection.
            for (int i = 0; i < articles->topLevelItemCount(); ++i) {
                ClickTreeItem(articles, articles->topLevelItem(i));
                for (const QString& line : CutDescriptionRows(selection, QStringLiteral("selection")))
                    cut << where + QStringLiteral(": ") + line;
            }
            for (int i = 0; i < articles->topLevelItemCount(); ++i)
                articles->topLevelItem(i)->setExpanded(true);
            articles->expandAll();
            Settle();
            for (const QString& line : widgetfit::CutTreeItems(articles))
                cut << where + QStringLiteral(": ") + line;
            // The caret walked down every article with the arrow key shows its rows below.
            ClickTreeItem(articles, articles->topLevelItem(0));
            for (QTreeWidgetItem* last = nullptr; articles->currentItem() != last;) {
                last = articles->currentItem();
                described += info->topLevelItemCount() > 0;
                for (const QString& line : CutDescriptionRows(info, QStringLiteral("info")))
                    cut << where + QStringLiteral(": ") + line;
                // The info list cannot be scrolled: its last row shows.
                if (const int rows = info->topLevelItemCount(); rows > 0) {
                    const QRect lastRow = info->visualItemRect(info->topLevelItem(rows - 1));
                    if (lastRow.bottom() >= info->viewport()->height())
                        cut << where + QStringLiteral(": info rows down to %1 of %2").arg(lastRow.bottom()).arg(info->viewport()->height());
                }
                QTest::keyClick(articles, Qt::Key_Down);
                Settle();
            }
        }
        EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
            << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height() << " on "
            << dialog->screen()->availableGeometry().width() << " x " << dialog->screen()->availableGeometry().height();
        ClickButton(dialog, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Direct")));
    ASSERT_TRUE(direct->Done());
    EXPECT_GT(families, 10);
    EXPECT_GT(described, 50);
    cut.removeDuplicates();
    EXPECT_EQ(Lines(cut).toStdString(), std::string());
}

namespace {

// The sheet widens its columns to their values: the first shown column of the rows from
// firstRow whose value ends in an ellipsis when cut is made narrower than that value. False when
// there is none.
bool NarrowAColumnUnderItsValue(TSpread* sheet, int firstRow)
{
    for (int row = firstRow; row <= SSGetMaxRows(sheet); ++row)
        for (int col = 1; col <= SSGetMaxCols(sheet); ++col) {
            CGridCellType type;
            const QString text = CellText(sheet, col, row);
            if (SSIsColHidden(sheet, col) || text.size() < 6 || !SSGetCellType(sheet, col, row, &type)
                || !(type.Style & SS_STYLE_ELLIPSIS) || CellRect(sheet, col, row).width() <= 0)
                continue;
            SSSetColWidthInPixels(sheet, col, sheet->fontMetrics().horizontalAdvance(text.left(3)));
            Settle();
            return true;
        }
    return false;
}

} // namespace

TEST_F(RoadTextsFit, ACircuitRowsCutTextShowsWholeInTheTipOverItsCell)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Circuits")));
    Settle();
    auto* sheet = dynamic_cast<CSheetHMCalc*>(ViewGridShowing(module));
    ASSERT_NE(sheet, nullptr) << DescribeViewGrids().toStdString();
    ASSERT_TRUE(NarrowAColumnUnderItsValue(sheet, CSheetHMCalc::kFirstModuleRow)) << DescribeGrid(sheet).toStdString();
    // The cut cells of the circuit rows the sheet shows, each rested on with the mouse.
    std::vector<QPoint> cutCells;
    const QRect shown = sheet->viewport()->rect();
    for (int row = CSheetHMCalc::kFirstModuleRow; row <= SSGetMaxRows(sheet); ++row)
        for (int col = 1; col < SSGetMaxCols(sheet); ++col)
            if (sheet->IsCellTextCut(col, row) && shown.contains(CellRect(sheet, col, row)))
                cutCells.emplace_back(col, row);
    ASSERT_FALSE(cutCells.empty()) << "no circuit row shows a cut text: " << DescribeGrid(sheet).toStdString();
    for (const QPoint& at : cutCells) {
        const QString whole = sheet->GetCellText(at.x(), at.y());
        SCOPED_TRACE(whole.toStdString());
        const STipShown tip = RestOnCell(sheet, at.x(), at.y());
        ASSERT_TRUE(tip.shown) << "no tip over the cut cell " << at.x() << "," << at.y();
        EXPECT_EQ(tip.text.toStdString(), whole.toStdString());
        EXPECT_TRUE(tip.whole) << "the tip cuts its text";
        EXPECT_TRUE(tip.inside) << "the tip leaves the screen";
    }
}

TEST_F(RoadTextsFit, TheBatchGridTakesTheViewAreaWithNoBandOfTheViewAboveIt)
{
    OpenAtDefaultSize(Frame());
    TSpread* batch = PasteBalancingValveBatch(QStringLiteral("Riser north\t\t450\r\nRiser south\t\t1800\r\n"));
    ASSERT_NE(batch, nullptr);
    CToolsDockablePane* tools = Frame()->GetToolsPane();
    ASSERT_TRUE(tools->isVisible());
    // The pane stretches over the whole view area: no strip of the right-hand view stays shown
    // between the ribbon and the pane.
    QWidget* views = Frame()->centralWidget();
    const int shownOfViews =
        views->isVisible() ? widgetfit::ShownPart(views, Frame()).intersected(Frame()->rect()).height() : 0;
    EXPECT_LE(shownOfViews, 0) << "the view shows " << shownOfViews << " px above the batch grid";
    const int ribbonBottom = Frame()->menuWidget()->mapTo(Frame(), QPoint(0, Frame()->menuWidget()->height())).y();
    const int paneTop = tools->mapTo(Frame(), QPoint(0, 0)).y();
    const int separator = Frame()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, Frame());
    EXPECT_LE(paneTop - ribbonBottom, separator) << "the pane starts " << paneTop - ribbonBottom << " px below the ribbon";
    // And the grid's rows go down to the pane's tabs.
    const int gridBottom = batch->mapTo(Frame(), QPoint(0, batch->height())).y();
    const int tabsTop = tools->GetToolTabs()->tabBar()->mapTo(Frame(), QPoint(0, 0)).y();
    EXPECT_GE(gridBottom, tabsTop - 4) << "the grid ends " << tabsTop - gridBottom << " px above the tabs";
}

namespace {

// Each value text of the shown sheet that does not fit its column on the screen, a line each.
QString CutValuesOf(TSpread* sheet)
{
    int measured = 0;
    const QString cut = Lines(textfit::CutTexts(sheet, 0, &measured));
    return measured > 0 ? cut : QStringLiteral("no text shown");
}

// The shown windows of the program that reach past the screen's free area.
QString WindowsPastTheScreen()
{
    QStringList past;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip)
            continue;
        const QRect room = w->screen()->availableGeometry();
        if (!room.contains(w->frameGeometry()))
            past << QStringLiteral("'%1' at %2,%3 %4 x %5").arg(w->windowTitle()).arg(w->frameGeometry().x())
                        .arg(w->frameGeometry().y()).arg(w->frameGeometry().width()).arg(w->frameGeometry().height());
    }
    return Lines(past);
}

// What of the grid lies past the right edge of the view holding it with no bar to scroll to
// it: the grid's own window past the view's, or its last shown column past its cells' area.
QString PastItsViewsEdge(TSpread* grid)
{
    QStringList past;
    QWidget* view = nullptr;
    QAbstractScrollArea* area = nullptr;
    for (QWidget* p = grid->parentWidget(); p && !view; p = p->parentWidget())
        if ((area = qobject_cast<QAbstractScrollArea*>(p)))
            view = area->viewport();
    // A view that scrolls sideways reaches the whole grid.
    if (view && area->horizontalScrollBar()->isVisible())
        view = nullptr;
    if (view) {
        const int right = grid->mapTo(view, QPoint(grid->width(), 0)).x();
        if (right > view->width())
            past << QStringLiteral("the grid reaches %1 of a view %2 wide").arg(right).arg(view->width());
    }
    // The cells where they are, the grid not scrolled to them.
    const auto rectOf = [grid](int col) {
        QRect r;
        return SSGetCellRect(grid, col, 1, &r) ? r : QRect();
    };
    QRect client;
    int last = SSGetMaxCols(grid);
    while (last > 0 && (SSIsColHidden(grid, last) || rectOf(last).width() <= 0))
        --last;
    if (last > 0 && SSGetClientRect(grid, &client) && !SSIsHorizontalScrollBarVisible(grid)) {
        const QRect cell = rectOf(last);
        const int shownRight = view ? std::min(client.right(), view->width() - 1 - grid->mapTo(view, QPoint(0, 0)).x())
                                    : client.right();
        if (cell.right() > shownRight)
            past << QStringLiteral("column %1 ends at %2 of %3 shown").arg(last).arg(cell.right()).arg(shownRight);
    }
    return Lines(past);
}

// A grid that scrolls sideways though what its shown columns' texts need fits what it shows of
// them: the columns are wider than their values and headers ask and push the last ones (and a
// band over them) past the view's edge. Empty when it does not scroll or its texts need the room.
QString ScrollsThoughItsTextsFit(TSpread* grid)
{
    if (!SSIsHorizontalScrollBarVisible(grid))
        return QString();
    QRect client;
    if (!SSGetClientRect(grid, &client))
        return QStringLiteral("no client rectangle");
    int needed = 0;
    for (int col = 0; col <= SSGetMaxCols(grid); ++col) {
        int pixels = 0;
        if (SSIsColHidden(grid, col) || !SSGetColWidthInPixels(grid, col, &pixels) || pixels <= 0)
            continue;
        const int text = GridColumnNeededWidth(grid->Sheet(), col, 1, SSGetMaxRows(grid));
        needed += col == 0 ? pixels : (text > 0 ? text + 1 : std::min(pixels, 8));
    }
    if (needed > client.width())
        return QString();
    return QStringLiteral("the grid scrolls sideways though its texts need %1 of the %2 shown").arg(needed).arg(client.width());
}

// The sheet's values whole and inside its view (and, with scrolls, no sideways scroll while its
// texts fit), each failure named by what the sheet is.
void ExpectWholeInItsView(TSpread* sheet, const char* what, bool scrolls)
{
    EXPECT_EQ(CutValuesOf(sheet).toStdString(), std::string()) << what;
    EXPECT_EQ(PastItsViewsEdge(sheet).toStdString(), std::string()) << what;
    if (scrolls)
        EXPECT_EQ(ScrollsThoughItsTextsFit(sheet).toStdString(), std::string()) << what;
}

// The sheet tabs of the grid a user cannot read whole: cut by the strip's end or under its scroll
// buttons, or the strip reaching past the grid's edge. Empty when every tab reads whole.
QString TabsNotWhole(TSpread* grid)
{
    QTabBar* tabs = grid->TabStrip();
    if (!tabs || !tabs->isVisible())
        return QString();
    QStringList cut;
    int left = 0;
    int right = tabs->width();
    for (QToolButton* b : tabs->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible()) {
            if (b->geometry().center().x() < tabs->width() / 2)
                left = std::max(left, b->geometry().right() + 1);
            else
                right = std::min(right, b->x());
        }
    if (const int end = tabs->mapTo(grid, QPoint(tabs->width(), 0)).x(); end > grid->width())
        cut << QStringLiteral("the strip reaches %1 of a grid %2 wide").arg(end).arg(grid->width());
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect r = tabs->tabRect(i);
        if (tabs->isTabVisible(i) && (r.left() < left || r.right() >= right))
            cut << QStringLiteral("the tab '%1' at %2 to %3 of %4 to %5 shown")
                       .arg(tabs->tabText(i)).arg(r.left()).arg(r.right()).arg(left).arg(right - 1);
    }
    return Lines(cut);
}

// The network sheets of the module that show the text, tab by tab: every value whole in its
// column, the sheet inside its view or scrolled to. The tabs walked; a failure below leastTabs.
void ExpectNetworkSheetsShowTheirValuesWhole(const QString& module, const QString& shownText, int leastTabs = 2)
{
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    Settle();
    int tabs = 0;
    for (const QString& tab : NetworkSheetTabs()) {
        if (!ClickTab(GetMainFrame(), tab))
            continue;
        Settle();
        SCOPED_TRACE(tab.toStdString());
        TSpread* sheet = ViewGridShowing(shownText);
        if (!sheet)
            continue; // a sheet the module has no rows for
        ++tabs;
        EXPECT_EQ(TabsNotWhole(sheet).toStdString(), std::string());
        EXPECT_EQ(CutValuesOf(sheet).toStdString(), std::string());
        EXPECT_EQ(PastItsViewsEdge(sheet).toStdString(), std::string());
    }
    EXPECT_GE(tabs, leastTabs) << DescribeViewGrids().toStdString();
}

// The instrument's sample plant downloaded into a new project through Communication › "Vantrix
// communication": the plant ticked, Download, every question answered, Close. False when the
// wizard did not run through.
bool DownloadSamplePlant(CVantrixEmulator& emulator, const QString& folder, const QString& catalogue)
{
    QProcess samples;
    samples.start(QStringLiteral(TARVELLO_DATA_DIR "/vantrix-samples"), {folder, QStringLiteral("--catalogue"), catalogue});
    if (!samples.waitForFinished(60000) || samples.exitCode() != 0 || !emulator.Start(folder)) {
        ADD_FAILURE() << "no emulated instrument: " << samples.readAllStandardError().toStdString();
        return false;
    }
    std::unique_ptr<CModalStep> projectQuestion, saveQuestion, pipesQuestion;
    bool downloaded = false;
    auto wizardStep = OnNextModal([&](QWidget* wizard) {
        QAbstractButton* download = FindButton(wizard, QStringLiteral("Download"));
        if (!download || !WaitFor([&] { return download->isEnabled(); }, 20000))
            return;
        QTreeWidget* plants = nullptr;
        WaitFor([&] {
            for (QTreeWidget* t : Visible<QTreeWidget>(wizard))
                if (!t->findItems(QStringLiteral("Plant North"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty())
                    plants = t;
            if (!plants && download->isVisible())
                Click(download);
            return plants != nullptr;
        }, 20000);
        if (!plants)
            return;
        QTreeWidgetItem* plant = plants->findItems(QStringLiteral("Plant North"), Qt::MatchExactly | Qt::MatchRecursive).first();
        plant->setCheckState(0, Qt::Checked);
        Settle();
        projectQuestion = OnNextModal([&](QWidget* box) {
            saveQuestion = OnNextModal([&](QWidget* save) {
                pipesQuestion = AnswerNext(QStringLiteral("OK"));
                ClickButton(save, QStringLiteral("No"));
            });
            ClickButton(box, QStringLiteral("OK"));
        });
        Click(qobject_cast<CDlgWizVantrix*>(wizard)->GetNextButton());
        downloaded = WaitFor([&] { return qobject_cast<CDlgWizVantrix*>(wizard)->GetCurrentIndex() == CDlgWizVantrix::kStartPanel; }, 30000);
        Settle();
        ClickButton(wizard, QStringLiteral("Close"));
    });
    if (!ClickRibbonTab(QStringLiteral("Communication")) || !ClickRibbonButton(QStringLiteral("Vantrix communication")))
        return false;
    return wizardStep->Done() && downloaded && projectQuestion && projectQuestion->Done() && pipesQuestion && pipesQuestion->Done();
}

// The school's plant, its modules named by long references, built in a new project (Ctrl+N, the
// changes until then discarded) and saved, then opened through Ctrl+O as a user opens a file.
// The network's item in the tree; null, with failures, when a step did not happen.
QTreeWidgetItem* OpenSchoolPlant(const std::function<CKelDatastruct*()>& openProject, const QString& path)
{
    if (!ActivateMainWindow())
        return nullptr;
    {
        auto discard = GetMainFrame()->isWindowModified() ? AnswerNext(QStringLiteral("No")) : nullptr;
        Press(Qt::Key_N, Qt::ControlModifier);
        if (discard && !discard->Done())
            return nullptr;
        Settle();
    }
    CKelDatastruct* project = openProject();
    project->GetpPrjParams()->SetFreezeHMCalc(false);
    const QString failed = school::Build(*project, school::Names::LongReferences);
    if (!failed.isEmpty()) {
        ADD_FAILURE() << "the school was not built: " << failed.toStdString();
        return nullptr;
    }
    project->SetHMCalcMode(true);
    if (!SaveProjectFile(*project, path)) {
        ADD_FAILURE() << "the school was not saved as " << path.toStdString();
        return nullptr;
    }
    std::unique_ptr<CModalStep> chosen;
    auto open = OnNextModal([&](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            QLineEdit* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            Click(name);
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, path);
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        chosen = ChooseFileNext(path);
        ClickButton(modal, QStringLiteral("No"));
    });
    if (!ActivateMainWindow())
        return nullptr;
    Press(Qt::Key_O, Qt::ControlModifier);
    if (!open->Done() || (chosen && !chosen->Done()))
        return nullptr;
    Settle();
    QTreeWidget* tree = ProjectTree();
    return OpenTreePath(tree, {Plain(tree->topLevelItem(0)->text(0)), QStringLiteral("Hydraulic Network")});
}

} // namespace

// Real data, walked once per screen: the network a user types into the wizard (circuit types,
// terminal units, pipe sizes), the school's plant opened from its file (every sheet of every
// module, their tabs, the network list and the overview), a product of every selection kind in
// its result view and the article list, and the plant downloaded from the instrument (its
// circuits' long references on every sheet, the Measurements sheet among them); every value
// shows whole in its column, and no window of the program reaches past the screen.
TEST_F(RoadTextsFit, RealNetworksAndADownloadedPlantShowEveryValueWholeInItsColumn)
{
    SCOPED_TRACE(ScreenName());
    OpenAtDefaultSize(Frame());
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Home")));
    Settle();
    const int ribbonHigh = Frame()->menuWidget()->height();
    {
        // The start page's entry opens its dialog in a pane as wide as the Select tab gives it.
        SCOPED_TRACE("the start page's Radiator valves");
        std::vector<CRViewStartPage*> pages = Visible<CRViewStartPage>(Frame());
        ASSERT_EQ(pages.size(), 1u);
        CRViewStartPage* page = pages.front();
        bool clicked = false;
        for (const StartPageItem& item : page->GetItems())
            if (!clicked && page->GetItemText(item) == QStringLiteral("Radiator valves")) {
                Click(page->widget(), page->GetTextRect(item).center());
                clicked = true;
            }
        ASSERT_TRUE(clicked) << "no Radiator valves on the start page";
        WaitFor([] { return HiddenInShownDialog().isEmpty(); }, 15000);
        EXPECT_EQ(HiddenInShownDialog().toStdString(), std::string()) << "the pane " << Frame()->GetLeftPane()->width() << " wide";
        EXPECT_EQ(WindowsPastTheScreen().toStdString(), std::string());
    }
    {
        // The direct selection keeps its place and size while its lists fill: a click aimed at
        // an item lands on it.
        SCOPED_TRACE("the direct selection");
        QStringList moved;
        auto direct = OnNextModal([&](QWidget* dialog) {
            Settle();
            const QRect shown = dialog->frameGeometry();
            const std::vector<QTreeWidget*> trees = Visible<QTreeWidget>(dialog);
            ASSERT_GE(trees.size(), 2u) << Describe(dialog).toStdString();
            QTreeWidget* categories = trees[0];
            QTreeWidget* products = trees[1];
            QTreeWidgetItem* sub = OpenTreePath(categories, {QStringLiteral("Balancing and control")});
            ASSERT_NE(sub, nullptr);
            for (int i = 0; i < sub->childCount(); ++i) {
                ClickTreeItem(categories, sub->child(i));
                QTest::keyClick(categories, Qt::Key_Asterisk);
                Settle();
                QTreeWidgetItem* family = sub->child(i);
                while (family->childCount() > 0)
                    family = family->child(0);
                ClickTreeItem(categories, family);
                if (products->topLevelItemCount() > 0)
                    ClickTreeItem(products, products->topLevelItem(0));
                Settle();
                const QRect now = dialog->frameGeometry();
                if (now != shown)
                    moved << QStringLiteral("'%1': %2 px at x %3, then %4 px at x %5")
                                 .arg(Plain(family->text(0))).arg(shown.width()).arg(shown.x()).arg(now.width()).arg(now.x());
            }
            EXPECT_EQ(WindowsPastTheScreen().toStdString(), std::string());
            ClickButton(dialog, QStringLiteral("Close"));
        });
        ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
        ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Direct")));
        ASSERT_TRUE(direct->Done());
        EXPECT_EQ(Lines(moved).toStdString(), std::string());
    }
    {
        // A new hub has eight stations: its two pictures and its sheets apart, the sheets'
        // values whole.
        SCOPED_TRACE("a hub of eight stations");
        ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
        ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Sorvane")));
        // "Select One" leaves the list at the first real choice: the list opened, one down, Return.
        auto* application = qobject_cast<QComboBox*>(LabelledField(Frame()->GetLeftPane(), QStringLiteral("Application")));
        ASSERT_NE(application, nullptr);
        Click(application);
        ASSERT_TRUE(WaitFor([application] { return application->view()->isVisible(); }, 10000));
        QTest::keyClick(application->view(), Qt::Key_Down);
        QTest::keyClick(application->view(), Qt::Key_Return);
        Settle();
        ASSERT_EQ(application->currentText(), QStringLiteral("Heating"));
        std::vector<CRViewSSelHub*> views = Visible<CRViewSSelHub>(Frame());
        ASSERT_EQ(views.size(), 1u);
        CRViewSSelHub* view = views.front();
        ASSERT_TRUE(WaitFor([&] { return !view->GetSchemePicture().isNull(); }, 10000));
        const struct {
            const char* name;
            QRect rect;
        } parts[] = {
            {"the hub picture", view->GetHubPictureRect()},
            {"the dimension drawing", view->GetSchemePictureRect()},
            {"the hub sheet", view->GetHubSheet()->geometry()},
            {"the station sheet", view->GetStationSheet()->geometry()},
        };
        QStringList covered;
        for (size_t i = 0; i < std::size(parts); ++i)
            for (size_t j = i + 1; j < std::size(parts); ++j)
                if (parts[i].rect.intersects(parts[j].rect))
                    covered << QStringLiteral("%1 over %2").arg(QLatin1String(parts[j].name), QLatin1String(parts[i].name));
        EXPECT_EQ(Lines(covered).toStdString(), std::string());
        for (TSpread* sheet : {static_cast<TSpread*>(view->GetHubSheet()), static_cast<TSpread*>(view->GetStationSheet())}) {
            EXPECT_EQ(CutValuesOf(sheet).toStdString(), std::string());
            EXPECT_EQ(PastItsViewsEdge(sheet).toStdString(), std::string());
        }

        // The stations' flows typed down their column, as a user types them: the view scrolled
        // by the wheel until the first station's Flow shows, that cell clicked, then a flow and
        // Down for each station. The cell typed into shows whole in the view each time.
        TSpread* stations = view->GetStationSheet();
        const QPoint flow = FindCell(stations, QStringLiteral("Flow"));
        ASSERT_FALSE(flow.isNull()) << DescribeGrid(stations).toStdString();
        const auto notShown = [&](int col, int row) {
            QRect cell;
            if (!SSGetCellRect(stations, col, row, &cell))
                return QStringLiteral("no cell %1,%2").arg(col).arg(row);
            const QRect inView(stations->viewport()->mapTo(view->viewport(), cell.topLeft()), cell.size());
            if (view->viewport()->rect().contains(inView))
                return QString();
            return QStringLiteral("station %1's cell at %2,%3 %4 x %5 of a view %6 x %7")
                .arg(row - CSSheetSorvane::kFirstDataRow + 1).arg(inView.x()).arg(inView.y()).arg(inView.width())
                .arg(inView.height()).arg(view->viewport()->width()).arg(view->viewport()->height());
        };
        const int first = CSSheetSorvane::kFirstDataRow;
        for (int turn = 0; turn < 60 && !notShown(flow.x(), first).isEmpty(); ++turn)
            TurnWheelOver(view->viewport(), 1);
        ASSERT_EQ(notShown(flow.x(), first).toStdString(), std::string()) << "the wheel did not bring the first station";
        // The closed Application list hands the keyboard back to the window.
        ASSERT_TRUE(ActivateMainWindow());
        ClickCell(stations, flow.x(), first);
        QStringList hidden;
        for (int station = 1; station <= 8; ++station) {
            int col = 0, row = 0;
            SSGetActiveCell(stations, &col, &row);
            EXPECT_EQ(QPoint(col, row), QPoint(flow.x(), first + station - 1)) << "station " << station;
            Type(QString::number(100 + 10 * station));
            Settle();
            if (const QString cut = notShown(col, row); !cut.isEmpty())
                hidden << cut;
            Press(Qt::Key_Down);
            Settle();
        }
        EXPECT_EQ(Lines(hidden).toStdString(), std::string()) << "typed into out of sight";
        EXPECT_EQ(CellText(stations, flow.x(), first + 7), QStringLiteral("180"));
        for (TSpread* sheet : {static_cast<TSpread*>(view->GetHubSheet()), stations})
            EXPECT_EQ(CutValuesOf(sheet).toStdString(), std::string()) << "with the flows typed";
    }
    // The network list of the project's modules and the overview at the tree's root: their values
    // whole and inside their views; with scrolls, neither scrolls sideways while its texts fit.
    const auto ExpectNetworkListAndOverviewWhole = [this](bool scrolls) {
        QTreeWidget* tree = ProjectTree();
        ClickTreeItem(tree, FindTreeItem(tree, QStringLiteral("Hydraulic Network")));
        Settle();
        std::vector<CRViewHMSumm*> lists = Visible<CRViewHMSumm>(Frame());
        ASSERT_EQ(lists.size(), 1u) << DescribeViewGrids().toStdString();
        ExpectWholeInItsView(lists.front()->Sheet(), "the network list", scrolls);
        ClickTreeItem(tree, tree->topLevelItem(0));
        Settle();
        std::vector<CRViewGen*> overviews = Visible<CRViewGen>(Frame());
        ASSERT_EQ(overviews.size(), 1u) << DescribeViewGrids().toStdString();
        ExpectWholeInItsView(overviews.front()->Sheet(), "the overview", scrolls);
    };
    {
        SCOPED_TRACE("the typed network");
        const QString module = BuildThreeCircuitNetwork();
        ASSERT_FALSE(module.isEmpty());
        ExpectNetworkSheetsShowTheirValuesWhole(module, module);
        EXPECT_EQ(WindowsPastTheScreen().toStdString(), std::string());
        // The network list of the project's modules, and the overview at the tree's root.
        ExpectNetworkListAndOverviewWhole(false);
    }
    {
        // The school: three modules, twelve circuits with long references (telling each other
        // apart at their ends), DN 20 and DN 25 pipes, an injection circuit with its loop.
        SCOPED_TRACE("the school's network");
        QTreeWidgetItem* network = OpenSchoolPlant([this] { return Project(); }, OutputPath(QStringLiteral("School.wbl")));
        ASSERT_NE(network, nullptr);
        QTreeWidget* tree = ProjectTree();
        const struct {
            QStringList path;
            const char* circuit;
        } modules[] = {
            {{QStringLiteral("East wing classrooms")}, "East wing classroom radiator circuit 1"},
            {{QStringLiteral("West wing and gymnasium")}, "West wing corridor radiator circuit 1"},
            {{QStringLiteral("West wing and gymnasium"), QStringLiteral("Gymnasium floor heating injection")},
             "Gymnasium floor heating loop"},
            {{QStringLiteral("Assembly hall ventilation")}, "Assembly hall air heater coil circuit 1"},
        };
        for (const auto& module : modules) {
            SCOPED_TRACE(module.path.join(QStringLiteral(" > ")).toStdString());
            ASSERT_TRUE(OpenTreePath(tree, QStringList{Plain(tree->topLevelItem(0)->text(0)), QStringLiteral("Hydraulic Network")} + module.path));
            ExpectNetworkSheetsShowTheirValuesWhole(module.path.last(), QString::fromUtf8(module.circuit));
        }
        EXPECT_EQ(WindowsPastTheScreen().toStdString(), std::string());
        ExpectNetworkListAndOverviewWhole(true);
    }
    {
        // A product of every kind selected as a user selects it: each result view, as it shows
        // the chosen product and the sheets that come with it, has its values whole in their
        // columns and its grids inside the view or scrolled to. The article list then lists
        // them all (a radiator set's thermostatic head among them) whole.
        int looked = 0;
        const auto expectResultsWhole = [&looked](const char* kind) {
            return [kind, &looked] {
                SCOPED_TRACE(kind);
                ++looked;
                const std::vector<TSpread*> grids = ShownViewGrids();
                ASSERT_FALSE(grids.empty()) << "no result view";
                for (size_t i = 0; i < grids.size(); ++i) {
                    EXPECT_EQ(CutValuesOf(grids[i]).toStdString(), std::string()) << "grid " << i;
                    EXPECT_EQ(PastItsViewsEdge(grids[i]).toStdString(), std::string()) << "grid " << i;
                }
            };
        };
        for (const auto& [kind, flow] : kFlowKinds) {
            SChosen chosen;
            EXPECT_TRUE(SelectForFlow(QString::fromUtf8(kind), QString::fromUtf8(flow), chosen, expectResultsWhole(kind))) << kind;
        }
        // With its pressure drop given, a balancing valve's view shows its settings too.
        SChosen valve, set, vessel;
        EXPECT_TRUE(SelectBalancingValve(valve, QStringLiteral("Riser A"), 2, expectResultsWhole("Manual balancing valves, 10 kPa")));
        EXPECT_TRUE(SelectRadiatorSet(set, expectResultsWhole("Radiator valves")));
        EXPECT_TRUE(SelectHeatingVessel(vessel, expectResultsWhole("Pressure maintenance")));
        EXPECT_EQ(looked, int(std::size(kFlowKinds)) + 3) << "result views looked at";
        SCOPED_TRACE("the article list");
        TSpread* articles = ShowArticleList();
        ASSERT_NE(articles, nullptr);
        EXPECT_EQ(CutValuesOf(articles).toStdString(), std::string());
        EXPECT_EQ(PastItsViewsEdge(articles).toStdString(), std::string());
        // And every kind's page of selected products, inside the view.
        const QStringList pages = ResultsPages();
        EXPECT_GE(pages.size(), int(std::size(kFlowKinds)) + 2) << pages.join(u',').toStdString();
        ExpectEveryPageWhole(pages);
    }
    {
        SCOPED_TRACE("the downloaded plant");
        CVantrixEmulator emulator;
        ASSERT_TRUE(DownloadSamplePlant(emulator, OutputPath(QStringLiteral("instrument")),
                                        Installation() + QStringLiteral("/DATA/KELDB.DB")));
        QTreeWidget* tree = ProjectTree();
        ASSERT_TRUE(OpenTreePath(tree, {QStringLiteral("Plant North"), QStringLiteral("Hydraulic Network"),
                                        QStringLiteral("Plant North Riser")}));
        // Its circuits have measurements and no pipes: the Measurements sheet lists them.
        ExpectNetworkSheetsShowTheirValuesWhole(QStringLiteral("Plant North Riser"), QStringLiteral("Plant North Circuit 1"), 1);
        EXPECT_EQ(WindowsPastTheScreen().toStdString(), std::string());
        emulator.Stop();
    }
    // The Select and Results tabs shown, the ribbon is back at its height on the Home tab.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Home")));
    Settle();
    EXPECT_EQ(Frame()->menuWidget()->height(), ribbonHigh) << "the ribbon on the Home tab";
}
