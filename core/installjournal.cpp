#include "core/installjournal.h"

#include "platform/fdwrite.h"
#include "platform/useraccess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void()>& StepHook()
{
    static std::function<void()> hook;
    return hook;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool Exists(const QString& path)
{
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0;
}

// Flushes a folder's entries (a rename or an unlink in it) to the disk.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Bytes to a new file beside path, flushed, then renamed over it and the folder flushed.
bool WriteDurably(const QString& path, const QByteArray& bytes)
{
    const QString temp = path + QLatin1String(kInstallNewSuffix);
    ::unlink(Native(temp).constData());
    const int fd = ::open(Native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = platform::WriteAll(fd, bytes.constData(), bytes.size()) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(Native(temp).constData(), Native(path).constData()) == 0;
    if (!ok)
        ::unlink(Native(temp).constData());
    else
        SyncFolder(FolderOf(path));
    return ok;
}

const char* StateName(CInstallJournal::EState state)
{
    switch (state) {
    case CInstallJournal::EState::Prepared: return "prepared";
    case CInstallJournal::EState::Swapping: return "swapping";
    case CInstallJournal::EState::Committed: return "committed";
    }
    return "";
}

// A path the journal may name: absolute, one line, no "." or ".." parts.
bool IsPlainAbsolute(const QString& path)
{
    return QDir::isAbsolutePath(path) && !path.contains(u'\n') && !path.contains(u'\r') && !path.contains(QChar(0))
           && QDir::cleanPath(path) == path;
}

// The backups below a folder, links not followed.
QStringList FindBackups(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*") + QLatin1String(kInstallOldSuffix)},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

bool SameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    return true;
}

// A damaged journal: each backup's content goes back over a target that is missing or differs,
// through a copy, so that every backup stays for whoever looks into it.
void RestoreFromBackups(const QString& installFolder)
{
    for (const QString& backup : FindBackups(installFolder)) {
        const QString target = backup.chopped(qsizetype(sizeof kInstallOldSuffix - 1));
        if (SameContent(backup, target))
            continue;
        QFile in(backup);
        QByteArray bytes;
        if (in.open(QIODevice::ReadOnly))
            bytes = in.readAll();
        if (in.error() != QFileDevice::NoError || !WriteDurably(target, bytes))
            qWarning("Cannot restore %s from its backup", qPrintable(target));
        else
            qWarning("Restored %s from its backup %s", qPrintable(target), qPrintable(backup));
    }
}

} // namespace

QString InstallTempPath(const QString& target)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QLatin1String(kInstallNewSuffix);
}

QString InstallBackupPath(const QString& target) { return target + QLatin1String(kInstallOldSuffix); }

void SetInstallStepHook(std::function<void()> hook) { StepHook() = std::move(hook); }

void InstallStepDone()
{
    if (StepHook())
        StepHook()();
}

CInstallJournal::CInstallJournal(QString installFolder) : m_strFolder(std::move(installFolder)) {}

QString CInstallJournal::Path() const { return QDir(m_strFolder).filePath(QLatin1String(kInstallJournalName)); }

bool CInstallJournal::Begin(const std::vector<SEntry>& entries, const QStringList& madeFolders)
{
    for (const SEntry& e : entries)
        if (!IsPlainAbsolute(e.target))
            return false;
    for (const QString& folder : madeFolders)
        if (!IsPlainAbsolute(folder))
            return false;
    m_State = EState::Prepared;
    m_Entries = entries;
    m_lstFolders = madeFolders;
    return Write();
}

bool CInstallJournal::SetState(EState state)
{
    m_State = state;
    return Write();
}

bool CInstallJournal::Write() const
{
    QByteArray text = "morvady-journal 1\npid " + QByteArray::number(qint64(::getpid())) + "\nstate "
                      + QByteArray(StateName(m_State)) + '\n';
    for (const QString& folder : m_lstFolders)
        text += "folder " + folder.toUtf8() + '\n';
    for (const SEntry& e : m_Entries)
        text += (e.existed ? "replace " : "add ") + e.target.toUtf8() + '\n';
    text += "end\n";
    const bool ok = WriteDurably(Path(), text);
    InstallStepDone();
    return ok;
}

bool CInstallJournal::Read()
{
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 5 || lines[0] != "morvady-journal 1" || !lines[1].startsWith("pid ") || lines.back() != ""
        || lines[lines.size() - 2] != "end")
        return false;
    bool numeric = false;
    m_nPid = lines[1].mid(4).toLongLong(&numeric);
    if (!numeric)
        return false;
    const QByteArray state = lines[2];
    if (state == "state prepared")
        m_State = EState::Prepared;
    else if (state == "state swapping")
        m_State = EState::Swapping;
    else if (state == "state committed")
        m_State = EState::Committed;
    else
        return false;
    m_Entries.clear();
    m_lstFolders.clear();
    for (qsizetype i = 3; i < lines.size() - 2; ++i) {
        const QByteArray& line = lines[i];
        const qsizetype blank = line.indexOf(' ');
        const QString path = QString::fromUtf8(line.mid(blank + 1));
        if (blank < 0 || !IsPlainAbsolute(path))
            return false;
        const QByteArray word = line.left(blank);
        if (word == "folder")
            m_lstFolders.append(path);
        else if (word == "replace" || word == "add")
            m_Entries.push_back({path, word == "replace"});
        else
            return false;
    }
    return true;
}

void CInstallJournal::RollBack() const
{
    for (auto it = m_Entries.crbegin(); it != m_Entries.crend(); ++it) {
        const QByteArray target = Native(it->target);
        const QByteArray backup = Native(InstallBackupPath(it->target));
        const QByteArray temp = Native(InstallTempPath(it->target));
        const platform::CUserFileAccess access(it->target);
        if (it->existed) {
            // A backup exists only from the moment its swap began; renaming it over the target
            // is atomic, and when both are still one file the rename leaves it, so unlink.
            if (Exists(InstallBackupPath(it->target))) {
                ::rename(backup.constData(), target.constData());
                ::unlink(backup.constData());
            }
        } else if (m_State == EState::Swapping && !Exists(InstallTempPath(it->target))) {
            // Its waiting content is gone, so it was renamed into place: the new file goes.
            struct stat st {};
            if (::lstat(target.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
                ::unlink(target.constData());
        }
        ::unlink(temp.constData());
        SyncFolder(FolderOf(it->target));
        InstallStepDone();
    }
    for (auto it = m_lstFolders.crbegin(); it != m_lstFolders.crend(); ++it) {
        const platform::CUserFileAccess access(*it);
        QDir().rmdir(*it);
    }
}

void CInstallJournal::Finish() const
{
    for (const SEntry& e : m_Entries) {
        const platform::CUserFileAccess access(e.target);
        ::unlink(Native(InstallBackupPath(e.target)).constData());
        ::unlink(Native(InstallTempPath(e.target)).constData());
        SyncFolder(FolderOf(e.target));
        InstallStepDone();
    }
}

void CInstallJournal::Remove()
{
    ::unlink(Native(Path()).constData());
    ::unlink(Native(Path() + QLatin1String(kInstallNewSuffix)).constData());
    SyncFolder(m_strFolder);
    InstallStepDone();
}

EInstallRecovery RecoverInstallation(const QString& installFolder)
{
    CInstallJournal journal(installFolder);
    // A journal being written when the run ended never replaced the one before it.
    ::unlink(Native(journal.Path() + QLatin1String(kInstallNewSuffix)).constData());
    if (!Exists(journal.Path()))
        return EInstallRecovery::Nothing;
    if (!journal.Read()) {
        qWarning("The installation journal %s cannot be read: the files are restored from their backups, "
                 "which are kept",
                 qPrintable(journal.Path()));
        RestoreFromBackups(installFolder);
        const QString aside = journal.Path() + QStringLiteral(".damaged");
        ::unlink(Native(aside).constData());
        ::rename(Native(journal.Path()).constData(), Native(aside).constData());
        SyncFolder(installFolder);
        return EInstallRecovery::Damaged;
    }
    // The process that wrote it may still be at work (Tarvello started during a swap).
    if (journal.WriterPid() > 0 && journal.WriterPid() != qint64(::getpid())
        && (::kill(pid_t(journal.WriterPid()), 0) == 0 || errno == EPERM)) {
        qWarning("The installation in %s is being updated by process %lld", qPrintable(installFolder),
                 journal.WriterPid());
        return EInstallRecovery::Busy;
    }
    // The state decides: short of committed, the old installation comes back.
    if (journal.State() == CInstallJournal::EState::Committed) {
        journal.Finish();
        journal.Remove();
        qWarning("An interrupted installation in %s was finished", qPrintable(installFolder));
        return EInstallRecovery::Finished;
    }
    journal.RollBack();
    journal.Remove();
    qWarning("An interrupted installation in %s was rolled back", qPrintable(installFolder));
    return EInstallRecovery::RolledBack;
}
