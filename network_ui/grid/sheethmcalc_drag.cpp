// Dragging one cell of the network sheet up or down its column: the position cell moves the
// selected module among its siblings, an accessories cell copies its pipe's accessories to the
// rows passed, any other cell fills its value down as if typed there. The network is recomputed
// once at the end, never per row.
#include "network_ui/grid/sheethmcalc.h"

#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "project/prjparams.h"

#include <algorithm>

namespace {
// The pipe location an accessories column stands for, 0 for any other column.
int DragAccessoriesLocation(int logical, int col)
{
    switch (logical) {
    case CSheetHMCalc::SheetDistribution:
        return col == CSheetHMCalc::Dist_SupplyAccDescription ? ePipeDistS
             : col == CSheetHMCalc::Dist_ReturnAccDescription ? ePipeDistR : 0;
    case CSheetHMCalc::SheetCircuits: return col == CSheetHMCalc::Circ_AccDescription ? ePipePrim : 0;
    case CSheetHMCalc::SheetInjection: return col == 45 ? ePipeSec : 0;
    default: return 0;
    }
}

bool DragIsDescription(int logical, int col)
{
    return (logical >= CSheetHMCalc::SheetDistribution && logical <= CSheetHMCalc::SheetInjection && col == 4)
        || (logical == CSheetHMCalc::SheetCircuits && col == CSheetHMCalc::Circ_TuDesc);
}

// The rows from the dragged row to the target row, either way, the dragged row excepted.
QList<int> DragRowsPassed(int from, int to)
{
    QList<int> rows;
    for (int row = from; row != to;) {
        row += to > from ? 1 : -1;
        rows.append(row);
    }
    return rows;
}
} // namespace

void CSheetHMCalc::ConnectDragNotification()
{
    connect(this, &TSpread::DragDrop, this, [this](CGridDragDropNotify& n) {
        bool cancel = true;
        OnDragDrop(n.Col1, n.Row1, n.Col2, n.Row2, n.NewCol1, n.NewRow1, n.NewCol2, n.NewRow2, &cancel);
    });
}

void CSheetHMCalc::OnDragDrop(int col1, int row1, int col2, int row2, int newCol1, int newRow1, int newCol2,
                              int newRow2, bool* cancel)
{
    (void)newCol1, (void)newRow2;
    *cancel = true;
    if (!m_bInitialized || col1 != col2 || row1 != row2 || newCol2 != col1)
        return;
    CDS_HydroMod* selected = GetSelectedModule();
    if (!selected)
        return;
    CWaitCursor wait;
    SetRedraw(false);
    bool recompute = true, rebuild = true;
    // A drop past the last row ends on it; above the module rows, on the first of them.
    const int target = std::max(std::min(newRow1, Rows()), int(kFirstModuleRow));
    const int logical = GetLogicalSheet(m_nActiveSheet);
    int select = row1;
    if (col1 == 2 && logical >= SheetDistribution && logical <= SheetInjection)
        select = DragPosition(selected, target);
    else if (DragAccessoriesLocation(logical, col1))
        select = DragAccessories(col1, row1, target, selected, &recompute);
    else
        select = DragFill(col1, row1, target, &recompute, &rebuild);
    m_bEditPending = false;
    SetRedraw(true);
    viewport()->update();
    SelectRowAt(select);
    if (recompute) {
        if (CDS_HydroMod* from = GetSelectedModule()) {
            // The check of every computed circuit would report once per row passed otherwise.
            CDS_ProjectParams* params = from->GetpPrjParams();
            const bool check = params && params->IsAutoCheckHM();
            if (params)
                params->SetAutoCheckHM(false);
            from->ComputeAll();
            if (params)
                params->SetAutoCheckHM(check);
        }
    }
    if (rebuild) {
        m_bInitialized = false;
        PostRefresh();
    }
}

// The shared row order addresses the siblings: the target's rank there is the place it takes,
// so children that share a position number stay distinct (their numbers are made 1..n first).
int CSheetHMCalc::DragPosition(CDS_HydroMod* selected, int targetRow)
{
    CDS_HydroMod* targetHM = GetModuleAtRow(targetRow);
    CKelDatastruct* project = Project();
    if (!targetHM || !project)
        return targetRow;
    int pos = targetHM->GetPos();
    if (m_pHM && selected->GetOwnerTable() == m_pHM && targetHM->GetOwnerTable() == m_pHM) {
        const QList<CDS_HydroMod*> order = BuildOrder(m_pHM);
        for (int rank = 1; rank < order.size(); ++rank)
            order[rank]->SetPos(rank);
        pos = int(order.indexOf(targetHM));
    }
    project->MoveHMToPos(selected, pos);
    return targetRow;
}

int CSheetHMCalc::DragAccessories(int col, int row, int targetRow, CDS_HydroMod* selected, bool* recompute)
{
    const int location = DragAccessoriesLocation(GetLogicalSheet(m_nActiveSheet), col);
    CPipes* source = PipeAtLocation(selected, location);
    if (!source) {
        *recompute = false;
        return row;
    }
    int select = row;
    for (int r : DragRowsPassed(row, targetRow)) {
        select = r;
        CDS_HydroMod* hm = GetModuleAtRow(r);
        if (!hm || hm->GetLevel() == 0)
            continue;
        // The circuit pipe only for a circuit here, not for a module holding circuits.
        CPipes* pipe = location == ePipePrim && hm->IsaModule() ? nullptr : PipeAtLocation(hm, location);
        if (!pipe || pipe == source)
            continue;
        pipe->ClearSingularities();
        source->CopySingularitiesTo(pipe);
    }
    return select;
}

void CSheetHMCalc::DragRecordOwnChoice(int col, int row)
{
    CDS_HydroMod* hm = GetModuleAtRow(row);
    if (!hm || GetCellType(col, row) != SS_TYPE_COMBOBOX || m_ListChoices.count({m_nActiveSheet, col, row}))
        return;
    CPipes* pipe = nullptr;
    if (GetPipeAtCell(col, row, &pipe)) {
        SetListChoice(col, row, pipe);
        return;
    }
    CHMComponent* component = nullptr;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetCircuits:
        switch (col) {
        case Circ_CvName: component = hm->GetpCV(); break;
        case Circ_BvName: component = hm->GetpBv(); break;
        case Circ_SvName:
            component = hm->GetSv(schemerole::SvSide(hm->GetCircuitScheme()) == 1 ? eSVsupply : eSVreturn);
            break;
        case Circ_DpCName: component = hm->GetpDpC(); break;
        case Circ_BypName: component = hm->GetpBypBv(); break;
        default: break;
        }
        break;
    case SheetInjection:
        component = col == Inj_CvName ? static_cast<CHMComponent*>(hm->GetpCV())
                  : col == Inj_BvName ? static_cast<CHMComponent*>(hm->GetpSecBv()) : nullptr;
        break;
    default: break;
    }
    if (component)
        SetListChoice(col, row, component);
}

int CSheetHMCalc::DragFill(int col, int row, int targetRow, bool* recompute, bool* rebuild)
{
    DragRecordOwnChoice(col, row);
    OnEditChange(col, row);
    if (!m_bEditPending) {
        *recompute = *rebuild = false;
        return row;
    }
    if (DragIsDescription(GetLogicalSheet(m_nActiveSheet), col))
        *recompute = *rebuild = false;
    UnSelectRow(-1, true, false);
    CHMInterface output;
    output.ClearData();
    output.BlockOutput();
    const QString text = m_strEditText;
    int select = row;
    for (int r : DragRowsPassed(row, targetRow)) {
        const int type = GetCellType(col, r);
        if ((type != SS_TYPE_EDIT && type != SS_TYPE_COMBOBOX) || !GetModuleAtRow(r))
            continue;
        select = r;
        ApplyCellValue(col, r, false);
        SetData(col, r, type == SS_TYPE_COMBOBOX ? QString() : text);
    }
    output.ReleaseOutput();
    return select;
}
