#pragma once
// The Results tab of the left pane until its own dialog comes: a page that says what the tab
// will hold. It already gives the tools pane its record (key 2: the pane hidden).
// GUI thread only.

#include "app/lefttabbase.h"

class QLabel;

// The selected products' tab (index 2, template 320).
class CDlgLeftTabSelP : public CDlgLeftTabBase {
    Q_OBJECT
public:
    static constexpr int kToolsPaneKey = 2;
    explicit CDlgLeftTabSelP(QWidget* parent = nullptr);

    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
    // Shows the selected products (right view 9).
    void OnTabActivated(int newIndex, int previousIndex) override;
};

// A page's "<name>: not available yet" line.
QLabel* AddNotAvailableLine(QWidget* page, const QString& name);
