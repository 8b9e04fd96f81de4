#include "dialogs/tools/dlginfossel.h"

#include "platform/ui/winmessage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>

CDlgInfoSSel::CDlgInfoSSel(int templateId, quint32 closeMessage, QWidget* owner)
    : CDialogExt(templateId, owner), m_pOwner(owner), m_uCloseMessage(closeMessage)
{
    // A window of its own beside the owner, shown without taking the focus from it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    // 211 x 134 dialog units of the 8-point dialog font.
    setFixedSize(317, 218);
}

bool CDlgInfoSSel::CreateModeless()
{
    if (!m_bWindow) {
        SetTitleById(21790);
        m_bInitialized = false;
        m_pOpensBeside = m_pOwner;
        CDialogExt::OnInitDialog();
        m_bWindow = true;
    }
    show();
    // The user goes on typing in the owner: a platform that activates every window it shows
    // does so once show() has returned, so the owner's window is activated again after that.
    if (QWidget* owner = m_pOwner ? m_pOwner->window() : nullptr) {
        QPointer<QWidget> keep(owner);
        QMetaObject::invokeMethod(
            owner,
            [keep] {
                if (keep)
                    keep->activateWindow();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void CDlgInfoSSel::HideWindow()
{
    hide();
    m_bWindow = false;
    m_bInitialized = false;
}

QImage CDlgInfoSSel::TurnAndFit(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    const QImage turned = picture.transformed(QTransform().rotate(-90));
    const double factor = std::min(double(size.width()) / turned.width(), double(size.height()) / turned.height());
    return turned.scaled(std::max(1, int(turned.width() * factor)), std::max(1, int(turned.height() * factor)),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QFont CDlgInfoSSel::SchemeFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void CDlgInfoSSel::paintEvent(QPaintEvent* e)
{
    CDialogExt::paintEvent(e);
    const QImage picture = RenderedPicture();
    if (!picture.isNull()) {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), picture);
    }
}

void CDlgInfoSSel::accept()
{
    if (m_pOwner)
        PostWindowMessage(m_pOwner, m_uCloseMessage, 1, 0);
    else
        QDialog::accept();
}

void CDlgInfoSSel::reject()
{
    if (m_pOwner)
        PostWindowMessage(m_pOwner, m_uCloseMessage, 2, 0);
    else
        QDialog::reject();
}

void CDlgInfoSSel::closeEvent(QCloseEvent* e)
{
    // The close box counts as Cancel; the owner decides what becomes of the window.
    e->ignore();
    reject();
}

void CDlgInfoSSel::keyPressEvent(QKeyEvent* e)
{
    // The template's hidden OK and Cancel: Enter and Escape reach them.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    CDialogExt::keyPressEvent(e);
}
