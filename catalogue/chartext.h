#pragma once
// Small readers and writers shared by the bodies and records of the curve and characteristic
// classes. Internal to the catalogue library.

#include <QString>
#include <QtGlobal>
#include <stdexcept>
#include <vector>

class CBinIStream;
class CBinOStream;
class CCurveSpline;
class CData;
struct IDPTR;

namespace chartext {

// The next line read as a decimal number as far as it goes; 0 when none can be read.
double ReadNumberLine(CBinIStream& in, int& lineCounter);
// The leading decimal integer (after a sign) of a text; 0 when there is none.
int LeadingInt(const QString& text);
int ReadIntLine(CBinIStream& in, int& lineCounter);
// The named constants of the object's database (a plain number without one).
int EvalConstExpr(const CData* pObject, const QString& text);
int ReadConstExprLine(const CData* pObject, CBinIStream& in, int& lineCounter);

// Backslash-separated numbers, each part entirely a number (an empty part is not one); at
// most 26 parts are taken, as everywhere in the text database. False
// when fewer than minParts parts are given or a part of the first minParts is not a number;
// exact asks for exactly minParts parts. values gets the numbers of the parts read.
bool ParseNumbers(const QString& text, qint64 minParts, bool exact, std::vector<double>& values);

// Reads the lines up to the one that begins with '}' (consumed); true when a line was read.
// Used to stay in step with a body after a line that cannot be taken.
void SkipToClosingLine(CBinIStream& in, int& lineCounter);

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
// A number as the positional lines and the key values read it back (no keywords).
QString Num(double v);
void WriteNumberLine(CBinOStream& out, double v, const QString& indent);
// An ID line; an empty reference is written "NO_ID", since the reader skips empty lines.
void WriteIDLine(CBinOStream& out, const QString& ID, const QString& indent);

// When the line contains the class name, removes its first occurrence and returns true.
bool TakeClassName(QString& line, const QString& className);
// The value of a key line: everything after the first '='.
QString KeyValue(const QString& line);

// Looks the base of an "Inherited(ID)" body up in the object's database; null (reported) when
// there is none or when it is the object itself.
CData* FindInheritedBase(const CData* pObject, const QString& ID, int lineCounter);
// The object a reference names in its database (the owner's when the reference has none);
// looked up on every call, so it never dangles.
CData* Lookup(const IDPTR& ref, const CData* pOwner);

// A one-byte class record version in [lowest, highest].
bool ReadVersion(CBinIStream& in, int lowest, int highest, quint8& version);

} // namespace chartext

// Applies one key line through a class's key parser, reporting a malformed value (the parsers
// raise std::invalid_argument) with the line number instead of ending the whole read.
template <class Fn>
bool ApplyKeyLine(Fn&& setKeyValue, const QString& line, int lineCounter)
{
    try {
        return setKeyValue(line);
    } catch (const std::invalid_argument& e) {
        qWarning("Text database line %d: %s (\"%s\")", lineCounter, e.what(), qPrintable(line));
        return false;
    }
}
