#pragma once
// The base of the left pane's tab dialogs. A tab hears the left pane's events: on activation
// it gives the tools pane its own record (filled on first use), when it is left it stores the
// tools pane's state back into that record. Every tab shows the logo at its bottom left,
// 6 pixels above the bottom edge, but never above the bottom of control 1002 plus 6.
//
// Invariant: the tools-pane record of the tab is touched only once the tab is initialised
// (InitToolsPaneSettings has marked it so). The dialog is a page of the tab control, never a
// window of its own. GUI thread only.

#include "app/lefttabctrl.h"
#include "ui/dialogext.h"

#include <QPixmap>
#include <QRect>

class CToolsDockablePane;

class QLabel;

class CDlgLeftTabBase : public CDialogExt, public CDlgLTtabctrl::INotificationHandler {
    Q_OBJECT
public:
    // The control the logo stays below; the logo label's own id.
    static constexpr int kLogoAnchorId = 1002;
    static constexpr int kLogoControlId = 0xFFFF;
    // Pixels between the logo and the bottom edge (and the anchor control).
    static constexpr int kLogoMargin = 6;
    static constexpr int kLogoLeft = 4;

    // tabIndex -1 for a tab made by the class factory.
    CDlgLeftTabBase(int tabIndex, int dialogId, QWidget* parent = nullptr);
    ~CDlgLeftTabBase() override;

    // Runs OnInitDialog once (the dialog "is made"); its answer, false on a later call.
    bool Create();
    // The dialog base's set-up, the logo of the screen, then the registration with the left
    // pane for both events under the tab index. True.
    bool OnInitDialog() override;

    // 1. The background colour, repainted at once.
    void SetBackColor(const QColor& colour) override;
    // 2. Fills the tab's tools-pane record and marks the tab initialised; nothing here.
    virtual void InitToolsPaneSettings() {}
    // 3. Initialises the tab when it is not yet; whether it is. A tab with a record writes its
    // key (the base writes nothing).
    virtual bool GetTabIndex(int& key);

    // The tools pane applies (activated) or stores (changing) the record of the tab's key;
    // nothing while the tab cannot be initialised or there is no frame or no key.
    void OnTabActivated(int newIndex, int previousIndex) override;
    void OnTabChanging(int index) override;

    // The logo's rectangle from 0, 0; 149 x 48 when no logo is loaded.
    QRect GetLogoRect() const;
    // The page above the logo's strip, (logo height x 1.5 + 6) px at 96 dots per inch scaled to
    // the screen's vertical resolution: where a tab's tree goes.
    QRect GetPageAboveLogo() const;
    // Where the logo goes in a client area of that size (PlaceLogo uses it).
    QPoint LogoPosition() const;
    // Makes the logo label when missing and moves it to its place, on top.
    void PlaceLogo();

    int GetTabNumber() const { return m_iTabIndex; }
    bool IsToolsPaneInitialized() const { return m_bToolsPaneInitialized; }
    const QPixmap& GetLogo() const { return m_Logo; }
    // Null until the first placing.
    QLabel* GetLogoLabel() const { return m_pLogoLabel; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The tab is initialised: its record exists.
    void SetToolsPaneInitialized(bool b) { m_bToolsPaneInitialized = b; }

private:
    // The tools pane and this tab's key in it, once the tab's record is set up; null before.
    CToolsDockablePane* ToolsPaneOfTab(int& key);

    int m_iTabIndex;
    QPixmap m_Logo;
    QLabel* m_pLogoLabel = nullptr;
    bool m_bToolsPaneInitialized = false;
    bool m_bCreated = false;
};
