#pragma once
// The Select and Results tabs of the left pane until their own dialogs come: a page that says
// what the tab will hold. The Results tab already gives the tools pane its record (key 2: the
// pane hidden).
// GUI thread only.

#include "app/lefttabbase.h"

class QLabel;

// The selection manager's tab (index 1, template 311).
class CDlgLeftTabSelManager : public CDlgLeftTabBase {
    Q_OBJECT
public:
    explicit CDlgLeftTabSelManager(QWidget* parent = nullptr);
};

// The selected products' tab (index 2, template 320).
class CDlgLeftTabSelP : public CDlgLeftTabBase {
    Q_OBJECT
public:
    static constexpr int kToolsPaneKey = 2;
    explicit CDlgLeftTabSelP(QWidget* parent = nullptr);

    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
};

// A page's "<name>: not available yet" line.
QLabel* AddNotAvailableLine(QWidget* page, const QString& name);
