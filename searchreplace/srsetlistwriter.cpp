/*
 * Fills a two-column list with blocks of product rows, article numbers on the left and
 * descriptions on the right, coloured by state. Both columns count their rows from the block's
 * first row, and EndBlock adds a separator and prepares the next block. WriteProductArticleRows
 * and WriteSetRows leave a block open, which WriteValveRows continues and closes, so it has to
 * follow one of them. The other product writers open and close their own blocks. The colours and
 * the set's greyed state are shared members that later writes use until they are set again.
 */
#include "searchreplace/srsetlistwriter.h"

#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/localartnum.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/extlistctrl.h"
#include "ui/syscolors.h"

#include <algorithm>

namespace {

constexpr quint32 kBlack = 0x000000;
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kWhite = 0xFFFFFF;
// Applied and greyed: RGB(196, 158, 154).
constexpr quint32 kAppliedGreyed = 0x9A9EC4;

// Packs the colour with red in the lowest byte: red 10, green 20, blue 30 gives 0x1E140A.
quint32 ColorRef(int sysIndex)
{
    const QColor c = GetSysColor(sysIndex);
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QString Label(int textId, const QString& value) { return SRText(textId) + QStringLiteral(" : ") + value; }

} // namespace

CSRSetListWriter::CSRSetListWriter(CExtListCtrl* list, bool applied) : m_pList(list), m_bApplied(applied) {}

bool CSRSetListWriter::IsGreyed(const CData* product)
{
    return !product || !product->IsAvailable(0) || product->IsDeleted();
}

// Builds the lines from the maker's number and, if used, the local one. With splitting, "A&B"
// gives "A" and "B"; a local number "77" with prefix "P" then adds "P77", or stands alone when the
// maker's numbers are hidden.
QStringList CSRSetListWriter::ArticleLines(const QString& number, bool splitParts)
{
    QStringList out;
    const QStringList parts = splitParts ? number.split(u'&') : QStringList(number);
    if (!AppServices().IsLocalArtNumUsed()) {
        out = parts;
    } else {
        const QString local = GetLocArtNumTab().GetLocalArtNum(number).trimmed();
        const QString shown = ((QORApp ? QORApp->GetLocPrefix() : QString()) + local).trimmed();
        const bool hideMaker = QORApp && QORApp->IsHideKelArt();
        // Tests the local number without its prefix, so a product that has none still shows the
        // maker's number even when those are hidden.
        if (hideMaker && !local.isEmpty())
            out << shown;
        else {
            out = parts;
            if (!local.isEmpty())
                out << shown;
        }
    }
    // An empty number or an empty part, as in "A&", takes up no row.
    out.removeAll(QString());
    return out;
}

void CSRSetListWriter::StartBlock()
{
    m_iBlockFirstRow = m_pList->topLevelItemCount();
    m_iNextRowCol0 = m_iNextRowCol1 = 0;
}

// Cell has already added rows for the longer column, so the separator lands below both. With three
// article lines and five description lines it is the block's sixth row, and the next block starts
// at the seventh.
void CSRSetListWriter::EndBlock()
{
    const int rows = std::max(m_iNextRowCol0, m_iNextRowCol1);
    m_iNextRowCol0 = m_iNextRowCol1 = rows;
    // The separator row, also coloured: an applied block stands on the button face as a whole.
    const int row = m_pList->AddItemText(QString(), 0);
    for (int column = 0; column < 2; ++column)
        m_pList->SetItemBackground(row, column, m_crBack);
    m_iBlockFirstRow = m_pList->topLevelItemCount();
    m_iNextRowCol0 = m_iNextRowCol1 = 0;
}

// Sets the colours for the cells that follow, so it must run before them. Unapplied rows stand on
// white in black or red; applied rows share one background, and only the text colour tells greyed
// ones apart.
void CSRSetListWriter::SetColours(bool greyed, bool valveArticleRows)
{
    if (!m_bApplied) {
        m_crText = greyed ? kRed : kBlack;
        m_crBack = kWhite;
        return;
    }
    m_crText = greyed ? kAppliedGreyed : ColorRef(COLOR_GRAYTEXT);
    // The valve's article rows on the button face too, like every other block of this window.
    (void)valveArticleRows;
    m_crBack = ColorRef(COLOR_BTNFACE);
}

void CSRSetListWriter::Cell(int row, int column, const QString& text, bool bold)
{
    // Whichever column gets there first creates the row; the other column then finds it and writes
    // beside it.
    while (m_pList->topLevelItemCount() <= row)
        m_pList->AddItemText(QString(), 0);
    m_pList->SetCell(text, row, column, m_crText, m_crText, m_crBack);
    m_pList->SetItemBold(row, column, bold);
    m_pList->SetItemBackground(row, column, m_crBack);
    // The other column of a new row takes the block's background as well.
    const int other = 1 - column;
    // A negative value is taken as no background set yet, so a colour already given to the other
    // cell is kept.
    if (m_pList->GetCellBackground(row, other) < 0)
        m_pList->SetItemBackground(row, other, m_crBack);
}

void CSRSetListWriter::Col0(const QString& text, bool bold) { Cell(m_iBlockFirstRow + m_iNextRowCol0++, 0, text, bold); }

void CSRSetListWriter::Col1(const QString& text, bool bold) { Cell(m_iBlockFirstRow + m_iNextRowCol1++, 1, text, bold); }

void CSRSetListWriter::Labelled(int textId, const QString& value) { Col1(Label(textId, value)); }

void CSRSetListWriter::WriteArticleColumn(const QString& number, bool splitParts, bool greyed, const CData* product,
                                          bool inSet)
{
    // Returns before the state line, so a greyed member of a set shows its state by colour alone.
    if (inSet) {
        Col0(QStringLiteral("-"), true);
        return;
    }
    const QStringList lines = ArticleLines(number, splitParts);
    for (qsizetype i = 0; i < lines.size(); ++i)
        Col0(lines[i], i == 0);
    // Deleted takes precedence: a product both deleted and unavailable gets text 21701.
    if (greyed)
        Col0(SRText(product && product->IsDeleted() ? 21701 : 21702), true);
}

void CSRSetListWriter::WriteProductArticleRows(const CDB_Product* valve)
{
    if (!valve)
        return;
    const bool greyed = IsGreyed(valve);
    SetColours(greyed, true);
    WriteArticleColumn(valve->GetArtNum(), true, greyed, valve, false);
}

void CSRSetListWriter::WriteSetRows(const CDB_Set* set)
{
    if (!set)
        return;
    // Kept after this call, because accessories, adapters and actuators written as inside the set
    // take over its greyed state.
    m_bSetGreyed = IsGreyed(set);
    SetColours(m_bSetGreyed, true);
    WriteArticleColumn(set->GetReference(), false, m_bSetGreyed, set, false);
    Col1(set->GetNameCopy());
    Col1(SRText(23814));
    EndBlock();
    // The valve description that follows stands beside the "-".
    Col0(QStringLiteral("-"), false);
}

// Calls neither StartBlock nor SetColours: the description starts beside the article lines or the
// "-" already written and keeps their colours.
void CSRSetListWriter::WriteValveRows(const CDB_ControlValve* valve)
{
    if (!valve)
        return;
    Col1(valve->GetName());
    const CUnitDatabase* units = GetUnitDB();
    // Without a unit database the label is the same as for unit index 0.
    const bool kv = !units || units->GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0;
    Labelled(kv ? 23815 : 23784, FormatPhysValue(PHYS_VALVCOEFF, valve->GetKvs(), false));
    if (valve->GetRangeability() > 0)
        Labelled(23817, valve->GetRangeabilityStr());
    // The stored rate is scaled by 100 for display, so 0.0002 is passed on as 0.02; zero leaves
    // the line out.
    if (valve->GetLeakageRate() > 0)
        Labelled(23818, FormatPhysValue(PHYS_VALVCOEFF, valve->GetLeakageRate() * 100, false) + u' ' + SRText(23819));
    Labelled(23820, valve->GetBodyMaterial());
    QString connection = valve->GetConnect();
    if (valve->GetConnTabID() == QLatin1String("COMPONENT_TAB"))
        connection += QStringLiteral(" -> ") + valve->GetSize();
    Labelled(23821, connection);
    Labelled(23822, valve->GetVersion());
    Labelled(23823, valve->GetPN());
    EndBlock();
}

void CSRSetListWriter::WriteAccessoryRows(const CDB_Product* accessory, bool inSet, bool byPair)
{
    if (!accessory)
        return;
    StartBlock();
    const bool greyed = IsGreyed(accessory) || (inSet && m_bSetGreyed);
    SetColours(greyed);
    const auto* a = dynamic_cast<const CDB_Accessory*>(accessory);
    WriteArticleColumn(accessory->GetArtNum(), false, greyed, accessory, inSet);
    // An accessory used in pairs reads "2x " before its name. A product that is not a
    // CDB_Accessory, which an adapter may be, uses its general name and gets no description line.
    Col1((byPair ? QStringLiteral("2x ") : QString()) + (a ? a->GetName() : accessory->GetName()));
    if (a && !a->GetDescription().isEmpty())
        Col1(a->GetDescription());
    EndBlock();
}

void CSRSetListWriter::WriteAdapterRows(const CDB_Product* adapter, bool inSet) { WriteAccessoryRows(adapter, inSet, false); }

void CSRSetListWriter::WriteActuatorRows(const CDB_Actuator* actuator, const CDB_ControlValve* valve, bool inSet)
{
    if (!actuator)
        return;
    StartBlock();
    const bool greyed = IsGreyed(actuator) || (inSet && m_bSetGreyed);
    SetColours(greyed);
    WriteArticleColumn(actuator->GetReference(), false, greyed, actuator, inSet);
    Col1(actuator->GetName());
    if (!actuator->GetDescription().isEmpty())
        Col1(actuator->GetDescription());
    // The close-off pressure depends on both products: the valve's characteristic is evaluated at
    // the actuator's maximum force or torque. Without a valve, a characteristic or a positive
    // result the line is left out.
    if (const CDB_CloseOffChar* closeOff = valve ? valve->GetCloseOffChar() : nullptr) {
        const double dp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
        if (dp > 0)
            Labelled(23824, FormatPhysValue(PHYS_DIFFPRESS, dp, true));
    }
    if (const auto* e = dynamic_cast<const CDB_ElectroActuator*>(actuator)) {
        Labelled(23825, e->GetActuatingTimesStr(valve ? valve->GetStroke() : 0, true));
        QString ip = e->GetIPxxAuto();
        // A second protection class follows in brackets, such as "IP54(IP42)".
        if (!e->GetSecondIPxx().isEmpty())
            ip += u'(' + e->GetSecondIPxx() + u')';
        Labelled(23826, ip);
        Labelled(23827, e->GetPowerSupplyStr());
        Labelled(23828, e->GetSignalsStr(true));
        const QString output = e->GetSignalsStr(false);
        // The output signal and fail-safe lines stay in the list with a dash when they have no
        // value.
        Col1(output.isEmpty() ? SRText(23829) + QStringLiteral(" :    -") : Label(23829, output));
        const QString failSafe = CDB_ElectroActuator::GetFailSafeStr(e->GetFailSafe(), false);
        Col1(failSafe.isEmpty() ? SRText(23830) + QStringLiteral(" :    -") : Label(23830, failSafe));
    }
    EndBlock();
}

void CSRSetListWriter::WriteSetAccessoryRows(const CDB_Set* set, std::vector<CDB_Product*>& shown)
{
    auto* table = set ? dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP) : nullptr;
    if (!table)
        return;
    std::vector<CData*> builtIn;
    table->GetBuiltIn(builtIn);
    // Null entries go first, so a table holding nothing else returns before the empty row is
    // added.
    builtIn.erase(std::remove(builtIn.begin(), builtIn.end(), nullptr), builtIn.end());
    if (builtIn.empty())
        return;
    m_pList->AddItemText(QString(), 0);
    for (CData* p : builtIn) {
        auto* product = dynamic_cast<CDB_Product*>(p);
        if (!product)
            continue;
        // Written as inside the set, so WriteSetRows has to run first for the greyed state to
        // belong to this set.
        WriteAccessoryRows(product, true, table->IsByPair(product->GetIDPtr()));
        shown.push_back(product);
    }
}

void CSRSetListWriter::WriteQuantityRows(int quantity)
{
    StartBlock();
    // A quantity has no product state, so the colours are set directly and red never occurs.
    m_crText = m_bApplied ? ColorRef(COLOR_GRAYTEXT) : kBlack;
    m_crBack = m_bApplied ? ColorRef(COLOR_BTNFACE) : kWhite;
    Col0(SRText(26650), true);
    Col1(QString::number(quantity));
    EndBlock();
}
