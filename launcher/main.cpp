// Pelvorn: starts the updater beside it with the rights the installation needs.

#include "core/rightsprobe.h"
#include "launcher/launcher.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return launcher::RunPelvorn(QDir::currentPath(), QCoreApplication::applicationDirPath(), &NeedsElevation,
                                [](const QString& program, const QStringList& arguments, const QString& folder) {
                                    return launcher::StartProgram(program, arguments, folder, program == kPkexecPath);
                                });
}
