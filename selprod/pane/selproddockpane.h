#pragma once
// The pane of the selected products: a tab control (tabs at the bottom) with one tab per page
// that has content. Every refresh makes the fourteen pages anew, hands each the network items of
// its family, fills them, shows those with content and keeps the user's active page and focused
// block. Ctrl+Tab and Ctrl+Shift+Tab move through the tabs, wrapping.
//
// Invariants: the pages exist exactly while m_bPagesCreated; m_Items holds 14 vectors, indexed
// by page number; every tab holds one page of m_Pages. The current page survives a refresh
// (12 at construction); the refresh that is not for printing or export clears the project's
// refresh flag. Pages made before the project's objects all went (a new or opened project) are
// never read again: a refresh saves no selection of them, and WM_USER_NEWDOCUMENT drops them.
// GUI thread only.

#include "app/mainframe.h"
#include "selprod/articles/articlegroup.h"
#include "selprod/pages/selprodpagebase.h"
#include "selprod/pane/selprodedit.h"

#include <QWidget>

#include <array>
#include <map>

class QAction;
class QMenu;
class QTabWidget;
class CKelDatastruct;
class CTender;

// WM_USER + 1806: refresh the visible pane (sent to the main window's descendants).
constexpr quint32 WM_USER_SELPRODREFRESH = 2830;

class CSelProdDockPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 14;
    static constexpr int kArticleListPage = 12;

    explicit CSelProdDockPane(QWidget* parent = nullptr);
    ~CSelProdDockPane() override;

    void Refresh(bool renumber, bool printMode, bool forExport, bool followSelectionDialog);
    // Makes the page's tab the active one when it has a tab; otherwise nothing changes.
    void ActivatePage(int pageNumber);
    // The page the selection dialog now shown lists its products on.
    int GetPageOfSelectionDialog() const;
    static int PageOfDialogKey(int key);
    void ActivatePageOfSelectionDialog() { ActivatePage(GetPageOfSelectionDialog()); }
    CSelProdPageBase* GetPage(int pageNumber) const;
    CTable* GetPageTable(int pageNumber) const;
    int GetCurrentPage() const { return m_iCurrentPage; }
    QTabWidget* GetTabs() const { return m_pTabs; }
    CArticleGroupList& GetArticleGroupList() { return m_Articles; }
    const CSelProdPageBase::ItemList& GetPageItems(int pageNumber) const { return m_Items[size_t(pageNumber)]; }
    bool ArePagesCreated() const { return m_bPagesCreated; }
    // The pages exist and were made for the project as it is now (not one that went since).
    bool ArePagesCurrent() const;

    void ClearPages();
    void CreatePages();
    // The network items of the table's modules, depth first, into the pages' item lists.
    void CollectNetworkItems(CTable* table);
    void ActivateAdjacentTab(bool forward);

    // ---- Editing commands (selprodedit.cpp) ---------------------------------------------------
    // Every command does nothing while the pages are not created or the current page is absent.
    // The context menu at the screen point over the current page: the context set, the items
    // enabled by the clicked row, the selection and the clipboard; shown only when one is.
    void OnContextMenu(QWidget* window, const QPoint& screenPoint);
    // The selected records into an emptied "CLIPBOARD_TABLE" as new records; the document's
    // modified flag as it was.
    void OnCopy();
    void OnCut();
    // The clipboard records that belong to the current page's table, as new records, at the row
    // of the highest selected record (those from it on move down); the clipboard keeps them.
    void OnPaste();
    void OnDelete();
    void OnEdit();
    void OnQuickEdit();
    void OnShowTenderText();
    void OnQuickReferenceSheet();
    void OnFullCatalogueSheet();
    // The states of the main window's Copy, Cut and Paste and of the tender text; unchanged while
    // the pages are not created.
    SCommandState OnUpdateCopy() const;
    SCommandState OnUpdateCut() const { return OnUpdateCopy(); }
    SCommandState OnUpdatePaste() const;
    SCommandState OnUpdateShowTenderText() const;
    // A context-menu item enabled exactly when its command is not on the disabled list.
    void OnUpdateContextCommand(QMenu* menu, QAction* action);
    // Message 2871: the record of the ID becomes the context and is edited; ignored when gone.
    void OnEditObject(const QString& ID);
    // Deletes the selected records; with ask one question for several (24163), else one naming
    // the record (21588, 24346). No keeps what it asked for.
    void DeleteSelected(bool ask);
    const CSelProdContext& GetContext() const { return m_Context; }
    // The pane's action of the main window's command 57634, 57635 or 57637; null for another id.
    QAction* GetEditCommand(int id) const;

protected:
    // Shows the menu at the point and answers the chosen item (null for none); tests answer.
    virtual QAction* ExecContextMenu(QMenu& menu, const QPoint& screenPoint);
    // A Yes/No question with "%1" of the text filled; the button pressed.
    virtual int Ask(int textId, const QString& arg);
    // The tender-text archive when tender texts are in use; null otherwise.
    virtual CTender* Tender() const;
    // The tender text in its dialog; a failure is ignored.
    virtual void ShowTenderDialog(const QString& articleNumber, const QString& name, const QString& text);
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Makes the page object of a page number; the pages not built yet are empty pages.
    virtual CSelProdPageBase* MakePage(int pageNumber);
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CollectModule(CDS_HydroMod* module);
    void SizePages();
    // The part of the tab control a page fills.
    QRect PageArea() const;
    int TabOfPage(int pageNumber) const;

    // Editing (selprodedit.cpp).
    void CreateEditCommands();
    // The current page when the pages exist; null otherwise.
    CSelProdPageBase* CurrentPage() const;
    // The current page's table when the clipboard has a first child that belongs to it.
    bool CanPaste() const;
    // The context-menu state: the commands on the disabled list (the frame's too, when there is
    // one); Enable takes one off.
    void DisableAllContextCommands();
    void EnableContextCommand(int id);
    // The context from the clicked row; true when the menu is to be shown for it.
    bool SetContextFromRow(CSelProdPageBase* page, const QPoint& screenPoint);
    void RunContextCommand(int id);
    // A copy of the record into the table (a new object of its class); null when refused.
    CData* CopyRecordInto(const CData* record, CTable* table);
    // The row of the new record: at the anchor's row (those from it on move down), else after
    // every record of the table.
    void PlacePastedRecord(CData* pasted, CTable* table, CData* anchor);
    // One object of a delete; false when the question was answered No.
    bool DeleteRecord(CData* record, bool ask);
    // The confirmation dialog on the record; true when it ended with OK.
    bool RunConfirmation(CData* record);
    // Message 2828 for the context product or actuator product (sheet kind 0 quick reference,
    // 1 full catalogue); nothing without either.
    void PostDocumentation(quintptr sheetKind);

    CSelProdContext m_Context;
    QList<unsigned> m_DisabledContextCommands;
    QAction* m_pEditCommands[3] = {};

    QTabWidget* m_pTabs;
    std::array<CSelProdPageBase::ItemList, kPageCount> m_Items;
    std::map<int, CSelProdPageBase*> m_Pages;
    CArticleGroupList m_Articles;
    int m_iCurrentPage = kArticleListPage;
    CKelDatastruct* m_pProject = nullptr;
    bool m_bPagesCreated = false;
    // The project's generation the pages were made in, and its removal stamp when they were last
    // filled: a selection may hold an object gone since.
    quint64 m_uPagesGeneration = 0;
    quint64 m_uPagesRemovalStamp = 0;
};
