/*
 * Builds the sheet that lists radiator-set selections and the network's valves, and collects the
 * matching articles for the order list as the rows are written. FillPage is the entry: CollectSets
 * picks and numbers the stored sets, WriteGroup sends each group through WriteSetBlock, and
 * WriteNetworkSection adds the network's valves. The row writers take a start row and answer the
 * last row reached, so each part is placed from the answer of the one before. While a block is
 * open, m_pBlock points at it, so that the return valve and actuator writers can enter their rows.
 */
#include "selprod/pages/selprodpagetrv.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "catalogue/specialchar.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "project/selectedinfos.h"
#include "project/sselradset.h"
#include "selprod/articles/articlegroup.h"

#include <algorithm>

namespace {

constexpr int kTrvColumns = 15;
// These ids are localized string numbers, turned into text by TrvText when a row is written.
constexpr int kTrvIdsTitle = 21968;
constexpr int kTrvIdsFromSelection = 22858;
constexpr int kTrvIdsFromDirect = 22859;
constexpr int kTrvIdsFromNetwork = 22860;
constexpr int kTrvIdsPN = 21498;
constexpr int kTrvIdsDp = 21711;
constexpr int kTrvIdsUnknown = 21497;
constexpr int kTrvIdsSetting = 21966;
constexpr int kTrvIdsAvailDp = 21967;
constexpr int kTrvIdsDpmin = 22685;
constexpr int kTrvIdsFlowRange = 23766;
constexpr int kTrvIdsOtherInsert = 23444;
constexpr int kTrvIdsPreq = 21990;
constexpr int kTrvIdsPinst = 21991;
constexpr int kTrvIdsTi = 21992;
constexpr int kTrvIdsTs = 21993;
constexpr int kTrvIdsDT = 21994;
// The head's and the actuator's data lines.
constexpr int kTrvIdsSettingRange = 23425;
constexpr int kTrvIdsHysteresis = 23427;
constexpr int kTrvIdsCapillary = 23428;
constexpr int kTrvIdsFrost = 23430;
constexpr int kTrvIdsMaxForce = 22892;
constexpr int kTrvIdsMaxTorque = 22893;
constexpr int kTrvIdsActuatingTime = 22895;
constexpr int kTrvIdsIP = 23412;
constexpr int kTrvIdsPowerSupply = 22865;
constexpr int kTrvIdsInput = 22896;
constexpr int kTrvIdsOutput = 22473;
// Border sides and styles; the row alignment styles of the card.
constexpr qintptr kTrvAlignLeftTop = 1048576;
constexpr qintptr kTrvAlignLeftMiddle = 2097152;

QString TrvText(int id) { return AppServices().LoadLocalizedString(id); }

// A setting with one significant digit and the characteristic's decimals, "*" at its maximum.
QString SettingText(double setting, const CDB_Characteristic* characteristic, bool starAtMaximum)
{
    // Without a characteristic the setting is formatted with no decimals and no trimming; trimming
    // is asked for only when the characteristic is discrete.
    const int decimals = characteristic ? characteristic->GetSettingDecimals() : 0;
    const bool trim = characteristic && characteristic->IsDiscrete();
    QString text = FormatDouble(setting, 1, decimals, trim);
    // The caller decides what counts as the maximum, since the stored sets compare exactly and the
    // network valves allow a margin.
    if (starAtMaximum)
        text += u'*';
    return text;
}

} // namespace

CSelProdPageTrv::CSelProdPageTrv(CArticleGroupList* articles, QWidget* parent) : CSelProdPageBase(7, articles, true, parent)
{
}

bool CSelProdPageTrv::PrepareList(const ItemList& items)
{
    return PrepareTableList(QStringLiteral("RADSET_TAB"), items);
}

bool CSelProdPageTrv::CollectSets(bool renumber, std::vector<CDS_SSelRadSet*>& sets)
{
    bool anyOfClass = false;
    for (IDPTR ref = m_pPageTable->GetFirst(QStringLiteral("CDS_SSelRadSet")); ref.MP; ref = m_pPageTable->GetNext()) {
        // The table is searched by class name, yet the cast is still checked, and a record without
        // selection infos is passed over because the numbering and the quantity are read from
        // them.
        auto* set = dynamic_cast<CDS_SSelRadSet*>(ref.MP);
        if (!set || !set->GetpSelInfos())
            continue;
        // Set before the filter below: a table whose sets all belong to network modules still
        // answers true, with an empty list, and both groups then write nothing.
        anyOfClass = true;
        const bool valve = set->GetSupplyValveIDPtr().MP != nullptr;
        // A set needs a resolved supply valve or an insert given by its Kv. A set with a project
        // link is left out even if its valve resolves.
        if ((!valve && !set->IsInsertInKv()) || set->GetProjectLinkIDPtr().MP)
            continue;
        sets.push_back(set);
    }
    if (!anyOfClass)
        return false;
    std::vector<CSelectedInfos*> infos;
    for (CDS_SSelRadSet* set : sets)
        infos.push_back(set->GetpSelInfos());
    // Both calls get the listed sets in table order, before FillPage splits them into two groups;
    // a set filtered out above takes no part in the numbering.
    NumberSelectionRows(infos, renumber);
    NumberSelectionRemarks(infos);
    return true;
}

int CSelProdPageTrv::AppendPart(CSheetDescription* sheet, int last, const std::function<int(int)>& write)
{
    // The border belongs to the row that ends the previous part, so it is drawn before the new
    // part adds rows. The maximum keeps the block's end from moving back when the writer answers a
    // smaller row.
    DrawPartBorder(sheet, last);
    return std::max(last, write(last + 1));
}

int CSelProdPageTrv::WriteSetBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_SSelRadSet* set)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    CRowBlock block;
    block.m_pSheet = sheet;
    block.m_pObject = set;
    // The block is a local object, so m_pBlock is valid only until this method returns and has to
    // be cleared at the end. Accessories get the block's address directly, while the card and the
    // return valve reach it through m_pBlock.
    m_pBlock = &block;
    CData* product = nullptr;
    int valveLast;
    // An insert has no catalogue product, so product stays null and its row range is entered
    // without one.
    if (set->IsInsertInKv()) {
        valveLast = WriteSSelOtherInsert(sheet, first, set);
    } else {
        valveLast = WriteSSelSupplyValve(sheet, first, set);
        product = dynamic_cast<CDB_KelProduct*>(set->GetSupplyValveIDPtr().MP);
    }
    // The valve's columns and the selection info start on the same row and may differ in height;
    // the larger answer ends this first part.
    int last = std::max(valveLast, WriteSelectionInfo(sheet, first, set));
    block.AddRowRange(first, last, product);
    // Columns 2 to 4 become one cell each over the first part only. This is done before
    // accessories or further parts add rows, because the span is measured from the grid's present
    // last row.
    const int gridLast = SSGetMaxRows(grid);
    for (int col = 2; col <= 4; ++col)
        grid->AddCellSpan(col, first, 1, gridLast - first + 1);
    const int quantity = set->GetpSelInfos()->GetQuantity();
    // Captures last by reference, so each call continues below whatever was written before it. An
    // empty list adds neither a border nor a row.
    auto accessories = [&](CAccessoryList& list) {
        if (list.GetCount() > 0)
            last = AppendPart(sheet, last, [&](int row) { return WriteAccessories(sheet, row, list, quantity, 1, &block); });
    };
    accessories(set->GetAccessoryList());
    if (set->GetActuatorIDPtr() != _NULL_IDPTR) {
        last = AppendPart(sheet, last, [&](int row) { return WriteSSelActuator(sheet, row, set); });
        accessories(set->GetActrAccessoryList());
    }
    // The order of parts is fixed: the valve's accessories, the actuator with its own, then the
    // return valve with its own. Each accessory list has to follow its part directly, as nothing
    // but position ties it to that part.
    if (set->GetReturnValveIDPtr() != _NULL_IDPTR) {
        last = AppendPart(sheet, last, [&](int row) { return WriteSSelReturnValve(sheet, row, set); });
        accessories(set->GetRVAccessoryList());
    }
    // The first block of a group starts one row higher, so that it takes in the title row above
    // it.
    CloseRowBlock(sheet, block, firstOfGroup ? first - 1 : first, last);
    m_pBlock = nullptr;
    return last;
}

int CSelProdPageTrv::WriteGroup(CSheetDescription* sheet, int row, int titleId, const std::vector<CDS_SSel*>& sets)
{
    return WriteSelectionSection(sheet, row, titleId, sets, [this, sheet](int start, bool first, CDS_SSel* set) {
        // The static cast holds because FillPage fills these vectors from CDS_SSelRadSet pointers
        // only.
        return WriteSetBlock(sheet, start, first, static_cast<CDS_SSelRadSet*>(set));
    });
}

int CSelProdPageTrv::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    WriteTitleRow(sheet, kTrvIdsFromNetwork, false, row);
    int last = row;
    bool first = true;
    for (const Item& item : m_Items) {
        // The item's kind decides what its pointer refers to, so the cast is made for epCv alone;
        // other kinds give null and are skipped below.
        auto* cv = item.first == epCv ? static_cast<CDS_HydroMod::CCv*>(item.second) : nullptr;
        CDS_HydroMod* module = ItemModule(item);
        if (!cv || !module || !cv->GetCvIDPtr().MP)
            continue;
        // The title stands on row, so with a title on row 40 the first valve starts on row 41, and
        // its block is closed from row 40. Later blocks begin on their own first row.
        const int start = last + 1;
        CRowBlock block;
        block.m_pSheet = sheet;
        m_pBlock = &block;
        // The module's information stands beside the valve from the same start row; the taller of
        // the two sets the end of the part.
        int end = std::max(WriteNetworkTrv(sheet, start, cv), WriteModuleInfo(sheet, start, module, cv));
        block.AddRowRange(start, end, dynamic_cast<CDB_KelProduct*>(cv->GetCvIDPtr().MP));
        const int gridLast = SSGetMaxRows(grid);
        for (int col = 2; col <= 4; ++col)
            grid->AddCellSpan(col, start, 1, gridLast - start + 1);
        // Only an electric actuator gets a card here. WriteNetworkActuator itself would accept
        // another CDB_Actuator, so this test is what keeps thermostatic heads out of the network
        // section.
        if (dynamic_cast<CDB_ElectroActuator*>(cv->GetActrIDPtr().MP))
            end = AppendPart(sheet, end, [&](int r) { return WriteNetworkActuator(sheet, r, cv); });
        CloseRowBlock(sheet, block, first ? start - 1 : start, end);
        m_pBlock = nullptr;
        first = false;
        last = end;
    }
    // Equals the title row when no item was a listed valve; FillPage uses this to tell whether
    // anything was written.
    return last;
}

bool CSelProdPageTrv::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kTrvColumns, printMode, ProductColumns(epfRD7INFOPRODUCT, epfRD7TECHINFO, {epfRD7RADINFO, 10}), kTrvIdsTitle);
    if (!m_pSheet)
        return false;
    WriteProductPageHeaders(m_pSheet);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // The headers are already in the grid, so the data starts on the first row after them.
    int row = SSGetMaxRows(grid) + 1;
    bool written = false;
    std::vector<CDS_SSelRadSet*> sets;
    // Only older records in the table: the stored part is skipped, the network's valves stay.
    if (m_pPageTable && CollectSets(renumber, sets)) {
        std::vector<CDS_SSel*> fromSelection, fromDirect;
        // Table order is kept within each group.
        for (CDS_SSelRadSet* set : sets)
            (set->IsDirectSelection() ? fromDirect : fromSelection).push_back(set);
        int last = WriteGroup(m_pSheet, row, kTrvIdsFromSelection, fromSelection);
        // An empty group answers row - 1, so row stays where it was. Otherwise one row is left
        // free: a group ending on row 20 puts the next title on row 22.
        if (last >= row) {
            written = true;
            row = last + 2;
        }
        last = WriteGroup(m_pSheet, row, kTrvIdsFromDirect, fromDirect);
        if (last >= row) {
            written = true;
            row = last + 1;
        }
        // Sets the grid's length to just before the remarks. With the first group ending on row 20
        // and no direct selections, row is 22 and the grid is set to 21 rows; with direct
        // selections ending on row 30, row is 31 and the grid is set to 30.
        SSSetMaxRows(grid, row - 1);
        bool remarks = false;
        WriteRemarks(m_pSheet, row, remarks);
        // Read again from the grid, because the remarks may have added rows.
        row = SSGetMaxRows(grid) + 1;
    }
    // The network title goes on row + 1, which leaves row itself free. An answer above the title
    // row means that at least one valve was written.
    if (!m_Items.empty() && WriteNetworkSection(m_pSheet, row + 1) > row + 1)
        written = true;
    RepositionSheets(true);
    return written;
}

// ---- Valve rows --------------------------------------------------------------------------------

void CSelProdPageTrv::WriteValveProduct(CSheetDescription* sheet, int row, CDB_KelProduct* product, int quantity)
{
    if (!sheet || !product)
        return;
    WriteProductLines(sheet, row, product,
                      {{epfRD7INFOPRODUCTNAME, product->GetName()},
                       {epfRD7INFOPRODUCTSIZE, product->GetSize()},
                       {epfRD7INFOPRODUCTCONNECTION, product->GetConnect()},
                       {epfRD7INFOPRODUCTVERSION, product->GetVersion()},
                       {epfRD7INFOPRODUCTPN, TrvText(kTrvIdsPN) + u' ' + product->GetPN()}},
                      quantity, true);
}

int CSelProdPageTrv::WriteFlowLine(CSheetDescription* sheet, int row, double flow)
{
    // When the field is switched off the same row is answered, so the next line moves up and no
    // gap appears. The technical lines are chained through this return value.
    return IsField(epfRD7TECHINFOFLOW) ? WriteCellText(sheet, 6, row, PhysText(PHYS_FLOW, flow, true), false) : row;
}

int CSelProdPageTrv::WriteDpLine(CSheetDescription* sheet, int row, int labelId, double dp, bool notGiven)
{
    // A value that is not given still gets its line, with the "unknown" text in lower case after
    // the label instead of a figure.
    const QString text = notGiven ? TrvText(labelId) + u' ' + TrvText(kTrvIdsUnknown).toLower()
                                  : TrvText(labelId) + QStringLiteral(" = ") + PhysText(PHYS_DIFFPRESS, dp, true);
    return WriteCellText(sheet, 6, row, text, false);
}

int CSelProdPageTrv::WriteSSelSupplyValve(CSheetDescription* sheet, int row, CDS_SSelRadSet* set)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    // The supply valve may be of either class; past the check below, a null thermo means that
    // limited is set. Any other product writes nothing.
    auto* thermo = set ? dynamic_cast<CDB_ThermostaticValve*>(set->GetSupplyValveIDPtr().MP) : nullptr;
    auto* limited = set ? dynamic_cast<CDB_FlowLimitedControlValve*>(set->GetSupplyValveIDPtr().MP) : nullptr;
    if (!grid || (!thermo && !limited))
        return row;
    CDB_KelProduct* valve = thermo ? static_cast<CDB_KelProduct*>(thermo) : limited;
    StartDataRows(grid);
    const int quantity = set->GetpSelInfos()->GetQuantity();
    // The articles are added here, ahead of the early return, so a directly selected valve reaches
    // the order list too.
    AddValveArticles(valve, quantity, set->GetAccessoryList(), set->IsSelectedAsAPackage(false));
    WriteValveProduct(sheet, row, valve, quantity);
    // A direct selection shows the product alone, without technical or radiator data. The grid's
    // last row is answered because the product lines may reach further down than any single
    // column.
    if (set->IsDirectSelection())
        return SSGetMaxRows(grid);
    // The dash goes on the same row as the first technical line, so it remains only when no line
    // is written there.
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = WriteFlowLine(sheet, row, set->GetQ());
    const QString typeID = valve->GetTypeIDPtr().ID;
    if (thermo) {
        // A pressure drop of -1 drops the line altogether; any other value not above 0 shows the
        // label with "unknown".
        const double dp = set->GetSupplyValveDp();
        if (IsField(epfRD7TECHINFODP) && dp != -1)
            next = WriteDpLine(sheet, next, kTrvIdsDp, dp, !(dp > 0));
        if (IsField(epfRD7TECHINFOSETTING) && typeID == QLatin1String("TRVTYPE_PRESET")) {
            QString text = TrvText(kTrvIdsSetting) + QStringLiteral(" = ");
            if (const CDB_ThermoCharacteristic* c = thermo->GetThermoCharacteristic()) {
                // A maximum of -1 stands for none and never earns the star. With a maximum of 7, a
                // setting of 7 is starred and one of 6 is not. Without a characteristic the label
                // stays without a figure.
                const double maximum = c->GetMaxSetting();
                text += SettingText(set->GetSetting(), c, maximum != -1 && maximum == set->GetSetting());
            }
            next = WriteCellText(sheet, 6, next, text, false);
        }
        // Here -1 leaves the line out and exactly 0 is shown as "unknown".
        const double available = set->GetDp();
        if (IsField(epfRD7TECHINFODPTOT) && available != -1)
            next = WriteDpLine(sheet, next, kTrvIdsAvailDp, available, available == 0);
    } else {
        const CDB_FLCVCharacteristic* c = limited->GetFLCVCharacteristic();
        if (IsField(epfRD7TECHINFOSETTING) && typeID == QLatin1String("TRVTYPE_FLOWLIMITED")) {
            QString text = TrvText(kTrvIdsSetting) + QStringLiteral(" = ");
            if (c) {
                const double maximum = c->GetMaxSetting();
                text += SettingText(set->GetSetting(), c, maximum != -1 && maximum == set->GetSetting());
            }
            next = WriteCellText(sheet, 6, next, text, false);
        }
        if (IsField(epfRD7TECHINFODPMIN)) {
            // A missing characteristic and an answer of -1 are treated alike: the placeholder from
            // GetNumberPunctuation takes the place of the figure.
            const double dpmin = c ? c->GetDpmin(set->GetSetting()) : -1;
            next = WriteCellText(sheet, 6, next,
                                 TrvText(kTrvIdsDpmin) + (dpmin == -1 ? GetNumberPunctuation() : PhysText(PHYS_DIFFPRESS, dpmin, true)),
                                 false);
        }
        if (IsField(epfRD7TECHINFOFLOWRANGE)) {
            // The two limits are written without a unit, which follows once after the bracket;
            // each limit falls back to the placeholder on its own.
            const auto flow = [](double q) { return q == -1 ? GetNumberPunctuation() : PhysText(PHYS_FLOW, q, false); };
            const double lo = c ? c->GetLowestFlow() : -1, hi = c ? c->GetHighestFlow() : -1;
            next = WriteCellText(sheet, 6, next,
                                 TrvText(kTrvIdsFlowRange) + u'[' + flow(lo) + u';' + flow(hi) + QStringLiteral("] ") +
                                     CreateUnitDB().GetDefaultUnitName(PHYS_FLOW),
                                 false);
        }
    }
    // Starts on the valve's first row, beside the technical lines. Its own end needs no tracking,
    // since the grid's last row is answered.
    WriteRadiatorColumn(sheet, row, set);
    return SSGetMaxRows(grid);
}

int CSelProdPageTrv::WriteSSelOtherInsert(CSheetDescription* sheet, int row, CDS_SSelRadSet* set)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !set)
        return row;
    StartDataRows(grid);
    // An insert has no product to take lines from, so name, article number and quantity are
    // written by hand: a fixed text, a dash and the plain count. No article is added.
    WriteCellText(sheet, 5, row, TrvText(kTrvIdsOtherInsert), false);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    if (IsField(epfQUANTITY))
        WriteCellText(sheet, 10, row, QString::number(set->GetpSelInfos()->GetQuantity()), false);
    if (set->IsDirectSelection())
        return SSGetMaxRows(grid);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = WriteFlowLine(sheet, row, set->GetQ());
    // The insert is known by its Kv alone: that line is always shown.
    next = WriteCellText(sheet, 6, next,
                         GetKvsLabel() + QStringLiteral(" = ") +
                             QString(FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, set->GetInsertKv()), 3, 2, false)),
                         false);
    const double dp = set->GetSupplyValveDp();
    // Unlike for a catalogue valve, -1 is not left out here: every value not above 0 gives the
    // "unknown" line.
    if (IsField(epfRD7TECHINFODP))
        next = WriteDpLine(sheet, next, kTrvIdsDp, dp, !(dp > 0));
    const double available = set->GetDp();
    if (IsField(epfRD7TECHINFODPTOT) && available != -1)
        next = WriteDpLine(sheet, next, kTrvIdsAvailDp, available, available == 0);
    WriteRadiatorColumn(sheet, row, set);
    return SSGetMaxRows(grid);
}

int CSelProdPageTrv::WriteRadiatorColumn(CSheetDescription* sheet, int row, const CDS_SSelRadSet* set)
{
    RadInfos r;
    set->GetRadInfos(&r);
    WriteCellText(sheet, 7, row, QStringLiteral("-"), false);
    int next = row;
    const auto line = [&](int labelId, const QString& value) {
        next = WriteCellText(sheet, 7, next, TrvText(labelId) + u' ' + value, false);
    };
    if (IsField(epfRD7RADINFOREQPOW) && r.dRequiredHeatOutput > 0)
        line(kTrvIdsPreq, PhysText(PHYS_POWER, r.dRequiredHeatOutput, true));
    const bool room = IsField(epfRD7RADINFOTROOM), supply = IsField(epfRD7RADINFOTSUPPLY);
    // Room and supply temperature share one line, which is written when either field is switched
    // on.
    if (room || supply) {
        QString text;
        if (room && r.dRoomTemperature > 0) {
            text = TrvText(kTrvIdsTi) + u' ' + PhysText(PHYS_TEMP, r.dRoomTemperature, true);
            if (supply)
                text += QStringLiteral("; ");
        }
        if (supply && r.dSupplyTemperature > 0)
            text += TrvText(kTrvIdsTs) + u' ' + PhysText(PHYS_TEMP, r.dSupplyTemperature, true);
        next = WriteCellText(sheet, 7, next, text, false);
    }
    // Supply minus return, for example 70 and 55 degrees give 15. No line appears when the return
    // is as warm as the supply or warmer.
    const double dT = r.dSupplyTemperature - r.dReturnTemperature;
    if (IsField(epfRD7RADINFODELTAT) && dT > 0)
        line(kTrvIdsDT, PhysText(PHYS_DIFFTEMP, dT, true));
    if (IsField(epfRD7RADINFOINSTPOW) && r.dInstalledPower > 0) {
        // The nominal supply, return and room temperatures, in that order, replace the %1 inside
        // the localized label; the installed power follows on a line of its own.
        const QString nominal = QStringLiteral(" (") + PhysText(PHYS_TEMP, r.dNCSupplyT, true) + u'/' +
                                PhysText(PHYS_TEMP, r.dNCReturnT, true) + u'/' + PhysText(PHYS_TEMP, r.dNCRoomT, true) + u')';
        next = WriteCellText(sheet, 7, next, TrvText(kTrvIdsPinst).replace(QStringLiteral("%1"), nominal), false);
        next = WriteCellText(sheet, 7, next, PhysText(PHYS_POWER, r.dInstalledPower, true), false);
    }
    return next;
}

int CSelProdPageTrv::WriteSSelReturnValve(CSheetDescription* sheet, int row, CDS_SSelRadSet* set)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* valve = set ? dynamic_cast<CDB_KelProduct*>(set->GetReturnValveIDPtr().MP) : nullptr;
    if (!grid || !valve)
        return row;
    StartDataRows(grid);
    const int quantity = set->GetpSelInfos()->GetQuantity();
    // The return valve brings its own accessory list but takes the set's quantity and package
    // state.
    AddValveArticles(valve, quantity, set->GetRVAccessoryList(), set->IsSelectedAsAPackage(false));
    WriteValveProduct(sheet, row, valve, quantity);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = WriteFlowLine(sheet, row, set->GetQ());
    // The pressure drop is printed as a figure whatever its value, without the "unknown" text used
    // for the supply valve.
    if (IsField(epfRD7TECHINFODP))
        next = WriteDpLine(sheet, next, kTrvIdsDp, set->GetReturnValveDp(), false);
    if (IsField(epfRD7TECHINFOSETTING) && set->GetRVMode() == 2) {
        const CDB_Characteristic* c = valve->GetValveCharacteristic();
        const double setting = set->GetReturnValveSetting();
        // Here 0 stands for no maximum, so a return valve without a characteristic shows its
        // setting without the star.
        const double maximum = c ? c->GetMaxSetting() : 0;
        WriteCellText(sheet, 6, next,
                      TrvText(kTrvIdsSetting) + QStringLiteral(" = ") + SettingText(setting, c, maximum != 0 && maximum == setting),
                      false);
    }
    const int last = SSGetMaxRows(grid);
    // The method is public and may run with no block open, so the pointer is tested first.
    if (m_pBlock)
        m_pBlock->AddRowRange(row, last, valve);
    return last;
}

int CSelProdPageTrv::WriteNetworkTrv(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* valve = cv ? dynamic_cast<CDB_KelProduct*>(cv->GetCvIDPtr().MP) : nullptr;
    if (!grid || !valve)
        return row;
    StartDataRows(grid);
    // Each network valve is listed singly with quantity 1; equal valves are not added together
    // here.
    AddNetworkTrvArticles(valve, 1);
    WriteValveProduct(sheet, row, valve, 1);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = WriteFlowLine(sheet, row, cv->GetQ());
    if (IsField(epfRD7TECHINFODP))
        next = WriteDpLine(sheet, next, kTrvIdsDp, cv->GetDp(), !(cv->GetDp() > 0));
    const double setting = cv->GetSetting();
    // A setting of 0 counts as none and gives no line.
    if (IsField(epfRD7TECHINFOSETTING) && setting != 0) {
        const auto* thermo = dynamic_cast<CDB_ThermostaticValve*>(valve);
        const CDB_ThermoCharacteristic* c = thermo ? thermo->GetThermoCharacteristic() : nullptr;
        QString value;
        // Below the first whole turn the TRV2 family shows no figure.
        if (valve->GetFamilyIDPtr().ID == QLatin1String("FAM_TRV2") && setting < 1) {
            value = QStringLiteral("<1**");
        } else {
            const double maximum = c ? c->GetMaxSetting() : -1;
            // The star is given from 98 % of the maximum: with a maximum of 8 the limit is 7.84,
            // so 7.9 is starred and 7.8 is not. The figure shown remains the setting itself.
            value = SettingText(setting, c, maximum != -1 && setting >= 0.98 * maximum);
        }
        WriteCellText(sheet, 6, next, TrvText(kTrvIdsSetting) + QStringLiteral(" = ") + value, false);
    }
    return SSGetMaxRows(grid);
}

// ---- Head and actuator card --------------------------------------------------------------------

int CSelProdPageTrv::WriteSSelActuator(CSheetDescription* sheet, int row, CDS_SSelRadSet* set)
{
    auto* actuator = set ? dynamic_cast<CDB_Actuator*>(set->GetActuatorIDPtr().MP) : nullptr;
    if (!actuator)
        return row;
    return WriteActuatorRows(sheet, row, actuator, set->GetpSelInfos()->GetQuantity(), &set->GetActrAccessoryList(),
                             set->IsSelectedAsAPackage(false));
}

int CSelProdPageTrv::WriteNetworkActuator(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv)
{
    auto* actuator = cv ? dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP) : nullptr;
    if (!actuator)
        return row;
    const auto* valve = dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP);
    // The actuator counts as part of a package only if the valve is a CDB_ControlValve, belongs to
    // a set, and the set choice is 1.
    const bool package = valve && valve->GetPartOfaSet() != 0 && cv->GetCvActrSetChoice() == 1;
    return WriteActuatorRows(sheet, row, actuator, 1, nullptr, package);
}

int CSelProdPageTrv::WriteActuatorRows(CSheetDescription* sheet, int row, CDB_Actuator* actuator, int quantity,
                                       CAccessoryList* accessories, bool package)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !actuator || quantity <= 0)
        return row;
    StartDataRows(grid);
    AddActuatorArticle(actuator, quantity, accessories, package);
    // Red lines and the status row under them for a deleted or unavailable actuator.
    WriteArticleNumber(sheet, 8, row, actuator, actuator->GetReference());
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    WriteQuantityAndPrice(sheet, row, actuator, quantity, true);
    WriteCellText(sheet, 5, row, actuator->GetName(), false);
    grid->SetTextPatternProperty(TP_HALIGN, kTrvAlignLeftTop);
    // The name fills the first row; every further line takes one row, and an empty description
    // takes none.
    int next = row + 1;
    const QString description = actuator->GetDescription();
    if (!description.isEmpty()) {
        WriteCellText(sheet, 5, next, description, false);
        // Spans columns 5 and 6, which is possible because column 6 holds nothing but the dash on
        // the card's first row.
        SpanCells(sheet, 5, next, 2, 1);
        ++next;
    }
    const auto line = [&](int labelId, const QString& value) {
        // Label and value are joined without a separator, so the electric actuator's values bring
        // their own " : ".
        WriteCellText(sheet, 5, next, TrvText(labelId) + value, false);
        SpanCells(sheet, 5, next, 2, 1);
        ++next;
    };
    // An actuator that is neither a thermostatic head nor electric keeps just its name and
    // description.
    if (const auto* head = dynamic_cast<CDB_ThermostaticActuator*>(actuator)) {
        const SHeadTexts t = HeadTexts(head);
        line(kTrvIdsSettingRange, t.range);
        line(kTrvIdsCapillary, t.capillary);
        line(kTrvIdsHysteresis, t.hysteresis);
        line(kTrvIdsFrost, t.frost);
    } else if (const auto* electric = dynamic_cast<CDB_ElectroActuator*>(actuator)) {
        // A non-zero opening type means a rotary actuator, rated by torque; otherwise the same
        // value is labelled as a force.
        const bool rotary = electric->GetOpeningType() != 0;
        line(rotary ? kTrvIdsMaxTorque : kTrvIdsMaxForce, QStringLiteral(" : ") + electric->GetMaxForceTorqueStr(0, true));
        line(kTrvIdsActuatingTime, QStringLiteral(" : ") + electric->GetActuatingTimesStr(electric->GetStroke(), true));
        QString ip = electric->GetIPxxAuto();
        // A second protection class follows in brackets, so IP54 with IP40 reads "IP54(IP40)".
        if (!electric->GetSecondIPxx().isEmpty())
            ip += u'(' + electric->GetSecondIPxx() + u')';
        line(kTrvIdsIP, QStringLiteral(" : ") + ip);
        line(kTrvIdsPowerSupply, QStringLiteral(" : ") + electric->GetPowerSupplyStr());
        line(kTrvIdsInput, QStringLiteral(" : ") + electric->GetSignalsStr(true));
        // The signal text answers "-" for none; the row shows its own wider dash then.
        const bool noOutput = electric->GetOutputSignalCount() == 0 || !electric->GetOutputSignalIDPtr(0).MP;
        line(kTrvIdsOutput, noOutput ? QStringLiteral(" :    -") : QStringLiteral(" : ") + electric->GetSignalsStr(false));
    }
    grid->SetTextPatternProperty(TP_HALIGN, kTrvAlignLeftMiddle);
    const int last = SSGetMaxRows(grid);
    if (m_pBlock)
        m_pBlock->AddRowRange(row, last, actuator);
    return last;
}

// ---- Articles ----------------------------------------------------------------------------------

void CSelProdPageTrv::AddValveArticles(CDB_KelProduct* product, int quantity, CAccessoryList& accessories, bool inSet)
{
    if (!GetArticleGroupList() || !product || quantity <= 0)
        return;
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(product, quantity, false);
    // The accessories are attached to the valve's container, so the valve has to be added to the
    // group before them.
    AddAccessoryListArticles(accessories, container, quantity, inSet, 1);
    AddArticleGroup(&group);
    if (product->HasConnTab()) {
        AddConnectionPieceArticle(product, quantity, true);
        AddConnectionPieceArticle(product, quantity, false);
    }
}

void CSelProdPageTrv::AddNetworkTrvArticles(CDB_KelProduct* product, int quantity)
{
    if (!GetArticleGroupList() || !product || quantity <= 0)
        return;
    CArticleGroup group;
    if (CArticleContainer* container = group.AddArticle(product, quantity, false)) {
        QString description = product->GetName() + QStringLiteral("; ") + product->GetVersion();
        const QString connection = product->GetConnect();
        // Only the part after the first slash is used: "A/B" adds "; B" and "A/B/C" adds "; B/C".
        // A connection without a slash adds nothing.
        if (const int slash = int(connection.indexOf(u'/')); slash >= 0)
            description += QStringLiteral("; ") + connection.mid(slash + 1);
        container->GetMainArticle().SetDescription(description);
    }
    AddArticleGroup(&group);
    if (product->HasConnTab()) {
        AddConnectionPieceArticle(product, quantity, true);
        AddConnectionPieceArticle(product, quantity, false);
    }
}

void CSelProdPageTrv::AddActuatorArticle(CDB_Actuator* actuator, int quantity, CAccessoryList* accessories, bool package)
{
    if (!GetArticleGroupList() || !actuator || quantity <= 0)
        return;
    auto article = std::make_unique<CArticleInfo>();
    article->SetID(actuator->GetID());
    const QString description = ActuatorArticleDescription(actuator);
    article->SetDescription(description);
    QString number = actuator->GetReference();
    QString local = LocalArticleNumber(number);
    article->SetPrice(ArticlePriceOf(actuator->GetArtNum(true)));
    article->SetQuantity(quantity);
    // Both numbers are stored only after this call has had them, so the article carries whatever
    // it leaves in them.
    article->MarkAvailability(actuator, number, local);
    article->SetArticleNumber(number);
    article->SetLocArtNum(local.isEmpty() ? QStringLiteral("-") : local);
    CArticleGroup group;
    CArticleContainer* container = group.AddArticle(article.get(), false);
    // Null for a network actuator, which is listed without accessories.
    if (accessories)
        AddAccessoryListArticles(*accessories, container, quantity, package, 1);
    AddArticleGroup(&group);
}
