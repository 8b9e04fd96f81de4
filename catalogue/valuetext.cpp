/*
 * Turns lines of a text body into texts and numbers without reporting errors: unusable input gives
 * an empty text, 0 or a clamped value.
 */
#include "catalogue/valuetext.h"

#include "core/data.h"
#include "core/database.h"
#include "core/table.h"
#include "core/textdb.h"

#include <climits>

namespace valuetext {

QString Unquote(const QString& line)
{
    return line.size() >= 2 ? line.mid(1, line.size() - 2) : QStringLiteral("");
}

int LeadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 v = 0;
    // Stopping at 2147483648 keeps v * 10 within 64 bits and still lets "-2147483648" come out
    // exactly; the final bound lowers the positive case to 2147483647.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = qMin<qint64>(v * 10 + (text[i].unicode() - u'0'), qint64(INT_MAX) + 1);
    if (negative)
        v = -v;
    return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX)));
}

int NextInOwnerTable(const CData* pObject)
{
    CTable* pOwner = pObject ? pObject->GetOwnerTable() : nullptr;
    // Without an owner table the result is 1.
    return (pOwner ? pOwner->GetItemCount() : 0) + 1;
}

int ReadNumberLine(const CData* pObject, const QString& line, bool allowIncrement)
{
    if (line.startsWith(u'#')) {
        const CDataBase* pDB = pObject ? pObject->GetDB() : nullptr;
        return pDB ? pDB->EvalConstExpr(line) : INT_MAX;
    }
    if (allowIncrement && line.startsWith(QLatin1String("++")))
        return NextInOwnerTable(pObject);
    return LeadingInt(line);
}

void SkipToClosing(CBinIStream& in, int& lineCounter)
{
    for (;;) {
        // Nested blocks are not counted: the first line beginning with '}' ends the skip.
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            return;
    }
}

} // namespace valuetext
