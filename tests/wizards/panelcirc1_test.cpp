/*
 * Drives the first panel of the circuit wizard through its real widgets and checks which schemes
 * its grid offers, what is selected and what reaches the stored parameters. A test first chooses
 * the catalogue, the shipped one or a handful of made-up schemes, then builds the module tree and
 * presets the parameters, and after that calls Open, since the panel takes its starting state from
 * them. From there it clicks, picks or selects cells and compares the offered IDs, the buttons and
 * the project's changed flag. The last test does without Open and runs the program's own dialog
 * modally.
 */
#include "wizards/wizards_support.h"

#include "platform/ui/ssgrid.h"

#include <QSpinBox>
#include <QTimer>
#include <QTest>

namespace {

// The balancing type of the list's item, as the user picks it.
void PickBalancing(QComboBox* list, int data)
{
    // The lookup goes by the item's data, not by its row, and gives -1 when no item has it. The
    // assertion then leaves this helper, but the calling test goes on.
    const int index = list->findData(data);
    ASSERT_GE(index, 0) << data;
    list->setCurrentIndex(index);
    // Qt sends activated for a user's action and not for setCurrentIndex, so the signal is emitted
    // by hand; a handler connected to it would otherwise not run.
    emit list->activated(index);
    QCoreApplication::processEvents();
}

// The first code is the balancing type a scheme is made for. A scheme with 0 passes under either
// choice, as STRAIGHT does in the ranking test; 1 and 2 match the data of the list's items.
int Balancing(const CDB_CircuitScheme* s) { return s->m_iCodeA[0]; }

TEST_F(CircuitPanelTest, AtTheNetworkRootTheTerminalUnitIsOffAndTheReturnDirect)
{
    UseShipped();
    Open(Piping());
    EXPECT_EQ(m_pFrame->GetActivePanel(), 0);
    auto* unit = Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT);
    // Unticked and disabled together: at the root the user cannot switch the terminal unit on, so
    // no scheme that needs one can get into the grid.
    EXPECT_FALSE(unit->isChecked());
    EXPECT_FALSE(unit->isEnabled());
    EXPECT_TRUE(Item<QRadioButton>(CPanelCirc1::IDC_DIRECT)->isChecked());
    EXPECT_FALSE(Item<QRadioButton>(CPanelCirc1::IDC_DIRECT)->isEnabled());
    EXPECT_FALSE(Item<QRadioButton>(CPanelCirc1::IDC_REVERSE)->isEnabled());
    EXPECT_FALSE(Item<QCheckBox>(CPanelCirc1::IDC_PENDING)->isVisible());
    // The shipped catalogue has Dp controllers: both balancing types.
    auto* balancing = Item<QComboBox>(CPanelCirc1::IDC_BALTYPE);
    EXPECT_EQ(balancing->count(), 2);
    EXPECT_TRUE(balancing->isEnabled());
    EXPECT_EQ(balancing->itemText(1), QStringLiteral("Diff. pressure control"));
    // Nothing chosen yet: no Next; the texts are the program's.
    EXPECT_FALSE(m_pFrame->GetNextButton()->isEnabled());
    EXPECT_EQ(m_pFrame->GetFinishButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Item<QRadioButton>(CPanelCirc1::IDC_KVS)->text(), QStringLiteral("with Kvs values"));
    // At the root the pump circuit is offered; a scheme with a terminal unit is not.
    EXPECT_TRUE(Offered().contains(QStringLiteral("PUMP")));
    EXPECT_FALSE(Offered().contains(QStringLiteral("2WD_BV1")));
}

TEST_F(CircuitPanelTest, DpControlOffersOnlyItsSchemesAndMeasuringValveVariantsOnce)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    AddModule(module, "Flat", 1, false);
    Open(module);
    // The scheme checks below hold for the terminal unit ticked, so the test stops here if the
    // panel opens otherwise.
    ASSERT_TRUE(Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT)->isChecked());
    // 2 is the item's data; the item itself stands in row 1 of the list.
    PickBalancing(Item<QComboBox>(CPanelCirc1::IDC_BALTYPE), 2);
    const std::vector<CSSheetPanelCirc1::sSchDesc>& schemes = Sheet()->GetSchemes();
    // An empty grid would pass the loop below without checking anything.
    ASSERT_FALSE(schemes.empty());
    for (const auto& desc : schemes)
        EXPECT_TRUE(Balancing(desc.scheme) == 0 || Balancing(desc.scheme) == 2) << desc.scheme->GetID().toStdString();
    // The variants with the measuring valve on the other side show once, the first in ID order;
    // a different Dp stabilisation is a scheme of its own.
    EXPECT_TRUE(Offered().contains(QStringLiteral("2WD_DP11")));
    EXPECT_FALSE(Offered().contains(QStringLiteral("2WD_DP12")));
    EXPECT_TRUE(Offered().contains(QStringLiteral("2WD_DP21")));
    // Switching back in the same open panel shows that the grid is refilled both ways: the manual
    // scheme comes in and the Dp scheme goes.
    PickBalancing(Item<QComboBox>(CPanelCirc1::IDC_BALTYPE), 1);
    EXPECT_TRUE(Offered().contains(QStringLiteral("2WD_BV1")));
    EXPECT_FALSE(Offered().contains(QStringLiteral("2WD_DP11")));
}

TEST_F(CircuitPanelTest, WithoutADpControllerTheBalancingListHasOneItemDisabled)
{
    UseSchemes({{"A_1"}});
    Open(Piping());
    auto* balancing = Item<QComboBox>(CPanelCirc1::IDC_BALTYPE);
    EXPECT_EQ(balancing->count(), 1);
    // The item left is the one with data 1, manual balancing, so a list that lost the wrong item
    // fails here.
    EXPECT_EQ(balancing->currentData().toInt(), 1);
    EXPECT_FALSE(balancing->isEnabled());
}

TEST_F(CircuitPanelTest, KvsValuesHideTheValveTypeGroupAndStoreTheStandardFunction)
{
    UseShipped();
    Params()->SetUseKelValves(1);
    // Starts from 2 so that the click on the Kvs button has something to change: the value must
    // come out as 1, in step with the standard button being checked.
    Params()->SetFurtherSwitch(2);
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    Open(module);
    auto* group = Item<QGroupBox>(CPanelCirc1::IDC_CVTYPEGROUP);
    EXPECT_TRUE(group->isVisible());
    Click(CPanelCirc1::IDC_KVS);
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(Item<QRadioButton>(CPanelCirc1::IDC_CVSTANDARD)->isChecked());
    // The parameters are read straight after the click, without Next: the panel stores these
    // choices at once.
    EXPECT_EQ(Params()->GetFurtherSwitch(), 1);
    EXPECT_EQ(Params()->GetUseKelValves(), 0);
    EXPECT_FALSE(Panel()->IsKelCv());
    // Back to the catalogue: the group shows again, proportional control with it.
    Click(CPanelCirc1::IDC_KELVALVES);
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(Params()->GetUseKelValves(), 1);
    EXPECT_EQ(Panel()->GetCtrlType(), 0);
}

TEST_F(CircuitPanelTest, ThePumpCircuitIsNeverOfferedInsideAModule)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    Open(module);
    // Without a terminal unit every manual scheme of either kind is a candidate.
    Click(CPanelCirc1::IDC_TERMUNIT);
    ASSERT_FALSE(Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT)->isChecked());
    // Makes the next check mean something, as an empty grid would not contain the pump circuit
    // either.
    EXPECT_FALSE(Offered().isEmpty());
    EXPECT_FALSE(Offered().contains(QStringLiteral("PUMP")));
    // Ticked again, the grid is filled by the other set of conditions, and the pump circuit has to
    // stay out there too.
    Click(CPanelCirc1::IDC_TERMUNIT);
    EXPECT_FALSE(Offered().contains(QStringLiteral("PUMP")));
}

TEST_F(CircuitPanelTest, SchemesAreRankedByCategoryOrderAndFilteredByTheChoices)
{
    // The catalogue's valves are not asked for: control valves by Kvs.
    Params()->SetUseKelValves(0);
    // Four of the nine fall out, each for its own reason: NOCAT has a category that is not found,
    // TU_NONE has 0 as its fifth value while a terminal unit is on, CV_PRESET has 2 as its sixth
    // where the standard valve asks for 1, and DPC has balancing 2 under manual balancing.
    UseSchemes({
        {"A_1"},
        {"A_2"},
        {"B_1", "CAT_B"},
        {"NOCAT", "MISSING"},
        {"TU_NONE", "CAT_A", 1, 1, 0},
        {"CV_PRESET", "CAT_A", 1, 1, 1, 2},
        {"CV_STD", "CAT_B", 1, 1, 1, 1},
        {"DPC", "CAT_A", 2},
        {"STRAIGHT", "CAT_B", 0},
    });
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    AddModule(module, "Flat", 1, false);
    Open(module);
    // Manual balancing, a terminal unit, the standard control valve; among equal orders the
    // later one goes first; no category, no place.
    EXPECT_EQ(Offered(), (QStringList{"A_2", "A_1", "STRAIGHT", "CV_STD", "B_1"}));
}

TEST_F(CircuitPanelTest, DpControlSchemesDifferingOnlyByTheMeasuringValveShowOnce)
{
    Params()->SetUseKelValves(0);
    // Builds a scheme with balancing 2. The defaults let a call name just the values in which its
    // scheme differs from the others.
    auto dpc = [](const char* id, int mvLoc, int dpStab = 0, const char* categ = "CAT_A", int cvType = 1) {
        SWizScheme s{id, categ, 2, cvType};
        s.mvLoc = mvLoc;
        s.dpStab = dpStab;
        return s;
    };
    // D_2 differs from D_1 by mvLoc alone and is folded into it. D_3, D_4 and D_5 have the mvLoc
    // of D_2 but differ from D_1 in dpStab, category or cvType as well, so they stay.
    UseSchemes({dpc("D_1", 0), dpc("D_2", 1), dpc("D_3", 1, 1), dpc("D_4", 1, 0, "CAT_B"), dpc("D_5", 1, 0, "CAT_A", 2),
                {"M_1", "CAT_A", 1}, {"M_2", "CAT_A", 1, 1, 1, 0, 0, 1}});
    // The test catalogue has no Dp controller to offer the type: the grid is filled directly.
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    Open(module);
    // The fifth argument is the balancing type, the one value that changes between the two calls.
    Sheet()->Init(module, true, true, false, 2, 1, 0, nullptr);
    QStringList offered = Offered();
    // Sorted because this test asks which schemes are offered; their ranking has its own test.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"D_1", "D_3", "D_4", "D_5"}));
    // Filling the same sheet again replaces its schemes. With balancing 1 nothing is folded, so
    // both manual schemes show.
    Sheet()->Init(module, true, true, false, 1, 1, 0, nullptr);
    offered = Offered();
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"M_1", "M_2"}));
}

TEST_F(CircuitPanelTest, SixSchemesNeedTwelveRowsTheSixthStartingTheSecondRow)
{
    Params()->SetUseKelValves(0);
    std::vector<SWizScheme> six;
    // The 2 as fifth value makes a scheme need a terminal unit; the end of the test relies on it
    // to empty the grid.
    for (const char* id : {"S_1", "S_2", "S_3", "S_4", "S_5", "S_6"})
        six.push_back({id, "CAT_A", 1, 1, 2});
    UseSchemes(six);
    Open(AddModule(Piping(), "Floor", 1, true));
    ASSERT_EQ(Sheet()->GetSchemes().size(), 6u);
    EXPECT_EQ(SSGetMaxCols(Sheet()), 21);
    EXPECT_EQ(SSGetMaxRows(Sheet()), 12);
    for (int i = 0; i < 6; ++i) {
        const int col = CSSheetPanelCirc1::PictureCol(i), row = CSSheetPanelCirc1::PictureRow(i);
        // A picture or a text will do, so the layout check does not depend on the pictures being
        // found.
        EXPECT_TRUE(Sheet()->IsPictureCell(col, row) || !Sheet()->GetCellText(col, row).isEmpty()) << i;
        // The cell carries the index of its scheme in GetSchemes(), which ties a place in the grid
        // to a scheme.
        EXPECT_EQ(int(Sheet()->GetCellParam(col, row)), i);
    }
    // Five pictures fit side by side: index 5 is back at column 3, now in row 9, and the two rows
    // of pictures share the 12 grid rows.
    EXPECT_EQ(CSSheetPanelCirc1::PictureCol(5), 3);
    EXPECT_EQ(CSSheetPanelCirc1::PictureRow(5), 9);
    // No fitting scheme (all need a terminal unit): an empty grid, Next off.
    Sheet()->SelectCell(CSSheetPanelCirc1::PictureCol(5), CSSheetPanelCirc1::PictureRow(5));
    ASSERT_TRUE(m_pFrame->GetNextButton()->isEnabled());
    Click(CPanelCirc1::IDC_TERMUNIT);
    EXPECT_TRUE(Sheet()->GetSchemes().empty());
    EXPECT_EQ(Sheet()->GetSelectedScheme(), nullptr);
    EXPECT_EQ(SSGetMaxRows(Sheet()), 0);
    EXPECT_FALSE(m_pFrame->GetNextButton()->isEnabled());
}

TEST_F(CircuitPanelTest, AClickSelectsAPictureAndADoubleClickMovesOn)
{
    UseShipped();
    Open(Piping());
    ASSERT_GE(Sheet()->GetSchemes().size(), 2u);
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(Sheet(), CSSheetPanelCirc1::PictureCol(1), CSSheetPanelCirc1::PictureRow(1), &cell));
    // The click goes to the viewport, which receives the mouse events of a scroll area and in
    // whose coordinates the cell rectangle is given.
    QTest::mouseClick(Sheet()->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Sheet()->GetSelectedIndex(), 1);
    EXPECT_EQ(Sheet()->GetSelectedScheme(), Sheet()->GetSchemes()[1].scheme);
    EXPECT_TRUE(m_pFrame->GetNextButton()->isEnabled());
    // The choices made before moving on are kept when coming back.
    Click(CPanelCirc1::IDC_KVS);
    ASSERT_FALSE(Item<QGroupBox>(CPanelCirc1::IDC_CVTYPEGROUP)->isVisible());
    // Picture 0 is not the one clicked before, so the double click has to select and move on in
    // one go.
    ASSERT_TRUE(SSGetCellRect(Sheet(), CSSheetPanelCirc1::PictureCol(0), CSSheetPanelCirc1::PictureRow(0), &cell));
    QTest::mouseDClick(Sheet()->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pFrame->GetActivePanel(), 1);
    EXPECT_EQ(Params()->GetUseKelValves(), 0);
    m_pFrame->GetBackButton()->click();
    EXPECT_EQ(m_pFrame->GetActivePanel(), 0);
    EXPECT_TRUE(Item<QRadioButton>(CPanelCirc1::IDC_KVS)->isChecked());
    EXPECT_FALSE(Item<QGroupBox>(CPanelCirc1::IDC_CVTYPEGROUP)->isVisible());
    // Cancel ends the wizard.
    m_pFrame->GetFinishButton()->click();
    EXPECT_FALSE(m_pFrame->isVisible());
}

TEST_F(CircuitPanelTest, NextStoresTheChoicesMarkingTheProjectOnlyWhenTheyChange)
{
    UseShipped();
    // The second panel stays out: it creates a circuit, which changes the project by itself.
    RegisterWizCircuitPanels([](CDlgWizCircuitFrame* frame) { return SWizCircuitPanels{new CPanelCirc1(frame), new CTestWizPanel(frame)}; });
    // These are the values the panel will show. Next then writes back what is already stored,
    // which must not count as a change.
    Params()->SetUseKelValves(0);
    Params()->SetOnOffControl(0);
    Params()->SetFurtherSwitch(1);
    Open(AddModule(Piping(), "Floor", 1, true));
    ASSERT_FALSE(Sheet()->GetSchemes().empty());
    Sheet()->SelectCell(CSSheetPanelCirc1::PictureCol(0), CSSheetPanelCirc1::PictureRow(0));
    // Cleared just before Next, so that building the module does not count.
    m_Project.ResetChanged();
    m_pFrame->GetNextButton()->click();
    ASSERT_EQ(m_pFrame->GetActivePanel(), 1);
    EXPECT_FALSE(m_Project.IsChanged());
    m_pFrame->GetBackButton()->click();
    Item<QRadioButton>(CPanelCirc1::IDC_ONOFF)->click();
    // Cleared after the click on on-off, which stores its value at once, and before the selection:
    // neither selecting nor Next may mark the project here.
    m_Project.ResetChanged();
    Sheet()->SelectCell(CSSheetPanelCirc1::PictureCol(0), CSSheetPanelCirc1::PictureRow(0));
    m_pFrame->GetNextButton()->click();
    EXPECT_FALSE(m_Project.IsChanged()) << "on-off was stored by its click already";
    EXPECT_EQ(Params()->GetOnOffControl(), 1);
    m_pFrame->GetBackButton()->click();
    // Set behind the panel's back, the choice on show is written again.
    Params()->SetUseKelValves(1);
    // The parameters now hold 1 while the panel still shows Kvs, that is 0. With the flag cleared
    // after that, the mark can come only from Next writing 0 over the 1.
    m_Project.ResetChanged();
    Sheet()->SelectCell(CSSheetPanelCirc1::PictureCol(0), CSSheetPanelCirc1::PictureRow(0));
    m_pFrame->GetNextButton()->click();
    EXPECT_TRUE(m_Project.IsChanged());
    EXPECT_EQ(Params()->GetUseKelValves(), 0);
}

TEST_F(CircuitPanelTest, EditingACompleteModuleGoesStraightToTheSecondPanel)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CDS_HydroMod* circuit = AddModule(module, "Flat", 1, false);
    // A module counts as complete when its scheme is set and the valve that scheme needs exists;
    // the second half of the test takes just the valve away.
    circuit->SetSchemeID(QStringLiteral("DC_BV"));
    // The ID has to lead to a scheme of the shipped catalogue, or the module could not be
    // complete.
    ASSERT_NE(circuit->GetCircuitScheme(), nullptr);
    circuit->CreateBv(eBVprim);
    Open(circuit, CDlgWizCircuit::InsertEdit);
    EXPECT_EQ(m_pFrame->GetActivePanel(), 1);
    m_pFrame->GetBackButton()->click();
    EXPECT_EQ(m_pFrame->GetActivePanel(), 0);
    // Going back finds the module's own scheme selected, although the user never picked it in this
    // panel.
    ASSERT_NE(Sheet()->GetSelectedScheme(), nullptr);
    EXPECT_EQ(Sheet()->GetSelectedScheme()->GetID(), QStringLiteral("DC_BV"));
    EXPECT_TRUE(Sheet()->IsAnchorPtInSelected(CAnchorPt::BV_P));
    EXPECT_FALSE(Sheet()->IsAnchorPtInSelected(CAnchorPt::CV_P));
    EXPECT_TRUE(m_pFrame->GetNextButton()->isEnabled());
    // Without its valve the module is not complete: nothing chosen, the panel stays.
    circuit->DeleteBv(eBVprim);
    m_pFrame.reset();
    // Which panel comes first is decided on opening, so the changed module is opened in a new
    // wizard.
    Open(circuit, CDlgWizCircuit::InsertEdit);
    EXPECT_EQ(m_pFrame->GetActivePanel(), 0);
    EXPECT_EQ(Sheet()->GetSelectedScheme(), nullptr);
    // The scheme is still on offer; it is just not preselected.
    EXPECT_TRUE(Offered().contains(QStringLiteral("DC_BV")));
}

TEST_F(CircuitPanelTest, ThePanelRendersPicturesAndTheSelectionInBlue)
{
    UseShipped();
    Open(Piping(), CDlgWizCircuit::InsertCreate, QSize(1000, 760));
    ASSERT_GE(Sheet()->GetSchemes().size(), 2u);
    // Picture 1 is selected so that picture 0, beside it in the same row, can serve as the
    // unselected one to compare with.
    const int col = CSSheetPanelCirc1::PictureCol(1), row = CSSheetPanelCirc1::PictureRow(1);
    Sheet()->SelectCell(col, row);
    QCoreApplication::processEvents();
    const QImage image = Panel()->grab().toImage();
    // Kept in the temp directory for a look by eye; no check depends on the file.
    image.save(QDir::temp().filePath(QStringLiteral("wizard_panel1.png")));
    // Cell rectangles are in viewport coordinates but the image shows the whole panel, hence the
    // mapping. The check inside is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    auto area = [this](int c, int r) {
        QRect cell;
        EXPECT_TRUE(SSGetCellRect(Sheet(), c, r, &cell));
        return QRect(Sheet()->viewport()->mapTo(Panel(), cell.topLeft()), cell.size());
    };
    const QColor blue(49, 106, 197);
    auto count = [&image](const QRect& r, auto&& keep) {
        int n = 0;
        // bottom() and right() of a QRect are the last pixels inside it, so both loops include
        // them.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += keep(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // An exact match: pixels blended at the edges of letters do not count, so the checks ask for
    // more than 0 and no fixed number.
    const auto isBlue = [&blue](const QColor& c) { return c == blue; };
    const auto isInk = [](const QColor& c) { return c.lightness() < 200; };
    // The frame around the selected picture and its name are blue; the others are not.
    EXPECT_GT(count(area(col - 1, row), isBlue), 0);
    EXPECT_GT(count(area(col, row + 3), isBlue), 0);
    EXPECT_EQ(count(area(CSSheetPanelCirc1::PictureCol(0) - 1, row), isBlue), 0);
    // Both pictures are drawn.
    EXPECT_GT(count(area(col, row), isInk), 50);
    EXPECT_GT(count(area(CSSheetPanelCirc1::PictureCol(0), row), isInk), 50);
}

TEST_F(CircuitPanelTest, CancelAndEscapeRemoveTheCircuitOfTheSecondPanelOnlyWhenCreating)
{
    UseShipped();
    CTestCircuitCreator* second = nullptr;
    // The factory runs again for each wizard opened, leaving its new panel in second. The deleted
    // count therefore belongs to the current case and does not add up over the loop.
    RegisterWizCircuitPanels([&second](CDlgWizCircuitFrame* frame) {
        second = new CTestCircuitCreator(frame);
        return SWizCircuitPanels{new CPanelCirc1(frame), second};
    });
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CDS_HydroMod* circuit = AddModule(module, "Flat", 1, false);
    const struct {
        int mode;
        bool escape;
        int deleted;
    } cases[] = {{CDlgWizCircuit::InsertCreate, false, 1}, {CDlgWizCircuit::InsertCreate, true, 1},
                 {CDlgWizCircuit::InsertEdit, false, 0}};
    for (const auto& c : cases) {
        // Creating opens the module that is to take the new circuit, editing opens the circuit
        // itself. That circuit has no scheme yet, so editing starts on the first panel as well.
        Open(c.mode == CDlgWizCircuit::InsertEdit ? static_cast<CTable*>(circuit) : module, c.mode);
        ASSERT_EQ(m_pFrame->GetActivePanel(), 0);
        if (c.escape)
            QTest::keyClick(Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT), Qt::Key_Escape);
        else
            m_pFrame->GetFinishButton()->click();
        EXPECT_FALSE(m_pFrame->isVisible()) << c.mode << c.escape;
        EXPECT_EQ(second->deleted, c.deleted) << c.mode << c.escape;
    }
}

TEST_F(CircuitPanelTest, TerminalUnitAndReturnTypeFollowWhereTheCircuitGoes)
{
    UseShipped();
    CDS_HydroMod* top = AddModule(Piping(), "Top", 1, true);
    CDS_HydroMod* lone = AddModule(top, "Lone", 1, false);
    CDS_HydroMod* branch = AddModule(Piping(), "Branch", 2, true);
    CDS_HydroMod* second = AddModule(branch, "Second", 2, false);
    CDS_HydroMod* first = AddModule(branch, "First", 1, false);
    // One reverse-return circuit settles it for the whole branch: a new circuit there and Second,
    // whose own type is not set here, both show reverse with the choice locked.
    first->SetReturnType(1);
    CDS_HydroMod* emptyTop = AddModule(Piping(), "Empty top", 3, true);
    CDS_HydroMod* emptySub = AddModule(AddModule(Piping(), "Holder", 4, true), "Empty sub", 1, true);
    // The same module gives different results by mode: creating in emptyTop means a new circuit,
    // with the unit ticked and free, while editing emptyTop means the module itself, with the unit
    // off and locked. Below the top the unit also starts off but can be ticked.
    const struct {
        const char* what;
        CTable* target;
        int mode;
        bool unit, unitEnabled, direct, returnEnabled;
    } cases[] = {
        {"new in an empty module", emptyTop, CDlgWizCircuit::InsertCreate, true, true, true, true},
        {"new beside a reverse-return circuit", branch, CDlgWizCircuit::InsertCreate, true, true, false, false},
        {"the only circuit of its module", lone, CDlgWizCircuit::InsertEdit, true, true, true, true},
        {"a circuit among others", second, CDlgWizCircuit::InsertEdit, true, true, false, false},
        {"a top module with circuits", top, CDlgWizCircuit::InsertEdit, false, false, true, false},
        // A module holds circuits even while it has none.
        {"an empty top module", emptyTop, CDlgWizCircuit::InsertEdit, false, false, true, false},
        {"an empty module below the top", emptySub, CDlgWizCircuit::InsertEdit, false, true, true, true},
    };
    for (const auto& c : cases) {
        Open(c.target, c.mode);
        EXPECT_EQ(Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT)->isChecked(), c.unit) << c.what;
        EXPECT_EQ(Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT)->isEnabled(), c.unitEnabled) << c.what;
        EXPECT_EQ(Panel()->IsDirectReturn(), c.direct) << c.what;
        EXPECT_EQ(Item<QRadioButton>(CPanelCirc1::IDC_REVERSE)->isChecked(), !c.direct) << c.what;
        EXPECT_EQ(Item<QRadioButton>(CPanelCirc1::IDC_DIRECT)->isEnabled(), c.returnEnabled) << c.what;
    }
    // The edited circuit takes the return type the user picks.
    Open(lone, CDlgWizCircuit::InsertEdit);
    // The click writes to the edited circuit at once, without Next: 1 for reverse, 0 for direct.
    Click(CPanelCirc1::IDC_REVERSE);
    EXPECT_EQ(lone->GetReturnType(), 1);
    Click(CPanelCirc1::IDC_DIRECT);
    EXPECT_EQ(lone->GetReturnType(), 0);
}

TEST_F(CircuitPanelTest, WithCatalogueValvesASchemeWithoutAFittingProductIsLeftOut)
{
    // The test catalogue has no valve at all.
    UseSchemes({{"PLAIN"}, {"WITH_CV", "CAT_A", 1, 1, 1, 1}});
    Params()->SetUseKelValves(1);
    Open(AddModule(Piping(), "Floor", 1, true));
    // WITH_CV needs a control valve, and with catalogue valves on there is no product to fill it;
    // PLAIN asks for none.
    EXPECT_EQ(Offered(), QStringList{"PLAIN"});
    Click(CPanelCirc1::IDC_KVS);
    // By Kvs no product is looked for, so WITH_CV returns, and stands first because the later of
    // two equal schemes leads.
    EXPECT_EQ(Offered(), (QStringList{"WITH_CV", "PLAIN"}));
}

TEST_F(CircuitPanelTest, TheFrameKnowsWhetherTheProjectWasUnsavedWhenTheWizardOpened)
{
    UseSchemes({{"A_1"}});
    for (const bool unsaved : {true, false}) {
        // The project's state is set before Open, as the frame notes it on opening. Both values
        // are tried so that a fixed answer fails.
        if (unsaved)
            m_Project.Modified();
        else
            m_Project.ClearUnsaved();
        Open(Piping());
        EXPECT_EQ(m_pFrame->WasUnsavedAtStart(), unsaved);
    }
}

TEST_F(CircuitPanelTest, TheProgramsWizardRunsModallyOnTheSchemeChoice)
{
    UseShipped();
    RegisterWizCircuitFrame();
    std::unique_ptr<CDlgWizCircuit> wizard = NewWizCircuitDialog(nullptr);
    // The registration is replaced by an empty one as soon as the dialog exists and before the
    // assertion, which could leave the test early and let the registration reach other tests.
    RegisterWizCircuitDialog({});
    ASSERT_NE(wizard, nullptr);
    wizard->Setup(Piping(), CDlgWizCircuit::InsertCreate, nullptr);
    bool seen = false;
    // DoModal does not return until the dialog closes, so the checks are queued beforehand and run
    // once its event loop turns. Capturing seen by reference is fine, as the loop ends within this
    // function.
    QTimer::singleShot(0, [&seen] {
        auto* frame = qobject_cast<CDlgWizCircuitFrame*>(QApplication::activeModalWidget());
        ASSERT_NE(frame, nullptr);
        auto* panel = dynamic_cast<CPanelCirc1*>(frame->GetFirstPanel());
        ASSERT_NE(panel, nullptr);
        seen = panel->isVisible() && !panel->GetSheet()->GetSchemes().empty();
        // Ends the modal loop; without this click DoModal would go on waiting.
        frame->GetFinishButton()->click();
    });
    EXPECT_EQ(wizard->DoModal(), int(IDCANCEL));
    // Stays false if the queued checks did not run or stopped early, so a dialog that closed by
    // itself does not pass.
    EXPECT_TRUE(seen);
}

} // namespace
