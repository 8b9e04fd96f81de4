#pragma once
// Small file-system services: project and documents folders, forced copy and deletion,
// emptying a folder tree, wildcard matching, path splitting and date formatting.

#include <QString>
#include <ctime>

// The folder for project files: profile "Files" / "Project Directory". A relative value (the
// start-up value "Projects\" among them) lies under <documents>/Tarvello/<market key>/, an empty
// one stands for "Projects"; both are created when missing. An absolute value is taken as it
// is, reduced to its drive and directory parts, so it should end with a separator.
QString GetProjectDirectory();
// In portable mode the folder "documents" beside the program, else the user's documents
// folder; created when missing; no trailing separator.
QString GetDocumentsFolder();

// Busy-waits until the tick count has advanced by the low 16 bits of ms.
void WaitMilliseconds(unsigned ms);

// Makes a file writable and deletes it; errors are ignored.
void ForceDeleteFile(const QString& path);
// Replaces target by a copy of source (an existing target is deleted first, whatever its
// attributes); with removeSource the source is deleted afterwards. Stops at the first failed
// delete or attribute step; nothing is reported.
void ForceCopyFile(const QString& source, const QString& target, bool removeSource);
// Deletes the matching files of folder and of its matching sub-folders (which are removed when
// they end up empty); the folder itself stays. Returns the number of files deleted. Symbolic
// links are deleted as links, never followed.
int DeleteFolderContents(const QString& folder, const QString& pattern);
// True when something is at the path: a file, a folder, or a link, one that leads nowhere too.
bool EntryExists(const QString& path);

// True when the whole text matches the pattern ('?' one character, '*' any run), compared
// without regard to case.
bool MatchWildcard(const QString& text, const QString& pattern);

// A path split the Windows way into drive, directory, file name and extension; both '\' and
// '/' separate folders.
class CFilePath {
public:
    enum Part { Drive = 1, Dir = 2, FileName = 4, Ext = 8 };

    CFilePath() = default;
    explicit CFilePath(const QString& path) : m_Path(path) {}

    void SetPath(const QString& path) { m_Path = path; }
    const QString& GetPath() const { return m_Path; }

    // The chosen parts in the order drive, directory, name, extension; empty when the path
    // cannot be split (a drive over 2 characters, or a part over 255 characters).
    QString GetParts(int flags) const;
    QString GetDriveAndDir() const { return GetParts(Drive | Dir); }
    QString GetFileNameAndExt() const { return GetParts(FileName | Ext); }

private:
    QString m_Path;
};

// The time with the localised pattern of a string id; only %d %m %y %H %M %S are allowed, any
// other '%' sequence gives "?".
QString FormatDateTime(std::time_t time, int patternId, bool inUtc);
