// What the project's module operations ask of a module: the data copy, the scheme, the control
// valve's settings and the parts a module of another scheme takes over.

#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"

namespace {
// Gives null for a part that is not one of the three pipes, such as the terminal unit or the pump,
// as well as for a pipe the module lacks. Callers therefore test the result instead of the part.
CPipes* PipeOf(const CDS_HydroMod& hm, CHydroModBase::EHMPart part)
{
    using P = CHydroModBase::EHMPart;
    switch (part) {
    case P::CircuitPipe:
        return hm.GetpCircuitPipe();
    case P::DistSupplyPipe:
        return hm.GetpDistrSupplyPipe();
    case P::DistReturnPipe:
        return hm.GetpDistrReturnPipe();
    default:
        return nullptr;
    }
}
} // namespace

// Two flags are passed on negated: copyName true reaches CopyTo as false, and so does full. A
// target that is not a CDS_HydroMod is left unchanged.
void CDS_HydroMod::CopyModuleData(CHydroModBase* pTarget, const SCopyFlags& flags) const
{
    // The name travels with the rest of the identity; sub-modules are never copied here.
    if (auto* t = dynamic_cast<CDS_HydroMod*>(pTarget))
        CopyTo(t, !flags.copyName, flags.withComponents, 0, !flags.full);
}

void CDS_HydroMod::ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents)
{
    (void)flag;
    SetSchemeIDPtr(scheme, createComponents);
}

void CDS_HydroMod::SetTermUnitDefinedWithoutData(bool b)
{
    if (m_pTermUnit)
        m_pTermUnit->SetParentIsModule(b);
}

// Returns -1 when there is no control valve, so callers must not take the result for a type
// unchecked.
int CDS_HydroMod::GetCvCtrlType() const { return m_pCv ? m_pCv->GetCtrlType() : -1; }

void CDS_HydroMod::SetCvCtrlType(int type)
{
    // Comparing first keeps a repeated call with the same type from marking the module modified.
    if (m_pCv && m_pCv->GetCtrlType() != type) {
        m_pCv->SetCtrlType(type);
        MarkModified();
    }
}

bool CDS_HydroMod::IsCvFromCatalogue() const { return m_pCv && m_pCv->IsKelCv(); }

void CDS_HydroMod::SetCvFromCatalogue(bool b)
{
    if (m_pCv && m_pCv->IsKelCv() != b) {
        m_pCv->SetKelCv(b);
        MarkModified();
    }
}

void CDS_HydroMod::ClearCvProduct()
{
    // A valve whose product is already empty is skipped, so the module is not marked modified for
    // nothing.
    if (m_pCv && !m_pCv->GetIDPtr().IsEmpty()) {
        m_pCv->SetCvIDPtr(_NULL_IDPTR);
        MarkModified();
    }
}

bool CDS_HydroMod::HasHMPart(EHMPart part) const
{
    switch (part) {
    case EHMPart::TermUnit:
        return m_pTermUnit != nullptr;
    case EHMPart::Pump:
        return m_pPump != nullptr;
    default:
        return PipeOf(*this, part) != nullptr;
    }
}

// Copies into parts the target already has and creates none: if either module lacks the part,
// nothing happens. The target's scheme must therefore be in place, with its components, before
// this is called.
void CDS_HydroMod::CopyHMPartTo(EHMPart part, CHydroModBase* pTarget) const
{
    auto* t = dynamic_cast<CDS_HydroMod*>(pTarget);
    if (!t)
        return;
    switch (part) {
    case EHMPart::TermUnit:
        if (m_pTermUnit && t->m_pTermUnit)
            m_pTermUnit->CopyTo(t->m_pTermUnit);
        break;
    case EHMPart::Pump:
        if (m_pPump && t->m_pPump)
            m_pPump->CopyTo(t->m_pPump);
        break;
    default: {
        CPipes* from = PipeOf(*this, part);
        CPipes* to = PipeOf(*t, part);
        if (from && to)
            from->CopyTo(to, false);
    }
    }
}

bool CDS_HydroMod::IsHMPipeLocked(EHMPart pipe) const
{
    const CPipes* p = PipeOf(*this, pipe);
    return p && p->IsLocked();
}

void CDS_HydroMod::SetHMPipeLock(EHMPart pipe, bool lock)
{
    if (CPipes* p = PipeOf(*this, pipe))
        p->SetLock(lock, false);
}

void CDS_HydroMod::ClearHMPipe(EHMPart pipe)
{
    // The pipe object stays in the module; only its singularities and length are reset.
    if (CPipes* p = PipeOf(*this, pipe)) {
        p->ClearSingularities();
        p->SetLength(0.0, false);
    }
}
