// The instrument's pipe and terminal-unit records: their stored forms of every version, what
// marks the instrument database, their pressure drop and their copies.

#include "network_support.h"

using namespace network_test;

namespace {
// The bytes are put together by hand rather than through CHMXPipe::Write, which gives version 3
// only, so older layouts can be fed to Read. The size is passed apart from the block so that a
// record can announce more bytes than it holds, or a negative count.
QByteArray PipeRecord(int version, const QByteArray& block, qint32 blockSize)
{
    CBinOStream out;
    out.WriteU8(quint8(version));
    out.WriteI32(CHMXPipe::epipeOnCircuit);
    WriteBinString(out, QStringLiteral("STEEL_20"));
    // The order is part of the stored form: linear resistance, Kv of the fixed resistances, then
    // length, as the getters in the pipe test confirm.
    for (double v : {20.0, 4.0, 10.0})
        out.WriteDouble(v);
    if (version >= 2)
        out.WriteDouble(0.001);
    // Each version only appends to the one before. Version 0 therefore gets the layout of version
    // 1 and version 4 that of version 3, so the version byte alone sets them apart.
    if (version >= 3) {
        out.WriteI32(blockSize);
        out.WriteBytes(block);
    }
    return out.TakeData();
}

// The unit's block comes with version 2 already, one version earlier than the pipe's.
QByteArray UnitRecord(int version, const QByteArray& block, qint32 blockSize)
{
    CBinOStream out;
    out.WriteU8(quint8(version));
    out.WriteDouble(9000.0);
    out.WriteDouble(0.0005);
    if (version >= 2) {
        out.WriteI32(blockSize);
        out.WriteBytes(block);
    }
    return out.TakeData();
}
} // namespace

TEST(HMXPipe, PipeRecordsOfEveryVersionRead)
{
    const QByteArray block("abc", 3);
    struct Case {
        QByteArray bytes;
        bool ok;
        double q;
        QByteArray block;
    };
    // Cut to 30 bytes, the last record ends before its three doubles do: the version byte, the
    // location and the doubles take 29 bytes, which leaves one for the pipe's ID.
    const Case cases[] = {
        {PipeRecord(1, {}, 0), true, 0.0, {}},
        {PipeRecord(2, {}, 0), true, 0.001, {}},
        {PipeRecord(3, block, 3), true, 0.001, block},
        {PipeRecord(0, {}, 0), false, 0.0, {}},
        {PipeRecord(4, block, 3), false, 0.0, {}},
        // A block size beyond what is left, and a negative one.
        {PipeRecord(3, block, 1000000), false, 0.001, {}},
        {PipeRecord(3, block, -1), false, 0.001, {}},
        {PipeRecord(3, block, 3).left(30), false, 0.0, {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        CHMXPipe pipe(nullptr);
        CBinIStream in(c.bytes);
        ASSERT_EQ(pipe.Read(in), c.ok);
        // This is checked for refused records too: a bad size must leave the block empty. The flow
        // listed for a refused record is not compared.
        EXPECT_EQ(pipe.GetBlob(), c.block);
        if (!c.ok)
            continue;
        EXPECT_EQ(pipe.GetLoc(), CHMXPipe::epipeOnCircuit);
        EXPECT_EQ(pipe.GetPipeID(), QStringLiteral("STEEL_20"));
        EXPECT_EQ(pipe.GetRLin(), 20.0);
        EXPECT_EQ(pipe.GetKvFix(), 4.0);
        EXPECT_EQ(pipe.GetLength(), 10.0);
        EXPECT_EQ(pipe.GetQ(), c.q);
        // Written again as version 3, and read back alike.
        CBinOStream out;
        pipe.Write(out);
        EXPECT_EQ(out.Data().at(0), 3);
        CHMXPipe back(nullptr);
        CBinIStream again(out.TakeData());
        ASSERT_TRUE(back.Read(again));
        // Records of versions 1 and 2 gain a flow and a block size when written again, and the
        // reader must use up both.
        EXPECT_TRUE(again.AtEnd());
        EXPECT_EQ(back.GetQ(), c.q);
        EXPECT_EQ(back.GetBlob(), c.block);
    }
}

TEST(HMXPipe, UnitRecordsOfEveryVersionRead)
{
    const QByteArray block("xy", 2);
    struct Case {
        QByteArray bytes;
        bool ok;
        QByteArray block;
    };
    const Case cases[] = {
        {UnitRecord(1, {}, 0), true, QByteArray("old", 3)}, {UnitRecord(2, block, 2), true, block},
        {UnitRecord(2, {}, 0), true, {}},                   {UnitRecord(3, block, 2), false, QByteArray("old", 3)},
        {UnitRecord(2, block, 99), false, QByteArray("old", 3)},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        CHMXTU unit;
        // The block set beforehand tells apart three outcomes: version 1 has no block and leaves
        // the old one, version 2 with size 0 clears it, and a refused record keeps it.
        unit.SetBlob("old", 3);
        CBinIStream in(c.bytes);
        ASSERT_EQ(unit.Read(in), c.ok);
        EXPECT_EQ(unit.GetBlob(), c.block);
        if (c.ok) {
            EXPECT_EQ(unit.GetDp(), 9000.0);
            EXPECT_EQ(unit.GetValue2(), 0.0005);
        }
    }
}

TEST(HMXPipe, OnlyAttachedRecordsMarkTheirModule)
{
    HandFilledHmx hmx;
    CHMXPipe* attached = hmx.AddPipe(1);
    CHMXPipe detached(nullptr);
    CHMXTU unit(&hmx), loose;
    for (CHMXPipe* p : {attached, &detached}) {
        p->SetLoc(0);
        p->SetPipeID(QStringLiteral("P"));
        p->SetRLin(1.0);
        p->SetKvFix(2.0);
        p->SetLength(3.0);
        p->SetQ(4.0);
        p->SetBlob("b", 1);
        // A null pointer or a size of 0 leaves the block as it was; the copy made below still
        // holds "b".
        p->SetBlob(nullptr, 4);
        p->SetBlob("b", 0);
        p->SetQ(4.0); // unchanged
    }
    // The total fits one mark for each of the first seven setters; the two empty blocks and the
    // repeated flow add none, nor does the detached pipe.
    EXPECT_EQ(hmx.modified, 7);
    for (CHMXTU* u : {&unit, &loose}) {
        u->SetDp(1.0);
        u->SetValue2(2.0);
        u->SetDp(1.0);
    }
    // The attached unit adds two, for its two values; setting the same Dp again does not count.
    EXPECT_EQ(hmx.modified, 9);
    // A copy into a detached record takes the owner of an attached source but marks nothing.
    CHMXPipe copy(nullptr);
    attached->CopyTo(&copy);
    // Having an owner and being attached are separate states: the copy names the module but does
    // not report changes to it.
    EXPECT_EQ(copy.GetOwner(), &hmx);
    EXPECT_FALSE(copy.IsAttached());
    EXPECT_EQ(copy.GetQ(), 4.0);
    EXPECT_EQ(copy.GetBlob(), QByteArray("b", 1));
    EXPECT_EQ(hmx.modified, 9);
    CHMXTU unitCopy;
    unit.CopyTo(&unitCopy);
    EXPECT_EQ(unitCopy.GetValue2(), 2.0);
    EXPECT_EQ(hmx.modified, 9);
    // A copy into a record attached to another module stays that module's: it marks that one.
    HandFilledHmx other;
    CHMXPipe* theirs = other.AddPipe(1);
    CHMXTU theirUnit(&other);
    attached->CopyTo(theirs);
    unit.CopyTo(&theirUnit);
    EXPECT_EQ(theirs->GetOwner(), &other);
    EXPECT_EQ(theirUnit.GetOwner(), &other);
    EXPECT_EQ(hmx.modified, 9);
    EXPECT_GT(other.modified, 0);
}

TEST(HMXPipe, PressureDropIsTheLinearAndTheSingularPart)
{
    const double rho = 998.2;
    struct Case {
        double length, rlin, kvfix, q, dp;
    };
    // In the second case the singular part is 36000 * 0.001 / 4 = 9, squared 81, times 998.2,
    // about 80854. A fixed Kv of 0 means no singular part, not a division by zero, and without
    // flow both parts vanish.
    const Case cases[] = {
        {10.0, 20.0, 0.0, 0.001, 0.0002},
        {10.0, 20.0, 4.0, 0.001, 0.0002 + rho * std::pow(36000.0 * 0.001 / 4.0, 2)},
        {0.0, 20.0, 0.0, 0.001, 0.0},
        {10.0, 20.0, 4.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CHMXPipe pipe(nullptr);
        pipe.SetLength(c.length);
        pipe.SetRLin(c.rlin);
        pipe.SetKvFix(c.kvfix);
        pipe.SetQ(c.q);
        // The tolerance grows with the result: near 80854 it is about 0.00008, still below the
        // linear part of 0.0002, so losing that part would show.
        EXPECT_NEAR(pipe.GetDp(), c.dp, 1e-9 * std::max(1.0, c.dp)) << c.length << " " << c.kvfix << " " << c.q;
    }
}
