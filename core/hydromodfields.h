#pragma once
// The fields of a hydronic module that the network trees show. The module class (CDS_HydroMod)
// belongs to the network model, above the UI layer; it implements this interface so that the
// trees read it without linking upward. A stored object that answers true to
// CData::IsHydroMod and implements this interface is a module for the trees; any other object
// is left out of them.

#include "core/data.h"

#include <QString>

class IHydroModFields {
public:
    virtual ~IHydroModFields() = default;
    // The module name (at most 63 UTF-16 code units).
    virtual QString GetHMName() const = 0;
    // The description; may be empty.
    virtual QString GetDescription() const = 0;
    // 1-based position among the siblings; orders them in the trees.
    virtual int GetPos() const = 0;
    // bModule: the module holds child circuits; false for a circuit.
    virtual bool IsaModule() const = 0;
};

// The object's module fields; null for a null object, one that is not a module or one that
// does not implement the interface.
inline const IHydroModFields* AsHydroModFields(const CData* p)
{
    return p && p->IsHydroMod() ? dynamic_cast<const IHydroModFields*>(p) : nullptr;
}
