#pragma once
// Comparing a database with its binary file read back, object by object: what a writer must
// check before its file replaces the previous one, and what the tests of the writers check.

#include <QStringList>
#include <utility>
#include <vector>

class CDataBase;

// Where each object record's body begins and ends in the written bytes (byte offsets), in the
// order the records were written.
using RecordBodies = std::vector<std::pair<qsizetype, qsizetype>>;
// While set, the writer of the object records (CDataBase::WriteObjects) appends each record's
// body to it, so that the check below can take built's records from the file instead of writing
// them again. Null (the default) collects nothing.
void SetRecordBodiesCollector(RecordBodies* pBodies);

// One line per object of built that loaded lacks, has under another class or with other owners,
// or whose record, written again, differs; empty when the two agree. loaded's owner lists are
// put into built's order on the way (a reload reverses them).
QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded);
// The same, with built's records taken from the bytes it wrote (file, its record bodies as
// collected, one for each of built's objects in index order). Bodies that do not match built
// (another count, a range outside the file) leave it to write built's records as above.
QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded, const QByteArray& file,
                             const RecordBodies& bodies);
