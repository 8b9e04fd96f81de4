// An edited cell's captured value written into the row's module: names, descriptions,
// terminal-unit values, pump head, control valve, Kvs, actuator, valve products and pipes, by
// active sheet and column. Numbers arrive in the user's unit and are stored in SI.
#include "network_ui/grid/sheethmcalc.h"

#include "app/quorraapp.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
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
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "ui/textpattern.h"

#include <cfloat>

namespace {
constexpr int kIdsNameTaken = 22027;
constexpr int kIdsValveRefused = 11030; // "Valve '%1' cannot be used in this circuit"
constexpr int kIdsCheckDeviceSize = 11031;

// The pipe segment of the module at a pipe place; null for another place.
CPipes* ApPipeAt(CDS_HydroMod* hm, int location)
{
    // Both pipe setters resolve their target here, so a place outside these four gives null, which
    // they answer by leaving the module untouched.
    switch (location) {
    case ePipeDistS: return hm->GetpDistrSupplyPipe();
    case ePipeDistR: return hm->GetpDistrReturnPipe();
    case ePipePrim: return hm->GetpCircuitPipe();
    case ePipeSec: return hm->GetpSecondaryPipe();
    default: return nullptr;
    }
}

// The model's own pick for the component's kind; nothing for another component.
void ApSetUserProduct(CDS_HydroMod::CBase* valve, const IDPTR& product)
{
    // SetUserProduct is called on the concrete type, hence one cast per kind. A null valve fails
    // every cast and nothing happens.
    if (auto* bv = dynamic_cast<CDS_HydroMod::CBV*>(valve))
        bv->SetUserProduct(product);
    else if (auto* sv = dynamic_cast<CDS_HydroMod::CSV*>(valve))
        sv->SetUserProduct(product);
    else if (auto* dpc = dynamic_cast<CDS_HydroMod::CDpC*>(valve))
        dpc->SetUserProduct(product);
}

int ApMessageBox(int textId, const QString& arg)
{
    return QORApp ? QORApp->MessageBoxById(textId, arg, MB_OK) : AppServices().MessageBoxById(textId, MB_OK);
}
} // namespace

// The member keeps the value as the user entered it and only the result is converted. Each caller
// must therefore name the quantity of its own column, and calling this twice does not convert
// twice.
double CSheetHMCalc::EditSI(int quantity) const { return ConvertUserToSI(quantity, m_dEditValue); }

bool CSheetHMCalc::ApplyCellValue(int col, int row, bool recompute)
{
    // Valid rows run from 1 to Rows() inclusive; row 0 and anything beyond the last row are
    // refused before a module is looked up.
    if (!m_bInitialized || row < 1 || row > Rows())
        return false;
    CDS_HydroMod* hm = GetModuleAtRow(row);
    // A row without a module, or one whose module is a hub, takes no edits.
    if (!hm || hm->IsHub())
        return false;
    CWaitCursor wait;
    // The sheet handlers set done when the edit needs no calculation, as for a name or a
    // description. Their return value counts only in that case.
    bool done = false;
    bool answer = false;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetDistribution: answer = ApplyDistribution(col, hm, row, &done); break;
    case SheetCircuits:
        // This check is what lets ApplyCircuits and ApplyInjection use the terminal unit pointer
        // without testing it. A new call to either needs the same guard.
        if (!hm->HasTermUnit())
            return false;
        answer = ApplyCircuits(col, hm, row, &done);
        break;
    case SheetInjection:
        if (!hm->HasTermUnit())
            return false;
        answer = ApplyInjection(col, hm, row, &done);
        break;
    case SheetMeasurements:
        // Column 4 holds the name on this sheet; an edit in another column stores nothing here and
        // goes on to the recompute decision below.
        if (col == 4)
            return RenameModule(row);
        break;
    default: break;
    }
    // Leaves before ComputeAll, so a finished edit ignores the recompute flag. For a rename the
    // answer tells whether the row's module is m_pHM; for a description it is false.
    if (done)
        return answer;
    // With recompute off the new value is already in the module, but the results are not
    // recalculated and the caller gets false.
    if (!recompute)
        return false;
    hm->ComputeAll();
    return true;
}

bool CSheetHMCalc::ApplyDistribution(int col, CDS_HydroMod* hm, int row, bool* done)
{
    // Only modules at a level above 0 have their distribution pipes edited; at level 0 the pipe
    // columns change nothing.
    const bool distPipes = hm->GetLevel() > 0;
    switch (col) {
    case Dist_Name: *done = true; return RenameModule(row);
    case Dist_Desc: *done = true; ApplyDescription(row, Dist_Desc, hm); return false;
    case Dist_SupplySeries:
    case Dist_ReturnSeries:
        // The supply and return columns can share this case because the pipe captured with the
        // choice carries its own place, and that place, not the column, selects the pipe to
        // change.
        if (distPipes && m_EditChoice.m_pPipe)
            ApplyPipeSeries(hm, m_EditChoice.m_pPipe->GetLocation());
        break;
    case Dist_SupplySize:
    case Dist_ReturnSize:
        if (distPipes && m_EditChoice.m_pPipe)
            ApplyPipeSize(hm, m_EditChoice.m_pPipe->GetLocation());
        break;
    case Dist_SupplyLength:
    case Dist_ReturnLength:
        // A length is a plain number with no captured pipe behind it, so here the column decides
        // between supply and return.
        if (CPipes* pipe = col == Dist_SupplyLength ? hm->GetpDistrSupplyPipe() : hm->GetpDistrReturnPipe();
            distPipes && pipe)
            pipe->SetLength(EditSI(PHYS_LENGTH), true);
        break;
    default: break;
    }
    return false;
}

bool CSheetHMCalc::ApplyCircuits(int col, CDS_HydroMod* hm, int row, bool* done)
{
    CTermUnit* tu = hm->GetpTermUnit();
    // The circuit pipe belongs to circuits and to injection modules.
    const bool circuitPipe = !hm->IsaModule() || hm->IsInjectionCircuit();
    // Guards against a captured choice that belongs to another pipe place, or no choice at all.
    // Without it a series or size picked for a different pipe could land on the circuit pipe.
    const auto choiceAt = [&](int location) {
        return m_EditChoice.m_pPipe && m_EditChoice.m_pPipe->GetLocation() == location;
    };
    // Null when nothing was picked or the pick is of another class; ApplyValveChoice then returns
    // without touching the valve.
    auto* entry = dynamic_cast<CDS_HydroMod::CBase*>(m_EditChoice.m_pComponent);
    switch (col) {
    case Circ_Name: *done = true; return RenameModule(row);
    case Circ_Desc: *done = true; ApplyDescription(row, Circ_Desc, hm); return false;
    case Circ_TuDesc: *done = true; tu->SetDescription(m_strEditText); return false;
    case Circ_TuFlow: tu->SetQ(EditSI(PHYS_FLOW), true); break;
    // DBL_MAX fills the arguments the user did not edit. Power passes (P, DBL_MAX), the
    // temperature difference passes (DBL_MAX, dT), and the supply and return temperatures below
    // follow the same pattern with three arguments.
    case Circ_TuPower: tu->SetPdT(EditSI(PHYS_POWER), DBL_MAX); break;
    case Circ_TuDT: tu->SetPdT(DBL_MAX, EditSI(PHYS_DIFFTEMP)); break;
    case Circ_TuSupplyT: tu->SetPTsTr(DBL_MAX, EditSI(PHYS_TEMP), DBL_MAX); break;
    case Circ_TuReturnT: tu->SetPTsTr(DBL_MAX, DBL_MAX, EditSI(PHYS_TEMP)); break;
    case Circ_TuDp: tu->SetDp(etudpDp, EditSI(PHYS_DIFFPRESS), 0, true); break;
    // In this mode the pressure drop comes before the flow, so the reference flow goes in the last
    // argument and the reference pressure drop, in the next case, in the one before it.
    case Circ_TuQref: tu->SetDp(etudpQDpRef, DBL_MAX, EditSI(PHYS_FLOW), false); break;
    case Circ_TuDpref: tu->SetDp(etudpQDpRef, EditSI(PHYS_DIFFPRESS), DBL_MAX, false); break;
    case Circ_TuKv: tu->SetDp(etudpKv, EditSI(PHYS_VALVCOEFF), 0, false); break;
    case Circ_TuCv: tu->SetDp(etudpCv, EditSI(PHYS_VALVCOEFF), 0, false); break;
    case Circ_PumpHead:
        if (CPump* pump = hm->GetpPump())
            pump->SetHpump(EditSI(PHYS_DIFFPRESS), true);
        break;
    case Circ_CvName: ApplyControlValve(hm, true); break;
    case Circ_CvDesc:
        *done = true;
        // The edit counts as done even when this side has no such valve; the text is then dropped
        // and no calculation follows.
        if (CDS_HydroMod::CCv* cv = sheetcv::KvsOnSide(hm, true))
            cv->SetDescription(m_strEditText);
        return false;
    case Circ_CvKvs: ApplyKvs(hm, col, row, true); break;
    case Circ_ActrName: ApplyActuator(hm, true); break;
    case Circ_BvName:
        if (hm->HasBv(true))
            ApplyValveChoice(hm, hm->GetpBv(), entry);
        break;
    case Circ_SvName: {
        // The scheme role picks the side: 1 means the supply valve, any other value the return
        // valve. The same side is then used for both the presence test and the fetch.
        const int side = schemerole::SvSide(hm->GetCircuitScheme()) == 1 ? eSVsupply : eSVreturn;
        if (hm->HasSvAt(side, true))
            ApplyValveChoice(hm, hm->GetSv(side), entry);
        break;
    }
    case Circ_DpCName:
        if (hm->HasDpC(true))
            ApplyValveChoice(hm, hm->GetpDpC(), entry);
        break;
    case Circ_BypName:
        // Needs a three-way module that has a bypass valve and a bypass mode other than 0;
        // otherwise the pick is ignored.
        if (auto* threeWay = dynamic_cast<CDS_Hm3W*>(hm);
            threeWay && hm->HasBvBypass(true) && threeWay->GetBypassBvMode() != 0)
            ApplyValveChoice(hm, hm->GetpBypBv(), entry);
        break;
    case Circ_PipeSeries:
        if (circuitPipe && choiceAt(ePipePrim))
            ApplyPipeSeries(hm, ePipePrim);
        break;
    case Circ_PipeSize:
        if (circuitPipe && choiceAt(ePipePrim))
            ApplyPipeSize(hm, ePipePrim);
        break;
    case Circ_PipeLength:
        if (CPipes* pipe = hm->GetpCircuitPipe(); circuitPipe && pipe)
            pipe->SetLength(EditSI(PHYS_LENGTH), true);
        break;
    default: break;
    }
    return false;
}

// The Inj. circ. sheet: the terminal unit as on the Circuits sheet, the secondary temperatures,
// the control valve the scheme puts on the secondary side, the secondary balancing valve and,
// for a circuit, the secondary pipe.
bool CSheetHMCalc::ApplyInjection(int col, CDS_HydroMod* hm, int row, bool* done)
{
    CTermUnit* tu = hm->GetpTermUnit();
    // Null for modules that are not of the injection class, in which case the two secondary
    // temperature columns do nothing.
    auto* injection = dynamic_cast<CDS_HmInj*>(hm);
    // Includes the null test for the pipe, which is why the length case below can use the pointer
    // directly.
    const bool secondaryPipe = !hm->IsaModule() && hm->GetpSecondaryPipe();
    auto* entry = dynamic_cast<CDS_HydroMod::CBase*>(m_EditChoice.m_pComponent);
    switch (col) {
    case Inj_Name: *done = true; return RenameModule(row);
    case Inj_Desc: *done = true; ApplyDescription(row, Inj_Desc, hm); return false;
    case Inj_UnitQ: tu->SetQ(EditSI(PHYS_FLOW), true); break;
    case Inj_UnitDp: tu->SetDp(etudpDp, EditSI(PHYS_DIFFPRESS), 0, true); break;
    case Inj_PumpH:
        if (CPump* pump = hm->GetpPump())
            pump->SetHpump(EditSI(PHYS_DIFFPRESS), true);
        break;
    case Inj_Tss:
        if (injection)
            injection->SetSecSupplyTemp(EditSI(PHYS_TEMP));
        break;
    case Inj_Trs:
        if (injection)
            injection->SetSecReturnTemp(EditSI(PHYS_TEMP));
        break;
    case Inj_CvName: ApplyControlValve(hm, false); break;
    case Inj_CvDesc:
        *done = true;
        if (CDS_HydroMod::CCv* cv = sheetcv::KvsOnSide(hm, false))
            cv->SetDescription(m_strEditText);
        return false;
    case Inj_CvKvs: ApplyKvs(hm, col, row, false); break;
    case Inj_ActrName: ApplyActuator(hm, false); break;
    case Inj_BvName:
        if (hm->HasBvSec(true))
            ApplyValveChoice(hm, hm->GetpSecBv(), entry);
        break;
    case Inj_PipeSeries:
        if (secondaryPipe && m_EditChoice.m_pPipe && m_EditChoice.m_pPipe->GetLocation() == ePipeSec)
            ApplyPipeSeries(hm, ePipeSec);
        break;
    case Inj_PipeSize:
        if (secondaryPipe && m_EditChoice.m_pPipe && m_EditChoice.m_pPipe->GetLocation() == ePipeSec)
            ApplyPipeSize(hm, ePipeSec);
        break;
    case Inj_PipeLength:
        if (secondaryPipe)
            hm->GetpSecondaryPipe()->SetLength(EditSI(PHYS_LENGTH), true);
        break;
    default: break;
    }
    return false;
}

void CSheetHMCalc::ApplyDescription(int row, int sheetCol, CDS_HydroMod* hm)
{
    (void)row;
    hm->SetDescription(m_strEditText);
    // The other sheets show the text at once; none of them is rebuilt.
    QList<CDS_HydroMod*> selected;
    // The selection is remembered as modules, not row numbers, because it is read before the
    // sheets are switched and the same module may stand in another row elsewhere.
    QList<int> rows;
    GetSelectedRows(&rows);
    for (int r : std::as_const(rows))
        if (CDS_HydroMod* m = GetModuleAtRow(r))
            selected.append(m);
    const short active = m_nActiveSheet;
    const int here = GetLogicalSheet(active);
    for (int k : {int(SheetDistribution), int(SheetCircuits), int(SheetInjection)}) {
        // Skips the sheet being edited and any sheet that cannot be activated. From here on
        // GetModuleAtRow, Rows and SetData are used with the other sheet active.
        if (k == here || !ActivateSheet(GetGridSheet(k)))
            continue;
        UnSelectRow(-1, true, false);
        for (int r = kFirstModuleRow; r <= Rows(); ++r)
            if (GetModuleAtRow(r) == hm) {
                // One row is written per sheet: the search stops at the first row holding the
                // module, and a sheet that does not list it stays as it was.
                SetData(sheetCol, r, m_strEditText);
                break;
            }
    }
    // The edited sheet must be active again before the remembered modules are reselected,
    // otherwise the selection would be made on the last sheet visited.
    ActivateSheet(active);
    for (CDS_HydroMod* m : std::as_const(selected))
        SelectModuleRow(m);
}

void CSheetHMCalc::ApplyPipeSeries(CDS_HydroMod* hm, int location)
{
    CPipes* pipe = ApPipeAt(hm, location);
    CTable* series = m_EditChoice.m_pPipe ? m_EditChoice.m_pPipe->GetPipeSerie() : nullptr;
    // Both the target pipe and a captured series are required; with either missing the pipe keeps
    // its series and its lock.
    if (!pipe || !series)
        return;
    pipe->SetPipeSerie(series, true);
    // A size held for the old series should not bind the new one, so the lock is released and
    // sizing may choose again.
    pipe->SetLock(false, false);
}

void CSheetHMCalc::ApplyPipeSize(CDS_HydroMod* hm, int location)
{
    CPipes* pipe = ApPipeAt(hm, location);
    const CPipes* entry = m_EditChoice.m_pPipe;
    if (!pipe || !entry || !entry->GetpPipe())
        return;
    // A size other than the best one must survive the next sizing.
    pipe->SetLock(!pipe->IsBestPipe(entry->GetpPipe()), false);
    // The whole catalogue reference is taken from the captured pipe. If it is the best size, the
    // line above has left the pipe unlocked, so later sizing may still change it.
    pipe->SetIDPtr(entry->GetIDPtr(), true);
}

void CSheetHMCalc::ApplyControlValve(CDS_HydroMod* hm, bool primary)
{
    auto* entry = dynamic_cast<CDS_HydroMod::CCv*>(m_EditChoice.m_pComponent);
    CDS_HydroMod::CCv* cv = sheetcv::CatalogueOnSide(hm, primary);
    // The pick must come from a module with the same scheme as this one; a pick without a parent
    // module is refused as well.
    if (!entry || !cv || !entry->GetpParent() || entry->GetpParent()->GetSchemeID() != hm->GetSchemeID())
        return;
    const IDPTR product = entry->GetCvIDPtr();
    // The lock follows the comparison with the best valve: picking the best one leaves eCV
    // unlocked, picking another locks it. The control type is set next, before the product.
    hm->SetLock(eCV, !cv->IsBestCv(product.MP));
    cv->SetCtrlType(entry->GetCtrlType());
    cv->SetUserProduct(product);
}

void CSheetHMCalc::ApplyKvs(CDS_HydroMod* hm, int col, int row, bool primary)
{
    CDS_HydroMod::CCv* cv = sheetcv::OnSide(hm, primary);
    if (!cv)
        return;
    // Shared by all three ways in, so the lock always matches the value stored. If the best Kvs
    // were 6.3, entering 10 would lock the valve, and entering 6.3 again would unlock it.
    const auto take = [&](double kvs) {
        hm->SetLock(eCV, !cv->IsBestKvs(kvs));
        cv->SetKvs(kvs);
    };
    auto* entry = dynamic_cast<CDS_HydroMod::CCv*>(m_EditChoice.m_pComponent);
    // The order matters. A number cell takes the typed value whatever the valve. Otherwise a
    // picked entry supplies its own Kvs, already in the model's unit, and a typed value is used
    // only without an entry and when it is not 0. Presettable valves accept neither of the last
    // two.
    if (IsCellProperty(col, row, SSP_EDIT_NUMBER))
        take(EditSI(PHYS_VALVCOEFF));
    else if (entry && !cv->IsPresettable())
        take(entry->GetKvs());
    else if (!entry && m_dEditValue != 0 && !cv->IsPresettable())
        // Typed in the user's valve-coefficient unit like every other Kvs.
        take(EditSI(PHYS_VALVCOEFF));
}

void CSheetHMCalc::ApplyActuator(CDS_HydroMod* hm, bool primary)
{
    auto* entry = dynamic_cast<CDS_HydroMod::CCv*>(m_EditChoice.m_pComponent);
    CDS_HydroMod::CCv* cv = sheetcv::CatalogueOnSide(hm, primary);
    // The captured entry must be a KelCv with a product behind it; other entries leave the
    // actuator alone.
    if (!entry || !cv || !entry->IsKelCv() || !entry->GetIDPtr().MP)
        return;
    const IDPTR actuator = entry->GetActrIDPtr();
    const auto* valve = dynamic_cast<const CDB_ControlValve*>(cv->GetIDPtr().MP);
    const auto* product = dynamic_cast<const CDB_Actuator*>(actuator.MP);
    // The fit is tested against the valve installed in this module, not the one in the captured
    // entry. A missing valve or actuator product fails the casts and ends here too.
    if (!product || !valve || !valve->IsActuatorFitting(product))
        return;
    // Actuator, input signal and power supply are copied from the same entry so that the three
    // stay a matching set.
    cv->SetActrIDPtr(actuator);
    cv->SetActrInputSignalIDPtr(entry->GetActrInputSignalIDPtr());
    cv->SetActrPowerSupplyIDPtr(entry->GetActrPowerSupplyIDPtr());
    cv->SetActrRequested(1);
    cv->SetCvActrSetChoice(0);
}

void CSheetHMCalc::ApplyValveChoice(CDS_HydroMod* module, CHMComponent* valve, CHMComponent* entry)
{
    auto* target = dynamic_cast<CDS_HydroMod::CBase*>(valve);
    auto* chosen = dynamic_cast<CDS_HydroMod::CBase*>(entry);
    if (!module || !target || !chosen)
        return;
    const IDPTR product = chosen->GetIDPtr();
    // The old product and the locks are read before the new product is tried, since both may
    // change in that call and are needed to undo it.
    auto* previous = dynamic_cast<CDB_KelProduct*>(target->GetIDPtr().MP);
    const quint16 locks = module->GetLock();
    ApSetUserProduct(target, product);
    // Success is judged by reading the product back: the valve must now hold the chosen one. With
    // no previous product there is nothing to restore, so the function also ends here, without a
    // message.
    if ((product.MP && target->GetIDPtr().MP == product.MP) || !previous)
        return;
    // Refused: the valve gets its product back (the model's own way first, which keeps its
    // sizing; by reference when the model no longer offers it) and the module its locks.
    ApSetUserProduct(target, FollowRef(previous->GetID(), GetCatalogueDatabase()));
    if (target->GetIDPtr().MP != previous)
        target->SetIDPtr(previous->GetID());
    // Read after the product is restored, because that step can move the locks as well. Example:
    // with locks 0110 before and 0011 now, gained is 0001 and gets cleared, lost is 0100 and gets
    // set, giving 0110 again.
    const quint16 now = module->GetLock();
    if (const int gained = now & ~locks)
        module->SetLock(gained, false, false, true);
    if (const int lost = locks & ~now)
        module->SetLock(lost, true, false, true);
    // The warning names the refused product, or shows its ID when the reference does not lead to a
    // CDB_Product.
    const auto* named = dynamic_cast<const CDB_Product*>(product.MP);
    CHMInterface output;
    output.AddMessage(kIdsValveRefused, CHMInterface::ekWarning, module,
                      {named ? named->GetName() : product.ID, AppServices().LoadLocalizedString(kIdsCheckDeviceSize)});
}

bool CSheetHMCalc::RenameModule(int row)
{
    if (!m_bInitialized || row < 1 || row > Rows())
        return false;
    CDS_HydroMod* hm = GetModuleAtRow(row);
    CKelDatastruct* project = Project();
    if (!hm || !project)
        return false;
    const QString name = m_strEditText;
    // An empty text or one starting with an asterisk asks for a composed name, so it skips the
    // search for an existing module of that name.
    const bool automatic = name.isEmpty() || name.startsWith(u'*');
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    if (!automatic && piping && project->FindHydroMod(name, piping, hm, 2)) {
        ApMessageBox(kIdsNameTaken, name);
    } else {
        hm->SetHMName(name);
        // The stored name is tested rather than the typed one. Entering "*" therefore ends in
        // ComposeHMName, while an ordinary name stays as stored.
        if (hm->GetHMName().isEmpty() || hm->GetHMName().startsWith(u'*'))
            hm->ComposeHMName();
    }
    SetTextPatternProperty(TP_BOLD, 0);
    // The row of the module held in m_pHM gets the head background colour along with its new text.
    if (hm == m_pHM)
        SetTextPatternProperty(TP_BACKCOLOR, m_RowPalette.m_crBackHead);
    // The Measurements sheet shows the name as the reference, in column 4.
    const int nameCol = GetLogicalSheet(m_nActiveSheet) == SheetMeasurements ? 4 : int(Dist_Name);
    // The cell is filled from the module, not from the typed text. After a refused duplicate it
    // shows the old name again, and after an asterisk the composed one.
    SetEditedText(nameCol, row, hm->GetHMName());
    return hm == m_pHM;
}
