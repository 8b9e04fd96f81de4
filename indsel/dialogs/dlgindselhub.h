#pragma once
// The individual selection of pre-assembled hubs (selection kind 6, product category 7). There is
// no Suggest and no ranked list: the dialog keeps one temporary hub (a CDS_HmHub with its
// stations in "TMPHUB_TAB", held by m_pHubPicture) that every choice rebuilds or updates at once,
// computes and has the hub view redraw. Select confirms it (CDlgConfSel), which moves it into
// "SELHUB_TAB" and leaves a copy in "TMPHUB_TAB": the next identical hub, numbered after the
// stored ones. A stored hub is edited through a copy (2854); while that copy names the stored
// hub, Select reads "Apply modifications" and replaces the stored hub, New reads "Cancel".
//
// Invariant: nothing builds a hub while m_bInputsReady is false (before the first new document,
// while a stored hub is loaded) or while the product database keeps hubs off ("Hub Used"); the
// other inputs are disabled while the application is still "Select One". New and Select are
// placed by hand, so that Select keeps its right edge when it widens. GUI thread only.

#include "app/selectiontab.h"
#include "indsel/dialogs/dlgindselbase.h"

#include <QFont>

#include <memory>
#include <set>

class CDS_HmHub;
class CDS_HmHubStation;
class CExtComboBox;
class CHubPicture;
class CMyToolTipCtrl;
class QLabel;
class QRadioButton;

// What the hub dialog asks of the hub result view (right view 16), whichever window is it.
class IHubResultView {
public:
    virtual ~IHubResultView() = default;
    // Draws the dialog's temporary hub again.
    virtual void Redraw() = 0;
    // The station whose flow is typed into its cell and not yet applied, with that flow (m3/s);
    // null when none.
    virtual CDS_HmHubStation* GetPendingStationFlow(double& q) = 0;
    // What is typed into a hub cell and not yet applied is applied.
    virtual void CommitPendingEdit() = 0;
};

class CDlgIndSelHub : public CDlgIndSelBase, public IHubSelectionDialog {
    Q_OBJECT
public:
    enum : int { IDD = 326, kKind = 6, kCategory = 7, kRightViewIndex = 16 };
    enum : int {
        IDC_BUTTONNEW = 1663,
        IDC_GROUPINPUT = 1035,
        IDC_STATICAPPLICATION = 1743,
        IDC_COMBOAPPLICATION = 1759,
        IDC_STATICSTATIONS = 1740,
        IDC_COMBOSTATIONS = 1744,
        IDC_STATICMAINPIPES = 1741,
        IDC_RADIOLEFT = 1747,
        IDC_RADIORIGHT = 1669,
        IDC_STATICPARTNER = 1742,
        IDC_COMBOPARTNER = 1755,
        IDC_STATICMVLOC = 1468,
        IDC_COMBOMVLOC = 1305,
        IDC_STATICCONNECT = 1746,
        IDC_COMBOCONNECT = 1761,
        IDC_GROUPMODE = 1748,
        IDC_STATICMODE = 1749,
        IDC_RADIOMODEFLOW = 1751,
        IDC_RADIOMODELOOPDP = 1673,
        IDC_RADIOMODEDETAILS = 1675,
        IDC_RADIOMODEDIRECT = 1677,
        IDC_STATICREMARK = 1776,
        // The fluid command: the selection's fluid dialog.
        IDC_COMMANDFLUID = 1074,
    };
    // Application items: "Select One", "Heating", "Cooling".
    enum : int { eAppNone = 0, eAppHeating = 1, eAppCooling = 2 };
    // The largest total flow a hub may be selected with outside direct selection, m3/s.
    static constexpr double kMaxTotalFlow = 0.00125;

    explicit CDlgIndSelHub(QWidget* parent = nullptr);
    ~CDlgIndSelHub() override;

    bool OnInitDialog() override;
    CRViewSSelSS* GetLinkedRView() const override { return nullptr; }
    // Hubs on: a new hub from the reset controls, at once when shown, else when next shown.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    qint64 OnTechParamChange(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    qint64 OnWaterChange(quintptr wParam, qintptr lParam) override;
    // Confirms and stores the temporary hub, then goes on with the next one.
    void OnBnClickedSelect() override;
    // Reset controls and a fresh temporary hub (also the end of editing a stored hub).
    void OnBnClickedNew();

    // IHubSelectionDialog: from scratch (bNew) or in place, from the controls; then computed,
    // redrawn, the captions, the measuring-valve choice and Select brought up to date. Nothing
    // while the inputs are not ready.
    void UpdateTmpHub(bool bNew) override;
    bool IsTmpHubRebuildPending() const override { return m_bTmpHubRebuildPending; }
    void SetTmpHubRebuildPending(bool pending) override { m_bTmpHubRebuildPending = pending; }

    // Flow and left-hand pipes checked, the combos filled anew, the application back to
    // "Select One".
    void ResetControls();
    // "Select One", "Heating", "Cooling" with "Select One" chosen; every other input disabled.
    void ResetApplication();
    // A real application removes "Select One" for good and enables the inputs; it goes into the
    // temporary hub without a rebuild.
    void OnCbnSelChangeApplication();
    // HUBTYPE_TAB entries that a selectable return-side (kind 2) hub valve of their type backs,
    // by their sort number (the later of equal numbers first); the first selected.
    void FillComboPartnerValve();
    // "2" to "8", "8" selected.
    void FillComboStationCount();
    // The station connections ("n") of HUBCONNECT_TAB by their sort number; the first selected,
    // disabled when it is the only one. Without the table the combo stays as it is.
    void FillComboStationConnection();
    // "primary" / "secondary" for a "DPCTYPE_STD" partner valve, the hub controller's side
    // selected; enabled unless the technical parameters fix the side or the secondary side
    // leaves the controller's lower Dpl limit above the Dp it must stabilise.
    void FillComboMvLoc();
    // The measuring valve of the hub's controller to the chosen side (a user's choice).
    void OnCbnSelChangeMvLoc();
    // Select enabled: always in direct selection; else for a completely defined hub up to
    // kMaxTotalFlow, a flow being typed counted as given when every other station is defined.
    // Disabled without hub. Below it, the stations in service still without flow.
    void UpdateSelectButton(CDS_HmHub* hub);
    // The station count item of the temporary hub's number of stations, when there is one.
    void SyncStationCountCombo();
    // 2854: the copy of a stored hub loaded for editing; nothing when hubs are off, the hub is
    // gone or the user keeps another hub being edited.
    qint64 OnEditHub(CDS_HmHub* stored);

    CHubPicture* GetHubPicture() const { return m_pHubPicture.get(); }
    // The temporary hub; null when none.
    CDS_HmHub* GetTmpHub() const;
    bool IsApplicationNotSet() const { return m_bApplicationNotSet; }
    // The stored hub the temporary hub edits; null when it edits none (or that hub has gone).
    CDS_HmHub* GetEditedStoredHub() const;
    // 0 to 3: the checked mode radio.
    int GetSelectionMode() const;
    QPushButton* GetpButtonNew() const { return m_pButtonNew; }
    CExtComboBox* GetpComboApplication() const { return m_pComboApplication; }
    CExtComboBox* GetpComboStations() const { return m_pComboStations; }
    CExtComboBox* GetpComboPartner() const { return m_pComboPartner; }
    CExtComboBox* GetpComboMvLoc() const { return m_pComboMvLoc; }
    CExtComboBox* GetpComboConnect() const { return m_pComboConnect; }
    QRadioButton* GetpRadioLeft() const { return m_pRadioLeft; }
    QRadioButton* GetpRadioRight() const { return m_pRadioRight; }
    // Mode 0 to 3.
    QRadioButton* GetpRadioMode(int mode) const;
    const QFont& GetRemarkFont() const { return m_RemarkFont; }

protected:
    bool event(QEvent* e) override;
    bool OnCommand(int id) override;

private:
    void BuildControls();
    QWidget* BuildModeGroup();
    QRadioButton* NewRadio(QWidget* parent, int id);
    void ConnectControls();
    // New and Select in a row of their own, placed by hand at a width that fits every caption.
    QWidget* BuildButtonRow();
    void SetInputsEnabled(bool enable);
    // Captions of Select and New; Select's width and place (its right edge and top kept).
    void UpdateButtonCaptions(CDS_HmHub* hub);
    // After Select: the copy the confirmation left in "TMPHUB_TAB" (the first hub there but the
    // others that were there before) numbered after the stored ones and named uniquely among them.
    void TakeNextTmpHub(const std::set<QString>& others);
    void RedrawHubView() const;
    IHubResultView* HubView() const;
    // Complete once the flow being typed into one station's cell is applied.
    bool IsCompleteWithPendingFlow(CDS_HmHub* hub) const;
    // "No flow yet at station 5, 6." under Select, hidden when every station in service has one.
    void ShowStationsWithoutFlow(CDS_HmHub* hub);
    void ComputeTmpHub(CDS_HmHub* hub) const;
    // The copy's choices into the controls.
    void LoadControlsFrom(CDS_HmHub* copy);
    bool IsHubFeatureOn() const;

    QPushButton* m_pButtonNew = nullptr;
    CExtComboBox* m_pComboApplication = nullptr;
    CExtComboBox* m_pComboStations = nullptr;
    CExtComboBox* m_pComboPartner = nullptr;
    CExtComboBox* m_pComboMvLoc = nullptr;
    CExtComboBox* m_pComboConnect = nullptr;
    QRadioButton* m_pRadioLeft = nullptr;
    QRadioButton* m_pRadioRight = nullptr;
    QRadioButton* m_pRadioMode[4] = {};
    QLabel* m_pNoFlowHint = nullptr;
    QFont m_RemarkFont;
    bool m_bApplicationNotSet = true;
    bool m_bTmpHubRebuildPending = true;
    std::unique_ptr<CHubPicture> m_pHubPicture;
};

// The hub dialog once its OnInitDialog ran; null before and after it lives.
extern CDlgIndSelHub* pDlgIndSelHub;
