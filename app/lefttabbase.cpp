/*
 * Base of the pages in the left tab control: it sets a page up once, keeps a logo near the lower
 * left corner and ties tab switches to the tools pane. Create runs OnInitDialog, which loads the
 * logo and registers for the two tab events; the destructor takes the registrations back. Leaving
 * a tab saves the pane's settings and entering one restores them, both through ToolsPaneOfTab.
 */
#include "app/lefttabbase.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/toolsdockablepane.h"
#include "platform/ui/winmessage.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoLogoWidth = 149;
constexpr int kNoLogoHeight = 48;

} // namespace

CDlgLeftTabBase::CDlgLeftTabBase(int tabIndex, int dialogId, QWidget* parent)
    : CDialogExt(dialogId, parent), m_iTabIndex(tabIndex)
{
    // A page of the tab control, not a window.
    setWindowFlags(Qt::Widget);
}

CDlgLeftTabBase::~CDlgLeftTabBase()
{
    // Every registration that names the tab goes with it (one per event bit).
    if (CDlgLTtabctrl* tabs = GetDlgLTtabctrl())
        for (int bit : {CDlgLTtabctrl::EventChanging, CDlgLTtabctrl::EventActivated})
            if (tabs->GetNotificationHandler(m_iTabIndex, bit) == this)
                tabs->UnregisterNotificationHandler(m_iTabIndex, this);
}

bool CDlgLeftTabBase::Create()
{
    if (m_bCreated)
        return false;
    // Set before the set-up runs, so a nested or repeated call returns false and does not register
    // or load again.
    m_bCreated = true;
    return OnInitDialog();
}

bool CDlgLeftTabBase::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    LoadLogoBitmap(&m_Logo, this);
    if (CDlgLTtabctrl* tabs = GetDlgLTtabctrl())
        tabs->RegisterNotificationHandler(m_iTabIndex, this, CDlgLTtabctrl::EventChanging | CDlgLTtabctrl::EventActivated);
    return true;
}

void CDlgLeftTabBase::SetBackColor(const QColor& colour)
{
    SetBackground(colour);
    update();
}

bool CDlgLeftTabBase::GetTabIndex(int& key)
{
    (void)key;
    if (!m_bToolsPaneInitialized)
        InitToolsPaneSettings();
    return m_bToolsPaneInitialized;
}

CToolsDockablePane* CDlgLeftTabBase::ToolsPaneOfTab(int& key)
{
    if (!m_bToolsPaneInitialized)
        InitToolsPaneSettings();
    if (!m_bToolsPaneInitialized)
        return nullptr;
    // Reset so that a GetTabIndex which leaves the key alone, as the one above does, hands on -1
    // and not the caller's old value.
    key = -1;
    CMainFrame* frame = GetMainFrame();
    return GetTabIndex(key) && frame ? frame->GetToolsPane() : nullptr;
}

void CDlgLeftTabBase::OnTabActivated(int newIndex, int previousIndex)
{
    (void)newIndex, (void)previousIndex;
    int key = -1;
    if (CToolsDockablePane* pane = ToolsPaneOfTab(key))
        pane->RestoreTabSettings(key);
}

void CDlgLeftTabBase::OnTabChanging(int index)
{
    (void)index;
    int key = -1;
    if (CToolsDockablePane* pane = ToolsPaneOfTab(key))
        pane->SaveTabSettings(key);
}

QRect CDlgLeftTabBase::GetPageAboveLogo() const
{
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    // At 96 dpi a page without a logo reserves 48 * 1.5 = 72 pixels plus the margin, and twice
    // that at 192 dpi. On a page lower than the strip the height stops at 0.
    const int strip = int(std::floor((GetLogoRect().height() * 1.5 + kLogoMargin) * dpi / 96.0));
    return QRect(0, 0, width(), std::max(0, height() - strip));
}

QRect CDlgLeftTabBase::GetLogoRect() const
{
    // The size is in device-independent pixels, the unit of widget geometry, so a high-resolution
    // logo is not laid out too large.
    return m_Logo.isNull() ? QRect(0, 0, kNoLogoWidth, kNoLogoHeight) : QRect(QPoint(0, 0), m_Logo.deviceIndependentSize().toSize());
}

QPoint CDlgLeftTabBase::LogoPosition() const
{
    const QRect logo = GetLogoRect();
    const QRect client = rect();
    // Below the anchor control (its bottom edge is exclusive, as the top plus the height).
    int anchor = 0;
    for (QWidget* child : findChildren<QWidget*>()) {
        if (GetDlgCtrlID(child) == kLogoAnchorId) {
            // The search also reaches nested children, so the position is mapped to this page's
            // coordinates.
            const QRect r(child->mapTo(this, QPoint(0, 0)), child->size());
            anchor = r.top() + r.height() + kLogoMargin;
            break;
        }
    }
    // The lower edge decides unless the anchor reaches further: with height 400 and a logo of 48,
    // y is 352 less the margin, but an anchor ending at 380 pushes it to 380 plus the margin.
    const int y = std::max(client.top() + client.height() - logo.height() - kLogoMargin, anchor);
    return QPoint(client.left() + kLogoLeft, y);
}

void CDlgLeftTabBase::PlaceLogo()
{
    const QRect logo = GetLogoRect();
    if (!m_pLogoLabel) {
        m_pLogoLabel = new QLabel(this);
        SetDlgCtrlID(m_pLogoLabel, kLogoControlId);
        m_pLogoLabel->setAlignment(Qt::AlignCenter);
        // The picture is set only when the label is made, so the logo has to be loaded before the
        // first placement.
        m_pLogoLabel->setPixmap(m_Logo);
    }
    const QPoint at = LogoPosition();
    // This also runs from paintEvent, so the label is changed only when something differs;
    // otherwise one paint could keep asking for the next.
    if (m_pLogoLabel->geometry() != QRect(at, logo.size()))
        m_pLogoLabel->setGeometry(QRect(at, logo.size()));
    if (!m_pLogoLabel->isVisible())
        m_pLogoLabel->show();
    // On top of the other controls; raised only when it is not, since raising repaints.
    if (children().last() != m_pLogoLabel)
        m_pLogoLabel->raise();
}

void CDlgLeftTabBase::paintEvent(QPaintEvent* e)
{
    CDialogExt::paintEvent(e);
    PlaceLogo();
}

void CDlgLeftTabBase::resizeEvent(QResizeEvent* e)
{
    CDialogExt::resizeEvent(e);
    PlaceLogo();
}

void CDlgLeftTabBase::showEvent(QShowEvent* e)
{
    CDialogExt::showEvent(e);
    PlaceLogo();
}
