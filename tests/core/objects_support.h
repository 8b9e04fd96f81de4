#pragma once
// Objects made through the class factory for the core tests: the database, its tables and what
// they hold. A failed creation fails the test and returns null.

#include "core/database.h"
#include "core/table.h"

#include <gtest/gtest.h>

#include <QString>

// A new object of the class in the database.
template <typename T = CData>
T* Make(CDataBase& db, const QString& id, const QString& cls = QStringLiteral("CData"))
{
    IDPTR ref;
    EXPECT_TRUE(db.CreateObject(ref, cls, id)) << qPrintable(id);
    return static_cast<T*>(ref.MP);
}

// A new table (of the class) in the database, in no table yet.
inline CTable* MakeTable(CDataBase& db, const QString& id, const QString& cls = QStringLiteral("CTable"))
{
    return Make<CTable>(db, id, cls);
}
