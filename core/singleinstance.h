#pragma once
// One running instance per user and installation: a second start signals the running one
// and ends; the running one's activation watcher reports the request to the GUI thread.

#include "platform/namedlock.h"

#include <QString>
#include <QThread>

#include <atomic>

// The installation folder that names the shared objects: the program folder when the
// application has recorded one, else the folder of the running program.
QString InstanceFolder();

// The single-instance event "QuorraSynchObj" of one installation.
class CSingleInstanceEvent {
public:
    // An empty folder means InstanceFolder(). uid -1 is this process's user; another uid looks
    // at that user's instance (an elevated updater asking about the invoking user's program).
    explicit CSingleInstanceEvent(const QString& installFolder = QString(), long uid = -1);

    // Creates the event for this process. False when it already existed, that is, another
    // instance of the installation runs: signal it (Set) and end. When the shared object
    // cannot be made at all, the process goes on as the instance (true).
    bool Create();
    // Gives the event up (at shutdown); another start may then become the instance.
    void Close();
    bool IsCreated() const { return m_Lock.IsLocked(); }

    // Signals the running instance and returns as soon as it has acknowledged the signal; while
    // it is still starting and not yet listening, keeps trying for at most timeoutMs (a bound
    // for an instance that never answers, not a wait). False when no instance runs or none
    // acknowledged.
    bool Set(int timeoutMs = 5000) const;
    // Asks the running instance to open the file (an absolute path), trying as Set does.
    // False when no instance runs, none could be reached, or the path is no valid request.
    bool RequestOpen(const QString& path, int timeoutMs = 5000) const;
    // True when an instance of the installation runs (this process included).
    bool IsInstanceRunning() const;
    // Waits until no instance of the installation runs; -1 waits without a time limit.
    // False when the time ran out.
    bool WaitUntilNoInstance(int timeoutMs = -1) const;

    // Where the running instance listens.
    QString ChannelPath() const { return m_Path; }

private:
    // Sends by send(socket path, time left, reached) until acknowledged, while an instance runs
    // that has not been reached yet.
    template <typename Send>
    bool Deliver(int timeoutMs, Send send) const;

    QString m_Path;
    platform::CNamedLock m_Lock;
};

// Watches the single-instance event from its own thread and emits activationRequested on
// every signal; receivers on the GUI thread get it queued and bring the window forward. No
// window is touched from the watcher's thread.
class CActivationWatcher : public QThread {
    Q_OBJECT
public:
    explicit CActivationWatcher(const CSingleInstanceEvent& event, QObject* parent = nullptr);
    ~CActivationWatcher() override;

    // The stop event: ends the watch loop and waits for the thread.
    void Stop();
    // True once the watcher listens for signals.
    bool IsWatching() const { return m_bWatching.load(); }

signals:
    void activationRequested();
    // A same-user request to open the file at the path (absolute; not yet checked to exist).
    void openRequested(const QString& path);

protected:
    void run() override;

private:
    int InitInstance();

    QString m_Path;
    std::atomic<bool> m_bWatching{false};
};
