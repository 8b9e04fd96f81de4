#include "selprod/pages/selprodpagesv.h"

#include "catalogue/characteristic.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selprod/articles/articlegroup.h"

#include <algorithm>

namespace {

constexpr int kSvColumns = 15;
constexpr int kSvIdsTitle = 24685;
constexpr int kSvIdsFromDirect = 24686;
constexpr int kSvIdsFromSelection = 24687;
constexpr int kSvIdsFromNetwork = 24688;
constexpr int kSvIdsPN = 21498;
// The data text pattern, and its bold property (TP_BOLD) cleared.
constexpr int kSvPatternData = 3;

QString SvText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPageSv::CSelProdPageSv(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(kPageNumber, articles, true, parent)
{
}

bool CSelProdPageSv::PrepareList(const ItemList& items)
{
    CTable* table = FindProjectTable(m_pProject, QStringLiteral("SHUTOFF_TAB"));
    if (!table)
        return false;
    m_pPageTable = table->GetItemCount() > 0 ? table : nullptr;
    if (!m_pPageTable && items.empty())
        return false;
    m_Items = items;
    SortItems();
    return true;
}

void CSelProdPageSv::SetColumns(CSheetDescription* sheet, bool printMode)
{
    // The product and technical columns follow the balancing-valve fields, as they always have
    // for this page; the shut-off valve fields choose only the lines inside them.
    SetPageColumns(sheet, printMode,
                   {{kMarginColumn, 2},
                    {epfFIRSTREF, 10},
                    {epfSECONDREF, 10},
                    {epfWATERINFO, 10},
                    {epfBVINFOPRODUCT, 12},
                    {epfBVTECHINFO, 12},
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

void CSelProdPageSv::WriteColumnHeaders(CSheetDescription* sheet) { WriteProductPageHeaders(sheet, true); }

bool CSelProdPageSv::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = CreateSSheet(1);
    if (!m_pSheet)
        return false;
    if (!PrepareSheet(m_pSheet, kSvColumns, printMode, true)) {
        Sheets().RemoveSheetDescription(1);
        m_pSheet = nullptr;
        return false;
    }
    SetColumns(m_pSheet, printMode);
    WriteTitleRow(m_pSheet, kSvIdsTitle, true);
    WriteColumnHeaders(m_pSheet);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Hidden through the grid layer so that printing and the workbook leave it out too.
    grid->ShowColRange(7, 7, true);

    int last = SSGetMaxRows(grid);
    if (m_pPageTable) {
        const std::vector<CDS_SSel*> selections = CollectNumberedSelections(QStringLiteral("CDS_SSelSv"), renumber);
        const int individual = WriteSection(m_pSheet, last, false, selections, false);
        last = WriteSection(m_pSheet, individual, true, selections, individual != last);
        SSSetMaxRows(grid, last + 1);
        bool written = false;
        WriteRemarks(m_pSheet, last + 1, written);
    }
    if (!m_Items.empty())
        WriteNetworkSection(m_pSheet, SSGetMaxRows(grid) + 1);
    RepositionSheets(true);
    update();
    return true;
}

int CSelProdPageSv::WriteSection(CSheetDescription* sheet, int last, bool direct, const std::vector<CDS_SSel*>& selections,
                                 bool afterSection)
{
    std::vector<CDS_SSel*> listed;
    std::vector<int> rows;
    for (CDS_SSel* s : selections)
        if (s->IsDirectSelection() == direct && dynamic_cast<CDB_KelProduct*>(s->GetProductIDPtr().MP)) {
            listed.push_back(s);
            rows.push_back(s->GetpSelInfos()->GetRowIndex());
        }
    if (listed.empty())
        return last;
    const int title = last + (afterSection ? 2 : 1);
    WriteTitleRow(sheet, direct ? kSvIdsFromDirect : kSvIdsFromSelection, false, title);
    last = title;
    bool first = true;
    for (size_t index : RowOrder(rows)) {
        CDS_SSel* selection = listed[index];
        auto* product = static_cast<CDB_KelProduct*>(selection->GetProductIDPtr().MP);
        const int start = last + 1;
        const int productLast = WriteSelectionSv(sheet, start, selection, product);
        last = CloseSelectionBlock(sheet, selection, product, start, productLast, first);
        first = false;
    }
    return last;
}

int CSelProdPageSv::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    WriteTitleRow(sheet, kSvIdsFromNetwork, false, row);
    int last = row;
    bool first = true;
    for (const Item& item : m_Items) {
        CDS_HydroMod* module = ItemModule(item);
        if (!module)
            continue;
        const int start = last + 1;
        const void* component = item.first == epHydroMod ? nullptr : item.second;
        const int valveLast = WriteModuleSv(sheet, start, module, component);
        const int infoLast = WriteModuleInfo(sheet, start, module, component);
        const int end = std::max(valveLast, infoLast);
        CRowBlock block;
        block.m_pSheet = sheet;
        block.AddRowRange(start, end, ItemProduct(item));
        CloseRowBlock(sheet, block, first ? row : start, end);
        first = false;
        last = end;
    }
    return last;
}

int CSelProdPageSv::WriteSvProduct(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity)
{
    if (!sheet || !sheet->GetSSheetPointer() || !product)
        return row;
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    const std::pair<int, QString> lines[] = {
        {epfSVINFOPRODUCTNAME, product->GetName()},
        {epfSVINFOPRODUCTSIZE, product->GetSize()},
        {epfSVINFOPRODUCTCONNECTION, product->GetConnect()},
        {epfSVINFOPRODUCTVERSION, product->GetVersion()},
        {epfSVINFOPRODUCTPN, SvText(kSvIdsPN) + u' ' + product->GetPN()}};
    int next = row;
    for (const auto& [field, text] : lines)
        if (IsField(field))
            next = WriteCellText(sheet, 5, next, text, false);
    WriteQuantityAndPrice(sheet, row, product, quantity, true);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    WriteArticleNumber(sheet, 8, row, product, product->GetArtNum(true));
    return next;
}

int CSelProdPageSv::WriteSvTechInfo(CSheetDescription* sheet, int row, CDB_KelProduct* product, double flow, double dp,
                                    double density, double viscosity)
{
    if (!sheet || !sheet->GetSSheetPointer() || !product)
        return row;
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    if (IsField(epfSVTECHINFOFLOW) && flow > 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, flow, true), false);
    if (IsField(epfSVTECHINFODP)) {
        if (dp <= 0)
            if (const CDB_ValveCharacteristic* characteristic = product->GetValveCharacteristic())
                dp = characteristic->GetDpFullyOpen(flow, density, viscosity, 0);
        // -1 is the characteristic's answer for a Dp it cannot give.
        if (dp > 0)
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, dp, true), false);
    }
    return next;
}

int CSelProdPageSv::WriteSelectionSv(CSheetDescription* sheet, int row, CDS_SSel* selection, CDB_KelProduct* product)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !product || !selection->GetpSelInfos())
        return row;
    grid->SetTextPattern(kSvPatternData);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    AddSelectionArticles(selection);
    CSelectedInfos* infos = selection->GetpSelInfos();
    WriteSvProduct(sheet, row, product, infos->GetQuantity());
    if (!selection->IsDirectSelection()) {
        // Dp 0: a stored selection shows the fully open Dp at its flow.
        const CWaterChar& wc = infos->GetWC();
        WriteSvTechInfo(sheet, row, product, selection->GetQ(), 0, wc.GetDens(), wc.GetKinVisc());
    }
    return SSGetMaxRows(grid);
}

int CSelProdPageSv::WriteModuleSv(CSheetDescription* sheet, int row, CDS_HydroMod* module, const void* component,
                                  CDB_KelProduct** outProduct)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !module)
        return row;
    // The supply valve stands for the module; the return valve only when there is none there.
    const int location = module->HasSvAt(eSVsupply, true) ? eSVsupply : module->HasSvAt(eSVreturn, true) ? eSVreturn : 0;
    if (location == 0)
        return row;
    CDS_HydroMod::CSV* valve = module->GetSv(location);
    if (!valve || component != valve)
        return SSGetMaxRows(grid);
    auto* product = dynamic_cast<CDB_KelProduct*>(valve->GetIDPtr().MP);
    if (!product)
        return SSGetMaxRows(grid);
    grid->SetTextPattern(kSvPatternData);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    AddProductArticles(product, 1);
    WriteSvProduct(sheet, row, product, 1);
    const CWaterChar* wc = module->GetpWC();
    WriteSvTechInfo(sheet, row, product, valve->GetQ(), valve->GetDp(), wc ? wc->GetDens() : 0, wc ? wc->GetKinVisc() : 0);
    if (outProduct)
        *outProduct = product;
    return SSGetMaxRows(grid);
}

void CSelProdPageSv::AddDpCBCVSvArticles(CDS_SSelDpCBCV* selection)
{
    auto* valve = selection ? dynamic_cast<CDB_ShutoffValve*>(selection->GetSVIDPtr().MP) : nullptr;
    if (!GetArticleGroupList() || !valve)
        return;
    const int quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(valve, quantity, false);
    AddAccessoryListArticles(selection->GetSVAccessoryList(), container, quantity, false, 1);
    AddArticleGroup(&group);
    if (valve->HasConnTab()) {
        AddConnectionPieceArticle(valve, quantity, true);
        AddConnectionPieceArticle(valve, quantity, false);
    }
}
