/*
 * Fills the page of selected controllers: the records of the page table in two titled groups, a
 * legend of their connection schemes, the remarks, and then the controllers of the network
 * modules. CollectSelections numbers the records before anything is written, because the groups
 * are sorted by row index and the technical lines and legend share the scheme numbers. A
 * controller forms one row block with its accessories and the valve that goes with it, whose rows
 * a CSelProdPageBv writes. Articles are added along the way, and block writers return their last
 * row so that the next part can start below it.
 */
#include "selprod/pages/selprodpagedpc.h"

#include "app/dpcschemepicture.h"
#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/letters.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridpictures.h"
#include "project/selectedinfos.h"
#include "project/sseldpc.h"
#include "project/waterchar.h"
#include "selprod/articles/articlegroup.h"
#include "selprod/pages/selprodpagebv.h"

#include <QTransform>

#include <algorithm>
#include <set>

namespace {

constexpr int kDpcColumns = 15;
constexpr int kDpcIdsTitle = 21629;
constexpr int kDpcIdsFromSelection = 22855;
constexpr int kDpcIdsFromDirect = 22856;
constexpr int kDpcIdsFromNetwork = 22857;
constexpr int kDpcIdsDpl = 21626;
constexpr int kDpcIdsUnknown = 21497;
constexpr int kDpcIdsDpmin = 21715;
constexpr int kDpcIdsTurns = 21487;
constexpr int kDpcIdsHmin = 21627;
constexpr int kDpcIdsScheme = 21666;
constexpr int kDpcIdsSchemeShort = 21684;
constexpr int kDpcIdsKv = 21538;
constexpr int kDpcIdsCv = 21539;
constexpr int kDpcIdsAuthority = 21705;
constexpr int kDpcIdsPN = 21498;
constexpr int kDpcIdsArticlePN = 22868;
constexpr int kDpcIdsSet = 22870;
// The legend: scheme numbers tried, row height, vertical alignments of its two rows, the
// picture's screen scale and cell styles.
constexpr int kDpcLegendMaxSchemes = 1000;
constexpr double kDpcLegendRowHeight = 60;
constexpr qintptr kDpcLegendAlignBottom = 262144;
constexpr qintptr kDpcLegendAlignTop = 65536;
constexpr double kDpcLegendScreenScale = 0.35;
constexpr quint32 kDpcPictureStylePrint = 2359334;
constexpr quint32 kDpcPictureStyleScreen = 2359332;
// A network controller's setting counts as at its maximum from this share of it.
constexpr double kDpcNetworkMaxShare = 0.98;

QString DpcText(int id) { return AppServices().LoadLocalizedString(id); }

// The label of a value that is not known: "Dpl unknown".
QString DpcUnknownText(int labelId) { return DpcText(labelId) + u' ' + DpcText(kDpcIdsUnknown).toLower(); }

QString DpcLabelledValue(int labelId, int quantity, double value)
{
    return DpcText(labelId) + QStringLiteral(" = ") + CSelProdPageBase::PhysText(quantity, value, true);
}

// "Kv" or "Cv" by the user's unit of the valve coefficient, "=" and the value with 2 digits.
QString DpcKvText(double kvSI)
{
    // Unit index 0 selects the Kv label and other indexes Cv; the number is converted to the same
    // user unit, so label and value agree.
    const bool cv = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    return DpcText(cv ? kDpcIdsCv : kDpcIdsKv) + u'=' +
           QString(FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, kvSI), 2, 0, false));
}

// The handwheel setting with 2 significant digits and the characteristic's decimals, "*" when
// at its maximum, then " turns".
QString DpcSettingText(double setting, const CDB_Characteristic* characteristic, double maximumShare)
{
    // Without a characteristic the setting is written with 0 decimals and trimmed, and it gets no
    // star because no maximum is known.
    const int decimals = characteristic ? characteristic->GetSettingDecimals() : 0;
    const bool trim = !characteristic || characteristic->IsDiscrete();
    QString text = FormatDouble(setting, 2, decimals, trim);
    // A maximum of -1 means that none is known. With a share of 1 the star needs the exact
    // maximum; with 0.98 and a maximum of 5 turns it appears from 4.9 on, which leaves room for a
    // setting that was calculated.
    const double maximum = characteristic ? characteristic->GetMaxSetting() : -1;
    if (maximum != -1 && (maximumShare >= 1 ? setting == maximum : setting >= maximumShare * maximum))
        text += u'*';
    return text + u' ' + DpcText(kDpcIdsTurns);
}

} // namespace

CSelProdPageDpC::CSelProdPageDpC(CArticleGroupList* articles, QWidget* parent) : CSelProdPageBase(3, articles, true, parent)
{
}

CSelProdPageDpC::~CSelProdPageDpC()
{
    // The list holds just handles that were really registered, so no marker value has to be tested
    // here.
    for (qintptr handle : m_Pictures)
        GridUnregisterPicture(handle);
}

bool CSelProdPageDpC::PrepareList(const ItemList& items)
{
    return PrepareTableList(QStringLiteral("DPCONTR_TAB"), items);
}

// Gathers the records to list and numbers them. False means that the table holds no record of this
// class with selection infos; a table whose records merely lack a controller gives true and an
// empty list.
bool CSelProdPageDpC::CollectSelections(bool renumber, std::vector<CDS_SSelDpC*>& selections)
{
    bool anyOfClass = false;
    for (IDPTR ref = m_pPageTable->GetFirst(QStringLiteral("CDS_SSelDpC")); ref.MP; ref = m_pPageTable->GetNext()) {
        auto* selection = dynamic_cast<CDS_SSelDpC*>(ref.MP);
        // Later steps use the selection infos of the listed records without testing them, so a
        // record without infos must not get through.
        if (!selection || !selection->GetpSelInfos())
            continue;
        anyOfClass = true;
        if (selection->GetDpCIDPtr().MP)
            selections.push_back(selection);
    }
    if (!anyOfClass)
        return false;
    std::vector<CSelectedInfos*> infos;
    for (CDS_SSelDpC* selection : selections)
        infos.push_back(selection->GetpSelInfos());
    // Has to happen before any row is written, since WriteGroup sorts the records by their row
    // index.
    NumberSelectionRows(infos, renumber);
    NumberSelectionRemarks(infos);
    // Scheme numbers: the rank of the compare key among the distinct non-empty keys.
    std::set<QString> keys;
    // Direct selections take part as well, so a number may belong to them alone; WriteSchemeLegend
    // allows for that.
    for (CDS_SSelDpC* selection : selections)
        if (const QString key = selection->GetCompareKey(); !key.isEmpty())
            keys.insert(key);
    for (CDS_SSelDpC* selection : selections) {
        const QString key = selection->GetCompareKey();
        const auto it = keys.find(key);
        // Equal keys share a number, and 0 means no scheme. The keys "B", "A", "B" and "" give the
        // set {A, B} and the numbers 2, 1, 2 and 0. The numbers run from 1 without gaps, which the
        // legend uses to find its end.
        selection->SetListKey(key.isEmpty() || it == keys.end() ? 0 : int(std::distance(keys.begin(), it)) + 1);
    }
    return true;
}

// Returns false when there is no content or no sheet. The parts are written strictly from top to
// bottom, and each takes its first row from where the one before it ended.
bool CSelProdPageDpC::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kDpcColumns, printMode, ProductColumns(epfDPCINFOPRODUCT, epfDPCTECHINFO), kDpcIdsTitle);
    if (!m_pSheet)
        return false;
    WriteProductPageHeaders(m_pSheet);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    grid->ShowColRange(7, 7, true);
    int row = SSGetMaxRows(grid) + 1;
    m_Selections.clear();
    // Releases the legend pictures of the previous fill; their handles would be lost when the list
    // is cleared.
    for (qintptr handle : m_Pictures)
        GridUnregisterPicture(handle);
    m_Pictures.clear();
    // A table of older records only: the stored part is skipped, the network's controllers stay.
    if (m_pPageTable && CollectSelections(renumber, m_Selections)) {
        std::vector<CDS_SSelDpC*> fromSelection, fromDirect;
        for (CDS_SSelDpC* selection : m_Selections)
            (selection->IsDirectSelection() ? fromDirect : fromSelection).push_back(selection);
        // An empty group returns row - 1, which is how the next lines see that nothing was
        // written. If row is 5 and this group ends at 9, the direct group gets its title in row
        // 11; if this group is empty, the direct group starts in row 5 itself.
        int last = WriteGroup(m_pSheet, row, kDpcIdsFromSelection, fromSelection);
        // One empty row between the two groups.
        const int directRow = last >= row ? last + 2 : row;
        if (const int directLast = WriteGroup(m_pSheet, directRow, kDpcIdsFromDirect, fromDirect); directLast >= directRow)
            last = directLast;
        // With both groups empty, last is row - 1 and row keeps its value; otherwise it becomes
        // the row after the last block. The sheet is then cut to the rows in use, because the
        // remarks are placed by its row count.
        row = std::max(last, row - 1) + 1;
        SSSetMaxRows(grid, row - 1);
        if (IsField(epfDPCTECHINFOCONNECTSCHEME))
            WriteSchemeLegend(m_pSheet, row);
        bool written = false;
        WriteRemarks(m_pSheet, SSGetMaxRows(grid) + 1, written);
        // Legend and remarks may have added rows, so the start of the network section is read from
        // the sheet again.
        row = SSGetMaxRows(grid) + 1;
    }
    // Independent of the page table: the network's controllers are listed even when no stored
    // record was found.
    if (!m_Items.empty())
        WriteNetworkSection(m_pSheet, row);
    RepositionSheets(true);
    return true;
}

int CSelProdPageDpC::WriteGroup(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSelDpC*>& selections)
{
    // The records are filtered before the title is written, so a group in which no controller can
    // be resolved leaves no title behind.
    std::vector<CDS_SSelDpC*> listed;
    std::vector<int> rows;
    for (CDS_SSelDpC* selection : selections)
        if (dynamic_cast<CDB_KelProduct*>(selection->GetDpCIDPtr().MP)) {
            listed.push_back(selection);
            rows.push_back(selection->GetpSelInfos()->GetRowIndex());
        }
    if (listed.empty())
        return row - 1;
    WriteTitleRow(sheet, titleId, false, row);
    int last = row;
    bool first = true;
    // rows[i] belongs to listed[i], so the positions that RowOrder returns can index listed
    // directly.
    for (size_t index : RowOrder(rows)) {
        last = WriteSelectionBlock(sheet, last + 1, first, listed[index]);
        first = false;
    }
    return last;
}

// Writes one record: controller columns, its accessories, then the valve with its own accessories.
// Returns the last row, from which the next block continues.
int CSelProdPageDpC::WriteSelectionBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_SSelDpC* selection)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    CRowBlock block;
    block.m_pSheet = sheet;
    block.m_pObject = selection;
    AddDpCArticles(selection, nullptr, 1);
    // Both writers start in the same row and fill different columns side by side, so the part ends
    // where the longer one ends.
    int last = std::max(WriteSSelDpC(sheet, first, selection), WriteSelectionInfo(sheet, first, selection));
    const int gridLast = std::max(last, SSGetMaxRows(grid));
    block.AddRowRange(first, gridLast, selection->GetDpCIDPtr().MP);
    // Merges columns 2 to 4 over the controller's rows: from row 6 to row 10 that is a span of 5
    // rows. Done before accessories and valve are added, so their rows stay outside the span.
    for (int col = 2; col <= 4; ++col)
        grid->AddCellSpan(col, first, 1, gridLast - first + 1);
    const int quantity = selection->GetpSelInfos()->GetQuantity();
    if (selection->GetDpCAccessoryList().GetCount() > 0) {
        DrawPartBorder(sheet, last);
        last = std::max(last, WriteAccessories(sheet, last, selection->GetDpCAccessoryList(), quantity, 1, &block));
    }
    DrawPartBorder(sheet, last);
    last = WriteMeasuringValve(sheet, last, selection, block);
    // The first block of a group begins one row higher and so takes in the title row above it.
    CloseRowBlock(sheet, block, firstOfGroup ? first - 1 : first, last);
    return last;
}

// Adds the rows of the valve stored with the controller below row last. Without a regulating valve
// nothing is written and last is returned unchanged, so the caller needs no test.
int CSelProdPageDpC::WriteMeasuringValve(CSheetDescription* sheet, int last, CDS_SSelDpC* selection, CRowBlock& block)
{
    auto* valve = dynamic_cast<CDB_RegulatingValve*>(selection->GetProductIDPtr().MP);
    if (!valve)
        return last;
    CSSheet* grid = sheet->GetSSheetPointer();
    const int quantity = selection->GetpSelInfos()->GetQuantity();
    const bool package = selection->IsSelectedAsAPackage(true);
    {
        // The valve rows follow the balancing-valve page's own fields.
        CSelProdPageBv writer(GetArticleGroupList());
        // The temporary page serves as a writer on this page's sheet; it gets the same article
        // list but opens no sheet of its own.
        StartDataRows(grid);
        writer.WriteProductColumn(sheet, last + 1, valve, quantity, !package);
        // A direct selection gets no technical column, the same rule that WriteSSelDpC follows for
        // the controller.
        if (!selection->IsDirectSelection()) {
            const CWaterChar& wc = selection->GetpSelInfos()->GetWC();
            writer.WriteTechInfoColumn(sheet, last + 1, valve, selection->GetQ(), 0, selection->GetSetting(),
                                       wc.GetDens(), wc.GetKinVisc());
        }
    }
    // The valve takes up at least one row, even if the writer did not enlarge the sheet.
    const int valveLast = std::max(last + 1, SSGetMaxRows(grid));
    block.AddRowRange(last + 1, valveLast, valve);
    last = valveLast;
    if (selection->GetAccessoryList().GetCount() > 0) {
        DrawPartBorder(sheet, last);
        last = std::max(last, WriteAccessories(sheet, last, selection->GetAccessoryList(), quantity, 1, &block));
    }
    // AddDpCArticles enters a package as the single article of its set, together with both
    // accessory lists. Adding the valve here as well would count it twice.
    if (!package)
        AddSelectionArticles(selection);
    return last;
}

int CSelProdPageDpC::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    // The title is written before the items are examined, so it stands even if none of them has a
    // controller to show; the function then returns the title row.
    WriteTitleRow(sheet, kDpcIdsFromNetwork, false, row);
    int last = row;
    bool first = true;
    for (const Item& item : m_Items) {
        CDS_HydroMod* module = ItemModule(item);
        CDS_HydroMod::CDpC* component = module ? module->GetpDpC() : nullptr;
        auto* product = component ? dynamic_cast<CDB_KelProduct*>(component->GetIDPtr().MP) : nullptr;
        // The items can be of other kinds, and a module may lack the component or its product;
        // these are passed over without using a row.
        if (item.first != epDpC || !product)
            continue;
        const int start = last + 1;
        CRowBlock block;
        block.m_pSheet = sheet;
        // With no record given, the product and a quantity of 1 are used as passed.
        AddDpCArticles(nullptr, product, 1);
        int end = std::max(WriteNetworkDpC(sheet, start, module), WriteModuleInfo(sheet, start, module, nullptr));
        block.AddRowRange(start, end, product);
        DrawPartBorder(sheet, end);
        // The module's valve joins the controller's block. The block grows just when the writer
        // names a valve and has written below end; otherwise it closes after the controller.
        if (CDS_HydroMod::CBV* bv = module->GetpBv(); bv && bv->GetIDPtr().MP) {
            CSelProdPageBv writer(GetArticleGroupList());
            CDB_KelProduct* valve = nullptr;
            const int valveLast = writer.WriteNetworkValveRows(sheet, end + 1, module, bv, &valve);
            if (valve && valveLast > end) {
                block.AddRowRange(end + 1, valveLast, valve);
                end = valveLast;
            }
        }
        CloseRowBlock(sheet, block, first ? start - 1 : start, end);
        first = false;
        last = end;
    }
    return last;
}

// ---- Product and technical columns --------------------------------------------------------------

void CSelProdPageDpC::WriteDpCProduct(CSheetDescription* sheet, int row, CDB_DpController* product, int quantity,
                                      CData* set, const QString& articleNumber)
{
    if (!sheet || !product)
        return;
    // A dash is put in first and the lines start in the same row, so it is overwritten by the
    // first shown field and stays visible when all fields are switched off.
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    QString connection = product->GetConnect();
    // For this connection table the size is appended to the connection, as in "X -> Y".
    if (product->GetConnTabID() == QLatin1String("COMPONENT_TAB"))
        connection += QStringLiteral(" -> ") + product->GetSize();
    const std::pair<int, QString> lines[] = {{epfDPCINFOPRODUCTNAME, product->GetName()},
                                             {epfDPCINFOPRODUCTSIZE, product->GetSize()},
                                             {epfDPCINFOPRODUCTCONNECTION, connection},
                                             {epfDPCINFOPRODUCTVERSION, product->GetVersion()},
                                             {epfDPCINFOPRODUCTDPLRANGE, product->FormatDplRange(true)},
                                             {epfDPCINFOPRODUCTPN, DpcText(kDpcIdsPN) + u' ' + product->GetPN()}};
    // Moves on just for fields that are shown, so hidden ones leave no empty row; the order of the
    // array is the order on the page.
    int next = row;
    for (const auto& [field, text] : lines)
        if (IsField(field))
            next = WriteCellText(sheet, 5, next, text, false);
    // A package is priced and numbered as its set, although the lines on the left describe the
    // controller alone.
    WriteQuantityAndPrice(sheet, row, set ? set : product, quantity, true);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    if (set)
        WriteSetArticleNumber(sheet, 8, row, set, articleNumber);
    else
        WriteArticleNumber(sheet, 8, row, product, articleNumber.isEmpty() ? product->GetReference() : articleNumber);
}

// Writes product and technical columns of a stored record and returns the sheet's last row. If the
// record has no controller of the expected class, nothing is written.
int CSelProdPageDpC::WriteSSelDpC(CSheetDescription* sheet, int row, CDS_SSelDpC* selection)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* dpc = selection ? dynamic_cast<CDB_DpController*>(selection->GetDpCIDPtr().MP) : nullptr;
    if (!grid || !dpc)
        return grid ? SSGetMaxRows(grid) : row;
    StartDataRows(grid);
    CDB_Set* set = nullptr;
    // Stays null for a separately chosen controller, and also when the package refers to something
    // that is not a set; the controller's own number and price are then shown.
    if (selection->IsSelectedAsAPackage(true))
        set = dynamic_cast<CDB_Set*>(selection->GetSetMvIDPtr().MP);
    const int quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    WriteDpCProduct(sheet, row, dpc, quantity, set, set ? set->GetReference() : QString());
    if (!selection->IsDirectSelection())
        WriteSSelTechLines(sheet, row, selection, dpc);
    return SSGetMaxRows(grid);
}

// Writes the technical lines below one another in column 6. Which lines appear depends on whether
// the controller stabilises the pressure on the control valve or on the branch, and on whether the
// matching value is known.
int CSelProdPageDpC::WriteSSelTechLines(CSheetDescription* sheet, int row, CDS_SSelDpC* selection, CDB_DpController* dpc)
{
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    auto line = [&](int field, const QString& text) {
        if (IsField(field))
            next = WriteCellText(sheet, 6, next, text, false);
    };
    const bool onCv = selection->GetDpStab() == CDS_SSelDpC::eDpStabOnCv;
    // kvGiven requires both the control-valve case and a positive Kvs; it decides about the Dpl
    // value, the short scheme label, the Kv in brackets and the authority line.
    const bool kvGiven = onCv && selection->GetKvsCv() > 0;
    const bool branchGiven = selection->GetDpBranch() > 0;
    const double flow = selection->GetQ();
    line(epfDPCTECHINFOFLOW, PhysText(PHYS_FLOW, flow, true));
    // On the control valve with a known Kvs the line shows the stabilised value, without it the
    // controller's whole range. For a branch it shows the value if the branch pressure is known,
    // otherwise "unknown".
    if (onCv)
        line(epfDPCTECHINFO2NDDP, DpcText(kDpcIdsDpl) + QStringLiteral(" = ") +
                                      (kvGiven ? PhysText(PHYS_DIFFPRESS, selection->GetDpToStabilize(), true)
                                               : dpc->FormatDplRange(true)));
    else
        line(epfDPCTECHINFO2NDDP, branchGiven ? DpcLabelledValue(kDpcIdsDpl, PHYS_DIFFPRESS, selection->GetDpToStabilize())
                                              : DpcUnknownText(kDpcIdsDpl));
    if (const double dpmin = selection->GetDpCDpFullyOpen(); flow > 0 && dpmin > 0)
        line(epfDPCTECHINFODPMIN, DpcLabelledValue(kDpcIdsDpmin, PHYS_DIFFPRESS, dpmin));
    // The share of 1 puts the star just on a setting that equals the maximum exactly.
    if (const double setting = selection->GetDpCSetting(); setting > 0)
        line(epfDPCTECHINFOSETTING, DpcSettingText(setting, dpc->GetDpCCharacteristic(), 1));
    // A positive value is not enough in the branch case: without a known branch pressure the line
    // is left out.
    if (const double hmin = selection->GetDpMin(); hmin > 0 && (onCv || branchGiven))
        line(epfDPCTECHINFOHMIN, DpcLabelledValue(kDpcIdsHmin, PHYS_DIFFPRESS, hmin));
    QString scheme = DpcText(kvGiven ? kDpcIdsSchemeShort : kDpcIdsScheme);
    // The list key starts at 1 and the letters at 0, hence the - 1. WriteSchemeLegend converts its
    // numbers in the same way, so the letter here matches the one beside the picture.
    if (!selection->GetCompareKey().isEmpty() && selection->GetListKey() != 0)
        scheme += u' ' + NumberToLetters(quint64(selection->GetListKey() - 1), 0);
    if (kvGiven)
        scheme += QStringLiteral(" (") + DpcKvText(selection->GetKvsCv()) + u')';
    line(epfDPCTECHINFOCONNECTSCHEME, scheme);
    if (kvGiven)
        line(epfDPCTECHINFOAUTHORITY,
             DpcText(kDpcIdsAuthority) + u'>' + QString(FormatDouble(selection->GetAuthority(), 2, 0, false)));
    // The first free row; the row with the dash counts even if no line was written.
    return std::max(next, row + 1);
}

int CSelProdPageDpC::WriteNetworkDpC(CSheetDescription* sheet, int row, CDS_HydroMod* module)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CDS_HydroMod::CDpC* component = module ? module->GetpDpC() : nullptr;
    auto* dpc = component ? dynamic_cast<CDB_DpController*>(component->GetIDPtr().MP) : nullptr;
    if (!grid || !dpc)
        return grid ? SSGetMaxRows(grid) : row;
    StartDataRows(grid);
    // A module holds one controller and no set, so the quantity is 1 and the product's own
    // reference serves as article number.
    WriteDpCProduct(sheet, row, dpc, 1, nullptr, QString());
    WriteNetworkTechLines(sheet, row, module, dpc);
    return SSGetMaxRows(grid);
}

// Counterpart of WriteSSelTechLines that takes its values from the module's component. It has no
// scheme line, because scheme letters exist just for stored records.
int CSelProdPageDpC::WriteNetworkTechLines(CSheetDescription* sheet, int row, CDS_HydroMod* module, CDB_DpController* dpc)
{
    CDS_HydroMod::CDpC* component = module->GetpDpC();
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    auto line = [&](int field, const QString& text) {
        if (IsField(field))
            next = WriteCellText(sheet, 6, next, text, false);
    };
    line(epfDPCTECHINFOFLOW, PhysText(PHYS_FLOW, component->GetQ(), true));
    // The test is made on GetDpL, but the printed value comes from GetDpToStabilize.
    line(epfDPCTECHINFO2NDDP, component->GetDpL() > 0
                                  ? DpcLabelledValue(kDpcIdsDpl, PHYS_DIFFPRESS, component->GetDpToStabilize(-1))
                                  : DpcUnknownText(kDpcIdsDpl));
    if (const double dpmin = component->GetDpMin(false); dpmin > 0)
        line(epfDPCTECHINFODPMIN, DpcLabelledValue(kDpcIdsDpmin, PHYS_DIFFPRESS, dpmin));
    // The share of 0.98 marks a network setting as maximal slightly below the limit: with a
    // maximum of 10 turns, 9.8 already gets the star.
    if (const double setting = component->GetSettingFromDpL(); setting > 0)
        line(epfDPCTECHINFOSETTING, DpcSettingText(setting, dpc->GetDpCCharacteristic(), kDpcNetworkMaxShare));
    const CDB_CircuitScheme* scheme = module->GetCircuitScheme();
    // Circuit code 1 in the first place is taken as stabilising the control valve. Just then, and
    // with a control valve present, the Kv in brackets and the authority line are written.
    const bool stabilisesCv = scheme && scheme->m_iCodeB[0] == 1;
    CDS_HydroMod::CCv* cv = module->HasCv(true) ? module->GetpCV() : nullptr;
    if (const double hmin = module->GetDpCircuit(true); hmin > 0) {
        QString text = DpcLabelledValue(kDpcIdsHmin, PHYS_DIFFPRESS, hmin);
        if (stabilisesCv && cv)
            text += QStringLiteral(" (") + DpcKvText(cv->GetKvs()) + u')';
        line(epfDPCTECHINFOHMIN, text);
    }
    if (cv && stabilisesCv && cv->GetAuth() > 0)
        line(epfDPCTECHINFOAUTHORITY, DpcText(kDpcIdsAuthority) + u'>' + QString(FormatDouble(cv->GetAuth(), 2, 0, false)));
    return std::max(next, row + 1);
}

// ---- Scheme legend ------------------------------------------------------------------------------

int CSelProdPageDpC::WriteSchemeLegend(CSheetDescription* sheet, int row, CDS_SSelDpC* selection)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !IsField(epfDPCTECHINFOCONNECTSCHEME))
        return grid ? SSGetMaxRows(grid) : row;
    // With a record given, the legend is limited to that record's scheme; otherwise it runs
    // through the numbers from 1.
    const int firstNumber = selection ? selection->GetListKey() : 1;
    const int lastNumber = selection ? selection->GetListKey() : kDpcLegendMaxSchemes;
    // A record without a scheme has number 0; the loop would then go from 1 to 0 and draws
    // nothing.
    for (int n = std::max(firstNumber, 1); n <= lastNumber; ++n) {
        // The first record of the number in table order; a direct selection draws no scheme,
        // so a number used only by direct selections is passed over, not the end of the legend.
        CDS_SSelDpC* record = nullptr;
        // Separates two cases: a number that no record uses ends the legend, since the numbers
        // have no gaps, while one used by direct selections alone is skipped.
        bool used = false;
        for (CDS_SSelDpC* s : m_Selections) {
            if (s->GetListKey() != n || s->GetCompareKey().isEmpty())
                continue;
            used = true;
            if (!s->IsDirectSelection()) {
                record = s;
                break;
            }
        }
        if (!used)
            break;
        if (!record)
            continue;
        auto* dpc = dynamic_cast<CDB_DpController*>(record->GetDpCIDPtr().MP);
        if (!dpc)
            break;
        StartDataRows(grid);
        // The scheme name sits at the bottom of the upper row and the family at the top of the
        // lower one, so the two texts meet at the middle of the picture next to them.
        grid->SetTextPatternProperty(TP_VALIGN, kDpcLegendAlignBottom);
        WriteCellText(sheet, 2, row, DpcText(kDpcIdsScheme) + u' ' + NumberToLetters(quint64(n - 1), 0), false);
        SpanCells(sheet, 2, row, 2, 1);
        grid->SetTextPatternProperty(TP_VALIGN, kDpcLegendAlignTop);
        WriteCellText(sheet, 2, row + 1, QStringLiteral("(") + dpc->GetFamily() + u')', false);
        SpanCells(sheet, 2, row + 1, 2, 1);
        // The picture's area, columns 4 to 13 over both rows; PlaceSchemePicture sets the picture
        // into its top left cell.
        SpanCells(sheet, 4, row, 10, 2);
        SSSetRowHeight(grid, row, kDpcLegendRowHeight);
        SSSetRowHeight(grid, row + 1, kDpcLegendRowHeight);
        PlaceSchemePicture(sheet, row, record, dpc);
        // Keeps the two rows of a scheme together as one group, as texts and picture belong to
        // both.
        grid->SetRowsInGroup(row, row + 1, true);
        row += 2;
    }
    return SSGetMaxRows(grid);
}

void CSelProdPageDpC::PlaceSchemePicture(CSheetDescription* sheet, int row, CDS_SSelDpC* selection, CDB_DpController* dpc)
{
    std::unique_ptr<IDpCSchemePicture> picture = NewDpCSchemePicture();
    // Without the network sheets' picture assembler the legend keeps its texts only.
    if (!picture || !picture->BuildDpCScheme(selection->GetMvLoc(), dpc->GetDpCLoc(), selection->GetDpStab(),
                                             selection->GetProductIDPtr(), selection->GetDpCIDPtr()))
        return;
    QImage image = picture->GetImage().transformed(QTransform().rotate(90));
    // On screen the picture is reduced to 35 percent, so 1000 by 400 pixels become 350 by 140; in
    // print it keeps its full resolution.
    if (!m_bPrintMode)
        image = image.scaled(int(image.width() * kDpcLegendScreenScale), int(image.height() * kDpcLegendScreenScale),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Tested after scaling, because a very small picture can be rounded down to a size of 0 and
    // become null there.
    if (image.isNull())
        return;
    const qintptr handle = GridRegisterPicture(QPixmap::fromImage(image));
    // The handle is kept so that the next fill or the destructor can release the picture.
    m_Pictures.push_back(handle);
    sheet->GetSSheetPointer()->SetPictureCell(handle, 4, row, true,
                                              m_bPrintMode ? kDpcPictureStylePrint : kDpcPictureStyleScreen);
}

// ---- Articles -----------------------------------------------------------------------------------

void CSelProdPageDpC::AddDpCArticles(CDS_SSelDpC* selection, CDB_KelProduct* product, int quantity)
{
    // A record overrides both the product and the quantity passed in, so callers with a record may
    // pass null and 1. A record without infos counts as quantity 0 and adds nothing.
    if (selection) {
        product = dynamic_cast<CDB_KelProduct*>(selection->GetDpCIDPtr().MP);
        quantity = selection->GetpSelInfos() ? selection->GetpSelInfos()->GetQuantity() : 0;
    }
    if (!GetArticleGroupList() || !product || quantity <= 0)
        return;
    auto* set = selection && selection->IsSelectedAsAPackage(true) ? dynamic_cast<CDB_Set*>(selection->GetSetMvIDPtr().MP)
                                                                   : nullptr;
    CArticleGroup group;
    // A package becomes one article with the set's number and price; controller and valve do not
    // appear separately.
    if (set) {
        auto article = std::make_unique<CArticleInfo>();
        article->SetID(set->GetID());
        article->SetPrice(ArticlePrice(set->GetArtNum(true)));
        article->SetQuantity(quantity);
        article->SetDescription(set->GetNameCopy() + u' ' + DpcText(kDpcIdsSet));
        QString number = set->GetReference();
        QString local = LocalArticleNumber(number);
        article->MarkAvailability(set, number, local);
        article->SetArticleNumber(number);
        // A dash marks an article that has no local number.
        article->SetLocArtNum(local.isEmpty() ? QStringLiteral("-") : local);
        CArticleContainer* container = group.AddArticle(article.get(), false);
        // Both lists, the controller's and the valve's, hang under the set's article.
        // WriteMeasuringValve relies on this and adds nothing for a package.
        AddAccessoryListArticles(selection->GetDpCAccessoryList(), container, quantity, true, 1);
        AddAccessoryListArticles(selection->GetAccessoryList(), container, quantity, true, 1);
        AddArticleGroup(&group);
        return;
    }
    CArticleContainer* container = group.AddArticle(product, quantity, false);
    if (container) {
        auto* dpc = dynamic_cast<CDB_DpController*>(product);
        const QString connection = product->GetConnect();
        // Takes the part after the first slash: "A/B" gives "B". Without a slash the index is -1,
        // so mid(0) keeps the whole text.
        const int slash = int(connection.indexOf(u'/'));
        // The text of the referenced entry is preferred, and the product's own text is the
        // fallback when there is none.
        const CDB_StringID* pn = dynamic_cast<const CDB_StringID*>(product->GetPNIDPtr(true).MP);
        container->GetMainArticle().SetDescription(
            product->GetName() + QStringLiteral("; ") + (dpc ? dpc->FormatDplRange(true) : QString()) +
            QStringLiteral("; ") + product->GetVersion() + QStringLiteral("; ") + connection.mid(slash + 1) +
            QStringLiteral("; ") + DpcText(kDpcIdsArticlePN) + u' ' + (pn ? pn->GetString() : product->GetPN()));
        // Adds the controller's accessories alone; those of the valve are left to the valve's part
        // of the block. A network controller has no record and so no accessories here.
        if (selection)
            AddAccessoryListArticles(selection->GetDpCAccessoryList(), container, quantity,
                                     selection->IsSelectedAsAPackage(true), 1);
    }
    AddArticleGroup(&group);
    // Connection pieces follow as separate entries once the group is handed over, in the same
    // quantity as the controller. A set has already returned above and gets none.
    if (product->HasConnTab()) {
        AddConnectionPieceArticle(product, quantity, true);
        AddConnectionPieceArticle(product, quantity, false);
    }
}
