#include "platform/ui/spread.h"

#include <QPointer>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

// The horizontal bar of a grid with sheet tabs: its row is as high as the tabs' texts need, so
// that the tabs beside it show whole (a scroll area's bar row takes the bar's height).
class CTabRowScrollBar : public QScrollBar {
public:
    CTabRowScrollBar(const TSpread* grid, QWidget* parent) : QScrollBar(Qt::Horizontal, parent), m_pGrid(grid) {}
    QSize sizeHint() const override
    {
        QSize hint = QScrollBar::sizeHint();
        if (m_pGrid->TabsShown())
            hint.setHeight(std::max(hint.height(), m_pGrid->TabRowHeight()));
        return hint;
    }

private:
    const TSpread* m_pGrid;
};

} // namespace

void TSpread::CreateTabStrip()
{
    setHorizontalScrollBar(new CTabRowScrollBar(this, this));
    m_pTabs = new QTabBar;
    m_pTabs->setShape(QTabBar::RoundedSouth);
    m_pTabs->setDrawBase(false);
    m_pTabs->setExpanding(false);
    m_pTabs->setUsesScrollButtons(true);
    m_pTabs->setFocusPolicy(Qt::NoFocus);
    // The strip lives beside the horizontal scroll bar and shows while it does.
    addScrollBarWidget(m_pTabs, Qt::AlignLeft);
    connect(m_pTabs, &QTabBar::tabBarClicked, this, &TSpread::OnTabClicked);
}

bool TSpread::TabsShown() const
{
    return m_Sheets.size() > 1;
}

void TSpread::RebuildTabs()
{
    if (!m_pTabs)
        return;
    // Every tab is laid out again at each change: a hidden grid waits until it is seen.
    if (!isVisible()) {
        m_bTabsPending = true;
        return;
    }
    FillTabs();
}

QTabBar* TSpread::TabStrip() const
{
    if (m_bTabsPending)
        const_cast<TSpread*>(this)->FillTabs();
    return m_pTabs;
}

int TSpread::TabRowHeight() const
{
    if (!m_pTabs)
        return 0;
    if (!m_bTabsPending)
        return m_pTabs->sizeHint().height();
    // Waiting to be filled, the strip is measured from one tab: each holds one line of text in
    // the strip's font, so one is as high as the row of them. Filling it here instead would lay
    // out every tab at each change of a hidden grid's sheets.
    if (m_pTabs->count() == 0) {
        const QSignalBlocker block(m_pTabs);
        m_pTabs->addTab(SheetCount() > 0 && !m_Sheets[0]->Name.isEmpty() ? m_Sheets[0]->Name
                                                                         : QStringLiteral("Sheet1"));
    }
    return m_pTabs->tabRect(0).height();
}

void TSpread::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_bTabsPending)
        FillTabs();
}

void TSpread::FillTabs()
{
    m_bTabsPending = false;
    const QSignalBlocker block(m_pTabs);
    while (m_pTabs->count() > 0)
        m_pTabs->removeTab(m_pTabs->count() - 1);
    for (int i = std::min(m_iTabLeft, SheetCount() - 1); i < SheetCount(); ++i) {
        const CGridSheet& s = *m_Sheets[i];
        if (!s.Visible)
            continue;
        const int tab = m_pTabs->addTab(s.Name.isEmpty() ? QStringLiteral("Sheet%1").arg(i + 1) : s.Name);
        m_pTabs->setTabData(tab, i);
        if (i == m_iShown)
            m_pTabs->setCurrentIndex(tab);
    }
    PlaceTabs();
}

void TSpread::PlaceTabs()
{
    if (!m_pTabs)
        return;
    // One sheet has no tabs; the strip would otherwise show with the bar, in its narrow row.
    m_pTabs->setVisible(TabsShown());
    // The strip takes its share of the bar's row, and what its tabs need beyond that as long as
    // the bar keeps the room for its arrows and handle: tabs that have room are never left cut
    // under the strip's scroll buttons.
    const int share = int(std::lround(width() * m_dTabRatio));
    const int room = width() - 2 * frameWidth() - (m_bNeedV ? verticalScrollBar()->sizeHint().width() : 0)
                     - horizontalScrollBar()->minimumSizeHint().width();
    m_pTabs->setFixedWidth(std::max({0, share, std::min(m_pTabs->sizeHint().width(), room)}));
    m_pTabs->setFixedHeight(horizontalScrollBar()->sizeHint().height());
    horizontalScrollBar()->updateGeometry();
}

void TSpread::OnTabClicked(int index)
{
    if (index < 0)
        return;
    const int sheet = m_pTabs->tabData(index).toInt();
    if (sheet == m_iShown)
        return;
    CGridSheetNotify n;
    n.Code = SSN_SHEETCHANGED;
    n.OldSheet = m_iShown + 1;
    n.NewSheet = sheet + 1;
    const QPointer<TSpread> alive(this);
    if (!SetShownSheet(sheet) || !alive || m_iShown != sheet)
        return;
    m_iSheet = sheet;
    emit SheetChanged(n);
}

bool TSpread::SetSheetCount(int count)
{
    if (count < 1 || count > SS_MAX_SHEETS)
        return false;
    const int old = SheetCount();
    while (SheetCount() > count)
        m_Sheets.pop_back();
    while (SheetCount() < count) {
        auto& s = m_Sheets.emplace_back(std::make_unique<CGridSheet>(*m_pLooks));
        s->SetCols(1);
        s->SetRows(1);
    }
    if (m_iSheet >= count)
        m_iSheet = count - 1;
    if (m_iShown >= count) {
        m_iShown = count - 1;
        while (m_iShown > 0 && !m_Sheets[m_iShown]->Visible)
            --m_iShown;
        m_Sheets[m_iShown]->Visible = true;
    }
    if (count != old) {
        RebuildTabs();
        GeometryChanged();
    }
    return true;
}

bool TSpread::SetAddressedSheet(int i)
{
    if (i < 0 || i >= SheetCount())
        return false;
    m_iSheet = i;
    return true;
}

bool TSpread::SetShownSheet(int i)
{
    if (i < 0 || i >= SheetCount() || !m_Sheets[i]->Visible)
        return false;
    if (i == m_iShown)
        return true;
    // The editor writes back to the sheet it edits; each sheet keeps its own active cell.
    const QPointer<TSpread> alive(this);
    if (!CloseList(-1) || !CloseEditor(true) || !alive)
        return false;
    m_Sheets[m_iShown]->ActiveCol = m_iActiveCol;
    m_Sheets[m_iShown]->ActiveRow = m_iActiveRow;
    m_iShown = i;
    m_iActiveCol = m_Paint.ActiveCol = m_Sheets[i]->ActiveCol;
    m_iActiveRow = m_Paint.ActiveRow = m_Sheets[i]->ActiveRow;
    if (m_pTabs && !m_bTabsPending) {
        const QSignalBlocker block(m_pTabs);
        for (int t = 0; t < m_pTabs->count(); ++t)
            if (m_pTabs->tabData(t).toInt() == i)
                m_pTabs->setCurrentIndex(t);
    }
    GeometryChanged();
    return true;
}

bool TSpread::SetSheetVisible(int i, bool visible)
{
    if (i < 0 || i >= SheetCount())
        return false;
    if (!visible && i == m_iShown) {
        int next = -1;
        for (int k = 1; k < SheetCount() && next < 0; ++k) {
            const int j = (i + k) % SheetCount();
            if (m_Sheets[j]->Visible)
                next = j;
        }
        if (next < 0)
            return false;
        m_Sheets[i]->Visible = false;
        SetShownSheet(next);
    }
    m_Sheets[i]->Visible = visible;
    RebuildTabs();
    return true;
}

void TSpread::SheetsChanged()
{
    RebuildTabs();
}

bool TSpread::SetTabStripRatio(double ratio)
{
    if (!(ratio >= 0 && ratio <= 1))
        return false;
    m_dTabRatio = ratio;
    PlaceTabs();
    return true;
}

bool TSpread::SetTabStripLeftSheet(int i)
{
    if (i < 0 || i >= SheetCount())
        return false;
    m_iTabLeft = i;
    RebuildTabs();
    return true;
}
