/*
 * Gives a scrolling form view one background brush and passes its print hooks on. SetBackColor
 * packs the dialogs' colour and hands it to SetBackgroundColor, which rebuilds the brush;
 * paintEvent fills the viewport with it and OnCtlColor puts it into the palettes of plain
 * controls. Controls that arrive later are caught in event and eventFilter as they are polished or
 * when the view is shown. The print hooks ask GetPrintNotification each time, so they fall silent
 * once its object is gone, and print preview runs through one starter shared by the program.
 */
#include "ui/formviewex.h"

#include "core/appservices.h"
#include "ui/dialogext.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QSlider>

namespace {

// Returned by reference so that SetPrintPreviewStarter writes the same slot StartPrintPreview
// reads; it is null until a starter is installed.
PrintPreviewStarter& Starter()
{
    static PrintPreviewStarter starter = nullptr;
    return starter;
}

bool IsPlainControlClass(const QString& name)
{
    // Exact and case-sensitive: a "static" control is not one of them.
    return name == QLatin1String("Static") || name == QLatin1String("Button") ||
           name == QLatin1String("msctls_trackbar32");
}

} // namespace

QString ControlClassName(const QWidget* control)
{
    if (!control)
        return QString();
    const QVariant given = control->property("windowClass");
    // A property that was set wins even when its text is empty; the Qt type is asked only without
    // one.
    if (given.isValid())
        return given.toString();
    if (qobject_cast<const QLabel*>(control))
        return QStringLiteral("Static");
    if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QGroupBox*>(control))
        return QStringLiteral("Button");
    if (qobject_cast<const QSlider*>(control))
        return QStringLiteral("msctls_trackbar32");
    return QString::fromLatin1(control->metaObject()->className());
}

void SetPrintPreviewStarter(PrintPreviewStarter starter)
{
    Starter() = starter;
}

CFormViewEx::CFormViewEx(int templateId, QWidget* parent) : QAbstractScrollArea(parent), m_iTemplateId(templateId)
{
    setFrameShape(QFrame::NoFrame);
    // Controls inside the viewport announce their polishing to the viewport, not to the view, so
    // its events are watched too.
    viewport()->installEventFilter(this);
}

CFormViewEx::~CFormViewEx() = default;

void CFormViewEx::OnInitialUpdate()
{
    SetBackColor(0);
}

void CFormViewEx::SetBackColor(int look)
{
    m_iLook = look;
    const QColor colour = DialogBackgroundColor();
    // Red goes into the low byte: red 1, green 2, blue 3 give 0x030201.
    SetBackgroundColor(qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16));
    // SetBackgroundColor repaints nothing itself, so the viewport is updated here.
    viewport()->update();
}

void CFormViewEx::SetBackgroundColor(qint64 colour, bool)
{
    // The stored colour starts white without a brush, so a first call with white still counts as a
    // change and reaches the controls.
    const bool changed = colour != m_BackColor || !m_Brush;
    m_BackColor = colour;
    m_Brush.reset();
    if (colour != -1)
        m_Brush = QBrush(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    // Painting sets the colour on some views: the controls follow only a real change.
    if (changed)
        ApplyBrushToControls();
}

bool CFormViewEx::OnCtlColor(QWidget* control)
{
    if (!m_Brush || !control || !IsPlainControlClass(ControlClassName(control)))
        return false;
    QPalette palette = control->palette();
    palette.setBrush(QPalette::Window, *m_Brush);
    control->setPalette(palette);
    // With its own filling off, the control lets the brush painted on the viewport show through.
    control->setAutoFillBackground(false);
    return true;
}

void CFormViewEx::ApplyBrushToControls()
{
    for (QWidget* control : findChildren<QWidget*>())
        OnCtlColor(control);
}

void CFormViewEx::SetPrintNotification(IFormViewPrintNotification* notification)
{
    // Only an object whose end can be watched: a later hook never reaches a deleted owner.
    auto* owner = dynamic_cast<QObject*>(notification);
    if (!owner)
        return;
    m_pNotification = notification;
    m_NotificationOwner = owner;
}

IFormViewPrintNotification* CFormViewEx::GetPrintNotification() const
{
    // The QPointer turns null when the owner is destroyed; the raw pointer beside it may then no
    // longer be used.
    return m_NotificationOwner ? m_pNotification : nullptr;
}

bool CFormViewEx::StartPrintPreview()
{
    // A starter that is not installed and one that returns false end in the same message.
    if (Starter() && Starter()(this))
        return true;
    AppServices().MessageBoxById(kIdsCommandFailed);
    return false;
}

void CFormViewEx::RequestPrint()
{
    if (IFormViewPrintNotification* n = GetPrintNotification())
        n->OnRequestPrint();
}

bool CFormViewEx::OnPreparePrinting(CPrintInfo* info)
{
    IFormViewPrintNotification* n = GetPrintNotification();
    return n && n->OnPreparePrinting(info);
}

void CFormViewEx::OnBeginPrinting(QPainter* dc, CPrintInfo* info)
{
    if (IFormViewPrintNotification* n = GetPrintNotification())
        n->OnBeginPrinting(dc, info);
}

void CFormViewEx::OnPrint(QPainter* dc, CPrintInfo* info)
{
    if (IFormViewPrintNotification* n = GetPrintNotification())
        n->OnPrint(dc, info);
}

void CFormViewEx::OnEndPrinting(QPainter* dc, CPrintInfo* info)
{
    if (IFormViewPrintNotification* n = GetPrintNotification())
        n->OnEndPrinting(dc, info);
}

void CFormViewEx::OnEndPrintPreview(QPainter* dc, CPrintInfo* info, QPoint point, QWidget* preview)
{
    if (IFormViewPrintNotification* n = GetPrintNotification())
        n->OnEndPrintPreview(dc, info, point, preview);
}

void CFormViewEx::paintEvent(QPaintEvent* event)
{
    if (m_Brush) {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), *m_Brush);
    }
}

bool CFormViewEx::event(QEvent* event)
{
    // Controls put on the view later take the brush too: those of the view when they are
    // polished, every one when the view is shown.
    if (event->type() == QEvent::Show)
        ApplyBrushToControls();
    else if (event->type() == QEvent::ChildPolished)
        OnCtlColor(qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()));
    return QAbstractScrollArea::event(event);
}

bool CFormViewEx::eventFilter(QObject* watched, QEvent* event)
{
    // The polished child may be no widget; the cast then gives null, which OnCtlColor refuses.
    if (watched == viewport() && event->type() == QEvent::ChildPolished)
        OnCtlColor(qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()));
    return QAbstractScrollArea::eventFilter(watched, event);
}
