#pragma once
// Update packs for the newer instrument's tests: the emulator makes them ("--make-pack") into a
// documents folder, as the maker's installer would.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vantrix_pack {

// The installed pack, and the versions an older pack left on the instrument (what it reports,
// with the same compatibility).
inline const QStringList kNewPack = {QStringLiteral("--app"), QStringLiteral("1.2.3.5"), QStringLiteral("--handheld"),
    QStringLiteral("2.2.0"), QStringLiteral("--db"), QStringLiteral("5.7.0.0"), QStringLiteral("--sensor"), QStringLiteral("1.4.0"),
    QStringLiteral("--size"), QStringLiteral("12288")};
inline const QStringList kOldPack = {QStringLiteral("--app"), QStringLiteral("1.2.3.4"), QStringLiteral("--handheld"),
    QStringLiteral("2.1.0"), QStringLiteral("--db"), QStringLiteral("5.6.7.8"), QStringLiteral("--sensor"), QStringLiteral("1.3.0"),
    QStringLiteral("--size"), QStringLiteral("12288")};

// Makes a pack of these versions into the documents folder; false when the emulator failed.
inline bool MakePack(const QString& documents, const QStringList& options)
{
    QProcess p;
    p.start(QStringLiteral(TARVELLO_VANTRIX_EMULATOR),
        QStringList {QStringLiteral("--make-pack"), documents, QStringLiteral("--market"), QStringLiteral("DEMO")} + options);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace vantrix_pack
