#pragma once
// Morvady's file, version and window-title helpers for the run and the update worker. The file
// functions make a file writable (u+w) before deleting or replacing it, delete links as links,
// and report nothing: CopyFileForced answers through its result, the others ignore errors.

#include <QIODevice>
#include <QString>

// Makes the file writable and deletes it (a link is deleted itself); errors are ignored.
void DeleteFileForced(const QString& path);
// Replaces target by a copy of source: the copy goes into a temporary beside the target and is
// renamed over it, so a failed copy keeps the old target. The new target is writable. True
// when the target exists afterwards and the copy worked.
bool CopyFileForced(const QString& source, const QString& target);
// CopyFileForced for what root takes from outside: source is opened once, its last part no
// link, and must be a regular file of at most maxSize bytes (any size when negative; exactly
// maxSize with exactSize); the bytes copied are read from that one handle, never more than its
// size, and sha256 (when given) receives their SHA-256. False, the target kept and sha256 as it
// was, for anything else.
bool CopyCheckedFile(const QString& source, const QString& target, qint64 maxSize, bool exactSize,
                     QByteArray* sha256 = nullptr);
// CopyCheckedFile from a descriptor already open on the source; the descriptor is closed.
bool CopyCheckedHandle(int fd, const QString& target, qint64 maxSize, bool exactSize, QByteArray* sha256 = nullptr);
// Moves source onto target (within the file system), replacing it in one step; the moved file
// is writable. Errors are ignored.
void RenameFileForced(const QString& source, const QString& target);
// Deletes every entry of the folder like DeleteFileForced; sub-folders are neither entered nor
// removed. Errors are ignored.
void EmptyFolder(const QString& folder);

// The product version that the build embeds in each of our programs ("1, 0, 0, 1" after a
// fixed marker), read from the file without running it, every ", " made "."; empty when the
// file cannot be read or carries no version.
QString GetProductVersion(const QString& path);
// Appends ".0" once for each '.' missing, counted from the second character on, up to parts.
QString PadVersion(const QString& version, int parts);

// Whether a window title matches "first;second": true (go on looking) unless the title holds
// the second part and not the first. Without ';' the first part is empty and nothing matches.
bool FindWindowByTitleProc(const QString& windowTitle, const QString& parameter);

// Writes the UTF-16LE units of the text up to its first zero unit, a CR before every LF.
// Returns the number of characters written from the text (the added CRs not counted).
int WriteTextCrLf(QIODevice& file, const QString& text);
