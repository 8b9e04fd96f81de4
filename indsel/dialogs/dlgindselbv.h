#pragma once
// The individual selection of manual balancing valves (selection kind 0, product category 0):
// the design values of the base, six criteria combos that narrow the catalogue step by step
// (type, family, body material, connection, version, PN; each refills those below it), Suggest
// into the balancing-valve result view, Select into a CDS_SSelBv of REGVALV_TAB, and the edit of
// a stored valve (2851). A fixed-orifice type has no Dp input.
//
// Invariant: the six ID members are those of the combos' current items (empty for an
// all-entries item), refreshed by each combo handler; m_pSelectList lives from one RunSelection
// to the next and the result view shows its suggestions. IDs remembered in PARAM_INDSEL are cut
// to 23 characters, so a combo takes the item whose ID begins with such an ID when none carries
// it whole. GUI thread only.

#include "core/sortedlist.h"
#include "indsel/dialogs/dlgindselclearing.h"

#include <memory>

class CDS_SSelBv;
class CExtComboBox;
class CExtComboBoxEx;
class CImageList;
class CRViewSSelBv;
class CSelectList;
struct SChoiceRequest;

// What the dialog hands its result view: the Dp, the lower criteria by combo index, the series.
struct SBvInputs : SLowerCriteriaInputs {
    int iDpCheck = 0;
    double dDp = 0.0; // Pa; 0 when unknown
};

class CDlgIndSelBv : public CDlgIndSelClearingBase {
    Q_OBJECT
public:
    enum : int { IDD = 322, kKind = 0 };
    enum : int {
        IDC_GROUPVALVE = 1030,
        IDC_COMBORVTYPE = 1064,
    };

    explicit CDlgIndSelBv(QWidget* parent = nullptr);
    ~CDlgIndSelBv() override;

    // "Regulating valve".
    QString GetDlgCaption() const override;
    CSelectedProductList* GetSelectList() override;
    // Into an SBvInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CRViewSSelSS* GetLinkedRView() const override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;
    void OnEnChangeDp() override;

    // The types of RVTYPE_TAB that have a selectable valve (never "RVTYPE_MV"); the given ID's
    // item selected, else the first; then the cascade runs from the type.
    void FillTypeCombo(const QString& typeID);
    // The five lower combos set to the IDs from the top, each handler refilling those below; the
    // PN is only selected.
    void SelectCombosByIDs(const QString& familyID, const QString& materialID, const QString& connectID,
                           const QString& versionID, const QString& PNID);
    // The combo handlers (the cascade).
    void OnCbnSelChangeType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeBdyMat();
    void OnCbnSelChangeConnect();
    void OnCbnSelChangeVersion();
    void OnCbnSelChangePN();

    CExtComboBoxEx* GetpComboType() const { return m_pComboType; }
    CExtComboBox* GetpComboFamily() const { return m_pComboFamily; }
    CExtComboBox* GetpComboMaterial() const { return m_pComboMaterial; }
    CExtComboBox* GetpComboConnect() const { return m_pComboConnect; }
    CExtComboBox* GetpComboVersion() const { return m_pComboVersion; }
    CExtComboBox* GetpComboPN() const { return m_pComboPN; }
    const QString& GetTypeID() const { return m_strTypeID; }
    const QString& GetPNID() const { return m_strPNID; }

protected:
    void GetKindProducts(CSortedList& out) const override;
    bool event(QEvent* e) override;
    bool OnCommand(int id) override;

private:
    void BuildControls();
    // False, with message 21589 or after the Dp question, when the Suggest cannot run.
    bool CheckInputs();
    // The candidates of the combos' criteria, then RunSelection.
    void SuggestFromCombos();
    void RunSelection();
    // Edits the stored valve: Selection tab, category 0, its fluid, pipes, criteria and values,
    // edit mode, and a Suggest posted.
    void EditSSelBv(CDS_SSelBv* record);
    // Writes the dialog's values into the record, each only when it differs.
    void WriteRecord(CDS_SSelBv* record);
    void RefreshIDs();
    // Refills a lower combo of the cascade from the list with its all-entries text.
    void FillCriteriaCombo(CExtComboBox* combo, const CSortedList& list, int allTextId);

    CExtComboBoxEx* m_pComboType = nullptr;
    CExtComboBox* m_pComboFamily = nullptr;
    CExtComboBox* m_pComboMaterial = nullptr;
    CExtComboBox* m_pComboConnect = nullptr;
    CExtComboBox* m_pComboVersion = nullptr;
    CExtComboBox* m_pComboPN = nullptr;
    QString m_strTypeID;
    QString m_strFamilyID;
    QString m_strMaterialID;
    QString m_strConnectID;
    QString m_strVersionID;
    QString m_strPNID;
    CSortedList m_CandidateList;
    std::unique_ptr<CSelectList> m_pSelectList;
    std::unique_ptr<CImageList> m_pTypeImages;
    std::unique_ptr<CImageList> m_pTypeImagesGrey;
    QList<QPixmap> m_TypePixmaps;
    QList<QPixmap> m_TypePixmapsGrey;
    // Set while an accepted alternative is being suggested: no second no-device round.
    bool m_bRetrying = false;
};
