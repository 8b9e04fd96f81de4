#pragma once
// The individual selection of balancing-and-control valves (selection kind 3, product category
// 3): the design values of the base (a flow, or a power and DT, and a Dp when known), ten
// criteria combos (2-way/3-way, control type, family, body material, connection, version, PN,
// and the actuator's power supply, input signal and fail-safe), each refilled from the catalogue
// when a combo above it changes, and the option to select valve and actuator as a set. Suggest
// lets view 15 rank the valves; when nothing fits, SearchAlternatives relaxes the criteria step
// by step (the set option inverted; any function and product criteria; for on-off, modulating
// valves too) and offers the first step that finds valves. Select stores a CDS_SSelBCv in
// CTRLVALVE_TAB; 2850 edits a stored one.
//
// Invariant: m_bAcceptCompatibleCtrlTypes is 1 from the constructor on (on-off requests take
// modulating valves too); m_bPackageWanted is the user's last tick of the set option, which
// refills keep where the admitted valves allow a choice; m_pSelectList lives from one Suggest to
// the next and the view shows its suggestions. Every catalogue query uses product kind 3
// (BALCTRLVALV_TAB) in the selection dialogs' context. Values SI (m3/s, Pa). GUI thread only.

#include "indsel/dialogs/dlgindselcataloguecv.h"

#include <memory>

class CDS_SSelBCv;
class CExtComboBox;
class CMyToolTipCtrl;
class CSelectBCVList;
class CSortedList;

// Posted to the dialog: the view is emptied and Suggest runs again.
constexpr quint32 WM_USER_BCVRESUGGEST = 2849;

class CDlgIndSelBCV : public CDlgIndSelCatalogueCvBase {
    Q_OBJECT
public:
    // Template, selection kind, product category and the catalogue's product kind of every query.
    enum : int { IDD = 328, kKind = 3, kCategory = 3, kProductKind = 3 };
    enum : int { IDC_CHECKSET = 1146 };
    // Text of the question that offers valves found with the set option inverted.
    static constexpr int kIdsInvertedSetQuestion = 24851;

    explicit CDlgIndSelBCV(QWidget* parent = nullptr);
    ~CDlgIndSelBCV() override;

    // Into a CRViewSSelBCv::Inputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CSelectedProductList* GetSelectList() override;
    CRViewSSelSS* GetLinkedRView() const override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;

    // The set option from the part-of-a-set values of the valves the criteria admit.
    void UpdateSetOption() override;

    void OnBnClickedSetOption() override;
    void OnBnClickedDpCheck();

    // Nothing fitted: asks about the size criterion when the valves' sizes missed it, else tries
    // the steps and offers the first that finds valves (the no-device dialog at steps 1 and 3,
    // the inverted set option at 0, 2 and 4); a step whose valves miss the size criterion ends
    // the search with that question; 22030 when no step finds any. True when the user wants the
    // technical parameters.
    bool SearchAlternatives(bool sizeMismatch);
    // Selects the items of these texts, whole, refilling the combos below each, takes the set
    // option and posts Suggest.
    void ApplyAlternative(const QString& ctrlType, const QString& family, const QString& material,
                          const QString& connect, const QString& version, const QString& PN, bool setOption);


protected:
    void GetKindProducts(CSortedList& out) const override;
    bool event(QEvent* e) override;

private:
    void ActuatorValves(CSortedList& valves) override;
    // One step of the search of alternatives: what its query asks.
    struct SLadderStep {
        bool acceptCompatible;
        bool anyFunction;
        bool withCriteria;
        int ctrlType;
        bool setOnly;
    };

    void BuildControls() override;
    void LayoutControls() override;
    void ConnectControls() override;
    SStoredCriteria StoredCriteria(CDS_IndSelParameter& p) const override;
    // The Dp frame's box and the set option.
    void RestoreKindInputs(const CDS_IndSelParameter& p) override;
    void StoreKindInputs(CDS_IndSelParameter& p) const override;
    // The Dp frame starts unticked.
    void SetKindTexts() override;
    CXGroupBox* KindDpFrame() const override { return GetpGroupDp(); }
    void OnKindDpCheck() override { OnBnClickedDpCheck(); }
    // GetCvList with the dialog's 2-way/3-way and five product criteria.
    void QueryValves(CSortedList& out, bool acceptCompatible, bool setOnly) const;
    void QueryStep(CSortedList& out, const SLadderStep& step) const;
    // The selection on the list, the Dp in Pa (not above 0: none), compatible control types
    // accepted when asked; the number of suggestions. An empty list suggests nothing and
    // mismatches nothing.
    int RunSelection(CSortedList& candidates, double Dp, bool acceptCompatible, bool& sizeMismatch);
    void EditSSelBCv(CDS_SSelBCv* record);
    void WriteRecord(CDS_SSelBCv* record);

    std::unique_ptr<CSelectBCVList> m_pSelectList;
};
