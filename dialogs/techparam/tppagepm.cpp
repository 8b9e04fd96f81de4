// The pressure-maintenance and the water-quality pages.

#include "dialogs/techparam/tppagegeneral.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/extedit.h"
#include "ui/numedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <cfloat>

namespace {
// The pressure·volume limit in the user's units: the SI value converted with the pressure unit,
// then with the volume unit; and back in the other order. Both are plain factors.
double PmLimitToUser(double si) { return ConvertSIToUser(PHYS_VOLUME, ConvertSIToUser(PHYS_PRESSURE, si)); }
double PmLimitToSI(double user) { return ConvertUserToSI(PHYS_PRESSURE, ConvertUserToSI(PHYS_VOLUME, user)); }

void PmConfigurePlain(CExtEdit* edit, int kind)
{
    edit->m_iKind = kind;
    edit->m_iSignRule = CNumString::SIGN_POSITIVE;
    edit->m_iPhysType = PHYS_NODIM;
}

// What an edit holds at Save: unchanged since Init, the kept value; else its text read as at
// focus loss (a text that does not read or lies outside the limits leaves the last accepted value).
double PmEnteredValue(CExtEdit* edit, const QString& shown, double kept)
{
    if (edit->text() == shown)
        return kept;
    edit->UpdateValueFromText();
    return edit->m_dValue;
}

// Verify of these pages: only an empty edit is refused.
bool PmIsEmptyEntry(const CExtEdit* edit)
{
    double v = 0;
    return ReadDoubleWnd(edit, v) == PARSE_EMPTY;
}
} // namespace

// ---- Pressure maintenance ------------------------------------------------------------------

CDlgTPPagePM::CDlgTPPagePM() : CDlgTPPage(2096)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);
    m_pUseLimit = AddCheckRow(grid, 0, IDC_CHECK_PVLIMIT);
    m_pLimit = AddEditRow(grid, 1, 1386, IDC_EDIT_PVLIMIT, 1390, PHYS_NODIM);
    m_pVessels = AddEditRow(grid, 2, 1387, IDC_EDIT_VESSELS, 0, PHYS_NODIM);
    m_pDegassers = AddEditRow(grid, 3, 1391, IDC_EDIT_DEGASSERS, 0, PHYS_NODIM);
    m_pDerogation = AddEditRow(grid, 4, 1436, IDC_EDIT_DEROGATION, 0, PHYS_NODIM);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    grid->addWidget(percent, 4, 2);
    connect(m_pUseLimit, &QCheckBox::clicked, this, [this] { EnableLimit(); });
}

CExtEdit* CDlgTPPagePM::GetEdit(int id) const
{
    for (CExtEdit* e : {m_pLimit, m_pVessels, m_pDegassers, m_pDerogation})
        if (GetDlgCtrlID(e) == id)
            return e;
    return nullptr;
}

bool CDlgTPPagePM::OnInitDialog()
{
    if (!CDlgTPPage::OnInitDialog())
        return false;
    m_pUseLimit->setText(AppServices().LoadLocalizedString(24252));
    SetText(1387, 24253);
    SetText(1391, 24387);
    SetText(1436, 24720);
    Init(false);
    return true;
}

void CDlgTPPagePM::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    if (QLabel* unit = Label(1390)) {
        const CUnitDatabase& units = CreateUnitDB();
        unit->setText(units.GetDefaultUnitName(PHYS_PRESSURE) + u'.' + units.GetDefaultUnitName(PHYS_VOLUME));
    }
    ShowFlag(m_pUseLimit, tech->GetInt(TP::eUseVesselPressureVolumeLimit));
    PmConfigurePlain(m_pLimit, CNumString::KIND_REAL);
    m_dPressureVolumeLimit = tech->GetValue(TP::ePressureVolumeLimit);
    m_pLimit->m_dValue = PmLimitToUser(m_dPressureVolumeLimit);
    EnableLimit();
    for (CExtEdit* e : {m_pVessels, m_pDegassers}) {
        PmConfigurePlain(e, CNumString::KIND_INTEGER);
        e->m_iMin = 1;
    }
    m_pVessels->m_dValue = tech->GetInt(TP::eMaxNumberOfVesselsInParallel);
    m_pDegassers->m_dValue = tech->GetInt(TP::eMaxNumberOfSkeloInParallel);
    PmConfigurePlain(m_pDerogation, CNumString::KIND_REAL);
    m_pDerogation->m_dMin = 0;
    m_pDerogation->m_dMax = kMaxDerogation;
    m_dDerogation = tech->GetValue(TP::eVesselSelectionRangePercentage);
    m_pDerogation->m_dValue = m_dDerogation;
    for (CExtEdit* e : {m_pLimit, m_pVessels, m_pDegassers, m_pDerogation})
        e->RefreshText();
    m_strShownLimit = m_pLimit->text();
    m_strShownDerogation = m_pDerogation->text();
}

void CDlgTPPagePM::EnableLimit()
{
    const TP* tech = ProjectTech();
    const bool allowed = tech && tech->GetInt(TP::ePressureVolumeLimitEditable) == 1;
    m_pLimit->setEnabled(allowed && m_pUseLimit->isChecked());
}

void CDlgTPPagePM::Save(const QString& section)
{
    TP* tech = ProjectTech();
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eUseVesselPressureVolumeLimit, m_pUseLimit->isChecked() ? 1 : 0);
        // The limit typed in the user's units; unchanged, the record's value stays exact.
        if (m_pLimit->text() != m_strShownLimit) {
            m_pLimit->UpdateValueFromText();
            m_dPressureVolumeLimit = PmLimitToSI(m_pLimit->m_dValue);
        }
        tech->SetValue(TP::ePressureVolumeLimit, m_dPressureVolumeLimit);
        m_pVessels->UpdateValueFromText();
        m_pDegassers->UpdateValueFromText();
        tech->SetValue(TP::eMaxNumberOfVesselsInParallel, int(m_pVessels->m_dValue));
        tech->SetValue(TP::eMaxNumberOfSkeloInParallel, int(m_pDegassers->m_dValue));
        m_dDerogation = PmEnteredValue(m_pDerogation, m_strShownDerogation, m_dDerogation);
        tech->SetValue(TP::eVesselSelectionRangePercentage, m_dDerogation);
    }
    WriteKeys(section, {{TP::eMaxNumberOfVesselsInParallel, "MaxNumberOfVesselsInParallel"},
                        {TP::eUseVesselPressureVolumeLimit, "UseVesselPressureVolumeLimit"},
                        {TP::ePressureVolumeLimit, "PressureVolumeLimit"},
                        {TP::eVesselSelectionRangePercentage, "VesselSelectionRangePercentage"},
                        {TP::eMaxNumberOfSkeloInParallel, "MaxNumberOfSkeloInParallel"}});
}

bool CDlgTPPagePM::Verify()
{
    for (const CExtEdit* e : {m_pLimit, m_pVessels, m_pDegassers, m_pDerogation}) {
        if (PmIsEmptyEntry(e)) {
            ShowMessage(kIdsInvalidValue);
            return false;
        }
    }
    return true;
}

// ---- Water quality -------------------------------------------------------------------------

CDlgTPPageWQ::CDlgTPPageWQ() : CDlgTPPage(2101)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
    m_pHardness = AddEditRow(grid, 0, 1386, IDC_EDIT_HARDNESS, 1388, PHYS_WATERHARDNESS);
}

bool CDlgTPPageWQ::OnInitDialog()
{
    if (!CDlgTPPage::OnInitDialog())
        return false;
    SetText(1386, 24588);
    // The profile value is written, but a new project starts from the product database's.
    m_pHardness->EnableToolTip(true, this, AppServices().LoadLocalizedString(kIdsHardnessTip));
    Init(false);
    return true;
}

void CDlgTPPageWQ::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    ShowUnit(1388, PHYS_WATERHARDNESS);
    ConfigureEdit(m_pHardness, PHYS_WATERHARDNESS, 0, kMaxHardness);
    m_dHardness = tech->GetValue(TP::eWaterHardness);
    ShowValue(m_pHardness, m_dHardness);
    m_strShown = m_pHardness->text();
}

void CDlgTPPageWQ::Save(const QString& section)
{
    TP* tech = ProjectTech();
    if (IsWindowCreated() && tech) {
        m_dHardness = PmEnteredValue(m_pHardness, m_strShown, m_dHardness);
        tech->SetValue(TP::eWaterHardness, m_dHardness);
    }
    WriteKeys(section, {{TP::eWaterHardness, "WaterHardness"}});
}

bool CDlgTPPageWQ::Verify()
{
    if (!PmIsEmptyEntry(m_pHardness))
        return true;
    ShowMessage(kIdsInvalidValue);
    return false;
}
