#pragma once
// A test base whose suite compiles the shipped catalogue once (from a copy: the build writes
// beside its sources) and drops it when the suite ends; DB() is the compiled copy, s_bCompiled
// whether the copy and the compile succeeded.
#include "catalogue/registercatalogue.h"
#include "helpers/shippedcopy.h"
#include "project/registerproject.h"
#include "selection/keldatabase.h"

#include <QTemporaryDir>

#include <memory>

template <class Base>
class ShippedSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        s_bCompiled = CompileShippedCopy(s_pDir, s_pDB);
    }
    static void TearDownTestSuite()
    {
        s_pDB.reset();
        s_pDir.reset();
    }
    static CKelDatabase& DB() { return *s_pDB; }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CKelDatabase> s_pDB;
    static inline bool s_bCompiled = false;
};
