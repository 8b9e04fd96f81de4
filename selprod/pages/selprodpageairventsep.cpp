#include "selprod/pages/selprodpageairventsep.h"

#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "catalogue/separator.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

#include <algorithm>

namespace {

constexpr int kAvsColumns = 15;
constexpr int kAvsIdsTitle = 23943;
constexpr int kAvsIdsSeparatorsFromSelection = 23944;
constexpr int kAvsIdsSeparatorsFromDirect = 23946;
constexpr int kAvsIdsAirVentsFromDirect = 23945;
constexpr int kAvsIdsFromNetwork = 23948;
constexpr int kAvsIdsDpp = 23960;
constexpr int kAvsIdsPN = 21498;

QString AvsText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPageAirVentSep::CSelProdPageAirVentSep(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(0, articles, true, parent)
{
}

bool CSelProdPageAirVentSep::PrepareList(const ItemList& items)
{
    CTable* table = FindProjectTable(m_pProject, QStringLiteral("AIRVENTSEP_TAB"));
    if (!table)
        return false;
    m_pPageTable = table->GetItemCount() > 0 ? table : nullptr;
    if (!m_pPageTable && items.empty())
        return false;
    m_Items = items;
    SortItems();
    return true;
}

void CSelProdPageAirVentSep::WriteColumnHeaders(CSheetDescription* sheet) { WriteProductPageHeaders(sheet, false); }

std::vector<CDS_SSelAirVentSeparator*> CSelProdPageAirVentSep::NumberSelections(bool renumber)
{
    std::vector<CDS_SSelAirVentSeparator*> selections;
    if (!m_pPageTable)
        return selections;
    std::vector<CSelectedInfos*> infos;
    for (IDPTR ref = m_pPageTable->GetFirst(QStringLiteral("CDS_SSelAirVentSeparator")); ref.MP; ref = m_pPageTable->GetNext())
        if (auto* s = dynamic_cast<CDS_SSelAirVentSeparator*>(ref.MP); s && s->GetpSelInfos()) {
            selections.push_back(s);
            infos.push_back(s->GetpSelInfos());
        }
    NumberSelectionRows(infos, renumber);
    NumberSelectionRemarks(infos);
    return selections;
}

void CSelProdPageAirVentSep::SetColumns(CSheetDescription* sheet, bool printMode)
{
    SetPageColumns(sheet, printMode,
                   {{kMarginColumn, 2},
                    {epfFIRSTREF, 10},
                    {epfSECONDREF, 10},
                    {epfWATERINFO, 10},
                    {epfSEPARATORAIRVENTINFOPRODUCT, 12},
                    {epfSEPARATORAIRVENTTECHINFO, 12},
                    {kHiddenColumn, 0},
                    {epfARTICLE, 10},
                    {epfPIPEINFO, 15},
                    {epfQUANTITY, 5},
                    {epfSALEUNITPRICE, 7},
                    {epfSALETOTALPRICE, 7},
                    {epfREMARK, 2},
                    {kMarginColumn, 2},
                    {kHiddenColumn, 0}});
}

bool CSelProdPageAirVentSep::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = CreateSSheet(1);
    if (!m_pSheet)
        return false;
    if (!PrepareSheet(m_pSheet, kAvsColumns, printMode, true)) {
        Sheets().RemoveSheetDescription(1);
        m_pSheet = nullptr;
        return false;
    }
    SetColumns(m_pSheet, printMode);
    WriteTitleRow(m_pSheet, kAvsIdsTitle, true);
    WriteColumnHeaders(m_pSheet);

    std::vector<CDS_SSelAirVentSeparator*> sections[3];
    for (CDS_SSelAirVentSeparator* s : NumberSelections(renumber)) {
        CData* product = s->GetProductIDPtr().MP;
        if (dynamic_cast<CDB_Separator*>(product))
            sections[s->IsDirectSelection() ? 1 : 0].push_back(s);
        else if (dynamic_cast<CDB_AirVent*>(product) && s->IsDirectSelection())
            sections[2].push_back(s);
    }
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    int row = SSGetMaxRows(grid) + 1;
    const int titles[3] = {kAvsIdsSeparatorsFromSelection, kAvsIdsSeparatorsFromDirect, kAvsIdsAirVentsFromDirect};
    bool anyWritten = false;
    for (int i = 0; i < 3; ++i) {
        // One empty row between two written sections.
        const int start = anyWritten ? row + 1 : row;
        const int last = WriteSection(m_pSheet, start, titles[i], sections[i]);
        if (last >= start) {
            anyWritten = true;
            row = last + 1;
        }
    }
    if (m_pPageTable) {
        SSSetMaxRows(grid, row - 1);
        bool written = false;
        WriteRemarks(m_pSheet, row, written);
        row = SSGetMaxRows(grid) + 1;
    }
    if (!m_Items.empty())
        WriteNetworkSection(m_pSheet, row + 1);
    RepositionSheets(true);
    return true;
}

int CSelProdPageAirVentSep::WriteSection(CSheetDescription* sheet, int row, int titleId,
                                         const std::vector<CDS_SSelAirVentSeparator*>& selections)
{
    if (selections.empty())
        return row - 1;
    std::vector<int> rows;
    for (CDS_SSelAirVentSeparator* s : selections)
        rows.push_back(s->GetpSelInfos()->GetRowIndex());
    WriteTitleRow(sheet, titleId, false, row);
    int last = row;
    bool first = true;
    for (size_t index : RowOrder(rows)) {
        CDS_SSelAirVentSeparator* selection = selections[index];
        CData* product = selection->GetProductIDPtr().MP;
        const int start = last + 1;
        const int productLast = dynamic_cast<CDB_AirVent*>(product)
                                    ? WriteSSelAirVentRows(sheet, start, selection, static_cast<CDB_AirVent*>(product))
                                    : WriteSSelSeparatorRows(sheet, start, selection, static_cast<CDB_Separator*>(product));
        last = CloseSelectionBlock(sheet, selection, product, start, productLast, first);
        first = false;
    }
    return last;
}

int CSelProdPageAirVentSep::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    WriteTitleRow(sheet, kAvsIdsFromNetwork, false, row);
    int last = row;
    bool first = true;
    for (const Item& item : m_Items) {
        CDS_HydroMod* module = ItemModule(item);
        if (!module)
            continue;
        const int start = last + 1;
        CRowBlock block;
        block.m_pSheet = sheet;
        const void* component = item.first == epHydroMod ? nullptr : item.second;
        const int end = std::max(WriteNetworkSeparatorRows(sheet, start, module),
                                 WriteModuleInfo(sheet, start, module, component));
        block.AddRowRange(start, end, nullptr);
        CloseRowBlock(sheet, block, first ? start - 1 : start, end);
        first = false;
        last = end;
    }
    return last;
}

int CSelProdPageAirVentSep::WriteNetworkSeparatorRows(CSheetDescription* sheet, int row, CDS_HydroMod*)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    return grid ? SSGetMaxRows(grid) : row;
}

int CSelProdPageAirVentSep::WriteSSelAirVentRows(CSheetDescription* sheet, int row, CDS_SSelAirVentSeparator* selection,
                                                 CDB_AirVent* airVent)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !airVent)
        return grid ? SSGetMaxRows(grid) : row;
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    AddSelectionArticles(selection);
    WriteAirVentProductColumn(sheet, row, airVent, selection->GetpSelInfos()->GetQuantity());
    return SSGetMaxRows(grid);
}

int CSelProdPageAirVentSep::WriteSSelSeparatorRows(CSheetDescription* sheet, int row, CDS_SSelAirVentSeparator* selection,
                                                   CDB_Separator* separator)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !separator)
        return grid ? SSGetMaxRows(grid) : row;
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    AddSelectionArticles(selection);
    WriteSeparatorProductColumn(sheet, row, separator, selection->GetpSelInfos()->GetQuantity());
    if (!selection->IsDirectSelection())
        WriteSeparatorTechInfo(sheet, row, separator, selection->GetQ(), selection->GetDp());
    return SSGetMaxRows(grid);
}

int CSelProdPageAirVentSep::WriteProductLines(CSheetDescription* sheet, int row, CDB_KelProduct* product,
                                              const QString& dppLine, int quantity)
{
    if (!sheet || !product)
        return row;
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    const std::pair<int, QString> lines[] = {
        {epfSEPARATORAIRVENTINFOPRODUCTNAME, product->GetName()},
        {dppLine.isEmpty() ? -1 : int(epfSEPARATORAIRVENTINFOPRODUCTDPP), dppLine},
        {epfSEPARATORAIRVENTINFOPRODUCTCONNECTION, product->GetConnect()},
        {epfSEPARATORAIRVENTINFOPRODUCTVERSION, product->GetVersion()},
        {epfSEPARATORAIRVENTINFOPRODUCTPN, AvsText(kAvsIdsPN) + u' ' + product->GetPN()}};
    int next = row;
    for (const auto& [field, text] : lines)
        if (field >= 0 && IsField(field))
            next = WriteCellText(sheet, 5, next, text, false);
    WriteQuantityAndPrice(sheet, row, product, quantity, true);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    WriteArticleNumber(sheet, 8, row, product, product->GetArtNum(true));
    return std::max(next, row + 1);
}

int CSelProdPageAirVentSep::WriteAirVentProductColumn(CSheetDescription* sheet, int row, CDB_AirVent* airVent, int quantity)
{
    if (!airVent)
        return row;
    return WriteProductLines(sheet, row, airVent,
                             AvsText(kAvsIdsDpp) + QStringLiteral(" = ") + PhysText(PHYS_DIFFPRESS, airVent->Dpp, true),
                             quantity);
}

int CSelProdPageAirVentSep::WriteSeparatorProductColumn(CSheetDescription* sheet, int row, CDB_Separator* separator,
                                                        int quantity)
{
    return WriteProductLines(sheet, row, separator, QString(), quantity);
}

int CSelProdPageAirVentSep::WriteSeparatorTechInfo(CSheetDescription* sheet, int row, CDB_Separator* separator,
                                                   double flow, double dp)
{
    if (!sheet || !separator)
        return row;
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    if (IsField(epfSEPARATORAIRVENTTECHINFOFLOW) && flow > 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, flow, true), false);
    if (IsField(epfSEPARATORAIRVENTTECHINFODP) && dp > 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, dp, true), false);
    return std::max(next, row + 1);
}
