#include "core/textdb.h"

#include "core/binstream.h"

namespace {
// Longest line the reader keeps; longer input is cut there.
constexpr int kMaxLine = 1023;
} // namespace

QString ReadDbTextLine(CBinIStream& in, int& lineCounter, bool dropTabs)
{
    if (lineCounter == 0 && in.Pos() == 0)
        in.Skip(2);
    QString line;
    bool inComment = false;
    bool inQuotes = false;
    bool kept = false;
    quint16 u = 0;
    while (in.ReadU16(u)) {
        const QChar c(u);
        if (inComment && c != u'\n')
            continue;
        if (c == u'\n') {
            ++lineCounter;
            inComment = false;
            inQuotes = false;
            if (line.endsWith(u'\r'))
                line.chop(1);
            const QString t = line.trimmed();
            line.clear();
            kept = false;
            if (!t.isEmpty())
                return t;
            continue;
        }
        if (c == u'/' && line.endsWith(u'/')) {
            line.chop(1);
            inComment = true;
            continue;
        }
        if (c == u'\t' && dropTabs)
            continue;
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u' ' && !inQuotes)
            continue;
        if (line.size() < kMaxLine)
            line.append(c);
        kept = true;
    }
    if (kept || !line.isEmpty()) {
        const QString t = line.trimmed();
        return t.isEmpty() ? QStringLiteral("") : t;
    }
    return QString();
}
