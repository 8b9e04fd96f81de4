/*
 * Implements small widgets that mostly paint themselves from stored fields: a setter changes a
 * field and calls update(), and the paint event later reads it. The menu paints from a record of
 * looks kept by command id, the same id its actions carry as data. For toolbars, a button is found
 * by command id, exchanged for the custom class if need be, and then given its value or colour.
 * The HTML view stores its address first and navigates from the stored copy.
 */
#include "ui/smallctrls.h"

#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>

// ---------------------------------------------------------------------------------------------
// CExtStatic

CExtStatic::CExtStatic(QWidget* parent)
    : QLabel(parent), m_TextColor(0, 0, 0), m_DisabledTextColor(GetSysColor(COLOR_BTNFACE)),
      m_BackColor(GetSysColor(COLOR_MENU)), m_FrameColor(GetSysColor(COLOR_BTNFACE)), m_Font(QApplication::font())
{
}

CExtStatic::~CExtStatic() = default;

void CExtStatic::SetTextColor(const QColor& colour)
{
    m_TextColor = colour;
    update();
}

void CExtStatic::SetDisabledTextColor(const QColor& colour)
{
    m_DisabledTextColor = colour;
    update();
}

void CExtStatic::SetBackColor(const QColor& colour)
{
    m_BackColor = colour;
    update();
}

void CExtStatic::SetFrame(bool draw, const QColor& colour)
{
    m_bDrawFrame = draw;
    m_FrameColor = colour;
    update();
}

// The weight goes into m_Font, the copy paintEvent draws with; the widget's own font() stays as it
// is.
void CExtStatic::SetBold(bool bold)
{
    m_Font.setWeight(bold ? QFont::Bold : QFont::Normal);
    update();
}

void CExtStatic::SetToolTipText(const QString& text)
{
    setToolTip(text);
}

void CExtStatic::SetTextWithToolTip(const QString& text)
{
    setText(text);
    setToolTip(text);
}

void CExtStatic::SetTextAndToolTip(const QString& text, const QString& tip)
{
    setText(text);
    setToolTip(tip);
}

// Replaces QLabel's painting altogether, so markup in the text would be drawn as plain characters.
// The frame comes last so that neither background nor picture covers it.
void CExtStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_BackColor);
    p.setFont(m_Font);
    p.setPen(isEnabled() ? m_TextColor : m_DisabledTextColor);
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    p.drawText(contentsRect(), flags, text());
    // A picture static shows its bitmap placed as its alignment says.
    if (const QPixmap picture = pixmap(); !picture.isNull()) {
        // The size is in device-independent pixels: a 200 x 100 bitmap with a pixel ratio of 2
        // takes 100 x 50 here.
        const QSize size = picture.deviceIndependentSize().toSize();
        p.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), size, contentsRect()), picture);
    }
    if (m_bDrawFrame) {
        p.setPen(m_FrameColor);
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height. Taking 1
        // off each keeps the right and bottom edges visible: in a 100-pixel-wide control the right
        // edge falls on column 99.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---------------------------------------------------------------------------------------------
// CHtmlViewer

CHtmlViewer::CHtmlViewer(QWidget* parent) : QTextBrowser(parent)
{
    setOpenExternalLinks(false);
}

CHtmlViewer::~CHtmlViewer() = default;

void CHtmlViewer::SetURL(const QString& address)
{
    // Addresses compare without case, but the address is used as given: files on a
    // case-sensitive file system are found only by their own name.
    if (address.compare(m_strURL, Qt::CaseInsensitive) == 0)
        return;
    // Stored before Navigate, which reads the address from this member and not from an argument.
    m_strURL = address;
    Navigate();
}

void CHtmlViewer::OnInitialUpdate()
{
    Navigate();
}

void CHtmlViewer::Navigate()
{
    if (m_strURL.isEmpty())
        return;
    // An existing file must become a file URL first: parsed directly, a path such as "C:/a.html"
    // would have "c" taken for its scheme.
    const QUrl url = QFileInfo::exists(m_strURL) ? QUrl::fromLocalFile(m_strURL) : QUrl(m_strURL);
    // Counts each request, whether or not the page can be loaded; an empty address returns earlier
    // and is not counted.
    ++m_iNavigations;
    setSource(url);
}

// ---------------------------------------------------------------------------------------------
// CExtMenu

CExtMenu::CExtMenu(QWidget* parent) : QMenu(parent) {}

CExtMenu::~CExtMenu() = default;

// A known command id is refused before anything is added, so menu and records stay in step. The id
// is stored twice: as the action's data, which FindItem and paintEvent read, and through
// SetDlgCtrlID.
bool CExtMenu::AppendItem(int commandId, const QString& text, const QColor& textColour, const QColor& backColour)
{
    if (m_Items.contains(commandId))
        return false;
    QAction* action = addAction(text);
    action->setData(commandId);
    SetDlgCtrlID(action, commandId);
    m_Items.insert(commandId, {textColour, backColour, text});
    return true;
}

QAction* CExtMenu::FindItem(int commandId) const
{
    for (QAction* a : actions())
        if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == commandId)
            return a;
    return nullptr;
}

void CExtMenu::DrawItem(QPainter& p, int commandId, const QRect& rect) const
{
    const auto it = m_Items.constFind(commandId);
    if (it == m_Items.constEnd())
        return;
    p.fillRect(rect, it->Back);
    p.setPen(it->Text);
    p.setFont(font());
    p.drawText(rect.adjusted(5, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, it->Label);
}

// QMenu still lays out the items and supplies their rectangles; only the painting is replaced.
// Actions without data keep the plain window background.
void CExtMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    for (QAction* a : actions()) {
        const QRect r = actionGeometry(a);
        if (a->data().isValid())
            DrawItem(p, a->data().toInt(), r);
    }
}

// ---------------------------------------------------------------------------------------------
// CMFCToolBarMenuButtonEx

CMFCToolBarMenuButtonEx::CMFCToolBarMenuButtonEx(QWidget* parent) : QToolButton(parent), m_CustomColor(255, 255, 255)
{
}

CMFCToolBarMenuButtonEx::~CMFCToolBarMenuButtonEx() = default;

void CMFCToolBarMenuButtonEx::CopyFrom(const QToolButton& source)
{
    // The default action comes first because setDefaultAction loads the action's text, icon, tip
    // and enabled state into the button. The calls after it put the source's own values over them.
    if (QAction* action = source.defaultAction())
        setDefaultAction(action);
    setText(source.text());
    setIcon(source.icon());
    setIconSize(source.iconSize());
    setToolTip(source.toolTip());
    setToolButtonStyle(source.toolButtonStyle());
    // QToolButton does not take ownership of a menu, so source and copy refer to the same one.
    setMenu(source.menu());
    setPopupMode(source.popupMode());
    setEnabled(source.isEnabled());
    SetDlgCtrlID(this, GetDlgCtrlID(&source));
    if (const auto* ex = qobject_cast<const CMFCToolBarMenuButtonEx*>(&source)) {
        // Copied field by field, since SetCustomValue and SetCustomColor would switch the custom
        // look on even where the source has it off.
        m_bCustomLook = ex->m_bCustomLook;
        m_iCustomValue = ex->m_iCustomValue;
        m_CustomColor = ex->m_CustomColor;
    }
}

void CMFCToolBarMenuButtonEx::SetCustomValue(int value)
{
    m_bCustomLook = true;
    m_iCustomValue = value;
    update();
}

void CMFCToolBarMenuButtonEx::SetCustomColor(const QColor& colour)
{
    m_bCustomLook = true;
    m_CustomColor = colour;
    update();
}

QToolButton* CMFCToolBarMenuButtonEx::FindButton(QToolBar* toolbar, int commandId)
{
    if (!toolbar)
        return nullptr;
    for (QAction* a : toolbar->actions()) {
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(a));
        // The id may sit on the action or on the button itself, so either one matches; widgets
        // that are not tool buttons are passed over.
        if (button && (GetDlgCtrlID(a) == commandId || GetDlgCtrlID(button) == commandId))
            return button;
    }
    return nullptr;
}

// Returns a button of this class for the command id, exchanging a plain one for a copy in the same
// place. A button that already is of this class comes back unchanged, so repeated calls exchange
// it only once.
CMFCToolBarMenuButtonEx* CMFCToolBarMenuButtonEx::TakeOver(QToolBar* toolbar, int commandId)
{
    QToolButton* button = FindButton(toolbar, commandId);
    if (!button)
        return nullptr;
    if (auto* ex = qobject_cast<CMFCToolBarMenuButtonEx*>(button))
        return ex;
    QAction* old = nullptr;
    for (QAction* a : toolbar->actions())
        if (toolbar->widgetForAction(a) == button)
            old = a;
    auto* ex = new CMFCToolBarMenuButtonEx(toolbar);
    ex->CopyFrom(*button);
    // CopyFrom took the id of the old button itself, which may differ when the match came through
    // its action.
    SetDlgCtrlID(ex, commandId);
    // The new button goes in while the old action is still in the toolbar, because insertWidget
    // needs that action to mark the place. Removed first, it would leave the new button at the end
    // of the bar.
    QAction* placed = toolbar->insertWidget(old, ex);
    SetDlgCtrlID(placed, commandId);
    if (qobject_cast<QWidgetAction*>(old)) {
        // A button placed as a widget goes with its action.
        delete old;
    } else {
        // The toolbar's own button of a plain action goes when the action leaves the toolbar;
        // the action lives on as the new button's default action.
        toolbar->removeAction(old);
    }
    return ex;
}

bool CMFCToolBarMenuButtonEx::ReplaceButtonValue(QToolBar* toolbar, int commandId, int value)
{
    CMFCToolBarMenuButtonEx* ex = TakeOver(toolbar, commandId);
    if (ex)
        ex->SetCustomValue(value);
    return ex != nullptr;
}

bool CMFCToolBarMenuButtonEx::ReplaceButtonColor(QToolBar* toolbar, int commandId, const QColor& colour)
{
    CMFCToolBarMenuButtonEx* ex = TakeOver(toolbar, commandId);
    if (ex)
        ex->SetCustomColor(colour);
    return ex != nullptr;
}

void CMFCToolBarMenuButtonEx::paintEvent(QPaintEvent* e)
{
    if (!m_bCustomLook) {
        QToolButton::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // No drop-down part, no arrow, no border.
    option.features &= ~(QStyleOptionToolButton::Menu | QStyleOptionToolButton::HasMenu |
                         QStyleOptionToolButton::MenuButtonPopup);
    option.subControls &= ~QStyle::SC_ToolButtonMenu;
    option.activeSubControls &= ~QStyle::SC_ToolButtonMenu;
    option.state &= ~(QStyle::State_Raised | QStyle::State_Sunken | QStyle::State_On);
    option.state |= QStyle::State_AutoRaise;
    // With the button part gone as well, a style that follows Qt's common style draws no panel and
    // goes on to icon and text.
    option.subControls &= ~QStyle::SC_ToolButton;
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

// ---------------------------------------------------------------------------------------------
// CStaticImg

CStaticImg::CStaticImg(QWidget* parent) : QWidget(parent) {}

CStaticImg::~CStaticImg() = default;

bool CStaticImg::SetImage(int pictureId)
{
    // Cleared before the lookup, so an id without picture leaves the control empty instead of
    // showing the former picture.
    m_Image = QImage();
    const QPixmap picture = ProgramPicture(pictureId);
    if (!picture.isNull())
        m_Image = picture.toImage();
    update();
    return !m_Image.isNull();
}

void CStaticImg::paintEvent(QPaintEvent*)
{
    if (m_Image.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_Image);
}
