#pragma once
// CDlgLeftTabSelP: the Results tab of the left pane (index 2, template 320), shown beside the
// selected-products view. It keeps the project's page setup ("PARAM_PAGESETUP") and the named
// page setups shared by all projects (the user database's "PAGE_SETUP_TAB"), the three sort
// keys of the product lists, the GAEB 90 buttons and the hub order-configuration export; and it
// carries the sorting and numbering the lists of selected products use.
// Invariant: the sort lists' item data are CData::Compare keys (0 = no sorting at that level);
// the page setup combo holds at most 39 characters. GUI thread only.

#include "app/lefttabbase.h"

#include <QString>
#include <functional>
#include <vector>

class CData;
class CDB_PageSetup;
class CDS_SSelDpC;
class CTable;
class QComboBox;
class QGroupBox;
class QPushButton;

class CDlgLeftTabSelP : public CDlgLeftTabBase {
    Q_OBJECT
public:
    static constexpr int kToolsPaneKey = 2;
    static constexpr int kSortListCount = 3;
    explicit CDlgLeftTabSelP(QWidget* parent = nullptr);
    ~CDlgLeftTabSelP() override;

    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
    // Shows the selected products (right view 9) with caption 23995.
    void OnTabActivated(int newIndex, int previousIndex) override;

    // The named page setups, sorted, with the first entry equal to title (letter case ignored)
    // selected; none selected for an empty title.
    void FillPageSetupCombo(const QString& title);
    // The named setup into the project's and its keys into the lists (no change where no entry
    // has the key).
    void LoadFromPageSetup(const CDB_PageSetup* source);
    // The project's setup, the typed title and the keys into target; the project is modified.
    void StoreToPageSetup(CDB_PageSetup* target);
    // The combo's title: asks 21587 when a setup has exactly that title, else makes a new one.
    // An empty title does nothing.
    void SavePageSetup();
    // Asks 21588 and deletes the setup whose title matches (letter case ignored); a title that
    // matches none is cleared without a question; an empty title does nothing.
    void DeletePageSetup();
    // Button 1349 enabled only with a hub in "SELHUB_TAB"; the group hidden without hubs.
    void UpdateHubExportButton();

    // The keys of the three lists.
    std::vector<int> GetSortKeys() const;
    // Sorts items[0..last] by the lists' keys: by key 1, runs equal under it by key 2, sub-runs
    // equal under both by key 3.
    void SortSelections(std::vector<CData*>& items, int last) const;
    static void SortSelections(std::vector<CData*>& items, int last, const std::vector<int>& keys);
    // In-place quicksort of items[first..last] by CData::Compare(key); not stable; key 0 sorts
    // nothing.
    static void QuickSortSelections(std::vector<CData*>& items, int first, int last, int key);
    // Numbers the first count items' remarks, one number per distinct text (letter case
    // counts) from firstNumber (1 for 0); empty remarks get 0. Returns the next number, -1 (and
    // nothing changes) for a class name it does not know.
    static int NumberRemarks(const QString& className, const std::vector<CData*>& items, int count, int firstNumber);
    // Group numbers of the first count DpC selections: 1, 2, ... by ascending compare key
    // (letter case ignored); 0 for an empty key. Kept for GetDpCGroupKey.
    std::vector<int> NumberDpCGroups(const std::vector<CDS_SSelDpC*>& items, int count);
    // The numbering itself over the keys.
    static std::vector<int> NumberGroupsByKey(const std::vector<QString>& keys);
    // With printed field 60 set: the compare key of the first DpC selection of "DPCONTR_TAB"
    // with a controller and the group number, and that selection; empty when its second flag
    // is set and in every other case.
    QString GetDpCGroupKey(int group, CDS_SSelDpC** selection = nullptr) const;

    QComboBox* GetPageSetupCombo() const { return m_pPageSetups; }
    QComboBox* GetSortList(int i) const { return m_arSortLists[i]; }
    QPushButton* GetSaveButton() const { return m_pSave; }
    QPushButton* GetDeleteButton() const { return m_pDelete; }
    QPushButton* GetApplySortButton() const { return m_pApplySort; }
    QPushButton* GetFormatColumnsButton() const { return m_pFormatColumns; }
    QGroupBox* GetGaebGroup() const { return m_pGaebGroup; }
    QPushButton* GetGaebButton(bool d82) const { return d82 ? m_pD82 : m_pD81; }
    QGroupBox* GetHubGroup() const { return m_pHubGroup; }
    QPushButton* GetHubExportButton() const { return m_pHubExport; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildLayout();
    void FillSortLists();
    void OnNewDocument();
    // With the view there: the project modified and the pages refreshed when it is shown; with
    // renumber the pages take the stored order.
    void RefreshSelProdView(bool renumber = false);
    CDB_PageSetup* ProjectPageSetup() const;
    CTable* PageSetupTable() const;

    QComboBox* m_pPageSetups = nullptr;
    QPushButton* m_pSave = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pFormatColumns = nullptr;
    QComboBox* m_arSortLists[kSortListCount] = {};
    QPushButton* m_pApplySort = nullptr;
    QGroupBox* m_pGaebGroup = nullptr;
    QPushButton* m_pD81 = nullptr;
    QPushButton* m_pD82 = nullptr;
    QGroupBox* m_pHubGroup = nullptr;
    QPushButton* m_pHubExport = nullptr;
    // The DpC selections numbered last and their groups.
    std::vector<std::pair<const CDS_SSelDpC*, int>> m_DpCGroups;
    CDlgLeftTabSelP* m_pPreviousPage = nullptr;
};

// The page the application reaches the tab's services through; null before it exists.
extern CDlgLeftTabSelP* pDlgLeftTabSelP;

// "Format columns..." runs the displayed-fields dialog of the reports modally on the project's
// page setup and answers its result (IDOK or IDCANCEL). The reports register it at start-up; a
// later registration replaces an earlier one. Without one the button only refreshes the view.
using DisplayedFieldsDialogRunner = std::function<int(QWidget* parent)>;
void RegisterDisplayedFieldsDialog(DisplayedFieldsDialogRunner runner);
