// The pressure-independent control valve result view with the inputs of a stand-in dialog: the
// Dp max column and its tip, the heat-exchanger valves' remark by control type, the family
// without Fc, and the presetting's footnote and mark.
#include "ctrlview_support.h"

#include "catalogue/cvkinds.h"

#include <QImage>

#include <functional>

namespace {

using V = CRViewSSelCtrl;

// Gives the first valve in the family, or with `in` false the first one outside it, so the order
// of the vector decides which valve a test works on. It returns null when nothing fits, and the
// callers assert on that before they use the pointer.
CDB_PIControlValve* OfFamily(const std::vector<CDB_PIControlValve*>& valves, const char* family, bool in = true)
{
    for (CDB_PIControlValve* v : valves)
        if ((v->GetFamilyIDPtr().ID == QLatin1String(family)) == in)
            return v;
    return nullptr;
}

} // namespace

TEST_F(CtrlViewTest, ATypedDpMaxShowsTheValvesMaximumAndReddensTheValvesBelowIt)
{
    CDB_PIControlValve* valve = OfFamily(PICVs(), "FAM_LQV-RNP", false);
    ASSERT_NE(valve, nullptr);
    // The lambda captures the old maximum when it is created, so this line has to stay above the
    // SetDpmax call that overwrites it.
    m_Undo.push_back([valve, was = valve->GetDpmax()] { valve->SetDpmax(was); });
    valve->SetDpmax(400000.0);
    CRViewSSelPICv* view = m_pPicvView;
    auto list = NewList();
    list->Add(valve, CSelectedBase::eBest);
    // The valve's maximum is 400000. A typed 300000 lies below it and leaves the row as it was,
    // while 600000 exceeds it and turns the row red. The -1 goes with no limit given, where the
    // column is hidden.
    const struct {
        bool given;
        double typed;
        bool red;
    } cases[] = {{false, -1.0, false}, {true, 300000.0, false}, {true, 600000.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts from default inputs in each pass, so no value of the previous case carries over.
        m_pPicvDlg->picv = CRViewSSelPICv::Inputs();
        m_pPicvDlg->picv.bDpMaxGiven = c.given;
        m_pPicvDlg->picv.dDpMax = c.typed;
        Show(view, list.get());
        const int row = view->GetValveRow(0);
        EXPECT_EQ(ColHidden(view, V::ColDpMax), !c.given);
        EXPECT_EQ(Text(view, V::ColDp, 3), QStringLiteral("Dp min."));
        // The valve was added as eBest, so its name has the best colour until the error colour
        // takes precedence. The Dp max cell has no such mark and is plain black when the limit is
        // met.
        EXPECT_EQ(Fore(view, V::ColName, row), c.red ? RV_COLOR_ERROR : RV_COLOR_BEST);
        if (c.given) {
            EXPECT_EQ(Fore(view, V::ColDpMax, row), c.red ? RV_COLOR_ERROR : RV_COLOR_BLACK);
        }
        // The tip is read in all three cases: the two that are not red must not begin with this
        // sentence. The figures after the bracket are left unchecked.
        const QString tip = Tip(view, V::ColDpMax, row);
        EXPECT_EQ(tip.startsWith(QStringLiteral("The maximum differential pressure is above the limit of this product (")), c.red)
            << tip.toStdString();
        view->Reset();
    }
}

TEST_F(CtrlViewTest, TheHeatExchangerValveGetsItsPictureAndARemarkRowByControlType)
{
    CDB_PIControlValve* valve = OfFamily(PICVs(), "FAM_WLH318");
    ASSERT_NE(valve, nullptr);
    // The tip expected in the loop and the line in the picture both depend on a linear valve, so a
    // catalogue with another characteristic stops the test here.
    ASSERT_EQ(CRViewSSelCtrl::CharacteristicOf(valve), CRViewSSelCtrl::kCharLinear);
    CRViewSSelPICv* view = m_pPicvView;
    auto list = NewList();
    list->Add(valve);
    const struct {
        int ctrlType;
        const char* remark; // null: no remark row
    } cases[] = {{0, "! Proportionnal control possible with high thermal efficiency heat exchangers"},
                 {2, "! 3-Point control possible with high thermal efficiency heat exchangers"},
                 {1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ctrlType);
        m_pPicvDlg->picv = CRViewSSelPICv::Inputs();
        m_pPicvDlg->picv.iCtrlType = c.ctrlType;
        Show(view, list.get());
        const int row = view->GetValveRow(0);
        // A remark takes the row directly under its valve. Without one, that row may hold
        // something else, so the last case rules out just the "! " prefix.
        const QString below = Text(view, V::ColName, row + 1);
        if (c.remark)
            EXPECT_EQ(below, QString::fromUtf8(c.remark));
        else
            EXPECT_FALSE(below.startsWith(QStringLiteral("! ")));
        EXPECT_EQ(Tip(view, V::ColCharPicture, row), QStringLiteral("Linear characteristic"));
        view->Reset();
    }
    // Its picture is the linear line with the coil, drawn in red.
    Show(view, list.get());
    // The picture is checked on real pixels, so the view must be active, shown and laid out by the
    // event loop before it is grabbed. The inputs are still those of the last case, control type
    // 1.
    m_Frame->ActivateRightView(CRViewSSelPICv::kRightViewIndex, false);
    view->show();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    CSSheet* grid = Grid(view);
    const int row = view->GetValveRow(0);
    const CSheetRect cell = grid->GetRangeClientRect(V::ColCharPicture, row, V::ColCharPicture, row);
    // The cell's rectangle is relative to the grid's viewport, but the image is of the whole view,
    // so the corner is mapped before pixels are looked up.
    const QPoint at = grid->viewport()->mapTo(view, QPoint(cell.left, cell.top));
    bool coil = false;
    // The scan ends at the cell's edge or the image's, whichever comes first, so a cell reaching
    // past the image reads no pixel outside it. One pixel of the exact red is enough.
    for (int y = at.y(); y < at.y() + cell.bottom - cell.top && y < image.height(); ++y)
        for (int x = at.x(); x < at.x() + cell.right - cell.left && x < image.width(); ++x)
            coil = coil || image.pixel(x, y) == qRgb(190, 40, 30);
    EXPECT_TRUE(coil);
}

TEST_F(CtrlViewTest, AnyValveOfTheFamilyWithoutFcHidesTheFcColumn)
{
    const std::vector<CDB_PIControlValve*> picv = PICVs();
    CDB_PIControlValve* rnp = OfFamily(picv, "FAM_LQV-RNP");
    CDB_PIControlValve* other = OfFamily(picv, "FAM_LQV-RNP", false);
    ASSERT_NE(rnp, nullptr);
    ASSERT_NE(other, nullptr);
    // The second list holds both valves: one without Fc hides the column even though the other
    // valve could fill it.
    const struct {
        bool withRnp;
        bool hidden;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withRnp);
        // A new list per pass keeps the first case's entry from being counted again in the second.
        auto list = NewList();
        list->Add(other);
        if (c.withRnp)
            list->Add(rnp);
        Show(m_pPicvView, list.get());
        EXPECT_EQ(ColHidden(m_pPicvView, V::ColFc), c.hidden);
        // These columns stay hidden for this kind of valve whichever valves are listed.
        for (int col : {V::ColKvs, V::ColDpFullOpen, V::ColDpHalfOpen, V::ColDplRange})
            EXPECT_TRUE(ColHidden(m_pPicvView, col)) << col;
        m_pPicvView->Reset();
    }
}

TEST_F(CtrlViewTest, APresettingAtTheMaximumIsAFootnoteAndOneBelowTheRecommendedOneIsOrange)
{
    CDB_PIControlValve* valve = nullptr;
    // Finds the first valve with a recommended minimum above zero, since half of zero would not be
    // below it. The loop runs on after a hit, and the conditional keeps the earlier one.
    for (CDB_PIControlValve* v : PICVs())
        if (const CDB_ValveCharacteristic* c = v->GetValveCharacteristic(); c && c->GetMinRecSetting() > 0)
            valve = valve ? valve : v;
    ASSERT_NE(valve, nullptr);
    const CDB_ValveCharacteristic* c = valve->GetValveCharacteristic();
    auto list = NewList();
    // The same valve is listed twice and differs just in its presetting: row 0 at the maximum, row
    // 1 at half the recommended minimum.
    list->Add(valve, 0, 3000.0, c->GetMaxSetting());
    list->Add(valve, 0, 3000.0, c->GetMinRecSetting() / 2);
    Show(m_pPicvView, list.get());
    const QString atMax = Text(m_pPicvView, V::ColPresetting, m_pPicvView->GetValveRow(0));
    EXPECT_FALSE(atMax.contains(QLatin1Char('*'))) << atMax.toStdString();
    // The maximum is pointed out by a footnote number after the value, not by a star.
    EXPECT_TRUE(atMax.endsWith(QStringLiteral(" (1)"))) << atMax.toStdString();
    const int low = m_pPicvView->GetValveRow(1);
    EXPECT_EQ(Fore(m_pPicvView, V::ColPresetting, low), RV_COLOR_WARNING);
    const QString tip = Tip(m_pPicvView, V::ColPresetting, low);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Presetting is below the minimum recommended valve setting  ( ")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" < "))) << tip.toStdString();
}
