/*
 * Turns installation names written the Windows way into paths spelled as on a case-sensitive disk.
 * GetInstallPath only cleans absolute paths and hands relative ones to FindPathNoCase, which walks
 * down from GetInstallFolder part by part and lists a folder only when a part is not there as
 * written. CNoCaseFolder matches names in a single folder the same way, but keeps its listing
 * between calls.
 */
#include "core/paths.h"

#include "core/appservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QStringList SplitParts(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p.split(u'/', Qt::SkipEmptyParts);
}

QString WithSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    // An empty folder stays empty; a slash added to it would name the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder.append(u'/');
    return folder;
}
} // namespace

QString GetInstallFolder()
{
    const QString configured = AppServices().GetProgramFolder();
    if (!configured.isEmpty())
        return WithSlash(configured);
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QDir::currentPath());
}

namespace {
// The first entry equal to name without regard to case, else name.
QString MatchIgnoringCase(const QStringList& entries, const QString& name)
{
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return name;
}

QStringList ListEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool IsDotName(const QString& name) { return name == QLatin1String(".") || name == QLatin1String(".."); }
} // namespace

CNoCaseFolder::CNoCaseFolder(const QString& folder) : m_Folder(folder) {}

const QStringList& CNoCaseFolder::Entries()
{
    // The flag, not an empty list, tells whether the listing was made, so an empty folder is not
    // read again.
    if (!m_bListed) {
        m_Entries = ListEntries(m_Folder);
        m_bListed = true;
    }
    return m_Entries;
}

QString CNoCaseFolder::Match(const QString& name)
{
    // No entry holds a '/', so a path below the folder stays as written, as it would after a
    // look at the folder.
    if (IsDotName(name) || name.contains(u'/'))
        return name;
    const QStringList& entries = Entries();
    return entries.contains(name) ? name : MatchIgnoringCase(entries, name);
}

QString CNoCaseFolder::Find(const QString& name) { return QDir::cleanPath(QDir(m_Folder).filePath(Match(name))); }

QString FindPathNoCase(const QString& folder, const QString& relative)
{
    // One lookup per folder: asked of the file system first, listed only on a miss.
    QString current = QDir::cleanPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& part : SplitParts(relative)) {
        // Dot names are not in the listing, so they pass as written. With only data/KELDB.DB on
        // disk, DATA/keldb.db misses at DATA, takes data from the listing, then finds KELDB.DB
        // inside it.
        const bool there = IsDotName(part) || QDir(current).exists(part);
        current = QDir(current).filePath(there ? part : MatchIgnoringCase(ListEntries(current), part));
    }
    return QDir::cleanPath(current);
}

QString GetInstallPath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(p))
        return QDir::cleanPath(p);
    return FindPathNoCase(GetInstallFolder(), p);
}

bool HasPortableMarker(const QString& programFolder)
{
    // A folder of that name does not count.
    return QFileInfo(FindPathNoCase(programFolder, QStringLiteral("Tarvello.ini"))).isFile();
}
