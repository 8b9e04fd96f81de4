#pragma once
// Valve characteristics that need more than a Kv curve: thermostatic radiator valves (Kv curves
// by position of the head), pressure-independent control valves (design Kv, controller figure
// and maximum flow by setting), flow-limited control valves (flow by setting, minimum
// differential pressure of two flow ranges) and combined controller, balancing and control
// valves (two curve objects). They keep the Kv curve, queries, bodies and record of the valve
// characteristic.

#include "catalogue/characteristic.h"

#include <vector>

class CDB_Curve;

class CDB_ThermoCharacteristic : public CDB_ValveCharacteristic {
    TV_DECLARE_CLASS(CDB_ThermoCharacteristic)
public:
    CDB_ThermoCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_ThermoCharacteristic() override;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // A position p > 0 that the thermostatic curve defines works on its column p - 1; any
    // other position works on the Kv curve, as the valve characteristic does.
    bool IsReynoldsCorrected() const override { return false; }
    double GetKvMax(int position) const override;
    double GetKvMin(int position) const override;
    double GetKv(double setting, int position) const override;
    bool GetSettingRaw(double Kv, double* pSetting, int position) const override;
    double GetSetting(double Kv, int position) const override;
    // GetDpFullyOpen is the valve characteristic's, through the position-aware GetDp.
    bool GetFlow(double* pq, double Dp, double setting, double rho, double nu, int position) const override;
    bool GetDp(double q, double* pDp, double setting, double rho, double nu, int position) const override;

    using CDB_ValveCharacteristic::GetSettingFromQDp;
    bool GetSettingFromQDp(double q, double Dp, double* pSetting, double rho, double nu, int roundingMode,
                           int position) const;

    const CCurveSpline* GetThermoCurve() const { return m_pThermoCurve.get(); }
    // True when the thermostatic curve defines that position (1 .. column count).
    bool IsPositionDefined(int position) const;

private:
    void SetThermoCurve(std::unique_ptr<CCurveSpline> curve);

    std::unique_ptr<CCurveSpline> m_pThermoCurve;
    std::vector<quint8> m_ColumnDefined; // one per column; 0 where a point holds exactly -1
};

class CDB_PICVCharacteristic : public CDB_ValveCharacteristic {
    TV_DECLARE_CLASS(CDB_PICVCharacteristic)
public:
    CDB_PICVCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_PICVCharacteristic() override;

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    double GetKvd() const { return m_dKvd; }
    // -1 when the Dpmin comes from the curve.
    double GetFc() const { return m_bHasDpminCurve ? -1.0 : m_dFc; }
    double GetQmax() const { return m_dQmax; }
    bool HasQmaxCurve() const { return m_bHasQmaxCurve != 0; }
    bool HasDpminCurve() const { return m_bHasDpminCurve != 0; }
    int GetQmaxDpminChar() const { return m_iQmaxDpminChar; }
    const CCurveSpline* GetQmaxDpminCurve() const { return m_pQmaxDpminCurve.get(); }

    // The Qmax/Dpmin curve; each -1 without curve (or without the Dpmin column).
    double GetQmaxCurveMinSetting() const;
    double GetQmaxCurveMaxSetting() const;
    double GetMinQmax() const { return ColumnMin(0); }
    double GetMaxQmax() const { return ColumnMax(0); }
    double GetMinDpmin() const { return ColumnMin(1); }
    double GetMaxDpmin() const { return ColumnMax(1); }
    double GetQmaxAtSetting(double setting) const { return ColumnAt(setting, 0); }
    double GetDpminAtSetting(double setting) const { return ColumnAt(setting, 1); }
    double GetSettingForQmax(double q) const { return SettingForColumn(q, 0); }
    double GetSettingForDpmin(double Dp) const { return SettingForColumn(Dp, 1); }

private:
    bool HasColumn(int column) const;
    double ColumnMin(int column) const;
    double ColumnMax(int column) const;
    double ColumnAt(double setting, int column) const;
    double SettingForColumn(double value, int column) const;
    void SetQmaxDpminChar(int n);
    // The columns of the record's points, as its reader takes them.
    int RecordColumns() const { return m_bHasQmaxCurve ? (m_bHasDpminCurve ? 2 : 1) : 0; }

    double m_dKvd = 0.0;
    double m_dFc = 0.0;
    double m_dQmax = 0.0;
    quint8 m_bHasQmaxCurve = 0;
    quint8 m_bHasDpminCurve = 0;
    std::unique_ptr<CCurveSpline> m_pQmaxDpminCurve;
    qint32 m_iQmaxDpminChar = 0;
};

class CDB_FLCVCharacteristic : public CDB_ValveCharacteristic {
    TV_DECLARE_CLASS(CDB_FLCVCharacteristic)
public:
    CDB_FLCVCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_FLCVCharacteristic() override;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The minimum differential pressure at a setting, from the flow limited there.
    double GetDpmin(double setting) const;
    // The setting that limits the flow to q (a different query from the Kv one it hides).
    using CDB_ValveCharacteristic::GetSetting;
    double GetSetting(double q) const;

    double GetV1() const { return m_dV1; }
    double GetDp1() const { return m_dDp1; }
    double GetqLow1() const { return m_dqLow1; }
    double GetqHigh1() const { return m_dqHigh1; }
    double GetDp2() const { return m_dDp2; }
    double GetqLow2() const { return m_dqLow2; }
    double GetqHigh2() const { return m_dqHigh2; }
    const CCurveSpline* GetFlowCurve() const { return m_pFlowCurve.get(); }

private:
    double m_dV1 = 0.0;
    double m_dDp1 = 0.0;
    double m_dqLow1 = 0.0;
    double m_dqHigh1 = 0.0;
    double m_dDp2 = 0.0;
    double m_dqLow2 = 0.0;
    double m_dqHigh2 = 0.0;
    std::unique_ptr<CCurveSpline> m_pFlowCurve;
};

class CDB_DpCBCVCharacteristic : public CDB_ValveCharacteristic {
    TV_DECLARE_CLASS(CDB_DpCBCVCharacteristic)
public:
    CDB_DpCBCVCharacteristic(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    double GetKvm() const { return m_dKvm; }
    double GetQmin() const { return m_dQmin; }
    double GetQmax() const { return m_dQmax; }
    double GetDplmin() const { return m_dDplmin; }
    const QString& GetFlowDeltaPkCurveID() const { return m_FlowDeltaPkCurveID.ID; }
    const QString& GetSettingKvcCurveID() const { return m_SettingKvcCurveID.ID; }
    // The curve objects, or null (empty ID, no such object, not a curve).
    const CDB_Curve* GetFlowDeltaPkCurve() const;
    const CDB_Curve* GetSettingKvcCurve() const;

    // The controller's pressure rise at a flow (a flow above Qmax counts as Qmax).
    double GetDeltaPk(double q) const;
    // The setting whose control-part Kv passes q at Dp (not the Kv query it hides).
    using CDB_ValveCharacteristic::GetSetting;
    double GetSetting(double Dp, double q, double rho) const;

private:
    double m_dKvm = 0.0;
    double m_dQmin = 0.0;
    double m_dQmax = 0.0;
    double m_dDplmin = 0.0;
    IDPTR m_FlowDeltaPkCurveID;
    IDPTR m_SettingKvcCurveID;
};
