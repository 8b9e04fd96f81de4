#pragma once
// The line time of what crossed the newer instrument's emulated line, read from the emulator's
// frame log: each line "time direction hex", two hex digits a byte, ten bits a byte on the wire.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// Seconds the logged frames need at the given baud rate; 0 when the log cannot be read.
inline double LoggedLineSeconds(const QString& log, int baud)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint64 bytes = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 3)
            bytes += QByteArray(line.mid(parts[0].size() + parts[1].size() + 2)).replace(' ', "").size() / 2;
    }
    return double(bytes) * 10 / baud;
}
