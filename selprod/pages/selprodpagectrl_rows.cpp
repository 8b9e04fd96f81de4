// The rows of one product block of the control products page: the valve (stored or network),
// its actuator, and the accessories of both.

#include "selprod/pages/selprodpagectrl.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pagesetup.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"

#include <algorithm>

namespace {

constexpr int kRowsIdsPN = 21498;
constexpr int kRowsIdsFc = 22997;
constexpr int kRowsIdsDpmin = 21715;
constexpr int kRowsIdsCloseOffDp = 22894;
constexpr int kRowsIdsMaxInlet = 24565;
constexpr int kRowsIdsMaxTorque = 22893;
constexpr int kRowsIdsMaxForce = 22892;
constexpr int kRowsIdsActuatingTime = 22895;
constexpr int kRowsIdsIP = 23412;
constexpr int kRowsIdsPowerSupply = 22865;
constexpr int kRowsIdsInput = 22896;
constexpr int kRowsIdsOutput = 22473;
constexpr int kRowsIdsFailSafe = 23674;
constexpr int kRowsIdsSettingRange = 23425;
constexpr int kRowsIdsCapillary = 23428;
constexpr int kRowsIdsHysteresis = 23427;
constexpr int kRowsIdsFrost = 23430;
constexpr int kRowsIdsDeleted = 21701;
constexpr int kRowsIdsNotAvailable = 21702;
// The low byte is the red component, so 0x0000FF gives red and 0 the black that the writers
// restore.
constexpr quint32 kRowsRed = 0x0000FF;
// Both values go to TP_HALIGN. The actuator writers switch to the first for their detail lines and
// must set the second again before they return, as the text pattern stays in force for later
// cells.
constexpr qintptr kRowsAlignTop = 0x100000;
constexpr qintptr kRowsAlignMiddle = 0x200000;
// The reference edit cells of a directly selected actuator.
constexpr quint32 kRowsEditStyle = 0xA00004;
constexpr int kRowsEditMaxLength = 31;

QString RowsText(int id) { return AppServices().LoadLocalizedString(id); }

// The first accessory entries that resolve, in name order (an equal name before the earlier).
std::vector<std::pair<CDB_Accessory*, bool>> AccessoriesByName(const CAccessoryList& source)
{
    // A copy, since the walk moves a position kept inside the list and source is const.
    CAccessoryList list = source;
    std::vector<std::pair<CDB_Accessory*, bool>> out;
    for (auto item = list.GetFirst(); item.Category != -1; item = list.GetNext()) {
        auto* accessory = dynamic_cast<CDB_Accessory*>(item.IDPtr.MP);
        // An entry that is no accessory ends the walk, so entries behind it are not returned
        // either: of A, an unresolved one and C, only A comes out.
        if (!accessory)
            break;
        out.emplace_back(accessory, item.ByPair);
    }
    // The comparison goes by character code, so "B" sorts before "a". Entries with equal names
    // keep their list order, because the sort is stable.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first->GetName() < b.first->GetName(); });
    return out;
}

// Membership is read from the object's owner IDs, not by searching the table. A null table gives
// false, so WriteSSelAccessoryRows can ask without checking first.
bool IsChildOf(const CTable* table, const CData* object)
{
    if (!table || !object)
        return false;
    return object->GetOwners().contains(table->GetID());
}

} // namespace

// ---- Valve rows -------------------------------------------------------------------------------

void CSelProdPageCtrl::WriteValveDescription(CSheetDescription* sheet, int row, CDB_ControlValve* valve)
{
    if (!sheet || !valve)
        return;
    // The dash is a placeholder: next still equals row, so the first line written goes into the
    // same cell. It stays only if no field below is shown.
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    int next = row;
    // WriteCellText returns the row for the following line, and a switched-off field leaves next
    // alone, so the lines close up without gaps.
    const auto line = [&](int field, const QString& text) {
        if (IsField(field))
            next = WriteCellText(sheet, 5, next, text, false);
    };
    line(epfCVINFOPRODUCTNAME, valve->GetName());
    // A PI valve shows its Fc or nothing. Another valve shows Kvs only when it has no
    // characteristic; the article description has no such condition.
    if (const auto* picv = dynamic_cast<CDB_PIControlValve*>(valve)) {
        if (picv->GetFc() != -1)
            line(epfCVINFOPRODUCTKV, RowsText(kRowsIdsFc) + QStringLiteral(" = ") + PhysText(PHYS_DIFFPRESS, picv->GetFc(), true));
    } else if (!valve->GetValveCharacteristic() && valve->GetKvs() != -1) {
        line(epfCVINFOPRODUCTKV, GetKvsLabel() + QStringLiteral(" = ") + PhysText(PHYS_VALVCOEFF, valve->GetKvs(), false));
    }
    if (valve->GetBodyMaterialIDPtr().MP)
        line(epfCVINFOPRODUCTBDYMATERIAL, valve->GetBodyMaterial());
    if (valve->GetConnectIDPtr().MP) {
        QString connection = valve->GetConnect();
        if (valve->GetConnTabID() == QLatin1String("COMPONENT_TAB"))
            connection += QStringLiteral(" -> ") + valve->GetSize();
        line(epfCVINFOPRODUCTCONNECTION, connection);
    }
    if (valve->GetVersionIDPtr().MP)
        line(epfCVINFOPRODUCTVERSION, valve->GetVersion());
    line(epfCVINFOPRODUCTPN, RowsText(kRowsIdsPN) + u' ' + valve->GetPN());
}

// Writes the valve part of a stored selection and returns the last row used, or row unchanged when
// the grid, the valve or the selection infos are missing. Column 8 takes the article number,
// column 5 the description and column 6 the technical data, each growing downwards from row.
int CSelProdPageCtrl::WriteSSelValveRows(CSheetDescription* sheet, int row, CDS_SSelCtrl* selection)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* valve = selection ? dynamic_cast<CDB_ControlValve*>(selection->GetProductIDPtr().MP) : nullptr;
    if (!grid || !valve || !selection->GetpSelInfos())
        return row;
    StartDataRows(grid);
    CSelectedInfos* infos = selection->GetpSelInfos();
    const int quantity = infos->GetQuantity();
    if (selection->IsSelectedAsAPackage(true)) {
        // In a package the article number and the price come from the set, though the description
        // further down is still the valve's.
        auto* set = static_cast<CDB_Set*>(selection->GetActrSetIDPtr().MP);
        WriteSetArticleNumber(sheet, 8, row, set, set->GetReference());
        WriteQuantityAndPrice(sheet, row, set, quantity, true);
    } else {
        WriteArticleNumber(sheet, 8, row, valve, valve->GetArtNum(true));
        WriteQuantityAndPrice(sheet, row, valve, quantity, true);
    }
    WriteSelectionInfo(sheet, row, selection);
    StartDataRows(grid);
    WriteValveDescription(sheet, row, valve);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    // A direct selection keeps the dash in column 6; flow, pressure drop and setting are worked
    // out only for the others.
    if (!selection->IsDirectSelection()) {
        const double q = selection->GetQ();
        const double rho = infos->GetWC().GetDens(), nu = infos->GetWC().GetKinVisc();
        const double opening = selection->GetSetting();
        const int kind = valve->GetCvTableType();
        CDB_ValveCharacteristic* characteristic = valve->GetValveCharacteristic();
        int next = row;
        if (IsField(epfCVTECHINFOFLOW) && q != 0)
            next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, q, true), false);
        if (IsField(epfCVTECHINFODP)) {
            QString text = QStringLiteral("-");
            // The table type decides the source: eCvTableCv computes the pressure drop from flow
            // and Kvs, eCvTableBCv asks the characteristic at the stored opening, and eCvTablePICv
            // shows a labelled Dpmin. If the characteristic is missing, the opening is not
            // positive or GetDp fails, the dash stays. An unknown Dpmin of -1 shows
            // GetNumberPunctuation() instead.
            double dp = 0;
            if (kind == CDB_ControlValve::eCvTableCv)
                text = PhysText(PHYS_DIFFPRESS, CalcDpFromQKv(q, valve->GetKvs(), rho), true);
            else if (kind == CDB_ControlValve::eCvTableBCv && opening > 0 && characteristic &&
                     characteristic->GetDp(q, &dp, opening, rho, nu, 0))
                text = PhysText(PHYS_DIFFPRESS, dp, true);
            else if (kind == CDB_ControlValve::eCvTablePICv) {
                CDB_PIControlValve* picv = selection->GetPIControlValve();
                const double dpmin = picv ? picv->GetDpmin(q, rho) : -1;
                text = dpmin == -1 ? GetNumberPunctuation()
                                   : RowsText(kRowsIdsDpmin) + QStringLiteral(" = ") + PhysText(PHYS_DIFFPRESS, dpmin, true);
            }
            next = WriteCellText(sheet, 6, next, text, false);
        }
        if (IsField(epfCVTECHINFOSETTING)) {
            QString text = QStringLiteral("-");
            if (kind == CDB_ControlValve::eCvTableBCv && opening != 0 && characteristic) {
                text = characteristic->FormatSetting(opening, false);
            } else if (kind == CDB_ControlValve::eCvTablePICv) {
                // The setting is derived from the flow here, not read from the selection. preset
                // stays -1 without a valve, a characteristic or a flow, so c is set whenever
                // preset differs from -1.
                CDB_PIControlValve* picv = selection->GetPIControlValve();
                CDB_ValveCharacteristic* c = picv ? picv->GetValveCharacteristic() : nullptr;
                const double preset = c && q != 0 ? picv->GetPresetting(q, rho, nu) : -1;
                if (preset != -1)
                    text = c->FormatSetting(preset, false);
            }
            WriteCellText(sheet, 6, next, text, false);
        }
    }
    // The columns differ in length, so the end is taken from the grid and not from next. This
    // requires the block to be the lowest in the grid: starting at row 10 with a longest column of
    // six lines, last is 15.
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, valve);
    return last;
}

// Finds the set by the IDs of valve and actuator. The result can be null although NetworkInSet is
// true: when the actuator does not resolve, the valve has no set table or the table has no match.
// Callers then use the valve's own article.
CDB_Set* CSelProdPageCtrl::NetworkSet(CDS_HydroMod::CCv* cv)
{
    auto* valve = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP) : nullptr;
    if (!valve || !NetworkInSet(cv))
        return nullptr;
    auto* actuator = dynamic_cast<CDB_Actuator*>(cv->GetActrIDPtr().MP);
    CTableSet* table = valve->GetActrSetTab();
    return actuator && table ? table->FindSet(valve->GetID(), actuator->GetID()) : nullptr;
}

// Reads the valve's set membership and the choice kept in the cv, without looking a set up.
// WriteNetworkActuatorRows uses this answer for the actuator's article cell.
bool CSelProdPageCtrl::NetworkInSet(CDS_HydroMod::CCv* cv)
{
    auto* valve = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP) : nullptr;
    return valve && valve->GetPartOfaSet() != 0 && cv->GetCvActrSetChoice() == 1;
}

// Network counterpart of WriteSSelValveRows with the same columns. The quantity is 1, and flow,
// pressure drop and setting are taken from the cv, not computed from the valve.
int CSelProdPageCtrl::WriteNetworkValveRows(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* valve = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP) : nullptr;
    if (!grid || !valve)
        return row;
    StartDataRows(grid);
    CData* priced = valve;
    if (CDB_Set* set = NetworkSet(cv)) {
        WriteSetArticleNumber(sheet, 8, row, set, set->GetReference());
        priced = set;
    } else {
        WriteArticleNumber(sheet, 8, row, valve, valve->GetArtNum(true));
    }
    WriteQuantityAndPrice(sheet, row, priced, 1, true);
    WriteModuleInfo(sheet, row, static_cast<CHMComponent*>(static_cast<CDS_HydroMod::CBase*>(cv))->GetpParent(), nullptr);
    StartDataRows(grid);
    WriteValveDescription(sheet, row, valve);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    int next = row;
    if (IsField(epfCVTECHINFOFLOW) && cv->GetQ() != 0)
        next = WriteCellText(sheet, 6, next, PhysText(PHYS_FLOW, cv->GetQ(), true), false);
    // A zero pressure drop writes no line and leaves next alone, so the setting moves up. For a PI
    // valve the value is labelled as Dpmin.
    if (IsField(epfCVTECHINFODP) && cv->GetDp() != 0) {
        const QString value = PhysText(PHYS_DIFFPRESS, cv->GetDp(), true);
        next = WriteCellText(sheet, 6, next, valve->IsPICv() ? RowsText(kRowsIdsDpmin) + QStringLiteral(" = ") + value : value,
                             false);
    }
    if (IsField(epfCVTECHINFOSETTING)) {
        QString text = valve->IsBCv() || valve->IsPICv() ? cv->GetSettingStr(false) : QString();
        WriteCellText(sheet, 6, next, text.isEmpty() ? QStringLiteral("-") : text, false);
    }
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, valve);
    return last;
}

// ---- Actuator rows ----------------------------------------------------------------------------

void CSelProdPageCtrl::WriteActuatorStart(CSheetDescription* sheet, int row, CDB_Actuator* actuator, int quantity,
                                          bool inSet, bool keepRed)
{
    // sheet and actuator are used without a check, so the callers must have tested both.
    CSSheet* grid = sheet->GetSSheetPointer();
    StartDataRows(grid);
    const bool deleted = actuator->IsDeleted(), unavailable = !actuator->IsAvailable(0);
    if (inSet) {
        // The text colour is a state of the grid that applies to what is written next, so red must
        // be set before the cells and black afterwards.
        if (deleted || unavailable)
            grid->SetTextPatternProperty(TP_TEXTCOLOR, kRowsRed);
        WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
        // The status goes below the current last row; a product that is both deleted and
        // unavailable is reported as deleted.
        if (deleted || unavailable)
            WriteCellText(sheet, 8, SSGetMaxRows(grid) + 1, RowsText(deleted ? kRowsIdsDeleted : kRowsIdsNotAvailable), false);
        grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    } else {
        // Red article lines and the status row under them; the colour back to black.
        WriteArticleNumber(sheet, 8, row, actuator, actuator->GetReference());
    }
    // With keepRed the colour turns red again after the article cells, so the cells that follow
    // take it too. The caller must then reset it, as WriteNetworkActuatorRows does at its end.
    if (keepRed && (deleted || unavailable))
        grid->SetTextPatternProperty(TP_TEXTCOLOR, kRowsRed);
    WriteQuantityAndPrice(sheet, row, actuator, quantity, !inSet);
}

// Each line takes one row: the text in column 5 is spread over columns 5 and 6, and the next row
// is row + 1 whatever WriteCellText returns.
int CSelProdPageCtrl::WriteActuatorLine(CSheetDescription* sheet, int row, const QString& text)
{
    WriteCellText(sheet, 5, row, text, false);
    SpanCells(sheet, 5, row, 2, 1);
    return row + 1;
}

// Adds five lines and returns the row after them, so a start at row 12 gives 17. The alignment is
// left as the caller set it.
int CSelProdPageCtrl::WriteElectricLines(CSheetDescription* sheet, int row, const CDB_ElectroActuator* actuator)
{
    QString ip = actuator->GetIPxxAuto();
    // A second rating follows in brackets: "IP54" and "IP65" give "IP54 (IP65)".
    if (!actuator->GetSecondIPxx().isEmpty())
        ip += QStringLiteral(" (") + actuator->GetSecondIPxx() + u')';
    row = WriteActuatorLine(sheet, row, RowsText(kRowsIdsIP) + QStringLiteral(" : ") + ip);
    row = WriteActuatorLine(sheet, row, RowsText(kRowsIdsPowerSupply) + QStringLiteral(" : ") + actuator->GetPowerSupplyStr());
    row = WriteActuatorLine(sheet, row, RowsText(kRowsIdsInput) + QStringLiteral(" : ") + actuator->GetSignalsStr(true));
    // The signal text answers "-" for none; the row shows its own wider dash then.
    const QString output = actuator->GetSignalsStr(false);
    row = WriteActuatorLine(sheet, row,
                            RowsText(kRowsIdsOutput) +
                                (output.isEmpty() || output == QLatin1String("-") ? QStringLiteral(" :    -") : QStringLiteral(" : ") + output));
    const QString failSafe = CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), true);
    return WriteActuatorLine(sheet, row,
                             RowsText(kRowsIdsFailSafe) + (failSafe.isEmpty() ? QStringLiteral(" :    -") : QStringLiteral(" : ") + failSafe));
}

// Writes the actuator of a stored selection: article cells, name, then detail lines from row + 1.
// An actuator that is not an electro actuator gives no rows, and row comes back unchanged.
int CSelProdPageCtrl::WriteSSelActuatorRows(CSheetDescription* sheet, int row, CDS_SSelCtrl* selection)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* actuator = selection ? dynamic_cast<CDB_ElectroActuator*>(selection->GetActuatorIDPtr().MP) : nullptr;
    if (!grid || !actuator || !selection->GetpSelInfos())
        return row;
    WriteActuatorStart(sheet, row, actuator, selection->GetpSelInfos()->GetQuantity(), selection->IsSelectedAsAPackage(true),
                       false);
    WriteCellText(sheet, 5, row, actuator->GetName(), false);
    SpanCells(sheet, 5, row, 2, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kRowsAlignTop);
    // Stays at row + 1 if the selection has no control valve, as the close-off and actuating time
    // lines both need one; the electric lines then follow the name directly.
    int next = row + 1;
    if (CDB_ControlValve* valve = selection->GetControlValve()) {
        const CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
        // A GetFirstInt() of 1 switches both label and unit to inlet pressure; otherwise a
        // close-off differential pressure is shown. The value is looked up with the actuator's
        // GetMaxForceTorque(0), and -1, also used when there is no curve, prints a dash.
        const bool inlet = closeOff && closeOff->GetFirstInt() == 1;
        const double value = closeOff ? closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0)) : -1;
        const QString label = RowsText(inlet ? kRowsIdsMaxInlet : kRowsIdsCloseOffDp);
        next = WriteActuatorLine(sheet, next,
                                 value == -1 ? label + QStringLiteral(" : -")
                                             : label + QStringLiteral(" : ") + PhysText(inlet ? PHYS_PRESSURE : PHYS_DIFFPRESS, value, true));
        next = WriteActuatorLine(sheet, next, RowsText(kRowsIdsActuatingTime) + QStringLiteral(" : ") +
                                                  actuator->GetActuatingTimesStr(valve->GetStroke(), true));
    }
    WriteElectricLines(sheet, next, actuator);
    grid->SetTextPatternProperty(TP_HALIGN, kRowsAlignMiddle);
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, actuator);
    return last;
}

// Needs the valve as well as the actuator, because the close-off curve and the stroke are read
// from it without a further check. A deleted or unavailable actuator stays red through its detail
// lines.
int CSelProdPageCtrl::WriteNetworkActuatorRows(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    auto* actuator = cv ? dynamic_cast<CDB_ElectroActuator*>(cv->GetActrIDPtr().MP) : nullptr;
    auto* valve = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetCvIDPtr().MP) : nullptr;
    if (!grid || !actuator || !valve)
        return row;
    WriteActuatorStart(sheet, row, actuator, 1, NetworkInSet(cv), true);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    WriteCellText(sheet, 5, row, actuator->GetName(), false);
    SpanCells(sheet, 5, row, 2, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kRowsAlignTop);
    // The network knows no inlet-pressure curve: only a close-off differential pressure shows.
    const CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
    // Here a value of 0 also prints a dash, while the stored rows show whatever is not -1.
    const double value = closeOff && closeOff->GetFirstInt() == 0 ? closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0)) : -1;
    int next = WriteActuatorLine(sheet, row + 1,
                                 RowsText(kRowsIdsCloseOffDp) +
                                     (value > 0 ? QStringLiteral(" : ") + PhysText(PHYS_DIFFPRESS, value, true) : QStringLiteral(" : -")));
    next = WriteActuatorLine(sheet, next, RowsText(kRowsIdsActuatingTime) + QStringLiteral(" : ") +
                                              actuator->GetActuatingTimesStr(valve->GetStroke(), true));
    WriteElectricLines(sheet, next, actuator);
    grid->SetTextPatternProperty(TP_HALIGN, kRowsAlignMiddle);
    // Needed because WriteActuatorStart was told to keep red; without it, text written later would
    // be red too.
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, actuator);
    return last;
}

// Writes an actuator chosen on its own, so it is not treated as part of a set. A thermostatic or
// an electro actuator adds detail lines; another kind ends with its name row.
int CSelProdPageCtrl::WriteDirectActuatorRows(CSheetDescription* sheet, int row, CDS_Actuator* record)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CDB_Actuator* actuator = record ? record->GetActuator() : nullptr;
    if (!grid || !actuator || !record->GetpSelInfos())
        return row;
    CSelectedInfos* infos = record->GetpSelInfos();
    WriteActuatorStart(sheet, row, actuator, infos->GetQuantity(), false, false);
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    WriteCellText(sheet, 5, row, actuator->GetName(), false);
    // The column also gives the reference index: columns 2 and 3 edit references 0 and 1, through
    // col - 2.
    const std::pair<int, int> references[] = {{epfFIRSTREF, 2}, {epfSECONDREF, 3}};
    for (const auto& [field, col] : references) {
        if (!IsField(field))
            continue;
        SSSetRowHeight(grid, row, m_dRowHeight);
        grid->FormatEditText(col, row, infos->GetReference(col - 2), kRowsEditStyle, kRowsEditMaxLength);
    }
    if (IsField(epfREMARK) && infos->GetTempIndex() != 0)
        WriteCellText(sheet, 13, row, QString::number(infos->GetTempIndex()), false);
    grid->SetTextPatternProperty(TP_HALIGN, kRowsAlignTop);
    int next = row + 1;
    if (const auto* head = dynamic_cast<CDB_ThermostaticActuator*>(actuator)) {
        // The texts from HeadTexts are joined to their labels without a separator, so they must
        // bring their own.
        const SHeadTexts t = HeadTexts(head);
        next = WriteActuatorLine(sheet, next, RowsText(kRowsIdsSettingRange) + t.range);
        next = WriteActuatorLine(sheet, next, RowsText(kRowsIdsCapillary) + t.capillary);
        next = WriteActuatorLine(sheet, next, RowsText(kRowsIdsHysteresis) + t.hysteresis);
        WriteActuatorLine(sheet, next, RowsText(kRowsIdsFrost) + t.frost);
    } else if (const auto* electric = dynamic_cast<CDB_ElectroActuator*>(actuator)) {
        next = WriteActuatorLine(sheet, next, RowsText(electric->GetOpeningType() != 0 ? kRowsIdsMaxTorque : kRowsIdsMaxForce) +
                                                  QStringLiteral(" : ") + electric->GetMaxForceTorqueStr(0, true));
        // There is no valve to take a stroke from, so -1 is passed in its place.
        next = WriteActuatorLine(sheet, next, RowsText(kRowsIdsActuatingTime) + QStringLiteral(" : ") +
                                                  electric->GetActuatingTimesStr(-1, true));
        WriteElectricLines(sheet, next, electric);
    }
    grid->SetTextPatternProperty(TP_HALIGN, kRowsAlignMiddle);
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, actuator);
    return last;
}

// ---- Accessory rows ---------------------------------------------------------------------------

int CSelProdPageCtrl::CollectSetAccessories(CDB_ControlValve* valve, std::set<CDB_Accessory*>& included)
{
    // Results are added to included without clearing it, so the returned size also counts what was
    // there before. As a set of pointers it holds an accessory shared by several product sets
    // once.
    CTableSet* table = valve ? valve->GetActrSetTab() : nullptr;
    if (!table)
        return 0;
    std::set<CDB_Set*> sets;
    table->FindSets(sets, valve->GetID(), QString());
    for (CDB_Set* set : sets) {
        const IDPTR third = set->GetAccessoryTableIDPtr();
        // A third reference that resolves settles this set, even if it is no selectable accessory:
        // the adapter search below is then skipped.
        if (third.MP) {
            if (auto* accessory = dynamic_cast<CDB_Accessory*>(third.MP); accessory && accessory->IsSelectable())
                included.insert(accessory);
            continue;
        }
        // No third reference: the adapters the valve and the set's actuator have in common.
        auto* first = dynamic_cast<CDB_ControlValve*>(set->GetFirstIDPtr().MP);
        auto* second = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
        auto* valveGroup = first ? dynamic_cast<CTable*>(first->GetCvAdapterGroupIDPtr().MP) : nullptr;
        auto* actuatorGroup = second ? dynamic_cast<CTable*>(second->GetActAdapterGroupIDPtr().MP) : nullptr;
        if (!valveGroup || !actuatorGroup)
            continue;
        // The actuator's IDs are gathered first, so the two walks do not overlap even if both
        // groups are the same table. With B, C, D here and A, B, C in the valve's group, B and C
        // remain.
        std::vector<QString> actuatorIDs;
        for (IDPTR ref = actuatorGroup->GetFirst(); ref.MP; ref = actuatorGroup->GetNext())
            actuatorIDs.push_back(ref.ID);
        for (IDPTR ref = valveGroup->GetFirst(); ref.MP; ref = valveGroup->GetNext()) {
            if (std::find(actuatorIDs.begin(), actuatorIDs.end(), ref.ID) == actuatorIDs.end())
                continue;
            if (auto* accessory = dynamic_cast<CDB_Accessory*>(ref.MP); accessory && accessory->IsSelectable())
                included.insert(accessory);
        }
    }
    return int(included.size());
}

// Writes the valve's or the actuator's accessories in name order, one product after another. An
// empty list also returns row, so the return value does not tell whether anything was written.
int CSelProdPageCtrl::WriteSSelAccessoryRows(CSheetDescription* sheet, int row, CDS_SSelCtrl* selection, bool valveList)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !selection->GetpSelInfos())
        return row;
    const CAccessoryList& list = valveList ? selection->GetAccessoryList() : selection->GetActrAccessoryList();
    if (list.GetCount() == 0)
        return row;
    const CTable* setTable = nullptr;
    std::set<CDB_Accessory*> collected;
    if (valveList) {
        if (auto* set = dynamic_cast<CDB_Set*>(selection->GetActrSetIDPtr().MP)) {
            setTable = dynamic_cast<CDB_RuledTable*>(set->GetAccessoryTableIDPtr().MP);
            CDB_ControlValve* valve = selection->GetControlValve();
            const QString family = valve ? valve->GetFamilyIDPtr().ID : QString();
            // Fallback for two valve families when the set has no rule table: the accessories that
            // come with the valve's sets are collected instead.
            if (!setTable && valve && selection->IsSelectedAsAPackage(false) &&
                (family == QLatin1String("FAM_BRAXEL_C") || family == QLatin1String("FAM_BRAXEL_P")))
                CollectSetAccessories(valve, collected);
        }
    }
    const int quantity = selection->GetpSelInfos()->GetQuantity();
    // Starting one above row lets the loop use last + 1 throughout. Three accessories of one row
    // each from row 20 end at 22; if none resolves, last is 19 and std::max returns 20.
    int last = row - 1;
    for (const auto& [accessory, byPair] : AccessoriesByName(list)) {
        const bool included = valveList && (IsChildOf(setTable, accessory) || collected.count(accessory) > 0);
        // An accessory included in the set is written with the flag off. A by-pair accessory
        // counts twice: quantity 3 gives 6.
        last = WriteProductRow(sheet, last + 1, accessory, !included, byPair ? 2 * quantity : quantity, nullptr);
    }
    return std::max(row, last);
}

// Requires an actuator ID, at least one set accessory and a set with a rule table; the set choice
// in the cv is not read here. The set is looked up by the ID in the actuator reference, so the
// actuator itself need not resolve.
int CSelProdPageCtrl::WriteNetworkSetAccessoryRows(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CDB_ControlValve* valve = cv ? cv->GetControlValve() : nullptr;
    if (!grid || !valve || cv->GetActrIDPtr().ID.isEmpty() || cv->GetSetAccessoryCount() == 0)
        return row;
    CTableSet* table = valve->GetActrSetTab();
    CDB_Set* set = table ? table->FindSet(valve->GetID(), cv->GetActrIDPtr().ID) : nullptr;
    auto* rules = set ? dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP) : nullptr;
    if (!rules)
        return row;
    int last = row - 1;
    for (int i = 0; i < cv->GetSetAccessoryCount(); ++i) {
        // An unresolved reference is skipped and last stays, so no empty row is left. The rule
        // table decides between quantity 2 for a pair and 1.
        IDPTR ref = cv->GetSetAccessoryIDPtr(i);
        if (ref.MP)
            last = WriteProductRow(sheet, last + 1, ref.MP, false, rules->IsByPair(ref) ? 2 : 1, nullptr);
    }
    return std::max(row, last);
}

// Writes an accessory chosen on its own, filling the cells directly where the other accessory
// writers go through WriteProductRow. Without showArticle the article cell holds a dash.
int CSelProdPageCtrl::WriteDirectAccessoryRow(CSheetDescription* sheet, int row, CDS_Accessory* record, bool showArticle)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CDB_Accessory* accessory = record ? record->GetAccessory() : nullptr;
    if (!grid || !accessory || !record->GetpSelInfos())
        return row;
    StartDataRows(grid);
    EnsureRowCount(sheet, row);
    WriteCellText(sheet, 2, row, accessory->GetDescription(), false);
    SpanCells(sheet, 2, row, 3, 1);
    WriteCellText(sheet, 5, row, accessory->GetName(), false);
    if (IsField(epfQUANTITY))
        WriteCellText(sheet, 10, row, QString::number(record->GetpSelInfos()->GetQuantity()), false);
    const bool deleted = accessory->IsDeleted(), unavailable = !accessory->IsAvailable(0);
    // Set after description, name and quantity, so that only the article cells and the status line
    // turn red.
    if (deleted || unavailable)
        grid->SetTextPatternProperty(TP_TEXTCOLOR, kRowsRed);
    if (!showArticle) {
        WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    } else {
        const SSelProdOptions opts = Options();
        const QString reference = accessory->GetArtNum(true);
        const QString local = opts.bLANUsed ? LocalArticleNumber(reference).trimmed() : QString();
        int next = row;
        // The reference is dropped only if local numbers are in use, bHideKelArt is set and a
        // local number exists. When both are shown, the local number goes below the reference;
        // when the reference is hidden, next still equals row and the local number takes its
        // place.
        if (!opts.bLANUsed || !opts.bHideKelArt || local.isEmpty())
            next = WriteCellText(sheet, 8, next, reference, false);
        // The prefix and the local number share one line here.
        if (opts.bLANUsed && !local.isEmpty())
            WriteCellText(sheet, 8, next, opts.LocPrefix + local, false);
    }
    if (deleted || unavailable)
        WriteCellText(sheet, 8, SSGetMaxRows(grid) + 1, RowsText(deleted ? kRowsIdsDeleted : kRowsIdsNotAvailable), false);
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    if (IsField(epfREMARK) && record->GetpSelInfos()->GetTempIndex() != 0)
        WriteCellText(sheet, 13, row, QString::number(record->GetpSelInfos()->GetTempIndex()), false);
    const int last = SSGetMaxRows(grid);
    m_CurrentBlock.AddRowRange(row, last, accessory);
    return last;
}
