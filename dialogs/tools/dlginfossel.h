#pragma once
// The base of the modeless "Information on selection" windows beside a selection dialog: a tool
// window of 211 x 134 dialog units that opens beside its owner without taking the focus from it
// and paints the picture its kind draws (RenderedPicture) at its top-left. Enter and Escape (and
// the close box) post the kind's message with 1 (OK) or 2 (Cancel) to the owner and leave the
// window to it; without an owner they simply close it. Each kind keeps its values and drawing.
//
// Invariant: HasWindow() is true from CreateModeless until HideWindow. GUI thread only.

#include "ui/dialogext.h"

#include <QFont>
#include <QImage>
#include <QPointer>

class CDlgInfoSSel : public CDialogExt {
    Q_OBJECT
public:
    // Shows the window where it was left (beside the owner at first, or when the place is on no
    // screen); true.
    bool CreateModeless();
    bool HasWindow() const { return m_bWindow; }
    // What the window shows; null paints nothing.
    virtual QImage RenderedPicture() const = 0;
    // The picture turned a quarter counter-clockwise and scaled, aspect kept, by the largest
    // factor that fits the size; null for a null picture or an empty size.
    static QImage TurnAndFit(const QImage& picture, const QSize& size);
    // The font of the pictures' texts: Arial of 28 pixels, normal weight.
    static QFont SchemeFont();

protected:
    // closeMessage: the message posted to the owner on closing.
    CDlgInfoSSel(int templateId, quint32 closeMessage, QWidget* owner);
    // Hides the window and marks it closed; the kind forgets its products itself.
    void HideWindow();

    void accept() override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    QPointer<QWidget> m_pOwner;
    bool m_bWindow = false;

private:
    quint32 m_uCloseMessage;
};
