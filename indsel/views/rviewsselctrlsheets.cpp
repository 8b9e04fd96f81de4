// The sheets a control-valve view builds under its chosen valve: accessories on the valve (2),
// the fitting electric actuators (4), the adapters (3), and under a chosen actuator its
// accessories (5) and those of the valve-actuator set (6); choosing an actuator, the automatic
// adapter and the greying of the actuators an adapter does not fit.
#include "indsel/views/rviewsselctrl.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "ui/resizingcolumninfo.h"
#include "ui/textpattern.h"

#include <algorithm>
#include <set>

namespace {

// Builds and drives the sheets under a chosen control valve. GetActuatorList collects the
// actuators that suit the valve, FillActuatorSheet drops those whose close-off falls short and
// writes one row for each remaining one, and every row carries its product in a cell description
// that the later steps read back. OnActuatorClicked then chooses, swaps or releases an actuator,
// refills the accessory sheets and hands over to SelectMatchingAdapter, which reaches
// OnAccessoryChecked to grey the rows the adapter does not fit. These steps share the remembered
// adapter, the selected actuator row and the checkbox lists, so the order in which they are
// updated matters.
constexpr quint32 kCtrlGrey = 0x808080; // RGB(128, 128, 128)
// The family of every adapter between a valve and an actuator holds this.
const QLatin1String kCtrlAdapterFamilyMark("ADAPTFAM_");
// Names the boxes that OnAccessoryChecked disables when the chosen actuator's own row is greyed.
const QLatin1String kCtrlActuatorAccessoryGroups("ACTACCGROUP_TAB");
// Names the boxes that SelectMatchingAdapter disables when the valve or the actuator has no
// adapter group.
const QLatin1String kCtrlAdapterGroups("CVADAPTERGROUP_TAB");

// The sheet an accessory sheet title is built as.
struct CtrlAccessorySheetKind {
    int titleId;
    int sheetId;
};
// A title that is not listed here builds no sheet: FillAccessoryGroupSheet finds no kind for it
// and returns.
constexpr CtrlAccessorySheetKind kCtrlAccessorySheetKinds[] = {
    {23033, CRViewSSelCtrl::kValveAccessorySheet},
    {23014, CRViewSSelCtrl::kAdapterSheet},
    {22803, CRViewSSelCtrl::kActuatorAccessorySheet},
    {22872, CRViewSSelCtrl::kSetAccessorySheet},
};

// A null accessory counts as no adapter, so callers may pass one on without testing it.
bool IsCtrlAdapter(const CDB_Accessory* accessory)
{
    return accessory && accessory->GetAccessoryFamilyID().contains(kCtrlAdapterFamilyMark);
}

// True when the actuator's adapter group has an entry with the adapter's ID.
bool CtrlActuatorCarriesAdapter(const CDB_Actuator* actuator, const CDB_Accessory* adapter)
{
    // An actuator without an adapter group, or a group that is not a CTable, gives a null here and
    // carries no adapter.
    auto* group = actuator ? dynamic_cast<CTable*>(actuator->GetActAdapterGroupIDPtr().MP) : nullptr;
    if (!group || !adapter)
        return false;
    // An entry matches by address or by ID, so an entry with a different pointer is still
    // recognised by the adapter's ID.
    for (IDPTR p = group->GetFirst(); p.MP; p = group->GetNext())
        if (p.MP == adapter || p.ID == adapter->GetID())
            return true;
    return false;
}

} // namespace

// ---- Lists ----------------------------------------------------------------------------------

int CRViewSSelCtrl::GetActuatorList(CDB_ControlValve* valve, CRankList* list)
{
    if (!list)
        return 0;
    list->PurgeAll();
    if (!valve)
        return 0;
    std::vector<CDB_ElectroActuator*> candidates;
    // A valve that belongs to a set takes its candidates only from its selectable sets, as the
    // second product of each. Outside set mode, or for a valve in no set, they come from the
    // valve's actuator group.
    if (IsSetMode() && valve->GetPartOfaSet()) {
        std::set<CDB_Set*> sets;
        if (CTableSet* table = valve->GetActrSetTab())
            table->FindSets(sets, valve->GetID(), QString());
        // The set is ordered by address; the candidates go in ID order, as the table lists them.
        std::vector<CDB_Set*> ordered(sets.begin(), sets.end());
        std::sort(ordered.begin(), ordered.end(), [](CDB_Set* a, CDB_Set* b) { return a->GetID() < b->GetID(); });
        for (CDB_Set* set : ordered)
            if (set->IsSelectable(0))
                if (auto* actuator = dynamic_cast<CDB_ElectroActuator*>(set->GetSecondIDPtr().MP))
                    candidates.push_back(actuator);
    } else {
        auto* group = dynamic_cast<CTable*>(valve->GetActuatorGroupIDPtr().MP);
        CKelDatabase* db = GetpKELDB();
        CRankList fromGroup;
        if (group && db)
            db->GetActuatorListFromGroup(&fromGroup, group, QString(), QString(), -1, kSelectionContext);
        QString name;
        void* data = nullptr;
        for (int more = fromGroup.GetFirst(name, data); more; more = fromGroup.GetNext(name, data))
            if (auto* actuator = dynamic_cast<CDB_ElectroActuator*>(static_cast<CData*>(data)))
                candidates.push_back(actuator);
    }
    // Pass 1 strict, 2 with a relaxed input signal, 3 with any fail-safe function too.
    int pass = 0;
    // A looser pass runs only while the list is still empty, so strict and relaxed matches are not
    // mixed. With no strict match and two that fit with a relaxed signal, pass 1 adds nothing,
    // pass 2 adds two and the loop ends with pass at 2.
    while (pass < 3 && list->GetCount() == 0) {
        ++pass;
        for (CDB_ElectroActuator* actuator : candidates)
            if (IsActuatorSuitable(actuator, valve, pass >= 2, pass == 3))
                list->Add(actuator->GetName(), actuator->GetListKey(), actuator, false, true);
    }
    // The count is tested as well because pass also reaches 3 when nothing fits at all.
    // WriteActuatorRow uses this flag to colour the input signal.
    m_bRelaxedActuatorMatch = list->GetCount() > 0 && pass >= 2;
    return list->GetCount();
}

// Decides whether an actuator gets a row and which close-off figure the row shows; a value of -1
// with a true result means there is no figure to show. With dpMax 4, no suggested pressure and
// close-offs of 2, 5 and 8 for the listed forces, the result is 5, the first that reaches 4. A
// suggested pressure of 6 gives 8 instead, and one of 9 drops the actuator.
bool CRViewSSelCtrl::ShownCloseOff(const CDB_ControlValve* valve, const CDB_Actuator* actuator, double suggestedDp,
                                   double* value)
{
    *value = -1;
    const CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
    if (!closeOff)
        return true;
    // For the inlet pressure kind the first force must already give at least kMinInletPressure;
    // otherwise the actuator is dropped before its other forces are tried.
    if (closeOff->GetSecondInt() == kCloseOffInletPressure &&
        closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0)) < kMinInletPressure)
        return false;
    const double dpMax = valve->GetDpmax();
    for (double force : actuator->GetMaxForceTorqueList()) {
        const double v = closeOff->GetCloseOffDp(force);
        // -1 marks a force without a close-off figure. It has to be skipped before the comparison,
        // since with neither a suggested pressure nor a dpMax the next line would accept it.
        if (v == -1)
            continue;
        // A positive suggested pressure replaces dpMax as the limit instead of adding to it. With
        // neither of them positive, the first usable figure is taken.
        const bool reaches = suggestedDp > 0 ? v >= suggestedDp : (dpMax <= 0 || v >= dpMax);
        if (reaches) {
            *value = v;
            return true;
        }
    }
    return false;
}

// ---- Accessory sheets -----------------------------------------------------------------------

void CRViewSSelCtrl::FillValveAccessorySheet(CDB_ControlValve* valve)
{
    auto* group = dynamic_cast<CDB_RuledTableBase*>(valve->GetAccessoryGroupIDPtr().MP);
    CKelDatabase* db = GetpKELDB();
    if (!group || !db)
        return;
    CRankList list;
    if (db->GetAccessoryList(&list, group, kSelectionContext) > 0)
        FillAccessoryGroupSheet(23033, &list, group);
}

void CRViewSSelCtrl::FillAdapterSheet(CDB_ControlValve* valve)
{
    CRankList list;
    CDB_RuledTableBase* rules = nullptr;
    if (GetAdapterList(valve, &list, &rules) > 0 && list.GetCount() > 0)
        FillAccessoryGroupSheet(23014, &list, rules);
}

void CRViewSSelCtrl::FillActuatorAccessorySheets(CDB_ControlValve* valve, CDB_Actuator* actuator)
{
    CRankList list;
    CDB_RuledTableBase* rules = nullptr;
    if (GetActuatorAccessoryList(actuator, &list, &rules) > 0)
        FillAccessoryGroupSheet(22803, &list, rules);
    if (!IsSetMode())
        return;
    // Cleared so that the rules of the actuator's accessories cannot carry over to the set's
    // sheet.
    rules = nullptr;
    if (GetSetAccessoryList(valve, actuator, &list, &rules) > 0)
        FillAccessoryGroupSheet(22872, &list, rules);
}

// Works out the layout and behaviour of one accessory sheet from its title and passes them to
// FillAccessoryItemSheet. The title selects the sheet, and the sheet selects the box list and
// group button that are filled, so each kind keeps its own boxes.
void CRViewSSelCtrl::FillAccessoryGroupSheet(int titleId, CRankList* list, CDB_RuledTableBase* rules)
{
    const CtrlAccessorySheetKind* kind = nullptr;
    for (const CtrlAccessorySheetKind& k : kCtrlAccessorySheetKinds)
        if (k.titleId == titleId)
            kind = &k;
    // The new sheet is aligned to whichever sheet is last at this moment, so the sheets have to be
    // filled from top to bottom. With no sheet above there is nothing to measure and nothing is
    // built.
    CSheetDescription* above = Sheets().GetLastSheetDescription();
    CSSheet* aboveGrid = above ? above->GetSSheetPointer() : nullptr;
    if (!kind || !list || !aboveGrid)
        return;
    std::vector<CCDBCheckboxAccessory*>* boxes = nullptr;
    CCDButtonExpandCollapseGroup** button = nullptr;
    switch (kind->sheetId) {
    case kValveAccessorySheet: boxes = &m_ValveAccessoryBoxes, button = &m_pValveAccessoryGroupButton; break;
    case kAdapterSheet: boxes = &m_AdapterBoxes, button = &m_pAdapterGroupButton; break;
    case kActuatorAccessorySheet: boxes = &m_ActuatorAccessoryBoxes, button = &m_pActuatorAccessoryGroupButton; break;
    default: boxes = &m_SetAccessoryBoxes, button = &m_pSetAccessoryGroupButton; break;
    }
    SAccessorySheet sheetLayout;
    sheetLayout.sheetId = kind->sheetId;
    sheetLayout.titleId = titleId;
    // The left margin of a valve or actuator sheet is its button and set columns.
    const int aboveId = above->GetSheetID();
    // Example for a valve sheet that shows its set column: columns 1 and 2 of 20 and 25 pixels
    // give a margin of 45. If the sheet above is 1000 pixels wide and its last column 15, the
    // width becomes 1000 - 45 - 15 = 940.
    sheetLayout.margin = aboveGrid->GetColWidthInPixels(1);
    if ((aboveId == kValveSheet || aboveId == kActuatorSheet) && !SSIsColHidden(aboveGrid, 2))
        sheetLayout.margin += aboveGrid->GetColWidthInPixels(2);
    const int aboveLast = aboveId == kValveSheet ? int(ColLast) : aboveId == kActuatorSheet ? int(ActColLast) : 4;
    sheetLayout.width =
        aboveGrid->GetSheetSizeInPixels(false).Width() - sheetLayout.margin - aboveGrid->GetColWidthInPixels(aboveLast);
    // In set mode the adapter comes with the set, and an attached accessory cannot be had.
    const bool adapters = kind->sheetId == kAdapterSheet;
    const bool setMode = IsSetMode();
    // The lambda captures copies of the two flags, so it stays valid after this method returns.
    // Outside set mode it freezes nothing.
    sheetLayout.frozen = [=](const CDB_Accessory* accessory) {
        return setMode && (adapters || accessory->IsAttached());
    };
    if (!adapters)
        sheetLayout.frozenTip = AppServices().LoadLocalizedString(23711);
    FillAccessoryItemSheet(sheetLayout, *list, rules, *boxes, *button);
}

// ---- The actuator sheet ---------------------------------------------------------------------

void CRViewSSelCtrl::WriteActuatorHeader(CSheetDescription* sheet, bool setColumn, int closeOffKind)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    SSShowCol(grid, ActColSet, setColumn);
    WriteSheetTitle(sheet, ActColCheck, ActColFailSafe, 22792);
    const bool inlet = closeOffKind == kCloseOffInletPressure;
    const std::pair<int, int> titles[] = {{ActColName, 22793},  {ActColCloseOff, inlet ? 24565 : 22807},
                                          {ActColTime, 22871},  {ActColIP, 22798},
                                          {ActColPower, 22800}, {ActColInput, 22801},
                                          {ActColOutput, 22802}, {ActColFailSafe, 23665}};
    for (const auto& [col, id] : titles)
        grid->SetCellTextByID(col, 3, id);
    grid->SetCellText(ActColCloseOff, 4, CreateUnitDB().GetDefaultUnitName(inlet ? PHYS_PRESSURE : PHYS_DIFFPRESS));
    grid->SetCellText(ActColTime, 4, CreateUnitDB().GetDefaultUnitName(PHYS_TIME));
    grid->SetBorder(ActColCheck, 4, ActColFailSafe, 4, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
}

// Appends one row and ties it to its actuator. The whole row is first styled and set to black, and
// the warning colours follow on single cells; in the reverse order the black would cover them.
void CRViewSSelCtrl::WriteActuatorRow(CSheetDescription* sheet, CDB_ControlValve* valve,
                                      CDB_ElectroActuator* actuator, int closeOffKind, double closeOffValue)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool asSet = IsSetMode() && valve->GetPartOfaSet();
    const double dpMax = valve->GetDpmax();
    sheet->AddRows(1, true);
    const int row = sheet->GetLastRow();
    grid->SetTextPattern(5);
    grid->SetStaticText(1, row, ActColLast, row, QString(), kStaticCellStyle);
    grid->SetForeColor(1, row, ActColLast, row, RV_COLOR_BLACK, false);
    if (asSet)
        if (CCDButtonBox* box = CreateButtonBox(ActColSet, row, 0, sheet))
            box->Show(true);
    grid->SetCheckBox(ActColCheck, row, QString(), false, true);
    grid->SetCellText(ActColName, row, actuator->GetName());
    // -1 is the "no figure" result of ShownCloseOff and is shown as a dash, not formatted as a
    // pressure.
    if (closeOffValue == -1) {
        grid->SetCellText(ActColCloseOff, row, QStringLiteral("-"));
    } else if (closeOffKind == kCloseOffInletPressure) {
        grid->SetCellText(ActColCloseOff, row, FormatPhysValue(PHYS_PRESSURE, closeOffValue, false));
    } else {
        grid->SetCellText(ActColCloseOff, row, FormatPhysValue(PHYS_DIFFPRESS, closeOffValue, false));
        // Marks a close-off above the valve's own limit: with dpMax 4, a figure of 6 is coloured
        // and one of 4 is not. A dpMax of 0 or less sets no limit.
        if (dpMax > 0 && closeOffValue > dpMax)
            grid->SetForeColor(ActColCloseOff, row, ActColCloseOff, row, RV_COLOR_WARNING, false);
    }
    grid->SetCellText(ActColTime, row, actuator->GetActuatingTimesStr(valve->GetStroke(), false));
    grid->SetCellText(ActColIP, row, actuator->GetIPxxFull());
    grid->SetCellText(ActColPower, row, actuator->GetPowerSupplyStr());
    grid->SetCellText(ActColInput, row, actuator->GetSignalsStr(true));
    // ActuatorSheetTip reads this colour back to decide whether the cell has a tip, so the two
    // must use the same colour.
    if (m_bRelaxedActuatorMatch)
        grid->SetForeColor(ActColInput, row, ActColInput, row, RV_COLOR_WARNING, false);
    grid->SetCellText(ActColOutput, row, actuator->GetSignalsStr(false));
    grid->SetCellText(ActColFailSafe, row, CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), false));
    grid->SetBorder(ActColCheck, row, ActColFailSafe, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                    RV_COLOR_ROW_BORDER);
    // The row's only link to its product: clicking, greying, the close-off tip and GetActuatorCell
    // all find the actuator through this cell.
    CreateCellDescriptionProduct(ActColPointer, row, actuator, 0, sheet);
}

// Builds the actuator sheet, or none if no actuator passes both the suitability test and the
// close-off test. The header and column setup come before the rows because WriteActuatorRow
// appends to the end of the sheet.
void CRViewSSelCtrl::FillActuatorSheet(CDB_ControlValve* valve)
{
    CRankList list;
    if (GetActuatorList(valve, &list) == 0)
        return;
    CSheetDescription* sheet = CreateSSheet(kActuatorSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    InitResultGrid(grid);
    const CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
    const int closeOffKind = closeOff ? closeOff->GetSecondInt() : kCloseOffDp;
    const bool asSet = IsSetMode() && valve->GetPartOfaSet();
    SSSetMaxCols(grid, ActColLast);
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, ActColLast, 4, QString(), kStaticCellStyle);
    const double heights[4] = {6.375, 19.125, 15.3, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    sheet->SetSelectionRange(kFirstRow - 4, 4, 1, SD_ROW_MODE);
    // The default widths are set up only when none are remembered, so remembered widths survive a
    // rebuild of the sheet.
    if (!m_RememberedWidths.contains(kActuatorSheet))
        InitColumnWidths(kActuatorSheet);
    const QMap<quint16, int> widths = m_RememberedWidths.value(kActuatorSheet);
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    sheet->SetHighlightColumns(ActColCheck, ActColFailSafe);
    sheet->SetClickColumn(ActColName);
    sheet->AddSelectionColumn(ActColPointer);
    WriteActuatorHeader(sheet, asSet, closeOffKind);

    const CSelectedValve* suggestion = FindSuggestion(valve);
    // 0 stands for no suggestion and makes ShownCloseOff fall back on the valve's dpMax.
    const double suggestedDp = suggestion ? suggestion->GetDp() : 0.0;
    int rows = 0;
    QString name;
    void* data = nullptr;
    for (int more = list.GetFirst(name, data); more; more = list.GetNext(name, data)) {
        auto* actuator = dynamic_cast<CDB_ElectroActuator*>(static_cast<CData*>(data));
        double closeOffValue = -1;
        if (!actuator || !ShownCloseOff(valve, actuator, suggestedDp, &closeOffValue))
            continue;
        WriteActuatorRow(sheet, valve, actuator, closeOffKind, closeOffValue);
        ++rows;
    }
    // No actuator closes the valve as asked: the sheet would show a header alone.
    if (rows == 0) {
        Sheets().RemoveSheetDescription(kActuatorSheet);
        return;
    }
    // Counts the rows written, not the entries in the list, as ShownCloseOff may have skipped
    // some. OnActuatorClicked and ChooseOnlySetActuator depend on it to recognise a lone actuator.
    sheet->SetUserParam(SV_ACTUATOR_COUNT, rows);
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    const int lastRow = sheet->GetLastRow();
    if (lastRow >= kFirstRow)
        grid->SetBorder(ActColCheck, lastRow, ActColFailSafe, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                        RV_COLOR_BLACK);
    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, lastRow, false);
    resizing->AddColumns(ActColName, ActColFailSafe, 3, 4, false);
    CreateTitleGroupButtons(ActColCheck, ActColFailSafe, 2, sheet);
    grid->SetRedraw(true);
}

// ---- Choosing an actuator -------------------------------------------------------------------

bool CRViewSSelCtrl::OnActuatorClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, bool byUser)
{
    CDB_ControlValve* valve = GetSelectedCv();
    auto* actuator = dynamic_cast<CDB_Actuator*>(cell->GetProduct());
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!valve || !actuator)
        return false;
    int count = 0;
    sheet->GetUserParam(SV_ACTUATOR_COUNT, &count);
    const bool asSet = IsSetMode() && valve->GetPartOfaSet();
    // The only actuator of a set stays with its valve.
    if (byUser && asSet && count == 1)
        return false;
    grid->SetRedraw(false);
    // Both outcomes drop or rebuild the actuator and set accessory sheets, so their boxes and
    // buttons are forgotten first. The adapter boxes stay in their list because they are still
    // ticked and unticked further down.
    m_ActuatorAccessoryBoxes.clear();
    m_SetAccessoryBoxes.clear();
    m_pActuatorAccessoryGroupButton = m_pSetAccessoryGroupButton = nullptr;
    ClearFocus();
    grid->UnSelectRow(-1, true, false);
    if (GetSelectedActuator()) {
        // The row button marks the chosen row, but it is created only when there are several rows.
        // With a single row the count alone shows that the chosen actuator was clicked again.
        if (count == 1 || (m_pActuatorRowsButton && m_pActuatorRowsButton->GetRow() == row)) {
            ReleaseActuator(sheet, grid, row, asSet);
            grid->SetRedraw(true);
            NotifySelectionChanged(IsProductSelected());
            return true;
        }
        RemoveSheetsBelow(kActuatorSheet);
        if (asSet)
            if (CCDButtonBox* box = GetButtonBox(ActColSet, m_iSelectedActuatorRow, sheet))
                box->SetState(0, true);
        UntickRememberedAdapter();
        // m_iSelectedActuatorRow still holds the previous row here; it takes the new one only near
        // the end, after the old row's boxes have been cleared.
        grid->SetCheckBox(ActColCheck, m_iSelectedActuatorRow, QString(), false, true);
    }
    // Stored before the adapter is matched, because OnAccessoryChecked asks for the selected
    // actuator to tell the chosen row from the others.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    DeleteExpandCollapseRowsButton(m_pActuatorRowsButton, sheet);
    if (count > 1) {
        m_pActuatorRowsButton = CreateExpandCollapseRowsButton(ActColButton, row, 1, sheet->GetFirstSelectableRow(1),
                                                               sheet->GetLastSelectableRow(0), sheet);
        if (m_pActuatorRowsButton)
            m_pActuatorRowsButton->Redraw();
    }
    grid->SetCheckBox(ActColCheck, row, QString(), true, true);
    FillActuatorAccessorySheets(valve, actuator);
    SelectMatchingAdapter(valve, actuator);
    // Highlighted after the adapter step, since that step sets and clears row highlights itself.
    grid->SelectRow(row, ActColCheck, ActColFailSafe, RV_COLOR_SELECTED, SS_COLOR_KEEP);
    int nextRow = -1;
    CSheetDescription* next = nullptr;
    // The focus moves on to the next sheet if there is one to tab to, and otherwise stays on the
    // clicked row.
    if (TabToNextSheet(sheet, ActColName, row, false, &nextRow, &next, nullptr) == TabNext && next)
        SelectCell(next, next->GetFirstSelectionColumn(), nextRow, false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
    m_iSelectedActuatorRow = row;
    if (asSet)
        SetSetBoxes(row, true);
    grid->SetRedraw(true);
    NotifySelectionChanged(IsProductSelected());
    return true;
}

// Undoes a choice. The selected product is cleared before the adapter is unticked, so that
// OnAccessoryChecked sees no chosen actuator and releases the highlight of every row. The
// remembered adapter is forgotten only afterwards, as unticking needs it.
void CRViewSSelCtrl::ReleaseActuator(CSheetDescription* sheet, CSSheet* grid, int row, bool asSet)
{
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    DeleteExpandCollapseRowsButton(m_pActuatorRowsButton, sheet);
    RemoveSheetsBelow(kActuatorSheet);
    if (asSet)
        SetSetBoxes(row, false);
    UntickRememberedAdapter();
    grid->SetCheckBox(ActColCheck, row, QString(), false, true);
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    m_iSelectedActuatorRow = 0;
    m_pRememberedAdapter = nullptr;
}

// Valve and actuator of a set are ticked together, so both boxes get the same state. A box that
// does not exist is passed over.
void CRViewSSelCtrl::SetSetBoxes(int actuatorRow, bool ticked)
{
    const int state = ticked ? 1 : 0;
    if (CCDButtonBox* box = GetButtonBox(ColSet, m_iSelectedValveRow, GetValveSheet()))
        box->SetState(state, true);
    if (CCDButtonBox* box = GetButtonBox(ActColSet, actuatorRow, Sheets().GetSheetDescription(kActuatorSheet)))
        box->SetState(state, true);
}

// Unticks the adapter in both places: first its checkbox, then, through OnAccessoryChecked, the
// greyed actuator rows. Does nothing if no adapter is remembered or the adapter sheet is absent.
void CRViewSSelCtrl::UntickRememberedAdapter()
{
    CDB_Accessory* adapter = m_pRememberedAdapter;
    if (!adapter || !Sheets().GetSheetDescription(kAdapterSheet))
        return;
    VerifyCheckboxAccessories(adapter, false, &m_AdapterBoxes, true);
    OnAccessoryChecked(adapter, false);
}

void CRViewSSelCtrl::SelectMatchingAdapter(CDB_ControlValve* valve, CDB_Actuator* actuator)
{
    // When either side has no adapter group there is nothing to match, so the adapter boxes are
    // disabled.
    if (!actuator->GetActAdapterGroupIDPtr().MP || !valve->GetCvAdapterGroupIDPtr().MP) {
        DisableCheckboxAccessories(kCtrlAdapterGroups, &m_AdapterBoxes);
        return;
    }
    // The previous adapter goes first, so that rows greyed on its account are released before the
    // new one greys its own.
    UntickRememberedAdapter();
    CDB_Accessory* adapter = valve->GetMatchingAdapter(actuator, IsSetMode());
    if (!adapter)
        return;
    VerifyCheckboxAccessories(adapter, true, &m_AdapterBoxes, true);
    OnAccessoryChecked(adapter, true);
    // With a set the adapter is not a free choice, so after the matching one is ticked the
    // remaining enabled boxes are locked. Only boxes whose state changes are redrawn.
    if (IsSetMode() && valve->GetPartOfaSet())
        for (CCDBCheckboxAccessory* box : m_AdapterBoxes)
            if (box->IsEnabled()) {
                box->SetEnabled(false);
                box->Redraw();
            }
}

// Brings the actuator rows into line with an adapter that was ticked or unticked. If actuator A
// carries a ticked adapter and B does not, A keeps its colours and B turns grey; unticking
// releases the rows that do not hold the chosen actuator. Accessories that are not adapters are
// ignored.
void CRViewSSelCtrl::OnAccessoryChecked(CDB_Accessory* accessory, bool checked)
{
    if (!IsCtrlAdapter(accessory))
        return;
    CDB_ControlValve* valve = GetSelectedCv();
    CSheetDescription* sheet = Sheets().GetSheetDescription(kActuatorSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!valve || !valve->GetActuatorGroupIDPtr().MP || !grid)
        return;
    m_pRememberedAdapter = accessory;
    CDB_Actuator* chosen = GetSelectedActuator();
    bool handled = false;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    for (CCellDescription* c : cells) {
        auto* actuator = dynamic_cast<CDB_Actuator*>(static_cast<CCellDescriptionProduct*>(c)->GetProduct());
        const int row = c->GetRow();
        const bool holdsChosen = chosen && actuator == chosen;
        if (!checked && !holdsChosen) {
            grid->UnSelectRow(row, true, false);
            handled = true;
            continue;
        }
        if (CtrlActuatorCarriesAdapter(actuator, accessory)) {
            // A row greyed for an adapter the rules have just unticked takes its colours back.
            if (!holdsChosen)
                grid->UnSelectRow(row, true, false);
            handled = true;
            continue;
        }
        // Grey as a highlight level, so that releasing it gives the row its own colours back.
        grid->UnSelectRow(row, true, false);
        // The row's own background is passed as the highlight background, so only the text turns
        // grey. The UnSelectRow before it matters: otherwise the background read here could be
        // that of an earlier highlight.
        grid->SelectRow(row, ActColCheck, ActColFailSafe, quint32(grid->GetBackColor(ActColName, row)), kCtrlGrey);
        // The chosen actuator does not fit the adapter, so the choice is dropped along with its
        // tick and row button. Its accessory sheets go after the loop, once GetSelectedActuator
        // finds none.
        if (holdsChosen) {
            sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
            grid->SetCheckBox(ActColCheck, row, QString(), false, true);
            DisableCheckboxAccessories(kCtrlActuatorAccessoryGroups, &m_ActuatorAccessoryBoxes);
            DeleteExpandCollapseRowsButton(m_pActuatorRowsButton, sheet);
            m_iSelectedActuatorRow = 0;
            chosen = nullptr;
        }
    }
    // Accessory sheets make sense only under a chosen actuator. They are also removed when no row
    // was released or found to carry the adapter, that is, when every row was greyed.
    if (!handled || !GetSelectedActuator()) {
        RemoveSheetsBelow(kActuatorSheet);
        m_ActuatorAccessoryBoxes.clear();
        m_SetAccessoryBoxes.clear();
        m_pActuatorAccessoryGroupButton = m_pSetAccessoryGroupButton = nullptr;
    }
    if (!checked && m_pRememberedAdapter == accessory)
        m_pRememberedAdapter = nullptr;
}

// ---- Tips and test access -------------------------------------------------------------------

QString CRViewSSelCtrl::ActuatorSheetTip(CSheetDescription* sheet, int col, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (col == ActColInput)
        return quint32(grid->GetForeColor(col, row)) == RV_COLOR_WARNING ? AppServices().LoadLocalizedString(23842)
                                                                         : QString();
    if (col != ActColCloseOff)
        return QString();
    auto* actuator = dynamic_cast<CDB_Actuator*>(GetCellDescriptionProduct(ActColPointer, row, sheet));
    CDB_ControlValve* valve = GetSelectedCv();
    const CDB_CloseOffChar* closeOff = valve ? valve->GetCloseOffChar() : nullptr;
    // A close-off tip needs a suggestion for the valve, a positive dpMax and the differential
    // pressure kind, since the text compares the close-off with dpMax.
    if (!actuator || !closeOff || !FindSuggestion(valve) || valve->GetDpmax() <= 0 ||
        closeOff->GetSecondInt() != kCloseOffDp)
        return QString();
    const double value = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
    if (value == -1 || value <= valve->GetDpmax())
        return QString();
    QString out;
    FormatStringById2(out, 23479, Value(PHYS_DIFFPRESS, value, true), Value(PHYS_DIFFPRESS, valve->GetDpmax(), true));
    return out;
}

// The index counts product cells in the order the sheet returns them, starting at 0. A missing
// sheet or an index out of range gives null, which GetActuatorNames uses as the end of its loop.
CCellDescriptionProduct* CRViewSSelCtrl::GetActuatorCell(int index)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(kActuatorSheet);
    if (!sheet || index < 0)
        return nullptr;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    return index < cells.size() ? static_cast<CCellDescriptionProduct*>(cells[index]) : nullptr;
}

// Returns -1 when there is no actuator with this index.
int CRViewSSelCtrl::GetActuatorRow(int index)
{
    CCellDescriptionProduct* cell = GetActuatorCell(index);
    return cell ? cell->GetRow() : -1;
}

QStringList CRViewSSelCtrl::GetActuatorNames()
{
    QStringList names;
    for (int i = 0; CCellDescriptionProduct* cell = GetActuatorCell(i); ++i)
        if (auto* actuator = dynamic_cast<CDB_Actuator*>(cell->GetProduct()))
            names.append(actuator->GetName());
    return names;
}

// Chooses the actuator of a set that has just one, passing byUser as false because
// OnActuatorClicked refuses a user's click in this case. Call it while no actuator is chosen: with
// a count of 1, a second call would take the release branch.
bool CRViewSSelCtrl::ChooseOnlySetActuator(CDB_ControlValve* valve)
{
    CSheetDescription* actuators = Sheets().GetSheetDescription(kActuatorSheet);
    int count = 0;
    if (!actuators || !actuators->GetUserParam(SV_ACTUATOR_COUNT, &count) || count != 1 || !IsSetMode() ||
        !valve->GetPartOfaSet())
        return false;
    CCellDescriptionProduct* only = GetActuatorCell(0);
    return only && OnActuatorClicked(actuators, only, only->GetRow(), false);
}
