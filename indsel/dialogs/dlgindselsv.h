#pragma once
// The individual selection of shut-off valves (selection kind 10, product category 11): the flow
// (or power and DT) of the base, six criteria combos that narrow the catalogue step by step
// (type, family, body material, connection, version, PN; each handler refills the next level on
// its first item and runs its handler), Suggest into the shut-off valve result view, a search
// widened to the type with the shared no-device dialog, Select into a CDS_SSelSv of SHUTOFF_TAB,
// and the edit of a stored one (2860). There is no Dp input; the PN is never a criterion of the
// candidates, it only reaches the stored record and the view's columns.
//
// Invariant: the six ID members are those of the combos' items as the cascade last took them
// (empty for an all-entries item); m_pSelectList lives from one DoSuggest to the next and the
// result view shows its suggestions. GUI thread only.

#include "core/sortedlist.h"
#include "indsel/dialogs/dlgindselclearing.h"

#include <memory>

class CDS_SSelSv;
class CExtComboBox;
class CMyToolTipCtrl;
class CSelectShutoffList;

// What the dialog hands its result view: the lower criteria by combo index, the pipe series.
struct SSvInputs : SSelectionInputs {
    int iMaterialIndex = -1;
    int iConnectIndex = -1;
    int iVersionIndex = -1;
    int iPNIndex = -1;
    IDPTR PipeSeriesIDPtr;
};

class CDlgIndSelSv : public CDlgIndSelClearingBase {
    Q_OBJECT
public:
    enum : int { IDD = 24525, kKind = 10, kCategory = 11 };
    enum : int { IDC_GROUPCRITERIA = 1030 };
    // The combos in cascade order.
    enum Level : int { eType, eFamily, eMaterial, eConnect, eVersion, ePN, kLevelCount };

    explicit CDlgIndSelSv(QWidget* parent = nullptr);
    ~CDlgIndSelSv() override;

    // "Shut-off valve".
    QString GetDlgCaption() const override;
    CSelectedProductList* GetSelectList() override;
    // Into an SSvInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CRViewSSelSS* GetLinkedRView() const override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    // Restores the remembered inputs; -1 without PARAM_INDSEL (the combos stay as they are).
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;

    // The catalogue's types (no all-entries item), the given ID's item selected (else the
    // first); the tooltip shows the type's text; then the cascade runs from the type.
    void FillTypeCombo(const QString& typeID);
    // Family, body material, connection and version set to their IDs (the first item when
    // absent), a changed one running its handler; then the PN is only selected.
    void SelectCriteria(const QString& familyID, const QString& materialID, const QString& connectID,
                        const QString& versionID, const QString& PNID);
    // The handler of a level: takes the IDs of it and those above, refills the next level on its
    // first item and runs its handler; the PN's clears the results.
    void OnCbnSelChange(Level level);
    void OnCbnSelChangeType() { OnCbnSelChange(eType); }
    void OnCbnSelChangeFamily() { OnCbnSelChange(eFamily); }
    void OnCbnSelChangeBdyMat() { OnCbnSelChange(eMaterial); }
    void OnCbnSelChangeConnect() { OnCbnSelChange(eConnect); }
    void OnCbnSelChangeVersion() { OnCbnSelChange(eVersion); }
    void OnCbnSelChangePN() { OnCbnSelChange(ePN); }

    CExtComboBox* GetpCombo(Level level) const { return m_pCombo[level]; }
    const QString& GetID(Level level) const { return m_strID[level]; }

protected:
    void GetKindProducts(CSortedList& out) const override;
    bool event(QEvent* e) override;

private:
    void BuildControls();
    // False, with message 21589 and the focus on the flow, at zero flow.
    bool CheckInputs();
    // Suggests from m_Candidates; a size mismatch asks for the technical parameters, nothing
    // found widens to the type and offers alternatives. False when no selection list was made.
    bool DoSuggest();
    // Nothing under the criteria: the type's valves alone, and the no-device dialog over them.
    void OfferAlternatives(double flow);
    void WriteRecord(CDS_SSelSv* record);
    void EditSelection(CDS_SSelSv* record);
    void QueryCandidates(bool typeOnly);

    CExtComboBox* m_pCombo[kLevelCount] = {};
    QString m_strID[kLevelCount];
    CSortedList m_Candidates;
    std::unique_ptr<CSelectShutoffList> m_pSelectList;
    // Set while the accepted alternative is being suggested: no second no-device round.
    bool m_bRetrying = false;
};
