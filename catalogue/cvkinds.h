#pragma once
// The special kinds of control valve, each a control valve with one special characteristic:
// the pressure-independent valve (a built-in differential-pressure controller preset to a maximum
// flow), the thermostatic radiator valve or insert, the valve with a flow limiter and the
// combined differential-pressure controller, balancing and control valve. SI throughout: q in
// m3/s, Dp in Pa, rho in kg/m3, nu in m2/s.

#include "catalogue/controlvalve.h"

#include <QString>

class CDB_DpCBCVCharacteristic;
class CDB_FLCVCharacteristic;
class CDB_PICVCharacteristic;
class CDB_ThermoCharacteristic;

class CDB_PIControlValve : public CDB_ControlValve {
    TV_DECLARE_CLASS(CDB_PIControlValve)
public:
    CDB_PIControlValve(CDataBase* pDB, const QString& ID);
    ~CDB_PIControlValve() override;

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
    bool IsPICv() const override { return true; }
    CTableSet* GetActrSetTab() const override;

    CDB_PICVCharacteristic* GetPICVCharacteristic() const;
    // Each -1 without characteristic.
    double GetKvd() const;
    double GetQmax() const;
    // -1 also when the minimum differential pressure comes from the curve.
    double GetFc() const;
    double GetMaxSetting() const;
    // The least differential pressure the valve needs to control q; -1 above Qmax.
    double GetDpmin(double q, double rho) const;
    // The setting that limits the flow to q; the largest setting when even that passes less.
    double GetPresetting(double q, double rho, double nu) const;

    const QString& GetPICVCharID() const { return m_PICV.ID; }
    void SetPICVCharID(const QString& ID) { m_PICV.Set(this, ID); }

private:
    CCharRef m_PICV;
};

class CDB_ThermostaticValve : public CDB_ControlValve {
    TV_DECLARE_CLASS(CDB_ThermostaticValve)
public:
    CDB_ThermostaticValve(CDataBase* pDB, const QString& ID);
    ~CDB_ThermostaticValve() override;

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
    bool IsTrv() const override { return true; }

    CDB_ThermoCharacteristic* GetThermoCharacteristic() const;
    // Translated by the catalogue text table when it has the key, else the key itself.
    QString GetDescription() const;

    const QString& GetThermoCharID() const { return m_Thermo.ID; }
    const QString& GetRawDescription() const { return m_Description; }
    void SetThermoCharID(const QString& ID) { m_Thermo.Set(this, ID); }
    void SetDescription(const QString& text);

private:
    CCharRef m_Thermo;
    QString m_Description;
};

class CDB_FlowLimitedControlValve : public CDB_ControlValve {
    TV_DECLARE_CLASS(CDB_FlowLimitedControlValve)
public:
    CDB_FlowLimitedControlValve(CDataBase* pDB, const QString& ID);
    ~CDB_FlowLimitedControlValve() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // The valve characteristic stays the control part's; the flow limiter's is this one.
    CDB_Characteristic* GetCharacteristic() const override;
    bool IsFLCv() const override { return true; }

    CDB_FLCVCharacteristic* GetFLCVCharacteristic() const;
    QString GetDescription() const;

    const QString& GetFLCVCharID() const { return m_FLCV.ID; }
    const QString& GetRawDescription() const { return m_Description; }
    void SetFLCVCharID(const QString& ID) { m_FLCV.Set(this, ID); }
    void SetDescription(const QString& text);

private:
    CCharRef m_FLCV;
    QString m_Description;
};

class CDB_DpCBCValve : public CDB_ControlValve {
    TV_DECLARE_CLASS(CDB_DpCBCValve)
public:
    CDB_DpCBCValve(CDataBase* pDB, const QString& ID);
    ~CDB_DpCBCValve() override;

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
    bool IsDpCBCv() const override { return true; }
    // "DPCBCVACTSET_TAB": the sets of these valves are kept apart from the control valves'.
    CTableSet* GetActrSetTab() const override;

    CDB_DpCBCVCharacteristic* GetDpCBCVCharacteristic() const;
    // Each -1 when it cannot be given (no characteristic, a flow or density not positive, ...).
    double GetDpFullyOpen(double q, double rho) const;
    // The pressure drop through the fully open valve plus the controller's rise and the extra
    // differential pressure (a negative extra counts as none).
    double GetDpmin(double q, double rho, double extraDp) const;
    double GetDplmin() const;
    // How far the controller's rise at q exceeds the project's least controlled Dp.
    double GetDpExcess(double q) const;
    double GetDpAbove(double q, double Dp) const;
    double GetDpReduced(double q, double rho, double Dp) const;
    double GetSettingForQ(double q, double rho, double Dp) const;
    double GetMaxSetting() const;
    double GetQmax() const;
    // "[low-high] " in the user's differential-pressure unit, "x" for an end that cannot be given.
    QString FormatDplRange(double q, bool withUnit) const;

    const QString& GetDPCBCVCharID() const { return m_DpCBCV.ID; }
    void SetDPCBCVCharID(const QString& ID) { m_DpCBCV.Set(this, ID); }

private:
    // The controller's rise at q; -1 without characteristic.
    double DeltaPk(double q) const;

    CCharRef m_DpCBCV;
};
