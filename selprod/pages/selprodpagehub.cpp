/*
 * Lays out stored hubs as blocks on a grid and, in the same pass, files each one as an article
 * group. PrepareList must come first, since it picks the table that NumberedHubs reads for
 * FillPage. WriteHubBlock writes a hub's own rows, then one row per distinct product, and hands
 * the same content list to AddHubArticles, so the page and the order list name the same products
 * in the same order. Each writer returns its last row, and the next block starts one below it.
 */
#include "selprod/pages/selprodpagehub.h"

#include "catalogue/actuator.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/hub/hmhub.h"
#include "project/hydromodbase.h"
#include "project/selectedinfos.h"
#include "project/waterchar.h"
#include "selprod/articles/articlegroup.h"

#include <algorithm>

namespace {

// Must match the number of entries in SetColumns. The literal column numbers in the writers are
// 1-based positions in that list, so 5 is the product text, 8 the article and 10 the quantity.
constexpr int kHubColumns = 15;
constexpr int kHubIdsTitle = 22722;

QString HubText(int id) { return AppServices().LoadLocalizedString(id); }

// Anything that is neither a product nor an actuator, null included, gives an empty text.
QString ProductName(const CData* product)
{
    if (const auto* p = dynamic_cast<const CDB_Product*>(product))
        return p->GetName();
    if (const auto* a = dynamic_cast<const CDB_Actuator*>(product))
        return a->GetName();
    return QString();
}

// The products of a module's own valves, then of its actuator.
void AddModuleProducts(CDS_HydroMod* module, std::vector<std::pair<CData*, int>>& content, CData* actuator)
{
    auto add = [&content](CData* product) {
        if (!product)
            return;
        // Products are matched by pointer, not by article number. One met again raises its count
        // and keeps its first place: a valve found in three stations is one entry with count 3.
        auto it = std::find_if(content.begin(), content.end(), [product](const auto& e) { return e.first == product; });
        if (it == content.end())
            content.emplace_back(product, 1);
        else
            ++it->second;
    };
    // This order becomes the order of the content rows and of the sub-articles.
    const CDS_HydroMod::CBase* parts[] = {module->GetpSupplySV(), module->GetpBv(), module->GetpDpC(), module->GetpCV(),
                                          module->GetpReturnSV()};
    for (const CDS_HydroMod::CBase* part : parts)
        if (part)
            add(part->GetIDPtr().MP);
    add(actuator);
}

} // namespace

CSelProdPageHub::CSelProdPageHub(CArticleGroupList* articles, QWidget* parent) : CSelProdPageBase(8, articles, true, parent)
{
}

QString CSelProdPageHub::HubOrderCode() { return QStringLiteral("SORVANE"); }

bool CSelProdPageHub::PrepareList(const ItemList&)
{
    CTable* table = FindProjectTable(m_pProject, QStringLiteral("SELHUB_TAB"));
    // An empty table is treated like a missing one, so HasContent turns false and FillPage stops
    // before opening a sheet.
    m_pPageTable = table && table->GetItemCount() > 0 ? table : nullptr;
    return m_pPageTable != nullptr;
}

std::vector<std::pair<CData*, int>> CSelProdPageHub::HubContent(CDS_HmHub* hub)
{
    std::vector<std::pair<CData*, int>> content;
    if (!hub)
        return content;
    AddModuleProducts(hub, content, nullptr);
    std::vector<CDS_HmHubStation*> stations;
    for (CHydroModBase* module : ModuleChildren(hub))
        if (auto* station = dynamic_cast<CDS_HmHubStation*>(module); station && !station->IsPlug())
            stations.push_back(station);
    // A product keeps the place where it is first met, so sorting before collecting makes the
    // content follow the station positions instead of the order of the children.
    std::sort(stations.begin(), stations.end(), [](auto* a, auto* b) { return a->GetPos() < b->GetPos(); });
    for (CDS_HmHubStation* station : stations)
        AddModuleProducts(station, content, station->GetActuatorIDPtr().MP);
    return content;
}

void CSelProdPageHub::SetColumns(CSheetDescription* sheet, bool printMode)
{
    SetPageColumns(sheet, printMode,
                   {{kMarginColumn, 2},
                    {epfFIRSTREF, 10},
                    {epfSECONDREF, 10},
                    {epfWATERINFO, 10},
                    {epfBVINFOPRODUCT, 16},
                    {epfBVTECHINFO, 10},
                    {kHiddenColumn, 0},
                    {epfARTICLE, 10},
                    {kHiddenColumn, 0},
                    {epfQUANTITY, 5},
                    {epfSALEUNITPRICE, 7},
                    {epfSALETOTALPRICE, 7},
                    {kHiddenColumn, 0},
                    {kMarginColumn, 2},
                    {kHiddenColumn, 0}});
}

std::vector<CDS_HmHub*> CSelProdPageHub::NumberedHubs(bool renumber)
{
    std::vector<CDS_HmHub*> hubs;
    // A hub without selected infos is dropped here because the numbering and the writers further
    // down use them unchecked.
    for (CHydroModBase* module : ModuleChildren(m_pPageTable))
        if (auto* hub = dynamic_cast<CDS_HmHub*>(module); hub && hub->GetSelectedInfos())
            hubs.push_back(hub);
    std::vector<CSelectedInfos*> infos;
    for (CDS_HmHub* hub : hubs)
        infos.push_back(hub->GetSelectedInfos());
    // The row indexes are read only after this call, which may change them; read earlier, they
    // could order the page by outdated numbers.
    NumberSelectionRows(infos, renumber);
    std::vector<int> rows;
    for (CSelectedInfos* info : infos)
        rows.push_back(info->GetRowIndex());
    std::vector<CDS_HmHub*> ordered;
    // The hubs, infos and rows run parallel, so an index into rows also picks the hub. A filter
    // added to only one of the loops would break that.
    for (size_t index : RowOrder(rows))
        ordered.push_back(hubs[index]);
    return ordered;
}

bool CSelProdPageHub::IsKindInUse(const CData* object) const
{
    return dynamic_cast<const CDS_HmHub*>(object) && AppServices().GetProductCategorySwitch(ProductCategory::Hub) != 0;
}

bool CSelProdPageHub::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenSheet(kHubColumns, printMode);
    if (!m_pSheet)
        return false;
    SetColumns(m_pSheet, printMode);
    WriteTitleRow(m_pSheet, kHubIdsTitle, true);
    WriteProductPageHeaders(m_pSheet);
    SSShowCol(m_pSheet->GetSSheetPointer(), 7, false);
    // Read after the title and headers are written, so that the first hub lands below them.
    int row = SSGetMaxRows(m_pSheet->GetSSheetPointer()) + 1;
    bool first = true;
    for (CDS_HmHub* hub : NumberedHubs(renumber)) {
        row = WriteHubBlock(m_pSheet, row, hub, first) + 1;
        first = false;
    }
    RepositionSheets(true);
    return true;
}

int CSelProdPageHub::WriteHubBlock(CSheetDescription* sheet, int row, CDS_HmHub* hub, bool first)
{
    CRowBlock block;
    block.m_pSheet = sheet;
    block.m_pObject = hub;
    int last = WriteHubRow(sheet, row, hub);
    const std::vector<std::pair<CData*, int>> content = HubContent(hub);
    // The border parts the hub's own rows from its content, so a hub without content gets none.
    if (!content.empty()) {
        DrawPartBorder(sheet, last);
        for (const auto& [product, count] : content)
            last = WriteContentRow(sheet, last + 1, product, count);
    }
    block.AddRowRange(row, last, nullptr);
    // The first block is closed from the row above it, though its filed range starts at the hub
    // itself: a first hub on rows 5 to 9 is closed from 4 to 9, a later one from its own first
    // row.
    CloseRowBlock(sheet, block, first ? row - 1 : row, last);
    AddHubArticles(hub, content);
    return last;
}

int CSelProdPageHub::WriteHubRow(CSheetDescription* sheet, int row, CDS_HmHub* hub)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const CSelectedInfos* infos = hub->GetSelectedInfos();
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    EnsureRowCount(sheet, row);
    WriteCellText(sheet, 2, row, infos->GetReference(0), false);
    WriteCellText(sheet, 3, row, infos->GetReference(1), false);
    if (const CWaterChar* wc = hub->GetpWC()) {
        QString line1, line2;
        wc->BuildWaterStrings(line1, line2);
        WriteCellText(sheet, 4, row, line1, false);
        WriteCellText(sheet, 4, row + 1, line2, false);
    }
    // Each call answers the row to go on with, so the texts stack in column 5 and a missing
    // description takes no row.
    int next = WriteCellText(sheet, 5, row, HubText(kHubIdsTitle), false);
    next = WriteCellText(sheet, 5, next, hub->GetHMName(), false);
    if (!hub->GetDescription().isEmpty())
        next = WriteCellText(sheet, 5, next, hub->GetDescription(), false);
    WriteCellText(sheet, 6, row, hub->GetQ() > 0 ? PhysText(PHYS_FLOW, hub->GetQ(), true) : QStringLiteral("-"), false);
    WriteCellText(sheet, 8, row, HubOrderCode(), false);
    const int quantity = infos->GetQuantity();
    if (IsField(epfQUANTITY))
        WriteCellText(sheet, 10, row, QString::number(quantity), false);
    // A price field that is switched off shows a dash, while a switched-off quantity leaves its
    // cell unwritten. Three hubs at 200 give 200 in column 11 and 600 in column 12.
    if (Options().bPriceUsed) {
        const double price = infos->GetPrice();
        WriteCellText(sheet, 11, row, IsField(epfSALEUNITPRICE) ? PriceText(price, price) : QStringLiteral("-"), false);
        WriteCellText(sheet, 12, row, IsField(epfSALETOTALPRICE) ? PriceText(price, price * quantity) : QStringLiteral("-"),
                      false);
    }
    // The lowest of the stacked texts, the second water line and the grid's end. From row 10, with
    // title, name and description on one row each, next is 13 and the result at least 12, so the
    // content cannot overwrite them.
    return std::max({next - 1, row + 1, SSGetMaxRows(grid)});
}

// One article of the hub's content: name, article number and count; its price is the hub's.
int CSelProdPageHub::WriteContentRow(CSheetDescription* sheet, int row, CData* product, int count)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    EnsureRowCount(sheet, row);
    WriteCellText(sheet, 5, row, ProductName(product), false);
    WriteCellText(sheet, 8, row, product->GetArtNum(true), false);
    // The count is for one hub and is not multiplied by the number of hubs, unlike in
    // AddHubArticles.
    if (IsField(epfQUANTITY))
        WriteCellText(sheet, 10, row, QString::number(count), false);
    return row;
}

void CSelProdPageHub::AddHubArticles(CDS_HmHub* hub, const std::vector<std::pair<CData*, int>>& content)
{
    // Without a list the page is still written; only the order lines are left out.
    if (!GetArticleGroupList())
        return;
    const CSelectedInfos* infos = hub->GetSelectedInfos();
    CArticleInfo main;
    main.SetID(hub->GetID());
    main.SetArticleNumber(HubOrderCode());
    main.SetLocArtNum(QStringLiteral("-"));
    QString description = HubText(kHubIdsTitle) + u' ' + hub->GetHMName();
    if (!hub->GetDescription().isEmpty())
        description += QStringLiteral("; ") + hub->GetDescription();
    main.SetDescription(description);
    main.SetPrice(infos->GetPrice());
    main.SetQuantity(infos->GetQuantity());
    CArticleGroup group;
    // Each hub is an order line of its own, however alike two hubs are.
    group.SetMergeable(false);
    CArticleContainer* container = group.AddArticle(&main, false);
    for (const auto& [product, count] : content) {
        auto* article = new CArticleInfo;
        article->SetID(product->GetID());
        article->SetArticleNumber(product->GetArtNum(true));
        article->SetLocArtNum(QStringLiteral("-"));
        article->SetDescription(ProductName(product));
        // The order list takes the total over all hubs: 2 valves per hub and 3 hubs give 6. A hub
        // quantity of 0 counts as 1 here, while the main article gets it unchanged.
        article->SetQuantity(count * std::max(1, infos->GetQuantity()));
        article->SetPartOfMain(true);
        CArticleGroup::AddSubArticle(container, article);
    }
    AddArticleGroup(&group);
}
