/*
 * Fills and runs the result sheets of the pressure-maintenance selection. Suggest clears the view,
 * fills the main sheets that fit the input's type and replays the stored choices of an edited
 * record. A click reaches OnProductClicked, which unselects what the new choice replaces;
 * FollowChoice then runs the follow-up selections and fills the dependent sheets. Chosen
 * proposals, buttons and accessory boxes sit in arrays indexed by base id, while sheets are looked
 * up by an id that may also carry a bit for their main sheet. The proposals belong to the source,
 * so Reset drops the pointers before a new fill.
 */
#include "indsel/views/pm/rviewsselpm.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "catalogue/accessory.h"
#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "indsel/views/pm/pmresultsource.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "project/selparameter.h"
#include "project/sselpmaint.h"
#include "ui/textpattern.h"

namespace {

using PL = CSelectPMList;
using PS = CSelectedPMBase;

// Walked wherever one solution has to give way to another; PmIsMain must name the same four
// sheets.
constexpr int kPmMainSheets[] = {CRViewSSelPM::kVesselSheet, CRViewSSelPM::kMembraneSheet,
                                 CRViewSSelPM::kDravanoSheet, CRViewSSelPM::kMeltiroSheet};

bool PmIsMain(int id)
{
    return id == CRViewSSelPM::kVesselSheet || id == CRViewSSelPM::kMembraneSheet
           || id == CRViewSSelPM::kDravanoSheet || id == CRViewSSelPM::kMeltiroSheet;
}

// Stored width records: key, the view's sheet, layout version. The refill sheet has none.
struct PmStoredWidths {
    int key;
    int sheet;
    int version;
};
// The key is the number a record is saved under, not the sheet: key 5 holds sheet 7 and key 23
// holds sheet 5. LoadColumnWidths takes a record only when its version equals the one here, so a
// changed version drops the user's saved widths and leaves the defaults.
constexpr PmStoredWidths kPmStoredWidths[] = {{1, 1, 10}, {2, 2, 10}, {3, 3, 11}, {5, 7, 11}, {7, 9, 11}, {9, 11, 11},
                                              {11, 13, 11}, {13, 15, 11}, {15, 17, 11}, {17, 19, 11}, {23, 5, 11}};

// Default widths in characters, columns 1.. in order.
const std::vector<double>* PmDefaultWidths(int sheetId)
{
    // The tables are static because the caller gets a pointer to them. Entry 0 belongs to column
    // 1, so an added or removed column shifts the entries after it, in each sheet that shares the
    // table.
    static const std::vector<double> summary = {4, 50, 14, 14, 14, 14};
    static const std::vector<double> vessels = {4, 2, 2, 3, 2, 14, 7, 7, 7, 7, 7, 7, 7, 7, 7, 4, 8, 12, 12, 12, 1};
    static const std::vector<double> dravano = {4, 2, 2, 3, 2, 25, 7, 7, 7, 11, 7, 7, 7, 7, 4, 7, 7, 7, 7, 1};
    static const std::vector<double> meltiro = {4, 2, 2, 3, 2, 25, 7, 7, 7, 11, 7, 7, 7, 7, 4, 7, 7, 7, 14, 1};
    static const std::vector<double> unitVessels = {4, 2, 2, 3, 2, 14, 7, 7, 7, 7, 7, 7, 7, 14, 7, 7, 7, 7, 7, 1};
    static const std::vector<double> intermediate = {4, 2, 14, 7, 7, 7, 7, 7, 7, 7, 7, 8, 1};
    static const std::vector<double> skelo = {4, 2, 2, 3, 2, 14, 7, 7, 7, 11, 7, 7, 7, 7, 4, 7, 7, 7, 7, 7, 7, 4, 1};
    static const std::vector<double> brumo = {4, 2, 2, 3, 2, 14, 7, 7, 7, 7, 7, 7, 7, 4, 7, 7, 7, 7, 7, 7, 4, 1};
    static const std::vector<double> refill = {4, 2, 3, 2, 14, 7, 7, 7, 14, 7, 7, 7, 10, 18, 15, 7, 7, 7, 7, 1};
    switch (sheetId) {
    case 1:
    case 2:
        return &summary;
    case 3:
    case 5:
        return &vessels;
    case 7:
        return &dravano;
    case 11:
        return &meltiro;
    case 9:
    case 13:
        return &unitVessels;
    case 15:
        return &intermediate;
    case 17:
        return &skelo;
    case 19:
        return &brumo;
    case 21:
        return &refill;
    // The accessory sheets 4, 6 and so on to 22 end here; InitColumnWidths takes null as nothing
    // to do and not as a failure.
    default:
        return nullptr;
    }
}

QString PmTemp(double t) { return FormatPhysValue(PHYS_TEMP, t, true); }

// The sheets of a main sheet's family below which a following sheet goes, the last its main
// sheet, appended to ids; false, nothing appended, for another sheet.
bool AppendMainSheetIds(int mainId, std::vector<int>& ids)
{
    switch (mainId) {
    case CRViewSSelPM::kVesselSheet:
        ids.insert(ids.end(), {4, 3});
        return true;
    case CRViewSSelPM::kMembraneSheet:
        ids.insert(ids.end(), {6, 5});
        return true;
    // The order runs from the lowest sheet upwards: accessories of the unit's vessels (10), the
    // vessels (9), the unit's accessories (8), the unit (7). Callers take the first one that
    // exists, so a follower lands behind the last open sheet of the family.
    case CRViewSSelPM::kDravanoSheet:
        ids.insert(ids.end(), {10, 9, 8, 7});
        return true;
    case CRViewSSelPM::kMeltiroSheet:
        ids.insert(ids.end(), {14, 13, 12, 11});
        return true;
    default:
        return false;
    }
}

} // namespace

CRViewSSelPM::CRViewSSelPM(QWidget* parent) : CRViewSSelSS(kRightViewIndex, parent) {}

CRViewSSelPM::~CRViewSSelPM() = default;

// A non-null answer also proves that m_pSource is set, which is why several methods test the input
// and then use the source directly.
CPMInputUser* CRViewSSelPM::Input() { return m_pSource ? m_pSource->GetInput() : nullptr; }

// ---- Sheet ids ------------------------------------------------------------------------------

int CRViewSSelPM::GetSheetId(int id, int parentId)
{
    // Degasser and make-up sheets, with their accessory sheets, can stand under each of the four
    // main sheets and so get a bit for it: 17 under the compressor sheet becomes 0x4011. Other
    // ids, and a parent that is no main sheet, leave the id as it is.
    if (id < kSkeloSheet || id > kBrumoSheet + 1)
        return id;
    switch (parentId) {
    case kVesselSheet:
        return id | 0x1000;
    case kMembraneSheet:
        return id | 0x2000;
    case kDravanoSheet:
        return id | 0x4000;
    case kMeltiroSheet:
        return id | 0x8000;
    default:
        return id;
    }
}

// Product sheets have odd ids from 3 to 21 and their accessories the next even id: 9 gives 10,
// while 1, 2 and even ids give -1.
int CRViewSSelPM::GetAccessorySheetId(int id) { return id >= 3 && id <= 21 && id % 2 == 1 ? id + 1 : -1; }

// The answer is a base id, for instance 9 for 10; a caller that needs the real sheet adds the main
// sheet's bit with GetSheetId. Ids without a rule here give -1.
int CRViewSSelPM::GetPreviousSheetId(int id, int parentId)
{
    if (id >= 4 && id <= 22 && id % 2 == 0)
        return id - 1;
    if (id != kIntermediateSheet && id != kSkeloSheet)
        return -1;
    std::vector<int> candidates;
    // Intermediate vessels, when open, come between the main sheet's family and the degassers, so
    // their accessories (16) and they themselves (15) are tried first.
    if (id == kSkeloSheet)
        candidates = {16, 15};
    if (!AppendMainSheetIds(parentId, candidates))
        return -1;
    // The last candidate, the main sheet, is taken whether it exists or not.
    for (size_t i = 0; i + 1 < candidates.size(); ++i)
        if (Sheets().HasSheetDescription(GetSheetId(candidates[i], parentId)))
            return candidates[i];
    return candidates.back();
}

CSheetDescription* CRViewSSelPM::GetSheet(int id, int parentId)
{
    return Sheets().GetSheetDescription(GetSheetId(id, parentId));
}

CSelectedPMBase* CRViewSSelPM::GetChosen(int baseId) const
{
    // Expects a base id without a main sheet's bit; -1 and other ids out of range answer null.
    return baseId >= 0 && baseId < kSheetCount ? m_Chosen[size_t(baseId)] : nullptr;
}

CCDButtonExpandCollapseGroup* CRViewSSelPM::GetGroupButton(int baseId) const
{
    return baseId >= 0 && baseId < kSheetCount ? m_GroupButtons[size_t(baseId)] : nullptr;
}

CCDButtonExpandCollapseRows* CRViewSSelPM::GetRowsButton(int baseId) const
{
    return baseId >= 0 && baseId < kSheetCount ? m_RowsButtons[size_t(baseId)] : nullptr;
}

// ---- Reset and Suggest ----------------------------------------------------------------------

void CRViewSSelPM::Reset()
{
    // These pointers lead to proposals, buttons and cells that the next selection or the base
    // class's Reset may take away, so none may survive into a new fill.
    m_Chosen.fill(nullptr);
    m_RowsButtons.fill(nullptr);
    m_GroupButtons.fill(nullptr);
    for (auto& boxes : m_AccessoryBoxes)
        boxes.clear();
    if (m_pGraphs)
        m_pGraphs->ClearData();
    // The tools pane belongs to the main frame, so a hidden view leaves its height alone.
    if (isVisible())
        FitGraphsPane();
    CRViewSSelSS::Reset();
    // Its boxes went with the sheets.
    m_pMergedRules.reset();
    m_pMergedOwnRules = nullptr;
}

void CRViewSSelPM::FitGraphsPane()
{
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    if (pane && m_pGraphs && pane->HasWindow() && pane->GetToolPage(CToolsDockablePane::TabPMGraphs))
        pane->AdjustHeight(m_pGraphs->GetRequiredHeight());
}

int CRViewSSelPM::FillMainSheet(int kind, CDS_SSelPMaint* edited)
{
    // Indexed by list kind. Kinds 2 and 4, the intermediate and the compressor vessels, have no
    // main sheet and hold -1; a kind above 5 would read past the end, so only the four main kinds
    // may be passed.
    const int ids[] = {kVesselSheet, kMembraneSheet, -1, kDravanoSheet, -1, kMeltiroSheet};
    SFill fill;
    fill.kind = kind;
    fill.sheetId = ids[kind];
    // A main sheet is its own main sheet; OnProductClicked recognises one by its base id being
    // equal to its owner.
    fill.mainId = fill.sheetId;
    return FillProductSheet(fill, edited);
}

void CRViewSSelPM::Suggest(CDS_SSelPMaint* edited, bool editMode)
{
    // Without an input the method leaves before Reset, so an earlier result stays on screen.
    CPMInputUser* input = Input();
    if (!input)
        return;
    Reset();
    CWaitCursor wait;
    SetSheetsRedraw(false);
    m_bEditMode = editMode;
    const QString type = input->GetPressureMaintenanceTypeID();
    const auto is = [&type](std::initializer_list<const char*> IDs) {
        for (const char* ID : IDs)
            if (type == QLatin1String(ID))
                return true;
        return false;
    };
    const bool membrane = m_pSource->IsPMTypeOffered(QStringLiteral("PMT_EXPVSSLMBR_TAB"));
    int solution = -1, row = -1;
    // Keeps the sheet and row that a fill reports for the edited record. A later hit replaces an
    // earlier one, and a result of 0 or less changes nothing, so solution stays -1 when no fill
    // finds the record.
    const auto remember = [&](int id, int r) {
        if (r > 0)
            solution = id, row = r;
    };
    if (type != QLatin1String("PMT_NONE_TAB")) {
        FillCalculatedDataSheet();
        if (m_pSource->IsPriceIndexUsed() && is({"PMT_ALL_TAB", "PMT_WITHCOMPRESS_TAB", "PMT_WITHPUMP_TAB"}))
            FillPriceIndexSheet();
        if (is({"PMT_ALL_TAB", "PMT_EXPVSSL_TAB"}))
            remember(kVesselSheet, FillMainSheet(PL::eVessels, edited));
        if (membrane && is({"PMT_ALL_TAB", "PMT_EXPVSSLMBR_TAB"}))
            remember(kMembraneSheet, FillMainSheet(PL::eVesselsMembrane, edited));
        if (is({"PMT_ALL_TAB", "PMT_WITHCOMPRESS_TAB"}))
            remember(kDravanoSheet, FillMainSheet(PL::eCompressorUnits, edited));
        if (is({"PMT_ALL_TAB", "PMT_WITHPUMP_TAB"}))
            remember(kMeltiroSheet, FillMainSheet(PL::ePumpUnits, edited));
    } else if (edited) {
        // Without a pressure-maintenance type an edited record opens just the sheets for the
        // devices it stores; the make-up sheet opens for a single device or for a set. The -1 says
        // that no main sheet stands above them.
        if (edited->GetDegasserIDPtr().MP)
            remember(kSkeloSheet, FillSkeloOrBrumo(PL::eDegassers, -1, nullptr, edited, true));
        if (edited->GetWaterMakeUpIDPtr().MP || edited->GetWaterMakeUpSetIDPtr().MP)
            remember(kBrumoSheet, FillSkeloOrBrumo(PL::eMakeUp, -1, nullptr, edited, true));
    } else {
        FillSkeloOrBrumo(PL::eDegassers, -1, nullptr, nullptr, false);
        FillSkeloOrBrumo(PL::eMakeUp, -1, nullptr, nullptr, false);
    }
    if (edited && solution > 0) {
        // The flag is raised just for the replay, during which OnProductClicked runs without a
        // click by the user.
        m_bChoosingEdited = true;
        ChooseEditedAgain(edited, solution, row);
        m_bChoosingEdited = false;
    }
    else if (CSheetDescription* first = GetSheet(kVesselSheet))
        SelectCell(first, 6, kFirstRow, false);
    // The sheets are placed once, after the last fill and while redraw is still off, so the user
    // does not see them move.
    RepositionSheets(true);
    SetSheetsRedraw(true);
    SetFilled(true);
    viewport()->update();
}

// Repeats a stored choice as a click, so the dependent sheets open as they would for the user.
// False means that the sheet is not open, the record has no such product or the product is not
// among the proposals. Callers pass row -1 when they do not know the row.
bool CRViewSSelPM::ChooseProduct(int id, CData* product, int row, CAccessoryList* accessories, int boxesId)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(id);
    if (!sheet || !sheet->GetSSheetPointer() || !product)
        return false;
    CCellDescriptionProduct* cell = FindCellDescriptionProduct(row, product, sheet);
    if (!cell)
        return false;
    // The click has to come before TickStored, because it opens the accessory sheet whose boxes
    // are then ticked.
    OnProductClicked(sheet, cell, 6, cell->GetRow());
    ShowAllPrioritiesIfHidden(sheet, cell->GetRow());
    TickStored(accessories, boxesId);
    return true;
}

void CRViewSSelPM::TickStored(CAccessoryList* accessories, int boxesId)
{
    if (!accessories || boxesId < 0 || boxesId >= kSheetCount)
        return;
    // A copy: the record's own cursor stays where it was.
    CAccessoryList stored = *accessories;
    // An item with category -1 marks the end of the list.
    for (CAccessoryList::AccessoryItem item = stored.GetFirst(); item.Category != -1; item = stored.GetNext())
        VerifyCheckboxAccessories(dynamic_cast<CDB_Accessory*>(item.IDPtr.MP), true,
                                  &m_AccessoryBoxes[size_t(boxesId)], false);
}

// The order follows the way sheets open each other. The main product comes first, as its choice
// opens the unit's vessels, degassers and make-up devices; the make-up choice then opens the
// refills. A replay on a sheet that has not been opened yet would find nothing.
void CRViewSSelPM::ChooseEditedAgain(CDS_SSelPMaint* edited, int solution, int row)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(solution);
    if (!sheet || !sheet->GetSSheetPointer())
        return;
    if (PmIsMain(solution)) {
        const bool vessels = solution == kVesselSheet || solution == kMembraneSheet;
        if (vessels)
            ChooseProduct(solution, edited->GetVesselIDPtr().MP, row, &edited->GetVesselAccessoryList(), solution);
        else
            ChooseProduct(solution, edited->GetDromelIDPtr().MP, row, &edited->GetDromelAccessoryList(), solution);
        if (!vessels) {
            const int unitVessels = solution == kDravanoSheet ? kDravanoVesselSheet : kMeltiroVesselSheet;
            ChooseProduct(unitVessels, edited->GetVesselIDPtr().MP, -1, &edited->GetVesselAccessoryList(),
                          unitVessels);
        }
    }
    // When the record was found on a degasser or make-up sheet there is no main sheet, and -1
    // keeps the plain ids in the lookups below.
    const int parent = PmIsMain(solution) ? solution : -1;
    ChooseProduct(GetSheetId(kSkeloSheet, parent), edited->GetDegasserIDPtr().MP, -1,
                  &edited->GetDegasserAccessoryList(), kSkeloSheet);
    CSheetDescription* brumo = GetSheet(kBrumoSheet, parent);
    // A stored make-up set is looked up through FindProductRow, which compares set IDs, because
    // the rows of sets hold combinations and not a product. A single device takes the ordinary way
    // in the else branch.
    if (brumo && brumo->GetSSheetPointer() && edited->GetWaterMakeUpSetIDPtr().MP) {
        if (CCellDescriptionProduct* cell = FindProductRow(-1, quintptr(edited->GetWaterMakeUpSetIDPtr().MP), brumo)) {
            OnProductClicked(brumo, cell, 6, cell->GetRow());
            TickStored(&edited->GetWaterMakeUpAccessoryList(), kBrumoSheet);
        }
    } else {
        ChooseProduct(GetSheetId(kBrumoSheet, parent), edited->GetWaterMakeUpIDPtr().MP, -1,
                      &edited->GetWaterMakeUpAccessoryList(), kBrumoSheet);
    }
    ChooseProduct(kRefillSheet, edited->GetRefillIDPtr().MP, -1, &edited->GetRefillAccessoryList(), kRefillSheet);
    // The record keeps its intermediate vessel as its additional product.
    ChooseProduct(kIntermediateSheet, edited->GetAdditionalProductIDPtr().MP, -1,
                  &edited->GetAdditionalProductAccessoryList(), kIntermediateSheet);
}

// ---- Dependent sheets -----------------------------------------------------------------------

void CRViewSSelPM::FillDependentSheet(int kind, int mainId, int trigger, int after)
{
    // The matching follow-up selection must have run before, as this reads its list. An empty
    // list, or a first proposal that is not a vessel, opens no sheet.
    CSelectedPMBase* first = m_pSource ? m_pSource->GetFirstProduct(kind) : nullptr;
    if (!first || !dynamic_cast<CDB_Vessel*>(first->GetProduct()))
        return;
    SFill fill;
    fill.kind = kind;
    // A kind other than the first two falls through to the pump's vessel sheet, so callers must
    // pass one of the three vessel kinds.
    fill.sheetId = kind == PL::eIntermediateVessels ? kIntermediateSheet
                   : kind == PL::eCompressorVessels  ? kDravanoVesselSheet
                                                     : kMeltiroVesselSheet;
    fill.mainId = mainId;
    fill.trigger = trigger;
    fill.after = after;
    // The compressor's vessels keep every row shown, the separator row included.
    fill.showAllButton = kind != PL::eCompressorVessels;
    FillProductSheet(fill, nullptr);
}

// Returns -1 when there is nothing to show, otherwise the row that FillProductSheet answers, which
// Suggest uses to find the edited device. A mainId of -1 fills a sheet that stands alone.
int CRViewSSelPM::FillSkeloOrBrumo(int kind, int mainId, CSelectedPMBase* parent, CDS_SSelPMaint* edited,
                                   bool editMode)
{
    if (!m_pSource || !Input() || !m_pSource->HasProducts(kind))
        return -1;
    SFill fill;
    fill.kind = kind;
    fill.sheetId = GetSheetId(kind == PL::eDegassers ? kSkeloSheet : kBrumoSheet, mainId);
    fill.mainId = mainId;
    fill.trigger = kind == PL::eDegassers ? kSkeloSheet : kBrumoSheet;
    fill.parent = parent;
    if (kind == PL::eDegassers) {
        // GetPreviousSheetId gives a base id, so the main sheet's bit has to be put back before it
        // can name a place; -1 must stay -1.
        const int previous = GetPreviousSheetId(kSkeloSheet, mainId);
        fill.after = previous < 0 ? -1 : GetSheetId(previous, mainId);
        fill.twoPasses = fill.showAllButton = HasPMType();
    } else {
        fill.after = BrumoPlacement(mainId);
        fill.twoPasses = fill.showAllButton = false;
    }
    // The edit mode changes for this one fill. FollowChoice passes false even while Suggest
    // replays an edited record, and the view's own mode has to be back afterwards.
    const bool keptEditMode = m_bEditMode;
    m_bEditMode = editMode;
    const int row = FillProductSheet(fill, edited);
    m_bEditMode = keptEditMode;
    return row;
}

int CRViewSSelPM::BrumoPlacement(int mainId)
{
    // Here a place must exist to be taken, unlike in GetPreviousSheetId. The search goes from the
    // degassers' accessories (18) and the degassers (17) over the intermediate vessels to the main
    // sheet's family. Without a main sheet the answer is -1, even with a degasser sheet open.
    std::vector<int> candidates = {GetSheetId(18, mainId), GetSheetId(17, mainId), 16, 15};
    if (!AppendMainSheetIds(mainId, candidates))
        return -1;
    for (int id : candidates)
        if (Sheets().HasSheetDescription(id))
            return id;
    return -1;
}

void CRViewSSelPM::FillRefillSheet(int mainId)
{
    CPMInputUser* input = Input();
    if (!input || !m_pSource->HasProducts(PL::eRefills))
        return;
    const QString type = input->GetWaterMakeUpTypeID();
    // These two make-up types open no refill sheet, whatever the list holds.
    if (type == QLatin1String("WMUP_TYPE_NONE") || type == QLatin1String("WMUP_TYPE_STD"))
        return;
    SFill fill;
    fill.kind = PL::eRefills;
    fill.sheetId = kRefillSheet;
    fill.mainId = mainId;
    fill.trigger = kBrumoSheet;
    fill.twoPasses = fill.showAllButton = false;
    const int twenty = GetSheetId(20, mainId);
    // The refills go behind the make-up accessories when these are open, else behind the make-up
    // sheet. Under the vessel sheet the two ids are 0x1014 and 0x1013.
    fill.after = mainId < 0 ? -1 : Sheets().HasSheetDescription(twenty) ? twenty : GetSheetId(kBrumoSheet, mainId);
    FillProductSheet(fill, nullptr);
}

// ---- Choice ---------------------------------------------------------------------------------

bool CRViewSSelPM::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    (void)col;
    // A product cell's user parameter holds the proposal, not the catalogue product; GetProductOf
    // leads from one to the other.
    auto* chosen = cell ? reinterpret_cast<CSelectedPMBase*>(cell->GetUserParam()) : nullptr;
    if (!Input() || !sheet || !sheet->GetSSheetPointer() || !chosen)
        return false;
    const int base = BaseId(sheet->GetSheetID());
    const int parent = sheet->GetOwnerValue(0);
    ClearFocus();
    CSelectedPMBase* previous = nullptr;
    // The four main sheets exclude each other, so a click on one clears the choice on whichever of
    // them has it. On a dependent sheet only that sheet's own choice, with the sheets it opened,
    // gives way.
    if (base == parent) {
        for (int main : kPmMainSheets)
            if (m_Chosen[size_t(main)]) {
                previous = m_Chosen[size_t(main)];
                UnselectProduct(main, main);
                break;
            }
    } else if ((previous = m_Chosen[size_t(base)])) {
        UnselectProduct(base, parent);
    }
    int rows = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &rows);
    // A click on the row already chosen withdraws it. UnselectProduct has cleared the state above,
    // so what is left is the display. The comparison uses addresses alone and does not read the
    // earlier proposal.
    if (previous == chosen) {
        Withdraw(sheet, base, row);
        UpdatePriceIndex();
        return true;
    }
    m_Chosen[size_t(base)] = chosen;
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    CSSheet* grid = sheet->GetSSheetPointer();
    // With a single row there is nothing to fold away, so no button is made.
    if (rows > 1) {
        m_RowsButtons[size_t(base)] = CreateExpandCollapseRowsButton(1, row, 0, sheet->GetFirstSelectableRow(1),
                                                                     sheet->GetLastSelectableRow(0), sheet);
        if (m_RowsButtons[size_t(base)])
            m_RowsButtons[size_t(base)]->Show(true);
    }
    grid->SelectRow(row, sheet->GetFirstHighlightColumn(), sheet->GetLastHighlightColumn(), RV_COLOR_SELECTED,
                    SS_COLOR_KEEP);
    CSheetDescription* focus = FollowChoice(base, parent, chosen);
    if (base != kRefillSheet)
        grid->SetCheckBox(2, row, QString(), true, true);
    if (PmIsMain(base))
        CloseOtherSolutions(base);
    // The cursor moves to the accessory sheet when the choice opened one, otherwise it stays on
    // the row clicked.
    if (focus && focus->GetSSheetPointer())
        SelectCell(focus, focus->GetFirstSelectionColumn(), focus->GetFirstSelectableRow(1), false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
    NotifySelectionChanged(IsProductSelected());
    UpdatePriceIndex();
    return true;
}

void CRViewSSelPM::Withdraw(CSheetDescription* sheet, int base, int row)
{
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    NotifySelectionChanged(IsProductSelected());
    if (m_pGraphs)
        m_pGraphs->ClearData();
    FitGraphsPane();
    // Product sheets have odd base ids. The refill sheet is left out here, as it is when a choice
    // is made, so its column 2 is not written as a check box.
    if (base != kRefillSheet && base % 2 == 1)
        sheet->GetSSheetPointer()->SetCheckBox(2, row, QString(), false, true);
    // Null reports that no degasser is chosen any longer.
    if (base == kSkeloSheet)
        OnSkeloChanged(nullptr, sheet->GetOwnerValue(0));
}

CSheetDescription* CRViewSSelPM::FollowAccessories(int base, int parent, CDB_Product* product)
{
    // Titles of the accessory sheets by product sheet 3, 5, ..., 21.
    static const int titles[] = {24077, 24077, 24078, 24193, 24079, 24199, 24184, 24330, 24329, 24585};
    if (base < kVesselSheet || base > kRefillSheet || base % 2 == 0)
        return nullptr;
    // The title index is half the distance from sheet 3: sheet 9 takes titles[3], which is 24193.
    // The list and its index therefore rely on the odd numbering of the product sheets.
    FillAccessorySheet(base + 1, parent, base, titles[(base - kVesselSheet) / 2], product, nullptr, nullptr);
    return GetSheet(base + 1, parent);
}

// Opens whatever depends on the choice and returns the sheet that should get the cursor: the
// accessory sheet for vessels and units, null for degassers, make-up devices and refills. Null is
// also the answer when the product has no accessory sheet.
CSheetDescription* CRViewSSelPM::FollowChoice(int base, int parent, CSelectedPMBase* chosen)
{
    CDB_Product* product = GetProductOf(chosen);
    switch (base) {
    case kVesselSheet:
    case kMembraneSheet:
    case kDravanoVesselSheet:
    case kMeltiroVesselSheet: {
        CSheetDescription* accessories = FollowAccessories(base, parent, product);
        // An intermediate vessel is looked for when the system can get colder than the vessel
        // allows: with a lowest temperature of -10 and a vessel minimum of 0 the engine is asked,
        // and the sheet opens if it finds one or more.
        if (auto* vessel = dynamic_cast<CDB_Vessel*>(product);
            vessel && Input()->GetMinTemperature() < vessel->GetTmin()
            && m_pSource->SelectIntermediateVessels(chosen) > 0) {
            const int previous = GetPreviousSheetId(kIntermediateSheet, parent);
            FillDependentSheet(PL::eIntermediateVessels, parent, base, previous);
        }
        if (base == kVesselSheet || base == kMembraneSheet) {
            // Has to run before the two fills, which show the lists that this call renews for the
            // chosen product.
            m_pSource->SelectSkeloAndBrumo(chosen, true);
            FillSkeloOrBrumo(PL::eDegassers, parent, chosen, nullptr, false);
            FillSkeloOrBrumo(PL::eMakeUp, parent, chosen, nullptr, false);
            ShowVesselGraphs(chosen);
        }
        return accessories;
    }
    case kDravanoSheet:
    case kMeltiroSheet: {
        auto* unit = dynamic_cast<CDB_Dromel*>(product);
        CSheetDescription* accessories = FollowAccessories(base, parent, product);
        const int kind = base == kDravanoSheet ? PL::eCompressorVessels : PL::ePumpVessels;
        m_pSource->SelectUnitVessels(chosen, kind);
        const int vessels = base == kDravanoSheet ? kDravanoVesselSheet : kMeltiroVesselSheet;
        // The vessels go behind the unit's accessory sheet if one was opened, else behind the
        // unit: 8 or 7 for the compressor. They are passed as their own trigger, whereas
        // intermediate vessels get the sheet that was clicked.
        FillDependentSheet(kind, parent, vessels, GetSheet(base + 1) ? base + 1 : base);
        m_pSource->SelectSkeloAndBrumo(chosen, true);
        FillSkeloOrBrumo(PL::eDegassers, parent, chosen, nullptr, false);
        FillSkeloOrBrumo(PL::eMakeUp, parent, chosen, nullptr, false);
        // Column 5 belongs to the compressor solution and 6 to the pump solution; UnselectProduct
        // empties the same columns.
        WriteConnectionSizes(base == kDravanoSheet ? 5 : 6, unit);
        base == kDravanoSheet ? ShowDravanoGraphs(unit) : ShowMeltiroGraphs(unit);
        return accessories;
    }
    case kIntermediateSheet:
        return FollowAccessories(base, parent, product);
    case kSkeloSheet:
        if (product)
            FollowAccessories(base, parent, product);
        OnSkeloChanged(chosen, parent);
        return nullptr;
    case kBrumoSheet:
        FollowBrumoChoice(parent, chosen, product);
        return nullptr;
    case kRefillSheet:
        FollowAccessories(base, parent, product);
        return nullptr;
    default:
        return nullptr;
    }
}

void CRViewSSelPM::FollowBrumoChoice(int parent, CSelectedPMBase* chosen, CDB_Product* product)
{
    if (auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(chosen)) {
        CRankList common;
        CDB_RuledTableBase* rules = nullptr;
        BuildBrumoSetAccessoryList(combination->GetSet(), &common, &rules);
        // A combination's accessories come from a joint list with its own rules, so no product is
        // passed. Without rules no accessory sheet opens, but the refills below are still looked
        // for.
        if (rules)
            FillAccessorySheet(kBrumoSheet + 1, parent, kBrumoSheet, 24329, nullptr, &common, rules);
    } else if (product) {
        FollowAccessories(kBrumoSheet, parent, product);
    } else {
        return;
    }
    // Fills the refill list that FillRefillSheet reads next, so the two calls cannot change
    // places.
    m_pSource->SelectBrumoRefills(chosen);
    FillRefillSheet(parent);
}

void CRViewSSelPM::WriteConnectionSizes(int col, CDB_Dromel* unit)
{
    CSheetDescription* sheet = GetSheet(kCalculatedSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CPMInputUser* input = Input();
    if (!grid || !input)
        return;
    // Application type 2 is cooling.
    const bool cooling = input->GetApplicationType() == 2;
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_HALIGN, 0x200000);
    // One row for each pipe length: row 17 shows the size for 10, row 18 the size for 30.
    for (const auto& [row, length] : {std::pair{17, 10.0}, std::pair{18, 30.0}}) {
        const IDPTR size = unit ? unit->GetConnectionSizeIDPtr(cooling, input->GetInstalledPower(),
                                                               input->GetStaticHeight(), length)
                                : IDPTR();
        // An empty IDPTR casts to null and writes an empty text; this is how a call with a null
        // unit clears both rows.
        auto* text = dynamic_cast<CDB_String*>(size.MP);
        grid->SetCellText(col, row, text ? text->GetString() : QString());
    }
}

// Tells whether a sheet goes when the start sheet loses its choice. A main sheet takes all sheets
// it owns; another sheet takes those whose trigger is already in the chain. As the chain grows
// here, sheets must be passed in their order: vessels 9 bring in intermediate vessels 15, and only
// then can 15 bring in its accessories 16.
bool CRViewSSelPM::SheetBelongs(CSheetDescription* start, CSheetDescription* sheet, QList<int>& chain)
{
    if (sheet == start)
        return true;
    const int startBase = BaseId(start->GetSheetID());
    if (PmIsMain(startBase))
        return sheet->GetOwnerValue(0) == startBase;
    const int trigger = sheet->GetOwnerValue(1);
    if (trigger < 0 || !chain.contains(trigger))
        return false;
    // Both forms are added because a trigger may be a base id while the sheet's own id carries a
    // main sheet's bit.
    chain.append(BaseId(sheet->GetSheetID()));
    chain.append(sheet->GetSheetID());
    return true;
}

void CRViewSSelPM::ForgetSheet(CSheetDescription* sheet, bool isStart)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int base = BaseId(sheet->GetSheetID());
    ClearFocus();
    if (grid)
        for (int r = 1; r <= sheet->GetLastRow(); ++r)
            grid->UnSelectRow(r, true, false);
    // The start sheet stays open, so its tick must be removed by hand. The stored cell supplies
    // the row and is therefore read before the variable is set to 0 below.
    qintptr value = 0;
    if (isStart && grid && sheet->GetUserVariable(SV_SELECTED_PRODUCT, &value) && value)
        if (base != kRefillSheet)
            grid->SetCheckBox(2, reinterpret_cast<CCellDescriptionProduct*>(value)->GetRow(), QString(), false, true);
    m_Chosen[size_t(base)] = nullptr;
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    DeleteExpandCollapseRowsButton(m_RowsButtons[size_t(base)], sheet);
    // Sheets other than the start sheet exist because of the withdrawn choice and are removed
    // whole.
    if (!isStart) {
        // An accessory sheet takes its product sheet's boxes with it.
        if (base >= 4 && base % 2 == 0)
            m_AccessoryBoxes[size_t(base - 1)].clear();
        m_GroupButtons[size_t(base)] = nullptr;
        // Comes last, as the steps above still read the description.
        Sheets().RemoveSheetDescription(sheet->GetSheetID());
    }
}

// Clears the choice on one sheet and removes the sheets that hang on it; the sheet itself stays.
// Nothing happens when it is not open.
void CRViewSSelPM::UnselectProduct(int id, int parentId)
{
    CSheetDescription* start = Sheets().GetSheetDescription(GetSheetId(id, parentId));
    if (!start)
        return;
    // The chain starts with the sheet's own trigger and both forms of its id. A negative trigger
    // is left out for sheets that are not main sheets.
    QList<int> chain = {start->GetOwnerValue(1), start->GetSheetID(), BaseId(start->GetSheetID())};
    if (start->GetOwnerValue(1) < 0 && !PmIsMain(BaseId(start->GetSheetID())))
        chain = {start->GetSheetID()};
    // A unit no longer chosen leaves no expansion pipe in the calculated data.
    const int base = BaseId(start->GetSheetID());
    const bool unit = start->GetSheetID() == base && (base == kDravanoSheet || base == kMeltiroSheet);
    // The sheets are collected first and removed afterwards, because removing one during the walk
    // would take away the entry from which GetNextSheetDescription goes on.
    std::vector<CSheetDescription*> doomed;
    for (CSheetDescription* s = start; s; s = Sheets().GetNextSheetDescription(s))
        if (SheetBelongs(start, s, chain))
            doomed.push_back(s);
    for (CSheetDescription* s : doomed)
        ForgetSheet(s, s == start);
    if (unit)
        WriteConnectionSizes(base == kDravanoSheet ? 5 : 6, nullptr);
}

void CRViewSSelPM::CloseOtherSolutions(int mainId)
{
    if (!PmIsMain(mainId))
        return;
    // Choices on the other main sheets go first; the loop after it folds their groups, including
    // those that had no choice.
    for (int other : kPmMainSheets)
        if (other != mainId && GetSheet(other) && m_Chosen[size_t(other)])
            UnselectProduct(other, -1);
    for (int other : kPmMainSheets) {
        CCDButtonExpandCollapseGroup* button = m_GroupButtons[size_t(other)];
        if (other != mainId && GetSheet(other) && button && button->GetState() == 0) {
            // Toggle changes the button's state, and the call after it reads that state to hide
            // the dependent sheets. State 0 is the open one, so folded groups are left alone.
            button->Toggle(true);
            OnExpandCollapseGroup(button, GetSheet(other));
        }
    }
}

bool CRViewSSelPM::IsProductSelected()
{
    if (!Input())
        return false;
    const auto chosenProduct = [this](int id) {
        return m_Chosen[size_t(id)] && dynamic_cast<CDB_Product*>(m_Chosen[size_t(id)]->GetProduct());
    };
    // A compressor or pump unit alone does not complete the selection; one of its vessels has to
    // be chosen too. Without a pressure-maintenance type a degasser or a make-up product is
    // enough.
    if (HasPMType())
        return chosenProduct(kVesselSheet) || chosenProduct(kMembraneSheet) || chosenProduct(kDravanoVesselSheet)
               || chosenProduct(kMeltiroVesselSheet);
    return chosenProduct(kSkeloSheet) || (m_Chosen[kBrumoSheet] && GetProductOf(m_Chosen[kBrumoSheet]));
}

long CRViewSSelPM::AddExcludedProductsLink(CSheetDescription* sheet, long row, int kind)
{
    // Returns the next free row: with a link placed in row 12 the answer is 13, and without
    // rejected products or a highlight range it is 12 again.
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    const int first = sheet ? sheet->GetFirstHighlightColumn() : -1;
    const int last = sheet ? sheet->GetLastHighlightColumn() : -1;
    if (!grid || !m_pSource || !m_pSource->HasRejectedProducts(kind) || first < 0 || last < first)
        return row;
    sheet->AddRows(1, false);
    grid->AddCellSpan(first, int(row), last - first + 1, 1);
    grid->SetTextPatternProperty(TP_HALIGN, 0x100000);
    grid->SetCellTextByID(first, int(row), 24428);
    // The kind travels as the link's user parameter, and OnLinkClicked sends it out with the
    // signal.
    CreateCellDescriptionLink(sheet->GetFirstSelectionColumn(), int(row), sheet, quintptr(kind));
    grid->SetBorder(first, int(row), last, int(row), true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
    return row + 1;
}

CCellDescriptionProduct* CRViewSSelPM::FindProductRow(int row, quintptr userParam, CSheetDescription* sheet)
{
    // The parameter must be 0 or the address of a CData, as the cast reads the object behind it. A
    // set is searched among the combinations here; other products, and sets without a match, go to
    // the base class.
    auto* set = dynamic_cast<CDB_Set*>(reinterpret_cast<CData*>(userParam));
    if (set && sheet) {
        QList<CCellDescription*> cells;
        sheet->GetCellDescriptions(cells, CD_PRODUCT);
        for (CCellDescription* c : cells) {
            auto* cell = static_cast<CCellDescriptionProduct*>(c);
            auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(
                reinterpret_cast<CSelectedPMBase*>(cell->GetUserParam()));
            // Sets are compared by ID and not by address, so two objects for the same set match.
            // Row -1 accepts each row.
            if ((row == -1 || cell->GetRow() == row) && combination && combination->GetSet()
                && combination->GetSet()->GetIDPtr().ID == set->GetIDPtr().ID)
                return cell;
        }
    }
    return CRViewSSelSS::FindProductRow(row, userParam, sheet);
}

void CRViewSSelPM::OnExpandCollapseGroup(CCDButtonExpandCollapseGroup* button, CSheetDescription* sheet)
{
    // Main sheets carry no extra bit, so the full id can be compared with the owner values below.
    const int main = sheet ? sheet->GetSheetID() : -1;
    if (!button || !PmIsMain(main))
        return;
    SetSheetsRedraw(false);
    QList<CSheetDescription*> all;
    Sheets().GetAllSheetDescriptions(all);
    // The dependent sheets are hidden and not removed, so choices and ticks survive folding. State
    // 1 means folded; the main sheet itself stays in view.
    for (CSheetDescription* s : all)
        if (s != sheet && s->GetOwnerValue(0) == main)
            button->GetState() == 1 ? HideSSheet(s->GetSheetID()) : ShowSSheet(s->GetSheetID());
    SetSheetsRedraw(true);
    viewport()->update();
}

void CRViewSSelPM::OnLinkClicked(CSheetDescription* sheet, int col, int row, quintptr userParam)
{
    (void)col, (void)row;
    // The parameter is the list kind that AddExcludedProductsLink stored.
    if (sheet && sheet->GetSSheetPointer() && m_pSource)
        emit ExcludedProductsRequested(int(userParam));
}

// A combination has no product of its own: its make-up part speaks for it, and the refill part
// does so when the make-up part has no product. Callers get null for a null proposal.
CDB_Product* CRViewSSelPM::GetProductOf(CSelectedPMBase* proposal) const
{
    if (auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(proposal)) {
        for (CSelectedPMBase* m : {combination->GetMakeUpPart(), combination->GetRefillPart()})
            if (m && m->GetProduct())
                return dynamic_cast<CDB_Product*>(m->GetProduct());
        return nullptr;
    }
    return proposal ? dynamic_cast<CDB_Product*>(proposal->GetProduct()) : nullptr;
}

CData* CRViewSSelPM::GetProductFromUserParam(quintptr userParam)
{
    return GetProductOf(reinterpret_cast<CSelectedPMBase*>(userParam));
}

void CRViewSSelPM::ClickRow(int id, int index)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(id);
    // A row of 0 or less means that the sheet has no such product, and the click is dropped.
    const int row = ProductRowOf(sheet, index);
    if (sheet && row > 0)
        OnCellClicked(sheet, 6, row);
}

// ---- Widths ---------------------------------------------------------------------------------

bool CRViewSSelPM::InitColumnWidths(int sheetId)
{
    const std::vector<double>* widths = PmDefaultWidths(sheetId);
    if (!widths)
        return true;
    QMap<quint16, int>& table = m_RememberedWidths[quint16(sheetId)];
    for (size_t c = 0; c < widths->size(); ++c) {
        const int pixels = CharWidthsToPixels((*widths)[c]);
        // A failed conversion ends the loop, and the columns written before it keep their new
        // widths.
        if (pixels < 0)
            return false;
        table[quint16(c + 1)] = pixels;
    }
    return true;
}

void CRViewSSelPM::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    // Defaults go in first for each sheet, so sheets without a usable record, and calls without
    // parameters, still have widths.
    for (int id = 1; id < kSheetCount; ++id)
        InitColumnWidths(id);
    CDS_SelParameterBase::CCWWindow* window = parameters ? parameters->GetCWWindow(kWidthWindow, true) : nullptr;
    if (!window)
        return;
    for (const PmStoredWidths& s : kPmStoredWidths) {
        CDS_SelParameterBase::CCWSheet* stored = window->GetCWSheet(quint16(s.key), false);
        if (!stored || stored->GetWidths().empty() || stored->GetLayoutVersion() != s.version)
            continue;
        QMap<quint16, int>& widths = m_RememberedWidths[quint16(s.sheet)];
        // A valid record replaces the sheet's whole table; a column missing from the record has no
        // entry afterwards, not even its default.
        widths.clear();
        for (const auto& [col, pixels] : stored->GetWidths())
            widths[col] = pixels;
    }
}

void CRViewSSelPM::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    CDS_SelParameterBase::CCWWindow* window = parameters ? parameters->GetCWWindow(kWidthWindow, true) : nullptr;
    if (!window)
        return;
    for (const PmStoredWidths& s : kPmStoredWidths) {
        CDS_SelParameterBase::CCWSheet* stored = window->GetCWSheet(quint16(s.key), true);
        if (!stored)
            continue;
        // The version must be written with the widths, as LoadColumnWidths passes over a record
        // whose version differs.
        stored->SetLayoutVersion(quint16(s.version));
        stored->GetWidths().clear();
        // Taken as a copy through value, which adds no entry for a sheet without widths. Such a
        // sheet is saved empty, and loading passes over an empty record.
        const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(s.sheet));
        for (auto it = widths.begin(); it != widths.end(); ++it)
            stored->GetWidths()[it.key()] = it.value();
    }
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelPM::CountTip(int textId, int count, int max)
{
    QString out;
    // Inserts the comparison into the text: a count of 12 and a maximum of 10 give "12 > 10".
    FormatStringById1(out, textId, QString::asprintf("%i > %i", count, max));
    return out;
}

QString CRViewSSelPM::TempTip(int textId, double a, double b, bool above)
{
    QString out;
    // The flag merely picks the sign and nothing is compared here, so the caller must pass the
    // value that matches the reason for rejection. PmTemp formats both temperatures.
    FormatStringById1(out, textId, PmTemp(a) + (above ? QStringLiteral(" > ") : QStringLiteral(" < ")) + PmTemp(b));
    return out;
}

QString CRViewSSelPM::GetTemperatureRejectText(CSelectedPMBase* proposal, CDB_Product* product, CPMInputUser* input)
{
    if (!proposal || !product || !input || !proposal->IsRejected(PS::eTemperature))
        return QString();
    // Without a stored value both reasons apply.
    const int reasons = proposal->GetRejectValue(PS::eTemperature);
    QStringList lines;
    if (reasons & 1)
        lines << TempTip(24371, input->GetReturnTemperature(), product->GetTmax(), true);
    if (reasons & 2)
        lines << TempTip(24372, input->GetMinTemperature(), product->GetTmin(), false);
    // A single reason is shown without a dash, and a value with neither bit gives an empty text.
    if (lines.size() < 2)
        return lines.join(QString());
    // With two reasons each becomes a list item, and line breaks inside a text are indented by
    // three blanks so that the rest lines up behind the dash.
    for (QString& line : lines)
        line = QStringLiteral(" - ") + line.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n   "));
    return lines.join(QStringLiteral("\r\n"));
}

QString CRViewSSelPM::TipOf(CSheetDescription* sheet, int col, int row)
{
    const int base = BaseId(sheet->GetSheetID());
    CCellDescriptionProduct* cell = nullptr;
    // The product's cell is looked up in the first selection column, whatever column the pointer
    // is over. A row without a product leaves cell null, and proposal and product with it.
    GetCellDescriptionProduct(sheet->GetFirstSelectionColumn(), row, sheet, &cell);
    auto* proposal = cell ? reinterpret_cast<CSelectedPMBase*>(cell->GetUserParam()) : nullptr;
    auto* product = cell ? dynamic_cast<CDB_Product*>(cell->GetProduct()) : nullptr;
    CPMInputUser* input = Input();
    auto* vessel = dynamic_cast<CSelectedVssl*>(proposal);
    auto* dromel = dynamic_cast<CDB_Dromel*>(product);
    // Uses vessel without a test, so it may be called only where vessel has been checked.
    const auto tooMany = [&](int textId) {
        return CountTip(textId, vessel->GetNbreOfVssl(), m_pSource->GetMaxInParallel(false));
    };
    switch (base) {
    case kVesselSheet:
    case kMembraneSheet:
        if (vessel && col == 7 && proposal->IsRejected(PS::eTooManyInParallel))
            return tooMany(24390);
        if (vessel && col == 10 && proposal->IsRejected(PS::eTemperature))
            return GetTemperatureRejectText(proposal, product, input);
        // Reached when no rejection applies to the cell; the two columns then show their general
        // text.
        return col == 14 ? GetRcTab().GetText(24392) : col == 15 ? GetRcTab().GetText(24393) : QString();
    case kDravanoSheet:
    case kMeltiroSheet:
        if (dromel && col == 9 && proposal->IsRejected(PS::eTemperature))
            return GetTemperatureRejectText(proposal, product, input);
        if (dromel && col == 10 && proposal->IsRejected(PS::eMakeUpAboveTmax))
            return TempTip(24373, input->GetWaterMakeUpTemp(), dromel->m_dTmaxWaterMakeUp, true);
        return QString();
    case kDravanoVesselSheet:
    case kMeltiroVesselSheet:
        if (vessel && col == 9 && proposal->IsRejected(PS::eTemperature))
            return GetTemperatureRejectText(proposal, product, input);
        if (vessel && col == 15 && proposal->IsRejected(PS::eTooManyInParallel))
            return tooMany(24389);
        // Columns 12 and 18 share one text and columns 13 and 19 the other, again only after the
        // rejection reasons have been tried.
        return col == 12 || col == 18 ? GetRcTab().GetText(24392)
               : col == 13 || col == 19 ? GetRcTab().GetText(24393)
                                        : QString();
    case kSkeloSheet:
        return SkeloTip(col, proposal, dromel);
    case kBrumoSheet:
        return BrumoTip(col, proposal);
    default:
        return QString();
    }
}

QString CRViewSSelPM::SkeloTip(int col, CSelectedPMBase* proposal, CDB_Dromel* device)
{
    CPMInputUser* input = Input();
    auto* skelo = dynamic_cast<CSelectedSkelo*>(proposal);
    // Each reason is shown in the column it concerns: the number of devices in 7, the temperature
    // limits in 9. The maximum is tried before the minimum, so with both rejections the maximum is
    // the one shown.
    if (skelo && device && col == 7 && proposal->IsRejected(PS::eTooManyDegassers))
        return CountTip(24388, skelo->GetNumberOfDevices(), m_pSource->GetMaxInParallel(true));
    if (skelo && device && col == 9 && proposal->IsRejected(PS::eDegasserAboveTmax))
        return TempTip(24374, input->GetDegasserMaxTemp(), device->GetTmax(), true);
    // Rejected by its minimum alone: the same line as for a vessel's minimum.
    if (skelo && device && col == 9 && proposal->IsRejected(PS::eDegasserBelowTmin))
        return TempTip(24372, input->GetMinTemperature(), device->GetTmin(), false);
    // Pairs of column and text ID, read two at a time: column 20 is found at i = 2 and gives text
    // 24635.
    const int texts[] = {18, 24634, 20, 24635, 21, 24636};
    for (int i = 0; i < 6; i += 2)
        if (col == texts[i])
            return GetRcTab().GetText(texts[i + 1]);
    return QString();
}

QString CRViewSSelPM::BrumoTip(int col, CSelectedPMBase* proposal)
{
    CSelectedPMBase* device = proposal;
    // The reasons come from the refill part when it has a product, else from the make-up part, the
    // reverse of the order in GetProductOf. A combination without a set gives no device and so no
    // reason.
    if (auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(proposal)) {
        device = !combination->GetSet() ? nullptr
                 : combination->GetRefillPart() && combination->GetRefillPart()->GetProduct()
                     ? combination->GetRefillPart()
                     : combination->GetMakeUpPart();
    }
    auto* unit = device ? dynamic_cast<CDB_Dromel*>(device->GetProduct()) : nullptr;
    CPMInputUser* input = Input();
    if (unit && col == 9 && device->IsRejected(PS::eMakeUpBelowTmin))
        return TempTip(24613, input->GetWaterMakeUpTemp(), unit->GetTmin(), false);
    if (unit && col == 9 && device->IsRejected(PS::eMakeUpAboveTmax))
        return TempTip(24373, input->GetWaterMakeUpTemp(), unit->m_dTmaxWaterMakeUp, true);
    return col == 19 ? GetRcTab().GetText(24635) : col == 20 ? GetRcTab().GetText(24636) : QString();
}

bool CRViewSSelPM::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                  QString* text, CGridTextTipNotify& request)
{
    if (!Input() || !sheet || !IsFilled())
        return false;
    // The base class goes first, and its tip wins over those of this view.
    if (CRViewSSelSS::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    if (lineMode)
        *lineMode = 2;
    // The text is cut to 1024 characters before it is shown.
    return ShowTip(sheet, TipOf(sheet, col, row).left(1024), width, text);
}
