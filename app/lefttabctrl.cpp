#include "app/lefttabctrl.h"

#include "app/lefttabbase.h"
#include "app/lefttabinfo.h"
#include "app/mainframe.h"
#include "app/lefttabplaceholders.h"
#include "app/lefttabproject.h"
#include "app/lefttabselmanager.h"
#include "core/appservices.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "ui/imagelist.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QVBoxLayout>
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

// The tabs the first window does not show are made when first reached: the Results and Info
// tabs. Project shows; Select is cheap and every selection talks to it from the start.
constexpr bool MadeAtStart(int index) { return index < 2; }

// The notification a tab not made yet must hear: it is made before the notification goes on to
// the pages. The Info tab shows a product's documentation when asked.
bool MakesTab(int index, quint32 message) { return index == 3 && message == WM_USER_DISPLAYDOCUMENTATION; }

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
        const QIcon icon = icons.GetIcon(kTabs[i].icon);
        const QString caption = AppServices().LoadLocalizedString(kTabs[i].captionId);
        if (!MadeAtStart(i)) {
            // A page that the tab's dialog fills once it is made (MakeTab).
            auto* page = new QWidget(this);
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            addTab(page, icon, caption);
            continue;
        }
        CDlgLeftTabBase* dialog = NewTabDialog(i, this);
        if (!dialog) {
            if (i > 0)
                DestroyTabs();
            break;
        }
        if (i == 0)
            dialog->show();
        addTab(dialog, icon, caption);
        m_TabDialogs[i] = dialog;
    }
    ApplyTabBackColor();
    return true;
}

CDlgLeftTabBase* CDlgLTtabctrl::NewTabDialog(int index, QWidget* parent)
{
    const TabFactory& factory = TabFactories()[size_t(index)];
    CDlgLeftTabBase* dialog = factory ? factory(parent) : MakeOwnTab(index, parent);
    if (dialog)
        dialog->Create();
    return dialog;
}

CDlgLeftTabBase* CDlgLTtabctrl::MakeTab(int index)
{
    if (CDlgLeftTabBase* made = FindMadeTabDialog(index))
        return made;
    if (!m_bCreated || index < 0 || index >= count() || m_TabDialogs.count(index))
        return nullptr;
    // A tab that could not be made keeps its empty page; it is not tried again.
    m_TabDialogs[index] = nullptr;
    // The dialog fills the tab's page; the tab bar is not touched (its tabs and scrolling stay).
    QWidget* page = widget(index);
    CDlgLeftTabBase* dialog = NewTabDialog(index, page);
    if (!dialog)
        return nullptr;
    page->layout()->addWidget(dialog);
    dialog->show();
    m_TabDialogs[index] = dialog;
    dialog->SetBackColor(TabBackColor());
    // What the pages made earlier heard: the project.
    if (m_bHeardNewDocument)
        SendMessageToDescendants(dialog, WM_USER_NEWDOCUMENT, 0, 0);
    return dialog;
}

void CDlgLTtabctrl::ActivateTab(int index)
{
    if (!m_bCreated || index < 0 || index >= count())
        return;
    MakeTab(index);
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

QColor CDlgLTtabctrl::TabBackColor() const
{
    // A palette of its own counts; else the application's, which a new look has just set (the
    // control's copy follows it only when the change event has reached it).
    const QPalette source = testAttribute(Qt::WA_SetPalette) ? palette() : QApplication::palette(this);
    return source.color(QPalette::Dark);
}

void CDlgLTtabctrl::ApplyTabBackColor()
{
    const QColor shadow = TabBackColor();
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
    // The pages the later tabs' dialogs fill (or would have).
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
    m_iShownTab = -1;
}

CDlgLeftTabBase* CDlgLTtabctrl::GetTabDialog(int index) const
{
    // Made when first asked for: whoever asks is about to use it.
    return const_cast<CDlgLTtabctrl*>(this)->MakeTab(index);
}

CDlgLeftTabBase* CDlgLTtabctrl::FindMadeTabDialog(int index) const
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
    // Reached by a way that made nothing first (keys, the wheel): made now, before its events.
    MakeTab(index);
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
            if (mouse->button() == Qt::LeftButton && target >= 0 && tabBar()->isTabEnabled(target)) {
                // The tab's dialog is there before the tab shows it.
                MakeTab(target);
                RaiseChanging(target);
            }
        } else if (e->type() == QEvent::MouseButtonRelease && m_bChangingRaised && currentIndex() == m_iShownTab) {
            // The press switched nothing after all.
            m_bChangingRaised = false;
        }
    }
    return QTabWidget::eventFilter(watched, e);
}

bool CDlgLTtabctrl::event(QEvent* e)
{
    // The control hears a notification before its pages do: a page made after a project was
    // announced is told when it is made; a tab a notification is for is made first and hears it
    // with the others.
    if (CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_NEWDOCUMENT)
            m_bHeardNewDocument = true;
        for (int i = 0; i < count(); ++i)
            if (MakesTab(i, m->Message()))
                MakeTab(i);
    }
    return QTabWidget::event(e);
}
