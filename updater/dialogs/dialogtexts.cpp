/*
 * Builds the texts, captions and window positions that dialogs share, with a fallback where the
 * application object, the version information or a fitting screen is absent.
 */
#include "updater/dialogs/dialogtexts.h"

#include "core/moduleversion.h"
#include "updater/kelupdateapp.h"
#include "updater/texttable.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

QString UpdaterAppText(int id)
{
    const CKelUpdateApp* app = GetKelUpdateApp();
    // Without an application object "%1" is replaced by nothing.
    return UpdaterText(id).replace(QStringLiteral("%1"), app ? app->GetAppName() : QString());
}

QString PlainLines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString UpdaterCaption(int id)
{
    QString caption = UpdaterAppText(id);
    CModuleVersion version;
    if (version.GetFileVersionInfo(QStringLiteral("Morvady.exe")))
        caption += QStringLiteral("  v%1.%2.%3.%4")
                       .arg(version.Major())
                       .arg(version.Minor())
                       .arg(version.Build())
                       .arg(version.Revision());
    return caption;
}

QPoint PositionOnScreen(QPoint pos, QSize size)
{
    // The title area: what the user needs to grab the window again.
    const QRect title(pos, QSize(std::max(size.width(), 1), 20));
    // Only the top 20 rows are tested: on a single screen starting at (0, 0), a window at (100,
    // -30) has its title in rows -30 to -11 and is moved.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(title))
            return pos;
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry().topLeft() : QPoint(0, 0);
}
