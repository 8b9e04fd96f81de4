#pragma once
// The Info tab of the left pane (index 3, template 321): the product documentation. Until its
// documentation tree comes, a page that says so; it gives the tools pane its record (key 3:
// the pane hidden). GUI thread only.

#include "app/lefttabbase.h"

class CDlgLeftTabInfo : public CDlgLeftTabBase {
    Q_OBJECT
public:
    static constexpr int kToolsPaneKey = 3;
    explicit CDlgLeftTabInfo(QWidget* parent = nullptr);

    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
};
