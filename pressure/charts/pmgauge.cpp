// The pressure gauge: the needles and zones by integer truncation of the angles, and the double
// arrow as an outline clipped colour sweep with a white core.
#include "pressure/charts/pmgauge.h"

#include "pressure/select/selectpmlist.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// Paints the gauge into an image of fixed size: base line, blue zone and needle, red zone and
// needle, double arrow, then the labels. Its own angle theta runs from 0 at the left end to pi at
// the right end, while Qt's arc angles run counter-clockwise from the right, so a screen angle is
// pi - theta. The arrow joins two copies of a seven-point template by arcs; that outline clips a
// fan of coloured rays, and a smaller white outline is filled on top.
constexpr int kGaugeWidth = 350, kGaugeHeight = 175;
constexpr int kCx = 175, kCy = 155, kRadius = 135;
// Its middle is (kCx, kCy) and half its side is kRadius, so arcs drawn in it meet the needle
// points; these values must change together.
const QRect kScaleRect(40, 20, 270, 270); // (40, 20)-(310, 290)
constexpr double kDegToRad = 0.017453292519944444;
// The arrow template's own constants, kept as given so that the points truncate the same way.
constexpr double kPi = 3.14159265359;
constexpr double kHalfPi = 1.570796326795;
const QColor kBlue(0, 112, 192), kRed(255, 0, 0), kGreen(9, 170, 77);
constexpr int kGaugeTxtP0 = 24408, kGaugeTxtPa = 24409, kGaugeTxtPe = 24412, kGaugeTxtPsv = 24413;

// The offset is truncated, not the sum, so points are drawn towards the centre: 45 degrees at r
// 135 gives 95.46, cut to 95, hence (80, 60).
QPoint GaugePoint(double theta, int r)
{
    return {kCx - int(std::trunc(std::cos(theta) * r)), kCy - int(std::trunc(std::sin(theta) * r))};
}

QPen FlatPen(const QColor& colour, int width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A point's angle on the ellipse of rect, degrees counter-clockwise from 3 o'clock (screen y down).
double AngleOf(const QRectF& rect, const QPointF& p)
{
    return std::atan2(rect.center().y() - p.y(), p.x() - rect.center().x()) / kDegToRad;
}

// From the current point a line to a's radial on rect's ellipse, then the arc to b's radial.
void ArcTo(QPainterPath& path, const QRect& r, const QPoint& a, const QPoint& b, bool clockwise)
{
    const QRectF rect(r);
    const double start = AngleOf(rect, a);
    double sweep = AngleOf(rect, b) - start;
    // atan2 yields -180 to 180, so the plain difference may run the wrong way round; one full turn
    // corrects it. Clockwise from 135 to 45 is -90 at once, while from 45 to 135 the 90 becomes
    // -270.
    if (clockwise && sweep > 0)
        sweep -= 360;
    if (!clockwise && sweep < 0)
        sweep += 360;
    path.arcTo(rect, start, sweep);
}

// The seven template points at a needle point turned by alpha.
void PlaceTemplate(const QPoint& at, double alpha, double s, QPoint* out)
{
    // a runs across the arrow and b along it, away from the tip at (0, 0). Points 0 and 6 are the
    // head's wings, 1 and 5 the corners of the band, 2 to 4 the end of the white core. For w 10
    // the band corners lie 5 across and 16 along.
    const double a[7] = {-11, -1.5 * s, -0.5 * s, 0, 0.5 * s, 1.5 * s, 11};
    const double b[7] = {22, 11 + 1.5 * s, 11 + 0.5 * s, 11, 11 + 0.5 * s, 11 + 1.5 * s, 22};
    for (int i = 0; i < 7; ++i) {
        double dx = a[i], dy = b[i];
        if (alpha != 0) {
            const double length = std::sqrt(a[i] * a[i] + b[i] * b[i]);
            const double phi = a[i] >= 0 ? kHalfPi - std::atan(std::fabs(a[i]) / std::fabs(b[i]))
                                         : kHalfPi + std::atan(std::fabs(a[i]) / std::fabs(b[i]));
            // phi is the point's angle with y up, so subtracting alpha turns the template
            // clockwise on the screen.
            dx = length * std::cos(phi - alpha);
            dy = length * std::sin(phi - alpha);
        }
        out[i] = QPoint(int(std::trunc(at.x() + dx)), int(std::trunc(at.y() - dy)));
    }
}

// Halfway from 192 to 77 is 134.5, cut to 134.
int Mix(int from, int to, int j) { return int(std::trunc(from + j * (to - from) / 100.0)) & 0xFF; }

// 100 rays of 3 px from the centre, turning from angle a0 to a1 while the colour runs c0 to c1.
void Sweep(QPainter& p, const QPoint& centre, int length, double a0, double a1, const QColor& c0, const QColor& c1)
{
    // The last ray stops one step short of a1, where a following sweep starts. Over a quarter
    // circle at 146 px the ray ends lie about 2.3 px apart, which the 3 px pen closes.
    for (int j = 0; j < 100; ++j) {
        const double angle = a0 + j * (a1 - a0) / 100;
        p.setPen(FlatPen(QColor(Mix(c0.red(), c1.red(), j), Mix(c0.green(), c1.green(), j), Mix(c0.blue(), c1.blue(), j)), 3));
        p.drawLine(centre, QPoint(centre.x() + int(std::trunc(std::cos(angle) * length)),
                                  centre.y() - int(std::trunc(std::sin(angle) * length))));
    }
}

void DrawLabel(QPainter& p, const QRect& rect, int textId, Qt::Alignment align)
{
    p.drawText(rect, int(align | Qt::AlignBottom | Qt::TextSingleLine), PMText(textId));
}
} // namespace

void DrawGaugeRangeArrow(QPainter* painter, int x1, int y1, double theta1, int x2, int y2, double theta2, int w,
                         const QRect& rect)
{
    // Above 22 the band's half width would exceed the 11 px of the head; at 22 its corners fall on
    // the wings.
    if (!painter || w > 22)
        return;
    const double s = w / 3.0;
    QPoint q[14];
    PlaceTemplate(QPoint(x1, y1), theta1, s, q);
    // At theta2 = pi this end needs no turn, before that a counter-clockwise one. The side order
    // swaps with it: q[0] to q[2] lie outside the scale circle, but q[7] to q[9] inside.
    PlaceTemplate(QPoint(x2, y2), -(kPi - theta2), s, q + 7);
    const int half = w / 2, third = w / 3;
    const QRect outer = rect.adjusted(-half, -half, half, half);
    const QRect inner = rect.adjusted(half, half, -half, -half);

    QPainterPath outline(QPointF(x1, y1));
    outline.lineTo(q[0]);
    outline.lineTo(q[1]);
    // The outer arc runs clockwise to the second head and the inner one back, so the outline goes
    // round once without crossing itself.
    ArcTo(outline, outer, q[1], q[12], true);
    outline.lineTo(q[13]);
    outline.lineTo(QPointF(x2, y2));
    outline.lineTo(q[7]);
    outline.lineTo(q[8]);
    ArcTo(outline, inner, q[8], q[5], false);
    outline.lineTo(q[6]);
    outline.lineTo(QPointF(x1, y1));
    outline.closeSubpath();

    painter->save();
    painter->setClipPath(outline);
    // QRect::center() would give 174 for the scale rectangle, because right() is left + width - 1;
    // this form gives 175.
    const QPoint centre((2 * rect.left() + rect.width()) / 2, (2 * rect.top() + rect.height()) / 2);
    const int length = rect.width() / 2 + 11;
    const double middle = kPi - (theta1 + theta2) / 2;
    Sweep(*painter, centre, length, kPi - theta1, middle, kBlue, kGreen);
    Sweep(*painter, centre, length, middle, kPi - theta2, kGreen, kRed);

    QPainterPath core(q[3]);
    core.lineTo(q[2]);
    // For w 10 the outline lies 5 px either side of the circle and the core 2 px, leaving coloured
    // edges of 3 px.
    ArcTo(core, outer.adjusted(third, third, -third, -third), q[2], q[11], true);
    core.lineTo(q[10]);
    core.lineTo(q[9]);
    ArcTo(core, inner.adjusted(-third, -third, third, third), q[9], q[4], false);
    core.lineTo(q[3]);
    core.closeSubpath();
    painter->fillPath(core, Qt::white);
    painter->restore();
}

QImage DrawPressureGauge(const CSelectPMList& list, double min, double first, double second, double max)
{
    if (!list.GetpInputUser())
        return QImage();
    QImage image(kGaugeWidth, kGaugeHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Max equal to min gives no angle: everything stays at the left end.
    const bool span = max != min;
    // Values outside min to max are not clamped. With min 1e5 and max 5e5, 2e5 lies at 45 degrees.
    const auto theta = [&](double v) { return span ? (v - min) / (max - min) * 180 * kDegToRad : 0.0; };

    QPen base(Qt::black, 3);
    base.setCosmetic(true);
    p.setPen(base);
    p.drawLine(QPoint(40, kCy), QPoint(310, kCy));

    const QRectF arcRect(kScaleRect);
    const double t1 = theta(first);
    const QPoint n1 = GaugePoint(t1, kRadius);
    p.setPen(FlatPen(kBlue, 10));
    // Qt counts in sixteenths of a degree. The zone starts at the truncated needle point, so that
    // both meet, and runs to the left end: at 45 degrees, start 2160 and span 720.
    p.drawArc(arcRect, int(std::lround(AngleOf(arcRect, n1) * 16)), int(std::lround((180 - AngleOf(arcRect, n1)) * 16)));
    p.setPen(FlatPen(kBlue, 3));
    p.drawLine(n1, QPoint(kCx, kCy));

    const double t2 = theta(second);
    const QPoint n2 = span ? GaugePoint(t2, kRadius) : n1;
    p.setPen(FlatPen(kRed, 10));
    // Without a span the needle point is at 180 degrees, and this arc would colour the whole half
    // circle red.
    if (span)
        p.drawArc(arcRect, 0, int(std::lround(AngleOf(arcRect, n2) * 16)));
    p.setPen(FlatPen(kRed, 3));
    p.drawLine(n2, QPoint(kCx, kCy));

    if (span)
        DrawGaugeRangeArrow(&p, n1.x(), n1.y(), t1, n2.x(), n2.y(), t2, 10, kScaleRect);

    QFont font(QStringLiteral("Arial"));
    // 8 pt in pixels: at 96 dpi 10.67, rounded to 11.
    font.setPixelSize(int(std::lround(8.0 * image.logicalDpiY() / 72)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // The labels come last and bring their own white ground, so they stay readable over anything
    // drawn below.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    DrawLabel(p, QRect(QPoint(2, 115), QPoint(27, 157)), kGaugeTxtP0, Qt::AlignRight);
    // The label anchor lies 10 px outside the scale circle; the text box extends up and away from
    // it.
    const QPoint l1 = GaugePoint(t1, 145);
    DrawLabel(p, QRect(QPoint(l1.x() - 60, l1.y() - 30), QPoint(l1.x() - 1, l1.y() - 1)), kGaugeTxtPa, Qt::AlignRight);
    const QPoint l2 = GaugePoint(t2, 145);
    DrawLabel(p, QRect(QPoint(l2.x(), l2.y() - 30), QPoint(l2.x() + 59, l2.y() - 1)), kGaugeTxtPe, Qt::AlignLeft);
    DrawLabel(p, QRect(QPoint(322, 115), QPoint(347, 157)), kGaugeTxtPsv, Qt::AlignLeft);
    return image;
}
