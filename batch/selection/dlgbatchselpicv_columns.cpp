// The result side of the pressure-independent control valve batch: the valve and actuator
// columns under their two titles, one row's cells with their warning colours, the column
// submenus, the product behind a cell and the column layout.
#include "batch/selection/dlgbatchselpicv.h"

#include "catalogue/characteristic.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "core/appservices.h"
#include "core/units.h"
#include "project/waterchar.h"
#include "selection/selectedproducts.h"

using namespace DlgOutputHelper;

namespace {

constexpr CDlgBatchSelBase::SValveActuatorColumns kPICvColumns{
    CDlgBatchSelPICv::ColName, CDlgBatchSelPICv::ColActName, CDlgBatchSelPICv::ColLastResult,
    CDlgBatchSelPICv::ColCharacteristic, CDlgBatchSelPICv::ColPushPull,
    23971, 23972, 23969, 23970, 23986, 23991}; // titles, output titles, icon columns' texts

} // namespace

void CDlgBatchSelPICv::InitColumns()
{
    CDlgBatchSelBase::InitColumns();
    if (!m_pBatchSelData)
        return;
    static constexpr SResultColumn kResults[] = {
        {ColName, 22783, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {ColFc, 22997, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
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
        {ColDpMin, 23004, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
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
    GroupValveActuatorColumns(kPICvColumns);
}

bool CDlgBatchSelPICv::InitColumnHeaders()
{
    const bool paused = PauseRedraw();
    if (!CDlgBatchSelBase::InitColumnHeaders()) {
        ResumeRedraw(paused);
        return false;
    }
    AddValveActuatorTitles(kPICvColumns);
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelPICv::InitDefaultColumns()
{
    return InitDefaultColumnsShowing({ColName, ColActName}, false);
}

bool CDlgBatchSelPICv::ShowColumn(qint32 columnId)
{
    if (!m_pBatchSelData)
        return false;
    return ShowColumnFilled(columnId);
}

void CDlgBatchSelPICv::GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list)
{
    // A grid not set up yet offers nothing, not even the titles.
    if (isVisible() && m_pBatchSelData && m_pBatchSelData->m_mapColumns.empty()) {
        if (list)
            list->clear();
        return;
    }
    ListValveActuatorColumns(list, kPICvColumns, {});
}

void CDlgBatchSelPICv::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                           CData** product, qint32* kind)
{
    CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    if (!m_pBatchSelData || m_pBatchSelData->m_iResults != 1)
        return;
    ValveActuatorSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind, ColName, ColTempRange, ColActName,
                           ColLastResult);
}

// ---- Cells ----------------------------------------------------------------------------------

void CDlgBatchSelPICv::WriteResultCell(CMessageBase* message, const BatchSelRow& row, qint32 columnId)
{
    auto* product = row.m_pSelected ? dynamic_cast<CDB_PIControlValve*>(row.m_pSelected->GetIDPtr().MP) : nullptr;
    if (!IsResultCellWanted(message, product, columnId, ColName, ColLastResult, true))
        return;
    if (columnId < ColActName) {
        WriteValveCell(message, row, *product, columnId);
        return;
    }
    WriteActuatorColumn(message, row, *product, columnId, ColActName);
}

void CDlgBatchSelPICv::WriteValveCell(CMessageBase* message, const BatchSelRow& row, const CDB_PIControlValve& valve,
                                      qint32 columnId)
{
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    const CWaterChar& fluid = *GetProjectFluid();
    auto number = [&](double si) {
        return message->SetNumber(columnId, si, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    switch (columnId) {
    case ColName: message->SetText(columnId, valve.GetName(), true); break;
    case ColFc:
        // A valve whose least Dp comes from its curve has no Fc.
        if (valve.GetFc() == -1.0)
            message->SetNumberText(columnId, QStringLiteral("-"), def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                   true);
        else
            number(valve.GetFc());
        break;
    case ColBodyMaterial: message->SetText(columnId, valve.GetBodyMaterial(), true); break;
    case ColConnection: message->SetText(columnId, valve.GetConnect(), true); break;
    case ColVersion: message->SetText(columnId, valve.GetVersion(), true); break;
    case ColSize: message->SetText(columnId, valve.GetSize(), true); break;
    case ColPN: message->SetText(columnId, valve.GetPN(), true); break;
    case ColRangeability: message->SetText(columnId, valve.GetRangeabilityStr(), true); break;
    // The leakage rate is a share of the Kvs, shown in percent.
    case ColLeakage: number(valve.GetLeakageRate() * 100.0); break;
    case ColStroke: WriteControlValveCell(message, columnId, valve, ECvCell::Stroke); break;
    case ColCharacteristic: WriteControlValveCell(message, columnId, valve, ECvCell::Characteristic); break;
    case ColPushPull: WriteControlValveCell(message, columnId, valve, ECvCell::PushPull); break;
    case ColPresetting: {
        // -1 above the valve's Qmax: the cell stays empty.
        const double setting = valve.GetPresetting(row.m_dFlow, fluid.GetDens(), fluid.GetKinVisc());
        bool below = false;
        CCellBase* cell = WriteSettingCell(message, columnId, valve.GetValveCharacteristic(), setting, &below);
        if (below)
            MarkResultCell(cell, kResultWarningColour);
        break;
    }
    case ColDpMin:
        if (const double dpMin = valve.GetDpmin(row.m_dFlow, fluid.GetDens()); dpMin != -1.0)
            number(dpMin);
        break;
    case ColTempRange: WriteTempRangeCell(message, columnId, valve, fluid); break;
    default: WritePipeCell(message, row, valve, columnId, {ColPipeName, ColPipeLinDp, ColPipeV}); break;
    }
}
