#include "app/rviewstartpage.h"

#include "app/lefttabctrl.h"
#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "core/appservices.h"
#include "platform/settings.h"
#include "platform/ui/fontfaces.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/waitcursor.h"
#include "ui/projtreectrl.h"
#include "ui/ribbonex.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <limits>

namespace {

CRViewStartPage* g_pStartPage = nullptr;

// The regional switch an entry depends on.
enum class ESwitch { Always, AirVSep, PressMaint, DpC, PICv, DpCBCV, Cv, Trv, ShutOffV };

struct SEntry {
    int index;
    bool heading;
    int textId;
    int iconId;
    int column;
    int row;
    ESwitch shownWhen;
};

// The page's entries in list order; 57616-57619 are the recent files 1 to 4.
constexpr SEntry kEntries[] = {
    {0, true, 21826, 0, 0, 0, ESwitch::Always},     // "Project"
    {1, false, 10201, 2158, 0, 1, ESwitch::Always}, // "New"
    {2, false, 10202, 2157, 0, 2, ESwitch::Always}, // "Open"
    {3, false, 57616, 130, 0, 3, ESwitch::Always},
    {4, false, 57617, 130, 0, 4, ESwitch::Always},
    {5, false, 57618, 130, 0, 5, ESwitch::Always},
    {6, false, 57619, 130, 0, 6, ESwitch::Always},
    {7, true, 23902, 0, 0, 7, ESwitch::Always},      // "Tools"
    {8, false, 21860, 2151, 0, 8, ESwitch::Always},  // "Viscosity Correction"
    {9, false, 10010, 2152, 0, 9, ESwitch::Always},  // "Pipe pressure drop"
    {10, false, 10033, 2153, 0, 10, ESwitch::Always}, // "Kv values calculation"
    {11, false, 23547, 2154, 0, 11, ESwitch::Always}, // "Hydronic calculator"
    {12, false, 21842, 2155, 0, 12, ESwitch::Always}, // "Unit Conversion"
    {13, false, 23546, 2156, 0, 13, ESwitch::Always}, // "Ferrano"
    {14, true, 10052, 0, 1, 0, ESwitch::Always},      // "Selection"
    {15, false, 23927, 2143, 1, 1, ESwitch::AirVSep}, // "Separators"
    {16, false, 24010, 2144, 1, 2, ESwitch::PressMaint},
    {17, false, 22577, 2145, 1, 3, ESwitch::Always},
    {18, false, 22578, 2146, 1, 4, ESwitch::DpC},
    {19, false, 22581, 2147, 1, 5, ESwitch::Always},
    {20, false, 22982, 2148, 1, 6, ESwitch::PICv},
    {21, false, 24643, 2175, 1, 7, ESwitch::DpCBCV},
    {22, false, 22762, 2149, 1, 8, ESwitch::Cv},
    {23, false, 22580, 2150, 1, 9, ESwitch::Trv},
    {24, false, 24669, 2166, 1, 10, ESwitch::ShutOffV},
    {25, true, 10036, 0, 1, 11, ESwitch::Always},  // "Communication"
    {26, false, 10041, 2159, 1, 12, ESwitch::Always}, // "Update Tarvello"
    {27, false, 10038, 2160, 1, 13, ESwitch::Always}, // "Vantrix communication"
    {28, false, 10039, 2161, 1, 14, ESwitch::Always}, // "Kordel communication"
};

// The tool commands of entries 8 to 13 (their launchers run the dialogs).
constexpr int kToolCommands[] = {9022, 9023, 9024, 9119, 9025, 319};
// The product category of entries 14 to 24 (the "Selection" heading opens the separators).
constexpr int kEntryCategories[] = {8, 8, 9, 0, 1, 3, 6, 10, 4, 2, 11};
constexpr int kVantrixWizard = 9026;
constexpr int kKordelWizard = 9027;
constexpr int kSelectionTab = 1;
constexpr int kProjectTab = 0;

bool IsSwitchOn(ESwitch which)
{
    const CQuorraApp* app = QORApp;
    if (!app)
        return true;
    switch (which) {
    case ESwitch::Always: return true;
    case ESwitch::AirVSep: return app->IsAirVSepUsed();
    case ESwitch::PressMaint: return app->IsPressMaintUsed();
    case ESwitch::DpC: return app->IsDpCUsed();
    case ESwitch::PICv: return app->IsPICvUsed();
    case ESwitch::DpCBCV: return app->IsDpCBCVUsed();
    case ESwitch::Cv: return app->IsCvUsed();
    case ESwitch::Trv: return app->IsTrvUsed();
    case ESwitch::ShutOffV: return app->IsShutOffVUsed();
    }
    return false;
}

void ActivateLeftTab(int tab)
{
    if (CDlgLTtabctrl* tabs = GetDlgLTtabctrl())
        tabs->ActivateTab(tab);
}

QColor FromRgb(unsigned rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

// An entry is asked for explicitly: a tool whose window this version lacks, greyed in the
// ribbon, says so rather than doing nothing.
void RunStartPageCommand(CMainFrame& frame, int id)
{
    if (!frame.RunCommand(id) && IsLauncherCommand(id) && !IsLauncherRegistered(id))
        ShowNotInThisVersion(LauncherCommandName(id));
}

} // namespace

// The page itself: the scroll area's widget, at least 700 x 500.
class CRViewStartPage::CPage : public QWidget {
public:
    explicit CPage(CRViewStartPage* owner) : QWidget(owner), m_pOwner(owner)
    {
        setMouseTracking(true);
        setMinimumSize(kMinPageWidth, kMinPageHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The backing store already buffers the page: drawn straight, clipped to what changed.
        QPainter painter(this);
        m_pOwner->Paint(painter);
    }
    void mouseMoveEvent(QMouseEvent* e) override { m_pOwner->OnMouseMove(e->position().toPoint()); }
    void leaveEvent(QEvent*) override { m_pOwner->OnMouseMove(QPoint(-1, -1)); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_pOwner->OnLButtonUp(e->position().toPoint());
    }

private:
    CRViewStartPage* m_pOwner;
};

CRViewStartPage* GetStartPage() { return g_pStartPage; }

CRViewStartPage::CRViewStartPage(QWidget* parent) : QScrollArea(parent)
{
    g_pStartPage = this;
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    m_pPage = new CPage(this);
    setWidget(m_pPage);
    BuildItems();
    CreateFonts();
}

void CRViewStartPage::resizeEvent(QResizeEvent* e)
{
    // The bars, if any, are taken from the new size before the page's width is measured.
    const QSize room = e->size();
    const int height = std::max(room.height(), int(kMinPageHeight));
    m_pPage->setMinimumSize(MinimumPageWidth(height), kMinPageHeight);
    QScrollArea::resizeEvent(e);
}

CRViewStartPage::~CRViewStartPage()
{
    if (g_pStartPage == this)
        g_pStartPage = nullptr;
}

void CRViewStartPage::BuildItems()
{
    m_Items.clear();
    for (const SEntry& e : kEntries) {
        if (!IsSwitchOn(e.shownWhen))
            continue;
        StartPageItem item;
        item.index = e.index;
        item.heading = e.heading;
        item.textId = e.textId;
        item.iconId = e.iconId;
        item.column = e.column;
        item.row = e.row;
        m_Items.push_back(item);
    }
}

const StartPageItem* CRViewStartPage::FindItem(int index) const
{
    for (const StartPageItem& item : m_Items)
        if (item.index == index)
            return &item;
    return nullptr;
}

// ---- Geometry --------------------------------------------------------------------------------

int CRViewStartPage::PageHeight() const { return std::max(viewport()->height(), int(kMinPageHeight)); }

QRect CRViewStartPage::GetPageRect() const
{
    const int height = PageHeight();
    return QRect(0, 0, std::max(viewport()->width(), MinimumPageWidth(height)), height);
}

int CRViewStartPage::MinimumPageWidth(int height) const
{
    // The fonts and icons follow the height alone; measured again only when a height or a text
    // (a recent file's name) changes.
    QStringList texts;
    texts.reserve(qsizetype(m_Items.size()));
    for (const StartPageItem& item : m_Items)
        texts.append(GetItemText(item));
    if (m_LeastWidth.height == height && m_LeastWidth.texts == texts)
        return m_LeastWidth.width;
    const int inner = InnerRectOf(QRect(0, 0, kMinPageWidth, height)).height();
    const QFontMetrics heading(PageFont(true, inner), viewport());
    const QFontMetrics normal(PageFont(false, inner), viewport());
    const int width = LeastPageWidth(m_Items, texts, height, heading, normal);
    m_LeastWidth = {height, std::move(texts), width};
    return width;
}

namespace {

// What an entry's text needs: its room is as high as its cell and as wide as the column less
// the offset of its icon; both follow the page's height alone.
struct SRoomNeed {
    const QFontMetrics* fm;
    QString text;
    int advance; // on one line
    int offset;
    int height;
};

// The least width at which the words, a space's advance apart, go into at most the lines: the
// widest line of the best split into runs of words.
int LeastWrapWidth(const std::vector<int>& words, int space, int lines)
{
    const size_t n = words.size();
    constexpr int kNone = std::numeric_limits<int>::max();
    // best[j]: the least widest line holding the first j words in the lines so far.
    std::vector<int> best(n + 1, kNone);
    best[0] = 0;
    for (int line = 0; line < lines; ++line) {
        std::vector<int> next = best;
        for (size_t j = 1; j <= n; ++j) {
            int width = -space;
            for (size_t i = j; i-- > 0;) { // the words i to j - 1 on the new line
                width += words[i] + space;
                if (best[i] != kNone)
                    next[j] = std::min(next[j], std::max(best[i], width));
            }
        }
        best = std::move(next);
    }
    return best[n];
}

// The least room width the text shows whole in, foreseen from its words' advances: the lines
// the room's height holds, the words split over them at best. The layout's rounding may differ
// by a pixel; the caller checks.
int ForeseenRoomWidth(const SRoomNeed& need)
{
    const QFontMetrics& fm = *need.fm;
    const int lineSpacing = std::max(1, fm.lineSpacing());
    const int lines = (need.height + fm.leading()) / lineSpacing;
    const QStringList words = need.text.split(u' ', Qt::SkipEmptyParts);
    if (lines < 2 || words.size() < 2)
        return need.advance;
    std::vector<int> widths;
    widths.reserve(size_t(words.size()));
    for (const QString& word : words)
        widths.push_back(fm.horizontalAdvance(word));
    return std::min(need.advance, LeastWrapWidth(widths, fm.horizontalAdvance(u' '), lines));
}

} // namespace

int CRViewStartPage::LeastPageWidth(const std::vector<StartPageItem>& items, const QStringList& texts, int height,
                                    const QFontMetrics& heading, const QFontMetrics& normal)
{
    // An entry shows whole in a room as wide as its text or, wrapped, in a narrower one: it shows
    // from some room width on, so the page shows whole from the widest of these needs (with its
    // entry's icon) on. That column width is foreseen from the advances, checked where the
    // layout decides (a pixel more or less), and the bisection then runs over the column widths
    // alone.
    const auto columnOf = [height](int width) { return ColumnRectOf(0, QRect(0, 0, width, height)).width(); };
    const QRect designed(0, 0, kMinPageWidth, height);
    std::vector<SRoomNeed> needs;
    int column = std::numeric_limits<int>::min();
    for (size_t i = 0; i < items.size() && i < size_t(texts.size()); ++i) {
        const QString& text = texts[qsizetype(i)];
        if (text.isEmpty())
            continue;
        const QRect room = TextRectOf(items[i], designed);
        const QFontMetrics& fm = items[i].heading ? heading : normal;
        SRoomNeed need{&fm, text, fm.horizontalAdvance(text), columnOf(kMinPageWidth) - room.width(), room.height()};
        const int foreseen = ForeseenRoomWidth(need) + need.offset;
        needs.push_back(std::move(need));
        // The widest need first: a column too narrow fails at it.
        if (foreseen > column) {
            column = foreseen;
            std::swap(needs.front(), needs.back());
        }
    }
    const auto fitsAll = [&needs](int columnWidth) {
        for (const SRoomNeed& need : needs) {
            const int width = columnWidth - need.offset;
            if (need.advance > width && !FitsWrapped(*need.fm, need.text, QRect(0, 0, width, need.height)))
                return false;
        }
        return true;
    };
    if (!needs.empty()) {
        // Beyond the column widths a page up to 700 has, one more or less changes nothing.
        int least = columnOf(1), most = least;
        for (int width = 2; width <= kMinPageWidth; ++width)
            most = std::max(most, columnOf(width));
        ++most;
        column = std::clamp(column, least, most);
        while (column < most && !fitsAll(column))
            ++column;
        while (column > least && fitsAll(column - 1))
            --column;
    }
    int low = 1, high = kMinPageWidth;
    if (columnOf(high) >= column) {
        while (low < high) {
            const int middle = (low + high) / 2;
            if (columnOf(middle) >= column)
                high = middle;
            else
                low = middle + 1;
        }
    }
    return high;
}

QRect CRViewStartPage::GetInnerRect() const { return InnerRectOf(GetPageRect()); }

QRect CRViewStartPage::InnerRectOf(const QRect& page)
{
    const int margin = page.width() / 10;
    return QRect(page.x() + margin, page.y() + 10, page.width() - 2 * margin, page.height() - 20);
}

QRect CRViewStartPage::GetColumnRect(int column) const { return ColumnRectOf(column, GetPageRect()); }

QRect CRViewStartPage::ColumnRectOf(int column, const QRect& page)
{
    const QRect inner = InnerRectOf(page);
    const int width = (inner.width() - page.width() / 10) / 2;
    const int left = column == 0 ? inner.x() : inner.x() + inner.width() - width;
    return QRect(left, inner.y(), width, inner.height());
}

QRect CRViewStartPage::GetCellRect(const StartPageItem& item) const { return CellRectOf(item, GetPageRect()); }

QRect CRViewStartPage::CellRectOf(const StartPageItem& item, const QRect& page)
{
    // The rows overlap by the remainder of the division: the last row takes it.
    const QRect column = ColumnRectOf(item.column, page);
    const int rowHeight = column.height() / kRows;
    const int top = column.y() + item.row * rowHeight;
    const int bottom = column.y() + column.height() - (kRows - 1 - item.row) * rowHeight;
    return QRect(column.x(), top, column.width(), bottom - top);
}

QString CRViewStartPage::PageFontFamily()
{
    // fontconfig leads the name to its metric-compatible family; the stand-in is the helper's.
    fontfaces::InstallFaces();
    return QStringLiteral("Arial");
}

void CRViewStartPage::CreateFonts()
{
    // Character heights: the platform's negative font heights, in pixels. They follow the page's
    // height alone: its width is not measured for them.
    const int inner = InnerRectOf(QRect(0, 0, kMinPageWidth, PageHeight())).height();
    m_iHeadingHeight = -(inner / 25);
    m_iNormalHeight = -(inner / 35);
    m_HeadingFont = PageFont(true, inner);
    m_NormalFont = PageFont(false, inner);
}

QFont CRViewStartPage::PageFont(bool heading, int innerHeight)
{
    QFont font(PageFontFamily());
    font.setWeight(heading ? QFont::Bold : QFont::Normal);
    font.setPixelSize(std::max(1, innerHeight / (heading ? 25 : 35)));
    return font;
}

QRect CRViewStartPage::GetTextRect(const StartPageItem& item) const { return TextRectOf(item, GetPageRect()); }

QRect CRViewStartPage::TextRectOf(const StartPageItem& item, const QRect& page)
{
    QRect cell = CellRectOf(item, page);
    const int icon = IconSizeOf(InnerRectOf(page).height());
    if (item.iconId != 0 && icon > 0)
        cell.setLeft(cell.left() + icon / 2 + 2 * icon);
    return cell;
}

int CRViewStartPage::GetIconSize() const { return IconSizeOf(GetInnerRect().height()); }

int CRViewStartPage::IconSizeOf(int innerHeight)
{
    // d = inner height / 22.5, truncated; the size is rounded up to the next multiple of 16.
    const int d = int(innerHeight / 22.5);
    return d - d % 16 + 16;
}

int CRViewStartPage::HitTest(const QPoint& point) const
{
    for (const StartPageItem& item : m_Items)
        if (GetCellRect(item).contains(point))
            return item.index;
    return -1;
}

// ---- Painting --------------------------------------------------------------------------------

void CRViewStartPage::Paint(QPainter& painter)
{
    ++m_iPaints;
    PaintPage(painter, m_Cursor);
}

void CRViewStartPage::PaintPage(QPainter& painter, const QPoint& cursor)
{
    CreateFonts();
    const QRect page = GetPageRect();
    painter.fillRect(page, Qt::white);
    static const QPixmap watermark = ProgramPicture(kWatermark);
    if (!watermark.isNull()) {
        // Blended in at twice its size with a constant opacity of 10 of 255.
        const QPoint at((page.width() - watermark.width()) / 3, (page.height() - watermark.height()) / 3);
        painter.save();
        painter.setOpacity(10.0 / 255.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(at, watermark.size() * 2), watermark);
        painter.restore();
    }
    for (StartPageItem& item : m_Items)
        PaintItem(painter, item, cursor, page);
}

void CRViewStartPage::PaintItem(QPainter& painter, StartPageItem& item, const QPoint& cursor, const QRect& page)
{
    QRect cell = CellRectOf(item, page);
    QColor colour = FromRgb(kTextColour);
    if (cell.contains(cursor)) {
        ClearHotRects();
        item.hot = cell;
        if (item.iconId != 0) {
            colour = FromRgb(kLitColour);
            cell.translate(2, 2);
        }
    }
    painter.setPen(colour);
    painter.setFont(item.heading ? m_HeadingFont : m_NormalFont);
    const QString text = GetItemText(item);
    const int icon = IconSizeOf(InnerRectOf(page).height());
    if (item.iconId != 0 && !text.isEmpty() && icon > 0) {
        cell.setLeft(cell.left() + icon / 2);
        const QPixmap picture = ProgramPicture(item.iconId);
        if (!picture.isNull()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRect(cell.left(), cell.center().y() - icon / 2, icon, icon), picture);
            painter.restore();
        }
        cell.setLeft(cell.left() + 2 * icon);
    }
    // One line, vertically centred; a text too long for it wraps where the cell has the height
    // of its lines (a page wide for its height, a laptop's), else ends in an ellipsis. '&' is text.
    if (FitsWrapped(painter.fontMetrics(), text, cell)) {
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        return;
    }
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, cell.width()));
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

bool CRViewStartPage::FitsWrapped(const QFontMetrics& fm, const QString& text, const QRect& room)
{
    if (room.width() <= 0)
        return false;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > room.width())
            return false;
    return fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text).height() <= room.height();
}

QString CRViewStartPage::GetItemText(const StartPageItem& item) const
{
    if (item.textId >= kRecentFirstId && item.textId < kRecentFirstId + CQuorraDoc::kRecentFileCount) {
        const QString path = GetRecentFileName(item.textId);
        return path.isEmpty() ? QString() : QFileInfo(path).fileName();
    }
    return AppServices().LoadLocalizedString(item.textId);
}

void CRViewStartPage::ClearHotRects()
{
    for (StartPageItem& item : m_Items)
        item.hot = QRect();
}

QRect CRViewStartPage::GetHotRect() const
{
    for (const StartPageItem& item : m_Items)
        if (!item.hot.isEmpty())
            return item.hot;
    return QRect();
}

// ---- Mouse -----------------------------------------------------------------------------------

void CRViewStartPage::OnMouseMove(const QPoint& point)
{
    m_Cursor = point;
    const QRect hot = GetHotRect();
    if (!hot.isEmpty() && hot.contains(point))
        return;
    if (!hot.isEmpty()) {
        ClearHotRects();
        m_pPage->repaint();
        return;
    }
    if (HitTest(point) >= 0)
        m_pPage->repaint();
}

bool CRViewStartPage::OnLButtonUp(const QPoint& point)
{
    const int index = HitTest(point);
    if (index < 0)
        return false;
    if (RunAction(index))
        RebuildProjectTree();
    return true;
}

void CRViewStartPage::ShowRibbonCategory(int which) const
{
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->GetRibbonBar())
        if (CRibbonCategory* category = frame->GetRibbonCategory(which))
            frame->GetRibbonBar()->SetActiveCategory(category);
}

bool CRViewStartPage::RunAction(int index)
{
    if (!FindItem(index))
        return false;
    CMainFrame* frame = GetMainFrame();
    CQuorraDoc* doc = GetQuorraDoc();
    switch (index) {
    case 0:
    case 1:
    case 2:
        ShowRibbonCategory(CMainFrame::CategoryProject);
        if (index == 1 && doc)
            doc->OnFileNew();
        if (index == 2 && doc)
            doc->OnFileOpen();
        return true;
    case 3:
    case 4:
    case 5:
    case 6:
        return OpenRecentFile(kRecentFirstId + index - 3);
    case 7:
        ShowRibbonCategory(CMainFrame::CategoryTools);
        return true;
    case 8: case 9: case 10: case 11: case 12: case 13:
        ShowRibbonCategory(CMainFrame::CategoryTools);
        if (frame)
            RunStartPageCommand(*frame, kToolCommands[index - 8]);
        return true;
    case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
        ActivateLeftTab(kSelectionTab);
        if (frame)
            frame->SelectProductCategory(kEntryCategories[index - 14]);
        return true;
    case 25:
        ShowRibbonCategory(CMainFrame::CategoryCommunication);
        return true;
    case 26:
        ShowRibbonCategory(CMainFrame::CategoryCommunication);
        return frame && frame->OnStartUpdater();
    case 27:
        // The newer instrument's wizard starts from the project root.
        ShowRibbonCategory(CMainFrame::CategoryCommunication);
        ActivateLeftTab(kProjectTab);
        if (CDlgLeftTabProject* project = GetLeftTabProject(); project && project->GetProjectRoot())
            project->GetTree()->setCurrentItem(project->GetProjectRoot());
        if (frame)
            RunStartPageCommand(*frame, kVantrixWizard);
        return true;
    case 28:
        ShowRibbonCategory(CMainFrame::CategoryCommunication);
        if (CDlgLeftTabProject* project = GetLeftTabProject())
            project->OpenKordelWizard();
        return true;
    default:
        return false;
    }
}

void CRViewStartPage::RebuildProjectTree()
{
    if (CDlgLeftTabProject* project = GetLeftTabProject()) {
        CWaitCursor wait;
        project->RebuildTreeKeepSelection(false);
    }
    emit ProjectTreeRebuilt();
}

// ---- Recent files ----------------------------------------------------------------------------

QString CRViewStartPage::GetRecentFileName(int textId)
{
    const int n = textId - kRecentFirstId + 1;
    if (n < 1 || n > CQuorraDoc::kRecentFileCount)
        return QString();
    return settings::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(n));
}

bool CRViewStartPage::OpenRecentFile(int textId)
{
    ActivateLeftTab(kProjectTab);
    ShowRibbonCategory(CMainFrame::CategoryProject);
    const QString path = GetRecentFileName(textId);
    if (path.isEmpty())
        return false;
    // Opened as the shell opens a file; the recent list keeps its order.
    if (CQuorraDoc* doc = GetQuorraDoc())
        doc->OpenProjectPath(path, false);
    return true;
}
