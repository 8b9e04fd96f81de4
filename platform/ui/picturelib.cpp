#include "platform/ui/picturelib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <optional>

namespace {

struct Library {
    QString Folder;
    std::optional<QHash<int, QString>> Files; // read on the first asking
    QHash<int, QPixmap> Loaded;
};

Library& Lib()
{
    static Library lib;
    return lib;
}

QHash<int, QString> ReadManifest(const QString& folder)
{
    QHash<int, QString> files;
    QFile f(QDir(folder).filePath(QStringLiteral("manifest.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        bool ok = false;
        const int number = parts.value(0).toInt(&ok);
        const QString file = parts.value(1);
        // Only plain names inside the folder.
        if (ok && !file.isEmpty() && !file.contains(u'/') && !file.contains(u'\\') && file != QLatin1String(".."))
            files.insert(number, file);
    }
    return files;
}

} // namespace

QString ProgramPictureFolder()
{
    Library& lib = Lib();
    if (lib.Folder.isEmpty())
        lib.Folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PICTURES"));
    return lib.Folder;
}

void SetProgramPictureFolder(const QString& folder)
{
    Library& lib = Lib();
    lib.Folder = folder;
    lib.Files.reset();
    lib.Loaded.clear();
}

QPixmap ProgramPicture(int number)
{
    Library& lib = Lib();
    if (!lib.Files)
        lib.Files = ReadManifest(ProgramPictureFolder());
    if (auto it = lib.Loaded.constFind(number); it != lib.Loaded.constEnd())
        return *it;
    const auto file = lib.Files->constFind(number);
    if (file == lib.Files->constEnd())
        return {};
    QPixmap picture(QDir(ProgramPictureFolder()).filePath(*file));
    if (!picture.isNull())
        lib.Loaded.insert(number, picture);
    return picture;
}
