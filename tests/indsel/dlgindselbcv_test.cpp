// The balancing-and-control valve dialog on the shipped catalogue: which combos offer a choice,
// the cascade below a changed combo, the set option, the fail-safe combo and the remembered
// settings.
#include "bcv_support.h"

#include "project/indselparameter.h"
#include "ui/mytooltipctrl.h"

namespace {

// Casts whatever the project holds under the ID PARAM_INDSEL. The result is null when the record
// is absent or of another class, so a caller that reads fields through it needs the record to be
// there.
CDS_IndSelParameter* BcvParameters(CKelDatastruct& project)
{
    return dynamic_cast<CDS_IndSelParameter*>(project.Get(QStringLiteral("PARAM_INDSEL")).MP);
}

} // namespace

// Checks the combos as the fixture leaves them, then the reset order by moving combos off index 0
// and changing one above them: the connection resets the power supply, the control type resets
// both.
TEST_F(IndSelBcvTest, AComboOfOneValueIsDisabledAndSeveralPutTheAllItemFirst)
{
    // The shipped valves share family, body material, version and PN, and differ in their
    // connection; their set actuators take two power supplies.
    const struct {
        CExtComboBox* combo;
        bool several;
    } cases[] = {{m_pBcv->GetpComboFamily(), false},  {m_pBcv->GetpComboMaterial(), false},
                 {m_pBcv->GetpComboVersion(), false}, {m_pBcv->GetpComboPN(), false},
                 {m_pBcv->GetpCombo2w3w(), false},    {m_pBcv->GetpComboConnect(), true},
                 {m_pBcv->GetpComboPowerSupply(), true}};
    for (const auto& c : cases) {
        // The loop covers seven combos with the same checks, so the control ID in the trace is
        // what tells a failing one from the others.
        SCOPED_TRACE(GetDlgCtrlID(c.combo));
        EXPECT_EQ(c.combo->isEnabled(), c.several);
        EXPECT_EQ(c.combo->currentIndex(), 0);
        if (c.several) {
            // More than two items means the all item plus at least two real values. The assertion
            // also keeps front() in the next line away from an empty list.
            ASSERT_GT(c.combo->count(), 2);
            EXPECT_TRUE(ItemIDs(c.combo).front().isEmpty());
        } else {
            ASSERT_EQ(c.combo->count(), 1);
            // The function combo is exempt from the ID check: its choice is read as a number
            // through Get2w3w, not as a catalogue ID.
            if (c.combo != m_pBcv->GetpCombo2w3w()) {
                EXPECT_FALSE(ItemIDs(c.combo).front().isEmpty());
            }
        }
    }
    // A change above puts the combos below back on their all item.
    QComboBox* connect = m_pBcv->GetpComboConnect();
    QComboBox* power = m_pBcv->GetpComboPowerSupply();
    // The power supply is moved off index 0 before the connection changes. Left on 0, it would
    // pass the check below without any reset having happened.
    Choose(power, power->count() - 1);
    Choose(connect, connect->count() - 1);
    EXPECT_EQ(power->currentIndex(), 0);
    // The power supply leaves index 0 once more, while the connection still stands on its last
    // item, so the change of control type has something to reset in both.
    Choose(power, power->count() - 1);
    ChooseBcvCtrlType(CDlgIndSelBCV::eCv3point);
    EXPECT_EQ(connect->currentIndex(), 0);
    EXPECT_EQ(power->currentIndex(), 0);
}

// Gives the catalogue both functions, then moves every input below the function away from its
// start and changes the function in each direction, expecting the same reset both times.
TEST_F(IndSelBcvTest, ChangingTheFunctionResetsTheControlTypeToProportionalAndEveryComboBelow)
{
    // The two largest valves become three-way ones.
    std::vector<CDB_ControlValve*> valves = Bcvs();
    // Indices 4 and 5 are used next, and the final count of connections rests on exactly these two
    // valves being the three-way ones.
    ASSERT_EQ(valves.size(), 6u);
    for (CDB_ControlValve* v : {valves[4], valves[5]})
        SetCtrlProps(v, "CP_CV_3W");
    ShowBcv();
    QComboBox* function = m_pBcv->GetpCombo2w3w();
    ASSERT_EQ(function->count(), 2);
    EXPECT_TRUE(function->isEnabled());
    // Going to 1 first and back to 0 makes each pass a real change, since the combo starts on 0.
    for (int to : {1, 0}) {
        SCOPED_TRACE(to);
        ChooseBcvCtrlType(CDlgIndSelBCV::eCvOnOff);
        // The casts give the braced list a single element type, which the range loop needs to
        // deduce it. The control type is set before these choices because changing it would put
        // them back on index 0.
        for (QComboBox* combo : {static_cast<QComboBox*>(m_pBcv->GetpComboConnect()),
                                 static_cast<QComboBox*>(m_pBcv->GetpComboPowerSupply()),
                                 static_cast<QComboBox*>(m_pBcv->GetpComboInputSignal())})
            Choose(combo, combo->count() - 1);
        Choose(function, to);
        EXPECT_EQ(m_pBcv->Get2w3w(), to);
        EXPECT_EQ(m_pBcv->GetSelCtrlType(), CDlgIndSelBCV::eCvProportional);
        // Walks every combo of the dialog, so a combo added later is covered too. The function
        // combo is left out because it stands on the value just chosen, and empty combos because
        // their current index is -1.
        for (QComboBox* combo : m_pBcv->findChildren<QComboBox*>())
            if (combo != function && combo->count() > 0) {
                EXPECT_EQ(combo->currentIndex(), 0) << GetDlgCtrlID(combo);
            }
    }
    // Three-way: only the two valves' connections.
    Choose(function, 1);
    // Three items are the all item plus one connection for each of the two three-way valves.
    EXPECT_EQ(m_pBcv->GetpComboConnect()->count(), 3);
}

// Runs the unchecking three times: refused, confirmed, and over valves that need no question. The
// asked IDs are never cleared in between, so each expected list holds the earlier questions as
// well.
TEST_F(IndSelBcvTest, UncheckingTheSetOptionOverASetPreferredValveAsksAndNoKeepsTheResults)
{
    for (CDB_ControlValve* v : Bcvs())
        SetPartOfSet(v, 3);
    ShowBcv();
    QAbstractButton* set = m_pBcv->GetpCheckSet();
    ASSERT_TRUE(set->isEnabled());
    // A click toggles, so it is made only when the option is off; on a dialog that already opened
    // with the option checked it would switch it off.
    if (!set->isChecked())
        set->click();
    ASSERT_TRUE(set->isChecked());
    const QStringList shown = BcvSuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(shown.isEmpty());
    // The answer is queued before the click because the question is asked and answered inside it.
    m_Answers.push_back(IDNO);
    set->click();
    EXPECT_EQ(AskedIds(), QList<int>{23710});
    EXPECT_TRUE(set->isChecked());
    EXPECT_EQ(m_pBcvView->GetNames(), shown);
    // Yes gives the set up and the shown suggestions go.
    m_Answers.push_back(IDYES);
    set->click();
    // The second 23710 belongs to this click and the first to the refused one.
    EXPECT_EQ(AskedIds(), (QList<int>{23710, 23710}));
    EXPECT_FALSE(set->isChecked());
    EXPECT_TRUE(m_pBcvView->IsEmpty());
    // Valves that may go either way are given up without asking.
    for (CDB_ControlValve* v : Bcvs())
        SetPartOfSet(v, 2);
    // The option is off after the Yes, so this click switches it on and the next one off. The
    // count of questions stays at two, and no answer is queued for either click.
    set->click();
    ASSERT_TRUE(set->isChecked());
    set->click();
    EXPECT_FALSE(set->isChecked());
    EXPECT_EQ(AskedIds().size(), 2);
}

// Looks at the combo first with one value, then with several after the valves' actuator group is
// changed, and finally at how the all item is stored and read back.
TEST_F(IndSelBcvTest, TheFailSafeAllItemStandsFirstOnlyOverSeveralValues)
{
    QComboBox* failSafe = m_pBcv->GetpComboFailSafe();
    // The valves' sets take actuators without a fail-safe function only.
    ASSERT_EQ(failSafe->count(), 1);
    // The only item must be a real fail-safe value. Refilling with the all item as the wanted
    // value, as done below, must not add that item either.
    EXPECT_NE(failSafe->itemData(0).toInt(), CDlgIndSelBCV::kFailSafeAll);
    EXPECT_FALSE(failSafe->isEnabled());
    m_pBcv->FillFailSafeCombo(CDlgIndSelBCV::kFailSafeAll);
    EXPECT_EQ(failSafe->count(), 1);
    // Apart from sets, the yoke actuators with a spring return give more.
    for (CDB_ControlValve* v : Bcvs()) {
        SetPartOfSet(v, 2);
        // The old group ID is captured by value before the new one is set, so the undo step can
        // put the shared catalogue valve back.
        m_Undo.push_back([v, was = v->GetActuatorGroupIDPtr().ID] { v->SetActuatorGroupID(was); });
        v->SetActuatorGroupID(QStringLiteral("ACTGRP_YOKE"));
    }
    ShowBcv();
    if (m_pBcv->GetpCheckSet()->isChecked())
        m_pBcv->GetpCheckSet()->click();
    // Three items: the all item at index 0 and two fail-safe values behind it.
    ASSERT_EQ(failSafe->count(), 3);
    EXPECT_EQ(failSafe->itemData(0).toInt(), CDlgIndSelBCV::kFailSafeAll);
    EXPECT_TRUE(failSafe->isEnabled());
    const int last = failSafe->itemData(failSafe->count() - 1).toInt();
    // Pairs a wanted value with the index it should land on. With three items, the last item's
    // value selects index 2, while -1 and 7 end on the all item at index 0.
    const struct {
        int wanted;
        int selected;
    } cases[] = {{last, failSafe->count() - 1}, {CDlgIndSelBCV::kFailSafeAll, 0}, {-1, 0}, {7, 0}};
    for (const auto& c : cases) {
        m_pBcv->FillFailSafeCombo(c.wanted);
        EXPECT_EQ(failSafe->currentIndex(), c.selected) << c.wanted;
    }
    // A stored all item comes back.
    m_pBcv->SaveSelectionParameters();
    // The last refill of the loop left the combo on the all item, so that is what was saved.
    EXPECT_EQ(BcvParameters(m_Project)->m_iBCVFailSafeFct, CDlgIndSelBCV::kFailSafeAll);
    // Moves the combo to its last item first, so that index 0 after OnNewDocument can only come
    // from the stored value.
    Choose(failSafe, failSafe->count() - 1);
    ASSERT_EQ(m_pBcv->OnNewDocument(0, 0), 0);
    EXPECT_EQ(failSafe->currentIndex(), 0);
    EXPECT_EQ(m_pBcv->GetSelFailSafe(), CDlgIndSelBCV::kFailSafeAll);
}

// Needs a second type in the combo, because with a single entry index 0 would prove nothing about
// what was stored.
TEST_F(IndSelBcvTest, TheStoredTypeIsAlwaysEmptySoANewDocumentStartsOnTheFirstType)
{
    CDB_ControlValve* largest = Bcvs().back();
    m_Undo.push_back([largest, was = largest->GetTypeIDPtr().ID] { largest->SetTypeID(was); });
    // One valve gets another type before ShowBcv, which gives the type combo its second entry. The
    // undo step above has already kept the old type ID.
    largest->SetTypeID(QStringLiteral("DPCBCVTYPE_STD"));
    ShowBcv();
    QComboBox* type = m_pBcv->GetpComboType();
    ASSERT_EQ(type->count(), 2);
    EXPECT_FALSE(type->isVisible());
    // The combo is not visible, so its index is set directly. Saving must still write an empty
    // type ID, and the new document then goes back to index 0.
    type->setCurrentIndex(1);
    m_pBcv->SaveSelectionParameters();
    CDS_IndSelParameter* p = BcvParameters(m_Project);
    EXPECT_TRUE(p->m_BCVCBTypeID.isEmpty());
    ASSERT_EQ(m_pBcv->OnNewDocument(0, 0), 0);
    EXPECT_EQ(type->currentIndex(), 0);
}

// Saves a state that differs from the start, checks the stored fields, changes the inputs again
// and lets a new-document message restore them.
TEST_F(IndSelBcvTest, TheInputsAndCriteriaComeBackFromTheProjectsParameters)
{
    // The control type comes first and the connection before the power supply, because a change
    // higher up puts the combos below back on index 0.
    ChooseBcvCtrlType(CDlgIndSelBCV::eCvOnOff);
    CExtComboBox* connect = m_pBcv->GetpComboConnect();
    CExtComboBox* power = m_pBcv->GetpComboPowerSupply();
    // Index 0 is the all item, so index 2 is the second real connection.
    Choose(connect, 2);
    Choose(power, power->count() - 1);
    m_pBcv->GetpGroupDp()->GetTitleControl()->click();
    m_pBcv->GetpRadioPower()->click();
    const QString connectID = connect->GetCBCurSelIDPtr().ID;
    const QString powerID = power->GetCBCurSelIDPtr().ID;
    m_pBcv->SaveSelectionParameters();
    CDS_IndSelParameter* p = BcvParameters(m_Project);
    EXPECT_EQ(p->m_iBCVCBCtrlType, CDlgIndSelBCV::eCvOnOff);
    EXPECT_EQ(p->m_BCVCBConnectID, connectID);
    EXPECT_EQ(p->m_BCVActPowerSupplyID, powerID);
    EXPECT_EQ(p->m_iBCVDpChecked, 1);
    EXPECT_EQ(p->m_iBCVRadioFlowPowerDT, 1);
    EXPECT_EQ(p->m_iBCVPackageChecked, 1);
    // Another state, then the project's again.
    ChooseBcvCtrlType(CDlgIndSelBCV::eCvProportional);
    // Clicking the title again unchecks the Dp group. Together with the other control type, which
    // also resets connection and power supply, and the flow button, nothing saved is still in
    // place when the message arrives.
    m_pBcv->GetpGroupDp()->GetTitleControl()->click();
    m_pBcv->GetpRadioFlow()->click();
    // Goes through the frame's message to its descendants instead of calling OnNewDocument, so the
    // delivery to the dialog is covered as well.
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(m_pBcv->GetSelCtrlType(), CDlgIndSelBCV::eCvOnOff);
    EXPECT_EQ(connect->GetCBCurSelIDPtr().ID, connectID);
    EXPECT_EQ(power->GetCBCurSelIDPtr().ID, powerID);
    EXPECT_EQ(m_pBcv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_FALSE(m_pBcv->GetpEditDp()->isReadOnly());
    EXPECT_TRUE(m_pBcv->GetpRadioPower()->isChecked());
    // With the power button chosen, the flow edit takes no input.
    EXPECT_FALSE(m_pBcv->GetpEditFlow()->isEnabled());
    EXPECT_TRUE(m_pBcv->IsInputsReady());
}

// Covers both directions without the record: OnNewDocument returns -1 and leaves the inputs alone,
// and saving does not create a new record.
TEST_F(IndSelBcvTest, WithoutTheProjectsParametersANewDocumentLoadsNothing)
{
    // On-off is not the type the dialog resets to, so finding it unchanged afterwards shows that
    // nothing was loaded or reset.
    ChooseBcvCtrlType(CDlgIndSelBCV::eCvOnOff);
    IDPTR parameters = m_Project.Get(QStringLiteral("PARAM_INDSEL"));
    ASSERT_NE(parameters.MP, nullptr);
    m_Project.DeleteObject(parameters, true);
    EXPECT_EQ(m_pBcv->OnNewDocument(0, 0), -1);
    EXPECT_EQ(m_pBcv->GetSelCtrlType(), CDlgIndSelBCV::eCvOnOff);
    m_pBcv->SaveSelectionParameters();
    EXPECT_EQ(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP, nullptr);
}

TEST_F(IndSelBcvTest, TheCaptionTextsAndTipsReadAsTheUserSeesThem)
{
    EXPECT_EQ(m_pBcv->GetDlgCaption(), QStringLiteral("Balancing and control valve"));
    EXPECT_EQ(m_pBcv->GetpCheckSet()->text(), QStringLiteral("Select valve and actuator set"));
    EXPECT_EQ(m_pBcv->GetpButtonSuggest()->text(), QStringLiteral("Suggest"));
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelBCV::kKind);
    QComboBox* ctrl = m_pBcv->GetpComboCtrlType();
    ASSERT_GT(ctrl->count(), 1);
    Choose(ctrl, 1);
    // The tip of the control type combo repeats the text of the chosen item, so it has to change
    // with the selection.
    EXPECT_EQ(m_pBcv->GetToolTip()->GetToolText(ctrl), ctrl->itemText(1));
}

TEST_F(IndSelBcvTest, TheGroupsStandInTheirOrderAndRenderWithTheirTexts)
{
    const QImage image = m_pBcv->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Flow, Dp, function and control type, product, actuator, buttons: top to bottom.
    const QWidget* blocks[] = {m_pBcv->GetpGroupQ(),          m_pBcv->GetpGroupDp(),
                               m_pBcv->GetDlgItem(CDlgIndSelBCV::IDC_GROUPCTRL),
                               m_pBcv->GetDlgItem(CDlgIndSelBCV::IDC_GROUPVALVE),
                               m_pBcv->GetDlgItem(CDlgIndSelBCV::IDC_GROUPACTR), m_pBcv->GetpButtonSuggest()};
    // Starting at -1 lets the first block begin at row 0. QRect::bottom() is top plus height minus
    // one, so a block at 0 with height 20 gives 19, and the next must start at 19 or lower down.
    int bottom = -1;
    for (const QWidget* w : blocks) {
        ASSERT_NE(w, nullptr);
        // The blocks may have different parents, so each position is mapped into the dialog before
        // tops and bottoms are compared.
        const QRect r(w->mapTo(m_pBcv, QPoint(0, 0)), w->size());
        EXPECT_GE(r.top(), bottom) << GetDlgCtrlID(w);
        EXPECT_TRUE(image.rect().contains(r.topLeft())) << GetDlgCtrlID(w);
        bottom = r.bottom();
    }
    // The labels of the criteria and the set option read in full.
    for (QLabel* label : m_pBcv->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) {
            // The text's advance is the width it needs on one line; a narrower label would cut it
            // off.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        }
    QAbstractButton* set = m_pBcv->GetpCheckSet();
    EXPECT_TRUE(set->isVisible());
    EXPECT_GE(set->width(), set->fontMetrics().horizontalAdvance(set->text()));
}

// Both texts parse as finite numbers, about 1e23 and 1e308, the second close to the largest
// double. The refusal therefore has to come from the range check and not from failed parsing.
TEST_F(IndSelBcvTest, AFlowAboveWhatAnyValveTakesIsRefusedWithItsRange)
{
    for (const char* flow : {"99999999999999999999999", "1e308"}) {
        SCOPED_TRACE(flow);
        // The boxes are emptied on each pass, so exactly one refusal is expected per flow.
        m_Boxes.clear();
        EXPECT_TRUE(BcvSuggestFor(QString::fromLatin1(flow)).isEmpty());
        ASSERT_EQ(AskedIds(), QList<int>{31744});
        EXPECT_TRUE(m_Boxes.front().text.startsWith(QLatin1String("Flow is outside its range: type a value from ")));
        // The focus goes to the refused field, ready for a new value.
        EXPECT_EQ(QApplication::focusWidget(), m_pBcv->GetpEditFlow());
    }
}
