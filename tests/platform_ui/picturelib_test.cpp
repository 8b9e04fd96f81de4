#include "platform/ui/picturelib.h"

#include <gtest/gtest.h>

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
    manifest.close();

    SetProgramPictureFolder(dir.path());
    struct Case {
        QPixmap Picture;
        bool Found;
    };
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

} // namespace
