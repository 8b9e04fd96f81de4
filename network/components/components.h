#pragma once
// The components a module owns. Each keeps its module (m_pParent, never owned) and its place;
// the records they write start with their own version byte. These are the parts the module
// record needs; the sizing and selection members come with each component's own work.

#include "core/data.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"

class CBinIStream;
class CBinOStream;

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
    void CopyFrom(const CHMComponent& source);

protected:
    CDS_HydroMod* m_pParent;
    qint32 m_Located;
    IDPTR m_IDPtr;
};

class CDS_HydroMod::CBase : public CHMComponent {
public:
    using CHMComponent::CHMComponent;
    // A valve with a product counts as completely defined.
    virtual bool IsCompletelyDefined() const { return !m_IDPtr.IsEmpty(); }
};

class CDS_HydroMod::CBV : public CDS_HydroMod::CBase {
public:
    CBV(CDS_HydroMod* pParent, ComponentLocation location) : CBase(pParent, location) {}
};

class CDS_HydroMod::CDpC : public CDS_HydroMod::CBase {
public:
    explicit CDpC(CDS_HydroMod* pParent) : CBase(pParent, eDpC) {}
};

class CDS_HydroMod::CCv : public CDS_HydroMod::CBase {
public:
    CCv(CDS_HydroMod* pParent, int locationCode) : CBase(pParent, eCV), m_CvLocation(locationCode) {}
    int GetCvLocation() const { return m_CvLocation; }
    bool IsKelCv() const { return m_bKelCv; }
    void SetKelCv(bool b) { m_bKelCv = b; }
    // Given by its Kvs rather than by a catalogue product.
    bool IsKvsGiven() const { return !m_bKelCv && m_dKvs > 0.0; }
    void SetKvs(double kvs) { m_dKvs = kvs; }
    bool IsCompletelyDefined() const override { return m_bKelCv ? !m_IDPtr.IsEmpty() : m_dKvs > 0.0; }

private:
    qint32 m_CvLocation;
    bool m_bKelCv = true;
    double m_dKvs = 0.0;
};

class CDS_HydroMod::CSV : public CDS_HydroMod::CBase {
public:
    CSV(CDS_HydroMod* pParent, ComponentLocation location) : CBase(pParent, location) {}
};

class CDS_HydroMod::CMeasData : public CDS_HydroMod::CBase {
public:
    static constexpr int QMDp = 1;
    static constexpr int QMFlow = 2;

    explicit CMeasData(CDS_HydroMod* pParent) : CBase(pParent, eNone) {}
    void DropData(CBinOStream& out, int depth) const override;

    // What the older files' measurement carried; the whole record comes with the measured data.
    double m_dKelBalOpening_1 = 0.0;
    double m_qKelBal1 = 0.0;
    double m_dKelBalMeasDp_1 = 0.0;
    double m_dKelBalMeasDp_2 = 0.0;
    double m_DpPVKelBal = 0.0;
    double m_dKelBalOpeningResult = 0.0;
    double m_qf = 0.0;
    double m_dMeasDp = 0.0;
    double m_dDesignQ = 0.0;
    double m_dT[4] = {-273.15, -273.15, -273.15, -273.15};
    int m_QMType = 0;
    int m_Instrument = 0;
    qint64 m_MeasDateAndTime = 0;
};

class CTermUnit : public CHMComponent {
public:
    explicit CTermUnit(CDS_HydroMod* pParent) : CHMComponent(pParent, eNone) {}
    double GetDp() const { return m_Dp; }
    void SetDp(double dp) { m_Dp = dp; }
    void SetModule(bool b) { m_bModule = b; }

private:
    double m_Dp = 0.0;
    bool m_bModule = false;
};

class CPump : public CHMComponent {
public:
    explicit CPump(CDS_HydroMod* pParent) : CHMComponent(pParent, eNone) {}
};
