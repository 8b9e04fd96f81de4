// CDrawSet: the frame of every printed page: header with its logo, footer with its logo and the
// page number, and the information line.
#include "reports/drawset.h"

#include "catalogue/multistring.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/picturelib.h"
#include "reports/devicecaps.h"

#include <QDate>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kIdsDate = 21662;    // "Date:"
constexpr int kIdsProject = 21664; // "Project:"

// The page setup's four slots: headers of the first and the other pages, then the footers.
constexpr int kHeaderFirst = 0, kHeaderOther = 1, kFooterFirst = 2, kFooterOther = 3;
enum Alignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// The logos as designed (pixels): what their aspect is when a picture does not load.
constexpr QSize kHeaderLogoSize(235, 125);
constexpr QSize kFooterLogoSize(276, 125);
constexpr double kLogoWidthMm = 36, kLogoRightMm = 15, kLogoTopMm = 10, kLogoBottomMm = 10;
constexpr double kPageNumberBelowMm = 15, kFooterGapMm = 5;

bool UsesFirstPageSet(const CDB_PageSetup& ps, int page)
{
    return page == 1 && ps.IsFirstPageDifferent();
}

// A margin in metres as design units of a point: m × 100 / 2.54 × 72, rounded.
int MarginPoints(double metres)
{
    return int(metres * 100 / 2.54 * 72 + 0.5);
}

QColor FromColorRef(int colorref)
{
    const auto c = quint32(colorref);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The slot's font at its size in points (the record's height, whatever its sign), weight and face.
QFont SlotFont(QPainter* dc, const CDB_PageSetup& ps, int slot)
{
    const LogFont_struct lf = ps.GetFont(slot);
    return CDrawSet::CreatePointFont(dc, nullptr, std::abs(int(lf.lfHeight)), lf.lfWeight, lf.lfFaceName);
}

// The text's start for an alignment within the room from x.
int AlignedStart(int alignment, int x, int room, int width)
{
    switch (alignment) {
    case kAlignCentre:
        return x + (room - width) / 2;
    case kAlignRight:
        return x + room - width;
    default:
        return x;
    }
}

// A logo's rectangle: 36 mm wide, its height by the picture's aspect, its right edge at right.
QRect LogoRect(QPainter* dc, int number, QSize designed, int right)
{
    const QPixmap picture = ProgramPicture(number);
    const QSize size = picture.isNull() ? designed : picture.size();
    const int width = CDrawSet::MmToDevice(dc, kLogoWidthMm);
    const int height = int(double(width) / size.width() * size.height() + 0.5);
    return QRect(right - width, 0, width, height);
}

} // namespace

QRect CDrawSet::DrawHeaderLogo(QPainter* dc, bool draw) const
{
    const SDeviceCaps caps = DeviceCaps(dc);
    QRect rect = LogoRect(dc, kHeaderLogo, kHeaderLogoSize, caps.PhysicalWidth - MmToDevice(dc, kLogoRightMm));
    // Measured with the horizontal resolution, as every distance of the frame.
    rect.moveTop(std::max(0, MmToDevice(dc, kLogoTopMm) - caps.PhysicalOffsetY));
    DrawPicture(dc, rect.x(), rect.y(), QString(), kHeaderLogo, false, &rect, draw);
    return rect;
}

QRect CDrawSet::DrawFooterLogo(QPainter* dc, bool draw) const
{
    const SDeviceCaps caps = DeviceCaps(dc);
    QRect rect = LogoRect(dc, kFooterLogo, kFooterLogoSize, caps.PhysicalWidth - MmToDevice(dc, kLogoRightMm));
    rect.moveBottom(caps.PhysicalHeight - MmToDevice(dc, kLogoBottomMm) - caps.PhysicalOffsetY - 1);
    DrawPicture(dc, rect.x(), rect.y(), QString(), kFooterLogo, false, &rect, draw);
    return rect;
}

int CDrawSet::DrawHeader(QPainter* dc, int x, int y, int page, bool draw)
{
    if (!m_pPageSetup || !dc || !dc->isActive())
        return y;
    const CDB_PageSetup& ps = *m_pPageSetup;
    const bool first = UsesFirstPageSet(ps, page);
    const int slot = first ? kHeaderFirst : kHeaderOther;
    const int margin = DesignToDevice(MarginPoints(ps.GetMargin(slot)));
    int textTop = y + margin;
    int minBottom = textTop;
    if (first ? ps.IsFirstPageLogo() : ps.IsLogo()) {
        const QRect logo = DrawHeaderLogo(dc, draw);
        minBottom = logo.y() + logo.height();
        textTop = minBottom + DesignToDevice(m_iIndent);
    }
    dc->save();
    dc->setFont(SlotFont(dc, ps, slot));
    dc->setPen(FromColorRef(ps.GetFontColor(slot)));
    dc->setBackgroundMode(Qt::TransparentMode);
    const int room = m_rcPage.Width() + DesignToDevice(m_iIndent);
    const QString text = ps.GetText(slot);
    int right = m_rcPage.left;
    const int textBottom = DrawTextBlock(dc, &right, textTop, m_rcPage.left + room, text, false);
    int start = AlignedStart(ps.GetAlignment(slot), x, room, right - m_rcPage.left);
    if (draw)
        DrawTextBlock(dc, &start, textTop, start + room, text, true);
    dc->restore();
    m_rcPage.top = std::max(textBottom, minBottom);
    return m_rcPage.top;
}

int CDrawSet::DrawFooter(QPainter* dc, int x, int y, int page, bool draw)
{
    if (!m_pPageSetup || !dc || !dc->isActive())
        return y;
    const CDB_PageSetup& ps = *m_pPageSetup;
    const QRect logo = DrawFooterLogo(dc, draw);
    m_rcPage.bottom = logo.y();
    const int slot = UsesFirstPageSet(ps, page) ? kFooterFirst : kFooterOther;
    const int baseLine = m_rcPage.bottom + DesignToDevice(MarginPoints(ps.GetMargin(slot)));
    dc->save();
    dc->setBackgroundMode(Qt::TransparentMode);
    // The page number, at x below the base line.
    dc->setFont(CreatePointFont(dc, nullptr, 10, 400, QStringLiteral("Arial")));
    dc->setPen(m_TextColor);
    const QString number = QString::number(page);
    const QRect numberRect =
        dc->boundingRect(QRect(x, baseLine + MmToDevice(dc, kPageNumberBelowMm, true), 0, 0), Qt::TextSingleLine, number);
    if (draw)
        dc->drawText(numberRect, Qt::TextSingleLine, number);
    const int room = m_rcPage.Width() - x - numberRect.width();
    // The footer text, its bottom on the base line.
    dc->setFont(SlotFont(dc, ps, slot));
    dc->setPen(FromColorRef(ps.GetFontColor(slot)));
    const QString text = ps.GetText(slot);
    int right = m_rcPage.left;
    const int height = DrawTextBlock(dc, &right, baseLine, m_rcPage.right, text, false) - baseLine;
    const int top = baseLine - height;
    const int width = right - m_rcPage.left;
    int start = ps.GetAlignment(slot) == kAlignLeft ? m_rcPage.left : AlignedStart(ps.GetAlignment(slot), x, room, width);
    if (draw)
        DrawTextBlock(dc, &start, top, start + width, text, true);
    dc->restore();
    m_rcPage.bottom = std::min(baseLine, top) - MmToDevice(dc, kFooterGapMm, true);
    return y;
}

QString CDrawSet::TodayText()
{
    // The user's locale as it stands, without the user's own overrides.
    return QLocale(QLocale::system().name()).toString(QDate::currentDate(), QLocale::ShortFormat);
}

const CDB_MultiString* CDrawSet::ProjectRef() const
{
    return m_pTADS ? dynamic_cast<const CDB_MultiString*>(m_pTADS->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
}

const CDB_MultiString* CDrawSet::UserRef() const
{
    return m_pTADS ? dynamic_cast<const CDB_MultiString*>(m_pTADS->Get(QStringLiteral("USER_REF")).MP) : nullptr;
}

int CDrawSet::DrawInfoLine(QPainter* dc, int y, bool draw) const
{
    if (!m_pPageSetup || !dc || !dc->isActive())
        return y;
    // The page setup's information switches: 0 the date, 3 the project's name and reference.
    const bool date = m_pPageSetup->IsInfoShown(0);
    const bool project = m_pPageSetup->IsInfoShown(3);
    if (!date && !project)
        return y;
    y += Gap();
    const QFont normal = CreatePointFont(dc, nullptr, 11, 400, QStringLiteral("Arial"));
    const QFont bold = CreatePointFont(dc, nullptr, 11, 700, QStringLiteral("Arial"));
    dc->save();
    dc->setPen(m_TextColor);
    dc->setBackgroundMode(Qt::TransparentMode);
    const int middle = (m_rcPage.left + m_rcPage.right) / 2;
    int bottom = y;
    if (date) {
        const int limit = middle - DesignToDevice(m_iIndent);
        int cx = m_rcPage.left;
        dc->setFont(bold);
        bottom = std::max(bottom, DrawTextBlock(dc, &cx, y, limit, AppServices().LoadLocalizedString(kIdsDate) + u' ', draw));
        dc->setFont(normal);
        bottom = std::max(bottom, DrawTextBlock(dc, &cx, y, limit, TodayText(), draw));
    }
    const CDB_MultiString* ref = project ? ProjectRef() : nullptr;
    const QString name = ref ? ref->GetString(0) : QString();
    if (!name.isEmpty()) {
        dc->setFont(bold);
        const QString text = AppServices().LoadLocalizedString(kIdsProject) + u' ' + name;
        const int width = dc->boundingRect(QRect(0, y, 0, 0), Qt::AlignLeft | Qt::AlignTop, text).width();
        int cx = middle - width / 2;
        bottom = std::max(bottom, DrawTextBlock(dc, &cx, y, m_rcPage.right, text, draw));
    }
    dc->restore();
    return bottom;
}
