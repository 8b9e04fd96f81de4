/*
 * Turns the text lines of a catalogue object's body into numbers, references and curves, and
 * writes points, numbers and IDs back as text or binary. A key line becomes a CKeyLine, which
 * drops the class name and splits off the value; Apply then finds the matching row of a key table
 * and stores the value as its kind says. Constants, references and inherited bases are looked up
 * in the object's own database. Curves travel as x followed by the column values, so reader and
 * writer must agree on the column count. Malformed input is reported to the stream, thrown as
 * std::invalid_argument or answered with false, depending on the function.
 */
#include "catalogue/bodylines.h"

#include "catalogue/product.h"

#include "core/curvespline.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/xmltab.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace bodylines {

double UserNumber(const QString& text)
{
    double v = 0;
    // Stricter than the Double rows of CKeyLine::Apply, which take any result but PARSE_INVALID.
    return ReadDoubleText(text, v) == PARSE_VALID ? v : 0.0;
}

QString TranslatedOrKey(const QString& key)
{
    const QString text = GetIdsTab().GetText(key);
    // Only a null text falls back to the key; a text that is present but empty is returned as it
    // is.
    return text.isNull() ? key : text;
}

CKeyLine::CKeyLine(const QString& line, const QString& className, bool colonForm) : m_Rest(line)
{
    m_bNamed = TakeClassName(m_Rest, className, colonForm);
    // A line that does not name the class leaves m_Value null; Apply tests m_bNamed before it
    // looks at a key or value.
    if (m_bNamed)
        m_Value = KeyValue(m_Rest);
}

namespace {
// Whether a positional key can be read without its line put together, as far as the key and the
// class name decide it (the value aside): the class name removed from the line would cut into
// the key otherwise. A class name without '=' cannot span the key's end.
bool KeyStaysWhole(const char* key, const QString& className)
{
    const QLatin1String k(key);
    const qsizetype cn = className.size();
    const auto keyHoldsClassName = [&] {
        for (qsizetype i = 0; i + cn <= k.size(); ++i) {
            qsizetype j = 0;
            while (j < cn && char16_t(uchar(k[i + j].toLatin1())) == className[j].unicode())
                ++j;
            if (j == cn)
                return true;
        }
        return false;
    };
    // Looked at unit by unit: the keys are short literals, and the class names have no '='.
    const auto keyEndsAtItsOnlyEquals = [&] {
        // The value of a line starts after its first '=', so the key must end exactly there:
        // "::Kvs=" passes, while "::A=B=" fails because 'B' follows the first '='.
        const char* eq = std::strchr(key, '=');
        return eq && eq[1] == '\0';
    };
    const auto classNameHoldsEquals = [&] {
        for (QChar c : className)
            if (c == u'=')
                return true;
        return false;
    };
    return key[0] == ':' && key[1] == ':' && keyEndsAtItsOnlyEquals() && cn > 0 && !classNameHoldsEquals() &&
           !keyHoldsClassName();
}

// KeyStaysWhole for the pairs met last. The keys are literals of the readers' key tables, read
// object after object, so the answer for one is kept by the literal's address (and the class
// name's text).
bool KeyStaysWholeKept(const char* key, const QString& className)
{
    struct SKept {
        const char* key = nullptr;
        QString className;
        bool whole = false;
    };
    constexpr quintptr kSlots = 64;
    thread_local SKept t_Kept[kSlots];
    // Keys 512 bytes apart, or within the same 8 bytes, share a slot. The compare of key and class
    // name below catches that, so a collision costs a new computation and never gives a wrong
    // answer. The table is per thread and needs no lock.
    SKept& kept = t_Kept[(quintptr(key) >> 3) % kSlots];
    if (kept.key != key || !SameText(kept.className, className))
        kept = {key, className, KeyStaysWhole(key, className)};
    return kept.whole;
}
} // namespace

CKeyLine::CKeyLine(const char* key, const QString& value, const QString& className)
{
    // The class name removed from the line would cut into the key or the value: such a line is
    // put together and read as it stands.
    const qsizetype cn = className.size();
    // Values are short: a scan for the name's first unit with a compare of the rest beats the
    // general search.
    const auto valueHoldsClassName = [&] {
        const auto* v = reinterpret_cast<const char16_t*>(value.constData());
        const auto* c = reinterpret_cast<const char16_t*>(className.constData());
        for (qsizetype i = 0; i + cn <= value.size(); ++i)
            if (v[i] == c[0] && std::memcmp(v + i, c, size_t(cn) * sizeof(char16_t)) == 0)
                return true;
        return false;
    };
    // The order matters: KeyStaysWholeKept refuses an empty class name, and only then may the scan
    // of the value read the name's first unit.
    const bool plain = key && KeyStaysWholeKept(key, className) && !valueHoldsClassName();
    if (!plain) {
        *this = CKeyLine(PositionalLine(key, value), className, true);
        return;
    }
    m_bNamed = true;
    m_pKey = key;
    // Everything after the key's '=': the value, and an empty text for no value.
    m_Value = value.isNull() ? QStringLiteral("") : value;
}

// Compares key with m_pKey and m_Value as if they were joined, without joining them. With m_pKey
// "::Kvs=" and value "16", "::Kv" matches inside the key, "::Kvs=1" matches on into the value, and
// "::Kvs=2" fails at the value's first unit. Needs m_pKey set, which Is checks before calling.
bool CKeyLine::IsPositional(const char* key) const
{
    qsizetype i = 0;
    for (; m_pKey[i]; ++i) {
        if (!key[i])
            return true;
        if (key[i] != m_pKey[i])
            return false;
    }
    const char16_t* value = reinterpret_cast<const char16_t*>(m_Value.constData());
    const qsizetype n = m_Value.size();
    for (qsizetype j = 0; key[i + j]; ++j)
        if (j >= n || value[j] != char16_t(uchar(key[i + j])))
            return false;
    return true;
}

bool CKeyLine::Apply(CData* pOwner, std::initializer_list<SKey> keys) const
{
    if (!m_bNamed)
        return false;
    // The first matching row wins and a match is only a prefix, so a key that begins another one
    // must stand after it: "::Kv" placed before "::Kvs=" would take its lines.
    for (const SKey& k : keys) {
        if (!Is(k.key))
            continue;
        // The member's pointer type picks the branch; the kind only chooses between the two
        // readings of a double or an int. A row whose kind does not fit its pointer is caught by
        // the asserts alone, in debug builds.
        if (auto* ref = std::get_if<CCharRef*>(&k.member)) {
            Q_ASSERT(k.kind == EKeyKind::ID);
            (*ref)->Set(pOwner, m_Value);
        } else if (auto* id = std::get_if<IDPTR*>(&k.member)) {
            Q_ASSERT(k.kind == EKeyKind::ID);
            const QString cut = CutID(m_Value);
            // The cut form is compared, so a longer value whose first 23 characters equal the
            // stored ID counts as unchanged: the reference is not cleared and the database is not
            // marked modified.
            if (cut != (*id)->ID) {
                SetRef(**id, cut);
                if (pOwner->GetDB())
                    pOwner->GetDB()->Modified();
            }
        } else if (auto* d = std::get_if<double*>(&k.member)) {
            Q_ASSERT(k.kind == EKeyKind::Double || k.kind == EKeyKind::Number);
            double v = 0;
            if (k.kind == EKeyKind::Number)
                **d = LeadingNumber(m_Value);
            else if (ReadDoubleText(m_Value, v) != PARSE_INVALID)
                **d = v;
        } else if (auto* i = std::get_if<int*>(&k.member)) {
            Q_ASSERT(k.kind == EKeyKind::Int || k.kind == EKeyKind::Constant);
            **i = k.kind == EKeyKind::Constant ? EvalConstExpr(pOwner, m_Value) : LeadingInt(m_Value);
        } else if (auto* text = std::get_if<QString*>(&k.member)) {
            Q_ASSERT(k.kind == EKeyKind::Text);
            **text = Unquote(m_Value);
        }
        // True means the key was recognised, not that the member changed: an invalid Double leaves
        // its member alone and still ends the search.
        return true;
    }
    return false;
}

bool NamesClass(const CDataBase* pDB, const QString& ID, const char* className)
{
    const CData* p = pDB ? pDB->Get(ID).MP : nullptr;
    return p && p->IsClass(QLatin1String(className));
}

bool NamesClassOrNone(const CDataBase* pDB, const QString& ID, const char* className)
{
    // An unset reference passes even without a database; a set one fails there, since it cannot be
    // looked up.
    return IsNoID(ID) || NamesClass(pDB, ID, className);
}

int EvalConstExpr(const CData* pObject, const QString& text)
{
    if (pObject && pObject->GetDB())
        return pObject->GetDB()->EvalConstExpr(text);
    // Without a database there are no constants: a plain number, else "not defined".
    bool ok = false;
    // The whole text must be a number here, unlike with LeadingInt: "12" gives 12, but "12mm"
    // gives INT_MAX.
    const int v = text.toInt(&ok);
    return ok ? v : INT_MAX;
}

int ReadConstExprLine(const CData* pObject, CBinIStream& in, int& lineCounter)
{
    return EvalConstExpr(pObject, ReadDbTextLine(in, lineCounter, true));
}

int NextInOwnerTable(const CData* pObject)
{
    CTable* pOwner = pObject ? pObject->GetOwnerTable() : nullptr;
    // A table of three objects gives 4; an object without an owner table gets 1.
    return (pOwner ? pOwner->GetItemCount() : 0) + 1;
}

int ReadValueNumber(const CData* pObject, const QString& line, bool allowIncrement)
{
    // INT_MAX is returned without a report, so the caller has to test for it. A "++" that is not
    // allowed falls through to LeadingInt like any other text.
    if (line.startsWith(u'#')) {
        const CDataBase* pDB = pObject ? pObject->GetDB() : nullptr;
        return pDB ? pDB->EvalConstExpr(line) : INT_MAX;
    }
    if (allowIncrement && line.startsWith(QLatin1String("++")))
        return NextInOwnerTable(pObject);
    return LeadingInt(line);
}

CData* FindInheritedBase(const CData* pObject, const QString& ID, const CBinIStream& in, int lineCounter)
{
    CData* pBase = pObject && pObject->GetDB() ? pObject->GetDB()->Get(ID).MP : nullptr;
    if (!pBase) {
        in.Report().Add(lineCounter, QStringLiteral("%1 inherits from %2, which is not defined before it")
                                         .arg(pObject ? pObject->GetID() : QStringLiteral("?"), ID));
        return nullptr;
    }
    // Compared by object rather than by ID text. An object being read can already be in the
    // database, so its own ID may well be found there.
    if (pBase == pObject) {
        in.Report().Add(lineCounter, QStringLiteral("%1 cannot inherit from itself").arg(ID));
        return nullptr;
    }
    return pBase;
}

void ReadPointLines(CBinIStream& in, int& lineCounter, CCurveSpline& curve, const char* what, const QString& firstLine)
{
    // Each line needs x and N values: a curve of three columns takes four numbers, as in
    // "0.5\1\2\3".
    const qint64 N = curve.GetColumnCount();
    QString line = firstLine.isNull() ? ReadDbTextLine(in, lineCounter, true) : firstLine;
    std::vector<double> v;
    // A null line is the end of the input, so a body without its closing '}' also ends the loop.
    while (!line.isNull() && !line.startsWith(u'}')) {
        if (ParseNumbers(line, N + 1, false, v, &in.Report(), lineCounter))
            curve.AddPoint(v[0], v.data() + 1, false);
        else
            in.Report().Add(lineCounter, QStringLiteral("%1 point \"%2\" needs %3 numbers; the line is dropped")
                                             .arg(QLatin1String(what), line)
                                             .arg(N + 1));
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
        // With three points and lastToFirst, i runs 2, 1, 0. Only the points are reversed; the
        // values within a point keep their column order.
        const int i = lastToFirst ? n - 1 - k : k;
        WriteBinDouble(out, pCurve->GetPointX(i));
        for (int c = 0; c < columns; ++c)
            WriteBinDouble(out, pCurve->GetPointY(i, c));
    }
}

void WriteCountedPoints(CBinOStream& out, const CCurveSpline* pCurve, int columns, bool lastToFirst)
{
    // No curve and an empty curve both write a count of 0, and ReadCountedPoints makes an empty
    // curve of it, not a null one. Neither the column count nor the direction is stored.
    out.WriteI32(pCurve ? pCurve->GetCount() : 0);
    WritePointRecords(out, pCurve, columns, lastToFirst);
}

bool ReadCountedPoints(CBinIStream& in, int columns, std::unique_ptr<CCurveSpline>& out)
{
    qint32 count = 0;
    // Filled apart from out and moved there only when complete, so a failed read leaves the
    // caller's curve as it was.
    auto curve = std::make_unique<CCurveSpline>(columns);
    if (!in.ReadI32(count) || !curve->ReadPoints(in, count))
        return false;
    out = std::move(curve);
    return true;
}

std::unique_ptr<CCurveSpline> CopyCurve(const CCurveSpline* pCurve)
{
    if (!pCurve)
        return nullptr;
    auto copy = std::make_unique<CCurveSpline>(pCurve->GetColumnCount());
    pCurve->CopyTo(*copy);
    return copy;
}

void NumberPairKey(const QString& value, double& a, double& b, const char* name)
{
    std::vector<double> v;
    // Further numbers are ignored: 1, 2 and 3 give a = 1 and b = 2. When the parser runs under
    // ApplyKeyLine, the exception becomes a report at the line.
    if (ReadDoubleArray(v, value) < 2)
        throw std::invalid_argument(std::string(name) + " needs two numbers");
    a = v[0];
    b = v[1];
}

int ColumnCountKey(const QString& value, const char* what)
{
    const int n = LeadingInt(value);
    // The limit itself is allowed. Zero and negative counts are returned as they are; AddPointKey
    // takes them as no count given.
    if (n > kMaxTextColumns) {
        throw std::invalid_argument(QStringLiteral("%1 %2 asked, a text point holds at most %3 values; the key is ignored")
                                        .arg(n)
                                        .arg(QLatin1String(what))
                                        .arg(kMaxTextColumns)
                                        .toStdString());
    }
    return n;
}

bool AddPointKey(const QString& value, int& columns, std::unique_ptr<CCurveSpline>& curve)
{
    std::vector<double> v;
    if (!ParseNumbers(value, 2, false, v))
        return false;
    // With columns 0 and no curve, "1\10\20" has two values, so a curve of two columns is made and
    // columns becomes 2. A following "2\30" has one value and is refused.
    const int values = int(v.size()) - 1;
    const int wanted = columns > 0 ? columns : values;
    // The curve, when one is inherited, may have more columns than the count key says.
    if (values < std::max(wanted, curve ? curve->GetColumnCount() : 0))
        return false;
    columns = wanted;
    if (!curve)
        curve = std::make_unique<CCurveSpline>(wanted);
    // Asks for replacement, where ReadPointLines adds without it.
    curve->AddPoint(v[0], v.data() + 1, true);
    return true;
}

void WriteNumberLine(CBinOStream& out, double v, const QString& indent) { WriteTextValue(out, Num(v), indent); }

void WriteIDLine(CBinOStream& out, const QString& ID, const QString& indent) { WriteTextValue(out, IDLine(ID), indent); }

bool ReadVersion(CBinIStream& in, int lowest, int highest, quint8& version)
{
    // After a false result version may already hold the byte that was out of range, so it must not
    // be used then.
    return in.ReadU8(version) && version >= lowest && version <= highest;
}

} // namespace bodylines
