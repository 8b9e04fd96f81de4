#pragma once
// Opening a file with the application the desktop associates with its type (the shell's "open"
// verb). The desktop tells only whether it took the file, not why it did not. Tests install an
// opener of their own, so that nothing is started. GUI thread only.

#include <QString>
#include <QUrl>

#include <functional>

using DesktopOpener = std::function<bool(const QUrl& url)>;

// True when the desktop (or the installed opener) took the file at the local path.
bool OpenWithDesktop(const QString& path);
// Installs the opener; an empty one restores the desktop's own.
void SetDesktopOpener(DesktopOpener opener);
