// The Measurements sheet: for each circuit side the measurement a hand-held instrument left on
// it next to the design values. The record shown is the older instrument's, or the newer
// instrument's latest inside the main frame's measurement period. The sheet only reads: looking
// at it never changes the project (records of no location are read as primary ones; loading
// gives them that location for good).
#include "network_ui/grid/sheethmcalc.h"

#include "app/mainframe.h"
#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/data.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/measdata.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridlooks.h"

#include <cmath>
#include <deque>

namespace {
// Ids of localized strings, read through LoadLocalizedString. The last two are handed to
// FormatTimeById as the date and time formats of a record; the others are titles and labels.
enum : int {
    kMsInformation = 23086, kMsDateTime = 23090, kMsReference = 23091, kMsDescription = 22297, kMsCircuit = 22339,
    kMsWaterChar = 23092, kMsValve = 23093, kMsPresetting = 23094, kMsSetting = 23095, kMsKv = 21712, kMsCv = 21713,
    kMsKvSignal = 23096, kMsCvSignal = 23097, kMsDiffPressure = 23087, kMsMeasDp = 23098, kMsMeasDpl = 21916,
    kMsFlow = 22508, kMsDesignDp = 23099, kMsMeasFlow = 23100, kMsDesignFlow = 23101, kMsFlowDev = 23102,
    kMsTemperature = 23088, kMsTempHH = 23103, kMsTemp1 = 23104, kMsTemp2 = 23105, kMsTempRef = 24717,
    kMsMeasDT = 23106, kMsDesignDT = 23107, kMsDTDev = 23108, kMsPower = 23089, kMsMeasPower = 23109,
    kMsDesignPower = 23110, kMsPowerDev = 23111, kMsTurns = 23022, kMsDateFormat = 22120, kMsTimeFormat = 22121,
};
constexpr quint32 kMsGroupLight = 0xB4B4B4; // RGB 180,180,180
constexpr quint32 kMsSilver = 0xC0C0C0;
constexpr quint32 kMsLightGrey = 0xDCDCDC;
constexpr int kMsIconUp = 775, kMsIconModule = 774;
// Absolute zero in degrees Celsius, which no sensor can report. A reading must lie strictly above
// it to count, so a stored value of exactly -273.15 is shown as an empty cell.
constexpr double kMsNoTemp = -273.15;
// Days from 30 December 1899 to 1 January 1970, the origin of the instruments' times.
constexpr double kMsUnixEpochDays = 25569.0;
// The column groups that get a bottom border.
const QList<std::pair<int, int>> kMsGroups = {{3, 5}, {7, 12}, {14, 15}, {17, 21}, {23, 29}, {31, 33}};

using MeasData = CDS_HydroMod::CMeasData;

// Seconds since 1970 (UTC) as days since 30 December 1899; a time before 1970 counts as 1970.
double MsDays(qint32 seconds) { return kMsUnixEpochDays + std::max<qint32>(seconds, 0) / 86400.0; }

QString MsPhys(int quantity, double value) { return FormatPhysValue(quantity, value, false); }

// Null both for an empty reference and for one that points to an object of another type, because
// dynamic_cast yields null in either case. Callers therefore need a single null check.
const CDB_KelProduct* MsProductOf(const IDPTR& ref) { return dynamic_cast<const CDB_KelProduct*>(ref.MP); }

bool MsOnSide(const MeasData& m, int side)
{
    // A record of no location is the primary side's (loading gives it that location).
    return side == 1 ? m.m_Locate == MeasData::InSecondary
                     : (m.m_Locate == MeasData::InPrimary || m.m_Locate == MeasData::undef);
}

} // namespace

// Formats a valve setting with the number of decimals its characteristic asks for. Without a
// valve, or for a valve without characteristic, defaultDecimals applies and the value is formatted
// as non-discrete.
QString CSheetHMCalc::MeasSetting(double value, int digits, const CDB_KelProduct* valve, int defaultDecimals)
{
    const CDB_ValveCharacteristic* ch = valve ? valve->GetValveCharacteristic() : nullptr;
    return FormatDouble(value, digits, ch ? ch->GetSettingDecimals() : defaultDecimals, ch && ch->IsDiscrete());
}

// Takes the measured value as a percentage of the design value and returns the difference from
// 100. A flow of 1.8 against a design of 2.0 arrives as 90 and is shown as -10.
QString CSheetHMCalc::MeasDeviation(double ratio)
{
    // A deviation whose digits are all zero, or below what the format shows other than as
    // rounding noise in scientific form (1e-4 %), is no deviation.
    const double deviation = ratio - 100.0;
    // The formatted text is parsed back so that the zero test follows what the user would read,
    // not the unrounded number. A tiny negative deviation thus loses its sign and becomes a plain
    // 0.
    const QString text = FormatDouble(deviation, 3, 0, false);
    double shown = 0;
    const bool zero = std::fabs(deviation) < 1e-4 || (ParseDouble(text, shown) == PARSE_VALID && shown == 0);
    return zero ? QStringLiteral("0") : text;
}

// Resolves the valve stored in the record itself, which may differ from the valve now in the
// circuit. A null module, a missing record, an empty id and a reference that leads to no catalogue
// product all give null.
const CDB_KelProduct* CSheetHMCalc::MeasRecordValve(CDS_HydroMod* hm, int record)
{
    const MeasData* m = hm ? hm->GetMeasData(record) : nullptr;
    return !m || m->m_KelPID.isEmpty() ? nullptr : MsProductOf(FollowRef(m->m_KelPID, GetCatalogueDatabase()));
}

// Lists the rows of the sheet in display order, sorted by position. A secondary side gets its
// module's position plus 0.1, so a child at position 2 has the keys 2 and 2.1 and its two rows
// stand before position 3. The shown module takes 0 and 0.1. Secondary rows of children appear
// only when childSecondary is set; that of the shown module does not depend on it. Without a
// module the list is empty.
QList<CSheetHMCalc::SMeasRow> CSheetHMCalc::MeasRowEntries(bool childSecondary) const
{
    QList<SMeasRow> rows;
    if (!m_pHM)
        return rows;
    // The rank list puts an entry before the earlier ones of an equal key; the shown module is
    // added last so that it stands before a child at position 0.
    CRankList ranked;
    // The rank list keeps raw pointers into this store. A deque leaves its elements in place when
    // it grows at the end, whereas a vector could move them and leave those pointers dangling.
    std::deque<SMeasRow> store; // stable addresses for the rank list
    const auto add = [&](CDS_HydroMod* hm, int side, double key) {
        store.push_back({hm, side});
        ranked.Add(QString(), key, &store.back());
    };
    for (const IDPTR* p = &m_pHM->GetFirst(); p->MP; p = &m_pHM->GetNext())
        if (auto* child = dynamic_cast<CDS_HydroMod*>(p->MP)) {
            add(child, 0, child->GetPos());
            if (childSecondary && child->IsInjectionCircuit())
                add(child, 1, child->GetPos() + 0.1);
        }
    add(m_pHM, 0, 0.0);
    if (m_pHM->IsInjectionCircuit())
        add(m_pHM, 1, 0.1);
    QString text;
    void* data = nullptr;
    // The entries are copied out here because the store they point into ends with this method. The
    // module pointers inside the copies still belong to the project.
    for (int more = ranked.GetFirst(text, data); more; more = ranked.GetNext(text, data))
        rows.append(*static_cast<SMeasRow*>(data));
    return rows;
}

// Picks the valve that stands for one circuit side. The secondary side uses the product of its own
// balancing valve, and only the diagnostic falls back to the instrument's valve there. The primary
// side tries the balancing valve, then the control valve, then the instrument's valve. The result
// may be null.
const CDB_KelProduct* CSheetHMCalc::MeasRowValve(const SMeasRow& r, bool diagnostic) const
{
    CDS_HydroMod* hm = r.hm;
    const CDB_KelProduct* instrument = MsProductOf(hm->GetKordelValveIDPtr());
    if (r.side == 1) {
        const CDB_KelProduct* secondary = hm->GetpSecBv() ? MsProductOf(hm->GetpSecBv()->GetIDPtr()) : nullptr;
        return secondary || !diagnostic ? secondary : instrument;
    }
    const CDB_KelProduct* bv = hm->GetpBv() ? MsProductOf(hm->GetpBv()->GetIDPtr()) : nullptr;
    const CDB_KelProduct* cv = hm->GetpCV() ? MsProductOf(hm->GetpCV()->GetIDPtr()) : nullptr;
    if (bv)
        return bv;
    // Measurements: a balancing valve without product leaves the instrument's valve standing.
    if (cv && (diagnostic || !hm->GetpBv()))
        return cv;
    return instrument;
}

// Returns the index of the record to show for this side, or -1 when none qualifies. One pass over
// the records keeps the best candidate so far, so where two rules compete, the order of the
// records decides.
int CSheetHMCalc::ChooseMeasRecord(const SMeasRow& r, bool diagnostic) const
{
    const CMainFrame* frame = GetMainFrame();
    // A frame that found no measurement dates in the project offers no period to filter by.
    const bool filter = frame && frame->IsMeasurementDatesAvailable();
    // An invalid bound switches off its own comparison below, so a period may be open at the
    // start, at the end or at both.
    const SMeasurementDate start = filter ? frame->GetMeasurementPeriodStart() : SMeasurementDate{0, false};
    const SMeasurementDate end = filter ? frame->GetMeasurementPeriodEnd() : SMeasurementDate{0, false};
    int chosen = -1;
    double latest = 0;
    for (int i = 0; i < r.hm->GetMeasDataSize(); ++i) {
        const MeasData* m = r.hm->GetMeasData(i);
        if (!m || !MsOnSide(*m, r.side))
            continue;
        // Such a record is accepted whatever its date, and the period is not applied to it. It
        // leaves latest untouched, so a dated record further on in the list can still replace it.
        if (m->m_Instrument == MeasData::KORDEL) {
            chosen = i;
            continue;
        }
        qint32 seconds = m->m_MeasDateAndTime;
        if (diagnostic) {
            // The diagnostic goes by the balancing time and uses the measuring time only where
            // there is none. If both are missing, a record marked as completed is still taken,
            // without a period check, and any other undated one is passed over.
            seconds = m->m_KelBalDateAndTime > 0 ? m->m_KelBalDateAndTime : std::max<qint32>(seconds, 0);
            if (seconds == 0) {
                if (m->m_bKelBalMeasCompleted)
                    chosen = i;
                continue;
            }
        }
        // The period is kept in days, so the seconds are converted first: 86400 seconds become
        // 25570.0. Both bounds are inclusive.
        const double days = MsDays(seconds);
        if ((start.bValid && days < start.dDays) || (end.bValid && days > end.dDays))
            continue;
        // The conversion never yields less than 25569, so the first record inside the period
        // always beats the starting value of 0. Of two records with the same time the earlier one
        // in the list stays.
        if (days > latest) {
            latest = days;
            chosen = i;
        }
    }
    return chosen;
}

// Builds the five header rows and decides which column groups are visible; FillMeasurementsSheet
// adds the module rows afterwards. The decision looks at the records of the whole module tree, not
// only at those chosen for display. Without a module no kind is found, and the pressure,
// temperature and power groups are hidden.
void CSheetHMCalc::InitMeasurementsSheet(CDS_HydroMod* module)
{
    PrepareSheetGrid(SheetMeasurements, 34);
    SetCellPropertyRange(2, 1, 34, 5, SSP_FORE_FIXED, true);
    bool dp = false, temperature = false, power = false;
    // The first entry of the build order is dropped and the module itself appended. The order of
    // the holders has no effect here, since the flags below are only ever switched on.
    QList<CDS_HydroMod*> holders = module ? BuildOrder(module).mid(1) : QList<CDS_HydroMod*>();
    if (module)
        holders.append(module);
    for (CDS_HydroMod* hm : std::as_const(holders))
        for (int i = 0; i < hm->GetMeasDataSize(); ++i)
            if (const MeasData* m = hm->GetMeasData(i)) {
                // The kind is a set of bits, so one record can open several groups. A power or
                // flow record also opens the temperature group, while the pressure group needs one
                // of its own two kinds.
                const int kinds = m->m_QMType;
                power = power || (kinds & MeasData::QMPower);
                temperature = temperature || (kinds & (MeasData::QMPower | MeasData::QMFlow | MeasData::QMTemp));
                dp = dp || (kinds & (MeasData::QMDp | MeasData::QMDpl));
            }
    WriteMeasGroups(dp, temperature, power);
    for (const auto& [first, last] : kMsGroups)
        SetBorder(first, 4, last, 4, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    // Only the header rows stay in place: the sheet scrolls sideways as a whole.
    SSSetFreeze(this, 0, 5);
    SSSetBorderRange(this, 3, 3, 34, 4, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, kMsSilver);
    SSSetBorderRange(this, 2, 3, 2, 4, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, kMsSilver);
    if (!m_bForPrint)
        SetExpandCollapseRowsButton(2, 2);
}

// Lays out the groups from left to right. In the calls of ShowColRange a last argument of true
// hides the columns. A hidden group takes its separator column with it, so no double gap is left
// behind.
void CSheetHMCalc::WriteMeasGroups(bool dpGroup, bool tempGroup, bool powerGroup)
{
    // Group titles alternate their background from the first, which keeps the pattern's own.
    bool light = false;
    // The shade flips only when a group is really written, so hidden groups do not disturb the
    // alternation. With the pressure group the flow title is the fourth and gets the light grey;
    // without it the flow title is the third and keeps the pattern's background.
    const auto group = [&](int first, int last, int textId) {
        WriteGroup(first, last, textId, kMsGroupLight, light);
        light = !light;
    };
    group(Meas_DateTime, Meas_Desc, kMsInformation);
    CollapsedGroupButton(Meas_InfoButton, Meas_DateTime, Meas_Desc, Meas_DateTime, Meas_Reference);
    SetColumnsAlwaysShown(Meas_Reference, Meas_Reference, true);
    SetColumnsAlwaysShown(Meas_InfoButton, Meas_InfoButton, true);
    group(Meas_WaterChar, Meas_KvSignal, kMsCircuit);
    // Buttons and collapsing belong to the sheet on screen. A printed sheet has nothing to click,
    // so the step is left out there.
    if (!m_bForPrint) {
        SetExpandCollapseColumnsButton(Meas_CircButton, 2, Meas_WaterChar, Meas_KvSignal);
        SetColumnsCollapsible(Meas_WaterChar, Meas_Setting, false);
        SetColumnsCollapsible(Meas_KvSignal, Meas_KvSignal, false);
        ExpandCollapseColumns(Meas_CircButton, 2, kFirstModuleRow, Rows(), 0);
    }
    SetColumnsAlwaysShown(Meas_Valve, Meas_Valve, true);
    SetColumnsAlwaysShown(Meas_CircButton, Meas_CircButton, true);
    if (dpGroup) {
        group(Meas_Dp, Meas_Dpl, kMsDiffPressure);
        SetColumnsAlwaysShown(Meas_DpSep, Meas_DpSep, true);
    } else {
        ShowColRange(Meas_Dp, Meas_DpSep, true);
    }
    group(Meas_FlowDp, Meas_FlowDev, kMsFlow);
    CollapsedGroupButton(Meas_FlowButton, Meas_FlowDp, Meas_FlowDev, Meas_Flow, Meas_DesignFlow);
    SetColumnsAlwaysShown(Meas_FlowButton, Meas_FlowButton, true);
    if (tempGroup)
        group(Meas_TempHH, Meas_DTDev, kMsTemperature);
    else
        ShowColRange(Meas_TempHH, Meas_TempSep, true);
    if (powerGroup)
        group(Meas_Power, Meas_PowerDev, kMsPower);
    else
        ShowColRange(Meas_Power, Meas_Sep, true);
    WriteMeasTitles();
}

void CSheetHMCalc::WriteMeasTitles()
{
    // Titles and units of every column, those of hidden groups included.
    const CUnitDatabase* units = GetUnitDB();
    // A default unit index other than 0 for the valve coefficient means the user works in Cv.
    // Without a unit database the titles say Kv.
    const bool inCv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    const std::pair<int, int> titles[] = {
        {Meas_DateTime, kMsDateTime},     {Meas_Reference, kMsReference},  {Meas_Desc, kMsDescription},
        {Meas_WaterChar, kMsWaterChar},   {Meas_Valve, kMsValve},          {Meas_Presetting, kMsPresetting},
        {Meas_Setting, kMsSetting},       {Meas_Kv, inCv ? kMsCv : kMsKv}, {Meas_KvSignal, inCv ? kMsCvSignal : kMsKvSignal},
        {Meas_Dp, kMsMeasDp},             {Meas_Dpl, kMsMeasDpl},          {Meas_FlowDp, kMsMeasDp},
        {Meas_FlowDesignDp, kMsDesignDp}, {Meas_Flow, kMsMeasFlow},        {Meas_DesignFlow, kMsDesignFlow},
        {Meas_FlowDev, kMsFlowDev},       {Meas_TempHH, kMsTempHH},        {Meas_Temp1DPS, kMsTemp1},
        {Meas_Temp2DPS, kMsTemp2},        {Meas_TempRef, kMsTempRef},      {Meas_DT, kMsMeasDT},
        {Meas_DesignDT, kMsDesignDT},     {Meas_DTDev, kMsDTDev},          {Meas_Power, kMsMeasPower},
        {Meas_DesignPower, kMsDesignPower}, {Meas_PowerDev, kMsPowerDev}};
    for (const auto& [col, id] : titles)
        HeaderTitle(col, id);
    // The unit row needs the pattern of the body texts without bold. It is set once here, and the
    // writes below depend on it.
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    for (int col : {int(Meas_Presetting), int(Meas_Setting)})
        WriteTextById(col, 4, kMsTurns);
    const std::pair<int, int> units4[] = {
        {Meas_Dp, PHYS_DIFFPRESS},    {Meas_Dpl, PHYS_DIFFPRESS},  {Meas_FlowDp, PHYS_DIFFPRESS},
        {Meas_FlowDesignDp, PHYS_DIFFPRESS}, {Meas_Flow, PHYS_FLOW}, {Meas_DesignFlow, PHYS_FLOW},
        {Meas_TempHH, PHYS_TEMP},     {Meas_Temp1DPS, PHYS_TEMP},  {Meas_Temp2DPS, PHYS_TEMP},
        {Meas_TempRef, PHYS_TEMP},    {Meas_DT, PHYS_DIFFTEMP},    {Meas_DesignDT, PHYS_DIFFTEMP},
        {Meas_Power, PHYS_POWER},     {Meas_DesignPower, PHYS_POWER}};
    for (const auto& [col, quantity] : units4)
        HeaderUnit(col, quantity);
    for (int col : {int(Meas_FlowDev), int(Meas_DTDev), int(Meas_PowerDev)})
        WriteText(col, 4, QStringLiteral("%"));
}

// Writes what the measurements and the diagnostic sheet have in common at the start of a row:
// border, icon, background, position, name and description. It leaves the text pattern with the
// row's background and normal text colour, and the cell writes that follow rely on that state.
void CSheetHMCalc::WriteMeasRowStart(const SMeasRow& r, int row, int lastCol, int pointerCol, bool secondaryFollows,
                                     const QList<std::pair<int, int>>& groups)
{
    CDS_HydroMod* hm = r.hm;
    SetRowPalette(hm);
    const SRowPalette& pal = m_RowPalette;
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    // The marked set's text is the grey one.
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    const bool isShown = hm == m_pHM;
    const int logical = GetLogicalSheet(m_nActiveSheet);
    // The strong line closes the block of the shown module. If its secondary row is still to come,
    // the primary row gets the light line and the secondary row the strong one.
    const quint32 border = isShown && !secondaryFollows ? SS_COLOR_NEUTRAL : kMsLightGrey;
    for (const auto& [first, last] : groups)
        SetBorder(first, row, last, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, border);
    if (isShown) {
        if (r.side == 0 && hm->GetLevel() != 0)
            SetPictureFromResource(kMsIconUp, 1, row, 1, row, true);
        SetTextPatternProperty(TP_BACKCOLOR, pal.m_crBackHead);
    } else {
        SetTextPatternProperty(TP_BACKCOLOR, r.side == 1 ? pal.m_crBackYellow : pal.m_crBackWhite);
        if (r.side == 0 && hm->IsaModule())
            SetPictureFromResource(kMsIconModule, 1, row, 1, row, true);
    }
    // Empty texts colour the shown module's rows and the secondary rows across, the separators aside.
    if (isShown || r.side == 1)
        for (int col = 3; col <= lastCol; ++col)
            if (!IsSeparatorColumn(logical, col))
                WriteText(col, row, QString());
    if (!m_bForPrint && !m_bForExport)
        SetCellParam(pointerCol, row, ModuleParam(hm));
    SetTextPatternProperty(TP_BOLD, 1);
    SetTextPatternProperty(TP_TEXTCOLOR, hm->IsCirIndex() ? pal.m_crTextBlue : pal.m_crText);
    const bool diagnostic = logical == SheetDiagnostic;
    QString pos = QString::number(hm->GetPos());
    // On the measurements sheet the secondary side of position 2 reads 2". The diagnostic leaves
    // the position empty, and it leaves out the name as well, so only the description is repeated
    // there.
    if (r.side == 1)
        pos = diagnostic ? QString() : pos + u'"';
    WriteText(2, row, pos);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    if (!diagnostic || r.side == 0)
        WriteText(Meas_Reference, row, hm->GetHMName());
    WriteText(Meas_Desc, row, hm->GetDescription());
}

// Writes the valve in the form in which the circuit describes it. A catalogue valve shows its
// product name, or an empty cell when there is no product. A coefficient shows as label, equals
// sign and value, a typed-in valve as type and size, both followed by a star. Other description
// types write nothing.
void CSheetHMCalc::WriteMeasValveText(int col, int row, CDS_HydroMod* hm, const CDB_KelProduct* valve)
{
    QString text;
    switch (hm->GetVDescrType()) {
    case CDS_HydroMod::edt_KELDBValve:
        WriteText(col, row, valve ? valve->GetName() : QString());
        return;
    case CDS_HydroMod::edt_KvCv: {
        const CUnitDatabase* units = GetUnitDB();
        const bool inCv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
        text = AppServices().LoadLocalizedString(inCv ? kMsCv : kMsKv) + QStringLiteral(" = ") +
               FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, hm->GetKvCv()), 3, 0, false);
        break;
    }
    case CDS_HydroMod::edt_KordelSizeValve:
    case CDS_HydroMod::edt_KordelSizeInchValve:
        // Trimming removes the joining blank when type or size is missing. With both missing the
        // text is empty, and no lone star is written.
        text = (hm->GetKordelType() + u' ' + hm->GetKordelSize()).trimmed();
        break;
    default:
        break;
    }
    // A valve described by hand is marked and greyed.
    if (!text.isEmpty()) {
        SetTextPatternProperty(TP_TEXTCOLOR, m_RowPalette.m_crTextGrey);
        WriteText(col, row, text + u'*');
    }
    // Ends the grey set for a valve described by hand; otherwise the following cells of the row
    // would be grey too.
    SetTextPatternProperty(TP_TEXTCOLOR, m_RowPalette.m_crText);
    SetTextPatternProperty(TP_BOLD, 0);
}

// Sizes the grid before any module row is written. The count is the five header rows, one row for
// each entry and one spacer after the shown module, so 3 entries give 9 rows. Row selection is set
// up only for the sheet on screen.
int CSheetHMCalc::StartMeasSheet(CSheetDescription& d, const QList<std::pair<int, int>>& groups, int entries)
{
    for (const auto& [first, last] : groups)
        SetBorder(first, 5, last, 5, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    const int rows = 5 + entries + 1;
    SSSetMaxRows(this, rows);
    if (!m_bForPrint && !m_bForExport) {
        d.SetSelectionRange(1, rows, 1, 0);
        d.AddSelectableRowRange(kFirstModuleRow, rows);
    }
    return rows;
}

// Returns the first design setting found: the balancing valve's text, then the control valve's,
// then the presetting number of the circuit if it is above zero. The secondary side has no such
// chain and stays empty without its own balancing valve.
QString CSheetHMCalc::MeasDesignPresetting(const SMeasRow& r, const CDB_KelProduct* valve)
{
    CDS_HydroMod* hm = r.hm;
    // The secondary side shows its own balancing valve's setting.
    if (r.side != 0)
        return hm->GetpSecBv() ? hm->GetpSecBv()->GetSettingStr(false) : QString();
    const QString bvText = hm->GetpBv() ? hm->GetpBv()->GetSettingStr(false) : QString();
    if (!bvText.isEmpty())
        return bvText;
    const QString cvText = hm->GetpCV() ? hm->GetpCV()->GetSettingStr(false) : QString();
    if (!cvText.isEmpty())
        return cvText;
    return hm->GetPresetting() > 0 ? MeasSetting(hm->GetPresetting(), 3, valve, 1) : QString();
}

// Fills the rows and then the titles that summarise them. The grid must have its rows first, the
// fluid and flow titles read the finished cells back, and FinishSheet comes last because it judges
// empty columns and widths by the final contents.
void CSheetHMCalc::FillMeasurementsSheet()
{
    CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetMeasurements);
    if (!m_pHM || !d)
        return;
    const QList<SMeasRow> entries = MeasRowEntries(true);
    const int shownRows = m_pHM->IsInjectionCircuit() ? 2 : 1;
    const int rows = StartMeasSheet(*d, kMsGroups, int(entries.size()));
    bool signal = false, other = false;
    int row = kFirstModuleRow;
    for (int i = 0; i < entries.size(); ++i) {
        const SMeasRow& r = entries[i];
        const bool isShown = r.hm == m_pHM;
        const bool secondaryFollows = isShown && r.side == 0 && shownRows == 2;
        WriteMeasRowStart(r, row, 33, Meas_Sep, secondaryFollows, kMsGroups);
        if (isShown)
            SetTextPatternProperty(TP_BACKCOLOR, m_RowPalette.m_crBackHead);
        const CDB_KelProduct* valve = MeasRowValve(r, false);
        // The design values go in first. The record then overwrites the cells for which it has its
        // own values, so a side without a record still shows its design.
        FillMeasDesign(r, row, valve, &signal, &other);
        if (const int record = ChooseMeasRecord(r, false); record >= 0)
            FillMeasRecord(r, row, record);
        // One row is left free after the last row of the shown module. If that is an injection
        // circuit starting at row n, its sides take n and n+1 and the next child starts at n+3.
        row += isShown && !secondaryFollows ? 2 : 1;
    }
    SetBorder(3, rows, 33, rows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    WriteFluidHeader(Meas_WaterChar);
    WriteFlowRangeHeader(Meas_FlowDev);
    // Valves that all measure by a fixed signal have no settings to show; none, no signal Kv.
    if (signal && !other)
        ShowColRange(Meas_Presetting, Meas_Setting, true);
    else if (!signal)
        ShowColRange(Meas_KvSignal, Meas_KvSignal, true);
    FinishSheet(3, 33, SheetMeasurements);
}

// Writes the cells known without a measurement and reports through the two flags which sort of
// valve occurred. The flags are only ever set, never cleared, so they add up over all rows. A row
// without a valve product changes neither.
void CSheetHMCalc::FillMeasDesign(const SMeasRow& r, int row, const CDB_KelProduct* valve, bool* signal, bool* other)
{
    CDS_HydroMod* hm = r.hm;
    WriteMeasValveText(Meas_Valve, row, hm, valve);
    WriteText(Meas_Presetting, row, MeasDesignPresetting(r, valve));
    if (valve) {
        // A signal coefficient of -1 stands for no value, so such a valve counts among those with
        // settings.
        if (valve->IsKvSignal() && valve->GetKvSignal() != -1) {
            WriteText(Meas_KvSignal, row, MsPhys(PHYS_VALVCOEFF, valve->GetKvSignal()));
            *signal = true;
        } else {
            *other = true;
        }
    }
    double flow = 0;
    if (r.side == 0) {
        // The primary side takes the circuit's own flow. The secondary side takes that of its
        // balancing valve if it is above zero, otherwise the total of the secondary pipe. Where
        // nothing positive is found, the cell gets the placeholder from GetNumberPunctuation.
        flow = hm->GetQ();
    } else if (hm->GetpSecBv() && hm->GetpSecBv()->GetQ() > 0) {
        flow = hm->GetpSecBv()->GetQ();
    } else if (CPipes* pipe = hm->GetpSecondaryPipe()) {
        flow = pipe->GetTotalQ();
    }
    WriteText(Meas_DesignFlow, row, flow > 0 ? MsPhys(PHYS_FLOW, flow) : GetNumberPunctuation());
}

// Overwrites the design cells of the row with the values of one record. The index must come from
// ChooseMeasRecord, as the record is used without a null check.
void CSheetHMCalc::FillMeasRecord(const SMeasRow& r, int row, int record)
{
    CDS_HydroMod* hm = r.hm;
    const MeasData& m = *hm->GetMeasData(record);
    const bool kordel = m.m_Instrument == MeasData::KORDEL;
    // A negative time clears the date cell but the rest is still written. With a time of 0 a
    // KORDEL record goes on without a date, while another record ends here and leaves the design
    // values standing.
    if (m.m_MeasDateAndTime != 0) {
        const QString when = m.m_MeasDateAndTime < 0 ? QString()
                                                      : FormatTimeById(m.m_MeasDateAndTime, kMsDateFormat) + u' ' +
                                                            FormatTimeById(m.m_MeasDateAndTime, kMsTimeFormat);
        WriteText(Meas_DateTime, row, when);
    } else if (!kordel) {
        // The newer instrument's record without a date holds nothing to show.
        return;
    }
    // This compares the whole value and does not test a bit, so only a pure temperature record
    // lacks the fluid. Temperature combined with another kind still shows it.
    const bool fluid = m.m_QMType != MeasData::QMundef && m.m_QMType != MeasData::QMTemp;
    WriteText(Meas_WaterChar, row, fluid ? MsPhys(PHYS_TEMP, m.m_WaterChar.GetTemp()) : QString());
    const CDB_KelProduct* valve = MeasRecordValve(hm, record);
    if (valve)
        WriteText(Meas_Valve, row, valve->GetName());
    // The presetting of a KORDEL record is read from the circuit, that of the other instrument
    // from the record. If the source holds nothing above zero, the design text already in the cell
    // stays.
    if (kordel && hm->GetPresetting() > 0)
        WriteText(Meas_Presetting, row, MeasSetting(hm->GetPresetting(), 3, valve, 1));
    else if (!kordel && m.m_dDesignOpening > 0)
        WriteText(Meas_Presetting, row, MeasSetting(m.m_dDesignOpening, 2, valve, 1));
    if (m.GetOpening() > 0)
        WriteText(Meas_Setting, row, MeasSetting(m.GetOpening(), 2, valve, 1));
    WriteText(Meas_Kv, row, m.GetKvText());
    if (valve && valve->IsKvSignal() && valve->GetKvSignal() != -1)
        WriteText(Meas_KvSignal, row, MsPhys(PHYS_VALVCOEFF, valve->GetKvSignal()));
    FillMeasFlowAndTemps(hm, row, record);
}

// Writes the measured values that the record's kind bits announce. Temperatures are the exception:
// they are written for every kind, each as soon as its sensor has a reading.
void CSheetHMCalc::FillMeasFlowAndTemps(CDS_HydroMod* hm, int row, int record)
{
    const MeasData& m = *hm->GetMeasData(record);
    const int kinds = m.m_QMType;
    if (kinds & MeasData::QMPower)
        WriteText(Meas_Power, row, MsPhys(PHYS_POWER, m.GetMeasPower()));
    if (kinds & (MeasData::QMPower | MeasData::QMFlow)) {
        // A flow or power record shows its pressure in the flow group. A pressure record puts the
        // same field into the pressure group further down, so a record with both kinds fills both
        // cells.
        WriteText(Meas_FlowDp, row, MsPhys(PHYS_DIFFPRESS, m.m_dMeasDp));
        const double designDp = m.m_Instrument == MeasData::KORDEL ? hm->GetDpd() : m.GetDesignDp();
        // The circuit's design pressure may be negative and is left out only at zero. A design
        // pressure taken from the record must be above zero.
        if ((m.m_Instrument == MeasData::KORDEL && designDp != 0) || designDp > 0)
            WriteText(Meas_FlowDesignDp, row, MsPhys(PHYS_DIFFPRESS, designDp));
        const double flow = m.GetMeasFlow();
        if (flow != 0)
            WriteText(Meas_Flow, row, MsPhys(PHYS_FLOW, flow));
        // A design flow of 0 leaves the deviation empty, which also avoids dividing by zero. A
        // negative one is treated as a ratio of 0 and shows -100.
        if (flow != 0 && m.m_dDesignQ != 0)
            WriteText(Meas_FlowDev, row, MeasDeviation(m.m_dDesignQ > 0 ? flow / m.m_dDesignQ * 100.0 : 0.0));
    }
    const std::pair<int, int> sensors[] = {{MeasData::DTS2onDPS, Meas_Temp2DPS},
                                           {MeasData::DTS1onDPS, Meas_Temp1DPS},
                                           {MeasData::DTSonHH, Meas_TempHH},
                                           {MeasData::DTSRef, Meas_TempRef}};
    for (const auto& [sensor, col] : sensors)
        WriteText(col, row, m.m_dT[sensor] > kMsNoTemp ? MsPhys(PHYS_TEMP, m.m_dT[sensor]) : QString());
    const int s1 = m.m_UsedDTSensor[0], s2 = m.m_UsedDTSensor[1];
    // The indices are checked before they are used, as they select entries of the reading array.
    // The sign is dropped, so 70 and 50 degrees give 20 whichever sensor comes first.
    if (s1 >= 0 && s1 <= 3 && s2 >= 0 && s2 <= 3 && m.m_dT[s1] > kMsNoTemp && m.m_dT[s2] > kMsNoTemp)
        WriteText(Meas_DT, row, MsPhys(PHYS_DIFFTEMP, std::fabs(m.m_dT[s1] - m.m_dT[s2])));
    if (kinds & MeasData::QMDp)
        WriteText(Meas_Dp, row, MsPhys(PHYS_DIFFPRESS, m.m_dMeasDp));
    if (kinds & MeasData::QMDpl)
        WriteText(Meas_Dpl, row, MsPhys(PHYS_DIFFPRESS, m.m_dMeasDpl));
    // A record measured without a valve of the circuit carries no design flow: the circuit's own
    // (written with the design columns) stays.
    if (m.m_dDesignQ > 0)
        WriteText(Meas_DesignFlow, row, MsPhys(PHYS_FLOW, m.m_dDesignQ));
}
