#include "network_ui/grid/rviewhmcalcstandin.h"

#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/gridnotify.h"

#include <QResizeEvent>

CRViewHMCalcStandIn::CRViewHMCalcStandIn(QWidget* parent) : QWidget(parent), m_pSheet(new CSheetHMCalc(this))
{
    m_pSheet->Create(SS_WS_VISIBLE, rect(), this, kHMCalcGridId);
    // The row selection follows the active cell (leave-cell notice); right clicks reach the
    // sheet through its own grid events.
    m_pSheet->ConnectEditNotifications();
    connect(m_pSheet, &TSpread::SheetChanged, this,
            [this](CGridSheetNotify& n) { m_pSheet->OnSheetChanged(n.OldSheet, n.NewSheet); });
    // A scroll: the sheet keeps its top-left cell for the next rebuild.
    connect(m_pSheet, &TSpread::Command, this, [this](CGridNotify& n) {
        if (n.Code < SSN_CMD_TOPLEFTCOL || n.Code > SSN_CMD_TOPLEFTBOTH)
            return;
        int col = 0, row = 0;
        if (SSGetTopLeftCell(m_pSheet, &col, &row))
            m_pSheet->SetTopLeftCell(col, row);
    });
}

CRViewHMCalcStandIn::~CRViewHMCalcStandIn() = default;

void CRViewHMCalcStandIn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pSheet->setGeometry(rect());
}

void CRViewHMCalcStandIn::Rebuild(CDS_HydroMod* module)
{
    setUpdatesEnabled(false);
    m_pSheet->SaveState();
    m_pSheet->Reset(false);
    m_pSheet->InitForModule(module, false, 0, false);
    m_pSheet->RestoreState();
    setUpdatesEnabled(true);
}

void CRViewHMCalcStandIn::RefreshForProjectItem(int kind, CData* object)
{
    if (kind != 4 && kind != 5)
        return;
    auto* hm = dynamic_cast<CDS_HydroMod*>(object);
    if (!hm) {
        m_pSheet->Reset(true);
        return;
    }
    Rebuild(hm);
    SelectModuleRow(hm);
}

bool CRViewHMCalcStandIn::HasMarkedModules() const { return m_pSheet->HasMarkedRows(); }

void CRViewHMCalcStandIn::ClearSheetMarks()
{
    m_pSheet->ClearMarkedRows();
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->ClearCutMarks();
}

void CRViewHMCalcStandIn::MarkModules(const QList<CHydroModBase*>& modules)
{
    QList<CDS_HydroMod*> list;
    for (CHydroModBase* m : modules)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(m))
            list.append(hm);
    m_pSheet->SetMarkedRows(&list);
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->MarkCutModules(modules);
}

void CRViewHMCalcStandIn::SelectModule(CHydroModBase* module)
{
    // In-place editing belongs to the real network view; the stand-in shows the row.
    SelectModuleRow(module);
}

bool CRViewHMCalcStandIn::SelectModuleRow(CHydroModBase* module)
{
    auto* hm = dynamic_cast<CDS_HydroMod*>(module);
    QList<CDS_HydroMod*> shown;
    m_pSheet->GetShownModules(shown);
    if (!hm || !shown.contains(hm))
        return false;
    m_pSheet->UnSelectRow(-1, true, false);
    return m_pSheet->SelectModuleRow(hm);
}
