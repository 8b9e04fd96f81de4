// CNetworkTreePages: the layout of the network tree over pages and the drawing of each page.
#include "reports/print/networktreepages.h"

#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "reports/devicecaps.h"
#include "ui/printinfo.h"

#include <QPainter>

#include <algorithm>

namespace {

// Id of the localized word put before the page number in the mark under a card whose subtree moved
// to another page.
constexpr int kTreeIdsPageMark = 21618;
// The page setup's flag of the separate project information page.
constexpr int kTreeInfoProjectPage = 6;
constexpr int kTreeMarginMm = 10;
// Two indents make one tree column: children stand 8 mm right of their parent, and the connector
// line runs one indent, 4 mm, left of the cards it joins.
constexpr int kTreeIndentMm = 4;
constexpr int kTreeCompactGapMm = 4;
constexpr int kTreeFullGapMm = 25;
// Column lines are drawn for the columns 1..19 left of a page's cards.
constexpr int kTreeMaxOpenColumn = 19;

// Gives the open project's network, or null when there is no project or its entry is not a table;
// HasCards turns that null into "nothing to print".
CTable* TreeNetworkTable()
{
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CTable*>(project->Get(QStringLiteral("PIPING_TAB")).MP) : nullptr;
}

// The modules and circuits held by the table, by ascending position (equal positions keep
// the table's order).
std::vector<CDS_HydroMod*> TreeChildrenByPos(CTable* table)
{
    std::vector<CDS_HydroMod*> children;
    if (!table)
        return children;
    // The children are copied out first, so the layout never recurses in the middle of a
    // GetFirst/GetNext walk over the same table.
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP))
            children.push_back(hm);
    std::stable_sort(children.begin(), children.end(),
                     [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); });
    return children;
}

// Tells a plain network container from a module: a table of this class contributes only its
// children and gets no card of its own.
bool IsTreeNetworkTable(const CTable* table) { return table && table->IsClass(QLatin1String("CTableHM")); }

} // namespace

CNetworkTreePages::CNetworkTreePages(CDrawSet& set) : m_Set(set), m_Card(set) {}

CNetworkTreePages::~CNetworkTreePages() = default;

// A null root means the project's network. A module as root counts as a card even without
// children, while a network table needs at least one child.
bool CNetworkTreePages::HasCards(CTable* root)
{
    CTable* table = root ? root : TreeNetworkTable();
    if (!table)
        return false;
    const bool module = dynamic_cast<CDS_HydroMod*>(table) && !IsTreeNetworkTable(table);
    return module || !TreeChildrenByPos(table).empty();
}

// Page numbers start at 1 and index the vector directly, so slot 0 stays empty. Null comes back
// for a number out of range and for a page without cards, such as the project information page.
const CNetworkTreePages::SPage* CNetworkTreePages::GetPage(int page) const
{
    return page >= 0 && page < int(m_Pages.size()) ? m_Pages[size_t(page)].get() : nullptr;
}

int CNetworkTreePages::GetContinuationSource(const CTable* subtree) const
{
    const auto it = m_Continuation.find(subtree);
    return it == m_Continuation.end() ? 0 : it->second;
}

void CNetworkTreePages::Free()
{
    m_pCurrent.reset();
    m_Pages.clear();
    m_Continuation.clear();
    m_iPageCount = 0;
}

// Resets the frame shared through the drawing set to the full device height. The header,
// information line and footer calls work on it, so it has to be set before them.
void CNetworkTreePages::SetPageFrame(QPainter* dc)
{
    const SDeviceCaps caps = DeviceCaps(dc);
    const int margin = CDrawSet::MmToDevice(dc, kTreeMarginMm);
    m_Set.m_rcPage = CSheetRect{margin, 0, caps.HorzRes - margin, caps.VertRes};
    m_Set.m_iMargin = margin;
}

int CNetworkTreePages::DrawPageHead(QPainter* dc, int page, bool draw)
{
    SetPageFrame(dc);
    const int header = m_Set.DrawHeader(dc, m_Set.m_rcPage.left, 0, page, draw);
    return m_Set.DrawInfoLine(dc, header, draw);
}

void CNetworkTreePages::ComputeTreeRect(QPainter* dc, bool projectInfo)
{
    const SDeviceCaps caps = DeviceCaps(dc);
    const int margin = CDrawSet::MmToDevice(dc, kTreeMarginMm, true);
    m_Tree = CSheetRect{margin, margin, caps.HorzRes - margin, caps.VertRes - margin};
    // Above the footer, which is the same on every page but for its number.
    SetPageFrame(dc);
    // Only measures: the footer's upper limit is read from m_rcPage.bottom in the next statement.
    // That has to happen before DrawPageHead, which resets the frame.
    m_Set.DrawFooter(dc, m_Set.m_rcPage.left, 0, 1, false);
    m_Tree.bottom = std::min(m_Tree.bottom, m_Set.m_rcPage.bottom);
    // Below the header of the first tree page and of the later ones (the first page's header
    // may differ), so that every page's cards clear the header it draws.
    const int first = projectInfo ? 2 : 1;
    const int head = std::max(DrawPageHead(dc, first, false), DrawPageHead(dc, first + 1, false));
    m_Tree.top = std::max(m_Tree.top, head + m_iGap);
}

// Lays out the whole tree without drawing and returns the page count, which is 0 when there are
// neither cards nor an information page. The order matters: ComputeTreeRect needs the gap, and
// SetTree needs the tree's right edge that ComputeTreeRect sets.
int CNetworkTreePages::Build(QPainter* dc, CPrintInfo* info, CTable* root, bool compact)
{
    Free();
    m_bPreview = info && info->m_bPreview;
    m_bCompact = compact;
    m_iIndent = CDrawSet::MmToDevice(dc, kTreeIndentMm, true);
    m_iGap = CDrawSet::MmToDevice(dc, compact ? kTreeCompactGapMm : kTreeFullGapMm, true);
    m_bProjectInfo = m_Set.m_pPageSetup && m_Set.m_pPageSetup->IsInfoShown(kTreeInfoProjectPage);
    ComputeTreeRect(dc, m_bProjectInfo);
    m_Card.SetTree(compact, m_iGap, m_Tree.right, m_bPreview);

    CTable* top = root ? root : TreeNetworkTable();
    m_iPageCount = m_bProjectInfo ? 1 : 0;
    m_Pages.resize(size_t(m_iPageCount) + 1);
    if (HasCards(top)) {
        // Holds the roots still to be laid out, walked by index because appending may reallocate
        // the vector. If the first tree fills pages 1 and 2 and moves A and B, A starts on page 3
        // and B after A's last page.
        std::vector<CTable*> work{top};
        int page = m_iPageCount;
        // The list grows while it is worked through: each moved subtree gets pages of its own.
        for (size_t i = 0; i < work.size(); ++i) {
            SLayoutPos pos{++page, m_Tree.left + m_iIndent, m_Tree.top + m_iGap};
            m_pCurrent = std::make_unique<SPage>();
            // A moved subtree's page number is known only now, so it is written back into the card
            // that refers to it. The page holding that card is already stored, because a tree is
            // laid out completely before its moved subtrees.
            if (const int source = GetContinuationSource(work[i]); source > 0 && source < int(m_Pages.size()))
                for (SCard& card : m_Pages[size_t(source)]->Cards)
                    if (card.pModule == work[i])
                        card.iContinuationPage = page;
            std::vector<CTable*> moved;
            LayoutTree(dc, work[i], pos, moved, true);
            page = pos.page;
            work.insert(work.end(), moved.begin(), moved.end());
        }
        m_iPageCount = page;
    }
    m_Pages.resize(size_t(m_iPageCount) + 1);
    if (info)
        info->SetMaxPage(std::max(1, m_iPageCount));
    return m_iPageCount;
}

// Hands the current page over to the list and leaves m_pCurrent null, so a new page must be
// created before another card is placed.
void CNetworkTreePages::StorePage(int page)
{
    if (page >= int(m_Pages.size()))
        m_Pages.resize(size_t(page) + 1);
    m_Pages[size_t(page)] = std::move(m_pCurrent);
}

void CNetworkTreePages::NewPageAfter(SLayoutPos& pos)
{
    // Copied before StorePage gives the page away; the new page inherits the open columns so that
    // sibling lines can run on through it.
    std::vector<quint8> open = m_pCurrent ? m_pCurrent->OpenColumns : std::vector<quint8>();
    StorePage(pos.page);
    ++pos.page;
    m_pCurrent = std::make_unique<SPage>();
    m_pCurrent->OpenColumns = std::move(open);
    pos.y = m_Tree.top + m_iGap;
}

// Inverse of x = left + indent + column * 2 * indent. With left 20 and indent 10, the x values 30,
// 50 and 70 give the columns 0, 1 and 2.
int CNetworkTreePages::ColumnOf(int x) const
{
    return m_iIndent > 0 ? std::max(0, (x - m_Tree.left - m_iIndent) / (2 * m_iIndent)) : 0;
}

void CNetworkTreePages::SetOpenColumn(int x, bool open)
{
    const size_t column = size_t(ColumnOf(x));
    if (m_pCurrent->OpenColumns.size() <= column)
        m_pCurrent->OpenColumns.resize(column + 1, 0);
    m_pCurrent->OpenColumns[column] = open ? 1 : 0;
}

// Checks the direct children's right ends only; deeper levels are checked when their own parent is
// laid out. No children counts as fitting.
bool CNetworkTreePages::ChildrenFit(QPainter* dc, CDS_HydroMod* module, int x, int y)
{
    for (CDS_HydroMod* child : TreeChildrenByPos(module))
        if (m_Card.Draw(dc, child, x, y, false).right() > m_Tree.right)
            return false;
    return true;
}

void CNetworkTreePages::LayoutTree(QPainter* dc, CTable* table, SLayoutPos& pos, std::vector<CTable*>& moved,
                                   bool root)
{
    std::vector<CDS_HydroMod*> entries = TreeChildrenByPos(table);
    // Counted before the module itself is inserted, since the test for the last sibling compares
    // positions with the number of children.
    const int count = int(entries.size());
    auto* self = dynamic_cast<CDS_HydroMod*>(table);
    // A module printed on its own comes first, its children one column right.
    if (root && self && !IsTreeNetworkTable(table))
        entries.insert(entries.begin(), self);
    int x = pos.x;
    for (CDS_HydroMod* entry : entries) {
        // The card's text lines may reach below its picture: the next card goes below them.
        int bottom = 0;
        m_Card.Draw(dc, entry, x, pos.y, false, &bottom);
        // A card taller than the page stays on a page of its own and runs past its bottom.
        if (bottom + m_iGap / 3 > m_Tree.bottom && !m_pCurrent->Cards.empty()) {
            // A third of the gap stays free below the card for the continuation mark. With a gap
            // of 30 and a tree bottom of 1000, a card ending at 990 stays and one ending at 991
            // moves on.
            NewPageAfter(pos);
            // Measured again because bottom is an absolute coordinate and the card now starts at
            // the new page's top.
            m_Card.Draw(dc, entry, x, pos.y, false, &bottom);
        }
        const bool head = entry == self && root;
        // Relies on positions running from 1 to count: of three children, position 3 closes the
        // column while 1 and 2 keep it open.
        const bool last = head || entry->GetPos() >= count;
        // Set after a possible page break, so the finished page keeps the column state that its
        // own last card left.
        SetOpenColumn(x, !last);
        const int y = pos.y;
        pos.y = bottom + m_iGap;
        // The head is never moved itself. A moved subtree therefore places at least its own card,
        // and only modules below it can move again, which brings Build's work list to an end.
        if (head) {
            m_pCurrent->Cards.push_back({entry, x, y, true, false, 0});
            x += 2 * m_iIndent;
        } else if (!TreeChildrenByPos(entry).empty() && !ChildrenFit(dc, entry, x + 2 * m_iIndent, pos.y)) {
            moved.push_back(entry);
            pos.y += m_iGap / 3;
            // The page is taken after any break, so it is the one that holds this card; Build
            // looks the card up there.
            m_Continuation[entry] = pos.page;
            m_pCurrent->Cards.push_back({entry, x, y, last, true, 0});
        } else {
            m_pCurrent->Cards.push_back({entry, x, y, last, false, 0});
            if (!TreeChildrenByPos(entry).empty()) {
                // The page and the height reached come back from the children but x does not, so
                // the next sibling returns to this column.
                SLayoutPos inner{pos.page, x + 2 * m_iIndent, pos.y};
                LayoutTree(dc, entry, inner, moved, false);
                pos.page = inner.page;
                pos.y = inner.y;
            }
        }
    }
    // Nested calls go on filling the same current page; only the outermost call stores the last
    // one.
    if (root)
        StorePage(pos.page);
}

// A page without stored cards still gets its head and footer. Both branches set the page frame
// before the footer is drawn.
void CNetworkTreePages::PrintPage(QPainter* dc, CPrintInfo* info)
{
    if (!dc || !dc->isActive())
        return;
    const int page = std::max(1, info ? info->m_nCurPage : 1);
    dc->save();
    dc->setFont(CDrawSet::CreatePointFont(dc, nullptr, 9, 400, QStringLiteral("Verdana")));
    if (page == 1 && m_bProjectInfo) {
        // The information block holds the date: no information line above it.
        SetPageFrame(dc);
        const int header = m_Set.DrawHeader(dc, m_Set.m_rcPage.left, 0, page, true);
        m_Set.DrawProjectInfo(dc, m_Set.m_rcPage.left, header + m_Set.Gap(), true);
    } else {
        DrawPageHead(dc, page, true);
        if (GetPage(page))
            DrawPage(dc, page);
    }
    m_Set.DrawFooter(dc, m_Set.m_rcPage.left, 0, page, true);
    dc->restore();
}

void CNetworkTreePages::DrawPage(QPainter* dc, int page)
{
    const SPage* stored = GetPage(page);
    if (!stored || !dc || !dc->isActive())
        return;
    dc->save();
    for (size_t i = 0; i < stored->Cards.size(); ++i) {
        const SCard& card = stored->Cards[i];
        const QRect rect = m_Card.Draw(dc, card.pModule, card.x, card.y, true);
        if (card.bContinued)
            DrawContinuationMark(dc, card, rect);
        DrawConnector(dc, *stored, i, rect);
    }
    DrawOpenColumns(dc, *stored);
    dc->restore();
}

void CNetworkTreePages::DrawContinuationMark(QPainter* dc, const SCard& card, const QRect& rect)
{
    // The dotted line leaves the card one indent in and ends two indents in, at the column where
    // the children would have stood; the page text starts there.
    const int x = rect.left() + m_iIndent;
    const int y = rect.bottom() + m_iGap / 3;
    const int end = rect.left() + 2 * m_iIndent;
    dc->save();
    dc->setPen(QPen(Qt::black, 0, Qt::DotLine));
    dc->drawLine(x, rect.bottom(), x, y);
    dc->drawLine(x, y, end, y);
    // Zero means no page was assigned; the dotted line is then drawn without text.
    if (card.iContinuationPage > 0) {
        dc->setFont(CDrawSet::CreatePointFont(dc, nullptr, 8, 400, QStringLiteral("Arial")));
        dc->setPen(m_Set.m_TextColor);
        const QString text = AppServices().LoadLocalizedString(kTreeIdsPageMark) +
                             QStringLiteral(" %1").arg(card.iContinuationPage);
        const QSize size = CNetworkCard::MeasureText(dc, text);
        dc->drawText(QRect(end, y - size.height() / 2, size.width(), size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text);
    }
    dc->restore();
}

void CNetworkTreePages::DrawConnector(QPainter* dc, const SPage& page, size_t index, const QRect& rect)
{
    const SCard& card = page.Cards[index];
    const CDS_HydroMod* parent = card.pModule->GetParentModule();
    const auto sameParent = [parent](const SCard& other) { return other.pModule->GetParentModule() == parent; };
    // The same x that DrawOpenColumns computes for this card's column, so both lines coincide.
    const int cx = card.x - m_iIndent;
    // For the first card on a page this is the tree's top edge, where a line from the previous
    // page goes on; directly after its parent, it is the parent's lowest ink.
    const int defaultStart = card.y - m_iGap;
    // Also applied to earlier cards below, so lines meet their middles as long as the cards share
    // one height.
    const int height = rect.bottom() - rect.top();
    dc->save();
    dc->setPen(QPen(Qt::black, 0));
    // The chain of siblings goes on on the next page.
    if (!card.bLast && std::none_of(page.Cards.begin() + long(index) + 1, page.Cards.end(), sameParent))
        dc->drawLine(cx, defaultStart, cx, m_Tree.bottom);
    int start = defaultStart;
    if (index > 0) {
        const SCard& previous = page.Cards[index - 1];
        if (sameParent(previous)) {
            start = previous.y + height / 2;
        } else if (previous.pModule != parent) {
            // Another branch lies in between: search back for the nearest sibling or the parent,
            // keeping the tree's top if neither is on this page. For parent, A, A's child, B, the
            // line to B starts at A's middle.
            start = m_Tree.top;
            // The unsigned index wraps to a huge value after 0, and j < index then ends the loop.
            for (size_t j = index - 1; j < index; --j) {
                const SCard& earlier = page.Cards[j];
                if (sameParent(earlier)) {
                    start = earlier.y + height / 2;
                    break;
                }
                if (earlier.pModule == parent) {
                    start = earlier.y + height;
                    break;
                }
            }
        }
    }
    const int middle = rect.top() + height / 2;
    dc->drawLine(cx, start, cx, middle);
    dc->drawLine(cx, middle, rect.left(), middle);
    dc->restore();
}

void CNetworkTreePages::DrawOpenColumns(QPainter* dc, const SPage& page)
{
    if (page.Cards.empty())
        return;
    const auto leftmost = std::min_element(page.Cards.begin(), page.Cards.end(),
                                           [](const SCard& a, const SCard& b) { return a.x < b.x; });
    // No card stands left of this column, so the lines of open ancestors there cross the whole
    // page and no connector on it would draw them.
    const int k = ColumnOf(leftmost->x);
    if (k < 1 || k > kTreeMaxOpenColumn)
        return;
    dc->save();
    dc->setPen(QPen(Qt::black, 0));
    for (int column = k; column >= 1; --column) {
        // The flags reach only as far as the highest column set so far; a missing entry counts as
        // closed.
        if (size_t(column) >= page.OpenColumns.size() || !page.OpenColumns[size_t(column)])
            continue;
        const int x = m_Tree.left + column * 2 * m_iIndent;
        dc->drawLine(x, m_Tree.top, x, m_Tree.bottom);
    }
    dc->restore();
}
