#include "core/textwriter.h"

#include "core/binstream.h"

void WriteTextValue(CBinOStream& out, const QString& value, const QString& indent, bool quoted)
{
    out.WriteUtf16(QStringLiteral("\r\n") + indent + (quoted ? u'"' + value + u'"' : value));
}

void WriteDumpText(CBinOStream& out, const QString& indent, const QString& text)
{
    const QString s = indent + text;
    QByteArray bytes;
    bytes.reserve(s.size());
    for (QChar c : s)
        bytes.append(c.unicode() < 0x100 ? char(c.unicode()) : '?');
    out.WriteBytes(bytes);
}
