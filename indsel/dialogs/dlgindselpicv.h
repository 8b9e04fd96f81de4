#pragma once
// The individual selection of pressure-independent balancing and control valves (selection kind
// 5, product category 6): a flow (or a power and DT), an optional Dp max, the seven criteria
// combos (type, control type, family, body material, connection, version, PN) driven by the
// criteria cascade, which reads the catalogue once, the actuator's power supply, input signal and
// fail-safe, and the option to select valve and actuator as a set. Suggest lets view 14 rank the
// valves; when nothing fits, SearchAlternatives relaxes the criteria step by step (the set option
// inverted; any product criteria; for on-off, modulating valves, then any type) and offers the
// first step that finds valves. Select stores a CDS_SSelPICv in CTRLVALVE_TAB; 2855 edits one.
//
// Invariant: m_bAcceptCompatibleCtrlTypes is 1 from the constructor on; m_dDpMax is 0 (none) or
// a Dp above 0 in Pa; the criteria combos' items are the cascade's, read through it. Every
// catalogue query uses product kind 2 (PICTRLVALV_TAB) in the selection dialogs' context. Values
// SI (m3/s, Pa). GUI thread only.

#include "indsel/dialogs/dlgindselcascade.h"

#include <memory>

class CCheckedDpFrame;
class CCriteriaComboBox;
class CDS_SSelPICv;
class CDlgSelComboHelperPIBCV;
class CExtComboBox;
class CExtEdit;
class CSelectPICVList;
class CSortedList;

class CDlgIndSelPICv : public CDlgIndSelCascadeBase {
    Q_OBJECT
public:
    // Template, selection kind, product category and the catalogue's product kind of every query.
    enum : int { IDD = 327, kKind = 5, kCategory = 6, kProductKind = 2 };
    enum : int {
        IDC_GROUPDPMAX = 1027,
        IDC_EDITDPMAX = 1044,
        IDC_STATICDPMAXUNIT = 1047,
        IDC_CHECKSET = 1146,
    };

    explicit CDlgIndSelPICv(QWidget* parent = nullptr);
    ~CDlgIndSelPICv() override;

    // Into a CRViewSSelPICv::Inputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CSelectedProductList* GetSelectList() override;
    CRViewSSelSS* GetLinkedRView() const override;
    // Nothing without PARAM_INDSEL.
    void SaveSelectionParameters() override;
    // 0 untouched without "PICv Used"; -1 without PARAM_INDSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;

    // The Dp max edit in the user's unit; true exactly for a valid Dp above 0 (then the member).
    bool ReadDpMax();
    double GetDpMax() const { return m_dDpMax; }

    void OnBnClickedSetOption() override;
    void OnBnClickedDpMaxCheck();
    void OnEnChangeDpMax();
    void OnEnKillFocusDpMax();

    CDlgSelComboHelperPIBCV* GetComboHelper() const;
    CXGroupBox* GetpGroupDpMax() const { return m_pGroupDpMax; }
    CExtEdit* GetpEditDpMax() const { return m_pEditDpMax; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool OnCommand(int id) override;

private:
    CCheckedDpFrame& KindDpFrame() const override { return *m_pDpMaxFrame; }
    void OnKindDpCheck() override { OnBnClickedDpMaxCheck(); }
    CSelectedProductList& RenewKindList() override;
    int RunSelection(CSortedList& candidates, bool& sizeMismatch) override;
    // A Dp max above 0 in the new unit.
    void ShowValuesInNewUnits() override;

    void BuildControls() override;
    void LayoutControls() override;
    void ConnectControls() override;
    void ShowDpMax();
    void EditSSelPICv(CDS_SSelPICv* record);
    void WriteRecord(CDS_SSelPICv* record);

    std::unique_ptr<CCheckedDpFrame> m_pDpMaxFrame;
    std::unique_ptr<CSelectPICVList> m_pSelectList;
    CXGroupBox* m_pGroupDpMax = nullptr;
    CExtEdit* m_pEditDpMax = nullptr;
    QLabel* m_pStaticDpMaxUnit = nullptr;
    double m_dDpMax = 0;
};
