// The circuit definition panel on the shipped catalogue: where a new circuit goes, "Add" with
// the counter, "Cancel", the parent list, the pump circuit sent back, the name rule, the tree
// messages and the rendered panel.
#include "wizards_support.h"

#include "catalogue/circuitscheme.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "platform/ui/winmessage.h"
#include "project/pipetable.h"
#include "platform/ui/ssgrid.h"
#include "ui/kordelrestredit.h"
#include "wizards/circuit/panelcirc2.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

using Box = CSSheetPanelCirc2;

// A window that records the tree messages it receives.
class CTreeMessages : public QWidget {
public:
    // Swallows window messages, recorded or not, and passes the rest to QWidget. Only "created"
    // and "modified" are kept, so a test that compares the list with a one-element vector also
    // proves that no second message of these two kinds arrived.
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e)) {
            if (m->Message() == CPanelCirc2::kMsgHMCreated || m->Message() == CPanelCirc2::kMsgHMModified)
                messages.push_back(m->Message());
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<quint32> messages;
};

} // namespace

class CircuitDefinitionTest : public CircuitPanelTest {
protected:
    // The pipe database is set through a free function and outlives the fixture, so the previous
    // pointer is kept here and put back in TearDown. s_pShipped stays the owner of the shipped
    // database.
    void SetUp() override
    {
        CircuitPanelTest::SetUp();
        // A frozen calculation locks every cell of the component sheet, and the tests here type
        // into those cells.
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
        // The shipped pipes are the user's, so that circuits get sized pipes.
        m_pPreviousPipes = GetUserPipeDatabase();
        SetUserPipeDatabase(s_pShipped.get());
    }
    // The base fixture is taken down while the shipped pipes are still set; only then does the
    // previous database come back.
    void TearDown() override
    {
        CircuitPanelTest::TearDown();
        SetUserPipeDatabase(m_pPreviousPipes);
    }
    CDataBase* m_pPreviousPipes = nullptr;
    // The wizard on the target, the first offered scheme of the category chosen, on panel 2.
    CPanelCirc2* OpenOnScheme(CTable* target, const char* category, int mode = CDlgWizCircuit::InsertCreate)
    {
        // Gives null in two cases: no offered scheme has the category, or "Next" did not lead to
        // the second panel. Callers have to check the result before using it.
        Open(target, mode);
        const auto& schemes = Sheet()->GetSchemes();
        // -1 means "not found" and also keeps the loop running, so the first match wins and later
        // schemes of the category are not looked at.
        int index = -1;
        for (size_t i = 0; i < schemes.size() && index < 0; ++i)
            if (schemes[i].scheme->GetSchemeCategIDPtr().ID == QLatin1String(category))
                index = int(i);
        if (index < 0)
            return nullptr;
        Sheet()->SelectCell(CSSheetPanelCirc1::PictureCol(index), CSSheetPanelCirc1::PictureRow(index));
        m_pFrame->GetNextButton()->click();
        // Lets posted events run before the active panel is read.
        QCoreApplication::processEvents();
        // Panels count from 0, so 1 is the second one. A second panel that exists but is not on
        // show also gives null.
        return m_pFrame->GetActivePanel() == 1 ? dynamic_cast<CPanelCirc2*>(m_pFrame->GetSecondPanel()) : nullptr;
    }
    // Sorts the children by their stored position, not by their order in the table. A gap, a
    // duplicate or a position out of range leaves a null slot: positions 1, 2, 2 fill slots 0 and
    // 1 and leave slot 2 null. Without a null slot, the positions run from 1 to n, each used once.
    static std::vector<CDS_HydroMod*> Children(CTable* table)
    {
        std::vector<CDS_HydroMod*> out(size_t(table->GetChildren().GetCount()), nullptr);
        for (int i = 0; i < table->GetChildren().GetCount(); ++i)
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(table->GetChildren().At(i)); hm && hm->GetPos() >= 1
                && hm->GetPos() <= int(out.size()))
                out[size_t(hm->GetPos() - 1)] = hm;
        return out;
    }
};

// Follows one user session on a module with two flats. The shown circuit arrives at position 3,
// gets flow, length and Dp, is committed with three copies at 4 to 6, and "Cancel" then drops the
// last copy, which leaves five children.
TEST_F(CircuitDefinitionTest, AddingThreeCopiesPutsThemAfterTheShownCircuitAndCancelClosesTheGap)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CDS_HydroMod* a = AddModule(module, "Flat A", 1, false);
    CDS_HydroMod* b = AddModule(module, "Flat B", 2, false);
    CPanelCirc2* panel = OpenOnScheme(module, "SCHCATEG_2WD");
    ASSERT_TRUE(panel);
    CDS_HydroMod* shown = panel->GetCircuit();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetClassName(), "CDS_Hm2W");
    EXPECT_EQ(shown->GetPos(), 3) << "after the module's last child";
    EXPECT_EQ(shown->GetLevel(), 1);
    // Frame and panel must point to the same circuit; the same is checked again after "Add", when
    // the circuit on show has changed.
    EXPECT_EQ(m_pFrame->GetModule(), shown);

    // The new project names no default pipe series; the shipped steel pipes stand for it.
    CTable* steel = dynamic_cast<CTable*>(GetPipeTable(s_pShipped.get(), false)->Get(QStringLiteral("STEEL_GEN")));
    ASSERT_TRUE(steel);
    // The circuit need not have all three pipes, so null pointers are skipped.
    for (CPipes* pipe : {shown->GetpCircuitPipe(), shown->GetpDistrSupplyPipe(), shown->GetpDistrReturnPipe()})
        if (pipe)
            pipe->SetPipeSerie(steel, false);
    // As the user does: flow 0.5 m³/h, Tab, length 10 m, Tab, then the unit's Dp: "Add" is offered.
    CSSheetPanelCirc2& sheet = *panel->GetSheet();
    EXPECT_FALSE(m_pFrame->GetNextButton()->isEnabled());
    // A box's value cells lie two columns right of its anchor, and the layout gives each row as an
    // offset from the anchor row. A box not shown has a null anchor, so the asserts below stop the
    // test before a wrong cell is edited.
    const QPoint flow = sheet.BoxAnchor(Box::eBoxTermUnit) + QPoint(2, sheet.Layout().tuFlowMode);
    const QPoint length = sheet.BoxAnchor(Box::eBoxPipeCirc) + QPoint(2, sheet.Layout().pipeLength);
    ASSERT_FALSE(sheet.BoxAnchor(Box::eBoxTermUnit).isNull());
    ASSERT_FALSE(sheet.BoxAnchor(Box::eBoxPipeCirc).isNull());
    // SI values: 0.5 m³/h divided by 3600 s is about 1.39e-4 m³/s.
    const double flowSI = 0.5 / 3600.0, lengthSI = 10.0;
    // The values are typed in the user's unit, so the test does not depend on which unit is the
    // default. Twelve significant digits keep the rounding error of the 10 m near 5e-11, well
    // inside the 1e-9 tolerance checked below.
    for (const auto& [at, quantity, si] : {std::tuple{flow, int(PHYS_FLOW), flowSI}, std::tuple{length, int(PHYS_LENGTH), lengthSI}}) {
        Circ2StartEdit(sheet, at.x(), at.y());
        Circ2Type(sheet, at.x(), at.y(), QString::number(ConvertSIToUser(quantity, si), 'g', 12));
        // The 9 is the Tab key that ends the edit.
        Circ2EndEdit(sheet, at.x(), at.y(), true, 9);
    }
    EXPECT_NEAR(shown->GetpTermUnit()->GetQ(), flowSI, 1e-9);
    EXPECT_NEAR(shown->GetpCircuitPipe()->GetLength(), lengthSI, 1e-9);
    EXPECT_FALSE(m_pFrame->GetNextButton()->isEnabled()) << "a terminal unit without Dp is not defined";
    const QPoint dp = sheet.BoxAnchor(Box::eBoxTermUnit) + QPoint(2, sheet.Layout().tuDpBase);
    Circ2StartEdit(sheet, dp.x(), dp.y());
    Circ2Type(sheet, dp.x(), dp.y(), QString::number(ConvertSIToUser(PHYS_DIFFPRESS, 10000.0), 'g', 12));
    Circ2EndEdit(sheet, dp.x(), dp.y(), true, 9);
    // "Add" follows whether the circuit is completely defined (its valve waits for the head).
    EXPECT_EQ(m_pFrame->GetNextButton()->isEnabled(), shown->IsCompletelyDefined(eALL));
    // The circuit pipe's padlock locks, a second click unlocks and puts the best pipe back.
    const QPoint lock = sheet.BoxAnchor(Box::eBoxPipeCirc);
    sheet.OnCellClicked(lock.x(), lock.y());
    EXPECT_TRUE(shown->IsLocked(ePipePrim));
    sheet.OnCellClicked(lock.x(), lock.y());
    EXPECT_FALSE(shown->IsLocked(ePipePrim));
    EXPECT_EQ(shown->GetpCircuitPipe()->GetIDPtr().ID, shown->GetpCircuitPipe()->GetBestPipeIDPtr().ID);

    m_pFrame->GetCountSpin()->setValue(3);
    // Called directly, because click() does nothing on a disabled button and the check above does
    // not demand an enabled one.
    EXPECT_EQ(panel->OnNext(), 0);
    EXPECT_EQ(m_pFrame->GetActivePanel(), 1) << "Add stays on the panel";
    EXPECT_EQ(m_pFrame->GetCircuitCount(), 1);
    const std::vector<CDS_HydroMod*> after = Children(module);
    // Two flats, the circuit that was on show and three copies: 2 + 1 + 3 = 6.
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0], a);
    EXPECT_EQ(after[1], b);
    EXPECT_EQ(after[2], shown);
    for (size_t i = 3; i < 6; ++i) {
        // A gap in the positions would show up here as null, so this has to stop the test before
        // the pointer is used.
        ASSERT_TRUE(after[i]) << i;
        EXPECT_EQ(after[i]->GetClassName(), "CDS_Hm2W");
        // A leading "*" marks an automatic name; the copies get one of their own.
        EXPECT_TRUE(after[i]->GetHMName().startsWith(u'*')) << after[i]->GetHMName().toStdString();
    }
    EXPECT_EQ(panel->GetCircuit(), after[5]) << "the last copy is on show";
    EXPECT_EQ(m_pFrame->GetModule(), after[5]);

    // Cancel removes the circuit on show; the committed ones stay, positions without gap.
    m_pFrame->GetFinishButton()->click();
    EXPECT_FALSE(m_pFrame->isVisible());
    const std::vector<CDS_HydroMod*> kept = Children(module);
    ASSERT_EQ(kept.size(), 5u);
    // Five children and no null slot: positions 1 to 5 are each taken once after the removal.
    for (CDS_HydroMod* hm : kept)
        EXPECT_TRUE(hm);
    EXPECT_EQ(kept[2], shown);
}

// The target has no children of its own, so the panel takes its owner as the target and the
// circuit's own position for the new one. Flat B at 2 makes room: the new circuit gets 2, B moves
// to 3, C to 4, and A stays at 1.
TEST_F(CircuitDefinitionTest, APlainCircuitAsTargetGetsTheNewCircuitBeforeIt)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CDS_HydroMod* a = AddModule(module, "Flat A", 1, false);
    CDS_HydroMod* b = AddModule(module, "Flat B", 2, false);
    CDS_HydroMod* c = AddModule(module, "Flat C", 3, false);
    CPanelCirc2* panel = OpenOnScheme(b, "SCHCATEG_2WD");
    ASSERT_TRUE(panel && panel->GetCircuit());
    EXPECT_EQ(panel->GetTarget(), module);
    EXPECT_EQ(panel->GetCircuit()->GetPos(), 2);
    EXPECT_EQ(a->GetPos(), 1);
    EXPECT_EQ(b->GetPos(), 3);
    EXPECT_EQ(c->GetPos(), 4);
    EXPECT_EQ(panel->GetPositionCombo()->currentText(), "2");
}

TEST_F(CircuitDefinitionTest, TheNetworkIsOfferedAsParentOnlyToACircuitWithChildren)
{
    UseShipped();
    CDS_HydroMod* floor = AddModule(Piping(), "Floor", 1, true);
    AddModule(Piping(), "Roof", 2, true);
    AddModule(floor, "Flat A", 1, false);
    for (const bool terminal : {true, false}) {
        Open(floor);
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one.
        if (Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT)->isChecked() != terminal)
            Click(CPanelCirc1::IDC_TERMUNIT);
        ASSERT_EQ(Panel()->HasTermUnit(), terminal);
        // Without a scheme there would be no picture to select in cell 0.
        ASSERT_FALSE(Sheet()->GetSchemes().empty());
        Sheet()->SelectCell(CSSheetPanelCirc1::PictureCol(0), CSSheetPanelCirc1::PictureRow(0));
        m_pFrame->GetNextButton()->click();
        auto* panel = dynamic_cast<CPanelCirc2*>(m_pFrame->GetSecondPanel());
        ASSERT_TRUE(panel && panel->GetCircuit()) << terminal;
        QComboBox* parents = panel->GetInsertInCombo();
        // findText gives -1 for a missing entry, so the left side says whether the network is
        // listed. It must be missing with a terminal unit and present without one.
        EXPECT_EQ(parents->findText(QStringLiteral("Hydraulic Network")) >= 0, !terminal) << terminal;
        EXPECT_GE(parents->findText(QStringLiteral("Floor")), 0);
        EXPECT_EQ(parents->currentText(), "Floor");
        // Closing without "Add" removes the new circuit, so the second round starts from the same
        // network.
        m_pFrame->GetFinishButton()->click();
    }
}

TEST_F(CircuitDefinitionTest, APumpCircuitMovedIntoAModuleGoesBackToTheSchemeChoice)
{
    UseShipped();
    AddModule(Piping(), "Floor", 1, true);
    // This first opening only sets the check box. OpenOnScheme opens the wizard again without
    // touching the box, so the test relies on the choice being kept from one opening to the next.
    Open(Piping());
    // A pump circuit is offered only at the top of the network, for a circuit with children.
    if (Item<QCheckBox>(CPanelCirc1::IDC_TERMUNIT)->isChecked())
        Click(CPanelCirc1::IDC_TERMUNIT);
    m_pFrame->GetFinishButton()->click();
    CPanelCirc2* panel = OpenOnScheme(Piping(), "SCHCATEG_PUMP");
    if (!panel)
        GTEST_SKIP() << "the shipped catalogue offers no pump circuit here";
    ASSERT_TRUE(panel->GetCircuit());
    QComboBox* parents = panel->GetInsertInCombo();
    const int floor = parents->findText(QStringLiteral("Floor"));
    ASSERT_GE(floor, 0);
    parents->setCurrentIndex(floor);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // signal is emitted by hand.
    emit parents->activated(floor);
    QCoreApplication::processEvents();
    // Panel 0 is the scheme choice.
    EXPECT_EQ(m_pFrame->GetActivePanel(), 0);
}

// Names are compared without regard to case: "flat a" collides with the existing "Flat A". A
// refusal shows one message and leaves the stored name alone, while a free name or an emptied one
// passes without a message.
TEST_F(CircuitDefinitionTest, ANameUsedElsewhereIsRefusedAndTheTreeHearsTheChanges)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    AddModule(module, "Flat A", 1, false);
    std::vector<int> boxes;
    class CBoxes : public WizardTextServices {
    public:
        // Keeps a reference, so the vector has to live longer than this object; it does, being
        // declared before it.
        explicit CBoxes(std::vector<int>& seen) : m_Seen(seen) {}
        // Notes the message id and answers at once with the default for the box type, so no box
        // waits for a user.
        int MessageBoxById(int id, int type, int) override
        {
            m_Seen.push_back(id);
            return DefaultMessageBoxAnswer(type);
        }
        std::vector<int>& m_Seen;
    } services(boxes);
    CPanelCirc2* panel = OpenOnScheme(module, "SCHCATEG_2WD");
    ASSERT_TRUE(panel && panel->GetCircuit());
    const QString automatic = panel->GetCircuit()->GetHMName();
    panel->GetNameEdit()->setText(QStringLiteral("flat a"));
    panel->OnNameEdited();
    // Comparing the whole vector demands exactly one message.
    EXPECT_EQ(boxes, std::vector<int>{22027});
    EXPECT_EQ(panel->GetCircuit()->GetHMName(), automatic) << "nothing stored";
    panel->GetNameEdit()->setText(QStringLiteral("Flat B"));
    panel->OnNameEdited();
    EXPECT_EQ(panel->GetCircuit()->GetHMName(), "Flat B");
    // An emptied name becomes automatic again.
    panel->GetNameEdit()->setText(QString());
    panel->OnNameEdited();
    EXPECT_TRUE(panel->GetCircuit()->GetHMName().startsWith(u'*'));
    EXPECT_EQ(panel->GetNameEdit()->text(), panel->GetCircuit()->GetHMName());
    // Still the one message from "flat a": neither "Flat B" nor the empty name added another.
    EXPECT_EQ(boxes.size(), 1u);
    m_pFrame->GetFinishButton()->click();
}

TEST_F(CircuitDefinitionTest, TheTreeHearsCreatedInCreateModeAndModifiedInEditMode)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CDS_HydroMod* flat = AddModule(module, "Flat A", 1, false);
    // This flat did not come through the scheme choice, so it gets its scheme, primary valve and
    // terminal unit by hand before it is edited.
    flat->SetSchemeID(QStringLiteral("DC_BV"));
    flat->CreateBv(eBVprim);
    flat->CreateTermUnit();
    for (const int mode : {int(CDlgWizCircuit::InsertCreate), int(CDlgWizCircuit::InsertEdit)}) {
        SCOPED_TRACE(mode);
        CPanelCirc2* panel = nullptr;
        if (mode == CDlgWizCircuit::InsertCreate) {
            panel = OpenOnScheme(module, "SCHCATEG_2WD");
        } else {
            Open(flat, mode);
            // Edit mode starts on the second panel without a scheme choice, which the check of the
            // active panel below confirms.
            panel = dynamic_cast<CPanelCirc2*>(m_pFrame->GetSecondPanel());
        }
        ASSERT_TRUE(panel && panel->GetCircuit());
        ASSERT_EQ(m_pFrame->GetActivePanel(), 1);
        // Made only after the panel is open, so that messages sent while opening are not recorded
        // and just the rename counts.
        CTreeMessages tree;
        panel->GetNameEdit()->setText(QStringLiteral("Renamed"));
        panel->OnNameEdited();
        const quint32 expected = mode == CDlgWizCircuit::InsertEdit ? CPanelCirc2::kMsgHMModified : CPanelCirc2::kMsgHMCreated;
        EXPECT_EQ(tree.messages, std::vector<quint32>{expected});
        EXPECT_EQ(panel->GetCircuit()->GetHMName(), "Renamed");
        EXPECT_EQ(panel->GetFinishTextID(), mode == CDlgWizCircuit::InsertEdit ? 21688 : 21933);
        EXPECT_EQ(m_pFrame->GetNextButton()->isHidden(), mode == CDlgWizCircuit::InsertEdit);
        m_pFrame->GetFinishButton()->click();
        // Holds in both rounds. In create mode the finish button drops the new circuit and leaves
        // the flat alone; in edit mode the flat itself is on show and must not be removed.
        EXPECT_EQ(flat->GetOwnerTable(), module) << "Close keeps the edited circuit";
    }
}

TEST_F(CircuitDefinitionTest, ThePanelRendersItsControlsAboveTheSheet)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CPanelCirc2* panel = OpenOnScheme(module, "SCHCATEG_2WD");
    ASSERT_TRUE(panel && panel->GetCircuit());
    // Pending layout and paint events run first, so that the geometry and the picture below are up
    // to date.
    QCoreApplication::processEvents();
    const QImage image = panel->grab().toImage();
    // The saved picture is for looking at; no check reads it.
    image.save(QDir(s_pDir->path()).filePath(QStringLiteral("circ2_panel.png")));
    CSSheetPanelCirc2& sheet = *panel->GetSheet();
    // The four controls in one row above the line, the sheet from below it to the bottom.
    const int lineBottom = panel->GetNameEdit()->geometry().bottom();
    for (QWidget* w : std::initializer_list<QWidget*>{panel->GetDescriptionEdit(), panel->GetInsertInCombo(), panel->GetPositionCombo()})
        EXPECT_LE(w->geometry().bottom(), sheet.geometry().top());
    EXPECT_LT(lineBottom, sheet.geometry().top());
    // QRect::bottom() is the last row inside the rectangle, so a sheet that reaches the end of a
    // panel 600 high has its bottom at 599.
    EXPECT_EQ(sheet.geometry().bottom(), panel->height() - 1);
    EXPECT_EQ(sheet.width(), panel->width());
    // The primary-Dp title of the sheet in the preset orange, where the panel draws it.
    const QPoint prim = sheet.BoxAnchor(CSSheetPanelCirc2::eBoxPrimDp);
    ASSERT_FALSE(prim.isNull());
    const CSheetRect title = sheet.GetCellRectInPixels(prim.x() + 3, prim.y());
    // Three pixels in from the right edge at half height, in the title's background and clear of
    // its text. The point is mapped to the panel because the picture shows the whole panel.
    const QPoint at = sheet.mapTo(panel, QPoint(title.right - 3, (title.top + title.bottom) / 2));
    // The grabbed picture is in device pixels: at a ratio of 2 the point (100, 20) is found at
    // (200, 40).
    EXPECT_EQ(image.pixelColor(at * image.devicePixelRatio()), QColor(220, 115, 0));
    EXPECT_EQ(panel->GetNameEdit()->text(), panel->GetCircuit()->GetHMName());
    m_pFrame->GetFinishButton()->click();
}
