// The result side of the balancing-and-control valve batch: the valve and actuator columns under
// their two titles, one row's cells with their warning colours, the Dp columns that follow the
// Dp box, the column submenus, the product behind a cell and the column layout.
#include "batch/selection/dlgbatchselbcv.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selectedproducts.h"

using namespace DlgOutputHelper;

namespace {

constexpr CDlgBatchSelBase::SValveActuatorColumns kBCvColumns{
    CDlgBatchSelBCv::ColName, CDlgBatchSelBCv::ColActName, CDlgBatchSelBCv::ColLastResult,
    CDlgBatchSelBCv::ColCharacteristic, CDlgBatchSelBCv::ColPushPull,
    23984, 23985, 23977, 23978, 23986, 23987}; // titles, output titles, icon columns' texts

bool IsDpOpeningColumn(qint32 id)
{
    return id == CDlgBatchSelBCv::ColDpFullOpen || id == CDlgBatchSelBCv::ColDpHalfOpen;
}

} // namespace

void CDlgBatchSelBCv::InitColumns()
{
    CDlgBatchSelBase::InitColumns();
    if (!m_pBatchSelData)
        return;
    static constexpr SResultColumn kResults[] = {
        {ColName, 22783, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {ColBodyMaterial, 22784, CK_TEXT, -1, 0, {0, -1, -1}, 12},
        {ColConnection, 22785, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColVersion, 22786, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColSize, 23973, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColPN, 22788, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColRangeability, 22887, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColLeakage, 22873, CK_NUMBER, -1, 22874, {0, -1, -1}, 10},
        {ColStroke, 22806, CK_NUMBER, -1, 0, {PHYS_DIAMETER, -1, -1}, 10},
        {ColCharacteristic, 0, CK_BITMAP, -1, 0, {0, -1, -1}, 2},
        {ColPushPull, 0, CK_BITMAP, -1, 0, {0, -1, -1}, 2},
        {ColPresetting, 22998, CK_NUMBER, -1, 23022, {0, 2, 2}, 10},
        {ColDpValve, 22790, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColDpFullOpen, 10131, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColDpHalfOpen, 10143, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColTempRange, 23397, CK_TEXT, PHYS_TEMP, 0, {0, -1, -1}, 10},
        {ColPipeName, 23974, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColPipeLinDp, 23975, CK_NUMBER, PHYS_LINDP, 0, {PHYS_LINDP, -1, -1}, 10},
        {ColPipeV, 23976, CK_NUMBER, PHYS_VELOCITY, 0, {PHYS_VELOCITY, -1, -1}, 10},
        {ColActName, 22793, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {ColActCloseOffDp, 22807, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {ColActTime, 22871, CK_TEXT, PHYS_TIME, 0, {0, -1, -1}, 10},
        {ColActIP, 22798, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColActPowerSupply, 22800, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {ColActInputSignal, 22801, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {ColActOutputSignal, 22802, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {ColActFailSafe, 23665, CK_TEXT, -1, 0, {0, -1, -1}, 10},
    };
    AddResultColumns(kResults, ColName);
    GroupValveActuatorColumns(kBCvColumns);
}

bool CDlgBatchSelBCv::InitColumnHeaders()
{
    if (!CDlgBatchSelBase::InitColumnHeaders())
        return false;
    const bool paused = PauseRedraw();
    AddValveActuatorTitles(kBCvColumns);
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelBCv::InitDefaultColumns()
{
    if (!CDlgBatchSelBase::InitDefaultColumns())
        return false;
    const bool paused = PauseRedraw();
    ShowColumn(ColName);
    ShowColumn(ColActName);
    // A grid set up with the Dp given offers no opening Dps.
    for (auto& [id, column] : m_pBatchSelData->m_mapColumns)
        if (IsDpOpeningColumn(id))
            column.m_bInAll = !m_pBatchSelData->m_bDpColumn;
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelBCv::ShowColumn(qint32 columnId)
{
    if (!m_pBatchSelData || (IsDpOpeningColumn(columnId) && m_pBatchSelData->m_bDpColumn))
        return false;
    return ShowColumnFilled(columnId);
}

void CDlgBatchSelBCv::SwitchDpColumns(int which)
{
    if (!m_pBatchSelData)
        return;
    const bool paused = PauseRedraw();
    if (which == 1) {
        auto& columns = m_pBatchSelData->m_mapColumns;
        const bool dpGiven = m_pBatchSelData->m_bDpColumn;
        for (qint32 id : {ColDpValve, ColDpFullOpen, ColDpHalfOpen}) {
            const auto it = columns.find(id);
            if (it == columns.end())
                continue;
            BatchSelColumn& column = it->second;
            // With the row's Dp given the Dps at full and half opening mean nothing.
            if (dpGiven && IsDpOpeningColumn(id)) {
                column.m_bInAll = false;
                if (column.m_bShown)
                    HideColumn(id);
                continue;
            }
            column.m_bInAll = true;
            if (column.m_iUserChoice == 1 && !column.m_bShown)
                ShowColumn(id);
        }
    }
    ResumeRedraw(paused);
    CDlgBatchSelBase::SwitchInputColumns(which);
}

void CDlgBatchSelBCv::GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list)
{
    ListValveActuatorColumns(list, kBCvColumns,
                             [this](qint32 id) { return !(IsDpOpeningColumn(id) && m_pBatchSelData->m_bDpColumn); });
}

void CDlgBatchSelBCv::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                          CData** product, qint32* kind)
{
    CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    ValveActuatorSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind, ColName, ColTempRange, ColActName,
                           ColLastResult);
}

// ---- Cells ----------------------------------------------------------------------------------

void CDlgBatchSelBCv::WriteResultCell(CMessageBase* message, const BatchSelRow& row, qint32 columnId)
{
    auto* valve = dynamic_cast<CSelectedValve*>(row.m_pSelected);
    auto* product = valve ? dynamic_cast<CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
    if (!IsResultCellWanted(message, product, columnId, ColName, ColLastResult, true))
        return;
    if (columnId >= ColActName)
        WriteActuatorColumn(message, row, *product, columnId, ColActName);
    else
        WriteValveCell(message, row, *product, columnId);
}

void CDlgBatchSelBCv::WriteValveCell(CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                                     qint32 columnId)
{
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    switch (columnId) {
    case ColName: message->SetText(columnId, valve.GetName(), true); break;
    case ColBodyMaterial: message->SetText(columnId, valve.GetBodyMaterial(), true); break;
    case ColConnection: message->SetText(columnId, valve.GetConnect(), true); break;
    case ColVersion: message->SetText(columnId, valve.GetVersion(), true); break;
    case ColSize: message->SetText(columnId, valve.GetSize(), true); break;
    case ColPN: message->SetText(columnId, valve.GetPN(), true); break;
    case ColRangeability: message->SetText(columnId, valve.GetRangeabilityStr(), true); break;
    // The leakage rate is a share of the Kvs, shown in percent.
    case ColLeakage:
        message->SetNumber(columnId, valve.GetLeakageRate() * 100.0, def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                           true);
        break;
    case ColStroke: WriteControlValveCell(message, columnId, valve, ECvCell::Stroke); break;
    case ColCharacteristic: WriteControlValveCell(message, columnId, valve, ECvCell::Characteristic); break;
    case ColPushPull: WriteControlValveCell(message, columnId, valve, ECvCell::PushPull); break;
    case ColPresetting:
    case ColDpValve:
    case ColDpFullOpen:
    case ColDpHalfOpen: WriteValveDpCell(message, row, valve, columnId); break;
    case ColTempRange: WriteTempRangeCell(message, columnId, valve, *GetProjectFluid()); break;
    default: WritePipeCell(message, row, valve, columnId, {ColPipeName, ColPipeLinDp, ColPipeV}); break;
    }
}

void CDlgBatchSelBCv::WriteValveDpCell(CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                                       qint32 columnId)
{
    const auto* selected = static_cast<const CSelectedValve*>(row.m_pSelected);
    const CWaterChar& fluid = *GetProjectFluid();
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    auto number = [&](double si) {
        return message->SetNumber(columnId, si, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    // Without the technical parameters the values are written uncoloured.
    using TP = CDS_TechnicalParameter;
    const TP* tech = CKelDatastruct::GetpTechParams(m_pProjectDB);
    auto warnIf = [&](CCellBase* cell, bool outside) {
        if (tech && outside)
            MarkResultCell(cell, kResultWarningColour);
    };
    const double dpMin = tech ? tech->GetValue(GetCtrlType() == 1 ? TP::eCVMinDpOnoff : TP::eCVMinDpProp) : 0.0;
    const double dpMax = tech ? tech->GetValveMaxDp(&valve) : 0.0;
    const CDB_ValveCharacteristic* characteristic = valve.GetValveCharacteristic();
    // The Dp at the row's flow with a share of the largest setting; false when none is known.
    auto dpAtOpening = [&](double share, double* dp) {
        return characteristic && characteristic->GetMaxSetting() > 0
            && characteristic->GetDp(row.m_dFlow, dp, share * characteristic->GetMaxSetting(), fluid.GetDens(),
                                     fluid.GetKinVisc(), 0);
    };
    double dp = 0.0;
    switch (columnId) {
    case ColPresetting: {
        bool below = false;
        CCellBase* cell = WriteSettingCell(message, columnId, characteristic, selected->GetSetting(), &below);
        warnIf(cell, below);
        break;
    }
    case ColDpValve: warnIf(number(selected->GetDp()), selected->GetDp() < dpMin || selected->GetDp() > dpMax); break;
    // The least Dp the valve can take: only its lower limit is judged.
    case ColDpFullOpen:
        if (dpAtOpening(1.0, &dp))
            warnIf(number(dp), dp < dpMin);
        break;
    default:
        if (dpAtOpening(0.5, &dp))
            warnIf(number(dp), dp < dpMin || dp > dpMax);
        break;
    }
}
