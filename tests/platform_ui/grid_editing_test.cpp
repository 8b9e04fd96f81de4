// What a person presses in a grid cell: every key goes to the widget that has the focus (the
// open editor, or the grid), as the keyboard sends it.
#include "grid_support.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

class GridEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_Window);
        m_pGrid = new TSpread;
        m_pButton = new QPushButton(QStringLiteral("Add"));
        layout->addWidget(m_pGrid);
        layout->addWidget(m_pButton);
        m_Window.resize(640, 440);
        m_Window.show();
        m_Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_Window));
        ASSERT_TRUE(SSSetMaxCols(Grid(), 6));
        ASSERT_TRUE(SSSetMaxRows(Grid(), 60));
        CGridCellType t;
        ASSERT_TRUE(SSSetTypeEdit(Grid(), &t, 0, 0, 0, 1));
        ASSERT_TRUE(SSSetCellTypeRange(Grid(), 1, 1, 6, 60, t));
        SSSetData(Grid(), 2, 2, QStringLiteral("200"));
        m_pGrid->setFocus();
        QApplication::processEvents();
        if (QApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton);
    }

    TSpread* Grid() { return m_pGrid; }
    QWidget* Focus() { return QApplication::focusWidget(); }
    QRect Cell(int col, int row)
    {
        QRect r;
        EXPECT_TRUE(SSGetCellRect(Grid(), col, row, &r));
        return r;
    }
    void ClickCell(int col, int row) { QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Cell(col, row).center()); }
    // Keys the way the keyboard sends them: to whatever has the focus.
    void Press(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(Focus(), Qt::Key(key), mods); }
    void Type(const QString& text) { QTest::keyClicks(Focus(), text); }
    QString Data(int col, int row)
    {
        QString s;
        SSGetData(Grid(), col, row, &s);
        return s;
    }
    QString EditorText() { return Grid()->Editor() ? Grid()->Editor()->text() : QStringLiteral("<closed>"); }

    QWidget m_Window;
    TSpread* m_pGrid = nullptr;
    QPushButton* m_pButton = nullptr;
    GridListener* m_pHeard = nullptr;
};

TEST_F(GridEditing, KeysNeitherTheGridNorTheEditorTakeEndQuietly)
{
    GridListener heard(Grid());
    ClickCell(2, 2);
    Type(QStringLiteral("2"));
    ASSERT_NE(Grid()->Editor(), nullptr);
    // A modifier alone, and shortcuts no one has: once through the grid's key handling, then
    // nothing (they used to bounce between the grid and its editor until the stack ran out).
    // With a modifier the keyboard sends two presses: the modifier's, then the key's.
    const std::tuple<int, Qt::KeyboardModifiers, int> keys[] = {
        {Qt::Key_Shift, {}, 1}, {Qt::Key_Control, {}, 1},           {Qt::Key_Alt, {}, 1},
        {Qt::Key_Meta, {}, 1},  {Qt::Key_F5, {}, 1},                {Qt::Key_B, Qt::ControlModifier, 2},
        {Qt::Key_X, Qt::AltModifier, 2}, {Qt::Key_CapsLock, {}, 1},
    };
    for (auto [key, mods, presses] : keys) {
        const int before = heard.Count(SSN_KEYDOWN);
        Press(key, mods);
        EXPECT_EQ(heard.Count(SSN_KEYDOWN), before + presses) << key;
        ASSERT_NE(Grid()->Editor(), nullptr) << key;
    }
    EXPECT_EQ(EditorText(), "2");
    // Capitals: Shift with a letter types the capital.
    Type(QStringLiteral("DN 20 Rp"));
    EXPECT_EQ(EditorText(), "2DN 20 Rp");
    Press(Qt::Key_Return);
    EXPECT_EQ(Data(2, 2), "2DN 20 Rp");
}

TEST_F(GridEditing, OvertypingReplacesAndInPlaceEditingKeepsTheText)
{
    struct Case {
        const char* how;
        std::function<void()> open;
        const char* typed;
        const char* expected;
    };
    const QPoint end = Cell(2, 2).topRight() + QPoint(-3, Cell(2, 2).height() / 2);
    const Case cases[] = {
        {"typing on a cell just clicked", [&] { ClickCell(2, 2); }, "210", "210"},
        {"typing on the active cell clicked again", [&] { ClickCell(2, 2); ClickCell(2, 2); }, "210", "210"},
        {"typing after arriving by arrow", [&] { ClickCell(2, 3); Press(Qt::Key_Up); }, "210", "210"},
        {"F2 then typing", [&] { ClickCell(2, 2); Press(Qt::Key_F2); }, "5", "2005"},
        {"a double click then typing",
         [&] { ClickCell(2, 2); QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, end); }, "5", "2005"},
        {"a click on an editor the host opened (nothing typed yet)",
         [&] { ClickCell(2, 2); Press(Qt::Key_Escape); SSSetEditMode(Grid(), true);
               QTest::mouseClick(Grid()->Editor(), Qt::LeftButton, {}, QPoint(Grid()->Editor()->width() - 3, 5)); },
         "210", "210"},
        {"a second click on an editor the host opened puts the caret there",
         [&] { ClickCell(2, 2); Press(Qt::Key_Escape); SSSetEditMode(Grid(), true);
               QTest::mouseClick(Grid()->Editor(), Qt::LeftButton, {}, QPoint(Grid()->Editor()->width() - 3, 5));
               QTest::mouseClick(Grid()->Editor(), Qt::LeftButton, {}, QPoint(Grid()->Editor()->width() - 3, 5)); },
         "5", "2005"},
        {"a click inside the open editor puts the caret there",
         [&] {
             ClickCell(2, 2);
             ClickCell(2, 2);
             QTest::mouseClick(Grid()->Editor(), Qt::LeftButton, {}, QPoint(Grid()->Editor()->width() - 3, 5));
         },
         "5", "2005"},
    };
    for (const Case& c : cases) {
        SSSetData(Grid(), 2, 2, QStringLiteral("200"));
        SSSetActiveCell(Grid(), 4, 10);
        c.open();
        Type(QString::fromLatin1(c.typed));
        Press(Qt::Key_Return);
        EXPECT_EQ(Data(2, 2), c.expected) << c.how;
        EXPECT_FALSE(SSGetEditMode(Grid())) << c.how;
    }
}

TEST_F(GridEditing, EditingShortcutsWorkOnTheEditorsText)
{
    QApplication::clipboard()->clear();
    ClickCell(2, 2);
    Press(Qt::Key_F2);
    ASSERT_NE(Grid()->Editor(), nullptr);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Editor()->selectedText(), "200");
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "200");
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), "");
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), "200200");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), "200");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), "200200");
    Press(Qt::Key_Home);
    Press(Qt::Key_Delete);
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(EditorText(), "0020");
    Press(Qt::Key_Left);
    Press(Qt::Key_Right);
    ASSERT_NE(Grid()->Editor(), nullptr);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Data(2, 2), "200");
}

TEST_F(GridEditing, WhatWasTypedIsKeptWhereverTheUserGoesNext)
{
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Return", [&] { Press(Qt::Key_Return); }},
        {"Tab", [&] { Press(Qt::Key_Tab); }},
        {"Shift+Tab", [&] { Press(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Down", [&] { Press(Qt::Key_Down); }},
        {"a click on another cell", [&] { ClickCell(4, 5); }},
        {"a click on a button of the window", [&] { QTest::mouseClick(m_pButton, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SSSetData(Grid(), 2, 2, QStringLiteral("old"));
        ClickCell(2, 2);
        Type(QStringLiteral("Riser North"));
        c.leave();
        QApplication::processEvents();
        EXPECT_EQ(Data(2, 2), "Riser North") << c.how;
        EXPECT_FALSE(SSGetEditMode(Grid())) << c.how;
        m_pGrid->setFocus();
    }
}

// A sheet that applies a value and keeps its active cell (it answers 1289 so): the edit ends
// all the same, so that what is typed next replaces the value instead of being appended to it.
TEST_F(GridEditing, ASheetKeepingItsActiveCellStillEndsTheEdit)
{
    QObject::connect(Grid(), &TSpread::LeaveCell, Grid(), [](CGridLeaveCellNotify& n) { n.Answer = 1; });
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a click on another cell", [&] { ClickCell(2, 3); }},
        {"Tab", [&] { Press(Qt::Key_Tab); }},
        {"Down", [&] { Press(Qt::Key_Down); }},
    };
    for (const Case& c : cases) {
        SSSetData(Grid(), 2, 2, QStringLiteral("300"));
        SSSetActiveCell(Grid(), 2, 2);
        Type(QStringLiteral("301"));
        c.leave();
        EXPECT_EQ(Data(2, 2), "301") << c.how;
        EXPECT_EQ(EditorText(), "<closed>") << c.how;
        Type(QStringLiteral("251"));
        Press(Qt::Key_Return);
        EXPECT_EQ(Data(2, 2), "251") << c.how;
    }
}

// Esc tells the host that the edit was cancelled, so that nothing typed is applied later.
TEST_F(GridEditing, EscEndsTheEditCancelled)
{
    std::vector<std::pair<bool, bool>> ends; // changed, cancelled
    QObject::connect(Grid(), &TSpread::EditModeOff, Grid(),
                     [&](CGridEditEndNotify& n) { ends.emplace_back(n.Changed, n.Cancelled); });
    ClickCell(2, 2);
    Type(QStringLiteral("77"));
    Press(Qt::Key_Escape);
    ClickCell(2, 2);
    Type(QStringLiteral("78"));
    Press(Qt::Key_Return);
    EXPECT_EQ(ends, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
    EXPECT_EQ(Data(2, 2), "78");
}

TEST_F(GridEditing, TheWheelWhileEditingScrollsTheSheetAndTheEditorStaysWithItsCell)
{
    ClickCell(2, 2);
    Type(QStringLiteral("7"));
    ASSERT_NE(Grid()->Editor(), nullptr);
    for (int notch : {-120, -120, -120, 120, -120}) {
        const QPoint at = Grid()->Editor() ? Grid()->Editor()->rect().center() : QPoint(5, 5);
        QWidget* target = Grid()->Editor() ? static_cast<QWidget*>(Grid()->Editor()) : Grid()->viewport();
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }
    int col = 0, row = 0;
    SSGetTopLeftCell(Grid(), &col, &row);
    EXPECT_GT(row, 1);
    if (QLineEdit* e = Grid()->Editor()) {
        // Over its cell while the cell shows, of no size while it is scrolled away.
        EXPECT_EQ(e->geometry().isEmpty(), SSGetVisible(Grid(), 2, 2, SS_VISIBLE_PARTIAL) == 0);
        EXPECT_EQ(e->text(), "7");
        Press(Qt::Key_Return);
    }
    EXPECT_EQ(Data(2, 2), "7");
}

// A grid with nothing to scroll (all its rows shown, in a view that scrolls it as a whole) hands
// the wheel over its editor on to the view; the editor stays open with what was typed.
TEST_F(GridEditing, TheWheelOverTheEditorOfAGridWithNothingToScrollGoesOnToTheViewHoldingIt)
{
    int turns = 0;
    struct CView : QWidget {
        int* turns;
        void wheelEvent(QWheelEvent* e) override
        {
            ++*turns;
            e->accept();
        }
    } view;
    view.turns = &turns;
    m_pGrid->setParent(&view);
    SSSetMaxRows(Grid(), 3);
    m_pGrid->setGeometry(0, 0, 600, 400);
    view.resize(640, 440);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ClickCell(2, 2);
    Type(QStringLiteral("301"));
    ASSERT_NE(Grid()->Editor(), nullptr);
    const QPointF at = Grid()->Editor()->rect().center();
    QWheelEvent wheel(at, Grid()->Editor()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid()->Editor(), &wheel);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(EditorText(), "301");
    m_pGrid->setParent(&m_Window);
}

// Up, Down or Return at the sheet's edge has no cell to go to, yet ends the edit, written back:
// what is typed next starts afresh instead of being appended.
TEST_F(GridEditing, AMoveOverTheSheetsEdgeStillEndsTheEdit)
{
    const struct {
        int key;
        int row;
    } cases[] = {{Qt::Key_Down, 60}, {Qt::Key_Up, 1}, {Qt::Key_Return, 60}};
    for (const auto& c : cases) {
        SSSetData(Grid(), 2, c.row, QStringLiteral("300"));
        SSSetActiveCell(Grid(), 2, c.row);
        Type(QStringLiteral("301"));
        Press(c.key);
        EXPECT_EQ(Data(2, c.row), "301") << c.key;
        EXPECT_EQ(EditorText(), "<closed>") << c.key;
        Type(QStringLiteral("251"));
        Press(Qt::Key_Escape);
        EXPECT_EQ(Data(2, c.row), "301") << c.key;
    }
}

TEST_F(GridEditing, ReturnWritesBackAndAnInputGridGoesDown)
{
    auto active = [this] {
        int c = 0, r = 0;
        SSGetActiveCell(Grid(), &c, &r);
        return std::make_pair(c, r);
    };
    ClickCell(3, 4);
    Type(QStringLiteral("12"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Data(3, 4), "12");
    EXPECT_EQ(active(), std::make_pair(3, 4));
    EXPECT_FALSE(SSGetEditMode(Grid()));
    // An input grid goes down, as a spreadsheet does.
    Grid()->SetEnterMoves(true);
    Type(QStringLiteral("13"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Data(3, 4), "13");
    EXPECT_EQ(active(), std::make_pair(3, 5));
    EXPECT_FALSE(SSGetEditMode(Grid()));
}

} // namespace

TEST_F(GridEditing, ReturnAfterTabsGoesOnInTheColumnTheTabsBeganIn)
{
    Grid()->SetEnterMoves(true);
    struct {
        const char* name;
        std::vector<int> keys; // pressed after a click on (2, 4), each after typing "x"
        std::pair<int, int> active;
    } cases[] = {
        {"tabs then Return", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, {2, 5}},
        {"Shift+Tab is part of the run", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}, {2, 5}},
        {"Return alone goes down", {Qt::Key_Return, Qt::Key_Return}, {2, 6}},
        {"a second row from the same column", {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, {2, 6}},
        {"Down ends the run", {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}, {3, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickCell(2, 4);
        for (int key : c.keys) {
            Type(QStringLiteral("x"));
            Press(key);
        }
        int col = 0, row = 0;
        SSGetActiveCell(Grid(), &col, &row);
        EXPECT_EQ(std::make_pair(col, row), c.active);
    }
    // Without moving on (a grid whose Return only writes back) a Tab run changes nothing.
    Grid()->SetEnterMoves(false);
    ClickCell(2, 4);
    Press(Qt::Key_Tab);
    Type(QStringLiteral("y"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Data(3, 4), "y");
    int col = 0, row = 0;
    SSGetActiveCell(Grid(), &col, &row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(3, 4));
}
