#pragma once
// "Tip of the Day": one tip of the program's tip table at a time (entries 1 to count - 1 in ID
// order; entry 0 is never shown), the next one on request, and whether the dialog opens at
// start-up. Profile section "Tip": "StartUp" (0 shows at start-up; written by Close only, the
// inverse of the box) and "CurrentTip" (the next tip's number, 1 by default; written when the
// dialog goes, shown or not). GUI thread only.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class CDlgTip : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 821, IDB_PICTURE = 2046 };
    enum ControlId : int { IDC_TIPSTRING = 1339, IDC_STARTUP = 1337, IDC_NEXTTIP = 1336 };

    explicit CDlgTip(QWidget* parent = nullptr);
    ~CDlgTip() override;

    // True when "StartUp" asks for the dialog at start-up.
    static bool IsShownAtStartup();

    // The next tip into the text; past the table the first again.
    void ShowNextTip();

    QWidget* GetItem(int id) const;
    QString GetTipText() const;
    int GetCurrentTip() const { return m_iCurrentTip; }

    void accept() override;

private:
    int m_iCurrentTip = 1;
    int m_iTipCount = 0;
    QLabel* m_pTip;
    QCheckBox* m_pStartUp;
    QPushButton* m_pNext;
    QPushButton* m_pClose;
};
