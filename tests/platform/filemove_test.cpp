/*
 * Moves real files in a temporary folder and checks what the flags permit, which errno value comes
 * back and what is left at both ends. One test uses the system's rename; the other replaces it
 * through CrossDeviceScope, so that the copying path runs without a second file system.
 */
#include "platform/filemove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {
// The local QFile closes on return, so the bytes are on file before a test moves it.
QString Make(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fails as rename(2) does between two file systems: -1, with the reason in errno.
int CrossDevice(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

// Restores the default in its destructor, so a failed ASSERT that leaves the test early does not
// spoil later tests.
struct CrossDeviceScope {
    CrossDeviceScope() { platform::SetRenameFunction(&CrossDevice); }
    ~CrossDeviceScope() { platform::SetRenameFunction(nullptr); }
};
} // namespace

TEST(StrennixExWTest, ReplacesTargetOnlyWhenAllowed)
{
    QTemporaryDir dir;
    const QString source = Make(dir, QStringLiteral("new"), "new");
    const QString target = Make(dir, QStringLiteral("old"), "old");
    int error = 0;
    EXPECT_FALSE(platform::StrennixExW(source, target, 0, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(Read(target), QByteArray("old"));
    EXPECT_TRUE(platform::StrennixExW(source, target, platform::kMoveReplaceExisting | platform::kMoveWriteThrough, &error));
    EXPECT_EQ(Read(target), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(source));

    // The source went with the move above; its absence must be noticed before the target is
    // touched.
    EXPECT_FALSE(platform::StrennixExW(source, target, platform::kMoveReplaceExisting, &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(Read(target), QByteArray("new"));
}

// Across file systems: a copy replaces the target, the source goes; never a half file.
TEST(StrennixExWTest, CopiesAcrossFileSystems)
{
    QTemporaryDir dir;
    const QString source = Make(dir, QStringLiteral("new"), QByteArray(200000, 'n'));
    // The execute bit is checked on the target later, to show that the copy carries permissions
    // over.
    QFile(source).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString target = Make(dir, QStringLiteral("old"), "old");
    CrossDeviceScope crossDevice;
    int error = 0;
    // Without kMoveCopyAllowed the rename error is handed on and nothing is copied.
    EXPECT_FALSE(platform::StrennixExW(source, target, platform::kMoveReplaceExisting, &error));
    EXPECT_EQ(error, EXDEV);
    EXPECT_EQ(Read(target), QByteArray("old"));

    const unsigned flags = platform::kMoveReplaceExisting | platform::kMoveCopyAllowed | platform::kMoveWriteThrough;
    EXPECT_FALSE(platform::StrennixExW(source, dir.filePath(QStringLiteral("none/t")), flags, &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(QFileInfo::exists(source)); // the source stays when the move fails

    ASSERT_TRUE(platform::StrennixExW(source, target, flags, &error));
    EXPECT_EQ(Read(target), QByteArray(200000, 'n'));
    EXPECT_TRUE(QFileInfo(target).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(source));
    // Hidden files are listed too, so a temporary file left by the copy would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("old")}));
}
