#pragma once
// The modal "Ferrano conversion" (template 2039): the wireless sensor link on the measuring
// points of a balancing valve gives the measured Dp as an analogue signal (0-10 V or 4-20 mA)
// over a fixed Dp range. From a flow through the chosen valve at its setting the dialog gives the
// Dp and the signal (direction 0), or from a signal the Dp and the flow (direction 1), and the
// valve's Kv at that point. Only valves on which a Dp can be measured are offered. Nothing is
// stored.
//
// Invariant: values are SI (Pa, m3/s), -1 = not set; the guard is up while the dialog writes its
// own edits, and only the focused edit is read. A signal above the sensor's maximum marks flow
// and Dp red until the next input. Enter never closes the dialog. GUI thread only.

#include "ui/dialogext.h"
#include "ui/extedit.h"

#include <QLineEdit>
#include <QString>

#include <vector>

class CDB_KelProduct;
class CDB_ValveCharacteristic;
class CExtComboBox;
class CWaterChar;
class CXGroupBox;
class QComboBox;
class QLabel;
class QPushButton;

class CDlgFerrano : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2039;
    static constexpr int kSignalToFlowPicture = 2044;
    static constexpr int kFlowToSignalPicture = 2045;
    // "The value you typed is not valid.\r\nPlease enter a value in the allowed range."
    static constexpr int kIdsOutOfRange = 23537;
    enum : int {
        IDC_COMBO_TYPE = 1190,
        IDC_COMBO_FAMILY = 1187,
        IDC_COMBO_VALVE = 1209,
        IDC_EDIT_SETTING = 1179,
        IDC_EDIT_KV = 1180,
        IDC_COMBO_SENSOR = 1192,
        IDC_EDIT_FLOW = 1038,
        IDC_BUTTON_DIRECTION = 1204,
        IDC_EDIT_SIGNAL = 1039,
        IDC_EDIT_DP = 1040,
        IDC_EDIT_DPMAX = 1181,
        IDC_STATIC_SETTING = 1324,
        IDC_STATIC_KV = 1325,
        IDC_STATIC_SIGNAL = 1370,
    };
    enum Direction : int { kFlowToSignal = 0, kSignalToFlow = 1, kNotSet = 2 };

    // One sensor: its output kind (0 voltage, 1 current), Dp range (Pa), signal range (V or mA).
    struct SensorProduct {
        int kind;
        double dpMin;
        double dpMax;
        double signalMin;
        double signalMax;
        QString name;
    };

    // An edit whose left click selects the whole text.
    class CMyEdit : public QLineEdit {
    public:
        explicit CMyEdit(QWidget* parent) : QLineEdit(parent) {}

    protected:
        void mousePressEvent(QMouseEvent* e) override;
    };
    // An extended edit that, while inactive, swallows the mouse.
    class CMyExtEdit : public CExtEdit {
    public:
        explicit CMyExtEdit(QWidget* parent) : CExtEdit(parent) {}
        bool m_bActive = true;

    protected:
        void mousePressEvent(QMouseEvent* e) override;
        void mouseDoubleClickEvent(QMouseEvent* e) override;
        void mouseReleaseEvent(QMouseEvent* e) override;
        void contextMenuEvent(QContextMenuEvent* e) override;
    };

    explicit CDlgFerrano(QWidget* parent = nullptr);
    ~CDlgFerrano() override;
    bool OnInitDialog() override;

    void OnTypeChange();
    void OnFamilyChange();
    void OnValveChange();
    void OnSensorChange();
    void OnChangeSetting();
    void OnChangeFlow();
    void OnChangeSignal();
    void OnSwapDirection();

    int GetDirection() const { return m_iDirection; }
    bool IsOutOfRange() const { return m_bOutOfRange; }
    double GetSignal() const { return m_dSignal; }
    double GetDp() const { return m_dDp; }
    double GetFlow() const { return m_dFlow; }
    const std::vector<SensorProduct>& GetSensors() const { return m_Sensors; }
    QWidget* GetControl(int id) const;
    CMyExtEdit* GetFlowEdit() const { return m_pFlow; }
    CMyExtEdit* GetSignalEdit() const { return m_pSignal; }
    CMyExtEdit* GetDpEdit() const { return m_pDp; }
    QComboBox* GetSensorCombo() const;
    QPushButton* GetDirectionButton() const { return m_pDirection; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildSensorList();
    void FillTypeCombo();
    void FillFamilyCombo();
    void FillValveCombo();
    void UpdateResults();
    void ClearOutOfRange();
    void Convert();
    void ConvertFlowToSignal();
    void ConvertSignalToFlow();
    void ShowKv();
    CDB_ValveCharacteristic* Characteristic() const;
    QString SettingText(double setting) const;
    void SetEditColours(CExtEdit* edit, const QColor& text, const QColor& back);

    std::vector<SensorProduct> m_Sensors;
    const SensorProduct* m_pSensor = nullptr;
    CDB_KelProduct* m_pValve = nullptr;
    const CWaterChar* m_pWC = nullptr;
    bool m_bGuard = false;
    bool m_bOutOfRange = false;
    int m_iDirection = kNotSet;
    double m_dSetting = 0;
    double m_dFlow = -1;
    double m_dSignal = -1;
    double m_dKv = -1;
    double m_dDp = -1;

    CXGroupBox* m_pValveGroup;
    CXGroupBox* m_pSensorGroup;
    CExtComboBox* m_pType;
    CExtComboBox* m_pFamily;
    CExtComboBox* m_pValveCombo;
    CMyEdit* m_pSetting;
    QLineEdit* m_pKv;
    QComboBox* m_pSensorCombo;
    CMyExtEdit* m_pFlow;
    QPushButton* m_pDirection;
    CMyExtEdit* m_pSignal;
    CMyExtEdit* m_pDp;
    QLineEdit* m_pDpMax;
    QPushButton* m_pOk;
};
