/*
 * Fills the valve sheet with one row for each suggested control valve and explains the orange Kvs
 * and Dp cells in tips. The base class prepares the sheet, then the rows are written here from
 * m_pList, with Kvs and Dp coloured against the wanted values. The colours are state as well as
 * looks: the tip handler reads a cell's text colour back and answers only for the warning colour,
 * so a change to the colouring changes the tips too. Both paths work out the Dp from the list's
 * flow, the valve's Kvs and the fluid density, so they must stay in step.
 */
#include "indsel/views/rviewsselcv.h"

#include "app/lefttabselmanager.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "core/hydraulics.h"
#include "core/units.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selectctrllist.h"

#include <cmath>

namespace {

// Kvs and Dp count as equal within a relative 1e-6: a Kvs typed in the user's unit comes back
// through the unit's factor, a Dp through the same formula on the same values.
bool CvSame(double a, double b)
{
    // The larger magnitude scales the tolerance, so the order of the arguments does not matter. 10
    // and 10.000005 differ by 5e-6, which is within 1e-5, and count as equal; two zeros do as well
    // because of the <=.
    return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

// Without technical parameters the minimum is 0, so a Dp of zero or more is never below it.
double CvTechMinDp(const CDS_TechnicalParameter* tech, bool onOff)
{
    using F = CDS_TechnicalParameter;
    return tech ? tech->GetValue(onOff ? F::eCVMinDpOnoff : F::eCVMinDpProp) : 0.0;
}

} // namespace

CRViewSSelCv::CRViewSSelCv(QWidget* parent) : CRViewSSelCvBase(kRightViewIndex, parent) {}

CRViewSSelCv::~CRViewSSelCv() = default;

int CRViewSSelCv::FillValveSheet(CDB_ControlValve* valveToSelect)
{
    if (CRViewSSelCtrl::FillValveSheet(valveToSelect) < 0)
        return -1;
    GetDialogInputs();
    auto* list = dynamic_cast<CSelectCVList*>(m_pList);
    CSheetDescription* sheet = GetValveSheet();
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!list || !grid)
        return -1;
    for (int col : {ColFc, ColPresetting, ColDpFullOpen, ColDpHalfOpen, ColDplRange, ColDpMax})
        SSShowCol(grid, col, false);
    // The type set in the dialog picks the limit for the whole sheet, not the type of each valve.
    // A type other than on/off takes the proportional limit.
    const double minDp = CvTechMinDp(GetTechParams(), m_Inputs.iCtrlType == eCtrlTypeOnOff);
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->ClearRemarks();
    ValveSheetState state;
    for (const auto& [key, selected] : list->GetSelected()) {
        (void)key;
        auto* valve = dynamic_cast<CSelectedValve*>(selected);
        // An entry that is no control valve is skipped before BeginValveRow, so it leaves no empty
        // row behind.
        auto* product = valve ? dynamic_cast<CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
        if (!product)
            continue;
        const int row = BeginValveRow(sheet, valve, product, state);
        const bool exact = WriteKvsAndDp(grid, row, product, list, minDp);
        WriteControlCells(grid, row, product, 0, state);
        // A temperature error wins over green for the name only. The facts know just green and
        // black, so a best valve with a temperature error has a red name beside green facts.
        const bool error = valve->IsFlagSet(CSelectedBase::eTemperature);
        WriteTemperature(grid, row, product, error ? RV_COLOR_ERROR : RV_COLOR_BLACK);
        const bool green = exact || valve->IsFlagSet(CSelectedBase::eBest);
        WriteName(sheet, row, product, error ? RV_COLOR_ERROR : green ? RV_COLOR_BEST : RV_COLOR_BLACK);
        WriteFacts(grid, row, product, green ? RV_COLOR_BEST : RV_COLOR_BLACK);
        WritePipeCells(grid, row, product);
        EndValveRow(sheet, row, product, valveToSelect, state);
    }
    // The flag gathers over all rows, so the two columns can be hidden only after the loop.
    if (state.pushPullMissing) {
        SSShowCol(grid, ColPictureGap, false);
        SSShowCol(grid, ColPushPull, false);
    }
    CloseValveRows(sheet, state, state.rows > 1);
    GetDialogInputs();
    WriteValveTitle(sheet, sheet->GetLastRow() + 1, 22782, m_Inputs.PipeSeriesIDPtr, ColCheck);
    return state.resultRow;
}

bool CRViewSSelCv::WriteKvsAndDp(CSSheet* grid, int row, const CDB_ControlValve* product, const CSelectCVList* list,
                                 double minDp)
{
    bool exact = false;
    const double kvs = product->GetKvs();
    grid->SetCellText(ColKvs, row, Value(PHYS_VALVCOEFF, kvs, false));
    // With 6.3 wanted, a valve of 6.3 turns green, one of 10 orange, and one of 4 keeps its
    // colour. A wanted value of 0 switches the marking off.
    if (const double wanted = list->GetKvsCv(); wanted > 0) {
        if (CvSame(kvs, wanted)) {
            exact = true;
            SetTextColor(grid, ColKvs, row, RV_COLOR_BEST);
        } else if (kvs > wanted) {
            SetTextColor(grid, ColKvs, row, RV_COLOR_WARNING);
        }
    }
    const CWaterChar* fluid = list->GetpWaterChar();
    const double dp = CalcDpFromQKv(list->GetFlow(), kvs, fluid ? fluid->GetDens() : 0.0);
    grid->SetCellText(ColDp, row, Value(PHYS_DIFFPRESS, dp, false));
    if (const double wanted = list->GetDpCv(); wanted > 0) {
        // The wanted Dp only switches this test on; green goes to the Dp the list found. It is
        // tested first, so a found Dp slightly below the wanted one is green, not orange.
        if (CvSame(dp, list->GetDpFound())) {
            exact = true;
            SetTextColor(grid, ColDp, row, RV_COLOR_BEST);
        } else if (dp < wanted) {
            SetTextColor(grid, ColDp, row, RV_COLOR_WARNING);
        }
    }
    // This runs last and so overrides a green Dp cell, while the result stays true: the name can
    // be green beside an orange Dp.
    if (dp < minDp)
        SetTextColor(grid, ColDp, row, RV_COLOR_WARNING);
    return exact;
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelCv::DpTip(const CDB_ControlValve* product, const CSelectCVList* list)
{
    const CWaterChar* fluid = list->GetpWaterChar();
    const double dp = CalcDpFromQKv(list->GetFlow(), product->GetKvs(), fluid ? fluid->GetDens() : 0.0);
    if (dp <= 0)
        return QString();
    GetDialogInputs();
    const CDS_TechnicalParameter* tech = GetTechParams();
    const QString value = Value(PHYS_DIFFPRESS, dp, false);
    // The technical minimum is tested before the wanted Dp, so a Dp below both gets one tip, the
    // one for the minimum.
    if (dp < CvTechMinDp(tech, m_Inputs.iCtrlType == eCtrlTypeOnOff)) {
        const CDB_ControlProperties* props = product->GetCtrlProp();
        if (!props)
            return QString();
        const double own = CvTechMinDp(tech, props->GetCtrlType() == eCtrlTypeOnOff);
        return Compose(23461, value + QStringLiteral(" < ") + Value(PHYS_DIFFPRESS, own, true));
    }
    // Dp is above 0 here, so a wanted Dp of 0 gives no tip.
    if (dp < list->GetDpCv())
        return Compose(23467, value + QStringLiteral(" < ") + Value(PHYS_DIFFPRESS, list->GetDpCv(), true));
    return QString();
}

bool CRViewSSelCv::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                  QString* text, CGridTextTipNotify& request)
{
    if (CRViewSSelCtrl::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    auto* list = dynamic_cast<CSelectCVList*>(m_pList);
    if (!IsFilled() || !sheet || sheet->GetSheetID() != kValveSheet || !list)
        return false;
    auto* product = dynamic_cast<CDB_ControlValve*>(GetCellDescriptionProduct(ColPointer, row, sheet));
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!FindSuggestion(product) || !grid || quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
        return false;
    // A warning cell in a column other than Kvs and Dp hands ShowTip an empty text.
    QString tip;
    if (col == ColKvs)
        tip = Compose(23468, Value(PHYS_VALVCOEFF, product->GetKvs(), false) + QStringLiteral(" > ")
                                 + Value(PHYS_VALVCOEFF, list->GetKvsCv(), true));
    else if (col == ColDp)
        tip = DpTip(product, list);
    return ShowTip(sheet, tip, width, text);
}
