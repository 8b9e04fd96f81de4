// The product sheets of the pressure-maintenance view: one header and one row writer per kind,
// the two-pass fill (proposals without mark 0x8, then those with it) and the sheet's finish.
#include "indsel/views/pm/rviewsselpm.h"

#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/vessel.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "indsel/pmweight.h"
#include "indsel/views/pm/pmresultsource.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "project/sselpmaint.h"
#include "ui/textpattern.h"

#include <functional>

namespace {

using L = CSelectPMList;
using S = CSelectedPMBase;

// Static cells as the other result views write them.
constexpr quint32 kPmStaticStyle = 0xA20000;
constexpr quint32 kPmTitleGrey = 0x878787;      // RGB(135, 135, 135)
constexpr quint32 kPmTitleLightGrey = 0xB4B4B4; // RGB(180, 180, 180)
// The red part sits in the low byte of these colour values: 0x4141B4 reads as blue 0x41 = 65,
// green 0x41 = 65, red 0xB4 = 180. Written the other way round, this title would turn blue.
constexpr quint32 kPmTitleEdit = 0x4141B4;      // RGB(180, 65, 65)
// Icons of the sheets.
constexpr int kPmIconMedal = 2142;
constexpr int kPmIconWallVessel = 2096;
constexpr int kPmIconStandingVessel = 2174;
constexpr int kPmIconFloorUnit = 2098;
constexpr int kPmIconUnit = 2099;
constexpr int kPmIconWallBox = 2106;
constexpr int kPmIconSkelo = 2172;
constexpr int kPmIconBrumo = 2173;

// One column header: its column, text id (0 none) and unit's quantity (-1 none).
struct PmHeader {
    int col;
    // Goes to row 3 of the sheet; the quantity's default unit name goes to row 4 of the same
    // column.
    int textId;
    int quantity;
};

// The layout of a kind: sheet, title, last column, the header row height and its headers.
struct PmKindLayout {
    int sheetId;
    int titleId;
    int lastCol;
    double headerHeight;
    std::vector<PmHeader> headers;
};

// The layouts are indexed directly by the kind, so their order must follow the list constants of
// CSelectPMList. There is no range check here: InitProductSheet and FillProductRow test the kind
// before they get this far.
const PmKindLayout& PmLayoutOf(int kind)
{
    // Shared by the vessel and the membrane sheet. Column 16 has no entry because it holds the
    // installation icon, which has no header text.
    static const std::vector<PmHeader> vessels = {
        {6, 24174, -1}, {7, 24175, -1}, {8, 24176, PHYS_VOLUME}, {9, 24177, PHYS_PRESSURE}, {10, 24178, PHYS_TEMP},
        {11, 24087, PHYS_PRESSURE}, {12, 24179, PHYS_LENGTH}, {13, 24180, PHYS_LENGTH}, {14, 24181, PHYS_MASS},
        {15, 24394, PHYS_MASS}, {17, 24182, -1}, {18, 24092, PHYS_PRESSURE}, {19, 24093, PHYS_PRESSURE},
        {20, 24094, PHYS_VOLUME}};
    // Shared by compressor and pump units. Column 15 is the icon column, and the header of column
    // 19 is missing here because InitHeaderTexts writes it for pump units alone.
    static const std::vector<PmHeader> units = {
        {6, 24081, -1}, {7, 24238, -1}, {8, 24168, PHYS_PRESSURE}, {9, 24178, PHYS_TEMP}, {10, 24351, PHYS_TEMP},
        {11, 24169, PHYS_LENGTH}, {12, 24170, PHYS_LENGTH}, {13, 24171, PHYS_LENGTH}, {14, 24172, PHYS_MASS},
        {16, 24173, PHYS_POWER}, {17, 24191, -1}, {18, 24239, -1}};
    // Columns 6 to 13 describe the primary vessel, 14 to 19 the secondary ones, which is why the
    // same text ids for name, size and weight come twice.
    static const std::vector<PmHeader> unitVessels = {
        {6, 24174, -1}, {7, 24176, PHYS_VOLUME}, {8, 24177, PHYS_PRESSURE}, {9, 24178, PHYS_TEMP},
        {10, 24179, PHYS_LENGTH}, {11, 24180, PHYS_LENGTH}, {12, 24181, PHYS_MASS}, {13, 24394, PHYS_MASS},
        {14, 24174, -1}, {15, 24237, -1}, {16, 24179, PHYS_LENGTH}, {17, 24180, PHYS_LENGTH},
        {18, 24181, PHYS_MASS}, {19, 24394, PHYS_MASS}};
    // Without price columns the list starts at column 3. It also lacks the factory pressure column
    // of the other vessels, so the sizes start at 8 and not at 12 - 3 = 9.
    static const std::vector<PmHeader> intermediate = {
        {3, 24174, -1}, {4, 24175, -1}, {5, 24176, PHYS_VOLUME}, {6, 24177, PHYS_PRESSURE}, {7, 24178, PHYS_TEMP},
        {8, 24179, PHYS_LENGTH}, {9, 24180, PHYS_LENGTH}, {10, 24181, PHYS_MASS}, {11, 24394, PHYS_MASS},
        {12, 24182, -1}};
    // Like the units up to column 17; the system volume in column 18 then pushes the sound level
    // to 19.
    static const std::vector<PmHeader> skelo = {
        {6, 24083, -1}, {7, 24238, -1}, {8, 24168, PHYS_PRESSURE}, {9, 24178, PHYS_TEMP}, {10, 24351, PHYS_TEMP},
        {11, 24169, PHYS_LENGTH}, {12, 24170, PHYS_LENGTH}, {13, 24171, PHYS_LENGTH}, {14, 24172, PHYS_MASS},
        {16, 24173, PHYS_POWER}, {17, 24191, -1}, {18, 24299, PHYS_VOLUME}, {19, 24239, -1},
        {20, 24301, PHYS_PRESSURE}, {21, 24302, PHYS_FLOW}, {22, 24303, -1}};
    // There is no make-up temperature column here, so the width stands in column 10 where the
    // degassers have it in 11, and the icon in 14 instead of 15.
    static const std::vector<PmHeader> brumo = {
        {6, 24083, -1}, {7, 24238, -1}, {8, 24168, PHYS_PRESSURE}, {9, 24178, PHYS_TEMP},
        {10, 24169, PHYS_LENGTH}, {11, 24170, PHYS_LENGTH}, {12, 24171, PHYS_LENGTH}, {13, 24172, PHYS_MASS},
        {15, 24173, PHYS_POWER}, {16, 24191, -1}, {17, 24300, PHYS_VALVCOEFF}, {18, 24239, -1},
        {19, 24301, PHYS_PRESSURE}, {20, 24302, PHYS_FLOW}, {21, 24303, -1}};
    static const std::vector<PmHeader> refill = {
        {5, 24083, -1}, {6, 24238, -1}, {7, 24168, PHYS_PRESSURE}, {8, 24178, PHYS_TEMP}, {9, 24567, -1},
        {10, 24568, -1}, {11, 24581, PHYS_VOLUME}, {12, 24569, PHYS_FLOW}, {13, 24570, PHYS_PRESSURE},
        {14, 24571, -1}, {15, 24572, -1}, {16, 24170, PHYS_LENGTH}, {17, 24573, PHYS_LENGTH},
        {18, 24574, PHYS_LENGTH}, {19, 24172, PHYS_MASS}};
    static const PmKindLayout layouts[L::eListCount] = {
        {CRViewSSelPM::kVesselSheet, 24075, 20, 31.875, vessels},
        {CRViewSSelPM::kMembraneSheet, 24632, 20, 31.875, vessels},
        {CRViewSSelPM::kIntermediateSheet, 24072, 12, 31.875, intermediate},
        {CRViewSSelPM::kDravanoSheet, 24080, 19, 25.5, units},
        {CRViewSSelPM::kDravanoVesselSheet, 24192, 19, 25.5, unitVessels},
        {CRViewSSelPM::kMeltiroSheet, 24082, 19, 25.5, units},
        {CRViewSSelPM::kMeltiroVesselSheet, 24198, 19, 25.5, unitVessels},
        {CRViewSSelPM::kBrumoSheet, 24298, 21, 25.5, brumo},
        {CRViewSSelPM::kRefillSheet, 24566, 19, 25.5, refill},
        {CRViewSSelPM::kSkeloSheet, 24297, 22, 25.5, skelo},
    };
    return layouts[kind];
}

QString PmValue(int quantity, double si) { return FormatPhysValue(quantity, si, false); }
// Exactly -1 marks a missing value and becomes a dash; 0 and other negative numbers are formatted
// as they are.
QString PmDashOr(int quantity, double si) { return si == -1 ? QStringLiteral("-") : PmValue(quantity, si); }
QString PmSpl(double spl) { return FormatDouble(spl, 1, 0, true); }
// With the redundancy preference the whole unit is there twice, so 3 devices are shown as 6.
// Without input the plain number is shown.
QString PmDevices(const CPMInputUser* input, int n)
{
    const bool redundancy = input && input->GetPMWQPrefs()->GetPrefValue(CPMWQPrefs::ePrefRedundancyDromel);
    return QString::number(redundancy ? 2 * n : n);
}

// Without bold the cell's weight is left as it is, not reset to normal.
void PmColour(CSSheet* grid, int col, int row, quint32 colour, bool bold = false)
{
    grid->SetForeColor(col, row, col, row, colour, false);
    if (bold)
        grid->SetCellBold(col, row, 1);
}

void PmIcon(CSSheet* grid, int col, int row, int icon) { grid->SetPictureFromResource(icon, col, row, col, row, true); }

// This check is what makes the static casts in the column writers valid, so a new kind needs its
// case here as well as in FillKindColumns. A null product fits no kind, because dynamic_cast of
// null gives null.
bool PmIsKindClass(int kind, const CData* product)
{
    switch (kind) {
    case L::eCompressorUnits:
    case L::ePumpUnits:
        return dynamic_cast<const CDB_Dromel*>(product) != nullptr;
    case L::eMakeUp:
    case L::eDegassers:
        return dynamic_cast<const CDB_DromelBrumoSkelo*>(product) != nullptr;
    case L::eRefills:
        return dynamic_cast<const CDB_BrumoRefill*>(product) != nullptr;
    default:
        return dynamic_cast<const CDB_Vessel*>(product) != nullptr;
    }
}

// The stored selection's product of a kind, null when none.
CData* PmStoredProduct(int kind, CDS_SSelPMaint* edited)
{
    if (!edited)
        return nullptr;
    switch (kind) {
    // Both vessel kinds look for the same stored vessel; the sheet that lists it reports its row,
    // the other one reports -1.
    case L::eVessels:
    case L::eVesselsMembrane:
        return edited->GetVesselIDPtr().MP;
    case L::eCompressorUnits:
    case L::ePumpUnits:
        return edited->GetDromelIDPtr().MP;
    case L::eDegassers:
        return edited->GetDegasserIDPtr().MP;
    case L::eMakeUp:
        return edited->GetWaterMakeUpIDPtr().MP;
    // The kinds without a case, such as the vessels of a unit and the refills, give null here, so
    // their fill returns -1 as the stored row.
    default:
        return nullptr;
    }
}

} // namespace

// False for the type id PMT_NONE_TAB and also when there is no input.
bool CRViewSSelPM::HasPMType()
{
    CPMInputUser* input = Input();
    return input && input->GetPressureMaintenanceTypeID() != QLatin1String("PMT_NONE_TAB");
}

// The header, the search for the best product and the row writer ask this separately and must get
// the same answer during one fill, since the header hides the price columns by it. Degassers,
// make-up devices and refills show an index only when there is no pressure-maintenance type.
bool CRViewSSelPM::IsPriceIndexShown(int kind)
{
    if (!m_pSource || !m_pSource->IsPriceIndexUsed() || kind == L::eIntermediateVessels)
        return false;
    if (kind == L::eMakeUp || kind == L::eDegassers || kind == L::eRefills)
        return !HasPMType();
    return true;
}

// Creates the sheet, writes its header, lets FillRow add the proposals and closes with
// FinishSheet. The returned row is that of the stored product, which a caller can use to choose it
// again; without an edited selection it is -1.
int CRViewSSelPM::FillProductSheet(const SFill& fill, CDS_SSelPMaint* edited)
{
    if (!m_pSource || !Input())
        return -1;
    CSheetDescription* sheet = CreateSSheet(fill.sheetId, fill.after);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return -1;
    sheet->SetOwnerValue(0, fill.mainId);
    sheet->SetOwnerValue(1, fill.trigger);
    InitResultGrid(grid);
    InitHeader(fill.kind, sheet);
    if (fill.kind == L::eDegassers || fill.kind == L::eMakeUp) {
        // The title says whether the sheet follows a choice or the edited selection.
        const quint32 back = m_bEditMode ? kPmTitleEdit : fill.parent ? kPmTitleLightGrey : kPmTitleGrey;
        // Must come after InitHeader, which has just given the title its default grey. Edit mode
        // takes precedence over a parent choice. The sheet variable gets the same colour so that
        // it agrees with the cells.
        grid->SetBackColor(2, 2, PmLayoutOf(fill.kind).lastCol, 2, back, false);
        sheet->SetUserVariable(SV_TITLE_BACK_COLOR, back);
    }
    // FillRow counts lower-priority rows and places the separator through these members, so they
    // start afresh for each sheet. A separator row of 0 means that none was made, which
    // FinishSheet relies on.
    m_iRows = m_iLowerRows = m_iSeparatorRow = 0;
    m_bSeparatorMade = false;
    sheet->ClearRemarks();
    CSelectedPMBase* best = nullptr;
    if (IsPriceIndexShown(fill.kind)) {
        // Indexed by the kind; the values are the numbers GetBestProduct expects, so they differ
        // from the kind: index 4 gives 104, index 5 gives 3. With -1 nothing is asked for, best
        // stays null and no row gets a medal.
        const int bestSlots[] = {0, 1, -1, 2, 104, 3, 106, 107, -1, 109};
        if (bestSlots[fill.kind] >= 0)
            best = m_pSource->GetBestProduct(bestSlots[fill.kind]);
    }
    CData* stored = PmStoredProduct(fill.kind, edited);
    int storedRow = -1;
    // Rows 1 to 4 are the header. From here on, row is the next free row.
    long row = kFirstRow;
    // Two passes put the proposals marked eNotPriority below the others while both groups keep the
    // source's order. A single pass takes them as they come.
    for (int pass = 0; pass < (fill.twoPasses ? 2 : 1); ++pass) {
        // GetNextProduct is given just the kind, so the position of the walk lives in the source.
        // Code called from this loop must not start another walk over the same kind.
        for (S* p = m_pSource->GetFirstProduct(fill.kind); p; p = m_pSource->GetNextProduct(fill.kind)) {
            // Skips the proposals of the other pass: a marked one gives true != false in pass 0
            // and is skipped, then true != true in pass 1 and is written.
            if (fill.twoPasses && p->IsRejected(S::eNotPriority) != (pass == 1))
                continue;
            // The row written can be one below the row asked for. Asked for row 8, the first
            // lower-priority proposal puts the separator in 8 and itself in 9, so the next free
            // row is 10.
            const long written = FillRow(fill.kind, sheet, row, p, best);
            // FillRow makes its checks before it touches the grid, so a refused proposal leaves no
            // gap and row stays where it is.
            if (written < 0)
                continue;
            ++m_iRows;
            // Products are compared by pointer, and the first match wins when several proposals
            // hold the same product.
            if (stored && GetProductOf(p) == stored && storedRow < 0)
                storedRow = int(written);
            row = written + 1;
        }
    }
    sheet->SetUserParam(SV_ROW_COUNT, m_iRows);
    // Without the button no row can be hidden, so the sheet reports no lower-priority rows even if
    // there are some.
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, fill.showAllButton ? m_iLowerRows : 0);
    // The sign carries the button setting: a separator in row 8 is passed as 8 when the button may
    // be made and as -8 when not. With no separator it is 0 either way.
    FinishSheet(fill.kind, sheet, fill.showAllButton ? m_iSeparatorRow : -m_iSeparatorRow);
    return edited ? storedRow : -1;
}

// Sets up the four header rows, the column widths and the hidden columns. It is also the header of
// the rejected-products rows by way of InitProductSheet, so it must not depend on the state of a
// running fill.
void CRViewSSelPM::InitHeader(int kind, CSheetDescription* sheet)
{
    const PmKindLayout& layout = PmLayoutOf(kind);
    const int id = BaseId(sheet->GetSheetID());
    const int last = layout.lastCol;
    // The column to the right of the last content column. FillRow puts the product's cell
    // description into last + 1, so both must give the same number; for the units that is 19 + 1 =
    // 20.
    const int focus = kind == L::eCompressorUnits || kind == L::ePumpUnits ? 20 : last + 1;
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, focus);
    // The header rows alone; FillRow adds the product rows as it needs them.
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, focus, 4, QString(), kPmStaticStyle);
    const double heights[4] = {6.375, 19.125, layout.headerHeight, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    // Widths are kept by base id, so the degasser sheets of different solutions share one set. The
    // defaults are made just when nothing is remembered yet, or they would overwrite the user's
    // widths.
    if (!m_RememberedWidths.contains(quint16(id)))
        InitColumnWidths(id);
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(id));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    // Price columns are hidden and not left out, so the column numbers of a kind are the same with
    // and without a price index.
    const bool priceIndex = IsPriceIndexShown(kind);
    const int firstPrice = kind == L::eRefills ? 2 : 3;
    // Here the intermediate vessels have name, number and volume in columns 3 to 5, which must
    // stay visible.
    if (kind != L::eIntermediateVessels)
        for (int c = firstPrice; c <= firstPrice + 2; ++c)
            SSShowCol(grid, c, priceIndex);
    // The make-up temperature shows only with a unit that makes up water; the compressor units
    // have no buffer vessel.
    if (kind == L::eCompressorUnits || kind == L::ePumpUnits || kind == L::eDegassers)
        SSShowCol(grid, 10, false);
    if (kind == L::eCompressorUnits)
        SSShowCol(grid, 19, false);
    sheet->AddSelectionColumn(focus);
    sheet->SetClickColumn(2);
    sheet->SetHighlightColumns(2, last);
    InitHeaderTexts(kind, sheet, priceIndex);
}

void CRViewSSelPM::InitHeaderTexts(int kind, CSheetDescription* sheet, bool priceIndex)
{
    const PmKindLayout& layout = PmLayoutOf(kind);
    const int last = layout.lastCol;
    const int firstPrice = kind == L::eRefills ? 2 : 3;
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool main = kind == L::eVessels || kind == L::eVesselsMembrane || kind == L::eCompressorUnits
                      || kind == L::ePumpUnits;
    grid->SetTextPattern(2);
    // Main sheets get the darker title, dependent ones the lighter. For degassers and make-up
    // devices FillProductSheet paints over this afterwards.
    grid->SetTextPatternProperty(TP_BACKCOLOR, main ? kPmTitleGrey : kPmTitleLightGrey);
    sheet->SetUserVariable(SV_TITLE_TEXT_COLOR, grid->GetTextPatternProperty(TP_TEXTCOLOR));
    sheet->SetUserVariable(SV_TITLE_BACK_COLOR, main ? kPmTitleGrey : kPmTitleLightGrey);
    // The third number is a count of columns: with last = 20 the title spans 19 columns, 2 to 20.
    grid->AddCellSpan(2, 2, last - 1, 1);
    grid->SetCellTextByID(2, 2, layout.titleId);

    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    if (priceIndex) {
        // One heading spans the three price columns. The percent sign goes under the middle one,
        // the column in which FillRow writes the index.
        grid->AddCellSpan(firstPrice, 3, 3, 1);
        // The vessels of a unit get a different heading; their index in FillRow is a sum over
        // primary and secondary vessels.
        const bool ratio = kind == L::eCompressorVessels || kind == L::ePumpVessels;
        grid->SetCellTextByID(firstPrice, 3, ratio ? 24521 : 24513);
        grid->SetCellText(firstPrice + 1, 4, QStringLiteral("%"));
    }
    CUnitDatabase& units = CreateUnitDB();
    for (const PmHeader& h : layout.headers) {
        if (h.textId)
            grid->SetCellTextByID(h.col, 3, h.textId);
        if (h.quantity >= 0)
            grid->SetCellText(h.col, 4, units.GetDefaultUnitName(h.quantity));
    }
    // Missing from the shared unit headers because compressor units hide this column.
    if (kind == L::ePumpUnits)
        grid->SetCellTextByID(19, 3, 24240);
    // The fixed unit names: "Volts" under the supply voltage, "dB(A)" under the sound level.
    const int volts = kind == L::eMakeUp ? 16 : 17;
    // These two columns must follow the header lists. Make-up devices have the voltage in 16, one
    // column to the left, but their flow coefficient in 17 brings the sound level back to 18; the
    // degassers' system volume in 18 moves it to 19.
    const int decibels = kind == L::eDegassers ? 19 : 18;
    if (kind == L::eCompressorUnits || kind == L::ePumpUnits || kind == L::eDegassers || kind == L::eMakeUp) {
        grid->SetCellTextByID(volts, 4, 24242);
        grid->SetCellTextByID(decibels, 4, 24241);
    }
    // Wrapping is a state of the grid's text pattern, so it is switched off again before other
    // cells are written.
    grid->SetTextPatternProperty(TP_WORDWRAP, 0);
    grid->SetBorder(2, 4, last, 4, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
}

// Returns the row the proposal was written to, which is row or row + 1, or -1 when nothing was
// written. Besides the grid it changes the lower-row counter and the separator members that
// FinishSheet reads.
long CRViewSSelPM::FillRow(int kind, CSheetDescription* sheet, long row, CSelectedPMBase* proposal,
                           CSelectedPMBase* best)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CData* product = GetProductOf(proposal);
    auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(proposal);
    if (!grid || !proposal || !Input() || (!combination && !PmIsKindClass(kind, product)))
        return -1;
    // FillBrumoColumns reads the name from the set without testing it, so a combination without a
    // set has to stop here.
    if (combination && !combination->GetSet())
        return -1;
    const int last = PmLayoutOf(kind).lastCol;
    // Make-up devices and refills get no separator and are not counted as lower-priority rows,
    // even when they carry the mark.
    if (proposal->IsRejected(S::eNotPriority) && kind != L::eMakeUp && kind != L::eRefills) {
        ++m_iLowerRows;
        if (!m_bSeparatorMade) {
            // The first lower-priority proposal takes the requested row for the separator and
            // moves itself one row down; later ones find the flag set and follow directly.
            sheet->AddRows(1, false);
            m_iSeparatorRow = int(row);
            m_bSeparatorMade = true;
            grid->SetBorder(2, int(row), last, int(row), true, SS_BORDER_TOP | SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                            RV_COLOR_BLACK);
            ++row;
        }
    }
    // Adds rows until the target exists. A row that is already there is reused and overwritten.
    while (sheet->GetLastRow() < row)
        sheet->AddRows(1, true);
    const int r = int(row);
    grid->SetTextPattern(5);
    // Empties the row and makes its text black first, so the column writers need to set just what
    // differs. Cells they leave out stay blank.
    grid->SetStaticText(1, r, last + 1, r, QString(), kPmStaticStyle);
    grid->SetForeColor(1, r, last + 1, r, RV_COLOR_BLACK, false);
    // Refills have no checkbox because column 2 is already their first price column.
    if (kind != L::eRefills)
        grid->SetCheckBox(2, r, QString(), false, true);
    if (IsPriceIndexShown(kind) && kind != L::eRefills) {
        // Compares catalogue ids and not proposals, so several proposals with the best product
        // would each get the medal.
        if (best && product && best->GetProductIDPtr().ID == product->GetIDPtr().ID)
            PmIcon(grid, 3, r, kPmIconMedal);
        // For the vessels of a unit the secondary vessels' index is added: 60 and 25 give 85. If
        // the first part is 0 or less the sum is dropped, since the secondary share alone would
        // look like a low price, and a dash is shown.
        double index = proposal->GetPriceIndex();
        if (auto* v = dynamic_cast<CSelectedVssl*>(proposal); v && (kind == L::eCompressorVessels || kind == L::ePumpVessels))
            index = index > 0 ? index + v->GetSecVsslPriceIndex() : 0;
        // The cast cuts off the decimals: 112.9 is shown as 112. An index of 0 or less counts as
        // unknown.
        grid->SetCellText(4, r, index > 0 ? QString::asprintf("%i", int(index)) : QStringLiteral("-"));
    }
    FillKindColumns(kind, grid, r, proposal);
    // The proposal travels as a bare pointer in the user parameter, and GetSelectedProduct casts
    // it back to CSelectedPMBase. Passing another type here would break that cast without a
    // compiler error.
    CreateCellDescriptionProduct(last + 1, r, product, quintptr(proposal), sheet);
    grid->SetBorder(2, r, last, r, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_ROW_BORDER);
    return row;
}

// Relies on the class check in FillRow, because the writers below cast the product without testing
// it. Kinds without a case of their own are written as refills.
void CRViewSSelPM::FillKindColumns(int kind, CSSheet* grid, int r, CSelectedPMBase* proposal)
{
    switch (kind) {
    case L::eVessels:
    case L::eVesselsMembrane:
    case L::eIntermediateVessels:
        FillVesselColumns(grid, r, proposal, kind == L::eIntermediateVessels);
        break;
    case L::eCompressorUnits:
    case L::ePumpUnits:
        FillUnitColumns(kind, grid, r, proposal);
        break;
    case L::eCompressorVessels:
    case L::ePumpVessels:
        FillUnitVesselColumns(grid, r, proposal);
        break;
    case L::eDegassers:
        FillSkeloColumns(grid, r, proposal);
        break;
    case L::eMakeUp:
        FillBrumoColumns(grid, r, proposal);
        break;
    default:
        FillRefillColumns(grid, r, proposal);
        break;
    }
}

void CRViewSSelPM::FillVesselColumns(CSSheet* grid, int row, CSelectedPMBase* proposal, bool intermediate)
{
    auto* vessel = static_cast<CDB_Vessel*>(proposal->GetProduct());
    // Null when the proposal is not a CSelectedVssl; the number of vessels is then shown as 1 and
    // columns 18 to 20 stay empty.
    auto* v = dynamic_cast<CSelectedVssl*>(proposal);
    // The intermediate vessels start three columns earlier: they have no price index.
    const int o = intermediate ? -3 : 0;
    // The offset applies to the first five columns: the name goes to 6, or to 3 for intermediate
    // vessels, and the temperature range to 10 or 7.
    grid->SetCellText(6 + o, row, vessel->GetName());
    if (proposal->IsRejected(S::eBest))
        PmColour(grid, 6 + o, row, RV_COLOR_BEST, true);
    grid->SetCellText(7 + o, row, QString::number(v ? v->GetNbreOfVssl() : 1));
    if (proposal->IsRejected(S::eTooManyInParallel))
        PmColour(grid, 7 + o, row, RV_COLOR_WARNING);
    grid->SetCellText(8 + o, row, PmValue(PHYS_VOLUME, vessel->GetNominalVolume()));
    grid->SetCellText(9 + o, row, PmValue(PHYS_PRESSURE, vessel->GetPmax()));
    grid->SetCellText(10 + o, row, vessel->GetTempRange(false));
    if (proposal->IsRejected(S::eTemperature))
        PmColour(grid, 10 + o, row, RV_COLOR_WARNING);
    // Not 12 - 3 = 9, because intermediate vessels also lack the factory pressure column that
    // stands before the sizes.
    const int size = intermediate ? 8 : 12;
    if (!intermediate)
        grid->SetCellText(11, row, PmValue(PHYS_PRESSURE, vessel->GetFactoryP0()));
    grid->SetCellText(size, row, PmValue(PHYS_LENGTH, vessel->GetDiameter()));
    grid->SetCellText(size + 1, row, PmValue(PHYS_LENGTH, vessel->GetHeight()));
    grid->SetCellText(size + 2, row, PmValue(PHYS_MASS, vessel->GetWeight()));
    // The weight with the nominal volume filled, at the input's minimum temperature. A result of
    // -1 is shown as a dash.
    const double filled = ComputeWeightWhenFilled(GetProjectDatabase(), vessel->GetWeight(),
                                                  vessel->GetNominalVolume(), Input()->GetMinTemperature());
    grid->SetCellText(size + 3, row, PmDashOr(PHYS_MASS, filled));
    if (intermediate) {
        // The connection follows directly after the weights here. Icon and pressure columns do not
        // exist on this sheet, hence the early return.
        grid->SetCellText(12, row, vessel->GetConnect());
        return;
    }
    PmIcon(grid, 16, row, vessel->m_iInstallationLayout == 256 ? kPmIconWallVessel : kPmIconStandingVessel);
    grid->SetCellText(17, row, vessel->GetConnect());
    if (v) {
        grid->SetCellText(18, row, PmValue(PHYS_PRESSURE, v->GetInitialPressure()));
        grid->SetCellText(19, row, PmValue(PHYS_PRESSURE, v->GetIniPressOpt()));
        grid->SetCellText(20, row, PmValue(PHYS_VOLUME, v->GetWaterReserveOpt()));
    }
}

void CRViewSSelPM::FillUnitColumns(int kind, CSSheet* grid, int row, CSelectedPMBase* proposal)
{
    auto* unit = static_cast<CDB_Dromel*>(proposal->GetProduct());
    CPMInputUser* input = Input();
    grid->SetCellText(6, row, unit->GetName());
    // The warning below replaces the colour of the best product but not its bold type, so a best
    // unit with a temperature problem is bold in the warning colour.
    quint32 nameColour = proposal->IsRejected(S::eBest) ? RV_COLOR_BEST : RV_COLOR_BLACK;
    // Concerns one pump unit family with variant bit 0x40. The name is marked when the unit's
    // range does not cover the input's: a maximum of 70 against an input maximum of 80 is enough,
    // and so is a unit minimum above the input's.
    if (kind == L::ePumpUnits && unit->GetFamilyIDPtr().ID == QLatin1String("DROMELFAM_MELTIRO_QD_C")
        && (unit->m_iDromelVariant & 0x40)
        && (input->GetMaxTemperature() > unit->GetTmax() || unit->GetTmin() > input->GetMinTemperature()))
        nameColour = RV_COLOR_WARNING;
    PmColour(grid, 6, row, nameColour, proposal->IsRejected(S::eBest));
    grid->SetCellText(7, row, PmDevices(input, 1));
    grid->SetCellText(8, row, PmValue(PHYS_PRESSURE, unit->GetPmax()));
    grid->SetCellText(9, row, unit->GetTempRange(false));
    if (proposal->IsRejected(S::eTemperature))
        PmColour(grid, 9, row, RV_COLOR_WARNING);
    // InitHeader has hidden column 10; the first unit that makes up water brings it back for the
    // whole sheet. Rows of units without this function keep an empty cell there.
    if (unit->m_iFunctions & 0x2) {
        SSShowCol(grid, 10, true);
        grid->SetCellText(10, row, PmValue(PHYS_TEMP, unit->m_dTmaxWaterMakeUp));
        if (proposal->IsRejected(S::eMakeUpAboveTmax))
            PmColour(grid, 10, row, RV_COLOR_ERROR);
    }
    grid->SetCellText(11, row, PmValue(PHYS_LENGTH, unit->GetWidth()));
    grid->SetCellText(12, row, PmValue(PHYS_LENGTH, unit->GetHeight()));
    grid->SetCellText(13, row, PmValue(PHYS_LENGTH, unit->GetDepth()));
    grid->SetCellText(14, row, PmValue(PHYS_MASS, unit->GetWeight()));
    // The wall box icon is for compressor units; a pump unit with layout 256 gets the general unit
    // icon.
    const int layout = unit->m_iInstallationLayout;
    PmIcon(grid, 15, row,
           layout == 512 ? kPmIconFloorUnit : layout == 256 && kind == L::eCompressorUnits ? kPmIconWallBox : kPmIconUnit);
    grid->SetCellText(16, row, PmValue(PHYS_POWER, unit->GetPower()));
    grid->SetCellText(17, row, unit->GetPowerSupplyStr());
    grid->SetCellText(18, row, PmSpl(unit->GetSoundPressureLevel()));
    if (kind != L::ePumpUnits)
        return;
    // Variant bit 0x20 shows a fixed text and takes precedence over a buffer vessel in the
    // proposal. With neither, the cell is empty.
    QString buffer;
    if (unit->m_iDromelVariant & 0x20)
        buffer = GetRcTab().GetText(24401);
    else if (auto* m = dynamic_cast<CSelectedMeltiro*>(proposal); m && m->GetBufferVesselIDPtr().MP)
        if (auto* b = dynamic_cast<CDB_Product*>(m->GetBufferVesselIDPtr().MP))
            buffer = b->GetName();
    grid->SetCellText(19, row, buffer);
}

void CRViewSSelPM::FillUnitVesselColumns(CSSheet* grid, int row, CSelectedPMBase* proposal)
{
    auto* vessel = static_cast<CDB_Vessel*>(proposal->GetProduct());
    auto* v = dynamic_cast<CSelectedVssl*>(proposal);
    const double tmin = Input()->GetMinTemperature();
    const bool best = proposal->IsRejected(S::eBest);
    grid->SetCellText(6, row, vessel->GetName());
    if (best)
        PmColour(grid, 6, row, RV_COLOR_BEST, true);
    grid->SetCellText(7, row, PmValue(PHYS_VOLUME, vessel->GetNominalVolume()));
    grid->SetCellText(8, row, PmValue(PHYS_PRESSURE, vessel->GetPmax()));
    grid->SetCellText(9, row, vessel->GetTempRange(false));
    if (proposal->IsRejected(S::eTemperature))
        PmColour(grid, 9, row, RV_COLOR_WARNING);
    grid->SetCellText(10, row, PmValue(PHYS_LENGTH, vessel->GetDiameter()));
    grid->SetCellText(11, row, PmValue(PHYS_LENGTH, vessel->GetHeight()));
    grid->SetCellText(12, row, PmValue(PHYS_MASS, vessel->GetWeight()));
    CDataBase* project = GetProjectDatabase();
    grid->SetCellText(13, row, PmDashOr(PHYS_MASS, ComputeWeightWhenFilled(project, vessel->GetWeight(),
                                                                          vessel->GetNominalVolume(), tmin)));
    // The number of vessels includes the primary one, so below 2 there is no secondary vessel and
    // its six columns get dashes.
    if (!v || v->GetNbreOfVssl() < 2) {
        for (int c = 14; c <= 19; ++c)
            grid->SetCellText(c, row, QStringLiteral("-"));
        return;
    }
    const CDB_Vessel* secondary = vessel->GetSecondaryVessel();
    // Several vessels but no secondary product in the catalogue: columns 14 to 19 stay empty
    // instead of showing dashes.
    if (!secondary)
        return;
    grid->SetCellText(14, row, secondary->GetName());
    if (best)
        PmColour(grid, 14, row, RV_COLOR_BEST, true);
    // The primary vessel is taken off: a proposal of 4 vessels shows 3 secondary ones.
    grid->SetCellText(15, row, QString::number(v->GetNbreOfVssl() - 1));
    // Too many vessels in parallel outranks the colour of the best product.
    if (proposal->IsRejected(S::eTooManyInParallel))
        PmColour(grid, 15, row, RV_COLOR_WARNING);
    else if (best)
        PmColour(grid, 15, row, RV_COLOR_BEST);
    grid->SetCellText(16, row, PmValue(PHYS_LENGTH, secondary->GetDiameter()));
    grid->SetCellText(17, row, PmValue(PHYS_LENGTH, secondary->GetHeight()));
    grid->SetCellText(18, row, PmValue(PHYS_MASS, secondary->GetWeight()));
    grid->SetCellText(19, row, PmDashOr(PHYS_MASS, ComputeWeightWhenFilled(project, secondary->GetWeight(),
                                                                          vessel->GetNominalVolume(), tmin)));
}

void CRViewSSelPM::FillSkeloColumns(CSSheet* grid, int row, CSelectedPMBase* proposal)
{
    auto* unit = static_cast<CDB_DromelBrumoSkelo*>(proposal->GetProduct());
    auto* s = dynamic_cast<CSelectedSkelo*>(proposal);
    grid->SetCellText(6, row, unit->GetName());
    // The name marks the best degasser just when there is a pressure-maintenance type. Without one
    // the price columns can be shown, and the medal in column 3 does this job.
    if (HasPMType() && proposal->IsRejected(S::eBest))
        PmColour(grid, 6, row, RV_COLOR_BEST, true);
    grid->SetCellText(7, row, PmDevices(Input(), s ? s->GetNumberOfDevices() : 1));
    if (proposal->IsRejected(S::eTooManyDegassers))
        PmColour(grid, 7, row, RV_COLOR_WARNING);
    grid->SetCellText(8, row, PmValue(PHYS_PRESSURE, unit->GetPmax()));
    grid->SetCellText(9, row, unit->GetTempRange(false));
    if (proposal->IsRejected(S::eTemperature | S::eDegasserAboveTmax | S::eDegasserBelowTmin))
        PmColour(grid, 9, row, RV_COLOR_ERROR);
    // A degasser that makes up water brings the hidden column 10 back. The others write a dash,
    // which is seen once some row has made the column visible.
    if (unit->m_iFunctions & 0x2) {
        SSShowCol(grid, 10, true);
        grid->SetCellText(10, row, PmValue(PHYS_TEMP, unit->m_dTmaxWaterMakeUp));
        if (proposal->IsRejected(S::eMakeUpAboveTmax))
            PmColour(grid, 10, row, RV_COLOR_ERROR);
    } else {
        grid->SetCellText(10, row, QStringLiteral("-"));
    }
    grid->SetCellText(11, row, PmValue(PHYS_LENGTH, unit->GetWidth()));
    grid->SetCellText(12, row, PmValue(PHYS_LENGTH, unit->GetHeight()));
    grid->SetCellText(13, row, PmValue(PHYS_LENGTH, unit->GetDepth()));
    grid->SetCellText(14, row, PmValue(PHYS_MASS, unit->GetWeight()));
    PmIcon(grid, 15, row, unit->m_iInstallationLayout == 256 ? kPmIconWallBox : kPmIconSkelo);
    grid->SetCellText(16, row, PmValue(PHYS_POWER, unit->GetPower()));
    grid->SetCellText(17, row, unit->GetPowerSupplyStr());
    grid->SetCellText(18, row, PmValue(PHYS_VOLUME, unit->m_dSystemVolume));
    grid->SetCellText(19, row, PmSpl(unit->GetSoundPressureLevel()));
    grid->SetCellText(20, row, unit->GetWorkingPressRangeStr());
    grid->SetCellText(21, row, PmDashOr(PHYS_FLOW, unit->m_dFlowWaterMakeUp));
    grid->SetCellText(22, row, unit->GetIPxx());
}

// Writes a single device or a combination into one grid row. In a combination each cell holds one
// line per member, so the row keeps a single product cell and is chosen as a whole.
bool CRViewSSelPM::FillBrumoColumns(CSSheet* grid, int row, CSelectedPMBase* proposal)
{
    auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(proposal);
    // A part of the combination counts as a member if its product is a CDB_Dromel. A part with
    // another product, such as a cartridge, gets no line, so the list can hold two, one or no
    // members.
    std::vector<CSelectedPMBase*> members;
    if (!combination)
        members.push_back(proposal);
    else
        for (CSelectedPMBase* m : {combination->GetMakeUpPart(), combination->GetRefillPart()})
            if (m && dynamic_cast<CDB_Dromel*>(m->GetProduct()))
                members.push_back(m);
    // Two lines of text need twice the height of one: 2 * 12.75 = 25.5.
    if (members.size() == 2)
        SSSetRowHeight(grid, row, 2 * 12.75);
    // Calls the given function for each member in list order and joins the results with line
    // breaks. The order is the same in every column, so a given line belongs to the same device
    // across the row.
    const auto lines = [&](const std::function<QString(CDB_DromelBrumoSkelo*, CSelectedPMBase*)>& of) {
        QStringList out;
        for (CSelectedPMBase* m : members)
            out << of(static_cast<CDB_DromelBrumoSkelo*>(m->GetProduct()), m);
        return out.join(QStringLiteral("\r\n"));
    };
    // The two-line cells need wrapping; it is switched off again at the end of the method.
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    QString name = lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return d->GetName(); });
    if (combination && !combination->GetSet()->GetNameCopy().isEmpty()) {
        // The database's string table names the combination; the raw name when it has none.
        name = combination->GetSet()->GetNameCopy();
        GetIdsTab().GetText(&name);
    }
    grid->SetCellText(6, row, name);
    if (!members.empty())
        grid->SetCellText(7, row, lines([this](CDB_DromelBrumoSkelo*, CSelectedPMBase*) { return PmDevices(Input(), 1); }));
    grid->SetCellText(8, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmValue(PHYS_PRESSURE, d->GetPmax()); }));
    grid->SetCellText(9, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return d->GetTempRange(false); }));
    // The colour applies to the whole cell, so one member with a temperature problem marks the
    // lines of both.
    for (CSelectedPMBase* m : members)
        if (m->IsRejected(S::eTemperature | S::eMakeUpAboveTmax | S::eMakeUpBelowTmin))
            PmColour(grid, 9, row, RV_COLOR_ERROR);
    grid->SetCellText(10, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmValue(PHYS_LENGTH, d->GetWidth()); }));
    grid->SetCellText(11, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmValue(PHYS_LENGTH, d->GetHeight()); }));
    grid->SetCellText(12, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmValue(PHYS_LENGTH, d->GetDepth()); }));
    grid->SetCellText(13, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmValue(PHYS_MASS, d->GetWeight()); }));
    // There is room for one icon, and it comes from the first member: the make-up part if it is a
    // device, otherwise the refill part. The test keeps front() from being called on an empty
    // list.
    if (!members.empty()) {
        const int layout = static_cast<CDB_Dromel*>(members.front()->GetProduct())->m_iInstallationLayout;
        PmIcon(grid, 14, row, layout == 512 ? kPmIconFloorUnit : layout == 256 ? kPmIconWallBox : kPmIconBrumo);
    }
    grid->SetCellText(15, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmValue(PHYS_POWER, d->GetPower()); }));
    grid->SetCellText(16, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return d->GetPowerSupplyStr(); }));
    grid->SetCellText(17, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmDashOr(PHYS_VALVCOEFF, d->m_dKvs); }));
    // A sound level of 0 means no figure and gives a dash. Other values are rounded to whole
    // decibels: 54.6 becomes 55.
    grid->SetCellText(18, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) {
        return d->GetSoundPressureLevel() == 0 ? QStringLiteral("-") : QString::asprintf("%.f", d->GetSoundPressureLevel());
    }));
    grid->SetCellText(19, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return d->GetWorkingPressRangeStr(); }));
    grid->SetCellText(20, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return PmDashOr(PHYS_FLOW, d->m_dFlowWaterMakeUp); }));
    grid->SetCellText(21, row, lines([](CDB_DromelBrumoSkelo* d, CSelectedPMBase*) { return d->GetIPxx(); }));
    grid->SetTextPatternProperty(TP_WORDWRAP, 0);
    return true;
}

void CRViewSSelPM::FillRefillColumns(CSSheet* grid, int row, CSelectedPMBase* proposal)
{
    auto* refill = static_cast<CDB_BrumoRefill*>(proposal->GetProduct());
    grid->SetCellText(5, row, refill->GetName());
    grid->SetCellText(6, row, PmDevices(Input(), 1));
    grid->SetCellText(7, row, PmValue(PHYS_PRESSURE, refill->GetPmax()));
    grid->SetCellText(8, row, refill->GetTempRange(false));
    if (proposal->IsRejected(S::eRefillAboveTmax | S::eRefillBelowTmin))
        PmColour(grid, 8, row, RV_COLOR_ERROR);
    grid->SetCellText(16, row, PmValue(PHYS_LENGTH, refill->m_dHeight));
    // Column 17 takes the width without connections, column 18 the width with them. A width that
    // is not above 0 is shown as a dash.
    for (const bool connections : {false, true}) {
        const double w = refill->GetWidth(connections);
        grid->SetCellText(connections ? 18 : 17, row, w > 0 ? PmValue(PHYS_LENGTH, w) : QStringLiteral("-"));
    }
    grid->SetCellText(19, row, PmValue(PHYS_MASS, refill->m_dWeight));
}

// Runs after the last product row. The order matters: the link to rejected products goes below the
// rows, the remarks below the link, and the ranges for resizing and folding are read after both
// have been added.
void CRViewSSelPM::FinishSheet(int kind, CSheetDescription* sheet, int separatorRow)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const PmKindLayout& layout = PmLayoutOf(kind);
    // Taken before the link and the remarks are added, so the button and the closing border cover
    // product rows alone.
    const int lastRow = sheet->GetLastRow();
    // A negative separator row stays visible: the sheet shows every row.
    if (separatorRow > 0 && m_iLowerRows < m_iRows) {
        // Made when there are also rows of normal priority. With 5 rows, 2 of them lower, the
        // normal ones fill rows 5 to 7, the button sits in the separator row 8 and controls rows 9
        // to 10.
        if (CCDButtonShowAllPriorities* button =
                CreateShowAllPrioritiesButton(1, separatorRow, 0, true, separatorRow + 1, lastRow, sheet))
            button->Redraw();
    } else if (separatorRow > 0) {
        // Every row has lower priority, so there is nothing above to separate them from. The rows
        // stay visible and just the empty separator disappears.
        SSShowRow(grid, separatorRow, false);
    }
    // Without product rows the last row is 4, which already has its border from the header.
    if (lastRow >= kFirstRow)
        grid->SetBorder(2, lastRow, layout.lastCol, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                        RV_COLOR_BLACK);
    const long next = AddExcludedProductsLink(sheet, lastRow + 1, kind);
    sheet->WriteRemarks(int(next), 2, layout.lastCol + 1);
    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, sheet->GetLastRow(), false);
    resizing->AddColumns(kind == L::eIntermediateVessels ? 3 : 5, layout.lastCol, 3, 4, false);
    CreateTitleGroupButtons(2, kind == L::eDegassers ? 2 : layout.lastCol, 2, sheet);
    const int base = BaseId(sheet->GetSheetID());
    const bool group = kind == L::eVessels || kind == L::eVesselsMembrane || kind == L::eCompressorUnits
                       || kind == L::ePumpUnits;
    // Just the four main sheets can be folded as a group. The range starts at row 3, so the title
    // in row 2 stays visible, and it ends after the link and the remarks, so they fold too.
    if (group) {
        m_GroupButtons[size_t(base)] = CreateExpandCollapseGroupButton(1, 2, 0, 3, sheet->GetLastRow(), sheet);
        if (m_GroupButtons[size_t(base)])
            m_GroupButtons[size_t(base)]->Show(true);
    }
    // Zero means no chosen row; GetSelectedProduct then returns false for this sheet.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    grid->SetRedraw(true);
}

// Checks the kind because PmLayoutOf would index past its table with a wrong one. Without input
// the sheet is left untouched, and FillProductRow then writes nothing either.
void CRViewSSelPM::InitProductSheet(int kind, CSheetDescription* sheet)
{
    if (kind < 0 || kind >= L::eListCount || !sheet || !sheet->GetSSheetPointer() || !Input())
        return;
    InitHeader(kind, sheet);
}

long CRViewSSelPM::FillProductRow(int kind, CSheetDescription* sheet, long row, CSelectedPMBase* proposal)
{
    if (kind < 0 || kind >= L::eListCount)
        return -1;
    // With no best product no row gets a medal, but the price index is still written. The caller
    // must go on from the returned row, since a lower-priority proposal may have added a separator
    // above itself.
    return FillRow(kind, sheet, row, proposal, nullptr);
}
