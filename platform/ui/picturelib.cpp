#include "platform/ui/picturelib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <optional>

namespace {

struct Manifest {
    QHash<int, QString> Numbered;
    QHash<QString, QString> Named;
};

struct Library {
    QString Folder;
    std::optional<Manifest> Files; // read on the first asking
    QHash<QString, QPixmap> Loaded; // by file name
};

Library& Lib()
{
    static Library lib;
    return lib;
}

Manifest ReadManifest(const QString& folder)
{
    Manifest files;
    QFile f(QDir(folder).filePath(QStringLiteral("manifest.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        const QString key = parts.value(0);
        const QString file = parts.value(1);
        // Only plain names inside the folder.
        if (key.isEmpty() || file.isEmpty() || file.contains(u'/') || file.contains(u'\\') || file == QLatin1String(".."))
            continue;
        bool ok = false;
        const int number = key.toInt(&ok);
        if (ok)
            files.Numbered.insert(number, file);
        else
            files.Named.insert(key, file);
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

namespace {

const Manifest& Files()
{
    Library& lib = Lib();
    if (!lib.Files)
        lib.Files = ReadManifest(ProgramPictureFolder());
    return *lib.Files;
}

QPixmap LoadFile(const QString& file)
{
    Library& lib = Lib();
    if (auto it = lib.Loaded.constFind(file); it != lib.Loaded.constEnd())
        return *it;
    QPixmap picture(QDir(ProgramPictureFolder()).filePath(file));
    if (!picture.isNull())
        lib.Loaded.insert(file, picture);
    return picture;
}

} // namespace

QPixmap ProgramPicture(int number)
{
    const QString file = Files().Numbered.value(number);
    return file.isEmpty() ? QPixmap() : LoadFile(file);
}

QPixmap ProgramNamedPicture(const QString& name)
{
    const QString file = Files().Named.value(name);
    return file.isEmpty() ? QPixmap() : LoadFile(file);
}
