#pragma once
// Whether a companion program must be started with raised rights to change the installation,
// and whether a program may be given those rights at all.

#include <QString>

// Path: a file in the installation folder (the key file beside the program). True when the
// process may not change that folder: the file is missing, the folder refuses write access,
// or a file cannot actually be created and removed there. Changes nothing.
bool NeedsElevation(const QString& path);

// The one rule for running a program as root: its real path (links resolved) when the file
// and every folder from "/" down to it belong to root and neither group nor others may write
// them (a folder with the sticky bit excepted: nobody can rename or remove root's entries
// there); empty otherwise, a missing program included. Pkexec is handed this path, never the
// link, so what was judged is what runs.
QString ElevationTarget(const QString& program);
