// The balancing-valve result view on the real frame and dialog over the shipped catalogue: the
// valve sheet's rows, marks, columns and pipes for fixture suggestion lists, picking rows by
// mouse and keyboard, the accessory sheet, the context menu, the widths and a rendered image.
#include "indsel_support.h"

#include "project/selectpipe.h"
#include "project/techparam.h"

#include <functional>


TEST_F(BvViewTest, TheBestValveOfTheShippedCatalogueStandsGreenAndAClickOpensTheAccessoriesOfAValveWithThem)
{
    const QStringList names = SuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(names.isEmpty());
    // indexOf gives -1 for a name that is not suggested. The assert on the next line stops there
    // and prints the names found, since a negative index would address no valve row.
    const int best = int(names.indexOf(QStringLiteral("BVT 20")));
    ASSERT_GE(best, 0) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(Fore(CRViewSSelBv::ColName, Row(best)), RV_COLOR_BEST);
    // The focus waits on the first valve row.
    EXPECT_EQ(m_pView->GetFocusSheet(), Sheet(1));
    EXPECT_EQ(m_pView->GetFocusRow(), CRViewSSelBv::kFirstRow);
    // With nothing ticked there is nothing to take over, so the button waits for the click below.
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());

    // A real click on the name, delivered as the grid posts it.
    CSSheet* grid = Grid();
    const int row = Row(best);
    // A range of one cell gives that cell's rectangle in the coordinates of the viewport, which is
    // where the mouse event is sent. The offsets of 5 and 3 keep the point inside the cell.
    const CSheetRect cell = grid->GetRangeClientRect(CRViewSSelBv::ColName, row, CRViewSSelBv::ColName, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 5, cell.top + 3));
    // The click reaches the view through the event queue, so the queue has to be worked off before
    // the tick can be checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ticked(best));
    EXPECT_EQ(quint32(Grid()->GetBackColor(CRViewSSelBv::ColName, Row(best))), RV_COLOR_SELECTED);
    // The rows button hides the other rows, so it is expected just when there is more than one
    // suggestion.
    EXPECT_EQ(m_pView->GetRowsButton() != nullptr, names.size() > 1);
    ASSERT_NE(Grid(CRViewSSelBv::kAccessorySheet), nullptr);
    EXPECT_EQ(Grid(CRViewSSelBv::kAccessorySheet)->GetCellText(2, 2), QStringLiteral("Accessories on valve"));
    EXPECT_FALSE(m_pView->GetCheckboxes().empty());
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
}

// Part of what a fixture case checks after its list is shown.
struct BvCase {
    const char* name;
    // May set dialog controls as well as suggestions, because it runs before the view reads either
    // of them.
    std::function<void(FixtureList&)> fill;
    // Runs while the list is still shown, before the view is reset.
    std::function<void()> check;
};

// Runs a table of cases through one loop: the dialog controls go back to neutral, fill prepares
// list and controls, Show builds the sheet, check clicks and reads it, and Reset empties the view
// for the next case.
TEST_F(BvViewTest, TheValveSheetFollowsTheSuggestionsFlagsAndInputs)
{
    const std::vector<CDB_KelProduct*> bv = BalancingValves();
    ASSERT_GE(bv.size(), 4u);
    // This list may be empty without stopping the test here; the one case that needs such a valve
    // asserts it for itself.
    const std::vector<CDB_KelProduct*> venturi = Valves(QStringLiteral("RVTYPE_VV"));
    using V = CRViewSSelBv;
    const BvCase cases[] = {
        {"a single row ticks without rows button and unticks again",
         [&](FixtureList& l) { l.Add(bv[0], CSelectedBase::eBest); },
         [&]() {
             Click(0);
             EXPECT_TRUE(Ticked(0));
             EXPECT_EQ(m_pView->GetRowsButton(), nullptr);
             EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
             // The same click as before now releases the valve, and everything that hung on the
             // choice has to go with it: the selected product, the accessory sheet and the enabled
             // button.
             Click(0);
             EXPECT_FALSE(Ticked(0));
             EXPECT_EQ(m_pView->GetSelectedBv(), nullptr);
             EXPECT_EQ(Sheet(V::kAccessorySheet), nullptr);
             EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
         }},
        {"several rows: the rows button hides the others, a second click restores them",
         [&](FixtureList& l) { l.Add(bv[0]); l.Add(bv[1]); l.Add(bv[2]); },
         [&]() {
             Click(0);
             ASSERT_NE(m_pView->GetRowsButton(), nullptr);
             EXPECT_EQ(m_pView->GetRowsButton()->GetRow(), Row(0));
             EXPECT_EQ(m_pView->GetRowsButton()->GetCol(), V::ColButton);
             // Pressing the button folds the other rows away while the ticked row stays in sight.
             ClickCell(V::ColButton, Row(0));
             EXPECT_TRUE(Hidden(Row(1)));
             EXPECT_TRUE(Hidden(Row(2)));
             EXPECT_FALSE(Hidden(Row(0)));
             // Releasing the valve while the others are folded must also unfold them, or they
             // would be out of reach once the button is gone.
             Click(0);
             EXPECT_FALSE(Ticked(0));
             EXPECT_FALSE(Hidden(Row(1)));
             EXPECT_FALSE(Hidden(Row(2)));
             EXPECT_EQ(m_pView->GetRowsButton(), nullptr);
             // Where the button stood, a click picks the row again.
             ClickCell(V::ColButton, Row(0));
             EXPECT_TRUE(Ticked(0));
         }},
        {"another row moves the tick, the button and the accessory sheet",
         [&](FixtureList& l) { l.Add(bv[0]); l.Add(bv[1]); },
         [&]() {
             Click(0);
             // No release comes in between: choosing row 1 has to undo the tick, colour and button
             // of row 0 by itself.
             Click(1);
             EXPECT_FALSE(Ticked(0));
             EXPECT_TRUE(Ticked(1));
             EXPECT_NE(quint32(Grid()->GetBackColor(V::ColName, Row(0))), RV_COLOR_SELECTED);
             ASSERT_NE(m_pView->GetRowsButton(), nullptr);
             EXPECT_EQ(m_pView->GetRowsButton()->GetRow(), Row(1));
             EXPECT_EQ(m_pView->GetSelectedRow(), Row(1));
             // Each box must point at the accessory sheet that exists now; one left over from the
             // first valve would name another sheet.
             for (const CCDBCheckboxAccessory* box : m_pView->GetCheckboxes())
                 EXPECT_EQ(box->GetSheetDescription(), Sheet(V::kAccessorySheet));
         }},
        {"lower priorities wait behind the separator and its button",
         [&](FixtureList& l) {
             l.Add(bv[0], CSelectedBase::eBest);
             l.Add(bv[1], CSelectedBase::eNotBestPriority);
             l.Add(bv[2], CSelectedBase::eNotBestPriority);
         },
         [&]() {
             // Exactly one row lies between the two priorities. If Row(0) were 5, the separator
             // would be 6 and Row(1) would be 7.
             const int separator = Row(1) - 1;
             EXPECT_EQ(separator, Row(0) + 1);
             // The button is the description of the separator's cell, so the cast proves both its
             // place and its kind.
             auto* button =
                 dynamic_cast<CCDButtonShowAllPriorities*>(Sheet(1)->GetCellDescription(V::ColButton, separator));
             ASSERT_NE(button, nullptr);
             EXPECT_TRUE(Hidden(Row(1)));
             EXPECT_TRUE(Hidden(Row(2)));
             int lower = 0;
             // The sheet itself carries the number of lower-priority rows as a user parameter; two
             // of the three suggestions are marked so.
             Sheet(1)->GetUserParam(SV_LOWER_PRIORITY_COUNT, &lower);
             EXPECT_EQ(lower, 2);
             ClickCell(V::ColButton, separator);
             EXPECT_FALSE(Hidden(Row(1)));
             EXPECT_TRUE(m_pView->IsShowAllPriorities());
             // A second press folds the lower priorities again, which is the state the next steps
             // start from.
             ClickCell(V::ColButton, separator);
             EXPECT_TRUE(Hidden(Row(2)));
             // The rows button twice gives each row the visibility it had, hidden ones included.
             Click(0);
             // A row has to be ticked first, since the rows button exists only beside a chosen
             // valve. The first press hides the separator too, the second brings it back but
             // leaves rows 1 and 2 folded as they were.
             ClickCell(V::ColButton, Row(0));
             EXPECT_TRUE(Hidden(separator));
             ClickCell(V::ColButton, Row(0));
             EXPECT_FALSE(Hidden(separator));
             EXPECT_TRUE(Hidden(Row(1)));
             EXPECT_TRUE(Hidden(Row(2)));
         }},
        {"only lower priorities: the separator row is hidden",
         [&](FixtureList& l) { l.Add(bv[0], CSelectedBase::eNotBestPriority); },
         [&]() {
             // With no better row above it there is nothing to separate, and the lower-priority
             // row shows without any press on a button.
             EXPECT_TRUE(Hidden(Row(0) - 1));
             EXPECT_FALSE(Hidden(Row(0)));
         }},
        {"a Dp entered hides Dp 50%",
         [&](FixtureList& l) {
             // The group stays checked in the dialog after this case; the loop unchecks it before
             // the next one.
             m_pDlg->GetpGroupDp()->SetCheck(CXGroupBox::BST_CHECKED);
             l.Add(bv[0]);
         },
         [&]() {
             EXPECT_TRUE(ColHidden(V::ColDpHalfOpen));
             EXPECT_FALSE(ColHidden(V::ColDp));
             EXPECT_FALSE(ColHidden(V::ColSetting));
             EXPECT_TRUE(ColHidden(V::ColDpSignal));
         }},
        {"a Kv-signal valve with a characteristic and no Dp shows the signal instead of the Dp",
         [&](FixtureList& l) {
             ASSERT_FALSE(venturi.empty());
             ASSERT_NE(venturi[0]->GetValveCharacteristic(), nullptr);
             l.Add(venturi[0]);
         },
         [&]() {
             // The signal column takes the place of the Dp column, and Dp 50% is hidden although
             // no Dp was entered.
             EXPECT_TRUE(ColHidden(V::ColDp));
             EXPECT_FALSE(ColHidden(V::ColDpSignal));
             EXPECT_FALSE(ColHidden(V::ColDpFullOpen));
             EXPECT_TRUE(ColHidden(V::ColDpHalfOpen));
         }},
        {"an empty list leaves the sheet empty with the focus on the first valve row",
         [&](FixtureList&) {},
         [&]() {
             EXPECT_TRUE(m_pView->GetNames().isEmpty());
             // The focus row is still kFirstRow although no valve row exists, so code that uses it
             // cannot take the row for granted.
             EXPECT_LE(SSGetMaxRows(Grid()), 1);
             EXPECT_EQ(m_pView->GetFocusRow(), V::kFirstRow);
         }},
        {"a suggestion of something else than a maker's product is skipped",
         [&](FixtureList& l) {
             l.Add(bv[0]);
             // Add returns the new suggestion, and Init then puts an accessory in place of the
             // valve. Its neighbours must follow each other in the names without a gap.
             l.Add(bv[1])->Init(DB().Get(QStringLiteral("ACC_MP_PAIR")));
             l.Add(bv[2]);
         },
         [&]() {
             EXPECT_EQ(m_pView->GetNames(), (QStringList{bv[0]->GetName(), bv[2]->GetName()}));
         }},
        {"a chosen material hides the material",
         [&](FixtureList& l) {
             ASSERT_GT(m_pDlg->GetpComboMaterial()->count(), 1);
             // Index 0 is the state the loop sets before each case, so any later entry counts as a
             // chosen material.
             m_pDlg->GetpComboMaterial()->setCurrentIndex(1);
             l.Add(bv[0]);
         },
         [&]() {
             EXPECT_TRUE(ColHidden(V::ColMaterial));
             EXPECT_FALSE(ColHidden(V::ColConnection));
         }},
        {"a Dp above the valve's maximum is red with the name; orange marks and the footnote",
         [&](FixtureList& l) {
             // The limit is read from the list's own technical parameters and doubled, so the case
             // does not depend on the figure in the catalogue.
             const double maxDp = l.GetpTechParam()->GetValveMaxDp(bv[0]);
             l.Add(bv[0], CSelectedBase::eDp | CSelectedBase::eSetting, maxDp * 2);
             l.Add(bv[1], CSelectedBase::eBest | CSelectedBase::eDp, 100.0);
             // The flag is set on the shared catalogue object, not on a copy, and has to be taken
             // back in check.
             bv[2]->SetDeleted(true);
             l.Add(bv[2], CSelectedBase::eFullyOpen);
         },
         [&]() {
             // Show has already written the row by now, so the flag can be cleared before the
             // texts are read.
             bv[2]->SetDeleted(false);
             EXPECT_EQ(Fore(V::ColDp, Row(0)), RV_COLOR_ERROR);
             EXPECT_EQ(Fore(V::ColName, Row(0)), RV_COLOR_ERROR);
             EXPECT_EQ(Fore(V::ColSetting, Row(0)), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(V::ColDp, Row(1)), RV_COLOR_WARNING);
             EXPECT_EQ(Fore(V::ColName, Row(1)), RV_COLOR_BEST);
             // The deleted valve takes footnote 2 because the fully open setting below uses
             // footnote 1. A valve named X would read "* X * (2)".
             EXPECT_EQ(Grid()->GetCellText(V::ColName, Row(2)), QStringLiteral("* %1 * (2)").arg(bv[2]->GetName()));
             EXPECT_TRUE(Grid()->GetCellText(V::ColSetting, Row(2)).endsWith(QStringLiteral(" (1)")));
             // The footnote text stands two rows below the last valve row.
             EXPECT_EQ(Grid()->GetCellText(V::ColCheck, Row(2) + 2), QStringLiteral("(2) This valve is deleted"));
         }},
        {"equal pipes merge over consecutive rows",
         [&](FixtureList& l) {
             // The same valve twice: the same pipe, linear Dp and velocity.
             for (CDB_KelProduct* p : bv) {
                 // Looks for the first valve whose size has a pipe in this list, since rows
                 // without a pipe would give nothing to merge.
                 CSelectPipe pipe;
                 l.GetPipe(p->GetSizeKey(), pipe);
                 if (pipe.GetpPipe()) {
                     l.Add(p);
                     l.Add(p);
                     break;
                 }
             }
             ASSERT_EQ(l.GetCount(), 2);
         },
         [&]() {
             int col = 0, row = 0, cols = 0, rows = 0;
             // The lower of the two rows is asked, and the answer must name the upper one as the
             // start: row equals Row(0) with a height of 2.
             ASSERT_EQ(SSGetCellSpan(Grid(), V::ColPipeName, Row(1), &col, &row, &cols, &rows), 1);
             EXPECT_EQ(row, Row(0));
             EXPECT_EQ(rows, 2);
         }},
    };
    for (const BvCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialog controls outlast a case, so they are set back before fill, which may change them
        // again.
        m_pDlg->GetpGroupDp()->SetCheck(CXGroupBox::BST_UNCHECKED);
        m_pDlg->GetpComboMaterial()->setCurrentIndex(0);
        std::unique_ptr<FixtureList> list = NewList();
        // A failed assert inside a case leaves just that lambda, so the loop still goes on to the
        // remaining cases.
        c.fill(*list);
        Show(list.get());
        c.check();
        // The view lets go of the suggestions before the list is destroyed at the end of the
        // round.
        m_pView->Reset();
    }
}
