#pragma once
// The individual selection of air vents and dirt separators (selection kind 7, product category
// 8): the flow (or power and DT) of the base, four criteria combos that narrow the catalogue step
// by step (type, family, connection, version; each refills those below it), Suggest into the
// separator result view, a search widened to the type with its own no-device dialog, Select
// into a CDS_SSelAirVentSeparator of AIRVENTSEP_TAB, and the edit of a stored one (2857). There
// is no Dp input.
//
// Invariant: after every fill the remembered ID of a level is that of the item the combo shows
// (empty for an all-entries item), so the levels below are filtered by what the user sees;
// m_pSelectList lives from one RunSelection to the next and the result view shows its
// suggestions. GUI thread only.

#include "core/sortedlist.h"
#include "indsel/dialogs/dlgindselclearing.h"

#include <memory>

class CDS_SSelAirVentSeparator;
class CExtComboBox;
class CMyToolTipCtrl;
class CSelectSeparatorList;
struct SChoiceRequest;

// What the dialog hands its result view: the chosen items by combo index, the pipe series.
struct SSeparatorInputs : SSelectionInputs {
    int iTypeIndex = -1;
    int iConnectIndex = -1;
    int iVersionIndex = -1;
    IDPTR PipeSeriesIDPtr;
};

class CDlgIndSelSeparator : public CDlgIndSelClearingBase {
    Q_OBJECT
public:
    enum : int { IDD = 2084, kKind = 7, kCategory = 8 };
    enum : int { IDC_GROUPCRITERIA = 1315 };

    explicit CDlgIndSelSeparator(QWidget* parent = nullptr);
    ~CDlgIndSelSeparator() override;

    // "Water quality".
    QString GetDlgCaption() const override;
    CSelectedProductList* GetSelectList() override;
    // Into an SSeparatorInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    CRViewSSelSS* GetLinkedRView() const override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    // Restores the remembered inputs, only while the catalogue offers separators; -1 without
    // PARAM_INDSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSuggest() override;
    void OnBnClickedSelect() override;

    // The fills of the four levels: the catalogue's values under the remembered IDs above, the
    // given ID's item selected (else the first), then that level's remembered ID taken from it.
    void FillTypeCombo(const QString& typeID);
    void FillFamilyCombo(const QString& familyID);
    void FillConnectCombo(const QString& connectID);
    void FillVersionCombo(const QString& versionID);
    // From the type down, each combo set to its ID (the first item when absent); a combo whose
    // item changes runs its handler.
    void SelectCombosByIDs(const QString& typeID, const QString& familyID, const QString& connectID,
                           const QString& versionID);
    // The combo handlers (the cascade): each refills the levels below on their first items.
    void OnCbnSelChangeType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeConnect();
    void OnCbnSelChangeVersion();

    CExtComboBox* GetpComboType() const { return m_pCombo[0]; }
    CExtComboBox* GetpComboFamily() const { return m_pCombo[1]; }
    CExtComboBox* GetpComboConnect() const { return m_pCombo[2]; }
    CExtComboBox* GetpComboVersion() const { return m_pCombo[3]; }
    const QString& GetTypeID() const { return m_strTypeID; }
    const QString& GetFamilyID() const { return m_strFamilyID; }
    const QString& GetConnectID() const { return m_strConnectID; }
    const QString& GetVersionID() const { return m_strVersionID; }

protected:
    bool event(QEvent* e) override;

private:
    void BuildControls();
    // The separators' request under the criteria chosen so far.
    SChoiceRequest SepRequest() const;
    // Suggests from m_CandidateList; nothing found widens to the type and offers alternatives.
    void RunSelection();
    void WriteRecord(CDS_SSelAirVentSeparator* record);
    void EditSelection(CDS_SSelAirVentSeparator* record);
    // The catalogue's separators of the four IDs, into m_CandidateList.
    void QueryCandidates(const QString& typeID, const QString& familyID, const QString& connectID,
                         const QString& versionID);

    CExtComboBox* m_pCombo[4] = {};
    QString m_strTypeID;
    QString m_strFamilyID;
    QString m_strConnectID;
    QString m_strVersionID;
    CSortedList m_CandidateList;
    std::unique_ptr<CSelectSeparatorList> m_pSelectList;
    // Set while the accepted alternative is being suggested: no second no-device round.
    bool m_bRetrying = false;
};
