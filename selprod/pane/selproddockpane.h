#pragma once
// The pane of the selected products: a tab control (tabs at the bottom) with one tab per page
// that has content. Every refresh makes the fourteen pages anew, hands each the network items of
// its family, fills them, shows those with content and keeps the user's active page and focused
// block. Ctrl+Tab and Ctrl+Shift+Tab move through the tabs, wrapping.
//
// Invariants: the pages exist exactly while m_bPagesCreated; m_Items holds 14 vectors, indexed
// by page number; every tab holds one page of m_Pages. The current page survives a refresh
// (12 at construction); the refresh that is not for printing or export clears the project's
// refresh flag. GUI thread only.

#include "selprod/articles/articlegroup.h"
#include "selprod/pages/selprodpagebase.h"

#include <QWidget>

#include <array>
#include <map>

class QTabWidget;
class CKelDatastruct;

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

    void ClearPages();
    void CreatePages();
    // The network items of the table's modules, depth first, into the pages' item lists.
    void CollectNetworkItems(CTable* table);
    void ActivateAdjacentTab(bool forward);

protected:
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

    QTabWidget* m_pTabs;
    std::array<CSelProdPageBase::ItemList, kPageCount> m_Items;
    std::map<int, CSelProdPageBase*> m_Pages;
    CArticleGroupList m_Articles;
    int m_iCurrentPage = kArticleListPage;
    CKelDatastruct* m_pProject = nullptr;
    bool m_bPagesCreated = false;
};
