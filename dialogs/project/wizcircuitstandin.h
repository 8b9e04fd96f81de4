#pragma once
// A stand-in for the wizard manager and the two circuit panels until the wizard library brings
// them: a frame that steps through panels with Back, Next and Finish, and two placeholder panels
// that say what will be asked there. The circuit wizard's own frame (dlgwizcircuitframe.h) is
// built on it as it will be on the real manager.
//
// Invariant: exactly one panel is shown; Back is off on the first, Next off on the last. GUI
// thread only.

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

class CWizardPanelStandIn : public QWidget {
    Q_OBJECT
public:
    CWizardPanelStandIn(const QString& title, QWidget* parent = nullptr);
    // The control that had the focus last in the panel, null when none.
    QWidget* GetLastFocus() const { return m_pLastFocus; }
    void SetLastFocus(QWidget* w) { m_pLastFocus = w; }

private:
    QPointer<QWidget> m_pLastFocus;
};

class CWizardManagerStandIn : public QDialog {
    Q_OBJECT
public:
    explicit CWizardManagerStandIn(const QString& title, QWidget* parent = nullptr);

    void AddPanel(CWizardPanelStandIn* panel);
    // Shows the panel of the index (nothing outside) and calls OnPanelShown.
    void ShowPanel(int index);
    int GetActivePanel() const { return m_iActive; }
    CWizardPanelStandIn* GetPanel(int index) const;
    int GetPanelCount() const { return int(m_Panels.size()); }

    QPushButton* GetBackButton() const { return m_pBack; }
    QPushButton* GetNextButton() const { return m_pNext; }
    QPushButton* GetFinishButton() const { return m_pFinish; }
    QPushButton* GetPrintButton() const { return m_pPrint; }

protected:
    // After a panel was shown: the frame's own controls follow it.
    virtual void OnPanelShown(int index) { (void)index; }
    // The row beside the buttons, for the frame's own controls.
    QWidget* GetButtonRow() const { return m_pButtonRow; }

private:
    std::vector<CWizardPanelStandIn*> m_Panels;
    int m_iActive = -1;
    QStackedWidget* m_pStack;
    QWidget* m_pButtonRow;
    QPushButton* m_pPrint;
    QPushButton* m_pBack;
    QPushButton* m_pNext;
    QPushButton* m_pFinish;
};
