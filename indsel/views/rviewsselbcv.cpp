/*
 * Fills the valve sheet for the control valves in the selection list and explains its coloured
 * cells with tips. FillValveSheet lets the base class build the sheet first, then writes one row
 * per suggested valve, and WriteSettingAndDp adds the setting and pressure drop cells. A
 * ValveSheetState gathers, across the rows, which optional columns were used, and the columns are
 * shown or hidden from it once the loop is done. Tips are worked out afresh from the suggestion's
 * flags and the technical parameters, so the limits tested in ValveTip have to match the ones that
 * colour the cells.
 */
#include "indsel/views/rviewsselbcv.h"

#include "app/lefttabselmanager.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/techparam.h"
#include "selection/selectbcvlist.h"

namespace {

// The setting as the characteristic shows it: 2 significant digits, its decimals at least.
QString BcvSettingText(double setting, const CDB_ValveCharacteristic* characteristic)
{
    // A product without a characteristic gets two decimals and the non-discrete format.
    const int decimals = characteristic ? characteristic->GetSettingDecimals() : 2;
    const bool discrete = characteristic && characteristic->IsDiscrete();
    return FormatDouble(setting, 2, decimals, discrete);
}

} // namespace

CRViewSSelBCv::CRViewSSelBCv(QWidget* parent) : CRViewSSelBCvBase(kRightViewIndex, parent) {}

CRViewSSelBCv::~CRViewSSelBCv() = default;

int CRViewSSelBCv::GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules)
{
    // The four criteria passed below come from m_Inputs, which would otherwise still hold the
    // values of an earlier read.
    GetDialogInputs();
    return GetCvAdapterList(valve, list, rules, m_Inputs.PowerSupplyIDPtr, m_Inputs.InputSignalIDPtr,
                            m_Inputs.iFailSafe, m_Inputs.iCtrlType, IsRelaxedActuatorMatch(), IsSetMode());
}

int CRViewSSelBCv::FillValveSheet(CDB_ControlValve* valveToSelect)
{
    // The base has to succeed first, because the sheet fetched below is the one it prepared.
    if (CRViewSSelCtrl::FillValveSheet(valveToSelect) < 0)
        return -1;
    CSheetDescription* sheet = GetValveSheet();
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !m_pList)
        return -1;
    for (int col : {ColFc, ColKvs, ColDpMax})
        SSShowCol(grid, col, false);
    GetDialogInputs();
    // Counters and footnotes are cleared before the loop, whose rows add remarks of their own.
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    ValveSheetState state;
    bool dpColumns = false;
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        // An entry that is no CSelectedValve, or whose product is no CDB_ControlValve, is skipped
        // before BeginValveRow and so takes no row.
        auto* valve = dynamic_cast<CSelectedValve*>(selected);
        auto* product = valve ? dynamic_cast<CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
        if (!product)
            continue;
        const int row = BeginValveRow(sheet, valve, product, state);
        WriteControlCells(grid, row, product, 0, state);
        const bool error = WriteSettingAndDp(sheet, row, valve, product, dpColumns);
        FinishValveRow(sheet, row, valve, product, error, valveToSelect, state);
    }
    // Only the columns a row used are shown.
    SSShowCol(grid, ColCharPicture, state.charUsed);
    // One row that reports the push/pull value missing hides the column for the whole sheet, and
    // the gap column with it.
    SSShowCol(grid, ColPushPull, state.pushPullUsed && !state.pushPullMissing);
    SSShowCol(grid, ColPictureGap, state.charUsed && state.pushPullUsed && !state.pushPullMissing);
    SSShowCol(grid, ColDpFullOpen, dpColumns);
    SSShowCol(grid, ColDpHalfOpen, dpColumns);
    SSShowCol(grid, ColDplRange, false);
    // Two rows split by the separator keep their pipes apart.
    const int valves = state.separator ? state.rows - 1 : state.rows;
    // The separator counts as a row but not as a valve. With 3 rows including it there are 2
    // valves; if state.lower is 1 they stand on either side of the separator and the flag is
    // false, while 2 valves without a lower-priority one give true.
    CloseValveRows(sheet, state, valves > 2 || (valves == 2 && state.lower != 1));
    WriteValveTitle(sheet, sheet->GetLastRow() + 1, 23940, m_Inputs.PipeSeriesIDPtr, ColName);
    return state.resultRow;
}

bool CRViewSSelBCv::WriteSettingAndDp(CSheetDescription* sheet, int row, const CSelectedValve* valve,
                                      const CDB_ControlValve* product, bool& dpColumns)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // A negative setting means there is none, and the cell stays empty.
    const QString setting =
        valve->GetSetting() >= 0 ? BcvSettingText(valve->GetSetting(), product->GetValveCharacteristic()) : QString();
    // At full opening the text goes in as a black footnote, and the eSetting mark is not looked
    // at.
    if (valve->IsFlagSet(CSelectedBase::eFullyOpen)) {
        sheet->AddRemark(setting, ColPresetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
    } else {
        grid->SetCellText(ColPresetting, row, setting);
        SetTextColor(grid, ColPresetting, row,
                     valve->IsFlagSet(CSelectedBase::eSetting) ? RV_COLOR_WARNING : RV_COLOR_BLACK);
    }
    bool error = false;
    grid->SetCellText(ColDp, row, Value(PHYS_DIFFPRESS, valve->GetDp(), false));
    if (valve->IsFlagSet(CSelectedBase::eDp)) {
        const CDS_TechnicalParameter* tech = GetTechParams();
        const double maxDp = tech ? tech->GetValveMaxDp(product) : 0.0;
        // A maximum of 0 stands for no known limit, so a marked Dp then stays orange. With a
        // maximum of 100, a marked Dp of 120 is an error and one of 100 is not.
        error = maxDp > 0.0 && valve->GetDp() > maxDp;
        SetTextColor(grid, ColDp, row, error ? RV_COLOR_ERROR : RV_COLOR_WARNING);
    }
    // With a Dp given, the list ran at that Dp: the valve's Dp fully and half open tell nothing.
    const auto* bcvList = dynamic_cast<const CSelectBCVList*>(m_pList);
    // Both the dialog and the list must hold a Dp for the two columns to be left out; if the list
    // is no CSelectBCVList they are written.
    if (m_Inputs.bDpGiven && bcvList && bcvList->GetDpBCv() != -1.0)
        return error;
    // Set but never cleared here, so a single row that writes these cells makes both columns
    // visible for all rows.
    dpColumns = true;
    grid->SetCellText(ColDpFullOpen, row, Value(PHYS_DIFFPRESS, valve->GetDpFullOpen(), false));
    if (valve->IsFlagSet(CSelectedBase::eDpFullOpen))
        SetTextColor(grid, ColDpFullOpen, row, RV_COLOR_WARNING);
    grid->SetCellText(ColDpHalfOpen, row, Value(PHYS_DIFFPRESS, valve->GetDpHalfOpen(), false));
    if (valve->IsFlagSet(CSelectedBase::eDpHalfOpen))
        SetTextColor(grid, ColDpHalfOpen, row, RV_COLOR_WARNING);
    return error;
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelBCv::ValveTip(int col, const CSelectedValve* valve, const CDB_ControlValve* product)
{
    const CDS_TechnicalParameter* tech = GetTechParams();
    const double minDp = tech ? tech->GetValveMinDp(product->GetTypeIDPtr().ID) : 0.0;
    const double maxDp = tech ? tech->GetValveMaxDp(product) : 0.0;
    const auto pair = [](double value, const char* sign, double limit) {
        return Value(PHYS_DIFFPRESS, value, false) + QLatin1String(sign) + Value(PHYS_DIFFPRESS, limit, true);
    };
    switch (col) {
    case ColPresetting:
        if (const CDB_ValveCharacteristic* c = product->GetValveCharacteristic();
            c && valve->IsFlagSet(CSelectedBase::eSetting))
            return Compose(23469, BcvSettingText(valve->GetSetting(), c) + QStringLiteral(" < ")
                                      + BcvSettingText(c->GetMinRecSetting(), c));
        return QString();
    case ColDp:
        if (!valve->IsFlagSet(CSelectedBase::eDp))
            return QString();
        // The minimum is tested before the maximum, and a marked Dp that breaks neither falls
        // through to the comparison with the dialog's Dp. With limits 3 and 100, a Dp of 2 gives
        // the first text, 120 the second and 50 the last.
        if (valve->GetDp() < minDp)
            return Compose(23461, pair(valve->GetDp(), " < ", minDp));
        if (maxDp > 0 && valve->GetDp() > maxDp)
            return Compose(product->GetDpmax() > 0 ? 24642 : 23462, pair(valve->GetDp(), " > ", maxDp));
        GetDialogInputs();
        return Compose(23466, pair(valve->GetDp(), " > ", m_Inputs.dDp));
    case ColDpFullOpen:
        if (valve->IsFlagSet(CSelectedBase::eDpFullOpen) && valve->GetDpFullOpen() < minDp)
            return Compose(23463, pair(valve->GetDpFullOpen(), " < ", minDp));
        return QString();
    case ColDpHalfOpen:
        if (!valve->IsFlagSet(CSelectedBase::eDpHalfOpen))
            return QString();
        if (valve->GetDpHalfOpen() < minDp)
            return Compose(23464, pair(valve->GetDpHalfOpen(), " < ", minDp));
        if (maxDp > 0 && valve->GetDpHalfOpen() > maxDp)
            return Compose(23465, pair(valve->GetDpHalfOpen(), " > ", maxDp));
        return QString();
    default:
        return QString();
    }
}

bool CRViewSSelBCv::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                   QString* text, CGridTextTipNotify& request)
{
    // The base answers first; the valve columns are tried only when it has no tip.
    if (CRViewSSelCtrl::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    if (!IsFilled() || !sheet || sheet->GetSheetID() != kValveSheet)
        return false;
    auto* product = dynamic_cast<CDB_ControlValve*>(GetCellDescriptionProduct(ColPointer, row, sheet));
    const CSelectedValve* valve = FindSuggestion(product);
    // ValveTip uses both pointers without a check, so it runs only once a suggestion was found.
    return valve && ShowTip(sheet, ValveTip(col, valve, product), width, text);
}
