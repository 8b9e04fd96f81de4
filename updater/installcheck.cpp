// The closing duties of a run: the service packs the source delivered, and the check of every
// installed file against its table.
#include "updater/download.h"

#include "core/checksum.h"
#include "core/filetable.h"
#include "core/paths.h"
#include "updater/fileops.h"
#include "updater/fixedwait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {
// The pause after a service pack has ended, before it is deleted (its own clean-up may still
// hold the file).
constexpr int kAfterPackMs = 2000;

// Missing files that are no fault: the new updater waits under a ".new" name for the file
// mover, and service packs are deleted once they ran.
bool MayBeMissing(const QString& installPath)
{
    return installPath.contains(QLatin1String(".new"), Qt::CaseInsensitive)
           || installPath.contains(QLatin1String("addins"), Qt::CaseInsensitive);
}

// Whether the pack is the very file a verified table lists under "addins\" and its name.
bool IsTrustedPack(const QString& path, CFileTable& trusted)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isFile())
        return false;
    const QString name = fi.fileName();
    if (!trusted.FindByName(QStringLiteral("addins\\") + name) && !trusted.FindByName(QStringLiteral("addins/") + name))
        return false;
    const QByteArray expected = trusted.GetCurrent().abSha256;
    return expected.size() == 32 && CalcFileSha256(path) == expected;
}

// Starts the program itself (no shell, no arguments) with the updater's environment and
// folder, and waits for its end without a time limit. False when it cannot be started.
bool RunToEnd(const QString& path)
{
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return true;
}
} // namespace

bool ListAddins(const CDownload& worker, QStringList& list)
{
    const QString folder = FindPathNoCase(worker.m_strInstallFolder, QStringLiteral("addins"));
    const QFileInfo fi(folder);
    if (fi.isSymLink() || !fi.isDir())
        return false;
    const QFileInfoList packs = QDir(folder).entryInfoList({QStringLiteral("qor-sp*.exe")},
                                                          QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& pack : packs)
        list.append(folder + u'/' + pack.fileName());
    return !packs.isEmpty();
}

bool RunAddins(const QStringList& list, CFileTable& trusted)
{
    for (const QString& path : list) {
        if (!IsTrustedPack(path, trusted)) {
            qWarning("Service pack %s does not match its verified record: deleted, not run", qPrintable(path));
            DeleteFileForced(path);
            return false;
        }
        if (!RunToEnd(path)) {
            DeleteFileForced(path);
            return false;
        }
        FixedWait(kAfterPackMs);
        DeleteFileForced(path);
    }
    return true;
}

bool CDownload::VerifyInstallation(QStringList& errors)
{
    bool passed = true;
    for (const QString& name : m_lstDownloadNames) {
        const QString tablePath = ResolvePath(InstalledTablePath(name));
        if (tablePath.isEmpty() || !QFileInfo::exists(tablePath))
            return false;
        CFileTable table;
        if (!table.Load(tablePath)) {
            // What it could read is still checked.
            errors.append(tablePath);
            passed = false;
        }
        for (bool end = table.GetFirst(); !end; end = table.GetNext()) {
            const CFileTable::SRecord& record = table.GetCurrent();
            const QString file = ResolvePath(record.szInstallPath);
            bool failed = false;
            if (file.isEmpty()) {
                errors.append(record.szInstallPath);
                passed = false;
                continue;
            }
            if (QFileInfo::exists(file)) {
                if (CalcFileCrc32(file) != record.dwCRC) {
                    failed = true;
                } else if (IsInList(m_lstVersionProbeFiles, record.szInstallPath)) {
                    const QString expected = PadVersion(DoubleToVersion(record.dVersion, true), 3);
                    failed = GetProductVersion(file).compare(expected, Qt::CaseInsensitive) != 0;
                }
            } else {
                failed = !MayBeMissing(record.szInstallPath);
            }
            if (failed) {
                errors.append(file);
                passed = false;
            }
        }
    }
    return passed;
}

bool CDownload::WriteErrorList(const QStringList& errors) const
{
    QSaveFile file(FindPathNoCase(m_strInstallFolder, QStringLiteral("ErrorList.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& entry : errors)
        WriteTextCrLf(file, entry + u'\n');
    return file.commit();
}
