/*
 * Lists combined valves in a product grid, first the stored selections of "DPCBCVALVE_TAB" under
 * two titles, then the network's valves under a third. Each entry becomes one row block: valve,
 * accessories, actuator and shutoff valve are written downwards, and every writer hands back the
 * last row it reached so that the next part starts below it. The block being built lives in
 * m_CurrentBlock, which the writers share: it is cleared at the start of an entry, collects row
 * ranges and is closed once the last part is written. The articles of an entry go to the order
 * list along with its rows, so filling the page also feeds that list.
 */
#include "selprod/pages/selprodpagedpcbcv.h"

#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pagesetup.h"
#include "catalogue/productset.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/sv.h"
#include "network/module/location.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selprod/pages/selprodpagesv.h"

#include <algorithm>

namespace {

constexpr int kDpcbcvColumns = 15;
constexpr int kDpcbcvIdsTitle = 24648;
constexpr int kDpcbcvIdsFromSelection = 24649;
constexpr int kDpcbcvIdsFromDirect = 24650;
constexpr int kDpcbcvIdsFromNetwork = 24712;
constexpr int kDpcbcvIdsPN = 21498;
constexpr int kDpcbcvIdsDpmin = 21715;
constexpr int kDpcbcvIdsHmin = 21627;

QString DpcbcvText(int id) { return AppServices().LoadLocalizedString(id); }

// The part of a connection text after its first "/", the whole text without one.
QString DpcbcvConnectionTail(const QString& connection)
{
    // Only the first slash splits: "A/B/C" gives "B/C", "A" stays "A", and a text ending in its
    // only slash gives an empty string.
    const qsizetype slash = connection.indexOf(u'/');
    return slash < 0 ? connection : connection.mid(slash + 1);
}

} // namespace

CSelProdPageDpCBCV::CSelProdPageDpCBCV(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageCtrl(kPageNumber, articles, parent)
{
}

bool CSelProdPageDpCBCV::PrepareList(const ItemList& items)
{
    return PrepareTableList(QStringLiteral("DPCBCVALVE_TAB"), items);
}

// Writes the stored sections before the network section, because the latter starts from the grid's
// last row at that moment. Returns false before anything is written when there is no content or no
// sheet could be opened.
bool CSelProdPageDpCBCV::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kDpcbcvColumns, printMode, ProductColumns(epfDPCBCVINFOPRODUCT, epfDPCBCVTECHINFO), kDpcbcvIdsTitle);
    if (!m_pSheet)
        return false;
    WriteProductPageHeaders(m_pSheet, false);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Hidden through the grid layer so that printing and the workbook leave it out too.
    grid->ShowColRange(7, 7, true);

    WriteStoredSections(
        m_pSheet, QStringLiteral("CDS_SSelDpCBCV"), renumber, {kDpcbcvIdsFromSelection, kDpcbcvIdsFromDirect},
        [](CDS_SSel* s) {
            // Both casts must succeed for a record to be listed. The static_cast in the block
            // writer below relies on this filter, so loosening the first test would make that cast
            // invalid.
            return dynamic_cast<CDS_SSelDpCBCV*>(s) && dynamic_cast<CDB_RegulatingValve*>(s->GetProductIDPtr().MP);
        },
        [this](int start, bool first, CDS_SSel* selection) {
            // The first block of a group also takes in the title row above it: with its data
            // starting at row 5 the block is closed from row 4, while a later one starting at row
            // 12 is closed from row 12.
            return WriteSelectionBlock(m_pSheet, start, first ? start - 1 : start, static_cast<CDS_SSelDpCBCV*>(selection));
        });
    WriteNetworkSection(m_pSheet, SSGetMaxRows(grid) + 1);
    RepositionSheets(true);
    update();
    return true;
}

// Writes the parts of one stored selection from row first downwards and returns the last row used.
// The rows written start at first; displayFirst only sets where the closed block begins, which may
// be the title row.
int CSelProdPageDpCBCV::WriteSelectionBlock(CSheetDescription* sheet, int first, int displayFirst,
                                            CDS_SSelDpCBCV* selection)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // The block is a member that the writers called below add their row ranges to, so it has to be
    // emptied first or the ranges of the previous selection would be closed again with this one.
    m_CurrentBlock.Clear();
    m_CurrentBlock.m_pSheet = sheet;
    m_CurrentBlock.m_pObject = selection;
    const int quantity = selection->GetpSelInfos()->GetQuantity();
    // Starting one row above the block lets startPart return last + 1 for every part: with first =
    // 10, last is 9 and the first part lands on row 10. No border is drawn then, as part is still
    // false.
    int last = first - 1;
    bool part = false;
    // Each part after the first below a thin border.
    const auto startPart = [&]() {
        if (part)
            DrawPartBorder(sheet, last);
        part = true;
        return last + 1;
    };
    if (dynamic_cast<CDB_DpCBCValve*>(selection->GetProductIDPtr().MP)) {
        last = std::max(startPart(), WriteSelectionValve(sheet, first, selection));
        const int gridLast = SSGetMaxRows(grid);
        // Columns 2 to 4 are merged over the valve's rows only, so this has to run before the
        // accessories make the grid longer. With first = 10 and the grid ending at row 14, the
        // span is 5 rows.
        for (int col = 2; col <= 4; ++col)
            grid->AddCellSpan(col, first, 1, gridLast - first + 1);
        if (selection->GetAccessoryList().GetCount() > 0) {
            DrawPartBorder(sheet, last);
            // WriteAccessories is given the last row already used, unlike the actuator and valve
            // writers, which get the row to start on.
            last = std::max(last, WriteAccessories(sheet, last, selection->GetAccessoryList(), quantity, 1, &m_CurrentBlock));
        }
    }
    if (dynamic_cast<CDB_ElectroActuator*>(selection->GetActuatorIDPtr().MP)) {
        const int row = startPart();
        last = std::max(row, WriteSSelActuatorRows(sheet, row, selection));
    }
    if (selection->GetActrAccessoryList().GetCount() > 0) {
        if (part)
            DrawPartBorder(sheet, last);
        part = true;
        last = std::max(last, WriteAccessories(sheet, last, selection->GetActrAccessoryList(), quantity, 1, &m_CurrentBlock));
    }
    // A selection for which no part was written still has last = first - 1 here. Raising it to
    // first keeps the block at least one row high, so that the border and the closing range stay
    // valid.
    last = std::max(last, first);
    DrawPartBorder(sheet, last);
    last = WriteSelectionSv(sheet, last, selection);
    CloseRowBlock(sheet, m_CurrentBlock, displayFirst, last);
    AddSelectionArticles(selection);
    return last;
}

// Adds the shutoff valve below row last, with its accessories, and returns the new last row.
// Without a resolved shutoff valve it returns last unchanged, so the caller can use the result
// either way.
int CSelProdPageDpCBCV::WriteSelectionSv(CSheetDescription* sheet, int last, CDS_SSelDpCBCV* selection)
{
    auto* valve = dynamic_cast<CDB_ShutoffValve*>(selection->GetSVIDPtr().MP);
    if (!valve)
        return last;
    CSSheet* grid = sheet->GetSSheetPointer();
    CSelectedInfos* infos = selection->GetpSelInfos();
    const int quantity = infos->GetQuantity();
    // A temporary shutoff-valve page serves purely as a writer. It is built on this page's article
    // list, so the articles it adds end up in the same order list, and it is gone when the method
    // returns.
    CSelProdPageSv writer(GetArticleGroupList());
    const int row = last + 1;
    StartDataRows(grid);
    writer.WriteSvProduct(sheet, row, valve, quantity);
    // Flow and water data are written only for a selection that was not made directly.
    if (!selection->IsDirectSelection()) {
        const CWaterChar& wc = infos->GetWC();
        writer.WriteSvTechInfo(sheet, row, valve, selection->GetQ(), 0, wc.GetDens(), wc.GetKinVisc());
    }
    last = std::max(row, SSGetMaxRows(grid));
    m_CurrentBlock.AddRowRange(row, last, valve);
    if (selection->GetSVAccessoryList().GetCount() > 0) {
        DrawPartBorder(sheet, last);
        last = std::max(last, WriteAccessories(sheet, last, selection->GetSVAccessoryList(), quantity, 1, &m_CurrentBlock));
    }
    // For a selection taken as a package the shutoff valve's articles are not added separately
    // here; its rows are still shown.
    if (!selection->IsSelectedAsAPackage(true))
        writer.AddDpCBCVSvArticles(selection);
    return last;
}

// Writes the valve's own rows and returns the grid's last row, or the given row when the grid,
// valve or selection infos are missing. It also registers the rows in m_CurrentBlock, so the
// caller must have cleared that before.
int CSelProdPageDpCBCV::WriteSelectionValve(CSheetDescription* sheet, int row, CDS_SSelDpCBCV* selection)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* valve = selection ? dynamic_cast<CDB_DpCBCValve*>(selection->GetProductIDPtr().MP) : nullptr;
    if (!grid || !valve || !selection->GetpSelInfos())
        return row;
    StartDataRows(grid);
    CSelectedInfos* infos = selection->GetpSelInfos();
    const int quantity = infos->GetQuantity();
    // The set counts only when the selection is a package and its set resolves. Otherwise the
    // valve's own article number and price are used; both follow this one pointer, so they cannot
    // disagree.
    auto* set = selection->IsSelectedAsAPackage(true) ? dynamic_cast<CDB_Set*>(selection->GetActrSetIDPtr().MP) : nullptr;
    if (set)
        WriteSetArticleNumber(sheet, 8, row, set, set->GetReference());
    else
        WriteArticleNumber(sheet, 8, row, valve, valve->GetArtNum(true));
    WriteSelectionInfo(sheet, row, selection);
    StartDataRows(grid);
    WriteQuantityAndPrice(sheet, row, set ? static_cast<CData*>(set) : valve, quantity, true);
    WriteProductLines(sheet, row, valve);
    StartDataRows(grid);
    // The dash fills the cell in advance. The first technical line starts on the same row and
    // replaces it, so it remains for a direct selection or when no technical field is switched on.
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    if (!selection->IsDirectSelection()) {
        const double q = selection->GetQ();
        const double rho = infos->GetWC().GetDens();
        int next = row;
        if (IsField(epfDPCBCVTECHINFOFLOW) && q != 0)
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, q, true), false);
        if (IsField(epfDPCBCVTECHINFODPMIN))
            next = WriteCellText(sheet, 6, next,
                                 DpcbcvText(kDpcbcvIdsDpmin) + QStringLiteral(" = ") +
                                     DpminText(valve, q, rho, selection->GetDpToStabilize()),
                                 false);
        if (IsField(epfDPCBCVTECHINFOSETTING)) {
            // A setting of 0 counts as not set, and a valve without characteristic cannot format
            // one; both give "-" on a line of its own.
            const double setting = selection->GetSetting();
            const CDB_Characteristic* characteristic = valve->GetCharacteristic();
            next = WriteCellText(sheet, 6, next,
                                 setting != 0 && characteristic ? characteristic->FormatSetting(setting, false)
                                                                : QStringLiteral("-"),
                                 false);
        }
        if (IsField(epfDPCBCVTECHINFOHMIN)) {
            const double hmin = selection->GetDpMin();
            WriteCellText(sheet, 6, next,
                          DpcbcvText(kDpcbcvIdsHmin) + QStringLiteral(" = ") +
                              (hmin == 0 ? QStringLiteral("-") : PhysText(PHYS_DIFFPRESS, hmin, true)),
                          false);
        }
    }
    // The columns grow independently, so the end is read from the grid and not from next: product
    // lines on rows 10 to 14 beside technical lines on rows 10 to 12 give 14.
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, valve);
    return last;
}

QString CSelProdPageDpCBCV::DpminText(const CDB_DpCBCValve* valve, double flow, double density, double dpToStabilise)
{
    // Both answer -1 for a value they cannot give: their sum would be a meaningless negative Dp.
    const double fullyOpen = valve ? valve->GetDpFullyOpen(flow, density) : -1;
    // Each part is tested on its own before adding, since one missing value can hide in the sum:
    // 8000 and -1 would give a plausible 7999. With 8000 and 10000 the text shows 18000 in the
    // display unit. A missing valve takes the same path and gives "-".
    const double above = valve ? valve->GetDpAbove(flow, dpToStabilise) : -1;
    if (fullyOpen == -1 || above == -1)
        return QStringLiteral("-");
    return PhysText(PHYS_DIFFPRESS, fullyOpen + above, true);
}

// Fills column 5 from the given row, one line for each field that is switched on, and returns the
// grid's last row, which may lie below these lines if another column is longer.
int CSelProdPageDpCBCV::WriteProductLines(CSheetDescription* sheet, int row, CDB_DpCBCValve* valve)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !valve)
        return grid ? SSGetMaxRows(grid) : row;
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    int next = row;
    if (IsField(epfDPCBCVINFOPRODUCTNAME))
        next = WriteCellText(sheet, 5, next, valve->GetName(), false);
    if (IsField(epfDPCBCVINFOPRODUCTSIZE))
        next = WriteCellText(sheet, 5, next, valve->GetSize(), false);
    // The connection text is read only once its ID resolves to a string record; otherwise the line
    // is left out and the next one moves up. The version line works the same way.
    if (IsField(epfDPCBCVINFOPRODUCTCONNECTION) && dynamic_cast<CDB_StringID*>(valve->GetConnectIDPtr().MP)) {
        QString text = valve->GetConnect();
        // Connections that are components of their own name the size they fit.
        if (valve->GetConnTabIDPtr().ID == QLatin1String("COMPONENT_TAB"))
            text += QStringLiteral(" -> ") + valve->GetSize();
        next = WriteCellText(sheet, 5, next, text, false);
    }
    if (IsField(epfDPCBCVINFOPRODUCTVERSION) && dynamic_cast<CDB_StringID*>(valve->GetVersionIDPtr().MP))
        next = WriteCellText(sheet, 5, next, valve->GetVersion(), false);
    if (IsField(epfDPCBCVINFOPRODUCTPN))
        WriteCellText(sheet, 5, next, DpcbcvText(kDpcbcvIdsPN) + u' ' + valve->GetPN(), false);
    return SSGetMaxRows(grid);
}

std::vector<CDS_HydroMod::CCv*> CSelProdPageDpCBCV::NetworkValves() const
{
    std::vector<CDS_HydroMod::CCv*> valves;
    for (const Item& item : m_Items) {
        // The tag in first tells what the untyped second points to, so it has to be checked before
        // the static_cast.
        if (item.first != epCv || !item.second)
            continue;
        auto* cv = static_cast<CDS_HydroMod::CCv*>(item.second);
        if (cv->IsDpCBCV() && dynamic_cast<CDB_DpCBCValve*>(cv->GetCvIDPtr().MP))
            valves.push_back(cv);
    }
    return valves;
}

// Returns the last row used. Without valves no title is written and the result is row - 1, the row
// above the section. With row = 20 the title is on 20 and the first valve starts on 21, its block
// closed from 20; if that ends on 27, the next starts on 28.
int CSelProdPageDpCBCV::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    const std::vector<CDS_HydroMod::CCv*> valves = NetworkValves();
    if (valves.empty())
        return row - 1;
    WriteTitleRow(sheet, kDpcbcvIdsFromNetwork, false, row);
    int last = row;
    bool first = true;
    for (CDS_HydroMod::CCv* cv : valves) {
        const int start = last + 1;
        last = WriteNetworkBlock(sheet, start, first ? row : start, cv);
        first = false;
    }
    return last;
}

int CSelProdPageDpCBCV::WriteNetworkBlock(CSheetDescription* sheet, int first, int displayFirst, CDS_HydroMod::CCv* cv)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    CDS_HydroMod* module = cv->GetpParent();
    m_CurrentBlock.Clear();
    m_CurrentBlock.m_pSheet = sheet;
    int last = std::max(first, WriteModuleValve(sheet, first, cv));
    // Draws the border under the rows so far and starts the next part right below. The max keeps
    // last from moving back when a writer returns a smaller row.
    const auto part = [&](auto&& write) {
        DrawPartBorder(sheet, last);
        last = std::max(last, write(last + 1));
    };
    if (cv->GetSetAccessoryCount() > 0)
        part([&](int row) { return WriteNetworkSetAccessoryRows(sheet, row, cv); });
    if (auto* adapter = dynamic_cast<CDB_Accessory*>(cv->GetAdapterIDPtr().MP)) {
        // A set's adapter is part of the set's article.
        const bool withArticle = cv->GetCvActrSetChoice() != 1;
        part([&](int row) { return WriteProductRow(sheet, row, adapter, withArticle, 1, nullptr); });
    }
    if (dynamic_cast<CDB_ElectroActuator*>(cv->GetActrIDPtr().MP))
        part([&](int row) { return WriteNetworkActuatorRows(sheet, row, cv); });
    DrawPartBorder(sheet, last);
    if (module && module->HasSv(true)) {
        // The supply valve stands for the module; the return valve only when there is none there.
        CDS_HydroMod::CSV* sv = module->HasSvAt(eSVsupply, true) ? module->GetSv(eSVsupply) : module->GetSv(eSVreturn);
        CSelProdPageSv writer(GetArticleGroupList());
        CDB_KelProduct* product = nullptr;
        const int row = last + 1;
        StartDataRows(grid);
        // The writer reports the valve it wrote through product. Unless it sets one and returns at
        // least the start row, last stays as it was and the block closes without a shutoff-valve
        // range.
        const int svLast = writer.WriteModuleSv(sheet, row, module, sv, &product);
        if (product && svLast >= row) {
            m_CurrentBlock.AddRowRange(row, svLast, product);
            last = svLast;
        }
    }
    CloseRowBlock(sheet, m_CurrentBlock, displayFirst, last);
    AddModuleArticles(cv);
    return last;
}

int CSelProdPageDpCBCV::WriteModuleValve(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* valve = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP) : nullptr;
    if (!grid || !valve)
        return row;
    StartDataRows(grid);
    CDB_Set* set = NetworkSet(cv);
    if (set)
        WriteSetArticleNumber(sheet, 8, row, set, set->GetReference());
    else
        WriteArticleNumber(sheet, 8, row, valve, valve->GetArtNum(true));
    WriteModuleInfo(sheet, row, cv->GetpParent(), nullptr);
    StartDataRows(grid);
    // Each network valve is listed by itself, hence the fixed quantity of 1.
    WriteQuantityAndPrice(sheet, row, set ? static_cast<CData*>(set) : valve, 1, true);
    if (auto* combined = dynamic_cast<CDB_DpCBCValve*>(valve))
        WriteProductLines(sheet, row, combined);
    StartDataRows(grid);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    if (IsField(epfCVTECHINFOFLOW) && cv->GetQ() != 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, cv->GetQ(), true), false);
    // A flow or pressure of 0 leaves its line out and the next one moves up. The label is put in
    // front only for valves that answer true to IsPICv; others show the bare pressure.
    if (IsField(epfCVTECHINFODP) && cv->GetDp() != 0)
        next = WriteCellText(sheet, 6, next,
                             (valve->IsPICv() ? DpcbcvText(kDpcbcvIdsDpmin) + QStringLiteral(" = ") : QString()) +
                                 PhysText(PHYS_DIFFPRESS, cv->GetDp(), true),
                             false);
    if (IsField(epfCVTECHINFOSETTING)) {
        // A combined valve is neither kind: its line shows "-".
        const QString setting = valve->IsBCv() || valve->IsPICv() ? cv->GetSettingStr(false) : QString();
        WriteCellText(sheet, 6, next, setting.isEmpty() ? QStringLiteral("-") : setting, false);
    }
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, valve);
    return last;
}

// WriteSelectionBlock calls this for every block it closes, so the check that the product resolves
// to a combined valve sits here.
void CSelProdPageDpCBCV::AddSelectionArticles(CDS_SSelDpCBCV* selection)
{
    if (selection && dynamic_cast<CDB_DpCBCValve*>(selection->GetProductIDPtr().MP))
        AddSSelArticles(selection);
}

void CSelProdPageDpCBCV::AddModuleArticles(CDS_HydroMod::CCv* cv)
{
    if (cv && dynamic_cast<CDB_DpCBCValve*>(cv->GetCvIDPtr().MP))
        AddNetworkValveArticles(cv);
}

// Joins name, pressure range at the selection's flow, version and connection tail with "; ". A
// valve of another type, a null valve or a missing selection goes to the base class's text
// instead.
QString CSelProdPageDpCBCV::StoredValveDescription(const CDB_ControlValve* valve, const CDS_SSelCtrl* selection) const
{
    const auto* combined = dynamic_cast<const CDB_DpCBCValve*>(valve);
    if (!combined || !selection)
        return CSelProdPageCtrl::StoredValveDescription(valve, selection);
    return valve->GetName() + QStringLiteral("; ") + combined->FormatDplRange(selection->GetQ(), true).trimmed() +
           QStringLiteral("; ") + valve->GetVersion() + QStringLiteral("; ") + DpcbcvConnectionTail(valve->GetConnect());
}

// Has no selection and therefore no flow, so the pressure range is left out. The valve is
// dereferenced unchecked: callers must pass one.
QString CSelProdPageDpCBCV::NetworkValveDescription(const CDB_ControlValve* valve) const
{
    return valve->GetName() + QStringLiteral("; ") + valve->GetVersion() + QStringLiteral("; ") +
           DpcbcvConnectionTail(valve->GetConnect());
}
