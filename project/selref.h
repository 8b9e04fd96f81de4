#pragma once
// What every stored selection record does with its references and its binary form: catalogue
// references kept as IDs and followed afresh on use, setters that mark the owning database only
// on a change, ID reads that name the record in the report, and article numbers compared the
// way the lists of selected products show them.
//
// Invariant: a stored reference holds its ID and the database to look in (null: the product
// database); the object pointer is never kept, so a record can outlive what it refers to.

#include "core/data.h"

class CBinIStream;
class CDB_Product;

namespace selref {

// A copy of the member followed in its database (else pDB, else the product database); the
// ID alone when nothing holds it, empty for an empty ID.
IDPTR Get(const IDPTR& member, CDataBase* pDB = nullptr);
// Stores a value that differs (with pDB, else the product database, as the place to look) and
// marks the owner's database modified; false when nothing changed.
bool Set(const CData& owner, IDPTR& member, const IDPTR& value, CDataBase* pDB = nullptr);
// Marks the owner's database modified; nothing without a database.
void MarkModified(const CData& owner);

// An ID of at most 23 characters into the member (with pDB, else the product database),
// unresolved until used; an empty ID empties the member. False, reported under the owner's
// class and ID, when the ID is longer or cut short; the member is then unchanged.
bool ReadID(CBinIStream& in, const CData& owner, IDPTR& member, CDataBase* pDB = nullptr);
// Reports a record version the owner does not read; always false.
bool RefuseVersion(CBinIStream& in, const CData& owner, int version);
// Reports that a named part of the owner's record does not read; always false.
bool RefusePart(CBinIStream& in, const CData& owner, const char* part);
// A count of entries of at least minBytes each that the bytes left can hold (none for a count
// not above 0); reported otherwise.
bool CheckCount(CBinIStream& in, const CData& owner, qint32 count, int minBytes);

// -1, 0 or 1 on two article numbers, each replaced by its local one first when local article
// numbers are both used and shown.
int CompareArtNums(const QString& a, const QString& b);
// The keys of the lists of selected products on two products: 39 names, 40 the sizes given
// (smaller first), 118 article numbers as CompareArtNums; 0 for any other key.
int CompareProductKey(int key, const CDB_Product& a, const CDB_Product& b, double sizeA, double sizeB);

} // namespace selref
