#pragma once
// The program's report list: a flat multi-column list that paints every row itself, so that each
// cell can have its own text colour, selected-text colour, selection background and bold face.
// Result and confirmation dialogs use it to show changed values in bold or in colour.
//
// Invariant: styles are kept by row and column number, not by item; inserting or deleting rows
// does not move them, so a dialog clears and sets them again when it refills the list. A cell
// without a style reads as text 0 (black), selected text 0xFFFFFF, selection background
// 0xFF0000, not bold; a style a setter creates starts as text 0, selected text 0xFF0000,
// selection background 0xFFFFFF, not bold, then takes the setter's value. Colours are COLORREF
// values (red in the low byte). A column is right-aligned when its header item's alignment has
// Qt::AlignRight. GUI thread only.

#include <QTreeWidget>

#include <map>

class CExtListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    struct SCellStyle {
        quint32 TextColor = 0;
        quint32 SelTextColor = 0xFF0000;
        quint32 SelBackColor = 0xFFFFFF;
        bool Bold = false;
        // The cell's own background when not selected; -1 the list's base colour.
        qint64 Background = -1;
    };

    explicit CExtListCtrl(QWidget* parent = nullptr);
    ~CExtListCtrl() override;

    // Both colours of the cell.
    void SetItemColor(int row, int column, quint32 textColor, quint32 selTextColor);
    // The cell's selection background.
    void SetItemBackColor(int row, int column, quint32 color);
    void SetItemBold(int row, int column, bool bold);
    // The cell's background outside the selection (COLORREF).
    void SetItemBackground(int row, int column, quint32 color);
    // The three colours, then SetCellText; the row written.
    int SetCell(const QString& text, int row, int column, quint32 textColor, quint32 selTextColor,
                quint32 selBackColor);
    // Writes into an existing row, else appends one (AddItemText); the row written.
    int SetCellText(int row, int column, const QString& text);
    // Appends an empty, unselected row with the text in the column; its index.
    int AddItemText(const QString& text, int column);
    // Width of the widest text of the column (bold cells measured bold) + 4 pixels; nothing for
    // a column that does not exist or an empty list.
    void AutoFitColumn(int column);
    void ClearStyles();
    // On: selected and focused rows paint like the others.
    void HideSelection(bool hide);
    // On: the texts of the last shown column wrap at words inside it and their rows grow to
    // their lines; off (the default), one line a row as the rest of the program draws them.
    void SetWrapLastColumn(bool wrap);
    bool IsLastColumnWrapped() const { return m_bWrapLastColumn; }
    // The height the row needs for its texts: the wrapped lines of its last shown column's text
    // at that column's width, at least one line.
    int RowTextHeight(int row) const;
    bool IsSelectionHidden() const { return m_bHideSelection; }

    quint32 GetCellTextColor(int row, int column, bool selected) const;
    bool IsCellBold(int row, int column) const;
    quint32 GetCellBackColor(int row, int column) const;
    // The cell's background outside the selection; -1 when it has none of its own.
    qint64 GetCellBackground(int row, int column) const;
    int GetStyleCount() const { return m_iStyleCount; }

    // Paints one row into rect (the row across every column): the owner painting of the list.
    void DrawItem(QPainter* painter, int row, const QRect& rect, bool selected, bool focused) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The cell's style, null when it has none.
    const SCellStyle* FindStyle(int row, int column) const;
    // The logical index of the last shown column, -1 when none shows.
    int LastShownColumn() const;
    QFont CellFont(int row, int column) const;
    SCellStyle& StyleFor(int row, int column);

    std::map<int, std::map<int, SCellStyle>> m_CellStyles;
    int m_iStyleCount = 0;
    bool m_bHideSelection = false;
    bool m_bWrapLastColumn = false;
};
