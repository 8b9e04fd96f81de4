/*
 * Shows a table of lines with the detail text of the selected line under it. Callers set the
 * column count first, since it discards titles and lines, then add entries, fill the current line
 * cell by cell and append it with an entry. Prepare turns the stored lines into tree rows and
 * shows the first one's details; Display then runs the dialog. Each row carries the address of its
 * entry, from which ShowLineDetails builds the text when the selection moves.
 */
#include "app/dlglistbox.h"

#include "core/appservices.h"
#include "core/numformat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
enum : int { kListOk = 21932, kListCancel = 21933, kListIgnore = 22263 };
constexpr int kListIconSize = 16;
const QColor kListIconMask(0, 128, 128);

QString ListText(int id) { return AppServices().LoadLocalizedString(id); }

QPlainTextEdit* ReadOnlyText(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(true);
    edit->setMaximumHeight(70);
    return edit;
}
} // namespace

CDlgListBox::CDlgListBox(QWidget* parent)
    : QDialog(parent), m_pText(ReadOnlyText(this)), m_pList(new QTreeWidget(this)), m_pLabel(new QLabel(this)),
      m_pDetails(ReadOnlyText(this)), m_pOk(new QPushButton(ListText(kListOk), this)),
      m_pIgnore(new QPushButton(ListText(kListIgnore), this)), m_pCancel(new QPushButton(ListText(kListCancel), this))
{
    setObjectName(QStringLiteral("CDlgListBox"));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setMinimumSize(560, 200);
    // A stretched last column would override the width ApplyColumnWidths gives it.
    m_pList->header()->setStretchLastSection(false);
    m_pOk->setDefault(true);
    m_pCancel->hide(); // the dialog answers OK or Ignore, never Cancel
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    // IDIGNORE is 5, apart from QDialog's Accepted (1) and Rejected (0), so Display can tell it
    // from them.
    connect(m_pIgnore, &QPushButton::clicked, this, [this] { done(IDIGNORE); });
    connect(m_pList, &QTreeWidget::currentItemChanged, this, &CDlgListBox::OnCurrentItemChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pIgnore);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pDetails);
    layout->addLayout(buttons);
}

CDlgListBox::~CDlgListBox() = default;

QWidget* CDlgListBox::GetItem(int id) const
{
    switch (id) {
    case IDC_TEXT: return m_pText;
    case IDC_LIST: return m_pList;
    case IDC_LABEL: return m_pLabel;
    case IDC_DETAILS: return m_pDetails;
    case IDC_IGNORE: return m_pIgnore;
    case IDOK: return m_pOk;
    case IDCANCEL: return m_pCancel;
    default: return nullptr;
    }
}

void CDlgListBox::SetColumnCount(int n)
{
    // The upper limit is also the size of m_aiColumnWidth, which ApplyColumnWidths indexes by
    // column; 120 becomes 99 and -1 becomes 0.
    m_iColumns = std::clamp(n, 0, kMaxColumns);
    m_aColumnTitles.clear();
    m_aCurrentLine.clear();
    m_aLines.clear();
    m_pCurrentLineData = nullptr;
    for (int i = 0; i < m_iColumns; ++i) {
        m_aColumnTitles.append(QString());
        m_aCurrentLine.append(QString());
    }
}

const CDlgListBox::s_StrItem* CDlgListBox::AddStrItem(int image, const QString& text, int textId, int column1, int column2)
{
    // A deque keeps its elements in place when it grows at the end, so addresses handed out
    // earlier stay good; a vector could move them.
    m_StrItems.push_back({image, text, textId, column1, column2});
    return &m_StrItems.back();
}

const CDlgListBox::s_StrItem* CDlgListBox::AddStrItemByID(int image, int textId, int column1, int column2)
{
    return AddStrItem(image, QString(), textId, column1, column2);
}

// Keeps the pointer, not a copy of the entry; null gives a line without icon and details.
void CDlgListBox::AddLine(const s_StrItem* item)
{
    auto line = std::make_unique<s_OneLine>();
    line->aTexts = m_aCurrentLine;
    line->pItem = item;
    m_aLines.push_back(std::move(line));
    m_pCurrentLineData = item;
}

void CDlgListBox::SetColumnHeader(int column, int textId)
{
    if (column < 0 || column >= m_iColumns)
        throw std::invalid_argument("list dialog: no column " + std::to_string(column));
    m_aColumnTitles[column] = ListText(textId);
}

void CDlgListBox::SetCellText(int column, const QString& text)
{
    if (column < 0 || column >= m_iColumns)
        throw std::invalid_argument("list dialog: no column " + std::to_string(column));
    m_aCurrentLine[column] = text;
}

int CDlgListBox::Display(const QString& title, const QString& text, const QString& label, int bitmapId, bool showIgnore)
{
    Prepare(title, text, label, bitmapId, showIgnore);
    return exec() == IDIGNORE ? int(IDIGNORE) : int(IDOK);
}

int CDlgListBox::DisplayById(int titleId, int textId, int labelId, int bitmapId, bool showIgnore)
{
    return Display(ListText(titleId), ListText(textId), ListText(labelId), bitmapId, showIgnore);
}

void CDlgListBox::Prepare(const QString& title, const QString& text, const QString& label, int bitmapId, bool showIgnore)
{
    // Clearing and filling the list can change the current item; the flag keeps
    // OnCurrentItemChanged out until the rows are complete, and ShowLineDetails is called directly
    // for the first.
    m_bInitializing = true;
    m_pIgnore->setVisible(showIgnore);
    if (!m_ImageList.IsCreated() || m_uiBitmapID != bitmapId) {
        m_ImageList.DeleteImageList();
        m_ImageList.CreateFromBitmap(bitmapId, kListIconSize, kListIconMask);
    }
    m_uiBitmapID = bitmapId;
    setWindowTitle(title);
    m_pText->setPlainText(text);
    m_pLabel->setText(label);
    m_pList->clear();
    FillList();
    ShowLineDetails(0);
    m_bInitializing = false;
}

// Finds an entry by address, counting in order of adding; null gives -1, which puts lines without
// an entry first when sorted.
int CDlgListBox::EntryIndex(const s_StrItem* item) const
{
    for (size_t i = 0; i < m_StrItems.size(); ++i)
        if (&m_StrItems[i] == item)
            return int(i);
    return -1;
}

void CDlgListBox::FillList()
{
    m_pList->setColumnCount(m_iColumns);
    m_pList->setHeaderLabels(m_aColumnTitles);
    ApplyColumnWidths();
    std::vector<const s_OneLine*> lines;
    for (const auto& line : m_aLines)
        lines.push_back(line.get());
    // The column number only switches the grouping on; its texts are not compared. Lines with
    // entries B, A, B, where A was added first, come out A, B, B, the two B lines in their old
    // order. Only pointers are sorted, so m_aLines stays as it was.
    if (m_iSortColumn >= 0 && m_iSortColumn < m_iColumns)
        std::stable_sort(lines.begin(), lines.end(),
                         [this](const s_OneLine* a, const s_OneLine* b) { return EntryIndex(a->pItem) < EntryIndex(b->pItem); });
    for (const s_OneLine* line : lines) {
        auto* item = new QTreeWidgetItem(m_pList);
        for (int c = 0; c < line->aTexts.size() && c < m_iColumns; ++c)
            item->setText(c, line->aTexts[c]);
        // Rows may be sorted, so a row's index need not match m_aLines; the entry's address
        // travels with the row instead.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(line->pItem)));
        if (line->pItem)
            item->setIcon(0, m_ImageList.GetIcon(line->pItem->iImage));
    }
}

void CDlgListBox::ApplyColumnWidths()
{
    for (int i = 0; i < m_iColumns; ++i) {
        // Whole-number division: 25 percent of 560 pixels is 140, and three equal columns in 560
        // get 186 each. Without columns the loop does not run, so nothing is divided by zero.
        const int width = m_bWidthInPercent ? m_pList->width() * m_aiColumnWidth[size_t(i)] / 100
                                            : m_pList->viewport()->width() / m_iColumns;
        m_pList->setColumnWidth(i, width);
    }
}

void CDlgListBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The widths are shares of the list as laid out, known once the dialog shows.
    ApplyColumnWidths();
}

void CDlgListBox::ShowLineDetails(int index)
{
    QTreeWidgetItem* item = m_pList->topLevelItem(index);
    if (!item)
        return;
    // This may emit currentItemChanged and come back here through OnCurrentItemChanged; the item
    // is current by then, so the nested call emits nothing more.
    m_pList->setCurrentItem(item);
    const auto* entry = reinterpret_cast<const s_StrItem*>(item->data(0, Qt::UserRole).value<quintptr>());
    if (!entry) {
        m_pDetails->clear();
        return;
    }
    QString pattern = entry->strText;
    if (pattern.isEmpty() && entry->iTextID > 0)
        pattern = ListText(entry->iTextID);
    QString result = pattern;
    // Column 0 cannot supply an argument, as 0 means none.
    if (entry->iColumn1 > 0) {
        FormatString1(result, pattern, item->text(entry->iColumn1).left(kMaxDetailArgument));
        pattern = result;
    }
    // Works on the pattern already filled with the first text: "%1 at %2" with W3 and K1 becomes
    // "W3 at %2", then "W3 at K1".
    if (entry->iColumn2 > 0)
        FormatString2(result, pattern, QString(), item->text(entry->iColumn2).left(kMaxDetailArgument));
    m_pDetails->setPlainText(result);
}

void CDlgListBox::OnCurrentItemChanged()
{
    if (m_bInitializing)
        return;
    const int index = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    if (index >= 0)
        ShowLineDetails(index);
    else
        m_pDetails->clear();
}
