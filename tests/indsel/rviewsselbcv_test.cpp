// The balancing-and-control valve result view with the inputs of a stand-in dialog: the Dp
// columns by the given Dp, the Dp and presetting marks with their tips, and the pipe cells of a
// lower-priority pair.
#include "ctrlview_support.h"

#include <functional>

namespace {

using V = CRViewSSelCtrl;

// One situation of the sheet: fill sets the dialog inputs and the suggestions before the view is
// shown, check looks at the sheet afterwards. Both may capture the test's locals by reference
// because they run inside its body.
struct BcvCase {
    const char* name;
    std::function<void(BcvFixtureList&)> fill;
    std::function<void()> check;
};

} // namespace

TEST_F(CtrlViewTest, TheBalancingAndControlSheetFollowsTheGivenDpAndTheSuggestionsFlags)
{
    std::vector<CDB_ControlValve*> cv;
    // Valves without a characteristic are passed over. Two must remain, because some cases set a
    // row of cv[0] beside one of cv[1].
    for (CDB_ControlValve* v : Products<CDB_ControlValve>("BALCTRLVALV_TAB"))
        if (v->GetValveCharacteristic())
            cv.push_back(v);
    ASSERT_GE(cv.size(), 2u);
    CRViewSSelBCv* view = m_pBcvView;
    // Turns a suggestion index into a sheet row. It is called inside the checks, after the view
    // has been filled from the list.
    const auto row = [view](int index) { return view->GetValveRow(index); };
    const BcvCase cases[] = {
        {"a given Dp hides the Dp fully and half open",
         [&](BcvFixtureList& l) {
             // The 20000 Pa go into the dialog inputs and into the list, so the columns and the
             // suggestions start from the same value.
             m_pBcvDlg->bcv.bDpGiven = true;
             m_pBcvDlg->bcv.dDp = 20000.0;
             l.SetListDp(20000.0);
             l.Add(cv[0]);
         },
         [&]() {
             EXPECT_TRUE(ColHidden(view, V::ColDpFullOpen));
             EXPECT_TRUE(ColHidden(view, V::ColDpHalfOpen));
             EXPECT_FALSE(ColHidden(view, V::ColDp));
             EXPECT_FALSE(ColHidden(view, V::ColPresetting));
             // These columns belong to the set shared through V, yet this view has them hidden.
             for (int col : {V::ColFc, V::ColKvs, V::ColDplRange, V::ColDpMax})
                 EXPECT_TRUE(ColHidden(view, col)) << col;
             EXPECT_EQ(Text(view, V::ColCheck, 2), QStringLiteral("Balancing and control valve"));
         }},
        {"without a given Dp they show, orange where the list marks them",
         [&](BcvFixtureList& l) { l.Add(cv[0], CSelectedBase::eDpFullOpen | CSelectedBase::eDpHalfOpen, 1000.0); },
         [&]() {
             EXPECT_FALSE(ColHidden(view, V::ColDpFullOpen));
             EXPECT_FALSE(ColHidden(view, V::ColDpHalfOpen));
             EXPECT_EQ(Fore(view, V::ColDpFullOpen, row(0)), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(view, V::ColDpHalfOpen, row(0)), RV_COLOR_WARNING);
             // 500 Pa fully open lies below the technical minimum.
             EXPECT_TRUE(Tip(view, V::ColDpFullOpen, row(0)).startsWith(QStringLiteral("Pressure drop on valve fully open is below the minimum")));
         }},
        {"a marked Dp above the valve's maximum is red with the name, one below the minimum orange",
         [&](BcvFixtureList& l) {
             const double maxDp = l.GetpTechParam()->GetValveMaxDp(cv[0]);
             l.Add(cv[0], CSelectedBase::eDp | CSelectedBase::eBest, maxDp * 2);
             // The marks are the same as in the first row and the Dp differs, 1 Pa against twice
             // the maximum, so the colour has to follow the value and not just the mark.
             l.Add(cv[1], CSelectedBase::eDp | CSelectedBase::eBest, 1.0);
         },
         [&]() {
             EXPECT_EQ(Fore(view, V::ColDp, row(0)), RV_COLOR_ERROR);
             // Too high a Dp outranks the best-priority colour: this row carries eBest too, yet
             // its name turns red, while the name in row 1 keeps RV_COLOR_BEST.
             EXPECT_EQ(Fore(view, V::ColName, row(0)), RV_COLOR_ERROR);
             EXPECT_EQ(Fore(view, V::ColMaterial, row(0)), RV_COLOR_BLACK);
             EXPECT_TRUE(Tip(view, V::ColDp, row(0)).startsWith(QStringLiteral("Dp is above the maximum value defined")));
             EXPECT_EQ(Fore(view, V::ColDp, row(1)), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(view, V::ColName, row(1)), RV_COLOR_BEST);
             EXPECT_TRUE(Tip(view, V::ColDp, row(1)).startsWith(QStringLiteral("Dp is below the minimum value defined in technical parameters")));
         }},
        {"a setting at the maximum is a footnote, one below the recommended one orange with 23469",
         [&](BcvFixtureList& l) {
             l.Add(cv[0], CSelectedBase::eFullyOpen);
             l.Add(cv[1], CSelectedBase::eSetting);
         },
         [&]() {
             EXPECT_TRUE(Text(view, V::ColPresetting, row(0)).endsWith(QStringLiteral(" (1)")));
             EXPECT_EQ(Fore(view, V::ColPresetting, row(1)), RV_COLOR_WARNING);
             EXPECT_TRUE(Tip(view, V::ColPresetting, row(1)).startsWith(QStringLiteral("Presetting is below the minimum recommended valve setting")));
         }},
        {"two suggestions of which one lower-priority keep their pipe cells apart",
         [&](BcvFixtureList& l) {
             l.Add(cv[0]);
             l.Add(cv[0], CSelectedBase::eNotBestPriority);
         },
         [&]() {
             int col = 0, r = 0, cols = 0, rows = 0;
             // If the cell is reported as covered by a span, that span must be one row high; one
             // that runs across columns would still pass.
             if (SSGetCellSpan(Grid(view), V::ColPipeName, row(1), &col, &r, &cols, &rows) == 1) {
                 EXPECT_EQ(rows, 1);
             }
             // Equal text in both rows shows that the pipe is the same, so the priority is what
             // keeps the cells apart.
             EXPECT_EQ(Text(view, V::ColPipeName, row(1)), Text(view, V::ColPipeName, row(0)));
         }},
    };
    for (const BcvCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh inputs; otherwise bDpGiven from the first case would still
        // hide the Dp columns in the second.
        m_pBcvDlg->bcv = CRViewSSelBCv::Inputs();
        auto list = NewList<BcvFixtureList>();
        c.fill(*list);
        Show(view, list.get());
        c.check();
        // Show got a raw pointer to the list, so the view is reset while the list is still alive;
        // the list goes at the end of this round.
        view->Reset();
    }
}
