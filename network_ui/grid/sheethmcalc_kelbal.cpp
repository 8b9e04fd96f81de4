// The Kel-Diagnostic sheet: the results of the instrument's diagnostic balancing of each circuit
// (two measured Dp and the first setting, the flow they give and its deviation from design,
// the measured against the design Dp of circuit and distribution) next to the measured valve's
// design data. Rows and the record choice are those of the Measurements sheet; read-only.
#include "network_ui/grid/sheethmcalc.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/measdata.h"
#include "network/hmxpipe.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridlooks.h"

namespace {
// Ids of localized texts, not all of them titles: kKdTurns goes into the unit row, kKdError into a
// Kv cell, and the two format ids to FormatTimeById.
enum : int {
    kKdInformation = 23086, kKdCircuit = 22339, kKdMeasuringData = 22393, kKdTroubleShooting = 22509,
    kKdDateTime = 23090, kKdReference = 23091, kKdDescription = 22297, kKdWaterChar = 23092, kKdValve = 23093,
    kKdPresetting = 23094, kKdComputedSetting = 23926, kKdSetting = 23095, kKdKv = 21712, kKdCv = 21713,
    kKdKvSignal = 23096, kKdCvSignal = 23097, kKdDesignFlow = 23101, kKdDp1 = 22469, kKdSetting1 = 22470,
    kKdDp2 = 23402, kKdMeasFlow = 23100, kKdFlowDev = 23102, kKdCircuitDp = 21727, kKdDistribDp = 22471,
    kKdTurns = 23022, kKdError = 23757, kKdDateFormat = 22120, kKdTimeFormat = 22121,
};
constexpr quint32 kKdGroupLight = 0xB4B4B4; // RGB 180,180,180
constexpr quint32 kKdSilver = 0xC0C0C0;
constexpr int kKdIconBranch = 753;
// First and last column of each group. The same list draws the bottom line of the header and is
// handed to the row functions, so both stay aligned.
const QList<std::pair<int, int>> kKdGroups = {{3, 5}, {7, 14}, {16, 20}, {22, 26}};

using KdMeasData = CDS_HydroMod::CMeasData;

QString KdPhys(int quantity, double value) { return FormatPhysValue(quantity, value, false); }

// A pipe's Dp when it carries a flow, else the not-applicable mark.
QString KdPipeDp(const CHMXPipe* pipe, double extra)
{
    // The extra is the Dp of the terminal unit behind the pipe: 3 for the pipe and 10 for the unit
    // give 13. Without a pipe or a flow the unit's share is not shown either.
    return pipe && pipe->GetQ() > 0 ? KdPhys(PHYS_DIFFPRESS, pipe->GetDp() + extra) : GetNumberPunctuation();
}
} // namespace

// The columns are the same for any module, so no scan comes before the header. Rows are added
// later by FillDiagnosticSheet.
void CSheetHMCalc::InitDiagnosticSheet(CDS_HydroMod* /*module*/)
{
    PrepareSheetGrid(SheetDiagnostic, 27);
    SetCellPropertyRange(2, 1, 27, 5, SSP_FORE_FIXED, true);
    WriteDiagHeaders();
    ShowColRange(Diag_Pointer, Diag_Pointer, true);
    for (const auto& [first, last] : kKdGroups)
        SetBorder(first, 4, last, 4, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    // Freezes no column and the five header rows, which stay in view while the circuits scroll.
    SSSetFreeze(this, 0, 5);
    SSSetBorderRange(this, 3, 3, 27, 4, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, kKdSilver);
    SSSetBorderRange(this, 2, 3, 2, 4, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, kKdSilver);
    if (!m_bForPrint)
        SetExpandCollapseRowsButton(2, 2);
}

void CSheetHMCalc::WriteDiagHeaders()
{
    WriteGroup(Diag_DateTime, Diag_Desc, kKdInformation, 0, false);
    WriteGroup(Diag_WaterChar, Diag_DesignFlow, kKdCircuit, kKdGroupLight, true);
    WriteGroup(Diag_Dp1, Diag_FlowDev, kKdMeasuringData, 0, false);
    WriteGroup(Diag_CircuitDpMeas, Diag_DistribDpDesign, kKdTroubleShooting, kKdGroupLight, true);
    for (int col : {int(Diag_InfoButton), int(Diag_CircButton), int(Diag_MeasSep), int(Diag_DpIcon)})
        SetColumnsAlwaysShown(col, col, true);
    CollapsedGroupButton(Diag_InfoButton, Diag_DateTime, Diag_Desc, Diag_DateTime, Diag_Reference);
    CollapsedGroupButton(Diag_CircButton, Diag_WaterChar, Diag_DesignFlow, Diag_Valve, Diag_Setting);
    // Measured and design Dp stand side by side under one title and one unit. Both are therefore
    // written only to the measured column, the first of each span.
    for (int col : {int(Diag_CircuitDpMeas), int(Diag_DistribDpMeas)}) {
        AddCellSpan(col, 3, 2, 1);
        AddCellSpan(col, 4, 2, 1);
    }
    const CUnitDatabase* units = GetUnitDB();
    // A nonzero index of the default valve coefficient unit selects the Cv titles. Without a unit
    // database the titles are those of Kv.
    const bool inCv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    const std::pair<int, int> titles[] = {
        {Diag_DateTime, kKdDateTime},       {Diag_Reference, kKdReference},
        {Diag_Desc, kKdDescription},        {Diag_WaterChar, kKdWaterChar},
        {Diag_Valve, kKdValve},             {Diag_Presetting, kKdPresetting},
        {Diag_ComputedSetting, kKdComputedSetting}, {Diag_Setting, kKdSetting},
        {Diag_Kv, inCv ? kKdCv : kKdKv},    {Diag_KvSignal, inCv ? kKdCvSignal : kKdKvSignal},
        {Diag_DesignFlow, kKdDesignFlow},   {Diag_Dp1, kKdDp1},
        {Diag_Setting1, kKdSetting1},       {Diag_Dp2, kKdDp2},
        {Diag_MeasFlow, kKdMeasFlow},       {Diag_FlowDev, kKdFlowDev},
        {Diag_CircuitDpMeas, kKdCircuitDp}, {Diag_DistribDpMeas, kKdDistribDp}};
    for (const auto& [col, id] : titles)
        HeaderTitle(col, id);
    const std::pair<int, int> quantities[] = {{Diag_DesignFlow, PHYS_FLOW},           {Diag_Dp1, PHYS_DIFFPRESS},
                                              {Diag_Dp2, PHYS_DIFFPRESS},             {Diag_MeasFlow, PHYS_FLOW},
                                              {Diag_CircuitDpMeas, PHYS_DIFFPRESS}, {Diag_DistribDpMeas, PHYS_DIFFPRESS}};
    for (const auto& [col, quantity] : quantities)
        HeaderUnit(col, quantity);
    // Settings and deviation are not physical quantities of the unit database, so their unit row
    // is written directly.
    for (int col : {int(Diag_Presetting), int(Diag_ComputedSetting), int(Diag_Setting), int(Diag_Setting1)})
        WriteTextById(col, 4, kKdTurns);
    WriteText(Diag_FlowDev, 4, QStringLiteral("%"));
}

// Writes the design data of each row first and then lays the chosen record over it. A row without
// a record keeps its design data, which is why this order matters.
void CSheetHMCalc::FillDiagnosticSheet()
{
    CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetDiagnostic);
    if (!m_pHM || !d)
        return;
    const QList<SMeasRow> entries = MeasRowEntries(false);
    const bool injection = m_pHM->IsInjectionCircuit();
    // Takes the shown module's own rows off the count: two for an injection circuit, primary and
    // secondary, else one. Six entries of an injection module leave 4 children; FillDiagRecord
    // uses the number to recognise the last circuit.
    const int children = int(entries.size()) - (injection ? 2 : 1);
    const int rows = StartMeasSheet(*d, kKdGroups, int(entries.size()));
    int row = kFirstModuleRow;
    for (const SMeasRow& r : entries) {
        const bool isShown = r.hm == m_pHM;
        const bool secondaryFollows = isShown && r.side == 0 && injection;
        WriteMeasRowStart(r, row, 26, Diag_Pointer, secondaryFollows, kKdGroups);
        const CDB_KelProduct* valve = MeasRowValve(r, true);
        FillDiagDesign(r, row, valve);
        if (const int record = ChooseMeasRecord(r, true); record >= 0)
            FillDiagRecord(r, row, record, children);
        // Leaves a spacer after the last row of the shown module. For an injection circuit
        // starting at row 6, the secondary is in 7 and the first child in 9; otherwise the first
        // child is in 8.
        row += isShown && !secondaryFollows ? 2 : 1;
    }
    SetBorder(3, rows, 26, rows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    WriteFluidHeader(Diag_WaterChar);
    WriteFlowRangeHeader(Diag_FlowDev);
    FinishSheet(3, 26, SheetDiagnostic);
}

// Fills what is known without a measurement: fluid temperature, valve, presetting and Kv.
void CSheetHMCalc::FillDiagDesign(const SMeasRow& r, int row, const CDB_KelProduct* valve)
{
    CDS_HydroMod* hm = r.hm;
    if (const CWaterChar* fluid = hm->GetpWC())
        WriteText(Diag_WaterChar, row, KdPhys(PHYS_TEMP, fluid->GetTemp()));
    WriteMeasValveText(Diag_Valve, row, hm, valve);
    const CDB_ValveCharacteristic* ch = valve ? valve->GetValveCharacteristic() : nullptr;
    WriteText(Diag_Presetting, row, MeasDesignPresetting(r, valve));
    const double setting = hm->GetPresetting();
    // A presetting of 0 or -1 means there is none, and the Kv cell is left alone. A Kv of -1 from
    // the characteristic is shown as the error text.
    if (ch && setting != 0 && setting != -1) {
        const double kv = ch->GetKv(setting, 0);
        WriteText(Diag_Kv, row, kv == -1 ? AppServices().LoadLocalizedString(kKdError) : KdPhys(PHYS_VALVCOEFF, kv));
    }
    if (valve && valve->IsKvSignal() && valve->GetKvSignal() != -1)
        WriteText(Diag_KvSignal, row, KdPhys(PHYS_VALVCOEFF, valve->GetKvSignal()));
}

// Overwrites design cells with the record's values and adds the measured ones. The record index
// has to be a valid one, as the caller ensures by skipping negative results.
void CSheetHMCalc::FillDiagRecord(const SMeasRow& r, int row, int record, int children)
{
    CDS_HydroMod* hm = r.hm;
    const KdMeasData& m = *hm->GetMeasData(record);
    // The time of the diagnostic balancing wins over that of the measurement. If both are 0, the
    // date cell is not touched; a negative time blanks it.
    const qint32 when = m.m_KelBalDateAndTime != 0 ? m.m_KelBalDateAndTime : m.m_MeasDateAndTime;
    if (when > 0)
        WriteText(Diag_DateTime, row,
                  FormatTimeById(when, kKdDateFormat) + u' ' + FormatTimeById(when, kKdTimeFormat));
    else if (when < 0)
        WriteText(Diag_DateTime, row, QString());
    WriteText(Diag_WaterChar, row, KdPhys(PHYS_TEMP, m.m_WaterChar.GetTemp()));
    const CDB_KelProduct* valve = MeasRecordValve(hm, record);
    const bool kordel = m.m_Instrument == KdMeasData::KORDEL;
    // A valve described by hand keeps its design text: the record's settings belong to a catalogue valve.
    if (hm->GetVDescrType() == CDS_HydroMod::edt_KELDBValve) {
        if (valve)
            WriteText(Diag_Valve, row, valve->GetName());
        // A KORDEL record shows the circuit's own presetting, and only if one is set; other
        // instruments show the design opening stored in the record.
        const double preset = hm->GetPresetting();
        if (kordel && preset != 0 && preset != -1)
            WriteText(Diag_Presetting, row, MeasSetting(preset, 3, valve, 1));
        else if (!kordel)
            WriteText(Diag_Presetting, row, MeasSetting(m.m_dDesignOpening, 2, valve, 2));
        if (m.GetOpening() > 0)
            WriteText(Diag_Setting, row, MeasSetting(m.GetOpening(), 2, valve, 2));
        if (m.m_dKelBalOpeningResult > 0)
            WriteText(Diag_ComputedSetting, row, MeasSetting(m.m_dKelBalOpeningResult, 2, valve, 2));
    }
    WriteText(Diag_Kv, row, m.GetKvText());
    if (valve && valve->IsKvSignal() && valve->GetKvSignal() != -1)
        WriteText(Diag_KvSignal, row, KdPhys(PHYS_VALVCOEFF, valve->GetKvSignal()));
    WriteText(Diag_DesignFlow, row, KdPhys(PHYS_FLOW, m.m_dDesignQ));
    const bool isShown = hm == m_pHM;
    const QString none = GetNumberPunctuation();
    // The shown module has no first measurement to show, so its Dp and setting get the
    // not-applicable mark.
    WriteText(Diag_Dp1, row, isShown ? none : KdPhys(PHYS_DIFFPRESS, m.m_dKelBalMeasDp_1));
    WriteText(Diag_Setting1, row, isShown ? none : MeasSetting(m.m_dKelBalOpening_1, 3, valve, 1));
    WriteText(Diag_Dp2, row, KdPhys(PHYS_DIFFPRESS, m.m_dKelBalMeasDp_2));
    // The flow is computed from the first setting and the first Dp, so both have to be there. A
    // flow of 0.9 against a design of 1.2 passes 75 percent to MeasDeviation; a design flow of 0
    // is excluded because it is the divisor.
    if (m.m_dKelBalOpening_1 != 0 && m.m_dKelBalMeasDp_1 != 0) {
        const double q = m.ComputeFlow(m.m_dKelBalOpening_1, m.m_dKelBalMeasDp_1);
        WriteText(Diag_MeasFlow, row, KdPhys(PHYS_FLOW, q));
        if (q != 0 && m.m_dDesignQ != 0)
            WriteText(Diag_FlowDev, row, MeasDeviation(q / m.m_dDesignQ * 100.0));
    }
    if (isShown)
        return;
    // A Dp of zero or below is shown as a plain 0.0, not formatted as a quantity.
    const auto dpOrZero = [](double dp) { return dp > 0 ? KdPhys(PHYS_DIFFPRESS, dp) : QStringLiteral("0.0"); };
    WriteText(Diag_CircuitDpMeas, row, dpOrZero(m.m_dKelBalCircuitDp));
    const CHMXTU* unit = m.GetTermUnitX();
    // The design Dp of the circuit is that of its pipe plus its terminal unit; a missing unit adds
    // nothing.
    WriteText(Diag_CircuitDpDesign, row, KdPipeDp(m.GetCircuitPipeX(), unit ? unit->GetDp() : 0.0));
    SetPictureFromResource(kKdIconBranch, Diag_DpIcon, row, Diag_DpIcon, row, true);
    // The first and the last circuit have no distribution Dp of their own to measure.
    const bool end = hm->GetPos() == 1 || hm->GetPos() == children;
    // With 4 children, positions 1 and 4 get the mark and 2 and 3 their measured Dp. The design
    // column next to it ignores the position and depends only on the distribution pipe having a
    // flow.
    WriteText(Diag_DistribDpMeas, row, end ? none : dpOrZero(m.m_dKelBalDistribDp));
    const CHMXPipe* distribution = m.GetDistribPipeX();
    WriteText(Diag_DistribDpDesign, row,
              distribution && distribution->GetQ() != 0 ? KdPhys(PHYS_DIFFPRESS, distribution->GetDp()) : none);
}
