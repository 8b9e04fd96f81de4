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
    void CopyFrom(const CHMComponent& source);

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

// The dump line of a catalogue text object ("name = ID1, ID2"), or "name is not defined".
void DropStringID(CBinOStream& out, const QString& indent, const char* name, const CDB_StringID* p);

class CDS_HydroMod::CDpC : public CDS_HydroMod::CBase {
public:
    explicit CDpC(CDS_HydroMod* pParent) : CBase(pParent, eDpC) {}
    IDPTR GetIDPtr() const override { return m_IDPtr; }
    double GetQ() const { return m_Q; }
    void SetQ(double q) { m_Q = q; }

    // The controller's sizing and pressure drops come with its own work; until then they size
    // nothing and answer 0 (Pa).
    double GetDp() const { return 0.0; }
    double GetDpMin() const { return 0.0; }
    double GetDpLmin() const { return 0.0; }
    double GetDpToStabilize(double dp) const { (void)dp; return 0.0; }
    void SizeDpC(double dpAvailable) { (void)dpAvailable; }
    void SelectBestDpC(double dpAvailable) { (void)dpAvailable; }
    int CheckValidity() { return 0; }
    // The controller's measuring valve is on the secondary side (its m_bMvLoc); false until the
    // controller's own work sets it.
    bool IsMvLocSecondary() const { return false; }

private:
    double m_Q = 0.0;
};

class CDS_HydroMod::CCv : public CDS_HydroMod::CBase {
public:
    CCv(CDS_HydroMod* pParent, int locationCode) : CBase(pParent, eCV), m_CvLocation(locationCode) {}
    enum CvCtrlType { eCvNU = -1, eCvProportional = 0, eCvOnOff = 1, eCv3point = 2 };

    IDPTR GetIDPtr() const override { return m_IDPtr; }
    // The product as given (resolved when it can be); no notification.
    void SetCvIDPtr(const IDPTR& ref) { SetIDPtr(ref.ID); }
    IDPTR GetBestCvIDPtr() const { return FollowRef(m_IDPtrBestCV.ID, GetCatalogueDatabase()); }
    void SetBestCvIDPtr(const IDPTR& ref) { m_IDPtrBestCV = ref; }
    int GetCtrlType() const { return m_CtrlType; }
    void SetCtrlType(int type) { m_CtrlType = type; }
    double GetQ() const { return m_Q; }
    void SetQ(double q) { m_Q = q; }
    // A setting without product, or a negative one, is 0.
    double GetSetting() const { return m_IDPtr.IsEmpty() || m_Setting < 0.0 ? 0.0 : m_Setting; }
    void SetSetting(double setting) { m_Setting = setting; }
    int GetCvLocation() const { return m_CvLocation; }
    bool IsKelCv() const { return m_bKelCv; }
    void SetKelCv(bool b) { m_bKelCv = b; }
    // Given by its Kvs rather than by a catalogue product.
    bool IsKvsGiven() const { return !m_bKelCv && m_dKvs > 0.0; }
    void SetKvs(double kvs) { m_dKvs = kvs; }
    bool IsCompletelyDefined() const override { return m_bKelCv ? !m_IDPtr.IsEmpty() : m_dKvs > 0.0; }
    // The scheme asks for a pressure-independent valve (stabilisation code 2, Dp-control kind 2,
    // a catalogue valve whose function code is not 1) or a combined one (code 2, kind 3).
    bool IsPICv() const;
    bool IsDpCBCV() const;
    // The scheme gives the valve a presetting function (control-valve function code 2 or 3).
    bool IsPresettable() const;

    // The valve's sizing and pressure drops come with its own work; until then they size
    // nothing and answer 0 (Pa).
    double GetDp() const { return 0.0; }
    double GetDpMin(bool withPresetting) const { (void)withPresetting; return 0.0; }
    // The pressure drop the valve needs at the available Dp, Pa.
    double SizeCv(double dpAvailable) { (void)dpAvailable; return 0.0; }
    void SizeSetting(double dpAvailable) { (void)dpAvailable; }
    void SizeForAuthority(double dpAvailable) { (void)dpAvailable; }
    void SetUserProduct(CData* pProduct) { (void)pProduct; }
    // Chooses the valve's actuator after the computation; nothing until the valve's own work.
    void SelectActuator() {}
    int CheckValidity() { return 0; }

private:
    qint32 m_CvLocation;
    IDPTR m_IDPtrBestCV;
    double m_Q = 0.0;
    double m_Setting = 0.0;
    qint32 m_CtrlType = eCvProportional;
    bool m_bKelCv = true;
    double m_dKvs = 0.0;
};

class CDS_HydroMod::CSV : public CDS_HydroMod::CBase {
public:
    CSV(CDS_HydroMod* pParent, ComponentLocation location) : CBase(pParent, location) {}
    IDPTR GetIDPtr() const override { return m_IDPtr; }
    double GetQ() const { return m_Q; }
    void SetQ(double q) { m_Q = q; }
    // The valve's sizing comes with its own work; until then it sizes nothing and answers 0 (Pa).
    double GetDp() const { return 0.0; }
    void Resize() {}

private:
    double m_Q = 0.0;
};

class CDS_HydroMod::CMeasData : public CDS_HydroMod::CBase {
public:
    static constexpr int QMDp = 1;
    static constexpr int QMFlow = 2;

    explicit CMeasData(CDS_HydroMod* pParent) : CBase(pParent, eNone) {}
    void DropData(CBinOStream& out, int depth) const override;
    // The flow (m3/s) through the measured valve at an opening and Dp (Pa); it comes with the
    // measured data's own work and answers 0 until then.
    double ComputeFlow(double opening, double dp) const { (void)opening; (void)dp; return 0.0; }

    // What the older files' measurement carried; the whole record comes with the measured data.
    double m_dKelBalOpening_1 = 0.0;
    double m_qKelBal1 = 0.0;
    double m_dKelBalMeasDp_1 = 0.0;
    double m_dKelBalMeasDp_2 = 0.0;
    double m_DpPVKelBal = 0.0;
    double m_dKelBalOpeningResult = 0.0;
    double m_qf = 0.0;
    double m_dMeasDp = 0.0;
    double m_dCurOpening = 0.0;
    double m_dDesignQ = 0.0;
    double m_dT[4] = {-273.15, -273.15, -273.15, -273.15};
    int m_QMType = 0;
    int m_Instrument = 0;
    qint64 m_MeasDateAndTime = 0;
};
