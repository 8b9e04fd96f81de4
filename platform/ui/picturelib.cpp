#include "platform/ui/picturelib.h"

#include "platform/picturemanifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>

namespace {

// Pictures decoded ahead on a worker (PrefetchProgramPictures), by file name, until they are
// taken. The worker stops at the next file when asked to, and is waited for before it goes.
struct SPrefetch {
    std::mutex Lock;
    QHash<QString, QImage> Decoded;
    std::atomic<bool> Stop{false};
    std::future<void> Worker; // last: it goes first, while what it writes to still exists

    ~SPrefetch() { Finish(); }
    void Finish()
    {
        Stop = true;
        if (Worker.valid())
            Worker.wait();
    }
    // The decoded picture of the file, taken out; null when the worker has not decoded it.
    QImage Take(const QString& file)
    {
        const std::lock_guard<std::mutex> hold(Lock);
        return Decoded.take(file);
    }
};

struct Library {
    QString Folder;
    std::optional<SPictureManifest> Files; // read on the first asking
    QHash<QString, QPixmap> Loaded; // by file name
    SPrefetch Prefetch;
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
    lib.Prefetch.Finish();
    // The next folder may be decoded ahead in its turn.
    lib.Prefetch.Worker = std::future<void>();
    lib.Prefetch.Decoded.clear();
    lib.Prefetch.Stop = false;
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
    // Decoded ahead, or read now (the worker may not have come to it yet).
    QImage ahead = lib.Prefetch.Take(file);
    QPixmap picture = ahead.isNull() ? QPixmap(QDir(ProgramPictureFolder()).filePath(file)) : QPixmap::fromImage(std::move(ahead));
    if (!picture.isNull())
        lib.Loaded.insert(file, picture);
    return picture;
}

// Whether a pixmap made from a picture with see-through pixels holds it premultiplied on 32
// bits, as it does where the screen's own format is 32-bit RGB: the premultiplied picture is
// then what the pixmap takes over as it is (the same pixels, the conversion done already).
bool PixmapsPremultiply()
{
    QPixmap probe(1, 1);
    probe.fill(Qt::transparent);
    return QPixmap(1, 1).toImage().format() == QImage::Format_RGB32
        && probe.toImage().format() == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void PrefetchProgramPictures()
{
    Library& lib = Lib();
    if (lib.Prefetch.Worker.valid())
        return;
    // The ribbon's strips first: the first window's ribbon asks for them before anything else.
    QStringList files = Files().Numbered.values() + Files().Named.values();
    files.removeDuplicates();
    std::stable_partition(files.begin(), files.end(),
                          [](const QString& f) { return f.contains(QLatin1String("ribbon"), Qt::CaseInsensitive); });
    const QDir folder(ProgramPictureFolder());
    SPrefetch& prefetch = lib.Prefetch;
    const bool premultiply = PixmapsPremultiply();
    prefetch.Worker = std::async(std::launch::async, [&prefetch, folder, files, premultiply] {
        for (const QString& file : files) {
            if (prefetch.Stop)
                return;
            QImage image(folder.filePath(file));
            if (image.isNull())
                continue;
            // The conversion a pixmap would make of it on the GUI thread, made here.
            if (premultiply && image.format() == QImage::Format_ARGB32)
                image.convertTo(QImage::Format_ARGB32_Premultiplied);
            const std::lock_guard<std::mutex> hold(prefetch.Lock);
            prefetch.Decoded.insert(file, std::move(image));
        }
    });
}

void StopPrefetchingPictures() { Lib().Prefetch.Finish(); }

void WaitForPrefetchedPictures()
{
    if (Lib().Prefetch.Worker.valid())
        Lib().Prefetch.Worker.wait();
}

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
