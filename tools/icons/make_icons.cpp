// Draws the program's icon (a radiator between a red supply and a blue return pipe, our own
// drawing) at the sizes the desktop's icon theme takes: <out>/<n>x<n>/apps/tarvello.png.
// Run by the build for the package; nothing else reads it.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstring>

namespace {

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // The tile.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.fillPath(tile, QColor(0xF4, 0xF1, 0xEA));
    p.setPen(QPen(QColor(0x6E, 0x6A, 0x60), 2));
    p.drawPath(tile);
    // Supply (red) above, return (blue) below.
    p.setPen(QPen(QColor(0xC8, 0x32, 0x28), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 14), QPointF(56, 14));
    p.setPen(QPen(QColor(0x23, 0x5A, 0xB4), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 52), QPointF(56, 52));
    // The radiator's columns between them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0x4A, 0x4A));
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(13 + i * 8.4, 20, 5.6, 26), 2.5, 2.5);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool asked = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    if (asked || argc != 2 || argv[1][0] == '-') {
        std::fprintf(asked ? stdout : stderr, "usage: make_icons <output folder>\n");
        return asked ? 0 : 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(folder) || !DrawIcon(size).save(folder + QStringLiteral("/tarvello.png"))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
