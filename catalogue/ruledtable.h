#pragma once
// Compatibility rule tables: a table of products (accessories, actuators, adapters) with the
// rules that say which of them exclude, implicate or build in which others, and two per-product
// flags (ByPair: counted twice; Distributed).

#include "core/table.h"

class CReadReport;

#include <QString>
#include <map>
#include <vector>

// The related product of a rule, with the flags the rule gives it.
struct RuleEntry {
    IDPTR IDPtr;
    bool ByPair = false;
    bool Distributed = false;
};

class CDB_RuledTableBase : public CTable {
    TV_DECLARE_CLASS(CDB_RuledTableBase)
public:
    enum RuleMapIndex : int { eExcluded = 0, eImplicated = 1, eBuiltIn = 2, eRuleMapCount = 3 };

    // Ordered by the key product's ID (ordinal); equal keys keep their insertion order.
    using RuleMap = std::multimap<QString, RuleEntry>;
    // Only the ID takes part in the order of the flag maps.
    struct IDLess {
        bool operator()(const IDPTR& a, const IDPTR& b) const { return a.ID < b.ID; }
    };
    using FlagMap = std::map<IDPTR, bool, IDLess>;

    CDB_RuledTableBase(CDataBase* pDB, const QString& ID);
    ~CDB_RuledTableBase() override;

    void Copy(CData* pTarget) const override;
    void DropReferences() override;

    // Adds one rule; false for a rule that contradicts an opposing map. An existing equal rule is
    // a success that adds nothing. The first form ignores flags, the second compares them.
    bool AddRule(const QString& keyID, const IDPTR& related, int mapIndex);
    bool AddRule(const QString& keyID, const RuleEntry& entry, int mapIndex);
    bool HasRule(const QString& keyID, const RuleEntry& entry, int mapIndex, bool anyFlags) const;

    // The related products of the key product's rules (all rules without key); entries whose
    // product is not in the database give null pointers.
    int GetRuledObjects(RuleMap& map, const CData* pKey, std::vector<CData*>& out);
    int GetExcluded(const CData* pKey, std::vector<CData*>& out);
    int GetImplicated(const CData* pKey, std::vector<CData*>& out);
    int GetBuiltIn(std::vector<CData*>& out);
    int GetRuledList(int mapIndex, const CData* pKey, std::vector<CData*>& out);

    bool IsInExcluded(const CData* pObject) const { return IsInMap(eExcluded, pObject); }
    bool IsInImplicated(const CData* pObject) const { return IsInMap(eImplicated, pObject); }
    bool IsInBuiltIn(const CData* pObject) const { return IsInMap(eBuiltIn, pObject); }
    // False for a product the map does not hold; the map is not extended.
    bool IsByPair(const IDPTR& product) const { return FlagOf(m_ByPair, product); }
    bool IsDistributed(const IDPTR& product) const { return FlagOf(m_Distributed, product); }

    // Children, the table-wide flag, the rules and the product flags of the other table are
    // added to this one.
    void CopyFrom(const CDB_RuledTableBase* pOther);
    // Unites the two tables; false, this table unchanged, on a contradiction.
    bool Merge(CDB_RuledTableBase* pOther);
    int CopyRuleMap(int mapIndex, RuleMap& out) const;
    void Clear();
    void DumpToFile(const QString& path) const;

    bool IsExclusive() const { return m_iExclusive != 0; }
    void SetExclusive(bool b) { m_iExclusive = b ? 1 : 0; }
    const RuleMap& GetRuleMap(int mapIndex) const { return m_Rules[ValidIndex(mapIndex) ? mapIndex : 0]; }
    const FlagMap& GetByPairMap() const { return m_ByPair; }
    const FlagMap& GetDistributedMap() const { return m_Distributed; }

protected:
    static bool ValidIndex(int i) { return i >= 0 && i < eRuleMapCount; }
    bool IsInMap(int mapIndex, const CData* pObject) const;
    static bool FlagOf(const FlagMap& map, const IDPTR& product);
    static void SetFlag(FlagMap& map, const IDPTR& product, bool value);
    // The rule maps and flags of the other table's key product, appended without tests.
    void AppendRulesOf(const CDB_RuledTableBase* pOther, const QString& keyID);

    RuleMap m_Rules[eRuleMapCount];
    FlagMap m_ByPair;
    FlagMap m_Distributed;
    qint32 m_iExclusive = 0;
};

class CDB_RuledTable : public CDB_RuledTableBase {
    TV_DECLARE_CLASS(CDB_RuledTable)
public:
    CDB_RuledTable(CDataBase* pDB, const QString& ID) : CDB_RuledTableBase(pDB, ID) {}
    ~CDB_RuledTable() override;

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    // A rule line, or a key line naming the class ("CDB_RuledTable::Name=").
    virtual bool SetKeyValue(const QString& line);

    // One rule line: backslash-separated tokens, the first naming the key product.
    // One rule line; problems go to report at the line.
    void ParseRuleLine(const QString& line, CReadReport& report, int lineCounter);
};
