/*
 * Writes valves, actuators, accessories and catalogue sets as rows of a two-column list, article
 * numbers and state on the left, description on the right. Rows form blocks: StartBlock takes the
 * end of the list as origin, Col0 and Col1 count down from it separately, and EndBlock levels both
 * and adds an empty row. Text and background colours are writer state, set before the cells that
 * use them. WriteSetRows and WriteProductArticleRows leave their block open for WriteValveRows,
 * which must follow them. WriteSetRows also notes whether the set is greyed, and later rows
 * written as part of the set take that over.
 */
#include "searchreplace/srreplacelists.h"

#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/bodylines.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/localartnum.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "ui/extlistctrl.h"
#include "ui/syscolors.h"

#include <QHeaderView>

#include <algorithm>

namespace {

constexpr int kIdsSetRemoved = 23814;
constexpr int kIdsSetAdded = 23792;
constexpr int kIdsKvs = 23815;
constexpr int kIdsCv = 23784;
constexpr int kIdsRangeability = 23817;
constexpr int kIdsLeakage = 23818;
constexpr int kIdsPercentOfKvs = 23819;
constexpr int kIdsBodyMaterial = 23820;
constexpr int kIdsConnection = 23821;
constexpr int kIdsVersion = 23822;
constexpr int kIdsPN = 23823;
constexpr int kIdsCloseOffDp = 23824;
constexpr int kIdsActuatingTime = 23825;
constexpr int kIdsIP = 23826;
constexpr int kIdsPowerSupply = 23827;
constexpr int kIdsInputSignal = 23828;
constexpr int kIdsOutputSignal = 23829;
constexpr int kIdsFailSafe = 23830;
constexpr int kIdsSettingRange = 23831;
constexpr int kIdsCapillary = 23832;
constexpr int kIdsHysteresis = 23833;
constexpr int kIdsFrostProtection = 23834;
constexpr int kIdsHigherFunctionality = 23837;
constexpr int kIdsControlType = 23846;
constexpr int kIdsQuantity = 26600;
constexpr int kIdsDeleted = 21701;
constexpr int kIdsNotAvailable = 21702;

constexpr int kArticleColumnWidth = 93;
constexpr int kDescriptionColumnWidth = 236;

QString Text(int id) { return AppServices().LoadLocalizedString(id); }
QString Labelled(int id, const QString& value) { return Text(id) + QStringLiteral(" : ") + value; }
// A label whose value is missing.
QString LabelledNone(int id) { return Text(id) + QStringLiteral(" :    -"); }

// Red goes into the lowest byte, as in a Windows COLORREF: pure red gives 0x0000FF, pure blue
// 0xFF0000.
quint32 ColorRef(const QColor& c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }
quint32 SysColorRef(int index) { return ColorRef(GetSysColor(index)); }

// An empty result means there is no local number. The prefix is not returned alone, which lets
// ArticleLines decide by isEmpty().
QString LocalNumber(const QString& article, const SArtNumDisplay& display)
{
    const QString local = GetLocArtNumTab().GetLocalArtNum(article).trimmed();
    return local.isEmpty() ? QString() : (display.strPrefix + local).trimmed();
}

} // namespace

SArtNumDisplay SArtNumDisplay::FromApplication()
{
    // Only modes 0 and 2 come out of here; mode 1 has to be set by a caller. When the services are
    // not a CQuorraApp, prefix and mode keep the struct's defaults.
    SArtNumDisplay display;
    display.bUsed = AppServices().IsLocalArtNumUsed();
    if (auto* app = dynamic_cast<CQuorraApp*>(&AppServices())) {
        display.strPrefix = app->GetLocPrefix();
        display.iMode = app->IsHideKelArt() ? 2 : 0;
    }
    return display;
}

// Reference A with local number B and name N gives "[A(B)] N", without local number "[A] N". The
// prefix of LocalNumber is not added here.
QString SRProductText(const QString& reference, const QString& name)
{
    const QString local = GetLocArtNumTab().GetLocalArtNum(reference).trimmed();
    const QString ref = local.isEmpty() ? reference : reference + QLatin1Char('(') + local + QLatin1Char(')');
    return QLatin1Char('[') + ref + QStringLiteral("] ") + name;
}

QString SRProductText(const CDB_Product* valve)
{
    return valve ? SRProductText(valve->GetReference(), valve->GetName()) : QString();
}

QString SRProductText(const CDB_Actuator* actuator)
{
    return actuator ? SRProductText(actuator->GetReference(), actuator->GetName()) : QString();
}

// The flag only chooses the text in the closing brackets; reference and translated name are the
// same both ways.
QString SRProductText(const CDB_Set* set, bool added)
{
    if (!set)
        return QString();
    return SRProductText(set->GetReference(), bodylines::TranslatedOrKey(set->GetNameCopy())) + QStringLiteral(" (") +
           Text(added ? kIdsSetAdded : kIdsSetRemoved) + QLatin1Char(')');
}

// A null product is not greyed, so a true answer also proves the pointer, which WriteStateLine
// relies on.
bool SRIsGreyed(const CData* product) { return product && (!product->IsAvailable(0) || product->IsDeleted()); }

CSRReplaceListWriter::CSRReplaceListWriter(CExtListCtrl* list, bool applied, const SSRListOptions& options,
                                           const SArtNumDisplay& display)
    : m_pList(list), m_bApplied(applied), m_Options(options), m_Display(display)
{
}

void CSRReplaceListWriter::SetupList(CExtListCtrl* list, int articleTitleId, int descriptionTitleId)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->HideSelection(true);
    list->setColumnCount(2);
    // The titles must be in place before FitColumns, which measures them for the minimum widths.
    list->setHeaderLabels({Text(articleTitleId), Text(descriptionTitleId)});
    list->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    // The titles are whole even where the font is wider than the fixed widths foresee.
    FitColumns(list);
}

void CSRReplaceListWriter::FitColumns(CExtListCtrl* list)
{
    const QFontMetrics metrics(list->header()->font());
    const QTreeWidgetItem* titles = list->headerItem();
    // A title needing 100 pixels in the article column asks for 116 with its margin, which beats
    // 93; one needing 60 asks for 76, and the column keeps 93.
    const int minimum[2] = {std::max(kArticleColumnWidth, metrics.horizontalAdvance(titles->text(0)) + 16),
                            std::max(kDescriptionColumnWidth, metrics.horizontalAdvance(titles->text(1)) + 16)};
    for (int column = 0; column < 2; ++column) {
        // An empty list has no text to fit: its titles set the widths (a width kept from earlier
        // rows would grow by the margin at every call).
        if (list->topLevelItemCount() == 0) {
            list->setColumnWidth(column, minimum[column]);
            continue;
        }
        // The content is fitted first and the margin added to that width: a description fitted to
        // 240 pixels gets 248, an article fitted to 50 would get 58 and is raised to the minimum
        // of at least 93.
        list->AutoFitColumn(column);
        // Room for the cell's margin beside the text.
        list->setColumnWidth(column, std::max(minimum[column], list->columnWidth(column) + 8));
    }
}

// Forgets the greyed mark together with the rows; otherwise members of the next set could be
// painted as greyed because of the last one.
void CSRReplaceListWriter::Clear()
{
    m_pList->clear();
    m_pList->ClearStyles();
    m_iBlockFirstRow = m_iNextRowCol0 = m_iNextRowCol1 = 0;
    m_bSetGreyed = false;
}

int CSRReplaceListWriter::GetRowCount() const { return m_pList->topLevelItemCount(); }

// Mode 0 lists the article and then its local number, mode 1 the local number in place of the
// article, and the remaining mode the local number alone, without falling back to the article.
// When local numbers are not in use, the article is returned even if empty and keepEmpty plays no
// part.
QStringList CSRReplaceListWriter::ArticleLines(const QString& article, const SArtNumDisplay& display, bool keepEmpty)
{
    if (!display.bUsed)
        return {article};
    const QString local = LocalNumber(article, display);
    switch (display.iMode) {
    case 0:
        return local.isEmpty() ? QStringList{article} : QStringList{article, local};
    case 1:
        return {local.isEmpty() ? article : local};
    default:
        if (!local.isEmpty())
            return {local};
        // The valve's head asks for the blank line and so still writes a cell; sets, actuators and
        // accessories get no article row at all.
        return keepEmpty ? QStringList{QString()} : QStringList{};
    }
}

// The origin is the current end of the list, so the block before must be closed first or the two
// would stand without a separator.
void CSRReplaceListWriter::StartBlock()
{
    m_iBlockFirstRow = GetRowCount();
    m_iNextRowCol0 = m_iNextRowCol1 = 0;
}

// The longer column decides: one article row beside two description rows sets both counters to 2
// and puts the empty row at offset 2 from the block's origin. The levelled counters let
// WriteSetRows go on below that row.
void CSRReplaceListWriter::EndBlock()
{
    const int rows = std::max(m_iNextRowCol0, m_iNextRowCol1);
    m_iNextRowCol0 = m_iNextRowCol1 = rows;
    const int at = m_iBlockFirstRow + rows;
    if (at >= GetRowCount())
        m_pList->AddItemText(QString(), 0);
    else
        m_pList->insertTopLevelItem(at, new QTreeWidgetItem);
}

void CSRReplaceListWriter::SetColours(bool greyed, bool valveArticle)
{
    // In a list not yet applied, red on white marks a greyed product, and the valveArticle flag
    // has no effect.
    if (!m_bApplied) {
        m_crText = greyed ? kRed : kBlack;
        m_crBack = kWhite;
        return;
    }
    m_crText = greyed ? kAppliedGreyed : SysColorRef(COLOR_GRAYTEXT);
    // Only the applied article rows of a single valve can take the menu colour, and only when the
    // options do not ask for the button face.
    const bool menu = valveArticle && !m_Options.bValveRowsOnBtnFace;
    m_crBack = SysColorRef(menu ? COLOR_MENU : COLOR_BTNFACE);
}

void CSRReplaceListWriter::WriteCell(int row, int column, const QString& text, bool bold)
{
    while (GetRowCount() < row)
        m_pList->AddItemText(QString(), 0);
    m_pList->SetCellText(row, column, text);
    m_pList->SetItemColor(row, column, m_crText, m_crText);
    m_pList->SetItemBackground(row, column, m_crBack);
    m_pList->SetItemBold(row, column, bold);
}

// Each column has its own counter, so a caller may write all its article rows before its
// descriptions, or mix them, and both still start at the top of the block.
void CSRReplaceListWriter::Col0(const QString& text, bool bold)
{
    WriteCell(m_iBlockFirstRow + m_iNextRowCol0++, 0, text, bold);
}

void CSRReplaceListWriter::Col1(const QString& text, bool bold)
{
    WriteCell(m_iBlockFirstRow + m_iNextRowCol1++, 1, text, bold);
}

void CSRReplaceListWriter::WriteStateLine(const CData* product)
{
    // A product both deleted and unavailable is called deleted. The line follows the article
    // numbers, so it must be written after them.
    if (SRIsGreyed(product))
        Col0(Text(product->IsDeleted() ? kIdsDeleted : kIdsNotAvailable), true);
}

// Neither starts nor ends a block: it writes at the current position, and WriteValveRows puts the
// description beside it and closes the block.
void CSRReplaceListWriter::WriteProductArticleRows(const CDB_Product* valve)
{
    if (!valve)
        return;
    SetColours(SRIsGreyed(valve), true);
    // An article of several numbers joined with "&" shows one number a row.
    const QStringList lines = ArticleLines(valve->GetArtNum(), m_Display, true).join(QLatin1Char('&')).split(QLatin1Char('&'));
    // Only the first row is bold. Article "A&B" with local number C in mode 0 gives the rows A, B
    // and C, as the lines are joined with "&" before they are split.
    bool first = true;
    for (const QString& line : lines) {
        Col0(line, first);
        first = false;
    }
    WriteStateLine(valve);
}

void CSRReplaceListWriter::WriteSetRows(const CDB_Set* set)
{
    if (!set)
        return;
    // Kept beyond this method: rows written later with inSet are greyed along with the set, even
    // when their own product is available.
    m_bSetGreyed = SRIsGreyed(set);
    SetColours(m_bSetGreyed);
    bool first = true;
    for (const QString& line : ArticleLines(set->GetReference(), m_Display, false)) {
        Col0(line, first);
        first = false;
    }
    WriteStateLine(set);
    Col1(bodylines::TranslatedOrKey(set->GetNameCopy()));
    Col1(Text(kIdsSetRemoved));
    // With one article row and two description rows the counters are levelled to 2 and the
    // separator stands at offset 2. Both then move on to 3, where the "-" and the valve's name
    // meet in one row.
    EndBlock();
    // The valve's description continues below the separator, beside a "-".
    ++m_iNextRowCol0;
    ++m_iNextRowCol1;
    Col0(QStringLiteral("-"), false);
}

// Calls neither StartBlock nor SetColours, so the head written just before decides where the
// description begins and how it is coloured. The EndBlock here closes the head's block too.
void CSRReplaceListWriter::WriteValveRows(const CDB_ControlValve* valve)
{
    if (!valve)
        return;
    Col1(valve->GetName());
    const CUnitDatabase* units = GetUnitDB();
    // The label has to agree with the unit in which the number is formatted; without a unit
    // database Kvs is assumed.
    const bool kv = !units || units->GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0;
    Col1(Labelled(kv ? kIdsKvs : kIdsCv, FormatPhysValue(PHYS_VALVCOEFF, valve->GetKvs(), false)));
    if (valve->GetRangeability() > 0)
        Col1(Labelled(kIdsRangeability, valve->GetRangeabilityStr()));
    // The rate is stored as a fraction of Kvs: 0.0005 is handed to the formatter as 0.05, followed
    // by the percent text. A rate of 0 leaves the line out.
    if (valve->GetLeakageRate() > 0)
        Col1(Labelled(kIdsLeakage, FormatPhysValue(PHYS_VALVCOEFF, valve->GetLeakageRate() * 100, false) +
                                       QLatin1Char(' ') + Text(kIdsPercentOfKvs)));
    Col1(Labelled(kIdsBodyMaterial, valve->GetBodyMaterial()));
    QString connection = valve->GetConnect();
    // Only connections of this table get the valve's size appended after an arrow; the others show
    // the connection alone.
    if (valve->GetConnTabID() == QLatin1String("COMPONENT_TAB"))
        connection += QStringLiteral(" -> ") + valve->GetSize();
    Col1(Labelled(kIdsConnection, connection));
    Col1(Labelled(kIdsVersion, valve->GetVersion()));
    Col1(Labelled(kIdsPN, valve->GetPN()));
    if (m_Options.bValveControlType) {
        const CDB_ControlProperties* props = valve->GetCtrlProp();
        Col1(Text(kIdsControlType) + QStringLiteral(" : ") +
             (props ? CDB_ControlProperties::GetCtrlTypeStr(props->GetCtrlType(), false) : QString()));
    }
    EndBlock();
}

// Sets the colours for the whole block, so it must run before the description lines. Within a set
// a single "-" stands for the article and the state line, as the set has already shown its own.
void CSRReplaceListWriter::WriteMemberArticle(const CData* product, const QString& article, bool inSet, bool greyed)
{
    SetColours(greyed);
    if (inSet) {
        Col0(QStringLiteral("-"), true);
        return;
    }
    bool first = true;
    for (const QString& line : ArticleLines(article, m_Display, false)) {
        Col0(line, first);
        first = false;
    }
    WriteStateLine(product);
}

void CSRReplaceListWriter::WriteAccessoryRows(const CData* accessory, bool inSet, bool byPair)
{
    // Adapters pass through here too. A product that is no CDB_Accessory is left out without
    // leaving an empty block.
    const auto* acc = dynamic_cast<const CDB_Accessory*>(accessory);
    if (!acc)
        return;
    StartBlock();
    WriteMemberArticle(acc, acc->GetArtNum(), inSet, SRIsGreyed(acc) || (inSet && m_bSetGreyed));
    Col1((byPair ? QStringLiteral("2x ") : QString()) + acc->GetName());
    if (!acc->GetDescription().isEmpty())
        Col1(acc->GetDescription());
    EndBlock();
}

void CSRReplaceListWriter::WriteAdapterRows(const CData* adapter, bool inSet) { WriteAccessoryRows(adapter, inSet, false); }

// The valve may be null: the close-off pressure is then left out and the actuating time computed
// for a stroke of 0. An actuator neither electric nor thermostatic ends after its general lines.
void CSRReplaceListWriter::WriteActuatorRows(const CDB_Actuator* actuator, const CDB_ControlValve* valve, bool inSet,
                                             bool higherOnly, const IDPTR& chosenInputSignal)
{
    if (!actuator)
        return;
    StartBlock();
    WriteMemberArticle(actuator, actuator->GetReference(), inSet, SRIsGreyed(actuator) || (inSet && m_bSetGreyed));
    Col1(actuator->GetName());
    if (!actuator->GetDescription().isEmpty())
        Col1(actuator->GetDescription());
    if (valve) {
        const auto* closeOff = valve->GetCloseOffChar();
        if (closeOff && closeOff->GetSecondInt() == 0) {
            // The pressure follows from the pairing, the valve's characteristic taken at the
            // actuator's force or torque; a result of 0 or less is not shown.
            const double dp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
            if (dp > 0)
                Col1(Labelled(kIdsCloseOffDp, FormatPhysValue(PHYS_DIFFPRESS, dp, true)));
        }
    }
    if (dynamic_cast<const CDB_ElectroActuator*>(actuator))
        WriteElectricLines(actuator, valve, higherOnly, chosenInputSignal);
    else if (dynamic_cast<const CDB_ThermostaticActuator*>(actuator))
        WriteThermostaticLines(actuator);
    EndBlock();
}

void CSRReplaceListWriter::WriteElectricLines(const CDB_Actuator* actuator, const CDB_ControlValve* valve,
                                              bool higherOnly, const IDPTR& chosenInputSignal)
{
    // The unchecked cast holds because WriteActuatorRows has already tested the type; any new
    // caller must do the same.
    const auto* electric = static_cast<const CDB_ElectroActuator*>(actuator);
    Col1(Labelled(kIdsActuatingTime, electric->GetActuatingTimesStr(valve ? valve->GetStroke() : 0, true)));
    QString ip = electric->GetIPxxAuto();
    if (!electric->GetSecondIPxx().isEmpty())
        ip += QLatin1Char('(') + electric->GetSecondIPxx() + QLatin1Char(')');
    Col1(Labelled(kIdsIP, ip));
    Col1(Labelled(kIdsPowerSupply, electric->GetPowerSupplyStr()));
    // The mark needs all four conditions: marks switched on, a higher-only actuator, a chosen
    // signal, and that signal missing from the actuator. Otherwise the line is written like the
    // rest.
    const bool lacksSignal = m_Options.bHigherFunctionalityMarks && higherOnly && chosenInputSignal.MP &&
                             !electric->HasInputSignal(chosenInputSignal.MP);
    if (lacksSignal) {
        // The colour is shared writer state, so it is put back afterwards; otherwise the output
        // signal and fail-safe lines would be marked too.
        const quint32 text = m_crText;
        m_crText = m_bApplied ? kAppliedGreyed : kRed;
        Col1(Labelled(kIdsInputSignal, electric->GetSignalsStr(true)), true);
        m_crText = text;
    } else {
        Col1(Labelled(kIdsInputSignal, electric->GetSignalsStr(true)));
    }
    const QString output = electric->GetSignalsStr(false);
    // A missing output signal keeps its line with a dash, so the reader can tell it from a
    // property that was not listed.
    Col1(output.isEmpty() ? LabelledNone(kIdsOutputSignal) : Labelled(kIdsOutputSignal, output));
    const QString failSafe = CDB_ElectroActuator::GetFailSafeStr(electric->GetFailSafe(), false);
    Col1(failSafe.isEmpty() ? LabelledNone(kIdsFailSafe) : Labelled(kIdsFailSafe, failSafe));
}

void CSRReplaceListWriter::WriteThermostaticLines(const CDB_Actuator* actuator)
{
    const auto* thermo = static_cast<const CDB_ThermostaticActuator*>(actuator);
    // One bound above 0 is enough: 0 to 28 is shown as a range, while 0 and 0 counts as not given.
    if (thermo->GetMinSetting() > 0 || thermo->GetMaxSetting() > 0) {
        const QString low = FormatPhysValue(PHYS_TEMP, thermo->GetMinSetting(), true);
        const QString high = FormatPhysValue(PHYS_TEMP, thermo->GetMaxSetting(), true);
        Col1(QStringLiteral("%1: [%2-%3]").arg(Text(kIdsSettingRange), low, high));
    }
    if (thermo->GetCapillaryLength() > 0)
        Col1(Text(kIdsCapillary) + QStringLiteral(": ") + FormatPhysValue(PHYS_LENGTH, thermo->GetCapillaryLength(), true));
    if (thermo->GetHysteresis() > 0)
        Col1(Text(kIdsHysteresis) + QStringLiteral(": ") + FormatPhysValue(PHYS_DIFFTEMP, thermo->GetHysteresis(), true));
    if (thermo->GetFrostProtection() > 0)
        Col1(Text(kIdsFrostProtection) + QStringLiteral(": ") +
             FormatPhysValue(PHYS_TEMP, thermo->GetFrostProtection(), true));
}

void CSRReplaceListWriter::WriteHigherFunctionalityRow()
{
    if (!m_Options.bHigherFunctionalityMarks)
        return;
    StartBlock();
    // Set directly and not through SetColours, because no product stands behind this row whose
    // state could choose the colour.
    m_crText = m_bApplied ? kAppliedGreyed : kRed;
    m_crBack = m_bApplied ? SysColorRef(COLOR_BTNFACE) : kWhite;
    Col1(Text(kIdsHigherFunctionality), true);
    EndBlock();
}

void CSRReplaceListWriter::WriteSetAccessoryRows(const CDB_Set* set, std::vector<CData*>* shown)
{
    if (!set)
        return;
    auto* table = dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP);
    if (!table)
        return;
    std::vector<CData*> builtIn;
    table->GetBuiltIn(builtIn);
    // Leaves before the spacer row is added, so a set without built-in accessories makes no gap in
    // the list.
    if (builtIn.empty())
        return;
    // An extra empty row sets the set's accessories apart from the member above; the first
    // accessory's block then starts below it.
    m_pList->AddItemText(QString(), 0);
    for (CData* product : builtIn) {
        WriteAccessoryRows(product, true, table->IsByPair(product->GetIDPtr()));
        // Appended without clearing, so the caller empties the vector first, as FillSolutionList
        // does. The pointers remain the catalogue's and are not owned by it.
        if (shown)
            shown->push_back(product);
    }
}

void CSRReplaceListWriter::WriteQuantityRows(int quantity)
{
    StartBlock();
    // The same colours as an available product gets, since a quantity cannot be deleted or
    // unavailable.
    m_crText = m_bApplied ? SysColorRef(COLOR_GRAYTEXT) : kBlack;
    m_crBack = m_bApplied ? SysColorRef(COLOR_BTNFACE) : kWhite;
    Col0(Text(kIdsQuantity), true);
    Col1(QString::number(quantity));
    EndBlock();
}
