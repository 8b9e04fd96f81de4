/*
 * Checks how program pictures are found through a folder's tab-separated manifest and how they
 * come out when decoded ahead. The tests write small pictures and a manifest into a temporary
 * folder, make it the program's picture folder and then ask for pictures by number or name. That
 * folder is one setting for the process, so a test sets it before the first lookup and at its end
 * goes back to the shipped pictures with an empty string. WritePictures serves the test that
 * switches between two folders.
 */
#include "platform/ui/picturelib.h"

#include "platform/picturemanifest.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ProgramPictures, ManifestListsPicturesByNumberAndByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPixmap red(3, 3);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
    QFile manifest(dir.filePath(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write("# a comment\n"
                   "12\tred.png\tby number\n"
                   "IDB_RED\tred.png\tby name\n"
                   "IDB_AWAY\t../red.png\toutside the folder\n"
                   "IDB_MISSING\tnone.png\tno file\n");
    // Closing flushes the buffered text, so the lookups below find the whole manifest on disk.
    manifest.close();

    SetProgramPictureFolder(dir.path());
    struct Case {
        QPixmap Picture;
        bool Found;
    };
    // The lookups run while this array is built, so the folder has to be set by now. Numbers and
    // names are separate keys: 12 is found by number but not as the name "12". Names match by
    // case, so idb_red misses IDB_RED.
    const Case cases[] = {
        {ProgramPicture(12), true},
        {ProgramNamedPicture(QStringLiteral("IDB_RED")), true},
        {ProgramNamedPicture(QStringLiteral("12")), false},
        {ProgramNamedPicture(QStringLiteral("IDB_AWAY")), false},
        {ProgramNamedPicture(QStringLiteral("IDB_MISSING")), false},
        {ProgramNamedPicture(QStringLiteral("idb_red")), false},
        {ProgramPicture(13), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(!cases[i].Picture.isNull(), cases[i].Found) << i;
        if (cases[i].Found) {
            EXPECT_EQ(cases[i].Picture.size(), QSize(3, 3));
        }
    }
    // Back to the shipped pictures, which hold the grey check boxes.
    SetProgramPictureFolder(QString());
    EXPECT_FALSE(ProgramNamedPicture(QStringLiteral("IDB_CHECKBOXGRAYEDCHECK")).isNull());
    EXPECT_FALSE(ProgramNamedPicture(QStringLiteral("IDB_CHECKBOXGRAYEDUNCHECK")).isNull());
}

// A folder of three pictures of one colour, listed by number 1 to 3.
void WritePictures(const QString& folder, Qt::GlobalColor colour)
{
    QFile manifest(folder + QStringLiteral("/manifest.txt"));
    // An ASSERT here leaves just this helper, not the calling test. The manifest is flushed when
    // the QFile goes out of scope at the return.
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    for (int n = 1; n <= 3; ++n) {
        QPixmap p(4, 4);
        p.fill(colour);
        const QString name = QStringLiteral("ribbon%1.png").arg(n);
        ASSERT_TRUE(p.save(folder + u'/' + name));
        manifest.write(QStringLiteral("%1\t%2\tpicture\n").arg(n).arg(name).toUtf8());
    }
}

// Decoded ahead or read when asked, a picture is the file's; pictures decoded ahead for one
// folder are never shown for another.
TEST(ProgramPictures, PicturesDecodedAheadAreTheFilesOwnAndGoWithTheirFolder)
{
    QTemporaryDir blue, green;
    ASSERT_TRUE(blue.isValid() && green.isValid());
    WritePictures(blue.path(), Qt::blue);
    WritePictures(green.path(), Qt::green);
    const auto colourOf = [](int n) { return ProgramPicture(n).toImage().pixelColor(1, 1); };

    SetProgramPictureFolder(blue.path());
    PrefetchProgramPictures();
    EXPECT_EQ(colourOf(1), QColor(Qt::blue)); // perhaps before the worker came to it
    // From here a picture may be decoded already or not, depending on how far the worker got; the
    // lookups must give blue in both cases.
    StopPrefetchingPictures();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(colourOf(n), QColor(Qt::blue)) << n;

    // Both folders use the numbers 1 to 3, so a picture kept from the blue folder would show up
    // here as a wrong colour.
    SetProgramPictureFolder(green.path());
    PrefetchProgramPictures();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(colourOf(n), QColor(Qt::green)) << n;
    SetProgramPictureFolder(QString());
}

// A picture decoded ahead is the very pixmap one read when asked would be (format and pixels):
// see-through, half see-through, opaque with and without an alpha channel, and a colour table.
TEST(ProgramPictures, APictureDecodedAheadIsThePixmapReadWhenAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage faded(6, 5, QImage::Format_ARGB32);
    faded.fill(Qt::transparent);
    // Alpha climbs from 5 at x = 0 to 205 at x = 5 in row 2; the other rows stay fully
    // transparent.
    for (int x = 0; x < 6; ++x)
        faded.setPixelColor(x, 2, QColor(200, 40 * x, 90, 40 * x + 5));
    QImage opaqueAlpha(6, 5, QImage::Format_ARGB32);
    opaqueAlpha.fill(QColor(12, 200, 70));
    QImage opaque(6, 5, QImage::Format_RGB32);
    opaque.fill(QColor(250, 3, 128));
    QImage indexed = faded.convertToFormat(QImage::Format_Indexed8);
    const QImage kinds[] = {faded, opaqueAlpha, opaque, indexed};
    QFile manifest(dir.filePath(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    for (int n = 0; n < int(std::size(kinds)); ++n) {
        ASSERT_TRUE(kinds[n].save(dir.filePath(QStringLiteral("p%1.png").arg(n))));
        manifest.write(QStringLiteral("%1\tp%1.png\tpicture\n").arg(n).toUtf8());
    }
    manifest.close();

    for (const QString& folder : {dir.path(), QString()}) {
        SetProgramPictureFolder(folder);
        const SPictureManifest files = ReadPictureManifest(ProgramPictureFolder());
        // Without entries the loops below would compare nothing and pass.
        ASSERT_FALSE(files.Numbered.isEmpty());
        QHash<int, QImage> asked;
        for (auto it = files.Numbered.cbegin(); it != files.Numbered.cend(); ++it)
            asked.insert(it.key(), ProgramPicture(it.key()).toImage());
        // The comparison depends on the pixmaps of the first pass being dropped here; otherwise
        // the second pass would meet its own earlier results.
        SetProgramPictureFolder(folder);
        PrefetchProgramPictures();
        WaitForPrefetchedPictures();
        for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
            const QImage ahead = ProgramPicture(it.key()).toImage();
            EXPECT_EQ(ahead.format(), it.value().format()) << files.Numbered.value(it.key()).toStdString();
            EXPECT_TRUE(ahead == it.value()) << files.Numbered.value(it.key()).toStdString();
        }
    }
    SetProgramPictureFolder(QString());
}

} // namespace
