#pragma once
// Curves of the catalogue that are objects of their own: a general curve of x against one to
// five value columns, and the working curve of a pressurisation unit.

#include "core/curvespline.h"
#include "core/data.h"

#include <memory>

class CDB_Curve : public CData {
    TV_DECLARE_CLASS(CDB_Curve)
public:
    CDB_Curve(CDataBase* pDB, const QString& ID);
    ~CDB_Curve() override;

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    // A curve the reader would reject (fewer than two points, no curve, a column count outside
    // 1 to 5) is reported and fails the stream instead of making the whole file unreadable.
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    virtual bool SetKeyValue(const QString& line);

    // The smallest normalised double without curve; x is clamped into the curve's range.
    double GetValue(double x, int column) const;
    const CCurveSpline* GetCurve() const { return m_pCurve.get(); }
    // What the binary record can hold and its reader accepts.
    bool IsStorable() const;

    static constexpr int kMaxColumns = 5;

protected:
    // The curve's own block ("{", column count, points, "}"), nested in derived bodies.
    void WriteCurveBlock(CBinOStream& out, const QString& indent) const;
    void ReadCurveBlock(CBinIStream& in, int& lineCounter);
    void WriteCurveRecord(CBinOStream& out) const;
    bool ReadCurveRecord(CBinIStream& in);

    std::unique_ptr<CCurveSpline> m_pCurve;
};

// x = flow in m3/s; columns = the pressure in Pa the unit delivers at that flow (one, or two
// with a second limit curve).
class CDB_DromelCurve : public CDB_Curve {
    TV_DECLARE_CLASS(CDB_DromelCurve)
public:
    CDB_DromelCurve(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    // Throws std::invalid_argument for a pair with fewer than two numbers or an empty name.
    bool SetKeyValue(const QString& line) override;

    double GetqNmin() const { return m_dqNmin; }
    double GetqNmax() const { return m_dqNmax; }
    double GetPmin() const { return m_dPmin; }
    double GetPmax() const { return m_dPmax; }
    // The name translated through the catalogue text table, else the key itself.
    QString GetCurveName() const;
    // The text key as the sources give it.
    const QString& GetCurveNameKey() const { return m_CurveName; }

private:
    double m_dqNmin = 0.0;
    double m_dqNmax = 0.0;
    double m_dPmin = 0.0;
    double m_dPmax = 0.0;
    QString m_CurveName;
    mutable QString m_CachedName; // the last translation found
};
