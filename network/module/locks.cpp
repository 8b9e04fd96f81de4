// Locks and validity of a module's component places.

#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "project/prjparams.h"

namespace {
constexpr int kValves = eBVprim | eBVbyp | eBVsec | eDpC | eCV | eSVsupply | eSVreturn;
// The order in which eALL examines the places.
constexpr int kAllOrder[] = {eBVprim, eBVsec, eBVbyp, ePipePrim, ePipeDistS, ePipeDistR, ePipeSec, eCV, eDpC, eSVsupply, eSVreturn};

// Subtracting 1 and masking clears the lowest set bit, so only a single bit leaves zero: 0x010
// passes, 0x018 leaves 0x010 and fails. The last test rejects single bits outside eALL, such as
// 0x800. eALL itself fails too, so callers handle it beforehand.
bool IsOnePlace(int location) { return location != 0 && (location & (location - 1)) == 0 && (location & eALL) == location; }
} // namespace

bool CDS_HydroMod::IsFrozen() const { return !IsHub() && m_pPrjParams && m_pPrjParams->IsFreezeHMCalc(); }

// The component at one place, both null when the place is empty.
namespace {
struct PlaceComponent {
    const CDS_HydroMod::CBase* valve = nullptr;
    const CPipes* pipe = nullptr;
};
} // namespace

// A combined mask or an unknown value reaches the default and looks like an empty place, so
// callers pass one bit at a time.
static PlaceComponent ComponentAt(const CDS_HydroMod& hm, int location)
{
    switch (location) {
    case ePipePrim: return {nullptr, hm.GetpCircuitPipe()};
    case ePipeSec: return {nullptr, hm.GetpSecondaryPipe()};
    case ePipeDistS: return {nullptr, hm.GetpDistrSupplyPipe()};
    // The return pipe exists for locking only with return type 1; otherwise the place reads as
    // empty even if a pipe object is present.
    case ePipeDistR: return {nullptr, hm.GetReturnType() == 1 ? hm.GetpDistrReturnPipe() : nullptr};
    case eBVprim: return {hm.GetpBv(), nullptr};
    case eBVbyp: return {hm.GetpBypBv(), nullptr};
    case eBVsec: return {hm.GetpSecBv(), nullptr};
    case eDpC: return {hm.GetpDpC(), nullptr};
    case eCV: return {hm.GetpCV(), nullptr};
    case eSVsupply: return {hm.GetpSupplySV(), nullptr};
    case eSVreturn: return {hm.GetpReturnSV(), nullptr};
    default: return {};
    }
}

// A valve counts only when completely defined; pipes whenever they exist.
static bool Counts(const PlaceComponent& p)
{
    return p.pipe || (p.valve && p.valve->IsCompletelyDefined());
}

bool CDS_HydroMod::HasComponentAt(int location) const
{
    const PlaceComponent p = ComponentAt(*this, location);
    return p.valve || p.pipe;
}

// A set lock bit is not enough: the component must also count, so a bit left on an empty place or
// on an incompletely defined valve reads as not locked. With secondaryByLength, a secondary pipe
// of length 0 is ignored as well.
bool CDS_HydroMod::IsPlaceLocked(int location, bool secondaryByLength) const
{
    // The lock bit first: most places are not locked, and their component need not be found.
    if (!(m_Lock & location))
        return false;
    const PlaceComponent p = ComponentAt(*this, location);
    if (!Counts(p))
        return false;
    return !(secondaryByLength && location == ePipeSec && p.pipe->GetLength() == 0.0);
}

// Not the negation of IsPlaceLocked: an empty place, an incomplete valve or a zero-length
// secondary pipe is neither locked nor unlocked here.
bool CDS_HydroMod::IsPlaceUnlocked(int location) const
{
    const PlaceComponent p = ComponentAt(*this, location);
    if (!Counts(p) || (m_Lock & location))
        return false;
    return !(location == ePipeSec && p.pipe->GetLength() == 0.0);
}

// Returns the bit of this module's own pipe that the first child's distribution supply pipe
// represents, or 0 if there is none. Callers can clear or skip that bit without testing for 0,
// which matches no place.
int CDS_HydroMod::PipeCoveredByFirstChild() const
{
    if (!bModule)
        return 0;
    const CDS_HydroMod* first = GetFirstChild();
    if (!first || !first->GetpDistrSupplyPipe())
        return 0;
    // A module without scheme has no category: it counts as having no injection flag.
    return IsInjectionCircuit() ? ePipeSec : ePipePrim;
}

void CDS_HydroMod::SetLock(int mask, bool lock, bool notify, bool force) { ApplyLock(mask, lock, notify, force, false); }

// All lock changes end here. A frozen module ignores them unless force is set. fromFirstChild
// marks the call a child makes on its parent, the one way past the covered-pipe filter below.
void CDS_HydroMod::ApplyLock(int mask, bool lock, bool notify, bool force, bool fromFirstChild)
{
    if (!force && IsFrozen())
        return;
    // The pipe the first child's supply pipe stands for is locked only through that child.
    const bool injection = IsInjectionCircuit();
    if (!fromFirstChild && bModule
        && (mask == eALL || ((mask & ePipePrim) && !injection) || ((mask & ePipeSec) && injection))) {
        // Without injection, eALL (0x7FF) becomes 0x7FE when the first child has a supply pipe. A
        // mask of just ePipePrim becomes 0 and the call ends with no change and no notification.
        mask &= ~PipeCoveredByFirstChild();
        if (mask == 0)
            return;
    }
    const quint16 before = m_Lock;
    if (lock)
        m_Lock |= quint16(mask);
    else
        m_Lock &= quint16(~mask);
    if (m_Lock != before)
        MarkModified();
    // Locking the first child's supply pipe carries over to the parent's pipe, the secondary one
    // if present, else the circuit pipe. The parent is called only when its pipe's state differs,
    // and without force, so a frozen parent keeps its locks even if the child's call was forced.
    if ((mask & ePipeDistS) || mask == eALL) {
        CDS_HydroMod* parent = GetParentModule();
        if (parent && parent != this && parent->GetFirstChild() == this) {
            CPipes* pipe = parent->GetpSecondaryPipe() ? parent->GetpSecondaryPipe() : parent->GetpCircuitPipe();
            if (pipe && pipe->IsLocked() != lock)
                parent->ApplyLock(pipe->GetLocation(), lock, true, false, true);
        }
    }
    // Only unlocking triggers a resize, and it does so even when no bit changed.
    if (!lock && notify)
        OnComponentChanged(eceResize, nullptr);
}

// The module goes before its children. Its own call leaves out the covered pipe, which then
// follows when the first child's supply pipe is set.
void CDS_HydroMod::SetLockRecursive(int mask, bool lock, bool notify, bool force)
{
    SetLock(mask, lock, notify, force);
    for (CDS_HydroMod* child : ChildModules())
        child->SetLockRecursive(mask, lock, notify, force);
}

// A frozen module answers true for any argument, even an empty place. eALL asks whether at least
// one place is locked, not whether all are; other combined masks give false.
bool CDS_HydroMod::IsLocked(int location) const
{
    if (IsFrozen())
        return true;
    if (location == eALL) {
        for (int place : kAllOrder) {
            if (IsPlaceLocked(place, true))
                return true;
        }
        return false;
    }
    return IsOnePlace(location) && IsPlaceLocked(location, false);
}

// Answers 1 for locked, 0 for present but not locked, -1 for nothing there. An incomplete valve
// with its lock bit set gives 0, since it exists but does not count as locked. A frozen module
// gives 0 throughout.
int CDS_HydroMod::IsLockable(int location) const
{
    if (IsFrozen())
        return 0;
    if (location == eALL) {
        bool any = false;
        for (int place : kAllOrder) {
            if (IsPlaceLocked(place, false))
                return 1;
            any = any || HasComponentAt(place);
        }
        return any ? 0 : -1;
    }
    if (!IsOnePlace(location) || !HasComponentAt(location))
        return -1;
    return IsPlaceLocked(location, false) ? 1 : 0;
}

// Freezing is not considered here, so in a frozen module IsLocked and IsUnlocked can both be true
// for the same place.
bool CDS_HydroMod::IsUnlocked(int location) const
{
    if (location == eALL) {
        for (int place : kAllOrder) {
            if (IsPlaceUnlocked(place))
                return true;
        }
        return false;
    }
    return IsOnePlace(location) && IsPlaceUnlocked(location);
}

bool CDS_HydroMod::IsAnyLocked(bool skipChildPipes) const
{
    if (IsFrozen())
        return true;
    const int skipped = skipChildPipes ? PipeCoveredByFirstChild() : 0;
    for (int place : kAllOrder) {
        if (place != skipped && IsPlaceLocked(place, false))
            return true;
    }
    return false;
}

bool CDS_HydroMod::IsAnyUnlocked(bool skipChildPipes) const
{
    const int skipped = skipChildPipes ? PipeCoveredByFirstChild() : 0;
    for (int place : kAllOrder) {
        // Unlike IsPlaceUnlocked, this test lets a secondary pipe of length 0 count as unlocked.
        if (place != skipped && Counts(ComponentAt(*this, place)) && !(m_Lock & place))
            return true;
    }
    return false;
}

// skipSelf leaves out just the module the call starts from; nested modules are examined with their
// own places included. The search stops at the first hit.
bool CDS_HydroMod::IsAnyLockedInTree(bool skipSelf, bool skipChildPipes) const
{
    if (!skipSelf && IsAnyLocked(skipChildPipes))
        return true;
    for (const CDS_HydroMod* child : ChildModules()) {
        if (child->IsaModule() ? child->IsAnyLockedInTree(false, skipChildPipes) : child->IsAnyLocked(skipChildPipes))
            return true;
    }
    return false;
}

bool CDS_HydroMod::IsAnyUnlockedInTree(bool skipSelf, bool skipChildPipes) const
{
    if (!skipSelf && IsAnyUnlocked(skipChildPipes))
        return true;
    for (const CDS_HydroMod* child : ChildModules()) {
        if (child->IsaModule() ? child->IsAnyUnlockedInTree(false, skipChildPipes) : child->IsAnyUnlocked(skipChildPipes))
            return true;
    }
    return false;
}

// Valves without an ID do not make the module non-empty, whereas the mere existence of a pipe
// does. A control valve also counts once its Kvs is given, even without an ID.
bool CDS_HydroMod::IsEmptyForTree() const
{
    for (const CHMComponent* p : {static_cast<const CHMComponent*>(m_pBv), static_cast<const CHMComponent*>(m_pBvBypass),
                                  static_cast<const CHMComponent*>(m_pBvSecondary), static_cast<const CHMComponent*>(m_pDpC),
                                  static_cast<const CHMComponent*>(m_pSvSupply), static_cast<const CHMComponent*>(m_pSvReturn)}) {
        if (p && !p->GetIDPtr().IsEmpty())
            return false;
    }
    if (m_pCv && (m_pCv->IsKvsGiven() || !m_pCv->GetIDPtr().IsEmpty()))
        return false;
    return !m_pCircuitPipe && !m_pDistSupplyPipe && !m_pDistReturnPipe && !m_pSecondaryPipe;
}

// Combines a subtree into 1 (every module that counts meets the condition), 0 (one fails) or -1
// (nothing counts). A module skipped by onlyCatalogueDescribed returns -1 before its children are
// looked at, so its whole branch drops out.
int CDS_HydroMod::TreeState(int location, bool onlyCatalogueDescribed, bool unlock) const
{
    if (onlyCatalogueDescribed && VDescrType != edt_KELDBValve)
        return -1;
    const bool empty = IsEmptyForTree();
    if (!empty && !(unlock ? IsUnlocked(location) : IsLocked(location)))
        return 0;
    int result = empty ? -1 : 1;
    if (bModule) {
        for (const CDS_HydroMod* child : ChildModules()) {
            const int r = child->TreeState(location, onlyCatalogueDescribed, unlock);
            // A child's -1 leaves the result alone. An empty parent with children 1 and -1 ends at
            // 1; with 1 and 0 it ends at 0, and the break keeps a later child from overwriting
            // that.
            if (r != -1)
                result = r;
            if (r == 0)
                break;
        }
    }
    return result;
}

int CDS_HydroMod::GetTreeLockState(int location, bool onlyCatalogueDescribed) const
{
    return TreeState(location, onlyCatalogueDescribed, false);
}

int CDS_HydroMod::GetTreeUnlockState(int location, bool onlyCatalogueDescribed) const
{
    return TreeState(location, onlyCatalogueDescribed, true);
}
