/*
 * Drives a grid with simulated mouse and keyboard input and checks both its resulting state and
 * the notifications it sends. The listener logs each notification with its values, and its Answer
 * hook lets a test reply as the host would, for example to refuse a move or supply a tip's text.
 * The log grows through a test, so counts include earlier steps unless the log is cleared or cut
 * back. Most tests share the fixture's grid of 10 columns and 40 rows, while those on capture and
 * deletion make their own.
 */
#include "grid_support.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

class GridInput : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(SSSetMaxCols(Grid(), 10));
        ASSERT_TRUE(SSSetMaxRows(Grid(), 40));
        // Lets work queued by the new sheet size run now, so that its notifications do not turn up
        // in the middle of a test.
        QApplication::processEvents();
    }

    QPoint Centre(int col, int row) { return Cell(col, row).center(); }
    QWidget* View() { return Grid()->viewport(); }
    void ClickCell(int col, int row) { QTest::mouseClick(View(), Qt::LeftButton, {}, Centre(col, row)); }

    // Typing stops at maxLength characters: with 3, the keys 98765 leave 987.
    void MakeEdit(int col, int row, int maxLength)
    {
        CGridCellType t;
        ASSERT_TRUE(SSSetTypeEdit(Grid(), &t, 0, maxLength, 0, 1));
        ASSERT_TRUE(SSSetCellType(Grid(), col, row, t));
    }

    std::pair<int, int> Active()
    {
        // Starts at -1 because (0, 0) is a real answer, given before any cell was active and after
        // a reset; a getter that wrote nothing would otherwise pass for it.
        int c = -1, r = -1;
        EXPECT_TRUE(SSGetActiveCell(Grid(), &c, &r));
        return {c, r};
    }

    QString Data(int col, int row)
    {
        QString s;
        SSGetData(Grid(), col, row, &s);
        return s;
    }

    // Built with the fixture object, before SetUp runs, so the base class must have its grid ready
    // by the end of its own construction.
    GridListener m_Heard{Grid()};
};

using Values = std::vector<int>;

TEST_F(GridInput, MouseButtonsNotifyTheCellUnderThePointer)
{
    ClickCell(3, 4);
    EXPECT_EQ(m_Heard.Last(SSN_CLICK), (Values{3, 4}));
    // No cell was active before, so the cell being left is (0, 0), followed by the cell being
    // entered.
    EXPECT_EQ(m_Heard.Last(SSN_LEAVECELL), (Values{0, 0, 3, 4}));
    EXPECT_EQ(Active(), std::make_pair(3, 4));
    QTest::mouseDClick(View(), Qt::LeftButton, {}, Centre(5, 6));
    EXPECT_EQ(m_Heard.Last(SSN_DBLCLK), (Values{5, 6}));
    QTest::mouseClick(View(), Qt::RightButton, {}, Centre(2, 7));
    EXPECT_EQ(m_Heard.Last(SSN_RBUTTONDOWN), (Values{2, 7}));
    EXPECT_EQ(m_Heard.Count(SSN_RBUTTONDOWN), 1);
    // Beside the cells: nothing.
    const int before = int(m_Heard.Log.size());
    SSSetMaxRows(Grid(), 3);
    QApplication::processEvents();
    // Cuts off what the change of rows itself notified and keeps the earlier entries. The count of
    // 1 below is therefore still the first click on (3, 4).
    m_Heard.Log.resize(before);
    // With three rows left, a point 5 pixels above the window's bottom lies below the last row.
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(5, HEIGHT - 5));
    EXPECT_EQ(m_Heard.Count(SSN_CLICK), 1);
}

TEST_F(GridInput, LeaveCellAnswerKeepsTheActiveCell)
{
    ASSERT_TRUE(SSSetActiveCell(Grid(), 4, 2));
    EXPECT_EQ(m_Heard.Count(SSN_LEAVECELL), 0); // the program's own moves ask no one
    // Refuses only moves into column 5. The code is tested before the cast, since only this
    // notification is of the leave-cell type.
    m_Heard.Answer = [](CGridNotify& n) {
        if (n.Code == SSN_LEAVECELL && static_cast<CGridLeaveCellNotify&>(n).NewCol == 5)
            n.Answer = 1;
    };
    // Tab from (4, 2) asks for (5, 2) and is refused; the same key goes through once the hook is
    // gone.
    QTest::keyClick(Grid(), Qt::Key_Tab);
    EXPECT_EQ(Active(), std::make_pair(4, 2));
    m_Heard.Answer = nullptr;
    QTest::keyClick(Grid(), Qt::Key_Tab);
    EXPECT_EQ(Active(), std::make_pair(5, 2));
    EXPECT_EQ(m_Heard.Last(SSN_LEAVECELL), (Values{4, 2, 5, 2}));
    // Keys are reported by virtual key number, here 9 for Tab, followed by the shift state.
    EXPECT_EQ(m_Heard.Last(SSN_KEYDOWN), (Values{9, 0}));
}

TEST_F(GridInput, KeysMoveTheActiveCellPastHiddenLines)
{
    ASSERT_TRUE(SSShowCol(Grid(), 5, false));
    ASSERT_TRUE(SSShowRow(Grid(), 5, false));
    ASSERT_TRUE(SSSetColWidth(Grid(), 10, 0)); // no room: skipped as well
    // Columns 5 and 10 and row 5 cannot be entered: Right from column 4 lands on 6, End stops at
    // 9, and Right from 9 stays. Return moves like Down here because no editor is open.
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        int FromCol, FromRow, ToCol, ToRow;
    } cases[] = {
        {Qt::Key_Right, {}, 4, 4, 6, 4},     {Qt::Key_Left, {}, 6, 4, 4, 4},
        {Qt::Key_Down, {}, 4, 4, 4, 6},      {Qt::Key_Up, {}, 4, 6, 4, 4},
        {Qt::Key_Tab, {}, 4, 4, 6, 4},       {Qt::Key_Backtab, Qt::ShiftModifier, 6, 4, 4, 4},
        {Qt::Key_Return, {}, 4, 4, 4, 6},    {Qt::Key_Home, {}, 7, 4, 1, 4},
        {Qt::Key_End, {}, 2, 4, 9, 4},       {Qt::Key_Left, {}, 1, 4, 1, 4},
        {Qt::Key_Up, {}, 3, 1, 3, 1},        {Qt::Key_Right, {}, 9, 3, 9, 3},
    };
    for (const Case& c : cases) {
        // The program sets each start cell, so no case depends on where the last one ended.
        ASSERT_TRUE(SSSetActiveCell(Grid(), c.FromCol, c.FromRow));
        QTest::keyClick(Grid(), Qt::Key(c.Key), c.Mods);
        EXPECT_EQ(Active(), std::make_pair(c.ToCol, c.ToRow)) << c.Key << " from " << c.FromCol << "," << c.FromRow;
    }
    // A page down moves by the rows shown whole and scrolls them into view.
    ASSERT_TRUE(SSSetActiveCell(Grid(), 1, 1));
    QTest::keyClick(Grid(), Qt::Key_PageDown);
    EXPECT_GT(Active().second, 10);
    int col = 0, row = 0;
    SSGetTopLeftCell(Grid(), &col, &row);
    EXPECT_GT(row, 1);
    // 34 is the virtual key of Page Down. The scroll notification comes after it, and names the
    // row alone because the column did not change.
    EXPECT_EQ(m_Heard.Last(SSN_KEYDOWN), (Values{34, 0}));
    EXPECT_EQ(m_Heard.Codes().back(), SSN_CMD_TOPLEFTROW);
}

TEST_F(GridInput, TypingEditsTheCellAndEnterWritesItBack)
{
    MakeEdit(2, 2, 3);
    ASSERT_TRUE(SSSetActiveCell(Grid(), 2, 2));
    // The keys go to the grid even after the first one has opened the editor, and they still reach
    // the editor's text.
    QTest::keyClicks(Grid(), "12");
    EXPECT_TRUE(SSGetEditMode(Grid()));
    ASSERT_NE(Grid()->Editor(), nullptr);
    EXPECT_EQ(Grid()->Editor()->geometry(), Cell(2, 2));
    // Two keys open one editor but change its text twice.
    EXPECT_EQ(m_Heard.Count(SSN_EDITMODEON), 1);
    EXPECT_EQ(m_Heard.Last(SSN_EDITMODEON), (Values{2, 2}));
    EXPECT_EQ(m_Heard.Count(SSN_EDITCHANGE), 2);
    EXPECT_EQ(m_Heard.Last(SSN_KEYPRESS), (Values{'2', 0}));
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_FALSE(SSGetEditMode(Grid()));
    // The third value tells whether the edit changed the cell: 1 after Return, 0 after Esc.
    EXPECT_EQ(m_Heard.Last(SSN_EDITMODEOFF), (Values{2, 2, 1}));
    EXPECT_EQ(Data(2, 2), "12");

    // Typing stops at the maximum length; Esc drops what was typed.
    QTest::keyClicks(Grid(), "98765");
    // Typing on a closed cell starts afresh, so the old 12 is replaced rather than extended, and
    // the text is cut at three characters.
    EXPECT_EQ(Grid()->Editor()->text(), "987");
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_EQ(m_Heard.Last(SSN_EDITMODEOFF), (Values{2, 2, 0}));
    EXPECT_EQ(Data(2, 2), "12");

    // SSSetEditMode opens and leaves the editor; leaving writes back.
    ASSERT_TRUE(SSSetEditMode(Grid(), true));
    QTest::keyClick(Grid(), Qt::Key_End);
    QTest::keyClicks(Grid(), "3");
    ASSERT_TRUE(SSSetEditMode(Grid(), false));
    EXPECT_EQ(Data(2, 2), "123");

    // A click elsewhere leaves the editor and writes back.
    QTest::keyClicks(Grid(), "4");
    ClickCell(6, 6);
    EXPECT_EQ(Data(2, 2), "4");
    EXPECT_FALSE(SSGetEditMode(Grid()));
}

TEST_F(GridInput, EditorFollowsTheCharacterCaseAndSurvivesAResetByAHandler)
{
    CGridCellType t;
    // The last argument chooses the character case: with 2 the typed dn is stored as DN, whereas
    // MakeEdit passes 1.
    ASSERT_TRUE(SSSetTypeEdit(Grid(), &t, 0, 0, 0, 2));
    ASSERT_TRUE(SSSetCellType(Grid(), 1, 1, t));
    ASSERT_TRUE(SSSetActiveCell(Grid(), 1, 1));
    QTest::keyClicks(Grid(), "dn");
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(Data(1, 1), "DN");
    // A handler of the editor's own change signal resets the grid: the editor goes quietly.
    QObject::connect(Grid(), &TSpread::EditChange, Grid(), [this] { SSReset(Grid()); }, Qt::SingleShotConnection);
    QTest::keyClicks(Grid(), "x");
    // Runs whatever the reset left queued, so that a late use of the closed editor would show up
    // here.
    QApplication::processEvents();
    EXPECT_FALSE(SSGetEditMode(Grid()));
    EXPECT_EQ(Active(), std::make_pair(0, 0));
}

TEST_F(GridInput, LockedCellsOpenNoEditor)
{
    MakeEdit(2, 3, 0);
    SSSetData(Grid(), 2, 3, "old");
    ASSERT_TRUE(SSSetLock(Grid(), 2, 3, true));
    ASSERT_TRUE(SSSetActiveCell(Grid(), 2, 3));
    // Typing, SSSetEditMode and a double click are the three ways in, and a locked cell must
    // refuse each of them.
    QTest::keyClicks(Grid(), "1");
    EXPECT_FALSE(SSSetEditMode(Grid(), true));
    QTest::mouseDClick(View(), Qt::LeftButton, {}, Centre(2, 3));
    EXPECT_FALSE(SSGetEditMode(Grid()));
    EXPECT_EQ(m_Heard.Count(SSN_EDITMODEON), 0);
    EXPECT_EQ(Data(2, 3), "old");
    // Without option 0 the lock does not protect; read-only protects every cell.
    ASSERT_TRUE(SSSetBool(Grid(), SS_OPT_PROTECT, false));
    // The cell is still locked; only the option that gives the lock its effect is off.
    EXPECT_TRUE(SSSetEditMode(Grid(), true));
    SSSetEditMode(Grid(), false);
    ASSERT_TRUE(SSSetBool(Grid(), SS_OPT_READONLY, true));
    EXPECT_FALSE(SSSetEditMode(Grid(), true));
}

TEST_F(GridInput, ListCellOpensItsListAndTakesTheChosenItem)
{
    CGridCellType t;
    ASSERT_TRUE(SSSetTypeComboBoxEx(Grid(), &t, 0, {}));
    ASSERT_TRUE(SSSetCellType(Grid(), 3, 3, t));
    QString item;
    // Emptying the list first makes the indexes below start at 0 with DN 15.
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 3, 3, CB_RESETCONTENT, 0, nullptr), 0);
    for (QString s : {"DN 15", "DN 20", "DN 25"})
        SSComboBoxSendMessage(Grid(), 3, 3, CB_ADDSTRING, 0, &s);
    // Choosing an item answers its index and also writes its text into the cell, without any list
    // being opened.
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 3, 3, CB_SETCURSEL, 1, nullptr), 1);
    EXPECT_EQ(Data(3, 3), "DN 20");
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 3, 3, CB_GETCURSEL, 0, nullptr), 1);
    // The answer is the length of the text: DN 25 has five characters.
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 3, 3, CB_GETLBTEXT, 2, &item), 5);
    EXPECT_EQ(item, "DN 25");
    // Bad input: an index outside, or a cell that is no list.
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 3, 3, CB_SETCURSEL, 3, nullptr), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 4, 3, CB_SETCURSEL, 0, nullptr), CB_ERR);
    EXPECT_EQ(Data(3, 3), "DN 20");

    // With draw mode 16 the button shows in the active cell only.
    const QRect r = Cell(3, 3);
    // An area inside the button, clear of its edges, so that a match on the button's face colour
    // does not come from the cell's border.
    const QRect button(r.right() - GRID_LIST_BUTTON_WIDTH + 2, r.top() + 2, GRID_LIST_BUTTON_WIDTH - 4, r.height() - 4);
    ASSERT_TRUE(SSSetButtonDrawMode(Grid(), SS_BDM_ACTIVE_CELL));
    // Nothing has made (3, 3) the active cell yet: filling the list and choosing by message do not
    // activate it.
    EXPECT_FALSE(HasColour(Render(), button, QColor(240, 240, 240)));
    // Three pixels from the right edge is on the button. This one click activates the cell, which
    // brings the button up, and opens the list.
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
    EXPECT_TRUE(HasColour(Render(), button, QColor(240, 240, 240)));
    EXPECT_EQ(m_Heard.Last(SSN_DROPDOWN), (Values{3, 3}));
    QListWidget* list = Grid()->DropDownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(SSGetEditMode(Grid()));
    // The click goes to the list's own viewport, since the list is a widget separate from the
    // grid.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(Grid()->DropDownList(), nullptr);
    // The third value is the chosen index, or -1 when the list closes without a choice.
    EXPECT_EQ(m_Heard.Last(SSN_CLOSEUP), (Values{3, 3, 2}));
    EXPECT_EQ(Data(3, 3), "DN 25");
    // Esc closes it without a choice.
    QTest::keyClick(Grid(), Qt::Key_F4);
    ASSERT_NE(Grid()->DropDownList(), nullptr);
    QTest::keyClick(Grid()->DropDownList(), Qt::Key_Escape);
    EXPECT_EQ(m_Heard.Last(SSN_CLOSEUP), (Values{3, 3, -1}));
    EXPECT_EQ(Data(3, 3), "DN 25");
}

TEST_F(GridInput, CheckBoxTogglesUnlessLocked)
{
    CGridCellType t;
    ASSERT_TRUE(SSSetTypeCheckBox(Grid(), &t, 0x20000, "", "", 0));
    ASSERT_TRUE(SSSetCellTypeRange(Grid(), 2, 2, 2, 3, t));
    // Both boxes start unchecked, so a change to 1 can only come from a toggle.
    SSSetDataRange(Grid(), 2, 2, 2, 3, "0");
    ClickCell(2, 2);
    EXPECT_EQ(Data(2, 2), "1");
    EXPECT_EQ(m_Heard.Codes().back(), SSN_CMD_BUTTONCLICKED);
    // The click made the cell active, so the space bar acts on the same box and turns it back,
    // notifying a second time.
    QTest::keyClick(Grid(), Qt::Key_Space);
    EXPECT_EQ(Data(2, 2), "0");
    EXPECT_EQ(m_Heard.Count(SSN_CMD_BUTTONCLICKED), 2);
    ASSERT_TRUE(SSSetLock(Grid(), 2, 3, true));
    // The click still comes before the space bar, so both ways of toggling are tried on the locked
    // box; the count stays at 2.
    ClickCell(2, 3);
    QTest::keyClick(Grid(), Qt::Key_Space);
    EXPECT_EQ(Data(2, 3), "0");
    EXPECT_EQ(m_Heard.Count(SSN_CMD_BUTTONCLICKED), 2);
}

TEST_F(GridInput, RestingOverACellAsksForOneTip)
{
    ASSERT_TRUE(SSSetTextTip(Grid(), 2, 30, QFont(), 0xC4FFFF, 0));
    int mode = 0, delay = 0;
    quint32 back = 0;
    // The font and the last value are not wanted here, and null is passed for them.
    ASSERT_TRUE(SSGetTextTip(Grid(), &mode, &delay, nullptr, &back, nullptr));
    EXPECT_EQ(std::make_tuple(mode, delay, back), std::make_tuple(2, 30, 0xC4FFFFu));
    // The hook captures both variables by reference, so assigning to them later changes the next
    // answer without a new hook.
    QString text = "Kv 2.5";
    bool show = true;
    m_Heard.Answer = [&](CGridNotify& n) {
        if (n.Code != SSN_TEXTTIPFETCH)
            return;
        auto& tip = static_cast<CGridTextTipNotify&>(n);
        tip.Show = show;
        tip.Text = text;
    };
    // Two moves within one cell must lead to one request, not one for each move.
    QTest::mouseMove(View(), Centre(4, 5));
    QTest::mouseMove(View(), Centre(4, 5) + QPoint(2, 1));
    // Well beyond the delay of 30 set above, so the tip has had time to appear.
    QTest::qWait(150);
    EXPECT_EQ(m_Heard.Count(SSN_TEXTTIPFETCH), 1);
    EXPECT_EQ(m_Heard.Last(SSN_TEXTTIPFETCH), (Values{4, 5}));
    ASSERT_NE(Grid()->TipWindow(), nullptr);
    EXPECT_TRUE(Grid()->TipWindow()->isVisible());
    EXPECT_EQ(Grid()->TipWindow()->text(), "Kv 2.5");
    const QImage tip = Grid()->TipWindow()->grab().toImage();
    // The colour number holds blue in its highest byte: 0xC4FFFF is red 255, green 255 and blue
    // 196.
    EXPECT_EQ(tip.pixelColor(1, 1), QColor(255, 255, 196));

    // Too long a text is cut; a cleared show flag shows nothing.
    text = QString(1500, QLatin1Char('x'));
    // Moving to another cell is what makes the grid ask again; resting on (4, 5) would keep the
    // first text.
    QTest::mouseMove(View(), Centre(5, 5));
    QTest::qWait(150);
    EXPECT_EQ(Grid()->TipWindow()->text().size(), SS_TIP_TEXT_MAX);
    show = false;
    QTest::mouseMove(View(), Centre(6, 5));
    QTest::qWait(150);
    // The third cell was asked about as well, so it is the cleared flag that hides the tip, not a
    // missing request.
    EXPECT_EQ(m_Heard.Count(SSN_TEXTTIPFETCH), 3);
    EXPECT_FALSE(Grid()->TipWindow()->isVisible());
}

// A tip of a cell near the screen's corner, and one longer than the screen is wide: each lies
// inside the screen, the long one wrapped at its words and shown whole.
TEST_F(GridInput, ATipStaysInsideTheScreenAndALongOneWraps)
{
    ASSERT_TRUE(SSSetTextTip(Grid(), 2, 30, QFont(), 0xC4FFFF, 0));
    const QRect screen = Grid()->screen()->availableGeometry();
    // Puts the window's top left corner half a window away from the screen's corner. The rest of
    // the window hangs over the edge, and a tip simply placed at the pointer could leave the
    // screen.
    Grid()->window()->move(screen.bottomRight() - QPoint(WIDTH / 2, HEIGHT / 2));
    QString text;
    m_Heard.Answer = [&](CGridNotify& n) {
        if (n.Code != SSN_TEXTTIPFETCH)
            return;
        auto& tip = static_cast<CGridTextTipNotify&>(n);
        tip.Show = true;
        tip.Text = text;
    };
    const QString words = QStringLiteral("Circuit balancing valve of the distribution pipe ");
    const struct {
        int repeats;
        int col;
    } cases[] = {{1, 4}, {20, 5}};
    for (const auto& c : cases) {
        // The trailing space separates the repeated phrases; trimming removes the last one.
        text = words.repeated(c.repeats).trimmed();
        SCOPED_TRACE(text.size());
        QTest::mouseMove(View(), Centre(c.col, 5));
        QTest::mouseMove(View(), Centre(c.col, 5) + QPoint(2, 1));
        QLabel* tip = nullptr;
        // The tip window is fetched anew on each poll because it may not exist yet. Comparing the
        // text keeps the tip of the previous case, which may still be visible, from ending the
        // wait early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = Grid()->TipWindow()) && tip->isVisible() && tip->text() == text; }));
        EXPECT_TRUE(screen.contains(tip->frameGeometry())) << "screen " << screen.x() << "," << screen.y() << " " << screen.width() << " x " << screen.height() << ", the tip at " << tip->frameGeometry().x() << "," << tip->frameGeometry().y()
                                                           << " " << tip->frameGeometry().width() << " x " << tip->frameGeometry().height();
        // At its own width the label must be tall enough for all its lines, otherwise the wrapped
        // text would be cut off.
        EXPECT_GE(tip->height(), tip->heightForWidth(tip->width()));
        // A tip on one line needs its full preferred width; a wrapped one may be narrower, so no
        // minimum applies to it.
        EXPECT_GE(tip->width(), tip->wordWrap() ? 0 : tip->sizeHint().width());
    }
}

TEST_F(GridInput, BlockDragIsReportedOnlyWithOption29)
{
    for (bool on : {true, false}) {
        // Without this the second pass would still count the drag reported by the first.
        m_Heard.Log.clear();
        ASSERT_TRUE(SSSetBool(Grid(), SS_OPT_DRAG_PRESSED, on));
        QTest::mousePress(View(), Qt::LeftButton, {}, Centre(2, 3));
        // The press takes the capture with the option on or off; the option decides only whether
        // the drag is reported.
        EXPECT_TRUE(Grid()->HasCapture());
        QTest::mouseMove(View(), Centre(2, 5));
        QTest::mouseMove(View(), Centre(2, 6));
        QTest::mouseRelease(View(), Qt::LeftButton, {}, Centre(2, 6));
        EXPECT_FALSE(Grid()->HasCapture());
        // The eight values are two blocks, each given by two corners: the pressed cell (2, 3),
        // then (2, 6), where the button was released.
        if (on)
            EXPECT_EQ(m_Heard.Last(SSN_DRAGDROP), (Values{2, 3, 2, 3, 2, 6, 2, 6}));
        else
            EXPECT_EQ(m_Heard.Count(SSN_DRAGDROP), 0);
    }
}

TEST_F(GridInput, CaptureLossCallsTheHook)
{
    struct Host : TSpread {
        int Lost = 0;
        // A pointer value no widget has and that is never followed. It shows that the null read
        // later was passed to the hook and was not just the starting value.
        QWidget* Gainer = reinterpret_cast<QWidget*>(1);
        void OnCaptureChanged(QWidget* gainer) override
        {
            ++Lost;
            Gainer = gainer;
        }
    };
    Host a, b;
    a.SetCapture();
    EXPECT_TRUE(a.HasCapture());
    // Only one widget holds the capture, so taking it for b makes a lose it, and the hook of a is
    // told who took it.
    b.SetCapture();
    EXPECT_FALSE(a.HasCapture());
    EXPECT_EQ(a.Lost, 1);
    EXPECT_EQ(a.Gainer, &b);
    // Giving the capture up calls the hook too, with null because no other widget gains it.
    b.ReleaseCapture();
    EXPECT_EQ(b.Lost, 1);
    EXPECT_EQ(b.Gainer, nullptr);
    EXPECT_FALSE(b.HasCapture());
}

TEST_F(GridInput, ContentSizeAndScrollingNotifyOncePerChange)
{
    m_Heard.Log.clear();
    for (int c = 1; c <= 3; ++c)
        SSSetColWidth(Grid(), c, 20);
    QApplication::processEvents();
    // The three width changes are gathered into one notification, sent when events are processed.
    EXPECT_EQ(m_Heard.Count(SSN_CONTENTSIZE), 1);
    SSSetBool(Grid(), SS_OPT_REDRAW, true); // nothing moves: no notification
    QApplication::processEvents();
    EXPECT_EQ(m_Heard.Count(SSN_CONTENTSIZE), 1);
    ASSERT_TRUE(SSShowCell(Grid(), 1, 35, SS_SHOW_TOPLEFT));
    // Only the top row changed, so the row notification is sent; the later move from row 35 to
    // column 10, row 1 changes both.
    EXPECT_EQ(m_Heard.Codes().back(), SSN_CMD_TOPLEFTROW);
    // The sheet has to be wider than the window, or showing column 10 could not scroll sideways.
    ASSERT_TRUE(SSSetColWidth(Grid(), -1, 30));
    ASSERT_TRUE(SSShowCell(Grid(), 10, 1, SS_SHOW_TOPLEFT));
    EXPECT_EQ(m_Heard.Codes().back(), SSN_CMD_TOPLEFTBOTH);
}

TEST_F(GridInput, HandlerDeletingTheGridEndsTheEvent)
{
    // A grid of its own on the heap, since the handler deletes it; the fixture's grid must outlive
    // the test.
    auto* grid = new TSpread;
    grid->resize(WIDTH, HEIGHT);
    grid->show();
    SSSetMaxCols(grid, 5);
    SSSetMaxRows(grid, 5);
    QApplication::processEvents();
    QRect r;
    SSGetCellRect(grid, 2, 2, &r);
    // Becomes null by itself when the grid is destroyed, so it can be checked afterwards without
    // touching the grid.
    QPointer<TSpread> alive(grid);
    // The grid is destroyed while its own mouse press is still being handled, so after this signal
    // returns the handling must not touch any member.
    QObject::connect(grid, &TSpread::LeaveCell, [grid](CGridLeaveCellNotify&) { delete grid; });
    // A press alone: the test helper would touch the deleted window again for the release.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(alive.isNull());
}

TEST_F(GridInput, NotificationNumbersMapToSignalsAndKeysToVirtualKeys)
{
    // A code added to the table without a matching signal fails here; 1000 stands for a number not
    // in the table.
    for (const CGridNotifySignal& s : GRID_NOTIFY_SIGNALS)
        EXPECT_TRUE(GridNotifySignal(s.Code).isValid()) << s.Code;
    EXPECT_FALSE(GridNotifySignal(1000).isValid());
    // Return and Enter share 13, and Tab and Backtab share 9, so a host tells a backward Tab by
    // the shift state alone.
    const std::pair<int, int> keys[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Tab, 9},     {Qt::Key_Escape, 27},
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},   {Qt::Key_Up, 38},       {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_Delete, 46}, {Qt::Key_A, 65},        {Qt::Key_Z, 90},     {Qt::Key_Backtab, 9},
    };
    for (auto [qt, vk] : keys)
        EXPECT_EQ(GridVirtualKey(QKeyEvent(QEvent::KeyPress, qt, Qt::NoModifier)), vk) << qt;
    const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier | Qt::ControlModifier);
    CGridKeyNotify n;
    n.Key = GridVirtualKey(shifted);
    n.Shift = GridShiftState(shifted);
    // The key is in the low 16 bits and the shift state above it: C gives 67, and the two flags
    // are moved up by 16.
    EXPECT_EQ(n.Param(), 67u | (quint32(SS_SHIFT | SS_CONTROL) << 16));
}

TEST_F(GridInput, CursorsAreKeptByKind)
{
    std::optional<QCursor> c;
    ASSERT_TRUE(SSSetCursor(Grid(), SS_CURSOR_CELLS, QCursor(Qt::PointingHandCursor)));
    ASSERT_TRUE(SSGetCursor(Grid(), SS_CURSOR_CELLS, &c));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(View()->cursor().shape(), Qt::PointingHandCursor);
    ASSERT_TRUE(SSSetCursor(Grid(), SS_CURSOR_CELLS, std::nullopt));
    // No cursor was set for this kind, yet the call succeeds. It must also empty c, which still
    // holds the hand read above.
    ASSERT_TRUE(SSGetCursor(Grid(), SS_CURSOR_COLRESIZE, &c));
    EXPECT_FALSE(c);
    // 3 is not a kind of cursor the grid knows, so it is refused.
    EXPECT_FALSE(SSSetCursor(Grid(), 3, std::nullopt));
}

} // namespace
