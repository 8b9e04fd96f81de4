#include "platform/settings.h"

#include "platform/namedlock.h"
#include "platform/useraccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace settings {
namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QStringList SplitPath(const QString& path)
{
    QStringList parts;
    QString part;
    for (const QChar c : path) {
        if (c == u'\\' || c == u'/') {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part.append(c);
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts;
}

bool HasPrefix(const QStringList& parts, const QStringList& prefix)
{
    if (parts.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (!SameName(parts[i], prefix[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The file's text form: "[Software/Norvellia/ALPHA/Tarvello/Files]" then "name=value" lines.
// Backslash escapes keep any text intact: \\ \n \r \t \0, \s for a blank at either end, \uXXXX
// (four hexadecimal digits, one UTF-16 unit) for any other white space at either end and for a
// leading U+FEFF, and a backslash before any other character stands for that character ('=',
// '/', ']', ';', ...). The reader trims white space around lines, names and values and drops a
// byte-order mark at the file's start: the writer leaves none of these bare.

// What the reader trims at either end of a name or value (QStringView::trimmed's test).
bool IsTrimmed(QChar c) { return c.isSpace(); }

QString Escape(const QString& text, QStringView special)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atEnd = i == 0 || i == text.size() - 1;
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == QChar(0))
            out += QLatin1String("\\0");
        else if (c == u' ' && atEnd)
            out += QLatin1String("\\s");
        else if ((atEnd && IsTrimmed(c)) || (i == 0 && c == QChar(0xFEFF)))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else if (special.contains(c) || (i == 0 && (c == u';' || c == u'#' || c == u'[')))
            out += u'\\', out += c;
        else
            out += c;
    }
    return out;
}

// The code unit of "\uXXXX" at text[at] (the 'u'); nullopt unless four hexadecimal digits follow.
std::optional<QChar> UnicodeEscape(QStringView text, qsizetype at)
{
    if (text[at] != u'u' || at + 4 >= text.size())
        return std::nullopt;
    char16_t unit = 0;
    for (const QChar c : text.mid(at + 1, 4)) {
        const char16_t u = c.unicode();
        const int digit = u >= u'0' && u <= u'9' ? u - u'0'
                        : u >= u'a' && u <= u'f' ? u - u'a' + 10
                        : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        unit = char16_t(unit * 16 + digit);
    }
    return QChar(unit);
}

QChar Unescaped(QChar c)
{
    switch (c.unicode()) {
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    case '0': return QChar(0);
    case 's': return u' ';
    default: return c;
    }
}

// Splits at the unescaped stop characters and decodes the pieces; *end is set to the
// position of the first unescaped character of endChars (-1 when none).
QStringList Decode(QStringView text, QStringView stops, QStringView endChars, qsizetype* end)
{
    QStringList pieces(1);
    if (end)
        *end = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            if (const std::optional<QChar> unit = UnicodeEscape(text, i + 1)) {
                pieces.last() += *unit;
                i += 5;
            } else {
                pieces.last() += Unescaped(text[++i]);
            }
        } else if (endChars.contains(c)) {
            if (end)
                *end = i;
            break;
        } else if (stops.contains(c)) {
            pieces.append(QString());
        } else {
            pieces.last() += c;
        }
    }
    return pieces;
}

struct Value {
    QString name;
    QString data;
};

struct Group {
    QStringList parts; // empty: the values before the first group
    QList<Value> values;

    Value* Find(const QString& name)
    {
        for (Value& v : values) {
            if (SameName(v.name, name))
                return &v;
        }
        return nullptr;
    }
};

// What tells that another program has rewritten the file: a save renames a new file over it.
struct FileStamp {
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0, sec = 0, nsec = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    struct stat st {};
    FileStamp s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.sec = qint64(st.st_mtim.tv_sec);
    s.nsec = qint64(st.st_mtim.tv_nsec);
    return s;
}

class CIniFile;

// Takes the lock file of a profile, waiting a while for another writer. Only a writer holding
// it keeps others out: a file left by one that was killed is taken at once, and what the lock
// file says needs no flush to the disk (the profile's own write is the durable one).
bool TakeLock(platform::CNamedLock& lock)
{
    constexpr int kWaitMs = 2000;
    return lock.Lock(kWaitMs);
}

// What a change did to the content: nothing, something, or nothing because it was refused (a
// value written into a key that does not exist).
enum class Outcome { Unchanged, Changed, Refused };
// A change to the content; it is kept until saved, and made again on the content another
// program saved in between, so it must hold what it needs (no references to the caller's locals).
using Change = std::function<Outcome(CIniFile&)>;

// True while a batch is open: changes wait for its end.
bool BatchOpen();

class CIniFile {
public:
    explicit CIniFile(QString path) : m_Path(std::move(path)) {}

    const QString& Path() const { return m_Path; }

    // Reads the file again when another writer changed it since it was last read or written;
    // the changes still to be saved are made again on what it read.
    void Refresh()
    {
        const platform::CUserFileAccess access(m_Path);
        const FileStamp now = StampOf(m_Path);
        if (m_bLoaded && now == m_Stamp)
            return;
        m_bLoaded = true;
        m_Stamp = now;
        m_Groups.clear();
        QFile f(m_Path);
        if (now.exists && f.open(QIODevice::ReadOnly)) {
            QString text = QString::fromUtf8(f.readAll());
            // An editor's byte-order mark; the writer never leaves one bare.
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            Parse(text);
        }
        for (const Change& change : m_Pending)
            change(*this);
    }

    Group* Find(const QStringList& parts)
    {
        for (Group& g : m_Groups) {
            if (g.parts.size() == parts.size() && HasPrefix(g.parts, parts))
                return &g;
        }
        return nullptr;
    }

    Group& Ensure(const QStringList& parts)
    {
        if (Group* g = Find(parts))
            return *g;
        m_Groups.append(Group{parts, {}});
        return m_Groups.last();
    }

    bool Exists(const QStringList& parts) const
    {
        if (parts.isEmpty())
            return true;
        for (const Group& g : m_Groups) {
            if (HasPrefix(g.parts, parts))
                return true;
        }
        return false;
    }

    QStringList SubKeys(const QStringList& parts) const
    {
        QStringList names;
        for (const Group& g : m_Groups) {
            if (g.parts.size() <= parts.size() || !HasPrefix(g.parts, parts))
                continue;
            const QString& child = g.parts[parts.size()];
            if (!names.contains(child, Qt::CaseInsensitive))
                names.append(child);
        }
        return names;
    }

    // Copies of the key's group and of every group below it, in stored order.
    QList<Group> Tree(const QStringList& parts) const
    {
        QList<Group> out;
        for (const Group& g : m_Groups) {
            if (!parts.isEmpty() && HasPrefix(g.parts, parts))
                out.append(g);
        }
        return out;
    }

    // Drops the key's group and every group below it; true when one went.
    bool RemoveTree(const QStringList& parts)
    {
        return m_Groups.removeIf([&](const Group& g) { return HasPrefix(g.parts, parts); }) > 0;
    }

    // Makes the change on the freshest content. Outside a batch it is saved at once, under the
    // lock file; inside one it waits for Save. False when it was refused, or when the lock or
    // the save failed (the change then stays pending, and the next save tries again).
    bool Modify(Change change)
    {
        Refresh();
        const Outcome outcome = change(*this);
        if (outcome == Outcome::Refused)
            return false;
        if (outcome == Outcome::Changed)
            m_Pending.push_back(std::move(change));
        return BatchOpen() || Save();
    }

    // Saves the pending changes: under the lock file, made again on the content another program
    // may have saved since, written through a temporary file renamed over the file. True when
    // nothing was pending or the save worked.
    bool Save()
    {
        if (m_Pending.empty())
            return true;
        const platform::CUserFileAccess access(m_Path); // outlives the lock below
        QDir().mkpath(QFileInfo(m_Path).absolutePath());
        const QString lockPath = m_Path + QStringLiteral(".lock");
        platform::CNamedLock lock(lockPath);
        if (!TakeLock(lock))
            return m_bLastSave = false;
        Refresh();
        m_bLastSave = WriteFile();
        if (m_bLastSave)
            m_Pending.clear();
        return m_bLastSave;
    }

    bool LastSaveOk() const { return m_bLastSave; }

private:
    void Parse(const QString& text)
    {
        Group* current = &Ensure({});
        for (QStringView line : QStringView(text).split(u'\n')) {
            line = line.trimmed();
            if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
                continue;
            if (line.front() == u'[') {
                qsizetype end = -1;
                QStringList parts = Decode(line.mid(1), u"/", u"]", &end);
                if (end < 0)
                    continue; // a damaged header: its values join the group before
                parts.removeAll(QString());
                current = &Ensure(parts);
                continue;
            }
            qsizetype eq = -1;
            Decode(line, u"", u"=", &eq);
            if (eq < 0)
                continue; // not a value line
            const QString key = Decode(line.left(eq).trimmed(), u"", u"", nullptr).first();
            const QString data = Decode(line.mid(eq + 1).trimmed(), u"", u"", nullptr).first();
            if (key.isEmpty())
                continue;
            if (Value* v = current->Find(key))
                v->data = data;
            else
                current->values.append(Value{key, data});
        }
    }

    bool WriteFile()
    {
        QString text;
        for (const Group& g : m_Groups) {
            if (g.parts.isEmpty() && g.values.isEmpty())
                continue;
            if (!g.parts.isEmpty()) {
                QStringList escaped;
                for (const QString& p : g.parts)
                    escaped.append(Escape(p, u"/]"));
                text += u'[' + escaped.join(u'/') + QStringLiteral("]\n");
            }
            for (const Value& v : g.values)
                text += Escape(v.name, u"=") + u'=' + Escape(v.data, u"") + u'\n';
            text += u'\n';
        }
        QSaveFile f(m_Path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(text.toUtf8());
        if (!f.commit())
            return false;
        m_Stamp = StampOf(m_Path);
        return true;
    }

    QString m_Path;
    QList<Group> m_Groups;
    FileStamp m_Stamp;
    bool m_bLoaded = false;
    bool m_bLastSave = true;
    // Made since the last save, in order.
    std::vector<Change> m_Pending;
};

// ---------------------------------------------------------------------------------------------
// Process state: the registry file and where the profile lives.

enum class Binding { Top, Key, File };

struct State {
    QMutex mutex;
    QString path;
    std::unique_ptr<CIniFile> main;
    Binding binding = Binding::Top;
    QStringList profileKey;
    std::unique_ptr<CIniFile> profileFile;
    int batches = 0; // open batches
};

State& S()
{
    static State s;
    return s;
}

bool BatchOpen() { return S().batches > 0; }

// Saves what the files hold pending; true when every save worked.
bool SavePending()
{
    State& s = S();
    bool ok = true;
    if (s.main)
        ok = s.main->Save() && ok;
    if (s.profileFile)
        ok = s.profileFile->Save() && ok;
    return ok;
}

CIniFile& Main()
{
    State& s = S();
    if (!s.main) {
        if (s.path.isEmpty()) {
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            s.path = QDir(dir).filePath(QStringLiteral("Tarvello/Tarvello.ini"));
        }
        s.main = std::make_unique<CIniFile>(s.path);
    }
    s.main->Refresh();
    return *s.main;
}

CIniFile& ProfileFile()
{
    State& s = S();
    if (s.binding == Binding::File && s.profileFile) {
        s.profileFile->Refresh();
        return *s.profileFile;
    }
    return Main();
}

QStringList ProfileParts(const QString& section)
{
    State& s = S();
    QStringList parts = s.binding == Binding::Key ? s.profileKey : QStringList();
    parts += SplitPath(section);
    return parts;
}

std::optional<QString> Read(CIniFile& file, const QStringList& parts, const QString& name)
{
    Group* g = file.Find(parts);
    if (!g)
        return std::nullopt;
    const Value* v = g->Find(name);
    return v ? std::optional<QString>(v->data) : std::nullopt;
}

// Writes a value; a missing key is created only when allowed.
bool Write(CIniFile& file, const QStringList& parts, const QString& name, const QString& data, bool createKey)
{
    if (name.isEmpty())
        return false;
    return file.Modify([parts, name, data, createKey](CIniFile& f) {
        if (!createKey && !f.Exists(parts))
            return Outcome::Refused;
        Group& g = f.Ensure(parts);
        if (Value* v = g.Find(name)) {
            if (v->data == data)
                return Outcome::Unchanged;
            v->data = data;
        } else {
            g.values.append(Value{name, data});
        }
        return Outcome::Changed;
    });
}

bool Remove(CIniFile& file, const QStringList& parts, const QString& name)
{
    return file.Modify([parts, name](CIniFile& f) {
        Group* g = f.Find(parts);
        if (!g)
            return Outcome::Unchanged;
        const bool removed = g->values.removeIf([&](const Value& v) { return SameName(v.name, name); }) > 0;
        return removed ? Outcome::Changed : Outcome::Unchanged;
    });
}

// The file and the key's parts in it for a store's key path.
std::pair<CIniFile*, QStringList> Locate(Store store, const QString& keyPath)
{
    if (store == Store::Profile)
        return {&ProfileFile(), ProfileParts(keyPath)};
    return {&Main(), SplitPath(keyPath)};
}

// Hexadecimal text back to bytes; nullopt unless an even run of hexadecimal digits.
std::optional<QByteArray> FromHex(const std::optional<QString>& text)
{
    if (!text || text->size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : *text) {
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return std::nullopt;
    }
    return QByteArray::fromHex(text->toLatin1());
}

QString ToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

} // namespace

bool KeyExists(Store store, const QString& keyPath)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    return file->Exists(parts);
}

bool CreateKey(Store store, const QString& keyPath)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    return file->Modify([parts = parts](CIniFile& f) {
        if (f.Exists(parts))
            return Outcome::Unchanged;
        f.Ensure(parts);
        return Outcome::Changed;
    });
}

std::optional<QString> ReadKeyValue(Store store, const QString& keyPath, const QString& name)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    return Read(*file, parts, name);
}

bool WriteKeyValue(Store store, const QString& keyPath, const QString& name, const QString& value)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    return Write(*file, parts, name, value, false);
}

QStringList KeyValueNames(Store store, const QString& keyPath)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    QStringList names;
    if (Group* g = file->Find(parts)) {
        for (const Value& v : g->values)
            names.append(v.name);
    }
    return names;
}

QStringList KeySubKeys(Store store, const QString& keyPath)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    return file->SubKeys(parts);
}

std::optional<QByteArray> ReadKeyBinary(Store store, const QString& keyPath, const QString& name)
{
    return FromHex(ReadKeyValue(store, keyPath, name));
}

bool WriteKeyBinary(Store store, const QString& keyPath, const QString& name, const QByteArray& value)
{
    return WriteKeyValue(store, keyPath, name, ToHex(value));
}

bool RemoveKeyTree(Store store, const QString& keyPath)
{
    QMutexLocker lock(&S().mutex);
    const auto [file, parts] = Locate(store, keyPath);
    // The profile's own key (bound to a key) or a file's top is no key to remove.
    if (SplitPath(keyPath).isEmpty())
        return false;
    return file->Modify([parts = parts](CIniFile& f) { return f.RemoveTree(parts) ? Outcome::Changed : Outcome::Unchanged; }) &&
           !file->Exists(parts);
}

bool CopyKeyTree(Store fromStore, const QString& from, Store toStore, const QString& to, const QStringList& skip)
{
    QMutexLocker lock(&S().mutex);
    const auto [source, fromParts] = Locate(fromStore, from);
    if (!source->Exists(fromParts))
        return false;
    // The source as it stands now: what the copy adds below it is not copied again.
    QList<Group> tree = source->Tree(fromParts);
    if (fromParts.isEmpty())
        return false;
    const auto [target, toParts] = Locate(toStore, to);
    return target->Modify([tree = std::move(tree), skip, toParts = toParts, fromParts = fromParts](CIniFile& f) {
        f.Ensure(toParts);
        for (const Group& g : tree) {
            const QStringList rel = g.parts.mid(fromParts.size());
            if (!rel.isEmpty() && skip.contains(rel.front(), Qt::CaseInsensitive))
                continue;
            Group& copy = f.Ensure(toParts + rel);
            for (const Value& v : g.values) {
                if (Value* old = copy.Find(v.name))
                    old->data = v.data;
                else
                    copy.values.append(v);
            }
        }
        return Outcome::Changed;
    });
}

QString ProgramProfilePath(const QString& companyKey, const QString& program)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(SplitPath(companyKey).join(u'/') + u'/' + program + QStringLiteral(".ini"));
}

std::optional<QString> ReadFileValue(const QString& path, const QString& section, const QString& name)
{
    CIniFile file(path);
    file.Refresh();
    return Read(file, SplitPath(section), name);
}

QStringList FileValueNames(const QString& path, const QString& section)
{
    CIniFile file(path);
    file.Refresh();
    QStringList names;
    if (Group* g = file.Find(SplitPath(section))) {
        for (const Value& v : g->values)
            names.append(v.name);
    }
    return names;
}

QString FilePath()
{
    QMutexLocker lock(&S().mutex);
    return Main().Path();
}

void SetFilePath(const QString& path)
{
    QMutexLocker lock(&S().mutex);
    if (S().main)
        S().main->Save();
    S().main.reset();
    S().path = path;
}

void BindProfileToKey(const QString& keyPath)
{
    QMutexLocker lock(&S().mutex);
    SavePending();
    S().binding = Binding::Key;
    S().profileKey = SplitPath(keyPath);
    S().profileFile.reset();
}

void BindProfileToFile(const QString& path)
{
    QMutexLocker lock(&S().mutex);
    SavePending();
    S().binding = Binding::File;
    S().profileKey.clear();
    S().profileFile = std::make_unique<CIniFile>(path);
}

void UnbindProfile()
{
    QMutexLocker lock(&S().mutex);
    SavePending();
    S().binding = Binding::Top;
    S().profileKey.clear();
    S().profileFile.reset();
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    const int v = GetProfileString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool WriteProfileInt(const QString& section, const QString& key, int value)
{
    return WriteProfileString(section, key, QString::number(value));
}

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue)
{
    QMutexLocker lock(&S().mutex);
    return Read(ProfileFile(), ProfileParts(section), key).value_or(defaultValue);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    QMutexLocker lock(&S().mutex);
    return Write(ProfileFile(), ProfileParts(section), key, value, true);
}

double GetProfileDouble(const QString& section, const QString& key, double defaultValue)
{
    bool ok = false;
    const double v = GetProfileString(section, key).toDouble(&ok);
    return ok ? v : defaultValue;
}

bool WriteProfileDouble(const QString& section, const QString& key, double value)
{
    return WriteProfileString(section, key, QString::number(value, 'g', 17));
}

std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& key)
{
    return ReadKeyBinary(Store::Profile, section, key);
}

bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& value)
{
    return WriteProfileString(section, key, ToHex(value));
}

QStringList ProfileValueNames(const QString& section) { return KeyValueNames(Store::Profile, section); }

QStringList ProfileSubSections(const QString& section) { return KeySubKeys(Store::Profile, section); }

bool HasProfileValue(const QString& section, const QString& key)
{
    QMutexLocker lock(&S().mutex);
    return Read(ProfileFile(), ProfileParts(section), key).has_value();
}

void RemoveProfileValue(const QString& section, const QString& key)
{
    QMutexLocker lock(&S().mutex);
    Remove(ProfileFile(), ProfileParts(section), key);
}

CProfileSnapshot::CProfileSnapshot(const QString& section)
{
    QMutexLocker lock(&S().mutex);
    if (Group* g = ProfileFile().Find(ProfileParts(section))) {
        m_Values.reserve(g->values.size());
        for (const Value& v : g->values) {
            m_Names.append(v.name);
            const QString name = v.name.toCaseFolded();
            if (!m_Values.contains(name)) // the first of equal names, as a read finds it
                m_Values.insert(name, v.data);
        }
    }
}

QString CProfileSnapshot::GetString(const QString& key, const QString& defaultValue) const
{
    const auto it = m_Values.constFind(key.toCaseFolded());
    return it == m_Values.constEnd() ? defaultValue : *it;
}

int CProfileSnapshot::GetInt(const QString& key, int defaultValue) const
{
    bool ok = false;
    const int v = GetString(key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool CProfileSnapshot::Has(const QString& key) const { return m_Values.contains(key.toCaseFolded()); }

bool Flush()
{
    QMutexLocker lock(&S().mutex);
    SavePending();
    return ProfileFile().LastSaveOk() && Main().LastSaveOk();
}

CSaveBatch::CSaveBatch()
{
    QMutexLocker lock(&S().mutex);
    ++S().batches;
}

CSaveBatch::~CSaveBatch()
{
    QMutexLocker lock(&S().mutex);
    if (--S().batches == 0)
        SavePending();
}

bool KeyExists(const QString& keyPath) { return KeyExists(Store::Registry, keyPath); }

bool CreateKey(const QString& keyPath) { return CreateKey(Store::Registry, keyPath); }

std::optional<QString> ReadKeyValue(const QString& keyPath, const QString& name)
{
    return ReadKeyValue(Store::Registry, keyPath, name);
}

bool WriteKeyValue(const QString& keyPath, const QString& name, const QString& value)
{
    return WriteKeyValue(Store::Registry, keyPath, name, value);
}

bool RemoveKeyValue(const QString& keyPath, const QString& name)
{
    QMutexLocker lock(&S().mutex);
    return Remove(Main(), SplitPath(keyPath), name);
}

QStringList KeyValueNames(const QString& keyPath) { return KeyValueNames(Store::Registry, keyPath); }

QStringList KeySubKeys(const QString& keyPath) { return KeySubKeys(Store::Registry, keyPath); }

} // namespace settings
