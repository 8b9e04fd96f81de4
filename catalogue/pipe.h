#pragma once
// One pipe of a pipe series: name, nominal size, inner diameter and roughness, and its
// pressure drop per metre.

#include "catalogue/thing.h"

#include <QString>

class CDB_Pipe : public CDB_HydroThing {
    TV_DECLARE_CLASS(CDB_Pipe)
public:
    CDB_Pipe(CDataBase* pDB, const QString& ID);
    ~CDB_Pipe() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // The name translated by the catalogue text table when it has it.
    QString GetName() const;
    // Pa/m for a flow (m3/s), a density (kg/m3) and a kinematic viscosity (m2/s); 0 when a
    // value, the diameter or the roughness is not positive.
    double GetLinDp(double q, double rho, double nu) const;
    // The size object in the given database, or in the pipe's own when null.
    IDPTR GetSizeIDPtr(CDataBase* pDB = nullptr) const;
    QString GetSize(CDataBase* pDB = nullptr) const;
    // The size object's ID1 as an integer; -1 without size object.
    int GetSizeKey(CDataBase* pDB = nullptr) const;

    const QString& GetRawName() const { return m_Name; }
    const QString& GetSizeID() const { return m_SizeID; }
    double GetDi() const { return m_dDi; }
    double GetRoughness() const { return m_dRoughness; }
    void SetName(const QString& name) { m_Name = name; }
    void SetSizeID(const QString& ID) { m_SizeID = CutID(ID); }
    void SetDi(double d) { m_dDi = d; }
    void SetRoughness(double k) { m_dRoughness = k; }

protected:
    QString m_Name;
    QString m_SizeID;
    double m_dDi = -1;
    double m_dRoughness = -1;
};
