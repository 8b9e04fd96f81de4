#pragma once
// The modal "Add nominal conditions" dialog (template 366): the user types the supply, return
// and room temperature of a radiator nominal condition; OK finds the equal condition in
// "RADNOMCOND_TAB" of the user database, or adds a new one there (a generated ID, catalogue
// flag 0), and reports its ID.
//
// Invariant: Ts, Tr and Ti are SI (degC); an edit that is emptied keeps the value read last.
// The user database changes only when OK adds a condition. GUI thread only.

#include "ui/dialogext.h"

class CDataBase;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgAddNC : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 366;
    enum : int {
        IDC_EDIT_TS = 1507,
        IDC_EDIT_TR = 1526,
        IDC_EDIT_TI = 1504,
        IDC_STATIC_TS = 1509,
        IDC_STATIC_TR = 1528,
        IDC_STATIC_TI = 1506,
        IDC_STATIC_TSUNIT = 1548,
        IDC_STATIC_TRUNIT = 1549,
        IDC_STATIC_TIUNIT = 1551,
    };

    explicit CDlgAddNC(QWidget* parent = nullptr);
    ~CDlgAddNC() override;

    // Binds the process-wide user database and runs the dialog; the modal result.
    int Display();
    // The database the condition goes to (tests; Display binds the process-wide one).
    void SetUserDatabase(CDataBase* db) { m_pUserDB = db; }
    bool OnInitDialog() override;
    // After OK: the ID of the condition found or added; empty otherwise.
    const QString& GetNomCondID() const { return m_strNomCondID; }
    // Checks and finds or adds the condition; closes with OK when it has one.
    void OnOK();

    QLineEdit* GetpEdit(int id) const;
    QPushButton* GetpButtonOK() const { return m_pOK; }
    QPushButton* GetpButtonCancel() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Field {
        QLineEdit* edit;
        QLabel* label;
        double* value;
    };
    // The typed temperature into value: partial input silently kept, other bad input and a
    // number not above 0 (as typed) refused with 21468.
    void ReadTemperature(const Field& f);
    // 21468 with the edit's text selected and the focus in it.
    static void Refuse(int textId, QLineEdit* edit);
    // "%1 must be greater than %2." (22039) with the two labels.
    void RefuseOrder(const Field& greater, const Field& smaller);
    // The ID of the condition of the three temperatures, added when there is none; empty when
    // the user database has no "RADNOMCOND_TAB" or the object cannot be made.
    QString FindOrAddCondition() const;

    CDataBase* m_pUserDB = nullptr;
    double m_dTs = 0;
    double m_dTr = 0;
    double m_dTi = 0;
    QString m_strNomCondID;
    Field m_Ts;
    Field m_Tr;
    Field m_Ti;
    QLabel* m_pUnits[3];
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};
