/*
 * Turns a hub module into the two grids of the hub selection view: one row for the hub, or one row
 * per station. Init stores the mode, databases and hub and builds the header frame; FillHubRow or
 * FillStationRows then clears and rewrites the data rows, and does nothing in the other mode. Both
 * grids share one column numbering, and columns that do not apply are hidden. The hidden column
 * kModuleCol holds each row's module address, on which the queries rely. Filling also changes the
 * model: a missing valve or actuator is replaced by a list default that is stored in the module.
 */
#include "reports/hub/sheetsorvane.h"

#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/hub.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "network/module/location.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "network_ui/picklists/dlghubcvcb.h"
#include "platform/ui/gridlooks.h"
#include "project/selectedinfos.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace {
// Red goes in the lowest byte and blue in the third, so SorvRgb(255, 0, 0) is 0x0000FF and
// SorvRgb(0, 0, 255) is 0xFF0000.
constexpr quint32 SorvRgb(int r, int g, int b) { return quint32(r) | quint32(g) << 8 | quint32(b) << 16; }
constexpr quint32 kSorvWhite = SorvRgb(255, 255, 255);
constexpr quint32 kSorvBlack = 0;
constexpr quint32 kSorvRed = SorvRgb(255, 0, 0);
constexpr quint32 kSorvBlue = SorvRgb(0, 0, 255);
constexpr quint32 kSorvInput = SorvRgb(234, 215, 255);
constexpr quint32 kSorvRowLine = SorvRgb(220, 220, 220);
constexpr quint32 kSorvSystemBorder = 0x8000000B; // the inactive-border system colour
constexpr quint32 kSorvCellStyle = 0x220000;      // centred both ways
constexpr quint32 kSorvFixed = 0x780;
// Picture ids for header row 5. They tell the user whether a column is typed, chosen from a list,
// or, as in column 39, accepts either.
constexpr int kSorvTyped = 762, kSorvListed = 763, kSorvEither = 764;
constexpr int kSorvDescriptionLength = 35, kSorvCvDescriptionLength = 31;
// Marks a column without a physical quantity; WriteGroup then takes the unit from unitTextId, if
// there is one.
constexpr int kSorvNoUnit = -1;
// Id of the text shown in the unit row above the valve settings in columns 17 and 26.
constexpr int kSorvTurns = 21714;

QString SorvText(int id) { return AppServices().LoadLocalizedString(id); }

// Unit index 0 of the valve coefficient counts as Kv and any other index as Cv. The answer only
// picks header texts for columns 38 and 39.
bool SorvValveCoefficientIsCv() { return CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0; }

// A null database, an empty ID and an object of another type all give null, so callers need a
// single test.
template <typename T>
T* SorvFind(CDataBase* db, const QString& ID)
{
    return db && !ID.isEmpty() ? dynamic_cast<T*>(db->Get(ID).MP) : nullptr;
}

// The hub valve of the kind (1 supply, 2 return) a list entry stands for: the entry itself, or
// the valve carrying the product it names.
CDB_HubValv* SorvHubValveOf(CData* entry, int kind)
{
    if (auto* valve = dynamic_cast<CDB_HubValv*>(entry))
        return valve;
    return entry ? dynamic_cast<CDB_HubValv*>(CDS_HmHub::FindHubValv(kind, entry->GetIDPtr()).MP) : nullptr;
}

// An unresolved reference, or one to something that is not a product, gives an empty name instead
// of failing.
QString SorvProductName(const IDPTR& ref)
{
    auto* product = dynamic_cast<CDB_Product*>(ref.MP);
    return product ? product->GetName() : QString();
}
} // namespace

CSSheetSorvane::CSSheetSorvane(QWidget* parent) : CSSheet(parent) {}

CSSheetSorvane::~CSSheetSorvane() = default;

int CSSheetSorvane::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    return CSSheet::Create(style, rect, parent, id);
}

// The index alternates two shades so that neighbouring groups stand apart. In hub mode without a
// stored hub, index 3 reads shades[1][0][1], which is (220, 115, 0).
quint32 CSSheetSorvane::GroupColour(bool hubMode, bool editingStored, int index)
{
    static constexpr quint32 shades[2][2][2] = {
        {{SorvRgb(220, 220, 220), SorvRgb(135, 135, 135)}, {SorvRgb(227, 176, 176), SorvRgb(199, 97, 96)}},
        {{SorvRgb(242, 150, 51), SorvRgb(220, 115, 0)}, {SorvRgb(213, 137, 136), SorvRgb(180, 65, 65)}},
    };
    return shades[hubMode ? 1 : 0][editingStored ? 1 : 0][index % 2];
}

void CSSheetSorvane::Init(bool hubMode, CDS_HmHub* hub)
{
    // Qt keeps override cursors on a stack, so this call needs exactly one restore; a return added
    // before the end of Init would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bHubMode = hubMode;
    m_pTADS = GetProjectDatabase();
    m_pTADB = GetCatalogueDatabase();
    // An edit still pending from the previous hub is dropped before the new one is taken, so it
    // cannot be applied to the wrong hub.
    m_bPendingChange = false;
    m_bTypedKvs = false;
    m_iPendingRow = m_iPendingCol = 0;
    m_dPendingNumber = 0;
    m_strPendingText.clear();
    m_PendingChoice = {};
    const CSelectedInfos* infos = hub ? hub->GetSelectedInfos() : nullptr;
    // A non-empty edited object ID means that a stored hub is being changed. It must be known
    // before BuildFrame, because WriteGroup picks its colours by it.
    m_bEditingStoredHub = infos && !infos->GetEditedObjIDPtr().ID.isEmpty();
    CSSheet::Init();
    SSSetBool(this, 10, false);
    SSSetBool(this, 11, false);
    m_pHub = hub;
    if (m_pHub)
        BuildFrame();
    SSSetCellNoteIndicator(this, 0);
    SSSetTextTip(this, 2, 250, font(), SorvRgb(255, 255, 196), kSorvBlack);
    if (m_pHub) {
        // AddGroupButton puts each group it makes in state 0, so the groups listed by
        // ExpandedGroups are given state 1 only after the frame exists.
        for (int col : ExpandedGroups())
            ExpandCollapseColumns(col, 2, kFirstDataRow, SSGetMaxRows(this), 1);
    }
    QApplication::restoreOverrideCursor();
}

// ---- the frame ---------------------------------------------------------------------------------

void CSSheetSorvane::SetFrameSizes()
{
    SSSetRowHeight(this, 1, 19.125);
    SSSetRowHeight(this, 2, 15.3);
    SSSetRowHeight(this, 3, 25.5);
    SSSetRowHeight(this, 4, 15.3);
    SSSetRowHeight(this, 5, 12.75);
    const int mode = m_pHub->GetSelectionMode();
    // Each entry gives one width to the columns first to last, so {6, 9, 6} makes columns 6 to 9
    // six wide. Column 16 widens to 20 in the hub sheet for modes 0 and 3, column 35 in mode 2.
    const struct {
        int first, last;
        double width;
    } widths[] = {
        {1, 1, 0.8}, {2, 2, 3}, {3, 3, 2}, {4, 5, 10}, {6, 9, 6}, {10, 10, 0.8}, {11, 11, 10}, {12, 12, 6},
        {13, 13, 0.8}, {14, 14, 15}, {15, 15, 10}, {16, 16, m_bHubMode && (mode == 0 || mode == 3) ? 20.0 : 10.0},
        {17, 18, 6}, {19, 19, 7}, {20, 20, 6}, {21, 21, 0.8}, {22, 22, 15}, {23, 23, 0.8}, {24, 25, 15},
        {26, 27, 6}, {28, 28, 10}, {29, 29, 6}, {30, 30, 0.8}, {31, 31, 8}, {32, 33, 6}, {34, 34, 0.8},
        {35, 35, mode == 2 ? 20.0 : 10.0}, {36, 36, 15}, {37, 37, 10}, {38, 40, 6}, {41, 41, 10}, {42, 42, 0.8},
        {43, 44, 8}, {45, 48, 6}, {49, 49, 0.8}, {50, 50, 15}, {51, 51, 6}, {52, 53, 0.8},
    };
    for (const auto& w : widths)
        for (int col = w.first; col <= w.last; ++col)
            SSSetColWidth(this, col, w.width);
    // HideEmptyCollapsible hides folding columns that hold no text; the columns marked here are
    // exempt. Among them are 10, 21, 30, 34 and 49, which carry the group buttons.
    for (int col : {2, 3, 4, 5, 10, 13, 21, 23, 30, 34, 42, 49, 52})
        SetColumnsAlwaysShown(col, col, true);
}

// The order matters: the groups are written first, then the Arrange method for the mode hides what
// does not apply and sets the number of data rows.
void CSSheetSorvane::BuildFrame()
{
    // Cutting the sheet to its header drops the rows of an earlier hub before anything is laid out
    // again.
    SSSetMaxRows(this, kHeaderRows);
    SSSetMaxCols(this, kColumns);
    SSSetFreeze(this, 2, kHeaderRows);
    SetTextPattern(5);
    SetStaticText(1, 1, kColumns, kHeaderRows, QString(), 0);
    SetFrameSizes();
    SetCellPropertyRange(1, 1, kColumns, kHeaderRows, kSorvFixed, true);
    WriteGroups();
    if (m_bHubMode)
        ArrangeHubColumns();
    else
        ArrangeStationColumns();
    // Done after the Arrange call so that the rows it added are covered too. The column is hidden
    // because it holds module addresses, not text.
    SetCellPropertyRange(kModuleCol, 1, kModuleCol, SSGetMaxRows(this), kSorvFixed, true);
    ShowColRange(kModuleCol, kModuleCol, true);
}

// Writes the header of one group: the title over rows 1 and 2, column titles in row 3, units in
// row 4 and input pictures in row 5. A zero title or picture id leaves that part out.
void CSSheetSorvane::WriteGroup(int first, int last, int titleId, const QList<SColumn>& columns)
{
    // The counter moves only for groups really written, so the shades keep alternating when one is
    // skipped. For a hub with a controller, group 11 to 12 is left out and group 14 to 20 takes
    // index 1.
    const quint32 colour = GroupColour(m_bHubMode, m_bEditingStoredHub, m_iGroupsWritten++);
    SetTextPattern(2);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    SetTextPatternProperty(TP_BOLD, 1);
    SetTextPatternProperty(TP_TEXTCOLOR, kSorvWhite);
    SetTextPatternProperty(TP_BACKCOLOR, colour);
    if (last > first)
        AddCellSpan(first, 1, last - first + 1, 2);
    else
        AddCellSpan(first, 1, 1, 2);
    SetStaticText(first, 1, last, 2, QString(), 0);
    SetCellText(first, 1, SorvText(titleId));
    for (const SColumn& c : columns) {
        SetTextPattern(8);
        if (c.titleId != 0)
            SetCellText(c.col, 3, SorvText(c.titleId));
        SetTextPattern(8);
        SetTextPatternProperty(TP_BOLD, 0);
        QString unit;
        // A physical quantity wins over a fixed unit text, and its name follows the user's default
        // unit. With neither, the unit cell is written empty.
        if (c.quantity != kSorvNoUnit)
            unit = CreateUnitDB().GetDefaultUnitName(c.quantity);
        else if (c.unitTextId != 0)
            unit = SorvText(c.unitTextId);
        SetCellText(c.col, 4, unit);
        if (c.icon != 0)
            SetPictureFromResource(c.icon, c.col, 5, c.col, 5, true);
    }
    SetBorder(first, 4, last, 5, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kSorvSystemBorder);
}

void CSSheetSorvane::WriteGroups()
{
    // Restarting the count gives every rebuild of the frame the same sequence of shades.
    m_iGroupsWritten = 0;
    const bool hub = m_bHubMode;
    const bool dpc = m_pHub->HasDpC();
    const int mode = m_pHub->GetSelectionMode();
    const int dp = PHYS_DIFFPRESS, flow = PHYS_FLOW, none = kSorvNoUnit;
    // Column 6 gets the typing picture in the station sheet only; the hub's flow is written as a
    // plain value.
    WriteGroup(4, 9, hub ? 22616 : 22715,
               {{4, 22662, none, 0, kSorvTyped}, {5, 22586, none, 0, kSorvTyped},
                {6, 22587, flow, 0, hub ? 0 : kSorvTyped}, {7, 22588, PHYS_POWER, 0, kSorvTyped},
                {8, 22589, PHYS_DIFFTEMP, 0, kSorvTyped}, {9, hub ? 22717 : 22718, dp, 0, 0}});
    if (!hub || !dpc)
        WriteGroup(11, 12, hub ? 22617 : 22716, {{11, 22595, none, 0, 0}, {12, 22590, dp, 0, 0}});
    const int returnTitle = !hub ? 22593 : dpc ? 22617 : 22618;
    // A hub with a controller leaves column 16 without a title here. Without one,
    // ArrangeHubColumns adds the list picture that this group leaves out for the hub.
    const bool nameTitled = !hub || !dpc;
    WriteGroup(14, 20, returnTitle,
               {{14, 22594, none, 0, kSorvListed}, {15, 0, none, 0, 0},
                {16, nameTitled ? 22595 : 0, none, 0, nameTitled && !hub ? kSorvListed : 0},
                {17, 22599, none, kSorvTurns, 0}, {18, 22590, dp, 0, 0}, {19, 22621, dp, 0, 0},
                {20, 22619, dp, 0, 0}});
    if (!hub)
        WriteGroup(22, 22, 22620, {{22, 22594, none, 0, kSorvListed}});
    if (hub && dpc)
        WriteGroup(24, 29, 22596,
                   {{24, 22597, none, 0, kSorvListed}, {25, 22598, dp, 0, 0}, {26, 22599, none, kSorvTurns, 0},
                    {27, 22590, dp, 0, 0}, {28, 22600, dp, 0, 0}, {29, 22601, dp, 0, 0}});
    if (!hub && (mode == 1 || mode == 2))
        WriteGroup(31, 33, 22613,
                   {{31, 22590, dp, 0, kSorvTyped}, {32, 22591, flow, 0, kSorvTyped}, {33, 22592, dp, 0, kSorvTyped}});
    if (!hub && mode == 2) {
        const bool cv = SorvValveCoefficientIsCv();
        WriteGroup(35, 41, 22614,
                   {{35, 22594, none, 0, kSorvListed}, {36, 22595, none, 0, kSorvListed},
                    {37, 22586, none, 0, kSorvTyped}, {38, cv ? 22367 : 22306, none, 0, 0},
                    {39, cv ? 21713 : 21680, none, 0, kSorvEither}, {40, 22590, dp, 0, 0},
                    {41, dpc ? 22453 : 22615, none, 0, 0}});
        WriteGroup(43, 48, 22602,
                   {{43, 22603, none, 0, kSorvListed}, {44, 22604, none, 0, kSorvListed},
                    {45, 22605, PHYS_LENGTH, 0, kSorvTyped}, {46, 22590, dp, 0, 0},
                    {47, 22606, PHYS_LINDP, 0, 0}, {48, 22607, PHYS_VELOCITY, 0, 0}});
        WriteGroup(50, 51, 22608, {{50, 22609, none, 0, 0}, {51, 22590, dp, 0, 0}});
    }
    // Columns 27 and 28, the controller's Dp and its controlled Dp, stay visible when the group is
    // folded; 26 and 29 fold away.
    if (hub && dpc)
        AddGroupButton(30, 26, 29, 27, 28);
    if (!hub && mode == 2) {
        AddGroupButton(34, 32, 33, 0, 0);
        AddGroupButton(49, 47, 48, 0, 0);
    }
}

// Puts a button in row 2 of col that folds columns first to last, except keepFirst to keepLast,
// which stay in view. A keepFirst of 0 means no exception: (10, 7, 8, 0, 0) folds both 7 and 8.
void CSSheetSorvane::AddGroupButton(int col, int first, int last, int keepFirst, int keepLast)
{
    SetExpandCollapseColumnsButton(col, 2, first, last);
    if (keepFirst > 0)
        SetColumnsCollapsible(keepFirst, keepLast, false);
    // While WriteGroups runs the sheet has only header rows, so the maximum keeps the end row from
    // falling before the start row.
    ExpandCollapseColumns(col, 2, kFirstDataRow, std::max<int>(kFirstDataRow, SSGetMaxRows(this)), 0);
}

void CSSheetSorvane::ArrangeHubColumns()
{
    const int mode = m_pHub->GetSelectionMode();
    const bool kvSignal = mode != 3 && m_pHub->GetBalTypeID() == QLatin1String("RVTYPE_VV");
    // The last argument of ShowColRange hides the range when true. Column 19 therefore shows only
    // for type RVTYPE_VV outside mode 3.
    ShowColRange(19, 19, !kvSignal);
    SSSetBool(this, 29, false);
    // The hub sheet has a single data row, the hub itself.
    SSSetMaxRows(this, kFirstDataRow);
    for (auto [a, b] : {std::pair{7, 8}, {14, 15}, {22, 23}, {31, 53}})
        ShowColRange(a, b, true);
    // Mode 3 shows products without calculated values, so the number columns go and no group
    // button is needed. The other modes fold 17 and 20 and keep 18 and 19.
    if (mode == 3) {
        for (auto [a, b] : {std::pair{6, 9}, {17, 20}, {26, 30}})
            ShowColRange(a, b, true);
    } else {
        AddGroupButton(21, 17, 20, 18, 19);
    }
    // The controller decides which group is left: with one, the supply valve columns 11 to 13 go;
    // without one, the controller columns 24 to 30 go and column 16 becomes the list for the
    // partner valve.
    if (m_pHub->HasDpC()) {
        ShowColRange(19, 19, true);
        ShowColRange(11, 13, true);
    } else {
        ShowColRange(24, 30, true);
        SetPictureFromResource(kSorvListed, 16, 5, 16, 5, true);
    }
    SetExpandCollapseRowsButton(2, 2);
    SetCellPropertyRange(kModuleCol, kFirstDataRow, kModuleCol, kFirstDataRow, kSorvFixed, true);
}

void CSSheetSorvane::ArrangeStationColumns()
{
    const int mode = m_pHub->GetSelectionMode();
    SetPictureFromResource(kSorvListed, 16, 5, 16, 5, true);
    // One row per item of the hub. FillStationRows does not add rows, so the frame must be built
    // again when the number of stations changes.
    const int rows = kHeaderRows + m_pHub->GetItemCount();
    SSSetMaxRows(this, rows);
    SetTextPattern(5);
    // A hub without items has no data rows, and the ranges below would then end before they start.
    if (rows >= kFirstDataRow) {
        SetStaticText(1, kFirstDataRow, kColumns, rows, QString(), 0);
        for (auto [a, b] : {std::pair{4, 9}, {11, 12}, {14, 20}, {22, 22}, {24, 29}, {31, 33}, {35, 41}, {43, 48},
                            {50, 51}})
            SetBorder(a, kFirstDataRow, b, rows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kSorvRowLine);
        SetCellPropertyRange(23, kFirstDataRow, 23, rows, kSorvFixed, true);
    }
    if (mode == 3) {
        for (auto [a, b] : {std::pair{6, 9}, {12, 12}, {17, 20}, {24, 53}})
            ShowColRange(a, b, true);
        // Leaves before the group buttons are made, because the columns they would fold are hidden
        // in this mode.
        return;
    }
    ShowColRange(24, 30, true);
    // In mode 2 only column 53 is hidden. In the other modes that get here everything from 24 on
    // goes, which covers the reference, control valve and pipe groups.
    ShowColRange(mode == 2 ? 53 : 24, 53, true);
    AddGroupButton(10, 7, 8, 0, 0);
    // Power and temperature difference are inputs, so they must stay reachable even when no
    // station has a value in them.
    SetColumnsAlwaysShown(7, 8, true);
    AddGroupButton(21, 17, 20, 18, 19);
    if (mode == 2)
        SetColumnsAlwaysShown(32, 33, true);
}

// ---- filling -----------------------------------------------------------------------------------

void CSSheetSorvane::PutText(int col, int row, const QString& text, bool red)
{
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, red ? kSorvRed : kSorvBlack);
    SetStaticText(col, row, col, row, text, kSorvCellStyle);
}

// Like PutText for a physical value, which FormatPhysValue formats by its quantity; red marks a
// value outside its limits.
void CSSheetSorvane::PutValue(int col, int row, int quantity, double value, bool red)
{
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_TEXTCOLOR, red ? kSorvRed : kSorvBlack);
    FormatPhysValue(col, row, quantity, value, kSorvCellStyle, true, false);
}

// The param stays with the cell and is usually the address of the object the text stands for, or 0
// where there is none.
void CSSheetSorvane::PutList(int col, int row, const QString& text, quintptr param)
{
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    FormatComboList(col, row, text, kSorvCellStyle, param);
}

// First half of every fill: remembers the highlighted rows, then empties the data area. EndFill
// needs the same list to put the highlighting back.
void CSSheetSorvane::BeginFill(QList<int>* highlighted)
{
    // The selection is read before the next line clears it.
    GetSelectedRows(highlighted);
    UnSelectRow(-1, true, false);
    const int rows = SSGetMaxRows(this);
    if (rows < kFirstDataRow)
        return;
    // What the last fill wrote goes: a row shows only what its module has now.
    SetTextPattern(5);
    // The range stops short of kModuleCol, so the module addresses are not wiped here; the fill
    // overwrites them row by row.
    SetStaticText(2, kFirstDataRow, kModuleCol - 1, rows, QString(), 0);
    SetRangeBold(2, kFirstDataRow, kModuleCol - 1, rows, 0);
    SetCellPropertyRange(2, kFirstDataRow, kColumns, rows, SSP_COLOR_FIXED, true);
}

void CSSheetSorvane::EndFill(const QList<int>& highlighted, int groupCol1, int groupCol2)
{
    const int rows = SSGetMaxRows(this);
    // This has to follow the writing of the rows, since it decides by what the cells contain.
    HideEmptyCollapsible();
    UpdateColumnGroups(groupCol1, kFirstDataRow, groupCol2, std::max<int>(rows, kFirstDataRow), 2);
    // A remembered row may lie past the end by now; such rows are skipped.
    for (int row : highlighted)
        if (row >= kFirstDataRow && row <= rows)
            SelectRow(row, 1, kColumns, kHighlight, SS_COLOR_KEEP);
    // Comes last because it looks for the rightmost visible column, which the steps above can
    // change.
    DrawBottomLine();
}

void CSSheetSorvane::FillHubRow()
{
    if (!m_pHub || !m_bHubMode)
        return;
    QList<int> highlighted;
    BeginFill(&highlighted);
    const int row = kFirstDataRow;
    // The cast to CDS_HydroMod comes before the reinterpret_cast because GetModuleAtRow turns the
    // number back into exactly that type; the address of a derived object could differ from that
    // of its base.
    SetCellParam(kModuleCol, row, reinterpret_cast<quintptr>(static_cast<CDS_HydroMod*>(m_pHub)));
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    FormatEditText(4, row, m_pHub->GetHMName(), kSorvCellStyle, AppServices().GetMaxModuleNameLength());
    FormatEditText(5, row, m_pHub->GetDescription(), kSorvCellStyle, kSorvDescriptionLength);
    if (m_pHub->GetSelectionMode() != 3) {
        // The flow turns red as soon as the hub reports a maximum flow warning text.
        PutValue(6, row, PHYS_FLOW, m_pHub->GetQ(), !m_pHub->GetMaxFlowWarning().isEmpty());
        PutValue(9, row, PHYS_DIFFPRESS, m_pHub->GetDpCircuit(false));
    }
    WriteHubValves();
    EndFill(highlighted, 4, kColumns);
}

// Writes the valve columns of a hub without a controller and hands over to WriteHubWithDpC for one
// that has it. The partner is the return valve, the measuring valve is the supply valve.
void CSSheetSorvane::WriteHubValves()
{
    const int row = kFirstDataRow;
    const int mode = m_pHub->GetSelectionMode();
    CData* partner = SorvFind<CDB_HubValv>(m_pTADB, m_pHub->GetSupRetID());
    CData* measuring = SorvFind<CDB_HubValv>(m_pTADB, m_pHub->GetSupplyValveIDPtr().ID);
    if (m_pHub->HasDpC()) {
        WriteHubWithDpC(partner, measuring);
        return;
    }
    // An unset ID and one the catalogue does not know both end here. The default of list 44 is
    // stored in the hub at once, so sheet and hub agree; without a default both valve IDs are
    // cleared.
    if (!partner) {
        partner = SorvHubValveOf(HubListDefaultObject(m_pHub, 44), 2);
        if (partner) {
            m_pHub->SetReturnValveID(partner->GetID());
        } else {
            m_pHub->SetReturnValveID(QString());
            m_pHub->SetSupplyValveID(QString());
        }
    }
    if (auto* valve = dynamic_cast<CDB_HubValv*>(partner)) {
        PutList(16, row, SorvProductName(valve->GetValveIDPtr()), reinterpret_cast<quintptr>(partner));
        if (mode != 3) {
            // A balancing valve takes precedence; only without one does column 18 show the Dp of
            // the return shut-off valve.
            if (m_pHub->HasBv())
                WriteBvValues(row, m_pHub, true);
            else if (m_pHub->HasSvAt(eSVreturn))
                PutValue(18, row, PHYS_DIFFPRESS, m_pHub->GetSv(eSVreturn)->GetDp());
            if (m_pHub->HasSvAt(eSVsupply)) {
                CDS_HydroMod::CSV* sv = m_pHub->GetSv(eSVsupply);
                PutText(11, row, SorvProductName(sv->GetIDPtr()));
                PutValue(12, row, PHYS_DIFFPRESS, sv->GetDp());
            }
        }
    }
    if (mode != 3)
        ShowColRange(18, 18, false);
    // The balancing type may have changed since the frame was built, so column 19 is decided again
    // on each fill. In mode 0 with RVTYPE_VV the bracket is true, the argument false and the
    // column visible.
    ShowColRange(19, 19, !(mode != 3 && m_pHub->GetBalTypeID() == QLatin1String("RVTYPE_VV")));
}

// Writes the hub row when a controller is present: the partner valve in column 24, its settings in
// 26 to 29, its range in 25 and the measuring valve in 16.
void CSSheetSorvane::WriteHubWithDpC(CData* partner, CData* measuring)
{
    const int row = kFirstDataRow;
    const int mode = m_pHub->GetSelectionMode();
    auto* valve = dynamic_cast<CDB_HubValv*>(partner);
    if (mode == 3 || !valve) {
        if (!valve) {
            // A default from list 45 is stored in the hub. This pass then shows only its name and
            // range; columns 26 to 29 are filled by a later pass that finds the valve already set.
            valve = SorvHubValveOf(HubListDefaultObject(m_pHub, 45), 2);
            if (valve)
                m_pHub->SetReturnValveID(valve->GetID());
        }
        if (valve)
            PutList(24, row, valve->GetName(), reinterpret_cast<quintptr>(valve));
    } else {
        CDS_HydroMod::CDpC* dpc = m_pHub->GetpDpC();
        // A controller without a product has no settings to show, so the whole block, name
        // included, is left out.
        if (dpc && dpc->GetIDPtr().MP) {
            PutList(24, row, valve->GetName(), reinterpret_cast<quintptr>(valve));
            PutText(26, row, QString::number(dpc->GetSettingFromDpL(), 'f', 1));
            PutValue(27, row, PHYS_DIFFPRESS, dpc->GetDp(), dpc->IsDpOk() == 0);
            PutValue(28, row, PHYS_DIFFPRESS, dpc->GetDpL(), dpc->IsDpLInRange() == 0);
            PutValue(29, row, PHYS_DIFFPRESS, dpc->GetDpMin(true));
        }
        SetCellBold(24, row, m_pHub->IsLocked(eDpC) ? 1 : 0);
    }
    if (!valve)
        return;
    if (auto* product = dynamic_cast<CDB_DpController*>(valve->GetValveIDPtr().MP)) {
        PutText(25, row, product->FormatDplRange(true));
        auto* mv = dynamic_cast<CDB_HubValv*>(measuring);
        if (mv)
            PutList(16, row, SorvProductName(mv->GetValveIDPtr()), reinterpret_cast<quintptr>(mv));
        if (mode != 3 && m_pHub->HasBv())
            WriteBvValues(row, m_pHub, true);
    }
}

// Shared by the hub row and the station rows. Does nothing without a balancing valve, which leaves
// the cells as BeginFill emptied them.
void CSSheetSorvane::WriteBvValues(int row, CDS_HydroMod* module, bool hubRow)
{
    CDS_HydroMod::CBV* bv = module->GetpBv();
    if (!bv)
        return;
    // With the hub type DPCTYPE_STD the valve is never shown bold, even when locked; station rows
    // are not affected.
    const bool stdDpc = hubRow && m_pHub->GetBalTypeID() == QLatin1String("DPCTYPE_STD");
    SetCellBold(16, row, module->IsLocked(eBVprim) && !stdDpc ? 1 : 0);
    PutText(17, row, bv->GetSettingStr(false), bv->IsSettingOk() == 0);
    const bool signal = bv->IsKvSignalEquipped();
    // A valve with a Kv signal shows its signal Dp in column 19 instead of its Dp in column 18;
    // column 20 is written either way. The signal turns red in the hub row only.
    if (!signal)
        PutValue(18, row, PHYS_DIFFPRESS, bv->GetDp(), bv->IsDpOk(false) == 0);
    PutValue(20, row, PHYS_DIFFPRESS, bv->GetDpFullOpening(false));
    if (signal)
        PutValue(19, row, PHYS_DIFFPRESS, bv->GetDpSignal(), hubRow && bv->IsDpOk(true) == 0);
}

void CSSheetSorvane::FillStationRows()
{
    if (!m_pHub || m_bHubMode)
        return;
    QList<int> highlighted;
    BeginFill(&highlighted);
    // GetFirst and GetNext step a position kept in the hub, so the stations are collected before
    // any row is written and modules are changed.
    std::vector<CDS_HydroMod*> stations;
    for (IDPTR ref = m_pHub->GetFirst(); ref.MP; ref = m_pHub->GetNext())
        if (auto* station = dynamic_cast<CDS_HmHubStation*>(ref.MP))
            stations.push_back(station);
    // A stable sort keeps stations with equal positions in the hub's own order, so rows do not
    // swap between fills.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); });
    // The row writers below change these flags, and the column hiding after the loop reads them,
    // so each fill starts afresh.
    m_Fill = SFillIndicators();
    int row = kFirstDataRow;
    for (CDS_HydroMod* station : stations) {
        // The row count was fixed when the frame was built; stations beyond it are left out rather
        // than written past the end.
        if (row > SSGetMaxRows(this))
            break;
        WriteStation(row++, station);
    }
    const int mode = m_pHub->GetSelectionMode();
    if (mode == 2) {
        // All columns are shown first to undo the hiding of the last fill. Then all go if every
        // written station is RVTYPE_BVC; without any loop control valve 35 and 42 remain;
        // otherwise only 41 or 36 may go.
        ShowColRange(35, 42, false);
        if (m_Fill.allBvc) {
            ShowColRange(35, 42, true);
        } else if (m_Fill.noLoopCv) {
            ShowColRange(36, 41, true);
        } else {
            if (m_Fill.allOnOff)
                ShowColRange(41, 41, true);
            if (!m_Fill.someCatalogueCv)
                ShowColRange(36, 36, true);
        }
    }
    ShowColRange(15, 15, !m_Fill.someBvc);
    // The actuator column belongs to RVTYPE_BVC stations, and its separator 23 goes with it.
    ShowColRange(22, 23, !m_Fill.someBvc);
    ShowColRange(19, 19, !m_Fill.someKvSignal);
    EndFill(highlighted, 4, 52);
}

// Writes one station, which must really be a CDS_HmHubStation since the cast is unchecked;
// FillStationRows passes nothing else.
void CSSheetSorvane::WriteStation(int row, CDS_HydroMod* module)
{
    auto* station = static_cast<CDS_HmHubStation*>(module);
    const int mode = m_pHub->GetSelectionMode();
    // The tick means that the station is in use, so it is the reverse of IsPlug.
    SetCheckBox(3, row, QString(), !station->IsPlug(), true);
    SetCellParam(kModuleCol, row, reinterpret_cast<quintptr>(module));
    PutText(2, row, QString::asprintf("%d", station->GetPos()));
    if (station->IsCirIndex())
        SetForeColor(2, row, 2, row, kSorvBlue, false);
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    FormatEditText(4, row, station->GetHMName(), kSorvCellStyle, AppServices().GetMaxModuleNameLength());
    FormatEditText(5, row, station->GetDescription(), kSorvCellStyle, kSorvDescriptionLength);
    WriteStationFlows(row, station);
    // A plugged station shows only its name, description and flows. Leaving here also keeps it
    // from touching m_Fill, so it has no say in which columns are hidden.
    if (station->IsPlug())
        return;
    CTermUnit* unit = station->GetpTermUnit();
    // In mode 1 the circuit Dp is an input of the terminal unit, hence the editable cell with the
    // input colour. Otherwise it is a calculated, read-only value.
    if (mode == 1 && unit) {
        FormatEditPhysValue(9, row, PHYS_DIFFPRESS, unit->GetDp(), kSorvCellStyle, false);
        SetBackColor(9, row, 9, row, kSorvInput, false);
    } else {
        PutValue(9, row, PHYS_DIFFPRESS, station->GetDpCircuit(false));
    }
    if (mode == 2 && unit) {
        double a = 0, b = 0;
        int dpMode = 0;
        unit->GetDpInputs(&dpMode, &a, &b);
        SetTextPattern(3);
        SetTextPatternProperty(TP_BOLD, 0);
        // All three cells are written as editable, and the input colour shows which of them count:
        // 31 in mode 1, 32 and 33 in mode 5. Other modes leave the cells empty.
        if (dpMode == 1) {
            FormatEditPhysValue(31, row, PHYS_DIFFPRESS, a, kSorvCellStyle, false);
            FormatEditPhysValue(32, row, PHYS_FLOW, 0, kSorvCellStyle, false);
            FormatEditPhysValue(33, row, PHYS_DIFFPRESS, 0, kSorvCellStyle, false);
            SetBackColor(31, row, 31, row, kSorvInput, false);
        } else if (dpMode == 5) {
            // Mode 5 holds the reference Dp first, the reference flow second.
            FormatEditPhysValue(31, row, PHYS_DIFFPRESS, unit->GetDp(), kSorvCellStyle, false);
            FormatEditPhysValue(32, row, PHYS_FLOW, b, kSorvCellStyle, false);
            FormatEditPhysValue(33, row, PHYS_DIFFPRESS, a, kSorvCellStyle, false);
            SetBackColor(32, row, 33, row, kSorvInput, false);
        }
    }
    WriteStationReturnValve(row, station);
    if (mode != 3 && station->HasSvAt(eSVsupply)) {
        CDS_HydroMod::CSV* sv = station->GetSv(eSVsupply);
        PutText(11, row, SorvProductName(sv->GetIDPtr()));
        PutValue(12, row, PHYS_DIFFPRESS, sv->GetDp());
    } else if (station->HasSvAt(eSVsupply)) {
        PutText(11, row, SorvProductName(station->GetSv(eSVsupply)->GetIDPtr()));
    }
    WriteLoopCv(row, station);
    WriteLoopPipe(row, station);
}

// Shows how the station's flow was entered. In flow mode 0 column 6 is the input and 7 and 8 are
// zero; in mode 1 power and temperature difference are the inputs and 6 shows the resulting flow.
// Any other mode writes nothing.
void CSSheetSorvane::WriteStationFlows(int row, CDS_HydroMod* station)
{
    CTermUnit* unit = station->GetpTermUnit();
    if (!unit)
        return;
    int flowMode = -1;
    double a = 0, b = 0, c = 0;
    const double q = unit->GetQInputs(&flowMode, &a, &b, &c);
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    if (flowMode == 0) {
        FormatEditPhysValue(6, row, PHYS_FLOW, q, kSorvCellStyle, false);
        FormatEditPhysValue(7, row, PHYS_POWER, 0, kSorvCellStyle, false);
        FormatEditPhysValue(8, row, PHYS_DIFFTEMP, 0, kSorvCellStyle, false);
        SetBackColor(6, row, 6, row, kSorvInput, false);
        SetBackColor(7, row, 8, row, kSorvWhite, false);
    } else if (flowMode == 1) {
        FormatEditPhysValue(6, row, PHYS_FLOW, q, kSorvCellStyle, false);
        FormatEditPhysValue(7, row, PHYS_POWER, a, kSorvCellStyle, false);
        FormatEditPhysValue(8, row, PHYS_DIFFTEMP, b, kSorvCellStyle, false);
        SetBackColor(7, row, 8, row, kSorvInput, false);
        SetBackColor(6, row, 6, row, kSorvWhite, false);
    }
}

// Writes the balancing type, return valve, settings and actuator of a station, and notes in m_Fill
// whether columns 15, 19 and 22 are needed.
void CSSheetSorvane::WriteStationReturnValve(int row, CDS_HydroMod* module)
{
    auto* station = static_cast<CDS_HmHubStation*>(module);
    const int mode = m_pHub->GetSelectionMode();
    const IDPTR type = station->GetBalTypeIDPtr();
    auto* typeText = dynamic_cast<CDB_String*>(type.MP);
    PutText(15, row, QString());
    PutList(14, row, typeText ? typeText->GetString() : QString(), reinterpret_cast<quintptr>(type.MP));
    const bool bvc = station->GetBalTypeID() == QLatin1String("RVTYPE_BVC");
    CDS_HydroMod::CCv* cv = station->GetpCV();
    if (bvc) {
        m_Fill.someBvc = true;
        PutList(15, row, cv ? CDB_ControlProperties::GetCtrlTypeStr(cv->GetCtrlType(), false) : QString(), 0);
    } else {
        // A single station of another type is enough to keep the loop control valve columns in
        // view.
        m_Fill.allBvc = false;
        if (station->GetBalTypeID() == QLatin1String("RVTYPE_VV") && mode != 3)
            m_Fill.someKvSignal = true;
    }
    CData* valve = station->GetReturnValveIDPtr().MP;
    // Without a return valve the default of list 48 is shown and stored in the station, so merely
    // filling the sheet can change the project data.
    if (!valve) {
        valve = HubListDefaultObject(station, 48);
        if (valve)
            station->SetReturnValveID(valve->GetID());
    }
    if (auto* staValve = dynamic_cast<CDB_HubStaValv*>(valve))
        PutList(16, row, SorvProductName(staValve->GetValveIDPtr()), reinterpret_cast<quintptr>(staValve));
    if (mode != 3) {
        if (station->HasBv()) {
            // For RVTYPE_BVC the control valve also balances, so without a separate balancing
            // valve its setting and Dp fill columns 17, 18 and 20.
            WriteBvValues(row, station, false);
        } else if (cv && bvc) {
            SetCellBold(16, row, station->IsLocked(eCV) ? 1 : 0);
            PutText(17, row, cv->GetSettingStr(false), cv->IsSettingOk() == 0);
            PutValue(18, row, PHYS_DIFFPRESS, cv->GetDp(), !cv->IsDpOk());
            PutValue(20, row, PHYS_DIFFPRESS, cv->GetDpMin(true));
        }
    }
    // The actuator column stays white whatever the row's highlight.
    CData* actuator = station->GetActuatorIDPtr().MP;
    // Only RVTYPE_BVC stations get a default actuator, from list 49; if the list has none, the ID
    // is cleared. Other types keep what they have.
    if (!actuator && bvc) {
        actuator = HubListDefaultObject(station, 49);
        station->SetActuatorID(actuator ? actuator->GetID() : QString());
    }
    if (auto* a = dynamic_cast<CDB_Actuator*>(actuator))
        PutList(22, row, a->GetName(), reinterpret_cast<quintptr>(a));
    else
        PutText(22, row, QString());
    SetBackColor(22, row, 22, row, kSorvWhite, false);
}

// Writes the separate control valve of the station's loop in columns 35 to 41.
void CSSheetSorvane::WriteLoopCv(int row, CDS_HydroMod* module)
{
    auto* station = static_cast<CDS_HmHubStation*>(module);
    const bool bvc = station->GetBalTypeID() == QLatin1String("RVTYPE_BVC");
    CDS_HydroMod::CCv* cv = station->GetpCV();
    // A RVTYPE_BVC station already has its control valve in column 16, so the mode reads as none,
    // in plain text without a list.
    if (bvc) {
        PutText(35, row, CDS_HmHubStation::GetCvModeText(CDS_HmHubStation::eCvNone, true));
    } else {
        QString text = CDS_HmHubStation::GetCvModeText(station->GetCvMode(), true);
        if (station->GetCvMode() != CDS_HmHubStation::eCvNone && cv)
            text += QStringLiteral(" - ") + CDB_ControlProperties::GetCtrlTypeStr(cv->GetCtrlType(), false);
        PutList(35, row, text, reinterpret_cast<quintptr>(module));
    }
    for (int col = 36; col <= 41; ++col)
        PutText(col, row, QString());
    // Returning here leaves noLoopCv and allOnOff as they are, so only stations with a loop
    // control valve affect them.
    if (!cv || bvc)
        return;
    m_Fill.noLoopCv = false;
    if (!cv->IsOnOff())
        m_Fill.allOnOff = false;
    const bool locked = station->IsLocked(eCV);
    // A valve from the catalogue range is picked by product in column 36. Otherwise it is
    // described freely in 37, and its Kvs in 39 can be typed or chosen.
    if (station->GetCvMode() == CDS_HmHubStation::eCvRange) {
        m_Fill.someCatalogueCv = true;
        const QString name = SorvProductName(cv->GetIDPtr());
        SetTextPattern(3);
        SetTextPatternProperty(TP_BOLD, 0);
        // Without a product the cell still becomes a combo box, so the user can choose one.
        if (name.isEmpty())
            SetComboBoxCell(36, row, kSorvCellStyle);
        else
            FormatComboList(36, row, name, kSorvCellStyle, reinterpret_cast<quintptr>(cv));
        SetCellBold(36, row, locked ? 1 : 0);
        // Presettable valves and valves without a product leave the coefficient columns 38 and 39
        // empty.
        if (!cv->IsPresettable() && cv->GetIDPtr().MP) {
            PutValue(38, row, PHYS_VALVCOEFF, cv->GetKvsmax());
            PutValue(39, row, PHYS_VALVCOEFF, cv->GetKvs());
        }
    } else {
        SetTextPattern(3);
        SetTextPatternProperty(TP_BOLD, 0);
        FormatEditText(37, row, cv->GetDescription(), kSorvCellStyle, kSorvCvDescriptionLength);
        PutValue(38, row, PHYS_VALVCOEFF, cv->GetKvsmax());
        FormatComboPhysValue(39, row, PHYS_VALVCOEFF, cv->GetKvs(), kSorvCellStyle, reinterpret_cast<quintptr>(cv));
        SetCellBold(39, row, locked ? 1 : 0);
    }
    PutValue(40, row, PHYS_DIFFPRESS, cv->GetDp(), !cv->IsDpOk());
    // Authority is not shown for on/off valves; when all loop valves are of that kind,
    // FillStationRows hides column 41.
    if (!cv->IsOnOff())
        PutText(41, row, QString::number(cv->GetAuth(), 'f', 2), !cv->IsAuthOk());
}

// Writes the circuit pipe and its singularities. Series and product may each be missing, which
// gives an empty list cell rather than no cell.
void CSSheetSorvane::WriteLoopPipe(int row, CDS_HydroMod* station)
{
    CPipes* pipe = station->GetpCircuitPipe();
    if (!pipe)
        return;
    const auto param = reinterpret_cast<quintptr>(pipe);
    CTable* series = pipe->GetPipeSerie();
    CDB_Pipe* product = pipe->GetpPipe();
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    FormatComboList(43, row, series ? series->GetName() : QString(), kSorvCellStyle, param);
    FormatComboList(44, row, product ? product->GetName() : QString(), kSorvCellStyle, param);
    SetCellBold(44, row, station->IsLocked(ePipePrim) ? 1 : 0);
    FormatEditPhysValue(45, row, PHYS_LENGTH, pipe->GetLength(), kSorvCellStyle, false);
    SetBackColor(45, row, 45, row, kSorvInput, false);
    PutValue(46, row, PHYS_DIFFPRESS, pipe->GetPipeDp());
    PutValue(47, row, PHYS_LINDP, pipe->GetLinDp(), !pipe->IsLinDpOk());
    PutValue(48, row, PHYS_VELOCITY, pipe->GetVelocity(), !pipe->IsVelocityOk());
    const int count = pipe->GetSingularityCount();
    CPipeSingularity first, second;
    pipe->GetSingularity(0, &first);
    QString text;
    // One text stands for all singularities. Three give the counted text, and so do two when the
    // first is real; two with SINGUL_NONE first give the second's description; one gives its own;
    // none gives an empty cell.
    if (count > 2 || (count == 2 && first.m_SingularityIDPtr.ID != QLatin1String("SINGUL_NONE"))) {
        text = SorvText(22515).replace(QStringLiteral("%1"), QString::number(count));
    } else if (count == 2) {
        pipe->GetSingularity(1, &second);
        text = second.GetDescription();
    } else if (count == 1) {
        text = first.GetDescription();
    }
    PutText(50, row, text);
    PutValue(51, row, PHYS_DIFFPRESS, pipe->GetSingularityDp(true));
}

void CSSheetSorvane::HideEmptyCollapsible()
{
    const int rows = SSGetMaxRows(this);
    for (int col = 4; col <= kColumns; ++col) {
        // Columns outside a folding group, and those folded away by the user, are left as they
        // are.
        if (!IsColInCollapsibleGroup(col) || IsColHiddenInState(col))
            continue;
        const bool empty = rows < kFirstDataRow || IsColEmpty(col, kFirstDataRow, rows);
        // Unlike ShowColRange, the last argument of ShowCols shows the column when true.
        ShowCols(col, col, !empty || IsColAlwaysShown(col));
    }
}

void CSSheetSorvane::DrawBottomLine()
{
    const int rows = SSGetMaxRows(this);
    int last = 0;
    // Searches from the right for the last column still visible and stops at the first hit.
    for (int col = kColumns; col >= 4 && last == 0; --col)
        if (!IsColHiddenInState(col))
            last = col;
    if (last <= 4)
        return;
    // The line ends one column before the last visible one: with 30 as the last, it runs from 4 to
    // 29. With 4 or less there would be nothing to draw.
    SetBorder(4, rows, last - 1, rows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kSorvSystemBorder);
}

// ---- queries -----------------------------------------------------------------------------------

CDS_HydroMod* CSSheetSorvane::GetModuleAtRow(int row)
{
    // Header rows and rows past the end give null, which callers must expect.
    if (row < kFirstDataRow || row > SSGetMaxRows(this))
        return nullptr;
    return reinterpret_cast<CDS_HydroMod*>(GetCellParam(kModuleCol, row));
}

// Names the component whose lock a cell stands for; 0 means that nothing can be locked there. The
// component must exist in the module, except for the pipe in column 44, which is not checked.
int CSSheetSorvane::GetLockLocation(int col, int row)
{
    CDS_HydroMod* module = GetModuleAtRow(row);
    if (!module)
        return 0;
    switch (col) {
    case 16: return module->HasBv() ? eBVprim : 0;
    case 24: return module->HasDpC() ? eDpC : 0;
    case 36:
    case 39: return module->HasCv() ? eCV : 0;
    case 44: return ePipePrim;
    default: return 0;
    }
}

bool CSSheetSorvane::IsCircuitRow(int row)
{
    CDS_HydroMod* module = GetModuleAtRow(row);
    return module && !module->IsaModule();
}

// Decides by column and mode, not by what the station holds. The hub sheet is never editable
// through this test, nor is a row without a module.
bool CSSheetSorvane::IsEditableCell(int col, int row)
{
    if (m_bHubMode || !GetModuleAtRow(row))
        return false;
    static constexpr int editable[] = {5, 6, 7, 8, 14, 15, 16, 22, 31, 32, 33, 35, 36, 37, 39, 43, 44, 45, 50};
    // Matches WriteStation, which makes the circuit Dp an input in mode 1 only.
    if (col == 9)
        return m_pHub && m_pHub->GetSelectionMode() == 1;
    return std::find(std::begin(editable), std::end(editable), col) != std::end(editable);
}

// ---- groups and highlighting -------------------------------------------------------------------

void CSSheetSorvane::SyncMasterButton(CSSheetSorvane* stationSheet)
{
    if (!m_bHubMode || !IsCreated())
        return;
    bool anyCollapsed = false, anyExpanded = false;
    GetColumnGroupButtonStates(4, kColumns, 2, &anyCollapsed, &anyExpanded);
    // The same two flags go to the second sheet without a reset, so they describe both sheets
    // together.
    if (stationSheet && stationSheet->IsCreated())
        stationSheet->GetColumnGroupButtonStates(4, kColumns, 2, &anyCollapsed, &anyExpanded);
    // With no group button left in either sheet the corner button has nothing to switch and is
    // removed.
    if (!anyCollapsed && !anyExpanded) {
        RemoveExpandCollapseRowsButton(2, 2);
        return;
    }
    if (!IsExpandCollapseRowsButton(2, 2))
        SetExpandCollapseRowsButton(2, 2);
    // The button changes only when all groups agree: 1 when all are collapsed, 0 when all are
    // expanded. A mixture leaves its state alone.
    if (anyCollapsed != anyExpanded)
        SetExpandCollapseRowsState(2, 2, anyCollapsed ? 1 : 0);
}

void CSSheetSorvane::HighlightRow(int row)
{
    if (m_bHubMode)
        return;
    // A row already highlighted keeps the others: the menu then works on all of them.
    QList<int> rows;
    GetSelectedRows(&rows);
    if (rows.contains(row))
        return;
    // A row outside the selection replaces it; if that row has no module, the selection is simply
    // cleared.
    UnSelectRow(-1, true, false);
    if (GetModuleAtRow(row))
        SelectRow(row, 1, kColumns, kHighlight, SS_COLOR_KEEP);
}
