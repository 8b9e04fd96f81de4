/*
 * Small helpers that turn what the project and the instrument deliver into values the panels can
 * use: a name, a list of modules, numbers read from text or converted to base units. The two
 * parsers work on a local copy and write their output argument only on success, so a caller's
 * preset value survives bad input. UseKordelStatePicture works through a proxy style that draws
 * one primitive itself and passes the others on.
 */
#include "wizards/kordel/kordelproject.h"

#include "catalogue/multistring.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/picturelib.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTreeWidget>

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
        // The cast gives null for an entry of another type, so such entries are skipped and the
        // list holds no null.
        if (auto* hm = dynamic_cast<CHydroModBase*>(p.MP))
            modules << hm;
    }
    return modules;
}

double KordelToBase(int quantity, int index, double value, double fallbackFactor)
{
    const CUnitDatabase* units = GetUnitDB();
    // An index equal to the count is already outside: index 2 with 2 units takes the fallback,
    // which has no offset.
    if (!units || units->GetUnitCount(quantity) <= index)
        return value * fallbackFactor;
    const UnitDesc& unit = units->GetUnit(quantity, index);
    // The offset is in the source unit and comes before the factor: value 10, offset 2 and factor
    // 3 give 36.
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
        // Image 0 is never drawn. With a 16-pixel strip a ticked box is cut from x = 32 and every
        // other state from x = 16.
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
    // setStyle does not take ownership, so the list is made the parent and frees the style.
    style->setParent(list);
    list->setStyle(style);
}
