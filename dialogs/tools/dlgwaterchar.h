#pragma once
// The modal "Fluid Characteristics …" dialog (template 332) over one fluid of the open project:
// the project fluid (PROJ_WC, flags 1) or the individual-selection fluid (PARAM_WC, flags 2).
// The user picks an additive family and an additive and types temperature, default DT and
// concentration; for a catalogue additive the freezing point, density, kinematic viscosity and
// specific heat follow from its characteristic (CDB_AdditCharacteristic); for "OTHER_ADDIT" the
// user types them. A fluid that would freeze is warned in red and OK is disabled.
//
// Invariant: the values are the dialog's own SI copies (degC, K, %, kg/m3, m2/s, J/(kg K)); the
// project changes only in OK, which writes the record's fields that differ, the temperature and
// DT defaults of the technical parameters, and sends 2817 (wParam the flags) to the main window
// and then to all its descendants. Escape and Cancel write nothing. GUI thread only.

#include "ui/dialogext.h"
#include "ui/extedit.h"

#include <QString>

class CDataBase;
class CDB_AdditCharacteristic;
class CExtComboBox;
class CMyToolTipCtrl;
class CTable;
class CXGroupBox;
class QCheckBox;
class QLabel;
class QPushButton;

class CDlgWaterChar : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 332;
    static constexpr unsigned kProjectFluid = 1;
    static constexpr unsigned kSelectionFluid = 2;
    // Status pictures.
    static constexpr int kLiquidPicture = 609;
    static constexpr int kFrozenPicture = 610;
    static constexpr int kNoDataPicture = 611;
    enum : int {
        IDC_EDIT_TEMP = 1110,
        IDC_EDIT_DT = 1042,
        IDC_COMBO_FAMILY = 1135,
        IDC_COMBO_ADDITIVE = 1137,
        IDC_CHECK_CP = 1200,
        IDC_EDIT_PCWEIGHT = 1125,
        IDC_BUTTON_RECOMMEND = 1347,
        IDC_STATIC_NOTICE = 1270,
        IDC_STATIC_STATUS = 1152,
        IDC_EDIT_DENSITY = 1121,
        IDC_EDIT_KINVISC = 1123,
        IDC_EDIT_CP = 1148,
        IDC_EDIT_FREEZING = 1127,
        IDC_STATIC_CPLABEL = 1151,
        IDC_STATIC_CPUNIT = 1154,
    };

    explicit CDlgWaterChar(QWidget* parent = nullptr);
    ~CDlgWaterChar() override;

    // Stores the caption (null: the default title) and the flags (any value but 1 counts as 2),
    // binds the global databases and runs the dialog; IDOK or IDCANCEL.
    int Display(const QString* caption, unsigned flags);
    // The same without running the dialog (tests and callers that show it themselves).
    void Prepare(const QString* caption, unsigned flags);
    bool OnInitDialog() override;

    // Freezing test, DT rule and the additive's properties at the values typed.
    void RefreshProperties();
    // With warning and an edit: the text in red, the edit framed red, OK disabled; else the
    // general notice (21650) in black and OK enabled.
    void ShowNotice(bool warning, CExtEdit* edit, int textId);

    void accept() override;

    unsigned GetFlags() const { return m_uFlags; }
    const QString& GetFamilyID() const { return m_FamilyID; }
    const QString& GetAdditiveID() const { return m_AdditiveID; }
    double GetTemp() const { return m_dTemp; }
    double GetDT() const { return m_dDT; }
    double GetPcWeight() const { return m_dPcWeight; }
    double GetDensity() const { return m_dDensity; }
    double GetKinVisc() const { return m_dKinVisc; }
    double GetSpecifHeat() const { return m_dSpecifHeat; }
    double GetFreezingPoint() const { return m_dFreezingPoint; }
    // The status picture on show (609, 610 or 611).
    int GetStatusPicture() const { return m_iStatusPicture; }
    int GetNoticeTextId() const { return m_iNoticeTextId; }
    QString GetNoticeText() const;
    bool IsNoticeRed() const { return m_bNoticeRed; }

    CExtEdit* GetTempEdit() const { return m_pTemp; }
    CExtEdit* GetDTEdit() const { return m_pDT; }
    CExtEdit* GetPcWeightEdit() const { return m_pPcWeight; }
    CExtEdit* GetDensityEdit() const { return m_pDensity; }
    CExtEdit* GetKinViscEdit() const { return m_pKinVisc; }
    CExtEdit* GetSpecifHeatEdit() const { return m_pSpecifHeat; }
    CExtEdit* GetFreezingEdit() const { return m_pFreezing; }
    CExtComboBox* GetFamilyCombo() const { return m_pFamily; }
    CExtComboBox* GetAdditiveCombo() const { return m_pAdditive; }
    QCheckBox* GetSpecifHeatCheck() const { return m_pCpKnown; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QPushButton* GetRecommendButton() const { return m_pRecommend; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ReadRecord();
    void SetUnitLabels();
    void ShowValue(CExtEdit* edit, double value, int digits = -1, int minDecimals = -1, bool removeZeros = true);
    void SetEditText(CExtEdit* edit, const QString& text);
    void ClearProperties();
    void SetStatusPicture(int number);
    void FillFamilyCombo(const QString& familyName);
    void FillAdditiveCombo(const QString& additiveName);
    void SetFamilyControls();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeAdditive();
    void OnEditChanged(CExtEdit* edit);
    void OnEditLeft(CExtEdit* edit);
    void OnCheckSpecifHeat();
    void OnRecommendations();
    bool IsOtherFluid() const;
    bool IsCooling() const { return m_iApplicationType == 2; }
    void WriteRecord();
    void WriteTechParams();

    CDataBase* m_pCatalogue = nullptr;
    CDataBase* m_pProject = nullptr;
    QString m_Caption;
    bool m_bCaption = false;
    unsigned m_uFlags = kSelectionFluid;
    QString m_FamilyID;
    QString m_AdditiveID;
    int m_iApplicationType = 1;
    double m_dTemp = 0;
    double m_dPcWeight = 0;
    double m_dDensity = 0;
    double m_dKinVisc = 0;
    double m_dSpecifHeat = 0;
    double m_dFreezingPoint = 0;
    double m_dDT = 0;
    bool m_bSpecifHeatKnown = false;
    CTable* m_pFamilyTable = nullptr;
    CDB_AdditCharacteristic* m_pAdditChar = nullptr;
    int m_iStatusPicture = 0;
    int m_iNoticeTextId = 21650;
    bool m_bNoticeRed = false;
    bool m_bFilling = false;
    bool m_bWritingText = false;

    CXGroupBox* m_pTempGroup;
    CXGroupBox* m_pAdditGroup;
    CXGroupBox* m_pPropGroup;
    QLabel* m_pTempLabel;
    CExtEdit* m_pTemp;
    QLabel* m_pTempUnit;
    QLabel* m_pDTLabel;
    CExtEdit* m_pDT;
    QLabel* m_pDTUnit;
    QLabel* m_pFamilyLabel;
    CExtComboBox* m_pFamily;
    QLabel* m_pAdditiveLabel;
    CExtComboBox* m_pAdditive;
    QCheckBox* m_pCpKnown;
    QLabel* m_pPcLabel;
    CExtEdit* m_pPcWeight;
    QPushButton* m_pRecommend;
    QLabel* m_pNotice;
    QLabel* m_pStatus;
    QLabel* m_pDensityLabel;
    CExtEdit* m_pDensity;
    QLabel* m_pDensityUnit;
    QLabel* m_pKinViscLabel;
    CExtEdit* m_pKinVisc;
    QLabel* m_pKinViscUnit;
    QLabel* m_pCpLabel;
    CExtEdit* m_pSpecifHeat;
    QLabel* m_pCpUnit;
    QLabel* m_pFreezingLabel;
    CExtEdit* m_pFreezing;
    QLabel* m_pFreezingUnit;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    CMyToolTipCtrl* m_pToolTip;
};
