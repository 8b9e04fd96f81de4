#pragma once
// The left pane's tab control: four tabs at the bottom, each a left-tab dialog (Project,
// Select, Results, Info), with the icons of picture 601. It tells registered handlers when a
// tab is being left (event bit 1, "changing") and when one was activated (bit 2): "changing"
// always comes first, before the pages switch, then "activated" with the new and the previous
// index.
//
// Invariant: the tab dialogs of the map are owned by the control: those of the Project and Select
// tabs are its pages, those of the Results and Info tabs, once made, fill their tabs' pages; a
// handler is called only for a tab index below the tab count. One control per program (the
// program-wide pointer). GUI thread only.

#include <QTabWidget>

#include <functional>
#include <map>

class CDlgLeftTabBase;

class CDlgLTtabctrl : public QTabWidget {
    Q_OBJECT
public:
    // Who hears the tab events, in this order: activated (new, previous), changing (the tab
    // being left).
    class INotificationHandler {
    public:
        virtual ~INotificationHandler() = default;
        virtual void OnTabActivated(int newIndex, int previousIndex) = 0;
        virtual void OnTabChanging(int index) = 0;
    };
    // The event bits of a registration.
    enum : int { EventChanging = 1, EventActivated = 2 };
    static constexpr int kTabCount = 4;
    static constexpr int kIconsPicture = 601;
    static constexpr int kControlId = 1;

    explicit CDlgLTtabctrl(QWidget* parent = nullptr);
    ~CDlgLTtabctrl() override;

    // Makes the four tabs in their order (the factories below). When the Project tab cannot be
    // made nothing more is made; when a later one cannot, every tab made is destroyed. Then the
    // tabs take the dialog background. Always true: the pane counts as made.
    bool OnCreate();
    // Makes the tab active (the events follow) and the current tab; nothing before OnCreate or
    // for an index that is no tab.
    void ActivateTab(int index);
    int GetCurrentTab() const { return m_iCurrentTab; }
    int GetPreviousTab() const { return m_iPreviousTab; }

    // For each of bits 1 and 2 in the mask: the handler of that tab and event (replacing one).
    void RegisterNotificationHandler(int tabIndex, INotificationHandler* handler, int mask);
    // Removes the first registration of the tab that names the handler.
    void UnregisterNotificationHandler(int tabIndex, INotificationHandler* handler);
    // The handler of the tab and event bit; null when none.
    INotificationHandler* GetNotificationHandler(int tabIndex, int event) const;

    // Every tab dialog takes the dark shadow of the tab frame as background.
    void ApplyTabBackColor();
    // Destroys every tab dialog, then removes all tabs.
    void DestroyTabs();
    // The dialog of the tab, made when it is not yet; null when none. The Results and Info tabs
    // are made when first reached (a click on the tab, ActivateTab, a key, this lookup, or a
    // notification for them), before the tab shows them or tells them an event; one made after a
    // project was announced is told of it when it is made.
    CDlgLeftTabBase* GetTabDialog(int index) const;
    // The dialog of the tab when it has been made; null otherwise (nothing is made).
    CDlgLeftTabBase* FindMadeTabDialog(int index) const;

    // The tab events as the tab control raises them; an index not below the tab count is
    // ignored.
    void OnChangeActiveTab(int index);
    void OnChangingActiveTab();

    // Makes the dialog of a tab (its parent given); null when it cannot be made. The frame's
    // own tabs are made unless a library registers another maker for its index (0 to 3).
    using TabFactory = std::function<CDlgLeftTabBase*(QWidget* parent)>;
    static void RegisterTabFactory(int index, TabFactory factory);

protected:
    bool event(QEvent* e) override;

private:
    // The tab's dialog made (by its factory) and created; null when it cannot be.
    CDlgLeftTabBase* NewTabDialog(int index, QWidget* parent);
    // Makes the tab's dialog in its page, which it fills; the dialog, null when it cannot be.
    CDlgLeftTabBase* MakeTab(int index);
    QColor TabBackColor() const;
    void OnCurrentChanged(int index);
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Raises "changing" once before a switch to another tab.
    void RaiseChanging(int target);

    int m_iCurrentTab = 0;
    int m_iPreviousTab = 0;
    // The tab shown when the last events were raised (the one a switch leaves).
    int m_iShownTab = -1;
    // "Changing" was raised for the switch under way.
    bool m_bChangingRaised = false;
    bool m_bCreated = false;
    bool m_bHeardNewDocument = false;
    std::map<int, std::map<int, INotificationHandler*>> m_Registrations;
    std::map<int, CDlgLeftTabBase*> m_TabDialogs;
};

// The left pane's tab control while it exists, else null.
CDlgLTtabctrl* GetDlgLTtabctrl();
