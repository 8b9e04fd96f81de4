#pragma once
// The individual selection of shut-off valves (selection kind 10, product category 11): the flow
// (or power and DT) of the base, six criteria combos that narrow the catalogue step by step
// (type, family, body material, connection, version, PN; each handler refills the next level on
// its first item and runs its handler), Suggest into the shut-off valve result view, a search
// widened to the type with the shared no-device dialog, Select into a CDS_SSelSv of SHUTOFF_TAB,
// and the edit of a stored one (2860). There is no Dp input; the PN is never a criterion of the
// candidates, it only reaches the stored record and the view's columns.
//
// Invariant: m_pSelectList lives from one DoSuggest to the next and the
// result view shows its suggestions. GUI thread only.

#include "core/sortedlist.h"
#include "indsel/dialogs/dlgindsellevels.h"

#include <memory>

class CDS_SSelSv;
class CExtComboBox;
class CSelectShutoffList;

// What the dialog hands its result view: the lower criteria by combo index, the pipe series.
struct SSvInputs : SLowerCriteriaInputs {};

class CDlgIndSelSv : public CDlgIndSelLevelsBase {
    Q_OBJECT
public:
    enum : int { IDD = 24525, kKind = 10, kCategory = 11 };
    enum : int { IDC_GROUPCRITERIA = 1030 };
    // The combos in cascade order.
    enum Level : int { eType, eFamily, eMaterial, eConnect, eVersion, ePN, kLevelCount };

    explicit CDlgIndSelSv(QWidget* parent = nullptr);
    ~CDlgIndSelSv() override;

    CSelectedProductList* GetSelectList() override;
    // Into an SSvInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    // Restores the remembered inputs; -1 without PARAM_INDSEL (the combos stay as they are).
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSelect() override;

    // The catalogue's types (no all-entries item), the given ID's item selected (else the
    // first); the tooltip shows the type's text; then the cascade runs from the type.
    void FillTypeCombo(const QString& typeID);
    // Family, body material, connection and version set to their IDs (the first item when
    // absent), a changed one running its handler; then the PN is only selected.
    void SelectCriteria(const QString& familyID, const QString& materialID, const QString& connectID,
                        const QString& versionID, const QString& PNID);

    CExtComboBox* GetpCombo(Level level) const { return LevelCombo(level); }
    const QString& GetID(Level level) const { return LevelID(level); }

protected:
    void GetKindProducts(CSortedList& out) const override;
    // The flow and the Dp input.
    bool CheckSuggestInputs() override;
    void SuggestFromCriteria() override;
    void EditRecord(CData* record) override;

private:
    // Suggests from m_Candidates; a size mismatch asks for the technical parameters, nothing
    // found widens to the type and offers alternatives. False when no selection list was made.
    bool DoSuggest();
    // Nothing under the criteria: the type's valves alone, and the no-device dialog over them.
    void OfferAlternatives(double flow);
    void WriteRecord(CDS_SSelSv* record);
    void EditSelection(CDS_SSelSv* record);
    void QueryCandidates(bool typeOnly);

    CSortedList m_Candidates;
    std::unique_ptr<CSelectShutoffList> m_pSelectList;
    // Set while the accepted alternative is being suggested: no second no-device round.
    bool m_bRetrying = false;
};
