// The result columns of the Dp-controller batch grid: the controller's (11 to 23) and its
// measuring valve's (24 to 39) under two titles, how each cell of a row's pair is written, and
// the tip that tells why a value is coloured.
#include "batch/selection/dlgbatchseldpc.h"

#include "catalogue/characteristic.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "catalogue/thing.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selectdpclist.h"
#include "selection/selectedproducts.h"

using namespace DlgOutputHelper;

namespace {

// The group, menu and location ids load plain texts through LoadLocalizedString. The kIdsTip ids
// are templates: FormatStringById1 puts one ready-made detail text into them, such as a comparison
// or a range.
constexpr int kIdsDpCGroupTitle = 24623;
constexpr int kIdsMvGroupTitle = 24624;
constexpr int kIdsDpCMenuTitle = 24621;
constexpr int kIdsMvMenuTitle = 24622;
constexpr int kIdsPrimary = 24626;
constexpr int kIdsSecondary = 24627;
constexpr int kIdsTipMvInStabilised = 24628;
constexpr int kIdsTipDpMinLow = 23446;
constexpr int kIdsTipDplLow = 23447;
constexpr int kIdsTipDplHigh = 23448;
constexpr int kIdsTipTemperature = 23449;
constexpr int kIdsTipPipeLinDp = 23450;
constexpr int kIdsTipPipeVelocity = 23451;
constexpr int kIdsTipFullOpenLow = 23463;
constexpr int kIdsTipHalfOpenLow = 23464;
constexpr int kIdsTipHalfOpenHigh = 23465;
constexpr int kIdsTipSettingLow = 23469;
// Unlike the other tips this template takes two texts, the given Dp max and the controller's own,
// so it is filled by FormatStringById2.
constexpr int kIdsTipDpMaxHigh = 24518;
// The second title row: its titles lie in the "Output" group (1) of title row 0.
constexpr qint32 kPairTitleRow = 1;
// These group ids count within title row 1 and must be the same in InitColumns, which assigns
// columns to them, and in InitColumnHeaders, which titles them. kOutputTitleGroup is also 1 but
// belongs to row 0, so it cannot stand in for kMvGroup.
constexpr qint32 kDpCGroup = 0;
constexpr qint32 kMvGroup = 1;
constexpr qint32 kOutputTitleGroup = 1;
constexpr double kPairTitleHeight = 12.75;
constexpr quint32 kPairTitleBack = 0x878787;
constexpr quint32 kPairTitleText = 0xFFFFFF;
constexpr quint32 kPairBorder = 0xC0C0C0;

// "value op limit": the value without unit, the limit with it (every comparison tip).
QString DpCComparison(int quantity, double value, const char* op, double limit, int digits = -1, int decimals = -1)
{
    // The operator brings its own spaces: " < " yields "value < limit unit". Both numbers use the
    // same digits and decimals so that they can be compared by eye.
    const QString shown = FormatPhysValue(quantity, value, false, digits, decimals);
    return shown + QLatin1String(op) + FormatPhysValue(quantity, limit, true, digits, decimals);
}

// "[min - max]", both without unit.
QString DpCRange(int quantity, double minimum, double maximum)
{
    const QString low = FormatPhysValue(quantity, minimum, false);
    return u'[' + low + QStringLiteral(" - ") + FormatPhysValue(quantity, maximum, false) + u']';
}

QString DpCTipText(int textId, const QString& detail)
{
    QString out;
    FormatStringById1(out, textId, detail);
    return out;
}

// WriteTempRangeCell and WritePipeCell colour a cell themselves, so their callers read the verdict
// back from the cell's text colour flag. A null cell counts as not marked.
bool DpCIsMarked(const CCellBase* cell) { return cell && cell->m_bTextColor; }

} // namespace

void CDlgBatchSelDpC::InitColumns()
{
    // The base runs first because the result columns are added behind its own; without grid data
    // there is nothing to extend.
    CDlgBatchSelBase::InitColumns();
    if (!m_pBatchSelData)
        return;
    // The controller and its measuring valve share many header texts (22783, 22784 and 23973, for
    // instance), so only the group title above tells the two columns apart. Ranges are text
    // columns, since one cell holds two values.
    static constexpr SResultColumn kResults[] = {
        {ColDpCName, 22783, CK_TEXT, -1, 0, {0, -1, -1}, 20},
        {ColDpCBodyMaterial, 22784, CK_TEXT, -1, 0, {0, -1, -1}, 12},
        {ColDpCConnection, 22785, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDpCVersion, 22786, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDpCPN, 22788, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDpCSize, 23973, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDpCDpMin, 22034, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, 3, 0}, 10},
        {ColDpCDplRange, 21671, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDpCDpMax, 24517, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, 3, 0}, 10},
        {ColDpCTempRange, 23397, CK_TEXT, PHYS_TEMP, 0, {0, -1, -1}, 10},
        {ColDpCPipeName, 23974, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColDpCPipeLinDp, 23975, CK_NUMBER, PHYS_LINDP, 0, {PHYS_LINDP, 3, 0}, 10},
        {ColDpCPipeV, 23976, CK_NUMBER, PHYS_VELOCITY, 0, {PHYS_VELOCITY, 3, 0}, 10},
        {ColMvName, 22783, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvLocation, 24625, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvBodyMaterial, 22784, CK_TEXT, -1, 0, {0, -1, -1}, 12},
        {ColMvConnection, 22785, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvVersion, 22786, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvPN, 22788, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvSize, 23973, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvSetting, 22998, CK_NUMBER, -1, 23022, {0, 2, 2}, 10},
        {ColMvDpSignal, 21632, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColMvDp, 22790, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColMvDpFullOpen, 10131, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColMvDpHalfOpen, 10143, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColMvTempRange, 23397, CK_TEXT, PHYS_TEMP, 0, {0, -1, -1}, 10},
        {ColMvPipeName, 23974, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColMvPipeLinDp, 23975, CK_NUMBER, PHYS_LINDP, 0, {PHYS_LINDP, -1, -1}, 10},
        {ColMvPipeV, 23976, CK_NUMBER, PHYS_VELOCITY, 0, {PHYS_VELOCITY, -1, -1}, 10},
    };
    AddResultColumns(kResults, ColDpCName);
    // The pair's two groups lie on the second title row.
    for (qint32 id = ColDpCName; id <= ColLastResult; ++id) {
        BatchSelColumn& column = m_pBatchSelData->m_mapColumns[id];
        // Ids 11 to 23 fall below ColMvName (24) and join the controller's group; 24 to 39 join
        // the measuring valve's. A column inserted into the enum must therefore stay on its own
        // side of ColMvName.
        const qint32 group = id < ColMvName ? kDpCGroup : kMvGroup;
        // Header and data definition get the same row and group, so that a column's title cell and
        // its values stay under one pair title.
        column.m_HeaderDef.m_iGroupRow = column.m_DataDef.m_iGroupRow = kPairTitleRow;
        column.m_HeaderDef.m_iGroupId = column.m_DataDef.m_iGroupId = group;
        // Fixed columns are left out of the column menu by GetOptionalColumns, so the user cannot
        // switch off the two names and the location; InitDefaultColumns shows these same three.
        column.m_bFixed = id == ColDpCName || id == ColMvName || id == ColMvLocation;
    }
}

bool CDlgBatchSelDpC::InitColumnHeaders()
{
    if (!CDlgBatchSelBase::InitColumnHeaders())
        return false;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    // From here on each way out has to hand this value back to ResumeRedraw. The early return
    // above lies before the pause and owes nothing.
    const bool paused = PauseRedraw();
    // Both pair titles are built from this one definition. Its group is that of the "Output" title
    // on row 0, which places them beneath it.
    CColumnDef title(CK_TEXT, -1, 0, kOutputTitleGroup, false, true, true, false, false, false, false, false, false);
    title.m_bRightBorder = true;
    title.m_crRightBorder = kPairBorder;
    const CFontDef font(QStringLiteral("Verdana"), 9, 1, 1, true, false, false, kPairTitleBack, kPairTitleText);
    const std::pair<qint32, int> groups[] = {{kDpCGroup, kIdsDpCGroupTitle}, {kMvGroup, kIdsMvGroupTitle}};
    for (auto [group, text] : groups) {
        // The title has to exist before its font is set, because the font call finds it by the
        // same title row and group.
        data.AddGroupTitle(kPairTitleRow, group, title, AppServices().LoadLocalizedString(text), k);
        data.SetGroupTitleFont(kPairTitleRow, group, font, k);
    }
    data.SetTitleRowHeight(kPairTitleRow, kPairTitleHeight, k);
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelDpC::InitDefaultColumns()
{
    const bool paused = PauseRedraw();
    // The result is chained: after the first failure no further column is shown, yet the redraw is
    // still resumed below. If column 11 fails, 24 and 25 are not tried and the answer is false.
    bool shown = CDlgBatchSelBase::InitDefaultColumns();
    // The box's input column belongs to the inputs shown from the start.
    for (qint32 id : {ColDpBranch, ColKvs})
        if (const BatchSelColumn* column = Column(id); shown && column && column->m_bInAll)
            shown = ShowColumn(id);
    // These come after the input column, so the results start to the right of the inputs in the
    // default layout.
    for (qint32 id : {ColDpCName, ColMvName, ColMvLocation})
        shown = shown && ShowColumn(id);
    ResumeRedraw(paused);
    return shown;
}

bool CDlgBatchSelDpC::ShowColumn(qint32 columnId)
{
    // WriteResultCell skips hidden columns, so a column switched on after a Suggest has no cells
    // yet. The shared helper shows it and fills it, with ColDpCName marking where result columns
    // begin.
    return ShowColumnFilled(columnId, ColDpCName);
}

// ---- Cells ----------------------------------------------------------------------------------

void CDlgBatchSelDpC::AddTip(CCellBase* cell, const BatchSelRow& row, const QString& tip)
{
    if (!cell || !m_pBatchSelData)
        return;
    // Tips are switched on with each text added, so callers need no set-up of their own. An empty
    // text is passed on as it is.
    m_pBatchSelData->EnableTextTips(true, m_eSelectionKind);
    m_pBatchSelData->AddCellTextTip(cell, row.m_iRow, tip, m_eSelectionKind);
}

void CDlgBatchSelDpC::WriteResultCell(CMessageBase* message, const BatchSelRow& row, qint32 columnId)
{
    // This method is the gate for the two cell writers: they dereference the controller
    // suggestion, the project's fluid and the technical parameters without testing them, so they
    // must be reached only through here.
    if (!message || !m_pBatchSelData || columnId < ColDpCName || columnId > ColLastResult)
        return;
    // A column outside "Add all" or hidden gets no cell; that is how column 19 stays unwritten
    // while its box is off. A row without a controller gets nothing at all, not even in the
    // measuring valve's columns.
    const BatchSelColumn* column = Column(columnId);
    if (!column || !column->m_bInAll || !column->m_bShown || !DpCSuggestion(row) || !GetProjectFluid()
        || !CKelDatastruct::GetpTechParams(m_pProjectDB))
        return;
    // Column 23 is the last one for the controller, 24 the first for the measuring valve. Each
    // writer's default case relies on this split.
    if (columnId < ColMvName)
        WriteDpCCell(message, row, columnId);
    else
        WriteMvCell(message, row, columnId);
}

void CDlgBatchSelDpC::WriteDpCCell(CMessageBase* message, const BatchSelRow& row, qint32 columnId)
{
    using TP = CDS_TechnicalParameter;
    const CSelectedValve& s = *DpCSuggestion(row);
    // The cast is unchecked: a row's first suggestion has to hold a controller, otherwise the
    // range and Dp max calls below would act on the wrong type.
    const auto& dpc = *static_cast<CDB_DpController*>(s.GetIDPtr().MP);
    const TP& tech = *CKelDatastruct::GetpTechParams(m_pProjectDB);
    const CColumnDef& def = Column(columnId)->m_DataDef;
    // The value goes in as SI together with the column's quantity, digits and decimals, so the
    // number format is decided in InitColumns and not in the cases below.
    auto number = [&](double si) {
        return message->SetNumber(columnId, si, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    auto text = [&](const QString& t) { return message->SetText(columnId, t, true); };
    switch (columnId) {
    case ColDpCName: text(dpc.GetName()); break;
    case ColDpCBodyMaterial: text(dpc.GetBodyMaterial()); break;
    case ColDpCConnection: text(dpc.GetConnect()); break;
    case ColDpCVersion: text(dpc.GetVersion()); break;
    case ColDpCPN: text(PassProductText(dpc, columnId, [&] { return dpc.GetPN(); })); break;
    case ColDpCSize: text(dpc.GetSize()); break;
    case ColDpCDpMin: {
        // The controller's minimum Dp: its Dp fully open at the row's flow (the list's first value).
        const double dpMin = s.GetValue1();
        // The limit is compared here and not taken from a flag. With a limit of 5000 Pa, a minimum
        // Dp of 3000 Pa is coloured as a warning and explained, while exactly 5000 Pa stays plain.
        const double limit = tech.GetValue(TP::eDpCMinDp);
        CCellBase* cell = number(dpMin);
        if (limit > dpMin) {
            MarkResultCell(cell, kResultWarningColour);
            AddTip(cell, row, DpCTipText(kIdsTipDpMinLow, DpCComparison(PHYS_DIFFPRESS, dpMin, " < ", limit)));
        }
        break;
    }
    case ColDpCDplRange: {
        CCellBase* cell = text(dpc.FormatDplRange(false));
        // The selection has already judged the range and left flags. High is tested first, so it
        // wins if both are set. An end of -1.0 means the range has none there. With a branch Dp of
        // 30000 Pa and an upper end of 25000 Pa, the cell takes the error colour and the tip
        // compares the two.
        const bool high = s.IsFlagSet(CSelectDpCList::eDplHigh);
        if (!high && !s.IsFlagSet(CSelectDpCList::eDplLow))
            break;
        MarkResultCell(cell, kResultErrorColour);
        // A range without the end the Dp passes has nothing to compare with: an empty tip.
        QString tip;
        if (high && dpc.GetDplmax() != -1.0)
            tip = DpCTipText(kIdsTipDplHigh,
                             DpCComparison(PHYS_DIFFPRESS, row.m_dDpBranch, " > ", dpc.GetDplmax(), 3, 0));
        else if (!high && dpc.GetDplmin() != -1.0)
            tip = DpCTipText(kIdsTipDplLow,
                             DpCComparison(PHYS_DIFFPRESS, row.m_dDpBranch, " < ", dpc.GetDplmin(), 3, 0));
        AddTip(cell, row, tip);
        break;
    }
    case ColDpCDpMax: {
        CCellBase* cell = number(dpc.GetDpmax());
        // m_dDpMax is 0 while the box is off, so a controller with a positive limit is then not
        // marked. A given 400000 Pa against a limit of 250000 Pa takes the error colour; equal
        // values pass.
        if (m_dDpMax > dpc.GetDpmax()) {
            MarkResultCell(cell, kResultErrorColour);
            QString tip;
            const QString given = FormatPhysValue(PHYS_DIFFPRESS, m_dDpMax, true, 3, 0);
            FormatStringById2(tip, kIdsTipDpMaxHigh, given,
                              FormatPhysValue(PHYS_DIFFPRESS, dpc.GetDpmax(), true, 3, 0));
            AddTip(cell, row, tip);
        }
        break;
    }
    case ColDpCTempRange: {
        WriteTempRangeCell(message, columnId, dpc, *GetProjectFluid());
        // The helper writes the cell and decides on its colour, so the cell is looked up again
        // afterwards and gets a tip only when it was marked.
        if (CCellBase* cell = message->FindCell(columnId); DpCIsMarked(cell))
            AddTip(cell, row, DpCTipText(kIdsTipTemperature, dpc.GetTempRange(false)));
        break;
    }
    // Only the pipe columns 21 to 23 arrive here. A new controller column without a case of its
    // own would wrongly be treated as one of them.
    default: WritePipeCellWithTip(message, row, dpc, columnId, {ColDpCPipeName, ColDpCPipeLinDp, ColDpCPipeV}); break;
    }
}

void CDlgBatchSelDpC::WritePipeCellWithTip(CMessageBase* message, const BatchSelRow& row, const CDB_KelProduct& product,
                                           qint32 columnId, const SPipeColumns& ids)
{
    using TP = CDS_TechnicalParameter;
    WritePipeCell(message, row, product, columnId, ids);
    // The lookup must follow WritePipeCell, which creates the cell. The pipe name has no limit to
    // leave, so it is given a null cell and ends at the next check.
    CCellBase* cell = columnId == ids.name ? nullptr : message->FindCell(columnId);
    const TP* tech = CKelDatastruct::GetpTechParams(m_pProjectDB);
    if (!DpCIsMarked(cell) || !tech)
        return;
    // The range the value left, that of the technical parameters.
    const bool linear = columnId == ids.linDp;
    // With the name column already gone, whatever is not the linear Dp is the velocity. Each
    // branch pairs the quantity with its own two parameters, so the tip shows the range in the
    // matching unit.
    const QString range =
        linear ? DpCRange(PHYS_LINDP, tech->GetValue(TP::ePipeMinDp), tech->GetValue(TP::ePipeMaxDp))
               : DpCRange(PHYS_VELOCITY, tech->GetValue(TP::ePipeMinVel), tech->GetValue(TP::ePipeMaxVel));
    AddTip(cell, row, DpCTipText(linear ? kIdsTipPipeLinDp : kIdsTipPipeVelocity, range));
}

void CDlgBatchSelDpC::WriteMvCell(CMessageBase* message, const BatchSelRow& row, qint32 columnId)
{
    using TP = CDS_TechnicalParameter;
    // Null is a normal case: a row may have a controller and no measuring valve.
    const CSelectedValve* s = MvSuggestion(row);
    if (!s) {
        // Without measuring valve: "-" where its facts would stand, nothing else.
        if ((columnId >= ColMvName && columnId <= ColMvSize) || columnId == ColMvPipeName)
            message->SetText(columnId, QStringLiteral("-"), true);
        // The numeric columns, the temperature range and the rest of the pipe columns (31 to 36,
        // 38 and 39) stay unwritten for such a row.
        return;
    }
    const auto& mv = *static_cast<CDB_KelProduct*>(s->GetIDPtr().MP);
    // The controller's suggestion is needed too, because the flag that the measuring valve was
    // moved is kept there and not on the valve's own.
    const CSelectedValve& dpcSuggestion = *DpCSuggestion(row);
    const TP& tech = *CKelDatastruct::GetpTechParams(m_pProjectDB);
    const CColumnDef& def = Column(columnId)->m_DataDef;
    auto number = [&](double si) {
        return message->SetNumber(columnId, si, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    auto text = [&](const QString& t) { return message->SetText(columnId, t, true); };
    // Colour and tip go together for warnings. The temperature case does not use this helper,
    // since it marks with the error colour.
    auto warn = [&](CCellBase* cell, const QString& tip) {
        MarkResultCell(cell, kResultWarningColour);
        AddTip(cell, row, tip);
    };
    // Read once for the fully open and the half open case, which share this lower limit.
    const double valveMinDp = tech.GetValue(TP::eValvMinDp);
    switch (columnId) {
    case ColMvName: text(mv.GetName()); break;
    case ColMvLocation: {
        // The selection moved the valve into the stabilised part when nothing fitted outside it.
        const bool moved = dpcSuggestion.IsFlagSet(CSelectedBase::eBatchDpC);
        // The condition groups as (moved or m_iMvLoc not 0). With m_iMvLoc 0 and the flag set, the
        // cell reads as secondary and carries the warning; with m_iMvLoc 1 and no flag it reads
        // the same without one.
        CCellBase* cell =
            text(AppServices().LoadLocalizedString(moved || m_iMvLoc != 0 ? kIdsSecondary : kIdsPrimary));
        if (moved)
            warn(cell, DpCTipText(kIdsTipMvInStabilised, FormatPhysValue(PHYS_DIFFPRESS, row.m_dDpBranch, true, 2, 0)));
        break;
    }
    case ColMvBodyMaterial: text(mv.GetBodyMaterial()); break;
    case ColMvConnection: text(mv.GetConnect()); break;
    case ColMvVersion: text(mv.GetVersion()); break;
    case ColMvPN: text(PassProductText(mv, columnId, [&] { return mv.GetPN(); })); break;
    case ColMvSize: text(mv.GetSize()); break;
    case ColMvSetting: {
        CCellBase* cell = number(s->GetSetting());
        if (!s->IsFlagSet(CSelectedBase::eFullyOpen | CSelectedBase::eSetting))
            break;
        // Settings in the characteristic's form: its decimals, trailing zeros dropped when discrete.
        QString tip;
        // The minimum recommended setting comes from the characteristic. A valve without one still
        // gets the warning colour, only with an empty tip.
        if (const CDB_ValveCharacteristic* characteristic = mv.GetValveCharacteristic()) {
            const int decimals = characteristic->GetSettingDecimals();
            const bool discrete = characteristic->IsDiscrete();
            const QString setting = FormatDouble(s->GetSetting(), 2, decimals, discrete);
            tip = DpCTipText(kIdsTipSettingLow, setting + QStringLiteral(" < ")
                                                    + FormatDouble(characteristic->GetMinRecSetting(), 2, decimals,
                                                                   discrete));
        }
        warn(cell, tip);
        break;
    }
    // A valve without a Kv signal has no signal Dp to show. The dash is written with the column's
    // quantity and format, unlike the plain text dashes of a row without a valve.
    case ColMvDpSignal:
        if (mv.IsKvSignal())
            number(s->GetDpSignal());
        else
            message->SetNumberText(columnId, QStringLiteral("-"), def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                   true);
        break;
    case ColMvDp: number(s->GetDp()); break;
    case ColMvDpFullOpen: {
        CCellBase* cell = number(s->GetDpFullOpen());
        // The flag decides on the warning, not a comparison made here; the limit is only fetched
        // to be shown in the tip.
        if (s->IsFlagSet(CSelectedBase::eDpFullOpen))
            warn(cell, DpCTipText(kIdsTipFullOpenLow,
                                  DpCComparison(PHYS_DIFFPRESS, s->GetDpFullOpen(), " < ", valveMinDp)));
        break;
    }
    case ColMvDpHalfOpen: {
        const double half = s->GetDpHalfOpen();
        CCellBase* cell = number(half);
        if (!s->IsFlagSet(CSelectedBase::eDpHalfOpen))
            break;
        // The upper limit depends on the valve, so it is asked for with the product, while the
        // lower one is the same for all valves.
        const double valveMaxDp = tech.GetValveMaxDp(&mv);
        QString tip;
        // The flag does not say which end was passed, so the value is compared again. With limits
        // of 3000 and 20000 Pa, 2000 Pa gets the low tip and 25000 Pa the high one; a flagged
        // 10000 Pa would be coloured with an empty tip.
        if (valveMinDp > half)
            tip = DpCTipText(kIdsTipHalfOpenLow, DpCComparison(PHYS_DIFFPRESS, half, " < ", valveMinDp));
        else if (half > valveMaxDp)
            tip = DpCTipText(kIdsTipHalfOpenHigh, DpCComparison(PHYS_DIFFPRESS, half, " > ", valveMaxDp));
        warn(cell, tip);
        break;
    }
    case ColMvTempRange: {
        CCellBase* cell = text(mv.GetTempRange(false));
        // Here the suggestion's own flag decides, whereas the controller's range is judged by
        // WriteTempRangeCell while it is being written.
        if (s->IsFlagSet(CSelectedBase::eTemperature)) {
            MarkResultCell(cell, kResultErrorColour);
            AddTip(cell, row, DpCTipText(kIdsTipTemperature, mv.GetTempRange(false)));
        }
        break;
    }
    // The pipe columns 37 to 39 end here, handled as the controller's are but with the measuring
    // valve's size and ids.
    default: WritePipeCellWithTip(message, row, mv, columnId, {ColMvPipeName, ColMvPipeLinDp, ColMvPipeV}); break;
    }
}

// ---- Column menu and documentation ----------------------------------------------------------

void CDlgBatchSelDpC::GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list)
{
    // On this early return the caller's list keeps its old content. Past it the list is cleared,
    // so an empty column map leaves an empty menu.
    if (!list || !isVisible() || !m_pBatchSelData)
        return;
    list->clear();
    // The running key keeps the entries in the order in which they are added; the lambda advances
    // it by reference.
    qint32 key = 0;
    auto add = [&](qint32 id, const QString& text, bool shown, bool enabled, bool separator) {
        CDlgBatchSelectionOutput::_sColumnMenuEntry entry;
        entry.iColumnId = id;
        entry.strText = text;
        entry.bShown = shown;
        entry.bEnabled = enabled;
        entry.bSeparator = separator;
        (*list)[key++] = entry;
    };
    if (m_pBatchSelData->m_mapColumns.empty())
        return;
    for (qint32 id = ColDpCName; id <= ColLastResult; ++id) {
        // This test has to stand before the skip of fixed columns: 11 and 24 are fixed themselves,
        // and both headings would be lost if the skip came first.
        if (id == ColDpCName || id == ColMvName) {
            // A heading is an entry with the column id -1, disabled so that it cannot be picked; a
            // separator follows it. With all columns present the menu has 30 entries: 12 and 14
            // columns, two headings and two separators.
            add(-1, AppServices().LoadLocalizedString(id == ColDpCName ? kIdsDpCMenuTitle : kIdsMvMenuTitle), false,
                false, false);
            add(-1, QString(), false, false, true);
        }
        const BatchSelColumn* column = Column(id);
        if (!column || column->m_bFixed)
            continue;
        // Dp max means something only with the Dp max box.
        add(id, column->m_strHeader, column->m_bShown, id != ColDpCDpMax || column->m_bInAll, false);
    }
}

void CDlgBatchSelDpC::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                          CData** product, qint32* kind)
{
    // The base answers first, and its answer stands whenever no product is found below, as for an
    // input column or an unknown row.
    CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    if (!m_pBatchSelData)
        return;
    const auto it = m_pBatchSelData->m_mapRows.find(dataRow);
    if (it == m_pBatchSelData->m_mapRows.end())
        return;
    const CSelectedValve* s = nullptr;
    // The controller's pipe columns 21 to 23 are left out and keep the base's answer, whereas the
    // measuring valve's range runs on through its pipe columns up to 39.
    if (columnId >= ColDpCName && columnId <= ColDpCTempRange)
        s = DpCSuggestion(it->second);
    else if (columnId >= ColMvName && columnId <= ColLastResult)
        s = MvSuggestion(it->second);
    // A suggestion whose object is not a CDB_Product yields null here and leaves the outputs as
    // the base set them.
    auto* chosen = s ? dynamic_cast<CDB_Product*>(s->GetIDPtr().MP) : nullptr;
    if (!chosen)
        return;
    // Each output is optional: a caller passes null for what it does not need.
    if (quickRef)
        *quickRef = chosen->IsQrsAvailable();
    if (fullCat)
        *fullCat = chosen->HasDocumentation();
    if (product)
        *product = chosen;
    if (kind)
        *kind = 0;
}
