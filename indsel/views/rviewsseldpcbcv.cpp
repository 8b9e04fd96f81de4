/*
 * Shows the suggested control valves of a selection as rows of the valve sheet and, when the
 * dialog asks for it, the shutoff valves that go with the chosen one, followed by that shutoff
 * valve's accessories. It extends CRViewSSelCtrl: clicks on shutoff rows are handled here, other
 * clicks go to the base class, and each choice fills the sheet below it. The dialog's settings are
 * copied into m_Inputs by GetDialogInputs, and helpers that use m_Inputs directly see the last
 * copy. The chosen shutoff valve lives in its sheet's SV_SELECTED_PRODUCT variable, with
 * m_iSelectedShutoffRow, the buttons and the accessory boxes kept in step.
 */
#include "indsel/views/rviewsseldpcbcv.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/pipe.h"
#include "catalogue/ruledtable.h"
#include "catalogue/specialchar.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "indsel/dialogs/dlginfosseldpcbcv.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "project/selparameter.h"
#include "project/sselctrl.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectdpcbcvlist.h"
#include "selection/selectshutofflist.h"
#include "ui/textpattern.h"

namespace {

constexpr quint32 kDpCBCVStaticStyle = 0xA20000;
constexpr int kDpCBCVAccessoryContext = 1;
// One width per column in column order, so entry 1 belongs to column 1 and the two entries of 1
// are the gap column 11 and the pointer column 15. A column added to the enum needs its own entry
// at the same position, because a left-out trailing one would silently become 0.
constexpr double kShutoffWidths[CRViewSSelDpCBCV::SvColLast] = {4, 2, 14, 12, 14, 12, 6, 10, 7, 8, 1, 8, 8, 8, 1};

struct DpCBCVHeaderColumn {
    int Col;
    int HeaderId;
    int Quantity; // -1 none
};
// Columns not listed here (button, check box, gap and pointer) get neither caption nor unit. A
// quantity of -1 leaves the unit row empty for that column.
constexpr DpCBCVHeaderColumn kShutoffHeader[] = {
    {CRViewSSelDpCBCV::SvColName, 22783, -1},        {CRViewSSelDpCBCV::SvColMaterial, 22784, -1},
    {CRViewSSelDpCBCV::SvColConnection, 22785, -1},  {CRViewSSelDpCBCV::SvColVersion, 22786, -1},
    {CRViewSSelDpCBCV::SvColPN, 22788, -1},          {CRViewSSelDpCBCV::SvColSize, 22787, -1},
    {CRViewSSelDpCBCV::SvColDp, 22790, PHYS_DIFFPRESS}, {CRViewSSelDpCBCV::SvColTemp, 23397, PHYS_TEMP},
    {CRViewSSelDpCBCV::SvColPipeName, 22799, -1},    {CRViewSSelDpCBCV::SvColPipeLinDp, 22804, PHYS_LINDP},
    {CRViewSSelDpCBCV::SvColPipeV, 22805, PHYS_VELOCITY},
};

// Both data bands of a sheet-7 row: columns 2 to 10 and 12 to 14.
void DpCBCVSvBorder(CSSheet* grid, int row, int sides, quint32 colour)
{
    grid->SetBorder(CRViewSSelDpCBCV::SvColCheck, row, CRViewSSelDpCBCV::SvColTemp, row, true, sides,
                    SS_BORDER_STYLE_SOLID, colour);
    grid->SetBorder(CRViewSSelDpCBCV::SvColPipeName, row, CRViewSSelDpCBCV::SvColPipeV, row, true, sides,
                    SS_BORDER_STYLE_SOLID, colour);
}

void DpCBCVColour(CSSheet* grid, int col, int row, quint32 colour) { grid->SetForeColor(col, row, col, row, colour, false); }

// Both conditions must hold: the family and the linear characteristic. A valve of the same family
// with another characteristic is treated as an ordinary one, and null gives false because the
// first test stops the evaluation.
bool DpCBCVHeatExchanger(const CDB_ControlValve* valve)
{
    return valve && valve->GetFamilyIDPtr().ID == QLatin1String("FAM_WLH318")
           && CRViewSSelCtrl::CharacteristicOf(valve) == CRViewSSelCtrl::kCharLinear;
}

} // namespace

CRViewSSelDpCBCV::CRViewSSelDpCBCV(QWidget* parent) : CRViewSSelCtrl(kRightViewIndex, parent) {}

CRViewSSelDpCBCV::~CRViewSSelDpCBCV() = default;

// Forgets the boxes and buttons without deleting them here. The row goes to -1, which
// OnShutoffValveClicked reads as "no earlier row to untick" since it tests for a row above 0.
void CRViewSSelDpCBCV::Reset()
{
    m_ShutoffAccessoryBoxes.clear();
    m_pShutoffRowsButton = nullptr;
    m_pShutoffAccessoryGroupButton = nullptr;
    m_iSelectedShutoffRow = -1;
    CRViewSSelCtrl::Reset();
}

void CRViewSSelDpCBCV::GetDialogInputs()
{
    // Starting from a fresh object means that a missing tab manager or dialog leaves the defaults,
    // not the values of an earlier call.
    m_Inputs = DpCBCVInputs();
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    if (auto* dialog = tab ? dynamic_cast<CDlgSelectionBase*>(tab->GetSelectionDialog(CDlgIndSelDpCBCV::kCategory))
                           : nullptr)
        dialog->GetInputs(&m_Inputs);
}

// Null when no list is set or when the list is of another kind, so callers test the result before
// use.
CSelectDpCBCVList* CRViewSSelDpCBCV::GetDpCBCVList() const { return dynamic_cast<CSelectDpCBCVList*>(m_pList); }

CSelectShutoffList* CRViewSSelDpCBCV::GetShutoffSelectList() const
{
    CSelectDpCBCVList* list = GetDpCBCVList();
    return list ? list->GetSvList() : nullptr;
}

// The window pointer comes from m_Inputs, so GetDialogInputs has to run first for it to be
// current.
CDlgInfoSSelDpCBCV* CRViewSSelDpCBCV::GetInfoWindow() const
{
    return dynamic_cast<CDlgInfoSSelDpCBCV*>(m_Inputs.pInfoWindow);
}

const CSelectedBase* CRViewSSelDpCBCV::FindShutoffSuggestion(const CData* product) const
{
    // Without a product the list is not read: it may be gone with the dialog's last selection.
    CSelectShutoffList* list = product ? GetShutoffSelectList() : nullptr;
    if (!list)
        return nullptr;
    // Linear search by product pointer; the first entry that holds the product wins, and entries
    // without a suggestion are skipped.
    for (const auto& [key, selected] : list->GetSelected()) {
        (void)key;
        if (selected && selected->GetIDPtr().MP == product)
            return selected;
    }
    return nullptr;
}

CDB_ShutoffValve* CRViewSSelDpCBCV::GetSelectedShutoffValve()
{
    return dynamic_cast<CDB_ShutoffValve*>(ChosenProductOf(GetShutoffSheet()));
}

bool CRViewSSelDpCBCV::IsProductSelected()
{
    // The control valve is a precondition whatever the dialog says; the shutoff valve counts only
    // while bWithVRS is set. The inputs are read again before that test, so a changed setting
    // takes effect at once.
    if (!dynamic_cast<CDB_DpCBCValve*>(GetSelectedCv()))
        return false;
    GetDialogInputs();
    return !m_Inputs.bWithVRS || GetSelectedShutoffValve();
}

bool CRViewSSelDpCBCV::IsActuatorSuitable(CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal,
                                          bool anyFailSafe)
{
    GetDialogInputs();
    return ActuatorMatches(actuator, valve, relaxSignal, anyFailSafe, m_Inputs.PowerSupplyIDPtr,
                           m_Inputs.InputSignalIDPtr, m_Inputs.iCtrlType, m_Inputs.iFailSafe);
}

// Works with m_Inputs as last read, whereas IsActuatorSuitable fetches the inputs anew on each
// call.
int CRViewSSelDpCBCV::GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules)
{
    return GetCvAdapterList(valve, list, rules, m_Inputs.PowerSupplyIDPtr, m_Inputs.InputSignalIDPtr,
                            m_Inputs.iFailSafe, m_Inputs.iCtrlType, IsRelaxedActuatorMatch(), IsSetMode());
}

// Removes the shutoff sheets that depend on the given sheet. Below the valve sheet both of them go
// and the base class then removes its own; below the shutoff sheet only the accessory sheet goes
// and the base class is not called, so the sheets belonging to the control valve stay.
void CRViewSSelDpCBCV::RemoveSheetsBelow(int sheetId)
{
    if (sheetId == kValveSheet || sheetId == kShutoffSheet) {
        const int from = sheetId == kValveSheet ? kShutoffSheet : kShutoffAccessorySheet;
        // Counts down so that the accessory sheet disappears before the shutoff sheet it depends
        // on.
        for (int id = kShutoffAccessorySheet; id >= from; --id)
            if (CSheetDescription* s = Sheets().GetSheetDescription(id)) {
                // The focus is given up before the description is removed, otherwise it would
                // still refer to a sheet that is gone.
                if (GetFocusSheet() == s)
                    ClearFocus();
                Sheets().RemoveSheetDescription(id);
            }
        // The boxes and the group button belong to the accessory sheet, which is removed in both
        // cases. The rows button and the chosen row belong to the shutoff sheet and are forgotten
        // only when that one goes too.
        m_ShutoffAccessoryBoxes.clear();
        m_pShutoffAccessoryGroupButton = nullptr;
        if (sheetId == kValveSheet) {
            m_pShutoffRowsButton = nullptr;
            m_iSelectedShutoffRow = -1;
        }
        if (sheetId == kShutoffSheet)
            return;
    }
    CRViewSSelCtrl::RemoveSheetsBelow(sheetId);
}

// ---- Sheet 1 --------------------------------------------------------------------------------

int CRViewSSelDpCBCV::FillValveSheet(CDB_ControlValve* valveToSelect)
{
    // The base class has to succeed first; a negative result ends the call before anything here is
    // written.
    if (CRViewSSelCtrl::FillValveSheet(valveToSelect) < 0)
        return -1;
    CDataBase* project = GetProjectDatabase();
    // The fluid is only a precondition for filling the sheet. The density used in the rows comes
    // from the list's own water characteristic.
    const auto* fluid =
        project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PARAM_WC")).MP) : nullptr;
    CSheetDescription* sheet = GetValveSheet();
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!fluid || !m_pList || !grid)
        return -1;
    GetDialogInputs();
    for (int col : {ColFc, ColKvs, ColDpFullOpen, ColDpHalfOpen, ColDpMax})
        SSShowCol(grid, col, false);
    grid->SetCellTextByID(ColDp, 3, 23004);
    // The counters and remarks are reset before the loop, so they describe only the rows written
    // below.
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    ValveSheetState state;
    bool heatExchanger = false;
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        auto* valve = dynamic_cast<CSelectedValve*>(selected);
        auto* product = valve ? dynamic_cast<CDB_DpCBCValve*>(valve->GetIDPtr().MP) : nullptr;
        if (!product)
            continue;
        const int row = BeginValveRow(sheet, valve, product, state);
        const bool wlh = DpCBCVHeatExchanger(product);
        // Collected over all rows, so the heat exchanger remark is written once below the table
        // however many valves need it.
        heatExchanger = heatExchanger || wlh;
        WriteControlCells(grid, row, product, wlh ? int(PIC_LINEAR_HEAT_EXCHANGER) : 0, state);
        const bool error = WriteDpCBCVCells(sheet, row, valve, product);
        // The error flag from WriteDpCBCVCells is handed on here, so a Dpl range violation counts
        // for the whole row and not just for its own cell.
        FinishValveRow(sheet, row, valve, product, error, valveToSelect, state);
    }
    // Only the picture columns a row used are shown.
    SSShowCol(grid, ColCharPicture, state.charUsed);
    // One valve with a missing push/pull picture hides the column for all rows. The gap column is
    // needed only when both picture columns are visible, hence the combined condition after this.
    SSShowCol(grid, ColPushPull, state.pushPullUsed && !state.pushPullMissing);
    SSShowCol(grid, ColPictureGap, state.charUsed && state.pushPullUsed && !state.pushPullMissing);
    // state.rows includes the separator row. With 3 rows of which one is the separator there are 2
    // valves, and the flag passed below is true; with 2 rows including a separator there is 1
    // valve, and it is false.
    const int valves = state.separator ? state.rows - 1 : state.rows;
    CloseValveRows(sheet, state, valves > 1);
    // The first free row below the table. A remark uses it up and moves the title information one
    // row further down.
    int next = sheet->GetLastRow() + 1;
    if (heatExchanger)
        next = WriteHeatExchangerRemark(sheet, next);
    WriteValveTitle(sheet, next, 24652, m_Inputs.PipeSeriesIDPtr, ColCheck);
    return state.resultRow;
}

// Writes the presetting, Dp min and Dpl range cells, and returns true when the selection flagged
// the Dpl as too high or too low. A setting below the recommended minimum is only a warning and
// does not influence the result.
bool CRViewSSelDpCBCV::WriteDpCBCVCells(CSheetDescription* sheet, int row, const CSelectedValve* valve,
                                        const CDB_DpCBCValve* product)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const CDB_ValveCharacteristic* characteristic = product->GetValveCharacteristic();
    // -1 means that no setting was determined; like a missing characteristic it shows as a dash.
    if (!characteristic || valve->GetSetting() == -1.0) {
        grid->SetCellText(ColPresetting, row, QStringLiteral("-"));
    } else {
        QString setting = characteristic->FormatSetting(valve->GetSetting(), false);
        // An asterisk in the formatted setting turns the cell into a remark of the kind
        // REMARK_FULL_OPENING. The asterisk itself is blanked because the remark takes over its
        // role.
        if (setting.contains(QLatin1Char('*'))) {
            setting.replace(QLatin1Char('*'), QLatin1Char(' '));
            sheet->AddRemark(setting, ColPresetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
        } else {
            grid->SetCellText(ColPresetting, row, setting);
            // Strictly below the minimum warns: with a recommended minimum of 0.5 a setting of 0.3
            // is coloured and 0.5 stays black. ValveTip recognises the case by this colour, so
            // changing it here also switches off the tip.
            DpCBCVColour(grid, ColPresetting, row,
                         characteristic->GetMinRecSetting() > valve->GetSetting() ? RV_COLOR_WARNING : RV_COLOR_BLACK);
        }
    }
    // Dp min.: the flow through Kvm plus the controller's rise above the Dp to stabilise; each
    // part -1 when undefined, as the catalogue gives it.
    const double q = valve->GetQ();
    // Without a water characteristic the density passed on is 0.
    const double rho = m_pList->GetpWaterChar() ? m_pList->GetpWaterChar()->GetDens() : 0.0;
    const double dpMin = product->GetDpFullyOpen(q, rho) + product->GetDpAbove(q, m_Inputs.dDpToStabilize);
    grid->SetCellText(ColDp, row, Value(PHYS_DIFFPRESS, dpMin, false));
    grid->SetCellText(ColDplRange, row, product->FormatDplRange(q, false));
    const bool outside = valve->IsFlagSet(CSelectDpCBCVList::eDplHigh) || valve->IsFlagSet(CSelectDpCBCVList::eDplLow);
    DpCBCVColour(grid, ColDplRange, row, outside ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    return outside;
}

int CRViewSSelDpCBCV::WriteHeatExchangerRemark(CSheetDescription* sheet, int row)
{
    // Only proportional and 3-point control have a text. Any other control type gives 0, no row is
    // added, and the caller's row number comes back unchanged.
    const int textId = m_Inputs.iCtrlType == CDlgIndSelDpCBCV::eCvProportional ? 23007
                       : m_Inputs.iCtrlType == CDlgIndSelDpCBCV::eCv3point     ? 23008
                                                                              : 0;
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!textId)
        return row;
    sheet->AddRows(1, false);
    // The added row is the last one. If the table ends at row 12, the remark stands in row 13 and
    // 14 is returned as the next free row.
    const int at = sheet->GetLastRow();
    grid->SetTextPattern(5);
    grid->SetStaticText(1, at, ColLast, at, QString(), kDpCBCVStaticStyle);
    // The span includes both end columns, hence the + 1.
    grid->AddCellSpan(ColName, at, ColTemp - ColName + 1, 1);
    grid->SetTextPatternProperty(TP_HALIGN, 0);
    grid->SetCellText(ColName, at, QStringLiteral("! ") + AppServices().LoadLocalizedString(textId));
    // The alignment belongs to the text pattern and not to this one cell, so it is set back for
    // the cells written later.
    grid->SetTextPatternProperty(TP_HALIGN, 1);
    return at + 1;
}

// ---- Choosing a valve -----------------------------------------------------------------------

bool CRViewSSelDpCBCV::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    if (!sheet || !sheet->GetSSheetPointer() || !cell)
        return false;
    // Both the product type and the sheet must match before the click is treated as a shutoff
    // valve choice; everything else goes to the base class.
    if (dynamic_cast<CDB_ShutoffValve*>(cell->GetProduct()) && sheet->GetSheetID() == kShutoffSheet)
        return OnShutoffValveClicked(sheet, cell, col, row);
    const bool result = CRViewSSelCtrl::OnProductClicked(sheet, cell, col, row);
    // Runs after the base class so that GetSelectedCv already reflects the click, and also when
    // the click released the valve: the window is then reset and stays without one.
    if (dynamic_cast<CDB_ControlValve*>(cell->GetProduct()))
        RefreshInfoDialogValve();
    return result;
}

// Reads the inputs first, since bWithVRS decides whether there is a shutoff sheet at all for this
// valve.
void CRViewSSelDpCBCV::OnValveSelected(CSelectedValve* suggestion)
{
    GetDialogInputs();
    if (m_Inputs.bWithVRS)
        FillShutoffValveSheet(suggestion);
}

void CRViewSSelDpCBCV::RefreshInfoDialogValve()
{
    GetDialogInputs();
    CDlgInfoSSelDpCBCV* window = GetInfoWindow();
    if (!window)
        return;
    // The reset comes before the checks for a chosen valve, so that without a choice the window
    // does not go on showing the previous one.
    window->Reset(m_Inputs.dDpToStabilize, m_Inputs.bWithVRS ? 1 : 0);
    auto* valve = dynamic_cast<CDB_DpCBCValve*>(GetSelectedCv());
    const CSelectedValve* suggestion = valve ? FindSuggestion(valve) : nullptr;
    if (!suggestion || !window->HasWindow())
        return;
    // The same two flags that colour the Dpl range red in the valve sheet, so window and sheet
    // agree.
    const bool inRange = !suggestion->IsFlagSet(CSelectDpCBCVList::eDplHigh)
                         && !suggestion->IsFlagSet(CSelectDpCBCVList::eDplLow);
    const double rho = m_pList->GetpWaterChar() ? m_pList->GetpWaterChar()->GetDens() : 0.0;
    // The reduced Dp as the selection computed it.
    window->SetDpCBCV(valve, suggestion->GetValue1(), inRange, suggestion->GetQ(), rho);
    window->update();
}

void CRViewSSelDpCBCV::RefreshInfoDialog()
{
    // Has to come first: it reads the inputs that GetInfoWindow relies on, and it resets the
    // window, which would wipe out shutoff data written earlier.
    RefreshInfoDialogValve();
    CDlgInfoSSelDpCBCV* window = GetInfoWindow();
    CDB_ShutoffValve* shutoff = GetSelectedShutoffValve();
    // With no shutoff valve chosen the product is null, the search returns null, and the window
    // keeps only the control valve part.
    const CSelectedBase* suggestion = FindShutoffSuggestion(shutoff);
    if (!window || !suggestion)
        return;
    window->SetShutoffValve(shutoff, suggestion->GetDp());
    window->update();
}

// ---- Sheet 7 --------------------------------------------------------------------------------

void CRViewSSelDpCBCV::FillShutoffValveSheet(CSelectedValve* valveSuggestion)
{
    CSelectDpCBCVList* list = GetDpCBCVList();
    // The shutoff valves are selected for this one control valve before the list is read. A result
    // of 0 or less leaves the view without a shutoff sheet.
    if (!list || list->SelectShutoffForView(valveSuggestion) <= 0)
        return;
    CSelectShutoffList* svList = list->GetSvList();
    // FillShutoffValveRow uses the shutoff list without testing it, so this check is its
    // precondition.
    if (!svList || svList->GetPipes().empty())
        return;
    CSheetDescription* sheet = CreateSSheet(kShutoffSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    InitResultGrid(grid);
    InitShutoffValveSheetHeader(sheet);
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    int products = 0, lower = 0, separator = 0;
    for (const auto& [key, selected] : svList->GetSelected()) {
        (void)key;
        if (!selected || !dynamic_cast<CDB_ShutoffValve*>(selected->GetIDPtr().MP))
            continue;
        // The separator is inserted once, in front of the first suggestion of lower priority. Rows
        // are appended in the list's order, so the list must deliver these suggestions after the
        // others for the separator to divide the two groups.
        if (selected->IsFlagSet(CSelectedBase::eNotBestPriority)) {
            if (!separator) {
                sheet->AddRows(1, false);
                separator = sheet->GetLastRow();
                DpCBCVSvBorder(grid, separator, SS_BORDER_TOP | SS_BORDER_BOTTOM, RV_COLOR_BLACK);
            }
            ++lower;
        }
        // Counts the lower-priority rows as well, so products is the total and lower is a part of
        // it.
        if (FillShutoffValveRow(sheet, selected) == 0)
            ++products;
    }
    FinishShutoffValveSheet(sheet, separator, products, lower);
}

void CRViewSSelDpCBCV::InitShutoffValveSheetHeader(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, SvColLast);
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, SvColLast, 4, QString(), kDpCBCVStaticStyle);
    const double heights[4] = {6.375, 19.125, 25.5, 15.3};
    // The array starts at 0 and grid rows at 1. These four rows are the header; product rows start
    // at kFirstRow, which is 5.
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    // Defaults are set only when nothing is remembered yet, so widths that were loaded or changed
    // before survive a refill of the sheet.
    if (!m_RememberedWidths.contains(quint16(kShutoffSheet)))
        InitColumnWidths(kShutoffSheet);
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(kShutoffSheet));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    sheet->AddSelectionColumn(SvColPointer);
    sheet->SetClickColumn(SvColName);
    sheet->SetHighlightColumns(SvColCheck, SvColTemp);
    // Captions go into row 3 and the units of the physical quantities into row 4.
    for (const DpCBCVHeaderColumn& c : kShutoffHeader) {
        grid->SetCellTextByID(c.Col, 3, c.HeaderId);
        if (c.Quantity >= 0)
            grid->SetCellText(c.Col, 4, CreateUnitDB().GetDefaultUnitName(c.Quantity));
    }
    DpCBCVSvBorder(grid, 4, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
}

// Appends one product row and returns 0, or -1 without touching the sheet when the suggestion is
// no shutoff valve. The local error flag gathers limit violations and later decides the colour of
// the name.
int CRViewSSelDpCBCV::FillShutoffValveRow(CSheetDescription* sheet, const CSelectedBase* suggestion)
{
    auto* valve = dynamic_cast<CDB_ShutoffValve*>(suggestion->GetIDPtr().MP);
    if (!valve)
        return -1;
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->AddRows(1, true);
    const int row = sheet->GetLastRow();
    grid->SetTextPattern(5);
    grid->SetStaticText(1, row, SvColLast, row, QString(), kDpCBCVStaticStyle);
    grid->SetForeColor(1, row, SvColLast, row, RV_COLOR_BLACK, false);
    grid->SetCheckBox(SvColCheck, row, QString(), false, true);
    CSelectShutoffList* svList = GetShutoffSelectList();
    bool error = false;
    grid->SetCellText(SvColDp, row, Value(PHYS_DIFFPRESS, suggestion->GetDp(), false));
    if (suggestion->IsFlagSet(CSelectedBase::eDp)) {
        const CDS_TechnicalParameter* tech = GetTechParams();
        // A flagged Dp is an error only above the valve's own maximum. With a maximum of 100 a
        // flagged 120 is red and marks the row, while a flagged 80 is just a warning. A maximum of
        // 0, also used when there are no technical parameters, means no limit to compare with.
        const double maxDp = tech ? tech->GetValveMaxDp(valve) : 0.0;
        error = maxDp > 0.0 && suggestion->GetDp() > maxDp;
        DpCBCVColour(grid, SvColDp, row, error ? RV_COLOR_ERROR : RV_COLOR_WARNING);
    }
    grid->SetCellText(SvColTemp, row, valve->GetTempRange(false));
    if (suggestion->IsFlagSet(CSelectedBase::eTemperature)) {
        // Unlike the Dp there is no warning level for the temperature: the flag alone makes the
        // row faulty.
        error = true;
        DpCBCVColour(grid, SvColTemp, row, RV_COLOR_ERROR);
    }
    const bool best = suggestion->IsFlagSet(CSelectedBase::eBest);
    // An error outranks the best mark, so a best suggestion that breaks a limit appears in the
    // error colour.
    const quint32 colour = error ? RV_COLOR_ERROR : best ? RV_COLOR_BEST : RV_COLOR_BLACK;
    // Deleted is tested before not available, so a valve to which both apply gets the deleted
    // remark. In either case the remark takes the place of the plain name and its colour.
    if (valve->IsDeleted()) {
        sheet->AddRemark(valve->GetName(), SvColName, row, REMARK_DELETED, RV_COLOR_ERROR);
    } else if (!valve->IsAvailable(0)) {
        sheet->AddRemark(valve->GetName(), SvColName, row, REMARK_NOT_AVAILABLE, RV_COLOR_ERROR);
    } else {
        grid->SetCellText(SvColName, row, valve->GetName());
        DpCBCVColour(grid, SvColName, row, colour);
    }
    // The order must match the columns from SvColMaterial to SvColSize, because the loop derives
    // the column from the index: entry 0 is the material, entry 4 the size.
    const QString facts[] = {valve->GetBodyMaterial(), valve->GetConnect(), valve->GetVersion(), valve->GetPN(),
                             valve->GetSize()};
    for (int i = 0; i < 5; ++i) {
        grid->SetCellText(SvColMaterial + i, row, facts[i]);
        // On an error these cells stay black; only the name and the violated value are red.
        DpCBCVColour(grid, SvColMaterial + i, row, best && !error ? RV_COLOR_BEST : RV_COLOR_BLACK);
    }
    CSelectPipe pipe;
    svList->GetPipe(valve->GetSizeKey(), pipe);
    // When no pipe belongs to the valve's size, the three pipe cells stay empty.
    if (const CDB_Pipe* p = pipe.GetpPipe()) {
        grid->SetCellText(SvColPipeName, row, p->GetName());
        grid->SetCellText(SvColPipeLinDp, row, Value(PHYS_LINDP, pipe.LinDp, false));
        grid->SetCellText(SvColPipeV, row, Value(PHYS_VELOCITY, pipe.U, false));
        if (const CDS_TechnicalParameter* tech = svList->GetpTechParam()) {
            using F = CDS_TechnicalParameter;
            // The limits themselves are allowed: a value equal to the minimum or maximum is not
            // coloured, only one outside.
            if (pipe.LinDp < tech->GetValue(F::ePipeMinDp) || pipe.LinDp > tech->GetValue(F::ePipeMaxDp))
                DpCBCVColour(grid, SvColPipeLinDp, row, RV_COLOR_WARNING);
            if (pipe.U < tech->GetValue(F::ePipeMinVel) || pipe.U > tech->GetValue(F::ePipeMaxVel))
                DpCBCVColour(grid, SvColPipeV, row, RV_COLOR_WARNING);
        }
    }
    // Ties the row to its product; this cell description is what a click delivers and what the
    // selection variable later points to.
    CreateCellDescriptionProduct(SvColPointer, row, valve, 0, sheet);
    DpCBCVSvBorder(grid, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    return 0;
}

void CRViewSSelDpCBCV::FinishShutoffValveSheet(CSheetDescription* sheet, int separator, int products, int lower)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->SetUserParam(SV_ROW_COUNT, products);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, lower);
    // Taken before the remarks are written, so the button, the border and the resizing range cover
    // product rows only.
    const int lastRow = sheet->GetLastRow();
    // The button makes sense only when there are also rows of normal priority. With 5 products of
    // which 2 are lower it controls the rows after the separator; with 3 of 3 lower there is
    // nothing to divide, and the separator row is hidden.
    if (separator && lower < products) {
        if (CCDButtonShowAllPriorities* button = CreateShowAllPrioritiesButton(
                SvColButton, separator, IsShowAllPriorities() ? 1 : 0, true, separator + 1, lastRow, sheet))
            button->Redraw();
    } else if (separator) {
        SSShowRow(grid, separator, false);
    }
    // Pipes join over equal runs unless two rows are split by the separator.
    if (products > 2 || (products == 2 && lower != 1))
        grid->MergeEqualRows(kFirstRow, lastRow, {SvColPipeName, SvColPipeLinDp, SvColPipeV});
    if (lastRow >= kFirstRow)
        DpCBCVSvBorder(grid, lastRow, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
    sheet->WriteRemarks(lastRow + 1, SvColCheck, SvColGap);
    const CTable* series = dynamic_cast<CTable*>(m_Inputs.PipeSeriesIDPtr.MP);
    // The dialog's pipe series has precedence; the series the shutoff list used last is the
    // fallback for the title.
    if (!series && GetShutoffSelectList())
        series = GetShutoffSelectList()->GetLastPipeSeries();
    WriteSheetTitle(sheet, SvColCheck, SvColTemp, 24671, SvColPipeName, SvColPipeV, series);
    grid->SetRedraw(true);
    // A newly filled sheet starts with no valve chosen, so the first click on a row selects it and
    // does not release it.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, lastRow, false);
    resizing->AddColumns(SvColName, SvColTemp, 3, 4, false);
    resizing->AddColumns(SvColPipeName, SvColPipeV, 3, 4, false);
    CreateTitleGroupButtons(SvColCheck, SvColPipeV, 2, sheet);
}

// Selects the clicked shutoff valve, or releases it when it is already chosen. Both ways update
// the sheets below and the information window before announcing the change, and return true; false
// is returned only when the cell holds no product of the expected kind.
bool CRViewSSelDpCBCV::OnShutoffValveClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col,
                                             int row)
{
    (void)col;
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!dynamic_cast<CDB_KelProduct*>(cell->GetProduct()))
        return false;
    ClearFocus();
    for (int r = kFirstRow; r <= sheet->GetLastRow(); ++r)
        grid->UnSelectRow(r, true, false);
    // The boxes belong to the accessories of the previous choice. They are dropped before any path
    // continues, so none can be read for another valve.
    m_ShutoffAccessoryBoxes.clear();
    m_pShutoffAccessoryGroupButton = nullptr;
    int valves = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &valves);
    if (GetSelectedShutoffValve()) {
        // A click on the chosen row releases it. With a single valve in the sheet each click while
        // it is chosen does so, since there is no other row to change to.
        if (valves == 1 || row == m_iSelectedShutoffRow) {
            // Cleared first, because RefreshInfoDialog and IsProductSelected below ask for the
            // chosen valve and must find none.
            sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
            grid->SetCheckBox(SvColCheck, row, QString(), false, true);
            m_iSelectedShutoffRow = -1;
            DeleteExpandCollapseRowsButton(m_pShutoffRowsButton, sheet);
            SelectCell(sheet, sheet->GetClickColumn(), row, false);
            RemoveSheetsBelow(kShutoffSheet);
            RefreshInfoDialog();
            NotifySelectionChanged(IsProductSelected());
            return true;
        }
        // Another row was chosen before, so its accessory sheet goes before the new one is
        // created.
        RemoveSheetsBelow(kShutoffSheet);
    }
    // The sheet keeps the address of the cell description as an integer, and 0 stands for no
    // choice. It must be set before the window is refreshed and the accessories are filled, as
    // both look up the chosen valve through it.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    if (m_iSelectedShutoffRow > 0)
        grid->SetCheckBox(SvColCheck, m_iSelectedShutoffRow, QString(), false, true);
    grid->SetCheckBox(SvColCheck, row, QString(), true, true);
    m_iSelectedShutoffRow = row;
    RefreshInfoDialog();
    // The old button is tied to the previous row, so it is removed before one for the new row is
    // made. A single valve needs none, as there are no other rows to collapse.
    DeleteExpandCollapseRowsButton(m_pShutoffRowsButton, sheet);
    if (valves > 1) {
        m_pShutoffRowsButton = CreateExpandCollapseRowsButton(SvColButton, row, 1, sheet->GetFirstSelectableRow(1),
                                                              sheet->GetLastSelectableRow(0), sheet);
        if (m_pShutoffRowsButton)
            m_pShutoffRowsButton->Redraw();
    }
    grid->SelectRow(row, SvColCheck, SvColTemp, RV_COLOR_SELECTED, SS_COLOR_KEEP);
    // Filled before the next sheet is looked up below, so that the focus can move on to the
    // accessories. If there is no sheet to go to, it stays on the clicked row.
    FillShutoffAccessorySheet();
    int nextRow = -1;
    CSheetDescription* next = nullptr;
    if (TabToNextSheet(sheet, SvColName, row, false, &nextRow, &next, nullptr) == TabNext && next)
        SelectCell(next, next->GetFirstSelectionColumn(), nextRow, false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
    NotifySelectionChanged(IsProductSelected());
    return true;
}

void CRViewSSelDpCBCV::FillShutoffAccessorySheet()
{
    CDB_ShutoffValve* valve = GetSelectedShutoffValve();
    auto* group = valve ? dynamic_cast<CDB_RuledTableBase*>(valve->GetAccessoryGroupIDPtr().MP) : nullptr;
    CKelDatabase* db = GetpKELDB();
    CSheetDescription* svSheet = GetShutoffSheet();
    CSSheet* svGrid = svSheet ? svSheet->GetSSheetPointer() : nullptr;
    if (!group || !db || !svGrid)
        return;
    CRankList accessories;
    // A valve without accessories gets no sheet at all.
    if (db->GetAccessoryList(&accessories, group, kDpCBCVAccessoryContext) < 1)
        return;
    SAccessorySheet layout;
    layout.sheetId = kShutoffAccessorySheet;
    layout.titleId = 24672;
    // The margin and width line the accessory sheet up with the data columns above it. With a
    // shutoff sheet 600 pixels wide, a button column of 20 and a pointer column of 5, the
    // accessories start at 20 and are 575 wide.
    layout.margin = svGrid->GetColWidthInPixels(SvColButton);
    layout.width = svGrid->GetSheetSizeInPixels(false).Width() - layout.margin - svGrid->GetColWidthInPixels(SvColPointer);
    FillAccessoryItemSheet(layout, accessories, group, m_ShutoffAccessoryBoxes, m_pShutoffAccessoryGroupButton);
}

// Restores the shutoff valve and its accessories from an edited record once the suggestions are
// shown. It stops quietly when the record has no shutoff valve, when there is no shutoff sheet, or
// when the stored valve is not among the rows.
void CRViewSSelDpCBCV::OnSuggestDone(CDS_SSel* edited)
{
    auto* record = dynamic_cast<CDS_SSelDpCBCV*>(edited);
    CSheetDescription* sheet = GetShutoffSheet();
    if (!record || !record->GetSVIDPtr().MP || !sheet)
        return;
    const int row = GetShutoffValveRow(record->GetSVIDPtr().MP);
    auto* cell = row > 0 ? FindCellDescriptionProduct(row, record->GetSVIDPtr().MP, sheet) : nullptr;
    if (!cell)
        return;
    // Goes through the normal click path, which also creates the accessory boxes ticked below.
    // Since a click on a chosen row releases it, this relies on the sheet being newly filled with
    // nothing chosen.
    OnShutoffValveClicked(sheet, cell, sheet->GetClickColumn(), row);
    // A stored valve of lower priority may be in rows that are currently collapsed; they are
    // opened so the choice is visible.
    ShowAllPrioritiesIfHidden(sheet, row);
    // A copy is walked through because GetFirst and GetNext keep their position in the list
    // itself. Category -1 marks the end.
    CAccessoryList list = record->GetSVAccessoryList();
    for (CAccessoryList::AccessoryItem i = list.GetFirst(); i.Category != -1; i = list.GetNext())
        VerifyCheckboxAccessories(dynamic_cast<CDB_Accessory*>(i.IDPtr.MP), true, &m_ShutoffAccessoryBoxes, false);
}

int CRViewSSelDpCBCV::GetShutoffValveRow(const CData* product)
{
    CSheetDescription* sheet = GetShutoffSheet();
    return sheet ? ProductRowOf(sheet, product) : -1;
}

QStringList CRViewSSelDpCBCV::GetShutoffNames() { return ProductNamesOf(GetShutoffSheet()); }

void CRViewSSelDpCBCV::SelectShutoffRow(int index)
{
    CSheetDescription* sheet = GetShutoffSheet();
    const int row = sheet ? ProductRowOf(sheet, index) : -1;
    // An index without a matching row is ignored. Otherwise the click takes the same route as one
    // by the user, so choosing the chosen row again releases it.
    if (row > 0)
        OnCellClicked(sheet, sheet->GetClickColumn(), row);
}

// ---- The record ---------------------------------------------------------------------------

void CRViewSSelDpCBCV::FillInSelected(CDS_SSel* record)
{
    // A record of another type is left entirely alone: the base class is not called for it either.
    auto* dpcbcv = dynamic_cast<CDS_SSelDpCBCV*>(record);
    if (!dpcbcv)
        return;
    auto* valve = dynamic_cast<CDB_DpCBCValve*>(GetSelectedCv());
    // Dp min comes from the suggestion's stored value 3 and is written only when it differs from
    // the record's.
    if (const CSelectedValve* suggestion = valve ? FindSuggestion(valve) : nullptr)
        if (dpcbcv->GetDpMin() != suggestion->GetValue3())
            dpcbcv->SetDpMin(suggestion->GetValue3());
    // Has to precede the additions below, which append the ticked accessories to this list.
    dpcbcv->GetSVAccessoryList().Remove(-1);
    CDB_ShutoffValve* shutoff = GetSelectedShutoffValve();
    // An empty identifier is written when nothing is chosen, so a shutoff valve from an earlier
    // state does not remain in the record.
    dpcbcv->SetSVIDPtr(shutoff ? shutoff->GetIDPtr() : IDPTR());
    if (shutoff)
        for (const CCDBCheckboxAccessory* box : m_ShutoffAccessoryBoxes)
            if (box->IsChecked() && box->GetAccessory())
                dpcbcv->GetSVAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
    CRViewSSelCtrl::FillInSelected(record);
}

// ---- Column widths --------------------------------------------------------------------------

bool CRViewSSelDpCBCV::InitColumnWidths(int sheetId)
{
    if (sheetId != kShutoffSheet)
        return CRViewSSelCtrl::InitColumnWidths(sheetId);
    return RememberDefaultWidths(sheetId, kShutoffWidths);
}

void CRViewSSelDpCBCV::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    CRViewSSelCtrl::LoadColumnWidths(parameters);
    // The defaults go in first and the stored widths are laid over them, so a column without a
    // stored width still has a usable one.
    InitColumnWidths(kShutoffSheet);
    CDS_SelParameterBase::CCWWindow* window = parameters ? parameters->GetCWWindow(quint16(kWidthWindow), true) : nullptr;
    CDS_SelParameterBase::CCWSheet* stored = window ? window->GetCWSheet(quint16(kShutoffWidthSheet), false) : nullptr;
    // Widths saved under another layout version could belong to different columns; they are
    // ignored and the defaults stay.
    if (!stored || stored->GetWidths().empty() || stored->GetLayoutVersion() != kShutoffWidthVersion)
        return;
    QMap<quint16, int>& widths = m_RememberedWidths[quint16(kShutoffSheet)];
    for (const auto& [col, pixels] : stored->GetWidths())
        widths[col] = pixels;
}

void CRViewSSelDpCBCV::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    CRViewSSelCtrl::SaveColumnWidths(parameters);
    CDS_SelParameterBase::CCWWindow* window = parameters ? parameters->GetCWWindow(quint16(kWidthWindow), true) : nullptr;
    CDS_SelParameterBase::CCWSheet* stored = window ? window->GetCWSheet(quint16(kShutoffWidthSheet), true) : nullptr;
    if (!stored)
        return;
    // Written together with the widths, because LoadColumnWidths accepts them only when this
    // version matches.
    stored->SetLayoutVersion(quint16(kShutoffWidthVersion));
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(kShutoffSheet));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        stored->GetWidths()[it.key()] = it.value();
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelDpCBCV::ValveTip(int col, int row, CSheetDescription* sheet, const CSelectedValve* valve,
                                   const CDB_DpCBCValve* product)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (col == ColPresetting) {
        const CDB_ValveCharacteristic* c = product->GetValveCharacteristic();
        // The warning colour set by WriteDpCBCVCells is the signal here, so the comparison is not
        // repeated. The tip then reads like 0.3 < 0.5, with the setting as shown in the cell on
        // the left and the recommended minimum on the right.
        if (!c || grid->GetForeColor(col, row) != RV_COLOR_WARNING)
            return QString();
        return Compose(23469, grid->GetCellText(col, row) + QStringLiteral(" < ")
                                  + c->FormatSetting(c->GetMinRecSetting(), false));
    }
    if (col != ColDplRange)
        return QString();
    const CSelectDpCBCVList* list = GetDpCBCVList();
    if (!list)
        return QString();
    const QString dp = FormatPhysValue(PHYS_DIFFPRESS, list->GetDpDpCBCV(), false, 3);
    const double q = list->GetFlowDpCBCV();
    // The upper limit depends on the flow, the lower one does not. A limit of -1 is undefined and
    // cannot be quoted, so that case passes on to the next test and in the end gives no tip.
    if (valve->IsFlagSet(CSelectDpCBCVList::eDplHigh) && product->GetDpExcess(q) != -1.0)
        return Compose(23448, dp + QStringLiteral(" > ") + Value(PHYS_DIFFPRESS, product->GetDpExcess(q), true));
    if (valve->IsFlagSet(CSelectDpCBCVList::eDplLow) && product->GetDplmin() != -1.0)
        return Compose(23447, dp + QStringLiteral(" < ") + Value(PHYS_DIFFPRESS, product->GetDplmin(), true));
    return QString();
}

bool CRViewSSelDpCBCV::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                      QString* text, CGridTextTipNotify& request)
{
    // The base class has the first say; only when it offers nothing are the presetting and Dpl
    // range tips of the valve sheet tried.
    if (CRViewSSelCtrl::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    if (!IsFilled() || !sheet || sheet->GetSheetID() != kValveSheet || !m_pList || !m_pList->GetpWaterChar())
        return false;
    auto* product = dynamic_cast<CDB_DpCBCValve*>(GetCellDescriptionProduct(ColPointer, row, sheet));
    const CSelectedValve* valve = FindSuggestion(product);
    return valve && ShowTip(sheet, ValveTip(col, row, sheet, valve, product), width, text);
}
