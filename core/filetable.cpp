#include "core/filetable.h"

#include "core/numformat.h"
#include "core/paths.h"
#include "core/readreport.h"
#include "core/tablesignature.h"

#include <QFile>
#include <QList>
#include <QStringView>

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <limits>

namespace {

// A number read the way the table's integers are: white space skipped, then decimal digits up
// to the first other character; no digit reads as 0. Capped far above every valid field so it
// cannot overflow.
qint64 LeadingInteger(QStringView s, bool allowSign = false)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    bool negative = false;
    if (allowSign && i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    constexpr qint64 kCap = qint64(1) << 40;
    qint64 value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min(kCap, value * 10 + (s[i].unicode() - u'0'));
    return negative ? -value : value;
}

// Field 8 as "%08X" reads it: white space skipped, at most eight hexadecimal digits; none is 0.
quint32 ReadCrc(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    quint32 value = 0;
    for (int n = 0; n < 8 && i < s.size() && HexDigit(s[i]) >= 0; ++n, ++i)
        value = (value << 4) | quint32(HexDigit(s[i]));
    return value;
}

// Field 9: exactly 64 hexadecimal digits, as 32 bytes; false for anything else.
bool ReadSha256(QStringView s, QByteArray& out)
{
    if (s.size() != 64)
        return false;
    QByteArray bytes(32, '\0');
    for (qsizetype i = 0; i < 32; ++i) {
        const int hi = HexDigit(s[2 * i]);
        const int lo = HexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = char((hi << 4) | lo);
    }
    out = bytes;
    return true;
}

// Where the comment of a line begins (its first "//"); the line's length when it has none.
qsizetype CommentStart(QStringView line)
{
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        if (line[i] == u'/' && line[i + 1] == u'/')
            return i;
    return line.size();
}

QStringView TrimEnd(QStringView s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// DD/MM/YYYY[-HH:MM:SS] in local time: day before the first '/', month up to the second, year
// the four characters after it; the time after a following '-', hour and minute before each ':',
// second the two characters after the second one. False for a date out of range or without '/'.
bool ReadDate(QStringView s, const QTimeZone& local, qint64& out)
{
    const qsizetype slash1 = s.indexOf(u'/');
    const qsizetype slash2 = slash1 < 0 ? -1 : s.indexOf(u'/', slash1 + 1);
    if (slash2 < 0)
        return false;
    const qint64 day = LeadingInteger(s.left(slash1));
    const qint64 month = LeadingInteger(s.sliced(slash1 + 1, slash2 - slash1 - 1));
    const qint64 year = LeadingInteger(s.sliced(slash2 + 1).left(4));
    qint64 hour = 0, minute = 0, second = 0;
    const qsizetype dash = s.indexOf(u'-', slash2 + 1);
    if (dash >= 0) {
        QStringView t = s.sliced(dash + 1);
        const qsizetype colon1 = t.indexOf(u':');
        hour = LeadingInteger(colon1 < 0 ? t : t.left(colon1));
        if (colon1 >= 0) {
            t = t.sliced(colon1 + 1);
            const qsizetype colon2 = t.indexOf(u':');
            minute = LeadingInteger(colon2 < 0 ? t : t.left(colon2));
            if (colon2 >= 0)
                second = LeadingInteger(t.sliced(colon2 + 1).left(2));
        }
    }
    if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23
        || minute > 59 || second > 59)
        return false;
    // A day past the month's end runs into the next month, as the C library's local time does;
    // the zone's own rule of that date decides summer time. The zone is read once per table
    // (the C library's local-time call reads the zone file again for every date).
    const QDate date = QDate(int(year), int(month), 1).addDays(day - 1);
    out = QDateTime(date, QTime(int(hour), int(minute), int(second)), local).toSecsSinceEpoch();
    return true;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// A file of at most limit bytes, read whole; false (bytes untouched) when it is missing,
// unreadable or longer. The size is looked at first and the read stops one byte past the limit,
// so a longer file is never held whole.
bool ReadCappedFile(const QString& path, qint64 limit, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    QByteArray read = file.read(limit + 1);
    if (read.size() > limit || file.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(read);
    return true;
}

// One record line (comment cut, not an ignored line) into a record; the message of the first
// broken rule, or null when the line is sound.
const char* ParseRecord(QStringView line, const QTimeZone& local, CFileTable::SRecord& r)
{
    // Up to nine fields, each without its trailing white space; text after the ninth is ignored.
    std::array<QStringView, 9> f;
    qsizetype count = 0;
    for (qsizetype from = 0; count < qsizetype(f.size());) {
        const qsizetype semicolon = line.indexOf(u';', from);
        f[count++] = TrimEnd(line.sliced(from, (semicolon < 0 ? line.size() : semicolon) - from));
        if (semicolon < 0)
            break;
        from = semicolon + 1;
    }
    if (f[0].isEmpty())
        return "the record has no file name";
    if (f[0].size() > CFileTable::kMaxText)
        return "the file name is longer than 511 characters";
    if (f[1].isEmpty())
        return "the record has no installation path";
    if (f[1].size() > CFileTable::kMaxText)
        return "the installation path is longer than 511 characters";
    if (count < 4)
        return "the version must be followed by ';'";
    r.szFileName = f[0].toString();
    r.szInstallPath = f[1].toString();
    r.dVersion = VersionToDouble(f[2]);
    if (!(r.dVersion > 0))
        return "the version is not a version above 0";
    if (count < 5)
        return "the size must be followed by ';'";
    const qint64 size = LeadingInteger(f[3]);
    if (size < 1 || size > std::numeric_limits<qint32>::max())
        return "the size is not a number of bytes from 1 to 2147483647";
    r.nSize = qint32(size);
    if (count < 6)
        return "the compatibility version must be followed by ';'";
    r.dCompatVersion = VersionToDouble(f[4]);
    if (!(r.dCompatVersion > 0))
        return "the compatibility version is not a version above 0";
    if (!ReadDate(f[5], local, r.tDate))
        return "the date is not a date DD/MM/YYYY-HH:MM:SS from 1970 to 2038";
    r.dMaxAppVersion = CFileTable::kNoVersionLimit;
    if (count > 6 && !f[6].isEmpty()) {
        r.dMaxAppVersion = VersionToDouble(f[6]);
        if (r.dMaxAppVersion < 0)
            return "the maximum program version is negative";
    }
    r.dwCRC = count > 7 ? ReadCrc(f[7]) : 0;
    r.abSha256.clear();
    if (count > 8 && !f[8].isEmpty() && !ReadSha256(f[8], r.abSha256))
        return "the SHA-256 is not 64 hexadecimal digits";
    return nullptr;
}

} // namespace

double VersionToDouble(QStringView text)
{
    // a*100 + b + c/100 + d/10000, summed on the 1/10000 grid and divided once, so that a text
    // gives the double nearest to its value.
    static constexpr double kGridWeights[] = {1000000, 10000, 100, 1};
    double grid = 0;
    int parts = 0;
    for (qsizetype from = 0; parts < 5;) {
        const qsizetype dot = text.indexOf(u'.', from);
        const QStringView part = text.sliced(from, (dot < 0 ? text.size() : dot) - from);
        if (parts < 4)
            grid += double(LeadingInteger(part, true)) * kGridWeights[parts];
        ++parts;
        if (dot < 0)
            break;
        from = dot + 1;
    }
    return text.isEmpty() || parts < 3 || parts > 4 ? 0 : grid / 10000;
}

int CompareVersions(double a, double b)
{
    // The rule's resolution is 1/10000; comparing on that grid keeps two readings of one text equal.
    const double ga = std::round(a * 10000);
    const double gb = std::round(b * 10000);
    return (ga > gb) - (ga < gb);
}

QString DoubleToVersion(double version, bool shortForm)
{
    if (!std::isfinite(version) || CompareVersions(version, CFileTable::kNoVersionLimit) == 0)
        return QStringLiteral("-");
    // A.BB.CC.DD from the value on the 1/10000 grid, each part written without its leading zero.
    double grid = std::round(std::abs(version) * 10000);
    const double d = std::fmod(grid, 100);
    grid = (grid - d) / 100;
    const double c = std::fmod(grid, 100);
    grid = (grid - c) / 100;
    const double b = std::fmod(grid, 100);
    const double a = (grid - b) / 100;
    QString text = (version < 0 ? QStringLiteral("-") : QString()) + QString::number(a, 'f', 0) + u'.'
                   + QString::number(int(b)) + u'.' + QString::number(int(c));
    if (!shortForm || d != 0)
        text += u'.' + QString::number(int(d));
    return text;
}

double CFileTable::ParseVersion(const QString& text) { return VersionToDouble(text); }

QString CFileTable::FormatVersion(double version, int form) { return DoubleToVersion(version, form == 1); }

bool CFileTable::ReadLine(QByteArrayView bytes, qsizetype& pos, QString& line)
{
    // Two characters past the limit are kept: room for the CR of the line end, and one more so
    // that the caller sees a longer line as too long. The characters go straight into the
    // line's buffer, which keeps its capacity from one line to the next.
    constexpr qsizetype kKept = kMaxLine + 2;
    line.resize(kKept);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    qsizetype n = 0;
    bool lastWasCr = false;
    const qsizetype start = pos;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    while (pos + 2 <= bytes.size()) {
        const char16_t c = char16_t(p[pos] | (p[pos + 1] << 8));
        pos += 2;
        if (c == 0 || (c == u'\n' && lastWasCr)) {
            if (c != 0)
                --n;
            line.truncate(std::min(n, kMaxLine + 1));
            return true;
        }
        if (c == u'\t' || (c == 0xFEFF && pos == start + 2))
            continue;
        lastWasCr = c == u'\r';
        if (n < kKept)
            out[n++] = c;
    }
    line.clear();
    return false;
}

bool CFileTable::Load(const QString& path, CReadReport* report)
{
    if (!QFile::exists(path))
        return false;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) {
        CReadLog log(path);
        (report ? *report : log).Add(0, QStringLiteral("the table file cannot be read"), EReadSeverity::Error);
        return false;
    }
    return LoadData(bytes, path, report);
}

bool CFileTable::LoadSigned(const QString& path, const QByteArray& publicKey, const QString& kind,
                            const QString& market, CReadReport* report)
{
    CReadLog log(path);
    CReadReport& sink = report ? *report : log;
    QByteArray bytes, signature;
    // Both are capped before they are read, so that an oversized file is never held whole.
    if (!ReadCappedFile(path, kMaxTableFileSize, bytes)) {
        if (QFile::exists(path))
            sink.Add(0, QStringLiteral("the table file is unreadable or longer than %1 bytes; the table is refused")
                            .arg(kMaxTableFileSize),
                     EReadSeverity::Error);
        return false;
    }
    if (!ReadCappedFile(TableSignaturePath(path), kTableSignatureSize, signature)
        || !VerifyTableSignature(bytes, signature, publicKey)) {
        sink.Add(0, QStringLiteral("the table's signature is missing or does not verify; the table is refused"),
                 EReadSeverity::Error);
        return false;
    }
    STableHeader header;
    if (!ReadTableHeader(bytes, header)) {
        sink.Add(1, QStringLiteral("the table has no header of kind, market and serial; the table is refused"),
                 EReadSeverity::Error);
        return false;
    }
    if (header.strKind.compare(kind, Qt::CaseInsensitive) != 0
        || header.strMarket.compare(market, Qt::CaseInsensitive) != 0) {
        sink.Add(1, QStringLiteral("the table is a %1 of the market %2, not a %3 of %4; the table is refused")
                        .arg(header.strKind, header.strMarket, kind, market),
                 EReadSeverity::Error);
        return false;
    }
    if (!LoadData(bytes, path, report))
        return false;
    m_Header = header;
    return true;
}

bool CFileTable::LoadData(QByteArrayView bytes, const QString& source, CReadReport* report)
{
    CReadLog log(source);
    CReadReport& sink = report ? *report : log;
    const auto refuse = [&sink](int line, const char* message) {
        sink.Add(line, QLatin1String(message) + QLatin1String("; the table is refused"), EReadSeverity::Error);
        return false;
    };
    Clear();
    const QTimeZone local = QTimeZone::systemTimeZone();
    qsizetype pos = 0;
    QString line;
    for (int lineNumber = 1; ReadLine(bytes, pos, line); ++lineNumber) {
        if (line.size() > kMaxLine)
            return refuse(lineNumber, "the line is longer than 1023 characters");
        line.truncate(CommentStart(line));
        if (line.isEmpty() || !line.contains(u';') || line.front() == u';')
            continue;
        SRecord record;
        if (const char* broken = ParseRecord(line, local, record))
            return refuse(lineNumber, broken);
        Append(std::move(record));
    }
    return true;
}

void CFileTable::Append(SRecord record)
{
    m_Records.push_back(std::move(record));
    if (m_bIndexValid) {
        const QString key = m_Records.back().szInstallPath.toCaseFolded();
        if (!m_Index.contains(key))
            m_Index.insert(key, std::prev(m_Records.cend()));
    }
}

void CFileTable::AddRecord(const SRecord& record)
{
    SRecord copy = record;
    copy.szFileName.truncate(kMaxText);
    copy.szInstallPath.truncate(kMaxText);
    Append(std::move(copy));
}

void CFileTable::AddRecord(const QString& fileName, const QString& installPath, double version, qint32 size,
                           double compatVersion, double maxAppVersion, qint64 date, quint32 crc)
{
    AddRecord({fileName, installPath, version, size, compatVersion, maxAppVersion, date, crc, {}});
}

void CFileTable::Clear()
{
    m_Header = STableHeader();
    m_Records.clear();
    m_Cursor = m_Records.cend();
    m_CurrentNode = m_Records.cend();
    m_Current = SRecord();
    m_Index.clear();
    m_bIndexValid = false;
}

void CFileTable::MakeCurrent(Iterator it)
{
    m_Current = *it;
    m_CurrentNode = it;
    m_Cursor = std::next(it);
}

bool CFileTable::GetFirst()
{
    if (m_Records.empty())
        return true;
    MakeCurrent(m_Records.cbegin());
    return false;
}

bool CFileTable::GetNext()
{
    if (m_Cursor == m_Records.cend())
        return true;
    MakeCurrent(m_Cursor);
    return false;
}

bool CFileTable::GetAt(POSITION position)
{
    if (position) {
        // Positions are checked against the list, so a stale one cannot reach freed memory.
        for (auto it = m_Records.cbegin(); it != m_Records.cend(); ++it) {
            if (&*it == position) {
                MakeCurrent(it);
                return false;
            }
        }
    }
    m_Cursor = m_Records.cend();
    return true;
}

bool CFileTable::Find(const QString& text)
{
    if (m_Records.empty())
        return false;
    const QString wanted = text.toLower();
    for (auto it = m_Records.cbegin(); it != m_Records.cend(); ++it) {
        if (it->szInstallPath.toLower().contains(wanted)) {
            MakeCurrent(it);
            return true;
        }
    }
    return false;
}

CFileTable::Iterator CFileTable::FindNode(const QString& installPath) const
{
    if (!m_bIndexValid) {
        m_Index.clear();
        m_Index.reserve(qsizetype(m_Records.size()));
        for (auto it = m_Records.cbegin(); it != m_Records.cend(); ++it) {
            const QString key = it->szInstallPath.toCaseFolded();
            if (!m_Index.contains(key))
                m_Index.insert(key, it);
        }
        m_bIndexValid = true;
    }
    const auto found = m_Index.constFind(installPath.toCaseFolded());
    return found == m_Index.cend() ? m_Records.cend() : *found;
}

bool CFileTable::FindByName(const QString& installPath)
{
    const Iterator it = FindNode(installPath);
    if (it == m_Records.cend())
        return false;
    m_Current = *it;
    m_CurrentNode = it;
    return true;
}

bool CFileTable::SetCurrent(const SRecord& record)
{
    if (m_CurrentNode == m_Records.cend())
        return false;
    SRecord copy = record;
    copy.szFileName.truncate(kMaxText);
    copy.szInstallPath.truncate(kMaxText);
    // An empty erase turns the kept const iterator into a mutable one without moving anything.
    const auto node = m_Records.erase(m_CurrentNode, m_CurrentNode);
    if (node->szInstallPath.compare(copy.szInstallPath, Qt::CaseInsensitive) != 0) {
        m_bIndexValid = false;
        m_Index.clear();
    }
    *node = copy;
    m_Current = std::move(copy);
    return true;
}

CFileTable::POSITION CFileTable::GetHeadPosition() const
{
    return m_Records.empty() ? nullptr : &m_Records.front();
}

CFileTable::POSITION CFileTable::GetCursor() const
{
    return m_Cursor == m_Records.cend() ? nullptr : &*m_Cursor;
}

bool CFileTable::CollectNewer(const CFileTable& installed, CFileTable& result, double programVersion) const
{
    for (const SRecord& s : m_Records) {
        const Iterator found = installed.FindNode(s.szInstallPath);
        if (found != installed.m_Records.cend()) {
            const SRecord& i = *found;
            if (CompareVersions(s.dCompatVersion, i.dCompatVersion) > 0)
                return false;
            if (CompareVersions(s.dVersion, i.dVersion) > 0 || s.dwCRC != i.dwCRC)
                result.AddRecord(s);
        } else if (CompareVersions(programVersion, s.dMaxAppVersion) < 0) {
            result.AddRecord(s);
        }
    }
    return true;
}

QByteArray InstalledProgramSha256(const QString& installFolder, const QString& market, const QString& installPath)
{
    const QByteArray key = ReadTablePublicKey(installFolder);
    const QString path = FindPathNoCase(installFolder, QStringLiteral("hft-qor.txt"));
    CFileTable table;
    if (key.isEmpty() || !QFile::exists(path) || !table.LoadSigned(path, key, QStringLiteral("sft-qor.txt"), market)
        || !table.FindByName(installPath))
        return {};
    return table.GetCurrent().abSha256;
}

QString FileTableLine(const CFileTable::SRecord& record)
{
    const auto version = [](double v) {
        return CompareVersions(v, CFileTable::kNoVersionLimit) == 0 ? QStringLiteral("99.99.99") : DoubleToVersion(v, false);
    };
    const QString date = QDateTime::fromSecsSinceEpoch(record.tDate, QTimeZone::systemTimeZone())
                             .toString(QStringLiteral("dd/MM/yyyy-HH:mm:ss"));
    QString line = record.szFileName + u';' + record.szInstallPath + u';' + version(record.dVersion) + u';'
                   + QString::number(record.nSize) + u';' + version(record.dCompatVersion) + u';' + date + u';'
                   + version(record.dMaxAppVersion) + u';'
                   + QStringLiteral("%1").arg(record.dwCRC, 8, 16, QChar(u'0')).toUpper();
    if (!record.abSha256.isEmpty())
        line += u';' + QString::fromLatin1(record.abSha256.toHex()).toUpper();
    return line + QStringLiteral("\r\n");
}

QString PackageTableFirstLine(const QString& package, const QString& version)
{
    return QStringLiteral("// Generated by %1 when the package is built: the files of %2 %3\r\n")
        .arg(QLatin1String(kPackageTableGenerator), package, version);
}

bool IsPackageTable(QByteArrayView tableBytes)
{
    qsizetype pos = 0;
    QString line;
    return CFileTable::ReadLine(tableBytes, pos, line)
           && line.startsWith(QStringLiteral("// Generated by %1 ").arg(QLatin1String(kPackageTableGenerator)));
}

bool IsPackageTableFile(const QString& path)
{
    QFile file(path);
    // The first line is short: what a line may hold is enough to tell.
    return file.open(QIODevice::ReadOnly) && IsPackageTable(file.read(2 * (CFileTable::kMaxLine + 2)));
}
