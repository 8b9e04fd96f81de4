// The data and graph grids of the pressure-maintenance page: a selection's design input beside
// the values computed from it, and its pressure chart (vessel) or working-range chart (unit)
// beside the pressure gauge. The charts are drawn off-screen: a chart view that is never shown
// is grabbed into an image, so the user's clipboard is never touched.

#include "selprod/pages/selprodpagepm.h"

#include "catalogue/dromel.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/ssgrid.h"
#include "pressure/charts/pmcharts.h"
#include "pressure/charts/pmgauge.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "project/selectedinfos.h"
#include "project/sselpmaint.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <QChartView>

#include <cmath>
#include <memory>

namespace {

constexpr qintptr kPmdAlignTop = 0x100000;
constexpr int kPmdBorderTop = 4;
constexpr int kPmdBorderBottom = 8;
// The edge codes are bits: 4 is the top edge and 8 the bottom edge, so 4 + 8 = 12 draws both in
// one SetBorder call.
constexpr int kPmdBorderTopBottom = 12;
constexpr int kPmdBorderSolid = 1;
// Picture alignment of the graph cells in print and on screen.
constexpr quint32 kPmdPictureStylePrint = 0x220026;
constexpr quint32 kPmdPictureStyleScreen = 0x220020;
constexpr int kPmdApplicationCooling = 2;
constexpr int kPmdApplicationHeating = 1;
// The expansion pipe's sizes are read for these lengths, m.
constexpr double kPmdPipeLengths[] = {10, 30};

constexpr int kPmdIdsTitle = 24159;
constexpr int kPmdIdsInput = 24140;
constexpr int kPmdIdsCalculated = 24141;
constexpr int kPmdIdsDescription = 24137;
constexpr int kPmdIdsValue = 24138;
constexpr int kPmdIdsPipeUpTo = 24158;

QString PmdText(int id) { return AppServices().LoadLocalizedString(id); }
QString PmdPhys(int quantity, double value) { return CSelProdPageBase::PhysText(quantity, value, true); }

// The control unit of a unit selection; null for a vessel selection or without unit.
CDB_Dromel* PmdUnit(CDS_SSelPMaint* sel, int kind)
{
    // A vessel selection is refused by its kind, even when a unit reference is still stored in it.
    // The cast also gives null when nothing or an object of another class is referenced, so
    // callers need one null test for all these cases.
    return kind != CDS_SSelPMaint::eExpansionVessel ? dynamic_cast<CDB_Dromel*>(sel->GetDromelIDPtr().MP) : nullptr;
}

// A copy of the selection's input with its values computed, so that the stored one stays as it is.
std::unique_ptr<CPMInputUser> PmdComputedCopy(const CPMInputUser& stored)
{
    // Compute must follow CopyFrom, since it works on the copied input. The derived values shown
    // in the calculated table and used for the charts are read from such a copy, while the input
    // table reads the stored object.
    auto copy = std::make_unique<CPMInputUser>();
    copy->CopyFrom(stored);
    copy->Compute();
    return copy;
}

// qN/Q in the user's units: the flow per unit of power, "-" when it cannot be told.
QString PmdSpecificFlowText(double specificFlow)
{
    // The quotient is converted in two steps because each unit has its own factor. First comes the
    // user's flow for one SI unit of power, then its reciprocal, the power for one user unit of
    // flow, is converted as a power. With l/h and kW, a = 0.001 l/h per W gives 1/a = 1000 W, b =
    // 1 kW, and 1/b = 1 l/h per kW.
    const double a = ConvertSIToUser(PHYS_FLOW, specificFlow);
    // Zero would make the reciprocal below infinite, and a value that is not finite has no
    // meaningful text. The same test guards b before the last division.
    if (a == 0 || !std::isfinite(a))
        return QStringLiteral("-");
    const double b = ConvertSIToUser(PHYS_POWER, 1 / a);
    if (b == 0 || !std::isfinite(b))
        return QStringLiteral("-");
    CUnitDatabase& units = CreateUnitDB();
    return QString(FormatDouble(1 / b, 4, 0, true)) + u' ' + units.GetDefaultUnitName(PHYS_FLOW) + u'/' +
           units.GetDefaultUnitName(PHYS_POWER);
}

// The translated text of a catalogue text object, "-" without one.
QString PmdStringText(const IDPTR& ref)
{
    const auto* text = dynamic_cast<const CDB_StringID*>(ref.MP);
    return text ? text->GetString() : QStringLiteral("-");
}

// A picture of a chart view that is never shown; null without view.
QImage PmdGrab(QChartView* view)
{
    return view ? view->grab().toImage() : QImage();
}

} // namespace

void CSelProdPagePressMaint::WriteDataSheet(CDS_SSelPMaint* sel)
{
    // These checks come before NewSheet, so a selection without data to show leaves no empty grid
    // behind and uses up no grid id.
    if (!sel || sel->GetPMType() == CDS_SSelPMaint::eNoPressurisation || !Input(sel))
        return;
    // The counter is the selection's offset in the id range and goes up only once the grid exists,
    // so a grid that could not be made leaves no gap: the first gets kDataSheetId + 0, the next
    // one + 1.
    CSheetDescription* sheet = NewSheet(kDataSheetId + m_iDataSheets, 8);
    if (!sheet)
        return;
    ++m_iDataSheets;
    CSSheet* grid = sheet->GetSSheetPointer();
    const double W = SetMargins(sheet, 1, 7, 8);
    // Columns 2 to 4 hold the input table and 5 to 6 the calculated one. The four shares add up to
    // 0.85, and column 6 takes what is left of W, 0.15, so the columns fill the width exactly
    // without a rounding remainder.
    const double widths[] = {0.10 * W, 0.25 * W, 0.15 * W, 0.35 * W};
    for (int col = 2; col <= 5; ++col)
        SetColumnWidth(sheet, col, widths[col - 2]);
    SetColumnWidth(sheet, 6, W - widths[0] - widths[1] - widths[2] - widths[3]);
    // The title and the two header rows need rows 2 to 4 to exist before the tables are written;
    // the data rows follow from row 5.
    SSSetMaxRows(grid, 4);
    SSSetRowHeight(grid, 1, m_dRowHeight * 0.5);
    RecordWidth(sheet);
    WriteTitleRow(sheet, kPmdIdsTitle, false, 2, m_dRowHeight * 1.8);
    // Both tables start at row 5 but differ in length, so the closing border and the block take
    // the longer one. For a heating system with a vessel the input ends at row 20 and the
    // calculated values at row 21, so last is 21; with a unit it is 20 against 19, so last is 20.
    const int last = std::max(WriteInputData(sheet, sel), WriteCalculatedData(sheet, sel));
    grid->SetBorder(2, last, 6, last, true, kPmdBorderBottom, kPmdBorderSolid, 0);
    m_DataBlock.m_pSheet = sheet;
    m_DataBlock.m_pObject = sel;
    // The range starts at the first data row, while the displayed rows of the block start at 2 and
    // so take in the title and the headers.
    m_DataBlock.AddRowRange(5, last, nullptr);
    m_DataBlock.m_iDisplayFirstRow = 2;
    m_DataBlock.m_iDisplayLastRow = last;
    MarkRows(sheet, 2, last);
}

int CSelProdPagePressMaint::WriteLabelRow(CSheetDescription* sheet, int row, int labelCol, int valueCol,
                                          const QString& label, const QString& value, bool joinLabel)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmdAlignTop);
    // The calculated table has one column for its labels, so long ones must wrap. Labels of the
    // input table can run over columns 2 and 3 instead.
    if (labelCol == 5)
        grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    WriteCellText(sheet, labelCol, row, label, false);
    if (joinLabel)
        grid->AddCellSpan(labelCol, row, 2, 1);
    // Bold is a property of the pattern and would stay on for the value, so it is switched off
    // between the two writes.
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_HALIGN, kPmdAlignTop);
    WriteCellText(sheet, valueCol, row, value, false);
    return row;
}

namespace {

// The header rows of one table of the data grid: the block title on row 3 over the columns,
// the column headers on row 4.
void PmdTableHeader(CSSheet* grid, int firstCol, int lastCol, int titleId, int valueCol, double rowHeight)
{
    grid->SetTextPattern(1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmdAlignTop);
    grid->SetTextPatternProperty(TP_SIZE, 11);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xB4B4B4);
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    // The title is put into every column of the table before the span joins them. For the input
    // table that is columns 2 to 4, a span of 3; for the calculated one columns 5 to 6, a span of
    // 2.
    for (int col = firstCol; col <= lastCol; ++col)
        grid->SetCellText(col, 3, PmdText(titleId));
    grid->AddCellSpan(firstCol, 3, lastCol - firstCol + 1, 1);
    SSSetRowHeight(grid, 3, rowHeight * 1.7);
    grid->SetTextPattern(7);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    // Only a label area wider than one column needs joining: 4 - 2 = 2 joins columns 2 and 3 for
    // the input, while 6 - 5 = 1 leaves column 5 alone for the calculated values.
    if (valueCol - firstCol > 1)
        grid->AddCellSpan(firstCol, 4, valueCol - firstCol, 1);
    grid->SetCellText(firstCol, 4, PmdText(kPmdIdsDescription));
    grid->SetCellText(valueCol, 4, PmdText(kPmdIdsValue));
    grid->SetBorder(firstCol, 4, lastCol, 4, true, kPmdBorderTopBottom, kPmdBorderSolid, 0);
}

} // namespace

int CSelProdPagePressMaint::WriteInputData(CSheetDescription* sheet, CDS_SSelPMaint* sel)
{
    CPMInputUser* in = Input(sel);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    // Row 4 is the header row, so answering 4 means that no data row was written and lets the
    // other table decide the maximum in WriteDataSheet.
    if (!grid || !in)
        return 4;
    PmdTableHeader(grid, 2, 4, kPmdIdsInput, 4, m_dRowHeight);
    const int application = in->GetApplicationType();
    const bool cooling = application == kPmdApplicationCooling;
    int row = 5;
    // Each call uses up exactly one row, so the order of the calls below is the order of the rows,
    // and a row left out by a condition leaves no gap.
    const auto line = [&](int labelId, const QString& value) {
        WriteLabelRow(sheet, row++, 2, 4, PmdText(labelId), value, true);
    };
    const int appText = CDS_TechnicalParameter::GetAppTypeTextID(application);
    line(24190, appText ? PmdText(appText) : QString());
    // The fluid row: its label alone in column 2, the fluid's first line beside it.
    WriteLabelRow(sheet, row, 2, 4, PmdText(24523), QString(), false);
    QString fluid, fluid2;
    sel->GetpSelInfos()->GetWC().BuildWaterStrings(fluid, fluid2);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    WriteCellText(sheet, 3, row++, fluid, false);
    if (application == kPmdApplicationHeating) {
        const QString normID = in->GetNormID();
        // The norm is looked up only with an id and a database at hand. When either is lacking, or
        // the id does not lead to a text object, the row is still written with an empty value.
        const auto* norm = normID.isEmpty() || !m_pKelDB ? nullptr : dynamic_cast<CDB_StringID*>(m_pKelDB->Get(normID).MP);
        line(24123, norm ? norm->GetString() : QString());
    }
    line(24124, PmdPhys(PHYS_VOLUME, in->GetSystemVolume()));
    line(24125, PmdPhys(PHYS_POWER, in->GetInstalledPower()));
    line(24126, PmdPhys(PHYS_LENGTH, in->GetStaticHeight()));
    line(24127, PmdPhys(PHYS_PRESSURE, in->GetSafetyValveResponsePressure()));
    // One row either way: cooling shows the maximum temperature, every other application the
    // safety temperature limiter. The label has to change together with the value.
    if (cooling)
        line(24129, PmdPhys(PHYS_TEMP, in->GetMaxTemperature()));
    else
        line(24128, PmdPhys(PHYS_TEMP, in->GetSafetyTempLimiter()));
    line(24376, PmdPhys(PHYS_TEMP, in->GetSupplyTemperature()));
    line(24377, PmdPhys(PHYS_TEMP, in->GetReturnTemperature()));
    line(24130, PmdPhys(PHYS_TEMP, in->GetMinTemperature()));
    if (cooling)
        line(24131, PmdPhys(PHYS_TEMP, in->GetFillTemperature()));
    const int point = in->GetPressurisationOn();
    const int pointText = CDS_TechnicalParameter::GetPressPointTextID(point);
    line(24132, pointText ? PmdText(pointText) : QString());
    // On the suction side the pump head does not add to the pressure.
    line(24133, point != 0 ? PmdPhys(PHYS_PRESSURE, in->GetPumpHead()) : QStringLiteral("-"));
    line(24134, PmdPhys(PHYS_PRESSURE, in->GetNPSH()));
    line(24135, PmdPhys(PHYS_LENGTH, in->GetMaxWidth()));
    line(24136, PmdPhys(PHYS_LENGTH, in->GetMaxHeight()));
    // row already points below the table. A heating system writes 16 rows, 5 to 20, and so does a
    // cooling one, which lacks the norm but adds the fill temperature; any other application
    // writes 15 and ends at row 19.
    return row - 1;
}

int CSelProdPagePressMaint::WriteCalculatedData(CSheetDescription* sheet, CDS_SSelPMaint* sel)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !Input(sel))
        return 4;
    PmdTableHeader(grid, 5, 6, kPmdIdsCalculated, 6, m_dRowHeight);
    std::unique_ptr<CPMInputUser> in = PmdComputedCopy(*Input(sel));
    const int k = sel->GetPMType();
    const bool vessel = k == CDS_SSelPMaint::eExpansionVessel;
    const bool cooling = in->GetApplicationType() == kPmdApplicationCooling;
    CDB_Dromel* unit = PmdUnit(sel, k);
    // The 0 is only a filler: both places that pass unitType on test the unit first and show a
    // dash without one.
    const int unitType = unit ? unit->GetDromelType() : 0;
    const QString dash = QStringLiteral("-");
    int row = 5;
    const auto line = [&](const QString& label, const QString& value) {
        WriteLabelRow(sheet, row++, 5, 6, label, value, false);
    };
    line(PmdText(24145), QString(FormatDouble(in->GetExpansionFactor(), 4, 3, false)));
    line(PmdText(24146), PmdPhys(PHYS_VOLUME, in->GetExpansionVolume()));
    line(PmdText(24147), PmdPhys(PHYS_VOLUME, in->GetWaterReserve()));
    // Vessel selections get this row and the one for the initial pressure at the actual water
    // reserve in addition, so their table is two rows longer than a unit's.
    if (vessel)
        line(PmdText(24406), PmdPhys(PHYS_VOLUME, sel->GetVesselActualWaterReserve()));
    if (cooling)
        line(PmdText(24418), PmdPhys(PHYS_VOLUME, in->GetContractionVolume()));
    line(PmdText(24148), PmdPhys(PHYS_PRESSURE, in->GetVapourPressure()));
    line(PmdText(24149), PmdPhys(PHYS_PRESSURE, in->GetMinimumPressure()));
    // The safety valve a unit needs: 2 compressor, 4 pump (the unit-type codes of the model).
    const double psv = k == CDS_SSelPMaint::eCompressor ? in->GetMinSafetyValvePressure(CDB_Dromel::kCompressor)
                       : k == CDS_SSelPMaint::ePump     ? in->GetMinSafetyValvePressure(CDB_Dromel::kPumpT)
                                                        : in->GetSafetyValveResponsePressure();
    line(PmdText(vessel ? 24150 : 24386), PmdPhys(PHYS_PRESSURE, psv));
    // The vessel's initial pressures come from the selection, where they were stored with the
    // chosen vessel; for a unit the value is taken from the freshly computed copy.
    line(PmdText(24151), PmdPhys(PHYS_PRESSURE, vessel ? sel->GetVesselInitPressureMinWR() : in->GetInitialPressure()));
    if (vessel)
        line(PmdText(24407), PmdPhys(PHYS_PRESSURE, sel->GetVesselInitPressureActualWR()));
    line(PmdText(24152), unit ? PmdPhys(PHYS_PRESSURE, in->GetTargetPressure(unitType)) : dash);
    line(PmdText(24153), vessel ? PmdPhys(PHYS_PRESSURE, in->GetFinalPressure())
                         : unit ? PmdPhys(PHYS_PRESSURE, in->GetUnitFinalPressure(unitType))
                                : dash);
    line(PmdText(24154), vessel ? dash : PmdSpecificFlowText(in->GetSpecificEqualizationFlow()));
    line(PmdText(24155), vessel ? dash : PmdPhys(PHYS_FLOW, in->ComputeEqualizationFlow()));
    // The flag tells the model whether a unit is meant. It must be the same in both calls, so that
    // factor and corrected volume belong to the same kind of solution.
    line(PmdText(24156), QString(FormatDouble(in->GetPressureFactor(!vessel), 3, 2, false)));
    line(PmdText(24157), PmdPhys(PHYS_VOLUME, in->GetCorrectedNominalVolume(!vessel)));
    // One row for each length, 10 m and 30 m, with the length in the user's unit inside the label.
    // A vessel selection has no unit here and gets a dash in both rows.
    for (double length : kPmdPipeLengths) {
        QString label;
        FormatStringById1(label, kPmdIdsPipeUpTo, PmdPhys(PHYS_LENGTH, length));
        line(label, unit ? PmdStringText(unit->GetConnectionSizeIDPtr(cooling, in->GetInstalledPower(),
                                                                      in->GetStaticHeight(), length))
                         : dash);
    }
    return row - 1;
}

void CSelProdPagePressMaint::WriteGraphSheet(CDS_SSelPMaint* sel)
{
    if (!sel || !Input(sel))
        return;
    // The list takes ownership of the computed copy, and the pointer read back from it below is
    // only borrowed, so it must not be used after the list is gone.
    CSelectPMList list(PmdComputedCopy(*Input(sel)));
    CPMInputUser* in = list.GetpInputUser();
    CSheetDescription* sheet = NewSheet(kGraphSheetId + m_iGraphSheets, 8);
    if (!sheet)
        return;
    ++m_iGraphSheets;
    CSSheet* grid = sheet->GetSSheetPointer();
    const double W = SetMargins(sheet, 1, 7, 8);
    // The shares are 1, 100, 1, 75 and 1 of 178 parts: the chart goes into column 3, the gauge
    // into column 5, and the narrow columns 2, 4 and 6 are the gaps around them.
    const double widths[] = {W / 178, 100 * W / 178, W / 178, 75 * W / 178};
    for (int col = 2; col <= 5; ++col)
        SetColumnWidth(sheet, col, widths[col - 2]);
    SetColumnWidth(sheet, 6, W - widths[0] - widths[1] - widths[2] - widths[3]);
    SSSetMaxRows(grid, 2);
    SSSetRowHeight(grid, 1, m_dRowHeight * 0.5);
    grid->SetBorder(2, 1, 6, 1, true, kPmdBorderTop, kPmdBorderSolid, 0);
    RecordWidth(sheet);

    const int k = sel->GetPMType();
    std::unique_ptr<QChartView> chart;
    QImage gauge;
    if (k == CDS_SSelPMaint::eExpansionVessel) {
        // The vessel is rebuilt from what the selection stored, so the chart shows the vessel as
        // it was chosen. It takes both initial pressures, the one for the minimum and the one for
        // the actual water reserve; the gauge shows the latter.
        CSelectedVssl vessel;
        vessel.SetProductIDPtr(sel->GetVesselIDPtr());
        vessel.SetInitialPressure(sel->GetVesselInitPressureMinWR());
        vessel.SetIniPressOpt(sel->GetVesselInitPressureActualWR());
        vessel.SetWaterReserveOpt(sel->GetVesselActualWaterReserve());
        vessel.SetNbreOfVssl(sel->GetVesselNumber());
        chart.reset(DrawVesselPressureGraph(list, &vessel, this));
        gauge = DrawPressureGauge(list, in->GetMinimumPressure(), sel->GetVesselInitPressureActualWR(),
                                  in->GetFinalPressure(), in->GetSafetyValveResponsePressure());
    } else if (CDB_Dromel* unit = PmdUnit(sel, k); unit && (k == CDS_SSelPMaint::eCompressor || k == CDS_SSelPMaint::ePump)) {
        const int type = unit->GetDromelType();
        const double target = in->GetTargetPressure(type);
        const double flow = in->ComputeEqualizationFlow();
        chart.reset(k == CDS_SSelPMaint::eCompressor ? DrawCompressorUnitGraph(unit, target, flow, this)
                                                     : DrawPumpUnitGraph(unit, target, flow, this));
        gauge = DrawPressureGauge(list, in->GetMinimumPressure(), in->GetInitialPressure(), in->GetUnitFinalPressure(type),
                                  in->GetSafetyValveResponsePressure());
    }
    // grab renders the widget without showing it. The chart is held by a unique_ptr although it is
    // created with the page passed along; deleting a Qt child also takes it off its parent, so it
    // is not deleted twice.
    const QImage picture = PmdGrab(chart.get());
    // A chart that could not be pictured leaves the row empty.
    if (chart && picture.isNull())
        return;
    PlaceGraphPictures(sheet, picture, gauge);
}

void CSelProdPagePressMaint::PlaceGraphPictures(CSheetDescription* sheet, const QImage& chart, const QImage& gauge)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const quint32 style = m_bPrintMode ? kPmdPictureStylePrint : kPmdPictureStyleScreen;
    // The row has to fit the taller of the two pictures, so the largest height after shrinking is
    // kept.
    int height = 0;
    const auto place = [&](const QImage& picture, int col) {
        // A picture wider than its cell is shrunk to the cell's width: the cell would cut it.
        const int width = grid->GetColWidthInPixels(col);
        const QImage image = width > 0 && picture.width() > width
                                 ? picture.scaledToWidth(width, Qt::SmoothTransformation)
                                 : picture;
        // The handle is stored in m_Pictures at once, because the page has to release it later and
        // the grid cell is given nothing but the handle.
        const qintptr handle = GridRegisterPicture(QPixmap::fromImage(image));
        m_Pictures.push_back(handle);
        grid->SetPictureCell(handle, col, 2, true, style);
        height = std::max(height, image.height());
    };
    if (!chart.isNull())
        place(chart, 3);
    // Without a chart the gauge moves into the wide chart column instead of standing alone at the
    // right.
    if (!gauge.isNull())
        place(gauge, chart.isNull() ? 3 : 5);
    grid->SetBorder(2, 2, 6, 2, true, kPmdBorderBottom, kPmdBorderSolid, 0);
    // With no picture placed the row keeps its height rather than shrinking to nothing.
    if (height > 0)
        SSSetRowHeight(grid, 2, GridPixelsToRowUnits(height));
}
