/*
 * Fills the valve sheet with the suggested pressure-independent control valves and explains marked
 * cells in tips. FillValveSheet lets the base prepare the sheet, refreshes m_Inputs from the
 * dialog, and has WriteValveRow write a row for each suggested valve of this kind. A
 * ValveSheetState passed from row to row collects what can be settled just after the last valve:
 * hidden columns, the heat exchanger remark and the result row. OnTextTipFetch later relies on the
 * text colour set while filling, so the colours are part of the logic.
 */
#include "indsel/views/rviewsselpicv.h"

#include "app/lefttabselmanager.h"
#include "core/appservices.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/cvkinds.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/techparam.h"
#include "selection/selectpicvlist.h"
#include "ui/textpattern.h"

namespace {

// Horizontal alignment values of the text patterns.
constexpr quint32 kPicvLeft = 0x100000;
constexpr quint32 kPicvCentred = 0x200000;

} // namespace

CRViewSSelPICv::CRViewSSelPICv(QWidget* parent) : CRViewSSelPICvBase(kRightViewIndex, parent) {}

CRViewSSelPICv::~CRViewSSelPICv() = default;

bool CRViewSSelPICv::IsHeatExchangerFamily(const CDB_PIControlValve* valve)
{
    return valve && valve->GetFamilyIDPtr().ID == QLatin1String("FAM_WLH318");
}

bool CRViewSSelPICv::IsWithoutFcFamily(const CDB_PIControlValve* valve)
{
    return valve && valve->GetFamilyIDPtr().ID == QLatin1String("FAM_LQV-RNP");
}

int CRViewSSelPICv::GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules)
{
    return GetCvAdapterList(valve, list, rules, m_Inputs.PowerSupplyIDPtr, m_Inputs.InputSignalIDPtr,
                            m_Inputs.iFailSafe, m_Inputs.iCtrlType, IsRelaxedActuatorMatch(), IsSetMode());
}

// Returns the result row gathered in the state, or -1 when the base fails or there is no sheet,
// grid or list.
int CRViewSSelPICv::FillValveSheet(CDB_ControlValve* valveToSelect)
{
    if (CRViewSSelCtrl::FillValveSheet(valveToSelect) < 0)
        return -1;
    GetDialogInputs();
    CSheetDescription* sheet = GetValveSheet();
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !m_pList)
        return -1;
    for (int col : {ColKvs, ColDpFullOpen, ColDpHalfOpen, ColDplRange})
        SSShowCol(grid, col, false);
    SSShowCol(grid, ColDpMax, m_Inputs.bDpMaxGiven);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetCellTextByID(ColDp, 3, 23004);
    // The counters and remarks belong to the sheet and outlast a filling, so they are reset before
    // the first row is written.
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    ValveSheetState state;
    // One valve of the family without Fc is enough to hide the Fc column for the whole sheet, also
    // for valves that have a value.
    bool withoutFc = false;
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        auto* valve = dynamic_cast<CSelectedValve*>(selected);
        auto* product = valve ? dynamic_cast<CDB_PIControlValve*>(valve->GetIDPtr().MP) : nullptr;
        if (!product)
            continue;
        WriteValveRow(sheet, valve, product, valveToSelect, state);
        withoutFc = withoutFc || IsWithoutFcFamily(product);
    }
    SSShowCol(grid, ColFc, !withoutFc);
    if (state.pushPullMissing) {
        SSShowCol(grid, ColPictureGap, false);
        SSShowCol(grid, ColPushPull, false);
    }
    // The separator is counted among the rows: 5 rows with a separator mean 4 valves.
    const int valves = state.separator ? state.rows - 1 : state.rows;
    CloseValveRows(sheet, state, valves >= 2);
    // Read after the valve rows are closed. The remark, if written, takes a row of its own and
    // moves the title to the row below it.
    int next = sheet->GetLastRow() + 1;
    if (state.heatExchangerRemark)
        next = WriteHeatExchangerRemark(sheet, next);
    GetDialogInputs();
    WriteValveTitle(sheet, next, 22996, m_Inputs.PipeSeriesIDPtr, ColCheck);
    return state.resultRow;
}

// The row is opened by BeginValveRow, whose row number all the cell writers need, and finished by
// EndValveRow. Errors are gathered before the name is written, because its colour depends on them.
void CRViewSSelPICv::WriteValveRow(CSheetDescription* sheet, const CSelectedValve* valve, CDB_PIControlValve* product,
                                   const CDB_ControlValve* toSelect, ValveSheetState& state)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = BeginValveRow(sheet, valve, product, state);
    WriteSetting(sheet, row, valve, product);
    grid->SetCellText(ColDp, row, Value(PHYS_DIFFPRESS, valve->GetValue1(), false));
    int picture = 0;
    // Both conditions must hold: a valve of this family with another characteristic keeps picture
    // 0 and asks for no remark.
    if (CharacteristicOf(product) == kCharLinear && IsHeatExchangerFamily(product)) {
        picture = PIC_LINEAR_HEAT_EXCHANGER;
        state.heatExchangerRemark = true;
    }
    WriteControlCells(grid, row, product, picture, state);
    const bool temperature = valve->IsFlagSet(CSelectedBase::eTemperature);
    const bool dpMax = WriteDpMax(grid, row, product);
    const bool error = temperature || dpMax;
    WriteTemperature(grid, row, product, temperature ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    const bool best = valve->IsFlagSet(CSelectedBase::eBest);
    // An error outranks the best mark: the best valve with a Dp max below the typed one gets its
    // name in the error colour and its facts in black.
    WriteName(sheet, row, product, error ? RV_COLOR_ERROR : best ? RV_COLOR_BEST : RV_COLOR_BLACK);
    const quint32 facts = best && !error ? RV_COLOR_BEST : RV_COLOR_BLACK;
    // An Fc of -1.0 means no value, and the cell is not written.
    if (const double fc = product->GetFc(); fc != -1.0) {
        grid->SetCellText(ColFc, row, Value(PHYS_DIFFPRESS, fc, false));
        SetTextColor(grid, ColFc, row, facts);
    }
    WriteFacts(grid, row, product, facts);
    WritePipeCells(grid, row, product);
    EndValveRow(sheet, row, product, toSelect, state);
}

void CRViewSSelPICv::WriteSetting(CSheetDescription* sheet, int row, const CSelectedValve* valve,
                                  const CDB_PIControlValve* product)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const CDB_ValveCharacteristic* characteristic = product->GetValveCharacteristic();
    // Without a characteristic, or with the setting -1.0, there is nothing to format and the cell
    // gets a dash.
    if (!characteristic || valve->GetSetting() == -1.0) {
        grid->SetCellText(ColPresetting, row, QStringLiteral("-"));
        return;
    }
    QString text = characteristic->FormatSetting(valve->GetSetting(), false);
    if (text.contains(QLatin1Char('*'))) {
        // A setting at the maximum: a footnote says the valve is fully open.
        text.replace(QLatin1Char('*'), QLatin1Char(' '));
        sheet->AddRemark(text, ColPresetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
        // A setting at the maximum leaves here, before the comparison with the lowest recommended
        // setting.
        return;
    }
    grid->SetCellText(ColPresetting, row, text);
    // A setting equal to the recommended minimum keeps its colour. OnTextTipFetch recognises a low
    // setting by this warning colour, so another colour here would also lose the tip.
    if (characteristic->GetMinRecSetting() > valve->GetSetting())
        SetTextColor(grid, ColPresetting, row, RV_COLOR_WARNING);
}

// A valve without a maximum of its own (0 or less) sets no limit to compare with.
bool CRViewSSelPICv::IsDpMaxBelowTyped(const CDB_PIControlValve* product) const
{
    // With 400000 typed, a valve of 350000 is below, while one of exactly 400000 or of 0 is not.
    return m_Inputs.bDpMaxGiven && product->GetDpmax() > 0 && product->GetDpmax() < m_Inputs.dDpMax;
}

// Without a typed Dp max the column is hidden, so nothing is written and the row counts as free of
// this error.
bool CRViewSSelPICv::WriteDpMax(CSSheet* grid, int row, const CDB_PIControlValve* product)
{
    if (!m_Inputs.bDpMaxGiven)
        return false;
    const bool below = IsDpMaxBelowTyped(product);
    grid->SetCellText(ColDpMax, row,
                      product->GetDpmax() > 0
                          ? FormatPhysValue(PHYS_DIFFPRESS, product->GetDpmax(), false, 3)
                          : QStringLiteral("-"));
    SetTextColor(grid, ColDpMax, row, below ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    return below;
}

// Returns the row after the remark, or the given row unchanged when the control type has no text,
// so the caller can go on writing there in both cases.
int CRViewSSelPICv::WriteHeatExchangerRemark(CSheetDescription* sheet, int row)
{
    const int textId = m_Inputs.iCtrlType == eCtrlTypeProportional ? 23007
                       : m_Inputs.iCtrlType == eCtrlType3Point     ? 23008
                                                                   : 0;
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!textId || !grid)
        return row;
    sheet->AddRows(1, false);
    const int at = sheet->GetLastRow();
    grid->SetTextPattern(5);
    grid->SetStaticText(1, at, ColLast, at, QString(), 0xA20000);
    // The span includes both end columns, hence the + 1.
    grid->AddCellSpan(ColName, at, ColTemp - ColName + 1, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kPicvLeft);
    grid->SetCellText(ColName, at, QStringLiteral("! ") + AppServices().LoadLocalizedString(textId));
    // Pattern 5 is set back to centred, or later cells using it would be left-aligned too.
    grid->SetTextPatternProperty(TP_HALIGN, kPicvCentred);
    return at + 1;
}

// ---- Tips -----------------------------------------------------------------------------------

bool CRViewSSelPICv::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                    QString* text, CGridTextTipNotify& request)
{
    // The base's tips come first; the ones below are tried when it has none for the cell.
    if (CRViewSSelCtrl::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    if (!IsFilled() || !sheet || sheet->GetSheetID() != kValveSheet)
        return false;
    auto* product = dynamic_cast<CDB_PIControlValve*>(GetCellDescriptionProduct(ColPointer, row, sheet));
    const CSelectedValve* valve = FindSuggestion(product);
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!valve || !grid)
        return false;
    QString tip;
    const CDB_ValveCharacteristic* characteristic = product->GetValveCharacteristic();
    // The colour stored in the cell decides, not a new comparison, so the tip matches what the
    // user sees.
    if (col == ColPresetting && characteristic && quint32(grid->GetForeColor(col, row)) == RV_COLOR_WARNING) {
        tip = Compose(23469, QStringLiteral("%1 < %2").arg(grid->GetCellText(col, row),
                                                            characteristic->FormatSetting(
                                                                characteristic->GetMinRecSetting(), false)));
    } else if (col == ColDpMax) {
        // The dialog may have changed since the sheet was filled, so the typed maximum is read
        // again before comparing.
        GetDialogInputs();
        if (IsDpMaxBelowTyped(product)) {
            FormatStringById2(tip, 24519, Value(PHYS_DIFFPRESS, m_Inputs.dDpMax, true),
                              Value(PHYS_DIFFPRESS, product->GetDpmax(), true));
        }
    }
    // The tip is still empty here when neither column case applied.
    return ShowTip(sheet, tip, width, text);
}
