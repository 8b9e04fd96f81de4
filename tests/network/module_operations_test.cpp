/*
 * Exercises project operations that move whole modules: copying to the clipboard, pasting, and
 * replacing one module by another. Each test builds a small tree with schemes from the shipped
 * catalogue, runs the operation on the project and checks what the resulting modules hold.
 * Components, children and remarks must survive a copy, whereas a replacement hands over pipes,
 * locks and position but leaves the new module its own scheme.
 */
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network_support.h"
#include "project/datastruct.h"

using namespace network_test;

namespace {
class NetworkModuleOperations : public ShippedNetwork {};
} // namespace

TEST_F(NetworkModuleOperations, CopiesCarryTheSchemeAndItsComponents)
{
    CDS_HydroMod* source = Add(nullptr, 1);
    // No pump or pipe is created by hand in this test; those expected in the copy come with the
    // scheme. Only the terminal unit is added separately.
    source->SetSchemeIDPtr(Ref("PUMP"), true);
    source->CreateTermUnit();
    source->SetHMName(QStringLiteral("SRC"));
    source->SetRemL1(QStringLiteral("remark"));
    source->SetModule(true);
    CDS_HydroMod* child = Add(source, 1);
    child->SetSchemeIDPtr(Ref("DC_BV"), true);
    child->SetModule(false);

    auto* clip = dynamic_cast<CDS_HydroMod*>(m_Project.CopyHMToClipboard(source).MP);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSchemeID(), QStringLiteral("PUMP"));
    EXPECT_TRUE(clip->HasPump() && clip->HasTermUnit() && clip->GetpCircuitPipe());
    EXPECT_EQ(clip->GetHMName(), QStringLiteral("SRC"));
    EXPECT_EQ(clip->GetRemL1(), QStringLiteral("remark"));
    ASSERT_EQ(ModuleChildren(clip).size(), 1u);
    // The child must arrive with its own balancing valve, so the copy goes below the first level.
    EXPECT_TRUE(static_cast<CDS_HydroMod*>(ModuleChildren(clip)[0])->HasBv());

    auto* pasted = dynamic_cast<CDS_HydroMod*>(m_Project.PasteFirstClipboardHM(m_pPiping).MP);
    ASSERT_NE(pasted, nullptr);
    // The clipboard copy keeps the name SRC, but pasting resets it to the bare asterisk with which
    // automatic names begin.
    EXPECT_EQ(pasted->GetHMName(), QStringLiteral("*"));
    EXPECT_EQ(pasted->GetSchemeID(), QStringLiteral("PUMP"));
    EXPECT_TRUE(pasted->HasPump() && pasted->GetpCircuitPipe());
    EXPECT_EQ(ModuleChildren(pasted).size(), 1u);
}

TEST_F(NetworkModuleOperations, ReplacementTakesThePipesAndTheirLocks)
{
    CDS_HydroMod* host = Add(nullptr, 1);
    host->SetSchemeIDPtr(Ref("PUMP"), true);
    CDS_HydroMod* old = Add(host, 1);
    old->SetSchemeIDPtr(Ref("DC_BV"), true);
    old->CreateTermUnit();
    old->SetModule(false);
    old->GetpCircuitPipe()->SetLength(12.0, false);
    old->SetHMPipeLock(CHydroModBase::EHMPart::DistSupplyPipe, true);
    old->SetHMPipeLock(CHydroModBase::EHMPart::CircuitPipe, true);
    CDS_HydroMod* fresh = Add(host, 2);
    fresh->SetSchemeIDPtr(Ref("PUMP"), true);
    fresh->CreateTermUnit();

    // The ID is saved first because the replacement removes the old module from the project. The
    // pointer old must not be used after the next call.
    const QString oldID = old->GetID();
    m_Project.CopyHMComponents(old, fresh);
    EXPECT_EQ(m_Project.Get(oldID).MP, nullptr);
    EXPECT_EQ(fresh->GetSchemeID(), QStringLiteral("PUMP"));
    EXPECT_DOUBLE_EQ(fresh->GetpCircuitPipe()->GetLength(), 12.0);
    // The new module was added at position 2 and takes over position 1 from the one it replaces.
    EXPECT_EQ(fresh->GetPos(), 1);
    // Events must be on again once the replacement is done, or the module would stay silent to
    // later changes.
    EXPECT_TRUE(fresh->IsEventsEnabled());
    EXPECT_TRUE(fresh->IsHMPipeLocked(CHydroModBase::EHMPart::CircuitPipe));
    EXPECT_TRUE(fresh->IsHMPipeLocked(CHydroModBase::EHMPart::DistSupplyPipe));

    // A top-level module's distribution pipe is emptied.
    fresh->ClearHMPipe(CHydroModBase::EHMPart::CircuitPipe);
    EXPECT_DOUBLE_EQ(fresh->GetpCircuitPipe()->GetLength(), 0.0);
    EXPECT_EQ(fresh->GetpCircuitPipe()->GetSingularityCount(), 0);
}
