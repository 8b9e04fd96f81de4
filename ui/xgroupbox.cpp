/*
 * Paints a framed box with a caption strip and lets an optional check or radio button in the
 * caption switch sibling widgets on and off. Setters store a value and ask for a repaint through
 * Redraw; DrawBox then works out the whole layout afresh and leaves the icon's rectangle behind,
 * which mousePressEvent uses as its hit area. The controls inside are known only through
 * m_ChildWindows, so CollectChildWindows has to run before SetCheck, EnableBox, ShowGroup or
 * MoveBox can reach them. A title click goes through OnTitleClicked, which settles this box's
 * children, then the other boxes of the group, and tells the parent last.
 */
#include "ui/xgroupbox.h"

#include "core/appservices.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/dialogext.h"
#include "ui/imagelist.h"
#include "ui/syscolors.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace {

// A plain check-box title: a click tells the box but leaves the state to the dialog.
class CPlainCheckTitle : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // QAbstractButton calls this on a click before it emits clicked(), so the empty body keeps the
    // check mark as it was while the signal still goes out.
    void nextCheckState() override {}
};

// A radio title: a click checks it, only another box's click unchecks it.
class CRadioTitle : public QRadioButton {
public:
    // Auto-exclusion works among buttons of one parent, but each title sits alone in its own box;
    // OnTitleClicked does the excluding across boxes instead.
    explicit CRadioTitle(const QString& text, QWidget* parent) : QRadioButton(text, parent) { setAutoExclusive(false); }

protected:
    // The default would toggle the button, since auto-exclusion is off. A second click therefore
    // keeps it checked, yet clicked() is emitted again.
    void nextCheckState() override { setChecked(true); }
};

constexpr int kMaxFaceLength = 31;

// The grey copy of an icon: every pixel that is not fully transparent black becomes the grey of
// its mean (R + G + B) / 3, alpha kept; pure white becomes 254 so that it stays visible against
// a white key.
QPixmap GreyCopy(const QPixmap& icon)
{
    // Format_ARGB32 has 32-bit pixels with straight alpha, so a scan line can be read as QRgb and
    // the mean is taken from unpremultiplied colours.
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            if (c == 0)
                continue;
            // Yellow (255, 255, 0) gives 510 / 3 = 170; white gives 255, which the cap lowers to
            // 254.
            const int grey = std::min((qRed(c) + qGreen(c) + qBlue(c)) / 3, 254);
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

CXGroupBox::CXGroupBox(QWidget* parent, int controlId) : QWidget(parent)
{
    SetDlgCtrlID(this, controlId);
    m_BackColor = GetSysColor(COLOR_BTNFACE);
    QStyleOptionGroupBox option;
    option.initFrom(this);
    // The hint is a colour packed into an int; -1 is taken as no colour and falls back to
    // COLOR_HIGHLIGHT.
    const int hint = style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, this);
    m_TextColor = hint == -1 ? GetSysColor(COLOR_HIGHLIGHT) : QColor::fromRgba(QRgb(hint));
    // The caption is measured and drawn with this separate font, so the widget's own font() stays
    // available for SetFont(nullptr) to return to.
    m_BoxFont = font();
    // Siblings created before the box stay above it and clickable, as over a group box.
    lower();
}

CXGroupBox::~CXGroupBox() = default;

// Qt merges update() requests, so a run of setters ends in one repaint. With false the new value
// shows at the next paint, whatever causes it.
void CXGroupBox::Redraw(bool redraw)
{
    if (redraw)
        update();
}

void CXGroupBox::SetControlStyle(int style)
{
    if (m_pTitle || (style != BS_CHECKBOX && style != BS_AUTOCHECKBOX && style != BS_AUTORADIOBUTTON))
        return;
    // The title is a square as high as one line of the box font: a 16 pixel line gives columns 11
    // to 26. It is computed only here, so set the font before the control style.
    const int s = QFontMetrics(m_BoxFont).height();
    m_TitleRect = QRect(11, 1, s, s);
    // DrawBox paints the caption text itself, so the button carries only a blank.
    const QString blank = QStringLiteral(" ");
    if (style == BS_AUTORADIOBUTTON)
        m_pTitle = new CRadioTitle(blank, this);
    else if (style == BS_CHECKBOX)
        m_pTitle = new CPlainCheckTitle(blank, this);
    else
        m_pTitle = new QCheckBox(blank, this);
    m_iTitleStyle = style;
    SetDlgCtrlID(m_pTitle, kTitleControlId);
    m_pTitle->setGeometry(m_TitleRect);
    m_pTitle->setFont(m_BoxFont);
    // Tab can reach the title, while a mouse click leaves the focus where it was.
    m_pTitle->setFocusPolicy(Qt::TabFocus);
    // setChecked() does not emit clicked(), so SetCheck cannot lead back into OnTitleClicked.
    connect(m_pTitle, &QAbstractButton::clicked, this, &CXGroupBox::OnTitleClicked);
    // A child created after its parent is on screen stays hidden until it is shown.
    m_pTitle->show();
}

int CXGroupBox::GetCheck() const
{
    return m_pTitle && m_pTitle->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CXGroupBox::SetCheck(int state)
{
    if (!m_pTitle)
        return;
    // Only BST_CHECKED checks the title; another value, such as 2, unchecks it and, for the
    // automatic styles, disables the children.
    m_pTitle->setChecked(state == BST_CHECKED);
    if (m_iTitleStyle != BS_CHECKBOX)
        EnableChildren(state == BST_CHECKED, false);
}

// The button has already been through nextCheckState here, so GetCheck gives the result of the
// click. The message goes out last so that the parent finds the children and the group in their
// final state.
void CXGroupBox::OnTitleClicked()
{
    const int state = GetCheck();
    if (m_iTitleStyle != BS_CHECKBOX)
        SetCheck(state);
    if (m_iTitleStyle == BS_AUTORADIOBUTTON && parentWidget()) {
        for (QObject* o : parentWidget()->children()) {
            auto* other = qobject_cast<CXGroupBox*>(o);
            // A sibling box takes part when it has a title and the same group id, check-box titles
            // included. Boxes left at the default id 0 form one group together.
            if (!other || other == this || other->m_iGroupId != m_iGroupId || !other->m_pTitle)
                continue;
            // No clicked() comes from this call, so the box that loses its check sends no
            // WM_COMMAND of its own.
            other->m_pTitle->setChecked(false);
            if (other->m_iTitleStyle != BS_CHECKBOX)
                other->EnableChildren(false, false);
        }
    }
    // The low word of wParam holds the control id, hence the cut to 16 bits; the high word, the
    // notification code, stays 0.
    SendWindowMessage(parentWidget(), WM_COMMAND, quintptr(GetDlgCtrlID(this) & 0xFFFF), 0);
}

bool CXGroupBox::EnableBox(bool enable, bool withChildren)
{
    // isEnabled() is also false when a parent is disabled, so the answer is the effective state,
    // read before it changes.
    const bool wasDisabled = !isEnabled();
    setEnabled(enable);
    // A collapse disables the title by itself, and enabling the box would not lift that flag, so
    // the title needs its own call.
    if (m_pTitle)
        m_pTitle->setEnabled(enable);
    m_bGreyWhenDisabled = !enable;
    // EnableChildren ends by updating the parent, in whose area the box lies; only the other
    // branch has to ask for the box's repaint.
    if (withChildren)
        EnableChildren(enable, false);
    else
        update();
    return wasDisabled;
}

bool CXGroupBox::ShowGroup(int show, bool withChildren)
{
    // isHidden() reads the widget's own flag, so a box in a dialog not yet on screen counts as
    // visible unless it was hidden itself.
    const bool wasVisible = !isHidden();
    setVisible(show != SW_HIDE);
    if (m_pTitle)
        m_pTitle->setVisible(show != SW_HIDE);
    m_bGreyWhenDisabled = show == SW_HIDE;
    if (withChildren)
        ShowChildren(show, false);
    else
        update();
    return wasVisible;
}

// Each run replaces the earlier list. The entries are QPointers: a child deleted later turns null,
// and the loops over the list skip it.
void CXGroupBox::CollectChildWindows()
{
    m_ChildWindows.clear();
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The box and its siblings share the parent's coordinates. A box at (10, 10) of 100 x 50 takes
    // a button at (20, 20) of 60 x 30, but not one at (80, 20), which reaches column 139.
    const QRect box = geometry();
    for (QObject* o : parent->children()) {
        if (o == this || !o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        // Dialogs and popups owned by the parent are also among its children, but their geometry
        // is in screen coordinates and cannot be compared.
        if (!w->isWindow() && box.contains(w->geometry()))
            m_ChildWindows.emplace_back(w);
    }
}

void CXGroupBox::MoveBox(int x, int y)
{
    if (m_ChildWindows.empty())
        return;
    // Take the offset before move() changes pos(): from (10, 20) to (15, 18) it is (5, -2).
    const QPoint offset = QPoint(x, y) - pos();
    move(x, y);
    for (const QPointer<QWidget>& w : m_ChildWindows)
        if (w)
            w->move(w->pos() + offset);
    if (parentWidget())
        parentWidget()->update();
}

int CXGroupBox::EnableChildren(bool enable, bool alsoBox)
{
    if (alsoBox)
        setEnabled(enable);
    int changed = 0;
    for (const QPointer<QWidget>& w : m_ChildWindows) {
        // isEnabledTo() leaves the parent's state out, so in a disabled dialog a child is still
        // judged by its own flag and only real changes are counted.
        if (!w || w->isEnabledTo(w->parentWidget()) == enable)
            continue;
        w->setEnabled(enable);
        ++changed;
    }
    if (parentWidget())
        parentWidget()->update();
    return changed;
}

int CXGroupBox::ShowChildren(int command, bool alsoBox)
{
    const bool show = command != SW_HIDE;
    if (alsoBox)
        setVisible(show);
    int changed = 0;
    for (const QPointer<QWidget>& w : m_ChildWindows) {
        // isHidden() differing from show means the child is already in the wanted state; like a
        // deleted child, it is not counted.
        if (!w || w->isHidden() != show)
            continue;
        w->setVisible(show);
        ++changed;
    }
    if (parentWidget())
        parentWidget()->update();
    return changed;
}

void CXGroupBox::ClickTitle()
{
    // The click runs once control is back in the event loop. It is dropped if the title has been
    // destroyed by then, and does nothing if the title is disabled.
    if (m_pTitle)
        QMetaObject::invokeMethod(m_pTitle, &QAbstractButton::click, Qt::QueuedConnection);
}

void CXGroupBox::SetText(const QString& text, bool redraw)
{
    m_strCaption = text;
    m_iTextWidth = m_iTextHeight = 0;
    Redraw(redraw);
}

void CXGroupBox::SetText(int textId, bool redraw)
{
    // An id outside 0 to 0xFFFF, such as -1, gives an empty caption.
    SetText(textId >= 0 && textId <= 0xFFFF ? AppServices().LoadLocalizedString(textId) : QString(), redraw);
}

void CXGroupBox::SetIcon(const QPixmap& icon, int which, int size, bool redraw)
{
    // The grey copy shows the former icon, so it is dropped here and the next grey paint makes a
    // new one.
    if (which == 0) {
        m_Icon = icon;
        m_bOwnIcon = false;
        m_iIconSize = icon.isNull() ? 0 : size;
        ForgetGreyCopy();
    } else {
        // An icon given here is not marked as a copy and so survives a change of the normal icon;
        // a null one lets DrawBox make a grey copy again.
        m_DisabledIcon = icon;
        m_bGreyCopy = false;
    }
    Redraw(redraw);
}

void CXGroupBox::ForgetGreyCopy()
{
    // A grey copy belongs to the icon it was made of; a disabled icon given stays.
    if (m_bGreyCopy) {
        m_DisabledIcon = QPixmap();
        m_bGreyCopy = false;
    }
}

void CXGroupBox::SetIconResource(int pictureId, int which, int size, bool redraw)
{
    QPixmap icon;
    if (pictureId != 0) {
        icon = ProgramPicture(pictureId);
        // The aspect is not kept: a 32 x 16 picture at size 16 becomes 16 x 16.
        if (!icon.isNull() && icon.size() != QSize(size, size))
            icon = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    SetIcon(icon, which, size, false);
    if (which == 0)
        m_bOwnIcon = !icon.isNull();
    Redraw(redraw);
}

void CXGroupBox::SetImageListIcon(const CImageList* list, int index, int which, bool redraw)
{
    m_iIconSize = 0;
    if (which == 0) {
        m_Icon = QPixmap();
        m_bOwnIcon = false;
        ForgetGreyCopy();
    } else {
        m_DisabledIcon = QPixmap();
        m_bGreyCopy = false;
    }
    if (!list || index < 0 || index >= list->GetImageCount())
        return;
    // The height serves for both sides, as DrawBox puts the icon into a square.
    m_iIconSize = list->GetImageSize().height();
    (which == 0 ? m_Icon : m_DisabledIcon) = list->GetIcon(index);
    m_bOwnIcon = true;
    Redraw(redraw);
}

void CXGroupBox::SetBackgroundColor(const QColor& colour, bool redraw)
{
    m_BackColor = colour;
    Redraw(redraw);
}

void CXGroupBox::SetCollapsed(bool collapsed, bool redraw)
{
    m_bCollapsed = collapsed;
    Redraw(redraw);
}

void CXGroupBox::MeasureCaption()
{
    // Two zeros mean not yet measured. SetText and SetBoxFont bring them back to zero, as a new
    // text or font makes the old size wrong.
    if (m_iTextWidth != 0 || m_iTextHeight != 0 || m_strCaption.isEmpty())
        return;
    const QFontMetrics fm(m_BoxFont);
    m_iTextWidth = fm.horizontalAdvance(m_strCaption);
    m_iTextHeight = fm.height();
}

int CXGroupBox::GetCollapsedHeight()
{
    // The formula is that of the strip height in DrawBox: a 32 pixel icon beside 16 pixel text
    // gives 33. The first answer is kept, so set the icon, caption and font before asking.
    if (m_iCollapsedHeight < 0) {
        MeasureCaption();
        m_iCollapsedHeight = std::max(m_iIconSize, m_strCaption.isEmpty() ? 0 : m_iTextHeight) + 1;
    }
    return m_iCollapsedHeight;
}

void CXGroupBox::SetAlignment(int alignment, bool redraw)
{
    m_iAlignment = alignment;
    Redraw(redraw);
}

void CXGroupBox::SetBorderColor(const QColor& colour, bool redraw)
{
    m_FrameColor = colour;
    Redraw(redraw);
}

void CXGroupBox::Set3dFrame(bool on, bool redraw)
{
    m_b3dFrame = on;
    Redraw(redraw);
}

void CXGroupBox::SetDisabledStyle(bool grey, bool redraw)
{
    m_bGreyWhenDisabled = grey;
    Redraw(redraw);
}

void CXGroupBox::SetIconPosition(int position, bool redraw)
{
    m_iIconPosition = position;
    Redraw(redraw);
}

void CXGroupBox::SetIconSpacing(int spacing, bool redraw)
{
    m_iIconSpacing = spacing;
    Redraw(redraw);
}

void CXGroupBox::SetCaptionMargins(int margin, int offset, bool redraw)
{
    m_iCaptionMargin = margin;
    m_iCaptionOffset = offset;
    Redraw(redraw);
}

void CXGroupBox::SetTextColor(const QColor& colour, bool redraw)
{
    m_TextColor = colour;
    Redraw(redraw);
}

void CXGroupBox::SetUseTheme(bool use, bool redraw)
{
    m_bUseTheme = use;
    // Switching the theme on overwrites border and text colours set earlier, so call
    // SetBorderColor and SetTextColor after it. Switching it off leaves both colours alone.
    if (use && m_bThemed) {
        m_FrameColor = QColor();
        QStyleOptionGroupBox option;
        option.initFrom(this);
        const int hint = style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, this);
        m_TextColor = hint == -1 ? GetSysColor(COLOR_HIGHLIGHT) : QColor::fromRgba(QRgb(hint));
    }
    Redraw(redraw);
}

// The public font setters end here, which keeps the title's font and the measured caption size in
// step with the box font.
void CXGroupBox::SetBoxFont(const QFont& font, bool redraw)
{
    m_BoxFont = font;
    m_iTextWidth = m_iTextHeight = 0;
    if (m_pTitle)
        m_pTitle->setFont(font);
    Redraw(redraw);
}

void CXGroupBox::SetBold(bool bold, bool redraw)
{
    QFont f = m_BoxFont;
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    SetBoxFont(f, redraw);
}

void CXGroupBox::SetFont(const QFont* font, bool redraw)
{
    SetBoxFont(font ? *font : this->font(), redraw);
}

void CXGroupBox::SetLogFont(const QFont& font, bool redraw)
{
    SetBoxFont(font, redraw);
}

void CXGroupBox::SetFontFaceAndSize(const QString& face, int points, bool redraw)
{
    QFont f = m_BoxFont;
    if (!face.isEmpty())
        f.setFamilies({face.left(kMaxFaceLength)});
    // QFont takes only positive point sizes; 0 or less keeps the present size.
    if (points > 0)
        f.setPointSize(points);
    SetBoxFont(f, redraw);
}

bool CXGroupBox::IsBold() const
{
    // Heavier weights, such as QFont::Black, count as bold too.
    return m_BoxFont.weight() >= QFont::Bold;
}

QString CXGroupBox::GetFontFaceName() const
{
    const QStringList families = m_BoxFont.families();
    return families.isEmpty() ? m_BoxFont.family() : families.first();
}

int CXGroupBox::GetFontPointSize() const
{
    // pointSize() is -1 for a font sized in pixels.
    if (m_BoxFont.pointSize() > 0)
        return m_BoxFont.pointSize();
    // A font sized in pixels: points at the display's resolution.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // 16 pixels at 96 dpi are 16 * 72 / 96 = 12 points; the division cuts the fraction, so 13
    // pixels give 9.
    return m_BoxFont.pixelSize() > 0 ? std::abs(m_BoxFont.pixelSize() * 72 / dpi) : 8;
}

void CXGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // rect() starts at (0, 0) like the positions of mouse events, so the icon rectangle recorded
    // while painting can be tested against a click directly.
    DrawBox(painter, rect());
}

// The order counts: background, frame, then the caption rectangle over the frame's top line, then
// icon and text in the gap. Painting also records m_IconRect, so a call with another rectangle
// moves the click target.
void CXGroupBox::DrawBox(QPainter& p, const QRect& r)
{
    // 1-2: the caption's extent and the strip it takes; the frame runs through its middle.
    MeasureCaption();
    const bool hasText = !m_strCaption.isEmpty();
    const bool hasIcon = !m_Icon.isNull() && m_iIconSize > 0;
    const int textWidth = hasText ? m_iTextWidth : 0;
    // A 32 pixel icon with 16 pixel text gives h = 33, a frame top of 16 and an icon top of 16 -
    // 16 = 0. Text alone gives 17 and a frame top of 8.
    const int h = std::max(m_iIconSize, hasText ? m_iTextHeight : 0) + 1;
    m_iHalfCaptionHeight = h / 2;
    const QRect frame = r.adjusted(0, m_iHalfCaptionHeight, 0, 0);
    const int iconTop = frame.top() - m_iIconSize / 2;
    const bool disabled = !isEnabled();
    // Both conditions count: with the flag off, a disabled box keeps its caption colour and normal
    // icon.
    const bool grey = disabled && m_bGreyWhenDisabled;

    // 3-4: the background; expanded, the inside below the caption strip shows the parent.
    const QColor back = m_bUseDialogBackground ? DialogBackgroundColor() : m_BackColor;
    // Expanded, an h of 33 fills 2 * 16 = 32 rows; min() keeps the strip inside a very low widget.
    if (m_bCollapsed)
        p.fillRect(r, back);
    else
        p.fillRect(QRect(r.left(), r.top(), r.width(), std::min(2 * m_iHalfCaptionHeight, r.height())), back);

    // 5-6: the frame. Repainting covers the whole widget, so no erasing of an earlier frame.
    p.setBrush(Qt::NoBrush);
    const QColor shadow = GetSysColor(COLOR_BTNSHADOW);
    const QColor highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_bCollapsed) {
        // The whole || expression is the condition, so a disabled box gets the shadow colour even
        // when a frame colour is set.
        const QColor line = !m_FrameColor.isValid() || disabled ? shadow : m_FrameColor;
        p.setPen(line);
        p.drawLine(frame.left(), frame.top(), frame.right(), frame.top());
        if (m_b3dFrame) {
            p.setPen(highlight);
            p.drawLine(frame.left(), frame.top() + 1, frame.right(), frame.top() + 1);
        }
    } else if (!m_FrameColor.isValid() && m_bThemed && m_bUseTheme) {
        // The style draws the frame only while the colour is automatic; a valid m_FrameColor leads
        // to the branch below.
        QStyleOptionFrame option;
        option.initFrom(this);
        option.rect = frame;
        option.features = QStyleOptionFrame::None;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &p, this);
    } else {
        const QColor line = !m_FrameColor.isValid() || disabled ? shadow : m_FrameColor;
        QRect f = frame;
        if (m_b3dFrame) {
            // The frame gives up one pixel at the right and bottom for the highlight, which is
            // drawn first so that the thin line stays on top.
            f.adjust(0, 0, -1, -1);
            p.setPen(QPen(highlight, 2));
            p.drawRect(f.translated(1, 1).adjusted(0, 0, -1, -1));
        }
        p.setPen(QPen(line, 1));
        // With a one pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, hence the -1 on both.
        p.drawRect(f.adjusted(0, 0, -1, -1));
    }

    // 7: the caption rectangle, filled with the background.
    const bool titleShown = m_pTitle && !m_bCollapsed;
    // An icon of 16, text of 40, a title of 16 + 6 and a spacing of 8 make 86; expanded, the
    // rectangle becomes 92 wide.
    int content = (hasIcon ? m_iIconSize : 0) + textWidth;
    if (titleShown)
        content += m_TitleRect.width() + 6;
    if (hasText && hasIcon)
        content += m_iIconSpacing;
    QRect caption(r.left(), r.top() + m_iCaptionOffset, 0, h);
    if (!m_bCollapsed) {
        caption.setWidth(content + 6);
        // right() is the last column inside, so + 1 turns it into an edge: in a 200 wide box with
        // margin 8, a 92 wide caption starts at 200 - 8 - 92 = 100.
        if (m_iAlignment == ALIGN_RIGHT)
            caption.moveLeft(r.right() + 1 - m_iCaptionMargin - caption.width());
        else if (m_iAlignment == ALIGN_CENTER)
            caption.moveLeft(r.left() + (r.width() - caption.width()) / 2);
        else
            caption.moveLeft(r.left() + m_iCaptionMargin);
    } else if (m_iAlignment == ALIGN_CENTER) {
        caption.setWidth(content + 6);
        caption.moveLeft(r.left() + (r.width() - caption.width()) / 2);
    } else {
        // Collapsed, the caption sits flush with its edge without the margin and has a gap of 3
        // pixels on its inner side only.
        caption.setWidth(content + 3);
        if (m_iAlignment == ALIGN_RIGHT)
            caption.moveLeft(r.right() + 1 - caption.width());
    }
    p.fillRect(caption, back);

    // 8-9: icon and text positions.
    int x = caption.left() + (titleShown ? m_TitleRect.left() + 6 : 0);
    const int shift = m_bCollapsed && m_iAlignment == ALIGN_LEFT ? 0 : 3;
    int textX = x;
    int iconX = x;
    if (m_iIconPosition != ICON_AFTER_TEXT) {
        if (hasIcon) {
            iconX = x + shift;
            textX = iconX + m_iIconSize + m_iIconSpacing;
        }
    } else {
        textX = x + shift;
        iconX = textX + textWidth + m_iIconSpacing;
    }
    // Kept for mousePressEvent; without an icon the rectangle is empty and no click can hit it.
    m_IconRect = hasIcon ? QRect(iconX, iconTop, m_iIconSize, m_iIconSize) : QRect();

    // 10: the text, single line, vertically centred in the strip.
    if (hasText) {
        p.setFont(m_BoxFont);
        p.setPen(grey ? GetSysColor(COLOR_GRAYTEXT) : m_TextColor);
        p.drawText(QRect(textX, caption.top(), textWidth, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   m_strCaption);
    }

    // 11: the icon, its grey copy while disabled.
    if (hasIcon) {
        // The copy is made at the first grey paint and reused; m_bGreyCopy marks it as one that
        // ForgetGreyCopy may drop.
        if (grey && m_DisabledIcon.isNull()) {
            m_DisabledIcon = GreyCopy(m_Icon);
            m_bGreyCopy = true;
        }
        p.drawPixmap(m_IconRect, grey ? m_DisabledIcon : m_Icon);
    }
}

void CXGroupBox::mousePressEvent(QMouseEvent* e)
{
    // The base class ignores the event, so Qt passes it on to the parent; a click on the icon ends
    // here.
    if (!m_bCollapsible || m_Icon.isNull() || !m_IconRect.contains(e->position().toPoint())) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_bCollapsed = !m_bCollapsed;
    // The first toggle records the size the box has at that moment, and expanding returns to it.
    if (m_FullClientRect.isEmpty())
        m_FullClientRect = rect();
    if (m_bCollapsed) {
        resize(m_FullClientRect.width(), GetCollapsedHeight());
        if (m_pTitle) {
            m_pTitle->hide();
            m_pTitle->setEnabled(false);
        }
    } else {
        resize(m_FullClientRect.size());
        if (m_pTitle) {
            m_pTitle->show();
            m_pTitle->setEnabled(true);
        }
    }
    // repaint() paints at once, so m_IconRect fits the new look before the handler runs. The
    // handler gets only the box and reads the new state from IsCollapsed().
    repaint();
    if (m_pNotificationHandler)
        m_pNotificationHandler->OnExpandCollapse(this);
}
