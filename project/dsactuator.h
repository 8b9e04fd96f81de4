#pragma once
// Actuators and adapters chosen in the direct selection without a valve: CDS_Actuator keeps an
// actuator with the accessories chosen for it, CDS_Accessory a single accessory. Both carry a
// selection information record so that they appear in the lists of selected products.
//
// Invariant: the product and accessory references name objects of the product database and are
// followed afresh on use; the actuator's accessories keep the order they were added in.
//
// GetIDPtr() of these records answers the chosen product; the record's own reference stays
// reachable through CData::GetIDPtr().

#include "core/data.h"
#include "project/selectedinfos.h"

#include <memory>
#include <vector>

class CDB_Accessory;
class CDB_Actuator;
class CDB_RuledTableBase;

class CDS_Actuator : public CData {
    TV_DECLARE_CLASS(CDS_Actuator)
public:
    static constexpr quint8 kVersion = 2;

    struct AccessoryEntry {
        IDPTR IDPtr;
        bool ByPair = false;
    };

    CDS_Actuator(CDataBase* pDB, const QString& ID);
    ~CDS_Actuator() override;

    CSelectedInfosBase* GetpSelectedInfos() const override { return m_pSelectedInfos.get(); }
    // Keys 39 names and 118 reference texts of the actuators (0 when either is missing); other
    // keys and records of another class the stored-object comparison.
    int Compare(const CData* pOther, int key) const override;
    // Version 2: u8 2, the CData part, the actuator ID, the information, i32 count, per
    // accessory its ID and u8 by pair.
    void Write(CBinOStream& out) const override;
    // Versions 1 (no by-pair byte: false) and 2. False for another version, an ID over 23
    // characters, an information record that does not read, a count the bytes left cannot hold.
    bool Read(CBinIStream& in) override;

    // The actuator, followed in the product database; empty without one.
    IDPTR GetIDPtr() const;
    CDB_Actuator* GetActuator() const;
    // Stores a value that differs and marks the database modified.
    void SetIDPtr(const IDPTR& actuator);
    // Appends an accessory, by pair when the rule table says so; marks the database modified.
    void AddAccessory(const IDPTR& accessory, const CDB_RuledTableBase* pRuleTable = nullptr);
    void AddAccessoryEntry(const AccessoryEntry& entry);
    const std::vector<AccessoryEntry>& GetAccessories() const { return m_Accessories; }
    // The actuator, the accessories (replacing the target's) and the information.
    void CopyTo(CDS_Actuator& target) const;

    CSelectedInfos* GetpSelInfos() const { return m_pSelectedInfos.get(); }

private:
    std::unique_ptr<CSelectedInfos> m_pSelectedInfos;
    IDPTR m_ActuatorIDPtr;
    std::vector<AccessoryEntry> m_Accessories;
};

class CDS_Accessory : public CData {
    TV_DECLARE_CLASS(CDS_Accessory)
public:
    static constexpr quint8 kVersion = 1;

    CDS_Accessory(CDataBase* pDB, const QString& ID);
    ~CDS_Accessory() override;

    CSelectedInfosBase* GetpSelectedInfos() const override { return m_pSelectedInfos.get(); }
    // Keys 39 names and 118 article numbers of the accessories (0 when either is missing);
    // other keys and records of another class the stored-object comparison.
    int Compare(const CData* pOther, int key) const override;
    // Version 1: u8 1, the CData part, the accessory ID, the information.
    void Write(CBinOStream& out) const override;
    // Exactly version 1; false as CDS_Actuator::Read.
    bool Read(CBinIStream& in) override;

    // The accessory, followed in the product database; empty without one.
    IDPTR GetIDPtr() const;
    CDB_Accessory* GetAccessory() const;
    // Stores a value that differs and marks the database modified.
    void SetIDPtr(const IDPTR& accessory);
    // The accessory and the information.
    void CopyTo(CDS_Accessory& target) const;

    CSelectedInfos* GetpSelInfos() const { return m_pSelectedInfos.get(); }

private:
    std::unique_ptr<CSelectedInfos> m_pSelectedInfos;
    IDPTR m_AccessoryIDPtr;
};
