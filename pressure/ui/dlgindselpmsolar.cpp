#include "pressure/ui/dlgindselpmsolar.h"

#include "core/numformat.h"
#include "core/units.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/mytooltipctrl.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIdsSolarContentLabel = 24554;   // "Solar content [Vk]:"
constexpr int kIdsLimiterLabel = 24044;        // "Safety temp. limiter [TAZ]:"
constexpr int kIdsSolarAboveTotal = 24552;     // "Water content of the solar panels can be higher ... (%1)"
constexpr int kIdsSolarContentMissing = 24553; // "Solar content must be defined."
constexpr int kIdsTipSolarContent = 24555;     // "The water content in the solar panel of the installation"

} // namespace

CDlgIndSelPMSolar::CDlgIndSelPMSolar(QWidget* parent) : CDlgIndSelPMPanelHCSBase(kTemplateId, 2, parent) {}

CDlgIndSelPMSolar::~CDlgIndSelPMSolar() = default;

void CDlgIndSelPMSolar::AddPanelRows(int firstRow)
{
    m_pEditSolarContent = AddEditRow(RowTop(firstRow), IDC_STATICSOLARCONTENT, IDC_EDITSOLARCONTENT,
                                     IDC_UNITSOLARCONTENT, eKeySolarContent);
    m_pEditLimiter = AddEditRow(RowTop(firstRow + 1), IDC_STATICSAFETYTEMPLIMITER, IDC_EDITSAFETYTEMPLIMITER,
                                IDC_UNITSAFETYTEMPLIMITER, eKeySafetyTempLimiter);
}

bool CDlgIndSelPMSolar::OnInitDialog()
{
    CDlgIndSelPMPanelHCSBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICSOLARCONTENT, kIdsSolarContentLabel);
    SetDlgItemTextById(IDC_STATICSAFETYTEMPLIMITER, kIdsLimiterLabel);
    // Solar installations have no system-volume estimate: the contents are typed in.
    if (QPushButton* button = GetButtonWaterContent()) {
        button->setEnabled(false);
        button->hide();
    }
    SetUnitsAndLimits();
    SetHelpToolTips(nullptr);
    return true;
}

void CDlgIndSelPMSolar::SetUnitsAndLimits()
{
    if (const CUnitDatabase* units = GetUnitDB()) {
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_UNITSOLARCONTENT)))
            label->setText(units->GetDefaultUnitName(PHYS_VOLUME));
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_UNITSAFETYTEMPLIMITER)))
            label->setText(units->GetDefaultUnitName(PHYS_TEMP));
    }
    SetQuantity(m_pEditSolarContent, PHYS_VOLUME, EPMInput::eVolume);
    SetQuantity(m_pEditLimiter, PHYS_TEMP, EPMInput::eTemperature);
}

// ---- Input ---------------------------------------------------------------------------------

bool CDlgIndSelPMSolar::FillInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelHCSBase::FillInputUser(input))
        return false;
    input->SetSolarContent(EditValue(m_pEditSolarContent));
    input->SetSafetyTempLimiter(EditValue(m_pEditLimiter));
    return true;
}

bool CDlgIndSelPMSolar::LoadFromInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelHCSBase::LoadFromInputUser(input))
        return false;
    SetEditValue(m_pEditSolarContent, input->GetSolarContent());
    SetEditValue(m_pEditLimiter, input->GetSafetyTempLimiter());
    return true;
}

bool CDlgIndSelPMSolar::CheckSolarContent(bool leaving)
{
    ClearErrorMark(m_pEditSolarContent);
    SetHelpToolTips(nullptr);
    const double solar = EditValue(m_pEditSolarContent);
    const double total = EditValue(GetEditWaterContent());
    // Equality counts: collectors holding the whole installation's water is as doubtful.
    if (solar >= total) {
        // Copies: the formatter hands out one buffer.
        const QString solarText = FormatPhysValue(PHYS_VOLUME, solar, true, -1, 2);
        const QString totalText = FormatPhysValue(PHYS_VOLUME, total, true, -1, 2);
        QString message;
        FormatStringById1(message, kIdsSolarAboveTotal, solarText + QStringLiteral(" >= ") + totalText);
        // A warning: shown in place, never collected.
        MarkError(m_pEditSolarContent, message, false, eKeySolarContent);
        return false;
    }
    if (leaving)
        SetHelpToolTips(m_pEditSolarContent);
    return true;
}

bool CDlgIndSelPMSolar::CheckPanelTemperatures(bool collect)
{
    return CheckTemperatures(m_pEditLimiter, GetEditSupplyTemp(), GetEditReturnTemp(), GetEditMinTemp(), collect);
}

bool CDlgIndSelPMSolar::VerifyInputs(CPMInputUser* input)
{
    if (!input)
        return false;
    ResetVerification();
    // The order check first: it renews the help tips, which would hide the solar warning.
    CheckPanelTemperatures(true);
    CheckSolarContent(false);
    input->CheckInputs(m_vecProblems);
    for (const auto& [kind, field] : m_vecProblems)
        if (kind == CPMInputUser::eMissingValue && field == CPMInputUser::eFieldSolarContent) {
            ClearErrorMark(m_pEditSolarContent);
            MarkError(m_pEditSolarContent, Text(kIdsSolarContentMissing), true, eKeySolarContent);
        }
    return CDlgIndSelPMPanelHCSBase::VerifyInputs(input);
}

// ---- Defaults and notifications ------------------------------------------------------------

void CDlgIndSelPMSolar::ResetToDefaults()
{
    if (!m_pTechParams)
        return;
    CDlgIndSelPMPanelHCSBase::ResetToDefaults();
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return;
    using T = CDS_TechnicalParameter;
    SetEditValue(m_pEditSolarContent, 0);
    SetEditValue(m_pEditLimiter, m_pTechParams->GetValue(T::ePMSafetyTempLimiter));
    const double supply = m_pTechParams->GetValue(T::eDefaultISHeatingTps);
    const double dt = m_pTechParams->GetDefaultISDT();
    SetEditValue(GetEditSupplyTemp(), supply);
    SetEditValue(GetEditReturnTemp(), supply - dt);
    const double minimum = m_pTechParams->GetValue(T::ePMSolarMinT);
    const double freezing = wc->GetTfreez();
    SetEditValue(GetEditMinTemp(), minimum > -273 && minimum > freezing ? minimum : freezing);
    SetEditValue(GetEditDegasserTemp(), supply - dt);
}

qint64 CDlgIndSelPMSolar::OnNewDocument()
{
    if (CDlgIndSelPMPanelHCSBase::OnNewDocument() == -1)
        return -1;
    SetUnitsAndLimits();
    ResetToDefaults();
    return 0;
}

qint64 CDlgIndSelPMSolar::OnUnitChange()
{
    CDlgIndSelPMPanelHCSBase::OnUnitChange();
    SetUnitsAndLimits();
    return 0;
}

qint64 CDlgIndSelPMSolar::OnWaterChange(quintptr flags)
{
    if (!(flags & 2) || !m_pTechParams || m_pTechParams->GetInt(CDS_TechnicalParameter::eApplicationType) == 2)
        return 0;
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return 0;
    const double t = wc->GetTemp();
    const double dt = m_pTechParams->GetDefaultISDT();
    SetEditValue(GetEditSupplyTemp(), t);
    SetEditValue(GetEditReturnTemp(), t - dt);
    SetEditValue(GetEditDegasserTemp(), t - dt);
    CheckPanelTemperatures(false);
    return 0;
}

void CDlgIndSelPMSolar::SetHelpToolTips(CExtEdit* edit)
{
    if (m_pToolTip && m_pEditSolarContent && (!edit || edit == m_pEditSolarContent)) {
        const QString text = Text(kIdsTipSolarContent);
        if (!m_pToolTip->UpdateTipText(m_pEditSolarContent, text))
            m_pToolTip->AddToolForWindow(m_pEditSolarContent, text);
    }
    CDlgIndSelPMPanelHCSBase::SetHelpToolTips(edit);
}

void CDlgIndSelPMSolar::OnEditFocus(CExtEdit* edit, bool in)
{
    if (!in && edit == m_pEditSolarContent) {
        CheckSolarContent(true);
        return;
    }
    CDlgIndSelPMPanelHCSBase::OnEditFocus(edit, in);
}
