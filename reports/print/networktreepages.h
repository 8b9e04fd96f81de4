#pragma once
// CNetworkTreePages: the network printed as an indented tree of module cards (CNetworkCard) over
// as many pages as it needs. The tree is laid out once a job (Build, in OnBeginPrinting): cards
// depth first, children by position one column to the right, a subtree whose children would
// pass the tree's right edge moved to a page of its own (starting in the first column, moved
// again one level deeper while it still does not fit), its place showing a dotted mark "Page : n".
// Each page is then drawn from its stored cards (PrintPage) with elbow connectors, and a sibling
// chain cut by a page end goes on from the next page's top.
//
// Geometry, device units: the tree rectangle is the device less 10 mm on each side, its top
// below the page header and information line (the largest header of the job's tree pages, so
// every page's cards clear the header drawn there), its bottom above the footer. indent = 4 mm
// (vertical conversion, used across); a column is 2 × indent: a card in column k has its left at
// tree left + indent + 2·k·indent and its connector at tree left + 2·k·indent. The vertical gap
// between cards is 4 mm (compact) or 25 mm (full, room for the distribution pipes' lines).
//
// Invariant: page numbers are those of the job, from 1: the project information page (when the
// page setup asks for it) is page 1, then the root's tree pages, then the moved subtrees' pages
// in the order they were moved. The layout only points to modules; the network outlives the job.
// GUI thread only.

#include "reports/drawset.h"
#include "reports/print/networkcard.h"

#include <map>
#include <memory>
#include <vector>

class CDS_HydroMod;
class CPrintInfo;
class CTable;
class QPainter;

class CNetworkTreePages {
public:
    // One placed card.
    struct SCard {
        CDS_HydroMod* pModule = nullptr;
        int x = 0;
        int y = 0;
        bool bLast = false;      // the last child of its parent
        bool bContinued = false; // its children were moved to another page
        int iContinuationPage = 0;
    };
    // One tree page: its cards in placing order, and per column whether the sibling chain of
    // that column goes on below the page.
    struct SPage {
        std::vector<SCard> Cards;
        std::vector<quint8> OpenColumns;
    };

    // The drawing set is the print view's: its page setup, page rectangle and frame; it outlives
    // this object.
    explicit CNetworkTreePages(CDrawSet& set);
    ~CNetworkTreePages();

    // True when the root (null: the project's "PIPING_TAB") shows at least one card: a module
    // or circuit itself, or a table holding one.
    static bool HasCards(CTable* root);

    // Lays the tree below root (null: "PIPING_TAB") out for the device; the job's last page goes
    // to the info's maximum. Returns the page count: 0 without a card and without the project
    // information page.
    int Build(QPainter* dc, CPrintInfo* info, CTable* root, bool compact);
    // Page m_nCurPage of the info: the page frame and the project information block or the
    // page's cards. The last page of a chosen range clears the info's continue flag.
    void PrintPage(QPainter* dc, CPrintInfo* info);
    // The cards of the page with their connectors and marks.
    void DrawPage(QPainter* dc, int page);
    // Forgets the layout.
    void Free();

    int GetPageCount() const { return m_iPageCount; }
    // The page's layout; null for the project information page or a page out of range.
    const SPage* GetPage(int page) const;
    const CSheetRect& GetTreeRect() const { return m_Tree; }
    int GetIndent() const { return m_iIndent; }
    int GetVerticalGap() const { return m_iGap; }
    // The page showing the mark of a moved subtree; 0 when it was not moved.
    int GetContinuationSource(const CTable* subtree) const;
    const CNetworkCard& Card() const { return m_Card; }

private:
    struct SLayoutPos {
        int page = 0;
        int x = 0;
        int y = 0;
    };
    // The page rectangle of a tree page: the device less 10 mm left and right.
    void SetPageFrame(QPainter* dc);
    // Header and information line of the page; their bottom.
    int DrawPageHead(QPainter* dc, int page, bool draw);
    void ComputeTreeRect(QPainter* dc, bool projectInfo);
    void LayoutTree(QPainter* dc, CTable* table, SLayoutPos& pos, std::vector<CTable*>& moved, bool root);
    // Whether every child card of the module fits left of the tree's right edge at x.
    bool ChildrenFit(QPainter* dc, CDS_HydroMod* module, int x, int y);
    void StorePage(int page);
    void NewPageAfter(SLayoutPos& pos);
    void SetOpenColumn(int x, bool open);
    int ColumnOf(int x) const;
    void DrawConnector(QPainter* dc, const SPage& page, size_t index, const QRect& card);
    void DrawContinuationMark(QPainter* dc, const SCard& card, const QRect& rect);
    void DrawOpenColumns(QPainter* dc, const SPage& page);

    CDrawSet& m_Set;
    CNetworkCard m_Card;
    std::unique_ptr<SPage> m_pCurrent;
    std::vector<std::unique_ptr<SPage>> m_Pages; // index = page number
    std::map<const CTable*, int> m_Continuation;
    CSheetRect m_Tree;
    bool m_bPreview = false;
    bool m_bCompact = false;
    bool m_bProjectInfo = false;
    int m_iIndent = 0;
    int m_iGap = 0;
    int m_iPageCount = 0;
};
