#pragma once
// The module and valve dialog (template 364): shows the parent, position, reference,
// description and partner valve of a module or valve to insert or edit, keeps references that
// begin with '*' in step with the place (automatic names), and hands the values back; the
// caller creates or changes the module. It changes nothing in the project itself.
//
// Invariant: the getters answer for the last Display that returned 1; the parent is a module
// of the project's "PIPING_TAB" or null (the network root). The position is stored in the
// profile section "DialogCreateModule" only once the window is initialised. GUI thread only.

#include "app/dlgcreatemodule.h"
#include "ui/dialogext.h"

class CExtComboBox;
class CKordelRestrEdit;
class CKelDatastruct;
class CTable;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class CDlgCreateModuleHM : public CDialogExt, public CDlgCreateModule {
    Q_OBJECT
public:
    enum : int { IDD = 364 };
    enum : int {
        IDC_PICTURE = 1590,
        IDC_STATICPARENT = 1589,
        IDC_COMBOPARENT = 1588,
        IDC_STATICPOS = 1541,
        IDC_EDITPOS = 1543,
        IDC_SPINPOS = 1542,
        IDC_EDITNAME = 1540,
        IDC_EDITDESCRIPTION = 1620,
        IDC_CHECKPARTNER = 1547,
        IDC_STATICFLOW = 1369,
        IDC_EDITFLOW = 1038,
        IDC_STATICFLOWUNIT = 1594,
        IDC_STATICVALVE = 1360,
        IDC_EDITVALVE = 1546,
        IDC_BUTTONKV = 1545,
        IDC_BUTTONSELECT = 1544,
    };
    // The longest description, in UTF-16 units.
    static constexpr int kMaxDescriptionLength = 64;

    CDlgCreateModuleHM(QWidget* parent, INotification* notification);
    ~CDlgCreateModuleHM() override;

    // Builds the window for the set-up and runs it modally: 1 on OK, 0 on Cancel. The edit
    // modes take their values from setup.module.
    int Display(const SSetup& setup) override;
    // Builds the window for the set-up without running it (what Display shows; tests drive it).
    void Prepare(const SSetup& setup);

    QString GetName() const override { return m_strName; }
    QString GetDescription() const override { return m_strDescription; }
    int GetPosition() const override { return m_iPosition; }
    CDS_HydroMod* GetParent() const override { return m_pParent; }
    double GetFlow() const override { return m_dFlow; }
    int GetVDescrType() const override { return m_iVDescrType; }
    double GetKvCv() const override { return m_dKvCv; }
    double GetPresetting() const override { return m_dPresetting; }
    QString GetKordelValveID() const override { return m_strValveID; }
    bool IsNewKordelValve() const override { return m_bValveChanged; }
    // "REGVALV_TAB" after a product was chosen, empty after a Kv input.
    QString GetValveTable() const { return m_strValveTable; }

    // The window's parts, after Prepare.
    CExtComboBox* ParentList() const { return m_pParentList; }
    QSpinBox* PositionSpin() const { return m_pPosition; }
    CKordelRestrEdit* NameEdit() const { return m_pName; }
    QLineEdit* FlowEdit() const { return m_pFlow; }
    QLineEdit* ValveText() const { return m_pValveText; }
    QCheckBox* PartnerCheck() const { return m_pPartner; }
    QPushButton* SelectButton() const { return m_pSelect; }
    QPushButton* InputKvButton() const { return m_pInputKv; }

    // The reactions, as the controls run them.
    void OnSelChangeParent();
    void OnPositionChanged(int position);
    void OnCheckPartnerValve();
    void OnChangeDesignFlow();
    void OnSelectValve();
    void OnInputKv();
    void OnOK();
    // Recomputes a reference that begins with '*' for the parent and position held.
    void UpdateAutoName();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildWindow();
    void LayOut(QGridLayout* grid, QLabel* nameLabel, QLabel* descriptionLabel);
    void ConnectControls();
    void ApplySetup(const SSetup& setup);
    void FillParentList();
    void AddModulesOf(CTable* table);
    void ShowValveText();
    // The design flow of the edit: false (message 21468, text selected) when it is refused;
    // refuseZero also refuses 0 or less.
    bool ValidateDesignFlow(bool refuseZero);
    void RefuseFlow();
    QString KvText(double kvSI) const;

    INotification* m_pNotification; // not owned
    CKelDatastruct* m_pProject = nullptr;
    int m_iMode = CreateModule;
    CDS_HydroMod* m_pParent = nullptr;
    int m_iPosition = 0;
    int m_iMaxPosition = 0;
    QString m_strName;
    QString m_strDescription;
    double m_dFlow = 0.0;
    QString m_strValveID;
    QString m_strValveTable;
    int m_iVDescrType = -1;
    double m_dKvCv = 0.0;
    double m_dPresetting = 0.0;
    QString m_strKordelType;
    QString m_strKordelSize;
    bool m_bValveChanged = false;
    bool m_bSettingUp = false;

    QLabel* m_pPicture = nullptr;
    QLabel* m_pParentLabel = nullptr;
    CExtComboBox* m_pParentList = nullptr;
    QLabel* m_pPositionLabel = nullptr;
    QSpinBox* m_pPosition = nullptr;
    CKordelRestrEdit* m_pName = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
    QCheckBox* m_pPartner = nullptr;
    QLabel* m_pFlowLabel = nullptr;
    QLineEdit* m_pFlow = nullptr;
    QLabel* m_pFlowUnit = nullptr;
    QLabel* m_pValveLabel = nullptr;
    QLineEdit* m_pValveText = nullptr;
    QPushButton* m_pInputKv = nullptr;
    QPushButton* m_pSelect = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};
