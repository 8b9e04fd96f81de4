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

void CDlgBatchSelPICv::InitColumns()
{
    CDlgBatchSelBase::InitColumns();
    if (!m_pBatchSelData)
        return;
    const std::vector<SResultColumn> results = CvResultColumns(
        CtrlKind().runs, {{ColFc, 22997, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
                           {ColDpMin, 23004, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10}});
    AddResultColumns(results, ColName);
    GroupValveActuatorColumns(Columns());
}

bool CDlgBatchSelPICv::InitColumnHeaders()
{
    const bool paused = PauseRedraw();
    if (!CDlgBatchSelBase::InitColumnHeaders()) {
        ResumeRedraw(paused);
        return false;
    }
    AddValveActuatorTitles(Columns());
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
    CDlgBatchSelCtrlBase::GetOptionalColumns(list);
}

void CDlgBatchSelPICv::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                           CData** product, qint32* kind)
{
    if (m_pBatchSelData && m_pBatchSelData->m_iResults == 1)
        CDlgBatchSelCtrlBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    else
        CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
}

// ---- Cells ----------------------------------------------------------------------------------

void CDlgBatchSelPICv::WriteValveCell(CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& cv,
                                      qint32 columnId)
{
    if (WriteCvValveCell(message, row, cv, columnId, CtrlKind().runs))
        return;
    // ChosenValve answers only this kind's valves.
    const auto& valve = static_cast<const CDB_PIControlValve&>(cv);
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
