// The grid window's input: active cell, editors, mouse, keyboard, text tips, block drag and
// mouse capture. Every notification is raised through Raise, which tells whether the grid
// survived its handlers; after a false answer nothing of the grid may be touched again.
#include "platform/ui/spread.h"
#include "platform/ui/wheelhandon.h"

#include "platform/ui/ssgrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The grid holding the mouse capture, if any.
TSpread* s_pCapture = nullptr;

template <class R, class Signal>
bool Raise(TSpread* grid, Signal signal, R& record, int code)
{
    record.Code = code;
    QPointer<TSpread> alive(grid);
    (grid->*signal)(record);
    return !alive.isNull();
}

// Lower (0) or upper (2) case as typed; 1 leaves the text as it is.
class CaseValidator : public QValidator {
public:
    CaseValidator(int charCase, QObject* parent) : QValidator(parent), m_iCase(charCase) {}
    State validate(QString& input, int&) const override
    {
        input = m_iCase == 0 ? input.toLower() : input.toUpper();
        return Acceptable;
    }

private:
    int m_iCase;
};

// The cell editor ends every key it is given: one it does not use (a modifier alone, F5) would
// otherwise travel on to its parent, the grid, whose key handling has already had it.
class CGridCellEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }
};

// The next line from i in direction step that takes room (i itself when none does), within
// 1..last.
int NextShown(const std::vector<CGridLine>& lines, int i, int step)
{
    for (int j = i + step; j >= 1 && j < int(lines.size()); j += step)
        if (lines[j].Extent() > 0)
            return j;
    return i;
}

// The first (step 1) or last (step -1) line with room, 0 when none.
int EdgeShown(const std::vector<CGridLine>& lines, int step)
{
    const int start = step > 0 ? 0 : int(lines.size());
    const int j = NextShown(lines, start, step);
    return j == start ? 0 : j;
}

QColor Colour(quint32 colorref)
{
    return GridResolveColor(colorref, false);
}

} // namespace

TSpread::~TSpread()
{
    if (s_pCapture == this)
        s_pCapture = nullptr;
}

// Active cell

bool TSpread::SetActiveCell(int col, int row)
{
    const CGridSheet& s = ShownSheet();
    if (!(col == 0 && row == 0) && (col < 1 || row < 1 || col > s.Cols() || row > s.Rows()))
        return false;
    if (!CloseList(-1) || !CloseEditor(true))
        return true;
    MakeActive(col, row);
    if (col > 0)
        SSShowCell(this, m_iActiveCol, m_iActiveRow, SS_SHOW_NEAREST);
    return true;
}

void TSpread::MakeActive(int col, int row)
{
    if (const CGridSpan* span = col > 0 ? ShownSheet().SpanAt(col, row) : nullptr) {
        col = span->Col;
        row = span->Row;
    }
    if (col == m_iActiveCol && row == m_iActiveRow)
        return;
    const int oldCol = m_iActiveCol, oldRow = m_iActiveRow;
    m_iActiveCol = m_Paint.ActiveCol = col;
    m_iActiveRow = m_Paint.ActiveRow = row;
    // Buttons drawn in the active cell only move with it.
    if (oldCol > 0)
        CellsChanged(CGridRange{oldCol, oldRow, oldCol, oldRow});
    if (col > 0)
        CellsChanged(CGridRange{col, row, col, row});
}

// A move the user asked for: 1289 may refuse it. The edit ends either way: the user has left
// the text, and a key typed next must not be appended to what the sheet just applied.
bool TSpread::UserMove(int col, int row)
{
    if (const CGridSpan* span = ShownSheet().SpanAt(col, row)) {
        col = span->Col;
        row = span->Row;
    }
    if (col == m_iActiveCol && row == m_iActiveRow)
        return true;
    CGridLeaveCellNotify n;
    n.Col = m_iActiveCol;
    n.Row = m_iActiveRow;
    n.NewCol = col;
    n.NewRow = row;
    if (!Raise(this, &TSpread::LeaveCell, n, SSN_LEAVECELL))
        return false;
    if (n.Answer)
        return CloseList(-1) && CloseEditor(true);
    const int fromCol = m_iActiveCol, fromRow = m_iActiveRow;
    if (!CloseList(-1) || !CloseEditor(true))
        return false;
    // A handler of the edit's end chose the next cell itself (a sheet that moves to its next
    // value cell): its choice stands.
    if (m_iActiveCol == fromCol && m_iActiveRow == fromRow) {
        MakeActive(col, row);
        SSShowCell(this, m_iActiveCol, m_iActiveRow, SS_SHOW_NEAREST);
    }
    QPointer<TSpread> alive(this);
    OnUserMovedActiveCell();
    return !alive.isNull();
}

void TSpread::CheckActive()
{
    const CGridSheet& s = ShownSheet();
    if (m_iActiveCol <= s.Cols() && m_iActiveRow <= s.Rows())
        return;
    // The cell is gone: so is what was typed into it.
    DropEditors();
    m_iActiveCol = m_iActiveRow = m_Paint.ActiveCol = m_Paint.ActiveRow = 0;
}

// Without writing back or notifying. Deleted later: a handler of the editor's own signals may
// be what got here.
void TSpread::DropEditors()
{
    if (m_pEditor)
        setFocusProxy(nullptr);
    for (QWidget* w : {static_cast<QWidget*>(m_pEditor), static_cast<QWidget*>(m_pList)})
        if (w) {
            w->hide();
            w->deleteLater();
        }
    m_pEditor = nullptr;
    m_pList = nullptr;
}

void TSpread::DropInput()
{
    DropEditors();
    HideTip();
    m_TipTimer.stop();
    m_iActiveCol = m_iActiveRow = 0;
    m_iPressCol = m_iPressRow = -1;
    m_bDragging = false;
}

bool TSpread::CanEdit(int col, int row) const
{
    const CGridSheet& s = const_cast<TSpread*>(this)->ShownSheet();
    if (!s.IsCell(col, row) || Option(SS_OPT_READONLY))
        return false;
    return !(Option(SS_OPT_PROTECT) && s.LookAt(col, row).Lock);
}

bool TSpread::CellAt(QPoint pos, int* col, int* row)
{
    const CGridLayout& l = Layout();
    if (!l.Client.contains(pos))
        return false;
    const int c = l.Cols.IndexAt(pos.x()), r = l.Rows.IndexAt(pos.y());
    if (c < 1 || r < 1)
        return false;
    *col = c;
    *row = r;
    if (const CGridSpan* span = ShownSheet().SpanAt(c, r)) {
        *col = span->Col;
        *row = span->Row;
    }
    return true;
}

// Editors

bool TSpread::SetEditMode(bool on)
{
    if (!on)
        return CloseList(-1) && CloseEditor(true);
    if (EditMode())
        return true;
    if (m_iActiveCol < 1 || !CanEdit(m_iActiveCol, m_iActiveRow))
        return false;
    const quint8 type = Looks().Type(ShownSheet().LookAt(m_iActiveCol, m_iActiveRow).Type).Type;
    if (type == SS_TYPE_EDIT) {
        if (!OpenEditor(nullptr) || !m_pEditor)
            return false;
        m_pEditor->selectAll();
        m_bEditorUntouched = true;
        return true;
    }
    if (type == SS_TYPE_COMBOBOX)
        return OpenList() && m_pList;
    return false;
}

// Opens the active edit cell's editor; a first key typed replaces the text.
bool TSpread::OpenEditor(const QKeyEvent* first)
{
    const int col = m_iActiveCol, row = m_iActiveRow;
    CGridSheet& s = ShownSheet();
    const CGridLook& look = s.LookAt(col, row);
    const CGridCellType& type = Looks().Type(look.Type);
    if (m_pEditor || type.Type != SS_TYPE_EDIT || !CanEdit(col, row))
        return true;
    HideTip();
    auto* e = new CGridCellEditor(viewport());
    e->setFrame(false);
    e->setFont(Looks().Font(look.Font));
    e->setTextMargins(GRID_TEXT_MARGIN_X - 1, 0, 0, 0);
    if (type.MaxLength > 0)
        e->setMaxLength(type.MaxLength);
    if (type.CharCase == 0 || type.CharCase == 2)
        e->setValidator(new CaseValidator(type.CharCase, e));
    e->setText(s.At(col, row).Data);
    e->installEventFilter(this);
    m_pEditor = e;
    m_bEditorUntouched = false;
    PlaceEditor();
    e->show();
    // Focus given to the grid goes to its editor meanwhile: a selected text stays selected.
    setFocusProxy(e);
    e->setFocus();
    connect(e, &QLineEdit::textEdited, this, [this, col, row] {
        m_bEditorUntouched = false;
        CGridCellNotify n;
        n.Col = col;
        n.Row = row;
        Raise(this, &TSpread::EditChange, n, SSN_EDITCHANGE);
    });
    CGridCellNotify n;
    n.Col = col;
    n.Row = row;
    if (!Raise(this, &TSpread::EditModeOn, n, SSN_EDITMODEON))
        return false;
    if (first && m_pEditor) {
        m_pEditor->selectAll();
        const std::unique_ptr<QKeyEvent> copy(first->clone());
        m_bForwarding = true;
        QApplication::sendEvent(m_pEditor, copy.get());
        m_bForwarding = false;
    }
    return true;
}

bool TSpread::CloseEditor(bool keep)
{
    if (!m_pEditor)
        return true;
    QLineEdit* e = m_pEditor;
    m_pEditor = nullptr;
    const QString text = e->text();
    const bool hadFocus = e->hasFocus();
    setFocusProxy(nullptr);
    e->hide();
    e->deleteLater();
    if (hadFocus)
        setFocus();
    CGridEditEndNotify n;
    n.Col = m_iActiveCol;
    n.Row = m_iActiveRow;
    n.Cancelled = !keep;
    CGridCell& cell = ShownSheet().At(n.Col, n.Row);
    if (keep && cell.Data != text) {
        cell.Data = text;
        n.Changed = true;
        CellsChanged(CGridRange{n.Col, n.Row, n.Col, n.Row});
    }
    return Raise(this, &TSpread::EditModeOff, n, SSN_EDITMODEOFF);
}

void TSpread::PlaceEditor()
{
    if (!m_pEditor || m_iActiveCol < 1)
        return;
    const QRect cell = Layout().CellRect(ShownSheet(), m_iActiveCol, m_iActiveRow);
    // Scrolled away (the wheel while editing), it shrinks to nothing instead of hiding: it keeps
    // the focus and what was typed until the cell comes back or the edit ends.
    const bool shown = SSGetVisible(this, m_iActiveCol, m_iActiveRow, SS_VISIBLE_PARTIAL) != 0;
    m_pEditor->setGeometry(shown ? cell : QRect(cell.topLeft(), QSize(0, 0)));
}

// Opens the active list cell's list; the 1304 handler may fill it first.
bool TSpread::OpenList()
{
    const int col = m_iActiveCol, row = m_iActiveRow;
    if (m_pList || !CanEdit(col, row) || !ShownSheet().List(col, row))
        return true;
    HideTip();
    if (!CloseEditor(true))
        return false;
    CGridCellNotify n;
    n.Col = col;
    n.Row = row;
    if (!Raise(this, &TSpread::DropDown, n, SSN_DROPDOWN))
        return false;
    // A sheet that answered with a pop-up list of its own shows that one alone: two lists
    // open at once would share the keyboard, and closing one would leave the other.
    if (QApplication::activePopupWidget())
        return true;
    const CGridComboList* items = ShownSheet().List(col, row);
    if (!items || col != m_iActiveCol || row != m_iActiveRow)
        return true;
    auto* list = new QListWidget(this);
    list->setWindowFlags(Qt::Popup);
    list->setFont(Looks().Font(ShownSheet().LookAt(col, row).Font));
    list->addItems(items->Items);
    if (items->Current >= 0)
        list->setCurrentRow(items->Current);
    list->installEventFilter(this);
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
        if (list == m_pList)
            CloseList(list->row(item));
    });
    connect(list, &QListWidget::itemActivated, this, [this, list](QListWidgetItem* item) {
        if (list == m_pList)
            CloseList(list->row(item));
    });
    const QRect cell = Layout().CellRect(ShownSheet(), col, row);
    const int rows = int(std::min<qsizetype>(std::max<qsizetype>(items->Items.size(), 1), 12));
    const int h = rows * std::max(1, list->sizeHintForRow(0)) + 2 * list->frameWidth();
    list->setGeometry(QRect(viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)),
                            QSize(std::max(cell.width(), 40), h)));
    if (m_bCapture)
        LoseCapture(list);
    m_pList = list;
    list->show();
    list->setFocus();
    return true;
}

// Closes the list; chosen >= 0 writes that item into the cell.
bool TSpread::CloseList(int chosen)
{
    if (!m_pList || m_bClosingList)
        return true;
    QListWidget* list = m_pList;
    m_pList = nullptr;
    m_bClosingList = true;
    list->hide();
    list->deleteLater();
    m_bClosingList = false;
    setFocus();
    CGridListClosedNotify n;
    n.Col = m_iActiveCol;
    n.Row = m_iActiveRow;
    if (CGridComboList* items = ShownSheet().List(n.Col, n.Row); items && chosen >= 0 && chosen < items->Items.size()) {
        items->Current = chosen;
        ShownSheet().At(n.Col, n.Row).Data = items->Items[chosen];
        CellsChanged(CGridRange{n.Col, n.Row, n.Col, n.Row});
        n.Value = chosen;
    }
    return Raise(this, &TSpread::CloseUp, n, SSN_CLOSEUP);
}

bool TSpread::ToggleCheck(int col, int row)
{
    if (!CanEdit(col, row))
        return true;
    QString& data = ShownSheet().At(col, row).Data;
    data = data == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    CellsChanged(CGridRange{col, row, col, row});
    CGridNotify n;
    return Raise(this, &TSpread::Command, n, SSN_CMD_BUTTONCLICKED);
}

// Mouse

void TSpread::mousePressEvent(QMouseEvent* event)
{
    HideTip();
    m_TipTimer.stop();
    int col = 0, row = 0;
    const bool onCell = CellAt(event->position().toPoint(), &col, &row);
    m_iTabStartCol = 0;
    if (event->button() == Qt::LeftButton) {
        SetCapture();
        m_iPressCol = onCell ? col : -1;
        m_iPressRow = onCell ? row : -1;
        m_bDragging = false;
    }
    if (!onCell) {
        // A press beside the cells leaves the editor as a press on another cell does.
        if (event->button() == Qt::LeftButton)
            CloseEditor(true);
        return;
    }
    CGridCellNotify n;
    n.Col = col;
    n.Row = row;
    if (event->button() == Qt::RightButton) {
        Raise(this, &TSpread::RightClick, n, SSN_RBUTTONDOWN);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasActive = col == m_iActiveCol && row == m_iActiveRow;
    if (!UserMove(col, row) || !Raise(this, &TSpread::Click, n, SSN_CLICK))
        return;
    if (col != m_iActiveCol || row != m_iActiveRow)
        return;
    const CGridCellType& type = Looks().Type(ShownSheet().LookAt(col, row).Type);
    if (type.Type == SS_TYPE_CHECKBOX) {
        ToggleCheck(col, row);
    } else if (type.Type == SS_TYPE_COMBOBOX) {
        const QRect r = Layout().CellRect(ShownSheet(), col, row);
        if (event->position().x() > r.right() - std::min(GRID_LIST_BUTTON_WIDTH, r.width()))
            OpenList();
    } else if (type.Type == SS_TYPE_EDIT && wasActive && OpenEditor(nullptr) && m_pEditor) {
        // A click opens the cell as typing would: what is typed next replaces the text; a
        // click inside the open editor, F2 or a double click place the caret.
        m_pEditor->selectAll();
    }
}

void TSpread::mouseDoubleClickEvent(QMouseEvent* event)
{
    int col = 0, row = 0;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), &col, &row))
        return;
    CGridCellNotify n;
    n.Col = col;
    n.Row = row;
    if (!Raise(this, &TSpread::DblClick, n, SSN_DBLCLK))
        return;
    if (col != m_iActiveCol || row != m_iActiveRow)
        return;
    // In place, with the caret at the point double-clicked.
    if (!m_pEditor && (!OpenEditor(nullptr) || !m_pEditor))
        return;
    m_bEditorUntouched = false;
    m_pEditor->deselect();
    m_pEditor->setCursorPosition(m_pEditor->cursorPositionAt(m_pEditor->mapFrom(viewport(), event->position().toPoint())));
}

void TSpread::mouseMoveEvent(QMouseEvent* event)
{
    int col = 0, row = 0;
    const bool onCell = CellAt(event->position().toPoint(), &col, &row);
    if (event->buttons() & Qt::LeftButton) {
        if (!Option(SS_OPT_DRAG_PRESSED) || m_iPressCol < 1)
            return;
        if (!m_bDragging && onCell && (col != m_iPressCol || row != m_iPressRow))
            m_bDragging = true;
        if (m_bDragging)
            ShowCursorKind(onCell ? SS_CURSOR_DRAG_ALLOWED : SS_CURSOR_DRAG_REFUSED);
        return;
    }
    ShowCursorKind(SS_CURSOR_CELLS);
    if (!onCell) {
        HideTip();
        m_TipTimer.stop();
        m_iTipCol = m_iTipRow = -1;
        return;
    }
    m_TipPos = event->position().toPoint();
    if (col == m_iTipCol && row == m_iTipRow)
        return;
    // One question per cell rested on.
    HideTip();
    m_iTipCol = col;
    m_iTipRow = row;
    if (m_Tip.Mode != 0)
        m_TipTimer.start(std::max(0, m_Tip.Delay));
}

void TSpread::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool dragged = m_bDragging && Option(SS_OPT_DRAG_PRESSED);
        const int fromCol = m_iPressCol, fromRow = m_iPressRow;
        m_bDragging = false;
        m_iPressCol = m_iPressRow = -1;
        int col = 0, row = 0;
        if (dragged) {
            ShowCursorKind(SS_CURSOR_CELLS);
            if (CellAt(event->position().toPoint(), &col, &row) && (col != fromCol || row != fromRow)) {
                // The block is the pressed cell (its whole span); the target has its size.
                int cols = 1, rows = 1;
                if (const CGridSpan* span = ShownSheet().SpanAt(fromCol, fromRow)) {
                    cols = span->Cols;
                    rows = span->Rows;
                }
                CGridDragDropNotify n;
                n.Col1 = fromCol;
                n.Row1 = fromRow;
                n.Col2 = fromCol + cols - 1;
                n.Row2 = fromRow + rows - 1;
                n.NewCol1 = col;
                n.NewRow1 = row;
                n.NewCol2 = col + cols - 1;
                n.NewRow2 = row + rows - 1;
                if (!Raise(this, &TSpread::DragDrop, n, SSN_DRAGDROP))
                    return;
            }
        }
    }
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
        ReleaseCapture();
}

void TSpread::ShowCursorKind(int kind)
{
    static constexpr int kinds[4] = {SS_CURSOR_CELLS, SS_CURSOR_COLRESIZE, SS_CURSOR_DRAG_ALLOWED,
                                     SS_CURSOR_DRAG_REFUSED};
    static const Qt::CursorShape own[4] = {Qt::ArrowCursor, Qt::SplitHCursor, Qt::DragMoveCursor,
                                           Qt::ForbiddenCursor};
    for (int i = 0; i < 4; ++i)
        if (kinds[i] == kind)
            viewport()->setCursor(m_Cursors[i] ? *m_Cursors[i] : QCursor(own[i]));
}

bool TSpread::SetCursorKind(int kind, std::optional<QCursor> cursor)
{
    const int i = kind == SS_CURSOR_CELLS ? 0 : kind == SS_CURSOR_COLRESIZE ? 1
                : kind == SS_CURSOR_DRAG_ALLOWED ? 2 : kind == SS_CURSOR_DRAG_REFUSED ? 3 : -1;
    if (i < 0)
        return false;
    m_Cursors[i] = std::move(cursor);
    if (i == 0)
        ShowCursorKind(kind);
    return true;
}

bool TSpread::CursorKind(int kind, std::optional<QCursor>* cursor) const
{
    const int i = kind == SS_CURSOR_CELLS ? 0 : kind == SS_CURSOR_COLRESIZE ? 1
                : kind == SS_CURSOR_DRAG_ALLOWED ? 2 : kind == SS_CURSOR_DRAG_REFUSED ? 3 : -1;
    if (i < 0 || !cursor)
        return false;
    *cursor = m_Cursors[i];
    return true;
}

// Text tips

namespace {

// The tip below the pointer, wrapped at its words where it is wider than the screen, and moved
// back inside the screen where it would pass its edge. Shown first, so that its frame counts.
void ShowTipInsideScreen(QLabel* tip, const QPoint& at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    const QRect room = (screen ? screen : tip->screen())->availableGeometry();
    tip->adjustSize();
    tip->move(at);
    tip->show();
    const QSize frame = tip->frameGeometry().size() - tip->size();
    const int widest = room.width() - frame.width();
    if (tip->sizeHint().width() > widest) {
        tip->setWordWrap(true);
        tip->setFixedSize(widest, tip->heightForWidth(widest));
    }
    QRect placed(at, tip->size() + frame);
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    placed.moveLeft(std::max(placed.left(), room.left()));
    placed.moveTop(std::max(placed.top(), room.top()));
    tip->move(placed.topLeft());
}

} // namespace

void TSpread::TipDue()
{
    if (m_Tip.Mode == 0 || m_iTipCol < 1 || ((m_Tip.Mode == 3 || m_Tip.Mode == 4) && !hasFocus()))
        return;
    if (EditMode() || QApplication::mouseButtons() != Qt::NoButton)
        return;
    CGridTextTipNotify n;
    n.Col = m_iTipCol;
    n.Row = m_iTipRow;
    if (!Raise(this, &TSpread::TextTipFetch, n, SSN_TEXTTIPFETCH))
        return;
    if (!n.Show || n.Text.isEmpty())
        return;
    if (!m_pTip) {
        m_pTip = new QLabel(this, Qt::ToolTip);
        m_pTip->setAutoFillBackground(true);
        m_pTip->setMargin(2);
    }
    QPalette pal = m_pTip->palette();
    pal.setColor(QPalette::Window, GridResolveColor(m_Tip.Back, true));
    pal.setColor(QPalette::WindowText, Colour(m_Tip.Fore));
    m_pTip->setPalette(pal);
    m_pTip->setFont(m_Tip.Font);
    m_pTip->setWordWrap(n.MultiLine == 1);
    m_pTip->setText(n.Text.left(SS_TIP_TEXT_MAX));
    m_pTip->setTextFormat(Qt::PlainText);
    m_pTip->setMinimumSize(0, 0);
    m_pTip->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (n.MultiLine == 1 && n.Width > 0)
        m_pTip->setFixedWidth(n.Width);
    ShowTipInsideScreen(m_pTip, viewport()->mapToGlobal(m_TipPos + QPoint(0, 20)));
}

void TSpread::HideTip()
{
    if (m_pTip)
        m_pTip->hide();
}

// Keyboard

bool TSpread::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab move the active cell; keyPressEvent decides when they leave the grid.
    return false;
}

bool TSpread::TabLeaves(const QKeyEvent& event)
{
    const int key = event.key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    if (!(mods & Qt::ControlModifier)) {
        // Plain Tab leaves only from the cell no Tab goes on from: the last one of the sheet
        // (Shift+Tab: the first one).
        const CGridSheet& s = ShownSheet();
        const auto& cl = s.ColLines();
        const auto& rl = s.RowLines();
        if (m_iActiveCol < 1 || m_iActiveRow < 1)
            return false;
        const CGridSpan* span = s.SpanAt(m_iActiveCol, m_iActiveRow);
        const int col = forward && span ? span->LastCol() : m_iActiveCol;
        const int row = forward && span ? span->LastRow() : m_iActiveRow;
        if (NextShown(cl, col, forward ? 1 : -1) != col || NextShown(rl, row, forward ? 1 : -1) != row)
            return false;
    }
    QWidget* next = nullptr;
    for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
        if (!isAncestorOf(w) && !w->isWindow() && w->window() == window() && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            next = w;
            break;
        }
    // Alone in its window, the grid keeps the key.
    if (!next)
        return false;
    // What was typed is kept, as when the user clicks elsewhere.
    QPointer<TSpread> alive(this);
    QPointer<QWidget> target(next);
    if (m_pEditor && (!CloseEditor(true) || !alive))
        return true;
    if (target)
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TSpread::keyPressEvent(QKeyEvent* event)
{
    // A copy handed to the editor that came back: it has been handled.
    if (m_bForwarding)
        return;
    HideTip();
    CGridKeyNotify down;
    down.Key = GridVirtualKey(*event);
    down.Shift = GridShiftState(*event);
    if (!Raise(this, &TSpread::KeyDown, down, SSN_KEYDOWN) || down.Answer)
        return;
    if (!event->text().isEmpty()) {
        CGridKeyNotify press;
        press.Key = event->text().front().unicode();
        press.Shift = down.Shift;
        if (!Raise(this, &TSpread::KeyPress, press, SSN_KEYPRESS) || press.Answer)
            return;
    }
    if (!m_pList && TabLeaves(*event))
        return;
    const int key = event->key();
    if (m_pList)
        return; // the pop-up list has the keyboard
    if (m_pEditor) {
        switch (key) {
        case Qt::Key_Escape:
            CloseEditor(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Written back; an input grid then goes on to the cell below, as a spreadsheet does.
            if (m_bEnterMoves)
                MoveKey(*event);
            else
                CloseEditor(true);
            return;
        case Qt::Key_F2:
            // In place: a selected text is kept, the caret goes after it.
            m_bEditorUntouched = false;
            m_pEditor->deselect();
            m_pEditor->end(false);
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            MoveKey(*event);
            return;
        default: {
            // Alt with a key is a window's shortcut or nothing, never a typed letter.
            if (event->modifiers() & Qt::AltModifier)
                return;
            // A key typed into the editor goes on to it; one sent to the grid is handed over.
            if (event == m_pEditorKey) {
                m_bEditorTakesKey = true;
                return;
            }
            const std::unique_ptr<QKeyEvent> copy(event->clone());
            m_bForwarding = true;
            QApplication::sendEvent(m_pEditor, copy.get());
            m_bForwarding = false;
            return;
        }
        }
    }
    // Esc with no editor or list open is the window's: a dialog's Cancel.
    if (key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    if (MoveKey(*event) || m_iActiveCol < 1)
        return;
    const quint8 type = Looks().Type(ShownSheet().LookAt(m_iActiveCol, m_iActiveRow).Type).Type;
    if (type == SS_TYPE_CHECKBOX && key == Qt::Key_Space && !(down.Shift & ~SS_SHIFT)) {
        ToggleCheck(m_iActiveCol, m_iActiveRow);
    } else if (type == SS_TYPE_COMBOBOX && (key == Qt::Key_F4 || (key == Qt::Key_Down && (down.Shift & SS_ALT)))) {
        OpenList();
    } else if (type == SS_TYPE_EDIT) {
        if (key == Qt::Key_F2)
            OpenEditor(nullptr);
        else if (!event->text().isEmpty() && event->text().front().isPrint() && !(down.Shift & (SS_CONTROL | SS_ALT)))
            OpenEditor(event);
    }
}

// Arrows, Tab, Enter, Home, End, Page Up and Down; false for any other key.
bool TSpread::MoveKey(const QKeyEvent& event)
{
    const CGridSheet& s = ShownSheet();
    const auto& cl = s.ColLines();
    const auto& rl = s.RowLines();
    const bool alt = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    int col = m_iActiveCol, row = m_iActiveRow;
    const CGridSpan* span = col > 0 ? s.SpanAt(col, row) : nullptr;
    const int lastCol = span ? span->LastCol() : col, lastRow = span ? span->LastRow() : row;
    const bool none = col < 1;
    const int tabStart = m_iTabStartCol, fromCol = col;
    switch (event.key()) {
    case Qt::Key_Left:
        if (alt)
            return false;
        col = none ? EdgeShown(cl, 1) : NextShown(cl, col, -1);
        break;
    case Qt::Key_Right:
        if (alt)
            return false;
        col = none ? EdgeShown(cl, 1) : NextShown(cl, lastCol, 1);
        break;
    case Qt::Key_Up:
        if (alt)
            return false;
        row = none ? EdgeShown(rl, 1) : NextShown(rl, row, -1);
        break;
    case Qt::Key_Down:
        if (alt)
            return false;
        row = none ? EdgeShown(rl, 1) : NextShown(rl, lastRow, 1);
        break;
    case Qt::Key_Tab:
        if (alt)
            return false;
        if (event.modifiers() & Qt::ShiftModifier)
            col = none ? EdgeShown(cl, 1) : NextShown(cl, col, -1);
        else
            col = none ? EdgeShown(cl, 1) : NextShown(cl, lastCol, 1);
        break;
    case Qt::Key_Backtab:
        col = none ? EdgeShown(cl, 1) : NextShown(cl, col, -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        row = none ? EdgeShown(rl, 1) : NextShown(rl, lastRow, 1);
        // An input grid: the next row is typed from where this one began.
        if (m_bEnterMoves && tabStart > 0 && row != lastRow)
            col = tabStart;
        break;
    case Qt::Key_Home:
        col = EdgeShown(cl, 1);
        break;
    case Qt::Key_End:
        col = EdgeShown(cl, -1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page: the scrolled rows shown whole.
        const CGridAxis& a = Layout().Rows;
        int page = 0;
        for (const CGridAxisLine& l : a.Scrolled)
            if (l.Pos + l.Size <= a.Extent)
                ++page;
        const int step = event.key() == Qt::Key_PageDown ? 1 : -1;
        if (none)
            row = EdgeShown(rl, 1);
        for (int i = 0; i < std::max(1, page); ++i)
            row = NextShown(rl, row, step);
        break;
    }
    default:
        return false;
    }
    // Tab and Shift+Tab go on with a run; any other move ends it.
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    m_iTabStartCol = tab && !none ? (tabStart ? tabStart : fromCol) : 0;
    if (none && (col < 1 || row < 1)) {
        col = EdgeShown(cl, 1);
        row = EdgeShown(rl, 1);
    }
    // Up, Down or Return at the sheet's edge moves nowhere, but the user has left the text all
    // the same: the edit ends, written back, and the next key starts afresh.
    const bool vertical = event.key() != Qt::Key_Tab && event.key() != Qt::Key_Backtab;
    if (m_pEditor && vertical && col == m_iActiveCol && row == m_iActiveRow) {
        CloseEditor(true);
        return true;
    }
    if (col >= 1 && row >= 1)
        UserMove(col, row);
    return true;
}

// Every key typed into the editor passes the grid's (virtual) key handling first, once; what
// the grid leaves goes on to the editor itself. True when the grid took the key.
bool TSpread::EditorKey(QKeyEvent* event)
{
    QPointer<TSpread> alive(this);
    const QKeyEvent* outer = m_pEditorKey;
    m_pEditorKey = event;
    m_bEditorTakesKey = false;
    keyPressEvent(event);
    if (!alive)
        return true;
    m_pEditorKey = outer;
    const bool editorTakes = m_bEditorTakesKey && m_pEditor;
    m_bEditorTakesKey = false;
    return !editorTakes;
}

// The user went elsewhere (another window's control, a button of the dialog): what was typed
// is kept. A window coming up over this one, or a menu, leaves the editor open.
void TSpread::EditorFocusOut(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    QWidget* now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now)))
        return;
    CloseEditor(true);
}

bool TSpread::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEditor && m_pEditor && !m_bForwarding) {
        if (event->type() == QEvent::KeyPress)
            return EditorKey(static_cast<QKeyEvent*>(event));
        // The first click into an editor the host opened arrives at the cell, as a click on a
        // cell not being edited does: its text stays selected for typing over. A click after
        // it places the caret.
        if (event->type() == QEvent::MouseButtonPress && m_bEditorUntouched
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_bEditorUntouched = false;
            m_pEditor->selectAll();
            return true;
        }
        // A double click in the editor is the grid's: it edits in place with the caret where
        // the user put it, instead of the word under it being selected.
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* m = static_cast<QMouseEvent*>(event);
            const QPointF at = m_pEditor->mapTo(viewport(), m->position());
            QMouseEvent mapped(QEvent::MouseButtonDblClick, at, viewport()->mapToGlobal(at), m->button(),
                               m->buttons(), m->modifiers());
            mouseDoubleClickEvent(&mapped);
            return true;
        }
        // The wheel over the editor turns the sheet under it (the editor follows its cell); a
        // sheet with nothing to scroll hands the turn on to the window it lies in, as a turn over
        // its cells goes on, so that the view holding it scrolls.
        if (event->type() == QEvent::Wheel) {
            const auto* w = static_cast<QWheelEvent*>(event);
            const QPointF at = m_pEditor->mapTo(viewport(), w->position());
            QWheelEvent mapped(at, w->globalPosition(), w->pixelDelta(), w->angleDelta(), w->buttons(),
                               w->modifiers(), w->phase(), w->inverted(), w->source());
            mapped.ignore();
            wheelEvent(&mapped);
            if (!mapped.isAccepted())
                HandOnWheel(viewport(), mapped);
            event->accept();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            EditorFocusOut(static_cast<QFocusEvent*>(event)->reason());
    }
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            CloseList(-1);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            CloseList(m_pList->currentRow());
            return true;
        }
    }
    // A press outside the pop-up list closes it without a choice.
    if (watched == m_pList && event->type() == QEvent::Hide && !m_bClosingList)
        QMetaObject::invokeMethod(this, [this] { CloseList(-1); }, Qt::QueuedConnection);
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool TSpread::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        HideTip();
        m_TipTimer.stop();
        m_iTipCol = m_iTipRow = -1;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TSpread::hideEvent(QHideEvent* event)
{
    HideTip();
    ReleaseCapture();
    QAbstractScrollArea::hideEvent(event);
}

// Mouse capture

void TSpread::SetCapture()
{
    if (s_pCapture == this)
        return;
    if (s_pCapture)
        s_pCapture->LoseCapture(this);
    s_pCapture = this;
    m_bCapture = true;
    if (viewport()->isVisible())
        viewport()->grabMouse();
}

void TSpread::ReleaseCapture()
{
    if (m_bCapture)
        LoseCapture(nullptr);
}

void TSpread::LoseCapture(QWidget* gainer)
{
    m_bCapture = false;
    if (s_pCapture == this)
        s_pCapture = nullptr;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    OnCaptureChanged(gainer);
}

void TSpread::OnCaptureChanged(QWidget*)
{
}
