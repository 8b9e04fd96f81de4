/*
 * Checks CDB_Pipe from three sides: pipes read from the catalogue, the pressure drop per metre,
 * and the ways a pipe is filled, stored and copied. The fixture supplies db with the catalogue and
 * copies as a second database, which lets a pipe be tested apart from its size entries. The
 * pressure drop is held against both CalcPipeLinDp and a separate solution in ColebrookLinDp.
 * Storage tests fill one pipe from key lines, send it through text, binary and Copy, and compare
 * each result with the source.
 */
#include "catalogue/pipe.h"
#include "core/hydraulics.h"
#include "catalogue_support.h"

#include <cmath>

namespace {
// Darcy-Weisbach with Colebrook-White, solved by plain fixed-point iteration.
double ColebrookLinDp(double q, double rho, double nu, double k, double d)
{
    // For q = 2e-4, d = 0.0161 and the test's rho, nu and k, v is about 0.98 m/s, Re about 15750
    // and lambda about 0.032, which gives roughly 965 Pa/m.
    const double v = q / (M_PI * d * d / 4.0);
    const double Re = v * d / nu;
    // A starting guess of 7 means lambda = 1/49, about 0.02. The loop has no convergence test and
    // relies on 200 rounds being ample.
    double x = 7.0; // 1/sqrt(lambda)
    for (int i = 0; i < 200; ++i)
        x = -2.0 * std::log10(k / d / 3.71 + 2.51 * x / Re);
    const double lambda = 1.0 / (x * x);
    return lambda / d * rho * v * v / 2.0;
}

bool Key(CDB_Pipe* p, const char* line)
{
    QString l = QString::fromLatin1(line);
    return p->SetKeyValue(l);
}
} // namespace

TEST_F(ProductCatalogue, PipeSeriesFromTheCatalogue)
{
    // Only STEEL_15 gets a text. STEEL_20 has none, so its GetName is expected to fall back to the
    // ID itself.
    ScopedIdsTab ids({{"IDS_STEEL_15", "Steel 1/2\""}});
    auto* series = Get<CTable>("PIPE_STEEL");
    ASSERT_TRUE(series);
    EXPECT_EQ(series->GetItemCount(QStringLiteral("CDB_Pipe")), 2);
    auto* p15 = Get<CDB_Pipe>("STEEL_15");
    auto* p20 = Get<CDB_Pipe>("STEEL_20");
    ASSERT_TRUE(p15 && p20);
    EXPECT_EQ(p15->GetName(), QStringLiteral("Steel 1/2\""));
    EXPECT_EQ(p15->GetRawName(), QStringLiteral("IDS_STEEL_15"));
    EXPECT_EQ(p15->GetSize(), QStringLiteral("DN 15"));
    EXPECT_EQ(p15->GetSizeKey(), 15);
    EXPECT_EQ(p15->GetDi(), 0.0161);
    EXPECT_EQ(p15->GetRoughness(), 4.5e-5);
    EXPECT_EQ(p15->GetPmax(), 1000000.0);
    EXPECT_FALSE(p15->IsPNSpan());
    EXPECT_EQ(p15->GetTmin(), -10.0);
    // The inheriting pipe: its own name, size and diameter, the roughness of its base.
    EXPECT_EQ(p20->GetName(), QStringLiteral("IDS_STEEL_20"));
    EXPECT_EQ(p20->GetSizeKey(), 20);
    EXPECT_EQ(p20->GetDi(), 0.0216);
    EXPECT_EQ(p20->GetRoughness(), 4.5e-5);
    EXPECT_EQ(p20->GetTmax(), 120.0);
    EXPECT_TRUE(p15->CrossCheck());

    // The size may be looked up in another database, such as the catalogue for a user pipe.
    IDPTR ref;
    ASSERT_TRUE(copies.CreateObject(ref, QStringLiteral("CDB_Pipe"), QStringLiteral("USER_PIPE")));
    auto* user = static_cast<CDB_Pipe*>(ref.MP);
    user->SetSizeID(QStringLiteral("DN20"));
    // The pipe lives in copies, which has no DN20 entry, so the key is -1 until db is named as the
    // place to look.
    EXPECT_EQ(user->GetSizeKey(), -1);
    EXPECT_EQ(user->GetSizeKey(&db), 20);
    EXPECT_EQ(user->GetSize(&db), QStringLiteral("DN 20"));
    user->SetSizeID(QString());
    EXPECT_EQ(user->GetSizeKey(&db), -1);
    EXPECT_EQ(user->GetSize(&db), QString());
    // An empty size ID passes the cross-check; one that is set but cannot be found does not.
    EXPECT_TRUE(user->CrossCheck());
    user->SetSizeID(QStringLiteral("DN15"));
    EXPECT_FALSE(user->CrossCheck()) << "not in the pipe's own database";
}

TEST_F(ProductCatalogue, PipePressureDropFollowsTheHydraulicFormula)
{
    auto* p = Get<CDB_Pipe>("STEEL_15");
    const double rho = 998.2, nu = 1.004e-6;
    // The smallest flow gives Re of about 3940, above the usual laminar limit near 2300, so the
    // Colebrook formula applies to all three.
    for (double q : {5e-5, 2e-4, 6e-4}) {
        const double dp = p->GetLinDp(q, rho, nu);
        EXPECT_EQ(dp, CalcPipeLinDp(q, rho, nu, 4.5e-5, 0.0161, 1e-8)) << q;
        EXPECT_NEAR(dp, ColebrookLinDp(q, rho, nu, 4.5e-5, 0.0161), dp * 1e-7) << q;
    }
    // 0.2 l/s in a 16.1 mm steel pipe: a few hundred Pa per metre.
    EXPECT_GT(p->GetLinDp(2e-4, rho, nu), 500.0);
    EXPECT_LT(p->GetLinDp(2e-4, rho, nu), 1500.0);

    // Each row spoils one value. A roughness of 0 counts as not set and gives no pressure drop,
    // rather than that of a smooth pipe.
    struct Case {
        double q, rho, nu, di, k;
    } zero[] = {
        {0, rho, nu, 0.0161, 4.5e-5},  {2e-4, 0, nu, 0.0161, 4.5e-5}, {2e-4, rho, -1, 0.0161, 4.5e-5},
        {2e-4, rho, nu, -1, 4.5e-5},   {2e-4, rho, nu, 0.0161, -1},   {2e-4, rho, nu, 0.0161, 0},
    };
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Pipe"), QStringLiteral("P")));
    auto* fresh = static_cast<CDB_Pipe*>(ref.MP);
    EXPECT_EQ(fresh->GetLinDp(2e-4, rho, nu), 0.0) << "diameter and roughness not set";
    for (const Case& c : zero) {
        fresh->SetDi(c.di);
        fresh->SetRoughness(c.k);
        EXPECT_EQ(fresh->GetLinDp(c.q, c.rho, c.nu), 0.0);
    }
}

TEST_F(ProductCatalogue, PipeKeyLinesRecordsAndCopies)
{
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Pipe"), QStringLiteral("P")));
    auto* p = static_cast<CDB_Pipe*>(ref.MP);
    EXPECT_TRUE(Key(p, "CDB_Pipe::Name=\"IDS_COPPER_22\""));
    EXPECT_TRUE(Key(p, "CDB_Pipe::SizeID=A_SIZE_ID_LONGER_THAN_23_CHARACTERS"));
    EXPECT_TRUE(Key(p, "CDB_Pipe::Di=0.020"));
    EXPECT_TRUE(Key(p, "CDB_Pipe::Roughness=1.5e-6"));
    EXPECT_FALSE(Key(p, "::Di=0.5")) << "without its class name the line goes to the base, which lacks the key";
    EXPECT_FALSE(Key(p, "CDB_Pipe::Colour=red"));
    EXPECT_TRUE(Key(p, "CDB_HydroThing::Pmax=0\\1000000"));
    EXPECT_EQ(p->GetRawName(), QStringLiteral("IDS_COPPER_22"));
    EXPECT_EQ(p->GetSizeID(), QStringLiteral("A_SIZE_ID_LONGER_THAN_2"));
    EXPECT_EQ(p->GetDi(), 0.020);
    EXPECT_EQ(p->GetRoughness(), 1.5e-6);
    p->SetSizeID(QStringLiteral("DN20"));

    auto same = [&](CData* c) {
        // Copies may arrive as null or another type; the ASSERT then leaves just this lambda, and
        // the test goes on.
        auto* q = dynamic_cast<CDB_Pipe*>(c);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->GetRawName(), p->GetRawName());
        EXPECT_EQ(q->GetSizeID(), p->GetSizeID());
        EXPECT_EQ(q->GetDi(), p->GetDi());
        EXPECT_EQ(q->GetRoughness(), p->GetRoughness());
        EXPECT_EQ(q->GetPmax(), p->GetPmax());
        EXPECT_EQ(q->GetPlow(), p->GetPlow());
    };
    CDataBase text, binary;
    same(TextRoundTrip(*p, text));
    same(BinaryRoundTrip(*p, binary));
    IDPTR target;
    ASSERT_TRUE(db.CreateObject(target, QStringLiteral("CDB_Pipe"), QStringLiteral("COPY")));
    {
        // The text is available while copying, so a Copy that took the looked-up name would store
        // Copper 22 and fail the raw-name comparison.
        ScopedIdsTab ids({{"IDS_COPPER_22", "Copper 22"}});
        p->Copy(target.MP);
    }
    same(target.MP);

    CBinOStream out;
    p->Write(out);
    QByteArray bytes = out.Data();
    bytes[0] = 2;
    EXPECT_FALSE(ReadRecord(binary, QStringLiteral("CDB_Pipe"), bytes, QStringLiteral("V2")));
    p->SetSizeID(QString());
    CBinOStream longSize;
    // Built by hand because the key line above cut its size ID to 23 characters. The order is
    // version, hydro-thing part, name, size ID, then two doubles; the 24-character ID is what must
    // be refused.
    longSize.WriteU8(1);
    CBinOStream hydro;
    p->CDB_HydroThing::Write(hydro);
    longSize.WriteBytes(hydro.Data());
    WriteBinString(longSize, QStringLiteral("Name"));
    WriteBinString(longSize, QStringLiteral("A_SIZE_ID_OF_24_CHARACTE"));
    WriteBinDouble(longSize, 0.02);
    WriteBinDouble(longSize, 1e-5);
    EXPECT_FALSE(ReadRecord(binary, QStringLiteral("CDB_Pipe"), longSize.Data(), QStringLiteral("LONG")));
}
