// A proposed product's criteria, their attached values and its rejection texts.

#include "pressure/select/selectedpm.h"

#include <gtest/gtest.h>

TEST(CSelectedPMBase, CriterionValuesFollowTheirBits)
{
    CSelectedPMBase p(CSelectedPMBase::eMakeUp);
    // -7 differs from the -1 that stands for no stored value, so it shows that the output was not
    // written at all.
    int value = -7;
    EXPECT_FALSE(p.IsRejected(0x2, &value));
    EXPECT_EQ(value, -7); // nothing stored: the output stays

    p.SetRejected(0x2, true, 3);
    EXPECT_TRUE(p.IsRejected(0x2, &value));
    EXPECT_EQ(value, 3);
    p.SetRejected(0x2, false); // -1: the value stays
    EXPECT_FALSE(p.IsRejected(0x2));
    EXPECT_EQ(p.GetRejectValue(0x2), 3);
    p.SetRejected(0x2, true); // -1 again: bit back, value untouched
    EXPECT_EQ(p.GetRejectValue(0x2), 3);
    p.SetRejected(0x2, false, 0); // any other value removes it
    EXPECT_EQ(p.GetRejectValue(0x2), -1);

    p.SetRejected(0x400);
    EXPECT_TRUE(p.IsRejected(0x401)); // any bit suffices
    EXPECT_FALSE(p.IsRejected(0x1));
    // ResetFlags clears the bits but not the values attached to them, so a value alone does not
    // prove that its criterion is set.
    p.SetRejected(0x8, true, 5);
    p.ResetFlags();
    EXPECT_EQ(p.GetCriteria(), 0u);
    EXPECT_EQ(p.GetRejectValue(0x8), 5);
}

TEST(CSelectedPMBase, MessagesWalkToAnEmptyEnd)
{
    CSelectedVssl v;
    EXPECT_EQ(v.GetNbreOfVssl(), 0);
    EXPECT_TRUE(v.GetFirstMessage().isEmpty());
    EXPECT_FALSE(v.HasMessages());
    v.AddMessages({QStringLiteral("a"), QStringLiteral("b")});
    v.AddMessages({QStringLiteral("c")});
    EXPECT_TRUE(v.HasMessages());
    EXPECT_EQ(v.GetMessageCount(), 3);
    QStringList walked;
    // The empty string is the end mark of the walk, so an empty message in the list would cut this
    // loop short.
    for (QString t = v.GetFirstMessage(); !t.isEmpty(); t = v.GetNextMessage())
        walked << t;
    EXPECT_EQ(walked, QStringList({"a", "b", "c"}));
    EXPECT_TRUE(v.GetNextMessage().isEmpty());
    EXPECT_EQ(v.GetFirstMessage(), QStringLiteral("a")); // a new walk starts over
}

TEST(CSelectedWaterTreatmentCombination, OwnsTwoMakeUpPartsAndResetsThem)
{
    CSelectedWaterTreatmentCombination c;
    ASSERT_TRUE(c.GetMakeUpPart() && c.GetRefillPart());
    EXPECT_EQ(c.GetMakeUpPart()->GetProductKind(), CSelectedPMBase::eMakeUp);
    EXPECT_EQ(c.GetRefillPart()->GetProductKind(), CSelectedPMBase::eMakeUp);
    c.SetRejected(0x1);
    c.GetMakeUpPart()->SetRejected(0x800);
    c.GetRefillPart()->SetRejected(0x2000);
    // One call on the combination must reach both parts. Each got a different bit above, so a part
    // that is left out shows up.
    c.ResetFlags();
    // The cast gives the first element the same pointer type as the parts, without which the type
    // of the braced list cannot be deduced.
    for (const CSelectedPMBase* p : {static_cast<CSelectedPMBase*>(&c), c.GetMakeUpPart(), c.GetRefillPart()})
        EXPECT_EQ(p->GetCriteria(), 0u);
}
