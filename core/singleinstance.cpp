/*
 * Keeps one instance per user and installation through two objects named after both: a lock that
 * marks an instance as alive, and a channel on which it takes requests. Senders keep trying the
 * channel only while the lock is held, so an instance takes the lock with Create before its
 * watcher starts to listen. The watcher passes the requests on as signals from its own thread.
 */
#include "core/singleinstance.h"

#include "core/appservices.h"
#include "platform/instancechannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

const QString kEventName = QStringLiteral("QuorraSynchObj");
constexpr int kRetryMs = 50;

QString LockPathOf(const QString& objectPath)
{
    return objectPath + QStringLiteral(".lock");
}

} // namespace

QString InstanceFolder()
{
    const QString folder = AppServices().GetProgramFolder();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

// The lock's path is built from m_Path, so m_Path must stay declared before m_Lock: members are
// initialised in the order of their declaration.
CSingleInstanceEvent::CSingleInstanceEvent(const QString& installFolder, long uid)
    : m_Path(platform::NamedObjectPath(kEventName, installFolder.isEmpty() ? InstanceFolder() : installFolder, uid))
    , m_Lock(LockPathOf(m_Path))
{
}

bool CSingleInstanceEvent::Create()
{
    if (m_Lock.TryLock())
        return true;
    return !m_Lock.WasHeldByOther();
}

void CSingleInstanceEvent::Close()
{
    m_Lock.Unlock();
}

template <typename Send>
bool CSingleInstanceEvent::Deliver(int timeoutMs, Send send) const
{
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // A timeout of 0 still makes one attempt: the time left is raised from 0 to 1 ms, and the
    // expired deadline ends the loop only after the send.
    for (;;) {
        // The answer is awaited as long as the time allows: it ends the wait, not a clock.
        const int left = deadline.isForever() ? -1 : static_cast<int>(qMax<qint64>(deadline.remainingTime(), 1));
        bool reached = false;
        if (send(m_Path, left, &reached))
            return true;
        // A request that reached the instance is never sent twice. The instance takes the
        // event before it listens: until then, keep trying while it lives.
        if (reached || !IsInstanceRunning() || deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
}

bool CSingleInstanceEvent::Set(int timeoutMs) const
{
    return Deliver(timeoutMs, [](const QString& path, int ms, bool* reached) { return platform::SendActivation(path, ms, reached); });
}

bool CSingleInstanceEvent::RequestOpen(const QString& file, int timeoutMs) const
{
    if (!platform::IsValidOpenPath(file))
        return false;
    return Deliver(timeoutMs, [&file](const QString& path, int ms, bool* reached) {
        return platform::SendOpenRequest(path, file, ms, reached);
    });
}

bool CSingleInstanceEvent::IsInstanceRunning() const
{
    return m_Lock.IsLocked() || platform::IsLockHeld(m_Lock.Path());
}

// This process's own lock counts too, so the process that holds the event must Close it before
// waiting here without a limit.
bool CSingleInstanceEvent::WaitUntilNoInstance(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    while (IsInstanceRunning()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
    return true;
}

CActivationWatcher::CActivationWatcher(const CSingleInstanceEvent& event, QObject* parent)
    : QThread(parent)
    , m_Path(event.ChannelPath())
{
}

CActivationWatcher::~CActivationWatcher()
{
    // The thread must have ended before the QThread base is destroyed; Qt aborts the program
    // otherwise.
    Stop();
}

void CActivationWatcher::Stop()
{
    quit();
    wait();
}

void CActivationWatcher::run()
{
    InitInstance();
}

int CActivationWatcher::InitInstance()
{
    // Built here and not in the constructor, so that the server belongs to the watcher's thread
    // and exec serves its events. If Listen fails, the thread ends and IsWatching stays false.
    platform::CInstanceServer server(m_Path);
    if (!server.Listen())
        return 0;
    // Emitted from this thread; receivers living on the GUI thread get it queued.
    connect(&server, &platform::CInstanceServer::activationRequested, this, &CActivationWatcher::activationRequested,
            Qt::DirectConnection);
    connect(&server, &platform::CInstanceServer::openRequested, this, &CActivationWatcher::openRequested, Qt::DirectConnection);
    m_bWatching = true;
    exec();
    m_bWatching = false;
    return 0;
}
