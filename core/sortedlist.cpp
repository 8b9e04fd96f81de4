/*
 * Keeps text, key and data pointer in two kinds of ordered list, each read through one cursor that
 * the list itself holds, so two readers of the same list disturb each other. CRankList walks a
 * linked list to find an entry's place, and its additions rewind the cursor. CSortedList leaves
 * the order to a multimap and its additions do not move the cursor, so reading there starts with
 * GetFirst. Neither list frees the data pointers.
 */
#include "core/sortedlist.h"

#include "core/table.h"

#include <iterator>

// ---------------------------------------------------------------------------------------------
// CRankList

bool CRankList::InsertAt(std::list<CListEntry>::iterator at, CListEntry entry, bool allowDuplicates)
{
    // Only the entry at the insertion place is compared. If B and A stand in that order under key
    // 5, adding A with key 5 again meets B and goes in.
    if (!allowDuplicates && at != m_Entries.end() && at->data == entry.data && at->text == entry.text
        && at->key == entry.key) {
        m_Cursor = m_Entries.begin();
        return false;
    }
    m_Entries.insert(at, std::move(entry));
    m_Cursor = m_Entries.begin();
    return true;
}

bool CRankList::Add(const QString& text, double key, void* data, bool ascending, bool allowDuplicates)
{
    auto at = m_Entries.begin();
    // The walk relies on the list being in the order asked for, so one list should keep to one
    // order. With keys 1, 3, 5 a new 3 passes 1 and stops at the old 3, before which it goes. A
    // NaN key fails the comparison at once and lands at the head.
    for (; at != m_Entries.end(); ++at) {
        if (ascending ? !(at->key < key) : !(at->key > key))
            break;
    }
    return InsertAt(at, CListEntry{text, key, data}, allowDuplicates);
}

bool CRankList::AddSortedByText(const QString& text, double key, void* data, bool descending, bool allowDuplicates)
{
    auto at = m_Entries.begin();
    for (; at != m_Entries.end(); ++at) {
        const int c = QString::compare(at->text, text, Qt::CaseSensitive);
        if (descending ? c <= 0 : c >= 0)
            break;
    }
    return InsertAt(at, CListEntry{text, key, data}, allowDuplicates);
}

void CRankList::AddHead(const CListEntry& entry)
{
    m_Entries.push_front(entry);
    m_Cursor = m_Entries.begin();
}

void CRankList::AddTail(const CListEntry& entry)
{
    m_Entries.push_back(entry);
    m_Cursor = m_Entries.begin();
}

int CRankList::GetFirst(QString& text, void*& data, double* pKey)
{
    // A consuming list needs no rewind: additions, reads and deletions all leave its cursor on the
    // first remaining entry.
    if (!m_bConsuming)
        m_Cursor = m_Entries.begin();
    return GetNext(text, data, pKey);
}

int CRankList::GetNext(QString& text, void*& data, double* pKey)
{
    if (m_Cursor == m_Entries.end())
        return 0;
    text = m_Cursor->text;
    data = m_Cursor->data;
    if (pKey)
        *pKey = m_Cursor->key;
    m_Cursor = m_bConsuming ? m_Entries.erase(m_Cursor) : std::next(m_Cursor);
    return 1;
}

void CRankList::PurgeAll()
{
    m_Entries.clear();
    m_Cursor = m_Entries.end();
}

bool CRankList::FindText(const QString& text) const
{
    for (const CListEntry& e : m_Entries)
        if (e.text == text)
            return true;
    return false;
}

bool CRankList::FindKey(double key) const
{
    for (const CListEntry& e : m_Entries)
        if (e.key == key)
            return true;
    return false;
}

bool CRankList::FindData(const void* data) const
{
    for (const CListEntry& e : m_Entries)
        if (e.data == data)
            return true;
    return false;
}

// A hit overwrites all three arguments. Before a search by key, clear text and data again, or the
// values of the last hit decide the search.
bool CRankList::Find(QString& text, double& key, void*& data) const
{
    for (const CListEntry& e : m_Entries) {
        const bool match = !text.isEmpty() ? e.text == text : (data ? e.data == data : e.key == key);
        if (match) {
            text = e.text;
            key = e.key;
            data = e.data;
            return true;
        }
    }
    return false;
}

bool CRankList::Delete(const QString& text, const void* data)
{
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if ((data && it->data != data) || (!text.isEmpty() && it->text != text))
            continue;
        // Compared before the erase, which invalidates the iterator.
        const bool onCursor = it == m_Cursor;
        auto next = m_Entries.erase(it);
        if (onCursor)
            m_Cursor = next;
        return true;
    }
    return false;
}

// The target is emptied first, so it must be another list. A consuming source is empty afterwards;
// the entries' own keys are not carried over.
int CRankList::CopyTo(CRankList& target)
{
    target.PurgeAll();
    QString text;
    void* data = nullptr;
    double n = 0;
    for (int more = GetFirst(text, data); more; more = GetNext(text, data))
        target.AddTail(CListEntry{text, n++, data});
    return target.GetCount();
}

int CRankList::AddTableItems(CTable* pTable)
{
    if (!pTable)
        return 0;
    int n = 0;
    // GetNextAfter looks up the child's place by its ID, so the walk does not depend on where the
    // table's cursor was left. With equal keys each child goes before the previous one: A, B, C
    // end up as C, B, A.
    for (const IDPTR* p = &pTable->GetFirst(); p->MP; p = &pTable->GetNextAfter(p->MP)) {
        Add(p->MP->GetID(), 0, p->MP, true, true);
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// CSortedList

bool CSortedList::Add(const QString& text, double key, void* data, bool allowDuplicates)
{
    // The key alone makes a duplicate here, whatever the text and data.
    if (!allowDuplicates && m_Entries.count(key) > 0)
        return false;
    m_Entries.emplace(key, Value{text, data}); // goes after the entries of equal key
    return true;
}

bool CSortedList::GetFirst(QString& text, void*& data, double* pKey)
{
    m_Cursor = m_Entries.begin();
    return GetNext(text, data, pKey);
}

bool CSortedList::GetNext(QString& text, void*& data, double* pKey)
{
    if (!GetCurrent(text, data, pKey))
        return false;
    ++m_Cursor;
    return true;
}

bool CSortedList::GetCurrent(QString& text, void*& data, double* pKey) const
{
    if (m_Cursor == m_Entries.end())
        return false;
    text = m_Cursor->second.text;
    data = m_Cursor->second.data;
    if (pKey)
        *pKey = m_Cursor->first;
    return true;
}

void CSortedList::PurgeAll()
{
    m_Entries.clear();
    m_Cursor = m_Entries.end();
}

bool CSortedList::FindText(const QString& text, void** pData) const
{
    for (const auto& [key, v] : m_Entries) {
        if (v.text == text) {
            if (pData)
                *pData = v.data;
            return true;
        }
    }
    return false;
}

bool CSortedList::HasKey(double key) const { return m_Entries.count(key) > 0; }

bool CSortedList::Find(QString& text, double& key, void*& data) const
{
    Map::const_iterator found = m_Entries.end();
    if (!text.isEmpty()) {
        for (auto it = m_Entries.begin(); it != m_Entries.end() && found == m_Entries.end(); ++it)
            if (it->second.text == text)
                found = it;
    } else if (data) {
        for (auto it = m_Entries.begin(); it != m_Entries.end() && found == m_Entries.end(); ++it)
            if (it->second.data == data)
                found = it;
    } else {
        found = m_Entries.lower_bound(key); // the first of equal keys
        // lower_bound gives the first key not less than the one sought: for 3 among 1 and 4 it
        // gives 4, and 3 < 4 means no match. KeyLess instead of == also lets a NaN key be found.
        if (found != m_Entries.end() && KeyLess()(key, found->first))
            found = m_Entries.end();
    }
    if (found == m_Entries.end())
        return false;
    text = found->second.text;
    key = found->first;
    data = found->second.data;
    return true;
}

bool CSortedList::DeleteKey(double key)
{
    const auto it = m_Entries.lower_bound(key); // the first of equal keys
    if (it == m_Entries.end() || KeyLess()(key, it->first))
        return false;
    // Moved on before the erase, which would leave the cursor pointing at a removed entry.
    if (it == m_Cursor)
        ++m_Cursor;
    m_Entries.erase(it);
    return true;
}

void CSortedList::DeleteCurrent()
{
    if (m_Entries.empty())
        return;
    if (m_Cursor == m_Entries.begin()) {
        m_Cursor = m_Entries.erase(m_Cursor);
        return;
    }
    // With keys 1, 2, 3 and GetFirst done, the cursor is on 2 and 1 is removed; the cursor stays
    // valid, so GetNext goes on with 2.
    m_Entries.erase(std::prev(m_Cursor));
}

void CSortedList::CopyFrom(CSortedList& other)
{
    if (&other == this)
        return;
    // The old cursor dies with the old entries, and one from the other list cannot be used here.
    // Both cursors end up at the end, so each list has to be read from GetFirst again.
    m_Entries = other.m_Entries;
    m_Cursor = m_Entries.end();
    other.m_Cursor = other.m_Entries.end();
}
