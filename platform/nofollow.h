#pragma once
// Folders opened for root's writes without following links: a write made relative to such a
// descriptor lands in the folder that was opened, whatever link is swapped into its path later.
// Where root's writes cannot be steered (the process is not root, or the path lies in the
// invoking user's home, which is reached with that user's rights), links are followed as the
// user's own programs follow them. Descriptors are close-on-exec and the caller's to close.

#include <QString>
#include <QStringList>

namespace platform {

// The folder (absolute) opened by walking from "/" one name at a time, never following a link:
// a link or a missing folder anywhere along the path fails it; -1 on failure.
int OpenFolderNoFollow(const QString& folder);
// The entry parts (names, no "." or "..") below the open folder top, each folder entered without
// following a link and the last opened with flags plus O_NOFOLLOW; -1 on failure.
int OpenBelowNoFollow(int top, const QStringList& parts, int flags);

} // namespace platform
