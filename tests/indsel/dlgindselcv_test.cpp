// The control-valve dialog on the shipped catalogue: the Kvs list at a flow, the Kvs or Dp
// choice, the criteria and actuator combos, and which selection Suggest runs.
#include "cv_support.h"

#include "core/hydraulics.h"
#include "project/waterchar.h"
#include "selection/selectctrllist.h"
#include "ui/mytooltipctrl.h"

#include <QLineEdit>

#include <cstdint>

namespace {

// The names CSelectCVList suggests for the dialog's criteria at the flow (m3/h): by the Kvs when
// above 0, else by the Dp when above 0, else by the flow alone.
QStringList DirectCvSuggestion(CKelDatabase& db, const CDlgIndSelCv& dlg, const CWaterChar* wc, double m3h,
                               double Kvs, double Dp)
{
    // Repeats the search without the dialog's Suggest, using the criteria its combos show at the
    // moment of the call. A test must therefore call it before it changes the dialog again.
    CSortedList candidates;
    db.GetCvList(&candidates, 0, false, false, dlg.Get2w3w(), dlg.GetpComboType()->GetCBCurSelIDPtr().ID,
                 dlg.GetpComboFamily()->GetCBCurSelIDPtr().ID, dlg.GetpComboMaterial()->GetCBCurSelIDPtr().ID,
                 dlg.GetpComboConnect()->GetCBCurSelIDPtr().ID, dlg.GetpComboVersion()->GetCBCurSelIDPtr().ID,
                 dlg.GetpComboPN()->GetCBCurSelIDPtr().ID, 4, dlg.GetSelCtrlType(), 1, 0, INT_MAX, 0, 0, false);
    CSelectCVList list(wc, 1);
    // The pipes are selected before the valves, at the flow in m3/s: 1 m3/h goes in as about
    // 0.000278.
    list.SelectPipes(dynamic_cast<CTable*>(dlg.GetPipeSeriesIDPtr().MP), nullptr, m3h / 3600.0);
    bool mismatch = false;
    // The order matters: with both values given the Kvs decides and the Dp is ignored. The
    // mismatch flag is required by the calls but not used here.
    if (Kvs > 0)
        list.SelectCvForKvs(&candidates, Kvs, mismatch);
    else if (Dp > 0)
        list.SelectCvForDp(&candidates, Dp, mismatch);
    else
        list.SelectCv(&candidates, mismatch);
    // Names keep the order of the selected list, so comparing two results compares the ranking as
    // well as the content. Entries that lead to no product are skipped.
    QStringList names;
    for (const auto& [key, s] : list.GetSelected())
        if (auto* p = dynamic_cast<CDB_Product*>(s->GetIDPtr().MP))
            names.append(p->GetName());
    return names;
}

} // namespace

TEST_F(IndSelCvTest, TheKvsListOffersTheValuesThatMakeSenseAtTheFlow)
{
    // At 1 m3/h and rho 1000 the Dp is 1e5 / Kvs^2 Pa: 0.1 and 0.63 exceed 200000 Pa, 4 is
    // below the proportional minimum of 10000 Pa, 10 below the on-off one of 2000 Pa.
    ProjectFluid()->SetDens(1000.0);
    SetKvsOfAdmitted({0.1, 0.63, 1, 4, 10, 16, 25});
    // The expected lists go two values past the minimum. Proportional: Kvs 1 gives 100000 Pa, then
    // 4 (6250 Pa) and 10 (1000 Pa) are still offered, and 16 (about 390 Pa) is dropped. On-off: 4
    // is above 2000 Pa, so 10 and 16 follow and 25 is dropped. Without a flow there is no Dp to
    // judge by and all seven stay.
    struct Case {
        const char* flow;
        int ctrlType;
        QList<double> offered;
    } cases[] = {
        {"1", CDlgIndSelCv::eCvProportional, {1, 4, 10}},
        {"1", CDlgIndSelCv::eCv3point, {1, 4, 10, 16, 25}},
        {"", CDlgIndSelCv::eCvProportional, {0.1, 0.63, 1, 4, 10, 16, 25}},
        // Last: the valves then control on-off only.
        {"1", CDlgIndSelCv::eCvOnOff, {1, 4, 10, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flow '" << c.flow << "' control type " << c.ctrlType);
        if (c.ctrlType == CDlgIndSelCv::eCvOnOff) {
            // The catalogue's valves are modulating: for once they control on-off only.
            SetCtrlCode("CP_CV_2W", 0);
            // Choosing the current item again makes the dialog list the control types anew, which
            // must happen before on-off is chosen below.
            Choose(m_pCv->GetpCombo2w3w(), m_pCv->GetpCombo2w3w()->currentIndex());
        }
        if (*c.flow)
            Type(m_pCv->GetpEditFlow(), QString::fromLatin1(c.flow));
        else
            m_pCv->GetpEditFlow()->clear();
        ChooseCtrlType(c.ctrlType);
        EXPECT_EQ(KvsItems(), c.offered);
    }
    // Item data: the Kvs in thousandths.
    const QComboBox* kvs = m_pCv->GetpComboKvs();
    // The list is still that of the last case, 1, 4, 10, 16, so item 1 is Kvs 4 and holds 4000.
    // The number is stored as a pointer value, hence the cast back to an integer. In thousandths a
    // Kvs like 0.63 is a whole number too, 630.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(kvs->itemData(1).value<void*>()), 4000);
    EXPECT_EQ(kvs->currentIndex(), 0);
}

// Compares Suggest with direct searches, first with neither value and then with both, to show
// which of them the dialog passes on.
TEST_F(IndSelCvTest, SuggestRanksByTheKvsBeforeAHeldDpAndByTheFlowWithNeither)
{
    const CWaterChar* wc = ProjectFluid()->GetpWC();
    // Neither: the flow alone.
    const QStringList byFlow = CvSuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(byFlow.isEmpty());
    EXPECT_EQ(byFlow, DirectCvSuggestion(DB(), *m_pCv, wc, 1.0, 0.0, 0.0));
    // A Kvs picked while a Dp is held: the Kvs counts.
    KnownKvs();
    // Index 1 is picked next, so the list needs at least two values.
    ASSERT_GT(m_pCv->GetpComboKvs()->count(), 1);
    m_pCv->GetpComboKvs()->setCurrentIndex(1);
    const double Kvs = m_pCv->GetKvs();
    ASSERT_GT(Kvs, 0.0);
    // Set directly, because the Dp edit is closed while the Kvs radio is on. This gives the dialog
    // both values at once.
    m_pCv->SetDp(30000.0);
    const QStringList byKvs = CvSuggestFor(QStringLiteral("1"));
    EXPECT_EQ(m_pCv->GetDpValue(), 30000.0);
    EXPECT_EQ(byKvs, DirectCvSuggestion(DB(), *m_pCv, wc, 1.0, Kvs, 0.0));
    // Makes the check above meaningful: if both searches gave the same ranking, equality with the
    // Kvs result would not show which value counted.
    EXPECT_NE(byKvs, DirectCvSuggestion(DB(), *m_pCv, wc, 1.0, 0.0, 30000.0));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelCvTest, ATypedKvsSurvivesTheRefillsOfTheLowerCriteria)
{
    KnownKvs();
    QLineEdit* edit = m_pCv->GetpComboKvs()->lineEdit();
    edit->setFocus();
    // The typed keys must replace the present text, not add to it. Real key events are used so
    // that the combo sees the input as coming from a user.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3.3"));
    // The casts give the list a single element type, which the loop needs because the getters may
    // return different combo classes.
    for (QComboBox* combo : {static_cast<QComboBox*>(m_pCv->GetpComboMaterial()),
                             static_cast<QComboBox*>(m_pCv->GetpComboConnect()),
                             static_cast<QComboBox*>(m_pCv->GetpComboPN())}) {
        SCOPED_TRACE(GetDlgCtrlID(combo));
        // Choosing the last item makes the dialog refill the criteria below it. The typed 3.3 has
        // to outlive that, as text and as value.
        Choose(combo, combo->count() - 1);
        EXPECT_EQ(m_pCv->GetpComboKvs()->currentText(), QStringLiteral("3.3"));
        EXPECT_DOUBLE_EQ(m_pCv->GetKvs(), 3.3);
    }
}

// Switches from Kvs to Dp and back, since each direction has to open one input and close the
// other.
TEST_F(IndSelCvTest, TheKvsAndDpRadiosSwitchTheirInputs)
{
    KnownKvs();
    QComboBox* kvs = m_pCv->GetpComboKvs();
    ASSERT_GT(kvs->count(), 0);
    EXPECT_TRUE(kvs->isEnabled());
    EXPECT_FALSE(m_pCv->GetpEditDp()->isEnabled());
    // Dp: the Kvs combo empty and disabled, the Dp edit open.
    m_pCv->GetpRadioDp()->click();
    EXPECT_TRUE(m_pCv->GetpRadioDp()->isChecked());
    EXPECT_FALSE(m_pCv->GetpRadioKvs()->isChecked());
    EXPECT_EQ(kvs->count(), 0);
    EXPECT_TRUE(kvs->currentText().isEmpty());
    EXPECT_FALSE(kvs->isEnabled());
    EXPECT_TRUE(m_pCv->GetpEditDp()->isEnabled());
    EXPECT_FALSE(m_pCv->GetpEditDp()->isReadOnly());
    // Kvs again: rebuilt, the Dp unknown.
    m_pCv->GetpRadioKvs()->click();
    EXPECT_GT(kvs->count(), 0);
    EXPECT_EQ(kvs->currentIndex(), 0);
    EXPECT_TRUE(kvs->isEnabled());
    // An unknown Dp shows as this text and reads as 0.0, the value that the search takes for no Dp
    // given.
    EXPECT_EQ(m_pCv->GetpEditDp()->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(m_pCv->GetDpValue(), 0.0);
}

// Unchecking closes the inputs but does not clear a Dp that was already read, so the next Suggest
// still ranks by it.
TEST_F(IndSelCvTest, UncheckingTheKvsDpGroupDisablesItsInputsButKeepsADpRead)
{
    KnownDp();
    Type(m_pCv->GetpEditDp(), QStringLiteral("30"));
    ASSERT_FALSE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    // Read back after Suggest has taken in the edit, so the test needs no assumption about the
    // unit in which 30 was typed.
    const double Dp = m_pCv->GetDpValue();
    ASSERT_GT(Dp, 0.0);
    ClickKvsDpGroup();
    EXPECT_EQ(m_pCv->GetpGroupKvsDp()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_FALSE(m_pCv->GetpRadioKvs()->isEnabled());
    EXPECT_FALSE(m_pCv->GetpRadioDp()->isEnabled());
    EXPECT_FALSE(m_pCv->GetpEditDp()->isEnabled());
    EXPECT_FALSE(m_pCv->GetpComboKvs()->isEnabled());
    const QStringList shown = CvSuggestFor(QStringLiteral("1"));
    EXPECT_EQ(m_pCv->GetDpValue(), Dp);
    EXPECT_EQ(shown, DirectCvSuggestion(DB(), *m_pCv, ProjectFluid()->GetpWC(), 1.0, 0.0, Dp));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelCvTest, UncheckingTheSetOptionOnlyResetsTheView)
{
    m_pCv->GetpCheckSet()->setChecked(true);
    // setChecked() does not send the clicked signal, so the handler is called by hand, here and
    // when the option is switched off.
    m_pCv->OnBnClickedSetOption();
    ASSERT_FALSE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    QStringList items[3];
    QComboBox* actuator[3] = {m_pCv->GetpComboPowerSupply(), m_pCv->GetpComboInputSignal(), m_pCv->GetpComboFailSafe()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < actuator[i]->count(); ++j)
            items[i].append(actuator[i]->itemText(j));
    // The count is taken just before the option is switched off, so exactly one reset has to come
    // from that step. The saved item texts show that the actuator combos were not filled
    // differently.
    const int resets = m_pCvView->resets;
    m_pCv->GetpCheckSet()->setChecked(false);
    m_pCv->OnBnClickedSetOption();
    EXPECT_EQ(m_pCvView->resets, resets + 1);
    EXPECT_TRUE(m_pCvView->IsEmpty());
    for (int i = 0; i < 3; ++i) {
        QStringList now;
        for (int j = 0; j < actuator[i]->count(); ++j)
            now.append(actuator[i]->itemText(j));
        EXPECT_EQ(now, items[i]) << i;
    }
}

TEST_F(IndSelCvTest, TheFailSafeAllItemStandsOnlyOverTwoValues)
{
    QComboBox* failSafe = m_pCv->GetpComboFailSafe();
    // No fail-safe has the value -1, so nothing is remembered and the all item becomes the
    // selection. More than two items means the all item plus at least two values.
    m_pCv->FillFailSafeCombo(-1);
    ASSERT_GT(failSafe->count(), 2);
    EXPECT_EQ(failSafe->itemData(0).toInt(), CDlgIndSelCv::kFailSafeAll);
    EXPECT_EQ(failSafe->currentIndex(), 0);
    EXPECT_TRUE(failSafe->isEnabled());
    // A remembered value that is there is selected; one that is gone selects the all item.
    const int present = failSafe->itemData(failSafe->count() - 1).toInt();
    m_pCv->FillFailSafeCombo(present);
    EXPECT_EQ(failSafe->currentIndex(), failSafe->count() - 1);
    EXPECT_EQ(m_pCv->GetSelFailSafe(), present);
    // Looks for a value from 0 to 2 that the combo does not offer. When all three are there, gone
    // stays -1 and this check is left out.
    int gone = -1;
    for (int v = 0; v < 3 && gone < 0; ++v)
        if (failSafe->findData(v) < 0)
            gone = v;
    if (gone >= 0) {
        m_pCv->FillFailSafeCombo(gone);
        EXPECT_EQ(failSafe->currentIndex(), 0);
    }
    // Without an input signal there is nothing to choose.
    m_pCv->GetpComboInputSignal()->clear();
    // The remembered value was valid a moment ago, yet without an input signal the combo stays
    // empty and disabled.
    m_pCv->FillFailSafeCombo(present);
    EXPECT_EQ(failSafe->count(), 0);
    EXPECT_FALSE(failSafe->isEnabled());
}

TEST_F(IndSelCvTest, TheValveCoefficientUnitNamesTheKvsRadioAndTheKvsQuestion)
{
    EXPECT_EQ(m_pCv->GetpRadioKvs()->text(), QStringLiteral("Kvs"));
    // The radio's text is set once, by a dialog made after the unit changed.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    CDlgIndSelCv other;
    EXPECT_EQ(other.GetpRadioKvs()->text(), QStringLiteral("Cv"));
    KnownKvs();
    // An empty Kvs raises the same question as a text that is no number.
    m_pCv->GetpComboKvs()->setEditText(QString());
    m_Answers.push_back(IDNO);
    CvSuggestFor(QStringLiteral("1"));
    ASSERT_EQ(AskedIds(), QList<int>{21679});
    // This dialog was made before the unit changed, so its question looks up the unit when it
    // asks, unlike the radio text.
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("control valve Cv.")));
}

TEST_F(IndSelCvTest, TheCaptionAndTheTipsReadAsTheUserSeesThem)
{
    EXPECT_EQ(m_pCv->GetDlgCaption(), QStringLiteral("Control valve"));
    QComboBox* ctrl = m_pCv->GetpComboCtrlType();
    ASSERT_GT(ctrl->count(), 1);
    Choose(ctrl, 1);
    EXPECT_EQ(m_pCv->GetToolTip()->GetToolText(ctrl), ctrl->itemText(1));
}

// Without the parameter object loading returns -1 and leaves the chosen control type as it is, and
// saving does not create the object again.
TEST_F(IndSelCvTest, WithoutTheProjectsParametersANewDocumentLoadsNothing)
{
    Choose(m_pCv->GetpComboCtrlType(), m_pCv->GetpComboCtrlType()->count() - 1);
    const int ctrlType = m_pCv->GetSelCtrlType();
    IDPTR parameters = m_Project.Get(QStringLiteral("PARAM_INDSEL"));
    ASSERT_NE(parameters.MP, nullptr);
    m_Project.DeleteObject(parameters, true);
    EXPECT_EQ(m_pCv->OnNewDocument(0, 0), -1);
    EXPECT_EQ(m_pCv->GetSelCtrlType(), ctrlType);
    m_pCv->SaveSelectionParameters();
    EXPECT_EQ(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP, nullptr);
}

TEST_F(IndSelCvTest, WithoutControlValvesInTheMarketANewDocumentLeavesTheInputsUnloaded)
{
    m_App->SetCvUsed(false);
    // Returns 0 and not -1: the parameters are there, but the inputs stay unloaded. Suggest then
    // ends without rows and without a question, even with a valid flow.
    EXPECT_EQ(m_pCv->OnNewDocument(0, 0), 0);
    EXPECT_FALSE(m_pCv->IsInputsReady());
    // Suggest waits for inputs.
    EXPECT_TRUE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
}
