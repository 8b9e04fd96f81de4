/*
 * Turns lines of the text database into numbers, curve points and object references, and formats
 * the same values for the text and binary writers. The readers fetch lines through ReadDbTextLine
 * and pass the caller's line counter along, so they must be called in the order in which the lines
 * stand in the body. A null line means the end of the input and ends the loops. ReadPointLines and
 * SkipToClosingLine also consume the line with the closing brace, so a caller reads no closing
 * line after them.
 */
#include "catalogue/chartext.h"

#include "core/binstream.h"
#include "core/curvespline.h"
#include "core/data.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <algorithm>
#include <climits>

namespace chartext {

double ReadNumberLine(CBinIStream& in, int& lineCounter)
{
    const QString line = ReadDbTextLine(in, lineCounter, true);
    if (line.isNull())
        return 0.0;
    qsizetype end = 0;
    return ParseDbNumber(line, 0, end);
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
    // The cap of INT_MAX + 1 keeps a long run of digits from overflowing the 64-bit value, yet
    // leaves room for -2147483648. The final clamp then turns "99999999999" into 2147483647 and
    // "-99999999999" into -2147483648.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = qMin<qint64>(v * 10 + (text[i].unicode() - '0'), qint64(INT_MAX) + 1);
    if (negative)
        v = -v;
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

int ReadIntLine(CBinIStream& in, int& lineCounter) { return LeadingInt(ReadDbTextLine(in, lineCounter, true)); }

int EvalConstExpr(const CData* pObject, const QString& text)
{
    if (pObject && pObject->GetDB())
        return pObject->GetDB()->EvalConstExpr(text);
    // Without a database there are no constants: a plain number, else "not defined".
    bool ok = false;
    // Here the whole text has to be a number, unlike in LeadingInt: "12abc" gives INT_MAX, not 12.
    const int v = text.toInt(&ok);
    return ok ? v : INT_MAX;
}

int ReadConstExprLine(const CData* pObject, CBinIStream& in, int& lineCounter)
{
    return EvalConstExpr(pObject, ReadDbTextLine(in, lineCounter, true));
}

// The numbers go to a local vector first, so values keeps its old contents when false is returned.
// With minParts 2, "1\3\5" gives three numbers but fails when exact is set; "1\3\" fails either
// way because its last part is empty.
bool ParseNumbers(const QString& text, qint64 minParts, bool exact, std::vector<double>& values)
{
    QStringList parts = text.split(u'\\');
    if (parts.size() > kMaxBackslashParts) {
        qWarning("Text of %d backslash-separated parts; only %d are taken", int(parts.size()), kMaxBackslashParts);
        parts = parts.mid(0, kMaxBackslashParts);
    }
    if (parts.size() < minParts || (exact && parts.size() != minParts))
        return false;
    std::vector<double> read;
    read.reserve(size_t(parts.size()));
    for (const QString& part : parts) {
        qsizetype end = 0;
        const double v = ParseDbNumber(part, 0, end);
        if (end == 0 || end != part.size())
            return false;
        read.push_back(v);
    }
    values = std::move(read);
    return true;
}

void SkipToClosingLine(CBinIStream& in, int& lineCounter)
{
    // The end of the input also ends the loop, so a body without a closing brace cannot keep it
    // running.
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            return;
    }
}

void ReadPointLines(CBinIStream& in, int& lineCounter, CCurveSpline& curve, const char* what, const QString& firstLine)
{
    // A curve of three columns needs at least four numbers per line: v[0] is x and the column
    // values start at v[1].
    const qint64 N = curve.GetColumnCount();
    QString line = firstLine.isNull() ? ReadDbTextLine(in, lineCounter, true) : firstLine;
    std::vector<double> v;
    while (!line.isNull() && !line.startsWith(u'}')) {
        if (ParseNumbers(line, N + 1, false, v))
            curve.AddPoint(v[0], v.data() + 1, false);
        else
            qWarning("Text database line %d: %s point \"%s\" needs %d numbers; the line is dropped", lineCounter, what,
                     qPrintable(line), int(N + 1));
        line = ReadDbTextLine(in, lineCounter, true);
    }
}

QString Num(double v) { return FormatTextDouble(v, false); }

QString FormatPoint(const CCurveSpline& curve, int i, int columns)
{
    QString s = Num(curve.GetPointX(i));
    for (int c = 0; c < columns; ++c)
        s += u'\\' + Num(curve.GetPointY(i, c));
    return s;
}

void WritePointLines(CBinOStream& out, const CCurveSpline* pCurve, int columns, const QString& indent)
{
    if (!pCurve)
        return;
    for (int i = 0; i < pCurve->GetCount(); ++i)
        WriteTextValue(out, FormatPoint(*pCurve, i, columns), indent);
}

void WritePointRecords(CBinOStream& out, const CCurveSpline* pCurve, int columns, bool lastToFirst)
{
    const int n = pCurve ? pCurve->GetCount() : 0;
    for (int k = 0; k < n; ++k) {
        // With three points and lastToFirst set, k = 0, 1, 2 gives i = 2, 1, 0. No count is
        // written here, so that is left to the caller.
        const int i = lastToFirst ? n - 1 - k : k;
        WriteBinDouble(out, pCurve->GetPointX(i));
        for (int c = 0; c < columns; ++c)
            WriteBinDouble(out, pCurve->GetPointY(i, c));
    }
}

void WriteNumberLine(CBinOStream& out, double v, const QString& indent) { WriteTextValue(out, Num(v), indent); }

void WriteIDLine(CBinOStream& out, const QString& ID, const QString& indent)
{
    WriteTextValue(out, ID.isEmpty() ? QStringLiteral("NO_ID") : ID, indent);
}

bool TakeClassName(QString& line, const QString& className)
{
    // The name may stand anywhere in the line: taking "CDB_Characteristic" out of
    // "CDB_Characteristic::Discrete=1" leaves "::Discrete=1".
    const qsizetype at = line.indexOf(className);
    if (at < 0)
        return false;
    line.remove(at, className.size());
    return true;
}

QString KeyValue(const QString& line)
{
    // Only the first '=' separates: "A=B=C" gives "B=C". A line without one gives a null string.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

CData* FindInheritedBase(const CData* pObject, const QString& ID, int lineCounter)
{
    // The lookup happens while the body is being read, so a base has to be in the database before
    // the objects that inherit from it.
    CData* pBase = pObject && pObject->GetDB() ? pObject->GetDB()->Get(ID).MP : nullptr;
    if (!pBase) {
        qWarning("Text database line %d: %s inherits from %s, which is not defined before it", lineCounter,
                 pObject ? qPrintable(pObject->GetID()) : "?", qPrintable(ID));
        return nullptr;
    }
    if (pBase == pObject) {
        qWarning("Text database line %d: %s cannot inherit from itself", lineCounter, qPrintable(ID));
        return nullptr;
    }
    return pBase;
}

CData* Lookup(const IDPTR& ref, const CData* pOwner)
{
    if (ref.ID.isEmpty())
        return nullptr;
    CDataBase* pDB = ref.DB ? ref.DB : (pOwner ? pOwner->GetDB() : nullptr);
    return pDB ? pDB->Get(ref.ID).MP : nullptr;
}

bool ReadVersion(CBinIStream& in, int lowest, int highest, quint8& version)
{
    return in.ReadU8(version) && version >= lowest && version <= highest;
}

} // namespace chartext
