// The balancing state of an instrument module and its children, what its measuring valve
// allows to measure, and the deviation of its children's measured flows.

#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/exchangeutil.h"

#include "catalogue/product.h"

#include <cmath>
#include <vector>

namespace {
// Bits of the mask returned by GetMeasPt. The third bit is a bar, not an ability: where it is
// tested, it overrules the other two.
constexpr int kPtDp = 0x1;
constexpr int kPtFlow = 0x2;
constexpr int kPtNoMeasure = 0x20;

// The pointers are borrowed from the table and come in its index order. Entries of other types are
// dropped, so positions here need not match those in the index.
std::vector<CDS_HydroModX*> ChildModules(const CTable& t)
{
    std::vector<CDS_HydroModX*> out;
    const CDataIndex& index = t.GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        if (auto* c = dynamic_cast<CDS_HydroModX*>(index.At(i)))
            out.push_back(c);
    }
    return out;
}

// A catalogue valve whose measuring points take Dp and flow and that is not barred from them.
bool FullyMeasurable(const CDS_HydroModX::CBase* v)
{
    const CDB_KelProduct* p = v ? v->GetKelProduct() : nullptr;
    if (!p || v->GetMode() != 0)
        return false;
    const int f = p->GetMeasPt();
    return (f & kPtDp) && (f & kPtFlow) && !(f & kPtNoMeasure);
}
} // namespace

// Root mean square of the children's relative flow errors after a common factor is taken out.
// Measured flows 90 and 110 against computed 100 and 100 give r = 1, a sum of 0.01 + 0.01 and a
// value of 0.1. On false, value is left untouched.
bool CDS_HydroModX::GetFlowDeviation(double& value)
{
    struct Flow {
        double qm, qd;
    };
    std::vector<Flow> flows;
    bool anyMeasured = false;
    double sm = 0, sd = 0;
    for (CDS_HydroModX* c : ChildModules(*this)) {
        if (c->GetMeasDate(1) == 0)
            continue;
        anyMeasured = true;
        if (!c->GetMeasuringValve(1))
            continue;
        const double qm = c->GetMeasQ(nullptr, 1);
        const double qd = c->ComputeFlow(1);
        // Both flows must be above zero because qd, and r built from the sums, are used as
        // divisors below.
        if (qm > 0 && qd > 0) {
            flows.push_back({qm, qd});
            sm += qm;
            sd += qd;
        }
    }
    const int n = int(flows.size());
    // A single flow divided by its own factor is exactly 1 and would show no deviation, so at
    // least two are needed.
    if (!anyMeasured || n <= 1)
        return false;
    // The common factor removes a shortage or surplus shared by the children: 80 and 80 against
    // 100 and 100 give r = 0.8 and a deviation of 0.
    const double r = sm / sd;
    double sum = 0;
    for (const Flow& f : flows)
        sum += std::pow(f.qm / (f.qd * r) - 1, 2);
    // "The square root of that sum divided by n" is read as the root mean square, sqrt(sum / n).
    value = std::sqrt(sum / n);
    return true;
}

bool CDS_HydroModX::HasMeasuringPoints(int mask, int location) const
{
    const CBase* v = GetMeasuringValve(location);
    if (!v)
        return false;
    // Decided before the product is looked up, so these two modes answer true for whatever mask is
    // asked, even without a product.
    if (v->GetMode() == 1 || v->GetMode() == 2)
        return true;
    const CDB_KelProduct* p = v->GetKelProduct();
    if (!p)
        return false;
    const int f = p->GetMeasPt();
    // Mask 0 asks for any point at all; otherwise every bit of the mask must be present, so 0x3
    // fails on a product with only 0x2.
    return mask == 0 ? f != 0 : (f & mask) == mask;
}

bool CDS_HydroModX::CanMeasure(int type, int location) const
{
    const CBase* v = GetMeasuringValve(location);
    if (!v)
        return false;
    const int mode = v->GetMode();
    const CDB_KelProduct* p = v->GetKelProduct();
    if (mode == 0 && !p)
        return false;
    // Outside mode 0 the mask stays 0, and only types 0 and 1 can then be answered with true.
    const int f = mode == 0 && p ? p->GetMeasPt() : 0;
    const bool m0 = mode == 0;
    const bool dp = f & kPtDp, flow = f & kPtFlow, barred = f & kPtNoMeasure;
    const bool characteristic = p && p->GetValveCharacteristic();
    switch (type) {
    case 0:
        return m0 ? f != 0 : true;
    case 1:
        return m0 ? flow : true;
    case 3:
        return m0 && flow && characteristic && !barred;
    case 4:
        // Flow alone is enough if the product has a characteristic: mask 0x2 passes with one and
        // fails without, 0x3 passes either way, and 0x22 fails because of the bar.
        return m0 && !barred && ((dp && flow) || (flow && characteristic));
    case 6:
        return m0;
    case 7:
    case 8:
    case 12:
        return m0 && flow && !barred;
    case 9:
        return m0 && dp && !barred;
    case 10:
        return m0 && !barred;
    case 2:
    case 5:
    case 11:
        return m0 && dp && flow && !barred;
    default:
        return false;
    }
}

void CDS_HydroModX::SetBalancingMethod(int method, bool force)
{
    const int loc = OwnLocation();
    CMeasData* m = GetMeasData(loc);
    // An unchanged method ends here unless force is set, which lets a caller reset the states
    // below without changing the method.
    if (!m || (m->m_eBalanced == method && !force))
        return;
    if (StoreChanged(m->m_eBalanced, qint32(method)))
        Mark();
    // Methods 0, 3 and 4 start the balancing over, so the states and dates of this module and its
    // direct children are cleared. The others keep them.
    if (method != 0 && method != 3 && method != 4)
        return;
    SetBalState(0, 0, loc);
    for (CDS_HydroModX* c : ChildModules(*this)) {
        if (CMeasData* cm = c->GetMeasData(1)) {
            // Both are reset, whichever changed.
            const bool stateChanged = StoreChanged(cm->m_iBalState, qint32(0));
            if (StoreChanged(cm->m_BalDate, qint32(0)) || stateChanged)
                c->Mark();
        }
    }
}

void CDS_HydroModX::SetBalState(int state, qint32 date, int location)
{
    CMeasData* m = GetMeasData(location);
    if (!m)
        return;
    // State 3 is stored unconditionally. Any other non-zero state needs a measuring valve and a
    // positive m_dBalMeasDp2, or it falls back to 0 and the date is cleared with it: state 2 with
    // a Dp2 of 0 stores 0 and 0.
    qint32 stored = 0;
    if (state == 3)
        stored = 3;
    else if (state != 0 && GetMeasuringValve(location) && m->m_dBalMeasDp2 > 0)
        stored = state;
    bool changed = StoreChanged(m->m_iBalState, stored);
    changed |= StoreChanged(m->m_BalDate, stored != 0 ? date : qint32(0));
    if (changed)
        Mark();
}

void CDS_HydroModX::ClearBalancingFlags(bool withChildren)
{
    if (m_bCirIndex) {
        m_bCirIndex = 0;
        Mark();
    }
    // These two flags are reset without marking the module; only a change of m_bCirIndex does
    // that.
    m_bAllBalanced = m_bNotMeasurable = 0;
    if (!withChildren)
        return;
    // Passing false limits the clearing to one level of children.
    for (CDS_HydroModX* c : ChildModules(*this))
        c->ClearBalancingFlags(false);
}

void CDS_HydroModX::UpdateBalancingStatus(CTable* pTree)
{
    CTable& tree = pTree ? *pTree : *this;
    bool allBalanced = true, notMeasurable = false;
    const std::vector<CDS_HydroModX*> children = ChildModules(tree);
    for (CDS_HydroModX* c : children) {
        const CMeasData* own = c->GetMeasData(c->OwnLocation());
        const int method = own ? own->m_eBalanced : 0;
        // A child with one of these methods is passed over together with its whole subtree. A
        // child without a record counts as method 0 and is examined.
        if (method == 1 || method == 2 || method == 5)
            continue;
        if (c->IsModule() && !(c->m_ucExportFlags & eChildrenNotExported)) {
            // The given tree may list this module itself, and calling it again from here would
            // have no gain.
            if (c != this)
                c->UpdateBalancingStatus();
            allBalanced = false;
        }
        if (const CBase* v = c->GetMeasuringValve(1); v && !FullyMeasurable(v))
            notMeasurable = true;
    }
    if (auto* m = dynamic_cast<CDS_HydroModX*>(&tree)) {
        if (!children.empty()) {
            m->m_bAllBalanced = allBalanced;
            m->m_bNotMeasurable = notMeasurable;
        } else {
            // With no children allBalanced still holds its initial true, so the flag is set to 0
            // explicitly.
            m->m_bAllBalanced = 0;
        }
    }
}

// Walks the children from the highest position down. The multimap keeps children that share a
// position, and a child without a record at location 1 counts as unbalanced.
CDS_HydroModX* CDS_HydroModX::FindLastUnbalancedChild()
{
    std::multimap<int, CDS_HydroModX*> byPos;
    MapChildrenByPos(byPos);
    for (auto it = byPos.rbegin(); it != byPos.rend(); ++it) {
        const CMeasData* m = it->second->GetMeasData(1);
        if (!m || m->m_iBalState == 0)
            return it->second;
    }
    return nullptr;
}

void CDS_HydroModX::ClearChildBalStates()
{
    for (CDS_HydroModX* c : ChildModules(*this)) {
        CMeasData* m = c->GetMeasData(1);
        // Only state 2 is taken back; children in other states keep both state and date.
        if (m && m->m_iBalState == 2) {
            m->m_iBalState = 0;
            m->m_BalDate = 0;
            c->Mark();
        }
    }
}

bool CDS_HydroModX::IsBalMeasuredAll(bool all)
{
    const int loc = IsInjection() ? 2 : 1;
    const int kind = GetCircuitKind();
    // For kind 1 the module's own measuring valve is required, and unless all is asked its own
    // state decides alone, without looking at the children.
    if (kind == 1) {
        if (!GetMeasuringValve(loc))
            return false;
        if (!all)
            return IsBalMeasured(loc);
    }
    for (CDS_HydroModX* c : ChildModules(*this)) {
        if (!c->GetMeasuringValve(1))
            continue;
        const bool state = c->IsBalMeasured(1);
        if (all && !state)
            return false;
        if (!all && state)
            return true;
    }
    return kind == 0 ? true : IsBalMeasured(loc);
}

bool CDS_HydroModX::AreChildrenBalanceable()
{
    for (CDS_HydroModX* c : ChildModules(*this)) {
        const CBase* v = c->GetMeasuringValve(1);
        if (!v || v->GetMode() == 1 || v->GetMode() == 2)
            return false;
        const CDB_KelProduct* p = v->GetKelProduct();
        if (!p)
            return false;
        const int f = p->GetMeasPt();
        // The bar always refuses. Otherwise a product needs both Dp and flow points, or a
        // characteristic in their place. With no children the loop never runs and the answer is
        // true.
        if ((f & kPtNoMeasure) || (!((f & kPtDp) && (f & kPtFlow)) && !p->GetValveCharacteristic()))
            return false;
    }
    return true;
}
