#pragma once
// Comparing a database with its binary file read back, object by object: what a writer must
// check before its file replaces the previous one, and what the tests of the writers check.

#include <QStringList>

class CDataBase;

// One line per object of built that loaded lacks, has under another class or with other owners,
// or whose record, written again, differs; empty when the two agree. loaded's owner lists are
// put into built's order on the way (a reload reverses them).
QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded);
