#pragma once
// The roots of the catalogue's product-like classes. CDB_Thing adds a few stored flags and the
// key-line parser that every catalogue class extends: a key line names a value of one class
// level ("CDB_Thing::Hidden=1"), and each level either takes the line or hands it to its base.
// CDB_HydroThing adds what every water-carrying item has: the temperature range, the pressure
// range and the nominal pressure (PN) classes it belongs to.

#include "core/data.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class CDB_RuledTable;
class CDB_StringID;
class CSortedList;
class CTable;

class CDB_Thing : public CData {
    TV_DECLARE_CLASS(CDB_Thing)
public:
    // FreeInt1 bits that mark a special product.
    static constexpr quint32 kSpecialBits = 0x6;

    CDB_Thing(CDataBase* pDB, const QString& ID);
    ~CDB_Thing() override;

    // mode not 0: asks for the special products (FreeInt1 bit 1 or 2), 0 for the others.
    bool IsAvailable(int mode = 0) const override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    virtual void CopyFrom(CData* pSource);
    // True when a class level took the line and knew its key; the line is changed in place.
    virtual bool SetKeyValue(const QString& line);

    bool IsSpecial() const { return (m_uFreeInt1 & kSpecialBits) != 0; }
    bool IsFixed() const { return m_iFixed != 0; }
    int GetFixed() const { return m_iFixed; }
    void SetFixed(int v) { m_iFixed = v; }
    quint32 GetFreeInt1() const { return m_uFreeInt1; }
    quint32 GetFreeInt2() const { return m_uFreeInt2; }
    void SetFreeInt1(quint32 v) { m_uFreeInt1 = v; }
    void SetFreeInt2(quint32 v) { m_uFreeInt2 = v; }

protected:
    // The inheriting body: an "Inherited(ID)" first line, the copy of that object, then a block
    // of key lines. False (nothing read) when the first line is not such a line.
    bool ReadInheritedForm(CBinIStream& in, int& lineCounter, const QString& firstLine);

    qint32 m_iFixed = 0;
    quint32 m_uFreeInt1 = 0;
    quint32 m_uFreeInt2 = 0;
};

// The entries of a PN table that have a number (GetPNNumber), with it, in table order: taken
// once where many products look their PN up in the same table, which must not change meanwhile.
struct SPNScale {
    const CTable* table = nullptr;
    std::vector<std::pair<const CData*, double>> entries;
};
SPNScale TakePNScale(const CTable* pPN);

class CDB_HydroThing : public CDB_Thing {
    TV_DECLARE_CLASS(CDB_HydroThing)
public:
    // Temperatures at or below this are undefined.
    static constexpr double kAbsoluteZero = -273.15;

    CDB_HydroThing(CDataBase* pDB, const QString& ID);
    ~CDB_HydroThing() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // "Tmin/Tmax" in the user's temperature unit, "-" for an undefined end.
    QString GetTempRange(bool withUnit) const;
    bool IsPressureInRange(double p) const { return p >= m_dPlow && p <= m_dPmax; }
    // The highest or lowest PN object; the result lives until the next call.
    const IDPTR& GetPNIDPtr(bool highest) const;
    // The same, with the numbers of the PN table's entries taken from scale when it is the
    // scale of the table this object's PN is looked for in.
    const IDPTR& GetPNIDPtr(bool highest, const SPNScale& scale) const;
    bool IsPNIncluded(const QString& ID) const;
    QString GetPN() const;
    void GetPNList(CSortedList* pList) const;
    // The number of the highest or lowest PN; -1 without one.
    double GetPNValue(bool highest) const;
    CDB_RuledTable* GetPNRangeTable() const;
    // An empty ID removes the reference; another one is taken only when there is none yet.
    void SetPNRangeID(const QString& ID, bool resolve);
    // The stored reference's ID; empty when there is none.
    QString GetPNRangeID() const { return m_PNRange ? m_PNRange->ID : QString(); }

    double GetPlow() const { return m_dPlow; }
    double GetPmax() const { return m_dPmax; }
    double GetTmax() const { return m_dTmax; }
    double GetTmin() const { return m_dTmin; }
    bool IsPNSpan() const { return m_bPNSpan; }
    void SetPlow(double v) { m_dPlow = v; }
    void SetPmax(double v) { m_dPmax = v; }
    void SetTmax(double v) { m_dTmax = v; }
    void SetTmin(double v) { m_dTmin = v; }
    void SetPNSpan(bool b) { m_bPNSpan = b; }

protected:
    // The pressure value "low\high" ("d" before the low part: every PN between); the text
    // reader and the key parser differ in when a plain low part spans.
    void SetPressureValue(const QString& text, bool fromTextBody);
    // The number of the PN object "PN_1" of the owning database, 0 without it.
    double GetPN1Value() const;
    CTable* GetPNTable() const;

    double m_dPlow = 0;
    double m_dPmax = 0;
    double m_dTmax = 0;
    double m_dTmin = 0;
    bool m_bPNSpan = false;
    std::optional<IDPTR> m_PNRange;
    mutable IDPTR m_PNResult;
};

// The number in a PN object's ID1; false when the object is not a lookup entry.
bool GetPNNumber(const CData* pObject, double& value);
