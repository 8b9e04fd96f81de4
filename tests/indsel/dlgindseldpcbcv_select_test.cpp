// The combined Dp controller and balancing-control valve dialog's Suggest over the shipped KD
// valves: the candidate query repeated with compatible control types and the search of
// alternatives with its proposals.
#include "dpcbcv_support.h"

#include "catalogue/controlprops.h"

class IndSelDpcbcvSuggestTest : public IndSelDpcbcvTest {
protected:
    // Every shipped valve hidden but the one kept (after the cascade read them: the combos go on
    // offering what they offered).
    void OnlyVisible(const CDB_ControlValve* kept)
    {
        for (CDB_ControlValve* v : Dpcbcvs())
            if (v != kept)
                SetHidden(v, true);
    }
    // The valve Suggest ranks first for the flow, given another type known to the cascade.
    CDB_ControlValve* FittingValveOfAnotherType(const QString& flowText)
    {
        if (DpcbcvSuggestFor(flowText).isEmpty())
            return nullptr;
        m_pDpcbcvView->SelectRow(0);
        auto* fit = dynamic_cast<CDB_ControlValve*>(m_pDpcbcvView->GetSelectedProduct());
        if (fit)
            SetDpcbcvType(fit, "BCVTYPE_STD");
        return fit;
    }
    // The changes made since the undo list had this size given back, last first.
    void UndoTo(std::size_t size)
    {
        while (m_Undo.size() > size) {
            m_Undo.back()();
            m_Undo.pop_back();
        }
    }
};

TEST_F(IndSelDpcbcvSuggestTest, TheStrictQueryIsRepeatedWithCompatibleControlTypes)
{
    // The valves' control properties allow modulating control only; the cascade still offers
    // on-off from their actuators.
    AllowModulatingControlOnly(Dpcbcvs());
    ChooseDpcbcvCtrlType(CDlgIndSelDpCBCV::eCvOnOff);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(m_Boxes.empty()) << "no search of alternatives";
}

TEST_F(IndSelDpcbcvSuggestTest, TheSearchHasSevenStepsForOnOffAndThreeOtherwise)
{
    // One valve of another type, known to the cascade, left alone visible while the shipped type
    // stays chosen: only steps 5 and 6, which leave the type open, find it.
    CDB_ControlValve* other = FittingValveOfAnotherType(QStringLiteral("0.3"));
    ASSERT_NE(other, nullptr);
    const std::size_t typed = m_Undo.size();
    const struct {
        const char* name;
        int ctrlType;
        int noDevices;
        QList<int> asked;
    } cases[] = {
        {"on-off: step 5 offers it in the no-device dialog", CDlgIndSelDpCBCV::eCvOnOff, 1, {}},
        {"proportional: three steps, nothing", CDlgIndSelDpCBCV::eCvProportional, 0, {22030}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDpcbcv();
        CCriteriaComboBox* type = m_pDpcbcv->GetpComboType();
        const int shipped = m_pDpcbcv->GetComboHelper()->SelectItemByID(type, QStringLiteral("DPCBCVTYPE_STD"));
        ASSERT_GE(shipped, 0);
        Choose(type, shipped);
        ChooseDpcbcvCtrlType(c.ctrlType);
        if (HasFatalFailure())
            return;
        OnlyVisible(other);
        m_Boxes.clear();
        NoDevCtrlAnswer cancel;
        cancel.Arm();
        m_Answers = {IDNO};
        EXPECT_TRUE(DpcbcvSuggestFor(QStringLiteral("0.3")).isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(cancel.seen, c.noDevices);
        EXPECT_EQ(AskedIds(), c.asked);
        UndoTo(typed);
    }
}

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
        m_Boxes.clear();
        NoDevCtrlAnswer none;
        none.Arm();
        m_Answers = {IDNO};
        EXPECT_TRUE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(AskedIds(), QList<int>{23034});
        EXPECT_EQ(none.seen, 0);
        UndoTo(before);
    }
}
