#include "selprod/pages/selprodpagebv.h"

#include "catalogue/characteristic.h"
#include "catalogue/flowchar.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/waterchar.h"

#include <algorithm>

namespace {

constexpr int kBvColumns = 15;
constexpr int kBvIdsTitle = 21628;
constexpr int kBvIdsFromSelection = 22852;
constexpr int kBvIdsFromDirect = 22853;
constexpr int kBvIdsFromNetwork = 22854;
constexpr int kBvIdsDpSignal = 22686;
constexpr int kBvIdsPN = 21498;

QString BvText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPageBv::CSelProdPageBv(CArticleGroupList* articles, QWidget* parent) : CSelProdPageBase(2, articles, true, parent)
{
}

bool CSelProdPageBv::PrepareList(const ItemList& items)
{
    CTable* table = FindProjectTable(m_pProject, QStringLiteral("REGVALV_TAB"));
    if (!table)
        return false;
    m_pPageTable = table->GetItemCount() > 0 ? table : nullptr;
    if (!m_pPageTable && items.empty())
        return false;
    m_Items = items;
    SortItems();
    return true;
}

void CSelProdPageBv::SetColumns(CSheetDescription* sheet, bool printMode)
{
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

std::vector<CDS_SSelBv*> CSelProdPageBv::NumberSelections(bool renumber)
{
    std::vector<CDS_SSelBv*> selections;
    for (CDS_SSel* s : CollectNumberedSelections(QStringLiteral("CDS_SSelBv"), renumber))
        selections.push_back(static_cast<CDS_SSelBv*>(s));
    return selections;
}

int CSelProdPageBv::WriteSection(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSelBv*>& selections)
{
    std::vector<CDS_SSelBv*> listed;
    for (CDS_SSelBv* s : selections)
        if (dynamic_cast<CDB_KelProduct*>(s->GetProductIDPtr().MP))
            listed.push_back(s);
    if (listed.empty())
        return row - 1;
    std::vector<int> rows;
    for (CDS_SSelBv* s : listed)
        rows.push_back(s->GetpSelInfos()->GetRowIndex());
    std::vector<CDS_SSelBv*> ordered;
    for (size_t index : RowOrder(rows))
        ordered.push_back(listed[index]);
    listed.swap(ordered);
    WriteTitleRow(sheet, titleId, false, row);
    int last = row;
    bool first = true;
    for (CDS_SSelBv* selection : listed) {
        auto* product = static_cast<CDB_KelProduct*>(selection->GetProductIDPtr().MP);
        const int start = last + 1;
        const int valveLast = WriteSSelValveRows(sheet, start, selection, product);
        last = CloseSelectionBlock(sheet, selection, product, start, valveLast, first);
        first = false;
    }
    return last;
}

int CSelProdPageBv::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    WriteTitleRow(sheet, kBvIdsFromNetwork, false, row);
    int last = row;
    bool first = true;
    for (const Item& item : m_Items) {
        CDS_HydroMod* module = ItemModule(item);
        if (!module)
            continue;
        const int start = last + 1;
        CRowBlock block;
        block.m_pSheet = sheet;
        void* component = item.first == epHydroMod ? nullptr : item.second;
        const int valveLast = WriteNetworkValveRows(sheet, start, module, component, nullptr);
        const int infoLast = WriteModuleInfo(sheet, start, module, component);
        const int end = std::max(valveLast, infoLast);
        block.AddRowRange(start, end, ItemProduct(item));
        CloseRowBlock(sheet, block, first ? start - 1 : start, end);
        first = false;
        last = end;
    }
    return last;
}

bool CSelProdPageBv::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = CreateSSheet(1);
    if (!m_pSheet)
        return false;
    if (!PrepareSheet(m_pSheet, kBvColumns, printMode, true)) {
        Sheets().RemoveSheetDescription(1);
        m_pSheet = nullptr;
        return false;
    }
    SetColumns(m_pSheet, printMode);
    WriteTitleRow(m_pSheet, kBvIdsTitle, true);
    WriteProductPageHeaders(m_pSheet);
    SSShowCol(m_pSheet->GetSSheetPointer(), 7, false);

    const std::vector<CDS_SSelBv*> selections = NumberSelections(renumber);
    std::vector<CDS_SSelBv*> fromSelection, fromDirect;
    for (CDS_SSelBv* s : selections)
        (s->IsDirectSelection() ? fromDirect : fromSelection).push_back(s);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    int row = SSGetMaxRows(grid) + 1;
    int last = WriteSection(m_pSheet, row, kBvIdsFromSelection, fromSelection);
    if (last >= row)
        row = last + 2;
    last = WriteSection(m_pSheet, row, kBvIdsFromDirect, fromDirect);
    if (last >= row)
        row = last + 1;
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

int CSelProdPageBv::WriteSSelValveRows(CSheetDescription* sheet, int row, CDS_SSelBv* selection, CDB_KelProduct* product)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !product)
        return grid ? SSGetMaxRows(grid) : row;
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    AddSelectionArticles(selection);
    const int quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    WriteProductColumn(sheet, row, product, quantity, true);
    if (!selection->IsDirectSelection()) {
        const CWaterChar& wc = selection->GetpSelInfos()->GetWC();
        WriteTechInfoColumn(sheet, row, product, selection->GetQ(), 0, selection->GetSetting(), wc.GetDens(),
                            wc.GetKinVisc());
    }
    return SSGetMaxRows(grid);
}

int CSelProdPageBv::WriteNetworkValveRows(CSheetDescription* sheet, int row, CDS_HydroMod* module, void* component,
                                          CDB_KelProduct** outProduct)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !module || !component)
        return row;
    CDB_KelProduct* product = nullptr;
    double flow = 0, dp = 0, setting = 0;
    auto* bv = static_cast<CDS_HydroMod::CBV*>(component);
    if (bv == module->GetpBv() || bv == module->GetpBypBv() || bv == module->GetpSecBv()) {
        product = dynamic_cast<CDB_KelProduct*>(bv->GetIDPtr().MP);
        flow = bv->GetQ();
        dp = bv->GetDp();
        setting = bv->GetSetting();
    } else if (auto* cv = static_cast<CDS_HydroMod::CCv*>(component); cv == module->GetpCV()) {
        product = dynamic_cast<CDB_KelProduct*>(cv->GetIDPtr().MP);
        flow = cv->GetQ();
        dp = cv->GetDp();
        setting = cv->GetSetting();
    } else {
        return row;
    }
    if (!product)
        return SSGetMaxRows(grid);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    AddProductArticles(product, 1);
    WriteProductColumn(sheet, row, product, 1, true);
    const CWaterChar* wc = module->GetpWC();
    WriteTechInfoColumn(sheet, row, product, flow, dp, setting, wc ? wc->GetDens() : 0, wc ? wc->GetKinVisc() : 0);
    if (outProduct)
        *outProduct = product;
    return SSGetMaxRows(grid);
}

int CSelProdPageBv::WriteProductColumn(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity,
                                       bool withPrice)
{
    if (!sheet || !product)
        return row;
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    const QString lines[] = {
        IsField(epfBVINFOPRODUCTNAME) ? product->GetName() : QString(),
        IsField(epfBVINFOPRODUCTSIZE) ? product->GetSize() : QString(),
        IsField(epfBVINFOPRODUCTCONNECTION) ? product->GetConnect() : QString(),
        IsField(epfBVINFOPRODUCTVERSION) ? product->GetVersion() : QString(),
        IsField(epfBVINFOPRODUCTPN) ? BvText(kBvIdsPN) + u' ' + product->GetPN() : QString()};
    const bool flags[] = {IsField(epfBVINFOPRODUCTNAME), IsField(epfBVINFOPRODUCTSIZE),
                          IsField(epfBVINFOPRODUCTCONNECTION), IsField(epfBVINFOPRODUCTVERSION),
                          IsField(epfBVINFOPRODUCTPN)};
    int next = row;
    for (int i = 0; i < 5; ++i)
        if (flags[i])
            next = WriteCellText(sheet, 5, next, lines[i], false);
    WriteQuantityAndPrice(sheet, row, product, quantity, withPrice);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    WriteArticleNumber(sheet, 8, row, product, product->GetArtNum(true));
    return std::max(next, row + 1);
}

int CSelProdPageBv::WriteTechInfoColumn(CSheetDescription* sheet, int row, CDB_KelProduct* valve, double flow, double dp,
                                        double setting, double density, double viscosity)
{
    if (!sheet || !valve)
        return row;
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    if (IsField(epfBVTECHINFOFLOW) && flow > 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, flow, true), false);
    if (IsField(epfBVTECHINFODP)) {
        auto* orifice = dynamic_cast<CDB_FixedOrifice*>(valve);
        const CDB_FixOCharacteristic* fixo = orifice ? orifice->GetFixOCharacteristic() : nullptr;
        if (valve->IsKvSignal() && fixo && fixo->GetKvSignal() != -1) {
            next = WriteCellText(sheet, 6, next,
                                 BvText(kBvIdsDpSignal) + u' ' + PhysText(PHYS_DIFFPRESS, CalcDpFromQKv(flow, fixo->GetKvSignal(), density), true),
                                 false);
            dp = CalcDpFromQKv(flow, fixo->GetKv(), density);
        }
        double computed = 0;
        if (dp > 0)
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, dp, true), false);
        else if (CDB_ValveCharacteristic* vc = valve->GetValveCharacteristic();
                 vc && vc->GetDp(flow, &computed, setting, density, viscosity, 0))
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, computed, true), false);
    }
    if (IsField(epfBVTECHINFOSETTING) && valve->GetTypeIDPtr().ID != QLatin1String("RVTYPE_FO")) {
        CDB_Characteristic* characteristic = valve->GetValveCharacteristic();
        next = WriteCellText(sheet, 6, next,
                             setting > 0 && characteristic ? characteristic->FormatSetting(setting, true) : QStringLiteral("-"),
                             false);
    }
    return std::max(next, row + 1);
}
