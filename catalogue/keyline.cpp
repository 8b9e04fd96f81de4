#include "catalogue/keyline.h"

#include "core/database.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/xmltab.h"

#include <climits>

namespace keyline {

bool NamesClassOrNone(const CDataBase* pDB, const QString& ID, const char* className)
{
    if (IsNoID(ID))
        return true;
    const CData* p = pDB ? pDB->Get(ID).MP : nullptr;
    return p && p->IsClass(QLatin1String(className));
}

QString TranslatedOrKey(const QString& key)
{
    const QString text = GetIdsTab().GetText(key);
    return text.isNull() ? key : text;
}

int LeadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > qint64(INT_MAX) + 1)
            v = qint64(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX)));
}

double LeadingDouble(const QString& text)
{
    qsizetype end = 0;
    return ParseDbNumber(text, 0, end);
}

double UserNumber(const QString& text)
{
    double v = 0;
    return ReadDoubleText(text, v) == PARSE_VALID ? v : 0.0;
}

QString Strip(const QString& text) { return text.size() >= 2 ? text.mid(1, text.size() - 2) : QStringLiteral(""); }

QString Unquote(const QString& text)
{
    QString t = text;
    if (t.startsWith(u'"'))
        t.remove(0, 1);
    if (t.endsWith(u'"'))
        t.chop(1);
    return t;
}

QString ValueOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringLiteral("") : line.mid(eq + 1);
}

bool TakeLine(QString& line, const QString& className, bool colonForm)
{
    const qsizetype at = line.indexOf(className);
    if (at < 0)
        return colonForm && line.startsWith(QLatin1String("::"));
    line.remove(at, className.size());
    return true;
}

} // namespace keyline
