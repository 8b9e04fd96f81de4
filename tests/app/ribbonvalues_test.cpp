// The ribbon's values of the project on the real frame: the pipe-series and pipe-size combos,
// the technical-parameter and fluid edits, the fluid temperature check, the application type
// with its temperature limits, the product category and the measurement period.

#include "app_support.h"

#include "app/selectiontab.h"
#include "catalogue/pipe.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {


// A selection tab that answers each category with a view of its own and notes the types told.
class FakeSelectionTab : public ISelectionTab {
public:
    // Registers itself for as long as it lives, so a test brings the selection tab in by declaring
    // one on the stack and takes it away again at the end of the scope.
    FakeSelectionTab() { SetSelectionTab(this); }
    ~FakeSelectionTab() override { SetSelectionTab(nullptr); }
    int ShowProductCategory(int category) override
    {
        shown.append(category);
        // One fixed view index for whatever category comes in. Category 0 has view 10 in the table
        // of the gallery test, so a 21 seen there can only have come from this tab.
        return 21;
    }
    void SetApplicationType(int type) override { types.append(type); }
    QList<int> shown;
    QList<int> types;
};

// Notes the water-change messages that reach a widget.
class WaterChangeSpy : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_WATERCHANGE)
            masks.append(int(m->WParam()));
        // Returning false lets the event go on to its receiver, so the frame still handles the
        // message that was noted here.
        return false;
    }
    QList<int> masks;
};

} // namespace

// Each case starts from the same three series, makes one change, refills the combos and compares
// keys, names and the selected row of Home's combo and of the individual selection's. Where the
// default cannot be offered, the choice falls to row 0.
TEST_F(RibbonFrameTest, TheDefaultPipeSeriesComboListsShownSeriesByNameWithTheDefaultSelected)
{
    // The names compare code unit by code unit: capitals before small letters.
    const struct {
        const char* name;
        // The change made after the reset and before the refill. Those that need the fixture
        // capture this.
        std::function<void()> change;
        QStringList keys;
        int selected;
    } cases[] = {
        {"as made", [] {}, {"RV_COPPER", "RV_STEEL", "RV_PLASTIC"}, 1},
        {"default hidden", [this] { Pipes().Get("RV_STEEL").MP->SetHidden(true); }, {"RV_COPPER", "RV_PLASTIC"}, 0},
        {"default deleted", [this] { Pipes().Get("RV_STEEL").MP->SetDeleted(true); }, {"RV_COPPER", "RV_PLASTIC"}, 0},
        {"default not available", [this] { Pipes().Get("RV_STEEL").MP->SetAvailable(false); },
         {"RV_COPPER", "RV_PLASTIC"}, 0},
        {"default without pipe",
         [this] {
             // A series without pipes is not listed even when it is the default: the keys stay at
             // three and row 0 is selected. The series remains in the database for the next case,
             // which still expects three keys.
             AddPipeSeries(Pipes(), "RV_EMPTY", {})->SetName("Alu");
             Tech().SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, "RV_EMPTY");
         },
         {"RV_COPPER", "RV_STEEL", "RV_PLASTIC"}, 0},
        {"no default", [this] { Tech().SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, ""); },
         {"RV_COPPER", "RV_STEEL", "RV_PLASTIC"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so flags set by an earlier case are undone here. Without
        // this, RV_STEEL would stay hidden from the second case onwards and the later cases would
        // no longer test their own change.
        for (const char* ID : {"RV_STEEL", "RV_COPPER", "RV_PLASTIC"}) {
            CData* series = Pipes().Get(ID).MP;
            series->SetHidden(false);
            series->SetDeleted(false);
            series->SetAvailable(true);
        }
        Tech().SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, "RV_STEEL");
        c.change();
        m_Frame->UpdateRibbonPipeSeries();
        const CMFCRibbonComboBoxEx* home = Combo(9061);
        EXPECT_EQ(Keys(home), c.keys);
        EXPECT_EQ(home->GetCurSel(), c.selected);
        QStringList names;
        // The expected names are read from the tables in the order of the expected keys, so one
        // list of keys per case fixes the order of both the keys and the texts.
        for (const QString& key : c.keys)
            names.append(static_cast<CTable*>(Pipes().Get(key).MP)->GetName());
        EXPECT_EQ(Items(home), names);
        // The individual selection's series follow, with the same choice.
        const CMFCRibbonComboBoxEx* indSel = Combo(9032);
        EXPECT_EQ(Items(indSel), names);
        EXPECT_EQ(Keys(indSel), c.keys);
        EXPECT_EQ(indSel->GetCurSel(), c.selected);
        // The selected row must also lead back to the table itself: key 1 of the first case is
        // RV_STEEL, key 0 of the second is RV_COPPER.
        EXPECT_EQ(m_Frame->GetIndSelPipeSeries(), Pipes().Get(c.keys[c.selected]).MP);
    }
}

TEST_F(RibbonFrameTest, PipeSizesFollowAllSizesByInnerDiameterAndMapBackToPipes)
{
    // A pipe as wide as DN 15 but later in the series comes before it; one not selectable is
    // left out.
    CTable* steel = static_cast<CTable*>(Pipes().Get("RV_STEEL").MP);
    // Both pipes are appended to the steel series after its existing ones, so the order expected
    // below has to come from the diameter and not from the place in the table.
    for (const auto& [ID, name, di] : {std::tuple{"RV_ST_15B", "DN 15 B", 0.0161}, std::tuple{"RV_ST_10", "DN 10", 0.01}}) {
        auto* pipe = static_cast<CDB_Pipe*>(MakeObject(Pipes(), steel, "CDB_Pipe", ID));
        pipe->SetName(name);
        pipe->SetDi(di);
    }
    // With its 0.01, DN 10 would be the first size after the \"all sizes\" row. Left out, it gives
    // the rows 0 all, 1 DN 15 B, 2 DN 15 and 3 DN 20.
    Pipes().Get("RV_ST_10").MP->SetAvailable(false);
    // The combos are filled from the database only on request, so the refill has to follow the new
    // pipes and the changed flag.
    m_Frame->UpdateRibbonPipeSeries();

    const CMFCRibbonComboBoxEx* sizes = Combo(9033);
    EXPECT_EQ(Items(sizes), (QStringList{Text(21462), "DN 15 B", "DN 15", "DN 20"}));
    // The row for all sizes carries an empty key, which is why it maps back to a null pipe below.
    EXPECT_EQ(Keys(sizes), (QStringList{"", "RV_ST_15B", "RV_ST_15", "RV_ST_20"}));
    EXPECT_EQ(sizes->GetCurSel(), 0);
    // "** All Sizes **" is no pipe; the selection engine reads the ribbon through its interface.
    ASSERT_EQ(GetIndSelPipes(), m_Frame.get());
    EXPECT_EQ(GetIndSelPipes()->GetIndSelPipeSize(), nullptr);
    EXPECT_EQ(GetIndSelPipes()->GetIndSelPipeSeries(), steel);

    auto* dn20 = static_cast<CDB_Pipe*>(Pipes().Get("RV_ST_20").MP);
    // The return value is the row now selected: DN 20 stands at 3, behind the row for all sizes
    // and the two pipes of equal diameter.
    EXPECT_EQ(m_Frame->SelectIndSelPipeSize(dn20), 3);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), dn20);
    // A pipe the combo does not list leaves the size as it was.
    EXPECT_EQ(m_Frame->SelectIndSelPipeSize(static_cast<CDB_Pipe*>(Pipes().Get("RV_CU_15").MP)), -1);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), dn20);
    // Null is a valid choice and selects row 0, unlike a pipe that is not listed, which gives -1
    // and keeps the selection.
    EXPECT_EQ(m_Frame->SelectIndSelPipeSize(nullptr), 0);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), nullptr);

    // Another series brings its sizes; none, or one not listed, the first series.
    m_Frame->SelectIndSelPipeSeries(static_cast<CTable*>(Pipes().Get("RV_PLASTIC").MP));
    EXPECT_EQ(Items(sizes), (QStringList{Text(21462), "16x2"}));
    for (CTable* series : {static_cast<CTable*>(nullptr), GetPipeTable(&Pipes(), false)}) {
        m_Frame->SelectIndSelPipeSeries(series);
        // RV_COPPER is the first key of the series combo, so the fallback goes by the order in the
        // combo. The sizes are refilled along with it.
        EXPECT_EQ(m_Frame->GetIndSelPipeSeries(), Pipes().Get("RV_COPPER").MP);
        EXPECT_EQ(Keys(sizes), (QStringList{"", "RV_CU_15"}));
    }

    // A series key that names no table selects nothing.
    CMFCRibbonComboBoxEx* series = Combo(9032);
    // The key does exist in the database, but it belongs to a pipe. Finding an object is therefore
    // not enough; it must be a table to count as a series.
    series->AddKeyedItem("not a series", "RV_ST_20");
    series->SelectItem(series->GetCount() - 1);
    m_Frame->FillIndSelPipeSizes();
    // Not even the row for all sizes remains when there is no series, so an empty combo has to be
    // expected by code that reads the size.
    EXPECT_EQ(sizes->GetCount(), 0);
    EXPECT_EQ(m_Frame->GetIndSelPipeSeries(), nullptr);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), nullptr);
}

// Values are written to the parameters and fluids, the three refreshes carry them to the ribbon,
// and then each edit is checked for its value and for the number format it was set up with.
TEST_F(RibbonFrameTest, TechnicalParameterAndFluidEditsShowTheProjectsValues)
{
    using T = CDS_TechnicalParameter;
    CDS_TechnicalParameter& tech = Tech();
    // This value becomes the upper limit of the four size shift edits, which is the maximum of 3
    // in the first two rows below.
    tech.SetValue(T::eMaxSizeShift, 3);
    tech.SetValue(T::eSizeShiftAbove, 1);
    tech.SetValue(T::eSizeShift, -2);
    tech.SetValue(T::ePipeTargDp, 150);
    tech.SetValue(T::ePipeMaxDp, 300);
    tech.SetValue(T::ePipeTargVel, 0.8);
    tech.SetValue(T::ePipeMaxVel, 1.5);
    // The type decides which temperature difference is shown. Type 2 makes edit 9069 take the
    // cooling difference of 5, while application type 1 makes 9070 take the heating difference of
    // 15.
    tech.SetValue(T::eProjectType, 2);
    tech.SetValue(T::eDefaultPrjCoolingDT, 5);
    tech.SetValue(T::eApplicationType, 1);
    tech.SetValue(T::eDefaultISHeatingDT, 15);
    tech.SetValue(T::eMaxNumberOfVesselsInParallel, 4);
    tech.SetValue(T::eMaxNumberOfSkeloInParallel, 3);
    // Two different temperatures keep the fluids apart: the project's 12 must turn up in 9019 and
    // the 55 of PARAM_WC in 9035.
    Fluid("PROJ_WC").SetTemp(12);
    Fluid("PARAM_WC").SetTemp(55);
    m_Frame->UpdateRibbonHomeTechParams();
    m_Frame->UpdateRibbonProjectFluid();
    m_Frame->UpdateRibbonTechParams();

    const struct {
        // One value is shown by two edits, one on Home and one in a context category, and both
        // must have the same set-up.
        int home, context, quantity;
        bool unit;
        double value;
        double maximum;
    } rows[] = {
        {9005, 9919, PHYS_NODIM, false, 1, 3},          {9006, 9920, PHYS_NODIM, false, 2, 3},
        {9007, 9921, PHYS_LINDP, true, 150, DBL_MAX},   {9008, 9922, PHYS_LINDP, true, 300, DBL_MAX},
        {9009, 9923, PHYS_VELOCITY, true, 0.8, DBL_MAX}, {9010, 9924, PHYS_VELOCITY, true, 1.5, DBL_MAX},
    };
    for (const auto& r : rows)
        for (int id : {r.home, r.context}) {
            SCOPED_TRACE(id);
            CMFCRibbonEditEx* e = Edit(id);
            // The edit is dereferenced in the next lines, so a missing one has to end the test
            // here.
            ASSERT_TRUE(e);
            EXPECT_EQ(e->GetQuantity(), r.quantity);
            EXPECT_EQ(e->Num().m_bShowUnitInText, r.unit);
            EXPECT_EQ(e->Num().m_iSignRule, CNumString::SIGN_POSITIVE);
            // DBL_MAX stands for no upper limit. The limits are set and not calculated, so they
            // are compared exactly, while the values allow for rounding.
            EXPECT_EQ(e->Num().m_dMax, r.maximum);
            EXPECT_DOUBLE_EQ(e->GetValue(), r.value);
        }
    // The size below is stored negative and shown as a count.
    EXPECT_EQ(Edit(9006)->GetEditText(), "2");
    EXPECT_EQ(Edit(9920)->GetEditText(), "2");

    const struct {
        int id, quantity, sign;
        double minimum, value;
        bool check;
    } fluids[] = {
        {9019, PHYS_TEMP, CNumString::SIGN_ANY, -273.15, 12, true},
        {9035, PHYS_TEMP, CNumString::SIGN_ANY, -273.15, 55, true},
        {9069, PHYS_DIFFTEMP, CNumString::SIGN_POSITIVE, 0, 5, false},  // the project is cooling
        {9070, PHYS_DIFFTEMP, CNumString::SIGN_POSITIVE, 0, 15, false}, // the selection heating
    };
    for (const auto& f : fluids) {
        SCOPED_TRACE(f.id);
        CMFCRibbonEditEx* e = Edit(f.id);
        EXPECT_EQ(e->GetQuantity(), f.quantity);
        EXPECT_TRUE(e->Num().m_bShowUnitInText);
        EXPECT_EQ(e->Num().m_iSignRule, f.sign);
        EXPECT_EQ(e->Num().m_dMin, f.minimum);
        EXPECT_EQ(e->IsTemperatureCheck(), f.check);
        EXPECT_DOUBLE_EQ(e->GetValue(), f.value);
    }
    for (const auto& [id, value] : {std::pair{9926, 4.0}, std::pair{9927, 3.0}}) {
        CMFCRibbonEditEx* e = Edit(id);
        EXPECT_EQ(e->GetQuantity(), PHYS_NODIM);
        EXPECT_FALSE(e->Num().m_bShowUnitInText);
        EXPECT_EQ(e->Num().m_dMin, 0);
        // This limit is fixed at 10 and does not follow a parameter, unlike that of the size
        // shifts.
        EXPECT_EQ(e->Num().m_dMax, 10);
        EXPECT_DOUBLE_EQ(e->GetValue(), value);
    }
    QString name, detail, temperature;
    Fluid("PARAM_WC").GetpWC()->BuildShortDescription(name, detail, temperature);
    EXPECT_EQ(m_Frame->GetRibbonDefaultFluidLabel()->GetText(), name);
}

TEST_F(RibbonFrameTest, TheFluidTemperatureCheckRefusesBelowAbsoluteZeroFreezingAndAboveTheTable)
{
    CDS_WaterCharacteristic& water = Fluid("PROJ_WC");
    ASSERT_TRUE(water.GetAdditChar());
    // Kept to show that the check only judges a temperature: neither accepting nor refusing one
    // may alter the fluid.
    const double before = water.GetpWC()->GetTemp();
    // The highest temperature of the fluid's table is read from the fluid, so the cases hold for
    // whatever table is loaded.
    const double top = water.GetAdditChar()->GetMaxTemp(0);
    const struct {
        double t;
        bool messages;
        bool accepted;
        QList<int> boxes;
    } cases[] = {
        {-273.16, true, false, {}},
        {-273.15, true, false, {21472}},
        {water.GetpWC()->GetTfreez(), true, false, {21472}},
        {water.GetpWC()->GetTfreez(), false, false, {}},
        {0.5, true, true, {}},
        {top, true, true, {}},
        {top + 1, true, false, {21470}},
        {top + 1, false, false, {}},
    };
    // Below absolute zero the refusal comes without a box, even with messages on: -273.16 asks
    // nothing, -273.15 already gets 21472. The freezing point itself is refused, whereas the top
    // of the table is still accepted and only top + 1 gives 21470. With messages off the verdict
    // stays the same and no box appears.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        m_Boxes.clear();
        EXPECT_EQ(m_Frame->CheckFluidTemperature(&water, Edit(9019), c.t, c.messages), c.accepted);
        EXPECT_EQ(AskedIds(), c.boxes);
        EXPECT_EQ(water.GetpWC()->GetTemp(), before);
    }
    // A check inside the message box of another (a nested message loop) runs through.
    m_Boxes.clear();
    bool nested = true;
    m_App->SetMessageBoxAnswerer([&](int id, int, const QString&) {
        m_Boxes.push_back({id, 0, QString()});
        // Only the first box starts another check, so the answerer cannot call itself without end
        // should the inner check ask as well.
        if (m_Boxes.size() == 1)
            nested = m_Frame->CheckFluidTemperature(&water, nullptr, 20, true);
        return int(IDOK);
    });
    EXPECT_FALSE(m_Frame->CheckFluidTemperature(&water, Edit(9019), -10, true));
    EXPECT_TRUE(nested);
    // Exactly one box shows that the answerer ran and that the inner check asked nothing. The
    // variable nested begins as true and could not prove that by itself.
    EXPECT_EQ(AskedIds(), QList<int>{21472});
}

// Each case sets the default temperature and difference for cooling and heating, chooses a type
// and checks the row taken, the stored type, the fluid's temperature, the edit and who was
// notified.
TEST_F(RibbonFrameTest, TheApplicationTypeTakesItsDefaultTemperatureWithinTheFluidsLimits)
{
    using T = CDS_TechnicalParameter;
    CDS_WaterCharacteristic& fluid = Fluid("PARAM_WC");
    ASSERT_TRUE(fluid.GetAdditChar());
    const double top = fluid.GetAdditChar()->GetMaxTemp(0);
    // The expected numbers rest on a freezing point of 0. Cooling: min(6, top - difference), but
    // at least 0, so a difference of top - 5 gives 5 and one of top + 5 gives -5, raised to 0.
    // Heating: at most top and at least freezing plus the difference, so -10 with a difference of
    // 20 gives 0 + 20 = 20.
    ASSERT_EQ(fluid.GetpWC()->GetTfreez(), 0);
    const struct {
        const char* name;
        int type;
        double coolingT, coolingDT, heatingT, heatingDT;
        int selected; // the data of the chosen item
        double expected;
    } cases[] = {
        {"cooling default", 2, 6, 6, 70, 20, 2, 6},
        {"cooling: limit minus difference", 2, 6, top - 5, 70, 20, 2, 5},
        {"cooling: never below freezing", 2, 6, top + 5, 70, 20, 2, 0},
        {"heating default", 1, 6, 6, 70, 20, 1, 70},
        {"heating: at most the limit", 1, 6, 6, top + 10, 20, 1, top},
        {"heating: the difference above freezing", 1, 6, 6, -10, 20, 1, 20},
        {"solar like heating", 4, 6, 6, top + 10, 20, 4, top},
        {"an unknown type takes the first", 3, 6, 6, 70, 20, 1, 70},
    };
    WaterChangeSpy spy;
    m_Frame->installEventFilter(&spy);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tab for each case starts with an empty list of types, whereas the spy outlives the
        // loop and has to be cleared by hand.
        FakeSelectionTab tab;
        spy.masks.clear();
        // Starting at type 1 makes the cases independent of each other and decides whether the
        // choice is a change of type.
        Tech().SetValue(T::eApplicationType, 1);
        Tech().SetValue(T::eDefaultISCoolingTps, c.coolingT);
        Tech().SetValue(T::eDefaultISCoolingDT, c.coolingDT);
        Tech().SetValue(T::eDefaultISHeatingTps, c.heatingT);
        Tech().SetValue(T::eDefaultISHeatingDT, c.heatingDT);
        // None of the fixed expected numbers is 80, so a temperature that was left untouched would
        // show.
        fluid.SetTemp(80);
        // Cleared after the set-up, so that the unsaved mark found below comes from
        // SetApplicationType and not from the values written above.
        m_Project.ClearUnsaved();
        m_Frame->SetApplicationType(c.type);
        const CMFCRibbonComboBoxEx* combo = Combo(9120);
        // Compared by item data because the row is not the type: the combo has three rows, but the
        // types are 1, 2 and 4.
        EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), c.selected);
        EXPECT_EQ(Tech().GetInt(T::eApplicationType), c.selected);
        EXPECT_DOUBLE_EQ(fluid.GetpWC()->GetTemp(), c.expected);
        EXPECT_DOUBLE_EQ(Edit(9035)->GetValue(), c.expected);
        EXPECT_TRUE(m_Project.IsUnsaved());
        // One call sends the frame a single water change message, even though both the type and
        // the temperature may change.
        EXPECT_EQ(spy.masks, QList<int>{2});
        // The tab is told only of a type that differs from the stored one. Type 3 falls back to 1,
        // which was already set, so it hears nothing there either.
        EXPECT_EQ(tab.types, c.selected == 1 ? QList<int>{} : QList<int>{c.selected});
    }
    m_Frame->removeEventFilter(&spy);
    EXPECT_EQ(Items(Combo(9120)), (QStringList{Text(10242), Text(10243), Text(10245)}));
}

TEST_F(RibbonFrameTest, AProductCategoryShowsItsResultViewWhenTheGalleryOffersIt)
{
    // The views must exist before a category can make one of them active.
    m_Frame->CreateRightViews();
    CMFCRibbonGalleryEx* gallery = m_Frame->GetRibbonProductGallery();
    ASSERT_EQ(gallery->GetCount(), 2); // no switch on: the two categories always offered
    // Until the selection tab exists each category shows its result view itself.
    m_Frame->SelectProductCategory(3);
    // The gallery counts its own items: category 3 is item 1 and category 0 is item 0. Item and
    // category numbers must not be mixed.
    EXPECT_EQ(gallery->GetSelectedItem(), 1);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 15);
    // A category the gallery does not offer changes nothing.
    m_Frame->SelectProductCategory(4);
    EXPECT_EQ(gallery->GetSelectedItem(), 1);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 15);
    FakeSelectionTab tab;
    m_Frame->SelectProductCategory(0);
    EXPECT_EQ(gallery->GetSelectedItem(), 0);
    EXPECT_EQ(tab.shown, QList<int>{0});
    // With a tab present its answer decides the view: 21 from the fake, not the 10 that category 0
    // has in the table below.
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 21);

    const int views[] = {10, 11, 12, 15, 13, 13, 14, 16, 18, 19, 21, 22};
    // The loop runs one past each end, so -1 and 12 check that a number outside the table gives
    // -1. Categories 4 and 5 share view 13.
    for (int category = -1; category <= 12; ++category)
        EXPECT_EQ(ResultViewOfProductCategory(category), category >= 0 && category < 12 ? views[category] : -1) << category;
}

// The finders registered for the network and the quick measurements supply first and last dates,
// and the frame joins them into one range. In the case where both widen it, the start is
// min(45000.25, 44990) = 44990 and the end max(45010.5, 45005) = 45010.5.
TEST_F(RibbonFrameTest, TheMeasurementPeriodIsTheRangeOfTheProjectsMeasurementDates)
{
    // The network holds a module, so its dates are asked for.
    MakeObject(m_Project, m_Project.GetTable("PIPING_TAB"), "CTable", "RV_MODULE");
    const SMeasurementDate none{0, false};
    const struct {
        const char* name;
        bool registered;
        SMeasurementDate network[2], quick[2];
        bool available;
        // Without any date the range stays inverted, with the earliest at 2958101 and the latest
        // at 0. Callers should ask whether dates are available before they use it.
        double earliest, latest;
    } cases[] = {
        {"no finder", false, {none, none}, {none, none}, false, 2958101, 0},
        {"no dates", true, {none, none}, {none, none}, false, 2958101, 0},
        {"network only", true, {{45000.25, true}, {45010.5, true}}, {none, none}, true, 45000.25, 45010.5},
        {"both widen", true, {{45000.25, true}, {45010.5, true}}, {{44990, true}, {45005, true}}, true, 44990, 45010.5},
        {"latest within half a second of zero", true, {{-1, true}, {0.4 / 86400, true}}, {none, none}, false, -1, 0.4 / 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto finder = [](const SMeasurementDate (&dates)[2], const char* table) {
            // The closure refers to the array in the table of cases, which outlives the
            // registration. It also checks that it is asked about the table it was registered for.
            return [&dates, table](CTable* t, SMeasurementDate& first, SMeasurementDate& last) {
                EXPECT_EQ(t->GetID(), QLatin1String(table));
                if (!dates[0].bValid)
                    return false;
                first = dates[0];
                last = dates[1];
                return true;
            };
        };
        // The first case skips this and so runs with no finder at all, which must give the same
        // result as finders that find nothing.
        if (c.registered)
            RegisterMeasurementDateRanges(finder(c.network, "PIPING_TAB"), finder(c.quick, "QUICKMEAS_TAB"));
        // The quick measurements are asked only when the table holds one.
        if (c.quick[0].bValid)
            MakeObject(m_Project, m_Project.GetTable("QUICKMEAS_TAB"), "CTable", "RV_QUICK");
        // Text is put in first, so the empty edits at the end show that the initialisation cleared
        // them.
        for (int id : {9056, 9057})
            m_Frame->GetRibbonPeriodEdit(id)->SetEditText("01.01.2020");
        EXPECT_EQ(m_Frame->InitMeasurementDateRange(), c.available);
        // Removed before the results are read, so the getters have to answer from what the frame
        // stored. It also keeps the finders from reaching the next case.
        RegisterMeasurementDateRanges({}, {});
        EXPECT_EQ(m_Frame->IsMeasurementDatesAvailable(), c.available);
        EXPECT_DOUBLE_EQ(m_Frame->GetMeasurementEarliest().dDays, c.earliest);
        EXPECT_DOUBLE_EQ(m_Frame->GetMeasurementLatest().dDays, c.latest);
        // The chosen period begins as the whole range, before the user narrows it.
        EXPECT_DOUBLE_EQ(m_Frame->GetMeasurementPeriodStart().dDays, c.earliest);
        EXPECT_DOUBLE_EQ(m_Frame->GetMeasurementPeriodEnd().dDays, c.latest);
        for (int id : {9056, 9057})
            EXPECT_TRUE(m_Frame->GetRibbonPeriodEdit(id)->GetEditText().isEmpty());
    }
}

TEST_F(RibbonFrameTest, FreezeStateIsTheCheckBox)
{
    // A new project without network is not frozen; the check box shows the freeze flag.
    SendWindowMessage(m_Frame.get(), WM_USER_NEWDOCUMENT);
    m_Frame->UpdateCommandStates();
    EXPECT_FALSE(m_Frame->IsFreezeCalculationChecked());
    // Only the box is changed here and no command is sent, so the answer that follows must come
    // from the box itself.
    m_Frame->GetRibbonCheckBox(9020)->SetChecked(true);
    EXPECT_TRUE(m_Frame->IsFreezeCalculationChecked());
}

// A category not opened yet waits for its elements; the first click on its tab shows what the
// project holds now, with the commands' states, and its elements work at once.
TEST_F(RibbonFrameTest, ACategoryOpenedFirstByItsTabShowsTheProjectsCurrentValuesAndWorks)
{
    // The tab is clicked with a real mouse event later on, which needs a visible frame with its
    // layout done.
    m_Frame->resize(1600, 900);
    m_Frame->show();
    QApplication::processEvents();
    CMFCRibbonBarEx* bar = m_Frame->GetRibbonBar();
    CRibbonCategory* project = m_Frame->GetRibbonCategory(CMainFrame::CategoryProject);
    ASSERT_FALSE(project->IsMade());

    // Values changed through the project and the frame while the category waits.
    auto* ref = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_NE(ref, nullptr);
    ref->SetString(0, QStringLiteral("Waiting project"));
    // Setting the string does not go through the frame, so the change is announced to it. Neither
    // this nor the notices below may build the waiting category, as the second check of IsMade
    // confirms.
    m_Frame->OnProjectRefChange();
    // Both differences get the same value, so the 7.5 expected in edit 9069 does not depend on the
    // project being a heating or a cooling one.
    for (auto field : {CDS_TechnicalParameter::eDefaultPrjHeatingDT, CDS_TechnicalParameter::eDefaultPrjCoolingDT})
        Tech().SetValue(field, 7.5);
    m_Frame->OnTechParamChange();
    m_Frame->UpdateCommandStates();
    ASSERT_FALSE(project->IsMade());

    QWidget* row = bar->GetTabRow();
    // The tab's rectangle is in the bar's coordinates, but the click goes to the tab row, hence
    // the conversion.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->mapFrom(bar, bar->GetTabRect(project).center()));
    QApplication::processEvents();
    ASSERT_EQ(bar->GetActiveCategory(), project);
    EXPECT_TRUE(project->IsMade());

    // This getter returns null for an element that has not been made, so it shows that the click
    // built the edit and not the question.
    CMFCRibbonEditEx* name = m_Frame->GetMadeRibbonValueEdit(9017);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetEditText(), QStringLiteral("Waiting project"));
    CMFCRibbonEditEx* dt = m_Frame->GetMadeRibbonValueEdit(9069);
    ASSERT_NE(dt, nullptr);
    EXPECT_DOUBLE_EQ(dt->GetValue(), 7.5);
    EXPECT_FALSE(m_Frame->GetRibbonProjectFluidLabel()->GetText().isEmpty());
    // States set before the elements existed reach them: as the commands' states are set anew.
    EXPECT_FALSE(bar->FindByID(9056)->IsEnabled());
    QList<bool> made;
    const QList<int> ids = {9017, 9059, 9064, 9020, 9071, 9065, 9072, 9066, 9067, 320, 9019, 9069, 9055};
    // The states are noted as the opening left them. An ID without an element is entered as false
    // to keep both lists in step and is passed over in the comparison.
    for (int id : ids)
        made.append(bar->FindByID(id) ? bar->FindByID(id)->IsEnabled() : false);
    // A further update must change nothing. A difference would mean that the elements came up with
    // stale states and were only corrected by the next update.
    m_Frame->UpdateCommandStates();
    for (int i = 0; i < ids.size(); ++i)
        if (CRibbonBaseElement* e = bar->FindByID(ids[i])) {
            EXPECT_EQ(e->IsEnabled(), made[i]) << ids[i];
        }
}

// Whoever asks for a kept element of a waiting category gets it made, with the project's value.
TEST_F(RibbonFrameTest, AskingForAnElementOfAWaitingCategoryMakesItWithTheProjectsValue)
{
    CRibbonCategory* general = m_Frame->GetRibbonCategory(CMainFrame::CategoryTechParamGeneral);
    ASSERT_FALSE(general->IsMade());
    Tech().SetValue(CDS_TechnicalParameter::ePipeMaxVel, 1.75);
    m_Frame->OnTechParamChange();
    // Looking for a made element leaves the category waiting, so this line has to come before the
    // getter that builds it.
    EXPECT_EQ(m_Frame->GetMadeRibbonValueEdit(9924), nullptr);
    CMFCRibbonEditEx* edit = m_Frame->GetRibbonValueEdit(9924);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(general->IsMade());
    EXPECT_DOUBLE_EQ(edit->GetValue(), 1.75);
    // The series combo of the category follows Home's.
    const CMFCRibbonComboBoxEx* home = m_Frame->GetRibbonKeyedCombo(9061);
    const CMFCRibbonComboBoxEx* series = m_Frame->GetRibbonKeyedCombo(9032);
    ASSERT_NE(series, nullptr);
    // The combo was filled when its category was made, so it must have caught up with the keys and
    // the row that Home's already showed.
    EXPECT_EQ(Keys(series), Keys(home));
    EXPECT_EQ(series->GetCurSel(), home->GetCurSel());
}
