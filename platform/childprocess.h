#pragma once
// Programs started as children that this process stays the parent of until they end. pkexec
// refuses a caller whose parent has gone ("Refusing to render service to dead parents."), and a
// detached start (a double fork) always leaves it so. Never through a shell. What the child
// writes to standard error goes to an unnamed temporary file (no pipe that could break when this
// process ends first, nor fill up while nobody reads); its first 4 KiB are handed back. The
// child gets standard input and output and nothing else that this process holds open.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// What a child left: its exit code (-1 when a signal ended it) and the start of what it wrote to
// standard error (UTF-8, at most 4 KiB).
struct SChildEnd {
    int exitCode = -1;
    QString errors;
};

// Starts program with the arguments in folder (the current one when empty) and waits for it;
// nullopt when it could not be started.
std::optional<SChildEnd> RunChild(const QString& program, const QStringList& arguments, const QString& folder = {});

// Starts it the same way and returns at once; a thread of its own waits for it, and onEnd is
// called on receiver's thread (queued) unless receiver is gone by then. When this process ends
// first the child goes on, neither killed nor waited for. False when it could not be started.
bool StartWatchedChild(const QString& program, const QStringList& arguments, const QString& folder, QObject* receiver,
                       std::function<void(const SChildEnd&)> onEnd);

// pkexec's own refusals: 126 when the user dismissed the authentication, 127 when the user is
// not authorised or nobody could be asked (no authentication agent).
inline bool IsElevationRefusal(int exitCode) { return exitCode == 126 || exitCode == 127; }

} // namespace platform
