/*
 * Finds the descriptive text of an article in a zip archive of text entries and returns it as
 * plain text. SetPath only remembers the archive; the first query opens it and lists its entries,
 * and later queries share that list until Close or a new path. A query looks first, if allowed,
 * for a row in the archive's index.csv that names the entries to join, and otherwise for an entry
 * whose own name carries the article's digits. Either way an entry is read whole, decoded,
 * stripped of RTF and trimmed. Entries are addressed by their position in the archive, which the
 * name lists must mirror.
 */
#include "selprod/tender/tender.h"

#include "core/appservices.h"
#include "core/csvreader.h"
#include "platform/zipapi.h"

#include <QFile>

namespace {

// Windows' name buffers held at most this many characters per part.
constexpr qsizetype kMaxNamePart = 260;

bool IsTrailingBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The base name (no folder, no extension) and the extension (with its dot) of an entry name;
// '/' and '\' both separate folders.
void SplitEntryName(const QString& name, QString& base, QString& extension)
{
    // lastIndexOf gives -1 when a separator is missing, so mid(0) then keeps the whole name.
    // Example: "a/b\12.34.rtf" splits into base "12.34" and extension ".rtf", as only the last dot
    // counts.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString file = name.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    base = (dot < 0 ? file : file.left(dot)).left(kMaxNamePart);
    extension = (dot < 0 ? QString() : file.mid(dot)).left(kMaxNamePart);
}

// UTF-16 LE units from byte `from` on (an odd last byte dropped), up to the first NUL when
// stopAtNul. Written straight into the result: entries are decoded once per query.
QString Utf16LeText(const QByteArray& bytes, qsizetype from, bool stopAtNul)
{
    QString text(std::max<qsizetype>((bytes.size() - from) / 2, 0), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const char* in = bytes.constData();
    qsizetype n = 0;
    for (qsizetype i = from; i + 1 < bytes.size(); i += 2) {
        // Low byte first. The quint8 casts matter where char is signed: without them a byte such
        // as 0xE4 would turn negative and set the high bits of the unit too.
        const char16_t unit = char16_t(quint8(in[i]) | (quint8(in[i + 1]) << 8));
        if (unit == 0 && stopAtNul)
            break;
        out[n++] = unit;
    }
    text.truncate(n);
    return text;
}

// The index entry is UTF-16 LE whether it carries the mark or not.
QString DecodeIndexEntry(const QByteArray& bytes)
{
    return Utf16LeText(bytes, bytes.startsWith("\xFF\xFE") ? 2 : 0, false);
}

} // namespace

// Article numbers, entry names and index rows are all compared in this form, so "12-345.6" and "12
// 3456" both become "123456". Leading zeros stay significant.
QString TenderDigitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

// Without the UTF-16 mark each byte becomes the character of the same code, and the text ends at
// the first NUL.
QString DecodeTenderEntry(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16LeText(bytes, 2, true);
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.constData(), end < 0 ? bytes.size() : end);
}

// Only the end is trimmed; a text made of nothing but blanks comes back unchanged.
QString TrimTenderText(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && IsTrailingBlank(text[n - 1]))
        --n;
    return n == 0 ? text : text.left(n);
}

// Four flags, all false at the start: started (a visible character was kept), in braces (braces
// do not nest: the first '}' ends the skipping), in control word (until a blank or line end), ANSI
// seen. Before "\ansi" a backslash-apostrophe is an ordinary control word; after it, \'hh gives
// the character of code hh even inside braces. A cut-off or non-hexadecimal escape gives nothing.
QString RtfToPlainText(const QString& rtf)
{
    // The output never outgrows the input (an escape of four characters gives one).
    QString out(rtf.size(), Qt::Uninitialized);
    QChar* put = out.data();
    qsizetype kept = 0;
    bool started = false, inBraces = false, inControl = false, ansiSeen = false;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        // A blank ends a control word and is itself kept once text has started, while blanks
        // before the first visible character are dropped.
        if (c == u' ' || c == u'\r' || c == u'\n') {
            inControl = false;
            if (started && !inBraces)
                put[kept++] = c;
        } else if (c == u'{' || c == u'}') {
            // Since any '}' ends the skipping, "{\rtf1\ansi{\fonttbl x}Hello}" gives "Hello": the
            // inner '}' switches output on although the outer group is still open.
            inBraces = c == u'{';
            inControl = false;
        } else if (c == u'\\') {
            inControl = true;
            if (!ansiSeen) {
                if (QStringView(rtf).mid(i + 1, 4) != QLatin1String("ansi"))
                    continue;
                ansiSeen = true;
            }
            if (i + 1 < n && rtf[i + 1] == u'\'') {
                const int hi = i + 2 < n ? HexValue(rtf[i + 2]) : -1;
                const int lo = i + 3 < n ? HexValue(rtf[i + 3]) : -1;
                // Example: \'e4 gives 14 * 16 + 4 = 228, the letter ä.
                if (hi >= 0 && lo >= 0)
                    put[kept++] = QChar(char16_t(hi * 16 + lo));
                // Skips the apostrophe and both digits, the loop's ++i then moving past the
                // escape; the minimum keeps i inside a text that ends in mid-escape.
                i = std::min(i + 3, n - 1);
                inControl = false;
            }
        } else {
            if (!inControl && !inBraces) {
                put[kept++] = c;
                started = true;
            }
        }
    }
    out.truncate(kept);
    return out;
}

// ---- CTender ---------------------------------------------------------------------------------

CTender::~CTender()
{
    Close();
}

// Keeps the path, so a later query can open the archive again. The lists must go together with the
// archive because their positions mean nothing for another one. Calling it twice is harmless.
void CTender::Close()
{
    if (m_pArchive)
        m_pZip->discard(m_pArchive);
    m_pArchive = nullptr;
    m_iIndexEntry = -1;
    m_EntryNames.clear();
    m_FullNames.clear();
    m_FirstOfName.clear();
}

void CTender::SetPath(const QString& path)
{
    Close();
    m_Path = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

bool CTender::Open()
{
    if (m_pArchive)
        return true;
    if (!m_Path)
        return false;
    if (LoadEntryNames())
        return true;
    // Forgetting the path after a failure keeps every later query from trying the same file again;
    // only SetPath gives it another chance.
    m_Path.reset();
    return false;
}

bool CTender::LoadEntryNames()
{
    Close();
    if (!m_Path)
        return false;
    // Without the library no archive opens: the tender has no texts, as with an unreadable file.
    m_pZip = platform::ZipApi();
    if (!m_pZip)
        return false;
    int error = 0;
    m_pArchive = m_pZip->open(QFile::encodeName(*m_Path).constData(), ZIP_RDONLY, &error);
    if (!m_pArchive)
        return false;
    const zip_int64_t count = m_pZip->get_num_entries(m_pArchive, 0);
    // Positions are kept as int, hence the limit.
    for (zip_int64_t i = 0; i < count && i < INT_MAX; ++i) {
        const char* raw = m_pZip->get_name(m_pArchive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        QString base, extension;
        SplitEntryName(name, base, extension);
        // The first index.csv in any folder wins, whatever its letter case.
        if (m_iIndexEntry < 0 && base.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0
            && extension.compare(QLatin1String(".csv"), Qt::CaseInsensitive) == 0)
            m_iIndexEntry = int(i);
        // Both lists get one element per entry, even for an unreadable name, so that a list
        // position is always the entry's position in the archive.
        m_FullNames.append(name);
        if (!m_FirstOfName.contains(name))
            m_FirstOfName.insert(name, int(i));
        m_EntryNames.append(TenderDigitsOf(base));
    }
    return true;
}

// The first entry with equal digits wins, whatever its folder or extension. Empty digits are
// refused because entries without digits in their name, such as index.csv, are listed with an
// empty string and would match.
int CTender::FindArticle(const QString& articleNumber)
{
    const QString digits = TenderDigitsOf(articleNumber);
    if (digits.isEmpty() || !Open())
        return -1;
    return int(m_EntryNames.indexOf(digits));
}

int CTender::GetTenderText(const QString& articleNumber, QString& text, bool indexAllowed)
{
    text.clear();
    if (!Open())
        return -1;
    if (indexAllowed && m_iIndexEntry >= 0) {
        const int fromIndex = GetTextFromIndex(articleNumber, text);
        // A result of -1 means no usable index row, and the search goes on by entry name. Any
        // other value is a count taken from the row, not an archive position.
        if (fromIndex != -1)
            return fromIndex;
        text.clear();
    }
    const int entry = FindArticle(articleNumber);
    if (entry < 0 || !ReadPlainText(entry, text))
        return -1;
    return entry;
}

int CTender::GetTextFromIndex(const QString& articleNumber, QString& text)
{
    const QString digits = TenderDigitsOf(articleNumber);
    if (digits.isEmpty() || !Open() || m_iIndexEntry < 0)
        return -1;
    QByteArray bytes;
    if (!ReadEntry(m_iIndexEntry, bytes))
        return -1;
    CsvParser* parser = CsvParserCreate(DecodeIndexEntry(bytes), QStringLiteral(";"));
    int result = -1;
    while (CsvRow* row = CsvParserNextRow(parser)) {
        const QStringList& fields = CsvRowGetFields(row);
        const bool match = !fields.isEmpty() && TenderDigitsOf(fields[0]) == digits;
        if (match) {
            // Remembers the texts of this row, so an entry named several times is unpacked and
            // converted once.
            QHash<QString, QString> read;
            for (qsizetype f = 1; f < fields.size() && text.size() < kMaxTenderTextChars; ++f) {
                auto known = read.constFind(fields[f]);
                if (known == read.constEnd()) {
                    QString part;
                    ReadEntryByName(fields[f], part);
                    known = read.insert(fields[f], part);
                }
                // The part is cut to the room left, but the line end may still overshoot: with 10
                // characters left, a long part adds 10 plus 2, which the truncate below removes. A
                // name without an entry adds just a line end.
                text += known.value().left(kMaxTenderTextChars - text.size()) + QStringLiteral("\r\n");
            }
            text.truncate(kMaxTenderTextChars);
            // The number of named entries less one: "123;a.rtf;b.rtf" has three fields and gives
            // 1, while a row with the article alone gives -1, the same as no row.
            result = int(fields.size()) - 2;
        }
        // The row is freed before the loop may stop, so the matching one is released too; match
        // was worked out earlier and needs no row data.
        CsvRowFree(row);
        if (match)
            break;
    }
    CsvParserFree(parser);
    text = TrimTenderText(text);
    return result;
}

bool CTender::ReadEntry(int entry, QByteArray& bytes)
{
    bytes.clear();
    if (!m_pArchive || entry < 0)
        return false;
    zip_stat_t st;
    m_pZip->stat_init(&st);
    // The size must be known and within the limit before a buffer of that size is allocated.
    if (m_pZip->stat_index(m_pArchive, zip_uint64_t(entry), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(kMaxTenderEntryBytes))
        return false;
    zip_file_t* file = m_pZip->fopen_index(m_pArchive, zip_uint64_t(entry), 0);
    if (!file)
        return false;
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_uint64_t got = 0;
    // A read may deliver less than asked for, so it is repeated until the stated size is reached;
    // zero or a negative result ends it.
    while (got < st.size) {
        const zip_int64_t r = m_pZip->fread(file, data.data() + got, st.size - got);
        if (r <= 0)
            break;
        got += zip_uint64_t(r);
    }
    m_pZip->fclose(file);
    // An incomplete entry counts as unreadable, and bytes stays empty instead of holding a part.
    if (got != st.size)
        return false;
    bytes = std::move(data);
    return true;
}

bool CTender::ReadPlainText(int entry, QString& text)
{
    QByteArray bytes;
    if (!ReadEntry(entry, bytes))
        return false;
    text = TrimTenderText(RtfToPlainText(DecodeTenderEntry(bytes)));
    return true;
}

void CTender::ReadEntryByName(const QString& entryName, QString& text)
{
    text.clear();
    // The name must match exactly, with folder, extension and letter case; of duplicate names the
    // first entry is taken.
    const int entry = m_FirstOfName.value(entryName, -1);
    if (entry >= 0 && !ReadPlainText(entry, text))
        text.clear();
}

bool CTender::IsTenderTextUsed()
{
    return AppServices().IsTenderTextUsed();
}
