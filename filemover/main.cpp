// Strennix: puts a new updater in place (source, target, a flag that has no effect).

#include "filemover/filemover.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 0;
    QCoreApplication app(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    QString message;
    const int rc = filemover::RunStrennix(arguments, QCoreApplication::applicationDirPath(), &message);
    if (!message.isEmpty())
        std::fprintf(stderr, "%s\n", QFile::encodeName(message).constData());
    return rc;
}
