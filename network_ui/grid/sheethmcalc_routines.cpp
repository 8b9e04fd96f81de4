// The routines the network sheet's layouts and fills share: widths, texts, icons, separators,
// title summaries, the row palette and the export's span reshaping.
#include "network_ui/grid/sheethmcalc.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "project/waterchar.h"
#include "platform/ui/gridpaint.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/ssgrid.h"
#include "ui/sheetheaderfit.h"

#include <QFontMetrics>

#include <vector>

namespace {
// Default widths in column units, columns 1, 2, 3 ... of each logical sheet.
const std::vector<double> kHmDefaultWidths[6] = {
    {},
    {3, 3, 10, 10, 10, 6, 8, 3, 18, 8, 8, 6, 6, 8, 6, 8, 1.5, 15, 8, 6, 3, 18, 8, 8, 6, 6, 8, 6, 8, 1.5, 15, 8, 6, 1},
    {3,  3, 10, 10, 0.8, 10, 6,  6,  6,   6,  6,   6, 6,   6,  6,   6,  0.8, 6,   6,  0.8, 15, 6, 10, 6,
     6,  6, 6,  6,  7,   7,  0.8, 15, 15,  20, 10,  0.8, 15, 6,  6,   6,  6,   0.8, 1.2, 15, 6, 0.8, 15, 8,
     6,  6, 6,  6,  0.8, 1.2, 15, 6, 0.8, 18, 8, 8,   6, 6,   8,  1.5, 15, 8, 6, 0.8},
    {3, 3, 10, 10, 0.8, 6, 6, 0.8, 6, 6, 0.8, 6, 6, 6, 0.8, 15, 6, 10, 6, 6, 6, 6, 6, 7,
     7, 0.8, 15, 15, 20, 10, 0.8, 15, 6, 6, 6, 6, 0.8, 18, 8, 8, 6, 6, 8, 1.5, 15, 8, 6, 0.8},
    {3, 5, 14, 12, 10, 0.8, 19.2, 12, 8, 8, 8, 8, 0.8, 8, 8, 0.8, 8, 8, 8, 8, 8, 0.8, 8, 8, 8, 8, 8, 8, 8, 0.8, 8, 8, 8, 1},
    {3, 3, 14, 12, 24, 0.8, 19.2, 12, 8, 8, 8, 8, 8, 8, 0.8, 8, 8, 8, 8, 8, 0.8, 8, 8, 3, 8, 8, 1},
};
// One-based numbers of the narrow gap columns, indexed by logical sheet like the width table
// above. Both tables must change together: a column inserted into a sheet shifts every separator
// to its right.
const QList<int> kHmSeparators[6] = {
    {}, {17, 30}, {5, 17, 20, 31, 36, 42, 46, 53, 57, 64}, {5, 8, 11, 15, 26, 31, 37, 44}, {6, 13, 16, 22, 30}, {6, 15, 21},
};
constexpr int kHmIdCircuit = 22339;
constexpr int kHmIdTemperature = 22106;
constexpr quint32 kHmFluidHeaderBack = 0xB4B4B4;
} // namespace

QString FormatTimeById(std::time_t time, int stringId) { return FormatDateTime(time, stringId, false); }

// Replaces the stored widths of one logical sheet with the defaults, converted from column units
// for this grid. The map counts columns from 1, the table from 0. A number outside 1 to 5 has no
// table and is ignored, yet the result is still true.
bool CSheetHMCalc::InitColumnWidths(int logical)
{
    if (logical < 1 || logical > 5)
        return true;
    std::map<int, int>& widths = m_mapColumnWidths[logical];
    const std::vector<double>& table = kHmDefaultWidths[logical];
    for (int i = 0; i < int(table.size()); ++i)
        widths[i + 1] = SSColWidthToLogUnits(this, table[i]);
    return true;
}

// Adds the widths to the caller's map and leaves entries for other sheets and columns there alone.
// Print and export grids deliver nothing, so they cannot replace the widths of the sheet on
// screen.
void CSheetHMCalc::GetColumnWidths(std::map<int, std::map<int, int>>& out) const
{
    if (!m_bInitialized || m_bForPrint || m_bForExport || m_mapColumnWidths.empty())
        return;
    for (const auto& [sheet, cols] : m_mapColumnWidths)
        for (const auto& [col, width] : cols)
            out[sheet][col] = width;
}

// Exchanges the whole map but does not resize the grid. The widths take effect when
// PrepareSheetGrid next runs, and a sheet missing from the new map gets its defaults there.
void CSheetHMCalc::SetColumnWidths(const std::map<int, std::map<int, int>>& in)
{
    if (!m_bInitialized || m_bForPrint || m_bForExport)
        return;
    m_mapColumnWidths = in;
}

// Moves titles off hidden columns so that they survive in the exported sheets. Only a hidden
// column in which a span of row 1 begins is treated. With a span of 5 columns starting at a hidden
// column 3, the title moves to column 4 with 4 columns, and after the deletion it stands at column
// 3 again.
void CSheetHMCalc::PrepareSpansForExport()
{
    if (!m_bInitialized)
        return;
    const int sheets = SSGetSheetCount(this);
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        SSSetSheet(this, sheet);
        // Runs from right to left because deleting a column renumbers those to its right, which
        // have been visited already.
        for (int col = SSGetMaxCols(this); col >= 1; --col) {
            if (!SSIsColHidden(this, col))
                continue;
            int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
            const bool starts = SSGetCellSpan(this, col, 1, &anchorCol, &anchorRow, &cols, &rows) && anchorCol == col;
            if (!starts)
                continue;
            if (cols > 1) {
                // The old span has to go before the new one is added, since the two overlap. The
                // title itself sits in the first cell of the span and is copied along separately.
                SSRemoveCellSpan(this, anchorCol, anchorRow);
                SSAddCellSpan(this, col + 1, anchorRow, cols - 1, rows);
                SSCopyRange(this, col, 1, col, 1, col + 1, 1);
            }
            SSDelCol(this, col);
        }
        SSInsCol(this, 3);
        SSSetColWidthInPixels(this, 3, 0);
    }
    SSSetSheet(this, m_nActiveSheet);
}

// Header texts in rows 1 to 5 wrap, while texts below stay on one line and are cut with an
// ellipsis. This changes the current text pattern and outlasts the call, so a wrap setting made
// before it does not survive.
void CSheetHMCalc::WriteText(int col, int row, const QString& text)
{
    if (row >= 1 && row <= 5) {
        SetTextPatternProperty(TP_WORDWRAP, 1);
    } else {
        SetTextPatternProperty(TP_WORDWRAP, 0);
        SetTextPatternProperty(TP_ELLIPSIS, 1);
    }
    SetCellText(col, row, text);
}

void CSheetHMCalc::WriteTextById(int col, int row, int textId)
{
    WriteText(col, row, AppServices().LoadLocalizedString(textId));
}

// Knows the states 1, 0 and -1. Any other state draws nothing and leaves a picture already in the
// cell as it is.
void CSheetHMCalc::SetStatusIcon(int col, int row, int state)
{
    const int icon = state == 1 ? kHMIconStateOk : state == 0 ? kHMIconStateNone : state == -1 ? kHMIconStateBad : 0;
    if (icon)
        SetPictureFromResource(icon, col, row, col, row, true);
}

bool CSheetHMCalc::IsSeparatorColumn(int logical, int col)
{
    return logical >= 1 && logical <= 5 && kHmSeparators[logical].contains(col);
}

// Hides separators that have no visible column between them and the one before. If columns 6 and 7
// are hidden between separators 5 and 8, then 5 stays and 8 goes. SSShowCol hides with false, the
// reverse of ShowColRange.
void CSheetHMCalc::HideOrphanSeparators(int col1, int col2, int row, int logical)
{
    const int cols = SSGetMaxCols(this);
    if (col1 > col2)
        std::swap(col1, col2);
    if (col1 < 1 || col2 > cols || row < kFirstModuleRow || row > Rows())
        return;
    int lastSeparator = 0;
    bool onlyHidden = false;
    for (int col = col1; col <= col2; ++col) {
        if (IsSeparatorColumn(logical, col)) {
            if (onlyHidden) {
                SSShowCol(this, col, false);
            } else {
                lastSeparator = col;
                onlyHidden = true;
            }
        } else if (onlyHidden && !SSIsColHidden(this, col)) {
            onlyHidden = false;
        }
    }
    // The last separator kept has nothing visible to its right, so it goes as well, unless it
    // carries an expand button, without which the user could not open the group again.
    if (onlyHidden && lastSeparator && !IsExpandCollapseColumnsButton(lastSeparator, 2))
        SSShowCol(this, lastSeparator, false);
}

// If the filled cells of the fluid column all agree, moves their value into the title and hides
// the column. Two different values end the method early and leave column and title as they were.
// Empty cells do not count as a difference. It reads finished cells, so the rows must be filled
// first.
void CSheetHMCalc::WriteFluidHeader(int col)
{
    if (!m_pHM)
        return;
    const int rows = Rows();
    QString common = GetCellText(col, kFirstModuleRow);
    CDS_HydroMod* module = nullptr;
    for (int row = kFirstModuleRow; row < rows; ++row) {
        const QString text = GetCellText(col, row);
        if (common.isEmpty())
            common = text;
        if (!text.isEmpty() && text != common)
            return;
        if (!module)
            module = GetModuleAtRow(row);
    }
    QString summary = common;
    // The first module found in the rows supplies the description of the fluid. Without one the
    // title carries just the common cell text.
    if (const CWaterChar* fluid = module ? module->GetpWC() : nullptr) {
        // Records that carry no fluid (temperature measurements) leave the column empty: the
        // title then tells the module's own fluid temperature rather than none.
        if (common.isEmpty())
            common = ::FormatPhysValue(PHYS_TEMP, fluid->GetTemp(), false);
        QString line1, line2;
        fluid->BuildWaterStrings(line1, line2);
        const QString temperature = AppServices().LoadLocalizedString(kHmIdTemperature) + QStringLiteral(": ") + common +
                                    u' ';
        const CUnitDatabase* units = GetUnitDB();
        summary = QStringLiteral("%1 %2 %3").arg(line1, temperature,
                                                 units ? units->GetDefaultUnitName(PHYS_TEMP) : QString());
    }
    SetTextPattern(2);
    SetTextPatternProperty(TP_BACKCOLOR, kHmFluidHeaderBack);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    SetCellText(col, 1, AppServices().LoadLocalizedString(kHmIdCircuit) + QStringLiteral("\r\n") + summary);
    SSSetColWidth(this, col + 1, 24);
    ShowColRange(col, col, true);
}

// Adds the lowest and highest deviation of the column to its title. Cells of -10, 4 and 12 give
// -10% / 12%, and a single distinct value is shown once. The cell texts are reused, so the title
// has the same format as the cells. Without a readable number the title stays unchanged.
void CSheetHMCalc::WriteFlowRangeHeader(int col)
{
    const int rows = Rows();
    double low = 9999, high = -9999;
    QString lowText, highText;
    for (int row = kFirstModuleRow; row <= rows; ++row) {
        const QString text = GetCellText(col, row);
        double value = 0;
        // Either decimal separator: the cells are written in the user's.
        if (text.isEmpty() || ParseDouble(text, value) != PARSE_VALID)
            continue;
        if (value < low) {
            low = value;
            lowText = text;
        }
        if (value > high) {
            high = value;
            highText = text;
        }
    }
    if (lowText.isEmpty())
        return;
    QString range = lowText;
    if (low != high)
        range += QStringLiteral("% / ") + highText;
    range += u'%';
    // The background is read before the pattern is replaced and then put back, so the title keeps
    // the shade given to its group.
    const qint64 back = GetBackColor(col, 1);
    SetTextPattern(2);
    if (back >= 0)
        SetTextPatternProperty(TP_BACKCOLOR, qintptr(back));
    SetTextPatternProperty(TP_WORDWRAP, 1);
    SetCellText(col, 1, AppServices().LoadLocalizedString(kIdsHMFlowHeader) + QStringLiteral("\r\n") + range);
}

// Stores the colours for the row about to be written. Later writers such as WriteMeasValveText
// read m_RowPalette, so this must run at the start of each row.
bool CSheetHMCalc::SetRowPalette(CDS_HydroMod* module)
{
    const bool marked = IsMarkedModule(module);
    m_RowPalette = marked ? kMarkedPalette : kNormalPalette;
    return marked;
}

// Brings the grid back to its five header rows and the given number of columns, then applies the
// stored widths, falling back to the defaults where the sheet has none. Column 1, which holds the
// row icons, is hidden in print.
void CSheetHMCalc::PrepareSheetGrid(int logical, int cols)
{
    static constexpr double kHeights[5] = {19.125, 15.3, 25.5, 15.3, 12.75};
    const auto found = m_mapColumnWidths.find(logical);
    if (found == m_mapColumnWidths.end() || found->second.empty())
        InitColumnWidths(logical);
    std::map<int, int>& widths = m_mapColumnWidths[logical];
    SSSetMaxRows(this, 5);
    SSSetMaxCols(this, cols);
    SetTextPattern(5);
    SetStaticText(1, 1, cols, 5, QString(), CurrentPattern() ? CurrentPattern()->m_Style : 0);
    SSSetFreeze(this, 2, 5);
    for (int row = 1; row <= 5; ++row)
        SSSetRowHeight(this, row, kHeights[row - 1]);
    for (int col = 1; col <= cols; ++col)
        SSSetColWidthInPixels(this, col, widths[col]);
    if (m_bForPrint)
        ShowColRange(1, 1, true);
}

// The title spans all columns of the group and two rows. Without hasBack the colour in back is
// ignored and the pattern's own background stays.
void CSheetHMCalc::WriteGroup(int firstCol, int lastCol, int textId, quint32 back, bool hasBack)
{
    SetTextPattern(2);
    if (hasBack)
        SetTextPatternProperty(TP_BACKCOLOR, back);
    WriteTextById(firstCol, 1, textId);
    AddCellSpan(firstCol, 1, lastCol - firstCol + 1, 2);
}

// The order matters: separators are judged by which columns are hidden, so empty columns go first,
// and the widths are fitted last. The logical sheet must have an entry in the separator table, as
// the index is not checked here.
void CSheetHMCalc::FinishSheet(int firstCol, int lastCol, int logical)
{
    HideEmptyColumns();
    UpdateColumnGroups(firstCol, kFirstModuleRow, lastCol, Rows(), 2);
    FixLastColumnButtonColors(1);
    const QList<int>& separators = kHmSeparators[logical];
    if (!separators.isEmpty())
        HideOrphanSeparators(separators.first(), lastCol, kFirstModuleRow, logical);
    FitColumnsToValuesAndHeaders(firstCol, lastCol, Rows());
}

void CSheetHMCalc::FitColumnsToValuesAndHeaders(int firstCol, int lastCol, int lastRow)
{
    // The values first: wider columns wrap their headers into fewer lines.
    if (lastRow >= kFirstModuleRow)
        SSFitColsToTexts(this, firstCol, std::min(lastCol, SSGetMaxCols(this)), kFirstModuleRow, lastRow,
                         SS_FIT_MAX_COL_PIXELS);
    sheetheaderfit::Fit(this, firstCol, lastCol, kFirstModuleRow);
}

// Writes icon, position, name and description of a module row and returns the row's background. On
// exit the pattern is centred and has that background again, ready for the remaining cells.
quint32 CSheetHMCalc::WriteModuleRowHead(int row, CDS_HydroMod* hm, bool isShown, const SModuleRowHead& cols)
{
    // Horizontal alignments of the text patterns.
    constexpr quint32 kLeft = 0x100000;
    constexpr quint32 kCentred = 0x200000;
    SetRowPalette(hm);
    const SRowPalette& pal = m_RowPalette;
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    const quint32 rowBack = isShown ? pal.m_crBackHead : pal.m_crBackWhite;
    SetTextPatternProperty(TP_BACKCOLOR, rowBack);
    if (isShown)
        for (int col = cols.firstBlank; col <= cols.lastBlank; ++col)
            if (!cols.skip(col))
                WriteText(col, row, QString());
    SetCellParam(cols.pointer, row, ModuleParam(hm));
    WriteRowIcon(row, hm, isShown);
    SetTextPatternProperty(TP_BOLD, 1);
    SetTextPatternProperty(TP_TEXTCOLOR, hm->IsCirIndex() ? pal.m_crTextBlue : pal.m_crText);
    WriteText(cols.pos, row, QString::number(hm->GetPos()));
    SetCellProperty(cols.pos, row, SSP_EDIT_TEXT, true);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    const bool live = !m_bForPrint && !m_bForExport;
    // The editable cells take their look from the current pattern's style, so background and
    // alignment must be set before FormatEditText is called. Only a live sheet gives them a colour
    // of their own outside the shown module's row.
    SetTextPatternProperty(TP_BACKCOLOR, isShown ? pal.m_crBackHead : live ? pal.m_crBackLavender : rowBack);
    SetTextPatternProperty(TP_HALIGN, kLeft);
    FormatEditText(cols.name, row, hm->GetHMName(), CurrentPattern()->m_Style, 31);
    FormatEditText(cols.desc, row, hm->GetDescription(), CurrentPattern()->m_Style, 1000);
    SetTextPatternProperty(TP_HALIGN, kCentred);
    SetTextPatternProperty(TP_BACKCOLOR, rowBack);
    return rowBack;
}

// Counts the last row needed, including the spacer after the shown module. In print each further
// singularity of a pipe takes its own row: 3 of them add 2 rows, while 0 or 1 add none.
int CSheetHMCalc::ModuleSheetRows(const QList<CDS_HydroMod*>& order, CPipes* (*pipeOf)(CDS_HydroMod*)) const
{
    int rows = kFirstModuleRow + int(order.size());
    if (m_bForPrint)
        for (CDS_HydroMod* hm : order)
            if (CPipes* p = pipeOf(hm))
                rows += std::max(0, p->GetSingularityCount() - 1);
    return rows;
}

// Runs fillRow for each module; it returns how many rows it used, and the border goes under the
// last of them. A shown module that starts at row n and uses 2 rows has its spacer at n+2, and the
// next module starts at n+3. The result is the next free row.
int CSheetHMCalc::FillModuleRows(const QList<CDS_HydroMod*>& order, std::span<const std::pair<int, int>> borderRanges,
                                 const std::function<int(int row, CDS_HydroMod* module, bool isShown)>& fillRow,
                                 const std::function<void(int spacerRow)>& spacer)
{
    constexpr quint32 kLightGrey = 0xDCDCDC;
    CBottomBorders borders;
    int row = kFirstModuleRow;
    for (CDS_HydroMod* hm : order) {
        const bool isShown = hm == m_pHM;
        const int last = row + fillRow(row, hm, isShown) - 1;
        borders.Add(last, isShown ? SS_COLOR_NEUTRAL : kLightGrey);
        if (isShown && spacer)
            spacer(last + 1);
        row = last + (isShown ? 2 : 1);
    }
    borders.Write(*this, borderRanges);
    return row;
}

// Extends the last run when the row follows directly and has the same colour. Rows 8, 9 and 10 in
// grey become one run, so rows should arrive in ascending order; a gap or a new colour starts
// another.
void CSheetHMCalc::CBottomBorders::Add(int row, quint32 colour)
{
    if (!m_Runs.empty() && m_Runs.back().last + 1 == row && m_Runs.back().colour == colour)
        m_Runs.back().last = row;
    else
        m_Runs.push_back({row, row, colour});
}

// Makes one call for each run and column range. Twenty joined rows with six ranges need 6 calls
// instead of 120.
void CSheetHMCalc::CBottomBorders::Write(CSheetHMCalc& sheet, std::span<const std::pair<int, int>> ranges) const
{
    for (const SRun& run : m_Runs)
        for (const auto& [a, b] : ranges)
            sheet.SetBorder(a, run.first, b, run.last, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, run.colour);
}

// Hides a column that would have no content: the pressure column when all valves measure by
// signal, the signal column when none does. With 2 of 4 both stay visible. Without any valve row
// nothing is changed.
void CSheetHMCalc::ShowBvDpColumns(int bvRows, int signalRows, int dpCol, int signalCol)
{
    if (bvRows == 0)
        return;
    ShowColRange(dpCol, dpCol, signalRows == bvRows);
    ShowColRange(signalCol, signalCol, signalRows == 0);
}
