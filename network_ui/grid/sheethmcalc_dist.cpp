// The Distribution sheet: the shown module and each child circuit with its identity, design
// flow, available head and distribution pipes (supply, and return in a reverse-return network).
#include "network_ui/grid/sheethmcalc.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "platform/ui/gridlooks.h"

namespace {
// Text resource numbers for the headings, used through WriteTextById and LoadLocalizedString.
enum : int {
    kDsCircuit = 22339, kDsName = 22355, kDsDescription = 22297, kDsAccDescription = 22335, kDsCircuitType = 22325,
    kDsFlow = 22300, kDsPipeFlow = 22508, kDsHAvail = 22326, kDsDistPipe = 22328, kDsDistSupply = 23626,
    kDsDistReturn = 23627, kDsSeries = 22336, kDsSize = 22313, kDsLength = 22314, kDsDp = 22299, kDsDiversity = 23580,
    kDsLinDp = 22338, kDsVelocity = 22315, kDsAccessories = 22330, kDsInput = 22347,
};
// Picture resource numbers. kDsIconPipeEnd and the three kDsPicture values are drawn with the icon
// flag off, the others with it on.
enum : int {
    kDsIconUp = 775, kDsIconModule = 774, kDsIconModuleReverse = 2055, kDsIconPipeEnd = 2051,
    kDsPictureBranch = 753, kDsPictureReturn = 2054, kDsPictureBranchNoReturn = 2056,
};
constexpr quint32 kDsPipeGroupBack = 0xB4B4B4; // RGB 180,180,180
constexpr quint32 kDsSilver = 0xC0C0C0;
constexpr quint32 kDsLightGrey = 0xDCDCDC;
// Values for the TP_HALIGN text property; code that switches to left sets centred again
// afterwards.
constexpr quint32 kDsCentred = 0x200000;
constexpr quint32 kDsLeft = 0x100000;
// A diversity ratio at or below this is not worth showing.
constexpr double kDsDiversityFloor = 0.1;

// Any module under the table (recursively) with a diversity factor below 1.
bool DsDiversityUnder(CTable* table)
{
    if (!table)
        return false;
    // The children are gathered first, so that the walk with GetFirst and GetNext is finished
    // before the search goes down into any of them. An entry with a null MP ends the walk.
    QList<CDS_HydroMod*> children;
    for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext())
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(p->MP))
            children.append(hm);
    for (CDS_HydroMod* hm : std::as_const(children)) {
        // -1.0 is left out although it is below 1, so it does not count as a diversity factor. A
        // factor of 0.8 counts, 1.0 does not. One hit anywhere ends the whole search.
        const double f = hm->GetDiversityFactor();
        if ((f != -1.0 && f < 1.0) || DsDiversityUnder(hm))
            return true;
    }
    return false;
}

} // namespace

// Finds the pipe series shared by the module and its children, separately for supply and return,
// and leaves null where they differ. The headers and FillPipeColumns both read the result: a
// common series goes into the group title, otherwise each row names its own. m_bReverseReturn must
// be set before the call, as it decides whether the return pipes of the children are compared.
void CSheetHMCalc::FindCommonSeries(CDS_HydroMod* module)
{
    m_pCommonSupplySeries = m_pCommonReturnSeries = nullptr;
    if (!module)
        return;
    // A module at level 0 contributes no series of its own, so the first child with a series then
    // sets the one to compare with.
    if (module->GetLevel() > 0) {
        if (CPipes* p = module->GetpDistrSupplyPipe())
            m_pCommonSupplySeries = p->GetPipeSerie();
        if (module->GetReturnType() == 1)
            if (CPipes* p = module->GetpDistrReturnPipe())
                m_pCommonReturnSeries = p->GetPipeSerie();
    }
    // Drops the first entry, the module itself, which was dealt with above.
    const QList<CDS_HydroMod*> children = BuildOrder(module).mid(1);
    const auto walk = [&](CTable*& common, bool supply) {
        for (CDS_HydroMod* child : children) {
            CPipes* pipe = supply ? child->GetpDistrSupplyPipe() : child->GetpDistrReturnPipe();
            if (!pipe)
                continue;
            CTable* series = pipe->GetPipeSerie();
            // Pipes without a series neither set nor break the common one.
            if (!common) {
                common = series;
            } else if (series && series != common) {
                // The return matters as much as the reset. With the series A, B, B the second
                // child clears the result; going on would let the third child set it to B again,
                // as if all agreed.
                common = nullptr;
                return;
            }
        }
    };
    walk(m_pCommonSupplySeries, true);
    if (m_bReverseReturn)
        walk(m_pCommonReturnSeries, false);
}

// The order of the steps counts: the reverse-return flag is needed by FindCommonSeries, and the
// headers need both the flag and the common series.
void CSheetHMCalc::InitDistributionSheet(CDS_HydroMod* module)
{
    PrepareSheetGrid(SheetDistribution, 34);

    CDS_HydroMod* first = module ? module->GetFirstChild() : nullptr;
    // Besides the module itself only its first child is asked for the return type, not every
    // child.
    m_bReverseReturn = module && (module->GetReturnType() == 1 || (first && first->GetReturnType() == 1));
    if (!m_bReverseReturn)
        ShowColRange(Dist_ReturnPipeIcon, Dist_ReturnAccDp, true);
    FindCommonSeries(module);

    SetCellPropertyRange(2, 1, 34, 5, SSP_FORE_FIXED, true);
    for (int col : {6, 7, 8, 10, 11, 12, 17, 20, 21, 23, 24, 25, 30, 33})
        SetColumnsAlwaysShown(col, col, true);
    WriteDistributionHeaders();
}

// Writes the circuit headings, then the supply pipe group, and the return group only in a
// reverse-return network. The icons and the expand button are left out in print.
void CSheetHMCalc::WriteDistributionHeaders()
{
    // The "Circuit" group.
    SetTextPattern(2);
    WriteTextById(Dist_Name, 1, kDsCircuit);
    AddCellSpan(Dist_Name, 1, 5, 2);
    SetTextPattern(3);
    const int titles[5] = {kDsName, kDsDescription, kDsCircuitType, kDsFlow, kDsHAvail};
    // Relies on the five columns from Dist_Name to Dist_HAvail lying side by side in the order of
    // the titles.
    for (int i = 0; i < 5; ++i)
        WriteTextById(Dist_Name + i, 3, titles[i]);
    SetTextPatternProperty(TP_BOLD, 0);
    const CUnitDatabase* units = GetUnitDB();
    const auto unit = [&](int col, int quantity) {
        // Without a unit database the unit cells are written empty.
        WriteText(col, 4, units ? units->GetDefaultUnitName(quantity) : QString());
    };
    unit(Dist_Flow, PHYS_FLOW);
    unit(Dist_HAvail, PHYS_DIFFPRESS);
    if (!m_bForPrint) {
        SetPictureFromResource(kHMIconEdit, Dist_Name, 5, Dist_Name, 5, true);
        SetPictureFromResource(kHMIconEdit, Dist_Desc, 5, Dist_Desc, 5, true);
    }
    SetBorder(Dist_Name, 4, Dist_HAvail, 5, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);

    WritePipeGroupHeaders(true);
    if (m_bReverseReturn)
        WritePipeGroupHeaders(false);

    SSSetBorderRange(this, 3, 3, 34, 4, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, kDsSilver);
    SSSetBorderRange(this, 2, 3, 2, 4, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, kDsSilver);
    if (!m_bForPrint)
        SetExpandCollapseRowsButton(2, 2);
}

// Serves both pipe groups with one set of column constants: the return columns repeat the supply
// columns at a fixed distance, so adding o to a supply column gives its return counterpart. A new
// column therefore has to be added to both groups at the same place.
void CSheetHMCalc::WritePipeGroupHeaders(bool supply)
{
    const int o = supply ? 0 : Dist_ReturnPipeIcon - Dist_PipeIcon; // 13 columns further right
    CTable* common = supply ? m_pCommonSupplySeries : m_pCommonReturnSeries;
    const int seriesCol = Dist_SupplySeries + o;
    // With a common series the title starts one column further right, because the series column is
    // then not used and the series name becomes a second line of the title.
    const int firstCol = common ? seriesCol + 1 : seriesCol;
    const int lastCol = Dist_SupplyVelocity + o;
    // The supply group is called supply only when there is a return group beside it; otherwise it
    // has the general pipe title.
    QString title = AppServices().LoadLocalizedString(!supply ? kDsDistReturn : m_bReverseReturn ? kDsDistSupply : kDsDistPipe);
    if (common)
        title += QStringLiteral("\r\n") + common->GetName();
    SetTextPattern(2);
    SetTextPatternProperty(TP_BACKCOLOR, kDsPipeGroupBack);
    WriteText(firstCol, 1, title);
    AddCellSpan(firstCol, 1, lastCol - firstCol + 1, 2);
    if (common)
        ShowColRange(seriesCol, seriesCol, true);

    const bool icons = !m_bForPrint && !IsFrozen();
    SetTextPattern(3);
    if (!common)
        WriteTextById(seriesCol, 3, kDsSeries);
    const int titles[] = {kDsSize, kDsLength, kDsDp, kDsPipeFlow, kDsDiversity, kDsLinDp, kDsVelocity};
    // The seven titles follow the column order from size to velocity, which must stay contiguous.
    for (int i = 0; i < 7; ++i)
        WriteTextById(Dist_SupplySize + o + i, 3, titles[i]);
    SetTextPatternProperty(TP_BOLD, 0);
    const CUnitDatabase* units = GetUnitDB();
    const std::pair<int, int> unitCols[] = {{Dist_SupplyLength, PHYS_LENGTH}, {Dist_SupplyDp, PHYS_DIFFPRESS},
                                            {Dist_SupplyFlow, PHYS_FLOW},     {Dist_SupplyLinDp, PHYS_LINDP},
                                            {Dist_SupplyVelocity, PHYS_VELOCITY}};
    for (const auto& [col, quantity] : unitCols)
        WriteText(col + o, 4, units ? units->GetDefaultUnitName(quantity) : QString());
    // The icons match the kind of cell below them: a list for series and size, an edit mark for
    // the length. When frozen, those cells are plain text and the icons are left out.
    if (icons) {
        if (!common)
            SetPictureFromResource(kHMIconList, seriesCol, 5, seriesCol, 5, true);
        SetPictureFromResource(kHMIconList, Dist_SupplySize + o, 5, Dist_SupplySize + o, 5, true);
        SetPictureFromResource(kHMIconEdit, Dist_SupplyLength + o, 5, Dist_SupplyLength + o, 5, true);
    }
    SetBorder(firstCol, 4, lastCol, 5, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    if (!m_bForPrint) {
        SetExpandCollapseColumnsButton(Dist_SupplyExpand + o, 2, Dist_SupplyFlow + o, Dist_SupplyVelocity + o);
        ExpandCollapseColumns(Dist_SupplyExpand + o, 2, kFirstModuleRow, Rows(), 0);
    }

    // Its "Accessories" group.
    const int acc = Dist_SupplyAccDescription + o;
    SetTextPattern(2);
    WriteTextById(acc, 1, kDsAccessories);
    AddCellSpan(acc, 1, 3, 2);
    SetTextPattern(3);
    WriteTextById(acc, 3, kDsAccDescription);
    WriteTextById(acc + 1, 3, kDsInput);
    WriteTextById(acc + 2, 3, kDsDp);
    SetTextPatternProperty(TP_BOLD, 0);
    WriteText(acc + 2, 4, units ? units->GetDefaultUnitName(PHYS_DIFFPRESS) : QString());
    SetBorder(acc, 4, acc + 2, 5, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
}

int CSheetHMCalc::ExtraPrintRows(CDS_HydroMod* module) const
{
    // The accessories of either pipe take one row each in print; the larger list decides.
    int most = 1;
    // A missing pipe is skipped, and starting from 1 means that no accessory or a single one adds
    // nothing. With 2 on the supply and 4 on the return the result is 3 extra rows, since the two
    // lists stand side by side.
    for (CPipes* p : {module->GetpDistrSupplyPipe(), m_bReverseReturn ? module->GetpDistrReturnPipe() : nullptr})
        if (p)
            most = std::max(most, p->GetSingularityCount());
    return most - 1;
}

// Sizes the grid for the shown module and its children, fills one block of rows for each, then
// draws the lines that were collected on the way. The row count has to agree with the blocks that
// FillDistributionRow reports, because the closing line is drawn at the last counted row.
void CSheetHMCalc::FillDistributionSheet()
{
    if (!m_pHM)
        return;
    const QList<CDS_HydroMod*> order = BuildOrder(m_pHM);
    // Five heading rows, the shown module, the separator row and the children. A module with 4
    // children has 5 entries in the order, which gives 5 + 1 + 1 + 5 - 1 = 11 rows.
    int rows = 5 + 1 + 1 + int(order.size()) - 1;
    if (m_bForPrint)
        for (CDS_HydroMod* hm : order)
            rows += ExtraPrintRows(hm);
    SSSetMaxRows(this, rows);
    // Row selection is set up only for the sheet on screen, and from the first module row on, so
    // the headings cannot be selected.
    if (!m_bForPrint && !m_bForExport)
        if (CSheetDescription* d = m_ViewDescription.GetSheetDescription(SheetDistribution)) {
            d->SetSelectionRange(1, rows, 1, 0);
            d->AddSelectableRowRange(kFirstModuleRow, rows);
        }
    SetTextPattern(5);
    SetStaticText(1, 6, 34, rows, QString(), CurrentPattern() ? CurrentPattern()->m_Style : 0);
    const bool frozen = IsFrozen();
    // Looked up once for all rows and across the project's piping table, not just below the shown
    // module. Without a project or that table it is false, and no row shows a diversity ratio.
    CDataBase* project = GetProjectDatabase();
    const bool diversity =
        DsDiversityUnder(project ? dynamic_cast<CTable*>(project->Get(QStringLiteral("PIPING_TAB")).MP) : nullptr);

    CBottomBorders shownBorder, childBorders;
    int row = kFirstModuleRow;
    for (CDS_HydroMod* hm : order) {
        const bool isShown = hm == m_pHM;
        // A block can be taller than one row in print. If the shown module starts at row 6 and
        // uses 3 rows, its last is 8, the separator is 9 and the first child starts at 10.
        const int used = FillDistributionRow(row, hm, isShown, frozen, diversity);
        const int last = row + used - 1;
        if (isShown) {
            shownBorder.Add(last, SS_COLOR_NEUTRAL);
            row = last + 2; // the separator row
        } else {
            childBorders.Add(last, kDsLightGrey);
            row = last + 1;
        }
    }
    constexpr std::pair<int, int> kShownRange[] = {{3, 33}};
    // The gaps at columns 8 and 17 keep the line out of them. The ranges end at column 20 because
    // FillDistributionRow draws the lines of the return columns itself.
    constexpr std::pair<int, int> kChildRanges[] = {{3, 7}, {9, 16}, {18, 20}};
    shownBorder.Write(*this, kShownRange);
    childBorders.Write(*this, kChildRanges);
    SetBorder(3, rows, 33, rows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    FinishSheet(3, 33, SheetDistribution);
}

// Fills the row of one module and returns how many rows it takes, which is the longer of its two
// accessory lists and at least 1. Colours and boldness are changed on the current text pattern and
// put back after use, so a cell added in between takes whatever is set at that point.
int CSheetHMCalc::FillDistributionRow(int row, CDS_HydroMod* hm, bool isShown, bool frozen, bool diversity)
{
    // Must come before anything is written: FillPipeColumns reads the same m_RowPalette member and
    // does not load it itself.
    SetRowPalette(hm);
    const SRowPalette& pal = m_RowPalette;
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);
    const quint32 rowBack = isShown ? pal.m_crBackHead : pal.m_crBackWhite;
    SetTextPatternProperty(TP_BACKCOLOR, rowBack);
    // Empty texts give the row of the shown module its heading colour, also in cells that get no
    // value later. This has to run first, as it would blank values already written.
    if (isShown)
        for (int col = Dist_Name; col <= Dist_ReturnAccDp; ++col)
            if (col != Dist_PipeIcon && col != Dist_SupplySeries && col != Dist_SupplyAccDescription &&
                col != Dist_ReturnSeries)
                WriteText(col, row, QString());
    // Print and export rows name their modules too: an ID index, harmless where nobody asks.
    SetCellParam(Dist_Pointer, row, ModuleParam(hm));
    WriteRowIcon(row, hm, isShown);

    // Position, bold, index colour for the index circuit; an editable text.
    SetTextPatternProperty(TP_BOLD, 1);
    SetTextPatternProperty(TP_TEXTCOLOR, hm->IsCirIndex() ? pal.m_crTextBlue : pal.m_crText);
    WriteText(Dist_Pos, row, QString::number(hm->GetPos()));
    SetCellProperty(Dist_Pos, row, SSP_EDIT_TEXT, true);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);

    if (CDB_CircuitScheme* scheme = hm->GetCircuitScheme())
        WriteText(Dist_CircuitType, row, scheme->GetSchCategDescr());
    const quint32 style = CurrentPattern() ? CurrentPattern()->m_Style : 0;
    FormatPhysValue(Dist_Flow, row, PHYS_FLOW, hm->GetQ(), style, true, true);
    // For the index circuit the available head is set off in bold and blue, like its position.
    if (hm->IsCirIndex()) {
        SetTextPatternProperty(TP_BOLD, 1);
        SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crTextBlue);
    }
    FormatPhysValue(Dist_HAvail, row, PHYS_DIFFPRESS, hm->GetHAvail(false), style, true, true);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);

    // Input cells have their own background only on screen and outside the shown row. The frozen
    // state is not considered here, unlike for the pipe columns.
    const quint32 inputBack = isShown ? pal.m_crBackHead : (m_bForPrint || m_bForExport) ? rowBack : pal.m_crBackLavender;
    SetTextPatternProperty(TP_BACKCOLOR, inputBack);
    SetTextPatternProperty(TP_HALIGN, kDsLeft);
    FormatEditText(Dist_Name, row, hm->GetHMName(), CurrentPattern()->m_Style, 31);
    FormatEditText(Dist_Desc, row, hm->GetDescription(), CurrentPattern()->m_Style, 1000);
    SetTextPatternProperty(TP_HALIGN, kDsCentred);
    SetTextPatternProperty(TP_BACKCOLOR, rowBack);

    int used = 1;
    // When the shown module is at level 0 its pipe columns stay empty, even if it has pipe
    // objects.
    const bool topShown = isShown && hm->GetLevel() == 0;
    if (CPipes* supply = hm->GetpDistrSupplyPipe(); supply && !topShown)
        used = std::max(used, FillPipeColumns(row, hm, supply, true, isShown, frozen, diversity));
    // Both the module and the sheet must be of the reverse-return kind, so in a mixed network the
    // other rows keep their return columns empty.
    if (CPipes* ret = hm->GetpDistrReturnPipe(); ret && !topShown && hm->GetReturnType() == 1 && m_bReverseReturn) {
        const int r = FillPipeColumns(row, hm, ret, false, isShown, frozen, diversity);
        used = std::max(used, r);
        // The supply pipe has been filled by now, so used is final and the line falls below the
        // longer list: 2 supply and 4 return rows put it under the fourth.
        const int last = row + used - 1;
        for (auto [a, b] : {std::pair{22, 29}, std::pair{31, 33}})
            SetBorder(a, last, b, last, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kDsLightGrey);
    }
    // Only the first row of the block was coloured above, so the heading colour is carried down
    // over the extra accessory rows, leaving out the columns between the groups.
    if (isShown && m_bForPrint && used > 1)
        for (int col = 3; col <= 34; ++col)
            if (col != 8 && col != 17 && col != 21 && col != 30)
                SetBackColor(col, row + 1, col, row + used - 1, pal.m_crBackHead, false);
    return used;
}

// Shows what kind of row it is: a way up for the shown module unless it is at level 0, a module,
// with its own icon for reverse return, or the end of a pipe. An icon number of 0 means that
// nothing is drawn.
void CSheetHMCalc::WriteRowIcon(int row, CDS_HydroMod* hm, bool isShown)
{
    int icon = 0;
    bool isIcon = true;
    if (isShown)
        icon = hm->GetLevel() != 0 ? kDsIconUp : 0;
    else if (hm->IsaModule())
        icon = hm->GetReturnType() == 1 ? kDsIconModuleReverse : kDsIconModule;
    else if (hm->IsCategPDG()) {
        icon = kDsIconPipeEnd;
        isIcon = false;
    }
    if (icon && !m_bForPrint)
        SetPictureFromResource(icon, Dist_Sub, row, Dist_Sub, row, isIcon);
}

// Fills the supply or return columns of one pipe and returns the rows its accessories take. pipe
// must not be null, and the caller must have set the row palette and a text pattern, which is used
// here without a test.
int CSheetHMCalc::FillPipeColumns(int row, CDS_HydroMod* hm, CPipes* pipe, bool supply, bool isShown, bool frozen,
                                  bool diversity)
{
    const int o = supply ? 0 : Dist_ReturnPipeIcon - Dist_PipeIcon;
    const SRowPalette& pal = m_RowPalette;
    // Frozen, printed and exported sheets get plain text; otherwise series and size become lists
    // and the length an edit field.
    const bool staticCells = frozen || m_bForPrint || m_bForExport;
    const bool boldStatic = frozen && !m_bForPrint && !m_bForExport;
    const quint32 rowBack = isShown ? pal.m_crBackHead : pal.m_crBackWhite;
    if (!isShown)
        SetPictureFromResource(supply ? (hm->GetReturnType() == 0 ? kDsPictureBranch : kDsPictureBranchNoReturn)
                                      : kDsPictureReturn,
                               Dist_PipeIcon + o, row, Dist_PipeIcon + o, row, false);
    // The list cells receive the same module parameter as the row's pointer cell.
    const quintptr param = ModuleParam(hm);
    const quint32 style = CurrentPattern()->m_Style;
    CTable* series = pipe->GetPipeSerie();
    CDB_Pipe* product = pipe->GetpPipe();
    const QString seriesName = series ? series->GetName() : QString();
    const QString sizeName = product ? product->GetName() : QString();
    const int location = supply ? ePipeDistS : ePipeDistR;
    // With a common series the cell is left alone, since the group title already gives the name.
    if (!(supply ? m_pCommonSupplySeries : m_pCommonReturnSeries)) {
        if (staticCells) {
            SetTextPatternProperty(TP_BOLD, frozen ? 1 : 0);
            WriteText(Dist_SupplySeries + o, row, seriesName);
            SetTextPatternProperty(TP_BOLD, 0);
        } else if (series) {
            FormatComboList(Dist_SupplySeries + o, row, seriesName, style, param);
        }
    }
    if (staticCells) {
        WriteText(Dist_SupplySize + o, row, sizeName);
    } else if (product) {
        FormatComboList(Dist_SupplySize + o, row, sizeName, style, param);
    }
    // Bold marks a size that is locked at this location, or any size when frozen.
    if (hm->IsLocked(location) || frozen)
        SetCellBold(Dist_SupplySize + o, row, 1);

    const quint32 inputBack = isShown ? pal.m_crBackHead : staticCells ? rowBack : pal.m_crBackLavender;
    if (staticCells) {
        SetTextPatternProperty(TP_BOLD, boldStatic ? 1 : 0);
        FormatPhysValue(Dist_SupplyLength + o, row, PHYS_LENGTH, pipe->GetLength(), CurrentPattern()->m_Style, true, false);
        SetTextPatternProperty(TP_BOLD, 0);
    } else {
        SetTextPatternProperty(TP_BACKCOLOR, inputBack);
        FormatEditPhysValue(Dist_SupplyLength + o, row, PHYS_LENGTH, pipe->GetLength(), CurrentPattern()->m_Style, false);
        // The background is put back because the calculated values that follow use the same
        // pattern.
        SetTextPatternProperty(TP_BACKCOLOR, rowBack);
    }
    const quint32 st = CurrentPattern()->m_Style;
    FormatPhysValue(Dist_SupplyDp + o, row, PHYS_DIFFPRESS, pipe->GetPipeDp(), st, true, true);
    FormatPhysValue(Dist_SupplyFlow + o, row, PHYS_FLOW, pipe->GetRealQ(), st, true, true);
    const double total = pipe->GetTotalQ();
    // A total flow of 0 gives a ratio of 0, which avoids the division and falls below the floor. A
    // real flow of 3 out of a total of 4 gives 0.75, which is written and turns the position, flow
    // and diversity cells green.
    const double ratio = total > 0 ? pipe->GetRealQ() / total : 0;
    if (diversity && pipe->IsDiversityApplied() && ratio > kDsDiversityFloor) {
        WriteText(Dist_SupplyDiversity + o, row, QString(FormatDouble(ratio, 2, 0, false)));
        for (int col : {int(Dist_Pos), Dist_SupplyFlow + o, Dist_SupplyDiversity + o})
            SetBackColor(col, row, col, row, pal.m_crBackGreen, false);
    }
    // Linear pressure drop and velocity are each judged separately and turn red when not accepted,
    // so the colour is set anew for both and reset after them.
    SetTextPatternProperty(TP_TEXTCOLOR, pipe->IsLinDpOk() ? pal.m_crText : pal.m_crTextRed);
    FormatPhysValue(Dist_SupplyLinDp + o, row, PHYS_LINDP, pipe->GetLinDp(), CurrentPattern()->m_Style, true, true);
    SetTextPatternProperty(TP_TEXTCOLOR, pipe->IsVelocityOk() ? pal.m_crText : pal.m_crTextRed);
    FormatPhysValue(Dist_SupplyVelocity + o, row, PHYS_VELOCITY, pipe->GetVelocity(), CurrentPattern()->m_Style, true,
                    true);
    SetTextPatternProperty(TP_TEXTCOLOR, pal.m_crText);

    int used = 1;
    // A module at level 0 shows no accessories and takes a single row.
    if (hm->GetLevel() > 0)
        FillSingularities(row, pipe, Dist_SupplyAccDescription + o, &used);
    return used;
}

// On screen and in export the accessories are gathered into one row; in print each gets a row of
// its own, running down from the first. rowsUsed must not be null and is at least 1, so a pipe
// without accessories still takes its row.
void CSheetHMCalc::FillSingularities(int row, CPipes* pipe, int firstCol, int* rowsUsed)
{
    *rowsUsed = 1;
    if (!m_bForPrint) {
        // The fittings the heads count, the connection's included, as the printed card gives them.
        const CPipeFittings fittings = pipe->GetCountedFittings();
        WriteText(firstCol, row, fittings.names);
        SetTextPatternProperty(TP_HALIGN, kDsLeft);
        WriteText(firstCol + 1, row, fittings.input);
        SetTextPatternProperty(TP_HALIGN, kDsCentred);
        FormatPhysValue(firstCol + 2, row, PHYS_DIFFPRESS, fittings.dp, CurrentPattern()->m_Style, true, true);
        return;
    }
    std::vector<CPipeSingularity> entries;
    pipe->GetSingularities(entries, false);
    int r = row;
    for (const CPipeSingularity& entry : entries) {
        QString name, input, dp;
        // An entry that cannot be formatted is passed over without leaving a gap: of three entries
        // with one refused, two rows are filled and rowsUsed becomes 2.
        if (!pipe->FormatSingularity(&entry, name, input, dp))
            continue;
        SetCellTextAutoFit(firstCol, r, name, true);
        SetCellTextAutoFit(firstCol + 1, r, input, true);
        SetCellTextAutoFit(firstCol + 2, r, dp, true);
        ++r;
    }
    *rowsUsed = std::max(1, r - row);
}
