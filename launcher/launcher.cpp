#include "launcher/launcher.h"

#include "core/rightsprobe.h"
#include "platform/childprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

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
    if (!start(how.program, how.arguments, currentFolder) && how.elevated)
        start(updater, {}, currentFolder);
    return 0;
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder, bool elevated)
{
    if (!elevated)
        return QProcess::startDetached(program, arguments, folder);
    // pkexec refuses a caller whose parent is gone: Pelvorn stays until it ends.
    const std::optional<platform::SChildEnd> end = platform::RunChild(program, arguments, folder);
    if (!end)
        return false;
    if (platform::IsElevationRefusal(end->exitCode)) {
        std::fprintf(stderr, "pelvorn: %s refused: %s\n", qPrintable(program), qPrintable(end->errors.trimmed()));
        return false;
    }
    return true;
}

} // namespace launcher
