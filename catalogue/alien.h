#pragma once
// Products of other makers, mainly their balancing valves, so that a network can hold and
// compute them; and the three tables that hold them.

#include "catalogue/thing.h"
#include "core/table.h"

#include <QString>

class CDB_ValveCharacteristic;

class CDB_AlienProduct : public CDB_Thing {
    TV_DECLARE_CLASS(CDB_AlienProduct)
public:
    CDB_AlienProduct(CDataBase* pDB, const QString& ID) : CDB_Thing(pDB, ID) {}
    ~CDB_AlienProduct() override = default;

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    void ApplyFilterFlags(CFieldTab* pTab, const QString& line) override;

    const QString& GetName() const { return m_Name; }
    IDPTR GetFamilyIDPtr() const;
    IDPTR GetSizeIDPtr() const;

    void SetName(const QString& text) { m_Name = text; }
    void SetFamilyID(const QString& ID) { m_FamilyID.Clear(); m_FamilyID.SetID(ID); }
    void SetSizeID(const QString& ID) { m_SizeID.Clear(); m_SizeID.SetID(ID); }

protected:
    // The whole block of this level, its opening line included, as a derived body reads it.
    void ReadAlienBlock(CBinIStream& in, int& lineCounter);

private:
    QString m_Name;
    mutable IDPTR m_FamilyID;
    mutable IDPTR m_SizeID;
};

class CDB_AlienRegValve : public CDB_AlienProduct {
    TV_DECLARE_CLASS(CDB_AlienRegValve)
public:
    CDB_AlienRegValve(CDataBase* pDB, const QString& ID) : CDB_AlienProduct(pDB, ID) {}
    ~CDB_AlienRegValve() override = default;

    bool CrossCheck() override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    IDPTR GetCharactIDPtr() const;
    CDB_ValveCharacteristic* GetValveCharacteristic() const;
    void SetCharactID(const QString& ID) { m_CharactID.Clear(); m_CharactID.SetID(ID); }

    double m_dValue = 0;

private:
    mutable IDPTR m_CharactID;
};

class CRegValvAlienTab : public CTable {
    TV_DECLARE_CLASS(CRegValvAlienTab)
public:
    CRegValvAlienTab(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}
    ~CRegValvAlienTab() override = default;
};

class CFamAlienTab : public CTable {
    TV_DECLARE_CLASS(CFamAlienTab)
public:
    CFamAlienTab(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}
    ~CFamAlienTab() override = default;
};

class CCharAlienTab : public CTable {
    TV_DECLARE_CLASS(CCharAlienTab)
public:
    CCharAlienTab(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}
    ~CCharAlienTab() override = default;
};
