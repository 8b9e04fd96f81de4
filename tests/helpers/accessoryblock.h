#pragma once
// The program's accessories clipboard block built by hand, field by field as the copy writes it:
// the total size, the count, then per entry its key, 24 UTF-16 units of ID, three zero words,
// the description's byte count (with its NUL), the description and NUL, the input kind and two
// values. Tests and the block's fuzz seeds build damaged or implausible blocks with it.

#include "core/binstream.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct SAccessoryBlockEntry {
    qint16 key = 1;
    QString ID;
    QString description;
    qint32 kind = 0;
    double value1 = 0.0;
    double value2 = 0.0;
};

inline QByteArray AccessoryBlock(const std::vector<SAccessoryBlockEntry>& entries)
{
    CBinOStream out;
    qint32 total = 4 + 2;
    for (const SAccessoryBlockEntry& e : entries)
        total += 2 + 48 + 12 + 4 + 2 * qint32(e.description.size()) + 2 + 4 + 16;
    out.WriteI32(total);
    out.WriteI16(qint16(entries.size()));
    for (const SAccessoryBlockEntry& e : entries) {
        out.WriteI16(e.key);
        out.WritePaddedUtf16(e.ID, 24);
        for (int w = 0; w < 3; ++w)
            out.WriteU32(0);
        out.WriteI32(qint32(2 * e.description.size() + 2));
        out.WriteUtf16(e.description);
        out.WriteU16(0);
        out.WriteI32(e.kind);
        out.WriteDouble(e.value1);
        out.WriteDouble(e.value2);
    }
    return out.TakeData();
}
