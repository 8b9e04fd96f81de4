#pragma once
// The pages of the "Hydronic circuit calculation" branch of the technical parameters: the
// automatic check, the proposed actuators, the default products of six kinds per size range and
// the default pipe series with the pipe safety factor. Unlike the other pages they edit
// GENERAL_PARAMS and its default-product record (CPrjParams), not PARAM_TECH. Each page holds a
// copy of what it edits; the project changes only in Save, which (except on the main page)
// also writes the values under the profile section the dialog passes. Init(true) first refills
// every default product of the project from the catalogue. GUI thread only.
//
// A stored default that the catalogue no longer lists is replaced by the list's first entry, and
// the replacement is logged with the old ID ("tarvello.techparam").

#include "dialogs/proppages/dlgctrlproppage.h"

#include <QString>

#include <array>

class CDataBase;
class CDS_ProjectParams;
class CExtComboBox;
class CExtEdit;
class CPrjParams;
class CRankList;
class CSortedList;
class CXGroupBox;
class QCheckBox;
class QLabel;
class QTextEdit;

// The root page (template 2070): "Automatic check of hydronic calculation".
class CDlgTPPageMainHC : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    enum : int { IDC_CHECK_AUTOCHECK = 1244 };
    CDlgTPPageMainHC();
    bool OnInitDialog() override;
    void Init(bool reset) override;
    // The flag into GENERAL_PARAMS when the window exists; no profile key.
    void Save(const QString& section) override;
    QCheckBox* GetCheck() const { return m_pCheck; }

private:
    QCheckBox* m_pCheck;
    bool m_bAutoCheck = true;
};

// The actuators proposed for control valves (template 2069): two switches, the power supply,
// input signal and fail-safe lists cascading in that order over the catalogue's actuators.
class CDlgTPPageHCActuators : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    enum : int {
        IDC_CHECK_AUTO = 1146,
        IDC_CHECK_PACKAGE = 1243,
        IDC_COMBO_POWER = 1238,
        IDC_COMBO_INPUT = 1239,
        IDC_COMBO_FAILSAFE = 1241,
    };
    CDlgTPPageHCActuators();
    bool OnInitDialog() override;
    void Init(bool reset) override;
    // The values into CPrjParams when the window exists, then the five keys from it.
    void Save(const QString& section) override;
    QCheckBox* GetAutoCheck() const { return m_pAuto; }
    QCheckBox* GetPackageCheck() const { return m_pPackage; }
    CExtComboBox* GetCombo(int id) const;

private:
    void FillPowerSupplies();
    void FillInputSignals();
    void FillFailSafe();
    // Fills the combo from the list when it has entries and selects the stored ID's entry, else
    // the first (whose ID goes into id when given); enabled with more than one entry; the list
    // is emptied. Null id: nothing is selected by ID.
    void FillCombo(CRankList& list, CExtComboBox* combo, int count, QString* id);
    // With automatic selection each list is enabled when it offers a choice; without, none is.
    void ApplyAutoRule();
    void OnPowerChanged();
    void OnInputChanged();
    void OnFailSafeChanged();

    QCheckBox* m_pAuto;
    QCheckBox* m_pPackage;
    CExtComboBox* m_pPower;
    CExtComboBox* m_pInput;
    CExtComboBox* m_pFailSafe;
    bool m_bAuto = true;
    bool m_bPackage = true;
    QString m_strPowerID;
    QString m_strInputID;
    int m_iFailSafe = -1;
    bool m_bFilling = false;
};

// The default product of one kind (template 399), chosen per size range by six cascading
// criteria. Range 0 is "DN 50 and below" (profile key part "Blw65"), range 1 "DN 65 and above"
// ("Abv50"). The twelve ID strings are the working copy of twelve CPrjParams slots; kind 5 starts
// range 1 empty with its group disabled. Notes tell when the choice exists only in one
// construction (control valves) or only for part of the range's sizes.
class CDlgTPPageHC : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    enum Kind : int { kBv = 0, kCv, kBCv, kPICv, kDpC, kDpCBCValve, kKindCount };
    enum Criterion : int { kType = 0, kFamily, kBdyMat, kConnect, kVersion, kPN, kCriterionCount };
    static constexpr int kRangeCount = 2;
    enum : int { IDC_EDIT_NOTE0 = 1824, IDC_EDIT_NOTE1 = 1826, IDC_EDIT_PRIORITIES = 1828 };
    enum : int { IDC_GROUP_BLW65 = 1812, IDC_GROUP_ABV50 = 1811 };
    // The note slots of a range.
    enum : int { kSizeNote = 0, kConstructionNote = 1 };

    explicit CDlgTPPageHC(int kind);
    ~CDlgTPPageHC() override;
    bool OnInitDialog() override;
    void Init(bool reset) override;
    // The twelve strings into their slots, then under the kind's twelve keys; only when the
    // window exists.
    void Save(const QString& section) override;

    int GetKind() const { return m_iKind; }
    CExtComboBox* GetCombo(int range, int criterion) const;
    CXGroupBox* GetGroup(int range) const { return m_pGroups[size_t(range)]; }
    const QString& GetIDString(int range, int criterion) const;
    // The CPrjParams slot of a range's criterion for this kind.
    int SlotOf(int range, int criterion) const;
    QTextEdit* GetNoteEdit(int range) const { return m_pNoteEdits[size_t(range)]; }
    QTextEdit* GetPrioritiesEdit() const { return m_pPriorities; }
    // The marker icon and number of a range's note.
    QLabel* GetNoteMarker(int range) const { return m_pNoteNumbers[size_t(range)]; }
    bool IsNoteShown(int range, int slot) const { return m_Notes[size_t(range)][size_t(slot)].shown; }
    const QString& GetNoteText(int range, int slot) const { return m_Notes[size_t(range)][size_t(slot)].text; }

private:
    struct SNote {
        bool shown = false;
        QString text;
    };

    void BuildRange(int range);
    // Fills the criterion and every criterion below it of the range.
    void FillFrom(int range, int criterion);
    // The criterion's catalogue list under the range's choices above it; its entry count.
    int BuildList(int range, int criterion, CSortedList& list) const;
    void FillCombo(CSortedList& list, CExtComboBox* combo, int count, int range, int criterion);
    void OnSelChange(int range, int criterion);
    void UpdateConstructionNote(int range);
    void UpdateSizeNote(int range);
    void SetNote(int range, int slot, bool shown, const QString& text);
    // The criteria lists' size bounds of a range (DN_TAB size keys).
    void RangeBounds(int range, int& lo, int& hi) const;
    CDS_ProjectParams* Params() const;

    int m_iKind;
    std::array<CXGroupBox*, kRangeCount> m_pGroups{};
    std::array<std::array<CExtComboBox*, kCriterionCount>, kRangeCount> m_pCombos{};
    std::array<std::array<QString, kCriterionCount>, kRangeCount> m_IDs;
    std::array<std::array<SNote, 2>, kRangeCount> m_Notes;
    std::array<QTextEdit*, kRangeCount> m_pNoteEdits{};
    std::array<QLabel*, kRangeCount> m_pNoteIcons{};
    std::array<QLabel*, kRangeCount> m_pNoteNumbers{};
    std::array<QLabel*, kRangeCount> m_pTypeIcons{};
    std::array<QLabel*, kRangeCount> m_pTypeNumbers{};
    QTextEdit* m_pPriorities;
    CDataBase* m_pTADB = nullptr;
    // Programmatic fills do not count as the user's choice.
    bool m_bFilling = false;
    // Filling from the stored defaults (Init), where a replaced default is logged.
    bool m_bInitFill = false;
};

// The default pipe series and the pipe safety factor (template 345).
class CDlgTPPageHCPipes : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    enum : int { IDC_COMBO_CIRC = 1645, IDC_COMBO_DISTSUPPLY = 1845, IDC_COMBO_DISTRETURN = 1849, IDC_EDIT_MARGIN = 1167 };
    // The highest margin, %.
    static constexpr double kMaxMargin = 100;
    static constexpr int kIdsInvalidValue = 21468;

    CDlgTPPageHCPipes();
    bool OnInitDialog() override;
    void Init(bool reset) override;
    // Empty margin: 21468 and false; above 100: false without a message; not a number: kept.
    bool Verify() override;
    // The series and the factor (margin / 100 + 1, only when it differs) when the window exists;
    // then always the three keys from the project's slots.
    void Save(const QString& section) override;
    CExtComboBox* GetCombo(int id) const;
    CExtEdit* GetMarginEdit() const { return m_pMargin; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FillCombo(CRankList& list, CExtComboBox* combo, int count, QString& id);

    std::array<CExtComboBox*, 3> m_pCombos{};
    std::array<QString, 3> m_IDs;
    CExtEdit* m_pMargin;
    double m_dMargin = 5;
    CDataBase* m_pTADB = nullptr;
};
