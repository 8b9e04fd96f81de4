// The control products page: its grid, the fill cycle with its groups, the conversion of
// orphaned selections and the two direct-selection groups. The rows of one product are in
// selprodpagectrl_rows.cpp, the order-list entries in selprodpagectrl_articles.cpp.

#include "selprod/pages/selprodpagectrl.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/cvkinds.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/table.h"
#include "network/components/cv.h"
#include "project/datastruct.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/techparam.h"

#include <algorithm>

namespace {

constexpr int kCtrlColumns = 15;
constexpr int kCtrlIdsGridTitle = 22813;
constexpr int kCtrlIdsDirectActuators = 22890;
constexpr int kCtrlIdsDirectAccessories = 22891;
constexpr int kCtrlIdsNetworkCv = 22851;
constexpr int kCtrlIdsNetworkPICv = 23001;
constexpr int kCtrlIdsPriceHeader = 21615;
constexpr int kCtrlIdsTotalHeader = 21616;
// Border sides and styles.
constexpr int kCtrlSideBottom = 8;
constexpr int kCtrlSideTopBottom = 12;
constexpr int kCtrlStyleSolid = 1;
constexpr int kCtrlStyleDashed = 12;
constexpr quint32 kCtrlGridColour = quint32(-1);
constexpr int kCtrlHeaderPattern = 7;

QString CtrlText(int id) { return AppServices().LoadLocalizedString(id); }

// The six stored groups: title, the valve kind and the direct-selection flag.
enum class ECtrlKind { BCv, Cv, PICv };
struct SCtrlGroup {
    int titleId;
    ECtrlKind kind;
    bool direct;
};
// The array order is the order of the groups on the page. WriteStoredGroups tests each selection
// against each entry, so a selection is listed once only as long as its valve answers to a single
// kind.
constexpr SCtrlGroup kCtrlGroups[] = {{23386, ECtrlKind::BCv, false}, {23387, ECtrlKind::BCv, true},
                                      {22861, ECtrlKind::Cv, false},  {22862, ECtrlKind::Cv, true},
                                      {23000, ECtrlKind::PICv, false}, {23002, ECtrlKind::PICv, true}};

bool IsOfKind(const CDB_RegulatingValve* valve, ECtrlKind kind)
{
    // The switch has no default, so a compiler can warn when a new kind is added without a case.
    switch (kind) {
    case ECtrlKind::BCv: return valve->IsBCv();
    case ECtrlKind::Cv: return valve->IsCv();
    case ECtrlKind::PICv: return valve->IsPICv();
    }
    return false;
}

// Serves the three record types of the table alike. ByRowLaterFirst dereferences the result
// unchecked, so a record needs its infos before it is sorted.
template <class Record>
CSelectedInfos* InfosOf(Record* record)
{
    return record->GetpSelInfos();
}

// By row number ascending; of equal numbers the record met later comes first.
template <class Record>
std::vector<Record*> ByRowLaterFirst(const std::vector<Record*>& records)
{
    // The position is kept beside the record because std::sort is not stable; comparing it on
    // equal row numbers makes the order definite. Records with rows 2, 1, 2 at positions 0, 1, 2
    // come out as positions 1, 2, 0.
    std::vector<std::pair<size_t, Record*>> order;
    for (size_t i = 0; i < records.size(); ++i)
        order.emplace_back(i, records[i]);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        const int ra = InfosOf(a.second)->GetRowIndex(), rb = InfosOf(b.second)->GetRowIndex();
        return ra != rb ? ra < rb : a.first > b.first;
    });
    std::vector<Record*> out;
    for (const auto& entry : order)
        out.push_back(entry.second);
    return out;
}

} // namespace

CSelProdPageCtrl::CSelProdPageCtrl(CArticleGroupList* articles, QWidget* parent) : CSelProdPageCtrl(5, articles, parent) {}

CSelProdPageCtrl::CSelProdPageCtrl(int pageNumber, CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(pageNumber, articles, true, parent)
{
}

bool CSelProdPageCtrl::PrepareList(const ItemList& items)
{
    return PrepareTableList(QStringLiteral("CTRLVALVE_TAB"), items);
}

void CSelProdPageCtrl::WriteColumnHeaders(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool price = Options().bPriceUsed;
    grid->SetTextPattern(kCtrlHeaderPattern);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    // Without technical parameters the currency stays empty and the price headers show a bare pair
    // of brackets.
    const QString currency = m_pTechParams ? m_pTechParams->GetCurrencyText() : QString();
    const std::pair<int, int> texts[] = {{2, 21607}, {3, 21608}, {4, 21609}, {5, 21610}, {6, 21611},
                                         {8, 21612}, {9, 21613}, {10, 21614}, {13, 21617}};
    // Wrapping is off for columns 2 to 5 and on from column 6. The list ends with column 13, so
    // wrapping is still on when the two-line price headers are written below; keep a wrapped
    // column last.
    for (const auto& [col, id] : texts) {
        grid->SetTextPatternProperty(TP_WORDWRAP, col >= 6);
        WriteCellText(sheet, col, 4, CtrlText(id), false);
    }
    if (price) {
        WriteCellText(sheet, 11, 4, CtrlText(kCtrlIdsPriceHeader) + QStringLiteral("\r\n[") + currency + u']', false);
        WriteCellText(sheet, 12, 4, CtrlText(kCtrlIdsTotalHeader) + QStringLiteral("\r\n[") + currency + u']', false);
    }
    grid->SetBorder(2, 4, 13, 4, true, kCtrlSideTopBottom, kCtrlStyleSolid, kCtrlGridColour);
    SSSetFreeze(grid, 0, 4);
    // FillPage starts its first group one row after the grid's last, so with five rows the first
    // title lands in row 6 and row 5 stays empty under the headers.
    EnsureRowCount(sheet, 5);
}

// ---- Stored records ---------------------------------------------------------------------------

void CSelProdPageCtrl::CollectRecord(CData* object, SStored& stored, std::vector<CDS_SSelCtrl*>& orphans)
{
    // An object without selection infos has no row number to sort by, so it is passed over and not
    // listed.
    auto* infos = dynamic_cast<CSelectedInfos*>(object->GetpSelectedInfos());
    if (!infos)
        return;
    const int row = infos->GetRowIndex();
    if (auto* selection = dynamic_cast<CDS_SSelCtrl*>(object)) {
        // An orphan is set aside before its row number counts towards the largest. Its number can
        // still count later, through the records ConvertOrphan makes from it, which come back
        // through this method.
        if (!selection->GetProductIDPtr().MP) {
            orphans.push_back(selection);
            return;
        }
        stored.selections.push_back(selection);
        // The largest number is kept separately for each record type, because NumberRows numbers
        // selections, actuators and accessories independently.
        stored.largestSelection = std::max(stored.largestSelection, row);
    } else if (auto* accessory = dynamic_cast<CDS_Accessory*>(object)) {
        stored.accessories.push_back(accessory);
        stored.largestAccessory = std::max(stored.largestAccessory, row);
    } else if (auto* actuator = dynamic_cast<CDS_Actuator*>(object)) {
        stored.actuators.push_back(actuator);
        stored.largestActuator = std::max(stored.largestActuator, row);
    }
}

void CSelProdPageCtrl::CollectStored(SStored& stored)
{
    // The conversion inserts and deletes children: walking while it does so would make the list
    // depend on where the new records land, so the orphans wait for the end of the walk.
    std::vector<CDS_SSelCtrl*> orphans;
    for (IDPTR ref = m_pPageTable->GetFirst(); ref.MP; ref = m_pPageTable->GetNext())
        CollectRecord(ref.MP, stored, orphans);
    // Only fills the parameter: ConvertOrphan makes actuator and accessory records, never
    // selections, so nothing is added to it and no second round of conversion is needed.
    std::vector<CDS_SSelCtrl*> none;
    for (CDS_SSelCtrl* orphan : orphans)
        for (CData* record : ConvertOrphan(orphan))
            CollectRecord(record, stored, none);
}

// Makes at most two records: one for the actuator with its accessories, one for the first adapter.
// An orphan with both yields two, one with neither yields an empty list and stays in the table.
// The selection may be deleted here, so the caller must not use the pointer afterwards.
std::vector<CData*> CSelProdPageCtrl::ConvertOrphan(CDS_SSelCtrl* selection)
{
    std::vector<CData*> made;
    if (!m_pProject || !selection->GetpSelInfos())
        return made;
    if (const IDPTR actuator = selection->GetActuatorIDPtr(); actuator.MP) {
        IDPTR ref;
        if (m_pProject->CreateObject(ref, QStringLiteral("CDS_Actuator"))) {
            auto* record = static_cast<CDS_Actuator*>(ref.MP);
            // The unchecked cast relies on the class name given to CreateObject just above; the
            // two must be changed together.
            record->SetIDPtr(actuator);
            // The new record takes over the selection's infos, from which CollectRecord then reads
            // its row number. An actuator and an adapter from the same orphan each get their own
            // copy.
            selection->GetpSelInfos()->CopyTo(*record->GetpSelInfos());
            CAccessoryList list = selection->GetActrAccessoryList();
            // The list has no count check here; an item of category -1 marks its end.
            for (auto item = list.GetFirst(); item.Category != -1; item = list.GetNext())
                record->AddAccessoryEntry({item.IDPtr, item.ByPair});
            m_pPageTable->Insert(ref, true);
            made.push_back(record);
        }
    }
    CAccessoryList adapters = selection->GetAccessoryList();
    // The category is tested again because GetFirst returns an item even when the list has none of
    // category 1. Further entries of that category are not converted.
    if (const auto adapter = adapters.GetFirst(1); adapter.Category == 1) {
        IDPTR ref;
        if (m_pProject->CreateObject(ref, QStringLiteral("CDS_Accessory"))) {
            auto* record = static_cast<CDS_Accessory*>(ref.MP);
            record->SetIDPtr(adapter.IDPtr);
            selection->GetpSelInfos()->CopyTo(*record->GetpSelInfos());
            m_pPageTable->Insert(ref, true);
            made.push_back(record);
        }
    }
    // The selection goes only once a record has taken its place, otherwise its data would be lost.
    // It leaves the table before the object is deleted, so the table does not hold a reference to
    // a deleted object, and its reference is fetched while it still exists.
    if (!made.empty()) {
        IDPTR ref = selection->GetIDPtr();
        m_pPageTable->Remove(ref);
        m_pProject->DeleteObject(ref, true);
    }
    return made;
}

// Must run before the records are written, since ByRowLaterFirst sorts by these numbers. With rows
// 3, 0, 5, 0 and a largest of 5, the result is 3, 6, 5, 7; with renumber it is 1, 2, 3, 4.
template <class Record>
void CSelProdPageCtrl::NumberRows(std::vector<Record*>& records, int largest, bool renumber)
{
    // Renumbering (Apply sorting without keys) numbers the records in the table's order.
    for (size_t i = 0; i < records.size(); ++i) {
        CSelectedInfos* infos = records[i]->GetpSelInfos();
        if (renumber)
            infos->SetRowIndex(int(i) + 1);
        else if (infos->GetRowIndex() == 0)
            infos->SetRowIndex(++largest);
    }
}

// ---- Blocks -----------------------------------------------------------------------------------

int CSelProdPageCtrl::AppendPart(CSheetDescription* sheet, int last, const std::function<int(int)>& write)
{
    // The line is drawn before the part is written, while last is still the final row of the part
    // above.
    sheet->GetSSheetPointer()->SetBorder(2, last, 13, last, true, kCtrlSideBottom, kCtrlStyleDashed, kCtrlGridColour);
    // The maximum keeps the block from shrinking when a part writes nothing and answers an earlier
    // row.
    return std::max(last, write(last + 1));
}

// Expects the caller to have cleared m_CurrentBlock and set its sheet. The solid line is drawn on
// the same side of the same row as the dashed ones, so it has to come after all parts are written.
void CSelProdPageCtrl::CloseBlock(CSheetDescription* sheet, int displayFirst, int last)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetBorder(2, last, 13, last, true, kCtrlSideBottom, kCtrlStyleSolid, kCtrlGridColour);
    m_CurrentBlock.m_iDisplayFirstRow = displayFirst;
    m_CurrentBlock.m_iDisplayLastRow = last;
    AddRowBlock(m_CurrentBlock);
    // For the first block of a group displayFirst is the title row, which ties the title to that
    // block in one row group.
    grid->SetRowsInGroup(displayFirst, last, true);
}

int CSelProdPageCtrl::WriteSSelBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_SSelCtrl* selection)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    m_CurrentBlock.Clear();
    m_CurrentBlock.m_pSheet = sheet;
    m_CurrentBlock.m_pObject = selection;
    int last = first;
    if (dynamic_cast<CDB_ControlValve*>(selection->GetProductIDPtr().MP)) {
        // The block takes at least its first row, even if the row writer answers less.
        last = std::max(first, WriteSSelValveRows(sheet, first, selection));
        // Read after the valve rows and before any accessory or actuator part, so the merged cells
        // in columns 2 to 4 cover the valve alone. With first 7 and a grid ending at row 12, each
        // span is 6 rows high.
        const int gridLast = SSGetMaxRows(grid);
        for (int col = 2; col <= 4; ++col)
            grid->AddCellSpan(col, first, 1, gridLast - first + 1);
        if (selection->GetAccessoryList().GetCount() > 0)
            last = AppendPart(sheet, last, [&](int row) { return WriteSSelAccessoryRows(sheet, row, selection, true); });
    }
    // Only an electric actuator gets rows here. Its accessories are tested separately below, so
    // they are written whenever the list has entries.
    if (dynamic_cast<CDB_ElectroActuator*>(selection->GetActuatorIDPtr().MP))
        last = AppendPart(sheet, last, [&](int row) { return WriteSSelActuatorRows(sheet, row, selection); });
    if (selection->GetActrAccessoryList().GetCount() > 0)
        last = AppendPart(sheet, last, [&](int row) { return WriteSSelAccessoryRows(sheet, row, selection, false); });
    CloseBlock(sheet, firstOfGroup ? first - 1 : first, last);
    AddSSelArticles(selection);
    return last;
}

// Answers the row after the last block, or the start row unchanged when no selection fits a group.
// The selections must already be numbered.
int CSelProdPageCtrl::WriteStoredGroups(CSheetDescription* sheet, int row, const std::vector<CDS_SSelCtrl*>& selections)
{
    bool written = false;
    for (const SCtrlGroup& group : kCtrlGroups) {
        std::vector<CDS_SSelCtrl*> members;
        for (CDS_SSelCtrl* s : selections) {
            auto* valve = dynamic_cast<CDB_RegulatingValve*>(s->GetProductIDPtr().MP);
            // A resolving project link means the valve belongs to the network, whose valves
            // WriteNetworkGroups lists from the page's items instead.
            if (valve && !s->GetProjectLinkIDPtr().MP && s->IsDirectSelection() == group.direct && IsOfKind(valve, group.kind))
                members.push_back(s);
        }
        if (members.empty())
            continue;
        // Leaves one empty row between groups. If a group ends at row 14, row is 15 and the next
        // title goes to 16. The first group written gets no gap.
        if (written)
            ++row;
        WriteTitleRow(sheet, group.titleId, false, row);
        int last = row;
        bool first = true;
        // Sorting happens within the group, while the numbers run over all selections, so the
        // numbers inside one group may have gaps.
        for (CDS_SSelCtrl* s : ByRowLaterFirst(members)) {
            last = WriteSSelBlock(sheet, last + 1, first, s);
            first = false;
        }
        row = last + 1;
        written = true;
    }
    return row;
}

bool CSelProdPageCtrl::FillDirectActuators(CSheetDescription* sheet, std::vector<CDS_Actuator*> records)
{
    if (!sheet || records.empty())
        return false;
    CSSheet* grid = sheet->GetSSheetPointer();
    // FillPage has set the grid's last row to the empty row after the stored groups, so the title
    // goes below it: groups ending at row 14 leave 15 empty and put the title in 16.
    const int title = SSGetMaxRows(grid) + 1;
    WriteTitleRow(sheet, kCtrlIdsDirectActuators, false, title);
    int last = title;
    bool first = true;
    for (CDS_Actuator* record : ByRowLaterFirst(records)) {
        const int start = last + 1;
        m_CurrentBlock.Clear();
        m_CurrentBlock.m_pSheet = sheet;
        m_CurrentBlock.m_pObject = record;
        last = std::max(start, WriteDirectActuatorRows(sheet, start, record));
        // Drawn whether or not accessories follow; without any, CloseBlock draws its solid line on
        // this same row.
        grid->SetBorder(2, last, 13, last, true, kCtrlSideBottom, kCtrlStyleDashed, kCtrlGridColour);
        // The accessories up to the first that no longer resolves, by name.
        std::vector<std::pair<CDB_Accessory*, bool>> accessories;
        // Kept apart from the rows because only those are sorted by name; the order list receives
        // the accessories in the record's own order.
        std::vector<std::pair<IDPTR, bool>> articles;
        for (const CDS_Actuator::AccessoryEntry& entry : record->GetAccessories()) {
            IDPTR ref = entry.IDPtr;
            auto* accessory = dynamic_cast<CDB_Accessory*>(FollowRef(ref.ID, GetCatalogueDatabase()).MP);
            // Stops both lists at once, so the rows and the order list cover the same accessories.
            if (!accessory)
                break;
            accessories.emplace_back(accessory, entry.ByPair);
            articles.emplace_back(accessory->GetIDPtr(), entry.ByPair);
        }
        std::stable_sort(accessories.begin(), accessories.end(),
                         [](const auto& a, const auto& b) { return a.first->GetName() < b.first->GetName(); });
        // An accessory taken by pair counts as two for one actuator.
        for (const auto& [accessory, byPair] : accessories)
            last = std::max(last, WriteProductRow(sheet, last + 1, accessory, true, byPair ? 2 : 1, nullptr));
        CloseBlock(sheet, first ? start - 1 : start, last);
        AddActuatorArticles(record->GetActuator(), articles, record->GetpSelInfos()->GetQuantity(), false);
        first = false;
    }
    return true;
}

// Each record is a block of its own, without dashed parts. Answers false when nothing was written,
// so that FillPage adds no spacing row.
bool CSelProdPageCtrl::FillDirectAccessories(CSheetDescription* sheet, std::vector<CDS_Accessory*> records)
{
    if (!sheet || records.empty())
        return false;
    CSSheet* grid = sheet->GetSSheetPointer();
    // The title takes the empty row the previous group left.
    const int title = SSGetMaxRows(grid);
    WriteTitleRow(sheet, kCtrlIdsDirectAccessories, false, title);
    int last = title;
    bool first = true;
    for (CDS_Accessory* record : ByRowLaterFirst(records)) {
        const int start = last + 1;
        m_CurrentBlock.Clear();
        m_CurrentBlock.m_pSheet = sheet;
        m_CurrentBlock.m_pObject = record;
        last = std::max(start, WriteDirectAccessoryRow(sheet, start, record, true));
        CloseBlock(sheet, first ? start - 1 : start, last);
        AddAccessoryArticle(record->GetAccessory(), nullptr, record->GetpSelInfos()->GetQuantity(), false);
        first = false;
    }
    return true;
}

// ---- Network valves ---------------------------------------------------------------------------

int CSelProdPageCtrl::WriteNetworkBlock(CSheetDescription* sheet, int first, bool firstOfGroup, CDS_HydroMod::CCv* cv)
{
    // No object is set after the clear, unlike in the stored blocks, because a network valve has
    // no record in the page's table.
    m_CurrentBlock.Clear();
    m_CurrentBlock.m_pSheet = sheet;
    int last = std::max(first, WriteNetworkValveRows(sheet, first, cv));
    if (cv->GetSetAccessoryCount() > 0)
        last = AppendPart(sheet, last, [&](int row) { return WriteNetworkSetAccessoryRows(sheet, row, cv); });
    // The adapter follows the set accessories and comes before the actuator, whereas a stored
    // block puts all the valve's accessories in one part.
    if (auto* adapter = dynamic_cast<CDB_Accessory*>(cv->GetAdapterIDPtr().MP)) {
        const bool priced = cv->GetCvActrSetChoice() != 1;
        last = AppendPart(sheet, last, [&](int row) { return WriteProductRow(sheet, row, adapter, priced, 1, nullptr); });
    }
    if (dynamic_cast<CDB_ElectroActuator*>(cv->GetActrIDPtr().MP))
        last = AppendPart(sheet, last, [&](int row) { return WriteNetworkActuatorRows(sheet, row, cv); });
    CloseBlock(sheet, firstOfGroup ? first - 1 : first, last);
    AddNetworkValveArticles(cv);
    return last;
}

int CSelProdPageCtrl::WriteNetworkGroups(CSheetDescription* sheet, int row)
{
    bool written = false;
    // Two passes over the same items, first for the plain valves, then for the
    // pressure-independent ones. Within a group the valves keep the order of the items, as they
    // carry no row number.
    for (const bool picv : {false, true}) {
        std::vector<CDS_HydroMod::CCv*> members;
        for (const Item& item : m_Items) {
            // The item's pointer may be cast only after its type has been checked; items of other
            // types are skipped.
            auto* cv = item.first == epCv ? static_cast<CDS_HydroMod::CCv*>(item.second) : nullptr;
            CData* product = cv ? cv->GetCvIDPtr().MP : nullptr;
            // A valve without a product is left out of both groups. Any product that is not a
            // pressure-independent control valve falls into the plain group.
            if (product && (dynamic_cast<CDB_PIControlValve*>(product) != nullptr) == picv)
                members.push_back(cv);
        }
        if (members.empty())
            continue;
        if (written)
            ++row;
        WriteTitleRow(sheet, picv ? kCtrlIdsNetworkPICv : kCtrlIdsNetworkCv, false, row);
        int last = row;
        bool first = true;
        for (CDS_HydroMod::CCv* cv : members) {
            last = WriteNetworkBlock(sheet, last + 1, first, cv);
            first = false;
        }
        row = last + 1;
        written = true;
    }
    return row;
}

bool CSelProdPageCtrl::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kCtrlColumns, printMode, ProductColumns(epfCVINFOPRODUCT, epfCVTECHINFO), kCtrlIdsGridTitle);
    if (!m_pSheet)
        return false;
    WriteColumnHeaders(m_pSheet);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Stays the start row of the network groups when there is no stored table.
    int row = SSGetMaxRows(grid) + 1;
    if (m_pPageTable) {
        SStored stored;
        CollectStored(stored);
        QStringList remarks;
        // The remark list is captured by reference and shared by the three calls, so the numbering
        // carries on from selections to actuators to accessories, and WriteRemarks can be called
        // once after them.
        auto number = [&remarks](const auto& records) {
            std::vector<CSelectedInfos*> infos;
            for (auto* record : records)
                infos.push_back(record->GetpSelInfos());
            NumberRemarks(infos, remarks);
        };
        // Remarks in table order, the actuators' and accessories' numbers following.
        number(stored.selections);
        NumberRows(stored.selections, stored.largestSelection, renumber);
        row = WriteStoredGroups(m_pSheet, row, stored.selections);
        // The direct groups find their place from the grid's last row and not from row, so the
        // grid must be brought to this row first.
        SSSetMaxRows(grid, row);
        NumberRows(stored.actuators, stored.largestActuator, renumber);
        number(stored.actuators);
        // Only a written group adds an empty row after itself. FillDirectAccessories puts its
        // title into the grid's last row, which is this one, or the one left by the stored groups
        // when there are no actuators.
        if (FillDirectActuators(m_pSheet, stored.actuators))
            SSSetMaxRows(grid, SSGetMaxRows(grid) + 1);
        NumberRows(stored.accessories, stored.largestAccessory, renumber);
        number(stored.accessories);
        if (FillDirectAccessories(m_pSheet, stored.accessories))
            SSSetMaxRows(grid, SSGetMaxRows(grid) + 1);
        bool written = false;
        WriteRemarks(m_pSheet, SSGetMaxRows(grid) + 1, written);
        // Read again because the direct groups and the remarks may have lengthened the grid since
        // row was set.
        row = SSGetMaxRows(grid) + 1;
    }
    if (!m_Items.empty())
        WriteNetworkGroups(m_pSheet, row);
    RepositionSheets(true);
    update();
    return true;
}
