// The design values every individual selection dialog shares, on the balancing-valve dialog:
// flow from power, unit changes, the reset of the view while typing, Enter, the view's keys.
#include "indsel_support.h"

#include "core/numformat.h"

namespace {

// The SI value of a text in the user's current unit.
double SIOf(int quantity, const QString& text)
{
    double v = 0;
    ReadPhysValueText(text, quantity, v);
    return v;
}

} // namespace

TEST_F(IndSelBvTest, PowerAndDTGiveTheFlowByTheProjectFluid)
{
    CDS_WaterCharacteristic* wc = ProjectFluid();
    ASSERT_NE(wc, nullptr);
    wc->SetDens(1000.0);
    wc->SetSpecifHeat(4186.0);
    CExtEdit* flow = m_pDlg->GetpEditFlow();
    Type(flow, QStringLiteral("2"));
    m_pDlg->GetpRadioPower()->click();
    EXPECT_TRUE(flow->text().isEmpty());
    EXPECT_FALSE(flow->isEnabled());
    ASSERT_TRUE(m_pDlg->GetpEditPower()->isEnabled());
    Type(m_pDlg->GetpEditPower(), FormatPhysValue(PHYS_POWER, 10000.0, false));
    Type(m_pDlg->GetpEditDT(), FormatPhysValue(PHYS_DIFFTEMP, 20.0, false));
    // 10 kW / (1000 kg/m3 * 4186 J/(kg K) * 20 K).
    EXPECT_NEAR(m_pDlg->GetFlow(), 1.19446e-4, 1e-9);
    EXPECT_NEAR(SIOf(PHYS_FLOW, flow->text()) * 3600.0, 0.430, 0.0005);
    // DT 0: no flow.
    Type(m_pDlg->GetpEditDT(), QStringLiteral("0"));
    EXPECT_TRUE(flow->text().isEmpty());
    EXPECT_EQ(m_pDlg->GetFlow(), 0.0);
    // Back in flow mode power and DT are emptied and disabled.
    m_pDlg->GetpRadioFlow()->click();
    EXPECT_TRUE(m_pDlg->GetpEditPower()->text().isEmpty());
    EXPECT_FALSE(m_pDlg->GetpEditPower()->isEnabled());
    EXPECT_FALSE(m_pDlg->GetpEditDT()->isEnabled());
    EXPECT_TRUE(flow->isEnabled());
}

TEST_F(IndSelBvTest, AUnitChangeRewritesTheFourEditsAndKeepsTheSIValues)
{
    CXGroupBox* dp = m_pDlg->GetpGroupDp();
    dp->SetCheck(CXGroupBox::BST_CHECKED);
    m_pDlg->OnDpCheckChanged(1);
    m_pDlg->SetDp(12000.0);
    m_pDlg->GetpRadioPower()->click();
    m_pDlg->SetPower(15000.0);
    m_pDlg->SetDT(10.0);
    m_pDlg->ComputeFlowFromPower();
    const double q = m_pDlg->GetFlow();
    ASSERT_GT(q, 0.0);
    const struct {
        int quantity;
        CExtEdit* edit;
        double si;
    } cases[] = {{PHYS_FLOW, m_pDlg->GetpEditFlow(), q},
                 {PHYS_DIFFPRESS, m_pDlg->GetpEditDp(), 12000.0},
                 {PHYS_POWER, m_pDlg->GetpEditPower(), 15000.0},
                 {PHYS_DIFFTEMP, m_pDlg->GetpEditDT(), 10.0}};
    CUnitDatabase& units = CreateUnitDB();
    for (const auto& c : cases)
        units.SetDefaultUnitIndex(c.quantity, units.GetDefaultUnitIndex(c.quantity) == 0 ? 1 : 0);
    SendMessageToDescendants(m_Frame.get(), WM_USER_UNITCHANGE, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(c.edit->text(), FormatPhysValue(c.quantity, c.si, false));
        // The text keeps the unit's digits.
        EXPECT_NEAR(SIOf(c.quantity, c.edit->text()), c.si, c.si * 2e-2);
    }
    EXPECT_EQ(m_pDlg->GetFlow(), q);
    EXPECT_EQ(m_pDlg->GetDpValue(), 12000.0);
    EXPECT_EQ(m_pDlg->GetPower(), 15000.0);
    EXPECT_EQ(m_pDlg->GetDTValue(), 10.0);
    EXPECT_EQ(m_pDlg->GetpStaticFlowUnit()->text(), units.GetDefaultUnitName(PHYS_FLOW));
}

// A unit switch changes what is shown, never what is stored: 500 l/h typed, shown in USGPM
// (rounded), the edit entered and left without typing, then shown in l/h again, is 500 l/h.
TEST_F(IndSelBvTest, AUnitSwitchAndBackKeepsTheTypedValue)
{
    // The Dp group ticked as a user ticks it: a click on its title's box.
    CXGroupBox* dpGroup = m_pDlg->GetpGroupDp();
    QWidget* tick = dpGroup->GetTitleControl();
    ASSERT_TRUE(tick);
    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
    ASSERT_EQ(dpGroup->GetCheck(), CXGroupBox::BST_CHECKED);
    CUnitDatabase& units = CreateUnitDB();
    const int flowUnit = units.GetDefaultUnitIndex(PHYS_FLOW), dpUnit = units.GetDefaultUnitIndex(PHYS_DIFFPRESS);
    const auto switchTo = [&](int flow, int dp) {
        units.SetDefaultUnitIndex(PHYS_FLOW, flow);
        units.SetDefaultUnitIndex(PHYS_DIFFPRESS, dp);
        SendMessageToDescendants(m_Frame.get(), WM_USER_UNITCHANGE, 0, 0);
    };
    switchTo(4, 1); // l/h, kPa
    ASSERT_EQ(units.GetDefaultUnitName(PHYS_FLOW), QStringLiteral("l/h"));
    CExtEdit* flow = m_pDlg->GetpEditFlow();
    CExtEdit* dp = m_pDlg->GetpEditDp();
    Type(flow, QStringLiteral("500"));
    Type(dp, QStringLiteral("12.34"));
    flow->setFocus();
    const double q = m_pDlg->GetFlow(), p = m_pDlg->GetDpValue();
    EXPECT_NEAR(q, 500 * 2.777777777e-07, 1e-15);
    switchTo(5, 4); // USGPM and another pressure unit: both texts round
    for (CExtEdit* edit : {flow, dp, flow}) {
        edit->setFocus();
        m_pDlg->GetpButtonSuggest()->setFocus();
    }
    switchTo(4, 1);
    EXPECT_EQ(flow->text(), QStringLiteral("500"));
    EXPECT_EQ(dp->text(), FormatPhysValue(PHYS_DIFFPRESS, 12340.0, false));
    EXPECT_EQ(m_pDlg->GetFlow(), q);
    EXPECT_EQ(m_pDlg->GetDpValue(), p);
    units.SetDefaultUnitIndex(PHYS_FLOW, flowUnit);
    units.SetDefaultUnitIndex(PHYS_DIFFPRESS, dpUnit);
}

TEST_F(IndSelBvTest, TypingInTheFlowEditResetsTheViewOnce)
{
    ASSERT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    m_pView->SelectRow(0);
    ASSERT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
    const int resets = m_pView->resets;
    CExtEdit* flow = m_pDlg->GetpEditFlow();
    flow->setFocus();
    flow->end(false);
    QTest::keyClicks(flow, QStringLiteral("25"));
    EXPECT_EQ(m_pView->resets, resets + 1);
    EXPECT_TRUE(m_pView->IsEmpty());
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
}

TEST_F(IndSelBvTest, EnterInTheDpEditCommitsItAndSuggestsOnceTheKeyIsDone)
{
    Type(m_pDlg->GetpEditFlow(), QStringLiteral("1"));
    CXGroupBox* dp = m_pDlg->GetpGroupDp();
    dp->SetCheck(CXGroupBox::BST_CHECKED);
    m_pDlg->OnDpCheckChanged(1);
    const QString text = FormatPhysValue(PHYS_DIFFPRESS, 10000.0, false);
    Type(m_pDlg->GetpEditDp(), text);
    QTest::keyClick(m_pDlg->GetpEditDp(), Qt::Key_Return);
    // Queued: nothing suggested yet.
    EXPECT_TRUE(m_pView->IsEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pView->IsEmpty());
    EXPECT_NEAR(m_pDlg->GetDpValue(), 10000.0, 1e-6);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelBvTest, TheViewsKeysPressSuggestOrSelectAndEscapeReturnsToTheFirstEdit)
{
    ASSERT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    const int resets = m_pView->resets;
    CSSheet* grid = m_pView->GetValveSheet()->GetSSheetPointer();
    // Enter without a chosen row suggests again.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(m_pView->resets, resets);
    ASSERT_FALSE(m_pView->IsEmpty());
    grid = m_pView->GetValveSheet()->GetSSheetPointer();
    QTest::keyClick(grid, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), m_pDlg->GetpEditFlow());
    // With one chosen, Enter selects: a record is stored.
    m_pView->SelectRow(0);
    const int before = BvTable()->GetItemCount();
    QTest::keyClick(m_pView->GetValveSheet()->GetSSheetPointer(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(BvTable()->GetItemCount(), before + 1);
}
