#include "core/textdb.h"

#include "core/binstream.h"
#include "core/data.h"
#include "core/readreport.h"

#include <QVarLengthArray>
#include <QtGlobal>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>
#include <utility>

#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
#include <emmintrin.h>
#define TV_TEXTLINE_SSE2 1
#else
#define TV_TEXTLINE_SSE2 0
#endif

namespace {
void ReportLongLine(const CBinIStream& in, int line)
{
    in.Report().Add(line, QStringLiteral("line longer than %1 characters; the rest is dropped").arg(kMaxDbTextLine));
}

// The report of a caller that gave none: the log's.
CReadReport& Sink(CReadReport* report) { return report ? *report : CReadReport::Log(); }
} // namespace

QString LineText(QStringView part)
{
    // Cut from shared blocks, one pool per thread: most of these texts live only while their
    // object is read, and an allocation each would cost more than the text.
    thread_local CTextPool pool;
    if (part.isEmpty())
        return QStringLiteral("");
    return pool.Copy(part);
}

namespace {
// The kept units without the white space at either end (as QString::trimmed takes it), cut once.
// The lines that make up half of every source ("{", "}", "0", "1", "NO_ID", "\"\"") come from
// static text instead of an allocation each.
QString CutTrimmed(const char16_t* kept, qsizetype n)
{
    qsizetype b = 0;
    while (b < n && QChar::isSpace(kept[b]))
        ++b;
    while (n > b && QChar::isSpace(kept[n - 1]))
        --n;
    const qsizetype size = n - b;
    if (size <= 0)
        return QString();
    const char16_t* t = kept + b;
    if (size == 1) {
        switch (t[0]) {
        case u'{': return QStringLiteral("{");
        case u'}': return QStringLiteral("}");
        case u'0': return QStringLiteral("0");
        case u'1': return QStringLiteral("1");
        default: break;
        }
    } else if (size == 2 && t[0] == u'"' && t[1] == u'"') {
        return QStringLiteral("\"\"");
    } else if (size == 5 && std::memcmp(t, u"NO_ID", 5 * sizeof(char16_t)) == 0) {
        return QStringLiteral("NO_ID");
    }
    return LineText(QStringView(t, size));
}

// The unit at a byte position of the stream's data (little-endian).
inline char16_t UnitAt(const char* bytes, qsizetype pos)
{
    char16_t c;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        std::memcpy(&c, bytes + pos, 2);
    else
        c = char16_t(uchar(bytes[pos]) | (uchar(bytes[pos + 1]) << 8));
    return c;
}
} // namespace

QString ReadDbTextLine(CBinIStream& in, int& lineCounter, bool dropTabs)
{
    // The mark only opens a file; a caller restarting its counter mid-stream loses nothing.
    if (lineCounter == 0 && in.Pos() == 0)
        in.Skip(2);
    if (in.Fail())
        return QString();
    if (CDbTextLinesAhead* ahead = in.LinesAhead(); ahead && dropTabs) {
        QString text;
        qsizetype to = 0;
        int lines = 0;
        if (ahead->Take(in.Pos(), text, to, lines)) {
            lineCounter += lines;
            in.Seek(to);
            return text;
        }
    }
    // The line is scanned in the stream's bytes: the units kept go into a buffer of the longest
    // line, and the text is cut from it once. The rest of a line that is a comment or too long
    // is passed over in one step to its line end.
    char16_t kept[kMaxDbTextLine];
    qsizetype n = 0;
    bool inQuotes = false;
    bool tooLong = false;
    const char* bytes = in.Data().constData();
    qsizetype pos = in.Pos();
    const qsizetype end = pos + (in.Remaining() & ~qsizetype(1)); // whole code units only
    const auto skipToLineEnd = [&] {
#if TV_TEXTLINE_SSE2
        for (; end - pos >= 16; pos += 16) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
            const unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_set1_epi16(u'\n'))));
            if (ends != 0) {
                pos += __builtin_ctz(ends);
                return;
            }
        }
#endif
        while (pos < end && UnitAt(bytes, pos) != u'\n')
            pos += 2;
    };
#if TV_TEXTLINE_SSE2
    // The units acted on are the same for a whole line but for the blank, which is kept only
    // within quotes.
    const __m128i tabs = dropTabs ? _mm_set1_epi16(u'\t') : _mm_set1_epi16(u'\n');
#endif
    while (pos < end) {
        const char16_t c = UnitAt(bytes, pos);
        // The units the syntax acts on: '\n', '"', '/', a tab when tabs are dropped, a blank
        // outside quotes. All lie at or below '"' or are '/', so any other unit is settled by
        // one comparison; every other unit is kept as it is.
        if ((c > u'"' && c != u'/') ||
            (c <= u'"' && c != u'\n' && c != u'"' && !(c == u'\t' && dropTabs) && !(c == u' ' && !inQuotes))) {
#if TV_TEXTLINE_SSE2
            // A run of such units is kept eight at a time, up to the first unit that is not one,
            // while the buffer has room for all eight.
            if (end - pos >= 16 && n + 8 <= kMaxDbTextLine) {
                const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
                __m128i acted = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(u'\n')),
                                             _mm_cmpeq_epi16(units, _mm_set1_epi16(u'"')));
                acted = _mm_or_si128(acted, _mm_cmpeq_epi16(units, _mm_set1_epi16(u'/')));
                acted = _mm_or_si128(acted, _mm_cmpeq_epi16(units, tabs));
                if (!inQuotes)
                    acted = _mm_or_si128(acted, _mm_cmpeq_epi16(units, _mm_set1_epi16(u' ')));
                const unsigned special = unsigned(_mm_movemask_epi8(acted));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + n), units);
                const int plain = special == 0 ? 8 : __builtin_ctz(special) / 2;
                n += plain;
                pos += 2 * plain;
                continue;
            }
#endif
            pos += 2;
            if (n < kMaxDbTextLine) {
                kept[n++] = c;
            } else {
                tooLong = true;
                skipToLineEnd();
            }
            continue;
        }
        pos += 2;
        if (c == u'\n') {
            ++lineCounter;
            if (tooLong)
                ReportLongLine(in, lineCounter);
            inQuotes = false;
            tooLong = false;
            if (n > 0 && kept[n - 1] == u'\r')
                --n;
            QString t = CutTrimmed(kept, n);
            n = 0;
            if (!t.isEmpty()) {
                in.Seek(pos);
                return t;
            }
            continue;
        }
        if (c == u'/' && n > 0 && kept[n - 1] == u'/') {
            --n;
            skipToLineEnd();
            continue;
        }
        // Indentation and blanks come in runs: a run that is dropped is passed over at once.
        const auto skipRunOf = [&](char16_t unit) {
            while (pos < end && UnitAt(bytes, pos) == unit)
                pos += 2;
        };
        if (c == u'\t' && dropTabs) {
            skipRunOf(u'\t');
            continue;
        }
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u' ' && !inQuotes) {
            skipRunOf(u' ');
            continue;
        }
        if (n >= kMaxDbTextLine) {
            tooLong = true;
            skipToLineEnd();
            continue;
        }
        kept[n++] = c;
    }
    in.Seek(end);
    if (end < in.Size()) {
        quint16 odd = 0;
        in.ReadU16(odd); // half a code unit at the end fails the stream, as a unit read does
    }
    if (tooLong)
        ReportLongLine(in, lineCounter + 1);
    // A last line without line end counts; one left empty (a comment, blanks) does not.
    return CutTrimmed(kept, n);
}

CDbTextLinesAhead::CDbTextLinesAhead(const QByteArray& bytes)
{
    CBinIStream in(bytes);
    CReadReport quiet; // what a line reports is said when it is read in place
    in.SetReport(&quiet);
    if (!in.Skip(2)) // the mark, as the reading of a first line skips it
        return;
    int counter = 0;
    for (;;) {
        const qsizetype from = in.Pos();
        const int before = counter;
        const qsizetype reported = quiet.Messages().size();
        QString text = ReadDbTextLine(in, counter, true);
        if (text.isNull() || in.Fail())
            return;
        if (quiet.Messages().size() == reported)
            m_Lines.push_back(SLine{from, in.Pos(), counter - before, std::move(text)});
    }
}

bool CDbTextLinesAhead::Take(qsizetype pos, QString& text, qsizetype& end, int& lines)
{
    // Lines are taken in order but for the few read in place: the next one is tried first.
    if (m_Next >= m_Lines.size() || m_Lines[m_Next].from != pos) {
        const auto it = std::lower_bound(m_Lines.begin(), m_Lines.end(), pos,
                                         [](const SLine& l, qsizetype p) { return l.from < p; });
        if (it == m_Lines.end() || it->from != pos)
            return false;
        m_Next = size_t(it - m_Lines.begin());
    }
    SLine& line = m_Lines[m_Next];
    if (line.text.isNull())
        return false;
    text = std::exchange(line.text, QString());
    end = line.to;
    lines = line.lines;
    ++m_Next;
    return true;
}

namespace {
// ParseDbNumber over a view, so that the parts of a list are read where they lie.
double ParseNumberIn(QStringView text, qsizetype from, qsizetype& end)
{
    end = from;
    qsizetype i = from;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    if (i < text.size() && text[i] == u'+') {
        ++i;
        if (i < text.size() && text[i] == u'-')
            return 0;
    }
    // Most numbers of the sources are short plain decimals ("0", "-10", "12.5"). Clinger's fast
    // path reads them without from_chars and to the same double: with at most 15 digits and no
    // exponent, the digits m (below 2^53) and 10^k for the k decimals are exact doubles, and one
    // IEEE division rounds m / 10^k correctly, as from_chars rounds the decimal. Anything else
    // (an exponent, more digits, "inf", "nan", no digit) is left to from_chars.
    {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        constexpr int kFastDigits = 15;
        const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype size = text.size();
        qsizetype j = i;
        const bool negative = j < size && u[j] == u'-';
        if (negative)
            ++j;
        quint64 m = 0;
        int digits = 0;
        int decimals = 0;
        const auto take = [&](bool fraction) {
            for (; j < size && u[j] >= u'0' && u[j] <= u'9'; ++j) {
                if (digits < kFastDigits)
                    m = m * 10 + (u[j] - u'0');
                ++digits;
                decimals += fraction;
            }
        };
        take(false);
        if (j < size && u[j] == u'.') {
            ++j;
            take(true);
        }
        if (digits > 0 && digits <= kFastDigits && !(j < size && (u[j] == u'e' || u[j] == u'E'))) {
            const double v = double(m) / kPow10[decimals];
            end = j;
            return negative ? -v : v;
        }
    }
    // Only Latin-1 can belong to a number; anything else ends it. The run is narrowed into a
    // buffer on the stack, and only a run longer than it (a whole line of digits) allocates.
    qsizetype n = 0;
    while (i + n < text.size() && text[i + n].unicode() < 0x80)
        ++n;
    char local[128];
    QByteArray heap;
    char* bytes = local;
    if (n > qsizetype(sizeof local)) {
        heap.resize(n);
        bytes = heap.data();
    }
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData()) + i;
    for (qsizetype k = 0; k < n; ++k)
        bytes[k] = char(units[k]);
    double v = 0;
    const auto r = std::from_chars(bytes, bytes + n, v, std::chars_format::general);
    if (r.ec != std::errc())
        return 0; // no number, or one beyond the range of a double
    end = i + (r.ptr - bytes);
    return v;
}

// The parts of a text cut at each backslash, as views into it: the parts SplitAtBackslash gives
// for a count of 0, reported as it reports them, without a text for each.
struct BackslashParts {
    QStringView part[kMaxBackslashParts];
    int count = 0;
};

void CutAtBackslash(QStringView text, BackslashParts& parts, CReadReport* report, int line)
{
    qsizetype total = 0;
    qsizetype from = 0;
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (;;) {
        // Parts are a few units long: a plain scan costs less than a search call per part.
        qsizetype to = from;
        while (to < size && units[to] != u'\\')
            ++to;
        const qsizetype at = to < size ? to : -1;
        if (total < kMaxBackslashParts)
            parts.part[total] = QStringView(text.data() + from, to - from);
        ++total;
        if (at < 0)
            break;
        from = at + 1;
    }
    if (total > kMaxBackslashParts)
        Sink(report).Add(line, QStringLiteral("text of %1 backslash-separated parts; only %2 are taken")
                                   .arg(total)
                                   .arg(kMaxBackslashParts));
    parts.count = int(std::min<qsizetype>(total, kMaxBackslashParts));
}
} // namespace

double ParseDbNumber(const QString& text, qsizetype from, qsizetype& end) { return ParseNumberIn(text, from, end); }

bool ReadDbTextDouble(CBinIStream& in, double& value, int& lineCounter)
{
    const QString line = ReadDbTextLine(in, lineCounter, true);
    if (line.isNull())
        return false;
    qsizetype end = 0;
    const double v = ParseDbNumber(line, 0, end);
    if (end > 0 && end == line.size()) {
        value = v;
        return true;
    }
    if (line.compare(QLatin1String("DBL_MIN"), Qt::CaseInsensitive) == 0) {
        value = DBL_MIN;
        return true;
    }
    if (line.compare(QLatin1String("DBL_MAX"), Qt::CaseInsensitive) == 0) {
        value = DBL_MAX;
        return true;
    }
    return false;
}

bool ReadDbTextInt(CBinIStream& in, int& value, int& lineCounter)
{
    const QString line = ReadDbTextLine(in, lineCounter, true);
    if (line.isNull())
        return false;
    if (line.compare(QLatin1String("INT_MIN"), Qt::CaseInsensitive) == 0) {
        value = INT_MIN;
        return true;
    }
    if (line.compare(QLatin1String("INT_MAX"), Qt::CaseInsensitive) == 0) {
        value = INT_MAX;
        return true;
    }
    QByteArray bytes = line.toLatin1();
    const char* b = bytes.constData();
    const char* e = b + bytes.size();
    if (b < e && *b == '+' && b + 1 < e && b[1] != '-')
        ++b;
    long long v = 0;
    const auto r = std::from_chars(b, e, v, 10);
    if (r.ec != std::errc() || r.ptr != e)
        return false;
    // 32 bits as a signed number or as a bit set; beyond that the value would be cut.
    if (v < INT_MIN || v > qint64(UINT_MAX))
        return false;
    value = int(quint32(quint64(v)));
    return true;
}

bool ParseInherited(const QString& line, QString& ID)
{
    if (line.size() == 1 || !line.contains(QLatin1String("Inherited")))
        return false;
    const qsizetype open = line.indexOf(u'(');
    const qsizetype close = line.indexOf(u')');
    ID = (open >= 0 && close > open) ? CutID(line.mid(open + 1, close - open - 1)) : QString();
    return true;
}

int ReadDbTextBlock(CBinIStream& in, int& lineCounter, QStringList& lines, int maximum)
{
    ReadDbTextLine(in, lineCounter, true); // the opening brace
    int n = 0;
    bool reported = false;
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            break;
        if (n >= maximum) {
            // Dropped up to the brace, so that the stream stays in step with the block.
            if (!reported)
                in.Report().Add(lineCounter, QStringLiteral("more than %1 lines in a block; the rest is dropped").arg(maximum));
            reported = true;
            continue;
        }
        lines.append(line);
        ++n;
    }
    return n;
}

QStringList SplitAtBackslash(const QString& text, int& count, CReadReport* report, int line)
{
    QStringList parts = text.split(u'\\');
    if (parts.size() > kMaxBackslashParts) {
        Sink(report).Add(line, QStringLiteral("text of %1 backslash-separated parts; only %2 are taken")
                                   .arg(parts.size())
                                   .arg(kMaxBackslashParts));
        parts = parts.mid(0, kMaxBackslashParts);
    }
    if (count == 0)
        count = int(parts.size());
    if (count > kMaxBackslashParts) {
        Sink(report).Add(line, QStringLiteral("%1 backslash-separated parts asked; only %2 are taken")
                                   .arg(count)
                                   .arg(kMaxBackslashParts));
        count = kMaxBackslashParts;
    }
    if (count < 0)
        count = 0;
    while (parts.size() < count)
        parts.append(QString());
    return parts.mid(0, count);
}

int ReadIDPtrArray(const CData* pObject, std::vector<IDPTR>& refs, const QString& text, CReadReport* report, int line)
{
    refs.clear();
    int count = 0;
    const QStringList parts = SplitAtBackslash(text, count, report, line);
    for (const QString& part : parts) {
        if (part.compare(QLatin1String("NO_ID"), Qt::CaseInsensitive) == 0)
            continue;
        IDPTR ref;
        ref.ID = CutID(part);
        ref.DB = pObject ? pObject->GetDB() : nullptr;
        ref.Resolve();
        refs.push_back(ref);
    }
    return count;
}

int ReadDoubleArray(std::vector<double>& values, const QString& text, CReadReport* report, int line)
{
    BackslashParts parts;
    CutAtBackslash(text, parts, report, line);
    std::vector<double> read;
    read.reserve(size_t(parts.count));
    for (int k = 0; k < parts.count; ++k) {
        const QStringView part = parts.part[k];
        qsizetype end = 0;
        const double v = ParseNumberIn(part, 0, end);
        // Blanks alone count as an empty part, which reads as 0.
        qsizetype rest = end;
        if (end == 0)
            while (rest < part.size() && part[rest].isSpace())
                ++rest;
        if (rest != part.size())
            return 0;
        read.push_back(v);
    }
    values = std::move(read);
    return parts.count;
}

int ParseBinaryString(const QString& text)
{
    quint32 v = 0;
    for (QChar c : text)
        v = (v << 1) | (c == u'1' ? 1u : 0u);
    return int(v);
}

QString& CollapseSpaces(QString& target, const QString& source, int capacity)
{
    if (&target == &source) {
        // Cleared first, a text collapsed into itself has nothing left to take.
        target.clear();
        return target;
    }
    const qsizetype limit = qMax(0, capacity - 1);
    const qsizetype size = source.size();
    // A text without a blank that fits (an ID, mostly) is its own result and is shared.
    if (size > 0 && size <= limit && !source.contains(u' ')) {
        target = source;
        return target;
    }
    const char16_t* s = reinterpret_cast<const char16_t*>(source.constData());
    QVarLengthArray<char16_t, 256> units(std::min(size, limit));
    qsizetype n = 0;
    qsizetype i = 0;
    while (i < size && s[i] == u' ')
        ++i;
    for (; i < size && n < limit; ++i) {
        if (s[i] == u' ' && n > 0 && units[n - 1] == u' ')
            continue;
        units[n++] = s[i];
    }
    // Nothing taken leaves the target null, as clearing it does.
    if (n == 0) {
        target.clear();
        return target;
    }
    if (units[n - 1] == u' ')
        --n;
    target = LineText(QStringView(units.data(), n));
    return target;
}

bool ParseNumbers(const QString& text, qint64 minParts, bool exact, std::vector<double>& values, CReadReport* report,
                  int line)
{
    BackslashParts parts;
    CutAtBackslash(text, parts, report, line);
    if (parts.count < minParts || (exact && parts.count != minParts))
        return false;
    std::vector<double> read;
    read.reserve(size_t(parts.count));
    for (int k = 0; k < parts.count; ++k) {
        qsizetype end = 0;
        const double v = ParseNumberIn(parts.part[k], 0, end);
        if (end == 0 || end != parts.part[k].size())
            return false;
        read.push_back(v);
    }
    values = std::move(read);
    return true;
}

int LeadingInt(QStringView text, qsizetype* end, bool* overflow)
{
    bool over = false;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype digits = i;
    qint64 v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > qint64(INT_MAX) + 1) {
            v = qint64(INT_MAX) + 1;
            over = true;
        }
    }
    if (negative)
        v = -v;
    if (v > INT_MAX) {
        v = INT_MAX;
        over = true;
    }
    if (end)
        *end = i == digits ? 0 : i;
    if (overflow)
        *overflow = over;
    return int(v);
}

double LeadingNumber(QStringView text)
{
    qsizetype end = 0;
    return ParseNumberIn(text, 0, end);
}

QString Unquote(const QString& text)
{
    // Cut once: a text without quotes is shared as it is.
    const qsizetype from = text.startsWith(u'"') ? 1 : 0;
    qsizetype to = text.size();
    if (to > from && text[to - 1] == u'"')
        --to;
    if (to == from)
        return QStringLiteral("");
    if (from == 0 && to == text.size())
        return text;
    return LineText(QStringView(text).mid(from, to - from));
}

QString KeyValue(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringLiteral("") : LineText(QStringView(line).mid(eq + 1));
}

namespace {
// The first position of what in text, as QString::indexOf gives it. Key lines are short, so a
// scan for the first unit with a compare of the rest beats the general search.
qsizetype IndexOfInLine(const QString& text, const QString& what)
{
    const qsizetype n = what.size();
    if (n == 0)
        return text.indexOf(what);
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* w = reinterpret_cast<const char16_t*>(what.constData());
    const char16_t first = w[0];
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i)
        if (t[i] == first && std::memcmp(t + i + 1, w + 1, size_t(n - 1) * sizeof(char16_t)) == 0)
            return i;
    return -1;
}
} // namespace

bool TakeClassName(QString& line, const QString& className, bool colonForm)
{
    const qsizetype at = IndexOfInLine(line, className);
    if (at < 0)
        return colonForm && line.size() >= 2 && line.at(0) == u':' && line.at(1) == u':';
    // Put together in one step where the removal would copy the line anyway.
    const qsizetype rest = at + className.size();
    const qsizetype n = line.size() - className.size();
    QString taken;
    if (n > 0) {
        QVarLengthArray<char16_t, 256> units(n);
        std::memcpy(units.data(), line.constData(), size_t(at) * sizeof(char16_t));
        std::memcpy(units.data() + at, line.constData() + rest, size_t(line.size() - rest) * sizeof(char16_t));
        taken = LineText(QStringView(units.data(), n));
    } else {
        taken = QStringLiteral("");
    }
    line = std::move(taken);
    return true;
}

double ReadNumberLine(CBinIStream& in, int& lineCounter) { return LeadingNumber(ReadDbTextLine(in, lineCounter, true)); }

int ReadIntLine(CBinIStream& in, int& lineCounter) { return LeadingInt(ReadDbTextLine(in, lineCounter, true)); }

QString ReadQuotedLine(CBinIStream& in, int& lineCounter) { return Unquote(ReadDbTextLine(in, lineCounter, true)); }

void SkipToClosingLine(CBinIStream& in, int& lineCounter)
{
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            return;
    }
}
