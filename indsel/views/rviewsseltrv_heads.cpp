// The sheets of the radiator-set view that follow a chosen valve: the thermostatic heads (sheet
// 5) or electro actuators (sheet 6) of the supply valve's actuator group, the choice of one, and
// the accessories of the supply valve (sheet 4) and of the return valve (sheet 8).
#include "indsel/views/rviewsseltrv.h"
#include "indsel/views/rviewsseltrv_util.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "catalogue/valves.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "selection/keldatabase.h"

namespace {

using namespace trvview;

// Electric and thermoelectric actuator types: the keys "ACTTYP_ELEC" and "ACTTYP_THRMELEC", and
// the shipped catalogue's "ACTTYPE_ELEC" and "ACTTYPE_THERM" for the same two kinds.
bool IsElectroActuatorType(const QString& typeID)
{
    static const QLatin1String kTypes[] = {QLatin1String("ACTTYP_ELEC"), QLatin1String("ACTTYP_THRMELEC"),
                                           QLatin1String("ACTTYPE_ELEC"), QLatin1String("ACTTYPE_THERM")};
    for (const QLatin1String& t : kTypes)
        if (typeID == t)
            return true;
    return false;
}

// The accessories the selection offers.
constexpr int kTrvAccessoryContext = 1;

// WriteActuatorHeader walks a table of these entries: TitleId goes to row 3 of column Col, and
// Quantity decides what row 4 shows. A column without an entry, such as the filler, keeps both
// cells blank.
struct ActHeader {
    int Col;
    int TitleId;
    int Quantity; // unit of row 4, -1 none, -2 "K"
};
constexpr ActHeader kHeadHeaders[] = {
    {CRViewSSelTrv::ActColName, 22917, -1},           {CRViewSSelTrv::HeadColDescription, 22949, -1},
    {CRViewSSelTrv::HeadColSettingRange, 23416, PHYS_TEMP}, {CRViewSSelTrv::HeadColCapillary, 23417, PHYS_LENGTH},
    {CRViewSSelTrv::HeadColHysteresis, 23429, -2},     {CRViewSSelTrv::HeadColFrost, 23418, PHYS_TEMP},
};
constexpr ActHeader kElecHeaders[] = {
    {CRViewSSelTrv::ActColName, 22917, -1},       {CRViewSSelTrv::ElecColCloseOffDp, 23473, PHYS_DIFFPRESS},
    {CRViewSSelTrv::ElecColTime, 23474, PHYS_TIME}, {CRViewSSelTrv::ElecColIP, 23475, -1},
    {CRViewSSelTrv::ElecColPower, 23476, -1},      {CRViewSSelTrv::ElecColInput, 23477, -1},
    {CRViewSSelTrv::ElecColOutput, 23478, -1},
};

// A whole number of the head (SI) in the unit its column names, "-" below 1.
QString HeadValue(int quantity, int value)
{
    return value < 1 ? QStringLiteral("-") : QString(FormatPhysValue(quantity, value, false));
}

// The close-off Dp of the valve with the actuator at its first force or torque: only for a
// characteristic of the close-off Dp kind (0); "-" otherwise.
QString CloseOffDpText(const CDB_ControlValve* valve, const CDB_Actuator* actuator)
{
    // The cast of a null pointer gives null, so a valve without a close-off characteristic ends at
    // the same "-" as one with a characteristic of another class.
    const auto* closeOff = dynamic_cast<const CDB_CloseOffChar*>(valve->GetCloseOffCharIDPtr().MP);
    if (!closeOff || closeOff->GetSecondInt() != 0)
        return QStringLiteral("-");
    // -1.0 is the "no value" answer and must be caught before formatting, or it would be shown as
    // a pressure.
    const double dp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
    return dp == -1.0 ? QStringLiteral("-") : TrvValue(PHYS_DIFFPRESS, dp);
}

} // namespace

// ---- Heads and actuators ----------------------------------------------------------------------

void CRViewSSelTrv::FillActuatorSheet()
{
    // Needs the supply valve chosen and m_iActuatorSheetId set beforehand, since both the class of
    // actuator and the column layout follow from that id. Without a valve or an actuator group
    // table no sheet is created.
    CDB_ControlValve* valve = GetSelectedSupplyValve();
    auto* group = valve ? dynamic_cast<CTable*>(valve->GetActuatorGroupIDPtr().MP) : nullptr;
    if (!group)
        return;
    const bool electro = m_iActuatorSheetId == kActuatorSheet;
    const int last = electro ? int(ElecColLast) : int(HeadColLast);
    // The sheet comes back with drawing off. From here on the method must run through to
    // SetRedraw(true) at its end; an early return in between would leave the grid undrawn.
    CSheetDescription* sheet = PrepareTrvSheet(m_iActuatorSheetId, last);
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    WriteActuatorHeader(sheet, electro);
    // The counter has to start at 0 before the loop because FillActuatorRow adds 1 to it for each
    // row written, and OnActuatorClicked later reads the total.
    sheet->SetUserParam(SV_ACTUATOR_ROWS, 0);
    RefreshInputs();
    // The table keeps its own cursor between GetFirst and GetNext, so nothing in the loop body may
    // iterate the same table. An empty ID marks the end.
    for (IDPTR p = group->GetFirst(); !p.ID.isEmpty(); p = group->GetNext()) {
        // The database's object is preferred; the pointer held in the table entry serves when
        // there is no database. A null item is passed over, because ActuatorFits rejects it, and
        // that check is also what makes the static cast below valid.
        CData* item = GetpKELDB() ? GetpKELDB()->Get(p.ID).MP : p.MP;
        if (ActuatorFits(item, electro))
            FillActuatorRow(sheet, static_cast<CDB_Actuator*>(item), valve, electro);
    }
    // FillActuatorRow creates set boxes just for a valve that is part of a set, so finding one
    // button box is enough to know that the column is needed. Otherwise the column is hidden.
    bool anySet = false;
    QList<CCellDescription*> boxes;
    sheet->GetCellDescriptions(boxes, CD_BUTTON_BOX);
    anySet = !boxes.isEmpty();
    SSShowCol(grid, ActColSetBox, anySet);
    const int lastRow = sheet->GetLastRow();
    // The last column is a filler that carries the product cells, so borders, title and resizing
    // end one column before it: column 9 for heads (last is 10), column 10 for electro actuators
    // (last is 11).
    const int lastBand = last - 1;
    // When no actuator fits, the sheet ends with its header in row 4, and the closing border is
    // left out because there is no product row to carry it.
    if (lastRow >= kFirstRow)
        grid->SetBorder(ActColCheck, lastRow, lastBand, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                        RV_COLOR_BLACK);
    int rows = 0;
    sheet->GetUserParam(SV_ACTUATOR_ROWS, &rows);
    // A new sheet starts without a choice; OnActuatorClicked stores the clicked cell here, and 0
    // stands for none.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, lastRow, true);
    resizing->AddColumns(ActColName, lastBand, 3, 4, true);
    CreateTitleGroupButtons(ActColCheck, lastBand, 2, sheet);
    grid->SetRedraw(true);
}

// Lays out the four fixed rows above the products: a thin spacer, the sheet title, the column
// titles and the units. Product rows follow from kFirstRow (5), so a change to the number of
// header rows must be made there too.
void CRViewSSelTrv::WriteActuatorHeader(CSheetDescription* sheet, bool electro)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int last = electro ? int(ElecColLast) : int(HeadColLast);
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, last, 4, QString(), kTrvStaticStyle);
    const double heights[4] = {6.375, 19.125, 15.3, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    const int sheetId = sheet->GetSheetID();
    // InitColumnWidths is asked to supply widths when none are remembered for this sheet id. If
    // the entry is still absent afterwards, value() yields an empty map and the loop sets no
    // width.
    if (!m_RememberedWidths.contains(quint16(sheetId)))
        InitColumnWidths(sheetId);
    const QMap<quint16, int> widths = m_RememberedWidths.value(quint16(sheetId));
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    // The filler column holds the product cells that FillActuatorRow creates, while clicks go to
    // the name column. The highlight runs from the name to the last visible column and so leaves
    // out the check box and the set box.
    sheet->AddSelectionColumn(last);
    sheet->SetClickColumn(ActColName);
    sheet->SetHighlightColumns(ActColName, last - 1);

    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    auto write = [&](const ActHeader& h) {
        grid->SetCellTextByID(h.Col, 3, h.TitleId);
        // The hysteresis is written as a plain number without unit conversion, so its unit is the
        // fixed text "K" and not the user's temperature unit. With -1 neither branch applies and
        // row 4 stays empty.
        if (h.Quantity == -2)
            grid->SetCellText(h.Col, 4, QStringLiteral("K"));
        else if (h.Quantity >= 0)
            grid->SetCellText(h.Col, 4, TrvUnitName(h.Quantity));
    };
    if (electro)
        for (const ActHeader& h : kElecHeaders)
            write(h);
    else
        for (const ActHeader& h : kHeadHeaders)
            write(h);
    grid->SetBorder(ActColCheck, 4, last - 1, 4, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);

    grid->SetTextPattern(2);
    // Both title colours are stored in sheet variables after pattern 2 is active, because the text
    // colour is read back from the current pattern.
    const quint32 back = GetTitleBackgroundColor(sheet);
    grid->SetTextPatternProperty(TP_BACKCOLOR, back);
    sheet->SetUserVariable(SV_TITLE_TEXT_COLOR, grid->GetTextPatternProperty(TP_TEXTCOLOR));
    sheet->SetUserVariable(SV_TITLE_BACK_COLOR, back);
    // The span is a number of columns, not an end column: heads give 10 - 3 = 7, covering columns
    // 3 to 9, and electro actuators 11 - 3 = 8, covering 3 to 10.
    grid->AddCellSpan(ActColCheck, 2, last - ActColCheck, 1);
    grid->SetCellTextByID(ActColCheck, 2, 22916);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
}

// Of the sheet's class and selectable; sheet 6 only electric kinds; then the dialog's type,
// family and version filters (empty: any).
bool CRViewSSelTrv::ActuatorFits(CData* item, bool electro)
{
    // The two casts separate the kinds when a group holds both: an item of the other class, like a
    // null item, becomes null and is rejected below.
    auto* actuator = electro ? static_cast<CDB_Actuator*>(dynamic_cast<CDB_ElectroActuator*>(item))
                             : static_cast<CDB_Actuator*>(dynamic_cast<CDB_ThermostaticActuator*>(item));
    if (!actuator || !actuator->IsSelectable())
        return false;
    if (electro && !IsElectroActuatorType(actuator->GetTypeIDPtr().ID))
        return false;
    // The wanted value refers to the member, while the actuator's own ID is copied, so the
    // comparison below does not depend on how long the returned pointer objects live.
    const std::pair<const QString&, QString> filters[] = {
        {m_Inputs.strActrTypeID, actuator->GetTypeIDPtr().ID},
        {m_Inputs.strActrFamilyID, actuator->GetFamilyIDPtr().ID},
        {m_Inputs.strActrVersionID, actuator->GetVersionIDPtr().ID},
    };
    for (const auto& [wanted, own] : filters)
        if (!wanted.isEmpty() && wanted != own)
            return false;
    return true;
}

// Appends one product row, which needs the valve as well as the actuator: the close-off pressure
// and the actuating time depend on the pair, and the valve decides whether the row gets a set box.
void CRViewSSelTrv::FillActuatorRow(CSheetDescription* sheet, CDB_Actuator* actuator, CDB_ControlValve* valve,
                                    bool electro)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int last = electro ? int(ElecColLast) : int(HeadColLast);
    // Everything below writes into the row number returned here, so this call has to come first.
    const int row = TrvStartRow(sheet, last);
    grid->SetCheckBox(ActColCheck, row, QString(), false, true);
    if (valve->GetPartOfaSet())
        if (CCDButtonBox* box = CreateButtonBox(ActColSetBox, row, 0, sheet))
            box->Redraw();
    grid->SetCellText(ActColName, row, actuator->GetName());
    if (electro) {
        auto* e = static_cast<CDB_ElectroActuator*>(actuator);
        grid->SetCellText(ElecColCloseOffDp, row, CloseOffDpText(valve, actuator));
        grid->SetCellText(ElecColTime, row, e->GetActuatingTimesStr(valve->GetStroke(), false));
        grid->SetCellText(ElecColIP, row, e->GetIPxxFull());
        grid->SetCellText(ElecColPower, row, e->GetPowerSupplyStr());
        grid->SetCellText(ElecColInput, row, e->GetSignalsStr(true));
        grid->SetCellText(ElecColOutput, row, e->GetSignalsStr(false));
    } else {
        auto* head = static_cast<CDB_ThermostaticActuator*>(actuator);
        grid->SetCellText(HeadColDescription, row, head->GetDescription());
        const QString low = HeadValue(PHYS_TEMP, head->GetMinSetting());
        // The limits are joined after formatting, so limits formatted as 7 and 28 read "[7-28]". A
        // limit below 1 contributes its own "-".
        grid->SetCellText(HeadColSettingRange, row,
                          u'[' + low + u'-' + HeadValue(PHYS_TEMP, head->GetMaxSetting()) + u']');
        grid->SetCellText(HeadColCapillary, row, HeadValue(PHYS_LENGTH, head->GetCapillaryLength()));
        const double hysteresis = head->GetHysteresis();
        grid->SetCellText(HeadColHysteresis, row,
                          hysteresis == -1.0 || hysteresis <= 0 ? QStringLiteral("-") : FormatDouble(hysteresis, 3, 1, true));
        grid->SetCellText(HeadColFrost, row, HeadValue(PHYS_TEMP, head->GetFrostProtection()));
    }
    grid->SetBorder(ActColCheck, row, last - 1, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                    RV_COLOR_ROW_BORDER);
    // The product cell makes the row selectable as a product: it ties the actuator to the row, and
    // its address is what OnActuatorClicked keeps as the choice.
    CreateCellDescriptionProduct(sheet->GetFirstSelectionColumn(), row, actuator, 0, sheet);
    int rows = 0;
    sheet->GetUserParam(SV_ACTUATOR_ROWS, &rows);
    sheet->SetUserParam(SV_ACTUATOR_ROWS, rows + 1);
}

// The set boxes of the chosen supply row and of an actuator row.
void CRViewSSelTrv::SetActuatorSetBoxes(int row, int state)
{
    // Both boxes are looked up by row, so m_iSupplyRow must still name the chosen supply valve
    // when this is called. A row without a set box is passed over.
    if (CCDButtonBox* box = GetButtonBox(TrvColSetBox, m_iSupplyRow, GetSupplySheet()))
        box->SetState(state, true);
    if (CCDButtonBox* box = GetButtonBox(ActColSetBox, row, Sheets().GetSheetDescription(m_iActuatorSheetId)))
        box->SetState(state, true);
}

// Handles three cases: a click on the chosen row withdraws it, a click on another row moves the
// choice there, and a click with nothing chosen makes a first choice. The last two share the code
// from the storing of the cell onwards. Returns false, with nothing changed, when no supply valve
// is chosen.
bool CRViewSSelTrv::OnActuatorClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row,
                                      bool automatic)
{
    CDB_ControlValve* valve = GetSelectedSupplyValve();
    if (!valve)
        return false;
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool set = valve->GetPartOfaSet() != 0;
    int rows = 0;
    sheet->GetUserParam(SV_ACTUATOR_ROWS, &rows);
    ClearFocus();
    // The highlight is taken off the selectable rows before the case is decided, so at most the
    // newly chosen row ends up highlighted.
    for (int r : sheet->GetSelectableRows())
        grid->UnSelectRow(r, true, false);
    if (GetSelectedActuator()) {
        // With two or more rows, the rows button sits at the chosen row and so identifies it. A
        // single row gets no such button, hence the separate test: with one row and an actuator
        // chosen, the click can only mean that row.
        if (rows == 1 || (m_pActuatorRowsButton && m_pActuatorRowsButton->GetRow() == row)) {
            sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
            grid->SetCheckBox(ActColCheck, row, QString(), false, true);
            DeleteExpandCollapseRowsButton(m_pActuatorRowsButton, sheet);
            SelectCell(sheet, sheet->GetClickColumn(), row, false);
            if (set)
                SetActuatorSetBoxes(row, 0);
            // The row is cleared together with the sheet variable set to 0 above; the two must
            // agree, since other code takes either one as "nothing chosen".
            m_iActuatorRow = 0;
            return true;
        }
        // Just the old actuator's set box is cleared here. The supply valve's box is left alone
        // because the valve stays chosen, and a click by the user sets it again with the new row's
        // box at the end.
        if (set && m_iActuatorRow > 0)
            if (CCDButtonBox* box = GetButtonBox(ActColSetBox, m_iActuatorRow, sheet))
                box->SetState(0, true);
        if (m_iActuatorRow > 0)
            grid->SetCheckBox(ActColCheck, m_iActuatorRow, QString(), false, true);
    }
    // The variable holds the address of the cell, which therefore has to exist as long as the
    // choice does; 0 means no choice.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    grid->SetCheckBox(ActColCheck, row, QString(), true, true);
    // The old rows button is deleted before a new one is made at the new row, so the member does
    // not keep pointing at a button of the former row.
    DeleteExpandCollapseRowsButton(m_pActuatorRowsButton, sheet);
    // Collapsing makes sense from two rows on. The button spans the first to the last selectable
    // row, and its own row is what a later click is compared with to detect a withdrawal.
    if (rows >= 2) {
        m_pActuatorRowsButton = CreateExpandCollapseRowsButton(ActColButton, row, 0, sheet->GetFirstSelectableRow(1),
                                                               sheet->GetLastSelectableRow(0), sheet);
        if (m_pActuatorRowsButton)
            m_pActuatorRowsButton->Show(true);
    }
    grid->SelectRow(row, sheet->GetFirstHighlightColumn(), sheet->GetLastHighlightColumn(), RV_COLOR_SELECTED,
                    SS_COLOR_KEEP);
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    // Updated after the old row's boxes have been cleared, because that step above still needs the
    // former value.
    m_iActuatorRow = row;
    // When the set's only actuator was taken automatically, the set boxes keep their state; a
    // click by the user ticks the box of the supply row and that of the actuator row.
    if (!automatic && set)
        SetActuatorSetBoxes(row, 1);
    return true;
}

// ---- Accessories ------------------------------------------------------------------------------

void CRViewSSelTrv::FillSupplyValveAccessorySheet()
{
    // The first pair row and the extra rows belong together: the extra rows are those above the
    // first pair, so 5 goes with 4 here and 3 with 2 for the return valve. Changing one alone
    // would leave blank rows or cut off the last pair.
    RefreshInputs();
    FillValveAccessorySheet(kSupplyAccessorySheet, GetSelectedSupplyValve(), GetSupplySheet(), 22904, 5, 4,
                            m_SupplyAccessoryBoxes);
}

void CRViewSSelTrv::FillReturnValveAccessorySheet()
{
    FillValveAccessorySheet(kReturnAccessorySheet, GetSelectedReturnValve(),
                            Sheets().GetSheetDescription(kReturnValveSheet), 23052, 3, 2, m_ReturnAccessoryBoxes);
}

// Pairs of rows from the first pair row; count + count mod 2 + the extra rows in all. The
// widths split the reference sheet's between its first and its filler column.
void CRViewSSelTrv::FillValveAccessorySheet(int sheetId, CDB_Product* valve, CSheetDescription* reference,
                                            int titleId, int firstPairRow, int extraRows,
                                            std::vector<CCDBCheckboxAccessory*>& boxes)
{
    auto* group = valve ? dynamic_cast<CDB_RuledTableBase*>(valve->GetAccessoryGroupIDPtr().MP) : nullptr;
    CKelDatabase* db = GetpKELDB();
    CSSheet* referenceGrid = reference ? reference->GetSSheetPointer() : nullptr;
    // The reference sheet is needed for its column widths, so the valve's own sheet must exist
    // before its accessories are shown.
    if (!group || !db || !referenceGrid)
        return;
    CRankList accessories;
    // An empty list ends here, before the sheet is created, so no sheet with just a title appears.
    if (db->GetAccessoryList(&accessories, group, kTrvAccessoryContext) < 1)
        return;
    CSheetDescription* sheet = PrepareTrvSheet(sheetId, 4);
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    const int count = accessories.GetCount();
    // Two accessories share two rows, so the rows needed equal the count rounded up to even. Three
    // supply accessories give 3 + 1 + 4 = 8 rows, with pairs at rows 5 and 7 and the last
    // description in row 8.
    const int lastRow = count + count % 2 + extraRows;
    SSSetMaxRows(grid, 2);
    sheet->SetSelectionRange(1, 2, 2, SD_ITEM_MODE);
    sheet->AddRows(lastRow - 2, false);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, 4, lastRow, QString(), kTrvStaticStyle);
    const int col1 = referenceGrid->GetColWidthInPixels(1);
    // The filler column's number differs between sheets 1, 2 and 7, so it is taken from the layout
    // of the reference sheet.
    const int filler = TrvLayoutOf(reference->GetSheetID()).Pointer;
    const int rest = referenceGrid->GetSheetSizeInPixels(false).Width() - col1 - referenceGrid->GetColWidthInPixels(filler);
    sheet->SetColWidthInPixels(1, col1);
    sheet->SetColWidthInPixels(2, rest / 2);
    // The right column takes what the halving leaves over, so an odd pixel is not lost: a rest of
    // 665 gives 332 and 333, and the edge lines up with the reference sheet.
    sheet->SetColWidthInPixels(3, rest - rest / 2);
    sheet->SetColWidthInPixels(4, 0);
    sheet->AddSelectionColumn(2);
    sheet->AddSelectionColumn(3);
    sheet->SetClickColumn(1);
    // The range ends one row before the last because the last row holds descriptions; the boxes
    // sit in the row above it.
    sheet->AddSelectableRowRange(firstPairRow, lastRow - 1);
    SSSetRowHeight(grid, 1, 6.375);
    SSSetRowHeight(grid, 2, 19.125);

    WriteSheetTitle(sheet, 2, 3, titleId);
    grid->SetTextPatternProperty(TP_HALIGN, kTrvAlignLeft);
    WriteAccessoryPairs(sheet, accessories, group, firstPairRow, boxes);
    // Works on the whole list of boxes, so it has to follow WriteAccessoryPairs, which fills that
    // list.
    VerifyCheckboxAccessories(nullptr, false, &boxes, false);
    grid->SetBorder(2, lastRow, 3, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
    grid->SetRedraw(true);
}

// A box with the name over the description, two accessories side by side, pairs of rows
// separated by light-grey borders.
void CRViewSSelTrv::WriteAccessoryPairs(CSheetDescription* sheet, CRankList& accessories, CDB_RuledTableBase* group,
                                        int firstPairRow, std::vector<CCDBCheckboxAccessory*>& boxes)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int count = accessories.GetCount();
    QString name;
    void* data = nullptr;
    int col = 2, nameRow = firstPairRow, index = 0;
    for (int more = accessories.GetFirst(name, data); more; more = accessories.GetNext(name, data), ++index) {
        // The list hands out untyped pointers that must have been stored as CData. An entry that
        // is no accessory is skipped without moving the position, so the next accessory takes its
        // place, while index still advances and stays in step with count.
        auto* accessory = dynamic_cast<CDB_Accessory*>(static_cast<CData*>(data));
        if (!accessory)
            continue;
        if (CCDBCheckboxAccessory* box = CreateCheckboxAccessory(col, nameRow, false, true, accessory->GetName(),
                                                                 accessory, group, &boxes, sheet))
            box->Redraw();
        grid->SetTextPatternProperty(TP_ELLIPSIS, 1);
        grid->SetCellText(col, nameRow + 1, accessory->GetDescription());
        // After the right-hand accessory the position moves to the next pair, but only if entries
        // remain. With four supply accessories the grey border goes under row 6 and the next pair
        // starts at row 7; after the fourth nothing is drawn, since row 8 gets the black closing
        // border from the caller.
        if (col == 3 && index + 1 < count) {
            grid->SetBorder(2, nameRow + 1, 3, nameRow + 1, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                            RV_COLOR_ROW_BORDER);
            nameRow += 2;
            col = 2;
        } else if (col == 2) {
            col = 3;
        }
    }
}
