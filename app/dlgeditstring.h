#pragma once
// A small modal dialog that edits one text: a title, a label above one edit, OK and Cancel.
// The caller's text is changed only by OK.

#include <QDialog>

class QLabel;
class QLineEdit;

class CDlgEditString : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEditString(QWidget* parent = nullptr);

    // Shows the dialog modally with the text in the edit (at most maxLength characters when
    // above 0); IDOK with the edited text in text, else IDCANCEL and text as it was.
    int Display(const QString& title, const QString& label, QString& text, int maxLength = 0);

    QLabel* GetLabel() const { return m_pLabel; }
    QLineEdit* GetEdit() const { return m_pEdit; }

private:
    QLabel* m_pLabel;
    QLineEdit* m_pEdit;
};
