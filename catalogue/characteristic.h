#pragma once
// Characteristics: the root class (whether settings are whole steps, whether they count turns,
// how a setting is shown) and the valve characteristic, the Kv-by-setting curve of a valve with
// the queries that selection and the network calculation ask of it. SI throughout: q in m3/s,
// Dp in Pa, rho in kg/m3, nu in m2/s; Kv in m3/h at 1 bar.

#include "core/curvespline.h"
#include "core/data.h"

#include <memory>

class CBinIStream;
class CBinOStream;

class CDB_Characteristic : public CData {
    TV_DECLARE_CLASS(CDB_Characteristic)
public:
    CDB_Characteristic(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    virtual double GetSettingFromDpl(double Dpl) const;
    virtual double GetMinSetting() const;
    virtual double GetMaxSetting() const;
    // Keys "CDB_Characteristic::Discrete=" and "::MultiTurn="; true when the key was known.
    virtual bool SetKeyValue(const QString& line);

    // 0 continuous, 1 whole steps, -1 not defined.
    int GetDiscrete() const;
    bool IsDiscrete() const { return GetDiscrete() == 1; }
    // 1 selects the "turns" display, 0 the position display, -1 not defined.
    int GetMultiTurn() const;
    bool IsMultiTurnDefined() const { return m_iMultiTurn == 0 || m_iMultiTurn == 1; }
    int GetSettingDecimals() const;
    // The setting as shown, "*" marking the fully open valve; empty without setting range.
    QString FormatSetting(double setting, bool withText, bool* pFullyOpen = nullptr) const;

    int GetStoredDiscrete() const { return m_iDiscrete; }
    int GetStoredMultiTurn() const { return m_iMultiTurn; }

protected:
    // The block "{", Discrete, MultiTurn, "}" that derived bodies nest.
    void WriteCharacteristicBlock(CBinOStream& out, const QString& indent) const;
    // The "Inherited(ID)" body after its first line: the base is copied in, then up to
    // maxKeys key lines go to SetKeyValue, then the closing line is read.
    void ReadInheritedBody(CBinIStream& in, int& lineCounter, const QString& baseID, int maxKeys);
    // Reports a body whose first line is neither "{" nor an Inherited line.
    void ReportBadBody(const CBinIStream& in, const QString& first, int lineCounter) const;
    // The first line of a text body: true when it opens a block ("{"), whose lines and closing
    // line the class reads next. An "Inherited(ID)" body (ReadInheritedBody with maxKeys) or one
    // that begins otherwise (ReportBadBody) is read here, and false returned; so it is at the
    // end of the input.
    bool OpensBlock(CBinIStream& in, int& lineCounter, int maxKeys);

    qint32 m_iDiscrete = 2;
    qint32 m_iMultiTurn = 2;
};

class CDB_ValveCharacteristic : public CDB_Characteristic {
    TV_DECLARE_CLASS(CDB_ValveCharacteristic)
public:
    CDB_ValveCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_ValveCharacteristic() override;

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    double GetMinSetting() const override;
    double GetMaxSetting() const override;
    bool SetKeyValue(const QString& line) override;

    // The position selects a curve of the thermostatic characteristic; 0 means the Kv curve,
    // and the valve characteristic ignores it.
    virtual bool IsReynoldsCorrected() const { return m_iNumberOfCurves == 4; }
    virtual double GetKvMax(int position) const;
    virtual double GetKvMin(int position) const;
    virtual double GetKv(double setting, int position) const;
    virtual bool GetSettingRaw(double Kv, double* pSetting, int position) const;
    virtual double GetSetting(double Kv, int position) const;
    virtual double GetDpFullyOpen(double q, double rho, double nu, int position) const;
    virtual bool GetFlow(double* pq, double Dp, double setting, double rho, double nu, int position) const;
    virtual bool GetDp(double q, double* pDp, double setting, double rho, double nu, int position) const;

    double GetReynoldsCoef1(double setting) const { return GetCoef(setting, 1); }
    double GetReynoldsCoef2(double setting) const { return GetCoef(setting, 2); }
    double GetReynoldsCoef3(double setting) const { return GetCoef(setting, 3); }
    double GetMinMeasSetting() const { return m_dMinMeasSetting; }
    double GetMinRecSetting() const;
    double GetStoredMinRecSetting() const { return m_dMinRecSetting; }
    int GetNumberOfCurves() const { return m_iNumberOfCurves; }
    const CCurveSpline* GetCurve() const { return m_pCurve.get(); }

    // Rounding modes of the setting for a flow and a pressure drop (discrete settings only;
    // eNoRounding keeps the setting found, as continuous characteristics do).
    enum { eNoRounding = 1, eRoundNearest = 2, eRoundDown = 3, eRoundUp = 4 };
    bool GetSettingFromQDp(double q, double Dp, double* pSetting, double rho, double nu, int roundingMode) const;

protected:
    // The valve body "{", characteristic block, values, points, "}" that derived bodies nest.
    void WriteValveBody(CBinOStream& out, const QString& indent) const;
    // Kv on the curve at any setting of its range, whole or not; -1 outside it.
    double GetCurveKv(double setting) const;
    bool HasCurve() const { return m_pCurve && m_pCurve->GetCount() > 0; }

private:
    friend bool CalcValveSetting(double, double, double*, double, double, const CDB_ValveCharacteristic*, int);
    double GetCoef(double setting, int column) const;

    double m_dMinMeasSetting = 0.0;
    double m_dMinRecSetting = 0.0;
    std::unique_ptr<CCurveSpline> m_pCurve;
    qint32 m_iNumberOfCurves = 0;
};

// The setting at which the characteristic passes q at Dp, for the fluid's density and
// viscosity; rounded by the mode when settings are whole steps. False when no setting fits.
bool CalcValveSetting(double q, double Dp, double* pSetting, double rho, double nu,
                      const CDB_ValveCharacteristic* pChar, int roundingMode);
// A raw setting of whole steps rounded by the mode (eRound*; another mode leaves it), nearest
// no lower than lowest; false, s unchanged, where rounding down or up starts below lowest.
bool RoundDiscreteSetting(double& s, int roundingMode, double lowest);
