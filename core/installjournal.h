#pragma once
// The journal that makes an update's installation all or nothing across a kill or a power
// loss. Before anything of the installation changes, the updater writes the list of files it
// will put in place (".morvady-journal" in the installation folder, written beside and renamed
// over, flushed); the journal then moves through three states, each written the same way:
//   prepared   the new contents are being written beside their targets ("." + name +
//              ".morvady-new"); the installation itself is unchanged
//   swapping   each old file is kept as its backup (target + ".morvady-old") and the new one is
//              renamed over it
//   committed  every new file is in place; only the backups remain to be removed
// Whoever starts next (the updater's run, Tarvello's start) calls RecoverInstallation first: a
// journal short of "committed" rolls the swap back from the backups, a committed one is
// finished, and the leftovers it names go. Afterwards there is no journal.
//
// A journal is trusted only as far as its paths go: each lies below one of the run's folders
// (the installation folder, and the folders of the application's own files the caller names),
// reached from there without a link. A journal naming any other path is refused whole: nothing
// of it is done. It records the boot it was written in, so that after a power loss a process
// that now has the writer's id does not keep the recovery away.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

inline constexpr char kInstallJournalName[] = ".morvady-journal";
inline constexpr char kInstallNewSuffix[] = ".morvady-new";
inline constexpr char kInstallOldSuffix[] = ".morvady-old";

// Where a target's new content waits, and where its old content is kept during the swap.
QString InstallTempPath(const QString& target);
QString InstallBackupPath(const QString& target);

class CInstallJournal {
public:
    enum class EState { Prepared, Swapping, Committed };
    struct SEntry {
        QString target;       // absolute path of the installed file
        bool existed = false; // an old file was there when the journal was begun
    };

    // The journal of installFolder; its paths may lie below that folder or below otherFolders.
    explicit CInstallJournal(QString installFolder, QStringList otherFolders = {});
    QString Path() const;

    // Writes the journal anew in state Prepared: the entries and the folders that will be made
    // (from the top down). False, nothing written, when a path is not one the journal accepts
    // (AcceptsPath) or the file cannot be written and flushed.
    bool Begin(const std::vector<SEntry>& entries, const QStringList& madeFolders);
    // The journal written again in the next state; false when it cannot be written.
    bool SetState(EState state);
    // Removes the journal (the last step of an installation or a recovery).
    void Remove();

    // Rolls back what the entries of an uncommitted journal changed: backups renamed over their
    // targets, new files that had no old one removed, waiting contents and made folders removed.
    void RollBack() const;
    // Finishes a committed journal: the backups and any waiting content removed.
    void Finish() const;

    // Reads the journal; false when it is missing or damaged (a missing "end" line included).
    // A path it does not accept makes it Refused(), with that path in RefusedPath().
    bool Read();
    bool Refused() const { return !m_strRefusedPath.isNull(); }
    QString RefusedPath() const { return m_strRefusedPath; }
    EState State() const { return m_State; }
    // The process that wrote the journal read, and the boot it was written in (empty for a
    // journal written before boots were recorded).
    qint64 WriterPid() const { return m_nPid; }
    QByteArray WriterBoot() const { return m_strBoot; }

    // A path the journal may name: absolute, clean, one line, strictly below one of its folders,
    // and no part of it below that folder, the last excepted, an existing link.
    bool AcceptsPath(const QString& path) const;

private:
    bool Write() const;

    QString m_strFolder;
    QStringList m_lstRoots; // the installation folder first, each clean, without a trailing '/'
    QString m_strRefusedPath;
    QByteArray m_strBoot;
    EState m_State = EState::Prepared;
    std::vector<SEntry> m_Entries;
    QStringList m_lstFolders;
    qint64 m_nPid = 0;
};

// What a recovery found.
enum class EInstallRecovery {
    Nothing,    // no journal
    Busy,       // the process that wrote the journal still runs: left alone
    RolledBack, // an interrupted installation was undone
    Finished,   // a committed one was finished
    Refused,    // a journal naming a path outside the run's folders or below a link: nothing of
                // it done, the backups of the installation copied back as for Damaged, the
                // journal kept aside as ".morvady-journal.refused"; the log names the path
    Damaged     // a journal that cannot be read: the backups were copied back where their
                // targets are missing or differ, every backup kept, the journal kept aside
                // as ".morvady-journal.damaged"; the log says so
};
// The recovery every start of the updater and of Tarvello runs before it reads the installation;
// otherFolders as for CInstallJournal.
EInstallRecovery RecoverInstallation(const QString& installFolder, const QStringList& otherFolders = {});

// The id of the running boot (/proc/sys/kernel/random/boot_id), empty when it cannot be read.
QByteArray CurrentBootId();

// A test seam: called after every step of an installation that changes the disk, so that a
// test can end the process there. Null (the default) for none.
void SetInstallStepHook(std::function<void()> hook);
void InstallStepDone();
