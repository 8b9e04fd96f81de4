#include "app/helppages.h"

#include "core/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WritePage(const QString& path, const QByteArray& bytes)
{
    // A page that differs from the shipped one is copied again at the next start, so a copy
    // cut off by a crash needs no flush to the disk; it is made whole beside the page and
    // renamed over it, so that no reader finds half a page.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QTemporaryFile part(path + QStringLiteral(".XXXXXX"));
    if (!part.open() || part.write(bytes) != bytes.size() || !part.flush())
        return false;
    part.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    part.setAutoRemove(false);
    return true;
}

} // namespace

int InstallHelpPages(const QString& installFolder, const QString& helpFolder)
{
    const QString shipped = FindPathNoCase(installFolder, QStringLiteral("Help"));
    if (!QFileInfo(shipped).isDir() || helpFolder.isEmpty())
        return 0;
    int written = 0;
    bool failed = false;
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(helpFolder).filePath(QDir(shipped).relativeFilePath(source));
        const QByteArray bytes = Bytes(source);
        if (QFileInfo(target).isFile() && Bytes(target) == bytes)
            continue;
        if (WritePage(target, bytes))
            ++written;
        else
            failed = true;
    }
    return failed ? -1 : written;
}
