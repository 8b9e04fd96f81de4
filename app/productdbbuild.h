#pragma once
// The application shell's own steps of the catalogue build: generic Dp controllers and
// pressure-independent valves expanded into one product per connection variant, and every
// product's sort key computed once, both run by the compile between the objects and the filter.
//
// A generic product (ConnTabID set) names one or two component tables (ConnectID, Conn2ID); each
// component entry (or each pair of entries of equal connection and size) becomes a product of its
// own whose ID is the generic ID with the components' IDext appended. The generic products go.

#include "catalogue/catalogue_compile.h"

#include <QString>
#include <QStringList>

class CDataBase;
class CTable;

// CompileCatalogue with the two steps below (Dp controllers, then pressure-independent valves,
// then the sort keys); what the steps refused joins the report's messages. False, nothing read
// or written, without "DATA\Keldb.txt".
bool BuildProductDatabase(CDataBase& db, const QString& folder, SCompileReport& report);

// Expands the generic products of the class in the table (looked up by ID) in ID order, through
// the passing table "TMPTABLE". A variant ID the database refuses (taken, too long) and a
// component entry that is no component are skipped, each with a line in problems. Nothing
// without the table.
void ExpandConnectionVariants(CDataBase& db, const QString& tableID, const QString& className,
                              QStringList* pProblems = nullptr);

// Asks every catalogue product under the table (null: the root table), sub-tables included, for
// its sort key once, so that each keeps it.
void ComputeProductSortKeys(CDataBase& db, CTable* pTable = nullptr);
