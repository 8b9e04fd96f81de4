/*
 * Draws the hub held by the hub dialog as two scaled pictures with a warning line below. Redraw
 * fetches the pictures from the dialog into m_Picture and m_Scheme, and ShowScaled turns these
 * into label pixmaps. A resize repeats just the scaling from the kept images, so the hub is not
 * rendered again. The global dialog pointer may be null and is tested before use.
 */
#include "indsel/views/rviewsselhubstandin.h"

#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The real view shows both pictures at this share of their size.
constexpr double kHubViewScale = 0.35;
} // namespace

CRViewSSelHubStandIn::CRViewSSelHubStandIn(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    m_pPicture = new QLabel(this);
    m_pScheme = new QLabel(this);
    for (QLabel* l : {m_pPicture, m_pScheme}) {
        l->setAlignment(Qt::AlignCenter);
        // An explicit minimum lets the layout shrink a label below its pixmap; otherwise the
        // pixmap's own size would stop the view from getting narrower.
        l->setMinimumSize(1, 1);
    }
    m_pWarning = new QLabel(this);
    m_pWarning->setAlignment(Qt::AlignCenter);
    m_pWarning->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(m_pPicture);
    layout->addWidget(m_pScheme);
    layout->addWidget(m_pWarning);
    layout->addStretch(1);
    Redraw();
}

CRViewSSelHubStandIn::~CRViewSSelHubStandIn() = default;

void CRViewSSelHubStandIn::Redraw()
{
    // Emptied first, so that a missing dialog or a failed Refresh leaves null images and not those
    // of the previous hub.
    m_Picture = QImage();
    m_Scheme = QImage();
    CHubPicture* picture = pDlgIndSelHub ? pDlgIndSelHub->GetHubPicture() : nullptr;
    if (picture && picture->Refresh()) {
        m_Picture = picture->GetBitmap();
        picture->DrawOnBitmap(&m_Scheme);
    }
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
    const int room = std::max(1, width() - 24);
    const std::pair<QLabel*, const QImage*> shown[] = {{m_pPicture, &m_Picture}, {m_pScheme, &m_Scheme}};
    for (auto [label, image] : shown) {
        if (image->isNull()) {
            label->clear();
            continue;
        }
        // With a view 324 wide, room is 300: an image 2000 wide would get 700 and is cut to 300.
        const int w = std::min(room, int(image->width() * kHubViewScale));
        label->setPixmap(QPixmap::fromImage(image->scaledToWidth(std::max(1, w), Qt::SmoothTransformation)));
    }
}
