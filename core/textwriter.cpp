/*
 * Turns values into lines of the text database, and text into single-byte dump output. The typed
 * writers format their value as a string and hand it to WriteTextValue, which puts a line break
 * and the indent in front and sends it as UTF-16. Dump text takes a separate path through
 * ToWindows1252 and goes out as raw bytes, with no line break added.
 */
#include "core/textwriter.h"

#include "core/binstream.h"

#include <cfloat>
#include <cstdio>

void WriteTextValue(CBinOStream& out, const QString& value, const QString& indent, bool quoted)
{
    // The break comes before the value, so a line stays open until the next writer starts its own.
    out.WriteUtf16(QStringLiteral("\r\n") + indent + (quoted ? u'"' + value + u'"' : value));
}

QString FormatTextDouble(double value, bool keywords)
{
    if (keywords && value == DBL_MAX)
        return QStringLiteral("DBL_MAX");
    // DBL_MIN is the smallest positive normal double; -DBL_MAX has no keyword and is written in
    // digits.
    if (keywords && value == DBL_MIN)
        return QStringLiteral("DBL_MIN");
    // Seventeen significant digits give back every double; QString::number is locale-free.
    return QString::number(value, 'g', 17);
}

void WriteTextDouble(CBinOStream& out, double value, const QString& indent)
{
    WriteTextValue(out, FormatTextDouble(value), indent);
}

// 5 gives "101"; the last digit is bit 0.
QString FormatBinaryFlags(quint32 value) { return QString::number(value, 2); }

void WriteTextBinaryFlags(CBinOStream& out, quint32 value, const QString& indent)
{
    WriteTextValue(out, FormatBinaryFlags(value), indent);
}

void WriteTextInt(CBinOStream& out, int value, const QString& indent)
{
    WriteTextValue(out, QString::number(value), indent);
}

namespace {
// Windows-1252 at 0x80-0x9F; 0 marks the five bytes that stand for the same control code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        // A zero entry maps its byte to itself: i = 1 matches U+0081 and gives 0x81, while i = 0
        // matches U+20AC and gives 0x80.
        const char16_t mapped = kCp1252High[i] ? kCp1252High[i] : char16_t(0x80 + i);
        if (c == mapped)
            return char(0x80 + i);
    }
    return '?';
}
} // namespace

QByteArray ToWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character of the text, and one replacement byte.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(c.isSurrogate() ? '?' : ToCp1252(c.unicode()));
    }
    return bytes;
}

void WriteDumpText(CBinOStream& out, const QString& indent, const QString& text)
{
    out.WriteBytes(ToWindows1252(indent + text));
}
