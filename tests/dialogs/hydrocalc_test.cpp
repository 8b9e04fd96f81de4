/*
 * Tests the hydraulic calculator with its three tabs (flow, Kv and Dp; flow, power and DT;
 * balancing valve) and the dialog that converts between flow and a sensor's signal. HydroToolsTest
 * sets up the catalogue, the water and the units, opens the calculator and types into its pages;
 * FerranoTest adds the same for the sensor dialog. Results are read from the shown text and from
 * the data behind it, along with the message boxes recorded by m_Services. Catalogue, fluid and
 * units are in place before a dialog opens, and the dialogs are destroyed before these are given
 * back.
 */
#include "helpers/shippedsuite.h"
#include "dialogs_support.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/registercatalogue.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "dialogs/tools/dlgferrano.h"
#include "dialogs/tools/dlghydrocalc.h"
#include "dialogs/tools/dlghydrocalcvalve.h"
#include "dialogs/tools/dlgwaterchar.h"
#include "helpers/shippedcopy.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The unit of a quantity by its name; -1 when there is none.
int UnitIndex(int quantity, const QString& name)
{
    // Looked up by its exact name, so the tests do not depend on the order of the units in the
    // table.
    for (int i = 0; i < CreateUnitDB().GetUnitCount(quantity); ++i)
        if (CreateUnitDB().GetUnit(quantity, i).GetName() == name)
            return i;
    return -1;
}

// A shown number read back at four significant digits, as the figures are quoted.
QString Four(const QLineEdit* edit) { return QString::number(edit->text().toDouble(), 'g', 4); }

// The tools over the shipped catalogue (its balancing valves) and water at 20 degC (998.2 kg/m3,
// 4182 J/(kg K)); flows in m3/h, Dp in kPa, power in kW.
class HydroToolsTest : public ShippedSuite<DialogsTest> {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        ASSERT_TRUE(s_bCompiled);
        SetpKELDB(s_pDB.get());
        auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
        ASSERT_TRUE(wc);
        // The expected figures are worked out with a default CWaterChar. The pointer is kept so
        // that a test can change the fluid while a dialog is open.
        wc->SetWC(CWaterChar());
        m_pWC = wc;
        // The default units are process-wide, so the current ones are noted before they are
        // changed. The base class does the same for Dp.
        for (int q : {PHYS_FLOW, PHYS_POWER})
            m_Units.emplace_back(q, CreateUnitDB().GetDefaultUnitIndex(q));
        SetUnit(PHYS_FLOW, "m3/h");
        SetUnit(PHYS_POWER, "kW");
    }
    void TearDown() override
    {
        // The dialogs go first, while the project, the catalogue and the units they were opened
        // with are still set.
        m_pCalc.reset();
        m_pFerrano.reset();
        for (const auto& [q, i] : m_Units)
            CreateUnitDB().SetDefaultUnitIndex(q, i);
        // The catalogue of the base class goes back in before the base takes down what it set up.
        SetCatalogueDatabase(&m_Catalogue);
        DialogsTest::TearDown();
    }
    static void SetUnit(int quantity, const char* name)
    {
        const int index = UnitIndex(quantity, QString::fromUtf8(name));
        // Leaves only this function, so the -1 of an unknown name is not set as a unit; the
        // calling test goes on with the unit it had.
        ASSERT_GE(index, 0) << name;
        CreateUnitDB().SetDefaultUnitIndex(quantity, index);
    }
    CDlgHydroCalc& OpenCalc()
    {
        // Tests that open the calculator repeatedly reset m_pCalc first: the assignment alone
        // would build the new dialog while the old one still exists.
        m_pCalc = std::make_unique<CDlgHydroCalc>();
        m_pCalc->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pCalc.get()));
        m_pCalc->activateWindow();
        return *m_pCalc;
    }
    CDlgHydroCalcBase* Page(int index) const { return m_pCalc->GetPage(index); }
    void ShowTab(int index)
    {
        m_pCalc->GetTabs()->setCurrentIndex(index);
        // Lets the events queued by the tab change run before a test reads the page.
        QCoreApplication::processEvents();
    }
    // Types as the user does: the edit has the focus while its text changes.
    static void Type(QWidget* window, QLineEdit* edit, const QString& text)
    {
        window->activateWindow();
        edit->setFocus();
        // setText exchanges the whole content at once, so "10" is not seen as "1" first.
        edit->setText(text);
    }
    void TypeIn(int page, int editId, const char* text)
    {
        Type(m_pCalc.get(), Page(page)->GetEdit(editId), QString::fromLatin1(text));
    }
    // The radio names the value to be computed. On tab 0 it is flow, Kv, Dp for 0, 1, 2; on tab 1
    // flow, power, DT; on tab 2 radio 0 is the flow and 1 the setting. The other values are then
    // the inputs.
    void Choose(int page, int radio) { Page(page)->GetRadio(radio)->click(); }
    QLineEdit* Edit(int page, int editId) const { return Page(page)->GetEdit(editId); }

    CDS_WaterCharacteristic* m_pWC = nullptr;
    std::vector<std::pair<int, int>> m_Units;
    std::unique_ptr<CDlgHydroCalc> m_pCalc;
    std::unique_ptr<CDlgFerrano> m_pFerrano;
};

using B = CDlgHydroCalcBase;

TEST_F(HydroToolsTest, CalculatorGivesTheQuotedFigures)
{
    OpenCalc();
    // q-Kv-Dp opens computing the flow.
    EXPECT_TRUE(Page(0)->GetRadio(0)->isChecked());
    TypeIn(0, B::IDC_EDIT_KV, "2.5");
    TypeIn(0, B::IDC_EDIT_DP, "10");
    // 10 kPa is 0.1 bar and the density relative to 1000 kg/m3 is 0.9982, so the flow is 2.5 *
    // sqrt(0.1 / 0.9982) = 0.7913 m3/h.
    EXPECT_EQ(Four(Edit(0, B::IDC_EDIT_FLOW)), QStringLiteral("0.7913"));
    Choose(0, 1);
    TypeIn(0, B::IDC_EDIT_FLOW, "1");
    // The Dp of 10 kPa is still there from the step before: 1 / sqrt(0.1 / 0.9982) = 3.159.
    EXPECT_EQ(Four(Edit(0, B::IDC_EDIT_KV)), QStringLiteral("3.159"));
    Choose(0, 2);
    TypeIn(0, B::IDC_EDIT_KV, "4");
    // (1 / 4)^2 * 0.9982 bar = 0.06239 bar, shown as 6.239 kPa.
    EXPECT_EQ(Four(Edit(0, B::IDC_EDIT_DP)), QStringLiteral("6.239"));

    // The calculator is closed and opened again after the change, so that it is built with the new
    // unit.
    SetUnit(PHYS_FLOW, "l/h");
    m_pCalc.reset();
    OpenCalc();
    ShowTab(1);
    Choose(1, 0);
    TypeIn(1, B::IDC_EDIT_POWER, "10");
    TypeIn(1, B::IDC_EDIT_DT, "20");
    // 10000 W / (998.2 * 4182 * 20) = 0.00011978 m3/s, which is 431.2 l/h.
    EXPECT_EQ(Four(Edit(1, B::IDC_EDIT_FLOW)), QStringLiteral("431.2"));
}

TEST_F(HydroToolsTest, EdgesOfTheInputsGiveZeroOrNothing)
{
    // The pairs are typed in their order, so the last one brings the edge while the other input is
    // already there. A zero flow gives a Dp of "0" but leaves the Kv empty rather than "0".
    struct Case {
        int page, radio;
        std::vector<std::pair<int, const char*>> typed;
        int result;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, {{B::IDC_EDIT_DP, "10"}, {B::IDC_EDIT_KV, "0"}}, B::IDC_EDIT_FLOW, "0"},
        {0, 2, {{B::IDC_EDIT_KV, "4"}, {B::IDC_EDIT_FLOW, "0"}}, B::IDC_EDIT_DP, "0"},
        {0, 1, {{B::IDC_EDIT_DP, "10"}, {B::IDC_EDIT_FLOW, "0"}}, B::IDC_EDIT_KV, ""},
        {1, 0, {{B::IDC_EDIT_DT, "20"}, {B::IDC_EDIT_POWER, "0"}}, B::IDC_EDIT_FLOW, "0"},
        // An emptied input empties the result.
        {0, 0, {{B::IDC_EDIT_DP, "10"}, {B::IDC_EDIT_KV, "2.5"}, {B::IDC_EDIT_KV, ""}}, B::IDC_EDIT_FLOW, ""},
        {1, 1, {{B::IDC_EDIT_FLOW, "1"}, {B::IDC_EDIT_DT, "20"}, {B::IDC_EDIT_DT, ""}}, B::IDC_EDIT_POWER, ""},
    };
    for (const Case& c : cases) {
        OpenCalc();
        ShowTab(c.page);
        Choose(c.page, c.radio);
        for (const auto& [edit, text] : c.typed)
            TypeIn(c.page, edit, text);
        EXPECT_EQ(Edit(c.page, c.result)->text(), QString::fromLatin1(c.shown)) << int(&c - cases);
        // The edit of the computed value cannot be typed in.
        EXPECT_FALSE(Edit(c.page, c.result)->isEnabled());
        m_pCalc.reset();
    }
    // Zero and empty inputs are accepted without any message box, unlike unreadable or negative
    // ones.
    EXPECT_TRUE(m_Services.Asked.empty());
}

TEST_F(HydroToolsTest, SwitchingTabsChoosesTheComputedValueFromWhatTheOtherTabDid)
{
    // The flow is the value both tabs have in common. Once it is known, the new tab takes it as an
    // input and computes something else: Kv or power as a rule, but Dp after DT was computed and
    // DT after Dp. Only when no flow is known does the new tab compute it, as in the last row,
    // where Kv 4 without a Dp gives none.
    struct Case {
        int from, radio;
        std::vector<std::pair<int, const char*>> typed;
        int to;
        int chosen;  // radio index on the new tab
        int cleared; // edit emptied on the new tab; 0: none
    };
    const Case cases[] = {
        // From q-P-DT to q-Kv-Dp: power computed, DT computed, flow computed (and known).
        {1, 1, {{B::IDC_EDIT_FLOW, "1"}, {B::IDC_EDIT_DT, "20"}}, 0, 1, B::IDC_EDIT_KV},
        {1, 2, {{B::IDC_EDIT_FLOW, "1"}, {B::IDC_EDIT_POWER, "10"}}, 0, 2, B::IDC_EDIT_DP},
        {1, 0, {{B::IDC_EDIT_POWER, "10"}, {B::IDC_EDIT_DT, "20"}}, 0, 1, B::IDC_EDIT_KV},
        {1, 0, {}, 0, 0, 0},
        // From q-Kv-Dp to q-P-DT: Kv computed, Dp computed, flow computed and known, and not.
        {0, 1, {{B::IDC_EDIT_FLOW, "1"}, {B::IDC_EDIT_DP, "10"}}, 1, 1, B::IDC_EDIT_POWER},
        {0, 2, {{B::IDC_EDIT_FLOW, "1"}, {B::IDC_EDIT_KV, "4"}}, 1, 2, B::IDC_EDIT_DT},
        {0, 0, {{B::IDC_EDIT_KV, "4"}, {B::IDC_EDIT_DP, "10"}}, 1, 1, B::IDC_EDIT_POWER},
        {0, 0, {{B::IDC_EDIT_KV, "4"}}, 1, 0, B::IDC_EDIT_FLOW},
    };
    for (const Case& c : cases) {
        OpenCalc();
        ShowTab(c.from);
        Choose(c.from, c.radio);
        for (const auto& [edit, text] : c.typed)
            TypeIn(c.from, edit, text);
        ShowTab(c.to);
        const int row = int(&c - cases);
        // All three radios are looked at, so a second one left checked would fail as well.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Page(c.to)->GetRadio(r)->isChecked(), r == c.chosen) << row << " " << r;
        if (c.cleared) {
            EXPECT_FALSE(Edit(c.to, c.cleared)->isEnabled()) << row;
            EXPECT_TRUE(Edit(c.to, c.cleared)->text().isEmpty() || c.cleared != B::IDC_EDIT_FLOW) << row;
        }
        m_pCalc.reset();
    }
    // Power computed, then q-Kv-Dp: Kv is computed from the flow and the Dp typed there.
    OpenCalc();
    ShowTab(1);
    Choose(1, 1);
    TypeIn(1, B::IDC_EDIT_FLOW, "1");
    TypeIn(1, B::IDC_EDIT_DT, "20");
    ShowTab(0);
    EXPECT_TRUE(Edit(0, B::IDC_EDIT_KV)->text().isEmpty());
    // The 1 m3/h was typed on the other tab. That Kv comes out as 3.159, as in the direct
    // calculation, shows that the flow is carried over.
    TypeIn(0, B::IDC_EDIT_DP, "10");
    EXPECT_EQ(Four(Edit(0, B::IDC_EDIT_KV)), QStringLiteral("3.159"));
}

TEST_F(HydroToolsTest, UnreadableOrNegativeInputIsRefusedAndKeepsTheFocus)
{
    OpenCalc();
    TypeIn(0, B::IDC_EDIT_DP, "10");
    TypeIn(0, B::IDC_EDIT_KV, "2.5");
    // Kept to compare with: a refused input must leave the result as it was.
    const QString flow = Edit(0, B::IDC_EDIT_FLOW)->text();
    for (const auto& [text, message] : {std::pair{"x", 21467}, std::pair{"-3", 21468}}) {
        m_Services.Asked.clear();
        TypeIn(0, B::IDC_EDIT_KV, text);
        EXPECT_EQ(m_Services.Asked, std::vector<int>{message}) << text;
        EXPECT_TRUE(Edit(0, B::IDC_EDIT_KV)->hasFocus());
        // The refused text reaches neither the data nor the result. Kv is still the last accepted
        // 2.5, so the second case starts from the same state although the edit has held "x".
        EXPECT_DOUBLE_EQ(m_pCalc->Data().dKv, 2.5);
        EXPECT_EQ(Edit(0, B::IDC_EDIT_FLOW)->text(), flow);
    }
}

TEST_F(HydroToolsTest, FluidButtonEditsTheSelectionFluidAndTheActiveTabRecomputes)
{
    OpenCalc();
    TypeIn(0, B::IDC_EDIT_KV, "2.5");
    TypeIn(0, B::IDC_EDIT_DP, "10");
    bool seen = false;
    // The click below does not return until the modal fluid dialog is closed, so this is queued
    // beforehand and runs inside that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* fluid = qobject_cast<CDlgWaterChar*>(QApplication::activeModalWidget());
        if (!fluid)
            return;
        seen = fluid->GetFlags() == CDlgWaterChar::kSelectionFluid;
        CWaterChar heavy;
        heavy.SetDens(4 * 998.2);
        // The project's fluid is changed directly and the dialog is left by reject, so the page
        // has to recompute even when the dialog was not accepted.
        m_pWC->SetWC(heavy);
        fluid->reject();
    });
    m_pCalc->GetFluidButton()->click();
    EXPECT_TRUE(seen);
    // Four times the density halves the flow through the same Kv at the same Dp.
    EXPECT_EQ(Four(Edit(0, B::IDC_EDIT_FLOW)), QStringLiteral("0.3956"));
    // The message alone recomputes a page.
    m_pWC->SetWC(CWaterChar());
    // No events are processed before the flow is read, so the page has to recompute while the
    // message is being sent.
    SendWindowMessage(Page(0), WM_USER_WATERCHANGE, 2, 0);
    EXPECT_EQ(Four(Edit(0, B::IDC_EDIT_FLOW)), QStringLiteral("0.7913"));
}

CDlgHydroCalcRedDisk* ValvePage(const CDlgHydroCalc& calc) { return dynamic_cast<CDlgHydroCalcRedDisk*>(calc.GetPage(2)); }

QString SelectedValve(const CDlgHydroCalcRedDisk* page)
{
    return page->GetCombo(CDlgHydroCalcRedDisk::IDC_COMBO_VALVE)->GetCBCurSelIDPtr().ID;
}

void Select(QComboBox* combo, const QString& id)
{
    // The item data is a plain pointer read as CData; items without one are skipped. If the id is
    // not in the list the selection stays as it is. The tests call the page's change handler
    // themselves after this.
    for (int i = 0; i < combo->count(); ++i)
        if (const auto* d = static_cast<const CData*>(combo->itemData(i).value<void*>()); d && d->GetID() == id)
            combo->setCurrentIndex(i);
}

TEST_F(HydroToolsTest, SettingAboveTheValvesMaximumIsReplacedByIt)
{
    OpenCalc();
    ShowTab(2);
    CDlgHydroCalcRedDisk* page = ValvePage(*m_pCalc);
    // The first valve of the shipped catalogue opens at most 4 turns.
    ASSERT_EQ(SelectedValve(page), QStringLiteral("BVT_10"));
    EXPECT_TRUE(page->GetLabel(CDlgHydroCalcRedDisk::IDC_STATIC_SETTING)->text().startsWith(QStringLiteral("Setting (Max 4")));
    // With this radio the setting is an input; it could not be typed if it were the computed
    // value.
    Choose(2, 2);
    Type(m_pCalc.get(), page->GetSettingEdit(), QStringLiteral("5"));
    // Exactly one message: putting the maximum into the edit must not raise another.
    EXPECT_EQ(m_Services.Asked, std::vector<int>{CDlgHydroCalcRedDisk::kIdsAboveMax});
    EXPECT_DOUBLE_EQ(page->GetSettingEdit()->text().toDouble(), 4);
    EXPECT_DOUBLE_EQ(m_pCalc->Data().dSetting, 4);
    EXPECT_TRUE(page->GetSettingEdit()->hasFocus());
}

TEST_F(HydroToolsTest, FamilyChangeKeepsTheValveOfTheKvBefore)
{
    OpenCalc();
    ShowTab(2);
    CDlgHydroCalcRedDisk* page = ValvePage(*m_pCalc);
    QComboBox* valves = page->GetCombo(CDlgHydroCalcRedDisk::IDC_COMBO_VALVE);
    Choose(2, 2);
    // The Kv of a valve depends on its setting, so one is needed before valves can be compared by
    // their Kv.
    Type(m_pCalc.get(), page->GetSettingEdit(), QStringLiteral("4"));
    struct Case {
        const char* chosen;  // the valve the user picks first
        double kv;           // its Kv at setting 4
        const char* kept;
    };
    for (const Case& c : {Case{"BVT_32", 15, "BVT_32"}, Case{"BVT_20", 5.4, "BVT_20"}}) {
        Select(valves, QString::fromLatin1(c.chosen));
        // Puts the Kv of the chosen valve at setting 4 into the data; that is the Kv
        // OnFamilyChange then looks for.
        page->OnValveChange();
        EXPECT_DOUBLE_EQ(m_pCalc->Data().dKv, c.kv);
        page->OnFamilyChange();
        EXPECT_EQ(SelectedValve(page), QString::fromLatin1(c.kept));
    }
    // A Kv between two valves takes the next larger one.
    m_pCalc->Data().dKv = 10;
    // BVT_20 with its 5.4 is too small for 10, and BVT_32 with 15 is taken.
    page->OnFamilyChange();
    EXPECT_EQ(SelectedValve(page), QStringLiteral("BVT_32"));
    // Without a setting every valve has Kv 0: the first is taken.
    Type(m_pCalc.get(), page->GetSettingEdit(), QString());
    // Set again after the setting has been emptied, so that a Kv of 10 is looked for as before. No
    // valve reaches it now, which leads to the first one.
    m_pCalc->Data().dKv = 10;
    page->OnFamilyChange();
    EXPECT_EQ(SelectedValve(page), QStringLiteral("BVT_10"));
}

TEST_F(HydroToolsTest, KvSignalValveHidesTheSettingRowAndTheChoiceComesBack)
{
    OpenCalc();
    ShowTab(2);
    CDlgHydroCalcRedDisk* page = ValvePage(*m_pCalc);
    QComboBox* types = page->GetCombo(CDlgHydroCalcRedDisk::IDC_COMBO_TYPE);
    // Makes the setting the computed value, the very choice that the next valve type does not
    // have.
    Choose(2, 1);
    Select(types, QStringLiteral("RVTYPE_VV"));
    page->OnTypeChange();
    // isVisible is true only when all parents are shown too, which is why the valve tab was made
    // current first.
    EXPECT_FALSE(page->GetSettingEdit()->isVisible());
    EXPECT_FALSE(page->GetRadio(1)->isVisible());
    // The computed value falls back to the flow, as the radio of the setting is hidden.
    EXPECT_TRUE(page->GetRadio(0)->isChecked());
    EXPECT_EQ(page->GetLabel(CDlgHydroCalcRedDisk::IDC_STATIC_KVSIGNAL)->text(), QStringLiteral("Kv signal = 1.5"));
    // Flow from the Kv signal: 1.5 at 10 kPa.
    TypeIn(2, B::IDC_EDIT_DP, "10");
    // 1.5 * sqrt(0.1 / 0.9982) = 0.4748 m3/h.
    EXPECT_EQ(Four(Edit(2, B::IDC_EDIT_FLOW)), QStringLiteral("0.4748"));
    EXPECT_DOUBLE_EQ(m_pCalc->Data().dKv, 1.5);
    Select(types, QStringLiteral("RVTYPE_BV"));
    page->OnTypeChange();
    EXPECT_TRUE(page->GetSettingEdit()->isVisible());
    // The choice made before the Kv-signal valve returns, although the flow was computed in
    // between.
    EXPECT_TRUE(page->GetRadio(1)->isChecked());
}

TEST_F(HydroToolsTest, DpBelowTheFullyOpenValveShowsNoSettingAndTheDpAtMaximum)
{
    OpenCalc();
    ShowTab(2);
    CDlgHydroCalcRedDisk* page = ValvePage(*m_pCalc);
    Choose(2, 1);
    TypeIn(2, B::IDC_EDIT_FLOW, "1");
    // 1 m3/h at 1 kPa needs a Kv of about 10, more than the first valve has when fully open.
    TypeIn(2, B::IDC_EDIT_DP, "1");
    // Dashes around the user's decimal separator stand for no setting; in the data it is -1.
    EXPECT_EQ(page->GetSettingEdit()->text(), u'-' + QString(GetUserDecimalSeparator()) + u'-');
    const QString label = page->GetLabel(CDlgHydroCalcRedDisk::IDC_STATIC_DP)->text();
    EXPECT_TRUE(label.startsWith(QStringLiteral("Dp (Dp at max setting = "))) << qPrintable(label);
    EXPECT_DOUBLE_EQ(m_pCalc->Data().dSetting, -1);
    // A Dp the valve can take gives a setting, and the label is plain again.
    TypeIn(2, B::IDC_EDIT_DP, "500");
    EXPECT_GT(page->GetSettingEdit()->text().toDouble(), 0);
    EXPECT_EQ(page->GetLabel(CDlgHydroCalcRedDisk::IDC_STATIC_DP)->text(), QStringLiteral("Dp"));
}

TEST_F(HydroToolsTest, EnterInATabDoesNothingAndEscapeCloses)
{
    OpenCalc();
    TypeIn(0, B::IDC_EDIT_KV, "2.5");
    QTest::keyClick(Edit(0, B::IDC_EDIT_KV), Qt::Key_Return);
    EXPECT_TRUE(m_pCalc->isVisible());
    EXPECT_EQ(m_pCalc->result(), 0);
    QTest::keyClick(Edit(0, B::IDC_EDIT_KV), Qt::Key_Escape);
    EXPECT_FALSE(m_pCalc->isVisible());
    // Rejected is 0, the same as the result of a dialog still open, so it is the visibility that
    // tells Enter and Escape apart.
    EXPECT_EQ(m_pCalc->result(), int(QDialog::Rejected));
}

// The leak check of the test run sees pages that nobody owns.
TEST_F(HydroToolsTest, CalculatorNeverShownTakesItsPagesAlong)
{
    auto calc = std::make_unique<CDlgHydroCalc>();
    // A QPointer turns null when its widget is deleted, so it can be asked after the dialog is
    // gone.
    QPointer<QWidget> page = calc->GetPage(2);
    ASSERT_TRUE(page);
    // A page that is no window of its own has a parent, and Qt deletes children with their parent
    // even if they were never shown.
    EXPECT_FALSE(page->isWindow());
    calc.reset();
    EXPECT_FALSE(page);
}

TEST_F(HydroToolsTest, RendersEachTab)
{
    OpenCalc();
    TypeIn(0, B::IDC_EDIT_KV, "2.5");
    TypeIn(0, B::IDC_EDIT_DP, "10");
    for (int tab = 0; tab < 3; ++tab) {
        ShowTab(tab);
        const QImage image = m_pCalc->grab().toImage();
        // Written to the working directory, for looking at; the test itself goes by the pixel
        // count.
        image.save(QStringLiteral("dialogs_hydrocalc_%1.png").arg(tab));
        // Counts the pixels darker than 80 on the lightness scale of 0 to 255. Over 300 of them
        // mean that text has been drawn and the tab is not blank.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += image.pixelColor(x, y).lightness() < 80;
        EXPECT_GT(dark, 300) << tab;
    }
}

// ---- Sensor link conversion ------------------------------------------------------------------

class FerranoTest : public HydroToolsTest {
protected:
    CDlgFerrano& OpenFerrano()
    {
        m_pFerrano = std::make_unique<CDlgFerrano>();
        m_pFerrano->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pFerrano.get()));
        m_pFerrano->activateWindow();
        return *m_pFerrano;
    }
    void Sensor(int index)
    {
        m_pFerrano->GetSensorCombo()->setCurrentIndex(index);
        // The handler is called directly, as for the other combo boxes, so that the dialog takes
        // the new sensor before the test goes on.
        m_pFerrano->OnSensorChange();
    }
    // A Kv-signal valve converts whatever the setting: Kv 1.5.
    void KvSignalValve()
    {
        auto* types = static_cast<CExtComboBox*>(m_pFerrano->GetControl(CDlgFerrano::IDC_COMBO_TYPE));
        Select(types, QStringLiteral("RVTYPE_VV"));
        m_pFerrano->OnTypeChange();
    }
};

TEST_F(FerranoTest, OpensTypingTheFlowOverTheThreeSensors)
{
    OpenFerrano();
    EXPECT_EQ(m_pFerrano->GetDirection(), CDlgFerrano::kFlowToSignal);
    ASSERT_EQ(m_pFerrano->GetSensorCombo()->count(), 3);
    EXPECT_EQ(m_pFerrano->GetSensorCombo()->itemText(2), QStringLiteral("Ferrano 4-20mA (83 570-016)"));
    // In this direction the signal is the result and the flow the input. After OnSwapDirection it
    // is the flow that becomes read-only.
    EXPECT_FALSE(m_pFerrano->GetSignalEdit()->isEnabled());
    EXPECT_FALSE(m_pFerrano->GetFlowEdit()->isReadOnly());
    // Only valves a Dp can be measured on: the return valves are not offered.
    auto* types = static_cast<QComboBox*>(m_pFerrano->GetControl(CDlgFerrano::IDC_COMBO_TYPE));
    for (int i = 0; i < types->count(); ++i)
        EXPECT_NE(static_cast<CData*>(types->itemData(i).value<void*>())->GetID(), QStringLiteral("RVTYPE_RV"));
    EXPECT_EQ(static_cast<QLabel*>(m_pFerrano->GetControl(CDlgFerrano::IDC_STATIC_SIGNAL))->text(),
              QStringLiteral("Output signal (Volt)"));
}

TEST_F(FerranoTest, FlowGivesTheSensorsSignal)
{
    OpenFerrano();
    KvSignalValve();
    // The flow that makes 20 kPa across Kv 1.5.
    const double q = CalcQFromKvDp(1.5, 20000, 998.2);
    Type(m_pFerrano.get(), m_pFerrano->GetFlowEdit(), QString::number(q * 3600, 'g', 12));
    // The flow went through the typed text of 12 digits.
    EXPECT_NEAR(m_pFerrano->GetDp(), 20000, 0.01);
    // 20 kPa is half of the sensor's 40 kPa, so the signal is half of its 10 V.
    EXPECT_NEAR(m_pFerrano->GetSignal(), 5, 1e-6);
    EXPECT_DOUBLE_EQ(m_pFerrano->GetSignalEdit()->text().toDouble(), 5);
    // Above 40 kPa the 0-10 V sensor has no signal: flow and Dp turn red until the next input.
    Type(m_pFerrano.get(), m_pFerrano->GetFlowEdit(), QString::number(2 * q * 3600, 'g', 12));
    EXPECT_TRUE(m_pFerrano->IsOutOfRange());
    EXPECT_TRUE(m_pFerrano->GetSignalEdit()->text().isEmpty());
    EXPECT_EQ(m_pFerrano->GetFlowEdit()->m_TextColor, QColor(255, 0, 0));
    EXPECT_EQ(m_pFerrano->GetDpEdit()->m_TextColor, QColor(255, 0, 0));
    // Back to the first flow: a valid input has to take away both the range state and the red
    // colour.
    Type(m_pFerrano.get(), m_pFerrano->GetFlowEdit(), QString::number(q * 3600, 'g', 12));
    EXPECT_FALSE(m_pFerrano->IsOutOfRange());
    EXPECT_NE(m_pFerrano->GetFlowEdit()->m_TextColor, QColor(255, 0, 0));
}

TEST_F(FerranoTest, SignalGivesDpAndFlow)
{
    struct Case {
        int sensor;
        const char* signal;
        double dp;   // Pa; -1: empty
        double flow; // m3/h; -1: empty
    };
    const double q20 = CalcQFromKvDp(1.5, 20000, 998.2) * 3600;
    // A signal at the lower end of the sensor, 4 for the 4-20 mA one or 0 for the 0-10 V one,
    // means no Dp and no flow. A signal of 2 lies below the 4 mA and gives empty edits rather than
    // zeros. 5 V is half the range, so 20 kPa.
    for (const Case& c : {Case{2, "4", 0, 0}, Case{2, "2", -1, -1}, Case{0, "0", 0, 0}, Case{0, "5", 20000, q20}}) {
        OpenFerrano();
        KvSignalValve();
        Sensor(c.sensor);
        // The dialog opens with the flow as input; the signal can be typed only after the swap.
        m_pFerrano->OnSwapDirection();
        ASSERT_EQ(m_pFerrano->GetDirection(), CDlgFerrano::kSignalToFlow);
        EXPECT_TRUE(m_pFerrano->GetFlowEdit()->isReadOnly());
        Type(m_pFerrano.get(), m_pFerrano->GetSignalEdit(), QString::fromLatin1(c.signal));
        const QString dp = m_pFerrano->GetDpEdit()->text();
        const QString flow = m_pFerrano->GetFlowEdit()->text();
        if (c.dp < 0) {
            EXPECT_TRUE(dp.isEmpty()) << c.signal;
            EXPECT_TRUE(flow.isEmpty()) << c.signal;
        } else {
            // The edit shows kPa and the case holds Pa; the tolerance is 1 Pa.
            EXPECT_NEAR(dp.toDouble() * 1000, c.dp, 1) << c.signal;
            EXPECT_NEAR(flow.toDouble(), c.flow, 1e-5) << c.signal;
        }
        m_pFerrano.reset();
    }
    // The signal below the range brings no message either.
    EXPECT_TRUE(m_Services.Asked.empty());
}

TEST_F(FerranoTest, SignalMovesIntoTheRangeOfTheNewSensor)
{
    // Both signals are typed while the 0-10 V sensor is chosen. With the 4-20 mA sensor 2 is too
    // low and becomes 4, while 8 fits both and stays.
    for (const auto& [typed, kept] : {std::pair{"2", 4.0}, std::pair{"8", 8.0}}) {
        OpenFerrano();
        m_pFerrano->OnSwapDirection();
        Type(m_pFerrano.get(), m_pFerrano->GetSignalEdit(), QString::fromLatin1(typed));
        Sensor(2);
        EXPECT_DOUBLE_EQ(m_pFerrano->GetSignal(), kept) << typed;
        EXPECT_DOUBLE_EQ(m_pFerrano->GetSignalEdit()->text().toDouble(), kept) << typed;
        m_pFerrano.reset();
    }
    // Above the sensor's maximum: the message and the maximum.
    OpenFerrano();
    m_pFerrano->OnSwapDirection();
    Type(m_pFerrano.get(), m_pFerrano->GetSignalEdit(), QStringLiteral("12"));
    // Since the list holds this one message only, moving the signals in the loop above was done
    // silently.
    EXPECT_EQ(m_Services.Asked, std::vector<int>{CDlgFerrano::kIdsOutOfRange});
    EXPECT_DOUBLE_EQ(m_pFerrano->GetSignal(), 10);
}

TEST_F(FerranoTest, EnterClosesNothingAndTheDialogRenders)
{
    OpenFerrano();
    KvSignalValve();
    // 0.5 m3/h through Kv 1.5 makes about 11.1 kPa, within the sensor's range, so the picture
    // shows a signal of about 2.8 V.
    Type(m_pFerrano.get(), m_pFerrano->GetFlowEdit(), QStringLiteral("0.5"));
    QTest::keyClick(m_pFerrano->GetFlowEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_pFerrano->isVisible());
    const QImage image = m_pFerrano->grab().toImage();
    image.save(QStringLiteral("dialogs_ferrano.png"));
    // The same count of dark pixels as for the calculator's tabs: a blank window would stay below
    // the limit.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 300);
}

} // namespace
