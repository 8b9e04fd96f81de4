#pragma once
// "Search and Replace": the modal dialog from which pipe series, temperatures, circuits,
// actuators and sets are replaced across the project. Left, a tree to choose where: scope 0 the
// network's modules and circuits with check marks, scope 1 the three control-valve kinds of the
// stored selections; right, the page of one operation, chosen in a combo. Start hands the choice
// to the page, whose replacement window runs inside the call; the tree is refreshed after it.
//
// Check marks are state images of the tree items: 0 none, 1 available unchecked, 2 available
// checked, 3 unavailable unchecked, 4 unavailable checked. Only available items react to clicks.
// Invariant: g_pDlgSearchReplace points to the dialog while it exists; item data of the tree
// are modules of the open project (scope 0) or kind numbers (scope 1). GUI thread only.

#include "dialogs/proppages/dlgctrlproptree.h"
#include "searchreplace/dlgsrpageactuator.h"
#include "searchreplace/dlgsrpageset.h"

#include <QColor>

#include <functional>
#include <map>
#include <vector>

class CDlgCtrlPropPage;
class CDS_HydroMod;
class CDS_SSelCtrl;
class CHMTreeListCtrl;
class CKelDatastruct;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

// The dialog's messages to its pages.
constexpr quint32 WM_USER_SRSELCHANGE = 2844;
constexpr quint32 WM_USER_PROJTREEREFRESH = 2863;

class CDlgSearchReplace : public CDlgCtrlPropPageMng,
                          public CDlgSRPageSet::IDlgSRPageSetNotificationHandler,
                          public CDlgSRPageActuator::IDlgSRPageActuatorNotificationHandler {
    Q_OBJECT
public:
    static constexpr int kTemplate = 1959;
    enum : int {
        IDC_TREE = 318,
        IDC_COMBO_PAGES = 1612,
        IDC_EDIT_INFO = 1111,
        IDC_SELECTALL = 1137,
        IDC_UNSELECTALL = 1138,
        IDC_EXPANDALL = 1139,
        IDC_COLLAPSEALL = 1140,
        IDC_START = 1168,
        IDC_RADIO_HM = 1253,
        IDC_RADIO_SEL = 1254,
        IDC_CLOSE = 2,
    };
    enum : int { kPagePipes = 0, kPageTemp = 1, kPageCircuit = 2, kPageSet = 3, kPageActuator = 4, kPageCount = 5 };
    // The state images of the items.
    enum : int { kNoBox = 0, kAvailable = 1, kAvailableChecked = 2, kUnavailable = 3, kUnavailableChecked = 4 };
    // Scope 1: the valve kinds at root level.
    enum : int { kKindCv = 0, kKindBCv = 1, kKindPICv = 2, kKindCount = 3 };
    // The text colour of the module a replacement window handles: RGB(220, 115, 0).
    static QColor HighlightColor() { return QColor(220, 115, 0); }

    // Scope 0 (hydronic calculation) or 1 (individual selected products) asked for.
    explicit CDlgSearchReplace(int requestedScope, QWidget* parent = nullptr);
    ~CDlgSearchReplace() override;

    // Captions, pages, the available scopes and the starting scope; runs once, at the first show.
    bool OnInitDialog();

    int GetScope() const { return m_iScope; }
    int GetCurrentPageIndex() const { return m_iCurrentPage; }
    CHMTreeListCtrl* GetTree() const { return m_pTree; }
    QPushButton* GetStartButton() const { return m_pBtnStart; }
    // The pages enable Start themselves (pages 0 to 2).
    void EnableStart(bool enable);
    // The page of an index; null for a page this build does not have.
    CDlgCtrlPropPage* GetPage(int index) const;

    // ---- Tree items --------------------------------------------------------------------------
    static int GetState(const QTreeWidgetItem* item);
    // Sets the state image and shows it (check box, grey text for unavailable items).
    static void SetState(QTreeWidgetItem* item, int image);
    static bool IsChecked(int image) { return image == kAvailableChecked || image == kUnavailableChecked; }
    static bool IsAvailable(int image) { return image == kAvailable || image == kAvailableChecked; }
    // The module an item stands for; null for the root, a kind item or none.
    static CDS_HydroMod* ModuleOf(const QTreeWidgetItem* item);
    // The first item below the root (searched recursively) whose data is the object; null.
    QTreeWidgetItem* FindItemByData(const void* data) const;
    // The text colour of the item and of every item below it back to the normal one; the root
    // when no item is given.
    void ResetItemColours(QTreeWidgetItem* item = nullptr);
    // The checked items (image 2 or 4) below the start item (the root when null), depth first:
    // an item counts when the lock mask is 0 or the module is not locked there, and when it is
    // a module and modules are asked for, or a circuit and circuits are. Stored under
    // count + 1, count + 2, ... so the map keeps the tree order; count is advanced.
    void CollectCheckedModules(std::map<int, CDS_HydroMod*>& out, int& count, int lockMask, bool takeModules,
                               bool takeCircuits, QTreeWidgetItem* start = nullptr) const;
    // The checked items below the start item whose module is a key get the mapped module.
    void RemapItemData(const std::map<CDS_HydroMod*, CDS_HydroMod*>& map, QTreeWidgetItem* start = nullptr);
    // The highlighted module's item back to the normal colour, then the module's (null: none)
    // in orange and made visible.
    void OnShowItem(CDS_HydroMod* module) override;
    // The set and actuator pages' operation changed: the current page's tree is marked anew.
    void OnSplitSelected() override { OnSetOrActuatorChange(kPageSet); }
    void OnGroupSelected() override { OnSetOrActuatorChange(kPageSet); }
    void OnRemoveSelected() override { OnSetOrActuatorChange(kPageActuator); }
    void OnAddSelected() override { OnSetOrActuatorChange(kPageActuator); }
    void OnAllowBreakSetChanged() override { OnSetOrActuatorChange(kPageActuator); }
    // Scope 0: Start when some item below the root is available and checked; scope 1: when a
    // kind is checked.
    void UpdateStartButton();
    // The root's image from the items below it.
    void UpdateRootItem();

    // ---- Scope 1 ----------------------------------------------------------------------------
    // The kind of a stored control-valve selection; -1 for a direct selection or another product.
    static int KindOfSelection(const CDS_SSelCtrl* selection);
    const std::vector<CDS_SSelCtrl*>& GetMatchedSelections() const { return m_vecMatchedSel; }
    bool IsKindChecked(int kind) const;
    // Close sends 2863 to this widget and its descendants instead of the main window's (tests).
    void SetRefreshTarget(QWidget* target) { m_pRefreshTarget = target; }
    // What Start hands to the page (valid while its Apply runs).
    const std::vector<quintptr>& GetApplyParams() const { return m_vecApplyParams; }

protected:
    void showEvent(QShowEvent* e) override;
    // Escape and the close box act as Close.
    void reject() override { OnClose(); }

private:
    void BuildControls();
    void CreatePages();
    void SetScope(int page);
    void OnScopeClicked(int scope);
    void OnPageChanged(int comboIndex);
    void RefreshTree();
    void FillHydronicTree();
    void FillSelectionTree();
    void CreateTree();
    void OnSetOrActuatorChange(int page);
    // Scope 0: every module below the parent gets available or unavailable by its fit to the
    // current set or actuator operation.
    void MarkModules(QTreeWidgetItem* parent, const std::function<bool(const CDS_HydroMod*)>& fits);
    bool FitsSetPage(const CDS_HydroMod* hm) const;
    bool FitsActuatorPage(const CDS_HydroMod* hm) const;
    // Scope 1: the selections that fit the current set or actuator operation, kinds unchecked.
    void CollectSelections(const std::function<bool(const CDS_SSelCtrl*)>& fits);
    bool FitsSetPage(const CDS_SSelCtrl* sel) const;
    bool FitsActuatorPage(const CDS_SSelCtrl* sel) const;
    CDlgSRPageSet* SetPage() const;
    CDlgSRPageActuator* ActuatorPage() const;
    void GroupSelections();
    void OnTreeClick(QTreeWidgetItem* item);
    void OnKindItemClick(QTreeWidgetItem* item);
    void SetCheckBelow(QTreeWidgetItem* item, bool check);
    void CheckAll(bool check);
    void NotifyCheckChange();
    void OnExpandAll();
    void OnCollapseAll();
    void OnStart();
    void BuildApplyParams(int pageIndex);
    void OnClose();
    CDlgCtrlPropPage* SelectedPage() const;
    QTreeWidgetItem* Root() const;

    CHMTreeListCtrl* m_pTree = nullptr;
    QComboBox* m_pComboPages;
    QLabel* m_pEditInfo;
    QPushButton* m_pBtnSelectAll;
    QPushButton* m_pBtnUnselectAll;
    QPushButton* m_pBtnExpandAll;
    QPushButton* m_pBtnCollapseAll;
    QPushButton* m_pBtnStart;
    QPushButton* m_pBtnClose;
    QRadioButton* m_pRadioHM;
    QRadioButton* m_pRadioSel;
    QRect m_TreeFrame;
    QWidget* m_pRefreshTarget = nullptr;
    int m_iRequestedScope;
    int m_iScope = 0;
    int m_iCurrentPage = 0;
    bool m_bInitDone = false;
    CDlgCtrlPropPage* m_Pages[kPageCount] = {};
    CDS_HydroMod* m_pHighlighted = nullptr;
    std::vector<CDS_HydroMod*> m_vecCheckedModules;
    bool m_bSelGroupsBuilt = false;
    bool m_bHMTreeBuilt = false;
    std::map<int, std::vector<CDS_SSelCtrl*>> m_mapSelByKind;
    std::map<int, bool> m_mapKindHasMatch;
    std::map<int, bool> m_mapKindChecked;
    std::vector<CDS_SSelCtrl*> m_vecMatchedSel;
    std::vector<quintptr> m_vecApplyParams;
};

// The program's text of a string id, as the dialog and its pages show it.
QString SRText(int id);

// The open search-and-replace dialog; null when none.
extern CDlgSearchReplace* g_pDlgSearchReplace;
