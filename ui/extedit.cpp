#include "ui/extedit.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {
// The frame a committed value outside its limits gets.
const QColor kRangeWarningColour(255, 0, 0);
constexpr int kIdsUnknown = 21497; // "Unknown"

constexpr Qt::KeyboardModifiers kShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A key press that types one character (what the platform delivers as a character message).
bool TypesCharacter(const QKeyEvent* e, QChar& c)
{
    if (e->text().size() != 1 || (e->modifiers() & kShortcutModifiers))
        return false;
    c = e->text().at(0);
    return c == u'\b' || c == QChar(27) || (c >= u' ' && c != QChar(0x7F));
}
} // namespace

CExtEdit::CExtEdit(QWidget* parent)
    : QLineEdit(parent), m_TextColor(Qt::black), m_DisabledTextColor(QApplication::palette().color(QPalette::Button)),
      m_BackColor(QApplication::palette().color(QPalette::Base)), m_WarningColor(Qt::black)
{
    ApplyColours();
}

CExtEdit::~CExtEdit() = default;

void CExtEdit::ApplyColours()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::Text, m_TextColor);
    pal.setColor(QPalette::Inactive, QPalette::Text, m_TextColor);
    pal.setColor(QPalette::Disabled, QPalette::Text, m_DisabledTextColor);
    pal.setColor(QPalette::Base, m_BackColor);
    setPalette(pal);
    update();
}

void CExtEdit::SetTextColor(const QColor& colour)
{
    m_TextColor = colour;
    ApplyColours();
}

void CExtEdit::SetDisabledTextColor(const QColor& colour)
{
    m_DisabledTextColor = colour;
    ApplyColours();
}

void CExtEdit::SetBackColor(const QColor& colour)
{
    m_BackColor = colour;
    ApplyColours();
}

QColor CExtEdit::GetDCBackColor() const { return palette().color(QPalette::Base); }

void CExtEdit::SetTextAlignment(int mode)
{
    m_iTextAlignment = mode;
    ComputeBands();
    if (mode != ALIGN_NORMAL)
        raise(); // the bands paint over neighbours the box overlaps
}

void CExtEdit::SetText(const QString& text)
{
    setText(text);
    if (m_iTextAlignment != ALIGN_NORMAL) {
        ComputeBands();
        raise();
    }
}

void CExtEdit::RefreshText() { SetText(FormatPhysText()); }

void CExtEdit::SetDrawBorder(bool show, const QColor& colour)
{
    m_bWarningFrame = show;
    m_WarningColor = colour;
    update();
}

void CExtEdit::ResetDrawBorder()
{
    m_bWarningFrame = false;
    update();
}

// Repainting draws the style's own border where the warning frame was.
void CExtEdit::EraseWarningFrame()
{
    if (!m_bWarningFrame)
        return;
    m_bWarningFrame = false;
    update();
}

void CExtEdit::EnableToolTip(bool on, QWidget* parent, const QString& text)
{
    if (on) {
        if (!parent || text.isEmpty() || m_bToolTip)
            return;
        setToolTip(text);
        m_bToolTip = true;
    } else if (m_bToolTip) {
        setToolTip(QString());
        m_bToolTip = false;
    }
}

QString CExtEdit::GetLowerText() const { return text().toLower(); }

bool CExtEdit::ShowsItsValue() const
{
    const QString current = text();
    return !current.isEmpty() && current == FormatText();
}

bool CExtEdit::TakeValue(const QString& text)
{
    if (text == this->text() && ShowsItsValue())
        return true;
    double number = 0;
    if (ReadNumber(text, number) == PARSE_INVALID)
        return false;
    const double si = ConvertUserToSI(m_iPhysType, number);
    if (!IsInRange(si))
        return false;
    m_dValue = si;
    return true;
}

void CExtEdit::UpdateValueFromText()
{
    const QString current = text();
    if (!TakeValue(current)) {
        // Free text carries no value to judge.
        if (IsNumeric())
            SetDrawBorder(true, kRangeWarningColour);
        return;
    }
    if (!current.isEmpty() && m_bShowUnitInText)
        SetText(FormatText());
}

void CExtEdit::OnUnitChange()
{
    if (!m_bFollowUnitChanges)
        return;
    const QString current = text();
    if (!current.isEmpty() && current != AppServices().LoadLocalizedString(kIdsUnknown))
        SetText(FormatText());
}

void CExtEdit::OnNewDocument() { EraseWarningFrame(); }

bool CExtEdit::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_UNITCHANGE || m->Message() == WM_USER_NEWDOCUMENT) {
            if (m->Message() == WM_USER_UNITCHANGE)
                OnUnitChange();
            else
                OnNewDocument();
            m->Result = 0;
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CExtEdit::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!m_bHandlerMode) {
            if (!enter) {
                QLineEdit::keyPressEvent(e);
                return;
            }
            UpdateValueFromText();
            SendNotifyToParent(this, NM_ENTERKEY);
        } else {
            UpdateValueFromText();
            if (m_pNotificationHandler)
                m_pNotificationHandler->OnSpecialKey(this, enter ? int(Qt::Key_Return) : key);
        }
        e->accept();
        return;
    }
    // Letters cannot make a number (but the exponent's E); shortcuts keep working.
    if (IsNumeric() && key >= Qt::Key_A && key <= Qt::Key_Z && key != Qt::Key_E &&
        !(e->modifiers() & kShortcutModifiers)) {
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste) && FiltersPaste()) {
        InsertTyped(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    QChar c;
    if (TypesCharacter(e, c)) {
        OnChar(e);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CExtEdit::OnChar(QKeyEvent* e)
{
    EraseWarningFrame();
    const QString before = text();
    QLineEdit::keyPressEvent(e);
    const QChar c = e->text().at(0);
    if (!m_bFilterChars || c == QChar(27) || c == u'\b' || isReadOnly())
        return;
    const QString after = text();
    if (after == before)
        return; // nothing was typed (a full edit, say)
    int caret = cursorPosition();
    SetText(FilterChar(c, before, after, &caret));
    setCursorPosition(caret);
    TakeValue(text());
}

void CExtEdit::InsertTyped(const QString& typed)
{
    EraseWarningFrame();
    for (QChar c : typed) {
        const QString before = text();
        insert(QString(c));
        const QString after = text();
        if (after == before)
            continue;
        int caret = cursorPosition();
        SetText(FilterChar(c, before, after, &caret));
        setCursorPosition(caret);
    }
    TakeValue(text());
}

void CExtEdit::focusInEvent(QFocusEvent* e)
{
    if (m_bSelectAllOnFocus)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    QLineEdit::focusInEvent(e);
}

void CExtEdit::focusOutEvent(QFocusEvent* e)
{
    if (m_bReadOnFocusLoss)
        UpdateValueFromText();
    QLineEdit::focusOutEvent(e);
}

void CExtEdit::mousePressEvent(QMouseEvent* e)
{
    if (m_bIgnoreClicks && e->button() == Qt::LeftButton)
        return;
    // A plain right click opens nothing.
    if (e->button() == Qt::RightButton && e->buttons() == Qt::RightButton && e->modifiers() == Qt::NoModifier)
        return;
    QLineEdit::mousePressEvent(e);
}

void CExtEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (m_bIgnoreClicks && e->button() == Qt::LeftButton)
        return;
    if (e->button() == Qt::RightButton && e->buttons() == Qt::RightButton && e->modifiers() == Qt::NoModifier)
        return;
    QLineEdit::mouseDoubleClickEvent(e);
}

void CExtEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // The middle button pastes the selection: as typed text too.
    if (e->button() == Qt::MiddleButton && FiltersPaste() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        InsertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void CExtEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (e->reason() == QContextMenuEvent::Mouse && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QMenu* menu = createStandardContextMenu();
    if (FiltersPaste()) {
        if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            paste->disconnect();
            connect(paste, &QAction::triggered, this, [this] { InsertTyped(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void CExtEdit::dropEvent(QDropEvent* e)
{
    if (!FiltersPaste()) {
        QLineEdit::dropEvent(e);
        return;
    }
    // Dropped text goes in as typed text; moving the edit's own characters around could make
    // any text, so that is refused.
    if (e->source() == this || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    InsertTyped(e->mimeData()->text());
    e->acceptProposedAction();
}

void CExtEdit::enterEvent(QEnterEvent* e)
{
    if (m_bKeepCursor)
        unsetCursor();
    else if (!isReadOnly())
        setCursor(Qt::IBeamCursor);
    QLineEdit::enterEvent(e);
}

void CExtEdit::ComputeBands()
{
    // The text line is placed by the vertical alignment alone: text margins would change the
    // size hint, and a layout would grow the box with every recomputation.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    m_LowerBand = m_UpperBand = QRect();
    const int W = width();
    const int H = height();
    if (m_iTextAlignment == ALIGN_TOP || m_iTextAlignment == ALIGN_BOTTOM) {
        // The text line is one line edit high; the band takes the rest of the box, border included.
        const int h = std::min(H, sizeHint().height());
        if (m_iTextAlignment == ALIGN_TOP) {
            m_LowerBand = QRect(0, h, W, H - h);
            setAlignment(horizontal | Qt::AlignTop);
        } else {
            m_UpperBand = QRect(0, 0, W, H - h);
            setAlignment(horizontal | Qt::AlignBottom);
        }
    } else {
        setAlignment(horizontal | Qt::AlignVCenter);
        if (m_iTextAlignment == ALIGN_CENTRE) {
            // Centred: the bands lie inside the frame, above and below the text's own height.
            const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
            const int h = fontMetrics().height();
            const int p = std::max(0, (H - 2 * frame - h) / 2);
            m_UpperBand = QRect(frame, frame, W - 2 * frame, p);
            m_LowerBand = QRect(frame, frame + p + h, W - 2 * frame, std::max(0, H - 2 * frame - p - h));
        }
    }
    update();
}

void CExtEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (m_iTextAlignment == ALIGN_NORMAL && !m_bWarningFrame)
        return;
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    if (!m_UpperBand.isEmpty())
        p.fillRect(m_UpperBand, face);
    if (!m_LowerBand.isEmpty())
        p.fillRect(m_LowerBand, face);
    if (m_bWarningFrame) {
        p.setPen(m_WarningColor);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CExtEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    if (m_iTextAlignment != ALIGN_NORMAL)
        ComputeBands();
}

void CExtEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange && m_iTextAlignment != ALIGN_NORMAL)
        ComputeBands();
}
