#include "core/restart.h"

#include "core/singleinstance.h"
#include "platform/namedlock.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

namespace {

const QString kRestartMarker = QStringLiteral("--Restart");
const QString kRestartMutexName = QStringLiteral("TPNL_JVVIBHJ-IQYMW_EKZZ");

// Held from a successful RestartApplication until ReleaseRestartMutex; null otherwise.
std::unique_ptr<platform::CNamedLock> g_pRestartMutex;

QString RestartMutexPath()
{
    return platform::NamedObjectPath(kRestartMutexName, InstanceFolder()) + QStringLiteral(".lock");
}

} // namespace

bool IsRestartLaunch(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' ')).contains(kRestartMarker, Qt::CaseSensitive);
}

bool IsRestartLaunch()
{
    return IsRestartLaunch(QCoreApplication::arguments());
}

bool WaitForPreviousInstance()
{
    // This process restarting itself holds the mutex already; waiting on it would never end.
    if (g_pRestartMutex)
        return true;
    platform::CNamedLock mutex(RestartMutexPath());
    if (mutex.Lock(-1))
        mutex.Unlock();
    return true;
}

bool RestartApplication()
{
    // A restart of this process is under way already.
    if (g_pRestartMutex)
        return false;
    auto mutex = std::make_unique<platform::CNamedLock>(RestartMutexPath());
    if (!mutex->TryLock() && mutex->WasHeldByOther()) {
        if (mutex->Lock(-1))
            mutex->Unlock();
        return false;
    }
    // The new copy inherits nothing of this one, not even its standard channels: it outlives
    // this process and must not write into a pipe whose reader has gone.
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({kRestartMarker});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const bool started = process.startDetached();
    // Without a new copy nobody waits for the mutex; keeping it would refuse every later try.
    if (started && mutex->IsLocked())
        g_pRestartMutex = std::move(mutex);
    return started;
}

bool ReleaseRestartMutex()
{
    if (!g_pRestartMutex)
        return false;
    g_pRestartMutex.reset();
    return true;
}
