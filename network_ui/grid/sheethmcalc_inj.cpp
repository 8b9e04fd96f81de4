// The Inj. circ. sheet: the secondary side of each injection circuit of the shown module (its
// terminal unit, secondary pump and temperatures against the primary supply), the control valve
// its scheme puts on the secondary side with the actuator, the secondary balancing valve, and the
// secondary pipe with its accessories. Other circuits show only position, name and description.
// A group, or a column in it, is shown only when some row can fill it.
#include "network_ui/grid/sheethmcalc.h"

#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridlooks.h"
#include "project/waterchar.h"

namespace {
// Ids of localized texts for the group and column titles. kIjDp titles four columns, those of the
// terminal unit, the balancing valve, the pipe and the accessories, so another id there changes
// all four.
enum : int {
    kIjCircuit = 22339, kIjName = 22355, kIjDescription = 22297, kIjUnitSecondary = 23649, kIjFlow = 22300,
    kIjDp = 22299, kIjPump = 23635, kIjHead = 23641, kIjHMin = 23636, kIjTemperature = 23088, kIjTsp = 23640,
    kIjTss = 23638, kIjTrs = 23639, kIjBalancingValve = 22309, kIjBvName = 22310, kIjPreset = 22360,
    kIjDpSignal = 22915, kIjDp100 = 22385, kIjSecondaryPipes = 23895, kIjSeries = 22336, kIjSize = 22313,
    kIjLength = 22314, kIjLinDp = 22338, kIjVelocity = 22315, kIjAccessories = 22330, kIjAccDescription = 22335,
    kIjInput = 22347,
};
constexpr quint32 kIjGroupLight = 0xB4B4B4; // RGB 180,180,180
constexpr quint32 kIjSilver = 0xC0C0C0;
// Column groups of a row: each closes with a bottom border.
constexpr std::pair<int, int> kIjGroups[] = {{3, 4},   {6, 7},   {9, 10},  {12, 14}, {16, 25},
                                             {27, 30}, {32, 36}, {38, 43}, {45, 47}};
// The error bits of a module's validity that concern its terminal unit's flow and Dp.
constexpr int kIjLimitBits = 0x2 | 0x4;

// Binds the separator test to this sheet, because the row head description in FillInjectionRow
// takes a plain function of the column alone.
bool IjIsSeparator(int col) { return CSheetHMCalc::IsSeparatorColumn(CSheetHMCalc::SheetInjection, col); }

// Gives an empty name when the reference holds no object or one that is not a CDB_Product, so
// callers can write the result without a test of their own.
QString IjProductName(const IDPTR& ref)
{
    const auto* product = dynamic_cast<const CDB_Product*>(ref.MP);
    return product ? product->GetName() : QString();
}
} // namespace

// Collects what the header has to know before it is written: whether a secondary balancing valve
// exists, what ScanControlValve finds, whether pipe rows will have values, and which series the
// children share. Both members are reset first, so a null module leaves nothing over from the
// module shown before.
void CSheetHMCalc::ScanInjection(CDS_HydroMod* module)
{
    m_InjScan = SCircuitScan();
    m_pCommonSecondarySeries = nullptr;
    if (!module)
        return;
    SCircuitScan& s = m_InjScan;
    // seriesCommon only ever goes from true to false. With children using series A, B, A, the
    // pointer is cleared at B; without the flag the third pipe would find it null and set A as the
    // common series again.
    bool seriesCommon = true, allModules = true;
    for (CDS_HydroMod* hm : BuildOrder(module)) {
        s.bv = s.bv || hm->HasBvSec(true);
        // Only the valve on the secondary side counts; one on the primary side stands in the loop
        // the primary side stabilises and belongs to the Circuits sheet.
        ScanControlValve(hm, false, s);
        // The children's secondary pipes share a series unless two name different ones; a pipe
        // without series leaves the question open.
        CPipes* pipe = hm->GetpSecondaryPipe();
        // The shown module's own pipe has no say in the common series. Pipes without a series
        // leave the pointer as it is, so none, A, none, A still ends with A.
        if (pipe && hm != module && seriesCommon) {
            CTable* series = pipe->GetPipeSerie();
            if (!m_pCommonSecondarySeries) {
                m_pCommonSecondarySeries = series;
            } else if (series && series != m_pCommonSecondarySeries) {
                m_pCommonSecondarySeries = nullptr;
                seriesCommon = false;
            }
        }
        allModules = allModules && hm->IsaModule();
    }
    // FillInjectionPipe writes nothing for modules, so when every entry of the build order is one,
    // the pipe columns could not get a value and the group is hidden. A single plain circuit is
    // enough to keep it.
    s.pipes = !allModules;
}

// Lays out the 48 columns and the header; FillInjectionSheet writes the rows later. The scan has
// to come before the groups, since they read m_InjScan and m_pCommonSecondarySeries to decide
// which columns exist and where the pipe title starts.
void CSheetHMCalc::InitInjectionSheet(CDS_HydroMod* module)
{
    PrepareSheetGrid(SheetInjection, 48);
    SetCellPropertyRange(1, 1, 48, 5, SSP_FORE_FIXED, true);
    // Separators and group buttons; the groups add the columns that stay without data.
    for (int col : {5, 8, 11, 12, 15, 26, 31, 37, 44})
        SetColumnsAlwaysShown(col, col, true);
    ScanInjection(module);
    WriteInjectionGroups();
    // Lines between the title cells of rows 3 and 4. The edge between columns 2 and 3 is set from
    // both sides, as the right border of one and the left border of the other.
    SSSetBorderRange(this, 3, 3, 48, 4, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, kIjSilver);
    SSSetBorderRange(this, 2, 3, 2, 4, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, kIjSilver);
    if (!m_bForPrint)
        SetExpandCollapseRowsButton(2, 2);
}

// Writes the header groups from left to right. The order matters from the control valve on,
// because the shade of each title depends on m_bLightGroup as the group before it left it.
void CSheetHMCalc::WriteInjectionGroups()
{
    WriteGroup(Inj_Name, Inj_Desc, kIjCircuit, 0, false);
    HeaderTitle(Inj_Name, kIjName);
    HeaderTitle(Inj_Desc, kIjDescription);
    // Names and descriptions stay editable in a frozen calculation.
    HeaderIcon(Inj_Name, kHMIconEdit, !m_bForPrint);
    HeaderIcon(Inj_Desc, kHMIconEdit, !m_bForPrint);
    HeaderBorders(Inj_Name, Inj_Desc);
    WriteInjectionSideGroups();
    // From the control-valve group on the titles alternate, the control valve's in the plain grey.
    m_bLightGroup = false;
    WriteControlValveGroups(SheetInjection);
    WriteInjectionBvGroup();
    WriteInjectionPipeGroup();
    // The description and Dp columns are registered to stay without data. The input column between
    // them is not, so it depends on some accessory filling it.
    SetColumnsAlwaysShown(Inj_AccDesc, Inj_AccDesc, true);
    SetColumnsAlwaysShown(Inj_AccDp, Inj_AccDp, true);
    // Takes the shade the preceding groups left in m_bLightGroup. If the pipe group was light, it
    // has set the flag to false and this title is plain; if the pipe group is hidden, it returned
    // before the flip and the alternation carries on from the group before it.
    WriteGroup(Inj_AccDesc, Inj_AccDp, kIjAccessories, kIjGroupLight, m_bLightGroup);
    HeaderTitle(Inj_AccDesc, kIjAccDescription);
    HeaderTitle(Inj_AccInput, kIjInput);
    HeaderTitle(Inj_AccDp, kIjDp);
    HeaderUnit(Inj_AccDp, PHYS_DIFFPRESS);
    HeaderBorders(Inj_AccDesc, Inj_AccDp);
}

// Header of the three groups that do not depend on the scan: terminal unit, pump and temperatures.
// Their shades are fixed (light, plain, light), so they leave m_bLightGroup alone.
void CSheetHMCalc::WriteInjectionSideGroups()
{
    // Edit icons appear only where a value can be typed: not in print and not in a frozen
    // calculation. The name and description icons test the print flag alone.
    const bool live = !m_bForPrint && !IsFrozen();
    WriteGroup(Inj_UnitQ, Inj_UnitDp, kIjUnitSecondary, kIjGroupLight, true);
    HeaderTitle(Inj_UnitQ, kIjFlow);
    HeaderTitle(Inj_UnitDp, kIjDp);
    HeaderUnit(Inj_UnitQ, PHYS_FLOW);
    HeaderUnit(Inj_UnitDp, PHYS_DIFFPRESS);
    HeaderIcon(Inj_UnitQ, kHMIconEdit, live);
    HeaderIcon(Inj_UnitDp, kHMIconEdit, live);
    HeaderBorders(Inj_UnitQ, Inj_UnitDp);

    WriteGroup(Inj_PumpH, Inj_PumpHmin, kIjPump, 0, false);
    HeaderTitle(Inj_PumpH, kIjHead);
    HeaderTitle(Inj_PumpHmin, kIjHMin);
    HeaderUnit(Inj_PumpH, PHYS_DIFFPRESS);
    HeaderUnit(Inj_PumpHmin, PHYS_DIFFPRESS);
    // Only the head is typed. Hmin gets no icon because FillInjectionSecondary writes it as a
    // result.
    HeaderIcon(Inj_PumpH, kHMIconEdit, live);
    HeaderBorders(Inj_PumpH, Inj_PumpHmin);

    WriteGroup(Inj_Tsp, Inj_Trs, kIjTemperature, kIjGroupLight, true);
    const std::pair<int, int> temperatures[] = {{Inj_Tss, kIjTss}, {Inj_Trs, kIjTrs}, {Inj_Tsp, kIjTsp}};
    for (const auto& [col, id] : temperatures) {
        HeaderTitle(col, id);
        HeaderUnit(col, PHYS_TEMP);
    }
    // Tss and Trs are inputs of the circuit. Tsp is read from the circuit's fluid and written as a
    // result, so it has no icon.
    HeaderIcon(Inj_Tss, kHMIconEdit, live);
    HeaderIcon(Inj_Trs, kHMIconEdit, live);
    HeaderBorders(Inj_Tsp, Inj_Trs);
}

// Without a balancing valve in the scan, the columns are hidden together with their button, and
// the return comes before AlternatingGroup, so a hidden group takes no turn in the shading.
void CSheetHMCalc::WriteInjectionBvGroup()
{
    if (!m_InjScan.bv) {
        ShowColRange(Inj_BvName, Inj_BvButton, true);
        return;
    }
    const bool live = !m_bForPrint && !IsFrozen();
    SetColumnsAlwaysShown(Inj_BvName, Inj_BvName, true);
    SetColumnsAlwaysShown(Inj_BvDp, Inj_BvDp, true);
    AlternatingGroup(Inj_BvName, Inj_BvDp100, kIjBalancingValve);
    const std::pair<int, int> titles[] = {{Inj_BvName, kIjBvName}, {Inj_BvPreset, kIjPreset}, {Inj_BvDp, kIjDp},
                                          {Inj_BvDpSignal, kIjDpSignal}, {Inj_BvDp100, kIjDp100}};
    for (const auto& [col, id] : titles)
        HeaderTitle(col, id);
    // The preset is a number of turns and not a physical quantity, so its unit text does not come
    // from HeaderUnit as for the Dp columns.
    HeaderTurns(Inj_BvPreset);
    for (int col : {int(Inj_BvDp), int(Inj_BvDpSignal), int(Inj_BvDp100)})
        HeaderUnit(col, PHYS_DIFFPRESS);
    HeaderIcon(Inj_BvName, kHMIconList, live);
    HeaderBorders(Inj_BvName, Inj_BvDp100);
    if (m_bForPrint)
        return;
    // The name and both Dp columns stay when the group collapses: the preset and Dp 100% go.
    SetExpandCollapseColumnsButton(Inj_BvButton, 2, Inj_BvName, Inj_BvDp100);
    SetColumnsCollapsible(Inj_BvName, Inj_BvName, false);
    SetColumnsCollapsible(Inj_BvDp, Inj_BvDpSignal, false);
    ExpandCollapseColumns(Inj_BvButton, 2, kFirstModuleRow, Rows(), 0);
}

// The layout depends on the common series. If the children share one, its name becomes the second
// line of the group title and the series column is hidden; otherwise the title starts at the
// series column and each row names its own.
void CSheetHMCalc::WriteInjectionPipeGroup()
{
    if (!m_InjScan.pipes) {
        ShowColRange(Inj_PipeSeries, Inj_PipeButton, true);
        return;
    }
    const bool live = !m_bForPrint && !IsFrozen();
    for (int col : {int(Inj_PipeSize), int(Inj_PipeLength), int(Inj_PipeDp)})
        SetColumnsAlwaysShown(col, col, true);
    CTable* common = m_pCommonSecondarySeries;
    const int first = common ? Inj_PipeSize : Inj_PipeSeries;
    // The title may carry a series name and so is a composed text instead of a single string id.
    // Pattern, shade and span are therefore set by hand here, and the flag is flipped only after
    // it has been used for this group.
    SetTextPattern(2);
    if (m_bLightGroup)
        SetTextPatternProperty(TP_BACKCOLOR, kIjGroupLight);
    m_bLightGroup = !m_bLightGroup;
    QString title = AppServices().LoadLocalizedString(kIjSecondaryPipes);
    if (common)
        title += QStringLiteral("\r\n") + common->GetName();
    WriteText(first, 1, title);
    // The span has to follow the first visible column. kIjGroups gives this group columns 38 to
    // 43: from the series that is 43 - 38 + 1 = 6 columns, from the size 43 - 39 + 1 = 5.
    AddCellSpan(first, 1, Inj_PipeVelocity - first + 1, 2);
    if (common) {
        ShowColRange(Inj_PipeSeries, Inj_PipeSeries, true);
    } else {
        HeaderTitle(Inj_PipeSeries, kIjSeries);
        HeaderIcon(Inj_PipeSeries, kHMIconList, live);
    }
    const std::pair<int, int> titles[] = {{Inj_PipeSize, kIjSize},
                                          {Inj_PipeLength, kIjLength},
                                          {Inj_PipeDp, kIjDp},
                                          {Inj_PipeLinDp, kIjLinDp},
                                          {Inj_PipeVelocity, kIjVelocity}};
    for (const auto& [col, id] : titles)
        HeaderTitle(col, id);
    HeaderUnit(Inj_PipeLength, PHYS_LENGTH);
    HeaderUnit(Inj_PipeDp, PHYS_DIFFPRESS);
    HeaderUnit(Inj_PipeLinDp, PHYS_LINDP);
    HeaderUnit(Inj_PipeVelocity, PHYS_VELOCITY);
    // Size and series are chosen from a list and the length is typed, hence the different icons.
    // Dp, linear Dp and velocity are results and get none.
    HeaderIcon(Inj_PipeSize, kHMIconList, live);
    HeaderIcon(Inj_PipeLength, kHMIconEdit, live);
    HeaderBorders(first, Inj_PipeVelocity);
    CollapsedGroupButton(Inj_PipeButton, Inj_PipeLinDp, Inj_PipeVelocity);
}

// Fills the rows under a header that InitInjectionSheet has prepared. The row count is worked out
// and set before anything is written, then all cells are blanked, the modules filled one by one,
// and last the Dp columns chosen and the sheet finished.
void CSheetHMCalc::FillInjectionSheet()
{
    if (!m_pHM)
        return;
    const QList<CDS_HydroMod*> order = BuildOrder(m_pHM);
    // The shown module, the spacer and one row per child; printing gives a secondary pipe's
    // accessories a row each, so each takes as many rows as it has accessories.
    const int rows = ModuleSheetRows(order, [](CDS_HydroMod* hm) { return hm->GetpSecondaryPipe(); });
    SSSetMaxRows(this, rows);
    if (!m_bForPrint && !m_bForExport)
        if (CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetInjection)) {
            // Selection is a matter of the screen grid only. The selectable rows start at the
            // first module row, so the header stays out of it.
            d->SetSelectionRange(1, rows, 1, 0);
            d->AddSelectableRowRange(kFirstModuleRow, rows);
        }
    SetTextPattern(5);
    // Blanks every cell below the header in one style first. The row functions skip cells for
    // which a circuit has no component, and those keep this empty text.
    SetStaticText(1, kFirstModuleRow, 48, rows, QString(), CurrentPattern() ? CurrentPattern()->m_Style : 0);
    const bool frozen = IsFrozen();
    int bvRows = 0, signalRows = 0;
    const int row = FillModuleRows(
        order, kIjGroups,
        [&](int row, CDS_HydroMod* hm, bool isShown) {
            return FillInjectionRow(row, hm, isShown, frozen, &bvRows, &signalRows);
        },
        [this](int spacerRow) {
            SetTextPattern(3);
            for (int col = 1; col <= Inj_AccDp; ++col)
                WriteText(col, spacerRow, QString());
        });
    // FillModuleRows returns the row after the last one written, so row - 1 is the line to close.
    SetBorder(3, row - 1, Inj_AccDp, row - 1, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    // Can only run after the rows are filled, because FillInjectionBv counts the valves and the
    // nonzero signals while it writes them.
    ShowBvDpColumns(bvRows, signalRows, Inj_BvDp, Inj_BvDpSignal);
    FinishSheet(Inj_Name, Inj_AccDp, SheetInjection);
}

// Writes one circuit and returns the number of grid rows it took, which lets the caller place the
// next one. That is 1 for a circuit without injection, and more only when accessories take rows of
// their own.
int CSheetHMCalc::FillInjectionRow(int row, CDS_HydroMod* hm, bool isShown, bool frozen, int* bvRows,
                                   int* signalRows)
{
    WriteModuleRowHead(row, hm, isShown, {Inj_Name, Inj_AccDp, &IjIsSeparator, Inj_Sep5, Inj_Pos, Inj_Name, Inj_Desc});
    const SRowPalette& pal = m_RowPalette;
    if (!hm->IsInjectionCircuit())
        return 1;

    FillInjectionSecondary(row, hm, frozen);
    FillControlValve(row, hm, frozen, SheetInjection);
    FillInjectionBv(row, hm, frozen, bvRows, signalRows);
    FillInjectionPipe(row, hm, frozen);
    // FillSingularities reports the rows it needed through this counter; without a secondary pipe
    // it stays 1. Accessories are also written for a module's pipe, whose size and length cells
    // FillInjectionPipe leaves empty.
    int used = 1;
    if (CPipes* pipe = hm->GetpSecondaryPipe())
        FillSingularities(row, pipe, Inj_AccDesc, &used);
    // In print, the shown module's extra accessory rows continue its head colour. With row 6 and
    // used 3, rows 7 and 8 are coloured. Separators are left out, except the two button columns of
    // the control valve and actuator.
    if (isShown && m_bForPrint && used > 1)
        for (int col = Inj_Name; col <= Inj_Sep5; ++col)
            if (!IjIsSeparator(col) || col == Inj_CvButton || col == Inj_ActrButton)
                SetBackColor(col, row + 1, col, row + used - 1, pal.m_crBackHead, false);
    return used;
}

// Writes terminal unit, pump and temperatures, each only if the circuit has it. Typed and computed
// values go through two helpers that set the error colour and then restore the normal one, so that
// red does not carry over into the next cell.
void CSheetHMCalc::FillInjectionSecondary(int row, CDS_HydroMod* hm, bool frozen)
{
    const SRowPalette& pal = m_RowPalette;
    const bool isShown = hm == m_pHM;
    // Inputs of the child circuits are lavender on screen, but white in print and export, where
    // nothing can be typed. The shown module keeps its head colour for inputs and results alike.
    const quint32 input = isShown ? pal.m_crBackHead : (m_bForPrint || m_bForExport) ? pal.m_crBackWhite
                                                                                      : pal.m_crBackLavender;
    const quint32 result = isShown ? pal.m_crBackHead : pal.m_crBackWhite;
    const auto resultValue = [&](int col, int quantity, double value, bool error) {
        SetTextPatternProperty(TP_BACKCOLOR, result);
        SetTextPatternProperty(TP_TEXTCOLOR, error ? pal.m_crTextRed : pal.m_crText);
        FormatPhysValue(col, row, quantity, value, CurrentPattern()->m_Style, true, false);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    const auto inputValue = [&](int col, int quantity, double value, bool error) {
        SetTextPatternProperty(TP_BACKCOLOR, result);
        SetTextPatternProperty(TP_TEXTCOLOR, error ? pal.m_crTextRed : pal.m_crText);
        WriteInputValue(col, row, quantity, value, frozen, input);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    if (const CTermUnit* tu = hm->GetpTermUnit()) {
        // A module's unit sums its circuits: computed, not typed.
        const bool limits = (hm->CheckValidity() & kIjLimitBits) != 0;
        // Flow and Dp share one flag and turn red together. With the mask 0x6, a validity of 0x4
        // gives 4 and marks both, while 0x9 gives 0 and marks neither.
        if (hm->IsaModule()) {
            resultValue(Inj_UnitQ, PHYS_FLOW, tu->GetQ(), limits);
            resultValue(Inj_UnitDp, PHYS_DIFFPRESS, tu->GetDp(), limits);
        } else {
            inputValue(Inj_UnitQ, PHYS_FLOW, tu->GetQ(), limits);
            inputValue(Inj_UnitDp, PHYS_DIFFPRESS, tu->GetDp(), limits);
        }
    }
    if (const CPump* pump = hm->GetpPump()) {
        inputValue(Inj_PumpH, PHYS_DIFFPRESS, pump->m_dHpump, false);
        resultValue(Inj_PumpHmin, PHYS_DIFFPRESS, pump->m_dHmin, false);
    }
    // The secondary temperatures are members of CDS_HmInj, so a circuit of another class keeps
    // these three cells empty. One check covers all the temperatures, and when it fails all of
    // them are red.
    if (auto* injection = dynamic_cast<CDS_HmInj*>(hm)) {
        const bool wrong = !injection->CheckSecondaryTemperatures();
        inputValue(Inj_Tss, PHYS_TEMP, injection->GetSecSupplyTemp(), wrong);
        inputValue(Inj_Trs, PHYS_TEMP, injection->GetSecReturnTemp(), wrong);
        if (const CWaterChar* fluid = hm->GetpWC())
            resultValue(Inj_Tsp, PHYS_TEMP, fluid->GetTemp(), wrong);
    }
    // FillInjectionRow goes on with the valves and the pipe in the same text pattern. This gives
    // them the result background even if none of the blocks above ran.
    SetTextPatternProperty(TP_BACKCOLOR, result);
}

// Uses the same HasBvSec(true) test as ScanInjection, so a row has valve values only if the group
// is shown. The valve pointer is used on the strength of this test.
void CSheetHMCalc::FillInjectionBv(int row, CDS_HydroMod* hm, bool frozen, int* bvRows, int* signalRows)
{
    if (!hm->HasBvSec(true))
        return;
    CDS_HydroMod::CBV* bv = hm->GetpSecBv();
    const SRowPalette& pal = m_RowPalette;
    const auto coloured = [&](int col, double value, bool ok) {
        SetTextPatternProperty(TP_TEXTCOLOR, ok ? pal.m_crText : pal.m_crTextRed);
        FormatPhysValue(col, row, PHYS_DIFFPRESS, value, CurrentPattern()->m_Style, true, true);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    WriteProductCell(Inj_BvName, row, IjProductName(bv->GetIDPtr()), ModuleParam(hm), frozen,
                     bv->IsLocked() || frozen);
    // Only a result of 0 marks the preset as wrong; any other value keeps the normal colour.
    SetTextPatternProperty(TP_TEXTCOLOR, bv->IsSettingOk() == 0 ? pal.m_crTextRed : pal.m_crText);
    WriteText(Inj_BvPreset, row, bv->GetSettingStr(false));
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    const bool dpOk = bv->IsDpOk(false) != 0;
    coloured(Inj_BvDp, bv->GetDp(), dpOk);
    coloured(Inj_BvDpSignal, bv->GetDpSignal(), dpOk);
    FormatPhysValue(Inj_BvDp100, row, PHYS_DIFFPRESS, bv->GetDpFullOpening(false), CurrentPattern()->m_Style, true,
                    true);
    // Counts for ShowBvDpColumns. Three valves, one of them with a signal of 0, give 3 and 2.
    ++*bvRows;
    if (bv->GetDpSignal() != 0)
        ++*signalRows;
}

// Writes the pipe cells of a plain circuit. It reads the same m_pCommonSecondarySeries as the
// header, so the series is written per row only while its column is visible.
void CSheetHMCalc::FillInjectionPipe(int row, CDS_HydroMod* hm, bool frozen)
{
    CPipes* pipe = hm->GetpSecondaryPipe();
    // A module's secondary side is its circuits' pipes.
    if (!pipe || hm->IsaModule())
        return;
    const SRowPalette& pal = m_RowPalette;
    const quintptr param = ModuleParam(hm);
    const bool locked = pipe->IsLocked() || frozen;
    if (!m_pCommonSecondarySeries) {
        CTable* series = pipe->GetPipeSerie();
        // The series goes bold only in a frozen calculation. A locked pipe makes just its size
        // bold, through the separate flag below.
        WritePipeListCell(Inj_PipeSeries, row, series ? series->GetName() : QString(), param, frozen, frozen);
    }
    const CDB_Pipe* product = pipe->GetpPipe();
    WritePipeListCell(Inj_PipeSize, row, product ? product->GetName() : QString(), param, frozen, locked);
    WriteInputValue(Inj_PipeLength, row, PHYS_LENGTH, pipe->GetLength(), frozen,
                    hm == m_pHM ? pal.m_crBackHead : pal.m_crBackLavender);
    FormatPhysValue(Inj_PipeDp, row, PHYS_DIFFPRESS, pipe->GetPipeDp(), CurrentPattern()->m_Style, true, true);
    // Linear Dp and velocity are checked separately, so one can be red without the other. The
    // pipe's total Dp has no check and stays in the normal colour.
    SetTextPatternProperty(TP_TEXTCOLOR, pipe->IsLinDpOk() ? pal.m_crText : pal.m_crTextRed);
    FormatPhysValue(Inj_PipeLinDp, row, PHYS_LINDP, pipe->GetLinDp(), CurrentPattern()->m_Style, true, true);
    SetTextPatternProperty(TP_TEXTCOLOR, pipe->IsVelocityOk() ? pal.m_crText : pal.m_crTextRed);
    FormatPhysValue(Inj_PipeVelocity, row, PHYS_VELOCITY, pipe->GetVelocity(), CurrentPattern()->m_Style, true, true);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
}

// Writes a list choice, or an empty combo box if nothing is chosen yet on a live sheet. In a
// frozen, printed or exported sheet an empty text goes through WriteProductCell like any other.
void CSheetHMCalc::WritePipeListCell(int col, int row, const QString& text, quintptr param, bool frozen, bool bold)
{
    // A pipe without series or size still offers its list, with nothing chosen in it.
    if (text.isEmpty() && !frozen && !m_bForPrint && !m_bForExport) {
        SetComboBoxCell(col, row, CurrentPattern()->m_Style);
        SetCellParam(col, row, param);
        return;
    }
    WriteProductCell(col, row, text, param, frozen, bold);
}
