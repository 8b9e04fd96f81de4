#pragma once
// The two companions of every stored selection: what the user adds to the chosen product
// (references, remark, quantity, price, the row number in the lists of selected products and the
// fluid of the selection), and the catalogue accessories chosen with it in three categories. Both
// are plain members of their record and are written inside its binary form.
//
// Invariant: the accessory list is ordered by category (0 ordinary, 1 control-valve adapter, 2
// accessory of a control set chosen as a package); within a category entries keep the order they
// were added in, duplicates included.

#include "core/data.h"
#include "project/waterchar.h"

#include <QString>
#include <map>

class CBinIStream;
class CBinOStream;
class CDB_RuledTableBase;

class CSelectedInfos : public CSelectedInfosBase {
public:
    static constexpr quint8 kVersion = 2;
    static constexpr int kMaxTextLength = 1023;

    // Quantity, price and indexes 0, empty texts, water at 20 degC; owner may be null.
    explicit CSelectedInfos(CData* pOwner) : m_pOwner(pOwner) {}

    // Index 0 reference 1, index 1 reference 2; any other index does nothing.
    void SetReference(int index, const QString& text);
    // Each stores the value only when it differs and then marks the owner's database modified
    // (the temporary index too, although it is never stored).
    void SetQuantity(int quantity);
    void SetPrice(double price);
    void SetRemark(const QString& remark);
    void SetTempIndex(int index);
    void SetRowIndex(int row);
    void SetEditedObjIDPtr(const IDPTR& ref) { m_EditedObj = ref; }
    // The other hub this hub's selection replaces (never stored, never copied); empty for none.
    void SetLinkedHubIDPtr(const IDPTR& ref) { m_LinkedHub = ref; }
    IDPTR GetLinkedHubIDPtr() const { return m_LinkedHub; }
    void ResetLinkedHubIDPtr() { m_LinkedHub = IDPTR(); }

    // Reference 1 for index 0, reference 2 for 1, empty otherwise.
    QString GetReference(int index) const override;
    int GetQuantity() const override { return m_iQuantity; }
    double GetPrice() const override { return m_dPrice; }
    QString GetRemark() const { return m_Remark; }
    int GetTempIndex() const { return m_iTempIndex; }
    int GetRowIndex() const { return m_iRowIndex; }
    const CWaterChar& GetWC() const { return m_WC; }
    CWaterChar& GetWC() { return m_WC; }
    // The stored record a working copy will replace; empty on a stored record.
    IDPTR GetEditedObjIDPtr() const { return m_EditedObj; }

    // References, quantity, price, remark and row number (marked on the target when different),
    // then the fluid and the edited record; the temporary index stays.
    void CopyTo(CSelectedInfos& target) const;

    // Version 2: u8 2, reference 1, reference 2 (i32 count + UTF-16), i32 quantity, f64 price,
    // remark, i32 row number, the CWaterChar record.
    void Write(CBinOStream& out) const;
    // Versions 1 (no fluid: water at 20 degC) and 2. False for another version, a text over 1023
    // characters or a short stream; the record is then unchanged.
    bool Read(CBinIStream& in);

private:
    void MarkModified() const;

    CData* m_pOwner = nullptr;
    QString m_Reference1;
    QString m_Reference2;
    int m_iQuantity = 0;
    double m_dPrice = 0;
    QString m_Remark;
    int m_iTempIndex = 0;
    int m_iRowIndex = 0;
    CWaterChar m_WC;
    IDPTR m_EditedObj;
    IDPTR m_LinkedHub;
};

class CAccessoryList {
public:
    static constexpr quint8 kVersion = 3;

    struct AccessoryItem {
        IDPTR IDPtr;
        int Category = -1;
        bool ByPair = false;
        bool Distributed = false;
    };

    CAccessoryList() = default;
    // The entries; the copy's cursor starts afresh.
    CAccessoryList(const CAccessoryList& other) : m_Map(other.m_Map) {}
    CAccessoryList& operator=(const CAccessoryList& other)
    {
        m_Map = other.m_Map;
        m_Cursor = m_Map.end();
        return *this;
    }

    // False, nothing added, when the reference is not a CDB_Accessory of its database. With the
    // adapter test the category is 1 for an accessory of type "ADAPTYP_CV", else 0; the flags come
    // from the rule table (false without one).
    bool Add(const IDPTR& accessory, int category, const CDB_RuledTableBase* pRuleTable = nullptr, bool adapterTest = false);
    void AddEntry(int category, const AccessoryItem& item);
    // -1 every entry, 0 to 2 that category, any other value nothing.
    void Remove(int category);
    // -1 all entries, 0 to 2 that category, any other value 0.
    int GetCount(int category = -1) const;
    // One iteration per list at a time: -1 every entry, 0 to 2 that category. At the end (or for
    // another category) the empty entry with category -1. The returned reference is resolved.
    AccessoryItem GetFirst(int category = -1);
    AccessoryItem GetNext(int category = -1);
    // The category of the first entry with the ID; -1 when none.
    int GetCategory(const IDPTR& accessory) const;
    // Adds every entry to the target in order; the target is not cleared.
    void CopyTo(CAccessoryList& target) const;

    // Version 3: u8 3, i32 count, per entry i32 category, ID, u8 by pair, u8 distributed.
    void Write(CBinOStream& out) const;
    // Empties the list first. Without a version byte the entries are read as version 1 (category
    // and ID). False for a version outside 1 to 3, a count the bytes left cannot hold, an ID over
    // 23 characters or a short stream.
    bool Read(CBinIStream& in, bool hasVersion);
    // The bare list of older records: i32 count, then the IDs, each added with the adapter test.
    // The list is emptied first; false as Read.
    bool ReadBareList(CBinIStream& in);

private:
    using Map = std::multimap<int, AccessoryItem>;
    AccessoryItem Advance(int category);

    Map m_Map;
    Map::iterator m_Cursor = m_Map.end();
};
