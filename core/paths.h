#pragma once
// Where the installation's files are. The program names them the Windows way ("DATA\Keldb.txt",
// relative to the installation folder); on Linux the names are case-sensitive while the shipped
// names mix cases ("KELDB.DB", "Keldb.txt", "KELdbST.xml"), so each part is looked up without
// regard to case.

#include <QString>
#include <QStringList>

// The installation folder with a trailing '/': the program folder of the application services,
// else the folder of the running program.
QString GetInstallFolder();

// An installation path ("DATA\QorRc.xml" or "DATA/QorRc.xml") as an absolute path. Each part is
// matched without regard to case; parts that do not exist are kept as written, so the result
// also serves to create a file. An absolute path is only normalised.
QString GetInstallPath(const QString& path);

// The relative path below folder, each part matched without regard to case (exact match first).
QString FindPathNoCase(const QString& folder, const QString& relative);

// One folder for many lookups of a name in it: FindPathNoCase's matching of one part, from a
// listing of the folder made once, at the first lookup, and kept for the names after it (so the
// folder must not change while it is used; a compile reads, then writes).
class CNoCaseFolder {
public:
    explicit CNoCaseFolder(const QString& folder);
    // The entry that name stands for: name itself when it is there as written (or is "." or
    // "..", or names a path below the folder), else the first entry equal to it without regard to
    // case, else name.
    QString Match(const QString& name);
    // folder/name with name matched, cleaned (QDir::cleanPath).
    QString Find(const QString& name);
    const QString& Path() const { return m_Folder; }
    // The folder's entries ("." and ".." left out, hidden ones in), as listed once.
    const QStringList& Entries();

private:
    QString m_Folder;
    bool m_bListed = false;
    QStringList m_Entries;
};

// The portable marker: the file "Tarvello.ini" in the program folder keeps everything beside it.
bool HasPortableMarker(const QString& programFolder);
