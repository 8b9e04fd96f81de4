#include "launcher/launcher.h"

#include "core/rightsprobe.h"

#include <QDir>
#include <QFileInfo>

namespace launcher {
namespace {

const QString kKeyFileName = QStringLiteral("keldb.key");
const QString kUpdaterName = QStringLiteral("morvady");

} // namespace

QString KeyFilePath(const QString& folder)
{
    // Name filters of QDir match without regard to case.
    const QStringList found = QDir(folder).entryList({kKeyFileName}, QDir::Files | QDir::Hidden | QDir::System);
    return QDir(folder).filePath(found.isEmpty() ? kKeyFileName : found.first());
}

int RunPelvorn(const QString& currentFolder, const QString& programFolder, const ProbeFunction& probe,
               const StartFunction& start)
{
    const QString keyFile = KeyFilePath(currentFolder);
    const bool elevate = probe(keyFile); // asked before the key file's presence, as always
    if (!QFileInfo(keyFile).isFile())
        return 0;
    const QString updater = QDir(QFileInfo(programFolder).absoluteFilePath()).filePath(kUpdaterName);
    const SProgramStart how = ProgramStart(updater, {}, elevate);
    start(how.program, how.arguments, currentFolder);
    return 0;
}

} // namespace launcher
