#pragma once
// Morvady's windows over its dialogs (message boxes, the application choice, the welcome and
// finish page, the folder browser, the search and update progress) and its update worker
// CDownload, which drives the progress dialog. While one lives, the updater's run
// (CKelUpdateApp::InitInstance) opens these windows and runs that worker: the program's main
// makes one around its run, and so may a test that runs the updater in its own process.

#include "updater/dialogs/dlgftpprogress.h"
#include "updater/updaterun.h"

#include <QTimer>

#include <memory>

class CMorvadyWindows : public IUpdateWindows {
public:
    CMorvadyWindows();
    ~CMorvadyWindows() override;
    CMorvadyWindows(const CMorvadyWindows&) = delete;
    CMorvadyWindows& operator=(const CMorvadyWindows&) = delete;

    int MessageBox(const QString& text, int type) override;
    bool ChooseApplication(QString* keyName, QString* applicationName) override;
    BegEndAnswer RunBegEnd(int mode, int titleId, int textId, const QString& note) override;
    std::optional<QString> AskPassword(const QString& valueName) override;
    std::optional<QString> BrowseForFolder(const QString& title) override;
    std::unique_ptr<IFolderSearchProgress> ShowSearchProgress() override;
    void CreateProgress(bool fromFolder, bool shown) override;
    void SetProgressCancelHandler(std::function<void()> handler) override;
    bool DestroyProgress() override;
    // What the update worker drives.
    IUpdateProgress* Progress() const { return m_pProgress.get(); }

private:
    std::unique_ptr<CDlgFtpProgress> m_pProgress;
    QTimer m_CancelTimer;
};
