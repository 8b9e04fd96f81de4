/*
 * Finds the project and documents folders, deletes and copies files whatever their write
 * permission, empties folder trees, and splits paths and formats dates. The project folder builds
 * on the documents folder when its profile value is relative, and then goes through the path
 * splitter. Emptying a tree calls itself for sub-folders, picks entries by wildcard and hands
 * files to the forced deletion. Deleting and copying share one existence test that also sees
 * dangling links. Failures of the file operations are not reported, so a caller has to check the
 * disk itself.
 */
#include "core/files.h"

#include "core/appservices.h"
#include "core/paths.h"
#include "platform/settings.h"
#include "platform/useraccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <thread>

namespace {
constexpr int kMaxPathPart = 255;

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// Clears what stands for the read-only attribute: the owner may write again.
bool MakeWritable(const QString& path)
{
    QFile f(path);
    // Adds to the present permissions instead of replacing them; the result tells ForceCopyFile
    // whether to go on.
    return f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

// Neither rooted ("/", "\\") nor on a drive ("D:"), or empty: taken under the user's data area.
bool IsRelativeFolder(const QString& dir)
{
    if (!dir.isEmpty() && IsSeparator(dir.front()))
        return false;
    // An empty value ends up here and counts as relative, while "D:work" counts as absolute
    // because only the letter and colon are tested.
    return !(dir.size() >= 2 && dir[1] == u':' && dir[0].isLetter());
}

} // namespace

QString GetProjectDirectory()
{
    QString dir = settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"));
    if (IsRelativeFolder(dir)) {
        // The user's own data area of the market, where the autosave copies lie too; never the
        // installation, which the user may not write.
        QString base = GetDocumentsFolder() + QStringLiteral("/Tarvello/");
        const QString key = AppServices().GetMarketKey();
        if (!key.isEmpty())
            base += key + u'/';
        // The replacement works on a copy, since QString::replace changes the string it is called
        // on.
        dir = base + (dir.isEmpty() ? QStringLiteral("Projects/") : QString(dir).replace(u'\\', u'/'));
        if (!dir.endsWith(u'/'))
            dir += u'/';
        QDir().mkpath(dir); // made on first use; a failure shows when the file is written
    }
    // Cuts whatever follows the last separator: "D:\Work\Jobs" gives "D:\Work\". The relative case
    // has just been given its closing slash and so keeps its last folder.
    return CFilePath(dir).GetDriveAndDir();
}

QString GetDocumentsFolder()
{
    QString folder;
    if (AppServices().IsPortable()) {
        folder = GetInstallFolder() + QStringLiteral("documents");
    } else {
        // An elevated run reads the user's folder setting with the user's rights.
        const platform::CUserFileAccess access(QDir::homePath());
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    {
        const platform::CUserFileAccess access(folder); // made as its user's own
        QDir().mkpath(folder); // creation errors are ignored
    }
    // The size test keeps a lone root separator from being trimmed to nothing.
    while (folder.size() > 1 && IsSeparator(folder.back()))
        folder.chop(1);
    return folder;
}

void WaitMilliseconds(unsigned ms)
{
    using namespace std::chrono;
    // Only the low 16 bits count: 70000 waits 4464 ms, and 65536 does not wait at all.
    const quint16 wait = quint16(ms & 0xFFFF);
    // The steady clock never runs backwards, so setting the system time cannot stretch or cut the
    // wait.
    const auto tick = [] { return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()); };
    const quint64 start = tick();
    while (tick() - start < wait)
        std::this_thread::yield();
}

void ForceDeleteFile(const QString& path)
{
    if (!EntryExists(path))
        return;
    // Changing permissions through a link would alter the file it points to, so links are left as
    // they are.
    if (!QFileInfo(path).isSymLink())
        MakeWritable(path);
    QFile::remove(path);
}

void ForceCopyFile(const QString& source, const QString& target, bool removeSource)
{
    if (EntryExists(target)) {
        if (!QFileInfo(target).isSymLink() && !MakeWritable(target))
            return;
        // QFile::copy refuses to overwrite, so the old target must be gone first.
        if (!QFile::remove(target))
            return;
    }
    if (!QFile::copy(source, target))
        return;
    // The copy takes over the source's permissions, so a read-only source would otherwise leave a
    // read-only target.
    if (!MakeWritable(target))
        return;
    if (removeSource) {
        if (!MakeWritable(source))
            return;
        QFile::remove(source);
    }
}

int DeleteFolderContents(const QString& folder, const QString& pattern)
{
    int count = 0;
    QDir dir(folder);
    // Hidden and System are needed to list dot files and dangling links too. The list is complete
    // before the first deletion.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (!MatchWildcard(fi.fileName(), pattern)) {
            // "*.*" also names entries without an extension, as the file system's pattern does.
            if (!(pattern.endsWith(QLatin1String(".*")) && !fi.fileName().contains(u'.')
                  && MatchWildcard(fi.fileName(), pattern.chopped(2))))
                continue;
        }
        // The pattern has been applied to folders as well, so "*.txt" does not descend into a
        // folder "old". A link to a folder takes the other branch.
        if (fi.isDir() && !fi.isSymLink()) {
            count += DeleteFolderContents(fi.filePath(), pattern);
            dir.rmdir(fi.fileName()); // fails when something is left; that is fine
        } else {
            ForceDeleteFile(fi.filePath());
            // The deletion returns nothing, so the entry is looked up again before it is counted.
            if (!EntryExists(fi.filePath()))
                ++count;
        }
    }
    return count;
}

bool MatchWildcard(const QString& text, const QString& pattern)
{
    // Iterative form of the recursive definition: on a mismatch, let the last '*' take one more
    // character. Same results, without the exponential cost of nested stars.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    const qsizetype nt = text.size(), np = pattern.size();
    while (t < nt) {
        // Tested before the literal comparison, so that a '*' in the text cannot use up the
        // pattern's star as an ordinary character.
        if (p < np && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (p < np && (pattern[p] == u'?' || pattern[p].toUpper() == text[t].toUpper())) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // For "aab" and "*ab", the star first takes nothing and 'b' fails against the second
            // 'a'; the star then takes one 'a' and "ab" matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run; any other remainder means the text was too short.
    while (p < np && pattern[p] == u'*')
        ++p;
    return p == np;
}

QString CFilePath::GetParts(int flags) const
{
    const QString& s = m_Path;
    qsizetype pos = 0;
    QString drive;
    if (s.size() >= 2 && s[1] == u':') {
        drive = s.left(2);
        pos = 2;
    }
    qsizetype lastSep = -1;
    for (qsizetype i = s.size() - 1; i >= pos; --i) {
        if (IsSeparator(s[i])) {
            lastSep = i;
            break;
        }
    }
    QString dir, rest;
    if (lastSep >= 0) {
        dir = s.mid(pos, lastSep + 1 - pos);
        rest = s.mid(lastSep + 1);
    } else {
        rest = s.mid(pos);
    }
    // Searched only behind the last separator, so a dot in a folder name starts no extension.
    // "plan.v2.txt" splits into "plan.v2" and ".txt", and ".profile" is all extension.
    const qsizetype dot = rest.lastIndexOf(u'.');
    const QString name = dot >= 0 ? rest.left(dot) : rest;
    const QString ext = dot >= 0 ? rest.mid(dot) : QString();
    // One part that is too long empties the whole result, even when the flags do not ask for that
    // part.
    if (drive.size() > 2 || dir.size() > kMaxPathPart || name.size() > kMaxPathPart || ext.size() > kMaxPathPart)
        return QString();
    QString out;
    if (flags & Drive)
        out += drive;
    if (flags & Dir)
        out += dir;
    if (flags & FileName)
        out += name;
    if (flags & Ext)
        out += ext;
    return out;
}

QString FormatDateTime(std::time_t time, int patternId, bool inUtc)
{
    const QString pattern = AppServices().LoadLocalizedString(patternId);
    // The whole pattern is checked first, so the second loop can read the character after each '%'
    // without a bounds test.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%')
            continue;
        if (i + 1 >= pattern.size() || !QStringLiteral("dmyHMS").contains(pattern[i + 1]))
            return QStringLiteral("?");
        ++i;
    }
    std::tm tm{};
    if (inUtc)
        gmtime_r(&time, &tm);
    else
        localtime_r(&time, &tm);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out.append(pattern[i]);
            continue;
        }
        switch (pattern[++i].unicode()) {
        case 'd': out += two(tm.tm_mday); break;
        case 'm': out += two(tm.tm_mon + 1); break;
        // tm_year counts from 1900: 126 stands for 2026 and gives "26".
        case 'y': out += two((tm.tm_year + 1900) % 100); break;
        case 'H': out += two(tm.tm_hour); break;
        case 'M': out += two(tm.tm_min); break;
        case 'S': out += two(tm.tm_sec); break;
        }
    }
    return out;
}

bool EntryExists(const QString& path)
{
    const QFileInfo fi(path);
    // exists() follows a link and is false when its target is missing; isSymLink() catches that
    // case.
    return fi.exists() || fi.isSymLink();
}
