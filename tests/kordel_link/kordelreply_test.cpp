// The two reply grammars walked line by line.

#include "instruments/kordel/link/kordelreply.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// Feeds reply lines to the plant and log grammars and checks the role that Feed gives back for
// each. Roles runs a whole reply through a fresh grammar, while other tests feed a grammar by hand
// to look at IsComplete and Index in between. The grammars keep state from line to line, so the
// same empty line can end a group, a plant or the whole reply, or count as data, depending on what
// came before it.
template<class Grammar> QList<int> Roles(const QList<QByteArray>& lines)
{
    Grammar g;
    QList<int> roles;
    for (const QByteArray& line : lines)
        roles << g.Feed(line);
    return roles;
}

// A module block is 16 lines long: the name, then the numbers 2 to 16 as fillers.
QList<QByteArray> Module(const QByteArray& name)
{
    QList<QByteArray> lines{name};
    for (int i = 2; i <= 16; ++i)
        lines << QByteArray::number(i);
    return lines;
}

using P = CKordelPlantGrammar;

TEST(KordelPlantGrammar, APlantWithTwoGroupsAndAnEmptyGroup)
{
    QList<QByteArray> lines{"HEAD", "\r", "Plant", "2009.03.17", "14:05:09", "WATER", "20.00", "0.00", "0.1"};
    lines << Module("A") << Module("A") << "\r" << "0.2" << "\r" << "0.3" << Module("B") << "\r" << "\r" << "\r";
    const QList<int> roles = Roles<P>(lines);
    ASSERT_EQ(roles.size(), lines.size());
    EXPECT_EQ(roles.mid(0, 2), (QList<int>{P::Header, P::Header}));
    EXPECT_EQ(roles.mid(2, 6), QList<int>(6, P::PlantLine));
    EXPECT_EQ(roles[8], P::GroupLine);
    EXPECT_EQ(roles.mid(9, 32), QList<int>(32, P::ModuleLine));
    EXPECT_EQ(roles.mid(41, 3), (QList<int>{P::GroupEnd, P::GroupLine, P::GroupEnd})); // the group without modules
    EXPECT_EQ(roles[44], P::GroupLine);
    // Three empty lines in a row close first the group, then the plant, then the reply, because
    // each comes where another module, group or plant could have begun.
    EXPECT_EQ(roles.mid(61), (QList<int>{P::GroupEnd, P::PlantEnd, P::Complete}));
}

TEST(KordelPlantGrammar, NoPlantsAndLinesAfterTheEnd)
{
    P g;
    EXPECT_EQ(g.Feed("HEAD"), P::Header);
    EXPECT_EQ(g.Feed(""), P::Header);
    EXPECT_FALSE(g.IsComplete());
    EXPECT_EQ(g.Feed("\r"), P::Complete);
    EXPECT_TRUE(g.IsComplete());
    EXPECT_EQ(g.Feed("more"), P::Complete);
}

TEST(KordelPlantGrammar, EmptyLinesInsideABlockCountAsItsLines)
{
    P g;
    // After the two header lines, the name and five empty lines make up the six plant lines, so
    // the next line must open a group.
    for (const char* line : {"H", "\r", "Plant", "\r", "\r", "\r", "\r", "\r"}) // date etc. empty
        g.Feed(line);
    EXPECT_EQ(g.Feed("0"), P::GroupLine);
    EXPECT_EQ(g.Feed("A"), P::ModuleLine);
    EXPECT_EQ(g.Index(), 1);
    for (int i = 2; i <= 16; ++i)
        EXPECT_EQ(g.Feed("\r"), P::ModuleLine);
    EXPECT_EQ(g.Index(), 16);
    EXPECT_EQ(g.Feed("\r"), P::GroupEnd);
}

using L = CKordelLogGrammar;

TEST(KordelLogGrammar, TwoSetsThenTheEnd)
{
    // A set is eight head lines, then samples up to an empty line. The second set has no samples,
    // so its first empty line is SamplesEnd and the next, where a plant name could stand, is
    // Complete.
    const QList<QByteArray> lines{"HEAD", "\r", "Plant", "Mod", "1", "2009.03.17", "14:05:09", "60", "2", "0",
                                  "0.1", "0.2", "\r", "Plant", "Mod", "2", "d", "t", "60", "0", "3", "\r", "\r"};
    const QList<int> expected{L::Header, L::Header, L::Plant, L::Module, L::ValveIndex, L::Date, L::Time, L::Interval,
                              L::Points, L::Mode, L::Sample, L::Sample, L::SamplesEnd, L::Plant, L::Module,
                              L::ValveIndex, L::Date, L::Time, L::Interval, L::Points, L::Mode, L::SamplesEnd,
                              L::Complete};
    EXPECT_EQ(Roles<L>(lines), expected);
}

TEST(KordelLogGrammar, AnEmptyLineInTheHeadEndsTheReply)
{
    L g;
    for (const char* line : {"H", "\r", "Plant", "Mod"})
        g.Feed(line);
    EXPECT_EQ(g.Feed("\r"), L::Complete);
    EXPECT_TRUE(g.IsComplete());
}

} // namespace
