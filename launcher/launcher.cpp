#include "launcher/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace launcher {
namespace {

const QString kKeyFileName = QStringLiteral("keldb.key");
const QString kUpdaterName = QStringLiteral("morvady");

// Owned by root and closed to everyone else's writes.
bool IsRootOnly(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

QString KeyFilePath(const QString& folder)
{
    // Name filters of QDir match without regard to case.
    const QStringList found = QDir(folder).entryList({kKeyFileName}, QDir::Files | QDir::Hidden | QDir::System);
    return QDir(folder).filePath(found.isEmpty() ? kKeyFileName : found.first());
}

bool IsSafeToElevate(const QString& program)
{
    const QFileInfo file(program);
    const QString real = file.canonicalFilePath();
    if (real.isEmpty())
        return false;
    return IsRootOnly(real) && IsRootOnly(QFileInfo(real).absolutePath());
}

int RunPelvorn(const QString& currentFolder, const QString& programFolder, const ProbeFunction& probe,
               const StartFunction& start)
{
    const QString keyFile = KeyFilePath(currentFolder);
    const bool elevate = probe(keyFile); // asked before the key file's presence, as always
    if (!QFileInfo(keyFile).isFile())
        return 0;
    const QString updater = QDir(QFileInfo(programFolder).absoluteFilePath()).filePath(kUpdaterName);
    if (elevate && IsSafeToElevate(updater))
        start(kPkexecPath, {updater}, currentFolder);
    else
        start(updater, {}, currentFolder);
    return 0;
}

} // namespace launcher
