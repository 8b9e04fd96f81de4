#pragma once
// A tree that tells its parent of the Enter key: every key press of Enter sends WM_NOTIFY with
// NM_ENTERKEY (ui/ctrlmessages.h) to the parent widget, once, before the tree's own handling.
// GUI thread only.

#include <QTreeWidget>

class CExtTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CExtTreeCtrl(QWidget* parent = nullptr);
    ~CExtTreeCtrl() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
