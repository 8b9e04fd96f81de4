/*
 * Sums the pipe lengths of the network in one recursive walk, then turns the sums into grid rows.
 * PrepareList empties and refills m_Pipes through CollectPipes; FillPage reads that map without
 * walking the network again, so it has to come after a PrepareList that found pipes. The map's key
 * order is the row order, which is the order of the texts and not of the diameters as numbers.
 * FillPage resets the total volume and WritePipeRow adds to it row by row, so the total can be
 * written only after the last pipe.
 */
#include "selprod/pages/selprodpagepipelist.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"

#include <numbers>

namespace {

constexpr int kPipeListColumns = 7;
constexpr int kPlIdsTitle = 22740;
constexpr int kPlIdsSeries = 22741;
constexpr int kPlIdsSize = 22742;
constexpr int kPlIdsLength = 22743;
constexpr int kPlIdsVolume = 22761;
// Border sides: bottom; top and bottom.
constexpr int kPlSideBottom = 8;
constexpr int kPlSidesTopBottom = 12;

QString PipeText(int id) { return AppServices().LoadLocalizedString(id); }

// A missing table gives an empty name, so a pipe without series still gets a key and a row.
QString SeriesName(const CTable* series) { return series ? series->GetName() : QString(); }

QString UnitName(int quantity)
{
    const CUnitDatabase* units = GetUnitDB();
    return units ? units->GetDefaultUnitName(quantity) : QString();
}

// Volume of a full pipe: pi/4 * d^2 * L (m3 from metres).
double PipeVolume(const CDB_Pipe* pipe, double length)
{
    // The inner diameter counts, in metres: 0.1 m and 10 m of pipe give 0.785 * 0.01 * 10 = 0.0785
    // m3.
    const double d = pipe->GetDi();
    return std::numbers::pi / 4.0 * d * d * length;
}

} // namespace

CSelProdPagePipeList::CSelProdPagePipeList(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(10, articles, true, parent)
{
}

// True does not promise rows: a network whose segments have no pipe or no length leaves m_Pipes
// empty, and FillPage then refuses.
bool CSelProdPagePipeList::PrepareList(const ItemList& items)
{
    (void)items;
    CTable* network = FindProjectTable(m_pProject, QStringLiteral("PIPING_TAB"));
    if (!network || network->GetItemCount() == 0)
        return false;
    m_pPageTable = network;
    // Emptied before the walk because CollectPipes adds to the entries it finds; a second call
    // would otherwise double the lengths.
    m_Pipes.clear();
    CollectPipes(network);
    return true;
}

void CSelProdPagePipeList::CollectPipes(CTable* table)
{
    std::vector<CDS_HydroMod*> modules;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (auto* module = dynamic_cast<CDS_HydroMod*>(ref.MP))
            modules.push_back(module);
    // Collected first: the walk below runs the same iteration on the children.
    for (CDS_HydroMod* module : modules) {
        for (CPipes* segment : {module->GetpDistrSupplyPipe(), module->GetpCircuitPipe(), module->GetpSecondaryPipe(),
                                module->GetpDistrReturnPipe()}) {
            // A module may lack one of the four segments, and a segment may refer to something
            // that is not a pipe; both end up null here and are skipped.
            CDB_Pipe* pipe = segment ? dynamic_cast<CDB_Pipe*>(segment->GetIDPtr().MP) : nullptr;
            // Written as a negated comparison so that a length that is not a number is skipped as
            // well as zero and negative ones.
            if (!pipe || !(segment->GetLength() > 0))
                continue;
            const QString diameter = FormatPhysValue(PHYS_LENGTH, pipe->GetDi(), false);
            const QString key = QStringLiteral("%1 %2").arg(SeriesName(pipe->GetOwnerTable()), diameter);
            // The first pipe met under a key stands for the row, and later ones add only their
            // length: 12 m and then 8.5 m give one entry of 20.5 m.
            auto it = m_Pipes.find(key);
            if (it == m_Pipes.end())
                m_Pipes.insert(key, {pipe, segment->GetLength()});
            else
                it->dLength += segment->GetLength();
        }
        if (module->IsaModule())
            CollectPipes(module);
    }
}

void CSelProdPagePipeList::WriteColumnHeaders(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = 4;
    grid->SetTextPattern(7);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    grid->SetCellText(2, row, PipeText(kPlIdsSeries));
    grid->SetCellText(3, row, PipeText(kPlIdsSize));
    grid->SetCellText(4, row, QStringLiteral("%1 (%2)").arg(PipeText(kPlIdsLength), UnitName(PHYS_LENGTH)));
    grid->SetCellText(5, row, QStringLiteral("%1 (%2)").arg(PipeText(kPlIdsVolume), UnitName(PHYS_VOLUME)));
    grid->SetBorder(2, row, 5, row, true, kPlSidesTopBottom, 1, 0);
    SSSetFreeze(grid, 0, 4);
}

bool CSelProdPagePipeList::FillPage(bool renumber, bool printMode)
{
    (void)renumber;
    if (!m_pPageTable || m_Pipes.isEmpty())
        return false;
    m_pSheet = OpenSheet(kPipeListColumns, printMode);
    if (!m_pSheet)
        return false;
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    const double widths[kPipeListColumns] = {2, 40, 25, 15, 15, 2, 0};
    for (int col = 1; col <= kPipeListColumns; ++col) {
        // Columns 1 and 6 are the margins, which print hides; column 7 has width 0.
        const bool margin = col == 1 || col == kPipeListColumns - 1;
        if (printMode && margin)
            SSShowCol(grid, col, false);
        else
            SetColumnWidth(m_pSheet, col, widths[col - 1]);
    }
    GetSheetInfo(m_pSheet)->dNaturalWidth = grid->GetSheetSizeInPixels(false).Width();
    WriteTitleRow(m_pSheet, kPlIdsTitle, true);
    WriteColumnHeaders(m_pSheet);

    int row = SSGetMaxRows(grid);
    // Reset for each fill, since WritePipeRow only adds.
    m_dTotalVolume = 0;
    const CTable* previous = nullptr;
    bool first = true;
    for (auto it = m_Pipes.cbegin(); it != m_Pipes.cend(); ++it) {
        CTable* series = it->pPipe->GetOwnerTable();
        // Series are compared by table pointer, not by name. No separator precedes the first pipe,
        // as the header's border already closes that row.
        if (!first && series != previous) {
            ++row;
            WriteCellText(m_pSheet, 2, row, QString(), false);
            SpanCells(m_pSheet, 2, row, 4, 1);
            grid->SetBorder(2, row, 5, row, true, kPlSideBottom, 1, 0);
        }
        first = false;
        previous = series;
        // The row returned is the grid's real last row, so the next entry is placed below it even
        // if the grid has grown by more than one.
        row = WritePipeRow(m_pSheet, row + 1, series, it->pPipe, it->dLength);
        CRowBlock block;
        block.m_pSheet = m_pSheet;
        block.m_pObject = it->pPipe;
        block.AddRowRange(row, row, it->pPipe);
        AddRowBlock(block);
        grid->SetBorder(2, row, 5, row, true, kPlSideBottom, 1, 0);
    }
    grid->SetTextPattern(7);
    WriteCellText(m_pSheet, 5, row + 1,
                  FormatPhysValue(PHYS_VOLUME, m_dTotalVolume, false) + u' ' + UnitName(PHYS_VOLUME), false);
    RepositionSheets(true);
    return true;
}

int CSelProdPagePipeList::WritePipeRow(CSheetDescription* sheet, int row, CTable* series, CDB_Pipe* pipe, double length)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    StartDataRows(grid);
    WriteCellText(sheet, 2, row, SeriesName(series), false);
    // The cell keeps the address of the series table as a plain number, which does not keep the
    // table alive.
    grid->SetCellParam(2, row, quintptr(series));
    WriteCellText(sheet, 3, row, pipe->GetName(), false);
    WriteCellText(sheet, 4, row, FormatPhysValue(PHYS_LENGTH, length, false), false);
    const double volume = PipeVolume(pipe, length);
    m_dTotalVolume += volume;
    WriteCellText(sheet, 5, row, FormatPhysValue(PHYS_VOLUME, volume, false), false);
    return SSGetMaxRows(grid);
}
