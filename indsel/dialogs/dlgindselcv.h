#pragma once
// The individual selection of control valves (selection kind 4, product category 4, or 5 for
// the "Brazil" valve family): the design values of the base, a known Kvs (offered from the
// values that make sense at the flow, or typed) or Dp, twelve criteria combos (function, type,
// control type, family, body material, connection, version, PN, and the actuator's power
// supply, input signal and fail-safe), each refilling those below it, and the option to select
// valve and actuator as a set. Suggest ranks by Kvs, else Dp, else flow alone; when nothing fits
// it widens the criteria (the type's valves, then compatible on-off valves) and offers them in
// the no-device dialog. Select stores a CDS_SSelCv in CTRLVALVE_TAB; 2852 edits a stored one.
//
// Invariant: m_bAcceptCompatibleCtrlTypes is 1 only after an accepted on-off widening and goes
// back to 0 at a change of function, type or control type; m_pSelectList lives from one Suggest
// to the next and the result view shows its suggestions. Kvs values are SI (m3/h at 1 bar), the
// Kvs combo shows them in the user's valve-coefficient unit. Every catalogue query uses product
// kind 0 (CTRLVALV_TAB) in the selection dialogs' context. GUI thread only.

#include "indsel/dialogs/dlgindselcataloguecv.h"

#include <memory>

class CDS_SSelCv;
class CExtComboBox;
class CMyToolTipCtrl;
class CRankList;
class CSelectCVList;
class CSortedList;

// What the dialog hands its result view.
struct SCvInputs : SSelectionInputs {
    int iCtrlType = 0;
    IDPTR PowerSupplyIDPtr;
    IDPTR InputSignalIDPtr;
    int iFailSafe = -1; // item data of the fail-safe combo; 3 any, -1 none
    IDPTR PipeSeriesIDPtr;
};

class CDlgIndSelCv : public CDlgIndSelCatalogueCvBase {
    Q_OBJECT
public:
    // Template, selection kind, and the catalogue's product kind of every query (CTRLVALV_TAB).
    enum : int { IDD = 324, kKind = 4, kProductKind = 0 };
    enum : int {
        IDC_GROUPKVSDP = 1026,
        IDC_CHECKSET = 1247,
        IDC_RADIODP = 1321,
        IDC_RADIOKVS = 1780,
    };
    explicit CDlgIndSelCv(QWidget* parent = nullptr);
    ~CDlgIndSelCv() override;

    // Into an SCvInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CSelectedProductList* GetSelectList() override;
    CRViewSSelSS* GetLinkedRView() const override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;
    void OnEnKillFocusFlow() override;
    // Group 1026: its check means a Kvs or a Dp is given (CheckDpInput runs with the Dp radio).
    CXGroupBox* GetpDpCheck() const override { return m_pGroupKvsDp; }

    // The Kvs combo's text in the user's valve-coefficient unit, in SI; 0 when it is no number.
    double GetKvs() const;

    // The Kvs values of the admitted valves whose Dp at the flow lies between the control
    // type's minimum and the control-valve maximum, plus the two smallest just too large; a K0
    // above 0 stays as the combo's text. Every distinct Kvs without a flow.
    void FillKvsCombo(double K0);
    // The set option from the part-of-a-set values of the admitted valves.
    void UpdateSetOption() override;

    // The Kvs handler: the actuator chain refilled.
    void OnCbnSelChangeKvs();
    void OnBnClickedKvsDpCheck();
    void OnBnClickedKvs();
    void OnBnClickedDp();
    void OnBnClickedSetOption() override;

    // Answers whether the technical parameters are to be shown (the size criterion).
    bool SearchAlternatives(bool sizeMismatch, double Dp, double Kvs);
    // Selects the items of these texts, whole, refilling the combos below each.
    void ApplyAlternative(const QString& ctrlType, const QString& family, const QString& material,
                          const QString& connect, const QString& version, const QString& PN);

    QComboBox* GetpComboKvs() const { return m_pComboKvs; }
    QAbstractButton* GetpRadioKvs() const { return m_pRadioKvs; }
    QAbstractButton* GetpRadioDp() const { return m_pRadioDp; }
    CXGroupBox* GetpGroupKvsDp() const { return m_pGroupKvsDp; }
    bool IsAcceptingCompatibleCtrlTypes() const { return m_bAcceptCompatibleCtrlTypes; }

protected:
    bool event(QEvent* e) override;

private:
    void ActuatorValves(CSortedList& valves) override;
    void BuildControls() override;
    void LayoutControls() override;
    void ConnectControls() override;
    // The DT label's and the Kvs and Dp radios' texts.
    void SetKindTexts() override;
    // 21713 "Cv" when the user's valve-coefficient unit is not the first, else 21680 "Kvs".
    void SetKvsRadioText();
    SStoredCriteria StoredCriteria(CDS_IndSelParameter& p) const override;
    // Only with "Cv Used", the set option reset.
    bool PrepareNewDocument() override;
    void RestoreKindInputs(const CDS_IndSelParameter& p) override;
    void StoreKindInputs(CDS_IndSelParameter& p) const override;
    CXGroupBox* KindDpFrame() const override { return m_pGroupKvsDp; }
    void OnKindDpCheck() override { OnBnClickedKvsDpCheck(); }
    // The Kvs combo refilled before the actuator chain.
    void OnCriteriaSettled() override;
    // GetCvList with the criteria; the type and the lower five only when asked.
    void QueryValves(CSortedList& out, bool withType, bool lowerCriteria, bool acceptCompatible, int ctrlType) const;
    // The selection on the list: Kvs before Dp before none; the number of suggestions.
    int RunSelection(CSortedList& candidates, double Kvs, double Dp, bool& sizeMismatch);
    // False (after the message or question) when Suggest cannot go on; Kvs out.
    bool CheckSuggestInputs(double& Kvs);
    // Offers the widened candidates; true when the user accepted.
    bool OfferAlternative(CSortedList& valves, bool onOff);
    void EditSSelCv(CDS_SSelCv* record);
    void WriteRecord(CDS_SSelCv* record);
    // The Kvs values FillKvsCombo offers, ascending.
    void CollectSensibleKvs(CRankList& offered);
    // The Kvs into the rank list under its formatted text.
    static void AddKvs(CRankList& list, double K);

    std::unique_ptr<CSelectCVList> m_pSelectList;
    QComboBox* m_pComboKvs = nullptr;
    QAbstractButton* m_pRadioKvs = nullptr;
    QAbstractButton* m_pRadioDp = nullptr;
    CXGroupBox* m_pGroupKvsDp = nullptr;
};
