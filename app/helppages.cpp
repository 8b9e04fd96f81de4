#include "app/helppages.h"

#include "core/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WritePage(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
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
