#pragma once
// A hash of one database's IDs, for passes that look up many objects by ID while the database
// stays as it is (the checks of a catalogue build). Invariant: it answers only while the
// database's index carries the stamp it was built at; after any insertion, removal or clearing
// every lookup goes to CDataBase::Get, so an answer is always the one Get gives.

#include "core/data.h"

#include <QString>
#include <vector>

class CDataBase;

class CIDHash {
public:
    explicit CIDHash(const CDataBase& db);
    CIDHash(const CIDHash&) = delete;
    CIDHash& operator=(const CIDHash&) = delete;

    // As db.Get(ID): the object's own reference, or _NULL_IDPTR.
    const IDPTR& Get(const QString& ID) const;
    const CDataBase& DB() const { return m_DB; }

private:
    const CDataBase& m_DB;
    quint32 m_Stamp;
    struct Slot {
        quint64 hash = 0; // of the ID's compared part
        CData* object = nullptr;
    };
    // Open addressing with linear probing; a power of two at least twice the objects.
    std::vector<Slot> m_Slots;
    size_t m_Mask = 0;
};

// While one lives, LookUpID answers for its database through its hash on the thread that made
// it. Scopes nest; each ends before the database it was made for.
class CScopedIDHash {
public:
    explicit CScopedIDHash(const CDataBase& db);
    ~CScopedIDHash();
    CScopedIDHash(const CScopedIDHash&) = delete;
    CScopedIDHash& operator=(const CScopedIDHash&) = delete;

private:
    friend const IDPTR& LookUpID(const CDataBase* pDB, const QString& ID);
    CIDHash m_Hash;
    CScopedIDHash* m_pOuter;
};

// pDB->Get(ID), through the hash of a scope made for pDB when there is one; _NULL_IDPTR
// without a database.
const IDPTR& LookUpID(const CDataBase* pDB, const QString& ID);
