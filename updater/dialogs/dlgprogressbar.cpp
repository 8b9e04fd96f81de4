#include "updater/dialogs/dlgprogressbar.h"

#include "platform/messagepump.h"
#include "updater/dialogs/dialogtexts.h"
#include "updater/updateprogress.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace morvady {

CDlgProgressBar::CDlgProgressBar()
{
    setObjectName(QStringLiteral("137"));
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("1013"));
    m_pBar->setTextVisible(false);
    m_pBar->setMinimumWidth(129);
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pBar, 1);
    layout->addWidget(m_pCancel);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgProgressBar::reject);

    setWindowTitle(UpdaterText(21716));
    m_pCancel->setText(UpdaterText(21665));
    m_pBar->setRange(m_iMin, m_iMax);
    m_pBar->setValue(m_iPos);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int CDlgProgressBar::Show(bool modeless)
{
    m_bModeless = modeless;
    if (!modeless)
        return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    show();
    return 1;
}

bool CDlgProgressBar::Step()
{
    if (m_bModeless)
        show();
    if (m_iPos > 2 * m_iMax)
        m_iPos = m_iMin - 1;
    ++m_iPos;
    // Past the top the bar stays full.
    m_pBar->setValue(std::min(m_iPos, m_iMax));
    platform::PumpMessages();
    return m_bCancel;
}

void CDlgProgressBar::reject() { m_bCancel = true; }

void CDlgProgressBar::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace morvady
