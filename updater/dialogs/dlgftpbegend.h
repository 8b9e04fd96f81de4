#pragma once
// The modal dialog that opens and closes an update run: a banner on the left, a white panel with
// a bold title and a read-only message, a row of buttons by mode. Widgets carry their control
// ids as object names ("1", "2", "4", "1000", "1001", "1008", "1011", "1342", "1343").
//
// Modes: 0 welcome with the repeat box (Yes/No), 1 welcome with "Offline" and Repair (Yes/No),
// 2 finish, 3 single confirmation, 4 close, 5 acknowledge (one button, IDCANCEL). Runs on the
// GUI thread only; the worker asks through IUpdateProgress.

#include "updater/updateprogress.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CDlgFtpBegEnd : public QDialog {
    Q_OBJECT
public:
    CDlgFtpBegEnd();
    ~CDlgFtpBegEnd() override;

    // Shows the dialog modally in the mode with the two texts; IDOK (Yes or Repair) or
    // IDCANCEL (the other button, Escape, the close box).
    int DoModal(int mode, int titleId, int textId);

    // The title (bold), the message, the mode's buttons and boxes; usable while open.
    void SetTitleText(int id);
    void SetMessageText(int id);
    void SetMode(int mode);

    int m_iMode = 0;
    int m_iTitleId = 0;
    int m_iTextId = 0;
    bool m_bOffline = false;  // the "Offline" box at its last click
    bool m_bRepair = false;   // Repair closed the dialog
    bool m_bRememberPosition = false; // keep the position in "DialogFTP"
    QString m_strProfileSection;
    bool m_bInitialised = false;
    QString m_strNote; // shown under the message after a blank line; set before DoModal

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void OnInitDialog();
    void OnRepeatClicked(bool checked);
    // The "Auto Update" value's key: the updater settings of the application being updated.
    static QString AutoUpdateKey();

    QFrame* m_pPanel;
    QLabel* m_pBanner;
    QLabel* m_pTitle;
    QPlainTextEdit* m_pMessage;
    QCheckBox* m_pRepeat;
    QCheckBox* m_pOffline;
    QPushButton* m_pYes;
    QPushButton* m_pNo;
    QPushButton* m_pRepair;
};
