// CDrawSet: fonts, page metrics, pictures, text blocks and title bands.
#include "reports/drawset.h"

#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "platform/ui/fontfaces.h"
#include "core/database.h"
#include "network/hub/hubpicture.h"
#include "platform/ui/picturelib.h"
#include "reports/devicecaps.h"
#include "ui/syscolors.h"

#include <QPainter>

#include <algorithm>

namespace {

// The five fonts of a set as made at construction: faces, character heights, weights.
constexpr int kSetHeights[CDrawSet::kFontCount] = {22, 18, 10, 11, 11};
constexpr int kSetWeights[CDrawSet::kFontCount] = {700, 400, 400, 400, 700};
const char* const kSetFaces[CDrawSet::kFontCount] = {"Verdana", "Verdana", "Arial", "Arial", "Arial"};

// Text is laid out as written: line breaks start lines, nothing wraps, '&' is a character, and a
// trailing blank takes its room (a label and the value after it).
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextIncludeTrailingSpaces;

} // namespace

CDrawSet::CDrawSet() : m_pTADS(GetProjectDatabase())
{
    for (int i = 0; i < kFontCount; ++i) {
        m_arScreenFonts[i] = DeviceFont(QLatin1String(kSetFaces[i]), kSetHeights[i], kSetWeights[i]);
        m_arPrintFonts[i] = m_arScreenFonts[i];
    }
    m_WindowBrush = QBrush(GetSysColor(COLOR_WINDOW));
    m_HighlightBrush = QBrush(GetSysColor(COLOR_HIGHLIGHT));
}

CDrawSet::~CDrawSet() = default;

QFont CDrawSet::DeviceFont(const QString& face, int height, int weight)
{
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, height));
    font.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    return font;
}

const QFont& CDrawSet::Font(const QPainter* dc, int index) const
{
    const int i = std::clamp(index, 0, kFontCount - 1);
    return IsPrintingDC(dc) ? m_arPrintFonts[i] : m_arScreenFonts[i];
}

void CDrawSet::BindToProject(CDataBase* project)
{
    m_pTADS = project;
    m_pPageSetup = project ? dynamic_cast<CDB_PageSetup*>(project->Get(QStringLiteral("PARAM_PAGESETUP")).MP) : nullptr;
    m_iScale = 100;
}

void CDrawSet::InitPageMetrics(QPainter* dc)
{
    const SDeviceCaps caps = DeviceCaps(dc);
    if (caps.HorzRes <= 0 || caps.HorzSizeMm <= 0)
        return;
    m_rcPage = CSheetRect{0, 0, caps.HorzRes, caps.VertRes};
    // Device units a centimetre: units a millimetre × 1000, then / 100 as a double, truncated.
    const int margin = int((caps.HorzRes * 1000 / caps.HorzSizeMm) / 100.0);
    m_rcPage.left += margin;
    m_rcPage.right -= margin;
    m_iMargin = margin;
    // Designed for a 900-unit page at 80 %.
    m_iScale = std::min(m_rcPage.Width(), m_rcPage.Height()) * 80 / 900;
}

int CDrawSet::MmToDevice(QPainter* dc, double mm, bool vertical)
{
    const SDeviceCaps caps = DeviceCaps(dc);
    const int res = vertical ? caps.VertRes : caps.HorzRes;
    const int size = vertical ? caps.VertSizeMm : caps.HorzSizeMm;
    if (size <= 0)
        return 0;
    // Hundredths of a device unit a millimetre, as the device reports its size in whole mm.
    return int((res * 100 / size) * mm / 100.0);
}

QFont CDrawSet::CreatePointFont(QPainter* dc, QFont* font, int points, int weight, const QString& face)
{
    // The page's faces are drawn by their metric-compatible twins, as everywhere in the program.
    fontfaces::InstallFaces();
    const int dpi = DeviceCaps(dc).LogPixelsY;
    // points × dpi / 72 rounded half away from zero.
    const QFont made = DeviceFont(face, qRound(double(points) * dpi / 72.0), weight);
    if (font)
        *font = made;
    return made;
}

void CDrawSet::DrawPicture(QPainter* dc, int x, int y, const QString& library, int id, bool, QRect* rect,
                           bool draw) const
{
    QImage picture;
    if (!library.isEmpty()) {
        const QString folder = AppServices().GetLoadedDllHandle(library);
        if (!folder.isEmpty())
            picture = CHubPieceLibrary(folder).Load(id);
    }
    if (picture.isNull())
        picture = ProgramPicture(id).toImage();
    QRect placed = rect ? *rect : QRect();
    if (placed.isEmpty())
        placed.setSize(picture.isNull() ? QSize(0, 0)
                                        : QSize(DesignToDevice(picture.width()), DesignToDevice(picture.height())));
    placed.moveTo(x, y);
    if (rect)
        *rect = placed;
    if (!draw || picture.isNull() || placed.isEmpty() || !dc || !dc->isActive())
        return;
    dc->save();
    dc->setRenderHint(QPainter::SmoothPixmapTransform);
    dc->drawImage(placed, picture);
    dc->restore();
}

int CDrawSet::DrawTextBlock(QPainter* dc, int* x, int y, int right, const QString& text, bool draw) const
{
    if (text.isEmpty() || !dc || !dc->isActive())
        return y;
    const QRect measured = dc->boundingRect(QRect(*x, y, std::max(0, right - *x), 0), kTextFlags, text);
    if (draw)
        dc->drawText(measured, kTextFlags, text);
    *x = measured.x() + measured.width();
    return y + measured.height();
}

int CDrawSet::DrawTitleBand(QPainter* dc, int x, int y, const QString& text, const QColor& band, bool draw) const
{
    if (!dc || !dc->isActive())
        return y;
    y += Gap();
    dc->save();
    dc->setFont(CreatePointFont(dc, nullptr, 20, 700, QStringLiteral("Verdana")));
    dc->setPen(m_BandTextColor);
    dc->setBackgroundMode(Qt::TransparentMode);
    const int width = m_rcPage.Width();
    // A title wider than the page wraps at its words rather than running past its edges.
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const int height = dc->boundingRect(QRect(x, y, width, 0), flags, text).height();
    if (IsPrintingDC(dc) && m_rcPage.bottom < y + height) {
        dc->restore();
        return -1;
    }
    if (draw) {
        const QRect bandRect(x, y, width, height);
        dc->fillRect(bandRect, band);
        dc->drawText(bandRect, flags, text);
    }
    dc->restore();
    return y + height;
}
