#pragma once
// "Edit Header and Footer": the texts, fonts, colours, margins, alignments and logo flags of the
// printed page header and footer, with a separate first-page set when "First page different"
// is on, and a footer filled from the user's references (USER_REF of the user database).
//
// Invariant: every edit goes to a temporary page setup made in the project database for the
// dialog's life; OK copies it into the page setup given, Cancel drops it. The project's
// modified state is as it was unless OK carries a real change. Margins are stored in metres and
// shown in a unit of the diameter quantity (profile "Header"/"Unit", kept on OK and Cancel). OK
// acts only while the OK button has the focus (Enter in a field closes nothing). Texts keep
// CR LF line breaks. GUI thread only.

#include <QDialog>

#include <array>

class CDB_PageSetup;
class CDataBase;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class CDlgHeader : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 350 };
    enum ControlId : int {
        IDC_FIRSTDIFFERENT = 1248, IDC_FIRSTPAGE = 1244, IDC_OTHERPAGES = 1245, IDC_LOGO = 1246, IDC_HEADERFONT = 1249,
        IDC_HEADERLEFT = 1284, IDC_HEADERCENTER = 1285, IDC_HEADERRIGHT = 1286, IDC_TOPMARGIN = 1240, IDC_UNIT = 1241,
        IDC_HEADERTEXT = 1239, IDC_USERREF = 1254, IDC_FOOTERFONT = 1251, IDC_FOOTERLEFT = 1287, IDC_FOOTERCENTER = 1288,
        IDC_FOOTERRIGHT = 1290, IDC_BOTTOMMARGIN = 1243, IDC_FOOTERUNIT = 1057, IDC_FOOTERTEXT = 1242,
    };

    explicit CDlgHeader(QWidget* parent = nullptr);
    ~CDlgHeader() override;

    // Edits the page setup (of the project database) modally; the dialog's answer.
    int DoModalForPageSetup(CDB_PageSetup* pageSetup);
    // What DoModalForPageSetup shows, without running the dialog; false (nothing made) without
    // a page setup or project database.
    bool Prepare(CDB_PageSetup* pageSetup);

    // The footer composed from the USER_REF texts (0 name, 1 company, 2 address, 3 zip code,
    // 4 town, 5 country, 6 telephone, 7 fax, 8 e-mail), each part only when its text is there;
    // empty when all are empty.
    static QString FooterFromReferences(const QStringList& texts);

    QWidget* GetItem(int id) const;
    // The page setup being edited; null outside Prepare..close.
    CDB_PageSetup* GetTemporary() const { return m_pTemporary; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OnFirstDifferent();
    void ShowPageSet();
    void OnUnitChange();
    void OnMarginChanged(QLineEdit* edit);
    void OnMarginDone(QLineEdit* edit);
    void OnTextDone(QPlainTextEdit* edit);
    void OnFont(bool footer);
    void OnUserReferences();
    void UpdateTextColors();
    int HeaderIndex() const;
    QString FormatMargin(double metres) const;
    void Finish(bool ok);

    CDataBase* m_pProject = nullptr;
    CDB_PageSetup* m_pPageSetup = nullptr;
    CDB_PageSetup* m_pTemporary = nullptr;
    bool m_bWasChanged = false;
    bool m_bWasUnsaved = false;
    // The first-page set was in use once: it is never copied over again.
    bool m_bFirstPageSet = false;
    int m_iUnit = 0;

    QCheckBox* m_pFirstDifferent;
    QRadioButton* m_pFirstPage;
    QRadioButton* m_pOtherPages;
    QCheckBox* m_pLogo;
    QLabel* m_pLogoPicture;
    QToolButton* m_pHeaderFont;
    QButtonGroup* m_pHeaderAlign;
    QLineEdit* m_pTopMargin;
    QComboBox* m_pUnit;
    QPlainTextEdit* m_pHeaderText;
    QToolButton* m_pUserRef;
    QToolButton* m_pFooterFont;
    QButtonGroup* m_pFooterAlign;
    QLineEdit* m_pBottomMargin;
    QLabel* m_pFooterUnit;
    QPlainTextEdit* m_pFooterText;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    std::array<QToolButton*, 6> m_arAlign = {};
};
