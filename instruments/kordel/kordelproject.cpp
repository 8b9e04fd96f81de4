#include "instruments/kordel/kordelproject.h"

#include "catalogue/multistring.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/picturelib.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"

#include <QEvent>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

QString KordelProjectName(const CKelDatastruct* project)
{
    const auto* ref = project ? dynamic_cast<const CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    return ref ? ref->GetString(0) : QString();
}

QList<CHydroModBase*> KordelModulesOf(CTable* table)
{
    QList<CHydroModBase*> modules;
    if (!table)
        return modules;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        if (auto* hm = dynamic_cast<CHydroModBase*>(p.MP))
            modules << hm;
    }
    return modules;
}

double KordelToBase(int quantity, int index, double value, double fallbackFactor)
{
    const CUnitDatabase* units = GetUnitDB();
    if (!units || units->GetUnitCount(quantity) <= index)
        return value * fallbackFactor;
    const UnitDesc& unit = units->GetUnit(quantity, index);
    return (value + unit.GetOffset()) * unit.GetFactor();
}

bool ReadKordelNumber(const QString& text, double& value)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    double v = 0;
    if (t.isEmpty() || !ReadWholeDouble(t, v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadKordelInt(const QString& text, int& value)
{
    int v = 0;
    const QString t = text.trimmed();
    if (t.isEmpty() || !ReadWholeInt(t, v))
        return false;
    value = v;
    return true;
}

QString KordelTrimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

namespace {
// Draws the item views' check indicators from a strip of state images.
class CStatePictureStyle : public QProxyStyle {
public:
    explicit CStatePictureStyle(const QPixmap& strip) : m_Strip(strip) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element != PE_IndicatorItemViewItemCheck) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const int side = m_Strip.height();
        const int index = option->state & State_On ? 2 : 1;
        const QRect source(index * side, 0, side, side);
        QRect target(0, 0, side, side);
        target.moveCenter(option->rect.center());
        painter->drawPixmap(target, m_Strip, source);
    }

private:
    QPixmap m_Strip;
};
} // namespace

void UseKordelStatePicture(QTreeWidget* list, int picture)
{
    const QPixmap strip = ProgramPicture(picture);
    if (!list || strip.isNull() || strip.width() < 3 * strip.height())
        return;
    auto* style = new CStatePictureStyle(strip);
    style->setParent(list);
    list->setStyle(style);
}

CKordelColumnFitter::CKordelColumnFitter(QTreeWidget* list, QList<int> percents)
    : QObject(list), m_pList(list), m_Percents(std::move(percents))
{
    // The fitter gives every pixel of the width away itself; a stretched last column could be
    // squeezed below its text when the others need more than the width.
    m_pList->header()->setStretchLastSection(false);
    m_pList->viewport()->installEventFilter(this);
}

int CKordelColumnFitter::NeededWidth(int column) const
{
    const QStyle* style = m_pList->style();
    const QFontMetrics fm(m_pList->font());
    // The item view's room around a text and a check box, as the style lays an item out.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pList) + 1);
    const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_pList) + margin;
    const QString title = m_pList->headerItem()->text(column);
    int need = fm.horizontalAdvance(title) + 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_pList->header());
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const bool checkable = column == 0 && item->data(0, Qt::CheckStateRole).isValid();
        need = std::max(need, fm.horizontalAdvance(item->text(column)) + margin + (checkable ? box : 0));
    }
    // The header's and the items' own measures round fractional advances up: never narrower.
    const auto* view = static_cast<const QAbstractItemView*>(m_pList);
    return std::max({need, m_pList->header()->sectionSizeHint(column), view->sizeHintForColumn(column)});
}

void CKordelColumnFitter::Fit()
{
    const int n = std::min(int(m_Percents.size()), m_pList->columnCount());
    QList<int> need(n), width(n, 0);
    QList<bool> atNeed(n, false);
    for (int i = 0; i < n; ++i)
        need[i] = NeededWidth(i);
    // Columns whose share is narrower than their texts take what the texts need; the others share
    // the rest by their proportions. Each round fixes one more column at least, or ends.
    const int room = m_pList->viewport()->width();
    for (bool again = true; again;) {
        again = false;
        int left = room, shares = 0;
        for (int i = 0; i < n; ++i)
            atNeed[i] ? left -= need[i] : shares += m_Percents[i];
        int given = 0, last = -1;
        for (int i = 0; i < n; ++i) {
            if (atNeed[i])
                continue;
            width[i] = shares > 0 ? std::max(left, 0) * m_Percents[i] / shares : 0;
            given += width[i];
            last = i;
            if (width[i] < need[i])
                atNeed[i] = again = true;
        }
        if (!again && last >= 0)
            width[last] += std::max(left, 0) - given; // the rounding's pixels
    }
    for (int i = 0; i < n; ++i)
        m_pList->setColumnWidth(i, atNeed[i] ? need[i] : width[i]);
}

void CKordelColumnFitter::WidenWindowToFit()
{
    // Measured once the list is shown: a panel filled before it is shown has not laid out its
    // list yet.
    QMetaObject::invokeMethod(this, &CKordelColumnFitter::WidenShownWindow, Qt::QueuedConnection);
}

void CKordelColumnFitter::WidenShownWindow()
{
    if (!m_pList->isVisible())
        return;
    int need = 0;
    for (int i = 0; i < std::min(int(m_Percents.size()), m_pList->columnCount()); ++i)
        need += NeededWidth(i);
    const int shortfall = need - m_pList->viewport()->width();
    QWidget* window = m_pList->window();
    if (shortfall <= 0 || window == m_pList)
        return;
    const QScreen* screen = window->screen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const int width = work.isValid() ? std::min(window->width() + shortfall, work.width()) : window->width() + shortfall;
    window->resize(width, window->height());
    // Kept on the screen: moved left by what the wider window would hang over its right edge.
    const int over = work.isValid() ? window->frameGeometry().right() - work.right() : 0;
    if (over > 0)
        window->move(std::max(work.left(), window->x() - over), window->y());
}

bool CKordelColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    // Only the viewport is watched; the list is not asked while it is being destroyed. A change
    // of height alone (a sideways scroll bar coming or going after the user dragged a column)
    // keeps the user's widths.
    if (event->type() == QEvent::Resize && watched == m_pList->viewport()) {
        const auto* resize = static_cast<const QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            Fit();
    }
    return QObject::eventFilter(watched, event);
}
