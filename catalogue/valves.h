#pragma once
// The maker's valves that balance, measure or shut off a flow without controlling it. Each keeps,
// beside the product data, only references to its characteristics; a reference resolves on first
// use (the characteristic may come later in the sources) and registers the valve as an owner.

#include "catalogue/product.h"

#include <QString>

class CDB_FixOCharacteristic;
class CDB_VenturiCharacteristic;

// An ID of at most 23 characters and the object it named when last resolved (never stored).
struct CCharRef {
    QString ID;
    mutable CData* pObj = nullptr;

    CData* Get(const CData* pOwner) const;
    void Set(const CData* pOwner, const QString& id);
    void Drop(const CData* pOwner) const;
};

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
    bool SetKeyValue(QString& line) override;

    CDB_ValveCharacteristic* GetValveCharacteristic() const override;
    CDB_Characteristic* GetCharacteristic() const override;
    // The largest Kv of the valve characteristic; -1 without one.
    virtual double GetKvs() const;
    // A requested valve function above 2 or second code above 3 takes any value.
    bool IsCtrlPropMatching(int valveFunction, int secondCode) const;

    const QString& GetCharactID() const { return m_Charact.ID; }
    void SetCharactID(const QString& ID);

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
    bool SetKeyValue(QString& line) override;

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

class CDB_CommissioningSet : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_CommissioningSet)
public:
    CDB_CommissioningSet(CDataBase* pDB, const QString& ID);
    ~CDB_CommissioningSet() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(QString& line) override;

    bool IsKvSignal() const override { return true; }
    CDB_ValveCharacteristic* GetValveCharacteristic() const override { return GetDrvCurve(); }
    CDB_Characteristic* GetCharacteristic() const override;
    double GetKvSignal() const override;
    double GetKvOrifice() const;
    CDB_FixOCharacteristic* GetFixOCharacteristic() const;
    CDB_ValveCharacteristic* GetDrvCurve() const;

    const QString& GetFixOCharID() const { return m_FixO.ID; }
    const QString& GetDrvCurveID() const { return m_DrvCurve.ID; }
    void SetFixOCharID(const QString& ID);
    void SetDrvCurveID(const QString& ID);

private:
    CCharRef m_FixO;
    CCharRef m_DrvCurve;
};

class CDB_VenturiValve : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_VenturiValve)
public:
    CDB_VenturiValve(CDataBase* pDB, const QString& ID);
    ~CDB_VenturiValve() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(QString& line) override;

    bool IsKvSignal() const override { return true; }
    CDB_ValveCharacteristic* GetValveCharacteristic() const override { return GetVvCurve(); }
    CDB_Characteristic* GetCharacteristic() const override;
    double GetKvSignal() const override;
    CDB_VenturiCharacteristic* GetVenturiCharacteristic() const;
    CDB_ValveCharacteristic* GetVvCurve() const;

    const QString& GetVenturiCharID() const { return m_Venturi.ID; }
    const QString& GetVvCurveID() const { return m_VvCurve.ID; }
    void SetVenturiCharID(const QString& ID);
    void SetVvCurveID(const QString& ID);

private:
    CCharRef m_Venturi;
    CCharRef m_VvCurve;
};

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
    bool SetKeyValue(QString& line) override;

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
