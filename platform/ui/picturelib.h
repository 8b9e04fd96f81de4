#pragma once
// The program's own pictures by number or by name: PNG files under the installation's PICTURES
// folder, listed in its "manifest.txt" (number or name, tab, file name, tab, what it shows; '#'
// starts a comment). The manifest is read once, on the first asking; a number or name it lacks,
// or a file that does not load, gives a null picture. GUI thread only (pixmaps); the pictures
// may be decoded ahead on a worker of the library's own.

#include <QPixmap>
#include <QString>

// The picture of the number, null when there is none.
QPixmap ProgramPicture(int number);
// The picture listed under a name ("IDB_CHECKBOXGRAYEDCHECK"), null when there is none.
QPixmap ProgramNamedPicture(const QString& name);
// Starts decoding every listed picture on a worker, the ribbon's first, so that the pictures a
// start-up asks for are mostly ready; one asked for before the worker came to it is read as
// usual. Once per folder; the worker is waited for when the folder changes and at exit.
void PrefetchProgramPictures();
// Stops the worker after its present file and waits for it (before the application goes).
void StopPrefetchingPictures();
// Waits until the worker has decoded every listed picture; nothing when none runs.
void WaitForPrefetchedPictures();
// The folder pictures are read from: the running program's PICTURES folder unless set; setting
// it forgets what was read.
void SetProgramPictureFolder(const QString& folder);
QString ProgramPictureFolder();
