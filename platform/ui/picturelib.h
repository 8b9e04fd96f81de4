#pragma once
// The program's own pictures by number or by name: PNG files under the installation's PICTURES
// folder, listed in its "manifest.txt" (number or name, tab, file name, tab, what it shows; '#'
// starts a comment). The manifest is read once, on the first asking; a number or name it lacks,
// or a file that does not load, gives a null picture. GUI thread only (pixmaps).

#include <QPixmap>
#include <QString>

// The picture of the number, null when there is none.
QPixmap ProgramPicture(int number);
// The picture listed under a name ("IDB_CHECKBOXGRAYEDCHECK"), null when there is none.
QPixmap ProgramNamedPicture(const QString& name);
// The folder pictures are read from: the running program's PICTURES folder unless set; setting
// it forgets what was read.
void SetProgramPictureFolder(const QString& folder);
QString ProgramPictureFolder();
