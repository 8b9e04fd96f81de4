/*
 * Hosts one or more numbered outputs, each with an optional grid, under a shared bar of buttons.
 * OnInitDialog sets the bar's rectangle and may create the default output; buttons are added after
 * that, because their places are worked out from the bar. ShowOutput switches between outputs and
 * restores the button states remembered for each. Calls for a grid pass through GetContainer,
 * where index -1 means the current output. In the other direction, containers report events to
 * this window, which passes clicks, double clicks and edit mode changes to the registered
 * handlers.
 */
#include "batch/output/dlgoutput.h"

#include "core/appservices.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int kIdsOutputTitle = 23509;
// Container events the window hears: all six.
constexpr qint16 kAllContainerEvents = 63;
constexpr QRgb kSeparatorColour = qRgb(133, 145, 162);

// Right edge (exclusive) of a widget in its parent's coordinates.
int RightOf(const QWidget* w) { return w->x() + w->width(); }

// The image of a bar button: an icon shown at 16 x 16, a bitmap at its own size; null when the
// program has no such picture.
QPixmap ButtonImage(int imageId, int imageKind)
{
    // A missing picture stays null and is not scaled. Callers test for null and make the button
    // without an image.
    const QPixmap picture = ProgramPicture(imageId);
    if (picture.isNull() || imageKind != CDlgOutput::IK_ICON)
        return picture;
    return picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The font special buttons are measured with: 11 px high, normal weight.
QFont SpecialButtonFont()
{
    // MeasureButton uses this for special buttons, while push buttons are measured with the
    // application's QPushButton font.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

// ---- Buttons ------------------------------------------------------------------------------------

int CDlgOutput::CVButton::GetCtrlId() { return GetDlgCtrlID(GetWnd()); }

CDlgOutput::CButtonNormal::CButtonNormal(CDlgOutput* owner, QWidget* parent) : QAbstractButton(parent), CVButton(owner)
{
}

void CDlgOutput::CButtonNormal::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    // initFrom takes over the general widget state only, so the text, icon and icon size have to
    // be filled in by hand.
    option.initFrom(this);
    option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void CDlgOutput::CButtonNormal::mousePressEvent(QMouseEvent* event)
{
    // The click is the press: the owner hears it before the release, and nothing else runs.
    if (event->button() == Qt::LeftButton && m_pOwner)
        m_pOwner->OnButtonClicked(GetCtrlId(), 1);
    event->accept();
}

// Accepted without calling the base, so a mouse click does not also go through QAbstractButton's
// own click handling.
void CDlgOutput::CButtonNormal::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

CDlgOutput::CButtonSpecial::CButtonSpecial(int initialState, CDlgOutput* owner, QWidget* parent)
    : QWidget(parent), CVButton(owner), m_iState(initialState)
{
    // Lets Qt repaint the widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void CDlgOutput::CButtonSpecial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect k = rect();
    if (m_iState == 2 || m_bHover) {
        painter.setPen(QColor(229, 195, 101));
        // An outline drawn with a 1 pixel pen reaches one pixel beyond the rectangle's size, so
        // the rectangle is shrunk to keep the right and bottom edges inside the widget.
        painter.drawRect(k.adjusted(0, 0, -1, -1));
    }
    const QRect inner = k.adjusted(1, 1, -1, -1);
    // Hover is tested before the pressed state, so a pressed button under the pointer shows the
    // hover fill.
    if (m_bHover) {
        // Upper half a light gradient, lower half solid.
        const int middle = (inner.y() + inner.height()) / 2;
        QLinearGradient gradient(0, inner.y(), 0, middle);
        gradient.setColorAt(0, QColor(255, 252, 242));
        gradient.setColorAt(1, QColor(255, 243, 207));
        painter.fillRect(QRect(inner.x(), inner.y(), inner.width(), middle - inner.y()), gradient);
        painter.fillRect(QRect(QPoint(inner.x(), middle + 1), inner.bottomRight()), QColor(255, 236, 181));
    } else if (m_iState == 2) {
        painter.fillRect(inner, QColor(255, 239, 187));
    }
    int textX = 4;
    // The bitmap wins over the icon. AddButton fills just one of them, depending on the image
    // kind.
    const QPixmap& image = !m_Bitmap.isNull() ? m_Bitmap : m_Icon;
    if (!image.isNull()) {
        // Centres the image vertically. One taller than the button starts at the top edge instead
        // of above it.
        const int inset = std::max(0, (k.height() - image.height()) / 2);
        painter.drawPixmap(k.x() + 3, k.y() + inset, image);
        // The image starts at 3, so a 16 pixel icon ends at 19 and the text begins at 22. Without
        // an image the text begins at 4.
        textX = k.x() + image.width() + 6;
    }
    painter.setFont(QApplication::font());
    // The pressed and hover fills are light whatever the look: their text is dark on them.
    const bool lightFill = m_bHover || m_iState == 2;
    painter.setPen(lightFill ? QColor(Qt::black) : palette().color(QPalette::ButtonText));
    // right() is the last pixel inside, hence the + 1: a button 100 wide with its text at 22
    // leaves 99 - 22 + 1 = 78 pixels.
    const QRect textRect(textX, k.y(), k.right() - textX + 1, k.height());
    // A text set later may be longer than the one the button was measured for, so it is shortened
    // with dots at its end.
    const QString shown = painter.fontMetrics().elidedText(m_strText, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CDlgOutput::CButtonSpecial::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // State 1 is released and 2 is pressed. The change comes before the owner is told, so the
    // owner receives the new state, and GetButtonState agrees with it during the call.
    m_iState = m_iState == 1 ? 2 : 1;
    if (m_pOwner)
        m_pOwner->OnButtonClicked(GetCtrlId(), m_iState);
    // The button is still used after the owner returns, so a click handler must not remove the
    // buttons.
    update();
}

void CDlgOutput::CButtonSpecial::enterEvent(QEnterEvent*)
{
    m_bHover = true;
    update();
}

void CDlgOutput::CButtonSpecial::leaveEvent(QEvent*)
{
    m_bHover = false;
    update();
}

// ---- The window and its outputs ------------------------------------------------------------------

CDlgOutput::CDlgOutput(bool createDefaultOutput, int defaultOutput, bool withGrid, QWidget* parent)
    : QWidget(parent), m_iCurrentOutput(defaultOutput), m_bCreateDefaultOutput(createDefaultOutput),
      m_bWithGrid(withGrid)
{
    // Creates no output yet. That waits for OnInitDialog, because a virtual call such as
    // OnOutputCreated would not reach a derived class from this constructor.
    resize(kInitialWidth, kInitialHeight);
    setAutoFillBackground(true);
}

CDlgOutput::~CDlgOutput()
{
    // The buttons are also child widgets of this window. Deleting them here takes them out of its
    // child list, so QWidget's destructor does not delete them again.
    RemoveAllButtons();
    m_pCurrentContainer = nullptr;
    m_mapOutputs.clear();
}

bool CDlgOutput::OnInitDialog()
{
    SetDlgCtrlID(this, m_iCurrentOutput);
    setWindowTitle(AppServices().LoadLocalizedString(kIdsOutputTitle));
    m_pCurrentContainer = nullptr;
    // AddButton reads this rectangle for the free space and the positions, so buttons can be added
    // only from here on.
    m_rcButtonBar = QRect(0, 0, width(), kGridTop);
    if (m_bCreateDefaultOutput) {
        // Fails if the output already exists, so with a default output this method succeeds only
        // once.
        if (!CreateOutput(m_iCurrentOutput))
            return false;
        m_pCurrentContainer = GetContainer(m_iCurrentOutput);
    }
    return true;
}

CDlgOutput::sOutput* CDlgOutput::OutputOf(int index)
{
    // -1 stands for the current output. An index without an output gives null, which callers turn
    // into false or into doing nothing.
    const auto it = m_mapOutputs.find(index == -1 ? m_iCurrentOutput : index);
    return it == m_mapOutputs.end() ? nullptr : &it->second;
}

CDlgOutputSpreadContainer* CDlgOutput::GetContainer(int index) const
{
    // Null has two meanings here: there is no such output, or the output was made without a grid.
    const auto it = m_mapOutputs.find(index == -1 ? m_iCurrentOutput : index);
    return it == m_mapOutputs.end() ? nullptr : it->second.m_pContainer.get();
}

// An index can be used once; asking again returns false and leaves the existing output alone.
bool CDlgOutput::CreateOutput(int index)
{
    if (m_mapOutputs.count(index))
        return false;
    std::unique_ptr<CDlgOutputSpreadContainer> container;
    if (m_bWithGrid) {
        container = std::make_unique<CDlgOutputSpreadContainer>(index, this);
        container->setGeometry(0, kGridTop, width(), std::max(0, height() - kGridTop));
        // The window listens to its own container. The On... methods at the end of the file
        // receive these events.
        container->RegisterNotificationHandler(this, kAllContainerEvents);
    }
    // The entry is complete before OnOutputCreated runs, so an override can already reach the
    // container through its index.
    sOutput& output = m_mapOutputs[index];
    output.m_pContainer = std::move(container);
    // The new output starts with the left buttons' present enabled states.
    for (const std::unique_ptr<CVButton>& button : m_arLeftButtons)
        output.m_mapButtonStates[button.get()] = button->IsEnabled();
    // The container is null when the window works without grids, so overrides have to test it.
    OnOutputCreated(index, output.m_pContainer.get());
    return true;
}

void CDlgOutput::OnOutputCreated(int, CDlgOutputSpreadContainer*) {}

// Creates the output if it is missing. With show false the output becomes the current one, but no
// container is shown or hidden. The index is taken literally here; -1 is not translated to the
// current output.
bool CDlgOutput::ShowOutput(int index, bool show)
{
    if (!m_mapOutputs.count(index) && !CreateOutput(index))
        return false;
    sOutput& output = m_mapOutputs[index];
    CDlgOutputSpreadContainer* container = output.m_pContainer.get();
    // The old container is hidden before the pointer moves on, since after that it could no longer
    // be reached as the current one.
    if (m_pCurrentContainer != container && show && m_pCurrentContainer)
        m_pCurrentContainer->hide();
    m_pCurrentContainer = container;
    if (show && container)
        container->show();
    SetCurrentOutput(index);
    // The bar is shared, so the enabled states stored for this output are put back on its buttons.
    for (const auto& [button, enabled] : output.m_mapButtonStates)
        button->Enable(enabled);
    return true;
}

void CDlgOutput::RegisterNotificationHandler(IBaseNotificationHandler* handler, qint32 mask, int index)
{
    sOutput* output = OutputOf(index);
    if (!output)
        return;
    // The mask's bits are tested one by one, so a mask of EK_CLICK and EK_EDITMODE fills two
    // entries. An output has one handler per event, and a later registration replaces the earlier
    // one.
    for (const int key : {EK_CLICK, EK_DBLCLICK, EK_EDITMODE})
        if (mask & key)
            output->m_mapHandlers[key] = handler;
}

// Removes the handler for all its events, but from this one output. The map holds plain pointers,
// so a handler has to be removed from each output it was registered with before it is destroyed.
void CDlgOutput::UnregisterNotificationHandler(IBaseNotificationHandler* handler, int index)
{
    sOutput* output = OutputOf(index);
    if (!output)
        return;
    std::erase_if(output->m_mapHandlers, [handler](const auto& entry) { return entry.second == handler; });
}

// Null means that nobody listens for this event, or that there is no such output.
CDlgOutput::IBaseNotificationHandler* CDlgOutput::HandlerOf(int outputId, int key)
{
    sOutput* output = OutputOf(outputId);
    if (!output)
        return nullptr;
    const auto it = output->m_mapHandlers.find(key);
    return it == output->m_mapHandlers.end() ? nullptr : it->second;
}

// ---- Bar ----------------------------------------------------------------------------------------

bool CDlgOutput::AddNormalButton(int ctrlId, const QString& text, int imageId, int imageKind, bool left, int width,
                                 int height)
{
    // A push button does not toggle, so it is created with the fixed state 1.
    return AddButton(false, ctrlId, 1, text, imageId, imageKind, left, width, height);
}

bool CDlgOutput::AddNormalButton(int ctrlId, int textId, int imageId, int imageKind, bool left, int width, int height)
{
    return AddNormalButton(ctrlId, AppServices().LoadLocalizedString(textId), imageId, imageKind, left, width,
                           height);
}

bool CDlgOutput::AddSpecialButton(int ctrlId, int state, const QString& text, int imageId, int imageKind, bool left,
                                  int width, int height)
{
    return AddButton(true, ctrlId, state, text, imageId, imageKind, left, width, height);
}

bool CDlgOutput::AddSpecialButton(int ctrlId, int state, int textId, int imageId, int imageKind, bool left, int width,
                                  int height)
{
    return AddSpecialButton(ctrlId, state, AppServices().LoadLocalizedString(textId), imageId, imageKind, left,
                            width, height);
}

bool CDlgOutput::AddButton(bool special, int ctrlId, int state, const QString& text, int imageId, int imageKind,
                           bool left, int width, int height)
{
    // A button needs a text or a picture id; with neither it is refused.
    if (text.isEmpty() && imageId == -1)
        return false;
    QWidget* lastLeft = m_arLeftButtons.empty() ? nullptr : m_arLeftButtons.back()->GetWnd();
    QWidget* lastRight = m_arRightButtons.empty() ? nullptr : m_arRightButtons.back()->GetWnd();
    const int barRight = m_rcButtonBar.x() + m_rcButtonBar.width();
    // Example for a bar 400 wide at x 0: 392 is free at first. A left button ending at 100 takes
    // 107 and leaves 285, and a right button starting at 316 takes 400 - 316 + 7 = 91 and leaves
    // 194.
    int freeWidth = barRight - 8;
    if (lastLeft)
        freeWidth -= RightOf(lastLeft) + 7;
    if (lastRight)
        freeWidth -= barRight - lastRight->x() + 7;
    const int freeHeight = m_rcButtonBar.height() - 8;

    QPixmap image;
    // A size of 0 x 0 asks for measuring. If either value is given, both are used as they are and
    // only checked against the free space.
    if (width != 0 || height != 0) {
        if (width > freeWidth || height > freeHeight)
            return false;
    } else if (!MeasureButton(special, text, imageId, imageKind, freeWidth, freeHeight, &width, &height, &image)) {
        return false;
    }

    std::unique_ptr<CVButton> button;
    if (special) {
        auto* toggle = new CButtonSpecial(state, this, this);
        toggle->SetText(text);
        (imageKind == IK_BITMAP ? toggle->m_Bitmap : toggle->m_Icon) = image;
        button.reset(toggle);
    } else {
        auto* push = new CButtonNormal(this, this);
        push->setText(text);
        if (!image.isNull()) {
            push->setIcon(QIcon(image));
            push->setIconSize(image.size());
        }
        button.reset(push);
    }
    QWidget* window = button->GetWnd();
    SetDlgCtrlID(window, ctrlId);
    // Centres the button vertically in the bar.
    const int y = (m_rcButtonBar.height() - height) / 2;
    int x = 0;
    // The left row grows to the right and the right row to the left, with 4 pixels at the bar's
    // edge and 7 between neighbours. In a bar 400 wide, a first right button 80 wide lands at 316.
    if (left)
        x = lastLeft ? RightOf(lastLeft) + 7 : 4;
    else
        x = lastRight ? lastRight->x() - width - 7 : barRight - width - 4;
    window->setGeometry(x, m_rcButtonBar.y() + y, width, height);
    // Qt does not show a child added to an already visible parent by itself.
    window->show();
    // The plain pointer serves as the key. It stays valid after the move below, because moving a
    // unique_ptr does not move the button.
    for (auto& [index, output] : m_mapOutputs)
        output.m_mapButtonStates[button.get()] = true;
    (left ? m_arLeftButtons : m_arRightButtons).push_back(std::move(button));
    update();
    return true;
}

bool CDlgOutput::MeasureButton(bool special, const QString& text, int imageId, int imageKind, int freeWidth,
                               int freeHeight, int* width, int* height, QPixmap* image)
{
    int textWidth = 0, textHeight = 0;
    if (!text.isEmpty()) {
        const QFontMetrics metrics(special ? SpecialButtonFont() : QApplication::font("QPushButton"));
        textWidth = metrics.horizontalAdvance(text);
        textHeight = metrics.height();
        // A text that does not fit refuses the whole button, unlike a picture, which is merely
        // left out.
        if (textWidth > freeWidth - 12 || textHeight > freeHeight - 2)
            return false;
    }
    // On entry the image is null and counts as 0 x 0. It stays so when the picture is missing or
    // too large, and the button is made without it.
    if (imageId != -1) {
        const QPixmap picture = ButtonImage(imageId, imageKind);
        if (!picture.isNull() && picture.width() <= freeWidth - textWidth - 14 && picture.height() <= freeHeight)
            *image = picture;
    }
    *width = image->width() + textWidth + 14;
    *height = std::max(textHeight + 4, image->height() + 6);
    // Example: a 16 x 16 icon with a text 50 wide and 13 high gives 16 + 50 + 14 = 80 by max(17,
    // 22) = 22.
    return true;
}

CDlgOutput::CVButton* CDlgOutput::FindButton(int ctrlId)
{
    // The left row is searched first, so if two buttons share an id, the left one is found.
    for (auto* row : {&m_arLeftButtons, &m_arRightButtons})
        for (const std::unique_ptr<CVButton>& button : *row)
            if (button->GetCtrlId() == ctrlId)
                return button.get();
    return nullptr;
}

void CDlgOutput::SetButtonText(int ctrlId, const QString& text)
{
    // An unknown id is ignored. The button keeps its size and place, so the text has to suit the
    // width it was created with.
    if (CVButton* button = FindButton(ctrlId)) {
        button->SetText(text);
        button->GetWnd()->update();
    }
}

int CDlgOutput::GetButtonState(int ctrlId)
{
    CVButton* button = FindButton(ctrlId);
    // 0 means that there is no such button; a special button reports 1 or 2.
    return button ? button->GetState() : 0;
}

bool CDlgOutput::EnableButton(int ctrlId, bool enable, int index)
{
    sOutput* output = OutputOf(index);
    CVButton* button = FindButton(ctrlId);
    if (!output || !button)
        return false;
    button->Enable(enable);
    // Remembered with the output, so that ShowOutput can restore it after another output was
    // shown.
    output->m_mapButtonStates[button] = enable;
    return true;
}

// Both button classes report here. The base ignores clicks, and a derived class overrides this to
// act on them.
void CDlgOutput::OnButtonClicked(int, int) {}

void CDlgOutput::RemoveAllButtons()
{
    // The state maps use the buttons' addresses as keys and ShowOutput calls through them, so they
    // are emptied before the buttons are deleted.
    for (auto& [index, output] : m_mapOutputs)
        output.m_mapButtonStates.clear();
    m_arLeftButtons.clear();
    m_arRightButtons.clear();
}

std::vector<QLine> CDlgOutput::SeparatorLines()
{
    std::vector<QLine> lines;
    // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap round to a huge
    // number for an empty row. The last button gets no line after it.
    for (size_t i = 0; i + 1 < m_arLeftButtons.size(); ++i) {
        const QWidget* w = m_arLeftButtons[i]->GetWnd();
        // Falls in the middle of the 7 pixel gap: with one button ending at 100 and the next
        // starting at 107, the line is at 103.
        const int x = RightOf(w) + 3;
        lines.emplace_back(x, w->y() + 2, x, w->y() + w->height() - 2);
    }
    for (size_t i = 0; i + 1 < m_arRightButtons.size(); ++i) {
        const QWidget* w = m_arRightButtons[i]->GetWnd();
        // The right row runs from right to left, so the line to the next button lies on this
        // button's left: at 313 for a button at 316.
        const int x = w->x() - 3;
        lines.emplace_back(x, w->y() + 2, x, w->y() + w->height() - 2);
    }
    return lines;
}

void CDlgOutput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(kSeparatorColour), 1));
    for (const QLine& line : SeparatorLines())
        painter.drawLine(line);
}

void CDlgOutput::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first output exists there is nothing to lay out, and OnInitDialog takes the bar's
    // width from the window itself.
    if (m_mapOutputs.empty())
        return;
    const int cx = width(), cy = height();
    // Hidden containers are resized too, so an output already fits when it is shown later. Each
    // keeps its top edge, and its height does not go below 0.
    for (auto& [index, output] : m_mapOutputs)
        if (CDlgOutputSpreadContainer* container = output.m_pContainer.get())
            container->setGeometry(0, container->y(), cx, std::max(0, cy - container->y()));
    m_rcButtonBar.setWidth(cx);
    // Left buttons keep their places whatever the width, so only the right row moves. At width 0
    // it stays where it is instead of going to negative positions.
    if (cx != 0)
        LayoutRightRow();
}

void CDlgOutput::LayoutRightRow()
{
    // Places the buttons again from the right edge inwards, 7 pixels before each. In a bar 400
    // wide, buttons of 80 and 60 go to 313 and 246. Their vertical places do not change.
    int right = m_rcButtonBar.x() + m_rcButtonBar.width();
    for (const std::unique_ptr<CVButton>& button : m_arRightButtons) {
        QWidget* w = button->GetWnd();
        const int x = right - w->width() - 7;
        w->move(x, w->y());
        right = x;
    }
    // The separator lines are painted by this window and follow the buttons, so it has to be
    // repainted.
    update();
}

// ---- Grid operations ------------------------------------------------------------------------------

bool CDlgOutput::Reset(int index)
{
    // From here to RestoreSelections the methods find the container for the index, return false
    // without one and hand the call on. The form (call, true) is used where the container's method
    // gives no result to pass back, so true then means just that a container was there.
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->Reset(), true);
}

// The flag goes to the container unchanged. A derived class that keeps data about its rows
// overrides this and clears it too.
bool CDlgOutput::ClearData(bool all, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->ClearData(all), true);
}

// Calls on the container are meant to be balanced by ReleaseOutput on the same output. With index
// -1, both must happen while the same output is current.
bool CDlgOutput::BlockOutput(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->BlockOutput(), true);
}

bool CDlgOutput::ReleaseOutput(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->ReleaseOutput(), true);
}

bool CDlgOutput::DisableRedraw(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // False also covers a missing container. A caller that keeps the result knows whether it has
    // to call EnableRedraw afterwards.
    return c && c->DisableRedraw();
}

bool CDlgOutput::EnableRedraw(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->EnableRedraw(true);
}

bool CDlgOutput::IsRedrawDisabled(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->IsRedrawDisabled();
}

bool CDlgOutput::ScrollToTop(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->ScrollToTop();
}

bool CDlgOutput::SetStretchColumns(bool stretch, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->SetStretchColumns(stretch), true);
}

bool CDlgOutput::SetEmptyRowAtEnd(bool keep, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->SetEmptyRowAtEnd(keep), true);
}

bool CDlgOutput::SetSelectionColor(quint32 colour, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // Stores the colour in the container and asks for no repaint here.
    return c && (c->m_crSelection = colour, true);
}

bool CDlgOutput::SetColumnWidth(qint32 columnId, double width, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetColumnWidth(columnId, width);
}

bool CDlgOutput::SetColumnWidthInPixels(qint32 columnId, int pixels, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetColumnWidthInPixels(columnId, pixels);
}

bool CDlgOutput::GetColumnWidth(qint32 columnId, double* width, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->GetColumnWidth(columnId, width);
}

bool CDlgOutput::GetColumnWidthInPixels(qint32 columnId, int* pixels, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->GetColumnWidthInPixels(columnId, pixels);
}

bool CDlgOutput::SetDataRowHeight(double height, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // Stores the height only; no row is touched by this call.
    return c && (c->m_dDataRowHeight = height, true);
}

bool CDlgOutput::GetHeaderRowRange(int* first, int* last, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // Both pointers are required. On failure neither is written, so the caller's values stay as
    // they were.
    if (!c || !first || !last)
        return false;
    *first = c->FirstHeaderRow();
    *last = c->LastHeaderRow();
    return true;
}

bool CDlgOutput::EnableTextTips(bool on, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->m_bTextTips = on, true);
}

bool CDlgOutput::AddCellTextTip(DlgOutputHelper::CCellBase* cell, int dataRow, const QString& tip, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // A null cell is refused here and does not reach the container.
    return c && cell && (c->AddCellTextTip(cell, dataRow, tip), true);
}

bool CDlgOutput::ClearTextTips(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->ClearTextTips(), true);
}

bool CDlgOutput::AddTopMarginRow(double height, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->AddTopMarginRow(height);
}

bool CDlgOutput::AddGroupTitle(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CColumnDef& def,
                               const QString& text, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->AddGroupTitle(titleRowId, groupId, def, text);
}

bool CDlgOutput::SetGroupTitleFont(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CFontDef& font,
                                   int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetGroupTitleFont(titleRowId, groupId, font);
}

bool CDlgOutput::SetTitleRowHeight(qint32 titleRowId, double height, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetTitleRowHeight(titleRowId, height);
}

bool CDlgOutput::SetHeaderRowCount(int count, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && (c->SetHeaderRowCount(count), true);
}

bool CDlgOutput::FreezeHeaderRows(bool freeze, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->FreezeHeaderRows(freeze);
}

bool CDlgOutput::AddHeaderColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->AddHeaderColumn(columnId, def);
}

bool CDlgOutput::SetHeaderFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetHeaderFont(columnId, font);
}

bool CDlgOutput::SetHeaderText(qint32 columnId, int headerRow, const QString& text, double height, bool underline,
                               int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetHeaderText(columnId, headerRow, text, height, underline);
}

bool CDlgOutput::AddDataColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->AddDataColumn(columnId, def);
}

bool CDlgOutput::RemoveColumn(qint32 columnId, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->RemoveColumn(columnId);
}

bool CDlgOutput::SetColumnFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetColumnFont(columnId, font);
}

bool CDlgOutput::GetRowCount(int* count, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // The count is written only when both the container and the pointer exist; otherwise the
    // caller's value is unchanged.
    return c && count && (*count = c->GetRowCount(), true);
}

bool CDlgOutput::GetTotalRows(int* count, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && count && (*count = c->GetTotalRows(), true);
}

bool CDlgOutput::GetFirstRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index, qint32 lastColumnId)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // cells must not be null, while dataRow is passed on as given. This window keeps no position
    // for the walk that GetNextRow continues, so both calls have to name the same output.
    return c && cells && c->GetFirstRow(*cells, dataRow, lastColumnId);
}

bool CDlgOutput::GetNextRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index, qint32 lastColumnId)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && cells && c->GetNextRow(*cells, dataRow, lastColumnId);
}

bool CDlgOutput::GetRow(CDlgOutputSpreadContainer::RowCells* cells, int dataRow, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && cells && c->GetRow(*cells, dataRow);
}

bool CDlgOutput::IsDataRow(int dataRow, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->IsDataRow(dataRow);
}

bool CDlgOutput::GetColumnIndex(qint32 columnId, int* gridColumn, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // Translates a column id into the grid's own column number, the form that AddResizableColumns
    // takes.
    return c && c->GetColumnIndex(columnId, gridColumn);
}

bool CDlgOutput::ClearColumnCells(qint32 columnId, int firstDataRow, int lastDataRow, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->ClearColumnCells(columnId, firstDataRow, lastDataRow);
}

bool CDlgOutput::SetRangeBackColor(qint32 columnId1, qint32 columnId2, int firstDataRow, int lastDataRow,
                                   quint32 colour, bool fixed, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetRangeBackColor(columnId1, columnId2, firstDataRow, lastDataRow, colour, fixed);
}

bool CDlgOutput::EnableColumnResizing(bool on, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->EnableColumnResizing(on);
}

bool CDlgOutput::AddResizableColumns(int gridColumn1, int gridColumn2, int row1, int row2, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // Takes grid column numbers, not the column ids used by most calls around it.
    return c && c->AddResizableColumns(gridColumn1, gridColumn2, row1, row2);
}

bool CDlgOutput::ResetColumnResizing(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->ResetColumnResizing();
}

bool CDlgOutput::EnableCellEdit(bool allow, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->EnableCellEdit(allow);
}

bool CDlgOutput::IsCellEditEnabled(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->IsCellEditEnabled();
}

bool CDlgOutput::IsCellEditable(qint32 columnId, int dataRow, bool* editable, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // The return value and *editable are separate answers: without a container the result is false
    // and *editable is not written.
    return c && c->IsCellEditable(columnId, dataRow, editable);
}

bool CDlgOutput::StartCellEdit(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->StartCellEdit();
}

bool CDlgOutput::EnableBlockSelection(bool on, qint16 outlineStyle, quint32 outlineColour, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->EnableBlockSelection(on, outlineStyle, outlineColour);
}

bool CDlgOutput::HasSelection(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->HasSelection();
}

bool CDlgOutput::GetSelection(qint32* columnId1, int* dataRow1, qint32* columnId2, int* dataRow2, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // The four pointers are handed on as given. Without a container none of them is written.
    return c && c->GetSelection(columnId1, dataRow1, columnId2, dataRow2);
}

bool CDlgOutput::SetSelection(qint32 columnId1, int dataRow1, qint32 columnId2, int dataRow2, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SetSelection(columnId1, dataRow1, columnId2, dataRow2);
}

bool CDlgOutput::CollapseSelectionToAnchor(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->CollapseSelectionToAnchor();
}

bool CDlgOutput::ClearSelection(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->ClearSelection();
}

bool CDlgOutput::EnableRowSelection(bool on, qint32 columnId, quint32 colour, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->EnableRowSelection(on, columnId, colour);
}

bool CDlgOutput::SelectDataRow(int dataRow, bool scroll, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->SelectDataRow(dataRow, scroll);
}

bool CDlgOutput::GetSelectedDataRow(int* dataRow, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->GetSelectedDataRow(dataRow);
}

bool CDlgOutput::SaveSelections(qint32 flags, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    // The flags are passed through unchanged. RestoreSelections takes none, so what was saved is
    // known to the container alone.
    return c && c->SaveSelections(flags);
}

bool CDlgOutput::ClearSelections(qint32 flags, int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->ClearSelections(flags);
}

bool CDlgOutput::RestoreSelections(int index)
{
    CDlgOutputSpreadContainer* c = GetContainer(index);
    return c && c->RestoreSelections();
}

// ---- Container notifications ------------------------------------------------------------------------

void CDlgOutput::OnCellClick(int outputId, int columnId, int row, int, int, const ParamCells&)
{
    IBaseNotificationHandler* handler = HandlerOf(outputId, EK_CLICK);
    if (!handler || !m_pCurrentContainer)
        return;
    // The event brings a grid row, while handlers expect a data row. The conversion overwrites the
    // local parameter, so the sender's value is not affected.
    m_pCurrentContainer->GridRowToDataRow(&row);
    handler->OnCellClicked(outputId, columnId, row);
}

void CDlgOutput::OnCellDoubleClick(int outputId, int columnId, int row, int, int, const ParamCells&)
{
    IBaseNotificationHandler* handler = HandlerOf(outputId, EK_DBLCLICK);
    if (!handler || !m_pCurrentContainer)
        return;
    // As for a click, the row is converted before the handler sees it. Without a current container
    // the event is dropped.
    m_pCurrentContainer->GridRowToDataRow(&row);
    handler->OnCellDblClicked(outputId, columnId, row);
}

// There is no handler key for right clicks, so the event ends here unless a derived class
// overrides the method.
void CDlgOutput::OnCellRightClick(int, int, int, int, int, const ParamCells&) {}

void CDlgOutput::OnEditModeChange(int outputId, int columnId, int row, bool starts)
{
    IBaseNotificationHandler* handler = HandlerOf(outputId, EK_EDITMODE);
    if (!handler || !m_pCurrentContainer)
        return;
    m_pCurrentContainer->GridRowToDataRow(&row);
    // The handler takes the change as a number: 1 when editing starts, 0 when it ends.
    handler->OnEditModeChanged(outputId, columnId, row, starts ? 1 : 0);
}

// Clipboard keys, like the other grid keys below, are not forwarded to registered handlers. A
// derived class that needs them overrides these methods.
void CDlgOutput::OnClipboardKey(int, int) {}

void CDlgOutput::OnGridKeyDown(int, int) {}
