// The circuit wizard driven as a user drives it: the scheme picked by a click on its picture, the
// buttons pressed by their text, the component sheet's cells clicked at their rectangles on screen
// and typed into with the keyboard.
#include "wizards_support.h"

#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "platform/ui/ssgrid.h"
#include "project/techparam.h"
#include "wizards/circuit/panelcirc2.h"
#include "app/lefttabproject.h"
#include "project/hmoutput.h"
#include "project/hydromodbase.h"
#include "ui/kordelrestredit.h"

#include <QTreeWidget>

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

namespace {

using Box = CSSheetPanelCirc2;

// The visible push button of the window with this text (mnemonics ignored), else null.
QPushButton* ButtonByText(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(u'&') == text)
            return b;
    return nullptr;
}

// The centre of a cell as the sheet shows it now, in its viewport's coordinates.
QPoint CellCentre(CSSheet& sheet, int col, int row)
{
    const CSheetRect r = sheet.GetCellRectInPixels(col, row);
    // The rectangle is that of the unscrolled sheet; the grid tells where the cell lies now.
    QRect shown;
    if (SSGetCellRect(&sheet, col, row, &shown) && shown.isValid())
        return shown.center();
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The widget a press at the cell reaches, as the window system finds it (an open editor lies over
// its cell), and the point in that widget.
std::pair<QWidget*, QPoint> UnderCell(CSSheet& sheet, int col, int row)
{
    const QPoint at = CellCentre(sheet, col, row);
    QWidget* child = sheet.viewport()->childAt(at);
    if (!child)
        return {sheet.viewport(), at};
    return {child, child->mapFrom(sheet.viewport(), at)};
}

void ClickCell(CSSheet& sheet, int col, int row)
{
    const auto [widget, at] = UnderCell(sheet, col, row);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// A double click as the program receives it: a click, then the second press followed by its
// double-click event, each reaching what lies at the cell by then.
void DoubleClickCell(CSSheet& sheet, int col, int row)
{
    ClickCell(sheet, col, row);
    const auto [widget, at] = UnderCell(sheet, col, row);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// The calculation output as the project sees it: what was cleared and written.
class CRecordingOutput : public CHMOutputSink {
public:
    CRecordingOutput() : m_pPrevious(HMOutputSink()) { SetHMOutputSink(this); }
    ~CRecordingOutput() override { SetHMOutputSink(m_pPrevious); }
    void ClearData() override { ++clears; }
    void BlockOutput() override {}
    void ReleaseOutput() override {}
    bool AddMessage(int textId, int, CHydroModBase* hm, const QStringList& texts) override
    {
        lines.append(QString::number(textId) + u' ' + (hm ? hm->GetHMName() : QString()) + u' ' + texts.join(u','));
        return true;
    }
    int clears = 0;
    QStringList lines;

private:
    CHMOutputSink* m_pPrevious;
};

// The names under an item of the project tree, depth first.
QStringList TreeNames(QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; item && i < item->childCount(); ++i) {
        out.append(item->child(i)->text(0));
        out.append(TreeNames(item->child(i)));
    }
    return out;
}

// Keys go where the window's keyboard focus is.
QWidget* KeyTarget(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    return focus && focus->isVisible() ? focus : window;
}

void Type(QWidget* window, const QString& text)
{
    QTest::keyClicks(KeyTarget(window), text);
    QCoreApplication::processEvents();
}

void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(KeyTarget(window), key, modifiers);
    QCoreApplication::processEvents();
}

// Text as a keyboard types it: a capital is Shift pressed on its own, the letter with Shift, and
// Shift let go.
void TypeAsKeyboard(QWidget* window, const QString& text)
{
    for (const QChar c : text) {
        if (c.isUpper()) {
            QTest::keyPress(KeyTarget(window), Qt::Key_Shift);
            QTest::keyClick(KeyTarget(window), c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(KeyTarget(window), Qt::Key_Shift);
        } else {
            QTest::keyClick(KeyTarget(window), c.toLatin1());
        }
    }
    QCoreApplication::processEvents();
}

// A shortcut as a keyboard sends it: the modifier's own press first.
void Shortcut(QWidget* window, Qt::Key key, Qt::Key modifierKey, Qt::KeyboardModifier modifier)
{
    QTest::keyPress(KeyTarget(window), modifierKey);
    QTest::keyClick(KeyTarget(window), key, modifier);
    QTest::keyRelease(KeyTarget(window), modifierKey);
    QCoreApplication::processEvents();
}

// One notch of the wheel over a cell, to what lies there (an open editor over its cell).
void WheelOverCell(CSSheet& sheet, int col, int row, int delta)
{
    auto [widget, at] = UnderCell(sheet, col, row);
    QWheelEvent wheel(at, widget->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    QCoreApplication::processEvents();
}

} // namespace

class CircuitWizardInputTest : public CircuitPanelTest {
protected:
    void SetUp() override
    {
        CircuitPanelTest::SetUp();
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
        m_pPreviousPipes = GetUserPipeDatabase();
        SetUserPipeDatabase(s_pShipped.get());
        UseShipped();
        // The project's pipes are the shipped steel series, as a new project of the program's has.
        CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&m_Project);
        ASSERT_TRUE(tech);
        tech->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, QStringLiteral("STEEL_GEN"));
        // Its valve defaults come from the catalogue, here the shipped one.
        Params()->SetDefaults(true);
        // The units a user of the program types in: l/h, kPa and m.
        CUnitDatabase& units = CreateUnitDB();
        for (const auto& [quantity, name] : {std::pair{int(PHYS_FLOW), "l/h"}, std::pair{int(PHYS_DIFFPRESS), "kPa"},
                                             std::pair{int(PHYS_LENGTH), "m"}}) {
            int index = -1;
            for (int i = 0; i < units.GetUnitCount(quantity) && index < 0; ++i)
                if (units.GetUnit(quantity, i).GetName() == QLatin1String(name))
                    index = i;
            ASSERT_GE(index, 0) << name;
            m_PreviousUnits.push_back({quantity, units.SetDefaultUnitIndex(quantity, index)});
        }
    }
    void TearDown() override
    {
        for (const auto& [quantity, index] : m_PreviousUnits)
            CreateUnitDB().SetDefaultUnitIndex(quantity, index);
        CircuitPanelTest::TearDown();
        SetUserPipeDatabase(m_pPreviousPipes);
    }

    // The wizard on the target, the scheme clicked on its picture and Next pressed: the
    // definition panel, or null.
    CPanelCirc2* OpenOnScheme(CTable* target, const char* scheme)
    {
        Open(target);
        // The wizard is the window the user works in: it has the keyboard.
        m_pFrame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
        const auto& schemes = Sheet()->GetSchemes();
        int index = -1;
        // By the scheme's own ID, or the first of a category.
        for (size_t i = 0; i < schemes.size() && index < 0; ++i)
            if (schemes[i].scheme->GetID() == QLatin1String(scheme)
                || schemes[i].scheme->GetSchemeCategIDPtr().ID == QLatin1String(scheme))
                index = int(i);
        EXPECT_GE(index, 0) << scheme << " is not offered";
        if (index < 0)
            return nullptr;
        ClickCell(*Sheet(), CSSheetPanelCirc1::PictureCol(index), CSSheetPanelCirc1::PictureRow(index));
        QPushButton* next = m_pFrame->GetNextButton();
        EXPECT_TRUE(next->isEnabled()) << "a click on the picture chooses the scheme";
        QTest::mouseClick(next, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto* panel = dynamic_cast<CPanelCirc2*>(m_pFrame->GetSecondPanel());
        return m_pFrame->GetActivePanel() == 1 ? panel : nullptr;
    }
    // Where the value of a row of a box lies.
    static QPoint ValueCell(CSSheetPanelCirc2& sheet, int box, int rowInBox)
    {
        return sheet.BoxAnchor(box) + QPoint(2, rowInBox);
    }

    CDataBase* m_pPreviousPipes = nullptr;
    std::vector<std::pair<int, int>> m_PreviousUnits;
};

// The road of a new user: on the empty module "Riser 1" a circuit with a terminal unit, its flow,
// Dp and pipe length typed into their cells, then "Add".
TEST_F(CircuitWizardInputTest, FlowDpAndLengthTypedIntoTheirCellsReachTheCircuitAndEnableAdd)
{
    CDS_HydroMod* riser = AddModule(Piping(), "Riser 1", 1, true);
    CPanelCirc2* panel = OpenOnScheme(riser, "DC_BV");
    ASSERT_TRUE(panel && panel->GetCircuit());
    CDS_HydroMod* hm = panel->GetCircuit();
    // The first circuit of a module goes into it, not beside it.
    EXPECT_EQ(hm->GetOwnerTable(), riser);
    EXPECT_EQ(hm->GetLevel(), 1);
    EXPECT_EQ(panel->GetInsertInCombo()->currentText(), "Riser 1");
    EXPECT_EQ(hm->GetHMName(), panel->GetNameEdit()->text());
    EXPECT_TRUE(hm->GetHMName().startsWith(u'*') && hm->GetHMName().size() > 1) << "an automatic name, never none";
    CSSheetPanelCirc2& sheet = *panel->GetSheet();
    ASSERT_FALSE(sheet.BoxAnchor(Box::eBoxTermUnit).isNull());
    ASSERT_FALSE(sheet.BoxAnchor(Box::eBoxPipeCirc).isNull());
    const QPoint flow = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuFlowMode);
    const QPoint dp = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuDpBase);
    const QPoint length = ValueCell(sheet, Box::eBoxPipeCirc, sheet.Layout().pipeLength);
    QPushButton* add = ButtonByText(m_pFrame.get(), QStringLiteral("Add"));
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isEnabled());

    const struct {
        QPoint cell;
        const char* typed;
        Qt::Key end;
    } entries[] = {{flow, "300", Qt::Key_Return}, {dp, "5", Qt::Key_Tab}, {length, "10", Qt::Key_Return}};
    for (const auto& e : entries) {
        ClickCell(sheet, e.cell.x(), e.cell.y());
        Type(m_pFrame.get(), QString::fromLatin1(e.typed));
        Key(m_pFrame.get(), e.end);
    }
    EXPECT_NEAR(hm->GetpTermUnit()->GetQ(), 300.0 / 3600000.0, 1e-12);
    EXPECT_NEAR(hm->GetpTermUnit()->GetDp(), 5000.0, 1e-6);
    EXPECT_NEAR(hm->GetpCircuitPipe()->GetLength(), 10.0, 1e-9);
    // What the sheet shows is what was stored.
    EXPECT_EQ(sheet.GetCellText(flow.x(), flow.y()), "300");
    EXPECT_EQ(sheet.GetCellText(dp.x(), dp.y()), "5");
    EXPECT_EQ(sheet.GetCellText(length.x(), length.y()), "10");

    ASSERT_TRUE(hm->IsCompletelyDefined(eALL)) << "the network gave the valve its product and setting";
    EXPECT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCoreApplication::processEvents();
    CDS_HydroMod* next = panel->GetCircuit();
    EXPECT_NE(next, hm) << "Add commits the circuit and shows the next one";
    EXPECT_EQ(hm->GetOwnerTable(), riser);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetOwnerTable(), riser);
    EXPECT_NEAR(next->GetpTermUnit()->GetQ(), 300.0 / 3600000.0, 1e-12) << "the next one starts as a copy";
}

// Each way into a cell and out of it, one after the other on the terminal unit's flow (l/h):
// a click then typing replaces, a double click or F2 edits in place, Return and Tab commit, Esc
// takes the edit back.
TEST_F(CircuitWizardInputTest, ACellIsEditedTheWaysOfASpreadsheet)
{
    CDS_HydroMod* riser = AddModule(Piping(), "Riser 1", 1, true);
    CPanelCirc2* panel = OpenOnScheme(riser, "DC_BV");
    ASSERT_TRUE(panel && panel->GetCircuit());
    CDS_HydroMod* hm = panel->GetCircuit();
    CSSheetPanelCirc2& sheet = *panel->GetSheet();
    const QPoint flow = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuFlowMode);
    const QPoint dp = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuDpBase);
    enum EStart { Click, DoubleClick, ClickThenF2, AlreadyThere };
    const struct {
        const char* what;
        EStart start;
        const char* typed;
        Qt::Key end;
        double flow; // l/h afterwards
    } steps[] = {
        {"click, type, Return", Click, "300", Qt::Key_Return, 300},
        {"click replaces", Click, "400", Qt::Key_Return, 400},
        {"double click appends", DoubleClick, "5", Qt::Key_Return, 4005},
        {"F2 appends", ClickThenF2, "0", Qt::Key_Tab, 40050},
        {"Esc takes the edit back", Click, "250", Qt::Key_Escape, 40050},
        {"Tab commits", Click, "350", Qt::Key_Tab, 350},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.start == DoubleClick)
            DoubleClickCell(sheet, flow.x(), flow.y());
        else
            ClickCell(sheet, flow.x(), flow.y());
        if (step.start == ClickThenF2)
            Key(m_pFrame.get(), Qt::Key_F2);
        Type(m_pFrame.get(), QString::fromLatin1(step.typed));
        Key(m_pFrame.get(), step.end);
        EXPECT_NEAR(ConvertSIToUser(PHYS_FLOW, hm->GetpTermUnit()->GetQ()), step.flow, 1e-6);
        EXPECT_EQ(sheet.GetCellText(flow.x(), flow.y()), QString::number(step.flow));
        EXPECT_TRUE(m_pFrame->isVisible()) << "no key of the sheet closes the wizard";
    }
    // Tab moved on to the Dp cell, ready for typing.
    int col = 0, row = 0;
    SSGetActiveCell(&sheet, &col, &row);
    EXPECT_EQ(QPoint(col, row), dp);
    EXPECT_TRUE(SSGetEditMode(&sheet));
    Type(m_pFrame.get(), QStringLiteral("7"));
    Key(m_pFrame.get(), Qt::Key_Return);
    EXPECT_NEAR(hm->GetpTermUnit()->GetDp(), 7000.0, 1e-6);
    // A keystroke that makes no number is taken back.
    ClickCell(sheet, dp.x(), dp.y());
    Type(m_pFrame.get(), QStringLiteral("8x"));
    Key(m_pFrame.get(), Qt::Key_Return);
    EXPECT_NEAR(hm->GetpTermUnit()->GetDp(), 8000.0, 1e-6);
}

// Return and Down end an edit and go on to the next value cell, ready for typing; Up and Shift+Tab
// go back to the previous one.
TEST_F(CircuitWizardInputTest, ReturnAndDownGoOnToTheNextValueCellAndUpBack)
{
    CDS_HydroMod* riser = AddModule(Piping(), "Riser 1", 1, true);
    CPanelCirc2* panel = OpenOnScheme(riser, "DC_BV");
    ASSERT_TRUE(panel && panel->GetCircuit());
    CSSheetPanelCirc2& sheet = *panel->GetSheet();
    const QPoint flow = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuFlowMode);
    const QPoint dp = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuDpBase);
    auto active = [&] {
        int col = 0, row = 0;
        SSGetActiveCell(&sheet, &col, &row);
        return QPoint(col, row);
    };
    for (const auto& [forward, back] : {std::pair{Qt::Key_Return, Qt::Key_Up}, std::pair{Qt::Key_Down, Qt::Key_Backtab}}) {
        ClickCell(sheet, flow.x(), flow.y());
        Type(m_pFrame.get(), QStringLiteral("300"));
        Key(m_pFrame.get(), forward);
        EXPECT_EQ(active(), dp) << forward;
        EXPECT_TRUE(SSGetEditMode(&sheet)) << forward;
        Type(m_pFrame.get(), QStringLiteral("6"));
        Key(m_pFrame.get(), back, back == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(active(), flow) << back;
        Key(m_pFrame.get(), Qt::Key_Escape);
    }
    EXPECT_NEAR(panel->GetCircuit()->GetpTermUnit()->GetDp(), 6000.0, 1e-6);
}

// The keys of a keyboard in the cells the walks died in: Ctrl+A in the secondary supply
// temperature that Next opens with its value selected; a description with capitals, then the
// wheel, then Add with the editor still open.
TEST_F(CircuitWizardInputTest, CtrlAInTheCellNextOpensSelectsItsText)
{
    CDS_HydroMod* riser = AddModule(Piping(), "Riser 1", 1, true);
    CPanelCirc2* panel = OpenOnScheme(riser, "SCHCATEG_3WINJ_MIX");
    ASSERT_TRUE(panel && panel->GetCircuit());
    CSSheetPanelCirc2& injection = *panel->GetSheet();
    ASSERT_TRUE(SSGetEditMode(&injection)) << "Next opens the first value cell";
    ASSERT_TRUE(injection.Editor());
    const QString opened = injection.Editor()->text();
    Shortcut(m_pFrame.get(), Qt::Key_A, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(m_pFrame->isVisible());
    ASSERT_TRUE(injection.Editor());
    EXPECT_EQ(injection.Editor()->selectedText(), opened);
    Type(m_pFrame.get(), QStringLiteral("65"));
    EXPECT_EQ(injection.Editor() ? injection.Editor()->text() : QString(), "65") << "what Ctrl+A selected is replaced";
    Key(m_pFrame.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_pFrame->isVisible()) << "Esc in a cell takes back the edit only";
}

TEST_F(CircuitWizardInputTest, ADescriptionTypedWithCapitalsThenTheWheelThenAddIsStored)
{
    CDS_HydroMod* riser = AddModule(Piping(), "Riser 1", 1, true);
    CPanelCirc2* direct = OpenOnScheme(riser, "DC_BV");
    ASSERT_TRUE(direct && direct->GetCircuit());
    CDS_HydroMod* hm = direct->GetCircuit();
    CSSheetPanelCirc2& sheet = *direct->GetSheet();
    const QPoint descr = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuDescr);
    const QPoint flow = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuFlowMode);
    const QPoint dp = ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuDpBase);
    const QPoint length = ValueCell(sheet, Box::eBoxPipeCirc, sheet.Layout().pipeLength);
    for (const auto& [cell, typed] : {std::pair{flow, "300"}, std::pair{dp, "5"}, std::pair{length, "10"}}) {
        ClickCell(sheet, cell.x(), cell.y());
        Type(m_pFrame.get(), QString::fromLatin1(typed));
        Key(m_pFrame.get(), Qt::Key_Return);
    }
    ClickCell(sheet, descr.x(), descr.y());
    TypeAsKeyboard(m_pFrame.get(), QStringLiteral("Radiator North"));
    for (int delta : {-120, 120, -120})
        WheelOverCell(sheet, descr.x(), descr.y(), delta);
    ASSERT_TRUE(m_pFrame->isVisible());
    QPushButton* add = ButtonByText(m_pFrame.get(), QStringLiteral("Add"));
    ASSERT_TRUE(add && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(hm->GetpTermUnit()->GetDescription(), "Radiator North") << "Add takes the open editor's text first";
}

// While the wizard prepares a circuit, the project tree and the calculation output stay as the
// user left them; Cancel gives both back unchanged, and a circuit added shows in the tree.
TEST_F(CircuitWizardInputTest, TheCircuitInPreparationStaysOutOfTheTreeAndCancelLeavesTheOutput)
{
    CDS_HydroMod* riser = AddModule(Piping(), "Riser 1", 1, true);
    CDlgLeftTabProject tab;
    tab.OnInitDialog();
    tab.show();
    tab.RebuildTree(QString(), false, false);
    ASSERT_TRUE(tab.GetNetworkRoot());
    EXPECT_EQ(TreeNames(tab.GetNetworkRoot()).join(u'|').toStdString(), "Riser 1");
    CRecordingOutput output;

    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "one added" : "nothing added");
        output.clears = 0;
        output.lines.clear();
        CPanelCirc2* panel = OpenOnScheme(riser, "DC_BV");
        ASSERT_TRUE(panel && panel->GetCircuit());
        CSSheetPanelCirc2& sheet = *panel->GetSheet();
        for (const auto& [cell, typed] : {std::pair{ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuFlowMode), "300"},
                                          std::pair{ValueCell(sheet, Box::eBoxTermUnit, sheet.Layout().tuDpBase), "5"},
                                          std::pair{ValueCell(sheet, Box::eBoxPipeCirc, sheet.Layout().pipeLength), "10"}}) {
            ClickCell(sheet, cell.x(), cell.y());
            Type(m_pFrame.get(), QLatin1String(typed));
            Key(m_pFrame.get(), Qt::Key_Return);
        }
        // A new name is told to the tree, which rebuilds: the circuit is not in it yet.
        QTest::mouseClick(panel->GetNameEdit(), Qt::LeftButton);
        panel->GetNameEdit()->selectAll();
        QTest::keyClicks(panel->GetNameEdit(), adding ? QStringLiteral("Flat 1") : QStringLiteral("Flat X"));
        QTest::keyClick(panel->GetNameEdit(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(panel->GetCircuit()->GetHMName(), adding ? "Flat 1" : "Flat X");
        EXPECT_FALSE(TreeNames(tab.GetNetworkRoot()).contains(panel->GetCircuit()->GetHMName()));
        if (adding) {
            QPushButton* add = ButtonByText(m_pFrame.get(), QStringLiteral("Add"));
            ASSERT_TRUE(add && add->isEnabled());
            QTest::mouseClick(add, Qt::LeftButton);
            QCoreApplication::processEvents();
            // The added circuit is in the tree, the copy now prepared is not.
            const QStringList names = TreeNames(tab.GetNetworkRoot());
            EXPECT_TRUE(names.contains("Flat 1")) << names.join(u'|').toStdString();
            EXPECT_FALSE(names.contains(panel->GetCircuit()->GetHMName())) << names.join(u'|').toStdString();
        }
        EXPECT_EQ(output.clears, 0);
        EXPECT_EQ(output.lines.join(u'|').toStdString(), "") << "nothing of the circuit in preparation";
        QTest::mouseClick(ButtonByText(m_pFrame.get(), QStringLiteral("Cancel")), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_pFrame->isVisible());
        if (!adding) {
            EXPECT_EQ(output.clears, 0);
            EXPECT_EQ(output.lines.join(u'|').toStdString(), "") << "Cancel leaves the output as it was";
            EXPECT_EQ(TreeNames(tab.GetNetworkRoot()).join(u'|').toStdString(), "Riser 1");
        } else {
            // The network that changed may be computed once more: with the added circuit only.
            for (const QString& line : output.lines)
                EXPECT_FALSE(line.contains(u'*')) << line.toStdString();
            EXPECT_EQ(TreeNames(tab.GetNetworkRoot()).join(u'|').toStdString(), "Riser 1|Flat 1");
        }
        m_pFrame.reset();
    }
}
