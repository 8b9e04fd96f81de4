#pragma once
// CZipArchive: a ZIP file on disk that files are added to under their bare names. Create makes
// a new archive (a file of that name is replaced on Close), Open reopens an existing one to add
// more; nothing reaches the disk before Close, which reports whether the archive was written.
// Invariant: at most one archive is open; every call but Create and Open does nothing (false)
// without one. An entry name given twice is refused, so that names stay unique.

#include <QString>

struct zip;
namespace platform {
struct SZipApi;
}

class CZipArchive {
public:
    CZipArchive() = default;
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // A new, empty archive at path; false (nothing open) when it cannot be made.
    bool Create(const QString& path);
    // The existing archive at path; false when it is missing or no ZIP file.
    bool Open(const QString& path);
    // Adds the file under its bare file name with the default compression; the file is read at
    // Close. False when the file is missing or the name is already in the archive.
    bool AddFile(const QString& filePath);
    // Writes the archive; false when it could not be written (the file on disk is then as it
    // was before). The archive is closed either way.
    bool Close();
    // Drops the changes since Create or Open.
    void Discard();
    bool IsOpen() const { return m_pZip != nullptr; }
    // The library's text for the last failure (also when the library itself is missing); empty
    // after success.
    QString GetError() const { return m_Error; }

private:
    bool OpenWith(const QString& path, int flags);

    zip* m_pZip = nullptr;
    const platform::SZipApi* m_pApi = nullptr; // set with m_pZip
    QString m_Error;
};
