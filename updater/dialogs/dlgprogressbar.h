#pragma once
// Morvady's busy indicator for the search of an offline kit folder ("Searching...", a bar and
// Cancel): every step moves the bar on, fills it in 1000 steps, keeps it full up to step 2001
// and starts again at 0 (a cycle of 2002 steps), handles waiting events and answers whether
// Cancel was pressed. A class of its own, apart from the main program's progress dialog of
// that name. Object names: "1013" the bar, "2" Cancel. GUI thread only.

#include "updater/kelupdateapp.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace morvady {

class CDlgProgressBar : public QDialog, public IFolderSearchProgress {
    Q_OBJECT
public:
    CDlgProgressBar();

    // Modeless: shows the window and returns 1; otherwise runs it modally (IDOK or IDCANCEL).
    virtual int Show(bool modeless);
    // One step; true once Cancel was pressed.
    bool Step() override;

    bool m_bModeless = false;
    bool m_bCancel = false;
    int m_iMin = 0;
    int m_iMax = 1000;
    int m_iPos = 0;

protected:
    // Cancel, Escape and the close box only raise m_bCancel: the owner ends the dialog.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* m_pBar;
    QPushButton* m_pCancel;
};

} // namespace morvady
