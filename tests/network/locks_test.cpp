/*
 * Checks how a module's lock mask behaves for its pipes, valves and controller. The tests set bits
 * with SetLock and read them back raw through GetLock, or through queries that also weigh whether
 * a place exists, is completely defined, or is frozen by a project parameter. Two shared helpers
 * build modules whose components are defined well enough to count, reading the needed products
 * into the small catalogue on first use. The later tests follow locks between parent and child
 * modules, and counting modules record the change events that unlocking raises.
 */
#include "network_support.h"

#include "core/classfactory.h"

#include <vector>

using namespace network_test;

namespace {

class ModuleLocks : public NetworkTest {
protected:
    // A circuit with every place filled and every valve completely defined.
    CDS_HydroMod* Full(CTable* parent, int pos)
    {
        CDS_HydroMod* hm = Add(parent, pos);
        // The scheme must come first: the secondary pipe is only created under an injection
        // scheme, even when ePipeSec is asked for.
        hm->SetSchemeID(QStringLiteral("2WINJ"));
        hm->CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS);
        // CreatePipes is not asked for ePipeDistR. A module without this return type reports that
        // place as -1, not lockable.
        hm->SetReturnType(1);
        for (ComponentLocation place : {eBVprim, eBVbyp, eBVsec}) {
            hm->CreateBv(place);
            CDS_HydroMod::CBV* bv = place == eBVprim ? hm->GetpBv() : place == eBVbyp ? hm->GetpBypBv() : hm->GetpSecBv();
            bv->SetIDPtr(FollowRef(QStringLiteral("BV"), &m_Catalogue));
            bv->SetSetting(1.0);
            bv->SetDp(1000.0);
        }
        // Must run before the shut-off valves are filled in below, because it also reads their
        // product "SV" into the catalogue.
        DefineController(hm);
        hm->CreateCv(0);
        hm->GetpCV()->SetIDPtr(QStringLiteral("CV"));
        // Defined by its Kvs: the small catalogue has no control valve to compute.
        hm->GetpCV()->SetKvs(2.5);
        for (ComponentLocation place : {eSVsupply, eSVreturn}) {
            hm->CreateSv(place);
            hm->GetSv(place)->SetIDPtr(FollowRef(QStringLiteral("SV"), &m_Catalogue));
            hm->GetSv(place)->SetQ(0.3 / 3600);
        }
        // A secondary pipe of length 0 would be left out when eALL is asked.
        hm->GetpSecondaryPipe()->SetLength(10, false);
        return hm;
    }
    // A controller that holds a load of 10 kPa from a head of 30 kPa at 0.3 m3/h, with its set
    // point on the curve: completely defined.
    void DefineController(CDS_HydroMod* hm)
    {
        // Reads the products once per test, however many modules use the helper; "DPC" stands for
        // the whole group.
        if (!m_Catalogue.Get(QStringLiteral("DPC")).MP)
            ReadObjects(m_Catalogue, CharacteristicText("CH_DPC", 0, 0.2) + ControllerText("DPC", "CH_DPC") + ShutoffValveText("SV"));
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        // Flows are stored in m3/s, so 0.3 m3/h becomes about 8.3e-5. The controller below gets
        // the same flow as the terminal unit.
        hm->GetpTermUnit()->SetQ(0.3 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 10000, 0, false);
        hm->SetHavail(30000);
        hm->CreateDpC();
        hm->GetpDpC()->SetIDPtr(FollowRef(QStringLiteral("DPC"), &m_Catalogue));
        hm->GetpDpC()->SetQ(0.3 / 3600);
    }
    // The switch belongs to the project, so it also reaches modules created before the call.
    void Freeze(bool b) { m_Project.GetpPrjParams()->SetFreezeHMCalc(b); }
    // Single places only, without eALL. Full() has to fill each of them, since a test expects
    // every one to be lockable there.
    static constexpr int kPlaces[] = {ePipePrim, ePipeSec, ePipeDistS, eBVprim, eBVbyp, eBVsec,
                                      eDpC,      eCV,      eSVsupply,  eSVreturn, ePipeDistR};
};

TEST_F(ModuleLocks, FrozenCalculationLocksEveryPlaceExceptOnHubs)
{
    // Neither module gets a component, so the locks reported below come from the freeze alone.
    CDS_HydroMod* plain = Add(nullptr, 1);
    CountingHM* hub = AddCounting(nullptr, 2);
    hub->m_bHub = true;
    Freeze(true);
    for (int place : kPlaces)
        EXPECT_TRUE(plain->IsLocked(place)) << place;
    EXPECT_TRUE(plain->IsLocked(eALL));
    // The freeze answers before existence is looked at: 0 here, although the hub below gets -1 for
    // the same missing valve.
    EXPECT_EQ(plain->IsLockable(eBVprim), 0);
    EXPECT_TRUE(plain->IsAnyLocked());
    // While frozen, only the last argument, which forces the change, lets a bit into the mask.
    plain->SetLock(eBVprim, true, false, false);
    EXPECT_EQ(plain->GetLock(), 0);
    plain->SetLock(eBVprim, true, false, true);
    EXPECT_EQ(plain->GetLock(), eBVprim);

    EXPECT_FALSE(hub->IsLocked(ePipePrim));
    hub->SetLock(eBVprim, true, false, false);
    EXPECT_EQ(hub->GetLock(), eBVprim);
    // The bit was stored although the hub has no such valve; IsLockable goes by the component, not
    // by the mask.
    EXPECT_EQ(hub->IsLockable(eBVprim), -1);
}

TEST_F(ModuleLocks, PlacesCountOnlyWhatExistsAndIsDefined)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->SetModule(false);
    // The mask takes all bits even with nothing to lock; the queries filter them afterwards.
    hm->SetLock(eALL, true, false, false);
    EXPECT_FALSE(hm->IsLocked(eALL)); // no component at all
    EXPECT_EQ(hm->IsLockable(eALL), -1);
    EXPECT_FALSE(hm->IsLocked(eCV));

    hm->CreateBv(eBVprim); // no product: not completely defined
    EXPECT_FALSE(hm->IsLocked(eBVprim));
    // 0 means the component is there but not completely defined, -1 that there is none, 1 that it
    // can be locked.
    EXPECT_EQ(hm->IsLockable(eBVprim), 0);
    EXPECT_EQ(hm->IsLockable(eALL), 0);
    EXPECT_FALSE(hm->IsLocked(eALL));

    hm->SetLock(eALL, false, false, false);
    hm->SetSchemeID(QStringLiteral("2WINJ"));
    DefineController(hm);
    hm->SetLock(eDpC, true, false, false);
    EXPECT_TRUE(hm->IsLocked(eALL)); // the controller alone
    EXPECT_EQ(hm->IsLockable(eALL), 1);
    EXPECT_FALSE(hm->IsUnlocked(eDpC));

    // Left locked, the controller alone would make the eALL query below true and hide the effect
    // of the zero-length pipe.
    hm->SetLock(eDpC, false, false, false);
    hm->SetSchemeID(QStringLiteral("2WINJ"));
    hm->CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS);
    hm->SetLock(ePipeSec, true, false, false);
    EXPECT_TRUE(hm->IsLocked(ePipeSec));
    EXPECT_FALSE(hm->IsLocked(eALL)); // a secondary pipe of length 0 does not count there
    EXPECT_FALSE(hm->IsUnlocked(ePipeSec));
    EXPECT_TRUE(hm->IsUnlocked(ePipePrim));
    EXPECT_FALSE(hm->IsLocked(0x3)); // not one place
    EXPECT_FALSE(hm->IsLocked(ePipeDistR));
    EXPECT_EQ(hm->IsLockable(ePipeDistR), -1);

    CDS_HydroMod* full = Full(nullptr, 2);
    full->SetModule(false);
    for (int place : kPlaces) {
        // Clears the previous pass, so exactly one place is locked. IsLocked(eALL) must then
        // already be true: it asks for at least one locked place, not for all.
        full->SetLock(eALL, false, false, false);
        full->SetLock(place, true, false, false);
        EXPECT_TRUE(full->IsLocked(place)) << place;
        EXPECT_TRUE(full->IsLocked(eALL)) << place;
        EXPECT_EQ(full->IsLockable(place), 1) << place;
        EXPECT_FALSE(full->IsUnlocked(place)) << place;
        EXPECT_TRUE(full->IsAnyLocked()) << place;
    }
    full->SetLock(eALL, true, false, false);
    EXPECT_FALSE(full->IsAnyUnlocked());
    EXPECT_FALSE(full->IsUnlocked(eALL));
}

TEST_F(ModuleLocks, FirstChildPipeStandsForTheParentsPipe)
{
    for (bool injection : {false, true}) {
        CountingHM* parent = AddCounting(nullptr, 1);
        if (injection)
            parent->SetSchemeID(QStringLiteral("2WINJ"));
        parent->CreatePipes(true, ePipePrim | ePipeSec | ePipeDistS);
        ASSERT_EQ(parent->GetpSecondaryPipe() != nullptr, injection);
        CDS_HydroMod* first = Add(parent, 1);
        CDS_HydroMod* second = Add(parent, 2);
        first->CreatePipes(true, ePipePrim | ePipeDistS);
        second->CreatePipes(true, ePipePrim | ePipeDistS);
        // The first child's distribution supply pipe stands for the parent's secondary pipe under
        // an injection scheme, otherwise for its primary pipe.
        const int covered = injection ? ePipeSec : ePipePrim;
        CPipes* coveredPipe = injection ? parent->GetpSecondaryPipe() : parent->GetpCircuitPipe();

        first->SetLock(ePipeDistS, true, false, false);
        EXPECT_EQ(parent->GetLock(), covered) << injection;
        EXPECT_TRUE(coveredPipe->IsLocked());
        EXPECT_TRUE(parent->events.empty()); // locking never re-sizes
        // The parent cannot change the pipe its first child stands for.
        parent->SetLock(covered, false, false, false);
        EXPECT_EQ(parent->GetLock(), covered) << injection;
        // With true, the pipe covered by the child is left out; it holds the only bit set, so
        // nothing remains.
        EXPECT_FALSE(parent->IsAnyLocked(true));
        EXPECT_TRUE(parent->IsAnyLocked(false));

        first->SetLock(ePipeDistS, false, false, false);
        EXPECT_EQ(parent->GetLock(), 0) << injection;
        EXPECT_EQ(parent->events, std::vector<ChangeEvent>{eceResize}); // the pipe's notification

        parent->SetLock(eALL, true, false, false);
        // The covered bit is dropped from a combined mask while the others are still set.
        EXPECT_EQ(parent->GetLock(), eALL & ~covered) << injection;
        parent->SetLock(eALL, false, false, false);
        // A later sibling does not reach the parent.
        second->SetLock(ePipeDistS, true, false, false);
        EXPECT_EQ(parent->GetLock(), 0);
    }

    // Without a first child that has pipes, the parent's pipe is its own to lock.
    CDS_HydroMod* lone = Add(nullptr, 3);
    lone->CreatePipes(true, ePipePrim | ePipeDistS);
    CDS_HydroMod* child = Add(lone, 1);
    lone->SetLock(ePipePrim, true, false, false);
    EXPECT_EQ(lone->GetLock(), ePipePrim);
    lone->SetLock(ePipePrim, false, false, false);
    child->CreatePipes(true, ePipePrim | ePipeDistS);
    // eALL includes ePipeDistS, the bit that is passed up as the parent's ePipePrim.
    child->SetLock(eALL, true, false, false);
    EXPECT_EQ(lone->GetLock(), ePipePrim);

    // A module with children but no scheme counts as having no injection flag.
    CDS_HydroMod* noScheme = Add(nullptr, 4);
    CDS_HydroMod* c1 = Add(noScheme, 1);
    c1->CreatePipes(true, ePipePrim | ePipeDistS);
    noScheme->SetLock(ePipePrim | eBVprim, true, false, false);
    EXPECT_EQ(noScheme->GetLock(), eBVprim);
    // The secondary pipe is not the covered one here, so its bit is accepted.
    noScheme->SetLock(ePipeSec, true, false, false);
    EXPECT_EQ(noScheme->GetLock(), eBVprim | ePipeSec);

    // Frozen, the first child's forced lock does not reach the parent, whose step is not forced.
    Freeze(true);
    CDS_HydroMod* frozenParent = Add(nullptr, 5);
    frozenParent->CreatePipes(true, ePipePrim | ePipeDistS);
    CDS_HydroMod* frozenChild = Add(frozenParent, 1);
    frozenChild->CreatePipes(true, ePipePrim | ePipeDistS);
    frozenChild->SetLock(ePipeDistS, true, false, true);
    EXPECT_EQ(frozenChild->GetLock(), ePipeDistS);
    EXPECT_EQ(frozenParent->GetLock(), 0);
}

TEST_F(ModuleLocks, UnlockWithNotifyResizesLockNever)
{
    CountingHM* hm = AddCounting(nullptr, 1);
    hm->SetLock(eBVprim, true, true, false);
    EXPECT_TRUE(hm->events.empty());
    hm->SetLock(eBVprim, false, false, false);
    EXPECT_TRUE(hm->events.empty());
    // The bit is already clear from the step before, yet the notification still comes: it depends
    // on the notify argument, not on a change.
    hm->SetLock(eBVprim, false, true, false);
    EXPECT_EQ(hm->events, std::vector<ChangeEvent>{eceResize});
}

TEST_F(ModuleLocks, TreeQueriesAndStates)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    CDS_HydroMod* mid = Add(root, 1);
    CDS_HydroMod* leaf = Full(mid, 1);
    leaf->SetModule(false);
    EXPECT_EQ(root->GetTreeLockState(eALL), 0); // the leaf is not locked
    EXPECT_FALSE(root->IsAnyLockedInTree());
    EXPECT_TRUE(root->IsAnyUnlockedInTree());
    EXPECT_EQ(root->GetTreeUnlockState(eALL), 1);

    root->SetLockRecursive(eALL, true, false, false);
    EXPECT_EQ(leaf->GetLock(), eALL);
    EXPECT_TRUE(root->IsAnyLockedInTree(true));
    EXPECT_FALSE(root->IsAnyUnlockedInTree());
    // Root and mid have no components and do not weigh in, so the leaf alone decides the state.
    EXPECT_EQ(root->GetTreeLockState(eALL), 1);
    EXPECT_EQ(root->GetTreeUnlockState(eALL), 0);

    leaf->SetVDescrType(CDS_HydroMod::edt_KvCv);
    // With the second argument set, a module of this description type no longer counts, although
    // all its bits are still locked; the result is the same -1 as for an empty module.
    EXPECT_EQ(leaf->GetTreeLockState(eALL, true), -1);
    EXPECT_EQ(Add(nullptr, 2)->GetTreeLockState(eALL), -1); // an empty module
}

} // namespace
