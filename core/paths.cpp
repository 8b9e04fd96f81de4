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

CNoCaseFolder::CNoCaseFolder(const QString& folder) : m_Folder(folder) {}

QString CNoCaseFolder::Match(const QString& name)
{
    if (name == QLatin1String(".") || name == QLatin1String("..") || QDir(m_Folder).exists(name))
        return name;
    if (!m_bListed) {
        m_Entries = QDir(m_Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        m_bListed = true;
    }
    for (const QString& e : m_Entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return name;
}

QString CNoCaseFolder::Find(const QString& name) { return QDir::cleanPath(QDir(m_Folder).filePath(Match(name))); }

QString FindPathNoCase(const QString& folder, const QString& relative)
{
    QString current = QDir::cleanPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& part : SplitParts(relative))
        current = QDir(current).filePath(CNoCaseFolder(current).Match(part));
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
    return QFileInfo(FindPathNoCase(programFolder, QStringLiteral("Tarvello.ini"))).isFile();
}
