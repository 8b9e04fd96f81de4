// The module's structure on the shipped catalogue: what a scheme creates, the return type and
// the module flag on the pipes, the flow, the tree counts and copies, and the conversion of
// modules of older projects.

#include "network_support.h"

#include "core/hydromodfields.h"
#include "core/readreport.h"
#include "project/techparam.h"

#include <functional>

using namespace network_test;

namespace {

// Builds hydraulic modules in a fresh project per test and checks what their scheme, flags, flow,
// copies, conversion and files do to pipes and components. Modules come from Add, which creates
// them through the project, inserts them under a parent and sets level and position; Ref looks
// products and schemes up in the compiled catalogue the suite shares. A module is bare until a
// scheme, a create call, a conversion or a read gives it parts, so tests do that before using the
// accessors. The last tests leave the shared setup in two ways: one uses the small hand-written
// catalogue, the others build a chain of nested modules to check that an owner can't become its
// own descendant.
class ModuleStructure : public ShippedNetwork {};

TEST_F(ModuleStructure, SchemeCreatesTheComponentsItsAnchorPointsAskFor)
{
    struct Case {
        const char* scheme;
        bool create;
        bool bv, pump, dpc;
    };
    // The two PUMP rows differ only in create: with true the valve and the pump are expected, with
    // false neither, while the pipe checks below hold for both.
    const Case cases[] = {
        {"DC_BV", true, true, false, false},
        {"PUMP", true, true, true, false},
        {"2WD_BV2", true, false, false, false}, // its BV_P is optional
        {"DC_DP11", true, true, false, true},
        {"PUMP", false, false, false, false}, // pipes only
    };
    int pos = 1;
    for (const Case& c : cases) {
        // Every case gets a new module at its own position, so parts created for one scheme can't
        // show up in the checks of the next.
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->SetSchemeIDPtr(Ref(c.scheme), c.create);
        EXPECT_EQ(hm->GetSchemeID(), QLatin1String(c.scheme));
        EXPECT_TRUE(hm->GetpCircuitPipe() && hm->GetpDistrSupplyPipe()) << c.scheme;
        EXPECT_FALSE(hm->GetpDistrReturnPipe()) << c.scheme; // return type 0
        EXPECT_FALSE(hm->GetpSecondaryPipe()) << c.scheme;   // no injection
        EXPECT_EQ(hm->HasBv(), c.bv) << c.scheme << c.create;
        EXPECT_EQ(hm->HasPump(), c.pump) << c.scheme << c.create;
        EXPECT_EQ(hm->HasDpC(), c.dpc) << c.scheme << c.create;
        EXPECT_FALSE(hm->HasCv() || hm->HasSv() || hm->HasTermUnit()) << c.scheme;
    }
}

TEST_F(ModuleStructure, ModuleCreatedForASchemeTakesPartInTheCalculation)
{
    CHydroModBase* hm = m_Project.CreateHMForScheme(m_pPiping, Ref("DC_BV").MP, 0, false, true, 0);
    ASSERT_TRUE(dynamic_cast<CDS_HydroMod*>(hm));
    EXPECT_TRUE(hm->IsHMCalc());
    // The flag is on right after creation, so it is switched off as well to show that the getter
    // follows the setter and isn't constant.
    hm->SetHMCalc(false);
    EXPECT_FALSE(hm->IsHMCalc());
}

TEST_F(ModuleStructure, ModuleCreatedForASchemeIsItsKindWithTheControlValveAsAsked)
{
    // catalogueCv goes in as the fourth argument of the factory call and must come back as
    // IsKelCv; cls is the concrete class expected for the scheme. 2WD_BV1 and 3WINJ_MIX appear
    // with both values, which shows that the class follows the scheme and not the origin of the
    // valve.
    const struct {
        const char* scheme;
        bool catalogueCv;
        const char* cls;
    } cases[] = {
        {"2WD_BV1", true, "CDS_Hm2W"},      {"2WD_BV1", false, "CDS_Hm2W"},
        {"3WD_BV1", true, "CDS_Hm3W"},      {"2WINJ_BV1", false, "CDS_Hm2WInj"},
        {"3WINJ_MIX", true, "CDS_Hm3WInj"}, {"3WINJ_MIX", false, "CDS_Hm3WInj"},
    };
    for (const auto& c : cases) {
        // A scheme can occur in two rows, so its name alone wouldn't tell which one failed; the
        // trace adds the origin of the control valve.
        SCOPED_TRACE(std::string(c.scheme) + (c.catalogueCv ? " catalogue" : " own"));
        auto* hm = dynamic_cast<CDS_HydroMod*>(
            m_Project.CreateHMForScheme(m_pPiping, Ref(c.scheme).MP, 1, c.catalogueCv, true, 0));
        // A null here has to end the test, because the lines below dereference the module; the
        // cast also fails for a module of another class family.
        ASSERT_TRUE(hm);
        EXPECT_EQ(hm->GetClassName(), QLatin1String(c.cls));
        EXPECT_EQ(hm->GetSchemeID(), QLatin1String(c.scheme));
        ASSERT_TRUE(hm->GetpCV());
        EXPECT_EQ(hm->GetpCV()->IsKelCv(), c.catalogueCv);
        EXPECT_EQ(hm->GetpCV()->GetCtrlType(), 1);
        if (!c.catalogueCv) {
            // A control valve that isn't from the catalogue exists as a component but has no
            // product, hence the empty id.
            EXPECT_TRUE(hm->GetpCV()->GetIDPtr().ID.isEmpty());
        }
    }
}

TEST_F(ModuleStructure, SetSchemeIdStoresWithoutComponentsAndKeepsUnknownIds)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    // Setting the id by text only stores it. Pipes and components come from SetSchemeIDPtr, so
    // after this call the module still has no circuit pipe.
    hm->SetSchemeID(QStringLiteral("PUMP"));
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("PUMP"));
    EXPECT_FALSE(hm->GetpCircuitPipe() || hm->HasPump() || hm->HasBv());
    // An id the catalogue doesn't have and an empty id are tried in a row; one check is enough,
    // since PUMP must survive both.
    hm->SetSchemeID(QStringLiteral("NO_SUCH_SCHEME"));
    hm->SetSchemeID(QString());
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("PUMP"));
}

TEST_F(ModuleStructure, ReturnTypeCreatesAndDeletesTheReturnPipe)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->SetSchemeIDPtr(Ref("DC_BV"), true);
    // The result true doesn't mean that a pipe was made: with return type 0 the request for a
    // return pipe succeeds without creating one, so callers still have to test the pointer.
    EXPECT_TRUE(hm->CreatePipes(true, ePipeDistR)); // nothing to create with return type 0
    EXPECT_FALSE(hm->GetpDistrReturnPipe());
    // Changing the return type creates the pipe by itself; no CreatePipes call is needed after it.
    hm->SetReturnType(1);
    ASSERT_TRUE(hm->GetpDistrReturnPipe());
    EXPECT_EQ(hm->GetpDistrReturnPipe()->GetLocation(), ePipeDistR);
    // The connection fittings the segments are created with.
    for (auto [pipe, fitting] : {std::pair{hm->GetpCircuitPipe(), "ELBOW_90"}, std::pair{hm->GetpDistrSupplyPipe(), "SINGUL_NONE"},
                                 std::pair{hm->GetpDistrReturnPipe(), "SINGUL_NONE"}}) {
        CPipeSingularity e;
        // Index 0 is the connection fitting, copied into e. SINGUL_NONE is an entry like any
        // other, so the distribution pipes also count 1 and not 0.
        ASSERT_TRUE(pipe->FindSingularity(0, &e)) << fitting;
        EXPECT_EQ(e.m_SingularityIDPtr.ID, QLatin1String(fitting));
        EXPECT_EQ(pipe->GetSingularityCount(), 1);
    }
    // The pipes that existed before the change must take over the new return type too, both here
    // and on the way back to 0.
    EXPECT_EQ(hm->GetpCircuitPipe()->GetReturnType(), 1);
    EXPECT_EQ(hm->GetpDistrSupplyPipe()->GetReturnType(), 1);
    // The return pipe goes away with this call, so it has to be asked for again; a pointer fetched
    // earlier must not be used after it.
    hm->SetReturnType(0);
    EXPECT_FALSE(hm->GetpDistrReturnPipe());
    EXPECT_EQ(hm->GetpCircuitPipe()->GetReturnType(), 0);
}

TEST_F(ModuleStructure, CreateIsRefusedWhenTheComponentExists)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    // No scheme is set: components can be created one by one on a bare module. The three balancing
    // valve places and the two shut-off valve places are separate slots; if two shared one, the
    // first call for the second place would already fail in the loop below.
    const std::vector<std::function<bool()>> creates = {
        [hm] { return hm->CreateBv(eBVprim); },   [hm] { return hm->CreateBv(eBVbyp); },
        [hm] { return hm->CreateBv(eBVsec); },    [hm] { return hm->CreateDpC(); },
        [hm] { return hm->CreateCv(1); },         [hm] { return hm->CreateSv(eSVsupply); },
        [hm] { return hm->CreateSv(eSVreturn); }, [hm] { return hm->CreateTermUnit(); },
        [hm] { return hm->CreatePump(); },
    };
    for (size_t i = 0; i < creates.size(); ++i) {
        EXPECT_TRUE(creates[i]()) << i;
        // The second call must leave the existing component alone and report false.
        EXPECT_FALSE(creates[i]()) << i;
    }
    EXPECT_FALSE(hm->CreateBv(eSVsupply)); // not a valve place
    EXPECT_FALSE(hm->CreateSv(eBVprim));
    EXPECT_TRUE(hm->HasSvAt(eSVreturn));
    // A balancing valve does exist at eBVprim by now, so this shows that the query looks at
    // shut-off valves only.
    EXPECT_FALSE(hm->HasSvAt(eBVprim));
    // With true the query asks for a component with a product, with false for the bare component.
    // These valves were created without a product, so the two forms differ.
    EXPECT_FALSE(hm->HasBv(true)); // no product yet
    EXPECT_TRUE(hm->HasCv(false));
    // HasSv holds as long as either shut-off valve is left, so it turns false only after both
    // places are deleted.
    hm->DeleteSv(eSVsupply);
    EXPECT_TRUE(hm->HasSv()); // the return one
    EXPECT_EQ(hm->GetSv(eSVreturn), hm->GetpReturnSV());
    hm->DeleteSv(eSVreturn);
    EXPECT_FALSE(hm->HasSv());
    hm->DeletePump();
    hm->DeleteTermUnit();
    EXPECT_FALSE(hm->HasPump() || hm->HasTermUnit());
}

TEST_F(ModuleStructure, FlowReachesTheComponentsOnItsPathAndANegativeOneIsRefused)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    // All three balancing valves are present, so the zero expected on the secondary one below
    // comes from the flow path and not from a missing valve.
    for (ComponentLocation bv : {eBVprim, eBVbyp, eBVsec})
        hm->CreateBv(bv);
    hm->CreateCv(1);
    hm->CreateDpC();
    hm->CreateSv(eSVsupply);
    EXPECT_TRUE(hm->SetQ(0.002));
    EXPECT_EQ(hm->GetQ(), 0.002);
    EXPECT_EQ(hm->GetpBv()->GetQ(), 0.002);
    EXPECT_EQ(hm->GetpBypBv()->GetQ(), 0.002);
    // The module's flow isn't passed to the secondary valve, which keeps its initial 0.
    EXPECT_EQ(hm->GetpSecBv()->GetQ(), 0.0);
    EXPECT_EQ(hm->GetpCV()->GetQ(), 0.002);
    EXPECT_EQ(hm->GetpDpC()->GetQ(), 0.002);
    EXPECT_EQ(hm->GetpSupplySV()->GetQ(), 0.002);
    // A refused flow must leave no trace: the module and its primary valve both keep 0.002, so the
    // check has to come before anything is stored.
    EXPECT_FALSE(hm->SetQ(-1.0));
    EXPECT_EQ(hm->GetQ(), 0.002);
    EXPECT_EQ(hm->GetpBv()->GetQ(), 0.002);
}

TEST_F(ModuleStructure, ModuleFlagEmptiesAndUnlocksTheRootsDistributionPipes)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    root->SetSchemeIDPtr(Ref("DC_BV"), true);
    root->SetReturnType(1);
    root->CreateTermUnit();
    // Lengths other than 0 are needed first, otherwise the zero lengths after SetModule would
    // prove nothing.
    for (CPipes* p : {root->GetpDistrSupplyPipe(), root->GetpDistrReturnPipe(), root->GetpCircuitPipe()})
        p->SetLength(12.0, false);
    root->SetLock(ePipeDistS | ePipeDistR | ePipePrim, true, false, true);
    // Setting the flag has side effects beyond the flag: it clears fittings, lengths and lock bits
    // of the distribution pipes and tells the terminal unit that its parent is a module.
    root->SetModule(true);
    EXPECT_TRUE(root->GetpTermUnit()->IsParentModule());
    EXPECT_EQ(root->GetpDistrSupplyPipe()->GetSingularityCount(), 0);
    EXPECT_EQ(root->GetpDistrSupplyPipe()->GetLength(), 0.0);
    EXPECT_EQ(root->GetpDistrReturnPipe()->GetLength(), 0.0);
    // The mask leaves out ePipePrim, which was locked as well; the test makes no statement about
    // that bit.
    EXPECT_FALSE(root->GetLock() & (ePipeDistS | ePipeDistR));
    // The circuit pipe of a direct circuit stands for its children's distribution pipes too.
    EXPECT_EQ(root->GetpCircuitPipe()->GetLength(), 0.0);
    root->SetModule(false);
    EXPECT_FALSE(root->GetpTermUnit()->IsParentModule());
}

TEST_F(ModuleStructure, FirstChildIsTheOneAtPositionOneOfAModule)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    CDS_HydroMod* second = Add(root, 2);
    // The lookup goes by position and not by order of insertion, so a lone child at position 2
    // isn't a first child.
    EXPECT_EQ(root->GetFirstChild(), nullptr); // children not starting at 1
    CDS_HydroMod* first = Add(root, 1);
    EXPECT_EQ(root->GetFirstChild(), first);
    // The child at position 1 is still there; only the cleared module flag makes the answer null.
    root->SetModule(false);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    (void)second;
}

TEST_F(ModuleStructure, TheTreesReadTheModulesFields)
{
    CDS_HydroMod* root = Add(nullptr, 3);
    root->SetHMName(QStringLiteral("Floor 1"));
    root->SetDescription(QStringLiteral("North wing"));
    const IHydroModFields* fields = AsHydroModFields(root);
    // The interface pointer is null for an object that doesn't offer it, so it is checked before
    // use.
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->GetHMName(), QStringLiteral("Floor 1"));
    EXPECT_EQ(fields->GetDescription(), QStringLiteral("North wing"));
    EXPECT_EQ(fields->GetPos(), 3);
    EXPECT_EQ(fields->IsaModule(), root->IsaModule());
}

TEST_F(ModuleStructure, ChildrenAndValvesAreCounted)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    CDS_HydroMod* a = Add(root, 1); // a module with two children of its own
    CDS_HydroMod* b = Add(root, 2);
    b->SetModule(false);
    CDS_HydroMod* a1 = Add(a, 1);
    CDS_HydroMod* a2 = Add(a, 2);
    a1->SetModule(false);
    a2->SetModule(false);
    // The first argument descends into the children's children, the second counts modules only,
    // and the third is a start value. Direct children are a and b, so 2; with a1 and a2 it is 4;
    // only a still has the module flag, so 1; starting from 10, the two direct children give 12.
    // The root itself is never included.
    EXPECT_EQ(root->CountChildren(false, false), 2);
    EXPECT_EQ(root->CountChildren(true, false), 4);
    EXPECT_EQ(root->CountChildren(true, true), 1);
    EXPECT_EQ(root->CountChildren(false, false, 10), 12);

    a->CreateBv(eBVprim);
    a->CreateDpC();
    b->CreateCv(1);
    b->GetpCV()->SetKelCv(true); // a catalogue control valve
    a1->SetKordelValveID(QStringLiteral("BVT_15")); // no valve record: its instrument valve counts
    a2->CreateBv(eBVbyp);
    a2->CreateBv(eBVsec); // not counted
    // Direct children only: a gives its primary valve and its controller, b its control valve, so
    // 3. Going deeper adds the instrument valve of a1 and the bypass valve of a2, so 5; the
    // secondary valve of a2 would make it 6 if it counted.
    EXPECT_EQ(root->CountValves(false), 3);
    EXPECT_EQ(root->CountValves(true), 5);
}

TEST_F(ModuleStructure, InsertCopyOfMovesTheLaterSiblingsUp)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    CDS_HydroMod* c1 = Add(root, 1);
    CDS_HydroMod* c2 = Add(root, 2);
    CDS_HydroMod* c3 = Add(root, 3);
    CDS_HydroMod* source = Add(nullptr, 2);
    source->SetSchemeIDPtr(Ref("DC_BV"), true);
    source->SetUid(77);
    source->SetQ(0.001);
    // The copy takes position 2, so the siblings at 2 and 3 move to 3 and 4 and the one at 1
    // stays. Level and parent come from the new place, while uid, scheme, components and flow come
    // from the source; the object id is new.
    CDS_HydroMod* copy = root->InsertCopyOf(source, 2);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetID(), source->GetID());
    EXPECT_EQ(c1->GetPos(), 1);
    EXPECT_EQ(c2->GetPos(), 3);
    EXPECT_EQ(c3->GetPos(), 4);
    EXPECT_EQ(copy->GetPos(), 2);
    EXPECT_EQ(copy->GetLevel(), 1);
    EXPECT_EQ(copy->GetParentModule(), root);
    EXPECT_EQ(copy->GetUid(), 77);
    EXPECT_EQ(copy->GetSchemeID(), QStringLiteral("DC_BV"));
    EXPECT_TRUE(copy->HasBv() && copy->GetpCircuitPipe());
    EXPECT_EQ(copy->GetQ(), 0.001);
    EXPECT_EQ(root->CountChildren(false, false), 4);

    // The static form inserts at the top, directly under the network table. It shifts modules
    // there in the same way: root goes from 1 to 2.
    CDS_HydroMod* top = CDS_HydroMod::InsertCopyOf(m_pPiping, source, 1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetLevel(), 0);
    EXPECT_EQ(root->GetPos(), 2);
    EXPECT_EQ(root->InsertCopyOf(nullptr, 1), nullptr);
}

TEST_F(ModuleStructure, ConversionOfARegulatingInstrumentValveGivesAPrimaryValve)
{
    // Both runs do the same conversion on a new module; only the lock bits at the end should
    // differ.
    for (bool lock : {false, true}) {
        CDS_HydroMod* hm = Add(nullptr, lock ? 2 : 1);
        hm->SetKordelValveID(QStringLiteral("BVT_20"));
        hm->SetQ(0.0005);
        hm->SetPresetting(2.5);
        // The conversion spreads the instrument valve's data over the new parts: product and
        // setting 2.5 go to the primary valve, and the flow goes to both the valve and the
        // terminal unit.
        EXPECT_TRUE(hm->ConvertToHMCalc(lock));
        EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("DC_BV"));
        EXPECT_TRUE(hm->IsInitialized());
        EXPECT_TRUE(hm->GetpCircuitPipe() && hm->GetpDistrSupplyPipe());
        ASSERT_TRUE(hm->GetpTermUnit());
        EXPECT_EQ(hm->GetpTermUnit()->GetQ(), 0.0005);
        ASSERT_TRUE(hm->HasBv(true));
        EXPECT_EQ(hm->GetpBv()->GetIDPtr().ID, QStringLiteral("BVT_20"));
        EXPECT_EQ(hm->GetpBv()->GetBestBvIDPtr().ID, QStringLiteral("BVT_20"));
        EXPECT_EQ(hm->GetpBv()->GetSetting(), 2.5);
        EXPECT_EQ(hm->GetpBv()->GetQ(), 0.0005);
        // The instrument valve's id stays on the module after the conversion; it is copied, not
        // moved.
        EXPECT_EQ(hm->GetKordelValveIDPtr().ID, QStringLiteral("BVT_20"));
        EXPECT_FALSE(hm->HasCv());
        // With lock requested, exactly the bit of the converted valve is set; without it no bit
        // is.
        EXPECT_EQ(hm->GetLock(), lock ? quint16(eBVprim) : quint16(0));
    }
}

TEST_F(ModuleStructure, ConversionOfACombinedControllerValveGivesItsSchemeAndACatalogueControlValve)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->CreateBv(eBVprim); // replaced by the control valve
    hm->SetKordelValveID(QStringLiteral("DPCBCV_KD_15"));
    EXPECT_TRUE(hm->ConvertToHMCalc(true));
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("2WD_DPCBCV"));
    // The primary valve created above must be gone, as the product now sits in the control valve;
    // the lock bit below follows it there and is eCV instead of eBVprim.
    EXPECT_FALSE(hm->HasBv());
    ASSERT_TRUE(hm->HasCv(true));
    EXPECT_TRUE(hm->GetpCV()->IsKelCv());
    EXPECT_EQ(hm->GetpCV()->GetIDPtr().ID, QStringLiteral("DPCBCV_KD_15"));
    EXPECT_EQ(hm->GetLock(), quint16(eCV));
}

TEST_F(ModuleStructure, ConversionWithoutResolvingInstrumentValveKeepsWhatItDid)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->SetVDescrType(CDS_HydroMod::edt_KvCv);
    // False means that no valve resulted, not that the module is unchanged: scheme, terminal unit,
    // circuit pipe and the initialized flag have been set by then. The requested lock stays 0, as
    // there is no valve to lock.
    EXPECT_FALSE(hm->ConvertToHMCalc(true));
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("DC_BV"));
    EXPECT_TRUE(hm->IsInitialized() && hm->HasTermUnit() && hm->GetpCircuitPipe());
    EXPECT_EQ(hm->GetLock(), 0);

    CDS_HydroMod* plain = Add(nullptr, 2);
    EXPECT_TRUE(plain->ConvertForUpload()); // "SP" is a scheme of the catalogue
    EXPECT_EQ(plain->GetSchemeID(), QStringLiteral("SP"));

}

TEST_F(ModuleStructure, ConvertedModuleRepairsOnlyProductsThatNoLongerResolve)
{
    // A reference with an id and a database but no object behind it, as left by a product the
    // catalogue no longer has.
    IDPTR lost;
    lost.ID = QStringLiteral("GONE");
    lost.DB = s_pDB.get();
    CDS_HydroMod* hm = Add(nullptr, 1);
    // The initialized flag marks the module as converted already, so ConvertToHMCalc only repairs
    // products. Without it the full conversion would run and add a terminal unit.
    hm->SetInitialized(true);
    hm->CreateBv(eBVprim);
    hm->GetpBv()->SetIDPtr(lost);
    hm->GetpBv()->SetBestBvIDPtr(Ref("BVT_15"));
    hm->CreateDpC();
    hm->GetpDpC()->SetIDPtr(lost);
    hm->GetpDpC()->SetBestDpCIDPtr(Ref("DPC_DS15_A"));
    hm->CreateCv(0);
    hm->GetpCV()->SetKelCv(true);
    hm->GetpCV()->SetCvIDPtr(Ref("CV_KV2_15_25")); // resolves: kept
    // The best product differs from the chosen one on purpose: a repair that replaced every
    // product would turn the 25 into the 04 and be noticed.
    hm->GetpCV()->SetBestCvIDPtr(Ref("CV_KV2_15_04"));

    EXPECT_TRUE(hm->ConvertToHMCalc(false));
    EXPECT_EQ(hm->GetpBv()->GetIDPtr().ID, QStringLiteral("BVT_15"));
    EXPECT_EQ(hm->GetpDpC()->GetIDPtr().ID, QStringLiteral("DPC_DS15_A"));
    EXPECT_EQ(hm->GetpCV()->GetIDPtr().ID, QStringLiteral("CV_KV2_15_25"));
    EXPECT_FALSE(hm->HasTermUnit()); // a converted module is not converted again
}

TEST_F(ModuleStructure, ModuleRoundTripsWithValvesTerminalUnitAndPump)
{
    CDS_HydroMod* src = Add(nullptr, 1);
    src->SetSchemeIDPtr(Ref("PUMP"), true);
    src->SetModule(false);
    src->SetInitialized(true);
    CDS_HydroMod::CBV* bv = src->GetpBv();
    bv->SetIDPtr(Ref("VEMO_20"));
    bv->SetQ(0.0004);
    bv->SetDp(9000);
    bv->SetSetting(3.5);
    bv->SetBestBvIDPtr(Ref("VEMO_20"));
    src->CreateBv(eBVsec);
    src->GetpSecBv()->SetIDPtr(Ref("BVT_15"));
    // The valve's own PN record is used as the user's choice, so the reference surely resolves
    // when it is read back.
    src->GetpSecBv()->SetUserChoicePN(src->GetpSecBv()->GetBvPN());
    src->CreateTermUnit();
    src->GetpTermUnit()->SetDescription(QStringLiteral("Radiator"));
    src->GetpTermUnit()->SetPTsTr(1800, 70, 55);
    src->GetpTermUnit()->SetDp(etudpQDpRef, 5000, 0.0002, false);
    src->GetpPump()->SetHpump(40000, false);
    src->GetpPump()->SetHmin(25000);
    // GetCurve hands out the curve itself, so the assignment changes the pump; the points are
    // compared as a whole after reading.
    src->GetpPump()->GetCurve() = {{0.0, 50000.0}, {0.001, 30000.0}};

    CBinOStream out;
    src->Write(out);
    const QByteArray bytes = out.TakeData();
    // The target has no scheme and no components; everything found in it later must have been
    // created by Read.
    CDS_HydroMod* dst = Add(nullptr, 2);
    CBinIStream in(bytes);
    CReadReport report;
    in.SetReport(&report);
    ASSERT_TRUE(dst->Read(in));
    ASSERT_TRUE(dst->GetpBv() && dst->GetpSecBv() && dst->GetpTermUnit() && dst->GetpPump());
    EXPECT_EQ(dst->GetpBv()->GetIDPtr().ID, QStringLiteral("VEMO_20"));
    EXPECT_EQ(dst->GetpBv()->GetDp(), 9000);
    EXPECT_EQ(dst->GetpBv()->GetSetting(), 3.5);
    EXPECT_EQ(dst->GetpBv()->GetBestBvIDPtr().ID, QStringLiteral("VEMO_20"));
    EXPECT_EQ(dst->GetpSecBv()->GetUserChoicePN(), src->GetpSecBv()->GetUserChoicePN());
    // The equality above would also hold if both were null, so the choice is checked for presence
    // too.
    EXPECT_TRUE(dst->GetpSecBv()->GetUserChoicePN());
    EXPECT_EQ(dst->GetpTermUnit()->GetDescription(), QStringLiteral("Radiator"));
    // Flow and pressure drop are compared with the source, since the unit works them out from the
    // values set above and the test has no literal for them.
    EXPECT_DOUBLE_EQ(dst->GetpTermUnit()->GetQ(), src->GetpTermUnit()->GetQ());
    EXPECT_DOUBLE_EQ(dst->GetpTermUnit()->GetDp(), src->GetpTermUnit()->GetDp());
    EXPECT_EQ(dst->GetpPump()->m_dHpump, 40000);
    EXPECT_EQ(dst->GetpPump()->m_dHmin, 25000);
    EXPECT_EQ(dst->GetpPump()->GetCurve(), src->GetpPump()->GetCurve());
    CBinOStream again;
    dst->Write(again);
    // Writing the copy again must give the same bytes. This covers written fields that have no
    // check of their own above: one that Read dropped or changed would make the second stream
    // differ.
    EXPECT_EQ(again.TakeData(), bytes);
}

} // namespace

namespace {

TEST_F(PipeTest, InjectionCircuitConnectsThroughATeeAndItsSecondaryThroughAnElbow)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    // In the small catalogue 2WINJ belongs to the category with injection flag 1, which is why the
    // module gets a secondary pipe. Passing false leaves out the components but not the pipes.
    hm->SetSchemeIDPtr(FollowRef(QStringLiteral("2WINJ"), &m_Catalogue), false);
    ASSERT_TRUE(hm->GetpSecondaryPipe());
    for (auto [pipe, fitting] : {std::pair{hm->GetpCircuitPipe(), "TEE_DZB"}, std::pair{hm->GetpSecondaryPipe(), "ELBOW_90"}}) {
        CPipeSingularity e;
        ASSERT_TRUE(pipe->FindSingularity(0, &e)) << fitting;
        EXPECT_EQ(e.m_SingularityIDPtr.ID, QLatin1String(fitting));
    }
    CDS_HydroMod* bare = Add(nullptr, 2);
    // The first argument asks for the connection fitting: with false the pipe starts with none.
    // Asking again with true doesn't add one, because fittings are given only to a pipe the call
    // creates.
    EXPECT_TRUE(bare->CreatePipes(false, ePipePrim));
    EXPECT_EQ(bare->GetpCircuitPipe()->GetSingularityCount(), 0);
    bare->CreatePipes(true, ePipePrim); // present: left as it is
    EXPECT_EQ(bare->GetpCircuitPipe()->GetSingularityCount(), 0);
}

} // namespace

namespace {

// A root holding a module that holds a circuit: the three tables of an owner chain.
struct OwnerChain {
    CDS_HydroMod* root;
    CDS_HydroMod* middle;
    CDS_HydroMod* leaf;
};

class OwnerCycle : public ModuleStructure {
protected:
    // Builds root, middle and leaf at levels 0, 1 and 2, each at position 1 of its owner. All
    // three are modules and so can take children.
    OwnerChain Chain()
    {
        OwnerChain c{Add(nullptr, 1), nullptr, nullptr};
        c.root->SetModule(true);
        c.middle = Add(c.root, 1);
        c.middle->SetModule(true);
        c.leaf = Add(c.middle, 1);
        c.leaf->SetModule(true);
        for (CDS_HydroMod* hm : {c.root, c.middle, c.leaf})
            hm->SetInitialized(true);
        return c;
    }
};

TEST_F(OwnerCycle, InsertRefusesTheTableItselfAndEveryOwnerAndTheNetworkStillComputes)
{
    const OwnerChain c = Chain();
    const struct {
        CDS_HydroMod* table;
        // The rows cover an owner two levels up, the direct owner of the leaf and of the middle,
        // and the table itself.
        CDS_HydroMod* child;
    } refused[] = {{c.leaf, c.root}, {c.leaf, c.middle}, {c.middle, c.root}, {c.leaf, c.leaf}};
    for (const auto& r : refused) {
        // Insert returns 0 when it refuses and 1 when it takes the child. A refusal must also
        // leave the child count alone: 0 for the leaf, 1 for the middle.
        EXPECT_EQ(r.table->Insert(r.child->GetIDPtr(), true), 0) << r.table->GetID().toStdString();
        EXPECT_EQ(r.table->CountChildren(false, false), r.table == c.leaf ? 0 : 1);
    }
    // The owners stay as they were: each table's owner table is its parent.
    EXPECT_EQ(c.leaf->GetIDPtr().PP, c.middle);
    EXPECT_EQ(c.middle->GetIDPtr().PP, c.root);
    EXPECT_EQ(c.root->GetIDPtr().PP, m_pPiping);
    // A circuit that is no owner is still taken.
    CDS_HydroMod* other = Add(nullptr, 2);
    EXPECT_EQ(c.leaf->Insert(other->GetIDPtr(), true), 1);
    // In a loop a walk down the tree would not end, so it matters that this call returns at all.
    // The count after it is 3: middle, leaf and the newly taken circuit.
    c.root->ComputeAll(true);
    EXPECT_EQ(c.root->CountChildren(true, false), 3);
}

TEST_F(OwnerCycle, FileWhoseModuleListsItsOwnerLoadsWithoutTheLoopAndReports)
{
    const OwnerChain c = Chain();
    // A fourth module under the leaf, whose listing the crafted file turns into the root.
    CDS_HydroMod* spare = Add(c.leaf, 1);
    // Ids of equal length keep the crafted file the same size, so nothing behind the replaced
    // listing moves.
    ASSERT_EQ(spare->GetID().size(), c.root->GetID().size());
    const QString rootID = c.root->GetID();
    const QString leafID = c.leaf->GetID();
    CBinOStream out;
    ASSERT_TRUE(m_Project.Write(out));
    QByteArray bytes = out.TakeData();
    // The bytes by which a table lists a child in the file: the mark '&' followed by the id as a
    // binary string.
    auto listed = [](const QString& id) {
        CBinOStream s;
        s.WriteU8('&');
        WriteBinString(s, id);
        return s.TakeData();
    };
    // Exactly one hit makes sure that the replacement changes the leaf's listing and nothing else.
    // After it the file says root, middle, leaf and root again.
    ASSERT_EQ(bytes.count(listed(spare->GetID())), 1);
    bytes.replace(listed(spare->GetID()), listed(rootID));

    CKelDatastruct fresh;
    ASSERT_TRUE(fresh.Init());
    // The fresh project must be the installed one while it loads and computes, in place of the
    // fixture's.
    SetProjectDatabase(&fresh);
    CReadReport report;
    CBinIStream in(bytes);
    in.SetReport(&report);
    ASSERT_TRUE(fresh.Read(in));
    // The load succeeds as a whole, but the dropped entry must not pass silently: it has to appear
    // in the report.
    EXPECT_FALSE(report.IsEmpty());
    // Loading makes new objects, so the modules are looked up by id in the fresh project; the
    // pointers in c belong to the old one.
    auto* root = dynamic_cast<CDS_HydroMod*>(fresh.Get(rootID).MP);
    auto* leaf = dynamic_cast<CDS_HydroMod*>(fresh.Get(leafID).MP);
    ASSERT_TRUE(root && leaf);
    // The loop is gone one way or the other: the owner chain of each ends within a few steps.
    for (const CData* start : {static_cast<const CData*>(root), static_cast<const CData*>(leaf)}) {
        int steps = 0;
        // The limit of 10 ends the walk even if there is a loop. A sound chain of three modules
        // and the tables above them is shorter, while a loop would reach exactly 10 and fail the
        // check.
        for (const CData* p = start; p && steps < 10; p = p->GetIDPtr().PP)
            ++steps;
        EXPECT_LT(steps, 10);
    }
    fresh.GetpPrjParams()->SetFreezeHMCalc(false);
    // Both ends are computed, since either one may have been cut off from the other when the loop
    // was broken.
    root->ComputeAll(true);
    leaf->ComputeAll(true);
    // fresh is a local object and dies at the end of the test, so the fixture's project is
    // installed again first.
    SetProjectDatabase(&m_Project);
}

} // namespace
