/*
 * Checks how a new project gets its start values from the catalogue's PARAM_TECH, the user's
 * profile and fixed defaults. The fixture fills a catalogue and a pipe database, a test writes
 * profile values, and New then initialises the project and fetches its parameters. Values have to
 * be in the profile before New, since they take effect at Init. Catalogue, pipes and profile last
 * through a whole test, so a later New sees what earlier steps left there.
 */
#include "project/batchselparameter.h"
#include "project/indselparameter.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "project_support.h"

namespace {
using TP = CDS_TechnicalParameter;

const QString kTech = QStringLiteral("DialogTechParam");
const QString kSeries = QStringLiteral("Pipe Series");

// A catalogue whose PARAM_TECH differs from the defaults where the tests look, and a user pipe
// database holding the steel series, an own series and a series "GONE" that is deleted.
class TechDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        ASSERT_TRUE(m_Catalogue.Init());
        auto* tech = static_cast<TP*>(MakeObject(m_Catalogue, m_Catalogue.GetpRootTable(), "CDS_TechnicalParameter", "PARAM_TECH"));
        ASSERT_TRUE(tech);
        // The tests write neither 123456 nor -1 to the profile, so a result shows by its value
        // which source it came from.
        tech->SetValue(TP::eValvMaxDp, 123456);
        tech->SetValue(TP::eSizeShift, -1);
        tech->SetValue(TP::eVesselSelectionRangePercentage, 5);
        tech->SetValue(TP::eProjectType, 2);
        tech->SetText(TP::eDefaultPipeSerieID, "STEEL_GEN");
        ASSERT_TRUE(m_Pipes.Init());
        AddPipeSeries(m_Pipes, "STEEL_GEN", {"STEEL_GEN_15"}, true);
        AddPipeSeries(m_Pipes, "OWN", {"OWN_15", "OWN_20"});
        AddPipeSeries(m_Pipes, "MORE", {"MORE_15", "MORE_20"});
        AddPipeSeries(m_Pipes, "GONE", {"GONE_15"})->SetDeleted(true);
    }
    // A new project of the installed databases.
    void New()
    {
        // Init runs again on the same project object, so the pointer to its parameters is fetched
        // anew each time and one from before is not used again.
        ASSERT_TRUE(m_Project.Init());
        m_pTech = CKelDatastruct::GetpTechParams(&m_Project);
        ASSERT_TRUE(m_pTech);
    }

    // These are all the sections that the tests of this fixture write to.
    ProfileSections m_Profile{{kTech, kSeries, QStringLiteral("DlgIndSelection"), QStringLiteral("DlgIndSelection\\RadInfos"),
                               QStringLiteral("DlgBatchSelection")}};
    CDataBase m_Catalogue, m_Pipes;
    CKelDatastruct m_Project;
    // Declared after the three databases because it takes their addresses; members are destroyed
    // in reverse order, so it also goes before they do.
    InstalledDatabases m_Installed{&m_Catalogue, &m_Pipes, &m_Project};
    // Null until New has run; points to an object of m_Project and is not deleted here.
    TP* m_pTech = nullptr;
};

TEST_F(TechDefaultsTest, ProfileOverridesTheCatalogueOnlyWithUsableValues)
{
    struct Case {
        const char* text;
        double expected;
    };
    // The absent case has to come first, as each later one leaves its text in the profile. Zero,
    // text that is no number and the huge 1e200 fall back to the catalogue's 123456, while a
    // decimal comma is understood: "2,5e5" gives 250000.
    for (const Case& c : {Case{nullptr, 123456}, Case{"0", 123456}, Case{"abc", 123456}, Case{"1e200", 123456},
                          Case{"150000", 150000}, Case{"2,5e5", 250000}}) {
        if (c.text)
            settings::WriteProfileString(kTech, "ValvMaxDp", c.text);
        New();
        EXPECT_EQ(m_pTech->GetValue(TP::eValvMaxDp), c.expected) << (c.text ? c.text : "absent");
    }
    // No "SizeShift": -2 whatever the catalogue says; 0 is taken for the vessel range.
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), -2);
    // Nothing is in the profile for this value yet, so the catalogue's 5 stands; the 0 written
    // next replaces it, unlike the 0 for ValvMaxDp above.
    EXPECT_EQ(m_pTech->GetValue(TP::eVesselSelectionRangePercentage), 5);
    settings::WriteProfileString(kTech, "VesselSelectionRangePercentage", "0");
    settings::WriteProfileInt(kTech, "SizeShift", 1);
    // The 7 arrives as 1, so this setting works as a switch and is not copied as a number.
    settings::WriteProfileInt(kTech, "UseVesselPressureVolumeLimit", 7);
    // Project types 1 and 2, application types 1, 2 and 4 only.
    settings::WriteProfileInt(kTech, "ProjectType", 4);
    settings::WriteProfileInt(kTech, "ApplicationType", 4);
    New();
    EXPECT_EQ(m_pTech->GetValue(TP::eVesselSelectionRangePercentage), 0);
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), 1);
    EXPECT_EQ(m_pTech->GetInt(TP::eUseVesselPressureVolumeLimit), 1);
    EXPECT_EQ(m_pTech->GetInt(TP::eProjectType), 2);
    EXPECT_EQ(m_pTech->GetInt(TP::eApplicationType), 4);
    // A cooling project's network fluid starts at the cooling supply temperature.
    auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get("PROJ_WC").MP);
    ASSERT_TRUE(wc);
    EXPECT_EQ(wc->GetpWC()->GetTemp(), m_pTech->GetValue(TP::eDefaultPrjCoolingTps));
    // The other way round from the round before: project type 1 is accepted and moves the network
    // fluid to the heating supply temperature, while application type 3 is refused.
    settings::WriteProfileInt(kTech, "ProjectType", 1);
    settings::WriteProfileInt(kTech, "ApplicationType", 3);
    New();
    EXPECT_EQ(m_pTech->GetInt(TP::eProjectType), 1);
    EXPECT_EQ(m_pTech->GetInt(TP::eApplicationType), 2); // the catalogue's
    EXPECT_EQ(dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get("PROJ_WC").MP)->GetpWC()->GetTemp(),
              m_pTech->GetValue(TP::eDefaultPrjHeatingTps));
}

TEST_F(TechDefaultsTest, PipeSeriesVisibilityAndRememberedChoices)
{
    settings::WriteProfileString(kSeries, "Default Pipe Series", "OWN");
    // Both series get a 0, but only MORE is hidden by it; STEEL_GEN stays visible.
    settings::WriteProfileInt(kSeries, "STEEL_GEN", 0);
    settings::WriteProfileInt(kSeries, "MORE", 0);
    settings::WriteProfileInt(kSeries, "VANISHED", 1);
    settings::WriteProfileInt(kSeries, "GONE", 1);
    settings::WriteProfileString("DlgIndSelection", "BvTypeID", "RVTYPE_FO");
    settings::WriteProfileInt("DlgBatchSelection", "BvRadioFlow", 1);
    New();
    EXPECT_EQ(m_pTech->GetDefaultPipeSerieID(), "OWN");
    auto* steel = dynamic_cast<CTable*>(m_Pipes.Get("STEEL_GEN").MP);
    auto* more = dynamic_cast<CTable*>(m_Pipes.Get("MORE").MP);
    EXPECT_FALSE(steel->IsHidden());
    EXPECT_TRUE(more->IsHidden());
    // Hiding a series hides its pipes with it, not just the table.
    EXPECT_TRUE(m_Pipes.Get("MORE_20").MP->IsHidden());
    // The names of series that are not there (a deleted one included) are removed.
    EXPECT_EQ(settings::ProfileValueNames(kSeries), (QStringList{"Default Pipe Series", "STEEL_GEN", "MORE"}));
    EXPECT_EQ(dynamic_cast<CDS_IndSelParameter*>(m_Project.Get("PARAM_INDSEL").MP)->m_BvTypeID, "RVTYPE_FO");
    EXPECT_EQ(dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get("PARAM_BATCHSEL").MP)->m_iBvRadioFlow, 1);

    // Shown again with any other value.
    settings::WriteProfileInt(kSeries, "MORE", 2);
    New();
    EXPECT_FALSE(more->IsHidden());
    EXPECT_FALSE(m_Pipes.Get("MORE_20").MP->IsHidden());
}
// Each new project reads the profile as it stands at its Init, names in any letter case, the
// sub-section of the radiator data too.
TEST_F(TechDefaultsTest, EachInitReadsTheProfileAsItStandsThen)
{
    struct SRound {
        const char* valvMaxDp;
        int sizeShift;
        const char* defaultSeries;
        // 0 hides the series "MORE", any other number shows it.
        int moreShown;
        const char* indSelType;
        int batchRadioFlow;
        const char* radFlow;
    };
    // The second round differs from the first in every field, so a value kept over from the
    // earlier Init would be noticed.
    const SRound rounds[] = {
        {"150000", 1, "OWN", 0, "RVTYPE_FO", 1, "0.25"},
        {"90000", -3, "MORE", 1, "RVTYPE_BV", 0, "0.5"},
    };
    for (const SRound& r : rounds) {
        SCOPED_TRACE(r.valvMaxDp);
        // The names are spelled here in other letter cases than in the tests above, and still have
        // to reach the same parameters.
        settings::WriteProfileString(kTech, "valvmaxdp", r.valvMaxDp);
        settings::WriteProfileInt(kTech, "SIZESHIFT", r.sizeShift);
        settings::WriteProfileString(kSeries, "default pipe series", r.defaultSeries);
        settings::WriteProfileInt(kSeries, "more", r.moreShown);
        settings::WriteProfileString("DlgIndSelection", "bvtypeid", r.indSelType);
        settings::WriteProfileInt("DlgBatchSelection", "BVRADIOFLOW", r.batchRadioFlow);
        settings::WriteProfileString("DlgIndSelection\\RadInfos", "flow", r.radFlow);
        New();
        EXPECT_EQ(m_pTech->GetValue(TP::eValvMaxDp), QString::fromLatin1(r.valvMaxDp).toDouble());
        EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), r.sizeShift);
        EXPECT_EQ(m_pTech->GetDefaultPipeSerieID(), QString::fromLatin1(r.defaultSeries));
        EXPECT_EQ(m_Pipes.Get("MORE").MP->IsHidden(), r.moreShown == 0);
        auto* ind = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get("PARAM_INDSEL").MP);
        EXPECT_EQ(ind->m_BvTypeID, QString::fromLatin1(r.indSelType));
        EXPECT_EQ(ind->m_RadInfos.dFlow, QString::fromLatin1(r.radFlow).toDouble());
        EXPECT_EQ(dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get("PARAM_BATCHSEL").MP)->m_iBvRadioFlow, r.batchRadioFlow);
    }
    // A value gone between two Inits gives the default back.
    settings::RemoveProfileValue(kTech, "ValvMaxDp");
    settings::RemoveProfileValue(kTech, "SizeShift");
    New();
    EXPECT_EQ(m_pTech->GetValue(TP::eValvMaxDp), 123456);
    EXPECT_EQ(m_pTech->GetInt(TP::eSizeShift), -2);
}
} // namespace
