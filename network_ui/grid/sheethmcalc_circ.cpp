// The Circuits sheet: each circuit's own equipment (terminal unit, pump, control valve and
// actuator, balancing valve, shut-off valve, Dp controller, bypass valve, circuit pipe and its
// accessories). A group, or a column in it, is shown only when some row can fill it.
#include "network_ui/grid/sheethmcalc.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "network_ui/grid/sheetcvside.h"
#include "platform/ui/gridlooks.h"
#include "ui/sheetheaderfit.h"

#include <utility>

namespace {
// Text ids for the sheet's titles, resolved through WriteTextById, WriteGroup or
// LoadLocalizedString. Several are shared: kCsDp titles the Dp column of the unit, valve, pipe and
// accessory groups alike, so giving it another value retitles all of these at once.
enum : int {
    kCsCircuit = 22339, kCsName = 22355, kCsBvName = 22310, kCsSvName = 24711, kCsDpCName = 22383,
    kCsDescription = 22297, kCsUnit = 22298, kCsUnitPrim = 23642, kCsFlow = 22300, kCsPower = 22301, kCsDT = 22302,
    kCsSupplyT = 23578, kCsReturnT = 23579, kCsDp = 22299, kCsQref = 22318, kCsDpref = 22319, kCsKv = 21712,
    kCsCv = 21713, kCsPump = 23635, kCsHead = 23641, kCsHMin = 23636, kCsControlValve = 22303, kCsFc = 23306,
    kCsKvsMax = 22306, kCsCvMax = 22367, kCsKvs = 21680, kCsPreset = 22360, kCsTurns = 21714, kCsDpMinCv = 23307,
    kCsAuthMin = 22453, kCsAuth = 23308, kCsActuator = 23712, kCsPowerSupply = 23713, kCsInputSignal = 23714,
    kCsFailSafe = 23715, kCsBalancingValve = 22309, kCsDpSignal = 22915, kCsDpFull = 22385, kCsShutOff = 24710,
    kCsDpController = 22329, kCsDplRange = 22384, kCsDpl = 22333, kCsDpMin = 22465, kCsBypass = 22468,
    kCsCircuitPipes = 22365, kCsSeries = 22336, kCsSize = 22313, kCsLength = 22314, kCsLinDp = 22338,
    kCsVelocity = 22315, kCsAccessories = 22330, kCsAccDescription = 22335, kCsInput = 22347, kCsNone = 23709,
};
constexpr int kCsIconEditList = 764;
constexpr quint32 kCsGroupGrey = 0x878787;  // the plain pattern-2 title grey
constexpr quint32 kCsGroupLight = 0xB4B4B4; // RGB 180,180,180
constexpr quint32 kCsSilver = 0xC0C0C0;
// Both alignment constants are values for TP_HALIGN. A filler that writes a left-aligned
// description sets kCsLeft and afterwards sets kCsCentred outright instead of restoring a saved
// value, so the surrounding code relies on centred being the normal state.
constexpr quint32 kCsLeft = 0x100000;
constexpr quint32 kCsCentred = 0x200000;
// The validity bits of a flow below (0x2) or above (0x4) the range of the circuit's devices.
constexpr quint16 kCsFlowRangeBits = 0x2 | 0x4;
// The narrow columns a tinted parent row leaves alone.
constexpr int kCsNarrow[] = {17, 20, 31, 36, 42, 46, 53, 57, 64};
// The column ranges that get a bottom border at a row's end.
constexpr std::pair<int, int> kCsBorderRanges[] = {{3, 4},   {6, 16},  {18, 19}, {21, 30}, {32, 35}, {37, 41},
                                                   {43, 45}, {47, 52}, {54, 56}, {58, 63}, {65, 67}};

// A null pointer or an object of another class fails the cast and gives an empty string.
// WriteProductCell does not set an empty name in bold, so callers can pass the result on without
// testing it.
QString CsProductName(const IDPTR& ref)
{
    const auto* product = dynamic_cast<const CDB_Product*>(ref.MP);
    return product ? product->GetName() : QString();
}

// This is handed to WriteModuleRowHead as a predicate and is also used by FillCircuitsRow when it
// tints the extra printed rows, so both leave the same columns untouched.
bool CsIsNarrow(int col)
{
    for (int c : kCsNarrow)
        if (c == col)
            return true;
    return false;
}

// The control valve the sheet shows, on the side its scheme places it (a catalogue valve with its
// product, or one given by its Kvs); null otherwise.
CDS_HydroMod::CCv* CsUsableCv(const CDS_HydroMod* hm, bool primary)
{
    CDS_HydroMod::CCv* cv = sheetcv::OnSide(hm, primary);
    // HasCv is asked about the whole module and is not told the side. The side is decided by
    // OnSide alone, and a valve found there still counts as absent when HasCv(true) says no.
    return cv && hm->HasCv(true) ? cv : nullptr;
}

// The Inj. circ. sheet's control-valve and actuator columns stand where the Circuits sheet's do,
// this many columns further left.
constexpr int kCsInjectionShift = int(CSheetHMCalc::Circ_CvName) - int(CSheetHMCalc::Inj_CvName);
// Checks that the last shared column has the same shift as the first. Adding a column to the block
// on one sheet alone therefore stops the build, but swapping two columns inside the block on one
// sheet would not be noticed here.
static_assert(int(CSheetHMCalc::Circ_ActrExpand) - int(CSheetHMCalc::Inj_ActrButton) == kCsInjectionShift);

// A Circuits column of the control-valve and actuator groups on the logical sheet.
int CsCol(int logical, int circCol)
{
    // Meaningful for columns from Circ_CvName to Circ_ActrExpand, the block both sheets share. On
    // the injection sheet Circ_CvName gives Circ_CvName - (Circ_CvName - Inj_CvName) = Inj_CvName;
    // on the Circuits sheet the column comes back unchanged.
    return logical == CSheetHMCalc::SheetInjection ? circCol - kCsInjectionShift : circCol;
}
} // namespace

// Adds one module's valve to a scan that is collected over several modules. Flags are only ever
// switched on here, so the caller has to start from a fresh SCircuitScan, and opposite flags such
// as cvCatalogue and cvOther can both end up true.
void CSheetHMCalc::ScanControlValve(const CDS_HydroMod* hm, bool primary, SCircuitScan& s)
{
    const CDS_HydroMod::CCv* cv = CsUsableCv(hm, primary);
    if (!cv)
        return;
    s.cv = true;
    s.cvCatalogue = s.cvCatalogue || cv->IsKelCv();
    s.cvOther = s.cvOther || !cv->IsKelCv();
    // A presettable valve is described by its setting and another one by its Kvs. A sheet that
    // mixes the two kinds gets both sets of columns, and a sheet with one kind drops the columns
    // of the other.
    s.cvKvs = s.cvKvs || !cv->IsPresettable();
    s.cvPreset = s.cvPreset || cv->IsPresettable();
    // On-off valves get no authority, and FillControlValve gives the PICv and DpCBCV kinds a dash.
    // None of them justifies the authority columns alone, but the dashes do appear once another
    // row brings the columns in.
    s.cvAuth = s.cvAuth || (!cv->IsOnOff() && !cv->IsPICv() && !cv->IsDpCBCV());
    const auto* product = dynamic_cast<const CDB_ControlValve*>(cv->GetIDPtr().MP);
    // A valve without an actuator still counts when its product refers to an actuator group,
    // because FillActuator then offers a "None" cell from which an actuator can be picked.
    s.actuator = s.actuator || cv->GetActrIDPtr().MP || (product && product->GetActuatorGroupIDPtr().MP);
}

// Decides what the header writers show, so it has to run before WriteCircuitGroups. A null module
// leaves the freshly reset scan and no common series, and the groups that depend on a flag are
// then hidden.
void CSheetHMCalc::ScanCircuits(CDS_HydroMod* module)
{
    m_CircScan = SCircuitScan();
    m_pCommonCircuitSeries = nullptr;
    if (!module)
        return;
    SCircuitScan& s = m_CircScan;
    const bool shownInjection = module->IsInjectionCircuit();
    bool seriesCompared = false, seriesDiffer = false, allModules = true;
    for (CDS_HydroMod* hm : BuildOrder(module)) {
        const bool isShown = hm == module;
        // Each input mode is kept once, however many units use it. WriteUnitGroup later shows a
        // column when the mode it belongs to is in these lists.
        if (CTermUnit* tu = hm->GetpTermUnit()) {
            if (!s.flowModes.contains(tu->GetQType()))
                s.flowModes.append(tu->GetQType());
            if (!s.dpModes.contains(tu->GetDpType()))
                s.dpModes.append(tu->GetDpType());
            // A flow or Dp typed in directly is editable for a plain circuit, whereas
            // FillTerminalUnit shows a module's as a computed value. Modules therefore do not earn
            // the Flow and Dp columns their pencil.
            if (!hm->IsaModule()) {
                s.directFlow = s.directFlow || tu->GetQType() == etuqFlow;
                s.directDp = s.directDp || tu->GetDpType() == etudpDp;
            }
        }
        s.pump = s.pump || (hm->GetLevel() == 0 && hm->HasPump() && !shownInjection);
        s.bv = s.bv || hm->HasBv(true);
        ScanControlValve(hm, true, s);
        s.dpc = s.dpc || hm->HasDpC(true);
        s.bypass = s.bypass || hm->HasBvBypass(true);
        s.sv = s.sv || hm->HasSv(true);
        s.injection = s.injection || (hm->IsInjectionCircuit() && hm->GetpSecondaryPipe());
        // Stays true while each row is a module that does not inject, and the pipe group is then
        // dropped. This mirrors the test before FillCircuitPipe: three ordinary child modules give
        // no pipe group, but one plain circuit among them brings it back.
        allModules = allModules && hm->IsaModule() && !hm->IsInjectionCircuit();
        // Children, and the shown module when it injects, take part in the common series.
        CPipes* pipe = hm->GetpCircuitPipe();
        // Looks for one pipe series shared by the compared rows. Series A, A leaves A as the
        // common one; A, B clears it, and the remaining pipes are skipped.
        if (pipe && (!isShown || shownInjection) && !seriesDiffer) {
            CTable* series = pipe->GetPipeSerie();
            if (!seriesCompared) {
                m_pCommonCircuitSeries = series;
                // A pipe without a series does not start the comparison, so none, A, A still
                // yields A. Once a series is held, a later pipe without one is ignored and does
                // not count as a difference.
                seriesCompared = series != nullptr;
            } else if (series && series != m_pCommonCircuitSeries) {
                m_pCommonCircuitSeries = nullptr;
                seriesDiffer = true;
            }
        }
    }
    s.pipes = !allModules;
}

// Builds the head of the sheet, while FillCircuitsSheet fills the rows below. Rows 1 and 2 hold
// the group titles, with the expand buttons in row 2; row 3 has the column titles, row 4 the units
// and row 5 the edit and list icons.
void CSheetHMCalc::InitCircuitsSheet(CDS_HydroMod* module)
{
    PrepareSheetGrid(SheetCircuits, 68);
    // These are plain column numbers, as in kCsNarrow and kCsBorderRanges, and do not follow the
    // Circ_ enumerators. Inserting or moving a column means going through all three lists as well.
    for (int col : {5, 17, 20, 31, 36, 42, 46, 53, 57, 59, 60, 61, 64, 67})
        SetColumnsAlwaysShown(col, col, true);
    SetCellPropertyRange(2, 1, 68, 5, SSP_FORE_FIXED, true);
    // The scan comes first because the group writers read m_CircScan and m_pCommonCircuitSeries
    // and do not look at the modules' equipment for themselves, apart from the lock of the shown
    // module's pipe.
    ScanCircuits(module);
    WriteCircuitGroups();
    SSSetBorderRange(this, 3, 3, 68, 4, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, kCsSilver);
    SSSetBorderRange(this, 2, 3, 2, 4, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, kCsSilver);
    if (!m_bForPrint)
        SetExpandCollapseRowsButton(2, 2);
}

void CSheetHMCalc::HeaderTitle(int col, int textId)
{
    SetTextPattern(3);
    WriteTextById(col, 3, textId);
}

// Shows the name of the user's default unit for the quantity, not bold so that it stands apart
// from the title above. Without a unit database the cell gets an empty text.
void CSheetHMCalc::HeaderUnit(int col, int quantity)
{
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    const CUnitDatabase* units = GetUnitDB();
    WriteText(col, 4, units ? units->GetDefaultUnitName(quantity) : QString());
}

// A valve setting is not one of the physical quantities HeaderUnit can look up, so its unit row
// carries a fixed text.
void CSheetHMCalc::HeaderTurns(int col)
{
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    WriteTextById(col, 4, kCsTurns);
}

// With a false condition nothing is drawn. Callers can thus work out editability once and call
// this for each column without branching.
void CSheetHMCalc::HeaderIcon(int col, int icon, bool when)
{
    if (when)
        SetPictureFromResource(icon, col, 5, col, 5, true);
}

void CSheetHMCalc::HeaderBorders(int col1, int col2)
{
    SetBorder(col1, 4, col2, 5, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
}

// The shade flips when a group is written, so a hidden group uses up no shade. With a pump the
// unit is light, the pump grey and the control valve light; without one the unit is light and the
// control valve grey. The groups must therefore be written from left to right.
void CSheetHMCalc::AlternatingGroup(int firstCol, int lastCol, int textId)
{
    WriteGroup(firstCol, lastCol, textId, m_bLightGroup ? kCsGroupLight : kCsGroupGrey, true);
    m_bLightGroup = !m_bLightGroup;
}

// Puts the expand button in row 2 and starts the group collapsed. keep1 to keep2 name columns
// inside the range that stay visible, and a keep1 of 0 means there are none. A printout gets no
// button, and its columns are left open.
void CSheetHMCalc::CollapsedGroupButton(int col, int first, int last, int keep1, int keep2)
{
    if (m_bForPrint)
        return;
    SetExpandCollapseColumnsButton(col, 2, first, last);
    // Columns kept out of the collapsing, before the group collapses.
    if (keep1 > 0)
        SetColumnsCollapsible(keep1, keep2, false);
    ExpandCollapseColumns(col, 2, kFirstModuleRow, Rows(), 0);
}

// The circuit and accessory groups go through WriteGroup directly with a colour of 0, so they
// neither take nor flip the alternating shade. The calls in between run in the order in which the
// shades are to alternate.
void CSheetHMCalc::WriteCircuitGroups()
{
    WriteGroup(Circ_Name, Circ_Desc, kCsCircuit, 0, false);
    HeaderTitle(Circ_Name, kCsName);
    HeaderTitle(Circ_Desc, kCsDescription);
    HeaderIcon(Circ_Name, kHMIconEdit, !m_bForPrint);
    HeaderIcon(Circ_Desc, kHMIconEdit, !m_bForPrint);
    HeaderBorders(Circ_Name, Circ_Desc);
    // The groups after the "Circuit" group alternate their title backgrounds, the first light.
    m_bLightGroup = true;
    WriteUnitGroup();
    WritePumpGroup();
    WriteControlValveGroups();
    WriteValveGroups();
    WriteCircuitPipeGroup();
    WriteGroup(Circ_AccDescription, Circ_AccDp, kCsAccessories, 0, false);
    HeaderTitle(Circ_AccDescription, kCsAccDescription);
    HeaderTitle(Circ_AccInput, kCsInput);
    HeaderTitle(Circ_AccDp, kCsDp);
    HeaderUnit(Circ_AccDp, PHYS_DIFFPRESS);
    HeaderBorders(Circ_AccDescription, Circ_AccDp);
}

void CSheetHMCalc::WriteUnitGroup()
{
    const SCircuitScan& s = m_CircScan;
    const bool live = !m_bForPrint && !IsFrozen();
    // One injection circuit with a secondary pipe among the rows is enough to give the whole group
    // the primary title.
    AlternatingGroup(Circ_TuDesc, Circ_TuCv, s.injection ? kCsUnitPrim : kCsUnit);
    const auto has = [](const QList<int>& set, int v) { return set.contains(v); };
    const bool flowPower = has(s.flowModes, etuqPdT) || has(s.flowModes, etuqPTsTr);
    // Each entry holds a column, its title, the quantity for the unit row (-1 for none), whether
    // it is shown and whether it gets a pencil. If all units use etuqPdT, Power and DT appear
    // while the supply and return temperatures are hidden. The description keeps its pencil in a
    // frozen calculation because FillTerminalUnit still writes it as an edit cell.
    const struct {
        int col, id, quantity;
        bool shown, pencil;
    } columns[] = {
        {Circ_TuDesc, kCsDescription, -1, true, !m_bForPrint},
        {Circ_TuFlow, kCsFlow, PHYS_FLOW, true, live && s.directFlow},
        {Circ_TuPower, kCsPower, PHYS_POWER, flowPower, live},
        {Circ_TuDT, kCsDT, PHYS_DIFFTEMP, has(s.flowModes, etuqPdT), live},
        {Circ_TuSupplyT, kCsSupplyT, PHYS_TEMP, has(s.flowModes, etuqPTsTr), live},
        {Circ_TuReturnT, kCsReturnT, PHYS_TEMP, has(s.flowModes, etuqPTsTr), live},
        {Circ_TuDp, kCsDp, PHYS_DIFFPRESS, true, live && s.directDp},
        {Circ_TuQref, kCsQref, PHYS_FLOW, has(s.dpModes, etudpQDpRef), live},
        {Circ_TuDpref, kCsDpref, PHYS_DIFFPRESS, has(s.dpModes, etudpQDpRef), live},
        {Circ_TuKv, kCsKv, -1, has(s.dpModes, etudpKv), live},
        {Circ_TuCv, kCsCv, -1, has(s.dpModes, etudpCv), live},
    };
    for (const auto& c : columns) {
        if (!c.shown) {
            // The true argument of ShowColRange means hide here, despite the name of the function;
            // the other group writers use it in the same way.
            ShowColRange(c.col, c.col, true);
            continue;
        }
        HeaderTitle(c.col, c.id);
        if (c.quantity >= 0)
            HeaderUnit(c.col, c.quantity);
        HeaderIcon(c.col, kHMIconEdit, c.pencil);
    }
    HeaderBorders(Circ_TuDesc, Circ_TuCv);
    // Without any terminal unit there are no input columns to fold away. Otherwise the inputs from
    // Power to Cv collapse, while Dp, which lies within that range, is kept in view beside the
    // flow.
    if (!s.flowModes.isEmpty() || !s.dpModes.isEmpty()) {
        CollapsedGroupButton(Circ_TuExpand, Circ_TuPower, Circ_TuCv, Circ_TuDp, Circ_TuDp);
    }
}

// Serves both the Circuits and the injection sheet: the columns go through CsCol, and the flags
// come from the scan of the sheet being written. That scan must already be filled, and
// m_bLightGroup must hold the shade at which the caller wants to continue.
void CSheetHMCalc::WriteControlValveGroups(int logical)
{
    const bool injection = logical == SheetInjection;
    const SCircuitScan& s = injection ? m_InjScan : m_CircScan;
    const bool live = !m_bForPrint && !IsFrozen();
    // Without a unit database, or with unit index 0 for the valve coefficient, the titles say Kvs;
    // another index gives Cv. Only the titles are chosen here, as the values are written later
    // under PHYS_VALVCOEFF.
    const CUnitDatabase* units = GetUnitDB();
    // The user's valve coefficient decides between the Kvs and the Cv titles.
    const bool inCv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    const auto at = [logical](int circCol) { return CsCol(logical, circCol); };
    if (s.cv) {
        AlternatingGroup(at(Circ_CvName), at(Circ_CvAuth), kCsControlValve);
        const struct {
            int col, id;
            bool shown;
        } columns[] = {
            {Circ_CvName, kCsName, s.cvCatalogue},      {Circ_CvFc, kCsFc, true},
            {Circ_CvDesc, kCsDescription, s.cvOther},   {Circ_CvKvsMax, inCv ? kCsCvMax : kCsKvsMax, s.cvKvs},
            {Circ_CvKvs, inCv ? kCsCv : kCsKvs, s.cvKvs}, {Circ_CvPreset, kCsPreset, s.cvPreset},
            {Circ_CvDp, kCsDp, true},                   {Circ_CvDpMin, kCsDpMinCv, true},
            {Circ_CvAuthMin, kCsAuthMin, s.cvAuth},     {Circ_CvAuth, kCsAuth, s.cvAuth},
        };
        for (const auto& c : columns) {
            if (c.shown)
                HeaderTitle(at(c.col), c.id);
            else
                ShowColRange(at(c.col), at(c.col), true);
        }
        for (int col : {int(Circ_CvFc), int(Circ_CvDp), int(Circ_CvDpMin)})
            HeaderUnit(at(col), PHYS_DIFFPRESS);
        HeaderTurns(at(Circ_CvPreset));
        // The icon tells how a cell can be changed: a list where catalogue valves can be
        // exchanged, a pencil where the user's own description can be typed. The pencil ignores
        // the frozen state, as the description stays editable there.
        HeaderIcon(at(Circ_CvName), kHMIconList, live && s.cvCatalogue);
        HeaderIcon(at(Circ_CvDesc), kHMIconEdit, !m_bForPrint && s.cvOther);
        // The Inj. circ. sheet marks its Kvs column wherever a valve is not presettable.
        HeaderIcon(at(Circ_CvKvs), kCsIconEditList, live && (injection ? s.cvKvs : s.cvOther));
        HeaderBorders(at(Circ_CvName), at(Circ_CvAuth));
        // The setting is the one column that folds here, so without a presettable valve there is
        // no button to place.
        if (s.cvPreset)
            CollapsedGroupButton(at(Circ_CvExpand), at(Circ_CvPreset), at(Circ_CvPreset));
    } else {
        ShowColRange(at(Circ_CvName), at(Circ_CvExpand), true);
    }
    // ScanControlValve sets the actuator flag only after it has found a valve, so this group does
    // not appear without the one before it. When hidden, its button column goes with it.
    if (!s.actuator) {
        ShowColRange(at(Circ_ActrName), at(Circ_ActrExpand), true);
        return;
    }
    AlternatingGroup(at(Circ_ActrName), at(Circ_ActrFailSafe), kCsActuator);
    HeaderTitle(at(Circ_ActrName), kCsName);
    HeaderTitle(at(Circ_ActrPowerSupply), kCsPowerSupply);
    HeaderTitle(at(Circ_ActrInputSignal), kCsInputSignal);
    HeaderTitle(at(Circ_ActrFailSafe), kCsFailSafe);
    HeaderIcon(at(Circ_ActrName), kHMIconList, live);
    HeaderBorders(at(Circ_ActrName), at(Circ_ActrFailSafe));
    CollapsedGroupButton(at(Circ_ActrExpand), at(Circ_ActrPowerSupply), at(Circ_ActrFailSafe));
}

void CSheetHMCalc::WritePumpGroup()
{
    const SCircuitScan& s = m_CircScan;
    const bool live = !m_bForPrint && !IsFrozen();
    // The hidden range runs on to the separator Circ_Sep2, so that no empty gap remains between
    // the neighbouring groups.
    if (!s.pump) {
        ShowColRange(Circ_PumpHead, Circ_Sep2, true);
        return;
    }
    AlternatingGroup(Circ_PumpHead, Circ_PumpHMin, kCsPump);
    HeaderTitle(Circ_PumpHead, kCsHead);
    HeaderTitle(Circ_PumpHMin, kCsHMin);
    HeaderUnit(Circ_PumpHead, PHYS_DIFFPRESS);
    HeaderUnit(Circ_PumpHMin, PHYS_DIFFPRESS);
    HeaderIcon(Circ_PumpHead, kHMIconEdit, live);
    HeaderBorders(Circ_PumpHead, Circ_PumpHMin);
}

// Treats four independent groups from left to right, which keeps the shades alternating. Each
// hidden range takes in the group's trailing button or separator column as well.
void CSheetHMCalc::WriteValveGroups()
{
    const SCircuitScan& s = m_CircScan;
    const bool live = !m_bForPrint && !IsFrozen();
    if (s.bv) {
        AlternatingGroup(Circ_BvName, Circ_BvDpFullOpen, kCsBalancingValve);
        const std::pair<int, int> titles[] = {{Circ_BvName, kCsBvName}, {Circ_BvPreset, kCsPreset}, {Circ_BvDp, kCsDp},
                                              {Circ_BvDpSignal, kCsDpSignal}, {Circ_BvDpFullOpen, kCsDpFull}};
        for (const auto& [col, id] : titles)
            HeaderTitle(col, id);
        HeaderTurns(Circ_BvPreset);
        for (int col : {int(Circ_BvDp), int(Circ_BvDpSignal), int(Circ_BvDpFullOpen)})
            HeaderUnit(col, PHYS_DIFFPRESS);
        HeaderIcon(Circ_BvName, kHMIconList, live);
        HeaderBorders(Circ_BvName, Circ_BvDpFullOpen);
        // Dp and the signal Dp are kept out of the folding. Which of them is shown is settled
        // after the rows are filled, when ShowBvDpColumns receives the row counts.
        CollapsedGroupButton(Circ_BvExpand, Circ_BvPreset, Circ_BvDpFullOpen, Circ_BvDp, Circ_BvDpSignal);
    } else {
        ShowColRange(Circ_BvName, Circ_BvExpand, true);
    }
    if (s.sv) {
        WriteTwoColumnNameGroup(Circ_SvChoice, Circ_SvDp, kCsShutOff, kCsSvName, live);
        HeaderTitle(Circ_SvDp, kCsDp);
        HeaderUnit(Circ_SvDp, PHYS_DIFFPRESS);
    } else {
        ShowColRange(Circ_SvChoice, Circ_Sep3, true);
    }
    if (s.dpc) {
        AlternatingGroup(Circ_DpCName, Circ_DpCDpMin, kCsDpController);
        const std::pair<int, int> titles[] = {{Circ_DpCName, kCsDpCName}, {Circ_DpCDplRange, kCsDplRange},
                                              {Circ_DpCPreset, kCsPreset}, {Circ_DpCDp, kCsDp},
                                              {Circ_DpCDpl, kCsDpl},       {Circ_DpCDpMin, kCsDpMin}};
        for (const auto& [col, id] : titles)
            HeaderTitle(col, id);
        HeaderTurns(Circ_DpCPreset);
        for (int col : {int(Circ_DpCDplRange), int(Circ_DpCDp), int(Circ_DpCDpl), int(Circ_DpCDpMin)})
            HeaderUnit(col, PHYS_DIFFPRESS);
        HeaderIcon(Circ_DpCName, kHMIconList, live);
        HeaderBorders(Circ_DpCName, Circ_DpCDpMin);
        // Folding hides the setting and the minimum Dp and leaves the controller's Dp and DpL
        // readable beside its name.
        CollapsedGroupButton(Circ_DpCExpand, Circ_DpCPreset, Circ_DpCDpMin, Circ_DpCDp, Circ_DpCDpl);
    } else {
        ShowColRange(Circ_DpCName, Circ_DpCExpand, true);
    }
    if (s.bypass) {
        WriteTwoColumnNameGroup(Circ_BypChoice, Circ_BypPreset, kCsBypass, kCsBvName, live);
        HeaderTitle(Circ_BypPreset, kCsPreset);
        HeaderTurns(Circ_BypPreset);
    } else {
        ShowColRange(Circ_BypChoice, Circ_Sep4, true);
    }
}

// For groups whose name is preceded by a status icon: the choice column takes the icon that
// FillCircuitValves sets, and the name column must be the one directly after it. Titles and units
// beyond the name are left to the caller.
void CSheetHMCalc::WriteTwoColumnNameGroup(int choiceCol, int lastCol, int groupId, int nameId, bool live)
{
    // The name's title and row-5 icon span the choice column and the name column.
    AlternatingGroup(choiceCol, lastCol, groupId);
    HeaderTitle(choiceCol, nameId);
    AddCellSpan(choiceCol, 3, 2, 1);
    if (live)
        SetPictureFromResource(kHMIconList, choiceCol, 5, choiceCol + 1, 5, true);
    SetColumnsAlwaysShown(choiceCol, choiceCol + 1, true);
    HeaderBorders(choiceCol, lastCol);
}

// When the compared pipes share one series, its name becomes a second line of the group title and
// the series column is hidden. Otherwise each row names its own series.
void CSheetHMCalc::WriteCircuitPipeGroup()
{
    if (!m_CircScan.pipes) {
        ShowColRange(Circ_PipeSeries, Circ_PipeExpand, true);
        return;
    }
    const bool live = !m_bForPrint && !IsFrozen();
    // The title has to start at the first visible column, since the cell span is counted from
    // there to Velocity. Starting at the hidden series column would place the text in a column
    // that is not shown.
    const int first = m_pCommonCircuitSeries ? Circ_PipeSize : Circ_PipeSeries;
    // The title is composed text and not a plain id, so AlternatingGroup cannot write it. Its
    // shade is therefore chosen and flipped here by hand, which keeps the alternation in step.
    SetTextPattern(2);
    SetTextPatternProperty(TP_BACKCOLOR, m_bLightGroup ? kCsGroupLight : kCsGroupGrey);
    m_bLightGroup = !m_bLightGroup;
    QString text = AppServices().LoadLocalizedString(kCsCircuitPipes);
    if (m_pCommonCircuitSeries)
        text += QStringLiteral("\r\n") + m_pCommonCircuitSeries->GetName();
    WriteText(first, 1, text);
    AddCellSpan(first, 1, Circ_PipeVelocity - first + 1, 2);
    if (m_pCommonCircuitSeries)
        ShowColRange(Circ_PipeSeries, Circ_PipeSeries, true);
    else
        HeaderTitle(Circ_PipeSeries, kCsSeries);
    const std::pair<int, int> titles[] = {{Circ_PipeSize, kCsSize},
                                          {Circ_PipeLength, kCsLength},
                                          {Circ_PipeDp, kCsDp},
                                          {Circ_PipeLinDp, kCsLinDp},
                                          {Circ_PipeVelocity, kCsVelocity}};
    for (const auto& [col, id] : titles)
        HeaderTitle(col, id);
    HeaderUnit(Circ_PipeLength, PHYS_LENGTH);
    HeaderUnit(Circ_PipeDp, PHYS_DIFFPRESS);
    HeaderUnit(Circ_PipeLinDp, PHYS_LINDP);
    HeaderUnit(Circ_PipeVelocity, PHYS_VELOCITY);
    HeaderIcon(Circ_PipeSeries, kHMIconList, live && !m_pCommonCircuitSeries);
    HeaderIcon(Circ_PipeSize, kHMIconList, live);
    // The length pencil also depends on the lock of the shown module's own circuit pipe. If there
    // is no module or no pipe, that counts as not locked.
    CPipes* own = m_pHM ? m_pHM->GetpCircuitPipe() : nullptr;
    HeaderIcon(Circ_PipeLength, kHMIconEdit, live && !(own && own->IsLocked()));
    HeaderBorders(first, Circ_PipeVelocity);
    CollapsedGroupButton(Circ_PipeExpand, Circ_PipeLinDp, Circ_PipeVelocity);
}

// Fills the body under a head that InitCircuitsSheet has already written. It does nothing without
// a shown module or a description of this sheet. Rows are written first, and the column layout is
// adjusted afterwards to what they contain.
void CSheetHMCalc::FillCircuitsSheet()
{
    CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetCircuits);
    if (!m_pHM || !d)
        return;
    const QList<CDS_HydroMod*> order = BuildOrder(m_pHM);
    // The total has to be known before cells are written. The circuit pipes are passed along
    // because a module can take more than one grid row when its pipe has several accessories.
    const int rows = ModuleSheetRows(order, [](CDS_HydroMod* hm) { return hm->GetpCircuitPipe(); });
    SSSetMaxRows(this, rows);
    if (!m_bForPrint && !m_bForExport) {
        d->SetSelectionRange(1, rows, 1, 0);
        d->AddSelectableRowRange(kFirstModuleRow, rows);
    }
    // Remarks are gathered while the rows are filled and written out at the end, so those of an
    // earlier fill have to be dropped before the first row adds its own.
    d->ClearRemarks();
    SetTextPattern(5);
    // Turns the whole body into blank static cells first. A cell that no filler writes afterwards,
    // such as the pump head of a circuit without a pump, then stays empty.
    SetStaticText(1, 6, 68, rows, QString(), CurrentPattern() ? CurrentPattern()->m_Style : 0);
    const bool frozen = IsFrozen();
    // Count the rows with a balancing valve and, among those, the ones with a signal other than
    // zero. FillCircuitValves raises them through pointers, and ShowBvDpColumns uses them after
    // the last row.
    int bvRows = 0, signalRows = 0;
    FillModuleRows(order, kCsBorderRanges, [&](int row, CDS_HydroMod* hm, bool isShown) {
        return FillCircuitsRow(row, hm, isShown, frozen, &bvRows, &signalRows);
    });
    SetBorder(3, rows, 67, rows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    // Column visibility depends on the finished rows, so these steps cannot move ahead of
    // FillModuleRows. Orphaned separators are dealt with after the columns have been hidden, and
    // the widths are fitted last.
    HideEmptyColumns();
    ShowBvDpColumns(bvRows, signalRows, Circ_BvDp, Circ_BvDpSignal);
    UpdateColumnGroups(3, kFirstModuleRow, 67, Rows(), 2);
    FixLastColumnButtonColors(1);
    HideOrphanSeparators(5, 67, kFirstModuleRow, SheetCircuits);
    FitColumnsToValuesAndHeaders(3, 67, rows);
    // The footnotes start on the row below the last module row, in the order of work after the
    // columns have their final widths.
    d->WriteRemarks(rows + 1, 3, 68);
}

// Returns how many grid rows the module took, at least 1. The equipment stands in the first row,
// while FillSingularities may raise the count for the accessories, and FillModuleRows receives the
// result.
int CSheetHMCalc::FillCircuitsRow(int row, CDS_HydroMod* hm, bool isShown, bool frozen, int* bvRows, int* signalRows)
{
    const quint32 rowBack = WriteModuleRowHead(
        row, hm, isShown, {Circ_TuDesc, Circ_AccDp, &CsIsNarrow, Circ_Pointer, Circ_Pos, Circ_Name, Circ_Desc});
    const SRowPalette& pal = m_RowPalette;

    FillTerminalUnit(row, hm, frozen);
    if (hm->GetLevel() == 0 && hm->HasPump() && !hm->IsInjectionCircuit()) {
        // The pump cells use the head colour of the row palette. The background has to be put back
        // to rowBack afterwards, or the control valve and later cells of this row would inherit
        // it.
        SetTextPatternProperty(TP_BACKCOLOR, pal.m_crBackHead);
        WriteInputValue(Circ_PumpHead, row, PHYS_DIFFPRESS, hm->GetpPump()->m_dHpump, frozen, pal.m_crBackHead);
        FormatPhysValue(Circ_PumpHMin, row, PHYS_DIFFPRESS, hm->GetpPump()->m_dHmin, CurrentPattern()->m_Style, true,
                        true);
        SetTextPatternProperty(TP_BACKCOLOR, rowBack);
    }
    FillControlValve(row, hm, frozen);
    FillCircuitValves(row, hm, frozen, bvRows, signalRows);

    int used = 1;
    CPipes* pipe = hm->GetpCircuitPipe();
    // The two conditions differ on purpose of the data: a child module that does not inject gets
    // its accessories but no pipe cells. An injecting module at level 0 enters FillCircuitPipe,
    // where at most its series is written, and gets no accessories here.
    if (pipe && (!hm->IsaModule() || hm->IsInjectionCircuit()))
        FillCircuitPipe(row, hm, pipe, frozen);
    if (pipe && (!hm->IsaModule() || hm->GetLevel() > 0))
        FillSingularities(row, pipe, Circ_AccDescription, &used);
    // In print, the shown module's tint is carried down beside its accessories. With row 6 and 3
    // rows used, rows 7 and 8 are coloured; the narrow columns are left alone as in the first row.
    if (isShown && m_bForPrint && used > 1)
        for (int col = Circ_TuDesc; col <= Circ_Pointer; ++col)
            if (!CsIsNarrow(col))
                SetBackColor(col, row + 1, col, row + used - 1, pal.m_crBackHead, false);
    return used;
}

void CSheetHMCalc::FillCircuitPipe(int row, CDS_HydroMod* hm, CPipes* pipe, bool frozen)
{
    const SRowPalette& pal = m_RowPalette;
    const bool isShown = hm == m_pHM;
    const quintptr param = ModuleParam(hm);
    CTable* series = pipe->GetPipeSerie();
    // The series cell is needed only while the column is visible. Without a series the parameter
    // is 0, which makes WriteProductCell leave a live cell untouched instead of offering a list.
    if (!m_pCommonCircuitSeries)
        WriteProductCell(Circ_PipeSeries, row, series ? series->GetName() : QString(), series ? param : 0, frozen,
                         frozen);
    // A module at level 0 stops after its series: size, length and the hydraulic results are
    // written for plain circuits and for modules further down.
    if (!hm->IsaModule() || hm->GetLevel() > 0) {
        CDB_Pipe* product = pipe->GetpPipe();
        WriteProductCell(Circ_PipeSize, row, product ? product->GetName() : QString(), product ? param : 0, frozen,
                         pipe->IsLocked() || frozen);
        WriteInputValue(Circ_PipeLength, row, PHYS_LENGTH, pipe->GetLength(), frozen,
                        isShown ? pal.m_crBackHead : pal.m_crBackLavender);
        // The style is taken once for the plain Dp value but read again from the pattern after
        // each colour change below, so that the red or normal text colour set just before is the
        // one in force.
        const quint32 st = CurrentPattern()->m_Style;
        FormatPhysValue(Circ_PipeDp, row, PHYS_DIFFPRESS, pipe->GetPipeDp(), st, true, true);
        // Linear Dp and velocity are judged separately, so one can be red while the other is not.
        // The normal text colour is restored after the second value.
        SetTextPatternProperty(TP_TEXTCOLOR, pipe->IsLinDpOk() ? pal.m_crText : pal.m_crTextRed);
        FormatPhysValue(Circ_PipeLinDp, row, PHYS_LINDP, pipe->GetLinDp(), CurrentPattern()->m_Style, true, true);
        SetTextPatternProperty(TP_TEXTCOLOR, pipe->IsVelocityOk() ? pal.m_crText : pal.m_crTextRed);
        FormatPhysValue(Circ_PipeVelocity, row, PHYS_VELOCITY, pipe->GetVelocity(), CurrentPattern()->m_Style,
                        true, true);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    }
}

// Writes an editable cell on a live sheet and a plain value when frozen, printed or exported. The
// back argument applies to the editable cell only; the plain value takes the pattern's current
// background, so a caller who needs a certain colour there must set it beforehand.
void CSheetHMCalc::WriteInputValue(int col, int row, int quantity, double value, bool frozen, quint32 back)
{
    if (frozen || m_bForPrint || m_bForExport) {
        // Bold marks an input that a frozen calculation holds fixed on screen. Print and export
        // stay in normal weight even when the calculation is frozen.
        SetTextPatternProperty(TP_BOLD, frozen && !m_bForPrint && !m_bForExport ? 1 : 0);
        FormatPhysValue(col, row, quantity, value, CurrentPattern()->m_Style, true, false);
        SetTextPatternProperty(TP_BOLD, 0);
        return;
    }
    const int saved = GetTextPatternProperty(TP_BACKCOLOR);
    SetTextPatternProperty(TP_BACKCOLOR, back);
    FormatEditPhysValue(col, row, quantity, value, CurrentPattern()->m_Style, false);
    SetTextPatternProperty(TP_BACKCOLOR, quint32(saved));
}

// On a live sheet the cell becomes a list that carries param, and a param of 0 writes nothing at
// all. Callers that want text without a list have to pass frozen as true. A locked product is set
// in bold, unless its name is empty.
void CSheetHMCalc::WriteProductCell(int col, int row, const QString& name, quintptr param, bool frozen, bool locked)
{
    if (frozen || m_bForPrint || m_bForExport)
        WriteText(col, row, name);
    else if (param)
        FormatComboList(col, row, name, CurrentPattern()->m_Style, param);
    if (locked && !name.isEmpty())
        SetCellBold(col, row, 1);
}

// Writes the unit's inputs in the input colour and its results in the computed colour. The early
// return for a missing unit comes before the pattern is touched; past that point the background is
// saved and restored at the end.
void CSheetHMCalc::FillTerminalUnit(int row, CDS_HydroMod* hm, bool frozen)
{
    CTermUnit* tu = hm->GetpTermUnit();
    if (!tu)
        return;
    const SRowPalette& pal = m_RowPalette;
    const bool isShown = hm == m_pHM;
    // An input of the shown module keeps the head colour. For the other rows lavender marks a cell
    // as an input on screen, while print and export use white.
    const quint32 input = isShown ? pal.m_crBackHead : (m_bForPrint || m_bForExport) ? pal.m_crBackWhite
                                                                                      : pal.m_crBackLavender;
    const quint32 computed = isShown ? pal.m_crBackHead : pal.m_crBackWhite;
    const int saved = GetTextPatternProperty(TP_BACKCOLOR);
    SetTextPatternProperty(TP_BACKCOLOR, input);
    SetTextPatternProperty(TP_HALIGN, kCsLeft);
    FormatEditText(Circ_TuDesc, row, tu->GetDescription(), CurrentPattern()->m_Style, 31);
    SetTextPatternProperty(TP_HALIGN, kCsCentred);
    // Leaves the computed background in the pattern but restores the text colour. Editable inputs
    // written afterwards are not affected, because WriteInputValue sets their background itself.
    const auto computedValue = [&](int col, int quantity, double value, bool error) {
        SetTextPatternProperty(TP_BACKCOLOR, computed);
        SetTextPatternProperty(TP_TEXTCOLOR, error ? pal.m_crTextRed : pal.m_crText);
        FormatPhysValue(col, row, quantity, value, CurrentPattern()->m_Style, true, true);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    const CDB_CircSchemeCateg* categ = hm->GetSchemeCateg();
    // Without a scheme category, or for an injection circuit, the unit's own input modes are not
    // consulted: the flow comes from the module and the Dp cell gets a dash.
    const bool plainFlow = !categ || hm->IsInjectionCircuit();
    // A Dp controller or pressure-independent valve outside its flow range shows on the flow.
    const bool flowOutOfRange = (hm->CheckValidity() & kCsFlowRangeBits) != 0;
    if (plainFlow) {
        computedValue(Circ_TuFlow, PHYS_FLOW, hm->GetQ(), flowOutOfRange);
    } else {
        double a = 0, b = 0, c = 0;
        int mode = 0;
        // The mode decides what the inputs mean. For etuqPdT, a is the power and b the temperature
        // difference; for etuqPTsTr, a is the power, b the supply and c the return temperature.
        // The return value is the resulting flow.
        const double q = tu->GetQInputs(&mode, &a, &b, &c);
        // A typed flow is an input for a plain circuit only. A module in the same mode takes the
        // other branch, where the flow is shown as computed.
        if (mode == etuqFlow && !hm->IsaModule()) {
            SetTextPatternProperty(TP_TEXTCOLOR, flowOutOfRange ? pal.m_crTextRed : pal.m_crText);
            WriteInputValue(Circ_TuFlow, row, PHYS_FLOW, tu->GetQ(), frozen, input);
            SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
        } else {
            if (mode == etuqPdT) {
                WriteInputValue(Circ_TuPower, row, PHYS_POWER, a, frozen, input);
                WriteInputValue(Circ_TuDT, row, PHYS_DIFFTEMP, b, frozen, input);
            } else if (mode == etuqPTsTr) {
                WriteInputValue(Circ_TuPower, row, PHYS_POWER, a, frozen, input);
                WriteInputValue(Circ_TuSupplyT, row, PHYS_TEMP, b, frozen, input);
                WriteInputValue(Circ_TuReturnT, row, PHYS_TEMP, c, frozen, input);
            }
            computedValue(Circ_TuFlow, PHYS_FLOW, mode == etuqFlow ? tu->GetQ() : q, flowOutOfRange);
        }
    }
    if (plainFlow) {
        WriteText(Circ_TuDp, row, QStringLiteral("-"));
    } else {
        double a = 0, b = 0;
        int mode = 0;
        tu->GetDpInputs(&mode, &a, &b);
        switch (mode) {
        // Follows the rule for the flow: a Dp given directly can be edited for a plain circuit but
        // is a computed value for a module.
        case etudpDp:
            if (hm->IsaModule())
                computedValue(Circ_TuDp, PHYS_DIFFPRESS, tu->GetDp(), false);
            else
                WriteInputValue(Circ_TuDp, row, PHYS_DIFFPRESS, tu->GetDp(), frozen, input);
            break;
        case etudpKv:
        case etudpCv:
            computedValue(Circ_TuDp, PHYS_DIFFPRESS, tu->GetDp(), false);
            // Both coefficient modes deliver their input in a; the mode merely selects the column
            // it goes to. The Dp written just before is the result, not an input.
            WriteInputValue(mode == etudpKv ? Circ_TuKv : Circ_TuCv, row, PHYS_VALVCOEFF, a, frozen, input);
            break;
        case etudpQDpRef:
            // The reference Dp is the first input, the reference flow the second.
            WriteInputValue(Circ_TuQref, row, PHYS_FLOW, b, frozen, input);
            WriteInputValue(Circ_TuDpref, row, PHYS_DIFFPRESS, a, frozen, input);
            computedValue(Circ_TuDp, PHYS_DIFFPRESS, tu->GetDp(), false);
            break;
        default:
            break;
        }
    }
    SetTextPatternProperty(TP_BACKCOLOR, quint32(saved));
}

// Fills the valve cells of either sheet. The injection sheet asks for the valve on the secondary
// side, other callers for the primary one, and CsCol moves the columns to match. A row without a
// usable valve keeps its blank cells.
void CSheetHMCalc::FillControlValve(int row, CDS_HydroMod* hm, bool frozen, int logical)
{
    CDS_HydroMod::CCv* cv = CsUsableCv(hm, logical != SheetInjection);
    if (!cv)
        return;
    const auto at = [logical](int circCol) { return CsCol(logical, circCol); };
    const SRowPalette& pal = m_RowPalette;
    const quintptr param = ModuleParam(hm);
    const quint32 st = CurrentPattern()->m_Style;
    const auto coloured = [&](int col, int quantity, double value, bool ok) {
        SetTextPatternProperty(TP_TEXTCOLOR, ok ? pal.m_crText : pal.m_crTextRed);
        FormatPhysValue(at(col), row, quantity, value, CurrentPattern()->m_Style, true, true);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    // A catalogue valve is exchanged through its product name, and bit 0x4 of its validity flags
    // turns that name red. A valve outside the catalogue has a description to type and, on a live
    // sheet, a Kvs to pick.
    if (cv->IsKelCv()) {
        SetTextPatternProperty(TP_TEXTCOLOR, (cv->GetValidityFlags() & 0x4) ? pal.m_crTextRed : pal.m_crText);
        WriteProductCell(at(Circ_CvName), row, CsProductName(cv->GetIDPtr()), param, frozen, cv->IsLocked());
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
        // A presettable valve is described by its setting further down, so its Kvs cells stay
        // blank, as they do when no product is attached.
        if (!cv->IsPresettable() && cv->GetIDPtr().MP) {
            FormatPhysValue(at(Circ_CvKvsMax), row, PHYS_VALVCOEFF, cv->GetKvsmax(), st, true, true);
            FormatPhysValue(at(Circ_CvKvs), row, PHYS_VALVCOEFF, cv->GetKvs(), st, true, true);
        }
    } else {
        // The user's own name for the valve: editable even in a frozen calculation.
        const bool isShown = hm == m_pHM;
        const int savedBack = GetTextPatternProperty(TP_BACKCOLOR);
        SetTextPatternProperty(TP_BACKCOLOR, isShown                          ? pal.m_crBackHead
                                             : (m_bForPrint || m_bForExport) ? pal.m_crBackWhite
                                                                             : pal.m_crBackLavender);
        SetTextPatternProperty(TP_HALIGN, kCsLeft);
        FormatEditText(at(Circ_CvDesc), row, cv->GetDescription(), CurrentPattern()->m_Style, 31);
        SetTextPatternProperty(TP_HALIGN, kCsCentred);
        SetTextPatternProperty(TP_BACKCOLOR, quint32(savedBack));
        FormatPhysValue(at(Circ_CvKvsMax), row, PHYS_VALVCOEFF, cv->GetKvsmax(), st, true, true);
        if (frozen || m_bForPrint || m_bForExport)
            FormatPhysValue(at(Circ_CvKvs), row, PHYS_VALVCOEFF, cv->GetKvs(), st, true, true);
        else
            FormatComboPhysValue(at(Circ_CvKvs), row, PHYS_VALVCOEFF, cv->GetKvs(), st, param);
        // The Kvs takes the place of the product name for such a valve, so the bold lock mark goes
        // here.
        if (cv->IsLocked())
            SetCellBold(at(Circ_CvKvs), row, 1);
    }
    // A value of -1 stands for no Fc, and the cell is then left blank instead of showing -1.
    if (cv->IsPICv())
        if (const auto* pi = dynamic_cast<const CDB_PIControlValve*>(cv->GetIDPtr().MP); pi && pi->GetFc() != -1)
            FormatPhysValue(at(Circ_CvFc), row, PHYS_DIFFPRESS, pi->GetFc(), st, true, true);
    if (cv->IsPresettable()) {
        bool fullyOpen = false;
        const QString setting = cv->GetSettingStr(false, &fullyOpen);
        // Zero alone means a bad setting and is shown in red; another result, whatever its value,
        // keeps the normal colour.
        SetTextPatternProperty(TP_TEXTCOLOR, cv->IsSettingOk() == 0 ? pal.m_crTextRed : pal.m_crText);
        WriteText(at(Circ_CvPreset), row, setting);
        // Only the Circuits sheet collects fully open settings as footnotes.
        if (fullyOpen && logical == SheetCircuits)
            if (CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetCircuits))
                d->AddRemark(setting, Circ_CvPreset, row, 4, pal.m_crText);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    }
    // These two kinds get no Dp value, receive a minimum Dp even when not presettable, and show
    // dashes for the authority. Other valves show their Dp, and a minimum Dp only if they are
    // presettable.
    const bool special = cv->IsPICv() || cv->IsDpCBCV();
    if (!special)
        coloured(Circ_CvDp, PHYS_DIFFPRESS, cv->GetDp(), cv->IsDpOk());
    if (special || cv->IsPresettable())
        FormatPhysValue(at(Circ_CvDpMin), row, PHYS_DIFFPRESS, cv->GetDpMin(special), st, true, true);
    if (special) {
        WriteText(at(Circ_CvAuthMin), row, QStringLiteral("-"));
        WriteText(at(Circ_CvAuth), row, QStringLiteral("-"));
    } else if (!cv->IsOnOff()) {
        // The flag passed to GetAuth pairs false with the minimum authority and true with the
        // plain one. Each value is tested by itself, so one of the two can be red alone.
        for (const auto& [col, noBand] : {std::pair{int(Circ_CvAuthMin), false}, std::pair{int(Circ_CvAuth), true}}) {
            const double authority = cv->GetAuth(noBand);
            coloured(col, PHYS_NODIM, authority, cv->IsAuthorityOk(authority));
        }
    }
    FillActuator(row, hm, frozen, logical);
}

// Applies to catalogue valves with a product; a valve given by its Kvs leaves the actuator cells
// blank. The valve's lock also decides the bold of the actuator name.
void CSheetHMCalc::FillActuator(int row, CDS_HydroMod* hm, bool frozen, int logical)
{
    CDS_HydroMod::CCv* cv = CsUsableCv(hm, logical != SheetInjection);
    if (!cv || !cv->IsKelCv() || !cv->GetIDPtr().MP)
        return;
    const auto at = [logical](int circCol) { return CsCol(logical, circCol); };
    const quintptr param = ModuleParam(hm);
    if (const auto* actuator = dynamic_cast<const CDB_ElectroActuator*>(cv->GetActrIDPtr().MP)) {
        WriteProductCell(at(Circ_ActrName), row, actuator->GetName(), param, frozen, cv->IsLocked());
        const SActuatorTexts texts = ActuatorTexts(*actuator);
        WriteText(at(Circ_ActrPowerSupply), row, texts.powerSupply);
        WriteText(at(Circ_ActrInputSignal), row, texts.inputSignals);
        WriteText(at(Circ_ActrFailSafe), row, CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), false));
    } else {
        const auto* p = dynamic_cast<const CDB_ControlValve*>(cv->GetIDPtr().MP);
        // Without actuators to pick from, only the Inj. circ. sheet says "None", as plain text.
        const bool offered = p && p->GetActuatorGroupIDPtr().MP;
        // With an actuator group, "None" is a list cell from which one can be chosen. Without a
        // group the parameter is 0, and WriteProductCell would write nothing on a live sheet, so
        // frozen is forced to true to get the plain text.
        if (offered || logical == SheetInjection)
            WriteProductCell(at(Circ_ActrName), row, AppServices().LoadLocalizedString(kCsNone), offered ? param : 0,
                             frozen || !offered, cv->IsLocked());
    }
}

CSheetHMCalc::SActuatorTexts CSheetHMCalc::ActuatorTexts(const CDB_ElectroActuator& actuator)
{
    // Outside a build a row is filled alone and the catalogue may have changed since.
    if (!m_pBuildRowsOf)
        return {actuator.GetPowerSupplyStr(), actuator.GetSignalsStr(true)};
    // During a build the texts are formatted once for each actuator and kept under its address. If
    // ten rows share an actuator, the first one formats the texts and the other nine read them
    // back.
    auto [it, added] = m_BuildActuatorTexts.try_emplace(&actuator);
    if (added)
        it->second = {actuator.GetPowerSupplyStr(), actuator.GetSignalsStr(true)};
    return it->second;
}

// Fills the balancing, shut-off and bypass valves and the Dp controller, each if the module has
// it. Both counters must point to valid integers, since they are raised without a test. A missing
// sheet description merely suppresses the footnotes.
void CSheetHMCalc::FillCircuitValves(int row, CDS_HydroMod* hm, bool frozen, int* bvRows, int* signalRows)
{
    const SRowPalette& pal = m_RowPalette;
    const quintptr param = ModuleParam(hm);
    const quint32 st = CurrentPattern()->m_Style;
    CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetCircuits);
    // An ok of 0 gives red text. The colour is reset after the remark is added, and the remark
    // itself is given the normal colour even if the cell is red.
    const auto setting = [&](int col, const QString& text, bool fullyOpen, int ok) {
        SetTextPatternProperty(TP_TEXTCOLOR, ok == 0 ? pal.m_crTextRed : pal.m_crText);
        WriteText(col, row, text);
        if (fullyOpen && d)
            d->AddRemark(text, col, row, 4, pal.m_crText);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    const auto coloured = [&](int col, double value, bool ok) {
        SetTextPatternProperty(TP_TEXTCOLOR, ok ? pal.m_crText : pal.m_crTextRed);
        FormatPhysValue(col, row, PHYS_DIFFPRESS, value, CurrentPattern()->m_Style, true, true);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    };
    if (hm->HasBv(true)) {
        CDS_HydroMod::CBV* bv = hm->GetpBv();
        WriteProductCell(Circ_BvName, row, CsProductName(bv->GetIDPtr()), param, frozen, bv->IsLocked() || frozen);
        bool fullyOpen = false;
        const QString text = bv->GetSettingStr(false, &fullyOpen);
        setting(Circ_BvPreset, text, fullyOpen, bv->IsSettingOk());
        // One verdict colours both the valve's Dp and its signal Dp, so the two are red together.
        const bool dpOk = bv->IsDpOk(false) != 0;
        coloured(Circ_BvDp, bv->GetDp(), dpOk);
        coloured(Circ_BvDpSignal, bv->GetDpSignal(), dpOk);
        FormatPhysValue(Circ_BvDpFullOpen, row, PHYS_DIFFPRESS, bv->GetDpFullOpening(false), st, true, true);
        // Counts towards the choice of the Dp columns: three valves of which one has a signal of 0
        // give bvRows 3 and signalRows 2.
        ++*bvRows;
        if (bv->GetDpSignal() != 0)
            ++*signalRows;
    }
    // Side 1 of the scheme is the supply, and anything else is taken as the return. The name, the
    // lock and the Dp below must all refer to this same side.
    const int side = schemerole::SvSide(hm->GetCircuitScheme()) == 1 ? eSVsupply : eSVreturn;
    // The icon is set before the valve is looked for, so a two-way circuit shows its choice even
    // while no shut-off valve is present. Circuits of another class get no icon.
    if (auto* twoWay = dynamic_cast<CDS_Hm2W*>(hm))
        SetStatusIcon(Circ_SvChoice, row, twoWay->IsSvUsed());
    if (hm->HasSvAt(side, true)) {
        CDS_HydroMod::CSV* sv = hm->GetSv(side);
        WriteProductCell(Circ_SvName, row, CsProductName(sv->GetIDPtr()), param, frozen, hm->IsLocked(side) || frozen);
        coloured(Circ_SvDp, sv->GetDp(), sv->IsDpOk() != 0);
    }
    // As with the shut-off valve, the bypass icon reflects the circuit's choice and does not
    // depend on a bypass valve being there.
    if (auto* threeWay = dynamic_cast<CDS_Hm3W*>(hm))
        SetStatusIcon(Circ_BypChoice, row, threeWay->GetBypassBvMode());
    if (hm->HasBvBypass(true)) {
        CDS_HydroMod::CBV* byp = hm->GetpBypBv();
        WriteProductCell(Circ_BypName, row, CsProductName(byp->GetIDPtr()), param, frozen, byp->IsLocked() || frozen);
        bool fullyOpen = false;
        const QString text = byp->GetSettingStr(false, &fullyOpen);
        setting(Circ_BypPreset, text, fullyOpen, byp->IsSettingOk());
    }
    if (hm->HasDpC(true)) {
        CDS_HydroMod::CDpC* dpc = hm->GetpDpC();
        const quint16 flags = dpc->GetValidityFlags();
        // Either of the bits 0x2 and 0x4 turns the controller's name red; flags of 0x1 alone would
        // leave it in the normal colour.
        SetTextPatternProperty(TP_TEXTCOLOR, (flags & 0x6) ? pal.m_crTextRed : pal.m_crText);
        WriteProductCell(Circ_DpCName, row, CsProductName(dpc->GetIDPtr()), param, frozen, dpc->IsLocked() || frozen);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
        if (const CDB_DpController* product = dpc->GetDpController())
            WriteText(Circ_DpCDplRange, row, product->FormatDplRange(false));
        // The setting at its characteristic's decimals, as the valves' settings; a fully open
        // controller shows it with the footnote number, as the valves do.
        bool fullyOpen = false;
        const QString text = dpc->GetSettingStr(&fullyOpen);
        // The setting helper is used for the footnote, with an ok of 1 so that the text is not
        // red. A controller that is not fully open is written directly and has no footnote.
        if (fullyOpen)
            setting(Circ_DpCPreset, text, true, 1);
        else
            WriteText(Circ_DpCPreset, row, text);
        coloured(Circ_DpCDp, dpc->GetDp(), dpc->IsDpOk() != 0);
        // DpL is judged by its own range check, separately from the Dp before it, so either of the
        // two can be red by itself.
        coloured(Circ_DpCDpl, dpc->GetDpL(), dpc->IsDpLInRange() != 0);
        FormatPhysValue(Circ_DpCDpMin, row, PHYS_DIFFPRESS, dpc->GetDpMin(false), st, true, true);
    }
}
