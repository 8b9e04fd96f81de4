#pragma once
// Pelvorn: starts the updater that lies beside it, for the installation in the current folder,
// with raised rights when the installation needs them. It reads no arguments, asks nothing,
// reports nothing and always ends with 0. Raised rights go only to an updater that nobody but
// root can change (core/rightsprobe.h); any other is started plainly (and reports the missing
// rights itself).

#include <QString>
#include <QStringList>

#include <functional>

namespace launcher {

// Starts program with the arguments (never through a shell) in folder; true when it started and,
// for pkexec, was not refused.
using StartFunction = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
// The write-rights probe: true when the installation of the file needs raised rights.
using ProbeFunction = std::function<bool(const QString& path)>;

// The key file "keldb.key" of the folder, found without regard to case; folder + "/keldb.key"
// when the folder has none.
QString KeyFilePath(const QString& folder);

// The start Pelvorn makes: pkexec (elevated) as a child it stays the parent of and waits for,
// as pkexec demands; false when pkexec could not start or refused (its refusal is written to
// standard error). Any other program detached. True when it started.
bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder, bool elevated);

// One run: the probe on the key file of currentFolder, then, only when the key file exists,
// programFolder + "/morvady" started without arguments in currentFolder: through pkexec, by its
// real path, when the probe asks for raised rights and ElevationTarget allows it; plainly
// otherwise, and plainly too when pkexec refused, so that the updater tells the user that the
// rights are missing. Returns 0.
int RunPelvorn(const QString& currentFolder, const QString& programFolder, const ProbeFunction& probe,
               const StartFunction& start);

} // namespace launcher
