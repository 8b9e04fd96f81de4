#pragma once
// The circuit kinds a scheme asks for: the 2-way control circuit with its optional shut-off
// valve, the 3-way control circuit with its bypass balancing valve, and the injection circuits
// with their secondary side (own fluid and temperatures, secondary pump, valve and pipe, and
// the flow conversion between the sides). A left-out valve is never deleted: its product waits
// in the saved reference until the valve is used again. Temperatures in degC, -273.15 unset.

#include "network/module/hydromod.h"
#include "project/waterchar.h"

class IHydroModX;

class CDS_Hm2W : public CDS_HydroMod {
    TV_DECLARE_CLASS(CDS_Hm2W)
public:
    static constexpr quint8 kVersion = 2;
    // The internal event of a shut-off valve switched on.
    static constexpr int kSvSwitched = 28;

    CDS_Hm2W(CDataBase* pDB, const QString& ID);
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void SetSchemeIDPtr(const IDPTR& scheme, bool createComponents) override;
    void ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents) override;
    using CDS_HydroMod::ImportFromHMX;
    // The record's shut-off valve on the side of its scheme, with its used flag, then the base
    // for the other places; without that valve the module's is marked left out.
    void ImportFromHMX(IHydroModX* pHmx, int mask) override;
    void SizeForHead(double head, bool final, bool primary) override;
    bool IsCompletelyDefined(int mask) const override;
    void OnComponentChanged(ChangeEvent event, void* pComponent = nullptr) override;
    // Scheme, base copy, then the target's shut-off valve used or left out as here.
    void CopyWithShutoffValve(CDS_Hm2W* pTarget, bool keepIdentity, bool createComponents, bool resetDiversity) const;
    // Uses (1) or leaves out (0) the valve at eSVsupply or eSVreturn; another place does nothing.
    void SizeShutoffValve(int used, int location);
    int IsSvUsed() const { return m_bSvUsed; }
    int GetSvLocation() const { return m_SvLocation; }

private:
    qint32 m_bSvUsed = 1;
    qint32 m_SvLocation = 0;
    IDPTR m_SvSavedIDPtr;
    bool m_bKelCv = true;
    int m_eKindEvent = eceNone;
    void* m_pKindEventComponent = nullptr;
};

class CDS_Hm3W : public CDS_HydroMod {
    TV_DECLARE_CLASS(CDS_Hm3W)
public:
    static constexpr quint8 kVersion = 2;
    // Percent above which the bypass valve is used in the automatic mode; the cap of the flow
    // increase when the load takes the whole head.
    static constexpr double kBypassThreshold = 20.0;
    static constexpr double kBypassCap = 1000.0;

    CDS_Hm3W(CDataBase* pDB, const QString& ID);
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void CopyTo(CDS_HydroMod* pTarget, bool keepIdentity, bool createComponents, int unused,
                bool resetDiversity) const override;
    void SetSchemeIDPtr(const IDPTR& scheme, bool createComponents) override;
    void ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents) override;
    using CDS_HydroMod::ImportFromHMX;
    // The record's bypass valve (created when missing) with its product, setting and mode, then
    // the base for the other places; only for a scheme whose bypass valve is optional.
    void ImportFromHMX(IHydroModX* pHmx, int mask) override;
    // A scheme with an optional bypass valve gives the record one (when it has none) and its mode.
    void ExportKindToHMX(IHydroModX* pHmx) override;
    void SizeForHead(double head, bool final, bool primary) override;
    bool IsCompletelyDefined(int mask) const override;
    void OnComponentChanged(ChangeEvent event, void* pComponent = nullptr) override;
    // The flow increase (percent) the unbalanced bypass would cause, capped at kBypassCap.
    double GetDpBypass() const override;
    // -1 automatic, 0 left out, 1 used; applied at once.
    void SetBypassBvMode(int mode);
    int GetBypassBvMode() const { return m_BypassBvMode; }

private:
    qint32 m_BypassBvMode = -1;
    IDPTR m_BypassSavedIDPtr;
    bool m_bKelCv = true;
    int m_eKindEvent = eceNone;
    void* m_pKindEventComponent = nullptr;
};

// The injection circuits' common part; never created by itself.
class CDS_HmInj : public CDS_HydroMod {
public:
    static constexpr quint8 kInjVersion = 1;

    CDS_HmInj(CDataBase* pDB, const QString& ID);
    QString GetClassName() const override { return QStringLiteral("CDS_HydroMod"); }
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    double GetTUDp() const override { return 0.0; }
    void CopyTo(CDS_HydroMod* pTarget, bool keepIdentity, bool createComponents, int unused,
                bool resetDiversity) const override;
    void SetSchemeIDPtr(const IDPTR& scheme, bool createComponents) override;
    void ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents) override;
    bool SetQ(double q) override = 0;
    void SizeForHead(double head, bool final, bool primary) override;
    // Ts and Tr both set (above -273 degC) and ordered against the primary supply temperature Tp
    // of the module's fluid (20 degC without one): in a heating project (application 1, also
    // without technical parameters) Tr <= Ts <= Tp, in any other Tp <= Ts <= Tr. Bounds included.
    bool CheckSecondaryTemperatures();
    // The kinds' own check of the secondary temperatures; the plain ordering above.
    virtual bool IsSecondaryTempOk() { return CheckSecondaryTemperatures(); }
    bool IsCompletelyDefined(int mask) const override;
    void OnComponentChanged(ChangeEvent event, void* pComponent = nullptr) override = 0;
    double GetQPrimary() const override;
    double GetQRef() const override;
    // The instrument module record's secondary temperatures, out and back in.
    void ExportSecondaryTemps(IHydroModX* pHmx) const;
    void ImportSecondaryTemps(IHydroModX* pHmx);
    void ExportKindToHMX(IHydroModX* pHmx) override { ExportSecondaryTemps(pHmx); }
    void ImportKindFromHMX(IHydroModX* pHmx) override { ImportSecondaryTemps(pHmx); }
    const CWaterChar* GetpSecondaryWC() override { return &m_SecWC; }
    // The secondary pump's head: load, secondary valve fully open and secondary pipe, Pa; 0
    // without pump.
    virtual double SizeSecondaryPump();

    double GetSecSupplyTemp() const override { return m_dSecSupplyTemp; }
    double GetSecReturnTemp() const override { return m_dSecReturnTemp; }
    // Stores, rebuilds the secondary side and sends eceResize.
    void SetSecSupplyTemp(double t) override;
    void SetSecReturnTemp(double t) override;
    // The secondary fluid from the primary one at Ts; the load's temperatures follow.
    void UpdateSecondaryFlow();
    // The primary flow for a secondary flow q: q (Ts - Tr) / (Tp - Tr), q when Tp = Tr, 0 for
    // q <= 0 or an unset temperature.
    double PrimaryFlow(double q);

protected:
    // The kind's own event state; true when an event may start.
    bool KindIdle() const;
    // The shared secondary steps of the injection kinds' event handler.
    void SecondarySteps(ChangeEvent event, bool pumpForModules);
    // The secondary side's head once the primary side is done (shared by both kinds).
    void SizeSecondarySide(double head);
    // The secondary valve's Dp for a head on the secondary side, Pa.
    virtual double SecondaryValveDp(double head);
    double Tp();

    CWaterChar m_SecWC;
    double m_dSecSupplyTemp = -273.15;
    double m_dSecReturnTemp = -273.15;
    bool m_bSecStepEnabled = true;
    bool m_bKelCv = true;
    int m_eKindEvent = eceNone;
    void* m_pKindEventComponent = nullptr;
};

class CDS_Hm2WInj : public CDS_HmInj {
    TV_DECLARE_CLASS(CDS_Hm2WInj)
public:
    static constexpr quint8 kVersion = 2;
    CDS_Hm2WInj(CDataBase* pDB, const QString& ID);
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void SetSchemeIDPtr(const IDPTR& scheme, bool createComponents) override;
    bool SetQ(double q) override;
    void SizeForHead(double head, bool final, bool primary) override;
    void OnComponentChanged(ChangeEvent event, void* pComponent = nullptr) override;
};

class CDS_Hm3WInj : public CDS_HmInj {
    TV_DECLARE_CLASS(CDS_Hm3WInj)
public:
    static constexpr quint8 kVersion = 1;
    CDS_Hm3WInj(CDataBase* pDB, const QString& ID);
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void SetSchemeIDPtr(const IDPTR& scheme, bool createComponents) override;
    bool SetQ(double q) override;
    double GetCvDpMin() const override;
    void SizeForHead(double head, bool final, bool primary) override;
    void OnComponentChanged(ChangeEvent event, void* pComponent = nullptr) override;
    double SizeSecondaryPump() override;
    // The control valve's new pressure drop is part of the secondary pump's head.
    void OnInjectionCvResized() override { SizeSecondaryPump(); }
    // 0 from the flows (primary only when qs > qp), 1 primary, any other value secondary.
    void ChooseCvSide(int side);
    // The first scheme of the same arrangement with the control valve at the code (1 primary,
    // 2 secondary); false, nothing changed, when there is none.
    bool SwitchSchemeCvSide(int code);

protected:
    double SecondaryValveDp(double head) override;
};

// Registers the kinds with the class factory.
void RegisterModuleKinds();
