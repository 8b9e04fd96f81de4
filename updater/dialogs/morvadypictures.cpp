#include "updater/dialogs/morvadypictures.h"

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kBlue(0x1d, 0x5c, 0x96);
const QColor kTeal(0x2a, 0x9d, 0x8f);

// Two arrows chasing each other round a circle: the sign of an update.
void DrawCycle(QPainter& p, const QRectF& box, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = box.adjusted(width, width, -width, -width);
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    // Arrow heads at the ends of the arcs (160° and 340°).
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = ring.center();
    const qreal r = ring.width() / 2;
    for (const qreal deg : {160.0, 340.0}) {
        const qreal a = qDegreesToRadians(deg);
        const QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        const QPointF tangent(std::sin(a), std::cos(a)); // along the arc, counter-clockwise
        const QPointF normal(std::cos(a), -std::sin(a));
        QPolygonF head;
        head << tip + tangent * width * 1.6 << tip + normal * width * 1.3 << tip - normal * width * 1.3;
        p.drawPolygon(head);
    }
}

QPixmap Banner()
{
    QPixmap pm(163, 312);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 312);
    sky.setColorAt(0, kBlue);
    sky.setColorAt(1, kTeal);
    p.fillRect(pm.rect(), sky);
    // Two pipes of a heating circuit running down the band, the flow warm, the return cool.
    p.setPen(QPen(QColor(0xe7, 0x6f, 0x51), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath flow(QPointF(40, 312));
    flow.lineTo(40, 200);
    flow.cubicTo(40, 170, 120, 170, 120, 140);
    flow.lineTo(120, 0);
    p.drawPath(flow);
    p.setPen(QPen(QColor(0xa8, 0xda, 0xdc), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath ret(QPointF(70, 312));
    ret.lineTo(70, 215);
    ret.cubicTo(70, 190, 140, 190, 140, 160);
    ret.lineTo(140, 0);
    p.drawPath(ret);
    DrawCycle(p, QRectF(36, 40, 90, 90), Qt::white, 8);
    return pm;
}

QPixmap Header()
{
    QPixmap pm(56, 56);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCycle(p, QRectF(4, 4, 48, 48), kBlue, 5);
    return pm;
}

QPixmap Icon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    DrawCycle(p, QRectF(5, 5, 22, 22), Qt::white, 3);
    return pm;
}

QPixmap Strip()
{
    QPixmap pm(64, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // 0 working: an arrow pointing on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xa2, 0x61));
    p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(13, 8), QPointF(3, 13)}));
    // 1 error: a red disc with a cross.
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawEllipse(QRectF(17, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(20.5, 4.5), QPointF(27.5, 11.5));
    p.drawLine(QPointF(27.5, 4.5), QPointF(20.5, 11.5));
    // 2 done: a green tick.
    p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(35, 8), QPointF(39, 12), QPointF(45, 3)}));
    // 3 waiting: a grey clock.
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(49.5, 1.5, 13, 13));
    p.drawLine(QPointF(56, 8), QPointF(56, 4));
    p.drawLine(QPointF(56, 8), QPointF(59, 10));
    return pm;
}
} // namespace

QPixmap MorvadyPicture(int id)
{
    switch (id) {
    case 128: return Icon();
    case 134: return Strip();
    case 267: return Banner();
    case 269: return Header();
    default: return {};
    }
}

QPixmap MorvadyStepPicture(int index)
{
    if (index < 0 || index > 3)
        return {};
    QPixmap piece = MorvadyPicture(134).copy(index * 16, 0, 16, 16);
    piece.setMask(piece.createMaskFromColor(Qt::white));
    return piece;
}
