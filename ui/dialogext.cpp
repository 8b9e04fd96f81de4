#include "ui/dialogext.h"

#include <cmath>

#include <QKeyEvent>

#include "core/appservices.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QScreen>

#include <algorithm>

namespace {
const QString kScreenXPos = QStringLiteral("ScreenXPos");
const QString kScreenYPos = QStringLiteral("ScreenYPos");
const QString kDialogWidth = QStringLiteral("DialogWidth");
const QString kDialogHeight = QStringLiteral("DialogHeight");

QColor& SharedBackground()
{
    static QColor colour(240, 240, 240);
    return colour;
}

// The program's main window: the one top-level main window; else the dialog's owner window.
QWidget* MainWindowFor(const QWidget* dialog)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top != dialog)
            return top;
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// The rectangle's centre as the platform's integer halving gives it (truncation toward zero).
QPoint CentredCorner(const QRect& around, const QSize& size)
{
    const int left = around.left(), right = around.left() + around.width();
    const int top = around.top(), bottom = around.top() + around.height();
    return QPoint((left + right) / 2 - size.width() / 2, (top + bottom) / 2 - size.height() / 2);
}

bool OnSomeScreen(const QRect& r)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(r))
            return true;
    return false;
}

} // namespace

QRect AvailableAreaFor(const QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : MainWindowFor(window);
    QScreen* screen = owner && owner->screen() ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ResizeWithinScreen(QWidget* window, const QSize& wanted)
{
    const QRect area = AvailableAreaFor(window);
    if (area.isEmpty())
        return;
    // Before its first show a window has no frame yet: a title bar's and borders' allowance.
    const QSize shownFrame = window->frameGeometry().size() - window->size();
    const QSize frame = window->isVisible() ? shownFrame : QSize(16, 40);
    window->resize(wanted.boundedTo(area.size() - frame).expandedTo(window->minimumSize()));
}

QPoint CornerBeside(const QWidget* widget, const QSize& outer)
{
    // What the widget shows of itself: its rectangle clipped by each widget it lies in.
    QRect page(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (const QWidget* p = widget->parentWidget(); p && !widget->isWindow(); p = p->isWindow() ? nullptr : p->parentWidget())
        page &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    const QScreen* screen = widget->screen();
    const QRect room = screen ? screen->availableGeometry() : page.united(QRect(page.topLeft(), outer));
    constexpr int kGap = 8;
    QRect placed(QPoint(page.right() + 1 + kGap, page.top()), outer);
    if (placed.right() > room.right() && page.left() - kGap - outer.width() >= room.left())
        placed.moveRight(page.left() - 1 - kGap);
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    placed.moveLeft(std::max(placed.left(), room.left()));
    placed.moveTop(std::max(placed.top(), room.top()));
    return placed.topLeft();
}

int TitleBarWidth(const QWidget* window)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The window manager draws the title in a font of its own and pads it: a fifth more than
    // the program's bold font measures, and room for its icon, three buttons and the padding.
    return fm.horizontalAdvance(window->windowTitle()) * 6 / 5 + 5 * (fm.height() + 8);
}

// Black or white, whichever stands out more on the colour (by its relative luminance).
QColor ReadableTextOn(const QColor& colour)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    // Contrast with black (l + 0.05) / 0.05 against with white 1.05 / (l + 0.05): equal at l = 0.179.
    return l > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

bool IsDialogClosingKey(const QKeyEvent* e)
{
    const int key = e->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

QColor DialogBackgroundColor()
{
    return SharedBackground();
}

void SetDialogBackgroundColor(const QColor& colour)
{
    if (colour.isValid())
        SharedBackground() = colour;
}

CDialogExt::CDialogExt(int dialogId, QWidget* parent, bool programColour) : QDialog(parent), m_iDialogId(dialogId)
{
    SetBackground(programColour ? DialogBackgroundColor() : QColor(240, 240, 240));
}

CDialogExt::~CDialogExt() = default;

bool CDialogExt::OnInitDialog()
{
    if (m_strSectionName.isEmpty())
        return true;
    RestorePlacement();
    m_bInitialized = true;
    return true;
}

void CDialogExt::RestorePlacement()
{
    // The platform window first, so that the frame around the client area is known.
    if (isWindow())
        winId();
    const QRect outer = frameGeometry();
    // The frame's thickness: what the outer size has beyond the client size.
    const QSize frame = outer.size() - size();
    QPoint corner = outer.topLeft();
    if (m_pOpensBeside)
        corner = CornerBeside(m_pOpensBeside, outer.size());
    else if (const QWidget* main = MainWindowFor(this))
        corner = CentredCorner(main->frameGeometry(), outer.size());
    const QPoint beside = corner;
    corner.setX(settings::GetProfileInt(m_strSectionName, kScreenXPos, corner.x()));
    corner.setY(settings::GetProfileInt(m_strSectionName, kScreenYPos, corner.y()));
    m_ptPlaced = corner;
    move(corner);
    if (m_pOpensBeside && corner == beside)
        FollowOpensBeside();
    const int width = settings::GetProfileInt(m_strSectionName, kDialogWidth, outer.width());
    const int height = settings::GetProfileInt(m_strSectionName, kDialogHeight, outer.height());
    resize(std::max(1, width - frame.width()), std::max(1, height - frame.height()));
    // A remembered place on a screen that is gone: centred on the owner instead.
    if (!OnSomeScreen(frameGeometry())) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : MainWindowFor(this);
        const QRect around = owner ? owner->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
        move(CentredCorner(around, frameGeometry().size()));
    }
}

void CDialogExt::FollowOpensBeside()
{
    m_bFollowing = true;
    for (QWidget* w = m_pOpensBeside; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool CDialogExt::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (m_bFollowing && !m_bPlacePending && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)) {
        // Once the page's layout has settled, not at each step of it.
        m_bPlacePending = true;
        QMetaObject::invokeMethod(this, [this] { PlaceBesideOpensBeside(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, e);
}

void CDialogExt::PlaceBesideOpensBeside()
{
    m_bPlacePending = false;
    if (!m_bFollowing || !m_pOpensBeside || !isVisible())
        return;
    const QPoint corner = CornerBeside(m_pOpensBeside, frameGeometry().size());
    if (corner == frameGeometry().topLeft())
        return;
    m_ptPlaced = corner;
    move(corner);
}

void CDialogExt::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    // A window manager may shift a placed window by its frame; a move further away is the user's.
    constexpr int kOwnMoveSlack = 16;
    if (m_bFollowing && (frameGeometry().topLeft() - m_ptPlaced).manhattanLength() > kOwnMoveSlack)
        m_bFollowing = false;
    if (!StoresPlacement())
        return;
    const QPoint corner = frameGeometry().topLeft();
    settings::WriteProfileInt(m_strSectionName, kScreenXPos, corner.x());
    settings::WriteProfileInt(m_strSectionName, kScreenYPos, corner.y());
}

void CDialogExt::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!StoresPlacement())
        return;
    const QRect outer = frameGeometry();
    settings::WriteProfileInt(m_strSectionName, kDialogWidth, outer.width());
    settings::WriteProfileInt(m_strSectionName, kDialogHeight, outer.height());
}

void CDialogExt::SetBackColor(const QColor&) {}

void CDialogExt::SetBackgroundColor(const QColor& colour)
{
    SetBackground(colour);
    update();
}

QWidget* CDialogExt::GetDlgItem(int controlId) const
{
    const auto known = m_ControlsById.constFind(controlId);
    if (known != m_ControlsById.constEnd()) {
        QWidget* child = known->data();
        if (child && GetDlgCtrlID(child) == controlId && isAncestorOf(child))
            return child;
        m_ControlsById.erase(known);
    }
    const QString name = QString::number(controlId);
    QWidget* byName = nullptr;
    for (QWidget* child : findChildren<QWidget*>()) {
        // Reading a child's id is the dear part of the walk: every id met is kept for its own
        // first asking, as that walk would find it first too.
        const int id = GetDlgCtrlID(child);
        if (id != 0 && !m_ControlsById.contains(id))
            m_ControlsById.insert(id, child);
        if (id == controlId)
            return child;
        if (!byName && child->objectName() == name)
            byName = child;
    }
    return byName;
}

void CDialogExt::SetDlgItemTextById(int controlId, int stringId)
{
    if (QWidget* item = GetDlgItem(controlId))
        SetWndTextById(item, stringId);
}

void CDialogExt::SetWndTextById(QWidget* window, int stringId)
{
    if (!window)
        return;
    const QString text = AppServices().LoadLocalizedString(stringId);
    if (auto* label = qobject_cast<QLabel*>(window))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(window))
        edit->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(window))
        group->setTitle(text);
    else
        window->setWindowTitle(text);
}

void CDialogExt::SetTitleById(int stringId)
{
    setWindowTitle(AppServices().LoadLocalizedString(stringId));
}

void CDialogExt::SetBackground(const QColor& colour)
{
    // Labels, buttons and sliders paint on the window colour; edits and combo boxes on their
    // base colour, which stays theirs.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    // The texts drawn on it stay readable in every look: dark on a light colour, light on a dark.
    palette.setColor(QPalette::WindowText, ReadableTextOn(colour));
    setPalette(palette);
    setAutoFillBackground(true);
}
