/*
 * Builds the result sheet of suggested balancing valves, writes the user's choice into the record
 * and explains marked cells with tips. FillSheet reads the dialog's inputs into m_Inputs, hands
 * two callbacks to the shared row mechanics and then decides which columns to show. Each row
 * passes through FillValveRow, which lets FillValveValues judge the limits before it picks the
 * row's colours. The flags on each CSelectedValve drive both the colours and the tips, and the
 * pipe tips go by the cell colour itself, so colouring and tip code must be changed together. The
 * product sheet layout, the clicks and the choice are left to the base class, which learns the
 * columns from kBvSheet.
 */
#include "indsel/views/rviewsselbv.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "project/selectpipe.h"
#include "project/selparameter.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "selection/selectlist.h"
#include "ui/textpattern.h"

namespace {

// Static, centred cells in the grid's edit form.
constexpr quint32 kBvStaticStyle = 0xA20000;
// Default widths of the valve sheet in the grid's character units, columns 1 to 19.
constexpr double kBvDefaultWidths[CRViewSSelBv::ColLast] = {4, 2, 14, 12, 14, 12, 6, 10, 6, 6,
                                                            7, 7, 7, 8, 1, 8, 8, 8, 1};

// Header text ids of the valve sheet (0: none); the unit's quantity of row 4 (-1: none, -2 the
// setting's unit text).
struct BvColumn {
    int Col;
    int HeaderId;
    int Quantity;
};
// The button, check box, gap and pointer columns are not listed, so FillHeadings writes no heading
// for them.
constexpr BvColumn kBvColumns[] = {
    {CRViewSSelBv::ColName, 22783, -1},       {CRViewSSelBv::ColMaterial, 22784, -1},
    {CRViewSSelBv::ColConnection, 22785, -1}, {CRViewSSelBv::ColVersion, 22786, -1},
    {CRViewSSelBv::ColPN, 22788, -1},         {CRViewSSelBv::ColSize, 22787, -1},
    {CRViewSSelBv::ColSetting, 22998, -2},    {CRViewSSelBv::ColDpSignal, 21632, PHYS_DIFFPRESS},
    {CRViewSSelBv::ColDp, 22790, PHYS_DIFFPRESS}, {CRViewSSelBv::ColDpFullOpen, 10131, PHYS_DIFFPRESS},
    {CRViewSSelBv::ColDpHalfOpen, 10143, PHYS_DIFFPRESS}, {CRViewSSelBv::ColTemp, 23397, PHYS_TEMP},
    {CRViewSSelBv::ColPipeName, 22799, -1},   {CRViewSSelBv::ColPipeLinDp, 22804, PHYS_LINDP},
    {CRViewSSelBv::ColPipeV, 22805, PHYS_VELOCITY},
};

QString BvUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }
QString BvValue(int quantity, double si) { return FormatPhysValue(quantity, si, false); }

// A limit in the differential-pressure unit, with its name.
QString BvLimit(double si) { return BvValue(PHYS_DIFFPRESS, si) + QLatin1Char(' ') + BvUnitName(PHYS_DIFFPRESS); }

QString BvCompose(int textId, const QString& detail)
{
    // The detail, such as a value compared with its limit, is the one argument put into the text
    // of the given id.
    QString out;
    FormatStringById1(out, textId, detail);
    return out;
}

// The valve sheet's columns as the shared product-sheet mechanics take them.
constexpr CRViewSSelSS::SProductColumns kBvSheet = {
    CRViewSSelBv::kValveSheet, CRViewSSelBv::kAccessorySheet, 23050,
    CRViewSSelBv::ColButton,   CRViewSSelBv::ColCheck,        CRViewSSelBv::ColName,
    CRViewSSelBv::ColTemp,     CRViewSSelBv::ColGap,          CRViewSSelBv::ColPipeName,
    CRViewSSelBv::ColPipeLinDp, CRViewSSelBv::ColPipeV,       CRViewSSelBv::ColPointer,
    CRViewSSelBv::kFirstRow};

// The two data bands of a row: columns 2 to 14 and 16 to 18.
void BvBorder(CSSheet* grid, int row, int sides, quint32 colour)
{
    CRViewSSelSS::BorderProductRow(grid, kBvSheet, row, sides, colour);
}

// The setting as the characteristic shows it: 2 significant digits, its decimals at least.
QString SettingText(double setting, const CDB_ValveCharacteristic* characteristic)
{
    // Without a characteristic the setting gets two decimals and the non-discrete format.
    const int decimals = characteristic ? characteristic->GetSettingDecimals() : 2;
    const bool discrete = characteristic && characteristic->IsDiscrete();
    return FormatDouble(setting, 2, decimals, discrete);
}

} // namespace

CRViewSSelBv::CRViewSSelBv(QWidget* parent) : CRViewSSelChoiceBase(kRightViewIndex, parent) {}

CRViewSSelBv::~CRViewSSelBv() = default;

void CRViewSSelBv::SetSelectedProductCell(CCellDescriptionProduct* cell)
{
    // The cell pointer is kept in the sheet as an integer, so a null cell stores 0. Without a
    // valve sheet nothing is stored.
    if (CSheetDescription* sheet = GetValveSheet())
        sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
}

void CRViewSSelBv::GetDialogInputs()
{
    // Starting from a fresh record puts dDp back to -1 and drops values of an earlier read that
    // ReadDialogInputs might not overwrite.
    m_Inputs = Inputs();
    ReadDialogInputs(0, &m_Inputs);
}

const CSelectedValve* CRViewSSelBv::FindValve(const CData* product) const
{
    // Gives null as well when the suggestion found is not a CSelectedValve.
    return dynamic_cast<const CSelectedValve*>(FindSuggestion(product));
}

CRViewSSelSS::SProductColumns CRViewSSelBv::SheetColumns() const { return kBvSheet; }

// ---- Suggest --------------------------------------------------------------------------------

void CRViewSSelBv::FillHeadings(CSSheet* grid)
{
    // Row 3 takes the heading and row 4 the unit. A Quantity of -1 matches neither branch and
    // leaves row 4 alone, as for the name column.
    for (const BvColumn& c : kBvColumns) {
        grid->SetCellTextByID(c.Col, 3, c.HeaderId);
        if (c.Quantity == -2)
            grid->SetCellTextByID(c.Col, 4, 23022);
        else if (c.Quantity >= 0)
            grid->SetCellText(c.Col, 4, BvUnitName(c.Quantity));
    }
    // Row 4 is the last heading row, so this line separates the headings from the valves, which
    // start at kFirstRow, 5.
    BvBorder(grid, 4, SS_BORDER_BOTTOM, SS_COLOR_NEUTRAL);
}

int CRViewSSelBv::FillSheet(CDB_KelProduct* edited)
{
    CSheetDescription* sheet = NewProductSheet();
    if (!sheet)
        return 0;
    CSSheet* grid = sheet->GetSSheetPointer();
    // The first suggestion stands for the whole list: its characteristic and its kv signal decide
    // the columns of every row.
    const auto* first = dynamic_cast<const CSelectedValve*>(FirstSuggestion());
    auto* firstProduct = first ? dynamic_cast<CDB_KelProduct*>(first->GetIDPtr().MP) : nullptr;
    if (!firstProduct) {
        // This early return skips the filling and finishing calls below, so redraw is switched on
        // here.
        grid->SetRedraw(true);
        return -1;
    }
    const bool hasCharacteristic = firstProduct->GetValveCharacteristic() != nullptr;
    const bool kvSignal = firstProduct->IsKvSignal();
    // Must come before the rows: FillValveValues reads iDpCheck, ShowValveColumns the filter
    // indexes and FinishValveSheet the pipe series from this record.
    GetDialogInputs();

    LayOutProductSheet(sheet, ColLast);

    int separator = 0;
    // The first callback finds the product of an entry, the second writes its row and tells
    // whether it is the edited one. The static_cast in the second is valid only for entries the
    // first gave a product for, as that proves them to be a CSelectedValve. The separator's row
    // comes back through the last argument.
    const int editedRow = FillSuggestedRows(
        sheet, kBvSheet, *m_pList,
        [](CSelectedBase* selected) {
            auto* valve = dynamic_cast<CSelectedValve*>(selected);
            return valve ? dynamic_cast<CDB_KelProduct*>(valve->GetIDPtr().MP) : nullptr;
        },
        [&](CSelectedBase* selected, CDB_KelProduct* product) {
            return FillValveRow(sheet, static_cast<CSelectedValve*>(selected), product, edited);
        },
        separator);
    // Column visibility is settled after the rows, so FillValveRow can write cells without caring
    // whether their column will show.
    ShowValveColumns(grid, hasCharacteristic, kvSignal);
    FinishValveSheet(sheet, separator);
    return editedRow;
}

bool CRViewSSelBv::FillValveRow(CSheetDescription* sheet, CSelectedValve* valve, CDB_KelProduct* product,
                                CDB_KelProduct* edited)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->AddRows(1, true);
    // Read after AddRows, so it is the number of the row just added.
    const int row = sheet->GetLastRow();
    grid->SetTextPattern(5);
    // The whole row is first made static, empty and black; the calls below then override single
    // cells, so this has to stay ahead of them.
    grid->SetStaticText(1, row, ColLast, row, QString(), kBvStaticStyle);
    grid->SetForeColor(1, row, ColLast, row, RV_COLOR_BLACK, false);
    const bool faulty = FillValveValues(sheet, row, valve, product);
    // A failed hard limit wins over the best mark, so a best valve that is too hot or above its
    // maximum Dp is red, not green.
    const quint32 colour = faulty ? RV_COLOR_ERROR
                           : valve->IsFlagSet(CSelectedBase::eBest) ? RV_COLOR_BEST
                                                                    : RV_COLOR_BLACK;
    grid->SetCheckBox(ColCheck, row, QString(), false, true);
    // Deleted is tested before not available, so a product that is both gets only the deleted
    // footnote. Either way the name is red whatever the row colour, while the cells after it still
    // follow that colour.
    if (product->IsDeleted())
        sheet->AddRemark(product->GetName(), ColName, row, REMARK_DELETED, RV_COLOR_ERROR);
    else if (!product->IsAvailable())
        sheet->AddRemark(product->GetName(), ColName, row, REMARK_NOT_AVAILABLE, RV_COLOR_ERROR);
    else {
        grid->SetCellText(ColName, row, product->GetName());
        SetTextColor(grid, ColName, row, colour);
    }
    const QString facts[] = {product->GetBodyMaterial(), product->GetConnect(), product->GetVersion(),
                             product->GetPN(), product->GetSize()};
    for (int i = 0; i < 5; ++i) {
        // Relies on the five columns from ColMaterial to ColSize being consecutive and in the
        // order of facts: index 0 is the material, index 4 lands in ColSize. Moving one of them in
        // the enum means moving it here too.
        grid->SetCellText(ColMaterial + i, row, facts[i]);
        // In a faulty row only the name and the failing value are red; these cells stay black. A
        // best row is green through all five.
        SetTextColor(grid, ColMaterial + i, row, faulty ? RV_COLOR_BLACK : colour);
    }
    FillValvePipe(grid, row, product);
    // Ties the row to its product through the pointer column, the one kBvSheet gives the shared
    // mechanics.
    CreateCellDescriptionProduct(ColPointer, row, product, 0, sheet);
    BvBorder(grid, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    // Without an edited product no row matches.
    return edited && product == edited;
}

// The setting, the pressure drops and the temperature range of a valve row, marked; true when
// a hard limit failed (the row is faulty).
bool CRViewSSelBv::FillValveValues(CSheetDescription* sheet, int row, CSelectedValve* valve, CDB_KelProduct* product)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
    bool faulty = false;

    const CDB_ValveCharacteristic* characteristic = product->GetValveCharacteristic();
    // A negative setting means none, and the cell is left empty.
    const QString setting = valve->GetSetting() >= 0 ? SettingText(valve->GetSetting(), characteristic) : QString();
    if (valve->IsFlagSet(CSelectedBase::eFullyOpen)) {
        // A fully open valve shows its setting as a black footnote, and the eSetting mark is then
        // not looked at.
        sheet->AddRemark(setting, ColSetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
    } else {
        grid->SetCellText(ColSetting, row, setting);
        if (valve->IsFlagSet(CSelectedBase::eSetting))
            SetTextColor(grid, ColSetting, row, RV_COLOR_WARNING);
    }
    grid->SetCellText(ColDp, row, BvValue(PHYS_DIFFPRESS, valve->GetDp()));
    if (valve->IsFlagSet(CSelectedBase::eDp)) {
        // Without technical parameters, or with a maximum of 0, there is no limit to exceed: a
        // marked Dp is orange and the row is not faulty. With a maximum of 100, a marked Dp of 120
        // turns red and makes the row faulty, while exactly 100 stays orange.
        const double maxDp = tech ? tech->GetValveMaxDp(product) : 0.0;
        const bool above = maxDp > 0.0 && valve->GetDp() > maxDp;
        faulty = faulty || above;
        SetTextColor(grid, ColDp, row, above ? RV_COLOR_ERROR : RV_COLOR_WARNING);
    }
    // Decided for each product, whereas the column's visibility follows the first suggestion. A
    // valve without a kv signal leaves the cell empty.
    if (product->IsKvSignal()) {
        grid->SetCellText(ColDpSignal, row, BvValue(PHYS_DIFFPRESS, valve->GetDpSignal()));
        if (valve->IsFlagSet(CSelectedBase::eDpSignal))
            SetTextColor(grid, ColDpSignal, row, RV_COLOR_WARNING);
    }
    grid->SetCellText(ColDpFullOpen, row, BvValue(PHYS_DIFFPRESS, valve->GetDpFullOpen()));
    // The values fully and half open can only turn orange; they never make the row faulty.
    if (valve->IsFlagSet(CSelectedBase::eDpFullOpen))
        SetTextColor(grid, ColDpFullOpen, row, RV_COLOR_WARNING);
    // Written when the dialog has no Dp check set or the valve itself carries no Dp, which -1
    // stands for.
    if (!m_Inputs.iDpCheck || valve->GetDp() == -1.0) {
        grid->SetCellText(ColDpHalfOpen, row, BvValue(PHYS_DIFFPRESS, valve->GetDpHalfOpen()));
        if (valve->IsFlagSet(CSelectedBase::eDpHalfOpen))
            SetTextColor(grid, ColDpHalfOpen, row, RV_COLOR_WARNING);
    }
    grid->SetCellText(ColTemp, row, product->GetTempRange(false));
    // A marked temperature is a hard limit in every case, so there is no orange stage here.
    if (valve->IsFlagSet(CSelectedBase::eTemperature)) {
        faulty = true;
        SetTextColor(grid, ColTemp, row, RV_COLOR_ERROR);
    }
    return faulty;
}

void CRViewSSelBv::FillValvePipe(CSSheet* grid, int row, CDB_KelProduct* product)
{
    CSelectPipe pipe;
    // The pipe is looked up by the valve's size key, so valves of the same size are asked for with
    // the same key. If no pipe comes back, the three pipe cells stay empty.
    m_pList->GetPipe(product->GetSizeKey(), pipe);
    const CDB_Pipe* p = pipe.GetpPipe();
    if (!p)
        return;
    grid->SetCellText(ColPipeName, row, p->GetName());
    grid->SetCellText(ColPipeLinDp, row, BvValue(PHYS_LINDP, pipe.LinDp));
    grid->SetCellText(ColPipeV, row, BvValue(PHYS_VELOCITY, pipe.U));
    if (const CDS_TechnicalParameter* tech = m_pList->GetpTechParam()) {
        using F = CDS_TechnicalParameter;
        // The limits themselves are allowed: with a range of 50 to 200, 50 and 200 stay black and
        // 201 turns orange. PipeTip recognises the cell by this very colour, so another colour
        // here would silence its tip.
        if (pipe.LinDp < tech->GetValue(F::ePipeMinDp) || pipe.LinDp > tech->GetValue(F::ePipeMaxDp))
            SetTextColor(grid, ColPipeLinDp, row, RV_COLOR_WARNING);
        if (pipe.U < tech->GetValue(F::ePipeMinVel) || pipe.U > tech->GetValue(F::ePipeMaxVel))
            SetTextColor(grid, ColPipeV, row, RV_COLOR_WARNING);
    }
}

void CRViewSSelBv::SetTextColor(CSSheet* grid, int col, int row, quint32 colour)
{
    // The cell is passed as both corners of the range, so only this one changes colour.
    grid->SetForeColor(col, row, col, row, colour, false);
}

void CRViewSSelBv::ShowValveColumns(CSSheet* grid, bool hasCharacteristic, bool kvSignal)
{
    const bool dpEntered = m_Inputs.iDpCheck != 0;
    // With a kv signal and a characteristic but no Dp entered, the setting, the signal and the Dp
    // fully open are shown, and the Dp and the Dp half open are hidden. With a kv signal and no
    // characteristic, the signal and the Dp remain. The last four columns are hidden once their
    // filter index is above 0, and shown for 0 or a negative one.
    const std::pair<int, bool> shown[] = {
        {ColSetting, hasCharacteristic},
        {ColDpSignal, kvSignal},
        {ColDp, !(kvSignal && hasCharacteristic && !dpEntered)},
        {ColDpFullOpen, !kvSignal || hasCharacteristic},
        {ColDpHalfOpen, !dpEntered && !kvSignal},
        {ColMaterial, m_Inputs.iMaterialIndex <= 0},
        {ColConnection, m_Inputs.iConnectIndex <= 0},
        {ColVersion, m_Inputs.iVersionIndex <= 0},
        {ColPN, m_Inputs.iPNIndex <= 0},
    };
    for (auto [col, show] : shown)
        SSShowCol(grid, col, show);
}

void CRViewSSelBv::FinishValveSheet(CSheetDescription* sheet, int separatorRow)
{
    // The series picked in the dialog comes first; if there is none, or it is no CTable, the
    // list's last pipe series is used.
    const CTable* series = dynamic_cast<CTable*>(m_Inputs.PipeSeriesIDPtr.MP);
    if (!series)
        series = m_pList->GetLastPipeSeries();
    FinishProductSheetRows(sheet, kBvSheet, separatorRow, 23392, series);
}

// ---- Clicks ---------------------------------------------------------------------------------

// ---- Select ---------------------------------------------------------------------------------

void CRViewSSelBv::FillInSelected(CDS_SSel* record)
{
    // A record of another kind is left untouched.
    auto* bv = dynamic_cast<CDS_SSelBv*>(record);
    if (!bv)
        return;
    // This comes before the check for a chosen valve, so the accessory list is changed even when
    // nothing is chosen, while the product and the setting then keep their old values.
    bv->GetAccessoryList().Remove(-1);
    CDB_KelProduct* valve = GetSelectedBv();
    if (!valve)
        return;
    bv->SetProductIDPtr(valve->GetIDPtr());
    // The record's Dp stays the design value the dialog wrote.
    if (const CSelectedValve* suggestion = FindValve(valve))
        bv->SetSetting(suggestion->GetSetting());
    // Also runs when no suggestion was found for the valve; the record then keeps its previous
    // setting.
    WriteChoiceInto(bv, valve);
}

// ---- Tips -----------------------------------------------------------------------------------

// The tip of the Dp of a valve marked for its Dp, by the reason the selection gave.
QString CRViewSSelBv::DpTip(const CSelectedValve* valve, const CDB_KelProduct* product, double minDp, double maxDp)
{
    // IsFlagSet fills in the reason. Should it leave -1, the switch ends in its default and there
    // is no tip.
    int reason = -1;
    if (!valve->IsFlagSet(CSelectedBase::eDp, &reason))
        return QString();
    const QString dp = BvValue(PHYS_DIFFPRESS, valve->GetDp());
    switch (reason) {
    case 0:
        return BvCompose(23461, dp + QStringLiteral(" < ") + BvLimit(minDp));
    case 1:
        // A product with a maximum Dp of its own gets a different text from one whose maximum does
        // not come with it; the numbers shown are the same.
        return BvCompose(product->GetDpmax() > 0 ? 24642 : 23462, dp + QStringLiteral(" > ") + BvLimit(maxDp));
    case 2:
        // The tip is asked for long after the sheet was filled, so the dialog's Dp is read again
        // before it is quoted.
        GetDialogInputs();
        return BvCompose(23466, dp + QStringLiteral(" > ") + BvLimit(m_Inputs.dDp));
    case 3:
        // This reason and the next quote the Dp at another opening, a quarter and fully open,
        // instead of the valve's own Dp.
        return BvCompose(23488, BvValue(PHYS_DIFFPRESS, valve->GetDpQuarterOpen()) + QStringLiteral(" < ")
                                    + BvLimit(minDp));
    case 4:
        return BvCompose(23489, BvValue(PHYS_DIFFPRESS, valve->GetDpFullOpen()) + QStringLiteral(" > ")
                                    + BvLimit(minDp));
    default:
        return QString();
    }
}

// The tip of the Dp signal of a fixed orifice (or a set measuring through one) or a venturi
// valve outside the technical parameters' signal range.
QString CRViewSSelBv::SignalTip(const CSelectedValve* valve, CDB_KelProduct* product,
                                const CDS_TechnicalParameter* tech)
{
    using F = CDS_TechnicalParameter;
    // The product's class picks the limits. Orifices and commissioning sets share one pair,
    // venturi valves have their own, and other products get no tip.
    const bool orifice = dynamic_cast<CDB_FixedOrifice*>(product) || dynamic_cast<CDB_CommissioningSet*>(product);
    const bool venturi = dynamic_cast<CDB_VenturiValve*>(product) != nullptr;
    if (!tech || !(orifice || venturi))
        return QString();
    const double lo = tech->GetValue(orifice ? F::eFoMinDp : F::eVtriMinDp);
    const double hi = tech->GetValue(orifice ? F::eFoMaxDp : F::eVtriMaxDp);
    // A limit of -1 means not set. If either one is missing there is no tip, even when the other
    // is passed.
    if (lo == -1.0 || hi == -1.0)
        return QString();
    const QString signal = BvValue(PHYS_DIFFPRESS, valve->GetDpSignal());
    // The value is compared with the range itself, not through the eDpSignal flag. With a range of
    // 3 to 30, a signal of 2 gives the first text, 31 the second, and 3 or 30 none.
    if (valve->GetDpSignal() < lo)
        return BvCompose(23459, signal + QStringLiteral(" < ") + BvLimit(lo));
    if (valve->GetDpSignal() > hi)
        return BvCompose(23460, signal + QStringLiteral(" > ") + BvLimit(hi));
    return QString();
}

// The tip of an orange pipe value: the technical parameters' range.
QString CRViewSSelBv::PipeTip(CSheetDescription* sheet, int col, int row, const CDS_TechnicalParameter* tech)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // The colour set by FillValvePipe serves as the mark, as pipe values have no flag on the
    // suggestion. The cast makes the grid's colour unsigned like the constant.
    if (!tech || !grid || quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
        return QString();
    using F = CDS_TechnicalParameter;
    const bool lin = col == ColPipeLinDp;
    const int quantity = lin ? PHYS_LINDP : PHYS_VELOCITY;
    const double lo = tech->GetValue(lin ? F::ePipeMinDp : F::ePipeMinVel);
    const double hi = tech->GetValue(lin ? F::ePipeMaxDp : F::ePipeMaxVel);
    // Shows the allowed range and not the value, for example "[50 - 200] " followed by the unit's
    // name.
    return BvCompose(lin ? 23450 : 23451, QStringLiteral("[") + BvValue(quantity, lo) + QStringLiteral(" - ")
                                              + BvValue(quantity, hi) + QStringLiteral("] ") + BvUnitName(quantity));
}

// The tip of a marked value of a valve row: the limit it passes; empty for another cell.
QString CRViewSSelBv::ValveTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product,
                               const CSelectedValve* valve)
{
    // Without technical parameters both limits are 0. No positive Dp is below that minimum, and
    // the half open case tests maxDp > 0 before using the maximum.
    const CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
    const double minDp = tech ? tech->GetValveMinDp(product->GetTypeIDPtr().ID) : 0.0;
    const double maxDp = tech ? tech->GetValveMaxDp(product) : 0.0;
    QString tip;
    switch (col) {
    case ColSetting:
        // The characteristic supplies the lowest recommended setting as well as the number format,
        // so without one there is nothing to compare with.
        if (const CDB_ValveCharacteristic* c = product->GetValveCharacteristic();
            c && valve->IsFlagSet(CSelectedBase::eSetting))
            tip = BvCompose(23469, SettingText(valve->GetSetting(), c) + QStringLiteral(" < ")
                                     + SettingText(c->GetMinRecSetting(), c));
        break;
    case ColDpSignal:
        tip = SignalTip(valve, product, tech);
        break;
    case ColDp:
        tip = DpTip(valve, product, minDp, maxDp);
        break;
    case ColDpFullOpen:
        // The flag alone is not enough: the value must also be below the minimum, or the text
        // would claim something untrue.
        if (valve->IsFlagSet(CSelectedBase::eDpFullOpen) && valve->GetDpFullOpen() < minDp)
            tip = BvCompose(23463, BvValue(PHYS_DIFFPRESS, valve->GetDpFullOpen()) + QStringLiteral(" < ")
                                       + BvLimit(minDp));
        break;
    case ColDpHalfOpen:
        // Below the minimum is tested first, then above the maximum. A marked value between the
        // two gives no tip.
        if (valve->IsFlagSet(CSelectedBase::eDpHalfOpen) && valve->GetDpHalfOpen() < minDp)
            tip = BvCompose(23464, BvValue(PHYS_DIFFPRESS, valve->GetDpHalfOpen()) + QStringLiteral(" < ")
                                       + BvLimit(minDp));
        else if (valve->IsFlagSet(CSelectedBase::eDpHalfOpen) && maxDp > 0 && valve->GetDpHalfOpen() > maxDp)
            tip = BvCompose(23465, BvValue(PHYS_DIFFPRESS, valve->GetDpHalfOpen()) + QStringLiteral(" > ")
                                       + BvLimit(maxDp));
        break;
    case ColTemp:
        if (valve->IsFlagSet(CSelectedBase::eTemperature))
            tip = BvCompose(23449, product->GetTempRange(true));
        break;
    case ColPipeLinDp:
    case ColPipeV:
        tip = PipeTip(sheet, col, row, tech);
        break;
    default:
        break;
    }
    return tip;
}

QString CRViewSSelBv::ProductTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product,
                                const CSelectedBase& suggestion)
{
    // Casting the address gives null for a suggestion that is no valve, where a reference cast
    // would throw.
    const auto* valve = dynamic_cast<const CSelectedValve*>(&suggestion);
    return valve ? ValveTip(sheet, col, row, product, valve) : QString();
}

// ---- Widths ---------------------------------------------------------------------------------

bool CRViewSSelBv::InitColumnWidths(int sheetId)
{
    // For any sheet but the valve sheet this stops at the comparison and returns false, with no
    // widths remembered.
    return sheetId == kValveSheet && RememberDefaultWidths(sheetId, kBvDefaultWidths);
}

void CRViewSSelBv::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    // The window, sheet and version must be the same here as in SaveColumnWidths, or the stored
    // widths would not be found again.
    LoadSheetWidths(parameters, kWidthWindow, kValveSheet, kWidthVersion);
}

void CRViewSSelBv::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    SaveSheetWidths(parameters, kWidthWindow, kValveSheet, kWidthVersion);
}

// ---- What the tests and the dialog's tests drive ----------------------------------------------

int CRViewSSelBv::GetValveRow(int index) { return ProductRowOf(GetValveSheet(), index); }

void CRViewSSelBv::SelectRow(int index)
{
    CSheetDescription* sheet = GetValveSheet();
    // A negative index aims at the row already chosen, and clicking that again is what deselects
    // it.
    const int row = index < 0 ? m_Choice.selectedRow : GetValveRow(index);
    // Rows of 0 or below are no valve rows, such as the -1 GetValveRow gives for an index past the
    // end. With a negative index a product must also be chosen, or the click would have nothing to
    // undo.
    if (sheet && row > 0 && (index >= 0 || GetSelectedBv()))
        OnCellClicked(sheet, ColName, row);
}
