#pragma once
// The individual selection of air vents and dirt separators (selection kind 7, product category
// 8): the flow (or power and DT) of the base, four criteria combos that narrow the catalogue step
// by step (type, family, connection, version; each refills those below it), Suggest into the
// separator result view, a search widened to the type with its own no-device dialog, Select
// into a CDS_SSelAirVentSeparator of AIRVENTSEP_TAB, and the edit of a stored one (2857). There
// is no Dp input.
//
// Invariant: m_pSelectList lives from one RunSelection to the next and the result view shows its
// suggestions. GUI thread only.

#include "core/sortedlist.h"
#include "indsel/dialogs/dlgindsellevels.h"

#include <memory>

class CDS_SSelAirVentSeparator;
class CExtComboBox;
class CSelectSeparatorList;

// What the dialog hands its result view: the chosen items by combo index, the pipe series.
struct SSeparatorInputs : SSelectionInputs {
    int iTypeIndex = -1;
    int iConnectIndex = -1;
    int iVersionIndex = -1;
    IDPTR PipeSeriesIDPtr;
};

class CDlgIndSelSeparator : public CDlgIndSelLevelsBase {
    Q_OBJECT
public:
    enum : int { IDD = 2084, kKind = 7, kCategory = 8 };
    enum : int { IDC_GROUPCRITERIA = 1315 };
    // The combos in cascade order.
    enum Level : int { eType, eFamily, eConnect, eVersion, kLevelCount };

    explicit CDlgIndSelSeparator(QWidget* parent = nullptr);
    ~CDlgIndSelSeparator() override;

    CSelectedProductList* GetSelectList() override;
    // Into an SSeparatorInputs, once the inputs are loaded; nothing otherwise.
    void GetInputs(SSelectionInputs* inputs) override;
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    // Restores the remembered inputs, only while the catalogue offers separators; -1 without
    // PARAM_INDSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    void OnBnClickedSelect() override;

    // From the type down, each combo set to its ID (the first item when absent); a combo whose
    // item changes runs its handler.
    void SelectCombosByIDs(const QString& typeID, const QString& familyID, const QString& connectID,
                           const QString& versionID);

    CExtComboBox* GetpComboType() const { return LevelCombo(eType); }
    CExtComboBox* GetpComboFamily() const { return LevelCombo(eFamily); }
    CExtComboBox* GetpComboConnect() const { return LevelCombo(eConnect); }
    CExtComboBox* GetpComboVersion() const { return LevelCombo(eVersion); }
    const QString& GetTypeID() const { return LevelID(eType); }
    const QString& GetFamilyID() const { return LevelID(eFamily); }
    const QString& GetConnectID() const { return LevelID(eConnect); }
    const QString& GetVersionID() const { return LevelID(eVersion); }

protected:
    void SuggestFromCriteria() override;
    void EditRecord(CData* record) override;

private:
    // The four levels filled in turn with the IDs given, each under those above it.
    void FillLevels(const QString& typeID, const QString& familyID, const QString& connectID,
                    const QString& versionID);
    // Suggests from m_CandidateList; nothing found widens to the type and offers alternatives.
    void RunSelection();
    void WriteRecord(CDS_SSelAirVentSeparator* record);
    void EditSelection(CDS_SSelAirVentSeparator* record);
    // The catalogue's separators of the four IDs, into m_CandidateList.
    void QueryCandidates(const QString& typeID, const QString& familyID, const QString& connectID,
                         const QString& versionID);

    CSortedList m_CandidateList;
    std::unique_ptr<CSelectSeparatorList> m_pSelectList;
    // Set while the accepted alternative is being suggested: no second no-device round.
    bool m_bRetrying = false;
};
