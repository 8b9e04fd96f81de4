// The install journal's reader and the recovery that acts on it, over any bytes as the journal:
// whatever the journal says, nothing outside the installation changes. The installation holds a
// few files, their backups and a link that leads to a folder outside, laid anew for each input.
// In the input "$I" stands for the installation's folder and "$O" for the one outside, so that
// the fuzzer reaches both without guessing a temporary folder's name.

#include "core/installjournal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

// Every entry below the folder with its content, links not followed.
QByteArray Listing(const QString& folder)
{
    QByteArray out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                 | QDir::NoDotAndDotDot,
                                                             QDir::Name);
    for (const QFileInfo& fi : entries) {
        out += QFile::encodeName(fi.fileName()) + '\n';
        if (fi.isDir() && !fi.isSymLink())
            out += Listing(fi.filePath());
        else if (fi.isFile()) {
            QFile f(fi.filePath());
            if (f.open(QIODevice::ReadOnly))
                out += f.readAll() + '\n';
        }
    }
    return out;
}

struct World {
    QTemporaryDir dir;
    QString install, outside;
    QByteArray outsideBefore;

    World()
    {
        // Each recovery logs what it did; thousands of runs a second would drown the fuzzer's own.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        install = dir.filePath(QStringLiteral("inst"));
        outside = dir.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside + QStringLiteral("/gone"));
        Put(outside + QStringLiteral("/victim.txt"), "precious");
        Put(outside + QStringLiteral("/victim.txt.morvady-old"), "planted");
        Put(outside + QStringLiteral("/.victim.txt.morvady-new"), "waiting");
        outsideBefore = Listing(outside);
    }

    void LayInstallation() const
    {
        QDir(install).removeRecursively();
        QDir().mkpath(install + QStringLiteral("/data"));
        Put(install + QStringLiteral("/a.txt"), "new a");
        Put(install + QStringLiteral("/a.txt.morvady-old"), "old a");
        Put(install + QStringLiteral("/data/b.db"), "b");
        Put(install + QStringLiteral("/data/.c.db.morvady-new"), "c");
        QFile::link(outside, install + QStringLiteral("/link"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    world.LayInstallation();
    QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    text.replace("$I", QFile::encodeName(world.install)).replace("$O", QFile::encodeName(world.outside));
    Put(world.install + u'/' + QLatin1String(kInstallJournalName), text);

    CInstallJournal journal(world.install);
    journal.Read();
    RecoverInstallation(world.install);
    if (Listing(world.outside) != world.outsideBefore) {
        std::fprintf(stderr, "the recovery changed a file outside the installation\n");
        std::abort();
    }
    return 0;
}
