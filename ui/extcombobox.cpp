#include "ui/extcombobox.h"

#include "core/appservices.h"
#include "core/sortedlist.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "ui/listfill.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {
// The image indexes of an extended item, beside its text, icon and object pointer.
constexpr int kComboImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

const CData* ObjectOf(const QComboBox* combo, int index)
{
    return static_cast<const CData*>(GetItemData(combo, index));
}
} // namespace

IDPTR CExtComboBoxDBTools::GetCBCurSelIDPtr() const
{
    const CData* object = m_pCombo ? ObjectOf(m_pCombo, m_pCombo->currentIndex()) : nullptr;
    return object ? object->GetIDPtr() : _NULL_IDPTR;
}

int CExtComboBoxDBTools::FindItemByID(const QString& ID) const
{
    if (!m_pCombo || ID.isEmpty() || ID.size() > kMaxIDLength)
        return -1;
    for (int i = 0; i < m_pCombo->count(); ++i) {
        const CData* object = ObjectOf(m_pCombo, i);
        if (object && object->GetID() == ID)
            return i;
    }
    return -1;
}

int CExtComboBoxDBTools::FindItemByData(const void* data) const
{
    if (!m_pCombo)
        return -1;
    for (int i = 0; i < m_pCombo->count(); ++i)
        if (GetItemData(m_pCombo, i) == data)
            return i;
    return -1;
}

void CExtComboBoxDBTools::FillInCombo(const CSortedList& list, const QString& selectID, int allTextId)
{
    if (!m_pCombo)
        return;
    m_pCombo->clear();
    FillComboBox(list, m_pCombo);
    if (allTextId != 0 && m_pCombo->count() >= 2)
        m_pCombo->insertItem(0, AppServices().LoadLocalizedString(allTextId), QVariant::fromValue<void*>(nullptr));
    const int found = FindItemByID(selectID);
    m_pCombo->setCurrentIndex(found >= 0 ? found : 0);
    m_pCombo->setEnabled(m_pCombo->count() > 1);
}

int CExtComboBoxDBTools::DropDownWidth() const
{
    if (!m_pCombo)
        return 0;
    // Each item's text width plus one average character (and its picture), the widest of them,
    // then the list's frame on both sides and a vertical scroll bar.
    const QFontMetrics fm(m_pCombo->font());
    int widest = 0;
    for (int i = 0; i < m_pCombo->count(); ++i) {
        int w = fm.horizontalAdvance(m_pCombo->itemText(i)) + fm.averageCharWidth();
        if (!m_pCombo->itemIcon(i).isNull())
            w += m_pCombo->iconSize().width() + 4;
        widest = std::max(widest, w);
    }
    const QStyle* style = m_pCombo->style();
    return widest + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_pCombo) +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pCombo);
}

void CExtComboBoxDBTools::FitDropDownWidth()
{
    if (m_pCombo)
        m_pCombo->view()->setMinimumWidth(DropDownWidth());
}

namespace {
// The combo's size for a text field of the width, as its style draws it.
QSize ComboSizeFor(const QComboBox* combo, int textWidth, int height)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, height), combo);
}

int PictureWidth(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i)
        if (!combo->itemIcon(i).isNull())
            return combo->iconSize().width() + 4;
    return 0;
}
} // namespace

QSize CExtComboBoxDBTools::LongestItemSize(const QSize& base) const
{
    if (!m_pCombo || m_pCombo->count() == 0)
        return base;
    const QFontMetrics fm(m_pCombo->font());
    int widest = 0;
    for (int i = 0; i < m_pCombo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(m_pCombo->itemText(i)));
    const QSize size = ComboSizeFor(m_pCombo, widest + PictureWidth(m_pCombo), base.height());
    return QSize(size.width(), base.height());
}

QSize CExtComboBoxDBTools::NarrowMinimumSize(const QSize& full) const
{
    if (!m_pCombo)
        return full;
    const int text = m_pCombo->fontMetrics().averageCharWidth() * kNarrowChars + PictureWidth(m_pCombo);
    return QSize(std::min(full.width(), ComboSizeFor(m_pCombo, text, full.height()).width()), full.height());
}

void CExtComboBoxDBTools::FollowItemsForHint()
{
    QComboBox* combo = m_pCombo;
    const auto changed = [combo] { combo->updateGeometry(); };
    QAbstractItemModel* model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, changed);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, changed);
}

CExtComboBox::CExtComboBox(QWidget* parent) : QComboBox(parent), CExtComboBoxDBTools(this)
{
    FollowItemsForHint();
}

CExtComboBox::~CExtComboBox() = default;

void CExtComboBox::showPopup()
{
    FitDropDownWidth();
    QComboBox::showPopup();
}

void CExtComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        SendNotifyToParent(this, NM_ENTERKEY);
    QComboBox::keyPressEvent(e);
}

CExtComboBoxEx::CExtComboBoxEx(QWidget* parent) : QComboBox(parent), CExtComboBoxDBTools(this)
{
    FollowItemsForHint();
}

CExtComboBoxEx::~CExtComboBoxEx() = default;

void CExtComboBoxEx::SetImageList(const QList<QPixmap>* list, bool forEnabledState)
{
    (forEnabledState ? m_pEnabledImages : m_pDisabledImages) = list;
    if (list && forEnabledState == m_bEnabled)
        ApplyImages(*list);
}

bool CExtComboBoxEx::Enable(bool enable)
{
    const bool wasDisabled = !isEnabled();
    setEnabled(enable);
    m_bEnabled = enable;
    if (const QList<QPixmap>* list = enable ? m_pEnabledImages : m_pDisabledImages)
        ApplyImages(*list);
    return wasDisabled;
}

void CExtComboBoxEx::InsertItem(int index, const QString& text, int image, int selectedImage, CData* data)
{
    insertItem(index, text, QVariant::fromValue<void*>(data));
    const int at = std::clamp(index, 0, count() - 1);
    setItemData(at, image, kComboImageRole);
    setItemData(at, selectedImage, kSelectedImageRole);
    if (const QList<QPixmap>* list = m_bEnabled ? m_pEnabledImages : m_pDisabledImages)
        ApplyImages(*list);
}

void CExtComboBoxEx::ApplyImages(const QList<QPixmap>& images)
{
    const auto image = [&images](const QVariant& v) {
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok && i >= 0 && i < images.size() ? images[i] : QPixmap();
    };
    if (!images.isEmpty())
        setIconSize(images.first().size());
    for (int i = 0; i < count(); ++i) {
        const QPixmap normal = image(itemData(i, kComboImageRole));
        const QPixmap selected = image(itemData(i, kSelectedImageRole));
        QIcon icon;
        if (!normal.isNull()) {
            // The list of the state is shown as it is, not greyed again when disabled.
            icon.addPixmap(normal, QIcon::Normal);
            icon.addPixmap(normal, QIcon::Disabled);
        }
        if (!selected.isNull())
            icon.addPixmap(selected, QIcon::Selected);
        setItemIcon(i, icon);
    }
}

void CExtComboBoxEx::showPopup()
{
    FitDropDownWidth();
    QComboBox::showPopup();
}

void CExtComboBoxEx::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    // FillInCombo enables and disables the combo directly: the images follow the state.
    if (e->type() == QEvent::EnabledChange && isEnabled() != m_bEnabled) {
        m_bEnabled = isEnabled();
        if (const QList<QPixmap>* list = m_bEnabled ? m_pEnabledImages : m_pDisabledImages)
            ApplyImages(*list);
    }
}
