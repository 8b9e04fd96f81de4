#pragma once
// The shipped catalogue compiled for a test suite: the build writes beside its sources, so a copy
// of them in a temporary folder is compiled into a new database.

#include "catalogue/catalogue_compile.h"
#include "core/test_support.h"

#include <QTemporaryDir>

#include <memory>

// Makes dir (the copy) and db (the catalogue compiled from it); false when the folder, the copy
// or the compile failed, db then holds what the compile left.
template <class DB>
bool CompileShippedCopy(std::unique_ptr<QTemporaryDir>& dir, std::unique_ptr<DB>& db)
{
    dir = std::make_unique<QTemporaryDir>();
    db = std::make_unique<DB>();
    SCompileReport report;
    return dir->isValid() && CopyShippedSources(dir->path()) && CompileCatalogue(*db, dir->path(), report);
}
