#include "core/installjournal.h"

#include "core/files.h"

#include "platform/fdwrite.h"
#include "platform/nofollow.h"
#include "platform/useraccess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cctype>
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

// The folder of an installed file, opened without following links (root's undo and clean-up
// go where the installation is, not where a link swapped in meanwhile leads), with the names of
// the file, its backup and its waiting content.
struct SEntryFolder {
    explicit SEntryFolder(const QString& target)
        : fd(platform::OpenFolderNoFollow(FolderOf(target))), name(Native(QFileInfo(target).fileName())),
          backup(Native(QFileInfo(InstallBackupPath(target)).fileName())),
          temp(Native(QFileInfo(InstallTempPath(target)).fileName()))
    {
    }
    ~SEntryFolder()
    {
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    SEntryFolder(const SEntryFolder&) = delete;
    SEntryFolder& operator=(const SEntryFolder&) = delete;
    bool Has(const QByteArray& entry, struct stat* st = nullptr) const
    {
        struct stat own {};
        return fd >= 0 && ::fstatat(fd, entry.constData(), st ? st : &own, AT_SYMLINK_NOFOLLOW) == 0;
    }
    int fd;
    QByteArray name, backup, temp;
};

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

CInstallJournal::CInstallJournal(QString installFolder, QStringList otherFolders)
    : m_strFolder(std::move(installFolder))
{
    for (const QString& folder : QStringList{m_strFolder} + otherFolders)
        if (QDir::isAbsolutePath(folder))
            m_lstRoots.append(QDir::cleanPath(folder));
}

QByteArray CurrentBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray id = file.read(64).trimmed();
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-')
            return {};
    return id;
}

bool CInstallJournal::AcceptsPath(const QString& path) const
{
    if (!IsPlainAbsolute(path))
        return false;
    for (const QString& root : m_lstRoots) {
        const QString prefix = root == QLatin1String("/") ? root : root + u'/';
        if (!path.startsWith(prefix) || path.size() == prefix.size())
            continue;
        // No part between the root and the path's own name is a link; below a part that is not
        // there yet, or is a file, nothing is there either.
        const QStringList parts = path.mid(prefix.size()).split(u'/');
        QString folder = root;
        bool real = true;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            folder += u'/' + parts[i];
            struct stat st {};
            if (::lstat(Native(folder).constData(), &st) != 0) {
                real = errno == ENOENT;
                break;
            }
            real = !S_ISLNK(st.st_mode);
            if (!real || !S_ISDIR(st.st_mode))
                break;
        }
        if (real)
            return true;
    }
    return false;
}

QString CInstallJournal::Path() const { return QDir(m_strFolder).filePath(QLatin1String(kInstallJournalName)); }

bool CInstallJournal::Begin(const std::vector<SEntry>& entries, const QStringList& madeFolders)
{
    for (const SEntry& e : entries)
        if (!AcceptsPath(e.target))
            return false;
    for (const QString& folder : madeFolders)
        if (!AcceptsPath(folder))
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
    QByteArray text = "morvady-journal 1\npid " + QByteArray::number(qint64(::getpid())) + '\n';
    if (const QByteArray boot = CurrentBootId(); !boot.isEmpty())
        text += "boot " + boot + '\n';
    text += "state " + QByteArray(StateName(m_State)) + '\n';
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
    m_strRefusedPath = QString();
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
    // The boot line came later: a journal without it is read as before.
    qsizetype next = 2;
    m_strBoot.clear();
    if (lines[next].startsWith("boot ")) {
        m_strBoot = lines[next].mid(5);
        if (m_strBoot.isEmpty())
            return false;
        ++next;
    }
    if (next >= lines.size() - 2)
        return false;
    const QByteArray state = lines[next++];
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
    for (qsizetype i = next; i < lines.size() - 2; ++i) {
        const QByteArray& line = lines[i];
        const qsizetype blank = line.indexOf(' ');
        const QString path = QString::fromUtf8(line.mid(blank + 1));
        if (blank < 0 || !IsPlainAbsolute(path))
            return false;
        const QByteArray word = line.left(blank);
        if (word != "folder" && word != "replace" && word != "add")
            return false;
        if (!AcceptsPath(path)) {
            m_strRefusedPath = path;
            m_Entries.clear();
            m_lstFolders.clear();
            return false;
        }
        if (word == "folder")
            m_lstFolders.append(path);
        else
            m_Entries.push_back({path, word == "replace"});
    }
    return true;
}

void CInstallJournal::RollBack() const
{
    for (auto it = m_Entries.crbegin(); it != m_Entries.crend(); ++it) {
        const platform::CUserFileAccess access(it->target);
        const SEntryFolder folder(it->target);
        if (it->existed) {
            // A backup exists only from the moment its swap began; renaming it over the target
            // is atomic, and when both are still one file the rename leaves it, so unlink.
            if (folder.Has(folder.backup)) {
                ::renameat(folder.fd, folder.backup.constData(), folder.fd, folder.name.constData());
                ::unlinkat(folder.fd, folder.backup.constData(), 0);
            }
        } else if (m_State == EState::Swapping && !folder.Has(folder.temp)) {
            // Its waiting content is gone, so it was renamed into place: the new file goes.
            struct stat st {};
            if (folder.Has(folder.name, &st) && !S_ISDIR(st.st_mode))
                ::unlinkat(folder.fd, folder.name.constData(), 0);
        }
        if (folder.fd >= 0)
            ::unlinkat(folder.fd, folder.temp.constData(), 0);
        InstallStepDone();
    }
    for (auto it = m_lstFolders.crbegin(); it != m_lstFolders.crend(); ++it) {
        const platform::CUserFileAccess access(*it);
        const int parent = platform::OpenFolderNoFollow(FolderOf(*it));
        if (parent >= 0) {
            ::unlinkat(parent, Native(QFileInfo(*it).fileName()).constData(), AT_REMOVEDIR);
            ::close(parent);
        }
    }
}

void CInstallJournal::Finish() const
{
    for (const SEntry& e : m_Entries) {
        const platform::CUserFileAccess access(e.target);
        const SEntryFolder folder(e.target);
        if (folder.fd >= 0) {
            ::unlinkat(folder.fd, folder.backup.constData(), 0);
            ::unlinkat(folder.fd, folder.temp.constData(), 0);
        }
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

namespace {
// A journal that cannot be trusted: the backups of the installation go back, the journal aside.
void SetAside(const CInstallJournal& journal, const QString& installFolder, const char* suffix)
{
    RestoreFromBackups(installFolder);
    const QString aside = journal.Path() + QLatin1String(suffix);
    ::unlink(Native(aside).constData());
    ::rename(Native(journal.Path()).constData(), Native(aside).constData());
    SyncFolder(installFolder);
}

// The process that wrote the journal may still be at work (Tarvello started during a swap); a
// journal of an earlier boot has no writer left, whatever its id now belongs to.
bool WriterMayRun(const CInstallJournal& journal)
{
    if (journal.WriterPid() <= 0 || journal.WriterPid() == qint64(::getpid()))
        return false;
    if (!journal.WriterBoot().isEmpty()) {
        const QByteArray boot = CurrentBootId();
        if (!boot.isEmpty() && boot != journal.WriterBoot())
            return false;
    }
    return ::kill(pid_t(journal.WriterPid()), 0) == 0 || errno == EPERM;
}
} // namespace

EInstallRecovery RecoverInstallation(const QString& installFolder, const QStringList& otherFolders)
{
    CInstallJournal journal(installFolder, otherFolders);
    // A journal being written when the run ended never replaced the one before it.
    ::unlink(Native(journal.Path() + QLatin1String(kInstallNewSuffix)).constData());
    if (!EntryExists(journal.Path()))
        return EInstallRecovery::Nothing;
    if (!journal.Read()) {
        if (journal.Refused()) {
            qWarning("The installation journal %s names %s, which lies outside the installation or below a link: "
                     "none of it is done, the files are restored from their backups, which are kept",
                     qPrintable(journal.Path()), qPrintable(journal.RefusedPath()));
            SetAside(journal, installFolder, ".refused");
            return EInstallRecovery::Refused;
        }
        qWarning("The installation journal %s cannot be read: the files are restored from their backups, "
                 "which are kept",
                 qPrintable(journal.Path()));
        SetAside(journal, installFolder, ".damaged");
        return EInstallRecovery::Damaged;
    }
    if (WriterMayRun(journal)) {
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
