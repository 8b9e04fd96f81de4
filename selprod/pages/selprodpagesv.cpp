/*
 * Fills a sheet with shut-off valve rows from two sources, stored selection records and the
 * network's hydronic modules, and adds the same valves to the article list. FillPage opens the
 * sheet and hands the base class callbacks that write one block each. Both block writers start the
 * product lines (column 5) and the technical lines (column 6) on the same row, then report the
 * grid's last row so that the caller can continue from there. AddDpCBCVSvArticles touches no sheet
 * and only feeds the article list.
 */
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

QString SvText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPageSv::CSelProdPageSv(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(kPageNumber, articles, true, parent)
{
}

bool CSelProdPageSv::PrepareList(const ItemList& items) { return PrepareTableList(QStringLiteral("SHUTOFF_TAB"), items); }

void CSelProdPageSv::WriteColumnHeaders(CSheetDescription* sheet) { WriteProductPageHeaders(sheet, true); }

bool CSelProdPageSv::FillPage(bool renumber, bool printMode)
{
    // Returning here leaves m_pSheet as the previous fill set it, whereas a failed open below sets
    // it to null.
    if (!HasContent())
        return false;
    // The product and technical columns follow the balancing-valve fields, as they always have
    // for this page; the shut-off valve fields choose only the lines inside them.
    m_pSheet = OpenProductSheet(kSvColumns, printMode, ProductColumns(epfBVINFOPRODUCT, epfBVTECHINFO), kSvIdsTitle);
    if (!m_pSheet)
        return false;
    WriteColumnHeaders(m_pSheet);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Hidden through the grid layer so that printing and the workbook leave it out too.
    grid->ShowColRange(7, 7, true);

    WriteStoredSections(
        m_pSheet, QStringLiteral("CDS_SSelSv"), renumber, {kSvIdsFromSelection, kSvIdsFromDirect},
        [](CDS_SSel* s) { return dynamic_cast<CDB_KelProduct*>(s->GetProductIDPtr().MP) != nullptr; },
        [this](int start, bool first, CDS_SSel* selection) {
            // The static_cast relies on the predicate above, which accepts a selection only when
            // dynamic_cast finds a CDB_KelProduct. Loosening that predicate would make this cast
            // undefined.
            auto* product = static_cast<CDB_KelProduct*>(selection->GetProductIDPtr().MP);
            const int productLast = WriteSelectionSv(m_pSheet, start, selection, product);
            return CloseSelectionBlock(m_pSheet, selection, product, start, productLast, first);
        });
    // The start row is read only after the stored sections are written: if they end on row 20, the
    // network section starts on row 21.
    if (!m_Items.empty())
        WriteNetworkItems(m_pSheet, SSGetMaxRows(grid) + 1, kSvIdsFromNetwork,
                          [this](int start, CDS_HydroMod* module, void* component) {
                              return WriteModuleSv(m_pSheet, start, module, component);
                          });
    RepositionSheets(true);
    update();
    return true;
}

int CSelProdPageSv::WriteSvProduct(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity)
{
    if (!sheet || !sheet->GetSSheetPointer() || !product)
        return row;
    return WriteProductLines(sheet, row, product,
                             {{epfSVINFOPRODUCTNAME, product->GetName()},
                              {epfSVINFOPRODUCTSIZE, product->GetSize()},
                              {epfSVINFOPRODUCTCONNECTION, product->GetConnect()},
                              {epfSVINFOPRODUCTVERSION, product->GetVersion()},
                              {epfSVINFOPRODUCTPN, SvText(kSvIdsPN) + u' ' + product->GetPN()}},
                             quantity, true);
}

int CSelProdPageSv::WriteSvTechInfo(CSheetDescription* sheet, int row, CDB_KelProduct* product, double flow, double dp,
                                    double density, double viscosity)
{
    if (!sheet || !sheet->GetSSheetPointer() || !product)
        return row;
    // The Dp goes on the row this returns, so the two values stack: with the flow on row 10, the
    // Dp takes row 11.
    int next = WriteFlowLine(sheet, row, epfSVTECHINFOFLOW, flow);
    if (IsField(epfSVTECHINFODP)) {
        // A Dp above 0 is kept as given. Otherwise the characteristic is asked, and without one dp
        // stays at or below 0, so the test further down writes no line.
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
    StartDataRows(grid);
    // Articles are added only after the checks above, so a selection that returns early
    // contributes none.
    AddSelectionArticles(selection);
    CSelectedInfos* infos = selection->GetpSelInfos();
    // The returned row is ignored because the technical lines start beside these, on the same row.
    WriteSvProduct(sheet, row, product, infos->GetQuantity());
    if (!selection->IsDirectSelection()) {
        // Dp 0: a stored selection shows the fully open Dp at its flow.
        const CWaterChar& wc = infos->GetWC();
        WriteSvTechInfo(sheet, row, product, selection->GetQ(), 0, wc.GetDens(), wc.GetKinVisc());
    }
    // The grid's row count covers the longer column: with product lines down to row 14 and the Dp
    // on row 11, this gives 14.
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
    // Zero means no valve on either side, which works only while neither eSVsupply nor eSVreturn
    // is 0.
    if (location == 0)
        return row;
    CDS_HydroMod::CSV* valve = module->GetSv(location);
    // The match is by address, so the caller must pass the pointer to the CSV object itself. With
    // valves on both sides, the return valve is dropped here.
    if (!valve || component != valve)
        return SSGetMaxRows(grid);
    auto* product = dynamic_cast<CDB_KelProduct*>(valve->GetIDPtr().MP);
    if (!product)
        return SSGetMaxRows(grid);
    StartDataRows(grid);
    AddProductArticles(product, 1);
    WriteSvProduct(sheet, row, product, 1);
    const CWaterChar* wc = module->GetpWC();
    // Without water data, density and viscosity are 0. They matter only when the valve's own Dp is
    // not above 0 and has to be calculated.
    WriteSvTechInfo(sheet, row, product, valve->GetQ(), valve->GetDp(), wc ? wc->GetDens() : 0, wc ? wc->GetKinVisc() : 0);
    // Set only when rows were written, so a caller should initialise its pointer to null
    // beforehand.
    if (outProduct)
        *outProduct = product;
    return SSGetMaxRows(grid);
}

void CSelProdPageSv::AddDpCBCVSvArticles(CDS_SSelDpCBCV* selection)
{
    auto* valve = selection ? dynamic_cast<CDB_ShutoffValve*>(selection->GetSVIDPtr().MP) : nullptr;
    if (!GetArticleGroupList() || !valve)
        return;
    // Without selection infos the quantity is 0, and the valve is still added with it.
    const int quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    CArticleGroup group;
    // The accessories are attached to the valve's container first, so the group is complete when
    // it is handed to AddArticleGroup.
    CArticleContainer* container = group.AddArticle(valve, quantity, false);
    AddAccessoryListArticles(selection->GetSVAccessoryList(), container, quantity, false, 1);
    AddArticleGroup(&group);
    // Connection pieces are added separately after the group, one call for each value of the last
    // flag.
    if (valve->HasConnTab()) {
        AddConnectionPieceArticle(valve, quantity, true);
        AddConnectionPieceArticle(valve, quantity, false);
    }
}
