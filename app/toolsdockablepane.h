#pragma once
// The bottom tools pane "Hydronic calculation output": a dock with three tool tabs (hydronic
// calculation output, batch selection, pressure-maintenance graphs) whose shape follows the
// left tab shown. It keeps one record per left-tab key: each left tab fills its record once,
// the pane stores its present state into the tab's record when the tab is left and applies the
// record of the tab that becomes active. Records live while the program runs; nothing is saved.
//
// Invariant: the object exists with the frame, its window only after Create (until then the
// records are kept and applied later); a record, once made, lives as long as the pane. The
// three tool tabs always exist (placeholder pages until their output windows land). GUI thread.

#include <QDockWidget>

#include <map>
#include <memory>

class QMainWindow;
class QTabWidget;

class CToolsDockablePane : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 318;
    static constexpr int kToolTabCount = 3;
    // Where the pane docks: alignment 0 the bottom, 1 the top.
    enum EAlignment : int { AlignBottom = 0, AlignTop = 1 };

    // The record of a left-tab key, in its field order.
    struct STabSettings {
        quint8 bShown = 0;
        int iAlignment = AlignBottom;
        int iAutoHide = 0;
        quint8 bTabState = 0;
        quint8 bPaneFlag = 0;
        quint8 bToolTabVisible[kToolTabCount] = {0, 0, 0};
        // Pixels, 0 for the height the pane's content needs; what the pane is given is kept
        // within the frame (FitHeight).
        int iHeight = 0;
        int iActivateTab = 0;
    };

    explicit CToolsDockablePane(QMainWindow* frame);
    ~CToolsDockablePane() override;

    // Makes the pane's window: the caption, id 318, a visible pane docked at the bottom of the
    // frame (dockable at the top or bottom only), as high as its content needs. False when made
    // already.
    bool Create(const QString& caption);
    bool HasWindow() const { return m_bCreated; }

    // The record of the key, made with its defaults on first asking.
    STabSettings* GetTabSettings(int key);
    // Null when the key has none.
    STabSettings* FindTabSettings(int key) const;
    // Gives the pane the record's alignment, auto-hide, tool-tab visibility, shown state and
    // height (only the record is kept before the window exists); false when the key has none.
    bool ApplyTabSettings(int key);
    // Writes the pane's present state (shown, alignment, tool-tab visibility, height) into the
    // key's record; false when the key has none.
    bool StoreTabSettings(int key);
    // The key applied last, -1 before the first.
    int GetCurrentKey() const { return m_iCurrentKey; }

    // Set by the frame around its own resizing: the pane then keeps its height.
    void SetFrameSizing(bool sizing) { m_bFrameSizing = sizing; }
    bool IsFrameSizing() const { return m_bFrameSizing; }
    // The frame becomes frameHeight pixels high: the pane's height is limited to fit it.
    void OnFrameSizing(int frameHeight);
    // The height a pane may take in a frame of that height: at most half of it, at least 100.
    static int FitHeight(int height, int frameHeight);

    bool IsAutoHide() const { return m_iAutoHide != 0; }
    QTabWidget* GetToolTabs() const { return m_pTabs; }
    // Whether the tool tab is shown (false outside 0..2).
    bool IsToolTabVisible(int index) const;

private:
    void ApplyHeight(int height);

    QMainWindow* m_pFrame;
    QTabWidget* m_pTabs;
    std::map<int, std::unique_ptr<STabSettings>> m_Settings;
    int m_iCurrentKey = -1;
    int m_iAutoHide = 0;
    bool m_bCreated = false;
    bool m_bFrameSizing = false;
};
