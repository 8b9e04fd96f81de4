/*
 * Edits a list of pipes through a grid, and each change of a row reaches the caller's list at
 * once, not when the dialog closes. On opening, the stored pipes become rows; after that the grid
 * events add, remove or reread rows, and RecomputeRows carries combo choices and lengths from the
 * grid to the list. The total is computed from the list, not the grid, so the list has to be up to
 * date before ShowTotal runs. ValidateRows decides whether OK and the plus may be used.
 */
#include "pressure/ui/dlgindseladditionalpiping.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "pressure/ui/dlgindselpmsysvolbase.h"
#include "selection/keldatabase.h"
#include "selection/keldbitems.h"
#include "ui/ssheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kIdsPipingTitle = 24284;   // "Additional piping"
constexpr int kIdsPipingTotal = 24285;   // "Total water volume"
constexpr int kIdsPipingReset = 24286;   // "Reset"
constexpr int kIdsPipingErase = 24288;   // "Are you sure you want to erase all data?"
constexpr int kIdsPipingDiscard = 24289; // "Are you sure you want to discard all modification ..."
constexpr int kIdsPipingSeries = 24294;  // "Pipe series"
constexpr int kIdsPipingSize = 24295;    // "Size"
constexpr int kIdsPipingLength = 24296;  // "Length"
constexpr int kIdsPipingCancel = 21933;
constexpr int kIdsPipingOK = 21932;
// Also the number of rows that hold no pipe, two headings and the plus row, which is why n pipes
// need n + 3 rows.
constexpr int kPipingFirstRow = 3;

// The visible pipes of a series, ordered by inner diameter.
std::vector<CDB_Pipe*> PipingPipesOf(CTable* series)
{
    std::vector<CDB_Pipe*> pipes;
    CKelDatabase* db = GetpKELDB();
    if (!db || !series)
        return pipes;
    // The pointers collected are used after this local list is gone, so the pipes must not belong
    // to it. The cast drops entries that aren't pipes.
    CRankList list;
    db->GetPipeList(&list, series, 0);
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        if (auto* pipe = dynamic_cast<CDB_Pipe*>(keldb::FromItem(data)))
            pipes.push_back(pipe);
    return pipes;
}

// The chosen text of a list cell; empty when none.
QString PipingChosenText(CSSheet* sheet, int col, int row)
{
    const qint64 at = SSComboBoxSendMessage(sheet, col, row, CB_GETCURSEL, 0, nullptr);
    QString text;
    if (at != CB_ERR)
        SSComboBoxSendMessage(sheet, col, row, CB_GETLBTEXT, at, &text);
    return text;
}

// An open editor holds the text being typed.
QString PipingCellText(CSSheet* sheet, int col, int row)
{
    // The editor counts only for the cell it stands on; other cells are read from the grid.
    if (QLineEdit* editor = sheet->Editor(); editor && sheet->ActiveCol() == col && sheet->ActiveRow() == row)
        return editor->text();
    return sheet->GetCellText(col, row);
}

} // namespace

CDlgIndSelAdditionalPiping::CDlgIndSelAdditionalPiping(CPipeList* pipes, QWidget* parent)
    : CDialogExt(kTemplateId, parent), m_pPipes(pipes), m_pSheet(new CSSheet(this)), m_pTotalLabel(new QLabel(this)),
      m_pTotal(new QLabel(this)), m_pButtonReset(new QPushButton(this)), m_pButtonCancel(new QPushButton(this)),
      m_pButtonOK(new QPushButton(this))
{
    // Taken before LoadRows writes the combo choices back, so the copy holds the list as the
    // caller passed it.
    m_Copy.CopyFrom(m_pPipes);
    SetDlgCtrlID(m_pTotalLabel, IDC_STATICTOTAL);
    SetDlgCtrlID(m_pTotal, IDC_STATICTOTALVALUE);
    SetDlgCtrlID(m_pButtonReset, IDC_BUTTONRESET);
    SetDlgCtrlID(m_pButtonCancel, IDCANCEL);
    SetDlgCtrlID(m_pButtonOK, IDOK);
    for (QLabel* label : {m_pTotalLabel, m_pTotal}) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    m_pSheet->setGeometry(10, 10, 430, 220);
    m_pTotalLabel->setGeometry(10, 238, 200, 18);
    m_pTotal->setGeometry(220, 238, 200, 18);
    m_pButtonReset->setGeometry(10, 266, 90, 26);
    m_pButtonCancel->setGeometry(254, 266, 90, 26);
    m_pButtonOK->setGeometry(350, 266, 90, 26);
    // No button takes Enter: OK closes only when it has the focus.
    for (QPushButton* b : {m_pButtonReset, m_pButtonCancel, m_pButtonOK}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    resize(450, 302);
    connect(m_pSheet, &TSpread::Click, this, [this](CGridCellNotify& n) { OnGridClick(n); });
    connect(m_pSheet, &TSpread::EditChange, this, [this](CGridCellNotify& n) { OnGridEditChange(n); });
    connect(m_pSheet, &TSpread::CloseUp, this, [this](CGridListClosedNotify& n) { OnGridCloseUp(n); });
    connect(m_pButtonReset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pButtonOK, &QPushButton::clicked, this, [this] { accept(); });
}

// This body runs before the QWidget destructor deletes the children, so the sheet given to the
// description still exists here.
CDlgIndSelAdditionalPiping::~CDlgIndSelAdditionalPiping() { m_ViewDescription.RemoveAll(); }

void CDlgIndSelAdditionalPiping::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgIndSelAdditionalPiping::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    SetTitleById(kIdsPipingTitle);
    SetWndTextById(m_pTotalLabel, kIdsPipingTotal);
    SetWndTextById(m_pButtonReset, kIdsPipingReset);
    SetWndTextById(m_pButtonCancel, kIdsPipingCancel);
    SetWndTextById(m_pButtonOK, kIdsPipingOK);
    InitSheet();
    LoadRows();
    ShowTotal();
    return true;
}

void CDlgIndSelAdditionalPiping::InitSheet()
{
    if (m_pSheet->Create(SS_WS_VISIBLE, m_pSheet->geometry(), this, IDC_GRID) != 1)
        return;
    m_pSheet->Reset();
    CSheetDescription* sheet = m_ViewDescription.AddSheetDescription(1, -1, m_pSheet, 0, 0);
    if (!sheet)
        return;
    CDlgIndSelPMSysVolBase::PrepareListGrid(sheet, m_pSheet, {2, 32, 10, 10, 4});
    m_pSheet->SetCellTextByID(kColSeries, 1, kIdsPipingSeries);
    m_pSheet->SetCellTextByID(kColSize, 1, kIdsPipingSize);
    m_pSheet->SetCellTextByID(kColLength, 1, kIdsPipingLength);
    m_pSheet->SetCellText(kColLength, 2, CreateUnitDB().GetDefaultUnitName(PHYS_LENGTH));
    m_pSheet->SetTextPattern(5);
}

// Rows are added without storing, as the pipes are in the list already; storing would append to it
// and the loop up to GetCount() would not end.
void CDlgIndSelAdditionalPiping::LoadRows()
{
    for (int i = 0; i < m_pPipes->GetCount(); ++i) {
        const CPipeList::Item* pipe = m_pPipes->GetItem(i);
        AddPipeRow(pipe->seriesID, pipe->pipeID, ConvertSIToUser(PHYS_LENGTH, pipe->length), false);
    }
    // A stored series or pipe that isn't found was replaced in its combo by the first entry; this
    // pass puts that choice into the list too.
    RecomputeRows();
}

// Turns the plus row into a data row and puts a new plus row below it. For the first pipe n is 1:
// the grid gets 4 rows, row 3 takes the pipe and row 4 the plus. The count goes up first because
// FillSizeCombo refuses rows from GetNewRow() on.
void CDlgIndSelAdditionalPiping::AddPipeRow(const QString& seriesID, const QString& pipeID, double length, bool store)
{
    const int n = ++m_iRows;
    SSSetMaxRows(m_pSheet, n + kPipingFirstRow);
    m_pSheet->SetStaticText(1, n + kPipingFirstRow, kColFiller, n + kPipingFirstRow, QString(), 0x920000);
    m_pSheet->SetPictureFromResource(CDlgIndSelPMSysVolBase::kPicturePlus, kColIcon, n + kPipingFirstRow, kColIcon,
                                     n + kPipingFirstRow, true);
    const int row = n + 2;
    m_pSheet->SetStaticText(1, row, kColFiller, row, QString(), 0x920000);
    m_pSheet->SetBackColor(1, row, kColFiller, row, kValidNewRow, false);
    m_pSheet->SetPictureFromResource(CDlgIndSelPMSysVolBase::kPictureBin, kColIcon, row, kColIcon, row, true);
    // Each combo returns the ID it really selected, which may differ from the one asked for. The
    // sizes must be those of that series, and these IDs are the ones stored.
    const QString series = FillSeriesCombo(row, seriesID);
    const QString pipe = FillSizeCombo(row, series, pipeID);
    m_pSheet->FormatEditText(kColLength, row, CDlgIndSelPMSysVolBase::FormatG(length), SS_STYLE_LIST_NUMBER,
                             CDlgIndSelPMSysVolBase::kNumberLength);
    if (store)
        m_pPipes->AddPipe(series, pipe, ConvertUserToSI(PHYS_LENGTH, length));
}

// Row 5 is pipe 2; headings and the plus row are refused. Grid row and list entry must go
// together, or the rows below would stand for the wrong pipes.
void CDlgIndSelAdditionalPiping::DeletePipeRow(int row)
{
    if (row < kPipingFirstRow || row >= GetNewRow())
        return;
    --m_iRows;
    SSDelRow(m_pSheet, row);
    SSSetMaxRows(m_pSheet, m_iRows + kPipingFirstRow);
    m_pPipes->RemoveAt(row - kPipingFirstRow);
}

QString CDlgIndSelAdditionalPiping::FillSeriesCombo(int row, const QString& seriesID)
{
    m_pSheet->SetComboBoxCell(kColSeries, row, SS_STYLE_LIST_COMBO);
    // Read once and shared by all rows; while the database gives nothing, each call tries again.
    // Of two series with the same text the first is kept, as emplace doesn't overwrite.
    if (m_Series.empty()) {
        CRankList list;
        if (CKelDatabase* db = GetpKELDB())
            db->GetPipeSerieList(&list, 0);
        QString text;
        void* data = nullptr;
        for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
            if (auto* series = dynamic_cast<CTable*>(keldb::FromItem(data)))
                m_Series.emplace(text, series);
    }
    if (m_Series.empty())
        return QString();
    SSComboBoxSendMessage(m_pSheet, kColSeries, row, CB_RESETCONTENT, 0, nullptr);
    int index = 0, selected = 0;
    QString chosen;
    for (const auto& [text, series] : m_Series) {
        QString item = text;
        SSComboBoxSendMessage(m_pSheet, kColSeries, row, CB_ADDSTRING, 0, &item);
        // Index 0 is the fallback and a later match overrides it. With three series and the ID of
        // the second, selected goes from 0 to 1 and stays there; an unknown or empty ID leaves 0.
        // This needs a combo that keeps the order of insertion.
        if (series->GetID() == seriesID || index == 0) {
            selected = index;
            chosen = series->GetID();
        }
        ++index;
    }
    SSComboBoxSendMessage(m_pSheet, kColSeries, row, CB_SETCURSEL, selected, nullptr);
    return chosen;
}

CTable* CDlgIndSelAdditionalPiping::FindSeries(const QString& seriesID) const
{
    for (const auto& [text, series] : m_Series)
        if (series->GetID() == seriesID)
            return series;
    return nullptr;
}

// Rebuilds the sizes of a row for one series. An ID not among them, such as the empty one passed
// after a change of series, selects the first size; a series without pipes leaves the combo empty
// and returns an empty ID.
QString CDlgIndSelAdditionalPiping::FillSizeCombo(int row, const QString& seriesID, const QString& pipeID)
{
    if (row < kPipingFirstRow || row >= GetNewRow())
        return QString();
    m_pSheet->SetComboBoxCell(kColSize, row, SS_STYLE_LIST_COMBO);
    SSComboBoxSendMessage(m_pSheet, kColSize, row, CB_RESETCONTENT, 0, nullptr);
    const std::vector<CDB_Pipe*> pipes = PipingPipesOf(FindSeries(seriesID));
    if (pipes.empty())
        return QString();
    int selected = 0;
    for (int i = 0; i < int(pipes.size()); ++i) {
        QString text = pipes[size_t(i)]->GetName();
        SSComboBoxSendMessage(m_pSheet, kColSize, row, CB_ADDSTRING, 0, &text);
        if (pipes[size_t(i)]->GetID() == pipeID)
            selected = i;
    }
    SSComboBoxSendMessage(m_pSheet, kColSize, row, CB_SETCURSEL, selected, nullptr);
    return pipes[size_t(selected)]->GetID();
}

QString CDlgIndSelAdditionalPiping::GetRowSeriesID(int row)
{
    const auto it = m_Series.find(PipingChosenText(m_pSheet, kColSeries, row));
    return it == m_Series.end() ? QString() : it->second->GetID();
}

// Looks the size text up within the row's present series only, so the same name in another series
// doesn't matter.
QString CDlgIndSelAdditionalPiping::GetRowPipeID(int row)
{
    const QString text = PipingChosenText(m_pSheet, kColSize, row);
    for (CDB_Pipe* pipe : PipingPipesOf(FindSeries(GetRowSeriesID(row))))
        if (pipe->GetName() == text)
            return pipe->GetID();
    return QString();
}

// Row r updates entry r - 3, so the list must already have one entry per data row. Text still
// being typed in an open editor is included.
void CDlgIndSelAdditionalPiping::RecomputeRows()
{
    for (int row = kPipingFirstRow; row < GetNewRow(); ++row) {
        double length = 0;
        ReadPhysValue(PipingCellText(m_pSheet, kColLength, row), PHYS_LENGTH, length);
        m_pPipes->UpdatePipe(row - kPipingFirstRow, GetRowSeriesID(row), GetRowPipeID(row), length);
    }
    ShowTotal();
}

// Stops at the first length that doesn't parse or isn't above 0; a grid without pipes is valid.
// The plus row's colour and the OK button follow the same result.
bool CDlgIndSelAdditionalPiping::ValidateRows()
{
    bool valid = true;
    for (int row = kPipingFirstRow; row < GetNewRow() && valid; ++row) {
        double length = 0;
        valid = CDlgIndSelPMSysVolBase::ParseCell(m_pSheet, kColLength, row, &length) == PARSE_VALID && length > 0;
    }
    m_pSheet->SetBackColor(1, GetNewRow(), kColFiller, GetNewRow(), valid ? kValidNewRow : kInvalidNewRow, false);
    m_bValid = valid;
    m_pButtonOK->setEnabled(valid);
    return valid;
}

void CDlgIndSelAdditionalPiping::ShowTotal()
{
    m_pTotal->setText(FormatPhysValue(PHYS_VOLUME, m_pPipes->GetTotalVolume(), true));
}

void CDlgIndSelAdditionalPiping::OnGridClick(CGridCellNotify& n)
{
    if (n.Col != kColIcon || n.Row < kPipingFirstRow)
        return;
    // A row is added only while the present ones are valid. The new row has length 0, so the check
    // below fails and another click on the plus does nothing until a length is typed.
    if (n.Row == GetNewRow()) {
        if (!ValidateRows())
            return;
        // The series of the row above, the first size, no length yet.
        const QString series = m_iRows > 0 ? GetRowSeriesID(GetNewRow() - 1) : QString();
        AddPipeRow(series, QString(), 0, true);
        SSShowCell(m_pSheet, kColIcon, GetNewRow(), SS_SHOW_BOTTOMLEFT);
    } else {
        DeletePipeRow(n.Row);
    }
    ValidateRows();
    ShowTotal();
    m_bModified = true;
    n.Answer = 1;
}

void CDlgIndSelAdditionalPiping::OnGridEditChange(CGridCellNotify& n)
{
    if (n.Col != kColLength || n.Row < kPipingFirstRow || n.Row >= GetNewRow())
        return;
    const QString text = PipingCellText(m_pSheet, n.Col, n.Row);
    double value = 0;
    QString cleaned;
    // Text that is no number and that CleanTypedNumber rejects is replaced by its cleaned form.
    // The open editor must change along with the cell, because RecomputeRows reads the editor
    // first.
    if (ReadDoubleText(text, value) == PARSE_INVALID
        && !CDlgIndSelPMSysVolBase::CleanTypedNumber(text, true, &cleaned)) {
        m_pSheet->SetData(n.Col, n.Row, cleaned);
        if (QLineEdit* editor = m_pSheet->Editor(); editor && m_pSheet->ActiveCol() == n.Col && m_pSheet->ActiveRow() == n.Row)
            editor->setText(cleaned);
    }
    RecomputeRows();
    ValidateRows();
    m_bModified = true;
}

void CDlgIndSelAdditionalPiping::OnGridCloseUp(CGridListClosedNotify& n)
{
    if (n.Value == -1)
        return;
    // The old size means nothing in a new series. The sizes are refilled before RecomputeRows,
    // which looks the size text up among the new series' pipes. Lengths don't change here, so no
    // validation is needed.
    if (n.Col == kColSeries)
        FillSizeCombo(n.Row, GetRowSeriesID(n.Row), QString());
    RecomputeRows();
    m_bModified = true;
}

void CDlgIndSelAdditionalPiping::OnReset()
{
    if (AppServices().MessageBoxById(kIdsPipingErase, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pPipes->RemoveAt(-1);
    ShowTotal();
    // Rows move up after each deletion, so the first data row is deleted until none is left.
    // DeletePipeRow also asks the emptied list to remove entry 0 each time, which RemoveAt has to
    // accept.
    while (m_iRows > 0)
        DeletePipeRow(kPipingFirstRow);
    ValidateRows();
    m_bModified = true;
}

void CDlgIndSelAdditionalPiping::reject()
{
    if (m_bModified) {
        if (AppServices().MessageBoxById(kIdsPipingDiscard, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // Refilled in place: the caller holds this same object, so replacing the pointer wouldn't
        // reach it.
        m_pPipes->CopyFrom(&m_Copy);
    }
    CDialogExt::reject();
}

void CDlgIndSelAdditionalPiping::accept()
{
    if (!m_pButtonOK->isEnabled() || !m_pButtonOK->hasFocus())
        return;
    CDialogExt::accept();
}
