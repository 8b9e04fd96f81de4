#pragma once
// A message list: an explanatory text, a table of lines and, under it, the detail text of the
// selected line. Each line refers to a detail entry that gives its icon and the pattern of its
// detail text, whose "%1" and "%2" are filled from columns of the line. Derived dialogs (the
// problems found when a project opens, for one) fill the columns, entries and lines, then run
// Display.
//
// Invariant: the dialog owns its entries and lines; an entry's address stays valid until
// SetColumnCount or the dialog goes. The Cancel button exists but is never shown: the answer is
// OK or Ignore. GUI thread only.

#include "ui/imagelist.h"

#include <QDialog>

#include <array>
#include <deque>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class CDlgListBox : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 380, IDIGNORE = 5 };
    enum ControlId : int { IDC_TEXT = 1628, IDC_LIST = 1213, IDC_LABEL = 1615, IDC_DETAILS = 1627, IDC_IGNORE = 1629 };
    static constexpr int kMaxColumns = 99;
    // Column texts go into a detail text cut to this many characters.
    static constexpr int kMaxDetailArgument = 48;

    // A detail entry: the line's icon and its detail pattern (the text, else the text of the id
    // when above 0); the columns above 0 fill "%1" and "%2".
    struct s_StrItem {
        int iImage = 0;
        QString strText;
        int iTextID = 0;
        int iColumn1 = 0;
        int iColumn2 = 0;
    };
    struct s_OneLine {
        QStringList aTexts;
        const s_StrItem* pItem = nullptr;
    };

    explicit CDlgListBox(QWidget* parent = nullptr);
    ~CDlgListBox() override;

    // n columns: forgets the titles, the current line and every line, then sizes the titles and
    // the current line to n empty texts (n is kept within 0..kMaxColumns).
    void SetColumnCount(int n);
    // Appends a detail entry; its address, valid as the invariant says.
    const s_StrItem* AddStrItem(int image, const QString& text, int textId, int column1, int column2);
    const s_StrItem* AddStrItemByID(int image, int textId, int column1, int column2);
    // Appends a line with a copy of the current line's texts and the entry; the current line
    // keeps its texts for the next one.
    void AddLine(const s_StrItem* item);
    // The title (of the text id) of a column, and a text of the current line; std::invalid_argument
    // for a column outside the column count.
    void SetColumnHeader(int column, int textId);
    void SetCellText(int column, const QString& text);

    // Shows the lines modally with the title, the text above, the label of the details, the
    // icons cut from the bitmap (16 pixels each) and, when asked, Ignore. IDOK, or IDIGNORE.
    int Display(const QString& title, const QString& text, const QString& label, int bitmapId, bool showIgnore);
    int DisplayById(int titleId, int textId, int labelId, int bitmapId, bool showIgnore);
    // What Display shows, without running the dialog (Display calls it first).
    void Prepare(const QString& title, const QString& text, const QString& label, int bitmapId, bool showIgnore);

    // The detail text of the line at the list index (which becomes selected); nothing without lines.
    void ShowLineDetails(int index);

    QWidget* GetItem(int id) const;
    QTreeWidget* GetList() const { return m_pList; }
    QPlainTextEdit* GetDetails() const { return m_pDetails; }
    const std::vector<std::unique_ptr<s_OneLine>>& GetLines() const { return m_aLines; }

protected:
    QStringList m_aColumnTitles;
    QStringList m_aCurrentLine;
    bool m_bWidthInPercent = false;
    // Each column's width in percent of the list's width, when m_bWidthInPercent.
    std::array<int, kMaxColumns> m_aiColumnWidth = {};
    // -1: the lines keep their order; a column index: lines sharing an entry come together,
    // entries in the order they were added.
    int m_iSortColumn = -1;

    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void ApplyColumnWidths();
    void OnCurrentItemChanged();
    int EntryIndex(const s_StrItem* item) const;

    QPlainTextEdit* m_pText;
    QTreeWidget* m_pList;
    QLabel* m_pLabel;
    QPlainTextEdit* m_pDetails;
    QPushButton* m_pOk;
    QPushButton* m_pIgnore;
    QPushButton* m_pCancel;
    CTCImageList m_ImageList;
    int m_uiBitmapID = 0;
    int m_iColumns = 0;
    bool m_bInitializing = true;
    std::deque<s_StrItem> m_StrItems;
    std::vector<std::unique_ptr<s_OneLine>> m_aLines;
    const s_StrItem* m_pCurrentLineData = nullptr;
};
