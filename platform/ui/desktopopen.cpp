/*
 * Hands a local path to the desktop as a file URL, unless an installed opener is there to take it.
 */
#include "platform/ui/desktopopen.h"

#include <QDesktopServices>

namespace {
DesktopOpener& Opener()
{
    static DesktopOpener opener;
    return opener;
}
} // namespace

bool OpenWithDesktop(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

void SetDesktopOpener(DesktopOpener opener) { Opener() = std::move(opener); }
