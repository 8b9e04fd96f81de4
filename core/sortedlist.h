#pragma once
// Sorted lists from which combo and list boxes are filled: text, sort key and item data (the
// object the text stands for). The widget adaptors are in ui/listfill.h.

#include <QString>
#include <list>
#include <map>

class CTable;

struct CListEntry {
    QString text;
    double key = 0;
    void* data = nullptr;
};

// A list kept in order by key or by text; a new entry goes before the entries equal to it. A
// consuming list gives each entry away as it is read.
class CRankList {
public:
    explicit CRankList(bool consuming = false) : m_bConsuming(consuming) {}
    ~CRankList() { PurgeAll(); }
    CRankList(const CRankList&) = delete;
    CRankList& operator=(const CRankList&) = delete;

    // Before the first entry whose key is not less (ascending) or not greater (descending) than
    // the new one; without duplicates an equal entry (data, text, key) at that place keeps the
    // list unchanged. The cursor goes back to the first entry. True when added.
    bool Add(const QString& text, double key, void* data, bool ascending = true, bool allowDuplicates = true);
    // The same by text (ordinal): before the first entry whose text is not less (descending
    // false) or not greater (descending true).
    bool AddSortedByText(const QString& text, double key, void* data, bool descending = false, bool allowDuplicates = true);
    void AddHead(const CListEntry& entry);
    void AddTail(const CListEntry& entry);

    // Unless consuming, back to the first entry; then as GetNext.
    int GetFirst(QString& text, void*& data, double* pKey = nullptr);
    // 1 with the entry at the cursor (removed when consuming), 0 at the end.
    int GetNext(QString& text, void*& data, double* pKey = nullptr);

    void PurgeAll();
    int GetCount() const { return int(m_Entries.size()); }
    bool FindText(const QString& text) const;
    bool FindKey(double key) const;
    bool FindData(const void* data) const;
    // By text when not empty, else by data when not null, else by key; fills the other two.
    bool Find(QString& text, double& key, void*& data) const;
    // The first entry with that data (any when null) and text (any when empty).
    bool Delete(const QString& text, const void* data);
    // Empties the target, then appends every entry read from this list with keys 0, 1, 2...
    int CopyTo(CRankList& target);
    // The children of a table, by ID, with key 0 after the entries of negative key.
    int AddTableItems(CTable* pTable);

    bool IsConsuming() const { return m_bConsuming; }

private:
    bool InsertAt(std::list<CListEntry>::iterator at, CListEntry entry, bool allowDuplicates);

    std::list<CListEntry> m_Entries;
    std::list<CListEntry>::iterator m_Cursor = m_Entries.end();
    bool m_bConsuming;
};

// A list ordered by key; entries of equal key keep their insertion order.
class CSortedList {
public:
    CSortedList() = default;
    CSortedList(const CSortedList&) = delete;
    CSortedList& operator=(const CSortedList&) = delete;

    // After the entries of equal key; without duplicates nothing is added when the key exists.
    bool Add(const QString& text, double key, void* data, bool allowDuplicates = true);
    // False when empty; else the first entry, the cursor on the second.
    bool GetFirst(QString& text, void*& data, double* pKey = nullptr);
    bool GetNext(QString& text, void*& data, double* pKey = nullptr);
    bool GetCurrent(QString& text, void*& data, double* pKey = nullptr) const;
    void PurgeAll();
    bool FindText(const QString& text, void** pData = nullptr) const;
    bool HasKey(double key) const;
    bool Find(QString& text, double& key, void*& data) const;
    bool DeleteKey(double key);
    // Removes the entry read last (the one before the cursor); the first one when the cursor is
    // on it, the last one when nothing has been read.
    void DeleteCurrent();
    void CopyFrom(CSortedList& other);
    int GetCount() const { return int(m_Entries.size()); }

    template <typename Fn>
    void ForEach(Fn fn) const
    {
        for (const auto& [key, entry] : m_Entries)
            fn(entry.text, key, entry.data);
    }

private:
    // A strict order even with NaN keys (all NaNs equal and last).
    struct KeyLess {
        bool operator()(double a, double b) const { return a < b || (a == a && b != b); }
    };
    struct Value {
        QString text;
        void* data;
    };
    using Map = std::multimap<double, Value, KeyLess>;

    Map m_Entries;
    Map::iterator m_Cursor = m_Entries.end();
};
