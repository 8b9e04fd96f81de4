// The two pages of a minimum/maximum Dp pair: balancing valves and fixed orifices.

#include "dialogs/techparam/tppagevalves.h"

#include "core/units.h"
#include "ui/extedit.h"

#include <QGridLayout>

namespace {
// The pair's grid: two rows of label, edit and unit, then the rest of the page empty.
QGridLayout* PairGrid(QWidget* page)
{
    // Columns 0 to 2 hold label, edit and unit and rows 0 and 1 the pair, so the empty column 3
    // and row 2 take the spare space and keep the pair at the top left.
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    return grid;
}
} // namespace

// ---- Balancing valves ----------------------------------------------------------------------

CDlgTPPageBv::CDlgTPPageBv() : CDlgTPPage(346)
{
    QGridLayout* grid = PairGrid(this);
    m_pMin = AddEditRow(grid, 0, 1476, IDC_EDIT_MIN, 1167, PHYS_DIFFPRESS);
    m_pMax = AddEditRow(grid, 1, 1477, IDC_EDIT_MAX, 1046, PHYS_DIFFPRESS);
    // Without these filters the focus events of the two edits would not reach eventFilter, which
    // hands them to the pair check.
    m_pMin->installEventFilter(this);
    m_pMax->installEventFilter(this);
}

bool CDlgTPPageBv::OnInitDialog()
{
    // The base call comes first because it sets the database from which Init(false) reads the
    // record.
    CDlgTPPage::OnInitDialog();
    SetText(1476, 21925);
    SetText(1477, 21926);
    Init(false);
    return true;
}

void CDlgTPPageBv::Init(bool fromCatalogue)
{
    // Without a record the page's copy and its edits stay as they are.
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    m_dValvMinDp = tech->GetValue(TP::eValvMinDp);
    m_dValvMaxDp = tech->GetValue(TP::eValvMaxDp);
    ShowUnit(1167, PHYS_DIFFPRESS);
    ShowUnit(1046, PHYS_DIFFPRESS);
    m_pMin->m_dMin = kMinDp;
    m_pMax->m_dMin = kMinDp;
    ShowValue(m_pMin, m_dValvMinDp);
    ShowValue(m_pMax, m_dValvMaxDp);
}

void CDlgTPPageBv::Save(const QString& section)
{
    TP* tech = ProjectTech();
    // Init(false) runs in OnInitDialog, so a page that was not opened has not loaded the project's
    // values; this test keeps its copy out of the record.
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eValvMinDp, m_dValvMinDp);
        tech->SetValue(TP::eValvMaxDp, m_dValvMaxDp);
    }
    // Must follow the SetValue calls: WriteKeys takes the values from the record, not from the
    // page's copy.
    WriteKeys(section, {{TP::eValvMinDp, "ValvMinDp"}, {TP::eValvMaxDp, "ValvMaxDp"}});
}

// With true the maximum is examined first, so an empty maximum is reported before the minimum is
// looked at. Accepted entries land directly in the two members that Save stores.
bool CDlgTPPageBv::Verify() { return VerifyMinMax(m_pMin, m_pMax, true, m_dValvMinDp, m_dValvMaxDp); }

bool CDlgTPPageBv::eventFilter(QObject* watched, QEvent* e)
{
    // The pair check does not consume the event, so the base class still decides what happens to
    // it.
    WatchMinMaxFocus(watched, e, m_pMin, m_pMax);
    return CDlgTPPage::eventFilter(watched, e);
}

// ---- Fixed orifices ------------------------------------------------------------------------

CDlgTPPageFo::CDlgTPPageFo() : CDlgTPPage(347)
{
    QGridLayout* grid = PairGrid(this);
    m_pMin = AddEditRow(grid, 0, 1471, IDC_EDIT_MIN, 1051, PHYS_DIFFPRESS);
    m_pMax = AddEditRow(grid, 1, 1472, IDC_EDIT_MAX, 1053, PHYS_DIFFPRESS);
    m_pMin->installEventFilter(this);
    m_pMax->installEventFilter(this);
}

bool CDlgTPPageFo::OnInitDialog()
{
    CDlgTPPage::OnInitDialog();
    SetText(1471, 21919);
    SetText(1472, 21920);
    Init(false);
    return true;
}

void CDlgTPPageFo::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    // The copy is filled together with the edits, so an entry that Verify leaves alone falls back
    // to the value shown here.
    m_dFoMinDp = tech->GetValue(TP::eFoMinDp);
    m_dFoMaxDp = tech->GetValue(TP::eFoMaxDp);
    ShowUnit(1051, PHYS_DIFFPRESS);
    ShowUnit(1053, PHYS_DIFFPRESS);
    m_pMin->m_dMin = kMinDp;
    m_pMax->m_dMin = kMinDp;
    ShowValue(m_pMin, m_dFoMinDp);
    ShowValue(m_pMax, m_dFoMaxDp);
}

void CDlgTPPageFo::Save(const QString& section)
{
    TP* tech = ProjectTech();
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eFoMinDp, m_dFoMinDp);
        tech->SetValue(TP::eFoMaxDp, m_dFoMaxDp);
    }
    WriteKeys(section, {{TP::eFoMinDp, "FoMinDp"}, {TP::eFoMaxDp, "FoMaxDp"}});
}

// Unlike the balancing valves, the minimum is examined first here, so it is the minimum that gets
// the message when the two are in the wrong order.
bool CDlgTPPageFo::Verify() { return VerifyMinMax(m_pMin, m_pMax, false, m_dFoMinDp, m_dFoMaxDp); }

bool CDlgTPPageFo::eventFilter(QObject* watched, QEvent* e)
{
    WatchMinMaxFocus(watched, e, m_pMin, m_pMax);
    return CDlgTPPage::eventFilter(watched, e);
}
