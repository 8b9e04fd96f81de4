/*
 * Starts a program with posix_spawn, its standard error going to an unlinked temporary file, then
 * collects the exit code and the start of that text. RunChild does both on the calling thread;
 * StartWatchedChild leaves the waiting to a detached thread, which reports through a CChildWatch.
 * The mutex in SShared settles the race between that report and the receiver's destruction. Each
 * SChild goes to Wait once, since Wait reaps the process and closes the descriptor.
 */
#include "platform/childprocess.h"

#include <QFile>
#include <QMetaObject>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr qsizetype kKeptErrorBytes = 4096;

struct SChild {
    pid_t pid = -1;
    int errorsFd = -1; // the child's standard error, unlinked
};

std::optional<SChild> Spawn(const QString& program, const QStringList& arguments, const QString& folder)
{
    char errorsTemplate[] = "/tmp/tarvello-child-XXXXXX";
    const int errorsFd = ::mkostemp(errorsTemplate, O_CLOEXEC);
    if (errorsFd < 0)
        return std::nullopt;
    ::unlink(errorsTemplate);
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    // argv only borrows the buffers of args, so args must be complete by now and outlive the
    // spawn.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order added: the duplicate has to exist before the descriptors above
    // standard error are closed, errorsFd normally among them.
    posix_spawn_file_actions_adddup2(&actions, errorsFd, STDERR_FILENO);
    // Nothing else of this process (its instance lock, its sockets) reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!dir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    pid_t pid = -1;
    // There is no PATH search, so program must be a path. A relative one is resolved after the
    // change of folder.
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ::close(errorsFd);
        return std::nullopt;
    }
    return SChild{pid, errorsFd};
}

SChildEnd Wait(const SChild& child)
{
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(child.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    SChildEnd end;
    // A child that exits with 3 gives 3; one killed by a signal, or a failed wait, gives -1.
    end.exitCode = r == child.pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QByteArray errors(kKeptErrorBytes, '\0');
    // The child shares this descriptor's file offset, which its writes have moved to the end;
    // reading from offset 0 explicitly gets the start.
    const ssize_t n = ::pread(child.errorsFd, errors.data(), size_t(errors.size()), 0);
    ::close(child.errorsFd);
    errors.truncate(n > 0 ? qsizetype(n) : 0);
    end.errors = QString::fromUtf8(errors);
    return end;
}

// Lives in the receiver's thread as its child; the waiting thread posts to it only while it exists.
class CChildWatch : public QObject {
public:
    // Held by both the watch and the waiting thread, so the mutex outlives whichever goes first.
    struct SShared {
        std::mutex mutex;
        CChildWatch* watch = nullptr;
    };
    CChildWatch(QObject* receiver, std::function<void(const SChildEnd&)> onEnd)
        : QObject(receiver), m_OnEnd(std::move(onEnd)), m_pShared(std::make_shared<SShared>())
    {
        m_pShared->watch = this;
    }
    ~CChildWatch() override
    {
        // Waits while the thread is posting; afterwards the thread finds null and posts nothing.
        const std::lock_guard<std::mutex> lock(m_pShared->mutex);
        m_pShared->watch = nullptr;
    }
    std::shared_ptr<SShared> Shared() const { return m_pShared; }
    void Ended(const SChildEnd& end)
    {
        if (m_OnEnd)
            m_OnEnd(end);
        // Deferred because this runs inside an event delivered to this very object.
        deleteLater();
    }

private:
    std::function<void(const SChildEnd&)> m_OnEnd;
    std::shared_ptr<SShared> m_pShared;
};

} // namespace

std::optional<SChildEnd> RunChild(const QString& program, const QStringList& arguments, const QString& folder)
{
    const std::optional<SChild> child = Spawn(program, arguments, folder);
    if (!child)
        return std::nullopt;
    return Wait(*child);
}

bool StartWatchedChild(const QString& program, const QStringList& arguments, const QString& folder, QObject* receiver,
                       std::function<void(const SChildEnd&)> onEnd)
{
    const std::optional<SChild> child = Spawn(program, arguments, folder);
    if (!child)
        return false;
    std::shared_ptr<CChildWatch::SShared> shared;
    // Qt wants a child object made in its parent's thread, so with a receiver this call belongs on
    // that thread. Without one the child is still reaped, but onEnd is never called.
    if (receiver)
        shared = (new CChildWatch(receiver, std::move(onEnd)))->Shared();
    std::thread([c = *child, shared] {
        const SChildEnd end = Wait(c);
        if (!shared)
            return;
        // Held across the post so that the watch cannot vanish between the test and the call. A
        // queued call still pending when the watch dies is discarded with it.
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (CChildWatch* watch = shared->watch)
            QMetaObject::invokeMethod(watch, [watch, end] { watch->Ended(end); }, Qt::QueuedConnection);
    }).detach();
    return true;
}

} // namespace platform
