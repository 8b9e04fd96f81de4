/*
 * Extends the two groups laid out by the base with three rows and handles their values alongside
 * the base's own. Most operations call the base first and then deal with the extra edits; the
 * check works the other way round, because the base ends it with the message box. The input must
 * already hold its degassing and make-up choice when it is filled or loaded, since that choice
 * decides which edits take part.
 */
#include "pressure/ui/dlgindselpmno.h"

#include "core/units.h"
#include "project/techparam.h"
#include "ui/xgroupbox.h"

#include <QLabel>

namespace {

constexpr int kIdsNoPMDegasserPressureLabel = 24414; // "Pressure at connection point of the vacuum degasser:"
constexpr int kIdsNoPMWaterContentLabel = 24029;     // "Water content [Vs]:"
constexpr int kIdsNoPMWaterHardnessLabel = 24582;    // "Water hardness:"
constexpr int kIdsNoPMWaterContentMissing = 24306;   // "Water content must be defined."

// The two edits no check of the input reports get keys after the base's: an unreadable text
// is listed last.
constexpr int kNoPMKeyDegasserPressure = CDlgIndSelPMPanelBase::eKeyMaxHeight + 1;
constexpr int kNoPMKeyWaterHardness = CDlgIndSelPMPanelBase::eKeyMaxHeight + 2;

constexpr double kNoPMDegasserPressure = 200000; // Pa
constexpr double kNoPMWaterContent = 5.0;        // m3

} // namespace

CDlgIndSelPMNo::CDlgIndSelPMNo(QWidget* parent) : CDlgIndSelPMPanelBase(kTemplateId, parent) {}

CDlgIndSelPMNo::~CDlgIndSelPMNo() = default;

bool CDlgIndSelPMNo::OnInitDialog()
{
    // The base must run first: it creates the groups and edits whose positions are read below.
    CDlgIndSelPMPanelBase::OnInitDialog();
    // Two rows more in the degassing group push the make-up group down; it gets one more too.
    CXGroupBox* degassing = GetDegassingGroup();
    CXGroupBox* makeUp = GetWaterMakeUpGroup();
    makeUp->MoveBox(makeUp->x(), makeUp->y() + 2 * kRowHeight);
    degassing->resize(degassing->width(), degassing->height() + 2 * kRowHeight);
    makeUp->resize(makeUp->width(), makeUp->height() + kRowHeight);
    // Each new row is placed relative to an edit of the base, so it follows any change to the
    // base's layout. The hardness row reads the make-up temperature's position only after the
    // group has been moved.
    const int degassingRow = GetEditDegasserTemp()->y() + kRowHeight;
    m_pEditDegasserPressure = AddEditRow(degassingRow, IDC_STATICDEGASSERPRESSURE, IDC_EDITDEGASSERPRESSURE,
                                         IDC_UNITDEGASSERPRESSURE, kNoPMKeyDegasserPressure);
    m_pEditWaterContent = AddEditRow(degassingRow + kRowHeight, IDC_STATICWATERCONTENT, IDC_EDITWATERCONTENT,
                                     IDC_UNITWATERCONTENT, eKeyWaterContent);
    m_pEditWaterHardness = AddEditRow(GetEditMakeUpTemp()->y() + kRowHeight, IDC_STATICWATERHARDNESS,
                                      IDC_EDITWATERHARDNESS, IDC_UNITWATERHARDNESS, kNoPMKeyWaterHardness);
    // The base collected each group's windows before these rows existed, so both groups collect
    // again.
    degassing->CollectChildWindows();
    makeUp->CollectChildWindows();
    degassing->lower();
    makeUp->lower();
    // Two rows come from the degassing group and one from the make-up group. The base recorded its
    // layout rectangles before this growth; for application type 5 its show functions return
    // before using them.
    resize(width(), height() + 3 * kRowHeight);
    SetDlgItemTextById(IDC_STATICDEGASSERPRESSURE, kIdsNoPMDegasserPressureLabel);
    SetDlgItemTextById(IDC_STATICWATERCONTENT, kIdsNoPMWaterContentLabel);
    SetDlgItemTextById(IDC_STATICWATERHARDNESS, kIdsNoPMWaterHardnessLabel);
    SetUnitsAndLimits();
    return true;
}

void CDlgIndSelPMNo::SetUnitsAndLimits()
{
    if (const CUnitDatabase* units = GetUnitDB()) {
        const std::pair<int, int> labels[] = {{IDC_UNITDEGASSERPRESSURE, PHYS_PRESSURE},
                                              {IDC_UNITWATERCONTENT, PHYS_VOLUME},
                                              {IDC_UNITWATERHARDNESS, PHYS_WATERHARDNESS}};
        for (auto [id, quantity] : labels)
            if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
                label->setText(units->GetDefaultUnitName(quantity));
    }
    SetQuantity(m_pEditDegasserPressure, PHYS_PRESSURE, EPMInput::ePressure);
    SetQuantity(m_pEditWaterContent, PHYS_VOLUME, EPMInput::eVolume);
    SetQuantity(m_pEditWaterHardness, PHYS_WATERHARDNESS, EPMInput::eHardness);
}

// ---- Input ---------------------------------------------------------------------------------

bool CDlgIndSelPMNo::FillInputUser(CPMInputUser* input)
{
    // The base rejects null and stores the fluid and the values common to the panels.
    if (!CDlgIndSelPMPanelBase::FillInputUser(input))
        return false;
    if (input->GetDegassing() == 1) {
        input->SetDegasserPressure(EditValue(m_pEditDegasserPressure));
        input->SetSystemVolume(EditValue(m_pEditWaterContent));
    }
    if (input->GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE"))
        input->SetWaterHardness(EditValue(m_pEditWaterHardness));
    return true;
}

bool CDlgIndSelPMNo::LoadFromInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelBase::LoadFromInputUser(input))
        return false;
    // With degassing off the edits keep what they showed before; nothing is blanked.
    if (input->GetDegassing() == 1) {
        SetEditValue(m_pEditDegasserPressure, input->GetDegasserPressure());
        SetEditValue(m_pEditWaterContent, input->GetSystemVolume());
    }
    if (input->GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE"))
        SetEditValue(m_pEditWaterHardness, input->GetWaterHardness());
    return true;
}

bool CDlgIndSelPMNo::VerifyInputs(CPMInputUser* input)
{
    if (!input)
        return false;
    // The base's VerifyInputs does not reset anything itself. Clearing has to come before
    // CheckInputs, whose findings in m_vecProblems are read here and again by the base for the
    // network pressure.
    ResetVerification();
    input->CheckInputs(m_vecProblems);
    ClearErrorMark(m_pEditWaterContent);
    for (const auto& [kind, field] : m_vecProblems)
        if (kind == CPMInputUser::eMissingValue && field == CPMInputUser::eFieldWaterContent)
            MarkError(m_pEditWaterContent, Text(kIdsNoPMWaterContentMissing), true, eKeyWaterContent);
    // The unreadable-text check in the base uses the same key for the water content, so its
    // message replaces the missing-value line instead of adding a second one.
    return CDlgIndSelPMPanelBase::VerifyInputs(input);
}

// ---- Defaults and notifications ------------------------------------------------------------

void CDlgIndSelPMNo::ResetToDefaults()
{
    if (!m_pTechParams)
        return;
    CDlgIndSelPMPanelBase::ResetToDefaults();
    // Without a project fluid only the base's make-up defaults have been set; the values below
    // stay as they are.
    if (!GetProjectWC())
        return;
    using T = CDS_TechnicalParameter;
    // Type 2 takes the cooling supply temperature, any other type the heating one. A cooling
    // supply of 6 degrees with a difference of 6 gives 12 at the degasser; a heating supply of 70
    // with a difference of 20 gives 50.
    const bool cooling = m_pTechParams->GetInt(T::eApplicationType) == 2;
    const double supply = m_pTechParams->GetValue(cooling ? T::eDefaultISCoolingTps : T::eDefaultISHeatingTps);
    const double dt = m_pTechParams->GetDefaultISDT();
    SetEditValue(m_pEditDegasserPressure, kNoPMDegasserPressure);
    // Cooling water comes back warmer than it leaves; heating water colder.
    SetEditValue(GetEditDegasserTemp(), cooling ? supply + dt : supply - dt);
    SetEditValue(m_pEditWaterContent, kNoPMWaterContent);
    SetEditValue(m_pEditWaterHardness, m_pTechParams->GetValue(T::eWaterHardness));
}

qint64 CDlgIndSelPMNo::OnNewDocument()
{
    CDlgIndSelPMPanelBase::OnNewDocument();
    // The base's OnNewDocument refreshes only its own three edits, so the added ones follow here.
    // The defaults come last because they need the technical parameters and the fluid of the new
    // project.
    SetUnitsAndLimits();
    ResetToDefaults();
    return 0;
}

qint64 CDlgIndSelPMNo::OnUnitChange()
{
    CDlgIndSelPMPanelBase::OnUnitChange();
    SetUnitsAndLimits();
    return 0;
}
