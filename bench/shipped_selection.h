#pragma once
// The shipped catalogue for the selection benchmarks: the sources compiled once from a copy (the
// compile writes beside its sources), installed as catalogue and user pipe database, with a new
// project and the shipped water at 20 degC. ok is false when any step failed.

#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/database.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace bench_shipped {
struct Shipped {
    QTemporaryDir dir;
    CKelDatabase db;
    CKelDatastruct project;
    CWaterChar water;
    CTable* series = nullptr;
    bool ok = false;

    Shipped()
    {
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        const QString from = QStringLiteral(TARVELLO_DATA_DIR "/DATA");
        QDir().mkpath(dir.path() + QStringLiteral("/DATA"));
        for (const QString& n : QDir(from).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(from + u'/' + n, dir.path() + QStringLiteral("/DATA/") + n);
        SCompileReport report;
        if (!CompileCatalogue(db, dir.path(), report))
            return;
        SetpKELDB(&db);
        SetUserPipeDatabase(&db);
        if (!project.Init())
            return;
        SetProjectDatabase(&project);
        water.SetAdditFamID(QStringLiteral("WATER_ADDIT"));
        water.SetAdditID(QStringLiteral("WATER"));
        series = dynamic_cast<CTable*>(db.Get(QStringLiteral("STEEL_GEN")).MP);
        ok = water.UpdateFluidProps(20) && series;
    }
};

inline Shipped& Catalogue()
{
    static Shipped s;
    return s;
}

} // namespace bench_shipped
