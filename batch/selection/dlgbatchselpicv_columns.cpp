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
constexpr CDlgBatchSelBase::SCvResultRuns kPICvRuns{CDlgBatchSelPICv::ColName, CDlgBatchSelPICv::ColBodyMaterial,
                                                    CDlgBatchSelPICv::ColTempRange, CDlgBatchSelPICv::ColActName};

} // namespace

void CDlgBatchSelPICv::InitColumns()
{
    CDlgBatchSelBase::InitColumns();
    if (!m_pBatchSelData)
        return;
    const std::vector<SResultColumn> results = CvResultColumns(
        kPICvRuns, {{ColFc, 22997, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
                    {ColDpMin, 23004, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10}});
    AddResultColumns(results, ColName);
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
    if (WriteCvValveCell(message, row, valve, columnId, kPICvRuns))
        return;
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    const CWaterChar& fluid = *GetProjectFluid();
    auto number = [&](double si) {
        return message->SetNumber(columnId, si, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    };
    switch (columnId) {
    case ColFc:
        // A valve whose least Dp comes from its curve has no Fc.
        if (valve.GetFc() == -1.0)
            message->SetNumberText(columnId, QStringLiteral("-"), def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                   true);
        else
            number(valve.GetFc());
        break;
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
    default: break;
    }
}
