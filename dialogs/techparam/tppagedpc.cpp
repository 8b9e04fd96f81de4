// The two pages of one lowest Dp: Dp controllers and pressure-independent control valves.

#include "dialogs/techparam/tppagevalves.h"

#include "core/appservices.h"
#include "core/units.h"
#include "ui/extedit.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {
// The single Dp row, then the check boxes below it.
QGridLayout* SingleDpGrid(QWidget* page, int checks)
{
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(3, 1);
    // Row 0 is the Dp and rows 1 to checks are the check boxes, so the first free row is 1 +
    // checks: row 3 for two boxes, row 2 for one. The count must match the AddCheckRow calls of
    // the caller.
    grid->setRowStretch(1 + checks, 1);
    return grid;
}
} // namespace

// ---- Dp controllers ------------------------------------------------------------------------

CDlgTPPageDpC::CDlgTPPageDpC() : CDlgTPPage(382)
{
    QGridLayout* grid = SingleDpGrid(this, 2);
    m_pMinDp = AddEditRow(grid, 0, 1634, IDC_EDIT_MINDP, 1046, PHYS_DIFFPRESS);
    m_pHide = AddCheckRow(grid, 1, IDC_CHECK_HIDE);
    m_pSameSize = AddCheckRow(grid, 2, IDC_CHECK_SAMESIZE);
    // The handlers keep the flags in step with the user's clicks, so Save needs only the members.
    // setChecked does not emit clicked, so Init does not trigger them.
    connect(m_pHide, &QCheckBox::clicked, this, [this](bool on) { m_iDpCHide = on ? 1 : 0; });
    connect(m_pSameSize, &QCheckBox::clicked, this, [this](bool on) { m_iMvWithSameSize = on ? 1 : 0; });
}

bool CDlgTPPageDpC::OnInitDialog()
{
    // Must precede Init(false), which reads from the database set here.
    CDlgTPPage::OnInitDialog();
    SetText(1634, 22294);
    m_pHide->setText(AppServices().LoadLocalizedString(22295));
    m_pSameSize->setText(AppServices().LoadLocalizedString(23400));
    // Both limits are in Pa, whatever unit the user sees.
    ConfigureEdit(m_pMinDp, PHYS_DIFFPRESS, kMinDp, kMaxDp);
    Init(false);
    return true;
}

void CDlgTPPageDpC::Init(bool fromCatalogue)
{
    // A missing record leaves the flags, the Dp and the controls untouched.
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    m_dDpCMinDp = tech->GetValue(TP::eDpCMinDp);
    m_iDpCHide = tech->GetInt(TP::eDpCHide);
    m_iMvWithSameSize = tech->GetInt(TP::eMvWithSameSize);
    ShowUnit(1046, PHYS_DIFFPRESS);
    m_pMinDp->m_dMin = kMinDp;
    ShowValue(m_pMinDp, m_dDpCMinDp);
    ShowFlag(m_pHide, m_iDpCHide);
    ShowFlag(m_pSameSize, m_iMvWithSameSize);
}

void CDlgTPPageDpC::Save(const QString& section)
{
    TP* tech = ProjectTech();
    // Keeps the copy of a page that was never opened from replacing the project's values; the keys
    // below are still written from the record.
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eDpCMinDp, m_dDpCMinDp);
        tech->SetValue(TP::eDpCHide, m_iDpCHide);
        tech->SetValue(TP::eMvWithSameSize, m_iMvWithSameSize);
    }
    WriteKeys(section, {{TP::eDpCMinDp, "DpCMinDp"}, {TP::eDpCHide, "DpCHide"}, {TP::eMvWithSameSize, "MvWithSameSize"}});
}

// Only an empty edit refuses. A text that is not a number passes and leaves the last accepted Dp
// in the copy. The flags need no check, as they can only be 0 or 1 after a click.
bool CDlgTPPageDpC::Verify() { return VerifyEntry(m_pMinDp, m_dDpCMinDp); }

// ---- Pressure-independent control valves ---------------------------------------------------

CDlgTPPagePICv::CDlgTPPagePICv() : CDlgTPPage(803)
{
    QGridLayout* grid = SingleDpGrid(this, 1);
    m_pMinDp = AddEditRow(grid, 0, 1634, IDC_EDIT_MINDP, 1046, PHYS_DIFFPRESS);
    m_pHide = AddCheckRow(grid, 1, IDC_CHECK_HIDE);
    connect(m_pHide, &QCheckBox::clicked, this, [this](bool on) { m_iPICvHide = on ? 1 : 0; });
}

bool CDlgTPPagePICv::OnInitDialog()
{
    CDlgTPPage::OnInitDialog();
    SetText(1634, 23030);
    m_pHide->setText(AppServices().LoadLocalizedString(23031));
    // Takes its upper limit from the Dp controllers' page, so a change of that constant changes
    // both pages.
    ConfigureEdit(m_pMinDp, PHYS_DIFFPRESS, kMinDp, CDlgTPPageDpC::kMaxDp);
    Init(false);
    return true;
}

void CDlgTPPagePICv::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    // The copy is loaded first and then shown, so the controls and the members agree until the
    // user edits something.
    m_dPICvMinDp = tech->GetValue(TP::ePICvMinDp);
    m_iPICvHide = tech->GetInt(TP::ePICvHide);
    ShowUnit(1046, PHYS_DIFFPRESS);
    m_pMinDp->m_dMin = kMinDp;
    ShowValue(m_pMinDp, m_dPICvMinDp);
    ShowFlag(m_pHide, m_iPICvHide);
}

void CDlgTPPagePICv::Save(const QString& section)
{
    TP* tech = ProjectTech();
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::ePICvMinDp, m_dPICvMinDp);
        tech->SetValue(TP::ePICvHide, m_iPICvHide);
    }
    // Comes after the record is updated, because the written values are read from the record.
    WriteKeys(section, {{TP::ePICvMinDp, "PICvMinDp"}, {TP::ePICvHide, "PICvHide"}});
}

// An accepted number goes to the copy as SI; it reaches the project only through Save.
bool CDlgTPPagePICv::Verify() { return VerifyEntry(m_pMinDp, m_dPICvMinDp); }
