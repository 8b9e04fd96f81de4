#include "platform/ui/picturelib.h"

#include "platform/picturemanifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <optional>

namespace {

struct Library {
    QString Folder;
    std::optional<SPictureManifest> Files; // read on the first asking
    QHash<QString, QPixmap> Loaded; // by file name
};

Library& Lib()
{
    static Library lib;
    return lib;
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

const SPictureManifest& Files()
{
    Library& lib = Lib();
    if (!lib.Files)
        lib.Files = ReadPictureManifest(ProgramPictureFolder());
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
