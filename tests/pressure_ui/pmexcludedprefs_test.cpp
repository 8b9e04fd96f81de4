// The rejected-products dialog over the real result view and the preferences dialog, both
// driven headless on their real widgets in the real frame over the shipped catalogue: the rows,
// counts, tips and layout of the rejected products; the check boxes, the redundancy choice and
// what OK reports to the ribbon's command.
#include "pressure_ui_support.h"

#include "catalogue/productset.h"
#include "catalogue/values.h"
#include "pressure/ui/dlgindselpmexcludedproducts.h"
#include "pressure/ui/dlgpmwqselectionprefs.h"
#include "ui/ssheet.h"

#include <QGroupBox>
#include <QTimer>

namespace {

// Acts on the modal dialog of the class as soon as it is up (polling, so that it works whenever
// the dialog's event loop starts); the action must close it.
template <typename T>
void OnModalShown(std::function<void(T&)> act)
{
    // On the heap and without a parent, because it has to outlive this function: the dialog opens
    // only after the function has returned.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Timer and action are captured by value for the same reason. What the action itself captures
    // by reference must live until the modal call is over.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // A modal dialog of another class gives null here, and the polling simply goes on.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            // Stopped before the action runs, so that a tick during the action cannot start it a
            // second time. deleteLater is used because the timer is still inside its own signal.
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

// A rejected vessel of the catalogue's first proposed vessel with the texts.
std::unique_ptr<CSelectedVssl> RejectedVessel(const IDPTR& vessel, const QStringList& texts)
{
    auto p = std::make_unique<CSelectedVssl>();
    p->SetProductIDPtr(vessel);
    p->SetNbreOfVssl(1);
    // The texts are the reasons for the rejection. An empty list is allowed and makes a product
    // that the dialog does not list.
    p->AddMessages(texts);
    return p;
}

// Starts each test from a finished Suggest on the real frame. The tests then append their own
// rejected products to the dialog's list, using m_Vessel so that the rows have a real catalogue
// product to name.
class PMExcludedTest : public PMDialogTest {
protected:
    void SetUp() override
    {
        PMDialogTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so the failure
        // has to be looked up here before its members are used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Suggest());
        m_pList = m_pDlg->GetSelectPMList();
        ASSERT_NE(m_pList, nullptr);
        CSelectedPMBase* first = m_pList->GetFirstProductInOrder(CSelectPMList::eVessels);
        ASSERT_NE(first, nullptr);
        m_Vessel = first->GetProductIDPtr();
    }
    // The tip the grid would show over the row; empty when none.
    static QString TipOf(CDlgIndSelPMExcludedProducts& dialog, int row)
    {
        CGridTextTipNotify tip;
        tip.Col = 2;
        tip.Row = row;
        // Calls the grid's tip handler directly, so no mouse has to hover. Show decides whether
        // there is a tip at all; the text counts only then.
        dialog.OnTextTipFetch(tip);
        return tip.Show ? tip.Text : QString();
    }
    static bool BottomBorder(CSSheet* grid, int col, int row)
    {
        quint16 style = 0;
        quint32 colour = 0;
        // Style and colour are compared only after GetBorder has reported success. The line must
        // be solid and of colour 0.
        return grid->GetBorder(col, row, SS_BORDER_BOTTOM, &style, &colour) && style == SS_BORDER_STYLE_SOLID &&
               colour == 0;
    }

    // Belongs to the pressure-maintenance dialog; the tests add to it but do not delete it.
    CSelectPMList* m_pList = nullptr;
    IDPTR m_Vessel;
};

TEST_F(PMExcludedTest, AKindWithoutRejectedProductsShowsTheHeaderAndItsBordersOnly)
{
    // The selection must have no rejected products of this kind. The other tests that append to
    // the same kind count their rows from this empty state.
    ASSERT_FALSE(m_pList->HasProductsInList(CSelectPMList::eIntermediateVessels, true));
    CDlgIndSelPMExcludedProducts dialog(m_pList, CSelectPMList::eIntermediateVessels, m_pView);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), PMText(24419));
    EXPECT_EQ(dialog.GetCloseButton()->text(), PMText(21688));
    CSSheet* grid = dialog.GetSheet();
    ASSERT_NE(grid, nullptr);
    // Four rows are header, so the first product stands in row 5. The later tests count on this
    // offset.
    EXPECT_EQ(SSGetMaxRows(grid), 4);
    EXPECT_EQ(grid->GetCellText(1, 3), QStringLiteral("Exclude reason number"));
    const int cols = SSGetMaxCols(grid);
    // The last column is left out of the border check, here and in the tests below.
    for (int col : {1, 2, cols - 1})
        EXPECT_TRUE(BottomBorder(grid, col, 4)) << col;
    EXPECT_EQ(TipOf(dialog, 4), QString());
}

TEST_F(PMExcludedTest, ListedRowsCountTheirTextsAndTipThem)
{
    const int kind = CSelectPMList::eIntermediateVessels;
    // The product is handed over as a unique_ptr, so the list owns it from here on.
    m_pList->AppendProduct(kind, true, RejectedVessel(m_Vessel, {QStringLiteral("Too small")}));
    m_pList->AppendProduct(kind, true, RejectedVessel(m_Vessel, {}));
    m_pList->AppendProduct(kind, true, RejectedVessel(m_Vessel, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    CDlgIndSelPMExcludedProducts dialog(m_pList, kind, m_pView);
    ASSERT_TRUE(dialog.OnInitDialog());
    CSSheet* grid = dialog.GetSheet();
    ASSERT_NE(grid, nullptr);
    // The product without texts is not listed: the next one takes its row.
    ASSERT_EQ(SSGetMaxRows(grid), 6);
    // A single text is shown as it is; several become one line each with a leading dash, separated
    // by CR LF. Three products were appended and one has no texts, which leaves rows 5 and 6.
    const struct {
        int row;
        const char* count;
        const char* tip;
    } cases[] = {{5, "1", "Too small"}, {6, "3", " - a\r\n - b\r\n - c"}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid->GetCellText(1, c.row), QLatin1String(c.count)) << c.row;
        EXPECT_EQ(TipOf(dialog, c.row), QLatin1String(c.tip)) << c.row;
    }
    // The closing border has moved from the header's row 4 down to the last product row.
    EXPECT_TRUE(BottomBorder(grid, 1, 6));
    EXPECT_TRUE(BottomBorder(grid, SSGetMaxCols(grid) - 1, 6));
    // The product columns follow the count: the vessel's name as the view writes it.
    EXPECT_FALSE(grid->GetCellText(5, 5).isEmpty());
}

TEST_F(PMExcludedTest, ACombinationCountsBothPartsWithTheDevicesTextsFirst)
{
    // Builds a device and a cartridge with three texts between them. Only the set differs: without
    // it the combination is expected to be missing from the rows.
    const auto combination = [](bool withSet) {
        auto c = std::make_unique<CSelectedWaterTreatmentCombination>();
        c->SetSet(withSet ? dynamic_cast<CDB_Set*>(s_pDB->Get(QStringLiteral("WTSET_FILL_SOFT12")).MP) : nullptr);
        c->GetMakeUpPart()->SetProductIDPtr(s_pDB->Get(QStringLiteral("BRUMO_FILL")));
        c->GetMakeUpPart()->AddMessages({QStringLiteral("device 1"), QStringLiteral("device 2")});
        c->GetRefillPart()->SetProductIDPtr(s_pDB->Get(QStringLiteral("CART_SOFT_12")));
        c->GetRefillPart()->AddMessages({QStringLiteral("cartridge")});
        return c;
    };
    // If the catalogue lacked this set, the cast in the lambda would give null and the second
    // combination would be left out as well, for the wrong reason.
    ASSERT_TRUE(dynamic_cast<CDB_Set*>(s_pDB->Get(QStringLiteral("WTSET_FILL_SOFT12")).MP));
    m_pList->AppendProduct(CSelectPMList::eMakeUp, true, combination(false));
    m_pList->AppendProduct(CSelectPMList::eMakeUp, true, combination(true));
    // A make-up device of its own in the same list counts by itself.
    auto device = std::make_unique<CSelectedPMBase>(CSelectedPMBase::eMakeUp);
    device->SetProductIDPtr(s_pDB->Get(QStringLiteral("BRUMO_FILL")));
    device->AddMessages({QStringLiteral("alone")});
    m_pList->AppendProduct(CSelectPMList::eMakeUp, true, std::move(device));
    CDlgIndSelPMExcludedProducts dialog(m_pList, CSelectPMList::eMakeUp, m_pView);
    ASSERT_TRUE(dialog.OnInitDialog());
    CSSheet* grid = dialog.GetSheet();
    ASSERT_NE(grid, nullptr);
    // Three entries were appended and one is dropped: four header rows plus two make 6.
    ASSERT_EQ(SSGetMaxRows(grid), 6) << "the combination without its set is left out";
    // Two texts of the device and one of the cartridge are counted together, and the tip lists
    // them in the same order.
    EXPECT_EQ(grid->GetCellText(1, 5), QStringLiteral("3"));
    EXPECT_EQ(TipOf(dialog, 5), QStringLiteral(" - device 1\r\n - device 2\r\n - cartridge"));
    EXPECT_EQ(grid->GetCellText(1, 6), QStringLiteral("1"));
    EXPECT_EQ(TipOf(dialog, 6), QStringLiteral("alone"));
}

TEST_F(PMExcludedTest, ShrinkingStopsAtTheMinimumAndWideningSharesTheWidthInProportion)
{
    const int kind = CSelectPMList::eIntermediateVessels;
    m_pList->AppendProduct(kind, true, RejectedVessel(m_Vessel, {QStringLiteral("Too small")}));
    CDlgIndSelPMExcludedProducts dialog(m_pList, kind, m_pView);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();
    // Below the minimum in both directions, so width and height must each stop at 400.
    dialog.resize(300, 250);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(400, 400));

    dialog.resize(1500, 600);
    QCoreApplication::processEvents();
    CSSheet* grid = dialog.GetSheet();
    const std::map<int, int>& recorded = dialog.GetRecordedWidths();
    const int sum = dialog.GetRecordedSum();
    // The sum is the divisor of the proportion below, so zero has to be ruled out first.
    ASSERT_GT(sum, 0);
    QRect cells;
    SSGetClientRect(grid, &cells);
    // A client area narrower than the grid means that a vertical scroll bar is shown, and its
    // width is not available to the columns.
    const int scrollBar = cells.width() < grid->rect().width() ? grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // The integer arithmetic gives 7 * 3 / 2 = 10 for each side, so without a scroll bar 1500 - 20
    // = 1480 pixels remain.
    const int available = 1500 - 2 * (7 * 3 / 2) - scrollBar;
    // Only when there is more room than the recorded widths need can each column be expected to be
    // at least as wide as recorded.
    ASSERT_GT(available, sum);
    const int cols = SSGetMaxCols(grid);
    int total = 0;
    for (int col = 1; col < cols; ++col) {
        // Hidden columns take no share and must not be added to the total either.
        if (SSIsColHidden(grid, col))
            continue;
        // Multiplied before dividing, so that the fraction is lost only once. A recorded width of
        // 100 in a sum of 740 with 1480 available gives 200. The 64-bit product leaves room for
        // large widths.
        const int expected = int(qint64(available) * recorded.at(col) / sum);
        EXPECT_EQ(grid->GetColWidthInPixels(col), expected) << col;
        EXPECT_GE(grid->GetColWidthInPixels(col), recorded.at(col)) << col;
        total += expected;
    }
    // Rounding down leaves a few pixels over. They go to the last column, so that the widths
    // together fill the available space exactly.
    EXPECT_EQ(grid->GetColWidthInPixels(cols), available - total) << "the last column takes the remainder";
    // The button keeps its size at the bottom right.
    EXPECT_EQ(dialog.GetCloseButton()->geometry().bottomRight() + QPoint(1, 1), QPoint(1500 - 10, 600 - 10));
}

TEST_F(PMExcludedTest, WithoutASelectionListTheDialogDoesNotOpen)
{
    CDlgIndSelPMExcludedProducts dialog(nullptr, CSelectPMList::eVessels, m_pView);
    // Returns at once instead of waiting for a user, so nothing has to close the dialog, and the
    // grid is not even created.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetSheet(), nullptr);
}

TEST_F(PMExcludedTest, TheViewsLinkOpensTheRejectedProductsOfItsSheet)
{
    ASSERT_TRUE(m_pList->HasProductsInList(CSelectPMList::eVessels, true));
    CSheetDescription* sheet = m_pView->GetSheet(CRViewSSelPM::kVesselSheet);
    ASSERT_NE(sheet, nullptr);
    QList<CCellDescription*> links;
    sheet->GetCellDescriptions(links, CD_LINK);
    ASSERT_EQ(links.size(), 1);
    // Only products with at least one text count, because the dialog leaves the others out.
    int rejectedRows = 0;
    // The list keeps the position of this walk itself, so walks must not be nested. This one is
    // finished before the dialog opens on the same list.
    for (CSelectedPMBase* p = m_pList->GetFirstProductInOrder(CSelectPMList::eVessels, true); p;
         p = m_pList->GetNextProductInOrder(CSelectPMList::eVessels, true))
        rejectedRows += p->GetMessageCount() > 0 ? 1 : 0;
    // A value that no dialog can produce, so a dialog that never appeared is not taken for one
    // without rows.
    int shownRows = -1;
    QString caption;
    // Armed before the click, because OnCellClicked comes back only when the modal dialog is
    // closed. That is also why the locals may be captured by reference.
    OnModalShown<CDlgIndSelPMExcludedProducts>([&](CDlgIndSelPMExcludedProducts& dialog) {
        caption = dialog.windowTitle();
        // Takes off the four header rows to get the number of products shown.
        shownRows = SSGetMaxRows(dialog.GetSheet()) - 4;
        dialog.GetCloseButton()->click();
    });
    m_pView->OnCellClicked(sheet, links[0]->GetCol(), links[0]->GetRow());
    EXPECT_EQ(caption, PMText(24419));
    EXPECT_EQ(shownRows, rejectedRows);
}

// ---- Preferences ------------------------------------------------------------------------------

using PMPrefsTest = PMDialogTest;

TEST_F(PMPrefsTest, TheCommandReportsAChangeOnlyWhenOkChangedAValue)
{
    const struct {
        const char* name;
        bool toggle;
        bool viewReset;
    } cases[] = {{"OK without a change", false, false}, {"OK with a change", true, true}};
    for (const auto& c : cases) {
        // Suggested anew in each round, so that there is a vessel sheet whose disappearance can be
        // seen.
        ASSERT_TRUE(Suggest()) << c.name;
        const bool before = m_pDlg->GetPrefs().GetPrefValue(CPMWQPrefs::ePrefDegassingEcoAuto);
        OnModalShown<CDlgPMWQSelectionPrefs>([&](CDlgPMWQSelectionPrefs& dialog) {
            if (c.toggle)
                dialog.GetCheckBox(CPMWQPrefs::ePrefDegassingEcoAuto)->click();
            dialog.GetOkButton()->click();
        });
        // The command's enabled state must be current before it is triggered: a disabled action
        // ignores trigger(), and then no dialog would appear for the waiting timer.
        m_Frame->UpdateCommandStates();
        ASSERT_TRUE(m_Frame->GetCommand(9075)->isEnabled()) << c.name;
        m_Frame->GetCommand(9075)->trigger();
        QCoreApplication::processEvents();
        // The comparison works as an exclusive or: without the toggle the value must equal the one
        // before, with it the opposite.
        EXPECT_EQ(m_pDlg->GetPrefs().GetPrefValue(CPMWQPrefs::ePrefDegassingEcoAuto), before != c.toggle) << c.name;
        // 2873 resets the result view.
        EXPECT_EQ(m_pView->GetSheet(CRViewSSelPM::kVesselSheet) == nullptr, c.viewReset) << c.name;
    }
}

TEST_F(PMPrefsTest, CheckBoxesShowAndSetTheirPreferencesAndCancelKeepsThem)
{
    // The three arrays run in parallel: entry i gives the preference, the control ID and the text
    // ID of the same check box. An addition has to go into all three at the same place.
    const int boxes[] = {CPMWQPrefs::ePrefCombinedFunctions, 3, 4, 5, 6, 7, 8, 9, 10};
    const int ids[] = {1146, 1154, 1147, 1148, 1149, 1150, 1151, 1152, 1153};
    const int texts[] = {24256, 24396, 24259, 24260, 24262, 24263, 24264, 24266, 24267};
    CPMWQPrefs prefs;
    // A mixture of set and unset values, so that a box wired to the wrong preference can show.
    for (int n : {0, 4, 6, 10})
        prefs.SetPrefValue(n, true);
    // Marks a preference as disabled that has a box here. The boxes are nevertheless all expected
    // to be enabled, so the mark must not lock its box.
    prefs.SetPrefDisabled(4, true);
    for (bool ok : {false, true}) {
        CPMWQPrefs edited;
        // The dialog works on a copy; prefs stays untouched as the reference for both rounds.
        edited.CopyFrom(&prefs);
        CDlgPMWQSelectionPrefs dialog(&edited);
        ASSERT_TRUE(dialog.OnInitDialog());
        EXPECT_EQ(dialog.windowTitle(), PMText(24254));
        auto* makeUp = qobject_cast<QGroupBox*>(dialog.GetDlgItem(CDlgPMWQSelectionPrefs::IDC_GROUPMAKEUP));
        ASSERT_NE(makeUp, nullptr);
        EXPECT_EQ(makeUp->title(), QStringLiteral("Water make-up"));
        for (size_t i = 0; i < std::size(boxes); ++i) {
            QCheckBox* box = dialog.GetCheckBox(boxes[i]);
            ASSERT_NE(box, nullptr) << boxes[i];
            EXPECT_EQ(dialog.GetDlgItem(ids[i]), box) << ids[i];
            EXPECT_EQ(box->text(), PMText(texts[i])) << ids[i];
            EXPECT_EQ(box->isChecked(), prefs.GetPrefValue(boxes[i])) << boxes[i];
            EXPECT_TRUE(box->isEnabled()) << boxes[i];
            box->click();
        }
        // The dialog is not shown modally, so cancelling calls reject() directly.
        ok ? dialog.GetOkButton()->click() : dialog.reject();
        EXPECT_EQ(dialog.GetModified(), ok ? 1 : 0);
        // Every box was clicked once, so OK must invert each value and Cancel none. Preference 4
        // starts as true: true != true gives false after OK, true != false gives true after
        // Cancel.
        for (int n : boxes)
            EXPECT_EQ(edited.GetPrefValue(n), prefs.GetPrefValue(n) != ok) << n << (ok ? " OK" : " Cancel");
    }
}

TEST_F(PMPrefsTest, TheRedundancyEntrySetsItsPreferences)
{
    const struct {
        const char* ID;
        bool pumps;
        bool unit;
    } cases[] = {{"PM_REDDCY_DROMEL", false, true}, {"PM_REDDCY_NONE", false, false}, {"PM_REDDCY_PUMPCOMP", true, false}};
    for (const auto& c : cases) {
        CPMWQPrefs prefs;
        // Both preferences start with the opposite of what the entry should give, so neither can
        // be right by accident and each case counts as a change.
        prefs.SetPrefValue(CPMWQPrefs::ePrefRedundancyPumpCompressor, !c.pumps);
        prefs.SetPrefValue(CPMWQPrefs::ePrefRedundancyDromel, !c.unit);
        CDlgPMWQSelectionPrefs dialog(&prefs);
        ASSERT_TRUE(dialog.OnInitDialog());
        CExtComboBox* combo = dialog.GetRedundancyCombo();
        ASSERT_EQ(combo->count(), 3);
        const int index = combo->FindItemByID(QLatin1String(c.ID));
        // A negative index means that the entry is missing; setting it as current would clear the
        // choice instead of making one.
        ASSERT_GE(index, 0) << c.ID;
        combo->setCurrentIndex(index);
        dialog.GetOkButton()->click();
        EXPECT_EQ(prefs.GetPrefValue(CPMWQPrefs::ePrefRedundancyPumpCompressor), c.pumps) << c.ID;
        EXPECT_EQ(prefs.GetPrefValue(CPMWQPrefs::ePrefRedundancyDromel), c.unit) << c.ID;
        EXPECT_EQ(dialog.GetModified(), 1) << c.ID;
    }
}

TEST_F(PMPrefsTest, BothRedundancyValuesSelectTheLaterEntryOfTheTable)
{
    CPMWQPrefs prefs;
    prefs.SetPrefValue(CPMWQPrefs::ePrefRedundancyPumpCompressor, true);
    prefs.SetPrefValue(CPMWQPrefs::ePrefRedundancyDromel, true);
    // The table walks its entries in ID order: the pump and compressor entry comes last.
    QString later;
    CTable* table = PMCatalogueTable(QStringLiteral("PMREDUNDANCY_TAB"));
    ASSERT_NE(table, nullptr);
    // An entry with an empty ID marks the end of the table. The last entry other than the one for
    // no redundancy remains in later.
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext())
        if (p->ID != QLatin1String("PM_REDDCY_NONE"))
            later = p->ID;
    // States the order the test depends on. If the catalogue's entries change, this fails first
    // and not the check of the dialog.
    ASSERT_EQ(later, QStringLiteral("PM_REDDCY_PUMPCOMP"));
    CDlgPMWQSelectionPrefs dialog(&prefs);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.GetRedundancyCombo()->GetCBCurSelIDPtr().ID, later);
}

TEST_F(PMPrefsTest, WithoutRedundancyEntriesTheListIsEmptyAndOkKeepsTheRedundancy)
{
    // Two ways of having no entries: the table is missing altogether, or it exists and is empty.
    for (bool withTable : {false, true}) {
        CDataBase catalogue;
        ASSERT_TRUE(catalogue.Init());
        if (withTable) {
            IDPTR ref;
            ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("PMREDUNDANCY_TAB")));
            catalogue.GetpRootTable()->Insert(ref);
        }
        // The shipped catalogue is remembered because the replacement is a local object, which
        // must not stay set after this round.
        CDataBase* shipped = GetCatalogueDatabase();
        SetCatalogueDatabase(&catalogue);
        CPMWQPrefs prefs;
        prefs.SetPrefValue(CPMWQPrefs::ePrefRedundancyDromel, true);
        {
            // The inner block ends the dialog's life while the catalogue it was built on is still
            // the current one.
            CDlgPMWQSelectionPrefs dialog(&prefs);
            // Not an ASSERT on purpose of the swap: leaving the test here would skip putting the
            // shipped catalogue back and leave the pointer on a destroyed object.
            EXPECT_TRUE(dialog.OnInitDialog());
            EXPECT_EQ(dialog.GetRedundancyCombo()->count(), 0) << withTable;
            dialog.GetOkButton()->click();
            // With no entry to choose, OK has nothing to write, so it reports no change and the
            // redundancy set above survives.
            EXPECT_EQ(dialog.GetModified(), 0) << withTable;
        }
        SetCatalogueDatabase(shipped);
        EXPECT_TRUE(prefs.GetPrefValue(CPMWQPrefs::ePrefRedundancyDromel)) << withTable;
        EXPECT_FALSE(prefs.GetPrefValue(CPMWQPrefs::ePrefRedundancyPumpCompressor)) << withTable;
    }
}

TEST_F(PMPrefsTest, WithoutPreferencesTheDialogDoesNotOpen)
{
    CDlgPMWQSelectionPrefs dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
