#pragma once
// The components a module owns. Each keeps its module (m_pParent, never owned) and its place;
// the records they write start with their own version byte. These are the parts the module
// record needs; the sizing and selection members come with each component's own work.

#include "core/data.h"
#include "core/database.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"

class CBinIStream;
class CBinOStream;
class CDB_StringID;
class IHydroModX;

// Shared by every component: the parent module, the place, the product reference.
class CHMComponent {
public:
    static constexpr quint8 kVersion = 1;

    CHMComponent(CDS_HydroMod* pParent, int location) : m_pParent(pParent), m_Located(location) {}
    virtual ~CHMComponent() = default;
    CHMComponent(const CHMComponent&) = delete;
    CHMComponent& operator=(const CHMComponent&) = delete;

    CDS_HydroMod* GetpParent() const { return m_pParent; }
    int GetLocation() const { return m_Located; }
    const IDPTR& GetIDPtr() const { return m_IDPtr; }
    // The product by ID, looked up in the catalogue; marks the module modified when it changes.
    void SetIDPtr(const QString& ID);
    // A component is locked through its module's lock word at its place.
    bool IsLocked() const { return m_pParent && m_pParent->IsLocked(m_Located); }
    void SetLock(bool lock, bool notify);

    // u8 version 1, the product ID. False for another version or an unreadable ID.
    virtual void Write(CBinOStream& out) const;
    virtual bool Read(CBinIStream& in);
    // One line per member behind depth tabs.
    virtual void DropData(CBinOStream& out, int depth) const;

protected:
    CDS_HydroMod* m_pParent;
    qint32 m_Located;
    IDPTR m_IDPtr;
};

// The base of the module's valves and measured data (the component base of the module): the
// place and the product, and the exchange with the instrument's record of the module.
class CDS_HydroMod::CBase : public CHMComponent {
public:
    using CHMComponent::CHMComponent;
    // The product reference by value; the base has none and gives the empty reference.
    virtual IDPTR GetIDPtr() const { return _NULL_IDPTR; }
    // Fill or read the instrument's record of the module; the base has nothing to exchange.
    virtual bool ExportToHMX(IHydroModX* pHmx) { (void)pHmx; return true; }
    virtual bool ImportFromHMX(IHydroModX* pHmx) { (void)pHmx; return true; }
    // A valve with a product counts as completely defined.
    virtual bool IsCompletelyDefined() const { return !m_IDPtr.IsEmpty(); }
    // Keeps the current product as the one before diversity applied; a component that keeps no
    // such product does nothing.
    virtual void SaveDiversityProduct() {}
};

// The dump line of a catalogue text object ("name = IDStr: a - IDStr2: b", an empty text shown
// as "not defined"), or "name is not defined" without object.
void DropStringID(CBinOStream& out, const QString& indent, const char* name, const CDB_StringID* p);

// The measured data live beside the other components.
#include "network/components/measdata.h"
