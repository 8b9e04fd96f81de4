#pragma once
// The real frame on a compiled copy of the shipped catalogue (one per test suite), which also
// serves as the user's pipe database: a suite's PrepareDatabases puts the copy in place with the
// default units reset, and after each test the previous catalogue, pipes and units come back.
#include "app/app_support.h"

#include "core/units.h"
#include "helpers/shippedsuite.h"

class ShippedCatalogueFrameTest : public ShippedSuite<FrameTest> {
protected:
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

private:
    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
};
