#pragma once
// "Product documentation update": the language the program shows documentation in, and which
// languages' documentation (and, in the installation mode, the Vantrix instrument files) the
// updater keeps current. The choices go to the profile ("Language"/"Documentation",
// "Documentation"/<code>, "Vantrix"/"Maintain files"), where Morvady reads them too.
//
// Mode 0 (the ribbon's command) edits the documentation choices only; mode 1 (start-up with
// "DocInstall") also asks for the instrument files, preselects the languages delivered with this
// version, and can start Morvady at once to install documentation from the software share found
// beside the installation source.
//
// Invariant: nothing is written before OK, except that mode 1 first resets every language's
// flag to 0 and switches the instrument files on, as its opening does. GUI thread only.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgDocs : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 1856 };
    enum ControlId : int {
        IDC_LANGUAGECOMBO = 1203, IDC_DOCGROUP = 1040, IDC_LANGUAGETREE = 1045, IDC_VANTRIXGROUP = 1041,
        IDC_CHECKVANTRIX = 1025, IDC_CHECKINSTALL = 1046,
    };
    // Starts a companion program with its arguments; true when it started.
    using ProgramRunner = std::function<bool(const QString& program, const QStringList& arguments)>;

    explicit CDlgDocs(QWidget* parent = nullptr);

    // Sets the mode up (0 or 1) and runs the dialog modally; its answer.
    int Display(int mode);
    // The set-up of Display without running the dialog.
    void Init(int mode);
    // How Morvady is started (by default the application's RunProgram).
    void SetProgramRunner(ProgramRunner runner) { m_Runner = std::move(runner); }

    QWidget* GetItem(int id) const;
    QTreeWidget* GetTree() const { return m_pTree; }
    QComboBox* GetCombo() const { return m_pCombo; }
    bool IsShareFound() const { return m_bShareFound; }

    // The first folder below parent, depth first in listing order, whose name contains text
    // (case counting); links are not followed. Empty when there is none.
    static QString FindFolder(const QString& parent, const QString& text);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void FillLanguageCombo();
    void FillLanguageTree();
    void CheckSoftwareShare();
    void OnTreeClicked(QTreeWidgetItem* item, int column);

    int m_nMode = 1;
    bool m_bShareFound = false;
    bool m_bIndicatorToggled = false; // the click toggled the box itself
    QString m_strCurrentLanguage;
    QString m_strChosenLanguage;
    ProgramRunner m_Runner;
    QComboBox* m_pCombo;
    QGroupBox* m_pDocGroup;
    QTreeWidget* m_pTree;
    QGroupBox* m_pVantrixGroup;
    QCheckBox* m_pVantrix;
    QCheckBox* m_pInstall;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
