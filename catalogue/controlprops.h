#pragma once
// How a control valve is controlled, the properties of water/additive mixtures and the close-off
// differential pressure of control valves over the actuator's force or torque.

#include "core/additproptable.h"
#include "core/curvespline.h"
#include "core/data.h"

#include <array>
#include <memory>

// Control types as the queries number them.
enum CtrlType : int {
    eCtrlTypeAny = -1,
    eCtrlTypeProportional = 0,
    eCtrlTypeOnOff = 1,
    eCtrlType3Point = 2,
};

class CDB_ControlProperties : public CData {
    TV_DECLARE_CLASS(CDB_ControlProperties)
public:
    static constexpr int kFieldCount = 6;

    CDB_ControlProperties(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // 0 two-way, 1 three-way, 2 four-way.
    int GetCvFunc() const { return m_Fields[0]; }
    int GetSecondCode() const { return m_Fields[1]; }
    int GetCtrlCode() const { return m_Fields[2]; }
    // The six fields in stored order (0..5); 0 for another index.
    int GetValue(int index) const;
    void SetValue(int index, int value);

    // A function of 3 or more matches any valve; a code above 3 any second code.
    bool IsMatching(int function, int code) const;
    bool IsCtrlTypeCompatible(int requested, bool relaxed) const;
    // The control type to show: on-off, proportional or -1.
    int GetCtrlType() const;

    // Translated names (the key itself without translation).
    static QString GetCtrlTypeStr(int ctrlType, bool shortForm);
    static QString GetCvFuncStr(int function);

private:
    std::array<qint32, kFieldCount> m_Fields{0, 1, 1, 0, -1, 0};
};

// Density, kinematic viscosity, specific heat and a fourth value of a water/additive mixture by
// concentration and temperature, in the units of the sources.
class CDB_AdditCharacteristic : public CData {
    TV_DECLARE_CLASS(CDB_AdditCharacteristic)
public:
    CDB_AdditCharacteristic(CDataBase* pDB, const QString& ID);
    ~CDB_AdditCharacteristic() override;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // False exactly for a table of the concentrations 0 and 100 alone.
    bool IsConcentrationDependent() const;
    // The lowest tabulated temperature at the concentration (0 for a table that does not depend
    // on it).
    double GetFreezingPoint(double concentration) const;
    // The highest one; DBL_MAX when the limits cannot be given.
    double GetMaxTemp(double concentration) const;
    // Status of the interpolation (5, 3 or 4 clamped, 1 outside, 6 no data); the outputs are
    // left as they were with 1 and 6. The status is kept as the last status.
    int GetAdditProp(double concentration, double temperature, double& density, double& kinVisc,
                     double& specifHeat, double& fourth);
    double GetMaxConcentration() const;
    int GetLastStatus() const { return m_iLastStatus; }

    const CAdditPropTable& GetTable() const { return *m_pTable; }
    // For the reader and tests: one tabulated point.
    bool AddPoint(double concentration, double temperature, const AdditValues& values);
    bool BuildTempLimits() { return m_pTable->BuildTempLimits(); }

private:
    std::unique_ptr<CAdditPropTable> m_pTable;
    qint32 m_iLastStatus = ADDIT_INTERPOLATED;
};

class CDB_CloseOffChar : public CData {
    TV_DECLARE_CLASS(CDB_CloseOffChar)
public:
    CDB_CloseOffChar(CDataBase* pDB, const QString& ID);
    ~CDB_CloseOffChar() override;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    int GetFirstInt() const { return m_iFirst; }
    int GetSecondInt() const { return m_iSecond; }
    void SetFirstInt(int v) { m_iFirst = v; }
    void SetSecondInt(int v) { m_iSecond = v; }
    // Null until a body or record gave the curve.
    const CCurveSpline* GetCurve() const { return m_pCurve.get(); }
    // Creates the curve when there is none.
    bool AddPoint(double force, double dp);

    // The close-off differential pressure at an actuator force or torque; -1 without points.
    double GetCloseOffDp(double force) const;
    // The force or torque needed for a close-off differential pressure; -1 when the curve never
    // reaches it.
    double GetForceForDp(double dp) const;

private:
    qint32 m_iFirst = 0;
    qint32 m_iSecond = 0;
    std::unique_ptr<CCurveSpline> m_pCurve;
};
