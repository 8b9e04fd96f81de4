#pragma once
// The real frame on a compiled copy of the shipped catalogue (one per test suite), which also
// serves as the user's pipe database: a suite's PrepareDatabases puts the copy in place with the
// default units reset, and after each test the previous catalogue, pipes and units come back.
#include "app/app_support.h"

#include "catalogue/registercatalogue.h"
#include "core/units.h"
#include "helpers/shippedcopy.h"
#include "selection/keldatabase.h"

#include <QTemporaryDir>

#include <memory>

class ShippedCatalogueFrameTest : public FrameTest {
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
    void PrepareDatabases() override
    {
        ASSERT_TRUE(s_bCompiled);
        m_pPreviousCatalogue = GetCatalogueDatabase();
        m_pPreviousPipes = GetUserPipeDatabase();
        SetpKELDB(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        CreateUnitDB().ResetDefaultUnits();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        CreateUnitDB().ResetDefaultUnits();
        SetUserPipeDatabase(m_pPreviousPipes);
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }

    static CKelDatabase& DB() { return *s_pDB; }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CKelDatabase> s_pDB;
    static inline bool s_bCompiled = false;

private:
    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
};
