#include "updater/fileops.h"

#include "core/files.h"
#include "platform/filemove.h"
#include "platform/useraccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool IsLink(const QString& path) { return QFileInfo(path).isSymLink(); }

// What stands for clearing the read-only attribute; a link's own mode means nothing.
void MakeWritable(const QString& path)
{
    if (IsLink(path))
        return;
    QFile f(path);
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
}

bool Exists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}
} // namespace

void DeleteFileForced(const QString& path)
{
    const platform::CUserFileAccess access(path);
    ForceDeleteFile(path);
}

bool CopyFileForced(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const platform::CUserFileAccess access(target); // the source is read with the run's rights
    const QFileInfo ti(target);
    QTemporaryFile temp(ti.absolutePath() + QStringLiteral("/.") + ti.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    for (;;) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty())
            break;
        if (temp.write(chunk) != chunk.size())
            return false;
    }
    if (in.error() != QFileDevice::NoError || !temp.flush())
        return false;
    temp.setPermissions(in.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    temp.close();
    if (!platform::StrennixExW(temp.fileName(), target, platform::kMoveReplaceExisting))
        return false;
    temp.setAutoRemove(false); // it is the target now
    return Exists(target);
}

bool CopyCheckedFile(const QString& source, const QString& target, qint64 maxSize, bool exactSize, QByteArray* sha256)
{
    // Non-blocking, so that a pipe in the file's place cannot hold the run; refused below anyway.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    return CopyCheckedHandle(fd, target, maxSize, exactSize, sha256);
}

bool CopyCheckedHandle(int fd, const QString& target, qint64 maxSize, bool exactSize, QByteArray* sha256)
{
    if (fd < 0)
        return false;
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (maxSize >= 0 && st.st_size > maxSize)
        || (exactSize && st.st_size != maxSize))
        return false;
    const platform::CUserFileAccess access(target); // the source is read with the run's rights
    const QFileInfo ti(target);
    QTemporaryFile temp(ti.absolutePath() + QStringLiteral("/.") + ti.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 left = st.st_size;
    while (left > 0) {
        const QByteArray chunk = in.read(std::min<qint64>(left, 1 << 16));
        if (chunk.isEmpty() || temp.write(chunk) != chunk.size())
            return false;
        hash.addData(chunk);
        left -= chunk.size();
    }
    // A file that grew after it was measured is not the one measured.
    char extra;
    if (in.error() != QFileDevice::NoError || in.read(&extra, 1) != 0 || !temp.flush())
        return false;
    temp.setPermissions(QFileDevice::Permissions(st.st_mode & 0777) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    temp.close();
    if (!platform::StrennixExW(temp.fileName(), target, platform::kMoveReplaceExisting))
        return false;
    temp.setAutoRemove(false); // it is the target now
    if (!Exists(target))
        return false;
    if (sha256)
        *sha256 = hash.result();
    return true;
}

void RenameFileForced(const QString& source, const QString& target)
{
    const platform::CUserFileAccess access(target);
    if (platform::StrennixExW(source, target, platform::kMoveReplaceExisting))
        MakeWritable(target);
}

void EmptyFolder(const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (fi.isDir() && !fi.isSymLink())
            continue; // a sub-folder stays, as deleting it as a file would fail
        DeleteFileForced(fi.filePath());
    }
}

QString GetProductVersion(const QString& path)
{
    // Put together here, so that this program's own search text never reads as a marker.
    const QByteArray marker = QByteArray("\x7f") + "TarvelloProductVersion" + "\x7f";
    constexpr qsizetype kMaxVersion = 64;
    constexpr qsizetype kChunk = 1 << 20;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The file is searched in pieces that overlap by the marker and the longest version.
    QByteArray window;
    for (;;) {
        const QByteArray chunk = f.read(kChunk);
        if (chunk.isEmpty())
            return QString();
        window += chunk;
        const qsizetype at = window.indexOf(marker);
        if (at >= 0) {
            qsizetype start = at + marker.size();
            if (window.size() - start < kMaxVersion + 1 && !f.atEnd()) {
                window += f.read(kMaxVersion + 1);
            }
            QByteArray version;
            for (qsizetype i = start; i < window.size() && window[i] != '\0' && version.size() <= kMaxVersion; ++i)
                version += window[i];
            if (version.size() > kMaxVersion)
                return QString(); // not a version text
            return QString::fromLatin1(version).replace(QStringLiteral(", "), QStringLiteral("."));
        }
        const qsizetype keep = marker.size() - 1;
        if (window.size() > keep)
            window = window.right(keep);
    }
}

QString PadVersion(const QString& version, int parts)
{
    const qsizetype dots = version.size() > 1 ? QStringView(version).mid(1).count(u'.') : 0;
    QString out = version;
    for (qsizetype i = dots; i < parts; ++i)
        out += QStringLiteral(".0");
    return out;
}

bool FindWindowByTitleProc(const QString& windowTitle, const QString& parameter)
{
    const qsizetype semi = parameter.indexOf(u';');
    const QString first = semi < 0 ? QString() : parameter.left(semi);
    const QString second = semi < 0 ? parameter : parameter.mid(semi + 1);
    const QString title = windowTitle.left(127);
    return !(title.contains(second) && !title.contains(first));
}

int WriteTextCrLf(QIODevice& file, const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    const QStringView chars = zero < 0 ? QStringView(text) : QStringView(text).left(zero);
    QByteArray bytes;
    bytes.reserve(chars.size() * 2 + 16);
    const auto put = [&bytes](char16_t u) {
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    };
    for (const QChar c : chars) {
        if (c == u'\n')
            put(u'\r');
        put(c.unicode());
    }
    file.write(bytes);
    return int(chars.size());
}
