#pragma once
// Where the installation's files are. The program names them the Windows way ("DATA\Keldb.txt",
// relative to the installation folder); on Linux the names are case-sensitive while the shipped
// names mix cases ("KELDB.DB", "Keldb.txt", "KELdbST.xml"), so each part is looked up without
// regard to case.

#include <QString>

// The installation folder with a trailing '/': the program folder of the application services,
// else the folder of the running program.
QString GetInstallFolder();

// An installation path ("DATA\QorRc.xml" or "DATA/QorRc.xml") as an absolute path. Each part is
// matched without regard to case; parts that do not exist are kept as written, so the result
// also serves to create a file. An absolute path is only normalised.
QString GetInstallPath(const QString& path);

// The relative path below folder, each part matched without regard to case (exact match first).
QString FindPathNoCase(const QString& folder, const QString& relative);

// The portable marker: the file "Tarvello.ini" in the program folder keeps everything beside it.
bool HasPortableMarker(const QString& programFolder);
