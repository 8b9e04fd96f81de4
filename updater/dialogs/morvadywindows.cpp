#include "updater/dialogs/morvadywindows.h"

#include "core/appservices.h"
#include "updater/dialogs/dlgftpbegend.h"
#include "updater/dialogs/dlgprogressbar.h"
#include "updater/dialogs/dlgregscan.h"
#include "updater/download.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
constexpr int kCaptionText = 10000; // the program's name
} // namespace

CMorvadyWindows::CMorvadyWindows()
{
    SetUpdateWindows(this);
    SetDownloadFactory([this](const CDownloadArgs& a, IUpdateWindows&, int* result) {
        auto worker = std::make_unique<CDownload>(result);
        worker->m_strProxyPassword = a.proxyPassword;
        if (!worker->Prepare(a.source, a.ftpPort, a.login, a.password, a.installFolder, a.sourceTables,
                             a.installedTables, Progress(), a.appName, a.offline, a.httpServer, a.httpPort,
                             a.httpLogin, a.httpPassword, a.proxy, a.connectionMode, a.repair))
            worker.reset();
        return std::unique_ptr<CWorkerThread>(std::move(worker));
    });
}

CMorvadyWindows::~CMorvadyWindows()
{
    SetDownloadFactory(nullptr);
    SetUpdateWindows(nullptr);
}

int CMorvadyWindows::MessageBox(const QString& text, int type)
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

bool CMorvadyWindows::ChooseApplication(QString* keyName, QString* applicationName)
{
    CDlgRegScan dlg;
    if (dlg.DoModal() != IDOK)
        return false;
    *keyName = dlg.GetKeyName();
    *applicationName = dlg.GetApplicationName();
    return true;
}

BegEndAnswer CMorvadyWindows::RunBegEnd(int mode, int titleId, int textId, const QString& note)
{
    CDlgFtpBegEnd dlg;
    dlg.m_strNote = note;
    const int button = dlg.DoModal(mode, titleId, textId);
    return {button, dlg.m_bOffline, dlg.m_bRepair};
}

std::optional<QString> CMorvadyWindows::AskPassword(const QString& valueName)
{
    bool ok = false;
    const QString password = QInputDialog::getText(nullptr, GetKelUpdateApp()->LoadLocalizedString(kCaptionText),
                                                    valueName, QLineEdit::Password, QString(), &ok);
    return ok ? std::optional<QString>(password) : std::nullopt;
}

std::optional<QString> CMorvadyWindows::BrowseForFolder(const QString& title)
{
    const QString folder = QFileDialog::getExistingDirectory(nullptr, title);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::unique_ptr<IFolderSearchProgress> CMorvadyWindows::ShowSearchProgress()
{
    auto dlg = std::make_unique<morvady::CDlgProgressBar>();
    dlg->Show(true);
    return dlg;
}

void CMorvadyWindows::CreateProgress(bool fromFolder, bool shown)
{
    m_pProgress = std::make_unique<CDlgFtpProgress>();
    m_pProgress->m_bFromFolder = fromFolder;
    m_pProgress->Create();
    if (shown)
        m_pProgress->show();
    m_pProgress->SetState(0);
}

void CMorvadyWindows::SetProgressCancelHandler(std::function<void()> handler)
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

bool CMorvadyWindows::DestroyProgress()
{
    if (!m_pProgress)
        return false;
    const bool visible = m_pProgress->isVisible();
    m_pProgress->hide();
    m_pProgress.reset();
    return visible;
}
