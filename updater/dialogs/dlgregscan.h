#pragma once
// "Select application": lists every key under the maker's key "Software\Norvellia" that holds
// the updater settings "Tarvello\Morvady", as entries "Tarvello - <key>" in sorted order, the
// first selected. Without the maker key the list stays empty and there is no OK. Widgets carry
// their control ids as object names ("1", "2", "1002", "1004"). GUI thread only.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class CDlgRegScan : public QDialog {
    Q_OBJECT
public:
    CDlgRegScan();

    // IDOK or IDCANCEL.
    int DoModal();
    // The names of the selected entry: the part before its last "-" (trailing blanks cut) and
    // the part after it (trimmed); empty while nothing is selected.
    QString GetApplicationName() const { return m_strApplication; }
    QString GetKeyName() const { return m_strKeyName; }

    QString m_strApplication;
    QString m_strKeyName;

private:
    void OnInitDialog();
    void OnLbnSelchangeList();

    QLabel* m_pPrompt;
    QListWidget* m_pList;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
