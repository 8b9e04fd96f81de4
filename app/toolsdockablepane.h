#pragma once
// The bottom tools pane "Hydronic calculation output": a dock with three tool tabs (hydronic
// calculation output, batch selection, pressure-maintenance graphs) whose shape follows the
// left tab shown. It keeps one record per left-tab key (0 Project, 2 Results, 3 Info, 5 to 15
// the selection kinds 0 to 10): each left tab fills its record once, the pane stores its state
// into the record of the tab being left and applies the record of the tab that becomes active.
// Records live while the program runs; nothing is saved.
//
// Auto-hide: the docked pane gives way to a strip on the frame's edge; pointing at the strip
// slides the pane out, and it slides back once the pointer has been off it for the auto-hide
// delay (one delay shared by every pane, as the last applied record set it).
//
// Invariant: the object exists with the frame, its window only after Create; records are
// applied and stored only once the pane is initialised (its first docking, in Create). A record,
// once made, lives as long as the pane. The three tool tabs always exist; their pages come from
// the factories registered when the pane was made (a placeholder page for a tab without one):
// the calculation output's with the pane, the others once the pane has its window and the tab
// is shown, or on the first asking.
// Rectangles are in frame client coordinates, heights in pixels. GUI thread only.

#include <QDockWidget>
#include <QRect>
#include <QSizePolicy>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QMainWindow;
class QTabWidget;
class QToolBar;
class QToolButton;

// Makes the page of a tool tab as a child of the tab control; the library above the shell that
// owns the page registers it before the main frame is made.
using ToolPageFactory = std::function<QWidget*(QWidget* parent)>;

class CToolsDockablePane : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 318;
    static constexpr int kToolTabCount = 3;
    static constexpr int kDefaultAutoHideDelay = 700;
    // Tool tabs.
    enum : int { TabHMCalc = 0, TabBatch = 1, TabPMGraphs = 2 };

    // The record of a left-tab key.
    struct STabSettings {
        bool bVisible = false;
        int iAutoHide = 0;
        int iGripper = 0;
        bool bMaximized = false;
        bool bContextMenu = false;
        bool bTabVisible[kToolTabCount] = {false, false, false};
        int iAutoHideDelay = kDefaultAutoHideDelay; // ms
        int iHeightRequest = 0;                     // px of content; 0 = none
    };

    explicit CToolsDockablePane(QMainWindow* frame);
    ~CToolsDockablePane() override;

    // Makes the pane's window: the caption, id 318, docked at the bottom of the frame (dockable
    // at the top or bottom only), as high as its content needs; then its first docking
    // initialises it and the record of the left tab shown is applied. False when made already.
    bool Create(const QString& caption);
    bool HasWindow() const { return m_bCreated; }
    bool IsInitialized() const { return m_bInitialized; }

    // The record of the key, made with its defaults on first asking.
    STabSettings* GetTabSettings(int key);
    // The record of the key with its height request cleared; null before the pane is
    // initialised or when the key has none.
    STabSettings* FindTabSettings(int key);
    // The record as it is, null when the key has none (no side effect).
    const STabSettings* PeekTabSettings(int key) const;
    // Writes the pane's state into the key's record; false (nothing written) before the pane is
    // initialised or when the key has none.
    bool SaveTabSettings(int key);
    // Gives the pane the key's record; false (nothing changed) before the pane is initialised or
    // when the key has none.
    bool RestoreTabSettings(int key);
    // The key applied last, -1 before the first.
    int GetCurrentKey() const { return m_iCurrentKey; }

    // Shows or hides the tool tab (made the current one when shown); exclusive hides the others.
    void ShowOutputTab(int tab, bool show, bool exclusive);
    bool IsToolTabVisible(int index) const;
    QTabWidget* GetToolTabs() const { return m_pTabs; }
    // The page of a tool tab (the output window, or its placeholder), made on the first asking;
    // null outside 0..2.
    QWidget* GetToolPage(int tab);
    // Whether the tab's page is made (no side effect).
    bool HasToolPage(int tab) const;

    // Stretches the pane over the view area (true) or puts it back in its stored rectangle.
    // Nothing while the frame has no view.
    void SetMaximized(bool maximized);
    // The maximised flag of the left pane's current tab.
    bool IsMaximized() const;
    // Gives the view the frame's height less the ribbon, status bar and divider, less the
    // stored pane height when the pane takes space; the stored width.
    void ResizeViewArea(bool paneTakesSpace);
    // Makes the pane high enough for content of h pixels below its tabs; the docked edge stays.
    // The new height is kept for the current key. Nothing before initialisation.
    void AdjustHeight(int h);

    // Set by the frame around its own resizing: the stored rectangle then keeps its size.
    void SetFrameSizing(bool sizing);
    bool IsFrameSizing() const;
    // The frame is being sized to newFrame (its side as the platform numbers it): only when it
    // grows taller, the pane takes the stored width and the height it fits.
    void OnFrameSizing(int side, const QRect& newFrame);
    // The stored rectangle of a left-pane tab index (empty when none).
    QRect GetStoredRect(int leftTab) const;

    // Auto-hide mode: the pane gives way to its strip.
    bool IsAutoHide() const { return m_bAutoHide; }
    void SetAutoHideMode(bool on);
    // The strip's pointer: the pane slides out, and back after the delay off it.
    void SlideOut();
    void SlideBack();
    bool IsSlidOut() const { return m_bSlidOut; }
    QToolBar* GetAutoHideStrip() const { return m_pStrip; }
    const QTimer& GetSlideBackTimer() const { return m_SlideBack; }
    // The delay every auto-hidden pane stays out, in ms.
    static int GetAutoHideDelay();
    static void SetAutoHideDelay(int ms);

    bool HasGripper() const;
    bool IsContextMenuAllowed() const { return m_bContextMenu; }
    // Whether the pane's menu may open at the point (pane coordinates): not over the client
    // area while the context-menu flag is clear.
    bool AllowsContextMenuAt(const QPoint& at) const;
    // The pane is shown: docked and not hidden, or in auto-hide mode.
    bool IsPaneShown() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void MakePage(int tab);
    // The pages of the shown tabs, once the pane has its window.
    void MakeShownPages();
    int LeftTabIndex() const;
    QRect RectInFrame() const;
    void OnAfterDock();
    void SetGripper(bool on);
    // The views' vertical policy while the pane is stretched over them: ignored (no least
    // height of theirs holds the pane back), or their own again.
    void YieldViewsHeight(QWidget* views, bool yield);
    void SetPaneShown(bool shown);
    void SizeHeight(int height);
    void SetDockFeatures(bool movable);

    QMainWindow* m_pFrame;
    QTabWidget* m_pTabs;
    ToolPageFactory m_arFactories[kToolTabCount];
    QWidget* m_arPages[kToolTabCount] = {};
    QToolBar* m_pStrip = nullptr;
    QToolButton* m_pStripButton = nullptr;
    QTimer m_SlideBack;
    std::map<int, QRect> m_Rects;
    std::map<int, bool> m_FrameSizing;
    std::map<int, int> m_Heights;
    std::map<int, bool> m_Maximized;
    // The views' own vertical policy, kept while they yield their height to the stretched pane.
    QSizePolicy::Policy m_ViewsVerticalPolicy = QSizePolicy::Preferred;
    std::map<int, std::unique_ptr<STabSettings>> m_Settings;
    int m_iCurrentKey = -1;
    int m_iLastFrameHeight = 0;
    bool m_bCreated = false;
    bool m_bInitialized = false;
    bool m_bContextMenu = true;
    bool m_bAutoHide = false;
    bool m_bShown = false;
    bool m_bSlidOut = false;
};

// The factory of a tool tab's page for panes made from now on (null: the placeholder); answers
// the factory it replaces. Nothing for a tab outside 0..2.
ToolPageFactory RegisterToolPage(int tab, ToolPageFactory factory);
