/*
 * Fills one product page with valves from two sources: selections stored in the page table and
 * components of network modules. FillPage runs the whole sequence, writing calculated selections,
 * direct selections, remarks and network valves from top to bottom. Both sources end in
 * WriteProductColumn and WriteTechInfoColumn, so their rows look alike, and the articles are
 * collected as the rows are written. Positions come from the grid's current row count, so the
 * sections cannot be written in another order or in parallel.
 */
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

// The title and remark writers fill columns 2 to columns - 2, so 15 makes them end at column 13,
// where the borders of the blocks end too.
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

bool CSelProdPageBv::PrepareList(const ItemList& items) { return PrepareTableList(QStringLiteral("REGVALV_TAB"), items); }

// Splits the selections by kind and keeps their order. Those whose product is not a CDB_KelProduct
// are dropped, which is what allows WriteSection to use a static cast.
std::vector<CDS_SSel*> CSelProdPageBv::ListedSelections(const std::vector<CDS_SSel*>& selections, bool direct)
{
    std::vector<CDS_SSel*> listed;
    for (CDS_SSel* s : selections)
        if (s->IsDirectSelection() == direct && dynamic_cast<CDB_KelProduct*>(s->GetProductIDPtr().MP))
            listed.push_back(s);
    return listed;
}

int CSelProdPageBv::WriteSection(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSel*>& selections)
{
    return WriteSelectionSection(sheet, row, titleId, selections, [this, sheet](int start, bool first, CDS_SSel* s) {
        auto* selection = static_cast<CDS_SSelBv*>(s);
        auto* product = static_cast<CDB_KelProduct*>(selection->GetProductIDPtr().MP);
        // The valve rows are an argument and so are written before CloseSelectionBlock starts,
        // which needs their last row to find the end of the block.
        return CloseSelectionBlock(sheet, selection, product, start, WriteSSelValveRows(sheet, start, selection, product),
                                   first);
    });
}

// Returns false when there is nothing to show or no sheet can be opened; otherwise the page is
// built anew from the header down.
bool CSelProdPageBv::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kBvColumns, printMode, ProductColumns(epfBVINFOPRODUCT, epfBVTECHINFO), kBvIdsTitle);
    if (!m_pSheet)
        return false;
    WriteProductPageHeaders(m_pSheet);
    // Column 7 has no header in this layout, as WriteProductPageHeaders is called without the
    // radiator column.
    SSShowCol(m_pSheet->GetSSheetPointer(), 7, false);

    const std::vector<CDS_SSel*> selections = CollectNumberedSelections(QStringLiteral("CDS_SSelBv"), renumber);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    int row = SSGetMaxRows(grid) + 1;
    int last = WriteSection(m_pSheet, row, kBvIdsFromSelection, ListedSelections(selections, false));
    // A result below row means that the section was empty, and the next one takes its place.
    // Otherwise one row stays blank: a section ending at row 12 puts the next at row 14.
    if (last >= row)
        row = last + 2;
    last = WriteSection(m_pSheet, row, kBvIdsFromDirect, ListedSelections(selections, true));
    if (last >= row)
        row = last + 1;
    if (m_pPageTable) {
        // Sets the grid to end right above the remarks. They come after both sections because
        // writing them clears the numbers that the selection rows print.
        SSSetMaxRows(grid, row - 1);
        bool written = false;
        WriteRemarks(m_pSheet, row, written);
        row = SSGetMaxRows(grid) + 1;
    }
    if (!m_Items.empty())
        WriteNetworkItems(m_pSheet, row + 1, kBvIdsFromNetwork, [this](int start, CDS_HydroMod* module, void* component) {
            return WriteNetworkValveRows(m_pSheet, start, module, component, nullptr);
        });
    RepositionSheets(true);
    return true;
}

// Writes the product and technical columns of one stored selection. A direct selection gets no
// technical column.
int CSelProdPageBv::WriteSSelValveRows(CSheetDescription* sheet, int row, CDS_SSelBv* selection, CDB_KelProduct* product)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !product)
        return grid ? SSGetMaxRows(grid) : row;
    StartDataRows(grid);
    AddSelectionArticles(selection);
    const int quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    WriteProductColumn(sheet, row, product, quantity, true);
    if (!selection->IsDirectSelection()) {
        const CWaterChar& wc = selection->GetpSelInfos()->GetWC();
        // Passes 0 as pressure drop, which makes WriteTechInfoColumn work it out from flow,
        // setting and water data.
        WriteTechInfoColumn(sheet, row, product, selection->GetQ(), 0, selection->GetSetting(), wc.GetDens(),
                            wc.GetKinVisc());
    }
    return SSGetMaxRows(grid);
}

// Finds out which valve of the module the component is and writes its rows. The product is handed
// back through outProduct, if given, only when rows were written.
int CSelProdPageBv::WriteNetworkValveRows(CSheetDescription* sheet, int row, CDS_HydroMod* module, void* component,
                                          CDB_KelProduct** outProduct)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !module || !component)
        return row;
    CDB_KelProduct* product = nullptr;
    double flow = 0, dp = 0, setting = 0;
    // The pointer is only compared at this stage. Its members are read after it has matched one of
    // the module's valves, and a component that matches none returns row unchanged.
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
    StartDataRows(grid);
    AddProductArticles(product, 1);
    WriteProductColumn(sheet, row, product, 1, true);
    const CWaterChar* wc = module->GetpWC();
    // Without water data the density and viscosity are passed as 0.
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
    const int next = WriteProductLines(sheet, row, product,
                                       {{epfBVINFOPRODUCTNAME, product->GetName()},
                                        {epfBVINFOPRODUCTSIZE, product->GetSize()},
                                        {epfBVINFOPRODUCTCONNECTION, product->GetConnect()},
                                        {epfBVINFOPRODUCTVERSION, product->GetVersion()},
                                        {epfBVINFOPRODUCTPN, BvText(kBvIdsPN) + u' ' + product->GetPN()}},
                                       quantity, withPrice);
    // Counts at least one row, even when all product fields are switched off, so the next entry
    // cannot land on the same row.
    return std::max(next, row + 1);
}

// Stacks flow, pressure drop and setting in column 6. Fields that are off leave no gap, and at
// least one row is counted as used.
int CSelProdPageBv::WriteTechInfoColumn(CSheetDescription* sheet, int row, CDB_KelProduct* valve, double flow, double dp,
                                        double setting, double density, double viscosity)
{
    if (!sheet || !valve)
        return row;
    int next = WriteFlowLine(sheet, row, epfBVTECHINFOFLOW, flow);
    if (IsField(epfBVTECHINFODP)) {
        auto* orifice = dynamic_cast<CDB_FixedOrifice*>(valve);
        const CDB_FixOCharacteristic* fixo = orifice ? orifice->GetFixOCharacteristic() : nullptr;
        // A valve with a signal Kv gets an extra line for the signal pressure; -1 stands for no
        // such value. The drop over the valve is then recalculated from its Kv and replaces the
        // one passed in.
        if (valve->IsKvSignal() && fixo && fixo->GetKvSignal() != -1) {
            next = WriteCellText(sheet, 6, next,
                                 BvText(kBvIdsDpSignal) + u' ' + PhysText(PHYS_DIFFPRESS, CalcDpFromQKv(flow, fixo->GetKvSignal(), density), true),
                                 false);
            dp = CalcDpFromQKv(flow, fixo->GetKv(), density);
        }
        double computed = 0;
        // A known drop is printed as it is. Only when it is 0 or less is it calculated from the
        // valve's characteristic, and if that fails the line is left out.
        if (dp > 0)
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, dp, true), false);
        else if (CDB_ValveCharacteristic* vc = valve->GetValveCharacteristic();
                 vc && vc->GetDp(flow, &computed, setting, density, viscosity, 0))
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, computed, true), false);
    }
    // Valves of type RVTYPE_FO get no setting line. For others a dash stands for a setting of 0 or
    // a missing characteristic.
    if (IsField(epfBVTECHINFOSETTING) && valve->GetTypeIDPtr().ID != QLatin1String("RVTYPE_FO")) {
        CDB_Characteristic* characteristic = valve->GetValveCharacteristic();
        next = WriteCellText(sheet, 6, next,
                             setting > 0 && characteristic ? characteristic->FormatSetting(setting, true) : QStringLiteral("-"),
                             false);
    }
    return std::max(next, row + 1);
}
