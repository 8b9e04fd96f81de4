/*
 * Draws and runs a ribbon on Qt widgets: a bar with an application button, a row of tabs and a
 * page of panels for each tab. Elements report a command through NotifyCommand, which finds the
 * bar up the parent chain, and CRibbonBar::OnCommand turns it into the Command signal. States
 * travel back by id through SetElementEnabled and SetElementChecked, over an index of the bar's
 * widgets and actions. A page may be given a maker and is then filled when first shown or
 * searched; states set earlier wait in the bar. Resize events lead to
 * CRibbonCategory::RecalcLayout, which narrows or folds panels.
 */
#include "ui/ribbon.h"

#include "platform/ui/picturelib.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {
// Small elements stacked in one panel column.
constexpr int kSmallPerColumn = 3;
// The property that marks menu actions with their command id.
constexpr const char* kIdProperty = "ribbonId";

// Counts the changes of what the bars hold under which id: a bar's id index made at another
// count is made again before it is used (GUI thread only, as every ribbon call).
unsigned g_RibbonIdGeneration = 0;
// Called wherever an element is added or a widget or action gets an id; without the call HoldersOf
// would go on answering from an index that lacks the newcomer.
void NoteRibbonIdsChanged() { ++g_RibbonIdGeneration; }

void MarkAction(QAction* action, int id)
{
    action->setProperty(kIdProperty, id);
    NoteRibbonIdsChanged();
}
int ActionID(const QAction* action) { return action->property(kIdProperty).toInt(); }
} // namespace

// ---------------------------------------------------------------------------------------------
// Images, colours, tips

CRibbonImages CRibbonImages::FromPicture(int pictureNumber, int size)
{
    // A missing picture is only reported: the null strip counts 0 images, so GetIcon answers a
    // null icon for every index and the elements appear without pictures.
    const QPixmap strip = ProgramPicture(pictureNumber);
    if (strip.isNull())
        qWarning("PICTURES: picture %d of a ribbon strip is missing; its images are blank", pictureNumber);
    return CRibbonImages(strip, size);
}

// Whole images only: a strip 100 pixels wide with images of 32 holds 3, and the last 4 pixels are
// left out. The size is tested before the division.
int CRibbonImages::GetCount() const { return m_Strip.isNull() || m_iSize <= 0 ? 0 : m_Strip.width() / m_iSize; }

// An index outside the strip, -1 for no image included, gives a null icon, which the elements test
// with isNull. The copy is no higher than the strip, so a low strip adds no empty rows.
QIcon CRibbonImages::GetIcon(int index) const
{
    if (index < 0 || index >= GetCount())
        return QIcon();
    return QIcon(m_Strip.copy(index * m_iSize, 0, m_iSize, std::min(m_iSize, m_Strip.height())));
}

QColor RibbonContextColor(int color)
{
    switch (color) {
    case RibbonColorRed: return QColor(0xF0, 0x8C, 0x8C);
    case RibbonColorOrange: return QColor(0xF8, 0xB8, 0x64);
    case RibbonColorYellow: return QColor(0xF8, 0xE8, 0x78);
    case RibbonColorGreen: return QColor(0x9C, 0xD8, 0x8C);
    case RibbonColorBlue: return QColor(0x8C, 0xB8, 0xF0);
    case RibbonColorIndigo: return QColor(0x9C, 0x9C, 0xE8);
    case RibbonColorViolet: return QColor(0xD0, 0x9C, 0xE0);
    default: return QColor();
    }
}

QString RibbonTipText(const QString& title, const QString& description)
{
    if (title.isEmpty() && description.isEmpty())
        return QString();
    // The tip is rich text, so title and description are escaped: a name with an ampersand or an
    // angle bracket shows as typed.
    QString tip = QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>");
    // Escaped first and broken into lines afterwards; the other way round the inserted breaks
    // would be escaped too and show as text.
    if (!description.isEmpty())
        tip += QStringLiteral("<br>") + description.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    return tip;
}

// ---------------------------------------------------------------------------------------------
// Elements

void CRibbonBaseElement::SetToolTipText(const QString& title)
{
    m_strToolTip = title;
    UpdateTip();
}

void CRibbonBaseElement::SetDescription(const QString& description)
{
    m_strDescription = description;
    UpdateTip();
}

void CRibbonBaseElement::UpdateTip() { GetWidget()->setToolTip(RibbonTipText(m_strToolTip, m_strDescription)); }

void CRibbonBaseElement::SetEnabled(bool enabled) { GetWidget()->setEnabled(enabled); }

// Asks the widget, so an element counts as disabled also while a widget around it is disabled. The
// cast is only there for GetWidget, which is not const.
bool CRibbonBaseElement::IsEnabled() const { return const_cast<CRibbonBaseElement*>(this)->GetWidget()->isEnabled(); }

// The bar is looked up anew for each command, so an element may be moved to another parent, such
// as the application menu; outside a bar the command goes nowhere. OnCommand makes the enabled
// test.
void CRibbonBaseElement::NotifyCommand(int id)
{
    if (CRibbonBar* bar = CRibbonBar::Of(GetWidget()))
        bar->OnCommand(this, id);
}

CRibbonButton::CRibbonButton(int id, const QString& text, int smallImage, int largeImage, bool alwaysShowDescription,
                             QWidget* parent)
    : QToolButton(parent), CRibbonBaseElement(id), m_strText(text), m_iSmallImage(smallImage), m_iLargeImage(largeImage),
      m_bAlwaysShowDescription(alwaysShowDescription)
{
    setAutoRaise(true);
    // Connected in the constructor and so ahead of the slots the application menu adds: the
    // command goes out before the menu hides.
    connect(this, &QToolButton::clicked, this, &CRibbonButton::OnClicked);
    ApplyLook();
}

QString CRibbonButton::TwoLineText(const QString& text)
{
    // The blank nearest the middle, so that the longer line is as short as it can be.
    if (text.contains(u'\n'))
        return text;
    // For "Save as picture", 15 characters with blanks at 4 and 7, the distances are 7 and 1, so
    // the text breaks after "Save as". On a tie the earlier blank stays. A text with no blank, or
    // whose best blank is its first character, is left whole.
    qsizetype best = -1;
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1))
        if (best < 0 || std::abs(text.size() - 2 * i) < std::abs(text.size() - 2 * best))
            best = i;
    return best <= 0 ? text : text.left(best) + u'\n' + text.mid(best + 1);
}

// Derives text, icon, style and size policy from the stored members, so SetImages, SetIcon and
// SetForceSmall end with it. It also overwrites an icon size set from outside, which is why the
// application menu sets its own again after new images.
void CRibbonButton::ApplyLook()
{
    const bool large = IsLarge();
    // A large button writes its text in two lines under the picture, as ribbons do.
    setText(large ? TwoLineText(m_strText) : m_strText);
    setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    setIcon(large ? m_LargeIcon : m_SmallIcon);
    if (text().isEmpty())
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    else if (large)
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    else
        setToolButtonStyle(m_SmallIcon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Preferred, large ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

void CRibbonButton::SetImages(const CRibbonImages& small, const CRibbonImages& large)
{
    // A negative index leaves the icon alone, so that one given by SetIcon survives when the panel
    // hands out its strips.
    if (m_iSmallImage >= 0)
        m_SmallIcon = small.GetIcon(m_iSmallImage);
    if (m_iLargeImage >= 0)
        m_LargeIcon = large.GetIcon(m_iLargeImage);
    for (const SubImage& s : m_SubImages)
        s.action->setIcon(small.GetIcon(s.image));
    ApplyLook();
}

void CRibbonButton::SetIcon(const QIcon& icon)
{
    m_SmallIcon = icon;
    m_LargeIcon = icon;
    ApplyLook();
}

void CRibbonButton::SetChecked(bool checked)
{
    CRibbonBaseElement::SetChecked(checked);
    // Checkable comes first because Qt ignores setChecked on a button that is not. Unchecking a
    // plain button leaves it plain; once checked, a button stays checkable.
    setCheckable(checked || isCheckable());
    setChecked(checked);
}

void CRibbonButton::SetForceSmall(bool on)
{
    m_bForceSmall = on;
    ApplyLook();
}

void CRibbonButton::AddSubLabel(const QString& text)
{
    if (!m_pMenu) {
        m_pMenu = new QMenu(this);
        // With a command of its own the button is split: the main part sends the command, the
        // arrow opens the menu. Without one, a click anywhere on it opens the menu.
        setPopupMode(GetID() > 0 ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        setMenu(m_pMenu);
    }
    m_pMenu->addSection(text);
}

QAction* CRibbonButton::AddSubItem(int id, const QString& text, int smallImage, const QString& description)
{
    if (!m_pMenu) {
        m_pMenu = new QMenu(this);
        setPopupMode(GetID() > 0 ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        setMenu(m_pMenu);
    }
    QAction* action = m_pMenu->addAction(text);
    MarkAction(action, id);
    if (!description.isEmpty()) {
        action->setToolTip(RibbonTipText(text, description));
        action->setStatusTip(description);
    }
    m_pMenu->setToolTipsVisible(true);
    // The icon comes with the next SetImages, which finds the action in this list; only entries
    // with an image are noted.
    if (smallImage >= 0)
        m_SubImages.append({action, smallImage});
    // A sub-item is judged by its own state: the button may only open the menu.
    connect(action, &QAction::triggered, this, [this, action, id] {
        // Goes out without an element, so OnCommand has no enabled state to test and the action's
        // is tested here.
        if (CRibbonBar* bar = CRibbonBar::Of(this); bar && action->isEnabled())
            bar->OnCommand(nullptr, id);
    });
    return action;
}

void CRibbonButton::AddSubSeparator()
{
    if (m_pMenu)
        m_pMenu->addSeparator();
}

void CRibbonButton::OnClicked()
{
    // Ids 0 and -1 stand for no command of its own.
    if (GetID() > 0)
        NotifyCommand();
}

CRibbonIconButton::CRibbonIconButton(int id, const QIcon& icon, QWidget* parent) : CRibbonButton(id, QString(), -1, -1, false, parent)
{
    SetIcon(icon);
}

// The group has id 0 and no command of its own. Its buttons are found by the bar as widgets in
// their own right, but their images come through the group, because the panel knows only the
// elements added to it.
CRibbonButtonsGroup::CRibbonButtonsGroup(QWidget* parent) : QWidget(parent), CRibbonBaseElement(0), m_pLayout(new QHBoxLayout(this))
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
}

void CRibbonButtonsGroup::AddButton(CRibbonButton* button)
{
    NoteRibbonIdsChanged();
    button->SetForceSmall(true);
    m_pLayout->addWidget(button);
    m_Buttons.append(button);
}

void CRibbonButtonsGroup::SetImages(const CRibbonImages& small, const CRibbonImages& large)
{
    for (CRibbonButton* b : m_Buttons)
        b->SetImages(small, large);
}

CRibbonLabel::CRibbonLabel(const QString& text, QWidget* parent) : QWidget(parent), CRibbonBaseElement(0), m_pLabel(new QLabel(text, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_pLabel);
}

void CRibbonLabel::SetText(const QString& text) { m_pLabel->setText(text); }

QString CRibbonLabel::GetText() const { return m_pLabel->text(); }

CRibbonSeparator::CRibbonSeparator(bool horizontal, QWidget* parent) : QFrame(parent), CRibbonBaseElement(0)
{
    setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}

CRibbonCheckBox::CRibbonCheckBox(int id, const QString& text, QWidget* parent)
    : QWidget(parent), CRibbonBaseElement(id), m_pCheck(new QCheckBox(text, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_pCheck);
    // The clicked signal comes from a click, not from setChecked, so a state set by the program
    // sends no command. The new state is stored first, for a receiver that reads it while handling
    // the command.
    connect(m_pCheck, &QCheckBox::clicked, this, [this](bool on) {
        CRibbonBaseElement::SetChecked(on);
        NotifyCommand();
    });
}

QString CRibbonCheckBox::GetText() const { return m_pCheck->text(); }

void CRibbonCheckBox::SetChecked(bool checked)
{
    CRibbonBaseElement::SetChecked(checked);
    m_pCheck->setChecked(checked);
}

CRibbonComboBox::CRibbonComboBox(int id, bool hasEdit, int width, const QString& label, int image, QWidget* parent)
    : QWidget(parent), CRibbonBaseElement(id), m_pCombo(new QComboBox(this)), m_pImage(new QLabel(this)), m_iImage(image),
      m_iWidth(width), m_strLabel(label)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    layout->addWidget(m_pImage);
    m_pImage->setVisible(false);
    if (!label.isEmpty())
        layout->addWidget(new QLabel(label, this));
    layout->addStretch(1);
    layout->addWidget(m_pCombo);
    m_pCombo->setEditable(hasEdit);
    if (width > 0)
        m_pCombo->setFixedWidth(width);
    // The activated signal is emitted for a choice by the user, even of the item already shown;
    // SelectItem and AddItem send no command.
    connect(m_pCombo, &QComboBox::activated, this, [this] { NotifyCommand(); });
    // Every way items come and go goes through the model.
    const QAbstractItemModel* model = m_pCombo->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { FitComboWidth(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { FitComboWidth(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { FitComboWidth(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { FitComboWidth(); });
}

void CRibbonComboBox::FitComboWidth()
{
    if (m_iWidth <= 0)
        return;
    // The given width was laid out for another font: the box widens to show its longest item
    // whole (a pipe series' name), never narrower than given.
    m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pCombo->setFixedWidth(std::max(m_iWidth, m_pCombo->sizeHint().width()));
}

void CRibbonComboBox::SetImages(const CRibbonImages& small, const CRibbonImages&)
{
    const QIcon icon = small.GetIcon(m_iImage);
    m_pImage->setVisible(!icon.isNull());
    if (!icon.isNull())
        m_pImage->setPixmap(icon.pixmap(16, 16));
}

int CRibbonComboBox::AddItem(const QString& text, qintptr data)
{
    // The item goes to the end, so its index is the count less one. The number is stored as
    // qlonglong, the type GetItemData reads it back with.
    m_pCombo->addItem(text, QVariant::fromValue<qlonglong>(data));
    return m_pCombo->count() - 1;
}

bool CRibbonComboBox::HasEditBox() const { return m_pCombo->isEditable(); }
int CRibbonComboBox::GetCount() const { return m_pCombo->count(); }
void CRibbonComboBox::RemoveAllItems() { m_pCombo->clear(); }
int CRibbonComboBox::GetCurSel() const { return m_pCombo->currentIndex(); }
void CRibbonComboBox::SelectItem(int index) { m_pCombo->setCurrentIndex(index); }
QString CRibbonComboBox::GetItem(int index) const { return m_pCombo->itemText(index); }
qintptr CRibbonComboBox::GetItemData(int index) const { return qintptr(m_pCombo->itemData(index).toLongLong()); }

int CRibbonComboBox::FindItemByData(qintptr data) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemData(i) == data)
            return i;
    return -1;
}
QString CRibbonComboBox::GetEditText() const { return m_pCombo->currentText(); }

CRibbonSpinButton::CRibbonSpinButton(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(14, 10);
        b->setAutoRepeat(true);
        // Without focus on the arrows the edit box keeps it, so its editing does not finish on
        // each step.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Takes the limits in either order. Only the stored position is clamped; the buddy's text stays as
// it is.
void CRibbonSpinButton::SetRange(int minimum, int maximum)
{
    m_iMin = std::min(minimum, maximum);
    m_iMax = std::max(minimum, maximum);
    m_iPos = std::clamp(m_iPos, m_iMin, m_iMax);
}

// A whole number typed into the buddy counts before the stored position, even outside the range;
// an empty or other text falls back to the stored one.
int CRibbonSpinButton::GetPos() const
{
    if (m_pBuddy) {
        bool ok = false;
        const int pos = m_pBuddy->text().trimmed().toInt(&ok);
        if (ok)
            return pos;
    }
    return m_iPos;
}

void CRibbonSpinButton::Step(int delta)
{
    const int pos = GetPos();
    // Told before the range test, so OnDeltaPos also hears of a step that is then refused.
    OnDeltaPos(pos, delta);
    // In 64 bits, because a typed number may be at the end of int. With a range of 1 to 10 a step
    // up from 10 is refused, and so is a step down from a typed 50, since 49 is still outside.
    const qint64 next = qint64(pos) + delta;
    if (next < m_iMin || next > m_iMax)
        return;
    m_iPos = int(next);
    if (m_pBuddy && m_pBuddy->text() != QString::number(m_iPos))
        m_pBuddy->setText(QString::number(m_iPos));
}

// The line edit itself is not made here: showEvent makes it on first showing, and until then the
// text lives in m_strEdit.
CRibbonEdit::CRibbonEdit(int id, int width, const QString& label, int image, QWidget* parent)
    : QWidget(parent), CRibbonBaseElement(id), m_iWidth(width), m_pLayout(new QHBoxLayout(this)), m_pImage(new QLabel(this)),
      m_pLabel(new QLabel(label, this)), m_strLabel(label), m_iImage(image)
{
    m_pLayout->setContentsMargins(2, 0, 2, 0);
    m_pLayout->setSpacing(3);
    m_pLayout->addWidget(m_pImage);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addStretch(1);
    m_pImage->setVisible(false);
    m_pLabel->setVisible(!label.isEmpty());
}

CRibbonEdit::~CRibbonEdit() = default;

void CRibbonEdit::SetImages(const CRibbonImages& small, const CRibbonImages&)
{
    const QIcon icon = small.GetIcon(m_iImage);
    m_pImage->setVisible(!icon.isNull());
    if (!icon.isNull())
        m_pImage->setPixmap(icon.pixmap(16, 16));
}

void CRibbonEdit::SetEditText(const QString& text)
{
    m_strEdit = text;
    // Marked as committed too, so a text set by the program is not reported as the user's change
    // when the box next loses focus.
    m_strCommitted = text;
    if (m_pEdit && m_pEdit->text() != text)
        m_pEdit->setText(text);
    if (m_pEdit)
        FitEditWidth();
}

// Needs an existing edit box; both callers see to it. The width follows the text in m_strEdit, and
// with no given width the box keeps its natural size.
void CRibbonEdit::FitEditWidth()
{
    if (m_iWidth <= 0)
        return;
    // The given width was laid out for another font: a text the program puts in (a date of the
    // measurement period) widens the box rather than being cut. QLineEdit keeps 2 px on each side
    // inside its frame.
    const QMargins margins = m_pEdit->textMargins();
    const int frame = m_pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_pEdit);
    const int needed = m_pEdit->fontMetrics().horizontalAdvance(m_strEdit) + margins.left() + margins.right() + 2 * frame + 4 + 2;
    m_pEdit->setFixedWidth(std::max(m_iWidth, needed));
}

// The arrows are made together with the edit box. Called earlier, this only stores the limits for
// AttachCtrl; called later, it gives them to arrows that already exist.
void CRibbonEdit::EnableSpinButtons(int minimum, int maximum)
{
    m_bHasSpin = true;
    m_iSpinMin = std::min(minimum, maximum);
    m_iSpinMax = std::max(minimum, maximum);
    if (m_pSpin)
        m_pSpin->SetRange(m_iSpinMin, m_iSpinMax);
}

QLineEdit* CRibbonEdit::CreateEdit(QWidget* parent)
{
    if (m_pEdit)
        return m_pEdit;
    auto* edit = new QLineEdit(parent);
    CRibbonSpinButton* spin = nullptr;
    if (m_bHasSpin)
        spin = new CRibbonSpinButton(parent);
    // The signal comes on Return and again on losing the focus; CommitEditText drops the second
    // one by comparing with the committed text.
    connect(edit, &QLineEdit::editingFinished, this, &CRibbonEdit::CommitEditText);
    AttachCtrl(edit, spin);
    return edit;
}

void CRibbonEdit::AttachCtrl(QLineEdit* edit, CRibbonSpinButton* spin)
{
    // FitEditWidth works through m_pEdit, so the pointer is set first. Adding the widgets to the
    // layout makes them children of this element, whatever parent they were made with.
    m_pEdit = edit;
    m_pSpin = spin;
    edit->setText(m_strEdit);
    FitEditWidth();
    m_pLayout->addWidget(edit);
    edit->show();
    if (spin) {
        spin->SetBuddy(edit);
        spin->SetRange(m_iSpinMin, m_iSpinMax);
        m_pLayout->addWidget(spin);
        spin->show();
    }
}

// The arrows go before the edit box they hold as buddy. The text stays in m_strEdit, so the box
// made by the next showEvent starts with it.
void CRibbonEdit::DestroyCtrl()
{
    delete m_pSpin;
    m_pSpin = nullptr;
    delete m_pEdit;
    m_pEdit = nullptr;
}

void CRibbonEdit::CommitEditText()
{
    if (!m_pEdit)
        return;
    m_strEdit = m_pEdit->text();
    if (m_strEdit == m_strCommitted)
        return;
    // The committed text is updated before the command, so a further editingFinished raised while
    // the command is handled, say by a message box taking the focus, does not send it twice.
    m_strCommitted = m_strEdit;
    NotifyCommand();
}

void CRibbonEdit::showEvent(QShowEvent* e)
{
    if (!m_pEdit)
        CreateEdit(this);
    QWidget::showEvent(e);
}

CRibbonGallery::CRibbonGallery(int id, const QString& text, int, int, QWidget* parent)
    : QWidget(parent), CRibbonBaseElement(id), m_pItemsBox(new QWidget(this)), m_pGrid(new QGridLayout(m_pItemsBox)),
      m_pDropDown(new QToolButton(this)), m_strText(text)
{
    setObjectName(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    row->addWidget(m_pItemsBox, 0, Qt::AlignTop);
    row->addWidget(m_pDropDown);
    m_pGrid->setContentsMargins(0, 0, 0, 0);
    m_pGrid->setSpacing(1);
    m_pDropDown->setArrowType(Qt::DownArrow);
    m_pDropDown->setAutoRaise(true);
    m_pDropDown->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_pDropDown, &QToolButton::clicked, this, &CRibbonGallery::ShowDropDown);
}

QToolButton* CRibbonGallery::MakeItemButton(QWidget* parent, int item, const QIcon& icon, int size)
{
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    b->setIconSize(QSize(size, size));
    b->setCheckable(true);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, item] { ChooseItem(item); });
    return b;
}

void CRibbonGallery::AddGroup(const QString& caption, const CRibbonImages& images)
{
    // Item numbers run on over the groups: after a first group of 4 images the next group starts
    // at item 4. A strip without images still makes a group, with its caption and no items.
    const int first = int(m_Items.size());
    for (int i = 0; i < images.GetCount(); ++i)
        m_Items.append(MakeItemButton(m_pItemsBox, first + i, images.GetIcon(i), images.GetSize()));
    m_Groups.append({caption, first, images.GetCount(), images});
    Relayout();
}

void CRibbonGallery::Clear()
{
    // The hidden drop-down keeps its buttons until ShowDropDown deletes it, so m_DropItems stays
    // valid for SelectItem meanwhile.
    if (m_pPopup)
        m_pPopup->hide();
    qDeleteAll(m_Items);
    m_Items.clear();
    m_Groups.clear();
    m_iSelected = -1;
}

QString CRibbonGallery::GetGroupName(int group) const { return group >= 0 && group < m_Groups.size() ? m_Groups[group].caption : QString(); }

void CRibbonGallery::SetItemToolTip(int item, const QString& text)
{
    if (QToolButton* b = GetItemButton(item))
        b->setToolTip(text);
}

// Sets the mark without sending a command; a number outside the items clears it. All buttons are
// written, because a click has already toggled the clicked one: choosing the selected item again
// would otherwise leave it unchecked.
void CRibbonGallery::SelectItem(int item)
{
    m_iSelected = item >= 0 && item < m_Items.size() ? item : -1;
    for (int i = 0; i < m_Items.size(); ++i)
        m_Items[i]->setChecked(i == m_iSelected);
    for (int i = 0; i < m_DropItems.size(); ++i)
        m_DropItems[i]->setChecked(i == m_iSelected);
}

void CRibbonGallery::ChooseItem(int item)
{
    SelectItem(item);
    // Hidden, not deleted, as the click may come from one of its buttons; and hidden before the
    // command, so that a window opened by the command does not meet an open pop-up.
    if (m_pPopup)
        m_pPopup->hide();
    NotifyCommand();
}

void CRibbonGallery::SetIconsInRow(int columns)
{
    m_iIconsInRow = std::max(1, columns);
    Relayout();
}

int CRibbonGallery::GetPanelColumns() const { return std::max(1, m_bCompact ? kCompactColumns : GetRegularColumns()); }

int CRibbonGallery::GetCompactSaving() const
{
    // Whole item columns that the compact layout drops, each an item and the grid's spacing wide.
    if (m_Items.isEmpty())
        return 0;
    const int count = int(m_Items.size());
    // Columns beyond the number of items take no room: with 3 items and 8 regular columns only 3
    // count.
    const int regular = std::min(count, std::max(1, GetRegularColumns()));
    const int compact = std::min(count, kCompactColumns);
    return regular > compact ? (regular - compact) * (m_Items.first()->sizeHint().width() + m_pGrid->spacing()) : 0;
}

void CRibbonGallery::SetCompactLayout(bool compact)
{
    if (compact == m_bCompact)
        return;
    m_bCompact = compact;
    Relayout();
}

QToolButton* CRibbonGallery::GetItemButton(int item) const { return item >= 0 && item < m_Items.size() ? m_Items[item] : nullptr; }

QWidget* CRibbonGallery::GetDropDown() const { return m_pPopup && m_pPopup->isVisible() ? m_pPopup : nullptr; }

void CRibbonGallery::ShowDropDown()
{
    // Built anew on each opening, so it always shows the groups as they are now.
    delete m_pPopup;
    m_DropItems.clear();
    m_pPopup = new QFrame(this, Qt::Popup);
    m_pPopup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_pPopup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The drop-down uses the set number of icons in a row, not the panel's current columns. With 4
    // in a row, icon 5 of a group, counted from 0, lands in row 1, column 1; each group has a grid
    // of its own.
    const int columns = std::max(1, m_iIconsInRow);
    for (const Group& g : m_Groups) {
        auto* caption = new QLabel(g.caption, m_pPopup);
        caption->setObjectName(QStringLiteral("GalleryGroupCaption"));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setAutoFillBackground(true);
        caption->setBackgroundRole(QPalette::Midlight);
        layout->addWidget(caption);
        auto* box = new QWidget(m_pPopup);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(1);
        for (int i = 0; i < g.count; ++i) {
            const int item = g.first + i;
            QToolButton* b = MakeItemButton(box, item, g.images.GetIcon(i), g.images.GetSize());
            b->setToolTip(m_Items[item]->toolTip());
            b->setChecked(item == m_iSelected);
            grid->addWidget(b, i / columns, i % columns, Qt::AlignLeft);
            m_DropItems.append(b);
        }
        layout->addWidget(box);
    }
    m_pPopup->adjustSize();
    m_pPopup->move(mapToGlobal(QPoint(0, height())));
    m_pPopup->show();
}

void CRibbonGallery::Relayout()
{
    const int columns = GetPanelColumns();
    // All are taken out before any is placed, so that no cell holds an old and a new button while
    // the column count changes.
    for (QToolButton* b : m_Items)
        m_pGrid->removeWidget(b);
    for (int i = 0; i < m_Items.size(); ++i)
        m_pGrid->addWidget(m_Items[i], i / columns, i % columns);
}

// ---------------------------------------------------------------------------------------------
// Panels and categories

CRibbonPanel::CRibbonPanel(const QString& name, const QIcon& icon, QWidget* parent)
    : QWidget(parent), m_strName(name), m_pOuter(new QVBoxLayout(this)), m_pBody(new QWidget(this)),
      m_pColumns(new QWidget(m_pBody)), m_pColumnsLayout(new QHBoxLayout(m_pColumns)), m_pCaptionLayout(new QHBoxLayout),
      m_pCollapsedButton(new QToolButton(this))
{
    // The outer layout holds the body and the collapsed button, of which one shows at a time. The
    // body, with columns and caption, is a widget of its own so that ShowPopup can move it as a
    // whole.
    m_pOuter->setContentsMargins(2, 2, 2, 2);
    m_pOuter->addWidget(m_pBody);
    m_pOuter->addWidget(m_pCollapsedButton);
    auto* body = new QVBoxLayout(m_pBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(1);
    body->addWidget(m_pColumns, 1);
    m_pColumnsLayout->setContentsMargins(0, 0, 0, 0);
    m_pColumnsLayout->setSpacing(2);
    auto* caption = new QLabel(name, m_pBody);
    caption->setAlignment(Qt::AlignCenter);
    m_pCaptionLayout->addWidget(caption, 1);
    body->addLayout(m_pCaptionLayout);

    m_pCollapsedButton->setText(name);
    m_pCollapsedButton->setIcon(icon);
    m_pCollapsedButton->setIconSize(QSize(32, 32));
    m_pCollapsedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pCollapsedButton->setAutoRaise(true);
    m_pCollapsedButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pCollapsedButton->hide();
    connect(m_pCollapsedButton, &QToolButton::clicked, this, &CRibbonPanel::ShowPopup);
}

void CRibbonPanel::Add(CRibbonBaseElement* element)
{
    NoteRibbonIdsChanged();
    m_Elements.append(element);
    element->SetImages(m_Small, m_Large);
    // The columns so far stay as they are: only the last one can take the new element.
    PlaceInColumns(element);
}

void CRibbonPanel::SetJustifyColumns(bool on)
{
    m_bJustify = on;
    RebuildColumns();
}

void CRibbonPanel::SetCenterColumnVert(bool on)
{
    m_bCenter = on;
    RebuildColumns();
}

void CRibbonPanel::RebuildColumns()
{
    // Elements move to the column holder first so that deleting the old columns spares them.
    for (CRibbonBaseElement* e : m_Elements)
        e->GetWidget()->setParent(m_pColumns);
    while (QLayoutItem* item = m_pColumnsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Its column is gone; a null pointer also makes PlaceInColumns start its count anew.
    m_pOpenColumn = nullptr;
    for (CRibbonBaseElement* e : m_Elements)
        PlaceInColumns(e);
}

QVBoxLayout* CRibbonPanel::AddColumn()
{
    auto* holder = new QWidget(m_pColumns);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    if (m_bCenter)
        column->addStretch(1);
    m_pColumnsLayout->addWidget(holder);
    return column;
}

void CRibbonPanel::PlaceInColumns(CRibbonBaseElement* e)
{
    QWidget* w = e->GetWidget();
    if (e->IsLarge()) {
        // A large element has a column of its own.
        QVBoxLayout* column = AddColumn();
        column->addWidget(w, 0);
        if (m_bCenter)
            column->addStretch(1);
        else
            column->setStretchFactor(w, 1);
        // A small element after a large one starts a new column rather than filling an earlier
        // one, which keeps the elements in the order they were added.
        m_pOpenColumn = nullptr;
    } else {
        // Small ones share a column, kSmallPerColumn at most, above its closing stretch.
        if (!m_pOpenColumn || m_iInOpenColumn == kSmallPerColumn) {
            m_pOpenColumn = AddColumn();
            m_pOpenColumn->addStretch(1);
            m_iInOpenColumn = 0;
        }
        // The last item is the closing stretch, so count less one is the place just above it. With
        // five small elements three go into the first column and two into the next. Without an
        // alignment the element takes the column's whole width.
        m_pOpenColumn->insertWidget(m_pOpenColumn->count() - 1, w, 0, m_bJustify ? Qt::Alignment() : Qt::AlignLeft);
        ++m_iInOpenColumn;
    }
    // Changing the parent in RebuildColumns hides the widget, so it is shown again here.
    w->show();
}

void CRibbonPanel::EnableLaunchButton(int id)
{
    // A panel has one launch button at most: the old one goes first, and id 0 leaves the panel
    // without.
    delete m_pLaunch;
    m_pLaunch = nullptr;
    m_iLaunchId = id;
    if (!id)
        return;
    m_pLaunch = new QToolButton(m_pBody);
    m_pLaunch->setArrowType(Qt::DownArrow);
    m_pLaunch->setAutoRaise(true);
    m_pLaunch->setFixedSize(14, 14);
    // Marked with the id so that SetElementEnabled reaches it, since it is no ribbon element.
    m_pLaunch->setProperty(kIdProperty, id);
    NoteRibbonIdsChanged();
    m_pCaptionLayout->addWidget(m_pLaunch);
    connect(m_pLaunch, &QToolButton::clicked, this, [this, id] {
        if (CRibbonBar* bar = CRibbonBar::Of(this))
            bar->OnCommand(nullptr, id);
    });
}

void CRibbonPanel::SetToolTipText(const QString& title)
{
    m_strToolTip = title;
    UpdateCollapsedTip();
}

void CRibbonPanel::SetDescription(const QString& description)
{
    m_strDescription = description;
    UpdateCollapsedTip();
}

void CRibbonPanel::UpdateCollapsedTip() { m_pCollapsedButton->setToolTip(RibbonTipText(m_strToolTip, m_strDescription)); }

void CRibbonPanel::SetCollapsed(bool collapsed)
{
    // Hiding the pop-up runs eventFilter, which brings the body back into the panel; only then is
    // its visibility set. An open pop-up thus closes on each RecalcLayout.
    if (m_pPopup)
        m_pPopup->hide();
    m_bCollapsed = collapsed;
    m_pBody->setVisible(!collapsed);
    m_pCollapsedButton->setVisible(collapsed);
}

void CRibbonPanel::SetCompact(bool compact)
{
    m_bCompact = compact;
    for (CRibbonBaseElement* e : m_Elements)
        e->SetCompactLayout(compact);
}

int CRibbonPanel::GetCompactSaving() const
{
    int saving = 0;
    for (const CRibbonBaseElement* e : m_Elements)
        saving += e->GetCompactSaving();
    return saving;
}

int CRibbonPanel::GetFullWidth() const
{
    // Taken from the body's size hint, not the panel's, so that the width can be asked for while
    // the panel is folded.
    const QMargins m = m_pOuter->contentsMargins();
    return m_pBody->sizeHint().width() + m.left() + m.right();
}

QWidget* CRibbonPanel::GetPopup() const { return m_pPopup && m_pPopup->isVisible() ? m_pPopup : nullptr; }

void CRibbonPanel::ShowPopup()
{
    if (!m_pPopup) {
        m_pPopup = new QFrame(this, Qt::Popup);
        m_pPopup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_pPopup);
        layout->setContentsMargins(2, 2, 2, 2);
        // The pop-up is made once and kept. The filter waits for its Hide event, which comes
        // however the pop-up is closed, to fetch the body back.
        m_pPopup->installEventFilter(this);
    }
    // Adding the body here takes it out of the outer layout; it was hidden by the folding and has
    // to be shown again.
    m_pPopup->layout()->addWidget(m_pBody);
    m_pBody->show();
    m_pPopup->adjustSize();
    m_pPopup->move(m_pCollapsedButton->mapToGlobal(QPoint(0, m_pCollapsedButton->height())));
    m_pPopup->show();
}

bool CRibbonPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pPopup && e->type() == QEvent::Hide) {
        // The body goes back to the panel, hidden while the panel stays collapsed.
        m_pOuter->insertWidget(0, m_pBody);
        m_pBody->setVisible(!m_bCollapsed);
    }
    return QWidget::eventFilter(watched, e);
}

void CRibbonPanel::SetImages(const CRibbonImages& small, const CRibbonImages& large)
{
    m_Small = small;
    m_Large = large;
    for (CRibbonBaseElement* e : m_Elements)
        e->SetImages(small, large);
}

// A category of context 0 has a tab from the start; one of another context waits for
// ShowContextCategories or ShowCategory.
CRibbonCategory::CRibbonCategory(const QString& name, const CRibbonImages& small, const CRibbonImages& large, int contextId,
                                 QWidget* parent)
    : QWidget(parent), m_strName(name), m_Small(small), m_Large(large), m_iContextId(contextId), m_bVisible(contextId == 0),
      m_pLayout(new QHBoxLayout(this))
{
    m_pLayout->setContentsMargins(2, 2, 2, 2);
    m_pLayout->setSpacing(4);
    // The closing stretch keeps the panels at the left; AddPanel inserts each new one just before
    // it.
    m_pLayout->addStretch(1);
}

CRibbonPanel* CRibbonCategory::AddPanel(const QString& name, int iconIndex) { return AddPanel(name, m_Small.GetIcon(iconIndex)); }

QList<CRibbonPanel*> CRibbonCategory::GetPanels() const
{
    // Whoever asks for the panels means the ones the category has, made or not yet.
    const_cast<CRibbonCategory*>(this)->MakeContent();
    return m_Panels;
}

void CRibbonCategory::MakeContent()
{
    if (!m_Make)
        return;
    // Taken first: what the maker sets off may ask for the panels again.
    const std::function<void()> make = std::move(m_Make);
    // A moved-from function object may still hold its target, so it is cleared by hand; the test
    // above then stops a second making.
    m_Make = nullptr;
    make();
    if (CRibbonBar* bar = CRibbonBar::Of(this))
        bar->OnCategoryMade(this);
}

CRibbonPanel* CRibbonCategory::AddPanel(const QString& name, const QIcon& icon)
{
    auto* panel = new CRibbonPanel(name, icon, this);
    panel->SetImages(m_Small, m_Large);
    m_pLayout->insertWidget(m_pLayout->count() - 1, panel);
    m_Panels.append(panel);
    return panel;
}

// Decides on measured widths and applies the result at the end. Panels of 200, 150 and 250 pixels
// with margins of 4 in all and a spacing of 4 need 616. For a width of 500, a compact saving of 60
// in the last panel leaves 556; then the first, the widest at 200, folds to 50 and the row needs
// 406, so the others stay open.
void CRibbonCategory::RecalcLayout(int width)
{
    // Panels shrink only as far as the row needs: first compact layouts, from the last panel
    // towards the first, then folding into single buttons, the widest first.
    const QMargins m = m_pLayout->contentsMargins();
    const int spacing = m_pLayout->spacing();
    int used = m.left() + m.right();
    QList<int> regular;
    QList<int> compactSaving;
    QList<int> collapsed;
    for (CRibbonPanel* p : m_Panels) {
        p->SetCompact(false);
        regular.append(p->GetFullWidth());
        compactSaving.append(p->GetCompactSaving());
        // The added 4 are the panel's left and right margins of 2 around the button.
        collapsed.append(p->GetCollapsedButton()->sizeHint().width() + 4);
        used += regular.last() + spacing;
    }
    const int count = int(m_Panels.size());
    QList<bool> compact(count, false);
    for (int i = count - 1; i >= 0 && used > width; --i) {
        if (compactSaving[i] > 0) {
            compact[i] = true;
            used -= compactSaving[i];
        }
    }
    // Then the widest panels fold first, each saving the most room, until the row fits.
    QList<bool> fold(count, false);
    while (used > width) {
        int widest = -1;
        int widestNow = 0;
        for (int i = 0; i < count; ++i) {
            const int now = regular[i] - (compact[i] ? compactSaving[i] : 0);
            // A panel no wider than its button is passed over, since folding it would gain
            // nothing. Every round folds one more panel or ends the loop, so it stops even when
            // the row cannot fit.
            if (!fold[i] && now - collapsed[i] > 0 && (widest < 0 || now > widestNow)) {
                widest = i;
                widestNow = now;
            }
        }
        if (widest < 0)
            break;
        fold[widest] = true;
        used -= widestNow - collapsed[widest];
    }
    for (int i = 0; i < count; ++i) {
        // A folded panel goes back to the regular layout, as its pop-up is not bound by the row's
        // width.
        m_Panels[i]->SetCompact(compact[i] && !fold[i]);
        m_Panels[i]->SetCollapsed(fold[i]);
    }
}

void CRibbonCategory::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    RecalcLayout(width());
}

// ---------------------------------------------------------------------------------------------
// Tab row and application menu

// The caption band of context captions above the band of tabs; paints and hit-tests the tabs of
// the bar's visible categories.
class CRibbonTabRow : public QWidget {
public:
    explicit CRibbonTabRow(CRibbonBar* bar) : QWidget(bar), m_pBar(bar)
    {
        setFixedHeight(CRibbonBar::kCaptionHeight + CRibbonBar::kTabHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The keyboard's way into the ribbon: Left and Right choose the tab, Down enters it.
        setFocusPolicy(Qt::TabFocus);
    }

    // The tabs with their rectangles in this widget.
    QList<QPair<CRibbonCategory*, QRect>> Tabs() const
    {
        // Computed anew on each call, for painting, keys and mouse alike, so a click is tested
        // against the same rectangles as are drawn.
        QList<QPair<CRibbonCategory*, QRect>> tabs;
        int x = 4;
        const QFontMetrics fm(font());
        const QList<CRibbonCategory*> visible = m_pBar->GetVisibleTabs();
        for (int i = 0; i < visible.size();) {
            int j = i + 1;
            // A permanent tab, context 0, is a group of one. The tabs of a context are taken
            // together, which relies on GetVisibleTabs listing them next to each other.
            const int context = visible[i]->GetContextID();
            while (context && j < visible.size() && visible[j]->GetContextID() == context)
                ++j;
            const QList<int> widths = GroupWidths(fm, visible.mid(i, j - i));
            for (int k = i; k < j; ++k) {
                tabs.append({visible[k], QRect(x, CRibbonBar::kCaptionHeight, widths[k - i], CRibbonBar::kTabHeight)});
                x += widths[k - i] + 2;
            }
            i = j;
        }
        return tabs;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto tabs = Tabs();
        // Context captions over the span of their tabs.
        for (int i = 0; i < tabs.size();) {
            const int context = tabs[i].first->GetContextID();
            int j = i;
            QRect span = tabs[i].second;
            while (j + 1 < tabs.size() && context && tabs[j + 1].first->GetContextID() == context)
                span = span.united(tabs[++j].second);
            if (context) {
                const QColor colour = RibbonContextColor(m_pBar->GetContextColor(context));
                const QRect caption(span.left(), 0, span.width(), CRibbonBar::kCaptionHeight);
                p.fillRect(caption, colour.isValid() ? colour : palette().color(QPalette::Mid));
                p.setPen(palette().color(QPalette::WindowText));
                p.drawText(caption, Qt::AlignCenter, m_pBar->GetContextCaption(context));
            }
            i = j + 1;
        }
        for (const auto& [category, rect] : tabs) {
            const QColor colour = RibbonContextColor(m_pBar->GetContextColor(category->GetContextID()));
            const bool active = category == m_pBar->GetActiveCategory() && !m_pBar->IsMinimized();
            if (colour.isValid())
                p.fillRect(rect, active ? colour.lighter(125) : colour);
            else if (active)
                p.fillRect(rect, palette().color(QPalette::Base));
            p.setPen(palette().color(QPalette::Mid));
            // A rectangle drawn with a one-pixel pen reaches one pixel past its size: the right
            // side is therefore drawn in, while the bottom line falls below the widget, which
            // leaves the tab open towards the page.
            if (active || colour.isValid())
                p.drawRect(rect.adjusted(0, 0, -1, 0));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect, Qt::AlignCenter, category->GetName());
            if (active && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = rect.adjusted(2, 2, -3, -2);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
            }
        }
    }

    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        update();
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        QWidget::focusOutEvent(e);
        update();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const auto tabs = Tabs();
        qsizetype active = -1;
        for (qsizetype i = 0; i < tabs.size(); ++i)
            if (tabs[i].first == m_pBar->GetActiveCategory())
                active = i;
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // The choice stops at the first and the last tab and does not wrap. If no listed tab
            // is active, active is -1 and the keys do nothing.
            const qsizetype next = active + (e->key() == Qt::Key_Right ? 1 : -1);
            if (active >= 0 && next >= 0 && next < tabs.size())
                m_pBar->SetActiveCategory(tabs[next].first);
            return;
        }
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // While the bar is minimised the page is hidden, so there is no control to enter.
            if (CRibbonCategory* category = m_pBar->GetActiveCategory(); category && !m_pBar->IsMinimized())
                FocusFirstControl(category);
            return;
        default:
            QWidget::keyPressEvent(e);
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(e);
        for (const auto& [category, rect] : Tabs())
            if (rect.contains(e->position().toPoint())) {
                m_pBar->SetActiveCategory(category);
                return;
            }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The class library's ribbon minimises on a double-click on a tab.
        if (e->button() != Qt::LeftButton)
            return QWidget::mouseDoubleClickEvent(e);
        for (const auto& tab : Tabs())
            if (tab.second.contains(e->position().toPoint())) {
                m_pBar->SetMinimized(!m_pBar->IsMinimized());
                return;
            }
    }

private:
    // The first control of the category that takes the keyboard focus, in the focus chain.
    static void FocusFirstControl(QWidget* category)
    {
        // The focus chain is a ring through the whole window, so the walk ends when it comes back
        // to the category. The isVisibleTo test leaves out the controls inside folded panels.
        for (QWidget* w = category->nextInFocusChain(); w && w != category; w = w->nextInFocusChain())
            if (category->isAncestorOf(w) && w->isVisibleTo(category) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
    }

    // The widths of the tabs of one group (one permanent tab, or the tabs of one context): each as
    // wide as its name, and a context's tabs together as wide as the caption drawn over them.
    QList<int> GroupWidths(const QFontMetrics& fm, const QList<CRibbonCategory*>& group) const
    {
        QList<int> widths;
        // Starts at -2 because a group has one gap of 2 fewer than it has tabs.
        int span = -2;
        for (CRibbonCategory* c : group) {
            widths << fm.horizontalAdvance(c->GetName()) + 20;
            span += widths.last() + 2;
        }
        const int context = group.front()->GetContextID();
        const int caption = context ? fm.horizontalAdvance(m_pBar->GetContextCaption(context)) + 12 : 0;
        // The room the caption lacks shared out over the group's tabs, the first ones taking the rest.
        const int lack = std::max(0, caption - span);
        // Tabs of 60 and 50 span 112 with their gap. A caption needing 121 lacks 9: each tab gets
        // 4 and the first the remaining 1, so 65 and 54 span 121.
        for (int k = 0; k < widths.size(); ++k)
            widths[k] += lack / int(widths.size()) + (k < lack % int(widths.size()) ? 1 : 0);
        return widths;
    }

    CRibbonBar* m_pBar;
};

// The pop-up of the application button: the menu's elements in the left column, the recent
// files (or the sub-items of the hovered button) in the right one, bottom buttons under both.
class CRibbonMainMenu : public QFrame {
public:
    explicit CRibbonMainMenu(CRibbonBar* bar) : QFrame(bar, Qt::Popup), m_pBar(bar)
    {
        setFrameShape(QFrame::StyledPanel);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(3, 3, 3, 3);
        auto* columns = new QHBoxLayout;
        outer->addLayout(columns);
        m_pLeft = new QVBoxLayout;
        m_pLeft->setSpacing(1);
        columns->addLayout(m_pLeft);
        m_pLeft->addStretch(1);
        m_pRight = new QWidget(this);
        m_pRight->setFixedWidth(300);
        m_pRightLayout = new QVBoxLayout(m_pRight);
        m_pRightLayout->setContentsMargins(4, 0, 0, 0);
        m_pRightLayout->setSpacing(1);
        columns->addWidget(m_pRight);
        m_pBottom = new QHBoxLayout;
        m_pBottom->addStretch(1);
        outer->addLayout(m_pBottom);
    }

    void Add(CRibbonBaseElement* element)
    {
        QWidget* w = element->GetWidget();
        w->setParent(this);
        if (auto* button = dynamic_cast<CRibbonButton*>(element)) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(32, 32));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Sub-items show in the right column while the button is hovered.
            if (button->HasSubItems())
                button->setPopupMode(QToolButton::DelayedPopup);
            button->installEventFilter(this);
            // A click shows the sub-items too, for a user who does not hover first.
            connect(button, &QToolButton::clicked, this, [this, button] {
                // A button with sub-items keeps the menu open to show them; another has done its
                // work and closes it.
                if (button->HasSubItems())
                    ShowSubItems(button);
                else
                    hide();
            });
        }
        m_pLeft->insertWidget(m_pLeft->count() - 1, w);
        m_Elements.append(element);
    }

    void AddBottom(CRibbonButton* button)
    {
        button->setParent(this);
        button->SetForceSmall(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_pBottom->addWidget(button);
        connect(button, &QToolButton::clicked, this, &QWidget::hide);
        m_Elements.append(button);
    }

    void SetImages(const CRibbonImages& small, const CRibbonImages& large)
    {
        for (CRibbonBaseElement* e : m_Elements)
            e->SetImages(small, large);
        // The buttons' SetImages ends in ApplyLook, which sets the icon size by the button's own
        // look, so the left column gets its 32 pixels back. Bottom buttons are not in that layout
        // and keep the small size.
        for (CRibbonBaseElement* e : m_Elements)
            if (auto* button = dynamic_cast<CRibbonButton*>(e); button && m_pLeft->indexOf(button) >= 0)
                button->setIconSize(QSize(32, 32));
    }

    void SetRecentColumn(const QString& caption, int width)
    {
        m_strCaption = caption;
        m_iRecentWidth = width;
        m_pRight->setFixedWidth(width);
        ShowRecent();
    }

    // The right column as wide as its widest sub-item needs, so that no name or description is
    // cut (the style cuts a line in its middle), within the screen the menu opens on; the same
    // width for every button, so the menu does not jump while the pointer moves down it.
    void FitRightColumn(const QRect& screen)
    {
        int widest = m_iRecentWidth;
        for (CRibbonBaseElement* e : m_Elements)
            if (auto* button = dynamic_cast<CRibbonButton*>(e); button && button->HasSubItems())
                for (QAction* a : button->GetSubMenu()->actions())
                    if (!a->isSeparator()) {
                        // A throwaway button is measured, made by the same function as the shown
                        // ones; it takes the column's font because without a parent it would not
                        // inherit it.
                        std::unique_ptr<QToolButton> probe(NewSubItemButton(a, nullptr));
                        probe->setFont(m_pRight->font());
                        widest = std::max(widest, probe->sizeHint().width() + m_pRightLayout->contentsMargins().left());
                    }
        const int others = sizeHint().width() - m_pRight->width();
        // With 1000 pixels of screen and 250 taken by the rest of the menu, a widest entry of 900
        // is held to 750. On a very narrow screen the recent files' width still wins.
        m_pRight->setFixedWidth(std::max(m_iRecentWidth, std::min(widest, screen.width() - others)));
    }

    void SetRecentFiles(const QStringList& paths)
    {
        m_Recent = paths;
        ShowRecent();
    }

    void ShowRecent()
    {
        ClearRight();
        auto* title = new QLabel(QStringLiteral("<b>") + m_strCaption.toHtmlEscaped() + QStringLiteral("</b>"), m_pRight);
        m_pRightLayout->addWidget(title);
        for (int i = 0; i < m_Recent.size(); ++i) {
            auto* b = new QToolButton(m_pRight);
            b->setAutoRaise(true);
            b->setText(QStringLiteral("%1 %2").arg(i + 1).arg(QFileInfo(m_Recent[i]).fileName()));
            b->setToolTip(m_Recent[i]);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setProperty("recentFile", m_Recent[i]);
            // Ids count up from kRecentFileFirstID in the order of the paths, so the third file
            // has that id plus 2 though its label says 3.
            const int id = CRibbonBar::kRecentFileFirstID + i;
            connect(b, &QToolButton::clicked, this, [this, id] {
                // The menu closes before the command goes out, so that its receiver does not run
                // under an open pop-up.
                hide();
                m_pBar->OnCommand(nullptr, id);
            });
            m_pRightLayout->addWidget(b);
        }
        m_pRightLayout->addStretch(1);
        ShowRightColumn();
    }

    void ShowSubItems(CRibbonButton* button)
    {
        ClearRight();
        for (QAction* a : button->GetSubMenu()->actions()) {
            // A separator with text is a label made by AddSubLabel and shows in bold; one without
            // text is a plain line.
            if (a->isSeparator() && a->text().isEmpty()) {
                auto* line = new QFrame(m_pRight);
                line->setFrameShape(QFrame::HLine);
                m_pRightLayout->addWidget(line);
            } else if (a->isSeparator()) {
                m_pRightLayout->addWidget(new QLabel(QStringLiteral("<b>") + a->text().toHtmlEscaped() + QStringLiteral("</b>"), m_pRight));
            } else {
                QToolButton* b = NewSubItemButton(a, m_pRight);
                // The click itself triggers the sub-item's action, whose handler from AddSubItem
                // sends the command; this connection only closes the menu.
                connect(b, &QToolButton::clicked, this, &QWidget::hide);
                m_pRightLayout->addWidget(b);
            }
        }
        m_pRightLayout->addStretch(1);
        ShowRightColumn();
    }

    // The button of a sub-item: its name, and its description on a second line.
    static QToolButton* NewSubItemButton(QAction* a, QWidget* parent)
    {
        auto* b = new QToolButton(parent);
        // The default action lends the button its text, icon, tip and state, so a text with the
        // description must be set after it.
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (!a->statusTip().isEmpty())
            b->setText(a->text() + u'\n' + a->statusTip());
        return b;
    }

    // Widgets added to a shown column would only appear later.
    void ShowRightColumn()
    {
        for (QWidget* w : m_pRight->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->show();
    }

    QWidget* RightColumn() const { return m_pRight; }
    QList<CRibbonBaseElement*> Elements() const { return m_Elements; }
    QString RecentCaption() const { return m_strCaption; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Enter)
            if (auto* button = dynamic_cast<CRibbonButton*>(watched)) {
                // A button without sub-items brings the recent files back, so the entries of the
                // button left behind do not linger.
                if (button->HasSubItems())
                    ShowSubItems(button);
                else
                    ShowRecent();
            }
        return QFrame::eventFilter(watched, e);
    }

private:
    void ClearRight()
    {
        while (QLayoutItem* item = m_pRightLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }

    CRibbonBar* m_pBar;
    QVBoxLayout* m_pLeft;
    QWidget* m_pRight;
    QVBoxLayout* m_pRightLayout;
    QHBoxLayout* m_pBottom;
    QList<CRibbonBaseElement*> m_Elements;
    QString m_strCaption;
    QStringList m_Recent;
    int m_iRecentWidth = 300;
};

// ---------------------------------------------------------------------------------------------
// The bar

CRibbonBar::CRibbonBar(QWidget* parent)
    : QWidget(parent), m_pAppButton(new QToolButton(this)), m_pMainMenu(new CRibbonMainMenu(this)),
      m_pTabRow(new CRibbonTabRow(this)), m_pQatLayout(new QHBoxLayout), m_pTabsRightLayout(new QHBoxLayout),
      m_pStack(new QStackedWidget(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_pQatLayout->setContentsMargins(50, 0, 0, 0);
    m_pQatLayout->setSpacing(0);
    m_pQatLayout->addStretch(1);
    outer->addLayout(m_pQatLayout);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    tabs->addWidget(m_pAppButton);
    tabs->addWidget(m_pTabRow, 1);
    tabs->addLayout(m_pTabsRightLayout);
    outer->addLayout(tabs);
    outer->addWidget(m_pStack, 1);
    m_pAppButton->setFixedSize(45, 45);
    m_pAppButton->setAutoRaise(true);
    connect(m_pAppButton, &QToolButton::clicked, this, &CRibbonBar::ShowApplicationMenu);
    // Lets PreTranslateMessage see the tab row's events first.
    m_pTabRow->installEventFilter(this);
    m_pStack->hide();
}

CRibbonBar::~CRibbonBar() = default;

// A pop-up is a window of its own but still has a parent widget, so the walk also finds the bar
// from inside a folded panel's pop-up or the application menu.
CRibbonBar* CRibbonBar::Of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* bar = qobject_cast<CRibbonBar*>(w))
            return bar;
    return nullptr;
}

void CRibbonBar::SetApplicationButton(const QIcon& icon, const QSize& size)
{
    m_pAppButton->setIcon(icon);
    m_pAppButton->setIconSize(size - QSize(4, 4));
    m_pAppButton->setFixedSize(size);
}

void CRibbonBar::SetMainCategoryImages(const CRibbonImages& small, const CRibbonImages& large) { m_pMainMenu->SetImages(small, large); }

void CRibbonBar::AddToMainMenu(CRibbonBaseElement* element)
{
    NoteRibbonIdsChanged();
    m_pMainMenu->Add(element);
}

void CRibbonBar::AddToMainMenuBottom(CRibbonButton* button)
{
    NoteRibbonIdsChanged();
    m_pMainMenu->AddBottom(button);
}

void CRibbonBar::SetRecentFilesColumn(const QString& caption, int width) { m_pMainMenu->SetRecentColumn(caption, width); }

void CRibbonBar::SetRecentFiles(const QStringList& paths) { m_pMainMenu->SetRecentFiles(paths); }

QList<CRibbonBaseElement*> CRibbonBar::GetMainMenuElements() const { return m_pMainMenu->Elements(); }

QString CRibbonBar::GetRecentFilesCaption() const { return m_pMainMenu->RecentCaption(); }

// A fixed width sets the minimum too, so this is the width in use, which FitRightColumn may have
// made larger than the one given.
int CRibbonBar::GetRecentFilesWidth() const { return m_pMainMenu->RightColumn()->minimumWidth(); }

void CRibbonBar::ShowApplicationMenu()
{
    // Emitted first, so that a receiver can still change the recent files or the entries before
    // the menu is filled and measured.
    emit ApplicationMenuAboutToShow();
    const QPoint below = m_pAppButton->mapToGlobal(QPoint(0, m_pAppButton->height()));
    QScreen* screen = QGuiApplication::screenAt(below);
    const QRect room = (screen ? screen : m_pAppButton->screen())->availableGeometry();
    // Filled, then widened, then sized: each step builds on the one before, and the placing below
    // needs the final size.
    m_pMainMenu->ShowRecent();
    m_pMainMenu->FitRightColumn(room);
    m_pMainMenu->adjustSize();
    // Below the button, moved back inside the screen where it would pass its edge.
    QRect placed(below, m_pMainMenu->frameGeometry().size());
    // Right and bottom are pulled in first, left and top last, so a menu larger than the screen
    // keeps its top left corner in view.
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    placed.moveLeft(std::max(placed.left(), room.left()));
    placed.moveTop(std::max(placed.top(), room.top()));
    m_pMainMenu->move(placed.topLeft());
    m_pMainMenu->show();
}

QWidget* CRibbonBar::GetApplicationMenu() const { return m_pMainMenu; }

CRibbonCategory* CRibbonBar::AddCategory(const QString& name, const CRibbonImages& small, const CRibbonImages& large)
{
    auto* category = new CRibbonCategory(name, small, large, 0, m_pStack);
    m_Categories.append(category);
    m_pStack->addWidget(category);
    // The first category becomes active at once. If it gets a maker afterwards, SetCategoryMaker
    // fills it immediately.
    if (!m_pActive)
        SetActiveCategory(category);
    UpdateTabs();
    return category;
}

CRibbonCategory* CRibbonBar::AddContextCategory(const QString& name, int contextId, const QString& contextCaption, int color,
                                                const CRibbonImages& small, const CRibbonImages& large)
{
    auto* category = new CRibbonCategory(name, small, large, contextId, m_pStack);
    m_Categories.append(category);
    m_pStack->addWidget(category);
    // Categories of one context share a record. A later one with an empty caption leaves it as it
    // is; with a caption it replaces caption and colour for all of them.
    auto it = std::find_if(m_Contexts.begin(), m_Contexts.end(), [&](const Context& c) { return c.id == contextId; });
    if (it == m_Contexts.end())
        m_Contexts.append({contextId, contextCaption, color});
    else if (!contextCaption.isEmpty())
        *it = {contextId, contextCaption, color};
    UpdateTabs();
    return category;
}

void CRibbonBar::ShowContextCategories(int contextId, bool show)
{
    // Context 0 marks the permanent tabs, which this call leaves alone. Showing a context does not
    // make it active unless no category is; hiding the active one makes UpdateTabs choose another.
    for (CRibbonCategory* c : m_Categories)
        if (c->GetContextID() == contextId && contextId != 0)
            c->m_bVisible = show;
    UpdateTabs();
}

void CRibbonBar::ShowCategory(CRibbonCategory* category, bool show)
{
    if (!category || !m_Categories.contains(category))
        return;
    category->m_bVisible = show;
    UpdateTabs();
}

void CRibbonBar::HideAllContextCategories()
{
    for (CRibbonCategory* c : m_Categories)
        if (c->GetContextID())
            c->m_bVisible = false;
    UpdateTabs();
}

// Puts off building a page until it is needed. The ids should be the ones its maker will add:
// m_Waiting leads from an id to the pages still to be made, so that FindByID knows which to make
// and the state setters know what to remember. An id left out of the list is not found before its
// page is made.
void CRibbonBar::SetCategoryMaker(CRibbonCategory* category, const QList<int>& ids, std::function<void()> make)
{
    if (!category || !m_Categories.contains(category) || !make)
        return;
    category->m_Make = std::move(make);
    category->m_WaitingIds = ids;
    for (int id : ids)
        if (id != 0 && !m_Waiting[id].contains(category))
            m_Waiting[id].append(category);
    // The active page cannot wait for its tab to be chosen, so it is made at once. Before the
    // first layout the stack may have no width, and the bar's is used.
    if (category == m_pActive) {
        category->MakeContent();
        category->RecalcLayout(m_pStack->width() > 0 ? m_pStack->width() : width());
    }
}

void CRibbonBar::MakeAllCategories()
{
    for (CRibbonCategory* c : m_Categories)
        c->MakeContent();
}

void CRibbonBar::MakeCategoriesHolding(int id) const
{
    const auto it = m_Waiting.constFind(id);
    if (it == m_Waiting.constEnd())
        return;
    // A copy: each making changes the table.
    const QList<CRibbonCategory*> waiting = *it;
    for (CRibbonCategory* c : waiting)
        c->MakeContent();
}

void CRibbonBar::OnCategoryMade(CRibbonCategory* category)
{
    const QList<int> ids = std::exchange(category->m_WaitingIds, {});
    for (int id : ids) {
        auto it = m_Waiting.find(id);
        if (it == m_Waiting.end())
            continue;
        it->removeAll(category);
        // An id may be held by several waiting categories, and its remembered state is kept until
        // the last of them is made. If id 5 waits in two, the first making applies the state and
        // the second applies and forgets it.
        const bool stillWaiting = !it->isEmpty();
        if (!stillWaiting)
            m_Waiting.erase(it);
        // Applied to every holder of the id, as the state was when it was set.
        const auto enabled = m_PendingEnabled.constFind(id);
        if (enabled != m_PendingEnabled.constEnd())
            SetElementEnabled(id, *enabled);
        const auto checked = m_PendingChecked.constFind(id);
        if (checked != m_PendingChecked.constEnd())
            SetElementChecked(id, *checked);
        if (!stillWaiting) {
            m_PendingEnabled.remove(id);
            m_PendingChecked.remove(id);
        }
    }
}

// A null category or a hidden tab is refused. The content is made before the page is shown and
// measured, as RecalcLayout can only work on panels that exist.
void CRibbonBar::SetActiveCategory(CRibbonCategory* category)
{
    if (!category || !category->IsVisibleTab())
        return;
    category->MakeContent();
    m_pActive = category;
    // The bar is as high as the shown category: a taller one shown before leaves no gap (a
    // stack takes the largest of its pages unless they are ignored).
    for (int i = 0; i < m_pStack->count(); ++i) {
        QWidget* page = m_pStack->widget(i);
        const QSizePolicy::Policy policy = page == category ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        page->setSizePolicy(policy, policy);
    }
    m_pStack->setCurrentWidget(category);
    m_pStack->setVisible(!m_bMinimized);
    category->RecalcLayout(m_pStack->width() > 0 ? m_pStack->width() : width());
    m_pTabRow->update();
}

QString CRibbonBar::GetContextCaption(int contextId) const
{
    for (const Context& c : m_Contexts)
        if (c.id == contextId)
            return c.caption;
    return QString();
}

int CRibbonBar::GetContextColor(int contextId) const
{
    for (const Context& c : m_Contexts)
        if (c.id == contextId)
            return c.color;
    return RibbonColorNone;
}

// Permanent tabs come first in the order they were added, then the contexts in the order they were
// first added, each with its tabs together; the tab row depends on this grouping for its captions.
QList<CRibbonCategory*> CRibbonBar::GetVisibleTabs() const
{
    QList<CRibbonCategory*> tabs;
    for (CRibbonCategory* c : m_Categories)
        if (!c->GetContextID() && c->IsVisibleTab())
            tabs.append(c);
    for (const Context& context : m_Contexts)
        for (CRibbonCategory* c : m_Categories)
            if (c->GetContextID() == context.id && c->IsVisibleTab())
                tabs.append(c);
    return tabs;
}

QRect CRibbonBar::GetTabRect(CRibbonCategory* category) const
{
    for (const auto& [c, rect] : m_pTabRow->Tabs())
        if (c == category)
            return rect.translated(m_pTabRow->mapTo(this, QPoint(0, 0)));
    return QRect();
}

void CRibbonBar::UpdateTabs()
{
    if (m_pActive && !m_pActive->IsVisibleTab()) {
        // Cleared first, so that m_pActive stays null if no tab is left to choose.
        m_pActive = nullptr;
        const auto tabs = GetVisibleTabs();
        if (!tabs.isEmpty())
            SetActiveCategory(tabs.first());
        else
            m_pStack->hide();
    } else if (!m_pActive) {
        const auto tabs = GetVisibleTabs();
        if (!tabs.isEmpty())
            SetActiveCategory(tabs.first());
    }
    m_pTabRow->update();
}

// The buttons copy the elements' icon, tip and state as they are now; later enabled states reach
// them by the id they are marked with. An id without element is kept in m_QatIds but gets no
// button. Looking the elements up makes the waiting categories that hold them.
void CRibbonBar::SetQuickAccessCommands(const QList<int>& ids)
{
    qDeleteAll(m_QatButtons);
    m_QatButtons.clear();
    m_QatIds = ids;
    for (int id : ids) {
        CRibbonBaseElement* element = FindByID(id);
        if (!element)
            continue;
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setIcon(element->GetSmallIcon());
        b->setIconSize(QSize(16, 16));
        b->setToolTip(element->GetWidget()->toolTip());
        b->setEnabled(element->IsEnabled());
        b->setProperty(kIdProperty, id);
        NoteRibbonIdsChanged();
        // The element is looked up at the click, so no pointer to it is kept and OnCommand can
        // test its current state.
        connect(b, &QToolButton::clicked, this, [this, id] { OnCommand(FindByID(id), id); });
        m_pQatLayout->insertWidget(m_pQatLayout->count() - 1, b);
        m_QatButtons.append(b);
    }
}

void CRibbonBar::AddToTabs(CRibbonButton* button)
{
    NoteRibbonIdsChanged();
    button->setParent(this);
    button->SetForceSmall(true);
    m_pTabsRightLayout->addWidget(button);
    m_TabElements.append(button);
}

const QList<CRibbonBar::SIdHolder>& CRibbonBar::HoldersOf(int id) const
{
    // Remade only when the generation has moved or no index exists yet, so a run of state changes
    // costs one walk. The reference returned is good until the next remaking, hence the copies the
    // state setters take.
    if (m_iIdGeneration != g_RibbonIdGeneration || !m_bIdIndexMade) {
        // One walk over the bar, in the order FindByID answers: elements by their id, other
        // widgets and actions by the id they are marked with.
        m_IdIndex.clear();
        for (QWidget* w : findChildren<QWidget*>()) {
            if (auto* e = dynamic_cast<CRibbonBaseElement*>(w))
                m_IdIndex[e->GetID()].append({w, e});
            else if (const int marked = w->property(kIdProperty).toInt())
                m_IdIndex[marked].append({w, nullptr});
        }
        for (QAction* a : findChildren<QAction*>())
            if (const int marked = ActionID(a))
                m_IdIndex[marked].append({a, nullptr});
        m_iIdGeneration = g_RibbonIdGeneration;
        m_bIdIndexMade = true;
    }
    static const QList<SIdHolder> none;
    const auto it = m_IdIndex.constFind(id);
    return it == m_IdIndex.constEnd() ? none : *it;
}

CRibbonBaseElement* CRibbonBar::FindByID(int id) const
{
    // Labels, separators and button groups all carry id 0, which therefore names no single
    // element.
    if (id == 0)
        return nullptr;
    MakeCategoriesHolding(id);
    // Buttons marked with an id that are no elements themselves, such as those of the quick access
    // row, are passed over.
    for (const SIdHolder& h : HoldersOf(id))
        if (h.object && h.element)
            return h.element;
    return nullptr;
}

void CRibbonBar::SetElementEnabled(int id, bool enabled)
{
    if (id == 0)
        return;
    // Waiting categories are not made for this; the state is remembered and OnCategoryMade applies
    // it. Holders that exist already get it now.
    if (m_Waiting.contains(id))
        m_PendingEnabled.insert(id, enabled);
    // A shared copy: what a state change sets off may add elements and make the index anew.
    const QList<SIdHolder> holders = HoldersOf(id);
    for (const SIdHolder& h : holders) {
        if (!h.object)
            continue;
        if (h.element)
            h.element->SetEnabled(enabled);
        else if (auto* a = qobject_cast<QAction*>(h.object))
            a->setEnabled(enabled);
        else if (auto* w = qobject_cast<QWidget*>(h.object))
            w->setEnabled(enabled);
    }
}

void CRibbonBar::SetElementChecked(int id, bool checked)
{
    if (id == 0)
        return;
    if (m_Waiting.contains(id))
        m_PendingChecked.insert(id, checked);
    const QList<SIdHolder> holders = HoldersOf(id);
    for (const SIdHolder& h : holders) {
        if (!h.object)
            continue;
        if (h.element) {
            h.element->SetChecked(checked);
        } else if (auto* a = qobject_cast<QAction*>(h.object)) {
            // A menu action has to be checkable before setChecked takes effect. The call emits
            // toggled but not triggered, so no command goes out. Plain marked widgets are left as
            // they are.
            a->setCheckable(true);
            a->setChecked(checked);
        }
    }
}

void CRibbonBar::SetMinimized(bool minimized)
{
    m_bMinimized = minimized;
    // Restoring the bar shows the stack only if there is an active page to fill it.
    m_pStack->setVisible(!minimized && m_pActive);
    m_pTabRow->update();
}

QWidget* CRibbonBar::GetTabRow() const { return m_pTabRow; }

// The gate through which the ribbon's commands pass. Senders without an element, such as menu
// entries and launch buttons, skip the enabled test here; theirs is made by the sender or by Qt,
// which gives a disabled button no clicks.
void CRibbonBar::OnCommand(CRibbonBaseElement* element, int id)
{
    if (id == 0 || (element && !element->IsEnabled()))
        return;
    emit Command(id);
}

// True would keep the event from the tab row; here each one passes.
bool CRibbonBar::PreTranslateMessage(QObject*, QEvent*) { return false; }

bool CRibbonBar::OnShowRibbonContextMenu(const QPoint& globalPos)
{
    if (m_strMinimizeText.isEmpty())
        return false;
    auto* menu = new QMenu(this);
    // The popup call returns at once, so the menu has to outlive this method; it deletes itself
    // when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* minimise = menu->addAction(m_strMinimizeText);
    minimise->setCheckable(true);
    minimise->setChecked(m_bMinimized);
    // Connected after the check mark is set, so that setting it does not call SetMinimized.
    connect(minimise, &QAction::toggled, this, &CRibbonBar::SetMinimized);
    menu->popup(globalPos);
    return true;
}

bool CRibbonBar::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pTabRow && PreTranslateMessage(watched, e))
        return true;
    return QWidget::eventFilter(watched, e);
}

void CRibbonBar::contextMenuEvent(QContextMenuEvent* e)
{
    if (!OnShowRibbonContextMenu(e->globalPos()))
        e->accept();
}

void CRibbonBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // While the page is hidden the stack passes no new size on to it, so the active category is
    // fitted from here as well.
    if (m_pActive)
        m_pActive->RecalcLayout(width());
}
