#pragma once
// The reports of the people who maintain the catalogue data, each a semicolon-separated text
// written as UTF-16LE without byte-order mark, lines ending in CR LF (CFileTxt::WriteText):
// - the filter view: the catalogue's products folded into one line per group of alike products
//   (equal type, family, connection, version, nominal pressure, flags and priority) with the
//   names and sizes of the group's smallest and largest product;
// - the documentation cross-check of one language's documentation tree (<root><language>/cat/
//   and /qrs/ holding PDF files): referenced documents whose file is missing, and catalogue
//   document files that no documentation entry names. Both reports are appended to, their
//   header written only into an empty file.
// None of them shows a message; a report that cannot be written leaves a line in the log.

#include <QString>
#include <QStringList>
#include <vector>

class CDataBase;
class CDB_KelProduct;
class CTable;

// The groups of alike products across the tables handled so far, in the order they were
// opened; within a group the products in the order they were added, each with its table.
struct SProductGroups {
    struct SEntry {
        const CDB_KelProduct* product;
        const CTable* table;
    };
    std::vector<std::vector<SEntry>> groups;
};

// Whether two products fold into one line: TypeID, FamilyID, ConnectID and VersionID equal as
// IDs, equal nominal pressure texts, equal deleted, available (mode 0) and hidden flags, equal
// PriorityLevel.
bool AreProductsAlike(const CDB_KelProduct& a, const CDB_KelProduct& b);
// Adds every catalogue product of the table (its own children, in ID order) to the group of
// the last alike product, or to a new group.
void GroupTableProducts(const CTable& table, SProductGroups& grouping);
// The report text: the header, then one line per group, each preceded by a line end.
QString FilterViewText(const SProductGroups& grouping);
// Groups the products of every table under the root table (in ID order) and writes the report
// over the file. False when the file cannot be written.
bool WriteFilterView(CDataBase& db, const QString& path);

// A language code that names one folder: not empty, without separator and without "..".
bool IsPlainLanguageCode(const QString& language);

// Appends to <root>"DocDBMissingFiles.txt" one line per document (catalogue and quick
// reference) that an available product or actuator refers to and whose file is found neither
// in the language's folder nor in "en"'s; each document is checked once, under the first
// product that refers to it. False (nothing written) for a language code that is no plain name
// or a report that cannot be opened.
bool ListMissingDocFiles(CDataBase& db, const QString& root, const QString& language);
// Appends to <root>"DocDBMissingDBEntry.txt" the short name of every file of
// <root><language>/cat/ that no documentation entry of "DOCTREE_TAB" names. False as above.
bool ListDocFilesWithoutEntry(CDataBase& db, const QString& root, const QString& language);
// The short name of a documentation file: the name cut before its last '_' unless that is the
// first character ("cat_bv_en.pdf" gives "cat_bv").
QString DocFileShortName(const QString& fileName);
