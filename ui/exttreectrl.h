#pragma once
// A tree that tells its parent of the Enter key: every key press of Enter sends WM_NOTIFY with
// NM_ENTERKEY (ui/ctrlmessages.h) to the parent widget, once, before the tree's own handling.
// Its marks of items that open keep the colour of its texts, so that they show on its light base
// however light the texts of a dark dialog around it are. GUI thread only.

#include <QTreeWidget>

class CExtTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CExtTreeCtrl(QWidget* parent = nullptr);
    ~CExtTreeCtrl() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void KeepMarksReadable();
};
