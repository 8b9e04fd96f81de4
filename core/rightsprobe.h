#pragma once
// Whether a companion program must be started with raised rights to change the installation,
// and whether a program may be given those rights at all.

#include <QString>
#include <QStringList>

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

// The elevation helper, by its absolute path (no search of PATH).
inline const QString kPkexecPath = QStringLiteral("/usr/bin/pkexec");

// A program and its arguments as they are handed to the system (never through a shell).
struct SProgramStart {
    QString program;
    QStringList arguments;
    bool elevated = false;
};
// How Pelvorn and Tarvello start a companion: with elevate, through pkexec on the real path when
// ElevationTarget allows it; otherwise (or without elevate) the program itself, plainly.
SProgramStart ProgramStart(const QString& program, const QStringList& arguments, bool elevate);
