#include "core/numformat.h"
#include "core/numformat_digits.h"

#include "core/appservices.h"
#include "core/units.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// Digit counts beyond what a double carries only pad with zeros; the bound keeps the text short.
constexpr int kMaxDigits = 340;

int Clamp(int v) { return std::clamp(v, 0, kMaxDigits); }

// trunc(log10(v) + 1) for a finite v > 0. Where v lies clearly between two powers of ten, log10(v)
// lies clearly between two integers and the table tells the result; near a power (or outside
// the table) the library's log10 decides, its rounding included.
int TruncLog10PlusOne(double v)
{
    static constexpr double kPowers[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2,
                                         1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10};
    constexpr int kFirst = -6;
    constexpr double kNear = 1e-9; // far above log10's error, relative
    constexpr int n = int(std::size(kPowers));
    if (v >= kPowers[0] && v < kPowers[n - 1]) {
        int j = 0;
        while (kPowers[j + 1] <= v)
            ++j;
        if (v > kPowers[j] * (1 + kNear) && v < kPowers[j + 1] * (1 - kNear)) {
            // log10(v) + 1 lies strictly inside (j + 1, j + 2) counted from kFirst: trunc
            // rounds a positive value down and a negative one up.
            const int low = j + kFirst + 1;
            return low >= 0 ? low : low + 1;
        }
    }
    return int(std::trunc(std::log10(v) + 1.0));
}

// A number's text is made in a character buffer and turned into the result once: the result
// is shared with the cell it was written to, so each new text takes one allocation at most.
constexpr size_t kBufferSize = 512;

// printf's "%.*f" (fixed) or "%.*e" for a finite x into buf, its length returned, written by
// std::to_chars, which gives the same characters as printf in the C locale without its parsing
// and locking; non-finite values and a text too long for the buffer go through snprintf (cut to
// the buffer).
qsizetype PrintDouble(char* buf, double x, int digits, bool fixed)
{
    if (std::isfinite(x)) {
        const auto [end, ec] = std::to_chars(buf, buf + kBufferSize - 1, x,
                                             fixed ? std::chars_format::fixed : std::chars_format::scientific, digits);
        if (ec == std::errc())
            return qsizetype(end - buf);
    }
    const int n = std::snprintf(buf, kBufferSize, fixed ? "%.*f" : "%.*e", digits, x);
    return std::clamp<qsizetype>(n, 0, qsizetype(kBufferSize) - 1);
}

qsizetype Find(const char* buf, qsizetype n, char c)
{
    const void* at = std::memchr(buf, c, size_t(n));
    return at ? qsizetype(static_cast<const char*>(at) - buf) : -1;
}

// Drops the characters [from, to) of the n in buf; the new length.
qsizetype Cut(char* buf, qsizetype n, qsizetype from, qsizetype to)
{
    std::memmove(buf + from, buf + to, size_t(n - to));
    return n - (to - from);
}

// Leading zeros of the exponent, one digit kept.
qsizetype RemoveExponentZeros(char* buf, qsizetype n)
{
    const qsizetype e = Find(buf, n, 'e');
    if (e < 0)
        return n;
    qsizetype p = e + 1;
    if (p < n && (buf[p] == '+' || buf[p] == '-'))
        ++p;
    qsizetype q = p;
    while (q + 1 < n && buf[q] == '0')
        ++q;
    return Cut(buf, n, p, q);
}

// Trailing zeros of the mantissa, and its point when nothing follows it.
qsizetype RemoveMantissaZeros(char* buf, qsizetype n)
{
    const qsizetype e = Find(buf, n, 'e');
    if (e < 0)
        return n;
    qsizetype p = e;
    while (p > 0 && buf[p - 1] == '0')
        --p;
    if (p > 0 && buf[p - 1] == '.')
        --p;
    return Cut(buf, n, p, e);
}

// The result refilled from the n characters of buf (all below 256), in place while nothing
// shares its buffer.
void Assign(QString& s, const char* buf, qsizetype n)
{
    if (s.isDetached() && s.capacity() >= n) {
        s.resize(n);
        QChar* d = s.data();
        for (qsizetype i = 0; i < n; ++i)
            d[i] = QChar(char16_t(uchar(buf[i])));
    } else {
        s = QString::fromLatin1(buf, n);
    }
}

QString RemoveSpaces(const QString& text)
{
    QString s = text;
    s.remove(u' ');
    return s;
}

// White space as the classic locale knows it.
bool IsClassicSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Where a stream extraction starts: past the leading white space (the size when it is all space).
qsizetype FirstAfterClassicSpace(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsClassicSpace(text[i].unicode()))
        ++i;
    return i;
}

// The C locale for strtod, whatever locale the program has set.
locale_t ClassicLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

const char* IconvName(unsigned int codePage, char* buf, size_t size)
{
    switch (codePage) {
    case 0: // the system's ANSI, OEM and thread code pages: UTF-8 on this platform
    case 1:
    case 3:
    case 65001:
        return "UTF-8";
    case 65000:
        return "UTF-7";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 12000:
        return "UTF-32LE";
    case 12001:
        return "UTF-32BE";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28599)
        std::snprintf(buf, size, "ISO-8859-%u", codePage - 28590);
    else
        std::snprintf(buf, size, "CP%u", codePage);
    return buf;
}

class CIconv {
public:
    CIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~CIconv()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    bool Ok() const { return m_cd != iconv_t(-1); }

    // Converts all of in; where the input cannot be converted, the replacement is written and
    // the unit of skip() bytes is passed over.
    template <typename Skip>
    QByteArray Run(const QByteArray& in, const QByteArray& replacement, Skip skip)
    {
        QByteArray out;
        out.resize(std::max<qsizetype>(16, in.size() * 2));
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = size_t(in.size());
        size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = size_t(out.size()) - used;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = size_t(out.size()) - dstLeft;
            if (r != size_t(-1))
                continue;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut off at the end).
            const size_t n = std::min(srcLeft, skip(src, srcLeft));
            src += n;
            srcLeft -= n;
            out.resize(qsizetype(used));
            out.append(replacement);
            used = size_t(out.size());
            out.resize(std::max<qsizetype>(out.size() * 2, 16));
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Shift sequences of stateful code pages.
        for (;;) {
            char* dst = out.data() + used;
            size_t dstLeft = size_t(out.size()) - used;
            const size_t r = iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
            used = size_t(out.size()) - dstLeft;
            if (r == size_t(-1) && errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            break;
        }
        out.resize(qsizetype(used));
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

QChar GetUserDecimalSeparator()
{
    // The separator is made as a new text at each asking: it is asked again only when the
    // default locale is another one (every cell of a sheet's numbers passes here).
    thread_local QLocale known = QLocale::c();
    thread_local QChar separator = u'.';
    const QLocale now;
    if (now != known) {
        const QString dp = now.decimalPoint();
        separator = dp.isEmpty() ? QChar(u'.') : dp.at(0);
        known = now;
    }
    return separator;
}

int ShownIntegerDigits(double v, int significantDigits)
{
    // 10^y as exp(y * ln 10), y = k - N, an integer from 7 - kMaxDigits to 8 here: the same
    // products and exponentials, made once. The 0.49 term lets a value whose last shown digit
    // carries into the next power of ten count one more integer digit.
    constexpr int kLeast = -8 - kMaxDigits, kMost = 12;
    static const auto exps = [] {
        std::array<double, kMost - kLeast + 1> t{};
        for (int y = kLeast; y <= kMost; ++y)
            t[size_t(y - kLeast)] = std::exp(double(y) * 2.30258509299);
        return t;
    }();
    const int k = TruncLog10PlusOne(v);
    const int y = k - significantDigits;
    const double step = y >= kLeast && y <= kMost ? exps[size_t(y - kLeast)] : std::exp(double(y) * 2.30258509299);
    return TruncLog10PlusOne(v + 0.49 * step);
}

namespace {

// The texts of the numbers formatted lately: a sheet writes the same values (a length, a
// setting, a zero) down thousands of rows, and a repeated one is handed out as a shared copy
// instead of being printed again. The separator is part of the key: it follows the locale.
class CFormattedMemo {
public:
    const QString* Find(double x, int digits, int decimals, bool trim, char16_t separator) const
    {
        const Entry& e = m_Entries[Slot(x, digits, decimals)];
        return e.Used && e.Bits == std::bit_cast<quint64>(x) && e.Digits == digits && e.Decimals == decimals
                && e.Trim == trim && e.Separator == separator
            ? &e.Text
            : nullptr;
    }
    void Keep(double x, int digits, int decimals, bool trim, char16_t separator, const QString& text)
    {
        m_Entries[Slot(x, digits, decimals)] =
            Entry{std::bit_cast<quint64>(x), digits, decimals, trim, separator, true, text};
    }

private:
    struct Entry {
        quint64 Bits = 0;
        int Digits = 0, Decimals = 0;
        bool Trim = false;
        char16_t Separator = 0;
        bool Used = false;
        QString Text;
    };
    static size_t Slot(double x, int digits, int decimals)
    {
        quint64 h = std::bit_cast<quint64>(x) * 0x9E3779B97F4A7C15ull ^ quint64(digits * 31 + decimals);
        h ^= h >> 29;
        return size_t(h * 0xBF58476D1CE4E5B9ull >> 54) % kSlots;
    }
    static constexpr size_t kSlots = 1024;
    std::array<Entry, kSlots> m_Entries;
};

} // namespace

const QString& FormatDouble(double x, int significantDigits, int minDecimals, bool removeTrailingZeros)
{
    static QString result;
    const int N = Clamp(significantDigits);
    const int M = Clamp(minDecimals);
    thread_local CFormattedMemo memo;
    const char16_t userSeparator = GetUserDecimalSeparator().unicode();
    if (const QString* known = memo.Find(x, N, M, removeTrailingZeros, userSeparator)) {
        result = *known;
        return result;
    }
    const double ax = std::fabs(x);
    char buf[kBufferSize];
    qsizetype n = 0;

    if (x != 0.0 && (ax >= 1e6 || ax < 1e-4 || !std::isfinite(x))) {
        n = PrintDouble(buf, x, N, false);
        n = RemoveExponentZeros(buf, n);
        if (removeTrailingZeros)
            n = RemoveMantissaZeros(buf, n);
    } else {
        int e = 0;
        if (x != 0.0) {
            e = ShownIntegerDigits(ax, N);
        }
        const int total = std::max({N, M + e, 1});
        const int decimals = std::clamp(total - e, 0, kMaxDigits + 10);
        n = PrintDouble(buf, x, decimals, true);
        if (removeTrailingZeros && Find(buf, n, '.') >= 0) {
            while (n > 0 && buf[n - 1] == '0')
                --n;
            if (n > 0 && buf[n - 1] == '.')
                --n;
        }
    }
    qsizetype dot = n - 1;
    while (dot >= 0 && buf[dot] != '.')
        --dot;
    const QChar separator = dot >= 0 ? QChar(userSeparator) : QChar(u'.');
    const bool narrow = separator.unicode() < 256;
    if (dot >= 0 && narrow)
        buf[dot] = char(separator.unicode());
    Assign(result, buf, n);
    if (dot >= 0 && !narrow)
        result[dot] = separator;
    memo.Keep(x, N, M, removeTrailingZeros, userSeparator, result);
    return result;
}

const QString& FormatPhysValue(int quantity, double value, bool withUnit, int significantDigits, int minDecimals,
                               bool removeTrailingZeros, int unitIndex)
{
    static QString result;
    const CUnitDatabase& db = CreateUnitDB();
    const double v = ConvertSIToUser(quantity, value);
    const UnitDesc& defaults = unitIndex < 0 ? db.GetDefaultUnit(quantity) : db.GetUnit(quantity, unitIndex);
    int N = significantDigits >= 0 ? significantDigits : defaults.GetSignificantDigits();
    int M = minDecimals >= 0 ? minDecimals : defaults.GetMinDecimals();
    if (v == 0.0) {
        N = std::min(N, 1);
        M = std::min(M, 1);
    }
    // Shared with the number's own text until either changes: one copy of its digits fewer.
    result = FormatDouble(v, N, M, removeTrailingZeros);
    if (withUnit) {
        result += u' ';
        result += db.GetDefaultUnitName(quantity);
    }
    return result;
}

const QString& FormatPhysValueShort(int quantity, double value, int unitIndex)
{
    return FormatPhysValue(quantity, value, false, -1, -1, true, unitIndex);
}

bool ReadWholeDouble(QStringView text, double& value)
{
    // The stream's floating-point extraction: white space skipped, then the longest run of
    // [+-] digits [. digits] [e|E [+-] digits], the exponent only once a digit has been seen.
    // The run is converted by strtod in the C locale; a run strtod does not take whole gives 0,
    // an overflow the largest double of its sign, and either fails.
    const qsizetype n = text.size();
    qsizetype i = FirstAfterClassicSpace(text);
    if (i == n)
        return false;
    const qsizetype start = i;
    if (text[i] == u'+' || text[i] == u'-')
        ++i;
    bool digit = false, point = false, exponent = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point && !exponent) {
            point = true;
        } else if ((c == u'e' || c == u'E') && !exponent && digit) {
            exponent = true;
            if (i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-'))
                ++i;
        } else {
            break;
        }
    }
    // The run is ASCII by construction; a short one is converted from the stack.
    const qsizetype len = i - start;
    char small[64];
    std::string large;
    char* run = small;
    if (len >= qsizetype(sizeof small)) {
        large.resize(size_t(len));
        run = large.data();
    }
    for (qsizetype k = 0; k < len; ++k)
        run[k] = char(text[start + k].unicode());
    run[len] = '\0';
    char* end = nullptr;
    const double v = strtod_l(run, &end, ClassicLocale());
    if (end == run || *end != '\0') {
        value = 0.0;
        return false;
    }
    if (std::isinf(v)) {
        value = v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
        return false;
    }
    value = v;
    return i == n;
}

bool ReadWholeInt(QStringView text, int& value)
{
    // The stream's decimal integer extraction: white space skipped, [+-] then digits; none
    // gives 0, a number outside 32 bits the limit of its sign, and either fails.
    const qsizetype n = text.size();
    qsizetype i = FirstAfterClassicSpace(text);
    if (i == n)
        return false;
    const bool negative = text[i] == u'-';
    if (negative || text[i] == u'+')
        ++i;
    constexpr qint64 kCap = qint64(1) << 40; // beyond every 32-bit value, so the sum cannot overflow
    qint64 v = 0;
    const qsizetype first = i;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min(v * 10 + (text[i].unicode() - u'0'), kCap);
    if (i == first) {
        value = 0;
        return false;
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        value = v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        return false;
    }
    value = int(v);
    return i == n;
}

int ParseDouble(const QString& text, double& out)
{
    QString s = RemoveSpaces(text);
    s.replace(u',', u'.');
    out = 0.0;
    if (s.isEmpty())
        return PARSE_EMPTY;
    if (!ReadWholeDouble(s, out))
        return PARSE_INVALID;
    const double a = std::fabs(out);
    if (out != 0.0 && (a <= 1e-100 || a >= 1e100))
        return PARSE_INVALID;
    return PARSE_VALID;
}

int ReadDoubleText(const QString& text, double& out) { return ParseDouble(text, out); }

int ReadPhysValue(const QString& text, int quantity, double& out)
{
    const int r = ParseDouble(text, out);
    if (r == PARSE_VALID)
        out = ConvertUserToSI(quantity, out);
    return r;
}

int ReadPhysValueText(const QString& text, int quantity, double& out) { return ReadPhysValue(text, quantity, out); }

int ParseLong(const QString& text, qint32& out)
{
    const QString s = RemoveSpaces(text);
    if (s.isEmpty()) {
        out = 0;
        return PARSE_EMPTY;
    }
    int v = 0;
    const bool ok = ReadWholeInt(s, v);
    out = v;
    return ok ? PARSE_VALID : PARSE_INVALID;
}

int ReadLongText(const QString& text, qint32& out) { return ParseLong(text, out); }

void FormatString1(QString& out, const QString& pattern, const QString& t1)
{
    QString s = pattern;
    s.replace(QStringLiteral("%1"), t1);
    out = s;
}

void FormatString2(QString& out, const QString& pattern, const QString& t1, const QString& t2)
{
    QString s = pattern;
    s.replace(QStringLiteral("%1"), t1);
    s.replace(QStringLiteral("%2"), t2);
    out = s;
}

void FormatString3(QString& out, const QString& pattern, const QString& t1, const QString& t2, const QString& t3)
{
    QString s = pattern;
    s.replace(QStringLiteral("%1"), t1);
    s.replace(QStringLiteral("%2"), t2);
    s.replace(QStringLiteral("%3"), t3);
    out = s;
}

void FormatStringById1(QString& out, int stringId, const QString& t1)
{
    FormatString1(out, AppServices().LoadLocalizedString(stringId), t1);
}

void FormatStringById2(QString& out, int stringId, const QString& t1, const QString& t2)
{
    FormatString2(out, AppServices().LoadLocalizedString(stringId), t1, t2);
}

void FormatStringById3(QString& out, int stringId, const QString& t1, const QString& t2, const QString& t3)
{
    FormatString3(out, AppServices().LoadLocalizedString(stringId), t1, t2, t3);
}

std::optional<QString> MultiByteToWideAlloc(unsigned int codePage, const QByteArray& bytes)
{
    if (bytes.isNull())
        return std::nullopt;
    char name[32];
    CIconv cv("UTF-16LE", IconvName(codePage, name, sizeof name));
    if (!cv.Ok())
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    // An undecodable byte becomes U+FFFD, as the platform's conversion does.
    static const QByteArray replacement("\xFD\xFF", 2);
    const QByteArray utf16 = cv.Run(bytes, replacement, [](const char*, size_t) { return size_t(1); });
    QString text(utf16.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(utf16[2 * i]) | (quint8(utf16[2 * i + 1]) << 8)));
    return text;
}

std::optional<QByteArray> WideToMultiByteAlloc(unsigned int codePage, const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    char name[32];
    CIconv cv(IconvName(codePage, name, sizeof name), "UTF-16LE");
    if (!cv.Ok())
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray("");
    QByteArray utf16(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        utf16[2 * i] = char(text[i].unicode() & 0xFF);
        utf16[2 * i + 1] = char(text[i].unicode() >> 8);
    }
    // A character the code page lacks becomes "?", as the platform's conversion does; a
    // surrogate pair counts as one character.
    const auto skip = [](const char* p, size_t left) -> size_t {
        if (left >= 4) {
            const unsigned hi = quint8(p[0]) | (quint8(p[1]) << 8);
            const unsigned lo = quint8(p[2]) | (quint8(p[3]) << 8);
            if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000)
                return 4;
        }
        return 2;
    };
    return cv.Run(utf16, QByteArray("?"), skip);
}

int CompareText(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

QString ByteToHex(quint8 byte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const QChar d[2] = {QChar(kDigits[byte >> 4]), QChar(kDigits[byte & 0xF])};
    return QString(d, 2);
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool HexToByte(QStringView text, quint8& out)
{
    if (text.size() < 2)
        return false;
    const int hi = HexDigit(text[0]);
    const int lo = HexDigit(text[1]);
    if (hi < 0 || lo < 0)
        return false;
    out = quint8(hi * 16 + lo);
    return true;
}

QString GetKvsLabel()
{
    const CUnitDatabase* db = GetUnitDB();
    if (!db)
        return QString();
    return AppServices().LoadLocalizedString(db->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0 ? 21713 : 21680);
}

QString GetNumberPunctuation()
{
    return u'-' + QLocale().decimalPoint().left(3) + u'-';
}
