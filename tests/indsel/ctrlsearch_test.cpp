// What the individual selections of control valves with a criteria cascade (pressure-independent
// valves, combined Dp controller valves) do alike in Suggest, over the shipped valves: the strict
// candidate query repeated with compatible control types, and the search of alternatives with
// seven steps for on-off control and three otherwise. Each kind gives its fixture, its flows and
// how a valve of another type is left alone visible.
#include "dpcbcv_support.h"
#include "picv_support.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

struct PicvKind {};
struct DpcbcvKind {};

} // namespace

// The kind's fixture with the hooks the shared tests run on.
template <class Kind>
class IndSelCtrlSearchTest;

template <>
class IndSelCtrlSearchTest<PicvKind> : public IndSelPicvTest {
protected:
    using Dlg = CDlgIndSelPICv;
    static constexpr const char* kStrictFlow = "0.5";
    static constexpr const char* kSearchFlow = "0.5";
    static std::vector<CDB_ControlValve*> Valves() { return Picvs(); }
    QStringList SuggestFor(const char* flow) { return PicvSuggestFor(QString::fromLatin1(flow)); }
    void ChooseCtrlType(int type) { ChoosePicvCtrlType(type); }
    // One valve that fits.
    CDB_ControlValve* FittingValve()
    {
        return PicvSuggestFor(QString::fromLatin1(kSearchFlow)).isEmpty() ? nullptr : FirstSuggested();
    }
    // After the cascade read the catalogue: the combos keep offering the shipped type while the
    // valve, alone visible, is of another.
    void LeaveAloneOfAnotherType(CDB_ControlValve* fit, int ctrlType)
    {
        m_pPicvView->Reset();
        ChoosePicvCtrlType(ctrlType);
        if (HasFatalFailure())
            return;
        OnlyVisible({fit});
        SetType(fit, "PICVTYPE_OTHER");
    }
};

template <>
class IndSelCtrlSearchTest<DpcbcvKind> : public IndSelDpcbcvTest {
protected:
    using Dlg = CDlgIndSelDpCBCV;
    static constexpr const char* kStrictFlow = "1";
    static constexpr const char* kSearchFlow = "0.3";
    static std::vector<CDB_ControlValve*> Valves() { return Dpcbcvs(); }
    QStringList SuggestFor(const char* flow) { return DpcbcvSuggestFor(QString::fromLatin1(flow)); }
    void ChooseCtrlType(int type) { ChooseDpcbcvCtrlType(type); }
    // One valve that fits, of another type known to the cascade.
    CDB_ControlValve* FittingValve() { return FittingValveOfAnotherType(QString::fromLatin1(kSearchFlow)); }
    // The shipped type chosen, the valve of the other type alone visible.
    void LeaveAloneOfAnotherType(CDB_ControlValve* fit, int ctrlType)
    {
        ShowDpcbcv();
        CCriteriaComboBox* type = m_pDpcbcv->GetpComboType();
        const int shipped = m_pDpcbcv->GetComboHelper()->SelectItemByID(type, QStringLiteral("DPCBCVTYPE_STD"));
        ASSERT_GE(shipped, 0);
        Choose(type, shipped);
        ChooseDpcbcvCtrlType(ctrlType);
        if (HasFatalFailure())
            return;
        OnlyVisible(fit);
    }
};

using CtrlSearchKinds = ::testing::Types<PicvKind, DpcbcvKind>;

class CtrlSearchKindNames {
public:
    template <class Kind> static std::string GetName(int)
    {
        return std::is_same_v<Kind, PicvKind> ? "Picv" : "Dpcbcv";
    }
};

TYPED_TEST_SUITE(IndSelCtrlSearchTest, CtrlSearchKinds, CtrlSearchKindNames);

TYPED_TEST(IndSelCtrlSearchTest, TheStrictQueryIsRepeatedWithCompatibleControlTypes)
{
    // The valves' control properties allow modulating control only; the cascade still offers
    // on-off from their actuators.
    this->AllowModulatingControlOnly(this->Valves());
    this->ChooseCtrlType(TestFixture::Dlg::eCvOnOff);
    if (this->HasFatalFailure())
        return;
    EXPECT_FALSE(this->SuggestFor(this->kStrictFlow).isEmpty());
    EXPECT_TRUE(this->m_Boxes.empty()) << "no search of alternatives";
}

TYPED_TEST(IndSelCtrlSearchTest, TheSearchHasSevenStepsForOnOffAndThreeOtherwise)
{
    // One valve that fits, of another type than the one chosen, left alone visible: only steps 5
    // and 6, which leave the type open, find it.
    CDB_ControlValve* fit = this->FittingValve();
    ASSERT_NE(fit, nullptr);
    const std::size_t before = this->m_Undo.size();
    const struct {
        const char* name;
        int ctrlType;
        int noDevices;
        QList<int> asked;
    } cases[] = {
        {"on-off: step 5 offers it in the no-device dialog", TestFixture::Dlg::eCvOnOff, 1, {}},
        {"proportional: three steps, nothing", TestFixture::Dlg::eCvProportional, 0, {22030}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->LeaveAloneOfAnotherType(fit, c.ctrlType);
        if (this->HasFatalFailure())
            return;
        this->m_Boxes.clear();
        NoDevCtrlAnswer cancel;
        cancel.Arm();
        this->m_Answers = {IDNO};
        EXPECT_TRUE(this->SuggestFor(this->kSearchFlow).isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(cancel.seen, c.noDevices);
        EXPECT_EQ(this->AskedIds(), c.asked);
        this->UndoTo(before);
    }
}
