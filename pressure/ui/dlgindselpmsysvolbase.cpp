/*
 * Runs a dialog that adds up the water content of an installation from a generator grid, a
 * consumer grid, a typed extra volume and a pipe list. The constructor builds the widgets, and the
 * first show fills them. A grid edit is cleaned if needed, passed to OnNumberEdited, then
 * recomputed and validated; the validity flags of both grids and of the extra volume decide
 * whether OK is enabled. The pipe list is edited in place, so a private copy taken at the start is
 * what a confirmed Cancel puts back.
 */
#include "pressure/ui/dlgindselpmsysvolbase.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/gridpaint.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/ssgrid.h"
#include "pressure/select/selectpmlist.h"
#include "pressure/ui/dlgindseladditionalpiping.h"
#include "ui/extedit.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"

#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kIdsSysVolOther = 24280;   // "Other, e.g. buffer"
constexpr int kIdsSysVolPipes = 24281;   // "Additional pipes"
constexpr int kIdsSysVolTotal = 24283;   // "Total installation"
constexpr int kIdsSysVolReset = 24276;   // "Reset"
constexpr int kIdsSysVolErase = 24273;   // "Are you sure you want to erase all data?"
constexpr int kIdsSysVolDiscard = 24274; // "Are you sure you want to discard all modification ..."
constexpr int kIdsSysVolCancel = 21933;  // "Cancel"
constexpr int kIdsSysVolOK = 21932;      // "OK"

// Static cells: centred header text; numbers right, texts left, middle, cut with an ellipsis.
constexpr quint32 kSysVolHeaderStyle = 0xA20000;
constexpr quint32 kSysVolNumberStyle = 0xC20000;
constexpr quint32 kSysVolEmptyStyle = 0x920000;
constexpr int kSysVolAllSides = SS_BORDER_LEFT | SS_BORDER_RIGHT | SS_BORDER_TOP | SS_BORDER_BOTTOM;

// Geometry of dialog 2102 in pixels (the grids 479 dialog units wide).
constexpr int kSysVolLeft = 10;
constexpr int kSysVolGridWidth = 718;
constexpr int kSysVolGridHeight = 150;
constexpr int kSysVolRow = 24;

// Turns a pipe list into its written bytes, so that two lists can be compared by content instead
// of by address.
QByteArray SysVolPipeBytes(const CPipeList& list)
{
    CBinOStream out;
    list.Write(out);
    return out.TakeData();
}

} // namespace

CDlgIndSelPMSysVolBase::CDlgIndSelPMSysVolBase(int dialogId, CPipeList* pipes, double supplyTemp,
                                               double returnTemp, QWidget* parent)
    : CDialogExt(dialogId, parent), m_dSupplyTemp(supplyTemp), m_dReturnTemp(returnTemp), m_pPipes(pipes)
{
    // The copy must be taken before anything can edit the caller's list, because reject restores
    // from it. Steps that need the derived class, such as ColumnWidths and LoadRows, wait for
    // OnInitDialog, since a call from this constructor could not reach its overrides.
    m_PipesCopy.CopyFrom(m_pPipes);
    CreateControls();
}

// The sheet descriptions let their grids go; the grids, child widgets, go with the dialog.
CDlgIndSelPMSysVolBase::~CDlgIndSelPMSysVolBase() { m_ViewDescription.RemoveAll(); }

QLabel* CDlgIndSelPMSysVolBase::AddLabel(int id, const QRect& rect, bool bold)
{
    auto* label = new QLabel(this);
    SetDlgCtrlID(label, id);
    label->setGeometry(rect);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// The cast gives null when the id belongs to no control or to one that is not a label, so callers
// test the result.
QLabel* CDlgIndSelPMSysVolBase::GetLabel(int id) const { return qobject_cast<QLabel*>(GetDlgItem(id)); }

void CDlgIndSelPMSysVolBase::CreateControls()
{
    // Each block is placed below the one before: the generator totals start at 8 + 18 + 150 + 4 =
    // 180, the consumer block at 180 + 3 * 24 = 252, its totals at 252 + 172 = 424 and the buttons
    // at 424 + 48 + 4 = 476. A new row in the upper part therefore moves everything under it.
    const int genTop = 8;
    const int genTotals = genTop + 18 + kSysVolGridHeight + 4;
    const int consTop = genTotals + 3 * kSysVolRow;
    const int consTotals = consTop + 18 + kSysVolGridHeight + 4;
    AddLabel(IDC_STATICGENERATORS, QRect(kSysVolLeft, genTop, 300, 16), true);
    AddLabel(IDC_STATICGENPOWER, QRect(300, genTotals, 200, 18), true);
    AddLabel(IDC_STATICGENCONTENT, QRect(520, genTotals, 200, 18), true);
    AddLabel(IDC_STATICOTHER, QRect(kSysVolLeft, genTotals + kSysVolRow, 160, 20));
    m_pEditOther = new CExtEdit(this);
    SetDlgCtrlID(m_pEditOther, IDC_EDITOTHER);
    // Free text: the dialog reads it itself and keeps what was typed even when it is invalid.
    m_pEditOther->m_iKind = CNumString::KIND_TEXT;
    m_pEditOther->setGeometry(200, genTotals + kSysVolRow, 90, 20);
    AddLabel(IDC_UNITOTHER, QRect(296, genTotals + kSysVolRow, 60, 20));
    AddLabel(IDC_STATICPIPES, QRect(kSysVolLeft, genTotals + 2 * kSysVolRow, 160, 20));
    m_pButtonPipes = new QPushButton(this);
    SetDlgCtrlID(m_pButtonPipes, IDC_BUTTONPIPES);
    m_pButtonPipes->setAutoDefault(false);
    m_pButtonPipes->setGeometry(172, genTotals + 2 * kSysVolRow, 22, 22);
    m_pButtonPipes->setIconSize(QSize(16, 16));
    m_pEditPipes = new CExtEdit(this);
    SetDlgCtrlID(m_pEditPipes, IDC_EDITPIPES);
    m_pEditPipes->m_iKind = CNumString::KIND_TEXT;
    m_pEditPipes->setGeometry(200, genTotals + 2 * kSysVolRow, 90, 20);
    // Display only: UpdateTotals writes the pipe volume here, and the list itself is changed
    // through the button beside it.
    m_pEditPipes->setEnabled(false);
    AddLabel(IDC_UNITPIPES, QRect(296, genTotals + 2 * kSysVolRow, 60, 20));
    AddLabel(IDC_STATICCONSUMERS, QRect(kSysVolLeft, consTop, 300, 16), true);
    AddLabel(IDC_STATICCONSPOWER, QRect(300, consTotals, 200, 18), true);
    AddLabel(IDC_STATICCONSCONTENT, QRect(520, consTotals, 200, 18), true);
    AddLabel(IDC_STATICTOTAL, QRect(300, consTotals + kSysVolRow, 200, 18));
    AddLabel(IDC_STATICTOTALVOLUME, QRect(520, consTotals + kSysVolRow, 200, 18), true);

    CreateButtons(consTotals + 2 * kSysVolRow + 4);
    CreateGrids(genTop + 18, consTop + 18);
    // textChanged also fires when the program sets the text, which is why OnInitDialog raises
    // m_bShowingOther around its own setText.
    connect(m_pEditOther, &QLineEdit::textChanged, this, [this] { OnOtherVolumeChange(); });
    connect(m_pButtonPipes, &QPushButton::clicked, this, [this] { OnPipingButton(); });
    connect(m_pButtonReset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pButtonOK, &QPushButton::clicked, this, [this] { accept(); });
}

void CDlgIndSelPMSysVolBase::CreateButtons(int buttons)
{
    m_pButtonReset = new QPushButton(this);
    SetDlgCtrlID(m_pButtonReset, IDC_BUTTONRESET);
    m_pButtonReset->setGeometry(kSysVolLeft, buttons, 90, 26);
    m_pButtonCancel = new QPushButton(this);
    SetDlgCtrlID(m_pButtonCancel, IDCANCEL);
    // Both buttons are placed from the right edge of the grids: Cancel starts at 10 + 718 - 190 =
    // 538 and OK at 638, so OK ends at 728 like the grids.
    m_pButtonCancel->setGeometry(kSysVolLeft + kSysVolGridWidth - 190, buttons, 90, 26);
    m_pButtonOK = new QPushButton(this);
    SetDlgCtrlID(m_pButtonOK, IDOK);
    m_pButtonOK->setGeometry(kSysVolLeft + kSysVolGridWidth - 90, buttons, 90, 26);
    // No button takes Enter: OK closes only when it has the focus.
    for (QPushButton* b : {m_pButtonReset, m_pButtonCancel, m_pButtonOK}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    resize(kSysVolLeft * 2 + kSysVolGridWidth, buttons + 36);
}

void CDlgIndSelPMSysVolBase::CreateGrids(int genTop, int consTop)
{
    for (int grid : {eGenerators, eConsumers}) {
        auto* sheet = new CSSheet(this);
        m_Grid[size_t(grid)].sheet = sheet;
        const int top = grid == eGenerators ? genTop : consTop;
        sheet->setGeometry(kSysVolLeft, top, kSysVolGridWidth, kSysVolGridHeight);
        // The grid number is captured by value, so one set of handlers serves both sheets. The
        // notification comes by reference because the handlers answer through its Answer member.
        connect(sheet, &TSpread::Click, this, [this, grid](CGridCellNotify& n) { OnGridClick(grid, n); });
        connect(sheet, &TSpread::DblClick, this, [this, grid](CGridCellNotify& n) { OnGridDblClick(grid, n); });
        connect(sheet, &TSpread::LeaveCell, this, [this, grid](CGridLeaveCellNotify& n) { OnGridLeaveCell(grid, n); });
        connect(sheet, &TSpread::EditChange, this, [this, grid](CGridCellNotify& n) { OnGridEditChange(grid, n); });
        connect(sheet, &TSpread::CloseUp, this, [this](CGridListClosedNotify& n) { OnGridCloseUp(n); });
    }
}

void CDlgIndSelPMSysVolBase::showEvent(QShowEvent* e)
{
    // Runs at each show, but OnInitDialog returns at once after the first, so typed values survive
    // hiding and showing the dialog again.
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgIndSelPMSysVolBase::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    SetTitleById(GetTitleId());
    SetDlgItemTextById(IDC_STATICOTHER, kIdsSysVolOther);
    SetDlgItemTextById(IDC_STATICPIPES, kIdsSysVolPipes);
    SetDlgItemTextById(IDC_STATICTOTAL, kIdsSysVolTotal);
    SetDlgItemTextById(IDC_BUTTONRESET, kIdsSysVolReset);
    SetDlgItemTextById(IDCANCEL, kIdsSysVolCancel);
    SetDlgItemTextById(IDOK, kIdsSysVolOK);
    SetUnitLabel(GetLabel(IDC_UNITOTHER), PHYS_VOLUME);
    SetUnitLabel(GetLabel(IDC_UNITPIPES), PHYS_VOLUME);
    if (const QPixmap pipe = ProgramPicture(kPicturePipe); !pipe.isNull())
        m_pButtonPipes->setIcon(QIcon(pipe));
    InitOwnControls();
    // Only the flag follows this text: storing it back would round the list's value to the
    // digits shown and mark the dialog modified.
    m_bShowingOther = true;
    m_pEditOther->setText(FormatVolume(GetOtherVolume(), false));
    // setText emits textChanged only when the text really changes, so this direct call makes sure
    // that the validity flag is set in every case.
    OnOtherVolumeChange();
    m_bShowingOther = false;
    for (int grid : {eGenerators, eConsumers}) {
        // The order matters: InitSheet resets the sheet and lays out its columns, LoadRows fills
        // that layout, and ValidateRows reads the filled cells. The totals and the OK button
        // follow once both grids are done.
        InitSheet(grid);
        LoadRows(grid);
        ValidateRows(grid);
    }
    UpdateTotals();
    UpdateOkButton();
    return true;
}

void CDlgIndSelPMSysVolBase::SetUnitLabel(QLabel* label, int quantity)
{
    if (label)
        label->setText(CreateUnitDB().GetDefaultUnitName(quantity));
}

QString CDlgIndSelPMSysVolBase::FormatVolume(double si, bool withUnit) const
{
    return FormatPhysValue(PHYS_VOLUME, si, withUnit);
}

// ---- Grids ---------------------------------------------------------------------------------

void CDlgIndSelPMSysVolBase::PrepareListGrid(CSheetDescription* sheet, CSSheet* grid, const std::vector<double>& widths)
{
    SSSetBool(grid, SS_OPT_DRAG_PRESSED, false);
    SSSetBool(grid, SS_OPT_CLIP_VALUES, false);
    SSSetBool(grid, SS_OPT_CLIP_FORMATS, true);
    SSSetBool(grid, SS_OPT_SCROLL_TIPS, false);
    SSSetBool(grid, SS_OPT_LIST_GRID, true);
    SSSetButtonDrawMode(grid, SS_BDM_ACTIVE_CELL);
    SSSetTextTip(grid, SS_TIP_MODE_ANY_CELL, SS_TIP_DELAY_MS, grid->font(), 0xC4FFFF, 0);
    const int cols = int(widths.size());
    SSSetMaxCols(grid, cols);
    // An empty list still shows one row under the header: the new row with the plus picture.
    // AppendGridRow pushes it down by one for each data row.
    SSSetMaxRows(grid, kFirstDataRow);
    SSSetFreeze(grid, 0, kHeaderRows);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, cols, kFirstDataRow, QString(), kSysVolEmptyStyle);
    // Columns count from 1 but the vector from 0, so column 3 takes widths[2].
    for (int col = 1; col <= cols; ++col)
        sheet->SetColWidth(col, widths[size_t(col - 1)]);
    grid->SetPictureFromResource(kPicturePlus, 1, kFirstDataRow, 1, kFirstDataRow, true);
    // The header look, white on orange, for the caller's header cells.
    grid->SetTextPattern(2);
    grid->SetTextPatternProperty(TP_SIZE, 8);
    grid->SetTextPatternProperty(TP_BACKCOLOR, kHeaderBack);
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0xFFFFFF);
    grid->SetStaticText(1, 1, cols, kHeaderRows, QString(), kSysVolHeaderStyle);
}

void CDlgIndSelPMSysVolBase::InitSheet(int grid)
{
    CSSheet* sheet = GetSheet(grid);
    const int id = grid == eGenerators ? IDC_GRIDGENERATORS : IDC_GRIDCONSUMERS;
    const QRect where = sheet->geometry();
    // Any result but 1 leaves this sheet without layout or header.
    if (sheet->Create(SS_WS_VISIBLE, where, this, id) != 1)
        return;
    sheet->Reset();
    // The description is kept in m_ViewDescription, whose RemoveAll in the destructor releases the
    // hold on the sheet.
    CSheetDescription* description = m_ViewDescription.AddSheetDescription(grid + 1, -1, sheet, 0, 0);
    // Without its description the grid gets no layout.
    if (!description)
        return;
    PrepareListGrid(description, sheet, ColumnWidths(grid));
    WriteHeaderCells(grid);
    for (const SCheckColumn& check : CheckColumns(grid)) {
        sheet->SetPictureFromResource(kPicturePencil, check.checkCol, 2, check.checkCol, 2, true);
        sheet->SetBackColor(check.checkCol, 2, check.checkCol, 2, kHeaderBack, false);
    }
    // PrepareListGrid leaves pattern 2 selected for the header cells; pattern 5 is selected again
    // for the data rows written afterwards.
    sheet->SetTextPattern(5);
}

// Adds one data row at the end and returns its sheet row for the caller to fill. The count is
// raised first, then a fresh new row is made at the bottom, and the row above it, until now the
// new row, becomes the data row.
int CDlgIndSelPMSysVolBase::AppendGridRow(int grid)
{
    SGrid& g = m_Grid[size_t(grid)];
    CSSheet* sheet = g.sheet;
    const int n = ++g.rows;
    const int cols = int(ColumnWidths(grid).size());
    // With two rows present n becomes 3, so the sheet must reach kFirstDataRow + 3, three data
    // rows and the new row, before that last row can be written.
    SSSetMaxRows(sheet, n + kFirstDataRow);
    sheet->SetStaticText(1, n + kFirstDataRow, cols, n + kFirstDataRow, QString(), kSysVolEmptyStyle);
    sheet->SetBackColor(1, n + kFirstDataRow, cols, n + kFirstDataRow, kTypedBack, false);
    sheet->SetPictureFromResource(kPicturePlus, 1, n + kFirstDataRow, 1, n + kFirstDataRow, true);
    const int row = n + kHeaderRows;
    sheet->SetStaticText(1, row, cols, row, QString(), kSysVolEmptyStyle);
    sheet->SetBackColor(1, row, cols, row, kTypedBack, false);
    // The bin replaces the plus in column 1. OnGridClick tells adding from deleting by the row
    // number, not by the picture.
    sheet->SetPictureFromResource(kPictureBin, 1, row, 1, row, true);
    return row;
}

void CDlgIndSelPMSysVolBase::DeleteGridRow(int grid, int row)
{
    SGrid& g = m_Grid[size_t(grid)];
    // The header rows and the new row lie outside this range and cannot be deleted.
    if (row < kFirstDataRow || row >= kFirstDataRow + g.rows)
        return;
    --g.rows;
    SSDelRow(g.sheet, row);
    SSSetMaxRows(g.sheet, g.rows + kFirstDataRow);
    // The list counts from 0, so the row at kFirstDataRow is item 0 and the one below it item 1.
    // Count, sheet and list have to shrink together, or later clicks would reach the wrong item.
    RemoveListItem(grid, row - kFirstDataRow);
    SetModified();
}

// Makes the cell a drop-down of catalogue types and selects typeID. The table is read once for
// each grid into a map, which also sorts the entries by their integer key, 2 before 10; later rows
// reuse that map.
void CDlgIndSelPMSysVolBase::FillTypeCombo(int grid, int col, int row, const QString& tableID, const QString& typeID)
{
    CSSheet* sheet = GetSheet(grid);
    if (!sheet || col > SSGetMaxCols(sheet) || row > SSGetMaxRows(sheet))
        return;
    sheet->SetComboBoxCell(col, row, SS_STYLE_LIST_COMBO);
    std::map<int, CDB_StringID*>& types = m_Grid[size_t(grid)].types;
    if (types.empty()) {
        CTable* table = PMCatalogueTable(tableID);
        if (!table)
            return;
        // An entry with an empty ID ends the walk through the table.
        for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext())
            if (auto* entry = dynamic_cast<CDB_StringID*>(p->MP)) {
                // Not an integer key: sorted as 0, as the catalogue's own sort numbers do.
                int key = 0;
                entry->GetIDAsInt(0, key);
                types[key] = entry;
            }
        if (types.empty())
            return;
    }
    SSComboBoxSendMessage(sheet, col, row, CB_RESETCONTENT, 0, nullptr);
    // selected starts at 0, so an unknown or empty typeID shows the first entry.
    int index = 0, selected = 0;
    for (const auto& [key, entry] : types) {
        QString text = entry->GetString();
        SSComboBoxSendMessage(sheet, col, row, CB_ADDSTRING, 0, &text);
        if (entry->GetID() == typeID)
            selected = index;
        ++index;
    }
    SSComboBoxSendMessage(sheet, col, row, CB_SETCURSEL, selected, nullptr);
}

// Finds the type through the text shown in the drop-down, not through its index. The result is
// empty when nothing is selected or no entry has that text; if two entries share a text, the one
// with the lower key is returned.
QString CDlgIndSelPMSysVolBase::GetRowTypeID(int grid, int col, int row) const
{
    CSSheet* sheet = GetSheet(grid);
    const qint64 at = SSComboBoxSendMessage(sheet, col, row, CB_GETCURSEL, 0, nullptr);
    if (at == CB_ERR)
        return QString();
    QString text;
    SSComboBoxSendMessage(sheet, col, row, CB_GETLBTEXT, at, &text);
    for (const auto& [key, entry] : m_Grid[size_t(grid)].types)
        if (entry->GetString() == text)
            return entry->GetID();
    return QString();
}

void CDlgIndSelPMSysVolBase::SetNumberEditCell(int grid, int col, int row, const QString& text)
{
    CSSheet* sheet = GetSheet(grid);
    sheet->FormatEditText(col, row, text, SS_STYLE_LIST_NUMBER, kNumberLength);
    sheet->SetBackColor(col, row, col, row, kTypedBack, false);
}

// Turns the cell into static text, which takes away a number field that stood there. The grey
// background tells computed values from the typed ones.
void CDlgIndSelPMSysVolBase::SetStaticCell(int grid, int col, int row, const QString& text, bool grey)
{
    CSSheet* sheet = GetSheet(grid);
    sheet->SetStaticText(col, row, col, row, text, kSysVolNumberStyle);
    sheet->SetBackColor(col, row, col, row, grey ? kComputedBack : kTypedBack, false);
}

void CDlgIndSelPMSysVolBase::SetCheckCell(int grid, int col, int row, bool checked)
{
    GetSheet(grid)->SetCheckBox(col, row, QString(), checked, true);
}

// An open editor holds the text being typed; the cell gets it when the editor closes.
static QString SysVolCellText(CSSheet* sheet, int col, int row)
{
    if (QLineEdit* editor = sheet->Editor(); editor && sheet->ActiveCol() == col && sheet->ActiveRow() == row)
        return editor->text();
    return sheet->GetCellText(col, row);
}

bool CDlgIndSelPMSysVolBase::IsCellChecked(int grid, int col, int row) const
{
    // The state is held as text, "0" for off and "1" for on. Only a leading 0 counts as off, so an
    // empty cell reads as checked.
    return !SysVolCellText(GetSheet(grid), col, row).startsWith(QLatin1Char('0'));
}

double CDlgIndSelPMSysVolBase::ReadCellSI(int grid, int col, int row, int quantity) const
{
    // Zero is the result whenever ReadPhysValue leaves the variable alone. Callers that must tell
    // a typed 0 from unreadable text need ParseCell and its status.
    double value = 0;
    ReadPhysValue(SysVolCellText(GetSheet(grid), col, row), quantity, value);
    return value;
}

QString CDlgIndSelPMSysVolBase::CellText(int grid, int col, int row) const
{
    return SysVolCellText(GetSheet(grid), col, row);
}

void CDlgIndSelPMSysVolBase::WriteCellText(int grid, int col, int row, const QString& text)
{
    CSSheet* sheet = GetSheet(grid);
    sheet->SetData(col, row, text);
    // SysVolCellText prefers an open editor to the cell, so without this the old text would be
    // read back and would stay on the screen.
    if (QLineEdit* editor = sheet->Editor(); editor && sheet->ActiveCol() == col && sheet->ActiveRow() == row)
        editor->setText(text);
}

// Returns the parse status and hands out the number as typed, with no conversion to SI, unlike
// ReadCellSI. value may be null, and it is written even when the status is not PARSE_VALID.
int CDlgIndSelPMSysVolBase::ParseCell(CSSheet* grid, int col, int row, double* value)
{
    double v = 0;
    const int status = ParseDouble(SysVolCellText(grid, col, row), v);
    if (value)
        *value = v;
    return status;
}

void CDlgIndSelPMSysVolBase::FrameCell(int grid, int col, int row, bool framed)
{
    // Without framed the style is 0 and the colour neutral, which removes a frame drawn by an
    // earlier check.
    GetSheet(grid)->SetBorder(col, row, col, row, framed, kSysVolAllSides, framed ? SS_BORDER_STYLE_SOLID : 0,
                              framed ? kInvalidFrame : SS_COLOR_NEUTRAL);
}

// The limit is exclusive: with above at 0, a typed 0 fails and 0.5 passes. The comparison uses the
// number as typed, so above has to be in the displayed unit.
bool CDlgIndSelPMSysVolBase::CheckNumberCell(int grid, int col, int row, bool frame, double above)
{
    double value = 0;
    const bool valid = ParseCell(GetSheet(grid), col, row, &value) == PARSE_VALID && value > above;
    // With frame false an invalid cell is still reported to the caller, but any frame on it is
    // taken away.
    FrameCell(grid, col, row, !valid && frame);
    return valid;
}

// Last step of a grid's validation: the colour of the new row shows whether another row may be
// added, and the stored flag feeds the OK button.
bool CDlgIndSelPMSysVolBase::FinishValidation(int grid, bool valid)
{
    const int cols = int(ColumnWidths(grid).size());
    const int row = GetNewRow(grid);
    GetSheet(grid)->SetBackColor(1, row, cols, row, valid ? kTypedBack : kInvalidNewRow, false);
    m_Grid[size_t(grid)].valid = valid;
    UpdateOkButton();
    return valid;
}

void CDlgIndSelPMSysVolBase::RecomputeAndValidate(int grid)
{
    // The computed cells are renewed first, so that validation does not judge results of the
    // previous input.
    RecomputeRows(grid);
    ValidateRows(grid);
}

void CDlgIndSelPMSysVolBase::UpdateTotals()
{
    const STotals t = ComputeTotals();
    auto show = [this](int id, int quantity, double value) {
        if (QLabel* label = GetLabel(id))
            label->setText(FormatPhysValue(quantity, value, true));
    };
    show(IDC_STATICGENPOWER, PHYS_POWER, t.generatorPower);
    show(IDC_STATICGENCONTENT, PHYS_VOLUME, t.generatorContent);
    show(IDC_STATICCONSPOWER, PHYS_POWER, t.consumerPower);
    show(IDC_STATICCONSCONTENT, PHYS_VOLUME, t.consumerContent);
    // A dialog without a pipe list counts 0 for the pipes.
    const double pipes = m_pPipes ? m_pPipes->GetTotalVolume() : 0.0;
    // All parts are in SI units and are converted only for display. Consumers 0.2, other 0.05,
    // generators 0.3 and pipes 0.01 give 0.56.
    show(IDC_STATICTOTALVOLUME, PHYS_VOLUME, t.consumerContent + GetOtherVolume() + t.generatorContent + pipes);
    m_pEditPipes->setText(FormatVolume(pipes, false));
}

void CDlgIndSelPMSysVolBase::UpdateOkButton()
{
    // One invalid part is enough to disable OK. Each method that changes one of these flags has to
    // call this afterwards, because accept relies on the button's state.
    m_pButtonOK->setEnabled(m_bOtherVolumeValid && m_Grid[eGenerators].valid && m_Grid[eConsumers].valid
                            && AreOwnFlagsValid());
}

// ---- Notifications -------------------------------------------------------------------------

void CDlgIndSelPMSysVolBase::OnGridClick(int grid, CGridCellNotify& n)
{
    if (n.Row < kFirstDataRow)
        return;
    bool handled = false;
    if (n.Col == 1 && n.Row == GetNewRow(grid)) {
        handled = true;
        // A further row is added only when all existing ones are valid. Otherwise the click counts
        // as handled and only the validation marks are renewed.
        if (ValidateRows(grid)) {
            AddDefaultRow(grid);
            // Scrolls to the new row, which has moved down, so that the plus can be clicked again
            // at once.
            SSShowCell(GetSheet(grid), 1, GetNewRow(grid), SS_SHOW_BOTTOMLEFT);
        }
    } else if (n.Col == 1) {
        handled = true;
        DeleteGridRow(grid, n.Row);
    } else if (n.Row < GetNewRow(grid)) {
        // Beyond column 1 only the check columns of data rows are handled; every other click
        // leaves before the recalculation and keeps n.Answer unchanged.
        for (const SCheckColumn& check : CheckColumns(grid))
            if (check.checkCol == n.Col) {
                handled = true;
                OnCheckBoxClick(grid, check, n.Row);
            }
    }
    if (!handled)
        return;
    RecomputeAndValidate(grid);
    n.Answer = 1;
}

// Switches a box and rebuilds the cells that depend on it, from firstCol to lastCol. Off makes
// them static, on makes them number fields; both ways they start empty, so earlier numbers are
// lost. OnGridClick recomputes and validates the grid right after.
void CDlgIndSelPMSysVolBase::OnCheckBoxClick(int grid, const SCheckColumn& check, int row)
{
    CSSheet* sheet = GetSheet(grid);
    SetModified();
    // The grid toggles a box only while it stays the active cell: moving it away keeps this state.
    if (IsCellChecked(grid, check.checkCol, row)) {
        sheet->SetData(check.checkCol, row, QStringLiteral("0"));
        SSSetActiveCell(sheet, 3, row);
        for (int col = check.firstCol; col <= check.lastCol; ++col)
            SetStaticCell(grid, col, row, QString());
    } else {
        sheet->SetData(check.checkCol, row, QStringLiteral("1"));
        SSSetActiveCell(sheet, check.activeCol, row);
        for (int col = check.firstCol; col <= check.lastCol; ++col)
            SetNumberEditCell(grid, col, row, QString());
    }
}

void CDlgIndSelPMSysVolBase::OnGridDblClick(int grid, CGridCellNotify& n)
{
    // The row is not looked at, so a double-click in the header of a check column is answered too.
    // The switching itself is done in OnGridClick.
    for (const SCheckColumn& check : CheckColumns(grid))
        if (check.checkCol == n.Col)
            n.Answer = 1;
}

void CDlgIndSelPMSysVolBase::OnGridLeaveCell(int grid, CGridLeaveCellNotify& n)
{
    // The filler column never becomes the active cell.
    if (n.NewCol >= int(ColumnWidths(grid).size()))
        n.Answer = 1;
}

// Tells whether a text that is no number may stay as typed. It removes the first e, then the first
// other letter, then the first sign, and tries to read the rest after each removal. True means
// that a rest was readable, and cleaned is then not written; false hands out what is left after
// all three removals.
bool CDlgIndSelPMSysVolBase::CleanTypedNumber(const QString& text, bool leadingE, QString* cleaned)
{
    QString copy = text;
    double value = 0;
    auto reads = [&copy, &value] { return ReadDoubleText(copy, value) == PARSE_VALID; };
    // Takes out the first match only and returns its position, or -1 when there is none. The
    // removals add up, because all three steps work on the same copy.
    auto removeFirst = [&copy](auto&& match) {
        for (qsizetype i = 0; i < copy.size(); ++i)
            if (match(copy[i])) {
                copy.remove(i, 1);
                return i;
            }
        return qsizetype(-1);
    };
    const qsizetype e = removeFirst([](QChar c) { return c == QLatin1Char('e') || c == QLatin1Char('E'); });
    // For "12e" the rest "12" is readable and the e is not in front, so the text may stay and can
    // grow into "12e3". For "e12" with leadingE false this step refuses, no later step finds
    // anything to remove, and the result is false with "12" in cleaned.
    if (e >= 0 && reads() && (leadingE || e != 0))
        return true;
    const auto otherLetter = [](QChar c) {
        const char16_t u = c.unicode();
        return ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) && u != 'e' && u != 'E';
    };
    if (removeFirst(otherLetter) >= 0 && reads())
        return true;
    if (removeFirst([](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+'); }) >= 0 && reads())
        return true;
    if (cleaned)
        *cleaned = copy;
    return false;
}

// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06". It suits short display texts, not storing exact values.
QString CDlgIndSelPMSysVolBase::FormatG(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return QString::fromLatin1(buffer);
}

void CDlgIndSelPMSysVolBase::OnGridEditChange(int grid, CGridCellNotify& n)
{
    // Header rows, the new row and columns without numbers are ignored.
    if (n.Row < kFirstDataRow || n.Row >= GetNewRow(grid) || !IsNumberColumn(grid, n.Col))
        return;
    CSSheet* sheet = GetSheet(grid);
    const QString text = SysVolCellText(sheet, n.Col, n.Row);
    double value = 0;
    QString cleaned;
    // Only PARSE_INVALID leads to cleaning. A replaced text has to be in the cell before
    // OnNumberEdited runs, because that call and the recalculation work on the current content.
    if (ReadDoubleText(text, value) == PARSE_INVALID && !CleanTypedNumber(text, false, &cleaned)) {
        WriteCellText(grid, n.Col, n.Row, cleaned);
    }
    OnNumberEdited(grid, n.Col, n.Row);
    RecomputeAndValidate(grid);
}

void CDlgIndSelPMSysVolBase::OnGridCloseUp(CGridListClosedNotify& n)
{
    (void)n;
    // The handler is not told which grid the closed list belonged to, so both are brought up to
    // date.
    RecomputeAndValidate(eGenerators);
    RecomputeAndValidate(eConsumers);
}

void CDlgIndSelPMSysVolBase::OnOtherVolumeChange()
{
    double value = 0;
    const int status = ParseDouble(m_pEditOther->text(), value);
    // An unreadable or negative entry disables OK. "-5" parses as a number but fails the second
    // test.
    m_bOtherVolumeValid = status != PARSE_INVALID && value >= 0;
    // While the stored value is only being shown, the flag and the button are updated and nothing
    // is written back.
    if (m_bShowingOther) {
        UpdateOkButton();
        return;
    }
    // An invalid entry counts as 0 in the totals while the typed text stays in the field.
    const double volume = m_bOtherVolumeValid ? ConvertUserToSI(PHYS_VOLUME, value) : 0.0;
    // Typing the same value in another form, such as 5 and then 5.0, changes nothing and so does
    // not mark the dialog modified.
    if (volume != GetOtherVolume()) {
        SetOtherVolume(volume);
        SetModified();
    }
    if (m_bInitialized)
        UpdateTotals();
    UpdateOkButton();
}

// ---- Buttons -------------------------------------------------------------------------------

void CDlgIndSelPMSysVolBase::OnPipingButton()
{
    if (!m_pPipes)
        return;
    // The piping dialog works on the list itself, so its state has to be captured before the
    // dialog opens.
    const QByteArray before = SysVolPipeBytes(*m_pPipes);
    CDlgIndSelAdditionalPiping dlg(m_pPipes, this);
    emit PipingDialogOpening();
    // Its result is not examined: whatever it left in the list is shown. A list that now differs
    // from the private copy must come back on Cancel, so the change marks this dialog modified.
    dlg.exec();
    if (SysVolPipeBytes(*m_pPipes) != before && SysVolPipeBytes(*m_pPipes) != SysVolPipeBytes(m_PipesCopy))
        SetModified();
    UpdateTotals();
}

void CDlgIndSelPMSysVolBase::OnReset()
{
    // With nothing to erase there is no question and no modified mark.
    if (AreListsEmpty() && (!m_pPipes || m_pPipes->GetCount() == 0))
        return;
    if (AppServices().MessageBoxById(kIdsSysVolErase, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ClearLists();
    if (m_pPipes)
        m_pPipes->RemoveAt(-1);
    UpdateTotals();
    for (int grid : {eGenerators, eConsumers}) {
        SGrid& g = m_Grid[size_t(grid)];
        // DeleteGridRow is not used, because ClearLists has already run and it would also remove
        // list items. The rows below move up after each deletion, so three rows are cleared by
        // deleting kFirstDataRow three times.
        while (g.rows > 0) {
            --g.rows;
            SSDelRow(g.sheet, kFirstDataRow);
            SSSetMaxRows(g.sheet, g.rows + kFirstDataRow);
        }
    }
    OnResetDone();
    // When this changes the text, it runs OnOtherVolumeChange, which stores the 0 and renews the
    // totals.
    m_pEditOther->setText(FormatVolume(0, false));
    // The erased data must be recoverable: with this mark Cancel asks first and then restores the
    // lists.
    SetModified();
    for (int grid : {eGenerators, eConsumers})
        ValidateRows(grid);
    UpdateTotals();
}

void CDlgIndSelPMSysVolBase::reject()
{
    // Reached by Cancel and by the Escape key, which Qt sends here. An unmodified dialog closes
    // without a question; answering No keeps it open with all edits.
    if (m_bModified) {
        if (AppServices().MessageBoxById(kIdsSysVolDiscard, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // Edits have gone straight into the lists, so they are put back before the dialog closes
        // and the caller reads them.
        RestoreLists();
        if (m_pPipes)
            m_pPipes->CopyFrom(&m_PipesCopy);
    }
    CDialogExt::reject();
}

void CDlgIndSelPMSysVolBase::accept()
{
    // Any call made while OK is disabled or without the focus is ignored, and the dialog stays
    // open. The pipe list already holds the edits, so nothing is copied here.
    if (!m_pButtonOK->isEnabled() || !m_pButtonOK->hasFocus())
        return;
    CDialogExt::accept();
}
