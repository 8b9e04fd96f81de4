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
    return PrepareTableList(QStringLiteral("AIRVENTSEP_TAB"), items);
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

bool CSelProdPageAirVentSep::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kAvsColumns, printMode,
                                ProductColumns(epfSEPARATORAIRVENTINFOPRODUCT, epfSEPARATORAIRVENTTECHINFO), kAvsIdsTitle);
    if (!m_pSheet)
        return false;
    WriteColumnHeaders(m_pSheet);

    std::vector<CDS_SSel*> sections[3];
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
        WriteNetworkItems(
            m_pSheet, row + 1, kAvsIdsFromNetwork,
            [this](int start, CDS_HydroMod* module, void*) { return WriteNetworkSeparatorRows(m_pSheet, start, module); },
            false);
    RepositionSheets(true);
    return true;
}

int CSelProdPageAirVentSep::WriteSection(CSheetDescription* sheet, int row, int titleId,
                                         const std::vector<CDS_SSel*>& selections)
{
    return WriteSelectionSection(sheet, row, titleId, selections, [this, sheet](int start, bool first, CDS_SSel* s) {
        auto* selection = static_cast<CDS_SSelAirVentSeparator*>(s);
        CData* product = selection->GetProductIDPtr().MP;
        const int productLast = dynamic_cast<CDB_AirVent*>(product)
                                    ? WriteSSelAirVentRows(sheet, start, selection, static_cast<CDB_AirVent*>(product))
                                    : WriteSSelSeparatorRows(sheet, start, selection, static_cast<CDB_Separator*>(product));
        return CloseSelectionBlock(sheet, selection, product, start, productLast, first);
    });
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
    StartDataRows(grid);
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
    StartDataRows(grid);
    AddSelectionArticles(selection);
    WriteSeparatorProductColumn(sheet, row, separator, selection->GetpSelInfos()->GetQuantity());
    if (!selection->IsDirectSelection())
        WriteSeparatorTechInfo(sheet, row, separator, selection->GetQ(), selection->GetDp());
    return SSGetMaxRows(grid);
}

int CSelProdPageAirVentSep::WriteProductColumn(CSheetDescription* sheet, int row, CDB_KelProduct* product,
                                              const QString& dppLine, int quantity)
{
    if (!sheet || !product)
        return row;
    const int next = WriteProductLines(
        sheet, row, product,
        {{epfSEPARATORAIRVENTINFOPRODUCTNAME, product->GetName()},
         {dppLine.isEmpty() ? -1 : int(epfSEPARATORAIRVENTINFOPRODUCTDPP), dppLine},
         {epfSEPARATORAIRVENTINFOPRODUCTCONNECTION, product->GetConnect()},
         {epfSEPARATORAIRVENTINFOPRODUCTVERSION, product->GetVersion()},
         {epfSEPARATORAIRVENTINFOPRODUCTPN, AvsText(kAvsIdsPN) + u' ' + product->GetPN()}},
        quantity, true);
    return std::max(next, row + 1);
}

int CSelProdPageAirVentSep::WriteAirVentProductColumn(CSheetDescription* sheet, int row, CDB_AirVent* airVent, int quantity)
{
    if (!airVent)
        return row;
    return WriteProductColumn(sheet, row, airVent,
                             AvsText(kAvsIdsDpp) + QStringLiteral(" = ") + PhysText(PHYS_DIFFPRESS, airVent->Dpp, true),
                             quantity);
}

int CSelProdPageAirVentSep::WriteSeparatorProductColumn(CSheetDescription* sheet, int row, CDB_Separator* separator,
                                                        int quantity)
{
    return WriteProductColumn(sheet, row, separator, QString(), quantity);
}

int CSelProdPageAirVentSep::WriteSeparatorTechInfo(CSheetDescription* sheet, int row, CDB_Separator* separator,
                                                   double flow, double dp)
{
    if (!sheet || !separator)
        return row;
    int next = WriteFlowLine(sheet, row, epfSEPARATORAIRVENTTECHINFOFLOW, flow);
    if (IsField(epfSEPARATORAIRVENTTECHINFODP) && dp > 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_DIFFPRESS, dp, true), false);
    return std::max(next, row + 1);
}
