#pragma once
// The individual selection of differential-pressure controllers (selection kind 1, product
// category 1): the design values of the base, how the controller is installed (what it
// stabilises, its side of the circuit, where its measuring valve sits), the Dp of the branch or
// the Kvs of the control valve (picked from a standard series, beside the Kvs range the candidate
// controllers can serve), an optional Dp max, six criteria combos narrowing the catalogue step by
// step, the information window, Suggest into the Dp-controller result view (with the
// no-controller and no-device proposals), Select into a CDS_SSelDpC of DPCONTR_TAB, and the edit
// of a stored controller (2853).
//
// Invariant: m_dDpOrKvs is the branch Dp (Pa) with m_iDpStab 0 and the control valve's Kvs (m3/h
// at 1 bar) with m_iDpStab 1, -1 after ReadInputs found no valid value; m_pSelectList lives from
// one Suggest to the next and the result view shows its suggestions; the information window
// object lives as long as the dialog, its window only while 1149 is checked and the dialog shown.
// IDs remembered in PARAM_INDSEL are cut to 23 characters. GUI thread only.

#include "indsel/dialogs/dlgindselclearing.h"

#include <QRect>

#include <memory>

class CDlgInfoSSelDpC;
class CDS_SSelDpC;
class CExtComboBox;
class CMyToolTipCtrl;
class CSelectDpCList;
class CSortedList;
class QBoxLayout;
class QCheckBox;

// What the dialog hands its result view: the scheme, the flow and the Dps, and the lower criteria.
struct SDpCInputs : SLowerCriteriaInputs {
    CDlgInfoSSelDpC* pInfoDlg = nullptr;
    int iDpStab = 0;
    int iMvLoc = 0;
    int iDpCLoc = 0;
    double dFlow = 0.0; // m3/s
    bool bDpKnown = false;
    bool bDpMaxKnown = false;
    double dDpOrKvs = 0.0;
    double dDpMax = 0.0; // Pa; 0 when none
    double dKvs = 0.0;
};

class CDlgIndSelDpC : public CDlgIndSelClearingBase {
    Q_OBJECT
public:
    enum : int { IDD = 323, kKind = 1, kCategory = 1 };
    enum : int {
        IDC_GROUPDPKVS = 1026,
        IDC_GROUPDPMAX = 1027,
        IDC_EDITDPMAX = 1044,
        IDC_STATICDPMAXUNIT = 1047,
        IDC_STATICKVSRANGE = 1081,
        IDC_CHECKDPCSET = 1146,
        IDC_CHECKINFOWND = 1149,
        IDC_COMBODPSTAB = 1302,
        IDC_COMBOMVLOC = 1305,
        IDC_COMBODPCLOC = 1306,
        IDC_GROUPINSTALL = 1307,
        IDC_COMBOKVSSERIES = 1317,
        IDC_GROUPCRITERIA = 1632,
    };

    explicit CDlgIndSelDpC(QWidget* parent = nullptr);
    ~CDlgIndSelDpC() override;

    // "Differential pressure controller".
    QString GetDlgCaption() const override;
    // Into an SDpCInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CSelectedProductList* GetSelectList() override;
    CRViewSSelSS* GetLinkedRView() const override;
    CXGroupBox* GetpDpCheck() const override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    void UpdateLeftPaneCaption() override;
    // The tab shows another dialog: the information window goes.
    void OnDeactivateDialog() override;
    void ClearResults() override;
    void OnDestroy() override;
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;
    void OnEnChangeFlow() override;
    void OnEnChangeDp() override;
    void OnEnKillFocusFlow() override;
    void OnEditEnter(QWidget* input) override;

    // The "Select Dp control set" check.
    bool IsDpCSetChecked() const;
    bool IsSelectAsPackageChecked() override { return IsDpCSetChecked(); }
    void FocusSuggest();
    // "Dp max.": a change in the focused edit voids the results; leaving it reads the value
    // (invalid or negative gives 0).
    void OnEnChangeDpMax();
    void OnEnKillFocusDpMax();

    // The installation combos, the index selected directly (no all item), the tip following it.
    void FillDpStabCombo(int index);
    void FillMvLocCombo(int index);
    void FillDpCLocCombo(int index);
    // The standard series of the user's valve-coefficient unit; a value (SI) equal to an item
    // selects it, else it shows "%.2f" while 1026 is checked, else "Unknown".
    void FillKvsCombo(double value);
    // The criteria cascade: the item of the ID selected, else item 0.
    // Fills the combo of a level (0 type to 5 PN) from the catalogue, under the combos above it.
    void FillLevelCombo(int level, const QString& ID);
    void FillTypeCombo(const QString& ID);
    void FillFamilyCombo(const QString& ID);
    void FillBdyMatCombo(const QString& ID);
    void FillConnectCombo(const QString& ID);
    void FillVersionCombo(const QString& ID);
    void FillPNCombo(const QString& ID);
    // Each level from the type down takes the item of its ID (item 0 for none); a level that
    // changed refills those below it; the PN is only selected.
    void SelectCombosByIDs(const QString& typeID, const QString& familyID, const QString& materialID,
                           const QString& connectID, const QString& versionID, const QString& PNID);
    // The Kvs of combo 1317 (the chosen item's text, else the typed text) in the user's unit into
    // out as SI; the parse result (0 empty, 1 invalid, 2 valid).
    int ReadKvs(double& out);
    // The Kvs range (m3/h at 1 bar) of a control valve across which a controller of the current
    // type, connection and PN can hold the Dp at the flow (m3/s), with the Dp bounds (Pa) used.
    // False, outputs untouched, without best pipe, without candidate, or when a Dp bound is not
    // above 0 or the lower is not below the upper.
    bool ComputeKvsRange(double flow, double& KvsMin, double& KvsMax, double& DpMin, double& DpMax);
    // "[KvsMin;KvsMax]" in the user's unit (3 significant digits above 1, else 2); empty unless
    // stabilised on the control valve with a flow above 0 and a range.
    QString GetKvsRangeText(double flow);
    void UpdateInfoWindow();
    void OnDpKnownCheck();
    void OnDpMaxCheck();
    // Before a Suggest: the inputs into the members; false when the Suggest cannot run (no valid
    // flow, or the question about the missing Dp or Kvs was asked: Yes suggests again).
    bool ReadInputs();
    // Voids the results and posts a click on Suggest.
    void ResuggestLater();
    // The measuring valve to the index, then a Suggest posted.
    void SetMvLocation(int index);

    // The handlers of the combos.
    void OnCbnSelEndOkDpStab();
    void OnCbnSelEndOkMvLoc();
    void OnCbnSelEndOkDpCLoc();
    void OnCbnSelChangeType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeBdyMat();
    void OnCbnSelChangeConnect();
    void OnCbnSelChangeVersion();
    void OnCbnSelChangePN();
    void OnKvsComboChange(bool picked);
    // Leaving combo 1317 for another control than 1026 or 1302 with a text that is no positive
    // number: message 21468 and the focus back.
    void OnKvsComboKillFocus(QWidget* newFocus);

    CExtComboBox* GetpComboDpStab() const { return m_pComboDpStab; }
    CExtComboBox* GetpComboMvLoc() const { return m_pComboMvLoc; }
    CExtComboBox* GetpComboDpCLoc() const { return m_pComboDpCLoc; }
    CExtComboBox* GetpComboKvs() const { return m_pComboKvs; }
    // The criteria combos in cascade order: type, family, body material, connection, version, PN.
    CExtComboBox* GetpCriteriaCombo(int level) const { return m_pCombo[level]; }
    CXGroupBox* GetpGroupDpKvs() const { return m_pGroupDpKvs; }
    CXGroupBox* GetpGroupDpMax() const { return m_pGroupDpMax; }
    CExtEdit* GetpEditDpMax() const { return m_pEditDpMax; }
    QLabel* GetpStaticKvsRange() const { return m_pStaticKvsRange; }
    QLabel* GetpStaticDpMaxUnit() const { return m_pStaticDpMaxUnit; }
    QCheckBox* GetpCheckDpCSet() const { return m_pCheckDpCSet; }
    QCheckBox* GetpCheckInfoWnd() const { return m_pCheckInfoWnd; }
    CMyToolTipCtrl* GetpToolTip() const { return m_pToolTip; }
    CDlgInfoSSelDpC* GetpInfoDlg() const { return m_pInfoDlg; }
    const QRect& GetKvsComboRect() const { return m_rectKvsCombo; }
    int GetDpStab() const { return m_iDpStab; }
    int GetMvLoc() const { return m_iMvLoc; }
    int GetDpCLoc() const { return m_iDpCLoc; }
    double GetDpOrKvs() const { return m_dDpOrKvs; }
    double GetDpMax() const { return m_dDpMax; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool OnCommand(int id) override;

private:
    void BuildControls();
    QWidget* BuildInstallationGroup();
    void BuildDpGroups(QBoxLayout* column);
    QWidget* BuildCriteriaGroup();
    void ConnectControls();
    // One installation combo from its list, the index selected, the tip of the index.
    void FillInstallCombo(CExtComboBox* combo, const CSortedList& list, int index, int tipIndex0, int tipOther);
    // A combo of the cascade from the list with its all text, the ID's item selected.
    void FillCriteriaCombo(int level, const CSortedList& list, const QString& ID, int allTextId);
    // The largest size key a controller of the flow may have: the larger best pipe's plus
    // "SizeShiftAbove", at most the number of sizes; -1 without best pipe.
    int LargestSizeForFlow(double flow) const;
    // Over the selectable controllers of the type, connection and PN choices, not above the size
    // and serving the flow (m3/s): the lowest Dplmin with the smallest band relative to it, and
    // the highest Dplmax (Pa); false when none qualifies.
    bool TakeDplBounds(double flow, int largestSize, double rho, double& low, double& high, double& band);
    // The IDs of the six combos' current items (empty for an all item).
    QString CurrentID(int level) const;
    void RefreshIDs();
    // The suggestion of the list whose product it is; null for none.
    class CSelectedBase* FindSuggestion(const CData* product) const;
    // The candidates of the combos (or of none) into the list; their number.
    int FillCandidates(CSortedList& candidates, bool withCriteria) const;
    int RunSelectDpC(const CSortedList& candidates, bool& clean);
    // The proposal when every suggestion fails the Dpl range.
    void ProposeOnWarnings();
    // The no-device round when the criteria match nothing.
    void ProposeWidened();
    // Writes the dialog's values into the record; false without a valid flow.
    bool WriteRecord(CDS_SSelDpC* record);
    // Edits the stored controller: Selection tab, category 1, its fluid, installation, values,
    // criteria and pipes, edit mode, and a Suggest posted.
    void EditSSelDpC(CDS_SSelDpC* record);
    // The record's Dp or Kvs, Dp max and flow or power into the controls and members.
    void RestoreRecordValues(const CDS_SSelDpC* record);
    // The Kvs combo for the checked state of 1026 (with "control valve" only).
    void UpdateKvsCombo(bool checked);

    CExtComboBox* m_pComboMvLoc = nullptr;
    CExtComboBox* m_pComboDpCLoc = nullptr;
    CExtComboBox* m_pComboDpStab = nullptr;
    CExtComboBox* m_pCombo[6] = {};
    CExtComboBox* m_pComboKvs = nullptr;
    CXGroupBox* m_pGroupCriteria = nullptr;
    CXGroupBox* m_pGroupDpKvs = nullptr;
    CXGroupBox* m_pGroupDpMax = nullptr;
    CXGroupBox* m_pGroupInstall = nullptr;
    QCheckBox* m_pCheckDpCSet = nullptr;
    QLabel* m_pStaticKvsRange = nullptr;
    QCheckBox* m_pCheckInfoWnd = nullptr;
    CExtEdit* m_pEditDpMax = nullptr;
    QLabel* m_pStaticDpMaxUnit = nullptr;
    QString m_strTypeID;
    QString m_strConnectID;
    QString m_strPNID;
    QRect m_rectKvsCombo;
    std::unique_ptr<CSelectDpCList> m_pSelectList;
    double m_dDpOrKvs = 0.0;
    double m_dDpMax = 0.0;
    int m_iDpStab = 2;
    int m_iMvLoc = 2;
    int m_iDpCLoc = 2;
    // A child window of the dialog, deleted with it.
    CDlgInfoSSelDpC* m_pInfoDlg = nullptr;
};
