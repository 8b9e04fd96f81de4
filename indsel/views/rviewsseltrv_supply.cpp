// The supply sheets of the radiator-set view: the thermostatic valves or inserts (sheet 1), the
// flow-limited valves (sheet 2), the "Other insert" summary (sheet 3), their recomputation for a
// return valve's Dp and the tips of sheets 1 and 2.
#include "indsel/views/rviewsseltrv.h"
#include "indsel/views/rviewsseltrv_util.h"

#include "catalogue/cvkinds.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/specialchar.h"
#include "core/appservices.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "project/selectpipe.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selecttrvlist.h"
#include "ui/textpattern.h"

namespace {

using namespace trvview;

// Curve position of a valve read with its thermostatic head (2 K deviation), and without.
constexpr int kTrvHeadDeviation = 2;
// Technical-parameter default of the least share of the Dp a thermostatic valve should take.
constexpr double kTrvDefaultMinDpRatio = 0.25;

// The lowest and highest flow (m3/s) the valve's settings can limit to; false without curve.
bool TrvFlowRange(const CDB_FLCVCharacteristic* ch, double& qLow, double& qHigh)
{
    // A null characteristic and a negative lowest flow both mean that there is no range. qLow and
    // qHigh are then left untouched, so callers must read them only after a true result.
    if (!ch || ch->GetLowestFlow() < 0)
        return false;
    qLow = ch->GetLowestFlow();
    qHigh = ch->GetHighestFlow();
    return true;
}

double TrvMinDpRatio(const CDS_TechnicalParameter* tech)
{
    // A null parameter set is turned into -1.0 so that it fails the same positive test as an unset
    // or zero ratio, and all of these end at the default of 0.25.
    const double ratio = tech ? tech->GetValue(CDS_TechnicalParameter::eTrvMinDpRatio) : -1.0;
    return ratio > 0 ? ratio : kTrvDefaultMinDpRatio;
}

} // namespace

// ---- Building ---------------------------------------------------------------------------------

CSheetDescription* CRViewSSelTrv::PrepareTrvSheet(int sheetId, int lastCol)
{
    CSheetDescription* sheet = CreateSSheet(sheetId);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    // Both the sheet and its grid are checked here. Callers test just the returned sheet for null
    // and then use its grid pointer directly.
    if (!grid)
        return nullptr;
    InitResultGrid(grid);
    SSSetMaxCols(grid, lastCol);
    return sheet;
}

// Writes rows 1 to 4, the fixed head above the valve rows, from the layout of the sheet's id. It
// has to run before rows are added, because it sets the row count to 4 and TrvStartRow then
// appends below.
void CRViewSSelTrv::WriteValveHeader(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int sheetId = sheet->GetSheetID();
    const TrvLayout& l = TrvLayoutOf(sheetId);
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, l.Last, 4, QString(), kTrvStaticStyle);
    const double heights[4] = {6.375, 19.125, 25.5, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    // Widths are set up once per sheet id and then reused when the sheet is rebuilt. If the map
    // still holds no entry afterwards, value() gives an empty map and the loop below sets nothing.
    if (!m_RememberedWidths.contains(quint16(sheetId)))
        InitColumnWidths(sheetId);
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(sheetId));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    // This column carries the product descriptions: the row fillers store the valve there through
    // GetFirstSelectionColumn, and SupplyTip reads it back through the layout's Pointer.
    sheet->AddSelectionColumn(l.Pointer);
    sheet->SetClickColumn(l.Name);
    sheet->SetHighlightColumns(l.FirstBand, l.LastBand);

    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    // Row 3 takes the title and row 4 the unit. For example, the Dp column has PHYS_DIFFPRESS and
    // shows the user's pressure unit, the setting has -2 and shows a fixed text, and the name has
    // -1 and leaves row 4 empty.
    for (int i = 0; i < l.HeaderCount; ++i) {
        const TrvHeader& h = l.Headers[i];
        grid->SetCellTextByID(h.Col, 3, h.TitleId);
        if (h.Quantity == -2)
            grid->SetCellTextByID(h.Col, 4, 23022);
        else if (h.Quantity >= 0)
            grid->SetCellText(h.Col, 4, TrvUnitName(h.Quantity));
    }
    // Brings m_Inputs up to date before the actuator type and the pipe series are read from it.
    // The Kv title depends on the actuator type, which is why it is written here and has no entry
    // in kTrvHeaders.
    RefreshInputs();
    // The Kv of a valve with its head is read 2 K off the set point; an actuator's is the Kvs.
    if (sheetId == kTrvSheet)
        grid->SetCellTextByID(TrvColKv, 3, m_Inputs.iActuatorType == 0 ? 23486 : 23487);
    TrvBorder(grid, l, 4, SS_BORDER_BOTTOM, SS_COLOR_NEUTRAL);

    // The pipe series chosen in the inputs goes first. If none is chosen, the last series known to
    // the list stands in, and without a list the title is written with a null series.
    const CTable* series = dynamic_cast<CTable*>(m_Inputs.PipeSeriesIDPtr.MP);
    if (!series && m_pList)
        series = m_pList->GetLastPipeSeries();
    WriteSheetTitle(sheet, l.TitleFirst, l.LastBand, l.TitleId, l.PipeSize, l.PipeV, series);
}

// Common start of sheets 1 and 2: grid, header, zeroed counters and no remarks left from an
// earlier filling. The caller adds the rows next and then calls FinishValveSheet, which stores the
// real counts.
CSheetDescription* CRViewSSelTrv::OpenValveSheet(int sheetId, int lastCol)
{
    CSheetDescription* sheet = PrepareTrvSheet(sheetId, lastCol);
    if (!sheet)
        return nullptr;
    WriteValveHeader(sheet);
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    return sheet;
}

// Shared row loop of the valve sheets. valveOf picks the product type the sheet shows and returns
// null for others; fillRow writes one row and returns its number if it is the valve to choose,
// else 0. The result holds the separator row (0 if none), the row counts and the row to choose.
CRViewSSelTrv::SValveRows CRViewSSelTrv::FillValveRows(CSheetDescription* sheet, const CSelectedProductList& list,
                                                      bool selectableSeparator,
                                                      const std::function<CDB_KelProduct*(CData*)>& valveOf,
                                                      const std::function<int(CSelectedValve*, CDB_KelProduct*)>& fillRow)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const TrvLayout& layout = TrvLayoutOf(sheet->GetSheetID());
    SValveRows counts;
    for (const auto& [key, selected] : list.GetSelected()) {
        (void)key;
        auto* s = dynamic_cast<CSelectedValve*>(selected);
        // An entry that is not a CSelectedValve, or whose product has another type, gets no row
        // and is not counted. The non-null result is also what makes the static_casts in the row
        // fillers valid.
        CDB_KelProduct* valve = s ? valveOf(s->GetIDPtr().MP) : nullptr;
        if (!valve)
            continue;
        if (s->IsFlagSet(CSelectedBase::eNotBestPriority)) {
            // One separator is added, before the first lower-priority valve. The split is
            // therefore right only while the list yields those valves after the others. With five
            // valves, the last two flagged, the separator follows the third and the counts become
            // rows 5, lower 2.
            if (!counts.separator) {
                sheet->AddRows(1, false);
                counts.separator = sheet->GetLastRow();
                if (!selectableSeparator)
                    sheet->RemoveSelectableRow(counts.separator);
                TrvBorder(grid, layout, counts.separator, SS_BORDER_TOP | SS_BORDER_BOTTOM, RV_COLOR_BLACK);
            }
            ++counts.lower;
        }
        // If several rows report a match, the last one wins. The separator is not included in the
        // row count.
        if (const int r = fillRow(s, valve); r >= 1)
            counts.toChoose = r;
        ++counts.rows;
    }
    return counts;
}

// Rebuilds sheet 1 and returns the row showing valveToSelect, or 0 if it is null, not listed, or
// the sheet could not be opened. An empty list returns before the sheet is touched.
int CRViewSSelTrv::FillTrvSheet(CDB_KelProduct* valveToSelect)
{
    if (!m_pList || m_pList->GetSelected().empty())
        return 0;
    CSheetDescription* sheet = OpenValveSheet(kTrvSheet, TrvColLast);
    if (!sheet)
        return 0;
    bool anySet = false;
    const SValveRows counts = FillValveRows(
        sheet, *m_pList, true,
        [](CData* product) { return dynamic_cast<CDB_ThermostaticValve*>(product); },
        [&](CSelectedValve* s, CDB_KelProduct* valve) {
            // Collected while the rows are written, because the set column can be shown or hidden
            // only once it is known whether some valve belongs to a set.
            anySet = anySet || static_cast<CDB_ThermostaticValve*>(valve)->GetPartOfaSet() != 0;
            return FillTrvRow(sheet, s, valve, valveToSelect);
        });
    CSSheet* grid = sheet->GetSSheetPointer();
    SSShowCol(grid, TrvColSetBox, anySet);
    // An index of 1 or more hides the connection or version column. The Dp column is hidden for
    // presettable valves without a given Dp, the same case in which FillTrvSettingAndDp returns
    // before writing a Dp; the two conditions must stay in step.
    const std::pair<int, bool> shown[] = {
        {TrvColConnection, m_Inputs.iConnectIndex < 1},
        {TrvColVersion, m_Inputs.iVersionIndex < 1},
        {TrvColSetting, m_bPresettable},
        {TrvColDp, !(m_bPresettable && !m_bDpGiven)},
        {TrvColDpFullOpen, m_bPresettable},
    };
    for (auto [col, show] : shown)
        SSShowCol(grid, col, show);
    FinishValveSheet(sheet, counts.separator, counts.rows, counts.lower);
    return counts.toChoose;
}

// Same course as FillTrvSheet with the flow-limited valves of the same list. The setting and Dp
// columns need no switching here, so just connection and version depend on the inputs.
int CRViewSSelTrv::FillFlcvSheet(CDB_KelProduct* valveToSelect)
{
    if (!m_pList || m_pList->GetSelected().empty())
        return 0;
    CSheetDescription* sheet = OpenValveSheet(kFlcvSheet, FlcvColLast);
    if (!sheet)
        return 0;
    const SValveRows counts = FillValveRows(
        sheet, *m_pList, true, [](CData* product) { return dynamic_cast<CDB_FlowLimitedControlValve*>(product); },
        [&](CSelectedValve* s, CDB_KelProduct* valve) { return FillFlcvRow(sheet, s, valve, valveToSelect); });
    CSSheet* grid = sheet->GetSSheetPointer();
    SSShowCol(grid, FlcvColConnection, m_Inputs.iConnectIndex < 1);
    SSShowCol(grid, FlcvColVersion, m_Inputs.iVersionIndex < 1);
    FinishValveSheet(sheet, counts.separator, counts.rows, counts.lower);
    return counts.toChoose;
}

// Closes a sheet after its last row: counts, priority button, merged pipe cells, bottom border,
// remarks and resizable columns. It relies on GetLastRow still being the last valve row, so
// nothing may be appended before the call.
void CRViewSSelTrv::FinishValveSheet(CSheetDescription* sheet, int separatorRow, int rows, int lower)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const TrvLayout& l = TrvLayoutOf(sheet->GetSheetID());
    sheet->SetUserParam(SV_ROW_COUNT, rows);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, lower);
    const int lastRow = sheet->GetLastRow();
    // The button makes sense only with rows on both sides of the separator. With rows 5 and lower
    // 2 it is created; with rows 3 and lower 3 the separator would stand above the first valve and
    // is hidden instead.
    if (separatorRow && lower < rows) {
        if (CCDButtonShowAllPriorities* button = CreateShowAllPrioritiesButton(
                TrvColButton, separatorRow, IsShowAllPriorities() ? 1 : 0, true, separatorRow + 1, lastRow, sheet))
            button->Redraw();
    } else if (separatorRow) {
        SSShowRow(grid, separatorRow, false);
    }
    // Pipes merge over equal runs unless two rows are split by the separator.
    if (rows > 2 || (rows == 2 && lower != 1))
        grid->MergeEqualRows(kFirstRow, lastRow, {l.PipeSize, l.PipeSize + 1, l.PipeV});
    // If no entry gave a row, the last row is still part of the header, and the black closing
    // border is left out.
    if (lastRow >= kFirstRow)
        TrvBorder(grid, l, lastRow, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    // The first remark row is kept as a sheet parameter because RewriteWaitingRows deletes the
    // remark rows and later writes them again at the same place.
    sheet->SetUserParam(SV_REMARK_ROW, lastRow + 1);
    sheet->WriteRemarks(lastRow + 1, l.FirstBand, l.LastBand + 1);
    grid->SetRedraw(true);
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);

    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, lastRow, true);
    resizing->AddColumns(l.Name, l.Temp, 3, 4, true);
    resizing->AddColumns(l.PipeSize, l.PipeV, 3, 4, true);
    CreateTitleGroupButtons(l.FirstBand, l.PipeV, 2, sheet);
}

// Writes one thermostatic valve and returns its row if it is toSelect, else 0. The valve must be a
// CDB_ThermostaticValve, which the filter in FillTrvSheet ensures.
int CRViewSSelTrv::FillTrvRow(CSheetDescription* sheet, CSelectedValve* s, CDB_KelProduct* valve,
                              CDB_KelProduct* toSelect)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = TrvStartRow(sheet, TrvColLast);
    if (valve->GetPartOfaSet())
        if (CCDButtonBox* box = CreateButtonBox(TrvColSetBox, row, 0, sheet))
            box->Redraw();
    const auto* trv = static_cast<CDB_ThermostaticValve*>(valve);
    const CDB_ThermoCharacteristic* ch = trv->GetThermoCharacteristic();
    const QString dpFullOpen = TrvDp3(s->GetDpFullOpen());
    // The supply valve's share is open only if a Dp is given, the valves are presettable, the
    // return mode is 2 and the return valves differ in Dp. A valve already flagged for its Dp
    // fully open is excluded and shows its values at once.
    const bool waiting = m_bDpGiven && m_bPresettable && m_iRVMode == 2 && m_bReturnDpsDiffer
                         && !s->IsFlagSet(CSelectedBase::eDpFullOpen);
    if (waiting) {
        // Setting and Dp wait for the Dp the chosen return valve leaves.
        grid->SetCellText(TrvColSetting, row, QStringLiteral("-"));
        grid->SetCellText(TrvColDp, row, QStringLiteral("-"));
        grid->SetCellText(TrvColDpFullOpen, row, dpFullOpen);
        // One waiting row is enough to let UpdateSupplyValvesForReturnValveDp work; without this
        // mark it returns at once.
        m_bWaitForReturnValve = true;
    } else {
        FillTrvSettingAndDp(sheet, row, s, ch);
        if (m_bPresettable)
            grid->SetCellText(TrvColDpFullOpen, row, dpFullOpen);
    }
    grid->SetCheckBox(TrvColCheck, row, QString(), false, true);
    RefreshInputs();
    // The deviation must match the Kv title chosen in WriteValveHeader: 2 for actuator type 0,
    // otherwise 0.
    const int deviation = m_Inputs.iActuatorType == 0 ? kTrvHeadDeviation : 0;
    const double kv = ch ? ch->GetKv(s->GetSetting(), deviation) : -1.0;
    // -1.0 stands for no Kv, either because the valve has no characteristic or because GetKv
    // returned it. The cell then shows a text in place of a number.
    grid->SetCellText(TrvColKv, row, kv == -1.0 ? AppServices().LoadLocalizedString(23757)
                                                : TrvValue(PHYS_VALVCOEFF, kv));
    FillProductFacts(sheet, row, s, valve, TrvColTemp, TrvColName);
    FillSupplyPipe(grid, row, valve, TrvColPipeSize);
    // Ties the product to the row. The recomputation for a return valve and the tips both find the
    // valve through this description, not through the cell texts.
    CreateCellDescriptionProduct(sheet->GetFirstSelectionColumn(), row, valve, 0, sheet);
    TrvBorder(grid, kTrvLayout, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    return toSelect && valve == toSelect ? row : 0;
}

// Fills the setting and Dp of a row that does not wait for a return valve. It may also change the
// valve's flags, since a Dp above the given one gets its own reason code here.
void CRViewSSelTrv::FillTrvSettingAndDp(CSheetDescription* sheet, int row, CSelectedValve* s,
                                        const CDB_ThermoCharacteristic* ch)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (m_bPresettable && ch) {
        const QString setting = TrvSettingText(s->GetSetting(), ch);
        // A fully open setting is written through a remark rather than as plain text, so the
        // warning colour for the setting applies just to partly closed valves.
        if (s->IsFlagSet(CSelectedBase::eFullyOpen)) {
            sheet->AddRemark(setting, TrvColSetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
        } else {
            grid->SetCellText(TrvColSetting, row, setting);
            if (s->IsFlagSet(CSelectedBase::eSetting))
                TrvPaint(grid, TrvColSetting, row, RV_COLOR_WARNING);
        }
    }
    if (!m_bDpGiven && m_bPresettable)
        return;
    quint32 colour = RV_COLOR_BLACK;
    if (s->IsFlagSet(CSelectedBase::eDp) || s->IsFlagSet(CSelectedBase::eDpFullOpen)) {
        RefreshInputs();
        // Without a given Dp there is nothing to exceed, so this is false. With 10000 Pa given, a
        // flagged valve at 12000 Pa is above and turns orange; at 8000 Pa a flagged
        // non-presettable valve stays black while the supply Dps differ.
        const bool above = m_bDpGiven && s->GetDp() > m_Inputs.dDp;
        // A non-presettable valve among valves of differing Dps is only wrong above the Dp given.
        if (!(m_bDpGiven && !m_bPresettable && m_bSupplyDpsDiffer && !above))
            colour = RV_COLOR_WARNING;
        // Reason 5 replaces the earlier code, and TrvDpTip then explains the orange cell by
        // comparing this Dp with the requested one.
        if (above)
            s->SetFlag(CSelectedBase::eDp, true, 5);
    }
    grid->SetCellText(TrvColDp, row, TrvValue(PHYS_DIFFPRESS, s->GetDp()));
    TrvPaint(grid, TrvColDp, row, colour);
}

// Writes one flow-limited valve and returns its row if it is toSelect, else 0. The characteristic
// may be null; the setting then stays empty and the least Dp and the flow range show the
// placeholder.
int CRViewSSelTrv::FillFlcvRow(CSheetDescription* sheet, CSelectedValve* s, CDB_KelProduct* valve,
                               CDB_KelProduct* toSelect)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = TrvStartRow(sheet, FlcvColLast);
    const CDB_FLCVCharacteristic* ch = static_cast<CDB_FlowLimitedControlValve*>(valve)->GetFLCVCharacteristic();
    if (m_bPresettable && ch) {
        const QString setting = TrvSettingText(s->GetSetting(), ch);
        if (s->IsFlagSet(CSelectedBase::eFullyOpen))
            sheet->AddRemark(setting, FlcvColSetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
        else
            grid->SetCellText(FlcvColSetting, row, setting);
    }
    grid->SetCheckBox(FlcvColCheck, row, QString(), false, true);
    // Built with the user's decimal separator, so it reads "-,-" with a comma and "-.-" with a
    // point.
    const QString placeholder = QStringLiteral("-") + GetUserDecimalSeparator() + QStringLiteral("-");
    const double dpMin = ch ? ch->GetDpmin(s->GetSetting()) : -1.0;
    grid->SetCellText(FlcvColDpMin, row, dpMin == -1.0 ? placeholder : TrvValue(PHYS_DIFFPRESS, dpMin));
    double qLow = 0, qHigh = 0;
    if (TrvFlowRange(ch, qLow, qHigh)) {
        grid->SetCellText(FlcvColFlowRange, row, TrvValue(PHYS_FLOW, qLow) + u'/' + TrvValue(PHYS_FLOW, qHigh));
        RefreshInputs();
        // The limits themselves still count as inside. With a range of 0.00001 to 0.00005 m3/s, a
        // flow of 0.00005 stays black and 0.00006 turns the cell orange, which is also what makes
        // SupplyTip offer the range.
        if (m_Inputs.dFlow < qLow || m_Inputs.dFlow > qHigh)
            TrvPaint(grid, FlcvColFlowRange, row, RV_COLOR_WARNING);
    } else {
        grid->SetCellText(FlcvColFlowRange, row, placeholder);
    }
    FillProductFacts(sheet, row, s, valve, FlcvColTemp, FlcvColName);
    FillSupplyPipe(grid, row, valve, FlcvColPipeSize);
    CreateCellDescriptionProduct(sheet->GetFirstSelectionColumn(), row, valve, 0, sheet);
    TrvBorder(grid, kFlcvLayout, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    return toSelect && valve == toSelect ? row : 0;
}

// Writes the columns common to both supply sheets. A temperature error outranks the colour of the
// best valve, and a deleted or unavailable product outranks both, because its name is written as a
// red remark.
void CRViewSSelTrv::FillProductFacts(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                                     int tempCol, int nameCol)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool tempError = s->IsFlagSet(CSelectedBase::eTemperature);
    grid->SetCellText(tempCol, row, valve->GetTempRange(false));
    TrvPaint(grid, tempCol, row, tempError ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    const quint32 colour = tempError ? RV_COLOR_ERROR
                           : s->IsFlagSet(CSelectedBase::eBest) ? RV_COLOR_BEST
                                                                : RV_COLOR_BLACK;
    // Deleted is tested before unavailable, so a product that is both carries just the remark for
    // deleted.
    if (valve->IsDeleted()) {
        sheet->AddRemark(valve->GetName(), nameCol, row, REMARK_DELETED, RV_COLOR_ERROR);
    } else if (!valve->IsAvailable()) {
        sheet->AddRemark(valve->GetName(), nameCol, row, REMARK_NOT_AVAILABLE, RV_COLOR_ERROR);
    } else {
        grid->SetCellText(nameCol, row, valve->GetName());
        TrvPaint(grid, nameCol, row, colour);
    }
    const QString facts[] = {valve->GetConnect(), valve->GetVersion(), valve->GetPN(), valve->GetSize()};
    // Connection, version, pressure class and size are addressed as the four columns right after
    // the name, in this order; a change in the column enum must keep that. On a temperature error
    // they stay black, and the red is left to the name and the temperature.
    for (int i = 0; i < 4; ++i) {
        grid->SetCellText(nameCol + 1 + i, row, facts[i]);
        TrvPaint(grid, nameCol + 1 + i, row, tempError ? RV_COLOR_BLACK : colour);
    }
}

// Shows the pipe the list holds for the valve's size. The columns after sizeCol must be linear Dp
// and velocity, in this order. If no pipe is found, the three cells stay empty.
void CRViewSSelTrv::FillSupplyPipe(CSSheet* grid, int row, CDB_KelProduct* valve, int sizeCol)
{
    CSelectPipe pipe;
    m_pList->GetPipe(valve->GetSizeKey(), pipe);
    const CDB_Pipe* p = pipe.GetpPipe();
    if (!p)
        return;
    // Named as the stored set and the printed results name it ("12 x 1"): the pipe's size object
    // lives in the catalogue, not in the pipe database the pipe belongs to.
    grid->SetCellText(sizeCol, row, p->GetName());
    grid->SetCellText(sizeCol + 1, row, TrvValue(PHYS_LINDP, pipe.LinDp));
    grid->SetCellText(sizeCol + 2, row, TrvValue(PHYS_VELOCITY, pipe.U));
    if (const CDS_TechnicalParameter* tech = m_pList->GetpTechParam()) {
        using F = CDS_TechnicalParameter;
        // Values equal to a limit are accepted. The orange colour is more than decoration here:
        // PipeTip reads it back from the cell to decide whether there is something to explain.
        if (pipe.LinDp < tech->GetValue(F::ePipeMinDp) || pipe.LinDp > tech->GetValue(F::ePipeMaxDp))
            TrvPaint(grid, sizeCol + 1, row, RV_COLOR_WARNING);
        if (pipe.U < tech->GetValue(F::ePipeMinVel) || pipe.U > tech->GetValue(F::ePipeMaxVel))
            TrvPaint(grid, sizeCol + 2, row, RV_COLOR_WARNING);
    }
}

// Sheet 3 has no valve rows, just a title in row 2 and one line of text in row 3 made from the Kv
// entered by the user. It also leaves the computed Dp in m_dOtherInsertDp.
void CRViewSSelTrv::FillOtherInsertSheet()
{
    CSheetDescription* sheet = PrepareTrvSheet(kOtherInsertSheet, 2);
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxRows(grid, 3);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, 2, 3, QString(), kTrvStaticStyle);
    const double heights[3] = {6.375, 19.125, 25.5};
    for (int r = 0; r < 3; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    sheet->SetColWidth(1, 4);
    sheet->SetColWidth(2, 118);
    sheet->SetSelectionRange(1, 3, 1, SD_ROW_MODE);
    // Row 3 holds the summary text, not a product, so it must not be selectable.
    sheet->RemoveSelectableRow(3);

    grid->SetTextPattern(2);
    grid->SetTextPatternProperty(TP_BACKCOLOR, GetTitleBackgroundColor(sheet));
    grid->SetCellTextByID(2, 2, 23442);

    RefreshInputs();
    // Reset first, so that a missing flow, Kv or fluid leaves 0 and not the Dp of an earlier
    // calculation.
    m_dOtherInsertDp = 0;
    const CWaterChar* fluid = m_pList ? m_pList->GetpWaterChar() : nullptr;
    if (m_Inputs.dFlow > 0 && m_Inputs.dInsertKv > 0 && fluid)
        m_dOtherInsertDp = CalcDpFromQKv(m_Inputs.dFlow, m_Inputs.dInsertKv, fluid->GetDens());
    // The user's valve-coefficient unit names the coefficient: the first unit is the Kv's.
    const bool cv = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    QString text = AppServices().LoadLocalizedString(cv ? 21713 : 21680) + QStringLiteral(" = ")
                   + FormatPhysValue(PHYS_VALVCOEFF, m_Inputs.dInsertKv, false, 3, 2, true);
    // The Dp part is added only if a Dp could be computed; otherwise the line ends after the
    // coefficient.
    if (m_dOtherInsertDp > 0)
        text += QStringLiteral("; ") + AppServices().LoadLocalizedString(23443) + QStringLiteral(" = ")
                + FormatPhysValue(PHYS_DIFFPRESS, m_dOtherInsertDp, true, 3, 2, true);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_HALIGN, kTrvAlignLeft);
    grid->SetCellText(2, 3, text);
    grid->SetBorder(2, 2, 2, 3, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    grid->SetRedraw(true);
}

// ---- Recomputing for a return valve -----------------------------------------------------------

void CRViewSSelTrv::UpdateSupplyValvesForReturnValveDp(double returnValveDp)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(kTrvSheet);
    // Nothing is done unless a row was written as waiting and the sheet still exists. The sheet is
    // looked up, not created.
    if (!m_bWaitForReturnValve || !sheet || !sheet->GetSSheetPointer() || !m_pList)
        return;
    // UpdateTrvRow reads flow, Dp and actuator type from m_Inputs without refreshing, so this has
    // to come before the rows are rewritten.
    RefreshInputs();
    const int chosenRow = GetSelectedSupplyValve() ? m_iSupplyRow : 0;
    // Besides the waiting rows, this visits the rows that already showed values, since it goes by
    // product descriptions. A product that is no thermostatic valve or has no entry in the list is
    // skipped.
    RewriteWaitingRows(sheet, chosenRow, kTrvLayout.FirstBand, kTrvLayout.LastBand + 1, [&](int row, CData* product) {
        auto* valve = dynamic_cast<CDB_ThermostaticValve*>(product);
        if (CSelectedValve* s = valve ? FindSuggestion(m_pList, valve) : nullptr)
            UpdateTrvRow(sheet, row, s, valve, returnValveDp);
    });
}

// Frame for rewriting cells in place: unselect, take away the remarks, let rewrite handle each
// product row, write the remarks and select again. rewrite may change cells and add remarks but
// not rows, because both chosenRow and the stored remark row would then be wrong.
void CRViewSSelTrv::RewriteWaitingRows(CSheetDescription* sheet, int chosenRow, int remarkFirst, int remarkLast,
                                       const std::function<void(int, CData*)>& rewrite)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // Rows are unselected before their cells are repainted and the chosen one is selected again at
    // the end, so new colours are not set on a highlighted row.
    if (chosenRow > 0)
        for (int r : sheet->GetSelectableRows())
            grid->UnSelectRow(r, true, false);
    // Full-opening remarks depend on the return valve and are added anew by the rewrite. Others,
    // such as the one for a deleted product, stay in the sheet's list; their rows are deleted and
    // written again below.
    sheet->RemoveRemark(REMARK_FULL_OPENING);
    sheet->DeleteRemarkRows();
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    // The cast holds because just descriptions of kind CD_PRODUCT were asked for.
    for (CCellDescription* c : cells)
        rewrite(c->GetRow(), static_cast<CCellDescriptionProduct*>(c)->GetProduct());
    int remarkRow = 0;
    sheet->GetUserParam(SV_REMARK_ROW, &remarkRow);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    sheet->WriteRemarks(remarkRow, remarkFirst, remarkLast);
    // SS_COLOR_KEEP leaves the text colours alone, so warnings painted by the rewrite remain
    // visible in the selected row.
    if (chosenRow > 0)
        grid->SelectRow(chosenRow, sheet->GetFirstHighlightColumn(), sheet->GetLastHighlightColumn(), RV_COLOR_SELECTED,
                        SS_COLOR_KEEP);
}

// Method: with a return valve the supply valve gets Dpa = Dp given - return Dp; a presettable
// valve is set (GetSettingFromQDp, a discrete one rounded up to a whole step and taking that
// step's own Dp) when Dpa lies above its Dp fully open (DpFO), else it stays fully open and
// cannot be preset. Without a return valve every valve goes back to fully open.
bool CRViewSSelTrv::UpdateTrvRow(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                                 double returnValveDp)
{
    TrvRowPoint p;
    p.ch = static_cast<CDB_ThermostaticValve*>(valve)->GetThermoCharacteristic();
    const CWaterChar* fluid = m_pList->GetpWaterChar();
    // The Dp calculation needs both the curve and the fluid's density and viscosity. False means
    // that the valve's stored setting, Dp and flags have not been changed.
    if (!p.ch || !fluid)
        return false;
    p.rho = fluid->GetDens();
    p.nu = fluid->GetKinVisc();
    p.deviation = m_Inputs.iActuatorType == 0 ? kTrvHeadDeviation : 0;
    p.q = m_Inputs.dFlow;
    p.dpReq = m_Inputs.dDp;
    p.ratio = TrvMinDpRatio(m_pList->GetpTechParam());
    p.smax = p.ch->GetMaxSetting();
    // The Dp fully open is taken at the largest setting and is the reference for both branches
    // below. A largest setting of -1.0 means there is none, and the valve cannot be recomputed.
    if (p.smax == -1.0 || !p.ch->GetDp(p.q, &p.dpFO, p.smax, p.rho, p.nu, p.deviation))
        return false;
    p.minRec = p.ch->GetMinRecSetting();
    p.dpMax = valve->GetDpmax();
    // -1.0 is the mark for no return valve chosen, so it must not reach the subtraction below,
    // where it would add 1 Pa.
    if (returnValveDp == -1.0) {
        ReopenTrvRow(sheet, row, s, p);
        return true;
    }
    // With 10000 Pa given and 3000 Pa in the return valve, 7000 Pa are left for the supply valve.
    // The result can be zero or negative; such a valve stays fully open and is marked as one that
    // cannot be preset.
    return PresetTrvRow(sheet, row, s, valve, p, p.dpReq - returnValveDp);
}

// Back to the largest setting and DpFO; the row reads "-" again unless DpFO exceeds the Dp given.
void CRViewSSelTrv::ReopenTrvRow(CSheetDescription* sheet, int row, CSelectedValve* s, const TrvRowPoint& p)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    s->SetSetting(p.smax);
    s->SetDp(p.dpFO);
    // Old flags and their reason codes go first; in the reverse order the new ones set below would
    // be wiped out again.
    TrvClearFlags(s);
    s->SetFlag(CSelectedBase::eFullyOpen, true);
    // One reason is kept, the first that applies. With 10000 Pa given and a ratio of 0.25, 12000
    // Pa gives code 0 and 2000 Pa gives code 1 because it is below 2500 Pa, while 3000 Pa gives
    // none unless it exceeds the valve's own maximum. A maximum of 0 means no limit.
    if (p.dpFO > p.dpReq)
        s->SetFlag(CSelectedBase::eDp, true, 0);
    else if (p.dpMax != 0 && p.dpFO > p.dpMax)
        s->SetFlag(CSelectedBase::eDp, true, 2);
    else if (p.dpFO < p.ratio * p.dpReq)
        s->SetFlag(CSelectedBase::eDp, true, 1);
    const bool tooHigh = p.dpFO > p.dpReq;
    s->SetFlag(CSelectedBase::eDpFullOpen, tooHigh);
    // Fully open is the least Dp the valve can have, so exceeding the given Dp is final whatever
    // return valve is chosen, and the values are shown. In the other case the row goes back to
    // waiting.
    if (tooHigh) {
        sheet->AddRemark(TrvSettingText(p.smax, p.ch), TrvColSetting, row, REMARK_FULL_OPENING,
                         p.minRec > p.smax ? RV_COLOR_ERROR : RV_COLOR_BLACK);
        grid->SetCellText(TrvColDp, row, TrvDp3(p.dpFO));
        TrvPaint(grid, TrvColDp, row, RV_COLOR_ERROR);
    } else {
        grid->SetCellText(TrvColSetting, row, QStringLiteral("-"));
        TrvPaint(grid, TrvColSetting, row, RV_COLOR_BLACK);
        grid->SetCellText(TrvColDp, row, QStringLiteral("-"));
        TrvPaint(grid, TrvColDp, row, RV_COLOR_BLACK);
    }
    TrvPaint(grid, TrvColName, row, tooHigh ? RV_COLOR_ERROR : RV_COLOR_BLACK);
}

// The setting and Dp for the available Dp; false (the row as it is) when the Dp at the setting
// found cannot be computed.
bool CRViewSSelTrv::PresetTrvRow(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                                 const TrvRowPoint& p, double dpa)
{
    const QString type = valve->GetTypeIDPtr().ID;
    double setting = p.smax, dp = p.dpFO;
    bool cannotPreset = false;
    // Types without presetting have no setting to search for. They keep the largest setting and
    // the Dp fully open, and are marked if that Dp uses up the available one or more.
    if (type == QLatin1String("TRVTYPE_NOPRSET") || type == QLatin1String("TRVTYPE_INSERT_NOPRSET")) {
        cannotPreset = p.dpFO >= dpa;
    } else {
        double found = -1.0;
        // Throttling can only raise the Dp above the fully open value. With 4000 Pa fully open,
        // 7000 Pa available starts a search, while 3000 Pa, or exactly 4000 Pa, leaves the valve
        // open and marks it.
        if (dpa > p.dpFO) {
            const int mode = p.ch->GetDiscrete() == 1 ? int(CDB_ValveCharacteristic::eRoundUp) : kTrvSearchContinuous;
            // If the search finds no setting, the valve takes its least recommended setting, or
            // the lowest one of the curve if no positive recommendation exists.
            if (!p.ch->GetSettingFromQDp(p.q, dpa, &found, p.rho, p.nu, mode, p.deviation))
                found = p.minRec > 0 ? p.minRec : p.ch->GetMinSetting();
        }
        if (found != -1.0) {
            double atSetting = 0;
            // The Dp is computed again because the setting found may differ from the exact
            // solution through rounding or the fallback above. It goes to a local variable first,
            // so a failure returns before the valve is changed.
            if (!p.ch->GetDp(p.q, &atSetting, found, p.rho, p.nu, p.deviation))
                return false;
            setting = found;
            dp = atSetting;
        } else {
            cannotPreset = true;
        }
    }
    s->SetSetting(setting);
    s->SetDp(dp);
    TrvClearFlags(s);
    // The exact comparison works because setting starts as smax itself. A search that ends on the
    // largest setting counts as fully open too.
    s->SetFlag(CSelectedBase::eFullyOpen, setting == p.smax);
    // The share is measured against the whole given Dp, not against what the return valve leaves.
    // With 10000 Pa given, 7000 Pa available and a ratio of 0.25, a Dp of 2400 Pa gets code 1
    // since it is below 2500 Pa.
    if (cannotPreset)
        s->SetFlag(CSelectedBase::eDp, true, 0);
    else if (p.dpMax != 0 && dp > p.dpMax)
        s->SetFlag(CSelectedBase::eDp, true, 2);
    else if (dp < p.ratio * p.dpReq)
        s->SetFlag(CSelectedBase::eDp, true, 1);
    // This test is strict while cannotPreset includes equality. If the Dp fully open equals the
    // available Dp, the valve gets reason 0 without this second flag.
    s->SetFlag(CSelectedBase::eDpFullOpen, m_bDpGiven && p.dpFO > dpa);

    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(5);
    const QString text = TrvSettingText(setting, p.ch);
    if (s->IsFlagSet(CSelectedBase::eFullyOpen)) {
        sheet->AddRemark(text, TrvColSetting, row, REMARK_FULL_OPENING,
                         p.minRec > setting ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    } else {
        grid->SetCellText(TrvColSetting, row, text);
        // Orange below the least recommended setting is the condition under which SupplyTip
        // explains this cell.
        TrvPaint(grid, TrvColSetting, row, setting < p.minRec ? RV_COLOR_WARNING : RV_COLOR_BLACK);
    }
    grid->SetCellText(TrvColDp, row, TrvDp3(dp));
    const bool marked = s->IsFlagSet(CSelectedBase::eDp) || s->IsFlagSet(CSelectedBase::eDpFullOpen);
    TrvPaint(grid, TrvColDp, row, marked ? RV_COLOR_WARNING : RV_COLOR_BLACK);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    return true;
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelTrv::PipeTip(CSSheet* grid, int col, int row, bool linearDp)
{
    const CDS_TechnicalParameter* tech = m_pList ? m_pList->GetpTechParam() : nullptr;
    // The tip depends on the colour that FillSupplyPipe gave the cell, so the limits are not
    // compared a second time. A cell in another colour gives an empty text.
    if (!tech || quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
        return QString();
    using F = CDS_TechnicalParameter;
    const int quantity = linearDp ? PHYS_LINDP : PHYS_VELOCITY;
    const QString lo = TrvValue(quantity, tech->GetValue(linearDp ? F::ePipeMinDp : F::ePipeMinVel));
    const QString hi = TrvValue(quantity, tech->GetValue(linearDp ? F::ePipeMaxDp : F::ePipeMaxVel));
    return TrvCompose(linearDp ? 23450 : 23451, u'[' + lo + QStringLiteral(" - ") + hi + u']');
}

// The tip of an orange Dp of sheet 1, by the reason code of the Dp flag.
QString CRViewSSelTrv::TrvDpTip(const CSelectedValve* s, const CDB_KelProduct* valve)
{
    int reason = -1;
    // reason receives the code stored with the flag; without the flag there is nothing to explain.
    if (!s->IsFlagSet(CSelectedBase::eDp, &reason))
        return QString();
    const QString dp = TrvValue(PHYS_DIFFPRESS, s->GetDp());
    const double requested = m_pList->GetDpTotTrv();
    const bool presettable = m_Inputs.bPresettable;
    switch (reason) {
    case 0: {
        const CSelectList* returns = m_pList->GetRvList();
        const CSelectedBase* ret = nullptr;
        // If the return valves differ in Dp, the one the user chose counts. Otherwise they share
        // the same Dp and the first of the list can stand for them.
        if (m_Inputs.bDpChecked && presettable && returns) {
            if (m_Inputs.bRVDpDiffer)
                ret = FindSuggestion(returns, GetSelectedReturnValve());
            else if (!returns->GetSelected().empty())
                ret = returns->GetSelected().begin()->second;
        }
        // Names the sum as the cause if both valves together exceed the request: 4 kPa + 7 kPa
        // against 10 kPa gives "4 + 7 > 10 kPa". Without a return valve or such an excess, a
        // general text follows, chosen by whether the valve is presettable.
        if (ret && ret->GetDp() != -1.0 && requested < s->GetDp() + ret->GetDp())
            return TrvCompose(23470, dp + QStringLiteral(" + ") + TrvValue(PHYS_DIFFPRESS, ret->GetDp())
                                         + QStringLiteral(" > ") + TrvValueWithUnit(PHYS_DIFFPRESS, requested));
        return AppServices().LoadLocalizedString(presettable ? 23481 : 23485);
    }
    case 1: {
        const CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
        // The share needs a total to refer to: the given Dp, or the default total from the
        // technical parameters if none was given. With 2 kPa of 10 kPa the detail reads "2 < 0.25
        // * 10 kPa".
        const double reference = m_Inputs.bDpChecked ? requested
                                 : tech ? tech->GetValue(CDS_TechnicalParameter::eTrvDefDpTot) : 0.0;
        const QString share = FormatDouble(TrvMinDpRatio(tech), 2, 0, true);
        return TrvCompose(23483, dp + QStringLiteral(" < ") + share + QStringLiteral(" * ")
                                     + TrvValueWithUnit(PHYS_DIFFPRESS, reference));
    }
    case 2:
        return TrvCompose(23482, dp + QStringLiteral(" > ") + TrvValueWithUnit(PHYS_DIFFPRESS, valve->GetDpmax()));
    // This code comes from FillTrvSettingAndDp, for a Dp above the given one.
    case 5:
        return TrvCompose(presettable ? 23492 : 23484,
                          dp + QStringLiteral(" > ") + TrvValueWithUnit(PHYS_DIFFPRESS, requested));
    default:
        return QString();
    }
}

// Finds the valve of the hovered row and picks the tip by column; an empty text means no tip. Most
// tips need an orange cell, so the colours set while filling decide what is explained.
QString CRViewSSelTrv::SupplyTip(CSheetDescription* sheet, int col, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool flcv = sheet->GetSheetID() == kFlcvSheet;
    auto* valve = dynamic_cast<CDB_KelProduct*>(GetCellDescriptionProduct(TrvLayoutOf(sheet->GetSheetID()).Pointer, row, sheet));
    const CSelectedValve* s = FindSuggestion(m_pList, valve);
    // The row may be the separator or a remark without a product, or the valve may have left the
    // list. Past this point both s and valve can be used.
    if (!grid || !s)
        return QString();
    const bool orange = quint32(grid->GetForeColor(col, row)) == RV_COLOR_WARNING;
    // Tested apart from the orange cells, because FillProductFacts paints a temperature error in
    // the error colour.
    const bool tempTip = col == TrvLayoutOf(sheet->GetSheetID()).Temp && s->IsFlagSet(CSelectedBase::eTemperature);
    if (tempTip)
        return TrvCompose(23449, valve->GetTempRange(true));
    if (col == TrvLayoutOf(sheet->GetSheetID()).PipeSize + 1 || col == TrvLayoutOf(sheet->GetSheetID()).PipeV)
        return PipeTip(grid, col, row, col == TrvLayoutOf(sheet->GetSheetID()).PipeSize + 1);
    if (!orange)
        return QString();
    if (flcv) {
        const auto* v = dynamic_cast<const CDB_FlowLimitedControlValve*>(valve);
        const CDB_FLCVCharacteristic* ch = v ? v->GetFLCVCharacteristic() : nullptr;
        double qLow = 0, qHigh = 0;
        // On the flow-limited sheet the flow range is the one column with a tip of its own here;
        // the pipe columns and the temperature were handled above.
        if (col != FlcvColFlowRange || !TrvFlowRange(ch, qLow, qHigh))
            return QString();
        return TrvCompose(23763, u'[' + TrvValue(PHYS_FLOW, qLow) + u'-' + TrvValue(PHYS_FLOW, qHigh) + u']');
    }
    if (col == TrvColSetting) {
        const auto* trv = static_cast<const CDB_ThermostaticValve*>(valve);
        const CDB_ThermoCharacteristic* ch = trv->GetThermoCharacteristic();
        if (!ch)
            return QString();
        // Uses the text already in the cell, so the tip repeats the setting just as the row shows
        // it, followed by the least recommended one.
        return TrvCompose(23469, grid->GetCellText(col, row) + QStringLiteral(" < ")
                                     + ch->FormatSetting(ch->GetMinRecSetting(), false));
    }
    return col == TrvColDp ? TrvDpTip(s, valve) : QString();
}
