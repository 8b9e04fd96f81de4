// What an instrument module computes and answers: its circuit kind and measuring valve, the
// valves' flows and openings, the module's flows, temperature difference and power, the
// measurement accessors by location, and the choice and building of a circuit scheme.

#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/exchangeutil.h"

#include "catalogue/alien.h"
#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/product.h"
#include "core/anchorpt.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "network/hmxpipe.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <algorithm>
#include <cmath>

namespace {

// Accepts null, so the result of a failed cast can be passed in directly.
bool HasMeasPoints(const CDB_KelProduct* p) { return p && p->GetMeasPt() != 0; }
} // namespace

// ---- Valve computations

const CDB_KelProduct* CDS_HydroModX::CBase::GetKelProduct() const
{
    // The cast yields null for an empty link and for an entry of another type, which is how
    // callers tell this kind of product from a GetAlienValve one.
    return dynamic_cast<const CDB_KelProduct*>(GetIDPtr().MP);
}

const CDB_AlienRegValve* CDS_HydroModX::CBase::GetAlienValve() const
{
    return dynamic_cast<const CDB_AlienRegValve*>(GetIDPtr().MP);
}

// The product is asked first. If it is there but has no characteristic, the result is null and the
// other type is not tried.
const CDB_ValveCharacteristic* CDS_HydroModX::CBase::GetCharacteristic() const
{
    if (const CDB_KelProduct* p = GetKelProduct())
        return p->GetValveCharacteristic();
    if (const CDB_AlienRegValve* a = GetAlienValve())
        return a->GetValveCharacteristic();
    return nullptr;
}

QString CDS_HydroModX::CBase::GetProductName() const
{
    if (const CDB_KelProduct* p = GetKelProduct())
        return p->GetName();
    if (const CDB_AlienRegValve* a = GetAlienValve())
        return a->GetName();
    return QString();
}

bool CDS_HydroModX::CBase::IsKvSignalValve() const
{
    const CDB_KelProduct* p = GetKelProduct();
    return p && p->IsKvSignal();
}

// Takes the fluid at the valve's own location from the owning module. On false wc is left as it
// was, so callers must stop there.
bool CDS_HydroModX::CBase::Fluid(CWaterChar& wc) const
{
    if (!m_pOwner)
        return false;
    std::optional<CWaterChar> f = m_pOwner->GetWaterCharAt(GetLoc());
    if (!f)
        return false;
    wc.Copy(*f);
    return true;
}

// Clamps the field itself and returns it: with a maximum setting of 4, a stored 9.9 becomes 4.
// Without a characteristic there is no limit to apply, so 0 is returned and the field is kept. The
// inner max keeps the upper bound from falling below the lower one, which std::clamp does not
// allow.
double CDS_HydroModX::CBase::Limited(double& stored) const
{
    const CDB_ValveCharacteristic* ch = GetCharacteristic();
    if (!ch)
        return 0.0;
    // Stored back without marking: a file may hold an opening the valve cannot have.
    stored = std::clamp(stored, 0.0, std::max(0.0, ch->GetMaxSetting()));
    return stored;
}

double CDS_HydroModX::CBase::GetDesignOpening() const { return Limited(m_dDesignOpening); }
double CDS_HydroModX::CBase::GetCurOpening() const { return Limited(m_dCurOpening); }

// Tries three sources in order: the product's fixed Kv signal, the fixed value of a GetAlienValve
// entry, then the characteristic at the given opening. Only the last depends on opening. Missing
// data yields 0, and pOut is not written when the Dp, the fluid or the valve is missing.
double CDS_HydroModX::CBase::GetFlow(double opening, double dp, bool* pOut) const
{
    if (dp <= 0)
        return 0.0;
    CWaterChar wc;
    if (!Fluid(wc))
        return 0.0;
    const CDB_KelProduct* product = GetKelProduct();
    const CDB_AlienRegValve* alien = GetAlienValve();
    if (!product && !alien)
        return 0.0;
    if (pOut)
        *pOut = false;
    if (product && product->IsKvSignal()) {
        const double kv = product->GetKvSignal();
        // Here -1 stands for no Kv, and must not reach the flow formula.
        return kv == -1 ? 0.0 : CalcQFromKvDp(kv, dp, wc.GetDens());
    }
    if (alien && alien->m_dValue > 0)
        return CalcQFromKvDp(alien->m_dValue, dp, wc.GetDens());
    const CDB_ValveCharacteristic* ch = GetCharacteristic();
    double q = 0.0;
    // A negative opening is refused, so the -1 with which GetOpening reports failure turns into
    // zero flow.
    if (!ch || opening < 0 || !ch->GetFlow(&q, dp, opening, wc.GetDens(), wc.GetKinVisc(), 0))
        return 0.0;
    if (pOut) {
        // Compares the characteristic's flow, which takes the viscosity into account, with the
        // plain Kv formula, which is given only the density. With q2 = 100, a q of 99.4 is 0.6 %
        // off and sets pOut, while 99.6 is 0.4 % off and does not.
        const double q2 = CalcQFromKvDp(ch->GetKv(opening, 0), dp, wc.GetDens());
        *pOut = q2 != 0 && std::abs((q2 - q) * 100 / q2) > 0.5;
    }
    return q;
}

double CDS_HydroModX::CBV::GetFlow(double opening, double dp, bool* pOut) const
{
    if (dp <= 0)
        return 0.0;
    // In foreign mode the typed-in m_dKv is used only if valve 1 has no GetAlienValve entry;
    // otherwise the base method works from that entry. On the m_dKv path the opening plays no part
    // and pOut is not written.
    const bool noForeign = !m_pOwner || !m_pOwner->GetValve(1) || !m_pOwner->GetValve(1)->GetAlienValve();
    if (m_Mode == eKv || (m_Mode == eForeign && noForeign)) {
        CWaterChar wc;
        return Fluid(wc) ? CalcQFromKvDp(m_dKv, dp, wc.GetDens()) : 0.0;
    }
    return CBase::GetFlow(opening, dp, pOut);
}

// Reading the opening through GetCurOpening also limits the stored value. A measured Dp of 0 gives
// zero flow.
double CDS_HydroModX::CBase::GetMeasQ(bool* pOut) const { return GetFlow(GetCurOpening(), m_dMeasDpV, pOut); }

// In percent: a measured 80 against a design flow of 100 gives 80. Without a design flow the
// result is 0 instead of a division by zero.
double CDS_HydroModX::CBase::GetQRatio() const { return m_dDesignQ > 0 ? GetMeasQ() / m_dDesignQ * 100 : 0.0; }

double CDS_HydroModX::CBase::GetDpFullyOpen(double q) const
{
    const CDB_ValveCharacteristic* ch = GetCharacteristic();
    CWaterChar wc;
    if (q <= 0 || !ch || !Fluid(wc))
        return 0.0;
    const double dp = ch->GetDpFullyOpen(q, wc.GetDens(), wc.GetKinVisc(), 0);
    // The characteristic reports failure as -1; callers of this method see 0 instead.
    return dp == -1 ? 0.0 : dp;
}

// Inverse of GetFlow on the characteristic, with two failure values: 0 when flow, Dp or
// characteristic is missing, and -1 when the fluid is unknown or no setting solves the equation.
double CDS_HydroModX::CBase::GetOpening(double q, double dp) const
{
    const CDB_ValveCharacteristic* ch = GetCharacteristic();
    if (q <= 0 || dp <= 0 || !ch)
        return 0.0;
    CWaterChar wc;
    if (!Fluid(wc))
        return -1.0;
    // Solved on the characteristic in the location's fluid, so that it inverts GetFlow also
    // where the characteristic depends on the viscosity; not rounded to the setting steps.
    double setting = 0.0;
    if (!CalcValveSetting(q, dp, &setting, wc.GetDens(), wc.GetKinVisc(), ch, 0))
        return -1.0;
    return setting;
}

// Pressure drop of the valve at the module's design flow and the design opening. With raise set, a
// result at or near the minimum allowed drop is replaced by that minimum.
double CDS_HydroModX::CBase::GetDesignDp(bool raise) const
{
    const CDB_ValveCharacteristic* ch = GetCharacteristic();
    CWaterChar wc;
    if (!ch || !Fluid(wc) || !m_pOwner)
        return 0.0;
    double dp = 0.0;
    const double opening = GetDesignOpening();
    if (!ch->GetDp(m_pOwner->ComputeFlowConst(1), &dp, opening, wc.GetDens(), wc.GetKinVisc(), 0))
        return 0.0;
    if (!raise)
        return dp;
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(m_pOwner->GetDB());
    const double techMin = tech ? tech->GetValue(CDS_TechnicalParameter::eValvMinDp) : 0.0;
    // The stricter of the project-wide minimum and the module's own applies; without technical
    // parameters only the module's own counts.
    const double dpMin = std::max(techMin, m_pOwner->m_dValvMinDp);
    // The 10 % margin treats nearly minimal drops as minimal: with dpMin = 3, a dp of 3.2 gives 3,
    // since the limit is 3.3. The exact comparison with the maximum setting can hold because
    // GetDesignOpening clamps to that same value.
    if (dp <= 1.1 * dpMin || (dp > dpMin && opening == ch->GetMaxSetting()))
        return dpMin;
    return dp;
}

// ---- Measurement accessors

qint32 CDS_HydroModX::GetMeasDate(int location) const
{
    // The readers in this group answer with a default when the location has no record. Their
    // setters then do nothing, and otherwise mark the module only if the value really changed.
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_MeasDate : 0;
}

void CDS_HydroModX::SetMeasDate(int location, qint32 date)
{
    CMeasData* m = GetMeasData(location);
    if (!m)
        return;
    if (StoreChanged(m->m_MeasDate, date))
        Mark();
    // The date is kept twice, in the record and on the measuring valve, and both must move
    // together. Without a record the valve is not reached either.
    if (CBase* v = GetMeasuringValve(location); v && StoreChanged(v->m_iMeasDateV, date))
        Mark();
}

qint32 CDS_HydroModX::GetBalDate(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_BalDate : 0;
}

void CDS_HydroModX::SetBalDate(int location, qint32 date)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_BalDate, date))
        Mark();
}

qint32 CDS_HydroModX::GetQMFlags(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_QMFlags : 0;
}

void CDS_HydroModX::SetQMFlags(int location, qint32 flags)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_QMFlags, flags))
        Mark();
}

bool CDS_HydroModX::HasQMFlags(int location, qint32 mask) const
{
    const CMeasData* m = GetMeasData(location);
    return m && (m->m_QMFlags & mask) == mask;
}

quint8 CDS_HydroModX::GetMeasFlag(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_bFlag : 0;
}

void CDS_HydroModX::SetMeasFlag(int location, quint8 flag)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_bFlag, flag))
        Mark();
}

double CDS_HydroModX::GetMeasTemperature(int location, int index) const
{
    const CMeasData* m = GetMeasData(location);
    // A missing record and an index outside the sensor range both read as kNoTemp, so the array is
    // never accessed out of bounds.
    return m && IsTempIndex(index) ? m->m_dT[index] : kNoTemp;
}

void CDS_HydroModX::SetMeasTemperature(int location, int index, double t)
{
    CMeasData* m = GetMeasData(location);
    if (m && IsTempIndex(index) && StoreChanged(m->m_dT[index], t))
        Mark();
}

// Returns the sensor chosen for role 0 or 1. The value 4, one past the last valid index, means
// none, and also covers invalid indexes that were stored.
int CDS_HydroModX::GetTempIndex(int location, int role) const
{
    const CMeasData* m = GetMeasData(location);
    if (!m || (role != 0 && role != 1))
        return 4;
    const int i = m->m_UsedDTSensor[role];
    return IsTempIndex(i) ? i : 4;
}

bool CDS_HydroModX::SetTempIndex(int location, int role, int index)
{
    CMeasData* m = GetMeasData(location);
    if (!m || (role != 0 && role != 1) || !IsTempIndex(index))
        return false;
    if (StoreChanged(m->m_UsedDTSensor[role], qint32(index)))
        Mark();
    return true;
}

int CDS_HydroModX::GetRefTempIndex(int location) const
{
    const CMeasData* m = GetMeasData(location);
    if (!m)
        return -1;
    // No sensor is -1 here, unlike the 4 of GetTempIndex, so the two results cannot be tested
    // alike.
    return IsTempIndex(m->m_iRefTemp) ? m->m_iRefTemp : -1;
}

bool CDS_HydroModX::SetRefTempIndex(int location, int index)
{
    CMeasData* m = GetMeasData(location);
    if (!m || !IsTempIndex(index))
        return false;
    if (StoreChanged(m->m_iRefTemp, qint32(index)))
        Mark();
    return true;
}

double CDS_HydroModX::GetMeasDp(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_dMeasDp : 0.0;
}

void CDS_HydroModX::SetMeasDp(int location, double dp)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_dMeasDp, dp))
        Mark();
}

double CDS_HydroModX::GetMeasDpl(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_dMeasDpl : 0.0;
}

void CDS_HydroModX::SetMeasDpl(int location, double dp)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_dMeasDpl, dp))
        Mark();
}

double CDS_HydroModX::GetBalMeasDp2(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_dBalMeasDp2 : 0.0;
}

// SetBalState accepts states other than 0 and 3 only while this value is above zero, so it has to
// be stored before the state.
void CDS_HydroModX::SetBalMeasDp2(int location, double dp)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_dBalMeasDp2, dp))
        Mark();
}

double CDS_HydroModX::GetBalDistribDp(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_dBalDistribDp : 0.0;
}

void CDS_HydroModX::SetBalDistribDp(int location, double dp)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_dBalDistribDp, dp))
        Mark();
}

double CDS_HydroModX::GetBalCircuitDp(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_dBalCircuitDp : 0.0;
}

void CDS_HydroModX::SetBalCircuitDp(int location, double dp)
{
    if (CMeasData* m = GetMeasData(location); m && StoreChanged(m->m_dBalCircuitDp, dp))
        Mark();
}

// A missing record gives 4, which is non-zero. Use IsBalMeasured to ask whether a state is set, as
// it answers false in that case.
int CDS_HydroModX::GetBalState(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? m->m_iBalState : 4;
}

bool CDS_HydroModX::IsBalMeasured(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m && m->m_iBalState != 0;
}

int CDS_HydroModX::GetBalancingMethod() const
{
    // An injection module keeps its method in the record of location 2; all others use location 1.
    // The setter below must pick the same record.
    const CMeasData* m = GetMeasData(m_bModule && IsInjection() ? 2 : 1);
    return m ? m->m_eBalanced : 6;
}

// Unlike SetBalancingMethod, this leaves the balancing states and dates of the module and its
// children alone.
void CDS_HydroModX::SetBalancingMethodOnly(int method)
{
    CMeasData* m = GetMeasData(m_bModule && IsInjection() ? 2 : 1);
    if (m && StoreChanged(m->m_eBalanced, qint32(method)))
        Mark();
}

// The same three methods make UpdateBalancingStatus pass over a child, so both lists have to be
// changed together. The 6 returned for a missing record counts as not balanced.
bool CDS_HydroModX::IsBalanced() const
{
    const int method = GetBalancingMethod();
    return method == 1 || method == 2 || method == 5;
}

bool CDS_HydroModX::HasMeasDate() const { return GetMeasDate(1) != 0 || GetMeasDate(2) != 0; }

// ---- Kind and measuring valve

int CDS_HydroModX::GetCircuitKind() const
{
    // The kind is worked out on each call from the scheme's codes and the valves present, so it
    // changes as soon as either does. Without a scheme it is 0, even if a valve exists.
    const CDB_CircuitScheme* s = GetScheme();
    if (!s)
        return 0;
    const CBV* bv = GetValve(1);
    // A valve in Kv mode makes the kind 1 before the scheme's codes are read.
    if (bv && bv->m_Mode == CBV::eKv)
        return 1;
    const int a = s->m_iCodeA[0], b = s->m_iCodeA[1], d = s->m_iCodeA[3];
    if (a == 1) {
        if (!bv && m_pCv && d == 3)
            return 2;
        // Valve 1 counts only once a product identifier is set; until then the kind stays 0 and
        // GetMeasuringValve finds nothing.
        if (bv)
            return bv->m_ProductIDPtr.ID.isEmpty() ? 0 : 1;
        return 0;
    }
    if (a == 2) {
        // The second code is tested before the fourth: codes with a = 2, b = 2 and d = 3 give 4,
        // not 5.
        if (b == 2)
            return 4;
        if (b == 3)
            return 6;
        if (d == 3 || d == 2)
            return 5;
        return 3;
    }
    return 0;
}

const CDS_HydroModX::CBase* CDS_HydroModX::GetMeasuringValve(int location) const
{
    // Without a valid kind no location has a measuring valve, not even 2 or 3, where the valve
    // itself may exist.
    const int kind = GetCircuitKind();
    if (kind < 1 || kind > 6)
        return nullptr;
    if (location == 2 || location == 3)
        return GetValve(location);
    if (location != 1)
        return nullptr;
    switch (kind) {
    case 1:
    case 3:
        return GetValve(1);
    case 4: {
        // For kind 4 the control valve is used if it is of the PI type and has measuring points;
        // otherwise valve 1 takes over.
        const auto* p = m_pCv ? dynamic_cast<const CDB_PIControlValve*>(m_pCv->GetIDPtr().MP) : nullptr;
        return HasMeasPoints(p) ? static_cast<const CBase*>(m_pCv.get()) : GetValve(1);
    }
    default: {
        // The remaining kinds 2, 5 and 6 have no such fallback: a control valve without measuring
        // points leaves location 1 with no measuring valve.
        const auto* p = m_pCv ? dynamic_cast<const CDB_ControlValve*>(m_pCv->GetIDPtr().MP) : nullptr;
        return HasMeasPoints(p) ? m_pCv.get() : nullptr;
    }
    }
}

CDS_HydroModX::CBase* CDS_HydroModX::GetMeasuringValve(int location)
{
    // Reuses the const version so that the choice is made in one place. Casting the const away is
    // allowed because this object is not const here.
    return const_cast<CBase*>(static_cast<const CDS_HydroModX*>(this)->GetMeasuringValve(location));
}

double CDS_HydroModX::GetCurOpening(int location) const
{
    const CBase* v = GetMeasuringValve(location);
    return v ? v->GetCurOpening() : 0.0;
}

const CDB_KelProduct* CDS_HydroModX::GetValveProduct(int location) const
{
    const CBase* v = GetMeasuringValve(location);
    return v ? v->GetKelProduct() : nullptr;
}

const CDB_AlienRegValve* CDS_HydroModX::GetForeignValve(int location) const
{
    const CBase* v = GetMeasuringValve(location);
    return v ? v->GetAlienValve() : nullptr;
}

const CDB_Thing* CDS_HydroModX::GetAnyValveProduct(int location) const
{
    // The product goes first and the GetForeignValve entry is the fallback; the result is null if
    // the measuring valve has neither.
    if (const CDB_KelProduct* p = GetValveProduct(location))
        return p;
    return GetForeignValve(location);
}

double CDS_HydroModX::GetMeasQ(bool* pOut, int location) const
{
    const CBase* v = GetMeasuringValve(location);
    return v ? v->GetMeasQ(pOut) : 0.0;
}

// ---- Flows

double CDS_HydroModX::ScaleInjectionFlow(double q, double ts) const
{
    // Converts a flow by keeping flow times temperature difference constant. With m_dTsSec = 40,
    // m_dTrSec = 30, ts = 70 and q = 1000, the result is 10 * 1000 / 40 = 250. Equal temperatures
    // would divide by zero, so q is returned unchanged.
    if (!IsInjection() || ts == m_dTrSec)
        return q;
    const double scaled = (m_dTsSec - m_dTrSec) * q / (ts - m_dTrSec);
    // A supply temperature on the wrong side of m_dTrSec gives a negative flow, which is cut to 0.
    return scaled < 0 ? 0.0 : scaled;
}

// Adds up design flows from the leaves upwards. Mode 1 converts the flow of an injection circuit
// to the supply side; other modes return it unconverted.
void CDS_HydroModX::ComputeFlowWalk(int mode, double& result, std::unordered_set<const CDS_HydroModX*>& seen) const
{
    result = 0.0;
    // A module met a second time contributes 0, which ends cycles and prevents counting it twice.
    if (!seen.insert(this).second)
        return;
    if (m_bModule) {
        if (m_ucExportFlags & eChildrenNotExported) {
            // When the children were not exported, their sum would be incomplete, so the module's
            // stored flow is taken.
            result = m_dDesignQ;
            return;
        }
        double sum = 0.0;
        const CDataIndex& index = GetChildren();
        for (int i = 0; i < index.GetCount(); ++i) {
            auto* child = dynamic_cast<const CDS_HydroModX*>(index.At(i));
            if (!child)
                continue;
            double q = 0.0;
            // Children are asked in mode 1 whatever the caller's mode, so the sum is made of
            // converted flows; mode affects only the conversion of this module's own result.
            child->ComputeFlowWalk(1, q, seen);
            sum += q;
        }
        result = IsInjection() && mode == 1 ? ScaleInjectionFlow(sum, GetSupplyTemperature()) : sum;
        return;
    }
    if (IsInjection()) {
        // An injection circuit starts from the design flow of the valve at location 2, or from
        // m_dQSec if there is none.
        const CBase* v = GetMeasuringValve(2);
        const double q = v ? v->GetDesignQ() : m_dQSec;
        result = mode == 1 ? ScaleInjectionFlow(q, GetSupplyTemperature()) : q;
        return;
    }
    // The measuring valve has precedence over the control valve. With neither, the result keeps
    // the 0 set at the top.
    if (const CBase* v = GetMeasuringValve(1))
        result = v->GetDesignQ();
    else if (m_pCv)
        result = m_pCv->GetDesignQ();
}

double CDS_HydroModX::ComputeFlowConst(int mode) const
{
    std::unordered_set<const CDS_HydroModX*> seen;
    double q = 0.0;
    ComputeFlowWalk(mode, q, seen);
    return q;
}

double CDS_HydroModX::ComputeFlow(int mode) { return ComputeFlowConst(mode); }

// For injection, q is the flow before conversion: it goes to m_dQSec and valve 2 as given, and
// only then is it scaled for everything else. With the temperatures 40, 30 and 70, a q of 1000
// leaves 1000 there and 250 on valve 1, the control valve and the rest.
void CDS_HydroModX::SetFlow(double q)
{
    if (IsInjection()) {
        m_dQSec = q;
        if (CBV* v = GetValve(2))
            v->SetDesignQ(q);
        q = ScaleInjectionFlow(q, GetSupplyTemperature());
    }
    m_dDesignQ = q;
    if (CBV* v = GetValve(1))
        v->SetDesignQ(q);
    if (m_pCv)
        m_pCv->SetDesignQ(q);
    if (m_pDpC)
        m_pDpC->SetDesignQ(q);
    for (auto& sv : m_pShutoffValve) {
        if (sv)
            sv->SetDesignQ(q);
    }
    if (m_pPipe[1])
        m_pPipe[1]->SetQ(q);
}

double CDS_HydroModX::GetMeasDT(int location) const
{
    const CMeasData* m = GetMeasData(location);
    if (!m)
        return -1.0;
    const int s0 = m->m_UsedDTSensor[0], s1 = m->m_UsedDTSensor[1];
    // Indexes come from the file as they were: anything outside 0..3 is no sensor.
    if (!IsTempIndex(s0) || !IsTempIndex(s1))
        return -1.0;
    if (m->m_dT[s0] <= kNoTemp || m->m_dT[s1] <= kNoTemp)
        return -1.0;
    // The absolute value makes the order of the two sensors irrelevant and keeps -1 free to mean
    // no result.
    return std::abs(m->m_dT[s0] - m->m_dT[s1]);
}

double CDS_HydroModX::GetMeasPower(int location) const
{
    const double dt = GetMeasDT(location);
    const double q = GetMeasQ(nullptr, location);
    std::optional<CWaterChar> wc = GetWaterCharAt(location);
    // The -1 of GetMeasDT ends here as a power of 0, so callers cannot tell missing sensors from a
    // zero temperature difference.
    if (dt < 0 || q < 0 || !wc)
        return 0.0;
    return CalcPower(q, dt, wc->GetDens(), wc->GetSpecifHeat());
}

CDS_HydroModX* CDS_HydroModX::GetLastChild()
{
    CDS_HydroModX* last = nullptr;
    const CDataIndex& index = GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        auto* c = dynamic_cast<CDS_HydroModX*>(index.At(i));
        // With >= the later entry wins among equal positions, which agrees with the order in which
        // FindLastUnbalancedChild goes through them.
        if (c && (!last || c->m_Pos >= last->m_Pos))
            last = c;
    }
    return last;
}

// Adds to the map without clearing it, and returns how many entries this call added, not the size
// of the map.
int CDS_HydroModX::MapChildrenByPos(std::multimap<int, CDS_HydroModX*>& map)
{
    int n = 0;
    const CDataIndex& index = GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        if (auto* c = dynamic_cast<CDS_HydroModX*>(index.At(i))) {
            map.emplace(c->m_Pos, c);
            ++n;
        }
    }
    return n;
}

// ---- Schemes

namespace {
// The strings are category identifiers that SetSchemeForKind compares with the catalogue. Only
// kind 3 depends on p1.
const char* CategoryForKind(int kind, int p1)
{
    switch (kind) {
    case 1:
        return "SCHCATEG_DC";
    case 2:
    case 4:
    case 5:
    case 6:
        return "SCHCATEG_2WD";
    case 3:
        return p1 == 0 ? "SCHCATEG_DC" : p1 == 1 ? "SCHCATEG_2WD" : "SCHCATEG_SP";
    default:
        return "SCHCATEG_SP";
    }
}

// Checks a scheme's codes against the wanted kind. p1 and p2 count only for kinds 3 and 5: kind 3
// with p1 = 1 and p2 = 0 needs a = 2, b = 1, g1 = 1 and g2 = 0, and kind 5 needs d = 3 as well. An
// unlisted first code matches everything.
bool SchemeMatches(const CDB_CircuitScheme& s, int kind, int p1, int p2)
{
    const int a = s.m_iCodeA[0], b = s.m_iCodeA[1], d = s.m_iCodeA[3];
    const int g1 = s.m_iCodeB[0], g2 = s.m_iCodeB[1];
    switch (a) {
    case 1:
        return (kind == 2 && d == 3) || kind == 1;
    case 0:
        return kind == 0;
    case 2:
        return (kind == 4 && b == 2 && d == 3) || (kind == 6 && b == 3 && d == 3) ||
               ((kind == 3 || (kind == 5 && d == 3)) && b == 1 && g2 == p2 && g1 == p1);
    default:
        return true;
    }
}
} // namespace

bool CDS_HydroModX::SetSchemeForKind(const CDB_CircSchemeCateg* pCateg, int kind, int p1, int p2, bool withSecondary,
                                     bool withShutoff, bool reset)
{
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* schemes = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
    if (!schemes)
        return false;
    // A given category replaces the one derived from kind and p1, but the scheme's codes are still
    // compared with them.
    const QString categID = pCateg ? pCateg->GetID() : QString::fromLatin1(CategoryForKind(kind, p1));
    const CDB_CircuitScheme* last = nullptr;
    const CDataIndex& index = schemes->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        auto* s = dynamic_cast<const CDB_CircuitScheme*>(index.At(i));
        const CDB_CircSchemeCateg* c = s ? s->GetSchemeCateg() : nullptr;
        if (!c || c->GetID() != categID)
            continue;
        // Remembered as the fallback if no scheme of the category matches.
        last = s;
        if (SchemeMatches(*s, kind, p1, p2)) {
            m_SchemeIDPtr.SetID(s->GetID());
            return CreateComponents(s, withSecondary, withShutoff, reset);
        }
    }
    // With no scheme in the category nothing has been changed yet, so the module keeps its present
    // scheme.
    if (!last)
        return false;
    // The fallback takes the category's last scheme and removes valve 1 again. It returns true as
    // well, so true does not prove that the codes matched.
    m_SchemeIDPtr.SetID(last->GetID());
    CreateComponents(last, withSecondary, withShutoff, reset);
    RemoveValve(1);
    return true;
}

bool CDS_HydroModX::CreateComponents(const CDB_CircuitScheme* pScheme, bool withSecondary, bool withShutoff, bool reset)
{
    if (!pScheme)
        return false;
    // Must run before the creation below, or it would remove the new components. Without reset no
    // valve is removed, and those the scheme has no anchor for stay.
    if (reset) {
        RemoveDpC();
        for (int loc = 1; loc <= 3; ++loc)
            RemoveValve(loc);
        RemoveCv();
        RemoveShutoffValve(0);
        RemoveShutoffValve(1);
    }
    // A required anchor always gets its component; an optional one only on request. Passing false
    // therefore means: create it only if the scheme demands it.
    auto needed = [&](int function, bool asked) {
        return pScheme->IsAnchorPtExist(function) && (!pScheme->IsAnchorPtOptional(function) || asked);
    };
    if (needed(CAnchorPt::BV_P, false))
        GetOrCreateValve(1, CBV::eCatalogue);
    if (needed(CAnchorPt::BV_Byp, false))
        GetOrCreateValve(3, CBV::eCatalogue);
    if (needed(CAnchorPt::BV_S, withSecondary)) {
        GetOrCreateValve(2, CBV::eCatalogue);
        GetOrCreateMeasData(2);
    }
    if (needed(CAnchorPt::CV_P, false) || needed(CAnchorPt::PICV, false) || needed(CAnchorPt::DPCBCV, false))
        GetOrCreateCv(pScheme->m_iCodeB[3]);
    if (needed(CAnchorPt::DpC, false))
        GetOrCreateDpC(pScheme->m_iCodeB[0])->m_iDpCParam2 = pScheme->m_iCodeB[1];
    const int side = pScheme->m_iCodeB[4];
    // The side is used to pick one of two shutoff valves, so any other code creates none.
    if (needed(CAnchorPt::SV, withShutoff) && (side == 0 || side == 1))
        GetOrCreateShutoffValve(side);
    const CDB_CircSchemeCateg* c = pScheme->GetSchemeCateg();
    // Runs after the creation above because it can drop the record made there: the record of
    // location 2 remains only if the category's flag is set and the secondary side was asked for.
    if (!(c && c->m_bFlag) || !withSecondary)
        m_mapMeasData.erase(2);
    Mark();
    return true;
}

void CDS_HydroModX::SetKvMode(double kv)
{
    // The scheme is set first, with reset, because valve 1 comes from it. Earlier valves are
    // discarded, and if no valve 1 results, kv is not stored.
    SetSchemeForKind(nullptr, 1, 0, 0, false, false, true);
    if (CBV* v = GetValve(1)) {
        v->SetMode(CBV::eKv);
        if (v->m_dKv != kv) {
            v->m_dKv = kv;
            Mark();
        }
    }
}

void CDS_HydroModX::SetForeignValveMode()
{
    SetSchemeForKind(nullptr, 1, 0, 0, false, false, true);
    if (CBV* v = GetValve(1))
        v->SetMode(CBV::eForeign);
}

// Clears the measured values but not the dates, for which ClearMeasDates exists.
void CDS_HydroModX::ResetMeasurement(bool withReference, int location)
{
    CMeasData* m = GetMeasData(location);
    if (!m)
        return;
    bool changed = StoreChanged(m->m_dMeasDp, 0.0);
    if (CBase* v = GetMeasuringValve(location))
        changed |= StoreChanged(v->m_dMeasDpV, 0.0);
    // Index 3 is cleared only with withReference; the first three sensors are cleared in either
    // case.
    for (int i = 0; i < (withReference ? 4 : 3); ++i)
        changed |= StoreChanged(m->m_dT[i], kNoTemp);
    // With -1 as sensor choice GetMeasDT reports no result until sensors are picked again.
    changed |= StoreChanged(m->m_UsedDTSensor[0], qint32(-1));
    changed |= StoreChanged(m->m_UsedDTSensor[1], qint32(-1));
    if (changed)
        Mark();
}

namespace {
bool ClearDatesWalk(CDS_HydroModX* m, bool withChildren, std::vector<const CDS_HydroModX*>& seen)
{
    // A module met twice makes the whole walk stop with false. Dates cleared up to that point stay
    // cleared.
    if (std::find(seen.begin(), seen.end(), m) != seen.end())
        return false;
    seen.push_back(m);
    for (int loc : {1, 2}) {
        // SetMeasDate handles the record and the valve together. The branch below is for a valve
        // without a record, which SetMeasDate would ignore.
        if (m->GetMeasData(loc))
            m->SetMeasDate(loc, 0);
        else if (CDS_HydroModX::CBase* v = m->GetMeasuringValve(loc); v && v->m_iMeasDateV != 0) {
            v->m_iMeasDateV = 0;
            m->MarkModified();
        }
    }
    if (!withChildren)
        return true;
    const CDataIndex& index = m->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        auto* c = dynamic_cast<CDS_HydroModX*>(index.At(i));
        if (c && !ClearDatesWalk(c, true, seen))
            return false;
    }
    return true;
}
} // namespace

bool CDS_HydroModX::ClearMeasDates(bool withChildren)
{
    std::vector<const CDS_HydroModX*> seen;
    return ClearDatesWalk(this, withChildren, seen);
}

// ---- The quick-measurement sheet's reader

qint64 CDS_HydroModX::GetMeasDateTime() const
{
    const qint32 d = GetMeasDate(1);
    // The stored 0 for not measured becomes -1 for the sheet, as does any negative date.
    return d > 0 ? qint64(d) : -1;
}

int CDS_HydroModX::GetRefTempIndex() const { return GetRefTempIndex(1); }

int CDS_HydroModX::GetValveKind() const
{
    // Valve 1 goes before the control valve. GetProductName, GetKv and GetKvSignal repeat this
    // choice and must keep to it, because they combine their valve with the kind found here.
    const CBase* v = GetValve(1) ? static_cast<const CBase*>(GetValve(1)) : m_pCv.get();
    if (!v)
        return ValveNone;
    if (auto* bv = dynamic_cast<const CBV*>(v)) {
        if (bv->m_Mode == CBV::eKv)
            return ValveKv;
        if (bv->m_Mode == CBV::eForeign)
            return ValveOtherMaker;
    }
    return ValveProduct;
}

QString CDS_HydroModX::GetProductName() const
{
    const CBase* v = GetValve(1) ? static_cast<const CBase*>(GetValve(1)) : m_pCv.get();
    // A valve known only by its Kv has no product, so its name is left empty.
    return v && GetValveKind() != ValveKv ? v->GetProductName() : QString();
}

bool CDS_HydroModX::IsBvRecord() const
{
    const int kind = GetValveKind();
    return kind == ValveKv || kind == ValveOtherMaker;
}

double CDS_HydroModX::GetKv() const
{
    const CBase* v = GetValve(1) ? static_cast<const CBase*>(GetValve(1)) : m_pCv.get();
    if (!v)
        return 0.0;
    if (IsBvRecord())
        return static_cast<const CBV*>(v)->m_dKv;
    const CDB_ValveCharacteristic* ch = v->GetCharacteristic();
    // The Kv at the current opening; -1 says that a valve exists but has no characteristic, while
    // 0 above means no valve.
    return ch ? ch->GetKv(v->GetCurOpening(), 0) : -1.0;
}

double CDS_HydroModX::GetKvSignal() const
{
    const CBase* v = GetValve(1) ? static_cast<const CBase*>(GetValve(1)) : m_pCv.get();
    const CDB_KelProduct* p = v ? v->GetKelProduct() : nullptr;
    if (p && p->IsKvSignal())
        return p->GetKvSignal();
    // Without a Kv signal, a valve of another maker reads as 0 and everything else, including no
    // valve, as -1.
    return GetValveKind() == ValveOtherMaker ? 0.0 : -1.0;
}

double CDS_HydroModX::GetFlowRatio() const
{
    const CBase* v = GetMeasuringValve(1);
    return v ? v->GetQRatio() : 0.0;
}

CDS_HydroModX* FindQuickMeasByID(const CTable& table, const CDS_HydroModX& qm, int count)
{
    if (qm.GetQMID().isEmpty())
        return nullptr;
    const CDataIndex& index = table.GetChildren();
    // A negative count searches the whole table; otherwise only the first count rows, limited to
    // what exists, so 5 on a table of 3 looks at 3.
    const int n = count < 0 ? index.GetCount() : std::min(count, index.GetCount());
    for (int i = 0; i < n; ++i) {
        auto* c = dynamic_cast<CDS_HydroModX*>(index.At(i));
        if (c && c != &qm && c->GetQMID() == qm.GetQMID())
            return c;
    }
    return nullptr;
}

CDS_HydroModX* FindQuickMeas(const CTable& table, const CDS_HydroModX& qm)
{
    const CDataIndex& index = table.GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        auto* c = dynamic_cast<CDS_HydroModX*>(index.At(i));
        // Identifier, name and date at location 1 must all agree. Unlike in FindQuickMeasByID, qm
        // itself is not left out, and an empty identifier is compared like any other.
        if (c && c->GetQMID() == qm.GetQMID() && c->GetHMName() == qm.GetHMName() && c->GetMeasDate(1) == qm.GetMeasDate(1))
            return c;
    }
    return nullptr;
}

const CQuickMeas* CDS_HydroModX::GetNextInChain() const
{
    const CTable* table = GetOwnerTable();
    // Records without an identifier belong to no chain; otherwise all of them would be linked to
    // each other.
    if (!table || m_strQMID.isEmpty())
        return nullptr;
    // The chain runs in table order: the next record after this one with the same identifier.
    const CDataIndex& index = table->GetChildren();
    bool after = false;
    for (int i = 0; i < index.GetCount(); ++i) {
        const CData* c = index.At(i);
        if (c == this) {
            after = true;
            continue;
        }
        auto* m = dynamic_cast<const CDS_HydroModX*>(c);
        // Only records behind this one count, so repeated calls move forward through the table and
        // end with null at the last of the chain.
        if (after && m && m->m_strQMID == m_strQMID)
            return m;
    }
    return nullptr;
}
