#pragma once
// The shipped catalogue compiled for a test suite: the build writes beside its sources, so a copy
// of them in a temporary folder is compiled into a new database.

#include "catalogue/catalogue_compile.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

// The outputs of the process's first compile of the shipped catalogue, by file name; empty
// until that compile succeeded.
inline QMap<QString, QByteArray>& ShippedOutputs()
{
    static QMap<QString, QByteArray> outputs;
    return outputs;
}

// Writes the first compile's outputs into folder/DATA and loads the whole catalogue into db, as
// the program loads it; false when a file could not be written or the catalogue did not load.
inline bool LoadShippedOutputs(CDataBase& db, const QString& folder)
{
    for (auto it = ShippedOutputs().cbegin(); it != ShippedOutputs().cend(); ++it) {
        QFile file(folder + QStringLiteral("/DATA/") + it.key());
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            return false;
    }
    CBinIStream in(ShippedOutputs().value(QStringLiteral("KELDB.DB")));
    return db.Read(in);
}

// Keeps the outputs a successful compile wrote.
inline bool KeepShippedOutputs(const SCompileReport& report)
{
    for (const QString& path : {report.cataloguePath, report.instrumentSubsetPath}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        ShippedOutputs().insert(QFileInfo(path).fileName(), file.readAll());
    }
    return true;
}

// Makes dir (the copy) and db (the catalogue compiled from it); false when the folder, the copy
// or the compile failed, db then holds what the compile left. The sources are compiled once a
// process (under the sanitizers a compile costs a suite more than its tests): later copies get
// that compile's outputs, and db loads the whole catalogue from them, which the compile checked
// loads back into the very objects it built.
template <class DB>
bool CompileShippedCopy(std::unique_ptr<QTemporaryDir>& dir, std::unique_ptr<DB>& db)
{
    dir = std::make_unique<QTemporaryDir>();
    db = std::make_unique<DB>();
    if (!dir->isValid() || !CopyShippedSources(dir->path()))
        return false;
    if (!ShippedOutputs().isEmpty())
        return LoadShippedOutputs(*db, dir->path());
    SCompileReport report;
    return CompileCatalogue(*db, dir->path(), report) && report.catalogueWritten && report.instrumentSubsetWritten
           && KeepShippedOutputs(report);
}
