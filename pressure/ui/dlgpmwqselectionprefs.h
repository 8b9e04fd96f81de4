#pragma once
// The modal "Pressurisation & Water Quality selection preferences" (template 2095): the eleven
// preferences of the pressure-maintenance selection as check boxes and the redundancy choice
// from the catalogue's "PMREDUNDANCY_TAB". It edits the caller's preferences in place on OK and
// tells whether a value changed; the caller then sends 2873 with code 12.
//
// Invariant: the caller's preferences change only on OK; Cancel leaves them as they were. The
// copy taken at construction is what "changed" compares against. GUI thread only.

#include "pressure/model/pmwqprefs.h"
#include "ui/dialogext.h"

#include <array>

class CExtComboBox;
class QCheckBox;
class QPushButton;

class CDlgPMWQSelectionPrefs : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2095;
    enum : int {
        IDC_GROUPGENERAL = 1370,
        IDC_CHECKCOMBINED = 1146,
        IDC_STATICREDUNDANCY = 1371,
        IDC_COMBOREDUNDANCY = 1391,
        IDC_GROUPPUMP = 1374,
        IDC_CHECKBUFFERVESSEL = 1154,
        IDC_GROUPCOMPRESSOR = 1372,
        IDC_CHECKINTCOATING = 1147,
        IDC_CHECKEXTAIR = 1148,
        IDC_GROUPDEGASSING = 1384,
        IDC_CHECKINSULATED = 1149,
        IDC_CHECKECOAUTO = 1150,
        IDC_CHECKPENDRIK = 1151,
        IDC_GROUPMAKEUP = 1385,
        IDC_CHECKBREAKTANK = 1152,
        IDC_CHECKDUTYSTANDBY = 1153,
    };

    // prefs: the caller's, edited on OK (null: the dialog does not open).
    CDlgPMWQSelectionPrefs(CPMWQPrefs* prefs, QWidget* parent = nullptr);
    ~CDlgPMWQSelectionPrefs() override;

    // Texts, the check boxes from preferences 0 and 3 to 10, the redundancy list; false without
    // preferences.
    bool OnInitDialog() override;
    // Every child of "PMREDUNDANCY_TAB" that is a text entry, with its localised text; the last
    // entry the preferences' redundancy matches is selected, else the first. Without the table
    // the list stays as it is.
    void FillRedundancyCombo();
    // Preferences 0, the redundancy of the selected entry (none selected: unchanged) and 3 to 10
    // into the caller's object; the modified flag set when one of the eleven values differs.
    void accept() override;
    // OnInitDialog, then modal: IDOK or IDCANCEL (also when it cannot open).
    int DoModal();

    // 1 after an OK that changed a value, else 0.
    int GetModified() const { return m_iModified; }
    // The check box of preference n (1 and 2 have none: null).
    QCheckBox* GetCheckBox(int n) const;
    CExtComboBox* GetRedundancyCombo() const { return m_pRedundancy; }
    QPushButton* GetOkButton() const { return m_pOk; }

private:
    void CreateControls();

    CPMWQPrefs* m_pPrefs;
    CPMWQPrefs m_Original;
    int m_iModified = 0;
    std::array<QCheckBox*, CPMWQPrefs::ePrefCount> m_Checks{};
    CExtComboBox* m_pRedundancy = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
