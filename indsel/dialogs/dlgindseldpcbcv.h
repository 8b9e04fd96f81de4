#pragma once
// The individual selection of combined Dp controller, balancing and control valves (selection
// kind 9, product category 10): a flow (or a power and DT), an optional Dp to stabilise, the
// seven criteria combos (type, control type, family, body material, connection, version, PN)
// driven by the criteria cascade, which reads the catalogue once, the actuator's power supply,
// input signal and fail-safe, the option to select valve and actuator as a set, the shut-off
// valve option "With VRS" and the window with the connection scheme. Suggest lets view 21 rank
// the valves; when nothing fits, SearchAlternatives relaxes the criteria step by step (the set
// option inverted; any product criteria; for on-off, modulating valves, then any type) and offers
// the first step that finds valves. Select stores a CDS_SSelDpCBCV in DPCBCVALVE_TAB; 2859 edits
// one.
//
// Invariant: m_bAcceptCompatibleCtrlTypes is true from the constructor on; m_dDpToStabilize is 0
// (none) or a Dp above 0 in Pa; the criteria combos' items are the cascade's, read through it.
// Every catalogue query uses product kind 7 (DPCBALCTRLVALV_TAB) in the selection dialogs'
// context. Values SI (m3/s, Pa). GUI thread only.

#include "indsel/dialogs/dlgindselcascade.h"
#include "indsel/views/rviewsselctrl.h"

#include <functional>
#include <memory>

class CCriteriaComboBox;
class CDS_SSelDpCBCV;
class CDlgIndSelDpCBCV;
class CDlgSelComboHelperDpCBCV;
class CExtComboBox;
class CExtEdit;
class CSelectDpCBCVList;
class CCheckedDpFrame;
class CSortedList;

// WM_USER + 1855: the information window was closed by Enter (wParam 1) or Escape (2).
constexpr quint32 WM_USER_INFOWNDCLOSED = 2879;

// The modeless "Information on selection" window with the connection scheme, as the dialog drives
// it. The object lives as long as the dialog; its window only while shown.
class IDpCBCVInfoWindow {
public:
    virtual ~IDpCBCVInfoWindow() = default;
    virtual bool HasWindow() const = 0;
    // Makes the window (modeless) when it has none.
    virtual void CreateInfoWindow() = 0;
    // Nothing without window.
    virtual void DestroyInfoWindow() = 0;
    // Shows the suggested valve and shut-off valve of the result view again.
    virtual void Refresh() = 0;
};
// Makes the information window object of a dialog (its owner). Without a maker the dialog has no
// window and its box "Show DpCBCV connect. scheme" stays unticked and disabled.
using DpCBCVInfoWindowFactory = std::function<std::unique_ptr<IDpCBCVInfoWindow>(CDlgIndSelDpCBCV* owner)>;
// Replaces the maker (an empty one removes it) for the dialogs made from now on; the previous one.
DpCBCVInfoWindowFactory RegisterDpCBCVInfoWindow(DpCBCVInfoWindowFactory factory);

// What the result view reads of the dialog.
struct DpCBCVInputs : SCtrlViewInputs {
    IDpCBCVInfoWindow* pInfoWindow = nullptr;
    bool bDpToStabilizeChecked = false;
    double dDpToStabilize = 0; // Pa; 0: none
    bool bWithVRS = false;
};

class CDlgIndSelDpCBCV : public CDlgIndSelCascadeBase {
    Q_OBJECT
public:
    // Template, selection kind, product category, the catalogue's product kind of every query and
    // the result view.
    enum : int { IDD = 329, kKind = 9, kCategory = 10, kProductKind = 7, kRightViewIndex = 21 };
    enum : int {
        IDC_CHECKWITHVRS = 1146,
        IDC_CHECKINFOWND = 1149,
        IDC_CHECKSET = 1431,
        IDC_GROUPDPSTAB = 1976,
        IDC_EDITDPSTAB = 1977,
        IDC_STATICDPSTABUNIT = 1978,
    };
    // PARAM_INDSEL keeps the IDs of this dialog cut to this length.
    static constexpr int kStoredIDLength = 22;

    explicit CDlgIndSelDpCBCV(QWidget* parent = nullptr);
    ~CDlgIndSelDpCBCV() override;

    // Into a DpCBCVInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CSelectedProductList* GetSelectList() override;
    // The frame's view of index 21; null while the frame has not made it.
    CRViewSSelSS* GetLinkedRView() const override;
    bool OnInitDialog() override;
    // Nothing without PARAM_INDSEL.
    void SaveSelectionParameters() override;
    // 0 untouched after the base without "DpCBCV Used"; -1 without PARAM_INDSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnDeactivateDialog() override;
    void UpdateLeftPaneCaption() override;
    void ClearResults() override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;
    // Edit 1977 suggests; the others as the base.
    void OnEditEnter(QWidget* input) override;

    bool IsDpToStabilizeChecked() const;
    // Edit 1977 in the user's unit into the member (0 for an invalid or negative text); true
    // exactly for a Dp above 0.
    bool ReadDpToStabilize();
    // A value above 0 into the member and the edit in the user's unit; else 0 and an empty edit.
    void SetDpToStabilize(double v);
    double GetDpToStabilize() const { return m_dDpToStabilize; }
    IDpCBCVInfoWindow* GetInfoDlg() const { return m_pInfoDlg.get(); }

    // The window after box 1149, while the dialog is shown with its inputs loaded.
    void UpdateInfoWindow();

    void OnBnClickedSetOption() override;
    void OnBnClickedWithVRS();
    void OnDpToStabilizeCheck();
    void OnEnChangeDpToStabilize();
    void OnInfoWindowClosed();

    CDlgSelComboHelperDpCBCV* GetComboHelper() const;
    QAbstractButton* GetpCheckWithVRS() const { return m_pCheckWithVRS; }
    QAbstractButton* GetpCheckInfoWnd() const { return m_pCheckInfoWnd; }
    CXGroupBox* GetpGroupDpToStabilize() const { return m_pGroupDpStab; }
    CExtEdit* GetpEditDpToStabilize() const { return m_pEditDpStab; }
    QLabel* GetpStaticDpToStabilizeUnit() const { return m_pStaticDpStabUnit; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool OnCommand(int id) override;

private:
    CCheckedDpFrame& KindDpFrame() const override { return *m_pDpStabFrame; }
    void OnKindDpCheck() override { OnDpToStabilizeCheck(); }
    CSelectedProductList& RenewKindList() override;
    int RunSelection(CSortedList& candidates, bool& sizeMismatch) override;
    // Label 1978 and a Dp to stabilise above 0 in the new unit.
    void ShowValuesInNewUnits() override;
    // A stored ID no longer listed is looked for by its item.
    void FillActuatorCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID, int allTextId) override;

    void BuildControls() override;
    void LayoutControls() override;
    void ConnectControls() override;
    void ShowDpToStabilize();
    void EditSSelDpCBCV(CDS_SSelDpCBCV* record);
    void WriteRecord(CDS_SSelDpCBCV* record);

    std::unique_ptr<CCheckedDpFrame> m_pDpStabFrame;
    std::unique_ptr<CSelectDpCBCVList> m_pSelectList;
    std::unique_ptr<IDpCBCVInfoWindow> m_pInfoDlg;
    QAbstractButton* m_pCheckWithVRS = nullptr;
    QAbstractButton* m_pCheckInfoWnd = nullptr;
    CXGroupBox* m_pGroupDpStab = nullptr;
    CExtEdit* m_pEditDpStab = nullptr;
    QLabel* m_pStaticDpStabUnit = nullptr;
    double m_dDpToStabilize = 0;
    int m_iWithVRS = 0;
};
