#pragma once
// The maker's differential-pressure controllers: a product with its Dp-controller characteristic
// (Kv range, proportional band, controllable Dp range) and the side of the circuit it sits on.

#include "catalogue/valves.h"

#include <QString>

class CDB_DpCCharacteristic;

class CDB_DpController : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_DpController)
public:
    // Mounting location; the text database names them "#eDpCLoc_DownStream" and so on.
    enum DpCLoc { eDpCLoc_DownStream = 0, eDpCLoc_UpStream = 1, eDpCLoc_None = 2 };

    CDB_DpController(CDataBase* pDB, const QString& ID);
    ~CDB_DpController() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    using CDB_Product::GetName;
    // The product name, a blank and the controllable range with its unit.
    void GetName(QString& out) const override { GetName(out, true); }
    void GetName(QString& out, bool withUnit) const;
    CDB_Characteristic* GetCharacteristic() const override;

    CDB_DpCCharacteristic* GetDpCCharacteristic() const;
    const QString& GetCharactID() const { return m_Charact.ID; }
    void SetCharactID(const QString& ID);
    int GetDpCLoc() const { return m_iDpCLoc; }
    void SetDpCLoc(int loc) { m_iDpCLoc = loc; }

    // The characteristic's values; -1 without characteristic.
    double GetKvm() const;
    double GetDplmin() const;
    double GetDplmax() const;
    // Dp raised by the proportional band when the project's technical parameters ask for it;
    // Dp itself when they do not (or are missing) or without characteristic, -1 when the band
    // is undefined (a band curve that is missing).
    double GetDplPlusPB(double Dp) const;
    // "[low-high] " in the user's differential-pressure unit, "x" for an undefined end; the unit
    // name follows when asked.
    QString FormatDplRange(bool withUnit) const;

    // The constant name of a location, empty for a value that has none.
    static QString DpCLocName(int loc);

private:
    CCharRef m_Charact;
    qint32 m_iDpCLoc = eDpCLoc_DownStream;
};
