// Helpers shared by the halves of CKelDatabase (keldatabase.cpp, keldbactuators.cpp): how a
// catalogue table is fetched and how list items carry catalogue objects.
#pragma once

#include "catalogue/values.h"
#include "core/database.h"
#include "core/table.h"

namespace keldb {

// The table of that ID in the database; nullptr when there is none or it is no table.
inline CTable* Table(const CDataBase& db, const QString& ID) { return dynamic_cast<CTable*>(db.Get(ID).MP); }

// The number of an entry's ID text (0 first, 1 second); 0 without entry or when the text is no
// whole number.
inline int EntryNumber(const CDB_StringID* p, int index = 0)
{
    int v = 0;
    return p && p->GetIDAsInt(index, v) ? v : 0;
}

// List items are catalogue objects; going through CData* keeps the address one and the same.
inline void* Item(CData* p) { return p; }
inline CData* FromItem(void* p) { return static_cast<CData*>(p); }

} // namespace keldb
