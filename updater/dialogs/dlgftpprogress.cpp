#include "updater/dialogs/dlgftpprogress.h"

#include "updater/dialogs/dialogtexts.h"
#include "updater/dialogs/dlgftpbegend.h"
#include "updater/dialogs/morvadypictures.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgFtpProgress::CDlgFtpProgress()
{
    setObjectName(QStringLiteral("270"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // Heading band: white, sunken, heading in the title font, sub-heading, header picture.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("1344"));
    band->setFrameShape(QFrame::Panel);
    band->setFrameShadow(QFrame::Sunken);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(white);
    m_pHeading = new QLabel(band);
    m_pHeading->setObjectName(QStringLiteral("1345"));
    QFont title(QStringLiteral("Arial"));
    title.setStyleHint(QFont::SansSerif);
    title.setPixelSize(16);
    title.setWeight(QFont::Black);
    m_pHeading->setFont(title);
    m_pSubHeading = new QLabel(band);
    m_pSubHeading->setObjectName(QStringLiteral("1346"));
    m_pSubHeading->setWordWrap(true);
    auto* header = new QLabel(band);
    header->setPixmap(MorvadyPicture(269).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* bandText = new QVBoxLayout;
    bandText->addWidget(m_pHeading);
    bandText->addWidget(m_pSubHeading);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(20, 4, 6, 4);
    bandLayout->addLayout(bandText, 1);
    bandLayout->addWidget(header);

    auto* icon = new QLabel(this);
    icon->setPixmap(MorvadyPicture(128));
    m_pListCaption = new QLabel(this);
    m_pListCaption->setObjectName(QStringLiteral("1007"));
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(icon);
    captionRow->addWidget(m_pListCaption, 1);

    m_pSteps = new QTreeWidget(this);
    m_pSteps->setObjectName(QStringLiteral("1009"));
    m_pSteps->setRootIsDecorated(false);
    m_pSteps->setColumnCount(2);
    m_pSteps->setIconSize(QSize(16, 16));
    m_pSteps->setSelectionMode(QAbstractItemView::NoSelection);
    m_pSteps->setMinimumSize(452, 122);

    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("1337"));
    m_pBar->setTextVisible(false);
    m_pBar->setFixedHeight(15);

    m_pDetails = new QGroupBox(this);
    m_pDetails->setObjectName(QStringLiteral("1005"));
    m_pAction = new QLabel(m_pDetails);
    m_pAction->setObjectName(QStringLiteral("1335"));
    m_pReceived = new QLabel(m_pDetails);
    m_pReceived->setObjectName(QStringLiteral("1336"));
    auto* details = new QVBoxLayout(m_pDetails);
    details->addWidget(m_pAction);
    details->addWidget(m_pReceived);

    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    m_pOk = new QPushButton(this);
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setAutoDefault(false);
    m_pOk->hide();
    m_pCancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(42, 6, 20, 8);
    body->addLayout(captionRow);
    body->addWidget(m_pSteps, 1);
    body->addWidget(m_pBar);
    body->addWidget(m_pDetails);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(body, 1);

    connect(m_pOk, &QPushButton::clicked, this, &CDlgFtpProgress::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgFtpProgress::reject);
}

CDlgFtpProgress::~CDlgFtpProgress() = default;

bool CDlgFtpProgress::Create()
{
    setWindowTitle(UpdaterCaption(21668));
    setWindowIcon(MorvadyPicture(128));
    m_pHeading->setText(UpdaterText(21669));
    m_pSubHeading->setText(UpdaterText(21670));
    m_pListCaption->setText(UpdaterAppText(21671));
    m_pDetails->setTitle(UpdaterText(21675));
    m_pOk->setText(UpdaterText(21664));
    m_pCancel->setText(UpdaterText(21665));
    m_bCancelRequested = false;
    m_dTotalSize = 0;
    m_pSteps->setHeaderLabels({UpdaterText(21698), UpdaterText(21699)});
    m_pSteps->header()->setStretchLastSection(false);
    m_pSteps->setColumnWidth(0, 300);
    m_pSteps->setColumnWidth(1, 130);
    m_pSteps->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    adjustSize();
    return true;
}

void CDlgFtpProgress::Post(std::function<void()> job)
{
    if (QThread::currentThread() == thread())
        job();
    else
        QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
}

int CDlgFtpProgress::Ask(std::function<int()> job)
{
    if (QThread::currentThread() == thread())
        return job();
    int answer = IDCANCEL;
    QMetaObject::invokeMethod(this, std::move(job), Qt::BlockingQueuedConnection, &answer);
    return answer;
}

void CDlgFtpProgress::SetState(int state)
{
    // Known to the polling worker before the window shows it.
    m_bWaitingForUser = state == 4;
    Post([this, state] { ApplyState(state); });
}

void CDlgFtpProgress::ApplyState(int state)
{
    m_bWaitingForUser = state == 4;
    switch (state) {
    case 0:
    case 1:
        m_pOk->hide();
        m_pCancel->show();
        m_pAction->setText(UpdaterText(m_bFromFolder ? 21720 : 21676));
        m_pReceived->clear();
        break;
    case 2:
        m_pOk->hide();
        m_pCancel->show();
        m_pCancel->setText(UpdaterText(21665));
        m_pHeading->setText(UpdaterText(21669));
        m_pAction->setText(UpdaterText(m_bFromFolder ? 21719 : 21677));
        m_pSubHeading->setText(UpdaterText(21670));
        m_pReceived->clear();
        break;
    case 3:
        m_pOk->hide();
        m_pCancel->show();
        m_pCancel->setText(UpdaterText(21649));
        m_pCancel->setEnabled(false);
        m_pAction->setText(UpdaterText(21712));
        m_pReceived->clear();
        break;
    case 4: {
        m_pOk->setText(UpdaterText(21707));
        // 1.3 times the button's own width for its text, however often the state comes.
        m_pOk->setMinimumWidth(0);
        m_pOk->setMaximumWidth(QWIDGETSIZE_MAX);
        m_pOk->setFixedWidth(int(1.3 * m_pOk->sizeHint().width()));
        m_pOk->setEnabled(true);
        m_pOk->show();
        m_pCancel->show();
        m_pCancel->setText(UpdaterText(21665));
        m_pCancel->setEnabled(true);
        m_pAction->setText(UpdaterText(21706));
        m_pReceived->setText(UpdaterText(21710));
        m_pSubHeading->setText(UpdaterAppText(21708));
        m_pHeading->setText(UpdaterText(21709));
        break;
    }
    default: break;
    }
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
}

void CDlgFtpProgress::SetProgress(int percent)
{
    Post([this, percent] { ApplyProgress(percent); });
}

void CDlgFtpProgress::ApplyProgress(int percent)
{
    m_pBar->setValue(percent);
    if (m_dTotalSize > 1024) {
        const double total = m_dTotalSize / 1024;
        const double received = total * percent / 100;
        m_pReceived->setText(UpdaterText(21650)
                                 .replace(QStringLiteral("%1"), QString::asprintf("%5.1f", received))
                                 .replace(QStringLiteral("%2"), QString::asprintf("%5.1f", total)));
    }
    if (isMinimized())
        setWindowTitle(UpdaterText(21652).replace(QStringLiteral("%1"), QString::number(percent)));
}

void CDlgFtpProgress::SetTotalSize(double bytes)
{
    Post([this, bytes] { m_dTotalSize = bytes; });
}

void CDlgFtpProgress::SetNetworkBusy(bool busy)
{
    m_bNetworkBusy = busy;
    Post([this, busy] {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });
}

void CDlgFtpProgress::AppendStep(const QString& action, const QString& status, EStepPicture picture)
{
    Post([this, action, status, picture] {
        auto* row = new QTreeWidgetItem(m_pSteps, {action, status});
        row->setIcon(0, MorvadyStepPicture(picture));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    });
}

void CDlgFtpProgress::UpdateStep(const QString& actionPrefix, const QString& action, const QString& status,
                                 EStepPicture picture)
{
    Post([this, actionPrefix, action, status, picture] {
        for (int i = 0; i < m_pSteps->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_pSteps->topLevelItem(i);
            if (row->text(0).startsWith(actionPrefix)) {
                if (!action.isNull())
                    row->setText(0, action);
                row->setText(1, status);
                row->setIcon(0, MorvadyStepPicture(picture));
                return;
            }
        }
        AppendStep(action.isNull() ? actionPrefix : action, status, picture);
    });
}

bool CDlgFtpProgress::ShowForUser()
{
    return Ask([this] {
               const bool wasHidden = !isVisible();
               if (wasHidden) {
                   ApplyState(4);
                   setAttribute(Qt::WA_ShowWithoutActivating, true);
                   show();
                   setAttribute(Qt::WA_ShowWithoutActivating, false);
               }
               if (m_bWaitingForUser)
                   raise();
               return wasHidden ? 1 : 0;
           })
        != 0;
}

void CDlgFtpProgress::SetVisible(bool visible)
{
    Post([this, visible] { setVisible(visible); });
}

int CDlgFtpProgress::AskCloseApplication()
{
    return Ask([] {
        CDlgFtpBegEnd ask;
        return ask.DoModal(5, 21651, 21660);
    });
}

int CDlgFtpProgress::MessageBox(const QString& text, int buttons)
{
    QMessageBox box(QMessageBox::Warning, UpdaterText(10000), PlainLines(text),
                    QMessageBox::StandardButtons(buttons), isVisible() ? this : nullptr);
    switch (box.exec()) {
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ok: return IDOK;
    default: return IDCANCEL;
    }
}

int CDlgFtpProgress::AskFileInUse(const QString& path)
{
    return Ask([this, path] {
        return MessageBox(UpdaterText(21717).replace(QStringLiteral("%s"), path),
                          QMessageBox::Retry | QMessageBox::Cancel);
    });
}

int CDlgFtpProgress::ReportFolderNotCreated(const QString& folder)
{
    return Ask([this, folder] {
        return MessageBox(UpdaterText(21718).replace(QStringLiteral("%s"), folder), QMessageBox::Ok);
    });
}

void CDlgFtpProgress::OnOk()
{
    if (!m_bWaitingForUser)
        return;
    m_pSubHeading->setText(UpdaterText(21670));
    ApplyState(2);
}

void CDlgFtpProgress::reject()
{
    // The window stays: the flow turns the flag into the worker's stop request.
    m_bCancelRequested = true;
    m_pCancel->setEnabled(false);
}

void CDlgFtpProgress::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

void CDlgFtpProgress::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool wasSmall = change->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized);
        if (wasSmall && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            setWindowTitle(UpdaterText(21651));
    }
}
