/*
 * Holds one QImage and offers the pixel and painter operations that scheme pictures are composed
 * with. Enlarging and turning paint onto a new canvas filled with the background colour and then
 * put it in place of the old picture, while CopyInto and ReplaceColour write scan lines directly
 * as 32-bit values. SetImage prepares for this by flattening what it is given to opaque ARGB32.
 * The background colour has to be set before that, because transparent pixels take it at that
 * moment.
 */
#include "network_ui/schemes/enbitmap.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {
constexpr QRgb kEnbOpaque = 0xFF000000u;
// Drops whatever the top byte holds and makes it opaque: 0x123456 becomes 0xFF123456.
QRgb EnbOpaqueOf(unsigned int rgb) { return kEnbOpaque | (rgb & 0xFFFFFF); }
constexpr double kEnbArrowLength = 20.0;
constexpr double kEnbArrowHalfWidth = 10.0;
} // namespace

bool CEnBitmap::LoadFromFile(const QString& path)
{
    if (!m_Image.isNull())
        return false;
    QImage loaded(path);
    if (loaded.isNull())
        return false;
    SetImage(loaded);
    return true;
}

void CEnBitmap::SetImage(const QImage& image)
{
    if (image.isNull()) {
        m_Image = QImage();
        return;
    }
    // Pictures carry no transparency of their own: what a transparent pixel covers is the
    // background colour.
    QImage flat(image.size(), QImage::Format_ARGB32);
    flat.fill(EnbOpaqueOf(m_Background));
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    // The painter must end before its image is moved away, since a paint device may not change
    // under an active painter.
    p.end();
    m_Image = std::move(flat);
}

unsigned int CEnBitmap::GetPixel(int x, int y) const
{
    if (!m_Image.valid(x, y))
        return m_Background;
    return m_Image.pixel(x, y) & 0xFFFFFF;
}

// Enlarging a 100 x 50 picture to 140 x 50 with dx = 20 leaves a strip of 20 px on both sides. A
// smaller size or a negative shift crops.
void CEnBitmap::EnlargeCanvas(int w, int h, int dx, int dy)
{
    if (m_Image.isNull() || w <= 0 || h <= 0)
        return;
    QImage canvas(w, h, QImage::Format_ARGB32);
    canvas.fill(EnbOpaqueOf(m_Background));
    QPainter p(&canvas);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dx, dy, m_Image);
    p.end();
    m_Image = std::move(canvas);
}

void CEnBitmap::CopyInto(const QImage& src, int x, int y, std::optional<unsigned int> transparentRgb)
{
    if (m_Image.isNull() || src.isNull())
        return;
    const QImage s = src.convertToFormat(QImage::Format_ARGB32);
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // Clips to the part both pictures share. A source 30 px wide at x = -10 gives x0 = 0 and x1 =
    // 20, and reading starts at source column 10.
    const int x1 = std::min(m_Image.width(), x + s.width()), y1 = std::min(m_Image.height(), y + s.height());
    for (int ty = y0; ty < y1; ++ty) {
        const auto* in = reinterpret_cast<const QRgb*>(s.constScanLine(ty - y));
        // The non-const scanLine detaches shared pixels first, so another bitmap that got them
        // through CopyImage keeps its own.
        auto* out = reinterpret_cast<QRgb*>(m_Image.scanLine(ty));
        for (int tx = x0; tx < x1; ++tx) {
            // Only the lower 24 bits are compared, so a transparent colour with a non-zero top
            // byte would match no pixel.
            const QRgb c = in[tx - x] & 0xFFFFFF;
            if (!transparentRgb || c != *transparentRgb)
                out[tx] = kEnbOpaque | c;
        }
    }
}

void CEnBitmap::ReplaceColour(unsigned int fromRgb, unsigned int toRgb)
{
    if (m_Image.isNull())
        return;
    const QRgb from = fromRgb & 0xFFFFFF, to = EnbOpaqueOf(toRgb);
    for (int y = 0; y < m_Image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_Image.scanLine(y));
        for (int x = 0; x < m_Image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == from)
                row[x] = to;
    }
}

void CEnBitmap::Flip(bool horizontal, bool vertical)
{
    if (!m_Image.isNull() && (horizontal || vertical))
        m_Image = m_Image.mirrored(horizontal, vertical);
}

void CEnBitmap::Rotate(double degrees)
{
    if (m_Image.isNull())
        return;
    // QTransform turns clockwise on a y-down picture for a positive angle.
    QTransform t;
    t.rotate(-degrees);
    // The turned box can start at negative coordinates: a 40 x 20 picture turned by 90 becomes 20
    // x 40 at (0, -40). The translation below moves it back to (0, 0).
    const QRect box = t.mapRect(QRectF(m_Image.rect())).toAlignedRect();
    QImage canvas(box.size(), QImage::Format_ARGB32);
    canvas.fill(EnbOpaqueOf(m_Background));
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.translate(-box.topLeft());
    // Combined with the translation already set, so points are turned first and shifted
    // afterwards.
    p.setTransform(t, true);
    p.drawImage(0, 0, m_Image);
    p.end();
    m_Image = std::move(canvas);
}

void CEnBitmap::Resize(double factor)
{
    // Written as a negation so that NaN is refused too.
    if (m_Image.isNull() || !(factor > 0))
        return;
    // At least 1 px remains: a width of 3 with factor 0.1 would round to 0, which is no valid
    // picture.
    const int w = std::max(1, int(std::lround(m_Image.width() * factor)));
    const int h = std::max(1, int(std::lround(m_Image.height() * factor)));
    m_Image = m_Image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CEnBitmap::DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font)
{
    if (m_Image.isNull() || text.isEmpty())
        return;
    QFont f(font);
    // Without antialiasing the glyph edges get no mixed colours.
    f.setStyleStrategy(QFont::NoAntialias);
    QPainter p(&m_Image);
    p.setFont(f);
    p.setPen(QColor::fromRgb(EnbOpaqueOf(rgb)));
    const QFontMetrics fm(f);
    // A text 50 px wide in a font 30 px high at (100, 200) gets its origin at (130, 150) and
    // covers x 100 to 130 and y 150 to 200.
    if (degrees == -90) {
        // Turned a quarter clockwise (reading downwards): the local box w x h lands on
        // [x, x + h] x [y - w, y] when its origin goes to (x + h, y - w).
        p.translate(x + fm.height(), y - fm.horizontalAdvance(text));
    } else {
        p.translate(x, y);
    }
    p.rotate(-degrees);
    // drawText expects the baseline, so the ascent puts the top of the text at the local origin.
    p.drawText(0, fm.ascent(), text);
}

void CEnBitmap::DrawDimensionLine(QPoint from, QPoint to)
{
    if (m_Image.isNull() || from == to)
        return;
    QPainter p(&m_Image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(from, to);
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    // Not 0 here, as equal points have already returned; the divisions below rely on that.
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len; // along the line, from -> to
    // (sx, sy) is the unit direction the head points in. For a line from (0, 0) to (100, 0) the
    // head at the end has its base at (80, 0) and corners at (80, 10) and (80, -10).
    auto head = [&](QPointF tip, double sx, double sy) {
        const QPointF base(tip.x() - sx * kEnbArrowLength, tip.y() - sy * kEnbArrowLength);
        const QPointF side(-sy * kEnbArrowHalfWidth, sx * kEnbArrowHalfWidth);
        QPainterPath path;
        path.moveTo(tip);
        path.lineTo(base + side);
        path.lineTo(base - side);
        path.closeSubpath();
        p.fillPath(path, Qt::black);
    };
    head(QPointF(to), ux, uy);
    head(QPointF(from), -ux, -uy);
}

QFont SchemeLabelFont()
{
    QFont f(QStringLiteral("Comic Sans MS"));
    // A size in pixels does not depend on the resolution of the paint device, as one in points
    // would.
    f.setPixelSize(24);
    f.setWeight(QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}
