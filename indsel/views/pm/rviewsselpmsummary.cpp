// The two sheets that head the pressure-maintenance view: sheet 1, the input's design values per
// solution (common values, expansion vessel, compressor unit, pump unit), and sheet 2, the best
// price index of each solution beside the one of the current choice.
#include "indsel/views/pm/rviewsselpm.h"

#include "core/numformat.h"
#include "core/units.h"
#include "indsel/views/pm/pmresultsource.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "pressure/model/pminputuser.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"

namespace {

constexpr quint32 kPmSummaryStatic = 0xA20000;
// The lowest byte holds red: 0x0073DC splits into DC = 220 red, 73 = 115 green and 00 blue.
constexpr quint32 kPmSummaryTitle = 0x0073DC;     // RGB(220, 115, 0)
constexpr quint32 kPmSummaryTitleEdit = 0x4141B4; // RGB(180, 65, 65)
constexpr quint32 kPmAlignLeft = 0x100000;
constexpr quint32 kPmAlignCentre = 0x200000;
// The unit types of the compressor and the pump units.
constexpr int kPmCompressorType = 2;
constexpr int kPmPumpType = 4;
// The last value row of sheet 1; its remarks follow.
constexpr int kPmLastDataRow = 18;

QString PmSummaryValue(int quantity, double si) { return FormatPhysValue(quantity, si, true); }

} // namespace

// ---- The frame both sheets share ------------------------------------------------------------

CSheetDescription* CRViewSSelPM::CreateSummarySheet(int id, int rows, int titleId)
{
    // Returns null when the sheet or its grid cannot be had, and both fill methods stop there. On
    // success text pattern 3 is left current with bold off, which the price index sheet relies on
    // for its headers.
    CSheetDescription* sheet = CreateSSheet(id);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return nullptr;
    InitResultGrid(grid);
    SSSetMaxCols(grid, 6);
    SSSetMaxRows(grid, rows);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, 6, rows, QString(), kPmSummaryStatic);
    const double heights[3] = {6.375, 19.125, 19.125};
    // The three heights belong to the top margin, the title and the header row, so the caller must
    // ask for at least three rows; the two sheets ask for 3 and 5.
    for (int r = 1; r <= 3; ++r)
        SSSetRowHeight(grid, r, heights[r - 1]);
    sheet->SetSelectionRange(1, rows, 1, SD_ROW_MODE);
    // Defaults are set up only for an id without remembered widths, so widths already held there
    // are used as they are when the sheet is filled again.
    if (!m_RememberedWidths.contains(quint16(id)))
        InitColumnWidths(id);
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(id));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    sheet->SetClickColumn(2);
    // Column 1 carries the fold button and stays outside the highlighted columns, so a focus frame
    // in row mode runs from column 2 to column 6.
    sheet->SetHighlightColumns(2, 6);

    grid->SetTextPattern(2);
    const quint32 back = m_bEditMode ? kPmSummaryTitleEdit : kPmSummaryTitle;
    grid->SetTextPatternProperty(TP_BACKCOLOR, back);
    // The title colours are also kept on the sheet, where code that colours a neighbouring title
    // can read them without asking the grid.
    sheet->SetUserVariable(SV_TITLE_TEXT_COLOR, grid->GetTextPatternProperty(TP_TEXTCOLOR));
    sheet->SetUserVariable(SV_TITLE_BACK_COLOR, back);
    grid->AddCellSpan(2, 2, 5, 1);
    grid->SetCellTextByID(2, 2, titleId);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    return sheet;
}

// Must run after the last row and the remarks are in place: the resizing range and the rows under
// the fold button both end at the row that is last at this moment.
void CRViewSSelPM::FinishSummarySheet(CSheetDescription* sheet, int lastRow)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // Sheet 1 passes 19, one row past its last value row 18, while sheet 2 passes 5, its last
    // value row.
    grid->SetBorder(2, lastRow, 6, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, 4, sheet->GetLastRow(), false);
    resizing->AddColumns(2, 6, 3, 3, false);
    CreateTitleGroupButtons(2, 6, 2, sheet);
    const int id = sheet->GetSheetID();
    // The button stands in the title row 2 and folds rows 3 to the last, so the title stays
    // visible. The sheet id serves as the index, so it must lie within m_GroupButtons.
    m_GroupButtons[size_t(id)] = CreateExpandCollapseGroupButton(1, 2, 0, 3, sheet->GetLastRow(), sheet);
    if (m_GroupButtons[size_t(id)])
        m_GroupButtons[size_t(id)]->Show(true);
    grid->SetRedraw(true);
}

// ---- Sheet 1 --------------------------------------------------------------------------------

void CRViewSSelPM::FillCalculatedDataSheet()
{
    CPMInputUser* input = Input();
    CSheetDescription* sheet = input ? CreateSummarySheet(kCalculatedSheet, 3, 24071) : nullptr;
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->ClearRemarks();
    // The frame was made with 3 rows, so 18 - 3 = 15 more bring the sheet to row 18. Old remarks
    // are cleared first because the new ones start right below, at row 19.
    sheet->AddRows(kPmLastDataRow - 3, false);
    grid->SetTextPattern(5);
    // The frame made only its own three rows static, so the value columns of the added rows are
    // covered here. Pattern 3 is then made current again for the headers.
    grid->SetStaticText(1, 4, 6, kPmLastDataRow, QString(), kPmSummaryStatic);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    // The headers go to columns 4 to 6; column 3 gets none, since it holds the values common to
    // all solutions.
    const int headers[] = {24204, 24205, 24206};
    for (int c = 0; c < 3; ++c)
        grid->SetCellTextByID(4 + c, 3, headers[c]);
    grid->SetBorder(2, 3, 6, 3, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
    for (int r = 4; r <= kPmLastDataRow; ++r)
        grid->SetBorder(2, r, 6, r, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
    WriteCalculatedRows(grid, input);
    // The contracted volume matters only when the water cools.
    SSShowRow(grid, 7, input->GetApplicationType() == 2);
    // Written before the finishing step, so that rows taken by remarks count in the last row it
    // reads.
    sheet->WriteRemarks(kPmLastDataRow + 1, 2, 7);
    FinishSummarySheet(sheet, kPmLastDataRow + 1);
    // Only the title shows until the user unfolds it.
    if (CCDButtonExpandCollapseGroup* button = m_GroupButtons[kCalculatedSheet])
        button->Toggle(true);
}

// Works in two passes over one text pattern: bold, left-aligned labels in column 2, then plain,
// centred values. The pattern's properties apply to the text written after them, so the passes
// must not be mixed.
void CRViewSSelPM::WriteCalculatedRows(CSSheet* grid, CPMInputUser* input)
{
    // One text with a length put into it serves both pipe rows: 10 goes to row 17 and 30 to row
    // 18.
    QString pipe10, pipe30;
    FormatStringById1(pipe10, 24117, FormatPhysValue(PHYS_LENGTH, 10, true));
    FormatStringById1(pipe30, 24117, FormatPhysValue(PHYS_LENGTH, 30, true));
    // Indexed by row - 4, so 24104 lands in row 4 and 24114 in row 16. The two zeros stand for
    // rows 17 and 18, whose texts are composed. The array needs one entry for each row up to
    // kPmLastDataRow: 18 - 4 + 1 = 15.
    const int labels[] = {24104, 24105, 24106, 24417, 24107, 24108, 24109, 24110,
                          24111, 24112, 24115, 24116, 24114, 0,     0};
    grid->SetTextPatternProperty(TP_BOLD, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmAlignLeft);
    for (int r = 4; r <= kPmLastDataRow; ++r)
        if (labels[r - 4])
            grid->SetCellTextByID(2, r, labels[r - 4]);
    grid->SetCellText(2, 17, pipe10);
    grid->SetCellText(2, 18, pipe30);

    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_HALIGN, kPmAlignCentre);
    const auto put = [grid](int col, int row, const QString& text) { grid->SetCellText(col, row, text); };
    put(3, 4, FormatDouble(input->GetExpansionFactor(), 4, 3, false));
    put(3, 5, PmSummaryValue(PHYS_VOLUME, input->GetExpansionVolume()));
    put(3, 6, PmSummaryValue(PHYS_VOLUME, input->GetWaterReserve()));
    put(3, 7, PmSummaryValue(PHYS_VOLUME, input->GetContractionVolume()));
    put(3, 8, PmSummaryValue(PHYS_PRESSURE, input->GetVapourPressure()));
    put(3, 9, PmSummaryValue(PHYS_PRESSURE, input->GetMinimumPressure()));
    // Kept in a variable because the minimum of each unit is compared with it below.
    const double psv = input->GetSafetyValveResponsePressure();
    put(4, 10, PmSummaryValue(PHYS_PRESSURE, psv));
    put(4, 13, PmSummaryValue(PHYS_PRESSURE, input->GetFinalPressure()));
    put(4, 14, FormatDouble(input->GetPressureFactor(false), 3, 2, false));
    put(4, 15, PmSummaryValue(PHYS_VOLUME, input->GetCorrectedNominalVolume(false)));
    for (const auto& [col, type] : {std::pair{5, kPmCompressorType}, std::pair{6, kPmPumpType}}) {
        // The comparison uses the unrounded values and is strict: with 3.0 entered, a minimum of
        // 3.5 is coloured as an error and one of exactly 3.0 is not.
        const double minPsv = input->GetMinSafetyValvePressure(type);
        put(col, 10, PmSummaryValue(PHYS_PRESSURE, minPsv));
        // A unit needs a safety valve above the one entered.
        if (minPsv > psv)
            grid->SetForeColor(col, 10, col, 10, RV_COLOR_ERROR, false);
        put(col, 11, PmSummaryValue(PHYS_PRESSURE, input->GetInitialPressure()));
        put(col, 12, PmSummaryValue(PHYS_PRESSURE, input->GetTargetPressure(type)));
        put(col, 13, PmSummaryValue(PHYS_PRESSURE, input->GetUnitFinalPressure(type)));
    }
    // The units share the fixed pressure factor.
    for (int r = 14; r <= 16; ++r)
        grid->AddCellSpan(5, r, 2, 1);
    // The text goes into column 5, the first cell of the span over columns 5 and 6. Passing true
    // asks for the value of the units, where column 4 passed false for the vessel.
    put(5, 14, FormatDouble(input->GetPressureFactor(true), 3, 2, false));
    put(5, 15, PmSummaryValue(PHYS_VOLUME, input->GetCorrectedNominalVolume(true)));
    put(5, 16, PmSummaryValue(PHYS_FLOW, input->ComputeEqualizationFlow()));
}

// ---- Sheet 2 --------------------------------------------------------------------------------

void CRViewSSelPM::FillPriceIndexSheet()
{
    CSheetDescription* sheet = Input() ? CreateSummarySheet(kPriceIndexSheet, 5, 24513) : nullptr;
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetRowHeight(grid, 4, 15.3);
    SSSetRowHeight(grid, 5, 15.3);
    // Decides whether column 4 exists for the user; the header and value loops below must skip it
    // under the same condition.
    const bool membrane = m_pSource->IsPMTypeOffered(QStringLiteral("PMT_EXPVSSLMBR_TAB"));
    if (!membrane) {
        // Column 2 takes the hidden column's room: the sheet keeps the width of sheet 1.
        sheet->SetColWidthInPixels(2, grid->GetColWidthInPixels(2) + grid->GetColWidthInPixels(4));
        SSShowCol(grid, 4, false);
    }
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    const int headers[] = {24204, 24633, 24205, 24206};
    for (int c = 3; c <= 6; ++c)
        if (c != 4 || membrane)
            grid->SetCellTextByID(c, 3, headers[c - 3]);
    // Wrapping is meant for the headers alone, and the same pattern goes on to write the rows
    // below.
    grid->SetTextPatternProperty(TP_WORDWRAP, 0);
    grid->SetBorder(2, 3, 6, 3, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);

    grid->SetTextPatternProperty(TP_BOLD, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmAlignLeft);
    grid->SetCellTextByID(2, 4, 24514);
    grid->SetCellTextByID(2, 5, 24515);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_HALIGN, kPmAlignCentre);
    for (int c = 3; c <= 6; ++c) {
        if (c == 4 && !membrane)
            continue;
        // Columns 3 to 6 map to ranks 0 to 3. A value of zero or less means no index and shows a
        // dash; a positive one loses its fraction, so 87.9 shows as 87.
        const double best = m_pSource->GetBestRankValue(c - 3);
        grid->SetCellText(c, 4, best > 0 ? QString::asprintf("%i", int(best)) : QStringLiteral("-"));
        grid->SetCellText(c, 5, QStringLiteral("-"));
    }
    FinishSummarySheet(sheet, 5);
}
