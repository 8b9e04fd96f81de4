// The operations on the whole hydronic network: the calculation flag across a branch, the
// circuit-calculation mode, flow sums, the computation of every root module and the network
// check that reports into the calculation output.

#include "core/appservices.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "project/hydromodbase.h"
#include "project/keldatastructx.h"
#include "project/waterchar.h"
#include "catalogue/multistring.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project/techparam.h"

#include <map>
#include <vector>

namespace {
// Text ids of the network check. The valve and pipe names among them are labels, which Text()
// loads to fill a placeholder; the others go to AddMessage() as the message itself.
constexpr int kIdsMissingPartner = 11000;
constexpr int kIdsPresettingBelowMin = 11001;
constexpr int kIdsPumpHeadBelowMin = 11002;
constexpr int kIdsNoPrimaryBv = 11003;
constexpr int kIdsNoSecondaryBv = 11004;
constexpr int kIdsPrimaryBv = 11005;
constexpr int kIdsSecondaryBv = 11006;
constexpr int kIdsPipeLinDp = 11007;
constexpr int kIdsPipeVelocity = 11008;
constexpr int kIdsCircuitPipe = 11009;
constexpr int kIdsSecondaryPipe = 11010;
constexpr int kIdsDistSupplyPipe = 11011;
constexpr int kIdsDistReturnPipe = 11012;
constexpr int kIdsDistPipe = 11013;
constexpr int kIdsTempRange = 11014;
constexpr int kIdsDpAbove = 11015;
constexpr int kIdsDpBelow = 11016;
constexpr int kIdsDpSignalAbove = 11017;
constexpr int kIdsDpSignalBelow = 11018;
constexpr int kIdsDpCDpMin = 11019;
constexpr int kIdsDpCRange = 11020;
constexpr int kIdsNoDpC = 11021;
constexpr int kIdsInjectionHeating = 11022;
constexpr int kIdsInjectionCooling = 11023;
constexpr int kIdsNoCv = 11024;
constexpr int kIdsNoPICv = 11025;
constexpr int kIdsCvAuthority = 11026;
constexpr int kIdsFlowTooHigh = 11027;
constexpr int kIdsAnalysisStarted = 11028;
constexpr int kIdsAnalysisFinished = 11029;
constexpr int kIdsFlowTooLow = 11032;
constexpr int kIdsActuatorMismatch = 23735;
constexpr int kIdsActuatorTooWeak = 23736;
constexpr int kIdsFlowUndefined = 23737;
constexpr int kIdsDpLowFlowAbove = 23924;
constexpr int kIdsNoCloseOffChar = 24186;
constexpr int kIdsNoSv = 24706;
constexpr int kIdsNoDpCBCV = 24707;

constexpr int kError = CHMInterface::ekError;
constexpr int kWarning = CHMInterface::ekWarning;
constexpr int kPlain = CHMInterface::ekNone;

QString Text(int id) { return AppServices().LoadLocalizedString(id); }

// A value in the current unit of its quantity, with the unit's significant digits and name.
QString UserText(int quantity, double si)
{
    // The value is converted, but the digits and the name come from the default unit, so both must
    // speak of the same unit. The format 'g' counts significant digits: 12345.6 with three digits
    // prints as 1.23e+04.
    const double user = ConvertSIToUser(quantity, si);
    const UnitDesc& unit = GetUnitDB()->GetDefaultUnit(quantity);
    return QString::number(user, 'g', unit.GetSignificantDigits()) + u' ' + unit.GetName();
}

QString RangeText(int quantity, double min, double max)
{
    return u'[' + UserText(quantity, min) + QStringLiteral(" - ") + UserText(quantity, max) + u']';
}

// One walk answers two questions. With any true it returns true at the first module that has the
// flag, and false if none has it. With any false it returns false at the first module without the
// flag, and true if none lacks it. A result equal to any therefore settles the answer, also when
// it comes from a sub-branch. Flags set, set, unset give true for any = true and false for any =
// false; a branch without modules gives false and true.
bool BranchHasFlag(CTable* pTable, bool any)
{
    for (CHydroModBase* hm : ModuleChildren(pTable)) {
        if (hm->IsHMCalc() == any)
            return any;
        if (hm->IsaModule() && BranchHasFlag(hm, any) == any)
            return any;
    }
    return !any;
}

// Depth-first search that stops at the first hit. A Kv/Cv other than exactly 0 is enough, whatever
// the description type; types 1 and 2 count even with a Kv/Cv of 0.
bool BranchHasPartialValve(CTable* pTable)
{
    for (CHydroModBase* hm : ModuleChildren(pTable)) {
        if (hm->GetKvCv() != 0.0 || hm->GetVDescrType() == 1 || hm->GetVDescrType() == 2)
            return true;
        if (hm->IsaModule() && BranchHasPartialValve(hm))
            return true;
    }
    return false;
}

// Lowers the compute-all flag and releases the output on every way out.
class ComputeAllScope {
public:
    ComputeAllScope(CKelDatastruct& db, CHMInterface& output) : m_DB(db), m_Output(output) {}
    // Runs on early returns too, so a computation that stops halfway leaves neither the flag
    // raised nor the output blocked. ReleaseOutput() is also called when the output was never
    // blocked, so a sink has to accept a release without a block.
    ~ComputeAllScope()
    {
        m_DB.SetComputeAllRunning(false);
        m_Output.ReleaseOutput();
    }
    ComputeAllScope(const ComputeAllScope&) = delete;
    ComputeAllScope& operator=(const ComputeAllScope&) = delete;

private:
    // Both are references, so the output has to be declared before the scope: locals are destroyed
    // in reverse order and the destructor still uses it.
    CKelDatastruct& m_DB;
    CHMInterface& m_Output;
};
} // namespace

CTableHM* CKelDatastruct::GetPipingTable() const
{
    // The cast yields null both for a missing table and for one of another type.
    return dynamic_cast<CTableHM*>(GetTable(QStringLiteral("PIPING_TAB")));
}

int CKelDatastruct::HasHydroModWithFlag(CTable* pTable, bool any) const
{
    // The answer -1, for nothing to ask about, exists only for the default table. A table passed
    // in by the caller gives 0 or 1 even when it is empty.
    if (!pTable) {
        pTable = GetPipingTable();
        if (!pTable || pTable->GetChildren().GetCount() == 0)
            return -1;
    }
    return BranchHasFlag(pTable, any) ? 1 : 0;
}

void CKelDatastruct::SetHMCalcMode(bool mode)
{
    // An unchanged mode returns before Modified(), so setting it again does not mark the project
    // as changed.
    CDS_ProjectParams* params = GetpPrjParams();
    if (!params || params->GetpPrjParams()->GetHMCalcMode() == int(mode))
        return;
    params->GetpPrjParams()->SetHMCalcMode(mode ? 1 : 0);
    // The mode is stored with the project: the switch must survive a save.
    Modified();
}

bool CKelDatastruct::IsHMCalcMode() const
{
    const CDS_ProjectParams* params = GetpPrjParams();
    return params && params->GetpPrjParams()->GetHMCalcMode() != 0;
}

bool CKelDatastruct::IsOldHMCalcProject() const
{
    // Version 8 is old, version 9 is not. Without project parameters the answer is false, so a
    // true result means that a version was read.
    const CDS_ProjectParams* params = GetpPrjParams();
    return params && params->GetpPrjParams()->GetVersion() < 9;
}

void CKelDatastruct::ConvertToHMCalcMode(CTable* pTable, bool lockValves)
{
    if (!pTable)
        pTable = GetPipingTable();
    // A module is converted before its sub-modules, and lockValves goes down the branch unchanged.
    for (CHydroModBase* hm : ModuleChildren(pTable)) {
        hm->ConvertToHMCalc(lockValves);
        if (hm->IsaModule())
            ConvertToHMCalcMode(hm, lockValves);
    }
}

bool CKelDatastruct::HasPartiallyDefinedValve(CTable* pTable) const
{
    if (!pTable)
        pTable = GetPipingTable();
    return pTable && BranchHasPartialValve(pTable);
}

// Works bottom-up: the recursion settles a sub-module's flow before GetQ() reads it, so one pass
// is enough for a whole branch. With fromTop the pass starts at the outermost module, because a
// changed flow alters the sums of the owners above it.
void CKelDatastruct::SumChildFlows(CData* pObject, bool fromTop)
{
    auto* table = dynamic_cast<CTable*>(pObject);
    if (!table)
        return;
    CHydroModBase* hm = AsHydroMod(pObject);
    if (fromTop && !dynamic_cast<CTableHM*>(pObject)) {
        if (!hm)
            return;
        CHydroModBase* top = hm;
        // Climbs until the owner is no hydraulic module; the last one found is the root of the
        // branch.
        while (CHydroModBase* owner = AsHydroMod(top->GetOwnerTable()))
            top = owner;
        SumChildFlows(top, false);
    }
    double sum = 0.0;
    bool hasChildren = false;
    for (CHydroModBase* child : ModuleChildren(table)) {
        hasChildren = true;
        if (child->IsaModule())
            SumChildFlows(child, false);
        // A child of this category is left out of the sum, but its own branch has been summed
        // above, and it still counts for hasChildren.
        if (!child->IsCategPDG())
            sum += child->GetQ();
    }
    // A module without sub-modules (one the instrument sent boxed) keeps its own design flow.
    if (!hm || !hm->IsaModule() || !hasChildren)
        return;
    // A factor of -1 does not count as a reduction, so -1 and 1 both take the sum, while 0.8 keeps
    // the module's own flow. Children with 0.2 and 0.3 thus set 0.5 at factor 1 and change nothing
    // at 0.8. The owner above then adds the kept flow, not the children's sum.
    const double factor = hm->GetDiversityFactor();
    const bool keepsOwnFlow = (factor != -1.0 && factor < 1.0) || hm->IsInjectionCircuit();
    if (!keepsOwnFlow)
        hm->SetQ(sum);
}

bool CKelDatastruct::ComputeAllInstallation()
{
    CHMInterface output;
    const CDS_ProjectParams* params = GetpPrjParams();
    // Without the automatic check the modules are still computed; only the flag stays down and the
    // output is neither cleared nor blocked.
    const bool reports = params && params->IsAutoCheckHM();
    ComputeAllScope scope(*this, output);
    SetComputeAllRunning(reports);
    if (reports) {
        output.ClearData();
        output.BlockOutput();
    }
    if (CTable* piping = GetPipingTable()) {
        const CDataIndex& children = piping->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            CHydroModBase* hm = AsHydroMod(children.At(i));
            // The first root that is no hydraulic module or lacks the calculation flag ends the
            // run with false. Roots before it have already been computed and stay so. A project
            // without a piping table returns true.
            if (!hm || !hm->IsHMCalc())
                return false;
            hm->ComputeAll();
        }
    }
    return true;
}

// Fills the exchange store in steps: identity, plant summary, fluid, then the piping tree. A
// missing plant summary or project reference is skipped, but without a piping table on either side
// or without a fluid the result is false. The identity and the summary may already have been
// written by then.
bool CKelDatastruct::ExportToInstrumentDB(CKelDataStructX* pExchange)
{
    if (!pExchange)
        return false;
    pExchange->SetUniqueID(GetUniqueID());
    // The plant summary describes the project it came from; the project is never renamed here.
    auto* plant = dynamic_cast<CDB_MultiString*>(pExchange->Get(QStringLiteral("PLANT_INFO")).MP);
    const auto* ref = dynamic_cast<const CDB_MultiString*>(Get(QStringLiteral("PROJECT_REF")).MP);
    if (plant && ref) {
        plant->ReplaceString(0, ref->GetString(0));
        plant->ReplaceString(1, ref->GetString(1));
        plant->ReplaceString(2, GetUniqueID());
    }
    const auto* own = dynamic_cast<const CDS_WaterCharacteristic*>(Get(QStringLiteral("PROJ_WC")).MP);
    // The project's own fluid is the fallback when the exchange store has no fluid table or no
    // entry could be obtained there.
    const CWaterChar* wc = own ? own->GetpWC() : nullptr;
    const IDPTR& wcTab = pExchange->Get(QStringLiteral("WC_TAB"));
    if (wcTab.MP) {
        auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(
            pExchange->CreateTableIfMissing(wcTab, QStringLiteral("PARAM_HMXWC"), QStringLiteral("CDS_WaterCharacteristic")).MP);
        if (fluid && own)
            fluid->SetWC(*own->GetpWC());
        // From here on the export works with the exchange store's own fluid object, which has just
        // received the project's values if there were any to copy. This has to come after SetWC().
        if (fluid)
            wc = fluid->GetpWC();
    }
    CTableHM* piping = GetPipingTable();
    auto* target = dynamic_cast<CTable*>(pExchange->Get(QStringLiteral("PIPING_TAB")).MP);
    if (!piping || !target || !wc)
        return false;
    return piping->ExportToHMX(*target, *wc);
}

void CKelDatastruct::CheckAllNetworks()
{
    // The scope is set up before the flag is raised and the output blocked, so its destructor
    // undoes both once the last root is done.
    CHMInterface output;
    ComputeAllScope scope(*this, output);
    SetComputeAllRunning(true);
    output.ClearData();
    output.BlockOutput();
    for (CHydroModBase* hm : ModuleChildren(GetPipingTable())) {
        // A root without the calculation flag is passed over and the check goes on, unlike
        // ComputeAllInstallation(), which stops there.
        if (!hm->IsHMCalc())
            continue;
        output.AddMessage(kIdsAnalysisStarted, kPlain, hm, {hm->GetHMName()});
        CheckNetwork(hm, true);
        output.AddMessage(kIdsAnalysisFinished, kPlain, hm, {hm->GetHMName()});
    }
}

// Checks depth-first: a module, then its sub-modules, then its next sibling. Null stands for the
// whole piping table. A child without the calculation flag is left out together with everything
// below it.
void CKelDatastruct::CheckNetwork(CHydroModBase* pHM, bool includeItself)
{
    CTable* object = pHM ? static_cast<CTable*>(pHM) : GetPipingTable();
    if (!object)
        return;
    // The map sorts by position, so the messages follow the positions and not the storage order:
    // children at 3, 1, 2 are checked as 1, 2, 3. Positions must be unique under one owner, since
    // a second child with the same key would replace the first.
    std::map<int, CHydroModBase*> byPos;
    for (CHydroModBase* child : ModuleChildren(object)) {
        if (child->IsHMCalc())
            byPos[child->GetPos()] = child;
    }
    std::vector<CHydroModBase*> modules;
    if (includeItself && pHM)
        modules.push_back(pHM);
    for (const auto& [pos, hm] : byPos)
        modules.push_back(hm);
    for (CHydroModBase* hm : modules) {
        CheckModule(hm, hm->GetCheckView());
        // The test against pHM prevents endless recursion: pHM may be in the list itself, and its
        // children are there already. The recursive call passes false because the sub-module has
        // just been checked.
        if (hm->IsaModule() && hm != pHM)
            CheckNetwork(hm, false);
    }
}

// Turns each set bit into one message. The table order, not the bit value, decides the sequence:
// flags 0x0C give the message for 0x08 first and then the one for 0x04. Bits above 0x80 have no
// entry and report nothing.
void CKelDatastruct::ReportDeviceFlags(CHydroModBase* pHM, const QString& deviceText, quint16 flags)
{
    static const struct {
        quint16 flag;
        int textId;
        int kind;
    } kFlags[] = {
        {0x01, kIdsTempRange, kError},       {0x08, kIdsDpAbove, kError},       {0x80, kIdsDpLowFlowAbove, kError},
        {0x10, kIdsDpBelow, kWarning},       {0x20, kIdsDpSignalAbove, kError}, {0x40, kIdsDpSignalBelow, kWarning},
        {0x04, kIdsFlowTooHigh, kError},     {0x02, kIdsFlowTooLow, kError},
    };
    // The interface object holds no state; this one writes to the same sink that the caller has
    // blocked.
    CHMInterface output;
    for (const auto& f : kFlags) {
        if (flags & f.flag)
            output.AddMessage(f.textId, f.kind, pHM, {deviceText});
    }
}

// Compares the prepared view of one module with the technical parameters and writes a message for
// each deviation. It changes nothing in the module, and a finding does not end the check, so one
// module can produce several messages.
void CKelDatastruct::CheckModule(CHydroModBase* pHM, const SHMCheckView& v)
{
    CHMInterface out;
    const CDS_TechnicalParameter* tech = GetpTechParams(this);
    // Without technical parameters a limit reads as 0, so a check against a minimum stays silent
    // for values of 0 and above.
    auto techValue = [tech](CDS_TechnicalParameter::Field f) { return tech ? tech->GetValue(f) : 0.0; };

    if (v.schemeCategID == QLatin1String("SCHCATEG_SP"))
        out.AddMessage(kIdsMissingPartner, kWarning, pHM);
    if (v.hasTermUnit && v.termUnitQ <= 0)
        out.AddMessage(kIdsFlowUndefined, kError, pHM);
    if (v.hasPump) {
        // In the pump scheme the partner is the primary balancing valve, in other schemes the
        // secondary one.
        const bool partner = v.schemeCategID == QLatin1String("SCHCATEG_PUMP") ? v.primaryBv.present
                                                                                : v.secondaryBv.present;
        if (!partner)
            out.AddMessage(kIdsMissingPartner, kWarning, pHM);
        // A head of 0 is not compared with the minimum.
        if (v.pumpHead > 0 && v.pumpHead < v.pumpHmin)
            out.AddMessage(kIdsPumpHeadBelowMin, kWarning, pHM,
                           {UserText(PHYS_DIFFPRESS, v.pumpHead) + QStringLiteral(" < ") + UserText(PHYS_DIFFPRESS, v.pumpHmin)});
    }
    if (v.injection && !v.injectionTempsOk) {
        // Project type 1 selects the heating text; other types, and missing parameters, select the
        // cooling text.
        const bool heating = tech && tech->GetInt(CDS_TechnicalParameter::eProjectType) == 1;
        out.AddMessage(heating ? kIdsInjectionHeating : kIdsInjectionCooling, kError, pHM,
                       {UserText(PHYS_TEMP, v.primaryTemp), UserText(PHYS_TEMP, v.secSupplyTemp),
                        UserText(PHYS_TEMP, v.secReturnTemp)});
    }

    // Pipes: the linear pressure drop against its range (an error beyond 4 x the maximum), the
    // velocity only against its maximum.
    if (tech) {
        // Read only when parameters exist: with a maximum of 0 every pipe with a positive pressure
        // drop would be reported.
        const double minDp = techValue(CDS_TechnicalParameter::ePipeMinDp);
        const double maxDp = techValue(CDS_TechnicalParameter::ePipeMaxDp);
        const double minVel = techValue(CDS_TechnicalParameter::ePipeMinVel);
        const double maxVel = techValue(CDS_TechnicalParameter::ePipeMaxVel);
        // The entries refer to the pipes inside the view instead of copying them. A distribution
        // supply pipe is called supply only when there is a return pipe to tell it from.
        const struct {
            const SHMCheckView::Pipe& pipe;
            int labelId;
        } pipes[] = {
            {v.circuitPipe, kIdsCircuitPipe},
            {v.secondaryPipe, kIdsSecondaryPipe},
            {v.distSupplyPipe, v.distReturnPipe.present ? kIdsDistSupplyPipe : kIdsDistPipe},
            {v.distReturnPipe, kIdsDistReturnPipe},
        };
        for (const auto& p : pipes) {
            if (!p.pipe.present)
                continue;
            // Values on the bounds pass. With a range of 100 to 200, drops of 90 and 500 give a
            // warning and 801 gives an error, as it exceeds 4 x 200.
            if (p.pipe.linDp < minDp || p.pipe.linDp > maxDp)
                out.AddMessage(kIdsPipeLinDp, p.pipe.linDp > 4 * maxDp ? kError : kWarning, pHM,
                               {Text(p.labelId), UserText(PHYS_LINDP, p.pipe.linDp), RangeText(PHYS_LINDP, minDp, maxDp)});
            if (p.pipe.velocity > maxVel)
                out.AddMessage(kIdsPipeVelocity, kWarning, pHM,
                               {Text(p.labelId), UserText(PHYS_VELOCITY, p.pipe.velocity),
                                RangeText(PHYS_VELOCITY, minVel, maxVel)});
        }
    }

    // Balancing valves: missing products, then validity flags, then settings, each over the
    // primary, secondary and bypass valve. The bypass valve has neither a missing-product
    // message nor a label.
    const struct {
        const SHMCheckView::BalancingValve& bv;
        int noProductId;
        int labelId;
    } bvs[] = {
        {v.primaryBv, kIdsNoPrimaryBv, kIdsPrimaryBv},
        {v.secondaryBv, kIdsNoSecondaryBv, kIdsSecondaryBv},
        {v.bypassBv, 0, 0},
    };
    for (const auto& b : bvs) {
        // The id 0 keeps the bypass valve silent here.
        if (b.bv.present && !b.bv.hasProduct && b.noProductId)
            out.AddMessage(b.noProductId, kError, pHM);
    }
    for (const auto& b : bvs) {
        if (b.bv.present && b.bv.hasProduct)
            ReportDeviceFlags(pHM, b.bv.text, b.bv.flags);
    }
    for (const auto& b : bvs) {
        // A negative minimum switches the check off, and a setting equal to the minimum passes.
        // For the bypass valve an empty first text is sent, so that the settings stay in the
        // second placeholder.
        if (b.bv.present && b.bv.hasProduct && b.bv.minRecSetting >= 0 && b.bv.setting < b.bv.minRecSetting)
            out.AddMessage(kIdsPresettingBelowMin, kWarning, pHM,
                           {b.labelId ? Text(b.labelId) : QString(),
                            QString::number(b.bv.setting, 'f', b.bv.decimals) + QStringLiteral(" < ")
                                + QString::number(b.bv.minRecSetting, 'f', b.bv.decimals)});
    }

    if (v.dpc.present) {
        if (!v.dpc.hasProduct)
            out.AddMessage(kIdsNoDpC, kError, pHM);
        else
            ReportDeviceFlags(pHM, v.dpc.text, v.dpc.flags);
        // The two checks below also run when no product was found. A value of -1 means there is
        // nothing to compare; the range check needs both bounds.
        const double minDpC = techValue(CDS_TechnicalParameter::eDpCMinDp);
        if (v.dpc.dpMin != -1.0 && v.dpc.dpMin < minDpC)
            out.AddMessage(kIdsDpCDpMin, kWarning, pHM,
                           {UserText(PHYS_DIFFPRESS, v.dpc.dpMin), UserText(PHYS_DIFFPRESS, minDpC)});
        if (v.dpc.dplMin != -1.0 && v.dpc.dplMax != -1.0
            && (v.dpc.dpToStabilize < v.dpc.dplMin || v.dpc.dpToStabilize > v.dpc.dplMax))
            out.AddMessage(kIdsDpCRange, kError, pHM, {UserText(PHYS_DIFFPRESS, v.dpc.dpToStabilize), v.dpc.dplRangeText});
    }

    if (v.cv.present) {
        const auto& cv = v.cv;
        // A valve that should come from the catalogue but has no product gets only the
        // missing-product error, without an authority check. A valve not taken from the catalogue
        // skips the device and actuator checks and goes straight to its authority.
        bool checkAuthority = true;
        if (cv.fromCatalogue && !cv.hasProduct) {
            // The order matters if both marks are set: isPICv is tested first and wins.
            out.AddMessage(cv.isPICv ? kIdsNoPICv : cv.isDpCBCV ? kIdsNoDpCBCV : kIdsNoCv, kError, pHM);
            checkAuthority = false;
        } else if (cv.fromCatalogue) {
            ReportDeviceFlags(pHM, cv.text, cv.flags);
            const CDS_ProjectParams* params = GetpPrjParams();
            const bool actuatorCheck = params && params->GetpPrjParams()->IsActuatorAutomaticallySelected();
            if (actuatorCheck && cv.electricActuator) {
                if (!cv.actuatorMatchesDefaults)
                    out.AddMessage(kIdsActuatorMismatch, kWarning, pHM, {cv.actuatorName});
                // The close-off result is looked at only when the characteristic exists, so at
                // most one of these two messages appears.
                if (!cv.hasCloseOffChar)
                    out.AddMessage(kIdsNoCloseOffChar, kWarning, pHM);
                else if (!cv.closeOffOk)
                    out.AddMessage(kIdsActuatorTooWeak, kWarning, pHM, {cv.actuatorName});
            }
        }
        // On/off valves are exempt from the authority check.
        if (checkAuthority && !cv.onOff) {
            // The branch runs at constant flow: through the Dp controller's module when the
            // controller stabilises the Dp across the valve, else a module's own flag, and
            // always for a terminal circuit.
            const bool constantFlow = v.dpStabilizedOnCv ? v.dpCModuleConstantFlow
                                                         : (pHM->IsaModule() ? pHM->IsConstantFlow() : true);
            const bool threeWayMixing = v.schemeCvType == 1 && v.schemeCvFunction == 2;
            // Constant flow or the scheme test above is enough to select the constant-flow
            // minimum. With a minimum of 0.3 the threshold is 0.297: an authority of 0.298 passes
            // and 0.29 is reported.
            const double minAuth = techValue(constantFlow || threeWayMixing ? CDS_TechnicalParameter::eCvMinAuthCstFlow
                                                                            : CDS_TechnicalParameter::eCvMinAuthor);
            // 1 % below the minimum is tolerated, so a rounded authority is not reported.
            if (cv.authority < 0.99 * minAuth)
                out.AddMessage(kIdsCvAuthority, kWarning, pHM,
                               {QString::number(cv.authority, 'g', 3), QString::number(minAuth, 'g', 3)});
        }
    }

    // Two passes, so that missing products on both sides are listed before the device flags. The
    // message carries no label, so two missing valves give the same text twice.
    for (const auto* sv : {&v.supplySv, &v.returnSv}) {
        if (sv->present && !sv->hasProduct)
            out.AddMessage(kIdsNoSv, kError, pHM);
    }
    for (const auto* sv : {&v.supplySv, &v.returnSv}) {
        if (sv->present && sv->hasProduct)
            ReportDeviceFlags(pHM, sv->text, sv->flags);
    }
}
