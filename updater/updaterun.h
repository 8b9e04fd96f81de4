#pragma once
// What Morvady's run (CKelUpdateApp::InitInstance) reaches outside its own steps, behind two
// small seams: the windows it opens (IUpdateWindows: message boxes, the application choice,
// the welcome and finish dialog, the folder browser, the search progress and the progress
// dialog) and the update worker (DownloadFactory, the worker CDownload makes with its
// arguments). The program installs the real ones; tests install scripted ones.

#include "core/rightsprobe.h"
#include "updater/kelupdateapp.h"
#include "updater/regaccess.h"
#include "updater/workerthread.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What the welcome and finish dialog answered: its button and the two choices.
struct BegEndAnswer {
    int button = 0; // IDOK, IDCANCEL, IDYES, IDNO (core/appservices.h)
    bool offline = false;
    bool repair = false;
};

class IUpdateWindows {
public:
    virtual ~IUpdateWindows() = default;
    // The one message box of the updater: the text as shown, a type of core/appservices.h
    // (buttons and icon); the button pressed.
    virtual int MessageBox(const QString& text, int type) = 0;
    // The application choice: true with the market key and the application's name on OK.
    virtual bool ChooseApplication(QString* keyName, QString* applicationName) = 0;
    // The welcome and finish dialog, modal, with a display mode and two text ids; a note, when
    // not empty, stands under the message after a blank line.
    virtual BegEndAnswer RunBegEnd(int mode, int titleId, int textId, const QString& note) = 0;
    BegEndAnswer RunBegEnd(int mode, int titleId, int textId) { return RunBegEnd(mode, titleId, textId, QString()); }
    // The folder browser with the title; nullopt when the user cancelled, an empty text when
    // the chosen item has no path.
    virtual std::optional<QString> BrowseForFolder(const QString& title) = 0;
    // The search progress, shown modeless for one search; gone when the pointer goes.
    virtual std::unique_ptr<IFolderSearchProgress> ShowSearchProgress() = 0;

    // The progress dialog: made modeless, shown or left hidden, in state 0.
    virtual void CreateProgress(bool fromFolder, bool shown) = 0;
    // Called on the GUI thread when the user asks the progress dialog to cancel.
    virtual void SetProgressCancelHandler(std::function<void()> handler) = 0;
    // Hides and destroys the progress dialog; whether it was visible before.
    virtual bool DestroyProgress() = 0;
    // Asks the user for the password of a settings value ("HTTP Server Password", ...), shown
    // hidden; nullopt when the user declines. The answer is kept in memory only.
    virtual std::optional<QString> AskPassword(const QString& valueName)
    {
        Q_UNUSED(valueName);
        return std::nullopt;
    }
};

// The worker's arguments, in the order the run hands them over.
struct CDownloadArgs {
    QString source;        // kit root + "/" offline, "Ftp Server" online
    DWORD ftpPort = 21;
    QString login;
    QString password;
    QString installFolder; // "Installation Directory" of the application
    QStringList sourceTables;
    QStringList installedTables;
    QString appName;
    bool offline = false;
    QString httpServer;
    DWORD httpPort = 0;
    QString httpLogin;
    QString httpPassword;
    QString proxy;         // "gateway:port", empty without gateway
    QString proxyPassword; // the gateway's password, apart from the proxy text
    int connectionMode = 2;
    bool repair = false;
};

// Makes the worker (not yet started) that runs with the arguments, drives the progress dialog
// of the windows and writes its result code through result before m_bRunning clears.
using DownloadFactory =
    std::function<std::unique_ptr<CWorkerThread>(const CDownloadArgs& args, IUpdateWindows& windows, int* result)>;

// The seams of the run; the windows are not owned. Without windows the run ends at once.
void SetUpdateWindows(IUpdateWindows* windows);
IUpdateWindows* GetUpdateWindows();
void SetDownloadFactory(DownloadFactory factory);

// The one way the updater shows a message box: through the installed windows; without them
// nothing is shown and the box's first button is the answer.
int UpdaterMessageBox(const QString& text, int type);

// The uid of the user who asked pkexec to run this process as root; -1 when the process is not
// running that way.
long InvokingUid();
// Makes the run that user's: HOME, USER, LOGNAME and the XDG configuration and data folders
// name the user's own, so that the settings file, the documents folder and the data folder are
// the user's, never root's; the settings are read afresh. False, nothing changed, when the
// user is unknown, or the home folder or the user's settings file is not the user's own (a
// link or another owner anywhere from the home folder down).
bool AdoptInvokingUser(long uid);

// The run's view of its elevation. The real one: the user pkexec names (InvokingUid), that
// user's settings and folders taken (AdoptInvokingUser), and the canonical folder of the running
// program, which the launcher checked is root's alone. Tests install a fake.
class IElevation {
public:
    virtual ~IElevation() = default;
    // The invoking user's uid; -1 when the run is not elevated for a user.
    virtual long InvokingUid() const = 0;
    virtual bool AdoptInvokingUser(long uid) = 0;
    // The folder of the running program, links resolved; empty when unknown.
    virtual QString ProgramFolder() const = 0;
};
// Null puts the real one back. Neither seam owns what it is given.
void SetElevation(IElevation* elevation);
// Who owns what, for the checks of an elevated run; null puts the file system's probe back.
void SetOwnerProbe(const IOwnerProbe* probe);

// What an elevated run trusts in the installation folder: the folder with every folder above it,
// and every folder and file below it (links not entered). The first of them that anyone but root
// can change, or a link below it; empty when none is.
QString UntrustedInstallationPart(const QString& folder, const IOwnerProbe& probe);

// "Last Update" for the date: "%d/%m/%Y" (07/03/2015).
QString LastUpdateText(const QDate& date);
