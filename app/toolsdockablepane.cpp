/*
 * Runs a dock pane whose tool pages are made late and whose look is switched by records. Create
 * builds the window, the first docking fills the geometry maps and marks the pane initialised, and
 * from then on SaveTabSettings and RestoreTabSettings carry state between the pane and its
 * records. Restoring goes through the ordinary setters, with visibility ending in SetPaneShown and
 * height in SizeHeight. Stored rectangles and maximised flags belong to the left pane's tab index,
 * while records belong to a key. Auto-hide is driven by the strip button, a single-shot timer and
 * the event filter.
 */
#include "app/toolsdockablepane.h"

#include "app/lefttabbase.h"
#include "app/lefttabctrl.h"
#include "app/mainframe.h"
#include "core/appservices.h"
#include "platform/ui/winmessage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kIdsToolTabs[CToolsDockablePane::kToolTabCount] = {23509, 23877, 24415};
constexpr int kPaneMinHeight = 100;
// The left pane's tab indices the pane keeps rectangles for.
constexpr int kPaneLeftTabCount = 4;

int& SharedAutoHideDelay()
{
    static int delay = CToolsDockablePane::kDefaultAutoHideDelay;
    return delay;
}

// The array is a function-local static, so a registration made before the first pane finds it
// constructed. The index is not checked here: RegisterToolPage checks it and the constructor stays
// within the count.
ToolPageFactory& ToolPageFactoryOf(int tab)
{
    static ToolPageFactory factories[CToolsDockablePane::kToolTabCount];
    return factories[tab];
}

// A hidden bar still has a height, so its hidden state decides; a missing widget counts as 0.
int ShownHeightOf(const QWidget* w)
{
    return w && !w->isHidden() ? w->height() : 0;
}

} // namespace

CToolsDockablePane::CToolsDockablePane(QMainWindow* frame)
    : QDockWidget(frame), m_pFrame(frame), m_pTabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("ToolsPane"));
    m_pTabs->setTabPosition(QTabWidget::South);
    SetDlgCtrlID(m_pTabs, 1);
    for (int i = 0; i < kToolTabCount; ++i) {
        // An empty page until the tab's own is made (MakePage).
        m_pTabs->addTab(new QWidget(m_pTabs), AppServices().LoadLocalizedString(kIdsToolTabs[i]));
        m_arFactories[i] = ToolPageFactoryOf(i);
    }
    m_pTabs->setTabVisible(TabBatch, false);
    m_pTabs->setTabVisible(TabPMGraphs, false);
    // The calculation output is the project's message sink from the start: a project opened
    // before the pane has its window reports into it.
    MakePage(TabHMCalc);
    setWidget(m_pTabs);
    m_SlideBack.setSingleShot(true);
    connect(&m_SlideBack, &QTimer::timeout, this, &CToolsDockablePane::SlideBack);
    // The pane watches its own events to see the pointer enter and leave, which stops and restarts
    // the slide-back timer.
    installEventFilter(this);
    // No window until Create.
    hide();
}

CToolsDockablePane::~CToolsDockablePane() = default;

ToolPageFactory RegisterToolPage(int tab, ToolPageFactory factory)
{
    if (tab < 0 || tab >= CToolsDockablePane::kToolTabCount)
        return {};
    return std::exchange(ToolPageFactoryOf(tab), std::move(factory));
}

QWidget* CToolsDockablePane::GetToolPage(int tab)
{
    if (tab < 0 || tab >= kToolTabCount)
        return nullptr;
    MakePage(tab);
    return m_arPages[tab];
}

bool CToolsDockablePane::HasToolPage(int tab) const
{
    return tab >= 0 && tab < kToolTabCount && m_arPages[tab];
}

// Swaps the empty page of a tab for its real one, once; later calls return at once. The tab must
// lie within 0..2, which the callers ensure. A missing factory and one that returns null end the
// same way, in a page that holds just a label with the tab's title.
void CToolsDockablePane::MakePage(int tab)
{
    if (m_arPages[tab])
        return;
    QWidget* page = m_arFactories[tab] ? m_arFactories[tab](m_pTabs) : nullptr;
    if (!page) {
        page = new QWidget(m_pTabs);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(AppServices().LoadLocalizedString(kIdsToolTabs[tab]), page));
    }
    // Recorded before the tabs are rearranged, so a call for the same tab during the swap finds
    // the page and returns.
    m_arPages[tab] = page;
    // The page takes the empty one's place in the tabs' own stack, as one made with the pane;
    // the tab keeps its text and visibility, the tabs their current one.
    QWidget* empty = m_pTabs->widget(tab);
    const QString text = m_pTabs->tabText(tab);
    const bool visible = m_pTabs->isTabVisible(tab);
    const int current = m_pTabs->currentIndex();
    // removeTab does not delete the page and can move the current index, which is why the state is
    // saved above, put back below and the empty page deleted by hand.
    m_pTabs->removeTab(tab);
    m_pTabs->insertTab(tab, page, text);
    m_pTabs->setTabVisible(tab, visible);
    m_pTabs->setCurrentIndex(current);
    delete empty;
}

// Before Create this does nothing, so a tab made visible earlier gets its page when Create calls
// it.
void CToolsDockablePane::MakeShownPages()
{
    if (!m_bCreated)
        return;
    for (int i = 0; i < kToolTabCount; ++i)
        if (m_pTabs->isTabVisible(i))
            MakePage(i);
}

// The order of steps matters. m_bCreated must be set before MakeShownPages and SizeHeight, which
// do nothing without it, and OnAfterDock must run before RestoreTabSettings, which refuses until
// the pane is initialised.
bool CToolsDockablePane::Create(const QString& caption)
{
    if (m_bCreated || !m_pFrame)
        return false;
    setWindowTitle(caption);
    SetDlgCtrlID(this, kControlId);
    SetDockFeatures(true);
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    // The left pane keeps the frame's full height: the tools pane lies under (or over) the views.
    m_pFrame->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    m_pFrame->setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    m_pFrame->addDockWidget(Qt::BottomDockWidgetArea, this);

    m_pStrip = new QToolBar(m_pFrame);
    m_pStrip->setObjectName(QStringLiteral("ToolsPaneAutoHideStrip"));
    m_pStrip->setMovable(false);
    // The strip stands in for the hidden pane; the pane's own entry shows and hides it, so the
    // frame's menu does not list the strip (it has no title of its own).
    m_pStrip->toggleViewAction()->setVisible(false);
    m_pStripButton = new QToolButton(m_pStrip);
    m_pStripButton->setText(caption);
    // Lets eventFilter see the pointer come over the button, so that pointing slides the pane out
    // as a click does.
    m_pStripButton->installEventFilter(this);
    connect(m_pStripButton, &QToolButton::clicked, this, &CToolsDockablePane::SlideOut);
    m_pStrip->addWidget(m_pStripButton);
    m_pFrame->addToolBar(Qt::BottomToolBarArea, m_pStrip);
    m_pStrip->hide();

    m_bCreated = true;
    // The pages of the tabs shown take part in the height the pane needs.
    MakeShownPages();
    show();
    m_bShown = true;
    // The starting height that OnFrameSizing compares with to tell whether the frame grows.
    m_iLastFrameHeight = m_pFrame->height();
    // As high as its content needs (within half the frame), so the views above keep their room.
    SizeHeight(std::clamp(sizeHint().height(), kPaneMinHeight, std::max(kPaneMinHeight, m_pFrame->height() / 2)));
    OnAfterDock();
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnAfterDock(); });
    // The left tab shown already asked for its record before the pane could take it.
    int key = -1;
    const CDlgLTtabctrl* tabs = GetDlgLTtabctrl();
    CDlgLeftTabBase* tab = tabs ? tabs->GetTabDialog(tabs->GetCurrentTab()) : nullptr;
    if (tab && tab->GetTabIndex(key))
        RestoreTabSettings(key);
    return true;
}

// ---- Records --------------------------------------------------------------------------------

CToolsDockablePane::STabSettings* CToolsDockablePane::GetTabSettings(int key)
{
    // The lookup adds a null entry for a new key, filled just below. No other method inserts into
    // this map, so the others can use a found record without a null check.
    std::unique_ptr<STabSettings>& record = m_Settings[key];
    if (!record)
        record = std::make_unique<STabSettings>();
    return record.get();
}

CToolsDockablePane::STabSettings* CToolsDockablePane::FindTabSettings(int key)
{
    const auto it = m_Settings.find(key);
    if (!m_bInitialized || it == m_Settings.end())
        return nullptr;
    // A request left from earlier is dropped here, so the caller starts from none; PeekTabSettings
    // leaves it in place.
    it->second->iHeightRequest = 0;
    return it->second.get();
}

const CToolsDockablePane::STabSettings* CToolsDockablePane::PeekTabSettings(int key) const
{
    const auto it = m_Settings.find(key);
    return it == m_Settings.end() ? nullptr : it->second.get();
}

bool CToolsDockablePane::SaveTabSettings(int key)
{
    const auto it = m_Settings.find(key);
    if (!m_bInitialized || it == m_Settings.end())
        return false;
    STabSettings& record = *it->second;
    // The auto-hide delay is not written back: it is shared by the panes, and the record keeps the
    // value it was given.
    record.bVisible = IsPaneShown();
    record.iAutoHide = m_bAutoHide ? 1 : 0;
    record.iGripper = HasGripper() ? 1 : 0;
    for (int i = 0; i < kToolTabCount; ++i)
        record.bTabVisible[i] = m_pTabs->isTabVisible(i);
    record.bMaximized = IsMaximized();
    record.bContextMenu = m_bContextMenu;
    // Cleared so that a later restore does not size the pane again for content asked for earlier.
    record.iHeightRequest = 0;
    return true;
}

bool CToolsDockablePane::RestoreTabSettings(int key)
{
    const auto it = m_Settings.find(key);
    if (!m_bInitialized || it == m_Settings.end())
        return false;
    // A copy, because SetAutoHideMode writes into the current key's record, which from the next
    // line on is this one.
    const STabSettings record = *it->second;
    // Set before the setters run, since SetAutoHideMode and AdjustHeight file their results under
    // the current key.
    m_iCurrentKey = key;
    SetAutoHideDelay(record.iAutoHideDelay);
    // Maximising and the gripper come before auto-hide is entered and after it is left.
    if (record.iAutoHide) {
        SetMaximized(record.bMaximized);
        SetGripper(record.iGripper != 0);
    }
    // Called only on a real change, because SetAutoHideMode also stops the timer and forgets that
    // the pane is slid out.
    if (m_bAutoHide != (record.iAutoHide != 0))
        SetAutoHideMode(record.iAutoHide != 0);
    if (!record.iAutoHide) {
        SetMaximized(record.bMaximized);
        SetGripper(record.iGripper != 0);
    }
    // Each shown tab becomes the current one in turn, so the last visible tab wins and names the
    // pane: with 0 and 2 visible, 2 ends up current.
    for (int i = 0; i < kToolTabCount; ++i)
        ShowOutputTab(i, record.bTabVisible[i], false);
    SetPaneShown(record.bVisible);
    m_bContextMenu = record.bContextMenu;
    if (record.iHeightRequest)
        AdjustHeight(record.iHeightRequest);
    // An auto-hidden pane counts as shown but takes no room, so the view then gets the full
    // height.
    ResizeViewArea(record.bVisible && !record.iAutoHide);
    return true;
}

// ---- Tool tabs ------------------------------------------------------------------------------

void CToolsDockablePane::ShowOutputTab(int tab, bool show, bool exclusive)
{
    if (tab < 0 || tab >= kToolTabCount)
        return;
    m_pTabs->setTabVisible(tab, show);
    if (show) {
        // The tab is already visible at this point, which is what MakeShownPages goes by.
        MakeShownPages();
        m_pTabs->setCurrentIndex(tab);
    }
    // The others are hidden after the current tab is chosen, so hiding them does not move it. With
    // show false, exclusive leaves no tab visible.
    if (exclusive)
        for (int i = 0; i < kToolTabCount; ++i)
            if (i != tab)
                m_pTabs->setTabVisible(i, false);
    if (show) {
        setWindowTitle(m_pTabs->tabText(tab));
        if (m_pStripButton)
            m_pStripButton->setText(m_pTabs->tabText(tab));
    }
}

bool CToolsDockablePane::IsToolTabVisible(int index) const
{
    return index >= 0 && index < kToolTabCount && m_pTabs->isTabVisible(index);
}

// ---- Geometry -------------------------------------------------------------------------------

int CToolsDockablePane::LeftTabIndex() const
{
    // Without a left tab control, index 0 stands in, so the geometry maps still have an entry to
    // work with.
    const CDlgLTtabctrl* tabs = GetDlgLTtabctrl();
    return tabs ? tabs->GetCurrentTab() : 0;
}

QRect CToolsDockablePane::RectInFrame() const
{
    return m_pFrame ? QRect(mapTo(m_pFrame, QPoint(0, 0)), size()) : geometry();
}

QRect CToolsDockablePane::GetStoredRect(int leftTab) const
{
    const auto it = m_Rects.find(leftTab);
    return it == m_Rects.end() ? QRect() : it->second;
}

void CToolsDockablePane::OnAfterDock()
{
    const QRect r = RectInFrame();
    if (!m_bInitialized) {
        // Every left tab starts with the same rectangle and height, so each has something to
        // return to before it was ever shown.
        for (int i = 0; i < kPaneLeftTabCount; ++i) {
            m_Rects[i] = r;
            m_Heights[i] = r.height();
            m_FrameSizing[i] = false;
            m_Maximized[i] = false;
        }
        m_bInitialized = true;
        setMinimumSize(0, kPaneMinHeight);
    } else if (m_iCurrentKey >= 0) {
        // A key without a height yet yields 0, which SizeHeight ignores, so the pane keeps the
        // height the dock layout gave it.
        SizeHeight(m_Heights[m_iCurrentKey]);
    }
}

// Asks the frame's dock layout, which owns the pane's size, instead of resizing the widget. The
// height is a request: minimum sizes and neighbouring widgets can lead to another one.
void CToolsDockablePane::SizeHeight(int height)
{
    if (m_pFrame && m_bCreated && height > 0)
        m_pFrame->resizeDocks({this}, {height}, Qt::Vertical);
}

void CToolsDockablePane::SetDockFeatures(bool movable)
{
    // Floating, auto-hide and resizing allowed, or none of them while stretched.
    setFeatures(movable ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                        : QDockWidget::NoDockWidgetFeatures);
}

void CToolsDockablePane::SetMaximized(bool maximized)
{
    auto* frame = qobject_cast<CMainFrame*>(m_pFrame);
    QWidget* view = frame ? frame->GetActiveView() : nullptr;
    if (!view)
        return;
    const int index = LeftTabIndex();
    if (maximized) {
        // Stored only on the way in: a repeated call would record the stretched rectangle and lose
        // the height to return to. The flag is set before the pane grows because resizeEvent
        // stores no rectangle while it is set.
        if (!m_Maximized[index]) {
            m_Rects[index] = RectInFrame();
            m_Maximized[index] = true;
        }
        // The views give up their least height, or a band of the view would stay above the
        // stretched pane.
        YieldViewsHeight(frame->centralWidget(), true);
        // A pane 200 high under a view of 500 asks for 700.
        if (view->height() > 0)
            SizeHeight(height() + view->height());
        SetDockFeatures(false);
    } else {
        YieldViewsHeight(frame->centralWidget(), false);
        const QRect stored = GetStoredRect(index);
        if (!stored.isEmpty()) {
            // The flag is cleared after the sizing, so a resize handled during the call does not
            // overwrite the stored rectangle. For a tab that was not maximised, this simply brings
            // back its stored height.
            SizeHeight(stored.height());
            m_Maximized[index] = false;
        }
        SetDockFeatures(true);
    }
}

// The views' own policy is saved only when it is not yet Ignored, so a second yield cannot save
// Ignored as theirs. Calls that would change nothing return before the policy is set.
void CToolsDockablePane::YieldViewsHeight(QWidget* views, bool yield)
{
    if (!views)
        return;
    QSizePolicy policy = views->sizePolicy();
    if (yield && policy.verticalPolicy() != QSizePolicy::Ignored) {
        m_ViewsVerticalPolicy = policy.verticalPolicy();
        policy.setVerticalPolicy(QSizePolicy::Ignored);
    } else if (!yield && policy.verticalPolicy() == QSizePolicy::Ignored) {
        policy.setVerticalPolicy(m_ViewsVerticalPolicy);
    } else {
        return;
    }
    views->setSizePolicy(policy);
}

bool CToolsDockablePane::IsMaximized() const
{
    const auto it = m_Maximized.find(LeftTabIndex());
    return it != m_Maximized.end() && it->second;
}

void CToolsDockablePane::ResizeViewArea(bool paneTakesSpace)
{
    auto* frame = qobject_cast<CMainFrame*>(m_pFrame);
    QWidget* view = frame ? frame->GetActiveView() : nullptr;
    if (!view || !frame->menuWidget())
        return;
    const QRect stored = GetStoredRect(LeftTabIndex());
    const int divider = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    // With a frame of 1000, a ribbon of 150, a status bar of 25 and a divider of 5, 820 is left; a
    // stored pane height of 220 brings it to 600.
    int h = frame->height() - ShownHeightOf(frame->menuWidget()) - ShownHeightOf(frame->findChild<QStatusBar*>()) - divider;
    if (paneTakesSpace)
        h -= stored.height();
    view->resize(stored.width() > 0 ? stored.width() : view->width(), std::max(0, h));
}

void CToolsDockablePane::AdjustHeight(int h)
{
    if (!m_bInitialized)
        return;
    // The content below the tabs, the tab strip, the caption and the pane's frame; the dock
    // layout keeps the edge the pane is docked at.
    const int chrome = height() - m_pTabs->height();
    // The chrome is what the pane has outside its tab control. With a pane of 250 and tabs of 220
    // it is 30, so content of 180 and a tab bar of 24 give 234.
    const int newHeight = h + m_pTabs->tabBar()->height() + chrome;
    SizeHeight(newHeight);
    if (m_iCurrentKey >= 0)
        m_Heights[m_iCurrentKey] = newHeight;
}

void CToolsDockablePane::SetFrameSizing(bool sizing)
{
    m_FrameSizing[LeftTabIndex()] = sizing;
}

bool CToolsDockablePane::IsFrameSizing() const
{
    const auto it = m_FrameSizing.find(LeftTabIndex());
    return it != m_FrameSizing.end() && it->second;
}

void CToolsDockablePane::OnFrameSizing(int side, const QRect& newFrame)
{
    (void)side;
    const bool grows = newFrame.height() > m_iLastFrameHeight;
    // Updated even when the frame shrinks or the pane is not ready, so the next call compares with
    // the latest height.
    m_iLastFrameHeight = newFrame.height();
    if (!m_bInitialized || !grows || !m_pFrame)
        return;
    const int available = newFrame.height() - ShownHeightOf(m_pFrame->menuWidget()) - ShownHeightOf(m_pFrame->findChild<QStatusBar*>());
    const QRect stored = GetStoredRect(LeftTabIndex());
    // With 700 available and 220 stored, a normal pane gets 220 and a maximised one 700.
    SizeHeight(IsMaximized() ? available : std::min(available, stored.height()));
}

// Keeps the current left tab's rectangle in step with the pane as it is resized. Sizes taken while
// maximised, during the frame's own sizing or while hidden are skipped, since they are not ones to
// return to.
void CToolsDockablePane::resizeEvent(QResizeEvent* e)
{
    QDockWidget::resizeEvent(e);
    const int index = LeftTabIndex();
    if (m_bInitialized && !IsMaximized() && !IsFrameSizing() && !isHidden())
        m_Rects[index] = RectInFrame();
}

// ---- Auto-hide, gripper, menu ---------------------------------------------------------------

int CToolsDockablePane::GetAutoHideDelay()
{
    return SharedAutoHideDelay();
}

void CToolsDockablePane::SetAutoHideDelay(int ms)
{
    // Zero and negative delays fall back to the default of 700 ms.
    SharedAutoHideDelay() = ms > 0 ? ms : kDefaultAutoHideDelay;
}

void CToolsDockablePane::SetAutoHideMode(bool on)
{
    // Keeps the current key's record in step with the mode; before a key is applied there is
    // usually none to update.
    if (const auto it = m_Settings.find(m_iCurrentKey); it != m_Settings.end())
        it->second->iAutoHide = on ? 1 : 0;
    m_bAutoHide = on;
    m_bSlidOut = false;
    m_SlideBack.stop();
    // The shown state stays the same; applying it again under the new mode swaps the pane and its
    // strip.
    SetPaneShown(m_bShown);
}

// m_bShown holds what was asked for, apart from what is on screen: in auto-hide mode the strip
// stands for it, and the pane itself is visible only while slid out. Before Create only the flag
// is set, as the strip does not exist yet.
void CToolsDockablePane::SetPaneShown(bool shown)
{
    m_bShown = shown;
    if (!m_bCreated)
        return;
    if (m_bAutoHide) {
        m_pStrip->setVisible(shown);
        setVisible(shown && m_bSlidOut);
    } else {
        m_pStrip->hide();
        setVisible(shown);
    }
}

bool CToolsDockablePane::IsPaneShown() const
{
    return m_bCreated && m_bShown;
}

void CToolsDockablePane::SlideOut()
{
    if (!m_bAutoHide || !m_bShown)
        return;
    m_bSlidOut = true;
    show();
    raise();
    // Back after the delay unless the pointer comes over the pane.
    m_SlideBack.start(GetAutoHideDelay());
}

void CToolsDockablePane::SlideBack()
{
    m_SlideBack.stop();
    if (!m_bAutoHide || !m_bSlidOut)
        return;
    // m_bShown and the strip are left alone, so IsPaneShown stays true and the pane can slide out
    // again.
    m_bSlidOut = false;
    hide();
}

bool CToolsDockablePane::eventFilter(QObject* watched, QEvent* e)
{
    // Coming over the pane stops the countdown, and leaving it starts a full new delay. Both
    // matter only while the pane is slid out.
    if (watched == m_pStripButton && e->type() == QEvent::Enter)
        SlideOut();
    else if (watched == this && m_bSlidOut && e->type() == QEvent::Enter)
        m_SlideBack.stop();
    else if (watched == this && m_bSlidOut && e->type() == QEvent::Leave)
        m_SlideBack.start(GetAutoHideDelay());
    // The event is passed on, so the button and the pane still handle it in their usual way.
    return QDockWidget::eventFilter(watched, e);
}

void CToolsDockablePane::SetGripper(bool on)
{
    if (on == HasGripper())
        return;
    if (on) {
        // Fetched before the reset, after which the dock no longer refers to it. A null title bar
        // widget brings back the dock's own caption.
        QWidget* empty = titleBarWidget();
        setTitleBarWidget(nullptr);
        delete empty;
    } else {
        // An empty widget takes the place of the dock's own caption, which removes the area the
        // pane is dragged by.
        setTitleBarWidget(new QWidget(this));
    }
}

bool CToolsDockablePane::HasGripper() const
{
    return titleBarWidget() == nullptr;
}

bool CToolsDockablePane::AllowsContextMenuAt(const QPoint& at) const
{
    return m_bContextMenu || !m_pTabs->geometry().contains(at);
}

void CToolsDockablePane::contextMenuEvent(QContextMenuEvent* e)
{
    // Accepted even when no menu opens, so the event does not travel on to the frame and open its
    // menu there.
    e->accept();
    if (!AllowsContextMenuAt(e->pos()) || !m_pFrame)
        return;
    // createPopupMenu gives null when the frame has nothing to list. Otherwise the menu belongs to
    // the caller; exec returns once it is closed, so it can be deleted right after.
    if (QMenu* menu = m_pFrame->createPopupMenu()) {
        menu->exec(e->globalPos());
        delete menu;
    }
}
