#pragma once
// The line syntax shared by every text-database file (UTF-16LE with byte-order mark) and the
// one reader of the lines of an object body: one function per job, pure syntax (nothing here
// looks into a database). Problems go to the report sink of the stream (CBinIStream::Report()),
// or to the sink a caller passes, so that every message names its source and line.
//
// Null or empty, once for all: a null text is returned only for "no line" (the end of the
// stream); every value taken from a line is a text, never null, an absent one empty.

#include <QString>
#include <QStringList>
#include <vector>

class CBinIStream;
class CData;
class CReadReport;
class CDataBase;
struct IDPTR;

// Longest line kept (a line buffer of 1,024 units with terminator).
constexpr int kMaxDbTextLine = 1023;
// Most parts SplitAtBackslash gives.
constexpr int kMaxBackslashParts = 26;

// The next significant line: comments, tabs, spaces outside quotes and empty lines dropped,
// trimmed. Null at the end of the stream. Reading the first line (counter 0) skips the mark.
// A line longer than 1,023 characters is reported and cut there.
QString ReadDbTextLine(CBinIStream& in, int& lineCounter, bool dropTabs = true);

// The lines of a whole source as ReadDbTextLine, tabs dropped, gives them one after another, cut
// ahead (on another thread, while earlier sources are read). A stream they are attached to
// (CBinIStream::SetLinesAhead) takes a line from here when it stands where the line begins and
// reads it in place otherwise; each is given once. A line whose reading reports something is
// not kept, so that its report comes in its place, and neither is what follows a failure.
class CDbTextLinesAhead {
public:
    CDbTextLinesAhead() = default;
    // Cuts the lines of a source's bytes (with its mark).
    explicit CDbTextLinesAhead(const QByteArray& bytes);
    // The line that begins at byte pos, moved out: its text, the position after it and the line
    // ends it passed. False when there is none (or it was taken).
    bool Take(qsizetype pos, QString& text, qsizetype& end, int& lines);
    qsizetype Count() const { return qsizetype(m_Lines.size()); }

private:
    struct SLine {
        qsizetype from, to;
        int lines;
        QString text; // null once taken
    };
    std::vector<SLine> m_Lines; // by ascending from
    size_t m_Next = 0;          // where the next line is looked for first
};

// A part of a line as a text of its own (empty, never null, for an empty part): what the
// readers cut from their lines, taken from blocks the reader's texts share.
QString LineText(QStringView part);

// The next line as a number, or "DBL_MIN" / "DBL_MAX" in any case; false (value unchanged)
// for anything else.
bool ReadDbTextDouble(CBinIStream& in, double& value, int& lineCounter);
// The next line as "INT_MIN", "INT_MAX" (any case) or a decimal integer filling the line; a
// number outside 32 bits (signed, or unsigned for bit sets) is refused. False leaves the value.
bool ReadDbTextInt(CBinIStream& in, int& value, int& lineCounter);

// A line "Inherited(ID)": true with the ID (cut to 23 characters).
bool ParseInherited(const QString& line, QString& ID);
// Skips the opening line, then appends lines up to the one beginning with '}', which is read too;
// lines past the maximum are reported and dropped, so the block is always read to its end.
int ReadDbTextBlock(CBinIStream& in, int& lineCounter, QStringList& lines, int maximum);

// The parts of a text cut at each backslash, at most 26; a count of 0 is set to the number of
// backslashes plus one. Missing parts are empty; more than 26 are reported (to report, at line)
// and dropped.
QStringList SplitAtBackslash(const QString& text, int& count, CReadReport* report = nullptr, int line = 0);
// References for the backslash-separated IDs ("NO_ID" parts skipped), resolved in the object's
// database; the number of parts, "NO_ID" ones included.
int ReadIDPtrArray(const CData* pObject, std::vector<IDPTR>& refs, const QString& text, CReadReport* report = nullptr,
                   int line = 0);
// The backslash-separated numbers; 0 (array unchanged) when a part is not a number.
int ReadDoubleArray(std::vector<double>& values, const QString& text, CReadReport* report = nullptr, int line = 0);
// Backslash-separated numbers, each part entirely a number (an empty part is not one), at most
// 26 parts taken. False (values unchanged) when fewer than minParts parts are given or a part
// is not a number; exact asks for exactly minParts parts.
bool ParseNumbers(const QString& text, qint64 minParts, bool exact, std::vector<double>& values,
                  CReadReport* report = nullptr, int line = 0);
// The value of a text of binary digits, the last one being bit 0; other characters count as 0.
int ParseBinaryString(const QString& text);
// The source without leading spaces, each run of spaces as one and one trailing space removed;
// at most capacity - 1 characters.
QString& CollapseSpaces(QString& target, const QString& source, int capacity);

// A number as the reader takes it: leading blanks and a sign, then the longest number; the
// position after it (equal to from when there is none). Locale-independent, '.' only.
double ParseDbNumber(const QString& text, qsizetype from, qsizetype& end);

// ---- The lines of an object body

// The leading integer of a text: blanks, a sign, decimal digits; 0 without digits. Beyond 32
// bits it is clamped and overflow set. end, when given, gets the position after the digits
// (0 without digits).
int LeadingInt(QStringView text, qsizetype* end = nullptr, bool* overflow = nullptr);
inline int LeadingInt(const QString& text, qsizetype* end = nullptr, bool* overflow = nullptr)
{
    return LeadingInt(QStringView(text), end, overflow);
}
// The leading number of a text ("12.7abc" gives 12.7), as ParseDbNumber; 0 without one.
double LeadingNumber(QStringView text);
inline double LeadingNumber(const QString& text) { return LeadingNumber(QStringView(text)); }
// A leading and a trailing double quote removed where present; never null.
QString Unquote(const QString& text);
// The value of a key line: everything after the first '='; empty (never null) without '='.
QString KeyValue(const QString& line);
// When the line names the class, its first occurrence is removed and true returned; with
// colonForm a line beginning with "::" (a key of the class being read) is taken as it is.
bool TakeClassName(QString& line, const QString& className, bool colonForm = false);
// "NO_ID" or empty: the line names no object.
inline bool IsNoID(const QString& id) { return id.isEmpty() || id == QLatin1String("NO_ID"); }
// The line an ID is written as: a positional line cannot be empty, so no ID is "NO_ID".
inline QString IDLine(const QString& id) { return id.isEmpty() ? QStringLiteral("NO_ID") : id; }

// The next line's leading number, integer or unquoted text; 0 or empty at the end.
double ReadNumberLine(CBinIStream& in, int& lineCounter);
int ReadIntLine(CBinIStream& in, int& lineCounter);
QString ReadQuotedLine(CBinIStream& in, int& lineCounter);
// Reads lines up to and including the one that begins with '}' (or to the end): how a body
// stays in step after a line it cannot take.
void SkipToClosingLine(CBinIStream& in, int& lineCounter);

// Reads one object whose header (the text after "new:") is given: creates it, puts it into its
// parent table, reads its body and applies the redefinition table. In skip mode, or when the
// object cannot be created (reported), its body is read over. True when an object was read.
bool ReadTextObject(CBinIStream& in, CDataBase* pDB, int& lineCounter, const QString& header, bool skip);
