/*
 * Scans UTF-16 little-endian XML files from start tag to start tag, without building a tree, and
 * fills text tables from them. LoadEntries takes a key, the English text and an optional
 * translation from an entry, decodes the chosen text and hands both to the calling table.
 * CTextTablesLoad does this on another thread into tables of its own; Publish waits for it and
 * moves them into the process-wide ones.
 */
#include "core/xmltab.h"

#include "core/paths.h"

#include <QFile>
#include <QSysInfo>
#include <QtGlobal>
#include <cstring>
#include <future>
#include <limits>

// ---------------------------------------------------------------------------------------------
// CSimpleXmlReader

qint64 CSimpleXmlReader::Load(const QString& path)
{
    // The lone terminator puts a reader whose file cannot be opened at its end instead of outside
    // the buffer.
    m_Data.assign(1, 0);
    m_Pos = 0;
    QFile f(GetInstallPath(path));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    f.close();
    const qsizetype units = bytes.size() / 2;
    m_Data.resize(size_t(units) + 1);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(m_Data.data(), bytes.constData(), size_t(units) * 2);
    } else {
        for (qsizetype i = 0; i < units; ++i)
            m_Data[size_t(i)] = char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8));
    }
    // SkipUntil has no length check; this zero is what stops it.
    m_Data[size_t(units)] = 0;
    return bytes.size();
}

// Leaves the position on stop or on the terminator. A cut text is still passed over whole, so the
// next read starts after it.
QString CSimpleXmlReader::ReadUntil(char16_t stop)
{
    const size_t start = m_Pos;
    SkipUntil(stop);
    size_t n = m_Pos - start;
    if (n > size_t(kMaxText)) {
        qWarning("XML text of %zu characters cut to %d", n, kMaxText);
        n = kMaxText;
    }
    return QString(reinterpret_cast<const QChar*>(m_Data.data() + start), qsizetype(n));
}

void CSimpleXmlReader::SkipUntil(char16_t stop)
{
    while (m_Data[m_Pos] != 0 && m_Data[m_Pos] != stop)
        ++m_Pos;
}

// Attributes are part of the result, so only a bare tag equals its name. The view points into
// m_Data and lasts until that is refilled. Empty brackets give an empty view too, so callers also
// ask AtEnd.
QStringView CSimpleXmlReader::NextTagView()
{
    for (;;) {
        // The text before a tag is not wanted here: passed over without a copy.
        SkipUntil(u'<');
        if (AtEnd())
            return QStringView();
        ++m_Pos;
        if (m_Data[m_Pos] == u'/')
            continue; // a closing tag
        const size_t start = m_Pos;
        SkipUntil(u'>');
        size_t n = m_Pos - start;
        if (n > size_t(kMaxText)) {
            qWarning("XML text of %zu characters cut to %d", n, kMaxText);
            n = kMaxText;
        }
        const QStringView tag(m_Data.data() + start, qsizetype(n));
        if (!AtEnd())
            ++m_Pos;
        return tag;
    }
}

QString CSimpleXmlReader::NextTag() { return NextTagView().toString(); }

// An empty string means the end of the data, an empty element or an empty name; nullopt means stop
// was met. The stop tag is consumed by then, and the next search continues behind it.
std::optional<QString> CSimpleXmlReader::FindTag(const QString& name, const QString& stop)
{
    if (name.isEmpty())
        return QString();
    for (;;) {
        const QStringView tag = NextTagView();
        if (tag.isEmpty() && AtEnd())
            return QString();
        if (tag == name)
            return ReadUntil(u'<');
        if (!stop.isEmpty() && tag == stop)
            return std::nullopt;
    }
}

// With the ampersand at 0, the entity amp ends the scan at its semicolon, 4, and Decode goes on at
// 5. Numeric and unknown entities become a blank.
QChar CSimpleXmlReader::DecodeEntity(const QString& text, qsizetype& pos)
{
    qsizetype j = pos + 1;
    while (j - (pos + 1) < 5 && j < text.size() && text[j] != u';')
        ++j;
    const bool terminated = j < text.size() && text[j] == u';';
    const QStringView name = QStringView(text).mid(pos + 1, j - (pos + 1));
    pos = j;
    if (terminated) {
        if (name == u"amp")
            return u'&';
        if (name == u"lt")
            return u'<';
        if (name == u"gt")
            return u'>';
        if (name == u"quot")
            return u'"';
        if (name == u"apos")
            return u'\'';
    }
    return u' ';
}

// Moves pos onto the letter of a known escape; Decode steps past it. An unknown one keeps its
// backslash, so C:\dir stays as it is.
QChar CSimpleXmlReader::DecodeEscape(const QString& text, qsizetype& pos)
{
    if (text[pos] == u'\\' && pos + 1 < text.size()) {
        switch (text[pos + 1].unicode()) {
        case 'n': ++pos; return u'\n';
        case 'r': ++pos; return u'\r';
        case 't': ++pos; return u'\t';
        default: break;
        }
    }
    return text[pos];
}

// Output is not scanned again, so a decoded ampersand never starts another entity.
QString CSimpleXmlReader::Decode(const QString& text)
{
    // Most texts hold neither an entity nor an escape: they are their own decoding.
    if (!text.contains(u'&') && !text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < text.size();) {
        // The plain run up to the next entity or escape goes over whole.
        qsizetype run = i;
        while (run < text.size() && text[run] != u'&' && text[run] != u'\\')
            ++run;
        out.append(view.sliced(i, run - i));
        if ((i = run) >= text.size())
            break;
        if (text[i] == u'&') {
            out.append(DecodeEntity(text, i));
            if (i < text.size())
                ++i; // the character that ended the entity
        } else {
            out.append(DecodeEscape(text, i));
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Tables

namespace {
// Every entry: the key element, "en", then the translations; see the tables' Load.
template <typename Insert>
int LoadEntries(const QString& path, const QString& keyTag, const QString& language, Insert insert)
{
    CSimpleXmlReader reader;
    // -1 stands for a missing or empty file; otherwise the count includes entries whose key the
    // table already had.
    if (reader.Load(path) == 0)
        return -1;
    const bool english = language == QLatin1String("en");
    if (reader.NextTag().isEmpty() && reader.AtEnd())
        return 0;
    const QString en = QStringLiteral("en");
    const QString entry = QStringLiteral("string");
    int count = 0;
    for (;;) {
        // Ends at the end of the data, but also at the first empty key, whatever follows.
        const std::optional<QString> key = reader.FindTag(keyTag);
        if (!key || key->isEmpty())
            break;
        QString text;
        // A search that meets the next entry's start tag has passed the end of this entry:
        // the entry has nothing more to find, and the next one must not lose its elements.
        const std::optional<QString> e = reader.FindTag(en, entry);
        if (e)
            text = CSimpleXmlReader::Decode(*e);
        // Keeps stored texts non-empty, so a null string from a lookup means an absent key.
        if (text.isEmpty())
            text = QStringLiteral(" ");
        // Without e the next entry's start tag is already consumed, and this search would take
        // that entry's translation. A missing or empty translation leaves the English text.
        if (!english && e) {
            const std::optional<QString> t = reader.FindTag(language, entry);
            if (t && !t->isEmpty())
                text = CSimpleXmlReader::Decode(*t);
        }
        insert(*key, text);
        ++count;
    }
    reader.Close();
    return count;
}

// Leading blanks and a sign, then digits up to the first other character; no digits give 0.
qint32 ReadDecimalKey(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    qint64 v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + (s[i].unicode() - '0');
        // The cap, 2147483648, keeps long input from overflowing v yet leaves -2147483648
        // reachable; 99999999999 ends as 2147483647.
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            v = qint64(std::numeric_limits<qint32>::max()) + 1;
    }
    if (negative)
        v = -v;
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), v, qint64(std::numeric_limits<qint32>::max())));
}
} // namespace

// Keys are compared as numbers: 007 and 7 are one entry, and keys without digits share 0.
int CXmlRcTab::Load(const QString& path, const QString& language)
{
    m_Texts.clear();
    m_Cursor = m_Texts.end();
    const int n = LoadEntries(path, QStringLiteral("IDnr"), language, [this](const QString& key, const QString& text) {
        m_Texts.try_emplace(ReadDecimalKey(key), text); // the first text of a key stays
    });
    m_Cursor = m_Texts.end();
    return n;
}

// The cursor points into its own map, so it cannot be copied; a walk under way here ends.
CXmlRcTab& CXmlRcTab::operator=(const CXmlRcTab& other)
{
    if (this != &other) {
        m_Texts = other.m_Texts;
        m_Cursor = m_Texts.end();
    }
    return *this;
}

CXmlRcTab& CXmlRcTab::operator=(CXmlRcTab&& other) noexcept
{
    if (this != &other) {
        m_Texts = std::move(other.m_Texts);
        m_Cursor = m_Texts.end();
        other.m_Texts.clear();
        other.m_Cursor = other.m_Texts.end();
    }
    return *this;
}

QString CXmlRcTab::GetText(int id) const
{
    const auto it = m_Texts.find(id);
    return it == m_Texts.end() ? QString() : it->second;
}

QString CXmlRcTab::GetTextAt(int position) const
{
    if (position < 0 || position >= int(m_Texts.size()))
        return QString();
    return std::next(m_Texts.begin(), position)->second;
}

int CXmlRcTab::GetIdAt(int position) const
{
    if (position < 0 || position >= int(m_Texts.size()))
        return -1;
    return std::next(m_Texts.begin(), position)->first;
}

// Starts the walk that GetNextText continues until a null string. The table has one cursor, so two
// walks at once disturb each other.
QString CXmlRcTab::GetFirstText()
{
    m_Cursor = m_Texts.begin();
    return GetNextText();
}

QString CXmlRcTab::GetNextText()
{
    if (m_Cursor == m_Texts.end())
        return QString();
    return (m_Cursor++)->second;
}

int CXmlIdsTab::Load(const QString& path, const QString& language)
{
    m_Texts.clear();
    return LoadEntries(path, QStringLiteral("IDS"), language, [this](const QString& key, const QString& text) {
        m_Texts.try_emplace(key, text);
    });
}

// The prefix is case-sensitive and needs at least one character after it.
QString CXmlIdsTab::GetText(const QString& key) const
{
    if (m_Texts.empty() || key.size() < 5 || !key.startsWith(QLatin1String("IDS_")))
        return QString();
    const auto it = m_Texts.find(key);
    return it == m_Texts.end() ? QString() : it->second;
}

bool CXmlIdsTab::GetText(QString* pKey) const
{
    if (!pKey)
        return false;
    const QString text = GetText(*pKey);
    if (text.isNull())
        return false;
    *pKey = text;
    return true;
}

CXmlRcTab& GetRcTab()
{
    static CXmlRcTab s;
    return s;
}

CXmlRcTab& GetTipsTab()
{
    static CXmlRcTab s;
    return s;
}

CXmlIdsTab& GetIdsTab()
{
    static CXmlIdsTab s;
    return s;
}

CTextTablesLoad::CTextTablesLoad(QString ids, QString rc, QString tips, const QString& language)
    : m_IdsPath(std::move(ids)), m_RcPath(std::move(rc)), m_TipsPath(std::move(tips)), m_Language(language)
{
    // Started in the body, once the members exist, because Read uses them through this; the object
    // must stay in place until the work ends.
    m_Work = std::async(std::launch::async, [this] { Read(); });
}

// The task uses the members, so it must end before they are destroyed.
CTextTablesLoad::~CTextTablesLoad()
{
    if (m_Work.valid())
        m_Work.wait();
}

void CTextTablesLoad::Read()
{
    if (!m_IdsPath.isEmpty())
        m_Ids.Load(m_IdsPath, m_Language);
    if (!m_RcPath.isEmpty())
        m_Rc.Load(m_RcPath, m_Language);
    if (!m_TipsPath.isEmpty())
        m_Tips.Load(m_TipsPath, m_Language);
}

// Works once: get makes the future invalid, so a later call returns at once. It also rethrows what
// the task threw, before a process-wide table changes.
void CTextTablesLoad::Publish(const QString& language)
{
    if (!m_Work.valid())
        return;
    m_Work.get();
    // For another language the files are read again on the calling thread; each Load clears its
    // table first.
    if (language != m_Language) {
        m_Language = language;
        Read();
    }
    // A table without a path keeps its process-wide content; a file that could not be read puts an
    // empty table there.
    if (!m_IdsPath.isEmpty())
        GetIdsTab() = std::move(m_Ids);
    if (!m_RcPath.isEmpty())
        GetRcTab() = std::move(m_Rc);
    if (!m_TipsPath.isEmpty())
        GetTipsTab() = std::move(m_Tips);
}

// Appends undecoded texts to what codes already holds. The first empty code element ends the list,
// and a missing file changes nothing.
void ReadLanguageCodes(const QString& path, QStringList& codes)
{
    CSimpleXmlReader reader;
    if (reader.Load(path) == 0)
        return;
    const QString code = QStringLiteral("code");
    for (;;) {
        const std::optional<QString> c = reader.FindTag(code);
        if (!c || c->isEmpty())
            break;
        codes.append(*c);
    }
}
