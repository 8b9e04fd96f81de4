/*
 * Moves a file by renaming it, and turns to copying only when the rename fails with EXDEV and the
 * flags allow it. CopyBeside then builds a flushed temporary in the target's folder, so the last
 * step is again a rename within one file system. The source is removed only after the target's
 * folder has been synced. The replaceable rename is one unguarded pointer for the process, so it
 * must be set while no move is running.
 */
#include "platform/filemove.h"

#include "platform/fdwrite.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

RenameFunction g_Rename = nullptr;

int Rename(const char* from, const char* to) { return g_Rename ? g_Rename(from, to) : ::rename(from, to); }

// Returns false in every case, so a caller can record the code and leave in one statement.
bool Fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

// Makes the entries of the folder durable (a rename is only on the disk once its folder is).
int SyncFolderOf(const QByteArray& path)
{
    // The absolute path gives a bare name such as "a.txt" the current folder as its parent.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is taken before the close, which could overwrite it.
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

// Copies the bytes of source into a new temporary beside target, with the source's mode, and
// flushes it. The temporary's name on success; empty with *error set otherwise (nothing left).
QByteArray CopyBeside(const QByteArray& source, const QByteArray& target, int* error)
{
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(error, errno), QByteArray();
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        Fail(error, errno);
        ::close(in);
        return QByteArray();
    }
    QByteArray temp = target + ".moveXXXXXX";
    // mkostemp creates the file for its owner alone; the source's mode follows once the bytes are
    // complete.
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        Fail(error, errno);
        ::close(in);
        return QByteArray();
    }
    int rc = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            rc = errno;
            break;
        }
        if (n == 0)
            break;
        if ((rc = WriteAll(out, buffer, n)) != 0)
            break;
    }
    // The mask removes the file type: 0100644 becomes 0644.
    if (rc == 0 && ::fchmod(out, st.st_mode & 07777) != 0)
        rc = errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (rc == 0 && ::fsync(out) != 0)
        rc = errno;
    // A close can still report a failed write; an earlier error takes precedence.
    if (::close(out) != 0 && rc == 0)
        rc = errno;
    ::close(in);
    if (rc != 0) {
        ::unlink(temp.constData());
        Fail(error, rc);
        return QByteArray();
    }
    return temp;
}

bool Exists(const QByteArray& path)
{
    struct stat st {};
    // The link itself is examined, so a symbolic link that leads nowhere still counts as existing.
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace

void SetRenameFunction(RenameFunction f) { g_Rename = f; }

bool StrennixExW(const QString& sourcePath, const QString& targetPath, unsigned flags, int* error)
{
    const QByteArray source = QFile::encodeName(sourcePath);
    const QByteArray target = QFile::encodeName(targetPath);
    if (source.isEmpty() || target.isEmpty())
        return Fail(error, ENOENT);
    if (!Exists(source))
        return Fail(error, errno);
    if (!(flags & kMoveReplaceExisting) && Exists(target))
        return Fail(error, EEXIST);

    if (Rename(source.constData(), target.constData()) == 0) {
        // When this sync fails the result is false although the file already bears its new name.
        if (flags & kMoveWriteThrough) {
            if (const int rc = SyncFolderOf(target))
                return Fail(error, rc);
        }
        return true;
    }
    const int renameError = errno;
    if (renameError != EXDEV || !(flags & kMoveCopyAllowed))
        return Fail(error, renameError);

    // Across file systems: the complete copy replaces the target in one rename.
    const QByteArray temp = CopyBeside(source, target, error);
    if (temp.isEmpty())
        return false;
    // Calls the system directly, so a replacement function that fails with EXDEV still lets the
    // copying path finish.
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int rc = errno;
        ::unlink(temp.constData());
        return Fail(error, rc);
    }
    // A failure here or in the unlink below returns false with both source and target complete.
    if (const int rc = SyncFolderOf(target))
        return Fail(error, rc);
    if (::unlink(source.constData()) != 0)
        return Fail(error, errno);
    if (flags & kMoveWriteThrough)
        SyncFolderOf(source); // the source's removal; the target is already safe
    return true;
}

} // namespace platform
