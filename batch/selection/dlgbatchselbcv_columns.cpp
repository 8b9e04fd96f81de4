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
    const std::vector<SResultColumn> results = CvResultColumns(
        CtrlKind().runs, {{ColDpValve, 22790, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
                           {ColDpFullOpen, 10131, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
                           {ColDpHalfOpen, 10143, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10}});
    AddResultColumns(results, ColName);
    GroupValveActuatorColumns(Columns());
}

bool CDlgBatchSelBCv::InitColumnHeaders()
{
    if (!CDlgBatchSelBase::InitColumnHeaders())
        return false;
    const bool paused = PauseRedraw();
    AddValveActuatorTitles(Columns());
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

bool CDlgBatchSelBCv::IsOptionalColumnOn(qint32 columnId) const
{
    return !(IsDpOpeningColumn(columnId) && m_pBatchSelData->m_bDpColumn);
}

// ---- Cells ----------------------------------------------------------------------------------

void CDlgBatchSelBCv::WriteValveCell(CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                                     qint32 columnId)
{
    if (!WriteCvValveCell(message, row, valve, columnId, CtrlKind().runs))
        WriteValveDpCell(message, row, valve, columnId);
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
