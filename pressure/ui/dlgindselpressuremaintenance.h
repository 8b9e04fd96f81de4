#pragma once
// The pressure-maintenance selection dialog of the Selection tab (selection kind 8): the type,
// the water make-up and the vacuum degassing among what the catalogue offers, one input panel
// per application type (heating 1, cooling 2, solar 4, no pressure maintenance 5), Suggest into
// the result view, Select into a stored selection of "PRESSMAINT_TAB" after the confirmation,
// the edit of a stored selection (2858), and the preferences the ribbon shows and toggles
// (2873) with their availability from the catalogue.
//
// Invariant: exactly one panel is shown once a type has been evaluated (key 6: none yet); the
// others stay hidden but get the same propagated values and group changes. The selection list
// lives from one Suggest to the next; the view's source reads it. The edited selection is kept
// by ID and resolved on every use: a record gone from the project means normal mode. A record
// being edited changes only when its confirmation says OK. GUI thread only.

#include "app/selectiontab.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "pressure/model/pmwqprefs.h"
#include "pressure/ui/dlgindselpmpanelbase.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class CDS_IndSelParameter;
class CDS_SSelPMaint;
class CExtComboBox;
class CPMSelectListSource;
class CRViewSSelPM;
class CSelectPMList;
class IPMGraphsOutput;
class QCheckBox;
class QLabel;
class QPushButton;

class CDlgIndSelPressureMaintenance : public CDlgSelectionBase, public PMPanelCallbacks, public IPMWQPrefs {
    Q_OBJECT
public:
    static constexpr int kKind = 8;
    static constexpr int kTemplateId = 2088;
    enum : int {
        IDC_STATICPMTYPE = 1316,
        IDC_COMBOPMTYPE = 1317,
        IDC_PLACEHOLDER = 1318,
        IDC_STATICWATERMAKEUP = 1319,
        IDC_COMBOWATERMAKEUP = 1320,
        IDC_STATICOPTIONAL = 1322,
        IDC_CHECKDEGASSING = 1147,
        IDC_BUTTONSUGGEST = 1070,
        IDC_BUTTONSELECT = 1071,
        IDC_BUTTONRESET = 1034,
        IDC_BUTTONCANCEL = 1073,
    };
    // Panel keys: the application types, then no pressure maintenance; 6 none.
    enum : int { kPanelHeating = 1, kPanelCooling = 2, kPanelSolar = 4, kPanelNoPM = 5, kPanelNone = 6 };
    // Degasser and make-up option flags: the preferences 0 to 10.
    using OptionFlags = std::array<bool, CPMWQPrefs::ePrefCount>;

    explicit CDlgIndSelPressureMaintenance(QWidget* parent = nullptr);
    ~CDlgIndSelPressureMaintenance() override;

    // Controls and texts, the four panels (none shown), the availability, the application type
    // of the technical parameters; true.
    bool OnInitDialog() override;
    // "Pressurisation - " and the project's application type.
    QString GetDlgCaption() const override;
    void SaveSelectionParameters() override;
    // The ribbon's application type changed while this dialog is current.
    void OnApplicationTypeChange(int type) override;
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    qint64 OnPipeChange(quintptr wParam, qintptr lParam) override;
    qint64 OnTechParamChange(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    qint64 OnWaterChange(quintptr wParam, qintptr lParam) override;
    CRViewSSelSS* GetLinkedRView() const override;
    // As wide as the panels, or as the labels and the longest item of either combo need; as
    // tall as the shown panel reaches. The tab fits its page to it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The list of the last Suggest; null before.
    CSelectPMList* GetSelectPMList() const { return m_pSelectList.get(); }

    // ---- Buttons and choices, as the user works them.
    void OnBnClickedSuggest();
    void OnBnClickedSelect();
    void OnBnClickedReset();
    void OnBnClickedCancel();
    void OnCbnSelChangePMType();
    void OnCbnSelChangeWaterMakeUp();
    void OnBnClickedDegassing();
    // 2858: the record of the ID edited again; ignored for another kind, no input, or an
    // application type the technical parameters do not offer. 0.
    qint64 OnEditStoredSelection(CData* record);
    // 2873: the ribbon changed a preference (wparam the control, lparam its value). 1.
    qint64 OnPMWQPrefChanged(quintptr control, qintptr value);
    // The view's link under a sheet: the rejected products of the kind in their modal dialog,
    // while the view shows this dialog's list.
    void OnExcludedProductsRequested(int kind);

    // ---- The catalogue's offer (dlgindselpmrules.cpp).
    // The types of "PRESSMAINTTYPECB_TAB" with an available product (or without children); the
    // wanted one selected, else the first.
    void FillPMTypeCombo(const QString& wantedID);
    // "WATERMAKEUPTYPECB_TAB" by its first ID string as a number (not a number: left out).
    void FillWaterMakeUpCombo(const QString& wantedID);
    bool IsPMTypeInCombo(const QString& typeID) const;
    void UpdateSuggestButton();
    // The availability matrix and the two option tables from the catalogue's units and vessels.
    void BuildPrefsAvailability();
    // Which preferences the ribbon may offer for the choices; the user's still possible ticks kept.
    void UpdatePMWQPrefs();
    QString GetPMTypeID() const;
    QString GetWaterMakeUpID() const;

    // ---- PMPanelCallbacks.
    QWidget* GetOwnerWindow() override { return this; }
    void ClearResults() override { CDlgSelectionBase::ClearResults(); }
    void Suggest() override { OnBnClickedSuggest(); }
    CRViewSSelSS* GetLinkedRView() override { return std::as_const(*this).GetLinkedRView(); }
    void PropagatePressurisationOn(CDlgIndSelPMPanelBase* source, int value) override;
    void PropagatePumpHead(CDlgIndSelPMPanelBase* source, double value) override;
    void PropagateNPSH(CDlgIndSelPMPanelBase* source, double value) override;
    void PropagateMaxWidth(CDlgIndSelPMPanelBase* source, double value) override;
    void PropagateMaxHeight(CDlgIndSelPMPanelBase* source, double value) override;
    void FocusSuggestButton() override;
    void EnableSelectButton(bool enable) override;
    bool IsDegassingChecked() override;
    bool IsWaterMakeUpSelected() override;

    // ---- IPMWQPrefs: the ribbon's view of the preferences.
    bool GetPrefValue(int n) const override { return m_Prefs.GetPrefValue(n); }
    void SetPrefValue(int n, bool value) override { m_Prefs.SetPrefValue(n, value); }
    bool IsPrefDisabled(int n) const override { return m_Prefs.IsPrefDisabled(n); }
    void SetRedundancy(const QString& ID) override { m_Prefs.SetRedundancyID(ID); }
    QString GetRedundancy() const override { return m_Prefs.GetRedundancyID(); }

    // ---- The result view's notifications (nothing while hidden).
    void OnRViewSSelSelectProduct() override;
    void OnRViewSSelSelectionChanged(bool selected) override;
    void OnRViewSSelLostFocusWithTabKey(bool backward) override;
    // Enter: Select when it is enabled, else Suggest (posted); Escape: to the first edit.
    void OnRViewSSelKeyboardEvent(int key) override;

    CPMWQPrefs& GetPrefs() { return m_Prefs; }
    const CPMWQPrefsValidation& GetPrefsValidation() const { return m_Validation; }
    const std::map<int, OptionFlags>& GetDegasserOptions() const { return m_DegasserOptions; }
    CDlgIndSelPMPanelBase* GetPanel(int key) const;
    int GetCurrentPanelKey() const { return m_iCurrentKey; }
    // The record being edited, null when none or gone.
    CDS_SSelPMaint* GetEditedSelection() const;
    CExtComboBox* GetComboPMType() const { return m_pComboPMType; }
    CExtComboBox* GetComboWaterMakeUp() const { return m_pComboWaterMakeUp; }
    QCheckBox* GetCheckDegassing() const { return m_pCheckDegassing; }
    QPushButton* GetButtonSuggest() const { return m_pButtonSuggest; }
    QPushButton* GetButtonSelect() const { return m_pButtonSelect; }
    QPushButton* GetButtonReset() const { return m_pButtonReset; }
    QPushButton* GetButtonCancel() const { return m_pButtonCancel; }

protected:
    bool event(QEvent* e) override;

private:
    void CreateControls();
    void CreatePanels();
    // The labels, combos and box of the top rows after their texts and items: the combos as
    // wide as their longest item (never narrower than the designed width), the dialog widened
    // to hold them.
    void PlaceChoiceRows();
    int ComboLeft() const;
    int ChoicesWidth() const;
    // The bottom of the current panel (only when shown, with shownOnly), else the placeholder's top:
    // the dialog's height in pixels.
    int ContentBottom(bool shownOnly) const;
    // Hides the shown panel (unless none), shows the key's, which becomes current.
    void SwitchPanel(int key);
    void ResizeToPanel();
    void UpdateEditModeButtons();
    void ResetView();
    // The type, make-up and degassing into the list's input.
    void FillInput(CPMInputUser* input);
    // Select's record written and confirmed; true on OK.
    bool ConfirmSelection(CDS_SSelPMaint* record);
    int ApplicationType() const;
    CDS_IndSelParameter* GetIndSelParameter() const;
    template <typename F>
    void ForOtherPanels(CDlgIndSelPMPanelBase* source, F f);
    // BuildPrefsAvailability's steps.
    void BuildDegasserOptions();
    void BuildMakeUpGroupOptions();
    void MarkUnits();
    void MarkVessels();
    // UpdatePMWQPrefs's first part: the fixed and forced-off preferences of the application
    // type and the pressure-maintenance type, and the matrix rows that type concerns.
    std::vector<int> ConcernedRows(std::array<bool, CPMWQPrefs::ePrefCount>& fixed);

    static constexpr int kMargin = 8;       // px, left and right of the top rows
    static constexpr int kComboLeft = 190;  // px, the designed place of the combos
    static constexpr int kComboWidth = 202; // px, their designed (narrowest) width

    QLabel* m_pLabelPMType = nullptr;
    QLabel* m_pLabelOptional = nullptr;
    QLabel* m_pLabelWaterMakeUp = nullptr;
    CExtComboBox* m_pComboPMType = nullptr;
    CExtComboBox* m_pComboWaterMakeUp = nullptr;
    QCheckBox* m_pCheckDegassing = nullptr;
    QPushButton* m_pButtonSuggest = nullptr;
    QPushButton* m_pButtonSelect = nullptr;
    QPushButton* m_pButtonReset = nullptr;
    QPushButton* m_pButtonCancel = nullptr;
    QWidget* m_pPlaceholder = nullptr;
    std::map<int, CDlgIndSelPMPanelBase*> m_mapPanels;
    int m_iCurrentKey = kPanelNone;
    std::unique_ptr<CSelectPMList> m_pSelectList;
    std::unique_ptr<CPMSelectListSource> m_pSource;
    std::unique_ptr<IPMGraphsOutput> m_pGraphs;
    CPMWQPrefs m_Prefs;
    CPMWQPrefsValidation m_Validation;
    std::map<int, OptionFlags> m_DegasserOptions;
    std::map<QString, std::map<int, OptionFlags>> m_MakeUpGroupOptions;
    QString m_strEditedID;
    bool m_bInitialised = false;
};

// The Selection tab's dialog of key 8 and the individual-selection parameters it needs.
void RegisterPressureUiLibrary();
