#pragma once
// "Project Information" (CDlgRef): the project's references PROJECT_REF (name and reference,
// comments, the customer or contact person) and its copy of the designer's references USER_REF
// ("Selection by"), which a button fills from the user database. "User references"
// (CDlgUserRef): the designer's standing references, USER_REF of the user database.
//
// Invariant: only OK stores, text by text and only what changed exactly (case counts), so an
// unchanged dialog leaves both databases unmodified; OK acts only while the OK button has the
// focus (Enter in a field closes nothing). Missing records show empty fields and store nothing.
// GUI thread only.

#include <QDialog>

#include <vector>

class CDB_MultiString;
class CDataBase;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// One edited text of a record: its index and its edit (a line or, for long texts, a block).
struct SRefField {
    int index = 0;
    QWidget* edit = nullptr;
};

class CDlgRef : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 354, IDC_COPYUSERREF = 1254 };
    explicit CDlgRef(QWidget* parent = nullptr);

    // The edit of a text: of USER_REF (user true) or of PROJECT_REF.
    QWidget* GetEdit(bool user, int index) const;
    QPushButton* GetCopyButton() const { return m_pCopy; }
    QPushButton* GetOkButton() const { return m_pOk; }

    void accept() override;

private:
    void OnCopy();

    std::vector<SRefField> m_UserFields;
    std::vector<SRefField> m_ProjectFields;
    QPushButton* m_pCopy;
    QPushButton* m_pOk;
};

class CDlgUserRef : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 360 };
    explicit CDlgUserRef(QWidget* parent = nullptr);

    QWidget* GetEdit(int index) const;
    QPushButton* GetOkButton() const { return m_pOk; }

    void accept() override;

private:
    std::vector<SRefField> m_Fields;
    QPushButton* m_pOk;
};
