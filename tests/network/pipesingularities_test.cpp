// Singularities of pipe segments: keys, the pressure drop of each input kind, the connection
// fittings in direct and reverse return, the texts, and the exchange and copy blocks.

#include "catalogue/circuitscheme.h"
#include "network_support.h"

#include "helpers/accessoryblock.h"

#include <limits>
#include <vector>

using namespace network_test;

namespace {
// The true asks for the unit in the text. The strainer check further down passes false instead and
// appends the default unit name itself.
QString Phys(int quantity, double v) { return QString(FormatPhysValue(quantity, v, true)); }
} // namespace

// Slot 0 belongs to the connection fitting and slots 1 to 99 to the user entries, so a full
// segment holds 100. Adding an entry returns its key, or -1 when the entry is refused.
TEST_F(PipeTest, KeysTakeTheLowestFreeSlot)
{
    CPipes* p = Circuit(nullptr, 1)->GetpCircuitPipe();
    // An ID the catalogue does not know is refused without using up slot 0, so the next call still
    // gets key 0. After that the slot is taken, and a second fitting is refused rather than
    // swapped in.
    EXPECT_EQ(p->AddConnectionSingularity(QStringLiteral("NO_SUCH_FITTING")), -1);
    EXPECT_EQ(p->AddConnectionSingularity(QStringLiteral("TEE_DZA")), 0);
    EXPECT_EQ(p->AddConnectionSingularity(QStringLiteral("ELBOW_90")), -1);
    // Fills every user slot. The loop asserts rather than expects because the refusals below mean
    // something only when the table is really full.
    for (int k = 1; k <= 99; ++k)
        ASSERT_EQ(p->AddSingularity(QString(), eSingDp, k, 0), k);
    EXPECT_EQ(p->GetFreeSingularityKey(), CPipes::kNoFreeKey);
    EXPECT_EQ(p->AddSingularity(QString(), eSingDp, 1, 0), -1);
    EXPECT_EQ(p->AddSingularityInput(IDPTR(), QString(), 1), -1);
    CPipeSingularity e;
    e.m_nKey = 5;
    // A copy brings its own key, here 5, which is occupied. It reports failure as false, where the
    // other ways of adding return -1.
    EXPECT_FALSE(p->AddSingularityCopy(e));
    EXPECT_EQ(p->GetSingularityCount(), 100);
    // Makes a hole in the middle. The next entry gets 17, which shows that keys are reused and not
    // counted upwards.
    p->RemoveSingularity(17);
    EXPECT_EQ(p->AddSingularity(QString(), eSingKv, 3, 0), 17);

    // The return value is the position to pass to the next call. The first call delivers key 0 and
    // returns 1, and position 17 delivers key 17 and returns 18. Position 0 is refused here, so a
    // walk has to start with GetFirstSingularity.
    EXPECT_EQ(p->GetSingularity(0, &e), -1);
    EXPECT_EQ(p->GetFirstSingularity(&e), 1);
    EXPECT_EQ(e.m_nKey, 0);
    EXPECT_EQ(p->GetSingularity(17, &e), 18);
    EXPECT_EQ(e.m_eInputKind, eSingKv);
    EXPECT_EQ(p->GetSingularity(100, &e), -1);
    EXPECT_EQ(p->GetFirstSingularity(nullptr), -1);

    // Unlike AddConnectionSingularity, this call replaces the fitting already in slot 0.
    p->SetConnectionSingularity(QStringLiteral("ELBOW_90"));
    ASSERT_TRUE(p->FindSingularity(0, &e));
    EXPECT_EQ(e.m_SingularityIDPtr.ID, QStringLiteral("ELBOW_90"));
    // With true the connection fitting survives and the user entries go. Without the argument the
    // segment ends up empty, and a walk over it gives -1 at once.
    p->ClearSingularities(true);
    EXPECT_EQ(p->GetSingularityCount(), 1);
    p->ClearSingularities();
    EXPECT_EQ(p->GetFirstSingularity(&e), -1);
}

// Each kind is compared with a formula worked out in the test. The special references and missing
// inputs come next, and the sum over a segment last.
TEST_F(PipeTest, EachInputKindGivesItsHandFormula)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    const double q = 0.2e-3;
    Load(p, PipeRef("COPPER_18"), q);
    // A second segment carrying the same flow in the steel pipe. Its linear drop is the yardstick
    // for the equivalent length of a foreign pipe further down.
    CPipes steel(hm, ePipeSec);
    Load(&steel, PipeRef("STEEL_GEN_20"), q);
    const double v = Velocity(Pipe("COPPER_18"), q);
    // Kv is the flow in m³/h at a drop of 1 bar, with q in m³/s. The 36000 joins 3600 s/h with the
    // factor 10 left from sqrt(1e5 Pa / 1000 kg/m³). For q = 0.2e-3 and Kv 4 it gives 7.2 / 4 =
    // 1.8, squared 3.24, times the density.
    auto kv = [q](double Kv) { return kRho * std::pow(36000 * q / Kv, 2); };
    struct Case {
        const char* name;
        int kind;
        // For the reference point value1 is the drop and value2 the flow at which it holds. At
        // twice that flow, 2e-4 against 1e-4, the 5000 Pa grow by 2² = 4 to 20000 Pa. The zeta
        // case carries a 9 in value2 to show that it has no influence.
        double value1, value2;
        double expected;
    } cases[] = {
        {"Dp", eSingDp, 1500, 0, 1500},
        {"negative Dp", eSingDp, -50, 0, 0},
        {"Kv", eSingKv, 4, 0, kv(4)},
        {"Cv 10 is Kv 8.6498", eSingCv, 10, 0, kv(8.64976092)},
        {"Cv 0", eSingCv, 0, 0, 0},
        {"zeta 1.5 in the 16 mm bore", eSingZeta, 1.5, 9, Zeta(1.5, v)},
        {"reference point", eSingRefPoint, 5000, 1e-4, 5000 * 4},
    };
    // A fixed number to check the Zeta helper itself, since the table uses it for its expectation.
    // The 16 mm bore has 2.0106e-4 m², so v is about 0.995 m/s, and 1.5 · rho · v² / 2 comes to
    // 740.8 Pa at about 998.2 kg/m³.
    EXPECT_NEAR(Zeta(1.5, v), 740.8, 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int key = p->AddSingularity(QString(), c.kind, c.value1, c.value2);
        CPipeSingularity e;
        ASSERT_TRUE(p->FindSingularity(key, &e));
        // The tolerance is relative, plus a small absolute part that keeps it above zero for the
        // cases expecting 0.
        EXPECT_NEAR(p->GetOneSingularityDp(&e), c.expected, std::abs(c.expected) * 1e-9 + 1e-9);
        // Taken out again so that the cases do not pile up in the segment.
        p->RemoveSingularity(key);
    }

    // The segment's own pipe's length, another pipe's length, and a reference on a kind that takes none.
    const int own = p->AddSingularityInput(IDPTR(), QString(), 2);
    CPipeSingularity ownEntry;
    ASSERT_TRUE(p->FindSingularity(own, &ownEntry));
    EXPECT_NEAR(p->GetOneSingularityDp(&ownEntry), p->GetLinDp() * 2 * 1.05, 1e-6);
    const int other = p->AddSingularityInput(PipeRef("STEEL_GEN_20"), QString(), 3);
    CPipeSingularity e;
    ASSERT_TRUE(p->FindSingularity(other, &e));
    EXPECT_NEAR(p->GetOneSingularityDp(&e), steel.GetLinDp() * 3 * 1.05, 1e-6);
    // The entry still refers to the steel pipe, which a Kv entry may not do. The result is 0,
    // although Kv 4 alone would give a clear drop at this flow.
    e.m_eInputKind = eSingKv;
    e.m_dValue1 = 4;
    EXPECT_EQ(p->GetOneSingularityDp(&e), 0.0);

    // Zeta without pipe, and no flow.
    e = CPipeSingularity();
    e.m_nKey = 1;
    e.m_eInputKind = eSingZeta;
    e.m_dValue1 = 1.5;
    // This segment has flow but no pipe. Zeta needs a velocity, and without a bore there is none,
    // so the result is 0 and not a division by a zero area.
    CPipes bare(hm, ePipeSec);
    bare.SetRealQ(q);
    EXPECT_EQ(bare.GetOneSingularityDp(&e), 0.0);
    EXPECT_EQ(bare.GetOneSingularityDp(nullptr), 0.0);
    p->SetRealQ(0);
    EXPECT_EQ(p->GetOneSingularityDp(&e), 0.0);
    p->SetRealQ(q);

    // The sum: user entries, the connection only when asked.
    p->ClearSingularities();
    hm->GetpDistrSupplyPipe()->SetIDPtr(PipeRef("STEEL_GEN_25"), false);
    // The connection fitting counts only while the distribution segment carries flow, so without
    // this load the second sum below would lack its elbow part.
    hm->GetpDistrSupplyPipe()->SetRealQ(4 * q);
    p->SetConnectionSingularity(QStringLiteral("ELBOW_90"));
    p->AddSingularity(QString(), eSingDp, 1000, 0);
    p->AddSingularity(QString(), eSingDp, -300, 0);
    // The entry of -300 Pa counts as 0 and is not subtracted: the sum stays 1000, not 700.
    EXPECT_NEAR(p->GetSingularityDp(false), 1000, 1e-6);
    EXPECT_NEAR(p->GetSingularityDp(true), 1000 + 2 * Zeta(0.5, v), 1e-6);
    // Reversed flow gives 0 for the whole sum, even for the fixed 1000 Pa entry that does not
    // depend on the flow.
    p->SetRealQ(-q);
    EXPECT_EQ(p->GetSingularityDp(true), 0.0);
}

// In direct return the one stored fitting stands for both ends of the circuit, supply and return.
// Pressure drop and text must agree on this factor 2.
TEST_F(PipeTest, DirectReturnCircuitCountsItsFittingTwice)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    Load(hm->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_25"), 6e-4);
    Load(p, PipeRef("COPPER_18"), 2e-4);
    p->SetConnectionSingularity(QStringLiteral("TEE_DZA"));
    const double v = Velocity(Pipe("COPPER_18"), 2e-4);
    EXPECT_NEAR(p->GetConnectionSingularityDp(), 2 * Zeta(1.5, v), 1e-6);
    EXPECT_EQ(p->FormatConnectionSingularity(false), QStringLiteral("2 TEE_DZA"));
    EXPECT_EQ(p->FormatConnectionSingularity(true), QStringLiteral("2 TEE_DZA for connection"));
    EXPECT_EQ(p->GetSingularitiesText(true, false), QStringLiteral("2 TEE_DZA"));
    CPipeSingularity connection;
    ASSERT_TRUE(p->FindSingularity(0, &connection));
    EXPECT_EQ(p->GetSingularityName(&connection), QStringLiteral("2 TEE_DZA for connection"));

    // No flow in the distribution, or no distribution segment at all: nothing to count.
    hm->GetpDistrSupplyPipe()->SetRealQ(0);
    EXPECT_EQ(p->GetConnectionSingularityDp(), 0.0);
    // A module without pipes of its own. The segment built on it has pipe, flow and fitting, so
    // the missing distribution is what makes the result 0.
    CDS_HydroMod* lone = Add(nullptr, 2);
    CPipes segment(lone, ePipeSec);
    Load(&segment, PipeRef("COPPER_18"), 2e-4);
    segment.SetConnectionSingularity(QStringLiteral("TEE_DZA"));
    EXPECT_EQ(segment.GetConnectionSingularityDp(), 0.0);
}

// In reverse return the circuit's own fitting covers the supply end. The return end is derived
// from the fitting stored on the distribution return segment.
TEST_F(PipeTest, ReverseReturnCircuitMapsTheReturnFitting)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1, 1);
    CPipes* p = hm->GetpCircuitPipe();
    ASSERT_TRUE(hm->GetpDistrReturnPipe());
    // Switches this segment to reverse return; the distribution return pipe alone is not what the
    // test relies on.
    p->SetReturnType(1);
    Load(hm->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_25"), 6e-4);
    Load(hm->GetpDistrReturnPipe(), PipeRef("STEEL_GEN_25"), 6e-4);
    Load(p, PipeRef("COPPER_18"), 2e-4);
    p->SetConnectionSingularity(QStringLiteral("ELBOW_90"));
    const double v = Velocity(Pipe("COPPER_18"), 2e-4);
    // A TEE_DZB on the return line appears at the circuit as TEE_DZA with zeta 1.5, giving 0.5 +
    // 1.5. SINGUL_NONE there repeats the supply elbow, giving 2 · 0.5. An elbow there leaves the
    // supply elbow counted once.
    struct Case {
        const char* returnFitting;
        double expected;
        const char* text;
    } cases[] = {
        {"TEE_DZB", Zeta(0.5, v) + Zeta(1.5, v), "ELBOW_90/TEE_DZA"},
        {"SINGUL_NONE", 2 * Zeta(0.5, v), "ELBOW_90/ELBOW_90"},
        {"ELBOW_90", Zeta(0.5, v), "ELBOW_90"},
        {"", 2 * Zeta(0.5, v), "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returnFitting);
        // Setting a fitting replaces the old one, so the clearing matters to a case that sets
        // none: it would otherwise inherit the fitting of the case before.
        hm->GetpDistrReturnPipe()->ClearSingularities();
        if (*c.returnFitting)
            hm->GetpDistrReturnPipe()->SetConnectionSingularity(QLatin1String(c.returnFitting));
        EXPECT_NEAR(p->GetConnectionSingularityDp(), c.expected, 1e-6);
        EXPECT_EQ(p->FormatConnectionSingularity(false), QLatin1String(c.text));
    }
}

// On a distribution segment the drop has two parts: the tee's straight run, and the change of
// section towards the next module's supply pipe. The test builds the tee part t first and then
// varies the next pipe.
TEST_F(PipeTest, DistributionTeeAndChangeOfSection)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CDS_HydroMod* next = Circuit(nullptr, 2);
    CPipes* p = hm->GetpDistrSupplyPipe();
    const double q = 4e-4;
    Load(p, PipeRef("STEEL_GEN_25"), q);
    // The circuit takes 1e-4 of the 4e-4 arriving, so 3e-4 flow on past the tee. The bore is the
    // same, hence vs / vin = 0.75.
    hm->GetpCircuitPipe()->SetRealQ(1e-4);
    p->SetConnectionSingularity(QStringLiteral("TEE_DZB"));
    const CDB_Pipe* pipe = Pipe("STEEL_GEN_25");
    const double vin = Velocity(pipe, q), vs = Velocity(pipe, 3e-4);
    const auto* tee = dynamic_cast<const CDB_Singularity*>(m_Catalogue.Get(QStringLiteral("TEE_DZB")).MP);
    // The tee's zeta is read from its curve at the velocity ratio, but the loss is then taken on
    // the velocity after the branch, vs, not on vin.
    const double t = Zeta(tee->GetValue(vs / vin), vs);
    // With a zero curve value the comparisons with 2 * t would pass without testing the tee.
    ASSERT_GT(t, 0.0);
    const double a1 = M_PI / 4 * pipe->GetDi() * pipe->GetDi();
    // Contraction 0.34 (1 - r) and expansion (1 - r)^2 on the smaller section's velocity.
    auto change = [&](const char* nextID, double nextQ, bool contraction, bool expansion) {
        const CDB_Pipe* n = Pipe(nextID);
        const double a2 = M_PI / 4 * n->GetDi() * n->GetDi();
        // Smaller over larger area, so r is at most 1 whichever way the section changes. With r =
        // 0.6 the contraction gives 0.34 · 0.4 = 0.136 and the expansion 0.4² = 0.16. Equal pipes
        // have r = 1 and both parts vanish.
        const double r = std::min(a1, a2) / std::max(a1, a2);
        // A narrower next pipe brings its own flow into the velocity. Otherwise this segment is
        // the smaller one and vin applies.
        const double vsmall = a2 < a1 ? Velocity(n, nextQ) : vin;
        return (contraction ? Zeta(0.34 * (1 - r), vsmall) : 0) + (expansion ? Zeta((1 - r) * (1 - r), vsmall) : 0);
    };
    CPipes* n = next->GetpDistrSupplyPipe();
    EXPECT_NEAR(p->GetConnectionSingularityDp(), 2 * t, 1e-6); // the next module has no pipe yet
    Load(n, PipeRef("STEEL_GEN_25"), 2e-4);
    EXPECT_NEAR(p->GetConnectionSingularityDp(), 2 * t, 1e-6);
    Load(n, PipeRef("STEEL_GEN_20"), 2e-4);
    EXPECT_NEAR(p->GetConnectionSingularityDp(), 2 * t + change("STEEL_GEN_20", 2e-4, true, true), 1e-6);
    // A larger next pipe adds its own change of section and never takes away from the tee.
    Load(n, PipeRef("STEEL_GEN_32"), 2e-4);
    EXPECT_NEAR(p->GetConnectionSingularityDp(), 2 * t + change("STEEL_GEN_32", 2e-4, true, true), 1e-6);
    EXPECT_GT(p->GetConnectionSingularityDp(), 2 * t);
    // Given explicitly: a module without a supply pipe there.
    CDS_HydroMod* plain = Add(nullptr, 7);
    // The module passed in takes the place of the following one: the larger pipe loaded there
    // above no longer adds its change of section.
    EXPECT_NEAR(p->GetConnectionSingularityDp(plain), 2 * t, 1e-6);

    // Reverse return: the tee once, the supply side takes the contraction only.
    p->SetReturnType(1);
    Load(n, PipeRef("STEEL_GEN_20"), 2e-4);
    EXPECT_NEAR(p->GetConnectionSingularityDp(), t + change("STEEL_GEN_20", 2e-4, true, false), 1e-6);
    p->SetReturnType(0);

    // Without a TEE_DZB in slot 0 the distribution segment has no connection loss at all. The
    // change of section goes too, although the next pipe is still the smaller STEEL_GEN_20.
    for (const char* other : {"SINGUL_NONE", "ELBOW_90", "TEE_DZA"}) {
        p->SetConnectionSingularity(QLatin1String(other));
        EXPECT_EQ(p->GetConnectionSingularityDp(), 0.0) << other;
    }
}

// Covers the texts from one entry up to the whole segment. The short text names a single entry and
// switches to a count when there are several.
TEST_F(PipeTest, TextsOfTheSingularities)
{
    CDS_HydroMod* top = Add(nullptr, 1);
    top->CreatePipes(false, ePipePrim | ePipeDistS);
    top->GetpCircuitPipe()->AddSingularity(QStringLiteral("valve"), eSingKv, 4.5, 0);
    // The valve exists, yet this segment's texts are empty. That differs from the "-" and "No
    // singularity" which the circuit below gives when it has no entries.
    EXPECT_EQ(top->GetpCircuitPipe()->GetSingularitiesText(true, true), QString());
    EXPECT_EQ(top->GetpCircuitPipe()->GetSingularitiesSummary(true, true, true, true, -1), QString());
    EXPECT_EQ(top->GetpCircuitPipe()->GetSingularityInputText(), QString());

    CDS_HydroMod* hm = Circuit(top, 1);
    CPipes* p = hm->GetpCircuitPipe();
    Load(p, PipeRef("COPPER_18"), 2e-4);
    EXPECT_EQ(p->GetSingularitiesText(true, false), QStringLiteral("-"));
    EXPECT_EQ(p->GetSingularitiesSummary(true, true, true, true, -1), QStringLiteral("No singularity"));
    // SINGUL_NONE fills slot 0 but does not count in the texts, so the Kv entry added next is
    // still treated as the single one.
    p->SetConnectionSingularity(QStringLiteral("SINGUL_NONE"));
    const int kv = p->AddSingularity(QString(), eSingKv, 4.5, 0);
    CPipeSingularity e;
    ASSERT_TRUE(p->FindSingularity(kv, &e));
    // The pressure drop comes from the segment itself, so the checks using it cover the wording
    // and not the amount.
    const QString dp = QStringLiteral("Dp=") + Phys(PHYS_DIFFPRESS, p->GetOneSingularityDp(&e));
    EXPECT_EQ(p->GetSingularityName(&e), QStringLiteral("By Kv"));
    EXPECT_EQ(p->GetSingularityInput(&e), QStringLiteral("Kv=4.5"));
    EXPECT_EQ(p->GetSingularityDpText(&e), dp);
    EXPECT_EQ(p->FormatSingularityLine(&e, true, true, true, true), QStringLiteral("-> By Kv ; Kv=4.5 ; ") + dp);
    EXPECT_EQ(p->GetSingularitiesText(true, false), QStringLiteral("By Kv"));
    EXPECT_EQ(p->GetSingularityInputText(), QStringLiteral("Kv=4.5"));
    EXPECT_EQ(p->GetSingularitiesSummary(true, false, false, true, -1), QStringLiteral("By Kv"));
    QString name, input, dpText;
    EXPECT_TRUE(p->FormatSingularity(&e, name, input, dpText));
    EXPECT_EQ(input, QStringLiteral("Kv=4.5"));
    ASSERT_TRUE(p->FindSingularity(0, &e));
    // The three strings still hold the Kv texts from the call before. A refused entry must empty
    // them, or a caller would show those of another entry.
    EXPECT_FALSE(p->FormatSingularity(&e, name, input, dpText));
    EXPECT_TRUE(name.isEmpty() && input.isEmpty() && dpText.isEmpty());

    const int dpKey = p->AddSingularity(QStringLiteral("strainer"), eSingDp, 2500, 0);
    // Nothing has been removed, so the zeta and length entries added next take refKey + 1 and
    // refKey + 2, which the lookups below rely on.
    const int refKey = p->AddSingularity(QString(), eSingRefPoint, 5000, 1e-4);
    p->AddSingularity(QString(), eSingZeta, 1.25, 0);
    p->AddSingularityInput(PipeRef("STEEL_GEN_20"), QString(), 3);
    ASSERT_TRUE(p->FindSingularity(dpKey, &e));
    EXPECT_EQ(p->GetSingularityInput(&e), QStringLiteral("Dp=") + QString(FormatPhysValue(PHYS_DIFFPRESS, 2500, false))
                                              + CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    ASSERT_TRUE(p->FindSingularity(refKey, &e));
    // The text puts the flow first although it is stored as value2, and the drop, value1, second.
    EXPECT_EQ(p->GetSingularityInput(&e),
              QStringLiteral("Qref=") + Phys(PHYS_FLOW, 1e-4) + QStringLiteral(" Dpref=") + Phys(PHYS_DIFFPRESS, 5000));
    ASSERT_TRUE(p->FindSingularity(refKey + 1, &e));
    EXPECT_EQ(p->GetSingularityInput(&e), QStringLiteral("z=1.25"));
    ASSERT_TRUE(p->FindSingularity(refKey + 2, &e));
    EXPECT_EQ(p->GetSingularityInput(&e), Series("STEEL_GEN")->GetName() + u' ' + Pipe("STEEL_GEN_20")->GetName()
                                              + QStringLiteral(" Equiv. length=") + Phys(PHYS_LENGTH, 3));
    // Kv, strainer, reference point, zeta and length make five; SINGUL_NONE is still left out. The
    // input text is empty now because it is given for a single entry.
    EXPECT_EQ(p->GetSingularitiesText(true, false), QStringLiteral("5 singularities"));
    EXPECT_EQ(p->GetSingularityInputText(), QString());
    // The last argument limits the lines: two entries, then "..." for the rest. With -1 there is
    // no limit, and five lines have four breaks between them.
    const QString summary = p->GetSingularitiesSummary(true, false, false, true, 2);
    EXPECT_EQ(summary, QStringLiteral("-> By Kv\r\n-> strainer\r\n..."));
    EXPECT_EQ(p->GetSingularitiesSummary(true, false, false, true, -1).count(QStringLiteral("\r\n")), 4);

    // A real connection fitting counts twice in direct return.
    Load(hm->GetpDistrSupplyPipe(), PipeRef("STEEL_GEN_25"), 6e-4);
    p->SetConnectionSingularity(QStringLiteral("TEE_DZA"));
    EXPECT_EQ(p->GetSingularitiesText(true, false), QStringLiteral("7 singularities"));
    EXPECT_EQ(p->GetSingularitiesText(false, false), QStringLiteral("5 singularities"));
    EXPECT_TRUE(p->GetSingularitiesList(nullptr, true, false, false)
                    .startsWith(QStringLiteral("-> 2 TEE_DZA for connection\r\n-> By Kv")));
}

// The exchange block replaces the target's user entries and keeps their keys. The connection
// fitting stays out of it, so source and target each keep their own.
TEST_F(PipeTest, ExchangeBlockCarriesTheUserEntries)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* src = hm->GetpCircuitPipe();
    src->SetConnectionSingularity(QStringLiteral("TEE_DZA"));
    src->AddSingularity(QStringLiteral("valve"), eSingRefPoint, 5000, 1e-4);
    src->AddSingularityInput(PipeRef("STEEL_GEN_20"), QString(), 3);
    CBinOStream out;
    src->WriteToMemFile(&out);
    // A missing stream must be tolerated; the block compared below comes from the call before.
    src->WriteToMemFile(nullptr);
    const QByteArray block = out.Data();
    // Version, count, then key 1: no ID, "valve" with terminator, kind, two values; key 2: the pipe.
    EXPECT_EQ(block.size(), 1 + 4 + (2 + 4 + 4 + 12 + 4 + 16) + (2 + 4 + 26 + 4 + 4 + 16));
    EXPECT_EQ(block.at(0), 2);

    CPipes* dst = hm->GetpDistrSupplyPipe();
    dst->SetConnectionSingularity(QStringLiteral("TEE_DZB"));
    dst->AddSingularity(QStringLiteral("replaced"), eSingDp, 1, 0);
    ASSERT_TRUE(dst->ReadFromMemFile(block.constData(), block.size()));
    std::vector<CPipeSingularity> a, b;
    // The true leaves out the connection, so the two lists can be equal although the fittings
    // differ, and index 1 is the pipe entry.
    src->GetSingularities(a, true);
    dst->GetSingularities(b, true);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].m_nKey, b[i].m_nKey);
        EXPECT_EQ(a[i].m_SingularityIDPtr.ID, b[i].m_SingularityIDPtr.ID);
        EXPECT_EQ(a[i].m_strDescription, b[i].m_strDescription);
        EXPECT_EQ(a[i].m_eInputKind, b[i].m_eInputKind);
        EXPECT_EQ(a[i].m_dValue1, b[i].m_dValue1);
        EXPECT_EQ(a[i].m_dValue2, b[i].m_dValue2);
    }
    // The block carries the ID; reading has to find the catalogue object for it again.
    EXPECT_EQ(b[1].GetIDPtr().MP, Pipe("STEEL_GEN_20"));
    CPipeSingularity e;
    ASSERT_TRUE(dst->FindSingularity(0, &e));
    EXPECT_EQ(e.m_SingularityIDPtr.ID, QStringLiteral("TEE_DZB"));

    // Refused before anything is touched.
    for (auto [data, size] :
         {std::pair{static_cast<const char*>(nullptr), qsizetype(5)}, std::pair{block.constData(), qsizetype(0)}}) {
        EXPECT_FALSE(dst->ReadFromMemFile(data, size));
        EXPECT_EQ(dst->GetSingularityCount(), 3);
    }
    QByteArray v3 = block;
    // The first byte is the version. An unknown one is refused before the present entries are
    // cleared.
    v3[0] = 3;
    EXPECT_FALSE(dst->ReadFromMemFile(v3.constData(), v3.size()));
    EXPECT_EQ(dst->GetSingularityCount(), 3);

    // Refused half-way: only the connection stays.
    CBinOStream dup;
    dup.WriteU8(2);
    dup.WriteI32(2);
    for (int i = 0; i < 2; ++i) {
        dup.WriteI16(4);
        dup.WriteI32(0);
        dup.WriteI32(0);
        dup.WriteI32(eSingDp);
        dup.WriteDouble(10);
        dup.WriteDouble(0);
    }
    // The second block ends inside its last double, so it too fails during reading.
    for (const QByteArray& bad : {dup.Data(), block.chopped(3)}) {
        // Gives each round a user entry to lose, as the round before left just the connection.
        dst->AddSingularity(QStringLiteral("x"), eSingDp, 1, 0);
        EXPECT_FALSE(dst->ReadFromMemFile(bad.constData(), bad.size()));
        EXPECT_EQ(dst->GetSingularityCount(), 1);
    }

    // Version 1 skips a connection entry.
    QByteArray v1 = dup.Data();
    v1[0] = 1;
    // Offset 5 follows the version byte and the four bytes of the count. It is the low byte of the
    // 16-bit key, so 4 becomes 0, the connection's slot. The second entry keeps key 4 and no
    // longer collides.
    v1[5] = 0; // the first entry's key
    ASSERT_TRUE(dst->ReadFromMemFile(v1.constData(), v1.size()));
    ASSERT_TRUE(dst->FindSingularity(0, &e));
    EXPECT_EQ(e.m_SingularityIDPtr.ID, QStringLiteral("TEE_DZB"));
}

// The copy block adds to the target instead of replacing, and the entries get new keys there.
// Writing and reading both return the number of bytes.
TEST_F(PipeTest, CopyBlockCarriesEntriesByID)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* src = hm->GetpCircuitPipe();
    EXPECT_EQ(src->WriteSingularityBlock(nullptr, false), 0);
    src->SetConnectionSingularity(QStringLiteral("TEE_DZA"));
    src->AddSingularity(QStringLiteral("valve"), eSingKv, 4.5, 0);
    src->AddSingularityInput(PipeRef("STEEL_GEN_20"), QStringLiteral("by"), 3);
    // Without a buffer the call just measures, and the later write must give the same size. The
    // true leaves out the connection.
    const int size = src->WriteSingularityBlock(nullptr, true);
    // Six bytes of header, then 88 per entry plus two per character of description: 6 + 98 + 92 =
    // 196. The pipe's ID adds nothing to the length. With the connection it is 196 + 102 = 298.
    EXPECT_EQ(size, 6 + (88 + 2 * 5) + (88 + 2 * 2));
    QByteArray block;
    EXPECT_EQ(src->WriteSingularityBlock(&block, true), size);
    EXPECT_EQ(block.size(), size);
    EXPECT_EQ(src->WriteSingularityBlock(nullptr, false), size + 88 + 2 * 7);

    CPipes* dst = hm->GetpDistrSupplyPipe();
    // Occupies key 1, so the two pasted entries must move to 2 and 3.
    dst->AddSingularity(QStringLiteral("first"), eSingDp, 1, 0);
    EXPECT_EQ(dst->ReadSingularityBlock(&block), size);
    ASSERT_EQ(dst->GetSingularityCount(), 3);
    CPipeSingularity e;
    ASSERT_TRUE(dst->FindSingularity(3, &e)); // keys follow the target's free slots
    EXPECT_EQ(e.m_strDescription, QStringLiteral("by"));
    EXPECT_EQ(e.m_dValue1, 3.0);
    EXPECT_EQ(e.GetIDPtr().MP, Pipe("STEEL_GEN_20"));
    ASSERT_TRUE(dst->FindSingularity(2, &e));
    EXPECT_EQ(e.m_eInputKind, eSingKv);
    EXPECT_EQ(e.m_dValue1, 4.5);

    QByteArray all;
    src->WriteSingularityBlock(&all, false);
    CPipes other(hm, ePipeSec);
    EXPECT_EQ(other.ReadSingularityBlock(&all), all.size());
    // When the block includes the connection, it goes to slot 0 of the target and not to a free
    // user slot.
    ASSERT_TRUE(other.FindSingularity(0, &e));
    EXPECT_EQ(e.m_SingularityIDPtr.ID, QStringLiteral("TEE_DZA"));

    const QByteArray cut = block.chopped(1);
    QByteArray noEntries = block;
    // Bytes 4 and 5 are the end of the six-byte header. Zeroed, they announce no entries although
    // the entry data still follows.
    noEntries[4] = 0;
    noEntries[5] = 0;
    // The const copy gives its address the same type as the others; the braced list in the loop
    // could not be deduced from mixed pointer types.
    const QByteArray none = noEntries;
    const QByteArray empty(4, '\0');
    for (const QByteArray* bad : {static_cast<const QByteArray*>(nullptr), &cut, &none, &empty})
        EXPECT_EQ(other.ReadSingularityBlock(bad), -1);
    // The fitting and the two user entries read before are untouched by the refused blocks.
    EXPECT_EQ(other.GetSingularityCount(), 3);
}

// Values are checked for the whole block before an entry is added, and a bad one gives its own
// return code. The entry "kept" shows that the segment's contents stay as they were.
TEST_F(PipeTest, APastedBlockWithAnEntryNoOneCouldTypeIsRefusedWhole)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* pipe = hm->GetpCircuitPipe();
    pipe->AddSingularity(QStringLiteral("kept"), eSingKv, 4.5, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const SAccessoryBlockEntry good{1, QString(), QStringLiteral("Bend"), eSingZeta, 0.5, 0.0};
    // A denormal is greater than zero, so a plain sign check would let it through. Dividing an
    // ordinary flow by it and squaring the result overflows to infinity.
    const struct {
        const char* name;
        SAccessoryBlockEntry entry;
    } bad[] = {
        // The 98-byte block that made "inf Pa" of a pipe and its circuit.
        {"Cv denormal", {1, QString(), QStringLiteral("Cv"), eSingCv, 2.59e-319, 0.0}},
        {"Kv 0", {1, QString(), QStringLiteral("Kv"), eSingKv, 0.0, 0.0}},
        {"Kv negative", {1, QString(), QStringLiteral("Kv"), eSingKv, -4.0, 0.0}},
        {"Kv beyond any valve", {1, QString(), QStringLiteral("Kv"), eSingKv, 1e9, 0.0}},
        {"zeta NaN", {1, QString(), QStringLiteral("z"), eSingZeta, nan, 0.0}},
        {"Dp infinite", {1, QString(), QStringLiteral("Dp"), eSingDp, inf, 0.0}},
        {"reference flow denormal", {1, QString(), QStringLiteral("ref"), eSingRefPoint, 10000.0, 1e-310}},
        {"reference Dp 0", {1, QString(), QStringLiteral("ref"), eSingRefPoint, 0.0, 0.001}},
        {"length above 10 km", {1, QString(), QStringLiteral("len"), eSingPipeLength, 2e4, 0.0}},
        {"unread value 2 not finite", {1, QString(), QStringLiteral("Kv"), eSingKv, 4.0, nan}},
        {"fitting with a value that is no number", {1, QStringLiteral("TEE_DZA"), QString(), eSingProduct, nan, 0.0}},
        {"kind unknown", {1, QString(), QStringLiteral("x"), 7, 1.0, 0.0}},
        {"kind negative", {1, QString(), QStringLiteral("x"), -1, 1.0, 0.0}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // Alone and behind a good entry: nothing of the block is added.
        for (const QByteArray& block : {AccessoryBlock({c.entry}), AccessoryBlock({good, c.entry})}) {
            // With the good entry in front, a reader that added entries while still checking would
            // leave "Bend" behind and the count would be 2.
            EXPECT_EQ(pipe->ReadSingularityBlock(&block), CPipes::kBadSingularityEntry);
            EXPECT_EQ(pipe->GetSingularityCount(), 1);
        }
    }
    // 6 bytes of header, 88 for the entry and 2 · 2 for "Cv".
    EXPECT_EQ(AccessoryBlock({bad[0].entry}).size(), 98);
    // The limits themselves are values one may type.
    const QByteArray edges = AccessoryBlock({{1, QString(), QStringLiteral("Kv"), eSingKv, 0.01, 0.0},
                                             {1, QString(), QStringLiteral("Cv"), eSingCv, 1e5, 0.0},
                                             {1, QString(), QStringLiteral("ref"), eSingRefPoint, 1e7, 1e-8},
                                             {1, QStringLiteral("TEE_DZA"), QString(), eSingProduct, 0.0, 0.0}});
    EXPECT_EQ(pipe->ReadSingularityBlock(&edges), edges.size());
    // The kept entry and the four at the limits.
    EXPECT_EQ(pipe->GetSingularityCount(), 5);
}
