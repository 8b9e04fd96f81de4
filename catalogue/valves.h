#pragma once
// The maker's valves that balance, measure or shut off a flow without controlling it. Each keeps,
// beside the product data, only references to its characteristics; a reference resolves on first
// use (the characteristic may come later in the sources) and registers the valve as an owner.

#include "catalogue/product.h"

#include <QString>

class CDB_FixOCharacteristic;
class CDB_VenturiCharacteristic;

class CDB_RegulatingValve : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_RegulatingValve)
public:
    CDB_RegulatingValve(CDataBase* pDB, const QString& ID);
    ~CDB_RegulatingValve() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    CDB_ValveCharacteristic* GetValveCharacteristic() const override;
    CDB_Characteristic* GetCharacteristic() const override;
    // The largest Kv of the valve characteristic; -1 without one.
    virtual double GetKvs() const;
    // The kinds of control valve; each control-valve class answers true in its own.
    virtual bool IsCv() const { return false; }
    virtual bool IsBCv() const { return false; }
    virtual bool IsPICv() const { return false; }
    virtual bool IsTrv() const { return false; }
    virtual bool IsFLCv() const { return false; }
    virtual bool IsDpCBCv() const { return false; }
    // A requested valve function above 2 or second code above 3 takes any value.
    bool IsCtrlPropMatching(int valveFunction, int secondCode) const;

    const QString& GetCharactID() const { return m_Charact.ID; }
    void SetCharactID(const QString& ID);

protected:
    // This level's whole block (its opening line included), as a derived body nests it.
    void ReadRegulatingValveBlock(CBinIStream& in, int& lineCounter);

private:
    CCharRef m_Charact;
};

class CDB_FixedOrifice : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_FixedOrifice)
public:
    CDB_FixedOrifice(CDataBase* pDB, const QString& ID);
    ~CDB_FixedOrifice() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    bool IsKvSignal() const override { return true; }
    CDB_Characteristic* GetCharacteristic() const override;
    double GetKvSignal() const override;
    double GetKvOrifice() const;
    CDB_FixOCharacteristic* GetFixOCharacteristic() const;

    const QString& GetFixOCharID() const { return m_FixO.ID; }
    void SetFixOCharID(const QString& ID);

private:
    CCharRef m_FixO;
};

// A measuring valve made of two characteristics: one that gives the signal Kv of its measuring
// points (of class TSignal) and a valve curve for the flow. Derived names its class, its two keys
// and the signal's class.
template <class Derived, class TSignal>
class CDB_SignalCurveValve : public CDB_KelProduct {
public:
    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    bool IsKvSignal() const override { return true; }
    CDB_ValveCharacteristic* GetValveCharacteristic() const override { return CurveChar(); }
    CDB_Characteristic* GetCharacteristic() const override;
    // The signal Kv of the signal characteristic; -1 without one.
    double GetKvSignal() const override;

protected:
    CDB_SignalCurveValve(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}

    TSignal* SignalChar() const;
    CDB_ValveCharacteristic* CurveChar() const;

    CCharRef m_Signal;
    CCharRef m_Curve;
};

class CDB_CommissioningSet : public CDB_SignalCurveValve<CDB_CommissioningSet, CDB_FixOCharacteristic> {
    TV_DECLARE_CLASS(CDB_CommissioningSet)
public:
    static constexpr const char* kSignalKey = "::FixOCharID=";
    static constexpr const char* kCurveKey = "::DrvCurveID=";
    static constexpr const char* kSignalClass = "CDB_FixOCharacteristic";

    CDB_CommissioningSet(CDataBase* pDB, const QString& ID);
    ~CDB_CommissioningSet() override;

    double GetKvOrifice() const;
    CDB_FixOCharacteristic* GetFixOCharacteristic() const { return SignalChar(); }
    CDB_ValveCharacteristic* GetDrvCurve() const { return CurveChar(); }

    const QString& GetFixOCharID() const { return m_Signal.ID; }
    const QString& GetDrvCurveID() const { return m_Curve.ID; }
    void SetFixOCharID(const QString& ID) { m_Signal.Set(this, ID); }
    void SetDrvCurveID(const QString& ID) { m_Curve.Set(this, ID); }
};

class CDB_VenturiValve : public CDB_SignalCurveValve<CDB_VenturiValve, CDB_VenturiCharacteristic> {
    TV_DECLARE_CLASS(CDB_VenturiValve)
public:
    static constexpr const char* kSignalKey = "::VenturiCharID=";
    static constexpr const char* kCurveKey = "::VvCurveID=";
    static constexpr const char* kSignalClass = "CDB_VenturiCharacteristic";

    CDB_VenturiValve(CDataBase* pDB, const QString& ID);
    ~CDB_VenturiValve() override;

    CDB_VenturiCharacteristic* GetVenturiCharacteristic() const { return SignalChar(); }
    CDB_ValveCharacteristic* GetVvCurve() const { return CurveChar(); }

    const QString& GetVenturiCharID() const { return m_Signal.ID; }
    const QString& GetVvCurveID() const { return m_Curve.ID; }
    void SetVenturiCharID(const QString& ID) { m_Signal.Set(this, ID); }
    void SetVvCurveID(const QString& ID) { m_Curve.Set(this, ID); }
};

extern template class CDB_SignalCurveValve<CDB_CommissioningSet, CDB_FixOCharacteristic>;
extern template class CDB_SignalCurveValve<CDB_VenturiValve, CDB_VenturiCharacteristic>;

class CDB_ShutoffValve : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_ShutoffValve)
public:
    CDB_ShutoffValve(CDataBase* pDB, const QString& ID);
    ~CDB_ShutoffValve() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    CDB_ValveCharacteristic* GetValveCharacteristic() const override;
    CDB_Characteristic* GetCharacteristic() const override;
    double GetKvs() const;
    // Pa for a flow in m3/s and a density in kg/m3; 0 without flow, -1 without a Kvs.
    double GetDp(double q, double rho) const;

    const QString& GetValveCurveID() const { return m_ValveCurve.ID; }
    void SetValveCurveID(const QString& ID);

private:
    CCharRef m_ValveCurve;
};
