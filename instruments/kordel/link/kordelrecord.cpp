/*
 * Builds records in two steps and holds the small conversions around them. The data functions lay
 * out a command's fixed-width block, KordelRecord puts the header before it, and KordelRecordWire
 * checks the result and turns it into hexadecimal text with a checksum. Data bytes stay raw until
 * that last step, so lengths and offsets count bytes, not digits. ParseHexBytes and BytesToText go
 * the other way, from received characters to values.
 */
#include "instruments/kordel/link/kordelrecord.h"

#include "core/kordelrestr.h"
#include "core/numformat.h"

namespace kordel {

QByteArray PlantRequestData()
{
    return QByteArray("\x33\x30", 2);
}

QByteArray LogRequestData()
{
    return QByteArray("\x33\x30\x33", 3);
}

} // namespace kordel

namespace {
constexpr int kHeaderChars = 9; // ':' LL AAAA TT

void AppendHex(QByteArray& out, quint8 byte)
{
    out += ByteToHex(byte).toLatin1();
}
} // namespace

QByteArray KordelRecord(quint8 command, const QByteArray& data)
{
    // LL is a single byte. Cutting before the length is written keeps LL and the body in
    // agreement, which KordelRecordWire insists on. Command 0x85 without data becomes ":00000085".
    const QByteArray body = data.left(255);
    QByteArray record(":");
    AppendHex(record, quint8(body.size()));
    record += "0000";
    AppendHex(record, command);
    record += body;
    return record;
}

quint8 KordelChecksum(const QByteArray& bytes)
{
    // The sum wraps modulo 256. For the bytes 00 00 00 85 it is 0x85, the result is 0x7B, and the
    // wire form reads ":000000857B".
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    return quint8(-sum);
}

QByteArray KordelRecordWire(const QByteArray& prepared)
{
    if (prepared.size() < kHeaderChars || prepared[0] != ':')
        return {};
    const QString header = QString::fromLatin1(prepared.left(kHeaderChars));
    quint8 length = 0, addrHigh = 0, addrLow = 0, command = 0;
    if (!HexToByte(QStringView(header).mid(1, 2), length) || !HexToByte(QStringView(header).mid(3, 2), addrHigh)
        || !HexToByte(QStringView(header).mid(5, 2), addrLow) || !HexToByte(QStringView(header).mid(7, 2), command))
        return {};
    // LL must match the bytes really present, neither more nor fewer, or the instrument would look
    // for the checksum in the wrong place.
    if (prepared.size() != kHeaderChars + length)
        return {};
    // The checksum runs over the header's values, not over their digits, so the four decoded bytes
    // are put before the data.
    QByteArray summed;
    summed.append(char(length)).append(char(addrHigh)).append(char(addrLow)).append(char(command));
    summed += prepared.mid(kHeaderChars);
    QByteArray wire = prepared.left(kHeaderChars);
    // Starts at 4 because the four header bytes are already in wire as text; only the data still
    // need their digits.
    for (qsizetype i = 4; i < summed.size(); ++i)
        AppendHex(wire, quint8(summed[i]));
    AppendHex(wire, KordelChecksum(summed));
    return wire;
}

char KordelByte(QChar c)
{
    // Works on one UTF-16 unit, so a character made of a surrogate pair travels as two '?'.
    const char16_t u = c.unicode();
    // Printable ASCII goes as it is ("PV_" names need the underscore); beyond it only what the
    // instrument can show, so that no character arrives as some other one.
    if ((u >= 0x20 && u < 0x7F) || (u < 0x100 && CKordelRestrString::IsValidChar(c)))
        return char(u);
    return '?';
}

void PutKordelText(QByteArray& field, int offset, int width, const QString& text, char fill, bool terminated)
{
    // A field that would reach past the block is left out altogether instead of being written in
    // part.
    if (width <= 0 || offset < 0 || offset + width > field.size())
        return;
    char* p = field.data() + offset;
    std::fill(p, p + width, fill);
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    for (qsizetype i = 0; i < n; ++i)
        p[i] = KordelByte(text[i]);
    // Set after the copy, so it replaces the last character of a text that fills the field: 12
    // characters in an 11-byte field leave 10 and the zero.
    if (terminated)
        p[width - 1] = 0;
}

QString KordelNumber(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

quint64 ParseHexBytes(QStringView text, int count)
{
    // Eight pairs fill the 64 bits. A result of 0 may be a real zero or a failed read; the caller
    // cannot tell them apart.
    if (count < 0 || count > 8 || text.size() < 2 * count)
        return 0;
    quint64 value = 0;
    for (int i = 0; i < count; ++i) {
        quint8 byte = 0;
        if (!HexToByte(text.mid(2 * i, 2), byte))
            return 0;
        // "01F4" with count 2 gives 0x01 first, then 0x01F4, which is 500.
        value = (value << 8) | byte;
    }
    return value;
}

QString BytesToText(const char* bytes, int count)
{
    if (!bytes)
        return {};
    if (count < 0)
        count = int(qstrlen(bytes));
    return QString::fromLatin1(bytes, count);
}

QByteArray KordelHeaderData(const QString& project, const QString& fluid, const QString& value1, const QString& value2)
{
    // The fields follow one another without gaps: 1 + 21 + 12 + 11 + 11 = 56 bytes. A changed
    // width moves every later offset and the total.
    QByteArray data(kordel::kHeaderDataSize, '\0');
    data[0] = 0x01;
    PutKordelText(data, 1, 21, project, '\0', true);
    PutKordelText(data, 22, 12, fluid, ' ', true);
    PutKordelText(data, 34, 11, value1, ' ', true);
    PutKordelText(data, 45, 11, value2, ' ', true);
    return data;
}

QByteArray KordelModuleData(const QString& name)
{
    QByteArray data(kordel::kModuleDataSize, '\0');
    PutKordelText(data, 0, 11, name, ' ', true);
    return data;
}

QByteArray KordelReplaceData(const QString& plant)
{
    QByteArray data(kordel::kReplaceDataSize, '\0');
    PutKordelText(data, 0, 21, plant, '\0', true);
    return data;
}

QByteArray KordelValveData(const KordelValve& valve)
{
    QByteArray data(kordel::kValveDataSize, '\0');
    data[0] = valve.imperial ? 1 : 0;
    // High byte first: a uid of 500 is stored as 0x01, 0xF4.
    data[1] = char(valve.uid >> 8);
    data[2] = char(valve.uid & 0xFF);
    data[3] = char(valve.position);
    PutKordelText(data, 4, 11, valve.name, ' ', true);
    PutKordelText(data, 15, 12, valve.type, ' ', false);
    PutKordelText(data, 27, 6, valve.size, ' ', false);
    // The numbers travel as text, at most 10 characters before the closing zero; a longer one
    // loses its last digits.
    PutKordelText(data, 33, 11, KordelNumber(valve.flowLh, 2), ' ', true);
    PutKordelText(data, 44, 11, KordelNumber(std::max(valve.presetting, 0.0), 2), ' ', true);
    return data;
}
