#pragma once
// Tables: stored objects that hold other objects of their database by ID.

#include "core/data.h"

#include <map>
#include <vector>

class CTable : public CData {
    TV_DECLARE_CLASS(CTable)
public:
    CTable(CDataBase* pDB, const QString& ID);
    ~CTable() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void DropData(CBinOStream& out, int depth) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override { RemoveAll(); }
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    // 1 when inserted (or already there), 0 when refused.
    virtual int Insert(IDPTR child, bool takeOwnership = true);

    void Remove(const IDPTR& child);
    void RemoveAll();

    // Iteration in ID order, optionally restricted to one class; the filter and the cursor
    // belong to the table, so two iterations of one table cannot interleave.
    const IDPTR& GetFirst(const QString& className = QString());
    const IDPTR& GetNext();
    const IDPTR& GetNextAfter(const CData* pChild);

    using CData::GetIDPtr;
    const IDPTR& GetIDPtr(const QString& ID);
    CData* Get(const QString& ID);
    int GetItemCount(const QString& className = QString());
    bool HasChildOfClass(const QString& className = QString());

    void SetName(const QString& name);
    // The display name; the name itself until a catalogue text table translates it.
    QString GetName() const;
    const QString& GetRawName() const { return m_Name; }

    int ResolvePending();
    void RenamePendingChild(const QString& oldID, const QString& newID);
    void AddPending(const QString& ID);
    const std::vector<IDPTR>& GetPending() const { return m_Pending; }
    void GetOrderedChildren(std::map<int, CData*>& out) const;

    const CDataIndex& GetChildren() const { return m_Children; }

protected:
    // Reads the body lines shared with the ordered table (name and children).
    void ReadTableBody(CBinIStream& in, int& lineCounter);

private:
    friend class CDataBase;
    // Insert once the child is resolved: pOwner becomes its owner table (null keeps none).
    int Adopt(CData* pChild, CTable* pOwner, bool takeOwnership);
    // The same past the checks of the child's place: pos is where the absent child goes, as a
    // Search gave it while the children's stamp was stamp, or -1 when it is already a child.
    int AdoptAt(CData* pChild, CTable* pOwner, bool takeOwnership, int pos, quint32 stamp);
    // Where a record's listed children were found so far: near as CDataIndex::FindInRun, and
    // the last child taken with its place in the database's index.
    struct ListedRun {
        int near = -1;
        int lastPlace = -1;
        const CData* pLast = nullptr;
    };
    // The child found in the database under the ID, taken with ownership as a load does;
    // false when there is none (the reader keeps the ID pending).
    bool TakeListedChild(QStringView id, ListedRun& run);
    void IndexChild(CData* pChild);
    void UnindexChild(CData* pChild);
    // Lets go of every child but those that go too (see CData::m_bGoing).
    void ReleaseChildren(bool destroying);
    const IDPTR& Accept(const IDPTR& ref);
    bool MatchesFilter(const CData* p) const;

    CDataIndex m_Children;
    std::vector<IDPTR> m_Pending;
    QString m_Filter;
    QString m_Name;
};

class CTableOrdered : public CTable {
    TV_DECLARE_CLASS(CTableOrdered)
public:
    CTableOrdered(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}

    int GetOrderKey() const override { return m_iOrder; }
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    int GetOrder() const { return m_iOrder; }
    void SetOrder(int order) { m_iOrder = order; }

private:
    qint32 m_iOrder = 0;
};
