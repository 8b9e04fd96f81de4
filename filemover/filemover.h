#pragma once
// Strennix: puts a new updater in place, moving "morvady.new" of its own folder onto the
// installed "morvady". It may run with root's rights, so it moves nothing else: both paths are
// absolute and free of links, the source is "morvady.new" in the program's own folder and the
// target is the "morvady" in that same folder (names without regard to case). It has no window; failures are
// one line for standard error.

#include <QString>
#include <QStringList>

namespace filemover {

// The move's flags: replace an existing target, copy across file systems, write through.
inline constexpr unsigned kMoveFlags = 11;

// 0 when source and target are the pair described above; EINVAL otherwise. A source that does
// not exist passes, so that the move reports it.
int CheckPair(const QString& source, const QString& target, const QString& ownFolder);

// One run over the arguments after the program name (source, target, an ignored flag). Returns
// the exit code: 0 for any other number of arguments (nothing done), 1 when the file was moved,
// else the errno, with *message (when given) set to "StrennixExW failed with error %d: %s"
// (the system's text). Nothing is moved on failure.
int RunStrennix(const QStringList& arguments, const QString& ownFolder, QString* message = nullptr);

} // namespace filemover
