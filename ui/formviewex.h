#pragma once
// The program's form-view base: a scrolling window (the view's content scrolls inside its
// viewport) with a background colour and a solid brush of it that paints the viewport and shows
// through its plain controls, and the view's place in printing: its print hooks go to a print
// notification, and it starts the program's print preview of itself.
//
// Colour: white until set; -1 stands for no colour and no brush (the palette's own background).
// Plain controls are those of the window classes "Static", "Button" and "msctls_trackbar32"
// (exactly so, see ControlClassName); they are drawn transparently on the view's brush, every
// other control keeps its own colours.
// Notification: not owned, watched as a QObject; once its object is gone the view behaves as one
// without notification (it never prints). GUI thread only.

#include "ui/printinfo.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QPointer>

#include <optional>

class CFormViewEx;

// The window class of a control: its "windowClass" property when it was given one, else
// "Static" for labels, "Button" for buttons, check and radio boxes and group boxes,
// "msctls_trackbar32" for sliders, the Qt class name otherwise.
QString ControlClassName(const QWidget* control);

// Runs the print preview of a form view (installed by the library that has the preview window):
// true when the preview window is open.
using PrintPreviewStarter = bool (*)(CFormViewEx* view);
void SetPrintPreviewStarter(PrintPreviewStarter starter);

class CFormViewEx : public QAbstractScrollArea, public IPrintView {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_BACKGROUND = 0xFFFFFF;
    static constexpr int kIdsCommandFailed = 61705; // "Command failed."

    // The view on a template id (kept for the derived views); white, no brush until first set.
    explicit CFormViewEx(int templateId, QWidget* parent = nullptr);
    ~CFormViewEx() override;

    // The first update after the derived view is built: the application's background colour.
    virtual void OnInitialUpdate();
    // The look (its command id 205-219, 0 at initial update) changed: the view takes the
    // application's background colour of the moment (the dialogs' colour) and repaints.
    virtual void SetBackColor(int look);
    int GetApplicationLook() const { return m_iLook; }
    // Stores the colour (COLORREF, red in the low byte; -1 none) and makes its brush; nothing is
    // repainted (repaint is not read).
    void SetBackgroundColor(qint64 colour, bool repaint = false);
    qint64 GetBackgroundColor() const { return m_BackColor; }
    // The background brush, null when none was made.
    const QBrush* BackgroundBrush() const { return m_Brush ? &*m_Brush : nullptr; }
    int GetTemplateId() const { return m_iTemplateId; }

    // The receiver of the print hooks; a null one, or one that is not a QObject, changes nothing.
    void SetPrintNotification(IFormViewPrintNotification* notification);
    // The notification while its object lives, else null.
    IFormViewPrintNotification* GetPrintNotification() const;
    // The program's print preview of this view. When it cannot start, message 61705 "Command
    // failed." and false; the view stays as it was.
    bool StartPrintPreview();
    // Forwards to the notification's OnRequestPrint; nothing without one.
    virtual void RequestPrint();

    // The print hooks, forwarded to the notification; without one OnPreparePrinting refuses.
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(QPainter* dc, CPrintInfo* info) override;
    void OnPrint(QPainter* dc, CPrintInfo* info) override;
    void OnEndPrinting(QPainter* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(QPainter* dc, CPrintInfo* info, QPoint point, QWidget* preview) override;

    // Gives a plain control the view's brush (transparent on it); true when it took it, false for
    // other controls and without brush.
    bool OnCtlColor(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    qint64 m_BackColor = DEFAULT_BACKGROUND;
    std::optional<QBrush> m_Brush;

private:
    void ApplyBrushToControls();

    int m_iTemplateId;
    int m_iLook = 0;
    IFormViewPrintNotification* m_pNotification = nullptr;
    QPointer<QObject> m_NotificationOwner;
};
