#pragma once
// The Project tab of the left pane (index 0, template 319): the project as a tree - the project
// root, "Hydraulic Network" with its modules and circuits, the hub branch, "Logged Data" with a
// "Data list" under each logged data, and "Quick Measurements". Choosing an item shows the
// right-hand view of its kind. The tree is never edited in place: every change goes into the
// project database and the tree is rebuilt from it.
//
// Invariant: every item carries a node of the tree control whose kind is the index of the
// right-hand view it shows; a node's object is an object of the project database alive until
// the next rebuild (every rebuild starts from an empty tree and node list). The current item and
// the selection are items of the tree or null/empty. One tab per program (GetLeftTabProject).
// GUI thread only.

#include "app/lefttabbase.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CData;
class CDS_HydroMod;
class CHydroModBase;
class CImageList;
class CKelDatabase;
class CKelDatastruct;
class CProjTreeCtrl;
class CTable;
class CWindowMessage;
class QAction;
class QMenu;
class QTreeWidgetItem;

// WM_USER + 1815: recompute the installation (no window of the program sends it).
constexpr quint32 WM_USER_PROJTAB_RECOMPUTE = 2839;
// WM_USER + 1839, 1851, 1852: rebuild the project tree. wParam non-zero clears the marks. The
// module, when there is one, is named by its ID (payload: a QString) or, without payload, by
// its uid in lParam; lParam 0 and no payload: no module. 1851 marks the module's item with the
// error cross, 1852 points at it with the red arrow. A module no longer there: nothing happens.
constexpr quint32 WM_USER_PROJTAB_REFRESH = 2863;
constexpr quint32 WM_USER_PROJTAB_REFRESH_ERROR = 2875;
constexpr quint32 WM_USER_PROJTAB_REFRESH_POINT = 2876;

// What the tab asks of a right-hand view before showing it for an item (a view without it is
// shown as it is): kind 2 and 3 redraw, 4 and 5 rebuild the network sheet for the object and
// select its row alone, 6 redraws, 7 redraws the object's data list, 8 shows the object's chart,
// 17 redraws. The object may be null.
class IProjectItemView {
public:
    virtual ~IProjectItemView() = default;
    virtual void RefreshForProjectItem(int kind, CData* object) = 0;
};

// What the tab asks of the network sheet (right view 5) about its marked modules.
class IHMCalcMarks {
public:
    virtual ~IHMCalcMarks() = default;
    virtual bool HasMarkedModules() const = 0;
    // Clears the sheet's marks and the tree's cut marks.
    virtual void ClearSheetMarks() = 0;
    // The pending clipboard operation: 0 cut, 1 copy, -1 none.
    virtual int GetCutCopyMode() const = 0;
    virtual void SetCutCopyMode(int mode) = 0;
    // Marks the modules' rows and has the tab mark their items (MarkCutModules).
    virtual void MarkModules(const QList<CHydroModBase*>& modules) = 0;
};

class CDlgLeftTabProject : public CDlgLeftTabBase {
    Q_OBJECT
public:
    // Node kinds: the right-hand view each item shows.
    enum EKind : int {
        KindGeneral = 2,   // project root, hub root
        KindNetwork = 3,   // "Hydraulic Network"
        KindProject = 4,   // shown like a module; no item has it
        KindModule = 5,    // module or circuit
        KindLoggedRoot = 6,
        KindDataList = 7,
        KindLoggedData = 8,
        KindQuickMeas = 17,
    };
    // The overlays of the items (0 none).
    enum EOverlay : int { OverlayWarning = 1, OverlayIncomplete = 2, OverlayInfo = 3, OverlayPointer = 4, OverlayError = 5 };
    static constexpr int kTreeId = 1080;
    static constexpr int kToolsPaneKey = 0;
    static constexpr int kImageList = 7;

    explicit CDlgLeftTabProject(QWidget* parent = nullptr);
    ~CDlgLeftTabProject() override;

    // The tab base's set-up, then the databases and the tree's images (a copy of shared list 7
    // with five overlays); false when the list could not be had (the tree has no images then).
    bool OnInitDialog() override;
    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
    // The base's tools-pane step, the pane caption "Project", a rebuild that keeps the item.
    void OnTabActivated(int newIndex, int previousIndex) override;

    // ---- The tree --------------------------------------------------------------------------
    // Rebuilds the whole tree from the project; with select, selects the first item (depth
    // first from the project root) whose text is the text, else the default item.
    void RebuildTree(const QString& text, bool select, bool clearMarks);
    // Rebuild without selection, then selects and expands the module's item (the default item
    // when there is none); with point the item gets the red arrow.
    void RefreshTree(CHydroModBase* module, bool clearMarks, bool point);
    // Rebuild selecting the item with the current item's text.
    void RebuildTreeKeepSelection(bool clearMarks);
    // Rebuild; then the network module of the uid, else "Hydraulic Network", else the project
    // root is selected and expanded.
    void RebuildAndSelectUid(quint16 uid);
    // Selects the module's item below the network root; nothing when it has none.
    void SelectModule(CHydroModBase* module);
    // Scrolls to the module's item; a non-zero overlay is put on it, zero sets its overlays anew.
    void ShowModule(CHydroModBase* module, int overlay);
    // The modules' items (those it has) become the selection, the first the current item, with
    // no view shown: the network view's commands act through the tab on the grid's rows. False
    // when none has an item.
    bool SetSelectedModules(const QList<CHydroModBase*>& modules);
    // Shows the right-hand view of the current item (refreshed first); the view, null when
    // nothing was done (tab not visible, no current item, no such view, views held).
    QWidget* ActivateItemView();
    // While held, the tree selects its items without making, filling or showing their views: the
    // start builds the tree for its project behind the start page, which shows next.
    void HoldItemViews(bool hold) { m_bItemViewsHeld = hold; }
    // The older instrument's exchange for the current item's module (uid 0 without one), then
    // tab 0 and a rebuild that selects the module again.
    void OpenKordelWizard();
    // Depth-first search of first, its following siblings and all their descendants; null when
    // absent. By the item's module, and by the item's text (case counts).
    QTreeWidgetItem* FindModuleItem(const CData* module, QTreeWidgetItem* first) const;
    QTreeWidgetItem* FindItemByText(const QString& text, QTreeWidgetItem* first) const;
    // Sets the overlays of the module items from first on (its following siblings and below).
    void UpdateModuleOverlays(QTreeWidgetItem* first);
    // The module dialog changed a module: rebuild and select it.
    void OnModuleChanged(CHydroModBase* module);

    // ---- The context menu "TabProj" ------------------------------------------------------
    // The menu the item offers (owned by the caller; null: none), its entries enabled through
    // the frame's list of disabled commands; each entry's data is its command id.
    QMenu* BuildContextMenu(QTreeWidgetItem* item);
    // A right click at the point (viewport coordinates): the item there becomes current, its
    // menu shows, the chosen command is emitted.
    void OnContextMenu(const QPoint& point);
    // The status-bar prompt of a run-time text of the last menu; empty when none.
    QString GetMenuPrompt(int id) const { return m_Prompts.value(id); }
    // A command of the menu: what the tab does for it; false for one it does not handle (yet).
    bool OnMenuCommand(int id);

    // ---- Module commands -----------------------------------------------------------------
    // Rename (9823) of the current item in CDlgEditString until Cancel or a name taken: the
    // project root or hub root renames the project (never empty), a module takes a name that
    // is new, free in PIPING_TAB and, while the project asks for the older instrument's names,
    // within its characters; an empty name makes the module's name automatic. A logged data
    // takes a name that differs, and its chart shows it again. A module's label is the text
    // labelId (0: 23721 "New module name:").
    void Rename(int labelId = 0);
    // Delete (9824, 9825) of the current item after Yes to the confirmation (No by default):
    // a logged data with DeleteLoggedData, a module with its branch while it is still in
    // PIPING_TAB (the hub branch is not deleted). The tree is rebuilt on the parent.
    void Delete();
    // Lock (9830), Unlock (9831), and both for the whole branch (9832, 9833), of every place of
    // the selected module; the sheet's marks and the clipboard go, the view shows it anew.
    void SetModuleLocks(bool lock, bool recursive);
    // Find index circuit (9843): from the selected module (a circuit: its parent module) down
    // the children flagged as index, the circuit reached becomes the current item. Nothing
    // when there is none or it has no item.
    void FindIndexCircuit();
    // Removes the logged data from its owner table and from the project database.
    void DeleteLoggedData(QTreeWidgetItem* item);

    // ---- Creating and editing modules ----------------------------------------------------
    // The module dialog and the circuit wizard come from their libraries (app/dlgcreatemodule.h,
    // app/dlgwizcircuit.h); without them these commands say "not available yet" and change
    // nothing.
    // Create (9819) below the current item's object: in circuit calculation with every module
    // flagged for it, the circuit wizard on it; else the module dialog again and again, each OK
    // making a module at the chosen position (the next proposal after it, with its values), until
    // Cancel. A taken name is refused (22027) and asked again for the same position. Positions:
    // at the network root always after the last; below a module -1 (or any value after the last)
    // after the last, 0 the first. Nothing without a current item or below a circuit.
    void CreateModule(int position);
    // Add valve (9821): the same loop making circuits below the selected module.
    void AddValve(int position);
    // Edit (9822) of the selected module or circuit: by the network sheet in circuit
    // calculation, else by EditModuleProperties; then the tree is rebuilt on it.
    void EditModule();
    // The module dialog in mode 1 (module) or 3 (circuit), or for a module with a terminal unit
    // in circuit calculation the wizard; its answers go into the module (a taken name is refused
    // with 22027 and nothing is taken). True when something changed.
    bool EditModuleProperties(CDS_HydroMod* module, int mode);
    // Appends to the text the automatic name of the item's module, or with follow the name its
    // children's automatic names start with; nothing for an item without module.
    void ComposeAutoName(QString& text, QTreeWidgetItem* item, bool follow) const;

private:
    // The loop of CreateModule and AddValve below the parent (a module or a CTableHM).
    void RunCreateLoop(CTable* parent, int position, bool circuit);
    // The network sheet's marks and the project clipboard go.
    void ClearMarksAndClipboard();

public:
    // ---- Clipboard -----------------------------------------------------------------------
    // Cut (9826): the selected module goes into the project clipboard with its branch, the
    // network sheet holds the cut pending and marks it. Copy (9827): the same, pending a copy,
    // nothing marked. Nothing without a selected module.
    void Cut();
    void Copy();
    // Cut of the modules in their order, each with its branch, marked and pending, no view
    // shown; the paste deletes these very objects. False when nothing went into the clipboard.
    bool CutModules(const QList<CHydroModBase*>& modules);
    // Every cut mark goes, then each module's item below the network root is marked with, for
    // a module, the items of its whole branch.
    void MarkCutModules(const QList<CHydroModBase*>& modules);
    void ClearCutMarks();
    bool HasCutMarks() const;

    // ---- Paste and drag ------------------------------------------------------------------
    // Paste in (9828, before false) every selected network root or module, or before (9829) the
    // selected module of the lowest position: copies of the clipboard's modules with automatic
    // names, from the position on. Every target is checked before anything is pasted. Nothing is pasted when a top-level pump circuit would go below the top level
    // (23753), when the return modes differ and the user says No to adapting them (23754), or
    // into a circuit. After a cut the cut modules themselves go (those still in PIPING_TAB) and
    // the clipboard is emptied; a copy stays to be pasted again. The tree is rebuilt through a
    // posted WM_USER_PROJTAB_REFRESH on the target's parent nearest to the root.
    void Paste(bool before);
    // The tree's drop of a module or circuit on a module or the network table: moved there
    // through the paste dialog (Cancel moves nothing), the tree rebuilt on the target.
    void OnTreeDrop(CData* source, CData* target);

    // ---- Print and export ----------------------------------------------------------------
    // Through the project view and the export libraries (app/projectexport.h); while one that a
    // command needs is missing, "<command>: not available yet" and nothing else.
    // Print (9834): the print list emptied, the selected module's own page printed; Print
    // recursive (9835): the module and all its sub-modules. The sheet's marks and the clipboard
    // go first. Nothing without a selected module.
    void PrintModule(bool recursive);
    // Export (9836, 9837): what the selected item shows, written as a workbook to the file the
    // save dialog gives - the quick measurements, the network summary, or a module's network
    // sheet. Nothing without selection or after Cancel; a failed write is said (23845).
    void ExportSelection();
    // Export recursive (9838) of the network root or a module's branch: refused (22950) when its
    // modules (ExportModuleCount) take more than kExportRowLimit rows, five each and one more for
    // the network root; else the network sheet is filled in the progress dialog and written when
    // it completes. Cancelled: nothing is written.
    void ExportRecursive();
    // The modules a recursive export of the item counts: for the network root those below its
    // top-level modules, for a module those below it; -1 for an item with no such object.
    int ExportModuleCount(QTreeWidgetItem* item) const;
    // Export chart (9839) and Export data list (9840): the chart view's own export (9052) and
    // the data-list view's (9111), when the view is there.
    void ExportLoggedData(bool chart);

    // ---- What the tree shows -------------------------------------------------------------
    CProjTreeCtrl* GetTree() const { return m_pTree; }
    QTreeWidgetItem* GetProjectRoot() const;
    QTreeWidgetItem* GetNetworkRoot() const { return m_pNetworkRoot; }
    QTreeWidgetItem* GetHubRoot() const { return m_pHubRoot; }
    QTreeWidgetItem* GetLoggedDataRoot() const { return m_pLoggedRoot; }
    QTreeWidgetItem* GetQuickMeasRoot() const { return m_pQuickRoot; }
    // The network root with modules, else logged data, else quick measurements, else the
    // project root.
    QTreeWidgetItem* GetDefaultItem() const;
    QTreeWidgetItem* GetCurrentItem() const { return m_pCurrentItem; }
    const QList<QTreeWidgetItem*>& GetSelection() const { return m_Selection; }
    int GetCurrentViewIndex() const { return m_iCurrentViewIndex; }
    static int GetItemOverlay(const QTreeWidgetItem* item);
    void SetItemOverlay(QTreeWidgetItem* item, int overlay);
    const CImageList* GetImageList() const { return m_pImageList.get(); }
    bool HasNetworkModules() const { return m_bNetworkHasModules; }
    bool HasLoggedData() const { return m_bHasLoggedData; }
    bool HasQuickMeasurements() const { return m_bHasQuickMeas; }

    // The name a logged data shows in the tree; the logged-data records register it (without:
    // the object's ID).
    using LoggedDataNamer = std::function<QString(const CData* loggedData)>;
    static void SetLoggedDataNamer(LoggedDataNamer namer);
    // Gives a logged data its new name; the logged-data records register it with the namer
    // (without: a logged data keeps its name).
    using LoggedDataRenamer = std::function<void(CData* loggedData, const QString& name)>;
    static void SetLoggedDataRenamer(LoggedDataRenamer renamer);
    // The name the tree shows for the logged data; false when no renamer took the new one.
    static QString GetLoggedDataName(const CData* loggedData);
    static bool SetLoggedDataName(CData* loggedData, const QString& name);
    // The instrument valve of a module is described for its description type (a product of the
    // catalogue, the older instrument's size text, or a Kv value above 0).
    static bool IsValveDescribed(const CHydroModBase* module);

signals:
    // A command chosen in the context menu.
    void MenuCommand(int id);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool OnMessage(CWindowMessage* message);
    void OnNewProject();
    void Recompute();
    // In circuit-calculation mode and not frozen: the installation computed again; true when it
    // was.
    bool ComputeIfCalculating();
    // A user's name the network cannot take (22272 outside the older instrument's characters
    // while the project asks for them, 22027 borne by another module of PIPING_TAB); the message
    // is shown. Automatic names ("*...") are never refused.
    bool RefuseModuleName(const QString& name, const CHydroModBase* self) const;
    // The object is listed, step by step up its owners, below the table.
    static bool IsInBranch(const CData* object, const CTable* table);
    // Refresh messages: the module named by the message, null when none; false for a module
    // that is no longer there.
    bool ModuleOfMessage(const CWindowMessage* message, CHydroModBase*& module) const;
    void OnRefreshMessage(const CWindowMessage* message, int overlay);
    void OnSelChanged(QTreeWidgetItem* current);
    void OnEscape();
    void PlaceTree();
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, int image, int selectedImage, int kind,
                                CData* object);
    void AddModuleItems(CTable* table, QTreeWidgetItem* parent);
    void SetItemImages(QTreeWidgetItem* item);
    void SelectAndExpand(QTreeWidgetItem* item);
    // The network sheet's marks; the sheet is made when it is not yet (Find...: only when it is).
    IHMCalcMarks* GetHMCalcMarks() const;
    IHMCalcMarks* FindMadeHMCalcMarks() const;
    void AddPasteEntries(std::map<int, QAction*>& actions, QTreeWidgetItem* item, CDS_HydroMod* hm, bool frozen,
                         const std::function<void(int)>& remove, const std::function<void(int, const QString&)>& setText,
                         const std::function<void(int, bool)>& disableUnless);
    void ClearTreeState();
    // A paste target's place: false, after its message when there is one, when it refuses.
    struct SPasteTarget;
    bool PreparePasteTarget(SPasteTarget& target, bool before, const std::vector<CDS_HydroMod*>& clipboard,
                            const QStringList& originals) const;

    CProjTreeCtrl* m_pTree;
    int m_iCurrentViewIndex = KindGeneral;
    CKelDatabase* m_pKelDB = nullptr;
    CKelDatastruct* m_pProject = nullptr;
    std::unique_ptr<CImageList> m_pImageList;
    // The icons drawn so far, by normal image, selected image and overlay.
    QHash<int, QIcon> m_Icons;
    QTreeWidgetItem* m_pNetworkRoot = nullptr;
    QTreeWidgetItem* m_pHubRoot = nullptr;
    QTreeWidgetItem* m_pLoggedRoot = nullptr;
    QTreeWidgetItem* m_pQuickRoot = nullptr;
    bool m_bNetworkHasModules = false;
    bool m_bHasLoggedData = false;
    bool m_bHasQuickMeas = false;
    QTreeWidgetItem* m_pCurrentItem = nullptr;
    QList<QTreeWidgetItem*> m_Selection;
    // Status-bar prompts of the context menu's items built at run time, by command id.
    QMap<int, QString> m_Prompts;
    bool m_bRebuilding = false;
    bool m_bItemViewsHeld = false;
    // What the last Cut put into the clipboard: the ID of each cut module by its copy's ID.
    QHash<QString, QString> m_CutOriginals;
};

// The Project tab once its dialog is set up, else null.
CDlgLeftTabProject* GetLeftTabProject();
