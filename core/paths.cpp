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

QString FindPathNoCase(const QString& folder, const QString& relative)
{
    QString current = QDir::cleanPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& part : SplitParts(relative)) {
        QDir dir(current);
        if (part == QLatin1String(".") || part == QLatin1String("..") || dir.exists(part)) {
            current = dir.filePath(part);
            continue;
        }
        QString match = part;
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        }
        current = dir.filePath(match);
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
    return QFileInfo(FindPathNoCase(programFolder, QStringLiteral("Tarvello.ini"))).isFile();
}
