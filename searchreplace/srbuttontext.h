#pragma once
// The text of a check box or radio button too long for its page: shown beside the button as a
// label that wraps, and a click on it acts on the button as a click on the button's own text
// would. GUI thread only.

#include <QLabel>

class QAbstractButton;
class QBoxLayout;

class CSRButtonText : public QLabel {
public:
    // The label of the button (which keeps no text of its own), a child of parent.
    CSRButtonText(QAbstractButton* button, QWidget* parent);
    // A row of the button, top-aligned, and its text taking the rest of the width.
    QBoxLayout* MakeRow();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QAbstractButton* m_pButton;
};
