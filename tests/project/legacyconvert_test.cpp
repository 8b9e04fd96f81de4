// Opening older project files: their older records become current ones once, right after
// reading, by the file's version.

#include "project/projectfile.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselradset.h"
#include "project_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// What the common part carries from an older record made by OlderProject::AddOld.
void ExpectCommonPart(const CDS_SSel& s, const QString& ID, bool withPipe)
{
    // Every expected value here except the ID and the two pipe IDs is fixed, so the same call
    // serves balancing control valves, DpC selections and radiator sets alike. The first reference
    // holds "Riser " plus the older record's ID, for example "Riser OLD_3W", and tests use that
    // text to tell which older record a new one came from.
    SCOPED_TRACE(ID.toStdString());
    EXPECT_EQ(s.GetFlowDef(), 0);
    EXPECT_DOUBLE_EQ(s.GetQ(), 0.0004);
    EXPECT_DOUBLE_EQ(s.GetSetting(), 2.5);
    const CSelectPipe& pipe = *s.GetpSelPipe();
    // The older record holds pipe names, while the new one holds IDs. When the names match no
    // pipe, both IDs stay empty, yet the pressure drop, velocity and their flags below must still
    // be carried over.
    EXPECT_EQ(s.GetPipeSeriesIDPtr().ID, withPipe ? QString("MY_SERIES") : QString());
    EXPECT_EQ(pipe.PipeIDPtr.ID, withPipe ? QString("MY_20") : QString());
    EXPECT_DOUBLE_EQ(pipe.LinDp, 120);
    EXPECT_TRUE(pipe.LinDpFlag);
    EXPECT_DOUBLE_EQ(pipe.U, 0.6);
    EXPECT_TRUE(pipe.UFlag);
    EXPECT_TRUE(pipe.TpFlag);
    const CSelectedInfos& infos = *s.GetpSelInfos();
    EXPECT_EQ(infos.GetReference(0), "Riser " + ID);
    EXPECT_EQ(infos.GetReference(1), QString("Floor 2"));
    EXPECT_EQ(infos.GetQuantity(), 3);
    EXPECT_DOUBLE_EQ(infos.GetPrice(), 81.5);
    EXPECT_EQ(infos.GetRemark(), QString("old remark"));
    EXPECT_EQ(infos.GetRowIndex(), 7);
    EXPECT_EQ(infos.GetWC().GetAdditID(), QString("ETHYL_GLYC"));
    EXPECT_DOUBLE_EQ(infos.GetWC().GetTemp(), 40);
}

// Walks the whole index rather than single tables, so an older record left in an unexpected place
// is found too. The cast also matches the classes derived from CDS_SelThing, such as the older DpC
// and radiator set records.
bool HasOlderRecords(CDataBase& db)
{
    for (int i = 0; i < db.GetIndex().GetCount(); ++i)
        if (dynamic_cast<CDS_SelThing*>(db.GetIndex().At(i)))
            return true;
    return false;
}
} // namespace

// The older format kept these records among the balancing valves whatever product they named. The
// conversion looks at the product and, for a control valve, makes the new record in CTRLVALVE_TAB
// and removes the old one from REGVALV_TAB.
TEST_F(OlderProject, BalancingValveRecordsNamingControlValvesBecomeBCvSelections)
{
    struct Case {
        const char* ID;
        const char* product;
        const char* series; // the older record's pipe series name
        int twoWayThreeWay, ctrlType;
    };
    // Way count and control type are expected to differ by product: CV_KV3_15_1 gives 1 and
    // on/off, BCV_KB_15 gives 0 and proportional. The last case names a series that does not
    // exist, which must cost the record its pipe IDs but not its conversion.
    const Case cases[] = {
        {"OLD_3W", "CV_KV3_15_1", "Steel", 1, eCtrlTypeOnOff},
        {"OLD_2W", "BCV_KB_15", "Steel", 0, eCtrlTypeProportional},
        {"OLD_GONE_SERIES", "BCV_KB_15", "Copper of old", 0, eCtrlTypeProportional},
    };
    // The pipe name is given in lower case on purpose: the lookup ignores case for the pipe, so
    // "dn 20" still has to end at MY_20.
    for (const Case& c : cases)
        AddOld<CDS_SelManBv>("CDS_SelManBv", "REGVALV_TAB", c.ID, c.product)->SetPipeNames("dn 20", c.series);
    Reopen(4007);

    EXPECT_TRUE(Children("REGVALV_TAB").empty());
    ASSERT_EQ(Children("CTRLVALVE_TAB", "CDS_SSelBCv").size(), std::size(cases));
    for (const Case& c : cases) {
        CDS_SSelBCv* bcv = nullptr;
        // The new record cannot be looked up under the older ID, so it is recognised by its
        // carried reference text.
        for (CData* p : Children("CTRLVALVE_TAB"))
            if (static_cast<CDS_SSelBCv*>(p)->GetpSelInfos()->GetReference(0) == QString("Riser ") + c.ID)
                bcv = static_cast<CDS_SSelBCv*>(p);
        ASSERT_NE(bcv, nullptr) << c.ID;
        EXPECT_EQ(bcv->GetProductIDPtr().ID, QString(c.product));
        EXPECT_EQ(bcv->Get2w3w(), c.twoWayThreeWay) << c.ID;
        EXPECT_EQ(bcv->GetCtrlType(), c.ctrlType) << c.ID;
        ExpectCommonPart(*bcv, c.ID, QString(c.series) == "Steel");
    }
}

TEST_F(OlderProject, FilesRunExactlyTheStepsOfTheirVersionInOrder)
{
    // One piece of content per step, and three that tell the order: a radiator set linked to a
    // module (deleted by the first step before the second could convert it), and an older and a
    // direct DpC selection of a changed article (fixed by the last step once converted).
    AddOld("CDS_SelManBv", "REGVALV_TAB", "OLD_BV", "VRK_15");
    AddOld<CDS_SelRadSet>("CDS_SelRadSet", "RADSET_TAB", "OLD_RS", "VRK_15")->SetSecondID("TRV_TV_15_STR");
    // Same valves as OLD_RS, so the module link is the one thing that can make their fates differ.
    auto* linked = AddOld<CDS_SelRadSet>("CDS_SelRadSet", "RADSET_TAB", "OLD_RS_LINKED", "VRK_15");
    linked->SetSecondID("TRV_TV_15_STR");
    linked->SetModuleLink("MODULE_1");
    AddOld<CDS_SelDpC>("CDS_SelDpC", "DPCONTR_TAB", "OLD_DPC", "VRK_15")->SetDpCID("RZ45_020L");
    auto* dirsel = static_cast<CTable*>(MakeObject(m_Project, m_Project.GetTable("SSEL_TABLE"), "CTable", "DIRSEL_TAB"));
    AddOld<CDS_SelThing>("CDS_DirectSel", "DIRSEL_TAB", "DIR_BV", "VRK_20");
    AddOld<CDS_SelThing>("CDS_DirectSel", "DIRSEL_TAB", "DIR_DPC", "RZ45_020L");
    ASSERT_NE(dirsel, nullptr);
    // This record is already current and keeps its ID through every version, so it can be fetched
    // by name below. It shows the article fix by itself, without a conversion before it.
    auto* current = Make<CDS_SSelDpC>("CDS_SSelDpC", "CUR_DPC", "DPCONTR_TAB");
    current->SetDpCIDPtr(Ref("RZ45_020L"));
    // Made without an owner, so that its owner table after opening tells whether the last step
    // filed it under WC_TAB.
    MakeObject(m_Project, nullptr, "CDS_WaterCharacteristic", "LOOSE_WC");

    struct Case {
        int version;
        bool oldSelections, radSets, directSelections, articles;
    };
    // Each flag says whether a step still runs for that version. Among these versions the older
    // selections convert at 4007 only, radiator sets up to 4009, direct selections up to 4011, and
    // the article fix runs up to 4014. From 4015 on nothing may change. A new step needs its own
    // flag and the versions on both sides of its limit.
    const Case cases[] = {
        {4007, true, true, true, true},    {4008, false, true, true, true},  {4009, false, true, true, true},
        {4010, false, false, true, true},  {4011, false, false, true, true}, {4012, false, false, false, true},
        {4014, false, false, false, true}, {4015, false, false, false, false}, {4029, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The same content in m_Project is reopened under each version number and the result is
        // read from m_Opened, so a difference between two rounds comes from the version alone.
        Reopen(c.version);
        EXPECT_EQ(m_Opened.Get("OLD_BV").MP == nullptr, c.oldSelections);
        EXPECT_EQ(FindSel("REGVALV_TAB", "CDS_SSelBv", "VRK_15") != nullptr, c.oldSelections);
        EXPECT_EQ(m_Opened.Get("OLD_RS").MP == nullptr, c.radSets);
        // The linked set disappears in both ways: deleted at 4007, converted at 4008 and 4009.
        // This check cannot tell them apart, so the count of new records does: 1 at 4007, 2 at
        // 4008 and 0 from 4010.
        EXPECT_EQ(m_Opened.Get("OLD_RS_LINKED").MP == nullptr, c.radSets);
        // Converted unless the first step deleted it.
        EXPECT_EQ(Children("RADSET_TAB", "CDS_SSelRadSet").size(), size_t(c.radSets) + size_t(c.radSets && !c.oldSelections));
        EXPECT_EQ(m_Opened.Get("DIR_BV").MP == nullptr, c.directSelections);
        EXPECT_EQ(m_Opened.Get("DIR_DPC").MP == nullptr, c.directSelections);
        auto* fixed = dynamic_cast<CDS_SSelDpC*>(m_Opened.Get("CUR_DPC").MP);
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->GetDpCIDPtr().ID, QString(c.articles ? "RZ45_020K" : "RZ45_020L"));
        const CData* fluid = m_Opened.Get("LOOSE_WC").MP;
        ASSERT_NE(fluid, nullptr);
        EXPECT_EQ(fluid->GetOwnerTable() == m_Opened.GetTable("WC_TAB"), c.articles);
        // Only the project's own fluids go into its table, never the catalogue's.
        EXPECT_EQ(m_Opened.GetTable("WC_TAB")->Get("CATALOGUE_WC"), nullptr);
        // The older and the direct DpC selections, each converted and then fixed.
        int onNewArticle = 0;
        // CUR_DPC is left out because it reaches the new article without being converted. The
        // count is 2 at 4007, 1 from 4008 to 4011 when just the direct selection converts, and 0
        // afterwards, since an unconverted record is not of this class.
        for (CData* p : Children("DPCONTR_TAB", "CDS_SSelDpC"))
            onNewArticle += p != fixed && static_cast<CDS_SSelDpC*>(p)->GetDpCIDPtr().ID == "RZ45_020K";
        EXPECT_EQ(onNewArticle, int(c.oldSelections) + int(c.directSelections));
    }
}

// The controller decides here, not the product: all four records name the same valve MV_DS15, but
// those whose controller cannot be found yield no new selection. Their older records are removed
// all the same, unlike radiator sets without a supply valve, which stay.
TEST_F(OlderProject, DpCRecordsConvertWhenTheirControllerResolves)
{
    struct Case {
        const char* ID;
        const char* dpc;
        int stabMode, mvLoc;
        bool converted;
        int dpStab, mvLocation;
    };
    // The converted cases use unusual numbers to pin the mapping of the older integers: 5 becomes
    // eDpStabOnCv and -2 becomes eMvLocInside, while 0 gives eDpStabOnBranch and eMvLocOutside.
    const Case cases[] = {
        {"OLD_EMPTY", "", 1, 1, false, 0, 0},
        {"OLD_WITHDRAWN", "DPC_WITHDRAWN", 1, 1, false, 0, 0},
        {"OLD_ON_CV", "DPC_DS15_A", 5, -2, true, CDS_SSelDpC::eDpStabOnCv, CDS_SSelDpC::eMvLocInside},
        {"OLD_ON_BRANCH", "DPC_DS20_A", 0, 0, true, CDS_SSelDpC::eDpStabOnBranch, CDS_SSelDpC::eMvLocOutside},
    };
    for (const Case& c : cases) {
        auto* old = AddOld<CDS_SelDpC>("CDS_SelDpC", "DPCONTR_TAB", c.ID, "MV_DS15");
        old->SetDpCID(c.dpc);
        old->m_iStabMode = c.stabMode;
        old->m_iMvLoc = c.mvLoc;
        old->m_dBranchDp = 12000;
        old->m_dCvKvs = 1.6;
    }
    Reopen(4007);

    ASSERT_EQ(Children("DPCONTR_TAB").size(), 2u); // no older record left, two new ones
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(m_Opened.Get(c.ID).MP, nullptr);
        CDS_SSelDpC* dpc = nullptr;
        // Matching by controller works because the two converted cases name different ones.
        for (CData* p : Children("DPCONTR_TAB", "CDS_SSelDpC"))
            if (static_cast<CDS_SSelDpC*>(p)->GetDpCIDPtr().ID == c.dpc)
                dpc = static_cast<CDS_SSelDpC*>(p);
        ASSERT_EQ(dpc != nullptr, c.converted);
        if (!dpc)
            continue;
        EXPECT_EQ(dpc->GetDpStab(), c.dpStab);
        EXPECT_EQ(dpc->GetMvLoc(), c.mvLocation);
        EXPECT_DOUBLE_EQ(dpc->GetDpBranch(), 12000);
        EXPECT_DOUBLE_EQ(dpc->GetKvsCv(), 1.6);
        EXPECT_EQ(dpc->GetProductIDPtr().ID, QString("MV_DS15"));
        ExpectCommonPart(*dpc, c.ID, true);
    }
}

// In the older record the product is the return valve and the second ID is the supply valve. The
// supply valve must resolve for a conversion; the return valve may be missing.
TEST_F(OlderProject, RadiatorSetRecordsBecomeRadSetSelections)
{
    struct Case {
        const char* ID;
        const char* supply;
        const char* returnValve; // the older record's product
        bool converted, withReturnValve;
    };
    const Case cases[] = {
        {"OLD_SET", "TRV_TV_15_STR", "VRK_15", true, true},
        {"OLD_NO_RETURN", "TRV_TV_15_STR", "RV_WITHDRAWN", true, false},
        {"OLD_NO_SUPPLY", "TRV_WITHDRAWN", "VRK_15", false, false},
    };
    for (const Case& c : cases) {
        auto* old = AddOld<CDS_SelRadSet>("CDS_SelRadSet", "RADSET_TAB", c.ID, c.returnValve);
        old->SetSecondID(c.supply);
        old->m_iReturnMode = 1;
        old->m_dSupplyDp = 5000;
        old->m_dDpSel = 9000;
        old->m_dSetSetting = 4;
    }
    // At 4009 the radiator set step still runs but the first step no longer does, so no record can
    // vanish here through the deletion of older selections.
    Reopen(4009);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.ID);
        // A set whose supply valve is gone from the catalogue keeps its older record, so the
        // user's data is not lost.
        EXPECT_EQ(m_Opened.Get(c.ID).MP == nullptr, c.converted);
        CDS_SSelRadSet* set = nullptr;
        for (CData* p : Children("RADSET_TAB", "CDS_SSelRadSet"))
            if (static_cast<CDS_SSelRadSet*>(p)->GetpSelInfos()->GetReference(0) == QString("Riser ") + c.ID)
                set = static_cast<CDS_SSelRadSet*>(p);
        ASSERT_EQ(set != nullptr, c.converted);
        if (!set)
            continue;
        EXPECT_EQ(set->GetSupplyValveIDPtr().ID, QString("TRV_TV_15_STR"));
        // Family, type, version and connection were not set on the older record; the expected
        // values belong to the supply valve.
        EXPECT_EQ(set->GetFamilyIDPtr().ID, QString("FAM_TRV_TV"));
        EXPECT_EQ(set->GetTypeIDPtr().ID, QString("TRVTYPE_PRESET"));
        EXPECT_EQ(set->GetVersionIDPtr().ID, QString("VERS_STD"));
        EXPECT_EQ(set->GetConnectIDPtr().ID, QString("CONN_ISO7_12F"));
        EXPECT_EQ(set->GetReturnValveIDPtr().ID, QString(c.withReturnValve ? "VRK_15" : ""));
        EXPECT_EQ(set->GetRVFamilyIDPtr().ID, QString(c.withReturnValve ? "FAM_VRK" : ""));
        EXPECT_EQ(set->GetRVConnectIDPtr().ID, QString(c.withReturnValve ? "CONN_ISO7_12F" : ""));
        EXPECT_EQ(set->GetRVVersionIDPtr().ID.isEmpty(), !c.withReturnValve);
        // The return valve takes the setting of the common part, 2.5. Its pressure drop of 4000
        // equals the 9000 of the whole set less the 5000 of the supply valve. Without a return
        // valve both must be 0, so that no figures remain for a valve that is not there.
        EXPECT_DOUBLE_EQ(set->GetReturnValveSetting(), c.withReturnValve ? 2.5 : 0.0);
        EXPECT_DOUBLE_EQ(set->GetReturnValveDp(), c.withReturnValve ? 4000 : 0.0);
        EXPECT_EQ(set->GetRVMode(), 1);
        EXPECT_EQ(set->GetRVAccessoryList().GetCount(), 0);
        EXPECT_EQ(set->GetActuatorType(), 2);
        EXPECT_EQ(set->GetRadValveType(), 0);
        EXPECT_TRUE(set->GetActuatorIDPtr().ID.isEmpty());
        EXPECT_DOUBLE_EQ(set->GetSupplyValveDp(), 5000);
        EXPECT_DOUBLE_EQ(set->GetDp(), 9000);
        EXPECT_FALSE(set->IsDirectSelection());
        ExpectCommonPart(*set, c.ID, true);
    }
}

TEST_F(OlderProject, DirectSelectionsBecomeSelectionsOfTheirCatalogueTable)
{
    auto* dirsel = static_cast<CTable*>(MakeObject(m_Project, m_Project.GetTable("SSEL_TABLE"), "CTable", "DIRSEL_TAB"));
    ASSERT_NE(dirsel, nullptr);
    struct Case {
        const char* ID;
        const char* product;
        const char* table; // where the new record goes; null: the direct selection stays
        const char* cls;
    };
    const Case cases[] = {
        {"DIR_BV", "VRK_20", "REGVALV_TAB", "CDS_SSelBv"},
        {"DIR_DPC", "DPC_DS15_A", "DPCONTR_TAB", "CDS_SSelDpC"},
        // The project has no table "TRVALV_TAB" for radiator valves.
        {"DIR_TRV", "TRV_TV_15_STR", nullptr, nullptr},
        {"DIR_BCV", "BCV_KB_15", nullptr, nullptr},
        {"DIR_WITHDRAWN", "BV_WITHDRAWN", nullptr, nullptr},
    };
    for (const Case& c : cases)
        AddOld<CDS_SelThing>("CDS_DirectSel", "DIRSEL_TAB", c.ID, c.product);
    // 4011 is the last of the tested versions at which direct selections convert, and the earlier
    // conversions are already skipped there.
    Reopen(4011);

    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(m_Opened.Get(c.ID).MP == nullptr, c.table != nullptr);
        if (!c.table)
            continue;
        ++made;
        // Taking the first child is enough because the two converting cases go to different
        // tables, one record in each.
        auto* sel = dynamic_cast<CDS_SSel*>(Children(c.table, c.cls).empty() ? nullptr : Children(c.table, c.cls)[0]);
        ASSERT_NE(sel, nullptr);
        auto* product = dynamic_cast<CDB_KelProduct*>(Ref(c.product).MP);
        auto* dpc = dynamic_cast<CDS_SSelDpC*>(sel);
        // A controller picked directly belongs in the DpC ID, and the product ID then stays empty.
        // For a balancing valve the product ID itself is filled.
        EXPECT_EQ(sel->GetProductIDPtr().ID, QString(dpc ? "" : c.product));
        if (dpc) {
            EXPECT_EQ(dpc->GetDpCIDPtr().ID, QString(c.product));
        }
        EXPECT_TRUE(sel->IsDirectSelection());
        // A direct selection named just its product, so the criteria are compared with those of
        // the catalogue product. The check for a non-empty family further down keeps these
        // comparisons from passing merely because both sides are empty.
        EXPECT_EQ(sel->GetTypeIDPtr().ID, product->GetTypeIDPtr().ID);
        EXPECT_EQ(sel->GetFamilyIDPtr().ID, product->GetFamilyIDPtr().ID);
        EXPECT_EQ(sel->GetMaterialIDPtr().ID, product->GetBodyMaterialIDPtr().ID);
        EXPECT_EQ(sel->GetConnectIDPtr().ID, product->GetConnectIDPtr().ID);
        EXPECT_EQ(sel->GetVersionIDPtr().ID, product->GetVersionIDPtr().ID);
        EXPECT_EQ(sel->GetPNIDPtr().ID, product->GetPNIDPtr(true).ID);
        EXPECT_FALSE(sel->GetFamilyIDPtr().ID.isEmpty());
        EXPECT_EQ(sel->GetpSelInfos()->GetReference(0), "Riser " + QString(c.ID));
        EXPECT_EQ(sel->GetpSelInfos()->GetRowIndex(), 7);
        EXPECT_EQ(sel->GetpSelInfos()->GetWC().GetAdditID(), QString("ETHYL_GLYC"));
    }
    // Of five direct selections two convert, so three must remain in their old table. The missing
    // TRVALV_TAB must not be created along the way either.
    EXPECT_EQ(Children("DIRSEL_TAB").size(), std::size(cases) - made);
    EXPECT_EQ(m_Opened.Get("TRVALV_TAB").MP, nullptr);
}

TEST_F(OlderProject, ChangedDpCArticlesTakeTheirTwinWhenTheCatalogueHasIt)
{
    struct Case {
        const char* record; // records are visited in ID order
        const char* stored;
        const char* after;
    };
    // A changed article's twin has the preceding letter at its end: L becomes K, J becomes I, P
    // becomes O. The first record has no twin in the catalogue and must stay as it is; coming
    // first in ID order, it also shows that the run goes on to the later records.
    const Case cases[] = {
        {"A_TWIN_MISSING", "RZ45_030N", "RZ45_030N"},
        {"B_CHANGED", "RZ45_020L", "RZ45_020K"},
        // Only the last character changes, not the same letter inside the ID.
        {"C_LETTER_INSIDE", "RZ45_0J0J", "RZ45_0J0I"},
        {"D_LAST_FAMILY", "RZ45_040P", "RZ45_040O"},
        {"E_CURRENT", "RZ45_020K", "RZ45_020K"},
        {"F_OTHER", "DPC_DS15_A", "DPC_DS15_A"},
    };
    for (const Case& c : cases)
        Make<CDS_SSelDpC>("CDS_SSelDpC", c.record, "DPCONTR_TAB")->SetDpCIDPtr(FollowRef(c.stored, s_pCatalogue.get()));
    // Building the records may itself mark the project, so the mark is cleared to let the later
    // check report the fix alone.
    m_Project.ClearUnsaved();
    m_Project.FixRZ45Selections();
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<CDS_SSelDpC*>(m_Project.Get(c.record).MP)->GetDpCIDPtr().ID, QString(c.after)) << c.record;
    EXPECT_TRUE(m_Project.IsUnsaved());

    // Nothing left to change: nothing marked.
    m_Project.ClearUnsaved();
    // A second run must be without effect: RZ45_020K is a current article and must not move on by
    // another letter.
    m_Project.FixRZ45Selections();
    EXPECT_FALSE(m_Project.IsUnsaved());
}

TEST_F(OlderProject, LinkedAndEmptyOlderSelectionsAreDeleted)
{
    struct Case {
        const char* table;
        const char* cls;
        const char* ID;
        const char* product;
        const char* second; // DpC or supply valve
        const char* link;   // module link of older records, project link of current ones
        bool deleted;
    };
    // A link leads to deletion for older and current selections alike. Without a link, an older
    // DpC or radiator set record goes when both its product and its second article are empty, and
    // one of the two is enough to keep it. Other kinds stay even without a product. That makes
    // five deletions.
    const Case cases[] = {
        {"REGVALV_TAB", "CDS_SelManBv", "BV_LINKED", "VRK_15", "", "MODULE_1", true},
        {"REGVALV_TAB", "CDS_SelManBv", "BV_NO_PRODUCT", "", "", "", false},
        {"DPCONTR_TAB", "CDS_SelDpC", "DPC_NOTHING", "", "", "", true},
        {"DPCONTR_TAB", "CDS_SelDpC", "DPC_ONLY_DPC", "", "DPC_DS15_A", "", false},
        {"RADSET_TAB", "CDS_SelRadSet", "RS_NOTHING", "", "", "", true},
        {"RADSET_TAB", "CDS_SelRadSet", "RS_ONLY_SUPPLY", "", "TRV_TV_15_STR", "", false},
        {"PARTDEF_TAB", "CDS_SelThing", "THING_LINKED", "VRK_15", "", "MODULE_2", true},
        {"CTRLVALVE_TAB", "CDS_SelThing", "THING_NOTHING", "", "", "", false},
        {"CTRLVALVE_TAB", "CDS_SSelBv", "SEL_LINKED", "", "", "PIPING_TAB", true},
        {"REGVALV_TAB", "CDS_SSelBv", "SEL_FREE", "", "", "", false},
    };
    for (const Case& c : cases) {
        CData* p = MakeObject(m_Project, m_Project.GetTable(c.table), c.cls, c.ID);
        if (auto* old = dynamic_cast<CDS_SelThing*>(p)) {
            old->SetProductID(c.product);
            old->SetModuleLink(c.link);
            if (auto* dpc = dynamic_cast<CDS_SelDpC*>(old))
                dpc->SetDpCID(c.second);
            if (auto* set = dynamic_cast<CDS_SelRadSet*>(old))
                set->SetSecondID(c.second);
        } else if (auto* sel = dynamic_cast<CDS_SSel*>(p)) {
            // Older records store the link as text, so "MODULE_1" need not exist. A current one
            // refers to a real object, and PIPING_TAB serves as one that the project holds.
            sel->SetProjectLinkIDPtr(m_Project.Get(c.link));
        }
    }
    EXPECT_EQ(m_Project.DeleteLinkedOldSelections(), 5);
    for (const Case& c : cases)
        EXPECT_EQ(m_Project.Get(c.ID).MP == nullptr, c.deleted) << c.ID;
}

TEST_F(OlderProject, ARecordThatCannotBeMadeKeepsItsOlderOne)
{
    AddOld("CDS_SelManBv", "REGVALV_TAB", "OLD_BCV", "BCV_KB_15");
    CData* table = m_Project.GetTable("CTRLVALVE_TAB");
    // The reference is taken before the table is destroyed, since both removal from the parent and
    // deletion need it. With the target table gone, the conversion has nowhere to put its new
    // record.
    IDPTR ref = table->GetIDPtr();
    m_Project.GetTable("SSEL_TABLE")->Remove(ref);
    ASSERT_TRUE(m_Project.DeleteObject(ref, true));

    m_Project.ConvertOldBCvSelections();
    // The older record may be removed only after its replacement exists. Deleting it first would
    // lose the selection in this situation.
    EXPECT_NE(m_Project.GetTable("REGVALV_TAB")->Get("OLD_BCV"), nullptr);
    EXPECT_EQ(m_Project.Get("CTRLVALVE_TAB").MP, nullptr);
}

TEST_F(OlderProject, PipesAreFoundByTheirSeriesAndPipeNames)
{
    struct Case {
        const char* series;
        const char* pipe;
        const char* found;
    };
    const Case cases[] = {
        {"Steel", "DN 20", "MY_20"},
        {"Steel", "dn 20", "MY_20"},
        {"steel", "DN 20", ""}, // the series name is compared exactly
        {"Steel", "DN 25", ""},
        {"Copper", "DN 20", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Project.FindPipeByNames(c.series, c.pipe).ID, QString(c.found)) << c.series << " " << c.pipe;
    // Only A-Z fold: another letter must match exactly.
    static_cast<CDB_Pipe*>(m_UserPipes.Get("MY_15").MP)->SetName(QString::fromUtf8("Ø 15"));
    EXPECT_EQ(m_Project.FindPipeByNames("Steel", QString::fromUtf8("ø 15")).ID, QString());
    EXPECT_EQ(m_Project.FindPipeByNames("Steel", QString::fromUtf8("Ø 15")).ID, QString("MY_15"));
    // Pipes come from the user's own database. Without one, even names that matched above must
    // give an empty ID rather than fail.
    SetUserPipeDatabase(nullptr);
    EXPECT_EQ(m_Project.FindPipeByNames("Steel", "DN 20").ID, QString());
}

TEST_F(OlderProject, FakeModulesTakeTheirValveDataAndDropTheirOlderRecords)
{
    RegisterFakeHydroMod();
    CTable* piping = m_Project.GetTable("PIPING_TAB");
    struct Case {
        const char* ID;
        bool calc;
        const char* bv; // null: no primary valve
        const char* cv;
        bool presettable;
        double presetting;
        const char* kordel;
    };
    // For a calculated module, a presettable control valve supplies both the ID and the
    // presetting, 3.5, even beside a primary valve. Otherwise the primary valve supplies them with
    // 1.5. A module that is not calculated takes nothing, although it names both valves.
    const Case cases[] = {
        {"HM_BV", true, "VRK_15", nullptr, false, 1.5, "VRK_15"},
        {"HM_PRESET_CV", true, "VRK_15", "CV_KV2_15_1", true, 3.5, "CV_KV2_15_1"},
        {"HM_CV_ONLY", true, nullptr, "CV_KV2_15_1", true, 3.5, "CV_KV2_15_1"},
        {"HM_PLAIN_CV", true, "VRK_15", "CV_KV2_15_1", false, 1.5, "VRK_15"},
        {"HM_NOT_CALC", false, "VRK_15", "CV_KV2_15_1", true, -1.0, ""},
    };
    int pos = 1;
    for (const Case& c : cases) {
        FakeHydroMod* hm = AddModule(m_Project, piping, c.ID, pos++, c.ID, false);
        hm->m_bCalc = c.calc;
        hm->m_BvID = c.bv ? QString(c.bv) : QString();
        hm->m_dBvSetting = 1.5;
        hm->m_CvID = c.cv ? QString(c.cv) : QString();
        hm->m_dCvSetting = 3.5;
        hm->m_bCvPresettable = c.presettable;
    }
    // A hub and its station linked to the same older record: the station, a sub-module, goes
    // first and takes it.
    AddOld("CDS_SelManBv", "REGVALV_TAB", "OLD_LINKED", "VRK_20");
    FakeHydroMod* hub = AddModule(m_Project, m_Project.GetTable("SELHUB_TAB"), "HUB", 1, "Hub", true, "CDS_HmHub");
    FakeHydroMod* station = AddModule(m_Project, hub, "STATION", 1, "Station", false, "CDS_HmHubStation");
    // With calculation off, neither module can take data from its own valves, so a valve ID found
    // afterwards must come from the shared older record.
    for (FakeHydroMod* hm : {hub, station}) {
        hm->m_bCalc = false;
        hm->m_DeprecatedID = "OLD_LINKED";
        hm->m_MeasValveID = "";
    }

    // Called directly on m_Project instead of reopening, so the hub and station pointers can still
    // be read afterwards.
    m_Project.ConvertOlderContents(4007);
    for (const Case& c : cases) {
        auto* hm = static_cast<FakeHydroMod*>(m_Project.Get(c.ID).MP);
        EXPECT_DOUBLE_EQ(hm->m_dPresetting, c.presetting) << c.ID;
        EXPECT_EQ(hm->m_KordelValveID, QString(c.kordel)) << c.ID;
    }
    EXPECT_EQ(station->m_KordelValveID, QString("VRK_20"));
    EXPECT_EQ(station->m_MeasValveID, QString("VRK_20"));
    // The station used up the record, so the hub finds nothing to take. With the order reversed
    // the hub would get the valve and the station would stay empty.
    EXPECT_EQ(hub->m_KordelValveID, QString());
    EXPECT_EQ(m_Project.Get("OLD_LINKED").MP, nullptr);
}

TEST_F(OlderProject, AConvertedProjectSavesCurrentRecordsAndReadsBackUnchanged)
{
    AddOld("CDS_SelManBv", "REGVALV_TAB", "OLD_BV", "VRK_15");
    AddOld("CDS_SelManBv", "REGVALV_TAB", "OLD_BCV", "BCV_KB_15");
    AddOld<CDS_SelDpC>("CDS_SelDpC", "DPCONTR_TAB", "OLD_DPC", "MV_DS15")->SetDpCID("RZ45_020L");
    AddOld<CDS_SelRadSet>("CDS_SelRadSet", "RADSET_TAB", "OLD_RS", "VRK_15")->SetSecondID("TRV_TV_15_STR");
    Reopen(4007);
    ASSERT_FALSE(HasOlderRecords(m_Opened));

    QTemporaryDir dir;
    const QString path = dir.filePath("converted.wbl");
    ASSERT_TRUE(SaveProjectFile(m_Opened, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with its version, low byte first: 4029 is 0x0FBD, stored as BD 0F. The casts
    // to quint8 matter because char may be signed, and BD would then turn negative and spoil the
    // result.
    EXPECT_EQ(quint8(bytes[0]) | (quint8(bytes[1]) << 8), 4029);

    CKelDatastruct back;
    ASSERT_EQ(OpenProjectFile(back, path), ProjectOpenResult::Opened);
    // At version 4029 no conversion step runs, so equality here means that the saved records
    // themselves are complete and current.
    EXPECT_EQ(Objects(back), Objects(m_Opened));
    EXPECT_FALSE(HasOlderRecords(back));
    // The one older DpC record went through conversion, article fix, saving and reading, so its
    // article must now end in K.
    auto* dpc = dynamic_cast<CDS_SSelDpC*>(back.GetTable("DPCONTR_TAB")->GetChildren().At(0));
    ASSERT_NE(dpc, nullptr);
    EXPECT_EQ(dpc->GetDpCIDPtr().ID, QString("RZ45_020K"));
}
