#pragma once
// The catalogue's part of the body-line reader: what needs the object's database (constants,
// references, the text table, inherited bases) or writes the positional lines back. The pure
// syntax (leading numbers, quotes, key values, class names, closing lines) is core/textdb.h's;
// this header brings it along. Internal to the catalogue library.

#include "core/binstream.h"
#include "core/data.h"
#include "core/readreport.h"
#include "core/textdb.h"

#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

class CCurveSpline;
class CDataBase;
struct CCharRef;

namespace bodylines {

// Most key lines an object that inherits from another may add to what it inherits.
constexpr int kMaxInheritedLines = 20;

// A number as the user types it ("," or "."); 0 when the text is not a number.
double UserNumber(const QString& text);
// The catalogue text table's text for the key, else the key itself.
QString TranslatedOrKey(const QString& key);

// The reference cleared and given the ID (cut to 23 characters), a null text included.
inline void SetRef(IDPTR& ref, const QString& id)
{
    ref.Clear();
    ref.ID = CutID(id);
}
// The same, taking over a text that is no longer needed (a field just read).
inline void SetRef(IDPTR& ref, QString&& id)
{
    ref.Clear();
    if (id.size() > kMaxIDLength)
        id.truncate(kMaxIDLength);
    ref.ID = std::move(id);
}
// Whether ID names an object of pDB (null for none) of exactly the class.
bool NamesClass(const CDataBase* pDB, const QString& ID, const char* className);
// A reference that is set (not empty, not "NO_ID") must name an object of exactly the class.
bool NamesClassOrNone(const CDataBase* pDB, const QString& ID, const char* className);

// The named constants of the object's database ("#A|#B", or a plain number without one);
// INT_MAX when a name is undefined.
int EvalConstExpr(const CData* pObject, const QString& text);
int ReadConstExprLine(const CData* pObject, CBinIStream& in, int& lineCounter);
// One more than the number of objects in the object's owner table, the object itself included
// (it is inserted before its body is read): the value of a "++" line.
int NextInOwnerTable(const CData* pObject);
// A number line of a value body: "#..." a constant expression of the object's database
// (INT_MAX when a name is undefined), "++" the next number of the owner table when allowed,
// else the leading integer.
int ReadValueNumber(const CData* pObject, const QString& line, bool allowIncrement);

// Looks the base of an "Inherited(ID)" body up in the object's database; null (reported to the
// stream's sink at the line) when there is none or when it is the object itself.
CData* FindInheritedBase(const CData* pObject, const QString& ID, const CBinIStream& in, int lineCounter);

// Reads point lines of x and columns values up to the line beginning with '}' (consumed),
// adding them without replace; a line with fewer parts or a part that is no number is
// reported and dropped. firstLine, when not null, is the first point line, already read.
void ReadPointLines(CBinIStream& in, int& lineCounter, CCurveSpline& curve, const char* what,
                    const QString& firstLine = QString());

// A text database line for point i: x, then the first columns values, backslash-separated.
QString FormatPoint(const CCurveSpline& curve, int i, int columns);
// One "x\v..." line per point, in ascending x.
void WritePointLines(CBinOStream& out, const CCurveSpline* pCurve, int columns, const QString& indent);
// The points of a binary record: per point f64 x and exactly columns f64 values (0 where the
// curve has fewer columns), in ascending x or from the last point to the first.
void WritePointRecords(CBinOStream& out, const CCurveSpline* pCurve, int columns, bool lastToFirst);
// The points of a curve's binary record: i32 count (0 for no curve), then WritePointRecords'.
void WriteCountedPoints(CBinOStream& out, const CCurveSpline* pCurve, int columns, bool lastToFirst);
// The block WriteCountedPoints writes, into a new curve of columns columns; false, out
// unchanged, for a short or damaged block.
bool ReadCountedPoints(CBinIStream& in, int columns, std::unique_ptr<CCurveSpline>& out);
// A copy of the curve (null for none).
std::unique_ptr<CCurveSpline> CopyCurve(const CCurveSpline* pCurve);

// Most values a text point line can carry after its x.
constexpr int kMaxTextColumns = kMaxBackslashParts - 1;
// The column count of a curve's count key ("::NumberOfCurves=4"): the leading integer. More
// than a text point can carry raises std::invalid_argument "<n> <what> asked, a text point holds
// at most 25 values; the key is ignored".
int ColumnCountKey(const QString& value, const char* what);
// A curve's point key ("::KvCurve=x\\v1\\..."): the point added to the curve, which is made with
// columns columns when there is none; columns below 1 become the point's count of values. False,
// nothing changed, for a value that is not x and at least that many (and the curve's) numbers.
bool AddPointKey(const QString& value, int& columns, std::unique_ptr<CCurveSpline>& curve);
// A two-number key ("::KvminKvm=0.5\\2"): its first two numbers into a and b. Fewer raise
// std::invalid_argument "<name> needs two numbers", a and b unchanged.
void NumberPairKey(const QString& value, double& a, double& b, const char* name);

// A number as the positional lines and the key values read it back (no keywords).
QString Num(double v);
void WriteNumberLine(CBinOStream& out, double v, const QString& indent);
// An ID line; an empty reference is written "NO_ID" (IDLine), since the reader skips empty lines.
void WriteIDLine(CBinOStream& out, const QString& ID, const QString& indent);

// A one-byte class record version in [lowest, highest].
bool ReadVersion(CBinIStream& in, int lowest, int highest, quint8& version);
// A stored ID: longer than the field is a damaged record.
inline bool ReadID(CBinIStream& in, QString& ID) { return ReadBinString(in, ID, kBinIDCapacity); }

// ---- Key lines ("CDB_Class::Key=value"): every SetKeyValue reads its plain keys through one
// key table and writes code only for the keys a table cannot say.

// How a key's value reaches its member.
enum class EKeyKind {
    ID,       // CCharRef* (registers the owner) or IDPTR* (a change marks the database modified):
              // the value cut to 23 characters
    Double,   // double*: a number as typed ("," or "."; empty is 0); an invalid one leaves it
    Number,   // double*: the catalogue's leading number (LeadingNumber; "2.5e5Pa" is 250000)
    Int,      // int*: the leading integer (LeadingInt)
    Constant, // int*: a constant expression of the object's database (EvalConstExpr)
    Text,     // QString*: the value without its enclosing quotes (Unquote)
};

// One row of a key table: the key as it follows the class name ("::Kvs="), its kind, its member.
struct SKey {
    const char* key;
    EKeyKind kind;
    std::variant<CCharRef*, IDPTR*, double*, int*, QString*> member;
};

// A key line as one class reads it: named when the line names the class (the name removed, or
// with colonForm a line beginning with "::"); the key matches at the beginning of the rest.
class CKeyLine {
public:
    CKeyLine(const QString& line, const QString& className, bool colonForm = false);
    // The positional line of key (a colon-form key, "::Name=") and value, read as
    // CKeyLine(PositionalLine(key, value), className, true) reads it; the line is put together
    // only where the class name in it would change what that reads. key is a literal of a key
    // table: what it decides is kept by its address.
    CKeyLine(const char* key, const QString& value, const QString& className);

    bool Named() const { return m_bNamed; }
    // The rest begins with key (QString::startsWith with the key as Latin-1, without its strlen).
    bool Is(const char* key) const
    {
        if (m_pKey) {
            if (key == m_pKey)
                return true;
            // A positional key begins with "::"; keys mostly differ at the letter after it.
            if (key[0] == ':' && key[1] == ':' && key[2] && key[2] != m_pKey[2])
                return false;
            return IsPositional(key);
        }
        if (m_Rest.isNull())
            return false;
        const char16_t* rest = reinterpret_cast<const char16_t*>(m_Rest.constData());
        const qsizetype n = m_Rest.size();
        for (qsizetype i = 0; key[i]; ++i)
            if (i >= n || rest[i] != char16_t(uchar(key[i])))
                return false;
        return true;
    }
    // Everything after the first '=' (KeyValue): never null.
    const QString& Value() const { return m_Value; }
    // The first row whose key the line has is applied to its member; false when none has it
    // (or the line does not name the class).
    bool Apply(CData* pOwner, std::initializer_list<SKey> keys) const;

private:
    // Is for a positional line: the key, then the value, begin with key.
    bool IsPositional(const char* key) const;

    bool m_bNamed = false;
    // A positional line's key; its rest is the key followed by m_Value.
    const char* m_pKey = nullptr;
    QString m_Rest;
    QString m_Value;
};

// The key line of a positional value: key followed by the value, built in one allocation.
inline QString PositionalLine(const char* key, const QString& value)
{
    const QLatin1String k(key);
    QString line;
    line.reserve(k.size() + value.size());
    line.append(k);
    line.append(value);
    return line;
}

// Applies one key line through a class's key parser. The parsers raise std::invalid_argument
// for a malformed value; it is reported to the stream's sink at the line, and the read goes on.
template <class Fn>
bool ApplyKeyLine(Fn&& setKeyValue, const QString& line, const CBinIStream& in, int lineCounter)
{
    try {
        return setKeyValue(line);
    } catch (const std::invalid_argument& e) {
        in.Report().Add(lineCounter, QStringLiteral("%1 (\"%2\")").arg(QString::fromUtf8(e.what()), line));
        return false;
    }
}

} // namespace bodylines
