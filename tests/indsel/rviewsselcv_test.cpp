// The control-valve result view: a user's Kvs request through the real dialog, the marks of
// the Kvs and Dp columns against the list's targets and the technical minimum, the control
// columns and a rendered image of ten valves.
#include "ctrlview_support.h"

#include "core/hydraulics.h"
#include "project/selectpipe.h"

#include <QImage>

#include <functional>

namespace {

using V = CRViewSSelCtrl;

// One row of the table-driven marks test: fill prepares the list before the view shows it, and
// check reads the view afterwards. Both are closures over locals of the test, so a case must not
// outlive the test body that builds it.
struct CvMarkCase {
    const char* name;
    std::function<void(CvFixtureList&)> fill;
    std::function<void()> check;
};

// True when a pixel of the colour lies in the rectangle of the image.
bool HasColourIn(const QImage& image, const QRect& rect, QRgb colour)
{
    // The bounds are cut to the image, so a cell that sticks out is searched only where pixels
    // exist, and one wholly outside gives false. QRect's bottom and right are the last row and
    // column inside the rectangle, hence the inclusive comparison.
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

// Runs from the typed request to the stored record: the wanted Kvs has to be in the combo before
// the suggestion is made, and a green row is then clicked, completed and selected. The list is
// read before Select, so the record is compared with what was on offer at that moment.
TEST_F(CtrlViewTest, AWantedKvsPaintsTheMatchingValvesGreenAndSelectStoresTheChosenOne)
{
    Type(m_pCv->GetpEditFlow(), QStringLiteral("1"));
    KnownKvs();
    const QList<double> kvs = KvsItems();
    ASSERT_FALSE(kvs.isEmpty());
    // Kvs 4 is preferred, but a list without it falls back to its first entry, so the test does
    // not depend on that one value being offered.
    const double wanted = kvs.contains(4.0) ? 4.0 : kvs.front();
    m_pCv->GetpComboKvs()->setEditText(QString::number(wanted));
    const QStringList names = CvSuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(names.isEmpty());
    int green = -1;
    // The check works in both directions: a row with the wanted Kvs must have a green name, and a
    // row with another Kvs must not. The first match is remembered for the click.
    for (int i = 0; i < names.size(); ++i) {
        const int row = m_pCvView->GetValveRow(i);
        const bool four = Text(m_pCvView, V::ColKvs, row).toDouble() == wanted;
        EXPECT_EQ(Fore(m_pCvView, V::ColName, row) == RV_COLOR_BEST, four) << names[i].toStdString();
        if (four && green < 0)
            green = i;
    }
    // Without a match green is still -1, which is no row to click, so the test stops here.
    ASSERT_GE(green, 0);
    Click(m_pCvView, green);
    EXPECT_TRUE(Ticked(m_pCvView, green));
    EXPECT_EQ(quint32(Grid(m_pCvView)->GetBackColor(V::ColName, m_pCvView->GetValveRow(green))), RV_COLOR_SELECTED);
    // After the choice the clicked row alone stays visible; the others are hidden rather than
    // removed, so their row numbers can still be asked for.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(SSIsRowHidden(Grid(m_pCvView), m_pCvView->GetValveRow(i)), i != green);
    CompleteWithActuator();
    // The button is first compared with the view's own answer and then required to be enabled,
    // which tells a disagreement between the two from a selection that is incomplete in both.
    ASSERT_EQ(m_pCv->GetpButtonSelect()->isEnabled(), m_pCvView->IsProductSelected());
    ASSERT_TRUE(m_pCv->GetpButtonSelect()->isEnabled());
    auto* chosen = m_pCvView->GetSelectedCv();
    // The -2.0 stands for "not found yet": the first suggestion of the chosen product replaces it,
    // and later ones of the same product are passed over.
    double setting = -2.0;
    for (const auto& [key, suggestion] : m_pCv->GetSelectList()->GetSelected())
        if (setting == -2.0 && suggestion->GetIDPtr().MP == chosen)
            setting = static_cast<CSelectedValve*>(suggestion)->GetSetting();
    m_pCv->GetpButtonSelect()->click();
    CDS_SSelCv* record = nullptr;
    // The table is walked to its end, but the first record of the control-valve class is kept.
    // Records of other classes give null in the cast and are skipped.
    for (IDPTR p = CvTable()->GetFirst(); p.MP; p = CvTable()->GetNext())
        record = record ? record : dynamic_cast<CDS_SSelCv*>(p.MP);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetProductIDPtr().MP, chosen);
    EXPECT_DOUBLE_EQ(record->GetSetting(), setting);
    ASSERT_NE(record->GetpSelPipe(), nullptr);
    EXPECT_NE(record->GetpSelPipe()->GetpPipe(), nullptr);
}

// The cases run in order on the same valves, so a Kvs set by one case is still there for the
// following ones: after the second case cv[0] has 2 and cv[1] has 3.
TEST_F(CtrlViewTest, TheKvsAndDpColumnsAreMarkedAgainstTheTargetsAndTheTechnicalMinimum)
{
    std::vector<CDB_ControlValve*> cv;
    // Valves without control properties are left out, so that the last case can take the
    // properties away from a valve known to have had them.
    for (CDB_ControlValve* v : ControlValves())
        if (v->GetCtrlProp())
            cv.push_back(v);
    ASSERT_GE(cv.size(), 3u);
    // At 1 m3/h of water: Kvs 4 takes about 6.2 kPa, Kvs 10 1 kPa, Kvs 25 0.16 kPa.
    SetKvs(cv[0], 4.0);
    SetKvs(cv[1], 10.0);
    SetKvs(cv[2], 25.0);
    const double rho = ProjectFluid()->GetpWC()->GetDens();
    const CvMarkCase cases[] = {
        {"a wanted Kvs: the equal one green with its row, a larger one orange with 23468",
         [&](CvFixtureList& l) {
             // Only the first target is given; the zeros leave the Dp out of the request, so the
             // marks come from the Kvs alone.
             l.Targets(4.0, 0, 0);
             l.Add(cv[0]);
             l.Add(cv[1]);
         },
         [&]() {
             const int exact = m_pCvView->GetValveRow(0), larger = m_pCvView->GetValveRow(1);
             // The exact match colours several cells of its row, while the larger valve below gets
             // a mark on its Kvs cell and keeps a black name.
             for (int col : {V::ColKvs, V::ColName, V::ColMaterial, V::ColPN})
                 EXPECT_EQ(Fore(m_pCvView, col, exact), RV_COLOR_BEST) << col;
             EXPECT_EQ(Fore(m_pCvView, V::ColKvs, larger), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(m_pCvView, V::ColName, larger), RV_COLOR_BLACK);
             EXPECT_TRUE(Tip(m_pCvView, V::ColKvs, larger).startsWith(QStringLiteral("Kvs is bigger than the desired value ( 10 > 4 ")));
         }},
        {"a wanted Dp: the best-Dp valve green, one below it but above the minimum orange with 23467",
         [&](CvFixtureList& l) {
             // Kvs 2 takes 25 kPa, Kvs 3 about 11 kPa: both above the proportional minimum.
             SetKvs(cv[0], 2.0);
             SetKvs(cv[1], 3.0);
             // The last target is worked out for a Kvs of 2 with the project fluid's density, so
             // cv[0] meets it: (1 / 2)² bar is 25 kPa. cv[1] gives (1 / 3)² bar, about 11 kPa,
             // which is under the target yet over the 10 kPa minimum.
             l.Targets(0, 50000.0, CalcDpFromQKv(1.0 / 3600.0, 2.0, rho));
             l.Add(cv[0]);
             l.Add(cv[1]);
         },
         [&]() {
             const int best = m_pCvView->GetValveRow(0), below = m_pCvView->GetValveRow(1);
             EXPECT_EQ(Fore(m_pCvView, V::ColName, best), RV_COLOR_BEST);
             EXPECT_EQ(Fore(m_pCvView, V::ColDp, best), RV_COLOR_BEST);
             EXPECT_EQ(Fore(m_pCvView, V::ColDp, below), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(m_pCvView, V::ColName, below), RV_COLOR_BLACK);
             EXPECT_TRUE(Tip(m_pCvView, V::ColDp, below)
                             .startsWith(QStringLiteral("Pressure drop on the control valve is lower than requested Dp")));
         }},
        {"a suggestion at a temperature it does not take: name and temperature red with 23449",
         [&](CvFixtureList& l) { l.Add(cv[1], CSelectedBase::eTemperature | CSelectedBase::eBest); },
         [&]() {
             const int row = m_pCvView->GetValveRow(0);
             EXPECT_EQ(Fore(m_pCvView, V::ColName, row), RV_COLOR_ERROR);
             EXPECT_EQ(Fore(m_pCvView, V::ColTemp, row), RV_COLOR_ERROR);
             EXPECT_EQ(Fore(m_pCvView, V::ColMaterial, row), RV_COLOR_BEST);
             EXPECT_TRUE(Tip(m_pCvView, V::ColTemp, row).startsWith(QStringLiteral("Temperature range of this device doesn't match")));
         }},
        {"a pipe outside the technical limits: linear Dp and velocity orange with 23450 and 23451",
         [&](CvFixtureList& l) {
             using F = CDS_TechnicalParameter;
             CDS_TechnicalParameter* tech = l.GetpTechParam();
             // The old values are captured when the undo step is created, so this loop must come
             // before the limits are overwritten below.
             for (F::Field f : {F::ePipeMinDp, F::ePipeMaxDp, F::ePipeMinVel, F::ePipeMaxVel})
                 m_Undo.push_back([tech, f, was = tech->GetValue(f)] { tech->SetValue(f, was); });
             // Limits above anything 1 m3/h gives.
             tech->SetValue(F::ePipeMinDp, 1e6);
             // Minimum and maximum move together, which keeps each range in order; the pipe then
             // fails at the lower end.
             tech->SetValue(F::ePipeMaxDp, 2e6);
             tech->SetValue(F::ePipeMinVel, 100.0);
             tech->SetValue(F::ePipeMaxVel, 200.0);
             l.Add(cv[1]);
         },
         [&]() {
             const int row = m_pCvView->GetValveRow(0);
             // An empty pipe name would leave the colours below without a pipe to judge. A failed
             // ASSERT leaves just this lambda, so the loop still resets the view.
             ASSERT_FALSE(Text(m_pCvView, V::ColPipeName, row).isEmpty());
             EXPECT_EQ(Fore(m_pCvView, V::ColPipeLinDp, row), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(m_pCvView, V::ColPipeV, row), RV_COLOR_WARNING);
             EXPECT_TRUE(Tip(m_pCvView, V::ColPipeLinDp, row)
                             .startsWith(QStringLiteral("Pipe linear pressure drop is outside the range of values defined in technical parameters ( [")));
             EXPECT_TRUE(Tip(m_pCvView, V::ColPipeV, row)
                             .startsWith(QStringLiteral("Pipe velocity is outside the range of values defined in technical parameters ( [")));
         }},
        {"a valve without push/pull information hides columns 15 and 16; equal pipes join",
         [&](CvFixtureList& l) {
             // The same valve is added twice to get two neighbouring rows with the same pipe,
             // which is what the joined cell needs.
             l.Add(cv[0]);
             l.Add(cv[0]);
             SetCtrlProps(cv[0], "");
         },
         [&]() {
             EXPECT_TRUE(ColHidden(m_pCvView, V::ColPictureGap));
             EXPECT_TRUE(ColHidden(m_pCvView, V::ColPushPull));
             EXPECT_FALSE(ColHidden(m_pCvView, V::ColCharPicture));
             for (int col : {V::ColFc, V::ColPresetting, V::ColDpFullOpen, V::ColDpHalfOpen, V::ColDplRange, V::ColDpMax})
                 EXPECT_TRUE(ColHidden(m_pCvView, col)) << col;
             int col = 0, row = 0, cols = 0, rows = 0;
             if (!Text(m_pCvView, V::ColPipeName, m_pCvView->GetValveRow(0)).isEmpty()) {
                 // The span is asked for through the second row, so the answer shows that this row
                 // belongs to the joined cell; two rows joined give a height of 2.
                 ASSERT_EQ(SSGetCellSpan(Grid(m_pCvView), V::ColPipeName, m_pCvView->GetValveRow(1), &col, &row, &cols, &rows), 1);
                 EXPECT_EQ(rows, 2);
             }
         }},
    };
    for (const CvMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list per case keeps targets and rows from leaking into the next one. The view is
        // given a plain pointer, and Reset comes while the list is still alive.
        auto list = NewList<CvFixtureList>();
        c.fill(*list);
        Show(m_pCvView, list.get());
        c.check();
        m_pCvView->Reset();
    }
}

// The same valve is shown under both control types, so a change of colour can come only from the
// minimum that applies: (1 / 4)² bar is 6.25 kPa, under 10 kPa but over 2 kPa.
TEST_F(CtrlViewTest, TheTechnicalMinimumDpFollowsTheControlType)
{
    // A valve of 4 m3/h takes about 6.2 kPa at 1 m3/h: below the proportional minimum (10 kPa),
    // above the on-off one (2 kPa).
    CDB_ControlValve* valve = nullptr;
    for (CDB_ControlValve* v : ControlValves())
        if (v->GetCtrlProp())
            valve = valve ? valve : v;
    ASSERT_NE(valve, nullptr);
    SetKvs(valve, 4.0);
    // One valve of the catalogue controls on-off only, so that the dialog offers on-off.
    SetCtrlCode("CP_PICV", 0);
    auto* onOff = dynamic_cast<CDB_ControlValve*>(DB().Get(QStringLiteral("CV_KV2_15_04")).MP);
    ASSERT_NE(onOff, nullptr);
    SetCtrlProps(onOff, "CP_PICV");
    // The index chosen is the current one, so the valve type stays as it was. The step stands
    // after the catalogue changes because the control types are picked from the dialog afterwards.
    Choose(m_pCv->GetpCombo2w3w(), m_pCv->GetpCombo2w3w()->currentIndex());
    const struct {
        int ctrlType;
        quint32 colour;
    } cases[] = {{CDlgIndSelCv::eCvProportional, RV_COLOR_WARNING}, {CDlgIndSelCv::eCvOnOff, RV_COLOR_BLACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ctrlType);
        // The control type has to be set before the list is shown, since the colour is read
        // straight after Show.
        ChooseCtrlType(c.ctrlType);
        auto list = NewList<CvFixtureList>();
        list->Add(valve);
        Show(m_pCvView, list.get());
        const int row = m_pCvView->GetValveRow(0);
        EXPECT_EQ(Fore(m_pCvView, V::ColDp, row), c.colour);
        if (c.colour == RV_COLOR_WARNING) {
            EXPECT_TRUE(Tip(m_pCvView, V::ColDp, row)
                            .startsWith(QStringLiteral("Dp is below the minimum value defined in technical parameters")));
        }
        m_pCvView->Reset();
    }
}

// Checks the drawing itself: the view is grabbed as an image, and the cells of the two picture
// columns in the first row are searched for the pictures' colour.
TEST_F(CtrlViewTest, TenValvesRenderTheirCharacteristicAndPushPullPictures)
{
    std::vector<CDB_ControlValve*> cv;
    for (CDB_ControlValve* v : ControlValves())
        if (CRViewSSelCtrl::PushPullOf(v) != CRViewSSelCtrl::kPushPullNone)
            cv.push_back(v);
    // This also protects the remainder below, which would divide by zero for an empty vector.
    ASSERT_FALSE(cv.empty());
    auto list = NewList<CvFixtureList>();
    // The valves repeat until there are ten rows: with three of them the order is 0, 1, 2, 0 and
    // so on. The first row is the best one.
    for (std::size_t i = 0; i < 10; ++i)
        list->Add(cv[i % cv.size()], i == 0 ? quint32(CSelectedBase::eBest) : 0u);
    m_Frame->ActivateRightView(CRViewSSelCv::kRightViewIndex, false);
    Show(m_pCvView, list.get());
    m_pCvView->resize(1400, 700);
    m_pCvView->show();
    // Pending layout and paint events are handled first, so that the grab and the cell rectangles
    // belong to the new size.
    QCoreApplication::processEvents();
    const QImage image = m_pCvView->grab().toImage();
    if (qEnvironmentVariableIsSet("TARVELLO_SAVE_IMAGES"))
        image.save(QStringLiteral("/tmp/rviewsselcv.png"));
    CSSheet* grid = Grid(m_pCvView);
    // The pictures draw their line and arrow in blue.
    const QRgb blue = qRgb(30, 80, 170);
    // The comparison is for the exact colour, so one fully painted pixel is enough, and a pixel
    // blended at an edge does not count.
    for (int col : {V::ColCharPicture, V::ColPushPull}) {
        const int row = m_pCvView->GetValveRow(0);
        const CSheetRect cell = grid->GetRangeClientRect(col, row, col, row);
        // The cell rectangle is relative to the grid's viewport, but the image shows the whole
        // view, so the corner is moved into the view's coordinates before searching.
        const QPoint at = grid->viewport()->mapTo(m_pCvView, QPoint(cell.left, cell.top));
        const QRect rect(at, QSize(cell.right - cell.left, cell.bottom - cell.top));
        EXPECT_TRUE(HasColourIn(image, rect, blue)) << col;
    }
}

TEST_F(CtrlViewTest, TheValveCoefficientColumnIsTitledByTheUsersUnit)
{
    // The second case uses unit index 1, which exists only when there are at least two units.
    ASSERT_GT(CreateUnitDB().GetUnitCount(PHYS_VALVCOEFF), 1);
    auto list = NewList<CvFixtureList>();
    list->Add(ControlValves().front());
    const std::pair<int, const char*> cases[] = {{0, "Kvs"}, {1, "Cv"}};
    for (const auto& [unit, title] : cases) {
        SCOPED_TRACE(title);
        // The unit is changed before Show, because the title is expected from the sheet built by
        // that call. The same list serves both cases, so the title differs by the unit alone.
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, unit);
        Show(m_pCvView, list.get());
        EXPECT_EQ(Text(m_pCvView, V::ColKvs, 3), QString::fromLatin1(title));
        m_pCvView->Reset();
    }
}
