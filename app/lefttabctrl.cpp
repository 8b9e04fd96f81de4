#include "app/lefttabctrl.h"

#include "app/lefttabbase.h"
#include "app/lefttabinfo.h"
#include "app/lefttabplaceholders.h"
#include "app/lefttabproject.h"
#include "app/lefttabselmanager.h"
#include "core/appservices.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/imagelist.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QTabBar>

#include <algorithm>
#include <array>

namespace {

CDlgLTtabctrl* g_pLeftTabCtrl = nullptr;

// The four tabs share the pane's default width: the style's padding beside a tab's icon and
// text is narrowed, so that none hides behind scroll arrows.
class CLeftTabBarStyle : public QProxyStyle {
public:
    static constexpr int kTabHSpace = 8; // pixels, both sides together

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return std::min(kTabHSpace, QProxyStyle::pixelMetric(metric, option, widget));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

struct STabEntry {
    int captionId;
    int icon;
};
// Project 22003, Select 21449, Results 21446, Info 21447.
constexpr STabEntry kTabs[CDlgLTtabctrl::kTabCount] = {{22003, 0}, {21449, 1}, {21446, 2}, {21447, 3}};

std::array<CDlgLTtabctrl::TabFactory, CDlgLTtabctrl::kTabCount>& TabFactories()
{
    static std::array<CDlgLTtabctrl::TabFactory, CDlgLTtabctrl::kTabCount> factories;
    return factories;
}

CDlgLeftTabBase* MakeOwnTab(int index, QWidget* parent)
{
    switch (index) {
    case 0:
        return new CDlgLeftTabProject(parent);
    case 1:
        return new CDlgLeftTabSelManager(parent);
    case 2:
        return new CDlgLeftTabSelP(parent);
    case 3:
        return new CDlgLeftTabInfo(parent);
    default:
        return nullptr;
    }
}

} // namespace

CDlgLTtabctrl* GetDlgLTtabctrl() { return g_pLeftTabCtrl; }

void CDlgLTtabctrl::RegisterTabFactory(int index, TabFactory factory)
{
    if (index >= 0 && index < kTabCount)
        TabFactories()[size_t(index)] = std::move(factory);
}

CDlgLTtabctrl::CDlgLTtabctrl(QWidget* parent) : QTabWidget(parent)
{
    g_pLeftTabCtrl = this;
    SetDlgCtrlID(this, kControlId);
    setTabPosition(QTabWidget::South);
    setTabsClosable(false);
    setDocumentMode(false);
    connect(this, &QTabWidget::currentChanged, this, &CDlgLTtabctrl::OnCurrentChanged);
    // A click or key on the tab bar is seen before the bar switches, for "changing".
    tabBar()->installEventFilter(this);
    auto* style = new CLeftTabBarStyle;
    style->setParent(tabBar());
    tabBar()->setStyle(style);
}

CDlgLTtabctrl::~CDlgLTtabctrl()
{
    DestroyTabs();
    if (g_pLeftTabCtrl == this)
        g_pLeftTabCtrl = nullptr;
}

bool CDlgLTtabctrl::OnCreate()
{
    if (m_bCreated)
        return true;
    m_bCreated = true;
    CImageList icons;
    icons.Create(16, 16, CImageList::ILC_COLOR32, 4, 1);
    icons.Add(ProgramPicture(kIconsPicture).toImage());
    // The pages come in silently; the first activation is the frame's.
    const QSignalBlocker quiet(this);
    for (int i = 0; i < kTabCount; ++i) {
        const TabFactory& factory = TabFactories()[size_t(i)];
        CDlgLeftTabBase* dialog = factory ? factory(this) : MakeOwnTab(i, this);
        if (!dialog) {
            delete dialog;
            if (i > 0)
                DestroyTabs();
            break;
        }
        dialog->Create();
        if (i == 0)
            dialog->show();
        addTab(dialog, icons.GetIcon(kTabs[i].icon), AppServices().LoadLocalizedString(kTabs[i].captionId));
        m_TabDialogs[i] = dialog;
        if (i == kTabCount - 1)
            ApplyTabBackColor();
    }
    return true;
}

void CDlgLTtabctrl::ActivateTab(int index)
{
    if (!m_bCreated || index < 0 || index >= count())
        return;
    if (index != m_iShownTab) {
        RaiseChanging(index);
        if (currentIndex() != index)
            setCurrentIndex(index);
        else
            OnCurrentChanged(index);
    }
    m_iCurrentTab = index;
}

void CDlgLTtabctrl::RegisterNotificationHandler(int tabIndex, INotificationHandler* handler, int mask)
{
    for (int bit : {EventChanging, EventActivated})
        if (mask & bit)
            m_Registrations[tabIndex][bit] = handler;
}

void CDlgLTtabctrl::UnregisterNotificationHandler(int tabIndex, INotificationHandler* handler)
{
    const auto tab = m_Registrations.find(tabIndex);
    if (tab == m_Registrations.end())
        return;
    for (auto it = tab->second.begin(); it != tab->second.end(); ++it)
        if (it->second == handler) {
            tab->second.erase(it);
            return;
        }
}

CDlgLTtabctrl::INotificationHandler* CDlgLTtabctrl::GetNotificationHandler(int tabIndex, int event) const
{
    const auto tab = m_Registrations.find(tabIndex);
    if (tab == m_Registrations.end())
        return nullptr;
    const auto it = tab->second.find(event);
    return it == tab->second.end() ? nullptr : it->second;
}

void CDlgLTtabctrl::ApplyTabBackColor()
{
    // A palette of its own counts; else the application's, which a new look has just set (the
    // control's copy follows it only when the change event has reached it).
    const QPalette source = testAttribute(Qt::WA_SetPalette) ? palette() : QApplication::palette(this);
    const QColor shadow = source.color(QPalette::Dark);
    for (const auto& [index, dialog] : m_TabDialogs)
        if (dialog)
            dialog->SetBackColor(shadow);
}

void CDlgLTtabctrl::DestroyTabs()
{
    // Pages going away switch the control: nobody is to hear that.
    const QSignalBlocker quiet(this);
    std::map<int, CDlgLeftTabBase*> dialogs;
    dialogs.swap(m_TabDialogs);
    for (const auto& [index, dialog] : dialogs)
        delete dialog;
    clear();
    m_iShownTab = -1;
}

CDlgLeftTabBase* CDlgLTtabctrl::GetTabDialog(int index) const
{
    const auto it = m_TabDialogs.find(index);
    return it == m_TabDialogs.end() ? nullptr : it->second;
}

void CDlgLTtabctrl::OnChangeActiveTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_iCurrentTab = index;
    if (INotificationHandler* handler = GetNotificationHandler(m_iCurrentTab, EventActivated))
        handler->OnTabActivated(m_iCurrentTab, m_iPreviousTab);
}

void CDlgLTtabctrl::OnChangingActiveTab()
{
    m_iPreviousTab = m_iCurrentTab;
    // The tab control's active tab: the one being left (the switch has not happened).
    const int active = m_iShownTab >= 0 ? m_iShownTab : currentIndex();
    if (INotificationHandler* handler = GetNotificationHandler(m_iCurrentTab, EventChanging))
        handler->OnTabChanging(active);
}

void CDlgLTtabctrl::RaiseChanging(int target)
{
    if (m_bChangingRaised || m_iShownTab < 0 || target == m_iShownTab)
        return;
    m_bChangingRaised = true;
    OnChangingActiveTab();
}

void CDlgLTtabctrl::OnCurrentChanged(int index)
{
    if (index < 0)
        return;
    // A switch that came by another way (keyboard of the tab widget, wheel) is told "changing"
    // now, still before "activated".
    RaiseChanging(index);
    m_bChangingRaised = false;
    m_iShownTab = index;
    OnChangeActiveTab(index);
}

bool CDlgLTtabctrl::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == tabBar()) {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(e);
            const int target = tabBar()->tabAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && target >= 0 && tabBar()->isTabEnabled(target))
                RaiseChanging(target);
        } else if (e->type() == QEvent::MouseButtonRelease && m_bChangingRaised && currentIndex() == m_iShownTab) {
            // The press switched nothing after all.
            m_bChangingRaised = false;
        }
    }
    return QTabWidget::eventFilter(watched, e);
}
