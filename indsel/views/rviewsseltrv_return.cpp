// The return-valve sheet of the radiator-set view (sheet 7): the suggested return valves, the
// choice of one, their recomputation for a chosen supply valve's Dp and the tips of the sheet.
#include "indsel/views/rviewsseltrv.h"
#include "indsel/views/rviewsseltrv_util.h"

#include "catalogue/cvkinds.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selecttrvlist.h"

namespace {

using namespace trvview;

// The return valve's characteristic; null without one.
const CDB_ValveCharacteristic* RvCharacteristicOf(const CDB_KelProduct* valve)
{
    return valve ? valve->GetValveCharacteristic() : nullptr;
}

// The setting of a return row: by the characteristic, else 2 digits with one decimal kept.
QString RvSettingText(double setting, const CDB_ValveCharacteristic* ch)
{
    return ch ? TrvSettingText(setting, ch) : FormatDouble(setting, 2, 1, false);
}

} // namespace

// ---- Building ---------------------------------------------------------------------------------

int CRViewSSelTrv::FillReturnValveSheet(CDB_KelProduct* valveToSelect)
{
    CSelectList* list = GetReturnValveSelectList();
    // A missing or empty list gives 0, the same value FillReturnRow gives for a row that is not
    // the one to select, so 0 never stands for a row.
    if (!list || list->GetPipes().empty())
        return 0;
    CSheetDescription* sheet = OpenValveSheet(kReturnValveSheet, RvColLast);
    if (!sheet)
        return 0;
    CSSheet* grid = sheet->GetSSheetPointer();
    SSShowCol(grid, RvColConnection, m_Inputs.iRVConnectIndex < 1);
    SSShowCol(grid, RvColVersion, m_Inputs.iRVVersionIndex < 1);
    // The cast gives null for a product that is not a CDB_RegulatingValve. The second callback
    // writes one row and answers with its number only when that row holds valveToSelect.
    const SValveRows counts = FillValveRows(
        sheet, *list, false, [](CData* product) { return dynamic_cast<CDB_RegulatingValve*>(product); },
        [&](CSelectedValve* s, CDB_KelProduct* valve) { return FillReturnRow(sheet, s, valve, valveToSelect); });
    FinishValveSheet(sheet, counts.separator, counts.rows, counts.lower);
    return counts.toChoose;
}

// Writes one suggestion as an unchecked row and returns its row number if its valve is toSelect,
// else 0. The comparison is by pointer, so toSelect has to be the same object as the list's
// product, not an equal copy.
int CRViewSSelTrv::FillReturnRow(CSheetDescription* sheet, CSelectedValve* s, CDB_KelProduct* valve,
                                 CDB_KelProduct* toSelect)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = TrvStartRow(sheet, RvColLast);
    grid->SetCheckBox(RvColCheck, row, QString(), false, true);
    RefreshInputs();
    // A row waits only if the valve could still be throttled: with 10 given and 4 at full opening
    // it waits, with 10 given and 12 at full opening it shows its figures at once. In mode 2 it
    // waits only while the supply valves differ in Dp, because with equal Dps the share left for
    // the return valve does not depend on the choice.
    const bool waiting = m_bDpGiven && !m_bPresettable && ((m_iRVMode == 2 && m_bSupplyDpsDiffer) || m_iRVMode == 0)
                         && m_Inputs.dDp > s->GetDpFullOpen();
    if (waiting) {
        // Setting and Dp wait for the Dp the chosen supply valve leaves.
        grid->SetCellText(RvColSetting, row, QStringLiteral("-"));
        grid->SetCellText(RvColDp, row, QStringLiteral("-"));
        // One waiting row is enough to set this for the whole sheet.
        // UpdateReturnValvesForSupplyValveDp does nothing unless it is set.
        m_bWaitForSupplyValve = true;
    } else {
        const QString setting = RvSettingText(s->GetSetting(), RvCharacteristicOf(valve));
        if (s->IsFlagSet(CSelectedBase::eFullyOpen))
            sheet->AddRemark(setting, RvColSetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
        else
            grid->SetCellText(RvColSetting, row, setting);
        FillReturnDp(sheet, row, s);
    }
    FillProductFacts(sheet, row, s, valve, RvColTemp, RvColName);
    FillSupplyPipe(grid, row, valve, RvColPipeSize);
    CreateCellDescriptionProduct(sheet->GetFirstSelectionColumn(), row, valve, 0, sheet);
    TrvBorder(grid, kRvLayout, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    return toSelect && valve == toSelect ? row : 0;
}

// Orange with reason 2 when the supply valve already takes more than the Dp given; else orange
// for the suggestion's own Dp problem.
void CRViewSSelTrv::FillReturnDp(CSheetDescription* sheet, int row, CSelectedValve* s)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // Starts from the Dp flag the suggestion already carries; the check below can add orange but
    // never takes it away.
    bool orange = s->IsFlagSet(CSelectedBase::eDp);
    if (m_bDpGiven && !m_bPresettable && m_pList) {
        const CSelectedValve* reference = ReferenceSupplySuggestion();
        if (reference && reference->GetDp() > m_Inputs.dDp) {
            orange = true;
            // The flag is stored in the suggestion and not just painted, because ReturnDpTip later
            // reads reason 2 from it to choose its text. Example: 10 given and a supply valve at
            // 12 makes the cell orange.
            s->SetFlag(CSelectedBase::eDp, true, 2);
        }
    }
    grid->SetCellText(RvColDp, row, TrvValue(PHYS_DIFFPRESS, s->GetDp()));
    TrvPaint(grid, RvColDp, row, orange ? RV_COLOR_WARNING : RV_COLOR_BLACK);
}

// Finds the supply suggestion whose Dp counts for the return side. A chosen supply valve comes
// first; without one, the first suggestion stands for all of them, but only if their Dps do not
// differ. The result can be null, so callers test it.
const CSelectedValve* CRViewSSelTrv::ReferenceSupplySuggestion()
{
    if (!m_pList)
        return nullptr;
    if (CDB_ControlValve* chosen = GetSelectedSupplyValve())
        return FindSuggestion(m_pList, chosen);
    if (m_bSupplyDpsDiffer || m_pList->GetSelected().empty())
        return nullptr;
    return dynamic_cast<const CSelectedValve*>(m_pList->GetSelected().begin()->second);
}

// ---- Choosing ---------------------------------------------------------------------------------

bool CRViewSSelTrv::OnReturnValveClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row)
{
    // Handles both choosing and withdrawing. Row marks and accessory boxes are cleared first in
    // either case; then a click on the current choice withdraws it, and any other click moves the
    // choice to the clicked row.
    CSSheet* grid = sheet->GetSSheetPointer();
    ClearFocus();
    for (int r : sheet->GetSelectableRows())
        grid->UnSelectRow(r, true, false);
    m_ReturnAccessoryBoxes.clear();
    int rows = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &rows);
    if (GetSelectedReturnValve()) {
        // With a single row, a click while a valve is chosen can only mean that valve. With
        // several rows, the rows button marks the chosen one, so a click on its row withdraws and
        // a click elsewhere changes the choice.
        if (rows == 1 || (m_pReturnRowsButton && m_pReturnRowsButton->GetRow() == row)) {
            WithdrawReturnValve(sheet, row);
            return true;
        }
        // The accessory sheet belongs to the previous valve and is removed before
        // FillReturnValveAccessorySheet builds the one for the new choice.
        Sheets().RemoveSheetDescription(kReturnAccessorySheet);
        // m_iReturnRow still holds the previous row here, which is why it gets the new row only
        // near the end of this method.
        if (m_iReturnRow > 0)
            grid->SetCheckBox(RvColCheck, m_iReturnRow, QString(), false, true);
    }
    // The cell description itself is kept as the sheet's chosen product, cast to an integer; 0
    // means no choice, as WithdrawReturnValve sets it.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    grid->SetCheckBox(RvColCheck, row, QString(), true, true);
    DeleteExpandCollapseRowsButton(m_pReturnRowsButton, sheet);
    if (rows >= 2) {
        // The button is rebuilt on the newly chosen row, since its row decides whether the next
        // click withdraws. A sheet with one row gets none.
        m_pReturnRowsButton = CreateExpandCollapseRowsButton(RvColButton, row, 0, sheet->GetFirstSelectableRow(1),
                                                             sheet->GetLastSelectableRow(0), sheet);
        if (m_pReturnRowsButton)
            m_pReturnRowsButton->Show(true);
    }
    grid->SelectRow(row, sheet->GetFirstHighlightColumn(), sheet->GetLastHighlightColumn(), RV_COLOR_SELECTED,
                    SS_COLOR_KEEP);
    FillReturnValveAccessorySheet();
    int nextRow = -1;
    CSheetDescription* next = nullptr;
    // The cursor moves on to the next sheet if one is found, else it stays on the clicked row.
    if (TabToNextSheet(sheet, sheet->GetClickColumn(), row, false, &nextRow, &next, nullptr) == TabNext && next)
        SelectCell(next, next->GetFirstSelectionColumn(), nextRow, false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
    m_iReturnRow = row;
    NotifySelectionChanged(IsProductSelected());
    // When the supply sheet waits for this choice, it is recomputed with the Dp of the valve just
    // chosen. A valve without a suggestion in the list leaves the supply rows as they are.
    if (m_bWaitForReturnValve)
        if (const CSelectedValve* s = FindSuggestion(GetReturnValveSelectList(), cell->GetProduct()))
            UpdateSupplyValvesForReturnValveDp(s->GetDp());
    return true;
}

// A click on the chosen row of a single-row sheet, or on the row holding the rows button.
void CRViewSSelTrv::WithdrawReturnValve(CSheetDescription* sheet, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // The choice is reset before NotifySelectionChanged, so that IsProductSelected is asked about
    // the new state.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    grid->SetCheckBox(RvColCheck, row, QString(), false, true);
    DeleteExpandCollapseRowsButton(m_pReturnRowsButton, sheet);
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    // The focus has to leave the accessory sheet before that sheet is removed, or it would refer
    // to a sheet that is gone.
    if (GetFocusSheet() == Sheets().GetSheetDescription(kReturnAccessorySheet))
        ClearFocus();
    Sheets().RemoveSheetDescription(kReturnAccessorySheet);
    m_iReturnRow = 0;
    NotifySelectionChanged(IsProductSelected());
    // -1.0 stands for no return valve, the counterpart of the value UpdateReturnRow tests for on
    // this side.
    if (m_bWaitForReturnValve)
        UpdateSupplyValvesForReturnValveDp(-1.0);
}

// ---- Recomputing for a supply valve -----------------------------------------------------------

void CRViewSSelTrv::UpdateReturnValvesForSupplyValveDp(double supplyValveDp)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(kReturnValveSheet);
    CSelectList* list = GetReturnValveSelectList();
    // m_pList is tested here because UpdateReturnRow and the methods below it use it without a
    // test of their own.
    if (!m_bWaitForSupplyValve || !sheet || !sheet->GetSSheetPointer() || !list || !m_pList)
        return;
    // The rows are computed from m_Inputs.dFlow and m_Inputs.dDp, so these have to be current
    // before the first row is rewritten.
    RefreshInputs();
    // The stored row counts only while a return valve is chosen; 0 tells RewriteWaitingRows that
    // there is none.
    const int chosenRow = GetSelectedReturnValve() ? m_iReturnRow : 0;
    RewriteWaitingRows(sheet, chosenRow, RvColName, RvColGap, [&](int row, CData* product) {
        auto* valve = dynamic_cast<CDB_RegulatingValve*>(product);
        if (CSelectedValve* s = valve ? FindSuggestion(list, valve) : nullptr)
            UpdateReturnRow(sheet, row, s, valve, supplyValveDp);
    });
}

// Method: with a supply valve the return valve gets Dpa = Dp given - supply Dp; it is set
// (GetSettingFromQDp, a discrete characteristic rounded down to a whole step and taking that
// step's own Dp) when Dpa reaches its Dp fully open (DpFO), else it stays fully open. Without a
// supply valve every valve goes back to fully open.
bool CRViewSSelTrv::UpdateReturnRow(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                                    double supplyValveDp)
{
    // Collects everything both outcomes need before anything is written. Each failure returns
    // false at this stage, so neither the suggestion nor the row is left half updated.
    RvRowPoint p;
    p.ch = RvCharacteristicOf(valve);
    const CWaterChar* fluid = m_pList->GetpWaterChar();
    if (!p.ch || !fluid)
        return false;
    p.rho = fluid->GetDens();
    p.nu = fluid->GetKinVisc();
    p.q = m_Inputs.dFlow;
    p.dpReq = m_Inputs.dDp;
    p.smax = p.ch->GetMaxSetting();
    double quarter = 0;
    // A largest setting of -1.0 means the characteristic has none. The Dp at a quarter of the
    // setting is not kept; it only has to be computable, like those at full and half opening, for
    // the row to be rewritten.
    if (p.smax == -1.0 || !p.ch->GetDp(p.q, &p.dpFO, p.smax, p.rho, p.nu, 0)
        || !p.ch->GetDp(p.q, &p.dpHalf, p.smax / 2, p.rho, p.nu, 0)
        || !p.ch->GetDp(p.q, &quarter, p.smax / 4, p.rho, p.nu, 0))
        return false;
    p.minRec = p.ch->GetMinRecSetting();
    const CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
    p.minDp = tech ? tech->GetValue(CDS_TechnicalParameter::eValvMinDp) : 0.0;
    p.maxDp = tech ? tech->GetValveMaxDp(valve) : 0.0;
    // -1.0 is a marker and not a pressure, so it must be caught before the subtraction below; with
    // 10 given it would otherwise yield 11 as the available Dp.
    if (supplyValveDp == -1.0) {
        ReopenReturnRow(sheet, row, s, p);
        return true;
    }
    // With 10 given and 4 taken by the supply valve, 6 is left for the return valve. The
    // difference may be negative; SetReturnRow then leaves the valve fully open as long as DpFO is
    // above it.
    return SetReturnRow(sheet, row, s, p, p.dpReq - supplyValveDp);
}

// Back to the largest setting and DpFO; the row reads "-" again unless DpFO exceeds the Dp given.
void CRViewSSelTrv::ReopenReturnRow(CSheetDescription* sheet, int row, CSelectedValve* s, const RvRowPoint& p)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    s->SetSetting(p.smax);
    s->SetDp(p.dpFO);
    s->SetDpFullOpen(p.dpFO);
    s->SetDpHalfOpen(p.dpHalf);
    // Old flags go first, so that a reason from an earlier supply valve does not survive beside
    // the new ones.
    TrvClearFlags(s);
    s->SetFlag(CSelectedBase::eFullyOpen, true);
    // The reasons are tried in order and only the first that fits is stored: 4 for more than the
    // Dp given, 0 for less than the valve's minimum, 1 for more than its maximum.
    const bool tooHigh = p.dpFO > p.dpReq;
    if (tooHigh)
        s->SetFlag(CSelectedBase::eDp, true, 4);
    else if (p.minDp > p.dpFO)
        s->SetFlag(CSelectedBase::eDp, true, 0);
    else if (p.dpFO > p.maxDp)
        s->SetFlag(CSelectedBase::eDp, true, 1);
    s->SetFlag(CSelectedBase::eDpFullOpen, tooHigh);
    // With 10 given, a DpFO of 12 is final whatever supply valve follows, so the figures are shown
    // in the error colour. A DpFO of 6 still leaves room for setting, so the row waits again.
    if (tooHigh) {
        sheet->AddRemark(TrvSettingText(p.smax, p.ch), RvColSetting, row, REMARK_FULL_OPENING,
                         p.minRec > p.smax ? RV_COLOR_ERROR : RV_COLOR_BLACK);
        grid->SetCellText(RvColDp, row, TrvDp3(p.dpFO));
        TrvPaint(grid, RvColDp, row, RV_COLOR_ERROR);
    } else {
        for (int col : {int(RvColSetting), int(RvColDp)}) {
            grid->SetCellText(col, row, QStringLiteral("-"));
            TrvPaint(grid, col, row, RV_COLOR_BLACK);
        }
    }
    TrvPaint(grid, RvColName, row, tooHigh ? RV_COLOR_ERROR : RV_COLOR_BLACK);
}

// The setting and Dp for the available Dp; false (the row as it is) when the Dp at the setting
// found cannot be computed.
bool CRViewSSelTrv::SetReturnRow(CSheetDescription* sheet, int row, CSelectedValve* s, const RvRowPoint& p,
                                 double dpa)
{
    // A setting of -1.0 means none found yet. dp starts as the available Dp, which a continuous
    // characteristic meets exactly and therefore keeps.
    double setting = -1.0, dp = dpa;
    // A valve cannot take less than its Dp fully open. With 6 available and a DpFO of 4 a setting
    // is searched; with 3 available the search is skipped and the valve stays open.
    if (dpa >= p.dpFO) {
        const int mode = p.ch->GetDiscrete() == 1 ? int(CDB_ValveCharacteristic::eRoundDown) : kTrvSearchContinuous;
        if (!p.ch->GetSettingFromQDp(p.q, dpa, &setting, p.rho, p.nu, mode)) {
            // If the search fails, the smallest recommended setting is used, or the smallest one
            // there is if none is recommended, and the Dp is computed for it, as it no longer
            // equals the available Dp.
            setting = p.minRec > 0 ? p.minRec : p.ch->GetMinSetting();
            if (setting != -1.0 && !p.ch->GetDp(p.q, &dp, setting, p.rho, p.nu, 0))
                return false;
        }
    }
    // Reached with too little Dp available or with no smallest setting to fall back on. The valve
    // then stands fully open at DpFO, and reason 2 is stored below.
    const bool cannotSet = setting == -1.0;
    if (cannotSet) {
        setting = p.smax;
        // A whole step rarely takes exactly the available Dp, so for a discrete characteristic the
        // Dp is computed again at the step: a setting of 4.6 rounded down to 4 shows the Dp of 4.
        dp = p.dpFO;
    } else if (p.ch->GetDiscrete() == 1 && !p.ch->GetDp(p.q, &dp, setting, p.rho, p.nu, 0)) {
        return false;
    }
    // The suggestion is written only from here on, after the last computation that can fail, which
    // keeps the old row intact when false is returned.
    s->SetDp(dp);
    s->SetDpFullOpen(p.dpFO);
    s->SetDpHalfOpen(p.dpHalf);
    s->SetSetting(setting);
    TrvClearFlags(s);
    s->SetFlag(CSelectedBase::eSetting, p.minRec > setting);
    s->SetFlag(CSelectedBase::eFullyOpen, setting == p.smax);
    // Reason 2 takes precedence over the limits, so a valve that cannot be set reports the missing
    // Dp even if DpFO also lies outside the minimum or maximum.
    if (cannotSet)
        s->SetFlag(CSelectedBase::eDp, true, 2);
    else if (p.minDp > dp)
        s->SetFlag(CSelectedBase::eDp, true, 0);
    else if (dp > p.maxDp)
        s->SetFlag(CSelectedBase::eDp, true, 1);

    CSSheet* grid = sheet->GetSSheetPointer();
    // Pattern 5 applies to the cells written below and is set back to 3 at the end. No return lies
    // between the two, so the grid is not left in it.
    grid->SetTextPattern(5);
    const QString text = TrvSettingText(setting, p.ch);
    if (s->IsFlagSet(CSelectedBase::eFullyOpen)) {
        sheet->AddRemark(text, RvColSetting, row, REMARK_FULL_OPENING,
                         p.minRec > setting ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    } else {
        grid->SetCellText(RvColSetting, row, text);
        TrvPaint(grid, RvColSetting, row, p.minRec > setting ? RV_COLOR_WARNING : RV_COLOR_BLACK);
    }
    grid->SetCellText(RvColDp, row, TrvDp3(dp));
    const bool marked = s->IsFlagSet(CSelectedBase::eDp) || s->IsFlagSet(CSelectedBase::eDpFullOpen);
    TrvPaint(grid, RvColDp, row, marked ? RV_COLOR_WARNING : RV_COLOR_BLACK);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    return true;
}

// ---- Tips -------------------------------------------------------------------------------------

QString CRViewSSelTrv::ReturnTip(CSheetDescription* sheet, int col, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    auto* valve = dynamic_cast<CDB_KelProduct*>(GetCellDescriptionProduct(RvColPointer, row, sheet));
    const CSelectedValve* s = FindSuggestion(GetReturnValveSelectList(), valve);
    if (!grid || !s)
        return QString();
    // The temperature and pipe tips come before the colour test because they do not depend on the
    // cell being orange.
    if (col == RvColTemp && s->IsFlagSet(CSelectedBase::eTemperature))
        return TrvCompose(23449, valve->GetTempRange(true));
    if (col == RvColPipeLinDp || col == RvColPipeV)
        return PipeTip(grid, col, row, col == RvColPipeLinDp);
    // For the remaining columns the text colour decides: only a cell in the warning colour gets a
    // tip. Changing the colour in SetReturnRow or FillReturnDp therefore also changes which cells
    // explain themselves.
    if (quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
        return QString();
    if (col == RvColSetting) {
        const CDB_ValveCharacteristic* ch = RvCharacteristicOf(valve);
        if (!ch)
            return QString();
        // Reads the setting as displayed, giving for example "2 < 3" when 3 is the smallest
        // recommended setting.
        return TrvCompose(23469, grid->GetCellText(col, row) + QStringLiteral(" < ")
                                  + ch->FormatSetting(ch->GetMinRecSetting(), false));
    }
    return col == RvColDp ? ReturnDpTip(s, valve) : QString();
}

// The tip of an orange Dp of sheet 7, by the reason code of the Dp flag.
QString CRViewSSelTrv::ReturnDpTip(const CSelectedValve* s, const CDB_KelProduct* valve)
{
    int reason = -1;
    // Besides testing the flag, the call fills in the reason code stored with it. Reason 4, set by
    // ReopenReturnRow, has no text here and ends in the default branch.
    if (!s->IsFlagSet(CSelectedBase::eDp, &reason))
        return QString();
    const QString dp = TrvValue(PHYS_DIFFPRESS, s->GetDp());
    const CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
    switch (reason) {
    case 0:
        return TrvCompose(23461, dp + QStringLiteral(" < ")
                                  + TrvValueWithUnit(PHYS_DIFFPRESS,
                                                  tech ? tech->GetValveMinDp(valve->GetTypeIDPtr().ID) : 0.0));
    case 1:
        // The text depends on whether the valve has a maximum Dp of its own above 0; the limit
        // shown is GetValveMaxDp in both cases.
        return TrvCompose(valve->GetDpmax() > 0 ? 24642 : 23462,
                       dp + QStringLiteral(" > ") + TrvValueWithUnit(PHYS_DIFFPRESS, tech ? tech->GetValveMaxDp(valve) : 0.0));
    case 2: {
        const CSelectedValve* supply = ReferenceSupplySuggestion();
        if (!supply)
            return QString();
        const double given = m_Inputs.dDp;
        // Reason 2 has two sources. With 10 given and a supply valve at 7, the tip says that the
        // remaining 3 is less than the return valve needs; with the supply valve at 12, it says
        // that 12 exceeds the 10 given.
        if (given > supply->GetDp())
            return TrvCompose(23490, TrvValue(PHYS_DIFFPRESS, given - supply->GetDp()) + QStringLiteral(" < ")
                                      + TrvValueWithUnit(PHYS_DIFFPRESS, m_pList->GetDpRv()));
        return TrvCompose(23491, TrvValue(PHYS_DIFFPRESS, supply->GetDp()) + QStringLiteral(" > ")
                                  + TrvValueWithUnit(PHYS_DIFFPRESS, given));
    }
    default:
        return QString();
    }
}
