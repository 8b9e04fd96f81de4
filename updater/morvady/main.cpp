// Morvady: the updater's program. Its run is CKelUpdateApp::InitInstance; here it gets its
// windows and its update worker CDownload, which drives the progress dialog.

#include "core/appservices.h"
#include "updater/dialogs/dlgftpbegend.h"
#include "updater/dialogs/dlgftpprogress.h"
#include "updater/dialogs/dlgprogressbar.h"
#include "updater/dialogs/dlgregscan.h"
#include "updater/download.h"
#include "updater/updaterun.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

constexpr int kCaptionText = 10000; // the program's name

// The updater's windows over its dialogs.
class CMorvadyWindows : public IUpdateWindows {
public:
    int MessageBox(const QString& text, int type) override
    {
        QMessageBox box;
        box.setWindowTitle(GetKelUpdateApp()->LoadLocalizedString(kCaptionText));
        box.setText(text);
        switch (type & 0xF0) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Button {
            QMessageBox::StandardButton button;
            int answer;
        };
        QList<Button> buttons;
        switch (type & kMessageBoxButtons) {
        case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case 0x05: buttons = {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: buttons = {{QMessageBox::Ok, IDOK}}; break;
        }
        for (const Button& b : buttons)
            box.addButton(b.button);
        box.exec();
        for (const Button& b : buttons)
            if (box.clickedButton() == box.button(b.button))
                return b.answer;
        return IDCANCEL;
    }
    bool ChooseApplication(QString* keyName, QString* applicationName) override
    {
        CDlgRegScan dlg;
        if (dlg.DoModal() != IDOK)
            return false;
        *keyName = dlg.GetKeyName();
        *applicationName = dlg.GetApplicationName();
        return true;
    }
    BegEndAnswer RunBegEnd(int mode, int titleId, int textId, const QString& note) override
    {
        CDlgFtpBegEnd dlg;
        dlg.m_strNote = note;
        const int button = dlg.DoModal(mode, titleId, textId);
        return {button, dlg.m_bOffline, dlg.m_bRepair};
    }
    std::optional<QString> AskPassword(const QString& valueName) override
    {
        bool ok = false;
        const QString password = QInputDialog::getText(nullptr, GetKelUpdateApp()->LoadLocalizedString(kCaptionText),
                                                        valueName, QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(password) : std::nullopt;
    }
    std::optional<QString> BrowseForFolder(const QString& title) override
    {
        const QString folder = QFileDialog::getExistingDirectory(nullptr, title);
        if (folder.isEmpty())
            return std::nullopt;
        return folder;
    }
    std::unique_ptr<IFolderSearchProgress> ShowSearchProgress() override
    {
        auto dlg = std::make_unique<morvady::CDlgProgressBar>();
        dlg->Show(true);
        return dlg;
    }
    void CreateProgress(bool fromFolder, bool shown) override
    {
        m_pProgress = std::make_unique<CDlgFtpProgress>();
        m_pProgress->m_bFromFolder = fromFolder;
        m_pProgress->Create();
        if (shown)
            m_pProgress->show();
        m_pProgress->SetState(0);
    }
    void SetProgressCancelHandler(std::function<void()> handler) override
    {
        // The dialog raises a flag; it is looked at while the run's event loop turns.
        m_CancelTimer.stop();
        m_CancelTimer.disconnect();
        if (!handler || !m_pProgress)
            return;
        QObject::connect(&m_CancelTimer, &QTimer::timeout, [this, handler] {
            if (m_pProgress && m_pProgress->m_bCancelRequested) {
                m_CancelTimer.stop();
                handler();
            }
        });
        m_CancelTimer.start(50);
    }
    bool DestroyProgress() override
    {
        if (!m_pProgress)
            return false;
        const bool visible = m_pProgress->isVisible();
        m_pProgress->hide();
        m_pProgress.reset();
        return visible;
    }
    // What the update worker drives.
    IUpdateProgress* Progress() const { return m_pProgress.get(); }

private:
    std::unique_ptr<CDlgFtpProgress> m_pProgress;
    QTimer m_CancelTimer;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    CKelUpdateApp app;
    CMorvadyWindows windows;
    SetUpdateWindows(&windows);
    SetDownloadFactory([&windows](const CDownloadArgs& a, IUpdateWindows&, int* result) {
        auto worker = std::make_unique<CDownload>(result);
        worker->m_strProxyPassword = a.proxyPassword;
        if (!worker->Prepare(a.source, a.ftpPort, a.login, a.password, a.installFolder, a.sourceTables,
                             a.installedTables, windows.Progress(), a.appName, a.offline, a.httpServer, a.httpPort,
                             a.httpLogin, a.httpPassword, a.proxy, a.connectionMode, a.repair))
            worker.reset();
        return std::unique_ptr<CWorkerThread>(std::move(worker));
    });
    app.InitInstance(qapp.arguments().mid(1));
    SetDownloadFactory(nullptr);
    SetUpdateWindows(nullptr);
    return app.ExitInstance();
}
