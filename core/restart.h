#pragma once
// Restarting the program: the running copy starts a fresh one marked "--Restart" and holds
// the restart mutex until it has ended; the fresh copy waits for that mutex first thing.

#include <QStringList>

// True when the command line holds "--Restart" anywhere (case-sensitive).
bool IsRestartLaunch();
bool IsRestartLaunch(const QStringList& arguments);

// Waits, without a time limit, until the copy that restarted this one has ended (it
// releases the restart mutex). Returns at once when no restart is under way. Always true.
bool WaitForPreviousInstance();

// Starts a new copy of the program with the single argument "--Restart"; true when it was
// started. The restart mutex is then held until ReleaseRestartMutex or the end of the
// process. While another restart holds the mutex, waits for it and returns false without
// starting anything.
bool RestartApplication();

// Lets a waiting new copy go on; true when this process held the mutex.
bool ReleaseRestartMutex();
