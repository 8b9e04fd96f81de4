#pragma once
// The two criteria pages of the Dp-controller batch dialog: the controller's ("DpC", template
// 414) and its measuring valve's ("Bv", template 415). Each shows the two size-range frames
// ("DN 50 and below", "DN 65 and above") with six criteria each, type down to PN, keeps the IDs
// chosen in a criteria record of its own that the owner hands to the rows' batch lists, runs the
// criteria cascade on its own combos (the owner asked before shown results go, told when the PN
// level was reached), and keeps its IDs in PARAM_BATCHSEL under the "DpC" or "DpCBv" keys.
//
// Invariant: the twelve IDs of m_Criteria are those of the combos' current items once a fill or
// a cascade has ended (an empty combo gives ""); the small range lists products up to the size
// key of "DN_50", the large one from that of "DN_65". The owner outlives the page. GUI thread.

#include "selection/batchselcriteria.h"
#include "ui/dialogext.h"

class CDlgBatchSelDpC;
class CExtComboBox;
class CKelDatabase;
class CSortedList;
class CXGroupBox;
class QLabel;
struct BatchSelectionParameters;

// What both pages share; each page gives its template, builders and stored fields.
class CDlgBatchSelDpC_CriteriaTab : public CDialogExt {
    Q_OBJECT
public:
    enum : int { IDC_GROUPBELOW65 = 1292, IDC_GROUPABOVE50 = 1031 };
    using StoredID = QString BatchSelectionParameters::*;

    CDlgBatchSelDpC_CriteriaTab(int dialogId, CDlgBatchSelDpC* owner);
    ~CDlgBatchSelDpC_CriteriaTab() override;

    // Frame icons and switches, captions and labels; true.
    bool OnInitDialog() override;
    // The stored IDs of PARAM_BATCHSEL into m_Criteria and the twelve combos filled, small range
    // first, type to PN; 0, or -1 (nothing changed) without PARAM_BATCHSEL. No cascade runs.
    int LoadCriteria();
    // The frames, the combos (one with one item or none stays disabled) and their labels.
    void EnableCriteria(bool enable);
    // Every combo's ID into its stored field where it differs, at most 23 characters; nothing
    // without PARAM_BATCHSEL.
    void SaveCriteria();

    CExtComboBox* GetCombo(bool above50, int level) const;
    QLabel* GetLabel(bool above50, int level) const;
    CXGroupBox* GetGroupBelow65() const { return m_pGroupBelow65; }
    CXGroupBox* GetGroupAbove50() const { return m_pGroupAbove50; }
    const BatchSelCriteria& GetCriteria() const { return m_Criteria; }
    BatchSelCriteria& GetCriteria() { return m_Criteria; }

    // Refill one level of a range for the criteria above it: the ID's item selected, else the
    // first, whose ID is then taken.
    void FillCombo(bool above50, int level, QString& ID);
    // The cascade of one combo (levels type, family, body material, connection, version, PN).
    void OnCbnSelChange(bool above50, int level);

protected:
    // The catalogue entries of a level of a range, filtered by the levels above and the sizes.
    virtual void BuildList(const CKelDatabase& db, CSortedList* list, bool above50, int level, int minSize,
                           int maxSize) const = 0;
    // The page's field of PARAM_BATCHSEL for a level of a range.
    virtual StoredID StoredField(bool above50, int level) const = 0;

    CDlgBatchSelDpC* m_pOwner = nullptr;
    BatchSelCriteria m_Criteria;

private:
    void BuildControls();
    // The size keys of "DN_50" and "DN_65" of "DN_TAB" (0 when missing).
    void ReadSizeKeys(int& dn50, int& dn65) const;
    // The cascade's refusal: the level's stored item selected again.
    void RestoreStoredItem(bool above50, int level);

    CXGroupBox* m_pGroupBelow65 = nullptr;
    CXGroupBox* m_pGroupAbove50 = nullptr;
    CExtComboBox* m_pCombos[2][6] = {};
    QLabel* m_pLabels[2][6] = {};
};

// The controller's criteria: every Dp-controller type in both ranges.
class CDlgBatchSelDpC_DpCTab : public CDlgBatchSelDpC_CriteriaTab {
    Q_OBJECT
public:
    enum : int { IDD = 414 };
    explicit CDlgBatchSelDpC_DpCTab(CDlgBatchSelDpC* owner);

protected:
    void BuildList(const CKelDatabase& db, CSortedList* list, bool above50, int level, int minSize,
                   int maxSize) const override;
    StoredID StoredField(bool above50, int level) const override;
};

// The measuring valve's criteria: the balancing-valve types of each range without fixed
// orifices ("RVTYPE_FO") and measuring-only valves ("RVTYPE_MV").
class CDlgBatchSelDpC_BvTab : public CDlgBatchSelDpC_CriteriaTab {
    Q_OBJECT
public:
    enum : int { IDD = 415 };
    explicit CDlgBatchSelDpC_BvTab(CDlgBatchSelDpC* owner);

protected:
    void BuildList(const CKelDatabase& db, CSortedList* list, bool above50, int level, int minSize,
                   int maxSize) const override;
    StoredID StoredField(bool above50, int level) const override;
};
