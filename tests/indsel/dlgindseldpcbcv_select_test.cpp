// The combined Dp controller and balancing-control valve dialog's Suggest over the shipped KD
// valves: the search of alternatives with its proposals, the set option asked about and a size
// mismatch (the query and the search the control-valve kinds share: ctrlsearch_test.cpp).
#include "dpcbcv_support.h"

#include "catalogue/controlprops.h"

class IndSelDpcbcvSuggestTest : public IndSelDpcbcvTest {};

TEST_F(IndSelDpcbcvSuggestTest, StepFiveProposesAnotherTypeAndApplyingItSelectsThatType)
{
    CDB_ControlValve* other = FittingValveOfAnotherType(QStringLiteral("0.3"));
    ASSERT_NE(other, nullptr);
    ShowDpcbcv();
    CCriteriaComboBox* type = m_pDpcbcv->GetpComboType();
    const int shipped = m_pDpcbcv->GetComboHelper()->SelectItemByID(type, QStringLiteral("DPCBCVTYPE_STD"));
    const int otherAt = m_pDpcbcv->GetComboHelper()->SelectItemByID(type, QStringLiteral("BCVTYPE_STD"));
    ASSERT_GE(shipped, 0);
    ASSERT_GE(otherAt, 0);
    Choose(type, shipped);
    ChooseDpcbcvCtrlType(CDlgIndSelDpCBCV::eCvOnOff);
    if (HasFatalFailure())
        return;
    OnlyVisible(other);
    NoDevCtrlAnswer accept;
    accept.script = [](CDlgNoDevCtrlFound&) { return true; };
    accept.Arm();
    EXPECT_TRUE(DpcbcvSuggestFor(QStringLiteral("0.3")).isEmpty());
    EXPECT_EQ(accept.seen, 1);
    EXPECT_EQ(m_pDpcbcv->GetComboHelper()->GetSelID(type), QStringLiteral("BCVTYPE_STD"));
    EXPECT_EQ(type->currentIndex(), otherAt);
    // The posted Suggest finds the valve under the applied criteria.
    QCoreApplication::processEvents();
    const QStringList names = m_pDpcbcvView->GetNames();
    ASSERT_EQ(names.size(), 1);
    m_pDpcbcvView->SelectRow(0);
    EXPECT_EQ(m_pDpcbcvView->GetSelectedProduct(), other);
}

TEST_F(IndSelDpcbcvSuggestTest, ValvesOnlyWithTheSetOptionInvertedAreOfferedByQuestion)
{
    // Valves sold as sets or alone; the set option ticked; afterwards none of them in a set.
    for (CDB_ControlValve* v : Dpcbcvs())
        SetPartOfSet(v, 1);
    ShowDpcbcv();
    QAbstractButton* set = m_pDpcbcv->GetpCheckSet();
    if (!set->isChecked())
        set->click();
    ASSERT_TRUE(set->isChecked());
    for (CDB_ControlValve* v : Dpcbcvs())
        SetPartOfSet(v, 0);
    // No: nothing shown, the option as it was.
    m_Answers = {IDNO};
    EXPECT_TRUE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{24851});
    EXPECT_TRUE(set->isChecked());
    // Yes: the option inverted, and the posted Suggest finds the valves.
    m_Answers = {IDYES};
    EXPECT_TRUE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(AskedIds(), (QList<int>{24851, 24851}));
    EXPECT_FALSE(set->isChecked());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pDpcbcvView->GetNames().isEmpty());
    EXPECT_FALSE(m_pDpcbcvView->lastKindOption);
}

TEST_F(IndSelDpcbcvSuggestTest, ASizeMismatchAsksOnceForTheTechnicalParametersAndEndsTheSearch)
{
    // Only the largest valve, too large for the pipe at 1 m3/h: met by Suggest itself, or (of
    // another type, on-off) by step 5 of the search.
    CDB_ControlValve* largest = Dpcbcvs().back();
    const struct {
        const char* name;
        bool otherType;
    } cases[] = {{"Suggest", false}, {"step 5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = m_Undo.size();
        if (c.otherType)
            SetDpcbcvType(largest, "BCVTYPE_STD");
        ShowDpcbcv();
        CCriteriaComboBox* type = m_pDpcbcv->GetpComboType();
        Choose(type, m_pDpcbcv->GetComboHelper()->SelectItemByID(type, QStringLiteral("DPCBCVTYPE_STD")));
        ChooseDpcbcvCtrlType(CDlgIndSelDpCBCV::eCvOnOff);
        if (HasFatalFailure())
            return;
        OnlyVisible(largest);
        ExpectOnlyTheSizeQuestion([this] { return DpcbcvSuggestFor(QStringLiteral("1")); });
        UndoTo(before);
    }
}
