#pragma once
// What the update worker calls to show a run: the progress window's state, bar and step list,
// and the questions it must ask the user. The worker never touches a widget; the progress
// dialog implements this with queued calls to the GUI thread, tests with a recording fake.
//
// Every operation may be called from the worker thread. Calls that only show something return
// at once and take effect in call order; IsWaitingForUser, ShowForUser and the asks return
// what holds on the GUI thread once everything called before them has been shown.

#include "core/appservices.h" // the answers IDOK, IDCANCEL, IDRETRY

#include <QString>
#include <QtGlobal>
#include <cmath>

// The whole percent of a transfer that bytes make, factor being 100 / the total: the rounding of
// the factor is given room, so that the last byte makes 100.
inline int WholePercent(qint64 bytes, double factor) { return int(std::floor(double(bytes) * factor + 1e-9)); }

// The pictures of a step row.
enum EStepPicture { kStepWorking = 0, kStepError = 1, kStepDone = 2, kStepWaiting = 3 };

class IUpdateProgress {
public:
    virtual ~IUpdateProgress() = default;

    // State 0-4 (connected, connected, downloading, installing, waiting for the user); resets
    // the bar to 0. State 4 sets the waiting flag before the call returns, the others clear it.
    virtual void SetState(int state) = 0;
    // Bar position 0..100; the received line from the total size (bytes).
    virtual void SetProgress(int percent) = 0;
    virtual void SetTotalSize(double bytes) = 0;
    // True while the worker is inside a blocking transfer: the wait cursor shows.
    virtual void SetNetworkBusy(bool busy) = 0;
    // True while state 4 waits for "Update now".
    virtual bool IsWaitingForUser() const = 0;

    // Appends a step row (action, status, picture).
    virtual void AppendStep(const QString& action, const QString& status, EStepPicture picture) = 0;
    // Rewrites the first row whose action begins with actionPrefix: status and picture, the
    // action too unless action is null; appends the row when none is found.
    virtual void UpdateStep(const QString& actionPrefix, const QString& action, const QString& status,
                            EStepPicture picture) = 0;

    // Shows the window. When it was hidden (a silent run) it first enters state 4 and shows
    // without taking the focus, raised above the others; true when it was hidden.
    virtual bool ShowForUser() = 0;
    // Shows the window normally, or hides it.
    virtual void SetVisible(bool visible) = 0;

    // The modal asks, each on the GUI thread until the user answers:
    // mode 5 of the welcome and finish dialog, "Action required" (close the program); IDCANCEL.
    virtual int AskCloseApplication() = 0;
    // Text 21717 with the path: the file is in use; IDRETRY or IDCANCEL.
    virtual int AskFileInUse(const QString& path) = 0;
    // Text 21718 with the folder: it cannot be created; IDOK.
    virtual int ReportFolderNotCreated(const QString& folder) = 0;
};
