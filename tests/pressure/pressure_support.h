#pragma once
// Helpers of the pressure-maintenance engine tests: the shipped fluids as the catalogue (the
// water's expansion and vapour pressure come from its table), a new project whose technical
// parameters a test may change, and the input model installed for the stored selections; for the
// product selection a small fixture catalogue made in code, or the shipped catalogue compiled
// once per suite, and the shipped English texts.

#include "project/project_support.h"

#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "helpers/shippedcopy.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/registerpressure.h"
#include "pressure/select/selectpmlist.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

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

    CKelDatabase catalogue;
    CKelDatastruct project;
};

// The selection over a fixture catalogue: tables, vessel types and labelled fictional vessels
// added by the test, and a heating input of PF 3.5 (psv 3 bar, p0 1.5 bar) for 1 m3 at 80 degC.
class PMSelectTest : public PressureTest {
protected:
    void SetUp() override
    {
        PressureTest::SetUp();
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        vessels = AddTable("VSSL_TAB");
        types = AddTable("VSSLTYPE_TAB");
        plainTypes = AddTable("PMT_EXPVSSL_TAB", true);
        CPMInputUser& in = *list.GetpInputUser();
        in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_EXPVSSL_TAB"));
        CWaterChar hot;
        hot.UpdateFluidProps(80);
        in.SetFluid(hot);
        in.SetMaxTemperature(80);
        in.SetMinTemperature(10);
        in.SetReturnTemperature(60);
        in.SetSystemVolume(1);
        in.SetSafetyValveResponsePressure(300000);
        in.SetNPSH(150000);
    }
    void TearDown() override
    {
        list.Clean();
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
        PressureTest::TearDown();
    }

    CTable* AddTable(const char* ID, bool ordered = false)
    {
        IDPTR ref;
        const QLatin1String className(ordered ? "CTableOrdered" : "CTable");
        EXPECT_TRUE(catalogue.CreateObject(ref, className, QLatin1String(ID)));
        catalogue.GetpRootTable()->Insert(ref);
        return static_cast<CTable*>(ref.MP);
    }
    // A vessel type of the sort number, listed as a plain-vessel type when asked.
    void AddType(const char* ID, int sortNumber, bool plain = true)
    {
        IDPTR ref;
        ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), QLatin1String(ID)));
        static_cast<CDB_StringID*>(ref.MP)->SetID1(QString::number(sortNumber));
        types->Insert(ref);
        if (plain)
            plainTypes->Insert(ref, false);
    }
    // A vessel 0.5 m high, 0.4 m wide, for 110 degC down to -10 degC.
    CDB_Vessel* AddVessel(const char* ID, const char* type, double volume, double pmax = 600000, int flags = 1)
    {
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Vessel"), QLatin1String(ID)));
        auto* v = static_cast<CDB_Vessel*>(ref.MP);
        v->SetTypeID(QLatin1String(type));
        v->m_dNominalVolume = volume;
        v->SetPmax(pmax);
        v->SetTmax(110);
        v->SetTmin(-10);
        v->m_iCompatibilityFlags = flags;
        v->m_dHeight = 0.5;
        v->m_dDiameter = 0.4;
        vessels->Insert(ref);
        return v;
    }
    // The volume the plain vessels are sized for, PF x Vn, m3.
    double Needed()
    {
        CPMInputUser& in = *list.GetpInputUser();
        in.Compute();
        return in.GetPressureFactor(false) * in.GetNominalVolume();
    }
    // The product IDs of a list, front to back.
    QStringList IDsOf(int index, bool rejected = false)
    {
        QStringList IDs;
        for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, rejected); p;
             p = list.GetNextProductInOrder(index, rejected))
            IDs << p->GetProductIDPtr().ID;
        return IDs;
    }
    static QString Text(int id) { return GetRcTab().GetText(id); }

    CSelectPMList list;
    CTable* vessels = nullptr;
    CTable* types = nullptr;
    CTable* plainTypes = nullptr;
};

// The selection over the shipped catalogue, compiled once for the suite.
class PMShippedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterProjectClasses();
        ASSERT_TRUE(CompileShippedCopy(s_Dir, s_Catalogue));
    }
    static void TearDownTestSuite()
    {
        s_Catalogue.reset();
        s_Dir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Catalogue);
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        SetCatalogueDatabase(s_Catalogue.get());
        NewProject(project);
        SetProjectDatabase(&project);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
        GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    }

    // A heating input of the pressure-maintenance type: 80/60 degC, 10 degC minimum, psv 3 bar.
    static void Heating(CPMInputUser& in, const char* type, double systemVolume)
    {
        in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
        in.SetPressureMaintenanceTypeID(QLatin1String(type));
        CWaterChar hot;
        hot.UpdateFluidProps(80);
        in.SetFluid(hot);
        in.SetMaxTemperature(80);
        in.SetMinTemperature(10);
        in.SetReturnTemperature(60);
        in.SetSystemVolume(systemVolume);
        in.SetSafetyValveResponsePressure(300000);
        in.SetStaticHeight(10);
    }

    static inline std::unique_ptr<QTemporaryDir> s_Dir;
    static inline std::unique_ptr<CKelDatabase> s_Catalogue;
    CKelDatastruct project;
};
