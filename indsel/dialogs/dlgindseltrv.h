#pragma once
// The individual selection of radiator sets (selection kind 2, product category 2): a valve type
// (standard, presettable, with automatic flow limitation, radiator inserts), the supply valve or
// insert (the maker's, or another one given by its Kv), a return valve or "Nothing", the
// thermostatic head or electro actuator, the flow and a known Dp (typed, or taken over from the
// radiator-sizing tool); Suggest shares the Dp between supply and return valve and, when nothing
// fits, offers other families, connections and versions; Select stores a CDS_SSelRadSet in
// RADSET_TAB, and 2856 brings a stored one back for editing.
//
// Invariant: m_iRVMode is 2 while a return valve family is chosen and 0 for "Nothing" (set by
// UpdateLayout and by loading a record); the ID members are read from the combos by
// ReadCriteria before every use; m_pSelectTrvList lives from one Suggest to the next and the
// result view shows its suggestions. The radiator block (taken over from the sizing tool, restored
// from a stored set or from the remembered settings) survives the Suggest that follows and goes
// with the next change of flow or Dp the user makes, so that Select stores it. Values SI
// (m3/s, Pa; Kv in m3/h at 1 bar). GUI thread only.

#include "core/sortedlist.h"
#include "indsel/dialogs/dlgindselclearing.h"
#include "project/radinfos.h"

#include <memory>
#include <utility>
#include <vector>

class CDlgSizeRad;
class CDS_SSelRadSet;
class CExtComboBox;
class CSelectTrvList;
class QRadioButton;
class QVBoxLayout;

// What the dialog hands its result view.
struct TrvInputs : SSelectionInputs {
    bool bInsertMode = false;
    bool bInsertInKv = false;
    bool bDpChecked = false;
    bool bPresettable = false;
    bool bValveDpDiffer = false;
    bool bRVDpDiffer = false;
    int iConnectIndex = -1;
    int iVersionIndex = -1;
    int iRVConnectIndex = -1;
    int iRVVersionIndex = -1;
    int iActuatorType = 0;
    int iRVMode = 2;
    int iRadiatorValveType = 0;
    IDPTR PipeSeriesIDPtr;
    QString strActrTypeID;
    QString strActrFamilyID;
    QString strActrVersionID;
    double dDp = 0;     // Pa, 0 when not valid
    double dFlow = 0;   // m3/s
    double dRVDp = 0;   // Pa; the lowest double for none
    double dInsertKv = 0;
};

// How the available Dp is shared between the supply and the return valve.
struct TrvDpShare {
    double dValveDp = 0;      // Pa for the supply valve, 0 without a Dp
    bool bFlag = false;       // the flag handed to the thermostatic selection
    double dRVDpMax = 0;      // the largest return-valve Dp, the lowest double for none
    bool bRVDpDiffer = false; // the return-valve Dps are not all equal
};
// Presettable supply valve: the return valves are selected first (their Dps given), the valve
// gets Dp minus the largest of them (the whole Dp when none was retained, 0 without a Dp); the
// flag is set when the return Dps differ (with a return valve wanted) or without a Dp.
TrvDpShare ShareDpPresettable(bool dpChecked, double dp, bool returnWanted, const std::vector<double>& rvDps);
// Standard supply valve selected first, the largest retained valve Dp given: the Dp the return
// valve is selected for and its flag (-1 with flag 1 unless a Dp above the valve's is known
// and the valve Dps agree; then the difference with flag 0).
std::pair<double, bool> ShareDpStandard(bool dpChecked, double dp, bool valveDpsDiffer, double valveDpMax);

class CDlgIndSelTrv : public CDlgIndSelClearingBase {
    Q_OBJECT
public:
    enum : int { IDD = 325, kKind = 2 };
    enum : int {
        IDC_GROUPVALVE = 1030,
        IDC_EDITKV = 1044,
        IDC_STATICACTRKIND = 1047,
        IDC_RADIOHEAD = 1152,
        IDC_RADIOELECTRO = 1153,
        IDC_GROUPACTUATOR = 1154,
        IDC_STATICVALVETYPE = 1189,
        IDC_COMBOVALVETYPE = 1190,
        IDC_STATICFAMILY = 1312,
        IDC_STATICINSERT = 1314,
        IDC_STATICRVVERSION = 1315,
        IDC_STATICRVFAMILY = 1316,
        IDC_STATICACTRVERSION = 1317,
        IDC_STATICACTRFAMILY = 1318,
        IDC_BUTTONRADSIZING = 1485,
        IDC_STATICCONNECT = 1486,
        IDC_STATICINSERTFAMILY = 1487,
        IDC_COMBOVERSION = 1488,
        IDC_COMBOCONNECT = 1489,
        IDC_COMBOINSERTFAMILY = 1490,
        IDC_COMBOFAMILY = 1491,
        IDC_COMBOINSERT = 1492,
        IDC_COMBORVVERSION = 1493,
        IDC_STATICRVCONNECT = 1494,
        IDC_COMBORVCONNECT = 1495,
        IDC_COMBORVFAMILY = 1496,
        IDC_STATICVERSION = 1497,
        IDC_STATICKV = 1498,
        IDC_COMBORVINSERTFAMILY = 1499,
        IDC_STATICINSERTTYPE = 1500,
        IDC_COMBOINSERTTYPE = 1501,
        IDC_COMBOACTRTYPE = 1502,
        IDC_STATICACTRTYPE = 1503,
        IDC_COMBOACTRFAMILY = 1504,
        IDC_COMBOACTRVERSION = 1505,
    };
    enum : int { kTypeStandard = 0, kTypePresettable = 1, kTypeFlowLimited = 2, kTypeInsert = 3 };

    explicit CDlgIndSelTrv(QWidget* parent = nullptr);
    ~CDlgIndSelTrv() override;

    // "Thermostatic control".
    QString GetDlgCaption() const override;
    // Into a TrvInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CSelectedProductList* GetSelectList() override;
    CSelectTrvList* GetSelectTrvList() const { return m_pSelectTrvList.get(); }
    CRViewSSelSS* GetLinkedRView() const override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;
    void OnEnChangeFlow() override;
    void OnEnChangeDp() override;

    // The fills: each empties its combo, refills it and selects the given ID's item (the first
    // for an empty or unknown ID).
    void FillValveTypeCombo(int index);
    void FillFamilyCombo(const QString& ID);
    void FillConnectCombo(const QString& ID);
    void FillVersionCombo(const QString& ID);
    // The return valve families, then "Nothing" when the catalogue has it; the enabled state
    // is the one of the families alone.
    void FillRVFamilyCombo(const QString& ID);
    void FillRVConnectCombo(const QString& ID);
    void FillRVVersionCombo(const QString& ID);
    // The maker's insert and "Other insert"; the second when the text is "Other insert".
    void FillInsertCombo(const QString& text);
    void FillInsertFamilyCombo(const QString& ID);
    void FillInsertTypeCombo(const QString& ID);
    void FillRVInsertFamilyCombo(const QString& ID);
    // The actuators of the candidates' actuator groups, heads or electro actuators by the radio.
    void FillActrTypeCombo(const QString& ID);
    void FillActrFamilyCombo(const QString& ID);
    void FillActrVersionCombo(const QString& ID);
    // Shows and hides by the valve type, the insert choice and the return valve family.
    void UpdateLayout();
    // "Kvs" (or "Cv"), with " ( Kv min = value )" while a Dp and a flow above 0 are known.
    void UpdateKvsLabel();
    // The inputs and the combos' IDs into the members.
    void ReadCriteria();
    // One selection run (mode 0 normal, 1 widened); the numbers of valves and return valves
    // retained.
    void RunSelection(int mode, int& valves, int& returnValves);
    // The no-device dialog's choice into the supply valve combos, each cascading.
    void ApplyNoDeviceChoice(const QString& familyID, const QString& connectID, const QString& versionID);

    // The cascade.
    void OnCbnSelChangeValveType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeConnect();
    void OnCbnSelChangeVersion();
    void OnCbnSelChangeRVFamily();
    void OnCbnSelChangeRVConnect();
    void OnCbnSelChangeRVVersion() { ClearResults(); }
    void OnCbnSelChangeInsert();
    void OnCbnSelChangeInsertFamily();
    void OnCbnSelChangeInsertType() { ClearResults(); }
    void OnCbnSelChangeRVInsertFamily() { ClearResults(); }
    void OnCbnSelChangeActrType();
    void OnCbnSelChangeActrFamily();
    void OnCbnSelChangeActrVersion() { ClearResults(); }
    void OnBnClickedActuatorKind();
    // The user's click on the Dp check: the radiator block goes with the Dp it described.
    void OnBnClickedDp();
    void OnEnChangeKv();
    void OnEnKillFocusKv();
    // The radiator-sizing tool: opened (made on first use), closed (2831), taken over (2832).
    void OnBnClickedRadSizing();
    qint64 OnRadSizingClosed(quintptr wParam, qintptr lParam);
    qint64 OnRadSizingApply(quintptr wParam, qintptr lParam);

    CExtComboBox* GetpCombo(int id) const;
    QComboBox* GetpComboValveType() const { return m_pComboValveType; }
    QComboBox* GetpComboInsert() const { return m_pComboInsert; }
    QLineEdit* GetpEditKv() const { return m_pEditKv; }
    QLabel* GetpStaticKv() const { return m_pStaticKv; }
    QRadioButton* GetpRadioHead() const { return m_pRadioHead; }
    QRadioButton* GetpRadioElectro() const { return m_pRadioElectro; }
    CDlgSizeRad* GetpDlgSizeRad() const { return m_pDlgSizeRad.get(); }
    int GetRadiatorValveType() const { return m_iRadiatorValveType; }
    int GetRVMode() const { return m_iRVMode; }
    bool IsInsertInKv() const { return m_bInsertInKv; }
    double GetInsertKv() const { return m_dInsertKv; }
    bool IsPresettable() const { return m_bPresettable; }
    double GetValveDp() const { return m_dValveDp; }
    double GetRVDp() const { return m_dRVDp; }
    bool IsRVDpDiffer() const { return m_bRVDpDiffer; }
    const RadInfos& GetRadInfos() const { return m_RadInfos; }
    const QString& GetKvsLabel() const { return m_strKvsLabel; }

protected:
    bool event(QEvent* e) override;
    bool OnCommand(int id) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The criteria of one selection run (mode 1 keeps the families alone).
    struct RunCriteria {
        QString family, type, connect, version;
        QString rvFamily, rvType, rvConnect, rvVersion;
    };
    RunCriteria MakeRunCriteria(int mode) const;
    // The return valves of the run's criteria for the flow and Dp (-1: their own); their number.
    int SelectReturnValves(const RunCriteria& c, double dp, bool fullOpening);
    void BuildControls();
    void BuildValveGroup(QVBoxLayout* layout);
    void BuildActuatorGroup(QVBoxLayout* layout);
    void ConnectControls();
    // False, with message 21589 or after the Dp question, when the Suggest cannot run.
    bool CheckInputs();
    // Handler 2856: the stored set back into the dialog, edit mode, a Suggest posted.
    void OnEditSelection(CDS_SSelRadSet* record);
    void RestoreRecordCombos(CDS_SSelRadSet* record);
    void WriteRecord(CDS_SSelRadSet* record);
    // The candidates of the run's criteria.
    void FillCandidates(const QString& typeID, const QString& familyID, const QString& connectID,
                        const QString& versionID);
    // The product table of the valve type's candidates for the actuator fills.
    void ActuatorCandidates(CSortedList& out);
    // One actuator fill: the kept actuators' value (0 type, 1 family, 2 version) looked up in
    // the table, one entry per key, narrowed by the combos above.
    void FillActuatorCombo(CExtComboBox* combo, int value, const QString& ID);
    // Whether the user's valve-coefficient unit is the Cv.
    static bool IsCvUnit();
    // The Dp check's steps: results cleared, the Dp edit following the box, the label.
    void ApplyDpCheck();
    void RefreshKvsLabelText();
    void WriteKvEdit();
    void ShowControls(std::initializer_list<int> ids, bool show);
    QString CurrentID(int comboId) const;

    QComboBox* m_pComboValveType = nullptr;
    QComboBox* m_pComboInsert = nullptr;
    QLineEdit* m_pEditKv = nullptr;
    QLabel* m_pStaticKv = nullptr;
    QRadioButton* m_pRadioHead = nullptr;
    QRadioButton* m_pRadioElectro = nullptr;

    int m_iRadiatorValveType = 0;
    int m_iRVMode = 2;
    int m_iActuatorType = 0;
    bool m_bInsertInKv = false;
    double m_dInsertKv = 0;
    bool m_bPresettable = false;
    bool m_bDpChecked = false;
    bool m_bValveDpDiffer = false;
    double m_dValveDp = 0;
    bool m_bRVDpDiffer = false;
    double m_dRVDp = 0;
    QString m_strFamilyID, m_strTypeID, m_strConnectID, m_strVersionID;
    QString m_strRVFamilyID, m_strRVConnectID, m_strRVVersionID;
    QString m_strInsertName, m_strInsertFamilyID, m_strInsertTypeID, m_strRVInsertFamilyID;
    QString m_strActrTypeID, m_strActrFamilyID, m_strActrVersionID;
    QString m_strKvsLabel;
    RadInfos m_RadInfos;
    CSortedList m_Candidates;
    std::unique_ptr<CSelectTrvList> m_pSelectTrvList;
    std::unique_ptr<CDlgSizeRad> m_pDlgSizeRad;
};
