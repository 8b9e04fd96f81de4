#pragma once
// Characteristics that are not Kv-by-setting curves: the differential-pressure controller, the
// flow/pressure-drop characteristic of separators and similar products, and the fixed Kv values
// of fixed orifices, commissioning sets and venturi valves. SI units.

#include "catalogue/characteristic.h"

class CDB_Curve;

class CDB_DpCCharacteristic : public CDB_Characteristic {
    TV_DECLARE_CLASS(CDB_DpCCharacteristic)
public:
    CDB_DpCCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_DpCCharacteristic() override;

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The controller setting that stabilises Dpl; -1 outside the set-point curve or without it.
    double GetSettingFromDpl(double Dpl) const override;
    double GetMinSetting() const override;
    double GetMaxSetting() const override;
    // Throws std::invalid_argument for a pair value with fewer than two numbers.
    bool SetKeyValue(const QString& line) override;

    enum { ePBRelative = 0, ePBAbsolute = 1, ePBCurve = 2 };
    bool IsPBAbsolute() const { return m_iPBType == ePBAbsolute; }
    // The proportional band; for a PB curve the curve's value at Dp, kept as the last PB
    // (-1 when the curve is missing).
    double GetPB(double Dp);
    double GetQmin(double rho, double Dp) const;
    double GetQmax(double rho) const;
    bool GetDpFullyOpen(double q, double* pDp, double rho) const;
    const CDB_Curve* GetPBCurve() const;

    double GetKvmin() const { return m_dKvmin; }
    double GetKvm() const { return m_dKvm; }
    int GetPBType() const { return m_iPBType; }
    double GetStoredPB() const { return m_dPB; }
    double GetDplmin() const { return m_dDplmin; }
    double GetDplmax() const { return m_dDplmax; }
    double GetStoredQmin() const { return m_dQmin; }
    double GetStoredQmax() const { return m_dQmax; }
    const QString& GetPBCurveID() const { return m_PBCurveID.ID; }
    const CCurveSpline* GetSetPointCurve() const { return m_pSetPointCurve.get(); }
    int GetSetPointColumns() const { return m_iSetPointColumns; }

private:
    bool HasSetPoints() const { return m_pSetPointCurve && m_pSetPointCurve->GetCount() > 0; }
    void WriteBody(CBinOStream& out, const QString& indent) const;

    double m_dKvmin = -1.0;
    double m_dKvm = -1.0;
    qint32 m_iPBType = 0;
    double m_dPB = -1.0;
    double m_dDplmin = -1.0;
    double m_dDplmax = -1.0;
    double m_dQmin = -1.0;
    double m_dQmax = -1.0;
    IDPTR m_PBCurveID;
    std::unique_ptr<CCurveSpline> m_pSetPointCurve;
    qint32 m_iSetPointColumns = 1;
};

class CDB_QDpCharacteristic : public CDB_Characteristic {
    TV_DECLARE_CLASS(CDB_QDpCharacteristic)
public:
    CDB_QDpCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_QDpCharacteristic() override;

    // Copy and the key parser are those of the characteristic.
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    enum { eKindUndefined = -1, eKindFixedKv = 0, eKindCurve = 1 };
    int GetKind() const { return m_iKind; }
    double GetQmin() const { return m_dQmin; }
    double GetQnom() const { return m_dQnom; }
    double GetQmax() const { return m_dQmax; }
    double GetStoredKv() const { return m_dKv; }
    const CCurveSpline* GetQDpCurve() const { return m_pCurve.get(); }

    // Each -1 when what it needs is undefined.
    double GetDp(double q, double rho) const;
    double GetDpQmin(double rho) const { return DpAt(m_dQmin, rho); }
    double GetDpQnom(double rho) const { return DpAt(m_dQnom, rho); }
    double GetDpQmax(double rho) const { return DpAt(m_dQmax, rho); }
    double GetQForDp(double Dp, double rho) const;
    double GetKv(double q, double rho) const;
    double GetKvQmin(double rho) const { return KvAt(m_dQmin, rho); }
    double GetKvQnom(double rho) const { return KvAt(m_dQnom, rho); }
    double GetKvQmax(double rho) const { return KvAt(m_dQmax, rho); }

private:
    bool HasPoints() const { return m_pCurve && m_pCurve->GetCount() > 0; }
    double DpAt(double q, double rho) const;
    double KvAt(double q, double rho) const;

    double m_dQmin = -1.0;
    double m_dQnom = -1.0;
    double m_dQmax = -1.0;
    qint32 m_iKind = -1;
    double m_dKv = -1.0;
    std::unique_ptr<CCurveSpline> m_pCurve;
};

class CDB_FixOCharacteristic : public CData {
    TV_DECLARE_CLASS(CDB_FixOCharacteristic)
public:
    CDB_FixOCharacteristic(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    // Copy is the CData one: only the flags.
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    double GetKv() const { return m_dKv; }
    double GetKvSignal() const { return m_dKvSignal; }

private:
    double m_dKv = -1.0;
    double m_dKvSignal = -1.0;
};

class CDB_VenturiCharacteristic : public CData {
    TV_DECLARE_CLASS(CDB_VenturiCharacteristic)
public:
    CDB_VenturiCharacteristic(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    // Copy is the CData one: only the flags.
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    double GetKvSignal() const { return m_dKvSignal; }

private:
    double m_dKvSignal = -1.0;
};
