#pragma once
// A stand-in for the hub result view (right view 16) until the real one is built: it shows the
// two pictures of the hub dialog's temporary hub, the hub (CHubPicture::Refresh) and its outline
// with the dimensions (CHubPicture::DrawOnBitmap), at 0.35 of their size as the real view does
// (smaller when the view is narrower), and the flow-limit warning of that hub. After a change of the hub made elsewhere (HubChanged), it
// has the dialog bring its measuring-valve choice, Select and station count up to date.
// Invariant: it only reads the dialog's hub; no dialog shows an empty view. GUI thread only.

#include "indsel/dialogs/dlgindselhub.h"

#include <QWidget>

class QLabel;

class CRViewSSelHubStandIn : public QWidget, public IHubResultView {
    Q_OBJECT
public:
    enum : int { kRightViewIndex = CDlgIndSelHub::kRightViewIndex };

    explicit CRViewSSelHubStandIn(QWidget* parent = nullptr);
    ~CRViewSSelHubStandIn() override;

    // The dialog's hub drawn again (nothing shown without dialog or hub).
    void Redraw() override;
    // The hub was changed here: the dialog's dependent controls, then the picture.
    void HubChanged();
    // The pictures as drawn, unscaled; null when there is none.
    const QImage& GetPicture() const { return m_Picture; }
    const QImage& GetScheme() const { return m_Scheme; }
    QString GetWarningText() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowScaled();

    QLabel* m_pPicture = nullptr;
    QLabel* m_pScheme = nullptr;
    QLabel* m_pWarning = nullptr;
    QImage m_Picture;
    QImage m_Scheme;
};
