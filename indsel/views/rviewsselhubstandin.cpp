#include "indsel/views/rviewsselhubstandin.h"

#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

CRViewSSelHubStandIn::CRViewSSelHubStandIn(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    m_pPicture = new QLabel(this);
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pPicture->setMinimumSize(1, 1);
    m_pWarning = new QLabel(this);
    m_pWarning->setAlignment(Qt::AlignCenter);
    m_pWarning->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(m_pPicture, 1);
    layout->addWidget(m_pWarning);
    Redraw();
}

CRViewSSelHubStandIn::~CRViewSSelHubStandIn() = default;

void CRViewSSelHubStandIn::Redraw()
{
    m_Picture = QImage();
    CHubPicture* picture = pDlgIndSelHub ? pDlgIndSelHub->GetHubPicture() : nullptr;
    if (picture && picture->Refresh())
        m_Picture = picture->GetBitmap();
    m_pWarning->setText(GetWarningText());
    ShowScaled();
}

QString CRViewSSelHubStandIn::GetWarningText() const
{
    const CDS_HmHub* hub = pDlgIndSelHub ? pDlgIndSelHub->GetTmpHub() : nullptr;
    return hub ? hub->GetMaxFlowWarning() : QString();
}

void CRViewSSelHubStandIn::HubChanged()
{
    if (pDlgIndSelHub) {
        pDlgIndSelHub->FillComboMvLoc();
        pDlgIndSelHub->UpdateSelectButton(pDlgIndSelHub->GetTmpHub());
        pDlgIndSelHub->SyncStationCountCombo();
    }
    Redraw();
}

void CRViewSSelHubStandIn::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ShowScaled();
}

void CRViewSSelHubStandIn::ShowScaled()
{
    if (m_Picture.isNull()) {
        m_pPicture->clear();
        return;
    }
    const QSize room = m_pPicture->size().boundedTo(m_Picture.size());
    m_pPicture->setPixmap(QPixmap::fromImage(m_Picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
