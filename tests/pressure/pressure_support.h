#pragma once
// Helpers of the pressure-maintenance engine tests: the shipped fluids as the catalogue (the
// water's expansion and vapour pressure come from its table), a new project whose technical
// parameters a test may change, and the input model installed for the stored selections.

#include "project/project_support.h"

#include "pressure/model/pminputuser.h"
#include "pressure/model/registerpressure.h"
#include "project/techparam.h"

#include <gtest/gtest.h>

class PressureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        ASSERT_TRUE(catalogue.Init());
        const QString fluids = ReadFile(TV_CATALOGUE_MASTER("Keldb/20-fluids.txt"));
        ASSERT_FALSE(fluids.isEmpty());
        ReadMain(catalogue, fluids);
        SetCatalogueDatabase(&catalogue);
        NewProject(project);
        SetProjectDatabase(&project);
        RegisterPressureEngine();
    }
    void TearDown() override
    {
        SetPMInputUserFactory(nullptr);
        SetProjectDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
    }

    CDS_TechnicalParameter* TechParams() { return CKelDatastruct::GetpTechParams(&project); }

    // A heating input under the norm, water at 20 degC.
    static CPMInputUser Heating(const char* norm)
    {
        CPMInputUser in;
        in.SetNormID(QString::fromLatin1(norm));
        return in;
    }

    CDataBase catalogue;
    CKelDatastruct project;
};
